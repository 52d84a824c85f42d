// Two deliveries in one document never merge: in either order, by their
// folders or their logs, each gives the project it gives alone, no file of
// one replaces the other's, no boring keeps another delivery's file, and no
// failure is told for a file that came in. A delivery carrying one file of
// another byte for byte is still its own; a sheet of a delivery kept
// elsewhere and corrected is asked about as the held one's replacement.

#include "Takeintestsupport.h"

#include "app/takein/Testfiletakein.h"
#include "common/Testsupport.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace takeintest;

namespace {

enum class Part { Folder, Logs, Sheets, Lists };

// The soil-laboratory lists of the delivery's "TEST" folder, in name order.
QStringList deliveryLists(const QString& folder)
{
    QStringList lists;
    const QString test = pathIn(folder, QStringLiteral("TEST"));
    if (test.isEmpty())
        return lists;
    for (const QFileInfo& file : QDir(test).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        QFile in(file.absoluteFilePath());
        if (file.suffix().toUpper() == u"XML" && in.open(QIODevice::ReadOnly) &&
            in.read(4096).contains("<SOILTESTLIST"))
            lists << file.absoluteFilePath();
    }
    return lists;
}

// What one project holds: its sites by kind, and the rows of every test by
// site, sample and code. Project names are left out: a second delivery of
// one survey name is numbered.
QString digestOf(TDataManager* document, int32_t projectId)
{
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    QStringList lines;
    for (int i = 0; i < projects->GetSiteCount(); ++i) {
        const TSite* site = projects->GetSite(i);
        if (site->GetProjectId() == projectId)
            lines << (site->GetType() == ecSiteType::boring ? QStringLiteral("boring ") : QStringLiteral("site ")) +
                         site->GetName();
    }
    std::map<QString, int> rows;
    TOrganizeManager* tests = GetOrganizeManager(document);
    for (int t = 0; tests && t < tests->GetTestCount(); ++t) {
        organize::TBasicTest* test = tests->GetTest(t);
        for (int r = 0; r < test->GetDataCount(); ++r) {
            const organize::TBasicData* row = test->GetData(r);
            const TSampleId* sample = row->GetSample();
            const TSite* site = projects->FindSite(sample ? sample->GetSiteId() : row->GetSiteId());
            if (site && site->GetProjectId() == projectId)
                ++rows[test->GetCode() + u' ' + site->GetName() + u' ' +
                       (sample ? sample->GetSampleName() : QStringLiteral("-"))];
        }
    }
    for (const auto& [key, count] : rows)
        lines << key + QStringLiteral(" x%1").arg(count);
    lines.sort();
    return lines.join(u'\n');
}

// The digests of the document's projects that hold a site, sorted.
QStringList digests(TDataManager* document)
{
    QStringList all;
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    for (int i = 0; i < projects->GetProjectCount(); ++i) {
        const QString digest = digestOf(document, projects->GetProject(i)->GetId());
        if (!digest.isEmpty())
            all << digest;
    }
    all.sort();
    return all;
}

class TwoDeliveries : public ::testing::Test {
protected:
    void takeIn(const QString& folder, Part part)
    {
        if (part == Part::Folder) {
            document->ImportBoringFolder(deliveredFile(folder, QStringLiteral("BORING.XML")));
            return;
        }
        if (part == Part::Logs) {
            for (const QString& log : deliveryLogs(folder))
                document->ImportBoringLogFile(log);
            return;
        }
        if (part == Part::Lists) {
            if (const QStringList lists = deliveryLists(folder); !lists.isEmpty())
                document->ImportSoilLaboTestLists(lists);
            return;
        }
        for (const QString& sheet : deliverySheets(folder))
            document->ImportTestFile(sheet);
    }

    // The part alone in an empty document.
    QStringList alone(const QString& folder, Part part)
    {
        document->Clear();
        messages.clear();
        takeIn(folder, part);
        return digests(document);
    }

