/*
 * Turns the step-by-step record of a penetration test into the counts, lengths and N values of one
 * depth row, and reads, writes and exposes both kinds of data. A row is filled by
 * CopyFromTestData, which takes the record's totals when the depths agree and otherwise sums the
 * steps inside the row's range. It then derives the corrected count and length from the measured
 * ones, using the soil type and the owner's settings. An empty number is a marker value
 * throughout, so arithmetic tests for it first. The indexed getters and setters share one fixed
 * numbering of values.
 */
#include "organize/Sptdata.h"

#include "dataio/Xmldocument.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "organize/Spt.h"
#include "values/Numformat.h"
#include "values/Valiant.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn::param {

// Any text other than "within" reads as without, and the result is true even then, so an unknown
// setting never stops a load.
bool TSetParamFuncObject<organize::ecCalcLayerSptMethod, QString>::FromText(
    const QString& text, organize::ecCalcLayerSptMethod& value) const
{
    value = text == u"within" ? organize::ecCalcLayerSptMethod::within : organize::ecCalcLayerSptMethod::without;
    return true;
}

bool TSetParamFuncObject<organize::ecCalcLayerSptMethod, QString>::ToText(organize::ecCalcLayerSptMethod value,
                                                                           QString& text) const
{
    text = value == organize::ecCalcLayerSptMethod::within ? QStringLiteral("within") : QStringLiteral("without");
    return true;
}

// Unrecognised text, an empty one included, falls back to none and still reports success; a file
// with an unknown mode therefore loads with the correction switched off.
bool TSetParamFuncObject<organize::ecAutocorrectGravelSPT, QString>::FromText(
    const QString& text, organize::ecAutocorrectGravelSPT& value) const
{
    if (text == u"min_range_x3")
        value = organize::ecAutocorrectGravelSPT::min_range_x3;
    else if (text == u"xD")
        value = organize::ecAutocorrectGravelSPT::xD;
    else
        value = organize::ecAutocorrectGravelSPT::none;
    return true;
}

bool TSetParamFuncObject<organize::ecAutocorrectGravelSPT, QString>::ToText(organize::ecAutocorrectGravelSPT value,
                                                                             QString& text) const
{
    switch (value) {
    case organize::ecAutocorrectGravelSPT::min_range_x3:
        text = QStringLiteral("min_range_x3");
        break;
    case organize::ecAutocorrectGravelSPT::xD:
        text = QStringLiteral("xD");
        break;
    // An enumerator outside the named ones is written as "none", which FromText reads back as no
    // correction.
    default:
        text = QStringLiteral("none");
        break;
    }
    return true;
}

} // namespace quarn::param

