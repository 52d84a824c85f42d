// The representative wave-velocity sheet: made by kind, computed from PS
// logging, saved and reopened, its layouts and grids, its settings, its
// reactions to the test and N-value names and the announcement it makes.

#include "Wavetestsupport.h"
#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"
#include "organize/Organizemanager.h"
#include "organize/Psloggingtest.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"

#include <gtest/gtest.h>

#include <cmath>

namespace calctest {
namespace {

using calc::TRepresentivePSCalc;
using calc::TRepresentivePSCalcData;
using calc::TRepresentivePSCalcObject;
using calc::representive_ps::ecCalcMethod;
using calc::representive_ps::TByNValueColumn;
using calc::representive_ps::TByPSColumn;
using calc::representive_ps::TByPSUserColumn;
using calc::representive_ps::TResultColumn;

// The sheet uses this one text as its name, its calculation name and the name it broadcasts, so
// the tests count announcements by it and look for it in load warnings.
const QString kName = QStringLiteral("代表せん断速度");
// Columns are found by these names, and the same names are stored in the project file, so a
// changed spelling breaks both the lookup and the reading of saved rows.
const QString kSByPs = QStringLiteral("S波速度検層より");
const QString kPByPs = QStringLiteral("P波速度検層より");

// The order matters as much as the names: the result indexes of a row count positions in this
// list.
QStringList columnNames(const TRepresentivePSCalcData* row)
{
    QStringList names;
    row->ListColumnNames(names);
    return names;
}

// Lists the child elements in document order, so a comparison also catches elements that changed
// places. A null node gives an empty list and thus a failed comparison instead of a crash.
QStringList childNames(quarn::TXmlNode* node)
{
    QStringList names;
    for (int i = 0; node && i < node->GetCount(); ++i)
        names << node->GetChild(i)->name;
    return names;
}

// One site, layer A down to 7 m: S intervals 150 over 2 m, 200 over 3 m and
// 150 over 2 m, and one P interval of 1500 over the whole layer.
class WaveSheetTest : public WaveTest {
protected:
    // Builds from the bottom up: layer, site, logged intervals, division by layer, then the set
    // that gathers the divided intervals. A set added before the division would have no divided
    // intervals to gather.
    void SetUp() override
    {
        WaveTest::SetUp();
        a = Layer(QStringLiteral("A"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 7.0}});
        // The three S intervals are chosen so that the methods differ: the plain mean is 500 / 3 =
        // 166.67, the mean weighted by length (300 + 600 + 300) / 7 = 171.43, and the mode 150.
        AddInterval(site, 0.0, 2.0, ecPSType::s, 150);
        AddInterval(site, 2.0, 5.0, ecPSType::s, 200);
        AddInterval(site, 5.0, 7.0, ecPSType::s, 150);
        AddInterval(site, 0.0, 7.0, ecPSType::p, 1500);
        Divide();
        // Three S intervals and one P interval, none of them crossing a layer boundary, stay four
        // pieces. A failed assertion here also keeps the test body from running.
        ASSERT_EQ(PS()->GetLayeredDataCount(), 4);
        object = AddWaveSet(nullptr, true, false, false, false);
        ASSERT_NE(object, nullptr);
        // Drops the window calls made while the fixture was built, so a test sees just those it
        // causes.
        windowCalls().clear();
    }
    // Looked up at each call through the current set, so it stays right after rows are rebuilt and
    // after a test points object at another set.
    TRepresentivePSCalcData* rowA() const { return WaveRow(object, a); }
    TByPSColumn* sColumn() const { return ColumnOf<TByPSColumn>(rowA(), kSByPs); }

    // None of these is owned here. A test that reopens the project has to fetch the layer, the set
    // and the rows anew.
    TLayer* a = nullptr;
    TSite* site = nullptr;
    TRepresentivePSCalcObject* object = nullptr;
};

// Follows the fixture's numbers from the column statistics to the adopted values and texts, then
// through each calculation method.
TEST_F(WaveSheetTest, SheetOfKindFiveComputesThePSLoggingStatistics)
{
    calc::TBasicCalc* made = calcs()->FindByKind(5);
    ASSERT_NE(dynamic_cast<TRepresentivePSCalc*>(made), nullptr);
    EXPECT_EQ(made->GetName(), kName);
    EXPECT_EQ(made->GetCalcName(), kName);
    EXPECT_EQ(made->GetUnit(), QStringLiteral("m/sec"));
    EXPECT_EQ(WaveSheet()->GetAccuracy(), quarn::ecAccuracy::sig_degit_2);

    TByPSColumn* s = sColumn();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetSpeedDataCount(), 3);
    // 2 + 3 + 2 m.
    EXPECT_DOUBLE_EQ(s->GetTotalLength(), 7);
    EXPECT_NEAR(s->GetAverage(), 166.667, 0.001);
    EXPECT_NEAR(s->GetWeightedAverage(), 171.429, 0.001);
    EXPECT_DOUBLE_EQ(s->GetMin(), 150);
    EXPECT_DOUBLE_EQ(s->GetMax(), 200);
    // 150 covers 4 m in two intervals, 200 covers 3 m in one.
    EXPECT_EQ(s->GetModesText(), QStringLiteral("150"));
    EXPECT_NEAR(rowA()->GetSResultValue(), 171.429, 0.001);
    EXPECT_DOUBLE_EQ(rowA()->GetPResultValue(), 1500);
    // The sheet's accuracy of two significant digits turns 171.429 into 170; 1500 is unchanged by
    // it.
    EXPECT_EQ(rowA()->GetSResultText(), QStringLiteral("170"));
    EXPECT_EQ(rowA()->GetPResultText(), QStringLiteral("1500"));

    struct Case {
        ecCalcMethod method;
        double expected;
    };
    // The undefined method must give no value. The weighted mean comes last, so the row ends on
    // the method it started with and a value is also seen to return after none.
    for (const Case& c :
         {Case{ecCalcMethod::average, 500.0 / 3}, Case{ecCalcMethod::mode, 150.0},
          Case{ecCalcMethod::undefined, quarn::NoValueDouble}, Case{ecCalcMethod::weighted_average, 1200.0 / 7}}) {
        // No recalculation is asked for here: the adopted value has to follow the method by
        // itself.
        rowA()->SetCalcMethod(c.method);
        // No value is a marker, not a quantity to be near to, so it is tested on its own.
        if (quarn::IsNoValueDouble(c.expected))
            EXPECT_TRUE(quarn::IsNoValueDouble(rowA()->GetSResultValue()));
        else
            EXPECT_NEAR(rowA()->GetSResultValue(), c.expected, 1e-9);
    }
    // The framework's single value is none on this row, not an exception.
    EXPECT_TRUE(quarn::IsNoValueDouble(rowA()->GetResult()));
    // A missing value shows as an empty text, not as a number.
    EXPECT_TRUE(rowA()->GetResultText().isEmpty());
}

