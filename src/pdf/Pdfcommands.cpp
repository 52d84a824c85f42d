/*
 * Builds the command objects that a page collects. Widths from the stroke state are converted to
 * points here, and text is encoded here, so a string that the font set cannot encode yields no
 * command instead of failing later while the page is written. A finished command goes into a
 * container, which shares its ownership and becomes its parent.
 */
#include "pdf/Pdfcommands.h"

#include "pdf/Pdfstringencoder.h"

namespace quarn::pdf {

std::shared_ptr<TPdfPath> TPdfPath::Create()
{
    return std::make_shared<TPdfPath>();
}

void TPdfPath::AddBezier(const TPdfPoint& control1, const TPdfPoint& control2, const TPdfPoint& end)
{
    // The index is taken before the points go in, so it names the first control point: after one
    // AddPoint the curve starts at 1 and uses points 1 to 3. The starts therefore only grow, which
    // WritePath relies on.
    bezierStarts_.push_back(int(points_.size()));
    points_.push_back(control1);
    points_.push_back(control2);
    points_.push_back(end);
}

std::shared_ptr<TPdfArc> TPdfArc::Create(const TPdfPoint& centre, double rx, double ry, double start, double end)
{
    return std::make_shared<TPdfArc>(centre, rx, ry, start, end);
}

std::shared_ptr<TPdfEllipse> TPdfEllipse::Create(const TPdfPoint& centre, double rx, double ry, bool fill)
{
    return std::make_shared<TPdfEllipse>(centre, rx, ry, fill);
}

namespace {
// The text as a TJ array: the pieces between spaces encoded by the set, each
// run of spaces one adjustment. Empty when a piece cannot be encoded.
QByteArray spacedOperand(const TBasicFontSet& set, const QString& text, int adjustment)
{
    QByteArray operand = "[";
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype j = i;
        if (text.at(i) == u' ') {
            while (j < text.size() && text.at(j) == u' ')
                ++j;
            // Three spaces at an adjustment of -500 give the single number -1500. TJ subtracts its
            // numbers from the position, so in horizontal writing a negative one opens a gap.
            operand += QByteArray::number(qint64(j - i) * adjustment);
        } else {
            while (j < text.size() && text.at(j) != u' ')
                ++j;
            const QByteArray piece = set.EncodeText(text.mid(i, j - i));
            // One piece that cannot be encoded drops the whole text; a partial array never gets
            // out.
            if (piece.isEmpty())
                return {};
            operand += piece;
        }
        if (j < text.size())
            operand += ' ';
        i = j;
    }
    return operand + ']';
}
} // namespace

std::shared_ptr<TPdfText> TPdfText::Create(const TPdfPoint& position, const TPdfFont& font, const QString& text)
{
    if (!font.fontSet)
        return {};
    const int adjustment = font.fontSet->SpaceAdjustment();
    // The array form is needed only when both hold; other text is encoded as one string.
    if (adjustment != 0 && text.contains(u' ')) {
        const QByteArray operand = spacedOperand(*font.fontSet, text, adjustment);
        const QByteArray actual = MakeStringEncoder(2, 0)->EncodeHex(text);
        if (operand.isEmpty() || actual.isEmpty())
            return {};
        return std::make_shared<TPdfText>(position, font.angle, font.widthRatio, font.fontSet->Vertical(), operand,
                                          actual);
    }
    const QByteArray operand = font.fontSet->EncodeText(text);
    if (operand.isEmpty())
        return {};
    return std::make_shared<TPdfText>(position, font.angle, font.widthRatio, font.fontSet->Vertical(), operand);
}

std::shared_ptr<TPdfFontTypePoint> TPdfFontTypePoint::Create(const TPdfFont& font)
{
    return std::make_shared<TPdfFontTypePoint>(font.fontSet, font.size);
}

std::shared_ptr<TPdfFontSpace> TPdfFontSpace::Create(const TPdfFont& font)
{
    return std::make_shared<TPdfFontSpace>(font.charSpacing);
}

std::shared_ptr<TPdfStrokeWidth> TPdfStrokeWidth::Create(const TStrokeState& state)
{
    // A width of 100, which is 1 mm, becomes about 2.83 points.
    return std::make_shared<TPdfStrokeWidth>(state.width * kPointsPerHundredthMm);
}

std::shared_ptr<TPdfStrokeStyle> TPdfStrokeStyle::Create(const TStrokeState& state)
{
    return std::make_shared<TPdfStrokeStyle>(state.set, state.width * kPointsPerHundredthMm);
}

std::shared_ptr<TPdfStrokeColor> TPdfStrokeColor::Create(const TStrokeState& state)
{
    return std::make_shared<TPdfStrokeColor>(state.colour);
}

std::shared_ptr<TPdfFontFillColor> TPdfFontFillColor::Create(std::uint32_t colour)
{
    return std::make_shared<TPdfFontFillColor>(colour);
}

bool TBasicPdfContainer::Add(const std::shared_ptr<TBasicPdfCommand>& command)
{
    // Stored first, so a push_back that throws leaves the command's parent as it was. The pointer
    // must not be null, because it is dereferenced right after.
    commands_.push_back(command);
    command->SetParent(this);
    return true;
}

std::shared_ptr<TPdfPage> TPdfPage::Create()
{
    return std::make_shared<TPdfPage>();
}

} // namespace quarn::pdf