    // Every project's delivered files are its own delivery's bytes: the
    // project that keeps a folder's index, or else one of its logs, is
    // compared with that folder.
    void expectEachKeepsItsOwn(const QStringList& folders)
    {
        TOriginalManager* originals = document->GetOriginalManager();
        for (int p = 0; p < originals->GetProjectCount(); ++p) {
            const original::TProject* record = originals->GetProject(p);
            QStringList best;
            bool matched = false;
            for (const QString& folder : folders) {
                QStringList faults;
                const QStringList kept = keptDeliveredFiles(document, record->GetProjectId(), folder, faults);
                if (kept.isEmpty())
                    continue;
                if (faults.isEmpty()) {
                    matched = true;
                    break;
                }
                if (best.isEmpty() || faults.size() < best.size())
                    best = faults;
            }
            if (!matched && !best.isEmpty())
                ADD_FAILURE() << "project " << record->GetProjectId() << " keeps another delivery's files:\n"
                              << best.join(u'\n').toStdString();
        }
    }

    // The first's part, then the second's, in one document: each is the
    // project it is alone, keeps only its own delivery's files, tells no
    // failure it does not tell alone and is not asked about as read before.
    void expectApart(const QString& first, Part firstPart, const QString& second, Part secondPart);

    DeliveryTakeInScope scope;
    YesAnswerService& messages = scope.messages;
    TDataManager* document = scope.document;
};

const char* partName(Part part)
{
    return part == Part::Folder ? "folder" : part == Part::Logs ? "logs" : part == Part::Lists ? "lists" : "sheets";
}

void TwoDeliveries::expectApart(const QString& first, Part firstPart, const QString& second, Part secondPart)
{
    SCOPED_TRACE(QStringLiteral("%1 %2, then %3 %4")
                     .arg(QFileInfo(first).fileName(), QString::fromLatin1(partName(firstPart)),
                          QFileInfo(second).fileName(), QString::fromLatin1(partName(secondPart)))
                     .toStdString());
    QStringList expected = alone(first, firstPart);
    QStringList failures = failuresOf(messages);
    expected += alone(second, secondPart);
    failures += failuresOf(messages);
    expected.sort();
    failures.sort();
    document->Clear();
    messages.clear();
    takeIn(first, firstPart);
    takeIn(second, secondPart);
    EXPECT_EQ(digests(document), expected) << messages.texts().join(u'\n').toStdString();
    QStringList told = failuresOf(messages);
    told.sort();
    EXPECT_EQ(told, failures);
    for (const QString& text : messages.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("すでに読み込まれています"))) << text.toStdString();
    expectEachKeepsItsOwn({first, second});
}

// Two deliveries whose survey names fold equal and whose logs share their
// file names: in both orders, each by its folder or its logs, each is the
// project it is alone.
TEST_F(TwoDeliveries, OfOneSurveyNameByFoldersOrLogsNeverMerge)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    const std::pair<const char*, const char*> pairs[] = {
        {"18000230751503294", "18000230961003591"},
        {"18000230650905479", "18000230650906491"},
    };
    for (const auto& [a, b] : pairs) {
        for (const bool swapped : {false, true}) {
            const QString first = base + QString::fromLatin1(swapped ? b : a);
            const QString second = base + QString::fromLatin1(swapped ? a : b);
            for (const Part firstPart : {Part::Folder, Part::Logs}) {
                for (const Part secondPart : {Part::Folder, Part::Logs})
                    expectApart(first, firstPart, second, secondPart);
            }
        }
    }
}

// Neighbouring public deliveries (their logs and sheets share the standard
// file names, BED0001.XML and BRG0001/TS001001.XML), each by its folder, its
// logs, its sheets or its lists, in both orders: each is the project it is
// alone. A sample of the pairs, all of them with PELORUM_REALDATA_ALL.
TEST_F(TwoDeliveries, NeighbouringDeliveriesByAnyPartNeverMerge)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    QStringList folders;
    for (const QString& id : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!deliveredFile(base + id, QStringLiteral("BORING.XML")).isEmpty())
            folders << base + id;
    }
    const bool all = qEnvironmentVariableIsSet("PELORUM_REALDATA_ALL");
    const int step = all ? 1 : 16;
    for (int i = 0; i + 1 < folders.size(); i += step) {
        for (const bool swapped : {false, true}) {
            const QString first = folders[swapped ? i + 1 : i];
            const QString second = folders[swapped ? i : i + 1];
            for (const Part firstPart : {Part::Folder, Part::Logs, Part::Sheets, Part::Lists}) {
                for (const Part secondPart : {Part::Folder, Part::Logs, Part::Sheets, Part::Lists})
                    expectApart(first, firstPart, second, secondPart);
            }
        }
    }
}

