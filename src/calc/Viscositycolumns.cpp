/*
 * Computes cohesion for one layer row by several methods and lets the last column adopt one of
 * them. The collecting step finds the test rows, or the N value row, of the column's data set and
 * layer and stores references to them; Calculate later reads the values through those references.
 * Laboratory sources arrive either by a column's own search or from TTestRowIndex, which walks
 * each test once for the whole data set. When a source changes, a column recalculates or drops its
 * result and notifies its row, so that the adopted value can follow. Results that cannot be
 * computed become NoValueDouble.
 */
#include "calc/Viscositycolumns.h"

#include "calc/Basiccalc.h"
#include "calc/Calcdata.h"
#include "calc/Calcmanager.h"
#include "calc/Calcnumbers.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivenvaluedata.h"
#include "calc/Viscositycalc.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "document/Testdatatype.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"
#include "organize/Triaxialcompressiondata.h"
#include "values/Statistics.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace calc::viscosity {

namespace {

// The codes find the tests in the organize manager, and the key names the value read from a
// triaxial row. A wrong code finds no test, so the column keeps the sources it had.
const QString kTriaxialCode = QStringLiteral("B0521");
const QString kShearTestCode = QStringLiteral("B0560");
const QString kCohesionKey = QStringLiteral("total_stress_regular_compression_c");

// NaN on either side counts as different, so a result that turned into NaN is still treated as a
// change.
bool sameReal(double a, double b)
{
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

// The raw pointer does not keep the test alive; it is good only while another owner holds the
// test.
organize::TBasicTest* currentTest(const QString& code)
{
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    return tests ? tests->GetTestByCode(code).get() : nullptr;
}

int32_t groupIdOf(const TBasicColumn& column)
{
    TViscosityCalcObject* dataSet = DataSetOf(column);
    return dataSet ? dataSet->GetGroupId() : quarn::NoValueInt;
}

int32_t layerIdOf(const TBasicColumn& column)
{
    TViscosityCalcData* row = RowOf(column);
    return row ? row->GetLayerId() : quarn::NoValueInt;
}

// The index of the key in the row, tried first at the index the row before
// had: the rows of one test share their layout, and searching every row's
// keys by name was a good part of a large recalculation. A row laid out
// otherwise is searched as before.
int32_t valueIndexOf(const organize::TBasicData& row, const QString& key, int32_t& hint)
{
    if (hint >= 0 && hint < row.GetValueCount() && row.GetValueKey(hint) == key)
        return hint;
    const int32_t index = row.FindValueIndex(key);
    // The hint moves only on a hit. A row without the key therefore does not spoil the guess for
    // the rows after it.
    if (!quarn::IsNoValue(index) && index >= 0)
        hint = index;
    return index;
}

TPlacedRow placeRow(const organize::TBasicData& row, const QString& key, int32_t& hint)
{
    TPlacedRow placed{row.GetId(), true};
    // An empty key means the row counts whatever its values are, as for the shear test. With a
    // key, the row is taken only if the value exists and is not empty.
    if (!key.isEmpty()) {
        const int32_t valueIndex = valueIndexOf(row, key, hint);
        placed.taken = !quarn::IsNoValue(valueIndex) && valueIndex >= 0 && !row.GetValue(valueIndex).IsEmpty();
    }
    return placed;
}

void warnDroppedSource(const TBasicColumn& column, int position)
{
    TCalcManager* registry = GetCurrentCalcManager();
    if (!registry)
        return;
    registry->AddLoadWarning(
        QStringLiteral("粘着力の「%1」の%2番目のデータを読み込めませんでした").arg(column.GetName()).arg(position));
}

} // namespace

// Null when there is no document, no test data manager, or no item of this type. Callers must keep
// "no item" apart from "an item without entries": the first leaves a column's sources alone, the
// second empties them.
static TTestDataObject* currentUnconfinedItem()
{
    TDataManager* document = GetCurrentDataManager();
    TTestDataManager* items = document ? document->GetTestDataManager() : nullptr;
    std::shared_ptr<TBasicTestDataObject> found =
        items ? items->FindByType(static_cast<int32_t>(test_data::ecTestDataType::unconfined_compression_strength))
              : nullptr;
    return dynamic_cast<TTestDataObject*>(found.get());
}

namespace {

// The ids of the data set's sites that exist, looked up once: the rows of
// every test are then placed without walking the site lists per row.
std::unordered_set<int32_t> siteIdsOf(int32_t groupId)
{
    // An empty set is the answer whenever the data set or the sites cannot be found, and then no
    // test row is placed at all.
    std::unordered_set<int32_t> ids;
    TGroupManager* groups = GetCurrentGroupManager();
    group::TGroup* dataSet = groups ? groups->FindGroup(groupId) : nullptr;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    if (!dataSet || !sites)
        return ids;
    // The result is the intersection of both lists: with members 1, 2, 9 and existing sites 1, 2,
    // 3 it holds 1 and 2. The set of existing ids avoids one walk of the site list per member.
    std::unordered_set<int32_t> existing;
    existing.reserve(static_cast<size_t>(sites->GetSiteCount()));
    for (int i = 0; i < sites->GetSiteCount(); ++i)
        if (TSite* site = sites->GetSite(i))
            existing.insert(site->GetId());
    const TReferenceIds& members = dataSet->GetSites();
    for (int i = 0; i < members.GetCount(); ++i)
        if (existing.count(members.GetIdAt(i)))
            ids.insert(members.GetIdAt(i));
    return ids;
}

int32_t siteOfSample(const TSampleId* sample)
{
    // A row without a sample answers NoValueInt and so belongs to no site of the data set.
    return sample ? sample->GetSiteId() : quarn::NoValueInt;
}

// The rows of a laboratory test in use and not rejected, by layer, for the
// rows that belong to the data set through their sample. The rows are
// walked as rows: a test of several lines per row answers by line only by
// walking its rows again.
void placeRows(organize::TBasicTest* test, const QString& valueKey, const std::unordered_set<int32_t>& sites,
               std::unordered_map<int32_t, std::vector<TPlacedRow>>& byLayer)
{
    // Clearing comes before the test is looked at, so a null test leaves an empty map and not the
    // rows of an earlier build.
    byLayer.clear();
    int32_t hint = -1;
    // Both walks below share this filter and the key hint. A row passes if it is enabled, not
    // rejected, of a site in the set, and bound to a layer.
    auto place = [&](organize::TBasicData* row, bool rejected) {
        if (!row || !row->IsEnabled() || rejected || !sites.count(siteOfSample(row->GetSample())))
            return;
        const int32_t layerId = row->GetSelectionLayerId();
        if (!quarn::IsNoValue(layerId))
            byLayer[layerId].push_back(placeRow(*row, valueKey, hint));
    };
    if (auto* simple = dynamic_cast<organize::TSimpleTest*>(test)) {
        const auto& rows = simple->Rows();
        for (size_t r = 0; r < rows.size(); ++r) {
            // The row's own flag (a test of several lines asks it) or the
            // test's reject column (a test of one line per row).
            const bool rejected =
                rows[r] && (rows[r]->IsRejected() || simple->TSimpleTest::IsDataRejected(static_cast<int>(r)));
            place(rows[r].get(), rejected);
        }
        return;
    }
    const int count = test ? test->GetDataCount() : 0;
    organize::TBasicData* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        organize::TBasicData* row = test->GetData(i);
        if (row != previous)
            place(row, test->IsDataRejected(i));
        previous = row;
    }
}

} // namespace

