/*
 * Checks the state of a new TBoringLog and above all SortByDepth, which in one call orders the
 * depth tables by Depth and the two date tables by their date text, and leaves the code,
 * judgement, free-text and Lugeon detail tables as appended. The sorting tests tag records with
 * their place in the input, sort, and read the tags back, which shows both the new order and that
 * equal keys keep their old one. The helpers fillDescending and sorted belong together: the second
 * expects exactly the tags that the first hands out. The last test builds nested records and
 * destroys the log to expose ownership errors.
 */
#include "boringlog/Boringlog.h"
#include "boringlog/Datetextorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace quarn;

namespace {

// Sets the stored integer directly, so no text parsing or rounding comes between a test and the
// sort key. 100000 raw units make 1.0, so 125000 stands for 1.25, and NoValueInt gives a record
// without a depth.
TDepth depthRaw(int32_t raw)
{
    TDepth d;
    d.SetRawValue(raw);
    return d;
}

// Appends records at depths 3, 2 and 1 (raw units), each tagged by the order in
// which it was appended through mark(record, n).
template <typename Record, typename Mark> void fillDescending(std::vector<Record>& table, Mark mark)
{
    // n = 0, 1, 2 receives depth 3, 2, 1, so the table starts out fully reversed and a sort has to
    // move records.
    for (int n = 0; n < 3; ++n) {
        Record record;
        record.Depth = depthRaw(3 - n);
        // The depth is already set when mark runs, so a mark has to write some field other than
        // Depth or it would destroy the sort key.
        mark(record, n);
        table.push_back(record);
    }
}

// True when the table holds the records appended by fillDescending sorted
// (appended 2, 1, 0) rather than in appended order.
template <typename Record, typename Read> bool sorted(const std::vector<Record>& table, Read read)
{
    // The size comes first, so a short table fails before an index is used. Reading the tag
    // instead of the depth shows that whole records moved and not just their keys.
    return table.size() == 3 && read(table[0]) == 2 && read(table[1]) == 1 && read(table[2]) == 0;
}

} // namespace

TEST(BoringLog, NewLogIsEmpty)
{
    TBoringLog log;
    EXPECT_EQ(log.Version.number, 0);
    EXPECT_EQ(log.Version.agency, -1);
    // The plain number field starts at 0, yet GetNumber answers -1 for a new log, so the two are
    // not interchangeable.
    EXPECT_EQ(log.Version.GetNumber(), -1);
    EXPECT_TRUE(log.CorePhotoFile.isEmpty());
    EXPECT_EQ(log.AdditionalData.Node.GetCount(), 0);
    // Unlike the record tables, the position list starts with one entry.
    EXPECT_EQ(log.Information.lat_longs.size(), 1u);
    const TBoringLogRecords& r = log.Records;
    // The braces forbid a narrowing conversion, and FreeInformation counts with Qt's signed size
    // type, hence its cast at the end of the list.
    const size_t sizes[] = {
        r.RockSoils.size(),
        r.ColorTones.size(),
        r.Observations.size(),
        r.ObservationFrameLines.size(),
        r.Spts.size(),
        r.SptDetails.size(),
        r.Lugeons.size(),
        r.LugeonDetails.size(),
        r.DensityConsistencies.size(),
        r.HardnessCodes.size(),
        r.CoreShapeCodes.size(),
        r.CrackStateCodes.size(),
        r.WeatheringCodes.size(),
        r.AlterationCodes.size(),
        r.FractureDegreeJudgements.size(),
        r.RockClassJudgements.size(),
        r.Hardnesses.size(),
        r.CoreShapes.size(),
        r.CrackStates.size(),
        r.Weatherings.size(),
        r.Alterations.size(),
        r.FractureDegrees.size(),
        r.RockClasses.size(),
        r.PoreLoadings.size(),
        r.Permeabilities.size(),
        r.PWaves.size(),
        r.SWaves.size(),
        r.SiteTests.size(),
        r.Samplings.size(),
        r.GroundClasses.size(),
        r.GeologicalAges.size(),
        r.StrataUnits.size(),
        r.WaterLevels.size(),
        r.DrillingProcesses.size(),
        r.HoleProtections.size(),
        r.CoreDrillings.size(),
        r.CoreTubeBits.size(),
        r.FeedPressures.size(),
        r.Rotations.size(),
        r.WaterSupplies.size(),
        r.FaultFractureZones.size(),
        r.CoreLengths.size(),
        r.CoreMasses.size(),
        r.ProtectionTubes.size(),
        r.MeasuringEquipments.size(),
        r.GroundwaterFlows.size(),
        r.GroundwaterFlowDetails.size(),
        r.GroundwaterFlowResults.size(),
        r.Remarks.size(),
        static_cast<size_t>(r.FreeInformation.size()),
    };
    // Ties the list above to fifty tables, so that an entry dropped by accident is noticed instead
    // of silently going unchecked.
    EXPECT_EQ(std::size(sizes), 50u);
    for (const size_t size : sizes)
        EXPECT_EQ(size, 0u);
    // Sorting has to cope with tables that hold nothing.
    log.Records.SortByDepth();
    EXPECT_TRUE(log.Records.RockSoils.empty());
}

