/*
 * Measures text sizes in one font, through a measurer that Begin creates and End drops. Begin asks
 * the process-wide maker for a measurer, falls back to the Qt one if it gets none, and records the
 * line height at once. GetTextExtent and GetTextWidth then hand their text to that measurer. A
 * maker has to be installed before Begin, since a running measurer is kept until End.
 */
#include "graph/Quarnfontservice.h"

#include "draw/Quarnfacemap.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace quarn {

TTextMeasurer::~TTextMeasurer() = default;

namespace {

class TQtMeasurer : public TTextMeasurer {
public:
    explicit TQtMeasurer(const TFontSet& font)
    {
        QFont qfont(draw::QtFamilyForFace(font.FaceName));
        // QFont does not accept a pixel size of zero or less, so a height of 0 or -12 is measured
        // as 1.
        qfont.setPixelSize(std::max(1, font.Height));
        qfont.setBold(font.Bold);
        qfont.setItalic(font.Italic);
        qfont.setUnderline(font.Underline);
        metrics_ = std::make_unique<QFontMetricsF>(qfont);
    }
    QSize Extent(const QString& text) override
    {
        if (text.isEmpty())
            return QSize(0, int(std::ceil(metrics_->height())));
        // Whole pixels, never less than the text needs (as a device measures).
        return QSize(int(std::ceil(metrics_->horizontalAdvance(text))), int(std::ceil(metrics_->height())));
    }

private:
    std::unique_ptr<QFontMetricsF> metrics_;
};

TTextMeasurerMaker& currentMaker()
{
    static TTextMeasurerMaker maker;
    return maker;
}

} // namespace

TTextMeasurerMaker SetTextMeasurerMaker(TTextMeasurerMaker maker)
{
    TTextMeasurerMaker previous = std::move(currentMaker());
    currentMaker() = std::move(maker);
    return previous;
}

TFontService::TFontService(const TFontSet& font)
{
    SetFont(font);
}

TFontService::~TFontService()
{
    End();
}

// The Qt measurer takes its font in Begin, so a change made while measuring shows only after End
// and a new Begin.
void TFontService::SetFont(const TFontSet& font)
{
    font_.FaceName = font.FaceName;
    font_.Height = font.Height;
    if (font.Bold)
        font_.Bold = true;
    if (font.Italic)
        font_.Italic = true;
    if (font.Underline)
        font_.Underline = true;
    // Measured upright and unstretched whatever the font says.
    font_.WidthRatio = 100;
    font_.Angle = 0;
}

bool TFontService::Begin()
{
    if (measurer_)
        return false;
    const TTextMeasurerMaker& maker = currentMaker();
    if (maker)
        measurer_ = maker(font_);
    if (!measurer_)
        measurer_ = std::make_unique<TQtMeasurer>(font_);
    // End leaves this height in place, so GetLineHeight still gives it while idle.
    lineHeight_ = measurer_->Extent(QStringLiteral("B0")).height();
    return true;
}

QSize TFontService::GetTextExtent(const QString& text) const
{
    if (!measurer_)
        return QSize(0, 0);
    QSize size = measurer_->Extent(text);
    // An installed measurer may give an empty text some width; only the width is forced to 0, the
    // height stays.
    if (text.isEmpty())
        size.setWidth(0);
    return size;
}

int32_t TFontService::GetTextWidth(const QString& text) const
{
    return GetTextExtent(text).width();
}

bool TFontService::End()
{
    measurer_.reset();
    return true;
}

} // namespace quarn
