// The layer information tree: its stored form, damaged records, copies and
// the way it follows data sets and layers.

#include "Stratatestsupport.h"

#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Site.h"
#include "values/Valiant.h"

using namespace stratatest;
using stratagraphy::TBlockCollection;
using stratagraphy::TLayerInformationData;
using stratagraphy::TLayerInformationObject;
using stratagraphy::TOtherData;

namespace {

// Exercises the layer information tree, in which the information holds one object per data set, an
// object one data per layer, and a data the blocks collected from sites. Trees are built through
// the setters or written as XML into a saved project, which the document then opens. The tests
// compare stored bytes, load warnings, back pointers and the order of objects and datas. Layers
// must exist before an object gets its group id, because that is when its datas are made; later
// layers need a rebuild.
quarn::TRangeDepthTextObject range(const QString& upper, const QString& lower, const QString& text)
{
    quarn::TRangeDepthTextObject r;
    r.TopDepth = quarn::TDepth(upper);
    r.Depth = quarn::TDepth(lower);
    r.Text = text;
    return r;
}

// An empty TValiant gives an entry that has a name but no value.
TOtherData other(const QString& name, const QString& unit, const quarn::TValiant& value)
{
    TOtherData data;
    data.SetName(name);
    data.SetUnit(unit);
    data.SetData(value);
    return data;
}

class InformationTest : public StrataTest {
protected:
    // The data set at index 0 is the whole one. Its id is asked for anew on each call, so it also
    // fits after another project is opened.
    int32_t WholeId() const { return GetCurrentGroupManager()->GetGroup(0)->GetId(); }

    // An object of the whole data set holding one data per layer.
    TLayerInformationObject* WholeObject()
    {
        // An object already there is reused, so repeated calls keep the user texts set in it.
        if (TLayerInformationObject* object = information()->FindObject(WholeId()))
            return object;
        auto* object = new TLayerInformationObject(information());
        // Setting the group id collects the layers known at this moment, and AddObject needs the
        // id to find the object's place.
        object->SetGroupId(WholeId());
        information()->AddObject(object);
        // Looked up again, so the caller gets what the information really holds for this data set.
        return information()->FindObject(WholeId());
    }

    QString SaveProject(const QString& name)
    {
        const QString path = tempPath(name);
        EXPECT_TRUE(document()->SaveToFile(path));
        return path;
    }

    // A project whose "layer_information" is the given element text; the
    // layer list holds the layers of the document now.
    QString ProjectWithInformation(const QString& informationXml)
    {
        // The base is saved from the document as it stands, so layer and site ids written into the
        // given text match those in the project.
        const QString path = SaveProject(QStringLiteral("base.gxr"));
        QString strata = QString::fromUtf8(EntryBytes(path, QStringLiteral("strata.xml")));
        const qsizetype from = strata.indexOf(QStringLiteral("<layer_information>"));
        // 20 is the length of the end tag, so the replaced part includes it: an end tag found at
        // 300 gives 320.
        const qsizetype to = strata.indexOf(QStringLiteral("</layer_information>")) + 20;
        // A start tag that is not found gives -1 and fails here.
        EXPECT_GT(from, 0);
        strata.replace(from, to - from, informationXml);
        EXPECT_TRUE(ReplaceEntry(path, QStringLiteral("strata.xml"), strata.toUtf8()));
        return path;
    }

