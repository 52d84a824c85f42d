// The texts by which the windows show and read a soil class and a
// geological age: whole texts only, and "不明" for everything else.

#include "calc/Classificationtext.h"

#include <gtest/gtest.h>

namespace {

using R = ecRockSoilType;
using A = ecGeologicalAge;

// Both directions report success even for texts and codes that name no class, so the return value
// says nothing about whether a class was found. Only the value or text tells that.
TEST(ClassificationText, RockSoilTypesReadAndWriteByTheirWholeText)
{
    struct {
        const char* text;
        R value;
    } const reads[] = {{"層定義", R::by_layer},
                       {"粘土", R::cray},
                       {"砂礫", R::sand_gravel},
                       {"礫質土", R::gravely_soil},
                       {"泥岩・凝灰岩・凝灰角礫岩", R::mudstone_or},
                       {"粘土 ", R::unknown},
                       {" 砂", R::unknown},
                       {"不明", R::unknown},
                       {"", R::unknown},
                       {"cray", R::unknown}};
    for (const auto& c : reads) {
        // The start value is one that no row expects, so a row expecting unknown passes only if
        // the call writes unknown instead of leaving the variable alone.
        R value = R::sand;
        EXPECT_TRUE(RockSoilTypeFromText(QString::fromUtf8(c.text), value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // The codes are plain ints because 24 and -1 lie outside the classes 1 to 23; they are cast at
    // the call and must give the same text as 0.
    struct {
        int value;
        const char* text;
    } const writes[] = {{0, "不明"},  {1, "層定義"}, {4, "粘性土"}, {9, "砂礫"}, {23, "泥岩・凝灰岩・凝灰角礫岩"},
                        {24, "不明"}, {-1, "不明"}};
    for (const auto& c : writes) {
        QString text;
        EXPECT_TRUE(RockSoilTypeToText(static_cast<R>(c.value), text)) << c.value;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.value;
    }
    // Every class text reads back to its class.
    for (int i = 1; i <= 23; ++i) {
        // Starting from unknown, a class whose text is not read back cannot pass by accident.
        R value = R::unknown;
        RockSoilTypeFromText(RockSoilTypeText(static_cast<R>(i)), value);
        EXPECT_EQ(value, static_cast<R>(i)) << i;
    }
}

TEST(ClassificationText, GeologicalAgesReadAndWriteByTheirWholeText)
{
    struct {
        const char* text;
        A value;
    } const reads[] = {{"完新世", A::holocene},
                       {"更新世", A::pleistocene},
                       {"不明", A::unknown},
                       {"完新世 ", A::unknown},
                       {"", A::unknown}};
    for (const auto& c : reads) {
        // The pleistocene and unknown rows differ from this start value, so they pass only when
        // the call overwrites it.
        A value = A::holocene;
        EXPECT_TRUE(GeologicalAgeFromText(QString::fromUtf8(c.text), value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(GeologicalAgeText(A::holocene), QStringLiteral("完新世"));
    EXPECT_EQ(GeologicalAgeText(A::pleistocene), QStringLiteral("更新世"));
    EXPECT_EQ(GeologicalAgeText(A::unknown), QStringLiteral("不明"));
    // The cast code 7 shows the same text as unknown.
    EXPECT_EQ(GeologicalAgeText(static_cast<A>(7)), QStringLiteral("不明"));
}

} // namespace
