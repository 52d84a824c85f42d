// A boring log into its site: water level, layers from geological units,
// rock/soil types, rock classes, the in-situ rows and a second take-in of the
// same log.

#include "Takeintestsupport.h"

#include "app/takein/Boringlogtakein.h"
#include "boringlog/Boringlog.h"
#include "common/Testsupport.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Poreloadingtest.h"
#include "organize/Simpletest.h"
#include "organize/Sitetest.h"
#include "platform/Messageservice.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace takeintest;
using quarn::platform::Answer;

namespace {

// Expected depths go through the same conversion as the input, so tests can compare raw values
// exactly and need no tolerance for metres held as double.
quarn::TDepth depth(double metres)
{
    return quarn::TDepth(metres);
}

quarn::TBoreholeWaterLevel waterRecord(double metres, int kind, const QString& remark)
{
    quarn::TBoreholeWaterLevel record;
    record.WaterLevel = depth(metres);
    record.KindCode = quarn::TInt(kind);
    record.KindRemark = remark;
    return record;
}

// In a range record Depth is the lower end and TopDepth the upper one; a record that lacks either
// is built by hand in the tests.
quarn::TRangeDepthTextObject unit(double top, double bottom, const QString& name)
{
    quarn::TRangeDepthTextObject record;
    record.TopDepth = depth(top);
    record.Depth = depth(bottom);
    record.Text = name;
    return record;
}

// The logs here are built in memory and handed straight to the take-in, so no file or archive is
// involved. The fixture supplies the one boring site that receives them, and tests set only the
// record groups they are about.
class BoringLogTakeIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = GetDefaultDataManager();
        document->Clear();
        pelorum::test::messages().clear();
        // The answer to the layer question is remembered from one log to the next. Without this
        // reset a test would inherit the answer of the one before it and its own queued answer
        // would stay unused.
        takein::ResetLayerDivisionQuestion();
        TProjectSiteManager* projects = document->GetProjectSiteManager();
        // A cleared document must still offer a project at index 0, because the site is added to
        // that one.
        site = projects->AddSite(projects->GetProject(0)->GetId());
        site->SetName(QStringLiteral("B-1"));
        site->SetType(ecSiteType::boring);
    }
    void TearDown() override { document->Clear(); }

    // The assertion returns from this helper only. After a failed take-in the test is marked as
    // failed, yet its remaining checks still run.
    void takeIn(quarn::TBoringLog& log) { ASSERT_TRUE(takein::TakeInBoringLog(document, log, 0, site)); }

    // A boundary may have no layer, as the one closing a gap between units. That gives an empty
    // name here, so tests can compare it like any other.
    QString layerName(int boundary) const
    {
        const int32_t id = site->GetLayerDepth(boundary)->GetLayerId();
        TLayer* layer = document->GetStrataRegistry()->FindLayer(id);
        return layer ? layer->GetName() : QString();
    }

    // The result is null when the document has no test under the code, which tests use to show
    // that nothing was made.
    organize::TSimpleTest* test(const QString& code) const { return simpleTest(document, code); }

    quarn::TValiant value(const QString& code, int row, const QString& key) const
    {
        organize::TSimpleData* data = test(code)->GetSimpleData(row);
        return data->GetValue(data->FindValueIndex(key));
    }

    TDataManager* document = nullptr;
    TSite* site = nullptr;
};

