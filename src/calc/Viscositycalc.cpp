/*
 * Calculates a cohesion value for soil layers by up to six methods and handles the settings, rows
 * and XML form that go with it. A data set owns the rows; a row holds a column for each enabled
 * method, followed by a result column that starts on the first of them. A changed setting is
 * stored in the data set, the document is marked as modified, and the rows then collect their test
 * values and calculate. Collecting has to come before calculating, or the columns would work on
 * old sources. Rows find their data set through their parent.
 */
#include "calc/Viscositycalc.h"

#include "calc/Calccolumn.h"
#include "calc/Calcmanager.h"
#include "calc/Generalvaluetable.h"
#include "calc/Representivenvalue.h"
#include "calc/Rocksoiltype.h"
#include "calc/Viscositycolumns.h"
#include "calc/Viscositytablecolumn.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Registryseam.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "values/Numeric.h"

#include <algorithm>
#include <cmath>

namespace calc {

using namespace viscosity;

namespace {

const QString kRowTag = QStringLiteral("viscosity_data");
const QString kElement = QStringLiteral("viscosity");

void markDocumentModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

TStrataRegistry* currentStrata()
{
    TDataManager* document = GetCurrentDataManager();
    return document ? document->GetStrataRegistry() : nullptr;
}

bool sameReal(double a, double b)
{
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

// The one place where a method number becomes a column type, shared by building and loading. A
// number outside the six gives a null pointer.
std::shared_ptr<TBasicColumn> newMethodColumn(TBasicCalcData* owner, int method, const QString& caption)
{
    switch (method) {
    case MethodTriaxial:
        return std::make_shared<TByTriaxialCompressionColumn>(owner, caption);
    case MethodUniaxial:
        return std::make_shared<TByUniaxialCompressionColumn>(owner, caption);
    case MethodShearTest:
        return std::make_shared<TByShearTestColumn>(owner, caption);
    case MethodNValue:
        return std::make_shared<TByNValueColumn>(owner, caption);
    case MethodTable:
        return std::make_shared<TByTableColumn>(owner, caption);
    case MethodUser:
        return std::make_shared<TByUserColumn>(owner, caption);
    default:
        return {};
    }
}

} // namespace

namespace viscosity {

ecRockSoilType GetEffectiveRockSoilType(const TViscosityCalcData& row)
{
    return GetEffectiveRockSoilType(row.GetRockSoilType(), static_cast<const TBasicLayerCalcData&>(row));
}

} // namespace viscosity

// --- the row --------------------------------------------------------------

TViscosityCalcData::TViscosityCalcData(TBasicCalcObject* parent, const QString& tag,
                                       const TViscosityCalcObject* dataSet)
    : TBasicLayerCalcData(parent, kRowTag, tag),
      rockSoilType_(QStringLiteral("rock_soil_type"), ecRockSoilType::by_layer)
{
    // A null dataSet enables no method, so the row starts with the result column alone. The data
    // set loads its rows this way, and CreateColumn makes the method columns from the file.
    BuildColumns(dataSet, {});
}

TViscosityCalcData::TViscosityCalcData(TBasicCalcObject* parent, const TViscosityCalcData& source)
    : TBasicLayerCalcData(parent, source), rockSoilType_(source.rockSoilType_)
{
}

TViscosityCalcData::~TViscosityCalcData() = default;

std::shared_ptr<TViscosityCalcData> TViscosityCalcData::CopyFor(TBasicCalcObject* parent) const
{
    return std::make_shared<TViscosityCalcData>(parent, *this);
}

TViscosityCalcObject* TViscosityCalcData::GetDataSet() const
{
    return dynamic_cast<TViscosityCalcObject*>(GetParent());
}

// Adds the columns in the order of the method numbers and the result column last. CollectSources
// builds on this: what stands before the result index is a source column. Columns in reuse are
// matched by class name and taken over as they are; the others are made new. With no method
// enabled the result column is told to choose NoValueInt.
void TViscosityCalcData::BuildColumns(const TViscosityCalcObject* dataSet,
                                      std::vector<std::shared_ptr<TBasicColumn>> reuse)
{
    int selected = quarn::NoValueInt;
    int methodColumns = 0;
    for (int method = 0; method < MethodCount; ++method) {
        if (!dataSet || !dataSet->IsMethodOn(method))
            continue;
        const QString className = MethodClassName(method);
        auto kept = std::find_if(reuse.begin(), reuse.end(), [&className](const auto& column) {
            return column && column->GetClassName() == className;
        });
        // The column is added before the erase because erasing invalidates the iterator. Removing
        // it also keeps one column from being taken twice.
        if (kept != reuse.end()) {
            AddColumn(*kept);
            reuse.erase(kept);
        } else {
            std::shared_ptr<TBasicColumn> column = newMethodColumn(this, method, MethodCaption(method));
            // A new table column has to be told the table method here; those taken over were told
            // in RebuildColumns.
            if (auto* table = dynamic_cast<TByTableColumn*>(column.get()))
                table->SetMethod(dataSet->GetTableMethod());
            AddColumn(column);
        }
        if (quarn::IsNoValue(selected))
            selected = method;
        ++methodColumns;
    }
    // One method column gives -1, none or several give 0. CreateColumn applies the same rule while
    // loading, so both places must change together.
    const int offset = methodColumns == 1 ? -1 : 0;
    auto result = std::make_shared<TResultColumn>(this, ResultCaption(), GetMethodCaptions(), offset);
    AddColumn(result);
    result->Choose(selected);
}

// Changes the set of columns while keeping those whose method stays enabled. Their shared pointers
// are held in reuse so that they outlive ClearColumns. The result column is made new, and its
// choice goes to the first enabled method: adding triaxial to N value and user creates one method
// column and moves the choice to triaxial.
void TViscosityCalcData::RebuildColumns(const TViscosityCalcObject* dataSet)
{
    std::vector<std::shared_ptr<TBasicColumn>> reuse;
    for (int method = 0; method < MethodCount; ++method) {
        if (!dataSet || !dataSet->IsMethodOn(method))
            continue;
        const QString className = MethodClassName(method);
        for (int i = 0; i < GetColumnCount(); ++i) {
            std::shared_ptr<TBasicColumn> column = GetSharedColumn(i);
            if (column && column->GetClassName() == className) {
                if (auto* table = dynamic_cast<TByTableColumn*>(column.get()))
                    table->SetMethod(dataSet->GetTableMethod());
                reuse.push_back(column);
                break;
            }
        }
    }
    ClearColumns();
    BuildColumns(dataSet, std::move(reuse));
}

// Compares the stored key with the class names of all methods, enabled or not, and then with
// "result". A key not known here, or a column that fails to load, is left to the base class.
std::shared_ptr<TBasicColumn> TViscosityCalcData::CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                                               const QString& name)
{
    std::shared_ptr<TBasicColumn> column;
    for (int method = 0; method < MethodCount && !column; ++method)
        if (classKey == MethodClassName(method))
            column = newMethodColumn(this, method, name);
    // The offset depends on the columns already in the row, so the method columns have to be read
    // before the result.
    if (!column && classKey == u"result")
        column = std::make_shared<TResultColumn>(this, name, GetMethodCaptions(), GetColumnCount() == 1 ? -1 : 0);
    if (column && column->LoadElement(element))
        return column;
    return TBasicLayerCalcData::CreateColumn(element, classKey, name);
}

bool TViscosityCalcData::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (RecordForLater(kind, detail, sender))
        return true;
    return TBasicLayerCalcData::OnChange(kind, detail, sender);
}

