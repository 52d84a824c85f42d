// BORING folders on fixture folders written here: the delivery into the
// project, names resolved only inside the folder, the TEST folder with and
// without its index, and a delivery taken in a second time.

#include "Takeintestsupport.h"

#include "app/takein/Boringfolder.h"
#include "app/takein/Boringlogtakein.h"
#include "app/takein/Deliveryplace.h"
#include "common/Boundedchild.h"
#include "common/Testsupport.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Perfilemessages.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Storedsizerefusals.h"
#include "document/Takein.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "platform/Deliveredpath.h"
#include "platform/Inputlimits.h"
#include "platform/Messagelist.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <unordered_map>

#include <sys/stat.h>

using namespace takeintest;
using quarn::platform::Answer;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray storedBytes(TDataManager* document, const QString& entry)
{
    QByteArray bytes;
    document->GetArchive()->ReadEntry(entry, bytes, true);
    return bytes;
}

QString sheetName(int index)
{
    return QStringLiteral("TS00") + QString::number(index) + QStringLiteral("001.XML");
}

// The load warning of a take-in that left out what the lines say.
QString skipWarning(const QStringList& lines)
{
    return QStringLiteral("BORINGフォルダーの取り込みで次のものを読み込みませんでした\n") + lines.join(u'\n');
}

// The same of files taken in another way than their delivery asks: under a
// heading of their own, after what was left out (none: takenIn alone).
QString skipWarning(const QStringList& lines, const QStringList& takenIn)
{
    const QString heading = QStringLiteral("BORINGフォルダーの取り込みで次のものは取り込み方を変えて取り込みました\n") +
                            takenIn.join(u'\n');
    return lines.isEmpty() ? heading : skipWarning(lines) + u'\n' + heading;
}

QString boringBody(int index)
{
    return sptGroup(QStringLiteral("%1.00").arg(index), 10 + index, 300) +
           lugeonGroup(QStringLiteral("5.00"), QStringLiteral("6.00"));
}

// What a failed take-in must leave as it was.
struct Snapshot {
    int projects = 0;
    int sites = 0;
    int samples = 0;
    int originals = 0;
    int tests = 0;
    QStringList entries;
    bool modified = false;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(TDataManager* document)
{
    Snapshot s;
    s.projects = document->GetProjectSiteManager()->GetProjectCount();
    s.sites = document->GetProjectSiteManager()->GetSiteCount();
    s.samples = document->GetSampleIdManager()->GetSampleCount();
    TOriginalManager* originals = document->GetOriginalManager();
    for (int p = 0; p < originals->GetProjectCount(); ++p) {
        const original::TProject* project = originals->GetProject(p);
        s.originals += project->GetBoringCount() + project->GetSiteCount();
        for (int i = 0; i < project->GetBoringCount(); ++i)
            s.originals += project->GetBoring(i)->GetTestCount();
        for (int i = 0; i < project->GetSiteCount(); ++i)
            s.originals += project->GetSite(i)->GetTestCount();
    }
    s.tests = GetOrganizeManager(document)->GetTestCount();
    s.entries = archiveNames(document);
    s.modified = document->IsModified();
    return s;
}

class BoringFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QStringLiteral("/BORING");
        document = GetDefaultDataManager();
        document->Clear();
        messages().clear();
    }
    void TearDown() override { document->Clear(); }

    static quarn::platform::RecordingMessageService& messages() { return pelorum::test::messages(); }

    // Three borings with log PDFs, and a TEST folder whose index lists one
    // water-content sheet per boring.
    void writeDelivery(bool withTest = true)
    {
        std::vector<IndexEntry> entries;
        std::vector<GroundTestSite> sites;
        for (int i = 1; i <= 3; ++i) {
            const QString file = QStringLiteral("BED000%1.XML").arg(i);
            const QString boring = QStringLiteral("B-%1").arg(i);
            entries.push_back({boring, file, QStringLiteral("BRG000%1.PDF").arg(i)});
            writeFile(root + QStringLiteral("/DATA/") + file, bedXml(QStringLiteral("調査A"), boring, boringBody(i)));
            writeFile(root + QStringLiteral("/LOG/BRG000%1.PDF").arg(i), "%PDF-1.4 log " + QByteArray::number(i));
            const QString folder = QStringLiteral("BRG000%1").arg(i);
            SheetFields sheet{QStringLiteral("A1203"), QStringLiteral("調査A"), boring, folder,
                            QStringLiteral("T-%1").arg(i), QStringLiteral("1.00"), QStringLiteral("1.50")};
            writeFile(root + QStringLiteral("/TEST/") + folder + u'/' + sheetName(i), dataSheetXml(sheet));
            sites.push_back({boring, folder, file, QStringLiteral("STB000%1.XML").arg(i), QString(), {sheet},
                             {sheetName(i)}});
            writeFile(root + QStringLiteral("/TEST/STB000%1.XML").arg(i), "<x/>");
        }
        writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml(entries));
        if (withTest)
            writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"), groundTestXml(sites));
        else
            QDir(root + QStringLiteral("/TEST")).removeRecursively();
    }

    original::TProject* projectRecord(const QString& name) const
    {
        TProject* project = document->GetProjectSiteManager()->FindProjectByName(name);
        return project ? document->GetOriginalManager()->FindProject(project->GetId()) : nullptr;
    }

    QTemporaryDir dir;
    QString root;
    TDataManager* document = nullptr;
};

TEST_F(BoringFolder, ADeliveryOfThreeBoringsWithTestsEntersTheProject)
{
    writeDelivery();
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    EXPECT_TRUE(messages().texts().isEmpty()) << qPrintable(messages().texts().join(u'|'));
    EXPECT_TRUE(document->IsModified());
    TProject* project = document->GetProjectSiteManager()->FindProjectByName(QStringLiteral("調査A"));
    ASSERT_NE(project, nullptr);
    for (int i = 1; i <= 3; ++i) {
        TSite* site = siteNamed(document, QStringLiteral("B-%1").arg(i));
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->GetType(), ecSiteType::boring);
        EXPECT_EQ(site->GetProjectId(), project->GetId());
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1219"), site), 1);
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("B1323"), site), 1);
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1203"), site), 1);
        // The SPT rows are derived from the records as soon as the take-in ends.
        auto* spt = dynamic_cast<organize::TSpt*>(GetOrganizeManager(document)->GetTestByCode(QStringLiteral("A1219")).get());
        ASSERT_NE(spt, nullptr);
        int derived = 0;
        for (int row = 0; row < spt->GetDataCount(); ++row)
            derived += spt->GetSptData(row)->GetSiteId() == site->GetId() ? 1 : 0;
        EXPECT_GE(derived, 1);
    }
    original::TProject* record = projectRecord(QStringLiteral("調査A"));
    ASSERT_NE(record, nullptr);
    const QString folder = record->GetFolderEntry() + QStringLiteral("/BORING");
    EXPECT_EQ(storedBytes(document, folder + QStringLiteral("/BORING.XML")), readFile(root + "/BORING.XML"));
    EXPECT_EQ(storedBytes(document, folder + QStringLiteral("/TEST/GRNDTST.XML")),
              readFile(root + "/TEST/GRNDTST.XML"));
    ASSERT_EQ(record->GetBoringCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const original::TBoring* boring = record->GetBoring(i);
        EXPECT_EQ(storedBytes(document, boring->GetXmlEntry()),
                  readFile(root + QStringLiteral("/DATA/BED000%1.XML").arg(i + 1)));
        EXPECT_EQ(storedBytes(document, boring->GetPdfEntry()),
                  readFile(root + QStringLiteral("/LOG/BRG000%1.PDF").arg(i + 1)));
        EXPECT_EQ(storedBytes(document, boring->GetResultTableXmlEntry()),
                  readFile(root + QStringLiteral("/TEST/STB000%1.XML").arg(i + 1)));
        ASSERT_EQ(boring->GetTestCount(), 1);
        const original::TTest* test = boring->GetTest(0);
        EXPECT_EQ(storedBytes(document, test->GetXmlEntry()),
                  readFile(root + QStringLiteral("/TEST/BRG000%1/").arg(i + 1) + sheetName(i + 1)));
        const TSampleId* sample = document->GetSampleIdManager()->FindSample(test->GetSampleId());
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->GetSampleName(), QStringLiteral("T-%1").arg(i + 1));
    }
    EXPECT_EQ(document->GetSampleIdManager()->GetSampleCount(), 3);
}

