/*
 * Checks code conversions of the boring log library against tables of inputs and expected results:
 * geological ages, water levels, drilling states, combined version numbers and log kind texts. The
 * tests keep no state between them, so they can run in any order. The rows from
 * GeologicalTimeTable are checked on their own and also serve to prove that the list of old-code
 * cases is complete. In the age conversions the no-value marker comes back unchanged while an
 * unknown code becomes 0, and callers can tell the two apart.
 */
#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Boringversion.h"
#include "boringlog/Geologicaltime.h"
#include "boringlog/Waterlevelcode.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace quarn;

namespace {
// The no-value marker as a signed number, -2147483640. It lies 8 above the smallest int32, and the
// tests below feed in both, since only this exact value may count as "no value".
constexpr int32_t kNone = static_cast<int32_t>(0x80000008);
}

TEST(GeologicalTime, TableHoldsItsRowsInOrder)
{
    const auto table = GeologicalTimeTable();
    // Stops the test here on a wrong size, because front(), back() and the fixed indexes 37 and 42
    // further down rely on it.
    ASSERT_EQ(table.size(), 194u);
    EXPECT_EQ(QStringView(table.front().name), u"顕生代");
    EXPECT_EQ(table.front().code, 100000000);
    EXPECT_EQ(QStringView(table.back().name), u"原始生代");
    EXPECT_EQ(table.back().code, 340000000);
    int gelasian = 0;
    int holocene = 0;
    int pleistocene = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const QStringView name(table[i].name);
        if (name == u"ジェラシアン期")
            ++gelasian;
        // The comparison adds 1 or 0, so each counter ends as the number of rows with that legacy
        // type.
        holocene += table[i].legacy_type == 1;
        pleistocene += table[i].legacy_type == 2;
        // A row that belongs to neither legacy type has to carry 999; any other number would be a
        // slip in the table.
        if (table[i].legacy_type != 1 && table[i].legacy_type != 2) {
            EXPECT_EQ(table[i].legacy_type, 999) << i;
        }
        // A code either is 0 or has nine digits with its eon first.
        if (table[i].code != 0) {
            EXPECT_GE(table[i].code, 100000000) << i;
            EXPECT_LE(table[i].code, 399999999) << i;
        }
    }
    EXPECT_EQ(gelasian, 2);
    EXPECT_EQ(holocene, 5);
    EXPECT_EQ(pleistocene, 30);
    // Rows whose earlier numbering differs, as the table gives them.
    struct Row {
        const char16_t* name;
        int32_t code;
        // The number the same row had in the earlier numbering. The two can differ in whole
        // groups: the Neogene row moved from 112100000 to 113000000.
        int32_t earlier;
    };
    // The first row has code 0 but still an earlier number, so 0 does not mean that a row is
    // empty. Two other rows share 111023000 and are told apart only by their earlier numbers,
    // 111023010 and 111023030.
    const Row checks[] = {
        {u"第三紀", 0, 112000000},
        {u"新第三紀", 113000000, 112100000},
        {u"古第三紀", 114000000, 112200000},
        {u"鮮新世", 113010000, 112110000},
        {u"ビアセンジアン期", 113011100, 112111200},
        {u"漸新世", 114010000, 112210000},
        {u"セランディアン期", 112341200, 112341200},
        {u"前期更新世後期", 111023000, 111023010},
        {u"前期更新世前期", 111023000, 111023030},
        {u"カラブリアン期", 111023100, 111023000},
        {u"完新世", 111010000, 111010000},
        {u"ステージ1", 111010100, 111010100},
    };
    for (const Row& check : checks) {
        bool found = false;
        for (const auto& row : table) {
            // Looks at the first row of that name only. A name that occurs twice, such as the
            // Gelasian one, cannot be checked this way and is addressed by index at the end of the
            // test.
            if (QStringView(row.name) == QStringView(check.name)) {
                EXPECT_EQ(row.code, check.code) << QString::fromUtf16(check.name).toStdString();
                EXPECT_EQ(row.earlier_code, check.earlier) << QString::fromUtf16(check.name).toStdString();
                found = true;
                break;
            }
        }
        // Without this a name missing from the table would pass unnoticed, as the comparisons
        // above would never run.
        EXPECT_TRUE(found);
    }
    // The first Gelasian row stands under the Early Pleistocene, the second
    // under the Late Pliocene.
    EXPECT_EQ(QStringView(table[37].name), u"ジェラシアン期");
    // The two rows of one name need different codes: 111023200 continues the 111023000 group,
    // 113011000 belongs to the 113010000 group. Inserting a row before either one shifts these
    // indexes.
    EXPECT_EQ(table[37].code, 111023200);
    EXPECT_EQ(QStringView(table[42].name), u"ジェラシアン期");
    EXPECT_EQ(table[42].code, 113011000);
}

