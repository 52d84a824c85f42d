// Whole soil and rock names to an analysed part, and a layer record's own
// name checked against the codes it already holds.

#include "boringlog/Classificationcode.h"
#include "boringlog/Rocknamedecompose.h"
#include "boringlog/Rocksoil.h"

#include "Rockformfixture.h"
#include "Namestream.h"
#include "foundation/Qtprint.h"
#include "common/Testsupport.h"
#include "platform/Messageservice.h"

#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Checks how a soil or rock name is split into pieces, how the pieces become codes in a part, and
// how a record's name is weighed against codes it already has. Splitting and slot filling are
// tested on their own first, then whole decompositions with the registry filled and empty, then
// the record method built on them. The registry is shared by the whole program, so its content at
// the time of a call decides the answer, and the fixture clears it around each test. These
// constants are the codes the tests register.
constexpr int32_t kSandstone = 111200002;
constexpr int32_t kMudstone = 111300002;
constexpr int32_t kTerrace = 100000400;

// "kind|rock/form/mrock/mform|..." with "-" for an empty code.
QString describe(const TRockSoilPart& part)
{
    QStringList out{QString::number(part.Kind)};
    for (const TRockClass& e : part.Classes) {
        QStringList codes;
        for (int32_t type = 1; type <= 4; ++type) {
            const int32_t v = e.GetCode(type);
            codes << (IsNoValue(v) ? QStringLiteral("-") : QString::number(v));
        }
        out << codes.join(u'/');
    }
    return out.join(u'|');
}

// One "source>matched:type:entry" item per token, and an empty string for an empty report. In
// "砂>砂:1:0" a rock code went into entry 0; "-1:-1" marks a piece that got no code.
QString describe(const TRockNameTokens& report)
{
    QStringList out;
    for (const TRockNameToken& t : report)
        out << QStringLiteral("%1>%2:%3:%4").arg(t.source_name, t.matched_text).arg(t.code_type).arg(t.entry_index);
    return out.join(u' ');
}

class RockNameDecomposeTest : public RockFormRegistryTest {
protected:
    // The terrace deposit is registered with kind 2, so its code lands in the form slot and leaves
    // the rock slot open. The two rocks use the default kind 1. Tests call this themselves, since
    // the fixture starts with an empty registry.
    void fillRocks()
    {
        addEntry(QStringLiteral("砂岩"), kSandstone);
        addEntry(QStringLiteral("泥岩"), kMudstone);
        addEntry(QStringLiteral("段丘堆積物"), kTerrace, 2);
    }
    struct Result {
        QString part;
        QString report;
    };
    // Returns a value, so the check inside has to be EXPECT_TRUE: the fatal ASSERT macros work
    // only in functions returning void. A failed call is therefore reported and its outputs are
    // still described.
    static Result decompose(const QString& name)
    {
        TRockSoilPart part;
        TRockNameTokens report;
        // A token left from before must be gone afterwards, otherwise "stale" would appear in each
        // compared report.
        report.push_back({QStringLiteral("stale"), QString(), 0, 0});
        EXPECT_TRUE(DecomposeRockSoilName(name, part, report)) << name;
        return {describe(part), describe(report)};
    }
};

}  // namespace

