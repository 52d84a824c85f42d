#pragma once
// The renderer of a plasticity chart figure: liquid limit w_L (bottom axis)
// against plasticity index I_p (left axis) with the A line, the B line, the
// 45-degree line, their labels and the soil-class area labels. With the
// 45-degree line shown the rules stop at it. Lines never run past the frame
// of axes narrowed by the user. The five own settings are
// stored after the graph's members ("ab_line", "45_line", "show_ab_label",
// "show_45_line", "show_area_label"), each optional on reading.

#include "graph/Basicgraph.h"

#include <utility>
#include <vector>

namespace graph_ {

class TSymbolData;

class TPlasticityDiagramGraph : public quarn::graph::TBasicGraph {
public:
    TPlasticityDiagramGraph();
    TPlasticityDiagramGraph(const TPlasticityDiagramGraph&) = default;
    ~TPlasticityDiagramGraph() override;

    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;
    bool DrawAxisScale(quarn::graph::TAxis& axis, quarn::graph::TScale& scale, int32_t ox, int32_t oy,
                       bool vertical) override;
    bool DrawBackground() override;

    void DrawSeriesGrey(const TSymbolData& series);
    void DrawSeries(const TSymbolData& series);
    void AddLegendItem(const TSymbolData& series);

    quarn::graph::TPenParam ab_line{QStringLiteral("ab_line")};
    quarn::graph::TPenParam line_45{QStringLiteral("45_line")};
    quarn::param::TParam<bool> show_ab_label{QStringLiteral("show_ab_label"), true};
    quarn::param::TParam<bool> show_45_line{QStringLiteral("show_45_line"), false};
    quarn::param::TParam<bool> show_area_label{QStringLiteral("show_area_label"), false};

private:
    // The rules v = step, 2 step ... below max cut at the 45-degree line.
    void DrawCutRules(double step, double max, bool vertical);
    // A polyline in data values; where the axes are narrowed so that part
    // of it falls outside the frame, only the parts inside are drawn.
    void LineInFrame(const std::vector<std::pair<double, double>>& points);
};

} // namespace graph_
