// The shear resistance angle sheet: made by kind, its rows computed from the
// representative N value, stored and reopened, and the entries of projects
// written while the kind had no class.

#include "Sheartestsupport.h"

#include "calc/Calcmanager.h"
#include "calc/Viscositycalc.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"

#include <QRegularExpression>
#include <algorithm>

using namespace calctest;
using calc::TShearResistanceAngleCalcObject;

namespace {

const QString kEntry = QStringLiteral("calc/shear_resistance_angle.xml");

// The entry with the numbers of ids and references blanked: a load
// renumbers the ids.
QString Shape(const QByteArray& bytes)
{
    // Turns <group modify="false">12< into <group modify="false">#<, keeping the tag and its
    // attributes. Elements not named in the pattern, such as <max>40<, stay as they are, so a
    // changed value or a missing element still shows in a comparison.
    QString text = QString::fromUtf8(bytes);
    static const QRegularExpression ids(
        QStringLiteral("<(id|group|layer|ref_id|n_value_id|reference)( [^>]*)?>[0-9]*<"));
    text.replace(ids, QStringLiteral("<\\1\\2>#<"));
    return text;
}

// Switches on the fourth and sixth methods alone, N value and direct value. AddShearDataSet takes
// it as the setup of a new data set, whose rows then have two method columns and the result
// column.
void NAndUser(TShearResistanceAngleCalcObject& object)
{
    object.SetMethods(false, false, false, true, false, true);
}

} // namespace

// The pointers below stay null until a test fills them, by calling SetUpNChain or by hand. They
// are not owned here and point into the open document, so after Reopen the tests look the sheet up
// again and read from that instead.
class ShearSheetTest : public ShearTest {
protected:
    // Layer A of sand at one site, N 10 from one SPT row, the N sheet and a
    // shear data set by N value and direct value.
    void SetUpNChain()
    {
        // The order follows the dependencies: the layer with its soil type, the site that contains
        // it, the SPT row, the N sheet that evaluates the row, and last the shear data set that
        // reads the representative N.
        a = Layer(QStringLiteral("A"));
        a->SetSoilType(ecRockSoilType::sand);
        site = SiteOf(QStringLiteral("B-1"), a);
        AddRow(site, a, 10, 300);
        nObject = AddDataSet();
        shear = AddShearDataSet(nullptr, NAndUser);
        // A failure here returns from this method only; the test that called it carries on with
        // null pointers.
        ASSERT_NE(shear, nullptr);
        row = ShearRowOf(shear, a);
        ASSERT_NE(row, nullptr);
    }

    TLayer* a = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* nObject = nullptr;
    TShearResistanceAngleCalcObject* shear = nullptr;
    calc::TShearResistanceAngleCalcData* row = nullptr;
};

TEST_F(ShearSheetTest, MadeByKindWithItsIdentity)
{
    calc::TShearResistanceAngleCalc* sheet = ShearSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetKind(), 4);
    EXPECT_EQ(sheet->GetName(), QStringLiteral("せん断抵抗角"));
    EXPECT_EQ(sheet->GetCalcName(), QStringLiteral("せん断抵抗角"));
    EXPECT_EQ(sheet->GetUnit(), QStringLiteral("度"));
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::numeric);
    // The accuracy governs the text: numeric writes 29.1421 as 29, and sub_decimal_1 below writes
    // it as 29.1. The no-value number becomes an empty text and never shows as digits.
    EXPECT_EQ(sheet->FormatValue(quarn::TValiant(29.1421)), QStringLiteral("29"));
    EXPECT_EQ(sheet->FormatValue(quarn::TValiant(quarn::NoValueDouble)), QString());
    sheet->SetAccuracy(quarn::ecAccuracy::sub_decimal_1);
    EXPECT_EQ(sheet->FormatValue(quarn::TValiant(29.1421)), QStringLiteral("29.1"));
}