TEST(RockNameSplit, KindsComponentsAndBrackets)
{
    // 互層 gives kind 2 and 混在層 kind 3, but only with a name in front: alone they remain the
    // component. 混在岩 is cut off without changing the kind. 優勢 separates components in the row
    // ending in 互層, not in 砂岩優勢泥岩. Only half-width brackets open a group.
    struct Case {
        const char16_t* name;
        int32_t kind;
        QStringList components;
        // Number of components in front of the bracket group, or -1 without a usable group.
        // 砂岩・泥岩互層( 風化 ) gives 2, so index 2 is the first bracket component, with its blanks
        // trimmed. An unclosed or empty bracket gives -1 and its content is dropped.
        int32_t mainCount;
    } cases[] = {
        {u"砂岩泥岩互層", 2, {QStringLiteral("砂岩泥岩")}, -1},
        {u"砂岩優勢砂岩泥岩互層", 2, {QStringLiteral("砂岩"), QStringLiteral("砂岩泥岩")}, -1},
        {u"砂岩優勢泥岩", 1, {QStringLiteral("砂岩優勢泥岩")}, -1},
        {u"泥岩混在層", 3, {QStringLiteral("泥岩")}, -1},
        {u"泥岩混在岩", 1, {QStringLiteral("泥岩")}, -1},
        {u"互層", 1, {QStringLiteral("互層")}, -1},
        {u"混在層", 1, {QStringLiteral("混在層")}, -1},
        {u"泥岩(砂岩・礫岩)", 1, {QStringLiteral("泥岩"), QStringLiteral("砂岩"), QStringLiteral("礫岩")}, 1},
        {u"砂岩・泥岩互層( 風化 )", 2, {QStringLiteral("砂岩"), QStringLiteral("泥岩"), QStringLiteral("風化")}, 2},
        {u"火山灰(ローム)", 1, {QStringLiteral("火山灰"), QStringLiteral("ローム")}, 1},
        {u"火山灰（ローム）", 1, {QStringLiteral("火山灰（ローム）")}, -1},
        {u"砂(礫", 1, {QStringLiteral("砂")}, -1},
        {u"砂()", 1, {QStringLiteral("砂")}, -1},
        {u"砂)礫(", 1, {QStringLiteral("砂)礫")}, -1},
        {u"(砂)", 1, {QString(), QStringLiteral("砂")}, 1},
        {u"砂・・礫", 1, {QStringLiteral("砂"), QString(), QStringLiteral("礫")}, -1},
        {u"・", 1, {QString(), QString()}, -1},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        // Neither 0 here nor 0 for the main count is an expected value, so an output that was not
        // written fails the comparison.
        int32_t kind = 0;
        QStringList components;
        int32_t mainCount = 0;
        ASSERT_TRUE(SplitRockSoilName(name, kind, components, mainCount)) << name;
        EXPECT_EQ(kind, c.kind) << name;
        EXPECT_EQ(components, c.components) << name;
        EXPECT_EQ(mainCount, c.mainCount) << name;
    }
    int32_t kind = 0;
    QStringList components;
    int32_t mainCount = 0;
    EXPECT_FALSE(SplitRockSoilName(QString(), kind, components, mainCount));
}

TEST(RockNameSlots, FillMarkAndCompare)
{
    TRockClass e;
    // Starts as true so that the first successful fill has to reset it.
    bool occupied = true;
    const TSInt value(kSandstone, 1);
    // Types outside 1 to 4 are refused. With the last argument true, types 2 and 4 refuse this
    // rock code as well, while type 3 accepts it. A refusal must leave the entry empty.
    EXPECT_FALSE(FillRockClassSlot(e, -1, value, occupied, false));
    EXPECT_FALSE(FillRockClassSlot(e, 5, value, occupied, false));
    EXPECT_FALSE(FillRockClassSlot(e, 2, value, occupied, true));
    EXPECT_FALSE(FillRockClassSlot(e, 4, value, occupied, true));
    EXPECT_TRUE(IsEmptyRockClass(e));
    EXPECT_TRUE(FillRockClassSlot(e, 3, value, occupied, true));
    EXPECT_FALSE(occupied);
    EXPECT_EQ(e.MRock.GetRawValue(), kSandstone);
    EXPECT_EQ(e.MRock.Status, 1);
    // Filling a taken slot still returns true, but the old code stays and only the flag tells. A
    // caller that looks at the result alone would believe the mudstone had been stored.
    EXPECT_TRUE(FillRockClassSlot(e, 3, TSInt(kMudstone, 0), occupied, false));
    EXPECT_TRUE(occupied);
    EXPECT_EQ(e.MRock.GetRawValue(), kSandstone);

    MarkRockClassCodes(e, 7);
    EXPECT_EQ(e.MRock.Status, 7);
    EXPECT_EQ(e.Rock.Status, 99);  // no value: untouched
    TRockClass other;
    other.MRock = TSInt(kMudstone, 0);
    // Only the statuses of the first entry change: 1 where the codes differ, 0 where they agree.
    // The codes themselves stay.
    CompareRockClassCodes(e, other);
    EXPECT_EQ(e.MRock.Status, 1);
    EXPECT_EQ(e.Rock.Status, 0);  // two empty codes agree
}

