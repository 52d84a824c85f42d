#pragma once
// Groundwater logging (versions 200 and above). Versions up to 300 deliver
// "地下水検層試験" with its detail rows and judgements; version 400 the same
// content as tracer logging ("トレーサーによる地下水流動層検層" ...) with
// partly other names. Both fill the same three tables. Above 300 means the
// tracer form.

#include "exchange/Bedsectionreaders.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quarn {

// 1, 2 and 9 stay; every other value gives -1.
int32_t LoggingMethodFromCode(int32_t code);

bool ReadGroundwaterLoggingDetailSection(TBedReadContext& context, TXmlElementReader& parent);
bool ReadTracerLoggingDetailSection(TBedReadContext& context, TXmlElementReader& parent);

// The items of a version-200/201 measuring-time text: split at every ",", an
// empty text giving none; an item that is no whole number gives no value.
std::vector<int32_t> SplitMeasuringTimes(const QString& text);

} // namespace quarn
