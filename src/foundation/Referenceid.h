#pragma once
// References by id: a TReferenceId is a member of one persistent object (its
// owner) that names another persistent object by id. It keeps itself listed
// in the current id registry under its id, so the registry can follow a
// renumbering or a release of the target and pass the target's changes to
// the owner; it resolves the id on demand. TReferenceIds is an ordered list
// of such references under one element, each a "ref_id" child.
//
// Stored forms: <key modify="false">12</key> (empty text for no id); a list
// is <key> with one <ref_id> per item whose id is set.
//
// The look-up cache holds the registry entry, not the object, and is dropped
// when the target is destroyed while its id lives on, so a destroyed object
// is never handed out. List items are held at stable addresses, so growing
// or thinning a list never leaves the registry with a moved reference. A
// reference knows the registry entry it is listed in and leaves exactly that
// one when it is destroyed, whichever registry is current then.

#include "foundation/Idmanager.h"
#include "foundation/Idobject.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quarn {
class TXmlNode;
}

class TReferenceIds;

class TReferenceId {
public:
    // Unset and not registered.
    TReferenceId(TBaseIdRefObject* owner, const QString& key);
    // Registered under the id when it is set.
    TReferenceId(TBaseIdRefObject* owner, const QString& key, int32_t id, bool modify);
    // Registered under the object's id (modify false); unset for null.
    TReferenceId(TBaseIdRefObject* owner, const QString& key, const TBasicIdObject* object);
    // A copy for a new owner: same key and id, modify false, registered.
    TReferenceId(TBaseIdRefObject* owner, const TReferenceId& source);
    TReferenceId(const TReferenceId&) = delete;
    // Takes the other's id (moving between registry entries when it
    // differs), key and modify flag; the owner stays. Throws EQuarnError
    // (without message) when this reference has no owner.
    TReferenceId& operator=(const TReferenceId& other);

    // Stores an id without any registry bookkeeping and forgets the cached
    // target; the list that holds an item, null for a single reference. Only
    // the registry calls it.
    virtual TReferenceIds* ReplaceId(int32_t id);
    // Reads the id from the element's text and "modify" from its attribute.
    virtual bool ReadXml(quarn::TXmlNode* element);
    virtual ~TReferenceId();
    // The child of parent named by the key is required.
    virtual bool Load(quarn::TXmlNode* parent);
    virtual bool LoadElement(quarn::TXmlNode* element);
    virtual bool Save(quarn::TXmlNode* parent);
    // A change of the target reached this reference: marks it modified and,
    // when the owner reacts, tells it (detail 1); false when it refuses.
    virtual bool OnReferenceChanged(int kind, TBaseIdRefObject* sender);

    bool IsSet() const;
    int32_t GetId() const { return id_; }
    // Moves the reference to another id in the current registry; true when
    // the registry already had an entry for the id.
    bool SetId(int32_t id);
    // Leaves the registry and becomes unset: true, also for an unset
    // reference; false (the id kept) while the registry is closing or when
    // the reference is not listed.
    bool Reset();
    // The target in the current registry (null when unset or absent).
    TBasicIdObject* GetObject(bool useCache = true);
    // Hints for a walk over many references, in stages some steps apart:
    // the first asks the processor for the reference itself, the second
    // reads it and asks for the entry a look-up reads, the third reads that
    // entry and asks for its object. None changes anything or reads a
    // destroyed entry.
    void PrefetchSelf() const { __builtin_prefetch(&cached_); }
    // For a walk that reads the id only (GetId).
    void PrefetchId() const { __builtin_prefetch(&id_); }
    void PrefetchEntry() const
    {
        if (cached_)
            __builtin_prefetch(cached_);
    }
    void PrefetchObject() const;