// Fills the index for one data set; the rows' columns then pick the list of their layer. The site
// set must come first because all three tests are filtered by it. The index holds ids and borrowed
// test pointers, so build it again after the tests or the site lists change.
void TTestRowIndex::Build(int32_t groupId)
{
    const std::unordered_set<int32_t> sites = siteIdsOf(groupId);
    unconfinedEntries.clear();
    TTestDataObject* item = currentUnconfinedItem();
    // Kept apart from the entries because an empty map alone cannot tell a missing item from one
    // without usable entries. CollectFromEntries treats the two differently.
    hasUnconfined = item != nullptr;
    for (int i = 0; item && i < item->GetTestDataCount(); ++i) {
        TTestData* entry = item->GetTestData(i);
        if (!entry || entry->IsRejected() || !sites.count(siteOfSample(entry->GetSample())))
            continue;
        if (TLayer* layer = entry->GetLayer())
            unconfinedEntries[layer->GetId()].push_back(entry->GetId());
    }
    // The pointer is stored even when null: CollectFromRows reads it as "no test" and then leaves
    // the column's sources untouched.
    triaxial = currentTest(kTriaxialCode);
    placeRows(triaxial, kCohesionKey, sites, triaxialRows);
    shearTest = currentTest(kShearTestCode);
    placeRows(shearTest, QString(), sites, shearTestRows);
}

