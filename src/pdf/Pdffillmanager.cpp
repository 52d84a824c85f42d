/*
 * Keeps the current fill colour together with a fill set, which is looked up by kind in a list and
 * made on first use. Reset starts a fresh state but keeps the list, while Clear drops the list
 * too.
 */
#include "pdf/Pdffillmanager.h"

namespace quarn::pdf {

std::shared_ptr<TBasicFillSet> MakeBaseFillSet(int kind)
{
    auto set = std::make_shared<TBaseFillSet>();
    set->kind = kind;
    return set;
}

TFillManager::TFillManager()
{
    Reset();
}

void TFillManager::Clear()
{
    // Emptied before Reset, so that SetKind(1) creates a new set instead of finding the old one.
    // nextId_ runs on, so ids are not reused.
    sets_.clear();
    Reset();
}

void TFillManager::Reset()
{
    current_ = TFillState();
    SetKind(1);
}

bool TFillManager::SetColor(std::uint32_t colour)
{
    if (colour > 0xFFFFFFu)
        return false;
    current_.colour = colour;
    return true;
}

TFillState& TFillManager::Current()
{
    if (!current_.set)
        SetKind(0);
    return current_;
}

bool TFillManager::SetKind(int kind)
{
    if (auto set = FindSet(kind)) {
        current_.set = set;
        return true;
    }
    return CreateSet(kind);
}

std::shared_ptr<TBasicFillSet> TFillManager::FindSet(int kind) const
{
    // Kind 2 is never found, and CreateSet refuses it, so SetKind(2) returns false and leaves the
    // selection alone.
    if (kind == 2)
        return {};
    for (const auto& set : sets_) {
        if (set->kind == kind)
            return set;
    }
    return {};
}

bool TFillManager::CreateSet(int kind)
{
    if (kind != 0 && kind != 1)
        return false;
    auto set = MakeBaseFillSet(kind);
    AddSet(set);
    current_.set = set;
    return true;
}

int TFillManager::AddSet(const std::shared_ptr<TBasicFillSet>& set)
{
    sets_.push_back(set);
    set->id = nextId_;
    return nextId_++;
}

} // namespace quarn::pdf
