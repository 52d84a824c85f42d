#pragma once
// The places a decimal text needs, so that a number read into a fixed
// number of decimals keeps what it says: a number that is not 0 must not
// read as 0.

#include <QStringView>

namespace quarn {

// The digits after the point of a decimal text (IsDecimalText), trimmed; 0
// without a point, -1 for a text that is no decimal number.
int DecimalPlacesOfText(QStringView text);
// The decimals a fixed-decimal value needs so that the decimal text's number
// does not read as 0 when it is not 0: `decimals`, or, when the number would
// round to 0 with them, the text's own places (at most 8).
int DecimalsKeepingNonZero(QStringView text, int decimals);

} // namespace quarn
