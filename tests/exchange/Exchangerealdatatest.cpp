// The readers over every public delivered file beside the repository: each
// file of a kind they read must read (or be refused where its content says
// so), without a sanitizer report, and the Shift_JIS deliveries must read to
// the same records as their UTF-8 copies.

#include "common/Testsupport.h"

#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Boringlog.h"
#include "boringlog/Groundtestindex.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "exchange/Beddocument.h"
#include "exchange/Boringxml.h"
#include "exchange/Groundtestreader.h"
#include "exchange/Testdatasummary.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

using namespace quarn;

namespace {

// One row of the manifest that the tests need. The path is already joined to the data directory,
// so it can go straight to a loader.
struct ManifestRow {
    QString path;
    QString kind;
    QString version;
};

// A manifest that cannot be opened gives an empty list and no error of its own, so the caller has
// to check that there are rows before it trusts a loop over them.
std::vector<ManifestRow> readManifest(const QString& dir)
{
    std::vector<ManifestRow> rows;
    QFile file(QDir(dir).filePath(QStringLiteral("MANIFEST.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    // The first line holds the column names and is thrown away.
    file.readLine();
    while (!file.atEnd()) {
        // trimmed() takes off the line end, which would otherwise cling to the last column and
        // spoil comparisons with it. Empty columns at the end go with it.
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        // The fields up to index 6 are used below, so a shorter row is passed over.
        if (fields.size() >= 7)
            rows.push_back({QDir(dir).filePath(fields[0]), fields[5], fields[6]});
    }
    return rows;
}

QStringList errorTexts()
{
    QStringList list;
    for (const TErrorObject& e : ErrorList())
        list << e.message;
    return list;
}

// EXPECT_TRUE asks no more of a field than an operator==, so texts, numbers and whole vectors can
// share the macro. A failure names the field but does not show the two values.
#define EXPECT_FIELD(a, b, field) EXPECT_TRUE((a).field == (b).field) << #field
// For the number types the raw values are compared. Two missing values carry the same marker and
// count as equal; a status is not looked at.
#define EXPECT_NUMBER(a, b, field) EXPECT_EQ((a).field.GetRawValue(), (b).field.GetRawValue()) << #field

// The texts are compared as well as the value, because different spellings of degrees, minutes or
// seconds can come to the same number.
void expectEqualCoordinates(const TCoodinate& a, const TCoodinate& b)
{
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.degree_text, b.degree_text);
    EXPECT_EQ(a.minute_text, b.minute_text);
    EXPECT_EQ(a.second_text, b.second_text);
}

void expectEqualLatLong(const TLatLong& a, const TLatLong& b)
{
    EXPECT_FIELD(a, b, geodetic_system);
    expectEqualCoordinates(a.longitude, b.longitude);
    expectEqualCoordinates(a.latitude, b.latitude);
    EXPECT_FIELD(a, b, method_code);
    EXPECT_FIELD(a, b, method_text);
    EXPECT_FIELD(a, b, precision_code);
    EXPECT_FIELD(a, b, format_version);
}

// Order counts, not just content. ASSERT_EQ leaves this function alone: the caller goes on with
// its next field, and the loop never indexes past the shorter list. Such assertions need a void
// function, which is why none of these helpers returns a result.
void expectEqualPairs(const std::vector<TTextPair>& a, const std::vector<TTextPair>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].first, b[i].first);
        EXPECT_EQ(a[i].second, b[i].second);
    }
}