TEST(GeologicalTime, OldCodesConvertToTheFirstRowCarryingThem)
{
    struct Case {
        int32_t oldCode;
        int32_t code;
        const char16_t* row;
    };
    // Old codes do not map by arithmetic: 12100 gives 113010000 and 12300 gives 114010000,
    // although both begin with 12. 12000 is a known code that still converts to 0, because its row
    // has no current code, so a result of 0 alone does not prove the input unknown.
    const Case cases[] = {
        {10000, 110000000, u"新生代"},
        {11000, 111000000, u"第四紀"},
        {11100, 111010000, u"完新世"},
        {11101, 111010010, u"完新世後期"},
        {11102, 111010020, u"完新世中期"},
        {11103, 111010030, u"完新世前期"},
        {11200, 111020000, u"更新世"},
        {11210, 111021000, u"後期更新世"},
        {11211, 111021010, u"後期更新世後期"},
        {11212, 111021020, u"後期更新世中期"},
        {11213, 111021030, u"後期更新世前期"},
        {11220, 111022000, u"中期更新世"},
        {11221, 111022010, u"中期更新世後期"},
        {11223, 111022030, u"中期更新世前期"},
        {11230, 111023000, u"前期更新世"},
        {12000, 0, u"第三紀"},
        {13000, 113000000, u"新第三紀"},
        {12100, 113010000, u"鮮新世"},
        {12110, 113011000, u"後期鮮新世"},
        {12130, 113013000, u"前期鮮新世"},
        {12200, 113020000, u"中新世"},
        {12210, 113021000, u"後期中新世"},
        {12220, 113022000, u"中期中新世"},
        {12230, 113023000, u"前期中新世"},
        {14000, 114000000, u"古第三紀"},
        {12300, 114010000, u"漸新世"},
        {12310, 114011000, u"後期漸新世"},
        {12330, 114013000, u"前期漸新世"},
        {12400, 114020000, u"始新世"},
        {12410, 114021000, u"後期始新世"},
        {12420, 114022000, u"中期始新世"},
        {12430, 114023000, u"前期始新世"},
        {12500, 114030000, u"暁新世"},
        {12510, 114031000, u"後期暁新世"},
        {12530, 114033000, u"前期暁新世"},
        {20000, 120000000, u"中生代"},
        {21000, 121000000, u"白亜紀"},
        {21010, 121100000, u"後期白亜紀"},
        {21030, 121200000, u"前期白亜紀"},
        {22000, 122000000, u"ジュラ紀"},
        {22010, 122010000, u"後期ジュラ紀(マルム世)"},
        {22020, 122020000, u"中期ジュラ紀(ドッガー世)"},
        {22030, 122030000, u"前期ジュラ紀(リアス世)"},
        {23000, 123000000, u"三畳紀"},
        {23010, 123010000, u"後期三畳紀"},
        {23020, 123020000, u"中期三畳紀"},
        {23030, 123030000, u"前期三畳紀"},
        {30000, 130000000, u"古生代"},
        {31000, 131000000, u"ペルム紀"},
        {31010, 131010000, u"後期ペルム紀"},
        {31020, 131020000, u"中期ペルム紀"},
        {31030, 131030000, u"前期ペルム紀"},
        {32000, 132000000, u"石炭紀"},
        {32010, 132110000, u"後期石炭紀"},
        {32020, 132120000, u"中期石炭紀"},
        {32030, 132230000, u"前期石炭紀"},
        {33000, 133000000, u"デボン紀"},
        {33010, 133010000, u"後期デボン紀"},
        {33020, 133020000, u"中期デボン紀"},
        {33030, 133030000, u"前期デボン紀"},
        {34000, 134000000, u"シルル紀"},
        {35000, 135000000, u"オルドビス紀"},
        {35010, 135010000, u"後期オルドビス紀"},
        {35020, 135020000, u"中期オルドビス紀"},
        {35030, 135030000, u"前期オルドビス紀"},
        {36000, 136000000, u"カンブリア紀"},
        {36010, 136010000, u"後期カンブリア紀(フロンギアン世)"},
        {36020, 136020000, u"中期カンブリア紀"},
        {36030, 136030000, u"前期カンブリア紀"},
    };
    // Together with the set below this guards the completeness check: a case dropped from the list
    // fails here even before the table is searched.
    EXPECT_EQ(std::size(cases), 69u);
    std::set<int32_t> listed;
    for (const Case& c : cases) {
        EXPECT_EQ(GeologicalAgeCodeFromOldCode(c.oldCode), c.code) << c.oldCode;
        listed.insert(c.oldCode);
    }
    // Every five-digit code of the table is one of these 69.
    for (const auto& row : GeologicalTimeTable()) {
        // 99999 marks a row without an old code. It is skipped here, and the conversion must not
        // find such a row either, as the next loop shows.
        if (row.old_code != 99999) {
            EXPECT_TRUE(listed.count(row.old_code)) << row.old_code;
        }
    }
    // Near misses and extremes. 11222 lies between the listed 11221 and 11223 but is no code, and
    // -11100 shows that the sign is not dropped.
    for (const int32_t other :
         {99999, 0, 11222, -11100, 1, 99998, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
        EXPECT_EQ(GeologicalAgeCodeFromOldCode(other), 0) << other;
    // The marker passes through instead of turning into 0, so a missing age stays missing after
    // conversion.
    EXPECT_EQ(GeologicalAgeCodeFromOldCode(kNone), kNone);
}

TEST(GeologicalTime, LegacyTypes)
{
    // The results are the codes that the old codes 11100 and 11200 convert to as well, so both
    // older notations end at the same rows.
    EXPECT_EQ(ConvertLegacyGeologicalAgeCode(1), 111010000);
    EXPECT_EQ(ConvertLegacyGeologicalAgeCode(2), 111020000);
    // 999, the filler for rows without a legacy type, must not be looked up as if it were a type;
    // it yields 0 like any unknown number.
    for (const int32_t other : {3, 999, 0, -1, std::numeric_limits<int32_t>::min()})
        EXPECT_EQ(ConvertLegacyGeologicalAgeCode(other), 0) << other;
    EXPECT_EQ(ConvertLegacyGeologicalAgeCode(kNone), kNone);
}

TEST(WaterLevelCodes, SplitKindCode)
{
    struct Case {
        int32_t code;
        int32_t group;
        int32_t kind;
    };
    // The ones digit gives the kind and the rest gives the group, each judged separately. 23
    // splits into 20 and 3; 16 keeps group 10 but 6 is no kind, so it gives -1; 5 has a kind
    // without a group. 123 keeps kind 3 yet has no group, so the tens digit 2 alone is not enough.
    // Negative codes give -1 for both.
    const Case cases[] = {
        {23, 20, 3},
        {91, 90, 1},
        {99, 90, 9},
        {16, 10, -1},
        {30, -1, -1},
        {5, -1, 5},
        {123, -1, 3},
        {-11, -1, -1},
        {kNone, -1, -1},
        {15, 10, 5},
        {0, -1, -1},
        {std::numeric_limits<int32_t>::min(), -1, -1},
        {std::numeric_limits<int32_t>::max(), -1, -1},
    };
    for (const Case& c : cases) {
        // 77 is neither a valid result nor -1, so an output that the function leaves unwritten is
        // caught.
        int32_t group = 77;
        int32_t kind = 77;
        SplitWaterLevelKindCode(c.code, group, kind);
        EXPECT_EQ(group, c.group) << c.code;
        EXPECT_EQ(kind, c.kind) << c.code;
    }
}

TEST(WaterLevelCodes, DrillingState)
{
    struct Case {
        int32_t delivered;
        int32_t held;
    };
    // The delivered codes 0 to 3 are held one higher, 9 stays 9, and everything else tried here
    // becomes -1. The shift means a held value must not be converted a second time: 0 would become
    // 1 and then 2.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{4, -1}, Case{9, 9}, Case{-1, -1},
                         Case{kNone, -1}, Case{99, -1}})
        EXPECT_EQ(DrillingStateFromCode(c.delivered), c.held) << c.delivered;
}