// Two speeds that tie for the mode are both listed, but the mode method then adopts neither.
TEST_F(WaveSheetTest, TiedModesAndRejectedCells)
{
    // A second site in the same layer adds 200 over 1 m to the 3 m already there, which levels it
    // with 150.
    TSite* other = SiteWithLayers(QStringLiteral("No.2"), {{a, 4.0}});
    AddInterval(other, 0.0, 1.0, ecPSType::s, 200);
    Divide();
    object->Recalculate();
    // 150 over 4 m against 200 over 4 m.
    TByPSColumn* s = sColumn();
    ASSERT_EQ(s->GetSpeedDataCount(), 4);
    EXPECT_EQ(s->GetModesText(), QStringLiteral("150,200"));
    // With two modes there is no single value to adopt, so the result is none rather than the
    // smaller or the first one.
    rowA()->SetCalcMethod(ecCalcMethod::mode);
    EXPECT_TRUE(quarn::IsNoValueDouble(rowA()->GetSResultValue()));

    // A rejected cell stays listed and counts nowhere; collecting again
    // keeps its flag.
    ASSERT_TRUE(s->SetSpeedDataReject(3, true));
    // Cell 3 is the 1 m of the second site. Without it 200 falls back to 3 m against 4 m of 150,
    // so the tie is gone and the adopted value follows at once.
    EXPECT_EQ(s->GetModesText(), QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(rowA()->GetSResultValue(), 150);
    object->Recalculate();
    ASSERT_EQ(s->GetSpeedDataCount(), 4);
    EXPECT_TRUE(s->GetSpeedData(3)->GetReject());
}

// Reads a stored column whose cells are damaged in different ways, then calculates it, to fix
// which cells survive and what they may contribute.
TEST_F(WaveSheetTest, StoredCellsOfZeroLengthAndDamagedCells)
{
    // The four cells in turn: an empty reference with zero length, no reference element at all, an
    // unreadable reference on a rejected cell, and a speed and length that are not finite. The
    // stored total and mode are unreadable as well.
    const QString text = QStringLiteral(
        "<column><class_name>by_ps</class_name><name>S波速度検層より</name><ps_type>S</ps_type><speeds>"
        "<speed_data><ref_id></ref_id><reject>false</reject><comment/><speed>150</speed><length>0</length>"
        "</speed_data>"
        "<speed_data><reject>false</reject><speed>160</speed><length>1</length></speed_data>"
        "<speed_data><ref_id>x</ref_id><reject>true</reject><speed>170</speed><length>1</length></speed_data>"
        "<speed_data><ref_id></ref_id><reject>false</reject><speed>nan</speed><length>inf</length></speed_data>"
        "</speeds><total_length>x</total_length><modes><mode>abc</mode></modes></column>");
    quarn::TXmlData xml;
    quarn::TXmlNode* node = ParseElement(text, xml);
    ASSERT_NE(node, nullptr);
    // Constructed for the P wave on purpose: the stored ps_type has to replace what the
    // constructor was given.
    TByPSColumn column(rowA(), kSByPs, ecPSType::p);
    ASSERT_TRUE(column.LoadElement(node));
    EXPECT_EQ(column.GetPSType(), ecPSType::s);
    // The cell without reference is named; the others are kept, the one
    // with an unreadable reference without it.
    ASSERT_EQ(column.GetSpeedDataCount(), 3);
    // An empty reference is accepted silently, while a missing element costs the cell and adds one
    // warning. The remaining cells move up, so index 1 is now the rejected 170 and index 2 the one
    // that is not finite.
    ASSERT_EQ(calcs()->GetLoadWarnings().size(), 1);
    EXPECT_TRUE(calcs()->GetLoadWarnings()[0].contains(kName));
    EXPECT_TRUE(quarn::IsNoValue(column.GetSpeedData(1)->GetSourceId()));
    EXPECT_TRUE(quarn::IsNoValueDouble(column.GetSpeedData(2)->GetSpeed()));
    EXPECT_TRUE(quarn::IsNoValueDouble(column.GetSpeedData(2)->GetLength()));
    // An unreadable mode keeps its place in the list as no value; it is not dropped.
    ASSERT_EQ(column.GetModes().size(), 1u);
    EXPECT_TRUE(quarn::IsNoValueDouble(column.GetModes()[0]));
    EXPECT_TRUE(quarn::IsNoValueDouble(column.GetTotalLength()));

    // Cells of zero length give a mean and no weighted mean.
    EXPECT_TRUE(column.Calculate());
    // Of the three cells just the 150 counts: the 170 is rejected and the last has no speed. The
    // mean is therefore 150 / 1.
    EXPECT_DOUBLE_EQ(column.GetAverage(), 150);
    // The calculated total replaces the unreadable stored one.
    EXPECT_DOUBLE_EQ(column.GetTotalLength(), 0);
    EXPECT_TRUE(quarn::IsNoValueDouble(column.GetWeightedAverage()));
    // The row's method is the weighted mean, so the result is none although a plain mean exists.
    EXPECT_TRUE(quarn::IsNoValueDouble(column.GetResultValue()));
    // With a total length of zero the weighted mean would be 0 / 0. It has to come out as the
    // no-value marker, because a NaN would spread into later results.
    EXPECT_FALSE(std::isnan(column.GetWeightedAverage()));
}

// Each foreign interval has a speed of its own, so a leak shows in the count or in the maximum:
// 999 from a site outside the data set, 400 from another layer, 1500 from the other wave.
TEST_F(WaveSheetTest, OtherWavesLayersAndDataSetsStayOut)
{
    TLayer* b = Layer(QStringLiteral("B"));
    group::TGroup* dataSet = AddGroup(QStringLiteral("G"));
    dataSet->AddSite(site->GetId());
    TSite* outside = AddSite(QStringLiteral("No.9"));
    std::vector<quarn::TDepthIntObject> records(1);
    records[0].Value = a->GetId();
    records[0].Depth = quarn::TDepth(5.0);
    outside->SetLayerDepths(records);
    AddInterval(outside, 0.0, 5.0, ecPSType::s, 999);
    // In this site A ends at 1 m and the logging starts there, so the site belongs to the data set
    // yet adds nothing to layer A.
    TSite* deeper = SiteWithLayers(QStringLiteral("No.3"), {{a, 1.0}, {b, 6.0}});
    dataSet->AddSite(deeper->GetId());
    AddInterval(deeper, 1.0, 6.0, ecPSType::s, 400);
    Divide();
    // The fixture's member is pointed at the new set, so sColumn() reads this set from here on.
    object = AddWaveSet(dataSet, true, false, false, false);
    // The organized reject flag is not consulted.
    for (int i = 0; i < PS()->GetLayeredDataCount(); ++i)
        PS()->GetLayeredData(i)->SetReject(true);
    // The set was filled before the flags were set, so it is rebuilt and gathered again. Otherwise
    // the flags would have had no chance to act.
    object->RebuildDatas();
    object->Recalculate();
    // The three S intervals of the fixture's own site.
    EXPECT_EQ(sColumn()->GetSpeedDataCount(), 3);
    EXPECT_DOUBLE_EQ(sColumn()->GetMax(), 200);
    ASSERT_NE(WaveRow(object, b), nullptr);
    EXPECT_DOUBLE_EQ(WaveRow(object, b)->GetSResultValue(), 400);
    // No P interval lies in B. The row still exists and its P value is none, not zero.
    EXPECT_TRUE(quarn::IsNoValueDouble(WaveRow(object, b)->GetPResultValue()));
}

// Sets non-default values, reopens, and checks them on the objects and in the stored tree. Two
// more saves then show that reading and writing settle on the same entry.
TEST_F(WaveSheetTest, EntrySavesReopensAndSavesTheSameTree)
{
    // Remark, age, soil type and accuracy all differ from their defaults, so a value lost in the
    // file cannot pass unnoticed.
    sColumn()->GetSpeedData(0)->SetComment(QStringLiteral("確認"));
    rowA()->SetGeologicalAge(ecGeologicalAge::pleistocene);
    rowA()->SetRockSoilType(ecRockSoilType::gravel);
    WaveSheet()->SetAccuracy(quarn::ecAccuracy::sub_decimal_1);
    ASSERT_TRUE(SaveAndReopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    const QString first = WaveEntryText();
    const QString firstShape = WaveEntryShape();
    ASSERT_FALSE(first.isEmpty());

    auto* sheet = dynamic_cast<TRepresentivePSCalc*>(calcs()->FindByKind(5));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::sub_decimal_1);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TRepresentivePSCalcObject* read = sheet->GetPSObject(0);
    // The registry finds the layer that was read from the file by its name. The fixture's pointer
    // dates from before the reopen.
    TLayer* layer = document()->GetStrataRegistry()->FindOrAddLayerByName("A");
    TRepresentivePSCalcData* row = WaveRow(read, layer);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetGeologicalAge(), ecGeologicalAge::pleistocene);
    EXPECT_EQ(row->GetRockSoilTypeSetting(), ecRockSoilType::gravel);
    // Positions among the four columns: S logging 0, S result 1, P logging 2, P result 3.
    EXPECT_EQ(row->GetSResultIndex(), 1);
    EXPECT_EQ(row->GetPResultIndex(), 3);
    EXPECT_NEAR(row->GetSResultValue(), 171.429, 0.001);
    // One decimal right after the reopen.
    EXPECT_EQ(row->GetSResultText(), QStringLiteral("171.4"));
    auto* s = ColumnOf<TByPSColumn>(row, kSByPs);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetSpeedDataCount(), 3);
    EXPECT_EQ(s->GetSpeedData(0)->GetComment(), QStringLiteral("確認"));
    // The file holds just a reference id for the cell. A pointer here shows that the id was
    // resolved to the logging record after loading.
    EXPECT_NE(s->GetSpeedData(0)->GetPSLoggingData(), nullptr);

    const QString path = tempPath(QStringLiteral("second.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // The first two saves are compared by shape; the full text is compared one reopen later,
    // between the second and third save.
    EXPECT_EQ(WaveEntryShape(), firstShape);
    const QString second = WaveEntryText();
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    EXPECT_EQ(WaveEntryText(), second);

    quarn::TXmlData xml;
    quarn::TXmlNode* root = ParseElement(first, xml);
    ASSERT_NE(root, nullptr);
    // The lists are compared in order, here and below, so adding, removing or moving a stored
    // element needs a matching change in these lists.
    EXPECT_EQ(childNames(root),
              (QStringList{"id", "tag", "calc_name", "name", "unit", "type", "calc_objects", "accuracy"}));
    quarn::TXmlNode* set = root->FindChild(QStringLiteral("calc_objects"))->GetChild(0);
    EXPECT_EQ(childNames(set), (QStringList{"id", "tag", "group", "calc_by_ps", "calc_by_n_value", "calc_by_n_value2",
                                            "user_input", "n_value_calc_compliant_standard", "calc_data"}));
    quarn::TXmlNode* stored = set->FindChild(QStringLiteral("calc_data"))->GetChild(0);
    EXPECT_EQ(childNames(stored), (QStringList{"id", "tag", "columns", "comment", "layer", "geological_age",
                                               "rock_soil_type", "ps_calc_method"}));
    EXPECT_EQ(stored->FindChild(QStringLiteral("geological_age"))->text, QStringLiteral("pleistocene"));
    quarn::TXmlNode* column = stored->FindChild(QStringLiteral("columns"))->GetChild(0);
    EXPECT_EQ(childNames(column), (QStringList{"class_name", "name", "ps_type", "speeds", "total_length", "average",
                                               "weighted_average", "modes", "min", "max", "result", "comment"}));
    // The writer uses the longer form with the wave character, while the reader also accepts a
    // bare S, as the test of the damaged cells shows.
    EXPECT_EQ(column->FindChild(QStringLiteral("ps_type"))->text, QStringLiteral("S波"));
    EXPECT_EQ(childNames(column->FindChild(QStringLiteral("speeds"))->GetChild(0)),
              (QStringList{"ref_id", "reject", "comment", "speed", "length"}));
    EXPECT_EQ(column->FindChild(QStringLiteral("modes"))->GetChild(0)->text, QStringLiteral("150"));
}

// An entry for which no sheet can be made has to pass through an open and a save untouched, so
// that it still opens as the sheet later.
TEST_F(WaveSheetTest, AnEntryKeptUnreadOpensAsTheSheet)
{
    ASSERT_TRUE(SaveAndReopen());
    const QString compact = tempPath(QStringLiteral("compact.gxr"));
    ASSERT_TRUE(document()->SaveToFile(compact));
    // Taken after a reopen and a save, so it is compared with a text that went through the same
    // steps.
    const QString written = WaveEntryText();
    {
        // Before the sheet was built the registry kept its entry as it was.
        calc::TScopedCalcMaker none(std::vector<int32_t>{5},
                                    [](int32_t) { return std::shared_ptr<calc::TBasicCalc>(); });
        // Within this block the maker for kind 5 returns null. The document opens without the
        // sheet, and the save has to carry the entry on as it was read.
        document()->Clear();
        ASSERT_TRUE(document()->Open(compact));
        EXPECT_EQ(calcs()->FindByKind(5), nullptr);
        ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("kept.gxr"))));
    }
    // The replaced maker ended with the block, so this open builds the sheet from the entry that
    // was carried through.
    document()->Clear();
    ASSERT_TRUE(document()->Open(tempPath(QStringLiteral("kept.gxr"))));
    auto* sheet = dynamic_cast<TRepresentivePSCalc*>(calcs()->FindByKind(5));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("again.gxr"))));
    EXPECT_EQ(WaveEntryText(), written);
}