// Goes through the fields one by one, so that a failure names the one that differs. A field added
// to TBoringInfo is compared only once it has a line here.
void expectEqualLogs(const TBoringLog& a, const TBoringLog& b)
{
    EXPECT_EQ(a.Version.number, b.Version.number);
    EXPECT_EQ(a.Version.agency, b.Version.agency);
    const TBoringInfo& x = a.Information;
    const TBoringInfo& y = b.Information;
    EXPECT_FIELD(x, y, publish_code);
    EXPECT_FIELD(x, y, publish_remark);
    EXPECT_FIELD(x, y, survey_name);
    EXPECT_FIELD(x, y, works_name);
    EXPECT_FIELD(x, y, name);
    EXPECT_NUMBER(x, y, serial);
    EXPECT_NUMBER(x, y, boring_total);
    EXPECT_NUMBER(x, y, purpose_code);
    EXPECT_NUMBER(x, y, target_code);
    // Both lists are walked with one index, so a difference in length must end the comparison
    // first.
    ASSERT_EQ(x.lat_longs.size(), y.lat_longs.size());
    for (size_t i = 0; i < x.lat_longs.size(); ++i)
        expectEqualLatLong(x.lat_longs[i], y.lat_longs[i]);
    expectEqualPairs(x.local_coordinates, y.local_coordinates);
    EXPECT_FIELD(x, y, address);
    EXPECT_FIELD(x, y, location_code1);
    EXPECT_FIELD(x, y, location_code2);
    EXPECT_FIELD(x, y, location_code3);
    EXPECT_FIELD(x, y, orderer_name);
    EXPECT_NUMBER(x, y, tecris_code);
    EXPECT_FIELD(x, y, start_date);
    EXPECT_FIELD(x, y, end_date);
    EXPECT_FIELD(x, y, company_name);
    EXPECT_FIELD(x, y, company_tel);
    EXPECT_FIELD(x, y, chief_engineer);
    EXPECT_FIELD(x, y, site_agent);
    EXPECT_FIELD(x, y, core_appraiser);
    EXPECT_FIELD(x, y, boring_manager);
    EXPECT_FIELD(x, y, delivery_manager);
    EXPECT_FIELD(x, y, chief_engineer_reg);
    EXPECT_FIELD(x, y, site_agent_reg);
    EXPECT_FIELD(x, y, core_appraiser_reg);
    EXPECT_FIELD(x, y, boring_manager_reg);
    EXPECT_FIELD(x, y, delivery_manager_reg);
    EXPECT_NUMBER(x, y, collar_elevation);
    EXPECT_NUMBER(x, y, height);
    EXPECT_NUMBER(x, y, tp_correction);
    EXPECT_FIELD(x, y, height_base);
    EXPECT_NUMBER(x, y, drilled_length);
    EXPECT_FIELD(x, y, auto_length);
    EXPECT_FIELD(x, y, log_kind);
    EXPECT_NUMBER(x, y, angle);
    EXPECT_NUMBER(x, y, azimuth);
    EXPECT_NUMBER(x, y, ground_slope);
    EXPECT_FIELD(x, y, machine_name);
    EXPECT_FIELD(x, y, machine_capacity);
    EXPECT_FIELD(x, y, machine_method);
    EXPECT_FIELD(x, y, engine_name);
    EXPECT_NUMBER(x, y, engine_capacity);
    EXPECT_FIELD(x, y, engine_unit);
    EXPECT_FIELD(x, y, hammer_code);
    EXPECT_FIELD(x, y, hammer_name);
    EXPECT_FIELD(x, y, recorder_code);
    EXPECT_FIELD(x, y, recorder_name);
    EXPECT_FIELD(x, y, pump_name);
    EXPECT_NUMBER(x, y, pump_capacity);
    EXPECT_FIELD(x, y, pump_unit);
    EXPECT_FIELD(x, y, tower_code);
    EXPECT_FIELD(x, y, construction_bureau);
    EXPECT_FIELD(x, y, prefecture);
    EXPECT_FIELD(x, y, port_name);
    EXPECT_FIELD(x, y, investigator);
    EXPECT_FIELD(x, y, tower_name);
    EXPECT_FIELD(x, y, reference_number);
    // The free information is compared as a whole; a difference in any part of it shows up as this
    // single failure.
    EXPECT_EQ(a.Records.FreeInformation, b.Records.FreeInformation);
    EXPECT_EQ(a.CorePhotoFile, b.CorePhotoFile);
}

// Rows are compared by position, so the same codes in another order count as a difference.
void expectEqualTables(const std::vector<TBoringLogTable>& a, const std::vector<TBoringLogTable>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FIELD(a[i], b[i], Code);
        EXPECT_FIELD(a[i], b[i], Symbol);
        EXPECT_FIELD(a[i], b[i], Class);
        EXPECT_FIELD(a[i], b[i], Description);
    }
}