TEST(BoringVersion, NumberWithAgencyIn64Bits)
{
    struct Case {
        int32_t number;
        int32_t agency;
        int32_t result;
    };
    // The result is number * 10000 + agency, so 400 and 2 give 4000002, and an agency of -1 takes
    // one off: 1100000 - 1 = 1099999. 214748 with 3647 lands exactly on the largest int32, one
    // more gives the no-value marker. The smallest int32 is still a valid result at the other end.
    const Case cases[] = {
        {400, 2, 4000002},  {200, 3, 2000003},          {0, -1, -1},
        {110, -1, 1099999}, {214748, 3647, 2147483647}, {214748, 3648, kNone},
        {300000, 2, kNone}, {-300000, 2, kNone},        {-214748, -3648, -2147483648},
    };
    for (const Case& c : cases) {
        TBoringVersion version(c.number);
        // The constructor sets the number only; the agency stays -1 until it is assigned.
        EXPECT_EQ(version.agency, -1);
        version.agency = c.agency;
        EXPECT_EQ(version.GetNumber(), c.result) << c.number << "/" << c.agency;
    }
    TBoringVersion a(400);
    a.agency = 2;
    // Going through a reference makes the next line a self-assignment, which must leave number and
    // agency as they were.
    TBoringVersion& alias = a;
    a = alias;
    EXPECT_EQ(a.GetNumber(), 4000002);
    TBoringVersion b;
    b = a;
    EXPECT_EQ(b.number, 400);
    EXPECT_EQ(b.agency, 2);
}

