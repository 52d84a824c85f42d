#include "organize/Sitetest.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "foundation/Valiantparam.h"
#include "values/Numplaces.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace quarn::param {

bool TSetParamFuncObject<ecSiteTestSource, QString>::FromText(const QString& text, ecSiteTestSource& value) const
{
    value = text == u"bed" ? ecSiteTestSource::bed : ecSiteTestSource::test;
    return true;
}

bool TSetParamFuncObject<ecSiteTestSource, QString>::ToText(ecSiteTestSource value, QString& text) const
{
    text = value == ecSiteTestSource::bed ? QStringLiteral("bed") : QStringLiteral("test");
    return true;
}

} // namespace quarn::param

namespace organize {

namespace {

constexpr int32_t kNoValue = quarn::NoValueInt;

TSite* findSite(int32_t id)
{
    if (id == kNoValue)
        return nullptr;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    return sites ? sites->FindSite(id) : nullptr;
}

// The "site_id" that follows "datas" (the row's own), or null.
quarn::TXmlNode* ownSiteElement(quarn::TXmlNode* element, bool& afterDatas)
{
    afterDatas = false;
    bool seenDatas = false;
    for (int i = 0; i < element->GetCount(); ++i) {
        quarn::TXmlNode* child = element->GetChild(i);
        if (!child || child->kind != quarn::XmlKindElement)
            continue;
        if (seenDatas) {
            afterDatas = true;
            if (child->name == u"site_id")
                return child;
        } else if (child->name == u"datas") {
            seenDatas = true;
        }
    }
    return nullptr;
}

quarn::TXmlNode* childOf(quarn::TXmlNode* element, const QString& name)
{
    return element ? element->FindChild(name) : nullptr;
}

// The records of the record's site that name its stored file, in their
// order (the record among them). Found through the registry's index of
// records by entry: walking the site for each row made the rows of a site
// with many sheets cost the square of their count.
std::vector<original::TTest*> recordsOfSheet(const original::TTest* record)
{
    std::vector<original::TTest*> records;
    const original::TSite* owner = record ? record->GetOwner() : nullptr;
    if (!owner)
        return records;
    const QString entry = record->GetXmlEntry();
    if (TOriginalManager* originals = GetCurrentOriginalManager(); originals && !entry.isEmpty()) {
        std::vector<TOriginalManager::TTestOfSample> found;
        originals->FindTestsOfEntry(owner, entry, found);
        for (const TOriginalManager::TTestOfSample& item : found)
            records.push_back(const_cast<original::TTest*>(item.test));
        if (std::find(records.begin(), records.end(), record) != records.end())
            return records;
        // A record the index does not hold (one of another registry): walk.
        records.clear();
    }
    for (int i = 0; i < owner->GetTestCount(); ++i) {
        original::TTest* test = owner->GetTest(i);
        if (test == record || (!entry.isEmpty() && test->GetXmlEntry() == entry))
            records.push_back(test);
    }
    return records;
}

} // namespace

quarn::TFixFloat IntervalLength(const quarn::TDepth& top, const quarn::TDepth& bottom)
{
    quarn::TFixFloat length(2);
    if (top.IsNoValue() || bottom.IsNoValue())
        return length;
    const int64_t raw = (static_cast<int64_t>(bottom.GetRawValue()) - top.GetRawValue()) / 1000;
    if (raw > 2147483647LL || raw <= kNoValue)
        return length;
    length.SetRawValue(static_cast<int32_t>(raw));
    return length;
}

// ---------------------------------------------------------------------------

TSiteTestData::TSiteTestData(TBasicTest* owner, const QString& elementName, const QString& tag)
    : TSimpleData(owner, elementName, tag), ownSite_(this, QStringLiteral("site_id")),
      layer_(this, QStringLiteral("layer_id")), source_(QStringLiteral("source"), ecSiteTestSource::test)
{
}

TSiteTestData::TSiteTestData(TBasicTest* owner, const TSiteTestData& source)
    : TSimpleData(owner, source), ownSite_(this, source.ownSite_), layer_(this, source.layer_), source_(source.source_),
      standIn_(source.standIn_)
{
}

TSiteTestData::~TSiteTestData() = default;

bool TSiteTestData::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    bool afterDatas = false;
    quarn::TXmlNode* own = ownSiteElement(element, afterDatas);
    standIn_ = !afterDatas;
    if (!standIn_) {
        // The own site first: the refresh that the simple row's reading runs
        // builds the value list from it.
        if (!own || !ownSite_.LoadElement(own))
            return false;
    }
    if (!TBasicData::ReadXml(element))
        return false;
    if (standIn_) {
        // The stand-in kept the site on the base row (or its sample).
        TSampleId* sample = GetSample();
        ownSite_.SetId(sample ? sample->GetSiteId() : GetSiteId());
    }
    if (!TSimpleData::ReadXml(element))
        return false;
    if (standIn_) {
        quarn::TXmlNode* datas = element->FindChild(QStringLiteral("datas"));
        quarn::TXmlNode* source = childOf(datas, QStringLiteral("source"));
        if (source) {
            TOValiantParam value(QStringLiteral("source"));
            if (value.LoadNode(source)) {
                const quarn::TValiant v = value.GetValue();
                const QString text = v.Format().trimmed();
                source_ = text == u"bed" || text == u"1" ? ecSiteTestSource::bed : ecSiteTestSource::test;
            }
        }
        // The values read keep the kinds the stand-in gave them; the depth
        // range is set again on a value list of this test's own kinds.
        quarn::TDepth top;
        quarn::TDepth bottom;
        const int32_t topIndex = TSimpleData::FindValueIndex(QStringLiteral("st_depth"));
        const int32_t bottomIndex = TSimpleData::FindValueIndex(QStringLiteral("ed_depth"));
        if (topIndex != kNoValue && !GetValue(topIndex).IsEmpty())
            top = GetValue(topIndex).ToDepth();
        if (bottomIndex != kNoValue && !GetValue(bottomIndex).IsEmpty())
            bottom = GetValue(bottomIndex).ToDepth();
        const int32_t rejectIndex = TSimpleData::FindValueIndex(QStringLiteral("reject"));
        const int32_t commentIndex = TSimpleData::FindValueIndex(QStringLiteral("comment"));
        const quarn::TValiant reject = rejectIndex == kNoValue ? quarn::TValiant() : GetValue(rejectIndex);
        const quarn::TValiant comment = commentIndex == kNoValue ? quarn::TValiant() : GetValue(commentIndex);
        RefreshFromSample();
        SetDepthRange(top, bottom);
        const int32_t newReject = TSimpleData::FindValueIndex(QStringLiteral("reject"));
        const int32_t newComment = TSimpleData::FindValueIndex(QStringLiteral("comment"));
        if (newReject != kNoValue)
            SetIntValue(newReject, !reject.IsEmpty() && reject.ToInt() != 0 ? 1 : 0);
        if (newComment != kNoValue)
            SetValueText(newComment, comment.Format());
        return true;
    }
    return layer_.Load(element) && source_.Load(element, false);
}