TEST_F(ShearSheetTest, RowAdoptsTheAngleFromTheRepresentativeN)
{
    SetUpNChain();
    auto* column = row->FindColumn<calc::shear_resistance_angle::TByNValueColumn>();
    ASSERT_NE(column, nullptr);
    EXPECT_DOUBLE_EQ(column->GetNValue(), 10.0);
    // The column keeps the angle unrounded. Rounding happens on the way to the adopted result,
    // which is 29.0 further down.
    EXPECT_NEAR(column->GetResult(), 29.1421, 1e-4);
    QStringList names;
    row->ListColumnNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("代表N値より"), QStringLiteral("直接指定・参照値"),
                                  QStringLiteral("せん断抵抗角")}));
    // The selection counts the six methods from zero, not the columns present: triaxial 0, share
    // test 1, N1 2, N value 3, table 4, direct value 5. The N value column stands first in this
    // row and still has number 3.
    EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), 3);
    EXPECT_DOUBLE_EQ(row->GetResult(), 29.0);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("29"));
}

TEST_F(ShearSheetTest, SavedAndReopenedEqualAndSavedAgainTheSame)
{
    SetUpNChain();
    // The cap of 40 lies above the angle of 29, so it has to survive the storing without changing
    // the result, which is checked again after the reopening.
    shear->SetLimitation(true);
    shear->SetMax(40);
    ASSERT_TRUE(Save());
    const QByteArray first = Entry(kEntry);
    ASSERT_FALSE(first.isEmpty());
    const QString text = QString::fromUtf8(first);
    // The cap is stored after the railway settings.
    const int railroad = text.indexOf(QStringLiteral("<railroad_max>40</railroad_max>"));
    const int limitation = text.indexOf(QStringLiteral("<limitation>true</limitation>"));
    // The opening bracket is part of the search text, so this cannot hit the end of
    // <railroad_max>40</railroad_max>, which holds the same number.
    const int max = text.indexOf(QStringLiteral("<max>40</max>"));
    // indexOf gives -1 for a text that is not found. The three comparisons together therefore
    // prove that all three elements exist, besides their order.
    EXPECT_GT(railroad, 0);
    EXPECT_GT(limitation, railroad);
    EXPECT_GT(max, limitation);
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join('\n').toStdString();
    // FindByKind returns null for a sheet that was not loaded, whereas GetOrCreate would make an
    // empty one and hide the loss.
    auto* sheet = dynamic_cast<calc::TShearResistanceAngleCalc*>(calcs()->FindByKind(4));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TShearResistanceAngleCalcObject* object = sheet->GetShearObject(0);
    EXPECT_TRUE(object->IsLimitation());
    EXPECT_DOUBLE_EQ(object->GetMax(), 40.0);
    ASSERT_EQ(object->GetDataCount(), 1);
    EXPECT_DOUBLE_EQ(object->GetRow(0)->GetResult(), 29.0);
    ASSERT_TRUE(Save());
    const QByteArray second = Entry(kEntry);
    // The first comparison spans a load and so ignores the ids. The second save follows with no
    // load between, the ids are the same, and the entry must match byte for byte.
    EXPECT_EQ(Shape(second), Shape(first));
    ASSERT_TRUE(Save());
    EXPECT_EQ(Entry(kEntry), second);
}

TEST_F(ShearSheetTest, AnEntryOfTheFormerStandInOpensAndSavesWithNothingLost)
{
    SetUpNChain();
    ASSERT_TRUE(Save());
    const QByteArray stored = Entry(kEntry);
    // What a project saved while the kind was kept as a stand-in line holds:
    // the same entry, the list line and nothing else of ours.
    ASSERT_TRUE(Reopen());
    // Saved straight after the load, with no edit between, so a difference from the first entry
    // could come only from reading or writing it.
    ASSERT_TRUE(Save());
    EXPECT_EQ(Shape(Entry(kEntry)), Shape(stored));
    const QString list = QString::fromUtf8(Entry(QStringLiteral("calc/_calc_list.xml")));
    EXPECT_TRUE(list.contains(QStringLiteral("shear_resistance_angle.xml")));
    // No line was kept aside, which shows that the class itself has read the entry and that it was
    // not merely carried along.
    EXPECT_TRUE(calcs()->GetKeptLines().empty());
}

