/*
 * Reads and writes the colour, symbol and pen values of a graph as JSON and as XML. Colours are
 * stored as integers, while symbols and pen styles are numbers in memory and names in the file,
 * translated through two tables. Colour and symbol loads run inside a wrapper that turns an
 * exception into false; the pen bodies have no such wrapper, so an exception there reaches their
 * caller. Only the XML loads test for damaged text under a strict reading, and they do so before
 * they assign anything.
 */
#include "foundation/Graphparam.h"

#include "dataio/Jsonitem.h"
#include "dataio/Xmldocument.h"
#include "values/Numformat.h"

#include <array>

namespace quarn::graph {

namespace {

// A name's position is the symbol's number in both directions: 3 is written as "rhombus" and
// "rhombus" reads back as 3. Moving an entry changes what the numbers mean, and respelling one
// makes files that hold the old text read as Circle.
constexpr std::array<const char16_t*, 9> kSymbolNames{u"undefined",  u"circle", u"square", u"rhombus", u"triangle_u",
                                                      u"triangle_d", u"xross",  u"cross",  u"asterisk"};

// Position is the style number here too, so "dash_dot" is 4.
constexpr std::array<const char16_t*, 5> kStyleNames{u"unknown", u"solid", u"dash", u"dot", u"dash_dot"};

// A reading step of the colour and symbol parameters: any failure below
// leaves the value as it was and gives false.
template <typename F> bool guarded(F&& step)
{
    // The old value survives a failure only as long as each step does its reading and checking
    // before it assigns.
    try {
        return step();
    } catch (...) {
        return false;
    }
}

// Under a strict reading a stored name outside its table is a damaged value:
// noted under the key, and true comes back. The empty text keeps its lenient
// reading.
template <size_t N>
bool isDamagedName(const std::array<const char16_t*, N>& names, const QString& key, const QString& text)
{
    if (!quarn::param::TStrictReading::Active() || text.isEmpty())
        return false;
    // The match is exact, case included: under a strict reading "Circle" counts as damaged,
    // "circle" does not.
    for (const char16_t* name : names) {
        if (text == QStringView(name))
            return false;
    }
    quarn::param::TStrictReading::NoteUnreadable(key);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Colour

TColorParam::~TColorParam() = default;

bool TColorParam::LoadJson(TJsonObject* object, bool demanded)
{
    return guarded([&] {
        if (!HasJsonMember(object))
            return ResultWhenMissing(demanded);
        // The current value is handed over as the fallback.
        value = object->GetInteger(GetKey(), value);
        return true;
    });
}

bool TColorParam::LoadJsonValue(TBasicJsonObject* item)
{
    return guarded([&] {
        if (!item)
            return false;
        const int32_t read = item->AsInteger();
        value = read;
        return true;
    });
}

bool TColorParam::SaveJson(TJsonObject* object)
{
    return WriteJsonInt(object, value);
}

bool TColorParam::SaveJsonValue(TBasicJsonArray* container)
{
    return WriteJsonIntValue(container, value);
}

bool TColorParam::Load(TXmlNode* parent, bool demanded)
{
    return guarded([&] {
        QString text;
        if (!ReadXmlText(parent, text))
            return ResultWhenMissing(demanded);
        // This test has to come before the parse, which writes straight into the value.
        if (quarn::param::TStrictReading::IsDamagedInt(GetKey(), text))
            return false;
        ParseIntText(text, value);
        return true;
    });
}

bool TColorParam::LoadNode(TXmlNode* element)
{
    return guarded([&] {
        QString text;
        // The text is tested only once it has been read. There is no demanded flag here, so an
        // element that yields no text is a plain failure.
        if (!ReadNodeText(element, text) || quarn::param::TStrictReading::IsDamagedInt(GetKey(), text))
            return false;
        ParseIntText(text, value);
        return true;
    });
}

bool TColorParam::Save(TXmlNode* parent)
{
    return WriteXmlInt(parent, value);
}

// ---------------------------------------------------------------------------
// Symbol

TSymbolParam::~TSymbolParam() = default;

QString TSymbolParam::SymbolToText(int32_t symbol)
{
    // Keeps the table index in range: -1 or 9 is written under the name of Undefined, so such a
    // number does not survive a save and a load.
    if (symbol < 0 || symbol >= static_cast<int32_t>(kSymbolNames.size()))
        symbol = Undefined;
    return QString::fromUtf16(kSymbolNames[static_cast<size_t>(symbol)]);
}

int32_t TSymbolParam::TextToSymbol(const QString& text)
{
    for (size_t i = 0; i < kSymbolNames.size(); ++i) {
        if (text == QStringView(kSymbolNames[i]))
            return static_cast<int32_t>(i);
    }
    // Unknown and empty text become Circle, not Undefined; "undefined" itself is found in the
    // table and gives 0.
    return Circle;
}

bool TSymbolParam::LoadJson(TJsonObject* object, bool demanded)
{
    return guarded([&] {
        if (!HasJsonMember(object))
            return ResultWhenMissing(demanded);
        // No strict test is made for JSON, so an unknown name becomes Circle here without being
        // noted.
        value = TextToSymbol(object->GetString(GetKey(), QString()));
        return true;
    });
}

bool TSymbolParam::LoadJsonValue(TBasicJsonObject* item)
{
    return guarded([&] {
        if (!item)
            return false;
        value = TextToSymbol(item->AsText());
        return true;
    });
}

bool TSymbolParam::SaveJson(TJsonObject* object)
{
    return WriteJsonText(object, SymbolToText(value));
}

bool TSymbolParam::SaveJsonValue(TBasicJsonArray* container)
{
    return WriteJsonTextValue(container, SymbolToText(value));
}

bool TSymbolParam::Load(TXmlNode* parent, bool demanded)
{
    return guarded([&] {
        QString text;
        if (!ReadXmlText(parent, text))
            return ResultWhenMissing(demanded);
        // Must precede the translation: once an unknown name has turned into Circle, the damage
        // can no longer be seen.
        if (isDamagedName(kSymbolNames, GetKey(), text))
            return false;
        value = TextToSymbol(text);
        return true;
    });
}

bool TSymbolParam::LoadNode(TXmlNode* element)
{
    return guarded([&] {
        QString text;
        if (!ReadNodeText(element, text) || isDamagedName(kSymbolNames, GetKey(), text))
            return false;
        value = TextToSymbol(text);
        return true;
    });
}

bool TSymbolParam::Save(TXmlNode* parent)
{
    return WriteXmlText(parent, SymbolToText(value));
}

// ---------------------------------------------------------------------------
// Pen

TPenParam::~TPenParam() = default;

QString TPenParam::StyleToText(int32_t style)
{
    // Style 5 or -1 is written under the name of StyleNone.
    if (style < 0 || style >= static_cast<int32_t>(kStyleNames.size()))
        style = StyleNone;
    return QString::fromUtf16(kStyleNames[static_cast<size_t>(style)]);
}

int32_t TPenParam::TextToStyle(const QString& text)
{
    for (size_t i = 0; i < kStyleNames.size(); ++i) {
        if (text == QStringView(kStyleNames[i]))
            return static_cast<int32_t>(i);
    }
    // Reached for empty text as well, which is how a pen without a style becomes solid.
    return StyleSolid;
}

bool TPenParam::LoadJsonBody(TJsonObject* object)
{
    if (!object)
        return false;
    // The fallbacks differ: width keeps what the pen already had, whereas colour goes to 0 and
    // style to solid, whatever they were before.
    Width = object->GetInteger(QStringLiteral("width"), Width);
    Color = object->GetInteger(QStringLiteral("color"), 0);
    Style = TextToStyle(object->GetString(QStringLiteral("style"), QString()));
    return true;
}

bool TPenParam::SaveJsonBody(TJsonObject* object)
{
    // The chain stops at the first member that cannot be added; those added before it stay in the
    // object.
    return object && object->AddInteger(QStringLiteral("width"), Width) &&
           object->AddInteger(QStringLiteral("color"), Color) &&
           object->AddString(QStringLiteral("style"), StyleToText(Style));
}

bool TPenParam::LoadBody(TXmlNode* element)
{
    if (!element)
        return false;
    // Under a strict reading a damaged width or colour, or a style name
    // outside the table, fails the pen; an empty or missing style is solid.
    for (const QString& name : {QStringLiteral("width"), QStringLiteral("color")}) {
        // A missing child is not damage. The note carries a path, so a pen with the key "grid"
        // reports "grid/width".
        if (TXmlNode* child = element->FindChild(name);
            child && quarn::param::TStrictReading::IsDamagedInt(GetKey() + u'/' + name, child->text))
            return false;
    }
    if (TXmlNode* child = element->FindChild(QStringLiteral("style"));
        child && isDamagedName(kStyleNames, GetKey() + QStringLiteral("/style"), child->text))
        return false;
    // Assignment starts only after all three children have passed, so a damaged pen keeps its old
    // width, colour and style together. The fallbacks are those of the JSON body.
    Width = quarn::param::ReadChildInt(element, QStringLiteral("width"), Width);
    Color = quarn::param::ReadChildInt(element, QStringLiteral("color"), 0);
    Style = TextToStyle(quarn::param::ReadChildText(element, QStringLiteral("style"), QString()));
    return true;
}

bool TPenParam::SaveBody(TXmlNode* element)
{
    return element && element->AddTextChild(QStringLiteral("width"), IntToDisplayText(Width)) &&
           element->AddTextChild(QStringLiteral("color"), QString::number(Color)) &&
           element->AddTextChild(QStringLiteral("style"), StyleToText(Style));
}

} // namespace quarn::graph
