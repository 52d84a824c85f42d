/*
 * Sets up the objects that the overburden stress tests work on. The constructor puts the real
 * calculation makers in place, and the sheet helpers then fetch their sheets from the calculation
 * manager by the same kind numbers. Sites join the whole group, so a data set made without a group
 * of its own covers them. Data sets are found by group id and unit-weight rows by layer id, which
 * is why those ids are set before anything is looked up. The two free functions at the end need
 * none of this and build a location and its entries in memory.
 */
#include "Overburdentestsupport.h"

#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "values/Depthrecord.h"

namespace calctest {

// The makers are members, so they last as long as the fixture. The casts in StressSheet and
// UnitWeightSet count on kinds 101 and 2 producing these classes.
OverburdenTest::OverburdenTest()
    : realSheet_(std::vector<int32_t>{101}, [](int32_t) { return calc::MakeOverburdenStressCalc(); }),
      unitWeightSheet_(std::vector<int32_t>{2}, [](int32_t) { return calc::MakeUnitVolumeWeightCalc(); })
{
}

TSite* OverburdenTest::SiteWithLayers(const QString& name, const std::vector<std::pair<TLayer*, double>>& bounds,
                                      double water)
{
    // With the default no-value water the site keeps the water level it was created with; 0.0 is a
    // real level and is set.
    TSite* site = AddSite(name);
    WholeGroup()->AddSite(site->GetId());
    if (!quarn::IsNoValueDouble(water))
        site->SetWaterLevel(quarn::TDepth(water));
    MoveBoundaries(site, bounds);
    return site;
}

// Hands over the complete list in one call and in the order given. Nothing here sorts the depths
// or drops a layer named twice, so a test lists its boundaries from the top down.
void OverburdenTest::MoveBoundaries(TSite* site, const std::vector<std::pair<TLayer*, double>>& bounds)
{
    std::vector<quarn::TDepthIntObject> records;
    for (const auto& [layer, depth] : bounds) {
        quarn::TDepthIntObject record;
        record.Value = layer->GetId();
        record.Depth = quarn::TDepth(depth);
        records.push_back(record);
    }
    site->SetLayerDepths(records);
}

calc::TOverburdenStressCalc* OverburdenTest::StressSheet()
{
    return dynamic_cast<calc::TOverburdenStressCalc*>(calcs()->GetOrCreate(101));
}

// Adds a set without looking for an earlier one of the same group, unlike UnitWeightSet, so call
// it once per group. The group id goes in before AddObject because the set is fetched back by that
// id.
calc::TOverburdenStressCalcObject* OverburdenTest::AddStressSet(group::TGroup* dataSet)
{
    calc::TOverburdenStressCalc* sheet = StressSheet();
    auto object = std::make_shared<calc::TOverburdenStressCalcObject>(sheet);
    const int32_t groupId = (dataSet ? dataSet : WholeGroup())->GetId();
    object->SetGroup(groupId);
    sheet->AddObject(object);
    return dynamic_cast<calc::TOverburdenStressCalcObject*>(sheet->FindObjectByGroup(groupId));
}

calc::TUnitVolumeWeightCalcObject* OverburdenTest::UnitWeightSet(group::TGroup* dataSet)
{
    auto* sheet = dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->GetOrCreate(2));
    const int32_t groupId = (dataSet ? dataSet : WholeGroup())->GetId();
    if (auto* found = dynamic_cast<calc::TUnitVolumeWeightCalcObject*>(sheet->FindObjectByGroup(groupId)))
        return found;
    auto object = std::make_shared<calc::TUnitVolumeWeightCalcObject>(sheet);
    object->SetGroup(groupId);
    object->SetMethods(false, calc::by_table::ecCalcMethod::undefined, true, false, false, false);
    sheet->AddObject(object);
    return dynamic_cast<calc::TUnitVolumeWeightCalcObject*>(sheet->FindObjectByGroup(groupId));
}

// Looks the row up by layer, and if it is missing reports the layer as changed and looks again.
// The result can still be null, and a row without a user column comes back with the weight not
// entered.
calc::TUnitVolumeWeightCalcData* OverburdenTest::UnitWeightRow(TLayer* layer, double weight, group::TGroup* dataSet)
{
    calc::TUnitVolumeWeightCalcObject* object = UnitWeightSet(dataSet);
    auto* row = dynamic_cast<calc::TUnitVolumeWeightCalcData*>(object->FindDataByLayer(layer->GetId()));
    if (!row) {
        // A new layer gives the data set rows for every layer.
        object->OnLayerChanged(1, layer->GetId());
        row = dynamic_cast<calc::TUnitVolumeWeightCalcData*>(object->FindDataByLayer(layer->GetId()));
    }
    if (row && row->GetUserColumn())
        row->GetUserColumn()->SetUserValue(weight);
    return row;
}

organize::TSimpleData* OverburdenTest::AddWetDensity(TSite* site, double top, double bottom, const QString& density)
{
    // The counter runs across all sites of one test, giving T-1, T-2 and so on, so sample names do
    // not repeat.
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T-%1").arg(++samples_));
    sample->SetDepthRange(quarn::TDepth(top), quarn::TDepth(bottom), quarn::NoValueInt);
    auto* test =
        dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1225")));
    if (!test)
        return nullptr;
    auto* row = static_cast<organize::TSimpleData*>(test->NewData());
    row->SetSampleId(sample->GetId());
    // The row must know its sample, and the sample its depth range, before the refresh can take
    // anything over.
    row->RefreshFromSample();
    row->SetValueText(row->FindValueIndex(QStringLiteral("wet_density")), density);
    return row;
}

QString OverburdenTest::EntryText()
{
    quarn::TXmlData xml;
    quarn::TXmlNode* root = document()->ReadXmlEntry(QStringLiteral("calc/"), QStringLiteral("overburden_stress.xml"),
                                                     xml, QStringLiteral("overburden_stress"));
    return root ? ElementText(root) : QString();
}

std::shared_ptr<calc::TOverburdenStressCalcData> FreeLocation()
{
    auto row = std::make_shared<calc::TOverburdenStressCalcData>(nullptr, QStringLiteral("layer"));
    row->SetTopDepth(quarn::TDepth(0.0));
    return row;
}

// The entry is only returned; adding it to the location is left to the caller.
std::shared_ptr<calc::overburden_stress::TOsLayer> TypedEntry(calc::TOverburdenStressCalcData* row, double lower,
                                                              double weight)
{
    auto entry = std::make_shared<calc::overburden_stress::TOsLayer>(row);
    entry->SetUserLowerDepth(nullptr, quarn::TDepth(lower));
    entry->SetUserUnitWeight(weight);
    return entry;
}

} // namespace calctest
