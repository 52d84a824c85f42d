// The File menu's commands, the history with its submenu, and the question
// about unsaved changes.

#include "app/Apptestsupport.h"
#include "app/Globalsettingdlg.h"
#include "app/Historyfile.h"
#include "app/Productnames.h"
#include "app/Radiogroup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>
#include <sys/stat.h>

using apptest::AppTest;
using apptest::dialogs;
using quarn::platform::Answer;
using Kind = quarn::platform::RecordingMessageService::Kind;

namespace {

const QString LoadFailed = QStringLiteral("読み込みに失敗しました");
const QString SaveFailed = QStringLiteral("保存に失敗しました");
const QString NewQuestion = QStringLiteral("編集中のデータを廃棄して新規に作成しますか?");
const QString UnsavedQuestion = QStringLiteral("編集中のデータは保存されていません。保存しますか?");
// The tab names in the order in which the window refreshes them. The tests compare the whole list,
// so a tab refreshed twice, left out or moved to another place makes them fail.
const QStringList AllTabs{QStringLiteral("takein"), QStringLiteral("graph"), QStringLiteral("strata"),
                          QStringLiteral("calc")};

// The one box of a failed save names the file.
QString saveFailedAt(const QString& path)
{
    // When the document gives no cause, this line is the whole box; otherwise the cause follows
    // after a line break.
    return SaveFailed + QLatin1Char('(') + path + QLatin1Char(')');
}

QString opened(const QString& path)
{
    // The text that document_ records for an open. Put into one list with those of saved(), it
    // checks which calls came and also in which order.
    return QStringLiteral("Open(") + path + QLatin1Char(')');
}

QString saved(const QString& path)
{
    return QStringLiteral("SaveToFile(") + path + QLatin1Char(')');
}

// The captions come in menu order with their mnemonic marks, so the "(&1)" of the first entry is
// part of what a test compares.
QStringList menuCaptions(const QMenu* menu)
{
    QStringList captions;
    for (const QAction* item : menu->actions())
        captions << item->text();
    return captions;
}

} // namespace

// Adds the history file to what AppTest gives: the window, the scripted messages and the recording
// document_. Answers and file names are scripted before the action is triggered, because the
// question or dialog runs inside the trigger.
class CommandTest : public AppTest {
protected:
    // The history as if these paths had been opened in this order (the last
    // on top), written to the setting folder and loaded.
    void seedHistory(const QStringList& mostRecentFirst)
    {
        // The folder has to exist before the file can be written into it. The first path of the
        // list becomes entry 0 of the history and gets the caption "(&1)". A failed ASSERT here
        // leaves this helper alone, and the calling test runs on.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(historyFile()).absolutePath()));
        ASSERT_TRUE(WriteHistoryFile(historyFile(), mostRecentFirst));
        window().LoadHistory();
    }
    QByteArray historyBytes(const QStringList& paths) const
    {
        // The exact content of a history file: the UTF-8 byte order mark, then one path per line,
        // with CR LF after the last one too. For {a, b} that is the mark, a, CR LF, b, CR LF; for
        // no paths it is the mark alone.
        QByteArray bytes("\xEF\xBB\xBF");
        for (const QString& p : paths)
            bytes += p.toUtf8() + "\r\n";
        return bytes;
    }
    // QList::value gives a null pointer for an index past the end, so a test must seed enough
    // entries before it triggers the item.
    QAction* historyItem(int index) const { return window_->mfHistory->actions().value(index); }
};

TEST_F(CommandTest, NewAnsweredNoChangesNothing)
{
    // The path is set on the document directly, without UpdateCaption(), so the title is still the
    // bare "Pelorum" that the last check expects.
    document_.path = QStringLiteral("/p/old.gxr");
    messages().scriptAnswer(Answer::No);
    window().mfNew->trigger();
    EXPECT_EQ(messages().texts(), QStringList{NewQuestion});
    EXPECT_TRUE(document_.calls.isEmpty());
    EXPECT_TRUE(dialogs().shown().isEmpty());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Pelorum"));
}

