/*
 * Computes the representative N value of one layer from its standard penetration test rows.
 * CollectFrom turns SPT rows into TNValue entries, each reading its row's N value and applying the
 * data set's upper limit for soil or rock. CalculateColumns recomputes the entries, stores the
 * statistics of those that count in the count and float columns, and then has the result
 * recalculated, because TResultColumn derives the adopted value from those stored statistics.
 * Columns are reached through indices that BindColumns finds, so it must run again whenever the
 * set of columns changes. Setters used for editing mark the document modified only when something
 * really changed.
 */
#include "calc/Representivenvaluedata.h"

#include "calc/Basiccalc.h"
#include "calc/Calcmanager.h"
#include "calc/Representivenvalue.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "foundation/Idmanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "values/Numeric.h"
#include "values/Numtext.h"
#include "values/Statistics.h"

#include <cmath>
#include <unordered_map>

namespace calc {

namespace representive_n_value {

namespace {

// These names are keys as well as captions: BindColumns finds the statistics by them and
// CreateColumn refuses a float column with any other name. Changing one means stored columns under
// the old name are no longer accepted.
const QString kCountName = QStringLiteral("個数");
const QString kMeanName = QStringLiteral("平均値");
const QString kMinName = QStringLiteral("最小");
const QString kMaxName = QStringLiteral("最大");
const QString kStdDevName = QStringLiteral("標準偏差");
const QString kVariationName = QStringLiteral("変動係数");
const QString kResultName = QStringLiteral("代表N値");

bool isStatisticName(const QString& name)
{
    return name == kMeanName || name == kMinName || name == kMaxName || name == kStdDevName || name == kVariationName;
}

// NaN on either side counts as a difference, so such a result is passed on to the row rather than
// taken as unchanged.
bool differs(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return true;
    return a != b;
}

// Without a current document this does nothing, so rows can also be edited outside one.
void markDocumentModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

} // namespace

// Decides which pair of settings TNValue::Calculate uses, rock or soil. Every type outside the two
// ranges, 15 to 20 included, falls under the soil limit.
bool IsRockType(int32_t type)
{
    return (type >= 10 && type <= 14) || (type >= 21 && type <= 23);
}

// --- TNValue --------------------------------------------------------------

TNValue::TNValue(TRepresentiveNValueCalcData* owner)
    : TBasicParamedData(QStringLiteral("n_value")), owner_(owner), srcId_(this, QStringLiteral("src_id")),
      limit_(QStringLiteral("limit"), false), result_(QStringLiteral("result"), quarn::NoValueDouble),
      reject_(QStringLiteral("reject"), false), comment_(QStringLiteral("comment"), QString())
{
}

// The copy belongs to the given row, not to the source's, and its reference is built anew with the
// copy as its holder. Later changes therefore reach the copy's own row.
TNValue::TNValue(TRepresentiveNValueCalcData* owner, const TNValue& source)
    : TBasicParamedData(source), owner_(owner), srcId_(this, source.srcId_), limit_(source.limit_),
      result_(source.result_), reject_(source.reject_), comment_(source.comment_)
{
}

// Runs when something the entry refers to changes. The row hears of it only if the result came out
// different, which keeps edits that leave the N value alone from recalculating the row.
bool TNValue::OnChange(int, int, TBaseIdRefObject*)
{
    const double before = result_.GetValue();
    if (!Calculate())
        return true;
    if (!differs(before, result_.GetValue()))
        return true;
    return owner_ ? owner_->Change(2, 2, this) : true;
}

bool TNValue::ReadXml(quarn::TXmlNode* element)
{
    return element && srcId_.Load(element) && limit_.Load(element, false) && result_.Load(element, false) &&
           reject_.Load(element, false) && comment_.Load(element, false);
}

bool TNValue::WriteXml(quarn::TXmlNode* element)
{
    return element && srcId_.Save(element) && limit_.Save(element) && result_.Save(element) && reject_.Save(element) &&
           comment_.Save(element);
}

// The no-value id clears the reference, and Calculate then clears the result as well. Unlike
// OnChange, the owner is told even when the result is the same, since the source itself is new.
void TNValue::SetSource(int32_t sptRowId)
{
    if (quarn::IsNoValue(sptRowId))
        srcId_.Reset();
    else
        srcId_.SetId(sptRowId);
    Calculate();
    TellOwner();
}

void TNValue::TellOwner()
{
    if (owner_)
        owner_->Change(2, 2, this);
}

// Returns false when there is no usable SPT row, that is a missing or rejected one, and leaves the
// stored fields as they were. An entry without a reference is a valid case: it has no result and
// returns true.
bool TNValue::Calculate()
{
    if (!srcId_.IsSet()) {
        result_ = quarn::NoValueDouble;
        return true;
    }
    organize::TSptData* record = GetSptData(false);
    if (!record || record->IsRejected())
        return false;
    double value = record->GetNValue();
    const bool rock = IsRockType(static_cast<int32_t>(record->GetEffectiveRockSoilType()));
    // Starts from unlimited on every run, so the mark goes away once the value no longer exceeds
    // the limit.
    limit_ = false;
    // Without an owning row or data set there are no settings to apply, and the raw N value
    // becomes the result.
    if (TRepresentiveNValueCalcObject* object = owner_ ? owner_->GetNValueObject() : nullptr) {
        const ecLimit rule = rock ? object->GetLimitRock() : object->GetLimitSoil();
        const int32_t top = rock ? object->GetMaxRock() : object->GetMaxSoil();
        // An upper limit without value limits nothing.
        if (!quarn::IsNoValue(top) && !quarn::IsNoValueDouble(value) && value > static_cast<double>(top)) {
            // With a limit of 50, an N value of 60 becomes 50 under limitaiton, becomes no value
            // and is marked rejected under reject, and stays 60 under none. A value of exactly 50
            // is not over the limit and gets no mark under any rule.
            switch (rule) {
            case ecLimit::limitaiton:
                value = static_cast<double>(top);
                limit_ = true;
                break;
            case ecLimit::reject:
                value = quarn::NoValueDouble;
                limit_ = true;
                reject_ = true;
                break;
            case ecLimit::none:
                break;
            }
        }
    }
    result_ = value;
    return true;
}

organize::TSptData* TNValue::GetSptData(bool useCache) const
{
    return dynamic_cast<organize::TSptData*>(srcId_.GetObject(useCache));
}

// Empty for the same rows that Calculate refuses, so a missing or rejected test row shows no
// blows.
QString TNValue::GetBlowsText() const
{
    organize::TSptData* record = GetSptData(false);
    if (!record || record->IsRejected())
        return QString();
    return record->GetBlowsText();
}

// CollectFrom uses this id as its key for matching entries with SPT rows; an entry without a
// reference reports the no-value id.
int32_t TNValue::GetSourceId() const
{
    return srcId_.IsSet() ? srcId_.GetId() : quarn::NoValueInt;
}

// The test for entering the statistics. The reject mark alone is enough to leave an entry out,
// even though it still has a result.
bool TNValue::HasCountedValue() const
{
    return !reject_.GetValue() && !quarn::IsNoValueDouble(result_.GetValue());
}

// --- columns --------------------------------------------------------------

TCountColumn::TCountColumn(TBasicCalcData* owner, const QString& name)
    : TBasicReperesentiveNValueColumn(owner, QStringLiteral("count_col"), name), count_(QStringLiteral("count"), 0)
{
}

// Copies go to a new owning row and keep the stored count, so a cloned row shows its values before
// it is recalculated.
TCountColumn::TCountColumn(TBasicCalcData* owner, const TCountColumn& source)
    : TBasicReperesentiveNValueColumn(owner, source), count_(source.count_)
{
}

bool TCountColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicColumn::ReadXml(element) && count_.Load(element, false);
}

bool TCountColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicColumn::WriteXml(element) && count_.Save(element);
}

