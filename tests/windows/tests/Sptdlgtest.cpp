// The SPT windows: the list window's re-derivation, "N値設定" (its shown and
// stored values, Cancel, the coefficient check), the detail window's rows,
// step rejection (rows of other layers too, the list refilled after), the
// comments, and the count-length diagram.

#include "Testwindowstestsupport.h"

#include "document/Documentoptions.h"
#include "document/Layer.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "draw/Quarndrawif.h"
#include "draw/Recordingbackend.h"
#include "grid/Advstringgrid.h"
#include "organize/Columninfo.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "organize/Testwindowhooks.h"
#include "windows/tests/Insitutestdlg.h"
#include "windows/tests/Sptdetaildlg.h"
#include "windows/tests/Sptdlg.h"
#include "windows/tests/Sptsetupdlg.h"
#include "windows/tests/Testwindowutil.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace wintest {
namespace {

using organize::TSpt;
using organize::TSptData;
using organize::TSptDetail;
using organize::TSptTestData;

// Takes the depth as text, so "1.15" reaches TDepth as decimal digits and not as a binary double.
quarn::TDepth D(const char* text)
{
    return quarn::TDepth(QString::fromLatin1(text));
}

// Each step is a pair of blows and millimetres, and the running totals are worked out here: {4,
// 100}, {6, 100}, {8, 100} gives total counts 4, 10, 18 and total lengths 100, 200, 300. The
// depths are not checked against the steps. The record is only made; the caller hands it to
// AddTestData.
std::shared_ptr<TSptTestData> record(TSpt* spt, int32_t siteId, const char* top, const char* bottom,
                                     const std::vector<std::pair<int, int>>& steps)
{
    auto made = std::make_shared<TSptTestData>(spt);
    made->SetSiteId(siteId);
    made->SetStDepth(D(top));
    made->SetEdDepth(D(bottom));
    int count = 0;
    int length = 0;
    for (const auto& [blows, mm] : steps) {
        count += blows;
        length += mm;
        TSptDetail step;
        step.count = blows;
        step.length = mm;
        step.totalCount = count;
        step.totalLength = length;
        made->details.push_back(step);
    }
    // Comes after the loop, because the record's own totals depend on the steps being in.
    made->RecountTotals();
    return made;
}

// The same running totals without a record or a test, for the diagram tests, which need no
// document. {30, 160}, {27, 160} ends at 57 blows and 320 mm. A caller that changes a count or a
// length afterwards must change the totals itself.
std::vector<TSptDetail> steps(const std::vector<std::pair<int, int>>& list)
{
    std::vector<TSptDetail> out;
    int count = 0;
    int length = 0;
    for (const auto& [blows, mm] : list) {
        count += blows;
        length += mm;
        TSptDetail step;
        step.count = blows;
        step.length = mm;
        step.totalCount = count;
        step.totalLength = length;
        out.push_back(step);
    }
    return out;
}

// Every test starts with the SPT test and one site, "B-1", in a new document. Both pointers refer
// to objects of that document, so a test that clears or reopens it has to look them up again.
class SptWindowTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        // The cast gives null when the code belongs to another class of test; the failed ASSERT in
        // SetUp then keeps the test body from running.
        spt = dynamic_cast<TSpt*>(AnyTest(QStringLiteral("A1219")));
        ASSERT_NE(spt, nullptr);
        site = AddSite(QStringLiteral("B-1"));
    }
    // A boundary holds only its lower depth; the upper edge comes from the boundary above it. With
    // "1.30" and then "9.00" the second layer reaches from 1.30 to 9.00.
    void addLayer(TSite* s, TLayer* layer, const char* lower)
    {
        auto boundary = std::make_shared<TLayerDepth>(s);
        boundary->SetLayerId(layer->GetId());
        boundary->SetLowerDepth(D(lower));
        s->AddLayerDepth(boundary);
    }
    // Runs the detail window on the data index; body plays the user.
    void Detail(int32_t layerId, int dataIndex, const std::function<void(TSptDetailDialog&)>& body)
    {
        // The script is queued before the window is asked for, since the call below returns only
        // after the dialog has ended. A failed ASSERT inside body leaves body alone, so Close is
        // still clicked.
        runner.script([body](QDialog& dialog) {
            auto& detail = dynamic_cast<TSptDetailDialog&>(dialog);
            // Shown for real, so that the cells have places on the screen for ClickCell to hit.
            detail.show();
            body(detail);
            detail.CloseButton->click();
            return detail.result();
        });
        // False is the normal result of Close. It does not mean that edits were dropped: they are
        // stored while the window is open or as it closes.
        EXPECT_FALSE(ShowSptDetailDialog(owner.get(), layerId, dataIndex));
    }

    TSpt* spt = nullptr;
    TSite* site = nullptr;
};

