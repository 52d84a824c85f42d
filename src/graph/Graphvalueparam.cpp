/*
 * Reads and writes the two small value groups of the layout, a font and a point, as fields of a
 * JSON object or as child elements of an XML node. The four body methods of each type must agree
 * on the field names, since what one writes another looks up by name. XML reading works in two
 * passes, first checking the texts under the strict reading and then assigning, whereas JSON
 * reading assigns straight away. All eight bodies return false for a null object or element.
 */
#include "graph/Graphvalueparam.h"

#include "dataio/Jsonitem.h"
#include "dataio/Xmldocument.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

namespace quarn::graph {

using quarn::param::ReadChildInt;
using quarn::param::ReadChildText;

namespace {

// A boolean child read by the text-to-boolean rule; fallback when missing.
bool childFlag(TXmlNode* element, const QString& name, bool fallback)
{
    // Only a missing child gives the fallback; a child that is present, even with empty text, is
    // decided by TextToBool.
    TXmlNode* child = element->FindChild(name);
    return child ? TextToBool(child->text) : fallback;
}

QString boolText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// ---------------------------------------------------------------------------
// Font

TFontParam::~TFontParam() = default;

// Fields that are absent keep their current values, which is how defaults set by the owner
// survive, such as the title's font size. Colour is the exception: without "color" it becomes 0,
// whatever it was before.
bool TFontParam::LoadJsonBody(TJsonObject* object)
{
    if (!object)
        return false;
    FaceName = object->GetString(QStringLiteral("face_name"), FaceName);
    SetSize(object->GetFloat(QStringLiteral("point"), GetSize()));
    Color = object->GetInteger(QStringLiteral("color"), 0);
    Bold = object->GetBoolean(QStringLiteral("bold"), Bold);
    Italic = object->GetBoolean(QStringLiteral("italic"), Italic);
    Underline = object->GetBoolean(QStringLiteral("under_line"), Underline);
    return true;
}

// The chain stops at the first field that fails, and the leading test keeps a null object from
// being used. Fields added before the failure stay in the object.
bool TFontParam::SaveJsonBody(TJsonObject* object)
{
    return object && object->AddString(QStringLiteral("face_name"), FaceName) &&
           object->AddFloat(QStringLiteral("point"), GetSize()) && object->AddInteger(QStringLiteral("color"), Color) &&
           object->AddBoolean(QStringLiteral("bold"), Bold) && object->AddBoolean(QStringLiteral("italic"), Italic) &&
           object->AddBoolean(QStringLiteral("under_line"), Underline);
}

// All checks come before the first assignment, so a font that fails here still has all its old
// values. Keep that order when adding a field.
bool TFontParam::LoadBody(TXmlNode* element)
{
    if (!element)
        return false;
    // Under a strict reading a damaged colour or size fails the font.
    if (TXmlNode* child = element->FindChild(QStringLiteral("color"));
        child && quarn::param::TStrictReading::IsDamagedInt(GetKey() + QStringLiteral("/color"), child->text))
        return false;
    if (TXmlNode* child = element->FindChild(QStringLiteral("point"));
        child && quarn::param::TStrictReading::IsDamagedFloat(GetKey() + QStringLiteral("/point"), child->text))
        return false;
    // The name passed along is a path made of the font's key and the child, for example
    // "font/bold" for a font with the key "font". A missing child is not tested and so cannot fail
    // the load.
    for (const QString& flag : {QStringLiteral("bold"), QStringLiteral("italic"), QStringLiteral("under_line")}) {
        if (TXmlNode* child = element->FindChild(flag);
            child && quarn::param::TStrictReading::IsDamagedFlag(GetKey() + u'/' + flag, child->text))
            return false;
    }
    FaceName = ReadChildText(element, QStringLiteral("face_name"), FaceName);
    SetSize(quarn::param::ReadChildDouble(element, QStringLiteral("point"), GetSize()));
    // Falls back to 0 and not to the current colour, in step with the JSON reading.
    Color = ReadChildInt(element, QStringLiteral("color"), 0);
    Bold = childFlag(element, QStringLiteral("bold"), Bold);
    Italic = childFlag(element, QStringLiteral("italic"), Italic);
    Underline = childFlag(element, QStringLiteral("under_line"), Underline);
    return true;
}

// Flags are written as the words "true" and "false", which childFlag later hands to TextToBool.
bool TFontParam::SaveBody(TXmlNode* element)
{
    return element && element->AddTextChild(QStringLiteral("face_name"), FaceName) &&
           element->AddTextChild(QStringLiteral("point"), FormatFloatDecimalsDot(GetSize(), -1, false)) &&
           element->AddTextChild(QStringLiteral("color"), IntToDisplayText(Color)) &&
           element->AddTextChild(QStringLiteral("bold"), boolText(Bold)) &&
           element->AddTextChild(QStringLiteral("italic"), boolText(Italic)) &&
           element->AddTextChild(QStringLiteral("under_line"), boolText(Underline));
}

// ---------------------------------------------------------------------------
// Point

TPointParam::~TPointParam() = default;

// A missing coordinate is marked with NoValueInt and does not keep its old value: a point at 0, 0
// loaded from an object holding only x = 7 ends as 7 and NoValueInt.
bool TPointParam::LoadJsonBody(TJsonObject* object)
{
    if (!object)
        return false;
    x = object->GetInteger(QStringLiteral("x"), NoValueInt);
    y = object->GetInteger(QStringLiteral("y"), NoValueInt);
    return true;
}

bool TPointParam::SaveJsonBody(TJsonObject* object)
{
    return object && object->AddInteger(QStringLiteral("x"), x) && object->AddInteger(QStringLiteral("y"), y);
}

// Both coordinates are checked before either is set, so a damaged y leaves x unchanged too.
bool TPointParam::LoadBody(TXmlNode* element)
{
    if (!element)
        return false;
    // Under a strict reading a damaged coordinate fails the point.
    for (const QString& name : {QStringLiteral("x"), QStringLiteral("y")}) {
        if (TXmlNode* child = element->FindChild(name);
            child && quarn::param::TStrictReading::IsDamagedInt(GetKey() + u'/' + name, child->text))
            return false;
    }
    // Absent children get the same NoValueInt marker as in JSON, so both formats give the same
    // point.
    x = ReadChildInt(element, QStringLiteral("x"), NoValueInt);
    y = ReadChildInt(element, QStringLiteral("y"), NoValueInt);
    return true;
}

// Writes x before y and gives up at the first child that cannot be added.
bool TPointParam::SaveBody(TXmlNode* element)
{
    return element && element->AddTextChild(QStringLiteral("x"), IntToDisplayText(x)) &&
           element->AddTextChild(QStringLiteral("y"), IntToDisplayText(y));
}

} // namespace quarn::graph
