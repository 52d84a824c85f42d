/*
 * Translates drawing calls into calls on the recorder Pdf, converting pen codes, colours, arc end
 * points and text alignment on the way. Paper has to be set before Begin or NewPage, since a page
 * takes the paper stored at that moment. SetPen, SetPenWidth, SetPenColor and SetBrushColor end an
 * open path before they touch the state. Text calls measure with the current font of Fonts, which
 * points into Pdf, so the face, size and ratio must be set before the text is measured or placed.
 */
#include "pdf/Quarndrawpdf.h"

#include "draw/Quarndrawif.h"
#include "draw/Quarndrawobject.h"

#include <cmath>
#include <limits>

namespace quarn::draw {

namespace {

constexpr char16_t kIdeographA = 0x4E9C; // "亜", the height of a line of text

int32_t trunc32(double value)
{
    return TruncToInt32(value);
}

// Codes 2, 3 and 4 become the dash, dot and dash-dot sets of the stroke manager; any other code
// draws solid.
int strokeStyle(int32_t code)
{
    switch (code) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

} // namespace

TDrawPdf::TDrawPdf()
{
    Pdf.Clear();
    // A pointer to a part of Pdf, not owned here; it stays valid as long as this object does.
    Fonts = &Pdf.Fonts();
}

TDrawPdf::~TDrawPdf()
{
    // Destructors are noexcept by default, so an exception that left this one would end the
    // program.
    try {
        EndDocument();
    } catch (...) {
        // A document without pages is dropped silently.
    }
}

int32_t TDrawPdf::ColorToRgb(int32_t colour)
{
    if (colour >= 0)
        return colour;
    // 0x80000005 is negative as a signed number; its low byte, 5, finds white in the table. An
    // index that isn't listed falls through to black.
    const int32_t index = colour & 0xFF;
    for (const TPdfSystemColour& system : kPdfSystemColours) {
        if (system.index == index)
            return system.rgb;
    }
    return 0;
}

double TDrawPdf::PointAngle(int32_t cx, int32_t cy, int32_t px, int32_t py)
{
    // A point straight above or below the centre would divide by zero in the slope. A point on the
    // centre itself gives 270.
    if (px == cx)
        return py < cy ? 90.0 : 270.0;
    // atan covers only the right half, from -90 to 90, so the cases below move the result into [0,
    // 360). With the centre at 0,0 the point -10,-10 gives -45 and then 135, while 10,10 gives -45
    // and then 315.
    const double t = std::atan((double(cy) - py) / (double(px) - cx)) * 180.0 / 3.141592653589793;
    if (px < cx)
        return t + 180.0;
    if (py > cy)
        return t + 360.0;
    return t;
}

int32_t TDrawPdf::PenWidth(int32_t code)
{
    static const int32_t widths[10] = {9, 13, 18, 25, 35, 50, 70, 100, 140, 200};
    return code >= 0 && code <= 9 ? widths[code] : 13;
}

void TDrawPdf::EndOpenPath()
{
    // Strokes the path without closing or filling it.
    Pdf.FlushPath(false, false, true);
}

void TDrawPdf::SetPaperSize(int32_t width, int32_t height)
{
    // A size below 1 would become an empty or (taken as unsigned) absurd
    // page that readers refuse; it comes from stored diagram settings, so it
    // is refused and the paper stays.
    if (width < 1 || height < 1)
        return;
    int id = 0;
    bool landscape = false;
    if (Pdf.Papers().FindStandardPaper(std::uint32_t(width), std::uint32_t(height), id, landscape)) {
        PaperId = id;
        Landscape = landscape ? 1 : 0;
        return;
    }
    // 17 marks the custom paper, and NewPage then uses CustomPaperIndex. Landscape keeps its old
    // value because the custom branch doesn't read it.
    PaperId = 17;
    CustomPaperIndex = Pdf.Papers().AddCustomPaper(std::uint32_t(width), std::uint32_t(height));
}

void TDrawPdf::SetExtents(int32_t, int32_t, int32_t, int32_t) {}

void TDrawPdf::Begin()
{
    // The page comes first, then the horizontal face of type 1, so text can be drawn even if the
    // caller selects no font.
    NewPage();
    SetFontType(1);
}

void TDrawPdf::End() {}

void TDrawPdf::NewPage()
{
    if (PaperId == 17)
        Pdf.AddCustomPage(CustomPaperIndex, false);
    else
        Pdf.AddPage(PaperId, Landscape != 0);
}

void TDrawPdf::Initialize()
{
    Pdf.Clear();
}

void TDrawPdf::StartDocument()
{
    Pdf.BeginDocument();
}

void TDrawPdf::EndDocument()
{
    Pdf.EndDocument();
}

void TDrawPdf::SetPrintOffset(int32_t, int32_t) {}

bool TDrawPdf::SaveToFile(const QString& fileName)
{
    return Pdf.SaveToFile(fileName);
}

void TDrawPdf::FillRect(const TDrawRect& rect)
{
    Pdf.FillRect(rect.left, rect.top, rect.right, rect.bottom);
}

void TDrawPdf::MoveTo(int32_t x, int32_t y)
{
    Pdf.MoveTo(x, y);
}

void TDrawPdf::LineTo(int32_t x, int32_t y)
{
    Pdf.LineTo(x, y);
}

void TDrawPdf::BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    Pdf.BezierTo(x1, y1, x2, y2, x3, y3);
}

void TDrawPdf::EndPath(bool close, bool fill, bool stroke)
{
    Pdf.FlushPath(close, fill, stroke);
}

void TDrawPdf::Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
                   int32_t y2)
{
    const double cx = (double(left) + right) / 2;
    const double cy = (double(top) + bottom) / 2;
    // The angles are measured from the centre cut to whole units, but the arc is drawn round the
    // exact one: edges 0 and 5 give 2 for the angles and 2.5 for the drawing.
    const int32_t icx = trunc32(cx), icy = trunc32(cy);
    // Half the width serves as both radii, so the arc is always circular; the height only affects
    // where the centre lies.
    const double radius = std::fabs(cx - left);
    const double a1 = PointAngle(icx, icy, x1, y1);
    double a2 = PointAngle(icx, icy, x2, y2);
    // Both points on one ray: the canvas draws the whole circle, and an arc
    // of equal angles would write nothing.
    if (a1 == a2) {
        Pdf.Ellipse(cx, cy, radius, radius, false);
        return;
    }
    // The end angle has to lie beyond the start so that the arc runs counter-clockwise from the
    // first point to the second: 270 to 90 becomes 270 to 450, a half circle.
    if (a1 > a2)
        a2 += 360;
    Pdf.Arc(cx, cy, radius, radius, a1, a2);
}