TEST_F(SptWindowTest, TheSetupDialogShowsAndStoresTheSettings)
{
    // Defaults, and "Ok" keeps them without marking.
    runner.script([](QDialog& dialog) {
        auto& setup = dynamic_cast<TSptSetupDialog&>(dialog);
        EXPECT_EQ(setup.windowTitle(), QStringLiteral("N値設定"));
        // Button 0 is millimetres and button 1 centimetres, as the checks of GetSptLengthMm in
        // these tests show.
        EXPECT_EQ(setup.UnitRadios->checkedId(), 0);
        EXPECT_EQ(setup.CalcLayerSptMethodRadios->checkedId(), 1);
        EXPECT_TRUE(setup.NocorrectRadio->isChecked());
        EXPECT_EQ(setup.CoefValueEdit->text(), QStringLiteral("1.5"));
        setup.OkButton->click();
        return setup.result();
    });
    EXPECT_TRUE(ShowSptSetupDialog(owner.get()));
    EXPECT_DOUBLE_EQ(spt->GetCorrectCoef(), 1.5);
    EXPECT_FALSE(document()->IsModified());

    // Set on the test directly, past the dialog. These setters must leave the document unmarked,
    // or the IsModified check after Cancel would fail.
    spt->SetAutocorrect(organize::ecAutocorrectGravelSPT::xD);
    spt->SetCorrectCoef(1.2);
    // Taken after the two setters, so it holds the coefficient 1.2; both the Cancel case and the
    // bad coefficients below are compared with it.
    const QString before = testwindows::StoredFormOf(spt);
    // Cancel after changing everything changes nothing.
    runner.script([](QDialog& dialog) {
        auto& setup = dynamic_cast<TSptSetupDialog&>(dialog);
        EXPECT_TRUE(setup.CoefRadio->isChecked());
        EXPECT_EQ(setup.CoefValueEdit->text(), QStringLiteral("1.2"));
        setup.UnitRadios->button(1)->click();
        setup.CalcLayerSptMethodRadios->button(0)->click();
        setup.MinX3Radio->click();
        setup.CoefValueEdit->setText(QStringLiteral("3"));
        setup.CancelButton->click();
        return setup.result();
    });
    EXPECT_FALSE(ShowSptSetupDialog(owner.get()));
    EXPECT_EQ(testwindows::StoredFormOf(spt), before);
    // The unit is kept in the current options and not in the test, so it needs a check besides the
    // stored form.
    EXPECT_TRUE(GetCurrentOptions().GetSptLengthMm());
    EXPECT_FALSE(document()->IsModified());

    // A coefficient that is no number above 0: the message, nothing stored.
    for (const char* text : {"abc", "0", "-1", "", "1e999"}) {
        SCOPED_TRACE(text);
        // The whole message list is compared below, so the message of the round before has to go
        // first.
        messages().clear();
        runner.script([text](QDialog& dialog) {
            auto& setup = dynamic_cast<TSptSetupDialog&>(dialog);
            // A valid change next to the bad coefficient: if "Ok" stored the unit before it
            // checked the coefficient, the option would stay at centimetres and the last check
            // would fail.
            setup.UnitRadios->button(1)->click();
            setup.CoefValueEdit->setText(QString::fromLatin1(text));
            setup.OkButton->click();
            // "Ok" must leave the dialog unaccepted. The script then ends it with Rejected, as a
            // user giving up would.
            EXPECT_TRUE(setup.result() != QDialog::Accepted);
            return QDialog::Rejected;
        });
        EXPECT_FALSE(ShowSptSetupDialog(owner.get()));
        EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("補正係数には0より大きい数値を入力してください")});
        EXPECT_EQ(testwindows::StoredFormOf(spt), before);
        EXPECT_TRUE(GetCurrentOptions().GetSptLengthMm());
    }
}

TEST_F(SptWindowTest, CmFromTheListsSetupDerivesTheRowsAgain)
{
    // Adds the record only. The rows come from it when the list window opens.
    spt->AddTestData(record(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}}));
    document()->SetModified(false);
    EXPECT_TRUE(organize::ShowTestListWindow(owner.get(), spt));
    // The list window is not modal: ShowTestListWindow returns while it is open, and the window is
    // then looked up by its kind.
    auto* window = dynamic_cast<TSptDialog*>(InsituTestDialogOfKind(36));
    ASSERT_NE(window, nullptr);
    // Opening derived the rows from the record.
    ASSERT_EQ(spt->GetDataCount(), 1);
    EXPECT_EQ(window->DataIndices().size(), 1u);
    EXPECT_FALSE(window->mfShowEditor->isVisible());
    ASSERT_NE(window->msSetup, nullptr);

    runner.script([](QDialog& dialog) {
        auto& setup = dynamic_cast<TSptSetupDialog&>(dialog);
        setup.UnitRadios->button(1)->click();
        setup.OkButton->click();
        return setup.result();
    });
    // The setup dialog runs inside trigger(), so its script had to be queued before this.
    window->msSetup->trigger();
    EXPECT_FALSE(GetCurrentOptions().GetSptLengthMm());
    EXPECT_TRUE(document()->IsModified());
    // Still one row: deriving again replaces the rows and does not add to them.
    EXPECT_EQ(window->DataIndices().size(), 1u);
}