namespace organize {

namespace {

constexpr int32_t kNoValue = quarn::NoValueInt;
constexpr double kNoReal = quarn::NoValueDouble;

// Infinity and NaN count as empty too, so a failed division cannot spread into stored counts or
// texts.
bool isNoReal(double value)
{
    return quarn::IsNoValueDouble(value) || !std::isfinite(value);
}

// Millimetres from the record's top down to the depth (raw depths hold
// 0.00001 m); no value when either depth is empty.
int64_t offsetMm(const quarn::TDepth& depth, const quarn::TDepth& top)
{
    // The marker is the smallest 64-bit number, which no difference of two depths divided by 100
    // can reach; callers compare with kNoOffset before using the result.
    if (depth.IsNoValue() || top.IsNoValue())
        return std::numeric_limits<int64_t>::min();
    // Widening before the subtraction keeps it from overflowing. With a top at raw 115000 and a
    // depth at raw 145000 the difference is 30000, giving 300 mm. A depth above the top gives a
    // negative offset, and fractions of a millimetre are cut towards zero.
    return (static_cast<int64_t>(depth.GetRawValue()) - top.GetRawValue()) / 100;
}

constexpr int64_t kNoOffset = std::numeric_limits<int64_t>::min();

// A real as a 32-bit integer rounded to the nearest; no value when it does
// not fit.
int32_t roundedLength(double value)
{
    if (isNoReal(value))
        return kNoValue;
    const double rounded = quarn::RoundByMode(value, 0, 0);
    // The range is tested while the value is still a double, because casting one that does not fit
    // a 32-bit integer is undefined. The lower limit leaves out -2147483648.
    if (!(rounded >= -2147483647.0 && rounded <= 2147483647.0))
        return kNoValue;
    const auto result = static_cast<int32_t>(rounded);
    return result == kNoValue ? kNoValue : result;
}

// Differs from roundedLength only in cutting the fraction: 299.7 becomes 299 here. Used for the
// measured length, while the corrected one is rounded.
int32_t truncatedLength(double value)
{
    if (isNoReal(value))
        return kNoValue;
    const double cut = std::trunc(value);
    if (!(cut >= -2147483647.0 && cut <= 2147483647.0))
        return kNoValue;
    const auto result = static_cast<int32_t>(cut);
    return result == kNoValue ? kNoValue : result;
}

// Only these three types let AutoCorrect change a count; by_layer is not among them and has to be
// resolved to the layer's type beforehand.
bool isGravelly(ecRockSoilType type)
{
    return type == ecRockSoilType::gravel || type == ecRockSoilType::gravely_soil ||
           type == ecRockSoilType::sand_gravel;
}

quarn::TValiant realValue(double value)
{
    quarn::TValiant v(quarn::ecValiantType::float_);
    if (isNoReal(value))
        v.SetNoValue();
    else
        v.SetDouble(value);
    return v;
}

quarn::TValiant intValue(int32_t value)
{
    quarn::TValiant v(quarn::ecValiantType::numeric);
    if (quarn::IsNoValue(value))
        v.SetNoValue();
    else
        v.SetInt(value);
    return v;
}

// The depth with all its decimals, so that the value gives the depth back.
quarn::TValiant depthValue(const quarn::TDepth& depth)
{
    return quarn::TValiant(static_cast<const quarn::TFixFloat&>(depth));
}

// Carries the N value as a fixed-point number with one decimal, unlike realValue, which keeps a
// floating-point value.
quarn::TValiant nValue(double n)
{
    quarn::TValiant v(quarn::ecValiantType::fix_float, 1);
    if (isNoReal(n))
        v.SetNoValue();
    else
        v.SetDouble(n);
    return v;
}

QString realText(double value)
{
    return isNoReal(value) ? QString() : quarn::FormatFloatDecimalsDot(value, 8, true);
}

QString intText(int32_t value)
{
    return quarn::IsNoValue(value) ? QString() : QString::number(value);
}

// The result of ToText is not looked at: if it leaves the text alone, the name is an empty string.
QString rockSoilName(ecRockSoilType type)
{
    QString text;
    quarn::param::TSetParamFuncObject<ecRockSoilType, QString>().ToText(type, text);
    return text;
}

// The position in this table is the value index used by GetValue, GetValueText, SetValue and
// FindValueIndex. Inserting or moving a name means renumbering the cases of all of them, and
// kNameCount has to stay equal to the number of entries because it bounds the lookups.
const QString kNames[] = {
    QStringLiteral("地点"),
    QStringLiteral("層区分"),
    QStringLiteral("SPT_ID"),
    QStringLiteral("上端深度"),
    QStringLiteral("下端深度"),
    QStringLiteral("中央深度"),
    QStringLiteral("土質区分"),
    QStringLiteral("打撃回数"),
    QStringLiteral("貫入量"),
    QStringLiteral("補正打撃回数"),
    QStringLiteral("補正貫入量"),
    QStringLiteral("n_value"),
    QStringLiteral("corrective_n_value"),
    QStringLiteral("n_value_text"),
    QStringLiteral("corrective_n_value_text"),
    QStringLiteral("自動礫補正"),
    QStringLiteral("手動補正"),
    QStringLiteral("補正コメント"),
    QStringLiteral("棄却"),
    QStringLiteral("コメント"),
};
constexpr int kNameCount = 20;

} // namespace

// Scales the blows to a penetration of 300 mm: 50 blows over 200 mm give 50 * 300 / 200 = 75. A
// penetration of zero or less gives no value instead of a division by zero.
double CalcSptNValue(int32_t blows, int32_t penetration)
{
    if (quarn::IsNoValue(blows) || quarn::IsNoValue(penetration) || penetration <= 0)
        return kNoReal;
    // The 300.0 makes the whole expression a double, so neither integer overflow nor integer
    // division can occur.
    return blows * 300.0 / penetration;
}

int32_t TruncateBlowCount(double count)
{
    if (isNoReal(count))
        return kNoValue;
    // Apportioned counts are sums of binary fractions: 5 may arrive as
    // 4.999999999999999 and must still count as 5 blows.
    const double nearest = std::round(count);
    // Within 1e-9 of a whole number the count snaps to it; otherwise the fraction is dropped, so
    // 4.7 blows count as 4.
    const double whole = std::fabs(count - nearest) < 1e-9 ? nearest : std::trunc(count);
    if (!(whole >= -2147483647.0 && whole <= 2147483647.0))
        return kNoValue;
    const auto result = static_cast<int32_t>(whole);
    return result == kNoValue ? kNoValue : result;
}

// ---------------------------------------------------------------------------

TSptDetail::TSptDetail()
    : TBasicObjectParam(QStringLiteral("spt_detail")), count(QStringLiteral("count"), kNoValue),
      length(QStringLiteral("length"), kNoValue), totalCount(QStringLiteral("total_count"), kNoValue),
      totalLength(QStringLiteral("total_length"), kNoValue), reject(QStringLiteral("reject"), false),
      comment(QStringLiteral("comment"), QString())
{
}

// Loading stops at the first field that fails, leaving the later ones as they were. A false result
// makes readSteps drop the step.
bool TSptDetail::LoadBody(quarn::TXmlNode* element)
{
    return count.Load(element, false) && length.Load(element, false) && totalCount.Load(element, false) &&
           totalLength.Load(element, false) && reject.Load(element, false) && comment.Load(element, false);
}

bool TSptDetail::SaveBody(quarn::TXmlNode* element)
{
    return count.Save(element) && length.Save(element) && totalCount.Save(element) && totalLength.Save(element) &&
           reject.Save(element) && comment.Save(element);
}

// ---------------------------------------------------------------------------

TSptTestData::TSptTestData(TSpt* owner)
    : TBasicIdParamedData(QStringLiteral("spt_test_data"), QStringLiteral("標準貫入試験オリジナル")), owner_(owner),
      siteId_(this, QStringLiteral("site_id")), stDepth_(QStringLiteral("st_depth")),
      edDepth_(QStringLiteral("ed_depth")), totalCount_(QStringLiteral("total_count"), kNoValue),
      totalLength_(QStringLiteral("total_length"), kNoValue)
{
}

// The owner comes from the argument, not from the source, and siteId_ is rebuilt with this object
// as its holder, so the copy does not point back at the source. Both step lists are copied by
// value.
TSptTestData::TSptTestData(TSpt* owner, const TSptTestData& source)
    : TBasicIdParamedData(source), details(source.details), detailsPer10cm(source.detailsPer10cm), owner_(owner),
      siteId_(this, source.siteId_), stDepth_(source.stDepth_), edDepth_(source.edDepth_),
      totalCount_(source.totalCount_), totalLength_(source.totalLength_)
{
}

TSptTestData::~TSptTestData() = default;

std::shared_ptr<TSptTestData> TSptTestData::CloneFor(const TSptTestData& source, TSpt* owner)
{
    return std::make_shared<TSptTestData>(owner, source);
}

namespace {

// A missing list is not an error and leaves the vector untouched, while a list that is present
// replaces its content, even when empty. Other children are skipped. If a step fails, the steps
// read before it stay in the vector.
bool readSteps(quarn::TXmlNode* element, const QString& name, std::vector<TSptDetail>& steps)
{
    quarn::TXmlNode* list = element->FindChild(name);
    if (!list)
        return true;
    steps.clear();
    steps.reserve(static_cast<size_t>(list->GetCount()));
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (!child || child->kind != quarn::XmlKindElement || child->name != u"spt_detail")
            continue;
        // Read in place: a test holds a step per 10 cm of every record.
        if (!steps.emplace_back().LoadNode(child)) {
            steps.pop_back();
            return false;
        }
    }
    return true;
}

// The list element is added even when there are no steps, so that reading it back clears the
// vector rather than leaving old steps in place.
bool writeSteps(quarn::TXmlNode* element, const QString& name, std::vector<TSptDetail>& steps)
{
    quarn::TXmlNode* list = element->AddChild(name);
    if (!list)
        return false;
    for (TSptDetail& step : steps) {
        if (!step.Save(list))
            return false;
    }
    return true;
}

} // namespace

