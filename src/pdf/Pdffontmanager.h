#pragma once
// The font part of the PDF recorder: every font set made for the document,
// the current selection and the selection last written to the current page.
// Font ids: 1 to 14 the standard faces (1 Courier, 5 Helvetica, 9 Times),
// 21 MS-Mincho, 22 MS-Gothic, 23 MS-PMincho, 24 MS-PGothic; -1 and 0 are
// refused, any other id empties the selection. Vertical is 1 for vertical
// writing; the encoding option chooses the text bytes and the CMap.

#include "pdf/Pdfstate.h"

#include <memory>
#include <vector>

namespace quarn::pdf {

class TBasicPdfContainer;

class TFontManager {
public:
    TFontManager();
    virtual ~TFontManager() = default;
    void Reset();
    bool SelectFont(int fontId, int vertical, int encodingOption, bool bold, bool italic);
    bool SetVertical(int vertical);
    bool SetStyle(std::uint8_t style);
    bool SetSize(double size);        // 0 < size < 1000
    bool SetWidthRatio(double ratio); // 5 <= ratio <= 1000
    bool SetAngle(double angle);      // normalised into [0, 360)
    bool SetColor(std::uint32_t colour);
    // The current selection, MS-Mincho (option 5) when none is selected.
    TPdfFont& CurrentFont();
    // The font and spacing commands the page needs before a text; always true.
    bool WriteChanges(TBasicPdfContainer& page);
    void BeginPage();

    int AddSet(const std::shared_ptr<TBasicFontSet>& set);
    std::shared_ptr<TBasicFontSet> FindSet(int fontId, int vertical, bool bold, bool italic, int encodingOption) const;
    std::shared_ptr<TBasicFontSet> FindSetByNumber(int number) const;
    bool CreateSet(int fontId, int vertical, bool bold, bool italic, int encodingOption);
    int SetCount() const { return int(sets_.size()); }
    std::shared_ptr<TBasicFontSet> SetAt(int index) const { return sets_.at(std::size_t(index)); }
    const TPdfFont& Written() const { return written_; }
    const TPdfFont& Current() const { return current_; }

private:
    int nextSetNumber_ = 1;
    int lastCreated_ = 0;
    std::vector<std::shared_ptr<TBasicFontSet>> sets_;
    TPdfFont written_;
    TPdfFont current_;
};

} // namespace quarn::pdf