std::shared_ptr<TBasicColumn> TCountColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TCountColumn>(owner, *this);
}

TFloatColumn::TFloatColumn(TBasicCalcData* owner, const QString& name)
    : TBasicReperesentiveNValueColumn(owner, QStringLiteral("float_col"), name),
      data_(QStringLiteral("data"), quarn::NoValueDouble)
{
}

TFloatColumn::TFloatColumn(TBasicCalcData* owner, const TFloatColumn& source)
    : TBasicReperesentiveNValueColumn(owner, source), data_(source.data_)
{
}

bool TFloatColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicColumn::ReadXml(element) && data_.Load(element, false);
}

bool TFloatColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicColumn::WriteXml(element) && data_.Save(element);
}

std::shared_ptr<TBasicColumn> TFloatColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TFloatColumn>(owner, *this);
}

TResultColumn::TResultColumn(TBasicCalcData* owner, const QString& name)
    : TBasicColumn(owner, QStringLiteral("result_col"), name), result_(QStringLiteral("result"), quarn::NoValueDouble)
{
}

// The applied method is copied with the result, so that GetAppliedMethod answers the same on a
// cloned row.
TResultColumn::TResultColumn(TBasicCalcData* owner, const TResultColumn& source)
    : TBasicColumn(owner, source), result_(source.result_), method_(source.method_)
{
}