void TDrawPdf::Circle(int32_t x, int32_t y, int32_t radius, bool fill)
{
    Pdf.Ellipse(x, y, radius, radius, fill);
}

void TDrawPdf::Ellipse(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, bool fill)
{
    Pdf.Ellipse(x, y, radiusX, radiusY, fill);
}

void TDrawPdf::Triangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill)
{
    Pdf.Triangle(x, y, width, height, fill);
}

void TDrawPdf::Rectangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill)
{
    Pdf.Rectangle(x, y, width, height, fill);
}

void TDrawPdf::SetPenWidth(int32_t code)
{
    // The path is ended while the old width is still set; afterwards its segments would take the
    // new one.
    EndOpenPath();
    Pdf.Strokes().SetWidth(PenWidth(code));
}

void TDrawPdf::SetPenColor(int32_t color)
{
    EndOpenPath();
    Pdf.Strokes().SetColor(ColorToRgb(color));
}

void TDrawPdf::SetPenStyle(int32_t style, int32_t)
{
    // Passing true multiplies the dash lengths by the line width: the dash pattern 5 3 at width 25
    // becomes 125 and 75, or 1.25 mm and 0.75 mm.
    Pdf.Strokes().SetStyle(strokeStyle(style), true);
}

void TDrawPdf::SetPen(const TPenSet& pen, int32_t)
{
    // One flush before the three changes is enough, as none of them adds to the path.
    EndOpenPath();
    Pdf.Strokes().SetWidth(PenWidth(pen.Width));
    Pdf.Strokes().SetColor(ColorToRgb(pen.Color));
    Pdf.Strokes().SetStyle(strokeStyle(pen.Style), true);
}

