#pragma once
// The renderer of a soil-state chart figure: s_u (left axis, logarithmic,
// 0.1 to 10000 kN/m² after normalisation) over I_L (bottom axis, -0.2 to
// 1.6), the sensitive and very sensitive clay regions (filled, not
// stroked), the curves s_u = 18 St / (I_L + 0.73)^5.2 for St 1 to 64 with
// their labels, and the clay-state band at the right edge (10 mm, taken
// from the plot). Stored as "for_sensitivity_ratio_graph": the graph's
// members, then "show_clay_division", "show_st_lines", "fill_sensitive_part",
// "sensitive_clay_color", "very_sensitive_clay_color", each optional.
//
// Every walk along a curve takes at most MaxTickCount steps, and axes whose
// effective range is not finite draw no regions and no curves, so a typed
// I_L maximum of 1e12 neither hangs nor yields a NaN coordinate.

#include "graph/Basicgraph.h"

namespace graph_ {

class TSensitivityRatioData;

class TSensitivityRatioGraph : public quarn::graph::TBasicGraph {
public:
    TSensitivityRatioGraph();
    TSensitivityRatioGraph(const TSensitivityRatioGraph&) = default;
    ~TSensitivityRatioGraph() override;

    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;
    bool DrawBackground() override;
    void CalcPlotRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;

    void AddLegendItem(const TSensitivityRatioData& point);
    // A point set without both values is not drawn.
    void DrawPoint(const TSensitivityRatioData& point);
    void DrawPointGrey(const TSensitivityRatioData& point);

    // s(K, I) = K / (I + 0.73)^5.2 and its inverse.
    static double Strength(double k, double liquidity);
    static double Liquidity(double k, double strength);

    quarn::param::TParam<bool> show_clay_division{QStringLiteral("show_clay_division"), true};
    quarn::param::TParam<bool> show_st_lines{QStringLiteral("show_st_lines"), true};
    quarn::param::TParam<bool> fill_sensitive_part{QStringLiteral("fill_sensitive_part"), true};
    quarn::graph::TColorParam sensitive_clay_color{QStringLiteral("sensitive_clay_color"), 0xECE0E5};
    quarn::graph::TColorParam very_sensitive_clay_color{QStringLiteral("very_sensitive_clay_color"), 0xB7B9E5};

private:
    bool AxesFinite() const;
    bool FillSensitiveRegions();
    void FillRegion(double k, double x0, int32_t color);
    bool DrawStLines();
    bool DrawClayDivision();
};

} // namespace graph_
