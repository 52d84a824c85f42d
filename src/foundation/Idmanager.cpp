#include "foundation/Idmanager.h"

#include "dataio/Xmldocument.h"
#include "foundation/Idobject.h"
#include "foundation/Referenceid.h"
#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"
#include "platform/Textutil.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <set>
#include <unordered_set>

namespace {

constexpr int32_t kNoId = -2147483640; // the no-value marker 0x80000008
constexpr int32_t kPending = -1;

TIdManager* g_current = nullptr;
bool g_broadcastWalksWholeTable = false;

// Ids whose notification is under way, shared by every registry.
std::set<int32_t>& inProgress()
{
    static std::set<int32_t> ids;
    return ids;
}

void showMessage(const QString& text)
{
    quarn::platform::messageService().showMessage(text);
}

} // namespace

TIdManagerOwner::~TIdManagerOwner() = default;

TIdManager* GetCurrentIdManager()
{
    return g_current;
}

void SetCurrentIdManager(TIdManager* manager)
{
    g_current = manager;
}

void TIdManager::SetBroadcastWalksWholeTable(bool whole)
{
    g_broadcastWalksWholeTable = whole;
}

// One broadcast under way. Its place in the table is the order of the last
// entry served, so entries may come and go around it.
class TIdManager::TBroadcastWalk {
public:
    TBroadcastWalk(TIdManager* registry, uint64_t firstLater)
        : manager(registry), before(firstLater), outer(registry->walks_)
    {
        registry->walks_ = this;
    }
    ~TBroadcastWalk()
    {
        if (!manager)
            return;
        for (TBroadcastWalk** link = &manager->walks_; *link; link = &(*link)->outer) {
            if (*link == this) {
                *link = outer;
                break;
            }
        }
    }
    TBroadcastWalk(const TBroadcastWalk&) = delete;
    TBroadcastWalk& operator=(const TBroadcastWalk&) = delete;

    TIdManager* manager; // null once the registry is gone
    uint64_t after = 0;  // the order of the last entry served
    uint64_t before;     // entries from this order on came after the start
    bool ended = false;  // the table was dropped
    // The table was put in another order meanwhile: the entries still to
    // meet, in the order they had, from position next on.
    bool reordered = false;
    std::vector<TEntryPtr> rest;
    size_t next = 0;
    TBroadcastWalk* outer;
};

// ---------------------------------------------------------------------------
// Entries

TIdManager::TInternalIdObject::TInternalIdObject(TIdManager* m, int32_t i, TBasicIdObject* o)
    : manager(m), id(i), object(o), objectId(o ? o->GetIdAddress() : nullptr)
{
}

// Keeps the positions of the reference list fixed while it is walked;
// holes left meanwhile are closed up when the last walk ends.
class TIdManager::TInternalIdObject::TWalk {
public:
    explicit TWalk(TInternalIdObject& entry) : entry_(entry) { ++entry_.walks; }
    ~TWalk()
    {
        if (--entry_.walks == 0)
            entry_.CompactReferences();
    }
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;

private:
    TInternalIdObject& entry_;
};

TIdManager::TInternalIdObject::~TInternalIdObject()
{
    // Every reference still listed under this id is reset; a list drops it.
    // References listed by the resets themselves are met too (the walk goes
    // by position up to the current end).
    ++walks;
    for (size_t i = 0; i < references.size(); ++i) {
        // The references lie in their rows, long out of the cache when a
        // loaded table drops its unclaimed ids: the next ones are asked for
        // ahead.
        if (i + 4 < references.size() && references[i + 4])
            __builtin_prefetch(references[i + 4]);
        TReferenceId* reference = references[i];
        if (!reference)
            continue;
        Unlink(reference);
        if (reference->GetId() != id)
            continue;
        if (TReferenceIds* list = reference->ReplaceId(kNoId))
            list->RemoveInvalid();
    }
}

int32_t TIdManager::TInternalIdObject::SortKey() const
{
    // The bound object's id (GetId) read through the cell.
    if (object)
        return objectId ? *objectId : kNoId;
    return id;
}

std::vector<TReferenceId*> TIdManager::TInternalIdObject::GetReferences() const
{
    std::vector<TReferenceId*> listed;
    listed.reserve(liveReferences);
    for (TReferenceId* reference : references) {
        if (reference)
            listed.push_back(reference);
    }
    return listed;
}

void TIdManager::TInternalIdObject::Link(TReferenceId* reference)
{
    reference->listedIn_ = this;
    reference->slot_ = references.size();
    references.push_back(reference);
    ++liveReferences;
}

void TIdManager::TInternalIdObject::Unlink(TReferenceId* reference)
{
    references[reference->slot_] = nullptr;
    reference->listedIn_ = nullptr;
    --liveReferences;
    if (walks == 0)
        CompactReferences();
}

void TIdManager::TInternalIdObject::CompactReferences()
{
    // Amortised: the holes are closed up only once they are at least as
    // many as the listed references (and never while a walk runs).
    const size_t holes = references.size() - liveReferences;
    if (walks != 0 || holes == 0 || holes < liveReferences)
        return;
    size_t kept = 0;
    for (TReferenceId* reference : references) {
        if (!reference)
            continue;
        reference->slot_ = kept;
        references[kept++] = reference;
    }
    references.resize(kept);
    if (kept == 0)
        references.shrink_to_fit();
}

// Serves every reference of the list once, in list order, while the callee
// may add, remove or destroy references of the same list: the walk goes by
// position over the list as it stood at the start, a reference that left is
// a hole and is passed over, and one added meanwhile (at the end) waits for
// the next notification.
template <typename Serve> void TIdManager::TInternalIdObject::ServeEach(Serve serve)
{
    TWalk walk(*this);
    const size_t count = references.size();
    for (size_t i = 0; i < count; ++i) {
        if (TReferenceId* reference = references[i])
            serve(reference);
    }
}

void TIdManager::TInternalIdObject::SetObject(TBasicIdObject* target)
{
    manager->IndexObject(this, target);
    object = target;
    objectId = target ? target->GetIdAddress() : nullptr;
    if (!target) {
        manager->IndexId(this, kNoId);
        id = kNoId;
        return;
    }
    unread = false;
    cell = target->GetIdCellSerial();
    const int32_t objectId = target->GetId();
    if (objectId != kNoId && objectId != kPending) {
        manager->IndexId(this, objectId);
        id = objectId;
    }
}

void TIdManager::TInternalIdObject::Detach()
{
    TBasicIdObject* const leaving = object;
    // Unbound before the references hear of it, so that no reaction can look
    // the half-destroyed object up again.
    manager->IndexObject(this, nullptr);
    object = nullptr;
    ServeEach([leaving](TReferenceId* r) { r->OnReferenceChanged(4, leaving); });
}

