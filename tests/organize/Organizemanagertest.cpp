// The organize registry: creation by code, folded look-ups, the addable
// list, copies, the display settings, and the tests in the project file,
// damaged entries included.

#include "Organizetestsupport.h"

#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Standintest.h"
#include "organize/Testcodes.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <functional>
#include <map>

namespace orgtest {
namespace {

using organize::ecTestType;
using organize::TBasicTest;
using organize::TSimpleData;
using pelorum::test::messages;
using quarn::TValiant;

// Factory handed to FactoryScope for kind 3. It makes a new object on each call, so two tests
// created through it do not share rows or state.
std::shared_ptr<TBasicTest> MakeWater()
{
    return std::make_shared<WaterShapeTest>();
}

// Adds nothing to OrganizeTest, and in particular installs no factory: a test of this suite that
// wants WaterShapeTest for A1203 has to open its own FactoryScope, whereas OrganizeFileTest holds
// one as a member.
class OrganizeManagerTest : public OrganizeTest {};

TEST_F(OrganizeManagerTest, TestsAreMadeByCodeOncePerClass)
{
    // The codes B0521 to B0527 fold to one class. Asking for B0522 makes that class's test, and a
    // test made this way reports B0521 as its code, not the code it was asked for. One read from a
    // file keeps its stored code instead, see ASecondEntryOfOneClassIsNotLoadedTwice.
    TBasicTest* triaxial = organize()->GetOrCreateTest(QStringLiteral("B0522"));
    ASSERT_NE(triaxial, nullptr);
    ASSERT_EQ(organize()->GetTestCount(), 1);
    EXPECT_EQ(triaxial->GetCode(), QStringLiteral("B0521"));
    EXPECT_EQ(triaxial->GetElementName(), QStringLiteral("triaxial_compression_test"));
    EXPECT_EQ(triaxial->GetName(), QStringLiteral("三軸圧縮試験"));
    for (int n = 1; n <= 7; ++n)
        EXPECT_TRUE(organize()->HasTest(QStringLiteral("B052") + QString::number(n))) << n;
    // The fold is a closed range: 8 is the first number after it, so a match on the prefix B052
    // alone would fail here.
    EXPECT_FALSE(organize()->HasTest(QStringLiteral("B0528")));

    // Three requests have to end at one object: the code itself, the same code again, and "b0132
    // ", which is another code of the class in lower case with a trailing blank. The look-up
    // therefore ignores case and outer blanks before it folds, and the count goes from 1 to 2
    // only.
    TBasicTest* size = organize()->GetOrCreateTest(QStringLiteral("A1204"));
    EXPECT_EQ(organize()->GetOrCreateTest(QStringLiteral("A1204")), size);
    EXPECT_EQ(organize()->GetOrCreateTest(QStringLiteral("b0132 ")), size);
    EXPECT_TRUE(organize()->HasTest(QStringLiteral("B0132")));
    EXPECT_EQ(organize()->GetTestCount(), 2);
    // A code without a kind gives null and leaves the registry alone. The count is checked again
    // below because an empty slot added on the way would otherwise go unnoticed.
    EXPECT_EQ(organize()->GetOrCreateTest(QStringLiteral("A1221")), nullptr);
    EXPECT_EQ(organize()->CreateTest(QString()), nullptr);
    EXPECT_EQ(organize()->GetTestCount(), 2);
    // With two tests the valid indexes are 0 and 1, so 2 is the first one past the end and gives
    // null rather than a failure.
    EXPECT_EQ(organize()->GetTest(2), nullptr);
    // The typed look-up returns null when the test exists but is of another class, so a caller
    // can't tell "absent" from "other class" by the result alone. Asked for a base of the real
    // class it returns the same object as the plain look-up.
    EXPECT_EQ(organize()->GetTestAs<WaterShapeTest>(QStringLiteral("A1204")), nullptr);
    EXPECT_EQ(organize()->GetTestAs<organize::TSimpleTest>(QStringLiteral("A1204")), size);
}

TEST_F(OrganizeManagerTest, AChangedTestMarksTheProjectUnsaved)
{
    TBasicTest* test = organize()->GetOrCreateTest(QStringLiteral("A1204"));
    ASSERT_NE(test, nullptr);
    // Cleared after the test is made, so that the flag found below can come from NotifyTestChanged
    // alone and not from the creation.
    GetCurrentDataManager()->SetModified(false);
    organize()->NotifyTestChanged(test);
    EXPECT_TRUE(GetCurrentDataManager()->IsModified());
}

TEST_F(OrganizeManagerTest, KindsWithoutTheirClassGetTheStandInOfTheirKind)
{
    struct Case {
        const char* code;
        ecTestType type;
        const char* element;
    } cases[] = {
        {"A1219", ecTestType::sounding, "spt"},           {"B1122", ecTestType::sounding, "ps"},
        {"B1521", ecTestType::sounding, "plate_loading"}, {"B1323", ecTestType::site, "lugeon"},
        {"B1531", ecTestType::site, "pore_loading"},      {"B1314", ecTestType::site, "permeability"},
        {"A1211", ecTestType::labo, "room_cbr_test"},     {"A1228", ecTestType::labo, "room_cone_index_test"},
    };
    // The two laboratory kinds have their own classes: the stand-in comes
    // back for this test.
    FactoryScope cbr(35, nullptr);
    FactoryScope cone(34, nullptr);
    // So have the in-situ kinds.
    FactoryScope spt(36, nullptr);
    // A scope with a null factory leaves its kind without a class while the scope lives. The
    // registered factories are shared by the process, as the static HasTestFactory shows, which is
    // why the change is tied to a scope and not made by a plain call.
    FactoryScope ps(37, nullptr);
    FactoryScope lugeon(38, nullptr);
    FactoryScope pore(42, nullptr);
    FactoryScope permeability(45, nullptr);
    FactoryScope plate(52, nullptr);
    // The eight rows match the eight scopes above. A row added here needs a scope for its kind as
    // well if the kind has its own class, or the cast to TStandInTest fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto test = organize()->CreateTest(QString::fromLatin1(c.code));
        ASSERT_TRUE(std::dynamic_pointer_cast<organize::TStandInTest>(test));
        EXPECT_EQ(test->GetTestType(), c.type);
        EXPECT_EQ(test->GetElementName(), QString::fromLatin1(c.element));
        // No value columns of its own: the six fixed columns.
        EXPECT_EQ(test->GetColumnCount(), 6);
    }
    FactoryScope water(3, MakeWater);
    EXPECT_TRUE(TOrganizeManager::HasTestFactory(3));
    // The shared pointer returned by CreateTest is a temporary that lives to the end of the full
    // expression. The raw pointer is good for this check but must not be stored.
    EXPECT_TRUE(dynamic_cast<WaterShapeTest*>(organize()->CreateTest(QStringLiteral("A1203")).get()));
    // The return value has to be looked at: a registration can be refused, and for kind 5 it is
    // refused here.
    EXPECT_FALSE(TOrganizeManager::RegisterTestFactory(5, MakeWater));
}

TEST_F(OrganizeManagerTest, AddableTestsFollowTheShortNameTable)
{
    // Starts with a foreign entry to show that ListAddableTests replaces the contents of the list.
    // Were it to append, "old" would still be there at the comparison below.
    QStringList list{QStringLiteral("old")};
    organize()->ListAddableTests(list);
    EXPECT_EQ(list, organize::OfferedShortNames());
    // B0523 is one of several codes of the triaxial class, yet the class has a single short name.
    // Making the test by any of its codes must take that name off the list, which leaves 27.
    organize()->GetOrCreateTest(QStringLiteral("B0523"));
    organize()->ListAddableTests(list);
    EXPECT_EQ(list.size(), 27);
    EXPECT_FALSE(list.contains(QStringLiteral("三軸圧縮")));
    for (const QString& code : organize::OfferedCodes())
        ASSERT_NE(organize()->GetOrCreateTest(code), nullptr) << code.toStdString();
    // The triaxial test already exists and is not made a second time, so the count is 28: that
    // test and the 27 that were still on offer.
    EXPECT_EQ(organize()->GetTestCount(), 28);
    organize()->ListAddableTests(list);
    // With a test of each offered class present there is nothing left to add, and the list is
    // emptied, not left at its former contents.
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(OrganizeManagerTest, ACopyHoldsClonesAndTheSameSettings)
{
    // Has to be in place before the test is made: the cast on the next line relies on kind 3
    // giving a WaterShapeTest.
    FactoryScope water(3, MakeWater);
    auto* test = dynamic_cast<WaterShapeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1203")));
    TSite* site = AddSite(QStringLiteral("A"));
    AddRow(*test, AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    organize()->GetOrCreateTest(QStringLiteral("A1225"));
    // Two changes away from the state of a new registry, one in the display settings and one in
    // the column types, so that the copy can be seen to take over both.
    organize()->laboTestSetting.GetItem(0).show = true;
    organize()->columnTypes.RegisterColumnType(QStringLiteral("n_value"), organize::CreateStandardColumnInfo);

    // The copying constructor takes the document as well as the source, so the copy is a full
    // registry beside the document's own.
    TOrganizeManager copy(document(), *organize());
    ASSERT_EQ(copy.GetTestCount(), 2);
    // Clones are separate objects, but tests and rows keep the ids of their sources. Code that
    // holds an id can thus find the same row in either registry, and two objects with one id exist
    // while the copy lives.
    EXPECT_NE(copy.GetTest(0), organize()->GetTest(0));
    EXPECT_EQ(copy.GetTest(0)->GetId(), test->GetId());
    EXPECT_EQ(copy.GetTest(0)->GetData(0)->GetId(), test->GetData(0)->GetId());
    EXPECT_EQ(copy.GetTest(1)->GetCode(), QStringLiteral("A1225"));
    EXPECT_TRUE(copy.laboTestSetting.GetItem(0).show.GetValue());
    // The owner is the one part of the settings that must not be copied: it has to name the
    // registry that holds them, or the copy's settings would refer to the source.
    EXPECT_EQ(copy.laboTestSetting.GetOwner(), &copy);
    EXPECT_EQ(copy.columnTypes.GetCount(), 2);

    // From here on just the copy is changed: a setting, a test's name, a value in a row, and at
    // last the whole list. The checks that follow read the source, where a change would betray a
    // pointer shared by the two.
    copy.laboTestSetting.GetItem(2).show = false;
    copy.GetTest(0)->SetName(QStringLiteral("変更"));
    copy.GetTest(0)->SetValue(WaterShapeTest::kWater, 0, Fix(QStringLiteral("9"), 1));
    copy.Clear();
    // Item 2 was not touched in the source, so this also shows that it is on by default.
    EXPECT_TRUE(organize()->laboTestSetting.GetItem(2).show.GetValue());
    EXPECT_EQ(organize()->GetTestCount(), 2);
    EXPECT_EQ(test->GetName(), QStringLiteral("含水比試験"));
    // The row was added without a water content. The 9 written to the clone's row 0 would turn up
    // here if the rows were shared.
    EXPECT_TRUE(test->GetValue(WaterShapeTest::kWater, 0).IsEmpty());
}

TEST_F(OrganizeManagerTest, DisplaySettings)
{
    // A reference into the registry, used across the document's Clear below: the registry object
    // and its settings stay the same ones, and just the contents are reset.
    organize::TLaboTestSetting& settings = organize()->laboTestSetting;
    QStringList shown;
    for (int i = 0; i < organize::TLaboTestSetting::ItemCount; ++i) {
        if (settings.GetItem(i).show.GetValue())
            shown.append(settings.GetItem(i).GetKey());
    }
    // The items shown in a new registry, in item order. As the whole list is compared, an item
    // that is newly on by default, or moved, fails here.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("show_density"), QStringLiteral("show_water_content"),
                                  QStringLiteral("show_particle_size"), QStringLiteral("show_classification")}));