bool TSiteTestData::WriteXml(quarn::TXmlNode* element)
{
    return TSimpleData::WriteXml(element) && ownSite_.Save(element) && layer_.Save(element) && source_.Save(element);
}

void TSiteTestData::RefreshFromSample()
{
    Values().clear();
    SetRowCount(1);
    TSite* site = GetSite();
    if (!site)
        return;
    DefineValueFormat(QStringLiteral("site"), 10, 0, 0);
    SetValue(0, quarn::TValiant(site->GetName()));
    DefineValueFormat(QStringLiteral("st_depth"), 3, 5, 0);
    DefineValueFormat(QStringLiteral("ed_depth"), 3, 5, 0);
    DefineValueFormat(QStringLiteral("ct_depth"), 3, 5, 0);
    if (GetOwner())
        GetOwner()->DefineValueFormats(this);
    if (TSimpleData::FindValueIndex(QStringLiteral("reject")) == kNoValue) {
        SetRejectValueIndex(static_cast<int32_t>(Values().size()));
        DefineValueFormat(QStringLiteral("reject"), 1, 0, 0);
        SetValue(GetRejectValueIndex(), quarn::TValiant(int32_t{0}));
        DefineValueFormat(QStringLiteral("comment"), 10, 0, 0);
        SetValue(static_cast<int>(Values().size()) - 1, quarn::TValiant(QString()));
    }
}

void TSiteTestData::SetSiteId(int32_t id)
{
    ownSite_.SetId(id);
    // The base row carries the same site, so that every look-up by site of
    // the framework finds the row.
    SetSiteReference(id);
    // A row made before it had a site has no value list (the refresh found
    // no site); it takes its site's list now, or a typed value would land
    // nowhere.
    if (Values().empty() && GetSite())
        RefreshFromSample();
}