    static QString Block(const QString& site, const QString& inner)
    {
        // Both texts go in with one arg call, so a percent sign followed by a digit inside inner
        // is not taken for a place marker.
        return QStringLiteral("<block_collection><site_id>%1</site_id>%2</block_collection>").arg(site, inner);
    }
    static QString Data(int32_t layer, const QString& blocks, const QString& texts = QString())
    {
        // The layer id fills %1 first, then texts and blocks fill %2 and %3 together. The texts
        // thus stand before the collections although they are the last parameter.
        return QStringLiteral("<layer_infomation_data><id></id><tag>層情報</tag><layer_id>%1</layer_id>%2"
                              "<collections>%3</collections></layer_infomation_data>")
            .arg(layer)
            .arg(texts, blocks);
    }
    QString Information(const QString& datas, const QString& templates = QString()) const
    {
        // The arg calls run one after the other, and each fills the lowest marker still in the
        // text. The datas go in first, so they must not contain something like %1 themselves, or
        // the group id would land there.
        return QStringLiteral("<layer_information><id></id><tag>収集層情報</tag><layer_information_objects>"
                              "<layer_information_object><id></id><tag>グループ層情報</tag><datas>%1</datas>"
                              "<group>%2</group></layer_information_object></layer_information_objects>"
                              "<other_data_templates>%3</other_data_templates></layer_information>")
            .arg(datas)
            .arg(WholeId())
            .arg(templates);
    }
};

// A block is read only if it has a "colors" element, so the blocks meant to survive include this
// one.
const QString kColors = QStringLiteral(
    "<colors><color><upper_depth>0.00</upper_depth><lower_depth>1.00</lower_depth><text>褐</text></color></colors>");
// Present but empty: the block has its articles element and no article.
const QString kArticles = QStringLiteral("<observed_articles/>");

} // namespace

TEST_F(InformationTest, AFullTreeSavesAndReadsBackToTheSameBytes)
{
    TLayer* layer = strata()->FindOrAddLayerByName(QStringLiteral("砂層"));
    TSite* site = AddSite(QStringLiteral("B-1"), QStringLiteral("12.30"), 0.0);
    TLayerInformationData* data = WholeObject()->FindData(layer->GetId());
    ASSERT_NE(data, nullptr);

    TBlockCollection block;
    block.SetSiteId(site->GetId());
    block.SetStDepth(quarn::TDepth(QStringLiteral("0.50")));
    block.SetEdDepth(quarn::TDepth(QStringLiteral("2.25")));
    block.SetSoilName(QStringLiteral("細砂"));
    block.AddColor(range(QStringLiteral("0.50"), QStringLiteral("1.00"), QStringLiteral("暗褐")));
    block.AddColor(range(QStringLiteral("1.00"), QStringLiteral("2.25"), QStringLiteral("灰")));
    block.AddNValue(12.5);
    // An N value without a number keeps its place in the list between the two others. The
    // statistics pass over it, so GetNumOfSpt later gives 2 for three stored values.
    block.AddNValue(quarn::NoValueDouble);
    block.AddNValue(100.0);
    // The doubled backslash puts a backslash and the letter n into the text, not a line break.
    block.AddObservedArticle(range(QStringLiteral("0.50"), QStringLiteral("2.00"), QStringLiteral("貝殻混入\\n所々")));
    block.AddOtherData(other(QStringLiteral("含水比"), QStringLiteral("%"), quarn::TValiant(23.5)));
    block.AddOtherData(other(QStringLiteral("空"), QString(), quarn::TValiant()));
    data->AddBlock(block);
    data->SetObservedArticles(QStringLiteral("利用者の記事"));
    // Summarize comes after the block and before the save, so that the statistics are there to be
    // written.
    data->Summarize();
    information()->AddTemplate(
        other(QStringLiteral("テンプレート"), QStringLiteral("kN/m2"), quarn::TValiant(QStringLiteral("文字"))));

    // The id is kept as a number because the layer pointer belongs to the document state before
    // Open.
    const int32_t layerId = layer->GetId();
    const QString first = SaveProject(QStringLiteral("first.gxr"));
    const QByteArray bytes = EntryBytes(first, QStringLiteral("strata.xml"));
    // These are element names as stored, odd spellings included; renaming one would change the
    // file format. The empty "spt" is the N value without a number.
    for (const char* name : {"<layer_infomation_data>", "<average_nalue>", "<s_dev_n_value>", "<spt />",
                             "<other_data_templates>", "<observed_article>"})
        EXPECT_TRUE(bytes.contains(name)) << name;
    EXPECT_FALSE(bytes.contains("layer_information_data")) << "the stored spelling stays";

    ASSERT_TRUE(document()->Open(first));
    EXPECT_TRUE(strata()->GetLoadWarnings().isEmpty()) << strata()->GetLoadWarnings().join(u'|').toStdString();
    ASSERT_EQ(information()->GetObjectCount(), 1);
    ASSERT_EQ(information()->GetTemplateCount(), 1);
    TLayerInformationData* read = information()->GetObject(0)->FindData(layerId);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetBlockCount(), 1);
    EXPECT_EQ(read->GetBlock(0)->GetNValues().size(), 3u);
    // The gap is still at index 1 after reading, so the values behind it have not moved up.
    EXPECT_TRUE(quarn::IsNoValueDouble(read->GetBlock(0)->GetNValues()[1]));
    EXPECT_EQ(read->GetBlock(0)->GetOtherDatas().size(), 2u);
    EXPECT_EQ(read->GetNumOfSpt(), 2);
    EXPECT_EQ(read->GetObservedArticles(), QStringLiteral("利用者の記事"));
    EXPECT_TRUE(read->GetComputedMajorSoils().isEmpty()) << "not stored";

    const QString second = SaveProject(QStringLiteral("second.gxr"));
    // Nothing is summarized between reading and this save, so equal bytes show that reading lost
    // nothing that is stored.
    EXPECT_EQ(EntryBytes(second, QStringLiteral("strata.xml")), bytes);
}