    // A triaxial test belongs to none of the items: after the refresh all of them report no data,
    // although the registry is not empty.
    organize()->GetOrCreateTest(QStringLiteral("B0521"));
    settings.RefreshHaveData();
    for (int i = 0; i < organize::TLaboTestSetting::ItemCount; ++i)
        EXPECT_FALSE(settings.GetItem(i).have_data.GetValue()) << i;

    // Drops the triaxial test, so that the items found below come from the wet density test alone.
    document()->Clear();
    organize()->GetOrCreateTest(QStringLiteral("A1225"));
    organize()->ResetLaboTestSetting();
    std::vector<int> withData;
    for (int i = 0; i < organize::TLaboTestSetting::ItemCount; ++i) {
        // Collected as position plus one: the expected 1, 2, 5 and 6 are the items at indexes 0,
        // 1, 4 and 5. The test has no rows here, so an item reports data once a test of its kind
        // is present.
        if (settings.GetItem(i).have_data.GetValue())
            withData.push_back(i + 1);
    }
    EXPECT_EQ(withData, (std::vector<int>{1, 2, 5, 6}));
    EXPECT_EQ(organize::TLaboTestSetting::ItemLine(14), QStringLiteral("コーン指数"));

    // The XML form of the settings: one element per item.
    quarn::TXmlNode parent;
    // Save adds a child named labo_test_setting to the node it is given and doesn't write into
    // that node itself, so one parent can take further sections.
    ASSERT_TRUE(settings.Save(&parent));
    quarn::TXmlNode* element = parent.FindChild(QStringLiteral("labo_test_setting"));
    ASSERT_EQ(ChildNames(element).size(), 16);
    // The comparison covers the order of the three children as well as their names, since the
    // order is part of the written form.
    EXPECT_EQ(ChildNames(element->FindChild(QStringLiteral("show_cbr"))),
              (QStringList{QStringLiteral("name"), QStringLiteral("have_data"), QStringLiteral("show")}));
}

// ---------------------------------------------------------------------------
// The project file.

class OrganizeFileTest : public OrganizeTest {
protected:
    // The one file that Save writes and that the helpers below read and edit. A second Save
    // replaces it, edits included, so the order of saves and edits in a test matters.
    QString Path() const { return tempPath(QStringLiteral("project.gxr")); }

    // Returns the result instead of asserting it, as one test needs a save that fails.
    bool Save() { return document()->SaveToFile(Path()); }

    // Reads an entry of the saved file as a document.
    bool ReadEntry(const QString& entry, quarn::TXmlData& xml)
    {
        // Opens the archive anew on each call, so the result is what lies on disk at that moment
        // and not something the document still has in memory.
        quarn::TZipFileIo zip;
        QByteArray bytes;
        if (!zip.Open(Path(), 0) || !zip.ReadEntry(entry, bytes, true))
            return false;
        // The archive can be closed before the parse because the entry has already been unpacked
        // into the local byte array.
        zip.Close(true);
        QBuffer buffer(&bytes);
        return buffer.open(QIODevice::ReadOnly) && quarn::LoadXmlFromStream(buffer, xml, quarn::XmlEncodingUtf8);
    }
    QByteArray EntryBytes(const QString& entry)
    {
        quarn::TZipFileIo zip;
        QByteArray bytes;
        // If the archive can't be opened the result is an empty array. Two such results would
        // compare equal, which is why the tests that keep an entry unread first assert that the
        // bytes are not empty.
        if (zip.Open(Path(), 0))
            zip.ReadEntry(entry, bytes, true);
        zip.Close(true);
        return bytes;
    }
    // Changes the saved file's entries.
    void EditFile(const std::function<void(quarn::TZipFileIo&)>& edit)
    {
        quarn::TZipFileIo zip;
        // ASSERT_TRUE returns from the function it stands in. Here that is the helper: the test is
        // marked as failed, but its own next lines still run.
        ASSERT_TRUE(zip.Open(Path(), 0));
        edit(zip);
        // The edits are made on the opened archive and reach the disk with this call, which writes
        // over the file it was opened from.
        ASSERT_TRUE(zip.Save(Path(), false));
        zip.Close(true);
    }
    // Rewrites one XML entry of the saved file.
    void EditEntry(const QString& entry, const std::function<void(quarn::TXmlNode* root)>& edit)
    {
        quarn::TXmlData xml;
        ASSERT_TRUE(ReadEntry(entry, xml));
        // The node handed to the callback is the holder above the document element, so a callback
        // first looks up the element by name, for example water_content_test, and goes down from
        // there.
        edit(xml.GetRoot());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        // Encoding and last argument are those with which ASavedEntryHasTheBytesOfItsWholeTree
        // builds its expected bytes, so an edited entry has the same layout as a saved one.
        // TheEntryOfAStandInIsWrittenBackAsItWasRead depends on this when it compares bytes after
        // an edit.
        ASSERT_TRUE(quarn::SaveXmlToStream(buffer, xml, quarn::XmlEncodingUtf8, true));
        buffer.close();
        // ReadEntry has closed its own archive by now, so the file is not open twice when EditFile
        // opens it to write.
        EditFile([&](quarn::TZipFileIo& zip) { ASSERT_TRUE(zip.WriteEntry(entry, bytes, true)); });
    }
    void WriteEntry(const QString& entry, const QString& text)
    {
        // Serves to replace an entry, such as the list, and also to add one that the save did not
        // make, such as bad_code.xml.
        EditFile([&](quarn::TZipFileIo& zip) { ASSERT_TRUE(zip.WriteEntry(entry, text.toUtf8(), true)); });
    }
    // Builds a list of tests in the order of the items. A null file or root leaves that element
    // out of its test altogether, which is how a list without a root name is made. The texts go in
    // without escaping, so they must not contain characters that XML reserves.
    static QString ListXml(const std::vector<std::pair<const char*, const char*>>& items)
    {
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><tests>");
        for (const auto& [file, root] : items) {
            text += QStringLiteral("<test>");
            if (file)
                text += QStringLiteral("<filename>%1</filename>").arg(QString::fromLatin1(file));
            if (root)
                text += QStringLiteral("<root_name>%1</root_name>").arg(QString::fromLatin1(root));
            text += QStringLiteral("</test>");
        }
        return text + QStringLiteral("</tests></root>");
    }
    // The codes in registry order. Comparisons with this list therefore check the order of the
    // tests too, not just which ones are present.
    QStringList Codes() const
    {
        QStringList codes;
        for (int i = 0; i < organize()->GetTestCount(); ++i)
            codes.append(organize()->GetTest(i)->GetCode());
        return codes;
    }