TEST_F(SptWindowTest, DetailRowsShowRangeLayerSoilNAndCorrection)
{
    TLayer* layer = document()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("Ac1"));
    layer->SetType(ecRockSoilType::sand);
    spt->AddTestData(record(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}}));
    // The 25 mm step is there for the unit: in centimetres it needs a decimal, "2.5", where 100 mm
    // would not.
    spt->AddTestData(record(spt, site->GetId(), "2.15", "2.45", {{10, 25}, {20, 100}}));
    // Derives the rows without the list window; the detail window works on rows, not on records.
    ASSERT_TRUE(spt->TakeInFromOriginals());
    ASSERT_EQ(spt->GetDataCount(), 2);
    spt->GetSptData(0)->SetLayerId(layer->GetId());
    // by_layer makes the row take its soil from its layer, so the sheet must show the text for
    // sand, the type given to "Ac1" above.
    spt->GetSptData(0)->SetRockSoilType(ecRockSoilType::by_layer);
    GetCurrentOptions().SetSptLengthMm(false);
    Detail(quarn::NoValueInt, 1, [&](TSptDetailDialog& d) {
        ASSERT_EQ(d.BoringCombo->count(), 1);
        EXPECT_EQ(d.BoringCombo->itemText(0), site->GetDisplayName());
        // The heading and one line for each of the two rows.
        EXPECT_EQ(d.SptSheet->RowCount(), 3);
        EXPECT_EQ(d.SptSheet->Cells(0, 1), QStringLiteral("1.15～1.45"));
        EXPECT_EQ(d.SptSheet->Cells(1, 1), QStringLiteral("Ac1"));
        EXPECT_EQ(d.SptSheet->Cells(2, 1), QStringLiteral("砂質土"));
        // 4 + 6 + 8 = 18 blows over 300 mm, written the way FormatNValue300 writes it.
        EXPECT_EQ(d.SptSheet->Cells(3, 1), FormatNValue300(18, 300, false));
        EXPECT_EQ(d.SptSheet->Cells(1, 2), QStringLiteral("(未定義)"));
        EXPECT_TRUE(d.SptSheet->Cells(4, 1).isEmpty());
        // The requested row's detail: 25 mm shows as 2.5 cm.
        EXPECT_EQ(d.SptSheet->Row(), 2);
        ASSERT_EQ(d.DetailSheet->RowCount(), 3);
        EXPECT_EQ(d.DetailSheet->Cells(0, 1), QStringLiteral("10"));
        EXPECT_EQ(d.DetailSheet->Cells(1, 1), QStringLiteral("2.5"));
        EXPECT_EQ(d.Plot().lengthTitle, QStringLiteral("累積貫入量 (cm)"));
        EXPECT_EQ(d.Plot().lengthLabels.front(), QStringLiteral("0"));
        // The labels follow the unit as well: a division of 50 mm reads "5".
        EXPECT_EQ(d.Plot().lengthLabels[1], QStringLiteral("5"));
        EXPECT_EQ(d.Plot().lengthLabels[2], QStringLiteral("10"));
    });
    // Looking at the rows must not mark the document.
    EXPECT_FALSE(document()->IsModified());

    // One row per record: a rejected step gives "あり" and the N of the
    // remaining steps; restoring the only one clears it.
    Detail(quarn::NoValueInt, 0, [&](TSptDetailDialog& d) {
        ClickCell(d.DetailSheet, 2, 1);
        EXPECT_EQ(d.SptSheet->Cells(4, 1), QStringLiteral("あり"));
        EXPECT_EQ(d.SptSheet->Cells(3, 1), FormatNValue300(14, 200, false));
        ClickCell(d.DetailSheet, 2, 1);
        EXPECT_TRUE(d.SptSheet->Cells(4, 1).isEmpty());
        EXPECT_EQ(d.SptSheet->Cells(3, 1), FormatNValue300(18, 300, false));
    });
    // The second click brought the old values back, yet the document stays marked, since each
    // click is an edit.
    EXPECT_TRUE(document()->IsModified());
}

// The row has no layer here, so by_layer has nothing to take a soil from and gives "不明", unlike
// the row with a layer in the detail window test. Nothing compares the table with the enum: a new
// type goes untested until it gets a line.
TEST(SptSoilClass, EveryRockSoilTypeHasItsText)
{
    TSpt spt;
    TSptData row(&spt);
    const std::pair<ecRockSoilType, const char16_t*> cases[] = {
        {ecRockSoilType::unknown, u"不明"},
        {ecRockSoilType::by_layer, u"不明"},
        {ecRockSoilType::cray, u"粘性土"},
        {ecRockSoilType::silt, u"粘性土"},
        {ecRockSoilType::fine_soil, u"粘性土"},
        {ecRockSoilType::sand, u"砂質土"},
        {ecRockSoilType::sandy_soil, u"砂質土"},
        {ecRockSoilType::gravel, u"礫質土"},
        {ecRockSoilType::gravely_soil, u"礫質土"},
        {ecRockSoilType::sand_gravel, u"礫質土"},
        {ecRockSoilType::rock, u"岩石"},
        {ecRockSoilType::soft_rock, u"軟岩"},
        {ecRockSoilType::semi_hard_rock, u"中硬岩"},
        {ecRockSoilType::hard_rock, u"硬岩"},
        {ecRockSoilType::very_hard_rock, u"超硬岩"},
        {ecRockSoilType::sand_with_gravel, u"不明"},
        {ecRockSoilType::kanto_loam, u"不明"},
        {ecRockSoilType::shirasu, u"不明"},
        {ecRockSoilType::organic_soil, u"不明"},
        {ecRockSoilType::sand_and_gravel, u"不明"},
        {ecRockSoilType::volcanic_fine_soil, u"不明"},
        {ecRockSoilType::sandstone_or, u"砂岩・れき岩・深成岩類"},
        {ecRockSoilType::andesite, u"安山岩"},
        {ecRockSoilType::mudstone_or, u"泥岩・凝灰岩・凝灰角礫岩"},
    };
    for (const auto& [type, text] : cases) {
        row.SetRockSoilType(type);
        // The number tells which type failed, as the texts repeat.
        EXPECT_EQ(SptSoilClassText(row), QString::fromUtf16(text)) << static_cast<int>(type);
    }
}

