/*
 * Gathers the test data and N values that belong to a row's layer, turns them into one modulus per
 * method, and lets the adopted column copy the value of the selected method. Work runs in two
 * phases: CollectSources binds a column to ids, then Calculate reads what those ids refer to and
 * hands the value to SetEx, which stores it and derives the result. Setters for values that enter
 * the result also mark the document, derive the result again and notify the owner row inside one
 * announcement run. While a TCollectScope is open for a data set, look-ups by layer are answered
 * from its cache. Unusable numbers are turned into the no-value marker, so an empty result means
 * "nothing to show" rather than zero.
 */
#include "calc/Deformationmoduluscalccolumn.h"

#include "calc/Calcmanager.h"
#include "calc/Representivenvaluedata.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Testdatamanager.h"
#include "foundation/Idmanager.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Plateloadingtest.h"
#include "organize/Poreloadingtest.h"
#include "organize/Testdata.h"
#include "organize/Testdataitems.h"
#include "organize/Testdataobject.h"
#include "organize/Triaxialcompressiondata.h"
#include "organize/Triaxialcompressiontest.h"
#include "values/Numeric.h"
#include "values/Statistics.h"

#include <algorithm>
#include <cmath>

namespace calc::deformation_modulus {

namespace {

// No registry, an id without value and an object of another type all end in null, so callers need
// a single test.
template <typename T> T* registeredAs(int32_t id)
{
    TIdManager* ids = GetCurrentIdManager();
    if (!ids || quarn::IsNoValue(id))
        return nullptr;
    return dynamic_cast<T*>(ids->FindObject(id));
}

// The marker for "no value" and non-finite numbers are both refused; means and formulas in this
// code test their inputs with it.
bool hasValue(double value)
{
    return !quarn::IsNoValueDouble(value) && std::isfinite(value);
}

// The comparison is exact, without tolerance. A NaN on either side counts as different, even
// against another NaN, so it is treated as a change.
bool sameValue(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return false;
    return a == b;
}

} // namespace

// --- one walk per data set ------------------------------------------------

namespace {
// Head of a stack linked through outer_, with the innermost scope first. It is a plain global
// without a lock, so scopes have to be opened and closed on one thread.
TCollectScope* activeScope = nullptr;
// RowsOf returns a reference, so a layer without rows needs an empty list that outlives the call.
const std::vector<int> kNoRows;
} // namespace

// Pushes this scope onto the stack for the data set of groupId. Scopes must end in the reverse
// order of their creation, because the destructor puts outer_ back without checking who is on top.
TCollectScope::TCollectScope(int32_t groupId) : groupId_(groupId), outer_(activeScope)
{
    activeScope = this;
}

TCollectScope::~TCollectScope()
{
    activeScope = outer_;
}

// The search goes from the innermost scope outwards, so a nested scope of another data set does
// not hide an outer one. With scopes open for group 5 and then group 7, Active(5) still finds the
// first.
TCollectScope* TCollectScope::Active(int32_t groupId)
{
    for (TCollectScope* scope = activeScope; scope; scope = scope->outer_)
        if (scope->groupId_ == groupId)
            return scope;
    return nullptr;
}

// The first request for a test indexes its rows for all layers in one pass; later layers of the
// same test only read the map. The cache is not refreshed, so test data must not change while the
// scope is open. The test pointer serves as the key and is dereferenced, so it must not be null.
// Use the returned reference at once, since a later call may add entries to tests_.
const std::vector<int>& TCollectScope::RowsOf(organize::TBasicTest* test, int32_t layerId)
{
    auto it = std::find_if(tests_.begin(), tests_.end(), [test](const auto& entry) { return entry.first == test; });
    if (it == tests_.end()) {
        tests_.emplace_back(test, std::unordered_map<int32_t, std::vector<int>>{});
        it = tests_.end() - 1;
        test->GetDataIndicesByLayer(groupId_, true, it->second);
    }
    auto found = it->second.find(layerId);
    return found == it->second.end() ? kNoRows : found->second;
}

// Works like RowsOf, for the rows of another sheet in the same data set. If the registry, the
// sheet or the data set is missing, the empty map is kept as well, so the search is not repeated
// in this scope. The row pointers are borrowed, so those rows must outlive the scope.
TBasicCalcData* TCollectScope::RowOfKind(int32_t kind, int32_t layerId)
{
    auto it = std::find_if(sheets_.begin(), sheets_.end(), [kind](const auto& entry) { return entry.first == kind; });
    if (it == sheets_.end()) {
        sheets_.emplace_back(kind, std::unordered_map<int32_t, TBasicCalcData*>{});
        it = sheets_.end() - 1;
        TCalcManager* registry = GetCurrentCalcManager();
        TBasicCalc* sheet = registry ? registry->FindByKind(kind) : nullptr;
        TBasicCalcObject* object = sheet ? sheet->FindObjectByGroup(groupId_) : nullptr;
        for (int i = 0; object && i < object->GetDataCount(); ++i) {
            auto* row = dynamic_cast<TBasicLayerCalcData*>(object->GetData(i));
            // The first row of a layer, as the direct look-up finds it.
            if (row && !quarn::IsNoValue(row->GetLayerId()))
                it->second.emplace(row->GetLayerId(), row);
        }
    }
    auto found = it->second.find(layerId);
    return found == it->second.end() ? nullptr : found->second;
}

// Finds the row of the same data set and layer on the sheet of the given kind. An open scope
// answers from its map and otherwise the sheet is searched directly; both ways have to agree, or a
// row would gather differently alone than in a run over the whole data set.
TBasicCalcData* RowOfKindFor(int32_t kind, TBasicCalcData* row)
{
    auto* layerRow = dynamic_cast<TBasicLayerCalcData*>(row);
    TBasicCalcObject* object = layerRow ? layerRow->GetParent() : nullptr;
    if (!object)
        return nullptr;
    if (TCollectScope* scope = TCollectScope::Active(object->GetGroupId()))
        return scope->RowOfKind(kind, layerRow->GetLayerId());
    TCalcManager* registry = GetCurrentCalcManager();
    TBasicCalc* sheet = registry ? registry->FindByKind(kind) : nullptr;
    TBasicCalcObject* other = sheet ? sheet->FindObjectByGroup(object->GetGroupId()) : nullptr;
    return other ? other->FindDataByLayer(layerRow->GetLayerId()) : nullptr;
}

// A missing element or child counts as success and leaves the reference as it is. A failure can
// only come from Load, when the child is there but does not read.
bool LoadOptionalReference(TReferenceId& reference, quarn::TXmlNode* element)
{
    if (!element || !element->FindChild(reference.GetKey()))
        return true;
    return reference.Load(element);
}

// --- look-ups and means -----------------------------------------------------

TRepresentiveNValueCalcData* ResolveRepresentiveNValueCalcData(TReferenceId& reference, bool useCache)
{
    // Null stands both for a reference that was never set and for one whose object is not a
    // representative N row.
    if (!reference.IsSet())
        return nullptr;
    return dynamic_cast<TRepresentiveNValueCalcData*>(reference.GetObject(useCache));
}

TTestData* ResolveUniaxialTestData(int32_t id)
{
    return registeredAs<TTestData>(id);
}

TTestData* ResolveUniaxialTestData(const TSourceData& source)
{
    return ResolveUniaxialTestData(source.GetSourceId());
}

organize::TTriaxialCompressionTest* FindTriaxialCompressionTest(TOrganizeManager* tests, const QString& code)
{
    return tests ? tests->GetTestAs<organize::TTriaxialCompressionTest>(code) : nullptr;
}

// Takes the registry as a parameter so that a loop over many ids fetches it only once.
organize::TTriaxialCompressionData* FindTriaxialCompressionData(TIdManager* ids, int32_t id)
{
    if (!ids || quarn::IsNoValue(id))
        return nullptr;
    return dynamic_cast<organize::TTriaxialCompressionData*>(ids->FindObject(id));
}

organize::TPlateLoadingTest* FindPlateLoadingTest(TOrganizeManager* tests, const QString& code)
{
    return tests ? tests->GetTestAs<organize::TPlateLoadingTest>(code) : nullptr;
}

organize::TPlateLoadingData* ResolvePlateLoadingData(int32_t id)
{
    return registeredAs<organize::TPlateLoadingData>(id);
}

organize::TPoreLoadingTest* FindPoreLoadingTest(TOrganizeManager* tests, const QString& code)
{
    return tests ? tests->GetTestAs<organize::TPoreLoadingTest>(code) : nullptr;
}

organize::TPoreLoadingData* ResolvePoreLoadingData(int32_t id)
{
    return registeredAs<organize::TPoreLoadingData>(id);
}

// An unusable number is dropped instead of being counted as zero, which would pull the mean down.
void AddIfValue(std::vector<double>& values, double value)
{
    if (hasValue(value))
        values.push_back(value);
}

// Filters once more, so callers may pass unchecked lists: 10, no value and 20 average to 15. A
// list without usable numbers gives no value and never reaches Compute.
double AverageOfValues(const std::vector<double>& values)
{
    quarn::TStatistics statistics;
    for (double value : values)
        if (hasValue(value))
            statistics.Values.push_back(value);
    if (statistics.Values.empty())
        return quarn::NoValueDouble;
    statistics.Compute();
    return FiniteOrNoValue(statistics.Average);
}

// Secant modulus at half the peak force, from points of force and strain in percent. With peak 200
// and the points (80, 0.4) and (120, 0.6), half is 100, the strain there is 0.5 percent and the
// result is 100 / 0.005 = 20000. The points must be in loading order, because the first one to
// reach half decides and later ones are not looked at.
double SpecimenE50(double peak, const std::vector<std::pair<double, double>>& points)
{
    if (!hasValue(peak) || points.empty())
        return quarn::NoValueDouble;
    const double half = 0.5 * peak;
    double strain50 = quarn::NoValueDouble;
    bool found = false;
    for (size_t j = 0; j < points.size(); ++j) {
        const double force = points[j].first;
        const double strain = points[j].second;
        // A point without force cannot mark the crossing. If it stands directly before the
        // crossing point, the interpolation below has no start and the specimen gives no value.
        if (!hasValue(force))
            continue;
        // A measured point that lies on half within the tolerance supplies its own strain, without
        // interpolation.
        if (std::fabs(force - half) <= quarn::DoubleEpsilon()) {
            strain50 = strain;
            found = true;
            break;
        }
        if (force > half) {
            // From the measured point before the crossing; from the origin
            // only when the first point already lies above half.
            double x1 = 0.0;
            double y1 = 0.0;
            if (j >= 1) {
                x1 = points[j - 1].first;
                y1 = points[j - 1].second;
            }
            if (hasValue(x1) && hasValue(y1) && hasValue(strain))
                strain50 = quarn::InterpolateLinear(x1, y1, force, strain, half);
            // Set even when the strain could not be interpolated; the check after the loop then
            // rejects the missing strain. The walk must end here, or a later point above half
            // would be taken for the crossing.
            found = true;
            break;
        }
    }
    // A strain of zero would divide by zero and a negative one would give a negative modulus, so
    // neither yields a value.
    if (!found || !hasValue(strain50) || strain50 <= 0.0)
        return quarn::NoValueDouble;
    // The strain is in percent, hence the division by 100 before the force is divided by it.
    return FiniteOrNoValue(half / (strain50 / 100.0));
}

// --- the column base ---------------------------------------------------------

TBasicDeformationModulusCalcColumn::TBasicDeformationModulusCalcColumn(TBasicCalcData* owner, const QString& className,
                                                                       const QString& name)
    : TBasicCalcColumn(owner, className, name), gamma_(QStringLiteral("gamma"), quarn::NoValueDouble),
      ex_(QStringLiteral("ex"), quarn::NoValueDouble), result_(QStringLiteral("result"), quarn::NoValueDouble),
      comment_(QStringLiteral("comment"), QString())
{
}

// Copies the numbers and the remark as they are, without a new calculation. The count of skipped
// sources is not taken over, since it belongs to the loading of the source column.
TBasicDeformationModulusCalcColumn::TBasicDeformationModulusCalcColumn(TBasicCalcData* owner,
                                                                       const TBasicDeformationModulusCalcColumn& source)
    : TBasicCalcColumn(owner, source), gamma_(source.gamma_), ex_(source.ex_), result_(source.result_),
      comment_(source.comment_)
{
}

TBasicDeformationModulusCalcColumn::~TBasicDeformationModulusCalcColumn() = default;

// Passes any change on to the owner row without calculating. Columns that must react to their
// sources first override this.
bool TBasicDeformationModulusCalcColumn::OnChange(int, int, TBaseIdRefObject*)
{
    return NotifyOwner(2);
}

// The stored result is taken as it stands and is not derived again from ex and gamma, so a loaded
// column shows its saved numbers until the next calculation.
bool TBasicDeformationModulusCalcColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element))
        return false;
    if (!gamma_.Load(element, false) || !ex_.Load(element, false) || !result_.Load(element, false) ||
        !comment_.Load(element, false))
        return false;
    // "nan" and "inf" are no value.
    gamma_ = FiniteOrNoValue(gamma_.GetValue());
    ex_ = FiniteOrNoValue(ex_.GetValue());
    result_ = FiniteOrNoValue(result_.GetValue());
    return true;
}

bool TBasicDeformationModulusCalcColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicCalcColumn::WriteXml(element) && gamma_.Save(element) && ex_.Save(element) && result_.Save(element) &&
           comment_.Save(element);
}

// Clears only what a calculation produces. Gamma and the remark are entered by the user and stay.
void TBasicDeformationModulusCalcColumn::Reset()
{
    ex_ = quarn::NoValueDouble;
    result_ = quarn::NoValueDouble;
}

// Stores the unfactored value and derives the result as value * factor / gamma. Without gamma the
// result equals the value; with gamma in range, 2600 at factor 1 and gamma 1.3 gives 2000; with
// gamma out of range the result is empty while ex keeps the value. Derived columns change the
// outcome through GetFactor and IsGammaInRange, or override the method.
void TBasicDeformationModulusCalcColumn::SetEx(double value)
{
    value = FiniteOrNoValue(value);
    ex_ = value;
    // Set before the early return below, so that a column without gamma shows the unfactored value
    // as its result.
    result_ = value;
    const double gamma = gamma_.GetValue();
    if (!hasValue(gamma) || !hasValue(value))
        return;
    result_ = IsGammaInRange(gamma) ? FiniteOrNoValue(value * GetFactor() / gamma) : quarn::NoValueDouble;
}

QString TBasicDeformationModulusCalcColumn::GetExText() const
{
    if (!GetCalc())
        return QString();
    return GetRoundedText(quarn::TValiant(ex_.GetValue()));
}

