// Single data sheets: classification, the transaction, the sample rule and
// the stored names.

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
#include "organize/Poreloadingtest.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"
#include "platform/Textutil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace takeintest;

namespace {

class TestFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        document = GetDefaultDataManager();
        document->Clear();
        pelorum::test::messages().clear();
    }
    void TearDown() override { document->Clear(); }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.path() + u'/' + name;
        writeFile(path, bytes);
        return path;
    }
    QString sheet(const QString& name, const SheetFields& fields) { return write(name, dataSheetXml(fields)); }

    const original::TSite* recordOf(const QString& siteName) const
    {
        TSite* site = siteNamed(document, siteName);
        return site ? document->GetOriginalManager()->FindSiteRecord(site->GetId()) : nullptr;
    }

    QTemporaryDir dir;
    TDataManager* document = nullptr;
};

TEST_F(TestFile, ClassificationTellsLogsFromSheets)
{
    QString kind;
    QString code;
    const QString log = write("log.xml", bedXml("調査", "B-1", sptGroup("1.00", 5, 300)));
    QByteArray noDoctype = bedXml("調査", "B-1", QString());
    noDoctype.replace("<!DOCTYPE ボーリング情報 SYSTEM \"BED0400.DTD\">", "");
    const QString bare = write("bare.xml", noDoctype);
    EXPECT_TRUE(takein::ClassifyImportFile(log, kind, code));
    EXPECT_EQ(kind, QStringLiteral("ボーリング情報"));
    EXPECT_TRUE(code.isEmpty());
    EXPECT_TRUE(takein::ClassifyImportFile(bare, kind, code));
    EXPECT_TRUE(kind.isEmpty());
    EXPECT_TRUE(code.isEmpty());
    const QString good = sheet("ab.xml", {"a1203", "調査", "P-1", "SIT0001", "1", "1.00", "1.50"});
    EXPECT_TRUE(takein::ClassifyImportFile(good, kind, code));
    EXPECT_EQ(code, QStringLiteral("A1203"));
    EXPECT_FALSE(takein::ClassifyImportFile(write("a.txt", "text"), kind, code));
    EXPECT_FALSE(takein::ClassifyImportFile(dir.path() + "/missing.xml", kind, code));
    pelorum::test::messages().clear();
    const QString bad = write("bad.xml", "<a><b></a>");
    EXPECT_FALSE(takein::ClassifyImportFile(bad, kind, code));
    // One box naming the file, with the parser's reason and the reader's words.
    EXPECT_EQ(pelorum::test::messages().messages().join(u'|').toStdString(),
              QStringList{QStringLiteral("ファイルの内容が正しくないため読み込めません(%1)\n終了タグが一致しません(a)\n"
                                         "XMLファイルの解析に失敗しました")
                              .arg(QDir::toNativeSeparators(bad))}
                  .join(u'|')
                  .toStdString());
    // The transaction refuses a boring log and an unknown code.
    pelorum::test::messages().clear();
    EXPECT_FALSE(document->ImportTestFile(bare));
    const QString unknown = sheet("u.xml", {"B1221", "調査", "P-1", "SIT0001", "1", "1.00", "1.50"});
    EXPECT_FALSE(document->ImportTestFile(unknown));
    // Each refusal names its file: several are chosen at once.
    EXPECT_EQ(pelorum::test::messages().messages(),
              (QStringList{QStringLiteral("選択したファイルはインポートできない種類です(%1)").arg(QDir::toNativeSeparators(bare)),
                           QStringLiteral("選択したファイルはインポートできない種類です(%1)").arg(QDir::toNativeSeparators(unknown))}));
    EXPECT_FALSE(document->IsModified());
}

TEST_F(TestFile, ASheetMakesItsProjectSiteSampleRecordAndRow)
{
    const QString path = sheet("ab.xml", {"A1203", "", "brg0001", "brg0001", "S-1", "1.00", "1.50"});
    write("ab.pdf", "%PDF-1.4");
    ASSERT_TRUE(document->ImportTestFile(path));
    TSite* boring = siteNamed(document, "brg0001");
    ASSERT_NE(boring, nullptr);
    EXPECT_EQ(boring->GetType(), ecSiteType::boring);
    EXPECT_EQ(boring->GetProjectId(), document->GetProjectSiteManager()->FindUnnamedProject()->GetId());
    const original::TSite* record = recordOf("brg0001");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetTestCount(), 1);
    const original::TTest* test = record->GetTest(0);
    EXPECT_EQ(test->GetXmlFile(), QStringLiteral("AB.XML"));
    EXPECT_EQ(test->GetPdfFile(), QStringLiteral("ab.pdf"));
    EXPECT_TRUE(document->GetArchive()->Contains(test->GetXmlEntry()));
    EXPECT_TRUE(document->GetArchive()->Contains(test->GetPdfEntry()));
    organize::TSimpleTest* water = simpleTest(document, "A1203");
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(water->GetDataCount(), 1);
    EXPECT_FALSE(water->GetData(0)->IsUserInput());
    EXPECT_EQ(water->GetData(0)->GetSampleId(), test->GetSampleId());
    EXPECT_EQ(water->GetData(0)->GetId(), test->GetTestDataId());

    // The same file again adds nothing.
    const QStringList entries = archiveNames(document);
    ASSERT_TRUE(document->ImportTestFile(path));
    EXPECT_EQ(simpleTest(document, "A1203")->GetDataCount(), 1);
    EXPECT_EQ(archiveNames(document), entries);

    // A five-character "BRG" folder is a site of type site.
    ASSERT_TRUE(document->ImportTestFile(sheet("c.xml", {"A1203", "調査", "BRG01", "BRG01", "1", "1.00", "1.50"})));
    ASSERT_NE(siteNamed(document, "BRG01"), nullptr);
    EXPECT_EQ(siteNamed(document, "BRG01")->GetType(), ecSiteType::site);
    EXPECT_NE(document->GetProjectSiteManager()->FindProjectByName("調査"), nullptr);
}

TEST_F(TestFile, ASheetWithoutCodeIsRefusedWithItsMessage)
{
    const QString path = sheet("x.xml", {"", "調査", "P-1", "SIT0001", "1", "1.00", "1.50"});
    EXPECT_FALSE(document->ImportTestFile(path));
    EXPECT_EQ(pelorum::test::messages().messages(),
              QStringList{QStringLiteral("選択したファイルはインポートできない種類です(%1)").arg(QDir::toNativeSeparators(path))});
    // Directly, as the TEST folder reaches it.
    pelorum::test::messages().clear();
    EXPECT_FALSE(takein::ImportTestFile(path, document));
    EXPECT_EQ(pelorum::test::messages().messages(),
              QStringList{QStringLiteral("'x.xml'は、試験コードが設定されていないため、読み込みできません")});
    EXPECT_EQ(recordOf("P-1")->GetTestCount(), 0);
}