// A copy of one delivery carrying one file of another byte for byte, where
// that file is the first of its kind the other's project keeps (its first
// sheet, or its first log): the one shared file makes neither delivery the
// other's, whichever part of either (its lists included) comes first.
TEST_F(TwoDeliveries, ACopyCarryingTheFirstFileOfAnotherStaysApartInEveryOrder)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    const struct {
        const char* other;
        const char* copied;
        const char* shared;
    } cases[] = {
        {"18000210451702365", "18000210451704803", "TEST/BRG0002/TS001001.XML"},
        {"18000134652001719", "18000187001690041", "TEST/BRG0001/TS001001.XML"},
        {"18000187001690041", "18000187002320082", "DATA/BED0001.XML"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.copied);
        const QString other = base + QString::fromLatin1(one.other);
        const QString own = base + QString::fromLatin1(one.copied);
        const QString shared = QString::fromLatin1(one.shared);
        const QString from = pathIn(other, shared);
        ASSERT_FALSE(from.isEmpty());
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const QString copy = temp.filePath(QString::fromLatin1(one.copied));
        copyTree(own, copy);
        const QString into = pathIn(copy, shared);
        const QString target = into.isEmpty() ? copy + u'/' + shared : into;
        if (!into.isEmpty()) {
            ASSERT_TRUE(QFile::remove(target));
        }
        ASSERT_TRUE(QFile::copy(from, target));
        for (const bool copyFirst : {false, true}) {
            for (const Part firstPart : {Part::Folder, Part::Logs, Part::Sheets, Part::Lists}) {
                for (const Part secondPart : {Part::Folder, Part::Logs, Part::Sheets, Part::Lists})
                    expectApart(copyFirst ? copy : other, firstPart, copyFirst ? other : copy, secondPart);
            }
        }
    }
}

// 18000230651900268 by its logs, then its lists or its sheets: the list's
// rows of B.No.1 and its sheet TS001001 go to the boring No.1(別孔) that
// the ground-test index pairs their folder BRG0002 with, as in the folder
// alone, not to a site No.1 of their own without a log.
TEST_F(TwoDeliveries, ListsAndSheetsAfterTheLogsGoToTheBoringTheirFolderPairs)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230651900268");
    for (const Part after : {Part::Lists, Part::Sheets}) {
        SCOPED_TRACE(partName(after));
        document->Clear();
        messages.clear();
        takeIn(folder, Part::Logs);
        takeIn(folder, after);
        TSite* boring = siteNamed(document, QStringLiteral("No.1(別孔)"));
        ASSERT_NE(boring, nullptr);
        EXPECT_GT(rowsOfSite(document, QStringLiteral("A1216"), boring), 0);
        EXPECT_EQ(siteNamed(document, QStringLiteral("No.1")), nullptr) << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), 1);
    }
}

