#pragma once
// Angle coordinates: a latitude or longitude kept as the three delivered
// texts (degrees, minutes, seconds) with one exact value beside them, the
// latitude/longitude pair of a position, and the record of two texts used for
// local coordinates and photo entries.

#include "values/Numeric.h"

#include <QString>
#include <cstdint>

namespace quarn {

class TXmlNode;

// An angle in units of 1/10000 arc second, with the texts it came from.
class TCoodinate : public TBasicDataObject {
public:
    // The only marker of a coordinate without value (high word 0x80000000,
    // low word 8). Valid values lie within +-6515999999 (180 59' 59.9999").
    static constexpr int64_t kNoValue64 = static_cast<int64_t>(0x8000000000000008ULL);

    TCoodinate();
    TCoodinate(const TCoodinate& other);
    TCoodinate& operator=(const TCoodinate& other);
    ~TCoodinate() override;

    // Computes value from the three texts: degrees an integer in -180..180
    // (degrees 0 with a text starting "-" is a negative angle), minutes an
    // integer in 0..59, seconds a decimal with four decimals in 0..59.9999.
    // False, with value no value, when any of them is out of range or no
    // number. The texts are never changed.
    bool Parse();
    // Stores +-((degrees x 60 + minutes) x 60 x 10000 + seconds raw) in 64 bits;
    // a negative degrees value sets negative. No range check: Parse does it.
    // Seconds without value give no value.
    void SetDegreeMinuteSecond(int32_t degrees, int32_t minutes, const TFixFloat& seconds, bool negative);

    bool IsNoValue() const { return value == kNoValue64; }

    int64_t value = kNoValue64;
    QString degree_text;
    QString minute_text;
    QString second_text;
};

// A position with its geodetic system, acquisition method and precision.
class TLatLong {
public:
    int32_t geodetic_system = -1;
    TCoodinate longitude;
    TCoodinate latitude;
    int32_t method_code = -1;
    QString method_text;
    int32_t precision_code = 0;
    // TBoringVersion::GetNumber of the log the pair was read from; 0 elsewhere.
    int32_t format_version = 0;
};

} // namespace quarn

// Two texts: a local coordinate (definition, coordinate) or a specimen photo
// (file name, content).
class TTextPair {
public:
    TTextPair() = default;
    TTextPair(const QString& firstText, const QString& secondText) : first(firstText), second(secondText) {}
    void Assign(const TTextPair& other);

    QString first;
    QString second;
};

// Splits a decimal number of degrees into the three texts of a coordinate.
// The text is read exactly (no binary rounding): as a whole count of 1e-8
// degrees (the ninth decimal rounds half away from zero), converted once to
// 1/10000 arc seconds (rounding half away from zero) and split by integer
// division. The sign goes on the degree text only ("-135", "-0" for -0.x);
// seconds get four decimals and "." whatever the locale. 139.7 gives "139",
// "42", "0.0000". An empty text, a text that is no number, or a number outside
// -180..180 gives three empty texts and false.
bool DecimalDegreesToTexts(const QString& text, QString& degrees, QString& minutes, QString& seconds);

// Fills coordinate from the child element `name` of parent and parses it.
// Decimal form: the element's text through DecimalDegreesToTexts (a missing
// or unreadable number leaves the texts empty and the value without value).
// Children form: the texts of name + "_度", "_分", "_秒"; a missing child ends
// at once with false, keeping the texts read so far and the value untouched.
// False only when an element that must be there is missing.
bool ReadAngleElement(quarn::TXmlNode* parent, const QString& name, bool decimal, quarn::TCoodinate& coordinate);