bool TSptTestData::ReadXml(quarn::TXmlNode* element)
{
    if (!element || !siteId_.Load(element) || !stDepth_.Load(element, false) || !edDepth_.Load(element, false))
        return false;
    // The results of loading the totals are deliberately not part of the outcome, since totals
    // without a value are rebuilt from the steps below.
    totalCount_.Load(element, false);
    totalLength_.Load(element, false);
    if (!readSteps(element, QStringLiteral("details"), details) ||
        !readSteps(element, QStringLiteral("details_per_10cm"), detailsPer10cm))
        return false;
    // Must follow the reading of the details, which RecountTotals sums. One empty total is enough
    // to replace both, so that count and length always come from the same steps.
    if (quarn::IsNoValue(totalCount_.GetValue()) || quarn::IsNoValue(totalLength_.GetValue()))
        RecountTotals();
    return true;
}

bool TSptTestData::WriteXml(quarn::TXmlNode* element)
{
    return siteId_.Save(element) && stDepth_.Save(element) && edDepth_.Save(element) && totalCount_.Save(element) &&
           totalLength_.Save(element) && writeSteps(element, QStringLiteral("details"), details) &&
           writeSteps(element, QStringLiteral("details_per_10cm"), detailsPer10cm);
}

// Sums the steps that are not rejected, taking an empty count or length as nothing. Only details
// is used; detailsPer10cm does not contribute. Without any usable step both totals become 0, not
// empty.
void TSptTestData::RecountTotals()
{
    int64_t blows = 0;
    int64_t penetration = 0;
    for (const TSptDetail& step : details) {
        if (step.reject.GetValue())
            continue;
        if (!quarn::IsNoValue(step.count.GetValue()))
            blows += step.count.GetValue();
        if (!quarn::IsNoValue(step.length.GetValue()))
            penetration += step.length.GetValue();
    }
    // The sums run in 64 bits; one that does not fit 32 bits, or that would collide with the empty
    // marker, is stored as no value.
    auto fit = [](int64_t v) {
        return v > std::numeric_limits<int32_t>::max() || v <= kNoValue ? kNoValue : static_cast<int32_t>(v);
    };
    totalCount_ = fit(blows);
    totalLength_ = fit(penetration);
}

