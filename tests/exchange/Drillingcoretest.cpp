// Hole diameter, drilling conditions, faults and core measurements, with the
// two merges that build the core tables of a standard document.

#include "Sectiontestutil.h"
#include "boringlog/Boringlog.h"
#include "exchange/Bedreadcasing.h"
#include "exchange/Bedreadcommon.h"
#include "exchange/Bedreadcore.h"
#include "exchange/Bedreaddrilling.h"
#include "exchange/Bedreadjudgement.h"
#include "exchange/Bedreadfault.h"
#include "exchange/Bedreadporesize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace quarn;
using namespace pelorum::test;

// In version 110 one group feeds two tables: the protection record and a water supply record of
// the same depth. The three groups differ only in bottom depth and water text, and the one with an
// empty text still gets its water record, so both tables hold three entries.
TEST(PoreSizeSection, Version110WaterTextBecomesAWaterSupplyRecord)
{
    auto hole = [](const char* bottom, const char* water) -> QString {
        return group(QStringLiteral("孔径孔壁保護"), {{"_上端深度", "0.00"},
                                                      {"_下端深度", bottom},
                                                      {"_孔径", "66"},
                                                      {"_孔壁保護", "ケーシング"},
                                                      {"_送水条件", water}});
    };
    TBoringLogRecords records;
    ASSERT_TRUE(runSection(ReadPoreSizeSection110, hole("5.00", "清水") + hole("9.00", "気泡") + hole("12.00", ""), 110,
                           records));
    // The sizes are asserted, not merely expected, because the lines below index both tables and
    // would read past the end of a shorter one.
    ASSERT_EQ(records.HoleProtections.size(), 3u);
    ASSERT_EQ(records.WaterSupplies.size(), 3u);
    EXPECT_EQ(records.HoleProtections[0].HoleDiameter.GetRawValue(), 66);
    EXPECT_EQ(records.HoleProtections[0].ProtectionMethod, QStringLiteral("ケーシング"));
    // The two depths are compared with each other, which ties the water record to the protection
    // record of the same group.
    EXPECT_EQ(records.WaterSupplies[0].Depth.GetRawValue(), records.HoleProtections[0].Depth.GetRawValue());
    // A text the reader knows turns into its code and the words are dropped: "清水" is held as 2
    // with an empty Fluid. Other words are held as 9 with the text kept, as for "気泡". An empty
    // text is 9 as well, so code 9 with an empty Fluid is a state that users of the table must
    // expect.
    EXPECT_EQ(records.WaterSupplies[0].FluidCode, 2);
    EXPECT_TRUE(records.WaterSupplies[0].Fluid.isEmpty());
    EXPECT_EQ(records.WaterSupplies[1].FluidCode, 9);
    EXPECT_EQ(records.WaterSupplies[1].Fluid, QStringLiteral("気泡"));
    EXPECT_EQ(records.WaterSupplies[2].FluidCode, 9);
    EXPECT_TRUE(records.WaterSupplies[2].Fluid.isEmpty());
}

// From version 200 on, the group carries a code, a method and a reason of its own. The code is
// checked against a set of values, while the two texts are taken over whatever the code was.
TEST(PoreSizeSection, LaterVersionsReadCodeMethodAndReason)
{
    auto hole = [](const char* code) -> QString {
        return group(QStringLiteral("孔径孔壁保護"), {{"_孔壁保護実施理由", "崩壊"},
                                                      {"_下端深度", "5.00"},
                                                      {"_孔径", "86.5"},
                                                      {"_孔壁保護コード", code},
                                                      {"_孔壁保護方法", "泥水"}});
    };
    // Of the codes tried, 1 and 9 are held as delivered. The others, whether out of the set,
    // negative or no number at all, end as -1, so a delivered "-1" cannot be told from an
    // unreadable code afterwards.
    const std::pair<const char*, int> codes[] = {{"1", 1}, {"9", 9}, {"4", -1}, {"0", -1}, {"-1", -1}, {"x", -1}};
    for (const auto& [delivered, held] : codes) {
        SCOPED_TRACE(delivered);
        TBoringLogRecords records;
        runSection(ReadPoreSizeSection, hole(delivered), 300, records);
        ASSERT_EQ(records.HoleProtections.size(), 1u);
        EXPECT_EQ(records.HoleProtections[0].ProtectionCode, held);
        // The diameter is a whole number: "66" gives raw 66 in the test above, but "86.5" gives no
        // value. It is neither cut to 86 nor rounded to 87, and the record stays.
        EXPECT_TRUE(records.HoleProtections[0].HoleDiameter.IsNoValue());
        EXPECT_EQ(records.HoleProtections[0].ProtectionMethod, QStringLiteral("泥水"));
        EXPECT_EQ(records.HoleProtections[0].ProtectionReason, QStringLiteral("崩壊"));
    }
    // A group without the code element is an error in version 200 and silent in 201. The second
    // check also relies on the message of the first run being gone by then.
    const QString withoutCode = group(QStringLiteral("孔径孔壁保護"), {{"_下端深度", "5.00"}, {"_孔径", "66"}});
    TBoringLogRecords v200;
    runSection(ReadPoreSizeSection, withoutCode, 200, v200);
    EXPECT_EQ(errorTexts(), QStringList{QStringLiteral("孔径孔壁保護_孔壁保護コードは必須です")});
    TBoringLogRecords v201;
    runSection(ReadPoreSizeSection, withoutCode, 201, v201);
    EXPECT_TRUE(errorTexts().isEmpty());
}

