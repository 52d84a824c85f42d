// The road on a real delivery: a BORING folder taken in, the water-content
// list opened from the test table, a comment typed into "備考", the window
// closed, the project saved and opened again; the unconfined list shows a
// line per specimen; the result table shows the list's water content under
// the sample's depth, and Cancel in its setup changes nothing saved. Skips
// without the delivered data.

#include "Testwindowstestsupport.h"

#include "app/takein/Takeininstall.h"
#include "common/Savedentries.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Particlesizetest.h"
#include "organize/Simpletest.h"
#include "organize/Testwindowhooks.h"
#include "organize/Uniaxialcompressiontest.h"
#include "platform/Messageservice.h"
#include "windows/tests/Labotestresulttablefrm.h"
#include "windows/tests/Labotestresulttablesetupdlg.h"
#include "windows/tests/Particlesizedlg.h"
#include "windows/tests/Simpletestdlg.h"
#include "windows/tests/Simpletesteditdlg.h"
#include "windows/tests/Uniaxialcompressiondlg.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

namespace wintest {
namespace {

// Answers every question of the take-in Yes.
class YesService : public quarn::platform::RecordingMessageService {
public:
    bool askYesNo(const QString& text, const QString& caption, quarn::platform::MessageIcon icon) override
    {
        // Queues one Yes right before each question, so the recording base class finds an answer
        // however many questions the take-in asks.
        scriptAnswer(quarn::platform::Answer::Yes);
        return RecordingMessageService::askYesNo(text, caption, icon);
    }
};

// Installs the take-in before each test body. The tests then import a delivered folder into the
// document, open windows on the tests it filled, and compare what the grids show with what the
// rows hold. Each test first requires the delivered data and is skipped without it.
class RealDataWindowsTest : public TestWindowsTest {
protected:
    void SetUp() override { takein::InstallTakeIn(); }

    // The delivery taken in, every question answered Yes.
    bool Import(const QString& realData, const QString& folder = QStringLiteral("18000230811504428"))
    {
        const QString index =
            realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") + folder + QStringLiteral("/BORING.XML");
        YesService yes;
        // The service lives on this stack frame, so the previous one has to be back in place
        // before the function returns. That is why the result is kept in a variable instead of
        // being returned straight from the import.
        quarn::platform::MessageService* previous = quarn::platform::setMessageService(&yes);
        const bool imported = document()->ImportBoringFolder(index);
        quarn::platform::setMessageService(previous);
        return imported;
    }
};

// Every entry of a saved project by name.
std::map<QString, QByteArray> archiveEntries(const QString& path)
{
    QStringList unread;
    // Entries that could not be read come back by name in the list. Each is reported as a failure,
    // but the readable ones are still returned, so the caller's comparison goes on.
    std::map<QString, QByteArray> entries = testsupport::SavedEntries(path, &unread);
    for (const QString& name : unread)
        ADD_FAILURE() << name.toStdString();
    return entries;
}

TEST_F(RealDataWindowsTest, ACommentTypedIntoTheWaterContentListIsSavedAndTheMarkSet)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230811504428/BORING.XML");
    YesService yes;
    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&yes);
    const bool imported = document()->ImportBoringFolder(index);
    quarn::platform::setMessageService(previous);
    ASSERT_TRUE(imported);
    // The import is not what is tested here. With the mark cleared, the check after the window
    // closes speaks for what was done in the list.
    document()->SetModified(false);