// The tables nest: item names belong to the table, codes and descriptions to its rows. A table
// with a different number of rows ends the whole comparison, so later tables are not looked at
// then.
void expectEqualJudgements(const std::vector<TJudgementTable>& a, const std::vector<TJudgementTable>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FIELD(a[i], b[i], ItemNames);
        ASSERT_EQ(a[i].Rows.size(), b[i].Rows.size());
        for (size_t r = 0; r < a[i].Rows.size(); ++r) {
            EXPECT_FIELD(a[i].Rows[r], b[i].Rows[r], Code);
            EXPECT_FIELD(a[i].Rows[r], b[i].Rows[r], Symbol);
            EXPECT_FIELD(a[i].Rows[r], b[i].Rows[r], Descriptions);
        }
    }
}

// Works from the outside in: the fields of the whole delivery, then its code and judgement tables,
// then each boring. As with the logs, a new member needs its own line to be compared.
void expectEqualIndexes(const TBedManagerSubData& a, const TBedManagerSubData& b)
{
    EXPECT_FIELD(a, b, Agency);
    EXPECT_FIELD(a, b, LogVersion);
    EXPECT_FIELD(a, b, CountIsUserSet);
    EXPECT_FIELD(a, b, BoringCount);
    EXPECT_FIELD(a, b, InvestigationName);
    EXPECT_FIELD(a, b, ProjectName);
    EXPECT_FIELD(a, b, OrdererName);
    EXPECT_NUMBER(a, b, TecrisCode);
    EXPECT_FIELD(a, b, Published);
    EXPECT_FIELD(a, b, PublishedRemark);
    EXPECT_FIELD(a, b, GeodeticSystem);
    EXPECT_NUMBER(a, b, ReferenceElevation);
    EXPECT_FIELD(a, b, ReferenceElevationName);
    EXPECT_FIELD(a, b, CompanyName);
    EXPECT_FIELD(a, b, CompanyPhone);
    EXPECT_FIELD(a, b, CoordinateDefinitions);
    EXPECT_FIELD(a, b, Comments);
    expectEqualTables(a.HardnessCodes, b.HardnessCodes);
    expectEqualTables(a.CoreShapeCodes, b.CoreShapeCodes);
    expectEqualTables(a.CrackStateCodes, b.CrackStateCodes);
    expectEqualTables(a.WeatheringCodes, b.WeatheringCodes);
    expectEqualTables(a.AlterationCodes, b.AlterationCodes);
    expectEqualJudgements(a.FractureDegreeJudgements, b.FractureDegreeJudgements);
    expectEqualJudgements(a.RockClassJudgements, b.RockClassJudgements);
    // Borings are paired by their place in the index, not by name, so a boring missing in the
    // middle is reported here as a difference in count and not as a run of wrong names.
    ASSERT_EQ(a.Borings.size(), b.Borings.size());
    for (size_t i = 0; i < a.Borings.size(); ++i) {
        const TBedManagerData& x = a.Borings[i];
        const TBedManagerData& y = b.Borings[i];
        EXPECT_FIELD(x, y, Name);
        EXPECT_FIELD(x, y, FileName);
        EXPECT_FIELD(x, y, ExchangeFileName);
        EXPECT_FIELD(x, y, LogFileName);
        EXPECT_FIELD(x, y, SimpleLogFileName);
        EXPECT_FIELD(x, y, CorePhotoManagement);
        EXPECT_FIELD(x, y, SerialNumber);
        EXPECT_NUMBER(x, y, PurposeCode);
        EXPECT_NUMBER(x, y, TargetCode);
        EXPECT_FIELD(x, y, StartDate);
        EXPECT_FIELD(x, y, EndDate);
        EXPECT_FIELD(x, y, LogKind);
        EXPECT_FIELD(x, y, Address);
        EXPECT_FIELD(x, y, LongitudeDegrees);
        EXPECT_FIELD(x, y, LongitudeMinutes);
        EXPECT_FIELD(x, y, LongitudeSeconds);
        EXPECT_FIELD(x, y, LatitudeDegrees);
        EXPECT_FIELD(x, y, LatitudeMinutes);
        EXPECT_FIELD(x, y, LatitudeSeconds);
        EXPECT_FIELD(x, y, AcquisitionCode);
        EXPECT_FIELD(x, y, AcquisitionNote);
        EXPECT_FIELD(x, y, ReadingAccuracyCode);
        EXPECT_NUMBER(x, y, CollarElevation);
        EXPECT_NUMBER(x, y, Height);
        EXPECT_NUMBER(x, y, DrilledLength);
        EXPECT_NUMBER(x, y, Angle);
        EXPECT_NUMBER(x, y, Azimuth);
        EXPECT_NUMBER(x, y, GroundSlope);
        EXPECT_FIELD(x, y, ChiefEngineerName);
        EXPECT_FIELD(x, y, SiteAgentName);
        EXPECT_FIELD(x, y, CoreExaminerName);
        EXPECT_FIELD(x, y, BoringManagerName);
        EXPECT_FIELD(x, y, DeliveryManagerName);
        EXPECT_FIELD(x, y, ChiefEngineerRegistration);
        EXPECT_FIELD(x, y, SiteAgentRegistration);
        EXPECT_FIELD(x, y, CoreExaminerRegistration);
        EXPECT_FIELD(x, y, BoringManagerRegistration);
        EXPECT_FIELD(x, y, DeliveryManagerRegistration);
        EXPECT_FIELD(x, y, HammerDropCode);
        EXPECT_FIELD(x, y, HammerDropName);
        EXPECT_FIELD(x, y, NValueRecorderCode);
        EXPECT_FIELD(x, y, NValueRecorderName);
        EXPECT_FIELD(x, y, RigName);
        EXPECT_FIELD(x, y, RigCapacity);
        EXPECT_FIELD(x, y, RigMethodCode);
        EXPECT_FIELD(x, y, EngineName);
        EXPECT_FIELD(x, y, EnginePower);
        EXPECT_FIELD(x, y, EngineUnit);
        EXPECT_FIELD(x, y, PumpName);
        EXPECT_FIELD(x, y, PumpCapacity);
        EXPECT_FIELD(x, y, PumpUnit);
        EXPECT_FIELD(x, y, TowerKindCode);
        EXPECT_FIELD(x, y, LocalCoordinates);
        EXPECT_FIELD(x, y, Comments);
    }
}