// Fills the tables in reverse, sorts once, and compares. Tables with a depth or date key must come
// out reversed, and the others must come out untouched, so both a forgotten table and one sorted
// by mistake fail.
TEST(BoringLog, SortByDepthSortsExactlyTheDepthTables)
{
    TBoringLog log;
    TBoringLogRecords& r = log.Records;
    // Depth tables: the records carry their appended index in a payload field.
    const auto text = [](auto& rec, int n) { rec.Text = QString::number(n); };
    const auto readText = [](const auto& rec) { return rec.Text.toInt(); };
    const auto value = [](auto& rec, int n) { rec.Value = n; };
    const auto readValue = [](const auto& rec) { return rec.Value; };
    // Here the tag is the upper end, running 0, 1, 2 while Depth runs 3, 2, 1. A sort by TopDepth
    // would find these tables already in order and leave them alone, so the checks also pin the
    // sort key to Depth.
    const auto top = [](auto& rec, int n) { rec.TopDepth = depthRaw(n); };
    const auto readTop = [](const auto& rec) { return rec.TopDepth.GetRawValue(); };

    fillDescending(r.RockSoils, [](TRockSoil& rec, int n) { rec.Name = QString::number(n); });
    fillDescending(r.ColorTones, text);
    fillDescending(r.Observations, text);
    fillDescending(r.Spts, top);
    // The lambdas that name a record type tag a field particular to that record; the generic ones
    // above serve the tables that share a field name.
    fillDescending(r.SptDetails, [](TSPTDetail& rec, int n) { rec.Tag = n; });
    fillDescending(r.Lugeons, top);
    fillDescending(r.DensityConsistencies, [](TDensityConsistency& rec, int n) { rec.DensityCode.SetRawValue(n); });
    // Pointers in one braced list must have the same type, so this loop can name only tables with
    // the same record type.
    for (auto* table :
         {&r.Hardnesses, &r.CoreShapes, &r.CrackStates, &r.Weatherings, &r.Alterations, &r.RockClasses, &r.Rotations})
        fillDescending(*table, value);
    fillDescending(r.FractureDegrees, value);
    fillDescending(r.PoreLoadings, [](TPoreLoading& rec, int n) { rec.MethodCode = n; });
    fillDescending(r.Permeabilities, top);
    fillDescending(r.PWaves, top);
    fillDescending(r.SWaves, top);
    fillDescending(r.SiteTests, top);
    fillDescending(r.Samplings, top);
    fillDescending(r.GroundClasses, text);
    fillDescending(r.GeologicalAges, top);
    fillDescending(r.StrataUnits, text);
    fillDescending(r.HoleProtections, [](TPoreSizeProtection& rec, int n) { rec.ProtectionCode = n; });
    fillDescending(r.CoreDrillings, [](TDrillingCoreInfo& rec, int n) { rec.AdvanceLength.SetRawValue(n); });
    fillDescending(r.CoreTubeBits, [](TTubeBit& rec, int n) { rec.BitName = QString::number(n); });
    fillDescending(r.FeedPressures, [](TPressingCondition& rec, int n) { rec.FeedPressure.SetRawValue(n); });
    fillDescending(r.WaterSupplies, [](TWaterSupply& rec, int n) { rec.FluidCode = n; });
    fillDescending(r.FaultFractureZones, top);
    fillDescending(r.CoreLengths, [](TCoreLengthInfo& rec, int n) { rec.Rqd.SetRawValue(n); });
    fillDescending(r.CoreMasses, [](TCoreMass& rec, int n) { rec.Mass.SetRawValue(n); });
    fillDescending(r.ProtectionTubes, [](TProtectionTube& rec, int n) { rec.KindCode = n; });
    fillDescending(r.MeasuringEquipments, top);
    fillDescending(r.GroundwaterFlows, top);
    fillDescending(r.GroundwaterFlowDetails, [](TGroundwaterFlowDetail& rec, int n) { rec.number.SetRawValue(n); });
    fillDescending(r.GroundwaterFlowResults, text);
    fillDescending(r.Remarks, top);
    // These records get no tag. The check further down reads Depth itself, which is enough to see
    // the order.
    for (int n = 0; n < 3; ++n) {
        TBasicDepthDataObject line;
        line.Depth = depthRaw(3 - n);
        r.ObservationFrameLines.push_back(line);
    }
    // Date tables, appended latest first.
    for (const char16_t* date : {u"2020-1-3", u"2020-1-2", u"2020-1-1"}) {
        // Only the date is filled in, so nothing but the date can bring these records into order.
        TBoreholeWaterLevel level;
        level.MeasuredDate = QString::fromUtf16(date);
        r.WaterLevels.push_back(level);
        TDepthTextList progress;
        progress.Date = QString::fromUtf16(date);
        r.DrillingProcesses.push_back(progress);
    }
    // Tables that keep their order: codes descending as appended.
    for (int n = 0; n < 3; ++n) {
        // The numbers and texts run 3, 2, 1, so a sort by them would turn the tables round and
        // show up in the closing loop.
        TLugeonDetailData step;
        step.TestNumber = 3 - n;
        r.LugeonDetails.push_back(step);
        TBoringLogTable row;
        row.Code = 3 - n;
        for (auto* table :
             {&r.HardnessCodes, &r.CoreShapeCodes, &r.CrackStateCodes, &r.WeatheringCodes, &r.AlterationCodes})
            table->push_back(row);
        TJudgementTable judgement;
        judgement.ItemNames << QString::number(3 - n);
        r.FractureDegreeJudgements.push_back(judgement);
        r.RockClassJudgements.push_back(judgement);
        r.FreeInformation << QString::number(3 - n);
    }

    // One call has to reach each depth and date table filled above. A table it misses keeps the
    // tags 0, 1, 2, which sorted rejects.
    r.SortByDepth();

    EXPECT_TRUE(sorted(r.RockSoils, [](const TRockSoil& rec) { return rec.Name.toInt(); }));
    EXPECT_TRUE(sorted(r.ColorTones, readText));
    EXPECT_TRUE(sorted(r.Observations, readText));
    // With 1 at the front and 3 at the back, the remaining record of depth 2 can only be in the
    // middle.
    EXPECT_EQ(r.ObservationFrameLines[0].Depth.GetRawValue(), 1);
    EXPECT_EQ(r.ObservationFrameLines[2].Depth.GetRawValue(), 3);
    EXPECT_TRUE(sorted(r.Spts, readTop));
    EXPECT_TRUE(sorted(r.SptDetails, [](const TSPTDetail& rec) { return rec.Tag; }));
    EXPECT_TRUE(sorted(r.Lugeons, readTop));
    EXPECT_TRUE(sorted(r.DensityConsistencies, [](const auto& rec) { return rec.DensityCode.GetRawValue(); }));
    for (auto* table :
         {&r.Hardnesses, &r.CoreShapes, &r.CrackStates, &r.Weatherings, &r.Alterations, &r.RockClasses, &r.Rotations})
        EXPECT_TRUE(sorted(*table, readValue));
    EXPECT_TRUE(sorted(r.FractureDegrees, readValue));
    EXPECT_TRUE(sorted(r.PoreLoadings, [](const auto& rec) { return rec.MethodCode; }));
    EXPECT_TRUE(sorted(r.Permeabilities, readTop));
    EXPECT_TRUE(sorted(r.PWaves, readTop));
    EXPECT_TRUE(sorted(r.SWaves, readTop));
    EXPECT_TRUE(sorted(r.SiteTests, readTop));
    EXPECT_TRUE(sorted(r.Samplings, readTop));
    EXPECT_TRUE(sorted(r.GroundClasses, readText));
    EXPECT_TRUE(sorted(r.GeologicalAges, readTop));
    EXPECT_TRUE(sorted(r.StrataUnits, readText));
    // The latest date was appended first, so the earliest has to travel from the back to the
    // front.
    EXPECT_EQ(r.WaterLevels[0].MeasuredDate, QStringLiteral("2020-1-1"));
    EXPECT_EQ(r.WaterLevels[2].MeasuredDate, QStringLiteral("2020-1-3"));
    EXPECT_EQ(r.DrillingProcesses[0].Date, QStringLiteral("2020-1-1"));
    EXPECT_EQ(r.DrillingProcesses[2].Date, QStringLiteral("2020-1-3"));
    EXPECT_TRUE(sorted(r.HoleProtections, [](const auto& rec) { return rec.ProtectionCode; }));
    EXPECT_TRUE(sorted(r.CoreDrillings, [](const auto& rec) { return rec.AdvanceLength.GetRawValue(); }));
    EXPECT_TRUE(sorted(r.CoreTubeBits, [](const auto& rec) { return rec.BitName.toInt(); }));
    EXPECT_TRUE(sorted(r.FeedPressures, [](const auto& rec) { return rec.FeedPressure.GetRawValue(); }));
    EXPECT_TRUE(sorted(r.WaterSupplies, [](const auto& rec) { return rec.FluidCode; }));
    EXPECT_TRUE(sorted(r.FaultFractureZones, readTop));
    EXPECT_TRUE(sorted(r.CoreLengths, [](const auto& rec) { return rec.Rqd.GetRawValue(); }));
    EXPECT_TRUE(sorted(r.CoreMasses, [](const auto& rec) { return rec.Mass.GetRawValue(); }));
    EXPECT_TRUE(sorted(r.ProtectionTubes, [](const auto& rec) { return rec.KindCode; }));
    EXPECT_TRUE(sorted(r.MeasuringEquipments, readTop));
    EXPECT_TRUE(sorted(r.GroundwaterFlows, readTop));
    EXPECT_TRUE(sorted(r.GroundwaterFlowDetails, [](const auto& rec) { return rec.number.GetRawValue(); }));
    EXPECT_TRUE(sorted(r.GroundwaterFlowResults, readText));
    EXPECT_TRUE(sorted(r.Remarks, readTop));

    // Position n still holds 3 - n, which is the appended order, in the tables that the sort
    // leaves alone.
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(r.LugeonDetails[n].TestNumber, 3 - n);
        for (auto* table :
             {&r.HardnessCodes, &r.CoreShapeCodes, &r.CrackStateCodes, &r.WeatheringCodes, &r.AlterationCodes})
            EXPECT_EQ((*table)[n].Code, 3 - n);
        EXPECT_EQ(r.FractureDegreeJudgements[n].ItemNames[0], QString::number(3 - n));
        EXPECT_EQ(r.RockClassJudgements[n].ItemNames[0], QString::number(3 - n));
        EXPECT_EQ(r.FreeInformation[n], QString::number(3 - n));
    }
}

