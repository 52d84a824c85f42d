// The shear resistance angle data sets: columns by switch, rebuilds, the
// standard defaults, the setters' recalculations, the general-value column,
// the sheet's reactions to the names it follows, and damaged entries.

#include "Sheartestsupport.h"

#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"

#include <QRegularExpression>

using namespace calctest;
using namespace calc::shear_resistance_angle;
using calc::TShearResistanceAngleCalcData;
using calc::TShearResistanceAngleCalcObject;

namespace {

// The sentinel for a missing double, passed in to clear a value and recognised in results with
// IsNoValueDouble.
constexpr double ND = quarn::NoValueDouble;
// The entry of the saved document that holds this sheet; the damage test reads it, alters its text
// and writes it back.
const QString kEntry = QStringLiteral("calc/shear_resistance_angle.xml");

// Lists the columns a row really has, in order; the result column comes last in each list expected
// below.
QStringList ColumnNames(const TShearResistanceAngleCalcData* row)
{
    QStringList names;
    row->ListColumnNames(names);
    return names;
}

} // namespace

class ShearDataSetTest : public ShearTest {
protected:
    // The order matters: the layer and its SPT count of 10 exist before the N data set is made, so
    // N = 10 is ready when a test builds its angle data set.
    void SetUp() override
    {
        ShearTest::SetUp();
        a = Layer(QStringLiteral("A"));
        a->SetSoilType(ecRockSoilType::sand);
        a->SetGroundType(ecGroundType::natural_ground);
        site = SiteOf(QStringLiteral("B-1"), a);
        AddRow(site, a, 10, 300);
        nObject = AddDataSet();
    }
    TLayer* a = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* nObject = nullptr;
};

TEST_F(ShearDataSetTest, ColumnsBySwitchAndTheFirstAdoption)
{
    // Without a setup function the data set starts with the corrected-N and the user method
    // switched on.
    TShearResistanceAngleCalcObject* object = AddShearDataSet();
    TShearResistanceAngleCalcData* row = ShearRowOf(object, a);
    EXPECT_EQ(ColumnNames(row), (QStringList{QStringLiteral("補正N値より"), QStringLiteral("直接指定・参照値"),
                                             QStringLiteral("せん断抵抗角")}));
    // The adoption counts in the full list of six methods and not in the columns present:
    // corrected N is first in this row but has index 2.
    EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), 2);
    EXPECT_TRUE(object->IsMethodEnabled(QStringLiteral("補正N値より")));
    EXPECT_FALSE(object->IsMethodEnabled(QStringLiteral("代表N値より")));
    // An unknown name is answered like a method that is off, not as an error.
    EXPECT_FALSE(object->IsMethodEnabled(QStringLiteral("何か")));
    QStringList methods;
    ASSERT_TRUE(object->FillMethodItem(methods));
    // The list offers all methods, whichever are switched on, so its positions match the adoption
    // index.
    EXPECT_EQ(methods, *MethodNames());
    // An index outside the rows gives a null pointer on both sides of the range, so callers have
    // to check the result.
    EXPECT_EQ(object->GetData(-1), nullptr);
    EXPECT_EQ(object->GetData(object->GetDataCount()), nullptr);

    object->SetMethods(false, false, false, false, true, false);
    row = ShearRowOf(object, a);
    EXPECT_EQ(ColumnNames(row), (QStringList{QStringLiteral("一般値より"), QStringLiteral("せん断抵抗角")}));
    EXPECT_EQ(row->GetTypedResultColumn()->GetOffset(), -1);
    // The general-value method keeps its index 4 although its column is now the only one before
    // the result.
    EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), 4);

    // With every method off the result column remains, but there is nothing to adopt: both the
    // index and the value are empty.
    object->SetMethods(false, false, false, false, false, false);
    EXPECT_EQ(ColumnNames(row), QStringList{QStringLiteral("せん断抵抗角")});
    EXPECT_TRUE(quarn::IsNoValue(row->GetTypedResultColumn()->GetSelectCol()));
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
}

