#pragma once
// Standard penetration tests of a log body: one "標準貫入試験" group per test
// (start depth, blows and penetration of three intervals, totals, remark) and,
// from version 210 on, one "標準貫入試験詳細データ" group per test with every
// blow. Penetrations are held in millimetres: versions up to 300 deliver
// centimetres (intervals "_0_10" ...), version 400 millimetres ("_0_100" ...).
//
// Delivered numbers may be huge: the centimetre conversion runs in 64 bits,
// and a result outside 32 bits (or equal to the no-value marker) gives no
// value; the end depth comes from the record's own bounded operation.

#include "exchange/Bedsectionreaders.h"

#include <cstdint>

namespace quarn {

class TSInt;
class TSPTDetail;

// Version above 300: ReadSptMillimetreSection; otherwise the centimetre one.
bool ReadSptCentimetreSection(TBedReadContext& context, TXmlElementReader& parent);
bool ReadSptMillimetreSection(TBedReadContext& context, TXmlElementReader& parent);

// The blow rows ("標準貫入試験詳細データ_打撃") of one detail group, appended to
// detail. A row without one of its three numbers is dropped alone (reported
// once through the section's frame) and the group keeps its other rows.
// False when a row was dropped.
bool ReadSptBlowRows(TBedReadContext& context, TXmlElementReader& group, TSPTDetail& detail, TSectionFrame& section);

// Looks the optional child up; when present, target takes its whole number
// with mark 0 (no value for an empty text or no number); when absent target
// stays. Then restarts the reader's child search.
void ReadOptionalCode(TXmlElementReader& reader, const QString& name, TSInt& target);

// A centimetre value as millimetres: ten times the value, computed in 64 bits.
// No value stays no value, and so does a product outside 32 bits or one equal
// to the no-value marker. The mark is kept.
void CentimetresToMillimetres(TSInt& value);

} // namespace quarn
