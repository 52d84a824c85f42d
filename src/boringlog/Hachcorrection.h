#pragma once
// Which hatch entry draws a classification code: an exact entry of the hatch
// set when there is one, otherwise the entry of a related code found through
// fixed code corrections, the rock-form registry and the code tree of the
// category. A detail flag, set by fixed code rules, tells the boring-log
// drawing to add its marks over the hatch.
//
// The corrector borrows the hatch set (not owned) and builds one code tree
// per category in Setup; call Setup again after the set or the order changed.

#include "foundation/Boringhachdata.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quarn {
class TRockClass;
}

class THachCorrection {
public:
    void Setup(const THachCategories* hatchSet, const std::vector<int32_t>& typeOrder);
    const THachCategories* GetHatchSet() const { return hatch_set; }

    // The entry for the code of the type (1 to 4), or none. A code of 0, one
    // without value, a type outside 1 to 4 or a corrector not set up give
    // none with the flag untouched.
    const THachEntry* FindHatch(int32_t codeType, int32_t code, bool& detail);
    // The first hatch found for the entry's codes in the order of the code
    // types set up; the type that found it is given out.
    const THachEntry* FindHatchForRockClass(const quarn::TRockClass& entry, int32_t& codeTypeUsed, bool& detail);

private:
    const THachCategories* hatch_set = nullptr;
    std::array<quarn::TBoringHachTree, 4> trees;
    std::vector<int32_t> type_order;
};
