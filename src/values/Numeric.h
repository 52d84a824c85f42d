#pragma once
// Number values with an empty state: the two no-value markers that every
// subsystem tests before it uses a number, the real tolerance, and the value
// classes (integer, fixed decimal, metre, depth, exponent form).
//
// Contract shared by every class here:
// - a value is empty when its raw 32-bit value is the integer marker;
// - parses report failure by their result and never throw; a failed decimal
//   or exponent parse leaves the value as it was;
// - nothing here ever stores a wrapped number: a result outside the signed
//   32-bit raw range becomes empty (or the parse fails), and a result never
//   becomes the integer marker by accident;
// - the only exception raised is quarn::EQuarnError for a decimal count above
//   8 given by the program (never for outside text).

#include <QString>
#include <cstdint>

namespace quarn {

// The integer, id, code and raw-value marker for "no value". It is 8 above
// the smallest 32-bit integer; -2147483648 is an ordinary value.
inline constexpr int32_t NoValueInt = -2147483640; // 0x80000008
// The real marker for "no value" (bits 0x003CC359E067A349). A NaN is not it.
inline constexpr double NoValueDouble = 1.6e-307;

constexpr bool IsNoValue(int32_t value)
{
    return value == NoValueInt;
}
constexpr bool IsNoValueDouble(double value)
{
    return value == NoValueDouble;
}

// 2^-52, the spacing of doubles at 1.0: the one tolerance against which the
// system compares doubles.
constexpr double DoubleEpsilon()
{
    return 2.220446049250313080847263336181640625e-16;
}

// Kind word bits. The constructors set them and assignment copies them; no
// operation tests them.
inline constexpr uint32_t KindNumber = 0x2;
inline constexpr uint32_t KindInteger = 0x100;
inline constexpr uint32_t KindFixFloat = 0x200;
inline constexpr uint32_t KindMeter = 0x1000;
inline constexpr uint32_t KindExponential = 0x2000;
inline constexpr uint32_t KindDepth = 0x10000;

inline constexpr uint32_t KindMaskInt = KindInteger | KindNumber;                            // 0x102
inline constexpr uint32_t KindMaskFixFloat = KindFixFloat | KindNumber;                      // 0x202
inline constexpr uint32_t KindMaskMeter = KindMeter | KindFixFloat | KindNumber;             // 0x1202
inline constexpr uint32_t KindMaskDepth = KindDepth | KindMaskMeter;                         // 0x11202
inline constexpr uint32_t KindMaskExponential = KindExponential | KindFixFloat | KindNumber; // 0x2202

// Largest number of decimals a fixed-decimal value holds.
inline constexpr int MaxFixDecimals = 8;

class TBasicDataObject {
public:
    explicit TBasicDataObject(uint32_t kind) : kind_(kind) {}
    TBasicDataObject(const TBasicDataObject&) = default;
    TBasicDataObject& operator=(const TBasicDataObject&) = default;
    // Inline: every value of every record is made and dropped many times over
    // while a file is read.
    virtual ~TBasicDataObject() = default;

    // The value as text; how every subsystem shows a value. The base gives
    // the empty text.
    virtual QString GetText() const;
    // Parses a text; the base knows no text and refuses every one.
    virtual bool SetText(const QString& text);

    uint32_t GetKind() const { return kind_; }

protected:
    uint32_t kind_;
};

class TBasicNumeric : public TBasicDataObject {
public:
    int32_t GetRawValue() const { return raw_; }
    // Stores a raw value unchanged (the marker makes the value empty); the
    // decimals and every other member stay.
    void SetRaw(int32_t raw) { raw_ = raw; }
    void SetRawValue(int32_t raw) { raw_ = raw; }
    TBasicNumeric& SetRawAndReturn(int32_t raw)
    {
        raw_ = raw;
        return *this;
    }
    void SetNoValue() { raw_ = NoValueInt; }
    bool IsNoValue() const { return raw_ == NoValueInt; }

    // Integer parse: empty text gives empty; a text that is no 32-bit integer
    // also gives empty (result false).
    bool SetText(const QString& text) override;
    void SetTextValue(const QString& text) { SetText(text); }
    TBasicNumeric& SetFromText(const QString& text)
    {
        SetText(text);
        return *this;
    }