// Kind 3 with detail 2 collects, calculates and reports 2. Any other kind 3 matters only when the
// row has lost its layer, which is reported as 3; a row that still has one keeps the change to
// itself. The remaining kinds are passed up as 2.
bool TViscosityCalcData::OnRecordedChange(int kind, int detail, TBaseIdRefObject*)
{
    if (kind == 3 && detail == 2) {
        CollectSources();
        CalculateColumns(false);
        return NotifyParent(2);
    }
    if (kind == 3) {
        if (quarn::IsNoValue(GetLayerId()))
            return NotifyParent(3);
        return true;
    }
    return NotifyParent(2);
}

bool TViscosityCalcData::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicLayerCalcData::ReadXml(element))
        return false;
    return rockSoilType_.Load(element, false);
}

bool TViscosityCalcData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicLayerCalcData::WriteXml(element) && rockSoilType_.Save(element);
}

// The flag gathers the answers instead of returning at the first true, because each source column
// has to collect. Stopping at the result index leaves the result column out.
bool TViscosityCalcData::CollectSources()
{
    bool any = false;
    const int last = GetResultColumnIndex();
    for (int i = 0; i < last; ++i)
        if (TBasicColumn* column = GetColumn(i))
            if (column->CollectSources())
                any = true;
    return any;
}

