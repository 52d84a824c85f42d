#pragma once
// Undo of the simple-test edit window by whole snapshots of its working copy
// (TTempSimpleTest). The window holds its working copy through a shared
// pointer, the "holder", whose address keys every record. A record keeps a
// snapshot of the working copy; undoing exchanges the holder's test with the
// record's snapshot, after which the record takes a new snapshot of what the
// holder then owns, so every record keeps standing for the state it
// captured (an undo after an undo and a new edit shows the state right
// before that edit). Snapshots are taken with id tracking off, so they never
// take an id's registration from the objects being edited; after an undo
// the ids name the objects the holder owns. A test that a restore takes out
// of the holder lives as long as the history.

#include "foundation/Undoredo.h"

#include <memory>
#include <vector>

namespace organize {
class TTempSimpleTest;
}

using TTempSimpleTestHolder = std::shared_ptr<organize::TTempSimpleTest>;

class TTempSimpleTestUndoObject : public quarn::undo::TBasicUndoRedoObject {
public:
    // A snapshot of the test the holder owns (which it must own); tracking
    // is switched by the caller.
    explicit TTempSimpleTestUndoObject(TTempSimpleTestHolder* holder);
    // The same holder; shares the source's snapshot.
    TTempSimpleTestUndoObject(const TTempSimpleTestUndoObject& source) = default;
    ~TTempSimpleTestUndoObject() override;

    // A new snapshot of what the holder owns now, with tracking off; tracking
    // is on afterwards.
    void TakeSnapshot();
    // The holder's test and the snapshot change places.
    void Exchange();

    TTempSimpleTestHolder* GetHolder() const;

    std::shared_ptr<organize::TTempSimpleTest> Snapshot;
};

class TTempSimpleTestUndo : public quarn::undo::TBasicUndoRedo {
public:
    TTempSimpleTestUndo();
    ~TTempSimpleTestUndo() override;

    // The holder's present state becomes the starting point of undo; nothing
    // for a holder without a test.
    void SetCurrentTest(TTempSimpleTestHolder* holder);

    // A copy sharing the record's snapshot; throws EQuarnError for a record
    // of another class.
    quarn::undo::TUndoObjectPtr CloneObject(const quarn::undo::TUndoObjectPtr& record);
    // The record takes a snapshot; false for a record of another class.
    bool CaptureObject(const void* key, const quarn::undo::TUndoObjectPtr& record, const quarn::undo::TUndoStep& entry);
    void RestoreObject(const void* key, const quarn::undo::TUndoObjectPtr& record) override;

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
    // Every test a restore took out of a holder. The window may still hold
    // pointers into one (the rows its first copy bound in the id registry),
    // so none dies before the history.
    std::vector<std::shared_ptr<organize::TTempSimpleTest>> displaced_;
};