    // Copies the raw value (and with it the empty state) of another number.
    void Assign(const TBasicNumeric& other) { raw_ = other.raw_; }

    // Raw values compared with no regard to decimals; two empty values are
    // equal.
    static bool EqualsRaw(const TBasicNumeric& a, const TBasicNumeric& b) { return a.raw_ == b.raw_; }
    static bool Equals(const TBasicNumeric& a, const TBasicNumeric& b) { return a.raw_ == b.raw_; }
    static bool NotEquals(const TBasicNumeric& a, const TBasicNumeric& b) { return a.raw_ != b.raw_; }
    bool Equals(const TBasicNumeric& other) const { return raw_ == other.raw_; }
    bool NotEquals(const TBasicNumeric& other) const { return raw_ != other.raw_; }

protected:
    TBasicNumeric(uint32_t kind, int32_t raw) : TBasicDataObject(kind), raw_(raw) {}
    TBasicNumeric(const TBasicNumeric&) = default;
    TBasicNumeric& operator=(const TBasicNumeric&) = default;

    int32_t raw_;
};

class TInt : public TBasicNumeric {
public:
    explicit TInt(int32_t raw = NoValueInt, uint32_t kind = KindMaskInt) : TBasicNumeric(kind, raw) {}
    TInt(const TInt&) = default;
    TInt& operator=(const TInt&) = default;

    QString GetText() const override;
    // Digit by digit: "12a" stores 12 and gives false; no digit gives empty
    // and false; more digits than 32 bits hold give empty and false.
    bool SetText(const QString& text) override;
    TInt& SetFromText(const QString& text)
    {
        SetText(text);
        return *this;
    }

    // value + n; an empty value or n equal to the marker gives a copy of the
    // value; a sum outside the 32-bit range gives an empty value.
    static TInt Add(const TInt& value, int32_t n);
    TInt Add(int32_t n) const { return Add(*this, n); }
};

class TFixFloat : public TBasicNumeric {
public:
    // decimals 0 to 8; anything else raises EQuarnError.
    explicit TFixFloat(int decimals = 2, int32_t raw = NoValueInt, uint32_t kind = KindMaskFixFloat)
        : TFixFloat(decimals, raw, kind, false)
    {
    }
    // A copy is a plain fixed-decimal value, even when made from a depth.
    TFixFloat(const TFixFloat& other) noexcept
        : TBasicNumeric(other), decimals_(other.decimals_), keepDecimals_(false)
    {
    }
    TFixFloat& operator=(const TFixFloat& other)
    {
        Assign(other);
        return *this;
    }

    // integer x 10^decimals; an empty integer gives an empty value, a product
    // outside the raw range an empty value; decimals above 8 raise.
    static TFixFloat FromInteger(int32_t integer, int decimals);

    uint16_t GetDecimals() const { return decimals_; }

    // raw / 10^decimals truncated toward zero; empty gives the marker.
    int32_t GetIntegerPart() const;
    // |raw| mod 10^decimals; empty gives 0.
    int32_t GetFractionDigits() const;

    // From a real: the no-value real, a NaN, an infinity or a real whose
    // scaled value lies outside the raw range make the value empty; otherwise
    // raw = the real x 10^decimals rounded half away from zero, where a scaled
    // value within binary noise of a half or an integer counts as exactly that
    // (1.005 with 2 decimals gives 1.01).
    void SetValue(double value);
    void SetValueDoublePower(double value) { SetValue(value); }
    TFixFloat& SetFromDouble(double value)
    {
        SetValue(value);
        return *this;
    }
    // The value as a double; empty gives the no-value real.
    double GetValue() const;

    // Text with `count` decimals: rounded half up at the first dropped digit
    // when count < decimals, padded with zeros (at most 16) when larger; a
    // count of 0 or less truncates to the integer part. A text whose digits
    // are all zero carries no minus sign. Empty gives the empty text.
    QString Format(int count) const;
    static QString Format(const TFixFloat& value, int count) { return value.Format(count); }
    QString GetText() const override;
    // Decimal parse: trimmed; empty text gives empty and true; a decimal text
    // is rounded half up at the first dropped digit; anything else (and a
    // number outside the raw range) gives false and leaves the value.
    bool SetText(const QString& text) override;
    TFixFloat& SetFromText(const QString& text)
    {
        SetText(text);
        return *this;
    }