void TIdManager::TInternalIdObject::Release(TBasicIdObject* lastHolder)
{
    TBasicIdObject* const sender = object ? object : lastHolder;
    {
        TWalk walk(*this);
        // Each reference hears of the release once, then is reset; a list
        // drops it. The walk runs to the current end, so references that the
        // reactions list under the id are released as well.
        std::unordered_set<const TReferenceId*> served;
        for (size_t i = 0; i < references.size(); ++i) {
            TReferenceId* reference = references[i];
            if (!reference)
                continue;
            if (served.insert(reference).second) {
                reference->OnReferenceChanged(3, sender);
                // The reaction may have dropped or destroyed it (its slot is
                // then a hole; one listed again sits further on).
                if (references[i] != reference)
                    continue;
            }
            Unlink(reference);
            if (TReferenceIds* list = reference->ReplaceId(kNoId))
                list->RemoveInvalid();
        }
    }
    if (object) {
        object->SetId(kNoId);
        manager->IndexObject(this, nullptr);
        object = nullptr;
    }
    manager->IndexId(this, kNoId);
    id = kNoId;
}

void TIdManager::TInternalIdObject::ChangeId(int32_t newId)
{
    if (object)
        object->SetId(newId);
    manager->IndexId(this, newId);
    id = newId;
    for (TReferenceId* reference : references) {
        if (reference)
            reference->ReplaceId(newId);
    }
}

bool TIdManager::TInternalIdObject::NotifyReferences(int kind, TBaseIdRefObject* sender)
{
    bool result = true;
    ServeEach([&](TReferenceId* r) {
        if (!r->OnReferenceChanged(kind, sender))
            result = false;
    });
    return result;
}

// ---------------------------------------------------------------------------
// Index: per key a chain of entries in table order (chains are short: as a
// rule one entry per id and per object).

template <typename Table, typename Key>
void TIdManager::ChainInsert(Table& table, const Key& key, TInternalIdObject* entry,
                             TInternalIdObject* TInternalIdObject::*next)
{
    using Entry = TInternalIdObject;
    Entry** link = &table.ValueOf(key);
    while (*link && (*link)->order < entry->order)
        link = &((*link)->*next);
    entry->*next = *link;
    *link = entry;
}

template <typename Table, typename Key>
void TIdManager::ChainRemove(Table& table, const Key& key, TInternalIdObject* entry,
                             TInternalIdObject* TInternalIdObject::*next)
{
    using Entry = TInternalIdObject;
    Entry* head = table.Find(key);
    if (!head)
        return;
    if (head == entry) {
        if (entry->*next)
            table.ValueOf(key) = entry->*next;
        else
            table.Erase(key);
    } else {
        Entry** link = &(head->*next);
        while (*link && *link != entry)
            link = &((*link)->*next);
        if (*link)
            *link = entry->*next;
    }
    entry->*next = nullptr;
}

void TIdManager::IndexId(TInternalIdObject* entry, int32_t newId)
{
    if (entry->id == newId)
        return;
    ChainRemove(byId_, entry->id, entry, &TInternalIdObject::nextSameId);
    ChainInsert(byId_, newId, entry, &TInternalIdObject::nextSameId);
}

// Called at every binding, so kept short: an entry leaving the unasked
// closes up their list (StopHearing), joining only appends.
inline void TIdManager::Hear(TInternalIdObject* entry, const TBasicIdObject* object)
{
    if (entry->hearing != TInternalIdObject::THearing::Nothing)
        StopHearing(entry);
    if (!object)
        return;
    entry->hearing = TInternalIdObject::THearing::Unasked;
    entry->unaskedSlot = static_cast<uint32_t>(unasked_.size());
    unasked_.push_back(entry);
    ++unaskedCount_;
}

void TIdManager::IndexObject(TInternalIdObject* entry, TBasicIdObject* newObject)
{
    if (entry->object == newObject)
        return;
    CountTag(entry, newObject);
    Hear(entry, newObject);
    if (entry->object)
        ChainRemove(byObject_, static_cast<const TBasicIdObject*>(entry->object), entry,
                    &TInternalIdObject::nextSameObject);
    if (newObject)
        ChainInsert(byObject_, static_cast<const TBasicIdObject*>(newObject), entry,
                    &TInternalIdObject::nextSameObject);
}

void TIdManager::Unindex(TInternalIdObject* entry)
{
    CountTag(entry, nullptr);
    StopHearing(entry);
    ChainRemove(byId_, entry->id, entry, &TInternalIdObject::nextSameId);
    if (entry->object)
        ChainRemove(byObject_, static_cast<const TBasicIdObject*>(entry->object), entry,
                    &TInternalIdObject::nextSameObject);
}

void TIdManager::RebuildIndex()
{
    // A broadcast under way goes on over the entries it has still to meet,
    // in the order they had: the new orders say nothing of the old ones.
    for (TBroadcastWalk* walk = walks_; walk; walk = walk->outer) {
        if (walk->ended || walk->reordered)
            continue;
        std::vector<TEntryPtr> rest;
        for (const auto& e : entries_) {
            if (e->order > walk->after && e->order < walk->before)
                rest.push_back(e);
        }
        std::sort(rest.begin(), rest.end(), [](const TEntryPtr& a, const TEntryPtr& b) { return a->order < b->order; });
        walk->rest = std::move(rest);
        walk->reordered = true;
    }
    tagIndexValid_ = false;
    byId_.Clear();
    byObject_.Clear();
    byId_.Reserve(entries_.size());
    byObject_.Reserve(entries_.size());
    nextOrder_ = 1;
    for (const auto& e : entries_)
        e->order = nextOrder_++;
    ListenAgain();
    // Walking from the end puts each new head in front: chains in order.
    // The entries further on are asked for ahead: a loaded table is far
    // larger than the cache.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (entries_.rend() - it > 8)
            __builtin_prefetch(it[8].get());
        TInternalIdObject* e = it->get();
        TInternalIdObject*& idHead = byId_.ValueOf(e->id);
        e->nextSameId = idHead;
        idHead = e;
        if (e->object) {
            TInternalIdObject*& objectHead = byObject_.ValueOf(e->object);
            e->nextSameObject = objectHead;
            objectHead = e;
        } else {
            e->nextSameObject = nullptr;
        }
    }
}