TViscosityCalcData* RowOf(const TBasicColumn& column)
{
    // Null when the column has no owner or its owner is another kind of row, so callers must check
    // it.
    return dynamic_cast<TViscosityCalcData*>(column.GetOwner());
}

TViscosityCalcObject* DataSetOf(const TBasicColumn& column)
{
    TViscosityCalcData* row = RowOf(column);
    return row ? dynamic_cast<TViscosityCalcObject*>(row->GetParent()) : nullptr;
}

// --- columns with sources -------------------------------------------------

TBasicSourceColumn::TBasicSourceColumn(TBasicCalcData* owner, const QString& className, const QString& name)
    : TBasicCalcColumn(owner, className, name), result_(QStringLiteral("result"), quarn::NoValueDouble),
      comment_(QStringLiteral("comment"), QString())
{
}

// Each source is made anew with this column as its owner. Sharing the source objects would let a
// reject or comment set in one column show up in the other.
TBasicSourceColumn::TBasicSourceColumn(TBasicCalcData* owner, const TBasicSourceColumn& source)
    : TBasicCalcColumn(owner, source), result_(source.result_), comment_(source.comment_)
{
    sources_.reserve(source.sources_.size());
    for (const auto& item : source.sources_)
        sources_.push_back(MakeSourceData(*item, this));
}

// Kinds 2 and 3 force a recalculation from the sources; other kinds are ignored. If the value
// stayed the same the owner is not notified, and the return value then only tells whether the
// calculation succeeded.
bool TBasicSourceColumn::ReactToSources(int kind)
{
    if (kind != 2 && kind != 3)
        return false;
    const double before = result_.GetValue();
    const bool ok = EnsureCalculated(true);
    // A value that is gone is a change the row must hear of as much as a
    // new value: the adopted value would otherwise stay the old one.
    if (sameReal(result_.GetValue(), before))
        return ok;
    return NotifyOwner(2);
}

bool TBasicSourceColumn::Change(int kind, int, TBaseIdRefObject*)
{
    return ReactToSources(kind);
}

bool TBasicSourceColumn::OnChange(int kind, int, TBaseIdRefObject*)
{
    return ReactToSources(kind);
}

bool TBasicSourceColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element) || !result_.Load(element, false) || !comment_.Load(element, false))
        return false;
    // A stored infinity or NaN becomes "no value" here, before anything can adopt it.
    result_ = FiniteOrNoValue(result_.GetValue());
    // Cleared before the list is looked for, so an element without "sources" leaves none behind
    // and a second read does not append to the first.
    sources_.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("sources"));
    if (!list)
        return true;
    int position = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->name != u"source")
            continue;
        // Counts only "source" elements, starting at 1 and including those that fail. If the
        // second of three does not load, the warning names number 2 and the first and third are
        // kept.
        ++position;
        auto item = std::make_shared<TSourceData>(this, QStringLiteral("source"));
        if (item->LoadElement(child))
            sources_.push_back(std::move(item));
        else
            warnDroppedSource(*this, position);
    }
    return true;
}

bool TBasicSourceColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element) || !result_.Save(element) || !comment_.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("sources"));
    if (!list)
        return false;
    for (const auto& item : sources_)
        if (!item->Save(list))
            return false;
    return true;
}

// The base ignores the given rows and searches by itself; TBasicTestRowColumn overrides this to
// use them.
bool TBasicSourceColumn::CollectFrom(organize::TBasicTest*, const std::vector<int>&)
{
    return CollectSources();
}

TSourceData* TBasicSourceColumn::GetSource(int index) const
{
    if (index < 0 || index >= GetSourceCount())
        return nullptr;
    return sources_[static_cast<size_t>(index)].get();
}

// An index outside the list or an unchanged flag does nothing. The flag must be set before
// ReactToSources, since Calculate skips rejected sources and would otherwise still use the old
// choice.
void TBasicSourceColumn::SetSourceReject(int index, bool reject)
{
    TSourceData* item = GetSource(index);
    if (!item || item->GetReject() == reject)
        return;
    TAnnouncementRun run;
    item->SetReject(reject);
    ReactToSources(2);
}

