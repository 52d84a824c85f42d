// What a ground-test index says of a sheet or a site, against what the
// delivery holds: a sheet listed under another test's code, two sheets of one
// sample and code, a test site of its own bearing a boring's name, and a
// listed name that is no regular file.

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
#include "exchange/Testdatasummary.h"
#include "organize/Basicdata.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace takeintest;
using quarn::platform::Answer;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

class GroundTestEntry : public ::testing::Test {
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

    // Boring B-1 with its log; its tests go into TEST/BRG0001.
    void writeBoring()
    {
        writeFile(root + QStringLiteral("/DATA/BED0001.XML"),
                  bedXml(QStringLiteral("調査A"), QStringLiteral("B-1"), sptGroup(QStringLiteral("1.00"), 10, 300)));
        writeFile(root + QStringLiteral("/BORING.XML"),
                  boringIndexXml({{QStringLiteral("B-1"), QStringLiteral("BED0001.XML"), QString()}}));
    }

    void writeSheet(const QString& folder, const QString& name, const SheetFields& sheet)
    {
        writeFile(root + QStringLiteral("/TEST/") + folder + u'/' + name, dataSheetXml(sheet));
    }

    bool takeIn() { return document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")); }

    // The stored sheets of a site's record: (code, file name, sample name).
    std::vector<std::tuple<QString, QString, QString>> records(TSite* site)
    {
        std::vector<std::tuple<QString, QString, QString>> out;
        if (!site)
            return out;
        TOriginalManager* originals = document->GetOriginalManager();
        const original::TSite* record = site->GetType() == ecSiteType::boring
                                            ? static_cast<const original::TSite*>(originals->FindBoring(site->GetId()))
                                            : originals->FindSiteRecord(site->GetId());
        for (int i = 0; record && i < record->GetTestCount(); ++i) {
            const original::TTest* test = record->GetTest(i);
            const TSampleId* sample = document->GetSampleIdManager()->FindSample(test->GetSampleId());
            out.emplace_back(test->GetCode(), test->GetXmlFile(), sample ? sample->GetSampleName() : QString());
        }
        return out;
    }

    QByteArray storedSheet(TSite* site, const QString& file)
    {
        TOriginalManager* originals = document->GetOriginalManager();
        const original::TSite* record = originals->FindBoring(site->GetId());
        if (!record)
            record = originals->FindSiteRecord(site->GetId());
        for (int i = 0; record && i < record->GetTestCount(); ++i) {
            if (record->GetTest(i)->GetXmlFile() == file) {
                QByteArray bytes;
                document->GetArchive()->ReadEntry(record->GetTest(i)->GetXmlEntry(), bytes, true);
                return bytes;
            }
        }
        return QByteArray();
    }

    // A sheet with a data part of its own; company and serial (in the
    // title) as given.
    void writeSheetWithData(const QString& folder, const QString& name, const SheetFields& sheet, const QString& mass,
                            const QString& company = QStringLiteral("業者"), const QString& serial = QString())
    {
        QString text = QString::fromUtf8(dataSheetXml(sheet));
        text.replace(QStringLiteral("<調査業者名>業者</調査業者名>"),
                     QStringLiteral("<調査業者名>") + company + QStringLiteral("</調査業者名>"));
        if (!serial.isEmpty())
            text.replace(QStringLiteral("<上端深度>"),
                         QStringLiteral("<試料連番>") + serial + QStringLiteral("</試料連番><上端深度>"));
        text.replace(QStringLiteral("<試験情報></試験情報>"),
                     QStringLiteral("<試験情報><容器><容器No>7</容器No><湿潤質量>") + mass +
                         QStringLiteral("</湿潤質量></容器></試験情報>"));
        writeFile(root + QStringLiteral("/TEST/") + folder + u'/' + name, text.toUtf8());
    }

    // Whether the site's record of the file links a row.
    bool linksRow(TSite* site, const QString& file)
    {
        TOriginalManager* originals = document->GetOriginalManager();
        const original::TSite* record = originals->FindBoring(site->GetId());
        organize::TSimpleTest* test = simpleTest(document, QStringLiteral("A1203"));
        for (int i = 0; record && test && i < record->GetTestCount(); ++i) {
            const original::TTest* stored = record->GetTest(i);
            if (stored->GetXmlFile() == file)
                return !quarn::IsNoValue(stored->GetTestDataId()) && test->FindData(stored->GetTestDataId());
        }
        return false;
    }

    QTemporaryDir dir;
    QString root;
    TDataManager* document = nullptr;
};

using Record = std::tuple<QString, QString, QString>;

// The sheet's own code decides its test. TS001002 is listed as a liquid
// limit test of T-1, as TS001001 is, but is a water-content sheet: it must
// not be taken for TS001001's record. TS001003 is listed as a grain-size
// test with nothing to collide with. Two water-content sheets of one sample
// with other data (TS001004, TS001005) are two tests. The index's code is named once per
// sheet that disagrees; a second take-in doubles nothing.
TEST_F(GroundTestEntry, ASheetIsTakenInByItsOwnCodeAndNeverAsAnotherFilesRecord)
{
    writeBoring();
    const QString folder = QStringLiteral("BRG0001");
    const SheetFields liquid{"A1205", "調査A", "B-1", folder, "T-1", "1.00", "1.50"};
    const SheetFields water{"A1203", "調査A", "B-1", folder, "T-1", "1.00", "1.50"};
    const SheetFields water2{"A1203", "調査A", "B-1", folder, "T-2", "2.00", "2.50"};
    const SheetFields water3{"A1203", "調査A", "B-1", folder, "T-3", "3.00", "3.50"};
    SheetFields listedAsGrain = water2;
    listedAsGrain.code = QStringLiteral("A1204");
    writeSheet(folder, "TS001001.XML", liquid);
    writeSheet(folder, "TS001002.XML", water);
    writeSheet(folder, "TS001003.XML", water2);
    writeSheetWithData(folder, "TS001004.XML", water3, "30.100");
    writeSheetWithData(folder, "TS001005.XML", water3, "30.200");
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"),
              groundTestXml({{"B-1",
                              folder,
                              "BED0001.XML",
                              "",
                              "",
                              {liquid, liquid, listedAsGrain, water3, water3},
                              {"TS001001.XML", "TS001002.XML", "TS001003.XML", "TS001004.XML", "TS001005.XML"}}}));