TEST_F(BoringFolder, ExchangeFilesAreFoundOnlyInsideTheDelivery)
{
    writeFile(root + QStringLiteral("/DATA/BED0001.XML"), bedXml(QStringLiteral("調査B"), "B-1", boringBody(1)));
    writeFile(root + QStringLiteral("/DATA/BED0002.XML"), bedXml(QStringLiteral("調査B"), "B-2", boringBody(2)));
    // Readable files outside the folder and in the current folder.
    writeFile(dir.path() + QStringLiteral("/x.xml"), bedXml(QStringLiteral("調査B"), "X", boringBody(3)));
    const QString outside = dir.path() + QStringLiteral("/outside.xml");
    writeFile(outside, bedXml(QStringLiteral("調査B"), "Y", boringBody(4)));
    const QString cwdName = QStringLiteral("takein_cwd_probe.xml");
    writeFile(QDir::current().filePath(cwdName), bedXml(QStringLiteral("調査B"), "Z", boringBody(5)));
    writeFile(root + QStringLiteral("/boring.xml"),
              boringIndexXml({{"B-1", "bed0001.xml", ""},
                              {"B-2", "DATA\\BED0002.XML", ""},
                              {"X", "..\\x.xml", ""},
                              {"Y", outside, ""},
                              {"Z", cwdName, ""},
                              {"W", "BED0009.XML", ""}}));
    const bool ok = document->ImportBoringFolder(root + QStringLiteral("/boring.xml"));
    QFile::remove(QDir::current().filePath(cwdName));
    ASSERT_TRUE(ok);
    EXPECT_NE(siteNamed(document, "B-1"), nullptr);
    EXPECT_NE(siteNamed(document, "B-2"), nullptr);
    for (const char* missing : {"X", "Y", "Z", "W"})
        EXPECT_EQ(siteNamed(document, missing), nullptr) << missing;
    // Told once, after the take-in, each boring with the file it lacks.
    EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
    EXPECT_EQ(document->GetLoadWarnings(),
              QStringList{skipWarning({QStringLiteral("X: 柱状図(..\\x.xml)がないため読みません"),
                                       QStringLiteral("Y: 柱状図(") + outside + QStringLiteral(")がないため読みません"),
                                       QStringLiteral("Z: 柱状図(") + cwdName + QStringLiteral(")がないため読みません"),
                                       QStringLiteral("W: 柱状図(BED0009.XML)がないため読みません")})});
    const original::TProject* record = projectRecord(QStringLiteral("調査B"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(storedBytes(document, record->GetBoring(0)->GetXmlEntry()), readFile(root + "/DATA/BED0001.XML"));
}

// An extended index names each exchange file in "ファイル"; a name its reader
// did not find inside the folder is never looked up as it stands.
TEST_F(BoringFolder, AnExtendedIndexNameNotFoundInsideCountsAsMissing)
{
    writeFile(root + QStringLiteral("/DATA/BED0001.XML"), bedXml(QStringLiteral("調査E"), "B-1", boringBody(1)));
    const QString outside = dir.path() + QStringLiteral("/outside.xml");
    writeFile(outside, bedXml(QStringLiteral("調査E"), "Y", boringBody(2)));
    const QString cwdName = QStringLiteral("takein_cwd_extended_probe.xml");
    writeFile(QDir::current().filePath(cwdName), bedXml(QStringLiteral("調査E"), "Z", boringBody(3)));
    // A file inside the folder named by its absolute path, which a plain
    // index refuses.
    const QString absoluteInside = root + QStringLiteral("/OTHER/BEDV.XML");
    writeFile(absoluteInside, bedXml(QStringLiteral("調査E"), "V", boringBody(4)));
    QString index = QString::fromUtf8(boringIndexXml({{"B-1", "BED0001.XML", ""},
                                                      {"Y", "BEDY.XML", ""},
                                                      {"Z", "BEDZ.XML", ""},
                                                      {"V", "BEDV.XML", ""}}));
    index.replace(QStringLiteral("<BORING DTD_version=\"1.50\">"),
                  QStringLiteral("<BORING DTD_version=\"1.50\" expand=\"true\" version=\"150\">"));
    const QStringList given{QStringLiteral("DATA\\BED0001.XML"), outside, cwdName, absoluteInside};
    int n = 0;
    QString rewritten;
    for (const QString& part : index.split(QStringLiteral("</ボーリング情報>"))) {
        rewritten += part;
        if (n < given.size()) {
            QString file = given[n++];
            file.replace(u'&', QStringLiteral("&amp;"));
            rewritten += QStringLiteral("<調査基本情報><ファイル>") + file +
                         QStringLiteral("</ファイル></調査基本情報></ボーリング情報>");
        }
    }
    writeFile(root + QStringLiteral("/BORING.XML"), rewritten.toUtf8());
    const bool ok = document->ImportBoringFolder(root + QStringLiteral("/BORING.XML"));
    QFile::remove(QDir::current().filePath(cwdName));
    ASSERT_TRUE(ok) << qPrintable(messages().messages().join(u'|'));
    EXPECT_NE(siteNamed(document, "B-1"), nullptr);
    for (const char* missing : {"Y", "Z", "V"})
        EXPECT_EQ(siteNamed(document, missing), nullptr) << missing;
    const QString warnings = document->GetLoadWarnings().join(u'\n');
    for (int i = 1; i < given.size(); ++i)
        EXPECT_TRUE(warnings.contains(QStringLiteral("柱状図(") + given[i] + QStringLiteral(")がないため読みません")))
            << qPrintable(given[i]) << " in " << qPrintable(warnings);
}

TEST_F(BoringFolder, AnUnreadableExchangeFileFailsTheWholeFolder)
{
    std::vector<IndexEntry> entries;
    for (int i = 1; i <= 5; ++i) {
        const QString file = QStringLiteral("BED000%1.XML").arg(i);
        entries.push_back({QStringLiteral("B-%1").arg(i), file, {}});
        writeFile(root + QStringLiteral("/DATA/") + file,
                  i == 3 ? QByteArray("<?xml version=\"1.0\"?><other/>")
                         : bedXml(QStringLiteral("調査C"), QStringLiteral("B-%1").arg(i), boringBody(i)));
    }
    writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml(entries));
    const Snapshot before = snapshot(document);
    EXPECT_FALSE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    // One box: the take-in's words, then the reader's naming the file.
    ASSERT_EQ(messages().messages().size(), 1) << qPrintable(messages().messages().join(u'|'));
    EXPECT_EQ(messages().messages()[0].section(u'\n', 0, 1),
              QStringLiteral("BED0003.XMLの読み込みに失敗しました\nファイルの内容が正しくないため読み込めません(") +
                  QDir::toNativeSeparators(root + QStringLiteral("/DATA/BED0003.XML")) + u')');
    EXPECT_EQ(snapshot(document), before);
}

// Sheets lying in a listed boring's folder that the index leaves out: one
// whose title names that folder (or no folder) is taken in under the
// boring; one naming another folder, or no sheet at all, is named once under
// the boring; a sheet the index lists for another boring stays that one's.
TEST_F(BoringFolder, SheetsTheIndexLeavesOutAreTakenInByTheirTitlesOrNamed)
{
    writeDelivery();
    const QString folder = root + QStringLiteral("/TEST/BRG0001/");
    writeFile(folder + QStringLiteral("TS009001.XML"),
              dataSheetXml({"A1203", "調査A", "B-1", "BRG0001", "T-9", "4.00", "4.50"}));
    writeFile(folder + QStringLiteral("TS009002.XML"),
              dataSheetXml({"A1203", "調査A", "B-1", "", "T-8", "5.00", "5.50"}));
    writeFile(folder + QStringLiteral("TS009003.XML"),
              dataSheetXml({"A1203", "調査A", "B-2", "BRG0002", "T-7", "6.00", "6.50"}));
    writeFile(folder + QStringLiteral("NOTE.XML"), "<?xml version=\"1.0\"?><note/>");
    writeFile(folder + QStringLiteral("A1203_03.DTD"), "<!ELEMENT x ANY>");
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-1")), 3);
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-2")), 1);
    EXPECT_EQ(
        document->GetLoadWarnings(),
        QStringList{skipWarning(
            {QStringLiteral("B-1: 試験一覧(GRNDTST.XML)にない、試験データとして読めないファイル 2 件を読みません"),
             QStringLiteral("  NOTE.XML"), QStringLiteral("  TS009003.XML")})});
    // Read again, nothing is added twice.
    const qsizetype stored = archiveNames(document).size();
    messages().scriptAnswer(Answer::Yes);
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-1")), 3);
    EXPECT_EQ(archiveNames(document).size(), stored);
}

TEST_F(BoringFolder, TestsThatCannotBeFoundAreSkippedAndNamed)
{
    writeDelivery();
    // B-3's exchange file is missing: its tests go to a site of its name.
    QFile::remove(root + QStringLiteral("/DATA/BED0003.XML"));
    std::vector<GroundTestSite> sites;
    SheetFields sheet{"A1203", "調査A", "BNo.1", "BRG0001", "T-1", "1.00", "1.50"};
    // 地点名 differs from the index's boring name: found by its exchange file.
    sites.push_back({"BNo.1", "BRG0001", "BED0001.XML", "", "", {sheet}, {"TS001001.XML"}});
    // A sheet of a kind no organized test takes is named, not passed over.
    SheetFields setUp{"B0520", "調査A", "B-2", "BRG0002", "T-2", "2.00", "2.50"};
    writeFile(root + QStringLiteral("/TEST/BRG0002/TS002002.XML"), dataSheetXml(setUp));
    sites.push_back({"B-2",
                     "BRG0002",
                     "BED0002.XML",
                     "",
                     "",
                     {sheet, sheet, setUp},
                     {"TS002001.XML", "TS00X.XML", "TS002002.XML"}});
    sites.push_back({"B-3", "BRG0003", "BED0003.XML", "", "", {sheet}, {"TS003001.XML"}});
    sites.push_back({"B-9", "BRG0009", "", "", "", {sheet}, {"TS009001.XML"}});
    SheetFields siteSheet{"A1203", "調査A", "P-1", "SIT0001", "S-1", "2.00", "2.50"};
    writeFile(root + QStringLiteral("/TEST/SIT0001/TS100001.XML"), dataSheetXml(siteSheet));
    sites.push_back({"P-1", "SIT0001", "", "", "", {siteSheet}, {"TS100001.XML"}});
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"), groundTestXml(sites));

    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    // Nothing during the take-in; after it, each left-out test under its
    // boring or site with the reason, borings in index order.
    EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
    EXPECT_EQ(document->GetLoadWarnings(),
              QStringList{skipWarning(
                  {QStringLiteral("B-2: 試験ファイル 1 件が見つかりません"), QStringLiteral("  TS00X.XML"),
                   QStringLiteral("B-2: 対応していない種類の試験 1 件を読みません"), QStringLiteral("  TS002002.XML"),
                   QStringLiteral("B-9: フォルダー(BRG0009)がないため、試験 1 件を読みません"),
                   QStringLiteral("  TS009001.XML")},
                  {QStringLiteral(
                      "B-3: 柱状図(BED0003.XML)がありません。試験 1 件は柱状図のない地点として取り込みました")})});
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-1")), 1);
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-2")), 1);
    TSite* withoutLog = siteNamed(document, "B-3");
    ASSERT_NE(withoutLog, nullptr);
    EXPECT_EQ(withoutLog->GetType(), ecSiteType::site);
    EXPECT_EQ(rowsOfSite(document, "A1203", withoutLog), 1);
    TSite* testSite = siteNamed(document, "P-1");
    ASSERT_NE(testSite, nullptr);
    EXPECT_EQ(testSite->GetType(), ecSiteType::site);
    EXPECT_EQ(rowsOfSite(document, "A1203", testSite), 1);
    // An empty result-table name leaves the record without one.
    const original::TProject* record = projectRecord(QStringLiteral("調査A"));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->GetBoring(0)->GetResultTableXml().isEmpty());
}

// However many sheets are missing, none is told in a box during the
// take-in: every one is listed once, under its boring, in the load warning.
TEST_F(BoringFolder, ThousandsOfMissingSheetsAreListedOnceInTheWarningsAndInNoBox)
{
    writeDelivery();
    SheetFields sheet{"A1203", "調査A", "B-1", "BRG0001", "T-1", "1.00", "1.50"};
    for (int missing : {1, 3000}) {
        SCOPED_TRACE(missing);
        document->Clear();
        messages().clear();
        GroundTestSite site{"B-1", "BRG0001", "BED0001.XML", "", "", {}, {}};
        QStringList lines{QStringLiteral("B-1: 試験ファイル %1 件が見つかりません").arg(missing)};
        for (int i = 0; i < missing; ++i) {
            site.tests.push_back(sheet);
            site.sheetFiles << QStringLiteral("TSM%1.XML").arg(i, 5, 10, QLatin1Char('0'));
            lines << QStringLiteral("  ") + site.sheetFiles.back();
        }
        writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"), groundTestXml({site}));
        ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
        EXPECT_TRUE(messages().calls().empty()) << qPrintable(messages().messages().mid(0, 3).join(u'|'));
        EXPECT_EQ(document->GetLoadWarnings(), QStringList{skipWarning(lines)});
    }
}

// Sparse files: their size costs no disk and, refused before they are read,
// no memory.
void makeSparse(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_TRUE(file.resize(size));
}

QString tooLargeMessage(const QString& path)
{
    return QStringLiteral("ファイルが大きすぎるため読み込めません(%1)").arg(QDir::toNativeSeparators(path));
}