// NaN and infinity become no value, which removes the factor and makes the result equal to ex
// again. A gamma outside the permitted range is still stored; only the result becomes empty.
void TBasicDeformationModulusCalcColumn::SetGamma(double gamma)
{
    gamma = FiniteOrNoValue(gamma);
    const double old = gamma_.GetValue();
    if (old == gamma)
        return;
    // Opened before the first change and alive until the end of the method, so that the new gamma,
    // the new result and the notice to the row fall into one run.
    TAnnouncementRun run(GetCurrentCalcManager());
    gamma_ = gamma;
    MarkDocumentModified();
    // Feeding ex back in repeats only the factoring; the sources are not read again.
    SetEx(ex_.GetValue());
    NotifyOwner(2);
}

// The remark enters no value, so the document is marked but nothing is recalculated or announced.
void TBasicDeformationModulusCalcColumn::SetComment(const QString& comment)
{
    if (comment == comment_.GetValue())
        return;
    comment_ = comment;
    MarkDocumentModified();
}

TBasicDeformationModulusCalcData* TBasicDeformationModulusCalcColumn::GetDeformationRow() const
{
    return dynamic_cast<TBasicDeformationModulusCalcData*>(GetOwner());
}

TBasicDeformationModulusCalcObject* TBasicDeformationModulusCalcColumn::GetDeformationObject() const
{
    TBasicCalcData* row = GetOwner();
    return row ? dynamic_cast<TBasicDeformationModulusCalcObject*>(row->GetParent()) : nullptr;
}

// Reading the count also resets it, so the same damaged sources are not reported a second time.
int TBasicDeformationModulusCalcColumn::TakeSkippedSources()
{
    const int skipped = skipped_;
    skipped_ = 0;
    return skipped;
}

// --- source lists ----------------------------------------------------------

TBasicSourceListColumn::TBasicSourceListColumn(TBasicCalcData* owner, const QString& className, const QString& name)
    : TBasicDeformationModulusCalcColumn(owner, className, name)
{
}

TBasicSourceListColumn::TBasicSourceListColumn(TBasicCalcData* owner, const TBasicSourceListColumn& source)
    : TBasicDeformationModulusCalcColumn(owner, source)
{
    CopySources(source);
}

// Each entry is made anew with this column as its parent instead of sharing the pointer. A reject
// flag or remark edited in a clone must not show up in the column it was copied from.
void TBasicSourceListColumn::CopySources(const TBasicSourceListColumn& source)
{
    sources_.clear();
    sources_.reserve(source.sources_.size());
    for (const auto& entry : source.sources_)
        sources_.push_back(MakeSourceData(*entry, this));
}

bool TBasicSourceListColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicDeformationModulusCalcColumn::ReadXml(element))
        return false;
    // Cleared before the list is looked up, so an element without "sources" leaves an empty list
    // and not the previous one.
    sources_.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("sources"));
    if (!list)
        return true;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->name != u"source")
            continue;
        auto entry = std::make_shared<TSourceData>(this, QStringLiteral("source"));
        if (entry->LoadElement(child)) {
            sources_.push_back(std::move(entry));
            continue;
        }
        // One damaged source costs only itself; the row names it.
        NoteSkippedSource();
    }
    return true;
}

// The "sources" element is written even when the list is empty. The first entry that fails to save
// ends the method with false.
bool TBasicSourceListColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicDeformationModulusCalcColumn::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("sources"));
    if (!list)
        return false;
    for (const auto& entry : sources_)
        if (!entry->Save(list))
            return false;
    return true;
}

// Null for an index outside the list, which lets the setters below accept any index and simply do
// nothing.
TSourceData* TBasicSourceListColumn::GetSource(int index) const
{
    if (index < 0 || index >= GetSourceCount())
        return nullptr;
    return sources_[static_cast<size_t>(index)].get();
}

