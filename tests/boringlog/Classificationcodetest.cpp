// Short codes of the older exchange formats to nine-digit codes and back.

#include "boringlog/Classificationcode.h"
#include "boringlog/Rocksoil.h"

#include "Namestream.h"
#include "foundation/Qtprint.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Takes the keys in table order, so comparing them with a literal list checks order, gaps and
// duplicates at once.
std::vector<int32_t> keysOf(std::span<const TCodeConversionRow> table)
{
    std::vector<int32_t> keys;
    for (const auto& row : table)
        keys.push_back(row.key);
    return keys;
}

// A marker on every code, so that a conversion touching the wrong one shows.
TRockClass markedEntry()
{
    // The second argument is the status. The mark 5 differs from the 0 and 1 that a conversion
    // leaves behind.
    TRockClass e;
    e.Rock = TSInt(11, 5);
    e.Form = TSInt(22, 5);
    e.MRock = TSInt(33, 5);
    e.MForm = TSInt(44, 5);
    return e;
}

// The code type is checked for failures too. The code is not, so failing rows carry a 0 there.
struct ConversionCase {
    int32_t delivered;
    bool ok;
    int32_t codeType;
    int32_t code;  // expected in the code of codeType when ok
};

// Runs one conversion on a marked entry and compares all four codes with an untouched copy. Both
// converters share this signature, so one checker serves both tests.
void checkConversion(bool (*convert)(TRockClass&, TSInt&, int32_t&), const ConversionCase& c)
{
    SCOPED_TRACE(c.delivered);
    TRockClass entry = markedEntry();
    TSInt delivered(c.delivered, 0);
    // A value that no row expects, which shows that the converter sets the type even when it
    // fails.
    int32_t codeType = -7;
    EXPECT_EQ(convert(entry, delivered, codeType), c.ok);
    EXPECT_EQ(codeType, c.codeType);
    const TRockClass before = markedEntry();
    for (int32_t type = 1; type <= 4; ++type) {
        const TSInt* now = RockClassCode(entry, type);
        const TSInt* was = RockClassCode(before, type);
        // On success only the code named by the reported type is replaced and its status cleared.
        // After a failure this branch is never taken, so all four codes must keep their marks.
        if (c.ok && type == c.codeType) {
            EXPECT_EQ(now->GetRawValue(), c.code);
            EXPECT_EQ(now->Status, 0);
        } else {
            EXPECT_EQ(now->GetRawValue(), was->GetRawValue()) << type;
            EXPECT_EQ(now->Status, 5);
        }
    }
    // The delivered code records the outcome in its status, 0 or 1, while its number stays as it
    // came in.
    EXPECT_EQ(delivered.Status, c.ok ? 0 : 1);
    EXPECT_EQ(delivered.GetRawValue(), c.delivered);
}

}  // namespace

TEST(ClassificationCodeTables, SizesAndOrder)
{
    // The order is part of the expectation: these keys are not ascending, and a sorted table would
    // fail.
    EXPECT_EQ(keysOf(GeologyCodeTable()), (std::vector<int32_t>{2, 1, 4, 3, 6, 5, 7, 8, 9}));
    EXPECT_EQ(keysOf(GeologySmallCodeTable()),
              (std::vector<int32_t>{2, 1, 0, 10, 20, 30, 40, 50, 60, 70, 91, 92, 93, 94}));
    EXPECT_EQ(keysOf(SoilGroupCodeTable()),
              (std::vector<int32_t>{10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 30, 31, 32, 40, 50, 60, 61, 62, 71,
                                    72, 73, 74, 81, 82, 83, 84, 85, 86, 87, 91, 92, 93, 94, 95, 96, 97, 98, 99}));
    const auto rock = RockClassConversionTable();
    // Stops here on a wrong size, since front and back below need a table with entries.
    ASSERT_EQ(rock.size(), 113u);
    // Strictly rising keys also rule out duplicates.
    for (size_t i = 1; i < rock.size(); ++i)
        EXPECT_LT(rock[i - 1].key, rock[i].key);
    EXPECT_EQ(rock.front().key, 11010);
    EXPECT_EQ(rock.back().key, 99999);
    // The rock classes without a code, and the code types in use.
    std::vector<int32_t> withoutCode;
    // These rows are listed but lead to no nine-digit code. They still carry a code type, which a
    // failed conversion reports.
    for (const auto& row : rock) {
        if (row.code == UnidentifiedRockCode)
            withoutCode.push_back(row.key);
        EXPECT_GE(row.codeType, 1);
        EXPECT_LE(row.codeType, 3);
    }
    EXPECT_EQ(withoutCode, (std::vector<int32_t>{20170, 31130, 41090, 41100, 99999}));
}

TEST(ClassificationCodes, VersionOneTenGeologyCodes)
{
    // Codes of one, two and three digits take different routes. A three-digit code ending in 0
    // lands one below a round number: 100 gives 531110999 and 120 gives 531111029. Unlisted,
    // negative, four-digit and absent codes fail with code type 1.
    const ConversionCase cases[] = {
        {0, true, 2, 599200003},   {1, true, 2, 599200002},   {2, true, 1, 534110100},
        {10, true, 1, 540130000},  {94, true, 1, 510000010},  {3, false, 1, 0},
        {11, false, 1, 0},         {-5, false, 1, 0},         {100, true, 1, 531110999},
        {101, true, 1, 521111000}, {110, true, 1, 531111009}, {120, true, 1, 531111029},
        {211, true, 1, 531100000}, {231, true, 1, 531100000}, {320, true, 1, 531211029},
        {200, true, 1, 531099999}, {399, true, 1, 531211108}, {901, true, 1, 533100000},
        {1000, false, 1, 0},       {-100, false, 1, 0},       {NoValueInt, false, 1, 0},
    };
    for (const ConversionCase& c : cases)
        checkConversion(&ConvertGeologyCode, c);
}