    // Kind 3 stays bound to WaterShapeTest for the whole test, so it also applies when Open makes
    // the test from its entry. As a member of the derived fixture it is set up after the base and
    // undone before it.
    FactoryScope water{3, MakeWater};
};

TEST_F(OrganizeFileTest, TestsRoundTripThroughTheProjectFile)
{
    auto* test = dynamic_cast<WaterShapeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1203")));
    ASSERT_NE(test, nullptr);
    organize()->GetOrCreateTest(QStringLiteral("A1204"));
    TSite* site = AddSite(QStringLiteral("B-1"));
    TSimpleData* first =
        AddRow(*test, AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    TSimpleData* second =
        AddRow(*test, AddSample(site, QStringLiteral("2"), QStringLiteral("2.0"), QStringLiteral("3.0")));
    TSimpleData* third =
        AddRow(*test, AddSample(site, QStringLiteral("3"), QStringLiteral("3.0"), QStringLiteral("4.0")));
    // The three rows carry different kinds of value: a fixed decimal, a real, and a flag with a
    // text. What a row leaves unset must come back unset.
    first->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("12.3"), 1));
    second->SetValue(WaterShapeTest::kWater, TValiant(45.625)); // a real under the fixed-decimal key
    third->SetBoolValue(WaterShapeTest::kReject, true);
    third->SetValue(WaterShapeTest::kComment, TValiant(QStringLiteral("乱れ")));
    // Ids are noted as plain numbers, because the test and its rows are gone after Clear and the
    // pointers must not be used again.
    const int32_t testId = test->GetId();
    const std::vector<int32_t> rowIds{first->GetId(), second->GetId(), third->GetId()};
    ASSERT_TRUE(Save());

    quarn::TXmlData list;
    ASSERT_TRUE(ReadEntry(QStringLiteral("organize/_organize_list.xml"), list));
    // GetRoot gives the holder above the document. The list's document element happens to be named
    // "root" itself, hence the first look-up of a child with that name.
    quarn::TXmlNode* tests = list.GetRoot()->FindChild(QStringLiteral("root"))->FindChild(QStringLiteral("tests"));
    ASSERT_EQ(tests->GetCount(), 2);
    // The list gives file names without the folder: the entry itself is
    // organize/water_content_test.xml. Name and root both come from the test's element name, and
    // the list keeps the registry's order.
    EXPECT_EQ(tests->GetChild(0)->FindChild(QStringLiteral("filename"))->text,
              QStringLiteral("water_content_test.xml"));
    EXPECT_EQ(tests->GetChild(0)->FindChild(QStringLiteral("root_name"))->text, QStringLiteral("water_content_test"));
    EXPECT_EQ(tests->GetChild(1)->FindChild(QStringLiteral("filename"))->text,
              QStringLiteral("particle_size_test.xml"));

    quarn::TXmlData entry;
    ASSERT_TRUE(ReadEntry(QStringLiteral("organize/water_content_test.xml"), entry));
    quarn::TXmlNode* element = entry.GetRoot()->FindChild(QStringLiteral("water_content_test"));
    EXPECT_EQ(ChildNames(element),
              (QStringList{QStringLiteral("id"), QStringLiteral("tag"), QStringLiteral("name"), QStringLiteral("code"),
                           QStringLiteral("test_type"), QStringLiteral("data")}));
    quarn::TXmlNode* data = element->FindChild(QStringLiteral("data"));
    // QStringList(3, name) is three equal strings, so this checks the number of rows and the
    // element name of each row together.
    ASSERT_EQ(ChildNames(data), QStringList(3, QStringLiteral("water_content_data")));
    EXPECT_EQ(ChildNames(data->GetChild(0)),
              (QStringList{QStringLiteral("id"), QStringLiteral("tag"), QStringLiteral("user_input"),
                           QStringLiteral("site_id"), QStringLiteral("test_id"), QStringLiteral("sample_id"),
                           QStringLiteral("enabled"), QStringLiteral("code"), QStringLiteral("row_count"),
                           QStringLiteral("datas")}));
    // Eight values: the six fixed ones, with water_content and reject of the shape put in before
    // the last of them, comment. An own column of a test therefore starts at index 5.
    EXPECT_EQ(ChildNames(data->GetChild(0)->FindChild(QStringLiteral("datas"))),
              (QStringList{QStringLiteral("site"), QStringLiteral("sample_name"), QStringLiteral("st_depth"),
                           QStringLiteral("ed_depth"), QStringLiteral("ct_depth"), QStringLiteral("water_content"),
                           QStringLiteral("reject"), QStringLiteral("comment")}));

    // Emptied first, so that what is found after the open can't be left over from the objects made
    // above.
    document()->Clear();
    ASSERT_EQ(organize()->GetTestCount(), 0);
    ASSERT_TRUE(document()->Open(Path()));
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    ASSERT_EQ(Codes(), (QStringList{QStringLiteral("A1203"), QStringLiteral("A1204")}));
    auto* read = dynamic_cast<WaterShapeTest*>(organize()->GetTest(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetId(), testId);
    ASSERT_EQ(read->GetDataCount(), 3);
    // Test and rows come back under their stored ids. A project whose ids have gaps is numbered
    // anew by the open and would not pass this check, see AStandInFollowsTheRenumberingOfALoad.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read->GetData(i)->GetId(), rowIds[static_cast<size_t>(i)]);
    const TValiant v0 = read->GetValue(WaterShapeTest::kWater, 0);
    // Type 3 is the fixed decimal and 4 the real. The type has to survive with the value: a fixed
    // decimal read back as a real would lose its count of decimals, and 12.3 might no longer print
    // the same.
    EXPECT_EQ(v0.GetType(), 3);
    EXPECT_EQ(v0.GetDecimals(), 1);
    EXPECT_EQ(v0.Format(), QStringLiteral("12.3"));
    const TValiant v1 = read->GetValue(WaterShapeTest::kWater, 1);
    EXPECT_EQ(v1.GetType(), 4);
    // 45.625 is 45 and 5/8, which a double holds exactly, so a difference here comes from the file
    // and not from rounding.
    EXPECT_DOUBLE_EQ(v1.ToDouble(), 45.625);
    EXPECT_TRUE(read->IsDataRejected(2));
    // Row 0 had no reject value set. A missing flag reads as not rejected.
    EXPECT_FALSE(read->IsDataRejected(0));
    EXPECT_EQ(read->GetValue(WaterShapeTest::kComment, 2).Format(), QStringLiteral("乱れ"));
    // The file holds the sample's id alone. That the name is found shows that the id was resolved
    // to the live sample after the load.
    EXPECT_EQ(read->GetData(0)->GetSample()->GetSampleName(), QStringLiteral("1"));
    // Column 2 is st_depth and row 1 the second sample. Its depth was given as 2.0 and the cell
    // shows two decimals, so the text is 2.00.
    EXPECT_EQ(read->GetCellText(2, 1), QStringLiteral("2.00"));
}

TEST_F(OrganizeFileTest, ASavedEntryHasTheBytesOfItsWholeTree)
{
    // The save writes each row out as it is built; the entry must be what
    // the test's tree, built whole and then written, gives.
    auto* test = dynamic_cast<WaterShapeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1203")));
    ASSERT_NE(test, nullptr);
    TSite* site = AddSite(QStringLiteral("B-1"));
    // The rows mix what they hold: i divisible by 3 gives a water content (14 rows), by 7 a
    // comment (6 rows), and 0 and 21 have both. Rows with one value, with both and with neither go
    // through the writer.
    for (int i = 0; i < 40; ++i) {
        TSimpleData* row = AddRow(
            *test, AddSample(site, QString::number(i + 1), QString::number(i) + u".0", QString::number(i) + u".5"));
        if (i % 3 == 0)
            row->SetValue(WaterShapeTest::kWater, Fix(QString::number(10 + i) + u".5", 1));
        if (i % 7 == 0)
            row->SetValue(WaterShapeTest::kComment, TValiant(QStringLiteral("乱れ\r\nあり & <注>")));
    }
    ASSERT_TRUE(Save());
    quarn::TXmlData whole(true);
    // Taken from the live test after the file was saved, so the comparison also requires that a
    // save leaves the test as it was.
    ASSERT_TRUE(test->Save(whole.GetRoot()));
    QByteArray expected;
    ASSERT_TRUE(quarn::SaveXmlToBytes(expected, whole, quarn::XmlEncodingUtf8, true));
    const QByteArray saved = EntryBytes(QStringLiteral("organize/water_content_test.xml"));
    // Counted on its own, since two outputs that both lack rows would still be equal to one
    // another.
    EXPECT_EQ(saved.count("<water_content_data>"), 40);
    EXPECT_EQ(saved, expected);
}