// Does the work of CollectSources with test rows already grouped by layer, so a data set need not
// search the tests again for each row. The three test columns take their layer's rows from the
// index. The remaining columns, and rows without a layer, collect by themselves.
bool TViscosityCalcData::CollectSourcesFrom(const TTestRowIndex& index)
{
    // The lambda returns a reference, so the empty list must outlive the call. Its explicit return
    // type prevents a copy of the rows.
    static const std::vector<TPlacedRow> none;
    auto rowsOf = [this](const std::unordered_map<int32_t, std::vector<TPlacedRow>>& byLayer)
        -> const std::vector<TPlacedRow>& {
        auto found = byLayer.find(GetLayerId());
        return found == byLayer.end() ? none : found->second;
    };
    bool any = false;
    const int last = GetResultColumnIndex();
    for (int i = 0; i < last; ++i) {
        TBasicColumn* column = GetColumn(i);
        if (!column)
            continue;
        bool changed = false;
        if (quarn::IsNoValue(GetLayerId()))
            changed = column->CollectSources();
        else if (auto* uniaxial = dynamic_cast<TByUniaxialCompressionColumn*>(column)) {
            // A layer missing from the index still hands over an empty list instead of skipping
            // the column, so the column sees that no entries are left.
            static const std::vector<int32_t> noEntries;
            auto found = index.unconfinedEntries.find(GetLayerId());
            changed = uniaxial->CollectFromEntries(index.hasUnconfined,
                                                   found == index.unconfinedEntries.end() ? noEntries : found->second);
        } else if (auto* triaxial = dynamic_cast<TByTriaxialCompressionColumn*>(column))
            changed = triaxial->CollectFromRows(index.triaxial, rowsOf(index.triaxialRows));
        else if (auto* shear = dynamic_cast<TByShearTestColumn*>(column))
            changed = shear->CollectFromRows(index.shearTest, rowsOf(index.shearTestRows));
        else
            changed = column->CollectSources();
        if (changed)
            any = true;
    }
    return any;
}

// Reacts to kind 2 only and returns true only when the result number moved. Calculation is skipped
// when no source changed. New sources that lead to the same number, say 12.5 before and after,
// return false. NaN never counts as equal in sameReal, so NaN on both sides is a change.
bool TViscosityCalcData::OnLayerChanged(int kind, int32_t)
{
    if (kind != 2 || !CollectSources())
        return false;
    TBasicColumn* result = GetResultColumn();
    const double before = result ? result->GetFloat() : quarn::NoValueDouble;
    if (!CalculateColumns(true))
        return false;
    const double after = result ? result->GetFloat() : quarn::NoValueDouble;
    return !sameReal(before, after);
}

TResultColumn* TViscosityCalcData::GetTypedResultColumn() const
{
    return dynamic_cast<TResultColumn*>(GetColumn(GetResultColumnIndex()));
}

double TViscosityCalcData::GetResult() const
{
    TResultColumn* column = GetTypedResultColumn();
    return column ? column->GetValue().ToDouble() : quarn::NoValueDouble;
}

QString TViscosityCalcData::GetResultText() const
{
    TResultColumn* column = GetTypedResultColumn();
    return column ? column->GetValueText() : QString();
}

void TViscosityCalcData::SetLayer(int32_t layerId)
{
    TBasicLayerCalcData::SetLayer(layerId);
    CalculateColumns(false);
}

