// Soil-laboratory test lists: the state records, the reader, and the
// take-in through the document's transaction with scripted dialogs.

#include "Takeintestsupport.h"

#include "app/takein/Labotestimporter.h"
#include "app/takein/Laboteststate.h"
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
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

using namespace takeintest;
using takein::TLaboTestState;

namespace {

// Names the three header fields that steer a take-in. The defaults describe a list whose project
// and site can be made without the wizard. A test changes one field to choose another path: an
// empty survey or site calls the wizard, another site name keeps samples apart, and the folder
// name decides what kind of site is made.
struct ListHeader {
    QString survey = QStringLiteral("業務A");
    QString site = QStringLiteral("BNo.1");
    QString folder = QStringLiteral("BRG0001");
};

// Builds one record of a list: the sample's number and depths, followed by the test groups given
// as ready-made XML. The serial number is 001 for every sample, so records in one list differ only
// by number, depth and body. An empty body gives a record without items, which the reader still
// keeps.
QString sample(const QString& number, const QString& top, const QString& bottom, const QString& body = {})
{
    return QStringLiteral("<試験情報><試料情報>") + element(QStringLiteral("試料番号"), number) +
           QStringLiteral("<試料連番>001</試料連番>") + element(QStringLiteral("上端深度"), top) +
           element(QStringLiteral("下端深度"), bottom) + QStringLiteral("</試料情報>") + body +
           QStringLiteral("</試験情報>");
}

// Builds the general group from pairs rather than a map, so items stay in the order given. The
// reader does not follow that order: in ReaderBuildsItemsByTheTables the dry density is written
// third and expected as the first item.
QString general(const std::vector<std::pair<QString, QString>>& items)
{
    QString text = QStringLiteral("<一般>");
    for (const auto& [name, value] : items)
        text += element(name, value);
    return text + QStringLiteral("</一般>");
}

// Builds one test group, with the name used unescaped as both opening and closing tag, so it has
// to be a valid element name. An empty value still writes its element, which lets a test tell a
// group of empty items from a group that is not there.
QString testGroup(const QString& name, const std::vector<std::pair<QString, QString>>& items)
{
    QString text = u'<' + name + u'>';
    for (const auto& [item, value] : items)
        text += element(item, value);
    return text + QStringLiteral("</") + name + u'>';
}

// Wraps the records in a complete list of DTD version 3.00. An empty body leaves a list without
// records, which the reader refuses. The coordinates are the same in each list, so two sites made
// from these headers differ by name and folder, never by position. The bytes are UTF-8 to agree
// with the XML declaration.
QByteArray listXml(const ListHeader& header, const QString& body)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                           "<!DOCTYPE SOILTESTLIST SYSTEM \"ST0300.DTD\">\r\n"
                           "<SOILTESTLIST DTD_version=\"3.00\"><標題情報>") +
            element(QStringLiteral("調査名"), header.survey) +
            QStringLiteral("<調査業者名>業者</調査業者名><発注機関名称>発注者</発注機関名称><位置情報>") +
            element(QStringLiteral("地点名"), header.site) + element(QStringLiteral("フォルダ名"), header.folder) +
            QStringLiteral("<経度><経度_度>136</経度_度><経度_分>28</経度_分><経度_秒>49.4000</経度_秒></経度>"
                           "<緯度><緯度_度>35</緯度_度><緯度_分>59</緯度_分><緯度_秒>12.2000</緯度_秒></緯度>"
                           "<経緯度取得方法><経緯度取得方法_コード>02</経緯度取得方法_コード>"
                           "<経緯度取得方法_説明></経緯度取得方法_説明></経緯度取得方法>"
                           "<経緯度読取精度>1</経緯度読取精度><測地系>1</測地系><標高>10.00</標高>"
                           "<ローカル座標><座標定義></座標定義><座標></座標></ローカル座標>"
                           "</位置情報></標題情報>") +
            body + QStringLiteral("</SOILTESTLIST>\r\n"))
        .toUtf8();
}

// Reads one cell as text, with markers for what is absent. A test that is not there, a null sample
// and a sample without a row all give "<no row>", and an unknown key gives "<no key>". An empty
// result therefore means that the cell exists and holds nothing, which is what the checks against
// QString() rely on.
QString valueOf(TDataManager* document, const QString& code, TSampleId* sampleId, const QString& key)
{
    TOrganizeManager* tests = GetOrganizeManager(document);
    std::shared_ptr<organize::TBasicTest> test = tests ? tests->GetTestByCode(code) : nullptr;
    organize::TBasicData* row = test && sampleId ? test->FindDataOfSample(sampleId->GetId()) : nullptr;
    if (!row)
        return QStringLiteral("<no row>");
    const int32_t index = row->FindValueIndex(key);
    // The lookup answers an unknown key with a no-value index, which has to be caught before it is
    // used to read a cell.
    if (quarn::IsNoValue(index))
        return QStringLiteral("<no key>");
    return row->GetValueText(index);
}

// Counts the lines of a test, or gives -1 when the document has no such test. The difference
// matters: -1 shows that a take-in did not even create the test, while 0 would mean a test without
// lines. A sample with three specimens counts as three.
int rowCount(TDataManager* document, const QString& code)
{
    TOrganizeManager* tests = GetOrganizeManager(document);
    std::shared_ptr<organize::TBasicTest> test = tests ? tests->GetTestByCode(code) : nullptr;
    return test ? test->GetDataCount() : -1;
}

