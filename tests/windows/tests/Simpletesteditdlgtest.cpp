// The edit window of the simple test kinds on a working copy: blank rows per
// site, row insertion and deletion, the add-site tab, the completeness
// question, undo, the "NP" choice and ticks, and what the write-back tells.

#include "Testwindowstestsupport.h"

#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Columninfo.h"
#include "organize/Plateloadingtest.h"
#include "organize/Psloggingtest.h"
#include "organize/Simpletest.h"
#include "organize/Testcodes.h"
#include "platform/widgets/Takeintabhooks.h"
#include "windows/tests/Compactiondlg.h"
#include "windows/tests/Consolidationdlg.h"
#include "windows/tests/Insitutesteditdlg.h"
#include "windows/tests/Particlesizedlg.h"
#include "windows/tests/Sheardlg.h"
#include "windows/tests/Simpletesteditdlg.h"
#include "windows/tests/Triaxialcompressiondlg.h"
#include "windows/tests/Uniaxialcompressiondlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTabBar>
#include <QTemporaryDir>
#include <functional>

namespace wintest {
namespace {

using quarn::platform::Answer;

// Edit-grid columns of the water-content test (the site is the tab):
// sample, top, bottom, water content, reject, comment.
constexpr int kSampleCol = 1;
constexpr int kTopCol = 2;
constexpr int kBottomCol = 3;
constexpr int kWaterCol = 4;
constexpr int kRejectCol = 5;

class SimpleEditTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        test = SimpleTest(QStringLiteral("A1203"));
        ASSERT_NE(test, nullptr);
    }

    // Runs the edit window; body plays the user, then the window is closed
    // through its menu unless body closed it.
    bool Edit(const std::function<void(TSimpleTestEditDialog&)>& body, int kind = 3,
              organize::TBasicTest* which = nullptr)
    {
        return RunModal<TSimpleTestEditDialog>(
            [&] { return ShowSimpleTestEditDialog(nullptr, which ? which : test, kind); }, body);
    }

    void Row(TSite* site, const QString& name, const QString& top, const QString& bottom, const QString& water)
    {
        organize::TSimpleData* row = AddRow(*test, AddSample(site, name, top, bottom));
        QString text = water;
        test->SetCellText(4, test->GetDataCount() - 1, text);
        (void)row;
    }

    organize::TSimpleTest* test = nullptr;
};

TEST_F(SimpleEditTest, ASiteWithoutRowsShowsOneBlankRowThatStays)
{
    AddSite(QStringLiteral("B-1"));
    AddSite(QStringLiteral("B-2"));
    messages().scriptAnswer(Answer::Yes); // the completeness question at the close
    EXPECT_TRUE(Edit([](TSimpleTestEditDialog& e) {
        ASSERT_EQ(e.SiteTabs->count(), 3);
        EXPECT_EQ(e.SiteTabs->tabText(2), QStringLiteral("+地点・ボーリングを追加"));
        EXPECT_EQ(e.DataSheet->RowCount(), 2);
        ASSERT_EQ(e.DataIndices().size(), 1u);
        TypeIntoCell(e.DataSheet, kSampleCol, 1, QStringLiteral("S1"));
        TypeIntoCell(e.DataSheet, kTopCol, 1, QStringLiteral("1.00"));
        TypeIntoCell(e.DataSheet, kBottomCol, 1, QStringLiteral("1.50"));
        TypeIntoCell(e.DataSheet, kWaterCol, 1, QStringLiteral("23.45"));
        QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(1).center());
        EXPECT_EQ(e.DataSheet->RowCount(), 2);
        QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(0).center());
        ASSERT_EQ(e.DataSheet->RowCount(), 3);
        EXPECT_EQ(e.DataSheet->Cells(kWaterCol, 1), QStringLiteral("23.5"));
        EXPECT_EQ(e.DataSheet->Cells(kWaterCol, 2), QString());
    }));
    // The blank rows are dropped; the typed row is kept, with its sample.
    ASSERT_EQ(test->GetDataCount(), 1);
    EXPECT_EQ(test->GetCellText(4, 0), QStringLiteral("23.5"));
    EXPECT_NE(test->GetData(0)->GetSample(), nullptr);
    EXPECT_TRUE(document()->IsModified());
}

