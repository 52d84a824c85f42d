#pragma once
// The advance tables of the Japanese CID faces: one value per UTF-16 code
// unit in 1/200 em (100 half width, 200 full width), held as ranges of equal
// value that cover U+0000 to U+FFFF in order. Pdfcidtables.cpp is generated
// by tools/cidadvances.

#include <cstdint>

namespace quarn::pdf::build {

struct TCidAdvanceRange {
    char16_t first;
    char16_t last;
    std::uint8_t value;
};

extern const TCidAdvanceRange kHorizontalFixed[];
extern const int kHorizontalFixedCount;
extern const TCidAdvanceRange kVerticalFixed[];
extern const int kVerticalFixedCount;
extern const TCidAdvanceRange kHorizontalProportional[];
extern const int kHorizontalProportionalCount;
extern const TCidAdvanceRange kVerticalProportional[];
extern const int kVerticalProportionalCount;

// The table value of c (a binary search over the ranges).
int CidAdvance(const TCidAdvanceRange* table, int count, char16_t c);

// The W arrays of the descendant fonts, brackets included.
extern const char* const kFixedWidths;
extern const char* const kProportionalWidths;

} // namespace quarn::pdf::build