    organize::TSimpleTest* water = SimpleTest(QStringLiteral("A1203"));
    ASSERT_NE(water, nullptr);
    // At least one row is needed, because the first entry of DataIndices is read below without a
    // further check.
    ASSERT_GT(water->GetDataCount(), 0);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), water));
    TSimpleTestDialog* window = SimpleTestDialogOfKind(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("含水比試験"));
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    const int comment = water->FindColumn(QStringLiteral("comment"));
    ASSERT_GE(comment, 0);
    // Grid row 1 shows the test row named by the first index, which need not be row 0. It is
    // remembered now because the window is closed before the saved text is looked up.
    const int firstRow = window->DataIndices().front();
    // Grid columns are one higher than test columns, and row 0 holds the headings.
    TypeIntoCell(window->DataSheet, comment + 1, 1, QStringLiteral("road"));
    window->mfCloseClick();
    Settle();
    EXPECT_TRUE(document()->IsModified());

    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("road.gxr"));
    ASSERT_TRUE(document()->SaveToFile(project));
    // Emptying the document first makes sure that the text found afterwards comes from the file.
    // The test is then looked up anew, as the old pointer belongs to the cleared document.
    document()->Clear();
    ASSERT_TRUE(document()->Open(project));
    organize::TSimpleTest* reopened = SimpleTest(QStringLiteral("A1203"));
    ASSERT_NE(reopened, nullptr);
    // Guards the index remembered from before the save.
    ASSERT_GT(reopened->GetDataCount(), firstRow);
    EXPECT_EQ(reopened->GetCellText(comment, firstRow), QStringLiteral("road"));

    // The unconfined list: a grid line per specimen.
    auto* unconfined = dynamic_cast<organize::TUniaxialCompressionTest*>(AnyTest(QStringLiteral("A1216")));
    ASSERT_NE(unconfined, nullptr);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), unconfined));
    TUniaxialCompressionDialog* list = UniaxialCompressionDialog();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<int>(list->DataIndices().size()), unconfined->GetDataCount());
    // GetDataCount counts lines and GetRowCount counts rows. A row may hold several specimens,
    // each with its own line, so there can be more lines than rows but not fewer.
    EXPECT_GE(unconfined->GetDataCount(), unconfined->GetRowCount());
}

TEST_F(RealDataWindowsTest, TheResultTableShowsTheListsWaterContentAndItsSetupCancelSavesNothingNew)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(Import(realData));
    QTemporaryDir dir;
    const QString before = dir.filePath(QStringLiteral("before.gxr"));
    const QString after = dir.filePath(QStringLiteral("after.gxr"));
    // The state to compare with is saved before the table and its setup are opened. Clearing the
    // mark afterwards lets the later check show that Cancel did not set it.
    ASSERT_TRUE(document()->SaveToFile(before));
    document()->SetModified(false);

    organize::TSimpleTest* water = SimpleTest(QStringLiteral("A1203"));
    ASSERT_NE(water, nullptr);
    auto& setting = GetCurrentOrganizeManager()->laboTestSetting;
    // The item must be switched on before FillTabs builds the grid, or the water content could be
    // missing from it.
    setting.GetItem(3).show = true;
    TLaboTestResultTableForm form(owner.get());
    form.FillTabs();
    TAdvStringGrid* grid = form.DataSheet;
    int waterRow = -1;
    // Rows 0 and 1 head the sample columns with name and depth range; the items start at row 2
    // with their label in column 1.
    for (int r = 2; r < grid->RowCount(); ++r)
        if (grid->Cells(1, r) == QStringLiteral("自然含水比"))
            waterRow = r;
    ASSERT_GE(waterRow, 0);
    int column = -1;
    for (int c = 5; c < grid->ColCount() && column < 0; ++c)
        if (grid->Cells(c, 1) == QStringLiteral("1.00～1.40"))
            column = c;
    ASSERT_GE(column, 0);
    // Sample columns start at 5 and follow the order of the sample manager, so column 5 is sample
    // 0 and column 7 is sample 2.
    TSampleId* sample = GetCurrentSampleIdManager()->GetSample(column - 5);
    organize::TBasicData* row = water->FindDataOfSample(sample->GetId());
    ASSERT_NE(row, nullptr);
    const QString expected = row->GetValueText(row->FindValueIndex(QStringLiteral("water_content")));
    // Without this, an empty cell would match an empty value and the comparison would prove
    // nothing.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(grid->Cells(column, waterRow), expected);

    // The script has to be in place before the setting action is triggered, since the setup window
    // is served by it. It changes a check mark first, so that Cancel has something to drop.
    runner.script([](QDialog& dialog) {
        auto& setup = dynamic_cast<TLaboTestResultTableSetupDialog&>(dialog);
        setup.ItemList->item(3)->setCheckState(Qt::Unchecked);
        setup.CancelButton->click();
        return dialog.result();
    });
    form.msSetting->trigger();
    EXPECT_EQ(grid->Cells(column, waterRow), expected);
    EXPECT_FALSE(document()->IsModified());
    ASSERT_TRUE(document()->SaveToFile(after));
    const auto first = archiveEntries(before);
    const auto second = archiveEntries(after);
    // Two empty archives would compare equal, so the first must hold something.
    ASSERT_FALSE(first.empty());
    // Equal counts, together with every name of the first being found in the second, mean that
    // both archives hold the same names. An added entry would show up here, a changed one in the
    // loop.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, content] : first) {
        const auto found = second.find(name);
        ASSERT_NE(found, second.end()) << name.toStdString();
        EXPECT_EQ(found->second, content) << name.toStdString();
    }
}

