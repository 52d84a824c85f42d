// Defaults of every record class that a reader builds and then fills, and the
// copy semantics of the records that hold lists.

#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Boringdrillingrecords.h"
#include "boringlog/Boringinfo.h"
#include "boringlog/Boringtestrecords.h"
#include "boringlog/Groundtestindex.h"
#include "boringlog/Groundwaterflow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace quarn;

namespace {

// 0x80000008 as a signed 32-bit value.
constexpr int64_t kNone = static_cast<int32_t>(0x80000008);

// One check of the big table: a default read from a new record next to the value it should have. A
// plain list of these lets fields of very different types run through one loop.
struct DefaultRow {
    // The source text of the checked expression, printed on failure; with so many rows in one test
    // it is the only hint to the field concerned.
    const char* field;
    // Wide enough for the 64-bit coordinate values; flags, sizes and codes are widened to it.
    int64_t actual;
    // The no-value marker arrives here sign-extended, as -2147483640. Taken from 0x80000008
    // without the step through int32 it would be 2147483656 and match no 32-bit field.
    int64_t expected;
};

// Turns the expression into text and evaluates it as well, so a row cannot name one field and test
// another. The casts permit flags, sizes and codes in the same initializer without narrowing
// errors.
#define ROW(expr, expected)                                                                                            \
    DefaultRow                                                                                                         \
    {                                                                                                                  \
#expr, static_cast < int64_t>(expr), static_cast < int64_t>(expected)                                          \
    }
// A value object: its raw value (kNone without value).
#define RAW(expr, expected) ROW((expr).GetRawValue(), expected)
// A fixed-decimal value object without value and with its number of decimals.
#define FIX(expr, decimals) RAW(expr, kNone), ROW((expr).GetDecimals(), decimals)
// Holds for a null text and for an empty one alike; the rows do not tell the two apart.
#define TEXT(expr) ROW((expr).isEmpty(), true)

} // namespace

