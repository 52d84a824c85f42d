#pragma once
// The unit volume weight tests: the real sheets of kinds 1 and 2 on the
// cleared default document, wet density rows made by hand, and helpers that
// add a data set as the window does.

#include "Nvaluetestsupport.h"
#include "calc/Unitvolumeweight.h"

#include <functional>

namespace organize {
class TSimpleData;
}

namespace calctest {

class UvwTest : public NValueTest {
protected:
    UvwTest();

    calc::TUnitVolumeWeightCalc* UvwSheet();
    // A data set of the group (the whole one for null) as the window adds
    // it: settings, SetGroup, RebuildDatas, Recalculate, AddObject.
    calc::TUnitVolumeWeightCalcObject*
    AddUvwDataSet(group::TGroup* dataSet = nullptr,
                  const std::function<void(calc::TUnitVolumeWeightCalcObject&)>& setup = {});
    calc::TUnitVolumeWeightCalcData* UvwRowOf(calc::TUnitVolumeWeightCalcObject* object, TLayer* layer) const;
    // A wet density row ("A1225") of a new sample of the site's layer.
    organize::TSimpleData* AddWetDensity(TSite* site, TLayer* layer, const QString& value);
    organize::TBasicTest* WetDensityTest() const;
    // The value of the row's "reject" cell.
    void RejectInTable(organize::TSimpleData* row, bool reject);
    QString UvwEntryText();

private:
    calc::TScopedCalcMaker realUvw_;
    int wetSamples_ = 0;
};

// As the wet-density edit window stores an edit: a working copy of the test
// with the wet density of the row of that id set to the text, written back
// over the test, the test's change told. The row must be there.
void EditWetDensity(organize::TBasicTest* test, int32_t rowId, const QString& text);

} // namespace calctest