namespace {

// The value child repeats the name of its group, so g serves twice: for "掘進速度" the children are
// "掘進速度_下端深度" and "掘進速度_掘進速度". That lets one helper build the speed groups of both names.
QString speed(const QString& g, const char* depth, const char* value)
{
    return group(g, {{"_下端深度", depth}, {"_" + g, value}});
}

// Recovery needs a helper of its own because its value child, "コア採取率_採取率", is not named after the
// group.
QString recovery(const char* depth, const char* value)
{
    return group(QStringLiteral("コア採取率"), {{"_下端深度", depth}, {"_採取率", value}});
}

} // namespace

TEST(DrillingCoreInfo, MergeOfSpeedsAndRecoveries)
{
    // The groups are out of depth order and the two kinds are mixed on purpose. By depth they give
    // 1.00 with a speed only, 2.00 with both, and 3.00 with a recovery only, hence three records
    // from four groups. Depths are held in steps of 0.00001, so "1.00" is raw 100000.
    const QString body = recovery("3.00", "80") + speed(QStringLiteral("掘進速度"), "2.00", "20") +
                         speed(QStringLiteral("掘進速度"), "1.00", "10") + recovery("2.00", "90");
    TBoringLogRecords records;
    readLogBody(body, 300, records);
    ASSERT_EQ(records.CoreDrillings.size(), 3u);
    // The pointer goes straight into the table, so it holds only as long as nothing is added to or
    // removed from CoreDrillings.
    const TDrillingCoreInfo* r = records.CoreDrillings.data();
    EXPECT_EQ(r[0].Depth.GetRawValue(), 100000);
    EXPECT_EQ(r[0].AdvanceSpeed.GetRawValue(), 10);
    // Status 1 marks a field that an entry of its list has filled. Status 99 below marks a field
    // no entry reached: no recovery was delivered for 1.00, so that field has no value and was
    // never set.
    EXPECT_EQ(r[0].AdvanceSpeed.Status, 1);
    EXPECT_TRUE(r[0].RecoveryRate.IsNoValue());
    EXPECT_EQ(r[0].RecoveryRate.Status, 99);
    EXPECT_EQ(r[1].AdvanceSpeed.GetRawValue(), 20);
    EXPECT_EQ(r[1].RecoveryRate.GetRawValue(), 90);
    EXPECT_EQ(r[1].RecoveryRate.Status, 1);
    EXPECT_EQ(r[2].Depth.GetRawValue(), 300000);
    EXPECT_TRUE(r[2].AdvanceSpeed.IsNoValue());
    EXPECT_EQ(r[2].RecoveryRate.GetRawValue(), 80);

    // Version 400 reads "削孔速度" only.
    TBoringLogRecords v400;
    // The speed at 1.00 is readable but stands under the name version 400 does not take, so it
    // leaves no record. The one at 2.00 does, although "4.7" is no whole number: its depth is kept
    // and the speed has no value.
    readLogBody(speed(QStringLiteral("掘進速度"), "1.00", "10") + speed(QStringLiteral("削孔速度"), "2.00", "4.7"), 400,
                v400);
    ASSERT_EQ(v400.CoreDrillings.size(), 1u);
    EXPECT_EQ(v400.CoreDrillings[0].Depth.GetRawValue(), 200000);
    EXPECT_TRUE(v400.CoreDrillings[0].AdvanceSpeed.IsNoValue());
}