// A copy of 18000210451801649 that carries one file of 18000103101301603
// byte for byte, under that file's name: a log, or a sheet. Either order,
// the copy's logs alone after the other's folder, and the copy's logs or
// sheets alone before the other's folder or sheets, give each delivery's
// project as it is alone; nothing of the other is asked about or replaced.
TEST_F(TwoDeliveries, ACopyCarryingOneFileOfAnotherIsItsOwnDelivery)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    const QString other = base + QStringLiteral("18000103101301603");
    const QString own = base + QStringLiteral("18000210451801649");
    for (const QString& shared : {QStringLiteral("DATA/BED0001.XML"), QStringLiteral("TEST/BRG0001/TS001001.XML")}) {
        SCOPED_TRACE(shared.toStdString());
        const QString from = pathIn(other, shared);
        const QString into = pathIn(own, shared);
        ASSERT_FALSE(from.isEmpty());
        ASSERT_FALSE(into.isEmpty());
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const QString copy = temp.filePath(QStringLiteral("18000210451801649"));
        copyTree(own, copy);
        const QString target = copy + into.mid(own.size());
        ASSERT_TRUE(QFile::remove(target));
        ASSERT_TRUE(QFile::copy(from, target));

        const QStringList otherAlone = alone(other, Part::Folder);
        const QStringList otherLogsAlone = alone(other, Part::Logs);
        const QStringList otherSheetsAlone = alone(other, Part::Sheets);
        const QStringList copyAlone = alone(copy, Part::Folder);
        const QStringList copyLogsAlone = alone(copy, Part::Logs);
        const QStringList copySheetsAlone = alone(copy, Part::Sheets);
        const struct {
            QString first;
            Part firstPart;
            QString second;
            Part secondPart;
            QStringList expected;
        } orders[] = {
            {other, Part::Folder, copy, Part::Folder, otherAlone + copyAlone},
            {copy, Part::Folder, other, Part::Folder, copyAlone + otherAlone},
            {other, Part::Folder, copy, Part::Logs, otherAlone + copyLogsAlone},
            // The copy's parts before the other's folder or sheets: the one
            // file they share does not make the other's delivery theirs.
            {copy, Part::Logs, other, Part::Folder, copyLogsAlone + otherAlone},
            {copy, Part::Sheets, other, Part::Folder, copySheetsAlone + otherAlone},
            {copy, Part::Sheets, other, Part::Sheets, copySheetsAlone + otherSheetsAlone},
            {copy, Part::Logs, other, Part::Logs, copyLogsAlone + otherLogsAlone},
            {copy, Part::Folder, other, Part::Logs, copyAlone + otherLogsAlone},
            {copy, Part::Sheets, other, Part::Logs, copySheetsAlone + otherLogsAlone},
            {copy, Part::Logs, other, Part::Sheets, copyLogsAlone + otherSheetsAlone},
        };
        for (const auto& order : orders) {
            SCOPED_TRACE(QStringLiteral("%1 %2 then %3 %4")
                             .arg(order.first == other ? QStringLiteral("other") : QStringLiteral("copy"),
                                  QString::fromLatin1(partName(order.firstPart)),
                                  order.second == other ? QStringLiteral("other") : QStringLiteral("copy"),
                                  QString::fromLatin1(partName(order.secondPart)))
                             .toStdString());
            QStringList expected = order.expected;
            expected.sort();
            document->Clear();
            messages.clear();
            takeIn(order.first, order.firstPart);
            takeIn(order.second, order.secondPart);
            EXPECT_EQ(digests(document), expected) << messages.texts().join(u'\n').toStdString();
            EXPECT_EQ(failuresOf(messages), QStringList());
            for (const QString& text : messages.texts())
                EXPECT_FALSE(text.contains(QStringLiteral("すでに読み込まれています"))) << text.toStdString();
            expectEachKeepsItsOwn({other, copy});
        }
    }
}

// The sheet's bytes with the last decimal value of its data changed by one
// in its last digit.
QByteArray corrected(const QByteArray& sheet)
{
    static const QRegularExpression value(QStringLiteral(">(\\d+\\.\\d*[0-8])<"));
    const QString text = QString::fromLatin1(sheet);
    QRegularExpressionMatch last;
    for (auto it = value.globalMatch(text); it.hasNext();)
        last = it.next();
    if (!last.hasMatch())
        return QByteArray();
    QByteArray bytes = sheet;
    const qsizetype at = last.capturedEnd(1) - 1;
    bytes[at] = static_cast<char>(bytes[at] + 1);
    return bytes;
}

