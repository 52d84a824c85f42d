#include "foundation/Param.h"

#include "dataio/Jsonitem.h"
#include "dataio/Xmldocument.h"
#include "platform/Textutil.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <type_traits>

namespace quarn::param {

// ---------------------------------------------------------------------------
// Strict reading

namespace {

struct TStrictState {
    int depth = 0;
    QStringList notes;
};

TStrictState& strictState()
{
    thread_local TStrictState state;
    return state;
}

} // namespace

TStrictReading::TStrictReading() : start_(static_cast<int>(strictState().notes.size()))
{
    ++strictState().depth;
}

TStrictReading::~TStrictReading()
{
    TStrictState& state = strictState();
    if (--state.depth == 0)
        state.notes.clear();
}

QStringList TStrictReading::Unreadable() const
{
    return strictState().notes.mid(start_);
}

int TStrictReading::UnreadableCount() const
{
    return static_cast<int>(strictState().notes.size()) - start_;
}

bool TStrictReading::Active()
{
    return strictState().depth > 0;
}

void TStrictReading::NoteUnreadable(const QString& key)
{
    if (Active())
        strictState().notes.append(key);
}

bool TStrictReading::IsDamagedInt(const QString& key, const QString& text)
{
    if (!Active())
        return false;
    const QString trimmed = platform::trimControl(text);
    if (trimmed.isEmpty() || platform::toInt32(trimmed))
        return false;
    NoteUnreadable(key);
    return true;
}

bool TStrictReading::IsDamagedFloat(const QString& key, const QString& text)
{
    if (!Active())
        return false;
    const QString trimmed = platform::trimControl(text);
    if (trimmed.isEmpty())
        return false;
    // A text that is no number gives back whichever fallback it is handed.
    if (TextToFloat(trimmed, 1.0) != 1.0 || TextToFloat(trimmed, 2.0) != 2.0)
        return false;
    NoteUnreadable(key);
    return true;
}

bool TStrictReading::IsDamagedBool(const QString& key, const QString& text)
{
    if (!Active())
        return false;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    NoteUnreadable(key);
    return true;
}

bool TStrictReading::IsDamagedFlag(const QString& key, const QString& text)
{
    if (!Active())
        return false;
    const QString trimmed = platform::trimControl(text);
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || platform::toInt32(trimmed))
        return false;
    NoteUnreadable(key);
    return true;
}

// ---------------------------------------------------------------------------

TBasicParam::~TBasicParam() = default;

// ---------------------------------------------------------------------------
// Helpers

bool TBasicParam::IsKeyOf(const TXmlNode* element) const
{
    return element && element->name == key_;
}