TEST_F(CommandTest, NewAnsweredYesClearsAndShowsTheGlobalSettingDialog)
{
    const QString a = makeFile(QStringLiteral("a.gxr"));
    seedHistory({a});
    const QByteArray before = readBytes(historyFile());
    document_.path = a;
    document_.options.roundMethod = 1;
    // Yes means to discard here: although the project is marked modified, Clear() is the sole call
    // expected, with no SaveToFile before it.
    document_.modified = true;
    messages().scriptAnswer(Answer::Yes);
    QString shownRounding;
    // The script runs inside trigger(), while the dialog is open. It notes the selected rounding
    // before it touches anything, then changes the density unit and presses OK. The cast is to a
    // reference, so another kind of dialog would throw instead of being taken for this one.
    dialogs().script([&](QDialog& d) {
        auto& dialog = dynamic_cast<TGlobalSettingDialog&>(d);
        shownRounding = dialog.RoundMethodRadios->Item(dialog.RoundMethodRadios->ItemIndex())->text();
        dialog.DensityUnitRadios->Item(1)->click();
        dialog.OkButton->click();
        return d.result();
    });
    window().mfNew->trigger();
    EXPECT_EQ(document_.calls, QStringList{QStringLiteral("Clear()")});
    EXPECT_EQ(dialogs().shown(), QStringList{QStringLiteral("TGlobalSettingDialog")});
    // roundMethod was 1 before the trigger. Another choice shown in the dialog means that Clear()
    // came first and that the dialog was filled from the document afterwards.
    EXPECT_EQ(shownRounding, QStringLiteral("四捨五入")) << "the dialog shows the cleared options";
    EXPECT_EQ(document_.options.densityUnit, 1);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Pelorum - 新規"));
    EXPECT_EQ(window().refreshes, AllTabs);
    // The same OK marks the project modified when the dialog is opened from its own menu item, as
    // changeAnOption() relies on. After New the mark must be off, or closing an untouched new
    // project would ask whether to save it.
    EXPECT_FALSE(document_.modified) << "a new project has nothing to save";
    EXPECT_EQ(window().GetHistory(), QStringList{a});
    // New has no file to add, so neither the list in memory nor the bytes on disk may change.
    EXPECT_EQ(readBytes(historyFile()), before);
}

// The filters keep their order, the debug data's .zip first; the dialog
// opens on the project form, that of the default extension.
TEST_F(CommandTest, SaveWithoutAPathRunsSaveAsWhichDefaultsToTheProjectForm)
{
    messages().scriptFile(QStringLiteral("/out/project.zip"));
    window().mfSave->trigger();
    // One call in all: the file dialog, with no question before it and no message after it.
    ASSERT_EQ(messages().calls().size(), 1u);
    const auto& call = messages().calls()[0];
    EXPECT_EQ(call.kind, Kind::SaveFile);
    EXPECT_EQ(call.defaultSuffix, QStringLiteral("gxr"));
    EXPECT_TRUE(call.filter.startsWith(QStringLiteral("Pelorumプロジェクトデバッグ用データ(*.zip)|*.zip|")))
        << call.filter.toStdString();
    EXPECT_EQ(call.filter, ProjectSaveFilter());
    // The chosen .zip reaches the document as it is; the suffix gxr is no more than the dialog's
    // default.
    EXPECT_EQ(document_.calls, QStringList{saved(QStringLiteral("/out/project.zip"))});
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Pelorum - [/out/project.zip]"));
    EXPECT_EQ(window().GetHistory(), QStringList{QStringLiteral("/out/project.zip")});
    EXPECT_EQ(readBytes(historyFile()), historyBytes({QStringLiteral("/out/project.zip")}));
    EXPECT_TRUE(window().refreshes.isEmpty()) << "a save refreshes no tab";
}

TEST_F(CommandTest, SaveWithAPathSavesThereAndACancelledSaveAsSavesNothing)
{
    document_.path = QStringLiteral("/p/current.gxr");
    window().mfSave->trigger();
    EXPECT_TRUE(messages().calls().empty());
    EXPECT_EQ(document_.calls, QStringList{saved(QStringLiteral("/p/current.gxr"))});

    document_.calls.clear();
    // The document still has a path here. A cancelled Save As must not fall back on it, so no
    // SaveToFile may be recorded.
    messages().scriptFileCancel();
    window().mfSaveAs->trigger();
    EXPECT_TRUE(document_.calls.isEmpty());
}