    const std::vector<Record> expected{{"A1205", "TS001001.XML", "T-1"},
                                       {"A1203", "TS001002.XML", "T-1"},
                                       {"A1203", "TS001003.XML", "T-2"},
                                       {"A1203", "TS001004.XML", "T-3"},
                                       {"A1203", "TS001005.XML", "T-3"}};
    const QString warning =
        skipWarning({}, {QStringLiteral("B-1: 試験一覧(GRNDTST.XML)と試験コードが異なる試験 2 件は、"
                                        "ファイルの試験コードで取り込みました"),
                         QStringLiteral("  TS001002.XML(一覧 A1205、ファイル A1203)"),
                         QStringLiteral("  TS001003.XML(一覧 A1204、ファイル A1203)")});
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        messages().clear();
        if (round == 2)
            messages().scriptAnswer(Answer::Yes);
        ASSERT_TRUE(takeIn());
        EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
        EXPECT_EQ(document->GetLoadWarnings(), QStringList{warning});
        TSite* boring = siteNamed(document, QStringLiteral("B-1"));
        ASSERT_NE(boring, nullptr);
        EXPECT_EQ(records(boring), expected);
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1205"), boring), 1);
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1203"), boring), 4);
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1204"), boring), 0);
        for (const char* name : {"TS001001.XML", "TS001002.XML", "TS001003.XML", "TS001004.XML", "TS001005.XML"})
            EXPECT_EQ(storedSheet(boring, QString::fromLatin1(name)),
                      readFile(root + QStringLiteral("/TEST/BRG0001/") + QString::fromLatin1(name)))
                << name;
    }
}