// Only the result is stored, not the applied method, which is set again when the column
// calculates.
bool TResultColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicColumn::ReadXml(element) && result_.Load(element, false);
}

bool TResultColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicColumn::WriteXml(element) && result_.Save(element);
}

std::shared_ptr<TBasicColumn> TResultColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TResultColumn>(owner, *this);
}

// Records the mean as the applied method too. GetAppliedMethod relies on this to tell when a row
// on another method fell back to the mean.
void TResultColumn::ApplyAverage(double mean)
{
    method_ = ecCalcMethod::average;
    result_ = mean;
}

// Reads the method and the statistics back from the owning row, so the row must have stored its
// statistics first. Returns false when the column has no such row, the method is undefined, or the
// referenced row may not be referred to.
bool TResultColumn::Calculate()
{
    auto* row = dynamic_cast<TRepresentiveNValueCalcData*>(GetOwner());
    if (!row)
        return false;
    const double eps = quarn::DoubleEpsilon();
    method_ = row->GetCalcMethod();
    const double mean = row->GetMean();
    const double sd = row->GetStandardDeviation();
    // Fewer than two values, or no deviation, leave nothing to subtract, so the mean applies and
    // is recorded as the applied method. With a mean of 10 and a deviation of 3 the result is 8.5.
    auto averageMinusHalf = [&]() {
        method_ = ecCalcMethod::average_minus_half_s_dev;
        const int32_t count = row->GetCount();
        if (quarn::IsNoValue(count) || count < 2 || quarn::IsNoValueDouble(sd))
            ApplyAverage(mean);
        else if (quarn::IsNoValueDouble(mean))
            result_ = quarn::NoValueDouble;
        else
            result_ = mean - 0.5 * sd;
    };
    switch (method_) {
    case ecCalcMethod::average:
        ApplyAverage(mean);
        return true;
    case ecCalcMethod::average_minus_half_s_dev:
        averageMinusHalf();
        return true;
    case ecCalcMethod::discriminant: {
        // A statistic without value holds the no-value real, practically
        // zero, so its test fails and the mean applies.
        const double cv = row->GetVariationCoefficient();
        // Both tests must pass, a deviation above 1.0 and a coefficient above 0.2, each by more
        // than the epsilon. A mean of 10 with a deviation of 3 gives a coefficient of 0.3 and the
        // result 8.5; a mean of 20 with the same deviation gives 0.15 and stays at 20.
        if (sd - 1.0 > eps && cv - 0.2 > eps)
            averageMinusHalf();
        else
            ApplyAverage(mean);
        return true;
    }
    case ecCalcMethod::mode:
        // No rule settles an adopted value from the bins; the window shows
        // the frequency counts instead.
        result_ = quarn::NoValueDouble;
        return true;
    case ecCalcMethod::altanative: {
        // Cleared before the lookup, so a row without a usable reference shows no value instead of
        // the one it had.
        result_ = quarn::NoValueDouble;
        auto* other = dynamic_cast<TRepresentiveNValueCalcData*>(row->GetReferencedData());
        if (!other)
            return true;
        const ecCalcMethod otherMethod = other->GetCalcMethod();
        // A row that refers to another one or holds a typed value cannot be a source. This rules
        // out chains and rows referring to each other in a circle; IsReferable applies the same
        // rule.
        if (otherMethod == ecCalcMethod::altanative || otherMethod == ecCalcMethod::user)
            return false;
        result_ = other->GetResult();
        return true;
    }
    // The typed value is kept as it stands; computing anything here would overwrite what
    // ChangeDirectValue stored.
    case ecCalcMethod::user:
        return true;
    case ecCalcMethod::undefined:
        break;
    }
    return false;
}

} // namespace representive_n_value

