/*
 * Holds the font sets of a document and the current text settings, and tells a page which of them
 * changed. Each combination of font, direction, boldness, slant and encoding has one set, found
 * again or created by SelectFont. The setters change only the current selection; WriteChanges
 * compares it with the selection last written and adds the commands needed. BeginPage must run for
 * each new page, since a page starts without the previous page's text state.
 */
#include "pdf/Pdffontmanager.h"

#include "pdf/Pdfcidfont.h"
#include "pdf/Pdfcommands.h"
#include "pdf/Pdfstandardfont.h"

namespace quarn::pdf {

TFontManager::TFontManager()
{
    Reset();
}

void TFontManager::Reset()
{
    nextSetNumber_ = 1;
    sets_.clear();
    written_ = TPdfFont();
    current_ = TPdfFont();
    SelectFont(21, 0, 0, false, false);
}

// For id 15, CreateSet makes nothing, lastCreated_ stays 0 and no set has number 0, so the
// selection becomes empty and the result is still true. Ids -1 and 0 leave the old selection in
// place.
bool TFontManager::SelectFont(int fontId, int vertical, int encodingOption, bool bold, bool italic)
{
    if (auto set = FindSet(fontId, vertical, bold, italic, encodingOption)) {
        current_.fontSet = set;
        return true;
    }
    if (fontId == -1 || fontId == 0)
        return false;
    lastCreated_ = 0;
    CreateSet(fontId, vertical, bold, italic, encodingOption);
    current_.fontSet = FindSetByNumber(lastCreated_);
    return true;
}

bool TFontManager::CreateSet(int fontId, int vertical, bool bold, bool italic, int encodingOption)
{
    std::shared_ptr<TBasicFontSet> set;
    if (fontId >= 1 && fontId <= 14)
        set = std::make_shared<build::TBaseFontSet>(fontId, vertical, bold, italic, encodingOption);
    else if (fontId >= 21 && fontId <= 24)
        set = std::make_shared<build::TCidFontSet>(fontId, vertical, bold, italic, encodingOption);
    if (!set)
        return false;
    lastCreated_ = AddSet(set);
    return true;
}

int TFontManager::AddSet(const std::shared_ptr<TBasicFontSet>& set)
{
    sets_.push_back(set);
    set->SetSetNumber(nextSetNumber_);
    return nextSetNumber_++;
}

std::shared_ptr<TBasicFontSet> TFontManager::FindSet(int fontId, int vertical, bool bold, bool italic,
                                                     int encodingOption) const
{
    for (const auto& set : sets_) {
        if (set->FontId() == fontId && set->Vertical() == vertical && set->IsBold() == bold &&
            set->IsItalic() == italic && set->EncodingOption() == encodingOption)
            return set;
    }
    return {};
}

std::shared_ptr<TBasicFontSet> TFontManager::FindSetByNumber(int number) const
{
    for (const auto& set : sets_) {
        if (set->SetNumber() == number)
            return set;
    }
    return {};
}

bool TFontManager::SetVertical(int vertical)
{
    if (!current_.fontSet)
        return SelectFont(21, vertical, 5, false, false);
    // The reference stays valid while SelectFont replaces current_.fontSet, because sets_ also
    // owns the set.
    const TBasicFontSet& set = *current_.fontSet;
    return SelectFont(set.FontId(), vertical, set.EncodingOption(), set.IsBold(), set.IsItalic());
}

bool TFontManager::SetStyle(std::uint8_t style)
{
    current_.style = style;
    return true;
}

bool TFontManager::SetSize(double size)
{
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (!(size > 0.0 && size < 1000.0))
        return false;
    current_.size = size;
    return true;
}

bool TFontManager::SetWidthRatio(double ratio)
{
    if (!(ratio >= 5.0 && ratio <= 1000.0))
        return false;
    current_.widthRatio = ratio;
    return true;
}

bool TFontManager::SetAngle(double angle)
{
    current_.angle = NormalizeAngle(angle);
    return true;
}

bool TFontManager::SetColor(std::uint32_t colour)
{
    if (colour > 0xFFFFFFu)
        return false;
    current_.colour = colour;
    return true;
}

TPdfFont& TFontManager::CurrentFont()
{
    if (!current_.fontSet)
        SelectFont(21, 0, 5, false, false);
    return current_;
}

bool TFontManager::WriteChanges(TBasicPdfContainer& page)
{
    // CurrentFont fills in a default set when none is selected, so c.fontSet can be used below
    // without a null test.
    const TPdfFont& c = CurrentFont();
    // Sets are compared by pointer, which suffices because SelectFont reuses an equal set. A set
    // is marked used only here, when a page really needs it.
    if (c.fontSet != written_.fontSet || !(c.size == written_.size)) {
        c.fontSet->MarkUsed();
        page.Add(TPdfFontTypePoint::Create(c));
    }
    if (!(c.charSpacing == written_.charSpacing))
        page.Add(TPdfFontSpace::Create(c));
    written_ = c;
    return true;
}

void TFontManager::BeginPage()
{
    written_ = TPdfFont();
}

} // namespace quarn::pdf
