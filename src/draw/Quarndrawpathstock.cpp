/*
 * Records a path as a flat point list plus the indices where curves begin, and replays it through
 * a cursor kept in the object, so First must run before Next and one replay runs at a time.
 */
#include "draw/Quarndrawpathstock.h"

namespace quarn::draw {

void TPathStock::Clear()
{
    Points.clear();
    CurveStarts.clear();
    Cursor = 0;
    CurveIndex = 0;
    NextCurve = 0;
}

void TPathStock::AddPoint(const QPoint& point)
{
    Points.append(point);
}

void TPathStock::AddCurve(const QPoint& control1, const QPoint& control2, const QPoint& end)
{
    // Taken before the three points go in, so it is the index of the first control point: one
    // AddPoint followed by AddCurve stores 1.
    CurveStarts.append(Count());
    Points.append(control1);
    Points.append(control2);
    Points.append(end);
}

void TPathStock::Close()
{
    if (Count() >= 2 && Points.last() != Points.first()) {
        Points.append(Points.first());
    }
}

std::optional<QPoint> TPathStock::First()
{
    const int count = Count();
    if (count < 2) {
        Cursor = count;
        NextCurve = count;
        CurveIndex = static_cast<int>(CurveStarts.size());
        return std::nullopt;
    }
    Cursor = 1;
    CurveIndex = 0;
    NextCurve = CurveStarts.isEmpty() ? count : CurveStarts.first();
    return Points.first();
}

std::optional<QPoint> TPathStock::Next(bool& isCurve)
{
    const int count = Count();
    if (Cursor >= count) {
        isCurve = false;
        return std::nullopt;
    }
    const QPoint point = Points.at(Cursor);
    // A curve recorded at the very end without its three points (never made
    // by AddCurve) must not walk past the array.
    if (Cursor == NextCurve && Cursor + 3 <= count) {
        Cursor += 3;
        isCurve = true;
        ++CurveIndex;
        // With no curve left, count is a mark that Cursor cannot equal here, because the check at
        // the top has already returned.
        NextCurve = CurveIndex < CurveStarts.size() ? CurveStarts.at(CurveIndex) : count;
    } else {
        ++Cursor;
        isCurve = false;
    }
    return point;
}

} // namespace quarn::draw