TEST_F(ShearDataSetTest, ARebuildKeepsTheColumnsOfMethodsThatStayOn)
{
    TShearResistanceAngleCalcObject* object = AddShearDataSet();
    object->SetMethods(false, false, true, true, false, true);
    TShearResistanceAngleCalcData* row = ShearRowOf(object, a);
    auto* n = row->FindColumn<TByNValueColumn>();
    auto* n1 = row->FindColumn<TByN1ValueColumn>();
    ASSERT_NE(n, nullptr);
    // Chooses the N method by hand, so that the reset caused by the next switch can be seen.
    row->GetTypedResultColumn()->SetSelectedIndex(3);
    // Another switch: the N column stays as it is, the adoption resets.
    object->SetMethods(true, false, true, true, false, true);
    // The same objects must survive, not just equal ones, because a column carries what the user
    // has set in it. The adoption moves to index 0, the triaxial method that has just become the
    // first one on.
    EXPECT_EQ(row->FindColumn<TByNValueColumn>(), n);
    EXPECT_EQ(row->FindColumn<TByN1ValueColumn>(), n1);
    EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), 0);
    // Off and on again: a fresh column.
    object->SetMethods(true, false, true, false, false, true);
    object->SetMethods(true, false, true, true, false, true);
    EXPECT_NE(row->FindColumn<TByNValueColumn>(), nullptr);
    EXPECT_NEAR(row->FindColumn<TByNValueColumn>()->GetResult(), 34.1421 - 34.1421 + std::sqrt(200.0) + 15, 1e-4);
}

TEST_F(ShearDataSetTest, StandardDefaultsAtConstructionAndAtTheFirstGroupOnly)
{
    // The settings expected for one standard. Each case is checked twice, once with the standard
    // in the document options and once with it on the group.
    struct Case {
        ecCompliantStandard standard;
        ecN1ValueCalcMethod n1;
        ecNValueCalcMethod n;
        calc::by_table::ecCalcMethod table;
        bool rock;
    };
    using S = ecCompliantStandard;
    using T = calc::by_table::ecCalcMethod;
    // Only nexco turns the rock formulas on. An unknown standard still gets usable N and N1
    // methods, but its table method stays undefined.
    const std::vector<Case> cases = {
        {S::construction, ecN1ValueCalcMethod::construction, ecNValueCalcMethod::osaki, T::by_ground_material_book,
         false},
        {S::road_earthwork, ecN1ValueCalcMethod::road_bridge_under, ecNValueCalcMethod::old_standard,
         T::by_road_earthwork_embank_b, false},
        {S::road_bridge, ecN1ValueCalcMethod::road_bridge_under, ecNValueCalcMethod::old_standard,
         T::by_ground_material_book, false},
        {S::nexco, ecN1ValueCalcMethod::road_bridge_under, ecNValueCalcMethod::old_standard, T::by_nexco_1_earthwork,
         true},
        {S::railroad, ecN1ValueCalcMethod::railroad_soil, ecNValueCalcMethod::old_standard, T::by_ground_material_book,
         false},
        {S::unknown, ecN1ValueCalcMethod::road_bridge_under, ecNValueCalcMethod::osaki, T::undefined, false},
    };
    calc::TShearResistanceAngleCalc* sheet = ShearSheet();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.standard));
        // Set before the object is made, because the constructor takes its defaults from the
        // document options.
        document()->GetOptions().CompliantStandard() = c.standard;
        TShearResistanceAngleCalcObject made(sheet);
        EXPECT_EQ(made.GetN1ValueCalcMethod(), c.n1);
        EXPECT_EQ(made.GetNValueCalcMethod(), c.n);
        EXPECT_EQ(made.GetTableMethod(), c.table);
        EXPECT_EQ(made.IsRockCalc(), c.rock);

        // The document goes back to unknown first, so defaults seen after SetGroup can only come
        // from the group.
        document()->GetOptions().CompliantStandard() = S::unknown;
        group::TGroup* dataSet = AddGroup(QStringLiteral("G"));
        dataSet->SetCompliantStandard(c.standard);
        TShearResistanceAngleCalcObject later(sheet);
        // The first group that is found replaces the constructor's defaults with those of its own
        // standard.
        later.SetGroup(dataSet->GetId());
        EXPECT_EQ(later.GetN1ValueCalcMethod(), c.n1);
        EXPECT_EQ(later.GetNValueCalcMethod(), c.n);
        EXPECT_EQ(later.GetTableMethod(), c.table);
        // Another group later changes nothing.
        group::TGroup* other = AddGroup(QStringLiteral("H"));
        other->SetCompliantStandard(S::railroad);
        // The defaults are applied once. A later change of group must not overwrite methods that
        // the user may have changed in the meantime.
        later.SetGroup(other->GetId());
        EXPECT_EQ(later.GetNValueCalcMethod(), c.n);
        EXPECT_EQ(later.GetTableMethod(), c.table);
    }
    // A group that cannot be found applies nothing.
    document()->GetOptions().CompliantStandard() = S::unknown;
    TShearResistanceAngleCalcObject lost(sheet);
    // No group has this id. The call leaves the defaults alone, and a rebuild without a group ends
    // with no rows instead of failing.
    lost.SetGroup(987654);
    EXPECT_EQ(lost.GetTableMethod(), T::undefined);
    lost.RebuildDatas();
    EXPECT_EQ(lost.GetDataCount(), 0);
}