TEST_F(TestFile, SamplesOfOneNumberAtOtherDepthsStayApart)
{
    ASSERT_TRUE(document->ImportTestFile(sheet("a.xml", {"A1203", "調査", "P-1", "SIT0001", "No.1", "3.00", "3.70"})));
    ASSERT_TRUE(document->ImportTestFile(sheet("b.xml", {"A1203", "調査", "P-1", "SIT0001", "No.1", "5.00", "5.70"})));
    TSite* site = siteNamed(document, "P-1");
    TSampleIdManager* samples = document->GetSampleIdManager();
    EXPECT_NE(samples->FindSampleBySiteAndName(site->GetId(), "No.1"), nullptr);
    EXPECT_NE(samples->FindSampleBySiteAndName(site->GetId(), QStringLiteral("No.1(5.00～5.70)")), nullptr);
    EXPECT_EQ(recordOf("P-1")->GetTestCount(), 2);
    EXPECT_EQ(simpleTest(document, "A1203")->GetDataCount(), 2);

    // Overlapping ranges are one sample; another sheet of its test under
    // another name is a test of its own, as the folder's take-in makes one,
    // and said to be, naming both files.
    ASSERT_TRUE(document->ImportTestFile(sheet("c.xml", {"A1203", "調査", "P-2", "SIT0002", "No.1", "1.00", "1.70"})));
    pelorum::test::messages().clear();
    ASSERT_TRUE(document->ImportTestFile(sheet("d.xml", {"A1203", "調査", "P-2", "SIT0002", "No.1", "1.00", "1.90"})));
    EXPECT_EQ(pelorum::test::messages().texts(), QStringList{takein::OtherTestMessage("d.xml", "C.XML")});
    pelorum::test::messages().clear();
    EXPECT_EQ(recordOf("P-2")->GetTestCount(), 2);
    EXPECT_EQ(document->GetSampleIdManager()->GetSampleCount(), 3);
    // The first sheet corrected under its own name replaces it when the user
    // says so.
    pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
    ASSERT_TRUE(document->ImportTestFile(sheet("c.xml", {"A1203", "調査", "P-2", "SIT0002", "No.1", "1.00", "1.80"})));
    EXPECT_EQ(pelorum::test::messages().texts(), QStringList{takein::ReplaceSheetQuestion("c.xml", "C.XML")});
    EXPECT_EQ(recordOf("P-2")->GetTestCount(), 2);
    EXPECT_EQ(simpleTest(document, "A1203")->GetDataCount(), 4);
}

// A second sample of a number held under its range written with a
// half-width tilde or a wave dash is the one a sheet of that range finds.
TEST_F(TestFile, ASampleWhoseRangeIsWrittenOtherwiseIsTheSameSample)
{
    const struct {
        const char16_t* tilde;
    } cases[] = {{u"~"}, {u"\u301C"}};
    for (const auto& c : cases) {
        document->Clear();
        ASSERT_TRUE(
            document->ImportTestFile(sheet("a.xml", {"A1203", "調査", "P-1", "SIT0001", "No.1", "3.00", "3.70"})));
        TSite* site = siteNamed(document, "P-1");
        ASSERT_NE(site, nullptr);
        TSampleIdManager* samples = document->GetSampleIdManager();
        const QString held = QStringLiteral("No.1(5.00") + QString::fromUtf16(c.tilde) + QStringLiteral("5.70)");
        TSampleId* other = samples->AddSample(site->GetId(), held);
        ASSERT_NE(other, nullptr);
        other->SetDepthRange(quarn::TDepth(QStringLiteral("5.00")), quarn::TDepth(QStringLiteral("5.70")),
                             quarn::NoValueInt);
        ASSERT_TRUE(
            document->ImportTestFile(sheet("b.xml", {"A1203", "調査", "P-1", "SIT0001", "No.1", "5.00", "5.70"})));
        samples = document->GetSampleIdManager();
        site = siteNamed(document, "P-1");
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(samples->GetSampleCount(), 2) << held.toStdString();
        EXPECT_EQ(samples->FindSampleBySiteAndName(site->GetId(), QStringLiteral("No.1(5.00～5.70)")), nullptr);
        const std::shared_ptr<organize::TBasicTest> test = GetOrganizeManager(document)->GetTestByCode("A1203");
        ASSERT_NE(test, nullptr);
        QStringList names;
        for (int r = 0; r < test->GetDataCount(); ++r)
            names << test->GetData(r)->GetValueText(test->GetData(r)->FindValueIndex(QStringLiteral("sample_name")));
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("No.1"), held}));
    }
}

TEST_F(TestFile, SheetsWithoutNumberAndDepthsAreToldApartByName)
{
    ASSERT_TRUE(document->ImportTestFile(sheet("a.xml", {"A1203", "調査", "P-1", "SIT0001", "", "", ""})));
    ASSERT_TRUE(document->ImportTestFile(sheet("b.xml", {"A1203", "調査", "P-1", "SIT0001", "", "", ""})));
    EXPECT_EQ(recordOf("P-1")->GetTestCount(), 2);
    EXPECT_EQ(simpleTest(document, "A1203")->GetDataCount(), 2);
}

// A sheet without a sample number (as every in-situ sheet is) copied under
// another name, at the held one's depths: the same test again, named as a
// repeat and giving no row, also when it lies elsewhere under another
// survey name; other data at those depths are a test of their own.
TEST_F(TestFile, ASheetWithoutSampleRepeatedAtTheHeldDepthsIsNamedARepeat)
{
    ASSERT_TRUE(document->ImportTestFile(sheet("a.xml", {"A1203", "調査", "P-1", "SIT0001", "", "2.00", "2.50"})));
    pelorum::test::messages().clear();
    ASSERT_TRUE(document->ImportTestFile(sheet("b.xml", {"A1203", "調査", "P-1", "SIT0001", "", "2.00", "2.50"})));
    EXPECT_EQ(pelorum::test::messages().texts(), QStringList{takein::RepeatedSheetMessage("b.xml", "A.XML")});
    EXPECT_EQ(simpleTest(document, "A1203")->GetDataCount(), 1);
    pelorum::test::messages().clear();
    ASSERT_TRUE(document->ImportTestFile(sheet("c.xml", {"A1203", "別の調査", "P-1", "SIT0001", "", "2.00", "2.50"})));
    EXPECT_EQ(pelorum::test::messages().texts(), QStringList{takein::RepeatedSheetMessage("c.xml", "A.XML")});
    EXPECT_EQ(simpleTest(document, "A1203")->GetDataCount(), 1);
    EXPECT_EQ(document->GetProjectSiteManager()->FindProjectByName(QStringLiteral("別の調査")), nullptr);
}