// --- the row --------------------------------------------------------------

using namespace representive_n_value;

// Builds the columns in the order that ColumnNames lists them. BindColumns comes last because it
// searches the columns already added.
TRepresentiveNValueCalcData::TRepresentiveNValueCalcData(TBasicCalcObject* parent, ecCalcMethod method,
                                                         const QString& tag)
    : TBasicLayerReferenceCalcData(parent, QStringLiteral("representive_n_value_data"), tag),
      method_(QStringLiteral("method"), method)
{
    AddColumn(std::make_shared<TCountColumn>(this, kCountName));
    for (const QString& name : {kMeanName, kMinName, kMaxName, kStdDevName, kVariationName})
        AddColumn(std::make_shared<TFloatColumn>(this, name));
    AddColumn(std::make_shared<TResultColumn>(this, kResultName));
    BindColumns();
}

TRepresentiveNValueCalcData::TRepresentiveNValueCalcData(TBasicCalcObject* parent,
                                                         const TRepresentiveNValueCalcData& source)
    : TBasicLayerReferenceCalcData(parent, source), frequencySteps_(source.frequencySteps_), method_(source.method_)
{
    // Each entry is copied with this row as its owner. Sharing the source's entries would send
    // their changes to the source row and let a reject mark set on one row show on the other.
    nValues_.reserve(source.nValues_.size());
    for (const auto& entry : source.nValues_)
        nValues_.push_back(std::make_shared<TNValue>(this, *entry));
    BindColumns();
}

TRepresentiveNValueCalcData::~TRepresentiveNValueCalcData() = default;

const QStringList& TRepresentiveNValueCalcData::ColumnNames()
{
    static const QStringList names{kCountName, kMeanName, kMinName, kMaxName, kStdDevName, kVariationName, kResultName};
    return names;
}

std::shared_ptr<TRepresentiveNValueCalcData> TRepresentiveNValueCalcData::CloneForObject(TBasicCalcObject* parent) const
{
    return std::make_shared<TRepresentiveNValueCalcData>(parent, *this);
}

// Count columns are recognized by type, the float columns by type and name. The first match wins
// when a column occurs twice, and an index of -1 means the row has no such column.
void TRepresentiveNValueCalcData::BindColumns()
{
    countColumn_ = meanColumn_ = minColumn_ = maxColumn_ = stdDevColumn_ = variationColumn_ = -1;
    for (int i = 0; i < GetColumnCount(); ++i) {
        TBasicColumn* column = GetColumn(i);
        if (dynamic_cast<TCountColumn*>(column)) {
            if (countColumn_ < 0)
                countColumn_ = i;
            continue;
        }
        if (!dynamic_cast<TFloatColumn*>(column))
            continue;
        const QString& name = column->GetName();
        int* slot = name == kMeanName        ? &meanColumn_
                    : name == kMinName       ? &minColumn_
                    : name == kMaxName       ? &maxColumn_
                    : name == kStdDevName    ? &stdDevColumn_
                    : name == kVariationName ? &variationColumn_
                                             : nullptr;
        if (slot && *slot < 0)
            *slot = i;
    }
}

// A change that RecordForLater takes is finished for now and is handled in OnRecordedChange; the
// rest goes the base row's way at once.
bool TRepresentiveNValueCalcData::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (RecordForLater(kind, detail, sender))
        return true;
    return TBasicLayerReferenceCalcData::OnChange(kind, detail, sender);
}

// Kind 3 with detail 2 gathers the entries anew before computing, since statistics over the old
// list would miss added SPT rows. Any other kind 3 matters only to a row left without a layer. Of
// the remaining changes, one from the referenced row makes this row follow it, and the others are
// passed to the data set.
bool TRepresentiveNValueCalcData::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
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
    if (IsReferredChange(kind, detail, sender))
        return FollowReference();
    return NotifyParent(2);
}

