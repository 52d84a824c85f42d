// A delivery's lists or sheets taken in after its logs alone (the logs of
// its "DATA" chosen with the boring-log button, no folder) go to the
// borings the folder alone gives them: no site of their own beside a
// boring, no second project, every row at the site and sample the folder
// alone puts it. Where no ground-test index pairs their folder, the boring
// is the one their delivery names as they name their site: by the log its
// "BORING.XML" gives that name, else by the log's own name, also after the
// user renamed the boring (which keeps the user's name).

#include "Takeintestsupport.h"

#include "common/Testsupport.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

using namespace takeintest;

namespace {

QStringList listsOf(const QString& folder)
{
    QStringList lists;
    const QString test = pathIn(folder, QStringLiteral("TEST"));
    for (const QFileInfo& file : QDir(test).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        QFile in(file.absoluteFilePath());
        if (!test.isEmpty() && file.suffix().toUpper() == u"XML" && in.open(QIODevice::ReadOnly) &&
            in.read(4096).contains("<SOILTESTLIST"))
            lists << file.absoluteFilePath();
    }
    return lists;
}

// What the take-ins left: the projects that hold a site, every site as
// "kind name" (a boring with its log by the log's file name: the folder
// names it as its index does, the log alone as the log does), and every
// row as "code|site|sample".
struct Placed {
    int projects = 0;
    std::set<QString> sites;
    std::set<QString> rows;
};

Placed placedIn(TDataManager* document)
{
    Placed placed;
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    TOriginalManager* originals = document->GetOriginalManager();
    const auto keyOf = [&](const TSite* site) -> QString {
        if (!site)
            return QStringLiteral("?");
        const original::TBoring* boring = originals->FindBoring(site->GetId());
        if (boring && !boring->GetXmlFile().isEmpty())
            return QStringLiteral("boring ") + boring->GetXmlFile().toUpper();
        return (site->GetType() == ecSiteType::boring ? QStringLiteral("boring ") : QStringLiteral("site ")) +
               site->GetName();
    };
    std::set<int32_t> withSites;
    for (int i = 0; i < projects->GetSiteCount(); ++i) {
        withSites.insert(projects->GetSite(i)->GetProjectId());
        placed.sites.insert(keyOf(projects->GetSite(i)));
    }
    placed.projects = static_cast<int>(withSites.size());
    TOrganizeManager* tests = GetOrganizeManager(document);
    for (int t = 0; tests && t < tests->GetTestCount(); ++t) {
        organize::TBasicTest* test = tests->GetTest(t);
        for (int r = 0; r < test->GetDataCount(); ++r) {
            const organize::TBasicData* row = test->GetData(r);
            const TSampleId* sample = row->GetSample();
            const TSite* site = projects->FindSite(sample ? sample->GetSiteId() : row->GetSiteId());
            placed.rows.insert(test->GetCode() + u'|' + keyOf(site) + u'|' +
                               (sample ? sample->GetSampleName() : QStringLiteral("-")));
        }
    }
    return placed;
}

// The lines of got that wanted lacks, a few.
std::string extra(const std::set<QString>& got, const std::set<QString>& wanted)
{
    QStringList lines;
    for (const QString& line : got) {
        if (!wanted.count(line) && lines.size() < 8)
            lines << QStringLiteral("  ") + line;
    }
    return lines.join(u'\n').toStdString();
}

class AfterTheLogs : public ::testing::Test {
protected:
    // The delivery's lists, or its sheets, after its logs alone, as the
    // user chooses them.
    void logsThen(const QString& folder, bool byLists, const std::function<void()>& between = {})
    {
        document->Clear();
        messages.clear();
        for (const QString& log : deliveryLogs(folder))
            document->ImportBoringLogFile(log);
        if (between)
            between();
        if (byLists)
            document->ImportSoilLaboTestLists(listsOf(folder));
        else
            for (const QString& sheet : deliverySheets(folder))
                document->ImportTestFile(sheet);
    }