// Runs take-ins against the default document with both dialogs replaced by functions. Each
// replacement counts its call, records what it was shown and then asks the test's answer function.
// Without an answer function the wizard is cancelled and the check dialog is confirmed as
// proposed, so a plain import needs no setup, and a list that needs the wizard fails unless the
// test supplies wizardAnswer.
class LaboTestList : public ::testing::Test {
protected:
    // The document and the message record outlive a single test, so both are emptied before the
    // runners are installed. Otherwise checks on sample counts or on the full list of messages
    // would see what an earlier test left.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        document = GetDefaultDataManager();
        document->Clear();
        pelorum::test::messages().clear();
        takein::TLaboTestRunners runners;
        // The project and site are references: the answer function hands its choice back through
        // them, and the record is taken before it can change them.
        runners.ProjectSiteWizard = [this](TDataManager* doc, TProject*& project, TSite*& site) {
            ++wizardRuns;
            // The working copy goes with the transaction: keep what it showed.
            wizardProject = project;
            wizardProjectName = project ? project->GetName() : QString();
            wizardSite = site;
            // No answer function stands for a cancelled wizard, so the import of that list fails.
            if (!wizardAnswer)
                return false;
            return wizardAnswer(doc, project, site);
        };
        // Stands in for the dialog in which the user ticks the items to take in. The records are
        // passed by reference, so ticks changed by the answer function reach the importer.
        runners.CheckLaboTest = [this](bool emptyDepth, std::vector<TLaboTestState>& samples) {
            ++checkRuns;
            checkEmptyDepth = emptyDepth;
            // Copied before the answer function runs, so seen holds the ticks and states as the
            // importer proposed them, not as the test changed them.
            seen = samples;
            // No answer function stands for a confirmed dialog with the proposed ticks unchanged:
            // readable items go in, existing ones stay as they are.
            if (!checkAnswer)
                return true;
            return checkAnswer(samples);
        };
        takein::SetLaboTestRunners(runners);
    }
    void TearDown() override
    {
        // The installed functions capture this fixture, so they have to be replaced before it is
        // destroyed. A later take-in would otherwise call into a dead object.
        takein::SetLaboTestRunners({});
        document->Clear();
    }

    // Writes a list into the temporary folder and returns its full path. The file name matters
    // where messages are compared, because the reports start with it and the refusals quote the
    // whole path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.path() + u'/' + name;
        writeFile(path, bytes);
        return path;
    }
    // Finds a sample by site name and sample number, giving null when either is missing. Tests
    // call it again after a further import or a reopen instead of keeping the earlier pointer,
    // since the document's objects may have been replaced by then.
    TSampleId* sampleNamed(const QString& siteName, const QString& number)
    {
        TSite* site = siteNamed(document, siteName);
        return site ? document->GetSampleIdManager()->FindSampleBySiteAndName(site->GetId(), number) : nullptr;
    }
    // The check dialog's records of one list, read without taking it in.
    std::vector<TLaboTestState> readRecords(const QString& path)
    {
        // Declining the dialog is what keeps the list out of the document: the runner has already
        // copied the records into seen, and Load then returns false. This replaces an answer
        // function set earlier, and the reset below returns to the confirming default, so a test
        // sets its own answer after calling this.
        checkAnswer = [](std::vector<TLaboTestState>&) { return false; };
        // Emptied first so that a list refused before the dialog gives no records instead of those
        // of the previous list.
        seen.clear();
        takein::TLaboTestImporter importer(document);
        EXPECT_FALSE(importer.Load(path));
        checkAnswer = nullptr;
        return seen;
    }

    // Holds the written lists and saved projects, and removes them when the fixture goes.
    QTemporaryDir dir;
    TDataManager* document = nullptr;
    int wizardRuns = 0;
    // Compared with null only, since the object it pointed to may be gone once the import returns.
    // The name is kept separately for that reason.
    TProject* wizardProject = nullptr;
    QString wizardProjectName;
    TSite* wizardSite = nullptr;
    std::function<bool(TDataManager*, TProject*&, TSite*&)> wizardAnswer;
    // Raised before the answer function is asked, so an answer can tell which list it is deciding
    // on: it reads 1 during the first check and 2 during the second.
    int checkRuns = 0;
    bool checkEmptyDepth = false;
    // The records of the latest check only; each further list overwrites them.
    std::vector<TLaboTestState> seen;
    std::function<bool(std::vector<TLaboTestState>&)> checkAnswer;
};

// --- the state records ------------------------------------------------------

