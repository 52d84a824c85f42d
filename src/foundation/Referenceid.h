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
// The look-up cache holds the registry entry, not the object, so an object
// destroyed while its id lives on (in a copy or an undo snapshot) is never
// handed out. List items are held at stable addresses, so growing or
// thinning a list never leaves the registry with a moved reference.

#include "foundation/Idobject.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {
class TXmlNode;
}

class TIdManager;
class TReferenceIds;

class TReferenceId {
public:
    // Unset and not registered.
    TReferenceId(TBaseIdRefObject* owner, const QString& key);
    // A copy for a new owner: same key and id, modify false, registered.
    TReferenceId(TBaseIdRefObject* owner, const TReferenceId& source);
    TReferenceId(const TReferenceId&) = delete;
    TReferenceId& operator=(const TReferenceId&) = delete;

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
    // The target in the current registry (null when unset or absent).
    TBasicIdObject* GetObject(bool useCache = true);

    TBaseIdRefObject* GetOwner() const { return owner_; }
    const QString& GetKey() const { return key_; }
    bool IsModified() const { return modify_; }
    void SetModified(bool modify) { modify_ = modify; }

protected:
    TReferenceId(TBaseIdRefObject* owner, const QString& key, int32_t id, bool modify);
    void Register();

private:
    friend class TIdManager;

    TBaseIdRefObject* owner_;
    QString key_;
    int32_t id_;
    bool modify_ = false;
    std::weak_ptr<void> cachedEntry_;
    bool cached_ = false;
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
    // one item per "ref_id" child that reads, in file order.
    bool Load(quarn::TXmlNode* parent);
    bool Save(quarn::TXmlNode* parent);
    // An id already in the list shows "重複登録動作あり" and adds nothing.
    void Add(int32_t id, bool modify = false);
    bool Contains(int32_t id) const;
    void Clear();
    int GetCount() const { return static_cast<int>(items_.size()); }
    // The id at an index; the undefined id outside the list.
    int32_t GetIdAt(int index) const;
    TIReferenceId* GetAt(int index) const;
    // Drops every item whose id is undefined; nothing while the current
    // registry is closing.
    void RemoveInvalid();

    TBaseIdRefObject* GetOwner() const { return owner_; }
    const QString& GetKey() const { return key_; }

private:
    TBaseIdRefObject* owner_;
    QString key_;
    std::vector<std::unique_ptr<TIReferenceId>> items_;
};
