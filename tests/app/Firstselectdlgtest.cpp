// The first-select dialog, run as the start-up runs it.

#include "app/Firstselectdlg.h"
#include "app/Apptestsupport.h"
#include "app/Productnames.h"

#include <QListWidget>
#include <QPushButton>

using apptest::AppTest;
using apptest::dialogs;
using Kind = quarn::platform::RecordingMessageService::Kind;

namespace {

// The first entry is the one expected to be preselected, and the tests refer to the others by
// index.
const QStringList History{QStringLiteral("/p/最新.gxr"), QStringLiteral("/p/b.zip"), QStringLiteral("/p/c.gxr")};

TFirstSelectDialog& asDialog(QDialog& d)
{
    // Casting to a reference throws std::bad_cast when another dialog is run, instead of giving a
    // null to go on with.
    return dynamic_cast<TFirstSelectDialog&>(d);
}

} // namespace

TEST_F(AppTest, FirstSelectWithoutHistoryOffersNoEdit)
{
    // Both start with values the test doesn't expect, so the checks fail if the script never runs.
    bool editEnabled = true;
    int count = -1;
    dialogs().script([&](QDialog& d) {
        auto& dialog = asDialog(d);
        editEnabled = dialog.EditButton->isEnabled();
        count = dialog.HistoryList->count();
        dialog.EditButton->click(); // disabled: nothing happens
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // Called directly, because an empty list has no item to double-click.
        dialog.HistoryListDblClick(); // nothing to open
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        dialog.CreateNewButton->click();
        return dialog.result();
    });
    // A non-empty start value shows that the empty path, which stands for a new project, was
    // really written by the call.
    QString path = QStringLiteral("before");
    EXPECT_TRUE(RunFirstSelectDialog({}, path));
    EXPECT_EQ(path, QString()) << "a new project";
    EXPECT_FALSE(editEnabled);
    EXPECT_EQ(count, 0);
    // The global pointer must be null again once the dialog has finished.
    EXPECT_EQ(FirstSelectDialog, nullptr);
}

TEST_F(AppTest, FirstSelectPreselectsTheMostRecentAndEditsTheSelection)
{
    struct Case {
        const char* name;
        std::function<void(TFirstSelectDialog&)> act;
        QString expected;
    };
    // Three ways to the same result: the edit button on the untouched selection, the button after
    // choosing row 2, and a double-click on row 1. Each expects the path of the row it acted on.
    const Case cases[] = {
        {"edit the preselected entry", [](TFirstSelectDialog& d) { d.EditButton->click(); }, History[0]},
        {"edit another selection",
         [](TFirstSelectDialog& d) {
             d.HistoryList->setCurrentRow(2);
             d.EditButton->click();
         },
         History[2]},
        {"double-click an entry",
         [](TFirstSelectDialog& d) {
             d.HistoryList->setCurrentRow(1);
             // The signal is emitted by hand, so the dialog's connection to it is tested without
             // mouse events.
             Q_EMIT d.HistoryList->itemDoubleClicked(d.HistoryList->item(1));
         },
         History[1]},
    };
    for (const Case& c : cases) {
        // Fresh for each pass: the script appends to listed, so a list shared by the passes would
        // hold six names after the second.
        QStringList listed;
        bool editEnabled = false;
        int selected = -1;
        dialogs().script([&](QDialog& d) {
            auto& dialog = asDialog(d);
            for (int i = 0; i < dialog.HistoryList->count(); ++i)
                listed << dialog.HistoryList->item(i)->text();
            editEnabled = dialog.EditButton->isEnabled();
            selected = dialog.HistoryList->currentRow();
            // The list, button and selection are read before this, since the action may change the
            // selection and ends the dialog.
            c.act(dialog);
            return dialog.result();
        });
        QString path;
        EXPECT_TRUE(RunFirstSelectDialog(History, path)) << c.name;
        EXPECT_EQ(path, c.expected) << c.name;
        EXPECT_EQ(listed, History) << c.name;
        EXPECT_TRUE(editEnabled) << c.name;
        EXPECT_EQ(selected, 0) << c.name;
    }
}

TEST_F(AppTest, FirstSelectListsTheWholeHistory)
{
    QStringList many;
    for (int i = 0; i < 31; ++i)
        many << QStringLiteral("/p/%1.gxr").arg(i);
    int count = 0;
    dialogs().script([&](QDialog& d) {
        count = asDialog(d).HistoryList->count();
        // Rejected only to end the run; the count has been taken by then and the result isn't
        // checked.
        d.reject();
        return d.result();
    });
    QString path;
    RunFirstSelectDialog(many, path);
    EXPECT_EQ(count, 31) << "not only the 19 of the menu";
}

TEST_F(AppTest, FirstSelectChoosesAFileAndACancelledFileDialogStaysInTheDialog)
{
    // The answers are used in order: the first click on the file button meets the cancel, the
    // second the chosen file.
    messages().scriptFileCancel();
    messages().scriptFile(QStringLiteral("/q/chosen.gxr"));
    bool stayedOpen = false;
    dialogs().script([&](QDialog& d) {
        auto& dialog = asDialog(d);
        dialog.SelectFileButton->click();
        stayedOpen = dialog.result() != QDialog::Accepted;
        dialog.SelectFileButton->click();
        return dialog.result();
    });
    QString path;
    EXPECT_TRUE(RunFirstSelectDialog(History, path));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(path, QStringLiteral("/q/chosen.gxr"));
    // The cancelled file dialog is recorded as well, so there are two calls, and the first is the
    // one examined.
    ASSERT_EQ(messages().calls().size(), 2u);
    const auto& call = messages().calls()[0];
    EXPECT_EQ(call.kind, Kind::OpenFile);
    // It opens a project: titled so, not as the take-in's dialogs are.
    EXPECT_EQ(call.text, QStringLiteral("プロジェクトを開く"));
    EXPECT_EQ(call.filter, ProjectOpenFilter());
    EXPECT_EQ(call.defaultSuffix, QStringLiteral("gxr"));
}

TEST_F(AppTest, FirstSelectClosedReturnsFalseAndLeavesThePath)
{
    // The close box and the close button must behave alike, so each gets its own pass.
    for (const bool byCloseBox : {false, true}) {
        dialogs().script([&](QDialog& d) {
            auto& dialog = asDialog(d);
            // A row other than the preselected one is chosen first, so the test also shows that a
            // selection alone doesn't reach the path.
            dialog.HistoryList->setCurrentRow(1);
            if (byCloseBox)
                dialog.close();
            else
                dialog.CloseButton->click();
            return dialog.result();
        });
        QString path = QStringLiteral("untouched");
        EXPECT_FALSE(RunFirstSelectDialog(History, path));
        EXPECT_EQ(path, QStringLiteral("untouched"));
    }
}
