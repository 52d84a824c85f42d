#pragma once
// The settings sheet of a soil-state chart's renderer: "全般", "軸・罫線"
// (the I_L range and the primary rules; the s_u axis keeps its stored
// range), "各種設定" (the band, the St curves and the region colours) and
// "凡例"; the general and legend pages are the grain-size sheet's. Unlike
// that sheet, ShowPage refreshes the sheet itself.

#include "diagram/editor/Depthdiagramgraphsettingmanager.h"

namespace graph_ {

class TSensitivityRatioGraph;

class TSensitivityRatioGraphSettingManager : public TDiagramSettingManager {
public:
    TSensitivityRatioGraphSettingManager();
    ~TSensitivityRatioGraphSettingManager() override;

    // Pages 0 to 3; any other index builds page 0; then the sheet is
    // refreshed.
    void ShowPage(int index);
    TSensitivityRatioGraph* SensitivityGraph() const;

private:
    void BuildAxisPage();
    void BuildOptionPage();
};

} // namespace graph_
