// The stand-ins of the registries above the document (organized tests,
// strata, calculations, diagrams): their entries, copies and answers, beside
// the empty sample and test-data registries. The subsystems that bring the
// real registries replace these tests with their own.

#include "Documenttestsupport.h"

#include "document/Registryseam.h"
#include "document/Sampleidmanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"

using namespace doctest;

class StandInTest : public DocumentTest {};

// The entries are opened through the document and not through the registries, so the stored form
// is checked on its own before the registries read it back.
TEST_F(StandInTest, EachWritesAndReadsItsEntryWithItsTopElement)
{
    struct Row {
        QString entry;
        QString plural; // empty: "root" alone
    };
    // The registries name their entries themselves; this table has to match those names exactly,
    // folders included.
    const Row rows[] = {{QStringLiteral("sample_id.xml"), QString()},
                        {QStringLiteral("organize/_organize_list.xml"), QStringLiteral("tests")},
                        {QStringLiteral("test_data/_test_data_list.xml"), QStringLiteral("test_datas")},
                        {QStringLiteral("graph/_graph_list.xml"), QStringLiteral("graphs")},
                        {QStringLiteral("strata.xml"), QString()},
                        {QStringLiteral("calc/_calc_list.xml"), QStringLiteral("calcs")}};
    // The write methods have different names per registry, but each must have put its entry into
    // the archive before the loop looks for it.
    ASSERT_TRUE(document()->GetSampleIdManager()->WriteXml());
    ASSERT_TRUE(document()->GetOrganizeRegistry()->SaveToArchive());
    ASSERT_TRUE(document()->GetTestDataManager()->WriteXml());
    ASSERT_TRUE(document()->GetGraphRegistry()->Save());
    ASSERT_TRUE(document()->GetStrataRegistry()->WriteXml());
    ASSERT_TRUE(document()->GetCalcRegistry()->SaveAll());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry.toStdString());
        quarn::TXmlData xml;
        // The last argument is the top element required of the entry. The folder is left empty
        // because the row already holds the full entry name.
        quarn::TXmlNode* root = document()->ReadXmlEntry(QString(), row.entry, xml, QStringLiteral("root"));
        ASSERT_NE(root, nullptr);
        if (row.plural.isEmpty()) {
            EXPECT_EQ(root->GetCount(), 0);
        } else {
            // An empty registry still writes its list element: one child below "root", itself
            // without children.
            ASSERT_EQ(root->GetCount(), 1);
            EXPECT_EQ(root->GetChild(0)->name, row.plural);
            EXPECT_EQ(root->GetChild(0)->GetCount(), 0);
        }
    }
    EXPECT_TRUE(document()->GetSampleIdManager()->ReadXml());
    EXPECT_TRUE(document()->GetOrganizeRegistry()->LoadFromArchive());
    EXPECT_TRUE(document()->GetTestDataManager()->ReadXml());
    EXPECT_TRUE(document()->GetGraphRegistry()->Load());
    EXPECT_TRUE(document()->GetStrataRegistry()->ReadXml());
    EXPECT_TRUE(document()->GetCalcRegistry()->LoadAll());
}

// Nothing has been written in this fresh document, so each registry must report the missing entry
// and not pass it off as an empty list.
TEST_F(StandInTest, MissingOrMisnamedEntriesFail)
{
    EXPECT_FALSE(document()->GetSampleIdManager()->ReadXml());
    EXPECT_FALSE(document()->GetOrganizeRegistry()->LoadFromArchive());
    EXPECT_FALSE(document()->GetTestDataManager()->ReadXml());
    EXPECT_FALSE(document()->GetGraphRegistry()->Load());
    EXPECT_FALSE(document()->GetStrataRegistry()->ReadXml());
    EXPECT_FALSE(document()->GetCalcRegistry()->LoadAll());
    quarn::TXmlData xml;
    ASSERT_TRUE(xml.Parse(QStringLiteral("<tests />"), quarn::XmlEncodingUtf8));
    // This time the entry exists and is well formed, but its top element is "tests" and not
    // "root", so loading still fails.
    ASSERT_TRUE(document()->WriteXmlEntry(QStringLiteral("organize/"), QStringLiteral("_organize_list.xml"), xml));
    EXPECT_FALSE(document()->GetOrganizeRegistry()->LoadFromArchive());
}

TEST_F(StandInTest, AnswersUntilTheRealRegistriesLand)
{
    TOrganizeRegistry* organize = document()->GetOrganizeRegistry();
    ASSERT_NE(organize, nullptr);
    EXPECT_EQ(organize->GetTestCount(), 0);
    EXPECT_FALSE(organize->IsKnownCode(QStringLiteral("A1203")));
    EXPECT_EQ(document()->GetStrataRegistry()->FindLayer(1), nullptr);

    // Layers made here are id objects copied with the document.
    TLayer* layer = document()->GetStrataRegistry()->GetLayerManager().AddLayer();
    // A new layer is registered with the document's id manager at once.
    EXPECT_EQ(document()->GetIdManager()->FindObject(layer->GetId()), layer);
    TDataManagerHolder holder;
    TDataManager* copy = holder.MakeCopy(*document());
    TStrataRegistry* copied = copy->GetStrataRegistry();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetLayerCount(), 1);
    // The copy holds a separate layer object under the same id.
    EXPECT_NE(copied->GetLayerManager().GetLayer(0), layer);
    EXPECT_EQ(copied->GetLayerIdAt(0), layer->GetId());
    // Each document resolves the id to its own layer. If the copy's id manager led back to the
    // source layer, work on the copy would change the source document.
    EXPECT_EQ(copy->GetIdManager()->FindObject(layer->GetId()), copied->GetLayerManager().GetLayer(0));
    holder.Release();
}

// Index 0 is already out of range here. The lists answer with an empty name and 0, so a caller can
// ask without checking the count first.
TEST_F(StandInTest, ListsOfTheMainWindowAreEmpty)
{
    TGraphRegistry* graphs = document()->GetGraphRegistry();
    TCalcRegistry* sheets = document()->GetCalcRegistry();
    EXPECT_EQ(graphs->GetGraphCount(), 0);
    EXPECT_EQ(graphs->GetGraphName(0), QString());
    EXPECT_EQ(graphs->GetGraphType(0), 0);
    // Searching for the empty name finds nothing, although the name at index 0 reads as empty too.
    EXPECT_EQ(graphs->FindGraphByName(QString()), -1);
    EXPECT_EQ(sheets->GetCalcCount(), 0);
    EXPECT_EQ(sheets->GetCalcName(0), QString());
    EXPECT_EQ(sheets->GetCalcKind(0), 0);
    EXPECT_EQ(sheets->FindCalcByName(QString()), -1);
}
