/*
 * Fills the document for the unit volume weight tests and reads back what the sheet made of it.
 * Wet density rows go into test A1225 through new samples, and a data set is then built over a
 * group and handed to the sheet of kind 2. RejectInTable changes a row in place and calls no
 * NotifyChanged, while EditWetDensity changes a copy, writes it back and then tells the change.
 */
#include "Unitvolumeweighttestsupport.h"

#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"

#include <gtest/gtest.h>

#include <memory>

namespace calctest {

UvwTest::UvwTest() : realUvw_(std::vector<int32_t>{2}, [](int32_t) { return calc::MakeUnitVolumeWeightCalc(); }) {}

calc::TUnitVolumeWeightCalc* UvwTest::UvwSheet()
{
    return dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->GetOrCreate(2));
}

calc::TUnitVolumeWeightCalcObject*
UvwTest::AddUvwDataSet(group::TGroup* dataSet, const std::function<void(calc::TUnitVolumeWeightCalcObject&)>& setup)
{
    calc::TUnitVolumeWeightCalc* sheet = UvwSheet();
    auto object = std::make_shared<calc::TUnitVolumeWeightCalcObject>(sheet);
    const int32_t groupId = (dataSet ? dataSet : WholeGroup())->GetId();
    object->SetGroup(groupId);
    if (setup)
        setup(*object);
    // The group and the caller's settings are in place before the rows are built and calculated,
    // and the sheet receives the object already worked out.
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    // Looked up in the sheet, so a null tells the caller that the sheet holds no such object for
    // the group.
    return dynamic_cast<calc::TUnitVolumeWeightCalcObject*>(sheet->FindObjectByGroup(groupId));
}

calc::TUnitVolumeWeightCalcData* UvwTest::UvwRowOf(calc::TUnitVolumeWeightCalcObject* object, TLayer* layer) const
{
    return object && layer ? dynamic_cast<calc::TUnitVolumeWeightCalcData*>(object->FindDataByLayer(layer->GetId()))
                           : nullptr;
}

organize::TSimpleData* UvwTest::AddWetDensity(TSite* site, TLayer* layer, const QString& value)
{
    group::TGroup* dataSet = WholeGroup();
    if (!dataSet->ContainsSite(site->GetId()))
        dataSet->AddSite(site->GetId());
    // The counter is raised before use, so one test's samples are named W1, W2 and so on without
    // repeats.
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("W%1").arg(++wetSamples_));
    sample->SetLayerId(layer->GetId());
    auto* test =
        dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1225")));
    if (!test)
        return nullptr;
    auto* row = static_cast<organize::TSimpleData*>(test->NewData());
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    const int32_t index = row->FindValueIndex(QStringLiteral("wet_density"));
    quarn::TValiant cell = row->GetValue(index);
    cell.SetText(value);
    row->SetValue(index, cell);
    // NotifyChanged is not called here, so a caller that needs the new row told must do it.
    return row;
}

organize::TBasicTest* UvwTest::WetDensityTest() const
{
    return GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1225")).get();
}

void UvwTest::RejectInTable(organize::TSimpleData* row, bool reject)
{
    const int32_t index = row->FindValueIndex(QStringLiteral("reject"));
    // ASSERT leaves only this helper when it fails; the calling test goes on.
    ASSERT_GE(index, 0);
    row->SetBoolValue(index, reject);
}

QString UvwTest::UvwEntryText()
{
    quarn::TXmlData xml;
    quarn::TXmlNode* root = document()->ReadXmlEntry(QStringLiteral("calc/"), QStringLiteral("unit_volume_weight.xml"),
                                                     xml, QStringLiteral("unit_volume_weight"));
    return root ? ElementText(root) : QString();
}

void EditWetDensity(organize::TBasicTest* test, int32_t rowId, const QString& text)
{
    auto* simple = dynamic_cast<organize::TSimpleTest*>(test);
    ASSERT_NE(simple, nullptr);
    auto copy = std::make_shared<organize::TTempSimpleTest>(*simple);
    bool found = false;
    for (int i = 0; i < copy->GetDataCount(); ++i) {
        auto* row = dynamic_cast<organize::TSimpleData*>(copy->GetData(i));
        if (!row || row->GetId() != rowId)
            continue;
        row->SetValueText(row->FindValueIndex(QStringLiteral("wet_density")), text);
        found = true;
    }
    // An unknown id ends here, before the write-back, so the real test stays as it was and no
    // change is told.
    ASSERT_TRUE(found);
    copy->WriteBack(*simple);
    simple->NotifyChanged();
}

} // namespace calctest