    // Lists and sheets after the logs alone put nothing where the folder
    // alone (with its lists after it) does not: false when the delivery
    // has no logs, or neither lists nor sheets.
    bool expectWhereTheFolderAlonePuts(const QString& folder)
    {
        const QString index = deliveredFile(folder, QStringLiteral("BORING.XML"));
        const QStringList lists = listsOf(folder);
        const QStringList sheets = deliverySheets(folder);
        if (index.isEmpty() || deliveryLogs(folder).isEmpty() || (lists.isEmpty() && sheets.isEmpty()))
            return false;
        document->Clear();
        document->ImportBoringFolder(index);
        const Placed folderAlone = placedIn(document);
        if (!lists.isEmpty())
            document->ImportSoilLaboTestLists(lists);
        const Placed withLists = placedIn(document);
        for (const bool byLists : {true, false}) {
            if ((byLists ? lists : sheets).isEmpty())
                continue;
            SCOPED_TRACE(byLists ? "lists after the logs" : "sheets after the logs");
            logsThen(folder, byLists);
            const Placed placed = placedIn(document);
            const Placed& wanted = byLists ? withLists : folderAlone;
            EXPECT_EQ(placed.projects, wanted.projects);
            EXPECT_TRUE(
                std::includes(wanted.sites.begin(), wanted.sites.end(), placed.sites.begin(), placed.sites.end()))
                << "sites the folder alone does not make:\n"
                << extra(placed.sites, wanted.sites);
            EXPECT_TRUE(std::includes(wanted.rows.begin(), wanted.rows.end(), placed.rows.begin(), placed.rows.end()))
                << "rows the folder alone does not place so:\n"
                << extra(placed.rows, wanted.rows);
        }
        return true;
    }

    DeliveryTakeInScope scope;
    YesAnswerService& messages = scope.messages;
    TDataManager* document = scope.document;
};

// Every delivery with logs and lists or sheets; those without a
// ground-test index (18000210471800506, 18000230751805725,
// 18000230961900917, 18000238502000134) pair them by name alone.
TEST_F(AfterTheLogs, ListsAndSheetsGoWhereTheFolderAlonePutsThem)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    int swept = 0;
    for (const QString& id : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        SCOPED_TRACE(qPrintable(id));
        swept += expectWhereTheFolderAlonePuts(base + id) ? 1 : 0;
    }
    EXPECT_GT(swept, 0);
}

// 18000210471800506 has no ground-test index. Its log BED0001.XML written
// with another boring name than its index, its lists and sheets give
// ("H30-B1"): the folder alone names the boring as its index does and
// pairs them with it; after the log alone (which names it otherwise) they
// go to it too, and it keeps the log's name.
TEST_F(AfterTheLogs, ThePartsOfABoringTheLogNamesOtherwiseGoToItByItsIndex)
{
    PELORUM_REQUIRE_REALDATA(realData);
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.filePath(QStringLiteral("18000210471800506"));
    copyTree(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210471800506"), folder);
    const QString log = pathIn(folder, QStringLiteral("DATA/BED0001.XML"));
    const QByteArray renamed =
        withElementText(fileBytes(log), QStringLiteral("ボーリング名"), QStringLiteral("H30-B1(本孔)"));
    ASSERT_FALSE(renamed.isEmpty());
    writeFile(log, renamed);
    ASSERT_TRUE(expectWhereTheFolderAlonePuts(folder));
    for (const bool byLists : {true, false}) {
        SCOPED_TRACE(byLists ? "lists after the logs" : "sheets after the logs");
        logsThen(folder, byLists);
        TSite* boring = siteNamed(document, QStringLiteral("H30-B1(本孔)"));
        ASSERT_NE(boring, nullptr);
        EXPECT_GT(rowsOfSite(document, QStringLiteral("A1203"), boring), 0);
        EXPECT_EQ(siteNamed(document, QStringLiteral("H30-B1")), nullptr);
        EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), 4);
    }
}