void TBasicSourceColumn::SetSourceComment(int index, const QString& comment)
{
    // No recalculation follows, because the calculations here do not read a source's comment.
    if (TSourceData* item = GetSource(index))
        item->SetComment(comment);
}

// Makes the source list follow the ids, in their order, while sources already present keep their
// objects and with them their reject flags and comments. From 5, 7, 9 to the ids 7, 9, 11, the
// sources 7 and 9 are reused, 11 is new and 5 is dropped. Returns whether the list changed.
bool TBasicSourceColumn::ReplaceSources(const std::vector<int32_t>& ids)
{
    std::vector<const TSourceData*> before;
    before.reserve(sources_.size());
    for (const auto& item : sources_)
        before.push_back(item.get());
    // The first source of each id, found without walking the list per id.
    std::unordered_map<int32_t, size_t> byId;
    byId.reserve(sources_.size());
    // With emplace the first source of an id wins; a later duplicate is not found and goes away
    // with the old list.
    for (size_t i = 0; i < sources_.size(); ++i)
        byId.emplace(sources_[i]->GetSourceId(), i);
    std::vector<std::shared_ptr<TSourceData>> list;
    list.reserve(ids.size());
    for (int32_t id : ids) {
        auto found = byId.find(id);
        if (found != byId.end() && sources_[found->second]) {
            list.push_back(sources_[found->second]);
            // Emptying the slot keeps one object from being listed twice. If an id comes again,
            // the slot is null and a new source is made for it.
            sources_[found->second].reset();
            continue;
        }
        auto item = std::make_shared<TSourceData>(this, QStringLiteral("source"));
        item->SetReference(id);
        list.push_back(std::move(item));
    }
    // Compares identity and order, so the same sources in another order count as a change too. The
    // dropped objects are still held by sources_ here, so a new source cannot have the address of
    // an old one; the old list must not be released before this loop.
    bool changed = list.size() != before.size();
    for (size_t i = 0; !changed && i < list.size(); ++i)
        changed = before[i] != list[i].get();
    sources_ = std::move(list);
    // An unchanged list keeps the calculated state, which spares a recalculation when nothing
    // moved.
    if (changed)
        ClearCalculated();
    return changed;
}

// --- by unconfined compression strength -----------------------------------

TByUniaxialCompressionColumn::TByUniaxialCompressionColumn(TBasicCalcData* owner, const QString& name)
    : TBasicSourceColumn(owner, MethodClassName(MethodUniaxial), name)
{
}

std::shared_ptr<TBasicColumn> TByUniaxialCompressionColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByUniaxialCompressionColumn>(owner, *this);
}

// True means there was an item to collect from, not that the list differs. Without an item the
// sources stay as they were.
bool TByUniaxialCompressionColumn::CollectFromEntries(bool hasItem, const std::vector<int32_t>& ids)
{
    if (!hasItem)
        return false;
    // An empty list too: the samples that left the layer no longer count.
    ReplaceSources(ids);
    return true;
}

bool TByUniaxialCompressionColumn::CollectSources()
{
    TTestDataObject* item = currentUnconfinedItem();
    if (!item)
        return false;
    // If the layer takes no values the index list stays empty, and the call at the end then
    // removes all earlier sources.
    std::vector<int> indices;
    if (TakesValuesOfLayer(layerIdOf(*this)))
        item->CollectValues(groupIdOf(*this), layerIdOf(*this), indices);
    std::vector<int32_t> ids;
    ids.reserve(indices.size());
    // The indices are turned into ids at once, because the stored sources refer to entries by id
    // and not by position.
    for (int index : indices)
        if (index >= 0 && index < item->GetTestDataCount())
            if (TTestData* entry = item->GetTestData(index))
                ids.push_back(entry->GetId());
    return CollectFromEntries(true, ids);
}