// A delivery whose boring B-1 holds the water content of sample T-1 twice,
// TS001001.XML and TS002001.XML with the same test data (the second is kept
// as a repeat, without a row). A corrected copy of either (30.2 made 30.3),
// taken in alone or in a copy of the whole delivery read again, replaces
// its file and leaves the test one row showing 30.3, also after a save and
// a reopen; taking in any of the two files again after that adds no row.
// No to the question changes nothing and says so.
TEST_F(TestFile, ACorrectedFileOfASheetDeliveredTwiceLeavesOneRow)
{
    const QString survey = QStringLiteral("調査");
    const auto sheetBytes = [&](const char* value) {
        QByteArray bytes = dataSheetXml({"A1203", survey, "B-1", "BRG0001", "T-1", "1.00", "1.50"});
        bytes.replace("<試験情報></試験情報>", QByteArray("<試験情報><平均値w>").append(value).append("</平均値w></試験情報>"));
        return bytes;
    };
    const auto writeDelivery = [&](const QString& root, const QByteArray& first, const QByteArray& second) {
        writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml({{QStringLiteral("B-1"), "BED0001.XML", ""}}));
        writeFile(root + QStringLiteral("/DATA/BED0001.XML"), bedXml(survey, QStringLiteral("B-1"), sptGroup("1.00", 10, 300)));
        writeFile(root + QStringLiteral("/TEST/BRG0001/TS001001.XML"), first);
        writeFile(root + QStringLiteral("/TEST/BRG0001/TS002001.XML"), second);
    };
    const QString delivery = dir.path() + QStringLiteral("/delivery");
    writeDelivery(delivery, sheetBytes("30.2"), sheetBytes("30.2"));
    const auto waterContents = [&] {
        QStringList texts;
        const TSite* site = siteNamed(document, QStringLiteral("B-1"));
        organize::TSimpleTest* water = simpleTest(document, "A1203");
        for (int r = 0; site && water && r < water->GetDataCount(); ++r) {
            organize::TBasicData* row = water->GetData(r);
            if (row->GetSite() == site)
                texts << row->GetValueText(row->FindValueIndex(QStringLiteral("water_content")));
        }
        return texts.join(u',').toStdString();
    };
    const auto storedBytes = [&](const QString& name) {
        const TSite* site = siteNamed(document, QStringLiteral("B-1"));
        const original::TSite* record = site ? document->GetOriginalManager()->FindBoring(site->GetId()) : nullptr;
        QByteArray bytes;
        for (int t = 0; record && t < record->GetTestCount(); ++t) {
            if (record->GetTest(t)->GetXmlFile() == name)
                document->GetArchive()->ReadEntry(record->GetTest(t)->GetXmlEntry(), bytes, true);
        }
        return bytes;
    };
    const auto askedAndTold = [](const quarn::platform::RecordingMessageService& service) {
        return service.texts().join(u'\n').toStdString();
    };
    const QString project = dir.filePath(QStringLiteral("p.gxr"));
    for (const char* corrected : {"TS002001.XML", "TS001001.XML"}) {
        const QString name = QString::fromLatin1(corrected);
        const QString other = name == u"TS002001.XML" ? QStringLiteral("TS001001.XML") : QStringLiteral("TS002001.XML");
        // The corrected file alone, in a folder of its own, and in a copy of
        // the delivery.
        const QString alone = write(QStringLiteral("alone/") + name, sheetBytes("30.3"));
        const QString copy = dir.path() + QStringLiteral("/copy-") + name;
        writeDelivery(copy, name == u"TS001001.XML" ? sheetBytes("30.3") : sheetBytes("30.2"),
                      name == u"TS002001.XML" ? sheetBytes("30.3") : sheetBytes("30.2"));
        for (const bool inCopy : {false, true}) {
            for (const bool reopen : {false, true}) {
                SCOPED_TRACE(name.toStdString() + (inCopy ? ", in a copy of the delivery" : ", alone") +
                             (reopen ? ", saved and reopened" : ""));
                document->Clear();
                {
                    YesAnswerService yes;
                    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&yes);
                    ASSERT_TRUE(document->ImportBoringFolder(delivery + QStringLiteral("/BORING.XML")));
                    quarn::platform::setMessageService(previous);
                }
                ASSERT_EQ(waterContents(), "30.2");
                if (reopen) {
                    ASSERT_TRUE(document->SaveToFile(project));
                    ASSERT_TRUE(document->Open(project));
                }
                if (!inCopy) {
                    // No: nothing changes, and it is said.
                    quarn::platform::RecordingMessageService answers;
                    answers.scriptAnswer(quarn::platform::Answer::No);
                    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&answers);
                    EXPECT_FALSE(document->ImportTestFile(alone));
                    quarn::platform::setMessageService(previous);
                    EXPECT_EQ(askedAndTold(answers),
                              QString(takein::ReplaceSheetQuestion(name, name) + u'\n' +
                                      takein::SheetKeptMessage(name, name))
                                  .toStdString());
                    EXPECT_EQ(waterContents(), "30.2");
                    EXPECT_EQ(storedBytes(name), sheetBytes("30.2"));
                }
                // Yes, to the sheet's question or to the delivery's.
                YesAnswerService yes;
                quarn::platform::MessageService* previous = quarn::platform::setMessageService(&yes);
                if (inCopy) {
                    EXPECT_TRUE(document->ImportBoringFolder(copy + QStringLiteral("/BORING.XML")));
                } else {
                    EXPECT_TRUE(document->ImportTestFile(alone));
                    EXPECT_EQ(askedAndTold(yes), takein::ReplaceSheetQuestion(name, name).toStdString());
                }
                EXPECT_EQ(failuresOf(yes), QStringList());
                EXPECT_EQ(waterContents(), "30.3");
                EXPECT_EQ(storedBytes(name), sheetBytes("30.3"));
                EXPECT_EQ(storedBytes(other), sheetBytes("30.2"));
                ASSERT_TRUE(document->SaveToFile(project));
                ASSERT_TRUE(document->Open(project));
                EXPECT_EQ(waterContents(), "30.3") << "reopened";
                // Either file again as it is held: no row more.
                for (const QString& again : {other, name}) {
                    const QString held = write(QStringLiteral("again/") + again, storedBytes(again));
                    EXPECT_TRUE(document->ImportTestFile(held));
                    EXPECT_EQ(waterContents(), "30.3") << again.toStdString();
                }
                quarn::platform::setMessageService(previous);
            }
        }
    }
}

