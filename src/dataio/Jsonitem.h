#pragma once
// JSON documents in memory: objects with named members, arrays of unnamed
// elements and four kinds of scalar (text, 32-bit integer, real, boolean).
// There is no null item. Every item carries its own key (empty for array
// elements and roots) and a non-owning pointer to the container holding it.
// Containers own their children and keep them in insertion order, which is
// also the order they are written in; an object takes any number of members
// of one key, and every look-up by key takes the first of them. A tree only
// grows: nothing removes, replaces or reorders a child.
//
// The kind codes are fixed: an item is a container exactly when bit 3
// (value 8) of its kind is clear.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {

class TJsonObject;
class TJsonArray;

class TBasicJsonObject {
public:
    virtual ~TBasicJsonObject();

    TBasicJsonObject(const TBasicJsonObject&) = delete;
    TBasicJsonObject& operator=(const TBasicJsonObject&) = delete;

    // The scalar conversions. Objects and arrays raise quarn::EQuarnError.
    virtual QString AsText() const;
    virtual int32_t AsInteger() const;
    virtual double AsFloat() const;
    virtual bool AsBoolean() const;

    bool IsContainer() const { return (kind & 8) == 0; }

    const bool isValue;
    QString key;
    TBasicJsonObject* parent = nullptr; // not owning
    const int32_t kind;

protected:
    TBasicJsonObject(bool isValue, int32_t kind, const QString& key);
};

// Base of the two containers; holds the children.
class TBasicJsonArray : public TBasicJsonObject {
public:
    ~TBasicJsonArray() override = 0;

    int GetCount() const { return int(children.size()); }
    // The child at a 0-based index below GetCount (not checked).
    TBasicJsonObject* GetItem(int index) const { return children[size_t(index)].get(); }
    // The child at the index if it is an object, else none.
    TJsonObject* GetItemObject(int index) const;
    // The first child whose key equals the text exactly, else none.
    TBasicJsonObject* FindByName(const QString& key) const;
    TJsonObject* GetObject(const QString& key) const;
    TJsonArray* GetArray(const QString& key) const;

    // Takes ownership of a newly created item and appends it; true (false
    // only for a null item).
    virtual bool Add(std::unique_ptr<TBasicJsonObject> item) = 0;
    // A new object with that key, appended without going through Add.
    TJsonObject* AddObject(const QString& key);
    // AddObject with the empty key: the way to append an object to an array.
    TJsonObject* AddUnnamedObject();
    bool AddString(const QString& key, const QString& text);
    bool AddInteger(const QString& key, int32_t value);
    bool AddFloat(const QString& key, double value);
    bool AddBoolean(const QString& key, bool value);
    // One more owner of an item already shared; sets its parent, no key
    // check. True (false only for a null item).
    bool AttachChild(const std::shared_ptr<TBasicJsonObject>& item);

    std::vector<std::shared_ptr<TBasicJsonObject>> children;

protected:
    TBasicJsonArray(int32_t kind, const QString& key);
    void append(std::shared_ptr<TBasicJsonObject> item);
};

class TJsonArray : public TBasicJsonArray {
public:
    static constexpr int32_t Kind = 1;
    explicit TJsonArray(const QString& key = QString());
    ~TJsonArray() override;
    // An item with a key is accepted after the message
    // "JsonArrayの子オブジェクトはKeyを設定できません", with its key removed.
    bool Add(std::unique_ptr<TBasicJsonObject> item) override;
};

class TJsonObject : public TBasicJsonArray {
public:
    static constexpr int32_t Kind = 2;
    explicit TJsonObject(const QString& key = QString());
    ~TJsonObject() override;
    bool Add(std::unique_ptr<TBasicJsonObject> item) override;

    // The first member of that key converted by its own class; the default
    // when the key is missing or the member is an object or an array. A
    // scalar that does not convert gives the no-value marker, not the default.
    QString GetString(const QString& key, const QString& defaultValue) const;
    int32_t GetInteger(const QString& key, int32_t defaultValue) const;
    double GetFloat(const QString& key, double defaultValue) const;
    bool GetBoolean(const QString& key, bool defaultValue) const;
};

// Base of the scalar items.
class TBasicJsonData : public TBasicJsonObject {
protected:
    TBasicJsonData(int32_t kind, const QString& key);
};

class TJsonString : public TBasicJsonData {
public:
    static constexpr int32_t Kind = 8;
    explicit TJsonString(const QString& key = QString());
    void SetText(const QString& text) { value = text; }
    // Integer and real by the text conversions with the no-value markers as
    // defaults; boolean true exactly for "true" in any letter case.
    QString AsText() const override;
    int32_t AsInteger() const override;
    double AsFloat() const override;
    bool AsBoolean() const override;
    QString value;
};

class TJsonInteger : public TBasicJsonData {
public:
    static constexpr int32_t Kind = 9;
    explicit TJsonInteger(const QString& key = QString());
    void SetValue(int32_t v) { value = v; }
    QString AsText() const override;
    int32_t AsInteger() const override;
    double AsFloat() const override;
    bool AsBoolean() const override;
    int32_t value = 0;
};

class TJsonFloat : public TBasicJsonData {
public:
    static constexpr int32_t Kind = 10;
    explicit TJsonFloat(const QString& key = QString());
    void SetValue(double v) { value = v; }
    // The shortest decimal text of the number formatting (the user's decimal
    // separator; the no-value real gives the empty text).
    QString AsText() const override;
    // Truncated toward zero; a value that is no number or lies outside the
    // 32-bit range gives the no-value integer.
    int32_t AsInteger() const override;
    double AsFloat() const override;
    bool AsBoolean() const override;
    double value = 0.0;
};

class TJsonBoolean : public TBasicJsonData {
public:
    static constexpr int32_t Kind = 11;
    explicit TJsonBoolean(const QString& key = QString());
    void SetValue(bool v) { value = v; }
    QString AsText() const override;
    int32_t AsInteger() const override;
    double AsFloat() const override;
    bool AsBoolean() const override;
    bool value = false;
};

} // namespace quarn