bool TIdManager::IsConsistent() const
{
    // Every key held must also be found by a probe from its home slot (a
    // key moved wrongly when another left would be held yet lost), and the
    // tables' counts must be those of the keys they hold.
    bool chainsOk = true;
    size_t byIdCount = 0;
    size_t idKeys = 0;
    byId_.ForEach([&](int32_t id, const TInternalIdObject* head) {
        ++idKeys;
        if (byId_.Find(id) != head)
            chainsOk = false;
        for (const TInternalIdObject* e = head; e; e = e->nextSameId) {
            if (e->id != id || (e->nextSameId && e->nextSameId->order <= e->order))
                chainsOk = false;
            ++byIdCount;
        }
    });
    size_t byObjectCount = 0;
    size_t bound = 0;
    size_t objectKeys = 0;
    byObject_.ForEach([&](const TBasicIdObject* object, const TInternalIdObject* head) {
        ++objectKeys;
        if (byObject_.Find(object) != head)
            chainsOk = false;
        for (const TInternalIdObject* e = head; e; e = e->nextSameObject) {
            if (e->object != object || (e->nextSameObject && e->nextSameObject->order <= e->order))
                chainsOk = false;
            ++byObjectCount;
        }
    });
    if (!chainsOk || idKeys != byId_.Size() || objectKeys != byObject_.Size())
        return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i > 0 && entries_[i - 1]->order >= entries_[i]->order)
            return false;
        if (entries_[i]->object)
            ++bound;
        if (FindEntryIndex(entries_[i]->id) == kNoId)
            return false;
    }
    if (byIdCount != entries_.size() || byObjectCount != bound)
        return false;
    // The listeners: each bound entry at most in the place its hearing
    // names, no unbound one anywhere, and nothing else held.
    using THearing = TInternalIdObject::THearing;
    size_t every = 0;
    size_t some = 0;
    size_t someEntries = 0;
    size_t unasked = 0;
    for (const auto& e : entries_) {
        TInternalIdObject* entry = e.get();
        if (!entry->object && entry->hearing != THearing::Nothing)
            return false;
        switch (entry->hearing) {
        case THearing::Nothing:
            break;
        case THearing::Unasked:
            if (entry->unaskedSlot >= unasked_.size() || unasked_[entry->unaskedSlot] != entry)
                return false;
            ++unasked;
            break;
        case THearing::Every: {
            const auto it = hearsEvery_.find(entry);
            if (it == hearsEvery_.end() || *it != entry)
                return false;
            ++every;
            break;
        }
        case THearing::Some: {
            const auto kinds = someKinds_.find(entry);
            if (kinds == someKinds_.end() || kinds->second.empty())
                return false;
            ++someEntries;
            for (const int kind : kinds->second) {
                const auto listeners = hearsKind_.find(kind);
                if (listeners == hearsKind_.end())
                    return false;
                const auto it = listeners->second.find(entry);
                if (it == listeners->second.end() || *it != entry)
                    return false;
                ++some;
            }
            break;
        }
        }
    }
    size_t listed = 0;
    for (const auto& [kind, listeners] : hearsKind_)
        listed += listeners.size();
    size_t waiting = 0;
    for (const TInternalIdObject* entry : unasked_)
        waiting += entry != nullptr;
    return every == hearsEvery_.size() && some == listed && unasked == unaskedCount_ && waiting == unaskedCount_ &&
           someEntries == someKinds_.size();
}

TIdManager::TEntryPtr TIdManager::FirstEntryWithId(int32_t id) const
{
    TInternalIdObject* head = HeadWithId(id);
    return head ? head->shared_from_this() : TEntryPtr();
}

TIdManager::TEntryPtr TIdManager::FirstEntryBoundTo(const TBasicIdObject* object) const
{
    TInternalIdObject* head = HeadBoundTo(object);
    return head ? head->shared_from_this() : TEntryPtr();
}

// ---------------------------------------------------------------------------
// Table

TIdManager::TIdManager(TIdManagerOwner* owner) : owner_(owner) {}

template <typename Visit> void TIdManager::WalkAhead(const std::vector<TEntryPtr>& entries, Visit visit)
{
    // Each step reads an entry and (through the caller) the bound object's
    // id cell: loads that depend on one another and miss the cache once the
    // table outgrows it. The entries and cells of later steps are asked for
    // ahead, the cells from the entries brought in before, so that their
    // misses overlap.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        PrefetchAhead(entries, i);
        visit(*entries[i]);
    }
}

void TIdManager::PrefetchAhead(const std::vector<TEntryPtr>& entries, size_t i)
{
    const size_t count = entries.size();
    if (i + 16 < count)
        __builtin_prefetch(entries[i + 16].get());
    if (i + 8 < count)
        __builtin_prefetch(entries[i + 8]->objectId);
}

TIdManager::TIdManager(TIdManagerOwner* owner, const TIdManager& source) : owner_(owner), maxId_(source.maxId_)
{
    entries_.reserve(source.entries_.size());
    byId_.Reserve(source.entries_.size());
    byObject_.Reserve(source.entries_.size());
    // Each copied object joins the unasked when it binds: their list is
    // made once, and no step of its growth lands among the copies.
    unasked_.reserve(source.entries_.size());
    // Unbound entries of the source are not copied: nothing can bind them.
    // The copied references will come back to the copy's entry one by one;
    // room for them at once spares growing each list step by step (each
    // step a move out of a list long gone from the cache).
    WalkAhead(source.entries_, [this](const TInternalIdObject& e) {
        if (e.object)
            Append(e.SortKey(), nullptr)->references.reserve(e.liveReferences);
        else if (e.unread)
            // An id of an entry kept unread stays one in the copy (a take-in
            // works on a copy): its references are to stay as stored there.
            Append(e.id, nullptr)->unread = true;
    });
}

TIdManager::~TIdManager()
{
    DropTable();
    for (TBroadcastWalk* walk = walks_; walk; walk = walk->outer)
        walk->manager = nullptr;
    if (g_current == this)
        g_current = nullptr;
}

void TIdManager::DropTable()
{
    // The table is empty and consistent before any entry is destroyed: the
    // references an entry resets may reach the registry again.
    std::vector<TEntryPtr> old;
    old.swap(entries_);
    tagIndexValid_ = false;
    byId_.Clear();
    byObject_.Clear();
    // A broadcast under way calls no object that the table no longer knows:
    // such an object is destroyed without leaving the table.
    for (TBroadcastWalk* walk = walks_; walk; walk = walk->outer)
        walk->ended = true;
    hearsEvery_.clear();
    hearsKind_.clear();
    someKinds_.clear();
    unasked_.clear();
    unaskedCount_ = 0;
    // Last to first; the entries further on are asked for ahead, since each
    // one is cold by now and its release has to read it.
    while (!old.empty()) {
        if (old.size() > 8)
            __builtin_prefetch(old[old.size() - 9].get());
        old.back()->hearing = TInternalIdObject::THearing::Nothing;
        old.pop_back();
    }
}

void TIdManager::Clear()
{
    DropTable();
    maxId_ = 0;
    recordMode_ = 0;
    changes_.clear();
    laterChanges_.clear();
}

