// The test-data registry: its objects by property code, their entries and
// list file in "test_data/" with the element names of the property table,
// re-creating objects from stored entries through the installed factory,
// refreshing and rebuilding them, and damaged entries.

#include "Documenttestsupport.h"
#include "Registrytestsupport.h"

#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "document/Testdatatype.h"

#include <QFile>

#include <memory>
#include <string>
#include <vector>

using namespace doctest;

namespace {

std::vector<int32_t> codes(const TTestDataManager& registry)
{
    std::vector<int32_t> list;
    for (int i = 0; i < registry.GetCount(); ++i)
        list.push_back(registry.GetItem(i)->GetTestDataType());
    return list;
}

// The (filename, root_name) pairs of the list entry of a document.
std::vector<std::pair<QString, QString>> listed(TDataManager* document)
{
    std::vector<std::pair<QString, QString>> pairs;
    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        document->ReadXmlEntry(QStringLiteral("test_data/"), QStringLiteral("_test_data_list.xml"), xml, u"root"_qs);
    quarn::TXmlNode* list = root ? root->FindChild(QStringLiteral("test_datas")) : nullptr;
    for (int i = 0; list && i < list->GetCount(); ++i)
        pairs.emplace_back(list->GetChild(i)->FindChild(u"filename"_qs)->text,
                           list->GetChild(i)->FindChild(u"root_name"_qs)->text);
    return pairs;
}

std::shared_ptr<TableTestData> made(int32_t code, int values)
{
    auto object = std::make_shared<TableTestData>(code);
    object->SetValueCount(values);
    return object;
}

class FakeSourceTest : public TBasicDocumentTest {
public:
    bool TakeInRows(const TTakeInBrought& brought) override { return true; }
};

} // namespace

class TestDataTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        InstallTableFactory();
    }
    void TearDown() override
    {
        RemoveTableFactory();
        DocumentTest::TearDown();
    }
    TTestDataManager* registry() const { return document()->GetTestDataManager(); }
};

TEST_F(TestDataTest, TypeNamesOfThePropertyTable)
{
    struct Case {
        int32_t code;
        const char* text;
    };
    const Case cases[] = {{1, "wet_density"},
                          {11, "clay_content"},
                          {30, "total_carbon_content"},
                          {42, "deformation_modulus_e50"},
                          {43, "sensitivity_ratio"},
                          {47, "corn_index"},
                          {48, "cbr"}};
    for (const Case& c : cases) {
        EXPECT_EQ(test_data::TestDataTypeToText(c.code), QString::fromUtf8(c.text));
        EXPECT_EQ(test_data::TestDataTypeFromText(QString::fromUtf8(c.text)), c.code);
    }
    for (const int32_t outside : {0, -1, 49, quarn::NoValueInt})
        EXPECT_EQ(test_data::TestDataTypeToText(outside), QStringLiteral("undefined")) << outside;
    for (const char* text : {"undefined", "Wet_density", "wet_density ", "", "43"})
        EXPECT_EQ(test_data::TestDataTypeFromText(QString::fromUtf8(text)), 0) << text;
}