TEST_F(OrganizeFileTest, AMissingListFailsTheOpenAndTestsWithoutRootNameAreSkipped)
{
    organize()->GetOrCreateTest(QStringLiteral("A1203"));
    organize()->GetOrCreateTest(QStringLiteral("A1225"));
    ASSERT_TRUE(Save());
    // Without the list the open has no way to know which entries are tests, and it fails as a
    // whole instead of giving a project without tests.
    EditFile([](quarn::TZipFileIo& zip) { zip.DeleteEntry(QStringLiteral("organize/_organize_list.xml")); });
    // Made after the save, so the file doesn't know it. Finding all three codes in order after the
    // failed open shows that the registry was not touched, neither emptied nor partly filled.
    organize()->GetOrCreateTest(QStringLiteral("A1204"));
    EXPECT_FALSE(document()->Open(Path()));
    EXPECT_EQ(Codes(), (QStringList{QStringLiteral("A1203"), QStringLiteral("A1225"), QStringLiteral("A1204")}));

    // Puts a list back with the root name of the first test missing. The entry of that test is
    // intact, but without the root name it is not taken.
    WriteEntry(QStringLiteral("organize/_organize_list.xml"),
               ListXml({{"water_content_test.xml", nullptr}, {"wet_density_test.xml", "wet_density_test"}}));
    ASSERT_TRUE(document()->Open(Path()));
    // This open succeeds, so it does replace the contents: A1204, which was never saved, is gone.
    EXPECT_EQ(Codes(), QStringList{QStringLiteral("A1225")});
    // The test it could not take is named among the load warnings.
    const QStringList warnings = organize()->GetLoadWarnings();
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    // The warning identifies the test by its position in the list, counted from one.
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("1 番目"))) << warnings[0].toStdString();
}

TEST_F(OrganizeFileTest, DamagedEntriesAreLeftOutAndWarnedOf)
{
    auto* test = dynamic_cast<WaterShapeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1203")));
    TSite* site = AddSite(QStringLiteral("B-1"));
    for (const char* name : {"1", "2", "3"}) {
        // All three samples have the same depths, so the rows differ by sample name and value:
        // 1.0, 2.0 and 3.0. The values tell below which row was left out.
        TSimpleData* row =
            AddRow(*test, AddSample(site, QString::fromLatin1(name), QStringLiteral("1.0"), QStringLiteral("2.0")));
        row->SetValue(WaterShapeTest::kWater, Fix(QString::fromLatin1(name), 1));
    }
    organize()->GetOrCreateTest(QStringLiteral("A1225"));
    organize()->GetOrCreateTest(QStringLiteral("A1202"));
    ASSERT_TRUE(Save());
    // The second row loses its sample reference.
    EditEntry(QStringLiteral("organize/water_content_test.xml"), [](quarn::TXmlNode* root) {
        // Index 1 is the row with value 2.0. The warning counts rows from one and calls it row 2.
        quarn::TXmlNode* row =
            root->FindChild(QStringLiteral("water_content_test"))->FindChild(QStringLiteral("data"))->GetChild(1);
        for (int i = 0; i < row->GetCount(); ++i) {
            if (row->GetChild(i)->name == u"sample_id")
                row->DeleteChild(i);
        }
    });
    // The next entries are sound XML with wrong contents: a code for which the registry makes no
    // test, no code at all, and a root named shear. Each is listed with the root it really has, so
    // the list itself is not what fails them.
    WriteEntry(QStringLiteral("organize/bad_code.xml"),
               QStringLiteral("<?xml version=\"1.0\"?><shear_test><code>A1221</code></shear_test>"));
    WriteEntry(QStringLiteral("organize/no_code.xml"), QStringLiteral("<?xml version=\"1.0\"?><shear_test/>"));
    WriteEntry(QStringLiteral("organize/other_name.xml"),
               QStringLiteral("<?xml version=\"1.0\"?><shear><code>B0560</code></shear>"));
    WriteEntry(QStringLiteral("organize/_organize_list.xml"),
               ListXml({{"water_content_test.xml", "water_content_test"},
                        {"missing.xml", "missing"},
                        {"bad_code.xml", "shear_test"},
                        {"no_code.xml", "shear_test"},
                        {"other_name.xml", "shear"},
                        {"wet_density_test.xml", "wet_density_test"},
                        {"particle_density_test.xml", "wet_density_test"}}));

    // Six faults in the tests do not fail the open. Damage inside a test costs a row or that test,
    // while a missing list costs the whole open.
    ASSERT_TRUE(document()->Open(Path()));
    EXPECT_EQ(Codes(), (QStringList{QStringLiteral("A1203"), QStringLiteral("A1225")}));
    auto* read = dynamic_cast<WaterShapeTest*>(organize()->GetTest(0));
    // Just the row without its sample is dropped. The rows after it move up, so 3.0 is now at
    // index 1.
    ASSERT_EQ(read->GetDataCount(), 2);
    EXPECT_EQ(read->GetValue(WaterShapeTest::kWater, 0).Format(), QStringLiteral("1.0"));
    EXPECT_EQ(read->GetValue(WaterShapeTest::kWater, 1).Format(), QStringLiteral("3.0"));
    const QStringList warnings = organize()->GetLoadWarnings();
    // One warning for the row and one for each of the five tests left out, in the order of the
    // list. The last of them is an entry that exists but is listed with the root of another test.
    ASSERT_EQ(warnings.size(), 6) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("water_content_test の 2 行目")));
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("missing.xml")));
    EXPECT_TRUE(warnings[2].contains(QStringLiteral("A1221")));
    EXPECT_TRUE(warnings[3].contains(QStringLiteral("no_code.xml")));
    EXPECT_TRUE(warnings[4].contains(QStringLiteral("other_name.xml")));
    EXPECT_TRUE(warnings[5].contains(QStringLiteral("particle_density_test.xml")));
}

TEST_F(OrganizeFileTest, ASecondEntryOfOneClassIsNotLoadedTwice)
{
    organize()->GetOrCreateTest(QStringLiteral("A1225"));
    ASSERT_TRUE(Save());
    // One template for both entries: they differ in the code alone, and both codes fold to the
    // triaxial class.
    const QString entry =
        QStringLiteral("<?xml version=\"1.0\"?><triaxial_compression_test><name>三軸</name><code>%1</code>"
                       "<test_type>labo</test_type></triaxial_compression_test>");
    WriteEntry(QStringLiteral("organize/triaxial_compression_test.xml"), entry.arg(QStringLiteral("B0523")));
    WriteEntry(QStringLiteral("organize/triaxial_again.xml"), entry.arg(QStringLiteral("B0521")));
    WriteEntry(QStringLiteral("organize/_organize_list.xml"),
               ListXml({{"triaxial_compression_test.xml", "triaxial_compression_test"},
                        {"wet_density_test.xml", "wet_density_test"},
                        {"triaxial_again.xml", "triaxial_compression_test"}}));
    ASSERT_TRUE(document()->Open(Path()));
    // The registry holds one test per class, so the first entry read wins and the later one is
    // left out with a warning. The test keeps the code of its entry, B0523, where one made by
    // GetOrCreateTest would report B0521.
    EXPECT_EQ(Codes(), (QStringList{QStringLiteral("B0523"), QStringLiteral("A1225")}));
    ASSERT_EQ(organize()->GetLoadWarnings().size(), 1);
    EXPECT_TRUE(organize()->GetLoadWarnings().first().contains(QStringLiteral("triaxial_again.xml")));
    // Found by every code of its class.
    ASSERT_NE(organize()->GetTestByCode(QStringLiteral("B0521")), nullptr);
    EXPECT_EQ(organize()->GetTestByCode(QStringLiteral("B0521"))->GetKind(), 25);
    // The loaded test is found and returned for B0527 too, so asking for another code of the class
    // can't bring in a second test.
    EXPECT_EQ(organize()->GetOrCreateTest(QStringLiteral("B0527")), organize()->GetTest(0));

    ASSERT_TRUE(Save());
    quarn::TXmlData list;
    ASSERT_TRUE(ReadEntry(QStringLiteral("organize/_organize_list.xml"), list));
    quarn::TXmlNode* tests = list.GetRoot()->FindChild(QStringLiteral("root"))->FindChild(QStringLiteral("tests"));
    // The entry that was left out is not listed again by the next save. This differs from an entry
    // over a ceiling, which stays in the list, see TheEntryCeilingsOfTheSaveAreThoseOfTheOpen.
    ASSERT_EQ(tests->GetCount(), 2);
    EXPECT_EQ(tests->GetChild(0)->FindChild(QStringLiteral("filename"))->text,
              QStringLiteral("triaxial_compression_test.xml"));
}