TEST(BoringLog, DepthOrderPutsRecordsWithoutDepthFirstAndKeepsFileOrder)
{
    // 3.0, none, 1.25, none (each marked with its file position).
    TBoringLogRecords r;
    // The two records without a depth come first and stay in the order 1, 3. Then follow 1.25 from
    // position 2 and 3.0 from position 0, which gives 1, 3, 2, 0.
    const int32_t depths[] = {300000, NoValueInt, 125000, NoValueInt};
    for (int n = 0; n < 4; ++n) {
        TDepthIntObject rec;
        rec.Depth = depthRaw(depths[n]);
        rec.Value = n;
        r.Hardnesses.push_back(rec);
    }
    r.SortByDepth();
    std::vector<int> order;
    for (const auto& rec : r.Hardnesses)
        order.push_back(rec.Value);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 0}));

    // Ranges by their lower end: 1.0-9.0 after 4.0-5.0; 1.0-2.0 and 1.50-2.00
    // are equal, so they keep their order.
    TBoringLogRecords ranges;
    struct Range {
        int32_t top;
        int32_t bottom;
    };
    // The last range has no lower end, so it moves to the front although its upper end of 5.0 is
    // the largest. The others follow by lower end: 2.0 twice, then 5.0, then 9.0.
    for (const Range range : {Range{100000, 900000}, Range{400000, 500000}, Range{150000, 200000},
                              Range{100000, 200000}, Range{500000, NoValueInt}}) {
        TRangeDepthTextObject rec;
        rec.TopDepth = depthRaw(range.top);
        rec.Depth = depthRaw(range.bottom);
        // The upper end serves as the tag, since the sort must not look at it.
        rec.Text = QString::number(range.top);
        ranges.Observations.push_back(rec);
    }
    ranges.SortByDepth();
    QStringList tops;
    for (const auto& rec : ranges.Observations)
        tops << rec.Text;
    EXPECT_EQ(tops, (QStringList{"500000", "150000", "100000", "400000", "100000"}));
    // Two records carry the tag 100000. The lower end of 2.0 shows that the middle one is the
    // short range, which leaves the one reaching 9.0 for the end.
    EXPECT_EQ(ranges.Observations[2].Depth.GetRawValue(), 200000);

    // No record with a depth: everything stays, in order.
    TBoringLogRecords none;
    // A very short table may come out in order even from an unstable sort. A hundred equal keys
    // give such a sort far more chance to disturb the order.
    for (int n = 0; n < 100; ++n) {
        TSPT spt;
        spt.Total.First.SetRawValue(n);
        none.Spts.push_back(spt);
    }
    none.SortByDepth();
    // Stops the test on a wrong size, because the loop below indexes up to 99.
    ASSERT_EQ(none.Spts.size(), 100u);
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ(none.Spts[n].Total.First.GetRawValue(), n);
}