    // Assignment. A plain fixed-decimal target takes the source's decimals and
    // raw value (no digit is lost); a metre or depth target keeps its five
    // decimals and takes the source rescaled (a division truncates toward
    // zero, a product beyond the raw range gives empty). An empty source gives
    // an empty target; self-assignment does nothing.
    void Assign(const TFixFloat& other)
    {
        // Self-assignment takes this path too and changes nothing.
        if (!keepDecimals_ || other.decimals_ == decimals_) {
            kind_ = other.kind_;
            decimals_ = other.decimals_;
            raw_ = other.raw_;
            return;
        }
        assignRescaled(other);
    }

    // Order by value across different decimals; an empty value comes before
    // every value and two empty values are equivalent.
    static bool Less(const TFixFloat& a, const TFixFloat& b);
    static bool Equal(const TFixFloat& a, const TFixFloat& b);
    static bool LessOrEqual(const TFixFloat& a, const TFixFloat& b) { return Less(a, b) || Equal(a, b); }
    static bool Greater(const TFixFloat& a, const TFixFloat& b) { return !LessOrEqual(a, b); }
    static bool GreaterOrEqual(const TFixFloat& a, const TFixFloat& b) { return !Less(a, b); }
    static bool NotLess(const TFixFloat& a, const TFixFloat& b) { return !Less(a, b); }
    bool Less(const TFixFloat& other) const { return Less(*this, other); }
    bool Equal(const TFixFloat& other) const { return Equal(*this, other); }
    bool LessOrEqual(const TFixFloat& other) const { return LessOrEqual(*this, other); }
    bool Greater(const TFixFloat& other) const { return Greater(*this, other); }
    bool GreaterOrEqual(const TFixFloat& other) const { return GreaterOrEqual(*this, other); }
    bool NotLess(const TFixFloat& other) const { return NotLess(*this, other); }

    // The same value at `decimals` decimals (a division truncates toward zero;
    // a product beyond the raw range gives empty). decimals above 8 raise.
    TFixFloat Rescaled(int decimals) const;

protected:
    // Metre and depth values keep five decimals through every assignment.
    TFixFloat(int decimals, int32_t raw, uint32_t kind, bool keepDecimals)
        : TBasicNumeric(kind, raw), decimals_(0), keepDecimals_(keepDecimals)
    {
        if (decimals < 0 || decimals > MaxFixDecimals)
            throwDecimalsOutOfRange(decimals);
        decimals_ = static_cast<uint16_t>(decimals);
    }

    uint16_t decimals_;
    bool keepDecimals_ = false;

private:
    [[noreturn]] static void throwDecimalsOutOfRange(int decimals);
    // The other value at this one's decimals.
    void assignRescaled(const TFixFloat& other);
};

class TDepth;

class TMeter : public TFixFloat {
public:
    explicit TMeter(int32_t raw = NoValueInt, uint32_t kind = KindMaskMeter) : TFixFloat(5, raw, kind, true) {}
    explicit TMeter(double value, uint32_t kind = KindMaskMeter);
    TMeter(const TMeter& other) noexcept : TFixFloat(other) { keepDecimals_ = true; }
    TMeter& operator=(const TFixFloat& other)
    {
        Assign(other);
        return *this;
    }
    TMeter& operator=(const TMeter& other)
    {
        Assign(other);
        return *this;
    }

    TMeter& SetFromText(const QString& text)
    {
        SetText(text);
        return *this;
    }
    TMeter& SetFromDouble(double value)
    {
        SetValue(value);
        return *this;
    }