TEST_F(InformationTest, DamagedRecordsAreLeftOutAndNamedWhileTheRestReads)
{
    TLayer* layer = strata()->FindOrAddLayerByName(QStringLiteral("粘土"));
    TSite* site = AddSite(QStringLiteral("B-1"));
    // The blocks must name a site of the document that ProjectWithInformation saves.
    const QString s = QString::number(site->GetId());
    const QString texts = QStringLiteral("<major_soils>利用者の土</major_soils><major_colors>利用者の色</major_colors>"
                                         "<observed_articles>利用者の記事</observed_articles>");
    const QString blocks =
        Block(s, QStringLiteral("<st_depth>0.00</st_depth><ed_depth>1.00</ed_depth>") + kColors +
                     QStringLiteral("<spts><spt>10</spt><spt>abc</spt></spts>") + kArticles) +
        // No "colors": this block goes.
        Block(s, QStringLiteral("<st_depth>1.00</st_depth><ed_depth>2.00</ed_depth>") + kArticles) +
        // No "spts": no N values.
        Block(s, QStringLiteral("<st_depth>2.00</st_depth><ed_depth>3.00</ed_depth>") + kColors + kArticles +
                     QStringLiteral("<other_datas><other_data><name>良</name></other_data>"
                                    "<other_data><name>壊</name><data><type>bogus</type><data>1</data></data>"
                                    "</other_data></other_datas>"));
    const QString datas = Data(layer->GetId(), blocks, texts) +
                          // No "layer_id": this data goes.
                          QStringLiteral("<layer_infomation_data><id></id><tag>層情報</tag></layer_infomation_data>");
    const QString templates = QStringLiteral("<other_data><name>T1</name></other_data>"
                                             "<other_data><name>T2</name><data><type>?</type></data></other_data>"
                                             "<other_data><name>T3</name></other_data>");
    ASSERT_TRUE(document()->Open(ProjectWithInformation(Information(datas, templates))));

    const QStringList warnings = strata()->GetLoadWarnings();
    // The four are the block without colours, the other data of type "bogus", the data without a
    // layer id and the template of type "?". The unreadable "abc" and the absent "spts" give no
    // warning.
    EXPECT_EQ(warnings.size(), 4) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.join(u'\n').contains(QStringLiteral("block_collection")));
    // The same list must be reached through the registry of the data manager.
    EXPECT_EQ(GetCurrentDataManager()->GetStrataRegistry()->GetLoadWarnings(), warnings);

    ASSERT_EQ(information()->GetObjectCount(), 1);
    TLayerInformationObject* object = information()->GetObject(0);
    ASSERT_EQ(object->GetDataCount(), 1);
    TLayerInformationData* data = object->GetData(0);
    // Three blocks were written and the middle one is gone, so index 1 is now the block from 2.00
    // to 3.00.
    ASSERT_EQ(data->GetBlockCount(), 2);
    EXPECT_EQ(data->GetMajorSoils(), QStringLiteral("利用者の土"));
    EXPECT_EQ(data->GetMajorColors(), QStringLiteral("利用者の色"));
    EXPECT_EQ(data->GetObservedArticles(), QStringLiteral("利用者の記事"));
    // "abc" stays as a value without a number: the list is 10 and a gap, not 10 alone.
    ASSERT_EQ(data->GetBlock(0)->GetNValues().size(), 2u);
    EXPECT_TRUE(quarn::IsNoValueDouble(data->GetBlock(0)->GetNValues()[1]));
    EXPECT_TRUE(data->GetBlock(1)->GetNValues().empty());
    // Only the damaged entry is dropped; the block around it and its good neighbour stay.
    ASSERT_EQ(data->GetBlock(1)->GetOtherDatas().size(), 1u);
    EXPECT_EQ(data->GetBlock(1)->GetOtherDatas()[0].GetName(), QStringLiteral("良"));
    ASSERT_EQ(information()->GetTemplateCount(), 2);
    // T2 is left out, so T3 moves from index 2 to index 1.
    EXPECT_EQ(information()->GetTemplate(1).GetName(), QStringLiteral("T3"));

    // The "abc" is skipped by the statistics.
    data->Summarize();
    EXPECT_EQ(data->GetNumOfSpt(), 1);
    // The sum 10 is divided by the one usable value. Counting the gap as a zero would give 5.
    EXPECT_DOUBLE_EQ(data->GetAverageNValue(), 10.0);
}

