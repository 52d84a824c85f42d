// The main window on the program's own document: a small project saved by
// the program opens again through the window.

#include "app/Apptestsupport.h"
#include "app/Globalsettingdlg.h"
#include "app/Radiogroup.h"
#include "calc/Calcinstall.h"
#include "common/Usersfiles.h"
#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Registryseam.h"
#include "organize/Organizeinstall.h"
#include "strata/Layerinformation.h"
#include "strata/Stratagraphymanager.h"
#include "strata/Stratainstall.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using apptest::AppTest;
using apptest::dialogs;

namespace {

// A strata registry that names every "damaged" child of its entry's root
// among its load warnings, as a registry names the records it left out.
class WarningStrata : public TStrataRegistry {
public:
    // The layers get the same owner as the registry itself; SetOwner() keeps the two in step.
    explicit WarningStrata(TDataManager* owner) : owner_(owner), layers_(owner) {}
    std::shared_ptr<TStrataRegistry> Clone(TDataManager* owner) const override
    {
        // The copy starts empty for its new owner: neither the layers nor the warnings are carried
        // over.
        return std::make_shared<WarningStrata>(owner);
    }
    void SetOwner(TDataManager* owner) override
    {
        // Both owners have to change together, or the layers would still refer to the former
        // document while the registry reads and writes through the new one.
        owner_ = owner;
        layers_.SetOwner(owner);
    }
    // Clears the layers but leaves the warnings; those are replaced by the next successful
    // ReadXml().
    void Clear() override { layers_.Clear(); }
    bool ReadXml() override
    {
        // xml is declared here and stays alive for the whole method, while the nodes read from it
        // are walked.
        quarn::TXmlData xml;
        quarn::TXmlNode* root =
            owner_->ReadXmlEntry(QString(), QStringLiteral("strata.xml"), xml, QStringLiteral("root"));
        // Without the entry or its root element the read fails, and the warnings of the last read
        // stay as they were.
        if (!root)
            return false;
        warnings_.clear();
        // FindNextSibling() is called on root without a name: it goes on with the search that
        // FindChild() began there. Another search on root inside the loop would upset the walk.
        // For <damaged>block_collection</damaged> the warning is "strata.xml の block_collection
        // を読み飛ばしました".
        for (quarn::TXmlNode* d = root->FindChild(QStringLiteral("damaged")); d; d = root->FindNextSibling())
            warnings_.append(QStringLiteral("strata.xml の ") + d->text + QStringLiteral(" を読み飛ばしました"));
        return true;
    }
    bool WriteXml() override
    {
        // Writes an empty root and nothing else: neither layers nor warnings are saved, so a file
        // written by this registry has no "damaged" child when it is read back.
        quarn::TXmlData xml(true);
        xml.GetRoot()->AddChild(QStringLiteral("root"));
        return owner_->WriteXmlEntry(QString(), QStringLiteral("strata.xml"), xml);
    }
    int GetLayerCount() const override { return layers_.GetLayerCount(); }
    int32_t GetLayerIdAt(int index) const override { return layers_.GetLayer(index)->GetId(); }
    TLayer* FindLayer(int32_t id) const override { return layers_.FindLayer(id); }
    TLayer* FindOrAddLayerByName(const QString& name) override { return layers_.FindOrAddLayerByName(name); }
    TLayerManager& GetLayerManager() override { return layers_; }
    // Gives the warnings in the order of the elements in the entry, which is the order the window
    // is to show them in.
    QStringList GetLoadWarnings() const override { return warnings_; }

private:
    TDataManager* owner_;
    TLayerManager layers_;
    QStringList warnings_;
};

} // namespace

// Runs the window on the document of the program itself, so real files are written and read. That
// document is reached through GetDefaultDataManager() and outlives a single test, which is why it
// is cleared both before and after each one.
class RealDocumentTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // As the program does at start: documents made from now on hold the
        // organized tests.
        organize::InstallOrganizeFramework();
        stratagraphy::InstallStrataFramework();
        calc::InstallCalcFramework();
        // From here the window works on the default document and not on document_. It is set after
        // the base class's set-up, so that it has the last word.
        SetProjectDocument(nullptr);
        GetDefaultDataManager()->Clear();
    }
    void TearDown() override
    {
        // What a test loaded is dropped before the base class takes down the rest, so that the
        // next test does not find it.
        GetDefaultDataManager()->Clear();
        AppTest::TearDown();
    }
};

