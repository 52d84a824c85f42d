#pragma once
// The overburden stress tests: the real sheet under kind 101 on the cleared
// default document, sites with layer boundaries and water levels in the
// whole data set, wet-density rows by sample depth, and the real unit
// volume weight sheet under kind 2, whose rows adopt a typed value.

#include "Calctestsupport.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Overburdenstresslayer.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightdata.h"
#include "document/Site.h"

#include <utility>
#include <vector>

namespace organize {
class TSimpleData;
}

namespace calctest {

class OverburdenTest : public CalcTest {
protected:
    OverburdenTest();

    // A site of the whole data set with the boundaries (layer, lower depth)
    // and the water level (none for the no-value double).
    TSite* SiteWithLayers(const QString& name, const std::vector<std::pair<TLayer*, double>>& bounds,
                          double water = quarn::NoValueDouble);
    void MoveBoundaries(TSite* site, const std::vector<std::pair<TLayer*, double>>& bounds);
    calc::TOverburdenStressCalc* StressSheet();
    // A data set of the group (the whole one for null) on the sheet.
    calc::TOverburdenStressCalcObject* AddStressSet(group::TGroup* dataSet = nullptr);
    // The unit-weight data set of the group (the whole one for null) on the
    // unit volume weight sheet, offering the typed value alone.
    calc::TUnitVolumeWeightCalcObject* UnitWeightSet(group::TGroup* dataSet = nullptr);
    // Its row of the layer, adopting the value typed into it.
    calc::TUnitVolumeWeightCalcData* UnitWeightRow(TLayer* layer, double weight, group::TGroup* dataSet = nullptr);
    // A wet-density row ("A1225") of a sample of the site over the range.
    organize::TSimpleData* AddWetDensity(TSite* site, double top, double bottom, const QString& density);
    // The text of the sheet's entry in the open document's archive.
    QString EntryText();

private:
    calc::TScopedCalcMaker realSheet_;
    calc::TScopedCalcMaker unitWeightSheet_;
    int samples_ = 0;
};

// A location without data set, for the arithmetic.
std::shared_ptr<calc::TOverburdenStressCalcData> FreeLocation();
// An entry of the location typed by hand: lower depth and wet weight.
std::shared_ptr<calc::overburden_stress::TOsLayer> TypedEntry(calc::TOverburdenStressCalcData* row, double lower,
                                                              double weight);

} // namespace calctest
