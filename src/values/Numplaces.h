#pragma once
// The places a decimal text needs, so that a number read into a fixed
// number of decimals keeps what it says: a number that is not 0 must not
// read as 0.

#include <QString>
#include <QStringView>

namespace quarn {

// The digits after the point of a decimal text (IsDecimalText), trimmed; 0
// without a point, -1 for a text that is no decimal number.
int DecimalPlacesOfText(QStringView text);
// The decimals a fixed-decimal value needs so that the decimal text's number
// does not read as 0 when it is not 0: `decimals`, or, when the number would
// round to 0 with them, the text's own places (at most 8).
int DecimalsKeepingNonZero(QStringView text, int decimals);
// A number text written without an exponent, its digits as given:
// "1.50E-3" gives "0.00150", "2.5e+2" "250"; a decimal text comes back
// trimmed. The empty text for a text that is no number, and for an exponent
// beyond 40 either way (no fixed-decimal value could hold it).
QString PlainDecimalText(QStringView text);
// A decimal text without the zeros that end its part after the point, and
// without the point where nothing is left after it ("0.300" gives "0.3",
// "2.00" "2"); any other text as it is.
QString WithoutTrailingZeros(const QString& text);
// The digits a number text gives from its first digit that is not 0 on,
// less one: the decimals of its mantissa written with one digit before the
// point ("2482" 3, "0.00120" 2, "1.86E-4" 2, "0.0" 0); -1 for a text that is
// no number.
int MantissaPlacesOfText(QStringView text);

} // namespace quarn
