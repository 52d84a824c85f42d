#pragma once
// Parameters: named, typed values of persistent objects. A parameter holds
// its key and its value and reads and writes itself as one child element of
// a given XML element (element name = key, text = the value's text) and as
// one member of a JSON object (member name = key) or one unnamed element of a
// JSON array.
//
// Stored forms:
//   boolean        "true" / "false"               JSON boolean
//   integer        decimal; empty for no value    JSON integer; -2147483640 for no value
//   text           the text                       JSON string
//   enumeration    the value's name               JSON string
//   float          all decimals, "." always;      JSON string of the same text
//                  empty for no value
//   fixed-decimal  the value's text               JSON integer of the raw value
//
// Reading never throws: every failure of the JSON or XML layer or of a
// conversion ends as false with the value as it was. A missing key fails only
// when demanded; then the float and fixed-decimal parameters are left without
// value. A malformed integer text keeps the value and succeeds; a malformed
// float or fixed-decimal text gives no value and succeeds. While a
// TStrictReading lives, a malformed integer, colour, float or fixed-decimal
// XML text fails, the value kept, and so does a boolean text other than
// "true" or "false".

#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace quarn {
class TXmlNode;
class TBasicJsonObject;
class TBasicJsonArray;
class TJsonObject;
} // namespace quarn

namespace quarn::param {

// A strict reading of stored XML, for readers whose stored objects must not
// come back with a value silently lost (the diagrams' figures). While a guard
// lives on the reading thread, an integer or colour text that is neither
// empty nor a decimal integer (a real's text that is neither empty nor a
// number) fails its parameter's read, the value kept, in
// place of reading as success; an empty text (how no value is written) still
// keeps the value. Every text that fails to read meanwhile, an enumeration
// name outside its table too, is noted by its key, so that the reader of a
// whole object can tell a damaged value from a part that is merely absent.
// Guards nest; the notes are dropped when the outermost one ends. JSON and
// reads without a guard are unchanged.
class TStrictReading {
public:
    TStrictReading();
    ~TStrictReading();
    TStrictReading(const TStrictReading&) = delete;
    TStrictReading& operator=(const TStrictReading&) = delete;

    // The keys noted since this guard began, in reading order.
    QStringList Unreadable() const;
    int UnreadableCount() const;

    static bool Active();
    // Notes a key whose text did not read; nothing without a guard.
    static void NoteUnreadable(const QString& key);
    // Under a guard: a text that is neither empty nor an integer is noted
    // under the key and true comes back; false otherwise.
    static bool IsDamagedInt(const QString& key, const QString& text);
    // The same for a real's text: neither empty nor a number.
    static bool IsDamagedFloat(const QString& key, const QString& text);
    // The same for a boolean's text: anything but "true" or "false" in any
    // letter case (what the program writes), the empty text too. A boolean
    // reads every text, so without this a damaged one reads as false.
    static bool IsDamagedBool(const QString& key, const QString& text);
    // The same for a flag read by the text-to-boolean rule ("0" and "false"
    // false, every other text true), which was written as "true"/"false" and
    // as a number: anything but those, the empty text too.
    static bool IsDamagedFlag(const QString& key, const QString& text);

private:
    int start_;
};

class TBasicParam {
public:
    explicit TBasicParam(const QString& key) : key_(key) {}
    TBasicParam(const TBasicParam&) = default;
    TBasicParam& operator=(const TBasicParam&) = default;
    virtual ~TBasicParam();

    // The member named by the key of a JSON object.
    virtual bool LoadJson(TJsonObject* object, bool demanded) = 0;
    // An unnamed JSON value (an element of an array).
    virtual bool LoadJsonValue(TBasicJsonObject* value) = 0;
    virtual bool SaveJson(TJsonObject* object) = 0;
    // Appends an unnamed element to a JSON container (an array).
    virtual bool SaveJsonValue(TBasicJsonArray* container) = 0;
    // The first child element of parent named by the key.
    virtual bool Load(TXmlNode* parent, bool demanded) = 0;
    // The element itself, which must be named by the key.
    virtual bool LoadNode(TXmlNode* element) = 0;
    // Appends a child element named by the key (never replaces one).
    virtual bool Save(TXmlNode* parent) = 0;

    const QString& GetKey() const { return key_; }

protected:
    bool HasJsonMember(TJsonObject* object) const;
    static bool ResultWhenMissing(bool demanded) { return !demanded; }

