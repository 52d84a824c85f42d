#pragma once
// Codings of a borehole water level: the two-digit water-level kind (tens:
// the water in the hole, units: the kind of level) and the drilling state at
// the time of the reading.

#include <cstdint>

// Held drilling-state code of a delivered one: the documents number the states
// 0, 1, 2, 3, 9; the records hold 1, 2, 3, 4, 9. Every other value, the
// no-value marker included, gives -1.
int32_t DrillingStateFromCode(int32_t deliveredCode);

// Splits a kind code into its water group (10 clear, 20 muddy, 90 not stated,
// else -1) and its kind (1 to 5 or 9, else -1). Both outputs are always written.
void SplitWaterLevelKindCode(int32_t code, int32_t& waterGroup, int32_t& kind);
