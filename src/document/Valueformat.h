#pragma once
// Values shown and written out the way the current document's options say:
// rounded by its rounding method (every rounding goes through
// quarn::RoundByMode), with decimals chosen by the caller, by the size of the
// value or by a calculation's accuracy code (quarn::ecAccuracy), converted to
// the display units of deformation moduli and coefficients of permeability.
// Every text function gives the empty text for the no-value real
// (quarn::NoValueDouble) and, for N values, for the integer no-value marker.
// Texts use the user's decimal separator; they are for the screen.

#include <QString>
#include <cstdint>
#include <vector>

// decimals when it is not -2; otherwise 1 from 10 up, 2 from 1, 3 from 0.1
// ... 7 from 0.00001, and 8 below (zero and NaN included).
int DecimalsByMagnitude(double value, int decimals);
// quarn::RoundValueByMode with the document's method; accuracy 0 and codes
// above 10 leave the value as it is.
double RoundByOption(double value, int32_t accuracy);
// Rounded and written with DecimalsByMagnitude(value, decimals) decimals.
QString FormatByOption(double value, int decimals);
// Rounded and written by the accuracy code.
QString FormatFixedByOption(double value, int32_t accuracy);
// Rounded by the accuracy, then written in exponent form with the
// accuracy's decimals (or significant digits) in the mantissa.
QString FormatByOptionVariant(double value, int32_t accuracy);
// A coefficient of permeability held in m/s: rounded in m/s, then shown in
// cm/s (times 100) when the option says "centimeter".
QString FormatFixedByOptionVariant(double permeability, int32_t accuracy);
// A deformation modulus held in kN/m^2, in the display unit of the options.
QString FormatByPattern(double modulus, int32_t accuracy);
// A value already rounded to n (1 to 4) significant digits, written with
// them. Values below 0.0001 are cut from their plain decimal text as well.
QString SignificantDigitsText(double value, int digits);
// An N value with its penetration length (held in mm): "30", "50/125" or,
// with the option spt_length_mm off, "50/12.5".
QString FormatNValue(int32_t blows, int32_t penetration, int32_t standard, bool forced);
QString FormatNValue300(int32_t blows, int32_t penetration, bool forced);
// "内部摩擦角" or "せん断抵抗角", as the options say.
QString GetShearAngleTerm();

// The geometric mean of positive values.
class TGeometricMean {
public:
    TGeometricMean() = default;
    // A value not above 2^-52 (zero, negative, the no-value real) is refused
    // by throwing quarn::EQuarnError; nothing is added.
    void Add(double value);
    // The no-value real for no values.
    double Result() const;
    int GetCount() const { return static_cast<int>(values_.size()); }

private:
    std::vector<double> values_;
};
