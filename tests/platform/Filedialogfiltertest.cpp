/*
 * Feeds a table of dialog filter strings to toQtFileFilter and compares each result with the Qt
 * filter text expected for it.
 */
#include "platform/Filedialogfilter.h"

#include <gtest/gtest.h>

using quarn::platform::toQtFileFilter;

TEST(FileDialogFilter, EntriesBecomeQtFiltersWithBothLetterCases)
{
    struct Case {
        const char16_t* given;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"Pelorumプロジェクト(*.gxr,*.zip)|*.gxr;*.zip",
         u"Pelorumプロジェクト(*.gxr,*.zip) (*.gxr *.GXR *.zip *.ZIP)"},
        {u"BORING.XML|BORING.XML", u"BORING.XML (BORING.XML boring.xml)"},
        {u"室内試験データ|ST?????.xml", u"室内試験データ (ST?????.xml st?????.xml ST?????.XML)"},
        {u"a|*.zip|b|*.gxr", u"a (*.zip *.ZIP);;b (*.gxr *.GXR)"},
        {u"全て|*.*", u"全て (*.*)"},
        {u"blanks| *.txt ; ;*.csv", u"blanks (*.txt *.TXT *.csv *.CSV)"},
        {u"no patterns|", u""},
        {u"a|*.a|trailing", u"a (*.a *.A)"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toQtFileFilter(QString::fromUtf16(c.given)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.given).toStdString();
}
