// The laboratory test result table and its setup dialog: the grid's shape
// for what is shown, each group's values under its own heading, the
// group rules (fines, test conditions, lines), units by option, tabs by
// site and layer, the copied value block, and the setup's stored flags.

#include "Testwindowstestsupport.h"

#include "document/Documentoptions.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Labotestsetting.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Uniaxialcompressiontest.h"
#include "platform/widgets/Takeintabhooks.h"
#include "windows/tests/Labotestresulttablefrm.h"
#include "windows/tests/Labotestresulttablesetupdlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

namespace wintest {
namespace {

// Builds the result table form over rows made in the test, then reads its grid cell by cell. A
// test adds samples and rows, picks the shown items in the organize manager's settings, and opens
// the form, which turns each sample into one column and each shown item into a block of rows.
// Options and flags are read when the grid is built, so they must be set before the form opens or
// be followed by a rebuild. The enumerators index both the settings and the setup dialog's list,
// so their order must match those two.
enum Item {
    WetDensity, DryDensity, Density, WaterContent, VoidRatio, Saturation, ParticleSize, Consistency,
    Classification, Consolidation, Uniaxial, Shear, Compaction, Cbr, Cone, Permeability
};

// Every test starts with one site and all items hidden, so a row number in a test depends only on
// the items that test turns on. Columns 0 to 4 hold the headings and rows 0 and 1 the sample
// number and depth. The first value is therefore at column 5, row 2.
class ResultTableTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        site = AddSite(QStringLiteral("B-1"));
        ShowOnly({});
    }

    // Looked up at each call and returned by reference, so a change made here reaches the settings
    // of the manager that is current at that moment.
    static organize::TLaboTestSetting& setting() { return GetCurrentOrganizeManager()->laboTestSetting; }

    // Replaces the whole selection instead of adding to it: all flags are cleared first, then the
    // listed ones set. An empty list leaves everything hidden. A form that is already open does
    // not follow until its grid is rebuilt.
    static void ShowOnly(std::initializer_list<Item> items)
    {
        for (int i = 0; i < organize::TLaboTestSetting::ItemCount; ++i)
            setting().GetItem(i).show = false;
        for (Item i : items)
            setting().GetItem(i).show = true;
    }

    // A row of the test for the sample, the values set by key.
    organize::TSimpleData* Row(const QString& code, TSampleId* sample,
                               std::initializer_list<std::pair<const char*, const char*>> values)
    {
        // Values go in as text under their key, not under a column number, so a test does not
        // depend on the order of the value columns. The row is returned so that a caller can still
        // change its code.
        organize::TSimpleTest* test = SimpleTest(code);
        EXPECT_NE(test, nullptr) << code.toStdString();
        organize::TSimpleData* row = AddRow(*test, sample);
        for (const auto& [key, value] : values) {
            const int32_t index = row->FindValueIndex(QString::fromUtf8(key));
            EXPECT_GE(index, 0) << key;
            row->SetValueText(index, QString::fromUtf8(value));
        }
        return row;
    }

    // The form is not run modally, so the test can go on reading it. It has both a parent and a
    // unique_ptr; that works because a QObject leaves its parent when deleted, as long as the form
    // goes before the owner does.
    std::unique_ptr<TLaboTestResultTableForm> Open()
    {
        auto form = std::make_unique<TLaboTestResultTableForm>(owner.get());
        form->FillTabs();
        return form;
    }

    // Set anew in SetUp; the site most samples are put on, and the one behind the first tab after
    // "全体".
    TSite* site = nullptr;
};