// Damages one cell in the first row and one column in the second, puts the tree back into the
// project and checks how far each loss reaches.
TEST_F(WaveSheetTest, DamagedRowsAndColumnsCostOnlyThemselves)
{
    TLayer* b = Layer(QStringLiteral("B"));
    // Layer B at a second site gives the set a second row, so that one can be lost and the other
    // stay.
    SiteWithLayers(QStringLiteral("No.2"), {{a, 2.0}, {b, 5.0}});
    object->RebuildDatas();
    ASSERT_EQ(object->GetDataCount(), 2);
    ASSERT_TRUE(SaveAndReopen());
    quarn::TXmlData xml;
    quarn::TXmlNode* root = ParseElement(WaveEntryText(), xml);
    ASSERT_NE(root, nullptr);
    quarn::TXmlNode* rows =
        root->FindChild(QStringLiteral("calc_objects"))->GetChild(0)->FindChild(QStringLiteral("calc_data"));
    ASSERT_EQ(rows->GetCount(), 2);
    // The second row gets a column no class makes.
    quarn::TXmlNode* columns = rows->GetChild(1)->FindChild(QStringLiteral("columns"));
    // A column whose class is unknown makes the whole row fail, not just the column, since the
    // column positions in a row carry meaning.
    columns->GetChild(0)->FindChild(QStringLiteral("class_name"))->text = QStringLiteral("by_magic");
    // The first row's first cell loses its reference element.
    quarn::TXmlNode* cell = rows->GetChild(0)
                                ->FindChild(QStringLiteral("columns"))
                                ->GetChild(0)
                                ->FindChild(QStringLiteral("speeds"))
                                ->GetChild(0);
    // Renaming the element is enough: the reader looks for ref_id by name and treats the cell as
    // one without a reference.
    cell->FindChild(QStringLiteral("ref_id"))->name = QStringLiteral("ref");
    const QString path = tempPath(QStringLiteral("project.gxr"));
    // Just the sheet's own entry is exchanged, so the layers and logging records it refers to
    // still load.
    ASSERT_TRUE(
        ReplaceEntry(path, QStringLiteral("calc/representive_ps.xml"),
                     (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + ElementText(root)).toUtf8()));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    auto* sheet = dynamic_cast<TRepresentivePSCalc*>(calcs()->FindByKind(5));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TRepresentivePSCalcObject* read = sheet->GetPSObject(0);
    // The row of B is gone. The row of A stays and has lost one of its three cells.
    ASSERT_EQ(read->GetDataCount(), 1);
    auto* s = ColumnOf<TByPSColumn>(read->GetRow(0), kSByPs);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetSpeedDataCount(), 2);
    const QString warnings = calcs()->GetLoadWarnings().join(u'\n');
    // One warning for each damage. The row is named by its position counted from one, hence the 2
    // for the second row.
    EXPECT_EQ(calcs()->GetLoadWarnings().size(), 2) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains(kName));
    EXPECT_TRUE(warnings.contains(QStringLiteral("2行目")));
}