// A rejected source stays in the list and is only left out of the mean, so the choice can be taken
// back.
void TBasicSourceListColumn::SetSourceReject(int index, bool reject)
{
    TSourceData* entry = GetSource(index);
    if (!entry || entry->GetReject() == reject)
        return;
    TAnnouncementRun run(GetCurrentCalcManager());
    entry->SetReject(reject);
    MarkDocumentModified();
    // The new mean must be in place before the row is told, because the row reads the column's
    // value when it reacts.
    EnsureCalculated(true);
    NotifyOwner(2);
}

void TBasicSourceListColumn::SetSourceComment(int index, const QString& comment)
{
    TSourceData* entry = GetSource(index);
    if (!entry || entry->GetComment() == comment)
        return;
    entry->SetComment(comment);
    MarkDocumentModified();
}

// Makes the list match ids in their order. An entry whose id is already held is reused, so its
// reject flag and remark survive a new gathering; entries not named are dropped with theirs.
// Holding 11 (rejected) and 12, the ids 12, 13, 11 give 12, a fresh 13, and 11 still rejected. The
// ids should be free of duplicates, as a held id named twice would enter the same object twice.
void TBasicSourceListColumn::ReplaceSources(const std::vector<int32_t>& ids)
{
    std::vector<std::shared_ptr<TSourceData>> list;
    list.reserve(ids.size());
    for (int32_t id : ids) {
        auto it = std::find_if(sources_.begin(), sources_.end(),
                               [id](const auto& entry) { return entry->GetSourceId() == id; });
        if (it != sources_.end()) {
            list.push_back(*it);
            continue;
        }
        auto entry = std::make_shared<TSourceData>(this, QStringLiteral("source"));
        entry->SetReference(id);
        list.push_back(std::move(entry));
    }
    // The new list is built aside because the search in the loop still needs the old one.
    sources_ = std::move(list);
}

// False means that the question could not be put, for lack of a test or a data set. True with
// empty ids means that it was put and the layer has nothing. Callers depend on the difference: on
// false they leave their sources alone, on an empty list they clear them.
bool TBasicSourceListColumn::CollectTestIds(organize::TBasicTest* test, std::vector<int32_t>& ids) const
{
    ids.clear();
    auto* row = dynamic_cast<TBasicLayerCalcData*>(GetOwner());
    TBasicCalcObject* object = row ? row->GetParent() : nullptr;
    if (!test || !object)
        return false;
    // A row whose layer is empty or gone takes nothing.
    if (!TakesValuesOfLayer(row->GetLayerId()))
        return true;
    if (TCollectScope* scope = TCollectScope::Active(object->GetGroupId())) {
        test->GetIdsOfData(scope->RowsOf(test, row->GetLayerId()), ids);
        return true;
    }
    std::vector<int> indices;
    test->GetDataIndicesOfGroupLayer(object->GetGroupId(), row->GetLayerId(), true, indices);
    test->GetIdsOfData(indices, ids);
    return true;
}

// --- plate loading -----------------------------------------------------------

TByPlateLoadingColumn::TByPlateLoadingColumn(TBasicCalcData* owner, const QString& name, ecPlateLoadingMode mode)
    : TBasicSourceListColumn(owner, QStringLiteral("by_plate_loading"), name),
      mode_(QStringLiteral("plate_loading_mode"), mode)
{
    // Only the modes with a fixed design factor start with one; the others
    // give the test value until a γ is entered.
    if (mode == ecPlateLoadingMode::new_load)
        SetGammaValue(1.3);
    else if (mode == ecPlateLoadingMode::repetition_loads)
        SetGammaValue(1.0);
}

TByPlateLoadingColumn::TByPlateLoadingColumn(TBasicCalcData* owner, const TByPlateLoadingColumn& source)
    : TBasicSourceListColumn(owner, source), mode_(source.mode_)
{
}

bool TByPlateLoadingColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicSourceListColumn::ReadXml(element) && mode_.Load(element, false);
}

bool TByPlateLoadingColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicSourceListColumn::WriteXml(element) && mode_.Save(element);
}

// The return value tells whether the datum still exists, and value tells whether it holds a
// number. A datum without a modulus therefore gives true with no value.
bool TByPlateLoadingColumn::GetSourceValue(const TSourceData& source, double& value) const
{
    value = quarn::NoValueDouble;
    organize::TPlateLoadingData* datum = ResolvePlateLoadingData(source.GetSourceId());
    if (!datum)
        return false;
    const int32_t index = datum->FindValueIndex(QStringLiteral("deformation_modulus"));
    if (quarn::IsNoValue(index) || index < 0)
        return true;
    value = FiniteOrNoValue(datum->GetReal(index));
    return true;
}

// Sources of 3000 and 4000 with a rejected 5000 give a mean of 3500. A list without usable values
// still counts as calculated and gives an empty result. SetEx is virtual, so the loading mode
// decides how the mean becomes the result.
bool TByPlateLoadingColumn::Calculate()
{
    std::vector<double> values;
    for (const auto& entry : Sources()) {
        if (entry->GetReject())
            continue;
        double value = quarn::NoValueDouble;
        if (GetSourceValue(*entry, value))
            AddIfValue(values, value);
    }
    SetEx(AverageOfValues(values));
    return true;
}

std::shared_ptr<TBasicColumn> TByPlateLoadingColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByPlateLoadingColumn>(owner, *this);
}

bool TByPlateLoadingColumn::CollectSources()
{
    organize::TPlateLoadingTest* test = FindPlateLoadingTest(GetCurrentOrganizeManager(), QStringLiteral("B1521"));
    std::vector<int32_t> ids;
    if (!test || !CollectTestIds(test, ids))
        return false;
    // A layer without tests drops the sources of an earlier gathering; false tells the caller that
    // nothing was gathered.
    if (ids.empty()) {
        ClearSources();
        return false;
    }
    std::vector<int32_t> found;
    // Ids that no longer lead to a plate-loading datum are left out here, so they do not become
    // sources.
    for (int32_t id : ids)
        if (ResolvePlateLoadingData(id))
            found.push_back(id);
    ReplaceSources(found);
    return true;
}

