/*
 * Draws a graph of N values against depth: a line chosen by the settings, then a circle or an
 * over-limit mark with its label at each point. SetParameters has to run before SetScale, which
 * reads MaxN, and both before DrawPoints. XOf turns N into a horizontal position from the unit
 * that SetScale computed. Direction is a factor of that unit and of the mark offsets alike, so
 * points, arrows and labels turn together.
 */
#include "boringlog/draw/Drawsptgraph.h"

#include "boringlog/Boringtestrecords.h"
#include "boringlog/draw/Drawtrunc.h"
#include "draw/Quarndrawif.h"

namespace quarn::draw {

TDepth SPTMiddleDepth(const TSPT& record)
{
    return TDepth::Middle(record.TopDepth, record.Depth);
}

TBasicDrawSPTGraph::TBasicDrawSPTGraph(bool option, int32_t arrowSize) : Option(option), ArrowSize(arrowSize) {}

TBasicDrawSPTGraph::~TBasicDrawSPTGraph() = default;

// The drawing interface is kept as a pointer and used until the last DrawPoints, so it must stay
// alive that long.
void TBasicDrawSPTGraph::SetParameters(TDrawIF* drawIF, int32_t depthScale, bool lengthInMillimetres,
                                       int32_t fontHeight, bool showLabels, int32_t maxN,
                                       const TSPTGraphSetting& setting)
{
    DrawIF = drawIF;
    DepthScale = depthScale;
    LengthInMillimetres = lengthInMillimetres;
    FontHeight = fontHeight;
    ShowLabels = showLabels;
    MaxN = maxN;
    // Half the font height serves as the estimated width of one character; a height of 25 gives
    // 12.
    CharWidth = TruncToInt(static_cast<double>(static_cast<float>(fontHeight) * 0.5f));
    Setting = setting;
}

// Any MaxN other than 60 gives an axis to 50. An AxisLength of 3000 makes one N 60 units wide at
// limit 50 and 50 units at limit 60. AxisLength and Direction must be set before, as later changes
// do not reach Unit and UnitScaled.
int32_t TBasicDrawSPTGraph::SetScale(int32_t width, int32_t rightSide)
{
    const int32_t limit = MaxN == 60 ? 60 : 50;
    RightSide = rightSide;
    ClipWidth = width;
    Unit = static_cast<double>(AxisLength) / limit;
    UnitScaled = Direction * Unit;
    return limit;
}

// Leaves second empty, so DrawOverLimitMark writes the whole label in one place.
void TBasicDrawSPTGraph::SplitLabel(const QString& label, QString& first, QString& second)
{
    first = label;
    second.clear();
}

QString TBasicDrawSPTGraph::GetNText(const TSPT& record)
{
    return MakeSPTNValueText(record, LengthInMillimetres, Setting);
}

int32_t TBasicDrawSPTGraph::XOf(double v) const
{
    return TruncToInt(OriginX + v * UnitScaled);
}

// Depth grows downward, so a negative device offset moves up. DrawIF is not checked here;
// DrawPoints has already returned when it is null.
TDepth TBasicDrawSPTGraph::Above(const TDepth& depth, int32_t n) const
{
    return TDepth(DrawIF->DeviceToModelOffset(depth, -n).GetRawValue());
}

TDepth TBasicDrawSPTGraph::Below(const TDepth& depth, int32_t n) const
{
    return TDepth(DrawIF->DeviceToModelOffset(depth, n).GetRawValue());
}

void TBasicDrawSPTGraph::DrawPoints(TSPTGraphPoints& points, int32_t limit)
{
    // Besides the missing target, this guards points.back() below, which needs at least one point.
    if (!DrawIF || points.empty())
        return;

    TDrawRect clip;
    // The clip lies on one side of the origin. The sum is formed in 64 bits and then clamped, so
    // that it cannot overflow.
    if (RightSide != 0) {
        clip.left = OriginX;
        clip.right = ClampToInt32(static_cast<int64_t>(OriginX) + ClipWidth);
    } else {
        clip.left = ClampToInt32(static_cast<int64_t>(OriginX) - ClipWidth);
        clip.right = OriginX;
    }
    clip.top = 0;
    TDepth bottomDepth;
    if (IsNoValue(BottomY)) {
        // Without a given bottom the clip ends at the last point, so the points have to come in
        // order of depth.
        bottomDepth = points.back().Depth;
        // A divisor of 0 or less would divide by zero; such a scale draws one
        // unit per raw unit.
        clip.bottom = bottomDepth.GetRawValue() / (DepthScale > 0 ? DepthScale : 1);
    } else {
        bottomDepth = BottomDepth;
        clip.bottom = BottomY;
    }
    DrawIF->SetClipRect(clip);
    DrawIF->SetFontHeight(FontHeight);
    DrawIF->SetPenColor(Setting.color.GetValue());

    bool just50 = false;
    int32_t useLimit = limit;
    // The sixty_line setting has no effect when MaxN is 50. Otherwise its default case lowers the
    // limit but not the scale: on an axis to 60, N 55 gets the over-limit mark at 50, five sixths
    // along the axis.
    if (MaxN != 50) {
        switch (Setting.sixty_line.GetValue()) {
        case ecSPT60Line::ssl60:
            break;
        case ecSPT60Line::just50:
            just50 = true;
            break;
        case ecSPT60Line::over50:
            // The variant replaces both line and marks; clip, font height and pen colour are
            // already set for it.
            DrawOver50Variant(points, limit, bottomDepth);
            return;
        default:
            useLimit = 50;
            break;
        }
    }

    const ecSPTOver50 over50 = Setting.over50.GetValue();
    if (!just50) {
        if (over50 == ecSPTOver50::fixed)
            DrawLineFixed(points, useLimit, bottomDepth);
        else if (over50 == ecSPTOver50::limit)
            DrawLineLimit(points, useLimit, bottomDepth);
        else
            DrawLineNormal(points, useLimit, bottomDepth);
        // Marks follow the line so that circles and labels are drawn over it.
        DrawMarks(points, useLimit);
    } else {
        if (over50 == ecSPTOver50::fixed)
            DrawLineFixedJust50(points, useLimit, bottomDepth);
        else if (over50 == ecSPTOver50::limit)
            DrawLineLimitJust50(points, useLimit, bottomDepth);
        else
            DrawLineNormalJust50(points, useLimit, bottomDepth);
        DrawMarksJust50(points, useLimit);
    }
}

void TBasicDrawSPTGraph::DrawOver50Variant(TSPTGraphPoints&, int32_t, const TDepth&) {}

void TBasicDrawSPTGraph::DrawMarks(TSPTGraphPoints& points, int32_t limit)
{
    for (const TSPTGraphPoint& p : points) {
        // N equal to the limit is still an ordinary point. Its offset uses Unit, not UnitScaled,
        // because DrawPointMark needs the distance from the origin without direction.
        if (p.N > limit)
            DrawOverLimitMark(XOf(limit), p.Depth, p.Label);
        else
            DrawPointMark(XOf(p.N), p.Depth, p.Label, TruncToInt(Unit * p.N));
    }
}

void TBasicDrawSPTGraph::DrawMarksJust50(TSPTGraphPoints& points, int32_t limit)
{
    // A negative N is marked at 50, whatever the limit: with an axis of 3000 to 60 that is 2500
    // from the origin, while N above 60 is marked at 3000.
    for (const TSPTGraphPoint& p : points) {
        if (p.N > limit)
            DrawOverLimitMark(XOf(limit), p.Depth, p.Label);
        else if (p.N < 0)
            DrawOverLimitMark(XOf(50.0), p.Depth, p.Label);
        else
            DrawPointMark(XOf(p.N), p.Depth, p.Label, TruncToInt(Unit * p.N));
    }
}

void TBasicDrawSPTGraph::DrawPointMark(int32_t x, const TDepth& depth, const QString& label, int32_t offset)
{
    DrawIF->Circle(x, depth, Setting.circle_size.GetValue(), true);
    if (!ShowLabels)
        return;
    const int64_t w = static_cast<int64_t>(label.size()) * CharWidth;
    const int64_t clipWidth = ClipWidth;
    // The label turns back towards the origin only if it would pass the clip edge and the point is
    // at least halfway across. With a clip of 3000 and a label 200 wide, offset 2600 needs 2900
    // and stays outward; offset 2800 needs 3100 and turns.
    if (clipWidth < offset + 100 + w && clipWidth <= 2 * static_cast<int64_t>(offset))
        DrawIF->TextOut(ClampToInt32(x - 100LL * Direction), depth, LabelLeftPos, label);
    else
        DrawIF->TextOut(ClampToInt32(x + 100LL * Direction), depth, LabelRightPos, label);
}

void TBasicDrawSPTGraph::DrawOverLimitMark(int32_t x, const TDepth& depth, const QString& label)
{
    const int64_t circle = Setting.circle_size.GetValue();
    const int64_t dir = Direction;
    int64_t arrowX = x;
    int64_t textX = x;
    const ecSPTArrow arrow = Setting.arrow.GetValue();
    // Here a circle is drawn at the limit too, and arrow and text make room for it. With circle
    // size 80, x 3000 and direction 1, the text moves to 2920; an outside arrow starts at 3030, an
    // inside one ends at 2920.
    if (Setting.over50.GetValue() == ecSPTOver50::limit) {
        DrawPointMark(x, depth, QString(), 0);
        textX = x - circle * dir;
        arrowX = arrow == ecSPTArrow::outside ? x + (circle - 50) * dir : x - circle * dir;
    }
    // The signed barb runs back from the tip in either direction. Its height uses the plain
    // ArrowSize, so the half head is always above the shaft.
    const int64_t barb = static_cast<int64_t>(ArrowSize) * dir;
    if (arrow == ecSPTArrow::none) {
        if (ShowLabels)
            DrawIF->TextOut(ClampToInt32(textX), depth, LabelLeftPos, label);
    } else if (arrow == ecSPTArrow::outside) {
        DrawIF->MoveTo(ClampToInt32(arrowX), depth);
        DrawIF->LineTo(ClampToInt32(arrowX + 200 * dir), depth);
        DrawIF->LineTo(ClampToInt32(arrowX + 200 * dir - barb), Above(depth, ArrowSize));
        if (ShowLabels) {
            QString first, second;
            SplitLabel(label, first, second);
            DrawIF->TextOut(ClampToInt32(textX), depth, LabelLeftPos, first);
            if (!second.isEmpty())
                DrawIF->TextOut(ClampToInt32(arrowX + 50 * dir), Above(depth, 120 + ArrowSize), LabelRightPos, second);
        }
    } else {
        DrawIF->MoveTo(ClampToInt32(arrowX - 200 * dir), depth);
        DrawIF->LineTo(ClampToInt32(arrowX), depth);
        DrawIF->LineTo(ClampToInt32(arrowX - barb), Above(depth, ArrowSize));
        // The shaft is 200 long, so the text starts at its tail instead of crossing it.
        if (ShowLabels)
            DrawIF->TextOut(ClampToInt32(textX - 200 * dir), depth, LabelLeftPos, label);
    }
}

} // namespace quarn::draw
