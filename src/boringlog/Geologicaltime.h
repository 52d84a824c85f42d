#pragma once
// The geological-time vocabulary: the fixed table of geological-time units
// (eons down to ages and marine isotope stages) with their nine-digit codes,
// and the two conversions the geological-age reader applies to the age codes
// of the older exchange formats.

#include <QString>
#include <cstdint>
#include <span>

namespace quarn {

// One unit of the geological-time table.
struct TGeologicalTimeRow {
    const char16_t* name; // Japanese name of the unit
    int32_t code;         // nine-digit code; 0 for a unit the current numbering dropped
    int32_t legacy_type;  // 1 Holocene, 2 Pleistocene, 999 other (the version-110 type)
    int32_t old_code;     // five-digit code of versions 200 to 210; 99999 when none
    int32_t earlier_code; // code in the numbering that kept the Tertiary
};

// The 194 rows in table order (each parent before its divisions). Read-only.
std::span<const TGeologicalTimeRow> GeologicalTimeTable();

} // namespace quarn

// Nine-digit code of a five-digit age code of versions 200 to 210: the code of
// the first row carrying it (so a code shared by a parent and its divisions
// gives the parent); 99999 and unknown codes give 0; a code without value
// (0x80000008) is returned unchanged.
int32_t GeologicalAgeCodeFromOldCode(int32_t oldCode);

// Nine-digit code of a version-110 legacy type: 1 Holocene (111010000),
// 2 Pleistocene (111020000), anything else 0; without value stays without value.
int32_t ConvertLegacyGeologicalAgeCode(int32_t legacyType);