// In road_bridge mode the result is half the mean, so 8000 gives 4000, and gamma is not used even
// when one is set. The other modes go through the common factoring.
void TByPlateLoadingColumn::SetEx(double value)
{
    const ecPlateLoadingMode mode = GetMode();
    if (mode != ecPlateLoadingMode::road_bridge) {
        TBasicSourceListColumn::SetEx(value);
        return;
    }
    value = FiniteOrNoValue(value);
    SetExValue(value);
    SetResultValue(hasValue(value) ? value * 0.5 : value);
}

// For repetition_loads a mean of 10000 with gamma 1.0 gives 10000 * 0.33 / 1.0 = 3300. In the
// other modes that use the factor, gamma alone reduces the value.
double TByPlateLoadingColumn::GetFactor() const
{
    return GetMode() == ecPlateLoadingMode::repetition_loads ? 0.33 : 1.0;
}

// Both limits belong to the range. The permitted range depends on the mode, so a gamma accepted in
// one mode may be refused in another.
bool TByPlateLoadingColumn::IsGammaInRange(double gamma) const
{
    if (GetMode() == ecPlateLoadingMode::repetition_loads)
        return gamma >= 1.0 && gamma <= 1.1;
    return gamma >= 1.2 && gamma <= 1.4;
}

// Switching keeps ex and gamma and derives only the result anew. A gamma of 1.3 from new_load lies
// outside the range of repetition_loads, so the result is empty after that switch until a gamma
// from 1.0 to 1.1 is entered.
void TByPlateLoadingColumn::SetMode(ecPlateLoadingMode mode)
{
    if (mode == GetMode())
        return;
    TAnnouncementRun run(GetCurrentCalcManager());
    mode_ = mode;
    MarkDocumentModified();
    SetEx(GetEx());
    NotifyOwner(2);
}

// --- borehole loading --------------------------------------------------------

TByPoreLoadingColumn::TByPoreLoadingColumn(TBasicCalcData* owner, const QString& name, bool designFactor)
    : TBasicSourceListColumn(owner, QStringLiteral("by_pore_loading"), name)
{
    // Without a design factor gamma stays empty and the result is the plain mean. SetGamma would
    // not fit here, as it marks the document modified and notifies the owner while the column is
    // still being built.
    if (designFactor)
        SetGammaValue(1.3);
}

TByPoreLoadingColumn::TByPoreLoadingColumn(TBasicCalcData* owner, const TByPoreLoadingColumn& source)
    : TBasicSourceListColumn(owner, source)
{
}

bool TByPoreLoadingColumn::IsGammaInRange(double gamma) const
{
    return gamma >= 1.2 && gamma <= 1.4;
}

// The two item indices are passed in and out: the first datum found fills them and the following
// ones reuse them. This holds only while the sources of one run share the same item layout. As in
// the plate-loading column, false means that the datum is gone, and true with no value that it
// offers nothing usable.
bool TByPoreLoadingColumn::GetSourceValue(const TSourceData& source, int32_t& rejectItem, int32_t& coefficientItem,
                                          double& value) const
{
    value = quarn::NoValueDouble;
    organize::TPoreLoadingData* datum = ResolvePoreLoadingData(source.GetSourceId());
    if (!datum)
        return false;
    if (quarn::IsNoValue(rejectItem))
        rejectItem = datum->FindValueIndex(QStringLiteral("reject"));
    if (quarn::IsNoValue(coefficientItem))
        coefficientItem = datum->FindValueIndex(QStringLiteral("deformation_coefficient"));
    if (quarn::IsNoValue(rejectItem) || quarn::IsNoValue(coefficientItem) || rejectItem < 0 || coefficientItem < 0)
        return true;
    const quarn::TValiant reject = datum->GetValue(rejectItem);
    // This is the mark kept in the test itself, separate from the reject flag of the column's
    // source entry. Only a filled cell equal to 0 lets the value through; an empty cell excludes
    // the datum.
    if (reject.IsEmpty() || reject.ToInt() != 0)
        return true;
    const quarn::TValiant coefficient = datum->GetValue(coefficientItem);
    if (!coefficient.IsEmpty())
        value = FiniteOrNoValue(coefficient.ToDouble());
    return true;
}

bool TByPoreLoadingColumn::Calculate()
{
    // Both start without value and live across the loop, so the items are looked up by name once
    // and not for every source.
    int32_t rejectItem = quarn::NoValueInt;
    int32_t coefficientItem = quarn::NoValueInt;
    std::vector<double> values;
    for (const auto& entry : Sources()) {
        if (entry->GetReject())
            continue;
        double value = quarn::NoValueDouble;
        if (GetSourceValue(*entry, rejectItem, coefficientItem, value))
            AddIfValue(values, value);
    }
    SetEx(AverageOfValues(values));
    return true;
}

std::shared_ptr<TBasicColumn> TByPoreLoadingColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByPoreLoadingColumn>(owner, *this);
}

bool TByPoreLoadingColumn::CollectSources()
{
    organize::TPoreLoadingTest* test = FindPoreLoadingTest(GetCurrentOrganizeManager(), QStringLiteral("B1531"));
    std::vector<int32_t> ids;
    if (!test || !CollectTestIds(test, ids))
        return false;
    if (ids.empty()) {
        ClearSources();
        return false;
    }
    // Only the existence of the datum is checked here. One that is marked as rejected in the test
    // still becomes a source, and Calculate leaves it out.
    std::vector<int32_t> found;
    for (int32_t id : ids)
        if (ResolvePoreLoadingData(id))
            found.push_back(id);
    ReplaceSources(found);
    return true;
}

// --- unconfined compression --------------------------------------------------

namespace {

// Two separate bands with a gap between them: 1.05 and 1.3 are accepted, 1.15 is not.
bool compressionGammaInRange(double gamma)
{
    return (gamma >= 1.0 && gamma <= 1.1) || (gamma >= 1.2 && gamma <= 1.4);
}

// Shared reaction of the two compression columns to a change in a source; kinds other than 2 and 3
// are not handled and give false. The row is told only when the result moved, which ends the chain
// of notices at a value that stayed the same.
bool recomputeAndTell(TBasicDeformationModulusCalcColumn& column, int kind)
{
    if (kind != 2 && kind != 3)
        return false;
    // Must be read before the forced calculation, which overwrites the result.
    const double before = column.GetResultValue();
    if (!column.EnsureCalculated(true))
        return false;
    if (!sameValue(before, column.GetResultValue()))
        return column.NotifyOwner(2);
    return true;
}

} // namespace

