// The take-in tab, offscreen, through its buttons and the recording message
// service, on the real document.

#include "app/Apptestsupport.h"
#include "app/Buttongroup.h"
#include "app/Projectdocument.h"
#include "app/takein/Takeininstall.h"
#include "app/takein/Takeintestsupport.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Perfilemessages.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "document/Storedsizerefusals.h"
#include "document/Takein.h"
#include "organize/Basictest.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Testwindowhooks.h"
#include "platform/Inputlimits.h"
#include "platform/Messagelist.h"
#include "platform/widgets/Qtmessageservice.h"
#include "platform/widgets/Takeintabhooks.h"
#include "strata/Stratainstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <map>
#include <vector>

using namespace apptest;
using quarn::platform::RecordingMessageService;

namespace {

QByteArray sheetXml(const QString& code, const QString& site)
{
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<!DOCTYPE 含水比試験データシート情報 SYSTEM \"A1203_03.DTD\">\r\n"
                       "<含水比試験データシート情報 DTD_version=\"03\"><標題情報 DTD_version=\"03\"><試験コード>") +
        code +
        QStringLiteral("</試験コード><試験名称>含水比試験</試験名称><調査件名>調査</調査件名>"
                       "<試験開始年月日>2016-04-06</試験開始年月日><試験終了年月日>2016-04-06</試験終了年月日>"
                       "<試験者>試験者</試験者><調査業者名>業者</調査業者名><発注機関名称>発注者</発注機関名称>"
                       "<位置情報><地点名>") +
        site +
        QStringLiteral("</地点名><フォルダ名>SIT0001</フォルダ名>"
                       "<経度><経度_度>136</経度_度><経度_分>28</経度_分><経度_秒>49.4</経度_秒></経度>"
                       "<緯度><緯度_度>35</緯度_度><緯度_分>59</緯度_分><緯度_秒>12.2</緯度_秒></緯度>"
                       "<経緯度取得方法><経緯度取得方法_コード>02</経緯度取得方法_コード>"
                       "<経緯度取得方法_説明></経緯度取得方法_説明></経緯度取得方法>"
                       "<経緯度読取精度>1</経緯度読取精度><測地系>1</測地系><標高>10.00</標高>"
                       "<ローカル座標><座標定義></座標定義><座標></座標></ローカル座標>"
                       "<試料番号>1</試料番号><上端深度>1.00</上端深度><下端深度>1.50</下端深度>"
                       "</位置情報></標題情報><試験情報></試験情報></含水比試験データシート情報>\r\n");
    return text.toUtf8();
}

class TakeInTab : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        organize::InstallOrganizeFramework();
        stratagraphy::InstallStrataFramework();
        takein::InstallTakeIn();
        SetProjectDocument(nullptr);
        GetDefaultDataManager()->Clear();
    }
    void TearDown() override
    {
        for (int32_t kind : {3, 36, 38})
            organize::SetTestWindowHook(kind, {});
        quarn::platform::SetTakeInTabHooks({});
        GetDefaultDataManager()->Clear();
        AppTest::TearDown();
    }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    int takeInRefreshes() { return window().refreshes.count(QStringLiteral("takein")); }
    QStringList captions()
    {
        QStringList list;
        for (int i = 0; i < window().TestList->Count(); ++i)
            list << window().TestList->Button(i)->text();
        return list;
    }
};