bool TBasicParam::TextIsTrue(const QString& text)
{
    // The length first: most texts read are "false" or empty.
    return text.size() == 4 && text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool TBasicParam::ParseIntText(const QString& text, int32_t& value)
{
    const auto parsed = platform::toInt32(platform::trimControlView(text));
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

bool TBasicParam::HasJsonMember(TJsonObject* object) const
{
    try {
        return object && object->FindByName(key_) != nullptr;
    } catch (...) {
        return false;
    }
}

namespace {

template <typename T, typename Convert>
bool readMember(TJsonObject* object, const QString& key, T& value, Convert convert)
{
    try {
        if (!object)
            return false;
        TBasicJsonObject* member = object->FindByName(key);
        if (!member)
            return true;
        value = convert(*member);
        return true;
    } catch (...) {
        return false;
    }
}

template <typename T, typename Convert> bool readItem(TBasicJsonObject* item, T& value, Convert convert)
{
    try {
        if (!item)
            return false;
        value = convert(*item);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

bool TBasicParam::ReadJsonBool(TJsonObject* object, bool& value) const
{
    return readMember(object, key_, value, [](const TBasicJsonObject& m) { return m.AsBoolean(); });
}

bool TBasicParam::ReadJsonInt(TJsonObject* object, int32_t& value) const
{
    return readMember(object, key_, value, [](const TBasicJsonObject& m) { return m.AsInteger(); });
}

bool TBasicParam::ReadJsonText(TJsonObject* object, QString& value) const
{
    return readMember(object, key_, value, [](const TBasicJsonObject& m) { return m.AsText(); });
}

bool TBasicParam::ReadJsonFloat(TJsonObject* object, double& value) const
{
    return readMember(object, key_, value, [](const TBasicJsonObject& m) { return m.AsFloat(); });
}

bool TBasicParam::ReadJsonBoolValue(TBasicJsonObject* item, bool& value)
{
    return readItem(item, value, [](const TBasicJsonObject& m) { return m.AsBoolean(); });
}

bool TBasicParam::ReadJsonIntValue(TBasicJsonObject* item, int32_t& value)
{
    return readItem(item, value, [](const TBasicJsonObject& m) { return m.AsInteger(); });
}

bool TBasicParam::ReadJsonTextValue(TBasicJsonObject* item, QString& value)
{
    return readItem(item, value, [](const TBasicJsonObject& m) { return m.AsText(); });
}

bool TBasicParam::ReadJsonFloatValue(TBasicJsonObject* item, double& value)
{
    return readItem(item, value, [](const TBasicJsonObject& m) { return m.AsFloat(); });
}

bool TBasicParam::WriteJsonBool(TJsonObject* object, bool value) const
{
    return object && object->AddBoolean(key_, value);
}

bool TBasicParam::WriteJsonInt(TJsonObject* object, int32_t value) const
{
    return object && object->AddInteger(key_, value);
}

bool TBasicParam::WriteJsonText(TJsonObject* object, const QString& value) const
{
    return object && object->AddString(key_, value);
}

bool TBasicParam::WriteJsonBoolValue(TBasicJsonArray* container, bool value)
{
    try {
        return container && container->AddBoolean(QString(), value);
    } catch (...) {
        return false;
    }
}

bool TBasicParam::WriteJsonIntValue(TBasicJsonArray* container, int32_t value)
{
    try {
        return container && container->AddInteger(QString(), value);
    } catch (...) {
        return false;
    }
}

bool TBasicParam::WriteJsonTextValue(TBasicJsonArray* container, const QString& value)
{
    try {
        return container && container->AddString(QString(), value);
    } catch (...) {
        return false;
    }
}

const QString* TBasicParam::FindXmlText(TXmlNode* parent) const
{
    if (!parent)
        return nullptr;
    TXmlNode* child = parent->FindChild(key_);
    return child ? &child->text : nullptr;
}

bool TBasicParam::ReadXmlText(TXmlNode* parent, QString& text) const
{
    const QString* found = FindXmlText(parent);
    if (!found)
        return false;
    text = *found;
    return true;
}

bool TBasicParam::ReadNodeText(TXmlNode* element, QString& text) const
{
    if (!IsKeyOf(element))
        return false;
    text = element->text;
    return true;
}

bool TBasicParam::ReadNodeBool(TXmlNode* element, bool& value) const
{
    QString text;
    if (!ReadNodeText(element, text) || TStrictReading::IsDamagedBool(key_, text))
        return false;
    value = TextIsTrue(text);
    return true;
}

bool TBasicParam::ReadNodeInt(TXmlNode* element, int32_t& value) const
{
    QString text;
    if (!ReadNodeText(element, text) || TStrictReading::IsDamagedInt(key_, text))
        return false;
    ParseIntText(text, value);
    return true;
}

bool TBasicParam::WriteXmlText(TXmlNode* parent, const QString& text) const
{
    return parent && parent->AddTextChild(key_, text) != nullptr;
}

bool TBasicParam::WriteXmlBool(TXmlNode* parent, bool value) const
{
    return WriteXmlText(parent, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool TBasicParam::WriteXmlInt(TXmlNode* parent, int32_t value) const
{
    return WriteXmlText(parent, IntToDisplayText(value));
}

// ---------------------------------------------------------------------------
// Boolean, integer, text

template <typename T> bool TParam<T>::LoadJson(TJsonObject* object, bool demanded)
{
    if (!HasJsonMember(object))
        return ResultWhenMissing(demanded);
    if constexpr (std::is_same_v<T, bool>)
        return ReadJsonBool(object, value_);
    else if constexpr (std::is_same_v<T, int32_t>)
        return ReadJsonInt(object, value_);
    else
        return ReadJsonText(object, value_);
}

template <typename T> bool TParam<T>::LoadJsonValue(TBasicJsonObject* item)
{
    if constexpr (std::is_same_v<T, bool>)
        return ReadJsonBoolValue(item, value_);
    else if constexpr (std::is_same_v<T, int32_t>)
        return ReadJsonIntValue(item, value_);
    else
        return ReadJsonTextValue(item, value_);
}

template <typename T> bool TParam<T>::SaveJson(TJsonObject* object)
{
    if constexpr (std::is_same_v<T, bool>)
        return WriteJsonBool(object, value_);
    else if constexpr (std::is_same_v<T, int32_t>)
        return WriteJsonInt(object, value_);
    else
        return WriteJsonText(object, value_);
}

template <typename T> bool TParam<T>::SaveJsonValue(TBasicJsonArray* container)
{
    if constexpr (std::is_same_v<T, bool>)
        return WriteJsonBoolValue(container, value_);
    else if constexpr (std::is_same_v<T, int32_t>)
        return WriteJsonIntValue(container, value_);
    else
        return WriteJsonTextValue(container, value_);
}

template <typename T> bool TParam<T>::Load(TXmlNode* parent, bool demanded)
{
    bool found;
    // The child is looked up once and its text read in place: a lookup is a
    // walk over the parent's children, and the records of a large test hold
    // hundreds of thousands of these.
    if constexpr (std::is_same_v<T, bool>) {
        const QString* text = FindXmlText(parent);
        if (text && TStrictReading::IsDamagedBool(GetKey(), *text))
            return false;
        found = text != nullptr;
        if (found)
            value_ = TextIsTrue(*text);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        const QString* text = FindXmlText(parent);
        if (text && TStrictReading::IsDamagedInt(GetKey(), *text))
            return false;
        found = text != nullptr;
        if (found)
            ParseIntText(*text, value_);
    } else {
        found = ReadXmlText(parent, value_);
    }
    return found || ResultWhenMissing(demanded);
}

template <typename T> bool TParam<T>::LoadNode(TXmlNode* element)
{
    if constexpr (std::is_same_v<T, bool>)
        return ReadNodeBool(element, value_);
    else if constexpr (std::is_same_v<T, int32_t>)
        return ReadNodeInt(element, value_);
    else
        return ReadNodeText(element, value_);
}

template <typename T> bool TParam<T>::Save(TXmlNode* parent)
{
    if constexpr (std::is_same_v<T, bool>)
        return WriteXmlBool(parent, value_);
    else if constexpr (std::is_same_v<T, int32_t>)
        return WriteXmlInt(parent, value_);
    else
        return WriteXmlText(parent, value_);
}

template <typename T> bool TParam<T>::LoadNodeOr(TXmlNode* element, const T& fallback)
{
    const bool ok = LoadNode(element);
    if (!ok)
        value_ = fallback;
    return ok;
}

template class TParam<bool>;
template class TParam<int32_t>;
template class TParam<QString>;

// ---------------------------------------------------------------------------
// Float

QString TFloatParam::StoredText(double value)
{
    return FormatFloatDecimalsDot(value, -1, false);
}

double TFloatParam::FromStoredText(const QString& text)
{
    if (text.isEmpty())
        return NoValueDouble;
    return TextToFloat(text, NoValueDouble);
}

bool TFloatParam::LoadJson(TJsonObject* object, bool demanded)
{
    if (!HasJsonMember(object))
        return ResultWhenMissing(demanded);
    return ReadJsonFloat(object, value_);
}

bool TFloatParam::LoadJsonValue(TBasicJsonObject* item)
{
    return ReadJsonFloatValue(item, value_);
}

bool TFloatParam::SaveJson(TJsonObject* object)
{
    return WriteJsonText(object, StoredText(value_));
}

bool TFloatParam::SaveJsonValue(TBasicJsonArray* container)
{
    return WriteJsonTextValue(container, StoredText(value_));
}

bool TFloatParam::Load(TXmlNode* parent, bool demanded)
{
    const QString* text = FindXmlText(parent);
    if (!text) {
        if (demanded)
            value_ = NoValueDouble;
        return ResultWhenMissing(demanded);
    }
    if (TStrictReading::IsDamagedFloat(GetKey(), *text))
        return false;
    value_ = FromStoredText(*text);
    return true;
}

bool TFloatParam::LoadNode(TXmlNode* element)
{
    if (IsKeyOf(element) && TStrictReading::IsDamagedFloat(GetKey(), element->text))
        return false;
    value_ = NoValueDouble;
    if (IsKeyOf(element) && !element->text.isEmpty())
        value_ = FromStoredText(element->text);
    return true;
}

bool TFloatParam::Save(TXmlNode* parent)
{
    return WriteXmlText(parent, StoredText(value_));
}

// ---------------------------------------------------------------------------
// Fixed decimal

TFixFloatParam::TFixFloatParam(const QString& key, uint16_t decimals, int32_t raw)
    : TBasicParam(key), value_(decimals, raw, KindMaskFixFloat)
{
}

TFixFloatParam& TFixFloatParam::operator=(double value)
{
    value_.SetValue(value);
    return *this;
}

void TFixFloatParam::SetFromText(const QString& text)
{
    if (text.isEmpty()) {
        value_.SetNoValue();
        return;
    }
    // An invalid text (or one beyond the raw range) gives no value.
    value_.SetRawValue(TextToFixFloat(text, value_.GetDecimals()).GetRawValue());
}

bool TFixFloatParam::LoadJson(TJsonObject* object, bool demanded)
{
    if (!HasJsonMember(object))
        return ResultWhenMissing(demanded);
    int32_t raw = value_.GetRawValue();
    if (!ReadJsonInt(object, raw))
        return false;
    value_.SetRawValue(raw);
    return true;
}

bool TFixFloatParam::LoadJsonValue(TBasicJsonObject* item)
{
    int32_t raw = value_.GetRawValue();
    if (!ReadJsonIntValue(item, raw))
        return false;
    value_.SetRawValue(raw);
    return true;
}

bool TFixFloatParam::SaveJson(TJsonObject* object)
{
    return WriteJsonInt(object, value_.GetRawValue());
}

bool TFixFloatParam::SaveJsonValue(TBasicJsonArray* container)
{
    return WriteJsonIntValue(container, value_.GetRawValue());
}

bool TFixFloatParam::Load(TXmlNode* parent, bool demanded)
{
    const QString* text = FindXmlText(parent);
    if (!text) {
        if (demanded)
            value_.SetNoValue();
        return ResultWhenMissing(demanded);
    }
    if (TStrictReading::IsDamagedFloat(GetKey(), *text))
        return false;
    SetFromText(*text);
    return true;
}

bool TFixFloatParam::LoadNode(TXmlNode* element)
{
    if (IsKeyOf(element) && TStrictReading::IsDamagedFloat(GetKey(), element->text))
        return false;
    value_.SetNoValue();
    if (IsKeyOf(element) && !element->text.isEmpty())
        SetFromText(element->text);
    return true;
}

bool TFixFloatParam::Save(TXmlNode* parent)
{
    return WriteXmlText(parent, value_.GetText());
}

// ---------------------------------------------------------------------------
// Child readers

namespace {

TXmlNode* childOf(TXmlNode* parent, const QString& name)
{
    return parent ? parent->FindChild(name) : nullptr;
}

} // namespace

QString ReadChildText(TXmlNode* parent, const QString& name, const QString& fallback)
{
    TXmlNode* child = childOf(parent, name);
    return child ? child->text : fallback;
}

int32_t ReadChildInt(TXmlNode* parent, const QString& name, int32_t fallback)
{
    TXmlNode* child = childOf(parent, name);
    return child ? TextToInt(child->text, fallback) : fallback;
}

double ReadChildDouble(TXmlNode* parent, const QString& name, double fallback)
{
    TXmlNode* child = childOf(parent, name);
    return child ? TextToFloat(child->text, fallback) : fallback;
}

bool ReadChildBool(TXmlNode* parent, const QString& name, bool fallback)
{
    TXmlNode* child = childOf(parent, name);
    return child ? TextToBool(child->text) : fallback;
}

} // namespace quarn::param