// ---------------------------------------------------------------------------

TSptData::TSptData(TSpt* owner)
    : TBasicSiteData(QStringLiteral("spt_data"), QStringLiteral("標準貫入試験")), owner_(owner),
      orgTestId_(this, QStringLiteral("org_test_id")),
      rockSoilType_(QStringLiteral("rock_soil_type"), ecRockSoilType::unknown),
      count_(QStringLiteral("count"), kNoReal), length_(QStringLiteral("length"), kNoValue),
      correctCount_(QStringLiteral("correct_count"), kNoReal),
      correctLength_(QStringLiteral("correct_length"), kNoValue),
      gravelCorrect_(QStringLiteral("gravel_correct"), false), manualCorrect_(QStringLiteral("manual_correct"), false),
      correctComment_(QStringLiteral("correct_comment"), QString())
{
    SetCode(QStringLiteral("A1219"));
}

// Tells the owner that this row now belongs to another site. A row without an owner, or whose
// order stamp is 0, changes its site without a notice.
void TSptData::OnSiteIdStored()
{
    if (owner_ && orderStamp_ != 0)
        owner_->RowSiteMoved(*this);
}

// As with the test data, the new owner is passed in and orgTestId_ is bound to this object, so a
// copy can be placed in another TSpt.
TSptData::TSptData(TSpt* owner, const TSptData& source)
    : TBasicSiteData(source), owner_(owner), orgTestId_(this, source.orgTestId_), rockSoilType_(source.rockSoilType_),
      count_(source.count_), length_(source.length_), correctCount_(source.correctCount_),
      correctLength_(source.correctLength_), gravelCorrect_(source.gravelCorrect_),
      manualCorrect_(source.manualCorrect_), correctComment_(source.correctComment_)
{
}

TSptData::~TSptData() = default;

std::shared_ptr<TSptData> TSptData::CloneFor(const TSptData& source, TSpt* owner)
{
    return std::make_shared<TSptData>(owner, source);
}

