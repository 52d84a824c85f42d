/*
 * Checks the text layer under the XML reader and writer: attribute lookup and editing on the raw
 * text of a tag, splitting that text into tokens, and escaping and decoding of entities. The tests
 * are mostly tables of inputs with the exact result expected, and they share no state, so a case
 * can be added without regard to order. Attribute text is held in escaped form, and GetValue gives
 * the decoded value; the SetValue and round-trip tests tie the two directions together.
 */
#include "dataio/Xmlentity.h"

#include <gtest/gtest.h>

using quarn::DecodeEntities;
using quarn::EscapeXml;
using quarn::TXmlAttribute;
using namespace Qt::StringLiterals;

namespace {

// One lookup of name in the text of a tag. An absent attribute expects an empty value, so present
// is what tells it from an attribute that is there but empty.
struct ValueCase {
    const char16_t* attributes;
    const char16_t* name;
    bool present;
    const char16_t* value;
};

} // namespace

TEST(XmlAttribute, GetValueFindsOnlyTheFirstQuotedCandidate)
{
    // In a='x b=1' b='2' the first b follows a blank but lies inside the quotes of a, so the
    // lookup must pass over it and give 2.
    const ValueCase cases[] = {
        {u"a=\"1\" b='2'", u"b", true, u"2"},   // apostrophes quote too
        {u"a = \"1\"", u"a", true, u"1"},       // blanks around "="
        {u"a\t=\t'1'", u"a", true, u"1"},       // tabs as well
        {u"a=1", u"a", false, u""},             // unquoted
        {u"ab=\"1\"", u"b", false, u""},        // must start the text or follow a blank
        {u"a='x b=1' b='2'", u"b", true, u"2"}, // no candidate inside a quoted value
        {u"a b=\"2\"", u"a", false, u""},       // no "=": absent, no later candidate tried
        {u"x=\"1\" x=\"2\"", u"x", true, u"1"},
        {u"a=\"\"", u"a", true, u""},
        {u"a=\"1", u"a", false, u""},               // no closing quote
        {u"a=\"x\\\" b=\\\"2\"", u"b", false, u""}, // \" does not end a quoted stretch
        {u"A=\"1\"", u"a", false, u""},             // case-sensitive
        {u"a=\"1\"\r\n b=\"2\"", u"b", true, u"2"},
        {u"a=\"1\"\r\nb=\"2\"", u"b", true, u"2"}, // a tag broken over lines
        {u"a=\"&lt;tag&gt; &amp;amp;\"", u"a", true, u"<tag> &amp;"},
        {u"a=\"1\"", u"", false, u""},
    };
    for (const ValueCase& c : cases) {
        const TXmlAttribute attribute(QString::fromUtf16(c.attributes));
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(attribute.GetText().toStdString() + " / " + name.toStdString());
        // Both calls are needed: GetValue gives an empty string for a="" and for a missing name
        // alike, and only HasValue differs.
        EXPECT_EQ(attribute.HasValue(name), c.present);
        EXPECT_EQ(attribute.GetValue(name), QString::fromUtf16(c.value));
    }
}

// A replacement changes only what stands between the quotes, keeping the quote character and the
// blanks around the equals sign; an appended attribute gets double quotes, with a blank before it
// if text precedes.
TEST(XmlAttribute, SetValueReplacesBetweenQuotesOrAppends)
{
    struct Case {
        const char16_t* before;
        const char16_t* name;
        const char16_t* value;
        const char16_t* after;
    } cases[] = {
        {u"a='1'", u"a", u"x<y", u"a='x&lt;y'"},
        {u"", u"a", u"x<y", u"a=\"x&lt;y\""},
        {u"b='2'", u"a", u"x<y", u"b='2' a=\"x&lt;y\""},
        {u"a = \"1\" b='2'", u"a", u"", u"a = \"\" b='2'"},
        {u"a='1' b='2'", u"b", u"\"&'", u"a='1' b='&quot;&amp;&apos;'"},
    };
    for (const Case& c : cases) {
        TXmlAttribute attribute(QString::fromUtf16(c.before));
        attribute.SetValue(QString::fromUtf16(c.name), QString::fromUtf16(c.value));
        EXPECT_EQ(attribute.GetText(), QString::fromUtf16(c.after));
        // The text above must hold the escaped form, while reading it back must give the value as
        // it was passed in.
        EXPECT_EQ(attribute.GetValue(QString::fromUtf16(c.name)), QString::fromUtf16(c.value));
    }
}

TEST(XmlAttribute, SplitKeepsQuotedStretchesWhole)
{
    QStringList tokens;
    // The two blanks after x must not give an empty token between them.
    TXmlAttribute(QStringLiteral("x  'a b' c")).Split(tokens);
    EXPECT_EQ(tokens, QStringList({u"x"_s, u"'a b'"_s, u"c"_s}));

    tokens.clear();
    TXmlAttribute(QStringLiteral("ボーリング情報 SYSTEM \"BED0400.DTD\"")).Split(tokens);
    EXPECT_EQ(tokens, QStringList({u"ボーリング情報"_s, u"SYSTEM"_s, u"\"BED0400.DTD\""_s}));

    // Only U+0020 separates; a tab stays inside its token.
    tokens = QStringList{u"kept"_s};
    // Split appends to the list it is given, so the earlier entry stays, and the blank at the end
    // adds no token.
    TXmlAttribute(QStringLiteral("a\tb ")).Split(tokens);
    EXPECT_EQ(tokens, QStringList({u"kept"_s, u"a\tb"_s}));

    tokens.clear();
    TXmlAttribute().Split(tokens);
    EXPECT_TRUE(tokens.isEmpty());
}

