#pragma once
// The coded items of the older exchange formats (up to two per layer, each a
// name, a symbol and a short code, held in TRockSoil::Codes) and the analysed
// part of a layer, turned into each other:
//   - one item gives a single part with its name;
//   - two items of one code type give an interbedded part (names joined with
//     "・" and marked "互層");
//   - two items of different code types give one entry holding both codes.
// A code that does not convert makes the analysis report false (the code
// gets status 1); the reader then analyses the name instead and rebuilds the
// items from that part. No message, no exception.

#include <cstdint>

namespace quarn {

class TRockSoil;

// Version 110 (geology codes). True when every delivered code with a value
// converted and the record's parts were replaced by the new part.
bool AnalyzeGeologyCodeItems(TRockSoil& record);
// Versions 200 to 210 (soil and rock-class codes), the same contract; two
// items of different code types still join their names (without "互層").
bool AnalyzeSoilRockTypeCodeItems(TRockSoil& record);
// Rebuilds Codes from the record's first part. Bit 1 (value 2) of options is
// the soil-code option of the reverse conversion. False for an interbedded
// part whose name holds no "・" (Codes unchanged), or a record without parts.
bool StoreSoilRockTypeCodeItems(TRockSoil& record, int32_t options);

}  // namespace quarn
