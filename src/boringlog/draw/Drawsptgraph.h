#pragma once
// The N-value graph of the standard penetration test beside a boring log: the
// line joining the N values of a depth-ordered point list, a filled circle at
// each value, optionally its N-value text, and for a value beyond the limit
// of the scale a mark on the limit line with a horizontal arrow. Everything
// goes through quarn::TDrawIF in drawing units (1/100 mm, x right, y down),
// depths as depth values (the interface maps raw ÷ its resolution ratio,
// which the owner sets to DepthScale). Frame, scale and grid are the owner's.
//
// Calling order: construct; SetParameters; set OriginX, Direction,
// LabelRightPos, LabelLeftPos and AxisLength; SetScale; DrawPoints once.
//
// On a 60-blow scale with "sixty_line" "just50" the line negates N of every
// drawn point of 50 blows that stopped short of 300 mm, in the caller's list:
// the marks find them by it. Build a fresh list for every drawing.

#include "boringlog/draw/Sptgraphsetting.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quarn {
class TDrawIF;
class TSPT;
} // namespace quarn

namespace quarn::draw {

struct TSPTGraphPoint {
    int32_t Blows = 0;
    int32_t Length = 0;  // mm; 300 for a full test
    double NValue = 0.0; // Blows x 300 / Length, 0 for Length 0 (not read here)
    int32_t N = 0;       // drawn value: NValue truncated
    TDepth Depth{0};     // middle of the test interval
    QString Label;
    bool Flag = false; // not read here
};

using TSPTGraphPoints = std::vector<TSPTGraphPoint>;

// The middle of the record's top and bottom depth.
TDepth SPTMiddleDepth(const TSPT& record);

class TBasicDrawSPTGraph {
public:
    TBasicDrawSPTGraph(bool option, int32_t arrowSize);
    TBasicDrawSPTGraph(const TBasicDrawSPTGraph&) = delete;
    TBasicDrawSPTGraph& operator=(const TBasicDrawSPTGraph&) = delete;

    virtual void SplitLabel(const QString& label, QString& first, QString& second);
    virtual void DrawMarks(TSPTGraphPoints& points, int32_t limit);
    virtual void DrawMarksJust50(TSPTGraphPoints& points, int32_t limit);
    virtual QString GetNText(const TSPT& record);
    virtual ~TBasicDrawSPTGraph();
    virtual void SetParameters(TDrawIF* drawIF, int32_t depthScale, bool lengthInMillimetres, int32_t fontHeight,
                               bool showLabels, int32_t maxN, const TSPTGraphSetting& setting);

    // The limit (60 for MaxN 60, else 50); sets RightSide, ClipWidth, Unit
    // and UnitScaled from AxisLength and Direction.
    int32_t SetScale(int32_t width, int32_t rightSide);
    // Nothing without a drawing interface or for an empty list. The clip
    // rectangle, font height and pen colour it sets are not restored.
    void DrawPoints(TSPTGraphPoints& points, int32_t limit);

    TDrawIF* DrawIF = nullptr;
    bool Option = false;
    int32_t DepthScale = 100;
    int32_t FontHeight = 7;
    int32_t CharWidth = 120;
    int32_t BottomY = NoValueInt;
    TDepth BottomDepth;
    int32_t ArrowSize = 0;
    int32_t ClipWidth = NoValueInt;
    int32_t AxisLength = NoValueInt;
    bool LengthInMillimetres = false;
    int32_t MaxN = 50;
    int32_t RightSide = 1;
    int32_t Direction = 1;
    int32_t OriginX = 0;
    double UnitScaled = 0.0;
    double Unit = 0.0;
    bool ShowLabels = false;
    int32_t LabelRightPos = 17;
    int32_t LabelLeftPos = 20;
    TSPTGraphSetting Setting;

protected:
    // x of an N value: OriginX + v x UnitScaled, truncated.
    int32_t XOf(double v) const;
    TDepth Above(const TDepth& depth, int32_t n) const;
    TDepth Below(const TDepth& depth, int32_t n) const;
    void DrawPointMark(int32_t x, const TDepth& depth, const QString& label, int32_t offset);
    void DrawOverLimitMark(int32_t x, const TDepth& depth, const QString& label);

    // The six lines (Drawsptgraphline.cpp), each from (OriginX, 0) through
    // the points not deeper than bottom.
    void DrawLineNormal(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom);
    void DrawLineFixed(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom);
    void DrawLineLimit(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom);
    void DrawLineNormalJust50(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom);
    void DrawLineFixedJust50(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom);
    void DrawLineLimitJust50(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom);
    // The 60-blow "over50" variant: not settled, draws nothing.
    void DrawOver50Variant(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom);

private:
    struct TLineState;
    int32_t Pitch() const;
    TDepth Cross(const TLineState& state, const TSPTGraphPoint& point, double v) const;
};

} // namespace quarn::draw
