// The overburden stress set-up dialogs: a site of the data set or a new
// position, the position's name and rows checks, layer links through the
// name cell's comment, and nothing added unless the user confirms.

#include "../../calc/Overburdentestsupport.h"
#include "windows/calc/Calcwindowtestsupport.h"

#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgrid.h"
#include "windows/calc/Overburdenstresssetupdlg.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using calc::TOverburdenStressCalcData;
using calc::TOverburdenStressCalcObject;

// The dialog gives this one text both for a name already in the data set and for a blank name, so
// a single constant serves both cases.
const QString kUsedName = QStringLiteral("すでに使われているか適切な名称ではありません");

// Writes a cell through key events, as a user would. The key filter and the edit handlers
// therefore run, which a plain SetCells would not show.
void TypeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    grid->setFocus();
    grid->FocusCell(col, row);
    // The receiver is looked up again for every character, because the first key can open the
    // in-place editor. From then on the focused editor must get the keys, no longer the grid.
    auto target = [grid]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return grid->EditMode() && focus ? focus : grid;
    };
    for (const QChar ch : text)
        QTest::keyClicks(target(), QString(ch));
    // Return goes to whichever widget has the input at that moment. The HideInplaceEdit after it
    // leaves no editor open, so the caller can read the cell or send the next key to the grid
    // itself.
    QTest::keyClick(target(), Qt::Key_Return);
    grid->HideInplaceEdit();
}

