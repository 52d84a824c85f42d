#pragma once
// One-line texts of XML elements and JSON items, so that a test can compare
// a stored form whole: <k a="1">text<c>x</c></k> and {"k":{"a":true,"b":3}}.

#include "dataio/Jsonitem.h"
#include "dataio/Xmldocument.h"

#include <QString>

namespace treetext {

inline QString xml(const quarn::TXmlNode* node)
{
    if (!node)
        return QStringLiteral("<null>");
    QString out = u'<' + node->name;
    if (!node->attributes.GetText().isEmpty())
        out += u' ' + node->attributes.GetText();
    out += u'>' + node->text;
    for (int i = 0; i < node->GetCount(); ++i)
        out += xml(node->GetChild(i));
    return out + QStringLiteral("</") + node->name + u'>';
}

// The children of node, one after the other.
inline QString children(const quarn::TXmlNode* node)
{
    QString out;
    for (int i = 0; i < node->GetCount(); ++i)
        out += xml(node->GetChild(i));
    return out;
}

inline QString json(const quarn::TBasicJsonObject* item)
{
    using namespace quarn;
    QString out;
    if (!item->key.isEmpty())
        out += u'"' + item->key + QStringLiteral("\":");
    if (auto* container = dynamic_cast<const TBasicJsonArray*>(item)) {
        const bool isObject = item->kind == TJsonObject::Kind;
        out += isObject ? u'{' : u'[';
        for (int i = 0; i < container->GetCount(); ++i)
            out += (i ? QStringLiteral(",") : QString()) + json(container->GetItem(i));
        return out + (isObject ? u'}' : u']');
    }
    if (auto* s = dynamic_cast<const TJsonString*>(item))
        return out + u'"' + s->value + u'"';
    if (auto* n = dynamic_cast<const TJsonInteger*>(item))
        return out + QString::number(n->value);
    if (auto* b = dynamic_cast<const TJsonBoolean*>(item))
        return out + (b->value ? QStringLiteral("true") : QStringLiteral("false"));
    if (auto* f = dynamic_cast<const TJsonFloat*>(item))
        return out + QString::number(f->value, 'g', 17);
    return out + QStringLiteral("?");
}

// The members of an object, one after the other, inside braces.
inline QString members(const quarn::TJsonObject& object)
{
    QString out = QStringLiteral("{");
    for (int i = 0; i < object.GetCount(); ++i)
        out += (i ? QStringLiteral(",") : QString()) + json(object.GetItem(i));
    return out + u'}';
}

} // namespace treetext
