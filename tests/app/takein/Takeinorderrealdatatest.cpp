// One delivery is one project whatever the order of its take-ins: its lists,
// its sheets or its logs taken in before the folder, the folder taken in
// again, or its logs or sheets after it, give as many projects, sites,
// borings and rows as the folder alone with its lists after it, no row twice
// and no failure message for a file that came in.

#include "Takeintestsupport.h"

#include "app/takein/Labotestimporter.h"
#include "common/Testsupport.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace takeintest;

namespace {

enum class Order {
    ListsFirst,
    SheetsFirst,
    LogsFirst,
    FolderTwice,
    LogsAfter,
    SheetsAfter,
    // Chained: each kind of part in turn, then the folder.
    ListsSheetsLogsFirst,
    SheetsLogsFirst,
    ListsLogsFirst,
};

bool listsBefore(Order order)
{
    return order == Order::ListsFirst || order == Order::ListsSheetsLogsFirst || order == Order::ListsLogsFirst;
}

bool sheetsBefore(Order order)
{
    return order == Order::SheetsFirst || order == Order::ListsSheetsLogsFirst || order == Order::SheetsLogsFirst;
}

bool logsBefore(Order order)
{
    return order == Order::LogsFirst || order == Order::ListsSheetsLogsFirst || order == Order::SheetsLogsFirst ||
           order == Order::ListsLogsFirst;
}

const char* orderName(Order order)
{
    switch (order) {
    case Order::ListsFirst:
        return "ListsFirst";
    case Order::SheetsFirst:
        return "SheetsFirst";
    case Order::LogsFirst:
        return "LogsFirst";
    case Order::FolderTwice:
        return "FolderTwice";
    case Order::LogsAfter:
        return "LogsAfter";
    case Order::SheetsAfter:
        return "SheetsAfter";
    case Order::ListsSheetsLogsFirst:
        return "ListsSheetsLogsFirst";
    case Order::SheetsLogsFirst:
        return "SheetsLogsFirst";
    case Order::ListsLogsFirst:
        return "ListsLogsFirst";
    }
    return "";
}

// What a take-in leaves: the projects and sites (by kind) that hold
// anything, and the rows of every test by code.
struct Shape {
    int projects = 0;
    int sites = 0;
    int borings = 0;
    std::map<QString, int> rowsByCode;
    // "project|site", sorted: the folder after its parts names them as it
    // alone does.
    QStringList names;

