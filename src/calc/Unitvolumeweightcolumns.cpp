#include "calc/Unitvolumeweightcolumns.h"

#include "calc/Calcmanager.h"
#include "calc/Representivenvaluedata.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightdata.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Valueformat.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "values/Numeric.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace calc {

namespace unit_volume_weight {

namespace {

const QString kWetDensityKey = QStringLiteral("wet_density");
constexpr double kGravity = 9.80665;

bool SameResult(double a, double b)
{
    // Bit for bit: a result that is not a number counts as changed.
    return !std::isnan(a) && std::memcmp(&a, &b, sizeof a) == 0;
}

// A stored choice; anything but a whole 32-bit number is no choice.
int32_t SelectionFromText(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < INT32_MIN || value > INT32_MAX)
        return quarn::NoValueInt;
    return static_cast<int32_t>(value);
}

} // namespace

organize::TBasicTest* CurrentWetDensityTest()
{
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    return tests ? tests->GetTestByCode(QStringLiteral("A1225")).get() : nullptr;
}

// --- by wet density ----------------------------------------------------------

TByWetDensityColumn::TByWetDensityColumn(TBasicCalcData* owner, const QString& name)
    : TBasicCalcColumn(owner, QStringLiteral("by_wet_density"), name),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString()),
      wetDensityColumn_(quarn::NoValueInt)
{
}

TByWetDensityColumn::TByWetDensityColumn(TBasicCalcData* owner, const TByWetDensityColumn& source)
    : TBasicCalcColumn(owner, source), result_(source.result_), comment_(source.comment_),
      wetDensityColumn_(source.wetDensityColumn_)
{
    sources_.reserve(source.sources_.size());
    for (const auto& item : source.sources_)
        sources_.push_back(MakeSourceData(*item, this));
}

std::shared_ptr<TBasicColumn> TByWetDensityColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByWetDensityColumn>(owner, *this);
}

bool TByWetDensityColumn::OnChange(int, int, TBaseIdRefObject* sender)
{
    // A source's row or its reject flag changed: the mean is stale.
    for (const auto& item : sources_)
        if (item.get() == sender) {
            ClearCalculated();
            break;
        }
    const double before = result_.GetValue();
    if (!EnsureCalculated(false))
        return false;
    if (SameResult(result_.GetValue(), before))
        return true;
    return NotifyOwner(2);
}

bool TByWetDensityColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element))
        return false;
    sources_.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("sources"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"source")
                continue;
            auto item = std::make_shared<TSourceData>(this, QStringLiteral("source"));
            if (item->LoadElement(child))
                sources_.push_back(std::move(item));
        }
    }
    const bool result = result_.Load(element, false);
    const bool comment = comment_.Load(element, false);
    return result && comment;
}

bool TByWetDensityColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("sources"));
    if (!list)
        return false;
    for (const auto& item : sources_)
        if (!item->Save(list))
            return false;
    return result_.Save(element) && comment_.Save(element);
}

bool TByWetDensityColumn::ResolveWetDensityColumn()
{
    if (!quarn::IsNoValue(wetDensityColumn_))
        return true;
    organize::TBasicTest* test = CurrentWetDensityTest();
    if (!test)
        return false;
    wetDensityColumn_ = test->FindColumn(kWetDensityKey);
    if (wetDensityColumn_ < 0)
        wetDensityColumn_ = quarn::NoValueInt;
    return !quarn::IsNoValue(wetDensityColumn_);
}

namespace {

// The wet density of a test row, read from the row itself (its first line).
double WetDensityOf(organize::TBasicData* row)
{
    if (!row)
        return quarn::NoValueDouble;
    const int32_t index = row->FindValueIndex(kWetDensityKey);
    if (index < 0 || quarn::IsNoValue(index))
        return quarn::NoValueDouble;
    const quarn::TValiant value = row->GetValue(index);
    if (value.IsEmpty())
        return quarn::NoValueDouble;
    const double number = value.ToDouble();
    return std::isfinite(number) ? number : quarn::NoValueDouble;
}

} // namespace

bool TByWetDensityColumn::Calculate()
{
    result_ = quarn::NoValueDouble;
    if (sources_.empty())
        return true;
    if (!ResolveWetDensityColumn())
        return false;
    if (!CurrentWetDensityTest())
        return false;
    double sum = 0.0;
    int n = 0;
    for (const auto& item : sources_) {
        if (item->GetReject())
            continue;
        const double value = WetDensityOf(item->GetReferencedData());
        if (quarn::IsNoValueDouble(value))
            continue;
        sum += value;
        ++n;
    }
    if (n > 0)
        result_ = sum * kGravity / n;
    return true;
}