// The user renamed a boring its log alone made: its delivery's lists and
// sheets after it still go to it, by the name the delivery gives it, and it
// keeps the user's name.
TEST_F(AfterTheLogs, ABoringTheUserRenamedTakesItsPartsAndKeepsItsName)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210471800506");
    for (const bool byLists : {true, false}) {
        SCOPED_TRACE(byLists ? "lists after the logs" : "sheets after the logs");
        logsThen(folder, byLists);
        const Placed asNamed = placedIn(document);
        logsThen(folder, byLists, [&] {
            TSite* site = siteNamed(document, QStringLiteral("H30-B1"));
            ASSERT_NE(site, nullptr);
            site->SetName(QStringLiteral("わたしの孔"));
        });
        const Placed placed = placedIn(document);
        EXPECT_EQ(placed.projects, asNamed.projects);
        EXPECT_TRUE(placed.sites == asNamed.sites) << extra(placed.sites, asNamed.sites);
        EXPECT_TRUE(placed.rows == asNamed.rows) << extra(placed.rows, asNamed.rows);
        TSite* renamed = siteNamed(document, QStringLiteral("わたしの孔"));
        ASSERT_NE(renamed, nullptr);
        EXPECT_GT(rowsOfSite(document, QStringLiteral("A1203"), renamed), 0);
        EXPECT_EQ(siteNamed(document, QStringLiteral("H30-B1")), nullptr);
    }
}

} // namespace

namespace {

// A delivery written here: one log in "DATA", one sheet of its boring's
// folder BRG0001, no ground-test index; the log alone, then the sheet.
TEST(AfterTheLog, ASheetGoesToTheBoringItsDeliveryNamesSo)
{
    struct Case {
        const char* what;
        QString indexName; // empty: no "BORING.XML"
        QString logName;
        QString sheetSite;
        QString userName; // the user renames the log's boring so
        QString site;     // where the sheet's row goes
        int sites;
    };
    const Case cases[] = {
        {"the index names the boring as the sheet, the log otherwise",
         QStringLiteral("B1"),
         QStringLiteral("B21-1"),
         QStringLiteral("B1"),
         {},
         QStringLiteral("B21-1"),
         1},
        {"the user renamed the boring", QStringLiteral("B-1"), QStringLiteral("B-1"), QStringLiteral("B-1"),
         QStringLiteral("わたしの孔"), QStringLiteral("わたしの孔"), 1},
        {"renamed, without an index: by the log's own name",
         {},
         QStringLiteral("B-1"),
         QStringLiteral("Ｂ－１"),
         QStringLiteral("わたしの孔"),
         QStringLiteral("わたしの孔"),
         1},
        {"a site the delivery does not name so is one of its own",
         QStringLiteral("B1"),
         QStringLiteral("B21-1"),
         QStringLiteral("B21-9"),
         {},
         QStringLiteral("B21-9"),
         2},
    };
    DeliveryTakeInScope scope;
    TDataManager* document = scope.document;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.filePath(QStringLiteral("BORING"));
        if (!c.indexName.isEmpty())
            writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml({{c.indexName, "BED0001.XML", ""}}));
        writeFile(root + QStringLiteral("/DATA/BED0001.XML"),
                  bedXml(QStringLiteral("調査 A"), c.logName, sptGroup(QStringLiteral("1.00"), 10, 300)));
        const QString sheet = root + QStringLiteral("/TEST/BRG0001/TS001001.XML");
        writeFile(sheet, dataSheetXml({"A1203", "調査 A", c.sheetSite, "BRG0001", "T-1", "1.00", "1.50"}));
        document->Clear();
        ASSERT_TRUE(document->ImportBoringLogFile(root + QStringLiteral("/DATA/BED0001.XML")));
        if (!c.userName.isEmpty()) {
            TSite* boring = siteNamed(document, c.logName);
            ASSERT_NE(boring, nullptr);
            boring->SetName(c.userName);
        }
        ASSERT_TRUE(document->ImportTestFile(sheet));
        EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), c.sites);
        TSite* site = siteNamed(document, c.site);
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1203"), site), 1);
    }
}

} // namespace