// Descends from the delivery to its sites and from each site to its tests, pairing both by
// position.
void expectEqualGroundTests(const TGroundTestData& a, const TGroundTestData& b)
{
    EXPECT_FIELD(a, b, agency);
    EXPECT_FIELD(a, b, version);
    // Comments and maker tags are held through pointers. They are dereferenced to compare the
    // contents; comparing the pointers would ask whether both sides share one object, which two
    // separate reads need not do.
    EXPECT_EQ(*a.comments, *b.comments);
    EXPECT_EQ(*a.maker_tags, *b.maker_tags);
    ASSERT_EQ(a.sites.size(), b.sites.size());
    for (size_t i = 0; i < a.sites.size(); ++i) {
        const TGroundTestSite& x = a.sites[i];
        const TGroundTestSite& y = b.sites[i];
        EXPECT_FIELD(x, y, name);
        EXPECT_FIELD(x, y, no_boring_file);
        EXPECT_FIELD(x, y, folder_name);
        EXPECT_FIELD(x, y, boring_file_name);
        EXPECT_FIELD(x, y, result_list_file_name);
        EXPECT_FIELD(x, y, result_list_data_file_name);
        EXPECT_FIELD(x.position, y.position, geodetic_system);
        expectEqualCoordinates(x.position.longitude, y.position.longitude);
        expectEqualCoordinates(x.position.latitude, y.position.latitude);
        EXPECT_NUMBER(x.position, y.position, elevation);
        EXPECT_EQ(*x.position.comments, *y.position.comments);
        // A site with a different number of tests ends the comparison, since p and q below are
        // taken by the same index.
        ASSERT_EQ(x.tests.size(), y.tests.size());
        for (size_t t = 0; t < x.tests.size(); ++t) {
            const TGroundTestRecord& p = x.tests[t];
            const TGroundTestRecord& q = y.tests[t];
            EXPECT_FIELD(p, q, datasheet_file_name);
            EXPECT_FIELD(p, q, datasheet_software);
            EXPECT_FIELD(p, q, exchange_file_name);
            EXPECT_FIELD(p, q, exchange_software);
            EXPECT_FIELD(p, q, test_code);
            EXPECT_FIELD(p, q, standard_number);
            EXPECT_FIELD(p, q, criterion_number);
            EXPECT_FIELD(p, q, test_name);
            EXPECT_FIELD(p, q, sample_number);
            EXPECT_FIELD(p, q, sampling_flag);
            EXPECT_NUMBER(p, q, top_depth);
            EXPECT_NUMBER(p, q, bottom_depth);
            EXPECT_FIELD(p, q, start_date);
            EXPECT_FIELD(p, q, end_date);
            EXPECT_FIELD(p, q, tester);
            expectEqualPairs(p.photos, q.photos);
            EXPECT_EQ(*p.comments, *q.comments);
        }
    }
}