void TViscosityCalcData::SetRockSoilType(ecRockSoilType type)
{
    if (type == GetRockSoilType())
        return;
    // The scope object lives to the end of the method and so spans the change, the calculation and
    // the report. An equal type has returned before it and reports nothing.
    representive_n_value::TChangeScope scope(GetCalc());
    rockSoilType_ = type;
    CalculateColumns(true);
    NotifyParent(2);
}

TBasicColumn* TViscosityCalcData::FindColumnByClass(const QString& className) const
{
    for (int i = 0; i < GetColumnCount(); ++i)
        if (TBasicColumn* column = GetColumn(i); column && column->GetClassName() == className)
            return column;
    return nullptr;
}

// --- the data set ---------------------------------------------------------

TViscosityCalcObject::TViscosityCalcObject(TBasicCalc* parent)
    : TSelectCalcObject(parent, kElement, SheetName()),
      byTriaxial_(QStringLiteral("calc_by_triaxial_compression"), false),
      byUniaxial_(QStringLiteral("calc_by_uniaxial_compression"), false),
      byShearTest_(QStringLiteral("calc_by_share_test"), false), byNValue_(QStringLiteral("calc_by_n_value"), true),
      byTable_(QStringLiteral("calc_by_table"), false), user_(QStringLiteral("user"), true),
      coarseIsZero_(QStringLiteral("coarse_is_zero"), true),
      triaxialCalcMethod_(QStringLiteral("triaxial_calc_method"), ecTriaxialCalcMethod::tangent_of_mohrs_circle),
      nValueCalcMethod_(QStringLiteral("n_value_calc_method"), ecNValueCalcMethod::osaki),
      tableMethod_(QStringLiteral("table_method"), ecTableMethod::undefined),
      rockCalc_(QStringLiteral("rock_calc"), false), oldRoadBridgeMul_(QStringLiteral("old_road_bridge_mul"), 6.0),
      formula_(QStringLiteral("calc"), &TViscosityCalcObject::LookupVariable, this)
{
    // Runs after the initial values, so the N value and table methods set there are replaced when
    // the standard is one of those handled.
    ApplyStandardDefaults(GetCurrentOptions().GetCompliantStandard());
}

TViscosityCalcObject::TViscosityCalcObject(TBasicCalc* parent, const TViscosityCalcObject& source)
    : TSelectCalcObject(parent, source), byTriaxial_(source.byTriaxial_), byUniaxial_(source.byUniaxial_),
      byShearTest_(source.byShearTest_), byNValue_(source.byNValue_), byTable_(source.byTable_), user_(source.user_),
      coarseIsZero_(source.coarseIsZero_), triaxialCalcMethod_(source.triaxialCalcMethod_),
      nValueCalcMethod_(source.nValueCalcMethod_), tableMethod_(source.tableMethod_), rockCalc_(source.rockCalc_),
      oldRoadBridgeMul_(source.oldRoadBridgeMul_), formula_(source.formula_)
{
    // The formula is built with its owner as name context, so the copy names itself instead of the
    // source. The rows are copied one by one for the same reason: they get this object as their
    // parent.
    formula_.SetNameContext(this);
    rows_.reserve(source.rows_.size());
    for (const auto& row : source.rows_)
        rows_.push_back(row->CopyFor(this));
}

TViscosityCalcObject::~TViscosityCalcObject() = default;

// The formula knows one variable, at index 0. Zero is therefore a valid answer, and an unknown
// name is told by NoValueInt.
int32_t TViscosityCalcObject::LookupVariable(void*, const QString& name)
{
    return name == u"$N値" ? 0 : quarn::NoValueInt;
}

TViscosityCalc* TViscosityCalcObject::GetSheet() const
{
    return dynamic_cast<TViscosityCalc*>(GetParent());
}

bool TViscosityCalcObject::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    bool result = true;
    if (TakeReferenceReport(kind, detail, result))
        return result;
    return TSelectCalcObject::OnChange(kind, detail, sender);
}

bool TViscosityCalcObject::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    return RemoveRecordedRow(rows_, kind, detail, sender);
}