TEST_F(BoringFolder, DeliveredFilesAboveTheirKindsCeilingAreSkippedAndNamed)
{
    writeDelivery();
    const QString bigSheet = root + QStringLiteral("/TEST/BRG0001/") + sheetName(1);
    const QString bigSheetPdf = root + QStringLiteral("/TEST/BRG0002/TS002001.pdf");
    const QString bigLogPdf = root + QStringLiteral("/LOG/BRG0003.PDF");
    makeSparse(bigSheet, quarn::limits::DeliveredXmlMaxBytes + 1);
    makeSparse(bigSheetPdf, quarn::limits::DeliveredPdfMaxBytes + 1);
    makeSparse(bigLogPdf, quarn::limits::DeliveredPdfMaxBytes + 1);
    const pelorum::test::BoundedRun run = pelorum::test::runBounded([&] {
        messages().clear();
        if (!document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")))
            return 1;
        const QStringList shown = messages().messages();
        for (const QString& path : {bigSheet, bigSheetPdf, bigLogPdf}) {
            if (shown.filter(tooLargeMessage(path)).size() != 1)
                return 2;
        }
        // The rest is taken in: B-1 without its sheet, B-2 with its sheet
        // but not the sheet's PDF, B-3 with its sheet but not its log PDF.
        if (rowsOfSite(document, "A1203", siteNamed(document, "B-1")) != 0 ||
            rowsOfSite(document, "A1203", siteNamed(document, "B-2")) != 1 ||
            rowsOfSite(document, "A1203", siteNamed(document, "B-3")) != 1)
            return 3;
        const original::TProject* record = projectRecord(QStringLiteral("調査A"));
        if (!record || record->GetBoringCount() != 3 || record->GetBoring(0)->GetTestCount() != 0 ||
            !record->GetBoring(1)->GetTest(0)->GetPdfFile().isEmpty() || !record->GetBoring(2)->GetPdfFile().isEmpty())
            return 4;
        for (const auto& entry : document->GetArchive()->Entries()) {
            if (entry->data.size() > 1024 * 1024)
                return 5;
        }
        return 0;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    // Nothing of the large files was read: by the kernel's count of the
    // bytes read, each of them alone being more. (The take-in's own peak
    // under the sanitizers is about as large as the sheet, so its memory
    // tells nothing here.)
    EXPECT_LT(run.bytesRead, quarn::limits::DeliveredXmlMaxBytes);
}

TEST_F(BoringFolder, WhatATakeInStoresInAllIsBounded)
{
    writeDelivery();
    // Three sheet PDFs of 400 KiB under a total of 1 MiB: the third would
    // pass it.
    QStringList pdfs;
    for (int i = 1; i <= 3; ++i) {
        pdfs << root + QStringLiteral("/TEST/BRG000%1/").arg(i) + QString(sheetName(i)).replace(".XML", ".PDF");
        makeSparse(pdfs.back(), 400 * 1024);
    }
    TDataManager::SetStoredFileBudget(1024 * 1024);
    // The refusal states the total in force.
    const QString overTotal = TStoredSizeRefusals::OverTotalMessage(pdfs[2]);
    EXPECT_TRUE(overTotal.contains(QStringLiteral("合計の大きさ 1 MB に達した"))) << qPrintable(overTotal);
    const bool ok = document->ImportBoringFolder(root + QStringLiteral("/BORING.XML"));
    TDataManager::SetStoredFileBudget(quarn::limits::TakeInStoredMaxBytes);
    ASSERT_TRUE(ok);

    // The small file is not called too large: the total was reached.
    EXPECT_EQ(messages().messages().filter(QStringLiteral("読み込めません")), QStringList{overTotal});
    EXPECT_TRUE(messages().messages().filter(QStringLiteral("大きすぎる")).isEmpty());
    const original::TProject* record = projectRecord(QStringLiteral("調査A"));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetBoringCount(), 3);
    EXPECT_FALSE(record->GetBoring(1)->GetTest(0)->GetPdfFile().isEmpty());
    EXPECT_TRUE(record->GetBoring(2)->GetTest(0)->GetPdfFile().isEmpty());
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-3")), 1);
}

// The total a take-in may store for this test, restored on every way out.
struct StoredBudget {
    explicit StoredBudget(qint64 bytes) { TDataManager::SetStoredFileBudget(bytes); }
    ~StoredBudget() { TDataManager::SetStoredFileBudget(quarn::limits::TakeInStoredMaxBytes); }
};

// A delivery whose listed sheets pass the take-in's total: 34 large sheets of
// which 33 fit, then 2,966 small ones, each refused once the total is reached;
// among the large ones a sheet above the XML ceiling (sparse: refused for the
// size the file system reports, before a byte is read). The large sheets are
// 31 KiB against a total of what is stored before them and 33 of them: the
// shape of 31 MiB sheets against 1 GiB without holding a gigabyte.
TEST_F(BoringFolder, ADeliveryPastItsTotalGivesOneSizeMessageWithEachFilesReason)
{
    writeDelivery(false);
    const int large = 34;
    const int small = 2966;
    const qint64 largeSize = 31 * 1024;
    const QString folder = root + QStringLiteral("/TEST/BRG0001/");
    GroundTestSite site{"B-1", "BRG0001", "BED0001.XML", "", "", {}, {}};
    QStringList paths;
    auto list = [&](const QString& name, int depth) {
        SheetFields sheet{"A1203",
                          "調査A",
                          "B-1",
                          "BRG0001",
                          QStringLiteral("T-%1").arg(depth),
                          QStringLiteral("%1.00").arg(depth),
                          QStringLiteral("%1.50").arg(depth)};
        site.tests.push_back(sheet);
        site.sheetFiles << name;
        paths << folder + name;
        return dataSheetXml(sheet);
    };
    int depth = 0;
    for (int i = 0; i < large; ++i) {
        if (i == 4) {
            list(QStringLiteral("TSH00001.XML"), ++depth);
            makeSparse(paths.back(), quarn::limits::DeliveredXmlMaxBytes + 1);
        }
        QByteArray xml = list(QStringLiteral("TSL%1.XML").arg(i, 5, 10, QLatin1Char('0')), ++depth);
        // Blanks after the root keep the sheet a sheet.
        xml.append(QByteArray(largeSize - xml.size(), ' '));
        writeFile(paths.back(), xml);
    }
    for (int i = 0; i < small; ++i) {
        const QByteArray xml = list(QStringLiteral("TSS%1.XML").arg(i, 5, 10, QLatin1Char('0')), ++depth);
        writeFile(paths.back(), xml);
    }
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"), groundTestXml({site}));

    // Stored before the sheets: the two indexes, the exchange files, the logs.
    qint64 before = 0;
    for (const QString& name : {QStringLiteral("BORING.XML"), QStringLiteral("TEST/GRNDTST.XML")})
        before += QFileInfo(root + u'/' + name).size();
    for (int i = 1; i <= 3; ++i)
        before += QFileInfo(root + QStringLiteral("/DATA/BED000%1.XML").arg(i)).size() +
                  QFileInfo(root + QStringLiteral("/LOG/BRG000%1.PDF").arg(i)).size();
    const StoredBudget budget(before + 33 * largeSize + 512);
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));

    // Refused: the sheet above the ceiling, the 34th large one, every small one.
    QStringList lines{tooLargeMessage(paths[4]) + QStringLiteral("。読み込めるのは 32 MB までです")};
    for (int i = large; i < paths.size(); ++i)
        lines << TStoredSizeRefusals::OverTotalMessage(paths[i]);
    ASSERT_EQ(lines.size(), small + 2);
    const QString shown = lines.mid(0, 20).join(u'\n') + QStringLiteral("\nほか %1 件").arg(small + 2 - 20);
    EXPECT_EQ(messages().messages(), QStringList{shown});
    // What is stored is what fits, as before.
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-1")), 33);
    const original::TProject* record = projectRecord(QStringLiteral("調査A"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetBoring(0)->GetTestCount(), 33);
}

// Borings whose exchange files come after the total is reached: named in
// the one message with the rest, not each in a box of its own as well.
TEST_F(BoringFolder, BoringsPastTheTotalAreNamedInTheOneMessageOnly)
{
    writeDelivery();
    const QString second = root + QStringLiteral("/DATA/BED0002.XML");
    const QString third = root + QStringLiteral("/DATA/BED0003.XML");
    qint64 first = 0;
    for (const QString& name :
         {QStringLiteral("BORING.XML"), QStringLiteral("DATA/BED0001.XML"), QStringLiteral("LOG/BRG0001.PDF")})
        first += QFileInfo(root + u'/' + name).size();
    const StoredBudget budget(first + 16);
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    const QStringList shown = messages().messages();
    ASSERT_EQ(shown.filter(QStringLiteral("読み込めません")).size(), 1) << qPrintable(shown.join(u'|'));
    const QString refusals = shown.filter(QStringLiteral("読み込めません")).front();
    EXPECT_TRUE(refusals.contains(TStoredSizeRefusals::OverTotalMessage(second))) << qPrintable(refusals);
    EXPECT_TRUE(refusals.contains(TStoredSizeRefusals::OverTotalMessage(third))) << qPrintable(refusals);
    EXPECT_FALSE(refusals.contains(QStringLiteral("大きすぎる")));
    EXPECT_TRUE(shown.filter(QStringLiteral("柱状図の取り込みに失敗しました")).isEmpty())
        << qPrintable(shown.join(u'|'));
    EXPECT_EQ(rowsOfSite(document, "A1219", siteNamed(document, "B-1")), 1);
    EXPECT_EQ(rowsOfSite(document, "A1219", siteNamed(document, "B-2")), 0);
}

TEST_F(BoringFolder, ANameReachingAFileReadAlreadyOrCaseTwinsIsNamed)
{
    writeDelivery();
    // Twins that only a case-telling file system can hold, of one boring
    // each, and an index that names B-1's file twice and the twins once.
    writeFile(root + QStringLiteral("/DATA/BED0004.XML"), bedXml(QStringLiteral("調査A"), "B-4", boringBody(4)));
    writeFile(root + QStringLiteral("/DATA/bed0004.xml"), bedXml(QStringLiteral("調査A"), "B-4", boringBody(5)));
    writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml({{"B-1", "BED0001.XML", ""},
                                                                     {"B-2", "BED0002.XML", ""},
                                                                     {"B-1b", "bed0001.xml", ""},
                                                                     {"B-4", "Bed0004.Xml", ""}}));
    // B-2's sheet listed twice, in another letter case the second time.
    SheetFields sheet{"A1203", "調査A", "B-2", "BRG0002", "T-2", "1.00", "1.50"};
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"),
              groundTestXml({{"B-2", "BRG0002", "BED0002.XML", "", "", {sheet, sheet},
                              {sheetName(2), sheetName(2).toLower()}}}));
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    const QStringList shown = messages().messages();
    EXPECT_TRUE(shown.contains(QStringLiteral("bed0001.xmlは、この取り込みですでに読み込んだファイル(%1)と同じため読み込みませんでした")
                                   .arg(QDir::toNativeSeparators(root + QStringLiteral("/DATA/BED0001.XML")))))
        << qPrintable(shown.join(u'|'));
    EXPECT_EQ(siteNamed(document, "B-1b"), nullptr);
    EXPECT_TRUE(shown.filter(QStringLiteral("取り込みに失敗しました")).isEmpty());
    EXPECT_EQ(shown.filter(QStringLiteral("この取り込みですでに読み込んだファイル")).size(), 2);
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-2")), 1);

    // The twins are named, and the one the message says was read is stored.
    const QStringList twins = shown.filter(QStringLiteral("に当てはまるファイルが複数あります"));
    ASSERT_EQ(twins.size(), 1);
    const QRegularExpression form(QStringLiteral("^Bed0004\\.Xmlに当てはまるファイルが複数あります\\((BED0004\\.XML、bed0004\\.xml|bed0004\\.xml、BED0004\\.XML)\\)。(.*)を読み込みました$"));
    const QRegularExpressionMatch match = form.match(twins[0]);
    ASSERT_TRUE(match.hasMatch()) << qPrintable(twins[0]);
    EXPECT_EQ(match.captured(2), match.captured(1).section(QStringLiteral("、"), 0, 0)) << "the first in name order";
    const original::TProject* record = projectRecord(QStringLiteral("調査A"));
    ASSERT_NE(record, nullptr);
    const original::TBoring* b4 = nullptr;
    for (int i = 0; i < record->GetBoringCount(); ++i) {
        if (record->GetBoring(i)->GetName() == u"B-4")
            b4 = record->GetBoring(i);
    }
    ASSERT_NE(b4, nullptr);
    EXPECT_EQ(storedBytes(document, b4->GetXmlEntry()), readFile(root + QStringLiteral("/DATA/") + match.captured(2)));
}