TByUniaxialCompressionColumn::TByUniaxialCompressionColumn(TBasicCalcData* owner, const QString& name,
                                                           bool designFactor)
    : TBasicSourceListColumn(owner, QStringLiteral("by_uniaxial_compression"), name)
{
    if (designFactor)
        SetGammaValue(1.3);
}

TByUniaxialCompressionColumn::TByUniaxialCompressionColumn(TBasicCalcData* owner,
                                                           const TByUniaxialCompressionColumn& source)
    : TBasicSourceListColumn(owner, source)
{
}

bool TByUniaxialCompressionColumn::OnChange(int kind, int, TBaseIdRefObject*)
{
    return recomputeAndTell(*this, kind);
}

bool TByUniaxialCompressionColumn::IsGammaInRange(double gamma) const
{
    return compressionGammaInRange(gamma);
}

bool TByUniaxialCompressionColumn::GetSourceValue(const TSourceData& source, double& value) const
{
    value = quarn::NoValueDouble;
    TTestData* entry = ResolveUniaxialTestData(source);
    if (!entry)
        return false;
    const quarn::TValiant& result = entry->GetResult();
    const double e50 = result.IsEmpty() ? quarn::NoValueDouble : result.ToDouble();
    // The factor 1000 brings the test result to the kN/m^2 in which the sheet holds its values:
    // 12.5 becomes 12500.
    if (hasValue(e50))
        value = FiniteOrNoValue(e50 * 1000.0);
    return true;
}

bool TByUniaxialCompressionColumn::Calculate()
{
    std::vector<double> values;
    for (const auto& entry : Sources()) {
        if (entry->GetReject())
            continue;
        double value = quarn::NoValueDouble;
        if (GetSourceValue(*entry, value))
            AddIfValue(values, value);
    }
    SetEx(AverageOfValues(values));
    return true;
}

std::shared_ptr<TBasicColumn> TByUniaxialCompressionColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByUniaxialCompressionColumn>(owner, *this);
}

// The sources come from the E50 data object and not from an organized test, so neither
// CollectTestIds nor the scope's cache takes part. The check of the layer, which CollectTestIds
// makes for the other list columns, therefore has to be made here.
bool TByUniaxialCompressionColumn::CollectSources()
{
    auto* row = dynamic_cast<TBasicLayerCalcData*>(GetOwner());
    TBasicCalcObject* object = row ? row->GetParent() : nullptr;
    TTestDataManager* items = GetCurrentTestDataManager();
    if (!object || !items)
        return false;
    // The shared pointer is held to the end of the method because item below is only a raw pointer
    // into the same object.
    std::shared_ptr<TBasicTestDataObject> found =
        items->FindByType(static_cast<int32_t>(test_data::ecTestDataType::deformation_modulus_e50));
    auto* item = dynamic_cast<TDeformationModulusE50DataObject*>(found.get());
    if (!item)
        return false;
    // A row whose layer is empty or gone keeps no value of the layer it had.
    if (!TakesValuesOfLayer(row->GetLayerId())) {
        ReplaceSources({});
        return true;
    }
    std::vector<int> indices;
    if (item->CollectValues(object->GetGroupId(), row->GetLayerId(), indices) <= 0 || indices.empty())
        return false;
    std::vector<int32_t> ids;
    ids.reserve(indices.size());
    // The positions are checked against the current count before they are used, as GetTestData is
    // dereferenced without a null test.
    for (int index : indices)
        if (index >= 0 && index < item->GetTestDataCount())
            ids.push_back(item->GetTestData(index)->GetId());
    ReplaceSources(ids);
    return true;
}

// --- triaxial compression ----------------------------------------------------

TByTriaxialCompressionColumn::TByTriaxialCompressionColumn(TBasicCalcData* owner, const QString& name,
                                                           bool designFactor)
    : TBasicSourceListColumn(owner, QStringLiteral("by_triaxial_compression"), name)
{
    if (designFactor)
        SetGammaValue(1.3);
}

TByTriaxialCompressionColumn::TByTriaxialCompressionColumn(TBasicCalcData* owner,
                                                           const TByTriaxialCompressionColumn& source)
    : TBasicSourceListColumn(owner, source)
{
}

bool TByTriaxialCompressionColumn::OnChange(int kind, int, TBaseIdRefObject*)
{
    return recomputeAndTell(*this, kind);
}

bool TByTriaxialCompressionColumn::IsGammaInRange(double gamma) const
{
    return compressionGammaInRange(gamma);
}

// Averages the specimens of one datum, and Calculate then averages the data, so each datum weighs
// the same however many specimens it has. A datum with 10000 and 20000 counts as 15000; with a
// second one of 30000 the column gives 22500, not the 20000 of a flat mean.
double TByTriaxialCompressionColumn::DatumE50(const organize::TTriaxialCompressionData& datum)
{
    std::vector<double> specimens;
    for (int p = 0; p < datum.GetPeaceCount(); ++p) {
        const organize::TTriaxialCompressionPeaceData* peace = datum.GetPeace(p);
        if (!peace || peace->GetProcessCount() == 0)
            continue;
        std::vector<std::pair<double, double>> points;
        points.reserve(static_cast<size_t>(peace->GetProcessCount()));
        for (int j = 0; j < peace->GetProcessCount(); ++j) {
            const organize::TTAxleCompressionProcess* point = peace->GetProcess(j);
            if (point)
                points.emplace_back(point->acForce.GetValue(), point->strain.GetValue());
        }
        AddIfValue(specimens, SpecimenE50(peace->maxCompressionForce.GetValue(), points));
    }
    return AverageOfValues(specimens);
}

// Fills sourceValues_ in step with the source list. Each pass through the loop must add exactly
// one entry, also for a rejected or lost source, so that position i in both lists means the same
// source.
bool TByTriaxialCompressionColumn::Calculate()
{
    sourceValues_.clear();
    std::vector<double> data;
    TIdManager* ids = GetCurrentIdManager();
    for (const auto& entry : Sources()) {
        if (entry->GetReject()) {
            sourceValues_.push_back(quarn::NoValueDouble);
            continue;
        }
        organize::TTriaxialCompressionData* datum = FindTriaxialCompressionData(ids, entry->GetSourceId());
        if (!datum) {
            sourceValues_.push_back(quarn::NoValueDouble);
            continue;
        }
        const double value = DatumE50(*datum);
        sourceValues_.push_back(value);
        AddIfValue(data, value);
    }
    SetEx(AverageOfValues(data));
    // Reports whether there is a result, not whether there is a mean: a gamma out of range gives
    // false although ex is filled.
    return hasValue(GetResultValue());
}

