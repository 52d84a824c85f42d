#pragma once
// The settings sheet of a depth-distribution figure's renderer: the pages
// "全般", "X軸" (the value axis along the top), "Y軸" (the depth axis),
// "罫線" and "凡例", each rebuilt when its tab is chosen. Every accepted edit
// goes straight into the renderer, which then lays out its legend and its
// automatic plot area again. A paper size of 0 or less, a negative tick
// length and an axis range of no height (or upside down) are refused (the
// cell shows the old value again); the legend is not
// placed by hand while the paper or the preview has no width.

#include "graph/Quarngraphadapter.h"
#include "graph/editor/Graphsettingmanager.h"

#include <functional>
#include <memory>

class QLabel;

namespace quarn::graph {
class TAxis;
}

namespace graph_ {

class TDepthDiagramGraph;

// "sub_decimals" of an axis through the decimals list: index i is i - 1.
class TAxisDecimalsIo : public quarn::graph::TBasicSelItemIo {
public:
    TAxisDecimalsIo(quarn::graph::TAxis* axis, quarn::graph::TItemList items);
    ~TAxisDecimalsIo() override;
    int GetIndex() override;
    bool SetIndex(int index) override;

private:
    quarn::graph::TAxis* axis_;
};

std::shared_ptr<TAxisDecimalsIo> MakeAxisDecimalsIo(quarn::graph::TAxis* axis, quarn::graph::TItemList items);

// What the three diagram editors share: the preview, the hand placement of
// the legend and the re-layout after every edit.
class TDiagramSettingManager : public quarn::graph::TBasicGraphSettingManager {
public:
    TDiagramSettingManager();
    ~TDiagramSettingManager() override;

    void Changed(QObject* sender, int column, int row) override;
    bool FitGraphToImage() override { return true; }
    void ShapeMouseMove(QObject* sender, Qt::KeyboardModifiers shift, int x, int y) override;
    void ShapeMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void HideShape() override;

    // The preview the placement control lies over.
    void SetPreviewImage(QLabel* image);
    void Relayout();
    bool OnManualLegend();
    void ShowLegendPlacement();
    void ApplyLegendPlacement();

protected:
    // The length rows: a value in 1/100 mm shown in millimetres.
    void AddLengthItem(int level, const QString& caption, const QString& hint, quarn::graph::TColor rowColor,
                       int32_t* target, bool positive);
    // The rows of an axis page: every row, the depth axis's (no unit text,
    // no decimals, exponent, log or invert rows) or the plasticity chart's
    // (no minimum either, the maximum as a top row). A range of no height or
    // upside down is refused; rangeSet, when given, runs after each end the
    // user stores.
    enum class AxisRows { Full, Depth, Plasticity };
    void AddAxisPage(quarn::graph::TAxis& axis, AxisRows rows, std::function<void()> rangeSet = {});
    void AddGridPage();
    void AddLegendPage(quarn::graph::TItemList positions, quarn::graph::TColor buttonColor);
    void AddGeneralRows(quarn::graph::TItemList titlePositions);

private:
    QLabel* preview_ = nullptr;
};

class TDepthDiagramGraphSettingManager : public TDiagramSettingManager {
public:
    TDepthDiagramGraphSettingManager();
    ~TDepthDiagramGraphSettingManager() override;

    // Pages 0 to 4; any other index builds page 0.
    void ShowPage(int index);
    void BuildGeneralPage();
    void BuildXAxisPage();
    void BuildYAxisPage();
    void BuildGridPage();
    void BuildLegendPage();

    TDepthDiagramGraph* DepthGraph() const;
};

class TDispersionDiagramGraphSettingManager : public TDiagramSettingManager {
public:
    TDispersionDiagramGraphSettingManager();
    ~TDispersionDiagramGraphSettingManager() override;

    // "全般", "X軸" (the bottom axis), "Y軸" (the left axis), "罫線", "凡例";
    // any other index builds page 0.
    void ShowPage(int index);
};

class TPlasticityDiagramGraphSettingManager : public TDiagramSettingManager {
public:
    TPlasticityDiagramGraphSettingManager();
    ~TPlasticityDiagramGraphSettingManager() override;

    // "全般", "AB線等", "X軸", "Y軸", "罫線", "凡例"; any other index builds
    // page 0.
    void ShowPage(int index);
    void BuildABLinePage();
};

} // namespace graph_