TEST_F(SptWindowTest, RejectingAStepReDerivesItsRowsInEveryLayerAndTheListFollows)
{
    TStrataRegistry* strata = document()->GetStrataRegistry();
    TLayer* upper = strata->FindOrAddLayerByName(QStringLiteral("Ac1"));
    TLayer* lower = strata->FindOrAddLayerByName(QStringLiteral("As1"));
    // The boundary at 1.30 cuts the record 1.15 to 1.45 in two. Its steps end at 1.25, 1.35 and
    // 1.45, so the middle one lies in both layers.
    addLayer(site, upper, "1.30");
    addLayer(site, lower, "9.00");
    spt->SetCalcLsMethod(organize::ecCalcLayerSptMethod::within);
    spt->AddTestData(record(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}}));
    spt->AddTestData(record(spt, site->GetId(), "3.15", "3.45", {{5, 100}, {5, 100}, {5, 100}}));
    EXPECT_TRUE(organize::ShowTestListWindow(owner.get(), spt));
    TTestListDialog* list = InsituTestDialogOfKind(36);
    ASSERT_NE(list, nullptr);
    // Two rows from the divided record and one from the record at 3.15, which lies wholly in the
    // lower layer. Data index 0 is the upper part.
    ASSERT_EQ(spt->GetDataCount(), 3);
    const double upperBefore = spt->GetSptData(0)->GetCount();
    // Cleared after the list has opened, so that the mark checked at the end comes from rejecting
    // the step.
    document()->SetModified(false);
    // The lower layer's tab: the split record's lower row and the next one.
    list->LayerTabs->setCurrentIndex(2);
    ASSERT_EQ(list->DataIndices().size(), 2u);
    // Finds the column by its kind, so the order of the columns may change. The grid has one
    // column before the test's own, hence 1 + c; -1 fails the ASSERT below.
    const int button = [&] {
        for (int c = 0; c < spt->GetColumnCount(); ++c)
            if (spt->GetColumn(c)->kind == organize::ColumnButton)
                return 1 + c;
        return -1;
    }();
    ASSERT_GT(button, 0);
    const int nColumn = [&] {
        for (int c = 0; c < spt->GetColumnCount(); ++c)
            if (spt->GetColumn(c)->key == u"n_value_text")
                return 1 + c;
        return -1;
    }();
    // Kept as text before the change, to tell a list filled again from one still showing the old
    // value.
    const QString listedN = list->DataSheet->Cells(nColumn, 1);

    runner.script([&](QDialog& dialog) -> int {
        auto& d = dynamic_cast<TSptDetailDialog&>(dialog);
        d.show();
        // The heading and the two rows of the chosen tab: the window takes over the list's
        // selection, without the upper row.
        EXPECT_EQ(d.SptSheet->RowCount(), 3);
        EXPECT_EQ(d.SptSheet->Row(), 1);
        // The heading and all three steps: a row of a divided record still shows the whole
        // record's steps.
        EXPECT_EQ(d.DetailSheet->RowCount(), 4);
        // ASSERT returns no value and so cannot stand in a lambda that returns an int. The count
        // is tested again by hand, because the click below needs the line to exist.
        if (d.DetailSheet->RowCount() != 4)
            return 0;
        // The straddling middle step touches the upper row, which the
        // window does not list.
        ClickCell(d.DetailSheet, 2, 2);
        EXPECT_TRUE(spt->GetTestData(0)->details[1].reject.GetValue());
        // The selected step is red on every curve that has it.
        EXPECT_EQ(d.Plot().curves.size(), 2u);
        if (d.Plot().curves.size() != 2u)
            return 0;
        // The click also selected the step. Curve 0 has all steps; curve 1 leaves out the rejected
        // one and so has two points and no red one here.
        EXPECT_EQ(d.Plot().curves[0].points[1].color, QColor(255, 0, 0));
        EXPECT_EQ(d.Plot().curves[1].points.size(), 2u);
        d.CloseButton->click();
        return d.result();
    });
    ASSERT_TRUE(list->DataSheet->HasButton(button, 1));
    // Calls the grid's handler as the grid would. The detail dialog opens and ends inside this
    // call.
    list->DataSheet->OnButtonClick(list->DataSheet, button, 1);
    EXPECT_EQ(runner.shown().size(), 1);
    // The upper row was in neither window, but its share of the rejected step has to go too. It is
    // fetched again by index, as the rows may have been made anew.
    EXPECT_NE(spt->GetSptData(0)->GetCount(), upperBefore);
    EXPECT_TRUE(document()->IsModified());
    // The list shows the rows' new N (it was filled again).
    EXPECT_NE(list->DataSheet->Cells(nColumn, 1), listedN);
    EXPECT_EQ(list->DataSheet->Cells(nColumn, 1), spt->GetCellText(nColumn - 1, list->DataIndices()[0]));
}