// Runs without a document: a sheet and a set on the stack are enough to check which columns the
// four method flags produce.
TEST(WaveLayouts, ColumnsResultIndexesAndSelections)
{
    // The two indexes are positions in the whole column list. The two selections are method
    // numbers: for S, 0 is logging, 1 and 2 are the two N-value columns and 3 is the direct value;
    // for P, 0 is logging and 1 the direct value.
    struct Case {
        bool ps, n, n2, user;
        QStringList names;
        int sIndex, pIndex, sSelection, pSelection;
    };
    // With all four flags off just the result columns remain, and there is no method to select.
    const int none = quarn::NoValueInt;
    const std::vector<Case> cases{
        {true, false, false, false, {"S波速度検層より", "S波代表速度", "P波速度検層より", "P波代表速度"}, 1, 3, 0, 0},
        {true,
         true,
         true,
         true,
         {"S波速度検層より", "N値より", "代表N値より", "直接指定-参照値S波", "S波代表速度", "P波速度検層より",
          "直接指定-参照値P波", "P波代表速度"},
         4,
         7,
         0,
         0},
        {false,
         true,
         false,
         true,
         {"代表N値より", "直接指定-参照値S波", "S波代表速度", "直接指定-参照値P波", "P波代表速度"},
         2,
         4,
         2,
         1},
        {false, false, false, false, {"S波代表速度", "P波代表速度"}, 0, 1, none, none},
    };
    TRepresentivePSCalc sheet;
    TRepresentivePSCalcObject settings(&sheet);
    for (const Case& c : cases) {
        settings.SetMethods(c.ps, c.n, c.n2, c.user);
        // A row lays out its columns from the settings when it is constructed, so each case needs
        // a new row after SetMethods.
        TRepresentivePSCalcData row(nullptr, QString(), &settings);
        EXPECT_EQ(columnNames(&row), c.names);
        EXPECT_EQ(row.GetSResultIndex(), c.sIndex);
        EXPECT_EQ(row.GetPResultIndex(), c.pIndex);
        ASSERT_NE(row.GetSResultColumn(), nullptr);
        ASSERT_NE(row.GetPResultColumn(), nullptr);
        // The selection starts on the first enabled method. In the third case that is method 2 for
        // S, although its column stands at position 0, and method 1 for P.
        EXPECT_EQ(row.GetSResultColumn()->GetSelectCol(), c.sSelection);
        EXPECT_EQ(row.GetPResultColumn()->GetSelectCol(), c.pSelection);
        // The set's own name list must match the columns of a row made from the same flags, name
        // for name and in the same order.
        ASSERT_TRUE(settings.BuildColumnNames());
        EXPECT_EQ(*settings.GetColumnNames(), c.names);
    }
}

