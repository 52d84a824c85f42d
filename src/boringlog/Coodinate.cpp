#include "boringlog/Coodinate.h"

#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "platform/Textutil.h"

#include <cstdint>
#include <optional>

namespace quarn {

namespace {

// Kind word of a coordinate on the data-object base.
constexpr uint32_t kCoodinateKind = 0x4;
constexpr int32_t kSecondsDecimals = 4;
constexpr int64_t kUnitsPerSecond = 10000;
constexpr int64_t kUnitsPerMinute = 60 * kUnitsPerSecond;
constexpr int64_t kUnitsPerDegree = 60 * kUnitsPerMinute;

// Decimal integer of a degree or minute text; nullopt when it is none.
std::optional<int32_t> readInteger(const QString& text)
{
    return platform::toInt32(platform::trimControl(text));
}

} // namespace

TCoodinate::TCoodinate() : TBasicDataObject(kCoodinateKind) {}

TCoodinate::TCoodinate(const TCoodinate& other) = default;

TCoodinate& TCoodinate::operator=(const TCoodinate& other)
{
    if (this != &other) {
        TBasicDataObject::operator=(other);
        value = other.value;
        degree_text = other.degree_text;
        minute_text = other.minute_text;
        second_text = other.second_text;
    }
    return *this;
}

TCoodinate::~TCoodinate() = default;

bool TCoodinate::Parse()
{
    const std::optional<int32_t> degrees = readInteger(degree_text);
    const bool degreesValid = degrees && *degrees >= -180 && *degrees <= 180;
    bool negative = false;
    if (degreesValid && *degrees == 0)
        negative = platform::trimControl(degree_text).startsWith(u'-');

    const std::optional<int32_t> minutes = readInteger(minute_text);
    const bool minutesValid = minutes && *minutes >= 0 && *minutes <= 59;

    TFixFloat seconds(kSecondsDecimals, NoValueInt, KindMaskFixFloat);
    seconds.SetText(second_text);
    const bool secondsValid = !seconds.IsNoValue() && seconds.GetRawValue() >= 0 && seconds.GetRawValue() <= 599999;

    if (degreesValid && minutesValid && secondsValid) {
        SetDegreeMinuteSecond(*degrees, *minutes, seconds, negative);
        return true;
    }
    value = kNoValue64;
    return false;
}

void TCoodinate::SetDegreeMinuteSecond(int32_t degrees, int32_t minutes, const TFixFloat& seconds, bool negative)
{
    if (seconds.IsNoValue()) {
        value = kNoValue64;
        return;
    }
    // 64 bits throughout: the arguments are not range-checked here.
    int64_t d = degrees;
    if (d < 0) {
        negative = true;
        d = -d;
    }
    const int64_t t = (d * 60 + minutes) * 60;
    int64_t v = t * kUnitsPerSecond + seconds.GetRawValue();
    if (negative)
        v = -v;
    value = v;
}

} // namespace quarn

void TTextPair::Assign(const TTextPair& other)
{
    if (this != &other) {
        first = other.first;
        second = other.second;
    }
}