TEST_F(TakeInTab, CaptionsAndFileDialogsAreTheTabsOwn)
{
    CountingMainForm& form = window();
    EXPECT_EQ(form.UptakeFromBoringFolderButton->text(), QStringLiteral("BORINGフォルダー取り込み"));
    EXPECT_EQ(form.UptakeBoringLogButton->text(), QStringLiteral("柱状図取り込み"));
    EXPECT_EQ(form.UptakeTestButton->text(), QStringLiteral("個別試験結果取り込み"));
    EXPECT_EQ(form.UptakeSoilLaboTestButton->text(), QStringLiteral("室内土質試験一覧取り込み"));
    EXPECT_EQ(form.AddTestSheetButton->text(), QStringLiteral("試験シート作成"));
    EXPECT_EQ(form.ManageUptakeDataButton->text(), QStringLiteral("取り込みデータの 管理"));
    EXPECT_EQ(form.LaboTestResultTableButton->text(), QStringLiteral("室内土質試験\n結果一覧表 表示"));
    ASSERT_EQ(form.TestGroupTabs->count(), 3);
    EXPECT_EQ(form.TestGroupTabs->tabText(0), QStringLiteral("室内試験"));
    EXPECT_EQ(form.TestGroupTabs->tabText(1), QStringLiteral("サウンディング"));
    EXPECT_EQ(form.TestGroupTabs->tabText(2), QStringLiteral("原位置試験"));

    // Hooked buttons stay disabled while their hooks are empty.
    EXPECT_FALSE(form.UptakeSoilLaboTestButton->isEnabled());
    EXPECT_FALSE(form.AddTestSheetButton->isEnabled());
    EXPECT_FALSE(form.ManageUptakeDataButton->isEnabled());
    EXPECT_FALSE(form.LaboTestResultTableButton->isEnabled());
    quarn::platform::TTakeInTabHooks hooks;
    hooks.soilLaboTestListImporter = true;
    hooks.LaboTestResultTable = [](QWidget*) {};
    quarn::platform::SetTakeInTabHooks(hooks);
    form.UpdateTakeInButtons();
    EXPECT_TRUE(form.UptakeSoilLaboTestButton->isEnabled());
    EXPECT_TRUE(form.LaboTestResultTableButton->isEnabled());
    EXPECT_FALSE(form.AddTestSheetButton->isEnabled());

    // Every dialog cancelled: nothing happens.
    for (QPushButton* button : {form.UptakeFromBoringFolderButton, form.UptakeBoringLogButton, form.UptakeTestButton,
                                form.UptakeSoilLaboTestButton}) {
        messages().scriptFileCancel();
        click(button);
    }
    const auto& calls = messages().calls();
    ASSERT_EQ(calls.size(), 4u);
    const std::vector<std::pair<RecordingMessageService::Kind, QString>> expected{
        {RecordingMessageService::Kind::OpenFile, QStringLiteral("BORING.XML|BORING.XML")},
        {RecordingMessageService::Kind::OpenFiles, QStringLiteral("ボーリング交換ファイル(*.xml;*.bdf)|*.xml;*.bdf")},
        {RecordingMessageService::Kind::OpenFiles, QStringLiteral("試験データ(*.xml)|*.xml")},
        {RecordingMessageService::Kind::OpenFiles, QStringLiteral("室内試験データ|ST?????.xml")},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].kind, expected[i].first);
        EXPECT_EQ(calls[i].text, QStringLiteral("試験データの取り込み"));
        EXPECT_EQ(calls[i].filter, expected[i].second);
        EXPECT_EQ(calls[i].defaultSuffix, QStringLiteral("xml"));
    }
    EXPECT_EQ(takeInRefreshes(), 0);
    EXPECT_FALSE(GetDefaultDataManager()->IsModified());
}

TEST_F(TakeInTab, ThreeFilesOfWhichOnlyTheSecondSucceedsRefreshOnceAndMarkTheDocument)
{
    const QString good = makeFile(QStringLiteral("good.xml"), sheetXml(QStringLiteral("A1203"), QStringLiteral("P-1")));
    const QString unknown =
        makeFile(QStringLiteral("unknown.xml"), sheetXml(QStringLiteral("B1221"), QStringLiteral("P-2")));
    messages().scriptFiles({tempPath(QStringLiteral("missing.xml")), good, unknown});
    click(window().UptakeTestButton);
    EXPECT_EQ(takeInRefreshes(), 1);
    EXPECT_EQ(captions(), QStringList{QStringLiteral("含水比試験")});
    EXPECT_TRUE(GetDefaultDataManager()->IsModified());
    // Closing now asks whether to save.
    messages().clear();
    window().close();
    EXPECT_TRUE(messages().texts().contains(QStringLiteral("編集中のデータは保存されていません。保存しますか?")));
}