    // bottom - top; empty when either is empty or the difference leaves the
    // raw range.
    static TMeter Length(const TDepth& top, const TDepth& bottom);
};

class TDepth : public TMeter {
public:
    TDepth() : TMeter(NoValueInt, KindMaskDepth) {}
    explicit TDepth(int32_t raw) : TMeter(raw, KindMaskDepth) {}
    explicit TDepth(double value) : TMeter(value, KindMaskDepth) {}
    // Starts empty, then parses the text; an unparsable text leaves it empty.
    explicit TDepth(const QString& text);
    TDepth(const TDepth&) = default;
    TDepth& operator=(const TFixFloat& other)
    {
        Assign(other);
        return *this;
    }
    TDepth& operator=(const TDepth& other)
    {
        Assign(other);
        return *this;
    }

    // Whole metres, "." and the first two decimals, cut and not rounded
    // (12.34567 gives 12.34); empty gives the empty text. A text whose digits
    // are all zero carries no minus sign.
    QString GetText() const override;
    TDepth& SetFromText(const QString& text)
    {
        SetText(text);
        return *this;
    }
    TDepth& SetFromDouble(double value)
    {
        SetValue(value);
        return *this;
    }

    // a - b; a copy of a when either is empty; empty when the difference
    // leaves the raw range.
    static TDepth Difference(const TDepth& a, const TDepth& b);
    // depth - metres (rounded to the depth's decimals); a copy of the depth
    // when it is empty or the real is the no-value real (or not finite); empty
    // when the result leaves the raw range.
    static TDepth SubtractMeters(const TDepth& depth, double meters);
    // (a + b) / 2 truncated toward zero; empty when either is empty.
    static TDepth Middle(const TDepth& a, const TDepth& b);
    // depth + offset, the offset in raw units (0.00001 m); a copy of the depth
    // when it is empty or the offset is the marker; empty when the sum leaves
    // the raw range.
    static TDepth AddMeters(const TDepth& depth, int32_t offset);
};

class TExponential : public TFixFloat {
public:
    // exponentDigits -1 writes the exponent with as many digits as it needs,
    // any other value with at least two.
    explicit TExponential(int decimals = 2, int32_t exponentDigits = 2, int32_t raw = NoValueInt);
    TExponential(const TExponential&) = default;
    TExponential& operator=(const TExponential& other)
    {
        Assign(other);
        return *this;
    }

    // Mantissa integer x 10^decimals, exponent 0, exponent digits 0.
    static TExponential FromInteger(int32_t integer, int decimals);

    // Mantissa text with its own decimals, "E", the exponent's sign and the
    // exponent (1.23E-05). Empty gives the empty text.
    QString GetText() const override;
    // Exponent parse: trimmed, upper-cased, mantissa brought to one digit
    // before the point (leading zeros skipped) and rounded to the value's
    // decimals. A refused text (the empty text included) gives false and
    // leaves mantissa and exponent unchanged.
    bool SetText(const QString& text) override;
    TExponential& SetFromText(const QString& text)
    {
        SetText(text);
        return *this;
    }

    // From a real through its text with eight decimals and an exponent; the
    // no-value real (or a NaN or an infinity) makes the value empty with
    // exponent 0.
    void SetValue(double value);
    TExponential& SetFromDouble(double value)
    {
        SetValue(value);
        return *this;
    }
    // Its own text read back as a real; empty gives the no-value real, and so
    // does a value too large for a double.
    double GetValue() const;

    int32_t GetExponent() const { return exponent_; }
    void SetExponent(int32_t exponent) { exponent_ = exponent; }
    int32_t GetExponentDigits() const { return exponentDigits_; }
    void SetExponentDigits(int32_t digits) { exponentDigits_ = digits; }

    // The fixed-decimal assignment and the exponent; the target's exponent
    // digits stay. Self-assignment does nothing.
    void Assign(const TExponential& other);
    // The fixed-decimal assignment from the mantissa, then the exponent.
    void SetWithExponent(const TFixFloat& mantissa, int32_t exponent);

    // Raw values differ: false; otherwise true when the raw value is 0 or
    // empty, or the exponents are equal.
    static bool Equals(const TExponential& a, const TExponential& b);
    bool Equals(const TExponential& other) const { return Equals(*this, other); }

private:
    int32_t exponent_ = 0;
    int32_t exponentDigits_;
};

} // namespace quarn