bool TSptData::ReadXml(quarn::TXmlNode* element)
{
    return TBasicSiteData::ReadXml(element) && orgTestId_.Load(element) && rockSoilType_.Load(element, false) &&
           count_.Load(element, false) && length_.Load(element, false) && correctCount_.Load(element, false) &&
           correctLength_.Load(element, false) && gravelCorrect_.Load(element, false) &&
           manualCorrect_.Load(element, false) && correctComment_.Load(element, false);
}

bool TSptData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicSiteData::WriteXml(element) && orgTestId_.Save(element) && rockSoilType_.Save(element) &&
           count_.Save(element) && length_.Save(element) && correctCount_.Save(element) &&
           correctLength_.Save(element) && gravelCorrect_.Save(element) && manualCorrect_.Save(element) &&
           correctComment_.Save(element);
}

// Gives the value in its own type for calculation, while GetValueText gives what is displayed. The
// two differ on purpose for some indices: 11 is the numeric N value here but the blow text there.
quarn::TValiant TSptData::GetValue(int valueIndex) const
{
    switch (valueIndex) {
    // A row whose site or layer cannot be found yields an empty name, so callers need no check of
    // their own.
    case 0: {
        TSite* site = GetSite();
        return quarn::TValiant(site ? site->GetName() : QString());
    }
    case 1: {
        TLayer* layer = GetLayer();
        return quarn::TValiant(layer ? layer->GetName() : QString());
    }
    case 2:
        return intValue(GetOrgTestId());
    case 3:
        return depthValue(GetStDepth());
    case 4:
        return depthValue(GetEdDepth());
    case 5:
        // The middle depth is computed on each call and has no field, which is why SetValue
        // ignores index 5.
        return depthValue(quarn::TDepth::Middle(GetStDepth(), GetEdDepth()));
    case 6:
        return quarn::TValiant(rockSoilName(GetRockSoilType()));
    case 7:
        return realValue(GetCount());
    case 8:
        return intValue(GetLength());
    case 9:
        return realValue(GetCorrectCount());
    case 10:
        return intValue(GetCorrectLength());
    case 11:
        return nValue(GetMeasuredNValue());
    case 12:
        return nValue(GetNValue());
    case 13:
        return quarn::TValiant(GetMeasuredBlowsText());
    case 14:
        return quarn::TValiant(GetNValueText());
    case 15:
        return intValue(IsGravelCorrect() ? 1 : 0);
    // The manual correction flag and its comment have names in the table but deliver an empty
    // value here; IsManualCorrect is what the correction itself reads.
    case 16:
    case 17:
        return quarn::TValiant();
    case 18:
        return intValue(GetReject() ? 1 : 0);
    case 19:
        return quarn::TValiant(GetComment());
    default:
        return quarn::TValiant(QString());
    }
}

QString TSptData::GetValueText(int valueIndex) const
{
    switch (valueIndex) {
    case 0:
    case 1:
    case 6:
    case 19:
        return GetValue(valueIndex).Format();
    case 3:
        return GetStDepth().GetText();
    case 4:
        return GetEdDepth().GetText();
    case 5:
        return quarn::TDepth::Middle(GetStDepth(), GetEdDepth()).GetText();
    case 7:
        return realText(GetCount());
    case 8:
        return intText(GetLength());
    case 9:
        return realText(GetCorrectCount());
    case 10:
        return intText(GetCorrectLength());
    // The N value and its text share one display form, so a table column shows the same whichever
    // of the two indices it uses.
    case 11:
    case 13:
        return GetMeasuredBlowsText();
    case 12:
    case 14:
        return GetNValueText();
    default:
        return QString();
    }
}

QString TSptData::GetValueKey(int valueIndex) const
{
    if (valueIndex < 0 || valueIndex >= kNameCount)
        return QString();
    return kNames[valueIndex];
}