TEST_F(ShearSheetTest, AnEntryWithoutDataSetsIsDroppedAndNamed)
{
    SetUpNChain();
    ASSERT_TRUE(Save());
    QString text = QString::fromUtf8(Entry(kEntry));
    // The dot has to match line breaks too, because the data sets may span several lines. What
    // remains is still well-formed XML, so the load fails on the missing data sets and not on the
    // syntax.
    text.replace(QRegularExpression(QStringLiteral("<calc_objects>.*</calc_objects>"),
                                    QRegularExpression::DotMatchesEverythingOption),
                 QString());
    ASSERT_TRUE(ReplaceEntry(kEntry, text.toUtf8()));
    ASSERT_TRUE(Reopen());
    // Only the sheet concerned is dropped: kind 1 of the same project still loads, and the loss is
    // reported as a warning.
    EXPECT_EQ(calcs()->FindByKind(4), nullptr);
    EXPECT_NE(calcs()->FindByKind(1), nullptr);
    EXPECT_FALSE(calcs()->GetLoadWarnings().isEmpty());
}

TEST_F(ShearSheetTest, ADeletedGroupTakesItsDataSetAtThePlayback)
{
    SetUpNChain();
    // A second data set on a group of its own, so that the deletion has one to take and one to
    // leave.
    group::TGroup* dataSet = AddGroup(QStringLiteral("G"));
    dataSet->AddSite(site->GetId());
    AddShearDataSet(dataSet, NAndUser);
    calc::TShearResistanceAngleCalc* sheet = ShearSheet();
    ASSERT_EQ(sheet->GetObjectCount(), 2);
    // Emptied so that the call looked for at the end can come only from the deletion.
    windowCalls().clear();
    TIdManager* ids = GetCurrentIdManager();
    ids->StartRecording();
    document()->GetGroupManager()->DeleteGroup(1);
    // While recording is on, the deletion is noted but the sheet has not heard of it, so both data
    // sets are still there. FlushRecording plays it back, and only then does the sheet drop the
    // one of the deleted group.
    EXPECT_EQ(sheet->GetObjectCount(), 2);
    ids->FlushRecording();
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    EXPECT_EQ(sheet->GetObject(0)->GetGroupId(), WholeGroup()->GetId());
    EXPECT_NE(std::find(windowCalls().begin(), windowCalls().end(), "4:group"), windowCalls().end());
}

TEST_F(ShearSheetTest, TheStoredAccuracyRoundsTheAdoptedValuesAtOnce)
{
    SetUpNChain();
    ShearSheet()->SetAccuracy(quarn::ecAccuracy::sub_decimal_2);
    // No recalculation is asked for here. Going from 29 to 29.14 also shows that the unrounded
    // angle is still at hand, since 29.14 cannot be had from an already rounded 29.
    EXPECT_DOUBLE_EQ(row->GetResult(), 29.14);
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    auto* sheet = dynamic_cast<calc::TShearResistanceAngleCalc*>(calcs()->FindByKind(4));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::sub_decimal_2);
    EXPECT_DOUBLE_EQ(sheet->GetShearObject(0)->GetRow(0)->GetResult(), 29.14);
    EXPECT_EQ(sheet->GetShearObject(0)->GetRow(0)->GetResultText(), QStringLiteral("29.14"));
}