// A sheet delivered twice: the same test data of one sample and code under
// another file, whose title differs only in the company's name and the
// sample's serial (TS002001, unlisted as the second serial's sheets are, and
// TS001003/TS002003, both listed). Each is kept byte for byte, gives no
// second row and is named once as a repeat of the other file. A sheet of the
// same sample with other data (TS001002, a second evaluation) and one with
// the same data at other depths (TS001004) keep rows of their own. Saved,
// opened and taken in again, nothing doubles.
TEST_F(GroundTestEntry, ASheetDeliveredTwiceIsKeptButGivesOneRow)
{
    writeBoring();
    const QString folder = QStringLiteral("BRG0001");
    const SheetFields first{"A1203", "調査A", "B-1", folder, "T-1", "1.00", "1.50"};
    const SheetFields other{"A1203", "調査A", "B-1", folder, "T-2", "2.00", "2.50"};
    const SheetFields deeper{"A1203", "調査A", "B-1", folder, "T-2", "2.00", "2.60"};
    writeSheetWithData(folder, "TS001001.XML", first, "52.375", "業者", "001");
    writeSheetWithData(folder, "TS002001.XML", first, "52.375", "業者 B", "002");
    writeSheetWithData(folder, "TS001002.XML", first, "61.840", "業者", "001");
    writeSheetWithData(folder, "TS001003.XML", other, "26.150");
    writeSheetWithData(folder, "TS002003.XML", other, "26.150", "業者　B");
    writeSheetWithData(folder, "TS001004.XML", deeper, "26.150");
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"),
              groundTestXml({{"B-1",
                              folder,
                              "BED0001.XML",
                              "",
                              "",
                              {first, first, other, other, deeper},
                              {"TS001001.XML", "TS001002.XML", "TS001003.XML", "TS002003.XML", "TS001004.XML"}}}));
    const QString warning = skipWarning(
        {}, {QStringLiteral("B-1: ほかの試験ファイルと同じ試験データの試験 2 件は、ファイルを保存しましたが、"
                            "行を加えませんでした"),
             QStringLiteral("  TS002003.XML(TS001003.XMLと同じ試験データ)"),
             QStringLiteral("  TS002001.XML(TS001001.XMLと同じ試験データ)")});
    const QStringList all{"TS001001.XML", "TS001002.XML", "TS001003.XML",
                          "TS001004.XML", "TS002001.XML", "TS002003.XML"};
    const QString project = dir.path() + QStringLiteral("/repeats.gxr");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 2) {
            ASSERT_TRUE(document->SaveToFile(project));
            document->Clear();
            ASSERT_TRUE(document->Open(project));
        }
        messages().clear();
        if (round == 2)
            messages().scriptAnswer(Answer::Yes);
        ASSERT_TRUE(takeIn());
        EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
        EXPECT_EQ(document->GetLoadWarnings(), QStringList{warning});
        TSite* boring = siteNamed(document, QStringLiteral("B-1"));
        ASSERT_NE(boring, nullptr);
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1203"), boring), 4);
        EXPECT_EQ(records(boring).size(), 6u);
        for (const QString& name : all) {
            EXPECT_EQ(storedSheet(boring, name), readFile(root + QStringLiteral("/TEST/BRG0001/") + name))
                << qPrintable(name);
            EXPECT_EQ(linksRow(boring, name), !name.startsWith(QStringLiteral("TS002"))) << qPrintable(name);
        }
    }
}