// A corrected delivery of the same survey taken in again after the first
// (its index the same, one sheet corrected) is asked about as read before
// and stays one project; a corrected sheet kept elsewhere, whose survey
// name differs from the delivery's, is asked about as the held sheet's
// replacement and gives no project or row more.
TEST_F(TwoDeliveries, ACorrectedReDeliveryOrSheetIsAskedAboutAsTheHeldOne)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    {
        SCOPED_TRACE("re-delivery");
        const QString first = base + QStringLiteral("18000103101301603");
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const QString copy = temp.filePath(QStringLiteral("18000103101301603"));
        copyTree(first, copy);
        const QString sheet = pathIn(copy, QStringLiteral("TEST/BRG0001/TS001001.XML"));
        ASSERT_FALSE(sheet.isEmpty());
        QFile in(sheet);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = corrected(in.readAll());
        in.close();
        ASSERT_FALSE(bytes.isEmpty());
        writeFile(sheet, bytes);
        const QStringList copyAlone = alone(copy, Part::Folder);
        document->Clear();
        messages.clear();
        takeIn(first, Part::Folder);
        takeIn(copy, Part::Folder);
        EXPECT_EQ(digests(document), copyAlone);
        EXPECT_TRUE(messages.texts().join(u'\n').contains(QStringLiteral("すでに読み込まれています")));
        EXPECT_EQ(failuresOf(messages), QStringList());

        // The corrected sheet kept elsewhere under another name, taken in
        // before the delivery: a sheet the delivery lacks by name, but a
        // test of its own, so the folder still joins its project.
        SCOPED_TRACE("corrected sheet elsewhere, then the folder");
        QTemporaryDir elsewhere;
        ASSERT_TRUE(elsewhere.isValid());
        writeFile(elsewhere.filePath(QStringLiteral("TS001001修正.XML")), bytes);
        const QStringList firstAlone = alone(first, Part::Folder);
        document->Clear();
        messages.clear();
        document->ImportTestFile(elsewhere.filePath(QStringLiteral("TS001001修正.XML")));
        takeIn(first, Part::Folder);
        EXPECT_EQ(digests(document).size(), firstAlone.size()) << digests(document).join(u'\n').toStdString();
        EXPECT_EQ(failuresOf(messages), QStringList());
    }
    for (const char* id : {"18000210472001005", "18000230650900268"}) {
        SCOPED_TRACE(id);
        const QString folder = base + QString::fromLatin1(id);
        QStringList sheets;
        QDirIterator walk(folder + QStringLiteral("/TEST"), {QStringLiteral("TS*.XML")}, QDir::Files,
                          QDirIterator::Subdirectories);
        while (walk.hasNext())
            sheets << walk.next();
        sheets.sort();
        if (sheets.isEmpty())
            continue;
        const auto second = std::find_if(sheets.begin(), sheets.end(), [](const QString& path) {
            return QFileInfo(path).fileName().toUpper() == u"TS001002.XML";
        });
        const QString sheet = second != sheets.end() ? *second : sheets.first();
        QFile in(sheet);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray original = in.readAll();
        const QByteArray bytes = corrected(original);
        if (bytes.isEmpty())
            continue;
        QTemporaryDir elsewhere;
        ASSERT_TRUE(elsewhere.isValid());
        const QString kept = elsewhere.filePath(QFileInfo(sheet).fileName());
        writeFile(kept, bytes);
        const QString copyOfOriginal = elsewhere.filePath(QStringLiteral("same/") + QFileInfo(sheet).fileName());
        QDir().mkpath(QFileInfo(copyOfOriginal).absolutePath());
        writeFile(copyOfOriginal, original);

        document->Clear();
        messages.clear();
        takeIn(folder, Part::Folder);
        const QStringList before = digests(document);
        // The delivered sheet kept elsewhere is the held file itself: said
        // to be held, never named a repeat of itself, and gives no row.
        messages.clear();
        document->ImportTestFile(copyOfOriginal);
        EXPECT_EQ(digests(document), before) << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(messages.texts(), QStringList{takein::HeldSheetMessage(QFileInfo(sheet).fileName())})
            << messages.texts().join(u'\n').toStdString();
        // So is it under another name.
        const QString renamed = elsewhere.filePath(QStringLiteral("copy_") + QFileInfo(sheet).fileName());
        writeFile(renamed, original);
        messages.clear();
        document->ImportTestFile(renamed);
        EXPECT_EQ(digests(document), before) << messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(messages.texts().join(u'\n').contains(QStringLiteral("同じ試験データ")))
            << messages.texts().join(u'\n').toStdString();
        // The corrected one under its own name asks to replace the held one.
        messages.clear();
        document->ImportTestFile(kept);
        EXPECT_EQ(digests(document), before);
        EXPECT_TRUE(messages.texts().join(u'\n').contains(QStringLiteral("置き換えますか")))
            << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(failuresOf(messages), QStringList());
    }
}

