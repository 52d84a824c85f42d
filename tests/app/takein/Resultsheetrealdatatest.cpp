// Delivered result sheets that a BORING-folder take-in must not drop: the
// borehole loading test under its earlier code, a borehole loading sheet's
// own depths and water level, sheets the ground-test index leaves out, and
// the sheets of borings whose logs the delivery lacks.

#include "Takeintestsupport.h"

#include "app/takein/Testfiletakein.h"
#include "common/Testsupport.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Permeabilitytest.h"
#include "organize/Poreloadingtest.h"
#include "organize/Simpletest.h"
#include "organize/Sitetest.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace takeintest;

namespace {

class ResultSheets : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = quarn::platform::setMessageService(&messages);
        document = GetDefaultDataManager();
        document->Clear();
    }
    void TearDown() override
    {
        document->Clear();
        quarn::platform::setMessageService(previous_);
    }

    bool takeIn(const QString& realData, const char* id)
    {
        return document->ImportBoringFolder(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") +
                                            QString::fromLatin1(id) + QStringLiteral("/BORING.XML"));
    }

    organize::TPoreLoadingTest* poreLoading()
    {
        TOrganizeManager* tests = GetOrganizeManager(document);
        return tests ? tests->GetTestAs<organize::TPoreLoadingTest>(QStringLiteral("B1531")) : nullptr;
    }

    // The borehole loading rows of a site, in row order.
    std::vector<organize::TPoreLoadingData*> poreRows(TSite* site)
    {
        std::vector<organize::TPoreLoadingData*> rows;
        organize::TPoreLoadingTest* test = poreLoading();
        for (int i = 0; test && site && i < test->GetDataCount(); ++i) {
            if (test->GetPoreLoadingData(i)->GetSiteId() == site->GetId())
                rows.push_back(test->GetPoreLoadingData(i));
        }
        return rows;
    }

    static QString depthText(organize::TBasicData* row, const char* key)
    {
        const quarn::TValiant value = row->GetValue(row->FindValueIndex(QString::fromLatin1(key)));
        return value.IsEmpty() ? QString() : value.ToDepth().GetText();
    }

    static QString valueText(organize::TBasicData* row, const char* key)
    {
        return row->GetValueText(row->FindValueIndex(QString::fromLatin1(key)));
    }

    QString warnings() const { return document->GetLoadWarnings().join(u'\n'); }

    // The site whose original record keeps its tests in the TEST folder's
    // sub-folder of that name.
    TSite* siteOfTestFolder(const QString& folder)
    {
        TOriginalManager* originals = document->GetOriginalManager();
        for (int p = 0; p < originals->GetProjectCount(); ++p) {
            const original::TProject* project = originals->GetProject(p);
            for (int i = 0; i < project->GetBoringCount(); ++i) {
                if (project->GetBoring(i)->GetTestFolder() == folder)
                    return document->GetProjectSiteManager()->FindSite(project->GetBoring(i)->GetSiteId());
            }
            for (int i = 0; i < project->GetSiteCount(); ++i) {
                if (project->GetSite(i)->GetTestFolder() == folder)
                    return document->GetProjectSiteManager()->FindSite(project->GetSite(i)->GetSiteId());
            }
        }
        return nullptr;
    }

    // The rows of a test at a site whose sample bears the name.
    std::vector<organize::TBasicData*> sampleRows(const char* code, TSite* site, const QString& sample)
    {
        std::vector<organize::TBasicData*> rows;
        organize::TSimpleTest* test = simpleTest(document, QString::fromLatin1(code));
        for (int i = 0; test && site && i < static_cast<int>(test->Rows().size()); ++i) {
            organize::TBasicData* row = test->Rows()[static_cast<size_t>(i)].get();
            const TSampleId* id = document->GetSampleIdManager()->FindSample(row->GetSampleId());
            if (row->GetSiteId() == site->GetId() && id && id->GetSampleName() == sample)
                rows.push_back(row);
        }
        return rows;
    }

    quarn::platform::RecordingMessageService messages;
    TDataManager* document = nullptr;

private:
    quarn::platform::MessageService* previous_ = nullptr;
};