TSite* TSiteTestData::GetSite() const
{
    return findSite(ownSite_.GetId());
}

TLayer* TSiteTestData::GetLayer() const
{
    if (layer_.GetId() == kNoValue)
        return nullptr;
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    return strata ? strata->FindLayer(layer_.GetId()) : nullptr;
}

bool TSiteTestData::IsOfLayer(int32_t layerId) const
{
    return layerId == kNoValue || layer_.GetId() == layerId;
}

bool TSiteTestData::IsInGroup(group::TGroup* dataSet) const
{
    return !dataSet || dataSet->ContainsSite(ownSite_.GetId());
}

void TSiteTestData::GetDepthRange(quarn::TDepth& top, quarn::TDepth& bottom) const
{
    const int count = static_cast<int>(Values().size());
    auto depthAt = [&](int position) {
        if (position >= count)
            return quarn::TDepth(0);
        const quarn::TValiant value = Values()[static_cast<size_t>(position)].GetValue();
        return value.IsEmpty() ? quarn::TDepth() : value.ToDepth();
    };
    top = depthAt(1);
    bottom = depthAt(2);
}

void TSiteTestData::SetDepthRange(const quarn::TDepth& top, const quarn::TDepth& bottom)
{
    SetValueFixed(1, top);
    SetValueFixed(2, bottom);
    SetValueFixed(3, quarn::TDepth::Middle(top, bottom));
}

void TSiteTestData::SetValueFixed(int position, const quarn::TFixFloat& value)
{
    if (position < 0 || position >= static_cast<int>(Values().size()))
        return;
    quarn::TValiant v = Values()[static_cast<size_t>(position)].GetValue();
    if (value.IsNoValue())
        v.SetNoValue();
    else
        v.SetFixFloat(value);
    SetValue(position, v);
}

void TSiteTestData::SetValueExponent(int position, const quarn::TExponential& value)
{
    if (position < 0 || position >= static_cast<int>(Values().size()))
        return;
    quarn::TValiant v = Values()[static_cast<size_t>(position)].GetValue();
    if (value.IsNoValue())
        v.SetNoValue();
    else
        v.SetExponential(value);
    SetValue(position, v);
}

bool TSiteTestData::UpdateLayer()
{
    TSite* site = GetSite();
    int32_t layer = kNoValue;
    if (site) {
        quarn::TDepth top;
        quarn::TDepth bottom;
        GetDepthRange(top, bottom);
        layer = site->GetLayerIdForRange(top, bottom);
    }
    if (layer == layer_.GetId())
        return false;
    layer_.SetId(layer);
    return true;
}

// ---------------------------------------------------------------------------

TSiteTest::TSiteTest(const QString& key, const QString& name, const QString& code, const QString& rowElementName,
                     const QString& rowTag)
    : TSimpleTest(key, name, code, rowElementName, rowTag)
{
    SetTestType(ecTestType::site);
}

TSiteTest::TSiteTest(const TSiteTest& source) = default;

TSiteTest::~TSiteTest() = default;

TSiteTestData* TSiteTest::GetSiteTestData(int rowIndex) const
{
    return dynamic_cast<TSiteTestData*>(GetSimpleData(rowIndex));
}

TSiteTestData* TSiteTest::AddTakenInData(ecSiteTestSource source)
{
    std::shared_ptr<TSimpleData> made = MakeRow();
    auto* row = dynamic_cast<TSiteTestData*>(made.get());
    if (!row)
        return nullptr;
    row->SetSource(source);
    row->SetCode(GetCode());
    AddData(made);
    return row;
}

TBasicData* TSiteTest::NewData()
{
    return AddTakenInData(ecSiteTestSource::test);
}

TBasicData* TSiteTest::FindDataInRange(int32_t siteId, const quarn::TDepth& top, const quarn::TDepth& bottom) const
{
    for (int i = 0; i < GetDataCount(); ++i) {
        TSiteTestData* row = GetSiteTestData(i);
        if (!row || row->GetSiteKey() != siteId)
            continue;
        quarn::TDepth rowTop;
        quarn::TDepth rowBottom;
        row->GetDepthRange(rowTop, rowBottom);
        if (DepthRangesOverlap(rowTop, rowBottom, top, bottom))
            return row;
    }
    return nullptr;
}

void TSiteTest::UpdateLayers()
{
    for (int i = 0; i < GetDataCount(); ++i) {
        if (TSiteTestData* row = GetSiteTestData(i))
            row->UpdateLayer();
    }
}