// No two public deliveries of alike-named surveys hold a sheet of one site,
// sample, code and file name: 18000210451702365 (B.No.2 / T.2-1 / A1202 /
// TS001001.XML) and a copy of it as another delivery would bring it (its
// survey written with a blank, another company, other densities, and none
// of its files byte for byte the original's). The corrected sheet of each,
// kept in a folder of its own, in both orders of the folders and after a
// save and reopen: the question names its own delivery's project, and yes
// replaces that delivery's sheet only.
TEST_F(TwoDeliveries, ACorrectedSheetOfAlikeNamedDeliveriesReplacesItsOwn)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString real = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210451702365");
    const QString sheetPath = QStringLiteral("TEST/BRG0002/TS001001.XML");
    if (pathIn(real, sheetPath).isEmpty())
        GTEST_SKIP() << "18000210451702365 has no " << sheetPath.toStdString() << " here";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString copy = temp.filePath(QStringLiteral("18000210451702365copy"));
    copyTree(real, copy);
    const QByteArray survey =
        QStringLiteral("平成29年度農村地域防災減災事業福井第2地区(福井地区)業務委託第1号").toUtf8();
    const QByteArray surveyOfCopy =
        QStringLiteral("平成29年度　農村地域防災減災事業福井第2地区(福井地区)業務委託第1号").toUtf8();
    QDirIterator walk(copy, {QStringLiteral("*.XML"), QStringLiteral("*.xml")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        in.close();
        bytes.replace(survey, surveyOfCopy);
        bytes.replace(QStringLiteral("株式会社田中地質コンサルタント").toUtf8(),
                      QStringLiteral("株式会社北陸土質").toUtf8());
        bytes += "<!-- another delivery -->\n";
        writeFile(path, bytes);
    }
    const auto bytesOf = [](const QString& path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    const QString copySheet = pathIn(copy, sheetPath);
    QByteArray copyBytes = bytesOf(copySheet);
    copyBytes.replace("<土粒子の密度>2.723</土粒子の密度>", "<土粒子の密度>2.701</土粒子の密度>");
    copyBytes = withElementText(copyBytes, QStringLiteral("土粒子密度の平均値"), QStringLiteral("2.713"));
    ASSERT_FALSE(copyBytes.isEmpty());
    writeFile(copySheet, copyBytes);
    struct Delivery {
        QString folder;
        QString corrected;
    };
    Delivery deliveries[2] = {{real, {}}, {copy, {}}};
    for (int i = 0; i < 2; ++i) {
        const QByteArray corrected = withElementText(bytesOf(pathIn(deliveries[i].folder, sheetPath)),
                                                     QStringLiteral("土粒子密度の平均値"), QStringLiteral("2.800"));
        ASSERT_FALSE(corrected.isEmpty());
        deliveries[i].corrected = temp.filePath(QStringLiteral("kept%1/TS001001.XML").arg(i));
        writeFile(deliveries[i].corrected, corrected);
    }
    // Projects by id: a take-in may put the document back as it was.
    const auto projectOf = [&](const Delivery& delivery) -> int32_t {
        TProjectSiteManager* projects = document->GetProjectSiteManager();
        for (int i = 0; i < projects->GetProjectCount(); ++i) {
            QStringList faults;
            if (keptDeliveredFiles(document, projects->GetProject(i)->GetId(), delivery.folder, faults)
                    .contains(QStringLiteral("BORING.XML")) &&
                !faults.join(u'\n').contains(QStringLiteral("BORING.XML")))
                return projects->GetProject(i)->GetId();
        }
        return -1;
    };
    const auto nameOf = [&](int32_t project) {
        const TProject* found = document->GetProjectSiteManager()->FindProject(project);
        return found ? found->GetName() : QStringLiteral("(none)");
    };
    const auto changed = [&](int32_t project, const Delivery& delivery) {
        QStringList faults;
        keptDeliveredFiles(document, project, delivery.folder, faults);
        return faults;
    };
    const QString file = QStringLiteral("TS001001.XML");
    const QString saved = temp.filePath(QStringLiteral("alike.gxr"));
    for (const bool reopen : {false, true}) {
        for (const int first : {0, 1}) {
            for (const int own : {0, 1}) {
                SCOPED_TRACE(QStringLiteral("%1 first, the corrected sheet of %2%3")
                                 .arg(first == 0 ? QStringLiteral("the delivery") : QStringLiteral("the copy"),
                                      own == 0 ? QStringLiteral("the delivery") : QStringLiteral("the copy"),
                                      reopen ? QStringLiteral(", after a save and reopen") : QString())
                                 .toStdString());
                document->Clear();
                messages.clear();
                takeIn(deliveries[first].folder, Part::Folder);
                takeIn(deliveries[1 - first].folder, Part::Folder);
                if (reopen) {
                    ASSERT_TRUE(document->SaveToFile(saved));
                    document->Clear();
                    ASSERT_TRUE(document->Open(saved));
                }
                const int32_t ownProject = projectOf(deliveries[own]);
                const int32_t otherProject = projectOf(deliveries[1 - own]);
                ASSERT_NE(ownProject, -1) << messages.texts().join(u'\n').toStdString();
                ASSERT_NE(otherProject, -1) << messages.texts().join(u'\n').toStdString();
                ASSERT_NE(ownProject, otherProject);
                ASSERT_EQ(changed(ownProject, deliveries[own]), QStringList());
                ASSERT_EQ(changed(otherProject, deliveries[1 - own]), QStringList());
                messages.clear();
                document->ImportTestFile(deliveries[own].corrected);
                EXPECT_EQ(messages.texts(), QStringList{takein::ReplaceSheetQuestion(file, file, nameOf(ownProject))});
                const QStringList replaced = changed(ownProject, deliveries[own]);
                EXPECT_EQ(replaced.size(), 1) << replaced.join(u'\n').toStdString();
                EXPECT_TRUE(replaced.join(u'\n').contains(sheetPath)) << replaced.join(u'\n').toStdString();
                EXPECT_EQ(changed(otherProject, deliveries[1 - own]), QStringList());
                EXPECT_EQ(failuresOf(messages), QStringList());
            }
        }
    }
}

} // namespace