TEST_F(ShearDataSetTest, SettersRecalculateOnlyUnderTheirCondition)
{
    TShearResistanceAngleCalcObject* object = AddShearDataSet();
    TShearResistanceAngleCalcData* row = ShearRowOf(object, a);
    // Counts the broadcasts by name, which shows whether a setter really sent a change or only
    // stored a value.
    TBroadcastCounter counter;
    // N-value method while the N method is off: stored, nothing moves.
    object->SetNValueCalcMethod(ecNValueCalcMethod::peck);
    EXPECT_EQ(counter.Count(QStringLiteral("せん断抵抗角")), 0);
    EXPECT_EQ(row->FindColumn<TByNValueColumn>(), nullptr);
    // Switching the method on makes the stored peck effective, 0.3*10+27 = 30, with a single
    // broadcast for the whole change.
    object->SetMethods(false, false, false, true, false, true);
    EXPECT_DOUBLE_EQ(row->FindColumn<TByNValueColumn>()->GetResult(), 30.0);
    EXPECT_EQ(counter.Count(QStringLiteral("せん断抵抗角")), 1);
    // peck does not use the expression, so it is only stored. The count of 2 after the next method
    // change confirms that nothing was sent here.
    object->SetCalcExpression(QStringLiteral("$N値"));
    EXPECT_DOUBLE_EQ(row->FindColumn<TByNValueColumn>()->GetResult(), 30.0);
    object->SetNValueCalcMethod(ecNValueCalcMethod::user_define);
    EXPECT_DOUBLE_EQ(row->FindColumn<TByNValueColumn>()->GetResult(), 10.0);
    EXPECT_EQ(counter.Count(QStringLiteral("せん断抵抗角")), 2);
    // The same expression gives the same 10, and without a changed value no broadcast goes out.
    object->SetCalcExpression(QStringLiteral("$N値"));
    EXPECT_EQ(counter.Count(QStringLiteral("せん断抵抗角")), 2);

    // CopySettingsFrom takes everything but the table method.
    TShearResistanceAngleCalcObject other(ShearSheet());
    other.SetMethods(false, false, false, true, true, true);
    other.SetNValueCalcMethod(ecNValueCalcMethod::osaki);
    other.SetLimitation(true);
    other.SetMax(20);
    other.SetTableMethod(calc::by_table::ecCalcMethod::by_nexco_1_earthwork);
    // Remembered because the copy takes the switch for general values but leaves the table method
    // of the receiver in place.
    const auto table = object->GetTableMethod();
    object->CopySettingsFrom(other);
    EXPECT_EQ(object->GetTableMethod(), table);
    EXPECT_TRUE(object->IsTable());
    EXPECT_TRUE(object->IsLimitation());
    // A new adoption, the first method on: the N value's 29, capped.
    EXPECT_DOUBLE_EQ(row->GetResult(), 20.0);
    EXPECT_EQ(row->GetComment(), QStringLiteral("最大値を設定した"));
}

