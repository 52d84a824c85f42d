/*
 * Replaces the back-end of a device kind by one that draws nothing and notes each drawing call as
 * text. TRecordingDevice installs a factory for the kind, and every back-end this factory makes
 * appends to the one list the test handed in, so the list shows the calls in the order they
 * arrived. Queries are noted too and answered with fixed numbers, which keeps results independent
 * of installed fonts. The list belongs to the test and must outlive the device and the back-ends
 * made through it. The PrintTo overloads let GoogleTest show such lists when a comparison fails.
 */
#pragma once
// A back-end that writes every call it receives as one line of text, so the
// drawing interface's conversions and call order can be checked exactly.

#include "draw/Quarndrawbase.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarndrawobject.h"

#include <QStringList>
#include <ostream>

// Readable failure messages for texts and text lists.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// Entries are joined by a bar, so two calls read as [Begin | End]. GoogleTest finds these
// overloads by the argument's type, which is why they stand outside the namespace below.
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace pelorum::test {

// Each override writes its own name and its arguments in the order received, without spaces.
// Expected lists in tests compare these strings exactly, so changing a format here changes what
// they must contain.
class TRecordingBackEnd : public quarn::draw::TDrawBase {
public:
    // With a null log the back-end still answers every query but notes nothing. The option is only
    // kept, for a test to read through Option().
    explicit TRecordingBackEnd(QStringList* log, int32_t option = 0) : log_(log), option_(option) {}
    int32_t Option() const { return option_; }
    // The answer to both TextWidth and TextExtent, open to tests that need narrower or wider text.
    int32_t textWidth = 700;

    void SetPaperSize(int32_t w, int32_t h) override { add(QStringLiteral("SetPaperSize(%1,%2)").arg(w).arg(h)); }
    void SetExtents(int32_t l, int32_t t, int32_t r, int32_t b) override
    {
        add(QStringLiteral("SetExtents(%1,%2,%3,%4)").arg(l).arg(t).arg(r).arg(b));
    }
    void Begin() override { add(QStringLiteral("Begin")); }
    void End() override { add(QStringLiteral("End")); }
    void FillRect(const quarn::draw::TDrawRect& r) override
    {
        add(QStringLiteral("FillRect(%1,%2,%3,%4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom));
    }
    void MoveTo(int32_t x, int32_t y) override { add(QStringLiteral("MoveTo(%1,%2)").arg(x).arg(y)); }
    void LineTo(int32_t x, int32_t y) override { add(QStringLiteral("LineTo(%1,%2)").arg(x).arg(y)); }
    void BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override
    {
        add(QStringLiteral("BezierTo(%1,%2,%3,%4,%5,%6)").arg(x1).arg(y1).arg(x2).arg(y2).arg(x3).arg(y3));
    }
    // Flags are written as 1 or 0: a path closed and filled but not stroked gives EndPath(1,1,0).
    void EndPath(bool c, bool f, bool s) override
    {
        add(QStringLiteral("EndPath(%1,%2,%3)").arg(int(c)).arg(int(f)).arg(int(s)));
    }
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) override
    {
        add(QStringLiteral("Arc(%1,%2,%3,%4,%5,%6,%7,%8)")
                .arg(x1).arg(y1).arg(x2).arg(y2).arg(x3).arg(y3).arg(x4).arg(y4));
    }
    void Circle(int32_t x, int32_t y, int32_t r, bool f) override
    {
        add(QStringLiteral("Circle(%1,%2,%3,%4)").arg(x).arg(y).arg(r).arg(int(f)));
    }
    void Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry, bool f) override
    {
        add(QStringLiteral("Ellipse(%1,%2,%3,%4,%5)").arg(x).arg(y).arg(rx).arg(ry).arg(int(f)));
    }
    void Triangle(int32_t x, int32_t y, int32_t w, int32_t h, bool f) override
    {
        add(QStringLiteral("Triangle(%1,%2,%3,%4,%5)").arg(x).arg(y).arg(w).arg(h).arg(int(f)));
    }
    void Rectangle(int32_t x, int32_t y, int32_t w, int32_t h, bool f) override
    {
        add(QStringLiteral("Rectangle(%1,%2,%3,%4,%5)").arg(x).arg(y).arg(w).arg(h).arg(int(f)));
    }
    int32_t TextWidth(const QString& t) override
    {
        add(QStringLiteral("TextWidth(%1)").arg(t));
        return textWidth;
    }
    // The height is always 350, whatever the text or font; only the width can be set by a test.
    void TextExtent(const QString& t, int32_t& w, int32_t& h) override
    {
        add(QStringLiteral("TextExtent(%1)").arg(t));
        w = textWidth;
        h = 350;
    }
    // A fixed answer that depends on neither the width nor the text, so a caller's use of the
    // ratio can be recognised by the 77.
    int32_t FitTextRatio(int32_t w, const QString& t) override
    {
        add(QStringLiteral("FitTextRatio(%1,%2)").arg(w).arg(t));
        return 77;
    }
    void TextOut(int32_t x, int32_t y, uint8_t c, const QString& t) override
    {
        // The text is put in last, after the numbers, so a text that itself contains something
        // like %1 is noted unchanged.
        add(QStringLiteral("TextOut(%1,%2,%3,%4)").arg(x).arg(y).arg(c).arg(t));
    }
    void TextOutFit(int32_t x, int32_t y, int32_t w, uint8_t c, const QString& t) override
    {
        add(QStringLiteral("TextOutFit(%1,%2,%3,%4,%5)").arg(x).arg(y).arg(w).arg(c).arg(t));
    }
    void TextBox(int32_t x, int32_t y, int32_t w, uint8_t c, const QString& t) override
    {
        add(QStringLiteral("TextBox(%1,%2,%3,%4,%5)").arg(x).arg(y).arg(w).arg(c).arg(t));
    }
    void SetPenWidth(int32_t c) override { add(QStringLiteral("SetPenWidth(%1)").arg(c)); }
    // Colours are noted in hexadecimal, lower case and without leading zeros: 0x0000FF appears as
    // ff, 0xFF0000 as ff0000.
    void SetPenColor(int32_t c) override { add(QStringLiteral("SetPenColor(%1)").arg(c, 0, 16)); }
    void SetPenStyle(int32_t s, int32_t p) override { add(QStringLiteral("SetPenStyle(%1,%2)").arg(s).arg(p)); }
    void SetPen(const quarn::TPenSet& pen, int32_t p) override
    {
        add(QStringLiteral("SetPen(%1,%2,%3,%4)").arg(pen.Width).arg(pen.Color, 0, 16).arg(pen.Style).arg(p));
    }
    void SetBrushColor(int32_t c) override { add(QStringLiteral("SetBrushColor(%1)").arg(c, 0, 16)); }
    void SetFontType(int32_t t) override { add(QStringLiteral("SetFontType(%1)").arg(t)); }
    void SetFontName(const QString& f, int32_t t) override { add(QStringLiteral("SetFontName(%1,%2)").arg(f).arg(t)); }
    void SetFontHeight(int32_t h) override { add(QStringLiteral("SetFontHeight(%1)").arg(h)); }
    void SetFontSize(int32_t p) override { add(QStringLiteral("SetFontSize(%1)").arg(p)); }
    void SetFontWidthRatio(int32_t p) override { add(QStringLiteral("SetFontWidthRatio(%1)").arg(p)); }
    void SetFontColor(int32_t c) override { add(QStringLiteral("SetFontColor(%1)").arg(c, 0, 16)); }
    void SetFontStyle(bool b, bool i, bool u) override
    {
        add(QStringLiteral("SetFontStyle(%1,%2,%3)").arg(int(b)).arg(int(i)).arg(int(u)));
    }
    void SetFontAngle(int32_t d) override { add(QStringLiteral("SetFontAngle(%1)").arg(d)); }
    void SetFont(const quarn::TFontSet& f) override
    {
        // Only these four fields reach the log; fonts that agree in them give the same line.
        add(QStringLiteral("SetFont(%1,%2,%3,%4)").arg(f.Type).arg(f.FaceName).arg(f.Height).arg(f.WidthRatio));
    }

private:
    void add(const QString& line)
    {
        if (log_) {
            log_->append(line);
        }
    }
    QStringList* log_;
    int32_t option_;
};

// Registers a recording back-end for a device kind while it lives.
class TRecordingDevice {
public:
    // The factory that was in place is kept for the destructor to put back. The lambda copies the
    // pointer, not the list, and makes a new back-end at each call.
    TRecordingDevice(int32_t kind, QStringList* log) : kind_(kind)
    {
        previous_ = quarn::draw::SetBackEndFactory(
            kind, [log](int32_t option) { return std::make_unique<TRecordingBackEnd>(log, option); });
    }
    // Devices for the same kind must end in the reverse order of their creation, as nested scopes
    // do. Were the older one to end first, the newer would then put the older one's factory back,
    // with its log.
    ~TRecordingDevice() { quarn::draw::SetBackEndFactory(kind_, previous_); }

private:
    int32_t kind_;
    quarn::draw::TBackEndMaker previous_;
};

} // namespace pelorum::test