// The blank rows the window keeps for typing are its own: closing right
// after opening, a second site's tab visited too, asks nothing and tells no
// change. A row typed into and left without its depths is asked about; No
// keeps the window and the row, Yes lets it go.
TEST_F(SimpleEditTest, ClosingUntypedAsksNothingAndATypedIncompleteRowIsAskedAbout)
{
    AddSite(QStringLiteral("B-1"));
    AddSite(QStringLiteral("B-2"));
    const QString question =
        QStringLiteral("サイト・ボーリングが設定されていないなど完全でないデータ行は削除されますが宜しいですか");
    const auto asked = [&] {
        int count = 0;
        for (const auto& call : messages().calls())
            count += call.text == question ? 1 : 0;
        return count;
    };
    EXPECT_TRUE(Edit([&](TSimpleTestEditDialog& e) {
        QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(1).center());
        QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(0).center());
        EXPECT_EQ(e.Copy()->GetDataCount(), 2) << "a blank row per site visited";
        e.mfCloseClick();
        EXPECT_FALSE(e.isVisible());
    }));
    EXPECT_EQ(asked(), 0);
    EXPECT_EQ(test->GetDataCount(), 0);
    EXPECT_FALSE(document()->IsModified());

    // A comment typed and deleted again leaves nothing to lose: still no
    // question.
    EXPECT_TRUE(Edit([&](TSimpleTestEditDialog& e) {
        const int comment = e.Copy()->FindColumn(QStringLiteral("comment"));
        ASSERT_NE(comment, quarn::NoValueInt);
        TypeIntoCell(e.DataSheet, comment, 1, QStringLiteral("typed"));
        EXPECT_EQ(e.Copy()->GetCellText(comment, e.DataIndices().at(0)), QStringLiteral("typed"));
        e.DataSheet->setFocus();
        e.DataSheet->FocusCell(comment, 1);
        QTest::keyClick(e.DataSheet, Qt::Key_Delete);
        EXPECT_EQ(e.DataSheet->Cells(comment, 1), QString());
    }));
    EXPECT_EQ(asked(), 0);

    // So does a value taken back by undo: the copy the undo restores is the
    // one the window made.
    EXPECT_TRUE(Edit([&](TSimpleTestEditDialog& e) {
        TypeIntoCell(e.DataSheet, kWaterCol, 1, QStringLiteral("23.4"));
        QTest::keyClick(e.DataSheet, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(e.DataSheet->Cells(kWaterCol, 1), QString());
    }));
    EXPECT_EQ(asked(), 0);

    messages().scriptAnswer(Answer::No);
    messages().scriptAnswer(Answer::Yes);
    EXPECT_TRUE(Edit([&](TSimpleTestEditDialog& e) {
        TypeIntoCell(e.DataSheet, kWaterCol, 1, QStringLiteral("23.4"));
        e.mfCloseClick();
        EXPECT_EQ(asked(), 1);
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.DataSheet->Cells(kWaterCol, 1), QStringLiteral("23.4"));
        e.mfCloseClick();
        EXPECT_FALSE(e.isVisible());
    }));
    EXPECT_EQ(asked(), 2);
    EXPECT_EQ(test->GetDataCount(), 0);
}