TEST_F(TakeInTab, AFailedTakeInLeavesListDocumentAndMarkAsTheyWere)
{
    messages().scriptFiles({makeFile(QStringLiteral("bad.xml"), "<a><b></a>")});
    click(window().UptakeBoringLogButton);
    EXPECT_EQ(takeInRefreshes(), 0);
    EXPECT_TRUE(captions().isEmpty());
    EXPECT_FALSE(GetDefaultDataManager()->IsModified());
    EXPECT_EQ(GetOrganizeManager(GetDefaultDataManager())->GetTestCount(), 0);
}

TEST_F(TakeInTab, GroupTabsListTheirTestsAndAClickOpensTheNthOne)
{
    TOrganizeManager* tests = GetOrganizeManager(GetDefaultDataManager());
    for (const char* code : {"A1203", "A1219", "B1323", "A1202", "B1314"})
        tests->GetOrCreateTest(QString::fromLatin1(code));
    tests->GetTestByCode(QStringLiteral("A1202"))->SetTestType(organize::ecTestType::other);
    std::vector<QString> opened;
    for (int32_t kind : {3, 36, 38})
        organize::SetTestWindowHook(kind, [&opened](QWidget*, organize::TBasicTest* test) {
            opened.push_back(test->GetCode());
            return true;
        });
    CountingMainForm& form = window();
    form.RefreshTakeInTab();
    EXPECT_EQ(captions(), QStringList{QStringLiteral("含水比試験")});
    form.TestGroupTabs->setCurrentIndex(1);
    EXPECT_EQ(captions(), QStringList{QStringLiteral("標準貫入試験")});
    form.TestGroupTabs->setCurrentIndex(2);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("ルジオン試験"), QStringLiteral("現場透水試験")}));
    click(form.TestList->Button(0));
    // The permeability test has no window: nothing opens.
    click(form.TestList->Button(1));
    form.TestGroupTabs->setCurrentIndex(1);
    click(form.TestList->Button(0));
    EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("B1323"), QStringLiteral("A1219")}));
}

TEST_F(TakeInTab, AWindowForANewTestKindMarksTheDocument)
{
    CountingMainForm& form = window();
    GetOrganizeManager(GetDefaultDataManager())->GetOrCreateTest(QStringLiteral("A1203"));
    form.ShowTestKindWindow(QStringLiteral("A1203"));
    EXPECT_FALSE(GetDefaultDataManager()->IsModified());
    form.ShowTestKindWindow(QStringLiteral("A1219"));
    EXPECT_TRUE(GetDefaultDataManager()->IsModified());
    EXPECT_TRUE(GetOrganizeManager(GetDefaultDataManager())->HasTest(QStringLiteral("A1219")));
}

// A delivery of one boring whose ground-test index lists one sheet that is
// there and the given number that are not.
QString writeDeliveryMissingSheets(const QString& root, int missing)
{
    using namespace takeintest;
    writeFile(root + QStringLiteral("/BORING.XML"), boringIndexXml({{"B-1", "BED0001.XML", ""}}));
    writeFile(root + QStringLiteral("/DATA/BED0001.XML"),
              bedXml(QStringLiteral("調査A"), "B-1", sptGroup(QStringLiteral("1.00"), 10, 300)));
    GroundTestSite site{"B-1", "BRG0001", "BED0001.XML", "", "", {}, {}};
    for (int i = 0; i <= missing; ++i) {
        site.tests.push_back({"A1203", "調査A", "B-1", "BRG0001", QStringLiteral("T-%1").arg(i),
                              QStringLiteral("%1.00").arg(i + 1), QStringLiteral("%1.50").arg(i + 1)});
        site.sheetFiles << QStringLiteral("TSM%1.XML").arg(i, 5, 10, QLatin1Char('0'));
    }
    writeFile(root + QStringLiteral("/TEST/BRG0001/") + site.sheetFiles.front(), dataSheetXml(site.tests.front()));
    writeFile(root + QStringLiteral("/TEST/GRNDTST.XML"), groundTestXml({site}));
    return root + QStringLiteral("/BORING.XML");
}

