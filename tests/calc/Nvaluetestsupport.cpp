/*
 * Builds the data the representative N value tests work on and gives access to the resulting
 * sheet. Sites and penetration test rows go into the open document first; AddDataSet then computes
 * a data set from them, and RowOf picks the result of one layer. Rows come either straight from
 * AddRow or from AddRecord followed by RebuildRows. The entry readers return the sheet's stored
 * XML for comparison.
 */
#include "Nvaluetestsupport.h"

#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "values/Depthrecord.h"

#include <QRegularExpression>

namespace calctest {

// Kind 1 has to match the number NSheet asks for, or its cast would not find the real sheet.
NValueTest::NValueTest()
    : realSheet_(std::vector<int32_t>{1}, [](int32_t) { return calc::MakeRepresentiveNValueCalc(); })
{
}

TSite* NValueTest::SiteWithLayers(const QString& name, const std::vector<std::pair<TLayer*, double>>& bounds)
{
    TSite* site = AddSite(name);
    // Data sets are made for the whole group by default, so the site has to belong to it.
    WholeGroup()->AddSite(site->GetId());
    std::vector<quarn::TDepthIntObject> records;
    for (const auto& [layer, depth] : bounds) {
        quarn::TDepthIntObject record;
        record.Value = layer->GetId();
        record.Depth = quarn::TDepth(depth);
        records.push_back(record);
    }
    site->SetLayerDepths(records);
    return site;
}

organize::TSpt* NValueTest::Spt()
{
    return dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
}

// A null layer is stored as no value. A missing count or length becomes an empty cell, not a
// number.
organize::TSptData* NValueTest::AddRow(TSite* site, TLayer* layer, double count, int32_t length, ecRockSoilType type)
{
    auto* row = dynamic_cast<organize::TSptData*>(Spt()->NewData());
    row->SetSiteId(site->GetId());
    row->SetLayerId(layer ? layer->GetId() : quarn::NoValueInt);
    row->SetRockSoilType(type);
    row->SetValue(9, quarn::IsNoValueDouble(count) ? quarn::TValiant() : quarn::TValiant(count));
    row->SetValue(10, quarn::IsNoValue(length) ? quarn::TValiant() : quarn::TValiant(length));
    return row;
}

void NValueTest::AddRecord(TSite* site, const char* top, const char* bottom, int blows, int millimetres)
{
    organize::TSpt* spt = Spt();
    auto record = std::make_shared<organize::TSptTestData>(spt);
    record->SetSiteId(site->GetId());
    record->SetStDepth(quarn::TDepth(QString::fromLatin1(top)));
    record->SetEdDepth(quarn::TDepth(QString::fromLatin1(bottom)));
    organize::TSptDetail step;
    step.count = blows;
    step.length = millimetres;
    step.totalCount = blows;
    step.totalLength = millimetres;
    record->details.push_back(step);
    // The totals are recounted once the step is in the list.
    record->RecountTotals();
    spt->AddTestData(record);
}

void NValueTest::RebuildRows()
{
    Spt()->TakeInFromOriginals();
}

calc::TRepresentiveNValueCalc* NValueTest::NSheet()
{
    return dynamic_cast<calc::TRepresentiveNValueCalc*>(calcs()->GetOrCreate(1));
}

calc::TRepresentiveNValueCalcObject* NValueTest::AddDataSet(group::TGroup* dataSet)
{
    calc::TRepresentiveNValueCalc* sheet = NSheet();
    auto object = std::make_shared<calc::TRepresentiveNValueCalcObject>(sheet);
    const int32_t groupId = (dataSet ? dataSet : WholeGroup())->GetId();
    object->SetGroup(groupId);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    // Looked up again by group, so tests hold the object the sheet itself finds.
    return dynamic_cast<calc::TRepresentiveNValueCalcObject*>(sheet->FindObjectByGroup(groupId));
}

calc::TRepresentiveNValueCalcData* NValueTest::RowOf(calc::TRepresentiveNValueCalcObject* object, TLayer* layer) const
{
    return object ? dynamic_cast<calc::TRepresentiveNValueCalcData*>(object->FindDataByLayer(layer->GetId())) : nullptr;
}

QString NValueTest::EntryText()
{
    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        document()->ReadXmlEntry(QStringLiteral("calc/"), QStringLiteral("representive_n_value.xml"), xml,
                                 QStringLiteral("representive_n_value"));
    // The text is copied out while xml, which was read into, still exists.
    return root ? ElementText(root) : QString();
}

QString NValueTest::EntryShape()
{
    QString text = EntryText();
    // Attributes are kept: <layer>12</layer> becomes <layer>#</layer>, and an element without
    // digits gets the same mark.
    static const QRegularExpression ids(QStringLiteral("<(id|group|layer|src_id|reference)( [^>]*)?>[0-9]*<"));
    text.replace(ids, QStringLiteral("<\\1\\2>#<"));
    return text;
}

} // namespace calctest
