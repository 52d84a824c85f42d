#include "dataio/Xmlentity.h"

#include <algorithm>

#include <QStringView>

namespace quarn {

namespace {

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Separators between attributes. Tags may be broken over lines, so line
// breaks separate like blanks and tabs.
bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

struct ValueSpan {
    qsizetype begin = -1; // first character after the opening quote
    qsizetype end = -1;   // position of the closing quote
};

// Finds the value of name in an attribute text. Only the first candidate
// occurrence of name counts; when it is not followed by = and a quoted value
// the attribute is absent, and no later candidate is tried.
ValueSpan findValue(const QString& text, const QString& name)
{
    const qsizetype n = text.size();
    const qsizetype len = name.size();
    if (len == 0)
        return {};
    QChar quote; // null when outside a quoted stretch
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote && text[i - 1] != u'\\')
                quote = QChar();
            continue;
        }
        if (isQuote(c)) {
            quote = c;
            continue;
        }
        const bool atStart = i == 0 || isSeparator(text[i - 1]);
        if (!atStart || i + len >= n || QStringView(text).mid(i, len) != name)
            continue;
        const QChar after = text[i + len];
        if (!isSeparator(after) && after != u'=')
            continue;
        // The first candidate decides.
        qsizetype p = i + len;
        while (p < n && isSeparator(text[p]))
            ++p;
        if (p >= n || text[p] != u'=')
            return {};
        ++p;
        while (p < n && isSeparator(text[p]))
            ++p;
        if (p >= n || !isQuote(text[p]))
            return {};
        const QChar open = text[p];
        const qsizetype close = text.indexOf(open, p + 1);
        if (close < 0)
            return {};
        return {p + 1, close};
    }
    return {};
}

// Value of a hexadecimal or decimal digit, or -1.
int digitValue(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (hex && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (hex && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads a numeric character reference starting at the "&" at position i.
// Returns the number of characters it spans (0 when there is none) and the
// code point.
qsizetype readCharReference(const QString& text, qsizetype i, char32_t& codePoint)
{
    const qsizetype n = text.size();
    qsizetype p = i + 2; // after "&#"
    const bool hex = p < n && (text[p] == u'x' || text[p] == u'X');
    if (hex)
        ++p;
    const qsizetype firstDigit = p;
    char32_t value = 0;
    while (p < n) {
        const int d = digitValue(text[p], hex);
        if (d < 0)
            break;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
        if (value > 0x10FFFF)
            return 0; // names no character; also keeps the value from wrapping
        ++p;
    }
    if (p == firstDigit || p >= n || text[p] != u';')
        return 0;
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return p + 1 - i;
}

struct NamedReference {
    QStringView name; // between "&" and ";"
    QChar character;
};

} // namespace

TXmlAttribute::~TXmlAttribute() = default;

QString TXmlAttribute::GetValue(const QString& name) const
{
    const ValueSpan span = findValue(text_, name);
    if (span.begin < 0)
        return QString();
    return DecodeEntities(text_.mid(span.begin, span.end - span.begin));
}

bool TXmlAttribute::HasValue(const QString& name) const
{
    return findValue(text_, name).begin >= 0;
}

void TXmlAttribute::SetValue(const QString& name, const QString& value)
{
    const QString escaped = EscapeXml(value);
    const ValueSpan span = findValue(text_, name);
    if (span.begin >= 0) {
        text_.replace(span.begin, span.end - span.begin, escaped);
        return;
    }
    if (!text_.isEmpty())
        text_ += u' ';
    text_ += name + u"=\"" + escaped + u'"';
}

namespace {

// The tokens of an attribute text, each handed to add as a view into it.
template <typename Add> void splitTokens(const QString& text, Add&& add)
{
    const char16_t* const p = reinterpret_cast<const char16_t*>(text.constData());
    auto flush = [&](qsizetype b, qsizetype e) {
        while (b < e && p[b] <= 0x20)
            ++b;
        while (e > b && p[e - 1] <= 0x20)
            --e;
        if (e > b)
            add(QStringView(p + b, e - b));
    };
    const qsizetype n = text.size();
    char16_t quote = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (quote != 0) {
            if (c == quote && p[i - 1] != u'\\')
                quote = 0;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u' ') {
            flush(start, i);
            start = i + 1;
        }
    }
    flush(start, n);
}

} // namespace

void TXmlAttribute::Split(QStringList& list) const
{
    splitTokens(text_, [&list](QStringView token) { list.append(token.toString()); });
}

void TXmlAttribute::SplitViews(QList<QStringView>& list) const
{
    splitTokens(text_, [&list](QStringView token) { list.append(token); });
}

QString EscapeXml(const QString& text)
{
    // Most values (numbers, names) hold nothing to escape: a save writes
    // hundreds of thousands of them, and they are shared instead of copied.
    const auto special = [](QChar c) {
        return c == u'"' || c == u'&' || c == u'\'' || c == u'<' || c == u'>' || c == u'\r' || c == u'\n';
    };
    if (std::none_of(text.begin(), text.end(), special))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        if (AppendXmlMark(out, c))
            continue;
        // A line end as it stands would be read back as CR LF (the read
        // makes every line end one), and as a blank by other readers.
        if (c == u'\r')
            out += u"&#13;";
        else if (c == u'\n')
            out += u"&#10;";
        else
            out += c;
    }
    return out;
}

QString DecodeEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    static const NamedReference named[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"apos", u'\''}, {u"quot", u'"'},
    };
    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && text[i + 1] == u'#') {
            char32_t codePoint = 0;
            const qsizetype span = readCharReference(text, i, codePoint);
            if (span > 0) {
                if (codePoint > 0xFFFF) {
                    out += QChar(QChar::highSurrogate(codePoint));
                    out += QChar(QChar::lowSurrogate(codePoint));
                } else {
                    out += QChar(static_cast<char16_t>(codePoint));
                }
                i += span;
                continue;
            }
        } else {
            bool matched = false;
            for (const NamedReference& ref : named) {
                const qsizetype end = i + 1 + ref.name.size();
                if (end < n && text[end] == u';' && QStringView(text).mid(i + 1, ref.name.size()) == ref.name) {
                    out += ref.character;
                    i = end + 1;
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace quarn