// An index whose entries each name a file read already: the first ten
// messages are shown one by one, the rest in one box at the end naming
// twenty and counting the others, and every one is kept in the load
// warnings. Entries whose files are missing draw no box: the borings are
// listed once, after the take-in, in the load warnings, or, when none could
// be read, in the one message of the failed take-in, shortened.
TEST_F(BoringFolder, MessagesAboutThousandsOfListedFilesComeInAtMostElevenBoxes)
{
    struct Case {
        const char* what;
        int entries;
        bool withRealBoring;
        bool sameFile; // every further entry names the real boring's file
    };
    const Case cases[] = {
        {"3,000 missing borings and one real", 3000, true, false},
        {"3,000 missing borings and none real", 3000, false, false},
        {"one file named 3,001 times", 3000, true, true},
        {"one file named three times", 2, true, true},
        {"two missing borings and one real", 2, true, false},
    };
    const QString realFile = root + QStringLiteral("/DATA/BED0001.XML");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document->Clear();
        messages().clear();
        QDir(root).removeRecursively();
        std::vector<IndexEntry> entries;
        QStringList expected;
        if (c.withRealBoring) {
            writeFile(realFile, bedXml(QStringLiteral("調査A"), "B-1", boringBody(1)));
            entries.push_back({"B-1", "BED0001.XML", ""});
        }
        for (int i = 0; i < c.entries; ++i) {
            const QString given = c.sameFile ? QStringLiteral("Bed0001.xml")
                                             : QStringLiteral("BEDX%1.XML").arg(i, 4, 10, QLatin1Char('0'));
            entries.push_back({QStringLiteral("M-%1").arg(i), given, ""});
            expected << (c.sameFile
                             ? given +
                                   QStringLiteral(
                                       "は、この取り込みですでに読み込んだファイル(%1)と同じため読み込みませんでした")
                                       .arg(QDir::toNativeSeparators(realFile))
                             : QStringLiteral("M-%1: 柱状図(%2)がないため読みません").arg(i).arg(given));
        }
        writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml(entries));
        const Snapshot before = snapshot(document);
        EXPECT_EQ(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")), c.withRealBoring);

        const std::vector<quarn::platform::RecordingMessageService::Call>& calls = messages().calls();
        const QStringList shown = messages().messages();
        if (!c.sameFile) {
            if (!c.withRealBoring) {
                EXPECT_EQ(shown, QStringList{QStringLiteral("BORING.XMLのボーリングを1本も読み込めませんでした\n") +
                                             quarn::platform::shortenedList(expected, 20)});
                EXPECT_EQ(snapshot(document), before);
                continue;
            }
            EXPECT_TRUE(calls.empty()) << qPrintable(shown.mid(0, 3).join(u'|'));
            EXPECT_EQ(document->GetLoadWarnings(), QStringList{skipWarning(expected)});
            continue;
        }
        if (c.entries <= TPerFileMessages::ShownAtOnce) {
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(calls.size(), expected.size());
            EXPECT_TRUE(document->GetLoadWarnings().isEmpty()) << qPrintable(document->GetLoadWarnings().join(u'|'));
            continue;
        }
        ASSERT_EQ(calls.size(), 11u) << qPrintable(shown.mid(0, 15).join(u'|'));
        EXPECT_EQ(shown.mid(0, 10), expected.mid(0, 10));
        // Named as what they are: repeats of a file read, not files that
        // could not be read.
        QStringList rest{TPerFileMessages::RestHeading(TPerFileKind::Repeat)};
        rest += expected.mid(10, 20);
        rest << QStringLiteral("ほか %1 件").arg(c.entries - 30);
        EXPECT_EQ(shown[10], rest.join(u'\n'));
        EXPECT_NE(siteNamed(document, "B-1"), nullptr);
        // Every message, those shown one by one included, in the warnings.
        const QStringList warnings = document->GetLoadWarnings();
        const QString heading = TPerFileMessages::WarningHeading(TPerFileKind::Repeat);
        EXPECT_EQ(warnings.filter(heading), QStringList{heading + u'\n' + expected.join(u'\n')});
        EXPECT_TRUE(warnings.filter(TPerFileMessages::WarningHeading(TPerFileKind::NotRead)).isEmpty());
    }
}

// A ground-test index naming one sheet thousands of times: the sheet is
// taken in once, and the repeats are told in ten boxes and one for the rest.
TEST_F(BoringFolder, ASheetListedThousandsOfTimesIsToldInElevenBoxes)
{
    writeDelivery();
    const int repeats = 3000;
    SheetFields sheet{"A1203", "調査A", "B-1", "BRG0001", "T-1", "1.00", "1.50"};
    GroundTestSite site{"B-1", "BRG0001", "BED0001.XML", "", "", {}, {}};
    for (int i = 0; i <= repeats; ++i) {
        site.tests.push_back(sheet);
        site.sheetFiles << sheetName(1);
    }
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"), groundTestXml({site}));
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    const QString repeat =
        QStringLiteral("%1は、この取り込みですでに読み込んだファイル(%2)と同じため読み込みませんでした")
            .arg(sheetName(1), QDir::toNativeSeparators(root + QStringLiteral("/TEST/BRG0001/") + sheetName(1)));
    const QStringList shown = messages().messages();
    ASSERT_EQ(messages().calls().size(), 11u) << qPrintable(shown.mid(0, 15).join(u'|'));
    EXPECT_EQ(shown.mid(0, 10), QStringList(10, repeat));
    EXPECT_EQ(shown[10], TPerFileMessages::RestHeading(TPerFileKind::Repeat) + u'\n' +
                             quarn::platform::listWithRest(QStringList(20, repeat), repeats - 30));
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-1")), 1);
    EXPECT_EQ(document->GetLoadWarnings().filter(TPerFileMessages::WarningHeading(TPerFileKind::Repeat)).size(), 1);
}

// A TEST folder of many sheets whose PDFs carry another letter case, as
// deliveries name them: each folder is listed once, not once per sheet.
TEST_F(BoringFolder, EachDeliveredFolderIsListedOncePerTakeIn)
{
    writeDelivery();
    // The delivery's own sheet of B-1, which this index does not list,
    // would be taken in as an unlisted sheet.
    QFile::remove(root + QStringLiteral("/TEST/BRG0001/") + sheetName(1));
    const int count = 400;
    GroundTestSite site{"B-1", "BRG0001", "BED0001.XML", "", "", {}, {}};
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("TSN%1").arg(i, 5, 10, QLatin1Char('0'));
        SheetFields sheet{"A1203", "調査A", "B-1", "BRG0001", QStringLiteral("N-%1").arg(i),
                          QStringLiteral("%1.00").arg(i + 1), QStringLiteral("%1.50").arg(i + 1)};
        writeFile(root + QStringLiteral("/TEST/BRG0001/") + name + QStringLiteral(".XML"), dataSheetXml(sheet));
        writeFile(root + QStringLiteral("/TEST/BRG0001/") + name + QStringLiteral(".PDF"), "%PDF-1.4");
        site.tests.push_back(sheet);
        site.sheetFiles << name + QStringLiteral(".xml");
    }
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"), groundTestXml({site}));
    const qint64 before = quarn::platform::deliveredFolderListings();
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    const qint64 listings = quarn::platform::deliveredFolderListings() - before;
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-1")), count);
    const original::TProject* record = projectRecord(QStringLiteral("調査A"));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetBoring(0)->GetTestCount(), count);
    EXPECT_FALSE(record->GetBoring(0)->GetTest(count - 1)->GetPdfFile().isEmpty());
    // The delivery has eight folders.
    EXPECT_LE(listings, 12) << "listings grow with the sheets";
}

