#include "dataio/Xmlparser.h"

#include "dataio/Errorlist.h"
#include "platform/Inputlimits.h"

#include <algorithm>
#include <new>

namespace quarn {

namespace {

bool isTagSeparator(QChar c)
{
    // A tag broken over lines is well-formed XML: a line break after the name
    // ends it like a blank does.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

QString trimControl(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    return text.mid(b, e - b).toString();
}

bool parseText(TXmlNode& root, const QString& text)
{
    const qsizetype length = text.size();
    TXmlNode* open = &root;
    int depth = 0;
    qsizetype textStart = 0;
    // The tree costs far more per node than the text per tag: a text of
    // nothing but empty elements must not take memory out of proportion.
    const qint64 nodeBudget =
        std::min<qint64>(limits::XmlMaxNodes, limits::XmlNodeAllowance + qint64(length) / limits::XmlCharactersPerNode);
    qint64 nodes = 0;
    for (qsizetype pos = 0; pos < length; ++pos) {
        const QChar c = text[pos];
        if (c == u'>')
            return AddXmlErrorMessage(QStringLiteral("予期しない位置に>が存在します"));
        if (c != u'<')
            continue;

        if (pos > textStart) {
            const QString segment =
                DecodeEntities(TXmlData::NormalizeText(QStringView(text).mid(textStart, pos - textStart)));
            if (!segment.isEmpty())
                open->text += segment;
        }
        bool ok = true;
        const QString tag = TXmlData::ReadTag(text, pos, length, ok);
        if (!ok)
            return false;
        textStart = pos + 1;

        const QChar marker = tag[1];
        if (marker == u'/') {
            const QString name = TXmlData::GetTagName(tag);
            if (name != open->name)
                return AddXmlErrorMessage(u"終了タグが一致しません(" + name + u')');
            if (open == &root)
                return AddXmlErrorMessage(QStringLiteral("XMLのネスト構造が異常です"));
            open = open->GetParent();
            --depth;
            continue;
        }
        if (marker == u'!' && tag.size() > 4 && tag[2] == u'-' && tag[3] == u'-')
            continue; // comment

        if (++nodes > nodeBudget)
            return AddXmlErrorMessage(QStringLiteral("XMLファイルが大きすぎます"));
        QString name;
        QString attributes;
        TXmlData::SplitTag(tag, name, attributes);
        if (marker == u'?') {
            TXmlNode* child = open->AddChild(name);
            child->kind = XmlKindInstruction;
            if (attributes.isEmpty()) {
                // <?name?>: the closing "?" stuck to the name.
                if (child->name.endsWith(u'?'))
                    child->name.chop(1);
            } else {
                child->attributes.SetText(trimControl(QStringView(attributes).chopped(1)));
            }
        } else if (marker == u'!') {
            TXmlNode* child = open->AddChild(name);
            child->kind = XmlKindDeclaration;
            child->attributes.SetText(attributes);
        } else if (tag[tag.size() - 2] == u'/') {
            // Empty element: the slash ends the name or the attribute text.
            if (attributes.isEmpty()) {
                if (name.endsWith(u'/'))
                    name.chop(1);
            } else {
                attributes = trimControl(QStringView(attributes).chopped(1));
            }
            TXmlNode* child = open->AddChild(name);
            child->attributes.SetText(attributes);
        } else {
            if (depth >= XmlMaxNestingDepth)
                return AddXmlErrorMessage(QStringLiteral("XMLのネストが深すぎます"));
            TXmlNode* child = open->AddChild(name);
            child->attributes.SetText(attributes);
            open = child;
            ++depth;
        }
    }
    if (open != &root)
        return AddXmlErrorMessage(u"終了タグがありません(" + open->name + u')');
    return true;
}

} // namespace

bool TXmlData::Parse(const QString& text, int encoding)
{
    root_.ClearChildren();
    encoding_ = encoding;
    try {
        return parseText(root_, text);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

QString TXmlData::ReadTag(const QString& text, qsizetype& pos, qsizetype length, bool& ok)
{
    const qsizetype s = pos;
    const bool comment = s + 3 < length && text[s + 1] == u'!' && text[s + 2] == u'-' && text[s + 3] == u'-';
    QChar quote; // null outside a quoted stretch
    for (qsizetype p = s + 1; p < length; ++p) {
        const QChar c = text[p];
        if (c == u'>') {
            const bool commentEnd = comment && p - s > 5 && text[p - 1] == u'-' && text[p - 2] == u'-';
            if (commentEnd || quote.isNull()) {
                pos = p;
                ok = true;
                return text.mid(s, p - s + 1);
            }
        } else if (quote.isNull()) {
            if (c == u'"' || c == u'\'')
                quote = c;
        } else if (c == quote) {
            quote = QChar();
        }
    }
    ok = false;
    AddXmlErrorMessage(QStringLiteral("タグが閉じていません"));
    return QString();
}

void TXmlData::SplitTag(const QString& tag, QString& name, QString& attributes)
{
    const qsizetype last = tag.size() - 1; // the closing ">"
    qsizetype start = 1;
    if (tag.size() > 2 && (tag[1] == u'!' || tag[1] == u'/' || tag[1] == u'?'))
        start = 2;
    for (qsizetype i = start; i < last; ++i) {
        if (isTagSeparator(tag[i])) {
            name = tag.mid(start, i - start);
            attributes = trimControl(QStringView(tag).mid(i, last - i));
            return;
        }
    }
    name = start < last ? tag.mid(start, last - start) : QString();
    attributes.clear();
}

QString TXmlData::GetTagName(const QString& tag)
{
    QString name;
    QString attributes;
    SplitTag(tag, name, attributes);
    return name;
}

QString TXmlData::NormalizeText(QStringView segment)
{
    // Trimming first gives the same result as reducing first (the reduction
    // only drops blanks that follow a blank) and spares the whitespace-only
    // segments between tags any allocation.
    qsizetype b = 0;
    qsizetype e = segment.size();
    while (b < e && segment[b].unicode() <= 0x20)
        ++b;
    while (e > b && segment[e - 1].unicode() <= 0x20)
        --e;
    if (b == e)
        return QString();
    const QStringView inner = segment.mid(b, e - b);
    QString out;
    out.reserve(inner.size());
    bool lastBlank = false;
    for (const QChar c : inner) {
        const bool blank = c == u' ' || c == u'\t';
        if (blank && lastBlank)
            continue;
        out += c;
        lastBlank = blank;
    }
    return out;
}

} // namespace quarn