// The two lists treat a repeated depth differently. Speeds are the first list, where each entry
// makes a record; recoveries are the second, where entries of one depth meet on the same record.
TEST(DrillingCoreInfo, RepeatedDepthsInTheMerge)
{
    TBoringLogRecords twoRecoveries;
    readLogBody(recovery("5.00", "60") + recovery("5.00", "70"), 300, twoRecoveries);
    ASSERT_EQ(twoRecoveries.CoreDrillings.size(), 1u);
    // The second recovery overwrites the first on the shared record, so the later 70 stands and 60
    // is gone.
    EXPECT_EQ(twoRecoveries.CoreDrillings[0].RecoveryRate.GetRawValue(), 70);

    TBoringLogRecords twoSpeeds;
    readLogBody(speed(QStringLiteral("掘進速度"), "5.00", "1") + speed(QStringLiteral("掘進速度"), "5.00", "2") +
                    recovery("5.00", "70"),
                300, twoSpeeds);
    ASSERT_EQ(twoSpeeds.CoreDrillings.size(), 2u);
    // Counting the records that hold a recovery catches both mistakes the merge could make here:
    // giving 70 to both records at 5.00, or to neither. The one that has it must be the first,
    // with speed 1.
    int withRatio = 0;
    for (const TDrillingCoreInfo& record : twoSpeeds.CoreDrillings) {
        if (!record.RecoveryRate.IsNoValue()) {
            ++withRatio;
            EXPECT_EQ(record.AdvanceSpeed.GetRawValue(), 1);
        }
    }
    EXPECT_EQ(withRatio, 1);
}

TEST(DrillingCoreInfo, MergeGivesEachDepthOfTheSecondListToTheFirstRecordAtIt)
{
    // Lists in and out of depth order, with repeated depths in either list,
    // depths only the second list has (twice, so that the second entry finds
    // the record the first one added), no depth, and tables long enough to
    // fill many places of a look-up by depth.
    struct Case {
        std::vector<int32_t> first;
        std::vector<int32_t> second;
    };
    std::vector<int32_t> longFirst;
    std::vector<int32_t> longSecond;
    for (int32_t n = 0; n < 300; ++n) {
        // The remainder is taken before the multiplication, so n = 1 gives 7919 % 157 = 69 and a
        // depth of 69000. As 157 is prime, the first 157 entries hit 157 different depths out of
        // order and the rest repeat them. The second list does the same with 211, so its depths
        // 157000 to 210000 are not in the first, and the merged table has 300 + 54 = 354 records.
        longFirst.push_back((n * 7919) % 157 * 1000);
        longSecond.push_back((n * 104729) % 211 * 1000);
    }
    // In the first case 200000 takes 5000, 400000 gets a new record with 5001 and 100000 takes
    // 5002. In the second, both entries land on the first record at 300000, which ends with 5001,
    // while the other one there gets nothing. A missing depth, NoValueInt, is matched like any
    // other number, so two entries without a depth share one record.
    const std::vector<Case> cases = {
        {{100000, 200000, 300000}, {200000, 400000, 100000}},
        {{300000, 100000, 300000}, {300000, 300000}},
        {{}, {500000, 500000, 100000}},
        {{100000}, {}},
        {{NoValueInt, 100000}, {NoValueInt, 100000, NoValueInt}},
        {{-100000, 0}, {0, -100000, -200000}},
        {longFirst, longSecond},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        // The base tells the lists apart and the offset gives the position: 5002 is the third
        // entry of the second list. With at most 300 entries, 1000 to 1299 and 5000 to 5299 cannot
        // overlap, so a value in the wrong place shows where it came from.
        auto list = [](const std::vector<int32_t>& raws, int32_t base) {
            std::vector<TDepthIntObject> entries;
            for (size_t n = 0; n < raws.size(); ++n) {
                TDepthIntObject entry;
                entry.Depth.SetRawValue(raws[n]);
                entry.Value = base + static_cast<int32_t>(n);
                entries.push_back(entry);
            }
            return entries;
        };
        const std::vector<TDepthIntObject> first = list(cases[c].first, 1000);
        const std::vector<TDepthIntObject> second = list(cases[c].second, 5000);

        // What the merge promises, built the plain way: a record per entry
        // of the first list, then each entry of the second on the first
        // record of its depth or on one of its own, then stably by depth.
        std::vector<TDrillingCoreInfo> expected;
        // Repeated depths in the first list are not joined; every entry becomes a record.
        for (const TDepthIntObject& entry : first) {
            TDrillingCoreInfo record;
            record.Depth = entry.Depth;
            record.AdvanceSpeed = TSInt(entry.Value, 1);
            expected.push_back(record);
        }
        for (const TDepthIntObject& entry : second) {
            // The search runs from the front and stops at the first hit, which is what makes the
            // first of several records at one depth the receiver.
            auto at = std::find_if(expected.begin(), expected.end(), [&](const TDrillingCoreInfo& record) {
                return record.Depth.GetRawValue() == entry.Depth.GetRawValue();
            });
            if (at == expected.end()) {
                TDrillingCoreInfo record;
                record.Depth = entry.Depth;
                expected.push_back(record);
                // push_back may move the whole vector and would leave the old iterator dangling,
                // so the position is taken anew from the end.
                at = expected.end() - 1;
            }
            // This runs for found and added records alike and overwrites what an earlier entry put
            // there, so the last entry of a depth wins.
            at->RecoveryRate = TSInt(entry.Value, 1);
        }
        // Records of equal depth must stay in the order of their lists. A plain sort could swap
        // the two records at 300000 in the second case, and the comparison by index would then
        // fail without cause.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const TDrillingCoreInfo& a, const TDrillingCoreInfo& b) { return LessByDepth(a, b); });

        std::vector<TDrillingCoreInfo> table(2); // what stood there before goes
        // The member pointers say which field each list fills. The order of the lists matters: the
        // first creates the records, the second looks for a place among them.
        MergeDepthValueLists(table, first, &TDrillingCoreInfo::AdvanceSpeed, second, &TDrillingCoreInfo::RecoveryRate);
        ASSERT_EQ(table.size(), expected.size()) << "case " << c;
        for (size_t n = 0; n < table.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "case " << c << ", record " << n);
            EXPECT_EQ(table[n].Depth.GetRawValue(), expected[n].Depth.GetRawValue());
            EXPECT_EQ(table[n].AdvanceSpeed.GetRawValue(), expected[n].AdvanceSpeed.GetRawValue());
            EXPECT_EQ(table[n].AdvanceSpeed.Status, expected[n].AdvanceSpeed.Status);
            EXPECT_EQ(table[n].RecoveryRate.GetRawValue(), expected[n].RecoveryRate.GetRawValue());
            EXPECT_EQ(table[n].RecoveryRate.Status, expected[n].RecoveryRate.Status);
        }
    }
}