// Used for both the data sheets and the test lists, as their loaders fill the same type.
void expectEqualSummaries(const TTestDataIndex& a, const TTestDataIndex& b)
{
    EXPECT_FIELD(a, b, dtd_version);
    EXPECT_FIELD(a, b, test_code);
    EXPECT_FIELD(a, b, test_name);
    EXPECT_FIELD(a, b, standard_number);
    EXPECT_FIELD(a, b, criterion_number);
    EXPECT_FIELD(a, b, survey_name);
    EXPECT_FIELD(a, b, start_date);
    EXPECT_FIELD(a, b, end_date);
    EXPECT_FIELD(a, b, tester);
    EXPECT_FIELD(a, b, contractor);
    EXPECT_FIELD(a, b, orderer);
    EXPECT_FIELD(a, b, site_name);
    EXPECT_FIELD(a, b, folder_name);
    expectEqualLatLong(a.position, b.position);
    EXPECT_NUMBER(a, b, elevation);
    expectEqualPairs(a.local_coordinates, b.local_coordinates);
    EXPECT_FIELD(a, b, sample_number);
    EXPECT_FIELD(a, b, sample_serial);
    EXPECT_FIELD(a, b, sampling_flag);
    EXPECT_NUMBER(a, b, top_depth);
    EXPECT_NUMBER(a, b, bottom_depth);
}

// Reads one file by its kind; the result and, for comparisons, the records.
struct Records {
    // One member per type of result. readByKind fills the one that belongs to the kind and leaves
    // the others as they were constructed, so a comparison must pick the member by the same kind.
    TBoringLog log;
    TBedManagerSubData index;
    TGroundTestData groundTests;
    TTestDataIndex summary;
};

// Picks the loader by the kind column of the manifest and passes on its result. A kind without a
// loader here, the empty one included, counts as read and leaves the records untouched.
bool readByKind(const QString& path, const QString& kind, Records& records)
{
    if (kind == u"ボーリング情報")
        return LoadBedFile(path, records.log);
    if (kind == u"BORING")
        return LoadBoringXml(path, records.index);
    if (kind == u"GRNDTEST")
        return LoadGroundTestIndex(path, records.groundTests);
    if (kind == u"SOILTESTLIST") {
        // This loader also hands back the parsed document. It is not needed for a comparison and
        // goes at the end of the block.
        TXmlData document;
        return LoadTestDataSummaryXml(path, records.summary, document);
    }
    // Data sheet kinds share only the end of their name, as what stands before it differs from
    // kind to kind, so the ending is tested.
    if (kind.endsWith(u"データシート情報"))
        return LoadTestDataSummary(path, records.summary);
    return true;
}

// The keys are absolute paths, so the path asked for is made absolute in the same way; a relative
// one would never match. A file that is not in the manifest gives an empty kind.
QString kindOf(const QString& path, const std::map<QString, QString>& kinds)
{
    const auto it = kinds.find(QFileInfo(path).absoluteFilePath());
    return it == kinds.end() ? QString() : it->second;
}

} // namespace