// Changing the flags adds or removes columns around the existing ones. What was entered in a
// column that stays must survive, while the selections start over.
TEST_F(WaveSheetTest, SwitchingAMethodOnKeepsTheOthers)
{
    object->SetMethods(true, false, false, true);
    auto* user = ColumnOf<TByPSUserColumn>(rowA(), QStringLiteral("直接指定-参照値S波"));
    ASSERT_NE(user, nullptr);
    user->SetUserValue(321);
    TByPSColumn* before = sColumn();
    before->GetSpeedData(1)->SetComment(QStringLiteral("残す"));
    // The argument is the method number, not the column position: the direct value is method 3
    // even though its column is the second one here.
    rowA()->GetSResultColumn()->SetSelectedIndex(3);
    EXPECT_DOUBLE_EQ(rowA()->GetSResultValue(), 321);

    // The third flag turns on the column that stands directly after the logging column, so the
    // direct value and both result columns move along.
    object->SetMethods(true, false, true, true);
    EXPECT_EQ(columnNames(rowA()), (QStringList{"S波速度検層より", "N値より", "直接指定-参照値S波", "S波代表速度",
                                                "P波速度検層より", "直接指定-参照値P波", "P波代表速度"}));
    // The very same column object is still in the row, not a refilled copy, which is why the
    // remark on its cell is still there.
    EXPECT_EQ(sColumn(), before);
    EXPECT_EQ(sColumn()->GetSpeedData(1)->GetComment(), QStringLiteral("残す"));
    auto* kept = ColumnOf<TByPSUserColumn>(rowA(), QStringLiteral("直接指定-参照値S波"));
    EXPECT_EQ(kept, user);
    EXPECT_DOUBLE_EQ(kept->GetResultValue(), 321);
    // Both selections back on the first enabled method.
    EXPECT_EQ(rowA()->GetSResultColumn()->GetSelectCol(), 0);
    EXPECT_EQ(rowA()->GetPResultColumn()->GetSelectCol(), 0);
    // The typed 321 is still stored but no longer adopted, because the selection is back on
    // logging.
    EXPECT_NEAR(rowA()->GetSResultValue(), 171.429, 0.001);

    // The same flags again rebuild nothing.
    TResultColumn* result = rowA()->GetSResultColumn();
    // The result column is compared by address: a rebuild would have made a new one and reset the
    // selection.
    object->SetMethods(true, false, true, true);
    EXPECT_EQ(rowA()->GetSResultColumn(), result);
}

// A stored row keeps the columns it was saved with, even where they do not fit the set's flags.
// Result columns that are missing or point nowhere give no value instead of an error.
TEST_F(WaveSheetTest, StoredRowsKeepTheirColumnsAndDamagedSelectionsAdoptNothing)
{
    struct Case {
        const char* columns;
        int sIndex;
        int pIndex;
    };
    const int none = quarn::NoValueInt;
    // A result column counts as the S result by its name; with another name it is taken as the P
    // result. Selections of 9 and -2 leave the column in place at its index but adopt nothing.
    const Case cases[] = {
        // No result columns: no results and no values.
        {"<column><class_name>by_ps</class_name><name>S波速度検層より</name></column>", none, none},
        // A result column of another name is the P result.
        {"<column><class_name>by_ps</class_name><name>S波速度検層より</name></column>"
         "<column><class_name>result</class_name><name>何か</name><select_col>0</select_col></column>",
         none, 1},
        // Selections outside the table.
        {"<column><class_name>by_ps</class_name><name>S波速度検層より</name></column>"
         "<column><class_name>result</class_name><name>S波代表速度</name><select_col>9</select_col></column>"
         "<column><class_name>result</class_name><name>P波代表速度</name><select_col>-2</select_col></column>",
         1, 2},
    };
    for (const Case& c : cases) {
        // The column text goes in before the layer id, so it must not contain a percent sign
        // followed by a digit, or the last arg() would replace that instead.
        const QString text = QStringLiteral("<representive_ps_data><id>%1</id><tag>representive_ps_data</tag>"
                                            "<columns>%2</columns><layer>%3</layer><geological_age>Holocene"
                                            "</geological_age><ps_calc_method>weird</ps_calc_method>"
                                            "</representive_ps_data>")
                                 .arg(900000)
                                 .arg(QString::fromUtf8(c.columns))
                                 .arg(a->GetId());
        quarn::TXmlData xml;
        quarn::TXmlNode* node = ParseElement(text, xml);
        ASSERT_NE(node, nullptr);
        TIdManager* ids = GetCurrentIdManager();
        // The element is read in loading mode. The result is kept and asserted after the mode is
        // switched off, so a failed read does not leave the id manager loading.
        ids->SetLoading(true);
        auto row = std::make_shared<TRepresentivePSCalcData>(object, QStringLiteral("representive_ps_data"), object);
        const bool read = row->LoadElement(node);
        ids->EndLoading();
        ids->SetLoading(false);
        ASSERT_TRUE(read) << c.columns;
        EXPECT_EQ(row->GetSResultIndex(), c.sIndex) << c.columns;
        EXPECT_EQ(row->GetPResultIndex(), c.pIndex) << c.columns;
        // The stored names are matched by case: the file writes ages in lower case, so Holocene
        // with a capital reads as unknown.
        EXPECT_EQ(row->GetGeologicalAge(), ecGeologicalAge::unknown);
        // An unreadable method becomes undefined, which adopts nothing. It does not fall back to
        // the weighted mean of a new row.
        EXPECT_EQ(row->GetCalcMethod(), ecCalcMethod::undefined);
        // The columns calculate from the cells they hold, so the sources are collected first.
        row->CollectSources();
        row->CalculateColumns(true);
        EXPECT_TRUE(quarn::IsNoValueDouble(row->GetSResultValue()));
        EXPECT_TRUE(quarn::IsNoValueDouble(row->GetPResultValue()));
        EXPECT_TRUE(row->GetSResultText().isEmpty());
        EXPECT_TRUE(row->GetPResultText().isEmpty());
        EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
    }
}