void TSiteTest::AfterLoad()
{
    bool standIn = false;
    for (int i = 0; i < GetDataCount(); ++i) {
        TSiteTestData* row = GetSiteTestData(i);
        standIn = standIn || (row && row->IsStandInRow());
    }
    if (standIn) {
        // Rows written by the stand-in carry no values: fill them as a
        // take-in would.
        TakeInFromOriginals();
        for (int i = 0; i < GetDataCount(); ++i) {
            if (TSiteTestData* row = GetSiteTestData(i))
                row->ClearStandIn();
        }
    }
    UpdateLayers();
}

void TSiteTest::OnSiteChanged(int, int32_t siteId)
{
    for (int i = 0; i < GetDataCount(); ++i) {
        TSiteTestData* row = GetSiteTestData(i);
        if (row && row->GetSiteKey() == siteId)
            row->UpdateLayer();
    }
}

void TSiteTest::FillLackingFromLog(TSiteTestData* row, const quarn::TBoringLog& log)
{
    const std::vector<TOValiantParam> sheet = row->Values();
    const bool found = ReadBoringLog(row, log);
    for (size_t i = 0; i < sheet.size() && i < row->Values().size(); ++i) {
        // What the sheet gave stays; without a record of the interval the
        // row is the sheet's alone.
        if (!found || !sheet[i].GetValue().IsEmpty())
            row->SetValue(static_cast<int>(i), sheet[i].GetValue());
    }
}

int TSiteTest::RowsOfSheet(quarn::TXmlNode*) const
{
    return 1;
}

int TSiteTest::MostRowsOfASheet() const
{
    return 1;
}

int TSiteTest::SheetPartOf(const TSiteTestData* row) const
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    const original::TTest* record = originals && row ? originals->FindTest(row->GetSiteKey(), row->GetId()) : nullptr;
    const std::vector<original::TTest*> records = recordsOfSheet(record);
    const auto it = std::find(records.begin(), records.end(), record);
    return it == records.end() ? 0 : static_cast<int>(it - records.begin());
}

void TSiteTest::AddRowsOfSheets()
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    // The sheets of a test that gives one row a sheet are not read here.
    if (!originals || MostRowsOfASheet() <= 1)
        return;
    // The first row of each sheet stands for the sheet.
    std::vector<int32_t> firsts;
    for (int i = 0; i < GetDataCount(); ++i) {
        const TSiteTestData* row = GetSiteTestData(i);
        if (row && row->GetSource() != ecSiteTestSource::bed && originals->FindTest(row->GetSiteKey(), row->GetId()) &&
            SheetPartOf(row) == 0)
            firsts.push_back(row->GetId());
    }
    for (const int32_t id : firsts) {
        auto* first = dynamic_cast<TSiteTestData*>(FindData(id));
        original::TTest* record = first ? originals->FindTest(first->GetSiteKey(), id) : nullptr;
        if (!record || !record->GetOwner())
            continue;
        std::vector<original::TTest*> records = recordsOfSheet(record);
        if (static_cast<int>(records.size()) >= MostRowsOfASheet())
            continue;
        // Whatever the take-in brought: only a project of an earlier version
        // lacks rows of a sheet here, and the rows made for it are new ones,
        // read in full; the rows it has stay.
        const std::shared_ptr<quarn::TXmlData> sheet = GetCurrentDataManager()->ParsedXmlEntry(record->GetXmlEntry());
        quarn::TXmlNode* root = sheet ? sheet->GetDocumentElement() : nullptr;
        if (!root)
            continue;
        const int wanted = RowsOfSheet(root);
        while (static_cast<int>(records.size()) < wanted) {
            TSiteTestData* made = AddTakenInData(ecSiteTestSource::test);
            if (!made)
                break;
            original::TTest* added = record->GetOwner()->AddTest(record->GetCode(), record->GetName());
            added->SetXmlFile(record->GetXmlFile());
            added->SetPdfFile(record->GetPdfFile());
            made->SetUserInput(false);
            made->SetSiteId(first->GetSiteKey());
            made->RefreshFromSample();
            added->SetTestDataId(made->GetId());
            // The new row stands after the sheet's other rows, not at the
            // end of the table.
            std::set<int32_t> ofSheet;
            for (const original::TTest* r : records)
                ofSheet.insert(r->GetTestDataId());
            records.push_back(added);
            const std::vector<std::shared_ptr<TSimpleData>>& rows = Rows();
            auto last = rows.end();
            for (auto it = rows.begin(); it != rows.end() - 1; ++it) {
                if (*it && ofSheet.count((*it)->GetId()))
                    last = it;
            }
            if (last != rows.end() && last + 2 != rows.end()) {
                const auto offset = (last - rows.begin()) + 1;
                std::vector<std::shared_ptr<TSimpleData>>& mutableRows = MutableRows();
                std::rotate(mutableRows.begin() + offset, mutableRows.end() - 1, mutableRows.end());
            }
        }
    }
}

