// The strata registry: "strata.xml" in the project file, the layer look-ups,
// copies and clearing, reached directly and through the document's seam.

#include "Stratatestsupport.h"

#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"

#include <QFileInfo>

using namespace stratatest;

namespace {

QStringList childNames(quarn::TXmlNode* element)
{
    QStringList names;
    for (int i = 0; element && i < element->GetCount(); ++i) {
        if (element->GetChild(i)->kind == quarn::XmlKindElement)
            names << element->GetChild(i)->name;
    }
    return names;
}

class RegistryTest : public StrataTest {
protected:
    // The project saved to a file, its "strata.xml" replaced by the text.
    QString ProjectWithStrata(const QString& strataXml)
    {
        const QString path = tempPath(QStringLiteral("p.gxr"));
        EXPECT_TRUE(document()->SaveToFile(path));
        EXPECT_TRUE(ReplaceEntry(path, QStringLiteral("strata.xml"), strataXml.toUtf8()));
        return path;
    }
    QStringList LayerNames() const
    {
        QStringList names;
        for (int i = 0; i < strata()->GetLayerManager().GetLayerCount(); ++i)
            names << strata()->GetLayerManager().GetLayer(i)->GetName();
        return names;
    }
};

} // namespace

TEST_F(RegistryTest, ANewDocumentWritesTheFullEmptyFormAndReadsItBack)
{
    const QString path = tempPath(QStringLiteral("new.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    const QByteArray bytes = EntryBytes(path, QStringLiteral("strata.xml"));
    // The document writes its entries with a byte-order mark.
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    ASSERT_TRUE(text.startsWith("<?xml")) << bytes.left(8).toHex().toStdString();

    quarn::TXmlData xml;
    quarn::TXmlNode* root = ParseElement(QString::fromUtf8(bytes), xml);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, QStringLiteral("root"));
    EXPECT_EQ(childNames(root), (QStringList{QStringLiteral("layer_root"), QStringLiteral("layer_information")}));
    EXPECT_TRUE(childNames(root->FindChild(QStringLiteral("layer_root"))).isEmpty());
    quarn::TXmlNode* info = root->FindChild(QStringLiteral("layer_information"));
    EXPECT_EQ(childNames(info),
              (QStringList{QStringLiteral("id"), QStringLiteral("tag"), QStringLiteral("layer_information_objects"),
                           QStringLiteral("other_data_templates")}));
    EXPECT_EQ(info->FindChild(QStringLiteral("tag"))->text, QStringLiteral("収集層情報"));
    EXPECT_EQ(info->FindChild(QStringLiteral("id"))->text.toInt(), information()->GetId());

    ASSERT_TRUE(document()->Open(path));
    EXPECT_EQ(strata()->GetLayerCount(), 0);
    EXPECT_EQ(information()->GetObjectCount(), 0);
    EXPECT_TRUE(strata()->GetLoadWarnings().isEmpty());
}

TEST_F(RegistryTest, TheFormsOfStrataXmlThatLoadAndThoseThatFail)
{
    struct Case {
        const char* what;
        QString xml;
        bool loads;
        QStringList layers;
        int objects; // after the load, when it loads
    };
    const QString info = QStringLiteral("<layer_information><id>900</id><tag>収集層情報</tag>"
                                        "<layer_information_objects><layer_information_object><id>901</id>"
                                        "<tag>グループ層情報</tag><datas/><group>1</group></layer_information_object>"
                                        "</layer_information_objects><other_data_templates/></layer_information>");
    const Case cases[] = {
        {"the childless root of older projects", QStringLiteral("<root/>"), true, {}, 0},
        {"a root of blanks only", QStringLiteral("<root>\n  </root>"), true, {}, 0},
        {"no layer_information: cleared", QStringLiteral("<root><layer_root/></root>"), true, {}, 0},
        {"the full form", QStringLiteral("<root><layer_root/>") + info + QStringLiteral("</root>"), true, {}, 1},
        {"unknown children skipped at both levels",
         QStringLiteral("<root><note/><layer_root><x/><layer><id>700</id><tag/><name>A</name></layer><y/>"
                        "<layer><id>701</id><tag/><name>B</name></layer></layer_root>") +
             info + QStringLiteral("<z/></root>"),
         true,
         {QStringLiteral("A"), QStringLiteral("B")},
         1},
        {"no layer_root", QStringLiteral("<root>") + info + QStringLiteral("</root>"), false, {}, 0},
        {"no layer_root, only an unknown child", QStringLiteral("<root><layers/></root>"), false, {}, 0},
        {"another document element", QStringLiteral("<strata><layer_root/></strata>"), false, {}, 0},
        {"not XML", QStringLiteral("<root><layer_root>"), false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document()->Clear();
        TLayer* kept = strata()->FindOrAddLayerByName(QStringLiteral("開いている層"));
        const int32_t keptId = kept->GetId();
        const QString path = ProjectWithStrata(c.xml);
        EXPECT_EQ(document()->Open(path), c.loads);
        if (c.loads) {
            EXPECT_EQ(LayerNames(), c.layers);
            EXPECT_EQ(information()->GetObjectCount(), c.objects);
        } else {
            // The open document is as it was.
            EXPECT_EQ(LayerNames(), QStringList{QStringLiteral("開いている層")});
            EXPECT_EQ(strata()->FindLayer(keptId), kept);
        }
    }
}

TEST_F(RegistryTest, AnOlderProjectWithoutLayersKeepsEverythingAndSavesTheFullForm)
{
    // As projects of the stand-in registry were written: "strata.xml" holds
    // an empty "root", the sites their boundaries.
    TSite* site = AddSite(QStringLiteral("B-1"), QStringLiteral("12.30"), 0.0);
    AddLayerDepths(site, {{1234, QStringLiteral("2.00")}});
    AddRockSoils(site, {{QStringLiteral("砂"), QStringLiteral("2.00")}});
    const int32_t projectId = site->GetProjectId();
    const QString path = ProjectWithStrata(QStringLiteral("<root/>"));

    ASSERT_TRUE(document()->Open(path));
    EXPECT_EQ(strata()->GetLayerCount(), 0);
    TSite* read = GetCurrentProjectSiteManager()->FindSiteByName(projectId, QStringLiteral("B-1"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetLayerDepthCount(), 1);
    // The id of a layer the file does not hold is not kept by the id
    // registry; the boundary and its depth are.
    EXPECT_EQ(read->GetLayerDepth(0)->GetLowerDepth().GetText(), QStringLiteral("2.00"));
    EXPECT_EQ(strata()->FindLayer(read->GetLayerDepth(0)->GetLayerId()), nullptr);
    EXPECT_EQ(read->GetRockSoilCount(), 1);

    const QString again = tempPath(QStringLiteral("again.gxr"));
    ASSERT_TRUE(document()->SaveToFile(again));
    quarn::TXmlData xml;
    quarn::TXmlNode* root = ParseElement(QString::fromUtf8(EntryBytes(again, QStringLiteral("strata.xml"))), xml);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(childNames(root), (QStringList{QStringLiteral("layer_root"), QStringLiteral("layer_information")}));
}

TEST_F(RegistryTest, LayersOfIdTagAndNameOnlyReadWithDefaultsAndSaveInFull)
{
    TLayer* a = strata()->FindOrAddLayerByName(QStringLiteral("盛土"));
    TLayer* b = strata()->FindOrAddLayerByName(QStringLiteral("粘土"));
    const int32_t idA = a->GetId();
    const int32_t idB = b->GetId();
    TSite* site = AddSite(QStringLiteral("B-1"));
    AddLayerDepths(site, {{idA, QStringLiteral("1.00")}, {idB, QStringLiteral("3.00")}});
    const int32_t projectId = site->GetProjectId();
    const QString path =
        ProjectWithStrata(QStringLiteral("<root><layer_root><layer><id>%1</id><tag></tag><name>盛土</name></layer>"
                                         "<layer><id>%2</id><tag></tag><name>粘土</name></layer></layer_root></root>")
                              .arg(idA)
                              .arg(idB));

    ASSERT_TRUE(document()->Open(path));
    EXPECT_EQ(LayerNames(), (QStringList{QStringLiteral("盛土"), QStringLiteral("粘土")}));
    TSite* read = GetCurrentProjectSiteManager()->FindSiteByName(projectId, QStringLiteral("B-1"));
    ASSERT_NE(read, nullptr);
    TStrataRegistry* seam = GetCurrentDataManager()->GetStrataRegistry();
    TLayer* first = seam->FindLayer(read->GetLayerDepth(0)->GetLayerId());
    TLayer* second = seam->FindLayer(read->GetLayerDepth(1)->GetLayerId());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetName(), QStringLiteral("盛土"));
    EXPECT_EQ(second->GetName(), QStringLiteral("粘土"));
    EXPECT_EQ(first->GetColor(), 16777215);
    EXPECT_EQ(first->GetGroundType(), ecGroundType::unknown);

    const QString again = tempPath(QStringLiteral("again.gxr"));
    ASSERT_TRUE(document()->SaveToFile(again));
    quarn::TXmlData xml;
    quarn::TXmlNode* root = ParseElement(QString::fromUtf8(EntryBytes(again, QStringLiteral("strata.xml"))), xml);
    ASSERT_NE(root, nullptr);
    quarn::TXmlNode* layer = root->FindChild(QStringLiteral("layer_root"))->FindChild(QStringLiteral("layer"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(childNames(layer),
              (QStringList{QStringLiteral("id"), QStringLiteral("tag"), QStringLiteral("name"),
                           QStringLiteral("symbol"), QStringLiteral("color"), QStringLiteral("ground_type"),
                           QStringLiteral("type"), QStringLiteral("soil_type"), QStringLiteral("rock_type"),
                           QStringLiteral("default_pen"), QStringLiteral("default_symbol")}));
}

TEST_F(RegistryTest, FindOrAddLayerByNameComparesTheWholeTextExactly)
{
    for (TStrataRegistry* registry :
         {static_cast<TStrataRegistry*>(strata()), GetCurrentDataManager()->GetStrataRegistry()}) {
        document()->Clear();
        TLayer* sand = registry->FindOrAddLayerByName(QStringLiteral("Sand"));
        ASSERT_NE(sand, nullptr);
        EXPECT_EQ(registry->FindOrAddLayerByName(QStringLiteral("Sand")), sand);
        for (const QString& other : {QStringLiteral("Sand "), QStringLiteral("sand"), QStringLiteral("Ｓａｎｄ")})
            EXPECT_NE(registry->FindOrAddLayerByName(other), sand) << other.toStdString();
        EXPECT_EQ(registry->GetLayerCount(), 4);
        EXPECT_EQ(registry->FindLayer(sand->GetId()), sand);
        EXPECT_EQ(registry->FindLayer(quarn::NoValueInt), nullptr);
    }
}

TEST_F(RegistryTest, OfTwoLayersOfOneNameTheFrontOneIsFound)
{
    TLayer* front = strata()->FindOrAddLayerByName(QStringLiteral("砂"));
    auto twin = std::make_shared<TLayer>();
    twin->SetName(QStringLiteral("砂"));
    std::vector<std::shared_ptr<TLayer>> list;
    list.push_back(std::make_shared<TLayer>(*front));
    list.push_back(twin);
    strata()->GetLayerManager().SetLayers(list);
    ASSERT_EQ(strata()->GetLayerCount(), 2);
    EXPECT_EQ(strata()->FindOrAddLayerByName(QStringLiteral("砂")), front);
    EXPECT_EQ(strata()->GetLayerManager().FindLayerByName(QStringLiteral("砂")), front);
}

TEST_F(RegistryTest, SetLayersReordersTheHeldObjectsAndDropsTheOthers)
{
    TLayer* a = strata()->FindOrAddLayerByName(QStringLiteral("A"));
    TLayer* b = strata()->FindOrAddLayerByName(QStringLiteral("B"));
    TLayer* c = strata()->FindOrAddLayerByName(QStringLiteral("C"));
    const int entries = GetCurrentIdManager()->GetCount();

    // The dialog hands back copies; the held objects stay.
    std::vector<std::shared_ptr<TLayer>> reversed;
    for (TLayer* layer : {c, b, a})
        reversed.push_back(std::make_shared<TLayer>(*layer));
    strata()->GetLayerManager().SetLayers(reversed);
    reversed.clear();
    ASSERT_EQ(strata()->GetLayerCount(), 3);
    EXPECT_EQ(strata()->GetLayerManager().GetLayer(0), c);
    EXPECT_EQ(strata()->GetLayerManager().GetLayer(1), b);
    EXPECT_EQ(strata()->GetLayerManager().GetLayer(2), a);
    EXPECT_EQ(GetCurrentIdManager()->GetCount(), entries);

    // Dropping B: a boundary keeps the id, the registry finds nothing, and an
    // organized row of that layer has no layer.
    const int32_t idB = b->GetId();
    TSite* site = AddSite(QStringLiteral("B-1"));
    AddLayerDepths(site, {{idB, QStringLiteral("5.00")}});
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("1"));
    sample->SetDepthRange(quarn::TDepth(QStringLiteral("1.00")), quarn::TDepth(QStringLiteral("1.30")), idB);
    organize::TBasicTest* test = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1203"));
    ASSERT_NE(test, nullptr);
    organize::TBasicData* row = test->NewData();
    ASSERT_NE(row, nullptr);
    row->SetSampleId(sample->GetId());
    ASSERT_EQ(row->GetLayer(), b);

    // The layer dialog still holds its copy of B while the list is replaced;
    // while any copy lives, the id stays registered.
    std::vector<std::shared_ptr<TLayer>> kept{std::make_shared<TLayer>(*c), std::make_shared<TLayer>(*a)};
    auto copyOfB = std::make_shared<TLayer>(*b);
    strata()->GetLayerManager().SetLayers(kept);
    kept.clear();
    EXPECT_EQ(strata()->GetLayerCount(), 2);
    EXPECT_EQ(site->GetLayerDepth(0)->GetLayerId(), idB);
    EXPECT_EQ(strata()->FindLayer(idB), nullptr);
    EXPECT_EQ(GetCurrentDataManager()->GetStrataRegistry()->FindLayer(idB), nullptr);
    EXPECT_EQ(row->GetLayer(), nullptr);

    strata()->GetLayerManager().SetLayers({});
    EXPECT_EQ(strata()->GetLayerCount(), 0);
}

TEST_F(RegistryTest, ACopyHoldsNewObjectsOfTheSameIdsAndClearKeepsTheInformation)
{
    TLayer* a = strata()->FindOrAddLayerByName(QStringLiteral("A"));
    a->SetTag(QStringLiteral("t-a"));
    strata()->FindOrAddLayerByName(QStringLiteral("B"));

    TStratagraphyManager copy(document(), *strata());
    ASSERT_EQ(copy.GetLayerCount(), 2);
    for (int i = 0; i < 2; ++i) {
        TLayer* source = strata()->GetLayerManager().GetLayer(i);
        TLayer* copied = copy.GetLayerManager().GetLayer(i);
        EXPECT_NE(copied, source);
        EXPECT_EQ(copied->GetId(), source->GetId());
        EXPECT_EQ(copied->GetTag(), source->GetTag());
        EXPECT_EQ(copied->GetName(), source->GetName());
    }
    copy.GetLayerManager().GetLayer(0)->SetName(QStringLiteral("改名"));
    EXPECT_EQ(a->GetName(), QStringLiteral("A"));
    EXPECT_NE(copy.GetLayerInformation(), information());
    EXPECT_EQ(copy.GetLayerInformation()->GetId(), information()->GetId());
    EXPECT_EQ(copy.GetOwner(), document());

    stratagraphy::TLayerInformation* before = information();
    const int32_t id = before->GetId();
    strata()->Clear();
    EXPECT_EQ(strata()->GetLayerCount(), 0);
    EXPECT_EQ(information(), before);
    EXPECT_EQ(information()->GetId(), id);
    EXPECT_EQ(strata()->GetOwner(), document());
}

TEST_F(RegistryTest, NewKeepsTheInformationsIdApartFromEveryNewObject)
{
    // File > New empties the id registry; the information keeps its id, and
    // no object made afterwards may be given the same one.
    strata()->FindOrAddLayerByName(QStringLiteral("A"));
    stratagraphy::TLayerInformation* info = information();
    document()->Clear();
    EXPECT_EQ(information(), info);
    EXPECT_EQ(GetCurrentIdManager()->FindObject(info->GetId()), info);
    for (int i = 0; i < 20; ++i) {
        TSite* site = AddSite(QStringLiteral("S%1").arg(i));
        EXPECT_NE(site->GetId(), info->GetId());
    }
}