// A borehole loading sheet, of the earlier code "B1421" (versions 02, 03)
// or the current "B1531" (04), is a row of the borehole loading test with
// the depths of its title, its measuring depth where it gives one (else the
// middle of the section) and the water level in the hole.
TEST_F(TestFile, BoreholeLoadingSheetsGiveTheirRowsDepthsAndWaterLevel)
{
    struct Case {
        const char* code;
        const char* root;
        const char* top;
        const char* bottom;
        const char* measured; // null: the version has none
        const char* water;
        const char* depth;
    } cases[] = {
        {"B1421", "孔内水平載荷試験データシート情報", "9.00", "9.60", "9.30", "1.55", "9.30"},
        {"B1421", "孔内水平載荷試験データシート情報", "4.30", "4.30", nullptr, "", "4.30"},
        {"B1531", "孔内載荷試験データシート情報", "5.70", "6.30", nullptr, "0.45", "6.00"},
        {"B1531", "孔内載荷試験データシート情報", "8.00", "", nullptr, "2.10", "8.00"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        // The fixture's sheet with this test's root, title and test part.
        QString body;
        if (c.measured)
            body += element(QStringLiteral("測定深度"), QString::fromLatin1(c.measured));
        body += element(QStringLiteral("測定器名"), QString()) +
                element(QStringLiteral("孔内水位"), QString::fromLatin1(c.water)) +
                QStringLiteral("<測定><メーター指示圧力>0</メーター指示圧力></測定>");
        QString xml = QString::fromUtf8(
            dataSheetXml({c.code, "調査", QStringLiteral("B-%1").arg(n),
                          QStringLiteral("BRG%1").arg(n, 4, 10, QLatin1Char('0')), "", c.top, c.bottom}));
        xml.replace(QStringLiteral("含水比試験データシート情報"), QString::fromUtf8(c.root));
        xml.replace(QStringLiteral("<試験情報></試験情報>"),
                    QStringLiteral("<試験情報>") + body + QStringLiteral("</試験情報>"));
        ASSERT_TRUE(document->ImportTestFile(write(QStringLiteral("TS%1.XML").arg(n), xml.toUtf8())));
        EXPECT_TRUE(pelorum::test::messages().messages().isEmpty())
            << qPrintable(pelorum::test::messages().messages().join(u'|'));
        auto* test = GetOrganizeManager(document)->GetTestAs<organize::TPoreLoadingTest>(QStringLiteral("B1531"));
        ASSERT_NE(test, nullptr);
        ASSERT_EQ(test->GetDataCount(), n + 1);
        organize::TPoreLoadingData* row = test->GetPoreLoadingData(n);
        EXPECT_EQ(row->GetSiteId(), siteNamed(document, QStringLiteral("B-%1").arg(n))->GetId());
        EXPECT_EQ(row->GetTestDepth().GetText(), QString::fromLatin1(c.depth));
        const auto text = [&](const char* key) {
            const quarn::TValiant v = row->GetValue(row->FindValueIndex(QString::fromLatin1(key)));
            return v.IsEmpty() ? QString()
                               : (QByteArray(key).endsWith("depth")
                                      ? v.ToDepth().GetText()
                                      : row->GetValueText(row->FindValueIndex(QString::fromLatin1(key))));
        };
        EXPECT_EQ(text("section_top_depth"), QString::fromLatin1(c.top));
        EXPECT_EQ(text("section_bottom_depth"), QString::fromLatin1(c.bottom));
        EXPECT_EQ(text("water_level"), QString::fromLatin1(c.water));
        ++n;
    }
    EXPECT_EQ(takein::CurrentTestCode(QStringLiteral(" b1421")), QStringLiteral("B1531"));
    EXPECT_EQ(takein::CurrentTestCode(QStringLiteral("B0132")), QStringLiteral("B0132"));
    EXPECT_EQ(takein::CurrentTestCode(QStringLiteral("X9")), QStringLiteral("X9"));
}

// A field permeability sheet of two method blocks: a row for each, each
// linked to a record of its own for the one stored file; the sheet taken in
// again adds nothing and brings back a row deleted since; a project saved
// when the sheet gave one row gets the other at its next take-in, and a
// saved project opens with both.
TEST_F(TestFile, EachMethodBlockOfAPermeabilitySheetIsARow)
{
    QString xml = QString::fromUtf8(dataSheetXml({"B1314", "調査", "BV-4", "BRG0004", "", "3.00", "3.50"}));
    xml.replace(QStringLiteral("含水比試験データシート情報"), QStringLiteral("単孔を利用した透水試験データシート情報"));
    xml.replace(
        QStringLiteral("<試験情報></試験情報>"),
        QStringLiteral(
            "<試験情報><直線勾配法><直線勾配法_試験条件><直線勾配法_試験区間><直線勾配法_上端深度>3.00</直線勾配法_上端深度>"
            "<直線勾配法_下端深度>3.50</直線勾配法_下端深度></直線勾配法_試験区間>"
            "<直線勾配法_試験区間の長さ>-0.50</直線勾配法_試験区間の長さ><直線勾配法_平衡水位>-0.900</直線勾配法_平衡水位>"
            "</直線勾配法_試験条件><直線勾配法_試験結果><直線勾配法_透水係数>2.16E-005</直線勾配法_透水係数>"
            "</直線勾配法_試験結果></直線勾配法>"
            "<定常試験><定常試験_試験条件><定常試験_試験区間><定常試験_上端深度>-3.00</定常試験_上端深度>"
            "<定常試験_下端深度>-3.50</定常試験_下端深度></定常試験_試験区間>"
            "<定常試験_試験区間の長さ>0.50</定常試験_試験区間の長さ><定常試験_平衡水位>-1.050</定常試験_平衡水位>"
            "</定常試験_試験条件><定常試験_試験結果><定常試験_透水係数>1.89E-004</定常試験_透水係数>"
            "</定常試験_試験結果></定常試験></試験情報>"));
    const QString path = write(QStringLiteral("TS000001.XML"), xml.toUtf8());
    const auto test = [this] { return simpleTest(document, QStringLiteral("B1314")); };
    const auto text = [&](int row, const char* key) {
        organize::TBasicData* data = test()->GetData(row);
        return data->GetValueText(data->FindValueIndex(QString::fromLatin1(key)));
    };
    // Two rows with their blocks' values, each with its record, in order.
    const auto expectBoth = [&] {
        ASSERT_NE(test(), nullptr);
        ASSERT_EQ(test()->GetDataCount(), 2);
        EXPECT_EQ(text(0, "permeability"), QStringLiteral("2.16E-05"));
        EXPECT_EQ(text(0, "eq_waterlevel"), QStringLiteral("0.900"));
        EXPECT_EQ(text(1, "permeability"), QStringLiteral("1.89E-04"));
        EXPECT_EQ(text(1, "eq_waterlevel"), QStringLiteral("1.050"));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(text(i, "st_depth"), QStringLiteral("3.00000"));
            EXPECT_EQ(text(i, "ed_depth"), QStringLiteral("3.50000"));
            EXPECT_EQ(text(i, "length"), QStringLiteral("0.50"));
        }
        const original::TSite* record = recordOf(QStringLiteral("BV-4"));
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->GetTestCount(), 2);
        EXPECT_EQ(record->GetTest(0)->GetTestDataId(), test()->GetData(0)->GetId());
        EXPECT_EQ(record->GetTest(1)->GetTestDataId(), test()->GetData(1)->GetId());
        EXPECT_EQ(record->GetTest(1)->GetXmlEntry(), record->GetTest(0)->GetXmlEntry());
        EXPECT_TRUE(document->GetArchive()->Contains(record->GetTest(0)->GetXmlEntry()));
    };
    ASSERT_TRUE(document->ImportTestFile(path));
    expectBoth();
    const QStringList entries = archiveNames(document);
    ASSERT_TRUE(document->ImportTestFile(path));
    expectBoth();
    EXPECT_EQ(archiveNames(document), entries);

    test()->DeleteData(1);
    ASSERT_EQ(test()->GetDataCount(), 1);
    ASSERT_TRUE(document->ImportTestFile(path));
    expectBoth();

    QTemporaryDir saved;
    const QString both = saved.filePath(QStringLiteral("both.gxr"));
    ASSERT_TRUE(document->SaveToFile(both));
    document->Clear();
    ASSERT_TRUE(document->Open(both));
    expectBoth();

    // As a project of the previous version holds it: the first row alone.
    original::TSite* record = document->GetOriginalManager()->FindBoring(siteNamed(document, "BV-4")->GetId());
    ASSERT_NE(record, nullptr);
    record->RemoveTest(record->GetTest(1));
    test()->DeleteData(1);
    const QString old = saved.filePath(QStringLiteral("old.gxr"));
    ASSERT_TRUE(document->SaveToFile(old));
    document->Clear();
    ASSERT_TRUE(document->Open(old));
    ASSERT_EQ(test()->GetDataCount(), 1);
    ASSERT_TRUE(document->ImportTestFile(path));
    expectBoth();
}