// What a take-in left out is shown once, after it, among the load warnings
// as after an open, every sheet under its boring; nothing of it is shown
// during the take-in. The warnings stay until the next take-in.
TEST_F(TakeInTab, EverySheetATakeInSkippedIsListedOnceAfterItUntilTheNextTakeIn)
{
    const int missing = 45;
    messages().scriptFile(writeDeliveryMissingSheets(tempPath(QStringLiteral("BORING")), missing));
    click(window().UptakeFromBoringFolderButton);
    ASSERT_EQ(takeInRefreshes(), 1);

    QStringList lines{QStringLiteral("BORINGフォルダーの取り込みで次のものを読み込みませんでした"),
                      QStringLiteral("B-1: 試験ファイル 45 件が見つかりません")};
    for (int i = 1; i <= missing; ++i)
        lines << QStringLiteral("  TSM%1.XML").arg(i, 5, 10, QLatin1Char('0'));
    const QStringList shown = messages().messages();
    ASSERT_EQ(shown, QStringList{lines.join(u'\n')}) << "once, after the take-in";
    EXPECT_EQ(GetCurrentProjectDocument().GetLoadWarnings(), shown);

    // The next take-in, which skips nothing, has no warnings to show and
    // leaves none of the last one's.
    messages().clear();
    messages().scriptFiles(
        {makeFile(QStringLiteral("sheet.xml"), sheetXml(QStringLiteral("A1203"), QStringLiteral("P-1")))});
    click(window().UptakeTestButton);
    ASSERT_EQ(takeInRefreshes(), 2);
    EXPECT_TRUE(messages().messages().isEmpty()) << qPrintable(messages().messages().join(u'|'));
    EXPECT_TRUE(GetCurrentProjectDocument().GetLoadWarnings().isEmpty());
}