// 18000210672004342 lists BRG0010/TS002005.XML under the liquid limit test,
// but the sheet is the engineering classification of K.P.2-2: its line is in
// the classification list, with the class and symbol as delivered.
TEST_F(RealDataWindowsTest, TheClassificationListShowsASheetTheIndexListsUnderAnotherCode)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(Import(realData, QStringLiteral("18000210672004342")));
    organize::TSimpleTest* classes = SimpleTest(QStringLiteral("B0051"));
    ASSERT_NE(classes, nullptr);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), classes));
    TSimpleTestDialog* window = SimpleTestDialogOfKind(18);
    ASSERT_NE(window, nullptr);
    const int sample = classes->FindColumn(QStringLiteral("sample_name"));
    const int name = classes->FindColumn(QStringLiteral("ground_material_class"));
    const int symbol = classes->FindColumn(QStringLiteral("classification_symbol"));
    ASSERT_GE(sample, 0);
    ASSERT_GE(name, 0);
    ASSERT_GE(symbol, 0);
    QStringList shown;
    // Sample, class and symbol of a line are joined into one text. The right words spread over
    // different lines therefore do not pass.
    for (int row = 1; row <= static_cast<int>(window->DataIndices().size()); ++row)
        shown << QStringList{window->DataSheet->Cells(sample + 1, row), window->DataSheet->Cells(name + 1, row),
                             window->DataSheet->Cells(symbol + 1, row)}
                     .join(u' ');
    EXPECT_TRUE(shown.contains(QStringLiteral("K.P.2-2 砂礫質シルト（高液性限界） MHSG")))
        << qPrintable(shown.join(u'\n'));
    window->close();
    Settle();
}

// The grain-size sheets deliver the uniformity coefficient of T-7 as "63.0"
// and of T-2 as "14.1": the list shows those digits, and so does the edit
// window (a typed real there still shows five decimals).
TEST_F(RealDataWindowsTest, TheGrainSizeWindowsShowTheDeliveredUniformityCoefficient)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(Import(realData, QStringLiteral("18000103101301603")));
    auto* test = dynamic_cast<organize::TParticleSizeTest*>(AnyTest(QStringLiteral("A1204")));
    ASSERT_NE(test, nullptr);
    const int sample = test->FindColumn(QStringLiteral("sample_name"));
    const int uc = test->FindColumn(QStringLiteral("uc"));
    ASSERT_GE(sample, 0);
    ASSERT_GE(uc, 0);
    // Only these samples are looked at; other lines of the delivery are passed over.
    const std::map<QString, QString> delivered{{QStringLiteral("No.1 T-7"), QStringLiteral("63.0")},
                                               {QStringLiteral("No.1 T-2"), QStringLiteral("14.1")},
                                               {QStringLiteral("No.1 T-9"), QStringLiteral("185.7")}};

    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), test));
    TParticleSizeTestDialog* list = ParticleSizeTestDialog();
    ASSERT_NE(list, nullptr);
    std::map<QString, QString> listed;
    for (size_t k = 0; k < list->DataIndices().size(); ++k) {
        // Entry k of DataIndices is shown in grid row k + 1, below the heading.
        const QString name = list->DataSheet->Cells(sample + 1, static_cast<int>(k) + 1);
        if (delivered.count(name))
            listed[name] = list->DataSheet->DisplayText(uc + 1, static_cast<int>(k) + 1);
    }
    // Comparing whole maps also catches a sample that is missing from the list, not just a wrong
    // number.
    EXPECT_EQ(listed, delivered);
    list->close();
    Settle();

    std::map<QString, QString> edited;
    runner.script([&](QDialog& dialog) -> int {
        auto& e = dynamic_cast<TParticleSizeTestEditDialog&>(dialog);
        e.show();
        e.activateWindow();
        (void)QTest::qWaitForWindowActive(&e);
        // Both columns are searched in the edit grid, because the "test column + 1" rule of the
        // list does not hold there.
        int sampleCol = -1;
        int ucCol = -1;
        for (int col = 1; col < e.DataSheet->ColCount(); ++col) {
            const int c = e.TestColumnOfGridColumn(col);
            sampleCol = c == sample ? col : sampleCol;
            ucCol = c == uc ? col : ucCol;
        }
        EXPECT_GE(sampleCol, 0);
        EXPECT_GE(ucCol, 0);
        // Data lines begin below the fixed rows, so the number of heading rows is asked for and
        // not assumed.
        const int first = e.DataSheet->FixedRows();
        // If either column was not found its index is still -1. The loop then does not run, and
        // the failed expectation above reports the cause.
        for (int row = first; sampleCol >= 0 && ucCol >= 0 && row < first + static_cast<int>(e.DataIndices().size());
             ++row) {
            const QString name = e.DataSheet->Cells(sampleCol, row);
            if (delivered.count(name))
                edited[name] = e.DataSheet->DisplayText(ucCol, row);
        }
        e.mfCloseClick();
        return e.result();
    });
    // Queued before the window opens, because the call below returns only after the script has
    // closed it.
    messages().scriptAnswer(quarn::platform::Answer::Yes);
    ShowParticleSizeTestEditDialog(owner.get(), test);
    EXPECT_EQ(edited, delivered);
}