void TIdManager::SetClosing()
{
    closing_ = true;
    DropTable();
}

int32_t TIdManager::NewId()
{
    if (maxId_ < 0 || maxId_ == std::numeric_limits<int32_t>::max()) {
        const QString text = QStringLiteral("ID overflow");
        showMessage(text);
        throw quarn::EQuarnError(text);
    }
    return ++maxId_;
}

TIdManager::TInternalIdObject* TIdManager::Append(int32_t id, TBasicIdObject* object)
{
    // Registrations append ids above every id in the table; anything else
    // (a reference to a lower id, a stored id read late) breaks the order.
    if (sorted_ && !entries_.empty() && id <= entries_.back()->SortKey())
        sorted_ = false;
    TInternalIdObject* entry = entries_.emplace_back(std::make_shared<TInternalIdObject>(this, id, object)).get();
    entry->order = nextOrder_++;
    if (object)
        entry->cell = object->GetIdCellSerial();
    ChainInsert(byId_, id, entry, &TInternalIdObject::nextSameId);
    if (object) {
        ChainInsert(byObject_, static_cast<const TBasicIdObject*>(object), entry, &TInternalIdObject::nextSameObject);
        CountTag(entry, object);
        Hear(entry, object);
    }
    return entry;
}

void TIdManager::RemoveEntry(const TInternalIdObject* entry)
{
    const int32_t position = PositionOf(entry);
    if (position == kNoId)
        return;
    Unindex(entries_[static_cast<size_t>(position)].get());
    entries_.erase(entries_.begin() + position);
}

TIdManager::TEntryPtr TIdManager::FindEntry(int32_t id) const
{
    // Every look-up by id goes through the index, sorted table or not: it
    // gives the first entry of the id in table order, which is what both the
    // search by halving of a sorted table and the walk of an unsorted one
    // find, and it does not chase every probed entry's object through
    // memory (halving over 100 000 entries was several times slower).
    return FirstEntryWithId(id);
}

TIdManager::TEntryPtr TIdManager::FindEntryShared(int32_t id) const
{
    return FindEntry(id);
}

int32_t TIdManager::Register(TBasicIdObject* object, int32_t id)
{
    if (loading_ && id == kNoId) {
        // The stored id comes later (ReadIdTag), or a new one at the end of
        // the load.
        if (object && object->HasIdCell())
            AddPending(object);
        return kPending;
    }
    TInternalIdObject* existing = nullptr;
    if (id != kNoId && id != kPending)
        existing = HeadWithId(id);
    if (!existing) {
        if (id == kNoId || id == kPending)
            id = NewId();
        else if (id > maxId_)
            maxId_ = id;
        Append(id, object);
        if (object && object->GetId() == kPending)
            object->SetId(id);
        return id;
    }
    existing->SetObject(object);
    return id;
}

void TIdManager::RegisterCopy(TBasicIdObject* copy, const TBasicIdObject* source)
{
    if (!copy)
        return;
    const int32_t id = copy->GetId();
    // Objects are scattered, so their slots are too: the slot the copy will
    // take and the source's are asked for together, so that the two misses
    // overlap instead of following one another.
    byObject_.Prefetch(copy);
    TInternalIdObject* candidate = nullptr;
    if (copyTracking_)
        candidate = HeadBoundTo(source);
    for (TInternalIdObject* e = HeadWithId(id); e; e = e->nextSameId) {
        if (!e->object) {
            if (!candidate || e->order < candidate->order)
                candidate = e;
            break; // the chain is in table order
        }
    }
    if (candidate)
        candidate->SetObject(copy);
}

void TIdManager::Reregister(int32_t id, TBasicIdObject* object)
{
    if (TInternalIdObject* e = HeadWithId(id))
        e->SetObject(object);
}

void TIdManager::AddPending(TBasicIdObject* object)
{
    if (pendingIndex_.emplace(object, pendingObjects_.size()).second)
        pendingObjects_.push_back(object);
}

void TIdManager::RemovePending(const TBasicIdObject* object)
{
    auto it = pendingIndex_.find(object);
    if (it == pendingIndex_.end())
        return;
    pendingObjects_[it->second] = nullptr;
    pendingIndex_.erase(it);
}

std::vector<TBasicIdObject*> TIdManager::GetPendingObjects() const
{
    std::vector<TBasicIdObject*> waiting;
    waiting.reserve(pendingIndex_.size());
    for (TBasicIdObject* object : pendingObjects_) {
        if (object)
            waiting.push_back(object);
    }
    return waiting;
}

void TIdManager::Unregister(TBasicIdObject* object)
{
    if (closing_)
        return;
    RemovePending(object);
    // Every entry that names the object lets it go, not only the first: an
    // object re-registered under another's id, or bound to the first entry
    // of an id that a damaged file gave twice, is named twice, and an entry
    // left naming it would hand a destroyed object to the next broadcast or
    // look-up. The entries are taken before any reaction runs, in table
    // order, and each is let go only while it still names the object.
    TInternalIdObject* head = HeadBoundTo(object);
    if (!head)
        return;
    if (!head->nextSameObject) {
        head->shared_from_this()->Detach();
        return;
    }
    std::vector<TEntryPtr> naming;
    for (TInternalIdObject* e = head; e; e = e->nextSameObject)
        naming.push_back(e->shared_from_this());
    for (const TEntryPtr& e : naming) {
        if (e->object == object)
            e->Detach();
    }
}

void TIdManager::ReleaseId(int32_t id, uint64_t cellSerial, TBasicIdObject* lastHolder)
{
    TEntryPtr e = FirstEntryWithId(id);
    if (!e)
        return;
    // Only the cell the entry was last bound through may release it: a cell
    // from before a File > New, an open or a take-in must not reset a live
    // object's id.
    if (e->cell == 0 || e->cell != cellSerial)
        return;
    if (closing_) {
        IndexObject(e.get(), nullptr);
        e->object = nullptr;
        return;
    }
    e->Release(lastHolder);
    RemoveEntry(e.get());
}

TBasicIdObject* TIdManager::FindObject(int32_t id) const
{
    const TInternalIdObject* e = HeadWithId(id);
    return e ? e->object : nullptr;
}

int32_t TIdManager::PositionOf(const TInternalIdObject* entry) const
{
    // Orders rise along the table, so the position is found by halving.
    auto it = std::partition_point(entries_.begin(), entries_.end(),
                                   [entry](const TEntryPtr& e) { return e->order < entry->order; });
    if (it == entries_.end() || it->get() != entry)
        return kNoId;
    return static_cast<int32_t>(it - entries_.begin());
}

