/*
 * Checks LessByDateText, the comparison used to sort records by unpadded date texts, both on
 * chosen pairs and as an ordering for the standard sort functions. Texts that are no valid date
 * come before all dates and are ordered among themselves as plain text. Dates are compared by
 * their value, with slash or hyphen and with or without leading zeros.
 */
#include "boringlog/Datetextorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using quarn::LessByDateText;

TEST(DateTextOrder, DatesCompareByTheirValue)
{
    struct Case {
        const char16_t* earlier;
        const char16_t* later;
    };
    // As plain text "2002-3-10" would precede "2002-3-8", since 1 sorts before 8. A date alone
    // comes before the same date with 8:00. An impossible day or hour, or an hour without minutes,
    // makes the entire text a non-date, which puts it even before 1900. The last pair stays in
    // text order: H20-10-1 before H20-9-30.
    const Case cases[] = {
        {u"2008-9-30", u"2008-10-1"},
        {u"2002-3-8", u"2002-3-10"},
        {u"2019-04-02", u"2019-4-3"},
        {u"2019-4-3", u"2019-04-10"},
        {u"2008/9/30", u"2008-10-01"},
        {u"2008-9-30", u"2008/9/30 8:00"},
        {u"2008/9/30 8:00", u"2008/9/30 8:00:01"},
        {u"2008/9/30 9:59", u"2008/9/30 10:00"},
        {u"1999-12-31 23:59:59", u"2000-1-1"},
        {u"", u"1900-1-1"},
        {u"不明", u"1900-1-1"},
        {u"2008-13-1", u"1900-1-1"}, // no calendar date
        {u"2008-2-30", u"1900-1-1"},
        {u"2008-9-30 25:00", u"1900-1-1"},
        {u"2008-9-30 8", u"1900-1-1"},
        {u"H20-9-30", u"1900-1-1"},
        {u"", u"2008-13-1"}, // non-dates among themselves by text
        {u"2008-13-1", u"H20-9-30"},
        {u"H20-10-1", u"H20-9-30"},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf16(c.earlier);
        const QString b = QString::fromUtf16(c.later);
        EXPECT_TRUE(LessByDateText(a, b)) << a.toStdString() << " < " << b.toStdString();
        // The reverse has to be false too, or a comparison that always answers true would pass.
        EXPECT_FALSE(LessByDateText(b, a)) << b.toStdString() << " < " << a.toStdString();
    }
    // Equal keys.
    for (const auto& [a, b] : {std::pair{u"2008-9-30", u"2008-09-30"}, std::pair{u"2008/9/30", u"2008-9-30"},
                               std::pair{u"2008-9-30 8:00", u"2008/09/30  08:00:00"}, std::pair{u"", u""}}) {
        // Neither is less than the other, so a stable sort keeps such records in their given
        // order. Seconds left out count as 0, and a double blank before the time does no harm.
        EXPECT_FALSE(LessByDateText(QString::fromUtf16(a), QString::fromUtf16(b)));
        EXPECT_FALSE(LessByDateText(QString::fromUtf16(b), QString::fromUtf16(a)));
    }
}

TEST(DateTextOrder, IsAStrictWeakOrderingOverMixedTexts)
{
    const std::vector<QString> texts = {
        "",           "2008-10-1",  "2008-9-30",        "2008/9/30 8:00",
        "2008-09-30", "x",          "2008-9-30 8:00",   "2008-13-1",
        "9999-12-31", "1-1-1",      "２００８-９-３０", "2008-9-30 23:59:59",
        " 2008-9-30", "2008-9-30x",
    };
    for (const QString& a : texts) {
        EXPECT_FALSE(LessByDateText(a, a)) << a.toStdString();
        for (const QString& b : texts) {
            if (LessByDateText(a, b)) {
                EXPECT_FALSE(LessByDateText(b, a)) << a.toStdString() << " / " << b.toStdString();
            }
            // All triples are tried, 14 * 14 * 14 = 2744, because the sort functions have
            // undefined behaviour with a comparison that breaks one of these rules.
            for (const QString& c : texts) {
                if (LessByDateText(a, b) && LessByDateText(b, c)) {
                    EXPECT_TRUE(LessByDateText(a, c));
                }
                // Incomparability is transitive too.
                const bool abEqual = !LessByDateText(a, b) && !LessByDateText(b, a);
                const bool bcEqual = !LessByDateText(b, c) && !LessByDateText(c, b);
                if (abEqual && bcEqual) {
                    EXPECT_TRUE(!LessByDateText(a, c) && !LessByDateText(c, a))
                        << a.toStdString() << " / " << b.toStdString() << " / " << c.toStdString();
                }
            }
        }
    }
    std::vector<QString> shuffled = texts;
    // The fixed seed repeats the same shuffles in each run with the same library, so a failure can
    // be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        std::stable_sort(shuffled.begin(), shuffled.end(), LessByDateText);
        // Holds if no element is less than the one before it; equal dates may stand in any order.
        EXPECT_TRUE(std::is_sorted(shuffled.begin(), shuffled.end(), LessByDateText));
    }
}
