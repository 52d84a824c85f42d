#pragma once
// The representative-N-value sheet that the deformation-modulus, wave-velocity
// and strength windows read their N values from.

#include <cstdint>

class TCalcManager;
namespace calc {
class TRepresentiveNValueCalc;

// The registry's sheet of the kind (1 for 代表N値) when it is a
// representative-N-value sheet; null for none, for a null registry and for
// a sheet of another class.
TRepresentiveNValueCalc* FindRepresentiveNValueCalc(::TCalcManager* registry, int32_t kind);

} // namespace calc