// Stores single inputs and silently ignores derived or unsupported indices. An empty value clears
// a number or depth, and sets a flag to false. Changing a measured count or length here does not
// redo the correction; that happens in CopyFromTestData.
void TSptData::SetValue(int valueIndex, const quarn::TValiant& value)
{
    switch (valueIndex) {
    case 3:
        SetStDepth(value.IsEmpty() ? quarn::TDepth() : value.ToDepth());
        break;
    case 4:
        SetEdDepth(value.IsEmpty() ? quarn::TDepth() : value.ToDepth());
        break;
    case 7:
        count_ = value.IsEmpty() ? kNoReal : value.ToDouble();
        break;
    case 8:
        length_ = value.IsEmpty() ? kNoValue : value.ToInt();
        break;
    case 9:
        correctCount_ = value.IsEmpty() ? kNoReal : value.ToDouble();
        break;
    case 10:
        correctLength_ = value.IsEmpty() ? kNoValue : value.ToInt();
        break;
    case 15:
        gravelCorrect_ = !value.IsEmpty() && value.ToInt() != 0;
        break;
    case 18:
        SetReject(!value.IsEmpty() && value.ToInt() != 0);
        break;
    case 19:
        SetComment(value.Format());
        break;
    default:
        break;
    }
}

int32_t TSptData::FindValueIndex(const QString& key) const
{
    for (int i = 0; i < kNameCount; ++i) {
        // The two text forms cannot be looked up by key, though GetValueKey still returns their
        // names; the numeric N values at 11 and 12 can.
        if (i == 13 || i == 14)
            continue;
        if (kNames[i] == key)
            return i;
    }
    // An unknown key gives the empty marker and not -1, so the result has to be tested with
    // IsNoValue.
    return kNoValue;
}

// Blows are cut to whole ones before scaling: 12.6 blows over 300 mm give 12, not 12.6. GetNValue
// applies the same rule to the corrected pair.
double TSptData::GetMeasuredNValue() const
{
    return CalcSptNValue(TruncateBlowCount(GetCount()), GetLength());
}

double TSptData::GetNValue() const
{
    return CalcSptNValue(TruncateBlowCount(GetCorrectCount()), GetCorrectLength());
}

QString TSptData::GetNValueText() const
{
    const double n = GetNValue();
    if (isNoReal(n))
        return QString();
    // One decimal is shown below 10 and none from 10 on. The choice looks at the unrounded value,
    // so 9.96 still takes the one-decimal form.
    return n < 10.0 ? quarn::FormatFloatDecimalsDot(n, 1, false) : quarn::FormatFloatDecimalsDot(n, 0, false);
}

QString TSptData::GetBlowsText() const
{
    return FormatNValue300(TruncateBlowCount(GetCorrectCount()), GetCorrectLength(), false);
}

QString TSptData::GetMeasuredBlowsText() const
{
    return FormatNValue300(TruncateBlowCount(GetCount()), GetLength(), false);
}

// ---------------------------------------------------------------------------

void TSptData::CopyFromTestData(const TSptTestData& record)
{
    // The reject that a filling without penetration set is the automatic
    // one: a later filling that gives penetration takes it back.
    const bool hadNoLength = quarn::IsNoValue(GetLength());
    // With equal depths the stored totals are taken as they are and no step is cut. The tests for
    // empty depths keep two missing depths from passing as the same range.
    if (quarn::TBasicNumeric::Equals(GetStDepth(), record.GetStDepth()) &&
        quarn::TBasicNumeric::Equals(GetEdDepth(), record.GetEdDepth()) && !GetStDepth().IsNoValue() &&
        !GetEdDepth().IsNoValue()) {
        count_ = quarn::IsNoValue(record.GetTotalCount()) ? kNoReal : static_cast<double>(record.GetTotalCount());
        length_ = record.GetTotalLength();
        bool anyRejected = false;
        for (const TSptDetail& step : record.details)
            anyRejected = anyRejected || step.reject.GetValue();
        // A rejected step marks the row as corrected by hand, and AutoCorrect then leaves its
        // count alone. This has to be set before AutoCorrect runs. The other branch keeps the flag
        // as it was.
        manualCorrect_ = anyRejected;
    } else {
        FillFromDetails(record);
    }
    // Relies on hadNoLength having been read before the filling changed the length. A row that
    // already had a length keeps its reject mark.
    if (hadNoLength && !quarn::IsNoValue(GetLength()))
        SetReject(false);
    // Comes last because it reads the count, length and manual flag set above. If no correction
    // applies it returns the measured pair, so the corrected fields are filled as well.
    const TSum corrected = AutoCorrect(record);
    gravelCorrect_ = corrected.ok;
    correctCount_ = corrected.blows;
    correctLength_ = roundedLength(corrected.penetration);
}