TEST(LaboTestState, GeneralTestFollowsTheItemsPresent)
{
    // Each case gives the item kinds a sample has and the number of the general test they lead to.
    // Wet density decides alone, whatever stands beside it. Without it, particle density and water
    // together give 4, particle density alone 2 and water alone 3. Dry density and void ratio lead
    // to no general test, which is 0.
    struct Case {
        const char* name;
        std::vector<int32_t> kinds;
        int32_t expected;
    } cases[] = {
        {"wet density wins", {1, 3, 4}, 1},        {"particle density and water", {3, 4, 2}, 4},
        {"particle density alone", {3}, 2},        {"water alone", {4, 6}, 3},
        {"dry density and void ratio", {2, 5}, 0}, {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        TLaboTestState record;
        // The items are all added as not covered, which shows that the choice goes by the kinds
        // present and not by their states or ticks.
        for (int32_t kind : c.kinds)
            record.AddGeneralItem(QStringLiteral("x"), kind, takein::LaboStateNotCovered, nullptr);
        // The decision looks at the items collected so far, so it comes after the last one is
        // added. For the kinds 3, 4 and 2 it gives 4: the dry density at the end changes nothing.
        record.DecideGeneralTest();
        EXPECT_EQ(record.generalTest, c.expected) << c.name;
    }
}

// Covers two rules of a record. A new item is ticked only when its state is readable; existing and
// invalid items start unticked. FindGeneralItem takes the number of a general test, not an item
// kind, and returns the item that represents that test.
TEST(LaboTestState, RepresentativeItemsAndFlags)
{
    TLaboTestState record;
    record.AddGeneralItem(QStringLiteral("湿潤密度"), 1, takein::LaboStateExisting, nullptr);
    record.AddGeneralItem(QStringLiteral("自然含水比"), 4, takein::LaboStateReadable, nullptr);
    record.AddTestItem(QStringLiteral("粒度"), 7, takein::LaboStateInvalid, nullptr);
    EXPECT_FALSE(record.GetGeneralItem(0).takeIn);
    EXPECT_TRUE(record.GetGeneralItem(1).takeIn);
    EXPECT_FALSE(record.GetTestItem(0).takeIn);
    EXPECT_EQ(record.FindGeneralItem(1), &record.GetGeneralItem(0));
    EXPECT_EQ(record.FindGeneralItem(2), nullptr); // no particle density
    // The water content was added as kind 4 but is found under 3, the number of the general test
    // for water alone.
    EXPECT_EQ(record.FindGeneralItem(3), &record.GetGeneralItem(1));
    // A number beyond the general tests gives null rather than an item.
    EXPECT_EQ(record.FindGeneralItem(5), nullptr);
    // The dialog runner copies whole records into seen, so a copy has to carry the items of both
    // lists with it.
    const TLaboTestState copy = record;
    EXPECT_EQ(copy.GetGeneralItemCount(), 2);
    EXPECT_EQ(copy.GetTestItemCount(), 1);
    EXPECT_EQ(takein::LaboTestStateText(0), QStringLiteral("不明なデータ"));
    EXPECT_EQ(takein::LaboTestStateText(3), QStringLiteral("既往データ有り"));
}

// --- the reader -------------------------------------------------------------

TEST_F(LaboTestList, ReaderBuildsItemsByTheTables)
{
    // One list covers both ends: S-1 has no groups at all, while S-2 mixes filled, empty and
    // unknown items so that each rule for adding or dropping an item shows up in the counts below.
    const QString path = write(
        QStringLiteral("ST00001.XML"),
        listXml({}, sample(QStringLiteral("S-1"), QStringLiteral("1.00"), QStringLiteral("1.50")) +
                        sample(QStringLiteral("S-2"), QStringLiteral("2.00"), QStringLiteral("2.50"),
                               general({{QStringLiteral("土粒子密度"), QStringLiteral("2.65")},
                                        {QStringLiteral("自然含水比"), QStringLiteral("30.1")},
                                        {QStringLiteral("乾燥密度"), QStringLiteral("1.20")},
                                        {QStringLiteral("間隙比"), QString()}}) +
                                   QStringLiteral("<粒度></粒度>") +
                                   testGroup(QStringLiteral("コンシステンシー特性"),
                                             {{QStringLiteral("不明な項目"), QStringLiteral("1")}}) +
                                   testGroup(QStringLiteral("締固め"), {{QStringLiteral("締固め試験方法"), QString()},
                                                                        {QStringLiteral("最大乾燥密度"), QString()},
                                                                        {QStringLiteral("最適含水比"), QString()}}) +
                                   QStringLiteral(
                                       "<CBR><CBR試験方法></CBR試験方法><CBR試験><膨張比></膨張比></CBR試験></CBR>") +
                                   testGroup(QStringLiteral("分類"),
                                             {{QStringLiteral("分類記号"), QStringLiteral("SF")}}))));
    const std::vector<TLaboTestState> records = readRecords(path);
    ASSERT_EQ(records.size(), 2u);
    // A sample without tests still gives a record, so the sample itself can be taken in.
    EXPECT_EQ(records[0].GetGeneralItemCount(), 0);
    EXPECT_EQ(records[0].GetTestItemCount(), 0);
    EXPECT_EQ(records[0].sampleNumber, QStringLiteral("S-1"));
    // The depth keeps the text of the file, with its trailing zeros.
    EXPECT_EQ(records[0].topDepth.GetText(), QStringLiteral("1.00"));

    const TLaboTestState& second = records[1];
    // Particle density and water content are both present and there is no wet density, so the
    // combined general test is chosen. The dry density does not take part in that choice.
    EXPECT_EQ(second.generalTest, takein::LaboGeneralDensityAndWater);
    // The empty void ratio is not added; the dry density stays uncovered.
    ASSERT_EQ(second.GetGeneralItemCount(), 3);
    // Items follow the reader's own order. The dry density comes third in the file but first here,
    // followed by the two items that the general test writes.
    EXPECT_EQ(second.GetGeneralItem(0).kind, takein::LaboItemDryDensity);
    EXPECT_EQ(second.GetGeneralItem(0).state, takein::LaboStateNotCovered);
    EXPECT_FALSE(second.GetGeneralItem(0).takeIn);
    EXPECT_EQ(second.GetGeneralItem(1).state, takein::LaboStateReadable);
    EXPECT_TRUE(second.GetGeneralItem(2).takeIn);
    // The empty particle size and the all-empty compaction and CBR groups
    // give nothing; the consistency with an unlisted item does.
    ASSERT_EQ(second.GetTestItemCount(), 2);
    // The dialog shows a name of its own for a test, not the element name: コンシステンシー特性 appears as
    // 液塑性 and 分類 as 地盤材料の分類.
    EXPECT_EQ(second.GetTestItem(0).name, QStringLiteral("液塑性"));
    EXPECT_EQ(second.GetTestItem(1).name, QStringLiteral("地盤材料の分類"));
    EXPECT_TRUE(second.GetTestItem(1).takeIn);
    EXPECT_EQ(checkEmptyDepth, true); // "BRG0001" makes a boring
}

// Lists that cannot be read are refused before a dialog opens and leave the document as it was.
// Each one fails for a different reason: a record without sample information, no records at all,
// an older form and XML that breaks off.
TEST_F(LaboTestList, FilesThatFailBeforeTheDialog)
{
    // The first record is complete and the second lacks its sample information. One bad record
    // refuses the whole list; the good one is not taken in by itself.
    const QString noInfo =
        write(QStringLiteral("ST00002.XML"),
              listXml({}, sample(QStringLiteral("S-1"), QStringLiteral("1"), QStringLiteral("2")) +
                              QStringLiteral("<試験情報><一般><湿潤密度>1.8</湿潤密度></一般></試験情報>")));
    const QString noSample = write(QStringLiteral("ST00003.XML"), listXml({}, QString()));
    const QString broken = write(QStringLiteral("ST00004.XML"), QByteArray("<SOILTESTLIST DTD_version=\"3.00\"><標題"));
    const QString oldLayout =
        write(QStringLiteral("STLIST.XML"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOILTESTLIST "
                                                       "DTD_version=\"2.10\"><標題情報><調査名>A</調査名></標題情報>"
                                                       "</SOILTESTLIST>"));
    // Each refusal names the file and says what was wrong (the broken one
    // gets the parser's message); the older form is refused as a form.
    const QString content = QStringLiteral("ファイルの内容が正しくないため読み込めません(");
    // Path, heading and detail of each expected message. The full text is the heading, the path
    // with native separators, a closing bracket and then the detail, which starts with its own
    // line break or is empty for the older form.
    const std::tuple<QString, QString, QString> refusals[] = {
        {noInfo, content, QStringLiteral("\n試料情報は必須です")},
        {noSample, content, QStringLiteral("\n'試験情報'がありません")},
        {oldLayout, QStringLiteral("土質試験一覧の形式(DTD 2.10)は読み込めません("), QString()},
    };
    for (const auto& [path, heading, detail] : refusals) {
        // Cleared for each file, because the comparison is with the complete list of messages:
        // exactly one refusal and nothing beside it.
        pelorum::test::messages().clear();
        EXPECT_FALSE(document->ImportSoilLaboTestLists({path})) << qPrintable(path);
        EXPECT_EQ(pelorum::test::messages().messages(),
                  QStringList{heading + QDir::toNativeSeparators(path) + u')' + detail});
    }
    // The broken file is checked apart from the others, by its result alone, since the parser
    // words the detail of its message.
    pelorum::test::messages().clear();
    EXPECT_FALSE(document->ImportSoilLaboTestLists({broken}));
    EXPECT_EQ(checkRuns, 0);
    EXPECT_EQ(wizardRuns, 0);
    EXPECT_FALSE(document->IsModified());
}

// A sample is recognised by its site together with its number. Read again, the same list binds to
// the sample made the first time and proposes nothing, while the same number at another site
// counts as new.
TEST_F(LaboTestList, SecondReadBindsSamplesPerSite)
{
    const QString body =
        sample(QStringLiteral("S-1"), QStringLiteral("1.00"), QStringLiteral("1.50"),
               general({{QStringLiteral("湿潤密度"), QStringLiteral("1.80")}}) +
                   testGroup(QStringLiteral("粒度"), {{QStringLiteral("砂分"), QStringLiteral("40")}}));
    const QString path = write(QStringLiteral("ST00001.XML"), listXml({}, body));
    ASSERT_TRUE(document->ImportSoilLaboTestLists({path}));
    TSampleId* made = sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-1"));
    ASSERT_NE(made, nullptr);

    std::vector<TLaboTestState> records = readRecords(path);
    ASSERT_EQ(records.size(), 1u);
    // The same object and not merely an equal one: the importer works on this document directly,
    // so the record points at the sample the first take-in made.
    EXPECT_EQ(records[0].sample, made);
    // The sample already has a row for this item, so the state is existing and the tick is off.
    // Confirming the dialog unchanged would leave the stored value alone.
    EXPECT_EQ(records[0].GetGeneralItem(0).state, takein::LaboStateExisting);
    EXPECT_FALSE(records[0].GetGeneralItem(0).takeIn);
    EXPECT_EQ(records[0].GetTestItem(0).state, takein::LaboStateExisting);
    EXPECT_FALSE(records[0].GetTestItem(0).takeIn);

    // The same number under another site binds nothing.
    ListHeader other;
    other.site = QStringLiteral("BNo.2");
    other.folder = QStringLiteral("BRG0002");
    records = readRecords(write(QStringLiteral("ST00002.XML"), listXml(other, body)));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].sample, nullptr);
    EXPECT_EQ(records[0].GetTestItem(0).state, takein::LaboStateReadable);
}