TEST_F(BoringLogTakeIn, WaterLevelSkipsNoWaterKindsAndPrefersTheInitialLevel)
{
    struct Case {
        const char* name;
        std::vector<quarn::TBoreholeWaterLevel> records;
        double expected; // negative: no water level
    };
    // In the first case the winning record stands last, so 3.0 cannot come from its position: 1.2
    // is marked as no water, and 2.5 is usable but yields to the initial level. Without an initial
    // level the first usable record wins, hence 2.5 in the second case and 4.0 after the -99.99
    // marker.
    const std::vector<Case> cases{
        {"initial level wins",
         {waterRecord(1.2, 11, QStringLiteral("水位なし")), waterRecord(2.5, 12, QString()),
          waterRecord(3.0, 19, QStringLiteral("清水 初期水位"))},
         3.0},
        {"first usable without initial", {waterRecord(1.2, 11, QStringLiteral("水位なし")), waterRecord(2.5, 12, {})},
         2.5},
        {"only a no-water record", {waterRecord(1.2, 11, QStringLiteral("水位なし"))}, -1},
        {"the -99.99 m marker is skipped", {waterRecord(-99.99, 12, {}), waterRecord(4.0, 12, {})}, 4.0},
        {"an all-empty group is no level", {quarn::TBoreholeWaterLevel()}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The site starts with a level of 9.0 that no case expects. A log without a usable level
        // must therefore clear the old value, not just leave it alone.
        site->SetWaterLevel(depth(9.0));
        quarn::TBoringLog log;
        log.Records.WaterLevels = c.records;
        takeIn(log);
        if (c.expected < 0)
            EXPECT_TRUE(site->GetWaterLevel().IsNoValue());
        else
            EXPECT_EQ(site->GetWaterLevel().GetRawValue(), depth(c.expected).GetRawValue());
    }
}

TEST_F(BoringLogTakeIn, GeologicalUnitsBecomeLayerBoundaries)
{
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    quarn::TBoringLog log;
    log.Records.StrataUnits = {unit(0, 2.5, QStringLiteral("盛土")), unit(2.5, 6.0, QStringLiteral("粘土"))};
    // The sample exists before the take-in and lies from 1.0 to 1.5 m, inside the first unit of 0
    // to 2.5 m, so it must end up in that unit's layer.
    TSampleId* sample = document->GetSampleIdManager()->AddSample(site->GetId(), QStringLiteral("S-1"));
    sample->SetDepthRange(depth(1.0), depth(1.5), quarn::NoValueInt);
    takeIn(log);
    // Units that touch need one boundary each, kept by its lower depth: 2.5 closes the first and
    // 6.0 the second, and the top at 0 gives none.
    ASSERT_EQ(site->GetLayerDepthCount(), 2);
    EXPECT_EQ(site->GetLayerDepth(0)->GetLowerDepth().GetRawValue(), depth(2.5).GetRawValue());
    EXPECT_EQ(layerName(0), QStringLiteral("盛土"));
    EXPECT_EQ(site->GetLayerDepth(1)->GetLowerDepth().GetRawValue(), depth(6.0).GetRawValue());
    EXPECT_EQ(layerName(1), QStringLiteral("粘土"));
    // The sample takes its layer at once, not after a reopen.
    TLayer* layer = document->GetStrataRegistry()->FindLayer(sample->GetLayerId());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), QStringLiteral("盛土"));
    // Comparing the whole list shows that the question came once for the log, not once per unit,
    // and that no other message was shown.
    EXPECT_EQ(pelorum::test::messages().texts(), QStringList{takein::LayerDivisionQuestion()});
}

TEST_F(BoringLogTakeIn, AGapBetweenUnitsGivesABoundaryWithoutLayerAndNamesAreReused)
{
    // This layer is registered before the take-in, and its id is compared later; a second layer
    // that was also named A would pass a check by name.
    TLayer* existing = document->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("A"));
    const int32_t existingId = existing->GetId();
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    quarn::TBoringLog log;
    // Nothing covers 2.0 to 3.0 m. The expected boundaries are 2.0 with layer A, 3.0 without a
    // layer and 5.0 with layer B; without the middle one, B would seem to begin at 2.0.
    log.Records.StrataUnits = {unit(0, 2.0, QStringLiteral("A")), unit(3.0, 5.0, QStringLiteral("B"))};
    takeIn(log);
    ASSERT_EQ(site->GetLayerDepthCount(), 3);
    EXPECT_EQ(site->GetLayerDepth(0)->GetLayerId(), existingId);
    EXPECT_EQ(site->GetLayerDepth(1)->GetLowerDepth().GetRawValue(), depth(3.0).GetRawValue());
    EXPECT_EQ(layerName(1), QString());
    EXPECT_EQ(layerName(2), QStringLiteral("B"));
}