// A real delivery lacking two logs (BED0003, BED0005) and some sheets: what
// it left out is shown once, after the take-in, each line with its reason
// and every sheet under its own boring; the sheets of the borings without
// logs are taken in.
TEST_F(TakeInTab, ARealDeliverysSkipListIsShownOnceAfterTheTakeIn)
{
    PELORUM_REQUIRE_REALDATA(realData);
    messages().scriptFile(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210451704803/BORING.XML"));
    click(window().UptakeFromBoringFolderButton);
    ASSERT_EQ(takeInRefreshes(), 1);
    const auto group = [](const QString& line, const QStringList& files) {
        QStringList lines{line};
        for (const QString& file : files)
            lines << QStringLiteral("  ") + file + QStringLiteral(".XML");
        return lines;
    };
    // What was not read under its heading, the sheets of the borings
    // without logs, taken in as sites, under theirs.
    QStringList lines{QStringLiteral("BORINGフォルダーの取り込みで次のものを読み込みませんでした")};
    lines += group(QStringLiteral("B.No.2: 試験ファイル 1 件が見つかりません"), {"TS002003"});
    lines += group(QStringLiteral("B.No.3: 試験ファイル 1 件が見つかりません"), {"TS001001"});
    lines += group(QStringLiteral("B.No.4: 試験ファイル 3 件が見つかりません"), {"TS001002", "TS001003", "TS001005"});
    lines += group(QStringLiteral("B.No.5: 試験ファイル 3 件が見つかりません"), {"TS001001", "TS001006", "TS001008"});
    lines << QStringLiteral("BORINGフォルダーの取り込みで次のものは取り込み方を変えて取り込みました");
    lines += group(
        QStringLiteral("B.No.3: 柱状図(BED0003.XML)がありません。試験 2 件は柱状図のない地点として取り込みました"), {});
    lines += group(
        QStringLiteral("B.No.5: 柱状図(BED0005.XML)がありません。試験 5 件は柱状図のない地点として取り込みました"), {});
    EXPECT_EQ(messages().messages(), QStringList{lines.join(u'\n')});
    EXPECT_EQ(GetCurrentProjectDocument().GetLoadWarnings(), QStringList{lines.join(u'\n')});
    // The four borings whose logs are there, and the two sites that hold
    // the sheets of the borings without.
    EXPECT_EQ(GetDefaultDataManager()->GetProjectSiteManager()->GetSiteCount(), 6);
}

// Two real deliveries whose skip lists outgrow the box: its "ほか N 件"
// counts the files it leaves out and the lines that stand alone, not the
// boring lines heading files nor the headings (the box once said 40 for 37
// files, 122 for 117, before the sheets of borings without their logs came
// to be taken in).
TEST_F(TakeInTab, TheBoxOfALongSkipListCountsTheFilesItDoesNotShow)
{
    PELORUM_REQUIRE_REALDATA(realData);
    struct Case {
        const char* delivery;
        int filesLeftOut;
        // Lines left out that head no files: the borings without logs, whose
        // sheets were taken in, told last under their own heading.
        int linesLeftOut;
    };
    for (const Case& c : {Case{"18000230752003839", 2, 1}, Case{"18000210472001005", 34, 2}}) {
        SCOPED_TRACE(c.delivery);
        GetDefaultDataManager()->Clear();
        messages().clear();
        messages().scriptFile(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") +
                              QString::fromLatin1(c.delivery) + QStringLiteral("/BORING.XML"));
        click(window().UptakeFromBoringFolderButton);
        ASSERT_EQ(messages().messages().size(), 1);
        const QStringList all = messages().messages().front().split(u'\n');
        ASSERT_GT(all.size(), quarn::platform::MessageBoxLines);
        const QStringList shown =
            quarn::platform::shortenedText(all.join(u'\n'), quarn::platform::MessageBoxLines).split(u'\n');
        ASSERT_EQ(shown.size(), quarn::platform::MessageBoxLines + 1);
        EXPECT_EQ(shown.mid(0, quarn::platform::MessageBoxLines), all.mid(0, quarn::platform::MessageBoxLines));
        // Every line the box leaves out is a file under its boring, a
        // boring's line (over its files, or alone), or the heading of what
        // was taken in another way; the headings are not counted.
        const QString takenIn =
            QStringLiteral("BORINGフォルダーの取り込みで次のものは取り込み方を変えて取り込みました");
        const QStringList out = all.mid(quarn::platform::MessageBoxLines);
        int files = 0;
        int lines = 0;
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (out[i].startsWith(QStringLiteral("  "))) {
                ++files;
            } else if (out[i] != takenIn) {
                EXPECT_TRUE(out[i].contains(QStringLiteral(" 件"))) << out[i].toStdString();
                if (i + 1 == out.size() || !out[i + 1].startsWith(QStringLiteral("  ")))
                    ++lines;
            }
        }
        EXPECT_EQ(files, c.filesLeftOut);
        EXPECT_EQ(lines, c.linesLeftOut);
        EXPECT_EQ(shown.last(), QStringLiteral("ほか %1 件").arg(c.filesLeftOut + c.linesLeftOut));
    }
}

// Test files chosen together are taken in one by one; those whose PDFs are
// above the ceiling of their kind (sparse: no disk, never read) are told in
// one box for all, and the sheets themselves are taken in.
TEST_F(TakeInTab, PdfsTooLargeAmongFilesChosenTogetherAreToldInOneBox)
{
    QStringList sheets;
    QStringList lines;
    for (int i = 1; i <= 3; ++i) {
        sheets << makeFile(QStringLiteral("s%1.xml").arg(i),
                           sheetXml(QStringLiteral("A1203"), QStringLiteral("P-%1").arg(i)));
        const QString pdf = makeFile(QStringLiteral("s%1.pdf").arg(i));
        QFile file(pdf);
        ASSERT_TRUE(file.resize(quarn::limits::DeliveredPdfMaxBytes + 1));
        lines << QStringLiteral("ファイルが大きすぎるため読み込めません(%1)。読み込めるのは 64 MB までです")
                     .arg(QDir::toNativeSeparators(pdf));
    }
    messages().scriptFiles(sheets);
    click(window().UptakeTestButton);
    EXPECT_EQ(takeInRefreshes(), 1);
    EXPECT_EQ(messages().messages(), QStringList{lines.join(u'\n')});
    EXPECT_EQ(GetOrganizeManager(GetDefaultDataManager())->GetTestByCode(QStringLiteral("A1203"))->GetDataCount(), 3);
}

