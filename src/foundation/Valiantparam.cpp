/*
 * Turns variant values into stored text and back, for two parameter classes with different
 * layouts. TValiantParam is itself the value: its XML and JSON bodies share StorageText and
 * ReadStorageText, and the kind must be set before the text is read because the kind decides how
 * the text is parsed. TOValiantParam holds its value, stores decimals and exponent digits as
 * separate children, and writes the display text except for reals. In both, a number text that
 * cannot be read ends as no value rather than as an error, unless strict reading is active for
 * TValiantParam's XML.
 */
#include "foundation/Valiantparam.h"

#include "dataio/Jsonitem.h"
#include "dataio/Xmldocument.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <iterator>

namespace quarn {

namespace {

constexpr int32_t kUnknown = static_cast<int32_t>(ecValiantType::unknown);
constexpr int32_t kNumeric = static_cast<int32_t>(ecValiantType::numeric);
constexpr int32_t kPositive = static_cast<int32_t>(ecValiantType::positive_numeric);
constexpr int32_t kFixFloat = static_cast<int32_t>(ecValiantType::fix_float);
constexpr int32_t kFloat = static_cast<int32_t>(ecValiantType::float_);
constexpr int32_t kExp = static_cast<int32_t>(ecValiantType::exp);
constexpr int32_t kDate = static_cast<int32_t>(ecValiantType::date);
constexpr int32_t kTime = static_cast<int32_t>(ecValiantType::time);
constexpr int32_t kCurrency = static_cast<int32_t>(ecValiantType::currency);
constexpr int32_t kPercent = static_cast<int32_t>(ecValiantType::percent);
constexpr int32_t kText = static_cast<int32_t>(ecValiantType::text);
constexpr double kSecondsPerDay = 86400.0;

bool isIntegerType(int32_t kind)
{
    return kind == kNumeric || kind == kPositive || kind == kCurrency || kind == kPercent;
}

// A kind name as stored; -1 for a name that is no kind.
int32_t kindOfName(const QString& name)
{
    return ValiantTypeFromName(name, -1);
}

// "number;d": the number text and its decimals (8 without ";" or when the
// character after it is no digit). -1 decimals for a digit above 8.
void splitDecimals(const QString& text, QString& number, int& decimals)
{
    // "12.5;3" gives "12.5" and 3, "12.5" gives 8 decimals, and "12.5;9" gives -1. Only the first
    // character after ";" counts, so "12.5;25" gives 2.
    const qsizetype semicolon = text.indexOf(u';');
    number = semicolon < 0 ? text : text.left(semicolon);
    decimals = 8;
    if (semicolon >= 0 && semicolon + 1 < text.size()) {
        const char16_t c = text[semicolon + 1].unicode();
        if (c >= u'0' && c <= u'9')
            decimals = c - u'0';
    }
    if (decimals > MaxFixDecimals)
        decimals = -1;
}

// The real of a day count or time; the no-value real for anything else.
double storedReal(const QString& text)
{
    if (text.isEmpty())
        return NoValueDouble;
    return TextToFloat(text, NoValueDouble);
}

// A stored time is a fraction of a day, so 0.5 becomes 43200 seconds; other kinds pass unscaled.
// The no-value real is caught first so that it is never scaled or set as a number.
void setReal(TValiant& value, double real)
{
    if (IsNoValueDouble(real)) {
        value.SetNoValue();
        return;
    }
    // The variant value takes a time in seconds.
    value.SetDouble(value.GetType() == kTime ? real * kSecondsPerDay : real);
}

// Under a strict reading: whether the stored text of a value of the kind is
// damaged (noted under the key): a number kind's text that is neither empty
// nor a number, or a decimals mark after ";" that is not one digit.
bool isDamagedStorageText(int32_t kind, const QString& key, const QString& text)
{
    if (!param::TStrictReading::Active())
        return false;
    if (isIntegerType(kind))
        return param::TStrictReading::IsDamagedInt(key, text);
    if (kind == kFloat || kind == kDate || kind == kTime)
        return param::TStrictReading::IsDamagedFloat(key, text);
    if (kind != kFixFloat && kind != kExp)
        return false;
    const qsizetype semicolon = text.indexOf(u';');
    const QString number = semicolon < 0 ? text : text.left(semicolon);
    if (semicolon >= 0) {
        // This is stricter than splitDecimals: "12.5;" and "12.5;25" count as damaged here,
        // although that function would read them with 8 and 2 decimals. A mark of 9 passes this
        // test and becomes no value later, in ReadStorageText.
        const QStringView mark = QStringView(text).mid(semicolon + 1);
        if (mark.size() != 1 || mark[0] < u'0' || mark[0] > u'9') {
            param::TStrictReading::NoteUnreadable(key);
            return true;
        }
    }
    return param::TStrictReading::IsDamagedFloat(key, number);
}

} // namespace

QString TValiantParam::StorageText(const TValiant& value)
{
    switch (value.GetType()) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
        return IntToDisplayText(value.GetRaw());
    case kFixFloat:
        return value.Format() + u';' + QString::number(value.GetDecimals());
    case kFloat:
    case kDate:
    case kTime:
        // No value is written as an empty text, which storedReal turns back into no value; the
        // no-value real itself never reaches the stored text.
        if (value.IsEmpty())
            return QString();
        return FormatFloatDecimalsDot(value.GetReal(), 8, false);
    case kExp:
        return value.Format();
    case kText:
        return value.GetTextValue();
    default:
        return QString();
    }
}