    TBaseIdRefObject* GetOwner() const { return owner_; }
    const QString& GetKey() const { return key_; }
    bool IsModified() const { return modify_; }
    void SetModified(bool modify) { modify_ = modify; }
    // Whether a registry entry lists this reference.
    bool IsListed() const { return listedIn_ != nullptr; }
    // Whether the id names an object of an entry that the open kept unread
    // (TIdManager::IsUnreadId): no object answers to it in this session, and
    // a refresh that drops what it cannot find must keep it as stored.
    bool NamesUnreadObject() const;

protected:
    void Register();
    // Told after every change of the stored id (not at construction).
    virtual void OnIdStored(int32_t before, int32_t after)
    {
        (void)before;
        (void)after;
    }

private:
    friend class TIdManager;
    friend class TIdManager::TInternalIdObject;
    void DropCache();
    // Every change of id_ after construction goes through here.
    void StoreId(int32_t id);

    TBaseIdRefObject* owner_;
    QString key_;
    int32_t id_;
    bool modify_ = false;
    // The entry found last: the weak reference tells whether it still
    // lives, the plain pointer reads it then.
    std::weak_ptr<void> cachedEntry_;
    TIdManager::TInternalIdObject* cached_ = nullptr;
    // The registry entry that lists this reference, and the position there.
    TIdManager::TInternalIdObject* listedIn_ = nullptr;
    size_t slot_ = 0;
};

class TReferenceIds : public TBaseIdRefObject {
public:
    // One item: a reference with the key "ref_id" that knows its list. Its
    // owner is the owner of the list.
    class TIReferenceId : public TReferenceId {
    public:
        TIReferenceId(TReferenceIds* list, int32_t id, bool modify);
        TIReferenceId(TReferenceIds* list, const TIReferenceId& source);
        TReferenceIds* ReplaceId(int32_t id) override;
        ~TIReferenceId() override;
        TReferenceIds* GetList() const { return list_; }

    protected:
        void OnIdStored(int32_t before, int32_t after) override;

    private:
        TReferenceIds* list_;
    };

    TReferenceIds(TBaseIdRefObject* owner, const QString& key);
    // A copy for a new owner: every item copied in order (same id, modify
    // false), each registered and reporting to the new owner.
    TReferenceIds(TBaseIdRefObject* owner, const TReferenceIds& source);
    TReferenceIds(const TReferenceIds&) = delete;
    TReferenceIds& operator=(const TReferenceIds&) = delete;
    ~TReferenceIds() override;

    // Passes a change on to the owner of the list; true without owner.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;

    // The element named by the key is required; the list is then replaced by
    // one item per "ref_id" child that reads, in file order (duplicates and
    // unset ids included).
    bool Load(quarn::TXmlNode* parent);
    bool Save(quarn::TXmlNode* parent);
    // An id already in the list shows "重複登録動作あり" and adds nothing.
    void Add(int32_t id, bool modify = false);
    // Add of the object's id with modify false; nothing for null.
    void AddObject(const TBasicIdObject* object);
    bool Contains(int32_t id) const;
    void Clear();
    int GetCount() const;
    // The id at an index; the undefined id outside the list.
    int32_t GetIdAt(int index) const;
    // The item at an index; null outside the list.
    TIReferenceId* GetAt(int index) const;
    // Drops every item whose id is undefined; nothing while the current
    // registry is closing.
    void RemoveInvalid();

    TBaseIdRefObject* GetOwner() const { return owner_; }
    const QString& GetKey() const { return key_; }

private:
    // The drop asked for by RemoveInvalid is carried out here, before the
    // list is next looked at or changed: a registry that releases a thousand
    // ids named by one list calls RemoveInvalid a thousand times, and the
    // list is then thinned once.
    void Prune() const;
    // Keeps the count of ids in step with an item's id (step +1 or -1).
    void CountId(int32_t id, int step) const;

    TBaseIdRefObject* owner_;
    QString key_;
    // How many items hold each id, made for a long list asked often and
    // kept in step from then on; declared before the items so that it
    // outlives them.
    mutable std::unique_ptr<std::unordered_map<int32_t, uint32_t>> idCounts_;
    mutable uint32_t walks_ = 0; // Contains answered by a walk of a long list
    mutable std::vector<std::unique_ptr<TIReferenceId>> items_;
    mutable bool prunePending_ = false;
};