// Half the average of the usable strengths. With 80 and 120 in use and 400 rejected, the average
// is 100 and the result 50. Entries that no longer resolve or have no finite number are left out
// and do not count as zero.
bool TByUniaxialCompressionColumn::Calculate()
{
    quarn::TStatistics statistics;
    const auto& sources = Sources();
    for (size_t i = 0; i < sources.size(); ++i) {
        PrefetchSources(sources, i);
        const auto& item = sources[i];
        if (item->GetReject())
            continue;
        auto* entry = dynamic_cast<TTestData*>(item->GetReferencedObject());
        if (!entry)
            continue;
        const double value = FiniteNumberOf(entry->GetResult());
        if (!quarn::IsNoValueDouble(value))
            statistics.Values.push_back(value);
    }
    statistics.Compute();
    // Emptied before the check, so that a return without usable values does not leave the previous
    // result standing.
    SetResult(quarn::NoValueDouble);
    if (statistics.Count <= 0 || quarn::IsNoValueDouble(statistics.Average))
        return false;
    SetResult(statistics.Average * 0.5);
    return !quarn::IsNoValueDouble(GetResult());
}

// --- by organized test rows ---------------------------------------------

TBasicTestRowColumn::TBasicTestRowColumn(TBasicCalcData* owner, const QString& className, const QString& name,
                                         const QString& code, const QString& valueKey)
    : TBasicSourceColumn(owner, className, name), code_(code), valueKey_(valueKey)
{
}

// The column's own search, used without a prepared index: line indices of the layer, then rows,
// then ids. It ends in CollectFromRows, as the indexed way can, so the key and duplicate rules are
// the same.
bool TBasicTestRowColumn::CollectSources()
{
    organize::TBasicTest* test = currentTest(code_);
    if (!test)
        return false;
    std::vector<int> indices;
    DataIndicesOfLayer(*test, groupIdOf(*this), layerIdOf(*this), true, indices);
    return CollectFrom(test, indices);
}

bool TBasicTestRowColumn::CollectFrom(organize::TBasicTest* test, const std::vector<int>& indices)
{
    if (!test)
        return false;
    std::vector<TPlacedRow> rows;
    rows.reserve(indices.size());
    const int count = test->GetDataCount();
    int32_t hint = -1;
    // An index here is a line of the test, so a row of several lines may be placed repeatedly;
    // CollectFromRows reduces it to one source.
    for (int index : indices)
        if (index >= 0 && index < count)
            if (const organize::TBasicData* row = test->GetData(index))
                rows.push_back(placeRow(*row, valueKey_, hint));
    return CollectFromRows(test, rows);
}

bool TBasicTestRowColumn::CollectFromRows(const organize::TBasicTest* test, const std::vector<TPlacedRow>& rows)
{
    // The test serves only as a sign that there was something to collect from. An existing test
    // with no rows does clear the sources.
    if (!test)
        return false;
    std::vector<int32_t> ids;
    ids.reserve(rows.size());
    std::unordered_set<int32_t> seen;
    for (const TPlacedRow& row : rows) {
        // The order of the conditions matters: a row that is not taken never enters the set, so a
        // later entry of the same id can still be used. Rows 4, 4, 6, all taken, give 4 and 6.
        if (row.taken && seen.insert(row.id).second)
            ids.push_back(row.id);
    }
    ReplaceSources(ids);
    return true;
}

TByTriaxialCompressionColumn::TByTriaxialCompressionColumn(TBasicCalcData* owner, const QString& name)
    : TBasicTestRowColumn(owner, MethodClassName(MethodTriaxial), name, kTriaxialCode, kCohesionKey)
{
}

std::shared_ptr<TBasicColumn> TByTriaxialCompressionColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByTriaxialCompressionColumn>(owner, *this);
}

// The average of the stored cohesion values, taken as it is, without the halving used for
// unconfined strength. Sources that are rejected, of another row type, or without the key or a
// finite value are skipped; if none remain the result is "no value".
bool TByTriaxialCompressionColumn::Calculate()
{
    quarn::TStatistics statistics;
    int32_t hint = -1;
    const auto& sources = Sources();
    for (size_t i = 0; i < sources.size(); ++i) {
        PrefetchSources(sources, i);
        const auto& item = sources[i];
        if (item->GetReject())
            continue;
        auto* row = dynamic_cast<organize::TTriaxialCompressionData*>(item->GetReferencedData());
        if (!row)
            continue;
        const int32_t index = valueIndexOf(*row, ValueKey(), hint);
        if (quarn::IsNoValue(index) || index < 0)
            continue;
        const double value = FiniteNumberOf(row->GetValue(index));
        if (!quarn::IsNoValueDouble(value))
            statistics.Values.push_back(value);
    }
    statistics.Compute();
    SetResult(statistics.Count > 0 ? statistics.Average : quarn::NoValueDouble);
    return !quarn::IsNoValueDouble(GetResult());
}