// A set knows two standards for its N-value calculation: construction stays itself and each of the
// others becomes road_bridge. The first data set assigned decides again, later ones do not.
TEST_F(WaveSheetTest, StandardsFromTheDocumentAndTheFirstDataSet)
{
    struct Case {
        ecCompliantStandard given;
        ecCompliantStandard expected;
    };
    const Case cases[] = {{ecCompliantStandard::construction, ecCompliantStandard::construction},
                          {ecCompliantStandard::road_earthwork, ecCompliantStandard::road_bridge},
                          {ecCompliantStandard::road_bridge, ecCompliantStandard::road_bridge},
                          {ecCompliantStandard::nexco, ecCompliantStandard::road_bridge},
                          {ecCompliantStandard::railroad, ecCompliantStandard::road_bridge},
                          {ecCompliantStandard::unknown, ecCompliantStandard::road_bridge}};
    for (const Case& c : cases) {
        // Has to precede the construction of the set, which reads the option once.
        GetCurrentOptions().CompliantStandard() = c.given;
        TRepresentivePSCalcObject fresh(WaveSheet());
        EXPECT_EQ(fresh.GetNValueCalcCompliantStandard(), c.expected);
        group::TGroup* dataSet = AddGroup(QStringLiteral("G"));
        // The data set gets a standard that maps to the other outcome than the document's, so
        // taking it over is visible. With railroad in the document the set starts at road_bridge
        // and changes to construction; with construction it changes to road_bridge.
        dataSet->SetCompliantStandard(c.given == ecCompliantStandard::construction ? ecCompliantStandard::nexco
                                                                                   : ecCompliantStandard::construction);
        fresh.SetGroup(dataSet->GetId());
        const ecCompliantStandard first = fresh.GetNValueCalcCompliantStandard();
        EXPECT_EQ(first, c.given == ecCompliantStandard::construction ? ecCompliantStandard::road_bridge
                                                                      : ecCompliantStandard::construction);
        // A later data set leaves it.
        fresh.SetGroup(WholeGroup()->GetId());
        EXPECT_EQ(fresh.GetNValueCalcCompliantStandard(), first);
    }
}

// Checks the captions of the two method tables and how table positions translate into method
// numbers when some methods are off.
TEST_F(WaveSheetTest, MethodGridsAndPositions)
{
    object->SetMethods(true, true, false, false);
    QStringList enabled;
    QStringList captions;
    std::vector<int> lines;
    int first = -1;
    int adopted = -1;
    ASSERT_TRUE(object->MakeSWaveTable(enabled, captions, lines, first, adopted));
    EXPECT_EQ(captions, (QStringList{"S波速度検層より", "代表N値より", "選択", "採用値", "備考"}));
    EXPECT_EQ(enabled, (QStringList{"S波速度検層より", "代表N値より"}));
    // One entry for each of the four S methods, then one for each closing caption, giving its
    // place in the table or -1 when the method is off. Logging is at 0, method 1 is off, method 2
    // is at 1, method 3 is off, and the closing captions follow at 2, 3 and 4.
    EXPECT_EQ(lines, (std::vector<int>{0, -1, 1, -1, 2, 3, 4}));
    EXPECT_EQ(first, 0);
    // The place of the adopted value among the captions, after the two methods and the selection.
    EXPECT_EQ(adopted, 3);
    captions.clear();
    ASSERT_TRUE(object->MakePWaveTable(enabled, captions, lines, first, adopted));
    // With a single P method there is nothing to choose, so the selection caption is missing.
    EXPECT_EQ(captions, (QStringList{"P波速度検層より", "採用値", "備考"}));
    EXPECT_EQ(object->GetSWaveMethodPosition(0), 0);
    // The argument counts the enabled methods and the answer is the method number: the second
    // enabled S method is number 2. A position past the last enabled method gives -1.
    EXPECT_EQ(object->GetSWaveMethodPosition(1), 2);
    EXPECT_EQ(object->GetSWaveMethodPosition(2), -1);
    EXPECT_EQ(object->GetPWaveMethodPosition(0), 0);
    EXPECT_EQ(object->GetPWaveMethodPosition(1), -1);
    EXPECT_EQ(object->GetSWaveHeader(1), QStringLiteral("代表N値より"));
    EXPECT_TRUE(object->GetSWaveHeader(9).isEmpty());
}

// A direct value can be typed or taken from another set by its id. The same layer's row in that
// set supplies the adopted velocity.
TEST_F(WaveSheetTest, DirectValueTakesAnotherDataSetsAdoptedVelocity)
{
    group::TGroup* other = AddGroup(QStringLiteral("別"));
    other->AddSite(site->GetId());
    TRepresentivePSCalcObject* second = AddWaveSet(other, true, false, false, true);
    ASSERT_NE(second, nullptr);
    TRepresentivePSCalcData* row = WaveRow(second, a);
    auto* user = ColumnOf<TByPSUserColumn>(row, QStringLiteral("直接指定-参照値S波"));
    ASSERT_NE(user, nullptr);
    // Typed first, so that the reference is seen to win over a value already there.
    user->SetUserValue(250);
    user->SetReference(object->GetId());
    EXPECT_NEAR(user->GetResultValue(), 171.429, 0.001);
    auto* pUser = ColumnOf<TByPSUserColumn>(row, QStringLiteral("直接指定-参照値P波"));
    pUser->SetReference(object->GetId());
    // The same set id gives the P column the P velocity: each column takes the result of its own
    // wave.
    EXPECT_DOUBLE_EQ(pUser->GetResultValue(), 1500);

    // A reference to its own row finds nothing: the value stays.
    user->SetUserValue(250);
    user->SetReference(row->GetId());
    EXPECT_DOUBLE_EQ(user->GetResultValue(), 250);
    // A typed value that is not finite is no value.
    user->SetUserValue(std::nan(""));
    EXPECT_TRUE(quarn::IsNoValueDouble(user->GetResultValue()));
    // Infinity has to be caught as well as NaN.
    user->SetUserValue(HUGE_VAL);
    EXPECT_TRUE(quarn::IsNoValueDouble(user->GetResultValue()));
    EXPECT_FALSE(std::isnan(row->GetSResultValue()));
}