TEST_F(TestDataTest, EntriesUseTheTableNamesAndReadBackWithTheirIds)
{
    registry()->Add(made(11, 2));
    registry()->Add(made(30, 1));
    registry()->Add(made(47, 3));
    registry()->Add(made(43, 1));
    std::vector<int32_t> ids;
    for (int i = 0; i < registry()->GetCount(); ++i)
        ids.push_back(registry()->GetItem(i)->GetId());
    ASSERT_TRUE(registry()->WriteXml());
    using Pair = std::pair<QString, QString>;
    EXPECT_EQ(listed(document()),
              (std::vector<Pair>{{u"cray_content_data_object.xml"_qs, u"cray_content_data_object"_qs},
                                 {u"total_content_data_object.xml"_qs, u"total_content_data_object"_qs},
                                 {u"corn_index_data_object.xml"_qs, u"corn_index_data_object"_qs},
                                 {u"sensitivity_ratio_data_object.xml"_qs, u"sensitivity_ratio_data_object"_qs}}));
    quarn::TXmlData entry;
    quarn::TXmlNode* top = document()->ReadXmlEntry(u"test_data/"_qs, u"sensitivity_ratio_data_object.xml"_qs, entry,
                                                    u"sensitivity_ratio_data_object"_qs);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->FindChild(u"type"_qs)->text, QStringLiteral("sensitivity_ratio"));
    EXPECT_EQ(top->FindChild(u"tag"_qs)->text, QStringLiteral("test_data_object"));

    // Saved and opened: every object comes back under its id, code 43 too.
    const QString path = tempPath(QStringLiteral("td.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    SourceValues() = {{11, 2}, {30, 1}, {43, 1}, {47, 3}};
    ASSERT_TRUE(document()->Open(path));
    EXPECT_EQ(codes(*registry()), (std::vector<int32_t>{11, 30, 43, 47}));
    EXPECT_EQ(registry()->FindByType(11)->GetId(), ids[0]);
    EXPECT_EQ(registry()->FindByType(30)->GetId(), ids[1]);
    EXPECT_EQ(registry()->FindByType(47)->GetId(), ids[2]);
    EXPECT_EQ(registry()->FindByType(43)->GetId(), ids[3]);
    EXPECT_EQ(registry()->FindTestData(ids[2]), registry()->FindByType(47).get());
    EXPECT_EQ(registry()->FindTestData(987654), nullptr);
}

TEST_F(TestDataTest, AnEntryStoredAsUndefinedIsRebuiltByTheRefreshAfterLoading)
{
    registry()->Add(made(43, 1));
    registry()->Add(made(5, 1));
    const QString path = tempPath(QStringLiteral("old.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // A file of an earlier writer: the sensitivity ratio typed "undefined".
    QByteArray old = EntryBytes(path, QStringLiteral("test_data/sensitivity_ratio_data_object.xml"));
    old.replace("<type>sensitivity_ratio</type>", "<type>undefined</type>");
    const QString oldPath = tempPath(QStringLiteral("older.gxr"));
    ASSERT_TRUE(
        WriteZip(oldPath, ZipEntriesOf(path, QStringLiteral("test_data/sensitivity_ratio_data_object.xml"), &old)));

    document()->Clear();
    LoadingDocument loading;
    loading.Get()->GetArchive()->Open(oldPath, 0);
    TTestDataManager* fresh = loading.Get()->GetTestDataManager();
    ASSERT_TRUE(fresh->ReadXml());
    EXPECT_EQ(codes(*fresh), (std::vector<int32_t>{5})); // not re-created
    loading.Get()->GetArchive()->Close(false);

    SourceValues() = {{5, 1}, {43, 2}};
    ASSERT_TRUE(document()->Open(oldPath));
    EXPECT_EQ(codes(*registry()), (std::vector<int32_t>{5, 43}));
    EXPECT_EQ(registry()->FindByType(43)->GetValueCount(), 2);
    EXPECT_NE(registry()->FindByType(43)->GetId(), quarn::NoValueInt);
}

TEST_F(TestDataTest, RefreshOrdersByCodeAndDropsObjectsWithoutValues)
{
    registry()->Add(made(40, 1));
    registry()->Add(made(2, 1));
    registry()->Add(made(2, 1)); // a second of one code
    registry()->Add(made(7, 1));
    TBasicTestDataObject* first2 = registry()->GetItem(1);
    const int32_t first2Id = first2->GetId();
    const int32_t secondOf2Id = registry()->GetItem(2)->GetId();
    SourceValues() = {{7, 0}, {12, 4}};
    calls().clear();
    registry()->Refresh();
    // Every code is tried; 12 is new from its sources, 7 lost its values.
    EXPECT_EQ(codes(*registry()), (std::vector<int32_t>{2, 12, 40}));
    EXPECT_EQ(registry()->GetItem(0), first2);
    EXPECT_EQ(document()->GetIdManager()->FindObject(first2Id), first2);
    EXPECT_EQ(document()->GetIdManager()->FindObject(secondOf2Id), nullptr);
    EXPECT_EQ(std::count_if(calls().begin(), calls().end(),
                            [](const std::string& c) { return c.rfind("testdata.Rebuild(", 0) == 0; }),
              48);
}

TEST_F(TestDataTest, RebuildForATestTouchesOnlyWhatDrawsOnIt)
{
    FakeSourceTest density, limits;
    SourceTests() = {{1, &density}, {14, &limits}};
    registry()->Add(made(1, 1));
    registry()->Add(made(14, 2));
    SourceValues() = {{1, 5}, {14, 0}, {20, 3}};
    calls().clear();
    document()->AddTestData(&density);
    EXPECT_EQ(calls(), (std::vector<std::string>{"testdata.Rebuild(1)"}));
    EXPECT_EQ(registry()->FindByType(1)->GetValueCount(), 5);
    EXPECT_EQ(registry()->FindByType(14)->GetValueCount(), 2);    // kept its values
    EXPECT_EQ(codes(*registry()), (std::vector<int32_t>{1, 14})); // 20 draws on neither test
    registry()->RebuildForTest(&limits);
    EXPECT_EQ(codes(*registry()), (std::vector<int32_t>{1}));
    registry()->RebuildForTest(nullptr); // nothing
    EXPECT_EQ(codes(*registry()), (std::vector<int32_t>{1}));
}

TEST_F(TestDataTest, RemovingASiteLeavesEmptyObjectsUntilTheNextRefresh)
{
    TProjectSiteManager* sites = document()->GetProjectSiteManager();
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    registry()->Add(made(3, 2));
    registry()->Add(made(9, 1));
    calls().clear();
    registry()->RemoveDataOfSite(site);
    const std::string id = std::to_string(site->GetId());
    EXPECT_EQ(calls(), (std::vector<std::string>{"testdata.RemoveTestDataOf(3," + id + ")",
                                                 "testdata.RemoveTestDataOf(9," + id + ")"}));
    EXPECT_EQ(registry()->GetCount(), 2);
    EXPECT_EQ(registry()->GetItem(0)->GetValueCount(), 0);
    registry()->Refresh();
    EXPECT_EQ(registry()->GetCount(), 0);
}

TEST_F(TestDataTest, CodesOutsideTheTableMakeNothing)
{
    registry()->Add(made(4, 1));
    EXPECT_EQ(registry()->CreateByType(0), nullptr);
    EXPECT_EQ(registry()->CreateByType(49), nullptr);
    EXPECT_EQ(registry()->CreateByType(-1), nullptr);
    EXPECT_EQ(registry()->FindByType(0), nullptr);
    ASSERT_NE(registry()->CreateByType(48), nullptr);
    EXPECT_EQ(registry()->CreateByType(48)->GetTestDataType(), 48);
    RemoveTableFactory();
    EXPECT_EQ(registry()->CreateByType(4), nullptr);
}

TEST_F(TestDataTest, DamagedEntriesGiveNoObjectAndReadingGoesOn)
{
    const auto entry = [](int32_t code, const QString& body) {
        const QString name = TableElementName(code);
        return QStringLiteral("<%1><id>%2</id><tag>test_data_object</tag>%3</%1>").arg(name).arg(100 + code).arg(body);
    };
    LoadingDocument loading;
    const QString folder = QStringLiteral("test_data/");
    ASSERT_TRUE(loading.PutEntry(folder, u"wet_density_data_object.xml"_qs, entry(1, u"<type>wet_density</type>"_qs)));
    ASSERT_TRUE(loading.PutEntry(folder, u"void_ratio_data_object.xml"_qs, entry(5, QString()))); // no type
    ASSERT_TRUE(loading.PutEntry(folder, u"saturation_data_object.xml"_qs, entry(6, u"<type>wet</type>"_qs)));
    ASSERT_TRUE(loading.PutEntry(folder, u"ph_data_object.xml"_qs, entry(26, u"<type>undefined</type>"_qs)));
    // The type names another class than the element: the object does not read.
    ASSERT_TRUE(loading.PutEntry(folder, u"cbr_data_object.xml"_qs, entry(48, u"<type>ph</type>"_qs)));
    ASSERT_TRUE(loading.PutEntry(folder, u"gravel_content_data_object.xml"_qs, u"<other />"_qs));
    ASSERT_TRUE(loading.Get()->AddFileEntry(
        folder + u"sand_content_data_object.xml"_qs,
        WriteFile(tempPath(QStringLiteral("cut.xml")), "<sand_content_data_object><id>4</i"), true));
    const auto item = [](const QString& name) {
        return QStringLiteral("<test_data><filename>%1.xml</filename><root_name>%1</root_name></test_data>").arg(name);
    };
    const QString list = u"<root><test_datas>"_qs + item(u"missing_data_object"_qs) +
                         item(u"void_ratio_data_object"_qs) + item(u"saturation_data_object"_qs) +
                         item(u"ph_data_object"_qs) + item(u"cbr_data_object"_qs) +
                         item(u"gravel_content_data_object"_qs) + item(u"sand_content_data_object"_qs) +
                         u"<test_data><filename>wet_density_data_object.xml</filename></test_data>"_qs +
                         item(u"wet_density_data_object"_qs) + u"</test_datas></root>"_qs;
    ASSERT_TRUE(loading.PutEntry(folder, u"_test_data_list.xml"_qs, list));
    TTestDataManager* fresh = loading.Get()->GetTestDataManager();
    pelorum::test::messages().clear();
    EXPECT_TRUE(fresh->ReadXml());
    EXPECT_EQ(codes(*fresh), (std::vector<int32_t>{1}));
    // Only the XML layer speaks, for the entry that does not parse.
    EXPECT_EQ(pelorum::test::messages().messages().size(), 1);
    // Every listed entry that gave no object is named for the user: the
    // item without "root_name" by its place in the list, the others by file.
    const QStringList warnings = fresh->GetLoadWarnings();
    ASSERT_EQ(warnings.size(), 8) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(u"8 番目"_qs)) << warnings[0].toStdString();
    const char* const skipped[] = {"missing", "void_ratio",     "saturation",  "ph",
                                   "cbr",     "gravel_content", "sand_content"};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(warnings[i + 1].contains(QString::fromLatin1(skipped[i]) + u"_data_object.xml"_qs))
            << warnings[i + 1].toStdString();

    // Without "test_datas": empty and true; without the list: false, and the
    // objects stay.
    ASSERT_TRUE(loading.PutEntry(folder, u"_test_data_list.xml"_qs, u"<root />"_qs));
    fresh->Add(made(2, 1));
    EXPECT_TRUE(fresh->ReadXml());
    EXPECT_EQ(fresh->GetCount(), 0);
    EXPECT_TRUE(fresh->GetLoadWarnings().isEmpty()) << "each read starts a new list";
    fresh->Add(made(2, 1));
    ASSERT_TRUE(loading.Get()->DeleteEntry(folder + u"_test_data_list.xml"_qs));
    EXPECT_FALSE(fresh->ReadXml());
    EXPECT_EQ(fresh->GetCount(), 1);
}

TEST_F(TestDataTest, CopyClonesEveryObject)
{
    registry()->Add(made(8, 1));
    registry()->Add(made(3, 1));
    TDataManagerHolder holder;
    TDataManager* copy = holder.MakeCopy(*document());
    TTestDataManager* copied = copy->GetTestDataManager();
    ASSERT_EQ(copied->GetCount(), 2);
    EXPECT_EQ(codes(*copied), (std::vector<int32_t>{8, 3}));
    EXPECT_NE(copied->GetItem(0), registry()->GetItem(0));
    EXPECT_EQ(copied->GetItem(0)->GetId(), registry()->GetItem(0)->GetId());
    EXPECT_EQ(copy->GetIdManager()->FindObject(copied->GetItem(1)->GetId()), copied->GetItem(1));
    holder.Release();
}

TEST_F(TestDataTest, ObjectsAddedAreKeptRefreshedAndWritten)
{
    RemoveTableFactory(); // only the objects added here
    TTestDataManager* registry = document()->GetTestDataManager();
    registry->Add(std::make_shared<FakeTestData>(9, 2));
    registry->Add(std::make_shared<FakeTestData>(3, 1));
    registry->Add(std::make_shared<FakeTestData>(3, 1)); // a second of one code
    registry->Add(std::make_shared<FakeTestData>(5, 0)); // no values
    calls().clear();
    registry->Refresh();
    EXPECT_EQ(calls(), (std::vector<std::string>{"testdata.Rebuild(3)", "testdata.Rebuild(5)", "testdata.Rebuild(9)"}));
    ASSERT_EQ(registry->GetCount(), 2);
    EXPECT_EQ(registry->GetItem(0)->GetTestDataType(), 3);
    EXPECT_EQ(registry->GetItem(1)->GetTestDataType(), 9);
    EXPECT_EQ(registry->CreateByType(0), nullptr);
    EXPECT_EQ(registry->CreateByType(49), nullptr);
    EXPECT_EQ(registry->FindByType(0), nullptr);

    ASSERT_TRUE(registry->WriteXml());
    quarn::TXmlData xml;
    quarn::TXmlNode* root = document()->ReadXmlEntry(
        QStringLiteral("test_data/"), QStringLiteral("_test_data_list.xml"), xml, QStringLiteral("root"));
    ASSERT_NE(root, nullptr);
    quarn::TXmlNode* list = root->FindChild(QStringLiteral("test_datas"));
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetChild(0)->FindChild(QStringLiteral("filename"))->text, QStringLiteral("fake_data_object.xml"));
    EXPECT_EQ(list->GetChild(0)->FindChild(QStringLiteral("root_name"))->text, QStringLiteral("fake_data_object"));
    quarn::TXmlData entry;
    EXPECT_NE(document()->ReadXmlEntry(QStringLiteral("test_data/"), QStringLiteral("fake_data_object.xml"), entry,
                                       QStringLiteral("fake_data_object")),
              nullptr);
}

// The log of row changes is bounded: once it fills, a reader that fell far
// behind is told to rebuild in full, but one that read a moment ago (every
// item reads at each site change) must still get exactly the changes noted
// since, in order, with the rule that a repeat of the last change counts
// again once a reader took its place. Readers are taken at every step over
// several fillings of the log and each is compared with a record kept here.
TEST(TestDataChangeLog, ReadersAreServedExactlyOrToldToRebuildAcrossTheBound)
{
    struct TReader {
        uint64_t position;
        size_t noted; // the record's length when the reader took its place
    };
    std::vector<test_data_changes::TRowChange> record;
    std::vector<TReader> readers;
    // A row id no other test uses; each change is distinct from the last
    // but for the deliberate repeats.
    const int32_t base = 2000000000;
    const int steps = 3 * 65536 + 777;
    for (int i = 0; i < steps; ++i) {
        const int32_t row = base + (i % 50000);
        if (i % 997 == 0) {
            readers.push_back({test_data_changes::Position(), record.size()});
            // The last change once more: a reader took its place, so it counts.
            if (!record.empty()) {
                const test_data_changes::TRowChange last = record.back();
                test_data_changes::NoteRow(last.rowId, last.fromSample, last.toSample);
                record.push_back(last);
                // And again: now it is a repeat and does not.
                test_data_changes::NoteRow(last.rowId, last.fromSample, last.toSample);
            }
        }
        test_data_changes::NoteRow(row, i, i + 1);
        record.push_back({row, i, i + 1});
    }
    int served = 0;
    int toldToRebuild = 0;
    for (size_t r = 0; r < readers.size(); ++r) {
        std::vector<test_data_changes::TRowChange> changes;
        const bool kept = test_data_changes::ChangesSince(readers[r].position, changes);
        const size_t since = record.size() - readers[r].noted;
        if (!kept) {
            ++toldToRebuild;
            // Only a reader that fell behind by more than the log holds.
            EXPECT_GT(since, size_t{32768}) << "reader " << r;
            continue;
        }
        ++served;
        ASSERT_EQ(changes.size(), since) << "reader " << r;
        for (size_t k = 0; k < since; ++k) {
            const test_data_changes::TRowChange& want = record[readers[r].noted + k];
            ASSERT_EQ(changes[k].rowId, want.rowId) << "reader " << r << " change " << k;
            ASSERT_EQ(changes[k].fromSample, want.fromSample) << "reader " << r << " change " << k;
            ASSERT_EQ(changes[k].toSample, want.toSample) << "reader " << r << " change " << k;
        }
    }
    // Both kinds of reader were met, and the latest were served.
    EXPECT_GT(toldToRebuild, 0);
    EXPECT_GT(served, 0);
    std::vector<test_data_changes::TRowChange> latest;
    EXPECT_TRUE(test_data_changes::ChangesSince(readers.back().position, latest));
}