// Select and Delete come first, so an empty text really empties the field: keyClicks with "" sends
// no key at all.
void TypeName(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Rows of (depth, name) typed from the first data row on.
void TypeRows(TSetupOverburdenStressPosDialog& d, const std::vector<std::pair<QString, QString>>& rows)
{
    TAdvStringGrid* grid = d.LayerSheet;
    // The row count follows the list, blank pairs included, so {"", ""} stands for a real blank
    // row in the grid and not for a missing one.
    grid->SetRowCount(grid->FixedRows() + static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = grid->FixedRows() + static_cast<int>(i);
        // An empty string types nothing and leaves the cell as it was. A caller that reuses a grid
        // has to clear the old texts first, as the loop over the rows cases does.
        if (!rows[i].first.isEmpty())
            TypeIntoCell(grid, 1, row, rows[i].first);
        if (!rows[i].second.isEmpty())
            TypeIntoCell(grid, 2, row, rows[i].second);
    }
}

// Tests that open a modal form first queue a step with Script and then call the Show function,
// which runs the step in place of a user and returns once the form is closed. The other tests
// create the position dialog on the stack and drive its widgets directly, with no modal loop.
// Set-up and tear-down must stay paired, since the modal runner is set outside the fixture object.
class OverburdenSetupTest : public calctest::OverburdenTest {
protected:
    void SetUp() override
    {
        calctest::OverburdenTest::SetUp();
        calcwindowtest::dialogs().clear();
        calcwindowtest::dialogs().install();
        // Both layers exist before a dialog is built, so the position dialog's layer list shows A
        // and then B, whether or not a site uses them.
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
    }
    void TearDown() override
    {
        // Counted before the runner is taken away. A form that opens where a test expects none is
        // caught here, even if the Show function returned the expected value.
        EXPECT_EQ(calcwindowtest::dialogs().unscripted(), 0) << "a form came that no step expected";
        // An empty runner ends the scripting, so a later test in the same process does not inherit
        // it.
        quarn::platform::setModalRunner({});
        calctest::OverburdenTest::TearDown();
    }
    // D has to be named at the call: it cannot be deduced from a lambda passed for a
    // std::function. Calls queue up, one step for each form, in the order in which the forms open.
    template <class D> void Script(std::function<int(D&)> step)
    {
        // The step is captured by value because it runs long after Script has returned, inside the
        // Show call.
        calcwindowtest::dialogs().script([step](QDialog& dialog) {
            auto* form = dynamic_cast<D*>(&dialog);
            // A form of another type fails the test but is answered with Rejected, so the Show
            // call still comes back and the tear-down runs.
            EXPECT_NE(form, nullptr) << "another form came";
            if (!form)
                return int(QDialog::Rejected);
            calcwindowtest::Expose(form);
            return step(*form);
        });
    }
    // The button is checked first because a click on a disabled button does nothing. The returned
    // value is what the click left in the dialog; a QDialog that was never accepted still reports
    // Rejected.
    static int Confirm(QDialog& dialog, QPushButton* ok)
    {
        EXPECT_TRUE(ok->isEnabled());
        calcwindowtest::Click(ok);
        return dialog.result();
    }
    static QStringList Names(TOverburdenStressCalcObject* object)
    {
        QStringList names;
        for (int i = 0; i < object->GetDataCount(); ++i)
            names.append(object->GetRow(i)->GetDisplayName());
        return names;
    }

    TLayer* a = nullptr;
    TLayer* b = nullptr;
};

TEST_F(OverburdenSetupTest, ASiteOfTheDataSetIsAddedWithItsLayersAndMayBeAddedTwice)
{
    SiteWithLayers(QStringLiteral("No.1"), {{a, 2.0}, {b, 5.0}}, 1.0);
    SiteWithLayers(QStringLiteral("No.2"), {{a, 3.0}});
    TOverburdenStressCalcObject* object = AddStressSet();
    // Adding sites and a data set may itself mark the document as changed. The flag is reset here
    // so that the later checks see the dialog's effect alone.
    document()->SetModified(false);

    // Cancel adds nothing.
    Script<TSetupOverburdenStressSiteDialog>([](TSetupOverburdenStressSiteDialog& d) {
        calcwindowtest::Click(d.CancelButton);
        return d.result();
    });
    EXPECT_FALSE(ShowSetupOverburdenStressSiteDialog(nullptr, object));
    EXPECT_EQ(object->GetDataCount(), 0);
    EXPECT_FALSE(document()->IsModified());

    // The second round finds both sites still in the list and No.1 preselected again, so a site
    // already in the data set is not taken out of the choice.
    for (int round = 0; round < 2; ++round) {
        Script<TSetupOverburdenStressSiteDialog>([](TSetupOverburdenStressSiteDialog& d) {
            EXPECT_TRUE(d.SelSiteRadio->isChecked());
            EXPECT_EQ(d.SiteCombo->count(), 2);
            EXPECT_EQ(d.SiteCombo->itemText(0), QStringLiteral("No.1"));
            EXPECT_EQ(d.SiteCombo->currentIndex(), 0);
            return Confirm(d, d.OkButton);
        });
        EXPECT_TRUE(ShowSetupOverburdenStressSiteDialog(nullptr, object));
    }
    ASSERT_EQ(object->GetDataCount(), 2) << "the same site can be added twice";
    for (int i = 0; i < 2; ++i) {
        TOverburdenStressCalcData* row = object->GetRow(i);
        EXPECT_FALSE(quarn::IsNoValue(row->GetSiteId()));
        // Two layers show that the row was built from No.1, the selected site; No.2 has one.
        EXPECT_EQ(row->GetLayerCount(), 2);
    }
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(OverburdenSetupTest, ASiteGoneBeforeOkIsReportedAndAddsNothing)
{
    TSite* site = SiteWithLayers(QStringLiteral("No.1"), {{a, 2.0}});
    TOverburdenStressCalcObject* object = AddStressSet();
    messages().clear();
    Script<TSetupOverburdenStressSiteDialog>([this, site](TSetupOverburdenStressSiteDialog& d) {
        // The site goes while the form is open, so the combo box still offers an entry whose site
        // no longer exists. The id is read before the call, and the site pointer is not used after
        // it.
        document()->GetProjectSiteManager()->DeleteSite(site->GetId());
        return Confirm(d, d.OkButton);
    });
    EXPECT_FALSE(ShowSetupOverburdenStressSiteDialog(nullptr, object));
    EXPECT_EQ(object->GetDataCount(), 0);
    // Comparing the whole list also proves that the failure is reported once and not twice.
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("データの構成に失敗しました")});
}

TEST_F(OverburdenSetupTest, WithoutSitesOnlyAPositionCanBeMadeAndAGoneDataSetShowsNothing)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    // Both steps must be queued before the Show call below, since the second form opens within
    // that same call and not after it.
    Script<TSetupOverburdenStressSiteDialog>([](TSetupOverburdenStressSiteDialog& d) {
        EXPECT_FALSE(d.SelSiteRadio->isEnabled());
        EXPECT_FALSE(d.SiteCombo->isEnabled());
        EXPECT_TRUE(d.SelPosRadio->isChecked());
        return Confirm(d, d.OkButton);
    });
    // OK leads straight to the position dialog, opened over the site dialog.
    Script<TSetupOverburdenStressPosDialog>([](TSetupOverburdenStressPosDialog& d) {
        EXPECT_NE(d.parentWidget(), nullptr);
        EXPECT_FALSE(d.OkButton->isEnabled()) << "disabled until the first change";
        // The blanks around the name are typed on purpose: the row must come out as "P1".
        TypeName(d.PosNameEdit, QStringLiteral("  P1 "));
        return Confirm(d, d.OkButton);
    });
    EXPECT_TRUE(ShowSetupOverburdenStressSiteDialog(nullptr, object));
    ASSERT_EQ(Names(object), QStringList{QStringLiteral("P1")});
    EXPECT_EQ(object->GetRow(0)->GetLayerCount(), 0) << "an empty grid adds a position without layers";

    // An object whose data set is not in the registry: a message, no form.
    auto orphan = std::make_shared<TOverburdenStressCalcObject>(StressSheet());
    messages().clear();
    // No step is queued for this call, so a form opening here would be counted in TearDown.
    EXPECT_FALSE(ShowSetupOverburdenStressSiteDialog(nullptr, orphan.get()));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("グループが削除されるなどして参照できません")});
}