TEST_F(TestFile, ANewRecordNeverTakesTheStoredFileOfAnother)
{
    // Two sites of one test folder name: the second sheet of the same file
    // name gets a name of its own.
    QTemporaryDir other;
    ASSERT_TRUE(document->ImportTestFile(sheet("ab.xml", {"A1203", "調査", "P-1", "SIT0001", "1", "1.00", "1.50"})));
    const QString second = other.path() + QStringLiteral("/ab.xml");
    writeFile(second, dataSheetXml({"A1203", "調査", "P-1", "SIT0001", "2", "4.00", "4.50"}));
    ASSERT_TRUE(document->ImportTestFile(second));
    const original::TSite* record = recordOf("P-1");
    ASSERT_EQ(record->GetTestCount(), 2);
    EXPECT_EQ(record->GetTest(0)->GetXmlFile(), QStringLiteral("AB.XML"));
    EXPECT_EQ(record->GetTest(1)->GetXmlFile(), QStringLiteral("AB_2.XML"));
    QByteArray first;
    ASSERT_TRUE(document->GetArchive()->ReadEntry(record->GetTest(0)->GetXmlEntry(), first, true));
    EXPECT_TRUE(first.contains("1.00"));
}

} // namespace

namespace {

// Sheets from a folder of no delivery go by their names, compared without
// blanks and with widths folded: a survey and a site written with
// full-width, doubled, surrounding or missing spaces, or full-width digits,
// are the first sheet's, whose names stay as delivered; another name is
// another project or site.
TEST_F(TestFile, NamesThatDifferOnlyInBlanksAreOneProjectAndSite)
{
    const QString survey = QStringLiteral("河川改修工事 地質調査業務委託 2-3-104");
    ASSERT_TRUE(document->ImportTestFile(sheet("a.xml", {"A1203", survey, "BV-11", "SIT0001", "1", "1.00", "1.50"})));
    struct Case {
        const char* file;
        QString survey;
        QString site;
    };
    const Case same[] = {
        {"b.xml", QStringLiteral("河川改修工事\u3000地質調査業務委託\u30002-3-104"), QStringLiteral("BV-11")},
        {"c.xml", QStringLiteral("河川改修工事  地質調査業務委託 \u3000 2-3-104"), QStringLiteral("BV-11\u3000")},
        {"d.xml", QStringLiteral("\u3000河川改修工事 地質調査業務委託 2-3-104 "), QStringLiteral("BV-11")},
    };
    int depth = 2;
    for (const Case& c : same) {
        SCOPED_TRACE(c.file);
        const QString top = QStringLiteral("%1.00").arg(depth++);
        ASSERT_TRUE(document->ImportTestFile(sheet(c.file, {"A1203", c.survey, c.site, "SIT0001", "1", top, top})));
        EXPECT_EQ(document->GetProjectSiteManager()->GetProjectCount(), 2);
        EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), 1);
    }
    EXPECT_EQ(document->GetProjectSiteManager()->GetProject(1)->GetName(), survey);
    EXPECT_EQ(document->GetProjectSiteManager()->GetSite(0)->GetName(), QStringLiteral("BV-11"));
    EXPECT_EQ(recordOf("BV-11")->GetTestCount(), 4);
    // A blank one name lacks, full-width digits and signs.
    ASSERT_TRUE(
        document->ImportTestFile(sheet("e.xml", {"A1203", QStringLiteral("河川改修工事地質調査業務委託２－３－１０４"),
                                                 QStringLiteral("ＢＶ－１１"), "SIT0001", "1", "9.00", "9.50"})));
    EXPECT_EQ(document->GetProjectSiteManager()->GetProjectCount(), 2);
    EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), 1);
    // Names that differ in more stay apart (a copy of a held sheet under
    // another name would be named a repeat of it, whatever its survey).
    ASSERT_TRUE(
        document->ImportTestFile(sheet("f.xml", {"A1203", QStringLiteral("河川改修工事 地質調査業務委託 2-3-105"),
                                                 "BV-11", "SIT0001", "1", "9.60", "9.90"})));
    ASSERT_TRUE(document->ImportTestFile(sheet("g.xml", {"A1203", survey, "BV-12", "SIT0002", "1", "9.00", "9.50"})));
    EXPECT_EQ(document->GetProjectSiteManager()->GetProjectCount(), 3);
    EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), 3);
}