bool TIdManager::IsUnreadId(int32_t id) const
{
    const TInternalIdObject* e = HeadWithId(id);
    return e && e->IsUnread();
}

int32_t TIdManager::FindEntryIndex(int32_t id) const
{
    const TInternalIdObject* e = HeadWithId(id);
    return e ? PositionOf(e) : kNoId;
}

TBasicIdObject* TIdManager::GetObjectAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return entries_[static_cast<size_t>(index)]->object;
}

const TIdManager::TInternalIdObject* TIdManager::GetEntryAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return entries_[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------------------
// References

bool TIdManager::AddReference(TReferenceId* reference)
{
    if (!reference || reference->id_ == kNoId)
        return false;
    TInternalIdObject* e = HeadWithId(reference->id_);
    if (reference->listedIn_ && reference->listedIn_ != e)
        reference->listedIn_->Unlink(reference);
    if (!e) {
        Append(reference->id_, nullptr)->Link(reference);
        return false;
    }
    if (!reference->listedIn_)
        e->Link(reference);
    return true;
}

bool TIdManager::RemoveReference(TReferenceId* reference)
{
    if (closing_ || !reference || !reference->listedIn_)
        return false;
    // It leaves the entry it is listed in, whichever registry is current.
    reference->listedIn_->Unlink(reference);
    reference->StoreId(kNoId);
    reference->DropCache();
    return true;
}

bool TIdManager::SetReferenceId(TReferenceId* reference, int32_t id)
{
    if (!reference)
        return false;
    if (reference->id_ == id)
        return true;
    if (reference->id_ != kNoId)
        RemoveReference(reference);
    reference->StoreId(id);
    reference->DropCache();
    return AddReference(reference);
}

bool TIdManager::SetReferenceFromText(TReferenceId* reference, const QString& text)
{
    if (!reference)
        return false;
    const int32_t stored = StoredIdFromText(text);
    if (reference->id_ != kNoId)
        RemoveReference(reference);
    reference->StoreId(stored > 0 ? stored : kNoId);
    reference->DropCache();
    return AddReference(reference);
}

bool TIdManager::SetReference(TReferenceId* reference, quarn::TXmlNode* element)
{
    return SetReferenceFromText(reference, element ? element->text : QString());
}

int32_t TIdManager::StoredIdFromText(const QString& text)
{
    const auto value = quarn::platform::toInt32(quarn::platform::trimControlView(text));
    // Ids run from 1 up; anything else is no id.
    if (!value || *value <= 0)
        return kPending;
    return *value;
}

// ---------------------------------------------------------------------------
// "id.xml"

bool TIdManager::ReadXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData document;
    quarn::TXmlNode* root = owner_->ReadXmlEntry(QString(), QStringLiteral("id.xml"), document, QStringLiteral("id"));
    if (!root)
        return false;
    Clear();
    if (quarn::TXmlNode* maxId = root->FindChild(QStringLiteral("max_id"))) {
        // An empty or non-numeric text leaves 0; a negative number is taken
        // as it stands (the renumbering at the end of the load replaces it).
        maxId_ = quarn::platform::toInt32(quarn::platform::trimControl(maxId->text)).value_or(0);
    }
    copyTracking_ = true;
    return true;
}

bool TIdManager::WriteXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData document(true);
    quarn::TXmlNode* id = document.GetRoot()->AddChild(QStringLiteral("id"));
    id->AddChild(QStringLiteral("max_id"))->text = QString::number(maxId_);
    return owner_->WriteXmlEntry(QString(), QStringLiteral("id.xml"), document);
}

// ---------------------------------------------------------------------------
// Tags

int32_t TIdManager::FindIndexByTag(const QString& tag) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        const TBasicIdObject* o = entries_[i]->object;
        if (o && o->GetTag() == tag)
            return static_cast<int32_t>(i);
    }
    return kNoId;
}

void TIdManager::CountTag(TInternalIdObject* entry, const TBasicIdObject* object) const
{
    if (!tagIndexValid_)
        return;
    if (entry->counted) {
        const auto it = tagCounts_.find(entry->countedTag);
        if (it != tagCounts_.end() && --it.value() <= 0)
            tagCounts_.erase(it);
        entry->counted = false;
    }
    if (object) {
        entry->countedTag = object->GetTag();
        ++tagCounts_[entry->countedTag];
        entry->counted = true;
    }
}

bool TIdManager::HasTag(const QString& tag) const
{
    std::vector<const TBasicIdObject*> changed;
    if (tagIndexValid_ && TagChangesSince(tagIndexAt_, changed)) {
        for (const TBasicIdObject* object : changed) {
            for (TInternalIdObject* e = HeadBoundTo(object); e; e = e->nextSameObject)
                CountTag(e, e->object);
        }
    } else {
        tagCounts_.clear();
        tagIndexValid_ = true;
        for (const auto& e : entries_) {
            e->counted = false;
            CountTag(e.get(), e->object);
        }
    }
    tagIndexAt_ = TagChangeCount();
    return tagCounts_.contains(tag);
}

QString TIdManager::MakeUniqueTag(const QString& text) const
{
    if (!HasTag(text))
        return text;
    for (int64_t n = 2;; ++n) {
        const QString candidate = text + u'(' + QString::number(n) + u')';
        if (!HasTag(candidate))
            return candidate;
    }
}

namespace {

bool passesAsciiCheck(const QString& t)
{
    static const QString signs = QStringLiteral("-_~=(){}[]<>!\"#$%&'|+*@`;:,.?/\\");
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        const bool alnum = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!alnum && !signs.contains(c))
            return false;
    }
    return true;
}

// The first count UTF-16 units; a cut that would split a surrogate pair is
// made before the pair, so the tag stays valid text (and survives UTF-8).
QString cutUnits(const QString& t, qsizetype count)
{
    if (t.size() <= count)
        return t;
    if (count > 0 && t[count - 1].isHighSurrogate() && t[count].isLowSurrogate())
        --count;
    return t.left(count);
}

} // namespace

QString TIdManager::NormaliseTag(const QString& name, bool asciiCheck) const
{
    QString t = quarn::platform::trimControl(name);
    if (!asciiCheck)
        return MakeUniqueTag(cutUnits(t, 4));
    if (passesAsciiCheck(t))
        return MakeUniqueTag(t);
    if (t.startsWith(QStringLiteral("昭和")))
        t.replace(QStringLiteral("昭和"), QStringLiteral("S"));
    else if (t.startsWith(QStringLiteral("平成")))
        t.replace(QStringLiteral("平成"), QStringLiteral("H"));
    else if (t.startsWith(QStringLiteral("令和")))
        t.replace(QStringLiteral("令和"), QStringLiteral("R"));
    if (t.size() <= 4)
        return MakeUniqueTag(t);
    const char16_t third = t[2].unicode();
    if (third >= u'0' && third <= u'9')
        return MakeUniqueTag(cutUnits(t, 3));
    return MakeUniqueTag(cutUnits(t, 4));
}

