#pragma once
// The settings sheet of a grain-size figure's renderer: the pages "全般",
// "軸・目盛り" (the headings of both axes together, the grain-size ticks,
// the size-class band and stone range, the percentage ticks), "罫線" and
// "凡例". ShowPage only builds the rows; the caller refreshes the sheet.
// The renderer is edited in place and laid out again before every change
// notification; the legend is placed by hand as on the other diagrams.

#include "diagram/editor/Depthdiagramgraphsettingmanager.h"

namespace graph_ {

class TGrainSizeAdditionCurveGraph;

// The title and legend position choices of both sheets.
quarn::graph::TItemList GrainSizeTitlePositions();
quarn::graph::TItemList GrainSizeLegendPositions();

class TGrainSizeAdditionCurveGraphSettingManager : public TDiagramSettingManager {
public:
    TGrainSizeAdditionCurveGraphSettingManager();
    ~TGrainSizeAdditionCurveGraphSettingManager() override;

    // Pages 0 to 3; any other index builds page 0.
    void ShowPage(int index);
    TGrainSizeAdditionCurveGraph* GrainSizeGraph() const;

private:
    void BuildAxisPage();
};

} // namespace graph_
