/*
 * Exercises ReadAngleElement, which finds a named angle below an XML element and fills a
 * TCoodinate with degree, minute and second texts plus one integer value. The parse helper turns
 * literal XML into the element that is passed in, and the boolean argument picks between three
 * child elements (false) and one decimal text (true). The cases keep two outcomes apart: a missing
 * element returns false and leaves the value alone, while a present but unusable text returns true
 * with the no-value marker.
 */
#include "boringlog/Coodinate.h"

#include "common/Testsupport.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "platform/Messageservice.h"
#include "values/Numformat.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Parses text and returns its top-level element.
TXmlNode* parse(TXmlData& document, const QString& text)
{
    EXPECT_TRUE(document.Parse(text, 0));
    TXmlNode* root = document.GetRoot();
    // The root can hold nodes that are not elements, so the loop goes by kind and takes the first
    // element. Without one the result is null, which the callers assert on before they read.
    for (int i = 0; i < root->GetCount(); ++i) {
        if (root->GetChild(i)->kind == XmlKindElement)
            return root->GetChild(i);
    }
    return nullptr;
}

} // namespace

TEST(AngleElement, ChildrenFormReadsTheThreeTexts)
{
    TXmlData document;
    // The longitude children stand in the order second, degree, minute, so the reader has to find
    // them by name, not by position.
    TXmlNode* site = parse(document, QStringLiteral("<位置><経度><経度_秒>15.5</経度_秒><経度_度>135</経度_度>"
                                                    "<経度_分>30</経度_分></経度><緯度><緯度_度>35</緯度_度>"
                                                    "<緯度_分>60</緯度_分><緯度_秒>0</緯度_秒></緯度></位置>"));
    ASSERT_NE(site, nullptr);
    TCoodinate longitude;
    EXPECT_TRUE(ReadAngleElement(site, QStringLiteral("経度"), false, longitude));
    EXPECT_EQ(longitude.degree_text, QStringLiteral("135"));
    EXPECT_EQ(longitude.second_text, QStringLiteral("15.5"));
    // The value counts ten-thousandths of a second: 135 * 3600 + 30 * 60 + 15.5 = 487815.5
    // seconds, times 10000. That does not fit in 32 bits.
    EXPECT_EQ(longitude.value, 4878155000);
    // Texts that form no angle arrive with no value, and the call succeeds.
    TCoodinate latitude;
    EXPECT_TRUE(ReadAngleElement(site, QStringLiteral("緯度"), false, latitude));
    // Sixty minutes is out of range, yet the text is still handed over as it stood.
    EXPECT_EQ(latitude.minute_text, QStringLiteral("60"));
    EXPECT_EQ(latitude.value, TCoodinate::kNoValue64);
}

TEST(AngleElement, MissingElementsReturnFalseAndLeaveTheValue)
{
    TXmlData document;
    TXmlNode* site =
        parse(document, QStringLiteral("<位置><経度><経度_度>135</経度_度><経度_秒>1</経度_秒></経度></位置>"));
    ASSERT_NE(site, nullptr);
    TCoodinate coordinate;
    coordinate.minute_text = QStringLiteral("m");
    coordinate.second_text = QStringLiteral("s");
    coordinate.value = 42;
    // The minute element is missing. The degree is already stored by then, while the second keeps
    // its mark although its element exists, so reading stops at the first gap in the order degree,
    // minute, second.
    EXPECT_FALSE(ReadAngleElement(site, QStringLiteral("経度"), false, coordinate));
    EXPECT_EQ(coordinate.degree_text, QStringLiteral("135"));
    EXPECT_EQ(coordinate.minute_text, QStringLiteral("m"));
    EXPECT_EQ(coordinate.second_text, QStringLiteral("s"));
    EXPECT_EQ(coordinate.value, 42);

    TCoodinate untouched;
    untouched.value = 7;
    // Both forms fail alike when the named element is missing, and so does a null parent. One
    // object serves all three calls, so a write by any of them shows in the checks below.
    EXPECT_FALSE(ReadAngleElement(site, QStringLiteral("緯度"), true, untouched));
    EXPECT_FALSE(ReadAngleElement(site, QStringLiteral("緯度"), false, untouched));
    EXPECT_FALSE(ReadAngleElement(nullptr, QStringLiteral("緯度"), false, untouched));
    EXPECT_EQ(untouched.value, 7);
    EXPECT_TRUE(untouched.degree_text.isEmpty());

    // An element without children reports nothing: no message box.
    TXmlData emptyDocument;
    TXmlNode* emptySite = parse(emptyDocument, QStringLiteral("<位置><緯度/></位置>"));
    ASSERT_NE(emptySite, nullptr);
    // Both lists outlive a single call, so they are emptied first and the checks speak only for
    // the next read.
    pelorum::test::messages().clear();
    ClearErrorLists();
    EXPECT_FALSE(ReadAngleElement(emptySite, QStringLiteral("緯度"), false, untouched));
    EXPECT_TRUE(pelorum::test::messages().calls().empty());
    EXPECT_TRUE(ErrorList().empty());
}

TEST(AngleElement, DecimalFormUnderAnyLocale)
{
    struct Case {
        const char16_t* text;
        const char16_t* degrees;
        const char16_t* minutes;
        const char16_t* seconds;
        int64_t value;
    };
    // 139.7453 splits into .7453 * 60 = 44.718 minutes and .718 * 60 = 43.08 seconds. The double
    // nearest to 139.7 lies slightly below it, so plain truncation would give 41 minutes instead
    // of 42. The sign shows in the degree text and the value, not in the minutes. 1e400 exceeds
    // the range of a double and counts as no number.
    const Case cases[] = {
        {u"139.7453", u"139", u"44", u"43.0800", 5030830800}, {u"139.7", u"139", u"42", u"0.0000", 5029200000},
        {u"-135.5", u"-135", u"30", u"0.0000", -4878000000},  {u"", u"", u"", u"", TCoodinate::kNoValue64},
        {u"abc", u"", u"", u"", TCoodinate::kNoValue64},      {u"1e400", u"", u"", u"", TCoodinate::kNoValue64},
    };
    // The user's decimal separator is the program's own setting, read once
    // at start; it must not change how the delivered "." is read.
    const QLocale previous;
    const QChar previousSeparator = DecimalSeparator();
    // French uses a comma as decimal separator; the C locale runs the same expectations with a
    // point.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::French, QLocale::France)}) {
        QLocale::setDefault(locale);
        SetDecimalSeparator(locale.decimalPoint().front());
        for (const Case& c : cases) {
            TXmlData document;
            TXmlNode* site =
                parse(document, QStringLiteral("<地点><経度>%1</経度></地点>").arg(QString::fromUtf16(c.text)));
            ASSERT_NE(site, nullptr);
            TCoodinate coordinate;
            // Old text has to go even when the new text is empty, as for "abc".
            coordinate.degree_text = QStringLiteral("old");
            EXPECT_TRUE(ReadAngleElement(site, QStringLiteral("経度"), true, coordinate));
            EXPECT_EQ(coordinate.degree_text, QString::fromUtf16(c.degrees));
            EXPECT_EQ(coordinate.minute_text, QString::fromUtf16(c.minutes));
            EXPECT_EQ(coordinate.second_text, QString::fromUtf16(c.seconds));
            EXPECT_EQ(coordinate.value, c.value);
        }
    }
    // The loop ends with the French settings, which would otherwise stay in force for later tests
    // in this process.
    QLocale::setDefault(previous);
    SetDecimalSeparator(previousSeparator);
}