// --- the take-in --------------------------------------------------------------

TEST_F(LaboTestList, ProjectAndSiteFromTheHeaderOrTheWizard)
{
    // The record has no test groups, which is enough here: a sample is made even when nothing is
    // tested on it, as the last check of this test shows.
    const QString body = sample(QStringLiteral("S-1"), QStringLiteral("1"), QStringLiteral("2"));
    ASSERT_TRUE(document->ImportSoilLaboTestLists({write(QStringLiteral("ST00001.XML"), listXml({}, body))}));
    EXPECT_EQ(wizardRuns, 0);
    // Names that match take the list in without the wizard.
    ASSERT_TRUE(document->ImportSoilLaboTestLists({write(QStringLiteral("ST00002.XML"), listXml({}, body))}));
    EXPECT_EQ(wizardRuns, 0);
    TProject* known = document->GetProjectSiteManager()->FindProjectByName(QStringLiteral("業務A"));
    ASSERT_NE(known, nullptr);

    // Without a survey name no project can be found, so the wizard opens with neither project nor
    // site, although the header does name a site. It is cancelled by default and the import fails.
    ListHeader noSurvey;
    noSurvey.survey.clear();
    EXPECT_FALSE(document->ImportSoilLaboTestLists({write(QStringLiteral("ST00003.XML"), listXml(noSurvey, body))}));
    EXPECT_EQ(wizardRuns, 1);
    EXPECT_EQ(wizardProject, nullptr);
    EXPECT_EQ(wizardSite, nullptr);

    // With only the site name missing, the project is found by its name and passed to the wizard,
    // which then has just the site left to settle.
    ListHeader noSite;
    noSite.site.clear();
    EXPECT_FALSE(document->ImportSoilLaboTestLists({write(QStringLiteral("ST00004.XML"), listXml(noSite, body))}));
    EXPECT_EQ(wizardRuns, 2);
    EXPECT_NE(wizardProject, nullptr);
    EXPECT_EQ(wizardProjectName, QStringLiteral("業務A"));
    EXPECT_EQ(wizardSite, nullptr);

    // A confirmed wizard gives the list its project and site.
    wizardAnswer = [](TDataManager* doc, TProject*& project, TSite*& site) {
        // Added through the manager of the document passed in, not the fixture's: during a take-in
        // that is the working copy, and what is made there reaches the real document when the
        // take-in succeeds.
        project = doc->GetProjectSiteManager()->AddProject();
        project->SetName(QStringLiteral("業務W"));
        site = doc->GetProjectSiteManager()->AddSite(project->GetId());
        site->SetName(QStringLiteral("地点W"));
        site->SetType(ecSiteType::site);
        return true;
    };
    ASSERT_TRUE(document->ImportSoilLaboTestLists({write(QStringLiteral("ST00005.XML"), listXml(noSurvey, body))}));
    // The flag follows the kind of the site that is used. The header's folder BRG0001 would have
    // made a boring, but the wizard chose a plain site, so the flag is false.
    EXPECT_FALSE(checkEmptyDepth);
    EXPECT_NE(sampleNamed(QStringLiteral("地点W"), QStringLiteral("S-1")), nullptr);
}

// A new site becomes a boring only when its folder is named BRG and four digits, in either letter
// case. BRG00001 has five digits and BRX0001 other letters, so both give a plain site.
TEST_F(LaboTestList, FolderNameDecidesTheKindOfANewSite)
{
    struct Case {
        const char* folder;
        ecSiteType type;
    } cases[] = {{"brg0001", ecSiteType::boring}, {"BRG00001", ecSiteType::site}, {"BRX0001", ecSiteType::site}};
    int n = 0;
    for (const Case& c : cases) {
        ListHeader header;
        // A fresh name for each case, since a name already known would take the existing site and
        // keep its type. The counter is raised here and used again for the file name, so the first
        // case is 地点1 in ST00001.XML.
        header.site = QStringLiteral("地点%1").arg(++n);
        header.folder = QString::fromLatin1(c.folder);
        const QString path =
            write(QStringLiteral("ST0000%1.XML").arg(n),
                  listXml(header, sample(QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("2"))));
        ASSERT_TRUE(document->ImportSoilLaboTestLists({path})) << c.folder;
        TSite* site = siteNamed(document, header.site);
        ASSERT_NE(site, nullptr) << c.folder;
        EXPECT_EQ(site->GetType(), c.type) << c.folder;
    }
}