// Seventeen sheets of the borehole loading test under its earlier code
// "B1421" (versions 02 and 03): each is a row of the borehole loading test,
// with the depth, section and water level of its own sheet.
TEST_F(ResultSheets, SheetsUnderTheEarlierCodeAreBoreholeLoadingRows)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(takeIn(realData, "18000239001180010"));
    EXPECT_FALSE(warnings().contains(QStringLiteral("対応していない"))) << qPrintable(warnings());
    ASSERT_NE(poreLoading(), nullptr);
    EXPECT_EQ(poreLoading()->GetCode(), QStringLiteral("B1531"));

    // B-2: one sheet of version 02, its measuring depth given as 9.30.
    const auto b2 = poreRows(siteNamed(document, QStringLiteral("B-2")));
    ASSERT_EQ(b2.size(), 1u);
    EXPECT_EQ(b2[0]->GetTestDepth().GetText(), QStringLiteral("9.30"));
    EXPECT_EQ(depthText(b2[0], "section_top_depth"), QStringLiteral("9.00"));
    EXPECT_EQ(depthText(b2[0], "section_bottom_depth"), QStringLiteral("9.60"));
    EXPECT_EQ(valueText(b2[0], "water_level"), QStringLiteral("1.55"));
    // B-3: two sheets, two rows, both with a depth.
    const auto b3 = poreRows(siteNamed(document, QStringLiteral("B-3")));
    ASSERT_EQ(b3.size(), 2u);
    EXPECT_FALSE(b3[0]->GetTestDepth().IsNoValue());
    EXPECT_FALSE(b3[1]->GetTestDepth().IsNoValue());
    EXPECT_NE(b3[0]->GetTestDepth().GetRawValue(), b3[1]->GetTestDepth().GetRawValue());
    // The delivered sheets are stored, recorded under the current code.
    const original::TSite* boring =
        document->GetOriginalManager()->FindBoring(siteNamed(document, QStringLiteral("B-2"))->GetId());
    ASSERT_NE(boring, nullptr);
    const original::TTest* record = boring->FindTestByDataId(b2[0]->GetId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetCode(), QStringLiteral("B1531"));

    // Saved and reopened, the rows keep what the sheets gave.
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/p.gxr");
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    const auto again = poreRows(siteNamed(document, QStringLiteral("B-2")));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->GetTestDepth().GetText(), QStringLiteral("9.30"));
    EXPECT_EQ(valueText(again[0], "water_level"), QStringLiteral("1.55"));
}

// A version-04 sheet gives its section in 位置情報 and no measuring depth:
// the row takes the section, its middle as the test depth, and the water
// level of 試験情報.
TEST_F(ResultSheets, ABoreholeLoadingSheetGivesItsRowTheSectionAndWaterLevel)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(takeIn(realData, "18000230652004105"));
    const auto rows = poreRows(siteNamed(document, QStringLiteral("R2 BV-3(別孔)")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(depthText(rows[0], "section_top_depth"), QStringLiteral("5.70"));
    EXPECT_EQ(depthText(rows[0], "section_bottom_depth"), QStringLiteral("6.30"));
    EXPECT_EQ(rows[0]->GetTestDepth().GetText(), QStringLiteral("6.00"));
    EXPECT_EQ(depthText(rows[0], "depth"), QStringLiteral("6.00"));
    EXPECT_EQ(valueText(rows[0], "water_level"), QStringLiteral("0.45"));
    // The edit window keeps the row: it has a depth and values.
    EXPECT_TRUE(poreLoading()->IsDataComplete(*rows[0]));

    // A project saved by a build that made the row without reading its
    // sheet (no depth, no water level) gets them when it is opened.
    rows[0]->SetTestDepth(quarn::TDepth());
    for (const char* key : {"section_top_depth", "section_bottom_depth", "water_level"})
        rows[0]->SetValueText(rows[0]->FindValueIndex(QString::fromLatin1(key)), QString());
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/old.gxr");
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    const auto opened = poreRows(siteNamed(document, QStringLiteral("R2 BV-3(別孔)")));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->GetTestDepth().GetText(), QStringLiteral("6.00"));
    EXPECT_EQ(depthText(opened[0], "section_top_depth"), QStringLiteral("5.70"));
    EXPECT_EQ(valueText(opened[0], "water_level"), QStringLiteral("0.45"));
}