// The sheets chosen together are one transaction, yet a sheet that fails
// after its project and site were made for it leaves neither behind, as when
// each was its own take-in; the others are taken in, before it and after it.
TEST_F(TakeInTab, ASheetThatFailsAmongSheetsChosenTogetherLeavesNothingItMade)
{
    const QByteArray first = sheetXml(QStringLiteral("A1203"), QStringLiteral("P-1"));
    QByteArray large = sheetXml(QStringLiteral("A1203"), QStringLiteral("Q-1"));
    large.replace("<調査件名>調査<", "<調査件名>別の調査<");
    const QByteArray tester = QByteArray("<試験者>") + QByteArray(4096, 'x') + QByteArray("<");
    large.replace("<試験者>試験者<", tester);
    QByteArray last = sheetXml(QStringLiteral("A1203"), QStringLiteral("P-2"));
    const QStringList sheets{makeFile(QStringLiteral("s1.xml"), first), makeFile(QStringLiteral("s2.xml"), large),
                             makeFile(QStringLiteral("s3.xml"), last)};
    // Room for the two small sheets only: the large one is refused when it
    // is stored, after its survey's project and its site were made.
    struct Budget {
        explicit Budget(qint64 bytes) { TDataManager::SetStoredFileBudget(bytes); }
        ~Budget() { TDataManager::SetStoredFileBudget(quarn::limits::TakeInStoredMaxBytes); }
    } budget(first.size() + last.size() + 100);
    messages().scriptFiles(sheets);
    click(window().UptakeTestButton);
    EXPECT_EQ(takeInRefreshes(), 1);
    TDataManager* document = GetDefaultDataManager();
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    EXPECT_EQ(projects->FindProjectByFoldedName(QStringLiteral("別の調査")), nullptr);
    QStringList sites;
    for (int i = 0; i < projects->GetSiteCount(); ++i)
        sites << projects->GetSite(i)->GetName();
    EXPECT_EQ(sites, (QStringList{QStringLiteral("P-1"), QStringLiteral("P-2")}));
    EXPECT_EQ(GetOrganizeManager(document)->GetTestByCode(QStringLiteral("A1203"))->GetDataCount(), 2);
    // The refusal is told, naming the file.
    bool told = false;
    for (const QString& text : messages().messages())
        told = told || text.contains(QDir::toNativeSeparators(sheets[1]));
    EXPECT_TRUE(told) << qPrintable(messages().messages().join(u'|'));
}

// Files chosen together are one take-in: the messages about single files
// past the first ten are told in one box, and all of them are listed in the
// warnings shown after it.
TEST_F(TakeInTab, MessagesAboutManyFilesChosenTogetherAreToldInOneBoxAfterTen)
{
    QStringList files{makeFile(QStringLiteral("good.xml"), sheetXml(QStringLiteral("A1203"), QStringLiteral("P-1")))};
    const int unknown = 40;
    for (int i = 0; i < unknown; ++i)
        files << makeFile(QStringLiteral("unknown%1.xml").arg(i),
                          sheetXml(QStringLiteral("B1221"), QStringLiteral("Q-%1").arg(i)));
    messages().scriptFiles(files);
    click(window().UptakeTestButton);
    EXPECT_EQ(takeInRefreshes(), 1);
    const QStringList shown = messages().messages();
    // Ten boxes, the one for the rest, and the warnings; each names its file.
    ASSERT_EQ(shown.size(), 12) << qPrintable(shown.mid(0, 14).join(u'|'));
    QStringList perFile;
    for (int i = 0; i < unknown; ++i)
        perFile << takein::UnknownKindMessage(files[i + 1]);
    EXPECT_EQ(shown.mid(0, 10), perFile.mid(0, 10));
    EXPECT_EQ(shown[10], TPerFileMessages::RestHeading() + u'\n' +
                             quarn::platform::listWithRest(perFile.mid(10, 20), unknown - 30));
    EXPECT_EQ(shown[11], TPerFileMessages::WarningHeading() + u'\n' + perFile.join(u'\n'));
}