// Sums the steps between the row's depths, as millimetres below the record's top. If either offset
// is unknown nothing is summed.
void TSptData::FillFromDetails(const TSptTestData& record)
{
    const int64_t top = offsetMm(GetStDepth(), record.GetStDepth());
    const int64_t bottom = offsetMm(GetEdDepth(), record.GetStDepth());
    TSum sum;
    if (top != kNoOffset && bottom != kNoOffset) {
        const auto clamp = [](int64_t v) {
            return static_cast<int32_t>(std::clamp<int64_t>(v, -2147483647LL, 2147483647LL));
        };
        int index = 0;
        // A row that starts above the record begins at 0, since steps have no negative positions.
        // Clamping precedes the narrowing to 32 bits, which could otherwise wrap a huge offset
        // into a valid-looking one.
        sum = SumDetailsInRange(record, index, clamp(std::max<int64_t>(top, 0)), clamp(bottom));
    }
    double blows = sum.blows;
    double penetration = sum.penetration;
    // Without penetration the blows mean nothing, so both are emptied together and the row is
    // rejected below.
    if (isNoReal(penetration) || penetration < 0.0001) {
        blows = kNoReal;
        penetration = kNoReal;
    }
    count_ = blows;
    length_ = truncatedLength(penetration);
    if (quarn::IsNoValue(GetLength()))
        SetReject(true);
}

// Adds up blows and penetration of the steps between lo and hi, in millimetres below the record's
// top. Steps that cross a limit contribute in proportion when the method is within, and nothing
// otherwise. The index is advanced for the caller, so consecutive ranges can be read in rising
// order without starting over.
TSptData::TSum TSptData::SumDetailsInRange(const TSptTestData& record, int& index, int32_t lo, int32_t hi) const
{
    const bool within = owner_ && owner_->GetCalcLsMethod() == ecCalcLayerSptMethod::within;
    const int count = record.GetDetailCount();
    if (index < 0)
        index = 0;
    // The end and running count of the last step before the index that has
    // both totals; steps without them add nothing and move nothing.
    double start = 0.0;
    double previousTotal = 0.0;
    for (int i = 0; i < index && i < count; ++i) {
        const TSptDetail& step = record.GetDetail(i);
        if (quarn::IsNoValue(step.totalCount.GetValue()) || quarn::IsNoValue(step.totalLength.GetValue()))
            continue;
        start = step.totalLength.GetValue();
        previousTotal = step.totalCount.GetValue();
    }
    double blows = 0.0;
    double penetration = 0.0;
    for (; index < count; ++index) {
        const TSptDetail& step = record.GetDetail(index);
        if (quarn::IsNoValue(step.totalCount.GetValue()) || quarn::IsNoValue(step.totalLength.GetValue()))
            continue;
        const double end = step.totalLength.GetValue();
        // The step's blows are taken from the running totals, so they match the stretch from start
        // to end even if the step's own count is empty.
        const double own = step.totalCount.GetValue() - previousTotal;
        if (!step.reject.GetValue()) {
            // A step ending exactly at hi does not come here; it is counted whole and consumed.
            if (end > hi) {
                if (start < hi && within) {
                    const double span = end - start;
                    if (span > 0.0) {
                        // Blows are assumed evenly spread over the step. With 10 blows from 100 to
                        // 200 and hi at 150, the part is 10 * 50 / 100 = 5. If lo is 120 as well,
                        // 10 * 20 / 100 = 2 is taken off, leaving 3 blows over 30 mm.
                        double part = own * (hi - start) / span;
                        if (start < lo)
                            part -= own * (lo - start) / span;
                        blows += part;
                    }
                    penetration += hi - std::max<double>(start, lo);
                }
                // Leaves without advancing the index, so that a following range starts with this
                // same step and can take its remaining part.
                break;
            }
            if (start < lo) {
                if (within && end > lo) {
                    // Only the part below lo counts: 10 blows from 100 to 200 with lo at 130 give
                    // 10 - 3 = 7 blows over 70 mm. The condition end > lo also guarantees a
                    // divisor above zero.
                    blows += own - own * (lo - start) / (end - start);
                    penetration += end - lo;
                }
            } else {
                if (!quarn::IsNoValue(step.count.GetValue()))
                    blows += step.count.GetValue();
                if (!quarn::IsNoValue(step.length.GetValue()))
                    penetration += step.length.GetValue();
            }
        }
        // Runs for rejected steps too: they add nothing, but the next step must still start at
        // their end and be charged only with its own blows.
        start = end;
        previousTotal = step.totalCount.GetValue();
    }
    TSum sum;
    sum.ok = blows > 0.000001;
    sum.blows = blows;
    sum.penetration = penetration;
    return sum;
}