TEST(BoringLog, DateTablesSortByTheDateNotTheText)
{
    TBoringLogRecords r;
    struct Reading {
        const char16_t* date;
        int32_t level;
    };
    // Compared as text, "2008-10-1" would come before "2008-9-30", because the character 1 is less
    // than 9. Compared as dates it comes last. The levels number the readings in file order and
    // serve only as tags.
    const Reading readings[] = {
        {u"2008-10-1", 1}, {u"", 2}, {u"2008-9-30", 3}, {u"2008/9/30 8:00", 4}, {u"2008-09-30", 5},
    };
    for (const Reading& reading : readings) {
        TBoreholeWaterLevel level;
        level.MeasuredDate = QString::fromUtf16(reading.date);
        level.WaterLevel = depthRaw(reading.level);
        r.WaterLevels.push_back(level);
    }
    r.SortByDepth();
    // The empty text leads, the date without a time comes before the same date at 8:00, and
    // October closes the list, so the tags read 2, 3, 5, 4, 1.
    std::vector<int32_t> order;
    for (const auto& level : r.WaterLevels)
        order.push_back(level.WaterLevel.GetRawValue());
    // "2008-9-30" and "2008-09-30" are one date and keep file order.
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 5, 4, 1}));
    EXPECT_EQ(r.WaterLevels[1].MeasuredDate, QStringLiteral("2008-9-30")); // stored as delivered
}

