#pragma once
// Borehole water levels ("孔内水位") and the drilling progress ("掘削工程",
// from version 400 "削孔工程"). Version 110 gives dates as year, month and day
// texts, joined with "-" as delivered; later versions give one date text. The
// standard version-400 layout carries the water-level kind in the remark
// text, from which the two-digit kind code is derived.

#include "exchange/Bedsectionreaders.h"

#include <QString>
#include <cstdint>

namespace quarn {

bool ReadWaterLevel110(TBedReadContext& context, TXmlElementReader& parent);
bool ReadWaterLevel(TBedReadContext& context, TXmlElementReader& parent);
bool ReadDrillingProgress110(TBedReadContext& context, TXmlElementReader& parent);
bool ReadDrillingProgress(TBedReadContext& context, TXmlElementReader& parent);

// When text contains word, its first occurrence is cut out and value is
// returned; otherwise text stays and 0 is returned.
int32_t RemoveKindWord(QString& text, const QString& word, int32_t value);
// The kind code of a version-400 remark (water digit 10, 20 or 90 plus kind
// digit 1 to 5 or 9); remark loses the words that were found.
int32_t KindCodeFromRemark(QString& remark);

} // namespace quarn