// A ground-test index of thousands of sheets (each with its PDF, named
// ".PDF" as deliveries name them) and a second delivery with sheets of the
// same names: the look-ups of samples, records and stored names go through
// indexes made once per take-in, not a walk of every record per sheet. The
// check is on work done (index builds, folder listings, bytes read, memory),
// never on seconds.
TEST_F(BoringFolder, ThousandsOfSheetsAreLookedUpByIndex)
{
    writeDelivery();
    // The delivery's own sheet of B-1, which this index does not list,
    // would be taken in as an unlisted sheet.
    QFile::remove(root + QStringLiteral("/TEST/BRG0001/") + sheetName(1));
    const int count = 2000;
    GroundTestSite site{"B-1", "BRG0001", "BED0001.XML", "", "", {}, {}};
    qint64 deliveredBytes = 0;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("TSM%1").arg(i, 5, 10, QLatin1Char('0'));
        SheetFields sheet{"A1203",
                          "調査A",
                          "B-1",
                          "BRG0001",
                          QStringLiteral("M-%1").arg(i),
                          QStringLiteral("%1.00").arg(i + 1),
                          QStringLiteral("%1.50").arg(i + 1)};
        const QByteArray xml = dataSheetXml(sheet);
        writeFile(root + QStringLiteral("/TEST/BRG0001/") + name + QStringLiteral(".XML"), xml);
        writeFile(root + QStringLiteral("/TEST/BRG0001/") + name + QStringLiteral(".PDF"), "%PDF-1.4");
        deliveredBytes += xml.size() + 8;
        site.tests.push_back(sheet);
        site.sheetFiles << name + QStringLiteral(".xml");
    }
    const QByteArray index = groundTestXml({site});
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"), index);
    deliveredBytes += index.size();

    const qint64 recordBuilds = TOriginalManager::RecordIndexBuilds();
    const qint64 sampleBuilds = TSampleIdManager::NameIndexBuilds();
    const qint64 listings = quarn::platform::deliveredFolderListings();
    const pelorum::test::BoundedRun run = pelorum::test::runBounded([&] {
        if (!document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")))
            return 1;
        if (rowsOfSite(document, "A1203", siteNamed(document, "B-1")) != count)
            return 2;
        const original::TProject* record = projectRecord(QStringLiteral("調査A"));
        if (!record || record->GetBoring(0)->GetTestCount() != count)
            return 3;
        for (int i = 0; i < count; ++i) {
            const original::TTest* test = record->GetBoring(0)->GetTest(i);
            const QString name = QStringLiteral("TSM%1").arg(i, 5, 10, QLatin1Char('0'));
            if (test->GetXmlFile() != name + QStringLiteral(".XML") ||
                test->GetPdfFile() != name + QStringLiteral(".PDF"))
                return 4;
        }
        if (document->GetSampleIdManager()->GetSampleCount() < count)
            return 5;
        // Made once for the take-in's copy of the document, whatever the
        // number of sheets.
        if (TOriginalManager::RecordIndexBuilds() - recordBuilds > 4 ||
            TSampleIdManager::NameIndexBuilds() - sampleBuilds > 4)
            return 6;
        if (quarn::platform::deliveredFolderListings() - listings > 12)
            return 7;
        if (!messages().messages().isEmpty())
            return 8;
        return 0;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(run.peakGrowth, pelorum::test::HostilePeakBytes);
    // Every delivered file is read a few times at most (its summary, its
    // bytes to store, the refresh of the tests), not once per sheet.
    EXPECT_LT(run.bytesRead, 8 * deliveredBytes + 4 * quarn::limits::MiB);
}

// Thousands of borings: each becomes its own site with a unique tag and its
// own SPT records, with reads and memory bounded by the delivery. Every
// tenth name is one whose tag is cut to the same four letters, so the unique
// tags are numbered among thousands of sites.
TEST_F(BoringFolder, ThousandsOfBoringsEachGetTheirOwnSiteTagAndRecords)
{
    const int count = 5000;
    auto boringName = [](int i) {
        return i % 10 == 0 ? QStringLiteral("ボーリング%1").arg(i) : QStringLiteral("B-%1").arg(i);
    };
    // 1 to 3 driving records a boring, with blows that name the boring.
    auto sptCount = [](int i) { return 1 + i % 3; };
    auto blows = [](int i, int k) { return 1 + (i * 3 + k) % 50; };
    std::vector<IndexEntry> entries;
    qint64 deliveredBytes = 0;
    for (int i = 1; i <= count; ++i) {
        const QString file = QStringLiteral("BED%1.XML").arg(i, 5, 10, QLatin1Char('0'));
        entries.push_back({boringName(i), file, QString()});
        QString body;
        for (int k = 0; k < sptCount(i); ++k)
            body += sptGroup(QStringLiteral("%1.00").arg(k + 1), blows(i, k), 300);
        const QByteArray xml = bedXml(QStringLiteral("調査A"), boringName(i), body);
        writeFile(root + QStringLiteral("/DATA/") + file, xml);
        deliveredBytes += xml.size();
    }
    const QByteArray index = boringIndexXml(entries);
    writeFile(root + QStringLiteral("/BORING.XML"), index);
    deliveredBytes += index.size();

    const qint64 listings = quarn::platform::deliveredFolderListings();
    const qint64 recordBuilds = TOriginalManager::RecordIndexBuilds();
    const pelorum::test::BoundedRun run = pelorum::test::runBounded([&] {
        if (!document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")))
            return 1;
        TProjectSiteManager* sites = document->GetProjectSiteManager();
        TProject* project = sites->FindProjectByName(QStringLiteral("調査A"));
        if (!project || sites->GetSiteCount() != count)
            return 2;
        const original::TProject* record = projectRecord(QStringLiteral("調査A"));
        if (!record || record->GetBoringCount() != count)
            return 3;
        // The SPT records grouped by site in one walk.
        std::unordered_map<int32_t, std::vector<std::pair<int32_t, int32_t>>> recordsOfSite;
        auto* spt = dynamic_cast<organize::TSpt*>(GetOrganizeManager(document)->GetTestByCode(QStringLiteral("A1219")).get());
        if (!spt)
            return 4;
        for (int r = 0; r < spt->GetTestDataCount(); ++r) {
            const organize::TSptTestData* data = spt->GetTestData(r);
            recordsOfSite[data->GetSiteId()].emplace_back(data->GetStDepth().GetRawValue(), data->GetTotalCount());
        }
        QSet<QString> tags;
        int numbered = 0;
        for (int i = 1; i <= count; ++i) {
            TSite* site = sites->FindSiteByName(project->GetId(), boringName(i));
            if (!site || site->GetType() != ecSiteType::boring)
                return 10;
            const QString& tag = site->GetTag();
            if (tags.contains(tag))
                return 11;
            tags.insert(tag);
            if (i % 10 != 0 && tag != boringName(i))
                return 12;
            if (i % 10 == 0) {
                static const QRegularExpression numberedTag(QStringLiteral("^ボーリン\\((\\d+)\\)$"));
                if (tag != QStringLiteral("ボーリン") && !numberedTag.match(tag).hasMatch())
                    return 13;
                numbered += tag == QStringLiteral("ボーリン") ? 0 : 1;
            }
            const auto& own = recordsOfSite[site->GetId()];
            if (static_cast<int>(own.size()) != sptCount(i))
                return 14;
            for (int k = 0; k < sptCount(i); ++k) {
                if (own[static_cast<size_t>(k)].second != blows(i, k))
                    return 15;
            }
        }
        if (numbered != count / 10 - 1 || static_cast<int>(recordsOfSite.size()) != count)
            return 16;
        // The delivery's folders are listed a few times, not once per boring;
        // no test record index is needed without a TEST folder.
        if (quarn::platform::deliveredFolderListings() - listings > 12)
            return 17;
        if (TOriginalManager::RecordIndexBuilds() - recordBuilds > 4)
            return 18;
        if (!messages().messages().isEmpty())
            return 19;
        return 0;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(run.peakGrowth, pelorum::test::HostilePeakBytes);
    // Each log is read a few times at most (its summary, its bytes to store,
    // its records), not once per boring.
    EXPECT_LT(run.bytesRead, 8 * deliveredBytes + 4 * quarn::limits::MiB);
}

// A sheet of the same name from another delivery of the same site is stored
// under the first free numbered name, as before, also among thousands.
TEST_F(BoringFolder, SheetsOfOtherSamplesUnderTheHeldNamesGetNumberedNames)
{
    writeDelivery();
    // B-1's delivery again: the same sheet names, other samples.
    // The delivery's own sheet of B-1, which this index does not list,
    // would be taken in as an unlisted sheet.
    QFile::remove(root + QStringLiteral("/TEST/BRG0001/") + sheetName(1));
    const QString second = dir.path() + QStringLiteral("/SECOND");
    const int count = 300;
    auto writeSheets = [&](const QString& folder, const QString& prefix) {
        GroundTestSite site{"B-1", "BRG0001", "BED0001.XML", "", "", {}, {}};
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("TSD%1").arg(i, 4, 10, QLatin1Char('0'));
            SheetFields sheet{"A1203",
                              "調査A",
                              "B-1",
                              "BRG0001",
                              prefix + QString::number(i),
                              QStringLiteral("%1.00").arg(i + 1),
                              QStringLiteral("%1.50").arg(i + 1)};
            writeFile(folder + QStringLiteral("/TEST/BRG0001/") + name + QStringLiteral(".XML"), dataSheetXml(sheet));
            site.tests.push_back(sheet);
            site.sheetFiles << name + QStringLiteral(".XML");
        }
        writeFile(folder + QStringLiteral("/TEST/GRNDTST.XML"), groundTestXml({site}));
    };
    writeSheets(root, QStringLiteral("P-"));
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    QDir().mkpath(second + QStringLiteral("/DATA"));
    ASSERT_TRUE(QFile::copy(root + QStringLiteral("/DATA/BED0001.XML"), second + QStringLiteral("/DATA/BED0001.XML")));
    // The same delivery again (its index the same bytes), with sheets of
    // other samples under the same names.
    ASSERT_TRUE(QFile::copy(root + QStringLiteral("/BORING.XML"), second + QStringLiteral("/BORING.XML")));
    writeSheets(second, QStringLiteral("Q-"));
    messages().scriptAnswer(Answer::Yes);
    ASSERT_TRUE(document->ImportBoringFolder(second + QStringLiteral("/BORING.XML")));

    const original::TProject* record = projectRecord(QStringLiteral("調査A"));
    ASSERT_NE(record, nullptr);
    const original::TBoring* boring = record->GetBoring(0);
    ASSERT_EQ(boring->GetTestCount(), 2 * count);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("TSD%1").arg(i, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(boring->GetTest(i)->GetXmlFile(), name + QStringLiteral(".XML"));
        EXPECT_EQ(boring->GetTest(count + i)->GetXmlFile(), name + QStringLiteral("_2.XML"));
        EXPECT_EQ(storedBytes(document, boring->GetTest(count + i)->GetXmlEntry()),
                  readFile(second + QStringLiteral("/TEST/BRG0001/") + name + QStringLiteral(".XML")));
    }
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-1")), 2 * count);
}

TEST_F(BoringFolder, WithoutTheIndexTheTestFolderIsScannedFileByFile)
{
    writeDelivery(false);
    writeFile(root + QStringLiteral("/TEST/BRG0001/TS001001.XML"),
              dataSheetXml({"A1203", "調査A", "B-1", "BRG0001", "T-1", "1.00", "1.50"}));
    // Sheets naming another survey lie in the delivery's TEST folder: they
    // join the delivery's project, under sites of their own; an unusable
    // folder name gives the site's own test folder.
    writeFile(root + QStringLiteral("/TEST/other/TS900001.XML"),
              dataSheetXml({"A1203", "調査Z", "Q-1", "..\\x", "Q-1", "1.00", "1.50"}));
    writeFile(root + QStringLiteral("/TEST/other/TS900002.XML"),
              dataSheetXml({"A1203", "調査Z", "Q-2", "a/b", "Q-2", "1.00", "1.50"}));
    // Not read: a sub-folder gave files.
    writeFile(root + QStringLiteral("/TEST/TS800001.XML"),
              dataSheetXml({"A1203", "調査A", "B-2", "BRG0002", "T-8", "1.00", "1.50"}));
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-1")), 1);
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-2")), 0);
    for (const char* name : {"Q-1", "Q-2"}) {
        TSite* site = siteNamed(document, name);
        ASSERT_NE(site, nullptr) << name;
        TProject* project = site->GetProject();
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(project->GetName(), QStringLiteral("調査A"));
        const original::TSite* record = document->GetOriginalManager()->FindSiteRecord(site->GetId());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetTestFolder(), u'_' + QString::number(site->GetId()) + u'_');
        ASSERT_EQ(record->GetTestCount(), 1);
        EXPECT_TRUE(record->GetTest(0)->GetXmlEntry().startsWith(record->GetOwner()->GetFolderEntry() + u'/'));
    }
    // With no sub-folder, the files lying in TEST are read.
    document->Clear();
    QDir(root + QStringLiteral("/TEST/BRG0001")).removeRecursively();
    QDir(root + QStringLiteral("/TEST/other")).removeRecursively();
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    EXPECT_EQ(rowsOfSite(document, "A1203", siteNamed(document, "B-2")), 1);
}

TEST_F(BoringFolder, ADeliveryTakenInAgainReplacesInsteadOfDoubling)
{
    writeDelivery();
    const QString index = root + QStringLiteral("/BORING.XML");
    const QString project = dir.path() + QStringLiteral("/p.gxr");
    for (const bool reopen : {true, false}) {
        SCOPED_TRACE(reopen ? "after a save and reopen" : "in the same document");
        document->Clear();
        messages().clear();
        ASSERT_TRUE(document->ImportBoringFolder(index));
        const Snapshot first = snapshot(document);
        if (reopen) {
            ASSERT_TRUE(document->SaveToFile(project));
            document->Clear();
            ASSERT_TRUE(document->Open(project));
        }
        Snapshot reopened = snapshot(document);
        messages().clear();
        messages().scriptAnswer(Answer::No);
        EXPECT_FALSE(document->ImportBoringFolder(index));
        // Kept as it was, and said so.
        EXPECT_EQ(messages().texts(), (QStringList{QStringLiteral("'調査A'はすでに読み込まれています。再度読み込みますか?"),
                                                   QStringLiteral("'BORING.XML'は取り込みませんでした。取り込み済みの'調査A'はそのままです")}));
        EXPECT_EQ(snapshot(document), reopened);

        messages().clear();
        messages().scriptAnswer(Answer::Yes);
        ASSERT_TRUE(document->ImportBoringFolder(index));
        EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("'調査A'はすでに読み込まれています。再度読み込みますか?")});
        Snapshot again = snapshot(document);
        again.modified = first.modified;
        EXPECT_EQ(again.sites, first.sites);
        EXPECT_EQ(again.samples, first.samples);
        EXPECT_EQ(again.originals, first.originals);
        EXPECT_EQ(again.entries.size(), reopened.entries.size()) << qPrintable(again.entries.join(u'\n'));
        EXPECT_TRUE(again.entries.filter(QStringLiteral("_2.")).isEmpty());
        for (int i = 1; i <= 3; ++i) {
            TSite* site = siteNamed(document, QStringLiteral("B-%1").arg(i));
            ASSERT_NE(site, nullptr);
            EXPECT_EQ(rowsOfSite(document, "A1219", site), 1);
            EXPECT_EQ(rowsOfSite(document, "B1323", site), 1);
            EXPECT_EQ(rowsOfSite(document, "A1203", site), 1);
        }
    }
}


// The project file's entries, edited as a build before the take-in would
// have written them.
void editArchive(const QString& path, const std::function<void(quarn::TZipFileIo&)>& edit)
{
    quarn::TZipFileIo archive;
    ASSERT_TRUE(archive.Open(path, 0));
    edit(archive);
    ASSERT_TRUE(archive.Save(path, false));
}

QByteArray entryOf(const QString& path, const QString& name)
{
    quarn::TZipFileIo archive;
    QByteArray bytes;
    if (archive.Open(path, 0))
        archive.ReadEntry(name, bytes, true);
    return bytes;
}

TEST_F(BoringFolder, ProjectsSavedBeforeKeepTheirEntriesAndTakeMoreIn)
{
    writeDelivery(false);
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    const QString project = dir.path() + QStringLiteral("/old.gxr");
    ASSERT_TRUE(document->SaveToFile(project));
    // As the build before wrote them: "strata.xml" a childless "root", and
    // stand-in rows without values of their own.
    editArchive(project, [](quarn::TZipFileIo& archive) {
        archive.WriteEntry(QStringLiteral("strata.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root/>\r\n", true);
        QByteArray lugeon;
        ASSERT_TRUE(archive.ReadEntry(QStringLiteral("organize/lugeon.xml"), lugeon, true));
        const QString text = QString::fromUtf8(lugeon).remove(QRegularExpression(QStringLiteral("<source>.*?</source>"),
                                                                                  QRegularExpression::DotMatchesEverythingOption));
        archive.WriteEntry(QStringLiteral("organize/lugeon.xml"), text.toUtf8(), true);
    });
    const QByteArray lugeonBefore = entryOf(project, QStringLiteral("organize/lugeon.xml"));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    // As it was, but for the ids a load renumbers.
    const auto canonical = [](const QByteArray& bytes) {
        QString text = QString::fromUtf8(bytes);
        text.remove(QRegularExpression(QStringLiteral("<(id|site_id|test_id)[^>]*>[0-9]*</(id|site_id|test_id)>")));
        text.remove(QRegularExpression(QStringLiteral("\\s+")));
        return text.toStdString();
    };
    // The rows come back whole; the source the edit took away is written
    // again (as its default), so it is left out of the comparison.
    const auto withoutSource = [](const QByteArray& bytes) {
        return QString::fromUtf8(bytes)
            .remove(QRegularExpression(QStringLiteral("<source>.*?</source>"),
                                       QRegularExpression::DotMatchesEverythingOption))
            .toUtf8();
    };
    EXPECT_EQ(canonical(withoutSource(entryOf(project, QStringLiteral("organize/lugeon.xml")))),
              canonical(lugeonBefore));
    EXPECT_NE(entryOf(project, QStringLiteral("strata.xml")).trimmed(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root/>"));
    EXPECT_EQ(document->GetStrataRegistry()->GetLayerCount(), 0);

    // A second delivery into the reopened project: the rows it adds to the
    // stand-ins read from the file stay after the next save and reopen.
    const QString second = dir.path() + QStringLiteral("/SECOND");
    writeFile(second + QStringLiteral("/DATA/BED0001.XML"), bedXml(QStringLiteral("調査D"), "D-1", boringBody(7)));
    writeFile(second + QStringLiteral("/BORING.XML"), boringIndexXml({{"D-1", "BED0001.XML", ""}}));
    ASSERT_TRUE(document->ImportBoringFolder(second + QStringLiteral("/BORING.XML")));
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    for (const char* name : {"B-1", "B-2", "B-3", "D-1"}) {
        TSite* site = siteNamed(document, QString::fromLatin1(name));
        ASSERT_NE(site, nullptr) << name;
        EXPECT_EQ(rowsOfSite(document, "A1219", site), 1) << name;
        EXPECT_EQ(rowsOfSite(document, "B1323", site), 1) << name;
    }
    const auto records = sptRecords(document, siteNamed(document, QStringLiteral("D-1")));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(std::get<2>(records.front()), 17);
}

// A load closes the gaps a failed take-in leaves in the ids, so a project
// taken in after it comes back with another id; its stored files must still
// be found under its records.
TEST_F(BoringFolder, StoredFilesAreFoundAfterTheReopenRenumbersTheProject)
{
    const auto deliver = [&](const QString& folder, const QString& survey, const QString& prefix, int failing) -> QString {
        std::vector<IndexEntry> entries;
        for (int i = 1; i <= 3; ++i) {
            const QString file = QStringLiteral("BED000%1.XML").arg(i);
            const QString name = prefix + QString::number(i);
            entries.push_back({name, file, {}});
            writeFile(folder + QStringLiteral("/DATA/") + file,
                      i == failing ? QByteArray("<?xml version=\"1.0\"?><other/>") : bedXml(survey, name, boringBody(i)));
        }
        writeFile(folder + QStringLiteral("/BORING.XML"), boringIndexXml(entries));
        return folder + QStringLiteral("/BORING.XML");
    };
    ASSERT_TRUE(document->ImportBoringFolder(deliver(root + QStringLiteral("/A"), QStringLiteral("調査A"), "A-", 0)));
    EXPECT_FALSE(document->ImportBoringFolder(deliver(root + QStringLiteral("/F"), QStringLiteral("調査F"), "F-", 3)));
    ASSERT_TRUE(document->ImportBoringFolder(deliver(root + QStringLiteral("/C"), QStringLiteral("調査C"), "C-", 0)));
    const int32_t idBefore = document->GetProjectSiteManager()->FindProjectByName(QStringLiteral("調査C"))->GetId();

    const QString project = dir.path() + QStringLiteral("/renumbered.gxr");
    const auto checkStored = [&](const char* step) {
        for (const char* prefix : {"A-", "C-"}) {
            for (int i = 1; i <= 3; ++i) {
                const QString name = QString::fromLatin1(prefix) + QString::number(i);
                SCOPED_TRACE(qPrintable(QString::fromLatin1(step) + u' ' + name));
                TSite* site = siteNamed(document, name);
                ASSERT_NE(site, nullptr);
                const original::TBoring* record = document->GetOriginalManager()->FindBoring(site->GetId());
                ASSERT_NE(record, nullptr);
                const QString folder = root + u'/' + QString::fromLatin1(prefix).left(1);
                EXPECT_EQ(storedBytes(document, record->GetXmlEntry()),
                          readFile(folder + QStringLiteral("/DATA/BED000%1.XML").arg(i)));
                EXPECT_EQ(storedBytes(document, record->GetOwner()->GetFolderEntry() + QStringLiteral("/BORING/BORING.XML")),
                          readFile(folder + QStringLiteral("/BORING.XML")));
            }
        }
    };
    checkStored("taken in");
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    // The fixture shows the fault only if the load did renumber the project.
    EXPECT_NE(document->GetProjectSiteManager()->FindProjectByName(QStringLiteral("調査C"))->GetId(), idBefore);
    checkStored("reopened");
    // Saved again with the new ids, and a further delivery beside them.
    ASSERT_TRUE(document->ImportBoringFolder(deliver(root + QStringLiteral("/D"), QStringLiteral("調査D"), "D-", 0)));
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    checkStored("saved again");
    for (int i = 1; i <= 3; ++i) {
        TSite* site = siteNamed(document, QStringLiteral("D-%1").arg(i));
        ASSERT_NE(site, nullptr);
        const original::TBoring* record = document->GetOriginalManager()->FindBoring(site->GetId());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(storedBytes(document, record->GetXmlEntry()),
                  readFile(root + QStringLiteral("/D/DATA/BED000%1.XML").arg(i)));
    }
}

} // namespace

// An index that names one boring again and again asks the read-again
// question once; the answer holds for every repeat.
TEST_F(BoringFolder, ARepeatedBoringNameIsAskedAboutOnce)
{
    struct Case {
        const char* label;
        int repeats;
        Answer answer;
        int stored; // the repeat whose exchange file the boring keeps
    };
    for (const Case& c : {Case{"declined, 3,000 repeats", 3000, Answer::No, 1}, Case{"accepted", 4, Answer::Yes, 4}}) {
        SCOPED_TRACE(c.label);
        document->Clear();
        messages().clear();
        QDir(root).removeRecursively();
        std::vector<IndexEntry> entries;
        for (int i = 1; i <= c.repeats; ++i) {
            const QString file = QStringLiteral("BED%1.XML").arg(i, 4, 10, QChar(u'0'));
            entries.push_back({QStringLiteral("B-1"), file, {}});
            writeFile(root + QStringLiteral("/DATA/") + file,
                      bedXml(QStringLiteral("調査R"), QStringLiteral("B-1"),
                             sptGroup(QStringLiteral("%1.00").arg(i), 10, 300)));
        }
        writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml(entries));
        messages().scriptAnswer(c.answer);
        ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
        EXPECT_EQ(messages().texts(),
                  QStringList{QStringLiteral("'B-1'はすでに読み込まれています。再度読み込みますか?")});
        EXPECT_EQ(messages().unscriptedQuestions(), 0);
        TSite* site = siteNamed(document, QStringLiteral("B-1"));
        ASSERT_NE(site, nullptr);
        const original::TBoring* boring = document->GetOriginalManager()->FindBoring(site->GetId());
        ASSERT_NE(boring, nullptr);
        EXPECT_EQ(storedBytes(document, boring->GetXmlEntry()),
                  readFile(root + QStringLiteral("/DATA/BED%1.XML").arg(c.stored, 4, 10, QChar(u'0'))));
    }
}

// A stored boring log that does not read is named once, in the warnings of
// the open, with what was wrong; the project opens with everything else.
TEST_F(BoringFolder, ADamagedStoredLogIsNamedOnceInTheOpensWarnings)
{
    writeFile(root + QStringLiteral("/DATA/BED0001.XML"), bedXml(QStringLiteral("調査S"), "B-1", boringBody(1)));
    writeFile(root + QStringLiteral("/DATA/BED0002.XML"), bedXml(QStringLiteral("調査S"), "B-2", boringBody(2)));
    writeFile(root + QStringLiteral("/BORING.XML"),
              boringIndexXml({{"B-1", "BED0001.XML", ""}, {"B-2", "BED0002.XML", ""}}));
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    const QString project = dir.path() + QStringLiteral("/damaged.gxr");
    ASSERT_TRUE(document->SaveToFile(project));
    const original::TBoring* boring = document->GetOriginalManager()->FindBoring(siteNamed(document, "B-2")->GetId());
    ASSERT_NE(boring, nullptr);
    const QString entry = boring->GetXmlEntry();
    editArchive(project, [&](quarn::TZipFileIo& archive) { archive.WriteEntry(entry, QByteArray(64, '\0'), true); });

    document->Clear();
    messages().clear();
    ASSERT_TRUE(document->Open(project));
    EXPECT_TRUE(messages().calls().empty());
    EXPECT_EQ(document->GetLoadWarnings(),
              QStringList{QStringLiteral(
                              "ボーリング「B-2」の保存されている柱状図 %1 を読み込めません(文字コードを判別できません)")
                              .arg(entry)});
    EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), 2);
}