bool TRepresentiveNValueCalcData::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // The method is in place before the columns: the sheet recomputes the
    // result from the stored statistics by it once everything is read.
    const bool methodRead = method_.Load(element, false);
    if (!TBasicLayerReferenceCalcData::ReadXml(element))
        return false;
    // Reading may have put other columns in place of those the constructor bound, so the indices
    // are looked up again.
    BindColumns();
    TCalcManager* registry = GetCurrentCalcManager();
    auto warn = [&](const QString& what) {
        if (!registry)
            return;
        QString layer = GetLayerName();
        if (layer.isEmpty())
            layer = quarn::IsNoValue(GetLayerId()) ? QStringLiteral("(なし)") : QString::number(GetLayerId());
        registry->AddLoadWarning(QStringLiteral("代表N値の層「%1」の%2を読み込めませんでした").arg(layer, what));
    };
    // A list that is present replaces the row's entries, even when it is empty; without one they
    // stay. An entry that does not read is left out with a warning that gives its position from 1,
    // counted over all children of the list.
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("n_values"))) {
        nValues_.clear();
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"n_value")
                continue;
            auto entry = std::make_shared<TNValue>(this);
            if (entry->LoadElement(child))
                nValues_.push_back(std::move(entry));
            else
                warn(QStringLiteral("N値(%1件目)").arg(i + 1));
        }
    }
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("frequency_steps"))) {
        frequencySteps_.clear();
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"frequency_step")
                continue;
            const int32_t step = quarn::TextToInt(child->text, quarn::NoValueInt);
            // Text that gives no number becomes the no-value integer, which is reported and
            // dropped. As a step it would end up as a bin limit in CountBins.
            if (quarn::IsNoValue(step))
                warn(QStringLiteral("度数分布の区間「%1」").arg(child->text));
            else
                frequencySteps_.push_back(step);
        }
    }
    return methodRead;
}

// Both lists are written even when empty, so that reading clears the lists instead of keeping
// whatever the row had. The first failed write ends the whole save of the row.
bool TRepresentiveNValueCalcData::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicLayerReferenceCalcData::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("n_values"));
    if (!list)
        return false;
    for (const auto& entry : nValues_)
        if (!entry->Save(list))
            return false;
    quarn::TXmlNode* steps = element->AddChild(QStringLiteral("frequency_steps"));
    if (!steps)
        return false;
    for (int32_t step : frequencySteps_)
        if (!steps->AddTextChild(QStringLiteral("frequency_step"), QString::number(step)))
            return false;
    return method_.Save(element);
}

// Called with the class key and name of a stored column. A float column under an unknown name
// yields null, because BindColumns would find no place for it. A known column that fails to load
// is left to the base row, as is an unknown class.
std::shared_ptr<TBasicColumn> TRepresentiveNValueCalcData::CreateColumn(quarn::TXmlNode* element,
                                                                        const QString& classKey, const QString& name)
{
    std::shared_ptr<TBasicColumn> column;
    if (classKey == u"count_col") {
        column = std::make_shared<TCountColumn>(this, name);
    } else if (classKey == u"float_col") {
        if (!isStatisticName(name))
            return {};
        column = std::make_shared<TFloatColumn>(this, name);
    } else if (classKey == u"result_col") {
        column = std::make_shared<TResultColumn>(this, name);
    } else {
        return TBasicLayerReferenceCalcData::CreateColumn(element, classKey, name);
    }
    if (column->LoadElement(element))
        return column;
    return TBasicLayerReferenceCalcData::CreateColumn(element, classKey, name);
}

TRepresentiveNValueCalcObject* TRepresentiveNValueCalcData::GetNValueObject() const
{
    return dynamic_cast<TRepresentiveNValueCalcObject*>(GetParent());
}

// Finds the SPT rows of this row's layer within the data set's group and hands them to
// CollectFrom. False can mean that no test is open or that the entries are unchanged.
bool TRepresentiveNValueCalcData::CollectSources()
{
    organize::TSpt* spt = CurrentSpt();
    if (!spt)
        return false;
    const int32_t groupId = GetParent() ? GetParent()->GetGroupId() : quarn::NoValueInt;
    std::vector<int> indices;
    DataIndicesOfLayer(*spt, groupId, GetLayerId(), true, indices);
    return CollectFrom(spt, indices);
}