std::shared_ptr<TBasicColumn> TByTriaxialCompressionColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByTriaxialCompressionColumn>(owner, *this);
}

bool TByTriaxialCompressionColumn::CollectSources()
{
    // The values belong to the old source list and are void once it changes; the next Calculate
    // fills them again.
    sourceValues_.clear();
    organize::TTriaxialCompressionTest* test =
        FindTriaxialCompressionTest(GetCurrentOrganizeManager(), QStringLiteral("B0521"));
    std::vector<int32_t> ids;
    if (!test || !CollectTestIds(test, ids))
        return false;
    TIdManager* registry = GetCurrentIdManager();
    std::vector<int32_t> found;
    for (int32_t id : ids) {
        organize::TTriaxialCompressionData* datum = FindTriaxialCompressionData(registry, id);
        if (!datum)
            continue;
        // A datum is taken when at least one specimen has force and strain in its first process
        // point. This is only a quick test, and such a datum may still yield no E50 in Calculate.
        bool usable = false;
        for (int p = 0; p < datum->GetPeaceCount() && !usable; ++p) {
            const organize::TTriaxialCompressionPeaceData* peace = datum->GetPeace(p);
            if (!peace || peace->GetProcessCount() == 0)
                continue;
            const organize::TTAxleCompressionProcess* first = peace->GetProcess(0);
            usable = first && hasValue(first->acForce.GetValue()) && hasValue(first->strain.GetValue());
        }
        if (usable)
            found.push_back(id);
    }
    // Covers both a layer without tests and one whose tests have no usable specimen.
    if (found.empty()) {
        ClearSources();
        return false;
    }
    ReplaceSources(found);
    return true;
}

// --- representative N value --------------------------------------------------

TByNValueColumn::TByNValueColumn(TBasicCalcData* owner, const QString& name, bool designFactor)
    : TBasicDeformationModulusCalcColumn(owner, QStringLiteral("by_n_value"), name),
      nValueId_(this, QStringLiteral("n_value_id")), coefficient_(QStringLiteral("coefficient"), quarn::NoValueDouble),
      add_(QStringLiteral("add"), 0.0)
{
    if (designFactor)
        SetGammaValue(1.3);
}

// The reference is rebuilt with this column as its owner, so the clone does not depend on the
// column it was copied from.
TByNValueColumn::TByNValueColumn(TBasicCalcData* owner, const TByNValueColumn& source)
    : TBasicDeformationModulusCalcColumn(owner, source), nValueId_(this, source.nValueId_),
      coefficient_(source.coefficient_), add_(source.add_)
{
}

// A change in the N row empties the column instead of recalculating it; the next Calculate brings
// the new value. Kind 3 is not handled.
bool TByNValueColumn::OnChange(int kind, int, TBaseIdRefObject*)
{
    if (kind == 3)
        return false;
    // An already empty column has nothing to withdraw, so the row is not told again.
    if (!hasValue(GetResultValue()) && !hasValue(GetEx()))
        return true;
    SetEx(quarn::NoValueDouble);
    return NotifyOwner(2);
}

bool TByNValueColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicDeformationModulusCalcColumn::ReadXml(element))
        return false;
    if (!LoadOptionalReference(nValueId_, element) || !coefficient_.Load(element, false) || !add_.Load(element, false))
        return false;
    // A coefficient stored as NaN or infinity becomes no value, which Calculate treats as "take
    // the one of the soil type". An add without value counts as 0 there.
    coefficient_ = FiniteOrNoValue(coefficient_.GetValue());
    add_ = FiniteOrNoValue(add_.GetValue());
    return true;
}

bool TByNValueColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicDeformationModulusCalcColumn::WriteXml(element) && nValueId_.Save(element) &&
           coefficient_.Save(element) && add_.Save(element);
}

bool TByNValueColumn::IsGammaInRange(double gamma) const
{
    return gamma >= 1.2 && gamma <= 1.4;
}

// Read through the reference at each call and not kept in the column, so it follows the N sheet.
double TByNValueColumn::GetNValue() const
{
    TRepresentiveNValueCalcData* row = ResolveRepresentiveNValueCalcData(nValueId_, true);
    return row ? FiniteOrNoValue(row->GetResult()) : quarn::NoValueDouble;
}

QString TByNValueColumn::GetNValueText() const
{
    TRepresentiveNValueCalcData* row = ResolveRepresentiveNValueCalcData(nValueId_, true);
    return row ? row->GetResultText() : QString();
}

int32_t TByNValueColumn::GetNValueId() const
{
    return nValueId_.IsSet() ? nValueId_.GetId() : quarn::NoValueInt;
}

// The return value tells whether the standard has a rule of its own, not whether a coefficient
// came out. Both outputs are set in either case, so callers never see leftovers.
bool TByNValueColumn::StandardCoefficient(ecCompliantStandard standard, bool flag, double& coefficient, double& add)
{
    add = 0.0;
    coefficient = quarn::NoValueDouble;
    switch (standard) {
    case ecCompliantStandard::construction:
        // Without the flag this returns true with an empty coefficient, which leaves the choice to
        // the soil type.
        if (flag)
            coefficient = 700.0;
        return true;
    case ecCompliantStandard::road_earthwork:
        // The only standard here with an added constant: N = 10 gives 10 * 600 + 1000 = 7000.
        coefficient = 600.0;
        add = 1000.0;
        return true;
    case ecCompliantStandard::road_bridge:
        coefficient = 2800.0;
        return true;
    case ecCompliantStandard::railroad:
        coefficient = 2500.0;
        return true;
    default:
        return false;
    }
}