    bool operator==(const Shape&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shape& shape)
{
    out << shape.projects << " projects, " << shape.sites << " sites, " << shape.borings << " borings;";
    for (const auto& [code, rows] : shape.rowsByCode)
        out << ' ' << code.toStdString() << '=' << rows;
    out << "\n  " << shape.names.join(QStringLiteral("\n  ")).toStdString();
    return out;
}

Shape shapeOf(TDataManager* document)
{
    Shape shape;
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    std::set<int32_t> withSites;
    for (int i = 0; i < projects->GetSiteCount(); ++i) {
        const TSite* site = projects->GetSite(i);
        ++shape.sites;
        shape.borings += site->GetType() == ecSiteType::boring ? 1 : 0;
        withSites.insert(site->GetProjectId());
        shape.names << (site->GetProject() ? site->GetProject()->GetName() : QString()) + u'|' + site->GetName();
    }
    shape.names.sort();
    shape.projects = static_cast<int>(withSites.size());
    TOrganizeManager* tests = GetOrganizeManager(document);
    for (int t = 0; tests && t < tests->GetTestCount(); ++t) {
        organize::TBasicTest* test = tests->GetTest(t);
        if (test->GetDataCount() > 0)
            shape.rowsByCode[test->GetCode()] += test->GetDataCount();
    }
    return shape;
}

// Every sample as "project|site|sample|top|bottom" and every row of every
// test as "code|site|sample|values...", each sorted: the cells the folder
// alone with its lists after it gives, whatever came before.
struct Cells {
    QStringList samples;
    QStringList rows;
};

Cells cellsOf(TDataManager* document)
{
    Cells cells;
    TSampleIdManager* samples = document->GetSampleIdManager();
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    for (int i = 0; i < samples->GetSampleCount(); ++i) {
        const TSampleId* sample = samples->GetSample(i);
        const TSite* site = projects->FindSite(sample->GetSiteId());
        cells.samples << QStringList{site && site->GetProject() ? site->GetProject()->GetName() : QString(),
                                     site ? site->GetName() : QString(), sample->GetSampleName(),
                                     sample->GetStDepth().GetText(), sample->GetEdDepth().GetText()}
                             .join(u'|');
    }
    TOrganizeManager* tests = GetOrganizeManager(document);
    for (int t = 0; tests && t < tests->GetTestCount(); ++t) {
        organize::TBasicTest* test = tests->GetTest(t);
        for (int r = 0; r < test->GetDataCount(); ++r) {
            organize::TBasicData* row = test->GetData(r);
            const TSampleId* sample = samples->FindSample(row->GetSampleId());
            const TSite* site = row->GetSite();
            QStringList line{test->GetCode(), site ? site->GetName() : QString(),
                             sample ? sample->GetSampleName() : QString()};
            for (int v = 0; v < row->GetValueCount(); ++v)
                line << row->GetValueKey(v) + u'=' + row->GetValueText(v);
            cells.rows << line.join(u'|');
        }
    }
    cells.samples.sort();
    cells.rows.sort();
    return cells;
}

// The lines of one list not in the other, a few of each.
std::string differences(const QStringList& got, const QStringList& wanted)
{
    QStringList lines;
    for (const QString& line : got) {
        if (!wanted.contains(line) && lines.size() < 6)
            lines << QStringLiteral("  got:    ") + line;
    }
    for (const QString& line : wanted) {
        if (!got.contains(line) && lines.size() < 12)
            lines << QStringLiteral("  wanted: ") + line;
    }
    return lines.join(u'\n').toStdString();
}

QStringList filesIn(const QString& folder, const QString& prefix)
{
    QStringList files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (file.fileName().toUpper().startsWith(prefix) && file.suffix().toUpper() == u"XML")
            files << file.absoluteFilePath();
    }
    return files;
}

QStringList listsOf(const QString& folder)
{
    QStringList lists;
    for (const QString& file : filesIn(QDir(folder).filePath(QStringLiteral("TEST")), QString())) {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly) && in.read(4096).contains("<SOILTESTLIST"))
            lists << file;
    }
    return lists;
}

class TakeInOrder : public ::testing::TestWithParam<Order> {
protected:
    void takeInEach(const QStringList& files, bool logs)
    {
        for (const QString& file : files)
            logs ? document->ImportBoringLogFile(file) : document->ImportTestFile(file);
    }
    void takeInLists(const QStringList& lists)
    {
        if (!lists.isEmpty())
            document->ImportSoilLaboTestLists(lists);
    }

    DeliveryTakeInScope scope;
    YesAnswerService& messages = scope.messages;
    TDataManager* document = scope.document;
};

// The folders the orders were found to differ in, always; of the others,
// every sixth (every twelfth for the chained orders), unless
// PELORUM_REALDATA_ALL is set (under the sanitizers all
// of them take minutes for each order); PELORUM_TAKEIN_ORDER_FOLDER names a
// single folder to sweep.
QStringList foldersToSweep(const QString& base, int step)
{
    const QStringList named = {
        QStringLiteral("18000103101301603"), QStringLiteral("18000187001690041"), QStringLiteral("18000230960905300"),
        QStringLiteral("18000210451801649"), QStringLiteral("18000238502103820"), QStringLiteral("18000230650904360"),
        QStringLiteral("18000230751503294"), QStringLiteral("18000210672004342"), QStringLiteral("18000231451405195"),
        QStringLiteral("18000210672000513"), QStringLiteral("18000134652001719"), QStringLiteral("18000230750903722"),
        QStringLiteral("18000230811902469"), QStringLiteral("18000239001180010"), QStringLiteral("18000210472001005"),
        QStringLiteral("18000210451801226"), QStringLiteral("18000230651900268"), QStringLiteral("18000238101901956"),
        QStringLiteral("18000238502000136"), QStringLiteral("18000210451704803"),
    };
    // One folder alone, to look into it.
    if (const QString one = qEnvironmentVariable("PELORUM_TAKEIN_ORDER_FOLDER"); !one.isEmpty())
        return {one};
    const bool all = qEnvironmentVariableIsSet("PELORUM_REALDATA_ALL");
    QStringList folders;
    const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (int n = 0; n < names.size(); ++n) {
        if (all || named.contains(names[n]) || n % step == 0)
            folders << names[n];
    }
    return folders;
}