TEST_F(SimpleEditTest, InsertedRowsBelongToTheTabsSiteAndDeleteRemovesOnlyThose)
{
    TSite* b1 = AddSite(QStringLiteral("B-1"));
    TSite* b2 = AddSite(QStringLiteral("B-2"));
    Row(b1, QStringLiteral("1"), QStringLiteral("1.00"), QStringLiteral("1.50"), QStringLiteral("10.0"));
    Row(b2, QStringLiteral("2"), QStringLiteral("2.00"), QStringLiteral("2.50"), QStringLiteral("20.0"));
    Row(b2, QStringLiteral("3"), QStringLiteral("3.00"), QStringLiteral("3.50"), QStringLiteral("30.0"));
    EXPECT_TRUE(Edit([&](TSimpleTestEditDialog& e) {
        QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(1).center());
        ASSERT_EQ(e.DataIndices().size(), 3u); // two rows and the blank one
        e.DataSheet->FocusCell(kWaterCol, 1);
        e.aInsertRowExecute();
        ASSERT_EQ(e.DataIndices().size(), 4u);
        organize::TBasicTest* copy = e.Copy();
        EXPECT_EQ(copy->GetDataAt(e.DataIndices()[0])->GetSiteId(), b2->GetId());
        EXPECT_EQ(e.DataSheet->Cells(kWaterCol, 2), QStringLiteral("20.0"));
        QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(0).center());
        QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(1).center());
        ASSERT_EQ(e.DataIndices().size(), 4u);
        // Undo takes the insertion back.
        e.aUndoExecute();
        EXPECT_EQ(e.DataSheet->Cells(kWaterCol, 1), QStringLiteral("20.0"));
        // Delete the row of sample 3 (grid row 2).
        e.DataSheet->FocusCell(kWaterCol, 2);
        e.aDeleteRowExecute();
        int b1Rows = 0;
        int b2Rows = 0;
        copy = e.Copy();
        for (int r = 0; r < copy->GetDataCount(); ++r) {
            if (copy->GetDataAt(r)->GetSiteId() == b1->GetId())
                ++b1Rows;
            else if (copy->GetCellText(1, r) == QStringLiteral("3"))
                ADD_FAILURE() << "sample 3 still there";
            else if (copy->GetDataAt(r)->GetSiteId() == b2->GetId())
                ++b2Rows;
        }
        EXPECT_GE(b1Rows, 1);
        EXPECT_GE(b2Rows, 1);
        messages().scriptAnswer(Answer::Yes);
    }));
    ASSERT_EQ(test->GetDataCount(), 2);
    EXPECT_EQ(test->GetCellText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(test->GetCellText(1, 1), QStringLiteral("2"));
}

// The write-back keeps the rows with both depths and a value, whatever the
// unticked "棄却" box of every new row holds, and sorts them by site and top
// depth: the same rule as the window's own blank rows.
TEST_F(SimpleEditTest, TypedRowsWithoutAValueOrADepthAreDroppedAtTheWriteBack)
{
    AddSite(QStringLiteral("S1"));
    AddSite(QStringLiteral("S2"));
    struct Typed {
        int tab;
        const char16_t* top;
        const char16_t* bottom;
        const char16_t* water;
    };
    const Typed typed[] = {
        {1, u"2.00", u"2.50", u"30"}, {0, u"1.00", u"1.45", u"20"}, {0, u"0.00", u"0.45", u"10"},
        {0, u"3.00", u"3.45", u""},   {0, u"", u"", u"40"},
    };
    messages().scriptAnswer(Answer::Yes); // the question about incomplete rows
    EXPECT_TRUE(Edit([&](TSimpleTestEditDialog& e) {
        for (const Typed& t : typed) {
            if (e.SiteTabs->currentIndex() != t.tab)
                QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(t.tab).center());
            // The blank last row takes the row; arrow down then adds the next.
            const int row = e.DataSheet->RowCount() - 1;
            for (const auto& [col, text] :
                 {std::pair{kTopCol, t.top}, std::pair{kBottomCol, t.bottom}, std::pair{kWaterCol, t.water}})
                if (*text)
                    TypeIntoCell(e.DataSheet, col, row, QString::fromUtf16(text));
            e.DataSheet->setFocus();
            e.DataSheet->FocusCell(kTopCol, row);
            QTest::keyClick(e.DataSheet, Qt::Key_Down);
            ASSERT_EQ(e.DataSheet->RowCount(), row + 2);
        }
        // The window's own check: the row without a value shows as blank
        // like the new ones, a tick would make it a row.
        bool state = true;
        ASSERT_TRUE(e.DataSheet->GetCheckBoxState(kRejectCol, 3, state));
        EXPECT_FALSE(state);
    }));
    QStringList rows;
    for (int r = 0; r < test->GetDataCount(); ++r)
        rows << test->GetData(r)->GetSite()->GetName() + u' ' + test->GetCellText(2, r) + u' ' +
                    test->GetCellText(4, r);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("S1 0.00 10.0"), QStringLiteral("S1 1.00 20.0"),
                                 QStringLiteral("S2 2.00 30.0")}));
}

