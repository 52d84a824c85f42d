#pragma once
// Undo of the test edit windows that hold their working copy of a test in a
// shared pointer of their own, the "holder", whose address keys every
// record: the compaction, consolidation and particle-size tests and the
// shear test. A record holds a whole copy of the test; recording a step
// copies the holder's test; undo and redo exchange the holder's test with
// the record's.
//
// - Copies are made with id tracking off, so an id bound to an object of the
//   holder's test never moves to a record's copy; tracking is on again after
//   every copy, also one that throws.
// - After an exchange the record takes a fresh copy of what the holder now
//   holds, so it goes on standing for the state it captured (edit, undo,
//   edit, undo shows the state before the second edit).
// - A test an exchange takes out of the holder lives as long as the history:
//   the window may still reach it through the ids its first copy bound.
// - A restore binds no id anew.

#include "foundation/Idmanager.h"
#include "foundation/Undoredo.h"
#include "platform/Quarnerror.h"

#include <memory>
#include <vector>

namespace organize {

// Tracking of the current id registry off for the life of the guard, on
// afterwards.
class TIdTrackingOff {
public:
    TIdTrackingOff()
    {
        if (TIdManager* ids = GetCurrentIdManager())
            ids->DisableTracking();
    }
    ~TIdTrackingOff()
    {
        if (TIdManager* ids = GetCurrentIdManager())
            ids->EnableTracking();
    }
    TIdTrackingOff(const TIdTrackingOff&) = delete;
    TIdTrackingOff& operator=(const TIdTrackingOff&) = delete;
};

template <class TTest> class TTestUndoObject : public quarn::undo::TBasicUndoRedoObject {
public:
    using THolder = std::shared_ptr<TTest>;

    // A copy of the test the holder holds (which it must hold).
    explicit TTestUndoObject(THolder* holder) : TBasicUndoRedoObject(holder)
    {
        TIdTrackingOff off;
        test = std::make_shared<TTest>(**holder);
    }
    // The same holder; shares the source's copy.
    TTestUndoObject(const TTestUndoObject&) = default;

    THolder* GetHolder() const { return static_cast<THolder*>(const_cast<void*>(GetOwner())); }

    // A new copy of what the holder holds now; false for an empty holder.
    bool Capture()
    {
        THolder* holder = GetHolder();
        if (!holder || !*holder)
            return false;
        TIdTrackingOff off;
        test = std::make_shared<TTest>(**holder);
        return true;
    }
    // The holder's test and the record's change places.
    void RestoreOwner()
    {
        if (THolder* holder = GetHolder())
            holder->swap(test);
    }

    std::shared_ptr<TTest> test;
};

template <class TTest> class TTestUndo : public quarn::undo::TBasicUndoRedo {
public:
    using THolder = std::shared_ptr<TTest>;
    using TObject = TTestUndoObject<TTest>;

    TTestUndo() = default;
    ~TTestUndo() override = default;

    // The holder's present state becomes the starting point; nothing for a
    // holder without a test.
    void Push(THolder* holder)
    {
        if (!holder || !*holder)
            return;
        SetCurrent(std::make_shared<TObject>(holder));
    }

    // A record sharing the given one's copy; throws EQuarnError for a record
    // of another class.
    quarn::undo::TUndoObjectPtr CloneObject(const quarn::undo::TUndoObjectPtr& record)
    {
        const auto* own = dynamic_cast<const TObject*>(record.get());
        if (!own)
            throw quarn::EQuarnError(QStringLiteral("UNDO REDO SYSTEM ERROR: UNKNOWN OBJECT"));
        return std::make_shared<TObject>(*own);
    }
    bool CaptureObject(const void*, const quarn::undo::TUndoObjectPtr& record, const quarn::undo::TUndoStep&)
    {
        auto* own = dynamic_cast<TObject*>(record.get());
        if (!own)
            return false;
        try {
            return own->Capture();
        } catch (...) {
            return false;
        }
    }
    void RestoreObject(const void*, const quarn::undo::TUndoObjectPtr& record) override
    {
        auto* own = dynamic_cast<TObject*>(record.get());
        if (!own)
            return;
        try {
            own->RestoreOwner();
            if (own->test)
                displaced_.push_back(own->test);
            own->Capture();
        } catch (...) {
            // A copy that ran out of memory leaves the record with the test
            // it took; the holder has its restored state.
        }
    }

protected:
    quarn::undo::TUndoObjectPtr CopyUndoObject(const quarn::undo::TUndoObjectPtr& previous) override
    {
        return CloneObject(previous);
    }
    bool TakeSnapshot(const void* owner, const quarn::undo::TUndoObjectPtr& newObject,
                      const quarn::undo::TUndoStep& pendingStep) override
    {
        return CaptureObject(owner, newObject, pendingStep);
    }

private:
    std::vector<std::shared_ptr<TTest>> displaced_;
};

} // namespace organize
