// The direct-value page, driven by real clicks and keys: direct values,
// references to another layer or data set, comments.

#include "windows/calc/Calcwindowtestsupport.h"

#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "grid/Advstringgrid.h"
#include "windows/calc/Userinputpage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace calcwindowtest;

// Holds the page, the helper it works through and a pointer to the sheet. Tests act on the page's
// widgets, then compare the grid text with the data in the sheet's rows.
class UserInputPageTest : public CalcWindowTest {
protected:
    void SetUp() override
    {
        CalcWindowTest::SetUp();
        util_ = std::make_unique<TTestUtil>(nullptr);
    }

    void TearDown() override
    {
        // The page goes first because it was built on a raw pointer to util_, and both go before
        // the base class takes down its part. Another order would leave a pointer to something
        // already gone.
        page_.reset();
        util_.reset();
        CalcWindowTest::TearDown();
    }

    // The sheet with one object per given data set (the whole one when
    // none), each with a row per layer; the page opens on the first.
    void Open(const std::vector<TLayer*>& layers, const std::vector<group::TGroup*>& sets = {})
    {
        sheet_ = Sheet(1);
        // An empty list of sets stands for the whole data set alone, so most tests name only their
        // layers.
        for (group::TGroup* set : sets.empty() ? std::vector<group::TGroup*>{WholeGroup()} : sets)
            AddObject(sheet_, set, layers);
        util_->SetCalc(sheet_, [this] { util_->SetColumnIndices(QStringLiteral("直接指定"), QStringLiteral("採用値")); });
        util_->SelectGroup(0);
        // Two decimals (sub_decimal_2) for the sheet and the page.
        sheet_->SetAccuracy(3);
        page_ = std::make_unique<TUserInputPage>(util_.get(), [] { return int32_t(3); });
        page_->resize(900, 400);
        Expose(page_.get());
        page_->Refresh();
        // Cleared as the last step, so that a later IsModified() speaks of the test's own input
        // and not of the setting up.
        document()->SetModified(false);
    }

    // gridRow counts the heading row, so grid row 1 is the first layer, which is Row(0) in the
    // sheet.
    void ClickRow(int gridRow)
    {
        TAdvStringGrid* grid = page_->UserSheet;
        // CellRect is in the grid's coordinates while the click goes to the viewport, hence the
        // mapping. Without it the click would be off by the viewport's offset.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->viewport()->mapFrom(grid, grid->CellRect(1, gridRow).center()));
        ASSERT_EQ(grid->Row(), gridRow);
    }

    // The field is emptied first and then filled key by key, so the page sees every stage. "12.25"
    // passes through "", "1", "12", "12." and "12.2" before it is whole.
    void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // The index starts at 0 and has no heading row, unlike the row given to Cell and ClickRow.
    calctest::TTestRow* Row(int index, int object = 0) const
    {
        return dynamic_cast<calctest::TTestObject*>(sheet_->GetObject(object))->GetRow(index);
    }

    QString Cell(int col, int row) const { return page_->UserSheet->Cells(col, row); }

    std::unique_ptr<TTestUtil> util_;
    std::unique_ptr<TUserInputPage> page_;
    calctest::TTestCalc* sheet_ = nullptr;
};

TEST_F(UserInputPageTest, AnObjectWithoutRowsLeavesOneEmptyLine)
{
    Open({});
    // Two rows are the heading and one blank line; the grid does not shrink to the heading alone.
    EXPECT_EQ(page_->UserSheet->RowCount(), 2);
    EXPECT_EQ(Cell(1, 1), QString());
}