TEST_P(TakeInOrder, GivesWhatTheFolderAloneGives)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const Order order = GetParam();
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    int swept = 0;
    const bool chained =
        order == Order::ListsSheetsLogsFirst || order == Order::SheetsLogsFirst || order == Order::ListsLogsFirst;
    for (const QString& id : foldersToSweep(base, chained ? 12 : 6)) {
        const QString folder = base + id;
        const QString index = deliveredFile(folder, QStringLiteral("BORING.XML"));
        if (index.isEmpty())
            continue;
        const QStringList lists = listsOf(folder);
        const QStringList sheets = deliverySheets(folder);
        const QStringList logs = deliveryLogs(folder);
        if ((listsBefore(order) && lists.isEmpty()) ||
            ((sheetsBefore(order) || order == Order::SheetsAfter) && sheets.isEmpty()) ||
            ((logsBefore(order) || order == Order::LogsAfter) && logs.isEmpty()))
            continue;
        SCOPED_TRACE(qPrintable(id));
        ++swept;
        document->Clear();
        messages.clear();
        document->ImportBoringFolder(index);
        takeInLists(lists);
        const Shape alone = shapeOf(document);
        const Cells cellsAlone = cellsOf(document);
        // These were found to be two projects or more in some order; each is
        // one.
        if (QStringList{QStringLiteral("18000210672000513"), QStringLiteral("18000134652001719"),
                        QStringLiteral("18000230750903722"), QStringLiteral("18000210451801649"),
                        QStringLiteral("18000230650904360")}
                .contains(id)) {
            EXPECT_EQ(alone.projects, 1);
        }
        const QStringList failedAlone = failuresOf(messages);
        const QStringList toldAlone = messages.texts();

        document->Clear();
        messages.clear();
        switch (order) {
        case Order::ListsFirst:
            takeInLists(lists);
            document->ImportBoringFolder(index);
            break;
        case Order::SheetsFirst:
            takeInEach(sheets, false);
            document->ImportBoringFolder(index);
            break;
        case Order::LogsFirst:
            takeInEach(logs, true);
            document->ImportBoringFolder(index);
            break;
        case Order::FolderTwice:
            document->ImportBoringFolder(index);
            document->ImportBoringFolder(index);
            break;
        case Order::LogsAfter:
            document->ImportBoringFolder(index);
            takeInEach(logs, true);
            break;
        case Order::SheetsAfter:
            document->ImportBoringFolder(index);
            takeInEach(sheets, false);
            break;
        case Order::ListsSheetsLogsFirst:
        case Order::SheetsLogsFirst:
        case Order::ListsLogsFirst:
            if (listsBefore(order))
                takeInLists(lists);
            if (sheetsBefore(order))
                takeInEach(sheets, false);
            takeInEach(logs, true);
            document->ImportBoringFolder(index);
            break;
        }
        if (!listsBefore(order))
            takeInLists(lists);
        EXPECT_EQ(shapeOf(document), alone) << orderName(order) << "\nalone:\n"
                                            << toldAlone.join(u'\n').toStdString() << "\nin this order:\n"
                                            << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(failuresOf(messages), failedAlone) << orderName(order);
        // Parts before the folder leave its samples and cells as the folder
        // alone makes them, the lists after it acting as they do after it.
        if (listsBefore(order) || sheetsBefore(order) || logsBefore(order)) {
            const Cells cells = cellsOf(document);
            EXPECT_TRUE(cells.samples == cellsAlone.samples)
                << orderName(order) << " samples:\n" << differences(cells.samples, cellsAlone.samples);
            EXPECT_TRUE(cells.rows == cellsAlone.rows)
                << orderName(order) << " cells:\n" << differences(cells.rows, cellsAlone.rows);
        }
        // Lists and sheets read no log: the folder after them asks about
        // none read before.
        if (order == Order::ListsFirst || order == Order::SheetsFirst) {
            for (const QString& text : messages.texts())
                EXPECT_FALSE(text.contains(QStringLiteral("すでに読み込まれています"))) << text.toStdString();
        }
    }
    EXPECT_GT(swept, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, TakeInOrder,
                         ::testing::Values(Order::ListsFirst, Order::SheetsFirst, Order::LogsFirst, Order::FolderTwice,
                                           Order::LogsAfter, Order::SheetsAfter, Order::ListsSheetsLogsFirst,
                                           Order::SheetsLogsFirst, Order::ListsLogsFirst),
                         [](const ::testing::TestParamInfo<Order>& info) {
                             return std::string(orderName(info.param));
                         });

} // namespace