// Eight field permeability sheets lie in two borings' folders without a
// line in TEST/GRNDTST.XML: they are taken in by their own titles, two of
// them over one section, evaluated by two methods, as two rows.
TEST_F(ResultSheets, SheetsTheIndexLeavesOutAreTakenInByTheirTitles)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(takeIn(realData, "18000230651401952"));
    EXPECT_FALSE(warnings().contains(QStringLiteral("TS000001.XML"))) << qPrintable(warnings());
    TOrganizeManager* tests = GetOrganizeManager(document);
    auto* permeability = tests->GetTestAs<organize::TPermeabilityTest>(QStringLiteral("B1314"));
    ASSERT_NE(permeability, nullptr);
    std::vector<double> coefficients;
    int sheets = 0;
    for (const char* name : {"B.H26-2", "B.H26-3"}) {
        TSite* site = siteNamed(document, QString::fromLatin1(name));
        ASSERT_NE(site, nullptr) << name;
        const original::TSite* record = document->GetOriginalManager()->FindBoring(site->GetId());
        ASSERT_NE(record, nullptr) << name;
        for (int t = 0; t < record->GetTestCount(); ++t)
            sheets += record->GetTest(t)->GetCode() == u"B1314" ? 1 : 0;
        for (int i = 0; i < permeability->GetDataCount(); ++i) {
            organize::TSiteTestData* row = permeability->GetSiteTestData(i);
            if (row->GetSiteKey() != site->GetId() || row->GetSource() == ecSiteTestSource::bed)
                continue;
            const quarn::TValiant k = row->GetValue(row->FindValueIndex(QStringLiteral("permeability")));
            if (!k.IsEmpty())
                coefficients.push_back(k.ToDouble());
        }
    }
    EXPECT_EQ(sheets, 8);
    EXPECT_EQ(coefficients.size(), 8u);
    const auto has = [&](double k) {
        for (double c : coefficients) {
            if (std::fabs(c - k) < k * 1e-6)
                return true;
        }
        return false;
    };
    // TS000002 and TS000001 of B.H26-2, both over 9.00-9.50 m.
    EXPECT_TRUE(has(2.91e-5));
    EXPECT_TRUE(has(1.31e-4));

    // The unlisted borehole loading sheets ("B1421") and the logs' records
    // at the same depths are one test each: one row, the sheet's, with the
    // record's values. B.H26-2's at 8.30 m: yield pressure 522.6, modulus
    // 1.12E+04.
    const auto rows = poreRows(siteNamed(document, QStringLiteral("B.H26-2")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->GetTestDepth().GetText(), QStringLiteral("8.30"));
    EXPECT_EQ(depthText(rows[0], "section_top_depth"), QStringLiteral("8.30"));
    EXPECT_EQ(valueText(rows[0], "yield_pressure"), QStringLiteral("522.6"));
    EXPECT_EQ(valueText(rows[0], "deformation_coefficient"), QStringLiteral("1.12E+04"));
    // Six sheets, six records; B.H26-3's third sheet says 11.30 m where its
    // log says 10.30 m, so both stay: seven rows.
    EXPECT_EQ(poreLoading()->GetDataCount(), 7);
}