TEST_F(UserInputPageTest, TypedTextThatIsNoNumberIsStoredAsNoValue)
{
    Open({Layer(QStringLiteral("L1")), Layer(QStringLiteral("L2"))});
    ClickRow(1);
    EXPECT_EQ(page_->UserLayerEdit->text(), QStringLiteral("L1"));

    Type(page_->UserInputEdit, QStringLiteral("12.25"));
    // No Return and no change of focus came before this: the value is stored while it is typed.
    EXPECT_DOUBLE_EQ(Row(0)->User()->GetFloat(), 12.25);
    EXPECT_EQ(Cell(4, 1), QStringLiteral("12.25"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("直接指定"));
    EXPECT_TRUE(document()->IsModified());

    // One text is no number, the other two are beyond the range of a double. On the way to "1e999"
    // the field holds "1e99", which is valid, so a value already stored has to be taken back with
    // the last key.
    for (const QString& text : {QStringLiteral("abc"), QStringLiteral("1e999"), QString(10000, QLatin1Char('9'))}) {
        // Only the third text, 10000 digits long, takes this branch.
        if (text.size() > 100) {
            // Pasted: one change of the whole text.
            page_->UserInputEdit->setText(text);
        } else {
            Type(page_->UserInputEdit, text);
        }
        EXPECT_TRUE(quarn::IsNoValueDouble(Row(0)->User()->GetFloat())) << text.left(8).toStdString();
        EXPECT_EQ(Cell(4, 1), QString());
        EXPECT_EQ(Cell(3, 1), QStringLiteral("直接指定"));
    }
}

TEST_F(UserInputPageTest, AReferenceToAnotherLayerAndBackToADirectValue)
{
    Open({Layer(QStringLiteral("L1")), Layer(QStringLiteral("L2"))});
    ClickRow(1);
    Type(page_->UserInputEdit, QStringLiteral("7"));
    ClickRow(2);
    EXPECT_TRUE(page_->RefOtherLayerRadio->isEnabled());
    EXPECT_FALSE(page_->RefOtherGroupRadio->isEnabled()) << "one data set: nothing to refer to";

    Click(page_->RefOtherLayerRadio);
    // The reference keeps the id of the other layer's row, not its position or name.
    EXPECT_EQ(Row(1)->User()->GetReferenceId(), Row(0)->GetId());
    EXPECT_EQ(Cell(3, 2), QStringLiteral("他の層を参照"));

    // L1 now has a row that refers to it, but L2 refers: L1 offers nothing.
    ClickRow(1);
    EXPECT_FALSE(page_->RefOtherLayerRadio->isEnabled());
    EXPECT_FALSE(page_->RefOtherLayerCombo->isEnabled());
    EXPECT_EQ(page_->RefOtherLayerCombo->count(), 0);

    ClickRow(2);
    // Selecting the row again sets the radio from the stored reference, and the number field stays
    // empty because the row has no direct value.
    EXPECT_TRUE(page_->RefOtherLayerRadio->isChecked());
    EXPECT_EQ(page_->UserInputEdit->text(), QString());
    Click(page_->UserUserInputRadio);
    // Going back clears the reference but does not take over the 7 that L1 holds: the row is left
    // with no value at all.
    EXPECT_TRUE(quarn::IsNoValue(Row(1)->User()->GetReferenceId()));
    EXPECT_TRUE(quarn::IsNoValueDouble(Row(1)->User()->GetFloat()));
    EXPECT_EQ(Cell(3, 2), QStringLiteral("直接指定"));
    EXPECT_EQ(Cell(4, 2), QString());
}

TEST_F(UserInputPageTest, LayersOfOneNameAreReferredToByTheirOwnRow)
{
    TLayer* first = Layer(QStringLiteral("A"));
    TLayer* second = Layer(QStringLiteral("A2"));
    TLayer* third = Layer(QStringLiteral("X"));
    // Renamed after it was made, so two different layers now share the name "A".
    second->SetName(QStringLiteral("A"));
    Open({first, second, third});
    ClickRow(3);
    // The row's own layer is left out, so the third row offers the other two. Their texts are
    // equal, and only the position tells them apart.
    ASSERT_EQ(page_->RefOtherLayerCombo->count(), 2);
    EXPECT_EQ(page_->RefOtherLayerCombo->itemText(1), QStringLiteral("A"));

    page_->RefOtherLayerCombo->setFocus();
    // Down moves from entry 0 to entry 1, and that alone makes the reference, without a click on
    // the radio.
    QTest::keyClick(page_->RefOtherLayerCombo, Qt::Key_Down);
    EXPECT_EQ(Row(2)->User()->GetReferenceId(), Row(1)->GetId()) << "the second A, not the first";

    // Shown again, the combo stands on that same entry.
    ClickRow(1);
    // Leaving the row and coming back makes the page find the entry anew. A search by the text "A"
    // would stop at entry 0; the stored row id leads to entry 1.
    ClickRow(3);
    EXPECT_EQ(page_->RefOtherLayerCombo->currentIndex(), 1);
    EXPECT_TRUE(page_->RefOtherLayerRadio->isChecked());
}

TEST_F(UserInputPageTest, AReferenceToTheSameLayerOfAnotherDataSet)
{
    WholeGroup()->SetName(QStringLiteral("A"));
    group::TGroup* b = AddGroup(QStringLiteral("B"));
    TLayer* layer = Layer(QStringLiteral("L1"));
    Open({layer}, {WholeGroup(), b});
    ClickRow(1);
    ASSERT_TRUE(page_->RefOtherGroupRadio->isEnabled());
    // The row's own data set is not offered, so the first entry is already B.
    EXPECT_EQ(page_->RefOtherGroupCombo->itemText(0), QStringLiteral("B"));
    Click(page_->RefOtherGroupRadio);
    // Here the id is that of the other data set's object. A reference to a layer holds a row's id
    // instead.
    EXPECT_EQ(Row(0)->User()->GetReferenceId(), sheet_->GetObject(1)->GetId());
    EXPECT_EQ(Cell(3, 1), QStringLiteral("他のデータセットを参照"));
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(UserInputPageTest, TheCommentEditShowsTheSelectedRowsComment)
{
    Open({Layer(QStringLiteral("L1")), Layer(QStringLiteral("L2"))});
    ClickRow(1);
    Type(page_->UserCommentEdit, QStringLiteral("c1"));
    EXPECT_EQ(Row(0)->User()->GetComment(), QStringLiteral("c1"));
    EXPECT_EQ(Cell(5, 1), QStringLiteral("c1"));

    ClickRow(2);
    EXPECT_EQ(page_->UserCommentEdit->text(), QString());
    // A single key right after the change of row: the comment must go to the row now selected. If
    // the field still belonged to the first row, "c1" would be lost.
    page_->UserCommentEdit->setFocus();
    page_->UserCommentEdit->end(false);
    QTest::keyClick(page_->UserCommentEdit, Qt::Key_X);
    EXPECT_EQ(Row(1)->User()->GetComment(), QStringLiteral("x"));
    EXPECT_EQ(Row(0)->User()->GetComment(), QStringLiteral("c1")) << "the first row keeps its own comment";

    ClickRow(1);
    EXPECT_EQ(page_->UserCommentEdit->text(), QStringLiteral("c1"));
}

TEST_F(UserInputPageTest, AReferenceWithNothingLeftToReferToGoesBackToADirectValue)
{
    Open({Layer(QStringLiteral("L1")), Layer(QStringLiteral("L2"))});
    // L2 refers to L1, whose row then goes: a dangling reference and
    // nothing else to refer to.
    Row(0)->User()->SetUserValue(3.0);
    Row(1)->User()->SetReference(Row(0)->GetId());
    // With the first row gone, L2 moves up: from here on Row(0) and grid row 1 are L2.
    dynamic_cast<calctest::TTestObject*>(sheet_->GetObject(0))->DropRow(0);
    page_->Refresh();
    EXPECT_EQ(Cell(1, 1), QStringLiteral("L2"));
    EXPECT_TRUE(page_->UserUserInputRadio->isChecked());
    EXPECT_TRUE(page_->UserUserInputRadio->isChecked());
    // The dangling reference is cleared in the data too, not just in what the page shows.
    EXPECT_TRUE(quarn::IsNoValue(Row(0)->User()->GetReferenceId()));
    EXPECT_EQ(page_->UserInputEdit->text(), QString());
    EXPECT_FALSE(page_->RefOtherLayerRadio->isEnabled());
}
