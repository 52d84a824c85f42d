#pragma once
// The points of one open path, in device units, with the places where cubic
// Bezier segments start, so that a back-end can replay or flatten the whole
// path when it ends. Held by value inside the back-ends.

#include <QPoint>
#include <QVector>
#include <optional>

namespace quarn::draw {

class TPathStock {
public:
    void Clear();
    void AddPoint(const QPoint& point);
    void AddPoint(int x, int y) { AddPoint(QPoint(x, y)); }
    // A Bezier segment: first control point, second control point, end point.
    void AddCurve(const QPoint& control1, const QPoint& control2, const QPoint& end);
    // Appends the first point when there are two or more and the last differs.
    void Close();

    int Count() const { return static_cast<int>(Points.size()); }
    QPoint At(int index) const { return Points.at(index); }
    bool IsEmpty() const { return Points.isEmpty(); }

    // Replay: First returns the move-to point (none for fewer than two
    // points); Next returns each following element, a curve element being the
    // first of its three points with isCurve set; none once at the end.
    std::optional<QPoint> First();
    std::optional<QPoint> Next(bool& isCurve);
    bool AtEnd() const { return Cursor >= Count(); }

    QVector<QPoint> Points;
    QVector<int> CurveStarts;
    int Cursor = 0;
    int CurveIndex = 0;
    int NextCurve = 0;
};

} // namespace quarn::draw
