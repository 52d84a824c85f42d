// The command line and the start-up sequence of the main window.

#include "app/Apptestsupport.h"
#include "app/Buttongroup.h"
#include "app/Firstselectdlg.h"
#include "app/Historyfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include <sys/stat.h>

using apptest::AppTest;
using apptest::dialogs;

namespace {

// Takes the main window through its start-up with no user present. SetCommandLineArguments stores
// the arguments, ParseCommandLine accepts or refuses them, and FormShow acts on the outcome: it
// closes the window with a message, opens the named project, or shows the first-select dialog over
// the history. Messages are recorded, dialogs are answered by scripts, and document_.calls tells
// what was asked of the document. Arguments, history file and scripts must be in place before
// FormShow, which uses them at once. The constants are the refusal texts, compared in full.
const QString TooMany = QStringLiteral("コマンドラインの引数はファイル名のみです");
const QString LoneQuote = QStringLiteral("コマンドラインの引数が正しくありません");
const QString Unclosed = QStringLiteral("ファイル名の括りが\"で終わっていません");
const QString NoFile = QStringLiteral("存在しないファイルを指定しています");
const QString NotRegular = QStringLiteral("通常のファイルではないため読み込めません(%1)");

} // namespace

TEST_F(AppTest, CommandLineRules)
{
    const QString project = makeFile(QStringLiteral("現場 A.gxr"));
    const QString q = QStringLiteral("\"");
    const QString fifo = tempPath(QStringLiteral("pipe.gxr"));
    // mkfifo is a plain C call, so the name goes through encodeName to get the bytes the file
    // system uses. Nobody writes to this pipe, so a parser that simply opened it for reading could
    // block here instead of refusing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = tempPath(QStringLiteral("link.gxr"));
    // The link is the second name and points at the pipe. Its row expects the refusal to name the
    // link as typed, not the target it resolves to.
    ASSERT_TRUE(QFile::link(fifo, link));
    // ok decides which of the last two members is compared; the other stays empty and is not
    // looked at.
    struct Case {
        const char* name;
        QStringList arguments;
        bool ok;
        QString path;    // when ok
        QString message; // when refused
    };
    // Trimming works on the ends only: the blank inside "現場 A.gxr" survives, while the leading tab
    // and the trailing \x01 go. Arguments are counted after blank ones drop out, so {project, " "}
    // is one argument and {project, project} is two. One quote alone is malformed, but two quotes
    // are a closed pair around an empty name and so fail later, as a file that does not exist.
    const Case cases[] = {
        {"no arguments", {}, true, {}, {}},
        {"blank-only arguments count as none", {QStringLiteral("  "), QStringLiteral("\t\r\n")}, true, {}, {}},
        {"one existing file", {project}, true, project, {}},
        {"blanks and control characters trimmed",
         {QStringLiteral(" \t") + project + QStringLiteral("\x01 ")},
         true,
         project,
         {}},
        {"a blank second argument drops out", {project, QStringLiteral(" ")}, true, project, {}},
        {"an existing file in quotes", {q + project + q}, true, project, {}},
        {"two non-blank arguments", {project, project}, false, {}, TooMany},
        {"a lone quote", {q}, false, {}, LoneQuote},
        {"an unclosed quote", {QStringLiteral("\"abc")}, false, {}, Unclosed},
        {"two quotes name nothing", {q + q}, false, {}, NoFile},
        {"a folder", {dir_.path()}, false, {}, NoFile},
        {"a missing file", {tempPath(QStringLiteral("missing.gxr"))}, false, {}, NoFile},
        // They exist: named as the readers name them, not as missing.
        {"a named pipe", {fifo}, false, {}, NotRegular.arg(fifo)},
        {"a named pipe in quotes", {q + fifo + q}, false, {}, NotRegular.arg(fifo)},
        {"a device", {QStringLiteral("/dev/null")}, false, {}, NotRegular.arg(QStringLiteral("/dev/null"))},
        {"a link to a pipe", {link}, false, {}, NotRegular.arg(link)},
    };
    for (const Case& c : cases) {
        // All rows share one window and one recorder. Without the clearing, the lone quote row
        // would still find TooMany from the row before it.
        messages().clear();
        window().SetCommandLineArguments(c.arguments);
        // A value no row expects. The rows without arguments want an empty path, so
        // ParseCommandLine has to overwrite the caller's string and not just leave it alone.
        QString path = QStringLiteral("before");
        EXPECT_EQ(window().ParseCommandLine(path), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(path, c.path) << c.name;
            EXPECT_TRUE(messages().calls().empty()) << c.name;
        } else {
            // Comparing the whole list also catches a second message for the same refusal.
            EXPECT_EQ(messages().messages(), QStringList{c.message}) << c.name;
        }
    }
}