TEST_F(SptWindowTest, CommentsLandOnTheirOwnRow)
{
    TSite* other = AddSite(QStringLiteral("B-2"));
    // Rows of B-2 at data indices 1 and 3.
    spt->AddTestData(record(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}}));
    spt->AddTestData(record(spt, other->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}}));
    spt->AddTestData(record(spt, site->GetId(), "2.15", "2.45", {{4, 100}, {6, 100}, {8, 100}}));
    spt->AddTestData(record(spt, other->GetId(), "2.15", "2.45", {{4, 100}, {6, 100}, {8, 100}}));
    ASSERT_TRUE(spt->TakeInFromOriginals());
    ASSERT_EQ(spt->GetDataCount(), 4);
    // The rows are found by their site, so the test does not lean on the order in which they were
    // derived.
    std::vector<int> ofOther;
    for (int i = 0; i < 4; ++i)
        if (spt->GetSptData(i)->GetSiteId() == other->GetId())
            ofOther.push_back(i);
    ASSERT_EQ(ofOther.size(), 2u);
    spt->GetSptData(ofOther[0])->SetCorrectComment(QStringLiteral("first"));
    // The second row loses its record: its own (empty) comment must show.
    spt->GetSptData(ofOther[1])->SetOrgTestId(999999);
    document()->SetModified(false);
    Detail(quarn::NoValueInt, ofOther[0], [&](TSptDetailDialog& d) {
        ASSERT_EQ(d.RowIndices(), ofOther);
        EXPECT_EQ(d.CommentEdit->text(), QStringLiteral("first"));
        ClickCell(d.SptSheet, 0, 2);
        EXPECT_EQ(d.DetailSheet->RowCount(), 1);
        EXPECT_TRUE(d.CommentEdit->text().isEmpty());
        d.CommentEdit->setFocus();
        // No Enter follows: Close is clicked straight after this, so the typed text has to be
        // stored without one.
        QTest::keyClicks(d.CommentEdit, QStringLiteral("x"));
    });
    EXPECT_EQ(spt->GetSptData(ofOther[0])->GetCorrectComment(), QStringLiteral("first"));
    EXPECT_EQ(spt->GetSptData(ofOther[1])->GetCorrectComment(), QStringLiteral("x"));
    // The rows of "B-1" must not have picked up either comment.
    for (int i = 0; i < 4; ++i)
        if (spt->GetSptData(i)->GetSiteId() != other->GetId()) {
            EXPECT_TRUE(spt->GetSptData(i)->GetCorrectComment().isEmpty());
        }
    EXPECT_TRUE(document()->IsModified());
}