TEST_F(CommandTest, AFailedSaveKeepsHistoryAndCaption)
{
    const QString a = makeFile(QStringLiteral("a.gxr"));
    seedHistory({a});
    // The caption is brought up to date first, so that the later comparison is with what the
    // window showed just before the save.
    window().UpdateCaption();
    const QString caption = window().windowTitle();
    const QByteArray before = readBytes(historyFile());
    document_.saveSucceeds = false;
    document_.modified = true;
    messages().scriptFile(QStringLiteral("/out/x.gxr"));
    window().mfSaveAs->trigger();
    EXPECT_EQ(messages().messages(), QStringList{saveFailedAt(QStringLiteral("/out/x.gxr"))});
    EXPECT_EQ(window().windowTitle(), caption);
    EXPECT_EQ(window().GetHistory(), QStringList{a});
    EXPECT_EQ(readBytes(historyFile()), before);
    // The mark has to outlive the failure, since it is what makes a later close ask about these
    // changes.
    EXPECT_TRUE(document_.modified);
}

// Every failed save shows one box: the file, the cause, and that the file
// saved before is still there when there was one.
TEST_F(CommandTest, AFailedSaveShowsOneBoxNamingTheFileAndTheCause)
{
    const QString a = makeFile(QStringLiteral("a.gxr"), "previous");
    document_.path = a;
    document_.saveSucceeds = false;
    document_.saveFailure = QStringLiteral("zipファイルを書き込めません(ディスクの空き容量が足りません)");
    window().mfSave->trigger();
    // The box has three parts, each on its own line: the failed save with its path, the cause as
    // the document gave it, and the note that the earlier file is still there. The last part
    // depends on a.gxr having existed before the save.
    EXPECT_EQ(
        messages().messages(),
        QStringList{saveFailedAt(a) + QStringLiteral("\nzipファイルを書き込めません(ディスクの空き容量が足りません)"
                                                     "\n保存前のファイルはそのまま残っています")});
    EXPECT_EQ(readBytes(a), QByteArray("previous"));

    // The program's own document, saved where no file can be made (its
    // folder is a file): the box says why.
    SetProjectDocument(nullptr);
    const QString blocker = makeFile(QStringLiteral("blocker"), "not a folder");
    const QString target = blocker + QStringLiteral("/x.gxr");
    // The box of the first half is dropped, so that the next comparison sees the second failure
    // alone.
    messages().clear();
    messages().scriptFile(target);
    window().mfSaveAs->trigger();
    // The target did not exist before, so the line about the earlier file is absent and the box
    // ends with the cause.
    EXPECT_EQ(
        messages().messages(),
        QStringList{saveFailedAt(target) + QStringLiteral("\n一時ファイルを作れません(保存先のフォルダがありません)")});
    EXPECT_EQ(readBytes(blocker), QByteArray("not a folder"));
}

