/*
 * Connects calculation sheets to documents by setting the factory that builds a TCalcManager and
 * by filling the table of makers from which CreateCalc builds a sheet by its kind number.
 */
#include "calc/Calcinstall.h"

#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "calc/Deformationmoduluscalce.h"
#include "calc/Deformationmoduluscalce0.h"
#include "calc/Deformationmoduluscalced.h"
#include "calc/Deformationmoduluscalces.h"
#include "calc/Overburdenstress.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivepermeabilitycalc.h"
#include "calc/Representivepscalc.h"
#include "calc/Shearresistanceanglecalc.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Viscositycalc.h"
#include "document/Registryseam.h"

namespace calc {

void InstallCalcFramework()
{
    SetCalcRegistryFactory([](TDataManager* document) -> std::shared_ptr<TCalcRegistry> {
        return std::make_shared<TCalcManager>(document);
    });
    // The kinds register their makers here (RegisterCalcMaker), one line
    // each, as they land.
    RegisterCalcMaker(1, MakeRepresentiveNValueCalc);
    // The numbers have to agree with FillCalcKindTable and CalcElementName. Registering one again
    // replaces its maker.
    RegisterCalcMaker(2, MakeUnitVolumeWeightCalc);
    RegisterCalcMaker(3, MakeViscosityCalc);
    RegisterCalcMaker(4, MakeShearResistanceAngleCalc);
    RegisterCalcMaker(5, CreateRepresentivePSCalc);
    RegisterCalcMaker(6, CreateDeformationModulusE0Calc);
    RegisterCalcMaker(7, CreateDeformationModulusEdCalc);
    RegisterCalcMaker(8, CreateDeformationModulusEsCalc);
    RegisterCalcMaker(9, CreateDeformationModulusECalc);
    RegisterCalcMaker(10, MakeRepresentivePermeabilityCalc);
    // Kind 100 gets no maker: it only separates the two groups of the kind table, so
    // CreateCalc(100) gives null.
    RegisterCalcMaker(101, MakeOverburdenStressCalc);
}

} // namespace calc