// What is typed into the list's "備考" comes back as typed: blanks at the
// start and between words, and a line break (Ctrl+Enter in the cell's
// editor), in the cell, in the test, on the clipboard (Ctrl+C), in the CSV
// file, and after a save and an open.
TEST_F(SptWindowTest, RemarksTypedIntoTheListComeBackAsTyped)
{
    spt->AddTestData(record(spt, site->GetId(), "1.15", "1.45", {{4, 100}, {6, 100}, {8, 100}}));
    spt->AddTestData(record(spt, site->GetId(), "2.15", "2.45", {{5, 100}, {5, 100}, {5, 100}}));
    ASSERT_TRUE(spt->TakeInFromOriginals());
    ASSERT_EQ(spt->GetDataCount(), 2);
    const int comment = spt->FindColumn(QStringLiteral("comment"));
    ASSERT_GE(comment, 0);
    // The grid's first column is not one of the test's, so every grid column is one higher.
    const int gridColumn = 1 + comment;
    const QString blanks = QStringLiteral("  a  b");
    const QString broken = QStringLiteral("a\r\n  b");
    const auto shown = [&](TTestListDialog* list) {
        std::vector<QString> texts;
        for (int r = 1; r < list->DataSheet->RowCount(); ++r)
            texts.push_back(list->DataSheet->Cells(gridColumn, r));
        return texts;
    };
    // Reads through the fixture's spt at each call, so after the reopening it sees the new test
    // without being made again.
    const auto stored = [&] {
        std::vector<QString> texts;
        for (int i = 0; i < spt->GetDataCount(); ++i)
            texts.push_back(spt->GetCellText(comment, i));
        return texts;
    };

    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), spt));
    TTestListDialog* list = InsituTestDialogOfKind(36);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->DataIndices(), (std::vector<int>{0, 1}));
    // The keys go where a user's would: the window is the active one.
    list->activateWindow();
    // A window becomes active some time after it is asked to, and keys sent before that would not
    // reach the grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(list));
    TypeIntoCell(list->DataSheet, gridColumn, 1, blanks);
    // A line break in the free-text editor: Ctrl+Enter, the grid's own key
    // for it; Enter alone then ends the edit.
    TAdvStringGrid* grid = list->DataSheet;
    grid->setFocus();
    grid->FocusCell(gridColumn, 2);
    // The first key opens the editor and is itself the first character of the text.
    QTest::keyClicks(grid, QStringLiteral("a"));
    ASSERT_TRUE(grid->EditMode());
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return, Qt::ControlModifier);
    // Still editing: Ctrl+Enter must only break the line. If it ended the edit, the rest would be
    // typed somewhere else.
    ASSERT_TRUE(grid->EditMode());
    QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("  b"));
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid->EditMode());
    const std::vector<QString> typed{blanks, broken};
    EXPECT_EQ(shown(list), typed);
    EXPECT_EQ(stored(), typed);
    EXPECT_TRUE(document()->IsModified());

    // Ctrl+C of the two remarks: the text and the CSV keep the blanks, and
    // quote the line break.
    grid->setFocus();
    grid->FocusCell(gridColumn, 1);
    grid->SetSelection(TGridRect{gridColumn, 1, gridColumn, 2});
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // Lines end with CR LF as well, so without quotes the second remark would be pasted as two
    // rows. The first has no break and stays bare in the text, while the CSV form quotes both.
    EXPECT_EQ(copied->text(), QStringLiteral("  a  b\r\n\"a\r\n  b\"\r\n"));
    EXPECT_EQ(QString::fromUtf8(copied->data(QStringLiteral("text/csv"))),
              QStringLiteral("\"  a  b\"\r\n\"a\r\n  b\"\r\n"));
    // The list saved as CSV: each line ends with its remark as stored.
    QTemporaryDir csvDir;
    const QString csvPath = csvDir.filePath(QStringLiteral("spt.csv"));
    // The file name is the answer to the save dialog and must be waiting before the command runs.
    messages().scriptFile(csvPath);
    list->mfSaveAsClick();
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The comma before and the line end after the remark show that it is the last column.
    EXPECT_TRUE(bytes.contains(",\"  a  b\"\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(",\"a\r\n  b\"\r\n")) << bytes.toStdString();
    // The file begins with the first row's site: no heading line and no byte order mark come
    // before it.
    EXPECT_TRUE(bytes.startsWith("\"B-1\"")) << bytes.toStdString();
    // The list works on the document's rows, so it is closed and gone before the document is
    // cleared.
    list->mfCloseClick();
    Settle();

    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("remarks.gxr"));
    ASSERT_TRUE(document()->SaveToFile(project));
    document()->Clear();
    ASSERT_TRUE(document()->Open(project));
    // Clear and Open replace the document's tests, so the pointer from SetUp must not be used
    // after them. GetTestByCode is used and not AnyTest, which would create an absent test and
    // hide that the file had not brought it.
    spt = dynamic_cast<TSpt*>(GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1219")).get());
    ASSERT_NE(spt, nullptr);
    EXPECT_EQ(stored(), typed);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), spt));
    list = InsituTestDialogOfKind(36);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shown(list), typed);
    list->mfCloseClick();
    Settle();
}

// No script is queued: the call has to return before it opens a dialog, or the unscripted dialog
// fails the test in TearDown.
TEST_F(SptWindowTest, NothingToShowGivesTheMessage)
{
    EXPECT_FALSE(ShowSptDetailDialog(owner.get(), quarn::NoValueInt, 0));
    EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("標準貫入試験データがありません")});
}