TEST_F(BoringLogTakeIn, AUnitWithoutBottomAddsNothing)
{
    // Yes is queued so that the missing layers can only be due to the missing lower depth, not to
    // a refusal.
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    quarn::TBoringLog log;
    quarn::TRangeDepthTextObject open;
    open.TopDepth = depth(0.0);
    open.Text = QStringLiteral("盛土");
    log.Records.StrataUnits = {open};
    takeIn(log);
    EXPECT_EQ(site->GetLayerDepthCount(), 0);
}

TEST_F(BoringLogTakeIn, RockSoilTypeFollowsTheClassificationCode)
{
    struct Case {
        int32_t code;
        ecRockSoilType type;
    };
    // Neighbouring codes show which digits matter: 521100000 and 521200000 differ in the fourth
    // digit and give gravel and sand, while 599100001 and 599100002 differ only in the last and
    // give silt and cray. Codes outside the known groups do not all end alike: 505000000 stays
    // unknown, but 612345678 and 123456789 become rock.
    const std::vector<Case> cases{
        {510000000, ecRockSoilType::unknown},   {521100000, ecRockSoilType::gravel},
        {521200000, ecRockSoilType::sand},      {522050000, ecRockSoilType::silt},
        {522120000, ecRockSoilType::cray},      {523000000, ecRockSoilType::fine_soil},
        {524000000, ecRockSoilType::unknown},   {540111000, ecRockSoilType::sand},
        {540113000, ecRockSoilType::gravel},    {540121000, ecRockSoilType::cray},
        {540122000, ecRockSoilType::fine_soil}, {540123000, ecRockSoilType::silt},
        {599100002, ecRockSoilType::cray},      {599100001, ecRockSoilType::silt},
        {550000000, ecRockSoilType::unknown},   {999010002, ecRockSoilType::hard_rock},
        {999010003, ecRockSoilType::semi_hard_rock}, {999010005, ecRockSoilType::soft_rock},
        {999020003, ecRockSoilType::gravel},    {999040010, ecRockSoilType::cray},
        {999040006, ecRockSoilType::sand},      {999040003, ecRockSoilType::silt},
        {505000000, ecRockSoilType::unknown},   {612345678, ecRockSoilType::rock},
        {123456789, ecRockSoilType::rock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        quarn::TRockSoil record;
        // The appended rock already has one class entry, so front() can be used at once.
        record.AppendEmptyRock().Classes.front().Rock.SetRaw(c.code);
        TRockSoilDepth boundary;
        takein::RockSoilTypeFromClassCode(record, boundary);
        EXPECT_EQ(boundary.GetType(), c.type);
    }
    quarn::TRockSoil noParts;
    TRockSoilDepth boundary;
    // The boundary is given a type first, so unknown afterwards proves that the call resets it
    // when the record has no rocks. The call must not add a rock to the record either.
    boundary.SetType(ecRockSoilType::rock);
    takein::RockSoilTypeFromClassCode(noParts, boundary);
    EXPECT_EQ(boundary.GetType(), ecRockSoilType::unknown);
    EXPECT_TRUE(noParts.Rocks.empty());
    // Only the metamorphic code given: a rock without a known kind.
    quarn::TRockSoil metamorphic;
    metamorphic.AppendEmptyRock().Classes.front().MRock.SetRaw(700000000);
    takein::RockSoilTypeFromClassCode(metamorphic, boundary);
    EXPECT_EQ(boundary.GetType(), ecRockSoilType::rock);
}

TEST_F(BoringLogTakeIn, RockClassesTakeTheSymbolOfTheEntryWithTheirCode)
{
    quarn::TBoringLog log;
    quarn::TJudgementTable table;
    const QStringList symbols{"A", "B", "CH", "CM", "CL", "D"};
    // The codes run in steps of ten, from 910 for A to 960 for D.
    for (int i = 0; i < symbols.size(); ++i)
        table.Rows.push_back({910 + 10 * i, symbols[i], {}});
    log.Records.RockClassJudgements = {table};
    // Only 960 is in the table, as the entry for D. 0 and 999 have no entry, so their records must
    // be dropped and not stored with an empty symbol.
    for (int number : {960, 0, 999}) {
        quarn::TDepthIntObject record;
        record.Depth = depth(5.0);
        record.Value = number;
        log.Records.RockClasses.push_back(record);
    }
    // An all-empty record beside an all-empty entry matches nothing.
    log.Records.RockClasses.push_back(quarn::TDepthIntObject{});
    // The value is set equal to the code of the empty entry added next. A plain comparison of
    // numbers would match the two and make a class without a symbol.
    log.Records.RockClasses.back().Value = quarn::NoValueInt;
    log.Records.RockClassJudgements.front().Rows.push_back({quarn::NoValueInt, QString(), {}});
    takeIn(log);
    // Four records went in and one comes out.
    ASSERT_EQ(site->GetRockClassificationCount(), 1);
    EXPECT_EQ(site->GetRockClassification(0).GetClassifications(), QStringLiteral("D"));
    EXPECT_EQ(site->GetRockClassification(0).GetLowerDepth().GetRawValue(), depth(5.0).GetRawValue());
}

TEST_F(BoringLogTakeIn, LugeonAndSptRecordsBecomeRows)
{
    quarn::TBoringLog log;
    // The two ranges share the depth 15.0; they must stay two rows and keep the order of the log.
    for (auto [top, bottom] : {std::pair{10.0, 15.0}, std::pair{15.0, 20.0}}) {
        quarn::TLugeon record;
        record.TopDepth = depth(top);
        record.Depth = depth(bottom);
        log.Records.Lugeons.push_back(record);
    }
    quarn::TSPT spt;
    spt.TopDepth = depth(1.0);
    spt.Depth = depth(1.3);
    spt.Total.Set(12, 300);
    // This record has a lower depth and a total but no top depth, so it must leave no trace in the
    // result.
    quarn::TSPT withoutTop;
    withoutTop.Depth = depth(2.3);
    withoutTop.Total.Set(50, 100);
    log.Records.Spts = {spt, withoutTop};
    takeIn(log);

    auto* lugeon = dynamic_cast<organize::TSiteTest*>(test(QStringLiteral("B1323")));
    ASSERT_NE(lugeon, nullptr);
    ASSERT_EQ(lugeon->GetDataCount(), 2);
    for (auto [index, top, bottom] : {std::tuple{0, 10.0, 15.0}, std::tuple{1, 15.0, 20.0}}) {
        organize::TSiteTestData* row = lugeon->GetSiteTestData(index);
        quarn::TDepth rowTop;
        quarn::TDepth rowBottom;
        row->GetDepthRange(rowTop, rowBottom);
        EXPECT_EQ(rowTop.GetRawValue(), depth(top).GetRawValue());
        EXPECT_EQ(rowBottom.GetRawValue(), depth(bottom).GetRawValue());
        // Each row has to carry both its source and the id of its site, since one test object
        // holds the rows of the whole document.
        EXPECT_EQ(row->GetSource(), ecSiteTestSource::bed);
        EXPECT_EQ(row->GetSiteKey(), site->GetId());
    }

    // Only the record with both depths becomes an SPT record.
    using Record = std::tuple<int32_t, int32_t, int32_t, int32_t>;
    // The tuple holds the raw top and bottom depths and then the two numbers of the total: 1.0 m,
    // 1.3 m, 12 and 300.
    EXPECT_EQ(sptRecords(document, site),
              (std::vector<Record>{Record{depth(1.0).GetRawValue(), depth(1.3).GetRawValue(), 12, 300}}));
    // The log gives nothing for this code, so even an empty test object must not appear.
    EXPECT_EQ(test(QStringLiteral("B1122")), nullptr);
}

TEST_F(BoringLogTakeIn, TheLayerQuestionComesOnceAndNoLeavesBothLogsWithoutLayers)
{
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    TSite* second = projects->AddSite(projects->GetProject(0)->GetId());
    // A single No has to serve both logs. The second one is taken in directly below, because the
    // helper works on the fixture's site only.
    pelorum::test::messages().scriptAnswer(Answer::No);
    quarn::TBoringLog first;
    first.Records.StrataUnits = {unit(0, 2.0, QStringLiteral("A"))};
    quarn::TBoringLog other;
    other.Records.StrataUnits = {unit(0, 3.0, QStringLiteral("B"))};
    takeIn(first);
    ASSERT_TRUE(takein::TakeInBoringLog(document, other, 0, second));
    // A count of 2 would mean that the answer was not carried over to the second log.
    EXPECT_EQ(pelorum::test::messages().texts().count(takein::LayerDivisionQuestion()), 1);
    EXPECT_EQ(site->GetLayerDepthCount(), 0);
    EXPECT_EQ(second->GetLayerDepthCount(), 0);
}

TEST_F(BoringLogTakeIn, TakingTheSameLogInAgainDoublesNothing)
{
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    quarn::TBoringLog log;
    quarn::TRockSoil soil;
    soil.Depth = depth(2.0);
    soil.Name = QStringLiteral("砂");
    log.Records.RockSoils = {soil};
    log.Records.StrataUnits = {unit(0, 2.0, QStringLiteral("A"))};
    quarn::TSPT spt;
    spt.TopDepth = depth(1.0);
    spt.Depth = depth(1.3);
    spt.Total.Set(10, 300);
    log.Records.Spts = {spt};
    quarn::TLugeon lugeon;
    lugeon.TopDepth = depth(3.0);
    lugeon.Depth = depth(4.0);
    log.Records.Lugeons = {lugeon};
    quarn::TPoreLoading loading;
    loading.Depth = depth(5.0);
    log.Records.PoreLoadings = {loading};
    takeIn(log);
    // A row typed by the user at another depth stays.
    organize::TSimpleTest* loadingTest = test(QStringLiteral("B1531"));
    ASSERT_NE(loadingTest, nullptr);
    // This row stands for user input: it belongs to the same site and test as the log's row but
    // lies at 8.0 m, where the log has only 5.0 m.
    auto* typed = dynamic_cast<organize::TPoreLoadingData*>(loadingTest->NewData());
    ASSERT_NE(typed, nullptr);
    typed->RefreshFromSample();
    typed->SetSiteId(site->GetId());
    typed->SetTestDepth(depth(8.0));

    // After the reset the second take-in asks again and receives the second Yes, so the layers are
    // really processed twice.
    takein::ResetLayerDivisionQuestion();
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    takeIn(log);
    EXPECT_EQ(site->GetRockSoilCount(), 1);
    EXPECT_EQ(site->GetLayerDepthCount(), 1);
    EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1219"), site), 1);
    EXPECT_EQ(rowsOfSite(document, QStringLiteral("B1323"), site), 1);
    // One row comes from the log at 5.0 m and one is the typed row at 8.0 m. Three would mean the
    // log's row was doubled, and one that the typed row was lost.
    EXPECT_EQ(rowsOfSite(document, QStringLiteral("B1531"), site), 2);
}

TEST_F(BoringLogTakeIn, AllEmptyGroupsMakeNothing)
{
    quarn::TBoringLog log;
    log.Records.Spts = {quarn::TSPT()};
    log.Records.WaterLevels = {quarn::TBoreholeWaterLevel()};
    log.Records.Lugeons = {quarn::TLugeon()};
    log.Records.Permeabilities = {quarn::TPermeability()};
    log.Records.PoreLoadings = {quarn::TPoreLoading()};
    log.Records.PWaves = {quarn::TPSWave()};
    log.Records.SWaves = {quarn::TPSWave()};
    log.Records.StrataUnits = {quarn::TRangeDepthTextObject()};
    quarn::TDepthIntObject rockClass;
    // As in the rock class test, the empty record and the empty table entry below hold the same
    // no-value number and still must not match.
    rockClass.Value = quarn::NoValueInt;
    log.Records.RockClasses = {rockClass};
    quarn::TJudgementTable table;
    table.Rows.push_back({quarn::NoValueInt, QString(), {}});
    log.Records.RockClassJudgements = {table};
    takeIn(log);
    TOrganizeManager* tests = GetOrganizeManager(document);
    // No test object may be created at all; one without rows would already be counted here.
    EXPECT_EQ(tests->GetTestCount(), 0);
    EXPECT_TRUE(site->GetWaterLevel().IsNoValue());
    EXPECT_EQ(site->GetRockClassificationCount(), 0);
    EXPECT_EQ(site->GetLayerDepthCount(), 0);
    // No answer is queued in this test, because a unit group without depths or name must not even
    // raise the layer question.
    EXPECT_TRUE(pelorum::test::messages().texts().isEmpty());
}

} // namespace