// Rebuilds the entry list for the given SPT rows and returns whether it changed. Entries whose SPT
// row is still listed are reused, which keeps their reject marks and comments; only rows without
// one get a new entry. Statistics are not touched, so CalculateColumns has to follow.
bool TRepresentiveNValueCalcData::CollectFrom(organize::TSpt* spt, const std::vector<int>& indices)
{
    if (!spt)
        return false;
    // Every new entry tells the sheet: one run, so that the other sheets hear
    // of the row once it is whole, not once per entry (a broadcast over the
    // whole registry each time).
    TAnnouncementRun run;
    // Matched by the SPT row's id, without walking the list per row.
    std::unordered_map<int32_t, std::shared_ptr<TNValue>> current;
    current.reserve(nValues_.size());
    for (const auto& entry : nValues_)
        current.emplace(entry->GetSourceId(), entry);
    std::vector<std::shared_ptr<TNValue>> list;
    list.reserve(indices.size());
    bool changed = false;
    // The largest result, truncated but kept as a real: a result of any size
    // (a hand-edited one, or no limit at all) needs no integer conversion.
    double top = 0.0;
    auto takeTop = [&top](const TNValue& entry) {
        const double result = entry.GetResult();
        if (!quarn::IsNoValueDouble(result) && result > top)
            top = std::trunc(result);
    };
    for (size_t k = 0; k < indices.size(); ++k) {
        // Each SPT row is read for its id and, for a new entry, computed:
        // asked for a few rows ahead.
        if (k + 8 < indices.size())
            if (organize::TSptData* ahead = spt->GetSptData(indices[k + 8]))
                ahead->PrefetchNValue();
        const int index = indices[k];
        organize::TBasicData* record = index >= 0 && index < spt->GetDataCount() ? spt->GetData(index) : nullptr;
        if (!record)
            continue;
        auto found = current.find(record->GetId());
        if (found != current.end()) {
            list.push_back(found->second);
            // One entry serves one record.
            current.erase(found);
            takeTop(*list.back());
            continue;
        }
        auto entry = std::make_shared<TNValue>(this);
        entry->SetSource(record->GetId());
        changed = true;
        takeTop(*entry);
        list.push_back(std::move(entry));
    }
    // With no new entry, each item of the list is a different old one. Equal sizes then mean the
    // same entries, and a shorter list means that some SPT rows are gone.
    if (!changed && list.size() != nValues_.size())
        changed = true;
    if (changed)
        nValues_ = std::move(list);

    struct TStepLine {
        double upTo;
        int32_t top;
        int32_t step;
    };
    // Each line holds the largest value it serves, the last step and the distance between steps. A
    // largest result of 23.7 is truncated to 23, takes the line for 30 and gives steps 3, 6 up to
    // 30. A result of 30.9 truncates to 30 and uses the same line, falling into the open bin above
    // the last step. From 301 on, steps of 50 up to 500 apply.
    static const TStepLine lines[] = {{5, 5, 1},      {10, 10, 1},    {20, 20, 2},    {30, 30, 3},   {50, 50, 5},
                                      {100, 100, 10}, {150, 150, 15}, {200, 200, 20}, {300, 300, 30}};
    int32_t binTop = 500;
    int32_t binStep = 50;
    for (const TStepLine& line : lines) {
        if (top <= line.upTo) {
            binTop = line.top;
            binStep = line.step;
            break;
        }
    }
    // Steps that already reach far enough are kept, so a division set through SetFrequencySteps
    // survives. With a largest result of 23, a list ending at 50 stays, while one ending at 20 is
    // replaced.
    if (frequencySteps_.empty() || frequencySteps_.back() < binTop) {
        frequencySteps_.clear();
        for (int32_t step = binStep; step <= binTop; step += binStep)
            frequencySteps_.push_back(step);
    }
    return changed;
}

