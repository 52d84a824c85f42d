// The line of the N-value graph in its six forms: "normal" cuts it at the
// limit line, "fixed" leaves and rejoins the limit line fix_pitch above and
// below a point beyond it, "limit" draws such a point on the limit line; the
// just50 forms take a 50-blow test that stopped short of 300 mm to the 50
// line of a 60-blow scale.

#include "boringlog/draw/Drawsptgraph.h"

#include "boringlog/draw/Drawtrunc.h"
#include "draw/Quarndrawif.h"

namespace quarn::draw {

// What the walk carries from one drawn point to the next. The zeros act as a point with N 0 at
// depth 0, so the first real point is compared with the top of the graph.
struct TBasicDrawSPTGraph::TLineState {
    int32_t prevN = 0;
    int32_t prevBlows = 0;
    TDepth prevDepth{0};
    bool pen = false; // the open path ends at the last drawn point
};

// The fix_pitch setting times 100 over DepthScale: 500 stays 500 at a scale of 100 and becomes
// 1000 at 50. An unset pitch or a scale of zero or less gives 0. The product is formed in 64 bits
// and clamped, so a large setting cannot overflow.
int32_t TBasicDrawSPTGraph::Pitch() const
{
    const int32_t pitch = Setting.fix_pitch.GetValue();
    if (IsNoValue(pitch) || DepthScale <= 0)
        return 0;
    return ClampToInt32(static_cast<int64_t>(pitch) * 100 / DepthScale);
}

// The depth at which the straight line from the previous drawn point to this one reaches the N
// value v. From N 40 at raw depth 1000 to N 60 at 2000, v = 50 gives 2000 + (-10) x (-1000) /
// (-20) = 1500. Callers pass a v on or between the two N values; any other would lie off the
// segment.
TDepth TBasicDrawSPTGraph::Cross(const TLineState& state, const TSPTGraphPoint& point, double v) const
{
    const double na = state.prevN, nb = point.N;
    const double da = state.prevDepth.GetRawValue(), db = point.Depth.GetRawValue();
    // Equal values would divide by zero below.
    if (na == nb)
        return point.Depth;
    return TDepth(TruncToInt(db + (v - nb) * (da - db) / (na - nb)));
}

namespace {

// Runs body over the points drawn: up to the first one deeper than bottom,
// the pen lifted over points without result. just50 negates N of a drawn
// 50-blow point that stopped short of 300 mm.
template <typename State, typename Body>
void walkPoints(TSPTGraphPoints& points, const TDepth& bottom, bool just50, State& state, Body body)
{
    for (TSPTGraphPoint& p : points) {
        // The walk ends for good here, so the list must be in depth order: a shallower point
        // behind a deeper one would not be reached.
        if (TFixFloat::Greater(p.Depth, bottom))
            break;
        // Only the pen changes at a gap. The previous values stay, so the next point is still
        // compared with the last one drawn before the gap.
        if (p.Length == 0 && p.Blows == 0) {
            state.pen = false;
            continue;
        }
        body(p);
        // Stored after body, which therefore sees the point before, and ahead of the negation, so
        // prevN keeps its positive value for the next comparison.
        state.prevN = p.N;
        state.prevBlows = p.Blows;
        state.prevDepth = p.Depth;
        if (just50 && p.Blows == 50 && p.Length < 300)
            p.N = -p.N;
    }
}

// True for a test that belongs on the 50 line. With N as 50 x 300 / Length truncated, 200 mm gives
// 75 and passes, while 297 mm gives 50 and is drawn as an ordinary value, though walkPoints
// negates it too.
bool isFiftyBlowPoint(int32_t blows, int32_t n)
{
    return blows == 50 && n > 50;
}

} // namespace

void TBasicDrawSPTGraph::DrawLineNormal(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom)
{
    DrawIF->MoveTo(OriginX, 0);
    TLineState s;
    walkPoints(points, bottom, false, s, [&](const TSPTGraphPoint& p) {
        // With limit 50, the values 30, 70 and 40 at raw depths 1000, 2000 and 3000 draw a line
        // that stops on the limit at 1500 and starts again from it at 2666. A previous point
        // exactly on the limit needs no extra stroke, as the line is already there.
        if (p.N > limit) {
            if (s.prevN < limit && s.pen)
                DrawIF->LineTo(XOf(limit), Cross(s, p, limit));
            s.pen = false;
        } else if (!s.pen) {
            if (s.prevN > limit) {
                DrawIF->MoveTo(XOf(limit), Cross(s, p, limit));
                DrawIF->LineTo(XOf(p.N), p.Depth);
            } else {
                DrawIF->MoveTo(XOf(p.N), p.Depth);
            }
            s.pen = true;
        } else {
            DrawIF->LineTo(XOf(p.N), p.Depth);
        }
    });
}

void TBasicDrawSPTGraph::DrawLineFixed(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom)
{
    DrawIF->MoveTo(OriginX, 0);
    const int32_t pitch = Pitch();
    TLineState s;
    walkPoints(points, bottom, false, s, [&](const TSPTGraphPoint& p) {
        // Decided by prevN and not by the pen, so the line also rejoins from the limit when a gap
        // lies between the two points.
        if (s.prevN > limit && p.N < limit) {
            DrawIF->MoveTo(XOf(limit), Below(s.prevDepth, pitch));
            DrawIF->LineTo(XOf(p.N), p.Depth);
            s.pen = true;
        } else if (s.prevN > limit && p.N == limit) {
            DrawIF->MoveTo(XOf(p.N), p.Depth);
            s.pen = true;
        } else if (s.prevN > limit) {
            // Still beyond the limit: nothing, the pen as it was.
        } else if (p.N > limit) {
            // Unlike the "normal" form, a previous point exactly on the limit still gets this
            // stroke, which then runs down the limit line.
            if (s.pen)
                DrawIF->LineTo(XOf(limit), Above(p.Depth, pitch));
            s.pen = false;
        } else if (!s.pen) {
            DrawIF->MoveTo(XOf(p.N), p.Depth);
            s.pen = true;
        } else {
            DrawIF->LineTo(XOf(p.N), p.Depth);
        }
    });
}

void TBasicDrawSPTGraph::DrawLineLimit(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom)
{
    DrawIF->MoveTo(OriginX, 0);
    TLineState s;
    walkPoints(points, bottom, false, s, [&](const TSPTGraphPoint& p) {
        // No point lifts the pen in this form; only a gap breaks the line.
        const int32_t x = p.N > limit ? XOf(limit) : XOf(p.N);
        if (s.pen)
            DrawIF->LineTo(x, p.Depth);
        else
            DrawIF->MoveTo(x, p.Depth);
        s.pen = true;
    });
}

void TBasicDrawSPTGraph::DrawLineNormalJust50(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom)
{
    DrawIF->MoveTo(OriginX, 0);
    TLineState s;
    walkPoints(points, bottom, true, s, [&](const TSPTGraphPoint& p) {
        const bool fifty = isFiftyBlowPoint(p.Blows, p.N);
        // The previous point stood on the 50 line, so the way back starts there and not at the
        // limit. From N 75 at raw depth 1000 to N 25 at 2000 it leaves the 50 line at 1500; a
        // value from 50 up to the limit just starts a new path.
        if (isFiftyBlowPoint(s.prevBlows, s.prevN)) {
            if (p.N > limit || fifty) {
                s.pen = false;
            } else {
                if (p.N < 50) {
                    DrawIF->MoveTo(XOf(50.0), Cross(s, p, 50.0));
                    DrawIF->LineTo(XOf(p.N), p.Depth);
                } else {
                    DrawIF->MoveTo(XOf(p.N), p.Depth);
                }
                s.pen = true;
            }
        } else if (fifty) {
            // Made even with the pen up: it then continues the open path,
            // which for the first point is the start at (OriginX, 0).
            if (s.prevN < 50)
                DrawIF->LineTo(XOf(50.0), Cross(s, p, 50.0));
            s.pen = false;
        } else if (p.N > limit) {
            if (s.prevN < limit && s.pen)
                DrawIF->LineTo(XOf(limit), Cross(s, p, limit));
            s.pen = false;
        } else if (!s.pen) {
            if (s.prevN > limit) {
                DrawIF->MoveTo(XOf(limit), Cross(s, p, limit));
                DrawIF->LineTo(XOf(p.N), p.Depth);
            } else {
                DrawIF->MoveTo(XOf(p.N), p.Depth);
            }
            s.pen = true;
        } else {
            DrawIF->LineTo(XOf(p.N), p.Depth);
        }
    });
}

void TBasicDrawSPTGraph::DrawLineLimitJust50(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom)
{
    DrawIF->MoveTo(OriginX, 0);
    TLineState s;
    walkPoints(points, bottom, true, s, [&](const TSPTGraphPoint& p) {
        int32_t x;
        // Must be tested before the limit: 50 blows in 200 mm give N 75, which would otherwise
        // land on the 60 line.
        if (isFiftyBlowPoint(p.Blows, p.N))
            x = XOf(50.0);
        else if (p.N > limit)
            x = XOf(limit);
        else
            x = XOf(p.N);
        if (s.pen)
            DrawIF->LineTo(x, p.Depth);
        else
            DrawIF->MoveTo(x, p.Depth);
        s.pen = true;
    });
}

void TBasicDrawSPTGraph::DrawLineFixedJust50(TSPTGraphPoints& points, int32_t limit, const TDepth& bottom)
{
    DrawIF->MoveTo(OriginX, 0);
    const int32_t pitch = Pitch();
    TLineState s;
    walkPoints(points, bottom, true, s, [&](const TSPTGraphPoint& p) {
        // Once this holds, the five branches that test it cover every n, so the branches after
        // them see a previous point within the scale.
        const bool prevBeyond = s.prevN > limit || isFiftyBlowPoint(s.prevBlows, s.prevN);
        const int32_t n = p.N;
        if (prevBeyond && n < limit && (n < 50 || p.Blows != 50)) {
            // A previous point beyond the scale with 50 blows was left on the 50 line, any other
            // on the limit line; the return starts from the same line.
            if (s.prevBlows == 50) {
                if (n < 50) {
                    DrawIF->MoveTo(XOf(50.0), Below(s.prevDepth, pitch));
                    DrawIF->LineTo(XOf(n), p.Depth);
                } else {
                    DrawIF->MoveTo(XOf(n), p.Depth);
                }
            } else {
                DrawIF->MoveTo(XOf(limit), Below(s.prevDepth, pitch));
                DrawIF->LineTo(XOf(n), p.Depth);
            }
            s.pen = true;
        } else if (prevBeyond && n == 50 && 50 < limit && p.Blows == 50) {
            // N is exactly 50 here, so after a point on the 50 line there is nothing to join and
            // the path starts at the point itself.
            if (s.prevBlows == 50) {
                DrawIF->MoveTo(XOf(50.0), p.Depth);
            } else {
                DrawIF->MoveTo(XOf(limit), Below(s.prevDepth, pitch));
                DrawIF->LineTo(XOf(n), p.Depth);
            }
            s.pen = true;
        } else if (prevBeyond && n > 50 && n < limit && p.Blows == 50) {
            s.pen = false;
        } else if (prevBeyond && n == limit) {
            if (p.Blows != 50) {
                DrawIF->MoveTo(XOf(n), p.Depth);
                s.pen = true;
            } else {
                s.pen = false;
            }
        } else if (prevBeyond && n > limit) {
            s.pen = false;
        } else if (n > limit) {
            if (s.pen) {
                // On a 60 scale, 50 blows in 200 mm (N 75) arrive here and 50 blows in 280 mm (N
                // 53) in the last branch; both end on the 50 line, and only when the line comes
                // from below 50.
                if (p.Blows == 50) {
                    if (s.prevN < 50)
                        DrawIF->LineTo(XOf(50.0), Above(p.Depth, pitch));
                } else {
                    DrawIF->LineTo(XOf(limit), Above(p.Depth, pitch));
                }
            }
            s.pen = false;
        } else if (n <= 50 || p.Blows != 50) {
            if (s.pen)
                DrawIF->LineTo(XOf(n), p.Depth);
            else
                DrawIF->MoveTo(XOf(n), p.Depth);
            s.pen = true;
        } else {
            if (s.pen && s.prevN < 50)
                DrawIF->LineTo(XOf(50.0), Above(p.Depth, pitch));
            s.pen = false;
        }
    });
}

} // namespace quarn::draw
