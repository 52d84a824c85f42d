#pragma once
// The line state of a PDF document while it is recorded: dash style, width
// (1/100 mm) and colour that the next stroke uses, and the same three as last
// recorded on the current page, so that only changes are recorded.

#include "pdf/Pdfstate.h"

#include <memory>
#include <vector>

namespace quarn::pdf {

class TBasicPdfContainer;

// Dash sets: 0 solid (never scaled), 1 dash 5 3, 2 dot 1 2.5, 3 dash-dot
// 5 2 1 2; empty for any other style.
std::shared_ptr<TBasicStrokeSet> MakeBaseStrokeSet(int style, bool scaled);

class TStrokeManager {
public:
    TStrokeManager();
    virtual ~TStrokeManager() = default;
    void Clear();
    void Reset();
    void BeginPage();
    bool SetStyle(int style, bool scaled);
    // Width in 1/100 mm within [0, 1000).
    bool SetWidth(double width);
    // False when the colour, taken as unsigned, is above 0xFFFFFF.
    bool SetColor(int colour);
    const TStrokeState& Current();
    // Appends the style, width and colour commands that differ from what the
    // page has; always true.
    bool WriteChanges(TBasicPdfContainer& page);
    std::shared_ptr<TBasicStrokeSet> FindSet(int style, bool scaled) const;
    std::shared_ptr<TBasicStrokeSet> FindSetById(int id) const;
    void AddSet(const std::shared_ptr<TBasicStrokeSet>& set);
    bool CreateSet(int style, bool scaled);

    const std::vector<std::shared_ptr<TBasicStrokeSet>>& Sets() const { return sets_; }
    const TStrokeState& Written() const { return written_; }
    const TStrokeState& CurrentState() const { return current_; }

private:
    int nextId_ = 0;
    std::vector<std::shared_ptr<TBasicStrokeSet>> sets_;
    TStrokeState written_;
    TStrokeState current_;
};

} // namespace quarn::pdf