TEST_F(AppTest, ARelativeCommandLinePathIsMadeAbsolute)
{
    const QString project = makeFile(QStringLiteral("rel.gxr"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    window().SetCommandLineArguments({QStringLiteral("rel.gxr")});
    QString path;
    const bool ok = window().ParseCommandLine(path);
    // The current folder belongs to the whole process, so it is put back before the checks and
    // later tests do not run inside this test's folder.
    QDir::setCurrent(previous);
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, project) << "the history must find it again from another folder";
}

TEST_F(AppTest, ARefusedCommandLineClosesTheWindowBeforeTheHistoryIsRead)
{
    const QString project = makeFile(QStringLiteral("a.gxr"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(historyFile()).absolutePath()));
    // A readable history with one existing project. An empty GetHistory below therefore means the
    // file was not read, not that it had nothing to offer.
    ASSERT_TRUE(WriteHistoryFile(historyFile(), {project}));
    window().SetCommandLineArguments({project, project});
    // Shown first, so that being invisible afterwards proves the refusal closed it.
    window().show();
    window().FormShow();
    EXPECT_EQ(messages().messages(), QStringList{TooMany});
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(window().GetHistory().isEmpty());
    EXPECT_TRUE(dialogs().shown().isEmpty()) << "no first-select dialog";
    EXPECT_TRUE(document_.calls.isEmpty());
}

TEST_F(AppTest, WithoutArgumentTheFirstSelectDialogOffersTheHistory)
{
    const QString a = makeFile(QStringLiteral("a.gxr"));
    const QString b = makeFile(QStringLiteral("b.zip"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(historyFile()).absolutePath()));
    // The middle entry names a file that was never made. It must drop out of both the dialog's
    // list and the window's history, with a and b keeping their order.
    ASSERT_TRUE(WriteHistoryFile(historyFile(), {a, tempPath(QStringLiteral("gone.gxr")), b}));

    // Closed without a choice: the program ends.
    QStringList listed;
    // The script runs inside FormShow and fills listed by reference. The cast is to a reference,
    // so a dialog of another type throws instead of passing unnoticed.
    dialogs().script([&](QDialog& d) {
        auto& dialog = dynamic_cast<TFirstSelectDialog&>(d);
        for (int i = 0; i < dialog.HistoryList->count(); ++i)
            listed << dialog.HistoryList->item(i)->text();
        dialog.CloseButton->click();
        return dialog.result();
    });
    window().show();
    window().FormShow();
    EXPECT_EQ(listed, (QStringList{a, b}));
    EXPECT_EQ(window().GetHistory(), (QStringList{a, b}));
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(document_.calls.isEmpty());
}

TEST_F(AppTest, TheNewProjectChoiceLeavesTheProductCaption)
{
    dialogs().script([](QDialog& d) {
        dynamic_cast<TFirstSelectDialog&>(d).CreateNewButton->click();
        return d.result();
    });
    window().show();
    window().FormShow();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Pelorum"));
    EXPECT_TRUE(document_.calls.isEmpty());
    EXPECT_TRUE(window().refreshes.isEmpty()) << "the lists are not refilled";
    EXPECT_EQ(dialogs().unscripted(), 0);
}

TEST_F(AppTest, TheFirstSelectChoiceIsOpened)
{
    const QString a = makeFile(QStringLiteral("a.gxr"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(historyFile()).absolutePath()));
    ASSERT_TRUE(WriteHistoryFile(historyFile(), {a}));
    dialogs().script([](QDialog& d) {
        // No row is picked before the click, so the dialog itself has to supply the only entry as
        // the choice.
        dynamic_cast<TFirstSelectDialog&>(d).EditButton->click();
        return d.result();
    });
    window().FormShow();
    EXPECT_EQ(document_.calls, QStringList{QStringLiteral("Open(") + a + QLatin1Char(')')});
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Pelorum - [") + a + QLatin1Char(']'));
}

TEST_F(AppTest, AProjectOnTheCommandLineIsOpenedWithoutTheDialog)
{
    const QString project = makeFile(QStringLiteral("現場.gxr"));
    window().SetCommandLineArguments({project});
    window().show();
    window().FormShow();
    EXPECT_TRUE(dialogs().shown().isEmpty());
    EXPECT_EQ(document_.calls, QStringList{QStringLiteral("Open(") + project + QLatin1Char(')')});
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Pelorum - [") + project + QLatin1Char(']'));
    // No history file was written beforehand, so this entry comes from the successful open.
    EXPECT_EQ(window().GetHistory(), QStringList{project});
    EXPECT_TRUE(window().isVisible());
}

TEST_F(AppTest, AnUnreadableProjectOnTheCommandLineLeavesTheEmptyDocument)
{
    const QString project = makeFile(QStringLiteral("broken.gxr"), "not a zip");
    // The file exists, so the command line is accepted and the failure comes only from the open.
    // Unlike a refused command line, this keeps the window up, with the plain caption.
    document_.unreadable << project;
    window().SetCommandLineArguments({project});
    window().show();
    window().FormShow();
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("読み込みに失敗しました")});
    EXPECT_TRUE(dialogs().shown().isEmpty());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Pelorum"));
    EXPECT_TRUE(window().GetHistory().isEmpty());
    // A failed open must not even create the history file.
    EXPECT_FALSE(QFileInfo::exists(historyFile()));
}

TEST_F(AppTest, TheWindowOpensOnTheTakeInTabWithItsToolBarHiddenAndCtrlOStillOpens)
{
    auto& w = window();
    ASSERT_EQ(w.JobTabs->count(), 4);
    const QStringList tabs{w.JobTabs->tabText(0), w.JobTabs->tabText(1), w.JobTabs->tabText(2), w.JobTabs->tabText(3)};
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("取り込み・整理"), QStringLiteral("層区分・データセット"),
                                 QStringLiteral("図"), QStringLiteral("解析")}));
    EXPECT_EQ(w.JobTabs->currentIndex(), 0);

    // There are no arguments, so FormShow brings up the dialog and needs an answer for it.
    dialogs().script([](QDialog& d) {
        dynamic_cast<TFirstSelectDialog&>(d).CreateNewButton->click();
        return d.result();
    });
    w.show();
    w.FormShow();
    EXPECT_FALSE(w.ActionToolBar1->isVisible());
    EXPECT_EQ(w.JobTabs->currentIndex(), 0);

    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
    // Cancelling ends Open at its file dialog, leaving exactly one recorded call to check.
    messages().scriptFileCancel();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack
    // and its effect can be checked on the next line.
    QApplication::sendEvent(&w, &press);
    ASSERT_EQ(messages().calls().size(), 1u) << "Ctrl+O reaches Open";
    EXPECT_EQ(messages().calls()[0].kind, quarn::platform::RecordingMessageService::Kind::OpenFile);
    EXPECT_FALSE(w.ActionToolBar1->isVisible());
}

