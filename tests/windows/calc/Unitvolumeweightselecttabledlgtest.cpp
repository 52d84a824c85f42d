// The N value to unit weight table dialog: the five standards' tables, the
// column rules, the railway tables, edits reaching the caller and the file,
// and leaving without applying.

#include "common/Testsupport.h"
#include "windows/calc/Calcwindowtestsupport.h"

#include "calc/Nvaluetouvw.h"
#include "grid/Advstringgrid.h"
#include "windows/calc/Unitvolumeweightselecttabledlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using M = calc::by_table::ecCalcMethod;
using R = ecRockSoilType;

// Works as a user would: the cell gets the focus, each character is its own key click, and Return
// ends the edit. HideInplaceEdit then closes an editor that is still open, so a caller can read
// the cell or go on to the next one at once.
void TypeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    grid->setFocus();
    grid->FocusCell(col, row);
    // The receiver is looked up again for each key. The grid takes keys until it is in edit mode,
    // then the focused widget does: of "99", the first 9 can go to the grid and the second to its
    // editor. A widget chosen once before the loop would miss that change.
    auto target = [grid]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return grid->EditMode() && focus ? focus : grid;
    };
    for (const QChar ch : text)
        QTest::keyClicks(target(), QString(ch));
    QTest::keyClick(target(), Qt::Key_Return);
    grid->HideInplaceEdit();
}

// Texts of one grid row without the heading column 0, so list index 0 is grid column 1. Callers
// therefore count from the end of the list to reach the last ranges.
QStringList Row(TAdvStringGrid* grid, int row)
{
    QStringList cells;
    for (int c = 1; c < grid->ColCount(); ++c)
        cells.append(grid->Cells(c, row));
    return cells;
}

class UvwTableDialogTest : public calcwindowtest::CalcWindowTest {
protected:
    using Step = std::function<int(TUnitVolumeWeightSelectTableDialog&)>;
    // Stores what is to be done in the dialog that opens next. It has to be called before
    // ShowUnitVolumeWeightSelectTableDialog, which returns only when the dialog is over. The
    // number that the step returns is the dialog's result.
    void Script(Step step)
    {
        calcwindowtest::dialogs().script([step](QDialog& dialog) {
            // With a dialog of another type the test fails here and the dialog is rejected, so the
            // step never works on a null pointer.
            auto* tables = dynamic_cast<TUnitVolumeWeightSelectTableDialog*>(&dialog);
            EXPECT_NE(tables, nullptr);
            if (!tables)
                return int(QDialog::Rejected);
            calcwindowtest::Expose(tables);
            return step(*tables);
        });
    }
};

