#pragma once
// The four bases of every persistent object.
//
// - TBaseIdRefObject: the reaction flag and the change operations.
// - TBasicIdObject: an id in a cell shared with the object's copies (so a
//   renumbering reaches every copy at once) and a tag; registered in the
//   current id registry from construction to destruction.
// - TBasicParamedData / TBasicIdParamedData: written as one XML element whose
//   children are the object's parameters (after "id" and "tag" for the id
//   form).
//
// Change values: kind 2 the sender's content changed, 3 the sender's id was
// released (the object and all its copies are gone), 4 the sender was
// destroyed while its id may live on; detail 1 the change arrived through a
// reference of the receiver, 2 it comes from a part the receiver owns.

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace quarn {
class TXmlNode;
}

// The broadcast kinds an object reacts to (TBasicIdObject::OnDataChanged):
// every kind, none, or some.
class TBroadcastKinds {
public:
    static TBroadcastKinds Every() { return TBroadcastKinds(true, {}); }
    static TBroadcastKinds None() { return TBroadcastKinds(false, {}); }
    static TBroadcastKinds Only(std::initializer_list<int> kinds);

    bool IsEvery() const { return every_; }
    bool IsNone() const { return !every_ && kinds_.empty(); }
    bool Hears(int kind) const;
    // Some kinds: each once, in rising order (empty for every kind and none).
    const std::vector<int>& GetKinds() const { return kinds_; }

private:
    TBroadcastKinds(bool every, std::vector<int> kinds) : every_(every), kinds_(std::move(kinds)) {}

    bool every_;
    std::vector<int> kinds_;
};

class TBaseIdRefObject {
public:
    TBaseIdRefObject() = default;
    TBaseIdRefObject(const TBaseIdRefObject& other) : flag_(other.flag_) {}
    TBaseIdRefObject& operator=(const TBaseIdRefObject& other)
    {
        flag_ = other.flag_;
        return *this;
    }

    // The reaction to a change that reaches this object; false refuses it.
    virtual bool OnChange(int kind, int detail, TBaseIdRefObject* sender);
    // A destroyed object takes its postponed reactions out of the current
    // registry.
    virtual ~TBaseIdRefObject();
    // Announces a change of this object; objects without an id do nothing.
    virtual bool Change(int kind, int detail, TBaseIdRefObject* sender);
    // The postponed reaction, called when the registry replays a record.
    virtual bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender);
    virtual void SetFlag() { flag_ = true; }
    virtual void ClearFlag() { flag_ = false; }

    bool GetFlag() const { return flag_; }

private:
    bool flag_ = true;
};

class TBasicIdObject : public TBaseIdRefObject {
public:
    // The id cell shared by an object and its copies. When its last holder
    // lets it go, it asks the current registry to release the id.
    class TIId {
    public:
        explicit TIId(int32_t id);
        TIId(const TIId&) = delete;
        TIId& operator=(const TIId&) = delete;
        ~TIId();

        int32_t id;
        const uint64_t serial; // unique per cell for the life of the process
    };

    // Registers the object in the current registry: a new id, or -1 (waiting
    // for the stored id) in loading mode. Throws EQuarnError when the
    // registry has run out of ids.
    explicit TBasicIdObject(const QString& tag = QString());
    // The copy shares the source's id cell; no id is issued.
    TBasicIdObject(const TBasicIdObject& source);
    TBasicIdObject& operator=(const TBasicIdObject&) = delete;
    ~TBasicIdObject() override;

    // Own reaction first; when it accepts, every reference of the id is told.
    bool Change(int kind, int detail, TBaseIdRefObject* sender) override;
    // The reaction to a registry broadcast; the base accepts.
    virtual bool OnDataChanged(int kind, const QString& text);
    // The kinds OnDataChanged reacts to: a broadcast is brought only to the
    // objects that hear its kind. Every kind unless a class states less; a
    // class that states less declares this and OnDataChanged final, since a
    // subclass that reacted to another kind would never hear it. The
    // registry asks at the first broadcast after the object was bound, and
    // again only when the object is bound anew, so the answer is the class's,
    // the same all the object's life.
    virtual TBroadcastKinds GetBroadcastKinds() const;

    int32_t GetId() const { return cell_ ? cell_->id : -2147483640; }
    void SetId(int32_t id);
    bool HasIdCell() const { return cell_ != nullptr; }
    // Where the id cell holds the id (null without a cell); the cell stays
    // the same for the object's whole life.
    const int32_t* GetIdAddress() const { return cell_ ? &cell_->id : nullptr; }
    uint64_t GetIdCellSerial() const { return cell_ ? cell_->serial : 0; }
    const QString& GetTag() const { return tag_; }
    // A change is noted in the tag-change log below.
    void SetTag(const QString& tag);

    // Reads "id" (through the registry) and "tag". Refused, with a message,
    // for an object that got its id at construction.
    bool ReadIdTag(quarn::TXmlNode* element);
    bool WriteIdTag(quarn::TXmlNode* element);
    // Binds this object to its id in the current registry again.
    void Reregister();

private:
    std::shared_ptr<TIId> cell_;
    QString tag_;
};

// Every change of an object's tag, in order, for the registries' tag indexes
// to catch up from without walking their tables. The log is cut when it grows
// long; a registry that fell behind then indexes afresh.
uint64_t TagChangeCount();
// Counts every change of a live object's id (TBasicIdObject::SetId), in any
// registry: an index by id made at another count may be wrong. An id given
// at construction or dropped in destruction is not counted: the object is in
// no list then.
uint64_t IdChangeCount();
// Counts the changes among those that take an id from an object that bore
// one (renumbered, released, set aside at a load): an index by id of objects
// that each had their id stays right through every other change that gives
// no two objects one id, such as the ids that objects read from a file take
// one by one.
uint64_t IdMoveCount();
// The objects whose tags changed from change number from on (they may be
// gone since: compare them, never use them, unless a registry still binds
// them); false when the log no longer reaches back that far.
bool TagChangesSince(uint64_t from, std::vector<const TBasicIdObject*>& changed);

class TBasicParamedData : public TBaseIdRefObject {
public:
    explicit TBasicParamedData(const QString& elementName) : elementName_(elementName) {}
    TBasicParamedData(const TBasicParamedData&) = default;
    TBasicParamedData& operator=(const TBasicParamedData&) = default;

    virtual bool ReadXml(quarn::TXmlNode* element) = 0;
    virtual bool WriteXml(quarn::TXmlNode* element) = 0;

    // The first child of parent with the element name.
    bool Load(quarn::TXmlNode* parent);
    // The element itself, which must bear the element name.
    bool LoadElement(quarn::TXmlNode* element);
    // Appends the element and writes the object into it.
    bool Save(quarn::TXmlNode* parent);

    const QString& GetElementName() const { return elementName_; }

private:
    QString elementName_;
};

class TBasicIdParamedData : public TBasicIdObject {
public:
    TBasicIdParamedData(const QString& elementName, const QString& tag = QString())
        : TBasicIdObject(tag), elementName_(elementName)
    {
    }
    TBasicIdParamedData(const TBasicIdParamedData&) = default;

    virtual bool ReadXml(quarn::TXmlNode* element) = 0;
    virtual bool WriteXml(quarn::TXmlNode* element) = 0;

    bool Load(quarn::TXmlNode* parent);
    bool LoadElement(quarn::TXmlNode* element);
    bool Save(quarn::TXmlNode* parent);

    const QString& GetElementName() const { return elementName_; }

private:
    QString elementName_;
};