// With the last argument of readLogBody set to true, the records come from the combined groups
// "コア掘進情報" and "コア長情報". The simple lists in the same body must then leave nothing behind.
TEST(DrillingCoreInfo, AnExpandedDocumentReadsItsOwnGroupsAndBypassesTheLists)
{
    const QString info = group(QStringLiteral("コア掘進情報"), {{"_下端深度", "1.00"},
                                                                {"_掘進速度", "12"},
                                                                {"_掘進長", "100"},
                                                                {"コア採取率_コア採取長", "95"},
                                                                {"コア採取率_採取率", "95"},
                                                                {"コア採取率_開始時間", "9:00"},
                                                                {"コア採取率_終了時間", "9:30"}});
    QString withoutEnd = info;
    // The end time is cut out by its exact text. If xmlElement wrote it differently from group,
    // nothing would be removed, the copy would stay complete and the count of one record below
    // would fail.
    withoutEnd.remove(xmlElement(QStringLiteral("コア採取率_終了時間"), "9:30"));
    // Here the repeated "_コア長" children are a list, and each occurrence counts, the empty one
    // included.
    const QString lengths = group(QStringLiteral("コア長情報"), {{"_下端深度", "1.00"},
                                                                 {"_最大コア長", "30"},
                                                                 {"_RQD", "80"},
                                                                 {"_コア長", "10"},
                                                                 {"_コア長", ""},
                                                                 {"_コア長", "25"}});
    const QString body = info + withoutEnd + speed(QStringLiteral("掘進速度"), "2.00", "5") + recovery("2.00", "50") +
                         lengths + group(QStringLiteral("最大コア長"), {{"_下端深度", "3.00"}, {"_コア長", "9"}});
    TBoringLogRecords records;
    readLogBody(body, 300, records, true);
    // One record is left of everything: the group without an end time is dropped and reported, and
    // the speed and recovery at 2.00 are passed over.
    ASSERT_EQ(records.CoreDrillings.size(), 1u);
    const TDrillingCoreInfo& drilling = records.CoreDrillings[0];
    EXPECT_EQ(drilling.AdvanceSpeed.GetRawValue(), 12);
    // Status 0 tells a value read from the combined group from one the merge filled in, which has
    // status 1.
    EXPECT_EQ(drilling.AdvanceSpeed.Status, 0);
    EXPECT_EQ(drilling.AdvanceLength.GetRawValue(), 100);
    EXPECT_EQ(drilling.CollectedCoreLength.GetRawValue(), 95);
    EXPECT_EQ(drilling.RecoveryRate.Status, 0);
    EXPECT_EQ(drilling.StartTime, QStringLiteral("9:00"));
    EXPECT_EQ(drilling.EndTime, QStringLiteral("9:30"));
    ASSERT_EQ(records.CoreLengths.size(), 1u);
    const TCoreLengthInfo& core = records.CoreLengths[0];
    EXPECT_EQ(core.MaxCoreLength.GetRawValue(), 30);
    EXPECT_EQ(core.MaxCoreLength.Status, 0);
    EXPECT_EQ(core.Rqd.GetRawValue(), 80);
    // The empty length keeps its place as an entry without a value, so 25 is found at index 2 and
    // not at 1.
    ASSERT_EQ(core.CoreLengths.size(), 3u);
    EXPECT_TRUE(core.CoreLengths[1].IsNoValue());
    EXPECT_EQ(core.CoreLengths[2].GetRawValue(), 25);
    EXPECT_TRUE(errorTexts().contains(QStringLiteral("コア採取率_終了時間は必須です")));
}