TEST_F(InformationTest, AnInformationWithoutChildrenAndOneThatCannotBeReadAreEmpty)
{
    strata()->FindOrAddLayerByName(QStringLiteral("A"));
    ASSERT_TRUE(document()->Open(ProjectWithInformation(QStringLiteral("<layer_information/>"))));
    EXPECT_EQ(information()->GetObjectCount(), 0);
    EXPECT_EQ(information()->GetTemplateCount(), 0);
    // Only the information was replaced; the layer list still comes from the saved base.
    EXPECT_EQ(strata()->GetLayerCount(), 1);

    // An object without its data set is left out.
    ASSERT_TRUE(document()->Open(ProjectWithInformation(
        QStringLiteral("<layer_information><id></id><tag>収集層情報</tag><layer_information_objects>"
                       "<layer_information_object><id></id><tag/><datas/></layer_information_object>"
                       "</layer_information_objects></layer_information>"))));
    // This second project was saved from the document with the emptied information. It can be
    // prepared because an empty information is still written with a start and an end tag, which
    // ProjectWithInformation looks for.
    EXPECT_EQ(information()->GetObjectCount(), 0);
    EXPECT_EQ(strata()->GetLoadWarnings().size(), 1);
}

TEST_F(InformationTest, TheInformationOfACopiedDocumentIsADeepCopyWithItsOwnBackPointers)
{
    TLayer* layer = strata()->FindOrAddLayerByName(QStringLiteral("A"));
    TSite* site = AddSite(QStringLiteral("B-1"));
    TLayerInformationData* data = WholeObject()->FindData(layer->GetId());
    TBlockCollection block;
    block.SetSiteId(site->GetId());
    block.SetStDepth(quarn::TDepth(QStringLiteral("0.00")));
    block.SetEdDepth(quarn::TDepth(QStringLiteral("1.00")));
    data->AddBlock(block);
    data->SetMajorSoils(QStringLiteral("砂"));
    information()->AddTemplate(other(QStringLiteral("T"), QString(), quarn::TValiant()));

    // Held for comparison with the copy: the ids must agree while the pointers must differ at each
    // level.
    stratagraphy::TLayerInformation* source = information();
    TDataManagerHolder holder;
    TDataManager* copy = holder.MakeCopy(*document());
    ASSERT_NE(copy, nullptr);
    stratagraphy::TLayerInformation* copied = GetStratagraphyManager(copy)->GetLayerInformation();
    ASSERT_NE(copied, source);
    // A copy keeps the ids, so references by id stay valid inside it.
    EXPECT_EQ(copied->GetId(), source->GetId());
    ASSERT_EQ(copied->GetObjectCount(), 1);
    TLayerInformationObject* object = copied->GetObject(0);
    EXPECT_NE(object, source->GetObject(0));
    // The back pointer must lead to the copied parent. One left on the source would make the copy
    // work on the wrong tree.
    EXPECT_EQ(object->GetOwner(), copied);
    EXPECT_EQ(object->GetId(), source->GetObject(0)->GetId());
    ASSERT_EQ(object->GetDataCount(), 1);
    TLayerInformationData* copiedData = object->GetData(0);
    EXPECT_NE(copiedData, data);
    EXPECT_EQ(copiedData->GetOwner(), object);
    EXPECT_EQ(copiedData->GetMajorSoils(), QStringLiteral("砂"));
    ASSERT_EQ(copiedData->GetBlockCount(), 1);
    EXPECT_NE(copiedData->GetBlock(0), data->GetBlock(0));
    EXPECT_EQ(copied->GetTemplateCount(), 1);
    // A write to the copy must not reach the source, which still says 砂 below.
    copiedData->SetMajorSoils(QStringLiteral("粘土"));
    EXPECT_EQ(data->GetMajorSoils(), QStringLiteral("砂"));
    holder.Release();
    // The source is read once more after the release, to show that its blocks did not go with the
    // copy. The copied pointers are not used from here on.
    EXPECT_EQ(data->GetBlockCount(), 1);
}