TEST_F(ShearDataSetTest, GeneralValueColumnFollowsItsSelection)
{
    a->SetSoilType(ecRockSoilType::sandy_soil);
    TShearResistanceAngleCalcObject* object = AddShearDataSet(nullptr, [](TShearResistanceAngleCalcObject& o) {
        // The table method comes first, because a general-value column takes it when SetMethods
        // creates the column and does not follow later changes.
        o.SetTableMethod(calc::by_table::ecCalcMethod::by_road_earthwork_embank_b);
        o.SetMethods(false, false, false, false, true, true);
    });
    TShearResistanceAngleCalcData* row = ShearRowOf(object, a);
    auto* table = row->FindColumn<TByTableColumn>();
    ASSERT_NE(table, nullptr);
    // The first two steps are preselected for sandy soil on natural ground; the third is open, and
    // a selection with an open step has no value.
    EXPECT_EQ(table->GetSelection(), (calc::general_value::TSelection{2, 4, quarn::NoValueInt}));
    EXPECT_TRUE(quarn::IsNoValueDouble(table->GetResult()));
    // The choices for the third step start with a blank entry, so index 1 is the first real
    // choice.
    EXPECT_EQ(*object->GetGeneralValueTable(2, *table), (QStringList{"", "密実なもの", "密実でないもの"}));
    // Completes the selection with the dense case, which the table rates at 30 degrees.
    table->SetSelection(2, 1);
    table->EnsureCalculated(true);
    EXPECT_DOUBLE_EQ(table->GetResult(), 30.0);
    // A value entered by hand replaces the one from the table and must survive a recalculation.
    table->SetUserValue(25);
    EXPECT_DOUBLE_EQ(row->GetResult(), 25.0);
    object->Recalculate();
    EXPECT_DOUBLE_EQ(table->GetResult(), 25.0);
    // Clearing the entry brings the 30 back without a new selection, so the table choice was kept
    // underneath.
    table->SetUserValue(ND);
    EXPECT_DOUBLE_EQ(table->GetResult(), 30.0);
    // Another method has its own steps, so the completed choice is dropped and the preselection is
    // made again with the last step open.
    table->SetMethod(calc::by_table::ecCalcMethod::by_nexco_1_earthwork);
    EXPECT_EQ(table->GetSelection(), (calc::general_value::TSelection{2, 4, quarn::NoValueInt}));
    // For this method the column has no steps: the selection is empty, no value results, and
    // asking for a table gives an empty list and not a null pointer.
    table->SetMethod(calc::by_table::ecCalcMethod::by_construction);
    EXPECT_TRUE(table->GetSelection().empty());
    EXPECT_TRUE(quarn::IsNoValueDouble(table->GetResult()));
    EXPECT_TRUE(object->GetGeneralValueTable(1, *table)->isEmpty());
    // The table method of the data set does not reach existing columns.
    object->SetTableMethod(calc::by_table::ecCalcMethod::by_ground_material_book);
    EXPECT_EQ(table->GetMethod(), calc::by_table::ecCalcMethod::by_construction);
}

TEST_F(ShearDataSetTest, TheSheetFollowsTheNamesItListensTo)
{
    TShearResistanceAngleCalcObject* object = AddShearDataSet(
        nullptr, [](TShearResistanceAngleCalcObject& o) { o.SetMethods(true, false, false, false, false, true); });
    // Added after the data set was built, so the row does not know it until the sheet hears a
    // broadcast and collects again.
    organize::TTriaxialCompressionData* t = AddTriaxial(site, a, 30);
    calc::TShearResistanceAngleCalc* sheet = ShearSheet();
    TBroadcastCounter counter;
    windowCalls().clear();
    // A stored edit of the triaxial test: the column was not told.
    TIdManager* ids = GetCurrentIdManager();
    ids->Broadcast(2, QStringLiteral("三軸圧縮試験"));
    EXPECT_DOUBLE_EQ(ShearRowOf(object, a)->GetResult(), 30.0);
    EXPECT_EQ(counter.Count(QStringLiteral("せん断抵抗角")), 1);
    // The window is told once, with the sheet's kind 4 and its name.
    EXPECT_EQ(windowCalls(), std::vector<std::string>{"4:せん断抵抗角"});
    // Following another sheet is not an edit by the user and must not mark this sheet as modified.
    EXPECT_FALSE(sheet->IsModified());
    // Nothing changed: nothing sent.
    for (const char* name : {"上載圧", "単位体積重量", "標準貫入試験", "せん断試験", "代表N値"})
        ids->Broadcast(2, QString::fromUtf8(name));
    EXPECT_EQ(counter.Count(QStringLiteral("せん断抵抗角")), 1);
    EXPECT_EQ(windowCalls().size(), 1u);
    (void)t;
    // Names it does not follow.
    AddTriaxial(site, a, 40);
    ids->Broadcast(2, QStringLiteral("PS検層"));
    // The name is a followed one but the kind is 3 and not 2, so the sheet ignores it.
    ids->Broadcast(3, QStringLiteral("上載圧"));
    EXPECT_DOUBLE_EQ(ShearRowOf(object, a)->GetResult(), 30.0);
    // A followed name makes the sheet collect everything again, not only the data of that name:
    // the triaxial mean becomes (30+40)/2 = 35.
    ids->Broadcast(2, QStringLiteral("上載圧"));
    EXPECT_DOUBLE_EQ(ShearRowOf(object, a)->GetResult(), 35.0);
    EXPECT_EQ(counter.Count(QStringLiteral("せん断抵抗角")), 2);
}