namespace {

// The three ways the order once named a sample or filled a cell, each in
// both orders.
class TakeInOrderCase : public ::testing::Test {
protected:
    QString folderOf(const QString& realData, const char* id) const
    {
        return realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") + QString::fromLatin1(id);
    }
    // The texts of the key in the rows of the code at the sample.
    QStringList textsAt(const QString& code, const QString& sampleName, const QString& key) const
    {
        QStringList texts;
        std::shared_ptr<organize::TBasicTest> test = GetOrganizeManager(document)->GetTestByCode(code);
        for (int r = 0; test && r < test->GetDataCount(); ++r) {
            organize::TBasicData* row = test->GetData(r);
            const TSampleId* sample = document->GetSampleIdManager()->FindSample(row->GetSampleId());
            if (sample && sample->GetSampleName() == sampleName)
                texts << row->GetValueText(row->FindValueIndex(key));
        }
        return texts;
    }
    QString sampleAt(const QString& siteName, const char* top) const
    {
        TSampleIdManager* samples = document->GetSampleIdManager();
        TProjectSiteManager* projects = document->GetProjectSiteManager();
        for (int i = 0; i < samples->GetSampleCount(); ++i) {
            const TSampleId* sample = samples->GetSample(i);
            const TSite* site = projects->FindSite(sample->GetSiteId());
            if (site && site->GetName() == siteName && sample->GetStDepth().GetText() == QString::fromLatin1(top))
                return sample->GetSampleName();
        }
        return QStringLiteral("no sample");
    }

    // The folder's index and its lists taken in both ways round, check
    // after each.
    void inBothOrders(const QString& folder, const std::function<void()>& check)
    {
        const QString index = deliveredFile(folder, QStringLiteral("BORING.XML"));
        const QStringList lists = listsOf(folder);
        ASSERT_FALSE(lists.isEmpty());
        for (const bool listFirst : {false, true}) {
            SCOPED_TRACE(listFirst ? "the list first" : "the folder first");
            document->Clear();
            if (listFirst)
                document->ImportSoilLaboTestLists(lists);
            ASSERT_TRUE(document->ImportBoringFolder(index));
            if (!listFirst)
                document->ImportSoilLaboTestLists(lists);
            check();
        }
    }