TEST_F(ResultTableTest, ShapeWithoutSamplesAndWithEveryItemOff)
{
    auto form = Open();
    TAdvStringGrid* grid = form->DataSheet;
    // Five heading columns plus one: with no sample a single empty value column remains, so that
    // the grid still has a part that is not fixed.
    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->FixedCols(), 5);
    EXPECT_EQ(grid->FixedRows(), 2);
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("試料番号"));
    EXPECT_EQ(grid->Cells(0, 1), QStringLiteral("深度(GL-m)"));
    // A span counts the extra cells, not the total: (4, 0) covers columns 0 to 4 in one row, and
    // (0, 0) means not merged.
    EXPECT_EQ(grid->CellSpan(0, 0), QPoint(4, 0));
    EXPECT_EQ(grid->ColWidths(1), 64);
    EXPECT_EQ(grid->ColWidths(4), 50);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("室内試験結果一覧表"));

    // Every item on: the heights of the table's groups.
    for (int i = 0; i < organize::TLaboTestSetting::ItemCount; ++i)
        setting().GetItem(i).show = true;
    // The flags were changed behind the open form, so the grid is rebuilt by hand; the tab itself
    // did not change and sends no signal.
    form->DataTabsChange();
    // The sum follows the order of the groups after the two heading rows: six single-row items
    // from wet density to saturation, then particle size 9, consistency 3, classification 2,
    // consolidation 3, unconfined 4, shear 5, compaction 3, CBR 6, cone 2 and permeability 2,
    // which makes 47 rows.
    EXPECT_EQ(grid->RowCount(), 2 + 6 + 9 + 3 + 2 + 3 + 4 + 5 + 3 + 6 + 2 + 2);
    EXPECT_EQ(grid->Cells(0, 2), QStringLiteral("一般"));
    // The first six items share one group heading, in row 2 and the five rows below it.
    EXPECT_EQ(grid->CellSpan(0, 2), QPoint(0, 5));
    // Shear: "全応力" over two rows, its sub-names beside.
    const int shear = 2 + 6 + 9 + 3 + 2 + 3 + 4;
    EXPECT_EQ(grid->Cells(0, shear), QStringLiteral("せん断"));
    EXPECT_EQ(grid->Cells(1, shear + 1), QStringLiteral("全応力"));
    EXPECT_EQ(grid->CellSpan(1, shear + 1), QPoint(0, 1));
    EXPECT_EQ(grid->Cells(2, shear + 2), QStringLiteral("せん断抵抗角"));
    EXPECT_EQ(grid->Cells(3, shear + 4), QStringLiteral("φ'"));
    EXPECT_EQ(grid->Cells(4, shear + 4), QStringLiteral("度"));
    // A name without symbol or unit spans to the unit column.
    EXPECT_EQ(grid->Cells(1, shear), QStringLiteral("試験条件"));
    EXPECT_EQ(grid->CellSpan(1, shear), QPoint(3, 0));
}

