/*
 * Builds the small project the permeability tests calculate on, and reads back what the sheet
 * saved of it. SiteWithLayers puts a site with layers into the whole data set; test rows then join
 * a layer directly for field tests, and through a new sample for laboratory and particle-size
 * tests. AddDataSet runs the kind-10 sheet over them, so tests make their layers and rows first.
 * The callbacks registered by the constructor write into the shared windowCalls list, from which
 * hookTexts picks its own. EntryText and EntryShape read the entry from the open document's
 * archive, so they show the last save and not later changes.
 */
#include "Permeabilitytestsupport.h"

#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Particlesizetest.h"
#include "organize/Simpletest.h"
#include "organize/Sitetest.h"
#include "values/Depthrecord.h"

#include <QRegularExpression>

namespace calctest {

PermeabilityTest::PermeabilityTest()
{
    // The first callback stands for the dialog and answers true at once, so no window opens; the
    // second records its text under the prefix "10:", which hookTexts relies on.
    calc::RegisterCalcDialog(
        10, [](QObject*, calc::TBasicCalc*) { return true; },
        [](const QString& text) { windowCalls().push_back("10:" + text.toStdString()); });
}

PermeabilityTest::~PermeabilityTest()
{
    // Empty callbacks replace the recording ones, so nothing is recorded for kind 10 after the
    // test.
    calc::RegisterCalcDialog(10, {}, {});
}

TSite* PermeabilityTest::SiteWithLayers(const QString& name, const std::vector<std::pair<TLayer*, double>>& bounds)
{
    TSite* site = AddSite(name);
    WholeGroup()->AddSite(site->GetId());
    std::vector<quarn::TDepthIntObject> records;
    // The depths are lower bounds, given from the top down: {{a, 5.0}, {b, 10.0}} means A down to
    // 5.0 and B from there to 10.0.
    for (const auto& [layer, depth] : bounds) {
        quarn::TDepthIntObject record;
        record.Value = layer->GetId();
        record.Depth = quarn::TDepth(depth);
        records.push_back(record);
    }
    site->SetLayerDepths(records);
    return site;
}

organize::TBasicTest* PermeabilityTest::FieldTest()
{
    return GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B1314"));
}

organize::TBasicTest* PermeabilityTest::RoomTest()
{
    return GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1218"));
}

organize::TBasicTest* PermeabilityTest::ParticleTest()
{
    return GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1204"));
}

organize::TSimpleData* PermeabilityTest::AddField(TSite* site, TLayer* layer, const QString& value)
{
    auto* row = dynamic_cast<organize::TSiteTestData*>(FieldTest()->NewData());
    if (!row)
        return nullptr;
    row->SetSiteId(site->GetId());
    row->RefreshFromSample();
    // Layer and value are written after the refresh, so they stand whatever the refresh fills in.
    // A null layer gives a row without a layer key.
    row->SetLayerKey(layer ? layer->GetId() : quarn::NoValueInt);
    row->SetValueText(row->FindValueIndex(QStringLiteral("permeability")), value);
    return row;
}

organize::TSimpleData* PermeabilityTest::AddRoom(TSite* site, TLayer* layer, const QString& value)
{
    // The counter is shared with AddParticle, so sample numbers do not repeat within a test: P1
    // may be followed by G2. The layer is set on the sample, from which the row is refreshed.
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("P%1").arg(++samples_));
    sample->SetLayerId(layer->GetId());
    auto* row = static_cast<organize::TSimpleData*>(RoomTest()->NewData());
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    row->SetValueText(row->FindValueIndex(QStringLiteral("permeability")), value);
    return row;
}

organize::TParticleSizeData* PermeabilityTest::AddParticle(TSite* site, TLayer* layer, const TGrainSizes& sizes)
{
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("G%1").arg(++samples_));
    sample->SetLayerId(layer->GetId());
    auto* row = dynamic_cast<organize::TParticleSizeData*>(ParticleTest()->NewData());
    if (!row)
        return nullptr;
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    using T = organize::TParticleSizeTest;
    const std::pair<int, QString> values[] = {
        {T::kD10, sizes.d10}, {T::kD20, sizes.d20}, {T::kD30, sizes.d30}, {T::kD50, sizes.d50}, {T::kUc, sizes.uc}};
    // Sizes not given are skipped, so their cells stay as the refresh left them.
    for (const auto& [position, text] : values)
        if (!text.isEmpty())
            row->SetValueText(position, text);
    return row;
}

void PermeabilityTest::RejectInTest(organize::TBasicTest* test, organize::TSimpleData* row)
{
    const int32_t index = row->FindValueIndex(QStringLiteral("reject"));
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_GE(index, 0);
    quarn::TValiant cell = row->GetValue(index);
    cell.SetInt(1);
    row->SetValue(index, cell);
    ASSERT_TRUE(row->IsRejected());
    (void)test;
}

calc::TRepresentivePermeabilityCalc* PermeabilityTest::PSheet()
{
    return dynamic_cast<calc::TRepresentivePermeabilityCalc*>(calcs()->GetOrCreate(10));
}

calc::TRepresentivePermeabilityCalcObject* PermeabilityTest::AddDataSet(group::TGroup* dataSet, bool bySite,
                                                                        bool byRoom, ecMethod particle, bool user)
{
    calc::TRepresentivePermeabilityCalc* sheet = PSheet();
    auto object = std::make_shared<calc::TRepresentivePermeabilityCalcObject>(sheet);
    const int32_t groupId = (dataSet ? dataSet : WholeGroup())->GetId();
    object->SetGroup(groupId);
    object->SetMethods(bySite, byRoom, particle, user);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    // The object is looked up by its group again, so the caller gets the one the sheet holds, or
    // null if the group has none.
    return dynamic_cast<calc::TRepresentivePermeabilityCalcObject*>(sheet->FindObjectByGroup(groupId));
}

calc::TRepresentivePermeabilityCalcData* PermeabilityTest::RowOf(calc::TRepresentivePermeabilityCalcObject* object,
                                                                 TLayer* layer) const
{
    return object ? object->FindRowByLayer(layer->GetId()) : nullptr;
}

std::vector<std::string> PermeabilityTest::hookTexts() const
{
    std::vector<std::string> texts;
    // The list is shared with other kinds; "10:abc" gives "abc", and texts with another prefix are
    // passed over.
    for (const auto& call : windowCalls())
        if (call.rfind("10:", 0) == 0)
            texts.push_back(call.substr(3));
    return texts;
}

QString PermeabilityTest::EntryText()
{
    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        document()->ReadXmlEntry(QStringLiteral("calc/"), QStringLiteral("representive_permeability.xml"), xml,
                                 QStringLiteral("representive_permeability"));
    return root ? ElementText(root) : QString();
}

QString PermeabilityTest::EntryShape()
{
    QString text = EntryText();
    // Ids can change when a project is opened, so two saves compare equal only without them:
    // <layer>12< becomes <layer>#<. Attributes are kept by the second group, and an empty element
    // is blanked like a filled one.
    static const QRegularExpression ids(QStringLiteral("<(id|group|layer|ref_id|reference)( [^>]*)?>[0-9]*<"));
    text.replace(ids, QStringLiteral("<\\1\\2>#<"));
    return text;
}

} // namespace calctest
