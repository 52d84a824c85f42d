#pragma once
// The typed value of one table cell: one of ten kinds (or none), with an
// empty state, conversions to and from the number values, equality (no
// ordering) and a display text.
//
// A value is a fixed-size object held by value in every cell. Its kind is set
// by the constructor and changed only by SetType, which empties it; setters
// convert into the current kind. A no-value integer or real (given, or held)
// is never converted as if it were a number. Texts from cells and files never
// make anything throw: a text a kind cannot read gives the empty value (a
// date or time cell keeps its value) and SetText returns false. Only a
// decimal count above 8 asked of ToFixFloat or ToExponential raises
// EQuarnError.

#include "values/Numeric.h"

#include <QString>
#include <cstdint>

namespace quarn {

// Stored by the names ValiantTypeName gives.
enum class ecValiantType : int32_t {
    unknown = 0,
    numeric = 1,
    positive_numeric = 2, // a text with a negative number is refused
    fix_float = 3,
    float_ = 4, // stored as "float"
    exp = 5,
    date = 6, // days since 1899-12-30, the time of day as the fraction
    time = 7, // a fraction of a day; integers and reals given or taken are seconds
    currency = 8,
    percent = 9,
    text = 10,
};

// "unknown", "numeric", ... "text"; the empty text for a code outside 0 to 10.
QString ValiantTypeName(int32_t type);
int32_t ValiantTypeFromName(const QString& name, int32_t defaultValue = 0);

class TValiant {
public:
    // Kind unknown, the value area all zero, the empty text.
    TValiant();
    // The kind; for fix_float the decimals (0 to 8, a larger count is taken as
    // 8); then the empty value of the kind.
    explicit TValiant(ecValiantType type, int decimals = 0);
    // As above; exp also takes the decimals and the exponent digits.
    TValiant(ecValiantType type, int decimals, int exponentDigits);
    explicit TValiant(int32_t value);             // numeric
    explicit TValiant(double value);              // float
    explicit TValiant(const TFixFloat& value);    // fix_float with its decimals
    explicit TValiant(const TExponential& value); // exp with all its parts
    explicit TValiant(const QString& text);       // text
    TValiant(const TValiant&) = default;
    TValiant& operator=(const TValiant&) = default;
    // Not virtual: a value is held by value, never deleted through a pointer
    // to it, and a large document holds a million of them, so a table of
    // virtual functions per value would cost eight bytes each.
    ~TValiant();

    int32_t GetType() const { return type_; }
    // Stores a different kind and empties the value; the same kind keeps it.
    void SetType(int32_t type);
    void SetType(ecValiantType type) { SetType(static_cast<int32_t>(type)); }

    void Clear();
    // As Clear, except that date and time take the no-value real.
    void SetNoValue();
    bool IsEmpty() const;

    void SetInt(int32_t value);
    void SetDouble(double value);
    void SetFixFloat(const TFixFloat& value);
    void SetExponential(const TExponential& value);
    // False when the kind could not read a non-empty text.
    bool SetText(const QString& text);
    // A delivered number text, kept with the digits it gives: a fix_float
    // takes the places the text gives (an exponent text written out), never
    // fewer than its own and at most 8, as many as the raw value holds; an
    // exp the mantissa decimals the text gives, never fewer than its own; a
    // float becomes a fix_float of the text's places where that holds the
    // number exactly, so that it shows as given. Every other kind, and a text
    // that is no number, as SetText.
    // `leastDecimals` is the fewest places a float takes (a column's).
    bool SetTextKeepingDigits(const QString& text, int leastDecimals = 0);
    // Makes the value a fix_float with that raw value and decimals.
    void SetFixed(int32_t raw, int decimals);

    int32_t ToInt() const;
    double ToDouble() const;
    TFixFloat ToFixFloat(int decimals) const;
    TDepth ToDepth() const;
    TExponential ToExponential(int decimals, int exponentDigits) const;
    // Display text: "yyyy/mm/dd" for dates, "hh:nn:ss" for times, the empty
    // text for every empty value.
    QString Format() const;

    // Same kind: by value (fix_float across decimals, reals exactly, texts
    // exactly; two unknown values are never equal). Different kinds: as reals
    // within DoubleEpsilon; a side without value, or a text that is no
    // number, makes them unequal.
    static bool Equals(const TValiant& a, const TValiant& b);
    bool Equals(const TValiant& other) const { return Equals(*this, other); }
    // Equals, except that an empty value equals nothing, not even another
    // empty value.
    static bool Compare(const TValiant& a, const TValiant& b);
    // Ten decimals with trailing zeros and the point removed, "." as point.
    static QString FormatFixed(double value);

    // The parts as stored.
    int32_t GetRaw() const { return integer_; }
    int32_t GetExponent() const { return exponent_; }
    int GetDecimals() const { return decimals_; }
    int GetExponentDigits() const { return exponentDigits_; }
    double GetReal() const { return real_; }
    const QString& GetTextValue() const { return text_; }

private:
    bool isIntegerKind() const;
    TFixFloat fixValue() const;
    TExponential expValue() const;
    void takeExponential(const TExponential& value);

    // The value area: one form is used according to the kind. The kind
    // sits with the small fields, in the room before the double, so a
    // value takes 56 bytes instead of 64 (tables hold hundreds of thousands).
    int32_t integer_ = 0; // integer kinds; raw value of fix_float; mantissa raw of exp
    int32_t exponent_ = 0;
    uint16_t decimals_ = 0;
    int16_t exponentDigits_ = 0;
    int32_t type_ = 0;
    double real_ = 0.0; // float, date, time
    QString text_;
};

} // namespace quarn