TEST_F(InformationTest, DataSetChangesAddRebuildAndRemoveObjects)
{
    TLayer* a = strata()->FindOrAddLayerByName(QStringLiteral("A"));
    TGroupManager* groups = GetCurrentGroupManager();
    group::TGroup* second = groups->AddGroup();
    // Both data sets are made before their objects, so the order of data sets is fixed: whole,
    // second, third.
    group::TGroup* third = groups->AddGroup();
    const int32_t whole = WholeId();

    // Objects for the whole set and the third; a new second goes between.
    WholeObject()->FindData(a->GetId())->SetMajorSoils(QStringLiteral("残る"));
    // The third is announced before the second. If objects were merely appended, the second would
    // end up last; index 1 shows that the order of the data sets decides.
    information()->OnGroupChanged(1, third->GetId());
    ASSERT_EQ(information()->GetObjectCount(), 2);
    information()->OnGroupChanged(1, second->GetId());
    ASSERT_EQ(information()->GetObjectCount(), 3);
    EXPECT_EQ(information()->GetObject(0)->GetGroupId(), whole);
    EXPECT_EQ(information()->GetObject(1)->GetGroupId(), second->GetId());
    EXPECT_EQ(information()->GetObject(2)->GetGroupId(), third->GetId());
    // Inserting an object must not rebuild its neighbours or lose their user texts.
    EXPECT_EQ(information()->GetObject(0)->FindData(a->GetId())->GetMajorSoils(), QStringLiteral("残る"));
    // Only layer A exists so far.
    EXPECT_EQ(information()->GetObject(1)->GetDataCount(), 1);

    // 2 rebuilds the one object: a layer added meanwhile gets its data.
    TLayer* b = strata()->FindOrAddLayerByName(QStringLiteral("B"));
    information()->OnGroupChanged(2, second->GetId());
    EXPECT_EQ(information()->GetObject(1)->GetDataCount(), 2);
    // The object of the whole set still lacks B, because code 2 touches just the data set it
    // names.
    EXPECT_EQ(information()->GetObject(0)->GetDataCount(), 1);
    // 5 rebuilds all.
    information()->OnGroupChanged(5, 0);
    EXPECT_EQ(information()->GetObject(0)->GetDataCount(), 2);
    EXPECT_NE(information()->GetObject(2)->FindData(b->GetId()), nullptr);
    // 3 removes; a data set without object changes nothing; other codes
    // nothing.
    information()->OnGroupChanged(3, second->GetId());
    ASSERT_EQ(information()->GetObjectCount(), 2);
    // With the second gone, the third moves from index 2 to index 1.
    EXPECT_EQ(information()->GetObject(1)->GetGroupId(), third->GetId());
    // The object is already removed, so this repeat finds nothing to do.
    information()->OnGroupChanged(3, second->GetId());
    information()->OnGroupChanged(4, third->GetId());
    EXPECT_EQ(information()->GetObjectCount(), 2);
}

