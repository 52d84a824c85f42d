#pragma once
// The representative N value tests: the real sheet under kind 1 on the
// cleared default document, sites with layer boundaries in the whole data
// set, and SPT rows made by hand or from records.

#include "Calctestsupport.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivenvaluedata.h"
#include "document/Site.h"
#include "values/Depthrecord.h"

#include <utility>
#include <vector>

namespace organize {
class TSpt;
class TSptData;
} // namespace organize

namespace calctest {

class NValueTest : public CalcTest {
protected:
    NValueTest();

    // A site of the whole data set with the boundaries (layer, lower depth).
    TSite* SiteWithLayers(const QString& name, const std::vector<std::pair<TLayer*, double>>& bounds);
    organize::TSpt* Spt();
    // A row of the site's layer with a corrected count and length.
    organize::TSptData* AddRow(TSite* site, TLayer* layer, double count, int32_t length,
                               ecRockSoilType type = ecRockSoilType::unknown);
    // A delivered record of one step; the rows come with RebuildRows.
    void AddRecord(TSite* site, const char* top, const char* bottom, int blows, int millimetres);
    void RebuildRows();
    calc::TRepresentiveNValueCalc* NSheet();
    // A data set of the group (the whole one for null) as the window adds
    // it: SetGroup, RebuildDatas, Recalculate, AddObject.
    calc::TRepresentiveNValueCalcObject* AddDataSet(group::TGroup* dataSet = nullptr);
    calc::TRepresentiveNValueCalcData* RowOf(calc::TRepresentiveNValueCalcObject* object, TLayer* layer) const;
    // The text of the sheet's entry in the open document's archive.
    QString EntryText();
    // The same with the numbers of ids and references blanked: a load
    // renumbers the ids.
    QString EntryShape();

private:
    calc::TScopedCalcMaker realSheet_;
};

} // namespace calctest
