#pragma once
// The object-id registry of one document. It issues ids (1 to 2147483647, the
// next one above the highest issued or read), maps each id to the object that
// bears it and to the references that point at it, follows an id through
// copies, undo snapshots, a load and its renumbering, delivers a change of an
// object to every reference of its id (optionally recording the reactions and
// replaying them merged), and makes short unique tags from names.
//
// All registration goes to the current registry (a process-wide pointer that
// the document switches with the current document). The registry owns no
// object and no reference: each leaves it before it is destroyed.
//
// Safety the registry keeps on its own:
// - an entry remembers the id cell of the object it last bound, and a cell
//   that lets go of its id releases only an entry bound through that cell (a
//   stale cell from a cleared or another registry releases nothing);
// - walks over an entry's references tolerate reactions that add, remove or
//   destroy references, and walks over the table tolerate reactions that add
//   or remove entries;
// - a destroyed object's change records are taken out (and it is nulled as a
//   sender), so a replay never reaches it;
// - an object destroyed before the end of a load leaves the pending list;
// - a look-up index by id and by object keeps binding, copying and loading
//   from walking the whole table;
// - a broadcast goes only to the objects that hear its kind, through an
//   index of them kept in step with binding, in table order, as a walk of
//   the whole table would: objects bound or destroyed meanwhile are met or
//   passed over where the walk finds them, and one that a clearing or
//   closing of the table drops is never called.

#include "foundation/Flatindex.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace quarn {
class TXmlData;
class TXmlNode;
} // namespace quarn

class TBaseIdRefObject;
class TBasicIdObject;
class TIdManager;
class TReferenceId;

// What the registry needs of the document that owns it (the document
// implements it; tests use a fake).
class TIdManagerOwner {
public:
    virtual ~TIdManagerOwner();
    // Parses the archive entry folder/name into document; its top element
    // named topElement, or null when the entry is missing, unreadable or has
    // another top element.
    virtual quarn::TXmlNode* ReadXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document,
                                          const QString& topElement) = 0;
    // Serialises document into the archive entry folder/name.
    virtual bool WriteXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document) = 0;
    // The registry of the default document.
    virtual TIdManager* GetDefaultIdManager() = 0;
};

TIdManager* GetCurrentIdManager();
void SetCurrentIdManager(TIdManager* manager);

class TIdManager {
public:
    // One entry of the table.
    class TInternalIdObject : public std::enable_shared_from_this<TInternalIdObject> {
    public:
        TInternalIdObject(TIdManager* manager, int32_t id, TBasicIdObject* object);
        TInternalIdObject(const TInternalIdObject&) = delete;
        TInternalIdObject& operator=(const TInternalIdObject&) = delete;
        // References to the id that disappears are reset, never left dangling.
        ~TInternalIdObject();

        int32_t GetIdValue() const { return id; }
        TBasicIdObject* GetObjectPtr() const { return object; }
        // The references listed under the id, in registration order.
        std::vector<TReferenceId*> GetReferences() const;
        int GetReferenceCount() const { return static_cast<int>(liveReferences); }

    private:
        friend class TIdManager;
        friend class TReferenceId;
        class TWalk;
        void SetObject(TBasicIdObject* target);
        void Detach();
        void Release(TBasicIdObject* lastHolder);
        void ChangeId(int32_t newId);
        bool NotifyReferences(int kind, TBaseIdRefObject* sender);
        template <typename Serve> void ServeEach(Serve serve);
        // A reference is listed in at most one entry and knows it (and its
        // slot), so joining, testing and leaving cost the same for one
        // reference as for a hundred thousand.
        void Link(TReferenceId* reference);
        void Unlink(TReferenceId* reference);
        void CompactReferences();
        int32_t SortKey() const;

