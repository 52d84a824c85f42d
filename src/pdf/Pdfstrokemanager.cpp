/*
 * Tracks the wanted line state in current_ and the state last recorded in written_. The setters
 * change only current_, and WriteChanges turns the differences into page commands and then copies
 * current_ over written_. BeginPage puts written_ back to a solid line of width 0 and colour 0, so
 * the next WriteChanges records again whatever differs from that. The dash sets outlive pages and
 * are dropped only by Clear.
 */
#include "pdf/Pdfstrokemanager.h"

#include "pdf/Pdfcommands.h"

#include <cmath>

namespace quarn::pdf {

std::shared_ptr<TBasicStrokeSet> MakeBaseStrokeSet(int style, bool scaled)
{
    std::vector<double> dashes;
    switch (style) {
    case 0:
        // A solid line has no dashes to multiply, so it is stored as unscaled whatever the caller
        // asked for.
        scaled = false;
        break;
    case 1:
        dashes = {5, 3};
        break;
    case 2:
        dashes = {1, 2.5};
        break;
    case 3:
        dashes = {5, 2, 1, 2};
        break;
    default:
        return {};
    }
    auto set = std::make_shared<TBasicStrokeSet>();
    set->style = style;
    set->scaled = scaled;
    set->dashArray = std::move(dashes);
    return set;
}

TStrokeManager::TStrokeManager()
{
    Reset();
}

void TStrokeManager::Clear()
{
    // The sets go first because Reset selects a solid set; the other order would leave current_
    // holding a set that is no longer in the list. Ids continue from nextId_ and are not reused.
    sets_.clear();
    Reset();
}

void TStrokeManager::Reset()
{
    written_ = TStrokeState();
    current_ = TStrokeState();
    // 0.13 mm differs from the width of 0 in written_, so the first WriteChanges records a width
    // even if no caller sets one.
    current_.width = 13;
    SetStyle(0, false);
}

void TStrokeManager::BeginPage()
{
    written_ = TStrokeState();
    // Reset has made sure that this unscaled solid set exists, so the lookup succeeds. A page
    // whose current set is this one gets no style command.
    written_.set = FindSet(0, false);
}

bool TStrokeManager::SetStyle(int style, bool scaled)
{
    if (auto set = FindSet(style, scaled)) {
        current_.set = set;
        return true;
    }
    return CreateSet(style, scaled);
}

bool TStrokeManager::SetWidth(double width)
{
    // NaN fails both comparisons and is refused as well.
    if (!(width >= 0.0 && width < 1000.0))
        return false;
    current_.width = width;
    return true;
}

bool TStrokeManager::SetColor(int colour)
{
    // The cast turns negative values into large ones, so one comparison refuses both ends: -1
    // becomes 0xFFFFFFFF.
    if (static_cast<unsigned>(colour) > 0xFFFFFFu)
        return false;
    current_.colour = colour;
    return true;
}

const TStrokeState& TStrokeManager::Current()
{
    if (!current_.set)
        SetStyle(0, true);
    return current_;
}

bool TStrokeManager::WriteChanges(TBasicPdfContainer& page)
{
    const TStrokeState& current = Current();
    // Sets are compared by pointer, not by their dashes.
    if (current.set != written_.set)
        page.Add(TPdfStrokeStyle::Create(current));
    if (!(current.width == written_.width))
        page.Add(TPdfStrokeWidth::Create(current));
    if (current.colour != written_.colour)
        page.Add(TPdfStrokeColor::Create(current));
    // After this copy a second call without a change in between adds nothing.
    written_ = current;
    return true;
}

std::shared_ptr<TBasicStrokeSet> TStrokeManager::FindSet(int style, bool scaled) const
{
    if (style == 4)
        return {};
    for (const auto& set : sets_) {
        if (set->style == style && set->scaled == scaled)
            return set;
    }
    return {};
}

std::shared_ptr<TBasicStrokeSet> TStrokeManager::FindSetById(int id) const
{
    for (const auto& set : sets_) {
        if (set->id == id)
            return set;
    }
    return {};
}

void TStrokeManager::AddSet(const std::shared_ptr<TBasicStrokeSet>& set)
{
    sets_.push_back(set);
    // The list shares the object with the caller, so the id is visible through both. The set must
    // not be null.
    set->id = nextId_++;
}

bool TStrokeManager::CreateSet(int style, bool scaled)
{
    if (style < 0 || style > 3)
        return false;
    auto set = MakeBaseStrokeSet(style, style == 0 ? false : scaled);
    if (!set)
        return false;
    AddSet(set);
    current_.set = FindSetById(set->id);
    return true;
}

} // namespace quarn::pdf