TEST(XmlAttribute, SplitViewsGivesTheTokensSplitGives)
{
    // Each case with the tokens both forms must give: quotes kept, a quote
    // after a backslash not closing its stretch, an unclosed stretch running
    // to the end, controls trimmed from each token but a tab kept inside.
    struct Case {
        const char16_t* text;
        QStringList tokens;
    };
    // The text "\ta\tb\r\n c\n" is cut at its single blank, then the controls at both ends of each
    // piece go, leaving "a\tb" and "c". An apostrophe inside double quotes opens nothing.
    const Case cases[] = {
        {u"", {}},
        {u"   ", {}},
        {u"x  'a b' c", {u"x"_s, u"'a b'"_s, u"c"_s}},
        {u"ボーリング情報 SYSTEM \"BED0400.DTD\"", {u"ボーリング情報"_s, u"SYSTEM"_s, u"\"BED0400.DTD\""_s}},
        {u"a 'b\\' c' d", {u"a"_s, u"'b\\' c'"_s, u"d"_s}},
        {u"a \"b 'c\" d", {u"a"_s, u"\"b 'c\""_s, u"d"_s}},
        {u"a 'b c", {u"a"_s, u"'b c"_s}},
        {u"\ta\tb\r\n c\n", {u"a\tb"_s, u"c"_s}},
        {u"'' \"\"", {u"''"_s, u"\"\""_s}},
    };
    for (const Case& c : cases) {
        // A QStringView owns no characters, so the attribute is a named object that lives until
        // the views have been compared.
        const TXmlAttribute attribute(QString::fromUtf16(c.text));
        SCOPED_TRACE(attribute.GetText().toStdString());
        QStringList copied{u"kept"_s};
        attribute.Split(copied);
        EXPECT_EQ(copied, QStringList{u"kept"_s} + c.tokens);
        QList<QStringView> views;
        attribute.SplitViews(views);
        // This must stop the test on a mismatch, since the loop below indexes the expected tokens
        // by the number of views.
        ASSERT_EQ(views.size(), c.tokens.size());
        for (qsizetype i = 0; i < views.size(); ++i)
            EXPECT_EQ(views[i].toString(), c.tokens[i]);
    }
}

TEST(XmlEntities, EscapeReplacesTheFiveCharactersAlways)
{
    EXPECT_EQ(EscapeXml(QStringLiteral("a<b & 'c' \"d\" >")),
              QStringLiteral("a&lt;b &amp; &apos;c&apos; &quot;d&quot; &gt;"));
    // Text that already looks escaped is escaped again; otherwise decoding would turn a typed
    // &amp; into a bare ampersand.
    EXPECT_EQ(EscapeXml(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));
    EXPECT_EQ(EscapeXml(QStringLiteral("髙橋")), QStringLiteral("髙橋"));
}

// One pass means that decoded output is not scanned again: &amp;amp; gives &amp; and stops there.
// References that can't be decoded stay as written.
TEST(XmlEntities, DecodeNamedAndNumericReferencesInOnePass)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"&lt;b&gt; &amp;amp;", u"<b> &amp;"},
        {u"&quot;&apos;", u"\"'"},
        {u"&amp;;", u"&;"},
        {u"&lt", u"&lt"},
        {u"& amp;", u"& amp;"},
        {u"&nbsp;", u"&nbsp;"}, // unknown names stay
        {u"&#26178;&#x9AD9;&#X9ad9;", u"時髙髙"},
        {u"&#10;", u"\n"},
        {u"&#x1F600;", u"\U0001F600"},  // beyond the BMP: a surrogate pair
        {u"&amp;#x9AD9;", u"&#x9AD9;"}, // the system's own escaped text reads back unchanged
        {u"&#;&#x;&#12a;&#12", u"&#;&#x;&#12a;&#12"},
        {u"&#0;&#xD800;&#x110000;", u"&#0;&#xD800;&#x110000;"},   // no character
        {u"&#99999999999999999999;", u"&#99999999999999999999;"}, // would wrap a 32-bit value
        {u"a&&lt;", u"a&<"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeEntities(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    }
}

// The second text shows why the ampersand must be escaped: &#65; is written as &amp;#65; and reads
// back as typed, not as the letter A.
TEST(XmlEntities, EscapeThenDecodeGivesTheTextBack)
{
    const QString texts[] = {
        QStringLiteral("a<b & 'c'"),
        QStringLiteral("&#65; &amp; &lt;"),
        QStringLiteral("&"),
        QStringLiteral("＜全角＞ ① ～"),
        QString(),
    };
    for (const QString& text : texts)
        EXPECT_EQ(DecodeEntities(EscapeXml(text)), text) << text.toStdString();
}
