/*
 * Builds and queries the in-memory JSON tree. Containers hold their children through shared
 * pointers, and the adding methods end in append(), which sets the parent link and stores the
 * item. Look-ups scan the children in order and check the kind code before casting. Scalars
 * convert themselves through four virtual methods, while containers keep the base versions, which
 * throw; the getters with a default therefore test isValue before they convert.
 */
#include "dataio/Jsonitem.h"

#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <cmath>

namespace quarn {

namespace {

// Marked as never returning, so the value-returning methods below can end in a call to it without
// a return statement.
[[noreturn]] void raiseNotScalar()
{
    throw EQuarnError(QStringLiteral("A JSON object or array has no scalar value"));
}

} // namespace

// ---- TBasicJsonObject

TBasicJsonObject::TBasicJsonObject(bool isValue_, int32_t kind_, const QString& key_)
    : isValue(isValue_), key(key_), kind(kind_)
{
}

TBasicJsonObject::~TBasicJsonObject() = default;

// Reached only for containers: each of the four scalar classes overrides all four conversions.
QString TBasicJsonObject::AsText() const
{
    raiseNotScalar();
}

int32_t TBasicJsonObject::AsInteger() const
{
    raiseNotScalar();
}

double TBasicJsonObject::AsFloat() const
{
    raiseNotScalar();
}

bool TBasicJsonObject::AsBoolean() const
{
    raiseNotScalar();
}

// ---- TBasicJsonArray

TBasicJsonArray::TBasicJsonArray(int32_t kind_, const QString& key_) : TBasicJsonObject(false, kind_, key_) {}

// Pure virtual in the class, which keeps it abstract, yet still needs this body because the
// destructors of the derived containers call it.
TBasicJsonArray::~TBasicJsonArray() = default;

void TBasicJsonArray::append(std::shared_ptr<TBasicJsonObject> item)
{
    // Set before the move, which leaves the pointer empty. An item attached to a second container
    // names the latest one as its parent.
    item->parent = this;
    children.push_back(std::move(item));
}

TJsonObject* TBasicJsonArray::GetItemObject(int index) const
{
    TBasicJsonObject* item = GetItem(index);
    // The kind code names the exact class, which is what makes the static cast valid.
    return item && item->kind == TJsonObject::Kind ? static_cast<TJsonObject*>(item) : nullptr;
}

// A linear scan, so its cost grows with the number of children. Array elements normally have the
// empty key, and an empty name finds the first of them.
TBasicJsonObject* TBasicJsonArray::FindByName(const QString& name) const
{
    for (const auto& child : children) {
        if (child->key == name)
            return child.get();
    }
    return nullptr;
}

TJsonObject* TBasicJsonArray::GetObject(const QString& name) const
{
    // The first member of that name decides alone: if it is a number, a later object of the same
    // name is not found. GetArray works the same way.
    TBasicJsonObject* item = FindByName(name);
    return item && item->kind == TJsonObject::Kind ? static_cast<TJsonObject*>(item) : nullptr;
}

TJsonArray* TBasicJsonArray::GetArray(const QString& name) const
{
    TBasicJsonObject* item = FindByName(name);
    return item && item->kind == TJsonArray::Kind ? static_cast<TJsonArray*>(item) : nullptr;
}

// The returned pointer does not own the object; it is good for as long as the container or another
// owner keeps it. Since Add is bypassed, a name given to an object in an array is kept without a
// message, though the writer does not print it.
TJsonObject* TBasicJsonArray::AddObject(const QString& name)
{
    auto object = std::make_shared<TJsonObject>(name);
    TJsonObject* raw = object.get();
    append(std::move(object));
    return raw;
}

TJsonObject* TBasicJsonArray::AddUnnamedObject()
{
    return AddObject(QString());
}

bool TBasicJsonArray::AddString(const QString& name, const QString& text)
{
    auto item = std::make_unique<TJsonString>(name);
    item->SetText(text);
    // Add is virtual, so the container decides about the name: an object keeps it, an array
    // reports and clears it. The three methods below behave alike.
    return Add(std::move(item));
}

bool TBasicJsonArray::AddInteger(const QString& name, int32_t value)
{
    auto item = std::make_unique<TJsonInteger>(name);
    item->SetValue(value);
    return Add(std::move(item));
}

bool TBasicJsonArray::AddFloat(const QString& name, double value)
{
    auto item = std::make_unique<TJsonFloat>(name);
    item->SetValue(value);
    return Add(std::move(item));
}

bool TBasicJsonArray::AddBoolean(const QString& name, bool value)
{
    auto item = std::make_unique<TJsonBoolean>(name);
    item->SetValue(value);
    return Add(std::move(item));
}

bool TBasicJsonArray::AttachChild(const std::shared_ptr<TBasicJsonObject>& item)
{
    if (!item)
        return false;
    // The pointer is copied, so the previous owner keeps its share.
    append(item);
    return true;
}

// ---- TJsonArray

TJsonArray::TJsonArray(const QString& key_) : TBasicJsonArray(Kind, key_) {}

TJsonArray::~TJsonArray() = default;

bool TJsonArray::Add(std::unique_ptr<TBasicJsonObject> item)
{
    if (!item)
        return false;
    item->parent = this;
    // The item is still added, so the caller sees true and learns of the dropped key only through
    // the message.
    if (!item->key.isEmpty()) {
        platform::messageService().showMessage(QStringLiteral("JsonArrayの子オブジェクトはKeyを設定できません"));
        item->key.clear();
    }
    append(std::shared_ptr<TBasicJsonObject>(std::move(item)));
    return true;
}

// ---- TJsonObject

TJsonObject::TJsonObject(const QString& key_) : TBasicJsonArray(Kind, key_) {}

TJsonObject::~TJsonObject() = default;

// No check for a name already present: a duplicate goes to the end and stays hidden from look-ups
// by name.
bool TJsonObject::Add(std::unique_ptr<TBasicJsonObject> item)
{
    if (!item)
        return false;
    append(std::shared_ptr<TBasicJsonObject>(std::move(item)));
    return true;
}

// A member that is itself an object or an array has no scalar value: the
// caller's default stands in for it, so that a hand-edited settings file with
// a nested value where a number belongs does not stop the reader.
QString TJsonObject::GetString(const QString& name, const QString& defaultValue) const
{
    const TBasicJsonObject* item = FindByName(name);
    return item && item->isValue ? item->AsText() : defaultValue;
}

int32_t TJsonObject::GetInteger(const QString& name, int32_t defaultValue) const
{
    const TBasicJsonObject* item = FindByName(name);
    // The member's own class converts: the text "12" is parsed, the real 2.9 gives 2 and a boolean
    // gives 0 or 1.
    return item && item->isValue ? item->AsInteger() : defaultValue;
}

double TJsonObject::GetFloat(const QString& name, double defaultValue) const
{
    const TBasicJsonObject* item = FindByName(name);
    return item && item->isValue ? item->AsFloat() : defaultValue;
}

bool TJsonObject::GetBoolean(const QString& name, bool defaultValue) const
{
    const TBasicJsonObject* item = FindByName(name);
    // The default covers only a missing or nested member; the text "yes" gives false even when the
    // default is true.
    return item && item->isValue ? item->AsBoolean() : defaultValue;
}

// ---- scalars

TBasicJsonData::TBasicJsonData(int32_t kind_, const QString& key_) : TBasicJsonObject(true, kind_, key_) {}

TJsonString::TJsonString(const QString& key_) : TBasicJsonData(Kind, key_) {}

QString TJsonString::AsText() const
{
    return value;
}

int32_t TJsonString::AsInteger() const
{
    return TextToInt(value, NoValueInt);
}

double TJsonString::AsFloat() const
{
    return TextToFloat(value, NoValueDouble);
}

bool TJsonString::AsBoolean() const
{
    // Only the letter case is ignored: "TRUE" is true, while "1" or a text with blanks around the
    // word is false.
    return value.toLower() == QStringLiteral("true");
}

TJsonInteger::TJsonInteger(const QString& key_) : TBasicJsonData(Kind, key_) {}

QString TJsonInteger::AsText() const
{
    return QString::number(value);
}

int32_t TJsonInteger::AsInteger() const
{
    return value;
}

double TJsonInteger::AsFloat() const
{
    // Exact, as a double holds every 32-bit integer.
    return double(value);
}

bool TJsonInteger::AsBoolean() const
{
    return value != 0;
}

TJsonFloat::TJsonFloat(const QString& key_) : TBasicJsonData(Kind, key_) {}

QString TJsonFloat::AsText() const
{
    return FormatFloatDecimals(value, -1, false);
}

int32_t TJsonFloat::AsInteger() const
{
    // Converting a double outside the int range is undefined behaviour.
    const double truncated = std::trunc(value);
    // Written as a negated range test so that a NaN, which fails both comparisons, also ends up
    // here. Truncating first lets 2147483647.9 pass as 2147483647, and -2.7 gives -2.
    if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0))
        return NoValueInt;
    return int32_t(truncated);
}

double TJsonFloat::AsFloat() const
{
    return value;
}

bool TJsonFloat::AsBoolean() const
{
    return value != 0.0; // a NaN counts as true
}

TJsonBoolean::TJsonBoolean(const QString& key_) : TBasicJsonData(Kind, key_) {}

QString TJsonBoolean::AsText() const
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

int32_t TJsonBoolean::AsInteger() const
{
    return value ? 1 : 0;
}

double TJsonBoolean::AsFloat() const
{
    return value ? 1.0 : 0.0;
}

bool TJsonBoolean::AsBoolean() const
{
    return value;
}

} // namespace quarn