// A stored log that a zip tool encrypted is whole: the warning says it is
// encrypted rather than leaving the reason out.
TEST_F(BoringFolder, AnEncryptedStoredLogIsNamedAsEncrypted)
{
    writeFile(root + QStringLiteral("/DATA/BED0001.XML"), bedXml(QStringLiteral("調査S"), "B-1", boringBody(1)));
    writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml({{"B-1", "BED0001.XML", ""}}));
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    const QString project = dir.path() + QStringLiteral("/encrypted.gxr");
    ASSERT_TRUE(document->SaveToFile(project));
    const original::TBoring* boring = document->GetOriginalManager()->FindBoring(siteNamed(document, "B-1")->GetId());
    ASSERT_NE(boring, nullptr);
    const QString entry = boring->GetXmlEntry();
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(project).constData(), 0, &error);
    ASSERT_NE(archive, nullptr);
    const zip_int64_t index = zip_name_locate(archive, entry.toUtf8().constData(), 0);
    ASSERT_GE(index, 0);
    ASSERT_EQ(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "secret"), 0);
    ASSERT_EQ(zip_close(archive), 0);

    document->Clear();
    messages().clear();
    ASSERT_TRUE(document->Open(project));
    EXPECT_TRUE(messages().calls().empty());
    EXPECT_EQ(
        document->GetLoadWarnings(),
        QStringList{QStringLiteral("ボーリング「B-1」の保存されている柱状図 %1 を読み込めません(暗号化されています)")
                        .arg(entry)});
}

