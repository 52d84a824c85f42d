#include "organize/Particlesizetest.h"

#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "document/Datamanager.h"
#include "document/Testdatamanager.h"
#include "organize/Deliveredvalue.h"
#include "organize/Simpletesttable.h"
#include "values/Numeric.h"
#include "values/Numformat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>

namespace organize {

namespace {

const QString kParticles = QStringLiteral("particles");
const QString kParticleElement = QStringLiteral("particle");

// Value keys 5 to 26 with their kinds.
struct TKeyFormat {
    const char16_t* key;
    quarn::ecValiantType kind;
    int decimals;
};

constexpr std::array<TKeyFormat, 22> kKeys{{
    {u"boulder", quarn::ecValiantType::fix_float, 1},
    {u"cobble", quarn::ecValiantType::fix_float, 1},
    {u"coarse_gravel", quarn::ecValiantType::fix_float, 1},
    {u"medium_gravel", quarn::ecValiantType::fix_float, 1},
    {u"fine_gravel", quarn::ecValiantType::fix_float, 1},
    {u"coarse_sand", quarn::ecValiantType::fix_float, 1},
    {u"medium_sand", quarn::ecValiantType::fix_float, 1},
    {u"fine_sand", quarn::ecValiantType::fix_float, 1},
    {u"silt", quarn::ecValiantType::fix_float, 1},
    {u"clay", quarn::ecValiantType::fix_float, 1},
    {u"fine_pc", quarn::ecValiantType::fix_float, 1},
    {u"stone", quarn::ecValiantType::fix_float, 1},
    {u"gravel", quarn::ecValiantType::fix_float, 1},
    {u"sand", quarn::ecValiantType::fix_float, 1},
    // Three decimals: the sieves go down to 0.425 and 0.075 mm.
    {u"max_size", quarn::ecValiantType::fix_float, TParticleSizeTest::kMaxSizeDecimals},
    {u"uc", quarn::ecValiantType::float_, 0},
    {u"uc_dash", quarn::ecValiantType::float_, 0},
    {u"D60", quarn::ecValiantType::float_, 0},
    {u"D50", quarn::ecValiantType::float_, 0},
    {u"D30", quarn::ecValiantType::float_, 0},
    {u"D20", quarn::ecValiantType::float_, 0},
    {u"D10", quarn::ecValiantType::float_, 0},
}};

// The fractions and their bounds in mm, in the order they are computed.
struct TFractionBounds {
    int valueIndex;
    double lower;
    double upper;
};

constexpr std::array<TFractionBounds, 14> kFractions{{
    {5, 300, 1000000},
    {6, 75, 300},
    {7, 19, 75},
    {8, 4.75, 19},
    {9, 2, 4.75},
    {10, 0.85, 2},
    {11, 0.25, 0.85},
    {12, 0.075, 0.25},
    {13, 0.005, 0.075},
    {14, 0, 0.005},
    {15, 0, 0.075},
    {16, 75, 1000000},
    {17, 2, 75},
    {18, 0.075, 2},
}};

// The sheet items of the particle-size layout and their values.
struct TSheetItem {
    const char16_t* item;
    int valueIndex;
};

constexpr std::array<TSheetItem, 16> kSheetItems{{
    {u"粒径加積曲線_粗礫分", 7},
    {u"粒径加積曲線_中礫分", 8},
    {u"粒径加積曲線_細礫分", 9},
    {u"粒径加積曲線_粗砂分", 10},
    {u"粒径加積曲線_中砂分", 11},
    {u"粒径加積曲線_細砂分", 12},
    {u"粒径加積曲線_シルト分", 13},
    {u"粒径加積曲線_粘土分", 14},
    {u"粒径加積曲線_最大粒径", 19},
    {u"粒径加積曲線_粒径60", 22},
    {u"粒径加積曲線_粒径50", 23},
    {u"粒径加積曲線_粒径30", 24},
    {u"粒径加積曲線_粒径10", 26},
    {u"粒径加積曲線_均等係数", 20},
    {u"粒径加積曲線_曲率係数", 21},
    {u"粒径加積曲線_石分の重量百分率", 16},
}};

double readReal(quarn::TXmlElementReader& reader, const QString& name)
{
    const double value = reader.ReadFloat(name, quarn::NoValueDouble);
    return std::isfinite(value) ? value : quarn::NoValueDouble;
}

// The number a sheet gives for the value, with the digits it is delivered
// with (63.0 stays 63.0, not 63). The value starts again from its own kind,
// so that the digits of an earlier reading do not outlive it.
void setDelivered(TSimpleData* row, int valueIndex, double number, const QString& text)
{
    const size_t key = static_cast<size_t>(valueIndex - 5);
    if (valueIndex >= 5 && key < kKeys.size())
        row->SetValue(valueIndex, quarn::TValiant(kKeys[key].kind, kKeys[key].decimals));
    row->SetDeliveredNumber(valueIndex, number, text);
}

bool isEqual(double a, double b)
{
    return std::fabs(a - b) <= quarn::DoubleEpsilon();
}

bool isValue(double value)
{
    return !quarn::IsNoValueDouble(value);
}

// The points of every child of the group with the name, each from its two
// items; a child without both numbers (-1 is none) gives no point.
void readPoints(std::vector<TParticle>& points, quarn::TXmlNode* group, const QString& name, const QString& sizeItem,
                const QString& percentItem)
{
    for (quarn::TXmlNode* child = group->FindChild(name); child; child = group->FindNextSibling()) {
        quarn::TXmlElementReader reader(child);
        const double size = NonNegativeOrNone(readReal(reader, sizeItem));
        const double percent = NonNegativeOrNone(readReal(reader, percentItem));
        if (isValue(size) && isValue(percent))
            points.emplace_back(size, percent);
    }
}

void sortPoints(std::vector<TParticle>& points)
{
    std::stable_sort(points.begin(), points.end(),
                     [](const TParticle& a, const TParticle& b) { return a.size.GetValue() < b.size.GetValue(); });
}

// The particle-size layout: its curve group, or null.
quarn::TXmlNode* curveOfSheet(quarn::TXmlNode* element)
{
    quarn::TXmlNode* info = element->FindChild(QStringLiteral("試験情報"));
    return info ? info->FindChild(QStringLiteral("粒径加積曲線")) : nullptr;
}

void readCurveOfSheet(std::vector<TParticle>& points, quarn::TXmlNode* curve)
{
    readPoints(points, curve, QStringLiteral("粒径加積曲線_ふるい分析"), QStringLiteral("粒径加積曲線ふるい分析_粒径"),
               QStringLiteral("粒径加積曲線ふるい分析_通過百分率"));
    readPoints(points, curve, QStringLiteral("粒径加積曲線_沈降分析"), QStringLiteral("粒径加積曲線沈降分析_粒径"),
               QStringLiteral("粒径加積曲線沈降分析_通過百分率"));
    sortPoints(points);
}

// The B0132 layout: the points of the stones and of the part passing 75 mm.
void readCurveOfStoneSheet(std::vector<TParticle>& points, quarn::TXmlNode* info)
{
    readPoints(points, info, QStringLiteral("粒径75mm以上石分ふるい分析"), QStringLiteral("ふるい分析_ふるい"),
               QStringLiteral("ふるい分析_通過質量百分率"));
    readPoints(points, info, QStringLiteral("粒径75mmふるい通過分分析結果合成"), QStringLiteral("分析結果合成_ふるい"),
               QStringLiteral("分析結果合成_通過質量百分率"));
    sortPoints(points);
}

} // namespace

bool OnlySievedFrom(double size)
{
    return size - 0.075 > -quarn::DoubleEpsilon();
}

namespace {

// How a curve is read below its finest point. Builds before this one drew
// a line from the origin to a finest point at 0.075 mm and gave silt and
// clay from it, though such a sample was only sieved; the old-project check
// must still know what they stored.
enum class TBelowFinest { unmeasured, earlierBuilds };

// The mass percentage between two sizes (mm) on the ascending points, a
// fixed-decimal number with 1 decimal; no value where the curve cannot tell
// or the number does not fit.
quarn::TValiant fractionOfCurve(const std::vector<TParticle>& points, double lower, double upper,
                                TBelowFinest below = TBelowFinest::unmeasured)
{
    quarn::TValiant value(quarn::ecValiantType::fix_float, 1);
    const int n = static_cast<int>(points.size());
    const auto s = [&points](int i) { return points[static_cast<size_t>(i)].size.GetValue(); };
    const auto p = [&points](int i) { return points[static_cast<size_t>(i)].percent.GetValue(); };
    double low = 0.0;
    int i = 0;
    for (; i < n; ++i) {
        if (isEqual(s(i), lower)) {
            low = p(i);
            break;
        }
        if (s(i) > lower) {
            if (below == TBelowFinest::unmeasured && i == 0 && OnlySievedFrom(s(0))) {
                // The finest point is the 75 µm sieve or coarser: nothing
                // below it was measured (no sedimentation), so a share that
                // reaches below it is unknown; a line through the origin
                // would make it up. The share below the point itself (the
                // fines, at 0.075 mm) is the point's percentage.
                if (lower != 0.0 || !isEqual(upper, s(0))) {
                    value.SetNoValue();
                    return value;
                }
            }
            if (below == TBelowFinest::earlierBuilds && i == 0 && s(0) - 0.075 >= quarn::DoubleEpsilon()) {
                // As the earlier builds read a finest point above the fines
                // (the block above answers every such case now): nothing of
                // silt and clay, the fines as the point's percentage.
                if (upper == 0.005 || (lower == 0.005 && upper == 0.075)) {
                    value.SetNoValue();
                    return value;
                }
                if (lower == 0 && upper == 0.075) {
                    value.SetDouble(p(0));
                    return value;
                }
            }
            low = i == 0 ? lower * p(0) / s(0) : quarn::InterpolateLinear(s(i - 1), p(i - 1), s(i), p(i), lower);
            break;
        }
    }
    if (i == n) {
        value.SetDouble(0.0);
        return value;
    }
    double high = 100.0;
    for (int j = i; j < n; ++j) {
        if (isEqual(s(j), upper)) {
            high = p(j);
            break;
        }
        if (s(j) > upper) {
            high = j == 0 ? upper * p(0) / s(0) : quarn::InterpolateLinear(s(j - 1), p(j - 1), s(j), p(j), upper);
            break;
        }
    }
    // Delivered points reach here unchecked: a number that does not fit the
    // fixed-decimal word is no value rather than undefined.
    const double scaled = quarn::RoundByMode(10.0 * (high - low), 0, 0);
    if (!std::isfinite(scaled) || scaled > std::numeric_limits<int32_t>::max() ||
        scaled < std::numeric_limits<int32_t>::min() || static_cast<int32_t>(scaled) == quarn::NoValueInt ||
        quarn::IsNoValueDouble(low) || quarn::IsNoValueDouble(high)) {
        value.SetNoValue();
    } else {
        value.SetFixed(static_cast<int32_t>(scaled), 1);
    }
    return value;
}

// The size (mm) at which the ascending points pass the percentage, rounded
// to 4 decimals; the no-value real where the curve cannot tell.
double diameterOfCurve(const std::vector<TParticle>& points, double percent,
                       TBelowFinest below = TBelowFinest::unmeasured)
{
    double diameter = quarn::NoValueDouble;
    for (size_t i = 0; i < points.size(); ++i) {
        const TParticle& point = points[i];
        if (isEqual(point.percent.GetValue(), percent)) {
            diameter = point.size.GetValue();
            break;
        }
        if (point.percent.GetValue() > percent) {
            const TParticle& first = points.front();
            // Below the finest point of a sample only sieved nothing was
            // measured: the line through the origin would make the size up
            // (D20 0.019 mm at 79 % fines, and a permeability from it).
            if (i == 0 && below == TBelowFinest::unmeasured && OnlySievedFrom(first.size.GetValue()))
                break;
            diameter = i == 0 ? percent * first.size.GetValue() / first.percent.GetValue()
                              : quarn::InterpolateLinear(points[i - 1].percent.GetValue(), points[i - 1].size.GetValue(),
                                                         point.percent.GetValue(), point.size.GetValue(), percent);
            break;
        }
    }
    if (!isValue(diameter) || !std::isfinite(diameter))
        return quarn::NoValueDouble;
    quarn::TFixFloat rounded(4);
    rounded.SetValue(diameter);
    return rounded.GetValue();
}

// The diameters with the percentage each is read at.
constexpr std::array<std::pair<int, double>, 5> kDiameters{{
    {TParticleSizeTest::kD60, 60.0},
    {TParticleSizeTest::kD50, 50.0},
    {TParticleSizeTest::kD30, 30.0},
    {TParticleSizeTest::kD20, 20.0},
    {TParticleSizeTest::kD10, 10.0},
}};

const TFractionBounds* boundsOf(int valueIndex)
{
    for (const TFractionBounds& bounds : kFractions)
        if (bounds.valueIndex == valueIndex)
            return &bounds;
    return nullptr;
}

bool isFraction(int valueIndex)
{
    return boundsOf(valueIndex) != nullptr;
}

bool sameValue(const quarn::TValiant& a, const quarn::TValiant& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() == b.IsEmpty();
    return std::fabs(a.ToDouble() - b.ToDouble()) < 1e-9;
}

std::vector<TParticle> pointsOf(const TParticleSizeData& row)
{
    std::vector<TParticle> points;
    points.reserve(static_cast<size_t>(row.GetParticleCount()));
    for (int i = 0; i < row.GetParticleCount(); ++i)
        points.push_back(*row.GetParticle(i));
    return points;
}

// Whether every fraction of the row is what the earlier builds computed
// from its own curve.
bool fractionsAreTheCurves(const TParticleSizeData& row)
{
    const std::vector<TParticle> points = pointsOf(row);
    for (const TFractionBounds& bounds : kFractions) {
        if (!sameValue(row.GetValue(bounds.valueIndex),
                       fractionOfCurve(points, bounds.lower, bounds.upper, TBelowFinest::earlierBuilds)))
            return false;
    }
    return true;
}

// Whether a fraction of the row holds what the earlier builds made up below
// a finest point at 0.075 mm or coarser, where the curve now gives nothing.
bool holdsUnmeasuredFraction(const TParticleSizeData& row)
{
    if (row.GetParticleCount() == 0 || !OnlySievedFrom(row.GetParticle(0)->size.GetValue()))
        return false;
    const std::vector<TParticle> points = pointsOf(row);
    for (const TFractionBounds& bounds : kFractions) {
        const quarn::TValiant stored = row.GetValue(bounds.valueIndex);
        if (!stored.IsEmpty() && fractionOfCurve(points, bounds.lower, bounds.upper).IsEmpty() &&
            sameValue(stored, fractionOfCurve(points, bounds.lower, bounds.upper, TBelowFinest::earlierBuilds)))
            return true;
    }
    return false;
}

// Empties each fraction of the row that the curve cannot give (below a
// finest point at 0.075 mm or coarser) but that holds what the earlier
// builds' line through the origin made up there, unless delivered says the
// sheet delivers it; a value the user typed over it stays. The number
// emptied.
int forgetMadeUpFractions(TParticleSizeData& row, const std::function<bool(int)>& delivered)
{
    if (row.GetParticleCount() == 0 || !OnlySievedFrom(row.GetParticle(0)->size.GetValue()))
        return 0;
    const std::vector<TParticle> points = pointsOf(row);
    int forgotten = 0;
    for (const TFractionBounds& bounds : kFractions) {
        const quarn::TValiant stored = row.GetValue(bounds.valueIndex);
        if (stored.IsEmpty() || delivered(bounds.valueIndex) ||
            !fractionOfCurve(points, bounds.lower, bounds.upper).IsEmpty() ||
            !sameValue(stored, fractionOfCurve(points, bounds.lower, bounds.upper, TBelowFinest::earlierBuilds)))
            continue;
        quarn::TValiant blank = stored;
        blank.SetNoValue();
        row.SetValue(bounds.valueIndex, blank);
        ++forgotten;
    }
    return forgotten;
}

// The diameters of the row (a bit per value index) that hold what the
// earlier builds' line through the origin gave below a finest point at
// 0.075 mm or coarser, where the curve now gives none.
uint32_t madeUpDiameters(const TParticleSizeData& row)
{
    if (row.GetParticleCount() == 0 || !OnlySievedFrom(row.GetParticle(0)->size.GetValue()))
        return 0;
    const std::vector<TParticle> points = pointsOf(row);
    uint32_t found = 0;
    for (const auto& [index, percent] : kDiameters) {
        const quarn::TValiant stored = row.GetValue(index);
        if (stored.IsEmpty() || isValue(diameterOfCurve(points, percent)))
            continue;
        const double old = diameterOfCurve(points, percent, TBelowFinest::earlierBuilds);
        if (isValue(old) && std::fabs(stored.ToDouble() - old) < 1e-9)
            found |= 1u << index;
    }
    return found;
}

// Whether a stored real is the number computed: a project keeps a real to
// 8 digits (0.40909091).
bool sameReal(double a, double b)
{
    return std::fabs(a - b) <= 1e-7 * std::max(std::fabs(a), std::fabs(b)) + 1e-8;
}

// Whether the row's maximum size may be a sheet's cut to 2 decimals by the
// earlier builds: a sieve of its curve rounds to it without being it.
bool maxSizeMayBeCut(const TParticleSizeData& row)
{
    const quarn::TValiant maxSize = row.GetValue(TParticleSizeTest::kMaxSize);
    if (maxSize.IsEmpty())
        return false;
    const double stored = maxSize.ToDouble();
    for (int i = 0; i < row.GetParticleCount(); ++i) {
        const double size = row.GetParticle(i)->size.GetValue();
        if (std::fabs(size - stored) > 1e-9 && std::fabs(quarn::RoundByMode(size, 0, 2) - stored) < 1e-9)
            return true;
    }
    return false;
}

} // namespace

TParticle::TParticle()
    : TBasicObjectParam(QStringLiteral("particle")), size(QStringLiteral("particle_size"), 0.0),
      percent(QStringLiteral("mass_percent"), 0.0)
{
}

TParticle::TParticle(double sizeValue, double percentValue) : TParticle()
{
    size = sizeValue;
    percent = percentValue;
}

bool TParticle::LoadBody(quarn::TXmlNode* element)
{
    return size.Load(element, false) && percent.Load(element, false);
}

bool TParticle::SaveBody(quarn::TXmlNode* element)
{
    return size.Save(element) && percent.Save(element);
}

// ---------------------------------------------------------------------------

TParticleSizeData::TParticleSizeData(TBasicTest* owner)
    : TSimpleData(owner, QStringLiteral("particle_size_data"), QStringLiteral("粒度試験"))
{
}

TParticleSizeData::TParticleSizeData(TBasicTest* owner, const TParticleSizeData& source)
    : TSimpleData(owner, source), particles_(source.particles_)
{
}

TParticleSizeData::~TParticleSizeData() = default;

bool TParticleSizeData::ReadXml(quarn::TXmlNode* element)
{
    if (!TSimpleData::ReadXml(element))
        return false;
    if (!ReadCurvePoints(element, kParticles, kParticleElement, particles_))
        return false;
    SortParticles();
    // Earlier builds kept the maximum size with 2 decimals: widened, a
    // sheet read again keeps its third (0.425, not 0.43).
    quarn::TValiant maxSize = GetValue(TParticleSizeTest::kMaxSize);
    if (maxSize.GetType() == static_cast<int32_t>(quarn::ecValiantType::fix_float) &&
        maxSize.GetDecimals() < TParticleSizeTest::kMaxSizeDecimals) {
        quarn::TValiant wider(quarn::ecValiantType::fix_float, TParticleSizeTest::kMaxSizeDecimals);
        if (!maxSize.IsEmpty())
            wider.SetDouble(maxSize.ToDouble());
        SetValue(TParticleSizeTest::kMaxSize, wider);
    }
    return true;
}

bool TParticleSizeData::WriteXml(quarn::TXmlNode* element)
{
    return TSimpleData::WriteXml(element) && WriteCurvePoints(element, kParticles, particles_);
}

std::shared_ptr<TSimpleData> TParticleSizeData::Clone(TBasicTest* owner) const
{
    return std::make_shared<TParticleSizeData>(owner, *this);
}

void TParticleSizeData::ClearValues()
{
    TSimpleData::ClearValues();
    particles_.clear();
}

void TParticleSizeData::SortParticles()
{
    std::stable_sort(particles_.begin(), particles_.end(),
                     [](const TParticle& a, const TParticle& b) { return a.size.GetValue() < b.size.GetValue(); });
}

const TParticle* TParticleSizeData::GetParticle(int index) const
{
    if (index < 0 || index >= static_cast<int>(particles_.size()))
        return nullptr;
    return &particles_[static_cast<size_t>(index)];
}

void TParticleSizeData::ComputeFraction(int valueIndex, double lower, double upper)
{
    SetValue(valueIndex, fractionOfCurve(particles_, lower, upper));
}

void TParticleSizeData::ComputeDiameterAt(int valueIndex, double percent)
{
    if (!GetValue(valueIndex).IsEmpty())
        return;
    // At the curve's precision, whatever digits a diameter delivered here
    // before had.
    SetComputedNumber(valueIndex, diameterOfCurve(particles_, percent));
}

void TParticleSizeData::ComputeFractions(uint32_t undetermined)
{
    const auto open = [undetermined](int valueIndex) { return (undetermined & (1u << valueIndex)) == 0; };
    // The laboratory's fractions are the ones reported and classified by:
    // the curve, interpolated linearly in size, differs from them by up to
    // two points (clay 65.2 in place of a delivered 67.4). Like the
    // diameters, only a fraction the row lacks is computed.
    for (const TFractionBounds& bounds : kFractions) {
        if (open(bounds.valueIndex) && GetValue(bounds.valueIndex).IsEmpty())
            ComputeFraction(bounds.valueIndex, bounds.lower, bounds.upper);
    }
    for (const auto& [index, percent] : kDiameters) {
        if (open(index))
            ComputeDiameterAt(index, percent);
    }
    const quarn::TValiant d10 = GetValue(TParticleSizeTest::kD10);
    const quarn::TValiant d60 = GetValue(TParticleSizeTest::kD60);
    const quarn::TValiant d30 = GetValue(TParticleSizeTest::kD30);
    if (open(TParticleSizeTest::kUc) && GetValue(TParticleSizeTest::kUc).IsEmpty()) {
        const bool known = !d10.IsEmpty() && d10.ToDouble() != 0.0 && !d60.IsEmpty();
        SetComputedNumber(TParticleSizeTest::kUc, known ? d60.ToDouble() / d10.ToDouble() : quarn::NoValueDouble);
    }
    if (open(TParticleSizeTest::kUcDash) && GetValue(TParticleSizeTest::kUcDash).IsEmpty()) {
        // Without D30 the coefficient is unknown, not 0.
        const bool known =
            !d10.IsEmpty() && d10.ToDouble() != 0.0 && !d60.IsEmpty() && d60.ToDouble() != 0.0 && !d30.IsEmpty();
        SetComputedNumber(TParticleSizeTest::kUcDash,
                          known ? d30.ToDouble() * d30.ToDouble() / (d10.ToDouble() * d60.ToDouble())
                                : quarn::NoValueDouble);
    }
}

void TParticleSizeData::RecomputeFromCurve()
{
    // Emptied in their own forms: a delivered value is held with the digits
    // it came with (D60 0.29), which the curve's results must not take.
    for (const TFractionBounds& bounds : kFractions)
        ResetValue(bounds.valueIndex);
    for (int index = TParticleSizeTest::kUc; index <= TParticleSizeTest::kD10; ++index)
        ResetValue(index);
    ComputeFractions();
}

double TParticleSizeData::InterpolateCurve(double size) const
{
    const quarn::TValiant maxSize = GetValue(TParticleSizeTest::kMaxSize);
    if (!maxSize.IsEmpty() && size >= maxSize.ToDouble())
        return 100.0;
    for (int i = 0; i < GetParticleCount(); ++i) {
        const TParticle& point = particles_[static_cast<size_t>(i)];
        if (isEqual(point.size.GetValue(), size))
            return point.percent.GetValue();
        if (point.size.GetValue() > size) {
            if (i > 0) {
                const TParticle& before = particles_[static_cast<size_t>(i - 1)];
                return quarn::InterpolateLinear(before.size.GetValue(), before.percent.GetValue(),
                                                point.size.GetValue(), point.percent.GetValue(), size);
            }
            return size - 0.075 > quarn::DoubleEpsilon() ? size * point.percent.GetValue() / point.size.GetValue()
                                                         : quarn::NoValueDouble;
        }
    }
    return quarn::NoValueDouble;
}

// ---------------------------------------------------------------------------

TParticleSizeTest::TParticleSizeTest()
    : TCurveTest(QStringLiteral("particle_size_test"), QStringLiteral("粒度試験"), QStringLiteral("A1204"),
                 QStringLiteral("particle_size_data"), QStringLiteral("粒度試験"))
{
}

TParticleSizeTest::TParticleSizeTest(const TParticleSizeTest& source) : TCurveTest(source) {}

TParticleSizeTest::~TParticleSizeTest() = default;

bool TParticleSizeTest::BuildColumns()
{
    const bool result = TCurveTest::BuildColumns();
    // The site cell offers the names it knows; both name cells carry the
    // first flag here.
    GetColumn(0)->kind = ColumnSuggest;
    GetColumn(0)->firstFlag = true;
    GetColumn(1)->firstFlag = true;
    return result;
}

bool TParticleSizeTest::BuildDataKeys()
{
    BeginDataKeys();
    for (const TKeyFormat& key : kKeys)
        GetDataKeys().AddKey(QString::fromUtf16(key.key));
    EndDataKeys();
    return true;
}

bool TParticleSizeTest::BuildTestColumns()
{
    const struct {
        const char16_t* caption;
        const char16_t* key;
        int32_t kind;
        int32_t decimals;
        const char16_t* unit;
    } columns[] = {
        {u"石分", u"stone", ColumnFixFloat, 1, u"%"},
        {u"れき分", u"gravel", ColumnFixFloat, 1, u"%"},
        {u"砂分", u"sand", ColumnFixFloat, 1, u"%"},
        {u"シルト分", u"silt", ColumnFixFloat, 1, u"%"},
        {u"粘土分", u"clay", ColumnFixFloat, 1, u"%"},
        {u"最大粒径", u"max_size", ColumnFixFloat, kMaxSizeDecimals, u"mm"},
        {u"均等係数", u"uc", ColumnReal, -1, u""},
    };
    for (const auto& c : columns) {
        auto column =
            c.decimals >= 0
                ? AddValueColumn(QString::fromUtf16(c.caption), QString::fromUtf16(c.key), c.kind, c.decimals, true)
                : AddColumn(QString::fromUtf16(c.caption), QString::fromUtf16(c.key), c.kind, true);
        column->firstFlag = true;
        column->SetUnitAndAxis(QString::fromUtf16(c.unit), 0.0, 100.0, 10.0, false, false);
    }
    AddColumn(QStringLiteral("詳細"), QString(), ColumnButton, false);
    return true;
}

bool TParticleSizeTest::DefineValueFormats(TSimpleData* row)
{
    if (!row)
        return false;
    for (const TKeyFormat& key : kKeys)
        row->DefineValueFormat(key.key, static_cast<int32_t>(key.kind), key.decimals, 0);
    return true;
}

std::shared_ptr<TBasicTest> TParticleSizeTest::Clone() const
{
    return std::make_shared<TParticleSizeTest>(*this);
}

bool TParticleSizeTest::SetCellText(int cellIndex, int rowIndex, QString& text)
{
    if (cellIndex != kFinePc)
        return TBasicTest::SetCellText(cellIndex, rowIndex, text);
    TParticleSizeData* row = GetRow(rowIndex);
    if (!row)
        return false;
    quarn::TFixFloat number(1);
    number.SetText(text.trimmed());
    if (number.IsNoValue())
        return false;
    text = number.GetText();
    row->SetValue(kFinePc, quarn::TValiant(number));
    return true;
}

bool TParticleSizeTest::TakeInRows(const TTakeInBrought& brought)
{
    bool allRead = true;
    for (int i = 0; i < GetDataCount(); ++i) {
        TParticleSizeData* row = GetRow(i);
        if (!row)
            continue;
        const std::shared_ptr<quarn::TXmlData> sheet = SheetToReadAgain(row, brought);
        if (!sheet)
            continue;
        quarn::TXmlNode* element = sheet->GetDocumentElement();
        if (!element)
            continue;
        const bool read =
            UpperAscii(row->GetCode()) == u"B0132" ? TakeInSheetB0132(row, element) : TakeInSheetA1204(row, element);
        // One sheet without its groups must not keep the later rows from
        // being read.
        if (!read)
            allRead = false;
    }
    return allRead;
}

bool TParticleSizeTest::TakeInSheetA1204(TParticleSizeData* row, quarn::TXmlNode* element)
{
    if (!row || !element)
        return false;
    quarn::TXmlNode* curve = curveOfSheet(element);
    if (!curve)
        return false;
    // The curve goes only once the sheet is known to hold one.
    std::vector<TParticle> points;
    readCurveOfSheet(points, curve);
    row->ClearParticles();
    for (const TParticle& point : points)
        row->AddParticle(point);
    quarn::TXmlNode* results = curve->FindChild(QStringLiteral("粒径加積曲線_粒径情報"));
    if (!results)
        return false;
    // Fractions of an earlier reading must not stand for ones this sheet
    // lacks: those are computed from this curve.
    for (const TFractionBounds& bounds : kFractions)
        row->SetNumber(bounds.valueIndex, quarn::NoValueDouble);
    quarn::TXmlElementReader reader(results);
    // A -1 says that the laboratory could not determine the value (the curve
    // does not reach 10 %, say): no value, and none made up from the curve
    // either, where the extrapolation through the origin would invent one.
    uint32_t undetermined = 0;
    for (const TSheetItem& item : kSheetItems) {
        const QString name = QString::fromUtf16(item.item);
        const double value = readReal(reader, name);
        const double kept = NonNegativeOrNone(value);
        if (!quarn::IsNoValueDouble(value) && quarn::IsNoValueDouble(kept))
            undetermined |= 1u << item.valueIndex;
        setDelivered(row, item.valueIndex, kept, reader.ReadText(name, QString()));
    }
    // The sheet never gives D20: one computed from an earlier curve must
    // not outlive it.
    row->SetNumber(kD20, quarn::NoValueDouble);
    row->ComputeFractions(undetermined);
    return true;
}

bool TParticleSizeTest::TakeInSheetB0132(TParticleSizeData* row, quarn::TXmlNode* element)
{
    if (!row || !element)
        return false;
    quarn::TXmlNode* info = element->FindChild(QStringLiteral("試験情報"));
    quarn::TXmlNode* general = info ? info->FindChild(QStringLiteral("一般情報")) : nullptr;
    if (!general)
        return false;
    row->ClearParticles();
    // This layout gives no diameter or coefficient and of the fractions only
    // the boulders and cobbles: the others of an earlier curve must not
    // outlive it.
    for (const TFractionBounds& bounds : kFractions)
        row->ResetValue(bounds.valueIndex);
    for (int index = kUc; index <= kD10; ++index)
        row->ResetValue(index);
    uint32_t undetermined = 0;
    {
        quarn::TXmlElementReader reader(general);
        const QString maxSize = QStringLiteral("試料最大粒径");
        setDelivered(row, kMaxSize, NonNegativeOrNone(readReal(reader, maxSize)), reader.ReadText(maxSize, QString()));
        for (const auto& [index, item] :
             {std::pair{int(kBoulder), QStringLiteral("巨石分")}, std::pair{int(kCobble), QStringLiteral("粗石分")}}) {
            const double value = readReal(reader, item);
            const double kept = NonNegativeOrNone(value);
            if (!quarn::IsNoValueDouble(value) && quarn::IsNoValueDouble(kept))
                undetermined |= 1u << index;
            setDelivered(row, index, kept, reader.ReadText(item, QString()));
        }
    }
    std::vector<TParticle> points;
    readCurveOfStoneSheet(points, info);
    for (const TParticle& point : points)
        row->AddParticle(point);
    row->ComputeFractions(undetermined);
    return true;
}

void TParticleSizeTest::AfterLoad()
{
    // Only a project written before the rows kept the delivered fractions
    // and left blank what a sieved-only curve cannot give can hold values to
    // mend: the rows of a later one are not worth parsing their sheets at
    // every opening.
    const TDataManager* document = GetCurrentDataManager();
    if (!document || !document->IsStoredBefore(TProjectFormat::sievedDiameters))
        return;
    // Only the unmarked form can hold fractions recomputed over the
    // delivered ones, or a maximum size cut to 2 decimals.
    const bool unmarked = document->IsStoredBefore(TProjectFormat::deliveredFractions);
    int restored = 0;
    for (int i = 0; i < GetDataCount(); ++i) {
        TParticleSizeData* row = GetRow(i);
        if (!row)
            continue;
        // Only a row whose every fraction is its curve's can be one the old
        // builds wrote untouched, only one whose curve ends at the 75 µm
        // sieve or coarser can hold shares or diameters made up below it,
        // and only one with a sieve that rounds to its maximum size can hold
        // a cut one; the others are not worth parsing their sheet at every
        // opening.
        const bool fractions =
            holdsUnmeasuredFraction(*row) || (unmarked && (fractionsAreTheCurves(*row) || maxSizeMayBeCut(*row)));
        if (!fractions && madeUpDiameters(*row) == 0)
            continue;
        const std::shared_ptr<quarn::TXmlData> sheet = LoadOriginalOfData(row);
        quarn::TXmlNode* element = sheet ? sheet->GetDocumentElement() : nullptr;
        if (element) {
            if (fractions)
                restored += RestoreDeliveredFractions(row, element);
        } else {
            // No sheet tells what was delivered (none is stored, or it does
            // not read: named in the open's warnings): what the curve cannot
            // give and holds the old line's number was made up.
            restored += forgetMadeUpFractions(*row, [](int) { return false; });
        }
        restored += ForgetMadeUpDiameters(row, element);
    }
    // The silt, clay and diameter items were stored from the old values:
    // the figures that plot them must show the mended ones too.
    if (restored > 0) {
        if (TTestDataManager* testData = GetCurrentTestDataManager())
            testData->RebuildForTest(this);
    }
}

int TParticleSizeTest::ForgetMadeUpDiameters(TParticleSizeData* row, quarn::TXmlNode* element)
{
    if (!row)
        return 0;
    uint32_t madeUp = madeUpDiameters(*row);
    if (madeUp == 0)
        return 0;
    const auto stored = [row](int index) {
        const quarn::TValiant value = row->GetValue(index);
        return value.IsEmpty() ? quarn::NoValueDouble : value.ToDouble();
    };
    // What the sheet delivers stays, even where the line would have given
    // the same number. The stone layout delivers none of these.
    quarn::TXmlNode* results = nullptr;
    if (element && UpperAscii(row->GetCode()) != u"B0132") {
        quarn::TXmlNode* curve = curveOfSheet(element);
        results = curve ? curve->FindChild(QStringLiteral("粒径加積曲線_粒径情報")) : nullptr;
    }
    const auto keepDelivered = [&](uint32_t& flags) {
        if (!results)
            return;
        quarn::TXmlElementReader reader(results);
        for (const TSheetItem& item : kSheetItems) {
            if (!(flags & (1u << item.valueIndex)))
                continue;
            const double delivered = NonNegativeOrNone(readReal(reader, QString::fromUtf16(item.item)));
            if (isValue(delivered) && sameReal(delivered, stored(item.valueIndex)))
                flags &= ~(1u << item.valueIndex);
        }
    };
    keepDelivered(madeUp);
    // A coefficient the old builds computed from a made-up diameter.
    const double d10 = stored(kD10);
    const double d30 = stored(kD30);
    const double d60 = stored(kD60);
    const auto madeFrom = [madeUp](std::initializer_list<int> indices) {
        for (int index : indices)
            if (madeUp & (1u << index))
                return true;
        return false;
    };
    uint32_t coefficients = 0;
    if (isValue(d10) && d10 != 0.0 && isValue(d60) && madeFrom({kD10, kD60}) && isValue(stored(kUc)) &&
        sameReal(stored(kUc), d60 / d10))
        coefficients |= 1u << kUc;
    if (isValue(d10) && d10 != 0.0 && isValue(d60) && d60 != 0.0 && isValue(d30) && madeFrom({kD10, kD30, kD60}) &&
        isValue(stored(kUcDash)) && sameReal(stored(kUcDash), d30 * d30 / (d10 * d60)))
        coefficients |= 1u << kUcDash;
    keepDelivered(coefficients);
    madeUp |= coefficients;
    int forgotten = 0;
    for (int index = kUc; index <= kD10; ++index) {
        if (!(madeUp & (1u << index)))
            continue;
        quarn::TValiant blank = row->GetValue(index);
        blank.SetNoValue();
        row->SetValue(index, blank);
        ++forgotten;
    }
    return forgotten;
}

int TParticleSizeTest::RestoreDeliveredFractions(TParticleSizeData* row, quarn::TXmlNode* element)
{
    if (!row || !element)
        return 0;
    std::vector<TParticle> points;
    std::vector<std::pair<int, double>> delivered;
    double deliveredMaxSize = quarn::NoValueDouble;
    if (UpperAscii(row->GetCode()) == u"B0132") {
        quarn::TXmlNode* info = element->FindChild(QStringLiteral("試験情報"));
        quarn::TXmlNode* general = info ? info->FindChild(QStringLiteral("一般情報")) : nullptr;
        if (!general)
            return 0;
        quarn::TXmlElementReader reader(general);
        deliveredMaxSize = NonNegativeOrNone(readReal(reader, QStringLiteral("試料最大粒径")));
        delivered.emplace_back(kBoulder, NonNegativeOrNone(readReal(reader, QStringLiteral("巨石分"))));
        delivered.emplace_back(kCobble, NonNegativeOrNone(readReal(reader, QStringLiteral("粗石分"))));
        readCurveOfStoneSheet(points, info);
    } else {
        quarn::TXmlNode* curve = curveOfSheet(element);
        quarn::TXmlNode* results = curve ? curve->FindChild(QStringLiteral("粒径加積曲線_粒径情報")) : nullptr;
        if (!results)
            return 0;
        quarn::TXmlElementReader reader(results);
        deliveredMaxSize = NonNegativeOrNone(readReal(reader, QStringLiteral("粒径加積曲線_最大粒径")));
        for (const TSheetItem& item : kSheetItems) {
            if (isFraction(item.valueIndex))
                delivered.emplace_back(item.valueIndex,
                                       NonNegativeOrNone(readReal(reader, QString::fromUtf16(item.item))));
        }
        readCurveOfSheet(points, curve);
    }
    int restored = 0;
    // Earlier builds cut the delivered maximum size to 2 decimals (0.43 for
    // 0.425); a stored size that is not that cut was typed and stays.
    const quarn::TValiant maxSize = row->GetValue(kMaxSize);
    if (!maxSize.IsEmpty() && !quarn::IsNoValueDouble(deliveredMaxSize) &&
        std::fabs(maxSize.ToDouble() - deliveredMaxSize) > 1e-9 &&
        std::fabs(maxSize.ToDouble() - quarn::RoundByMode(deliveredMaxSize, 0, 2)) < 1e-9) {
        quarn::TValiant wanted = maxSize;
        wanted.SetDouble(deliveredMaxSize);
        row->SetValue(kMaxSize, wanted);
        ++restored;
    }
    // A curve the user edited in the row is the user's: what was computed
    // from it stays.
    bool sameCurve = static_cast<int>(points.size()) == row->GetParticleCount();
    for (int i = 0; sameCurve && i < row->GetParticleCount(); ++i) {
        const TParticle* own = row->GetParticle(i);
        const TParticle& delivered = points[static_cast<size_t>(i)];
        sameCurve = own->size.GetValue() == delivered.size.GetValue() &&
                    own->percent.GetValue() == delivered.percent.GetValue();
    }
    if (!sameCurve)
        return restored;
    for (const auto& [index, value] : delivered) {
        if (quarn::IsNoValueDouble(value))
            continue;
        const TFractionBounds* bounds = boundsOf(index);
        quarn::TValiant wanted = row->GetValue(index);
        wanted.SetDouble(value);
        const quarn::TValiant stored = row->GetValue(index);
        // Only what the old recomputation from this sheet's curve gave is
        // replaced: a value the user typed, or one recomputed from a curve
        // the user edited, stays.
        if (sameValue(stored, wanted) ||
            !sameValue(stored, fractionOfCurve(points, bounds->lower, bounds->upper, TBelowFinest::earlierBuilds)))
            continue;
        row->SetValue(index, wanted);
        ++restored;
    }
    // A share the sheet does not deliver, below a finest point at 0.075 mm
    // or coarser, was made up by the earlier builds' line through the
    // origin: it has no value. A value the user typed over it stays.
    restored += forgetMadeUpFractions(*row, [&delivered](int index) {
        const auto item = std::find_if(delivered.begin(), delivered.end(),
                                       [index](const auto& entry) { return entry.first == index; });
        return item != delivered.end() && !quarn::IsNoValueDouble(item->second);
    });
    return restored;
}

std::shared_ptr<TBasicTest> CreateParticleSizeTest()
{
    return std::make_shared<TParticleSizeTest>();
}

} // namespace organize
