#pragma once
// Bounded undo history of whole snapshots. The framework keeps the
// bookkeeping (a baseline per edited thing, the steps, the position, the
// depth); a derived history decides what a snapshot holds, how it is taken and
// how it is put back. An edited thing, the "owner", is identified by address
// only.

#include <deque>
#include <memory>
#include <vector>

namespace quarn::undo {

// One snapshot of one owner. Derived classes add the snapshot itself.
class TBasicUndoRedoObject {
public:
    explicit TBasicUndoRedoObject(const void* owner) : owner_(owner) {}
    TBasicUndoRedoObject(const TBasicUndoRedoObject&) = default;
    TBasicUndoRedoObject& operator=(const TBasicUndoRedoObject&) = default;
    virtual ~TBasicUndoRedoObject();

    const void* GetOwner() const { return owner_; }

private:
    const void* owner_;
};

using TUndoObjectPtr = std::shared_ptr<TBasicUndoRedoObject>;

// One edit: the owner's state before it and after it.
struct TUndoStep {
    TUndoObjectPtr before;
    TUndoObjectPtr after;
};

class TBasicUndoRedo {
public:
    TBasicUndoRedo();
    TBasicUndoRedo(const TBasicUndoRedo&) = delete;
    TBasicUndoRedo& operator=(const TBasicUndoRedo&) = delete;
    virtual ~TBasicUndoRedo();

    // Sets the baseline of the object's owner (the state before the first
    // edit), replacing an earlier baseline of the same owner. Always true.
    bool SetCurrent(const TUndoObjectPtr& object);
    // Records one step for the owner after it has been edited. False when the
    // owner has no state in the history or the snapshot was refused.
    bool Record(const void* owner);
    // False when there is nothing to undo / redo. Putting back a step whose
    // snapshot is missing shows "UNDO REDO SYSTEM ERROR: NULL OBJECT" and
    // throws quarn::EQuarnError; the position stays.
    bool Undo();
    bool Redo();
    // Back to the initial state; baselines must be set again.
    void Clear();

    // Index of the last step in effect; -1 when none is.
    int GetPosition() const { return position_; }
    int GetStepCount() const { return static_cast<int>(history_.size()); }
    int GetDepth() const { return depth_; }
    bool IsBusy() const { return busy_; }
    const TUndoStep& GetStep(int index) const { return history_.at(static_cast<size_t>(index)); }
    const std::vector<TUndoObjectPtr>& GetBaselines() const { return baselines_; }
    bool CanUndo() const { return position_ >= 0 && position_ < GetStepCount(); }
    bool CanRedo() const { return position_ >= -1 && position_ < GetStepCount() - 1; }

protected:
    // A new undo object for the same owner, made from the previous one.
    virtual TUndoObjectPtr CopyUndoObject(const TUndoObjectPtr& previous) = 0;
    // Stores the owner's present state into the new object; false refuses
    // the step.
    virtual bool TakeSnapshot(const void* owner, const TUndoObjectPtr& newObject, const TUndoStep& pendingStep) = 0;
    // Makes the owner's state that of the undo object. The undo object must
    // go on representing the state it captured: a later Record may take it as
    // the previous state of its step.
    virtual void RestoreObject(const void* owner, const TUndoObjectPtr& undoObject) = 0;

    // The owner's latest state at the position, or its baseline, or none.
    TUndoObjectPtr FindLastEntry(const void* owner) const;
    TUndoObjectPtr MakeSnapshot(const TUndoObjectPtr& previous);
    bool AddTracked(const TUndoObjectPtr& object);
    bool PushHistory(const TUndoStep& step);
    void TrimHistory(bool changed);
    bool Restore(const TUndoObjectPtr& object);

private:
    bool InBaselines(const TBasicUndoRedoObject* object) const;

    std::vector<TUndoObjectPtr> baselines_;
    std::vector<TUndoObjectPtr> tracked_;
    std::deque<TUndoStep> history_;
    int position_ = -1;
    int depth_ = 10;
    bool busy_ = false;
};

// What a window or a grid holds to reach its history.
class TBasicUndoSet {
public:
    explicit TBasicUndoSet(int number) : number_(number) {}
    virtual TBasicUndoRedo* GetUndoRedo() = 0;
    virtual ~TBasicUndoSet();
    int GetNumber() const { return number_; }

private:
    int number_;
};

} // namespace quarn::undo