// Faulty or missing conditions cost the value and not the record: the depth of each group is kept
// in all of these sections.
TEST(DrillingConditions, TubeBitPressureRotationAndWaterSupply)
{
    const QString tube = group(QStringLiteral("コアチューブビット"), {{"_下端深度", "1.00"}});
    for (int version : {200, 201, 210}) {
        SCOPED_TRACE(version);
        TBoringLogRecords records;
        runSection(ReadTubeBitSection, tube, version, records);
        ASSERT_EQ(records.CoreTubeBits.size(), 1u);
        // The group has nothing but its depth. Versions 200 and 201 report two missing children
        // for it, 210 none, and the record is kept in each.
        EXPECT_EQ(errorTexts().size(), version == 210 ? 0 : 2);
    }

    const QString body = group(QStringLiteral("給圧条件"), {{"_下端深度", "1.00"}, {"_給圧", "1.23456"}}) +
                         group(QStringLiteral("給圧条件"), {{"_下端深度", "2.00"}, {"_給圧", "x"}}) +
                         group(QStringLiteral("回転数"), {{"_下端深度", "1.00"}, {"_回転数", "20-30"}}) +
                         group(QStringLiteral("回転数"), {{"_下端深度", "2.00"}, {"_回転数", "120"}});
    TBoringLogRecords records;
    readLogBody(body, 300, records);
    ASSERT_EQ(records.FeedPressures.size(), 2u);
    // Pressures are held with four decimals and rounded, not cut: 1.23456 is 12345.6 steps and
    // becomes 12346.
    EXPECT_EQ(records.FeedPressures[0].FeedPressure.GetRawValue(), 12346);
    EXPECT_TRUE(records.FeedPressures[1].FeedPressure.IsNoValue());
    ASSERT_EQ(records.Rotations.size(), 2u);
    // Value is a plain integer here, so a missing number shows as NoValueInt itself. The range
    // "20-30" is not read as 20; it gives no value.
    EXPECT_EQ(records.Rotations[0].Value, NoValueInt);
    EXPECT_EQ(records.Rotations[1].Value, 120);
}