TEST(BoringLog, DateTablesSortAsAStableSortByTheDateOrder)
{
    // Each table sorts exactly as a stable sort by LessByDateText would:
    // texts that are no dates (ordered among themselves by their text), one
    // date written several ways, times, and tables already in order.
    const std::vector<std::vector<const char16_t*>> tables = {
        {u"2008-10-1", u"", u"2008-9-30", u"2008/9/30 8:00", u"2008-09-30"},
        {u"b", u"a", u"2001-1-1", u"", u"a", u"2001/01/01", u"2000-12-31 23:59:59", u"c"},
        {u"", u"", u"2001-1-1", u"2001-1-2"},
        {u"2005-1-1 12:00", u"2005-1-1", u"2005-1-1 9:00", u"2005-13-1", u"2005-2-30", u"x 2005-1-1"},
        {u"2003-3-3"},
        {},
    };
    // Each list of dates fills both date tables, so the two must agree with each other as well as
    // with the reference sort. The list without entries checks that an empty table passes through.
    for (const auto& dates : tables) {
        TBoringLogRecords r;
        for (size_t n = 0; n < dates.size(); ++n) {
            TBoreholeWaterLevel level;
            level.MeasuredDate = QString::fromUtf16(dates[n]);
            // The raw level holds the index in the input, which later identifies the record
            // whatever its date text looks like.
            level.WaterLevel = depthRaw(static_cast<int32_t>(n));
            r.WaterLevels.push_back(level);
            TDepthTextList progress;
            progress.Date = level.MeasuredDate;
            // Depth rises in file order here. If this table were sorted by depth, nothing would
            // move and the unordered lists would fail.
            progress.Depth = depthRaw(static_cast<int32_t>(n));
            r.DrillingProcesses.push_back(progress);
        }
        // Starts as 0, 1, 2 and so on. Sorting indexes instead of records yields the expected
        // arrangement directly; the first list becomes 1, 2, 4, 3, 0.
        std::vector<size_t> expected(dates.size());
        for (size_t n = 0; n < expected.size(); ++n)
            expected[n] = n;
        // The reference uses the shared comparison, so this test covers stability and the
        // agreement of the two orders. The fixed expectations for the comparison itself stand in
        // the test before this one.
        std::stable_sort(expected.begin(), expected.end(), [&](size_t a, size_t b) {
            return LessByDateText(QString::fromUtf16(dates[a]), QString::fromUtf16(dates[b]));
        });
        r.SortByDepth();
        std::vector<size_t> levels;
        std::vector<size_t> progresses;
        for (size_t n = 0; n < dates.size(); ++n) {
            levels.push_back(static_cast<size_t>(r.WaterLevels[n].WaterLevel.GetRawValue()));
            progresses.push_back(static_cast<size_t>(r.DrillingProcesses[n].Depth.GetRawValue()));
            // The date must still belong to the index it was stored with, so the record moved as a
            // whole and its text was not rewritten.
            EXPECT_EQ(r.WaterLevels[n].MeasuredDate, QString::fromUtf16(dates[levels.back()]));
        }
        EXPECT_EQ(levels, expected);
        EXPECT_EQ(progresses, expected);
    }
}