// The position counts from 1 and covers row elements only, as ReadXml counts them. Without a group
// the name in the text is empty; without a calculation manager the warning is dropped.
void TViscosityCalcObject::WarnRow(int position) const
{
    TCalcManager* registry = GetCurrentCalcManager();
    if (!registry)
        return;
    QString groupName;
    if (group::TGroup* dataSet = GetGroup())
        groupName = dataSet->GetName();
    registry->AddLoadWarning(
        QStringLiteral("粘着力のデータセット「%1」の%2行目を読み込めませんでした").arg(groupName).arg(position));
}

// A setting or formula that fails to load refuses the data set, while a damaged row is only
// reported and left out. Earlier rows are cleared, and an element without the row list gives a
// data set with no rows.
bool TViscosityCalcObject::ReadXml(quarn::TXmlNode* element)
{
    if (!TSelectCalcObject::ReadXml(element))
        return false;
    // Every setting is optional: an older file keeps the defaults.
    for (quarn::param::TBasicParam* param : std::initializer_list<quarn::param::TBasicParam*>{
             &byTriaxial_, &byUniaxial_, &byShearTest_, &byNValue_, &byTable_, &user_, &coarseIsZero_,
             &triaxialCalcMethod_, &nValueCalcMethod_, &tableMethod_, &rockCalc_, &oldRoadBridgeMul_})
        if (!param->Load(element, false))
            return false;
    if (!formula_.Load(element))
        return false;
    rows_.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("calc_data"));
    if (!list)
        return true;
    int position = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->name != kRowTag)
            continue;
        // Counted before loading, so a failed row keeps its number: with three rows and a damaged
        // second one the warning says 2 and two rows remain.
        ++position;
        auto row = std::make_shared<TViscosityCalcData>(this, kRowTag, nullptr);
        if (row->LoadElement(child)) {
            rows_.push_back(std::move(row));
            continue;
        }
        // One damaged row costs only itself.
        WarnRow(position);
    }
    return true;
}

// The parameter list repeats the one in ReadXml. A new setting has to go into both and into the
// copy constructor, or it is lost on saving, loading or cloning.
bool TViscosityCalcObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TSelectCalcObject::WriteXml(element))
        return false;
    for (quarn::param::TBasicParam* param : std::initializer_list<quarn::param::TBasicParam*>{
             &byTriaxial_, &byUniaxial_, &byShearTest_, &byNValue_, &byTable_, &user_, &coarseIsZero_,
             &triaxialCalcMethod_, &nValueCalcMethod_, &tableMethod_, &rockCalc_, &oldRoadBridgeMul_})
        if (!param->Save(element))
            return false;
    if (!formula_.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("calc_data"));
    if (!list)
        return false;
    for (const auto& row : rows_)
        if (!row->Save(list))
            return false;
    return true;
}

// Builds a temporary row from the current switches to learn which columns a real one has. It has
// no parent, so the data set reaches it through the constructor argument and not through
// GetDataSet.
bool TViscosityCalcObject::BuildColumnNames()
{
    TViscosityCalcData row(nullptr, QString(), this);
    return row.ListColumnNames(*GetColumnNames());
}

// Hands out the captions of all methods, enabled or not; IsMethodEnabled tells them apart. The
// temporary row only proves that a result column exists.
bool TViscosityCalcObject::FillMethodItem(QStringList& methods)
{
    TViscosityCalcData row(nullptr, QString(), this);
    if (!row.GetTypedResultColumn())
        return false;
    methods = *GetMethodCaptions();
    return true;
}

// The index of the caption is used as the method number, so the caption list must keep the order
// of the methods. An unknown caption gives -1 and counts as off.
bool TViscosityCalcObject::IsMethodEnabled(const QString& method)
{
    const int index = static_cast<int>(GetMethodCaptions()->indexOf(method));
    return index >= 0 && IsMethodOn(index);
}

bool TViscosityCalcObject::IsMethodOn(int method) const
{
    switch (method) {
    case MethodTriaxial:
        return byTriaxial_.GetValue();
    case MethodUniaxial:
        return byUniaxial_.GetValue();
    case MethodShearTest:
        return byShearTest_.GetValue();
    case MethodNValue:
        return byNValue_.GetValue();
    case MethodTable:
        return byTable_.GetValue();
    case MethodUser:
        return user_.GetValue();
    default:
        return false;
    }
}