TEST_F(InformationTest, AddObjectPutsTheNewObjectAtItsDataSetsPlaceAndKeepsTheOthers)
{
    strata()->FindOrAddLayerByName(QStringLiteral("A"));
    TGroupManager* groups = GetCurrentGroupManager();
    group::TGroup* second = groups->AddGroup();
    group::TGroup* third = groups->AddGroup();
    // The whole data set gets no object here. The new one for the second therefore belongs at
    // index 0, in front of the third.
    information()->OnGroupChanged(1, third->GetId());
    auto* object = new TLayerInformationObject(information());
    object->SetGroupId(second->GetId());
    information()->AddObject(object);
    ASSERT_EQ(information()->GetObjectCount(), 2);
    // The very object passed in is in the list, not a copy of it, so the caller's pointer stays
    // usable after AddObject.
    EXPECT_EQ(information()->GetObject(0), object);
    EXPECT_EQ(information()->GetObject(1)->GetGroupId(), third->GetId());
    EXPECT_EQ(object->GetOwner(), information());
}

TEST_F(InformationTest, RebuildFollowsTheLayerListAndKeepsTheUserTexts)
{
    TLayer* a = strata()->FindOrAddLayerByName(QStringLiteral("A"));
    TLayer* b = strata()->FindOrAddLayerByName(QStringLiteral("B"));
    TLayerInformationObject* object = WholeObject();
    // One data each for A and B, made when WholeObject set the group id.
    ASSERT_EQ(object->GetDataCount(), 2);
    object->FindData(a->GetId())->SetMajorColors(QStringLiteral("利用者"));

    // B dropped, C added in front of A.
    auto c = std::make_shared<TLayer>();
    c->SetName(QStringLiteral("C"));
    // B's id is noted now, to ask for its data once B is out of the list.
    const int32_t idB = b->GetId();
    // The copy of A carries the same id, by which its data is recognised in the rebuild.
    strata()->GetLayerManager().SetLayers({c, std::make_shared<TLayer>(*a)});
    // The object is rebuilt explicitly here after the layer list has changed.
    object->Rebuild();
    ASSERT_EQ(object->GetDataCount(), 2);
    // The datas take the order of the layer list, so the new C comes first and A moves from index
    // 0 to index 1.
    EXPECT_EQ(object->GetData(0)->GetLayerId(), c->GetId());
    EXPECT_EQ(object->GetData(1)->GetLayerId(), a->GetId());
    EXPECT_EQ(object->FindData(idB), nullptr);
    // The user text followed A to its new index, so it is matched by layer id and not by position.
    EXPECT_EQ(object->GetData(1)->GetMajorColors(), QStringLiteral("利用者"));
    // A data made during a rebuild needs its back pointer as well.
    EXPECT_EQ(object->GetData(0)->GetOwner(), object);
}