bool TByWetDensityColumn::CollectSources()
{
    auto* row = dynamic_cast<TBasicLayerCalcData*>(GetOwner());
    organize::TBasicTest* test = CurrentWetDensityTest();
    if (!row || !test)
        return true;
    const int32_t groupId = row->GetParent() ? row->GetParent()->GetGroupId() : quarn::NoValueInt;
    std::vector<int> indices;
    DataIndicesOfLayer(*test, groupId, row->GetLayerId(), true, indices);
    return CollectFrom(test, indices);
}

bool TByWetDensityColumn::CollectFrom(organize::TBasicTest* test, const std::vector<int>& indices)
{
    if (!test)
        return true;
    std::unordered_map<int32_t, std::shared_ptr<TSourceData>> current;
    current.reserve(sources_.size());
    for (const auto& item : sources_)
        current.emplace(item->GetSourceId(), item);
    std::vector<std::shared_ptr<TSourceData>> list;
    list.reserve(indices.size());
    bool changed = false;
    for (int index : indices) {
        if (index < 0 || index >= test->GetDataCount())
            continue;
        // Rows the user disabled or rejected in the test table are no
        // sources, whatever the selection gave.
        if (test->IsDataRejected(index) || !test->IsDataEnabled(index))
            continue;
        organize::TBasicData* record = test->GetData(index);
        if (!record)
            continue;
        auto found = current.find(record->GetId());
        if (found != current.end()) {
            list.push_back(found->second);
            current.erase(found);
            continue;
        }
        auto item = std::make_shared<TSourceData>(this, QStringLiteral("source"));
        item->SetReference(record->GetId());
        list.push_back(std::move(item));
        changed = true;
    }
    if (!changed && list.size() != sources_.size())
        changed = true;
    if (changed) {
        sources_ = std::move(list);
        ClearCalculated();
    }
    return true;
}

double TByWetDensityColumn::GetSourceValue(int index)
{
    if (index < 0 || index >= GetSourceCount())
        return quarn::NoValueDouble;
    if (!ResolveWetDensityColumn())
        return quarn::NoValueDouble;
    return WetDensityOf(sources_[static_cast<size_t>(index)]->GetReferencedData());
}

std::shared_ptr<TSourceData> TByWetDensityColumn::GetSource(int index) const
{
    if (index < 0 || index >= GetSourceCount())
        return {};
    return sources_[static_cast<size_t>(index)];
}

// --- by table ----------------------------------------------------------------

TByTableColumn::TByTableColumn(TBasicCalcData* owner, const QString& name)
    : TBasicCalcColumn(owner, QStringLiteral("by_table"), name),
      method_(QStringLiteral("method"), ecCalcMethod::undefined), user_(QStringLiteral("user"), false),
      rockCalcNexco2_(QStringLiteral("rock_calc_nexco2"), false),
      selectByNValue_(QStringLiteral("select_by_n_value"), false),
      useConstruction_(QStringLiteral("use_construction"), false),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
    if (owner)
        if (auto* settings = dynamic_cast<TUnitVolumeWeightCalcObject*>(owner->GetParent()))
            ApplySettings(*settings);
}

TByTableColumn::TByTableColumn(TBasicCalcData* owner, const TByTableColumn& source)
    : TBasicCalcColumn(owner, source), method_(source.method_), selections_(source.selections_), user_(source.user_),
      rockCalcNexco2_(source.rockCalcNexco2_), selectByNValue_(source.selectByNValue_),
      useConstruction_(source.useConstruction_), result_(source.result_), comment_(source.comment_),
      presetPending_(source.presetPending_)
{
    // The copy keeps what the user chose and typed; it links itself to its
    // own sheet's tables at its first lookup.
    SetCalculated(source.IsCalculated());
}

std::shared_ptr<TBasicColumn> TByTableColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByTableColumn>(owner, *this);
}

int TByTableColumn::LevelCount(ecCalcMethod method)
{
    switch (method) {
    case ecCalcMethod::by_construction:
        return 2;
    case ecCalcMethod::by_road_bridge_common:
    case ecCalcMethod::by_road_earthwork_wall_a:
    case ecCalcMethod::by_road_earthwork_embank_a:
    case ecCalcMethod::by_road_earthwork_embank_b:
    case ecCalcMethod::by_road_earthwork_soft:
    case ecCalcMethod::by_nexco_1_earthwork:
    case ecCalcMethod::by_ground_material_book:
        return 3;
    case ecCalcMethod::by_railroad_soil:
    case ecCalcMethod::by_railroad_base_a:
    case ecCalcMethod::by_railroad_base_b:
        return 1;
    default:
        return 0;
    }
}

void TByTableColumn::SetOptions(bool rockCalcNexco2, bool selectByNValue, bool useConstruction)
{
    rockCalcNexco2_ = rockCalcNexco2;
    selectByNValue_ = selectByNValue;
    useConstruction_ = useConstruction;
    resolved_ = false;
}