// BV-3's and BV-4's sheets of 18000210542031650 evaluate by "直線勾配法" and
// "定常試験": a row for each block, with the block's interval, coefficient
// and water level; taken in again, the folder adds no row.
TEST_F(ResultSheets, BothMethodBlocksOfASheetAreRows)
{
    PELORUM_REQUIRE_REALDATA(realData);
    struct Block {
        const char* site;
        const char* top;
        const char* bottom;
        const char* coefficient;
        const char* level;
    };
    const Block blocks[] = {
        {"BV-3", "4.00", "4.50", "6.41E-06", "0.400"},
        {"BV-3", "3.00", "3.50", "1.86E-04", "1.050"},
        {"BV-4", "3.00", "3.50", "2.16E-05", "0.900"},
        {"BV-4", "3.00", "3.50", "1.89E-04", "1.050"},
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        YesAnswerService yes;
        quarn::platform::MessageService* before = quarn::platform::setMessageService(&yes);
        const bool taken = takeIn(realData, "18000210542031650");
        quarn::platform::setMessageService(before);
        ASSERT_TRUE(taken);
        auto* test = GetOrganizeManager(document)->GetTestAs<organize::TPermeabilityTest>(QStringLiteral("B1314"));
        ASSERT_NE(test, nullptr);
        std::map<QString, std::vector<organize::TSiteTestData*>> rows;
        for (int i = 0; i < test->GetDataCount(); ++i) {
            organize::TSiteTestData* row = test->GetSiteTestData(i);
            if (row->GetSource() == ecSiteTestSource::test && row->GetSite())
                rows[row->GetSite()->GetName()].push_back(row);
        }
        std::map<QString, size_t> next;
        for (const Block& b : blocks) {
            SCOPED_TRACE(b.coefficient);
            const QString site = QString::fromLatin1(b.site);
            const size_t k = next[site]++;
            ASSERT_LT(k, rows[site].size());
            organize::TSiteTestData* row = rows[site][k];
            EXPECT_EQ(depthText(row, "st_depth"), QString::fromLatin1(b.top));
            EXPECT_EQ(depthText(row, "ed_depth"), QString::fromLatin1(b.bottom));
            EXPECT_EQ(valueText(row, "permeability"), QString::fromLatin1(b.coefficient));
            EXPECT_EQ(valueText(row, "eq_waterlevel"), QString::fromLatin1(b.level));
        }
        for (const char* name : {"BV-1", "BV-2", "BV-3", "BV-4", "BV-5"}) {
            const QString site = QString::fromLatin1(name);
            EXPECT_EQ(rows[site].size(), site == u"BV-3" || site == u"BV-4" ? 2u : 1u) << name;
            // Each row has its own record; the two of a sheet name its file.
            const original::TSite* record =
                document->GetOriginalManager()->FindBoring(siteNamed(document, site)->GetId());
            ASSERT_NE(record, nullptr);
            std::set<const original::TTest*> linked;
            for (organize::TSiteTestData* row : rows[site]) {
                const original::TTest* test = record->FindTestByDataId(row->GetId());
                ASSERT_NE(test, nullptr);
                EXPECT_EQ(quarn::ArchiveNameOf(test->GetXmlEntry()), QStringLiteral("TS000001.XML"));
                linked.insert(test);
            }
            EXPECT_EQ(linked.size(), rows[site].size());
        }
    }
}

// B.H26-2 and B.H26-3 deliver each interval as two sheets of one method
// block each, "定常法" and "直線勾配法": the two rows of an interval name
// their methods, as the rows of a sheet of two blocks do. A project saved
// when they read alike keeps its stored text when it is opened, and also
// through the delivery taken in again: the same files bring nothing new, and
// a text stored in a row (typed by the user, or kept by an earlier build)
// is never undone by a later take-in. No further row comes.
TEST_F(ResultSheets, TwoSheetsOfOneIntervalNameTheirMethods)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230651401952");
    const QString steady = QStringLiteral("単孔を利用した透水試験(定常法)");
    const QString linear = QStringLiteral("単孔を利用した透水試験(直線勾配法)");
    const std::map<QString, std::map<QString, QString>> expected = {
        {QStringLiteral("B.H26-2"),
         {{QStringLiteral("1.31E-04"), steady},
          {QStringLiteral("2.91E-05"), linear},
          {QStringLiteral("1.02E-04"), steady},
          {QStringLiteral("8.51E-06"), linear}}},
        {QStringLiteral("B.H26-3"),
         {{QStringLiteral("3.89E-05"), steady},
          {QStringLiteral("2.48E-06"), linear},
          {QStringLiteral("1.89E-04"), steady},
          {QStringLiteral("1.82E-05"), linear}}},
    };
    // The sheet rows of the two borings, as coefficient and method by site.
    const auto shown = [&] {
        std::map<QString, std::map<QString, QString>> rows;
        auto* test = GetOrganizeManager(document)->GetTestAs<organize::TPermeabilityTest>(QStringLiteral("B1314"));
        for (int i = 0; test && i < test->GetDataCount(); ++i) {
            organize::TSiteTestData* row = test->GetSiteTestData(i);
            if (row->GetSource() == ecSiteTestSource::test && row->GetSite() &&
                expected.count(row->GetSite()->GetName()))
                rows[row->GetSite()->GetName()][valueText(row, "permeability")] = valueText(row, "test_method");
        }
        return rows;
    };
    const auto rowCount = [&] {
        auto* test = GetOrganizeManager(document)->GetTestAs<organize::TPermeabilityTest>(QStringLiteral("B1314"));
        return test ? test->GetDataCount() : 0;
    };
    YesAnswerService yes;
    quarn::platform::MessageService* before = quarn::platform::setMessageService(&yes);
    ASSERT_TRUE(takeInDelivery(document, folder));
    EXPECT_EQ(shown(), expected);
    const int rows = rowCount();

    // As a build before saved them: every sheet row with the bare method.
    auto* test = GetOrganizeManager(document)->GetTestAs<organize::TPermeabilityTest>(QStringLiteral("B1314"));
    ASSERT_NE(test, nullptr);
    for (int i = 0; i < test->GetDataCount(); ++i) {
        if (test->GetSiteTestData(i)->GetSource() == ecSiteTestSource::test)
            test->GetSiteTestData(i)->SetValueText(organize::TPermeabilityTest::kTestMethod,
                                                   QStringLiteral("単孔を利用した透水試験"));
    }
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("saved.gxr"));
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    std::map<QString, std::map<QString, QString>> stored = expected;
    for (auto& [site, methods] : stored) {
        for (auto& [coefficient, method] : methods)
            method = QStringLiteral("単孔を利用した透水試験");
    }
    EXPECT_EQ(shown(), stored);
    EXPECT_EQ(rowCount(), rows);

    (void)takeInDelivery(document, folder);
    quarn::platform::setMessageService(before);
    EXPECT_EQ(shown(), stored);
    EXPECT_EQ(rowCount(), rows);
}