void TDrawPdf::SetBrushColor(int32_t color)
{
    EndOpenPath();
    Pdf.Fills().SetColor(std::uint32_t(ColorToRgb(color)));
}

void TDrawPdf::SetFontType(int32_t type)
{
    // Types 3 and 4 are the vertical forms of types 1 and 2. Any unlisted type gets the same
    // horizontal face as type 1.
    int id = 21, vertical = 0;
    switch (type) {
    case 2:
        id = 22;
        break;
    case 3:
        vertical = 1;
        break;
    case 4:
        id = 22;
        vertical = 1;
        break;
    default:
        break;
    }
    Fonts->SelectFont(id, vertical, EncodingOption, false, false);
}

void TDrawPdf::SetFontName(const QString& faceName, int32_t type)
{
    // The names are compared exactly, including case. The ids are those of the plain Helvetica,
    // Times-Roman and Courier entries among the standard faces, and they are selected as
    // horizontal; type matters only when no name matches.
    int id = 0;
    if (faceName == QLatin1String("Helvetica"))
        id = 5;
    else if (faceName == QLatin1String("Times Roman"))
        id = 9;
    else if (faceName == QLatin1String("Courier"))
        id = 1;
    if (id != 0)
        Fonts->SelectFont(id, 0, EncodingOption, false, false);
    else
        SetFontType(type);
}

void TDrawPdf::SetFontHeight(int32_t height)
{
    // SetSize takes points, while the height arrives in 1/100 mm.
    Fonts->SetSize(height / PointToHundredthMm);
}

void TDrawPdf::SetFontSize(int32_t points)
{
    Fonts->SetSize(points);
}

void TDrawPdf::SetFontWidthRatio(int32_t percent)
{
    Fonts->SetWidthRatio(percent);
}

void TDrawPdf::SetFontColor(int32_t color)
{
    Fonts->SetColor(std::uint32_t(ColorToRgb(color)));
}

void TDrawPdf::SetFontStyle(bool bold, bool italic, bool underline)
{
    // Bold, italic and underline take bits 0, 1 and 2, so bold with underline is 5.
    Fonts->SetStyle(std::uint8_t((bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0)));
}

void TDrawPdf::SetFontAngle(int32_t degrees)
{
    Fonts->SetAngle(degrees);
}

void TDrawPdf::SetFont(const TFontSet& font)
{
    Fonts->SetSize(font.GetSize());
    Fonts->SetWidthRatio(font.WidthRatio);
    Fonts->SetColor(std::uint32_t(ColorToRgb(font.Color)));
    SetFontStyle(font.Bold, font.Italic, font.Underline);
    Fonts->SetAngle(font.Angle);
    // Type 0 keeps the face already selected; size, ratio, colour, style and angle have been
    // applied by then.
    if (font.Type == 0)
        return;
    if (font.FaceName.isEmpty())
        SetFontType(font.Type);
    else
        SetFontName(font.FaceName, font.Type);
}

int32_t TDrawPdf::TextWidth(const QString& text)
{
    return trunc32(Fonts->CurrentFont().TextWidth(text));
}

void TDrawPdf::TextExtent(const QString& text, int32_t& width, int32_t& height)
{
    width = TextWidth(text);
    // The height doesn't depend on the text, so an empty text still reports a full line.
    height = trunc32(Fonts->CurrentFont().CharHeight(kIdeographA));
}