// Two deliveries of other surveys, each with boring B-1 whose sample T-1
// has its water-content sheet TS001001.XML. A corrected copy of the second's
// sheet kept elsewhere is asked about as the second's, whichever came first:
// yes replaces the second's sheet and leaves the first's as delivered.
TEST_F(TestFile, ACorrectedSheetKeptElsewhereReplacesItsOwnDeliverysSheet)
{
    const auto writeDelivery = [&](const QString& root, const QString& survey) {
        // Two indexes of other bytes, as two deliveries' are.
        writeFile(root + QStringLiteral("/BORING.XML"),
                  boringIndexXml({{QStringLiteral("B-1"), "BED0001.XML", ""}}) + "<!-- " + survey.toUtf8() + " -->");
        writeFile(root + QStringLiteral("/DATA/BED0001.XML"),
                  bedXml(survey, QStringLiteral("B-1"), sptGroup("1.00", 10, 300)));
        writeFile(root + QStringLiteral("/TEST/BRG0001/TS001001.XML"),
                  dataSheetXml({"A1203", survey, "B-1", "BRG0001", "T-1", "1.00", "1.50"}));
    };
    const QString first = dir.path() + QStringLiteral("/A");
    const QString second = dir.path() + QStringLiteral("/B");
    writeDelivery(first, QStringLiteral("調査X"));
    writeDelivery(second, QStringLiteral("調査Y"));
    QByteArray corrected = dataSheetXml({"A1203", QStringLiteral("調査Y"), "B-1", "BRG0001", "T-1", "1.00", "1.50"});
    corrected.replace("<試験情報></試験情報>", "<試験情報><備考>訂正</備考></試験情報>");
    const QString elsewhere = write(QStringLiteral("kept/TS001001.XML"), corrected);
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "the second's folder first" : "the first's folder first");
        document->Clear();
        ASSERT_TRUE(document->ImportBoringFolder((swapped ? second : first) + QStringLiteral("/BORING.XML")));
        ASSERT_TRUE(document->ImportBoringFolder((swapped ? first : second) + QStringLiteral("/BORING.XML")))
            << pelorum::test::messages().texts().join(u'|').toStdString();
        pelorum::test::messages().clear();
        pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
        EXPECT_TRUE(document->ImportTestFile(elsewhere));
        // Both projects hold the test: the question names the one it means.
        const QString question = takein::ReplaceSheetQuestion(QStringLiteral("TS001001.XML"),
                                                              QStringLiteral("TS001001.XML"), QStringLiteral("調査Y"));
        EXPECT_EQ(pelorum::test::messages().texts().join(u'\n').toStdString(), question.toStdString());
        // The first's project keeps its delivery as delivered; the second's
        // keeps the corrected sheet in place of its own.
        TProjectSiteManager* projects = document->GetProjectSiteManager();
        int deliveries = 0;
        for (int i = 0; i < projects->GetProjectCount(); ++i) {
            const int32_t projectId = projects->GetProject(i)->GetId();
            for (const QString& root : {first, second}) {
                QStringList faults;
                if (!keptDeliveredFiles(document, projectId, root, faults).contains(QStringLiteral("BORING.XML")) ||
                    faults.join(u'\n').contains(QStringLiteral("BORING.XML")))
                    continue;
                ++deliveries;
                EXPECT_EQ(faults.size(), root == first ? 0 : 1) << faults.join(u'\n').toStdString();
            }
        }
        EXPECT_EQ(deliveries, 2);
    }
}

// Two deliveries of surveys whose names fold equal, each with boring B.No.2
// whose sample T.2-1 has its water-content sheet TS001001.XML, delivered by
// other companies on other days with other values. Nothing of the names
// tells the two apart.
class AlikeDeliveries : public TestFile {
protected:
    struct Delivery {
        QString root;
        QString survey;
        QByteArray sheet;
        QString corrected; // the sheet corrected, kept in a folder of its own
        QString correctedWater;
    };

    static QByteArray waterSheet(const QString& survey, const QString& company, const QString& day,
                                 const QString& tester, const QStringList& water)
    {
        QByteArray bytes = dataSheetXml({"A1203", survey, "B.No.2", "BRG0002", "T.2-1", "5.00", "5.80"});
        bytes = withElementText(bytes, QStringLiteral("調査業者名"), company);
        bytes = withElementText(bytes, QStringLiteral("試験開始年月日"), day);
        bytes = withElementText(bytes, QStringLiteral("試験終了年月日"), day);
        bytes = withElementText(bytes, QStringLiteral("試験者"), tester);
        QString data;
        for (int i = 0; i + 1 < water.size(); ++i)
            data += QStringLiteral("<サンプル><容器No>%1</容器No><w>%2</w></サンプル>").arg(i + 1).arg(water[i]);
        data += element(QStringLiteral("平均値w"), water.back());
        bytes.replace("<試験情報></試験情報>", ("<試験情報>" + data + "</試験情報>").toUtf8());
        return bytes;
    }