// Follows values of several tests from their elements in the list to the column keys of the stored
// rows. Checks on the start of a text leave the number of decimals to the column; texts and whole
// numbers are compared in full.
TEST_F(LaboTestList, ValuesLandUnderTheColumnKeys)
{
    const QString body = sample(
        QStringLiteral("S-1"), QStringLiteral("1.00"), QStringLiteral("1.50"),
        general({{QStringLiteral("湿潤密度"), QStringLiteral("1.850")},
                 {QStringLiteral("乾燥密度"), QStringLiteral("1.400")},
                 {QStringLiteral("土粒子密度"), QStringLiteral("2.650")},
                 {QStringLiteral("自然含水比"), QStringLiteral("32.1")},
                 {QStringLiteral("飽和度"), QStringLiteral("-1")}}) +
            testGroup(QStringLiteral("粒度"), {{QStringLiteral("砂分"), QStringLiteral("40.5")},
                                               {QStringLiteral("粘土分"), QStringLiteral("-1")}}) +
            testGroup(QStringLiteral("締固め"), {{QStringLiteral("最大乾燥密度"), QStringLiteral("1.650")},
                                                 {QStringLiteral("最適含水比"), QStringLiteral("18.5")}}) +
            testGroup(QStringLiteral("コーン指数"),
                      {{QStringLiteral("コーン指数試験_突固め回数"), QStringLiteral("25")},
                       {QStringLiteral("コーン指数qc"), QStringLiteral("350")}}) +
            testGroup(QStringLiteral("分類"), {{QStringLiteral("地盤材料の分類名"), QStringLiteral("細粒分質砂")},
                                               {QStringLiteral("分類記号"), QStringLiteral("SF")}}) +
            testGroup(QStringLiteral("透水"), {{QStringLiteral("透水係数"), QStringLiteral("1.2E-05")}}));
    ASSERT_TRUE(document->ImportSoilLaboTestLists({write(QStringLiteral("ST00001.XML"), listXml({}, body))}));
    EXPECT_TRUE(document->IsModified());
    TSampleId* s = sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-1"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetStDepth().GetText(), QStringLiteral("1.00"));
    EXPECT_FALSE(valueOf(document, QStringLiteral("A1225"), s, QStringLiteral("wet_density")).isEmpty());
    EXPECT_NE(valueOf(document, QStringLiteral("A1225"), s, QStringLiteral("density")), QStringLiteral("<no row>"));
    // The list gives -1 for the saturation, and the cell stays empty instead of showing it. The
    // clay fraction further down follows the same rule.
    EXPECT_EQ(valueOf(document, QStringLiteral("A1225"), s, QStringLiteral("saturation")), QString());
    // General test 1 writes nothing into the particle density and water
    // content tests.
    EXPECT_EQ(rowCount(document, QStringLiteral("A1202")), -1);
    EXPECT_EQ(rowCount(document, QStringLiteral("A1203")), -1);
    EXPECT_TRUE(valueOf(document, QStringLiteral("A1204"), s, QStringLiteral("sand")).startsWith(u"40"));
    EXPECT_EQ(valueOf(document, QStringLiteral("A1204"), s, QStringLiteral("clay")), QString());
    EXPECT_TRUE(
        valueOf(document, QStringLiteral("A1210"), s, QStringLiteral("optimum moisture content")).startsWith(u"18"));
    EXPECT_TRUE(valueOf(document, QStringLiteral("A1210"), s, QStringLiteral("max_dry_density")).startsWith(u"1.6"));
    EXPECT_EQ(valueOf(document, QStringLiteral("A1228"), s, QStringLiteral("tanpings")), QStringLiteral("25"));
    EXPECT_TRUE(valueOf(document, QStringLiteral("A1228"), s, QStringLiteral("cone_index")).startsWith(u"350"));
    EXPECT_EQ(valueOf(document, QStringLiteral("B0051"), s, QStringLiteral("classification_symbol")),
              QStringLiteral("SF"));
    EXPECT_EQ(valueOf(document, QStringLiteral("B0051"), s, QStringLiteral("ground_material_class")),
              QStringLiteral("細粒分質砂"));
    EXPECT_NE(valueOf(document, QStringLiteral("A1218"), s, QStringLiteral("permeability")), QString());
    organize::TBasicData* row =
        GetOrganizeManager(document)->GetTestByCode(QStringLiteral("A1204"))->FindDataOfSample(s->GetId());
    // Values from a list do not count as typed by the user.
    EXPECT_FALSE(row->IsUserInput());
    // No message means that each value found its column, and that the two values of -1 are not
    // reported as left out.
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

// The wet density stands for the whole general test here, so taking its tick away drops that test
// altogether: its table is not even created. The grain size has a tick of its own and still goes
// in.
TEST_F(LaboTestList, UntickedWetDensityWritesNothingOfIt)
{
    const QString body =
        sample(QStringLiteral("S-1"), QStringLiteral("1"), QStringLiteral("2"),
               general({{QStringLiteral("湿潤密度"), QStringLiteral("1.85")},
                        {QStringLiteral("自然含水比"), QStringLiteral("30")}}) +
                   testGroup(QStringLiteral("粒度"), {{QStringLiteral("砂分"), QStringLiteral("40")}}));
    checkAnswer = [](std::vector<TLaboTestState>& samples) {
        // The argument 1 is the general test, whose representative is the wet density. The pointer
        // can be used directly because the list above contains that item.
        samples[0].FindGeneralItem(1)->takeIn = false;
        return true;
    };
    ASSERT_TRUE(document->ImportSoilLaboTestLists({write(QStringLiteral("ST00001.XML"), listXml({}, body))}));
    EXPECT_EQ(rowCount(document, QStringLiteral("A1225")), -1);
    EXPECT_EQ(rowCount(document, QStringLiteral("A1204")), 1);
}

// Two tests are recognised but have nowhere to go. The import still succeeds, creates neither
// table, and names both tests for the sample in a single message.
TEST_F(LaboTestList, ConsolidationAndCbrAreReportedNotTakenIn)
{
    const QString body =
        sample(QStringLiteral("S-1"), QStringLiteral("1"), QStringLiteral("2"),
               testGroup(QStringLiteral("圧密"), {{QStringLiteral("圧縮指数"), QStringLiteral("0.5")}}) +
                   testGroup(QStringLiteral("CBR"), {{QStringLiteral("CBR試験方法"), QStringLiteral("1")}}));
    const QString path = write(QStringLiteral("ST00001.XML"), listXml({}, body));
    ASSERT_TRUE(document->ImportSoilLaboTestLists({path}));
    EXPECT_EQ(rowCount(document, QStringLiteral("A1217")), -1);
    EXPECT_EQ(rowCount(document, QStringLiteral("A1211")), -1);
    const QStringList shown = pelorum::test::messages().messages();
    // The count is asserted before the text is read, so a missing message ends the test instead of
    // reading past the list.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("ST00001.XMLの次の試験は取り込まれませんでした\nS-1 圧密試験\nS-1 CBR試験"));
}

// Every value no column takes is named with it in the same message: the
// "その他" items, an item of a written test without a column (a code beside
// its item goes with that item), a general value the general test does not
// write, and an element the format does not know.
TEST_F(LaboTestList, WhatNoColumnTakesIsNamedWithItsValue)
{
    // Builds one entry of the その他 group, which carries its own item name beside the value. The
    // texts are UTF-8 because the names contain Japanese characters.
    const auto other = [](const char* name, const char* value) {
        return testGroup(QStringLiteral("その他"), {{QStringLiteral("項目名"), QString::fromUtf8(name)},
                                                    {QStringLiteral("試験値"), QString::fromUtf8(value)}});
    };
    // S-1 has particle density without wet density, so its general test does not write the dry
    // density 1.5 and the value is reported. S-2 has wet density, whose test does have a column
    // for it, so the same item is stored there and not reported.
    const QString body =
        sample(
            QStringLiteral("S-1"), QStringLiteral("1"), QStringLiteral("2"),
            general({{QStringLiteral("土粒子密度"), QStringLiteral("2.650")},
                     {QStringLiteral("乾燥密度"), QStringLiteral("1.5")}}) +
                testGroup(QStringLiteral("せん断"), {{QStringLiteral("せん断試験条件コード"), QStringLiteral("B0521")},
                                                     {QStringLiteral("せん断試験条件"), QStringLiteral("UU")},
                                                     {QStringLiteral("せん断強さ_全応力"), QStringLiteral("49.6")}}) +
                testGroup(QStringLiteral("透水"), {{QStringLiteral("透水試験方法コード"), QStringLiteral("A1218")},
                                                   {QStringLiteral("透水試験方法"), QStringLiteral("変水位")},
                                                   {QStringLiteral("透水係数"), QStringLiteral("1.2E-05")}}) +
                other("細粒分含有率 Fc (%)", "46.47") + other("", "") + other("20%粒径 D20 (mm)", "0.012") +
                testGroup(QStringLiteral("新しい試験"), {{QStringLiteral("値"), QStringLiteral("1")}})) +
        sample(QStringLiteral("S-2"), QStringLiteral("3"), QStringLiteral("4"),
               general({{QStringLiteral("湿潤密度"), QStringLiteral("1.800")},
                        {QStringLiteral("乾燥密度"), QStringLiteral("1.500")}}));
    const QString path = write(QStringLiteral("ST00001.XML"), listXml({}, body));
    ASSERT_TRUE(document->ImportSoilLaboTestLists({path}));
    const QStringList shown = pelorum::test::messages().messages();
    ASSERT_EQ(shown.size(), 1);
    // One message covers the list. The method code A1218 is not listed beside its item, the その他
    // entry with empty name and value leaves no line, and the unknown group is named without its
    // content. Values appear as the file writes them, 1.5 and not 1.500.
    EXPECT_EQ(shown[0], QStringLiteral("ST00001.XMLの次の試験は取り込まれませんでした\n"
                                       "S-1 室内透水試験 透水試験方法: 変水位\n"
                                       "S-1 一般 乾燥密度: 1.5\n"
                                       "S-1 その他 細粒分含有率 Fc (%): 46.47\n"
                                       "S-1 その他 20%粒径 D20 (mm): 0.012\n"
                                       "S-1 新しい試験"));
    // What has a column is taken in beside them.
    TSampleId* first = sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-1"));
    EXPECT_EQ(valueOf(document, QStringLiteral("A1202"), first, QStringLiteral("density")), QStringLiteral("2.650"));
    // The column shapes the number: 1.2E-05 in the list reads 1.20E-05 in the row.
    EXPECT_EQ(valueOf(document, QStringLiteral("A1218"), first, QStringLiteral("permeability")),
              QStringLiteral("1.20E-05"));
    EXPECT_EQ(valueOf(document, QStringLiteral("B0560"), first, QStringLiteral("test_method")), QStringLiteral("UU"));
    EXPECT_EQ(valueOf(document, QStringLiteral("A1225"), sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-2")),
                      QStringLiteral("dry_density")),
              QStringLiteral("1.500"));
}

// The texts of the key on every line of the sample in the test, in line
// order (a row of the unconfined compression test spans one line per
// specimen).
QStringList lineTexts(TDataManager* document, const QString& code, TSampleId* sampleId, const QString& key)
{
    QStringList texts;
    TOrganizeManager* tests = GetOrganizeManager(document);
    std::shared_ptr<organize::TBasicTest> test = tests ? tests->GetTestByCode(code) : nullptr;
    // The test and sample are checked in the loop condition, so a missing one gives an empty list
    // instead of a crash. The loop visits all lines because the specimens of one sample share its
    // id, and a search for the sample would give a single row.
    for (int line = 0; test && sampleId && line < test->GetDataCount(); ++line) {
        organize::TBasicData* row = test->GetData(line);
        if (row && row->GetSampleId() == sampleId->GetId())
            texts << row->GetValueText(row->FindValueIndex(key));
    }
    return texts;
}

// Specimens of the unconfined compression test each get a line, while tests that hold one value
// per sample keep the first block and report the rest. The lines have to stay the same after a
// save and reopen and after a second take-in.
TEST_F(LaboTestList, EverySpecimenReachesALineOfItsSample)
{
    // Builds one specimen. Called with two empty texts it gives the block without values that is
    // expected to leave no line.
    const auto compression = [](const char* strength, const char* strain) {
        return testGroup(QStringLiteral("一軸圧縮"), {{QStringLiteral("一軸圧縮強さ"), QString::fromLatin1(strength)},
                                                      {QStringLiteral("破壊ひずみ"), QString::fromLatin1(strain)}});
    };
    const auto shear = [](const char* c) {
        return testGroup(QStringLiteral("せん断"), {{QStringLiteral("せん断強さ_全応力"), QString::fromLatin1(c)}});
    };
    // Three specimens, an exporter's empty block among them; the shear and
    // permeability tests repeated where a sample holds one value of each.
    const QString body =
        sample(QStringLiteral("S-1"), QStringLiteral("12.50"), QStringLiteral("13.10"),
               compression("72.9", "6.6") + compression("", "") + compression("64.7", "5.1") +
                   compression("63.7", "5.4") + shear("12.5") + shear("20.5") +
                   testGroup(QStringLiteral("透水"), {{QStringLiteral("透水係数"), QStringLiteral("1.2E-05")}}) +
                   testGroup(QStringLiteral("透水"), {{QStringLiteral("透水係数"), QStringLiteral("3.4E-06")}}) +
                   testGroup(QStringLiteral("透水"), {{QStringLiteral("透水係数"), QStringLiteral("5.6E-07")}})) +
        sample(QStringLiteral("S-2"), QStringLiteral("14.00"), QStringLiteral("14.50"),
               general({{QStringLiteral("湿潤密度"), QStringLiteral("1.800")}}) +
                   general({{QStringLiteral("湿潤密度"), QStringLiteral("1.900")}}));
    const QString path = write(QStringLiteral("ST00001.XML"), listXml({}, body));

    const std::vector<TLaboTestState> records = readRecords(path);
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[0].GetTestItemCount(), 3); // one line per test in the dialog
    EXPECT_EQ(records[0].GetTestItem(0).name, QStringLiteral("一軸圧縮試験"));
    // Of four compression blocks one is empty. The first filled one is the item itself, and the
    // remaining two hang on it as further specimens.
    EXPECT_EQ(records[0].GetTestItem(0).further.size(), 2u);

    ASSERT_TRUE(document->ImportSoilLaboTestLists({path}));
    TSampleId* s = sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-1"));
    ASSERT_NE(s, nullptr);
    // The expected texts are in file order, with no gap where the empty block stood.
    const QStringList strengths{QStringLiteral("72.9"), QStringLiteral("64.7"), QStringLiteral("63.7")};
    const QStringList strains{QStringLiteral("6.6"), QStringLiteral("5.1"), QStringLiteral("5.4")};
    const auto expectLines = [&](const char* when) {
        // Looked up on each call, because the checks run again after a reopen and a second import,
        // when the earlier pointer can no longer be relied on.
        s = sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-1"));
        EXPECT_EQ(lineTexts(document, QStringLiteral("A1216"), s, QStringLiteral("unconfined_compression_strength")),
                  strengths)
            << when;
        EXPECT_EQ(lineTexts(document, QStringLiteral("A1216"), s, QStringLiteral("failure_strain")), strains) << when;
        std::shared_ptr<organize::TBasicTest> test =
            GetOrganizeManager(document)->GetTestByCode(QStringLiteral("A1216"));
        ASSERT_TRUE(test) << when;
        for (int line = 0; line < test->GetDataCount(); ++line)
            EXPECT_FALSE(test->IsDataRejected(line)) << when << " line " << line;
    };
    expectLines("taken in");
    // The first shear block is kept, shown as 12.50 by its column. The second, 20.5, is counted in
    // the message below.
    EXPECT_EQ(lineTexts(document, QStringLiteral("B0560"), s, QStringLiteral("total_stress_regular_compression_c")),
              QStringList{QStringLiteral("12.50")});
    const QStringList shown = pelorum::test::messages().messages();
    ASSERT_EQ(shown.size(), 1);
    // The numbers count the blocks left out, not the blocks found: two shear blocks give 1, three
    // permeability blocks give 2 and two general groups give 1. The compression test is not named,
    // since its three filled specimens were all taken in.
    EXPECT_EQ(shown[0], QStringLiteral("ST00001.XMLの次の試験は取り込まれませんでした\n"
                                       "S-1 せん断試験(2 件目以降の 1 件。1 試料に 1 件のみ取り込めます)\n"
                                       "S-1 室内透水試験(2 件目以降の 2 件。1 試料に 1 件のみ取り込めます)\n"
                                       "S-2 一般(2 件目以降の 1 件。1 試料に 1 件のみ取り込めます)"));
    EXPECT_EQ(valueOf(document, QStringLiteral("A1225"), sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-2")),
                      QStringLiteral("wet_density")),
              QStringLiteral("1.800"));

    const QString project = dir.path() + QStringLiteral("/p.gxr");
    ASSERT_TRUE(document->SaveToFile(project));
    // Emptied before opening, so the lines checked next can only come from the saved file.
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    expectLines("reopened");

    // Ticked again, the specimens go on the same lines: the row does not
    // grow.
    checkAnswer = [](std::vector<TLaboTestState>& samples) {
        // The rows exist by now, so these items arrive unticked and have to be ticked by hand for
        // the values to be written again.
        for (takein::TLaboTestItemState& item : samples[0].testItems)
            item.takeIn = true;
        samples[1].FindGeneralItem(1)->takeIn = false;
        return true;
    };
    ASSERT_TRUE(document->ImportSoilLaboTestLists({path}));
    expectLines("taken in again");
    // Three lines and not six: the second take-in writes over the lines of the first.
    EXPECT_EQ(rowCount(document, QStringLiteral("A1216")), 3);
}