// A code typed with blanks around it is stored without them, since a stray
// blank would make another code; the remark beside it keeps what was typed.
// So in the window, in the test after the write-back, and after a save and an
// open. A pasted code is trimmed as a typed one.
TEST_F(SimpleEditTest, ACodeTypedWithBlanksIsTrimmedAndTheRemarkKeepsThem)
{
    TSite* site = AddSite(QStringLiteral("S1"));
    organize::TSimpleTest* classes = SimpleTest(QStringLiteral("B0051"));
    ASSERT_NE(classes, nullptr);
    AddRow(*classes, AddSample(site, QStringLiteral("T1"), QStringLiteral("1.00"), QStringLiteral("1.50")));
    const int symbol = classes->FindColumn(QStringLiteral("classification_symbol"));
    const int name = classes->FindColumn(QStringLiteral("ground_material_class"));
    const int comment = classes->FindColumn(QStringLiteral("comment"));
    ASSERT_GE(symbol, 0);
    ASSERT_GE(name, 0);
    ASSERT_GE(comment, 0);
    const QString remark = QStringLiteral("  a  b");
    messages().scriptAnswer(Answer::Yes);
    EXPECT_TRUE(Edit(
        [&](TSimpleTestEditDialog& e) {
            TAdvStringGrid* grid = e.DataSheet;
            TypeIntoCell(grid, symbol, 1, QStringLiteral("  SM "));
            TypeIntoCell(grid, comment, 1, remark);
            EXPECT_EQ(grid->Cells(symbol, 1), QStringLiteral("SM"));
            EXPECT_EQ(grid->Cells(comment, 1), remark);
            QApplication::clipboard()->setText(QStringLiteral(" 砂質土 "));
            grid->setFocus();
            grid->FocusCell(name, 1);
            QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(grid->Cells(name, 1), QStringLiteral("砂質土"));
        },
        classes->GetKind(), classes));
    ASSERT_EQ(classes->GetDataCount(), 1);
    EXPECT_EQ(classes->GetCellText(symbol, 0), QStringLiteral("SM"));
    EXPECT_EQ(classes->GetCellText(name, 0), QStringLiteral("砂質土"));
    EXPECT_EQ(classes->GetCellText(comment, 0), remark);

    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("codes.gxr"));
    ASSERT_TRUE(document()->SaveToFile(project));
    document()->Clear();
    ASSERT_TRUE(document()->Open(project));
    classes = SimpleTest(QStringLiteral("B0051"));
    ASSERT_NE(classes, nullptr);
    ASSERT_EQ(classes->GetDataCount(), 1);
    EXPECT_EQ(classes->GetCellText(symbol, 0), QStringLiteral("SM"));
    EXPECT_EQ(classes->GetCellText(name, 0), QStringLiteral("砂質土"));
    EXPECT_EQ(classes->GetCellText(comment, 0), remark);
}