bool TSiteTest::TakeInRows(const TTakeInBrought& brought)
{
    // A sheet of several rows has them all before the rows are read.
    AddRowsOfSheets();
    TOriginalManager* originals = GetCurrentOriginalManager();
    // Each site's log is read and parsed once per re-reading.
    std::map<int32_t, std::shared_ptr<const quarn::TBoringLog>> logs;
    std::set<int32_t> unreadable;
    auto logOf = [&](int32_t siteId) -> const quarn::TBoringLog* {
        if (unreadable.count(siteId))
            return nullptr;
        auto it = logs.find(siteId);
        if (it == logs.end()) {
            std::shared_ptr<const quarn::TBoringLog> log = originals ? originals->ReadSharedBoringLog(siteId) : nullptr;
            if (!log) {
                unreadable.insert(siteId);
                return nullptr;
            }
            it = logs.emplace(siteId, std::move(log)).first;
        }
        return it->second.get();
    };
    for (int i = 0; i < GetDataCount(); ++i) {
        TSiteTestData* row = GetSiteTestData(i);
        // A row the take-in did not bring keeps what it holds, the user's
        // values among them.
        if (!row || (originals && !brought.ReadsRow(row->GetSiteKey(), row->GetId())))
            continue;
        const quarn::TBoringLog* log = logOf(row->GetSiteKey());
        if (row->GetSource() != ecSiteTestSource::bed) {
            ReadTestFile(row);
            // The sheet's row stands for the log's row of its interval,
            // which is dropped below: what the sheet lacks comes from the
            // log, at every re-reading, since the log's row is gone after
            // the first.
            if (log)
                FillLackingFromLog(row, *log);
            continue;
        }
        if (log)
            ReadBoringLog(row, *log);
    }
    // A ground-test row wins over a boring-log row of its site and range
    // (it took the log's values it lacked above).
    std::set<std::tuple<int32_t, int32_t, int32_t>> tested;
    for (int i = 0; i < GetDataCount(); ++i) {
        TSiteTestData* row = GetSiteTestData(i);
        if (!row || row->GetSource() == ecSiteTestSource::bed)
            continue;
        quarn::TDepth top;
        quarn::TDepth bottom;
        row->GetDepthRange(top, bottom);
        tested.emplace(row->GetSiteKey(), top.GetRawValue(), bottom.GetRawValue());
    }
    std::vector<std::shared_ptr<TSimpleData>> kept;
    for (const auto& simple : Rows()) {
        auto* row = dynamic_cast<TSiteTestData*>(simple.get());
        if (row && row->GetSource() == ecSiteTestSource::bed) {
            quarn::TDepth top;
            quarn::TDepth bottom;
            row->GetDepthRange(top, bottom);
            if (tested.count({row->GetSiteKey(), top.GetRawValue(), bottom.GetRawValue()}))
                continue;
        }
        kept.push_back(simple);
    }
    if (kept.size() < Rows().size())
        MutableRows().swap(kept);
    return true;
}

int32_t TSiteTest::FilesSiteOf(const TBasicData& row) const
{
    const auto* own = dynamic_cast<const TSiteTestData*>(&row);
    return own ? own->GetSiteKey() : TBasicTest::FilesSiteOf(row);
}

bool TSiteTest::Assign(const TSiteTest& other)
{
    ClearDataList();
    CopyDataFrom(other);
    ReattachData();
    // Rows added or re-dated in the edit window get their layers now, not
    // only at the next load.
    UpdateLayers();
    return true;
}

quarn::TXmlNode* TSiteTest::ReadTestRoot(const TSiteTestData* row, quarn::TXmlData& document) const
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    if (!originals || !row || !originals->ReadTestXml(row->GetSiteKey(), row->GetId(), document))
        return nullptr;
    return document.GetDocumentElement();
}

} // namespace organize