TEST_F(RealDocumentTest, ASavedProjectOpensAgainAndABrokenOneChangesNothing)
{
    // Round down and kN/m^2, chosen in the dialog, mark the project modified.
    dialogs().script([](QDialog& d) {
        auto& dialog = dynamic_cast<TGlobalSettingDialog&>(d);
        dialog.RoundMethodRadios->Item(1)->click();
        dialog.DeformationModulusUnitRadios->Item(1)->click();
        dialog.OkButton->click();
        return d.result();
    });
    window().msGlobalSetting->trigger();
    EXPECT_TRUE(GetDefaultDataManager()->IsModified());

    // The name is not ASCII, so the save, the history file and the reopening all have to carry it
    // through unchanged.
    const QString path = tempPath(QStringLiteral("小さな現場.gxr"));
    messages().scriptFile(path);
    // The project has no path yet, so Save asks for one and takes the scripted file. The save also
    // puts the path into the history, which the item used below depends on.
    window().mfSave->trigger();
    ASSERT_TRUE(QFileInfo(path).isFile()) << messages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(GetDefaultDataManager()->IsModified());
    EXPECT_EQ(GetDefaultDataManager()->GetPath(), path);

    // From the history item.
    GetDefaultDataManager()->Clear();
    ASSERT_EQ(GetCurrentOptions().GetRoundMethod(), quarn::ecRoundMethod(0));
    ASSERT_EQ(window().mfHistory->actions().size(), 1);
    window().mfHistory->actions().front()->trigger();
    EXPECT_EQ(GetCurrentOptions().GetRoundMethod(), quarn::ecRoundMethod(1));
    EXPECT_EQ(GetCurrentOptions().GetDeformationModulusUnit(), quarn::ecPressureUnit::kN_m2);
    EXPECT_EQ(GetDefaultDataManager()->GetPath(), path);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Pelorum - [") + path + QLatin1Char(']'));
    EXPECT_EQ(window().GetHistory(), QStringList{path});

    messages().clear();
    // The text begins with the signature of a zip entry, so it is taken for a zip and reported as
    // a damaged one. Text without that signature gets another reason, that it is no zip file, as
    // the "not a zip" case further down shows.
    const QString broken = makeFile(QStringLiteral("broken.gxr"), "PK\x03\x04 not really a zip");
    // From the menu.
    messages().scriptFile(broken);
    window().aOpen->trigger();
    EXPECT_EQ(messages().messages(),
              QStringList{QStringLiteral("読み込みに失敗しました\nファイルの内容が正しくないため読み込めません(%1)\n"
                                         "zipファイルが壊れています(途中で切れているか、中の一覧が壊れています)")
                              .arg(QDir::toNativeSeparators(broken))});
    // The path, the options and the history are still those of the project opened before: the
    // failed read may not have touched the document in use.
    EXPECT_EQ(GetDefaultDataManager()->GetPath(), path);
    EXPECT_EQ(GetCurrentOptions().GetRoundMethod(), quarn::ecRoundMethod(1));
    EXPECT_EQ(window().GetHistory(), QStringList{path});
}

TEST_F(RealDocumentTest, WhatTheRegistriesPassedOverIsShownAfterTheOpen)
{
    const QString path = tempPath(QStringLiteral("欠けた現場.gxr"));
    ASSERT_TRUE(GetDefaultDataManager()->SaveToFile(path));
    // Both lists name an entry that the file does not hold.
    {
        quarn::TZipFileIo zip;
        // The saved project is changed in place: two list entries are replaced and the archive is
        // saved under its own name. The block ends before the window opens the file, so the
        // archive object is gone by then.
        ASSERT_TRUE(zip.Open(path, 0));
        ASSERT_TRUE(zip.WriteEntry(QStringLiteral("organize/_organize_list.xml"),
                                   "<?xml version=\"1.0\"?><root><tests><test><filename>missing_test.xml</filename>"
                                   "<root_name>missing_test</root_name></test></tests></root>",
                                   true));
        ASSERT_TRUE(zip.WriteEntry(QStringLiteral("test_data/_test_data_list.xml"),
                                   "<?xml version=\"1.0\"?><root><test_datas><test_data>"
                                   "<filename>gone_data_object.xml</filename><root_name>gone_data_object</root_name>"
                                   "</test_data></test_datas></root>",
                                   true));
        ASSERT_TRUE(zip.Save(path, false));
        zip.Close(true);
    }
    // The document is emptied and earlier messages are dropped, so that what is shown below comes
    // from this open.
    GetDefaultDataManager()->Clear();
    messages().clear();
    ASSERT_TRUE(window().OpenProjectFile(path));
    const QStringList shown = messages().messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    // indexOf gives -1 for text that is not there, so the first check asks for 0 or more. The
    // comparison of the two places then covers both the presence of the second name and its order
    // after the first.
    const qsizetype test = shown[0].indexOf(QStringLiteral("organize/missing_test.xml"));
    const qsizetype data = shown[0].indexOf(QStringLiteral("test_data/gone_data_object.xml"));
    EXPECT_GE(test, 0) << shown[0].toStdString();
    EXPECT_GT(data, test) << "the organized tests first, then the test data";
    // Entries passed over are no failure: the open succeeds and the document takes the path.
    EXPECT_EQ(GetDefaultDataManager()->GetPath(), path);

    // The next open of a sound file says nothing.
    ASSERT_TRUE(GetDefaultDataManager()->SaveToFile(path));
    messages().clear();
    ASSERT_TRUE(window().OpenProjectFile(path));
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(RealDocumentTest, DroppedCalculationSheetsAreNamedAfterTheOthers)
{
    // Starts from an empty project, so the two lists written below name nothing but the missing
    // entries.
    GetDefaultDataManager()->Clear();
    const QString path = tempPath(QStringLiteral("計算の欠けた現場.gxr"));
    ASSERT_TRUE(GetDefaultDataManager()->SaveToFile(path));
    {
        quarn::TZipFileIo zip;
        ASSERT_TRUE(zip.Open(path, 0));
        ASSERT_TRUE(zip.WriteEntry(QStringLiteral("test_data/_test_data_list.xml"),
                                   "<?xml version=\"1.0\"?><root><test_datas><test_data>"
                                   "<filename>gone_data_object.xml</filename><root_name>gone_data_object</root_name>"
                                   "</test_data></test_datas></root>",
                                   true));
        // The list names a sheet whose own file is not in the archive; the root name is a
        // real-looking entry, so what is lacking is the file and not the form of the list.
        ASSERT_TRUE(zip.WriteEntry(QStringLiteral("calc/_calc_list.xml"),
                                   "<?xml version=\"1.0\"?><root><calcs><calc><filename>gone_sheet.xml</filename>"
                                   "<root_name>representive_n_value</root_name></calc></calcs></root>",
                                   true));
        ASSERT_TRUE(zip.Save(path, false));
        zip.Close(true);
    }
    GetDefaultDataManager()->Clear();
    messages().clear();
    ASSERT_TRUE(window().OpenProjectFile(path));
    const QStringList shown = messages().messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    const qsizetype data = shown[0].indexOf(QStringLiteral("test_data/gone_data_object.xml"));
    const qsizetype sheet = shown[0].indexOf(QStringLiteral("計算シートを読み込めませんでした: gone_sheet.xml"));
    EXPECT_GE(data, 0) << shown[0].toStdString();
    // The sheet's warning has to come after that of the test data. Since the place of the test
    // data is 0 or more, a sheet that is not named at all (-1) fails here as well.
    EXPECT_GT(sheet, data) << shown[0].toStdString();
    // The sheet is dropped once and must be named once, even though the warnings pass through
    // several places before they reach the box.
    EXPECT_EQ(shown[0].count(QStringLiteral("gone_sheet.xml")), 1);
}

TEST_F(RealDocumentTest, TheStrataRegistrysWarningsFollowTheOthers)
{
    // The factory has to be in place before the project is opened, so that strata.xml is read by
    // WarningStrata::ReadXml().
    SetStrataRegistryFactory([](TDataManager* owner) { return std::make_shared<WarningStrata>(owner); });
    // Afterwards the default document holds the default registry again.
    struct Restore {
        ~Restore()
        {
            // The order counts. The factory is reset first, so that the manager made next gets the
            // default registry; TakeOver() then brings that registry into the default document.
            // Being a destructor, it also runs when an ASSERT ends the test early.
            SetStrataRegistryFactory({});
            TDataManagerHolder holder;
            TDataManager* fresh = holder.Make(false);
            GetDefaultDataManager()->TakeOver(*fresh);
            holder.Release();
        }
    } restore;
    const QString path = tempPath(QStringLiteral("層の欠けた現場.gxr"));
    ASSERT_TRUE(GetDefaultDataManager()->SaveToFile(path));
    {
        quarn::TZipFileIo zip;
        ASSERT_TRUE(zip.Open(path, 0));
        ASSERT_TRUE(zip.WriteEntry(QStringLiteral("test_data/_test_data_list.xml"),
                                   "<?xml version=\"1.0\"?><root><test_datas><test_data>"
                                   "<filename>gone_data_object.xml</filename><root_name>gone_data_object</root_name>"
                                   "</test_data></test_datas></root>",
                                   true));
        // One damaged child, which the registry turns into one warning. The missing test data in
        // the other list gives the second warning, needed to check the order of the two.
        ASSERT_TRUE(zip.WriteEntry(QStringLiteral("strata.xml"),
                                   "<?xml version=\"1.0\"?><root><damaged>block_collection</damaged></root>", true));
        ASSERT_TRUE(zip.Save(path, false));
        zip.Close(true);
    }
    GetDefaultDataManager()->Clear();
    messages().clear();
    ASSERT_TRUE(window().OpenProjectFile(path));
    const QStringList shown = messages().messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    const qsizetype data = shown[0].indexOf(QStringLiteral("test_data/gone_data_object.xml"));
    const qsizetype strata = shown[0].indexOf(QStringLiteral("strata.xml の block_collection を読み飛ばしました"));
    EXPECT_GE(data, 0) << shown[0].toStdString();
    // The registry's own warning stands behind that of the test data; a missing one gives -1 and
    // fails too.
    EXPECT_GT(strata, data) << shown[0].toStdString();
}

TEST_F(RealDocumentTest, ADamagedLayerBlockIsNamedAfterTheOpenAndTheRestOfItsLayerStays)
{
    const QString path = tempPath(QStringLiteral("層の壊れた現場.gxr"));
    ASSERT_TRUE(GetDefaultDataManager()->SaveToFile(path));
    // The one color of the sound block. Its text, 褐, differs from the layer's major_colors below,
    // which lets the last checks tell the two apart.
    const QByteArray colors = "<colors><color><upper_depth>0.00</upper_depth><lower_depth>1.00</lower_depth>"
                              "<text>褐</text></color></colors>";
    const QByteArray block = "<block_collection><site_id>7</site_id><st_depth>0.00</st_depth>"
                             "<ed_depth>1.00</ed_depth>" +
                             colors + "<observed_articles/></block_collection>";
    // The second block has no "colors".
    const QByteArray broken = "<block_collection><site_id>7</site_id><st_depth>1.00</st_depth>"
                              "<ed_depth>2.00</ed_depth><observed_articles/></block_collection>";
    // One layer, id 500, and one group with one data record that refers to it by layer_id. The
    // record holds both blocks, the sound one from 0.00 to 1.00 and the broken one from 1.00 to
    // 2.00, and three texts marked as the user's own.
    const QByteArray strata =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><layer_root><layer><id>500</id><tag/><name>砂</name>"
        "</layer></layer_root><layer_information><id>501</id><tag>収集層情報</tag><layer_information_objects>"
        "<layer_information_object><id>502</id><tag>グループ層情報</tag><datas><layer_infomation_data>"
        "<id>503</id><tag>層情報</tag><layer_id>500</layer_id><major_soils>利用者の土</major_soils>"
        "<major_colors>利用者の色</major_colors><observed_articles>利用者の記事</observed_articles><collections>" +
        block + broken +
        "</collections></layer_infomation_data></datas><group>2</group></layer_information_object>"
        "</layer_information_objects><other_data_templates/></layer_information></root>";
    {
        quarn::TZipFileIo zip;
        ASSERT_TRUE(zip.Open(path, 0));
        ASSERT_TRUE(zip.WriteEntry(QStringLiteral("strata.xml"), strata, true));
        ASSERT_TRUE(zip.Save(path, false));
        zip.Close(true);
    }
    GetDefaultDataManager()->Clear();
    messages().clear();
    ASSERT_TRUE(window().OpenProjectFile(path));
    const QStringList shown = messages().messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    // The warning names both the entry and the element left out, so the user can tell where
    // something is lacking.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("strata.xml"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("block_collection"))) << shown[0].toStdString();

    TStratagraphyManager* registry = GetCurrentStratagraphyManager();
    ASSERT_NE(registry, nullptr);
    ASSERT_EQ(registry->GetLayerCount(), 1);
    stratagraphy::TLayerInformation* information = registry->GetLayerInformation();
    ASSERT_EQ(information->GetObjectCount(), 1);
    ASSERT_EQ(information->GetObject(0)->GetDataCount(), 1);
    const stratagraphy::TLayerInformationData* data = information->GetObject(0)->GetData(0);
    // Of the two blocks in the file the sound one is left. The broken one is dropped alone; its
    // record, its group and its layer stay.
    EXPECT_EQ(data->GetBlockCount(), 1);
    // The three texts are those of the file, not put together again from the blocks that are left.
    // Had the colors been rebuilt from the sound block, its own 褐 would show here instead of the
    // user's text.
    EXPECT_EQ(data->GetMajorSoils(), QStringLiteral("利用者の土"));
    EXPECT_EQ(data->GetMajorColors(), QStringLiteral("利用者の色"));
    EXPECT_EQ(data->GetObservedArticles(), QStringLiteral("利用者の記事"));
}

// The user's own files beside a project, named after it ("site.gxr.backup",
// "site.gxr.202612", a folder "site.gxr.backup2"), and dated a day back,
// survive opening the project in the window, saving it and saving it under
// another name into another folder; what killed saves of an earlier process
// left there goes. The save's own backup is "site.bak": "site.gxr.bak" is the
// user's and stays as it was.
TEST_F(RealDocumentTest, OpenAndSavesInTheWindowLeaveTheUsersFilesBesideTheProject)
{
    const QString site = tempPath(QStringLiteral("site.gxr"));
    messages().scriptFile(site);
    window().mfSave->trigger();
    ASSERT_TRUE(QFileInfo(site).isFile()) << messages().texts().join(QLatin1Char('|')).toStdString();
    // The document forgets the path, so that the check after the open proves that the open itself
    // set it.
    GetDefaultDataManager()->Clear();

    auto planted = pelorum::test::plantUsersFiles(dir_.path(), QStringLiteral("site.gxr"));
    messages().scriptFile(site);
    window().aOpen->trigger();
    ASSERT_EQ(GetDefaultDataManager()->GetPath(), site) << messages().texts().join(QLatin1Char('|')).toStdString();
    pelorum::test::expectUsersFilesKept(planted, "open in the window");

    // Planted afresh, so that the save is judged on its own and not on what the open before it
    // left.
    planted = pelorum::test::plantUsersFiles(dir_.path(), QStringLiteral("site.gxr"));
    window().mfSave->trigger();
    pelorum::test::expectUsersFilesKept(planted, "save in the window");
    // site.gxr was there before this save, so its former content is kept under the save's own
    // backup name.
    EXPECT_TRUE(QFileInfo(tempPath(QStringLiteral("site.bak"))).isFile());

    const QString elsewhere = tempPath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Planted before report.gxr exists: the save into this folder creates the project among files
    // that already bear its name.
    const auto there = pelorum::test::plantUsersFiles(elsewhere, QStringLiteral("report.gxr"));
    const QString report = elsewhere + QStringLiteral("/report.gxr");
    messages().scriptFile(report);
    window().mfSaveAs->trigger();
    ASSERT_EQ(GetDefaultDataManager()->GetPath(), report) << messages().texts().join(QLatin1Char('|')).toStdString();
    pelorum::test::expectUsersFilesKept(there, "save as in the window");
    // The messages were not cleared since the start of the test, so this covers the open and all
    // three saves.
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(QLatin1Char('|')).toStdString();
}

// Each damaged project file gives one box: the window's words, then the file
// and why.
TEST_F(RealDocumentTest, EachDamagedProjectFileGivesOneBoxWithTheFileAndWhy)
{
    const QString good = tempPath(QStringLiteral("good.gxr"));
    ASSERT_TRUE(GetDefaultDataManager()->SaveToFile(good));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // Makes a sound project whose options.xml alone is replaced. QFile::copy does not overwrite,
    // so each case needs a name of its own. The checks are EXPECT and not ASSERT because the
    // lambda returns a value, and a failed ASSERT returns without one.
    const auto withOptions = [&](const QString& name, const QByteArray& content) {
        const QString path = tempPath(name);
        EXPECT_TRUE(QFile::copy(good, path));
        quarn::TZipFileIo zip;
        EXPECT_TRUE(zip.Open(path, 0));
        EXPECT_TRUE(zip.WriteEntry(QStringLiteral("options.xml"), content, true));
        EXPECT_TRUE(zip.Save(path, false));
        return path;
    };
    QByteArray directory = bytes;
    // Spoils the signature of the last record in the central directory: "PK\x01\x02" becomes
    // "PKX\x02". The entries themselves stay whole, so the damage lies in the archive's list
    // alone.
    directory[directory.lastIndexOf("PK\x01\x02") + 2] = 'X';
    // 5000 open elements against a limit of 1000 levels. The end tags are left out, which does not
    // matter, since the limit is passed long before the text ends.
    QByteArray deep = "<?xml version=\"1.0\"?>";
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    const QString other = tempPath(QStringLiteral("photos.gxr"));
    {
        // A sound archive, made without opening a file first, that holds a photo and none of a
        // project's entries. It shows that being a readable zip is not enough.
        quarn::TZipFileIo zip;
        ASSERT_TRUE(zip.WriteEntry(QStringLiteral("photo.jpg"), "jpeg", false));
        ASSERT_TRUE(zip.Save(other, false));
    }
    const QString content = QStringLiteral("ファイルの内容が正しくないため読み込めません(%1)");
    const QString limit = QStringLiteral("ファイルが読み込める限度を超えているため読み込めません(%1)");
    const QString damaged = QStringLiteral("zipファイルが壊れています(途中で切れているか、中の一覧が壊れています)");
    // head takes the path in place of %1 and says whether the content is wrong or a limit was
    // passed; reasons are the lines after it. The cut file keeps the first half of the bytes and
    // so loses the central directory, which stands at the end of a zip; it gets the same reason as
    // the spoiled one.
    const struct {
        const char* what;
        QString path;
        QString head;
        QStringList reasons;
    } cases[] = {
        {"not a zip",
         makeFile(QStringLiteral("text.gxr"), "this is not a zip file, whatever its name says"),
         content,
         {QStringLiteral("zip形式のファイルではありません")}},
        {"cut", makeFile(QStringLiteral("cut.gxr"), bytes.left(bytes.size() / 2)), content, {damaged}},
        {"broken central directory", makeFile(QStringLiteral("directory.gxr"), directory), content, {damaged}},
        {"no project entries",
         other,
         content,
         {QStringLiteral("プロジェクトファイルではありません(プロジェクトの項目がありません)")}},
        {"no root element",
         withOptions(QStringLiteral("noroot.gxr"), "<?xml version=\"1.0\"?><other/>"),
         content,
         {QStringLiteral("プロジェクトファイルの options.xml に root 要素がありません")}},
        {"nested too deep",
         withOptions(QStringLiteral("deep.gxr"), deep),
         limit,
         {QStringLiteral("XMLのネストが深すぎます(読み込めるのは 1000 段までです)"),
          QStringLiteral("プロジェクトファイルの options.xml は読み込める限度を超えているため読み込めません"),
          QStringLiteral("XMLファイルの解析に失敗しました")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages().clear();
        EXPECT_FALSE(window().OpenProjectFile(c.path));
        // The expected box is put together as the window does it: its own words, the head with the
        // path in the platform's form, then the reasons, joined by line breaks. For the deep file
        // that makes five lines in one box.
        const QStringList box =
            QStringList{QStringLiteral("読み込みに失敗しました"), c.head.arg(QDir::toNativeSeparators(c.path))} +
            c.reasons;
        EXPECT_EQ(messages().messages(), QStringList{box.join(u'\n')});
        // SaveToFile(good) at the start gave the document this path, and a failed open must leave
        // it, whichever case ran before.
        EXPECT_EQ(GetDefaultDataManager()->GetPath(), good);
    }
}

// A project whose project_site.xml passes a ceiling of the open gives one
// box that names the entry and the figure it passed: its bytes, its
// elements, its nesting.
TEST_F(RealDocumentTest, AProjectSiteEntryPastACeilingIsNamedWithTheFigure)
{
    const QString good = tempPath(QStringLiteral("good.gxr"));
    ASSERT_TRUE(GetDefaultDataManager()->SaveToFile(good));
    // Small ceilings for the test; the real ones refuse in the same way.
    struct TDefaultCeilings {
        // The ceilings are set on the class and not on one document, so they would hold for later
        // tests too. The destructor puts the defaults back with 0, 0 even when an ASSERT ends the
        // test early.
        ~TDefaultCeilings() { TDataManager::SetRegistryEntryCeilings(0, 0); }
    } defaults;
    // 1 << 20 is 1,048,576 bytes, which the message gives as 1 MB; the second figure is the number
    // of elements.
    TDataManager::SetRegistryEntryCeilings(1 << 20, 10'000);
    // Like withOptions in the test before, but it replaces project_site.xml, the entry to which
    // the lowered ceilings are applied here.
    const auto withSites = [&](const QString& name, const QByteArray& content) {
        const QString path = tempPath(name);
        EXPECT_TRUE(QFile::copy(good, path));
        quarn::TZipFileIo zip;
        EXPECT_TRUE(zip.Open(path, 0));
        EXPECT_TRUE(zip.WriteEntry(QStringLiteral("project_site.xml"), content, true));
        EXPECT_TRUE(zip.Save(path, false));
        return path;
    };
    QByteArray dense = "<?xml version=\"1.0\"?><project_site>";
    // Each "<a/>" takes four bytes, so 500,000 bytes hold about 125,000 elements: far past the
    // 10,000 allowed, yet under the ceiling for bytes, so the elements are what is refused.
    while (dense.size() < 500'000)
        dense += "<a/>";
    dense += "</project_site>";
    QByteArray deep = "<?xml version=\"1.0\"?>";
    // 5000 elements in about 15,000 bytes stay under both lowered ceilings, so it is the nesting,
    // with its limit of 1000, that stops the read.
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    const QString pastLimit =
        QStringLiteral("プロジェクトファイルの project_site.xml は読み込める限度を超えているため読み込めません");
    // Each content passes one ceiling and keeps under the others. The first is two megabytes of
    // blanks inside a single element: twice the bytes allowed, with nothing to count or to nest.
    // Its box has one line after the window's words and, unlike the other two, does not give the
    // path of the project file.
    const struct {
        const char* what;
        QString name;
        QByteArray content;
        QStringList lines; // after "読み込みに失敗しました"
    } cases[] = {
        {"bytes",
         QStringLiteral("big.gxr"),
         QByteArray("<?xml version=\"1.0\"?><project_site>") + QByteArray(2 << 20, ' ') + "</project_site>",
         {QStringLiteral(
             "プロジェクトファイルの project_site.xml が大きすぎるため読み込めません。読み込めるのは 1 MB までです")}},
        {"elements",
         QStringLiteral("dense.gxr"),
         dense,
         {QStringLiteral("ファイルが読み込める限度を超えているため読み込めません(%1)"),
          QStringLiteral("XMLファイルの要素が多すぎます(読み込めるのは 10,000 個までです)"), pastLimit,
          QStringLiteral("XMLファイルの解析に失敗しました")}},
        {"nesting",
         QStringLiteral("deep.gxr"),
         deep,
         {QStringLiteral("ファイルが読み込める限度を超えているため読み込めません(%1)"),
          QStringLiteral("XMLのネストが深すぎます(読み込めるのは 1000 段までです)"), pastLimit,
          QStringLiteral("XMLファイルの解析に失敗しました")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = withSites(c.name, c.content);
        messages().clear();
        EXPECT_FALSE(window().OpenProjectFile(path));
        QStringList box{QStringLiteral("読み込みに失敗しました")};
        // Just the lines with a place for the path get it. QString::arg on a text without a marker
        // would change nothing but print a warning.
        for (const QString& line : c.lines)
            box << (line.contains(QStringLiteral("%1")) ? line.arg(QDir::toNativeSeparators(path)) : line);
        EXPECT_EQ(messages().messages(), QStringList{box.join(u'\n')});
        // The refusal comes before the document in use is touched: it still has the path from the
        // save at the start.
        EXPECT_EQ(GetDefaultDataManager()->GetPath(), good);
    }
}
