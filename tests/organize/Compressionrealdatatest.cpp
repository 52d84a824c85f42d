// The compression test sheets of the real deliveries taken in the way a
// single test file is (one delivered test and one row per sheet, then the
// tables re-read from the stored sheets), saved and reopened.

#include "Labotestsupport.h"

#include "boringlog/Groundtestindex.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "exchange/Testdatasummary.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"
#include "organize/Triaxialcompressiontest.h"
#include "organize/Uniaxialcompressiontest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace orgtest {
namespace {

using namespace organize;

// Number of sheets expected for each test code, and at the same time the filter of the take-in,
// since a sheet whose code is not a key here is left out. The four B052x counts add up to the 62
// triaxial rows checked later (30 + 7 + 24 + 1), and the A1216 count is the 55 unconfined rows.
const std::map<QString, int> kSheetCounts{
    {QStringLiteral("A1216"), 55}, {QStringLiteral("B0521"), 30}, {QStringLiteral("B0522"), 7},
    {QStringLiteral("B0523"), 24}, {QStringLiteral("B0524"), 1},
};

// Fixture that fills one project from both delivery folders. TakeInAll must run first: it creates
// the two tests that Triaxial and Unconfined look up, and the row ids that RowOf needs.
class CompressionRealDataTest : public LaboTest {
protected:
    // Registers each matching sheet as a site, a sample, a table row and a stored original, but
    // reads no test values itself; those come later from TakeInFromOriginals. It returns void
    // because the ASSERT macros need that, and a failed one leaves only this method, not the
    // calling test.
    void TakeInAll(const QString& root)
    {
        const QStringList folders{root + QStringLiteral("/GeoFUKUI_jiban-opendata/data"),
                                  root + QStringLiteral("/GeoFUKUI_jiban-opendata-detail-sample")};
        TOriginalManager* originals = GetCurrentOriginalManager();
        original::TProject* project = originals->FindProject(GetCurrentProjectSiteManager()->GetProject(0)->GetId());
        ASSERT_NE(project, nullptr);
        for (const QString& folder : folders) {
            QStringList paths;
            QDirIterator it(folder, {QStringLiteral("*.XML"), QStringLiteral("*.xml")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (path.contains(QStringLiteral("/TEST/")) && QFileInfo(path).fileName().startsWith(u"TS"))
                    paths.append(path);
            }
            // The directory iterator promises no order. Sorting fixes the order in which rows are
            // added and so the numbers in the stored file names.
            paths.sort();
            for (const QString& path : paths) {
                // The codes are ASCII in every encoding the deliveries use, so
                // a sheet without one of them is passed over before parsing.
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray bytes = file.readAll();
                // A cheap test on the raw bytes. "B052" stands for all four triaxial codes but
                // also lets other text through, so the parsed code is checked against the map
                // again below.
                if (!bytes.contains("A1216") && !bytes.contains("B052"))
                    continue;
                quarn::TTestDataIndex summary;
                if (!quarn::LoadTestDataSummary(path, summary))
                    continue;
                const QString code = summary.test_code.trimmed().toUpper();
                if (!kSheetCounts.count(code))
                    continue;
                ++counts[code];
                const QString relative = QDir(root).relativeFilePath(path);
                // The first three parts of the relative path keep the deliveries apart. A sheet
                // under GeoFUKUI_jiban-opendata/data/18000103101301603 gets that prefix, its
                // counterpart in the detail sample gets
                // GeoFUKUI_jiban-opendata-detail-sample/18000103101301603/BORING, so one boring
                // delivered twice becomes two sites.
                const QString siteName = relative.section(u'/', 0, 2) + u'/' + summary.folder_name;
                // A reference into the map: a new name starts as a null pointer, and the
                // assignment below fills the map entry itself, so later sheets of the same boring
                // share the site.
                TSite*& site = sites[siteName];
                if (!site) {
                    site = AddSite(siteName);
                    // Registers the boring with the originals under the site's id, which is how
                    // FindBoring finds it further down.
                    project->AddBoring(site->GetId());
                }
                TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), summary.sample_number);
                // The depth range is set only while both ends are missing, so a sample that
                // already has either depth keeps what it has.
                if (sample->GetStDepth().IsNoValue() && sample->GetEdDepth().IsNoValue())
                    sample->SetDepthRange(summary.top_depth, summary.bottom_depth, kNoValue);
                auto* test = dynamic_cast<TSimpleTest*>(organize()->GetOrCreateTest(code));
                ASSERT_NE(test, nullptr);
                TSimpleData* row = AddDeliveredRow(*test, sample, code);
                original::TBoring* boring = originals->FindBoring(site->GetId());
                // A running number replaces the delivered file name, because names such as
                // TS004007.XML occur in more than one folder. The size is read before this sheet
                // is entered in rows, so the first is S00000.XML and the next S00001.XML.
                const QString name = QStringLiteral("S%1.XML").arg(rows.size(), 5, 10, QLatin1Char('0'));
                original::TTest* record = boring->AddTest(code, summary.test_name);
                // Ties the stored original to its table row and sample by id, so that the sheet
                // can be matched to the row when the table is read again.
                record->SetTestDataId(row->GetId());
                record->SetSampleId(sample->GetId());
                record->SetXmlFile(name);
                ASSERT_TRUE(document()->AddFileEntry(record->GetXmlEntry(), path, true));
                // Keeps the id and not the pointer; RowOf asks the table for the row each time.
                rows[relative] = row->GetId();
            }
        }
    }
    // Looks the table up on each call, so it also serves after the project is reopened. It is null
    // when the test is missing or of another type. One table holds the rows of all four B052x
    // codes, though only B0521 is asked for.
    TTriaxialCompressionTest* Triaxial() const
    {
        return dynamic_cast<TTriaxialCompressionTest*>(organize()->GetTestByCode(QStringLiteral("B0521")).get());
    }
    TUniaxialCompressionTest* Unconfined() const
    {
        return dynamic_cast<TUniaxialCompressionTest*>(organize()->GetTestByCode(QStringLiteral("A1216")).get());
    }
    // Gives null when the test is null or the path was never taken in, so callers assert on the
    // result. The cast is unchecked: the test passed in has to be the one that owns the row.
    TSimpleData* RowOf(TSimpleTest* test, const QString& relative) const
    {
        const auto found = rows.find(relative);
        return test && found != rows.end() ? static_cast<TSimpleData*>(test->FindData(found->second)) : nullptr;
    }
    // Every value of every line, specimen and point of both tables.
    QStringList Contents() const
    {
        // Flattens both tables into one list in a fixed order, so two states can be compared with
        // ==. Both tables must exist, as they are used without a null check. Real numbers
        // formatted by Qt here carry six significant digits, so finer differences do not show.
        QStringList texts;
        TTriaxialCompressionTest* triaxial = Triaxial();
        for (int r = 0; r < triaxial->GetRowCount(); ++r) {
            TTriaxialCompressionData* row = triaxial->GetRow(r);
            for (int v = 0; v < row->GetValueCount(); ++v)
                texts.append(row->GetValueText(v));
            for (int s = 0; s < row->GetPeaceCount(); ++s) {
                const TTriaxialCompressionPeaceData* peace = row->GetPeace(s);
                texts.append(peace->testPeaceNumber.GetValue());
                texts.append(QString::number(peace->maxCompressionForce.GetValue()));
                for (int i = 0; i < peace->GetConsolidationProcessCount(); ++i) {
                    const TTCompressionProcess* point = peace->GetConsolidationProcess(i);
                    texts.append(QStringLiteral("%1 %2 %3").arg(point->minuts.GetValue()).arg(point->deltaVt.GetValue())
                                     .arg(point->deltaHt.GetValue()));
                }
                for (int i = 0; i < peace->GetProcessCount(); ++i) {
                    const TTAxleCompressionProcess* point = peace->GetProcess(i);
                    texts.append(QStringLiteral("%1 %2 %3").arg(point->minuts.GetValue()).arg(point->strain.GetValue())
                                     .arg(point->acForce.GetValue()));
                }
            }
        }
        TUniaxialCompressionTest* unconfined = Unconfined();
        for (int line = 0; line < unconfined->GetDataCount(); ++line) {
            for (int v = 0; v < 13; ++v)
                texts.append(unconfined->GetValue(v, line).Format());
        }
        for (int r = 0; r < unconfined->GetRowCount(); ++r) {
            TUniaxialCompressionData* row = unconfined->GetRow(r);
            for (int c = 0; c < row->GetProcessDataCount(); ++c) {
                const TCompressionProcessData* curve = row->GetProcessData(c);
                for (int i = 0; i < curve->GetProcessCount(); ++i)
                    texts.append(QStringLiteral("%1 %2").arg(curve->GetProcess(i)->strain.GetValue())
                                     .arg(curve->GetProcess(i)->stress.GetValue()));
            }
        }
        return texts;
    }