// An existing row is left alone unless its item is ticked, and a ticked item replaces only the
// values the list contains.
TEST_F(LaboTestList, SecondTakeInKeepsRowsUnlessTicked)
{
    const QString body = sample(
        QStringLiteral("S-1"), QStringLiteral("1"), QStringLiteral("2"),
        testGroup(QStringLiteral("コンシステンシー特性"), {{QStringLiteral("液性限界"), QStringLiteral("40.0")}}));
    const QString path = write(QStringLiteral("ST00001.XML"), listXml({}, body));
    ASSERT_TRUE(document->ImportSoilLaboTestLists({path}));
    TSampleId* s = sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-1"));
    ASSERT_NE(s, nullptr);
    organize::TBasicData* row =
        GetOrganizeManager(document)->GetTestByCode(QStringLiteral("A1205"))->FindDataOfSample(s->GetId());
    ASSERT_NE(row, nullptr);
    // Two edits with different roles: 55.5 replaces the list's liquid limit of 40.0, while the
    // plastic limit 22.2 fills a cell for which the list has no value.
    row->SetValueText(row->FindValueIndex(QStringLiteral("liquid_limit")), QStringLiteral("55.5"));
    row->SetValueText(row->FindValueIndex(QStringLiteral("plastic_limit")), QStringLiteral("22.2"));

    // The default answer confirms without a new tick, so the edited 55.5 stays.
    ASSERT_TRUE(document->ImportSoilLaboTestLists({path}));
    s = sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-1"));
    EXPECT_TRUE(valueOf(document, QStringLiteral("A1205"), s, QStringLiteral("liquid_limit")).startsWith(u"55.5"));
    EXPECT_EQ(rowCount(document, QStringLiteral("A1205")), 1);

    checkAnswer = [](std::vector<TLaboTestState>& samples) {
        EXPECT_EQ(samples[0].GetTestItem(0).state, takein::LaboStateExisting);
        samples[0].GetTestItem(0).takeIn = true;
        return true;
    };
    ASSERT_TRUE(document->ImportSoilLaboTestLists({path}));
    s = sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-1"));
    EXPECT_TRUE(valueOf(document, QStringLiteral("A1205"), s, QStringLiteral("liquid_limit")).startsWith(u"40"));
    // Writing goes cell by cell: the liquid limit returns to 40, but the plastic limit is not
    // cleared for being absent from the list.
    EXPECT_TRUE(valueOf(document, QStringLiteral("A1205"), s, QStringLiteral("plastic_limit")).startsWith(u"22.2"));
    EXPECT_EQ(rowCount(document, QStringLiteral("A1205")), 1);
}