TEST_F(RockNameDecomposeTest, WithRegisteredRocks)
{
    fillRocks();
    // Bracket rocks count only when the main name has no rock of its own: 泥岩(砂岩・礫岩) keeps just the
    // mudstone. For the terrace deposit each recognised bracket rock makes an entry that repeats
    // the form code, up to two. ローム is not recognised, so ローム・砂 leaves one entry and kind 1, while
    // 砂・礫・シルト stops after 礫 with kind 3.
    const std::pair<const char16_t*, Result> cases[] = {
        // 「泥岩」 found by shortening, 「砂岩」 restored from the head
        {u"砂岩泥岩互層", {QStringLiteral("2|111200002/-/-/-|111300002/-/-/-"), QString()}},
        {u"砂岩優勢砂岩泥岩互層", {QStringLiteral("2|111200002/-/-/-|111300002/-/-/-"), QString()}},
        {u"砂岩・泥岩互層", {QStringLiteral("2|111200002/-/-/-|111300002/-/-/-"), QString()}},
        {u"泥岩混在岩", {QStringLiteral("1|111300002/-/-/-"), QString()}},
        // one mixed component: the second entry is an unidentified one
        {u"泥岩混在層", {QStringLiteral("3|111300002/-/-/-|999999999/-/-/-"), QString()}},
        // a form-only main name completed by the rocks of its bracket group
        {u"段丘堆積物(砂・礫)", {QStringLiteral("3|531211000/100000400/-/-|531111000/100000400/-/-"), QString()}},
        {u"段丘堆積物(ローム・砂)", {QStringLiteral("1|531211000/100000400/-/-"), QString()}},
        {u"段丘堆積物(砂・礫・シルト)",
         {QStringLiteral("3|531211000/100000400/-/-|531111000/100000400/-/-"), QString()}},
        {u"段丘堆積物(礫)", {QStringLiteral("1|531111000/100000400/-/-"), QString()}},
        {u"泥岩(砂岩・礫岩)", {QStringLiteral("1|111300002/-/-/-"), QString()}},
    };
    for (const auto& [name, expected] : cases) {
        const Result r = decompose(QString::fromUtf16(name));
        EXPECT_EQ(r.part, expected.part) << QString::fromUtf16(name);
        EXPECT_EQ(r.report, expected.report) << QString::fromUtf16(name);
    }
    // Codes that came from registry entries are marked doubtful.
    TRockSoilPart part;
    TRockNameTokens report;
    // Fatal on failure, because the entries are indexed right after.
    ASSERT_TRUE(DecomposeRockSoilName(QStringLiteral("砂岩泥岩互層"), part, report));
    EXPECT_EQ(part.Classes[0].Rock.Status, 1);
    EXPECT_EQ(part.Classes[1].Rock.Status, 1);
}

TEST_F(RockNameDecomposeTest, WithTheEmptyRegistry)
{
    // 砂, 礫 and 火山灰 get codes without registry entries, 砂岩 and 泥岩 do not. 999999999 stands in an
    // entry for which nothing was identified, and kinds 2 and 3 are filled up to two entries. When
    // 砂・礫・シルト is reported, the pieces that did get a code are listed too. The matched text can be
    // a shortened tail: ローム ends as ーム.
    const std::pair<const char16_t*, Result> cases[] = {
        {u"砂", {QStringLiteral("1|531211000/-/-/-"), QString()}},
        // two rock codes collide: a second entry, then the kind becomes mixed
        {u"砂・礫", {QStringLiteral("3|531211000/-/-/-|531111000/-/-/-"), QString()}},
        {u"砂・礫・シルト",
         {QStringLiteral("3|531211000/-/-/-|531111000/-/-/-"),
          QStringLiteral("砂>砂:1:0 礫>礫:1:1 シルト>シルト:-1:-1")}},
        {u"火山灰(ローム)", {QStringLiteral("1|540120000/-/-/-"), QStringLiteral("火山灰>火山灰:1:0 ローム>ーム:-1:-1")}},
        {u"火山灰（ローム）", {QStringLiteral("1|999999999/-/-/-"), QStringLiteral("火山灰（ローム）>ム）:-1:-1")}},
        {u"砂(礫", {QStringLiteral("1|531211000/-/-/-"), QString()}},
        {u"ローム", {QStringLiteral("1|999999999/-/-/-"), QStringLiteral("ローム>ーム:-1:-1")}},
        // nothing recognised in a mixed or interbedded name
        {u"泥岩混在層", {QStringLiteral("3|999999999/-/-/-|999999999/-/-/-"), QStringLiteral("泥岩>泥岩:-1:-1")}},
        {u"砂岩泥岩互層", {QStringLiteral("2|999999999/-/-/-|999999999/-/-/-"), QStringLiteral("砂岩泥岩>泥岩:-1:-1")}},
        {u"砂互層", {QStringLiteral("2|531211000/-/-/-|999999999/-/-/-"), QString()}},
        {u"砂・ローム互層", {QStringLiteral("2|531211000/-/-/-|-/-/-/-"), QString()}},
        {u"・", {QStringLiteral("1|999999999/-/-/-"), QStringLiteral(">:-1:-1 >:-1:-1")}},
        {u"(・)", {QStringLiteral("1|999999999/-/-/-"), QStringLiteral(">:-1:-1 >:-1:-1")}},
    };
    for (const auto& [name, expected] : cases) {
        const Result r = decompose(QString::fromUtf16(name));
        EXPECT_EQ(r.part, expected.part) << QString::fromUtf16(name);
        EXPECT_EQ(r.report, expected.report) << QString::fromUtf16(name);
    }
    // An empty name fails and leaves both outputs alone.
    TRockSoilPart part;
    // Kind 9 and the single token are values no decomposition here produces, so any write before
    // the failure would be noticed.
    part.Kind = 9;
    TRockNameTokens report(1);
    EXPECT_FALSE(DecomposeRockSoilName(QString(), part, report));
    EXPECT_EQ(part.Kind, 9);
    EXPECT_EQ(report.size(), 1u);
}