TEST_F(ShearDataSetTest, DamagedEntriesLoseOnlyTheirPart)
{
    TShearResistanceAngleCalcObject* object = AddShearDataSet(nullptr, [](TShearResistanceAngleCalcObject& o) {
        o.SetMethods(true, true, true, true, true, true);
        // The expression cannot be parsed, but it is the user's text and has to come through
        // saving and loading unchanged.
        o.SetCalcExpression(QStringLiteral("$N値*(("));
    });
    TLayer* b = Layer(QStringLiteral("B"));
    b->SetSoilType(ecRockSoilType::gravel);
    TSite* other = SiteWithLayers(QStringLiteral("B-2"), {{a, 5.0}, {b, 20.0}});
    (void)other;
    // The second site brings layer B into the group, and the rebuild gives it a row. Two rows are
    // needed to show that losing one spares the other.
    object->RebuildDatas();
    ASSERT_EQ(object->GetDataCount(), 2);
    ASSERT_TRUE(Save());
    const QString stored = QString::fromUtf8(Entry(kEntry));
    EXPECT_TRUE(stored.contains(QStringLiteral("<expression>$N値*((</expression>")));

    // One row without its layer, an unknown type, method names in another
    // case, a missing cap and accuracy, a source that does not read.
    QString text = stored;
    const int firstRow = text.indexOf(QStringLiteral("<shear_resistance_angle_data>"));
    const int layerAt = text.indexOf(QStringLiteral("<layer"), firstRow);
    // The 8 is the length of the closing tag, so that it is removed together with the element.
    const int layerEnd = text.indexOf(QStringLiteral("</layer>"), layerAt) + 8;
    text.remove(layerAt, layerEnd - layerAt);
    text.replace(QStringLiteral("<n_value_calc_method>osaki</n_value_calc_method>"),
                 QStringLiteral("<n_value_calc_method>Osaki</n_value_calc_method>"));
    text.replace(QRegularExpression(QStringLiteral("<limitation>[a-z]*</limitation>\\s*<max>[^<]*</max>")), QString());
    text.replace(QRegularExpression(QStringLiteral("<accuracy>[a-z_0-9]*</accuracy>")), QString());
    text.replace(QStringLiteral("<rock_soil_type>by_layer</rock_soil_type>"),
                 QStringLiteral("<rock_soil_type>granite</rock_soil_type>"));
    text.replace(QStringLiteral("<dumham_mul>12.5</dumham_mul>"), QStringLiteral("<dumham_mul>abc</dumham_mul>"));
    ASSERT_TRUE(ReplaceEntry(kEntry, text.toUtf8()));
    ASSERT_TRUE(Reopen());
    auto* sheet = dynamic_cast<calc::TShearResistanceAngleCalc*>(calcs()->FindByKind(4));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::numeric);
    // The data set itself survives all of this damage; only the row without its layer is lost.
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    TShearResistanceAngleCalcObject* read = sheet->GetShearObject(0);
    EXPECT_EQ(read->GetDataCount(), 1);
    // A name in another case reads as undefined and does not fall back to the default of the
    // standard.
    EXPECT_EQ(read->GetNValueCalcMethod(), ecNValueCalcMethod::undefined);
    EXPECT_FALSE(read->IsLimitation());
    // The cap was removed from the text, so the object's own default of 45 applies and the
    // limitation stays off.
    EXPECT_DOUBLE_EQ(read->GetMax(), 45.0);
    // A number that is present but unreadable becomes no value; the 12.5 is not put back.
    EXPECT_TRUE(quarn::IsNoValueDouble(read->GetDumhamMul()));
    EXPECT_EQ(read->GetCalcExpression(), QStringLiteral("$N値*(("));
    EXPECT_EQ(read->GetRow(0)->GetOwnRockSoilType(), ecRockSoilType::unknown);
    // Only one warning is raised for the whole entry, so the settings that fell back to a default
    // did so without one each.
    ASSERT_EQ(calcs()->GetLoadWarnings().size(), 1) << calcs()->GetLoadWarnings().join('\n').toStdString();
    EXPECT_TRUE(calcs()->GetLoadWarnings()[0].contains(QStringLiteral("せん断抵抗角")));

    // A data set without its formula or its overburden list is dropped.
    for (const char* part : {"calc", "overburden_stress_ids", "group"}) {
        SCOPED_TRACE(part);
        // Each pass starts from the undamaged text, so exactly one part is missing at a time.
        QString broken = stored;
        const QString name = QString::fromLatin1(part);
        // Matches the element in its empty or its full form. After the name only a space or the
        // end of the tag may follow, so calc does not match calc_objects, and the lazy middle
        // stops at the first closing tag.
        const QRegularExpression element(QStringLiteral("<%1( [^>]*)?(/>|>.*?</%1>)").arg(name),
                                         QRegularExpression::DotMatchesEverythingOption);
        const int before = broken.size();
        // The data set's own element: the first after "calc_objects".
        const QRegularExpressionMatch match = element.match(broken, broken.indexOf(QStringLiteral("<calc_objects")));
        ASSERT_TRUE(match.hasMatch());
        broken.remove(match.capturedStart(), match.capturedLength());
        // Makes sure the removal took effect; otherwise the test would load an intact entry.
        ASSERT_LT(broken.size(), before);
        ASSERT_TRUE(ReplaceEntry(kEntry, broken.toUtf8()));
        ASSERT_TRUE(Reopen());
        auto* again = calcs()->FindByKind(4);
        ASSERT_NE(again, nullptr);
        // Unlike the damage above, a missing part of this kind costs the whole data set. The sheet
        // still loads, empty and with a warning.
        EXPECT_EQ(again->GetObjectCount(), 0);
        EXPECT_FALSE(calcs()->GetLoadWarnings().isEmpty());
    }
}