namespace {

// Every exchange file of the folder (any depth) with the survey name of its
// title set to name: "調査名" of logs and lists, "調査件名" of sheets.
void renameSurvey(const QString& folder, const QString& name)
{
    QDirIterator walk(folder, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        if (QFileInfo(path).suffix().toUpper() != u"XML")
            continue;
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        in.close();
        QByteArray changed = withElementText(bytes, QStringLiteral("調査名"), name);
        if (changed.isEmpty())
            changed = withElementText(bytes, QStringLiteral("調査件名"), name);
        if (!changed.isEmpty()) {
            ASSERT_TRUE(QFile::remove(path));
            writeFile(path, changed);
        }
    }
}

} // namespace

// A delivery's lists, then the logs of another whose survey name folds
// equal to the lists', then the first delivery's folder: the lists' project
// is known by the lists it keeps, so the logs make a project of their own
// and the folder joins its lists' project. Each is the project its parts
// give without the other,
// also for a copy of 18000210451702365 named as 18000230961003591's survey:
// its list rows of B.No.2 and B.No.3 stay in its own project.
TEST_F(TwoDeliveries, AProjectListsMadeIsKnownByItsLists)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    const QString logs = base + QStringLiteral("18000230961003591");
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString renamed = temp.filePath(QStringLiteral("18000210451702365"));
    copyTree(base + QStringLiteral("18000210451702365"), renamed);
    renameSurvey(renamed, QStringLiteral("(県単）道路改良工事 測量・調査・設計業務委託"));
    for (const QString& lists : QStringList{base + QStringLiteral("18000230751503294"), renamed}) {
        SCOPED_TRACE(lists.toStdString());
        ASSERT_FALSE(deliveryLists(lists).isEmpty());
        // The lists and the folder alone, and the logs alone.
        alone(lists, Part::Lists);
        takeIn(lists, Part::Folder);
        QStringList expected = digests(document);
        expected += alone(logs, Part::Logs);
        expected.sort();
        document->Clear();
        messages.clear();
        takeIn(lists, Part::Lists);
        takeIn(logs, Part::Logs);
        takeIn(lists, Part::Folder);
        // Joined, so that a fault shows which rows went where.
        EXPECT_EQ(digests(document).join(QStringLiteral("\n--\n")).toStdString(),
                  expected.join(QStringLiteral("\n--\n")).toStdString())
            << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(failuresOf(messages), QStringList());
        expectEachKeepsItsOwn({lists, logs});
    }
}

