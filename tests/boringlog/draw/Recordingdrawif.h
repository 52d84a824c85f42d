#pragma once
// A drawing interface that writes every call the boring-log drawers make as
// one line of text ("MoveTo(10,d150000)": an integer y as a number, a depth
// y as d and its raw value), and then hands the call on to the interface's
// own back-end, so that the same drawing can be checked call by call and in
// the records of a real device. Device kind 0 has no back-end.

#include "draw/Quarndrawbase.h"
#include "draw/Quarndrawif.h"

#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace boringdrawtest {

class TRecordingDrawIF : public quarn::TDrawIF {
public:
    explicit TRecordingDrawIF(int32_t deviceKind = 0, int32_t depthRatio = 100) : TDrawIF(deviceKind, false)
    {
        SetResolutionRatio(depthRatio);
    }

    QStringList log;

    // The calls whose text begins with prefix.
    QStringList Calls(const QString& prefix) const
    {
        QStringList out;
        for (const QString& line : log) {
            if (line.startsWith(prefix))
                out << line;
        }
        return out;
    }
    int Count(const QString& prefix) const { return int(Calls(prefix).size()); }
    // The calls without the set-up ones (clip, font, pen, brush).
    QStringList Shapes() const
    {
        QStringList out;
        for (const QString& line : log) {
            if (!line.startsWith(QStringLiteral("Set")))
                out << line;
        }
        return out;
    }

    using TDrawIF::Circle;
    using TDrawIF::FillRect;
    using TDrawIF::LineTo;
    using TDrawIF::MoveTo;
    using TDrawIF::Rectangle;
    using TDrawIF::TextOut;
    using TDrawIF::Triangle;
    using TDrawIF::VertLine;

    void SetClipRect(const quarn::draw::TDrawRect& r) override
    {
        log << QStringLiteral("SetClipRect(%1,%2,%3,%4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
        TDrawIF::SetClipRect(r);
    }
    void SetFontHeight(int32_t h) override
    {
        log << QStringLiteral("SetFontHeight(%1)").arg(h);
        TDrawIF::SetFontHeight(h);
    }
    void SetPenColor(int32_t c) override
    {
        log << QStringLiteral("SetPenColor(%1)").arg(c);
        TDrawIF::SetPenColor(c);
    }
    void SetBrushColor(int32_t c) override
    {
        log << QStringLiteral("SetBrushColor(%1)").arg(c);
        TDrawIF::SetBrushColor(c);
    }
    void FillRect(const quarn::draw::TDrawRect& r) override
    {
        log << QStringLiteral("FillRect(%1,%2,%3,%4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
        TDrawIF::FillRect(r);
    }
    void MoveTo(int32_t x, int32_t y) override
    {
        log << QStringLiteral("MoveTo(%1,%2)").arg(x).arg(y);
        TDrawIF::MoveTo(x, y);
    }
    void MoveTo(int32_t x, const quarn::TMeter& y) override
    {
        log << QStringLiteral("MoveTo(%1,d%2)").arg(x).arg(y.GetRawValue());
        TDrawIF::MoveTo(x, y);
    }
    void LineTo(int32_t x, int32_t y) override
    {
        log << QStringLiteral("LineTo(%1,%2)").arg(x).arg(y);
        TDrawIF::LineTo(x, y);
    }
    void LineTo(int32_t x, const quarn::TMeter& y) override
    {
        log << QStringLiteral("LineTo(%1,d%2)").arg(x).arg(y.GetRawValue());
        TDrawIF::LineTo(x, y);
    }
    void VertLine(int32_t x, int32_t y, int32_t length) override
    {
        log << QStringLiteral("VertLine(%1,%2,%3)").arg(x).arg(y).arg(length);
        TDrawIF::VertLine(x, y, length);
    }
    void Circle(int32_t x, int32_t y, int32_t r, bool fill) override
    {
        log << QStringLiteral("Circle(%1,%2,%3,%4)").arg(x).arg(y).arg(r).arg(int(fill));
        TDrawIF::Circle(x, y, r, fill);
    }
    void Circle(int32_t x, const quarn::TMeter& y, int32_t r, bool fill) override
    {
        log << QStringLiteral("Circle(%1,d%2,%3,%4)").arg(x).arg(y.GetRawValue()).arg(r).arg(int(fill));
        TDrawIF::Circle(x, y, r, fill);
    }
    void Triangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill) override
    {
        log << QStringLiteral("Triangle(%1,%2,%3,%4,%5)").arg(x).arg(y).arg(w).arg(h).arg(int(fill));
        TDrawIF::Triangle(x, y, w, h, fill);
    }
    void Rectangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill) override
    {
        log << QStringLiteral("Rectangle(%1,%2,%3,%4,%5)").arg(x).arg(y).arg(w).arg(h).arg(int(fill));
        TDrawIF::Rectangle(x, y, w, h, fill);
    }
    void TextOut(int32_t x, const quarn::TMeter& y, int32_t code, const QString& text) override
    {
        log << QStringLiteral("TextOut(%1,d%2,%3,%4)").arg(x).arg(y.GetRawValue()).arg(code).arg(text);
        TDrawIF::TextOut(x, y, code, text);
    }
};

} // namespace boringdrawtest