TBasicCalcData* TViscosityCalcObject::GetData(int index) const
{
    return GetRow(index);
}

TViscosityCalcData* TViscosityCalcObject::GetRow(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return nullptr;
    return rows_[static_cast<size_t>(index)].get();
}

std::shared_ptr<TBasicCalcObject> TViscosityCalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TViscosityCalcObject>(parent, *this);
}

std::shared_ptr<TViscosityCalcData> TViscosityCalcObject::NewRow(int32_t layerId)
{
    auto row = std::make_shared<TViscosityCalcData>(this, kRowTag, this);
    // The base version is named to go around the override, which would calculate before any source
    // is collected. The callers collect first and then calculate.
    row->TBasicLayerCalcData::SetLayer(layerId);
    return row;
}

// Brings the rows in line with the layers the group uses. A layer's existing row is kept and only
// collects again; a missing one is created, filled and calculated. Rows whose layer is no longer
// used drop out when the new list is stored.
void TViscosityCalcObject::RebuildDatas()
{
    group::TGroup* dataSet = GetGroup();
    TStrataRegistry* strata = currentStrata();
    // Without its data set there is nothing to collect the rows by.
    if (!dataSet || !strata)
        return;
    std::vector<int> positions;
    dataSet->GetUsedLayerIndexes(positions);
    std::vector<std::shared_ptr<TViscosityCalcData>> list;
    bool created = false;
    for (int position : positions) {
        if (position < 0 || position >= strata->GetLayerCount())
            continue;
        const int32_t layerId = strata->GetLayerIdAt(position);
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); });
        if (it != rows_.end()) {
            if (std::find(list.begin(), list.end(), *it) != list.end())
                continue;
            (*it)->CollectSources();
            list.push_back(*it);
            continue;
        }
        auto row = NewRow(layerId);
        row->CollectSources();
        row->CalculateColumns(false);
        list.push_back(std::move(row));
        created = true;
    }
    // An old row enters the list at most once, so equal size with nothing created means the same
    // set of rows. With three rows and one layer gone the list has two and replaces them.
    if (!created && list.size() == rows_.size())
        return;
    rows_ = std::move(list);
}

// The index is built once for the group and serves all rows. The loop runs over a copy of the
// shared pointers, so a change to rows_ during a calculation can neither break the iteration nor
// destroy the row in use.
void TViscosityCalcObject::Recalculate()
{
    TTestRowIndex index;
    index.Build(GetGroupId());
    const auto rows = rows_;
    for (const auto& row : rows) {
        row->CollectSourcesFrom(index);
        row->CalculateColumns(true);
    }
}

bool TViscosityCalcObject::OnLayerChanged(int kind, int32_t layerId)
{
    if (kind == 3) {
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); });
        if (it == rows_.end())
            return false;
        rows_.erase(it);
        return true;
    }
    if (kind == 1) {
        // A layer that already has a row changes nothing. Otherwise the list is laid out again
        // over all layers of the registry, in its order, and not only over those the group uses as
        // in RebuildDatas. Rows whose layer is not in the registry drop out.
        if (std::any_of(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); }))
            return false;
        TStrataRegistry* strata = currentStrata();
        if (!strata)
            return false;
        std::vector<std::shared_ptr<TViscosityCalcData>> list;
        bool created = false;
        for (int i = 0; i < strata->GetLayerCount(); ++i) {
            const int32_t id = strata->GetLayerIdAt(i);
            auto it = std::find_if(rows_.begin(), rows_.end(), [id](const auto& row) { return row->IsLayer(id); });
            if (it != rows_.end()) {
                list.push_back(*it);
                continue;
            }
            auto row = NewRow(id);
            row->CollectSources();
            row->CalculateColumns(false);
            list.push_back(std::move(row));
            created = true;
        }
        if (!created && list.size() == rows_.size())
            return false;
        rows_ = std::move(list);
        return true;
    }
    return TSelectCalcObject::OnLayerChanged(kind, layerId);
}

