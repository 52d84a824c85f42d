/*
 * Finds a registry's sheet by kind; dynamic_cast turns a sheet of any other class into null.
 */
#include "calc/Representivenvaluecalc.h"

#include "calc/Calcmanager.h"
#include "calc/Representivenvalue.h"

namespace calc {

TRepresentiveNValueCalc* FindRepresentiveNValueCalc(const TCalcManager* registry, int32_t kind)
{
    if (!registry)
        return nullptr;
    return dynamic_cast<TRepresentiveNValueCalc*>(registry->FindByKind(kind));
}

} // namespace calc