        TIdManager* manager;
        int32_t id;
        // The entry's place in the registry's list of unasked entries (in
        // the room beside id: a larger entry moves every allocation after
        // it, and the look-ups by address with them).
        uint32_t unaskedSlot = 0;
        TBasicIdObject* object;
        // The id in the bound object's id cell (null when it has no cell;
        // meaningful only while object is set): walks over a whole table
        // read the ids without a step through every object, one cache miss
        // fewer per entry once the table outgrows the cache.
        const int32_t* objectId = nullptr;
        // Registration order; a reference that leaves leaves a hole, closed
        // up once holes outnumber the listed, and never while a walk runs
        // (walks go by position).
        std::vector<TReferenceId*> references;
        size_t liveReferences = 0;
        int walks = 0;
        uint64_t cell = 0;  // serial of the id cell it was last bound through
        uint64_t order = 0; // rises along the table
        // The index: further entries of the same id / the same object, in
        // table order.
        TInternalIdObject* nextSameId = nullptr;
        TInternalIdObject* nextSameObject = nullptr;
        // The tag the entry's object is counted under in the tag index.
        QString countedTag;
        bool counted = false;
        // How the bound object hears broadcasts. It is asked at the next
        // broadcast, not when it is bound: binding happens while the object
        // is being built, before its class can answer.
        enum class THearing : uint8_t { Nothing, Unasked, Every, Some };
        THearing hearing = THearing::Nothing;
        // An id that the end of a load kept for an entry kept unread: no
        // object of this session claims it, and its references stay as
        // stored (cleared when an object binds).
        bool unread = false;
        // Kept for such an entry and not claimed since.
        bool IsUnread() const { return unread && !object; }
    };
    using TEntryPtr = std::shared_ptr<TInternalIdObject>;

    // A postponed reaction.
    struct TChangeRecord {
        TBaseIdRefObject* object;
        int32_t kind;
        int32_t detail;
        TBaseIdRefObject* sender;
    };

    explicit TIdManager(TIdManagerOwner* owner);
    // A registry copy: the source's counter and one unbound entry per bound
    // source entry; the document then copies its objects into it.
    TIdManager(TIdManagerOwner* owner, const TIdManager& source);
    TIdManager(const TIdManager&) = delete;
    TIdManager& operator=(const TIdManager&) = delete;
    ~TIdManager();

    TIdManagerOwner* GetOwner() const { return owner_; }
    void SetOwner(TIdManagerOwner* owner) { owner_ = owner; }

    void Clear();
    void SetClosing();
    bool IsClosing() const { return closing_; }

    // Shows "ID overflow" and throws EQuarnError when no id is left.
    int32_t NewId();
    // The object's id; -1 (deferred) in loading mode for the undefined id.
    int32_t Register(TBasicIdObject* object, int32_t id);
    void RegisterCopy(TBasicIdObject* copy, const TBasicIdObject* source);
    void Reregister(int32_t id, TBasicIdObject* object);
    void Unregister(TBasicIdObject* object);
    // Called when the last holder of an id cell lets go: releases the first
    // entry of the id only when it was bound through that cell. lastHolder,
    // when known, is named to the references as the sender of kind 3.
    void ReleaseId(int32_t id, uint64_t cellSerial, TBasicIdObject* lastHolder = nullptr);

    TBasicIdObject* FindObject(int32_t id) const;
    int32_t FindEntryIndex(int32_t id) const;
    int GetCount() const { return static_cast<int>(entries_.size()); }
    TBasicIdObject* GetObjectAt(int index) const;
    const TInternalIdObject* GetEntryAt(int index) const;
    // The entry of an id (shared, so a caller may keep it for a look-up).
    TEntryPtr FindEntryShared(int32_t id) const;

    bool AddReference(TReferenceId* reference);
    bool RemoveReference(TReferenceId* reference);
    // The id read from the element's text; an empty, non-numeric, negative or
    // zero text gives the undefined id. Moves the reference even when the id
    // stays.
    bool SetReference(TReferenceId* reference, quarn::TXmlNode* element);
    bool SetReferenceFromText(TReferenceId* reference, const QString& text);
    bool SetReferenceId(TReferenceId* reference, int32_t id);

    void DisableTracking() { copyTracking_ = false; }
    void EnableTracking() { copyTracking_ = true; }
    bool IsTracking() const { return copyTracking_; }
    void SetSorted() { sorted_ = true; }
    void ClearSorted() { sorted_ = false; }
    bool IsSorted() const { return sorted_; }