void TValiantParam::ReadStorageText(TValiant& value, const QString& text)
{
    const int32_t kind = value.GetType();
    if (isIntegerType(kind)) {
        // A text that is no integer gives no value.
        if (!value.SetText(text))
            value.SetNoValue();
        return;
    }
    switch (kind) {
    case kFixFloat: {
        QString number;
        int decimals = 0;
        splitDecimals(text, number, decimals);
        if (decimals < 0) {
            value.SetFixed(NoValueInt, MaxFixDecimals);
            return;
        }
        // The decimals are fixed before the text is set, because the raw value depends on them.
        // The same decimals must then go with the raw value into SetFixed.
        TFixFloat fix(decimals);
        // A number that does not fit the raw value at its decimals is no
        // value (the set leaves the empty value untouched).
        fix.SetText(number);
        value.SetFixed(fix.GetRawValue(), decimals);
        return;
    }
    case kExp: {
        QString number;
        int decimals = 0;
        // StorageText adds no ";" for this kind, so splitDecimals normally gives 8 decimals here.
        // A text that does carry a mark is read with the decimals it names.
        splitDecimals(text, number, decimals);
        if (decimals < 0 || number.trimmed().isEmpty()) {
            value.SetNoValue();
            return;
        }
        TExponential exp(decimals, 2);
        if (exp.SetText(number))
            value.SetExponential(exp);
        else
            value.SetNoValue();
        return;
    }
    case kFloat:
    case kDate:
    case kTime:
        setReal(value, storedReal(text));
        return;
    case kText:
        value.SetText(text);
        return;
    default:
        return;
    }
}

bool TValiantParam::LoadBody(TXmlNode* element)
{
    if (!element)
        return false;
    const QString name = param::ReadChildText(element, QStringLiteral("type"), QStringLiteral("unknown"));
    const QString data = param::ReadChildText(element, QStringLiteral("data"), QString());
    const int32_t kind = kindOfName(name);
    // The kind and the text are both checked before SetType, so an unknown kind name or a damaged
    // text leaves the present value untouched. Once SetType has run, the old value is given up
    // even if the new text cannot be read.
    if (kind < 0) {
        param::TStrictReading::NoteUnreadable(GetKey() + QStringLiteral("/type"));
        return false;
    }
    if (isDamagedStorageText(kind, GetKey() + QStringLiteral("/data"), data))
        return false;
    SetType(kind);
    ReadStorageText(*this, data);
    return kind != kUnknown;
}

// This path makes no strict check of the data text: a number that cannot be read becomes no value
// and the load still succeeds. As in LoadBody, the kind "unknown" is set on the value but reported
// as false.
bool TValiantParam::LoadJsonBody(TJsonObject* object)
{
    if (!object)
        return false;
    const QString name = object->GetString(QStringLiteral("type"), QStringLiteral("unknown"));
    const QString data = object->GetString(QStringLiteral("data"), QString());
    const int32_t kind = kindOfName(name);
    if (kind < 0)
        return false;
    SetType(kind);
    ReadStorageText(*this, data);
    return kind != kUnknown;
}

bool TValiantParam::SaveBody(TXmlNode* element)
{
    // The range test relies on the enumeration's order, with unknown below the kinds that can be
    // stored and text as the last of them. A value outside that range writes no child at all and
    // gives false.
    const int32_t kind = GetType();
    if (!element || kind <= kUnknown || kind > kText)
        return false;
    element->AddTextChild(QStringLiteral("type"), ValiantTypeName(kind));
    element->AddTextChild(QStringLiteral("data"), StorageText(*this));
    return true;
}

bool TValiantParam::SaveJsonBody(TJsonObject* object)
{
    const int32_t kind = GetType();
    if (!object || kind <= kUnknown || kind > kText)
        return false;
    // The storage text already holds "." in every number.
    object->AddString(QStringLiteral("type"), ValiantTypeName(kind));
    object->AddString(QStringLiteral("data"), StorageText(*this));
    return true;
}

} // namespace quarn

// ---------------------------------------------------------------------------

using quarn::TValiant;
using quarn::TXmlNode;

