#include "organize/Simpletestundo.h"

#include "foundation/Idmanager.h"
#include "organize/Simpletest.h"
#include "platform/Quarnerror.h"

namespace {

// Tracking off for the life of the guard, on afterwards whatever it was.
class TTrackingOff {
public:
    TTrackingOff()
    {
        if (TIdManager* ids = GetCurrentIdManager())
            ids->DisableTracking();
    }
    ~TTrackingOff()
    {
        if (TIdManager* ids = GetCurrentIdManager())
            ids->EnableTracking();
    }
    TTrackingOff(const TTrackingOff&) = delete;
    TTrackingOff& operator=(const TTrackingOff&) = delete;
};

} // namespace

TTempSimpleTestUndoObject::TTempSimpleTestUndoObject(TTempSimpleTestHolder* holder)
    : TBasicUndoRedoObject(holder), Snapshot(std::make_shared<organize::TTempSimpleTest>(**holder))
{
}

TTempSimpleTestUndoObject::~TTempSimpleTestUndoObject() = default;

TTempSimpleTestHolder* TTempSimpleTestUndoObject::GetHolder() const
{
    return static_cast<TTempSimpleTestHolder*>(const_cast<void*>(GetOwner()));
}

void TTempSimpleTestUndoObject::TakeSnapshot()
{
    TTrackingOff off;
    TTempSimpleTestHolder* holder = GetHolder();
    if (!holder || !*holder)
        return;
    // The previous snapshot goes while tracking is still off.
    Snapshot = std::make_shared<organize::TTempSimpleTest>(**holder);
}

void TTempSimpleTestUndoObject::Exchange()
{
    if (TTempSimpleTestHolder* holder = GetHolder())
        holder->swap(Snapshot);
}

TTempSimpleTestUndo::TTempSimpleTestUndo() = default;
TTempSimpleTestUndo::~TTempSimpleTestUndo() = default;

void TTempSimpleTestUndo::SetCurrentTest(TTempSimpleTestHolder* holder)
{
    if (!holder || !*holder)
        return;
    std::shared_ptr<TTempSimpleTestUndoObject> record;
    {
        TTrackingOff off;
        record = std::make_shared<TTempSimpleTestUndoObject>(holder);
    }
    SetCurrent(record);
}

quarn::undo::TUndoObjectPtr TTempSimpleTestUndo::CloneObject(const quarn::undo::TUndoObjectPtr& record)
{
    const auto* own = dynamic_cast<const TTempSimpleTestUndoObject*>(record.get());
    if (!own)
        throw quarn::EQuarnError(QStringLiteral("UNDO REDO SYSTEM ERROR: UNKNOWN OBJECT"));
    return std::make_shared<TTempSimpleTestUndoObject>(*own);
}

bool TTempSimpleTestUndo::CaptureObject(const void*, const quarn::undo::TUndoObjectPtr& record,
                                        const quarn::undo::TUndoStep&)
{
    auto* own = dynamic_cast<TTempSimpleTestUndoObject*>(record.get());
    if (!own)
        return false;
    own->TakeSnapshot();
    return true;
}

void TTempSimpleTestUndo::RestoreObject(const void*, const quarn::undo::TUndoObjectPtr& record)
{
    auto* own = dynamic_cast<TTempSimpleTestUndoObject*>(record.get());
    if (!own)
        return;
    own->Exchange();
    if (own->Snapshot)
        displaced_.push_back(own->Snapshot);
    // The ids name what the window edits from now on.
    if (TTempSimpleTestHolder* holder = own->GetHolder(); holder && *holder) {
        (*holder)->Reregister();
        (*holder)->ReattachData();
    }
    // A new snapshot of the restored state, so the record still stands for
    // the state it captured: a later edit recorded after this one starts
    // from it.
    own->TakeSnapshot();
}