// Splits the first 300 mm of the record into three sections and extends the lowest blow rate over
// the whole length. Sections with 10, 20 and 15 blows over 100 mm each give 3 * 10 = 30 blows over
// 300 mm.
TSptData::TSum TSptData::CorrectByMinRangeX3(const TSptTestData& record, const quarn::TDepth& top,
                                             const quarn::TDepth& bottom) const
{
    TSum result;
    if (record.GetDetailCount() == 0)
        return result;
    const int64_t lo = offsetMm(top, record.GetStDepth());
    const int64_t hi = offsetMm(bottom, record.GetStDepth());
    if (lo == kNoOffset || hi == kNoOffset)
        return result;
    double minimum = 10000.0;
    bool counted = false;
    // Shared by the three calls, which works because the sections are asked for from top to
    // bottom.
    int index = 0;
    for (int section = 0; section < 3; ++section) {
        const int32_t from = section * 100;
        const int32_t to = from + 100;
        const TSum sum = SumDetailsInRange(record, index, from, to);
        // A section takes part only if it lies wholly inside the row and has blows; one without
        // blows is left out instead of pulling the minimum down to 0.
        if (sum.ok && lo <= from && hi >= to && sum.penetration > 0.00001) {
            // Brings a partly covered section to 100 mm, so that 8 blows over 80 mm compare as 10.
            const double v = 100.0 * sum.blows / sum.penetration;
            if (!counted || v < minimum)
                minimum = v;
            counted = true;
        }
    }
    if (!counted)
        return result;
    result.ok = true;
    result.blows = 3.0 * minimum;
    result.penetration = 300.0;
    return result;
}

// Returns the pair to store as corrected, with ok set where a correction was made. A manual
// correction, a soil that is not gravelly or a missing owner leaves the measured pair unchanged.
TSptData::TSum TSptData::AutoCorrect(const TSptTestData& record) const
{
    TSum measured;
    measured.blows = GetCount();
    measured.penetration = quarn::IsNoValue(GetLength()) ? kNoReal : static_cast<double>(GetLength());
    if (IsManualCorrect() || !isGravelly(GetEffectiveRockSoilType()) || !owner_)
        return measured;
    switch (owner_->GetAutocorrect()) {
    case ecAutocorrectGravelSPT::min_range_x3:
        return CorrectByMinRangeX3(record, GetStDepth(), GetEdDepth());
    case ecAutocorrectGravelSPT::xD: {
        // A coefficient without value (or not finite) disables the mode, as
        // one of 0 or less does: 1.6e-307 would otherwise divide.
        const double coefficient = owner_->GetCorrectCoef();
        if (isNoReal(coefficient) || !(coefficient > 0.0))
            return measured;
        TSum result = measured;
        result.ok = true;
        // Only the blows are divided; the penetration stays. 30 blows with a coefficient of 1.5
        // become 20.
        result.blows = isNoReal(GetCount()) ? kNoReal : GetCount() / coefficient;
        // Dividing by a tiny coefficient can overflow to infinity, which is turned into the empty
        // marker before it is stored.
        if (isNoReal(result.blows))
            result.blows = kNoReal;
        return result;
    }
    default:
        return measured;
    }
}

// Replaces by_layer with the type of the row's layer. Without a layer by_layer itself comes back,
// which is not gravelly, so no automatic correction follows.
ecRockSoilType TSptData::GetEffectiveRockSoilType() const
{
    const ecRockSoilType type = GetRockSoilType();
    if (type != ecRockSoilType::by_layer)
        return type;
    TLayer* layer = GetLayer();
    return layer ? layer->GetType() : type;
}

} // namespace organize