    std::map<QString, int> counts;
    std::map<QString, TSite*> sites;
    std::map<QString, int32_t> rows;
};

QStringList LineTexts(TUniaxialCompressionData* row, int position)
{
    QStringList texts;
    for (int line = 0; line < row->GetRowCount(); ++line) {
        row->SetSubLine(line);
        texts.append(row->GetValueText(position));
    }
    row->SetSubLine(0);
    return texts;
}

// Lists force and strain in turn, specimen by specimen: three specimens give six numbers, as in
// 59.3, 6.18, 50.7, 7.62, 54.5, 6.96.
std::vector<double> Maxima(const TTriaxialCompressionData* row)
{
    std::vector<double> values;
    for (int s = 0; s < row->GetPeaceCount(); ++s) {
        values.push_back(row->GetPeace(s)->maxCompressionForce.GetValue());
        values.push_back(row->GetPeace(s)->maxAxleStrain.GetValue());
    }
    return values;
}

TEST_F(CompressionRealDataTest, TheCompressionSheetsOfTheDeliveries)
{
    PELORUM_REQUIRE_REALDATA(root);
    TakeInAll(root);
    // A code that was never met is inserted with count 0 by the map and so fails against its
    // expected number.
    for (const auto& [code, expected] : kSheetCounts)
        EXPECT_EQ(counts[code], expected) << code.toStdString();
    TTriaxialCompressionTest* triaxial = Triaxial();
    TUniaxialCompressionTest* unconfined = Unconfined();
    ASSERT_NE(triaxial, nullptr);
    ASSERT_NE(unconfined, nullptr);
    bool result = false;
    // An exception ends the test here, while a false result is only recorded and the checks below
    // still run.
    ASSERT_NO_THROW(result = triaxial->TakeInFromOriginals());
    EXPECT_TRUE(result);
    ASSERT_NO_THROW(result = unconfined->TakeInFromOriginals());
    EXPECT_TRUE(result);

    ASSERT_EQ(triaxial->GetRowCount(), 62);
    int specimens = 0;
    int consolidations = 0;
    int axles = 0;
    for (int r = 0; r < triaxial->GetRowCount(); ++r) {
        TTriaxialCompressionData* row = triaxial->GetRow(r);
        // The method name shown in the row has to follow from the row's own code, for example the
        // UU and CUb names checked further down.
        EXPECT_EQ(row->GetValueText(5), TTriaxialCompressionTest::MethodOfCode(row->GetCode())) << r;
        specimens += row->GetPeaceCount();
        for (int s = 0; s < row->GetPeaceCount(); ++s) {
            consolidations += row->GetPeace(s)->GetConsolidationProcessCount();
            axles += row->GetPeace(s)->GetProcessCount();
        }
    }
    EXPECT_EQ(specimens, 191);
    EXPECT_EQ(consolidations, 544);
    EXPECT_EQ(axles, 12807);

    ASSERT_EQ(unconfined->GetRowCount(), 55);
    // A row stands for a sheet and a data line for a specimen, so 55 sheets give 119 lines. The
    // curves counted below come to 119 as well.
    EXPECT_EQ(unconfined->GetDataCount(), 119);
    // Every sensitivity ratio the deliveries give is empty or "0.0" (a ratio
    // not determined): none is a value, and no item or figure counts one.
    const int sensitivity = unconfined->FindValueIndex(QStringLiteral("sensitivity_ratio"), 0);
    ASSERT_GE(sensitivity, 0);
    for (int line = 0; line < unconfined->GetDataCount(); ++line)
        EXPECT_TRUE(unconfined->GetValue(sensitivity, line).IsEmpty()) << line;
    // The registry is refreshed after the take-in so that its objects reflect the rows just read.
    GetCurrentTestDataManager()->Refresh();
    auto ratios = std::dynamic_pointer_cast<TTestDataObject>(GetCurrentTestDataManager()->FindByType(43));
    ASSERT_NE(ratios, nullptr);
    // Without this the loop below would pass on an object that holds no data.
    ASSERT_GT(ratios->GetTestDataCount(), 0);
    for (int i = 0; i < ratios->GetTestDataCount(); ++i)
        EXPECT_TRUE(ratios->GetTestData(i)->GetResult().IsEmpty()) << i;
    int curves = 0;
    int points = 0;
    for (int r = 0; r < unconfined->GetRowCount(); ++r) {
        TUniaxialCompressionData* row = unconfined->GetRow(r);
        curves += row->GetProcessDataCount();
        for (int c = 0; c < row->GetProcessDataCount(); ++c)
            points += row->GetProcessData(c)->GetProcessCount();
    }
    EXPECT_EQ(curves, 119);
    EXPECT_EQ(points, 7701);
    // No line starts out rejected, which the mean strength near the end of the test relies on.
    for (int line = 0; line < unconfined->GetDataCount(); ++line)
        EXPECT_FALSE(unconfined->IsDataRejected(line)) << line;

    // The named sheets give the values of their own XML, the Shift_JIS
    // original the same as its UTF-8 copy.
    for (const QString& base :
         {QStringLiteral("GeoFUKUI_jiban-opendata/data/18000103101301603/TEST/BRG0001/"),
          QStringLiteral("GeoFUKUI_jiban-opendata-detail-sample/18000103101301603/BORING/TEST/BRG0001/")}) {
        SCOPED_TRACE(base.toStdString());
        auto* row = static_cast<TUniaxialCompressionData*>(RowOf(unconfined, base + QStringLiteral("TS004007.XML")));
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->GetRowCount(), 3);
        EXPECT_EQ(LineTexts(row, 5), (QStringList{"72.9", "64.7", "63.7"}));
        EXPECT_EQ(LineTexts(row, 6), (QStringList{"6.6", "5.1", "5.4"}));
        EXPECT_EQ(LineTexts(row, 7), (QStringList{"1.3", "1.6", "1.4"}));
        // The sheet's "0.0" ratios were not determined.
        EXPECT_EQ(LineTexts(row, 8), (QStringList{"", "", ""}));
        EXPECT_EQ(LineTexts(row, 9), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(LineTexts(row, 10), (QStringList{"乱さない", "乱さない", "乱さない"}));
        ASSERT_EQ(row->GetProcessDataCount(), 3);
        const int sizes[] = {30, 25, 30};
        for (int c = 0; c < 3; ++c) {
            const TCompressionProcessData* curve = row->GetProcessData(c);
            EXPECT_EQ(curve->GetProcessCount(), sizes[c]) << c;
            // Starts at the second point and compares neighbours; equal strains are allowed,
            // falling ones are not.
            for (int i = 1; i < curve->GetProcessCount(); ++i)
                EXPECT_LE(curve->GetProcess(i - 1)->strain.GetValue(), curve->GetProcess(i)->strain.GetValue());
        }
    }

    const QString data = QStringLiteral("GeoFUKUI_jiban-opendata/data/");
    auto* uu = static_cast<TTriaxialCompressionData*>(
        RowOf(triaxial, data + QStringLiteral("18000103601901518/TEST/BRG0001/TS001005.XML")));
    ASSERT_NE(uu, nullptr);
    EXPECT_EQ(uu->GetValueText(5), QStringLiteral("土の三軸圧縮試験(UU)"));
    EXPECT_EQ(uu->GetValue(6).GetType(), 3);
    EXPECT_DOUBLE_EQ(uu->GetValue(6).ToDouble(), 27.5);
    EXPECT_DOUBLE_EQ(uu->GetValue(7).ToDouble(), 0.0);
    for (int v = 8; v <= 13; ++v)
        EXPECT_TRUE(uu->GetValue(v).IsEmpty()) << v;
    ASSERT_EQ(uu->GetPeaceCount(), 3);
    // Exact comparison works because a decimal read from the sheet and the same literal here give
    // the same double.
    EXPECT_EQ(Maxima(uu), (std::vector<double>{59.3, 6.18, 50.7, 7.62, 54.5, 6.96}));
    const int uuPoints[] = {64, 55, 54};
    for (int s = 0; s < 3; ++s) {
        const TTriaxialCompressionPeaceData* peace = uu->GetPeace(s);
        EXPECT_EQ(peace->testPeaceNumber.GetValue(), QString::number(s + 1));
        EXPECT_EQ(peace->GetConsolidationProcessCount(), 0);
        EXPECT_EQ(peace->GetProcessCount(), uuPoints[s]);
        for (int i = 1; i < peace->GetProcessCount(); ++i)
            EXPECT_LE(peace->GetProcess(i - 1)->minuts.GetValue(), peace->GetProcess(i)->minuts.GetValue());
    }

    auto* cub = static_cast<TTriaxialCompressionData*>(
        RowOf(triaxial, data + QStringLiteral("18000134652001719/TEST/BRG0001/TS005007.XML")));
    ASSERT_NE(cub, nullptr);
    EXPECT_EQ(cub->GetValueText(5), QStringLiteral("土の三軸圧縮試験(CUb)"));
    EXPECT_DOUBLE_EQ(cub->GetValue(6).ToDouble(), 46.0);
    EXPECT_DOUBLE_EQ(cub->GetValue(7).ToDouble(), 15.9);
    EXPECT_DOUBLE_EQ(cub->GetValue(10).ToDouble(), 7.0);
    EXPECT_DOUBLE_EQ(cub->GetValue(11).ToDouble(), 34.6);
    ASSERT_EQ(cub->GetPeaceCount(), 3);
    const int cubPoints[] = {46, 46, 41};
    for (int s = 0; s < 3; ++s) {
        const TTriaxialCompressionPeaceData* peace = cub->GetPeace(s);
        EXPECT_EQ(peace->GetProcessCount(), cubPoints[s]);
        EXPECT_EQ(peace->GetConsolidationProcessCount(), 0);
        // These points carry strain but no time. They still have to be kept, with the minutes as
        // no value.
        for (int i = 0; i < peace->GetProcessCount(); ++i)
            EXPECT_TRUE(quarn::IsNoValueDouble(peace->GetProcess(i)->minuts.GetValue()));
    }
    // The count check in the loop does not stop the test, so this one guards the indexing of the
    // first three points.
    ASSERT_GE(cub->GetPeace(0)->GetProcessCount(), 3);
    EXPECT_DOUBLE_EQ(cub->GetPeace(0)->GetProcess(0)->strain.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(cub->GetPeace(0)->GetProcess(1)->strain.GetValue(), 0.04);
    EXPECT_DOUBLE_EQ(cub->GetPeace(0)->GetProcess(2)->strain.GetValue(), 0.09);

    auto* cu = static_cast<TTriaxialCompressionData*>(
        RowOf(triaxial, data + QStringLiteral("18000230751805725/TEST/SIT0001/TS001007.XML")));
    ASSERT_NE(cu, nullptr);
    EXPECT_DOUBLE_EQ(cu->GetValue(6).ToDouble(), 7.5);
    EXPECT_DOUBLE_EQ(cu->GetValue(7).ToDouble(), 11.0);
    ASSERT_GE(cu->GetPeaceCount(), 1);
    const TTriaxialCompressionPeaceData* first = cu->GetPeace(0);
    ASSERT_EQ(first->GetConsolidationProcessCount(), 14);
    // Four points share minute 0 while the volume change rises from 0.00 to 2.01, so the minute
    // does not identify a point and points with equal minutes must not be merged.
    const int minutes[] = {0, 0, 0, 0, 1, 2};
    const double volumes[] = {0.00, 1.65, 1.81, 2.01, 2.22, 2.50};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(first->GetConsolidationProcess(i)->minuts.GetValue(), minutes[i]) << i;
        EXPECT_DOUBLE_EQ(first->GetConsolidationProcess(i)->deltaVt.GetValue(), volumes[i]) << i;
    }

    // The per-sample strength is the mean of the usable lines.
    auto* sample = static_cast<TUniaxialCompressionData*>(
        RowOf(unconfined, data + QStringLiteral("18000103101301603/TEST/BRG0001/TS004007.XML")));
    ASSERT_NE(sample, nullptr);
    // Refreshes the registry on every call, so an edit made just before is counted, then finds the
    // item by the row's id. It gives the no-value constant when the object or the item is missing.
    const auto strength = [&]() -> double {
        TTestDataManager* registry = GetCurrentTestDataManager();
        registry->Refresh();
        auto item = std::dynamic_pointer_cast<TTestDataObject>(registry->FindByType(40));
        if (!item)
            return quarn::NoValueDouble;
        for (int i = 0; i < item->GetTestDataCount(); ++i) {
            if (item->GetTestData(i)->GetDataId() == sample->GetId())
                return item->GetTestData(i)->GetResult().ToDouble();
        }
        return quarn::NoValueDouble;
    };
    // All three lines count: (72.9 + 64.7 + 63.7) / 3 = 67.1.
    EXPECT_NEAR(strength(), 67.1, 1e-9);
    sample->SetSubLine(1);
    sample->SetBoolValue(TUniaxialCompressionTest::kReject, true);
    sample->SetSubLine(0);
    EXPECT_NEAR(strength(), 68.3, 1e-9);
    // Takes the rejection back, so the snapshot below starts from the table without it.
    sample->SetSubLine(1);
    sample->SetBoolValue(TUniaxialCompressionTest::kReject, false);
    sample->SetSubLine(0);

    // A second take-in changes no row; the project saves and reopens with
    // the same tables.
    const QStringList before = Contents();
    EXPECT_TRUE(unconfined->TakeInFromOriginals());
    EXPECT_TRUE(triaxial->TakeInFromOriginals());
    // Existing rows are filled again and not added a second time, which would give 238 lines.
    EXPECT_EQ(unconfined->GetDataCount(), 119);
    EXPECT_EQ(Contents(), before);
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    // The tables are looked up anew after reopening; the pointers taken before it are not used
    // again.
    ASSERT_NE(Triaxial(), nullptr);
    ASSERT_NE(Unconfined(), nullptr);
    const QStringList reopened = Contents();
    EXPECT_EQ(reopened.size(), before.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both lists, which hold over
    // 21,000 point texts each (12807 + 544 + 7701).
    EXPECT_TRUE(reopened == before);
}

} // namespace
} // namespace orgtest