void TByTableColumn::ApplySettings(const TUnitVolumeWeightCalcObject& settings)
{
    SetOptions(settings.GetRockCalcNexco2(), settings.GetSelectByNValue(), settings.GetUseConstruction());
    SetMethod(settings.GetTableMethod());
    ResolveTable();
    EnsureCalculated(true);
}

void TByTableColumn::SetMethod(ecCalcMethod method)
{
    const int levels = LevelCount(method);
    if (GetMethod() == method && static_cast<int>(selections_.size()) == levels)
        return;
    method_ = method;
    resolved_ = false;
    selections_.assign(static_cast<size_t>(levels), quarn::NoValueInt);
    const auto number = static_cast<int32_t>(method);
    presetPending_ = false;
    if (number <= 1 || number > 13) {
        user_ = false;
        result_ = quarn::NoValueDouble;
        return;
    }
    if (method == ecCalcMethod::by_other_standard) {
        // A value looked up under the former standard is no value of this
        // one; only a typed value stays.
        if (!IsUser())
            result_ = quarn::NoValueDouble;
        return;
    }
    Preset();
}

TUnitVolumeWeightCalc* TByTableColumn::GetSheet() const
{
    return dynamic_cast<TUnitVolumeWeightCalc*>(GetCalc());
}

void TByTableColumn::ResolveTable()
{
    resolved_ = true;
    const ecCalcMethod method = GetMethod();
    linked_ = (GetSelectByNValue() || method == ecCalcMethod::by_railroad_base_a) &&
              by_table::HasNValueTables(method) && GetSheet() != nullptr;
}

const TNValueToUvwData* TByTableColumn::GetTable() const
{
    if (!resolved_)
        const_cast<TByTableColumn*>(this)->ResolveTable();
    if (!linked_)
        return nullptr;
    TUnitVolumeWeightCalc* sheet = GetSheet();
    return sheet ? sheet->GetTableData(GetMethod()) : nullptr;
}

bool TByTableColumn::IsTableInUse() const
{
    return GetSelectByNValue() && GetTable() != nullptr;
}

int32_t TByTableColumn::GetSelection(int level) const
{
    if (level < 0 || level >= GetSelectionCount())
        return quarn::NoValueInt;
    return selections_[static_cast<size_t>(level)];
}

void TByTableColumn::SetSelection(int level, int32_t value)
{
    if (level < 0 || level >= GetSelectionCount() || selections_[static_cast<size_t>(level)] == value)
        return;
    TAnnouncementRun run;
    selections_[static_cast<size_t>(level)] = value;
    MarkDocumentModified();
}

void TByTableColumn::SetUserValue(double value)
{
    // A typed weight that is no finite number is no weight.
    if (!std::isfinite(value))
        value = quarn::NoValueDouble;
    TAnnouncementRun run;
    const bool wasUser = IsUser();
    const double before = result_.GetValue();
    if (quarn::IsNoValueDouble(value)) {
        user_ = false;
        EnsureCalculated(true);
    } else {
        user_ = true;
        result_ = value;
    }
    if (wasUser != IsUser() || !SameResult(before, result_.GetValue()))
        MarkDocumentModified();
    NotifyOwner(2);
}

TLayer* TByTableColumn::GetLayer() const
{
    auto* row = dynamic_cast<TBasicLayerCalcData*>(GetOwner());
    return row ? row->GetLayer() : nullptr;
}

namespace {

TRepresentiveNValueCalcData* NValueRowOf(const TBasicColumn& column, const TLayer* layer)
{
    auto* row = dynamic_cast<TBasicLayerCalcData*>(column.GetOwner());
    TCalcManager* registry = GetCurrentCalcManager();
    if (!row || !layer || !registry || !row->GetParent())
        return nullptr;
    TBasicCalc* sheet = registry->FindByKind(1);
    TBasicCalcObject* object = sheet ? sheet->FindObjectByGroup(row->GetParent()->GetGroupId()) : nullptr;
    TBasicCalcData* found = object ? object->FindDataByLayer(layer->GetId()) : nullptr;
    return dynamic_cast<TRepresentiveNValueCalcData*>(found);
}

} // namespace

double TByTableColumn::GetNValue() const
{
    TRepresentiveNValueCalcData* row = NValueRowOf(*this, GetLayer());
    return row ? row->GetResult() : quarn::NoValueDouble;
}

QString TByTableColumn::GetNValueText() const
{
    TRepresentiveNValueCalcData* row = NValueRowOf(*this, GetLayer());
    return row ? row->GetResultText() : QString();
}

