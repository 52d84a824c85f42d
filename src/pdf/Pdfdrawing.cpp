// The drawing and text operations of the PDF recorder: each converts its
// arguments into page space and appends the commands it needs, preceded by
// the stroke, fill and font state commands that changed.

#include "pdf/Pdfrecorder.h"

#include <cmath>

namespace quarn::pdf {

namespace {
constexpr double kRadians = 0.017453292519943295;
// Its width stands for the width of the column when horizontal runs are placed in vertical text.
constexpr char16_t kFullWidthIdeograph = 0x5CA1;
} // namespace

bool TPdf::RecordFillColour(std::uint32_t colour)
{
    // The same colour needs no new command. The memory is shared by text and shapes, since both
    // paint with "rg", and it is valid within one page only, because each PDF page starts with a
    // fresh graphics state.
    if (colour == lastFillColour_)
        return true;
    if (!currentPage_)
        return false;
    lastFillColour_ = colour;
    return currentPage_->Add(TPdfFontFillColor::Create(colour));
}

bool TPdf::MoveTo(double x, double y)
{
    RequirePage();
    // Has to come before currentPath_ is replaced below, or a path still being built would be
    // lost.
    EndOpenPath();
    auto path = TPdfPath::Create();
    path->AddPoint(ToPage(x, y));
    // The path stays off the page until FlushPath, so that the state commands it needs can be
    // recorded ahead of it.
    currentPath_ = path;
    return true;
}

bool TPdf::LineTo(double x, double y)
{
    RequirePage();
    if (!currentPath_)
        return false;
    const TPdfPoint point = ToPage(x, y);
    // A line of no length adds nothing. A MoveTo and a LineTo to the same place leave one point,
    // which FlushPath then discards.
    if (currentPath_->PointCount() > 0 && currentPath_->LastPoint() == point)
        return true;
    currentPath_->AddPoint(point);
    return true;
}

bool TPdf::BezierTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    RequirePage();
    if (!currentPath_)
        return false;
    currentPath_->AddBezier(ToPage(x1, y1), ToPage(x2, y2), ToPage(x3, y3));
    return true;
}

// Finishes the pending path and puts it on the page. Having no path, or a path of one point, is
// not an error: nothing is recorded and the result is true.
bool TPdf::FlushPath(bool close, bool fill, bool stroke)
{
    if (!currentPath_)
        return true;
    if (currentPath_->PointCount() <= 1 || !currentPage_) {
        currentPath_.reset();
        return true;
    }
    TPdfPath& path = *currentPath_;
    path.SetClose(close);
    path.SetStroke(stroke);
    path.SetFill(fill);
    // State goes in before the path, since the writer prints commands in order and the path is
    // painted as soon as it is written. Stroke changes stay pending when the path is not stroked.
    if (stroke)
        strokes_.WriteChanges(*currentPage_);
    if (fill && !RecordFillColour(fills_.Current().colour))
        return false;
    currentPage_->Add(currentPath_);
    currentPath_.reset();
    return true;
}

bool TPdf::Arc(double cx, double cy, double rx, double ry, double start, double end)
{
    RequirePage();
    EndOpenPath();
    strokes_.WriteChanges(*currentPage_);
    // Radii are lengths, so they are only scaled to points, while the centre goes through ToPage.
    return currentPage_->Add(TPdfArc::Create(ToPage(cx, cy), rx * kPointsPerHundredthMm, ry * kPointsPerHundredthMm,
                                             NormalizeAngle(start), NormalizeAngle(end)));
}

bool TPdf::Ellipse(double cx, double cy, double rx, double ry, bool fill)
{
    RequirePage();
    EndOpenPath();
    strokes_.WriteChanges(*currentPage_);
    if (fill && !RecordFillColour(fills_.Current().colour))
        return false;
    return currentPage_->Add(
        TPdfEllipse::Create(ToPage(cx, cy), rx * kPointsPerHundredthMm, ry * kPointsPerHundredthMm, fill));
}