// Entries first, then the statistics over those that count, then the result: each stage reads what
// the one before stored. It does not look for new SPT rows; that is CollectFrom's part.
bool TRepresentiveNValueCalcData::CalculateColumns(bool)
{
    // Each entry reads its reference, the registry entry it found last and
    // the SPT row: asked for in stages some entries ahead.
    const size_t count = nValues_.size();
    for (size_t i = 0; i < count; ++i) {
        PrefetchSources(nValues_, i);
        nValues_[i]->Calculate();
    }
    quarn::TStatistics statistics;
    statistics.Values.reserve(nValues_.size());
    for (const auto& entry : nValues_)
        if (entry->HasCountedValue())
            statistics.Values.push_back(entry->GetResult());
    statistics.Compute();
    if (auto* count = dynamic_cast<TCountColumn*>(GetColumn(countColumn_)))
        count->SetCount(static_cast<int32_t>(statistics.Count));
    auto store = [this](int index, double value) {
        if (auto* column = dynamic_cast<TFloatColumn*>(GetColumn(index)))
            column->SetData(value);
    };
    store(meanColumn_, statistics.Average);
    store(minColumn_, statistics.Minimum);
    store(maxColumn_, statistics.Maximum);
    store(stdDevColumn_, statistics.StdDev);
    store(variationColumn_, statistics.CoefficientOfVariation);
    RecalculateAndNotify();
    return true;
}

// Only kind 2 for the row's own layer recalculates; false tells the caller that the row was not
// concerned.
bool TRepresentiveNValueCalcData::OnLayerChanged(int kind, int32_t layerId)
{
    if (kind == 2 && IsLayer(layerId))
        return CalculateColumns(false);
    return false;
}

void TRepresentiveNValueCalcData::SetLayer(int32_t layerId)
{
    TBasicLayerReferenceCalcData::SetLayer(layerId);
    CalculateColumns(false);
}

double TRepresentiveNValueCalcData::GetResult() const
{
    TResultColumn* column = GetTypedResultColumn();
    return column ? column->GetResultValue() : quarn::NoValueDouble;
}

QString TRepresentiveNValueCalcData::GetResultText() const
{
    TResultColumn* column = GetTypedResultColumn();
    return column ? column->GetValueText() : QString();
}

// Mirrors the check in TResultColumn::Calculate, so a row that is offered as a reference is also
// accepted there.
bool TRepresentiveNValueCalcData::IsReferable() const
{
    const ecCalcMethod method = GetCalcMethod();
    return method != ecCalcMethod::altanative && method != ecCalcMethod::user;
}

TResultColumn* TRepresentiveNValueCalcData::GetTypedResultColumn() const
{
    return dynamic_cast<TResultColumn*>(GetResultColumn());
}

void TRepresentiveNValueCalcData::SetCalcMethod(ecCalcMethod method)
{
    if (method == method_.GetValue())
        return;
    // The scope must exist before the method changes, because it compares the sheet's values at
    // its end with those it started from. Opened later, it would find no difference and announce
    // nothing.
    TChangeScope scope(GetCalc());
    method_ = method;
    markDocumentModified();
    CalculateColumns(false);
}

// The statistics do not depend on the method, so only the result is recalculated. No announcement
// run is opened and the document is not marked here; both are left to the caller.
void TRepresentiveNValueCalcData::ApplyDefaultMethod()
{
    TRepresentiveNValueCalcObject* object = GetNValueObject();
    if (!object)
        return;
    method_ = object->GetDefaultMethod();
    RecalculateAndNotify();
}

// Tells which rule really produced the result. Discriminant is answered from the column, as only
// the calculation knows which way its tests went.
ecCalcMethod TRepresentiveNValueCalcData::GetAppliedMethod() const
{
    const ecCalcMethod method = GetCalcMethod();
    TResultColumn* column = GetTypedResultColumn();
    if (method == ecCalcMethod::discriminant)
        return column ? column->GetAppliedMethod() : ecCalcMethod::undefined;
    // A layer of one value has no deviation: its value is the mean, and
    // saying otherwise misleads. A column not yet calculated says nothing.
    if (method == ecCalcMethod::average_minus_half_s_dev && column &&
        column->GetAppliedMethod() == ecCalcMethod::average)
        return ecCalcMethod::average;
    return method;
}

int32_t TRepresentiveNValueCalcData::GetCount() const
{
    auto* column = dynamic_cast<TCountColumn*>(GetColumn(countColumn_));
    return column ? column->GetCount() : quarn::NoValueInt;
}

double TRepresentiveNValueCalcData::FloatAt(int index) const
{
    auto* column = dynamic_cast<TFloatColumn*>(GetColumn(index));
    return column ? column->GetData() : quarn::NoValueDouble;
}