TEST_F(OverburdenSetupTest, NameAndRowsChecksKeepOkDisabled)
{
    SiteWithLayers(QStringLiteral("No.1"), {{a, 2.0}});
    TOverburdenStressCalcObject* object = AddStressSet();
    // Puts a row for No.1 into the set, next to the typed position P1. The name check below then
    // has one used name of each kind to refuse.
    object->BuildLayersFromSite(WholeGroup()->GetSites().GetIdAt(0));
    object->AddPositionData(QStringLiteral("P1"));

    TSetupOverburdenStressPosDialog d(nullptr);
    d.Setup(object);
    calcwindowtest::Expose(&d);
    EXPECT_EQ(calcwindowtest::Texts(d.LayerList), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(d.MsgLabel->text().isEmpty());

    struct NameCase {
        const char* name;
        bool valid;
    };
    // The order matters. The empty name follows "No.1", so deleting is a real text change; Delete
    // in an empty line edit would signal nothing. The valid name comes last, so in the rows cases
    // that follow, OK depends on the grid alone.
    for (const NameCase& c : {NameCase{"No.1", false}, NameCase{"", false}, NameCase{"   ", false},
                              NameCase{"P1", false}, NameCase{" P2 ", true}}) {
        TypeName(d.PosNameEdit, QString::fromUtf8(c.name));
        EXPECT_EQ(d.OkButton->isEnabled(), c.valid) << c.name;
        EXPECT_EQ(d.MsgLabel->text(), c.valid ? QString() : kUsedName) << c.name;
    }

    using Rows = std::vector<std::pair<QString, QString>>;
    struct RowsCase {
        const char* what;
        Rows rows;
        bool valid;
    };
    const std::vector<RowsCase> cases = {
        {"a first depth of 0", {{"0", "A"}}, false},
        {"equal depths", {{"1.5", "A"}, {"1.5", "B"}}, false},
        {"a depth without name", {{"1.5", ""}}, false},
        {"a name without depth", {{"", "A"}}, false},
        {"rising depths with blank rows between", {{"1.5", "A"}, {"", ""}, {"4", "B"}, {"", ""}}, true},
        {"a falling depth", {{"4", "A"}, {"2", "B"}}, false},
    };
    for (const RowsCase& c : cases) {
        // Back to one blank data row before each case, since TypeRows skips empty strings and the
        // last case's texts would otherwise remain.
        d.LayerSheet->SetRowCount(d.LayerSheet->FixedRows() + 1);
        d.LayerSheet->SetCells(1, 1, QString());
        d.LayerSheet->SetCells(2, 1, QString());
        TypeRows(d, c.rows);
        EXPECT_EQ(d.OkButton->isEnabled(), c.valid) << c.what;
        // IsRowsValid judges the grid alone, while the OK button also needs a valid name. The two
        // agree here because the name is still "P2".
        EXPECT_EQ(d.IsRowsValid(), c.valid) << c.what;
        EXPECT_TRUE(d.MsgLabel->text().isEmpty()) << "the rows check leaves the message: " << c.what;
        // The row numbers fit the one valid case: 1.5 is in row 1, row 2 is blank and 4 is in row
        // 3. Both depths are redrawn with two decimals. Another valid case would need its own
        // expected cells.
        if (c.valid) {
            EXPECT_EQ(d.LayerSheet->Cells(1, 1), QStringLiteral("1.50"));
            EXPECT_EQ(d.LayerSheet->Cells(1, 3), QStringLiteral("4.00"));
        }
    }

    // A valid grid under a used name stays disabled.
    TypeName(d.PosNameEdit, QStringLiteral("P1"));
    EXPECT_FALSE(d.OkButton->isEnabled());
    EXPECT_EQ(d.MsgLabel->text(), kUsedName);
}

TEST_F(OverburdenSetupTest, BadDepthTextIsRefusedOrBlocksOk)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    TSetupOverburdenStressPosDialog d(nullptr);
    d.Setup(object);
    calcwindowtest::Expose(&d);
    TypeName(d.PosNameEdit, QStringLiteral("P"));
    TypeIntoCell(d.LayerSheet, 1, 1, QStringLiteral("2"));
    TypeIntoCell(d.LayerSheet, 2, 1, QStringLiteral("A"));
    // A complete row and a name, so that each later loss of OK can be put down to the one text
    // changed.
    ASSERT_TRUE(d.OkButton->isEnabled());

    // The key filter drops letters and the minus sign; the old text stays.
    for (const char* typed : {"-", "abc"}) {
        TypeIntoCell(d.LayerSheet, 1, 1, QString::fromUtf8(typed));
        EXPECT_EQ(d.LayerSheet->Cells(1, 1), QStringLiteral("2.00")) << typed;
    }
    // Paste passes the filter: a text that is no depth blocks OK.
    for (const char* pasted : {"abc", "1e999", "-3"}) {
        d.LayerSheet->setFocus();
        d.LayerSheet->FocusCell(1, 1);
        QApplication::clipboard()->setText(QString::fromUtf8(pasted));
        QTest::keyClick(d.LayerSheet, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d.LayerSheet->Cells(1, 1), QString::fromUtf8(pasted));
        EXPECT_FALSE(d.OkButton->isEnabled()) << pasted;
    }
    // A long name is only text.
    QApplication::clipboard()->setText(QStringLiteral("2"));
    d.LayerSheet->FocusCell(1, 1);
    QTest::keyClick(d.LayerSheet, Qt::Key_V, Qt::ControlModifier);
    TypeIntoCell(d.LayerSheet, 2, 1, QString(300, QLatin1Char('x')));
    EXPECT_TRUE(d.OkButton->isEnabled());
}