double TByTableColumn::GetDirectTableValue(ecRockSoilType type) const
{
    const TNValueToUvwData* table = GetTable();
    if (!table)
        return quarn::NoValueDouble;
    const int32_t weight = table->GetUnitWeight(type, GetNValue());
    return quarn::IsNoValue(weight) ? quarn::NoValueDouble : static_cast<double>(weight);
}

double TByTableColumn::GetTableValue(ecRockSoilType type) const
{
    if (!GetSelectByNValue())
        return quarn::NoValueDouble;
    return GetDirectTableValue(type);
}

double TByTableColumn::PickByState(int32_t choice, ecRockSoilType type, double first, double second) const
{
    if (IsTableInUse())
        return GetTableValue(type);
    switch (choice) {
    case 1:
        return first;
    case 2:
        return second;
    default:
        return quarn::NoValueDouble;
    }
}

double TByTableColumn::PickByState(int32_t choice, ecRockSoilType type, double first, double second, double third) const
{
    if (IsTableInUse())
        return GetTableValue(type);
    if (choice == 3)
        return third;
    return PickByState(choice, type, first, second);
}

double TByTableColumn::GetRockValue() const
{
    if (!GetRockCalcNexco2())
        return quarn::NoValueDouble;
    const double n = GetNValue();
    if (quarn::IsNoValueDouble(n) || !(n > 0.0))
        return quarn::NoValueDouble;
    const double gamma = (0.4 * std::log10(n) + 1.173) * 9.80665;
    return gamma > 0.0 && std::isfinite(gamma) ? gamma : quarn::NoValueDouble;
}

int32_t TByTableColumn::ApplyRockDefault(int32_t choice, ecRockSoilType layerType, int32_t rockPosition) const
{
    const auto type = static_cast<int32_t>(layerType);
    if (quarn::IsNoValue(choice) && GetRockCalcNexco2() && type >= 10 && type <= 14)
        return rockPosition;
    return choice;
}

bool TByTableColumn::Calculate()
{
    if (IsUser())
        return true;
    const auto number = static_cast<int32_t>(GetMethod());
    if (number < 2 || number > 12)
        return true;
    return ApplyRule();
}

bool TByTableColumn::OnChange(int, int, TBaseIdRefObject*)
{
    const double before = result_.GetValue();
    if (!EnsureCalculated(false))
        return true;
    if (SameResult(result_.GetValue(), before))
        return true;
    return NotifyOwner(2);
}

bool TByTableColumn::CollectSources()
{
    if (selections_.empty()) {
        const ecCalcMethod former = GetMethod();
        method_ = ecCalcMethod::undefined;
        SetMethod(former);
    } else if (presetPending_ && GetLayer()) {
        Preset();
        ClearCalculated();
    }
    return true;
}

bool TByTableColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element))
        return false;
    if (!method_.Load(element, false))
        return false;
    resolved_ = false;
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("selections"))) {
        selections_.assign(static_cast<size_t>(LevelCount(GetMethod())), quarn::NoValueInt);
        presetPending_ = false;
        size_t position = 0;
        for (int i = 0; i < list->GetCount() && position < selections_.size(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"selection")
                continue;
            selections_[position++] = SelectionFromText(child->text);
        }
    }
    return user_.Load(element, false) && rockCalcNexco2_.Load(element, false) && selectByNValue_.Load(element, false) &&
           useConstruction_.Load(element, false) && result_.Load(element, false) && comment_.Load(element, false);
}

bool TByTableColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element) || !method_.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("selections"));
    if (!list)
        return false;
    for (int32_t value : selections_)
        if (!list->AddTextChild(QStringLiteral("selection"), QString::number(value)))
            return false;
    return user_.Save(element) && rockCalcNexco2_.Save(element) && selectByNValue_.Save(element) &&
           useConstruction_.Save(element) && result_.Save(element) && comment_.Save(element);
}

quarn::TValiant TByTableColumn::GetRoundedValue(const quarn::TValiant& value) const
{
    TUnitVolumeWeightCalc* sheet = GetSheet();
    if (!sheet)
        return value;
    const double number = value.IsEmpty() ? quarn::NoValueDouble : value.ToDouble();
    return quarn::TValiant(RoundByOption(number, static_cast<int32_t>(sheet->GetTableAccuracy())));
}

QString TByTableColumn::GetRoundedText(const quarn::TValiant& value) const
{
    TUnitVolumeWeightCalc* sheet = GetSheet();
    if (!sheet || value.IsEmpty())
        return QString();
    const double number = value.ToDouble();
    if (quarn::IsNoValueDouble(number))
        return QString();
    const auto accuracy = static_cast<int32_t>(sheet->GetTableAccuracy());
    return FormatFixedByOption(RoundByOption(number, accuracy), accuracy);
}

} // namespace unit_volume_weight

} // namespace calc