double TRepresentiveNValueCalcData::GetMean() const
{
    return FloatAt(meanColumn_);
}

double TRepresentiveNValueCalcData::GetMin() const
{
    return FloatAt(minColumn_);
}

double TRepresentiveNValueCalcData::GetMax() const
{
    return FloatAt(maxColumn_);
}

double TRepresentiveNValueCalcData::GetStandardDeviation() const
{
    return FloatAt(stdDevColumn_);
}

double TRepresentiveNValueCalcData::GetVariationCoefficient() const
{
    return FloatAt(variationColumn_);
}

std::shared_ptr<TNValue> TRepresentiveNValueCalcData::GetNValue(int index) const
{
    if (index < 0 || index >= GetNValueCount())
        return {};
    return nValues_[static_cast<size_t>(index)];
}

// Nothing is recalculated, since the steps only divide values for counting and no statistic uses
// them.
void TRepresentiveNValueCalcData::SetFrequencySteps(const std::vector<int32_t>& steps)
{
    if (&steps == &frequencySteps_ || steps == frequencySteps_)
        return;
    frequencySteps_ = steps;
    markDocumentModified();
}

// Fills one more bin than there are steps, the last for values above the final step. Step limits
// are inclusive within the epsilon: with steps 10 and 20, a value of 10 goes to bin 0, 10.5 to bin
// 1 and 25 to bin 2. Without steps everything falls into a single bin.
void TRepresentiveNValueCalcData::CountBins(std::vector<int>& counts, bool rejected)
{
    const size_t k = frequencySteps_.size();
    counts.assign(k + 1, 0);
    const double eps = quarn::DoubleEpsilon();
    for (const auto& entry : nValues_) {
        // Must come before the checks below, because it can change the result and set the reject
        // mark. An entry rejected by the upper limit then has no value and is counted in neither
        // distribution.
        entry->Calculate();
        const double value = entry->GetResult();
        if (entry->GetReject() != rejected || quarn::IsNoValueDouble(value))
            continue;
        size_t bin = k;
        for (size_t j = 0; j < k; ++j) {
            if (value - static_cast<double>(frequencySteps_[j]) <= eps) {
                bin = j;
                break;
            }
        }
        ++counts[bin];
    }
}

void TRepresentiveNValueCalcData::CountFrequencies(std::vector<int>& counts)
{
    CountBins(counts, false);
}

void TRepresentiveNValueCalcData::CountRejectedFrequencies(std::vector<int>& counts)
{
    CountBins(counts, true);
}

} // namespace calc

namespace calc {

// Returns whether the mark changed, so a caller can skip its follow-up work when it did not.
bool representive_n_value::TNValue::ChangeReject(bool reject)
{
    if (reject == GetReject())
        return false;
    SetReject(reject);
    markDocumentModified();
    return true;
}

bool representive_n_value::TNValue::ChangeComment(const QString& comment)
{
    if (comment == GetComment())
        return false;
    SetComment(comment);
    markDocumentModified();
    return true;
}

bool TRepresentiveNValueCalcData::ChangeRemark(const QString& comment)
{
    if (comment == GetComment())
        return false;
    SetComment(comment);
    markDocumentModified();
    return true;
}

// Stores a typed value together with its remark and returns false when both are unchanged. The
// value lasts under the user method, where TResultColumn::Calculate leaves it alone; under
// average, for one, that method puts the mean in its place.
bool TRepresentiveNValueCalcData::ChangeDirectValue(double value, const QString& comment)
{
    representive_n_value::TResultColumn* result = GetTypedResultColumn();
    if (!result)
        return false;
    const double old = result->GetResultValue();
    // Two missing values count as equal, so confirming an empty field does not mark the document
    // modified.
    const bool same = (quarn::IsNoValueDouble(old) && quarn::IsNoValueDouble(value)) || old == value;
    if (same && comment == GetComment())
        return false;
    // Opened before the value is stored, so that value and recalculation count as one change with
    // a single announcement.
    TChangeScope scope(GetCalc());
    result->SetValue(value);
    SetComment(comment);
    markDocumentModified();
    RecalculateAndNotify();
    return true;
}

} // namespace calc