// BORING.XML lists BNo.1 and BNo.2 with logs the delivery lacks: their
// laboratory sheets reach the project under sites of those names, and the
// warning says the log is missing and the tests were taken in.
TEST_F(ResultSheets, TheSheetsOfABoringWithoutItsLogAreTakenInUnderASite)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(takeIn(realData, "18000210472001005"));
    int sheets = 0;
    for (const char* name : {"BNo.1(ANo.0-11.08 CL)", "BNo.2(ANo.0+0.4 CL)"}) {
        SCOPED_TRACE(name);
        TSite* site = siteNamed(document, QString::fromUtf8(name));
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->GetType(), ecSiteType::site);
        // The elevation the ground-test index gives it.
        EXPECT_FALSE(site->GetElevation().IsNoValue());
        const original::TSite* record = document->GetOriginalManager()->FindSiteRecord(site->GetId());
        ASSERT_NE(record, nullptr);
        sheets += record->GetTestCount();
        EXPECT_GT(rowsOfSite(document, QStringLiteral("A1203"), site), 0);
        EXPECT_TRUE(warnings().contains(QString::fromUtf8(name) + QStringLiteral(": 柱状図(")))
            << qPrintable(warnings());
    }
    // Every sheet in BRG0001 (52) and BRG0002 (33); the index lists 33 more
    // that the delivery lacks.
    EXPECT_EQ(sheets, 85) << qPrintable(warnings());
    EXPECT_TRUE(warnings().contains(QStringLiteral(
        "BNo.1(ANo.0-11.08 CL): 柱状図(BED0001.XML)がありません。試験 52 件は柱状図のない地点として取り込みました")))
        << qPrintable(warnings());
    EXPECT_TRUE(warnings().contains(QStringLiteral(
        "BNo.2(ANo.0+0.4 CL): 柱状図(BED0002.XML)がありません。試験 33 件は柱状図のない地点として取り込みました")));
    EXPECT_FALSE(warnings().contains(QStringLiteral("がないため、試験"))) << qPrintable(warnings());
}

// Two sheets the ground-test index lists under another test's code: each is
// taken in by its own, with its delivered values, and the list names the
// disagreement. BRG0010/TS002005 (listed as A1205, as TS002004 of the same
// sample is) is the engineering classification of K.P.2-2; BRG0001/TS005001
// of the other delivery (listed as A1204) the water content of P.1-9.
TEST_F(ResultSheets, SheetsListedUnderAnotherCodeComeInByTheirOwn)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(takeIn(realData, "18000210672004342"));
    EXPECT_TRUE(warnings().contains(QStringLiteral("  TS002005.XML(一覧 A1205、ファイル B0051)")))
        << qPrintable(warnings());
    const auto classes = sampleRows("B0051", siteOfTestFolder(QStringLiteral("BRG0010")), QStringLiteral("K.P.2-2"));
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(valueText(classes[0], "ground_material_class"), QStringLiteral("砂礫質シルト（高液性限界）"));
    EXPECT_EQ(valueText(classes[0], "classification_symbol"), QStringLiteral("MHSG"));
    // The liquid limit sheet of that sample keeps its own row.
    EXPECT_EQ(sampleRows("A1205", siteOfTestFolder(QStringLiteral("BRG0010")), QStringLiteral("K.P.2-2")).size(), 1u);

    document->Clear();
    ASSERT_TRUE(takeIn(realData, "18000210471901878"));
    EXPECT_TRUE(warnings().contains(QStringLiteral("  TS005001.XML(一覧 A1204、ファイル A1203)")))
        << qPrintable(warnings());
    const auto water = sampleRows("A1203", siteOfTestFolder(QStringLiteral("BRG0001")), QStringLiteral("P.1-9"));
    ASSERT_EQ(water.size(), 1u);
    const quarn::TValiant w = water[0]->GetValue(water[0]->FindValueIndex(QStringLiteral("water_content")));
    ASSERT_FALSE(w.IsEmpty());
    // As delivered, with its two decimals.
    EXPECT_DOUBLE_EQ(w.ToDouble(), 26.22);
}

