// Test codes, kinds and folds, and short names.

#include "organize/Testcodes.h"
#include "organize/Organizemanager.h"

#include <gtest/gtest.h>

namespace {

// Checks the lookups that turn a test code into a kind number, a kind back into its code, a kind
// into the one it folds onto, and a short name into a code. The rows of kCodeTable run through the
// first three in both directions, so a change to the mapping has to be made in this table as well.
// The other tests cover what the table leaves out: an earlier code, stray blanks and small
// letters, unknown codes and unknown names.
struct CodeRow {
    const char* code;
    int kind;
    int folded;
};

// The whole code table with its folds.
const CodeRow kCodeTable[] = {
    {"A1202", 2, 2},   {"A1203", 3, 3},   {"A1204", 4, 4},   {"B0132", 5, 4},   {"A1223", 6, 6},   {"A1205", 7, 7},
    {"B0142", 8, 7},   {"A1209", 9, 9},   {"B0151", 10, 10}, {"A1224", 11, 11}, {"A1225", 12, 12}, {"B0211", 13, 13},
    {"B0212", 14, 13}, {"A1226", 15, 15}, {"B0231", 16, 16}, {"B0241", 17, 17}, {"B0051", 18, 18}, {"A1218", 19, 19},
    {"A1217", 20, 20}, {"A1227", 21, 20}, {"A1216", 22, 22}, {"B0521", 23, 23}, {"B0522", 24, 23}, {"B0523", 25, 23},
    {"B0524", 26, 23}, {"B0525", 27, 23}, {"B0526", 28, 23}, {"B0527", 29, 23}, {"B0560", 30, 30}, {"B0561", 31, 30},
    {"B0551", 32, 30}, {"A1210", 33, 33}, {"A1228", 34, 34}, {"A1211", 35, 35}, {"A1219", 36, 36}, {"B1122", 37, 37},
    {"B1323", 38, 38}, {"B1531", 42, 42}, {"B1314", 45, 45}, {"B1521", 52, 52},
};

TEST(TestCodes, EveryCodeHasItsKindAndFold)
{
    for (const CodeRow& row : kCodeTable) {
        SCOPED_TRACE(row.code);
        const QString code = QString::fromLatin1(row.code);
        EXPECT_EQ(TOrganizeManager::KindFromCode(code), row.kind);
        EXPECT_EQ(TOrganizeManager::FoldedKind(row.kind), row.folded);
        EXPECT_TRUE(organize::IsKnownCode(code));
        // The way back gives the row's own code, not that of the fold: kind 5 returns B0132
        // although it folds onto 4, the kind of A1204.
        EXPECT_EQ(organize::CodeOfKind(row.kind), code);
    }
    // The 28 kinds that fold onto themselves are the kinds a document holds.
    int own = 0;
    // Twelve of the 40 rows fold onto another kind, such as 24 to 29 onto 23, which leaves 28.
    for (const CodeRow& row : kCodeTable)
        own += row.kind == row.folded ? 1 : 0;
    EXPECT_EQ(own, 28);
}

// The borehole loading test's earlier code is its kind; the kind's code
// stays the current one.
TEST(TestCodes, TheEarlierBoreholeLoadingCodeIsTheCurrentTest)
{
    EXPECT_EQ(TOrganizeManager::KindFromCode(QStringLiteral("B1421")), 42);
    EXPECT_TRUE(organize::IsKnownCode(QStringLiteral(" b1421")));
    EXPECT_EQ(organize::CodeOfKind(42), QStringLiteral("B1531"));
    EXPECT_FALSE(organize::OfferedCodes().contains(QStringLiteral("B1421")));
}

TEST(TestCodes, CodesAreTrimmedAndUpperCasedOthersAreKindOne)
{
    // Trimming takes blanks and tabs off the ends only, so "A12 03" stays unknown, and the whole
    // code must match, so A12030 is not taken for A1203. The full-width letter in the last row
    // stays full-width when upper-cased and never equals the ASCII B.
    struct Case {
        QString code;
        int kind;
    } cases[] = {
        {QStringLiteral("b1521 "), 52},   {QStringLiteral(" a1203"), 3},
        {QStringLiteral("\tB0132\t"), 5}, {QString(), 1},
        {QStringLiteral("A1221"), 1},     {QStringLiteral("A12 03"), 1},
        {QStringLiteral("A12030"), 1},    {QStringLiteral("ｂ1521"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(TOrganizeManager::KindFromCode(c.code), c.kind);
    }
    // Kinds without a code fold onto themselves.
    for (int kind : {1, 39, 40, 41, 43, 44, 46, 51, 53, -1})
        EXPECT_EQ(TOrganizeManager::FoldedKind(kind), kind);
}

TEST(TestCodes, ShortNamesTurnIntoCodes)
{
    // A short name can give a code that has no kind: A1221 is returned here and is unknown to the
    // code table.
    EXPECT_EQ(TOrganizeManager::CodeFromShortName(QStringLiteral("スウェーデン")), QStringLiteral("A1221"));
    EXPECT_FALSE(organize::IsKnownCode(QStringLiteral("A1221")));
    EXPECT_EQ(TOrganizeManager::CodeFromShortName(QStringLiteral("三軸圧縮")), QStringLiteral("B0521"));
    EXPECT_EQ(TOrganizeManager::CodeFromShortName(QStringLiteral("pH/電気伝導率")), QStringLiteral("B0211"));
    EXPECT_EQ(TOrganizeManager::CodeFromShortName(QStringLiteral("現場密度")), QStringLiteral("A1214"));
    // Compared exactly: no trimming, no other name.
    EXPECT_EQ(TOrganizeManager::CodeFromShortName(QStringLiteral(" 密度")), QString());
    EXPECT_EQ(TOrganizeManager::CodeFromShortName(QStringLiteral("含水比試験")), QString());
    EXPECT_EQ(TOrganizeManager::CodeFromShortName(QString()), QString());

    // The 28 offered names are exactly the codes with a kind of their own.
    const QStringList& codes = organize::OfferedCodes();
    // The sizes are asserted, not just expected, because first() and last() must not be called on
    // an empty list.
    ASSERT_EQ(organize::OfferedShortNames().size(), 28);
    ASSERT_EQ(codes.size(), 28);
    EXPECT_EQ(organize::OfferedShortNames().first(), QStringLiteral("密度"));
    EXPECT_EQ(organize::OfferedShortNames().last(), QStringLiteral("平板載荷"));
    for (const QString& code : codes) {
        const int kind = TOrganizeManager::KindFromCode(code);
        EXPECT_EQ(TOrganizeManager::FoldedKind(kind), kind) << code.toStdString();
    }
}

} // namespace
