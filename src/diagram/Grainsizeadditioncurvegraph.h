#pragma once
// The renderer of a grain-size figure: passing mass percentage (left axis,
// 0 to 100 %) over grain size (bottom axis, logarithmic, 0.001 mm to 100 mm,
// or 1000 mm with the stone range), the band of soil size classes 9 mm below
// the plot, the curves with their symbols and the legend. Stored as
// "grain_size_addition_curve_graph": the graph's members, then
// "show_reference" (optional, a present text that is no boolean fails) and
// "show_stone_range" (never fails: missing or unreadable reads false).
//
// The grain-size axis always ends where the stone range says, whatever was
// stored. A point the logarithmic axis cannot place (a size of 0 or less) is
// left out of line and symbols; the line goes on from the point before.

#include "graph/Basicgraph.h"

#include <utility>
#include <vector>

namespace graph_ {

class TBasicGraphData;
class TLineData;
class TCompositeCurveRefData;

// An optional boolean setting read strictly: a missing child keeps the
// value, a present one must read "true" or "false".
bool LoadStrictBool(quarn::TXmlNode* element, quarn::param::TParam<bool>& param);

class TGrainSizeAdditionCurveGraph : public quarn::graph::TBasicGraph {
public:
    TGrainSizeAdditionCurveGraph();
    TGrainSizeAdditionCurveGraph(const TGrainSizeAdditionCurveGraph&) = default;
    ~TGrainSizeAdditionCurveGraph() override;

    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;
    bool DrawBackground() override;
    void CalcPlotRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;

    void AddLegendItem(const TLineData& series);
    void AddCompositeLegendItem(const TCompositeCurveRefData& ref);
    void DrawSeries(const TLineData& series);
    void DrawCompositeCurve(const TCompositeCurveRefData& ref);
    // The line only, with the pen the caller set.
    void DrawSeriesGrey(const TLineData& series);

    bool GetShowAxisLabel() const;
    bool SetShowAxisLabel(bool show);
    bool GetShowAxisUnit() const;
    bool SetShowAxisUnit(bool show);

    // Symbol size of a pen width code: 54 ... 300 for 0 to 8, 0 for 9, 75
    // for any other code.
    static int32_t SymbolSizeOfWidth(int32_t widthCode);
    // The grain-size axis maximum from "show_stone_range".
    void ApplyStoneRange();

    quarn::param::TParam<bool> show_reference{QStringLiteral("show_reference"), true};
    quarn::param::TParam<bool> show_stone_range{QStringLiteral("show_stone_range"), false};

private:
    void AddCurveLegendItem(const TBasicGraphData& series);
    void DrawCurve(const TBasicGraphData& series, const std::vector<std::pair<float, float>>& points,
                   bool withStyle);
};

} // namespace graph_