TEST_F(AppTest, ShowingTheWindowStartsItUpOnceInsideTheEventLoop)
{
    auto w = std::make_unique<TPelorumMainForm>();
    // A lone quote makes each start-up visible as one message, so the number of messages is the
    // number of start-ups.
    w->SetCommandLineArguments({QStringLiteral("\"")});
    w->show();
    EXPECT_TRUE(messages().calls().empty()) << "not before the event loop runs";
    QCoreApplication::processEvents();
    EXPECT_EQ(messages().messages(), QStringList{LoneQuote});
    EXPECT_FALSE(w->isVisible());
    // The arguments are still the refused ones, so a second start-up would add a second message.
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages().messages().size(), 1) << "once only";
}

TEST_F(AppTest, TheOtherTabsWaitForTheirSubsystemsAndTheSheetRefreshReachesTheWindow)
{
    auto& w = window();
    struct Case {
        QPushButton* button;
        const char* caption;
        bool hidden;
    };
    const Case cases[] = {
        {w.LayerSettingButton, "層区分", false},
        {w.GroupSetupButton, "データセットの設定", false},
        {w.StratigraphyButton, "層序表", true},
        {w.DepthLayerButton, "地点・孔の層設定", false},
        {w.LayerInfoOrganizeButton, "層別収集データの整理", false},
        {w.StrataSummaryTableButton, "地質総括表", false},
        {w.GraphSetupButton, "図の管理", false},
        {w.AddDefinedGraphButton, "定義済み図の追加", false},
        {w.AddDispersionDiagramButton, "分散図の追加", false},
        {w.AddDepthDiagramButton, "深度分布図の追加", false},
        {w.AddFrequencyGraphButton, "頻度グラフの追加", true},
        {w.CalcSetupButton, "検討表の管理", false},
        {w.AddDefinedSheetButton, "定義済み検討表の追加", false},
        {w.AuxiliaryTableButton, "補助表", false},
        {w.GroundConstantButton, "検討結果一覧表", false},
        {w.CalicurationMethodTextButton, "計算方法文章", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->text(), QString::fromUtf8(c.caption));
        // The window is not shown in this test, so isVisible would be false for every button.
        // isHidden tells whether the button itself was hidden.
        EXPECT_EQ(c.button->isHidden(), c.hidden);
        // Nothing a user can reach opens a window that is not there yet.
        if (!c.hidden) {
            EXPECT_FALSE(c.button->isEnabled());
        }
    }
    EXPECT_EQ(w.GraphList->Count(), 0);
    EXPECT_EQ(w.CalcSheetList->Count(), 0);
    // The button is hidden, so its handler is called directly; it answers with a message only.
    w.AddFrequencyGraphButtonClick();
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("未実装")});

    // Windows that make sheets refresh the list through the program-wide call.
    EXPECT_EQ(PelorumMainForm, &w);
    RefreshCalcSheetList();
    EXPECT_EQ(w.refreshes, QStringList{QStringLiteral("calc")});
    EXPECT_EQ(w.RefreshCalcSheetList(), 0);
    // Destroys the window w refers to, so w must not be used from here on. The program-wide
    // pointer has to become null with it, or the last call would reach a dead window.
    window_.reset();
    EXPECT_EQ(PelorumMainForm, nullptr);
    RefreshCalcSheetList(); // no window: nothing
}