    bool ReadJsonBool(TJsonObject* object, bool& value) const;
    bool ReadJsonInt(TJsonObject* object, int32_t& value) const;
    bool ReadJsonText(TJsonObject* object, QString& value) const;
    bool ReadJsonFloat(TJsonObject* object, double& value) const;
    static bool ReadJsonBoolValue(TBasicJsonObject* item, bool& value);
    static bool ReadJsonIntValue(TBasicJsonObject* item, int32_t& value);
    static bool ReadJsonTextValue(TBasicJsonObject* item, QString& value);
    static bool ReadJsonFloatValue(TBasicJsonObject* item, double& value);
    bool WriteJsonBool(TJsonObject* object, bool value) const;
    bool WriteJsonInt(TJsonObject* object, int32_t value) const;
    bool WriteJsonText(TJsonObject* object, const QString& value) const;
    static bool WriteJsonBoolValue(TBasicJsonArray* container, bool value);
    static bool WriteJsonIntValue(TBasicJsonArray* container, int32_t value);
    static bool WriteJsonTextValue(TBasicJsonArray* container, const QString& value);

    // The text of the first child of parent named by the key, or null; read
    // in place where a copy is not kept (valid while the child lives).
    const QString* FindXmlText(TXmlNode* parent) const;
    bool ReadXmlText(TXmlNode* parent, QString& text) const;
    bool ReadNodeText(TXmlNode* element, QString& text) const;
    bool ReadNodeBool(TXmlNode* element, bool& value) const;
    bool ReadNodeInt(TXmlNode* element, int32_t& value) const;
    bool WriteXmlText(TXmlNode* parent, const QString& text) const;
    bool WriteXmlBool(TXmlNode* parent, bool value) const;
    bool WriteXmlInt(TXmlNode* parent, int32_t value) const;

    // The element's name is the key.
    bool IsKeyOf(const TXmlNode* element) const;
    // "true" in any letter case.
    static bool TextIsTrue(const QString& text);
    // A decimal integer text (trimmed, optional sign) into value; false, with
    // value unchanged, for anything else.
    static bool ParseIntText(const QString& text, int32_t& value);

private:
    QString key_;
};

// Boolean, 32-bit integer (no value 0x80000008) and text.
template <typename T> class TParam : public TBasicParam {
public:
    TParam(const QString& key, const T& initial) : TBasicParam(key), value_(initial) {}
    TParam(const TParam&) = default;
    TParam& operator=(const TParam&) = default;
    TParam& operator=(const T& value)
    {
        value_ = value;
        return *this;
    }

    const T& GetValue() const { return value_; }
    void SetValue(const T& value) { value_ = value; }
    operator const T&() const { return value_; }

    bool LoadJson(TJsonObject* object, bool demanded) override;
    bool LoadJsonValue(TBasicJsonObject* value) override;
    bool SaveJson(TJsonObject* object) override;
    bool SaveJsonValue(TBasicJsonArray* container) override;
    bool Load(TXmlNode* parent, bool demanded) override;
    bool LoadNode(TXmlNode* element) override;
    bool Save(TXmlNode* parent) override;
    // LoadNode; when it fails the value becomes fallback.
    virtual bool LoadNodeOr(TXmlNode* element, const T& fallback);
    // The same under the name the graph settings use.
    bool LoadNodeOrDefault(TXmlNode* element, const T& fallback) { return LoadNodeOr(element, fallback); }
    // The value's address, for the editors that bind to it (valid while the
    // parameter lives).
    T* ValueAddress() { return &value_; }

private:
    T value_;
};

extern template class TParam<bool>;
extern template class TParam<int32_t>;
extern template class TParam<QString>;

// The converter of one enumeration: FromText sets a value from its name,
// ToText gives the name of a value. Each stored enumeration specialises it.
template <typename E, typename S = QString> struct TSetParamFuncObject;

// A value of an enumeration, held as a 32-bit integer and stored by name.
template <typename E, typename S = QString, typename F = TSetParamFuncObject<E, S>>
class TBasicSetParam : public TBasicParam {
public:
    TBasicSetParam(const QString& key, E initial) : TBasicParam(key), value_(initial) {}
    TBasicSetParam(const TBasicSetParam&) = default;
    TBasicSetParam& operator=(const TBasicSetParam&) = default;
    TBasicSetParam& operator=(E value)
    {
        value_ = value;
        return *this;
    }
    E GetValue() const { return value_; }
    void SetValue(E value) { value_ = value; }
    operator E() const { return value_; }
    E* ValueAddress() { return &value_; }

