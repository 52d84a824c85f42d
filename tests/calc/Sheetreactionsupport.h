#pragma once
// Every real calculation sheet (kinds 1 to 10 and 101) on the cleared
// default document, each with a recording window hook ("kind:text" in
// windowCalls()), and a new data-set object of any kind.

#include "Calctestsupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace calctest {

// The kinds in the order the registry keeps its sheets.
const std::vector<int32_t>& SheetKinds();

// A new, empty data-set object of the sheet's kind; null for an unknown one.
std::shared_ptr<calc::TBasicCalcObject> NewObjectOf(calc::TBasicCalc* sheet);

class RealSheetTest : public CalcTest {
protected:
    RealSheetTest();
    void SetUp() override;
    void TearDown() override;

    calc::TBasicCalc* SheetOf(int32_t kind) { return calcs()->GetOrCreate(kind); }

private:
    calc::TScopedCalcMaker realKinds_;
};

} // namespace calctest