TEST_F(OverburdenSetupTest, APickedLayerLinksItsRowUntilDeletedCutOrPastedOver)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    TSetupOverburdenStressPosDialog d(nullptr);
    d.Setup(object);
    calcwindowtest::Expose(&d);
    TypeName(d.PosNameEdit, QStringLiteral("P"));
    d.LayerSheet->SetRowCount(d.LayerSheet->FixedRows() + 3);

    // The focused row receives the layer, so the cell is focused before the list is clicked. A
    // failed ASSERT_NE leaves just this lambda, not the test.
    auto pick = [&d](int row, const QString& name) {
        d.LayerSheet->FocusCell(2, row);
        // value(0) gives a null pointer for an empty result, where indexing would be out of range.
        QListWidgetItem* item = d.LayerList->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        const QPoint at = d.LayerList->visualItemRect(item).center();
        QTest::mouseClick(d.LayerList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(d.LayerList->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };

    // Nothing selected in the list: a double click does nothing.
    d.LayerSheet->FocusCell(2, 1);
    d.LayerList->setCurrentRow(-1);
    // Called directly, because a real double click would land on an item and select it.
    d.LayerListDblClick();
    EXPECT_TRUE(d.LayerSheet->Cells(2, 1).isEmpty());

    pick(1, QStringLiteral("A"));
    EXPECT_EQ(d.LayerSheet->Cells(2, 1), QStringLiteral("A"));
    EXPECT_EQ(d.LinkedLayerId(1), a->GetId());
    // Typing over the name keeps the link and the typed name.
    TypeIntoCell(d.LayerSheet, 2, 1, QStringLiteral("Ax"));
    EXPECT_EQ(d.LayerSheet->Cells(2, 1), QStringLiteral("Ax"));
    EXPECT_EQ(d.LinkedLayerId(1), a->GetId());
    TypeIntoCell(d.LayerSheet, 1, 1, QStringLiteral("2"));

    pick(2, QStringLiteral("B"));
    EXPECT_EQ(d.LinkedLayerId(2), b->GetId());
    d.LayerSheet->setFocus();
    d.LayerSheet->FocusCell(2, 2);
    QTest::keyClick(d.LayerSheet, Qt::Key_Delete);
    EXPECT_TRUE(d.LayerSheet->Cells(2, 2).isEmpty());
    EXPECT_TRUE(quarn::IsNoValue(d.LinkedLayerId(2))) << "delete removes the link";

    pick(2, QStringLiteral("B"));
    d.LayerSheet->setFocus();
    d.LayerSheet->FocusCell(2, 2);
    QTest::keyClick(d.LayerSheet, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(quarn::IsNoValue(d.LinkedLayerId(2))) << "cut removes the link";

    // Row 2 is blank again after the cut and never got a depth, so it stays a gap between the two
    // complete rows.
    pick(3, QStringLiteral("B"));
    QApplication::clipboard()->setText(QStringLiteral("C"));
    d.LayerSheet->setFocus();
    d.LayerSheet->FocusCell(2, 3);
    QTest::keyClick(d.LayerSheet, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.LayerSheet->Cells(2, 3), QStringLiteral("C"));
    EXPECT_TRUE(quarn::IsNoValue(d.LinkedLayerId(3))) << "paste removes the link";
    TypeIntoCell(d.LayerSheet, 1, 3, QStringLiteral("5"));

    // A mark that is no integer links nothing.
    quarn::advstringgrid::SetCellColorComment(d.LayerSheet, 2, 3, QStringLiteral("x7"), 0xFF0000);
    EXPECT_TRUE(quarn::IsNoValue(d.LinkedLayerId(3)));

    ASSERT_TRUE(d.OkButton->isEnabled());
    ASSERT_TRUE(d.Apply());
    ASSERT_EQ(object->GetDataCount(), 1);
    TOverburdenStressCalcData* row = object->GetRow(0);
    EXPECT_EQ(row->GetPosName(), QStringLiteral("P"));
    // Rows 1 and 3; the blank row 2 makes no layer.
    ASSERT_EQ(row->GetLayerCount(), 2);
    EXPECT_EQ(row->GetLayer(0)->GetLayerId(), a->GetId());
    // A linked entry shows its strata layer's name.
    EXPECT_EQ(row->GetLayer(0)->GetLayerName(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(row->GetLayer(0)->GetLowerDepth().GetValue(), 2.0);
    EXPECT_TRUE(row->GetLayer(0)->IsUserDepth());
    EXPECT_TRUE(quarn::IsNoValue(row->GetLayer(1)->GetLayerId()));
    EXPECT_EQ(row->GetLayer(1)->GetLayerName(), QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(row->GetLayer(1)->GetLowerDepth().GetValue(), 5.0);
    // 5.0 − 2.0: the thickness runs from the lower depth of the entry before, across the skipped
    // row.
    EXPECT_DOUBLE_EQ(row->GetLayer(1)->GetThickness(), 3.0);
}

TEST_F(OverburdenSetupTest, UndoPutsBackTheLastGridStep)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    TSetupOverburdenStressPosDialog d(nullptr);
    d.Setup(object);
    calcwindowtest::Expose(&d);
    TypeName(d.PosNameEdit, QStringLiteral("P"));
    TypeIntoCell(d.LayerSheet, 1, 1, QStringLiteral("2"));
    TypeIntoCell(d.LayerSheet, 2, 1, QStringLiteral("A"));
    ASSERT_TRUE(d.OkButton->isEnabled());
    d.LayerSheet->setFocus();
    d.LayerSheet->FocusCell(2, 1);
    // Deleting the name leaves the depth 2 alone in the row. The undo must bring back the text and
    // also run the rows check again, or OK would stay disabled.
    QTest::keyClick(d.LayerSheet, Qt::Key_Delete);
    EXPECT_FALSE(d.OkButton->isEnabled()) << "a depth without name";
    QTest::keyClick(d.LayerSheet, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d.LayerSheet->Cells(2, 1), QStringLiteral("A"));
    EXPECT_TRUE(d.OkButton->isEnabled());
}

TEST_F(OverburdenSetupTest, ACancelledPositionAddsNothing)
{
    TOverburdenStressCalcObject* object = AddStressSet();
    document()->SetModified(false);
    // The form is filled in completely before Cancel, so the empty data set is due to the cancel
    // and not to a failed check.
    Script<TSetupOverburdenStressPosDialog>([](TSetupOverburdenStressPosDialog& d) {
        TypeName(d.PosNameEdit, QStringLiteral("P"));
        TypeIntoCell(d.LayerSheet, 1, 1, QStringLiteral("2"));
        TypeIntoCell(d.LayerSheet, 2, 1, QStringLiteral("A"));
        calcwindowtest::Click(d.CancelButton);
        return d.result();
    });
    EXPECT_FALSE(ShowSetupOverburdenStressPosDialog(nullptr, object));
    EXPECT_EQ(object->GetDataCount(), 0);
    EXPECT_FALSE(document()->IsModified());
}

} // namespace