// The sheet recalculates on four names, but announces itself just when a result differs. Otherwise
// sheets listening to each other could keep one another busy.
TEST_F(WaveSheetTest, NamesItListensToRecalculateAndAnnounceOnceWhenAValueMoved)
{
    TBroadcastCounter counter;
    TIdManager* ids = GetCurrentIdManager();
    // The logging data is as it was, so the recalculation gives the same values and must stay
    // silent.
    ids->Broadcast(2, QStringLiteral("PS検層"));
    EXPECT_EQ(counter.Count(kName), 0) << "nothing moved";

    PS()->GetLayeredData(1)->SetSpeed(210);
    for (const char* name : {"PS検層", "標準貫入試験", "代表N値", "layer"}) {
        counter.heard.clear();
        windowCalls().clear();
        // Each round raises the speed once more, to 220, 230, 240 and 250, so every name has a
        // difference to find. Without the step the second round would be silent.
        PS()->GetLayeredData(1)->SetSpeed(PS()->GetLayeredData(1)->GetSpeed() + 10);
        ids->Broadcast(2, QString::fromUtf8(name));
        EXPECT_EQ(counter.Count(kName), 1) << name;
        // The window is told once as well, with the sheet's kind and its name.
        EXPECT_EQ(windowCalls(), std::vector<std::string>{"5:代表せん断速度"}) << name;
    }
    counter.heard.clear();
    // The speed does change here, so silence means the messages were ignored: the first has
    // another type, the second a name the sheet does not listen to.
    PS()->GetLayeredData(1)->SetSpeed(100);
    ids->Broadcast(3, QStringLiteral("PS検層"));
    ids->Broadcast(2, QStringLiteral("平板載荷試験"));
    EXPECT_EQ(counter.Count(kName), 0);
}

TEST_F(WaveSheetTest, StoredPSEditReachesTheAdoptedVelocity)
{
    TBroadcastCounter counter;
    // Setting up the fixture has changed the document, so the flag is cleared to see the effect of
    // this edit alone.
    document()->SetModified(false);
    PS()->GetLayeredData(0)->SetSpeed(500);
    // Setting a speed on the record does not reach the sheet by itself; the test list has to
    // announce the change.
    PS()->NotifyChanged();
    // (500 * 2 + 200 * 3 + 150 * 2) / 7
    EXPECT_NEAR(rowA()->GetSResultValue(), 1900.0 / 7, 1e-9);
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_TRUE(document()->IsModified());
}

// Three details are passed on to the window under different texts. Of these just the last, which
// stands for the sheet itself, is also broadcast.
TEST_F(WaveSheetTest, DetailsWithoutSenderTellTheWindow)
{
    TBroadcastCounter counter;
    struct Case {
        int detail;
        std::string window;
        int broadcasts;
    };
    for (const Case& c : {Case{6, "5:group", 0}, Case{7, "5:site", 0}, Case{8, "5:代表せん断速度", 1}}) {
        windowCalls().clear();
        counter.heard.clear();
        EXPECT_TRUE(WaveSheet()->Change(2, c.detail, nullptr));
        EXPECT_EQ(windowCalls(), std::vector<std::string>{c.window}) << c.detail;
        EXPECT_EQ(counter.Count(kName), c.broadcasts) << c.detail;
    }
    // A detail the sheet does not handle is reported as not taken.
    EXPECT_FALSE(WaveSheet()->OnChange(2, 5, nullptr));
}

// Setting a value that is already there must leave the document unmarked, or viewing a dialog and
// confirming it would ask for a save.
TEST_F(WaveSheetTest, SettersMarkTheDocumentOnlyWhenTheyChangeAValue)
{
    struct Case {
        const char* name;
        std::function<void()> same;
        std::function<void()> changed;
    };
    TRepresentivePSCalcData* row = rowA();
    // The first action of each case repeats the value a new row, set or sheet starts with, so a
    // changed default has to be changed here too. The cases run in order on the same objects, and
    // each touches a setting of its own.
    const std::vector<Case> cases{
        {"age", [&] { row->SetGeologicalAge(ecGeologicalAge::unknown); },
         [&] { row->SetGeologicalAge(ecGeologicalAge::holocene); }},
        {"class", [&] { row->SetRockSoilType(ecRockSoilType::by_layer); },
         [&] { row->SetRockSoilType(ecRockSoilType::sand); }},
        {"method", [&] { row->SetCalcMethod(ecCalcMethod::weighted_average); },
         [&] { row->SetCalcMethod(ecCalcMethod::average); }},
        {"methods", [&] { object->SetMethods(true, false, false, false); },
         [&] { object->SetMethods(true, true, false, false); }},
        {"accuracy", [&] { WaveSheet()->SetAccuracy(quarn::ecAccuracy::sig_degit_2); },
         [&] { WaveSheet()->SetAccuracy(quarn::ecAccuracy::sig_degit_3); }},
        {"standard", [&] { object->SetNValueCalcCompliantStandard(object->GetNValueCalcCompliantStandard()); },
         [&] { object->SetNValueCalcCompliantStandard(ecCompliantStandard::railroad); }},
    };
    for (const Case& c : cases) {
        document()->SetModified(false);
        c.same();
        EXPECT_FALSE(document()->IsModified()) << c.name;
        c.changed();
        EXPECT_TRUE(document()->IsModified()) << c.name;
    }
    // Saving clears the mark that the last case left.
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("marked.gxr"))));
    EXPECT_FALSE(document()->IsModified());
}

