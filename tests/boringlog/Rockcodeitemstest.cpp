// The coded items of the older formats to an analysed part, and back.

#include "boringlog/Rockcodeitems.h"
#include "boringlog/Rocksoil.h"

#include "Namestream.h"
#include "foundation/Qtprint.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Checks the conversion between a record's two coded items and its analysed part, in both
// directions. Helpers build a record from plain names, symbols and codes, or from a ready part.
// The function under test then rewrites that same record in place. The outcome is flattened to one
// string, so a table row can state a whole result. Both analysis functions read the items and fill
// the first part, while the store function reads the first part, name and symbol and fills the
// items.
TRockSoil itemsRecord(const QString& name1, int32_t code1, const QString& name2, int32_t code2,
                      const QString& symbol1 = QString(), const QString& symbol2 = QString())
{
    TRockSoil r;
    r.Codes[0].Name = name1;
    r.Codes[0].Symbol = symbol1;
    r.Codes[0].Code = TSInt(code1, 0);
    r.Codes[1].Name = name2;
    r.Codes[1].Symbol = symbol2;
    r.Codes[1].Code = TSInt(code2, 0);
    return r;
}

// Writes the kind, then the codes of types 1 to 4 for each entry, with "-" for a missing one.
// Statuses are left out, so a test that cares about them has to check them separately.
QString codesOf(const TRockSoilPart& part)
{
    QStringList out{QString::number(part.Kind)};
    for (const TRockClass& e : part.Classes) {
        QStringList codes;
        for (int32_t type = 1; type <= 4; ++type)
            codes << (IsNoValue(e.GetCode(type)) ? QStringLiteral("-") : QString::number(e.GetCode(type)));
        out << codes.join(u'/');
    }
    return out.join(u'|');
}

// Unlike codesOf this includes the status, so an unused item reads ",,-,99". The three texts go in
// through one multi-argument call, which keeps a percent sign in a name from being replaced by the
// symbol or code.
QString itemsOf(const TRockSoil& r)
{
    QStringList out;
    for (const TRockSoilCode& c : r.Codes) {
        const int32_t v = c.Code.GetRawValue();
        out << QStringLiteral("%1,%2,%3,%4")
                   .arg(c.Name, c.Symbol, IsNoValue(v) ? QStringLiteral("-") : QString::number(v))
                   .arg(c.Code.Status);
    }
    return out.join(u' ');
}

// The entries are cleared first so that the part holds just the listed rocks. The item name "old"
// is a leftover on purpose: a successful store must replace it, and a refused one must leave it.
TRockSoil partRecord(int32_t kind, std::initializer_list<int32_t> rocks, const QString& name, const QString& symbol)
{
    TRockSoil r;
    TRockSoilPart part;
    part.Classes.clear();
    part.Kind = kind;
    for (int32_t code : rocks) {
        TRockClass e;
        e.Rock = TSInt(code, 0);
        part.Classes.push_back(e);
    }
    r.SetRock(part);
    r.Name = name;
    r.Symbol = symbol;
    r.Codes[0].Name = QStringLiteral("old");
    return r;
}

}  // namespace