// Every edit window shows its real-number columns in five decimals, its depth
// columns in two, and other columns as their text.
TEST_F(SimpleEditTest, RealColumnsOfEveryEditWindowShowFiveDecimals)
{
    struct Window {
        const char* what;
        std::function<bool(QWidget*, organize::TBasicTest*)> show;
        const char16_t* code;
    };
    std::vector<Window> windows;
    for (int kind : {2, 3, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 34, 35})
        windows.push_back({"simple",
                           [kind](QWidget* o, organize::TBasicTest* t) { return ShowSimpleTestEditDialog(o, t, kind); },
                           nullptr});
    const std::pair<const char16_t*, bool (*)(QWidget*, organize::TBasicTest*)> others[] = {
        {u"A1210", ShowCompactionTestEditDialog},
        {u"A1217", ShowConsolidationTestEditDialog},
        {u"A1204", ShowParticleSizeTestEditDialog},
        {u"A1216", ShowUniaxialCompressionTestEditDialog},
        {u"B0521", ShowTriaxialCompressionTestEditDialog},
        {u"B0560", ShowShearTestEditDialog},
        {u"B1323", ShowLugeonTestEditDialog},
        {u"B1314", ShowPermeabilityTestEditDialog},
        {u"B1521", ShowPlateLoadingTestEditDialog},
        {u"B1531", ShowPoreLoadingTestEditDialog},
        {u"B1122", ShowPSLoggingTestEditDialog},
    };
    for (const auto& [code, show] : others)
        windows.push_back({"own", show, code});
    const int simpleKinds[] = {2, 3, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 34, 35};
    QStringList shown; // "key typed shown" of every real column met
    for (size_t w = 0; w < windows.size(); ++w) {
        const Window& window = windows[w];
        const QString code = window.code ? QString::fromUtf16(window.code) : organize::CodeOfKind(simpleKinds[w]);
        SCOPED_TRACE(code.toStdString());
        document()->Clear();
        AddSite(QStringLiteral("B-1"));
        organize::TBasicTest* doc = AnyTest(code);
        ASSERT_NE(doc, nullptr);
        const QString typed = code == u"B1521" ? QStringLiteral("1.5") : QStringLiteral("0.5");
        messages().scriptAnswer(Answer::Yes);
        runner.script([&](QDialog& dialog) {
            auto& e = dynamic_cast<TTestEditDialog&>(dialog);
            e.show();
            e.activateWindow();
            (void)QTest::qWaitForWindowActive(&e);
            organize::TBasicTest* copy = e.Copy();
            // The first data row, under the caption rows.
            const int row = e.DataSheet->FixedRows();
            for (int col = 1; col < e.DataSheet->ColCount(); ++col) {
                const int c = e.TestColumnOfGridColumn(col);
                if (c < 0)
                    continue;
                const organize::TBasicColumnInfo* column = copy->GetColumn(c);
                bool isFloat = false;
                QString format;
                e.DataSheet->OnGetFloatFormat(e.DataSheet, col, row, isFloat, format);
                if (column->key == u"st_depth" || column->key == u"ed_depth" || column->key == u"depth") {
                    EXPECT_EQ(format, QStringLiteral("%.2f")) << column->key.toStdString();
                    continue;
                }
                EXPECT_EQ(isFloat, column->kind == organize::ColumnReal) << column->key.toStdString();
                if (column->kind != organize::ColumnReal)
                    continue;
                TypeIntoCell(e.DataSheet, col, row, typed);
                shown << column->key + u' ' + e.DataSheet->DisplayText(col, row);
            }
            e.mfCloseClick();
            return e.result();
        });
        EXPECT_TRUE(window.show(owner.get(), doc));
    }
    for (const QString& expected : {QStringLiteral("fine_fraction_content 0.50000"), QStringLiteral("na 0.50000"),
                                    QStringLiteral("cone_index 0.50000"), QStringLiteral("area 1.50000"),
                                    QStringLiteral("deformation_modulus 1.50000")})
        EXPECT_TRUE(shown.contains(expected)) << expected.toStdString();
    // Every real column shows the pattern.
    for (const QString& entry : shown) {
        EXPECT_TRUE(entry.endsWith(u" 0.50000") || entry.endsWith(u" 1.50000")) << entry.toStdString();
    }
}

// Every edit window, laboratory and in-situ: the kind's code, its show
// function, and whether the kind keeps a row on its depths alone.
struct EditWindow {
    QString code;
    std::function<bool(QWidget*, organize::TBasicTest*)> show;
    bool keepsDepthsAlone;
};

std::vector<EditWindow> EveryEditWindow()
{
    std::vector<EditWindow> windows;
    for (int kind : {2, 3, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 34, 35})
        windows.push_back({organize::CodeOfKind(kind),
                           [kind](QWidget* o, organize::TBasicTest* t) { return ShowSimpleTestEditDialog(o, t, kind); },
                           false});
    const std::tuple<const char16_t*, bool (*)(QWidget*, organize::TBasicTest*), bool> others[] = {
        {u"A1210", ShowCompactionTestEditDialog, false},
        {u"A1217", ShowConsolidationTestEditDialog, false},
        {u"A1204", ShowParticleSizeTestEditDialog, false},
        {u"A1216", ShowUniaxialCompressionTestEditDialog, false},
        {u"B0521", ShowTriaxialCompressionTestEditDialog, false},
        {u"B0560", ShowShearTestEditDialog, false},
        {u"B1323", ShowLugeonTestEditDialog, false},
        {u"B1314", ShowPermeabilityTestEditDialog, false},
        {u"B1531", ShowPoreLoadingTestEditDialog, false},
        {u"B1521", ShowPlateLoadingTestEditDialog, true},
        {u"B1122", ShowPSLoggingTestEditDialog, true},
    };
    for (const auto& [code, show, keeps] : others)
        windows.push_back({QString::fromUtf16(code), show, keeps});
    return windows;
}

// The grid column that shows the test column, or -1.
int GridColumnOf(const TTestEditDialog& e, int testColumn)
{
    for (int c = 0; c < e.DataSheet->ColCount(); ++c)
        if (e.TestColumnOfGridColumn(c) == testColumn)
            return c;
    return -1;
}