// A test kind whose stored entry the open kept unread (past a ceiling): its
// window is refused with why each time it is asked for, and nothing is made;
// a take-in of two borings with SPT records says it once; the save leaves
// the entry as it was.
TEST_F(TakeInTab, ATestKindKeptUnreadAtTheOpenIsRefusedWithWhy)
{
    using namespace takeintest;
    struct TDefaultCeilings {
        ~TDefaultCeilings() { TDataManager::SetRegistryEntryCeilings(0, 0); }
    } defaults;
    const QString entry = QStringLiteral("organize/spt.xml");
    TDataManager* document = GetDefaultDataManager();
    ASSERT_NE(GetOrganizeManager(document)->GetOrCreateTest(QStringLiteral("A1219")), nullptr);
    const QString path = tempPath(QStringLiteral("kept.gxr"));
    ASSERT_TRUE(document->SaveToFile(path));
    const auto entryBytes = [&] {
        quarn::TZipFileIo zip;
        QByteArray bytes;
        if (zip.Open(path, 0))
            zip.ReadEntry(entry, bytes, true);
        zip.Close(true);
        return bytes;
    };
    // The SPT entry grows past a small ceiling that every other entry stays
    // far below.
    QByteArray big = entryBytes();
    const qsizetype declarationEnd = big.indexOf("?>");
    ASSERT_GT(declarationEnd, 0);
    big.insert(declarationEnd + 2, "<!--" + QByteArray(300000, 'x') + "-->");
    {
        quarn::TZipFileIo zip;
        ASSERT_TRUE(zip.Open(path, 0));
        ASSERT_TRUE(zip.WriteEntry(entry, big, true));
        ASSERT_TRUE(zip.Save(path, false));
        zip.Close(true);
    }
    TDataManager::SetRegistryEntryCeilings(200000, 0);
    ASSERT_TRUE(document->Open(path));
    TOrganizeManager* tests = GetOrganizeManager(document);
    ASSERT_FALSE(tests->HasTest(QStringLiteral("A1219")));
    document->SetModified(false);

    CountingMainForm& form = window();
    messages().clear();
    form.ShowTestKindWindow(QStringLiteral("A1219"));
    form.ShowTestKindWindow(QStringLiteral("A1219"));
    EXPECT_FALSE(tests->HasTest(QStringLiteral("A1219")));
    EXPECT_FALSE(document->IsModified());
    const QString refusal = tests->KeptEntryRefusal(QStringLiteral("A1219"));
    EXPECT_TRUE(refusal.contains(QStringLiteral("試験「標準貫入試験」は追加できません"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(entry)) << refusal.toStdString();
    EXPECT_EQ(messages().messages(), QStringList(2, refusal));

    const QString root = tempPath(QStringLiteral("delivery"));
    writeFile(root + QStringLiteral("/BORING.XML"),
              boringIndexXml({{"B-1", "BED0001.XML", ""}, {"B-2", "BED0002.XML", ""}}));
    writeFile(root + QStringLiteral("/DATA/BED0001.XML"),
              bedXml(QStringLiteral("調査A"), QStringLiteral("B-1"), sptGroup(QStringLiteral("1.00"), 10, 300)));
    writeFile(root + QStringLiteral("/DATA/BED0002.XML"),
              bedXml(QStringLiteral("調査A"), QStringLiteral("B-2"), sptGroup(QStringLiteral("2.00"), 12, 300)));
    messages().clear();
    ASSERT_TRUE(document->ImportBoringFolder(root + QStringLiteral("/BORING.XML")));
    tests = GetOrganizeManager(document);
    EXPECT_FALSE(tests->HasTest(QStringLiteral("A1219")));
    EXPECT_EQ(messages().messages().count(refusal), 1) << messages().messages().join(u'|').toStdString();
    EXPECT_EQ(GetCurrentProjectSiteManager()->GetSiteCount(), 2);

    ASSERT_TRUE(document->SaveToFile(path));
    EXPECT_EQ(entryBytes(), big);
}

} // namespace

namespace {

// Through the window: 18000230751503294's folder, then the logs of
// 18000230961003591, whose survey name folds equal and whose first log has
// the same file name, chosen together with "柱状図取り込み": two projects,
// the second numbered, and no failure told.
TEST_F(TakeInTab, AnotherDeliverysLogsOfOneSurveyNameAfterAFolderAreAProjectOfTheirOwn)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    messages().scriptFile(base + QStringLiteral("18000230751503294/BORING.XML"));
    click(window().UptakeFromBoringFolderButton);
    QStringList logs;
    for (const QFileInfo& log : QDir(base + QStringLiteral("18000230961003591/DATA"))
                                    .entryInfoList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name))
        logs << log.absoluteFilePath();
    ASSERT_FALSE(logs.isEmpty());
    messages().scriptFiles(logs);
    click(window().UptakeBoringLogButton);
    TProjectSiteManager* projects = GetDefaultDataManager()->GetProjectSiteManager();
    QStringList named;
    for (int i = 0; i < projects->GetProjectCount(); ++i) {
        if (!projects->GetProject(i)->GetName().isEmpty())
            named << projects->GetProject(i)->GetName();
    }
    ASSERT_EQ(named.size(), 2) << named.join(u'\n').toStdString();
    EXPECT_TRUE(named.last().endsWith(QStringLiteral(" (2)"))) << named.last().toStdString();
    for (const QString& text : messages().texts())
        EXPECT_FALSE(text.contains(QStringLiteral("失敗"))) << text.toStdString();
}

} // namespace

