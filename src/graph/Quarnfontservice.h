#pragma once
// Measures texts for the graph layout before anything is drawn: the width
// of a text and a reference line height (the height of "B0") in one font, in
// the measurer's own units. Callers use only width / line height, so the
// result does not depend on the screen.
//
// The default measurer is Qt's: a QFont whose pixel size is the TFontSet
// height (at least 1), with the face mapped to an installed font (the stored
// face name is not changed), measured with QFontMetricsF. Width ratio and
// angle are ignored: texts are measured upright and unstretched. Tests
// install a fixed measurer so that no layout depends on the installed fonts.
//
// States: idle (after construction and End) and measuring (after Begin).
// Measuring while idle gives zero sizes; Begin while measuring is refused.

#include "draw/Quarndrawobject.h"

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

namespace quarn {

class TTextMeasurer {
public:
    virtual ~TTextMeasurer();
    virtual QSize Extent(const QString& text) = 0;
};

using TTextMeasurerMaker = std::function<std::unique_ptr<TTextMeasurer>(const TFontSet& font)>;

// Replaces the measurer every later service begins with; an empty maker puts
// Qt's back. Returns the maker in place before.
TTextMeasurerMaker SetTextMeasurerMaker(TTextMeasurerMaker maker);

class TFontService {
public:
    explicit TFontService(const TFontSet& font);
    TFontService(const TFontService&) = delete;
    TFontService& operator=(const TFontService&) = delete;
    ~TFontService();

    // Face and height; bold, italic and underline where the font has them.
    void SetFont(const TFontSet& font);
    bool Begin();
    QSize GetTextExtent(const QString& text) const;
    int32_t GetTextWidth(const QString& text) const;
    int32_t GetLineHeight() const { return lineHeight_; }
    bool End();
    bool IsMeasuring() const { return measurer_ != nullptr; }

private:
    TFontSet font_;
    std::unique_ptr<TTextMeasurer> measurer_;
    int32_t lineHeight_ = 0;
};

} // namespace quarn