// Every edit window, laboratory and in-situ, over a row as a delivery may
// leave it: its depths and no value. The close asks whenever the write-back
// would drop that row, and for it alone (a blank row the window adds goes
// unasked); No keeps the window and every row, and only after Yes do the rows
// the question named go. The site tests that keep a row on its depths keep
// it, and ask nothing.
TEST_F(SimpleEditTest, EveryEditWindowAsksBeforeItsWriteBackDropsARow)
{
    const QString question =
        QStringLiteral("サイト・ボーリングが設定されていないなど完全でないデータ行は削除されますが宜しいですか");
    const std::vector<EditWindow> windows = EveryEditWindow();

    const auto countAsked = [&] {
        int asked = 0;
        for (const auto& call : messages().calls())
            asked += call.text == question ? 1 : 0;
        return asked;
    };
    for (const EditWindow& window : windows) {
        SCOPED_TRACE(window.code.toStdString());
        document()->Clear();
        TSite* site = AddSite(QStringLiteral("B-1"));
        organize::TBasicTest* doc = AnyTest(window.code);
        ASSERT_NE(doc, nullptr);
        // The row: its site and depths, nothing more.
        organize::TBasicData* row = nullptr;
        if (auto* simple = dynamic_cast<organize::TSimpleTest*>(doc))
            row = simple->AppendData();
        else if (auto* plate = dynamic_cast<organize::TPlateLoadingTest*>(doc))
            row = plate->AppendData();
        else if (auto* ps = dynamic_cast<organize::TPSLoggingTest*>(doc))
            row = ps->AppendData();
        ASSERT_NE(row, nullptr);
        row->SetSiteId(site->GetId());
        for (const auto& [key, depth] : {std::pair{"st_depth", "1.00"}, {"depth", "1.00"}, {"ed_depth", "2.00"}}) {
            const int32_t c = doc->FindColumn(QString::fromLatin1(key));
            QString text = QString::fromLatin1(depth);
            if (c != quarn::NoValueInt)
                ASSERT_TRUE(doc->SetCellText(c, 0, text)) << key;
        }
        ASSERT_EQ(doc->GetDataCount(), 1);

        messages().clear();
        messages().scriptAnswer(Answer::No);
        messages().scriptAnswer(Answer::Yes);
        int opened = 0;
        runner.script([&](QDialog& dialog) {
            auto& e = dynamic_cast<TTestEditDialog&>(dialog);
            e.show();
            e.activateWindow();
            (void)QTest::qWaitForWindowActive(&e);
            opened = e.Copy()->GetDataCount();
            const int rows = opened;
            const int depthCol = e.Copy()->FindColumn(QStringLiteral("depth")) != quarn::NoValueInt
                                     ? e.Copy()->FindColumn(QStringLiteral("depth"))
                                     : e.Copy()->FindColumn(QStringLiteral("st_depth"));
            e.mfCloseClick();
            if (countAsked() == 0)
                return e.result();
            // No: the window stays with every row as it was.
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(e.Copy()->GetDataCount(), rows);
            EXPECT_EQ(e.Copy()->GetCellText(depthCol, e.DataIndices().at(0)), QStringLiteral("1.00"));
            e.mfCloseClick();
            EXPECT_FALSE(e.isVisible());
            return e.result();
        });
        EXPECT_TRUE(window.show(owner.get(), doc));
        // Asked exactly when the write-back dropped the delivered row; the
        // window's own blank row goes unasked.
        const int kept = window.keepsDepthsAlone ? 1 : 0;
        EXPECT_EQ(doc->GetDataCount(), kept);
        EXPECT_EQ(countAsked(), kept < 1 ? 2 : 0);
        EXPECT_EQ(messages().unscriptedQuestions(), 0);
    }
}