namespace {

// The decimal count as text, the usual counts made once: a project writes
// one per value.
QString decimalsText(int decimals)
{
    // The table is built on the first call and its index is the count itself, so 3 returns the
    // fourth text. The bounds test keeps a negative or larger count away from the table and
    // formats it instead.
    static const QString texts[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                    QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    if (decimals >= 0 && decimals < static_cast<int>(std::size(texts)))
        return texts[decimals];
    return QString::number(decimals);
}

} // namespace

QString TOValiantParam::DataText(const TValiant& value)
{
    // A float bypasses Format so that its text holds "." and can be read back by storedReal in
    // LoadBody.
    if (value.GetType() == static_cast<int32_t>(quarn::ecValiantType::float_)) {
        if (value.IsEmpty())
            return QString();
        return quarn::FormatFloatDecimalsDot(value.GetReal(), -1, false);
    }
    return value.Format();
}

bool TOValiantParam::LoadBody(TXmlNode* element)
{
    using namespace quarn;
    TXmlNode* typeNode = element->FindChild(QStringLiteral("data_type"));
    if (!typeNode)
        return false;
    const int32_t kind = kindOfName(typeNode->text);
    if (kind < 0) {
        param::TStrictReading::NoteUnreadable(GetKey() + QStringLiteral("/data_type"));
        return false;
    }
    // These defaults hold when the children are missing. A decimal count that is unreadable or
    // outside 0 to 8 also falls back to 1, so a stored 12 is read as 1 rather than as no value.
    int decimals = 1;
    int exponentDigits = 2;
    if (kind == kFixFloat || kind == kExp) {
        if (TXmlNode* n = element->FindChild(QStringLiteral("sub_decimals"))) {
            decimals = TextToInt(n->text, 1);
            if (decimals < 0 || decimals > MaxFixDecimals)
                decimals = 1;
        }
    }
    if (kind == kExp) {
        if (TXmlNode* n = element->FindChild(QStringLiteral("exp_digits")))
            exponentDigits = TextToInt(n->text, 2);
        // "exp" repeats the exponent that the display text carries.
    }
    TXmlNode* dataNode = element->FindChild(QStringLiteral("data"));
    if (!dataNode)
        return false;
    // The value is built aside and assigned at the end, so each early return above leaves value_
    // as it was. Decimals and exponent digits go in at construction because SetText has to know
    // the format before it reads the text.
    TValiant value;
    if (kind == kFixFloat)
        value = TValiant(ecValiantType::fix_float, decimals);
    else if (kind == kExp)
        value = TValiant(ecValiantType::exp, decimals, exponentDigits);
    else
        value = TValiant(static_cast<ecValiantType>(kind));
    if (kind == kFloat || kind == kDate || kind == kTime) {
        // Reals are stored with "."; dates and times as "yyyy/mm/dd" and
        // "hh:nn:ss". An empty or refused text is no value.
        if (kind == kFloat)
            setReal(value, storedReal(dataNode->text));
        else if (!value.SetText(dataNode->text))
            value.SetNoValue();
    } else if (!value.SetText(dataNode->text) && kind != kText && kind != kUnknown) {
        // A refused text becomes no value only for kinds that expect a number; a text or unknown
        // value stays as SetText left it.
        value.SetNoValue();
    }
    value_ = value;
    return true;
}

bool TOValiantParam::Load(TXmlNode* parent, bool demanded)
{
    // Load looks for the child named by the key and lets "demanded" decide the result when it is
    // missing. LoadNode is given the element itself and only checks that its name matches.
    TXmlNode* child = parent ? parent->FindChild(GetKey()) : nullptr;
    if (!child)
        return ResultWhenMissing(demanded);
    return LoadBody(child);
}

bool TOValiantParam::LoadNode(TXmlNode* element)
{
    if (!IsKeyOf(element))
        return false;
    return LoadBody(element);
}

bool TOValiantParam::Save(TXmlNode* parent)
{
    using namespace quarn;
    if (!parent)
        return false;
    TXmlNode* element = parent->AddChild(GetKey());
    if (!element)
        return false;
    const int32_t kind = value_.GetType();
    // A kind outside the known range is written as "unknown", so the element is complete and the
    // save succeeds, where TValiantParam::SaveBody would refuse.
    const int32_t written = kind >= kUnknown && kind <= kText ? kind : kUnknown;
    element->AddTextChild(QStringLiteral("data_type"), ValiantTypeName(written));
    if (written == kFixFloat || written == kExp)
        element->AddTextChild(QStringLiteral("sub_decimals"), decimalsText(value_.GetDecimals()));
    if (written == kExp) {
        element->AddTextChild(QStringLiteral("exp_digits"), QString::number(value_.GetExponentDigits()));
        element->AddTextChild(QStringLiteral("exp"), QString::number(value_.GetExponent()));
    }
    element->AddTextChild(QStringLiteral("data"), DataText(value_));
    return true;
}
