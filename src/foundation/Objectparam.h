#pragma once
// Parameters that hold an object: a group of further values written as one
// element (or JSON member object) named by its key whose children are the
// group's members, and the two length parameters written as one element with
// the length's text (they have no JSON form).
//
// A derived group builds its members in its constructor, in the order in
// which its bodies read and write them. By convention SaveBody saves each
// member in order and stops at the first failure; LoadBody loads each with
// demanded false and stops at the first failure, so a member whose element is
// missing keeps its value.

#include "foundation/Param.h"

namespace quarn::param {

class TBasicObjectParam : public TBasicParam {
public:
    explicit TBasicObjectParam(const QString& key) : TBasicParam(key) {}
    TBasicObjectParam(const TBasicObjectParam&) = default;
    TBasicObjectParam& operator=(const TBasicObjectParam&) = default;

    // A member named by the key that is no JSON object counts as missing.
    bool LoadJson(TJsonObject* object, bool demanded) override;
    // A group cannot be read from an unnamed scalar: throws EQuarnError.
    // Arrays of groups are read through LoadJsonObject.
    bool LoadJsonValue(TBasicJsonObject* value) override;
    bool SaveJson(TJsonObject* object) override;
    bool SaveJsonValue(TBasicJsonArray* container) override;
    bool Load(TXmlNode* parent, bool demanded) override;
    bool LoadNode(TXmlNode* element) override;
    bool Save(TXmlNode* parent) override;

    virtual bool LoadJsonBody(TJsonObject* object) = 0;
    virtual bool SaveJsonBody(TJsonObject* object) = 0;
    virtual bool LoadBody(TXmlNode* element) = 0;
    virtual bool SaveBody(TXmlNode* element) = 0;
    virtual bool LoadJsonObject(TJsonObject* object);
};

// A length with 5 decimals (kind mask 0x1202), no value at construction.
class TMeterParam : public TBasicParam {
public:
    explicit TMeterParam(const QString& key);
    TMeterParam(const TMeterParam&) = default;
    TMeterParam& operator=(const TMeterParam&) = default;
    TMeterParam& operator=(const TMeter& value)
    {
        value_ = value;
        return *this;
    }
    const TMeter& GetValue() const { return value_; }

    bool LoadJson(TJsonObject*, bool) override { return true; }
    bool LoadJsonValue(TBasicJsonObject*) override { return true; }
    bool SaveJson(TJsonObject*) override { return true; }
    bool SaveJsonValue(TBasicJsonArray*) override { return true; }
    bool Load(TXmlNode* parent, bool demanded) override;
    bool LoadNode(TXmlNode* element) override;
    bool Save(TXmlNode* parent) override;

private:
    TMeter value_;
};

// A depth (kind mask 0x11202), no value at construction; its text keeps two
// decimals, cut.
class TDepthParam : public TBasicParam {
public:
    explicit TDepthParam(const QString& key) : TBasicParam(key) {}
    TDepthParam(const TDepthParam&) = default;
    TDepthParam& operator=(const TDepthParam&) = default;
    TDepthParam& operator=(const TDepth& value)
    {
        value_ = value;
        return *this;
    }
    const TDepth& GetValue() const { return value_; }
    // For the editors' length rows, which edit the value in place.
    TDepth* ValueAddress() { return &value_; }

    bool LoadJson(TJsonObject*, bool) override { return true; }
    bool LoadJsonValue(TBasicJsonObject*) override { return true; }
    bool SaveJson(TJsonObject*) override { return true; }
    bool SaveJsonValue(TBasicJsonArray*) override { return true; }
    bool Load(TXmlNode* parent, bool demanded) override;
    bool LoadNode(TXmlNode* element) override;
    bool Save(TXmlNode* parent) override;

private:
    TDepth value_;
};

} // namespace quarn::param