TEST_F(CommandTest, OpenFromTheMenuPutsThePathOnTopAndRefreshesTheTabs)
{
    const QString a = makeFile(QStringLiteral("a.gxr"));
    const QString b = makeFile(QStringLiteral("b.gxr"));
    seedHistory({a, b});
    messages().scriptFile(b);
    window().aOpen->trigger();
    ASSERT_FALSE(messages().calls().empty());
    const auto& call = messages().calls()[0];
    EXPECT_EQ(call.kind, Kind::OpenFile);
    // It opens a project: titled so, not as the take-in's dialogs are.
    EXPECT_EQ(call.text, QStringLiteral("プロジェクトを開く"));
    EXPECT_EQ(call.filter, QStringLiteral("Pelorumプロジェクト(*.gxr,*.zip)|*.gxr;*.zip"));
    EXPECT_EQ(call.defaultSuffix, QStringLiteral("gxr"));
    EXPECT_EQ(document_.calls, QStringList{opened(b)});
    // b stood second and is moved, not added again: {a, b} becomes {b, a}, and the file on disk
    // follows at once.
    EXPECT_EQ(window().GetHistory(), (QStringList{b, a}));
    EXPECT_EQ(readBytes(historyFile()), historyBytes({b, a}));
    EXPECT_EQ(window().refreshes, AllTabs);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Pelorum - [") + b + QLatin1Char(']'));
}

TEST_F(CommandTest, AFailedOpenKeepsTheProjectAndWritesNoHistory)
{
    const QString a = makeFile(QStringLiteral("a.gxr"));
    const QString broken = makeFile(QStringLiteral("broken.gxr"), "garbage");
    seedHistory({a});
    const QByteArray before = readBytes(historyFile());
    document_.path = a;
    document_.unreadable << broken;
    messages().scriptFile(broken);
    // The handler is called directly here, not through the aOpen action.
    window().mfOpenClick();
    // The box holds the window's own words alone, since document_ gives no reason for the failure.
    // RealDocumentTest shows the box with its reasons.
    EXPECT_EQ(messages().messages(), QStringList{LoadFailed});
    EXPECT_EQ(document_.path, a);
    EXPECT_EQ(window().GetHistory(), QStringList{a});
    EXPECT_EQ(readBytes(historyFile()), before);
    EXPECT_TRUE(window().refreshes.isEmpty());

    // A file gone since it was chosen fails without a word.
    messages().clear();
    EXPECT_FALSE(window().OpenProjectFile(tempPath(QStringLiteral("gone.gxr"))));
    EXPECT_TRUE(messages().calls().empty());
    // An empty path is refused in the same way as a missing file.
    EXPECT_FALSE(window().OpenProjectFile(QString()));

    // A pipe exists: it is named as the readers name it, and not opened.
    const QString fifo = tempPath(QStringLiteral("pipe.gxr"));
    // Opening a pipe for reading waits until someone writes to it, so an attempt to read this one
    // could hang the test. The window has to tell it apart from a regular file before the document
    // is asked to open it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(window().OpenProjectFile(fifo));
    EXPECT_EQ(messages().messages(),
              QStringList{QStringLiteral("通常のファイルではないため読み込めません(%1)").arg(fifo)});
    // The calls are filtered by name, so whatever the attempt on broken.gxr recorded does not
    // matter.
    EXPECT_TRUE(document_.calls.filter(QStringLiteral("pipe.gxr")).isEmpty()) << "never opened";
    EXPECT_EQ(document_.path, a);
    EXPECT_EQ(window().GetHistory(), QStringList{a});
}

TEST_F(CommandTest, TheLoadWarningsFollowASuccessfulOpenInOneMessage)
{
    const QString a = makeFile(QStringLiteral("a.gxr"));
    document_.loadWarnings = {QStringLiteral("一つ目"), QStringLiteral("二つ目")};
    EXPECT_TRUE(window().OpenProjectFile(a));
    // Two warnings, one box: they are joined by a line break in the order the document gives them.
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("一つ目\n二つ目")});
}