TEST_F(ShearSheetTest, AHandWrittenEntryOfEveryColumnClassReadsAndWritesBack)
{
    SetUpNChain();
    ASSERT_TRUE(Save());
    // The entry as an earlier program wrote it, kept by the stand-in line.
    const QString group = QString::number(WholeGroup()->GetId());
    // The real ids of the group and the layer go into the entry, so that its data set and its row
    // refer to things that exist in the stored project.
    const QString layer = QString::number(a->GetId());
    // Mixes sound content with content that does not read: an upper-case TRUE, a method name that
    // is not known, a source without the expected elements, and selections that are no number, too
    // large or too many. The checks below say what becomes of each.
    const QString entry =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<shear_resistance_angle><id>900001</id><tag>calc_root</tag><calc_name>せん断抵抗角</calc_name>"
            "<name>せん断抵抗角</name><unit>度</unit><type>せん断抵抗角</type><calc_objects>"
            "<shear_resistance_angle><id>900002</id><tag>せん断抵抗角</tag><group modify=\"false\">%1</group>"
            "<calc_by_triaxial_compression>true</calc_by_triaxial_compression><calc_by_share_test>true"
            "</calc_by_share_test><calc_by_n1_value>true</calc_by_n1_value><calc_by_n_value>true</calc_by_n_value>"
            "<calc_by_table>true</calc_by_table><user>TRUE</user><fine_is_zero>false</fine_is_zero>"
            "<triaxial_calc_method>compression_consolidation</triaxial_calc_method>"
            "<n1_value_calc_method>railroad_base</n1_value_calc_method><n_value_calc_method>Peck"
            "</n_value_calc_method><table_method>by_nexco_1_earthwork</table_method><rock_calc>false</rock_calc>"
            "<dumham_mul></dumham_mul><railroad_limitation>false</railroad_limitation><railroad_max>38"
            "</railroad_max><calc><expression>$N値*</expression></calc><overburden_stress_ids/><calc_data>"
            "<shear_resistance_angle_data><id>900003</id><tag>shear_resistance_angle_data</tag><columns>"
            "<column><class_name>by_triaxial_compression</class_name><name>三軸圧縮試験より</name>"
            "<result>31.5</result><comment>確認</comment><sources><source><ref_id modify=\"false\">12345"
            "</ref_id><reject>true</reject><comment>除外</comment></source><source><bad/></source></sources>"
            "</column>"
            "<column><class_name>by_share_test</class_name><name>せん断試験より</name><result></result>"
            "<comment></comment><sources/></column>"
            "<column><class_name>by_n1_value</class_name><name>補正N値より</name><n_values><source><ref_id "
            "modify=\"false\">12346</ref_id><reject>false</reject><comment>N1</comment><depth>1.15</depth>"
            "<valid_stress>20.5</valid_stress><correct_n_value>29</correct_n_value><shear_resistance_angle>31.4"
            "</shear_resistance_angle></source></n_values><result>31.4</result><comment></comment></column>"
            "<column><class_name>by_n_value</class_name><name>代表N値より</name><n_value_id modify=\"false\">"
            "</n_value_id><result>29.1</result><comment></comment></column>"
            "<column><class_name>by_table</class_name><name>一般値より</name><method>by_nexco_1_earthwork</method>"
            "<selections><selection>2</selection><selection>x</selection><selection>99999999999</selection>"
            "<selection>5</selection></selections><user>false</user><result></result><comment></comment></column>"
            "<column><class_name>by_user</class_name><name>直接指定・参照値</name><reference modify=\"false\">"
            "</reference><result>33</result><comment></comment></column>"
            "<column><class_name>result</class_name><name>せん断抵抗角</name><select_col>5</select_col>"
            "<result>33</result></column>"
            "</columns><comment>メモ</comment><layer modify=\"false\">%2</layer>"
            "<rock_soil_type>by_layer</rock_soil_type></shear_resistance_angle_data></calc_data>"
            "</shear_resistance_angle></calc_objects><accuracy>sub_decimal_1</accuracy></shear_resistance_angle>\n")
            .arg(group, layer);
    // Changes the saved project, so it has to stand between Save and Reopen; the open document is
    // not touched by it.
    ASSERT_TRUE(ReplaceEntry(kEntry, entry.toUtf8()));
    ASSERT_TRUE(Reopen());
    auto* sheet = dynamic_cast<calc::TShearResistanceAngleCalc*>(calcs()->FindByKind(4));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::sub_decimal_1);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TShearResistanceAngleCalcObject* object = sheet->GetShearObject(0);
    EXPECT_EQ(object->GetN1ValueCalcMethod(), calc::shear_resistance_angle::ecN1ValueCalcMethod::railroad_base);
    // The stored name Peck matches no method and is read as undefined, without a warning and
    // without stopping the load.
    EXPECT_EQ(object->GetNValueCalcMethod(), calc::shear_resistance_angle::ecNValueCalcMethod::undefined);
    EXPECT_TRUE(object->IsUser());
    EXPECT_EQ(object->GetRailroadMax(), 38);
    EXPECT_EQ(object->GetCalcExpression(), QStringLiteral("$N値*"));
    ASSERT_EQ(object->GetDataCount(), 1);
    calc::TShearResistanceAngleCalcData* read = object->GetRow(0);
    // One column for each of the six methods and one for the result.
    ASSERT_EQ(read->GetColumnCount(), 7);
    auto* table = read->FindColumn<calc::shear_resistance_angle::TByTableColumn>();
    ASSERT_NE(table, nullptr);
    // Three selections are kept. 2 reads as it is; x is no number and 99999999999 exceeds the
    // 32-bit limit of 2147483647, so both become no value; the fourth, 5, is left out.
    EXPECT_EQ(table->GetSelection(), (calc::general_value::TSelection{2, quarn::NoValueInt, quarn::NoValueInt}));
    EXPECT_EQ(read->GetComment(), QStringLiteral("メモ"));
    // The stored selection 5 is the direct value, 33, and not the 31.5, 31.4 or 29.1 of the other
    // columns.
    EXPECT_DOUBLE_EQ(read->GetResult(), 33.0);
    // The source that does not read is named; the rest stays.
    EXPECT_EQ(calcs()->GetLoadWarnings().size(), 1) << calcs()->GetLoadWarnings().join('\n').toStdString();
    ASSERT_TRUE(Save());
    const QString written = QString::fromUtf8(Entry(kEntry));
    // Settings, comments and the rejected source must come back as read. The two selections
    // without a value are written as the number -2147483640, not as an empty element.
    for (const char* kept :
         {"<reject>true</reject>", "<comment>除外</comment>", "<railroad_max>38</railroad_max>",
          "<railroad_limitation>false</railroad_limitation>", "<expression>$N値*</expression>",
          "<triaxial_calc_method>compression_consolidation</triaxial_calc_method>",
          "<selection>-2147483640</selection>", "<n1_value_calc_method>railroad_base</n1_value_calc_method>",
          "<accuracy>sub_decimal_1</accuracy>", "<comment>N1</comment>"})
        EXPECT_TRUE(written.contains(QString::fromUtf8(kept))) << kept;
    EXPECT_FALSE(written.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

TEST_F(ShearSheetTest, ADeletedLayerLeavesEveryDataSet)
{
    a = Layer(QStringLiteral("A"));
    a->SetSoilType(ecRockSoilType::sand);
    TLayer* b = Layer(QStringLiteral("B"));
    b->SetSoilType(ecRockSoilType::gravel);
    // Both layers lie at the same site and both get an N value, so that each data set starts with
    // a row for A and one for B.
    site = SiteWithLayers(QStringLiteral("B-1"), {{a, 5.0}, {b, 20.0}});
    AddRow(site, a, 10, 300);
    AddRow(site, b, 30, 300);
    nObject = AddDataSet();
    group::TGroup* part = AddGroup(QStringLiteral("G"));
    part->AddSite(site->GetId());
    AddDataSet(part);
    TShearResistanceAngleCalcObject* whole = AddShearDataSet(nullptr, NAndUser);
    TShearResistanceAngleCalcObject* other = AddShearDataSet(part, NAndUser);
    ASSERT_NE(ShearRowOf(whole, b), nullptr);
    ASSERT_NE(ShearRowOf(other, b), nullptr);
    // Remembered before the broadcast, to show that losing B leaves the row of A as it was.
    const double kept = ShearRowOf(whole, a)->GetResult();

    windowCalls().clear();
    // The mark and the window calls are cleared, and the counter is set up before the broadcast,
    // so that what they show afterwards comes from this one change.
    document()->SetModified(false);
    TBroadcastCounter counter;
    // Only the message is sent; the layer itself is not removed from the document by this test.
    calcs()->BroadcastLayerChanged(3, b->GetId());
    EXPECT_EQ(ShearRowOf(whole, b), nullptr);
    EXPECT_EQ(ShearRowOf(other, b), nullptr);
    ASSERT_NE(ShearRowOf(whole, a), nullptr);
    EXPECT_DOUBLE_EQ(ShearRowOf(whole, a)->GetResult(), kept);
    // Two data sets lose a row, yet the sheet announces itself once, not once per data set. The
    // same holds for its window call, checked next.
    EXPECT_EQ(counter.Count(QStringLiteral("せん断抵抗角")), 1);
    EXPECT_EQ(std::count(windowCalls().begin(), windowCalls().end(), "4:せん断抵抗角"), 1);
    // The N sheet's announcement in the same run recalculates this sheet,
    // which clears the sheet's own flag; the document keeps the mark.
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(ShearSheetTest, BothSoilStrengthSheetsStoredTogether)
{
    SetUpNChain();
    group::TGroup* part = AddGroup(QStringLiteral("G"));
    part->AddSite(site->GetId());
    AddDataSet(part);
    AddShearDataSet(part, NAndUser);
    auto* cohesion = dynamic_cast<calc::TViscosityCalc*>(calcs()->GetOrCreate(3));
    ASSERT_NE(cohesion, nullptr);
    // Gives the cohesion sheet the same two groups as the shear sheet. The group is set before the
    // rows are built, and the values are computed before the sheet receives the object.
    for (group::TGroup* dataSet : {WholeGroup(), part}) {
        auto object = std::make_shared<calc::TViscosityCalcObject>(cohesion);
        object->SetGroup(dataSet->GetId());
        object->RebuildDatas();
        object->Recalculate();
        cohesion->AddObject(object);
    }
    const QString other = QStringLiteral("calc/viscosity.xml");
    ASSERT_TRUE(Save());
    const QByteArray shearFirst = Entry(kEntry);
    const QByteArray cohesionFirst = Entry(other);
    ASSERT_FALSE(shearFirst.isEmpty());
    ASSERT_FALSE(cohesionFirst.isEmpty());

    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join('\n').toStdString();
    ASSERT_NE(calcs()->FindByKind(4), nullptr);
    ASSERT_NE(calcs()->FindByKind(3), nullptr);
    // Both data sets of both sheets must return; a sheet that merely exists would pass the two
    // assertions above.
    EXPECT_EQ(calcs()->FindByKind(4)->GetObjectCount(), 2);
    EXPECT_EQ(calcs()->FindByKind(3)->GetObjectCount(), 2);
    ASSERT_TRUE(Save());
    const QByteArray shearSecond = Entry(kEntry);
    // Each entry is compared with its own first version, ids blanked, so neither sheet may disturb
    // the other in saving or loading.
    EXPECT_EQ(Shape(shearSecond), Shape(shearFirst));
    EXPECT_EQ(Shape(Entry(other)), Shape(cohesionFirst));
    ASSERT_TRUE(Save());
    EXPECT_EQ(Entry(kEntry), shearSecond);
}