TEST(ExchangeRealData, EveryDeliveredFileReads)
{
    PELORUM_REQUIRE_REALDATA(dir);
    const std::vector<ManifestRow> rows = readManifest(dir);
    // Without this check an unreadable manifest would first show up as wrong totals further down.
    ASSERT_FALSE(rows.empty());
    // The service is shared by the tests and collects messages until it is cleared. It is
    // therefore emptied before each group of files whose messages are counted.
    platform::RecordingMessageService& boxes = pelorum::test::messages();

    int logs = 0;
    boxes.clear();
    for (const ManifestRow& row : rows) {
        if (row.kind != u"ボーリング情報")
            continue;
        ++logs;
        TBoringLog log;
        EXPECT_TRUE(LoadBedFile(row.path, log)) << row.path.toStdString();
    }
    // The fixed total guards the loop itself: if rows were dropped or a kind were misspelt, the
    // loop would test fewer files and still find no fault. This number and the ones below have to
    // follow any change of the data.
    EXPECT_EQ(logs, 1260);
    const QStringList logBoxes = boxes.messages();
    // Reading 1260 logs raises 21 messages. Comparing the count of this one text with the size of
    // the list shows that no other message is among them, and the files concerned still read with
    // success.
    EXPECT_EQ(logBoxes.size(), 21);
    EXPECT_EQ(logBoxes.count(QStringLiteral("櫓種類中にデータが存在しません")), logBoxes.size())
        << logBoxes.join(u'|').toStdString();

    int indexes = 0;
    int groundTests = 0;
    boxes.clear();
    for (const ManifestRow& row : rows) {
        if (row.kind == u"BORING") {
            ++indexes;
            TBedManagerSubData index;
            EXPECT_TRUE(LoadBoringXml(row.path, index)) << row.path.toStdString();
            // An index that loads but lists no boring would pass the line above, so the count is
            // checked separately.
            EXPECT_GT(index.GetBoringCount(), 0) << row.path.toStdString();
        } else if (row.kind == u"GRNDTEST") {
            ++groundTests;
            TGroundTestData data;
            EXPECT_TRUE(LoadGroundTestIndex(row.path, data)) << row.path.toStdString();
        }
    }
    EXPECT_EQ(indexes, 149);
    EXPECT_EQ(groundTests, 58);
    // Unlike the logs, neither of these two kinds may raise a message.
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();

    int sheets = 0;
    int lists = 0;
    int oldLists = 0;
    for (const ManifestRow& row : rows) {
        if (row.kind.endsWith(u"データシート情報")) {
            ++sheets;
            TTestDataIndex summary;
            EXPECT_TRUE(LoadTestDataSummary(row.path, summary)) << row.path.toStdString();
        } else if (row.kind == u"SOILTESTLIST") {
            TTestDataIndex summary;
            TXmlData document;
            const bool ok = LoadTestDataSummaryXml(row.path, summary, document);
            // The version column decides which result is right: lists of version 2.10 must be
            // refused and the others read.
            if (row.version == u"2.10") {
                ++oldLists;
                // Their sites stand under each "試験情報": a form of its own,
                // refused as one.
                EXPECT_FALSE(ok) << row.path.toStdString();
                // The refusal just made must be the newest message. value() gives an empty text
                // for index -1, so if no message came the comparison fails cleanly, where last()
                // must not be called on an empty list. The path is put in native separators
                // because the message shows it that way.
                EXPECT_EQ(boxes.messages().value(boxes.messages().size() - 1),
                          QStringLiteral("土質試験一覧の形式(DTD 2.10)は読み込めません(") +
                              QDir::toNativeSeparators(row.path) + u')');
            } else {
                ++lists;
                EXPECT_TRUE(ok) << row.path.toStdString();
            }
        }
    }
    EXPECT_EQ(sheets, 2358);
    EXPECT_EQ(lists, 130);
    EXPECT_EQ(oldLists, 11);
    // Only the refusals of the old lists are told, each naming its file.
    EXPECT_EQ(boxes.messages().size(), oldLists);
    // Leaves the shared service empty for the tests that follow.
    boxes.clear();
}

TEST(ExchangeRealData, FilesWithKnownTraps)
{
    PELORUM_REQUIRE_REALDATA(dir);
    // Shift_JIS declared, UTF-8 bytes, and a window that ends inside a character.
    for (const char* name : {"BOREHOLE_K-NET_BED10117000010013.xml", "BOREHOLE_K-NET_BED10118000010007.xml"}) {
        TBoringLog log;
        ASSERT_TRUE(
            LoadBedFile(QDir(dir).filePath(QStringLiteral("GeoFUKUI_opendata/data/") + QString::fromLatin1(name)), log))
            << name;
        // A successful load would not reveal garbled text. Finding these characters in the survey
        // name shows that the bytes were decoded as what they are and not as what the file
        // declares.
        EXPECT_TRUE(log.Information.survey_name.contains(QStringLiteral("観測施設"))) << name;
    }

    // The hammer group spelled "ハンマ落下用具" in a version-3.00 file.
    TBoringLog hammer;
    ASSERT_TRUE(LoadBedFile(
        QDir(dir).filePath(QStringLiteral("GeoFUKUI_opendata/data/CBRDB_BEDCB0185336021310001.xml")), hammer));
    // Makes sure the file really is read as version 3.00, since the odd spelling is of interest
    // for that version.
    EXPECT_EQ(hammer.Version.number, 300);
    // The code shows that the group was read under its other spelling. The next check shows that
    // it was not reported as missing at the same time, whatever other messages the list may hold.
    EXPECT_EQ(hammer.Information.hammer_code, 2);
    EXPECT_FALSE(errorTexts().contains(QStringLiteral("ハンマー落下用具がありません")));

    // Indexes with a stylesheet instruction before the DOCTYPE.
    TBedManagerSubData index;
    EXPECT_TRUE(LoadBoringXml(
        QDir(dir).filePath(QStringLiteral("GeoFUKUI_jiban-opendata/data/18000231451203601/BORING.XML")), index));
    TGroundTestData groundTests;
    EXPECT_TRUE(LoadGroundTestIndex(
        QDir(dir).filePath(QStringLiteral("GeoFUKUI_jiban-opendata/data/18000230751201304/TEST/GRNDTST.XML")),
        groundTests));
    // Messages raised by these files are not part of the test and are cleared for the next one.
    pelorum::test::messages().clear();
}