TEST(RockCodeItems, VersionOneTen)
{
    // The kind follows the code types, not the joined name: 320 and 510 are both rock codes and
    // give kind 2 with two entries, while 0 and 2 fill the rock and form slots of one entry. The
    // marker 互層 is added to 砂・シルト but not to the three characters of 砂・礫, which still has kind 2.
    struct Case {
        const char* what;
        const char16_t* name1;
        int32_t code1;
        const char16_t* name2;
        int32_t code2;
        bool ok;
        const char16_t* name;
        const char16_t* symbol;
        const char* part;
    } cases[] = {
        {"same code type: interbedded", u"砂", 320, u"シルト", 510, true, u"砂・シルト互層", u"・",
         "2|531211029/-/-/-|532110009/-/-/-"},
        {"three characters get no marker", u"砂", 320, u"礫", 110, true, u"砂・礫", u"・",
         "2|531211029/-/-/-|531111009/-/-/-"},
        {"no second marker", u"砂", 320, u"泥岩互層", 110, true, u"砂・泥岩互層", u"・",
         "2|531211029/-/-/-|531111009/-/-/-"},
        {"different code types: one entry", u"表土", 0, u"廃棄物", 2, true, u"表土", u"",
         "1|534110100/599200003/-/-"},
        {"second code without value", u"砂", 320, u"礫", NoValueInt, true, u"砂", u"", "1|531211029/-/-/-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRockSoil r = itemsRecord(QString::fromUtf16(c.name1), c.code1, QString::fromUtf16(c.name2), c.code2);
        EXPECT_EQ(AnalyzeGeologyCodeItems(r), c.ok);
        EXPECT_EQ(r.Name, QString::fromUtf16(c.name));
        EXPECT_EQ(r.Symbol, QString::fromUtf16(c.symbol));
        ASSERT_EQ(r.GetRockCount(), 1);
        EXPECT_EQ(codesOf(r.Rocks[0]), QString::fromLatin1(c.part));
    }
    // A code that does not convert: false, status 1, the parts as they were
    // (a first part without entries gets its empty one).
    TRockSoil r = itemsRecord(QStringLiteral("砂"), 3, QStringLiteral("礫"), 110);
    // Kind 2 makes the outcome visible: the expected text starts with 1, so the empty part's own
    // kind does not survive.
    TRockSoilPart hollow;
    hollow.Classes.clear();
    hollow.Kind = 2;
    r.SetRock(hollow);
    EXPECT_FALSE(AnalyzeGeologyCodeItems(r));
    EXPECT_EQ(r.Codes[0].Code.Status, 1);
    // The second item is still converted after the first has failed, and the names are joined
    // below despite the false result.
    EXPECT_EQ(r.Codes[1].Code.Status, 0);
    EXPECT_EQ(codesOf(r.Rocks[0]), QStringLiteral("1|-/-/-/-"));
    EXPECT_EQ(r.Name, QStringLiteral("砂・礫"));
}

TEST(RockCodeItems, VersionTwoHundred)
{
    // Different code types join the names without a marker and keep the
    // first symbol.
    TRockSoil r = itemsRecord(QStringLiteral("砂岩"), 20020, QStringLiteral("段丘"), 13030, QStringLiteral("Ss"),
                              QStringLiteral("Tr"));
    EXPECT_TRUE(AnalyzeSoilRockTypeCodeItems(r));
    EXPECT_EQ(r.Name, QStringLiteral("砂岩・段丘"));
    EXPECT_EQ(r.Symbol, QStringLiteral("Ss"));
    // 20020 gives a rock code and 13030 a form code, so they share one entry and the kind stays 1.
    EXPECT_EQ(codesOf(r.Rocks[0]), QStringLiteral("1|111200002/100000400/-/-"));

    r = itemsRecord(QStringLiteral("砂岩"), 20020, QStringLiteral("泥岩"), 20040, QStringLiteral("Ss"),
                    QStringLiteral("Ms"));
    EXPECT_TRUE(AnalyzeSoilRockTypeCodeItems(r));
    EXPECT_EQ(r.Name, QStringLiteral("砂岩・泥岩互層"));
    EXPECT_EQ(r.Symbol, QStringLiteral("Ss・Ms"));
    EXPECT_EQ(codesOf(r.Rocks[0]), QStringLiteral("2|111200002/-/-/-|111300002/-/-/-"));

    // 99999 has no code; its row and 20020's share code type 1, so the
    // names are still joined. A record without parts ends with one.
    r = itemsRecord(QStringLiteral("その他"), 99999, QStringLiteral("砂岩"), 20020, QStringLiteral("X"),
                    QStringLiteral("Ss"));
    EXPECT_FALSE(AnalyzeSoilRockTypeCodeItems(r));
    EXPECT_EQ(r.Codes[0].Code.Status, 1);
    EXPECT_EQ(r.Name, QStringLiteral("その他・砂岩互層"));
    EXPECT_EQ(r.Symbol, QStringLiteral("X・Ss"));
    ASSERT_EQ(r.GetRockCount(), 1);
    EXPECT_EQ(codesOf(r.Rocks[0]), QStringLiteral("1|-/-/-/-"));

    // The unknown soil group 2 of real deliveries is refused, not stored.
    r = itemsRecord(QStringLiteral("砂"), 2, QString(), NoValueInt);
    EXPECT_FALSE(AnalyzeSoilRockTypeCodeItems(r));
    EXPECT_EQ(r.Codes[0].Code.Status, 1);
    EXPECT_EQ(codesOf(r.Rocks[0]), QStringLiteral("1|-/-/-/-"));
}

TEST(RockCodeItems, StoredFromTheFirstPart)
{
    // Table of a part with its name and symbol, and the two items expected from them. An
    // interbedded name is cut at "・" and loses 互層 even in mid-text, so 泥岩互層(風化) becomes 泥岩(風化). A
    // mixed part keeps its whole name in the first item, with code 20170 and symbol Mx in place of
    // its own.
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<int32_t> rocks;
        const char16_t* name;
        const char16_t* symbol;
        // Changes the code chosen for the same rock: 531111000 is stored as 1100 with 82 and as
        // 11010 with 0.
        int32_t options;
        bool ok;
        const char16_t* items;
    } cases[] = {
        {"single", 1, {111200002}, u"砂岩", u"Ss", 82, true, u"砂岩,Ss,20020,0 ,,-,99"},
        {"interbedded", 2, {111200002, 111300002}, u"砂岩・泥岩互層", u"Ss・Ms", 82, true,
         u"砂岩,Ss,20020,0 泥岩,Ms,20040,0"},
        {"marker inside the second name", 2, {111200002, 111300002}, u"砂岩・泥岩互層(風化)", u"", 82, true,
         u"砂岩,,20020,0 泥岩(風化),,20040,0"},
        {"pieces after the second ignored", 2, {111200002, 111300002}, u"砂岩・泥岩・礫岩互層", u"a・b・c", 82, true,
         u"砂岩,a,20020,0 泥岩,b,20040,0"},
        {"symbol without separator", 2, {111200002, 111300002}, u"砂岩・泥岩互層", u"Ss", 82, true,
         u"砂岩,Ss,20020,0 泥岩,,20040,0"},
        {"interbedded with one entry", 2, {111200002}, u"砂岩・泥岩", u"", 82, true, u"砂岩,,20020,0 泥岩,,99999,0"},
        {"mixed", 3, {111200002, 111300002}, u"砂岩泥岩混在層", u"SM", 82, true, u"砂岩泥岩混在層,Mx,20170,0 ,,-,99"},
        {"gravel with the soil option", 1, {531111000}, u"礫", u"", 82, true, u"礫,,1100,0 ,,-,99"},
        {"gravel without it", 1, {531111000}, u"礫", u"", 0, true, u"礫,,11010,0 ,,-,99"},
        {"another kind", -1, {531211000}, u"砂", u"S", 2, true, u"砂,S,2100,0 ,,-,99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts without rocks because an initializer_list cannot be made from the row's vector;
        // the loop below adds them to the stored part.
        TRockSoil r = partRecord(c.kind, {}, QString::fromUtf16(c.name), QString::fromUtf16(c.symbol));
        for (int32_t code : c.rocks) {
            TRockClass e;
            e.Rock = TSInt(code, 0);
            r.Rocks[0].Classes.push_back(e);
        }
        EXPECT_EQ(StoreSoilRockTypeCodeItems(r, c.options), c.ok);
        EXPECT_EQ(itemsOf(r), QString::fromUtf16(c.items));
    }
    // An interbedded name without "・": false, items unchanged.
    TRockSoil r = partRecord(2, {111200002, 111300002}, QStringLiteral("砂岩泥岩互層"), QString());
    // Contains the name "old", so clearing the items before the refusal would also show up as a
    // difference.
    const QString before = itemsOf(r);
    EXPECT_FALSE(StoreSoilRockTypeCodeItems(r, 82));
    EXPECT_EQ(itemsOf(r), before);
    // No part at all: nothing to store from.
    TRockSoil none;
    none.Name = QStringLiteral("砂");
    // A name alone is not enough, because the item codes are derived from the part's entries.
    EXPECT_FALSE(StoreSoilRockTypeCodeItems(none, 82));
}