// Every edit window, opened on a test without rows and closed without typing,
// a second site's tab visited: nothing asked, nothing written, no change
// told. The same window with a top depth typed into its blank row, and
// nothing else, asks, and Yes lets the row go.
TEST_F(SimpleEditTest, EveryEditWindowClosedUntypedAsksNothing)
{
    const QString question =
        QStringLiteral("サイト・ボーリングが設定されていないなど完全でないデータ行は削除されますが宜しいですか");
    for (const EditWindow& window : EveryEditWindow()) {
        SCOPED_TRACE(window.code.toStdString());
        document()->Clear();
        AddSite(QStringLiteral("B-1"));
        AddSite(QStringLiteral("B-2"));
        organize::TBasicTest* doc = AnyTest(window.code);
        ASSERT_NE(doc, nullptr);
        document()->SetModified(false);

        messages().clear();
        runner.script([&](QDialog& dialog) {
            auto& e = dynamic_cast<TTestEditDialog&>(dialog);
            e.show();
            e.activateWindow();
            (void)QTest::qWaitForWindowActive(&e);
            QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(1).center());
            QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(0).center());
            EXPECT_GE(e.Copy()->GetDataCount(), 2);
            e.mfCloseClick();
            EXPECT_FALSE(e.isVisible());
            return e.result();
        });
        EXPECT_TRUE(window.show(owner.get(), doc));
        EXPECT_FALSE(messages().texts().contains(question));
        EXPECT_EQ(messages().unscriptedQuestions(), 0);
        EXPECT_EQ(doc->GetDataCount(), 0);
        EXPECT_FALSE(document()->IsModified());

        messages().clear();
        messages().scriptAnswer(Answer::Yes);
        runner.script([&](QDialog& dialog) {
            auto& e = dynamic_cast<TTestEditDialog&>(dialog);
            e.show();
            e.activateWindow();
            (void)QTest::qWaitForWindowActive(&e);
            int top = e.Copy()->FindColumn(QStringLiteral("st_depth"));
            if (top == quarn::NoValueInt)
                top = e.Copy()->FindColumn(QStringLiteral("depth"));
            const int col = GridColumnOf(e, top);
            EXPECT_GE(col, 0);
            if (col >= 0)
                TypeIntoCell(e.DataSheet, col, 1, QStringLiteral("1.00"));
            e.mfCloseClick();
            EXPECT_FALSE(e.isVisible());
            return e.result();
        });
        EXPECT_TRUE(window.show(owner.get(), doc));
        EXPECT_EQ(messages().texts().count(question), 1);
        EXPECT_EQ(messages().unscriptedQuestions(), 0);
        EXPECT_EQ(doc->GetDataCount(), 0);
    }
}

