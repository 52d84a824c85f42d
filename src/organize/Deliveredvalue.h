#pragma once
// Delivered laboratory data sheets, like the soil-test lists, write -1 where
// a quantity that cannot be negative has no value (a diameter the curve does
// not reach, a coefficient that was not determined). The readers of such
// quantities take -1, and every number below it, as no value. The
// non-plastic marker of the consistency limits (-1.0, shown "NP") is the one
// -1 that carries information; its readers keep it.

#include "values/Numeric.h"
#include "values/Valiant.h"

#include <QString>
#include <QStringList>

namespace organize {

// Whether a value of the kind (quarn::ecValiantType) holds a number.
inline bool IsNumberKind(int32_t type)
{
    using K = quarn::ecValiantType;
    switch (static_cast<K>(type)) {
    case K::numeric:
    case K::positive_numeric:
    case K::fix_float:
    case K::float_:
    case K::exp:
    case K::currency:
    case K::percent:
        return true;
    default:
        return false;
    }
}

// The no-value real for a number v with v + 1 <= 2^-52 (-1 and below), else
// the number as it is.
inline double NonNegativeOrNone(double value)
{
    if (quarn::IsNoValueDouble(value) || value + 1.0 <= quarn::DoubleEpsilon())
        return quarn::NoValueDouble;
    return value;
}

// Laboratories also write "0.0" into results they did not determine. Where
// the quantity cannot be 0 (a density, the maximum dry density, the optimum
// water content, the sensitivity ratio qu/qur) such a number is no value as
// well; a fraction, a plasticity index or an elapsed time of 0 is real.

// The no-value real for a number of 0 or below, else the number.
inline double PositiveOrNone(double value)
{
    if (quarn::IsNoValueDouble(value) || !(value > 0.0))
        return quarn::NoValueDouble;
    return value;
}

// Whether the row value of the key is a quantity that cannot be 0.
inline bool CannotBeZero(const QString& key)
{
    static const QStringList keys{QStringLiteral("density"),
                                  QStringLiteral("wet_density"),
                                  QStringLiteral("dry_density"),
                                  QStringLiteral("min_density"),
                                  QStringLiteral("max_density"),
                                  QStringLiteral("max_dry_density"),
                                  QStringLiteral("optimum moisture content"),
                                  QStringLiteral("sensitivity_ratio")};
    return keys.contains(key);
}

// Whether a delivered text is a number of -1 or below ("-1", " -1.0 ").
inline bool IsDeliveredNoValueText(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && quarn::IsNoValueDouble(NonNegativeOrNone(value));
}

// Whether a delivered text is a number of 0 or below ("0.0").
inline bool IsDeliveredZeroOrBelowText(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && quarn::IsNoValueDouble(PositiveOrNone(value));
}

} // namespace organize