    int32_t FindIndexByTag(const QString& tag) const;
    QString MakeUniqueTag(const QString& text) const;
    QString NormaliseTag(const QString& name, bool asciiCheck = true) const;

    // "id.xml" in the archive's root folder, through the owner.
    bool ReadXml();
    bool WriteXml();

    // Loading and renumbering.
    void SetLoading(bool loading);
    bool IsLoading() const { return loading_; }
    // Binds the object to the id of the element's "id" child; -1 when the
    // element holds no usable id (the object then gets a new id at the end
    // of the load).
    int32_t RegisterFromXml(TBasicIdObject* object, quarn::TXmlNode* element);
    // The same with the stored id already read (-1 or less: none).
    int32_t RegisterStoredId(TBasicIdObject* object, int32_t storedId);
    // A stored id text: the trimmed decimal text when it is an id (1 to
    // 2147483647), else -1.
    static int32_t StoredIdFromText(const QString& text);
    // keepStoredIds: the file holds an entry that was kept unread, whose ids
    // and references nobody registered: every id stays as stored (no
    // renumbering), new ids go above the stored counter, and a reference
    // to an id no object claims keeps it (its target is null) instead of
    // being reset.
    void EndLoading(bool keepStoredIds = false);
    // Whether the id is one that the end of such a load kept for an entry
    // kept unread, and no object has claimed it since: whatever refers to
    // it names an object of that entry and is to stay as stored.
    bool IsUnreadId(int32_t id) const;
    void Compact();
    bool ReportNewIds(std::vector<int32_t>& ids) const;
    // The objects waiting for an id, in the order they began to wait.
    std::vector<TBasicIdObject*> GetPendingObjects() const;

    // Change propagation and recording.
    bool NotifyChange(int32_t id, int kind, TBaseIdRefObject* sender);
    bool IsRecording() const { return recordMode_ != 0; }
    int32_t GetRecordMode() const { return recordMode_; }
    void StartRecording();
    void RecordChange(TBaseIdRefObject* object, int kind, int detail, TBaseIdRefObject* sender, bool start = false);
    bool FlushRecording();
    void EndRecording(bool replay);
    void Broadcast(int kind, const QString& text);
    // Every broadcast of every registry walks the whole table and calls every
    // bound object, as before the index of listeners: a check of the index
    // against the walk it replaces (tests only).
    static void SetBroadcastWalksWholeTable(bool whole);
    const std::vector<TChangeRecord>& GetChanges() const { return changes_; }
    const std::vector<TChangeRecord>& GetLaterChanges() const { return laterChanges_; }
    // Called by a destroyed object: its records go, and it is no sender any
    // more.
    void ForgetObject(const TBaseIdRefObject* object);

    // Whether the look-up index agrees with the table (every entry found
    // under its id and its object, chains in table order, nothing else).
    bool IsConsistent() const;

    int32_t GetMaxId() const { return maxId_; }
    void SetMaxId(int32_t maxId) { maxId_ = maxId; }

private:
    // Compact, keeping (when asked) the unclaimed ids that references name.
    void CompactTable(bool keepReferenced);
    // The renumbering of the end of a load.
    bool RenumberLoaded(bool& compactedWhole);
    TEntryPtr FindEntry(int32_t id) const;
    int32_t PositionOf(const TInternalIdObject* entry) const;
    TEntryPtr FirstEntryWithId(int32_t id) const;
    TEntryPtr FirstEntryBoundTo(const TBasicIdObject* object) const;
    TInternalIdObject* Append(int32_t id, TBasicIdObject* object);
    void RemoveEntry(const TInternalIdObject* entry);
    void IndexId(TInternalIdObject* entry, int32_t newId);
    void IndexObject(TInternalIdObject* entry, TBasicIdObject* newObject);
    void Unindex(TInternalIdObject* entry);
    void RebuildIndex();
    // The same look-ups without taking a share of the entry, for callers
    // that run no reaction while they hold it.
    TInternalIdObject* HeadWithId(int32_t id) const { return byId_.Find(id); }
    TInternalIdObject* HeadBoundTo(const TBasicIdObject* object) const { return byObject_.Find(object); }
    template <typename Table, typename Key>
    static void ChainInsert(Table& table, const Key& key, TInternalIdObject* entry,
                            TInternalIdObject* TInternalIdObject::*next);
    template <typename Table, typename Key>
    static void ChainRemove(Table& table, const Key& key, TInternalIdObject* entry,
                            TInternalIdObject* TInternalIdObject::*next);
    // Visits the entries in table order (none added or removed meanwhile).
    template <typename Visit> static void WalkAhead(const std::vector<TEntryPtr>& entries, Visit visit);
    // Asks for the entries and id cells that a walk reaches some steps after
    // step i.
    static void PrefetchAhead(const std::vector<TEntryPtr>& entries, size_t i);
    void DropTable();
    void RemovePending(const TBasicIdObject* object);
    void ForgetIn(std::vector<TChangeRecord>& list, const TBaseIdRefObject* object);