TEST(LogKind, TextsByDocumentTypeVersion)
{
    struct Case {
        const char16_t* text;
        int32_t dtd;
        int32_t kind;
    };
    // Versions 120 to 150 use the plain texts, version 200 the texts with a bracketed purpose;
    // only two texts are accepted in both. The same word can change its kind, as the first one
    // goes from 0x29 to 0x49. Both brackets may be half-width or both full-width, but a mixed pair
    // gives 0, and so does a leading space. A version without value is a large negative number and
    // is treated like the older ones.
    const Case cases[] = {
        {u"岩盤", 150, 0x29},
        {u"岩盤", 120, 0x29},
        {u"土質", 130, 0x32},
        {u"地すべり", 140, 0x2C},
        {u"土質", 200, 0},
        {u"地すべり", 200, 0},
        {u"岩盤", 200, 0x49},
        {u"土質(オールコア用)", 200, 0x4A},
        {u"土質（オールコア用）", 200, 0x4A},
        {u"土質(標準貫入試験用)", 200, 0x52},
        {u"土質（標準貫入試験用）", 200, 0x52},
        {u"地すべり(オールコア用)", 200, 0x4C},
        {u"地すべり（オールコア用）", 200, 0x4C},
        {u"地すべり(標準貫入試験用)", 200, 0x54},
        {u"地すべり（標準貫入試験用）", 200, 0x54},
        {u"土質（標準貫入試験用）", 150, 0},
        {u"その他", 120, 0x800},
        {u"その他", 200, 0x800},
        {u"", 200, 0},
        {u" 岩盤", 150, 0},
        {u"土質（標準貫入試験用)", 200, 0},
        {u"岩盤", kNone, 0x29},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogKindFromText(QString::fromUtf16(c.text), c.dtd), c.kind)
            << QString::fromUtf16(c.text).toStdString() << " " << c.dtd;
}
