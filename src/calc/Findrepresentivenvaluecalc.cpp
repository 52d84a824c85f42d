#include "calc/Findrepresentivenvaluecalc.h"

#include "calc/Calcmanager.h"
#include "calc/Representivenvalue.h"

namespace calc {

TRepresentiveNValueCalc* FindRepresentiveNValueCalc(::TCalcManager* registry, int32_t kind)
{
    return registry ? dynamic_cast<TRepresentiveNValueCalc*>(registry->FindByKind(kind)) : nullptr;
}

} // namespace calc
