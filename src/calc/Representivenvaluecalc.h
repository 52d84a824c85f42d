#pragma once
// The representative N value sheet of a calculation registry, for the
// windows that read its accuracy.

#include <cstdint>

class TCalcManager;

namespace calc {

class TRepresentiveNValueCalc;

// The sheet of the kind as a representative N value sheet; null without a
// registry, without a sheet of the kind, or for a sheet of another class.
TRepresentiveNValueCalc* FindRepresentiveNValueCalc(const TCalcManager* registry, int32_t kind);

} // namespace calc
