/*
 * Lets a test work on the real sheets of kinds 1 to 10 and 101. The constructor puts the real
 * makers of 1, 2 and 101 in place, SetUp adds recording hooks for the kinds in kHookedHere, and
 * TearDown takes those hooks out again. NewObjectOf supplies the data sets, which the test itself
 * gives a group and adds to a sheet.
 */
#include "Sheetreactionsupport.h"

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

namespace calctest {

namespace {

// The kinds the shared fixture does not give a window hook itself.
const std::vector<int32_t> kHookedHere{3, 4, 5, 6, 7, 8, 9, 10};

} // namespace

const std::vector<int32_t>& SheetKinds()
{
    // A kind added here also needs a case in NewObjectOf, or a test looping over this list gets
    // null for it.
    static const std::vector<int32_t> kinds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 101};
    return kinds;
}

std::shared_ptr<calc::TBasicCalcObject> NewObjectOf(calc::TBasicCalc* sheet)
{
    if (!sheet)
        return {};
    switch (sheet->GetKind()) {
    case 1:
        return std::make_shared<calc::TRepresentiveNValueCalcObject>(sheet);
    case 2:
        return std::make_shared<calc::TUnitVolumeWeightCalcObject>(sheet);
    case 3:
        return std::make_shared<calc::TViscosityCalcObject>(sheet);
    case 4:
        return std::make_shared<calc::TShearResistanceAngleCalcObject>(sheet);
    case 5:
        return std::make_shared<calc::TRepresentivePSCalcObject>(sheet);
    case 6:
        return std::make_shared<calc::TDeformationModulusE0CalcObject>(sheet);
    case 7:
        return std::make_shared<calc::TDeformationModulusEdCalcObject>(sheet);
    case 8:
        return std::make_shared<calc::TDeformationModulusEsCalcObject>(sheet);
    case 9:
        return std::make_shared<calc::TDeformationModulusECalcObject>(sheet);
    case 10:
        return std::make_shared<calc::TRepresentivePermeabilityCalcObject>(sheet);
    case 101:
        return std::make_shared<calc::TOverburdenStressCalcObject>(sheet);
    default:
        return {};
    }
}

RealSheetTest::RealSheetTest()
    : realKinds_(std::vector<int32_t>{1, 2, 101}, [](int32_t kind) {
          if (kind == 1)
              return calc::MakeRepresentiveNValueCalc();
          if (kind == 2)
              return calc::MakeUnitVolumeWeightCalc();
          // Just 101 gets this far, as the list names no other kind; a further one there needs its
          // own branch.
          return calc::MakeOverburdenStressCalc();
      })
{
}

void RealSheetTest::SetUp()
{
    CalcTest::SetUp();
    // The hook outlives the loop, so it holds its own copy of kind. The text x told to kind 7 is
    // recorded as 7:x.
    for (int32_t kind : kHookedHere)
        calc::RegisterCalcDialog(
            kind, [](QObject*, calc::TBasicCalc*) { return true; },
            [kind](const QString& text) { windowCalls().push_back(std::to_string(kind) + ":" + text.toStdString()); });
}

void RealSheetTest::TearDown()
{
    // Emptied before the base tears down, so nothing it does is recorded through these hooks.
    for (int32_t kind : kHookedHere)
        calc::RegisterCalcDialog(kind, {}, {});
    CalcTest::TearDown();
}

} // namespace calctest