// The empty value key makes every placed row a source, since there is no single value to test for
// at collection.
TByShearTestColumn::TByShearTestColumn(TBasicCalcData* owner, const QString& name)
    : TBasicTestRowColumn(owner, MethodClassName(MethodShearTest), name, kShearTestCode, QString())
{
}

std::shared_ptr<TBasicColumn> TByShearTestColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByShearTestColumn>(owner, *this);
}

// --- by N value -----------------------------------------------------------

QString SandstoneNote()
{
    // The three notes are both written to and searched for in the column's comment. If a wording
    // changes, notes already stored with the old text are no longer recognised and removed.
    return QStringLiteral("砂岩・れき岩・深成岩類として計算");
}

QString AndesiteNote()
{
    return QStringLiteral("安山岩として計算");
}

QString MudstoneNote()
{
    return QStringLiteral("泥岩・凝灰岩・凝灰角礫岩として計算");
}

TByNValueColumn::TByNValueColumn(TBasicCalcData* owner, const QString& name)
    : TBasicCalcColumn(owner, MethodClassName(MethodNValue), name), nValueId_(this, QStringLiteral("n_value_id")),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

// The reference is built again with this column as its owner, while the bound id, the result and
// the comment come from the source.
TByNValueColumn::TByNValueColumn(TBasicCalcData* owner, const TByNValueColumn& source)
    : TBasicCalcColumn(owner, source), nValueId_(this, source.nValueId_), result_(source.result_),
      comment_(source.comment_)
{
}

std::shared_ptr<TBasicColumn> TByNValueColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByNValueColumn>(owner, *this);
}

// A change of the bound N row drops the result and tells the owner, without calculating at once.
// If the result is already empty there is nothing to announce, so repeated changes notify only
// once.
bool TByNValueColumn::OnChange(int kind, int, TBaseIdRefObject*)
{
    // A deleted N row leaves the value: the next recalculation of the sheet
    // binds the row that takes its place.
    if (kind == 3)
        return false;
    if (quarn::IsNoValueDouble(result_.GetValue()))
        return true;
    result_ = quarn::NoValueDouble;
    ClearCalculated();
    return NotifyOwner(2);
}

bool TByNValueColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element))
        return false;
    // The reference may be missing, but one that is present and does not load fails the whole
    // column.
    if (element->FindChild(QStringLiteral("n_value_id")) && !nValueId_.Load(element))
        return false;
    if (!result_.Load(element, false) || !comment_.Load(element, false))
        return false;
    result_ = FiniteOrNoValue(result_.GetValue());
    return true;
}

bool TByNValueColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicCalcColumn::WriteXml(element) && nValueId_.Save(element) && result_.Save(element) &&
           comment_.Save(element);
}

TRepresentiveNValueCalcData* TByNValueColumn::GetNRow() const
{
    if (!nValueId_.IsSet())
        return nullptr;
    // The cast is needed because GetObject is not const. The result is null if the bound object is
    // gone or is not an N value row.
    return dynamic_cast<TRepresentiveNValueCalcData*>(const_cast<TReferenceId&>(nValueId_).GetObject());
}

double TByNValueColumn::GetNValue() const
{
    TRepresentiveNValueCalcData* row = GetNRow();
    if (!row)
        return quarn::NoValueDouble;
    const double value = row->GetResult();
    return std::isfinite(value) ? value : quarn::NoValueDouble;
}

int32_t TByNValueColumn::GetNValueId() const
{
    return nValueId_.IsSet() ? nValueId_.GetId() : quarn::NoValueInt;
}

// Any assignment, even of the same id, marks the column for recalculation; CollectSources
// therefore compares the ids first.
void TByNValueColumn::SetNValueId(int32_t id)
{
    if (quarn::IsNoValue(id))
        nValueId_.Reset();
    else
        nValueId_.SetId(id);
    ClearCalculated();
}