    TIdManagerOwner* owner_;
    bool loading_ = false;
    bool closing_ = false;
    std::vector<TEntryPtr> entries_;
    int32_t maxId_ = 0;
    bool sorted_ = false;
    int32_t recordMode_ = 0;
    std::vector<TChangeRecord> changes_;
    std::vector<TChangeRecord> laterChanges_;
    // Waiting objects in order; a slot is null once its object stopped
    // waiting. The index gives each waiting object its slot, so that a load
    // of many objects does not search the list for each (quadratic).
    std::vector<TBasicIdObject*> pendingObjects_;
    std::unordered_map<const TBasicIdObject*, size_t> pendingIndex_;
    void AddPending(TBasicIdObject* object);
    bool copyTracking_ = true;

    uint64_t nextOrder_ = 1;
    // Heads of the chains of entries per id and per bound object; a key whose
    // chain empties leaves.
    quarn::TIdIndex<TInternalIdObject*> byId_;
    quarn::TFlatIndex<const TBasicIdObject*, TInternalIdObject*> byObject_;
    // Bound entries per tag of their objects, kept in step with binding
    // and, through the tag-change log, with tags set since: a new site's
    // unique tag is found without a walk of the table per candidate.
    // Made afresh after a bulk change of the table.
    mutable QHash<QString, int> tagCounts_;
    mutable bool tagIndexValid_ = false;
    mutable uint64_t tagIndexAt_ = 0;
    void CountTag(TInternalIdObject* entry, const TBasicIdObject* object) const;
    bool HasTag(const QString& tag) const;

    // The listeners of broadcasts: the bound entries whose objects hear every
    // kind, and per kind those that hear only some, each in table order; and
    // the bound entries whose objects were not asked yet (a slot is null once
    // its entry left). Deaf objects and unbound entries are in none.
    struct TByOrder {
        using is_transparent = void;
        bool operator()(const TInternalIdObject* a, const TInternalIdObject* b) const { return a->order < b->order; }
        bool operator()(const TInternalIdObject* a, uint64_t b) const { return a->order < b; }
        bool operator()(uint64_t a, const TInternalIdObject* b) const { return a < b->order; }
    };
    using TListeners = std::set<TInternalIdObject*, TByOrder>;
    TListeners hearsEvery_;
    std::unordered_map<int, TListeners> hearsKind_;
    std::unordered_map<const TInternalIdObject*, std::vector<int>> someKinds_;
    std::vector<TInternalIdObject*> unasked_;
    size_t unaskedCount_ = 0;
    // The broadcasts under way, innermost first.
    class TBroadcastWalk;
    TBroadcastWalk* walks_ = nullptr;
    // The entry is bound to object (null: unbound).
    void Hear(TInternalIdObject* entry, const TBasicIdObject* object);
    void StopHearing(TInternalIdObject* entry);
    void AskUnasked();
    bool Hears(const TInternalIdObject* entry, int kind) const;
    // The first listener for kind whose order lies above after and below
    // before; null when none.
    TInternalIdObject* NextListener(int kind, uint64_t after, uint64_t before) const;
    void ListenAgain();
};