TEST_F(UvwTableDialogTest, AnEmptySetGetsTheFiveStandardsAndCancelKeepsTheCallers)
{
    // The set starts empty and is accepted untouched, so what it holds afterwards was put in by
    // the dialog.
    calc::TNValueToUvwObject tables;
    Script([](auto&) { return int(QDialog::Accepted); });
    ASSERT_TRUE(ShowUnitVolumeWeightSelectTableDialog(nullptr, tables));
    std::vector<M> standards;
    for (int i = 0; i < tables.DataCount(); ++i)
        standards.push_back(tables.GetData(i).GetCalcMethod());
    // Vectors compare by position, so the order counts as well as the content: by_railroad_soil
    // must be the fourth.
    EXPECT_EQ(standards, (std::vector<M>{M::by_construction, M::by_road_bridge_common, M::by_road_earthwork_soft,
                                         M::by_railroad_soil, M::by_railroad_base_b}));
    EXPECT_EQ(tables.GetOrAddData(M::by_construction).ListCount(), 6);

    // A copy taken before the second showing. The dialog gets the caller's set by reference, so
    // only a comparison with a copy can show that cancelling left it alone.
    const calc::TNValueToUvwObject before = tables;
    Script([](TUnitVolumeWeightSelectTableDialog& d) {
        // The answer has to be waiting before the reset is called, because a question asked there
        // is answered inside that call.
        pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
        d.meResetStandardAllClick();
        TypeIntoCell(d.frames[0][0]->UvwTable, 1, 1, QStringLiteral("99"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ShowUnitVolumeWeightSelectTableDialog(nullptr, tables));
    EXPECT_TRUE(tables == before);
}

TEST_F(UvwTableDialogTest, ColumnLimitsAndTheRailwayTables)
{
    calc::TNValueToUvwObject tables;
    Script([](TUnitVolumeWeightSelectTableDialog& d) {
        // The first index follows the order of the standards checked above, the second picks the
        // soil within one: [0][0] is gravel by construction, [3][0] and [3][1] the railway tables.
        TUvwTableFrame* gravel = d.frames[0][0];
        pelorum::test::messages().clear();
        // Nine columns are the heading and eight ranges. The next AddColumn must be refused, and
        // the exact list of one message also proves that the adds up to the limit were silent.
        while (gravel->UvwTable->ColCount() < 9)
            gravel->AddColumn();
        gravel->AddColumn();
        EXPECT_EQ(pelorum::test::messages().messages(), QStringList{"これ以上増やせません"});
        pelorum::test::messages().clear();
        // The lower limit is two columns, the heading and one range. The messages were cleared
        // before, so the list below holds only what the deletes said.
        while (gravel->UvwTable->ColCount() > 2)
            gravel->DeleteColumn();
        gravel->DeleteColumn();
        EXPECT_EQ(pelorum::test::messages().messages(), QStringList{"これ以上減らせません"});
        EXPECT_EQ(gravel->UvwTable->ColCount(), 2);
        gravel->ResetToInitial();
        // After a reset the column count comes from the standard's own table: one heading plus one
        // column per range.
        EXPECT_EQ(gravel->UvwTable->ColCount(), 1 + gravel->InitialTable().RangeCount());

        // Railway fine soil: new columns before the held N 20, 30 and 50.
        TUvwTableFrame* fine = d.frames[3][1];
        const QStringList held = Row(fine->UvwTable, 0).mid(Row(fine->UvwTable, 0).size() - 3);
        EXPECT_EQ(held, (QStringList{"20", "30", "50"}));
        fine->AddColumn();
        // Read again after the add, since the row has grown. The last four headings show that the
        // new, empty one stands before 20 and not at the end.
        QStringList n = Row(fine->UvwTable, 0);
        EXPECT_EQ(n.mid(n.size() - 4), (QStringList{"", "20", "30", "50"}));
        // Columns are counted from the end because the add moved the held ones: the last is N 50,
        // the third from last N 20. Under N 50 the weight is held too, under N 20 only the heading
        // is.
        EXPECT_TRUE(fine->UvwTable->IsFixedCellAt(fine->UvwTable->ColCount() - 1, 1)) << "N 50 is held";
        EXPECT_FALSE(fine->UvwTable->IsFixedCellAt(fine->UvwTable->ColCount() - 3, 1)) << "N 20: weight editable";
        EXPECT_TRUE(fine->UvwTable->IsFixedCellAt(fine->UvwTable->ColCount() - 3, 0));
        pelorum::test::messages().clear();
        // Five columns are the heading, one free range and the three held ones. Here the lower
        // limit is five, not two, and the refused delete must leave 20, 30 and 50 standing.
        while (fine->UvwTable->ColCount() > 5)
            fine->DeleteColumn();
        fine->DeleteColumn();
        EXPECT_EQ(pelorum::test::messages().messages(), QStringList{"これ以上減らせません"});
        n = Row(fine->UvwTable, 0);
        EXPECT_EQ(n.mid(n.size() - 3), (QStringList{"20", "30", "50"}));

        // Railway sandy soil: no change at all.
        TUvwTableFrame* sandy = d.frames[3][0];
        const QStringList cells = Row(sandy->UvwTable, 1);
        pelorum::test::messages().clear();
        sandy->AddColumn();
        sandy->DeleteColumn();
        // One message for the add and one for the delete.
        EXPECT_EQ(pelorum::test::messages().messages().size(), 2);
        EXPECT_EQ(pelorum::test::messages().messages().value(0),
                  QStringLiteral("鉄道構造物等設計標準 土構造物の砂質土では、欄の変更はできません"));
        EXPECT_TRUE(sandy->UvwTable->IsFixedCellAt(1, 1));
        EXPECT_EQ(Row(sandy->UvwTable, 1), cells);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ShowUnitVolumeWeightSelectTableDialog(nullptr, tables));
}

TEST_F(UvwTableDialogTest, EditsReachTheCallerAndTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tables.xnu"));
    calc::TNValueToUvwObject tables;
    Script([&path](TUnitVolumeWeightSelectTableDialog& d) {
        TUvwTableFrame* gravel = d.frames[0][0];
        TypeIntoCell(gravel->UvwTable, 1, 1, QStringLiteral("21"));
        gravel->AddColumn();
        // In the gravel table a new column is the last one. Only its N value in row 0 is typed;
        // the weight stays empty for the check on missing values below.
        TypeIntoCell(gravel->UvwTable, gravel->UvwTable->ColCount() - 1, 0, QStringLiteral("80"));
        // The path is queued first because mfSaveClick asks for a file. It saves while the dialog
        // is still open, so the file gets the working set with both edits, before the caller has
        // them.
        pelorum::test::messages().scriptFile(path);
        d.mfSaveClick();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(ShowUnitVolumeWeightSelectTableDialog(nullptr, tables));
    const calc::TNValueToUvw& gravel = tables.GetOrAddData(M::by_construction).GetOrAddList(R::gravel);
    // Grid column 1 is range 0, as column 0 holds the headings.
    EXPECT_EQ(gravel.GetRange(0).GetUnitVolumeWeight(), 21);
    const calc::TNValueRangeUvw& added = gravel.GetRange(gravel.RangeCount() - 1);
    EXPECT_EQ(added.GetOver(), 80);
    EXPECT_TRUE(quarn::IsNoValue(added.GetUnitVolumeWeight())) << "an empty cell is no value";
    EXPECT_FALSE(added.IsLooseStandard());

    // Read into a fresh set, so equality covers the whole round trip, including the range without
    // a weight.
    calc::TNValueToUvwObject read;
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_TRUE(read == tables);

    // A file without a table set: "読み込み失敗", the working set unchanged.
    const QString other = dir.filePath(QStringLiteral("other.xnu"));
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This is well-formed XML with a foreign root element, so the reading itself works and only
    // the content is refused.
    file.write("<?xml version=\"1.0\"?><something/>");
    file.close();
    // A damaged file: one box, the dialog's words and then the reader's
    // naming the file and why.
    const QString damaged = dir.filePath(QStringLiteral("damaged.xnu"));
    QFile bad(damaged);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Zero bytes give the reader nothing to tell an encoding by, which is the reason named at the
    // end of the expected message.
    bad.write(QByteArray(64, '\0'));
    bad.close();
    Script([&other, &damaged](TUnitVolumeWeightSelectTableDialog& d) {
        const QString before = d.frames[0][0]->UvwTable->Cells(1, 1);
        pelorum::test::messages().clear();
        pelorum::test::messages().scriptFile(other);
        d.mfLoadClick();
        EXPECT_EQ(pelorum::test::messages().messages(), QStringList{"読み込み失敗"});
        EXPECT_EQ(d.frames[0][0]->UvwTable->Cells(1, 1), before);
        pelorum::test::messages().clear();
        pelorum::test::messages().scriptFile(damaged);
        d.mfLoadClick();
        // The list has a single entry with line breaks in it: two boxes would give two entries and
        // fail. The path is compared with native separators, as the message shows it.
        EXPECT_EQ(pelorum::test::messages().messages(),
                  QStringList{QStringLiteral("読み込み失敗\nファイルの内容が正しくないため読み込めません(") +
                              QDir::toNativeSeparators(damaged) + QStringLiteral(")\n文字コードを判別できません")});
        EXPECT_EQ(d.frames[0][0]->UvwTable->Cells(1, 1), before);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ShowUnitVolumeWeightSelectTableDialog(nullptr, tables));
}

TEST_F(UvwTableDialogTest, TheCloseBoxAsksFirst)
{
    calc::TNValueToUvwObject tables;
    Script([](TUnitVolumeWeightSelectTableDialog& d) {
        pelorum::test::messages().clear();
        // With No the window must stay open after close(), so the step still has a visible dialog
        // and ends it itself by returning Rejected.
        pelorum::test::messages().scriptAnswer(quarn::platform::Answer::No);
        d.close();
        EXPECT_EQ(pelorum::test::messages().texts(), QStringList{"設定せずに閉じても宜しいですか?"});
        EXPECT_TRUE(d.isVisible());
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ShowUnitVolumeWeightSelectTableDialog(nullptr, tables));
}

} // namespace