// Goes from the sheet of kind 1 to the object of the same group and then to the row of the same
// layer. False means nothing was bound anew: either no such row exists, and the old reference
// stays, or it is bound already.
bool TByNValueColumn::CollectSources()
{
    TCalcManager* registry = GetCurrentCalcManager();
    TBasicCalc* sheet = registry ? registry->FindByKind(1) : nullptr;
    TBasicCalcObject* object = sheet ? sheet->FindObjectByGroup(groupIdOf(*this)) : nullptr;
    const int32_t layerId = layerIdOf(*this);
    TBasicCalcData* row = object && !quarn::IsNoValue(layerId) ? object->FindDataByLayer(layerId) : nullptr;
    if (!row || row->GetId() == GetNValueId())
        return false;
    SetNValueId(row->GetId());
    return true;
}

// The formula calls this for each variable. Index 0 is the N value, matching the index that
// TViscosityCalcObject::LookupVariable gives for "$N値". Any other index, or a call while no N is
// set, returns an error code and leaves the value untouched.
int32_t TByNValueColumn::LookupNValue(void* column, int32_t index, double& value)
{
    auto* self = static_cast<TByNValueColumn*>(column);
    if (!self || index != 0 || quarn::IsNoValueDouble(self->formulaN_))
        return 5;
    value = self->formulaN_;
    return 0;
}

// Tries the rock formulas first if the data set has them switched on, and otherwise uses the data
// set's N value method. The rock/soil class decides between them, so a soil layer gets the N value
// method even with the rock switch on.
bool TByNValueColumn::Calculate()
{
    const double n = GetNValue();
    if (quarn::IsNoValueDouble(n)) {
        // No N, no cohesion from it: a value from an N that is gone would
        // be adopted as if it were current.
        result_ = quarn::NoValueDouble;
        return false;
    }
    // Notes of an earlier run are removed first, so a layer whose class changed does not keep the
    // note of its former rock type.
    QString comment = comment_.GetValue();
    for (const QString& note : {SandstoneNote(), AndesiteNote(), MudstoneNote()})
        comment = RemoveNote(comment, note);
    comment_ = comment;

    TViscosityCalcObject* dataSet = DataSetOf(*this);
    TViscosityCalcData* row = RowOf(*this);
    if (!dataSet || !row)
        return false;

    const ecRockSoilType type = GetEffectiveRockSoilType(*row);
    if (dataSet->GetRockCalc()) {
        double factor = 0.0;
        double power = 0.0;
        QString note;
        // Cohesion is factor * N^power. For sandstone_or and N = 100 that is 15.2 * 100^0.327,
        // about 68.5.
        switch (type) {
        case ecRockSoilType::sandstone_or:
            factor = 15.2;
            power = 0.327;
            note = SandstoneNote();
            break;
        case ecRockSoilType::andesite:
            factor = 25.3;
            power = 0.334;
            note = AndesiteNote();
            break;
        case ecRockSoilType::mudstone_or:
            factor = 16.2;
            power = 0.606;
            note = MudstoneNote();
            break;
        default:
            break;
        }
        // The note doubles as the mark that a rock class matched. Classes without one fall through
        // to the methods below.
        if (!note.isEmpty()) {
            // A power of a negative N has no real value.
            const double c = n < 0.0 ? quarn::NoValueDouble : FiniteOrNoValue(factor * std::pow(n, power));
            result_ = c;
            if (quarn::IsNoValueDouble(c))
                return false;
            comment_ = note;
            return true;
        }
    }

    // With N = 10, terzaghi_peck gives 62.5 and osaki (50 + 40) * 0.5 = 45; a road bridge factor
    // of 6 would give 60. Only osaki has a constant part, so it yields 20 at N = 0.
    double c = quarn::NoValueDouble;
    switch (dataSet->GetNValueCalcMethod()) {
    case ecNValueCalcMethod::terzaghi_peck:
        c = 6.25 * n;
        break;
    case ecNValueCalcMethod::osaki:
        c = (5.0 * n + 40.0) * 0.5;
        break;
    case ecNValueCalcMethod::old_road_bridge_standard: {
        const double factor = dataSet->GetOldRoadBridgeMul();
        // Without a factor, c stays "no value" and the column reports failure.
        if (!quarn::IsNoValueDouble(factor))
            c = factor * n;
        break;
    }
    case ecNValueCalcMethod::user_define: {
        // The formula object belongs to the data set and is shared by its rows. The callback and
        // formulaN_ are therefore set just for this call and cleared afterwards; a callback left
        // behind would keep a pointer to a column that may be destroyed. Two columns must not use
        // the formula at the same time.
        TDoCalcuration& formula = dataSet->Formula();
        formulaN_ = n;
        formula.SetVariableCallback(&TByNValueColumn::LookupNValue, this);
        double value = quarn::NoValueDouble;
        const bool ok = formula.Calculate(value);
        formula.SetVariableCallback(nullptr, nullptr);
        formulaN_ = quarn::NoValueDouble;
        if (ok)
            c = value;
        break;
    }
    default:
        break;
    }
    // Catches a user formula or factor that yields an infinity or NaN, so that the result is a
    // finite number or none.
    c = FiniteOrNoValue(c);
    result_ = c;
    return !quarn::IsNoValueDouble(c);
}