// 18000210451801649's sheets deliver qu and E50 of B.No.4 T.4-1 as "81", "80"
// and "2.1", "1.7", those of the other samples as "41.9" and "1.00": the
// unconfined list shows each with at least its column's decimals (81.0,
// 2.10), the others as delivered, and the rows keep the delivered texts.
TEST_F(RealDataWindowsTest, TheUnconfinedListShowsADeliveredNumberWithItsColumnsDecimals)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(Import(realData, QStringLiteral("18000210451801649")));
    auto* unconfined = dynamic_cast<organize::TUniaxialCompressionTest*>(AnyTest(QStringLiteral("A1216")));
    ASSERT_NE(unconfined, nullptr);
    const int sample = unconfined->FindColumn(QStringLiteral("sample_name"));
    const int qu = unconfined->FindColumn(QStringLiteral("unconfined_compression_strength"));
    const int e50 = unconfined->FindColumn(QStringLiteral("E50"));
    ASSERT_GE(sample, 0);
    ASSERT_GE(qu, 0);
    ASSERT_GE(e50, 0);
    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), unconfined));
    TUniaxialCompressionDialog* list = UniaxialCompressionDialog();
    ASSERT_NE(list, nullptr);
    // A sample can have several specimens, so each name keeps a list of texts in the order of the
    // grid lines.
    std::map<QString, QStringList> shown;
    for (size_t k = 0; k < list->DataIndices().size(); ++k) {
        const int row = static_cast<int>(k) + 1;
        const QString name = list->DataSheet->Cells(sample + 1, row);
        if (name == u"T.4-1" || name == u"T.1-1")
            shown[name] << list->DataSheet->DisplayText(qu + 1, row) + u'/' +
                               list->DataSheet->DisplayText(e50 + 1, row);
    }
    // Decimals are added up to the column's number and none are taken away: "81" becomes 81.0 and
    // "2.1" becomes 2.10, while "41.9" and "1.00" stay as they are.
    const std::map<QString, QStringList> expected{
        {QStringLiteral("T.1-1"), {QStringLiteral("41.9/1.00"), QStringLiteral("29.0/0.69")}},
        {QStringLiteral("T.4-1"), {QStringLiteral("81.0/2.10"), QStringLiteral("80.0/1.70")}}};
    EXPECT_EQ(shown, expected);
    list->close();
    Settle();
    // What is stored stays as delivered.
    QStringList stored;
    for (int i = 0; i < unconfined->GetRowCount(); ++i) {
        organize::TUniaxialCompressionData* row = unconfined->GetRow(i);
        if (row->GetValueText(row->FindValueIndex(QStringLiteral("sample_name"))) != u"T.4-1")
            continue;
        for (int line = 0; line < row->GetRowCount(); ++line) {
            // GetValueText reads the sub-line selected last, so the line has to be chosen before
            // strength and E50 are read.
            row->SetSubLine(line);
            stored << row->GetValueText(organize::TUniaxialCompressionTest::kStrength) + u'/' +
                          row->GetValueText(organize::TUniaxialCompressionTest::kE50);
        }
        // The selection stays with the row. It goes back to the first line so that later readers,
        // such as the result table below, do not start from the last one.
        row->SetSubLine(0);
    }
    // The padding seen in the list must not have reached the rows, so "81" has not become "81.0"
    // here.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("81/2.1"), QStringLiteral("80/1.7")}));

    // The result table shows them so too.
    GetCurrentOrganizeManager()->laboTestSetting.GetItem(10).show = true;
    TLaboTestResultTableForm form(owner.get());
    form.FillTabs();
    TAdvStringGrid* grid = form.DataSheet;
    QStringList strengths;
    // Texts are gathered column by column and, within a column, from top to bottom. The expected
    // list depends on that order, with T.1-1 before T.4-1.
    for (int c = 5; c < grid->ColCount(); ++c) {
        if (grid->Cells(c, 0) != u"T.4-1" && grid->Cells(c, 0) != u"T.1-1")
            continue;
        for (int r = 2; r < grid->RowCount(); ++r) {
            if (grid->Cells(1, r) == u"一軸圧縮強さ")
                strengths << grid->Cells(c, 0) + u' ' + grid->Cells(c, r);
        }
    }
    EXPECT_EQ(strengths, (QStringList{QStringLiteral("T.1-1 41.9"), QStringLiteral("T.1-1 29.0"),
                                      QStringLiteral("T.4-1 81.0"), QStringLiteral("T.4-1 80.0")}));
}