// A test site of its own (no exchange file) named as boring B-1 is: its
// sheets go to a site of its own, named after its folder too, and the boring
// keeps its rows; two test sites of one name in two folders are two sites.
// Taken in again, the same sites are found by their folders.
TEST_F(GroundTestEntry, ATestSiteNamedLikeABoringGetsASiteOfItsOwn)
{
    writeBoring();
    const SheetFields boringSheet{"A1203", "調査A", "B-1", "BRG0001", "T-1", "1.00", "1.50"};
    const SheetFields siteSheet{"A1202", "調査A", "B-1", "SIT0001", "S-1", "0.25", "1.65"};
    const SheetFields p1{"A1203", "調査A", "P-1", "SIT0002", "P-1", "1.00", "1.50"};
    const SheetFields p2{"A1203", "調査A", "P-1", "SIT0003", "P-1", "1.00", "1.50"};
    writeSheet("BRG0001", "TS001001.XML", boringSheet);
    writeSheet("SIT0001", "TS001001.XML", siteSheet);
    writeSheet("SIT0002", "TS001001.XML", p1);
    writeSheet("SIT0003", "TS001001.XML", p2);
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"),
              groundTestXml({{"B-1", "BRG0001", "BED0001.XML", "", "", {boringSheet}, {"TS001001.XML"}},
                             {"B-1", "SIT0001", "", "", "", {siteSheet, siteSheet}, {"TS001001.XML", "TS001009.XML"}},
                             {"P-1", "SIT0002", "", "", "", {p1}, {"TS001001.XML"}},
                             {"P-1", "SIT0003", "", "", "", {p2}, {"TS001001.XML"}}}));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        messages().clear();
        if (round == 2)
            messages().scriptAnswer(Answer::Yes);
        ASSERT_TRUE(takeIn());
        EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
        // What is left out of the test site is told under the name it has.
        EXPECT_EQ(document->GetLoadWarnings(),
                  QStringList{skipWarning({QStringLiteral("B-1(SIT0001): 試験ファイル 1 件が見つかりません"),
                                           QStringLiteral("  TS001009.XML")})});
        EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), 4);
        TSite* boring = siteNamed(document, QStringLiteral("B-1"));
        ASSERT_NE(boring, nullptr);
        EXPECT_EQ(boring->GetType(), ecSiteType::boring);
        EXPECT_EQ(records(boring), (std::vector<Record>{{"A1203", "TS001001.XML", "T-1"}}));
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1203"), boring), 1);
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1202"), boring), 0);
        TSite* own = siteNamed(document, QStringLiteral("B-1(SIT0001)"));
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->GetType(), ecSiteType::site);
        EXPECT_EQ(records(own), (std::vector<Record>{{"A1202", "TS001001.XML", "S-1"}}));
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1202"), own), 1);
        EXPECT_EQ(storedSheet(own, QStringLiteral("TS001001.XML")),
                  readFile(root + QStringLiteral("/TEST/SIT0001/TS001001.XML")));
        for (const char* name : {"P-1", "P-1(SIT0003)"}) {
            TSite* site = siteNamed(document, QString::fromUtf8(name));
            ASSERT_NE(site, nullptr) << name;
            EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1203"), site), 1) << name;
        }
    }
}

// A listed sheet that is a link to a device, and one lying unlisted beside
// it, are each named once, as what they are; nothing else is said of them
// and the folder's other sheet is taken in.
TEST_F(GroundTestEntry, AListedNameThatIsNoRegularFileIsNamedOnceAsSuch)
{
    writeBoring();
    const SheetFields sheet{"A1203", "調査A", "B-1", "BRG0001", "T-1", "1.00", "1.50"};
    writeSheet("BRG0001", "TS001001.XML", sheet);
    const QString folder = root + QStringLiteral("/TEST/BRG0001/");
    ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(folder + QStringLiteral("TS001002.XML")).constData()), 0);
    ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(folder + QStringLiteral("TS009001.XML")).constData()), 0);
    writeFile(
        root + QStringLiteral("/TEST/GRNDTST.XML"),
        groundTestXml({{"B-1", "BRG0001", "BED0001.XML", "", "", {sheet, sheet}, {"TS001001.XML", "TS001002.XML"}}}));
    ASSERT_TRUE(takeIn());
    EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
    EXPECT_EQ(document->GetLoadWarnings(),
              QStringList{skipWarning({QStringLiteral("B-1: 通常のファイルではないため、試験 2 件を読みません"),
                                       QStringLiteral("  TS001002.XML"), QStringLiteral("  TS009001.XML")})});
    TSite* boring = siteNamed(document, QStringLiteral("B-1"));
    ASSERT_NE(boring, nullptr);
    EXPECT_EQ(records(boring), (std::vector<Record>{{"A1203", "TS001001.XML", "T-1"}}));
}

} // namespace