// ---------------------------------------------------------------------------
// Loading and renumbering

void TIdManager::SetLoading(bool loading)
{
    loading_ = loading;
    if (loading) {
        pendingObjects_.clear();
        pendingIndex_.clear();
    }
}

int32_t TIdManager::RegisterFromXml(TBasicIdObject* object, quarn::TXmlNode* element)
{
    quarn::TXmlNode* idNode = element ? element->FindChild(QStringLiteral("id")) : nullptr;
    return RegisterStoredId(object, idNode ? StoredIdFromText(idNode->text) : kPending);
}

int32_t TIdManager::RegisterStoredId(TBasicIdObject* object, int32_t storedId)
{
    if (!object || storedId <= 0)
        return kPending;
    if (TEntryPtr e = FindEntry(storedId)) {
        TBasicIdObject* earlier = e->object;
        if (earlier && earlier != object && earlier->GetIdCellSerial() != object->GetIdCellSerial()) {
            // Two objects stored with one id: the later takes the entry, the
            // earlier waits for a fresh id at the end of the load, so that no
            // two live objects leave the load with one id.
            earlier->SetId(kPending);
            AddPending(earlier);
        }
        e->SetObject(object);
        RemovePending(object);
        return storedId;
    }
    if (storedId > maxId_)
        maxId_ = storedId;
    Append(storedId, object);
    RemovePending(object);
    return storedId;
}

void TIdManager::Compact()
{
    CompactTable(false);
}

void TIdManager::CompactTable(bool keepReferenced)
{
    // Bound entries first, each part by id (a bound entry by its object's),
    // equal ones in table order. The keys are read once: comparing through
    // the entries and their objects chases three pointers per look, and a
    // loaded table is far larger than the cache.
    struct TKey {
        bool unbound;
        int32_t id;
        uint32_t index;
        bool operator<(const TKey& other) const
        {
            if (unbound != other.unbound)
                return other.unbound;
            return id != other.id ? id < other.id : index < other.index;
        }
    };
    std::vector<TKey> keys;
    keys.reserve(entries_.size());
    WalkAhead(entries_, [&keys](const TInternalIdObject& e) {
        keys.push_back({e.object == nullptr, e.SortKey(), static_cast<uint32_t>(keys.size())});
    });
    // The end of a load compacts up to three times, mostly a table already in
    // order: one look spares the sort, which would leave it as it is.
    if (!std::is_sorted(keys.begin(), keys.end())) {
        std::sort(keys.begin(), keys.end());
        std::vector<TEntryPtr> sorted;
        sorted.reserve(entries_.size());
        for (const TKey& key : keys)
            sorted.push_back(std::move(entries_[key.index]));
        entries_.swap(sorted);
    }
    auto lastBound =
        std::find_if(entries_.rbegin(), entries_.rend(), [](const TEntryPtr& e) { return e->object != nullptr; });
    const auto keep = static_cast<size_t>(entries_.rend() - lastBound);
    // An unclaimed id that references name may be an object of an entry
    // kept unread: while one is kept, the id stays with its references (the
    // unbound entries follow the bound ones, by id).
    const auto referenced = [](const TEntryPtr& e) { return e->liveReferences > 0; };
    if (keep == 0 && !(keepReferenced && std::any_of(entries_.begin(), entries_.end(), referenced))) {
        DropTable();
        maxId_ = 0;
        RebuildIndex();
        return;
    }
    std::vector<TEntryPtr> removed(std::make_move_iterator(entries_.begin() + static_cast<std::ptrdiff_t>(keep)),
                                   std::make_move_iterator(entries_.end()));
    entries_.resize(keep);
    if (keepReferenced) {
        for (TEntryPtr& e : removed) {
            if (referenced(e)) {
                e->unread = true;
                entries_.push_back(std::move(e));
            }
        }
    }
    RebuildIndex();
    // Unclaimed ids go: their references are reset and lists drop them.
    while (!removed.empty())
        removed.pop_back();
}

// False when two entries hold one id: nothing is renumbered then.
bool TIdManager::RenumberLoaded(bool& compactedWhole)
{
    const size_t n = entries_.size();
    struct Pair {
        int32_t oldId;
        int32_t newId;
    };
    std::vector<Pair> pairs;
    pairs.reserve(n);
    WalkAhead(entries_, [&pairs](const TInternalIdObject& e) {
        pairs.push_back({e.SortKey(), -1});
    });

    std::vector<bool> taken(n + 1, false);
    taken[0] = true;
    int32_t highest = 0;
    for (Pair& p : pairs) {
        if (p.oldId < 1 || static_cast<size_t>(p.oldId) > n)
            continue;
        if (taken[static_cast<size_t>(p.oldId)]) {
            showMessage(
                QStringLiteral("A fatal error has occurred. Data may have been corrupted.\nAbort the program."));
            return false;
        }
        p.newId = p.oldId;
        taken[static_cast<size_t>(p.oldId)] = true;
        highest = std::max(highest, p.oldId);
    }
    size_t cursor = 1;
    for (Pair& p : pairs) {
        if (p.newId != -1)
            continue;
        while (cursor <= n && taken[cursor])
            ++cursor;
        if (cursor <= n) {
            p.newId = static_cast<int32_t>(cursor);
            taken[cursor] = true;
        } else {
            p.newId = highest + 1;
        }
        highest = std::max(highest, p.newId);
    }

    if (pairs.size() == entries_.size()) {
        // Each entry takes the first unmatched pair of its object's id. The
        // pairs are grouped by old id in one sorted list (in pair order within
        // an id), each group with a count of the pairs taken from it: a
        // loaded table has about one id per object, and a list per id would
        // cost an allocation each. The pairs follow the compacted table, so
        // the list is as a rule in order already.
        struct TOldId {
            int32_t oldId;
            uint32_t index;
            bool operator<(const TOldId& other) const
            {
                return oldId != other.oldId ? oldId < other.oldId : index < other.index;
            }
        };
        std::vector<TOldId> byOld;
        byOld.reserve(pairs.size());
        for (size_t i = 0; i < pairs.size(); ++i)
            byOld.push_back({pairs[i].oldId, static_cast<uint32_t>(i)});
        if (!std::is_sorted(byOld.begin(), byOld.end()))
            std::sort(byOld.begin(), byOld.end());
        std::vector<uint32_t> takenOfGroup(byOld.size(), 0);
        const std::vector<TEntryPtr> table = entries_;
        // A fatal mismatch stops the walk: the entries after it keep their ids.
        bool stopped = false;
        WalkAhead(table, [&](TInternalIdObject& e) {
            if (stopped)
                return;
            const int32_t key = e.SortKey();
            const Pair* pair = nullptr;
            const auto group = std::lower_bound(byOld.begin(), byOld.end(), TOldId{key, 0});
            if (group != byOld.end() && group->oldId == key) {
                const size_t first = static_cast<size_t>(group - byOld.begin());
                const size_t next = first + takenOfGroup[first];
                if (next < byOld.size() && byOld[next].oldId == key) {
                    pair = &pairs[byOld[next].index];
                    ++takenOfGroup[first];
                }
            }
            if (pair && pair->newId == pair->oldId)
                return;
            if (!e.object && !pair)
                return;
            if (!pair || !e.object) {
                showMessage(QStringLiteral("致命的なエラーが発生しました。データが破損した可能性があります。\n可能であ"
                                           "れば別名でデータを保存してプログラムを終了してください"));
                stopped = true;
                return;
            }
            e.ChangeId(pair->newId);
        });
        const size_t before = entries_.size();
        Compact();
        compactedWhole = before == entries_.size() && !entries_.empty();
        maxId_ = entries_.empty() ? 0 : entries_.back()->SortKey();
    }
    return true;
}

