// The stand-ins of the registries above the document (organized tests,
// strata, calculations, diagrams) and the sample and test-data registries
// still without items: their entries, copies and answers. The subsystems
// that bring the real registries replace these tests with their own.

#include "Documenttestsupport.h"

#include "document/Calcmanager.h"
#include "document/Graphmanager.h"
#include "document/Registryseam.h"
#include "document/Sampleidmanager.h"
#include "document/Stratagraphymanager.h"
#include "document/Testdatamanager.h"

using namespace doctest;

class StandInTest : public DocumentTest {};

TEST_F(StandInTest, EachWritesAndReadsItsEntryWithItsTopElement)
{
    struct Row {
        QString entry;
        QString plural; // empty: "root" alone
    };
    const Row rows[] = {{QStringLiteral("sample_id.xml"), QString()},
                        {QStringLiteral("organize/_organize_list.xml"), QStringLiteral("tests")},
                        {QStringLiteral("test_data/_test_data_list.xml"), QStringLiteral("test_datas")},
                        {QStringLiteral("graph/_graph_list.xml"), QStringLiteral("graphs")},
                        {QStringLiteral("strata.xml"), QString()},
                        {QStringLiteral("calc/_calc_list.xml"), QStringLiteral("calcs")}};
    ASSERT_TRUE(document()->GetSampleIdManager()->WriteXml());
    ASSERT_TRUE(document()->GetOrganizeRegistry()->SaveToArchive());
    ASSERT_TRUE(document()->GetTestDataManager()->WriteXml());
    ASSERT_TRUE(GetCurrentGraphManager()->Save());
    ASSERT_TRUE(GetCurrentStratagraphyManager()->WriteXml());
    ASSERT_TRUE(GetCurrentCalcManager()->SaveAll());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry.toStdString());
        quarn::TXmlData xml;
        quarn::TXmlNode* root = document()->ReadXmlEntry(QString(), row.entry, xml, QStringLiteral("root"));
        ASSERT_NE(root, nullptr);
        if (row.plural.isEmpty()) {
            EXPECT_EQ(root->GetCount(), 0);
        } else {
            ASSERT_EQ(root->GetCount(), 1);
            EXPECT_EQ(root->GetChild(0)->name, row.plural);
            EXPECT_EQ(root->GetChild(0)->GetCount(), 0);
        }
    }
    EXPECT_TRUE(document()->GetSampleIdManager()->ReadXml());
    EXPECT_TRUE(document()->GetOrganizeRegistry()->LoadFromArchive());
    EXPECT_TRUE(document()->GetTestDataManager()->ReadXml());
    EXPECT_TRUE(GetCurrentGraphManager()->Load());
    EXPECT_TRUE(GetCurrentStratagraphyManager()->ReadXml());
    EXPECT_TRUE(GetCurrentCalcManager()->LoadAll());
}

TEST_F(StandInTest, MissingOrMisnamedEntriesFail)
{
    EXPECT_FALSE(document()->GetSampleIdManager()->ReadXml());
    EXPECT_FALSE(document()->GetOrganizeRegistry()->LoadFromArchive());
    EXPECT_FALSE(document()->GetTestDataManager()->ReadXml());
    EXPECT_FALSE(GetCurrentGraphManager()->Load());
    EXPECT_FALSE(GetCurrentStratagraphyManager()->ReadXml());
    EXPECT_FALSE(GetCurrentCalcManager()->LoadAll());
    quarn::TXmlData xml;
    ASSERT_TRUE(xml.Parse(QStringLiteral("<tests />"), quarn::XmlEncodingUtf8));
    ASSERT_TRUE(document()->WriteXmlEntry(QStringLiteral("organize/"), QStringLiteral("_organize_list.xml"), xml));
    EXPECT_FALSE(document()->GetOrganizeRegistry()->LoadFromArchive());
}

TEST_F(StandInTest, AnswersUntilTheRealRegistriesLand)
{
    TOrganizeRegistry* organize = document()->GetOrganizeRegistry();
    ASSERT_NE(organize, nullptr);
    EXPECT_EQ(organize->GetTestCount(), 0);
    EXPECT_FALSE(organize->IsKnownCode(QStringLiteral("A1203")));
    EXPECT_EQ(GetCurrentStratagraphyManager()->FindLayer(1), nullptr);

    // Layers made here are id objects copied with the document.
    TLayer* layer = GetCurrentStratagraphyManager()->GetLayerManager().AddLayer();
    EXPECT_EQ(document()->GetIdManager()->FindObject(layer->GetId()), layer);
    TDataManagerHolder holder;
    TDataManager* copy = holder.MakeCopy(*document());
    TStratagraphyManager* copied = GetStratagraphyManager(copy);
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetLayerCount(), 1);
    EXPECT_NE(copied->GetLayerManager().GetLayer(0), layer);
    EXPECT_EQ(copied->GetLayerIdAt(0), layer->GetId());
    EXPECT_EQ(copy->GetIdManager()->FindObject(layer->GetId()), copied->GetLayerManager().GetLayer(0));
    holder.Release();
}

TEST_F(StandInTest, TestDataRegistryKeepsRefreshesAndWritesItsObjects)
{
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