TEST_F(CommandTest, TheSubmenuShowsNineteenItemsWithTheirAcceleratorsAndTags)
{
    EXPECT_FALSE(window().mfHistory->menuAction()->isEnabled()) << "disabled while the history is empty";
    EXPECT_TRUE(window().mfHistory->actions().isEmpty());

    QStringList paths;
    // The number is padded to two digits, so the names run from p00.gxr to p24.gxr.
    for (int i = 0; i < 25; ++i)
        paths << makeFile(QStringLiteral("p%1.gxr").arg(i, 2, 10, QLatin1Char('0')));
    // A path with an ampersand, which Qt would take for a mnemonic mark unless the caption doubles
    // it.
    paths[3] = makeFile(QStringLiteral("R&D.gxr"));
    seedHistory(paths);
    EXPECT_EQ(window().GetHistory().size(), 25) << "no limit while loading";
    EXPECT_TRUE(window().mfHistory->menuAction()->isEnabled());
    const QList<QAction*> items = window().mfHistory->actions();
    ASSERT_EQ(items.size(), 19);
    // Nine digits and ten letters give the 19 items; entries 19 to 24 of the seeded history have
    // no item in the menu.
    const QString accelerators = QStringLiteral("123456789ABCDEFGHIJ");
    for (int i = 0; i < 19; ++i) {
        // A copy, because replace() changes the string in place and paths is compared again
        // further down.
        QString path = paths[i];
        EXPECT_EQ(items[i]->text(), QStringLiteral("(&") + accelerators[i] + QLatin1Char(')') +
                                        path.replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The item carries its place in the history as data; that index leads from the item back
        // to its path.
        EXPECT_EQ(items[i]->data().toInt(), i);
    }

    // Opening a new file makes 26, then the next addition keeps 31 at most.
    for (int i = 25; i < 33; ++i)
        ASSERT_TRUE(window().OpenProjectFile(makeFile(QStringLiteral("n%1.gxr").arg(i))));
    // 25 seeded paths and 8 new ones (n25 to n32) would make 33. With the limit of 31 the two
    // oldest, paths[23] and paths[24], drop off the end, which leaves paths[22] as the last.
    EXPECT_EQ(window().GetHistory().size(), 31);
    EXPECT_EQ(window().GetHistory().front(), tempPath(QStringLiteral("n32.gxr")));
    EXPECT_EQ(window().GetHistory().back(), paths[22]);
    EXPECT_EQ(ReadHistoryLines(historyFile()), window().GetHistory());
}

TEST_F(CommandTest, AHistoryItemOpensItsFileAndMovesItUp)
{
    const QString a = makeFile(QStringLiteral("a.gxr"));
    const QString b = makeFile(QStringLiteral("b.gxr"));
    const QString c = makeFile(QStringLiteral("c.gxr"));
    seedHistory({a, b, c});
    // Index 2 is c. It goes to the front and the others keep their order, so {a, b, c} becomes {c,
    // a, b}; the menu's captions are numbered anew to match.
    historyItem(2)->trigger();
    EXPECT_EQ(document_.calls, QStringList{opened(c)});
    EXPECT_EQ(window().GetHistory(), (QStringList{c, a, b}));
    EXPECT_EQ(readBytes(historyFile()), historyBytes({c, a, b}));
    EXPECT_EQ(menuCaptions(window().mfHistory).value(0), QStringLiteral("(&1)") + c);
    EXPECT_EQ(window().refreshes, AllTabs);
}

TEST_F(CommandTest, AHistoryItemWhoseFileIsGoneOnlyMovesUp)
{
    const QString a = makeFile(QStringLiteral("a.gxr"));
    const QString b = makeFile(QStringLiteral("b.gxr"));
    seedHistory({a, b});
    const QByteArray before = readBytes(historyFile());
    ASSERT_TRUE(QFile::remove(b));
    // Marked modified on purpose: were the question asked before the file is looked for, the check
    // for no calls below would fail.
    document_.modified = true;
    historyItem(1)->trigger();
    EXPECT_TRUE(document_.calls.isEmpty());
    EXPECT_TRUE(messages().calls().empty()) << "no question, no message";
    EXPECT_EQ(window().GetHistory(), (QStringList{b, a}));
    EXPECT_EQ(menuCaptions(window().mfHistory), (QStringList{QStringLiteral("(&1)") + b, QStringLiteral("(&2)") + a}));
    // From here the list in memory and the file differ: memory has {b, a}, the file still {a, b}.
    EXPECT_EQ(readBytes(historyFile()), before) << "the file is written by the next open only";
    EXPECT_TRUE(window().refreshes.isEmpty());
    // With two entries in the list, an index past the end and a negative one both give an empty
    // string instead of reading outside the list.
    EXPECT_EQ(window().TakeHistoryEntry(5), QString());
    EXPECT_EQ(window().TakeHistoryEntry(-1), QString());
}

TEST_F(CommandTest, AnUnwritableSettingFolderStillUpdatesCaptionAndTabs)
{
    // A file stands where the setting folder's parent should be: the folder
    // cannot be made and the history cannot be written.
    const QString company = QFileInfo(QFileInfo(historyFile()).absolutePath()).absolutePath();
    // The folder and all in it must go first, or the file that blocks the way could not be made
    // under the same name.
    ASSERT_TRUE(QDir(company).removeRecursively());
    QFile blocker(company);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QString a = makeFile(QStringLiteral("a.gxr"));
    // The open counts as successful although the history could not be written; the failure is told
    // in a message and undoes nothing.
    EXPECT_TRUE(window().OpenProjectFile(a));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Pelorum - [") + a + QLatin1Char(']'));
    EXPECT_EQ(window().refreshes, AllTabs);
    EXPECT_EQ(window().GetHistory(), QStringList{a});
    EXPECT_EQ(menuCaptions(window().mfHistory), QStringList{QStringLiteral("(&1)") + a});
    const QStringList shown = messages().messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(historyFile())) << shown[0].toStdString();

    // The same after a save.
    messages().clear();
    EXPECT_TRUE(window().SaveProjectFile(tempPath(QStringLiteral("b.gxr"))));
    EXPECT_EQ(window().windowTitle(),
              QStringLiteral("Pelorum - [") + tempPath(QStringLiteral("b.gxr")) + QLatin1Char(']'));
    // The failure is told again for this save, not just the first time it happens.
    EXPECT_EQ(messages().messages().size(), 1);
}

// --- unsaved changes ----------------------------------------------------------

class UnsavedTest : public CommandTest {
protected:
    // Changes an option through the global-setting dialog, as a user would.
    void changeAnOption()
    {
        // The script has to be set before the trigger, which does not return until the dialog is
        // closed.
        dialogs().script([](QDialog& d) {
            auto& dialog = dynamic_cast<TGlobalSettingDialog&>(d);
            dialog.ShearResistanceNameRadios->Item(1)->click();
            dialog.OkButton->click();
            return d.result();
        });
        window().msGlobalSetting->trigger();
        ASSERT_TRUE(document_.modified);
        // The counts and texts that a test checks afterwards start from its own actions.
        messages().clear();
    }
};

TEST_F(UnsavedTest, ClosingAsksAndCancelKeepsTheWindow)
{
    window().show();
    changeAnOption();
    messages().scriptAnswer(Answer::Cancel);
    // Exit from the menu leads to the same question as closing the window, which the second half
    // does with close().
    window().mfExit->trigger();
    EXPECT_EQ(messages().texts(), QStringList{UnsavedQuestion});
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(document_.calls.isEmpty());

    messages().clear();
    messages().scriptAnswer(Answer::No);
    window().close();
    EXPECT_FALSE(window().isVisible()) << "No closes without saving";
    EXPECT_TRUE(document_.calls.isEmpty());
}

TEST_F(UnsavedTest, YesSavesBeforeClosingAndAFailedOrCancelledSaveKeepsTheWindow)
{
    window().show();
    changeAnOption();

    // No path: Save As, cancelled.
    messages().scriptAnswer(Answer::Yes);
    messages().scriptFileCancel();
    window().close();
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(document_.calls.isEmpty());

    // Saving fails.
    document_.path = QStringLiteral("/p/x.gxr");
    document_.saveSucceeds = false;
    messages().clear();
    messages().scriptAnswer(Answer::Yes);
    window().close();
    EXPECT_TRUE(window().isVisible());
    // The question comes first, then the box of the failed save. The document has a path now, so
    // no file dialog stands between them.
    EXPECT_EQ(messages().texts(), (QStringList{UnsavedQuestion, saveFailedAt(QStringLiteral("/p/x.gxr"))}));

    // Saving succeeds.
    document_.calls.clear();
    document_.saveSucceeds = true;
    messages().clear();
    messages().scriptAnswer(Answer::Yes);
    window().close();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(document_.calls, QStringList{saved(QStringLiteral("/p/x.gxr"))});
}

TEST_F(UnsavedTest, OpenAsksFirst)
{
    const QString b = makeFile(QStringLiteral("b.gxr"));
    changeAnOption();
    messages().scriptAnswer(Answer::Cancel);
    window().aOpen->trigger();
    EXPECT_EQ(messages().texts(), QStringList{UnsavedQuestion}) << "Cancel: no file dialog";
    EXPECT_TRUE(document_.calls.isEmpty());

    messages().clear();
    messages().scriptAnswer(Answer::No);
    // The file is needed only now: the dialog comes after the question, and the Cancel above ended
    // the command before it.
    messages().scriptFile(b);
    window().aOpen->trigger();
    EXPECT_EQ(document_.calls, QStringList{opened(b)});
    EXPECT_FALSE(document_.modified) << "cleared by the open";

    // After the open nothing is asked.
    messages().clear();
    messages().scriptFileCancel();
    window().aOpen->trigger();
    // The one call is the file dialog itself, which shows that no question came before it.
    ASSERT_EQ(messages().calls().size(), 1u);
    EXPECT_EQ(messages().calls()[0].kind, Kind::OpenFile);
}

TEST_F(UnsavedTest, OpenAnsweredYesSavesFirst)
{
    const QString b = makeFile(QStringLiteral("b.gxr"));
    document_.path = QStringLiteral("/p/x.gxr");
    changeAnOption();
    messages().scriptAnswer(Answer::Yes);
    messages().scriptFile(b);
    window().aOpen->trigger();
    // The order is the point: once b is opened it takes the place of the project, and the changes
    // could no longer be saved.
    EXPECT_EQ(document_.calls, (QStringList{saved(QStringLiteral("/p/x.gxr")), opened(b)}));
}

TEST_F(UnsavedTest, AHistoryItemAsksFirstAndCancelMovesNothing)
{
    const QString a = makeFile(QStringLiteral("a.gxr"));
    const QString b = makeFile(QStringLiteral("b.gxr"));
    seedHistory({a, b});
    changeAnOption();
    messages().scriptAnswer(Answer::Cancel);
    historyItem(1)->trigger();
    EXPECT_EQ(messages().texts(), QStringList{UnsavedQuestion});
    // The question must come before the entry is moved, or a cancelled open would still leave b on
    // top.
    EXPECT_EQ(window().GetHistory(), (QStringList{a, b}));
    EXPECT_TRUE(document_.calls.isEmpty());

    messages().clear();
    messages().scriptAnswer(Answer::No);
    historyItem(1)->trigger();
    EXPECT_EQ(document_.calls, QStringList{opened(b)});
    EXPECT_EQ(window().GetHistory(), (QStringList{b, a}));
}

TEST_F(UnsavedTest, NothingIsAskedAfterASave)
{
    window().show();
    changeAnOption();
    // The project has no path, so Save goes through Save As and takes this one.
    messages().scriptFile(tempPath(QStringLiteral("s.gxr")));
    window().mfSave->trigger();
    EXPECT_FALSE(document_.modified);
    messages().clear();
    window().close();
    EXPECT_TRUE(messages().calls().empty());
    EXPECT_FALSE(window().isVisible());
}

// --- exceptions -------------------------------------------------------------------

TEST_F(CommandTest, AnExceptionInAMenuHandlerIsShownAndTheWindowGoesOn)
{
    const QString a = makeFile(QStringLiteral("a.gxr"));
    // beforeOpen throws in the middle of the command. Qt does not support exceptions that leave a
    // slot, so the window has to catch it there; the text of what() becomes the message.
    document_.beforeOpen = [] { throw std::runtime_error("壊れた索引"); };
    messages().scriptFile(a);
    window().aOpen->trigger();
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("壊れた索引")});

    // An int carries no text, so it takes a handler for other types, beside the one for
    // std::exception, to stop it.
    document_.beforeOpen = [] { throw 42; };
    messages().clear();
    messages().scriptFile(a);
    window().aOpen->trigger();
    EXPECT_EQ(messages().messages(), QStringList{QString()}) << "any other type: an empty text";

    // With the hook removed the same action works, so the two exceptions left nothing behind that
    // blocks a later open.
    document_.beforeOpen = nullptr;
    messages().clear();
    messages().scriptFile(a);
    window().aOpen->trigger();
    EXPECT_EQ(document_.path, a);
    EXPECT_TRUE(messages().messages().isEmpty());
}
