/*
 * Checks both sides of the message service: the recording one, which answers from a script, and
 * the Qt one, which opens a real box. Scripted answers are queued first and taken by the questions
 * in order, while the recorder notes the calls for later comparison. Tests that go through the
 * installed service share one recorder, so they clear it before and after use. The Qt tests start
 * a timer before showMessage, because the call does not return until the box is closed.
 */
#include "platform/Messageservice.h"
#include "common/Testsupport.h"
#include "platform/Messagelist.h"
#include "platform/Quarnerror.h"
#include "platform/widgets/Pelorumapplication.h"
#include "platform/widgets/Qtmessageservice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace quarn::platform;

// Once the script is used up, a question is answered as refused, counted, and leaves the caller's
// value alone.
TEST(RecordingMessageService, AnswersFromScriptAndCountsUnscripted)
{
    RecordingMessageService s;
    s.scriptAnswer(Answer::Yes);
    s.scriptAnswer(Answer::Cancel);
    s.scriptText(QStringLiteral("新しい名前"));
    EXPECT_TRUE(s.askYesNo(QStringLiteral("上書きしますか？")));
    EXPECT_EQ(s.askYesNoCancel(QStringLiteral("保存しますか？")), Answer::Cancel);
    QString value = QStringLiteral("old");
    EXPECT_TRUE(s.askText({}, QStringLiteral("名前"), value));
    EXPECT_EQ(value, QStringLiteral("新しい名前"));
    EXPECT_EQ(s.unscriptedQuestions(), 0);
    EXPECT_FALSE(s.askYesNo(QStringLiteral("もう一度？")));
    EXPECT_FALSE(s.askText({}, QStringLiteral("名前"), value));
    EXPECT_EQ(value, QStringLiteral("新しい名前"));
    EXPECT_EQ(s.unscriptedQuestions(), 2);
    s.showMessage(QStringLiteral("完了"), {}, MessageIcon::Information);
    EXPECT_EQ(s.messages(), QStringList{QStringLiteral("完了")});
    // Texts cover questions and messages alike: five questions and one message make six, while
    // messages() holds the one message.
    EXPECT_EQ(s.texts().size(), 6);
}

TEST(RecordingMessageService, IsInstalledForTests)
{
    // The recorder outlives this test, so what earlier tests left in it must go before the exact
    // comparison below.
    pelorum::test::messages().clear();
    messageService().showMessage(QStringLiteral("テスト"));
    EXPECT_EQ(pelorum::test::messages().messages(), QStringList{QStringLiteral("テスト")});
    pelorum::test::messages().clear();
}

TEST(ShowException, ShowsTheSystemErrorText)
{
    pelorum::test::messages().clear();
    showException(quarn::EQuarnError(QStringLiteral("ID overflow")));
    // An exception from the standard library is shown by its what() text, beside the program's own
    // error type above.
    showException(std::runtime_error("plain"));
    EXPECT_EQ(pelorum::test::messages().messages(),
              (QStringList{QStringLiteral("ID overflow"), QStringLiteral("plain")}));
    pelorum::test::messages().clear();
}

// Open, save and multiple-file dialogs draw on one queue, so the script must be in the order of
// the calls: the cancel queued second meets the save dialog.
TEST(RecordingMessageService, FileDialogsTakeTheirFilesFromTheScript)
{
    RecordingMessageService s;
    s.scriptFile(QStringLiteral("/a/one.gxr"));
    s.scriptFileCancel();
    s.scriptFiles({QStringLiteral("/b/1.xml"), QStringLiteral("/b/2.xml")});
    QString path = QStringLiteral("proposal");
    EXPECT_TRUE(s.askOpenFileName(QStringLiteral("開く"), QStringLiteral("a|*.gxr"), QStringLiteral("gxr"), path));
    EXPECT_EQ(path, QStringLiteral("/a/one.gxr"));
    EXPECT_FALSE(s.askSaveFileName(QStringLiteral("保存"), QStringLiteral("z|*.zip"), QStringLiteral("zip"), path));
    EXPECT_EQ(path, QStringLiteral("/a/one.gxr")) << "cancelled: unchanged";
    QStringList paths;
    EXPECT_TRUE(s.askOpenFileNames(QStringLiteral("取り込み"), QStringLiteral("x|*.xml"), {}, paths));
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/b/1.xml"), QStringLiteral("/b/2.xml")}));
    EXPECT_EQ(s.unscriptedQuestions(), 0);
    EXPECT_FALSE(s.askOpenFileName({}, {}, {}, path)) << "unscripted: cancelled";
    EXPECT_EQ(s.unscriptedQuestions(), 1);
    // The cancelled and the unscripted dialog are recorded too: three scripted calls and one
    // without a script. The check is fatal because the lines below index into the list.
    ASSERT_EQ(s.calls().size(), 4u);
    EXPECT_EQ(s.calls()[1].kind, RecordingMessageService::Kind::SaveFile);
    EXPECT_EQ(s.calls()[1].filter, QStringLiteral("z|*.zip"));
    EXPECT_EQ(s.calls()[1].defaultSuffix, QStringLiteral("zip"));
}

