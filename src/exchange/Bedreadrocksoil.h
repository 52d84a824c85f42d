#pragma once
// The layers of a log body, one TRockSoil per soil or rock layer in the
// "土質岩種区分" table. The element changed from version to version, so one of
// four readers fills the table, chosen by range of the format version (an
// extended document may carry any number):
//   - 110 and below: "地質区分" (two named geology codes);
//   - 111 to 210: "土質岩種区分" (two named classification codes);
//   - 211 to 300: "岩石土区分" (name, symbol and rock groups of codes);
//   - above 300: "工学的地質区分名現場土質名" (the same under new names).
// Every reader keeps the first layer, and drops a nameless layer that repeats
// the depth of the layer before it. A document without any layer gets the
// section's "…がありません".

#include "exchange/Bedsectionreaders.h"

#include <cstdint>

namespace quarn {

class TRockClass;
class TRockSoil;
class TRockSoilPart;
class TSInt;

bool ReadGeologyClassSection(TBedReadContext& context, TXmlElementReader& parent);
bool ReadSoilRockClassSection(TBedReadContext& context, TXmlElementReader& parent);
bool ReadRockSoilClassSection(TBedReadContext& context, TXmlElementReader& parent);
bool ReadEngineeringGeologySection(TBedReadContext& context, TXmlElementReader& parent);

// The append rule: a layer with a name, the first layer, or one whose depth
// differs from the last appended layer's (two depths without value are equal).
bool ShouldAppendLayer(const TBedReadContext& context, const TRockSoil& layer);

// One rock group of version 300 or 400 into part: its kind from the required
// "_岩石群コード" and one rock class per "_岩石土コード". False when the code is
// missing: the group is dropped through rows (reported once per section).
bool ReadRockGroup(TBedReadContext& context, TXmlElementReader& group, TRockSoilPart& part, TSectionFrame& rows);
bool ReadEngineeringRockGroup(TBedReadContext& context, TXmlElementReader& group, TRockSoilPart& part,
                              TSectionFrame& rows);
// The four optional codes of one rock/soil code element; always true.
bool ReadRockSoilCode(TBedReadContext& context, TXmlElementReader& code, TRockClass& rockClass);
bool ReadEngineeringRockSoilCode(TBedReadContext& context, TXmlElementReader& code, TRockClass& rockClass);

// 1, 2 and 3 stay; every other value, no value included, gives -1.
int32_t RockGroupKindFromCode(int32_t code);
// Rewrites the metamorphic-rock code (or the seam rock code) of the first rock
// class of the first part when the layer name contains the listed name. The
// mark of a rewritten code stays.
void CorrectMetamorphicRockCode(TRockSoil& layer);

} // namespace quarn