TEST(CountLengthPlot, ScalesLabelsCurvesAndPoints)
{
    // Under 50 blows and 300 mm: that scale.
    TCountLengthPlot plot = BuildCountLengthPlot(steps({{4, 100}, {6, 100}, {8, 100}}), 0, 300, 1, true);
    EXPECT_EQ(plot.blowMax, 50);
    EXPECT_EQ(plot.lengthMax, 300);
    ASSERT_EQ(plot.curves.size(), 1u);
    EXPECT_EQ(plot.curves[0].color, QColor(218, 165, 32));
    EXPECT_EQ(plot.curves[0].points[0].color, QColor(255, 0, 0));
    EXPECT_EQ(plot.curves[0].points[1].color, QColor(218, 165, 32));
    // 57 blows and 320 mm.
    plot = BuildCountLengthPlot(steps({{30, 160}, {27, 160}}), 0, 320, 1, true);
    EXPECT_EQ(plot.blowMax, 60);
    EXPECT_EQ(plot.blowLabels, (std::vector<int>{0, 10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(plot.lengthMax, 350);
    EXPECT_EQ(plot.lengthLabels.back(), QStringLiteral("350"));
    // No curve without a selected step.
    EXPECT_TRUE(BuildCountLengthPlot(steps({{4, 100}}), 0, 100, 0, true).curves.empty());

    // The row's range 100..200 mm of a 300 mm record: solid inside only.
    plot = BuildCountLengthPlot(steps({{10, 100}, {10, 100}, {10, 100}}), 100, 200, 1, true);
    // Without this flag the loop would also pass if no segment were solid.
    bool anySolid = false;
    for (const auto& s : plot.curves[0].segments) {
        if (s.solid) {
            anySolid = true;
            // The frame starts 35 pixels down, and at a 300 mm scale one millimetre is one pixel.
            EXPECT_GE(s.from.y(), 35 + 100);
            EXPECT_LE(s.to.y(), 35 + 200);
        }
    }
    EXPECT_TRUE(anySolid);

    // A 0 mm step at a boundary divides by nothing.
    plot = BuildCountLengthPlot(steps({{5, 100}, {3, 0}, {5, 100}}), 100, 200, 2, true);
    for (const auto& s : plot.curves[0].segments) {
        EXPECT_GE(s.to.x(), 40);
        EXPECT_LE(s.to.x(), 340);
    }
    // Steps without counts or lengths.
    std::vector<TSptDetail> holes = steps({{5, 100}, {5, 100}});
    // Only the count is taken away; the step keeps its totals. The other step loses its length and
    // total length but keeps its counts. Both must still give a point.
    holes[0].count = quarn::NoValueInt;
    holes[1].length = quarn::NoValueInt;
    holes[1].totalLength = quarn::NoValueInt;
    plot = BuildCountLengthPlot(holes, 0, 200, 1, true);
    EXPECT_EQ(plot.curves[0].points.size(), 2u);

    // A rejected step: the corrected curve leaves it out.
    std::vector<TSptDetail> rejected = steps({{4, 100}, {6, 100}, {8, 100}});
    rejected[1].reject = true;
    plot = BuildCountLengthPlot(rejected, 0, 300, 1, true);
    ASSERT_EQ(plot.curves.size(), 2u);
    EXPECT_EQ(plot.curves[1].color, QColor(100, 149, 237));
    EXPECT_EQ(plot.curves[1].points.size(), 2u);
    EXPECT_EQ(plot.curves[0].points.size(), 3u);
}

TEST(CountLengthPlot, TheSolidTestCurveIsGoldenrod)
{
    // 50 blows and 300 mm fill the smallest scale exactly, and the row covers the whole record, so
    // no part of the curve is dotted.
    const TCountLengthPlot plot = BuildCountLengthPlot(steps({{25, 150}, {25, 150}}), 0, 300, 0 + 1, true);
    const QImage image = PaintCountLengthPlot(plot, QSize(364, 355));
    // The middle of the first (solid) segment, away from the points.
    const auto& s = plot.curves[0].segments.back();
    const QPoint mid = (s.from + s.to) / 2;
    EXPECT_EQ(image.pixelColor(mid), QColor(218, 165, 32));
    // Outside the frame, where only the paper is.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 255));
}

// The last state call of a kind before a drawing call of the log.
QString lastBefore(const QStringList& log, qsizetype at, const QString& prefix)
{
    for (qsizetype i = at - 1; i >= 0; --i)
        if (log[i].startsWith(prefix))
            return log[i];
    return {};
}

TEST(CountLengthPlot, GoesThroughTheDrawingInterface)
{
    // Step 2 rejected, step 1 selected, the row lying 100..200 mm down.
    std::vector<TSptDetail> rejected = steps({{4, 100}, {6, 100}, {8, 100}});
    rejected[1].reject = true;
    const TCountLengthPlot plot = BuildCountLengthPlot(rejected, 100, 200, 1, true);
    ASSERT_EQ(plot.curves.size(), 2u);
    QStringList log;
    // The recording device is made first and with the same 2 as the TDrawIF, so what is drawn ends
    // up as lines of text in log.
    pelorum::test::TRecordingDevice device(2, &log);
    quarn::TDrawIF draw(2, false);
    DrawCountLengthPlot(draw, plot, QSize(364, 355));
    // Gives -1 for a line that was not logged, so "at least 0" below means "was drawn".
    const auto at = [&log](const QString& line) { return log.indexOf(line); };
    const auto startingWith = [&log](const QString& prefix) {
        qsizetype n = 0;
        for (const QString& line : log)
            n += line.startsWith(prefix);
        return n;
    };
    // The paper is the picture, 35 units a pixel.
    EXPECT_GE(at(QStringLiteral("SetPaperSize(12740,12425)")), 0) << log.join(u'\n').toStdString();

    // Texts: the blow title and labels upright and centred above the frame,
    // the length labels left of it, the length title at 90 degrees.
    const qsizetype blowTitle = at(QStringLiteral("TextOut(6650,700,34,累積打撃回数 (回))"));
    ASSERT_GE(blowTitle, 0) << log.join(u'\n').toStdString();
    EXPECT_EQ(lastBefore(log, blowTitle, QStringLiteral("SetFontAngle(")), QStringLiteral("SetFontAngle(0)"));
    const qsizetype lengthTitle = at(QStringLiteral("TextOut(700,6475,34,累積貫入量 (mm))"));
    ASSERT_GE(lengthTitle, 0) << log.join(u'\n').toStdString();
    EXPECT_EQ(lastBefore(log, lengthTitle, QStringLiteral("SetFontAngle(")), QStringLiteral("SetFontAngle(90)"));
    // Pixel (40, 335): the left edge of the frame, at its foot, where 300 mm lies.
    const qsizetype label300 = at(QStringLiteral("TextOut(1400,11725,20,300)"));
    ASSERT_GE(label300, 0) << log.join(u'\n').toStdString();
    EXPECT_EQ(lastBefore(log, label300, QStringLiteral("SetFontAngle(")), QStringLiteral("SetFontAngle(0)"));
    EXPECT_EQ(lastBefore(log, label300, QStringLiteral("SetFontColor(")), QStringLiteral("SetFontColor(808080)"));
    EXPECT_GE(at(QStringLiteral("TextOut(11900,1225,34,50)")), 0) << log.join(u'\n').toStdString();
    const qsizetype testLegend = at(QStringLiteral("TextOut(4375,12075,17,試験曲線)"));
    const qsizetype correctedLegend = at(QStringLiteral("TextOut(7875,12075,17,補正曲線)"));
    ASSERT_GE(testLegend, 0) << log.join(u'\n').toStdString();
    ASSERT_GE(correctedLegend, 0) << log.join(u'\n').toStdString();
    // Colours are logged in hex as blue, green, red: goldenrod (218, 165, 32) is da, a5, 20 and so
    // reads 20a5da.
    EXPECT_EQ(lastBefore(log, testLegend, QStringLiteral("SetFontColor(")), QStringLiteral("SetFontColor(20a5da)"));
    EXPECT_EQ(lastBefore(log, correctedLegend, QStringLiteral("SetFontColor(")),
              QStringLiteral("SetFontColor(ed9564)"));

    // The frame, thin and black.
    const qsizetype frame = at(QStringLiteral("Rectangle(1400,1225,10500,10500,0)"));
    ASSERT_GE(frame, 0) << log.join(u'\n').toStdString();
    EXPECT_EQ(lastBefore(log, frame, QStringLiteral("SetPenColor(")), QStringLiteral("SetPenColor(0)"));
    EXPECT_EQ(lastBefore(log, frame, QStringLiteral("SetPenWidth(")), QStringLiteral("SetPenWidth(4)"));

    // Every segment a line in its colour, solid inside the row, dotted out.
    int solid = 0;
    int dotted = 0;
    // The search goes on after the last line found. Step 1 is not rejected, so both curves can
    // have a line to the same place, and a search from the top would find the first curve's call
    // again. This asks for lines in the order of curves and segments.
    qsizetype from = 0;
    for (const TCountLengthPlot::Curve& curve : plot.curves) {
        for (const TCountLengthPlot::Segment& s : curve.segments) {
            const QString to = QStringLiteral("LineTo(%1,%2)").arg(s.to.x() * 35).arg(s.to.y() * 35);
            const qsizetype line = log.indexOf(to, from);
            ASSERT_GE(line, 0) << to.toStdString() << log.join(u'\n').toStdString();
            EXPECT_EQ(lastBefore(log, line, QStringLiteral("SetPenStyle(")),
                      s.solid ? QStringLiteral("SetPenStyle(1,100)") : QStringLiteral("SetPenStyle(3,100)"));
            EXPECT_EQ(lastBefore(log, line, QStringLiteral("SetPenWidth(")), QStringLiteral("SetPenWidth(7)"));
            EXPECT_EQ(lastBefore(log, line, QStringLiteral("SetPenColor(")),
                      QStringLiteral("SetPenColor(%1)")
                          .arg((s.color.blue() << 16) | (s.color.green() << 8) | s.color.red(), 0, 16));
            (s.solid ? solid : dotted) += 1;
            from = line + 1;
        }
    }
    // The row covers only the middle 100 mm of 300, so both kinds have to occur; otherwise one of
    // the two styles would go unchecked.
    EXPECT_GT(solid, 0);
    EXPECT_GT(dotted, 0);

    // Every point a filled circle of radius 3 pixels, the selected one red.
    const size_t points = plot.curves[0].points.size() + plot.curves[1].points.size();
    // Three points of the test curve and two of the corrected one make five circles.
    EXPECT_EQ(startingWith(QStringLiteral("Circle(")), static_cast<qsizetype>(points)) << log.join(u'\n').toStdString();
    const TCountLengthPlot::Point& first = plot.curves[0].points[0];
    // The radius 105 is 3 * 35. The fill "ff" is red, the lowest byte in this order of colours.
    const qsizetype selected = at(QStringLiteral("Circle(%1,%2,105,1)").arg(first.at.x() * 35).arg(first.at.y() * 35));
    ASSERT_GE(selected, 0) << log.join(u'\n').toStdString();
    EXPECT_EQ(lastBefore(log, selected, QStringLiteral("SetBrushColor(")), QStringLiteral("SetBrushColor(ff)"));
    // The drawing is closed inside DrawCountLengthPlot, and nothing is drawn after it.
    EXPECT_EQ(log.back(), QStringLiteral("End"));
}

} // namespace
} // namespace wintest