void TIdManager::EndLoading(bool keepStoredIds)
{
    const int32_t storedMax = std::max<int32_t>(maxId_, 0);
    CompactTable(keepStoredIds);
    bool compactedWhole = false;
    if (keepStoredIds) {
        // An entry of the file that was kept unread holds ids and references
        // nobody registered: they stay true only while no id moves, and new
        // ids go above the stored counter, which counted that entry's ids,
        // and above every id a reference keeps (a damaged counter must not
        // hand a kept reference's id to a new object).
        maxId_ = std::max(maxId_, storedMax);
        if (!entries_.empty())
            maxId_ = std::max(maxId_, entries_.back()->SortKey());
    } else if (!RenumberLoaded(compactedWhole)) {
        return;
    }

    bool registered = false;
    const std::vector<TBasicIdObject*> pending = GetPendingObjects();
    for (TBasicIdObject* object : pending) {
        // An object destroyed meanwhile has left the list already.
        if (!pendingIndex_.count(object))
            continue;
        if (object->HasIdCell()) {
            Register(object, kPending);
            registered = true;
        }
    }
    pendingObjects_.clear();
    pendingIndex_.clear();
    // A compaction that dropped nothing (so released no entry whose
    // references could reach the table) and no registration since leave a
    // table that another compaction would only index again as it is.
    if (registered || !compactedWhole)
        CompactTable(keepStoredIds);
    // A table left empty compacts the counter to 0.
    if (keepStoredIds)
        maxId_ = std::max(maxId_, storedMax);
    SetSorted();
}

bool TIdManager::ReportNewIds(std::vector<int32_t>& ids) const
{
    TIdManager* defaultManager = owner_ ? owner_->GetDefaultIdManager() : nullptr;
    if (!defaultManager || defaultManager == this)
        return false;
    // The two tables are read side by side: this one began as a copy of the
    // other, in the same order, and its copied objects share their id cells
    // with the other's, so each shared cell comes from memory once for both.
    const std::vector<TEntryPtr>& theirEntries = defaultManager->entries_;
    std::vector<int32_t> theirs;
    std::vector<int32_t> mine;
    theirs.reserve(theirEntries.size());
    mine.reserve(entries_.size());
    const size_t steps = std::max(theirEntries.size(), entries_.size());
    for (size_t i = 0; i < steps; ++i) {
        PrefetchAhead(theirEntries, i);
        PrefetchAhead(entries_, i);
        if (i < theirEntries.size())
            theirs.push_back(theirEntries[i]->SortKey());
        if (i < entries_.size())
            mine.push_back(entries_[i]->SortKey());
    }
    // A table is as a rule in id order already (ids are issued rising):
    // checking that is linear, sorting it again is not.
    for (std::vector<int32_t>* all : {&theirs, &mine}) {
        if (!std::is_sorted(all->begin(), all->end()))
            std::sort(all->begin(), all->end());
    }
    size_t j = 0;
    for (const int32_t id : mine) {
        while (j < theirs.size() && theirs[j] < id)
            ++j;
        if (j == theirs.size() || theirs[j] != id)
            ids.push_back(id);
    }
    return !ids.empty();
}

// ---------------------------------------------------------------------------
// Change propagation and recording

namespace {

// Takes the id out of the set under way even when a reaction throws.
struct InProgressGuard {
    int32_t id;
    explicit InProgressGuard(int32_t i) : id(i) { inProgress().insert(id); }
    ~InProgressGuard() { inProgress().erase(id); }
};

} // namespace

bool TIdManager::NotifyChange(int32_t id, int kind, TBaseIdRefObject* sender)
{
    if (closing_)
        return false;
    const bool wasRecording = recordMode_ != 0;
    TEntryPtr e = FindEntry(id);
    if (!e)
        return false;
    if (inProgress().count(id))
        return true;
    bool result;
    {
        InProgressGuard guard(id);
        result = e->NotifyReferences(kind, sender);
    }
    if (inProgress().empty() && recordMode_ != 0 && !wasRecording)
        EndRecording(true);
    return result;
}

void TIdManager::StartRecording()
{
    if (recordMode_ == 0)
        recordMode_ = 1;
}

void TIdManager::RecordChange(TBaseIdRefObject* object, int kind, int detail, TBaseIdRefObject* sender, bool start)
{
    if (recordMode_ == 0) {
        if (!start)
            return;
        recordMode_ = 1;
    }
    std::vector<TChangeRecord>& target = recordMode_ == 1 ? changes_ : laterChanges_;
    for (TChangeRecord& r : target) {
        if (r.object && r.object == object && r.detail == detail) {
            if (kind == 3)
                r.kind = 3;
            return;
        }
    }
    target.push_back({object, kind, detail, sender});
}

bool TIdManager::FlushRecording()
{
    if (closing_ || recordMode_ == 0)
        return false;
    if (recordMode_ == 2 || recordMode_ == 3)
        return true;
    recordMode_ = 2;
    bool result = true;
    try {
        for (;;) {
            laterChanges_.clear();
            for (size_t i = 0; i < changes_.size(); ++i) {
                const TChangeRecord r = changes_[i];
                if (r.object && !r.object->OnRecordedChange(r.kind, r.detail, r.sender))
                    result = false;
            }
            if (laterChanges_.empty())
                break;
            changes_ = std::move(laterChanges_);
            laterChanges_.clear();
        }
    } catch (...) {
        // A reaction that throws ends recording; nothing stays half replayed.
        changes_.clear();
        laterChanges_.clear();
        recordMode_ = 0;
        throw;
    }
    // The replay ends recording: a change after it is reacted to at once
    // (a stop requested meanwhile ends it the same way).
    changes_.clear();
    laterChanges_.clear();
    recordMode_ = 0;
    return result;
}