// The second list of one call already sees the sample that the first one made. The depths 1.00 to
// 2.00 and 1.50 to 2.50 overlap under the same number, so both lists belong to one sample, and the
// count stays at 1.
TEST_F(LaboTestList, ListsOfOneTakeInShareSamples)
{
    const QString first =
        write(QStringLiteral("ST00001.XML"),
              listXml({}, sample(QStringLiteral("S-1"), QStringLiteral("1.00"), QStringLiteral("2.00"),
                                 testGroup(QStringLiteral("粒度"), {{QStringLiteral("砂分"), QStringLiteral("40")}}))));
    const QString second = write(
        QStringLiteral("ST00002.XML"),
        listXml({}, sample(QStringLiteral("S-1"), QStringLiteral("1.50"), QStringLiteral("2.50"),
                           testGroup(QStringLiteral("分類"), {{QStringLiteral("分類記号"), QStringLiteral("SF")}}))));
    ASSERT_TRUE(document->ImportSoilLaboTestLists({first, second}));
    EXPECT_EQ(document->GetSampleIdManager()->GetSampleCount(), 1);
    TSampleId* s = sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-1"));
    EXPECT_EQ(valueOf(document, QStringLiteral("B0051"), s, QStringLiteral("classification_symbol")),
              QStringLiteral("SF"));
}