// A log that cannot be read fails the folder with one box: the take-in's
// words, the file, and why, each once.
TEST_F(BoringFolder, EachUnreadableLogGivesOneBoxWithTheFileAndWhy)
{
    const QByteArray good = bedXml(QStringLiteral("調査C"), QStringLiteral("B-1"), boringBody(1));
    QByteArray deep = "<?xml version=\"1.0\"?>";
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    const QString content = QStringLiteral("ファイルの内容が正しくないため読み込めません(%1)");
    const struct {
        const char* what;
        QByteArray bytes;
        QString head;
        QStringList reasons;
    } cases[] = {
        {"cut",
         good.left(good.size() / 2),
         content,
         {QStringLiteral("終了タグがありません(孔口標高)"), QStringLiteral("XMLファイルの解析に失敗しました")}},
        {"NUL-filled", QByteArray(4000, '\0'), content, {QStringLiteral("文字コードを判別できません")}},
        {"nested too deep",
         deep,
         QStringLiteral("ファイルが読み込める限度を超えているため読み込めません(%1)"),
         {QStringLiteral("XMLのネストが深すぎます(読み込めるのは 1000 段までです)"),
          QStringLiteral("XMLファイルの解析に失敗しました")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        document->Clear();
        messages().clear();
        QDir(root).removeRecursively();
        const QString log = root + QStringLiteral("/DATA/BED0001.XML");
        writeFile(log, c.bytes);
        writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml({{"B-1", "BED0001.XML", ""}}));
        EXPECT_FALSE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
        const QStringList box = QStringList{QStringLiteral("BED0001.XMLの読み込みに失敗しました"),
                                            c.head.arg(QDir::toNativeSeparators(log))} +
                                c.reasons;
        EXPECT_EQ(messages().messages(), QStringList{box.join(u'\n')});
    }
}

// An extended index naming logs that are not there: the take-in names them in
// its warnings, and no box says it again.
TEST_F(BoringFolder, MissingLogsOfAnExtendedIndexAreToldOnce)
{
    writeFile(root + QStringLiteral("/DATA/BED0001.XML"), bedXml(QStringLiteral("調査E"), "B-1", boringBody(1)));
    QString index = QString::fromUtf8(boringIndexXml({{"B-1", "BED0001.XML", ""}, {"Y", "BEDY.XML", ""}}));
    index.replace(QStringLiteral("<BORING DTD_version=\"1.50\">"),
                  QStringLiteral("<BORING DTD_version=\"1.50\" expand=\"true\" version=\"150\">"));
    writeFile(root + QStringLiteral("/BORING.XML"), index.toUtf8());
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
    const QStringList warnings = document->GetLoadWarnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("BEDY.XML"))) << qPrintable(warnings[0]);

    // Without one boring read, the take-in's one box names them.
    document->Clear();
    QDir(root).removeRecursively();
    writeFile(root + QStringLiteral("/BORING.XML"), index.toUtf8());
    EXPECT_FALSE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    ASSERT_EQ(messages().messages().size(), 1) << qPrintable(messages().messages().join(u'|'));
    EXPECT_TRUE(messages().messages()[0].contains(QStringLiteral("BEDY.XML")));
    EXPECT_FALSE(messages().messages()[0].contains(QStringLiteral("いくつかの関連付けられた柱状図ファイル")));
}

// A log the index lists that is there but a pipe is no missing log: it is
// named once, as what it is, and never opened (the take-in would hang on
// it). Its boring's sheets still come in under a site of its name.
TEST_F(BoringFolder, ALogThatIsNoRegularFileIsNamedOnceAsSuch)
{
    for (const bool withTests : {true, false}) {
        SCOPED_TRACE(withTests);
        document->Clear();
        messages().clear();
        QDir(root).removeRecursively();
        writeDelivery(withTests);
        const QString log = root + QStringLiteral("/DATA/BED0002.XML");
        ASSERT_TRUE(QFile::remove(log));
        ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
        EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
        const QString line = withTests
                                 ? QStringLiteral("B-2: 柱状図(BED0002.XML)が通常のファイルではありません。試験 1 "
                                                  "件は柱状図のない地点として取り込みました")
                                 : QStringLiteral("B-2: 柱状図(BED0002.XML)が通常のファイルではないため読みません");
        EXPECT_EQ(document->GetLoadWarnings(), QStringList{withTests ? skipWarning({}, {line}) : skipWarning({line})});
        TSite* site = siteNamed(document, "B-2");
        if (withTests) {
            ASSERT_NE(site, nullptr);
            EXPECT_EQ(site->GetType(), ecSiteType::site);
            EXPECT_EQ(rowsOfSite(document, "A1203", site), 1);
        } else {
            EXPECT_EQ(site, nullptr);
        }
        EXPECT_NE(siteNamed(document, "B-1"), nullptr);
        EXPECT_NE(siteNamed(document, "B-3"), nullptr);
    }
}

// A log only the ground-test index lists, there but a pipe: its sheets go
// to a site of the boring's name, and the line says the log is no regular
// file, not that it is missing.
TEST_F(BoringFolder, ALogOnlyTheTestIndexListsThatIsNoRegularFileIsNamedAsSuch)
{
    writeDelivery(false);
    const QString log = root + QStringLiteral("/DATA/BED0004.XML");
    ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    SheetFields sheet{"A1203", "調査A", "B-4", "BRG0004", "T-4", "1.00", "1.50"};
    writeFile(root + QStringLiteral("/TEST/BRG0004/TS004001.XML"), dataSheetXml(sheet));
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"),
              groundTestXml({{"B-4", "BRG0004", "BED0004.XML", "", "", {sheet}, {"TS004001.XML"}}}));
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
    EXPECT_EQ(
        document->GetLoadWarnings(),
        QStringList{skipWarning({}, {QStringLiteral("B-4: 柱状図(BED0004.XML)が通常のファイルではありません。試験 1 "
                                                    "件は柱状図のない地点として取り込みました")})})
        << qPrintable(document->GetLoadWarnings().join(u'|'));
    TSite* site = siteNamed(document, "B-4");
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetType(), ecSiteType::site);
    EXPECT_EQ(rowsOfSite(document, "A1203", site), 1);
}