    bool LoadJson(TJsonObject* object, bool demanded) override
    {
        if (!HasJsonMember(object))
            return ResultWhenMissing(demanded);
        QString text;
        return ReadJsonText(object, text) && F().FromText(text, value_);
    }
    bool LoadJsonValue(TBasicJsonObject* item) override
    {
        QString text;
        return ReadJsonTextValue(item, text) && F().FromText(text, value_);
    }
    bool SaveJson(TJsonObject* object) override
    {
        S text;
        return F().ToText(value_, text) && WriteJsonText(object, text);
    }
    bool SaveJsonValue(TBasicJsonArray* container) override
    {
        S text;
        return F().ToText(value_, text) && WriteJsonTextValue(container, text);
    }
    bool Load(TXmlNode* parent, bool demanded) override
    {
        QString text;
        if (!ReadXmlText(parent, text))
            return ResultWhenMissing(demanded);
        return FromStoredText(text);
    }
    bool LoadNode(TXmlNode* element) override
    {
        QString text;
        return ReadNodeText(element, text) && FromStoredText(text);
    }
    bool Save(TXmlNode* parent) override
    {
        S text;
        return F().ToText(value_, text) && WriteXmlText(parent, text);
    }

private:
    bool FromStoredText(const QString& text)
    {
        if (F().FromText(text, value_))
            return true;
        TStrictReading::NoteUnreadable(GetKey());
        return false;
    }

    E value_;
};

// A real; 1.6e-307 means no value.
class TFloatParam : public TBasicParam {
public:
    TFloatParam(const QString& key, double initial) : TBasicParam(key), value_(initial) {}
    TFloatParam(const TFloatParam&) = default;
    TFloatParam& operator=(const TFloatParam&) = default;
    TFloatParam& operator=(double value)
    {
        value_ = value;
        return *this;
    }
    double GetValue() const { return value_; }
    operator double() const { return value_; }
    double* ValueAddress() { return &value_; }

    bool LoadJson(TJsonObject* object, bool demanded) override;
    bool LoadJsonValue(TBasicJsonObject* value) override;
    bool SaveJson(TJsonObject* object) override;
    bool SaveJsonValue(TBasicJsonArray* container) override;
    bool Load(TXmlNode* parent, bool demanded) override;
    bool LoadNode(TXmlNode* element) override;
    bool Save(TXmlNode* parent) override;

    // The stored text: all decimals, "." as decimal point, empty for no
    // value.
    static QString StoredText(double value);
    // The empty or an invalid text gives no value.
    static double FromStoredText(const QString& text);

private:
    double value_;
};

// A fixed-decimal number with its decimals fixed at construction (kind mask
// 0x202).
class TFixFloatParam : public TBasicParam {
public:
    TFixFloatParam(const QString& key, uint16_t decimals, int32_t raw = NoValueInt);
    TFixFloatParam(const TFixFloatParam&) = default;
    TFixFloatParam& operator=(const TFixFloatParam&) = default;
    // Through the fixed-decimal value's own conversion: the no-value real
    // gives no value, any other real is rounded to the decimals.
    TFixFloatParam& operator=(double value);
    const TFixFloat& GetValue() const { return value_; }
    TFixFloat& GetValue() { return value_; }

    bool LoadJson(TJsonObject* object, bool demanded) override;
    bool LoadJsonValue(TBasicJsonObject* value) override;
    bool SaveJson(TJsonObject* object) override;
    bool SaveJsonValue(TBasicJsonArray* container) override;
    bool Load(TXmlNode* parent, bool demanded) override;
    bool LoadNode(TXmlNode* element) override;
    bool Save(TXmlNode* parent) override;

private:
    void SetFromText(const QString& text);

    TFixFloat value_;
};

// The first child of parent named name: its text; its trimmed text as an
// integer; its text as a real; false for "0" or "false" in any case, true for
// any other text. The fallback when there is no such child (and, for the
// numbers, when the text is empty or invalid).
QString ReadChildText(TXmlNode* parent, const QString& name, const QString& fallback);
int32_t ReadChildInt(TXmlNode* parent, const QString& name, int32_t fallback);
double ReadChildDouble(TXmlNode* parent, const QString& name, double fallback);
bool ReadChildBool(TXmlNode* parent, const QString& name, bool fallback);

} // namespace quarn::param