// A project file saved before lists were kept holds no list of a project
// lists made: it opens without a word, and the delivery's folder after it
// joins the project by the survey name its list gives, as before.
TEST_F(TwoDeliveries, AListsProjectOfAnOlderFileStillJoinsItsFolder)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230751503294");
    const QStringList expected = alone(folder, Part::Folder);
    document->Clear();
    messages.clear();
    takeIn(folder, Part::Lists);
    // As an older build leaves it: the lists' entries dropped.
    for (const QString& name : archiveNames(document)) {
        if (name.contains(QStringLiteral("/BORING/TEST/")) && name.count(u'/') == 4) {
            ASSERT_TRUE(document->GetArchive()->DeleteEntry(name));
        }
    }
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath(QStringLiteral("older.gxr"));
    ASSERT_TRUE(document->SaveToFile(file));
    document->Clear();
    messages.clear();
    ASSERT_TRUE(document->Open(file));
    EXPECT_EQ(messages.texts(), QStringList());
    takeIn(folder, Part::Folder);
    EXPECT_EQ(digests(document), expected) << messages.texts().join(u'\n').toStdString();
}

// A list that cannot be read, beside its delivery's folder taken in before:
// one message names it with its cause, and the project stays as it was.
TEST_F(TwoDeliveries, AListThatDoesNotReadIsToldOnceAndChangesNothing)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString own = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230751503294");
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString copy = temp.filePath(QStringLiteral("18000230751503294"));
    copyTree(own, copy);
    const QStringList lists = deliveryLists(copy);
    ASSERT_FALSE(lists.isEmpty());
    QFile in(lists.front());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();
    const struct {
        const char* what;
        QByteArray broken;
    } cases[] = {
        {"cut short", bytes.left(bytes.size() / 2)},
        {"no tests", withElementText(bytes, QStringLiteral("SOILTESTLIST"), QString()).isEmpty()
                         ? bytes.left(bytes.indexOf("<試験情報>")) + "</SOILTESTLIST>\r\n"
                         : QByteArray()},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        ASSERT_FALSE(one.broken.isEmpty());
        document->Clear();
        messages.clear();
        takeIn(own, Part::Folder);
        const QStringList before = digests(document);
        const int projects = document->GetProjectSiteManager()->GetProjectCount();
        const QString broken = temp.filePath(QStringLiteral("broken/TEST/") + QFileInfo(lists.front()).fileName());
        QFile::remove(broken);
        writeFile(broken, one.broken);
        messages.clear();
        document->ImportSoilLaboTestLists({broken});
        EXPECT_EQ(digests(document), before);
        EXPECT_EQ(document->GetProjectSiteManager()->GetProjectCount(), projects);
        const QStringList told = messages.texts();
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told.front().contains(QFileInfo(broken).fileName())) << told.front().toStdString();
    }
}