void TViscosityCalcObject::SetGroup(int32_t groupId)
{
    // Read before the base call, which sets the new id. Only the first group brings in the methods
    // of its standard; moving on to another group keeps the present ones.
    const int32_t previous = GetGroupId();
    TSelectCalcObject::SetGroup(groupId);
    if (!quarn::IsNoValue(previous))
        return;
    if (group::TGroup* dataSet = GetGroup())
        ApplyStandardDefaults(dataSet->GetCompliantStandard());
}

// Writes both methods straight into the fields, without the calculation and the modified mark of
// the setters. The railroad standard, for one, gives terzaghi_peck with by_ground_material_book. A
// standard not listed leaves both as they are.
void TViscosityCalcObject::ApplyStandardDefaults(ecCompliantStandard standard)
{
    switch (standard) {
    case ecCompliantStandard::construction:
        nValueCalcMethod_ = ecNValueCalcMethod::osaki;
        tableMethod_ = ecTableMethod::by_ground_material_book;
        break;
    case ecCompliantStandard::road_earthwork:
        nValueCalcMethod_ = ecNValueCalcMethod::old_road_bridge_standard;
        tableMethod_ = ecTableMethod::by_road_earthwork_embank_b;
        break;
    case ecCompliantStandard::road_bridge:
        nValueCalcMethod_ = ecNValueCalcMethod::old_road_bridge_standard;
        tableMethod_ = ecTableMethod::by_ground_material_book;
        break;
    case ecCompliantStandard::nexco:
        nValueCalcMethod_ = ecNValueCalcMethod::terzaghi_peck;
        tableMethod_ = ecTableMethod::by_nexco_1_earthwork;
        break;
    case ecCompliantStandard::railroad:
        nValueCalcMethod_ = ecNValueCalcMethod::terzaghi_peck;
        tableMethod_ = ecTableMethod::by_ground_material_book;
        break;
    default:
        break;
    }
}

// The setters share this order: an equal value returns first, then the scope opens, the value is
// stored, the document is marked and the rows calculate with the new value. This one calculates
// whichever methods are on; those for a single method do so only while that method is enabled.
void TViscosityCalcObject::SetCoarseIsZero(bool on)
{
    if (on == GetCoarseIsZero())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    coarseIsZero_ = on;
    markDocumentModified();
    Recalculate();
}

void TViscosityCalcObject::SetTriaxialCalcMethod(ecTriaxialCalcMethod method)
{
    if (method == GetTriaxialCalcMethod())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    triaxialCalcMethod_ = method;
    markDocumentModified();
    if (byTriaxial_.GetValue())
        Recalculate();
}

void TViscosityCalcObject::SetNValueCalcMethod(ecNValueCalcMethod method)
{
    if (method == GetNValueCalcMethod())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    nValueCalcMethod_ = method;
    markDocumentModified();
    if (byNValue_.GetValue())
        Recalculate();
}

void TViscosityCalcObject::SetTableMethod(ecTableMethod method)
{
    if (method == GetTableMethod())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    tableMethod_ = method;
    markDocumentModified();
    // With the table method off the choice is only stored; BuildColumns hands it to the table
    // column when the method is switched on.
    if (byTable_.GetValue())
        Recalculate();
}

void TViscosityCalcObject::SetRockCalc(bool on)
{
    if (on == GetRockCalc())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    rockCalc_ = on;
    markDocumentModified();
    if (byNValue_.GetValue())
        Recalculate();
}

void TViscosityCalcObject::SetOldRoadBridgeMul(double value)
{
    if (sameReal(value, GetOldRoadBridgeMul()))
        return;
    representive_n_value::TChangeScope scope(GetParent());
    oldRoadBridgeMul_ = FiniteOrNoValue(value);
    markDocumentModified();
    // The factor matters only while the N value method is on and set to the old road bridge
    // standard. With osaki selected the new number is stored and the results stay.
    if (byNValue_.GetValue() && GetNValueCalcMethod() == ecNValueCalcMethod::old_road_bridge_standard)
        Recalculate();
}

void TViscosityCalcObject::SetCalcExpression(const QString& text)
{
    if (text == formula_.GetExpression())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    formula_.SetExpression(text);
    markDocumentModified();
    if (byNValue_.GetValue() && GetNValueCalcMethod() == ecNValueCalcMethod::user_define)
        Recalculate();
}