// A soil-test list in TEST that no site of the index names (a folder's one
// list beside an index of version 1.20), and the lists of a TEST folder
// without an index, are not read by the folder's take-in: each is named once
// with the way to take it in, while a site's own list is kept unnamed. A
// list of the older form, which that way refuses, is named with the
// refusal's words instead.
TEST_F(GroundTestEntry, ListsTheTakeInDoesNotReadAreNamedOnce)
{
    const QByteArray list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOILTESTLIST DTD_version=\"3.00\"/>\n";
    const QByteArray older = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOILTESTLIST DTD_version=\"2.10\"/>\n";
    const QString folder = QStringLiteral("BRG0001");
    const SheetFields water{"A1203", "調査A", "B-1", folder, "T-1", "1.00", "1.50"};
    const QString hint = QStringLiteral("(「室内土質試験一覧取り込み」で取り込めます)");
    const QString olderLine =
        QStringLiteral("TEST: 土質試験結果一覧表 2 件は読みません(土質試験一覧の形式(DTD 2.10)は読み込めません)");
    for (const bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex);
        document->Clear();
        QDir(root).removeRecursively();
        writeBoring();
        writeSheet(folder, "TS001001.XML", water);
        writeFile(root + QStringLiteral("/TEST/STB0001.XML"), list);
        writeFile(root + QStringLiteral("/TEST/STLIST.XML"), list);
        writeFile(root + QStringLiteral("/TEST/STOLD1.XML"), older);
        writeFile(root + QStringLiteral("/TEST/STOLD2.XML"), older);
        // Not a list: no line of its own.
        writeFile(root + QStringLiteral("/TEST/README.XML"), "<?xml version=\"1.0\"?>\n<NOTE/>\n");
        QString line;
        if (withIndex) {
            writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"),
                      groundTestXml({{"B-1", folder, "BED0001.XML", "STB0001.XML", "", {water}, {"TS001001.XML"}}}));
            line = QStringLiteral("TEST: 試験一覧(GRNDTST.XML)でどの地点にも結び付けられていない土質試験結果一覧表 1 "
                                  "件は読みません") +
                   hint;
        } else {
            line = QStringLiteral("TEST: 試験一覧(GRNDTST.XML)がないため、土質試験結果一覧表 2 件は読みません") + hint;
        }
        messages().clear();
        ASSERT_TRUE(takeIn());
        EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
        QStringList lines = withIndex
                                ? QStringList{line, QStringLiteral("  STLIST.XML")}
                                : QStringList{line, QStringLiteral("  STB0001.XML"), QStringLiteral("  STLIST.XML")};
        lines << olderLine << QStringLiteral("  STOLD1.XML") << QStringLiteral("  STOLD2.XML");
        EXPECT_EQ(document->GetLoadWarnings(), QStringList{skipWarning(lines)});
        TSite* boring = siteNamed(document, QStringLiteral("B-1"));
        ASSERT_NE(boring, nullptr);
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1203"), boring), 1);

        // The lists named as the list take-in's: it reads the one of the
        // later form and refuses the older one with the reason named above.
        const QString readable = root + QStringLiteral("/TEST/STLIST.XML");
        const QString refused = root + QStringLiteral("/TEST/STOLD1.XML");
        EXPECT_TRUE(quarn::SoilTestListFormRefusal(readable).isEmpty());
        EXPECT_EQ(quarn::SoilTestListFormRefusal(refused),
                  QStringLiteral("土質試験一覧の形式(DTD 2.10)は読み込めません"));
        messages().clear();
        EXPECT_FALSE(document->ImportSoilLaboTestLists({refused}));
        EXPECT_EQ(messages().messages(), QStringList{quarn::SoilTestListFormRefusal(refused) + u'(' +
                                                     QDir::toNativeSeparators(refused) + u')'});
    }
}