// Test site SIT0002 has no log and the name of boring BNO-2: its sheets come
// in under a site of its own, and the boring keeps the rows of its folder.
// The second serial's sheets of the boring's sample (TS002001-TS002006, not
// in the index) are tests of their own beside the first serial's, except the
// three that deliver a first serial's sheet again (TS002002, TS002004 and
// TS002005 hold the test data of TS001002, TS001004 and TS001005; only the
// company's and the office's names and the serial differ): those are kept,
// give no second row, and are named as repeats.
TEST_F(ResultSheets, ATestSiteNamedLikeABoringComesInUnderASiteOfItsOwn)
{
    PELORUM_REQUIRE_REALDATA(realData);
    ASSERT_TRUE(takeIn(realData, "18000210672000513"));
    EXPECT_FALSE(warnings().contains(QStringLiteral("地点を登録できない"))) << qPrintable(warnings());
    TSite* boring = siteNamed(document, QStringLiteral("BNO-2"));
    ASSERT_NE(boring, nullptr);
    EXPECT_EQ(boring->GetType(), ecSiteType::boring);
    EXPECT_EQ(siteOfTestFolder(QStringLiteral("BRG0002")), boring);
    // One row each, though each sheet came twice.
    const auto boringDensity = sampleRows("A1202", boring, QStringLiteral("BNO-2"));
    ASSERT_EQ(boringDensity.size(), 1u);
    EXPECT_EQ(valueText(boringDensity[0], "density"), QStringLiteral("2.625"));
    EXPECT_EQ(sampleRows("A1204", boring, QStringLiteral("BNO-2")).size(), 1u);
    const auto limits = sampleRows("A1205", boring, QStringLiteral("BNO-2"));
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(valueText(limits[0], "liquid_limit"), QStringLiteral("61.84"));
    EXPECT_EQ(valueText(limits[0], "plastic_limit"), QStringLiteral("26.15"));
    EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1218"), boring), 0);
    for (const char* line :
         {"  TS002002.XML(TS001002.XMLと同じ試験データ)", "  TS002004.XML(TS001004.XMLと同じ試験データ)",
          "  TS002005.XML(TS001005.XMLと同じ試験データ)"})
        EXPECT_EQ(document->GetLoadWarnings().join(u'\n').count(QString::fromUtf8(line)), 1) << line;
    // All six sheets of the three pairs are kept, byte for byte.
    const QString delivered =
        realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210672000513/TEST/BRG0002/");
    const original::TSite* record = document->GetOriginalManager()->FindBoring(boring->GetId());
    ASSERT_NE(record, nullptr);
    for (const char* name :
         {"TS001002.XML", "TS002002.XML", "TS001004.XML", "TS002004.XML", "TS001005.XML", "TS002005.XML"}) {
        QFile file(delivered + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        int kept = 0;
        for (int i = 0; i < record->GetTestCount(); ++i) {
            QByteArray stored;
            if (record->GetTest(i)->GetXmlFile() == QString::fromLatin1(name) &&
                document->GetArchive()->ReadEntry(record->GetTest(i)->GetXmlEntry(), stored, true) && stored == bytes)
                ++kept;
        }
        EXPECT_EQ(kept, 1) << name;
    }
    TSite* own = siteNamed(document, QStringLiteral("BNO-2(SIT0002)"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetType(), ecSiteType::site);
    EXPECT_EQ(siteOfTestFolder(QStringLiteral("SIT0002")), own);
    const auto density = sampleRows("A1202", own, QStringLiteral("BNO-2"));
    ASSERT_EQ(density.size(), 1u);
    EXPECT_EQ(valueText(density[0], "density"), QStringLiteral("2.651"));
    const auto permeability = sampleRows("A1218", own, QStringLiteral("BNO-2"));
    ASSERT_EQ(permeability.size(), 1u);
    EXPECT_EQ(valueText(permeability[0], "permeability"), QStringLiteral("1.84E-05"));
}

// 18000210672000513's BRG0002 delivers TS002002.XML as a repeat of
// TS001002.XML: the density 2.625 of sample BNO-2, one row. A corrected copy
// of either (2.626), taken in alone or in a copy of the delivery read again,
// answered yes, leaves that one row showing 2.626, also after a save and a
// reopen, and either file taken in again after it adds no row; no to the
// question changes nothing and says so.
TEST_F(ResultSheets, ACorrectedFileOfASheetDeliveredTwiceLeavesOneRow)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString delivery = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210672000513");
    const QString sheets = delivery + QStringLiteral("/TEST/BRG0002/");
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto writeBytes = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const auto densities = [&] {
        QStringList texts;
        for (organize::TBasicData* row : sampleRows("A1202", siteOfTestFolder(QStringLiteral("BRG0002")),
                                                    QStringLiteral("BNO-2")))
            texts << valueText(row, "density");
        return texts.join(u',').toStdString();
    };
    const QString project = work.filePath(QStringLiteral("p.gxr"));
    for (const char* corrected : {"TS002002.XML", "TS001002.XML"}) {
        const QString name = QString::fromLatin1(corrected);
        QByteArray bytes = bytesOf(sheets + name);
        ASSERT_TRUE(bytes.contains("<土粒子密度の平均値>2.625</土粒子密度の平均値>"));
        bytes.replace("<土粒子密度の平均値>2.625</土粒子密度の平均値>", "<土粒子密度の平均値>2.626</土粒子密度の平均値>");
        const QString alone = work.filePath(QStringLiteral("alone/") + name);
        writeBytes(alone, bytes);
        // A copy of the delivery with the corrected file in its place.
        const QString copy = work.filePath(QStringLiteral("copy-") + name);
        QDirIterator walk(delivery, QDir::Files, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            writeBytes(copy + path.mid(delivery.size()), bytesOf(path));
        }
        writeBytes(copy + QStringLiteral("/TEST/BRG0002/") + name, bytes);
        for (const bool inCopy : {false, true}) {
            for (const bool reopen : {false, true}) {
                SCOPED_TRACE(name.toStdString() + (inCopy ? ", in a copy of the delivery" : ", alone") +
                             (reopen ? ", saved and reopened first" : ""));
                document->Clear();
                ASSERT_TRUE(takeIn(realData, "18000210672000513"));
                ASSERT_EQ(densities(), "2.625");
                if (reopen) {
                    ASSERT_TRUE(document->SaveToFile(project));
                    ASSERT_TRUE(document->Open(project));
                }
                if (!inCopy) {
                    messages.clear();
                    messages.scriptAnswer(quarn::platform::Answer::No);
                    EXPECT_FALSE(document->ImportTestFile(alone));
                    EXPECT_EQ(messages.texts(), (QStringList{takein::ReplaceSheetQuestion(name, name),
                                                             takein::SheetKeptMessage(name, name)}));
                    EXPECT_EQ(densities(), "2.625");
                }
                YesAnswerService yes;
                quarn::platform::MessageService* previous = quarn::platform::setMessageService(&yes);
                if (inCopy) {
                    EXPECT_TRUE(document->ImportBoringFolder(copy + QStringLiteral("/BORING.XML")));
                } else {
                    EXPECT_TRUE(document->ImportTestFile(alone));
                    EXPECT_EQ(yes.texts(), QStringList{takein::ReplaceSheetQuestion(name, name)});
                }
                EXPECT_EQ(failuresOf(yes), QStringList());
                EXPECT_EQ(densities(), "2.626");
                ASSERT_TRUE(document->SaveToFile(project));
                ASSERT_TRUE(document->Open(project));
                EXPECT_EQ(densities(), "2.626") << "reopened";
                // Either file again, the delivered one and the corrected one.
                for (const QString& again : QStringList{sheets + QStringLiteral("TS001002.XML"),
                                                        sheets + QStringLiteral("TS002002.XML"), alone}) {
                    if (QFileInfo(again).fileName() == name && again != alone)
                        continue;
                    EXPECT_TRUE(document->ImportTestFile(again));
                    EXPECT_EQ(densities(), "2.626") << again.toStdString();
                }
                quarn::platform::setMessageService(previous);
            }
        }
    }
}

} // namespace