TEST(DrillingConditions, WaterSupplyKindsByVersion)
{
    auto supply = [](const char* code, const QString& kind) -> QString {
        return group(QStringLiteral("送水条件"), {{"_下端深度", "1.00"},
                                                  {"_送水圧", "0.5"},
                                                  {"_送水量", "30"},
                                                  {"_排水量", "25"},
                                                  {"_送水種類コード", code},
                                                  {"_送水種類", kind}});
    };
    struct Case {
        const char* name;
        int version;
        const char* code;
        QString kind;
        int heldCode;
        QString heldKind;
    };
    // Code 4 is taken in 400 but becomes -1 in 300. In 400 two known texts overrule the delivered
    // code and are then dropped: code 1 with "界面活性剤" is held as 4, and code 9 with "増粘剤" as 5. In
    // 300 the same "増粘剤" stays code 9 with its words, as an unknown text does in 400.
    const Case cases[] = {
        {"4 in 400", 400, "4", "", 4, ""},
        {"4 in 300", 300, "4", "", -1, ""},
        {"6 anywhere", 400, "6", "", -1, ""},
        {"thickener text in 400", 400, "9", QStringLiteral("増粘剤"), 5, ""},
        {"surfactant text in 400", 400, "1", QStringLiteral("界面活性剤"), 4, ""},
        {"thickener text in 300", 300, "9", QStringLiteral("増粘剤"), 9, QStringLiteral("増粘剤")},
        {"other text", 400, "9", QStringLiteral("気泡"), 9, QStringLiteral("気泡")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBoringLogRecords records;
        runSection(ReadWaterSupplySection, supply(c.code, c.kind), c.version, records);
        ASSERT_EQ(records.WaterSupplies.size(), 1u);
        EXPECT_EQ(records.WaterSupplies[0].FluidCode, c.heldCode);
        EXPECT_EQ(records.WaterSupplies[0].Fluid, c.heldKind);
        // The pressure has four decimals, so "0.5" is raw 5000, while the two rates are whole
        // numbers. They are checked in every case, so a refused code must not take them along.
        EXPECT_EQ(records.WaterSupplies[0].SupplyPressure.GetRawValue(), 5000);
        EXPECT_EQ(records.WaterSupplies[0].SupplyRate.GetRawValue(), 30);
        EXPECT_EQ(records.WaterSupplies[0].DrainRate.GetRawValue(), 25);
    }
}

TEST(FaultFractureSection, CodesAndVersionMessages)
{
    auto zone = [](const QString& g, std::initializer_list<Child> extra) -> QString {
        // The bottom depth is written before the top depth, so the two checks on them below show
        // that children are told apart by name and not by position.
        QString content = xmlElement(g + "_下端深度", "8.00") + xmlElement(g + "_上端深度", "6.00");
        for (const Child& c : extra)
            content += xmlElement(g + c.first, c.second);
        return xmlElement(g, content);
    };
    const QString g = QStringLiteral("断層破砕帯区分");
    // Code 7 is held in 400 and refused in 300; 8 in 400 and 0 in 200 are refused too, and 9 is
    // held in 210. A refused code becomes -1 without any message, and the depths and texts of the
    // zone are still read.
    for (const auto& [version, code, held] :
         {std::tuple{400, "7", 7}, std::tuple{300, "7", -1}, std::tuple{400, "8", -1}, std::tuple{200, "0", -1},
          std::tuple{210, "9", 9}}) {
        SCOPED_TRACE(std::to_string(version) + " " + code);
        TBoringLogRecords records;
        runSection(ReadFaultFractureSection, zone(g, {{"_性状コード", code}, {"_性状", "粘土化"}, {"_備考", "n"}}),
                   version, records);
        ASSERT_EQ(records.FaultFractureZones.size(), 1u);
        const TFaultFractureClass& f = records.FaultFractureZones[0];
        EXPECT_EQ(f.PropertyCode, held);
        EXPECT_EQ(f.TopDepth.GetRawValue(), 600000);
        EXPECT_EQ(f.Depth.GetRawValue(), 800000);
        EXPECT_EQ(f.Property, QStringLiteral("粘土化"));
        EXPECT_EQ(f.Remark, QStringLiteral("n"));
        EXPECT_TRUE(errorTexts().isEmpty());
    }
    const QString old = QStringLiteral("断層区分");
    TBoringLogRecords v110;
    // Version 110 takes the group under its older name and passes over the newer one, so one
    // record comes from two groups. The code and the remark are not defined in that version: they
    // are reported and their contents left unread, hence -1 and an empty remark. The messages
    // follow the order of the fields, with the missing property between the two undefined
    // children.
    runSection(ReadFaultFractureSection, zone(old, {{"_性状コード", "1"}, {"_備考", "n"}}) + zone(g, {}), 110, v110);
    ASSERT_EQ(v110.FaultFractureZones.size(), 1u);
    EXPECT_EQ(v110.FaultFractureZones[0].PropertyCode, -1);
    EXPECT_TRUE(v110.FaultFractureZones[0].Remark.isEmpty());
    EXPECT_EQ(errorTexts(),
              (QStringList{QStringLiteral("このバージョンにおいて断層区分_性状コードは定義されていません"),
                           QStringLiteral("断層区分_性状は必須です"),
                           QStringLiteral("このバージョンにおいて断層区分_備考は定義されていません")}));
    TBoringLogRecords v201;
    // In 201 both texts are required, but a missing code is not reported.
    runSection(ReadFaultFractureSection, zone(g, {}), 201, v201);
    EXPECT_EQ(errorTexts(), (QStringList{QStringLiteral("断層破砕帯区分_性状は必須です"),
                                         QStringLiteral("断層破砕帯区分_備考は必須です")}));
}

TEST(CoreLengths, MergeOfMaximumLengthsAndRqd)
{
    auto entry = [](const char* g, const char* depth, const char* valueSuffix, const char* value) -> QString {
        return group(QString::fromUtf8(g), {{"_下端深度", depth}, {valueSuffix, value}});
    };
    // By depth this is a maximum length at 2.00, an empty one with two RQD values at 4.00, and a
    // bare RQD group at 6.00. The bare recovery group at 6.00 belongs to the other merge and must
    // add nothing to CoreLengths.
    const QString body = entry("RQD", "4.00", "_RQD", "50") + entry("最大コア長", "2.00", "_コア長", "30") +
                         entry("最大コア長", "4.00", "_コア長", "") + entry("RQD", "4.00", "_RQD", "60") +
                         group(QStringLiteral("RQD"), {{"_下端深度", "6.00"}}) +
                         group(QStringLiteral("コア採取率"), {{"_下端深度", "6.00"}});
    TBoringLogRecords records;
    readLogBody(body, 300, records);
    ASSERT_EQ(records.CoreLengths.size(), 3u);
    const TCoreLengthInfo* r = records.CoreLengths.data();
    EXPECT_EQ(r[0].MaxCoreLength.GetRawValue(), 30);
    EXPECT_EQ(r[0].MaxCoreLength.Status, 1);
    EXPECT_EQ(r[0].Rqd.Status, 99);
    // An empty value element gives no value, and the later RQD of a depth wins.
    EXPECT_TRUE(r[1].MaxCoreLength.IsNoValue());
    // Status 1 without a value means that a group was there but delivered nothing usable, unlike
    // the 99 above, where no group named that depth.
    EXPECT_EQ(r[1].MaxCoreLength.Status, 1);
    EXPECT_EQ(r[1].Rqd.GetRawValue(), 60);
    // A group without its value element is no measured 0.
    EXPECT_EQ(r[2].Depth.GetRawValue(), 600000);
    EXPECT_TRUE(r[2].Rqd.IsNoValue());
    EXPECT_EQ(r[2].Rqd.Status, 1);
    ASSERT_EQ(records.CoreDrillings.size(), 1u);
    EXPECT_TRUE(records.CoreDrillings[0].RecoveryRate.IsNoValue());
    EXPECT_EQ(records.CoreDrillings[0].RecoveryRate.Status, 1);
}

namespace {

// Receives what the three wrappers below read. The core readers need a list as a third argument,
// which SectionReader has no room for, so the list has to live outside the call. Each test must
// clear it before a run and leave it empty at the end.
std::vector<TDepthIntObject> g_list;

bool readRecoveries(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadCoreRecoverySection(context, parent, g_list);
}
bool readMaxLengths(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadMaxCoreLengthSection(context, parent, g_list);
}
bool readRqds(TBedReadContext& context, TXmlElementReader& parent)
{
    return ReadRqdSection(context, parent, g_list);
}

} // namespace

TEST(CoreLengths, MissingValuesAreReportedInTheVersionsThatRequireThem)
{
    struct Case {
        SectionReader reader;
        QString group;
        QString value;
        // The newest of the versions tried that still demands the value. Recovery and maximum
        // length are required up to 210, RQD only up to 201.
        int lastReported;
    };
    const Case cases[] = {
        {readRecoveries, QStringLiteral("コア採取率"), QStringLiteral("コア採取率_採取率"), 210},
        {readMaxLengths, QStringLiteral("最大コア長"), QStringLiteral("最大コア長_コア長"), 210},
        {readRqds, QStringLiteral("RQD"), QStringLiteral("RQD_RQD"), 201},
    };
    for (const Case& c : cases) {
        for (int version : {200, 201, 210, 300, 400}) {
            SCOPED_TRACE(c.value.toStdString() + " " + std::to_string(version));
            g_list.clear();
            TBoringLogRecords records;
            // A missing value does not make the section fail. The entry is kept with NoValueInt,
            // so it cannot be taken for a measured 0, and at most a message is added.
            EXPECT_TRUE(runSection(c.reader, group(c.group, {{"_下端深度", "1.00"}}), version, records));
            ASSERT_EQ(g_list.size(), 1u);
            EXPECT_EQ(g_list[0].Value, NoValueInt);
            EXPECT_EQ(errorTexts(),
                      version <= c.lastReported ? QStringList{c.value + QStringLiteral("は必須です")} : QStringList());
        }
    }
    g_list.clear();
}

TEST(CoreMassSection, OnlyFrom400)
{
    const QString body = group(QStringLiteral("コア質量"), {{"_下端深度", "1.00"}, {"_コア質量", "2.35"}}) +
                         group(QStringLiteral("コア質量"), {{"_下端深度", "2.00"}, {"_コア質量", "abc"}}) +
                         group(QStringLiteral("コア質量"), {{"_下端深度", "3.00"}});
    TBoringLogRecords v400;
    readLogBody(body, 400, v400);
    ASSERT_EQ(v400.CoreMasses.size(), 3u);
    // The mass has one decimal: 2.35 is 23.5 steps and is rounded up to 24. Unreadable text and a
    // missing child both give no value and keep their records.
    EXPECT_EQ(v400.CoreMasses[0].Mass.GetRawValue(), 24);
    EXPECT_TRUE(v400.CoreMasses[1].Mass.IsNoValue());
    EXPECT_TRUE(v400.CoreMasses[2].Mass.IsNoValue());
    TBoringLogRecords v300;
    readLogBody(body, 300, v300);
    EXPECT_TRUE(v300.CoreMasses.empty());
}

TEST(CoreLengths, DepthAndValueInAnyOrderRepeatedOrForeignCountAtTheirFirstOccurrence)
{
    // The core lists and the judgement sections read their two children
    // alike; version 210 reports a missing value for both.
    struct Reader {
        const char* what;
        SectionReader read;
        QString group;
        QString value;
        // What Value holds when the child is missing altogether: hardness gives 0, the core list
        // NoValueInt. An empty child gives NoValueInt in both, which is why the two situations are
        // separate cases.
        int32_t withoutValue;
    };
    const Reader readers[] = {
        {"core recovery", readRecoveries, QStringLiteral("コア採取率"), QStringLiteral("コア採取率_採取率"), NoValueInt},
        {"hardness", ReadHardnessSection, QStringLiteral("硬軟区分"), QStringLiteral("硬軟区分_硬軟区分"), 0},
    };
    // "_" names take the group's prefix, "=" stands for the value child.
    struct Case {
        const char* what;
        std::vector<Child> children;
        bool kept;
        int32_t depth;
        // True as soon as a value child exists, even an empty one, because only a missing child is
        // reported.
        bool hasValue;
        int32_t value;
    };
    // The foreign names "_下端深度X" and "=_" begin like the real ones and go on, so a reader that
    // compares only the start of a name would take 5 and 9. In the empty case the depth stays
    // NoValueInt: the later 2.00 must not fill the gap.
    const std::vector<Case> cases = {
        {"reversed", {{"=", "7"}, {"_下端深度", "1.50"}}, true, 150000, true, 7},
        {"repeated children: the first counts",
         {{"_下端深度", "1.50"}, {"_下端深度", "9.00"}, {"=", "7"}, {"=", "8"}}, true, 150000, true, 7},
        {"an empty first occurrence still counts",
         {{"_下端深度", ""}, {"_下端深度", "2.00"}, {"=", ""}, {"=", "8"}}, true, NoValueInt, true, NoValueInt},
        {"foreign children between",
         {{"その他", "x"}, {"_下端深度X", "5"}, {"_下端深度", "1.50"}, {"=_", "9"}, {"=", "7"}}, true, 150000, true,
         7},
        {"no value: kept and reported", {{"その他", "x"}, {"_下端深度", "1.50"}}, true, 150000, false, 0},
        {"no depth: dropped for it alone", {{"=", "7"}, {"その他", "x"}}, false, 0, false, 0},
    };
    for (const Reader& r : readers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(r.what) + ": " + c.what);
            QString body;
            for (const Child& child : c.children) {
                QString name = child.first;
                // For the hardness reader "=" becomes "硬軟区分_硬軟区分", and "=_" the same with an
                // underscore behind it. Names with neither mark, such as "その他", go in unchanged.
                if (name.startsWith(u'='))
                    name = r.value + name.mid(1);
                else if (name.startsWith(u'_'))
                    name = r.group + name;
                body += xmlElement(name, child.second);
            }
            g_list.clear();
            TBoringLogRecords records;
            // The result is false only for the case without a depth child; an empty depth child
            // still lets the entry through.
            EXPECT_EQ(runSection(r.read, xmlElement(r.group, body), 210, records), c.kept);
            // The hardness reader writes into the records it is given, while the core wrapper
            // fills g_list, so the place to look depends on the reader.
            const std::vector<TDepthIntObject>& read = r.read == ReadHardnessSection ? records.Hardnesses : g_list;
            if (!c.kept) {
                EXPECT_TRUE(read.empty());
                EXPECT_EQ(errorTexts(), QStringList{r.group + QStringLiteral("_下端深度は必須です")});
                continue;
            }
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0].Depth.GetRawValue(), c.depth);
            EXPECT_EQ(read[0].Value, c.hasValue ? c.value : r.withoutValue);
            EXPECT_EQ(errorTexts(), c.hasValue ? QStringList() : QStringList{r.value + QStringLiteral("は必須です")});
        }
    }
    g_list.clear();
}
