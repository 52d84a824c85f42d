/*
 * Turns recorded commands into the operator lines of a PDF content stream. WritePageContent walks
 * the page in order and hands each command to a switch on its kind, which picks the writer for
 * paths, arcs, text or state. Arcs and ellipses share one route: WriteArcSegments moves to the
 * start, then WriteQuadrant adds a curve and advances the angle until the end is reached, and the
 * caller paints. Failures travel back as false and stop the page at the failing command.
 */
#include "pdf/Pdfcontent.h"

#include "pdf/Pdfcommands.h"
#include "pdf/Pdfglue.h"
#include "pdf/Pdfobjects.h"

#include <cmath>

namespace quarn::pdf {

namespace {

constexpr double kRadians = 0.017453292519943295;
constexpr double kKappa = 0.5522847498307936;

// Operands come before their operator in PDF, so each number is followed by a space and the
// operator closes the line: {1, 0, 0} with "rg" gives "1 0 0 rg".
QByteArray join(std::initializer_list<double> numbers, const char* op)
{
    QByteArray line;
    for (const double n : numbers) {
        line += FormatNumber(n);
        line += ' ';
    }
    line += op;
    return line;
}

QByteArray colourLine(std::uint32_t colour, const char* op)
{
    double r = 0, g = 0, b = 0;
    ColorToRgb(int(colour), r, g, b);
    return join({r, g, b}, op);
}

// The handle at angle t (degrees) of a partial quadrant segment.
void handle(double t, double qs, double qe, double e, double r1, double r2, double rx, double ry, double& hx,
            double& hy)
{
    double length;
    double sine, cosine;
    // The comparison with the bounds can be exact, because WriteQuadrant passes qs and qe on
    // unchanged when an end of the segment falls on them.
    if (t == qs || t == qe) {
        length = e * (t == qs ? r1 : r2);
        // The bounds lie on an axis: exact sine and cosine keep the handle on it.
        const int quarter = int(std::lround(t / 90.0)) % 4;
        static const double sines[4] = {0, 1, 0, -1};
        static const double cosines[4] = {1, 0, -1, 0};
        sine = sines[(quarter + 4) % 4];
        cosine = cosines[(quarter + 4) % 4];
    } else {
        // Between the bounds the length blends the two radii by position: with r1 10, r2 20 and t
        // a third of the way, at 30 of 0 to 90, it is 13.33 times e. At the bounds this formula
        // would give the same lengths as the branch above.
        length = e * (r2 * (t - qs) + r1 * (qe - t)) / 90.0;
        sine = std::sin(t * kRadians);
        cosine = std::cos(t * kRadians);
    }
    // The derivative of (rx cos t, ry sin t), which points towards growing angles. It is brought
    // to unit length below, so only the length computed above sets the size of the handle.
    const double tx = -rx * sine, ty = ry * cosine;
    const double norm = std::sqrt(tx * tx + ty * ty);
    // Radii 0 have no tangent direction: both handles get length 0.
    if (!(norm > 0.0) || !std::isfinite(norm)) {
        hx = 0.0;
        hy = 0.0;
        return;
    }
    hx = length * tx / norm;
    hy = length * ty / norm;
}

bool writeArc(build::PdfStream& stream, const TPdfArc& arc)
{
    // Returns before the paint operator too, so no "S" is written without a path.
    if (arc.StartAngle() == arc.EndAngle())
        return true;
    if (!WriteArcSegments(stream, arc.Centre().x, arc.Centre().y, arc.RadiusX(), arc.RadiusY(), arc.StartAngle(),
                          arc.EndAngle()))
        return false;
    return stream.WriteLine("S");
}

bool writeEllipse(build::PdfStream& stream, const TPdfEllipse& ellipse)
{
    if (!WriteArcSegments(stream, ellipse.Centre().x, ellipse.Centre().y, ellipse.RadiusX(), ellipse.RadiusY(), 0, 360))
        return false;
    // Both operators close the path first: "b" fills and strokes, "s" only strokes.
    return stream.WriteLine(ellipse.IsFill() ? "b" : "s");
}

bool writeText(build::PdfStream& stream, const TPdfText& text)
{
    if (!stream.WriteLine("BT"))
        return false;
    if (!text.Operand().isEmpty()) {
        const double x = text.Position().x, y = text.Position().y;
        // Unrotated text at its natural width needs only a move, and BT has just reset the text
        // matrix, so Td counts from the origin.
        if (text.Angle() == 0 && text.WidthRatio() == 100) {
            if (!stream.WriteLine(FormatPoint(x, y, "Td")))
                return false;
        } else {
            const double ratio = text.WidthRatio() / 100.0;
            // The ratio scales the direction in which the text runs, which is y for vertical
            // writing.
            const double sx = text.Vertical() ? 1.0 : ratio;
            const double sy = text.Vertical() ? ratio : 1.0;
            double a = sx, b = 0, c = 0, d = sy;
            if (text.Angle() != 0) {
                const double s = std::sin(text.Angle() * kRadians), co = std::cos(text.Angle() * kRadians);
                // Scale first, then rotation: horizontal text at ratio 80 and angle 90 gives about
                // 0 0.8 -1 0, so it runs upwards with its advance shortened to 80 percent.
                a = co * sx;
                b = s * sx;
                c = -s * sy;
                d = co * sy;
            }
            if (!stream.WriteLine(join({a, b, c, d, x, y}, "Tm")))
                return false;
        }
        if (!text.IsArray()) {
            if (!stream.WriteLine(text.Operand() + " Tj"))
                return false;
        } else {
            // The array draws no space glyph; the marked text gives readers
            // the spaces back, as many as were written.
            const bool marked = !text.ActualText().isEmpty();
            // BDC and EMC must both lie between BT and ET, so the span opens and closes around the
            // one TJ line.
            if (marked && !stream.WriteLine("/Span <</ActualText " + text.ActualText() + ">> BDC"))
                return false;
            if (!stream.WriteLine(text.Operand() + " TJ"))
                return false;
            if (marked && !stream.WriteLine("EMC"))
                return false;
        }
    }
    return stream.WriteLine("ET");
}

bool writeFont(build::PdfStream& stream, const TPdfFontTypePoint& command, build::PdfDocument& document,
               build::PdfPage& pageObject)
{
    if (!command.FontSet())
        return false;
    auto font = document.Fonts().GetFont(command.FontSet());
    // The page has to list the font among its resources, or the name after Tf would refer to
    // nothing. UseFont therefore comes before the line is written, and a result of 0 counts as
    // failure.
    if (!font || pageObject.UseFont(font) == 0)
        return false;
    return stream.WriteLine('/' + font->ResourceName() + ' ' + FormatNumber(command.Size()) + " Tf");
}

bool writeDash(build::PdfStream& stream, const TPdfStrokeStyle& command)
{
    const TBasicStrokeSet* set = command.StrokeSet().get();
    // No stroke set means a solid line, written out explicitly so that it ends a dash pattern set
    // earlier.
    if (!set)
        return stream.WriteLine("[] 0 d");
    // A scaled pattern is given in line widths: dashes 3 and 1 at width 2 become "[6 2]", and the
    // phase is scaled the same way.
    const double scale = set->scaled ? command.Width() : 1.0;
    QByteArray line = "[";
    for (std::size_t i = 0; i < set->dashArray.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += FormatNumber(set->dashArray[i] * scale);
    }
    line += "] " + FormatNumber(set->phase * scale) + " d";
    return stream.WriteLine(line);
}

// The casts are unchecked and rest on each class passing its own Kind. A new command class needs a
// case here to have any output.
bool writeCommand(build::PdfStream& stream, const TBasicPdfCommand& command, build::PdfDocument& document,
                  build::PdfPage& pageObject)
{
    switch (command.GetKind()) {
    case TPdfPath::Kind:
        return WritePath(stream, static_cast<const TPdfPath&>(command));
    case TPdfArc::Kind:
        return writeArc(stream, static_cast<const TPdfArc&>(command));
    case TPdfEllipse::Kind:
        return writeEllipse(stream, static_cast<const TPdfEllipse&>(command));
    case TPdfText::Kind:
        return writeText(stream, static_cast<const TPdfText&>(command));
    case TPdfFontTypePoint::Kind:
        return writeFont(stream, static_cast<const TPdfFontTypePoint&>(command), document, pageObject);
    case TPdfFontSpace::Kind:
        return stream.WriteLine(FormatNumber(static_cast<const TPdfFontSpace&>(command).Spacing()) + " Tc");
    case TPdfStrokeWidth::Kind:
        return stream.WriteLine(FormatNumber(static_cast<const TPdfStrokeWidth&>(command).Width()) + " w");
    case TPdfStrokeStyle::Kind:
        return writeDash(stream, static_cast<const TPdfStrokeStyle&>(command));
    case TPdfStrokeColor::Kind:
        return stream.WriteLine(colourLine(std::uint32_t(static_cast<const TPdfStrokeColor&>(command).Colour()), "RG"));
    case TPdfFontFillColor::Kind:
        return stream.WriteLine(colourLine(static_cast<const TPdfFontFillColor&>(command).Colour(), "rg"));
    // Other kinds, such as a page inside a page, write nothing and do not stop the output.
    default:
        return true;
    }
}

} // namespace

QByteArray FormatPoint(double x, double y, const QByteArray& op)
{
    return FormatNumber(x) + ' ' + FormatNumber(y) + ' ' + op;
}

bool WriteCurve(build::PdfStream& stream, double x1, double y1, double x2, double y2, double x3, double y3)
{
    return stream.WriteLine(join({x1, y1, x2, y2, x3, y3}, "c"));
}

bool WritePath(build::PdfStream& stream, const TPdfPath& path)
{
    const int count = path.PointCount();
    // A single point draws nothing, so not even its "m" is written.
    if (count < 2)
        return true;
    if (!stream.WriteLine(FormatPoint(path.Point(0).x, path.Point(0).y, "m")))
        return false;
    int bezier = 0;
    // The index of the next curve's first control point, or -1 when no curve is left, which no i
    // can equal.
    int next = path.BezierCount() > 0 ? path.BezierStart(0) : -1;
    for (int i = 1; i < count;) {
        // With five points and a curve start at 1, point 0 is the "m", points 1 to 3 form one "c"
        // and point 4 is an "l".
        if (i == next && i + 2 < count) {
            const TPdfPoint& p1 = path.Point(i);
            const TPdfPoint& p2 = path.Point(i + 1);
            const TPdfPoint& p3 = path.Point(i + 2);
            if (!WriteCurve(stream, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y))
                return false;
            i += 3;
            ++bezier;
            next = bezier < path.BezierCount() ? path.BezierStart(bezier) : -1;
        } else {
            if (!stream.WriteLine(FormatPoint(path.Point(i).x, path.Point(i).y, "l")))
                return false;
            ++i;
        }
    }
    const char* paint;
    // Fill is tested before close because both fill operators treat the subpath as closed anyway:
    // "b" closes it and "f" fills it as if closed.
    if (path.IsFill())
        paint = path.IsStroke() ? "b" : "f";
    else if (path.IsClose())
        paint = path.IsStroke() ? "s" : "n";
    else
        paint = "S";
    return stream.WriteLine(paint);
}

// Writes only the outline; the caller adds the paint operator. Output is one "m" and then one
// curve for each quadrant touched.
bool WriteArcSegments(build::PdfStream& stream, double cx, double cy, double rx, double ry, double start, double end)
{
    if (start == end)
        return true;
    // Angles that are not finite would never leave the loop below.
    if (!std::isfinite(start) || !std::isfinite(end))
        return true;
    double s = std::sin(start * kRadians);
    double c = std::cos(start * kRadians);
    // An arc from 300 to 60 becomes 300 to 420, so that start can grow steadily towards end.
    if (end < start)
        end += 360;
    if (!stream.WriteLine(FormatPoint(c * rx + cx, s * ry + cy, "m")))
        return false;
    // Each quadrant call moves start to a quadrant's end; the guard only
    // protects against angles far outside the recorder's [0, 360).
    for (int guard = 0; start < end && guard < 16; ++guard) {
        // Angles past 360 fold back to the first quadrants: 300 gives 3, while 360 gives 4 and
        // then 0.
        const int q = int(std::trunc(start / 90.0)) % 4;
        const int quadrant = q < 0 ? q + 4 : q;
        if (!WriteQuadrant(stream, quadrant + 1, 90.0 * quadrant, 90.0 * (quadrant + 1), start, end, cx, cy, rx, ry, s,
                           c))
            return false;
    }
    return true;
}

// Draws the part of quadrant n (1 to 4, from qs to qe degrees) that begins at start. It then moves
// start to the quadrant's end and sets s and c to the sine and cosine there, ready for the next
// call.
bool WriteQuadrant(build::PdfStream& stream, int n, double qs, double qe, double& start, double end, double cx,
                   double cy, double rx, double ry, double& s, double& c)
{
    const bool wrapped = start >= 360;
    double a = start >= 360 ? start - 360 : start;
    double b = end >= 360 ? end - 360 : end;
    // The segment is cut at the quadrant's end when the arc goes further. For 300 to 420, b is
    // first 60, below a, so it becomes 360; in the next call a is 0 and b is 60, and the curve
    // stops there.
    if (a >= b || b > qe)
        b = qe;
    double p1x, p1y, p2x, p2y, ex, ey;
    // A whole quadrant has fixed control points at kKappa times the radii, so its end lies on the
    // axis without rounding from sine or cosine.
    if (a == qs && b == qe) {
        const double k = kKappa;
        switch (n) {
        case 1:
            p1x = cx + rx, p1y = cy + k * ry, p2x = cx + k * rx, p2y = cy + ry, ex = cx, ey = cy + ry;
            break;
        case 2:
            p1x = cx - k * rx, p1y = cy + ry, p2x = cx - rx, p2y = cy + k * ry, ex = cx - rx, ey = cy;
            break;
        case 3:
            p1x = cx - rx, p1y = cy - k * ry, p2x = cx - k * rx, p2y = cy - ry, ex = cx, ey = cy - ry;
            break;
        default:
            p1x = cx + k * rx, p1y = cy - ry, p2x = cx + rx, p2y = cy - k * ry, ex = cx + rx, ey = cy;
            break;
        }
    } else {
        // The usual handle length for an arc on a unit circle. For 90 degrees it equals kKappa,
        // about 0.5523, and for 60 degrees it is about 0.3573.
        const double e = 4.0 / 3.0 * std::tan(((b - a) * kRadians) / 4.0);
        const double sx = cx + c * rx, sy = cy + s * ry;
        ex = cx + std::cos(b * kRadians) * rx;
        ey = cy + std::sin(b * kRadians) * ry;
        const bool odd = n % 2 == 1;
        // At 0 and 180 degrees the tangent is vertical and at 90 and 270 horizontal, so the radius
        // that governs the handle swaps with each quadrant.
        const double r1 = odd ? ry : rx;
        const double r2 = odd ? rx : ry;
        double hax, hay, hbx, hby;
        handle(a, qs, qe, e, r1, r2, rx, ry, hax, hay);
        handle(b, qs, qe, e, r1, r2, rx, ry, hbx, hby);
        p1x = sx + hax, p1y = sy + hay;
        // Handles point towards growing angles, so the second one is subtracted to lie before the
        // end point.
        p2x = ex - hbx, p2y = ey - hby;
    }
    if (!WriteCurve(stream, p1x, p1y, p2x, p2y, ex, ey))
        return false;
    // The full turn taken off for the calculation is put back; otherwise start would fall below
    // end again and the loop would draw the quadrants twice.
    start = qe + (wrapped ? 360 : 0);
    static const double afterSine[4] = {1, 0, -1, 0};
    static const double afterCosine[4] = {0, -1, 0, 1};
    s = afterSine[(n - 1) & 3];
    c = afterCosine[(n - 1) & 3];
    return true;
}

bool WritePageContent(const TPdfPage& page, unsigned& index, build::PdfDocument& document, build::PdfPage& pageObject,
                      int compressionMode)
{
    auto content = pageObject.NewGraphicContent();
    if (!content)
        return false;
    auto stream = content->NewStream();
    if (!stream)
        return false;
    // A failed command does not return at once: the stream is still given its compression and
    // closed, and index stays on the command that failed.
    bool written = true;
    while (index < page.Count()) {
        const auto command = page.At(index);
        if (!writeCommand(*stream, *command, document, pageObject)) {
            written = false;
            break;
        }
        ++index;
    }
    if (!stream->SetCompression(compressionMode))
        return false;
    if (!stream->Close())
        return false;
    return written;
}

} // namespace quarn::pdf