// A TEST folder copied into itself (TEST/TEST, as one public delivery has
// it): the index and the sheets are read from there, and the take-in says so.
TEST_F(GroundTestEntry, ATestFolderCopiedIntoItselfIsReadWhereTheIndexIs)
{
    writeBoring();
    const SheetFields water{"A1203", "調査A", "B-1", "BRG0001", "T-1", "1.00", "1.50"};
    writeSheet(QStringLiteral("TEST/BRG0001"), "TS001001.XML", water);
    writeFile(root + QStringLiteral("/TEST/TEST/GRNDTST.XML"),
              groundTestXml({{"B-1", "BRG0001", "BED0001.XML", "", "", {water}, {"TS001001.XML"}}}));
    ASSERT_TRUE(takeIn());
    EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
    EXPECT_EQ(
        document->GetLoadWarnings(),
        QStringList{QStringLiteral(
            "TESTフォルダーの中の TEST フォルダーに試験一覧(GRNDTST.XML)があるため、そこから試験を取り込みました")});
    TSite* boring = siteNamed(document, QStringLiteral("B-1"));
    ASSERT_NE(boring, nullptr);
    EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1203"), boring), 1);
    EXPECT_EQ(storedSheet(boring, QStringLiteral("TS001001.XML")),
              readFile(root + QStringLiteral("/TEST/TEST/BRG0001/TS001001.XML")));
}

namespace {

// Two sheets of one sample and code with other data (a test made twice),
// chosen together: the second is no held test for the first, as in the
// folder's take-in, so each keeps its row and nothing is said; chosen one
// after the other (two commands) the second is told to be another test.
TEST_F(GroundTestEntry, SheetsChosenTogetherAreNeverHeldForEachOther)
{
    const QString folder = QStringLiteral("BRG0001");
    const SheetFields sheet{"A1203", "調査A", "B-1", folder, "T-1", "1.00", "1.50"};
    writeSheetWithData(folder, "TS001001.XML", sheet, "52.375");
    writeSheetWithData(folder, "TS001002.XML", sheet, "61.840");
    const QStringList files{root + QStringLiteral("/TEST/BRG0001/TS001001.XML"),
                            root + QStringLiteral("/TEST/BRG0001/TS001002.XML")};
    for (const bool together : {true, false}) {
        SCOPED_TRACE(together ? "together" : "one after the other");
        document->Clear();
        messages().clear();
        {
            std::optional<takein::TSheetsChosenTogether> command;
            for (const QString& file : files) {
                if (!command || !together)
                    command.emplace();
                ASSERT_TRUE(document->ImportTestFile(file));
            }
        }
        TSite* site = siteNamed(document, QStringLiteral("B-1"));
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(rowsOfSite(document, QStringLiteral("A1203"), site), 2);
        const QStringList told = messages().messages();
        EXPECT_EQ(told.size(), together ? 0 : 1) << qPrintable(told.join(u'\n'));
        if (!together) {
            EXPECT_EQ(told.value(0),
                      takein::OtherTestMessage(QStringLiteral("TS001002.XML"), QStringLiteral("TS001001.XML")));
        }
    }
}

} // namespace