namespace {

// A delivery that names no survey, in folder/BORING: one boring, with a log
// whose survey name is empty or with none, its result table and one sheet.
// Every such delivery has the same file names; the bytes are its own.
QString writeUnnamedDelivery(const QString& folder, const QString& boring, bool withLog)
{
    const QString root = folder + QStringLiteral("/BORING");
    writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml({{boring, "BED0001.XML", ""}}));
    if (withLog)
        writeFile(root + QStringLiteral("/DATA/BED0001.XML"), bedXml(QString(), boring, boringBody(1)));
    const SheetFields sheet{"A1203", QString(), boring, "BRG0001", boring + QStringLiteral("-1"), "1.00", "1.50"};
    writeFile(root + QStringLiteral("/TEST/BRG0001/TS001001.XML"), dataSheetXml(sheet));
    writeFile(root + QStringLiteral("/TEST/STB0001.XML"), "<list of=\"" + boring.toUtf8() + "\"/>");
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"),
              groundTestXml({{boring, "BRG0001", "BED0001.XML", "STB0001.XML", "", {sheet}, {"TS001001.XML"}}}));
    return root + QStringLiteral("/BORING.XML");
}

QString readAgainText(const QString& name)
{
    return u'\'' + name + QStringLiteral("'はすでに読み込まれています。再度読み込みますか?");
}

} // namespace

// The name a delivery that names no survey gets: the folder the user knows
// it by.
TEST(DeliveryFolderName, IsTheFolderAboveBoringOrTheIndexFolder)
{
    const struct {
        const char* index;
        const char* name;
    } cases[] = {
        {"/media/18000230811902469/BORING.XML", "18000230811902469"}, // copied out under its id
        {"/media/Disc1/BORING/BORING.XML", "Disc1"},                  // as delivered
        {"/media/Disc1/boring/boring.xml", "Disc1"},
        {"/media/Disc1/BORING2/BORING.XML", "BORING2"},
        {"/BORING/BORING.XML", "BORING"}, // a disc's top: nothing names it
        {"/BORING.XML", "BORING"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(takein::DeliveryFolderName(QString::fromUtf8(c.index)), QString::fromUtf8(c.name)) << c.index;
}

// Two deliveries that name no survey, taken in one after the other: each is
// a project of its own named by its folder, keeping its own index,
// ground-test index, result table, sheet and log byte for byte, through a
// save and reopen; taking one in again asks about it by that name and
// leaves the other as it was.
TEST_F(BoringFolder, DeliveriesWithoutASurveyNameAreProjectsOfTheirOwn)
{
    for (const bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "with logs without a survey name" : "without logs");
        document->Clear();
        messages().clear();
        const QString base = dir.path() + (withLog ? QStringLiteral("/logs") : QStringLiteral("/nologs"));
        const QString first = writeUnnamedDelivery(base + QStringLiteral("/D1"), QStringLiteral("B-1"), withLog);
        const QString second = writeUnnamedDelivery(base + QStringLiteral("/D2"), QStringLiteral("K-1"), withLog);
        ASSERT_TRUE(document->ImportBoringFolder(first));
        ASSERT_TRUE(document->ImportBoringFolder(second));
        // Nothing was asked: the second is not the first taken in again.
        EXPECT_TRUE(messages().texts().isEmpty()) << qPrintable(messages().texts().join(u'|'));

        QStringList expected{QStringLiteral("BORING.XML"), QStringLiteral("TEST/BRG0001/TS001001.XML"),
                             QStringLiteral("TEST/GRNDTST.XML"), QStringLiteral("TEST/STB0001.XML")};
        if (withLog)
            expected << QStringLiteral("DATA/BED0001.XML");
        expected.sort();
        const auto check = [&](const char* step) {
            SCOPED_TRACE(step);
            for (const auto& [name, boring, index] :
                 {std::tuple{"D1", "B-1", first}, std::tuple{"D2", "K-1", second}}) {
                TProject* project = document->GetProjectSiteManager()->FindProjectByName(QString::fromLatin1(name));
                ASSERT_NE(project, nullptr) << name;
                TSite* site = siteNamed(document, QString::fromLatin1(boring));
                ASSERT_NE(site, nullptr) << boring;
                EXPECT_EQ(site->GetProjectId(), project->GetId()) << boring;
                EXPECT_EQ(rowsOfSite(document, "A1203", site), 1) << boring;
                QStringList faults;
                EXPECT_EQ(keptDeliveredFiles(document, project->GetId(), QFileInfo(index).absolutePath(), faults),
                          expected)
                    << name;
                EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
            }
            // The document's unnamed project received nothing.
            const TProject* unnamed = document->GetProjectSiteManager()->FindUnnamedProject();
            if (unnamed) {
                std::vector<TSite*> sites;
                document->GetProjectSiteManager()->CollectSitesOfProject(unnamed->GetId(), sites);
                EXPECT_TRUE(sites.empty());
            }
        };
        check("taken in");

        messages().clear();
        messages().scriptAnswer(Answer::Yes);
        ASSERT_TRUE(document->ImportBoringFolder(first));
        EXPECT_EQ(messages().texts(), QStringList{readAgainText(QStringLiteral("D1"))});
        check("the first taken in again");

        const QString project = base + QStringLiteral("/p.gxr");
        ASSERT_TRUE(document->SaveToFile(project));
        document->Clear();
        ASSERT_TRUE(document->Open(project));
        check("reopened");
        messages().clear();
        messages().scriptAnswer(Answer::Yes);
        ASSERT_TRUE(document->ImportBoringFolder(second));
        EXPECT_EQ(messages().texts(), QStringList{readAgainText(QStringLiteral("D2"))});
        check("the second taken in again after the reopen");
    }
}

// Two deliveries under folders of one name (two discs read from one drive)
// are two deliveries all the same: the second takes the next free name, and
// each is asked about again by its own.
TEST_F(BoringFolder, UnnamedDeliveriesUnderFoldersOfOneNameStayApart)
{
    const QString first = writeUnnamedDelivery(dir.path() + QStringLiteral("/a/cdrom"), QStringLiteral("B-1"), true);
    const QString second = writeUnnamedDelivery(dir.path() + QStringLiteral("/b/cdrom"), QStringLiteral("K-1"), true);
    ASSERT_TRUE(document->ImportBoringFolder(first));
    ASSERT_TRUE(document->ImportBoringFolder(second));
    EXPECT_TRUE(messages().texts().isEmpty()) << qPrintable(messages().texts().join(u'|'));
    for (const auto& [name, index] : {std::pair{"cdrom", first}, std::pair{"cdrom (2)", second}}) {
        TProject* project = document->GetProjectSiteManager()->FindProjectByName(QString::fromLatin1(name));
        ASSERT_NE(project, nullptr) << name;
        QStringList faults;
        EXPECT_EQ(keptDeliveredFiles(document, project->GetId(), QFileInfo(index).absolutePath(), faults).size(), 5)
            << name;
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
    }
    for (const auto& [name, index] : {std::pair{"cdrom (2)", second}, std::pair{"cdrom", first}}) {
        messages().clear();
        messages().scriptAnswer(Answer::No);
        EXPECT_FALSE(document->ImportBoringFolder(index));
        EXPECT_EQ(messages().texts(),
                  (QStringList{readAgainText(QString::fromLatin1(name)),
                               takein::DeliveryKeptMessage(QStringLiteral("BORING.XML"), QString::fromLatin1(name))}));
    }
    EXPECT_EQ(document->GetProjectSiteManager()->GetProjectCount(), 3); // with the document's unnamed one
}

// A project that an earlier build saved with an empty name (a delivery that
// named no survey went into the unnamed project) opens with its files, and
// a further such delivery beside it leaves them as they were.
TEST_F(BoringFolder, AProjectSavedWithoutANameKeepsEverythingAndTakesMoreIn)
{
    const QString first = writeUnnamedDelivery(dir.path() + QStringLiteral("/D1"), QStringLiteral("B-1"), true);
    const QString second = writeUnnamedDelivery(dir.path() + QStringLiteral("/D2"), QStringLiteral("K-1"), true);
    ASSERT_TRUE(document->ImportBoringFolder(first));
    const QString project = dir.path() + QStringLiteral("/old.gxr");
    ASSERT_TRUE(document->SaveToFile(project));
    editArchive(project, [](quarn::TZipFileIo& archive) {
        QByteArray bytes;
        ASSERT_TRUE(archive.ReadEntry(QStringLiteral("project_site.xml"), bytes, true));
        QString text = QString::fromUtf8(bytes);
        ASSERT_EQ(text.count(QStringLiteral(">D1<")), 2) << qPrintable(text); // the name and the tag
        text.replace(QStringLiteral(">D1<"), QStringLiteral("><"));
        archive.WriteEntry(QStringLiteral("project_site.xml"), text.toUtf8(), true);
    });
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    const auto unnamedKeepsItsFiles = [&](const char* step) {
        SCOPED_TRACE(step);
        TSite* site = siteNamed(document, QStringLiteral("B-1"));
        ASSERT_NE(site, nullptr);
        ASSERT_NE(site->GetProject(), nullptr);
        EXPECT_TRUE(site->GetProject()->GetName().isEmpty());
        EXPECT_EQ(rowsOfSite(document, "A1203", site), 1);
        EXPECT_EQ(rowsOfSite(document, "A1219", site), 1);
        QStringList faults;
        EXPECT_EQ(keptDeliveredFiles(document, site->GetProjectId(), QFileInfo(first).absolutePath(), faults).size(), 5);
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
    };
    unnamedKeepsItsFiles("opened");
    messages().clear();
    ASSERT_TRUE(document->ImportBoringFolder(second));
    EXPECT_TRUE(messages().texts().isEmpty()) << qPrintable(messages().texts().join(u'|'));
    TProject* added = document->GetProjectSiteManager()->FindProjectByName(QStringLiteral("D2"));
    ASSERT_NE(added, nullptr);
    QStringList faults;
    EXPECT_EQ(keptDeliveredFiles(document, added->GetId(), QFileInfo(second).absolutePath(), faults).size(), 5);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
    unnamedKeepsItsFiles("after a further delivery");
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    unnamedKeepsItsFiles("saved and reopened");

    // Taken in again, the first delivery is found in that project: the
    // question names it by its folder, which the project then bears, and its
    // borings do not come in twice.
    messages().clear();
    messages().scriptAnswer(quarn::platform::Answer::Yes);
    ASSERT_TRUE(document->ImportBoringFolder(first));
    EXPECT_TRUE(messages().texts().contains(takein::ReadAgainQuestion(QStringLiteral("D1"))))
        << qPrintable(messages().texts().join(u'|'));
    TSite* site = siteNamed(document, QStringLiteral("B-1"));
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetProject()->GetName(), QStringLiteral("D1"));
    EXPECT_EQ(rowsOfSite(document, "A1203", site), 1);
    EXPECT_EQ(rowsOfSite(document, "A1219", site), 1);
    int borings = 0;
    for (int i = 0; i < document->GetProjectSiteManager()->GetSiteCount(); ++i)
        borings += document->GetProjectSiteManager()->GetSite(i)->GetName() == u"B-1" ? 1 : 0;
    EXPECT_EQ(borings, 1);
    QStringList kept;
    EXPECT_EQ(keptDeliveredFiles(document, site->GetProjectId(), QFileInfo(first).absolutePath(), kept).size(), 5);
    EXPECT_TRUE(kept.isEmpty()) << qPrintable(kept.join(u'\n'));
}
