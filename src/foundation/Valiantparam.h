#pragma once
// Parameters of a variant cell value.
//
// TValiantParam is a variant value and a parameter group at once: one element
// (or JSON member object) named by its key with the children "type" (the
// kind's name) and "data" (the storage text). TOValiantParam holds a variant
// value and writes "data_type", "sub_decimals" and "exp_digits" and "exp"
// where the kind has them, and "data" (the display text); it has no JSON form.
//
// Storage texts: integers in decimal (empty for no value); "fix_float" its
// text, ";" and its decimals (12.345;3); "float", "date" and "time" the real
// with 8 decimals (a date is its day count); "exp" its display text; "text"
// the text. Every stored number is written with "." (dates with "/", times
// with ":") whatever the user's locale, and read back the same way; only the
// texts shown on screen follow the locale.
//
// Reading never throws: a number that does not fit its decimals, a decimal
// count outside 0 to 8 and a date or time text that is no date or time give
// no value; an empty date or time text gives no value.

#include "foundation/Objectparam.h"
#include "values/Valiant.h"

namespace quarn {

class TValiantParam : public TValiant, public param::TBasicObjectParam {
public:
    explicit TValiantParam(const QString& key) : TValiant(), TBasicObjectParam(key) {}
    TValiantParam(const TValiantParam&) = default;
    TValiantParam& operator=(const TValiantParam&) = default;
    // Copies kind, value and text; the key stays.
    TValiantParam& operator=(const TValiant& value)
    {
        TValiant::operator=(value);
        return *this;
    }

    bool LoadJsonBody(TJsonObject* object) override;
    bool SaveJsonBody(TJsonObject* object) override;
    bool LoadBody(TXmlNode* element) override;
    bool SaveBody(TXmlNode* element) override;

    // The "data" text of a value, and a value read back from it (the kind
    // set first). A refused text gives no value.
    static QString StorageText(const TValiant& value);
    static void ReadStorageText(TValiant& value, const QString& text);
};

} // namespace quarn

class TOValiantParam : public quarn::param::TBasicParam {
public:
    explicit TOValiantParam(const QString& key) : TBasicParam(key) {}
    TOValiantParam(const TOValiantParam&) = default;
    TOValiantParam& operator=(const TOValiantParam&) = default;

    const quarn::TValiant& GetValue() const { return value_; }
    quarn::TValiant& GetValue() { return value_; }
    void SetValue(const quarn::TValiant& value) { value_ = value; }

    bool LoadJson(quarn::TJsonObject*, bool) override { return true; }
    bool LoadJsonValue(quarn::TBasicJsonObject*) override { return true; }
    bool SaveJson(quarn::TJsonObject*) override { return true; }
    bool SaveJsonValue(quarn::TBasicJsonArray*) override { return true; }
    bool Load(quarn::TXmlNode* parent, bool demanded) override;
    bool LoadNode(quarn::TXmlNode* element) override;
    bool Save(quarn::TXmlNode* parent) override;

    // The "data" text: the display text, with "." in reals.
    static QString DataText(const quarn::TValiant& value);

private:
    bool LoadBody(quarn::TXmlNode* element);

    quarn::TValiant value_;
};