TEST_F(OrganizeFileTest, TheEntryOfAStandInIsWrittenBackAsItWasRead)
{
    // The particle-size kind has its own class: the stand-in comes back for
    // this test.
    FactoryScope standIn(4, nullptr);
    auto* size = dynamic_cast<organize::TSimpleTest*>(organize()->GetOrCreateTest(QStringLiteral("A1204")));
    TSite* site = AddSite(QStringLiteral("B-1"));
    AddRow(*size, AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    AddRow(*size, AddSample(site, QStringLiteral("2"), QStringLiteral("2.0"), QStringLiteral("3.0")));
    ASSERT_TRUE(Save());
    // What the particle-size class writes beyond a simple table, as a file
    // made by a build that has it would hold.
    EditEntry(QStringLiteral("organize/particle_size_test.xml"), [](quarn::TXmlNode* root) {
        quarn::TXmlNode* element = root->FindChild(QStringLiteral("particle_size_test"));
        // Written with a capital letter: a save that wrote the type anew in another spelling,
        // instead of giving back the entry, would show up in the byte comparison.
        element->FindChild(QStringLiteral("test_type"))->text = QStringLiteral("Labo");
        quarn::TXmlNode* data = element->FindChild(QStringLiteral("data"));
        for (int i = 0; i < data->GetCount(); ++i) {
            quarn::TXmlNode* datas = data->GetChild(i)->FindChild(QStringLiteral("datas"));
            // Position 5 is just before comment, where a test's own columns go. The value takes
            // the usual form of a fixed decimal, type, decimals and text, and the two rows get
            // 10.5 and 11.5.
            quarn::TXmlNode* stone = datas->InsertChild(5, QStringLiteral("stone"));
            stone->AddTextChild(QStringLiteral("data_type"), QStringLiteral("fix_float"));
            stone->AddTextChild(QStringLiteral("sub_decimals"), QStringLiteral("1"));
            stone->AddTextChild(QStringLiteral("data"), QString::number(10 + i) + QStringLiteral(".5"));
            // The curve stands in the row but outside datas, and graph_setting stands outside the
            // rows. The entry thus has unknown content at three levels: among the values, in a
            // row, and in the test.
            quarn::TXmlNode* curve = data->GetChild(i)->AddChild(QStringLiteral("curve"));
            curve->AddTextChild(QStringLiteral("point"), QStringLiteral("0.075;35.2"));
        }
        element->AddChild(QStringLiteral("graph_setting"))
            ->AddTextChild(QStringLiteral("scale"), QStringLiteral("log"));
    });
    // Taken after the edit, so this is the content the open will read. Opening and saving with no
    // change in between must give the same bytes again.
    const QByteArray before = EntryBytes(QStringLiteral("organize/particle_size_test.xml"));
    ASSERT_TRUE(document()->Open(Path()));
    ASSERT_TRUE(Save());
    EXPECT_EQ(EntryBytes(QStringLiteral("organize/particle_size_test.xml")), before);

    // The rows it read still feed the test data by their keys.
    organize::TBasicTest* read = organize()->GetTest(0);
    EXPECT_EQ(read->FindValueIndex(QStringLiteral("stone"), 0), 5);
    EXPECT_EQ(read->GetValue(5, 1).Format(), QStringLiteral("11.5"));

    // Rows of a deleted site go from the entry as well.
    GetCurrentProjectSiteManager()->DeleteSite(read->GetData(0)->GetSiteId());
    EXPECT_EQ(read->GetDataCount(), 0);
    ASSERT_TRUE(Save());
    quarn::TXmlData entry;
    ASSERT_TRUE(ReadEntry(QStringLiteral("organize/particle_size_test.xml"), entry));
    quarn::TXmlNode* element = entry.GetRoot()->FindChild(QStringLiteral("particle_size_test"));
    // The data element stays, with no rows in it, and the unknown content outside the rows is
    // still written.
    EXPECT_EQ(element->FindChild(QStringLiteral("data"))->GetCount(), 0);
    EXPECT_NE(element->FindChild(QStringLiteral("graph_setting")), nullptr);
}

TEST_F(OrganizeFileTest, AStandInFollowsTheRenumberingOfALoad)
{
    FactoryScope standIn(4, nullptr);
    // Ids left free by deleted sites: the next open numbers the ids anew.
    for (int i = 0; i < 30; ++i)
        GetCurrentProjectSiteManager()->DeleteSite(AddSite(QStringLiteral("gone"))->GetId());
    auto* size = dynamic_cast<organize::TSimpleTest*>(organize()->GetOrCreateTest(QStringLiteral("A1204")));
    TSite* site = AddSite(QStringLiteral("B-1"));
    AddRow(*size, AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    TSampleId* second = AddSample(site, QStringLiteral("2"), QStringLiteral("2.0"), QStringLiteral("3.0"));
    AddRow(*size, second);
    // Noted before the save, since the number is written into the entry as a stored id. After the
    // next open the sample may have another one.
    const int32_t secondId = second->GetId();
    ASSERT_TRUE(Save());
    // A specimen object of its own and a reference to the second sample,
    // inside the first row, as the particle-size class might write them.
    EditEntry(QStringLiteral("organize/particle_size_test.xml"), [&](quarn::TXmlNode* root) {
        quarn::TXmlNode* row =
            root->FindChild(QStringLiteral("particle_size_test"))->FindChild(QStringLiteral("data"))->GetChild(0);
        quarn::TXmlNode* specimen = row->AddChild(QStringLiteral("specimen"));
        specimen->AddTextChild(QStringLiteral("id"), QStringLiteral("900"));
        specimen->AddTextChild(QStringLiteral("pair_sample_id"), QString::number(secondId));
    });
    // Run after each open. A fatal assertion in the lambda leaves the lambda alone, and the test
    // goes on with its failure recorded.
    const auto check = [&]() {
        organize::TBasicTest* read = organize()->GetTest(0);
        ASSERT_EQ(read->GetDataCount(), 2);
        ASSERT_NE(read->GetData(0)->GetSample(), nullptr);
        ASSERT_NE(read->GetData(1)->GetSample(), nullptr);
        EXPECT_EQ(read->GetData(0)->GetSample()->GetSampleName(), QStringLiteral("1"));
        EXPECT_EQ(read->GetData(1)->GetSample()->GetSampleName(), QStringLiteral("2"));
        // The row's reference to its test must be renumbered along with the test's own id.
        EXPECT_EQ(read->GetData(0)->GetTestId(), read->GetId());
    };
    ASSERT_TRUE(document()->Open(Path()));
    check();
    // The first open read the ids as stored and gave out new ones. Saving and opening once more
    // shows that the new numbers were written consistently through samples, rows and kept content.
    ASSERT_TRUE(Save());
    document()->Clear();
    ASSERT_TRUE(document()->Open(Path()));
    check();
    ASSERT_TRUE(Save());
    quarn::TXmlData entry;
    ASSERT_TRUE(ReadEntry(QStringLiteral("organize/particle_size_test.xml"), entry));
    quarn::TXmlNode* specimen = entry.GetRoot()
                                    ->FindChild(QStringLiteral("particle_size_test"))
                                    ->FindChild(QStringLiteral("data"))
                                    ->GetChild(0)
                                    ->FindChild(QStringLiteral("specimen"));
    ASSERT_NE(specimen, nullptr);
    // The reference held 900's neighbour as an old id. It must now name the second row's sample
    // under its present id, or the kept content would point to another object or to none.
    EXPECT_EQ(specimen->FindChild(QStringLiteral("pair_sample_id"))->text,
              QString::number(organize()->GetTest(0)->GetData(1)->GetSampleId()));
    const int32_t specimenId = specimen->FindChild(QStringLiteral("id"))->text.toInt();
    // The specimen's id is known to the id manager although nothing reads the element. The number
    // is therefore taken, and a new object can't be given the same one.
    EXPECT_NE(GetCurrentIdManager()->FindObject(specimenId), nullptr);
    EXPECT_NE(specimenId, 900);
}


TEST_F(OrganizeFileTest, AStandInWritesRowsChangedOrAddedSinceItWasRead)
{
    FactoryScope standIn(4, nullptr);
    auto* size = dynamic_cast<organize::TSimpleTest*>(organize()->GetOrCreateTest(QStringLiteral("A1204")));
    TSite* site = AddSite(QStringLiteral("B-1"));
    AddRow(*size, AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    AddRow(*size, AddSample(site, QStringLiteral("2"), QStringLiteral("2.0"), QStringLiteral("3.0")));
    ASSERT_TRUE(Save());
    // Elements the stand-in does not know, in each row and after the rows.
    EditEntry(QStringLiteral("organize/particle_size_test.xml"), [](quarn::TXmlNode* root) {
        quarn::TXmlNode* element = root->FindChild(QStringLiteral("particle_size_test"));
        quarn::TXmlNode* data = element->FindChild(QStringLiteral("data"));
        for (int i = 0; i < data->GetCount(); ++i)
            data->GetChild(i)->AddChild(QStringLiteral("curve"))->AddTextChild(QStringLiteral("point"), QStringLiteral("1;2"));
        // A child of data that is not a row, placed after the rows. It must neither be counted as
        // a row nor be lost.
        data->AddTextChild(QStringLiteral("note"), QStringLiteral("kept"));
    });
    ASSERT_TRUE(document()->Open(Path()));
    auto* read = dynamic_cast<organize::TSimpleTest*>(organize()->GetTest(0));
    // Two rows: the note was not taken for one.
    ASSERT_EQ(read->GetDataCount(), 2);
    // The second row changes; a third is added.
    organize::TBasicData* changed = read->GetData(1);
    // Changing a value is what separates this row from the first. The first can still be given
    // back from the entry as read, while for this one the stored content is out of date.
    changed->SetValueText(changed->FindValueIndex(QStringLiteral("comment")), QStringLiteral("changed"));
    // NewData makes the row and adds it to the test, which is why three are found after the next
    // open. The row needs a site of its own, and no sample is set on it here.
    auto* added = dynamic_cast<organize::TSimpleData*>(read->NewData());
    added->RefreshFromSample();
    added->SetSiteId(read->GetData(0)->GetSiteId());
    const int32_t addedId = added->GetId();
    ASSERT_TRUE(Save());
    document()->Clear();
    ASSERT_TRUE(document()->Open(Path()));
    quarn::TXmlData entry;
    ASSERT_TRUE(ReadEntry(QStringLiteral("organize/particle_size_test.xml"), entry));
    quarn::TXmlNode* data =
        entry.GetRoot()->FindChild(QStringLiteral("particle_size_test"))->FindChild(QStringLiteral("data"));
    // Three rows and the note.
    ASSERT_EQ(data->GetCount(), 4);
    EXPECT_NE(data->GetChild(0)->FindChild(QStringLiteral("curve")), nullptr);
    // Written from the live row: its own elements only, the change kept.
    EXPECT_EQ(data->GetChild(1)->FindChild(QStringLiteral("curve")), nullptr);
    // The added row goes after the last row and before the note, under the same element name as
    // the rows that were read.
    EXPECT_EQ(data->GetChild(2)->name, data->GetChild(0)->name);
    EXPECT_EQ(data->GetChild(3)->name, QStringLiteral("note"));
    organize::TBasicTest* again = organize()->GetTest(0);
    // The added row is read back too, though no sample was set on it. This differs from a row
    // whose sample_id element is missing, which the open leaves out.
    ASSERT_EQ(again->GetDataCount(), 3);
    EXPECT_EQ(again->GetData(1)->GetValueText(again->GetData(1)->FindValueIndex(QStringLiteral("comment"))),
              QStringLiteral("changed"));
    EXPECT_EQ(again->GetData(2)->GetId() != quarn::NoValueInt, true);
    Q_UNUSED(addedId);
}

} // namespace

// The ceilings of one entry are the save's and the open's alike (small ones
// here stand for those of Inputlimits.h, which scripts/bench reaches with
// real sizes). A test whose entry is at a ceiling is saved and read back
// whole; one row more is refused at the save, naming the test and the
// figure, and the file stays byte for byte; an entry one past the ceiling of
// the open that reads it is left out, named once with the figure, and the
// next save lists it again at its place.
TEST_F(OrganizeFileTest, TheEntryCeilingsOfTheSaveAreThoseOfTheOpen)
{
    const QString entry = QStringLiteral("organize/water_content_test.xml");
    // The test under trial is in the middle of the three, so that losing its place, and not just
    // the test, would be seen.
    const QStringList allCodes{QStringLiteral("A1204"), QStringLiteral("A1203"), QStringLiteral("A1225")};
    // The messages print the node figure with grouped digits, as 1,234 for 1234, so the expected
    // text has to be formatted the same way.
    const QLocale grouped(QLocale::English);
    struct Case {
        const char* label;
        bool nodes; // else bytes
    };
    // The defaults come back however the test ends.
    struct TDefaultCeilings {
        // A destructor does this because a failed ASSERT leaves the test early. The ceilings are
        // static and would otherwise hold for the tests that run later. Zero stands for the
        // default of that ceiling.
        ~TDefaultCeilings() { TDataManager::SetRegistryEntryCeilings(0, 0); }
    } defaults;
    for (const Case& c : {Case{"the node ceiling", true}, Case{"the byte ceiling", false}}) {
        SCOPED_TRACE(c.label);
        // Saved under the defaults first: the entry has to exist before it can be measured.
        TDataManager::SetRegistryEntryCeilings(0, 0);
        document()->Clear();
        organize()->GetOrCreateTest(QStringLiteral("A1204"));
        auto* test = dynamic_cast<WaterShapeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1203")));
        ASSERT_NE(test, nullptr);
        organize()->GetOrCreateTest(QStringLiteral("A1225"));
        TSite* site = AddSite(QStringLiteral("B-1"));
        for (int i = 0; i < 60; ++i) {
            TSimpleData* row = AddRow(
                *test, AddSample(site, QString::number(i + 1), QString::number(i) + u".0", QString::number(i) + u".5"));
            row->SetValue(WaterShapeTest::kWater, Fix(QString::number(10 + i) + u".5", 1));
        }
        ASSERT_TRUE(Save());
        const QByteArray written = EntryBytes(entry);
        // Both ceilings are taken from the entry just written, so the test does not depend on how
        // many bytes or nodes a row happens to need.
        const quarn::TXmlMeasure measure = quarn::MeasureWrittenXml(written);
        // The first argument of SetRegistryEntryCeilings is the byte ceiling, the second the node
        // ceiling. The one not under trial stays at its default. A delta of 0 puts the limit
        // exactly at the entry's size and -1 puts the entry one past it.
        const auto setCeiling = [&](qint64 delta) {
            if (c.nodes)
                TDataManager::SetRegistryEntryCeilings(0, measure.nodes + delta);
            else
                TDataManager::SetRegistryEntryCeilings(written.size() + delta, 0);
        };

        // At the ceiling: saved and read back whole.
        setCeiling(0);
        // The limit is inclusive on both sides: an entry that just reaches it is written here and
        // read on the next line.
        ASSERT_TRUE(Save());
        ASSERT_TRUE(document()->Open(Path()));
        EXPECT_EQ(Codes(), allCodes);
        EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty()) << organize()->GetLoadWarnings().join(u'\n').toStdString();
        // Index 1 is the place of A1203 in allCodes.
        auto* read = dynamic_cast<WaterShapeTest*>(organize()->GetTest(1));
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->GetDataCount(), 60);

        // One row more: refused at the save, the file as it was.
        AddRow(*read, AddSample(GetCurrentProjectSiteManager()->GetSite(0), QStringLiteral("61"),
                                QStringLiteral("60.0"), QStringLiteral("60.5")));
        // The whole file is compared and not just the entry, because a refused save must not have
        // written the other entries either. It is closed again before the save, which works on the
        // same path.
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        messages().clear();
        EXPECT_FALSE(Save());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
        // One message for the refusal, not one for the test and another for the save.
        ASSERT_EQ(messages().messages().size(), 1);
        const QString box = messages().messages().constFirst();
        EXPECT_TRUE(box.contains(QStringLiteral("試験「%1」は保存できません").arg(read->GetName())))
            << box.toStdString();
        EXPECT_TRUE(box.contains(entry)) << box.toStdString();
        // For nodes the message gives the exact ceiling, which is the measure at a delta of 0. For
        // bytes it speaks in whole megabytes, and the small ceiling used here appears as 1.
        const QString figure =
            c.nodes ? QStringLiteral("読み込める上限の %1 個を超えます").arg(grouped.toString(measure.nodes))
                    : QStringLiteral("読み込める上限の 1 MB を超えます");
        EXPECT_TRUE(box.contains(figure)) << box.toStdString();

        // One past the ceiling of the open: left out, named once with the
        // figure, kept in its place by the next save.
        setCeiling(-1);
        messages().clear();
        // The refused save left the file with its 60 rows, so it is that entry which now is one
        // past the limit. The open succeeds without the test.
        ASSERT_TRUE(document()->Open(Path()));
        EXPECT_EQ(Codes(), (QStringList{QStringLiteral("A1204"), QStringLiteral("A1225")}));
        // An entry over the ceiling is told through the load warnings alone. A message box as well
        // would name it twice.
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().messages().join(u'\n').toStdString();
        const QStringList warnings = organize()->GetLoadWarnings();
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
        // The warning gives the test's name and the path of the entry even though its rows were
        // not read.
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("試験「含水比試験」(%1)").arg(entry)))
            << warnings[0].toStdString();
        // The ceiling is now one lower than the measure, and the message gives that ceiling. For
        // bytes the text says that the entry is too large, without a figure.
        const QString limit =
            c.nodes ? QStringLiteral("読み込めるのは %1 個までです").arg(grouped.toString(measure.nodes - 1))
                    : QStringLiteral("大きすぎるため読み込めません");
        EXPECT_TRUE(warnings[0].contains(limit)) << warnings[0].toStdString();
        // Done with the low ceiling still set: the limit applies to a test that the save writes
        // out, not to an entry it carries over, or a project with a kept entry could not be saved.
        ASSERT_TRUE(Save());
        EXPECT_EQ(EntryBytes(entry), written);

        TDataManager::SetRegistryEntryCeilings(0, 0);
        ASSERT_TRUE(document()->Open(Path()));
        // With the defaults back the entry is read again, and in the middle: the save in between
        // had listed it at its old place.
        EXPECT_EQ(Codes(), allCodes);
        read = dynamic_cast<WaterShapeTest*>(organize()->GetTest(1));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetDataCount(), 60);
    }
}

} // namespace orgtest

