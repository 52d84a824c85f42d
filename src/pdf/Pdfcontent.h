#pragma once
// The content stream of a recorded page: every command becomes one or more
// lines of operators, numbers written by FormatNumber, arcs and ellipses as
// cubic Bézier segments of at most a quadrant each.

#include "pdf/Pdfnumber.h"

#include <QByteArray>

namespace quarn::pdf {

class TPdfPage;
class TPdfPath;
namespace build {
class PdfDocument;
class PdfPage;
class PdfStream;
} // namespace build

// Writes the page's commands from index on into one new content stream of
// pageObject and leaves index past them. False when a line cannot be
// appended, a font cannot be had, or the stream cannot be made or closed.
bool WritePageContent(const TPdfPage& page, unsigned& index, build::PdfDocument& document, build::PdfPage& pageObject,
                      int compressionMode);

// "x y op", e.g. "10.5 20 m".
QByteArray FormatPoint(double x, double y, const QByteArray& op);
bool WriteCurve(build::PdfStream& stream, double x1, double y1, double x2, double y2, double x3, double y3);
bool WritePath(build::PdfStream& stream, const TPdfPath& path);
// Angles in degrees; nothing when start equals end.
bool WriteArcSegments(build::PdfStream& stream, double cx, double cy, double rx, double ry, double start, double end);
bool WriteQuadrant(build::PdfStream& stream, int n, double qs, double qe, double& start, double end, double cx,
                   double cy, double rx, double ry, double& s, double& c);

} // namespace quarn::pdf
