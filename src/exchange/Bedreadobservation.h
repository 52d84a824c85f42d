#pragma once
// Colour and observation-note sections of a log body: "色調" (by bottom
// depth), "観察記事" (a note over a depth range) and "観察記事枠線" (the
// bottom depths of the note column's frames). Texts are stored as delivered.
// Every complete occurrence is appended; a document without them is no error.

#include "exchange/Bedsectionreaders.h"

namespace quarn {

// Version 110: "色調_下端深度", "色調_状態" and "色調_コード" are required
// (the code is not kept).
bool ReadColorStateSection(TBedReadContext& context, TXmlElementReader& parent);
// Every other version: "色調_下端深度" and "色調_色調名" are required.
bool ReadColorNameSection(TBedReadContext& context, TXmlElementReader& parent);

} // namespace quarn