namespace orgtest {

// A test whose entry the open kept unread for a ceiling (as a build of
// smaller ceilings keeps one of a larger build): the ids of the project stay
// as stored, so that the entry's references to its samples still match once
// a build that reads it opens the file; a new test of its class, which the
// save would write over the entry, is refused with why, once; and the save
// leaves the entry byte for byte.
TEST_F(OrganizeFileTest, ATestKeptUnreadKeepsItsEntryAndItsReferences)
{
    struct TDefaultCeilings {
        ~TDefaultCeilings() { TDataManager::SetRegistryEntryCeilings(0, 0); }
    } defaults;
    const QString entry = QStringLiteral("organize/water_content_test.xml");
    TDataManager::SetRegistryEntryCeilings(0, 0);
    // Ids left free by deleted sites: an open that renumbers moves every
    // sample id.
    for (int i = 0; i < 40; ++i)
        GetCurrentProjectSiteManager()->DeleteSite(AddSite(QStringLiteral("gone"))->GetId());
    auto* water = dynamic_cast<WaterShapeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1203")));
    ASSERT_NE(water, nullptr);
    auto* size = dynamic_cast<organize::TSimpleTest*>(organize()->GetOrCreateTest(QStringLiteral("A1204")));
    ASSERT_NE(size, nullptr);
    TSite* site = AddSite(QStringLiteral("B-1"));
    // The site is looked up again by this id after the open, as the pointer is no longer good
    // then. That works because the ids keep their stored values in this case.
    const int32_t siteId = site->GetId();
    // Ordered by id, so the last element has the highest sample id that the kept entry refers to.
    std::map<int32_t, QString> sampleNames;
    for (int i = 0; i < 30; ++i) {
        TSampleId* sample =
            AddSample(site, QString::number(i + 1), QString::number(i) + u".0", QString::number(i) + u".5");
        sampleNames[sample->GetId()] = sample->GetSampleName();
        TSimpleData* row = AddRow(*water, sample);
        row->SetValue(WaterShapeTest::kWater, Fix(QString::number(10 + i) + u".5", 1));
    }
    AddRow(*size, AddSample(site, QStringLiteral("P"), QStringLiteral("40.0"), QStringLiteral("40.5")));
    ASSERT_TRUE(Save());
    const QByteArray written = EntryBytes(entry);
    // Guards the byte comparison further down, which two empty results would pass.
    ASSERT_FALSE(written.isEmpty());
    // Every other entry is far smaller.
    TDataManager::SetRegistryEntryCeilings(written.size() - 1, 0);
    ASSERT_TRUE(document()->Open(Path()));
    ASSERT_EQ(Codes(), QStringList{QStringLiteral("A1204")});

    // The samples the kept entry names are where it names them.
    for (const auto& [id, name] : sampleNames) {
        // The look-up goes by the stored number. Had the open closed the gaps, the number would
        // lead to another object or to none, and the entry, which can't be rewritten, would refer
        // to the wrong samples.
        auto* sample = dynamic_cast<TSampleId*>(GetCurrentIdManager()->FindObject(id));
        ASSERT_NE(sample, nullptr) << id;
        EXPECT_EQ(sample->GetSampleName(), name);
    }

    // A new test of the kept class is refused, with why, once.
    messages().clear();
    EXPECT_EQ(organize()->GetOrCreateTest(QStringLiteral("A1203")), nullptr);
    // The second request is refused as well, but without another message: one box is found below
    // for the two calls.
    EXPECT_EQ(organize()->GetOrCreateTest(QStringLiteral("A1203")), nullptr);
    EXPECT_EQ(Codes(), QStringList{QStringLiteral("A1204")});
    ASSERT_EQ(messages().messages().size(), 1) << messages().messages().join(u'\n').toStdString();
    const QString box = messages().messages().constFirst();
    for (const QString& part : {QStringLiteral("試験「含水比試験」は追加できません"), entry,
                                QStringLiteral("読み込める上限を超えていた"), QStringLiteral("そのまま残しています")})
        EXPECT_TRUE(box.contains(part)) << box.toStdString();
    // KeptEntryRefusal gives the reason as text, the same one the box showed, so a caller can ask
    // before it tries. It is empty for A1204, which was loaded, and for A1225, which the project
    // doesn't have at all.
    EXPECT_EQ(organize()->KeptEntryRefusal(QStringLiteral("A1203")), box);
    EXPECT_TRUE(organize()->KeptEntryRefusal(QStringLiteral("A1204")).isEmpty());
    EXPECT_TRUE(organize()->KeptEntryRefusal(QStringLiteral("A1225")).isEmpty());

    // New rows and objects elsewhere take ids the kept entry does not hold.
    auto* readSize = dynamic_cast<organize::TSimpleTest*>(organize()->GetTest(0));
    ASSERT_NE(readSize, nullptr);
    TSampleId* added = AddSample(GetCurrentProjectSiteManager()->FindSite(siteId), QStringLiteral("Q"),
                                 QStringLiteral("41.0"), QStringLiteral("41.5"));
    ASSERT_NE(added, nullptr);
    // The gaps left by the deleted sites are not filled. The new id is past the highest sample id
    // named in the kept entry.
    EXPECT_GT(added->GetId(), sampleNames.rbegin()->first);
    AddRow(*readSize, added);
    // The project changed in another test, so this is a real save, and the kept entry still has to
    // come out as the same bytes.
    ASSERT_TRUE(Save());
    EXPECT_EQ(EntryBytes(entry), written);

    // Read by a build that reads it: every row with its own sample.
    TDataManager::SetRegistryEntryCeilings(0, 0);
    ASSERT_TRUE(document()->Open(Path()));
    // A1203 is back in first place, where it stood when the project was first saved.
    EXPECT_EQ(Codes(), (QStringList{QStringLiteral("A1203"), QStringLiteral("A1204")}));
    organize::TBasicTest* read = organize()->GetTestByCode(QStringLiteral("A1203")).get();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetDataCount(), 30);
    for (int i = 0; i < read->GetDataCount(); ++i) {
        ASSERT_NE(read->GetData(i)->GetSample(), nullptr) << i;
        // The samples were named 1 to 30 in row order, so the name tells for each row whether it
        // has found its own sample.
        EXPECT_EQ(read->GetData(i)->GetSample()->GetSampleName(), QString::number(i + 1));
    }
    organize::TBasicTest* sizeAgain = organize()->GetTestByCode(QStringLiteral("A1204")).get();
    ASSERT_NE(sizeAgain, nullptr);
    ASSERT_EQ(sizeAgain->GetDataCount(), 2);
    ASSERT_NE(sizeAgain->GetData(1)->GetSample(), nullptr);
    // The row added while A1203 was unread has its sample too, so the two sets of ids did not
    // collide.
    EXPECT_EQ(sizeAgain->GetData(1)->GetSample()->GetSampleName(), QStringLiteral("Q"));
}