// A remark typed into No.1 T-1's line of the wet density list and 1.700
// typed over its delivered 1.648 in the edit window, then another delivery
// taken in: the line keeps both, also after a save and reopen, and the
// other delivery's lines are there.
TEST_F(RealDataWindowsTest, WhatIsTypedIntoAListSurvivesTheNextDeliverysTakeIn)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(Import(realData, QStringLiteral("18000103101301603")));
    // Looks up the test and the row on each call. The take-in and the reopening can change both,
    // so neither a pointer nor an index is kept; -1 means that the test or the sample is not
    // there.
    const auto rowOfT1 = [&] {
        organize::TSimpleTest* test = SimpleTest(QStringLiteral("A1225"));
        for (int r = 0; test && r < test->GetDataCount(); ++r) {
            const TSampleId* sample = document()->GetSampleIdManager()->FindSample(test->GetData(r)->GetSampleId());
            if (sample && sample->GetSampleName() == u"No.1 T-1")
                return r;
        }
        return -1;
    };
    organize::TSimpleTest* wet = SimpleTest(QStringLiteral("A1225"));
    ASSERT_NE(wet, nullptr);
    const int comment = wet->FindColumn(QStringLiteral("comment"));
    const int density = wet->FindColumn(QStringLiteral("wet_density"));
    ASSERT_GE(comment, 0);
    // Reads a cell of T-1 from the document as it is now. A missing line gives "no row", which
    // matches none of the expected texts and so names the cause in the failure message.
    const auto cell = [&](int column) {
        organize::TSimpleTest* test = SimpleTest(QStringLiteral("A1225"));
        const int row = rowOfT1();
        return test && row >= 0 ? test->GetCellText(column, row) : QStringLiteral("no row");
    };
    // Fixes the starting point: if the delivery held another number, the later checks would not
    // show that typing replaced it.
    ASSERT_EQ(cell(density), QStringLiteral("1.648"));
    // Kept as a number, so that the count after the second take-in can be compared without the old
    // pointer.
    const int rowsBefore = wet->GetDataCount();

    ASSERT_TRUE(organize::ShowTestListWindow(owner.get(), wet));
    TSimpleTestDialog* window = nullptr;
    // The kind number of this list is not fixed here, so the numbers 1 to 40 are tried until one
    // has an open window. This works because the wet density list is the only simple list opened
    // in this test.
    for (int kind = 1; kind <= 40 && !window; ++kind)
        window = SimpleTestDialogOfKind(kind);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    // 1.700 typed over the delivered 1.648 in the edit window the list
    // opens, on the tab of No.1 and the first line of T-1.
    QAction* edit = ActionOf(window, QStringLiteral("編集画面を表示(&E)"));
    ASSERT_NE(edit, nullptr);
    // The first function opens the edit window, the second works in it while it is open. The
    // second returns nothing, so ASSERT can be used inside it.
    const bool edited = RunModal<TSimpleTestEditDialog>(
        [&] {
            edit->trigger();
            return true;
        },
        [&](TSimpleTestEditDialog& e) {
            for (int t = 0; t < e.SiteTabs->count(); ++t) {
                // The tab is clicked only when it is not the current one.
                if (e.SiteTabs->tabText(t) == u"No.1" && e.SiteTabs->currentIndex() != t)
                    QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(t).center());
            }
            // Read after the tab has been chosen, since the lines depend on the site shown.
            const std::vector<int>& lines = e.DataIndices();
            int line = -1;
            for (size_t i = 0; i < lines.size() && line < 0; ++i) {
                // A negative index marks a line without a data row; it is passed over instead of
                // being looked up.
                const organize::TBasicData* row = lines[i] >= 0 ? e.Copy()->GetData(lines[i]) : nullptr;
                const TSampleId* sample =
                    row ? document()->GetSampleIdManager()->FindSample(row->GetSampleId()) : nullptr;
                if (sample && sample->GetSampleName() == u"No.1 T-1")
                    line = static_cast<int>(i) + 1;
            }
            ASSERT_GT(line, 0);
            int gridColumn = -1;
            for (int g = 0; g < e.DataSheet->ColCount(); ++g) {
                if (e.TestColumnOfGridColumn(g) == density)
                    gridColumn = g;
            }
            ASSERT_GE(gridColumn, 0);
            // Makes sure that the line and column found are the right cell before it is typed
            // over.
            ASSERT_EQ(e.DataSheet->Cells(gridColumn, line), QStringLiteral("1.648"));
            TypeIntoCell(e.DataSheet, gridColumn, line, QStringLiteral("1.700"));
            EXPECT_EQ(e.DataSheet->Cells(gridColumn, line), QStringLiteral("1.700"));
        });
    EXPECT_TRUE(edited);
    Settle();
    const std::vector<int>& indices = window->DataIndices();
    // The list has its own order, so T-1's test row is searched among its indices. The position
    // found, plus one for the heading, is the grid row for the remark.
    const auto at = std::find(indices.begin(), indices.end(), rowOfT1());
    ASSERT_NE(at, indices.end());
    TypeIntoCell(window->DataSheet, comment + 1, static_cast<int>(at - indices.begin()) + 1, QStringLiteral("要確認"));
    window->mfCloseClick();
    Settle();
    // Both typed values must be in the document before the next take-in, otherwise a loss there
    // could not be told from a value never stored.
    ASSERT_EQ(cell(comment), QStringLiteral("要確認"));
    ASSERT_EQ(cell(density), QStringLiteral("1.700"));

    ASSERT_TRUE(Import(realData, QStringLiteral("18000210542031650")));
    EXPECT_EQ(cell(comment), QStringLiteral("要確認"));
    EXPECT_EQ(cell(density), QStringLiteral("1.700"));
    // More rows than before show that the second delivery really added to this same test. If it
    // had brought nothing, the kept values would prove little.
    EXPECT_GT(SimpleTest(QStringLiteral("A1225"))->GetDataCount(), rowsBefore);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("remark.gxr"));
    ASSERT_TRUE(document()->SaveToFile(project));
    document()->Clear();
    ASSERT_TRUE(document()->Open(project));
    // The lookup goes through the reopened project, so both values must have come from the file.
    EXPECT_EQ(cell(comment), QStringLiteral("要確認"));
    EXPECT_EQ(cell(density), QStringLiteral("1.700"));
}

} // namespace
} // namespace wintest
