#include "dataio/Xmlparser.h"

#include "dataio/Errorlist.h"
#include "platform/Inputlimits.h"
#include "platform/Textutil.h"

#include <QHash>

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


bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The position of the ">" that closes the tag beginning at the "<" at s, or
// -1 when none does (the message is then recorded).
qsizetype findTagEnd(const QChar* text, qsizetype s, qsizetype length)
{
    const bool comment = s + 3 < length && text[s + 1] == u'!' && text[s + 2] == u'-' && text[s + 3] == u'-';
    char16_t quote = 0; // 0 outside a quoted stretch
    for (qsizetype p = s + 1; p < length; ++p) {
        const char16_t c = text[p].unicode();
        if (c == u'>') {
            const bool commentEnd = comment && p - s > 5 && text[p - 1] == u'-' && text[p - 2] == u'-';
            if (commentEnd || quote == 0)
                return p;
        } else if (quote == 0) {
            if (c == u'"' || c == u'\'')
                quote = c;
        } else if (c == quote) {
            quote = 0;
        }
    }
    AddXmlErrorMessage(QStringLiteral("タグが閉じていません"));
    return -1;
}

// Name and attribute text of a tag from "<" to ">", as views into it.
void splitTag(QStringView tag, QStringView& name, QStringView& attributes)
{
    const qsizetype last = tag.size() - 1; // the closing ">"
    qsizetype start = 1;
    if (tag.size() > 2 && (tag[1] == u'!' || tag[1] == u'/' || tag[1] == u'?'))
        start = 2;
    for (qsizetype i = start; i < last; ++i) {
        if (isTagSeparator(tag[i])) {
            name = tag.mid(start, i - start);
            attributes = platform::trimControlView(tag.mid(i, last - i));
            return;
        }
    }
    name = start < last ? tag.mid(start, last - start) : QStringView();
    attributes = QStringView();
}

// One string per distinct short text, as with the names: stored documents
// repeat the same flags, kinds, counts and depths in every row, and each
// text held on its own is an allocation and a free. Long texts and texts
// beyond the table's room are held on their own as before.
class TTextTable {
public:
    QString Get(QStringView text)
    {
        if (text.size() > kLongestShared)
            return text.toString();
        const auto found = texts_.constFind(text);
        if (found != texts_.constEnd())
            return *found;
        QString held = text.toString();
        if (texts_.size() < kMostShared)
            texts_.insert(QStringView(held), held);
        return held;
    }

private:
    static constexpr qsizetype kLongestShared = 24;
    static constexpr qsizetype kMostShared = 4096;
    QHash<QStringView, QString> texts_;
};

// Adds a text segment to the element's text as NormalizeText and
// DecodeEntities would give it. Most segments hold neither a reference nor a
// run of blanks, and are appended as they stand without a copy of their own.
void appendSegment(QString& target, QStringView segment, TTextTable& texts)
{
    const QStringView inner = platform::trimControlView(segment);
    if (inner.isEmpty())
        return;
    bool plain = true;
    bool lastBlank = false;
    for (const QChar c : inner) {
        const bool blank = isBlankOrTab(c);
        if (c == u'&' || (blank && lastBlank)) {
            plain = false;
            break;
        }
        lastBlank = blank;
    }
    if (plain) {
        if (target.isEmpty())
            target = texts.Get(inner);
        else
            target += inner;
        return;
    }
    const QString decoded = DecodeEntities(TXmlData::NormalizeText(inner));
    if (!decoded.isEmpty())
        target += decoded;
}

// One string per distinct element name: delivered files repeat a few hundred
// names tens of thousands of times, and shared copies spare an allocation
// and the memory of each. The keys view the values' own characters, which
// stay put while the table holds them.
class TNameTable {
public:
    const QString& Get(QStringView name)
    {
        const auto found = names_.constFind(name);
        if (found != names_.constEnd())
            return *found;
        const QString held = name.toString();
        return *names_.insert(QStringView(held), held);
    }

private:
    QHash<QStringView, QString> names_;
};

bool parseText(TXmlNode& root, const QString& source)
{
    const qsizetype length = source.size();
    const QChar* const text = source.constData();
    const QStringView whole(source);
    TXmlNode* open = &root;
    int depth = 0;
    qsizetype textStart = 0;
    TNameTable names;
    TTextTable texts;
    // The tree costs far more per node than the text per tag: a text of
    // nothing but empty elements must not take memory out of proportion.
    const qint64 nodeBudget =
        std::min<qint64>(limits::XmlMaxNodes, limits::XmlNodeAllowance + qint64(length) / limits::XmlCharactersPerNode);
    qint64 nodes = 0;
    for (qsizetype pos = 0; pos < length; ++pos) {
        const char16_t c = text[pos].unicode();
        if (c != u'<') {
            if (c == u'>')
                return AddXmlErrorMessage(QStringLiteral("予期しない位置に>が存在します"));
            continue;
        }

        if (pos > textStart)
            appendSegment(open->text, whole.mid(textStart, pos - textStart), texts);
        const qsizetype tagEnd = findTagEnd(text, pos, length);
        if (tagEnd < 0)
            return false;
        const QStringView tag = whole.mid(pos, tagEnd - pos + 1);
        pos = tagEnd;
        textStart = pos + 1;

        QStringView name;
        QStringView attributes;
        splitTag(tag, name, attributes);
        const QChar marker = tag[1];
        if (marker == u'/') {
            if (name != open->name)
                return AddXmlErrorMessage(u"終了タグが一致しません(" + name.toString() + u')');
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
        if (marker == u'?') {
            TXmlNode* child = open->AddChild(names.Get(name));
            child->kind = XmlKindInstruction;
            if (attributes.isEmpty()) {
                // <?name?>: the closing "?" stuck to the name.
                if (child->name.endsWith(u'?'))
                    child->name.chop(1);
            } else {
                child->attributes.SetText(platform::trimControlView(attributes.chopped(1)).toString());
            }
        } else if (marker == u'!') {
            TXmlNode* child = open->AddChild(names.Get(name));
            child->kind = XmlKindDeclaration;
            child->attributes.SetText(attributes.toString());
        } else if (tag[tag.size() - 2] == u'/') {
            // Empty element: the slash ends the name or the attribute text.
            if (attributes.isEmpty()) {
                if (name.endsWith(u'/'))
                    name.chop(1);
            } else {
                attributes = platform::trimControlView(attributes.chopped(1));
            }
            TXmlNode* child = open->AddChild(names.Get(name));
            if (!attributes.isEmpty())
                child->attributes.SetText(attributes.toString());
        } else {
            if (depth >= XmlMaxNestingDepth)
                return AddXmlErrorMessage(QStringLiteral("XMLのネストが深すぎます"));
            TXmlNode* child = open->AddChild(names.Get(name));
            if (!attributes.isEmpty())
                child->attributes.SetText(attributes.toString());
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
    renewPool();
    encoding_ = encoding;
    try {
        return parseText(root_, text);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

QString TXmlData::ReadTag(const QString& text, qsizetype& pos, qsizetype length, bool& ok)
{
    const qsizetype end = findTagEnd(text.constData(), pos, length);
    ok = end >= 0;
    if (!ok)
        return QString();
    const qsizetype s = pos;
    pos = end;
    return text.mid(s, end - s + 1);
}

void TXmlData::SplitTag(const QString& tag, QString& name, QString& attributes)
{
    QStringView nameView;
    QStringView attributeView;
    splitTag(tag, nameView, attributeView);
    name = nameView.toString();
    attributes = attributeView.toString();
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