    Delivery writeDelivery(const QString& name, const QString& survey, const QByteArray& sheet,
                           const QString& correctedWater)
    {
        Delivery delivery{dir.path() + u'/' + name, survey, sheet, {}, correctedWater};
        writeFile(delivery.root + QStringLiteral("/BORING.XML"),
                  boringIndexXml({{QStringLiteral("B.No.2"), "BED0001.XML", ""}}) + "<!-- " + name.toUtf8() + " -->");
        writeFile(delivery.root + QStringLiteral("/DATA/BED0001.XML"),
                  bedXml(survey, QStringLiteral("B.No.2"), sptGroup("1.00", name == u"A" ? 10 : 12, 300)));
        writeFile(delivery.root + QStringLiteral("/TEST/BRG0002/TS001001.XML"), sheet);
        // The corrected sheet differs from its delivery's in the mean only.
        const QByteArray corrected = withElementText(sheet, QStringLiteral("平均値w"), correctedWater);
        delivery.corrected = write(QStringLiteral("kept%1/TS001001.XML").arg(name), corrected);
        return delivery;
    }

    // The id of the project that keeps the delivery's index as delivered,
    // or -1. Ids, not objects: a take-in that keeps nothing puts the
    // document back as it was.
    int32_t projectOf(const Delivery& delivery)
    {
        TProjectSiteManager* projects = document->GetProjectSiteManager();
        for (int i = 0; i < projects->GetProjectCount(); ++i) {
            QStringList faults;
            if (keptDeliveredFiles(document, projects->GetProject(i)->GetId(), delivery.root, faults)
                    .contains(QStringLiteral("BORING.XML")) &&
                !faults.join(u'\n').contains(QStringLiteral("BORING.XML")))
                return projects->GetProject(i)->GetId();
        }
        return -1;
    }
    QString nameOf(int32_t project) const
    {
        const TProject* found = document->GetProjectSiteManager()->FindProject(project);
        return found ? found->GetName() : QStringLiteral("(none)");
    }
    // The delivered files the project keeps with other bytes.
    QStringList changedFiles(int32_t project, const Delivery& delivery)
    {
        QStringList faults;
        keptDeliveredFiles(document, project, delivery.root, faults);
        return faults;
    }
    // The water content of the project's T.2-1 row(s).
    QString waterOf(int32_t project)
    {
        QStringList texts;
        organize::TSimpleTest* water = simpleTest(document, "A1203");
        for (int r = 0; water && r < water->GetDataCount(); ++r) {
            organize::TBasicData* row = water->GetData(r);
            const TSampleId* sample = document->GetSampleIdManager()->FindSample(row->GetSampleId());
            const TSite* site = sample ? document->GetProjectSiteManager()->FindSite(sample->GetSiteId()) : nullptr;
            if (site && site->GetProjectId() == project)
                texts << row->GetValueText(row->FindValueIndex(QStringLiteral("water_content")));
        }
        return texts.join(u',');
    }
    // Both deliveries by their folders in the order given, and the document
    // saved and opened again where asked.
    void takeIn(const Delivery& first, const Delivery& second, bool reopen)
    {
        document->Clear();
        pelorum::test::messages().clear();
        ASSERT_TRUE(document->ImportBoringFolder(first.root + QStringLiteral("/BORING.XML")));
        ASSERT_TRUE(document->ImportBoringFolder(second.root + QStringLiteral("/BORING.XML")))
            << pelorum::test::messages().texts().join(u'|').toStdString();
        if (reopen) {
            const QString file = dir.path() + QStringLiteral("/alike.gxr");
            ASSERT_TRUE(document->SaveToFile(file));
            document->Clear();
            ASSERT_TRUE(document->Open(file));
        }
        pelorum::test::messages().clear();
    }

    const QString file = QStringLiteral("TS001001.XML");
};

// The corrected sheet of either delivery, whichever was taken in first, and
// also after a save and reopen: the question names its own delivery's
// project (two hold the test), no keeps both as delivered, and yes replaces
// only its own delivery's sheet and row.
TEST_F(AlikeDeliveries, ACorrectedSheetReplacesOnlyItsOwnDeliverysSheet)
{
    const QString surveyA = QStringLiteral("道路改良工事\u3000地質調査業務委託");
    const QString surveyB = QStringLiteral("道路改良工事 地質調査業務委託");
    ASSERT_EQ(quarn::platform::nameKey(surveyA), quarn::platform::nameKey(surveyB));
    const Delivery a = writeDelivery(
        QStringLiteral("A"), surveyA,
        waterSheet(surveyA, QStringLiteral("甲地質"), QStringLiteral("2016-04-06"), QStringLiteral("山田"),
                   {QStringLiteral("30.1"), QStringLiteral("30.5"), QStringLiteral("30.3")}),
        QStringLiteral("31.3"));
    const Delivery b = writeDelivery(
        QStringLiteral("B"), surveyB,
        waterSheet(surveyB, QStringLiteral("乙調査"), QStringLiteral("2017-11-20"), QStringLiteral("田中"),
                   {QStringLiteral("42.0"), QStringLiteral("42.4"), QStringLiteral("42.2")}),
        QStringLiteral("43.2"));
    for (const bool reopen : {false, true}) {
        for (const bool aFirst : {true, false}) {
            for (const Delivery* own : {&a, &b}) {
                const Delivery* other = own == &a ? &b : &a;
                SCOPED_TRACE(QStringLiteral("%1 first, the corrected sheet of %2%3")
                                 .arg(aFirst ? QStringLiteral("A") : QStringLiteral("B"),
                                      own == &a ? QStringLiteral("A") : QStringLiteral("B"),
                                      reopen ? QStringLiteral(", after a save and reopen") : QString())
                                 .toStdString());
                takeIn(aFirst ? a : b, aFirst ? b : a, reopen);
                const int32_t ownProject = projectOf(*own);
                const int32_t otherProject = projectOf(*other);
                ASSERT_NE(ownProject, -1);
                ASSERT_NE(otherProject, -1);
                ASSERT_NE(ownProject, otherProject);
                const QString ownWater = waterOf(ownProject);
                const QString otherWater = waterOf(otherProject);
                ASSERT_FALSE(ownWater.isEmpty());
                ASSERT_FALSE(otherWater.isEmpty());
                const QString question = takein::ReplaceSheetQuestion(file, file, nameOf(ownProject));
                // No: both stay as delivered, and the message names the same project.
                pelorum::test::messages().scriptAnswer(quarn::platform::Answer::No);
                EXPECT_FALSE(document->ImportTestFile(own->corrected));
                EXPECT_EQ(pelorum::test::messages().texts(),
                          (QStringList{question, takein::SheetKeptMessage(file, file, nameOf(ownProject))}));
                EXPECT_EQ(changedFiles(ownProject, *own), QStringList());
                EXPECT_EQ(changedFiles(otherProject, *other), QStringList());
                // Yes: its own delivery's sheet and row only.
                pelorum::test::messages().clear();
                pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
                EXPECT_TRUE(document->ImportTestFile(own->corrected));
                EXPECT_EQ(pelorum::test::messages().texts(), QStringList{question});
                EXPECT_EQ(changedFiles(ownProject, *own).size(), 1)
                    << changedFiles(ownProject, *own).join(u'\n').toStdString();
                EXPECT_EQ(changedFiles(otherProject, *other), QStringList());
                EXPECT_EQ(waterOf(ownProject), own->correctedWater);
                EXPECT_EQ(waterOf(otherProject), otherWater);
                std::set<int32_t> withSites;
                for (int i = 0; i < document->GetProjectSiteManager()->GetSiteCount(); ++i)
                    withSites.insert(document->GetProjectSiteManager()->GetSite(i)->GetProjectId());
                EXPECT_EQ(withSites, (std::set<int32_t>{ownProject, otherProject}));
            }
        }
    }
}