// Each list is confirmed or cancelled separately, and the call succeeds when one of them is taken
// in. The project and site of a list are made before its check dialog opens, so they remain after
// a cancel when another list succeeds; its samples do not.
TEST_F(LaboTestList, CancelledSecondListKeepsItsProjectAndSite)
{
    const QString first = write(QStringLiteral("ST00001.XML"),
                                listXml({}, sample(QStringLiteral("S-1"), QStringLiteral("1"), QStringLiteral("2"))));
    ListHeader other;
    other.survey = QStringLiteral("業務B");
    other.site = QStringLiteral("BNo.9");
    const QString second =
        write(QStringLiteral("ST00002.XML"),
              listXml(other, sample(QStringLiteral("S-9"), QStringLiteral("1"), QStringLiteral("2"))));
    // The counter is already raised when this runs, so the first list is confirmed at 1 and the
    // second is cancelled at 2.
    checkAnswer = [this](std::vector<TLaboTestState>&) { return checkRuns == 1; };
    ASSERT_TRUE(document->ImportSoilLaboTestLists({first, second}));
    EXPECT_NE(sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-1")), nullptr);
    EXPECT_NE(document->GetProjectSiteManager()->FindProjectByName(QStringLiteral("業務B")), nullptr);
    EXPECT_NE(siteNamed(document, QStringLiteral("BNo.9")), nullptr);
    EXPECT_EQ(sampleNamed(QStringLiteral("BNo.9"), QStringLiteral("S-9")), nullptr);

    // A take-in whose only list is cancelled changes nothing.
    document->SetModified(false);
    checkAnswer = [](std::vector<TLaboTestState>&) { return false; };
    ListHeader third;
    third.survey = QStringLiteral("業務C");
    EXPECT_FALSE(document->ImportSoilLaboTestLists(
        {write(QStringLiteral("ST00003.XML"),
               listXml(third, sample(QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("2"))))}));
    // Here no list succeeds, so the project made for this one is dropped with the rest of the
    // take-in, unlike 業務B above.
    EXPECT_EQ(document->GetProjectSiteManager()->FindProjectByName(QStringLiteral("業務C")), nullptr);
    EXPECT_FALSE(document->IsModified());
}

// One number can stand for several samples if their depths do not overlap. The ranges 1.00 to
// 1.40, 2.10 to 2.45, 3.00 to 3.30 and 4.15 to 4.50 leave gaps between them, so the four records
// make four samples. Since the number alone cannot tell them apart, the test counts rows and
// samples instead of looking one up.
TEST_F(LaboTestList, OneNumberAtDisjointDepthsGivesOneSampleEach)
{
    QString body;
    const char* depths[][2] = {{"1.00", "1.40"}, {"2.10", "2.45"}, {"3.00", "3.30"}, {"4.15", "4.50"}};
    for (const auto& range : depths)
        body += sample(QStringLiteral("BNO-1"), QString::fromLatin1(range[0]), QString::fromLatin1(range[1]),
                       general({{QStringLiteral("自然含水比"), QStringLiteral("30")}}) +
                           testGroup(QStringLiteral("粒度"), {{QStringLiteral("砂分"), QStringLiteral("40")}}));
    ASSERT_TRUE(document->ImportSoilLaboTestLists({write(QStringLiteral("ST00001.XML"), listXml({}, body))}));
    EXPECT_EQ(document->GetSampleIdManager()->GetSampleCount(), 4);
    EXPECT_EQ(rowCount(document, QStringLiteral("A1203")), 4);
    EXPECT_EQ(rowCount(document, QStringLiteral("A1204")), 4);
    // Taken in again, every record binds to its own sample.
    ASSERT_TRUE(document->ImportSoilLaboTestLists({write(QStringLiteral("ST00002.XML"), listXml({}, body))}));
    // Still four: the depths lead each record back to its sample, where matching by number alone
    // could not separate them.
    EXPECT_EQ(document->GetSampleIdManager()->GetSampleCount(), 4);
    // These are the records of the second import, copied when its check ran, by which time the
    // samples were already bound.
    for (const TLaboTestState& record : seen) {
        EXPECT_NE(record.sample, nullptr);
    }
}

// Stores values of two tests, saves, empties the document and opens the file again, so what is
// read back has gone through the project file. The particle density stands alone and therefore
// goes to its own test, A1202.
TEST_F(LaboTestList, ValuesSurviveSaveAndReopen)
{
    const QString body = sample(QStringLiteral("S-1"), QStringLiteral("1"), QStringLiteral("2"),
                                general({{QStringLiteral("土粒子密度"), QStringLiteral("2.650")}}) +
                                    testGroup(QStringLiteral("コーン指数"),
                                              {{QStringLiteral("コーン指数試験_突固め回数"), QStringLiteral("25")}}));
    ASSERT_TRUE(document->ImportSoilLaboTestLists({write(QStringLiteral("ST00001.XML"), listXml({}, body))}));
    const QString project = dir.path() + QStringLiteral("/p.gxr");
    ASSERT_TRUE(document->SaveToFile(project));
    document->Clear();
    ASSERT_TRUE(document->Open(project));
    // The sample is found by its names, as the objects from before the save went with the
    // clearing.
    TSampleId* s = sampleNamed(QStringLiteral("BNo.1"), QStringLiteral("S-1"));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(valueOf(document, QStringLiteral("A1202"), s, QStringLiteral("density")).startsWith(u"2.65"));
    EXPECT_EQ(valueOf(document, QStringLiteral("A1228"), s, QStringLiteral("tanpings")), QStringLiteral("25"));
}

} // namespace