TEST_F(ResultTableTest, AnAbsentTestLeavesItsRowsAndLaterGroupsStayInPlace)
{
    // With these four items the rows are density 2, water content 3, particle size 4 to 12 and
    // classification 13 and 14. Each sample gets only one of the tests, so a value that slipped to
    // another row or column would show.
    ShowOnly({Density, WaterContent, ParticleSize, Classification});
    TSampleId* a = AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.40"));
    TSampleId* b = AddSample(site, QStringLiteral("T-2"), QStringLiteral("2.00"), QStringLiteral("2.40"));
    Row(QStringLiteral("A1203"), b, {{"water_content", "23.4"}});
    Row(QStringLiteral("B0051"), a, {{"ground_material_class", "砂質土"}, {"classification_symbol", "SF"}});
    auto form = Open();
    TAdvStringGrid* grid = form->DataSheet;
    // Both samples have a column although neither has a row in every shown test: five heading
    // columns plus two.
    ASSERT_EQ(grid->ColCount(), 7);
    EXPECT_EQ(grid->Cells(5, 0), QStringLiteral("T-1"));
    EXPECT_EQ(grid->Cells(6, 1), QStringLiteral("2.00～2.40"));
    // No particle density test: row 2 empty; water content of b only.
    EXPECT_EQ(grid->Cells(5, 2), QString());
    EXPECT_EQ(grid->Cells(5, 3), QString());
    EXPECT_EQ(grid->Cells(6, 3), QStringLiteral("23.4"));
    // No particle-size test: its nine rows empty, classification below them.
    for (int r = 4; r < 13; ++r)
        EXPECT_EQ(grid->Cells(5, r), QString()) << r;
    EXPECT_EQ(grid->Cells(0, 13), QStringLiteral("分類"));
    EXPECT_EQ(grid->Cells(5, 13), QStringLiteral("砂質土"));
    EXPECT_EQ(grid->Cells(5, 14), QStringLiteral("SF"));
    EXPECT_EQ(grid->Cells(6, 13), QString());
    // Building the table only reads the data and must not mark the document as changed.
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(ResultTableTest, ShearConsolidationAndPermeabilityRules)
{
    // The blocks follow each other: consolidation in rows 2 to 4, shear in rows 5 to 9,
    // permeability in rows 10 and 11.
    ShowOnly({Consolidation, Shear, Permeability});
    struct Case {
        const char* shearCode;
        const char* condition;
        const char* consolidationCode;
        const char* method;
        const char* permeabilityCode;
        const char* permeabilityMethod;
    };
    // Each case pairs a row's code with the text expected for it. The codes B9999 and X0000 are
    // there for the fallbacks, which differ: an unknown shear code leaves the condition empty,
    // while an unknown permeability code shows "不明".
    const Case cases[] = {
        {"B0560", "圧密定体積一面せん断", "A1217", "段階載荷", "A1218", "土の透水試験"},
        {"B0561", "圧密定圧一面せん断", "A1227", "定ひずみ速度載荷", "X0000", "不明"},
        {"B0551", "中空円筒供試体によるねじりせん断", "A1227", "定ひずみ速度載荷", "A1218", "土の透水試験"},
        {"B9999", "", "A1217", "段階載荷", "A1218", "土の透水試験"},
    };
    int k = 0;
    for (const Case& c : cases) {
        // One sample for each case, a metre deeper every time (1.00, 2.00, 3.00, 4.00), so case k
        // is expected in column 5 + k.
        TSampleId* sample = AddSample(site, QStringLiteral("S%1").arg(k), QString::number(k + 1) + QStringLiteral(".00"),
                                      QString::number(k + 1) + QStringLiteral(".50"));
        // The regular total stress pair is left unset while the effective stress has both a
        // regular and an over-consolidated c. The table has to choose for each stress on its own:
        // 12.0 and 30.0 for the total, 5.0 and 33.0 for the effective, and never the 9.0.
        organize::TSimpleData* shear = Row(QStringLiteral("B0560"), sample,
                                           {{"total_stress_over_compression_c", "12.0"},
                                            {"total_stress_over_compression_f", "30.0"},
                                            {"effective_stress_regular_compression_c", "5.0"},
                                            {"effective_stress_regular_compression_f", "33.0"},
                                            {"effective_stress_over_compression_c", "9.0"}});
        // The row is made under one test, whose keys are known, and takes the case's code
        // afterwards. The expected text thus depends on the code of the row, not on the test that
        // holds it.
        shear->SetCode(QString::fromLatin1(c.shearCode));
        Row(QStringLiteral("A1217"), sample, {{"compression_index", "0.52"}})->SetCode(QString::fromLatin1(c.consolidationCode));
        Row(QStringLiteral("A1218"), sample, {})->SetCode(QString::fromLatin1(c.permeabilityCode));
        ++k;
    }
    auto form = Open();
    TAdvStringGrid* grid = form->DataSheet;
    ASSERT_EQ(grid->RowCount(), 2 + 3 + 5 + 2);
    for (k = 0; k < 4; ++k) {
        const int col = 5 + k;
        EXPECT_EQ(grid->Cells(col, 2), QString::fromUtf8(cases[k].method)) << k;
        // The consolidation row has only its compression index set, 0.52. The cell is checked for
        // being filled, not for its number format.
        EXPECT_FALSE(grid->Cells(col, 3).isEmpty()) << k;
        EXPECT_EQ(grid->Cells(col, 5), QString::fromUtf8(cases[k].condition)) << k;
        // Empty regular total c: the over-consolidated pair; effective
        // stress decided by its own regular c.
        EXPECT_EQ(grid->Cells(col, 6).toDouble(), 12.0) << k;
        EXPECT_EQ(grid->Cells(col, 7).toDouble(), 30.0) << k;
        EXPECT_EQ(grid->Cells(col, 8).toDouble(), 5.0) << k;
        EXPECT_EQ(grid->Cells(col, 9).toDouble(), 33.0) << k;
        EXPECT_EQ(grid->Cells(col, 10), QString::fromUtf8(cases[k].permeabilityMethod)) << k;
    }
}

TEST_F(ResultTableTest, ParticleSizeFinesAsOneTotalShowInOneMergedCell)
{
    ShowOnly({ParticleSize});
    TSampleId* a = AddSample(site, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1.40"));
    TSampleId* b = AddSample(site, QStringLiteral("B"), QStringLiteral("2.00"), QStringLiteral("2.40"));
    // Sample A has only the total of the fines, sample B has silt and clay apart (30.0 + 12.5 =
    // 42.5). The total is given for both, so its presence alone must not cause the merge.
    Row(QStringLiteral("A1204"), a, {{"sand", "40.0"}, {"fine_pc", "42.0"}, {"max_size", "9.5"}});
    Row(QStringLiteral("A1204"), b, {{"silt", "30.0"}, {"clay", "12.5"}, {"fine_pc", "42.5"}});
    auto form = Open();
    TAdvStringGrid* grid = form->DataSheet;
    EXPECT_EQ(grid->Cells(5, 4).toDouble(), 40.0);
    EXPECT_EQ(grid->Cells(5, 5), QStringLiteral("42.0"));
    // The silt cell in row 5 takes in the clay cell in row 6, so that 42.0 reads as the sum of
    // both and not as silt.
    EXPECT_EQ(grid->CellSpan(5, 5), QPoint(0, 1));
    EXPECT_EQ(grid->Cells(5, 7).toDouble(), 9.5);
    EXPECT_EQ(grid->Cells(6, 5).toDouble(), 30.0);
    EXPECT_EQ(grid->Cells(6, 6).toDouble(), 12.5);
    // The merge belongs to one sample's column; the neighbour with separate values keeps two
    // cells.
    EXPECT_EQ(grid->CellSpan(6, 5), QPoint(0, 0));
}

TEST_F(ResultTableTest, ANonPlasticSoilShowsNpNotMinusOne)
{
    ShowOnly({Consistency});
    TSampleId* a = AddSample(site, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1.40"));
    TSampleId* b = AddSample(site, QStringLiteral("B"), QStringLiteral("2.00"), QStringLiteral("2.40"));
    // Here -1.0 is the stored mark for a non-plastic soil, not a measured value. The liquid limit
    // is a real number and must stay one, and sample B shows that ordinary limits pass through
    // unchanged.
    Row(QStringLiteral("A1205"), a,
        {{"liquid_limit", "35.0"}, {"plastic_limit", "-1.0"}, {"plasticity_index", "-1.0"}});
    Row(QStringLiteral("A1205"), b,
        {{"liquid_limit", "45.0"}, {"plastic_limit", "20.0"}, {"plasticity_index", "25.0"}});
    auto form = Open();
    TAdvStringGrid* grid = form->DataSheet;
    EXPECT_EQ((QStringList{grid->Cells(5, 2), grid->Cells(5, 3), grid->Cells(5, 4)}),
              (QStringList{QStringLiteral("35.0"), QStringLiteral("NP"), QStringLiteral("NP")}));
    EXPECT_EQ((QStringList{grid->Cells(6, 2), grid->Cells(6, 3), grid->Cells(6, 4)}),
              (QStringList{QStringLiteral("45.0"), QStringLiteral("20.0"), QStringLiteral("25.0")}));
}

TEST_F(ResultTableTest, UnconfinedShowsTheSecondLineOnlyWhenThereIsOne)
{
    ShowOnly({Uniaxial});
    auto* test = dynamic_cast<organize::TUniaxialCompressionTest*>(AnyTest(QStringLiteral("A1216")));
    ASSERT_NE(test, nullptr);
    organize::TSimpleData* two =
        AddRow(*test, AddSample(site, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1.50")));
    test->DefineValueFormats(two);
    two->SetRowCount(2);
    AddRow(*test, AddSample(site, QStringLiteral("B"), QStringLiteral("2.00"), QStringLiteral("2.50")));
    const char* strengths[] = {"100", "120", "90"};
    for (int line = 0; line < 3; ++line) {
        QString text = QString::fromLatin1(strengths[line]);
        // The line number counts over all data rows, so 100 and 120 go to the two lines of A and
        // 90 goes to B.
        ASSERT_TRUE(test->SetCellText(4, line, text)) << line;
    }
    // Selects the second line before the table is built. The table has to find the first line's
    // 100 all the same, and must put this selection back after reading both lines.
    two->SetSubLine(1);
    auto form = Open();
    TAdvStringGrid* grid = form->DataSheet;
    // The group shows the first line's strength in its first row and the second line's in its
    // third, so B, with one line, leaves row 4 empty.
    EXPECT_EQ(grid->Cells(5, 2).toDouble(), 100.0);
    EXPECT_EQ(grid->Cells(5, 4).toDouble(), 120.0);
    EXPECT_EQ(grid->Cells(6, 2).toDouble(), 90.0);
    EXPECT_EQ(grid->Cells(6, 4), QString());
    // The row's own selected line is left as it was.
    EXPECT_EQ(two->GetSubLine(), 1);
}

// Each value in the unit beside it, for every option: the unconfined
// compression strength stays in the tests' kN/m² (the modulus option is no
// stress unit), the permeability moves to cm/s where the heading says so.
TEST_F(ResultTableTest, EachValueIsInTheUnitShownBesideItForEveryOption)
{
    // Wet density is in row 2, the unconfined group in rows 3 to 6 and permeability in rows 7 and
    // 8, with the method above the value.
    ShowOnly({WetDensity, Uniaxial, Permeability});
    TSampleId* sample = AddSample(site, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1.50"));
    Row(QStringLiteral("A1225"), sample, {{"wet_density", "1.850"}});
    // Stored in m/s. In cm/s the number is a hundred times as large: 1.84E-5 becomes 1.84E-3.
    Row(QStringLiteral("A1218"), sample, {{"permeability", "1.84E-5"}});
    // A zero is zero in either unit.
    TSampleId* zero = AddSample(site, QStringLiteral("Z"), QStringLiteral("2.00"), QStringLiteral("2.50"));
    Row(QStringLiteral("A1218"), zero, {{"permeability", "0"}});
    auto* uniaxial = dynamic_cast<organize::TUniaxialCompressionTest*>(AnyTest(QStringLiteral("A1216")));
    ASSERT_NE(uniaxial, nullptr);
    organize::TSimpleData* strength = AddRow(*uniaxial, sample);
    uniaxial->DefineValueFormats(strength);
    QString strengthText = QStringLiteral("72.9");
    ASSERT_TRUE(uniaxial->SetCellText(4, 0, strengthText));
    struct Case {
        quarn::ecDensityUnit density;
        quarn::ecPressureUnit stress;
        ecPermeabilityUnit permeability;
        const char* densityText;
        const char* permeabilityText;
        double permeabilityValue;
    };
    // The density options differ in the heading alone, since 1 g/cm³ equals 1 Mg/m³ and 1.85 stays
    // 1.85. The automatic permeability option gives the same result as centimetres. The modulus
    // unit is varied to show that it does not reach the strengths.
    const Case cases[] = {
        {quarn::ecDensityUnit::g_cm3, quarn::ecPressureUnit::MN_m2, ecPermeabilityUnit::meter, "g/c㎥", "m/秒",
         1.84e-5},
        {quarn::ecDensityUnit::Mg_m3, quarn::ecPressureUnit::kN_m2, ecPermeabilityUnit::centimeter, "Mg/㎥", "cm/秒",
         1.84e-3},
        {quarn::ecDensityUnit::Mg_m3, quarn::ecPressureUnit::MN_m2, ecPermeabilityUnit::automatic, "Mg/㎥", "cm/秒",
         1.84e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.permeabilityText);
        document()->GetOptions().SetDensityUnit(c.density);
        document()->GetOptions().SetDeformationModulusUnit(c.stress);
        document()->GetOptions().SetPermeabilityUnit(c.permeability);
        // A new form for each case, made after the options are set, so nothing can remain from the
        // units of the case before.
        auto form = Open();
        TAdvStringGrid* grid = form->DataSheet;
        EXPECT_EQ(grid->Cells(4, 2), QString::fromUtf8(c.densityText));
        EXPECT_EQ(grid->Cells(5, 2).toDouble(), 1.85);
        // Rows 3 and 5 are the strengths of the first and the second line; both headings keep the
        // unit, even where the second line has no value.
        EXPECT_EQ(grid->Cells(4, 3), QStringLiteral("kN/㎡"));
        EXPECT_EQ(grid->Cells(4, 5), QStringLiteral("kN/㎡"));
        EXPECT_EQ(grid->Cells(5, 3).toDouble(), 72.9);
        EXPECT_EQ(grid->Cells(4, 8), QString::fromUtf8(c.permeabilityText));
        // Compares the number read back from the cell's text, so the conversion must not leave
        // rounding digits in that text.
        EXPECT_DOUBLE_EQ(grid->Cells(5, 8).toDouble(), c.permeabilityValue) << grid->Cells(5, 8).toStdString();
        EXPECT_EQ(grid->Cells(6, 8), QStringLiteral("0.00E+00"));
    }
}

TEST_F(ResultTableTest, TabsBySiteAndByLayerAndTheCopiedValueBlock)
{
    ShowOnly({WaterContent});
    TSite* other = AddSite(QStringLiteral("B-2"));
    TLayer* layer = document()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("Ac1"));
    ASSERT_NE(layer, nullptr);
    TSampleId* a = AddSample(site, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1.40"));
    // Only sample B gets the layer, so the layer's tab must show B alone.
    TSampleId* b = AddSample(other, QStringLiteral("B"), QStringLiteral("2.00"), QStringLiteral("2.40"), layer->GetId());
    Row(QStringLiteral("A1203"), a, {{"water_content", "11.0"}});
    Row(QStringLiteral("A1203"), b, {{"water_content", "22.0"}});
    auto form = Open();
    TAdvStringGrid* grid = form->DataSheet;
    // The tab for everything comes first, then one for each site: B-1 at index 1 and B-2 at index
    // 2.
    ASSERT_EQ(form->DataTabs->count(), 3);
    EXPECT_EQ(form->DataTabs->tabText(0), QStringLiteral("全体"));
    EXPECT_EQ(form->DataTabs->tabText(2), QStringLiteral("B-2"));
    EXPECT_EQ(grid->ColCount(), 7);

    // Changing the index is enough to rebuild the grid; no call to DataTabsChange is needed here.
    form->DataTabs->setCurrentIndex(2);
    ASSERT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(grid->Cells(5, 0), QStringLiteral("B"));
    EXPECT_EQ(grid->Cells(5, 2).toDouble(), 22.0);

    // Switching the grouping refills the tabs and goes back to the first one, because the old
    // index would point to something else in the new list.
    form->mtByLayer->trigger();
    EXPECT_EQ(form->DataTabs->currentIndex(), 0);
    EXPECT_EQ(form->DataTabs->tabText(0), QStringLiteral("全体"));
    EXPECT_EQ(grid->ColCount(), 7);
    // The layer is looked for at the end, so the test does not depend on how many tabs come before
    // it.
    const int layerTab = form->DataTabs->count() - 1;
    EXPECT_EQ(form->DataTabs->tabText(layerTab), QStringLiteral("Ac1"));
    form->DataTabs->setCurrentIndex(layerTab);
    ASSERT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(grid->Cells(5, 0), QStringLiteral("B"));

    // A tab whose site went gathers nothing (one empty column).
    form->mtByBorSite->trigger();
    form->DataTabs->setCurrentIndex(2);
    document()->GetProjectSiteManager()->DeleteSite(other->GetId());
    // The index is still 2, so the bar sends no signal and the rebuild is asked for by hand. The
    // tab list is not refilled, which leaves a tab for the deleted site.
    form->DataTabsChange();
    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(grid->Cells(5, 0), QString());

    form->DataTabs->setCurrentIndex(0);
    // Written into the first value cell of the grid only. Finding this text on the clipboard
    // proves that the copy takes what the grid shows and begins at column 5, row 2, past the
    // headings.
    grid->SetCells(5, 2, QStringLiteral("typed"));
    form->meCopyAll->trigger();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("typed"))) << copied.toStdString();
    for (const char* heading : {"試料番号", "自然含水比", "1.00", "wn"})
        EXPECT_FALSE(copied.contains(QString::fromUtf8(heading))) << heading;
}

// The tabs are filled without Qt measuring every tab at every insertion;
// the bar must end exactly as a plain one filled tab by tab, hidden or shown.
TEST_F(ResultTableTest, ManyTabsEndAsAPlainTabBarFilledTabByTab)
{
    ShowOnly({WaterContent});
    // With the site from SetUp this makes 40 sites. The texts end in zero to six wide characters,
    // so the tabs differ in width and a wrong measure shifts every tab after it.
    for (int i = 2; i <= 40; ++i)
        AddSite(QStringLiteral("B-%1%2").arg(i).arg(QString(i % 7, u'長')));
    auto form = Open();
    QTabBar* tabs = form->DataTabs;
    // Builds a second bar with the same texts and layout properties inside the same form, so both
    // inherit the same style and font, and compares them tab by tab. The bar lives only as long as
    // the call. A failed ASSERT in here leaves the lambda, not the test.
    const auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        QTabBar plain(form.get());
        plain.setShape(tabs->shape());
        plain.setExpanding(tabs->expanding());
        plain.setUsesScrollButtons(tabs->usesScrollButtons());
        for (int i = 0; i < tabs->count(); ++i)
            plain.addTab(tabs->tabText(i));
        plain.setCurrentIndex(tabs->currentIndex());
        plain.setGeometry(tabs->geometry());
        if (tabs->isVisible())
            plain.show();
        // The forty sites and the tab for everything.
        ASSERT_EQ(tabs->count(), 41);
        EXPECT_EQ(tabs->sizeHint(), plain.sizeHint());
        EXPECT_EQ(tabs->minimumSizeHint(), plain.minimumSizeHint());
        for (int i = 0; i < tabs->count(); ++i) {
            EXPECT_TRUE(tabs->isTabVisible(i)) << i;
            EXPECT_EQ(tabs->tabRect(i), plain.tabRect(i)) << i;
        }
    };
    compare("hidden");
    form->show();
    (void)QTest::qWaitForWindowExposed(form.get());
    // Refills the bar twice while it is on screen, since a visible bar lays itself out at other
    // moments than a hidden one.
    form->mtByLayer->trigger();
    form->mtByBorSite->trigger();
    compare("shown");
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_GT(tabs->tabRect(i).width(), 0) << i;
}

TEST_F(ResultTableTest, SetupDisablesItemsWithoutTestsAndStoresOnOkOnly)
{
    TSampleId* a = AddSample(site, QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1.40"));
    Row(QStringLiteral("A1203"), a, {{"water_content", "11.0"}});
    Row(QStringLiteral("A1204"), a, {{"sand", "40.0"}});
    // Consistency is switched on although no such test exists; the setup dialog has to deal with
    // that stale flag.
    ShowOnly({Consistency, WaterContent});
    // Clears what the preparation may have left, so that the check at the end speaks only of the
    // dialog.
    document()->SetModified(false);

    // OK after ticking particle size: consistency (no test) stored off.
    runner.script([](QDialog& dialog) {
        auto& setup = dynamic_cast<TLaboTestResultTableSetupDialog&>(dialog);
        EXPECT_EQ(setup.windowTitle(), QStringLiteral("室内試験結果一覧表表示項目設定"));
        QListWidget* list = setup.ItemList;
        EXPECT_EQ(list->count(), 16);
        EXPECT_EQ(list->item(Consistency)->text(), QStringLiteral("コンシステンシー特性"));
        EXPECT_FALSE(list->item(Consistency)->flags() & Qt::ItemIsEnabled);
        EXPECT_EQ(list->item(Consistency)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(list->item(WaterContent)->flags() & Qt::ItemIsEnabled);
        EXPECT_EQ(list->item(WaterContent)->checkState(), Qt::Checked);
        EXPECT_EQ(list->item(ParticleSize)->checkState(), Qt::Unchecked);
        // isVisibleTo asks whether the button itself is hidden, whatever the state of the dialog
        // around it.
        EXPECT_FALSE(setup.AddItemButton->isVisibleTo(&setup));
        list->item(ParticleSize)->setCheckState(Qt::Checked);
        setup.OkButton->click();
        return dialog.result();
    });
    auto form = Open();
    // A shown item without its test still has its (empty) rows.
    EXPECT_EQ(form->DataSheet->RowCount(), 2 + 1 + 3);
    form->msSetting->trigger();
    EXPECT_FALSE(setting().GetItem(Consistency).show.GetValue());
    EXPECT_TRUE(setting().GetItem(ParticleSize).show.GetValue());
    EXPECT_TRUE(setting().GetItem(WaterContent).show.GetValue());
    // Consistency lost its three rows and particle size brought nine, with water content in
    // between unchanged: 12 rows.
    EXPECT_EQ(form->DataSheet->RowCount(), 2 + 1 + 9);

    // Cancel after changing ticks: nothing stored, rebuilt all the same.
    runner.script([](QDialog& dialog) {
        auto& setup = dynamic_cast<TLaboTestResultTableSetupDialog&>(dialog);
        setup.ItemList->item(WaterContent)->setCheckState(Qt::Unchecked);
        setup.CancelButton->click();
        return dialog.result();
    });
    // Changed directly, without telling the form, so the grid still has the nine rows. After the
    // cancel it has 2 + 1 = 3, which only a rebuild can bring about.
    setting().GetItem(ParticleSize).show = false;
    form->msSetting->trigger();
    EXPECT_TRUE(setting().GetItem(WaterContent).show.GetValue());
    EXPECT_EQ(form->DataSheet->RowCount(), 3);
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(ResultTableTest, TheTakeInTabButtonOpensTheTableModally)
{
    const auto& run = quarn::platform::GetTakeInTabHooks().LaboTestResultTable;
    // Stops the test here if nothing was registered, since the hook is called below.
    ASSERT_TRUE(static_cast<bool>(run));
    bool seen = false;
    // Only the kind of dialog matters: the script notes it and ends the modal run at once with 0.
    runner.script([&seen](QDialog& dialog) {
        seen = dynamic_cast<TLaboTestResultTableForm*>(&dialog) != nullptr;
        return 0;
    });
    run(owner.get());
    EXPECT_TRUE(seen);
    EXPECT_FALSE(document()->IsModified());
}

} // namespace
} // namespace wintest