bool TPdf::Triangle(double x, double y, double width, double height, bool fill)
{
    RequirePage();
    EndOpenPath();
    strokes_.WriteChanges(*currentPage_);
    if (fill && !RecordFillColour(fills_.Current().colour))
        return false;
    auto path = TPdfPath::Create();
    // The page shares the object, so the points and flags set after this still reach the output.
    currentPage_->Add(path);
    const TPdfPoint p = ToPage(x, y);
    const double w = width * kPointsPerHundredthMm, h = height * kPointsPerHundredthMm;
    path->AddPoint(p);
    path->AddPoint(p.x + w, p.y);
    // Page y grows upwards, so the given point is the lower left corner and the apex lies above
    // the middle of the base.
    path->AddPoint(p.x + 0.5 * w, p.y + h);
    path->SetClose(true);
    path->SetStroke(true);
    path->SetFill(fill);
    return true;
}

bool TPdf::Rectangle(double x, double y, double width, double height, bool fill)
{
    RequirePage();
    EndOpenPath();
    strokes_.WriteChanges(*currentPage_);
    if (fill && !RecordFillColour(fills_.Current().colour))
        return false;
    auto path = TPdfPath::Create();
    currentPage_->Add(path);
    const TPdfPoint p = ToPage(x, y);
    const double w = width * kPointsPerHundredthMm, h = height * kPointsPerHundredthMm;
    path->AddPoint(p);
    // Here the given point is the upper left corner: the height is subtracted, and the outline
    // runs down, right and up again.
    path->AddPoint(p.x, p.y - h);
    path->AddPoint(p.x + w, p.y - h);
    path->AddPoint(p.x + w, p.y);
    path->SetClose(true);
    path->SetStroke(true);
    path->SetFill(fill);
    return true;
}

bool TPdf::FillRect(double left, double top, double right, double bottom)
{
    RequirePage();
    EndOpenPath();
    // No stroke state is written, because the rectangle has no outline.
    RecordFillColour(fills_.Current().colour);
    auto path = TPdfPath::Create();
    currentPage_->Add(path);
    const TPdfPoint topLeft = ToPage(left, top);
    const TPdfPoint bottomRight = ToPage(right, bottom);
    path->AddPoint(topLeft);
    path->AddPoint(topLeft.x, bottomRight.y);
    path->AddPoint(bottomRight);
    path->AddPoint(bottomRight.x, topLeft.y);
    path->SetClose(true);
    path->SetFill(true);
    path->SetStroke(false);
    return true;
}

bool TPdf::RecordText(const TPdfPoint& position, const QString& text)
{
    // The font commands must precede the text, since the writer emits Tf and Tc where they stand
    // in the list.
    fonts_.WriteChanges(*currentPage_);
    const TPdfFont& font = fonts_.CurrentFont();
    TPdfPoint p = position;
    const double d = font.BaselineOffset() * kPointsPerHundredthMm;
    if (d != 0) {
        const double a = font.angle * kRadians;
        // The offset follows the text's own upward direction: at angle 0 it raises y by d, at 90
        // degrees it lowers x by d.
        p.x -= d * std::sin(a);
        p.y += d * std::cos(a);
    }
    // Encoding comes before the colour is recorded, so text that cannot be encoded leaves no
    // colour command behind.
    auto command = TPdfText::Create(p, font, text);
    if (!command)
        return false;
    if (!RecordFillColour(font.colour))
        return false;
    return currentPage_->Add(command);
}

bool TPdf::TextOut(double x, double y, const QString& text)
{
    EndOpenPath();
    // Empty text succeeds even without a page, as the page is required only after this test.
    if (text.isEmpty())
        return true;
    RequirePage();
    return RecordText(ToPage(x, y), text);
}