namespace {

// The rows of each organized test, by code.
std::map<QString, int> rowsByCode(TDataManager* document)
{
    std::map<QString, int> rows;
    TOrganizeManager* tests = GetOrganizeManager(document);
    for (int t = 0; tests && t < tests->GetTestCount(); ++t) {
        if (const int count = tests->GetTest(t)->GetDataCount(); count > 0)
            rows[tests->GetTest(t)->GetCode()] = count;
    }
    return rows;
}

// 18000230651401952's sheets chosen together with "個別試験結果取り込み": each
// is a take-in of its own, but none counts as held for another of them, as
// none does in the folder's take-in: nothing is said to be another test of a
// sheet chosen with it, and the sheets give the rows the folder gives.
TEST_F(TakeInTab, SheetsChosenTogetherAreNeverHeldForEachOther)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230651401952");
    TDataManager* document = GetDefaultDataManager();
    ASSERT_TRUE(document->ImportBoringFolder(folder + QStringLiteral("/BORING.XML")));
    // A log gives a pore loading test's row of its own (B1531), beside the
    // sheets'; the logs' other rows are those the sheets join. (The lists
    // give tests no sheet gives.)
    const auto ofALog = [](const auto& row) { return row.first == u"B1531"; };
    std::map<QString, int> ofFolder = rowsByCode(document);
    std::erase_if(ofFolder, ofALog);
    document->Clear();
    messages().clear();

    QStringList sheets;
    for (const QFileInfo& site :
         QDir(folder + QStringLiteral("/TEST")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QFileInfo& sheet :
             QDir(site.absoluteFilePath()).entryInfoList({QStringLiteral("*.XML")}, QDir::Files, QDir::Name))
            sheets << sheet.absoluteFilePath();
    }
    ASSERT_GT(sheets.size(), 100);
    messages().scriptFiles(sheets);
    click(window().UptakeTestButton);
    ASSERT_EQ(takeInRefreshes(), 1);
    for (const QString& text : messages().texts())
        EXPECT_FALSE(text.contains(QStringLiteral("別の試験として取り込みました"))) << text.toStdString();
    // Every test the sheets give has the rows the folder gives it.
    std::map<QString, int> ofSheets = rowsByCode(document);
    std::erase_if(ofSheets, ofALog);
    ASSERT_FALSE(ofSheets.empty());
    QStringList differing;
    for (const auto& [key, count] : ofSheets) {
        const auto found = ofFolder.find(key);
        if (found == ofFolder.end() || found->second != count)
            differing << key + QStringLiteral(" %1 / %2").arg(count).arg(found == ofFolder.end() ? 0 : found->second);
    }
    EXPECT_EQ(differing, QStringList());
}

} // namespace