// A reader fills only the fields that its input contains, so each default checked here is what
// remains for an absent one. Three kinds of "not given" occur and must not be confused: the marker
// in value objects and some plain numbers, -1 in most plain codes, and an empty text or list.
TEST(RecordDefaults, EveryFieldOfANewRecord)
{
    // The pairs differ: Total and the first half of AuxPair start at raw 0, while the second half
    // of an interval starts without value. Total.Second also begins with status 99, so its 0 is
    // not the only thing to look at.
    const TSPT spt;
    // Has no depth of its own in these rows; depths are checked on the detail record that holds a
    // list of such blows.
    const TSPTDetailData blow;
    // The list starts empty and the tag at -1, so a new detail refers to nothing yet.
    const TSPTDetail detail;
    // The number of decimals is part of the default: pressures have three, injection amounts, head
    // losses and the Lugeon value two. A wrong number would shift the meaning of a raw value by
    // powers of ten. The two scale limits are plain numbers that use the marker directly.
    const TLugeon lugeon;
    // Its test number starts at 0, whereas the test number of the Lugeon record itself starts
    // without value.
    const TLugeonDetailData step;
    // Both codes are value objects here and start with the marker, unlike the plain method and
    // test codes of the neighbouring records, which start at -1.
    const TDensityConsistency density;
    // Pressures have one decimal and the moduli two, so raw values cannot be carried from one to
    // the other unscaled.
    const TPoreLoading loading;
    const TPermeability permeability;
    const TPSWave wave;
    const TSiteTest siteTest;
    // The method is held twice, as a code and as a text, and neither is filled in from the other
    // in a new record.
    const TSampling sampling;
    // The legacy code and the upper and lower bounds of formation and metamorphism all start
    // without value, not at 0, which the age conversions use for an unknown code.
    const TGeologicalAge age;
    // Draw starts as true, so a water level is shown unless something switches it off; the state
    // code starts at -1, the same number that the conversion gives for an unknown state.
    const TBoreholeWaterLevel water;
    const TDepthCode casing;
    // Holds a list of casings besides its date and depth; the copy test further down relies on
    // that list starting empty.
    const TDepthTextList progress;
    const TPoreSizeProtection hole;
    // Advance speed and recovery rate have a status besides the number, 99 in a new record, while
    // the lengths are checked for their number alone.
    const TDrillingCoreInfo core;
    const TTubeBit tube;
    const TPressingCondition feed;
    // Supply pressure has four decimals, as the feed pressure above does; the supply and drain
    // rates are checked only for having no value.
    const TWaterSupply supply;
    const TFaultFractureClass fault;
    // Both the longest core and the RQD start with status 99 and without value, so a missing
    // measurement is not mistaken for a measured 0.
    const TCoreLengthInfo coreLength;
    const TCoreMass coreMass;
    const TProtectionTube protection;
    const TMeasuringEquipment equipment;
    // Uses the marker for its code and not -1, as the judgement rows do too.
    const TBoringLogTable codeRow;
    const TJudgementRow judgementRow;
    const TJudgementTable judgement;
    // The boring count starts at 0 and as not set by the user, and GetBoringCount agrees with it
    // for an index without borings. Published starts as true, so a survey counts as public unless
    // it is marked otherwise.
    const TBedManagerSubData index;
    // The plain numbers are not uniform: serial number, reading accuracy, engine power and pump
    // capacity start with the marker, the other plain codes at -1 and the log kind at 0.
    // Elevations and lengths have five decimals, angles two.
    const TBedManagerData boring;
    // Starts with one coordinate pair already in its list, so index 0 can be used at once, whereas
    // the local coordinates start empty. The publish code is 1 and the automatic length is on.
    const TBoringInfo info;
    // The geodetic system and the method are unknown at -1, but precision and format version start
    // at 0; a check for "not given" has to treat them differently.
    const TLatLong pair;
    // Starts with agency 2 and version 200 instead of unknown values. Its comments and maker tags
    // are reached through pointers, and the rows below read their sizes, so a new record must
    // already own both lists.
    const TGroundTestData groundTest;
    const TGroundTestSite site;
    // Its geodetic system starts at 2, unlike a coordinate pair, where it starts at -1.
    const TGroundTestPosition position;
    // The dates are numbers here and 0 stands for none, while the depths use the marker.
    const TGroundTestRecord test;
    // Starts with version 400, and its position is a coordinate pair with the geodetic system at
    // -1, not the 2 of a ground-test position.
    const TTestDataIndex dataIndex;
    // The electrolyte concentration has one decimal. The measuring times form a list that grows
    // through AddMeasuringTime.
    const TGroundwaterFlow flow;
    const TGroundwaterFlowDetail flowDetail;
    const TRemark remark;

    // Built while all records above are still untouched. A fixed-decimal field contributes two
    // rows, one for the missing value and one for its decimals, so either can fail alone.
    const std::vector<DefaultRow> rows = {
        // Standard penetration test and its detail.
        RAW(spt.Depth, kNone),
        RAW(spt.TopDepth, kNone),
        ROW(spt.Flag, false),
        RAW(spt.Total.First, 0),
        RAW(spt.Total.Second, 0),
        ROW(spt.Total.Second.Status, 99),
        RAW(spt.AuxPair.First, 0),
        RAW(spt.Intervals[1].Second, kNone),
        TEXT(spt.Remark),
        RAW(blow.BlowCount, kNone),
        RAW(blow.Penetration, kNone),
        RAW(blow.CumulativePenetration, kNone),
        TEXT(blow.Remark),
        ROW(blow.Rejected, false),
        RAW(detail.Depth, kNone),
        RAW(detail.TopDepth, kNone),
        ROW(detail.DetailData.size(), 0),
        ROW(detail.Tag, -1),
        // Lugeon.
        RAW(lugeon.Depth, kNone),
        RAW(lugeon.TopDepth, kNone),
        RAW(lugeon.TestNumber, kNone),
        ROW(lugeon.PressureControlCode, -1),
        TEXT(lugeon.PressureControl),
        FIX(lugeon.HeadLossPipe, 2),
        ROW(lugeon.HeadLossPipe.GetExponent(), 0),
        FIX(lugeon.HeadLossPacker, 2),
        ROW(lugeon.PressureScaleMax, kNone),
        ROW(lugeon.InjectionScaleMax, kNone),
        FIX(lugeon.PressureStart, 3),
        FIX(lugeon.InjectionStart, 2),
        ROW(lugeon.LugeonValueClass, -1),
        FIX(lugeon.LugeonValue, 2),
        FIX(lugeon.CriticalPressure, 3),
        ROW(step.TestNumber, 0),
        FIX(step.Pressure, 3),
        FIX(step.Injection, 2),
        // Other tests and samples.
        RAW(density.Depth, kNone),
        RAW(density.DensityCode, kNone),
        TEXT(density.DensityState),
        RAW(density.ConsistencyCode, kNone),
        TEXT(density.ConsistencyState),
        RAW(loading.Depth, kNone),
        ROW(loading.MethodCode, -1),
        TEXT(loading.Method),
        TEXT(loading.LoadingPattern),
        FIX(loading.InitialPressure, 1),
        FIX(loading.YieldPressure, 1),
        FIX(loading.DeformationModulus, 2),
        FIX(loading.SecantModulus, 2),
        FIX(loading.TangentModulus, 2),
        RAW(permeability.TopDepth, kNone),
        ROW(permeability.TestCode, -1),
        TEXT(permeability.TestMethod),
        FIX(permeability.Coefficient, 2),
        RAW(wave.Depth, kNone),
        TEXT(wave.ExcitationMethod),
        RAW(wave.Velocity, kNone),
        RAW(siteTest.TopDepth, kNone),
        TEXT(siteTest.TestName),
        TEXT(siteTest.Result),
        RAW(sampling.Depth, kNone),
        TEXT(sampling.SampleNumber),
        ROW(sampling.MethodCode, -1),
        TEXT(sampling.Method),
        ROW(sampling.TestNames.size(), 0),
        RAW(age.TopDepth, kNone),
        RAW(age.LegacyCode, kNone),
        TEXT(age.Name),
        RAW(age.FormationUpper, kNone),
        RAW(age.FormationLower, kNone),
        RAW(age.MetamorphismUpper, kNone),
        RAW(age.MetamorphismLower, kNone),
        // Water levels and drilling.
        TEXT(water.MeasuredDate),
        ROW(water.DrillingStateCode, -1),
        TEXT(water.DrillingState),
        RAW(water.WaterLevel, kNone),
        RAW(water.KindCode, kNone),
        TEXT(water.KindRemark),
        ROW(water.Draw, true),
        RAW(casing.Depth, kNone),
        RAW(casing.Code, kNone),
        TEXT(progress.Date),
        RAW(progress.Depth, kNone),
        ROW(progress.Casings.size(), 0),
        RAW(hole.Depth, kNone),
        RAW(hole.HoleDiameter, kNone),
        ROW(hole.ProtectionCode, -1),
        TEXT(hole.ProtectionMethod),
        TEXT(hole.ProtectionReason),
        RAW(core.Depth, kNone),
        RAW(core.AdvanceSpeed, kNone),
        ROW(core.AdvanceSpeed.Status, 99),
        RAW(core.AdvanceLength, kNone),
        RAW(core.CollectedCoreLength, kNone),
        RAW(core.RecoveryRate, kNone),
        ROW(core.RecoveryRate.Status, 99),
        TEXT(core.StartTime),
        TEXT(core.EndTime),
        RAW(tube.Depth, kNone),
        TEXT(tube.CoreTubeName),
        TEXT(tube.BitName),
        FIX(feed.FeedPressure, 4),
        FIX(supply.SupplyPressure, 4),
        RAW(supply.SupplyRate, kNone),
        RAW(supply.DrainRate, kNone),
        ROW(supply.FluidCode, -1),
        TEXT(supply.Fluid),
        RAW(fault.TopDepth, kNone),
        ROW(fault.PropertyCode, -1),
        TEXT(fault.Property),
        TEXT(fault.Remark),
        RAW(coreLength.MaxCoreLength, kNone),
        ROW(coreLength.MaxCoreLength.Status, 99),
        RAW(coreLength.Rqd, kNone),
        ROW(coreLength.Rqd.Status, 99),
        ROW(coreLength.CoreLengths.size(), 0),
        FIX(coreMass.Mass, 1),
        ROW(protection.KindCode, -1),
        TEXT(protection.Remark),
        RAW(equipment.TopDepth, kNone),
        TEXT(equipment.EquipmentKind),
        TEXT(equipment.Remark),
        // Code and judgement tables.
        ROW(codeRow.Code, kNone),
        TEXT(codeRow.Symbol),
        TEXT(codeRow.Class),
        TEXT(codeRow.Description),
        ROW(judgementRow.Code, kNone),
        TEXT(judgementRow.Symbol),
        ROW(judgementRow.Descriptions.size(), 0),
        ROW(judgement.ItemNames.size(), 0),
        ROW(judgement.Rows.size(), 0),
        // The management file.
        ROW(index.Agency, -1),
        ROW(index.LogVersion, 0),
        ROW(index.CountIsUserSet, false),
        ROW(index.BoringCount, 0),
        TEXT(index.InvestigationName),
        TEXT(index.ProjectName),
        TEXT(index.OrdererName),
        RAW(index.TecrisCode, kNone),
        ROW(index.Published, true),
        TEXT(index.PublishedRemark),
        ROW(index.GeodeticSystem, -1),
        FIX(index.ReferenceElevation, 5),
        TEXT(index.ReferenceElevationName),
        TEXT(index.CompanyName),
        TEXT(index.CompanyPhone),
        ROW(index.GetBoringCount(), 0),
        ROW(index.CoordinateDefinitions.size(), 0),
        ROW(index.Comments.size(), 0),
        ROW(index.HardnessCodes.size(), 0),
        ROW(index.CoreShapeCodes.size(), 0),
        ROW(index.CrackStateCodes.size(), 0),
        ROW(index.WeatheringCodes.size(), 0),
        ROW(index.AlterationCodes.size(), 0),
        ROW(index.FractureDegreeJudgements.size(), 0),
        ROW(index.RockClassJudgements.size(), 0),
        TEXT(boring.Name),
        TEXT(boring.FileName),
        TEXT(boring.ExchangeFileName),
        TEXT(boring.LogFileName),
        TEXT(boring.SimpleLogFileName),
        TEXT(boring.CorePhotoManagement),
        ROW(boring.SerialNumber, kNone),
        RAW(boring.PurposeCode, kNone),
        RAW(boring.TargetCode, kNone),
        TEXT(boring.StartDate),
        TEXT(boring.EndDate),
        ROW(boring.LogKind, 0),
        TEXT(boring.Address),
        TEXT(boring.LongitudeDegrees),
        TEXT(boring.LongitudeMinutes),
        TEXT(boring.LongitudeSeconds),
        TEXT(boring.LatitudeDegrees),
        TEXT(boring.LatitudeMinutes),
        TEXT(boring.LatitudeSeconds),
        ROW(boring.AcquisitionCode, -1),
        TEXT(boring.AcquisitionNote),
        ROW(boring.ReadingAccuracyCode, kNone),
        FIX(boring.CollarElevation, 5),
        FIX(boring.Height, 5),
        FIX(boring.DrilledLength, 5),
        FIX(boring.Angle, 2),
        FIX(boring.Azimuth, 2),
        FIX(boring.GroundSlope, 2),
        TEXT(boring.ChiefEngineerName),
        TEXT(boring.DeliveryManagerRegistration),
        ROW(boring.HammerDropCode, -1),
        TEXT(boring.HammerDropName),
        ROW(boring.NValueRecorderCode, -1),
        TEXT(boring.RigName),
        TEXT(boring.RigCapacity),
        ROW(boring.RigMethodCode, -1),
        ROW(boring.EnginePower, kNone),
        TEXT(boring.EngineUnit),
        ROW(boring.PumpCapacity, kNone),
        ROW(boring.TowerKindCode, -1),
        ROW(boring.LocalCoordinates.size(), 0),
        ROW(boring.Comments.size(), 0),
        // The boring information record.
        ROW(info.publish_code, 1),
        TEXT(info.publish_remark),
        TEXT(info.survey_name),
        TEXT(info.name),
        RAW(info.serial, kNone),
        RAW(info.boring_total, kNone),
        RAW(info.purpose_code, kNone),
        RAW(info.target_code, kNone),
        ROW(info.lat_longs.size(), 1),
        ROW(info.lat_longs[0].geodetic_system, -1),
        ROW(info.lat_longs[0].longitude.value, TCoodinate::kNoValue64),
        ROW(info.lat_longs[0].latitude.value, TCoodinate::kNoValue64),
        ROW(info.local_coordinates.size(), 0),
        ROW(info.location_code1, kNone),
        ROW(info.location_code2, kNone),
        ROW(info.location_code3, kNone),
        RAW(info.tecris_code, kNone),
        TEXT(info.start_date),
        TEXT(info.delivery_manager_reg),
        FIX(info.collar_elevation, 5),
        FIX(info.height, 5),
        FIX(info.tp_correction, 5),
        FIX(info.drilled_length, 5),
        ROW(info.auto_length, true),
        ROW(info.log_kind, 0),
        FIX(info.angle, 2),
        FIX(info.azimuth, 2),
        FIX(info.ground_slope, 2),
        ROW(info.machine_method, -1),
        RAW(info.engine_capacity, kNone),
        ROW(info.hammer_code, -1),
        ROW(info.recorder_code, -1),
        RAW(info.pump_capacity, kNone),
        ROW(info.tower_code, -1),
        TEXT(info.reference_number),
        // Coordinates.
        ROW(pair.geodetic_system, -1),
        ROW(pair.method_code, -1),
        TEXT(pair.method_text),
        ROW(pair.precision_code, 0),
        ROW(pair.format_version, 0),
        TEXT(pair.longitude.degree_text),
        TEXT(pair.latitude.second_text),
        // Ground-test index records.
        ROW(groundTest.agency, 2),
        ROW(groundTest.version, 200),
        ROW(groundTest.GetSiteCount(), 0),
        ROW(groundTest.comments->size(), 0),
        ROW(groundTest.maker_tags->size(), 0),
        TEXT(site.name),
        ROW(site.no_boring_file, 0),
        TEXT(site.folder_name),
        TEXT(site.boring_file_name),
        TEXT(site.result_list_file_name),
        TEXT(site.result_list_data_file_name),
        ROW(site.GetTestCount(), 0),
        ROW(position.geodetic_system, 2),
        ROW(position.longitude.value, TCoodinate::kNoValue64),
        FIX(position.elevation, 5),
        ROW(position.comments->size(), 0),
        TEXT(test.datasheet_file_name),
        TEXT(test.exchange_file_name),
        TEXT(test.test_code),
        TEXT(test.sample_number),
        ROW(test.sampling_flag, 0),
        RAW(test.top_depth, kNone),
        RAW(test.bottom_depth, kNone),
        ROW(test.start_date, 0),
        ROW(test.end_date, 0),
        TEXT(test.tester),
        ROW(test.photos.size(), 0),
        ROW(test.comments->size(), 0),
        ROW(dataIndex.dtd_version, 400),
        TEXT(dataIndex.test_code),
        TEXT(dataIndex.survey_name),
        ROW(dataIndex.start_date, 0),
        ROW(dataIndex.position.geodetic_system, -1),
        ROW(dataIndex.position.format_version, 0),
        FIX(dataIndex.elevation, 5),
        ROW(dataIndex.local_coordinates.size(), 0),
        ROW(dataIndex.sample_serial, kNone),
        ROW(dataIndex.sampling_flag, 0),
        RAW(dataIndex.top_depth, kNone),
        RAW(dataIndex.bottom_depth, kNone),
        // Groundwater logging and remarks.
        RAW(flow.Depth, kNone),
        RAW(flow.TopDepth, kNone),
        RAW(flow.number, kNone),
        RAW(flow.drilling_depth, kNone),
        RAW(flow.water_level, kNone),
        ROW(flow.method_code, -1),
        FIX(flow.electrolyte_concentration, 1),
        ROW(flow.measuring_times.size(), 0),
        RAW(flowDetail.Depth, kNone),
        RAW(flowDetail.number, kNone),
        ROW(flowDetail.resistivities.size(), 0),
        RAW(remark.Depth, kNone),
        RAW(remark.TopDepth, kNone),
        TEXT(remark.title),
        TEXT(remark.content),
    };
    // Runs through all rows even after a failure, so one run shows each default that has changed.
    for (const DefaultRow& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.field;
}

TEST(RecordCopies, ListsOfRecordsShareNothingWithTheirSource)
{
    TDepthTextList progress;
    progress.Casings.emplace_back();
    progress.Casings[0].Depth.SetRawValue(100000);
    TDepthTextList progressCopy(progress);
    // Writes to the copy and then looks at the source; with a shared list the source would show
    // 200000 and two casings.
    progressCopy.Casings[0].Depth.SetRawValue(200000);
    progressCopy.Casings.emplace_back();
    EXPECT_EQ(progress.Casings.size(), 1u);
    EXPECT_EQ(progress.Casings[0].Depth.GetRawValue(), 100000);

    TBoringInfo info;
    info.local_coordinates.emplace_back(QStringLiteral("X"), QStringLiteral("1.0"));
    info.local_coordinates.emplace_back(QStringLiteral("Y"), QStringLiteral("2.0"));
    info.lat_longs[0].longitude.degree_text = QStringLiteral("135");
    // Set directly without Parse: 135 degrees * 36000000 units. The copy takes over value and text
    // as they are and does not derive one from the other.
    info.lat_longs[0].longitude.value = 4860000000;
    TBoringInfo infoCopy(info);
    // An element is changed before another is removed, so both a shared element and a shared list
    // would show up in the source.
    infoCopy.local_coordinates[1].second = QStringLiteral("9.9");
    infoCopy.lat_longs[0].longitude.degree_text = QStringLiteral("136");
    infoCopy.local_coordinates.pop_back();
    EXPECT_EQ(info.local_coordinates.size(), 2u);
    EXPECT_EQ(info.local_coordinates[1].second, QStringLiteral("2.0"));
    EXPECT_EQ(info.lat_longs[0].longitude.degree_text, QStringLiteral("135"));
    // Assignment is checked besides the copy constructor, because a class can define the two
    // separately.
    TBoringInfo assigned;
    assigned = info;
    EXPECT_EQ(assigned.local_coordinates[0].first, QStringLiteral("X"));
    EXPECT_EQ(assigned.lat_longs[0].longitude.value, 4860000000);

    TGroundwaterFlow flow;
    for (const int32_t t : {10, 20, 30})
        flow.AddMeasuringTime(t);
    TGroundwaterFlow flowCopy(flow);
    // Adding to the copy must leave the three times of the source as they are.
    flowCopy.AddMeasuringTime(40);
    EXPECT_EQ(flow.measuring_times, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(flowCopy.measuring_times.size(), 4u);

    TGroundwaterFlowDetail five;
    for (const int32_t r : {1, 2, 3, 4, 5})
        five.AddResistivity(r);
    TGroundwaterFlowDetail two;
    two.AddResistivity(7);
    two.AddResistivity(NoValueInt);
    // The target held five values and the source two. Assignment has to replace the list, not
    // overwrite its beginning, or 3, 4 and 5 would remain at the end.
    five = two;
    // An entry without value keeps its place in the list, so the positions of later readings do
    // not shift.
    EXPECT_EQ(five.resistivities, (std::vector<int32_t>{7, NoValueInt}));

    TBedManagerData boring;
    boring.LocalCoordinates << QStringLiteral("X=1");
    boring.Comments << QStringLiteral("a") << QStringLiteral("b");
    TBedManagerData boringCopy(boring);
    // The Qt list may share its data with the source until this write, which then separates the
    // two.
    boringCopy.Comments.append(QStringLiteral("c"));
    EXPECT_EQ(boring.Comments.size(), 2);
    EXPECT_EQ(boringCopy.LocalCoordinates, QStringList{QStringLiteral("X=1")});
}

// The opposite rule to the test above: the comment list is held by a shared pointer, so a copy
// sees later additions, whereas photos and other plain members are copied. Code that needs
// separate comments has to give the copy a list of its own.
TEST(RecordCopies, GroundTestRecordsShareTheirCommentLists)
{
    TGroundTestRecord test;
    test.photos.emplace_back(QStringLiteral("P1.JPG"), QStringLiteral("供試体"));
    TGroundTestRecord copy(test);
    // Added after the copy was made and still seen through it on the next line.
    test.comments->append(QStringLiteral("追記"));
    EXPECT_EQ(*copy.comments, QStringList{QStringLiteral("追記")});
    // Photos are independent: the copy keeps its caption when the source loses it.
    test.photos[0].second.clear();
    EXPECT_EQ(copy.photos[0].second, QStringLiteral("供試体"));

    TGroundTestSite site;
    // The list stores a copy of the record, but that copy still points to the same comments, so
    // the remark added above comes along.
    site.tests.push_back(test);
    TGroundTestData data;
    data.sites.push_back(site);
    TGroundTestData dataCopy(data);
    // The additions come after the copy of the whole index was made; its own comments and those of
    // the site position are still shared.
    data.comments->append(QStringLiteral("索引"));
    data.GetSite(0).position.comments->append(QStringLiteral("位置"));
    EXPECT_EQ(dataCopy.comments->size(), 1);
    EXPECT_EQ(dataCopy.GetSite(0).position.comments->size(), 1);
    // Sharing reaches through three levels of copies, from record to site to index. The size is 1
    // because the remark was added once to the one list they have in common.
    EXPECT_EQ(dataCopy.GetSite(0).GetTest(0).comments->size(), 1);
}
