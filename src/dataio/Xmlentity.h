#pragma once
// The raw attribute text of an XML tag and the two helpers that translate
// between plain text and XML character content.
//
// A node keeps the attribute part of its tag as one text (for example
// a="1" b='x &amp; y'); values stay escaped inside it and one value is looked
// up each time it is asked for. None of these operations fails: a value that
// cannot be read counts as absent, and the helpers accept any text.

#include <QString>
#include <QStringList>

namespace quarn {

class TXmlAttribute {
public:
    TXmlAttribute() = default;
    explicit TXmlAttribute(const QString& text) : text_(text) {}
    // Not virtual: every parsed node holds one, and nothing derives from it.
    ~TXmlAttribute();
    TXmlAttribute(const TXmlAttribute&) = default;
    TXmlAttribute& operator=(const TXmlAttribute&) = default;

    const QString& GetText() const { return text_; }
    void SetText(const QString& text) { text_ = text; }
    bool IsEmpty() const { return text_.isEmpty(); }

    // The value of the attribute name with references decoded, or empty text
    // when it is absent. Only the first occurrence of name counts; a value
    // must be quoted with " or '.
    QString GetValue(const QString& name) const;
    // True when GetValue would find the attribute.
    bool HasValue(const QString& name) const;
    // Replaces the characters between the quotes of name by the escaped
    // value (quotes and everything else unchanged), or appends
    // name="value" (after one blank when the text is not empty).
    void SetValue(const QString& name, const QString& value);
    // Appends to list the blank-separated tokens of the text (quoted stretches
    // kept whole, quotes included), each trimmed; empty tokens are skipped.
    void Split(QStringList& list) const;
    // The same tokens as views into the attribute text, without a copy of
    // each: valid while the text is held and unchanged.
    void SplitViews(QList<QStringView>& list) const;

private:
    QString text_;
};

// Replaces ", &, ', < and > by their references, and CR and LF by the
// character references &#13; and &#10;, in one pass; an ampersand is always
// escaped, so a text holding "&amp;" becomes "&amp;amp;". Used for attribute
// values, which then read back as they were.
QString EscapeXml(const QString& text);

// Appends the reference of c when c is one of those five marks and says so;
// appends nothing otherwise. Shared by the escapes of attributes and texts.
inline bool AppendXmlMark(QString& out, QChar c)
{
    switch (c.unicode()) {
    case u'"':
        out += u"&quot;";
        return true;
    case u'&':
        out += u"&amp;";
        return true;
    case u'\'':
        out += u"&apos;";
        return true;
    case u'<':
        out += u"&lt;";
        return true;
    case u'>':
        out += u"&gt;";
        return true;
    default:
        return false;
    }
}

// Replaces, in one pass from the first character, the five named references
// (&amp; &lt; &gt; &apos; &quot;) and the numeric character references
// (&#1234; and &#x9AD9;) by their characters. Everything else is copied: an
// ampersand that begins no reference, an unknown entity name, and a numeric
// reference that names no character (zero, a surrogate, above U+10FFFF).
// Because the pass never re-reads what it produced, "&amp;#65;" gives "&#65;".
QString DecodeEntities(const QString& text);

} // namespace quarn