namespace {

// The texts of every element of the name under node, in document order.
void collectTexts(quarn::TXmlNode* node, const QString& name, QStringList& texts)
{
    // Walks in pre-order: a child's own text is taken before those of its descendants. The node
    // passed in is not compared itself, and a match doesn't stop the descent below it.
    for (int i = 0; i < node->GetCount(); ++i) {
        quarn::TXmlNode* child = node->GetChild(i);
        if (child->name == name)
            texts << child->text;
        collectTexts(child, name, texts);
    }
}

} // namespace

// The delivered-file records of a test kept unread link to its rows, which
// nobody registered at the open: the links keep their stored ids (no target
// meanwhile), the save writes them as read, and a build that reads the test
// finds each record's row again. An ordinary open still drops a link to a row
// that is nowhere.
TEST_F(OrganizeFileTest, LinksIntoATestKeptUnreadKeepTheirIds)
{
    struct TDefaultCeilings {
        ~TDefaultCeilings() { TDataManager::SetRegistryEntryCeilings(0, 0); }
    } defaults;
    const QString entry = QStringLiteral("organize/water_content_test.xml");
    const QString records = QStringLiteral("original/file_list.xml");
    TDataManager::SetRegistryEntryCeilings(0, 0);
    // Ids left free: an open that renumbers would move the rows' ids.
    for (int i = 0; i < 40; ++i)
        GetCurrentProjectSiteManager()->DeleteSite(AddSite(QStringLiteral("gone"))->GetId());
    auto* water = dynamic_cast<WaterShapeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1203")));
    ASSERT_NE(water, nullptr);
    auto* size = dynamic_cast<organize::TSimpleTest*>(organize()->GetOrCreateTest(QStringLiteral("A1204")));
    ASSERT_NE(size, nullptr);
    TSite* site = AddSite(QStringLiteral("B-1"));
    const int32_t siteId = site->GetId();
    const int32_t projectId = GetCurrentProjectSiteManager()->GetProject(0)->GetId();
    // The record project may or may not exist already for this id, so it is looked up before one
    // is added.
    original::TProject* project = GetCurrentOriginalManager()->FindProject(projectId);
    if (!project)
        project = GetCurrentOriginalManager()->AddProject(projectId);
    ASSERT_NE(project, nullptr);
    original::TBoring* boring = project->AddBoring(site->GetId());
    ASSERT_NE(boring, nullptr);
    boring->SetTestFolder(QStringLiteral("BRG0001"));
    std::vector<int32_t> linkedRows;
    for (int i = 0; i < 30; ++i) {
        TSampleId* sample =
            AddSample(site, QString::number(i + 1), QString::number(i) + u".0", QString::number(i) + u".5");
        TSimpleData* row = AddRow(*water, sample);
        row->SetValue(WaterShapeTest::kWater, Fix(QString::number(10 + i) + u".5", 1));
        // Rows 0, 10 and 20 get a record, which makes three links into the test that will stay
        // unread. The check at the end uses the same step of 10 to find the rows again.
        if (i % 10 == 0) {
            original::TTest* record = boring->AddTest(QStringLiteral("A1203"), QStringLiteral("含水比"));
            record->SetSampleId(sample->GetId());
            record->SetTestDataId(row->GetId());
            // The number is padded to six digits, so i = 10 gives TS000010.XML.
            record->SetXmlFile(QStringLiteral("TS%1.XML").arg(i, 6, 10, QLatin1Char('0')));
            linkedRows.push_back(row->GetId());
        }
    }
    TSimpleData* sizeRow =
        AddRow(*size, AddSample(site, QStringLiteral("P"), QStringLiteral("40.0"), QStringLiteral("40.5")));
    // The fourth record, index 3, links into a test that is loaded in both opens. The stray one
    // after it is the fifth, index 4. The checks below use these positions.
    original::TTest* sizeRecord = boring->AddTest(QStringLiteral("A1204"), QStringLiteral("粒度"));
    sizeRecord->SetTestDataId(sizeRow->GetId());
    sizeRecord->SetXmlFile(QStringLiteral("TS999999.XML"));
    // A link to a row that no entry holds.
    original::TTest* stray = boring->AddTest(QStringLiteral("A1203"), QStringLiteral("含水比"));
    // Far above the ids handed out in this small project, so that no row or other object has it.
    stray->SetTestDataId(5000);
    stray->SetXmlFile(QStringLiteral("TS888888.XML"));
    ASSERT_TRUE(Save());
    const QByteArray written = EntryBytes(entry);
    ASSERT_FALSE(written.isEmpty());
    // Reads the links from the saved file in document order. If the entry can't be read the list
    // is empty, which the check for five links just below would catch.
    const auto savedLinks = [&] {
        quarn::TXmlData xml(true);
        QStringList texts;
        if (ReadEntry(records, xml))
            collectTexts(xml.GetRoot(), QStringLiteral("test_data_id"), texts);
        return texts;
    };
    const QStringList linksAsStored = savedLinks();
    ASSERT_EQ(linksAsStored.size(), 5) << linksAsStored.join(u' ').toStdString();
    EXPECT_EQ(linksAsStored.constFirst(), QString::number(linkedRows.front()));

    // Opened with the test kept unread: the links name their rows' ids, with
    // no target in this session, and a new object takes none of them.
    TDataManager::SetRegistryEntryCeilings(written.size() - 1, 0);
    ASSERT_TRUE(document()->Open(Path()));
    ASSERT_EQ(Codes(), QStringList{QStringLiteral("A1204")});
    ASSERT_EQ(GetCurrentOriginalManager()->GetProjectCount(), 1);
    original::TBoring* keptBoring = GetCurrentOriginalManager()->GetProject(0)->GetBoring(0);
    // No record is dropped because its row is missing.
    ASSERT_EQ(keptBoring->GetTestCount(), 5);
    for (size_t i = 0; i < linkedRows.size(); ++i) {
        const original::TTest* record = keptBoring->GetTest(static_cast<int>(i));
        EXPECT_EQ(record->GetTestDataId(), linkedRows[i]) << i;
        // The link keeps its number without an object behind it, so code that follows a link has
        // to expect null from the id manager.
        EXPECT_EQ(GetCurrentIdManager()->FindObject(record->GetTestDataId()), nullptr) << i;
    }
    TSampleId* added = AddSample(GetCurrentProjectSiteManager()->FindSite(siteId), QStringLiteral("Q"),
                                 QStringLiteral("41.0"), QStringLiteral("41.5"));
    ASSERT_NE(added, nullptr);
    // New ids start above the highest number in use, counting links without a target: the stray
    // 5000 pushes the next id past it. Otherwise a new object could take a linked row's id, and
    // the record would then point to that object.
    EXPECT_GT(added->GetId(), 5000);
    ASSERT_TRUE(Save());
    EXPECT_EQ(EntryBytes(entry), written);
    // All five links are as before, the stray one included, since nothing is dropped while the
    // test is unread.
    EXPECT_EQ(savedLinks(), linksAsStored);

    // Read by a build that reads the test: each record finds its row again,
    // and the stray link, which nothing claims, is dropped.
    TDataManager::SetRegistryEntryCeilings(0, 0);
    ASSERT_TRUE(document()->Open(Path()));
    EXPECT_EQ(Codes(), (QStringList{QStringLiteral("A1203"), QStringLiteral("A1204")}));
    organize::TBasicTest* read = organize()->GetTestByCode(QStringLiteral("A1203")).get();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetDataCount(), 30);
    original::TBoring* readBoring = GetCurrentOriginalManager()->GetProject(0)->GetBoring(0);
    ASSERT_EQ(readBoring->GetTestCount(), 5);
    for (size_t i = 0; i < linkedRows.size(); ++i) {
        original::TTest* record = readBoring->GetTest(static_cast<int>(i));
        // This open may renumber, so the link is not compared with linkedRows. What has to hold is
        // that its present value leads to the right row: record 1, for example, to row 10.
        organize::TBasicData* row = read->FindData(record->GetTestDataId());
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row, read->GetData(static_cast<int>(i * 10))) << i;
        // The record and its row name the same sample, so the links to samples and to rows were
        // carried over together.
        EXPECT_EQ(row->GetSampleId(), record->GetSampleId()) << i;
        // The same pair looked up the other way, from site and row to the record.
        EXPECT_EQ(GetCurrentOriginalManager()->FindTest(readBoring->GetSiteId(), row->GetId()), record) << i;
    }
    organize::TBasicTest* sizeRead = organize()->GetTestByCode(QStringLiteral("A1204")).get();
    ASSERT_NE(sizeRead, nullptr);
    ASSERT_NE(sizeRead->FindData(readBoring->GetTest(3)->GetTestDataId()), nullptr);
    // The link is cleared to no value, but the record itself stays: the count is still five.
    EXPECT_TRUE(quarn::IsNoValue(readBoring->GetTest(4)->GetTestDataId()));
}

} // namespace orgtest