TEST_F(ShearDataSetTest, LayersAddedAndDeleted)
{
    TShearResistanceAngleCalcObject* object = AddShearDataSet();
    object->SetMethods(false, false, false, true, false, false);
    ASSERT_EQ(object->GetDataCount(), 1);
    // Kept to show that a new row for another layer leaves the value of this one alone.
    const double adopted = object->GetRow(0)->GetResult();
    ASSERT_FALSE(quarn::IsNoValueDouble(adopted));
    const QString name = ShearSheet()->GetName();

    // A new layer gets a row even outside the group, in the strata order;
    // the next collection of the group's layers drops it again.
    TLayer* b = Layer(QStringLiteral("B"));
    b->SetSoilType(ecRockSoilType::cray);
    // Kind 1 announces an added layer, kind 3 further down a deleted one.
    calcs()->BroadcastLayerChanged(1, b->GetId());
    ASSERT_EQ(object->GetDataCount(), 2);
    EXPECT_TRUE(object->GetRow(0)->IsLayer(a->GetId()));
    EXPECT_TRUE(object->GetRow(1)->IsLayer(b->GetId()));
    EXPECT_DOUBLE_EQ(object->GetRow(0)->GetResult(), adopted);
    // The layer already has its row, so a repeated announcement adds no second one and reports no
    // change.
    EXPECT_FALSE(object->OnLayerChanged(1, b->GetId()));
    object->RebuildDatas();
    ASSERT_EQ(object->GetDataCount(), 1);
    EXPECT_TRUE(object->GetRow(0)->IsLayer(a->GetId()));

    // A deleted layer takes its row with it and the sheet's value moves;
    // a layer without a row changes nothing.
    TBroadcastCounter counter;
    calcs()->BroadcastLayerChanged(3, a->GetId());
    EXPECT_EQ(object->GetDataCount(), 0);
    EXPECT_EQ(counter.Count(name), 1);
    // Cleared so that the repeated deletion is counted from zero; with the row already gone it
    // must stay silent.
    counter.heard.clear();
    calcs()->BroadcastLayerChanged(3, a->GetId());
    EXPECT_EQ(counter.Count(name), 0);
    // Layer B lost its row in the rebuild, so its deletion finds nothing to remove and reports no
    // change.
    EXPECT_FALSE(object->OnLayerChanged(3, b->GetId()));
}