// Decompositions are remembered per name while the registry is empty: a
// name asked again answers as the first time, into outputs that held other
// values, and a registry filled in between is asked instead of what was
// remembered, and the empty-registry answers come back once it is cleared.
TEST_F(RockNameDecomposeTest, RepeatedNamesAnswerAsTheFirstTimeAndFollowTheRegistry)
{
    // Holds both answers for each name, so one table serves the phases before, during and after
    // the registry is filled. 砂・礫・シルト answers the same in both, as the registered names play no
    // part in it.
    const struct {
        const char16_t* name;
        Result empty;
        Result filled;
    } cases[] = {
        {u"砂岩泥岩互層",
         {QStringLiteral("2|999999999/-/-/-|999999999/-/-/-"), QStringLiteral("砂岩泥岩>泥岩:-1:-1")},
         {QStringLiteral("2|111200002/-/-/-|111300002/-/-/-"), QString()}},
        {u"砂・礫・シルト",
         {QStringLiteral("3|531211000/-/-/-|531111000/-/-/-"),
          QStringLiteral("砂>砂:1:0 礫>礫:1:1 シルト>シルト:-1:-1")},
         {QStringLiteral("3|531211000/-/-/-|531111000/-/-/-"),
          QStringLiteral("砂>砂:1:0 礫>礫:1:1 シルト>シルト:-1:-1")}},
        {u"泥岩混在層",
         {QStringLiteral("3|999999999/-/-/-|999999999/-/-/-"), QStringLiteral("泥岩>泥岩:-1:-1")},
         {QStringLiteral("3|111300002/-/-/-|999999999/-/-/-"), QString()}},
    };
    // Asks for each name twice in a row: the first round may have to work the answer out, the
    // second can meet a remembered one. Both must match the same expectation.
    auto check = [&](bool filled, const char* phase) {
        for (const auto& c : cases) {
            const QString name = QString::fromUtf16(c.name);
            const Result& expected = filled ? c.filled : c.empty;
            for (int round = 0; round < 2; ++round) {
                const Result r = decompose(name);
                EXPECT_EQ(r.part, expected.part) << phase << " " << name << " round " << round;
                EXPECT_EQ(r.report, expected.report) << phase << " " << name << " round " << round;
            }
        }
    };
    check(false, "empty");
    fillRocks();
    // The same names were just answered with the registry empty, so a remembered answer used here
    // would show 999999999 in place of the sandstone and mudstone codes.
    check(true, "filled");
    // The marks of registry codes are kept by a name asked again.
    for (int round = 0; round < 2; ++round) {
        TRockSoilPart part;
        TRockNameTokens report;
        ASSERT_TRUE(DecomposeRockSoilName(QStringLiteral("砂岩泥岩互層"), part, report));
        EXPECT_EQ(part.Classes[0].Rock.Status, 1) << round;
        EXPECT_EQ(part.Classes[1].Rock.Status, 1) << round;
    }
    TRockFormDatas::GetInstance().Clear();
    check(false, "cleared");
    // A remembered answer keeps the marks it was made with.
    int32_t firstStatus = -1;
    // Here the outputs start with an extra entry, kind 7 and three tokens. An answer that was
    // appended or only partly copied would leave some of that behind.
    for (int round = 0; round < 2; ++round) {
        TRockSoilPart part;
        part.AddEmptyRockClass();
        part.Kind = 7;
        TRockNameTokens report(3);
        ASSERT_TRUE(DecomposeRockSoilName(QStringLiteral("砂・礫"), part, report));
        EXPECT_EQ(describe(part), QStringLiteral("3|531211000/-/-/-|531111000/-/-/-")) << round;
        EXPECT_TRUE(report.empty()) << round;
        // The first round supplies the reference, so the test fixes no particular status, only
        // that both entries share it and that the repeat returns it again.
        if (round == 0)
            firstStatus = part.Classes[0].Rock.Status;
        EXPECT_EQ(part.Classes[0].Rock.Status, firstStatus) << round;
        EXPECT_EQ(part.Classes[1].Rock.Status, firstStatus) << round;
    }
}