// Message types as used here: 1 for an added layer, 2 for a changed one, 3 for a deleted one. The
// return value tells whether the set's rows were affected.
TEST_F(WaveSheetTest, LayerAddedAndDeleted)
{
    // The registry hands a new layer to the data set: a row for every
    // layer without one, also a layer no site uses.
    TLayer* b = Layer(QStringLiteral("B"));
    // The second row is there without RebuildDatas being called.
    ASSERT_EQ(object->GetDataCount(), 2);
    EXPECT_NE(WaveRow(object, b), nullptr);
    // B already has its row, so announcing it as added a second time does nothing.
    EXPECT_FALSE(object->OnLayerChanged(1, b->GetId()));
    EXPECT_TRUE(object->OnLayerChanged(3, b->GetId()));
    // The row went with the first message, so the repeated deletion finds nothing to remove.
    EXPECT_FALSE(object->OnLayerChanged(3, b->GetId()));
    EXPECT_EQ(object->GetDataCount(), 1);
    // A changed layer is dropped while no N-value method is on.
    EXPECT_FALSE(object->OnLayerChanged(2, a->GetId()));
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

TEST_F(WaveSheetTest, ADeletedIntervalLeavesTheCellsAtThePlayBack)
{
    // The interval of 200 m/sec goes: its cell leaves the list when the
    // recorded deletion is played back, and the value follows at once.
    TIdManager* ids = GetCurrentIdManager();
    int delivered = -1;
    // The exact comparison works because the fixture entered 200 itself and just one interval has
    // that speed.
    for (int i = 0; i < PS()->GetOriginalDataCount(); ++i)
        if (PS()->GetOriginalData(i)->GetSpeed() == 200)
            delivered = i;
    // Stops before DeleteData could be called with the -1 of a search that found nothing.
    ASSERT_GE(delivered, 0);
    ids->StartRecording();
    PS()->DeleteData(delivered);
    // The division is repeated while recording is still on, so the playback finds the layered
    // intervals already without the deleted one.
    Divide();
    ids->FlushRecording();
    ASSERT_EQ(sColumn()->GetSpeedDataCount(), 2);
    EXPECT_DOUBLE_EQ(sColumn()->GetMax(), 150);
    // What is left is 150 over 2 m twice, so the weighted mean is 150 too.
    EXPECT_DOUBLE_EQ(rowA()->GetSResultValue(), 150);
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

// Settings are copied from a set that serves just as a carrier and is never added to the sheet.
// Copying the standard leaves the columns alone; different flags lay them out anew.
TEST_F(WaveSheetTest, ApplyingSettingsCopiesTheStandardAndRebuildsOnlyForNewFlags)
{
    TRepresentivePSCalcObject other(WaveSheet());
    other.SetNValueCalcCompliantStandard(ecCompliantStandard::construction);
    // The two sets start from different standards, so the copy can be told from a value that was
    // there before.
    object->SetNValueCalcCompliantStandard(ecCompliantStandard::road_bridge);
    TResultColumn* result = rowA()->GetSResultColumn();
    object->ApplySettingsFrom(other);
    EXPECT_EQ(object->GetNValueCalcCompliantStandard(), ecCompliantStandard::construction);
    EXPECT_EQ(rowA()->GetSResultColumn(), result) << "the same flags rebuild nothing";

    // Logging off, one N-value method and the direct value on: the logging columns of both waves
    // have to disappear.
    other.SetMethods(false, true, false, true);
    object->ApplySettingsFrom(other);
    EXPECT_EQ(columnNames(rowA()),
              (QStringList{"代表N値より", "直接指定-参照値S波", "S波代表速度", "直接指定-参照値P波", "P波代表速度"}));
    // No PS column any more: no P value.
    EXPECT_TRUE(quarn::IsNoValueDouble(rowA()->GetPResultValue()));
}

TEST_F(WaveSheetTest, ADataSetWithoutRowsReadsAndTheCopyKeepsEverything)
{
    // The stored set has no calc_data element, turns logging off and the direct value on, and
    // spells the standard with a capital letter.
    const QString text =
        QStringLiteral("<representive_ps><id>800000</id><tag>代表せん断速度</tag><group>%1</group>"
                       "<calc_by_ps>false</calc_by_ps><user_input>true</user_input>"
                       "<n_value_calc_compliant_standard>Construction</n_value_calc_compliant_standard>"
                       "</representive_ps>")
            .arg(WholeGroup()->GetId());
    quarn::TXmlData xml;
    quarn::TXmlNode* node = ParseElement(text, xml);
    ASSERT_NE(node, nullptr);
    TIdManager* ids = GetCurrentIdManager();
    ids->SetLoading(true);
    auto read = std::make_shared<TRepresentivePSCalcObject>(WaveSheet());
    const bool ok = read->LoadElement(node);
    ids->EndLoading();
    ids->SetLoading(false);
    ASSERT_TRUE(ok);
    // A set without rows is a successful read with nothing in it, not a failure.
    EXPECT_EQ(read->GetDataCount(), 0);
    EXPECT_FALSE(read->GetCalcByPS());
    EXPECT_TRUE(read->GetUserInput());
    // The capital makes the standard unreadable, and it becomes unknown. The default that the
    // constructor took from the document does not stay.
    EXPECT_EQ(read->GetNValueCalcCompliantStandard(), ecCompliantStandard::unknown);

    auto copy = std::dynamic_pointer_cast<TRepresentivePSCalc>(WaveSheet()->Clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetObjectCount(), 1);
    // The copy's rows refer to the same layers as the sheet's own, so the fixture's layer finds
    // the row.
    TRepresentivePSCalcData* row = WaveRow(copy->GetPSObject(0), a);
    ASSERT_NE(row, nullptr);
    // Rows and cells of the copy are objects of their own, so editing the copy cannot reach the
    // sheet it came from.
    EXPECT_NE(row, rowA());
    EXPECT_EQ(row->GetSResultIndex(), 1);
    EXPECT_NEAR(row->GetSResultValue(), rowA()->GetSResultValue(), 1e-12);
    auto* cells = ColumnOf<TByPSColumn>(row, kSByPs);
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->GetSpeedDataCount(), 3);
    EXPECT_NE(cells->GetSpeedData(0), sColumn()->GetSpeedData(0));
}

// ChangeComment tells by its return value whether the text differed, and marks the document just
// in that case.
TEST_F(WaveSheetTest, LoggingRemarksMarkTheDocumentOnlyWhenTheyChange)
{
    TByPSColumn* column = sColumn();
    ASSERT_NE(column, nullptr);
    calc::representive_ps::TSpeedData* cell = column->GetSpeedData(0);
    ASSERT_NE(cell, nullptr);
    document()->SetModified(false);
    EXPECT_FALSE(column->ChangeComment(column->GetComment()));
    EXPECT_FALSE(cell->ChangeComment(cell->GetComment()));
    EXPECT_FALSE(document()->IsModified());
    EXPECT_TRUE(column->ChangeComment(QStringLiteral("層の備考")));
    EXPECT_TRUE(document()->IsModified());
    // Cleared again so that the mark after the next call comes from the cell's remark and not from
    // the column's.
    document()->SetModified(false);
    EXPECT_TRUE(cell->ChangeComment(QStringLiteral("区間の備考")));
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(column->GetComment(), QStringLiteral("層の備考"));
    EXPECT_EQ(cell->GetComment(), QStringLiteral("区間の備考"));
}

} // namespace
} // namespace calctest