void TIdManager::EndRecording(bool replay)
{
    if (recordMode_ == 3)
        return;
    if (recordMode_ == 2) {
        recordMode_ = 3;
        return;
    }
    if (replay)
        FlushRecording();
    changes_.clear();
    laterChanges_.clear();
    recordMode_ = 0;
}

void TIdManager::StopHearing(TInternalIdObject* entry)
{
    using THearing = TInternalIdObject::THearing;
    switch (entry->hearing) {
    case THearing::Nothing:
        return;
    case THearing::Unasked:
        unasked_[entry->unaskedSlot] = nullptr;
        --unaskedCount_;
        // Holes are closed up once they outnumber the waiting entries.
        if (unasked_.size() >= 1024 && unaskedCount_ * 2 < unasked_.size()) {
            size_t kept = 0;
            for (TInternalIdObject* waiting : unasked_) {
                if (!waiting)
                    continue;
                waiting->unaskedSlot = static_cast<uint32_t>(kept);
                unasked_[kept++] = waiting;
            }
            unasked_.resize(kept);
        }
        break;
    case THearing::Every:
        hearsEvery_.erase(entry);
        break;
    case THearing::Some: {
        const auto kinds = someKinds_.find(entry);
        if (kinds != someKinds_.end()) {
            for (const int kind : kinds->second) {
                const auto listeners = hearsKind_.find(kind);
                if (listeners == hearsKind_.end())
                    continue;
                listeners->second.erase(entry);
                if (listeners->second.empty())
                    hearsKind_.erase(listeners);
            }
            someKinds_.erase(kinds);
        }
        break;
    }
    }
    entry->hearing = THearing::Nothing;
}

void TIdManager::AskUnasked()
{
    using THearing = TInternalIdObject::THearing;
    if (unaskedCount_ == 0) {
        unasked_.clear();
        return;
    }
    std::vector<TInternalIdObject*> asking;
    asking.swap(unasked_);
    unaskedCount_ = 0;
    for (TInternalIdObject* entry : asking) {
        if (!entry)
            continue;
        entry->hearing = THearing::Nothing;
        const TBroadcastKinds kinds = entry->object->GetBroadcastKinds();
        if (kinds.IsEvery()) {
            entry->hearing = THearing::Every;
            hearsEvery_.insert(entry);
        } else if (!kinds.IsNone()) {
            entry->hearing = THearing::Some;
            for (const int kind : kinds.GetKinds())
                hearsKind_[kind].insert(entry);
            someKinds_[entry] = kinds.GetKinds();
        }
    }
    // The room is kept for the next ones.
    if (unasked_.empty()) {
        asking.clear();
        unasked_.swap(asking);
    }
}

bool TIdManager::Hears(const TInternalIdObject* entry, int kind) const
{
    switch (entry->hearing) {
    case TInternalIdObject::THearing::Every:
        return true;
    case TInternalIdObject::THearing::Some: {
        const auto kinds = someKinds_.find(entry);
        return kinds != someKinds_.end() && std::binary_search(kinds->second.begin(), kinds->second.end(), kind);
    }
    default:
        return false;
    }
}

TIdManager::TInternalIdObject* TIdManager::NextListener(int kind, uint64_t after, uint64_t before) const
{
    TInternalIdObject* next = nullptr;
    const auto every = hearsEvery_.upper_bound(after);
    if (every != hearsEvery_.end())
        next = *every;
    const auto listeners = hearsKind_.find(kind);
    if (listeners != hearsKind_.end()) {
        const auto some = listeners->second.upper_bound(after);
        if (some != listeners->second.end() && (!next || (*some)->order < next->order))
            next = *some;
    }
    return next && next->order < before ? next : nullptr;
}

void TIdManager::ListenAgain()
{
    using THearing = TInternalIdObject::THearing;
    // The unasked stay listed as they are: their list keeps no order.
    hearsEvery_.clear();
    hearsKind_.clear();
    for (const auto& e : entries_) {
        TInternalIdObject* entry = e.get();
        switch (entry->hearing) {
        case THearing::Nothing:
        case THearing::Unasked:
            break;
        case THearing::Every:
            hearsEvery_.insert(hearsEvery_.end(), entry);
            break;
        case THearing::Some:
            for (const int kind : someKinds_[entry]) {
                TListeners& listeners = hearsKind_[kind];
                listeners.insert(listeners.end(), entry);
            }
            break;
        }
    }
}

void TIdManager::Broadcast(int kind, const QString& text)
{
    // As a walk over the table as it stood at the start: each of its entries,
    // in order, calls the object bound to it when the walk gets there, and
    // entries added meanwhile wait for the next broadcast. Only the entries
    // of listeners are visited, and a new object is asked once whether it
    // listens (by now it is built).
    if (g_broadcastWalksWholeTable) {
        const std::vector<TEntryPtr> table = entries_;
        for (const auto& e : table) {
            if (e->object)
                e->object->OnDataChanged(kind, text);
        }
        return;
    }
    TBroadcastWalk walk(this, nextOrder_);
    for (;;) {
        if (!walk.manager || walk.ended)
            return;
        AskUnasked();
        TBasicIdObject* object = nullptr;
        if (walk.reordered) {
            if (walk.next >= walk.rest.size())
                return;
            const TInternalIdObject* entry = walk.rest[walk.next++].get();
            if (!entry->object || !Hears(entry, kind))
                continue;
            object = entry->object;
        } else {
            const TInternalIdObject* entry = NextListener(kind, walk.after, walk.before);
            if (!entry)
                return;
            walk.after = entry->order;
            object = entry->object;
        }
        object->OnDataChanged(kind, text);
    }
}

void TIdManager::ForgetIn(std::vector<TChangeRecord>& list, const TBaseIdRefObject* object)
{
    const bool replaying = recordMode_ == 2 || recordMode_ == 3;
    for (TChangeRecord& r : list) {
        if (r.sender == object)
            r.sender = nullptr;
        if (r.object == object)
            r.object = nullptr;
    }
    // Outside a replay nothing walks the lists, so the records can go.
    if (!replaying)
        list.erase(std::remove_if(list.begin(), list.end(), [](const TChangeRecord& r) { return !r.object; }),
                   list.end());
}

void TIdManager::ForgetObject(const TBaseIdRefObject* object)
{
    if (changes_.empty() && laterChanges_.empty())
        return;
    ForgetIn(changes_, object);
    ForgetIn(laterChanges_, object);
}