bool TPdf::TextOutFit(double x, double y, double maxLength, const QString& text)
{
    EndOpenPath();
    if (text.isEmpty())
        return true;
    // Checked before the ratio changes, so a missing page leaves it alone.
    RequirePage();
    TPdfFont& font = fonts_.CurrentFont();
    const double width = font.TextWidth(text);
    const double ratio = font.widthRatio;
    // Text that fits keeps its ratio. A width of 2000 against a limit of 1500 turns ratio 100 into
    // 75.
    if (width > maxLength)
        fonts_.SetWidthRatio(ratio * maxLength / width);
    const bool result = RecordText(ToPage(x, y), text);
    // Put back whether or not the text was recorded, so the squeeze lasts for this call only.
    if (fonts_.CurrentFont().widthRatio != ratio)
        fonts_.SetWidthRatio(ratio);
    return result;
}

bool TPdf::VerticalTextOut(double x, double y, const QString& text)
{
    EndOpenPath();
    if (text.isEmpty())
        return true;
    RequirePage();
    std::vector<TTextRun> runs;
    fonts_.CurrentFont().SplitRuns(text, runs);
    return RecordVerticalRuns(x, y, text, runs);
}

bool TPdf::VerticalTextOutFit(double x, double y, double maxLength, const QString& text)
{
    EndOpenPath();
    if (text.isEmpty())
        return true;
    RequirePage();
    std::vector<TTextRun> runs;
    TPdfFont& font = fonts_.CurrentFont();
    const double total = font.SplitRuns(text, runs);
    const double ratio = font.widthRatio;
    if (total > maxLength) {
        const double e = maxLength / total;
        fonts_.SetWidthRatio(ratio * e);
        // The advances were measured at the old ratio and have to shrink with it: a total of 4000
        // against a limit of 3000 gives e = 0.75, and an advance of 1000 becomes 750. Otherwise
        // the runs would be squeezed but still stand at their old distances.
        for (TTextRun& run : runs)
            run.advance *= e;
    }
    const bool result = RecordVerticalRuns(x, y, text, runs);
    if (fonts_.CurrentFont().widthRatio != ratio)
        fonts_.SetWidthRatio(ratio);
    return result;
}

bool TPdf::RecordVerticalRuns(double x, double y, const QString& text, const std::vector<TTextRun>& runs)
{
    RequirePage();
    // Copied by value, because the loop changes the font's angle while each run needs the original
    // one.
    const double a = fonts_.CurrentFont().angle;
    TPdfPoint p = ToPage(x, y);
    const TPdfFont& font = fonts_.CurrentFont();
    const double g = font.CharWidth(kFullWidthIdeograph) * kPointsPerHundredthMm;
    // Sideways shift of the baseline for rotated runs. With a descent of 2 points and a column of
    // 10 it is -3, which at angle 0 moves the run 3 points to the left.
    const double v = font.Descent() * kPointsPerHundredthMm - 0.5 * g;
    const double s = std::sin(a * kRadians), c = std::cos(a * kRadians);
    // One unit of advance along the column: at angle 0 it is straight down, so an advance of 1000
    // lowers p by about 28.35 points.
    const double stepX = s * kPointsPerHundredthMm, stepY = -c * kPointsPerHundredthMm;
    const double shiftX = c * v, shiftY = s * v;
    RecordFillColour(font.colour);
    for (const TTextRun& run : runs) {
        // The shift applies to a copy, so p stays on the column's line for the next run.
        TPdfPoint q = p;
        if (run.kind == 'h') {
            fonts_.SetVertical(0);
            // Three quarters of a turn counterclockwise, so a horizontal run reads down the
            // column.
            fonts_.SetAngle(a + 270);
            q.x += shiftX;
            q.y += shiftY;
        } else {
            fonts_.SetVertical(1);
            fonts_.SetAngle(a);
        }
        // Recorded for each run, after the font's direction and angle are set and before its text,
        // because neighbouring runs may need different font state.
        fonts_.WriteChanges(*currentPage_);
        auto command = TPdfText::Create(q, fonts_.CurrentFont(), text.mid(run.first, run.count));
        if (!command || !currentPage_->Add(command))
            return false;
        p.x += run.advance * stepX;
        p.y += run.advance * stepY;
    }
    fonts_.SetVertical(1);
    fonts_.SetAngle(a);
    return true;
}

} // namespace quarn::pdf