TEST_F(SimpleEditTest, NoToAddingASiteReturnsToTheTabLeft)
{
    TSite* b1 = AddSite(QStringLiteral("B-1"));
    Row(b1, QStringLiteral("1"), QStringLiteral("1.00"), QStringLiteral("1.50"), QStringLiteral("10.0"));
    int added = 0;
    quarn::platform::SetAddSiteRunner([&](QWidget*, int32_t&, QString&) {
        ++added;
        return false;
    });
    messages().scriptAnswer(Answer::No);
    messages().scriptAnswer(Answer::Yes); // closing: the blank row
    EXPECT_TRUE(Edit([&](TSimpleTestEditDialog& e) {
        const QString before = e.DataSheet->Cells(kWaterCol, 1);
        QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(1).center());
        EXPECT_EQ(e.SiteTabs->currentIndex(), 0);
        EXPECT_EQ(e.DataSheet->Cells(kWaterCol, 1), before);
        EXPECT_EQ(messages().calls().front().text, QStringLiteral("地点・ボーリングを追加しますか?"));
    }));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(test->GetDataCount(), 1);
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(SimpleEditTest, YesAddsASiteThroughTheRunnerAndSelectsIt)
{
    TSite* b1 = AddSite(QStringLiteral("B-1"));
    Row(b1, QStringLiteral("1"), QStringLiteral("1.00"), QStringLiteral("1.50"), QStringLiteral("10.0"));
    quarn::platform::SetAddSiteRunner([&](QWidget*, int32_t& id, QString& name) {
        TSite* site = AddSite(QStringLiteral("B-new"));
        id = site->GetId();
        name = site->GetName();
        return true;
    });
    messages().scriptAnswer(Answer::Yes);
    messages().scriptAnswer(Answer::Yes);
    EXPECT_TRUE(Edit([&](TSimpleTestEditDialog& e) {
        QTest::mouseClick(e.SiteTabs, Qt::LeftButton, {}, e.SiteTabs->tabRect(1).center());
        ASSERT_EQ(e.SiteTabs->count(), 3);
        EXPECT_EQ(e.SiteTabs->currentIndex(), 1);
        EXPECT_EQ(e.SiteTabs->tabText(1), QStringLiteral("B-new"));
        EXPECT_EQ(e.DataSheet->RowCount(), 2);
    }));
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(SimpleEditTest, WithoutSitesAnEmptyRunnerCancels)
{
    EXPECT_FALSE(ShowSimpleTestEditDialog(nullptr, test, 3));
    EXPECT_TRUE(runner.shown().isEmpty());
}

TEST_F(SimpleEditTest, PasteAndTicksGoIntoTheCopyAndSurviveWriteBack)
{
    TSite* b1 = AddSite(QStringLiteral("B-1"));
    Row(b1, QStringLiteral("1"), QStringLiteral("1.00"), QStringLiteral("1.50"), QStringLiteral("10.0"));
    Row(b1, QStringLiteral("2"), QStringLiteral("2.00"), QStringLiteral("2.50"), QStringLiteral("20.0"));
    messages().scriptAnswer(Answer::Yes);
    EXPECT_TRUE(Edit([&](TSimpleTestEditDialog& e) {
        ClickCell(e.DataSheet, kRejectCol, 2);
        EXPECT_TRUE(e.Copy()->IsDataRejected(e.DataIndices()[1]));
        QApplication::clipboard();
        e.DataSheet->setFocus();
        e.DataSheet->FocusCell(kWaterCol, 1);
        QTest::keyClick(e.DataSheet, Qt::Key_Delete);
        // Empty is refused for a fixed-decimal value: the stored one shows.
        EXPECT_EQ(e.DataSheet->Cells(kWaterCol, 1), QStringLiteral("10.0"));
        TypeIntoCell(e.DataSheet, kWaterCol, 1, QStringLiteral("abc"));
        EXPECT_EQ(e.Copy()->GetCellText(4, e.DataIndices()[0]), QStringLiteral("10.0"));
        TypeIntoCell(e.DataSheet, kWaterCol, 1, QStringLiteral("11.25"));
        EXPECT_EQ(e.Copy()->GetCellText(4, e.DataIndices()[0]), QStringLiteral("11.3"));
        // One undo takes back the last edit only.
        e.aUndoExecute();
        EXPECT_EQ(e.DataSheet->Cells(kWaterCol, 1), QStringLiteral("10.0"));
        bool state = false;
        ASSERT_TRUE(e.DataSheet->GetCheckBoxState(kRejectCol, 2, state));
        EXPECT_TRUE(state);
    }));
    ASSERT_EQ(test->GetDataCount(), 2);
    EXPECT_FALSE(test->IsDataRejected(0));
    EXPECT_TRUE(test->IsDataRejected(1));
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(SimpleEditTest, LimitCellsOfferTheEmptyTextAndNpAndKeepNp)
{
    organize::TSimpleTest* limits = SimpleTest(QStringLiteral("A1205"));
    ASSERT_NE(limits, nullptr);
    TSite* b1 = AddSite(QStringLiteral("B-1"));
    AddRow(*limits, AddSample(b1, QStringLiteral("1"), QStringLiteral("1.00"), QStringLiteral("1.50")));
    // Grid column of test column c is c (the site column is left out, the
    // row header added).
    EXPECT_TRUE(Edit(
        [&](TSimpleTestEditDialog& e) {
            TEditorType editor = edNone;
            e.DataSheet->OnGetEditorType(e.DataSheet, 4, 1, editor);
            EXPECT_EQ(editor, edComboList);
            EXPECT_EQ(e.FirstChoices.size(), 2);
            e.DataSheet->OnGetEditorType(e.DataSheet, 5, 1, editor);
            EXPECT_EQ(editor, edComboEdit);
            e.DataSheet->OnGetEditorProp(e.DataSheet, 5, 1);
            EXPECT_EQ(e.DataSheet->EditCombo.Items, (QStringList{QString(), QStringLiteral("NP")}));
            TypeIntoCell(e.DataSheet, 5, 1, QStringLiteral("NP"));
            TypeIntoCell(e.DataSheet, 6, 1, QStringLiteral("25.0"));
            e.aUndoExecute();
            e.aUndoExecute();
            e.FillGrid(false);
            TypeIntoCell(e.DataSheet, 5, 1, QStringLiteral("NP"));
            e.FillGrid(false);
            EXPECT_EQ(e.DataSheet->Cells(5, 1), QStringLiteral("NP"));
        },
        7, limits));
    EXPECT_EQ(limits->GetCellText(5, 0), QStringLiteral("NP"));
}

} // namespace
} // namespace wintest