// --- the adopted value ------------------------------------------------

TResultColumn::TResultColumn(TBasicCalcData* owner, const QString& name, std::shared_ptr<QStringList> methods,
                             int offset)
    : TBasicFloatSelectColumn(owner, QStringLiteral("result"), name, std::move(methods), offset)
{
}

std::shared_ptr<TBasicColumn> TResultColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TResultColumn>(owner, *this);
}

// Translates the stored method number into a column index through the caption, because a method
// that is switched off has no column and the two numberings differ. Number 3 may well be column 1.
// NoValueInt is returned when the method has no column at present.
int TResultColumn::GetSelectedIndex() const
{
    const int32_t number = GetSelectCol();
    TBasicCalcData* owner = GetOwner();
    // A number from a damaged file names no method.
    if (!owner || quarn::IsNoValue(number) || number < 0 || number >= GetMethodNames()->size())
        return quarn::NoValueInt;
    const QString& caption = GetMethodNames()->at(number);
    for (int i = 0; i < owner->GetColumnCount(); ++i) {
        TBasicColumn* column = owner->GetColumn(i);
        // The result column skips itself, since its own name could equal a method's caption and it
        // would then adopt its own value.
        if (column && column != this && column->GetName() == caption)
            return i;
    }
    return quarn::NoValueInt;
}

// During Choose the selection is accepted without the base class's reaction; a selection made
// otherwise gets the full handling.
bool TResultColumn::OnSelect(int method)
{
    return choosing_ ? true : TBasicFloatSelectColumn::OnSelect(method);
}

void TResultColumn::Choose(int method)
{
    // The flag must be up before SetSelectedIndex and down right after it. Left set, it would make
    // later selections skip the base handling.
    choosing_ = true;
    SetSelectedIndex(method, false);
    choosing_ = false;
}

// Adjusts the selection and the row's comment to the rock/soil class, then lets the base class
// calculate the adopted value. Fine soil passes straight through; coarse soil and rock may have
// their selection reset first, depending on the data set's switches.
bool TResultColumn::Calculate()
{
    TViscosityCalcData* row = RowOf(*this);
    TViscosityCalcObject* dataSet = DataSetOf(*this);
    if (!row || !dataSet)
        return false;
    // The notes are taken out before the class is examined, so repeated calculations do not pile
    // them up and one that no longer applies disappears. Other text in the comment stays.
    QString comment = row->GetComment();
    comment = RemoveNote(comment, CoarseZeroNote());
    comment = RemoveNote(comment, RockZeroNote());
    comment = RemoveNote(comment, BadTypeNote());

    switch (GetEffectiveRockSoilType(*row)) {
    case ecRockSoilType::fine_soil:
        break;
    case ecRockSoilType::sandy_soil:
    case ecRockSoilType::gravely_soil:
        // With the switch off, coarse soil is treated like fine soil and the selected method
        // counts.
        if (dataSet->GetCoarseIsZero()) {
            TBasicSelectColumn::Reset();
            comment += CoarseZeroNote();
        }
        break;
    case ecRockSoilType::sandstone_or:
    case ecRockSoilType::andesite:
    case ecRockSoilType::mudstone_or:
        // The opposite sense to the coarse switch: here the reset happens when rock calculation is
        // off. With it on, the selection stays and the N value column supplies its rock formulas.
        if (!dataSet->GetRockCalc()) {
            TBasicSelectColumn::Reset();
            comment += RockZeroNote();
        }
        break;
    default:
        // A class outside the known ones ends here: the row gets the note and the base calculation
        // does not run.
        row->SetComment(comment + BadTypeNote());
        return false;
    }
    row->SetComment(comment);
    return TBasicFloatSelectColumn::Calculate();
}

} // namespace calc::viscosity