int32_t TDrawPdf::FitTextRatio(int32_t width, const QString& text)
{
    const pdf::TPdfFont& font = Fonts->CurrentFont();
    // The extent is measured along the writing direction, at the ratio now in force.
    const double e = std::trunc(font.fontSet->IsVertical() ? font.TextHeight(text) : font.TextWidth(text));
    // An empty text fits any width, a negative one included: 0 would divide.
    if (e == 0 || e <= width)
        return trunc32(font.widthRatio);
    // Because the extent already contains the current ratio, that ratio is scaled rather than 100:
    // a text 2000 long at ratio 80 that must fit 1500 gets 60. The result is cut, not rounded up,
    // so that the text doesn't grow past the width.
    return trunc32(font.widthRatio * width / e);
}

void TDrawPdf::TextOut(int32_t x, int32_t y, uint8_t code, const QString& text)
{
    // The first character is read below, which an empty text doesn't have.
    if (text.isEmpty())
        return;
    const pdf::TPdfFont& font = Fonts->CurrentFont();
    const char16_t first = text.at(0).unicode();
    // The low three bits align horizontally and the next three vertically. Code 0x12 splits into 2
    // and 16, centred both ways; a value with no branch below leaves the coordinate as it is.
    const int horizontal = code & 7, vertical = code & 0x38;
    double px = x, py = y;
    if (!font.fontSet->IsVertical()) {
        // Centring moves back by half the text: x 1000 with a text 400 wide starts at 800.
        if (horizontal == 2)
            px = x - 0.5 * font.TextWidth(text);
        else if (horizontal == 4)
            px = x - font.TextWidth(text);
        // y grows downwards, so 8 moves the output point down by a full character height and 16 by
        // half of one.
        if (vertical == 8)
            py = y + font.CharHeight(first);
        else if (vertical == 16)
            py = y + 0.5 * font.CharHeight(first);
        Pdf.TextOut(trunc32(px), trunc32(py), text);
        return;
    }
    // For vertical text the recorder is given the middle of the column: 1 treats x as its left
    // edge and 4 as its right edge, each half a character away, and 2 needs no shift.
    if (horizontal == 1)
        px = x + 0.5 * font.CharWidth(first);
    else if (horizontal == 4)
        px = x - 0.5 * font.CharWidth(first);
    // The column runs down from the output point, so centring and bottom alignment move the start
    // up by half or all of its length.
    if (vertical == 16)
        py = y - 0.5 * font.TextHeight(text);
    else if (vertical == 32)
        py = y - font.TextHeight(text);
    Pdf.VerticalTextOut(trunc32(px), trunc32(py), text);
}

void TDrawPdf::TextOutFit(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text)
{
    if (text.isEmpty())
        return;
    const pdf::TPdfFont& font = Fonts->CurrentFont();
    const char16_t first = text.at(0).unicode();
    const int horizontal = code & 7, vertical = code & 0x38;
    // Alignment uses the space the text will really take, which is never more than width: a text
    // 3000 wide fitted into 2000 and right-aligned at 5000 starts at 3000, while one 800 wide
    // starts at 4200.
    const double m = std::min<double>(width, font.TextWidth(text));
    double px = x, py = y;
    if (!font.fontSet->IsVertical()) {
        if (horizontal == 2)
            px = x - 0.5 * m;
        else if (horizontal == 4)
            px = x - m;
        if (vertical == 8)
            py = y + font.CharHeight(first);
        else if (vertical == 16)
            py = y + 0.5 * font.CharHeight(first);
        Pdf.TextOutFit(trunc32(px), trunc32(py), width, text);
        return;
    }
    if (horizontal == 1)
        px = x + 0.5 * font.CharWidth(first);
    else if (horizontal == 4)
        px = x - 0.5 * font.CharWidth(first);
    if (vertical == 16)
        py = y - 0.5 * m;
    else if (vertical == 32)
        py = y - m;
    Pdf.VerticalTextOutFit(trunc32(px), trunc32(py), width, text);
}

void TDrawPdf::TextBox(int32_t, int32_t, int32_t, uint8_t, const QString&) {}

void InstallPdfBackEnd()
{
    // The factory ignores its argument and returns a new object on each call, so every drawing has
    // its own recorder and fonts.
    SetBackEndFactory(5, [](int32_t) -> std::unique_ptr<TDrawBase> { return std::make_unique<TDrawPdf>(); });
}

} // namespace quarn::draw