TEST(ExchangeRealData, ShiftJisDeliveriesReadLikeTheirUtf8Copies)
{
    PELORUM_REQUIRE_REALDATA(dir);
    // Maps the absolute path of each delivered file to its kind, in the form kindOf looks it up.
    std::map<QString, QString> kinds;
    for (const ManifestRow& row : readManifest(dir))
        kinds[QFileInfo(row.path).absoluteFilePath()] = row.kind;

    const QString sample = QDir(dir).filePath(QStringLiteral("GeoFUKUI_jiban-opendata-detail-sample"));
    int pairs = 0;
    for (const char* id : {"18000103101203239", "18000103101301603"}) {
        // The two trees are not laid out alike: the deliveries have a BORING folder below the
        // number, the copies start right at the number. The path relative to that folder is
        // therefore what both have in common.
        const QString original = sample + u'/' + QString::fromLatin1(id) + QStringLiteral("/BORING");
        const QString copy =
            QDir(dir).filePath(QStringLiteral("GeoFUKUI_jiban-opendata/data/") + QString::fromLatin1(id));
        // The walk goes by directory entries, so a file that fits both patterns is still visited
        // once and the number of pairs stays right.
        QDirIterator it(original, {QStringLiteral("*.XML"), QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(original).relativeFilePath(path);
            const QString other = QDir(copy).filePath(relative);
            // A missing copy stops the test here, where the message can name the file, and not as
            // a failed load later.
            ASSERT_TRUE(QFileInfo::exists(other)) << relative.toStdString();
            ++pairs;
            SCOPED_TRACE(relative.toStdString());
            // The kind is looked up for the original alone and used for both files, so the two go
            // through the same loader.
            const QString kind = kindOf(path, kinds);
            Records a;
            Records b;
            // The results only have to agree. Whether a file reads at all is the matter of the
            // first test.
            EXPECT_EQ(readByKind(path, kind, a), readByKind(other, kind, b));
            if (kind == u"ボーリング情報") {
                expectEqualLogs(a.log, b.log);
            } else if (kind == u"BORING") {
                expectEqualIndexes(a.index, b.index);
            } else if (kind == u"GRNDTEST") {
                expectEqualGroundTests(a.groundTests, b.groundTests);
            } else if (kind == u"SOILTESTLIST" || kind.endsWith(u"データシート情報")) {
                expectEqualSummaries(a.summary, b.summary);
                // Two empty summaries would also be equal. A site name that must not be empty
                // shows that something was read.
                EXPECT_FALSE(a.summary.site_name.isEmpty());
            }
        }
    }
    // Each file found counts as a pair, including those of kinds that are not compared. The total
    // shows that both folders were really walked.
    EXPECT_EQ(pairs, 76);

    // The third delivery has no copy; it reads on its own.
    const QString third = sample + QStringLiteral("/18000103101300900/BORING");
    QDirIterator it(third, {QStringLiteral("*.XML"), QStringLiteral("*.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int read = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        Records records;
        // A file whose kind has no loader passes here, as readByKind returns true for it.
        EXPECT_TRUE(readByKind(path, kindOf(path, kinds), records)) << path.toStdString();
        ++read;
    }
    // If the folder were missing, the iterator would find nothing and the loop would pass without
    // a single check.
    EXPECT_GT(read, 0);
    pelorum::test::messages().clear();
}