TEST(BoringLog, DestroysRecordsOfEveryKind)
{
    // Runs under the address sanitizer: every record is released exactly once.
    auto log = std::make_unique<TBoringLog>();
    TRockSoil layer;
    // Gives the layer nested content, so that the fifty copies below have something of their own
    // to release. The layer itself lives until the end of the test, so storage shared with a copy
    // by mistake would be released a second time.
    layer.GetRock(0).AddEmptyRockClass();
    log->Records.RockSoils.assign(50, layer);
    TSPTDetail detail;
    detail.DetailData.resize(20);
    log->Records.SptDetails.assign(10, detail);
    TJudgementTable judgement;
    judgement.Rows.resize(3);
    log->Records.RockClassJudgements.assign(4, judgement);
    log->Records.CoreLengths.resize(7);
    // Only one of the seven records gets inner entries, which mixes filled and empty ones in the
    // same table.
    log->Records.CoreLengths[3].CoreLengths.resize(5);
    log->Records.GroundwaterFlows.resize(2);
    log->Records.GroundwaterFlows[1].AddMeasuringTime(3);
    log->Records.FreeInformation << QStringLiteral("情報");
    // Sorting comes before destruction so that records handled by the sort are released too, not
    // just freshly built ones.
    log->Records.SortByDepth();
    // Destroys the log while the source records are still alive; they go afterwards, when the test
    // ends.
    log.reset();
    SUCCEED();
}