// Where the held sheets are equally close to the sheet (it differs from each
// in the same number of elements, header and data alike), nothing decides:
// the question names the project whose sheet it replaces, and yes replaces
// that one only.
TEST_F(AlikeDeliveries, ATieIsAskedWithTheProjectsName)
{
    const QString surveyA = QStringLiteral("道路改良工事\u3000地質調査業務委託");
    const QString surveyB = QStringLiteral("道路改良工事 地質調査業務委託");
    const QStringList water{QStringLiteral("30.1"), QStringLiteral("30.5"), QStringLiteral("30.3")};
    const Delivery a = writeDelivery(
        QStringLiteral("A"), surveyA,
        waterSheet(surveyA, QStringLiteral("甲地質"), QStringLiteral("2016-04-06"), QStringLiteral("山田"), water),
        QStringLiteral("31.3"));
    const Delivery b = writeDelivery(
        QStringLiteral("B"), surveyB,
        waterSheet(surveyB, QStringLiteral("甲地質"), QStringLiteral("2016-04-06"), QStringLiteral("田中"), water),
        QStringLiteral("31.3"));
    // Written with a third spacing and a third tester: one leaf of the
    // header apart from each, the same mean apart from each.
    const QString surveyC = QStringLiteral("道路改良工事地質調査業務委託");
    QByteArray between =
        waterSheet(surveyC, QStringLiteral("甲地質"), QStringLiteral("2016-04-06"), QStringLiteral("鈴木"), water);
    between = withElementText(between, QStringLiteral("平均値w"), QStringLiteral("31.3"));
    ASSERT_EQ(quarn::platform::nameKey(surveyC), quarn::platform::nameKey(surveyA));
    const QString tie = write(QStringLiteral("keptC/TS001001.XML"), between);
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A first" : "B first");
        takeIn(aFirst ? a : b, aFirst ? b : a, false);
        const int32_t projectA = projectOf(a);
        const int32_t projectB = projectOf(b);
        ASSERT_NE(projectA, -1);
        ASSERT_NE(projectB, -1);
        pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
        EXPECT_TRUE(document->ImportTestFile(tie));
        const QStringList changedA = changedFiles(projectA, a);
        const QStringList changedB = changedFiles(projectB, b);
        // One sheet replaced, and the question named its project.
        ASSERT_EQ(changedA.size() + changedB.size(), 1) << (changedA + changedB).join(u'\n').toStdString();
        const int32_t replaced = changedA.isEmpty() ? projectB : projectA;
        EXPECT_EQ(pelorum::test::messages().texts(),
                  QStringList{takein::ReplaceSheetQuestion(file, file, nameOf(replaced))});
        EXPECT_NE(nameOf(projectA), nameOf(projectB));
        EXPECT_EQ(waterOf(replaced), QStringLiteral("31.3"));
    }
}

// Two deliveries of one survey name; the second carries the first's sheet
// byte for byte beside one of its own. The second's sheets taken in first
// keep the first's folder out of their project; a corrected copy of the
// first's sheet kept elsewhere and taken in first does not.
TEST_F(TestFile, ACopiedSheetDrawsNoOtherDeliveryIntoItsProject)
{
    const QString survey = QStringLiteral("調査X");
    const QByteArray shared = dataSheetXml({"A1203", survey, "B-1", "BRG0001", "T-1", "1.00", "1.50"});
    const QString first = dir.path() + QStringLiteral("/A");
    writeFile(first + QStringLiteral("/BORING.XML"), boringIndexXml({{QStringLiteral("B-1"), "BED0001.XML", ""}}));
    writeFile(first + QStringLiteral("/DATA/BED0001.XML"),
              bedXml(survey, QStringLiteral("B-1"), sptGroup("1.00", 10, 300)));
    writeFile(first + QStringLiteral("/TEST/BRG0001/TS001001.XML"), shared);
    const QString second = dir.path() + QStringLiteral("/B/TEST/BRG0001/");
    writeFile(second + QStringLiteral("TS001001.XML"), shared);
    writeFile(second + QStringLiteral("TS001002.XML"),
              dataSheetXml({"A1203", survey, "B-1", "BRG0001", "T-2", "3.00", "3.50"}));
    QByteArray corrected = shared;
    corrected.replace("<試験者>試験者</試験者>", "<試験者>試験者2</試験者>");
    const QString elsewhere = write(QStringLiteral("TS001001修正.XML"), corrected);

    const auto projectsWithSites = [&] {
        std::set<int32_t> ids;
        for (int i = 0; i < document->GetProjectSiteManager()->GetSiteCount(); ++i)
            ids.insert(document->GetProjectSiteManager()->GetSite(i)->GetProjectId());
        return ids.size();
    };
    const struct {
        const char* name;
        QStringList firstSheets;
        size_t projects;
    } cases[] = {
        {"the copy's sheets, then the folder", {second + "TS001001.XML", second + "TS001002.XML"}, 2},
        {"a corrected sheet kept elsewhere, then the folder", {elsewhere}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document->Clear();
        pelorum::test::messages().clear();
        for (const QString& sheetPath : c.firstSheets)
            ASSERT_TRUE(document->ImportTestFile(sheetPath));
        ASSERT_TRUE(document->ImportBoringFolder(first + QStringLiteral("/BORING.XML")));
        EXPECT_EQ(projectsWithSites(), c.projects);
        for (const QString& text : pelorum::test::messages().texts())
            EXPECT_FALSE(text.contains(QStringLiteral("失敗"))) << text.toStdString();
    }
}

} // namespace