TEST_F(RockNameDecomposeTest, RecordNameAgainstItsCodes)
{
    // Builds a record that already has codes, each with status 5. The comparison writes 0 or 1, so
    // a code it skipped can still be told apart. The form code is there to be contradicted, since
    // none of the names used with this helper gives a form.
    auto withRock = [](int32_t kind, std::initializer_list<int32_t> rocks) {
        TRockSoil record;
        TRockSoilPart part;
        part.Classes.clear();
        part.Kind = kind;
        for (int32_t code : rocks) {
            TRockClass e;
            e.Rock = TSInt(code, 5);
            e.Form = TSInt(599200001, 5);
            part.Classes.push_back(e);
        }
        record.SetRock(part);
        return record;
    };
    auto& box = pelorum::test::messages();
    box.clear();

    // No codes yet: the part is stored; full-width brackets are mapped first.
    TRockSoil fresh;
    // The outer blanks disappear here because the brackets had to be mapped and the name was
    // written back. The next case shows that blanks alone do not cause that.
    fresh.Name = QStringLiteral(" 火山灰（ローム） ");
    EXPECT_TRUE(fresh.AnalyzeName());
    EXPECT_EQ(fresh.Name, QStringLiteral("火山灰(ローム)"));
    ASSERT_EQ(fresh.GetRockCount(), 1);
    EXPECT_EQ(describe(fresh.Rocks[0]), QStringLiteral("1|540120000/-/-/-"));

    // Blanks alone are not stored; the name is analysed as it stands.
    TRockSoil blank;
    blank.Name = QStringLiteral(" 砂 ");
    EXPECT_TRUE(blank.AnalyzeName());
    EXPECT_EQ(blank.Name, QStringLiteral(" 砂 "));
    EXPECT_EQ(describe(blank.Rocks[0]), QStringLiteral("1|531211000/-/-/-"));

    // The same code: confirmed (status 0), result false.
    TRockSoil same = withRock(1, {531211000});
    same.Name = QStringLiteral("砂");
    // False is not a failure here. It means that the name was compared with codes already present;
    // true is returned when the new part is stored, when the kinds differ, and for an empty name.
    EXPECT_FALSE(same.AnalyzeName());
    EXPECT_EQ(same.Rocks[0].Classes[0].Rock.Status, 0);
    EXPECT_EQ(same.Rocks[0].Classes[0].Form.Status, 1);  // the name gives no form
    EXPECT_EQ(same.Rocks[0].Classes[0].Rock.GetRawValue(), 531211000);

    // Another code: doubtful (status 1), the record keeps its code.
    TRockSoil other = withRock(1, {531111000});
    other.Name = QStringLiteral("砂");
    EXPECT_FALSE(other.AnalyzeName());
    EXPECT_EQ(other.Rocks[0].Classes[0].Rock.Status, 1);
    EXPECT_EQ(other.Rocks[0].Classes[0].Rock.GetRawValue(), 531111000);

    // Interbedded on both sides: both entries compared.
    fillRocks();
    // Both layers hold sandstone while the name says sandstone and mudstone, so the first entry is
    // confirmed and only the second becomes doubtful. The registry had to be filled first, as
    // these two names get no code without it.
    TRockSoil layers = withRock(2, {kSandstone, kSandstone});
    layers.Name = QStringLiteral("砂岩泥岩互層");
    EXPECT_FALSE(layers.AnalyzeName());
    EXPECT_EQ(layers.Rocks[0].Classes[0].Rock.Status, 0);
    EXPECT_EQ(layers.Rocks[0].Classes[1].Rock.Status, 1);

    // Kinds that differ: every code of both entries marked doubtful.
    TRockSoil kinds = withRock(2, {kSandstone, kMudstone});
    kinds.Name = QStringLiteral("砂岩");
    // 砂岩 alone gives kind 1 against the record's 2, so entries are not compared one by one. Even
    // the matching sandstone in the first entry is marked 1, and the record keeps its own kind.
    EXPECT_TRUE(kinds.AnalyzeName());
    EXPECT_EQ(kinds.Rocks[0].Classes[0].Rock.Status, 1);
    EXPECT_EQ(kinds.Rocks[0].Classes[1].Form.Status, 1);
    EXPECT_EQ(kinds.Rocks[0].Kind, 2);

    // A first part without entries, or with empty codes, takes the new part.
    TRockSoil hollow = withRock(1, {});
    hollow.Name = QStringLiteral("泥岩");
    EXPECT_TRUE(hollow.AnalyzeName());
    EXPECT_EQ(describe(hollow.Rocks[0]), QStringLiteral("1|111300002/-/-/-"));

    TRockSoil empty;
    // An empty name counts as success and adds no part, so a true result does not guarantee that
    // Rocks[0] exists.
    EXPECT_TRUE(empty.AnalyzeName());
    EXPECT_EQ(empty.GetRockCount(), 0);
    // The message list is shared with other tests and was cleared at the start, so this covers all
    // the analyses above: none of them may put up a message.
    EXPECT_TRUE(box.calls().empty());
}