// Used when the column has no coefficient. N = 10 gives 14000 for regular_consolidation_sand and
// 28000 for overconsolidation_sand; other soils have none, and their rows stay empty unless the
// rock formula applies.
double TByNValueColumn::SoilTypeCoefficient(ecSoilType soil)
{
    switch (soil) {
    case ecSoilType::regular_consolidation_sand:
        return 1400.0;
    case ecSoilType::overconsolidation_sand:
        return 2800.0;
    default:
        return quarn::NoValueDouble;
    }
}

// The first row with an N-value column speaks for the whole data set, even if its coefficient is
// empty. Only a data set without such a column falls back on the default of its standard.
void TByNValueColumn::RowsCoefficient(const TBasicDeformationModulusCalcObject& object, bool flag, double& coefficient,
                                      double& add)
{
    for (int i = 0; i < object.GetDataCount(); ++i) {
        auto* row = dynamic_cast<TBasicDeformationModulusCalcData*>(object.GetData(i));
        auto* column =
            row ? dynamic_cast<TByNValueColumn*>(row->FindColumnByClass(QStringLiteral("by_n_value"))) : nullptr;
        if (column) {
            coefficient = column->GetCoefficient();
            add = hasValue(column->GetAdd()) ? column->GetAdd() : 0.0;
            return;
        }
    }
    StandardCoefficient(object.GetCompliantStandard(), flag, coefficient, add);
}

void TByNValueColumn::SetDefaultCoefficient(ecCompliantStandard standard, bool flag)
{
    double coefficient = quarn::NoValueDouble;
    double add = 0.0;
    // No default of its own (nexco among them): the coefficient stays, and
    // an empty one falls back on the soil type.
    if (StandardCoefficient(standard, flag, coefficient, add))
        coefficient_ = coefficient;
    // Assigned in both cases: a standard without a default sets the addend to 0 while the
    // coefficient stays. Nothing is recalculated here, so the result follows with the next
    // Calculate.
    add_ = add;
}

// Takes the column's own coefficient first, then that of the soil type. A rock row with the rock
// calculation switched on uses the power formula instead, even when a coefficient is set.
bool TByNValueColumn::Calculate()
{
    // Emptied first, so that each early return below leaves no result from an earlier N.
    SetEx(quarn::NoValueDouble);
    const double n = GetNValue();
    if (!hasValue(n))
        return false;
    TBasicDeformationModulusCalcData* row = GetDeformationRow();
    if (!row)
        return false;
    const ecSoilType soil = row->GetSoilType();
    double c = coefficient_.GetValue();
    if (!hasValue(c)) {
        c = SoilTypeCoefficient(soil);
        // A rock row may still take the rock formula.
        if (!hasValue(c) && soil != ecSoilType::rock)
            return false;
    }
    TBasicDeformationModulusCalcObject* object = GetDeformationObject();
    if (!object)
        return false;
    double value = quarn::NoValueDouble;
    if (soil == ecSoilType::rock && object->GetRockCalc()) {
        // N = 1 gives 2710 and N = 10 about 13270, so the value grows more slowly than N.
        value = static_cast<double>(2710.0f) * std::pow(n, 0.69);
    } else {
        // Reached without a coefficient only by a rock row whose data set has the rock calculation
        // switched off.
        if (!hasValue(c))
            return false;
        const double add = hasValue(add_.GetValue()) ? add_.GetValue() : 0.0;
        value = n * c + add;
    }
    // A negative N typed into the N sheet gives NaN from the power.
    if (!std::isfinite(value))
        return false;
    SetEx(value);
    return true;
}

std::shared_ptr<TBasicColumn> TByNValueColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByNValueColumn>(owner, *this);
}

// Binds the column to the row of sheet kind 1 for the same layer, from which GetNValue then reads.
// True is returned only when the binding changed; finding the same row again gives false.
bool TByNValueColumn::CollectSources()
{
    TBasicCalcData* nRow = RowOfKindFor(1, GetOwner());
    if (!nRow)
        return false;
    if (nValueId_.IsSet() && nValueId_.GetId() == nRow->GetId())
        return false;
    nValueId_.SetId(nRow->GetId());
    return true;
}

// --- the adopted column ------------------------------------------------------

TBasicResultColumn::TBasicResultColumn(TBasicCalcData* owner, const QString& className, const QString& name,
                                       std::shared_ptr<QStringList> methods, int offset)
    : TBasicFloatSelectColumn(owner, className, name, std::move(methods), offset)
{
}

TBasicResultColumn::TBasicResultColumn(TBasicCalcData* owner, const TBasicResultColumn& source)
    : TBasicFloatSelectColumn(owner, source)
{
}

// The selection is a position in the list of method names and is checked against it. An empty name
// stands for no selection, a missing list or a position outside it.
QString TBasicResultColumn::GetSelectedMethodName() const
{
    const int32_t selected = GetSelectCol();
    const std::shared_ptr<QStringList>& methods = GetMethodNames();
    if (quarn::IsNoValue(selected) || !methods || selected < 0 || selected >= methods->size())
        return QString();
    return methods->at(selected);
}

// Copies the value of the selected method's column, so the method columns must be calculated
// before this one. No selection, or a method without a column in this row, empties the result and
// still counts as calculated.
bool TBasicResultColumn::Calculate()
{
    TBasicCalcData* row = GetOwner();
    if (!row)
        return false;
    const int index = GetSelectedIndex();
    TBasicColumn* column = quarn::IsNoValue(index) ? nullptr : row->GetColumn(index);
    double value = quarn::NoValueDouble;
    if (column) {
        const quarn::TValiant cell = column->GetValue();
        value = cell.IsEmpty() ? quarn::NoValueDouble : FiniteOrNoValue(cell.ToDouble());
    }
    SetResult(value);
    return true;
}

// Goes from the selection to the method name and from the name to the column, because the two
// positions need not agree. With the methods A, B, C and a row that has columns only for A and C
// in that order, selection 2 means C, which is column 1.
int TBasicResultColumn::GetSelectedIndex() const
{
    const QString name = GetSelectedMethodName();
    TBasicCalcData* row = GetOwner();
    if (name.isEmpty() || !row)
        return quarn::NoValueInt;
    const int32_t index = row->IndexOfColumn(name);
    if (quarn::IsNoValue(index) || index < 0 || index >= row->GetColumnCount())
        return quarn::NoValueInt;
    return index;
}

} // namespace calc::deformation_modulus