// Three runs leave two messages: the int has no text to show and gives an empty one, the
// logic_error gives its own, and the run that throws nothing adds none.
TEST(ShowException, AnyOtherTypeShowsAnEmptyText)
{
    pelorum::test::messages().clear();
    runGuarded([] { throw 7; });
    runGuarded([] { throw std::logic_error("論理"); });
    runGuarded([] {});
    EXPECT_EQ(pelorum::test::messages().messages(), (QStringList{QString(), QStringLiteral("論理")}));
    pelorum::test::messages().clear();
}

TEST(JapaneseQtTexts, StandardButtonsSpeakJapanese)
{
    QTranslator* texts = installJapaneseQtTexts(*QCoreApplication::instance());
    // No translator comes back when the translation is not installed, and there is then nothing to
    // compare.
    if (!texts)
        GTEST_SKIP() << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
    // Asks only that the text is no longer the English one, so the test does not depend on the
    // wording of the translation.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    // The translator is taken out before it is deleted, and the source text coming back shows that
    // later tests see the English texts again.
    QCoreApplication::removeTranslator(texts);
    delete texts;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// The load warnings of a take-in can name thousands of skipped sheets: the
// box keeps to its first lines, so that it fits the screen and its button
// can be reached, and holds every line in its details, which scroll.
TEST(QtMessageService, ALongTextKeepsTheBoxShortAndEveryLineInItsDetails)
{
    struct Case {
        const char* what;
        int lines;
        bool cut;
    };
    // The first case sits exactly on the limit: no rest line and no details. One more line would
    // already be a cut.
    for (const Case& c : {Case{"as many lines as fit", MessageBoxLines, false}, Case{"thousands", 3000, true}}) {
        SCOPED_TRACE(c.what);
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines << QStringLiteral("TSM%1.XML").arg(i, 5, 10, QLatin1Char('0'));
        const QString text = lines.join(u'\n');
        QString shown;
        QString details;
        bool found = false;
        // Queued before the call, since showMessage waits in the box's own event loop and the
        // timer fires inside it. Without done() the call would never return. The captured locals
        // are still alive then, as showMessage returns before they go out of scope.
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (!box || !box->isVisible())
                    continue;
                found = true;
                shown = box->text();
                details = box->detailedText();
                box->done(QMessageBox::Ok);
            }
        });
        QtMessageService().showMessage(text, {}, MessageIcon::None);
        // Tells a box that never appeared from one that appeared with an empty text.
        ASSERT_TRUE(found);
        if (c.cut) {
            EXPECT_EQ(shown, lines.mid(0, MessageBoxLines).join(u'\n') +
                                 QStringLiteral("\nほか %1 件").arg(c.lines - MessageBoxLines));
            EXPECT_EQ(details, text);
        } else {
            EXPECT_EQ(shown, text);
            EXPECT_TRUE(details.isEmpty());
        }
    }
}

// Warnings joined into one box, one of them a list its maker had shortened:
// the box cuts inside that list and says "ほか" once, counting the names it
// cuts off and those the maker had left out.
TEST(QtMessageService, ABoxCutThroughAShortenedListSaysHowManyItLeavesOutOnce)
{
    QStringList warnings;
    for (int i = 0; i < 30; ++i)
        warnings << QStringLiteral("警告 %1").arg(i);
    // The whole text has 51 lines: 30 warnings, 20 names and the list's own line "ほか 20 件". With
    // 40 lines shown, 11 fall away, 10 names and that line; its 20 is added to the 10, which gives
    // 30. These numbers are written out below, so a change of MessageBoxLines means working them
    // out again.
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("TS%1.XML").arg(i, 3, 10, QLatin1Char('0'));
    const QString text = warnings.join(u'\n') + u'\n' + shortenedList(names, 20);
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            shown = box->text();
            // The details hold the text as it was passed in, with the maker's own rest line. The
            // 20 names left out before are not in them.
            EXPECT_EQ(box->detailedText(), text);
            box->done(QMessageBox::Ok);
        }
    });
    QtMessageService().showMessage(text, {}, MessageIcon::None);
    // 30 warnings and 10 names shown; 10 names cut off and 20 left out before.
    EXPECT_EQ(shown, warnings.join(u'\n') + u'\n' + names.mid(0, 10).join(u'\n') + QStringLiteral("\nほか 30 件"));
    EXPECT_EQ(shown.count(QStringLiteral("ほか")), 1);
}
