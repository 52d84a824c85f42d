/*
 * Keeps a bounded list of before/after snapshots and moves a position along it to undo and redo.
 * An owner needs a baseline from SetCurrent before Record can work, since each step starts from
 * the owner's latest known state. Record has the derived class make and fill a new snapshot and
 * then pushes it; Undo and Redo hand a stored snapshot back to the derived class. All of them
 * share position_, the index of the last step in effect.
 */
#include "foundation/Undoredo.h"

#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

#include <QString>
#include <algorithm>

namespace quarn::undo {

TBasicUndoRedoObject::~TBasicUndoRedoObject() = default;
TBasicUndoSet::~TBasicUndoSet() = default;

TBasicUndoRedo::TBasicUndoRedo() = default;
TBasicUndoRedo::~TBasicUndoRedo() = default;

bool TBasicUndoRedo::SetCurrent(const TUndoObjectPtr& object)
{
    if (!object)
        return true;
    for (auto& entry : baselines_) {
        if (entry && entry->GetOwner() == object->GetOwner()) {
            entry = object;
            return true;
        }
    }
    baselines_.push_back(object);
    return true;
}

bool TBasicUndoRedo::Record(const void* owner)
{
    const TUndoObjectPtr previous = FindLastEntry(owner);
    if (!previous)
        return false;
    const TUndoObjectPtr created = MakeSnapshot(previous);
    const TUndoStep pending{previous, created};
    // Nothing is stored until TakeSnapshot has accepted, so a refused step leaves the history, the
    // position and the steps open to Redo as they were.
    if (!TakeSnapshot(owner, created, pending))
        return false;
    AddTracked(created);
    return PushHistory(pending);
}

TUndoObjectPtr TBasicUndoRedo::FindLastEntry(const void* owner) const
{
    // The search starts at the position, not at the end of the history, because later steps have
    // been undone. With 5 steps and position 2 it looks at steps 2, 1 and 0, then at the
    // baselines.
    if (position_ >= 0 && position_ < GetStepCount()) {
        for (int i = position_; i >= 0; --i) {
            const auto& after = history_[static_cast<size_t>(i)].after;
            if (after && after->GetOwner() == owner)
                return after;
        }
    }
    for (const auto& entry : baselines_) {
        if (entry && entry->GetOwner() == owner)
            return entry;
    }
    return {};
}

TUndoObjectPtr TBasicUndoRedo::MakeSnapshot(const TUndoObjectPtr& previous)
{
    return CopyUndoObject(previous);
}

bool TBasicUndoRedo::AddTracked(const TUndoObjectPtr& object)
{
    tracked_.push_back(object);
    return true;
}

bool TBasicUndoRedo::PushHistory(const TUndoStep& step)
{
    bool changed = false;
    // A new step drops the undone ones: with 5 steps and position 2, steps 3 and 4 go and the new
    // one becomes step 3. At -1 every step has been undone, so the whole history goes.
    if (position_ == -1) {
        history_.clear();
        changed = true;
    } else if (position_ < GetStepCount() - 1) {
        history_.erase(history_.begin() + position_ + 1, history_.end());
        changed = true;
    }
    history_.push_back(step);
    TrimHistory(changed);
    position_ = GetStepCount() - 1;
    return true;
}

bool TBasicUndoRedo::InBaselines(const TBasicUndoRedoObject* object) const
{
    return std::any_of(baselines_.begin(), baselines_.end(),
                       [object](const TUndoObjectPtr& e) { return e.get() == object; });
}

void TBasicUndoRedo::TrimHistory(bool changed)
{
    while (GetStepCount() > depth_) {
        const TUndoStep oldest = history_.front();
        // The baseline moves on to the state after the dropped step, so that the owner's remaining
        // steps still start from its baseline. With a depth of 10, the eleventh step drops step 0
        // and the after-state of step 0 becomes the baseline.
        for (auto& entry : baselines_) {
            if (entry == oldest.before) {
                entry = oldest.after;
                break;
            }
        }
        history_.pop_front();
        --position_;
        changed = true;
    }
    if (!changed)
        return;
    if (history_.empty()) {
        tracked_.clear();
        position_ = -1;
        return;
    }
    std::vector<TUndoObjectPtr> kept;
    for (const auto& object : tracked_) {
        const bool inHistory =
            std::any_of(history_.begin(), history_.end(), [&object](const TUndoStep& s) { return s.after == object; });
        if (inHistory && !InBaselines(object.get()))
            kept.push_back(object);
    }
    tracked_ = std::move(kept);
}

namespace {
// The busy flag must fall back even when a restore throws.
struct BusyGuard {
    bool& flag;
    explicit BusyGuard(bool& f) : flag(f) { flag = true; }
    ~BusyGuard() { flag = false; }
};
} // namespace

bool TBasicUndoRedo::Undo()
{
    if (position_ < 0 || position_ >= GetStepCount())
        return false;
    bool ok;
    {
        BusyGuard guard(busy_);
        ok = Restore(history_[static_cast<size_t>(position_)].before);
    }
    if (ok)
        --position_;
    return ok;
}

bool TBasicUndoRedo::Redo()
{
    // The step to redo is the one after the position; at -1 that is step 0.
    if (position_ < -1 || position_ >= GetStepCount() - 1)
        return false;
    bool ok;
    {
        BusyGuard guard(busy_);
        ok = Restore(history_[static_cast<size_t>(position_ + 1)].after);
    }
    if (ok)
        ++position_;
    return ok;
}

bool TBasicUndoRedo::Restore(const TUndoObjectPtr& object)
{
    if (!object) {
        const QString text = QStringLiteral("UNDO REDO SYSTEM ERROR: NULL OBJECT");
        platform::messageService().showMessage(text);
        throw EQuarnError(text);
    }
    RestoreObject(object->GetOwner(), object);
    return true;
}

void TBasicUndoRedo::Clear()
{
    baselines_.clear();
    tracked_.clear();
    history_.clear();
    position_ = -1;
}

} // namespace quarn::undo