TEST(ClassificationCodes, VersionTwoHundredSoilAndRockClassCodes)
{
    // Four-digit soil codes start with a two-digit group. 3012 is group 30, whose code is
    // 532100000, and the remaining 12 adds 11: the tens digit stays and the last digit counts one
    // less. A last digit of 1 moves gravel codes from 531 to 521, as in 1101. Five-digit rock
    // classes must match a row exactly, so 20025 fails. 31130 and 41090 are listed without a code
    // and report their own type, 3 and 2.
    const ConversionCase cases[] = {
        // soil codes
        {1000, true, 1, 531100000}, {1001, true, 1, 521100000}, {1002, true, 1, 531100001},
        {1003, true, 1, 531101000}, {1030, true, 1, 531120030}, {1033, true, 1, 531121030},
        {1100, true, 1, 531111000}, {1101, true, 1, 521111000}, {1123, true, 1, 531111022},
        {1520, true, 1, 531121000}, {3012, true, 1, 532100011}, {6223, true, 1, 533102022},
        {9400, true, 2, 599200001}, {9999, true, 1, 599100002}, {2100, true, 1, 531211000},
        // groups that are not listed: no code, never ten digits
        {1600, false, 1, 0}, {2500, false, 1, 0}, {999, false, 1, 0}, {2, false, 1, 0},
        {0, false, 1, 0},    {-1000, false, 1, 0},
        // rock-class codes
        {20020, true, 1, 111200002}, {20060, true, 3, 312010000}, {12010, true, 2, 210000000},
        {11010, true, 1, 531111000}, {60030, true, 1, 999030003},
        {20170, false, 1, 0}, {99999, false, 1, 0}, {31130, false, 3, 0}, {41090, false, 2, 0},
        {20025, false, 1, 0}, {-20020, false, 1, 0}, {NoValueInt, false, 1, 0},
    };
    for (const ConversionCase& c : cases)
        checkConversion(&ConvertSoilRockTypeCode, c);

    // The variable is reused on purpose. 999, 9500 and 12345 each expect a type other than the one
    // left before the call, so a call that did not write it would fail.
    int32_t type = 0;
    EXPECT_EQ(SoilCodeToNineDigit(999, type), UnidentifiedRockCode);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(SoilCodeToNineDigit(9500, type), 599200002);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(RockClassToNineDigit(41100, type), UnidentifiedRockCode);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(RockClassToNineDigit(12345, type), UnidentifiedRockCode);
    EXPECT_EQ(type, 1);
}

TEST(ClassificationCodes, BackToShortCodes)
{
    // 1100 and 11010 both convert to 531111000, so the way back needs the option to choose between
    // them. With Rock empty, Form or MRock supplies the code. An entry holding 999999999 gives
    // 20170, while an empty one, or one outside the known ranges, gives 99999.
    struct Case {
        const char* name;
        int32_t rock, form, mrock;
        bool option;
        int32_t expected;
    } cases[] = {
        {"gravel, soil option", 531111000, NoValueInt, NoValueInt, true, 1100},
        {"gravel", 531111000, NoValueInt, NoValueInt, false, 11010},
        {"mud, soil option", 532100000, NoValueInt, NoValueInt, true, 3000},
        {"mud", 532100000, NoValueInt, NoValueInt, false, 11020},
        {"52x gravel", 521111000, NoValueInt, NoValueInt, false, 1101},
        {"topsoil form only", NoValueInt, 599200003, NoValueInt, false, 9600},
        {"fill form only", NoValueInt, 599200001, NoValueInt, true, 9400},
        {"no code", 999999999, NoValueInt, NoValueInt, false, 20170},
        {"empty", NoValueInt, NoValueInt, NoValueInt, false, 99999},
        {"stone range", 515000000, NoValueInt, NoValueInt, false, 7400},
        {"below soils", 222000000, NoValueInt, NoValueInt, false, 99999},
        {"gravel digits", 531100020, NoValueInt, NoValueInt, false, 1020},
        {"52x gravel digits", 521100020, NoValueInt, NoValueInt, false, 1021},
        {"sandstone", 111200002, NoValueInt, NoValueInt, false, 20020},
        {"slate as mrock", NoValueInt, NoValueInt, 312010000, false, 20060},
        {"sand", 531211000, NoValueInt, NoValueInt, false, 2100},
        {"silt", 532110000, NoValueInt, NoValueInt, false, 3100},
        {"clay", 532120000, NoValueInt, NoValueInt, false, 3200},
        {"highly organic", 533100000, NoValueInt, NoValueInt, false, 6000},
        {"volcanic ash", 540120000, NoValueInt, NoValueInt, false, 8400},
        {"between families", 531350000, NoValueInt, NoValueInt, false, 99999},
    };
    // The name goes into the failure message, because several rows share the same expected code.
    for (const Case& c : cases) {
        TRockClass e;
        e.Rock = TSInt(c.rock, 0);
        e.Form = TSInt(c.form, 0);
        e.MRock = TSInt(c.mrock, 0);
        EXPECT_EQ(NineDigitToSoilRockTypeCode(e, c.option), c.expected) << c.name;
    }
    // Only Form holds a code, and only type 2 finds it. The other types answer -1 instead of
    // falling back to Form.
    TRockClass e;
    e.Form = TSInt(599200002, 0);
    EXPECT_EQ(FindSoilGroupCode(2, e), 9500);
    EXPECT_EQ(FindSoilGroupCode(1, e), -1);
    EXPECT_EQ(FindSoilGroupCode(3, e), -1);
}