namespace {

// A decimal number read exactly as a count of 1e-8 degrees, rounded half away
// from zero on the ninth decimal. nullopt for a text that is no number or
// whose magnitude exceeds 180 degrees.
struct DecimalDegrees {
    bool negative = false;
    int64_t hundredMillionths = 0; // magnitude
};

constexpr int64_t kMaxHundredMillionths = int64_t{180} * 100000000;

std::optional<DecimalDegrees> readDecimalDegrees(const QString& raw)
{
    const QString text = quarn::platform::trimControl(raw);
    const qsizetype n = text.size();
    qsizetype i = 0;
    DecimalDegrees result;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        result.negative = text[i] == u'-';
        ++i;
    }
    // Significant digits of the mantissa without leading zeros, and the power
    // of ten of the position after the last of them.
    QString digits;
    int64_t exponent = 0;
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (!digits.isEmpty() || c != u'0')
                digits.append(QChar(c));
            if (point)
                --exponent;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        int64_t e = 0;
        bool expDigit = false;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            expDigit = true;
            if (e < 1000000) // saturate: any larger power is out of range or zero
                e = e * 10 + (c - u'0');
        }
        if (!expDigit)
            return std::nullopt;
        exponent += expNegative ? -e : e;
    }
    if (i != n)
        return std::nullopt;
    if (digits.isEmpty())
        return result; // zero, whatever the exponent

    // value x 1e8 = digits x 10^(exponent + 8); the first integerDigits of
    // digits form the whole count and the next one decides the rounding.
    const int64_t integerDigits = static_cast<int64_t>(digits.size()) + exponent + 8;
    if (integerDigits > 11) // at least 1e11 hundred-millionths: above 180 degrees
        return std::nullopt;
    int64_t count = 0;
    int roundingDigit = 0;
    if (integerDigits > 0) {
        for (int64_t k = 0; k < integerDigits; ++k)
            count = count * 10 + (k < digits.size() ? digits[k].unicode() - u'0' : 0);
        if (integerDigits < digits.size())
            roundingDigit = digits[integerDigits].unicode() - u'0';
    } else if (integerDigits == 0) {
        roundingDigit = digits[0].unicode() - u'0';
    }
    if (roundingDigit >= 5)
        ++count;
    if (count > kMaxHundredMillionths)
        return std::nullopt;
    result.hundredMillionths = count;
    return result;
}

} // namespace

bool DecimalDegreesToTexts(const QString& text, QString& degrees, QString& minutes, QString& seconds)
{
    degrees.clear();
    minutes.clear();
    seconds.clear();
    const std::optional<DecimalDegrees> parsed = readDecimalDegrees(text);
    if (!parsed)
        return false;
    // 1e-8 degree = 0.36 units of 1/10000 arc second; round half away from zero.
    const int64_t units = (parsed->hundredMillionths * 36 + 50) / 100;
    const int64_t wholeDegrees = units / quarn::kUnitsPerDegree;
    const int64_t wholeMinutes = units % quarn::kUnitsPerDegree / quarn::kUnitsPerMinute;
    const int64_t secondUnits = units % quarn::kUnitsPerMinute;
    const bool negative = parsed->negative && units != 0;
    degrees = (negative ? QStringLiteral("-") : QString()) + QString::number(wholeDegrees);
    minutes = QString::number(wholeMinutes);
    seconds = QString::number(secondUnits / quarn::kUnitsPerSecond) + u'.' +
              QStringLiteral("%1").arg(secondUnits % quarn::kUnitsPerSecond, 4, 10, QChar(u'0'));
    return true;
}

bool ReadAngleElement(quarn::TXmlNode* parent, const QString& name, bool decimal, quarn::TCoodinate& coordinate)
{
    if (parent == nullptr)
        return false;
    quarn::TXmlNode* element = parent->FindChild(name);
    if (element == nullptr)
        return false;
    if (decimal) {
        // A missing or unreadable number leaves the texts empty, so Parse
        // gives no value instead of a position at 0 degrees.
        DecimalDegreesToTexts(element->text, coordinate.degree_text, coordinate.minute_text, coordinate.second_text);
    } else {
        // By-name lookup: the three children may stand in any order, and
        // the reader reports nothing in this mode.
        quarn::TXmlElementReader reader(element);
        QString* const texts[] = {&coordinate.degree_text, &coordinate.minute_text, &coordinate.second_text};
        const char16_t* const suffixes[] = {u"_度", u"_分", u"_秒"};
        for (int i = 0; i < 3; ++i) {
            if (!reader.ReadChild(name + QStringView(suffixes[i])))
                return false;
            *texts[i] = reader.GetText();
        }
    }
    coordinate.Parse();
    return true;
}
