#include "foundation/Objectparam.h"

#include "dataio/Jsonitem.h"
#include "dataio/Xmldocument.h"
#include "platform/Quarnerror.h"

namespace quarn::param {

bool TBasicObjectParam::LoadJson(TJsonObject* object, bool demanded)
{
    TJsonObject* member = object ? object->GetObject(GetKey()) : nullptr;
    if (!member)
        return ResultWhenMissing(demanded);
    return LoadJsonBody(member);
}

bool TBasicObjectParam::LoadJsonValue(TBasicJsonObject*)
{
    throw EQuarnError(QStringLiteral("A parameter group cannot be read from a single JSON value"));
}

bool TBasicObjectParam::SaveJson(TJsonObject* object)
{
    try {
        TJsonObject* member = object ? object->AddObject(GetKey()) : nullptr;
        return member && SaveJsonBody(member);
    } catch (...) {
        return false;
    }
}

bool TBasicObjectParam::SaveJsonValue(TBasicJsonArray* container)
{
    try {
        TJsonObject* member = container ? container->AddUnnamedObject() : nullptr;
        return member && SaveJsonBody(member);
    } catch (...) {
        return false;
    }
}

bool TBasicObjectParam::Load(TXmlNode* parent, bool demanded)
{
    TXmlNode* child = parent ? parent->FindChild(GetKey()) : nullptr;
    if (!child)
        return ResultWhenMissing(demanded);
    return LoadBody(child);
}

bool TBasicObjectParam::LoadNode(TXmlNode* element)
{
    if (!IsKeyOf(element))
        return false;
    return LoadBody(element);
}

bool TBasicObjectParam::Save(TXmlNode* parent)
{
    try {
        TXmlNode* child = parent ? parent->AddChild(GetKey()) : nullptr;
        return child && SaveBody(child);
    } catch (...) {
        return false;
    }
}

bool TBasicObjectParam::LoadJsonObject(TJsonObject* object)
{
    try {
        return object && LoadJsonBody(object);
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------

TMeterParam::TMeterParam(const QString& key) : TBasicParam(key), value_(NoValueInt, KindMaskMeter) {}

bool TMeterParam::Load(TXmlNode* parent, bool demanded)
{
    const QString* text = FindXmlText(parent);
    if (!text)
        return ResultWhenMissing(demanded);
    value_.SetFromText(*text);
    return true;
}

bool TMeterParam::LoadNode(TXmlNode* element)
{
    QString text;
    if (!ReadNodeText(element, text))
        return false;
    value_.SetFromText(text);
    return true;
}

bool TMeterParam::Save(TXmlNode* parent)
{
    return WriteXmlText(parent, value_.GetText());
}

bool TDepthParam::Load(TXmlNode* parent, bool demanded)
{
    const QString* text = FindXmlText(parent);
    if (!text)
        return ResultWhenMissing(demanded);
    if (TStrictReading::IsDamagedFloat(GetKey(), *text))
        return false;
    value_ = TDepth(*text);
    return true;
}

bool TDepthParam::LoadNode(TXmlNode* element)
{
    QString text;
    if (!ReadNodeText(element, text) || TStrictReading::IsDamagedFloat(GetKey(), text))
        return false;
    value_ = TDepth(text);
    return true;
}

bool TDepthParam::Save(TXmlNode* parent)
{
    return WriteXmlText(parent, value_.GetText());
}

} // namespace quarn::param