TEST_F(RockNameDecomposeTest, DeliveredNamesOfAnyShape)
{
    fillRocks();
    QString longName;
    // Ten characters repeated 2000 times give a name of 20,000 characters full of separators,
    // markers and unmatched full-width brackets.
    for (int i = 0; i < 2000; ++i)
        longName += QStringLiteral("砂岩・(泥岩互層)）");
    // Mixes unbalanced and nested brackets, names made only of separators or markers, a character
    // outside the 16-bit range, half of a surrogate pair, and an embedded null, which
    // QStringLiteral keeps because it takes the length from the literal.
    const QString names[] = {
        QStringLiteral("((("),         QStringLiteral(")))"),        QStringLiteral("("),
        QStringLiteral(")"),           QStringLiteral("・・・"),     QStringLiteral("互層互層"),
        QStringLiteral("混在層混在層"), QStringLiteral("優勢互層"),   QStringLiteral("砂(礫(シルト))"),
        QStringLiteral("砂)礫(シルト"), QStringLiteral("\U00020BB7岩(\U00020BB7"), QString(QChar(0xD842)),
        QStringLiteral("砂\u0000礫"),   QStringLiteral("\u3000"),     QStringLiteral("ＳＡＮＤ（砂）"),
        QStringLiteral("(・)互層"),     QString(5000, u'層'),         longName,
    };
    auto& box = pelorum::test::messages();
    box.clear();
    for (const QString& name : names) {
        // A new record for each name has no codes to compare with, so the decomposed part itself
        // is stored and can be inspected.
        TRockSoil record;
        record.Name = name;
        EXPECT_NO_THROW(record.AnalyzeName());
        // Even a name that means nothing must leave a part with at least one entry. These two
        // checks are fatal because Rocks[0] is read next.
        ASSERT_GE(record.GetRockCount(), 1);
        ASSERT_GE(record.Rocks[0].GetRockClassCount(), 1);
        // Interbedded and mixed parts promise two entries, which code reading the second one
        // relies on; an unidentified second rock is filled in instead of being left out.
        if (record.Rocks[0].Kind != 1) {
            EXPECT_GE(record.Rocks[0].GetRockClassCount(), 2);
        }
    }
    EXPECT_TRUE(box.calls().empty());
}