    DeliveryTakeInScope scope;
    TDataManager* document = scope.document;
};

// 18000238101901956's list names BNO-2 at 3.00 first; its folder's sheets
// begin at 10.00 (the index lists a sheet at 3.00 that the delivery lacks).
// The list before the folder or after it, the sample at 10.00 is "BNO-2"
// and the one at 3.00 bears its depths, with the sheet's row under it.
TEST_F(TakeInOrderCase, ASecondSampleOfANumberIsNamedAsTheFolderAloneNamesIt)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = folderOf(realData, "18000238101901956");
    inBothOrders(folder, [&] {
        EXPECT_EQ(sampleAt(QStringLiteral("BNO-2"), "10.00"), QStringLiteral("BNO-2"));
        EXPECT_EQ(sampleAt(QStringLiteral("BNO-2"), "3.00"), QStringLiteral("BNO-2(3.00～3.25)"));
        EXPECT_EQ(sampleAt(QStringLiteral("BNO-2"), "13.00"), QStringLiteral("BNO-2(13.00～13.45)"));
        EXPECT_EQ(textsAt(QStringLiteral("A1223"), QStringLiteral("BNO-2"), QStringLiteral("sample_name")),
                  QStringList{QStringLiteral("BNO-2")});
        EXPECT_TRUE(textsAt(QStringLiteral("A1223"), QStringLiteral("BNO-2(10.00～10.45)"),
                            QStringLiteral("sample_name"))
                        .isEmpty());
    });
}

// 18000210451704803's T.4-1 has a liquid and plastic limit in its list and
// no sheet of them: its row names the test's method whether the folder
// comes before the list or after it.
TEST_F(TakeInOrderCase, AListsLiquidLimitRowNamesItsMethodInEitherOrder)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = folderOf(realData, "18000210451704803");
    inBothOrders(folder, [&] {
        EXPECT_EQ(textsAt(QStringLiteral("A1205"), QStringLiteral("T.4-1"), QStringLiteral("test_method")),
                  QStringList{QStringLiteral("土の液性限界・塑性限界試験")});
        EXPECT_EQ(textsAt(QStringLiteral("A1205"), QStringLiteral("T.4-1"), QStringLiteral("liquid_limit")),
                  QStringList{QStringLiteral("39.5")});
    });
}

// 18000210451801226's wet density sheet of S-2池底泥土 gives no water
// content; its list gives 55.20. After the sheet the list offers the wet
// density as held and the water content as readable, and takes it: the
// row is the one the list before the sheet leaves.
TEST_F(TakeInOrderCase, AGeneralValueIsOfferedAsHeldOnlyWhereTheRowHoldsIt)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = folderOf(realData, "18000210451801226");
    const QString sheet = folder + QStringLiteral("/TEST/SIT0001/TS001001.XML");
    const QString list = folder + QStringLiteral("/TEST/STS0001.XML");
    ASSERT_TRUE(QFileInfo(sheet).isFile());
    ASSERT_TRUE(QFileInfo(list).isFile());
    std::map<int32_t, int32_t> offered;
    takein::TLaboTestRunners runners;
    runners.CheckLaboTest = [&offered](bool, std::vector<takein::TLaboTestState>& records) {
        for (const takein::TLaboTestState& record : records) {
            if (record.sampleNumber != u"S-2池底泥土")
                continue;
            for (const takein::TLaboTestItemState& item : record.generalItems)
                offered[item.kind] = item.state;
        }
        return true;
    };
    takein::SetLaboTestRunners(runners);
    QStringList rows[2];
    for (const bool listFirst : {false, true}) {
        SCOPED_TRACE(listFirst ? "the list first" : "the sheet first");
        document->Clear();
        offered.clear();
        if (listFirst) {
            ASSERT_TRUE(document->ImportSoilLaboTestLists({list}));
        }
        ASSERT_TRUE(document->ImportTestFile(sheet));
        if (!listFirst) {
            ASSERT_TRUE(document->ImportSoilLaboTestLists({list}));
            EXPECT_EQ(offered[takein::LaboItemWetDensity], takein::LaboStateExisting);
            EXPECT_EQ(offered[takein::LaboItemWaterContent], takein::LaboStateReadable);
        }
        EXPECT_EQ(textsAt(QStringLiteral("A1225"), QStringLiteral("S-2池底泥土"), QStringLiteral("water_content")),
                  QStringList{QStringLiteral("55.20")});
        rows[listFirst ? 1 : 0] = cellsOf(document).rows;
    }
    EXPECT_EQ(rows[0], rows[1]) << differences(rows[1], rows[0]);
}

} // namespace