// Uniaxial comes first here, while IsMethodOn lists triaxial first. Six bool arguments compile in
// any order, so a swapped pair in a call goes unnoticed.
void TViscosityCalcObject::SetMethods(bool uniaxial, bool triaxial, bool shearTest, bool nValue, bool table, bool user)
{
    bool changed = false;
    auto store = [&changed](quarn::param::TParam<bool>& param, bool value) {
        if (param.GetValue() == value)
            return;
        param = value;
        changed = true;
    };
    store(byUniaxial_, uniaxial);
    store(byTriaxial_, triaxial);
    store(byShearTest_, shearTest);
    store(byNValue_, nValue);
    store(byTable_, table);
    store(user_, user);
    if (!changed)
        return;
    representive_n_value::TChangeScope scope(GetParent());
    markDocumentModified();
    // The rows get their new columns first, the column names are then refilled from the same
    // switches, and Recalculate comes last because new columns have not collected any sources yet.
    for (const auto& row : rows_)
        row->RebuildColumns(this);
    GetColumnNames()->clear();
    BuildColumnNames();
    Recalculate();
}

void TViscosityCalcObject::CopySettingsFrom(const TViscosityCalcObject& other)
{
    if (&other == this)
        return;
    // This scope encloses the ones the setters open. SetMethods comes last, so a setting whose
    // method is still off here is stored without a calculation, and switching the method on then
    // calculates with the copied value.
    representive_n_value::TChangeScope scope(GetParent());
    SetCoarseIsZero(other.GetCoarseIsZero());
    SetTriaxialCalcMethod(other.GetTriaxialCalcMethod());
    SetNValueCalcMethod(other.GetNValueCalcMethod());
    SetOldRoadBridgeMul(other.GetOldRoadBridgeMul());
    SetCalcExpression(other.GetCalcExpression());
    SetRockCalc(other.GetRockCalc());
    SetMethods(other.IsMethodOn(MethodUniaxial), other.IsMethodOn(MethodTriaxial), other.IsMethodOn(MethodShearTest),
               other.IsMethodOn(MethodNValue), other.IsMethodOn(MethodTable), other.IsMethodOn(MethodUser));
}

std::shared_ptr<const QStringList> TViscosityCalcObject::GetGeneralValueTable(int level,
                                                                              const TByTableColumn& column) const
{
    // A method without general values gets an empty list, not a null pointer. For the others the
    // choices made in the column decide what the level offers.
    if (!general_value::IsGeneralValueMethod(static_cast<int32_t>(GetTableMethod())))
        return std::make_shared<const QStringList>();
    return viscosity::GetGeneralValueChoices(level, column.GetSelection());
}

// --- the sheet ------------------------------------------------------------

namespace {

// The table is built on the first call and lives until the program ends, so the reference handed
// to the sheet's base class stays valid.
const TCalcReactions& reactions()
{
    // The representative N values, and the stored edits of the laboratory
    // tests the columns read: a test window writes its copy back without
    // telling the references of the rows.
    static const TCalcReactions table{
        .details = {{2, true, true, nullptr}, {6, false, false, u"group"}, {7, false, false, u"site"},
                    {8, false, true, nullptr}},
        .listened = {representive_n_value::SheetName(), QStringLiteral("一軸圧縮試験"),
                     QStringLiteral("三軸圧縮試験"), QStringLiteral("せん断試験")},
        .windowAfterRemoval = true,
    };
    return table;
}

} // namespace

TViscosityCalc::TViscosityCalc()
    : TCalcSheetOf(kElement, SheetName(), SheetName(), SheetUnit(), 3, reactions(), quarn::ecAccuracy::sub_decimal_1)
{
}

TViscosityCalcObject* TViscosityCalc::GetViscosityObject(int index) const
{
    return dynamic_cast<TViscosityCalcObject*>(GetObject(index));
}

std::shared_ptr<TBasicCalc> MakeViscosityCalc()
{
    return std::make_shared<TViscosityCalc>();
}

} // namespace calc
