// Data sets: the whole group, the stored form, repairs, deletion, ordering
// and the layers a data set uses.

#include "Documenttestsupport.h"

#include "document/Groupmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "values/Numeric.h"

using namespace doctest;

namespace {

const QString kWhole = QStringLiteral("(全体)");

// A fresh document in loading mode whose archive is filled by the test.
class LoadingDocument {
public:
    LoadingDocument() : document_(holder_.Make(true)) {}
    ~LoadingDocument() { SetCurrentDataManager(document_); }
    TDataManager* operator->() const { return document_; }
    TDataManager* get() const { return document_; }
    bool Put(const QString& entry, const QString& xmlText)
    {
        quarn::TXmlData xml;
        return xml.Parse(xmlText, quarn::XmlEncodingUtf8) && document_->WriteXmlEntry(QString(), entry, xml);
    }
    void EndLoading()
    {
        document_->GetIdManager()->SetLoading(false);
        document_->GetIdManager()->EndLoading();
    }

private:
    TDataManagerHolder holder_;
    TDataManager* document_;
};

QString groupsXml(const QString& groups)
{
    return QStringLiteral("<root><groups>") + groups + QStringLiteral("</groups></root>");
}

} // namespace

class GroupTest : public DocumentTest {
protected:
    TGroupManager* groups() const { return document()->GetGroupManager(); }
    TSite* addSite() const
    {
        TProjectSiteManager* registry = document()->GetProjectSiteManager();
        return registry->AddSite(registry->GetProject(0)->GetId());
    }
};

TEST_F(GroupTest, NewDocumentHasOnlyTheWholeGroupWhichGainsEveryNewSite)
{
    ASSERT_EQ(groups()->GetGroupCount(), 1);
    group::TGroup* whole = groups()->GetWholeGroup();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetName(), kWhole);
    EXPECT_EQ(whole->GetTag(), kWhole);
    EXPECT_EQ(whole->GetCompliantStandard(), ecCompliantStandard::construction);
    TSite* a = addSite();
    TSite* b = addSite();
    ASSERT_EQ(whole->GetSites().GetCount(), 2);
    EXPECT_EQ(whole->GetSite(0), a);
    EXPECT_EQ(whole->GetSite(1), b);

    // The whole group is found by its tag, never by its name.
    group::TGroup* named = groups()->AddGroup();
    named->SetName(kWhole);
    whole->SetName(QStringLiteral("all"));
    EXPECT_EQ(groups()->GetWholeGroup(), whole);
}

TEST_F(GroupTest, StoredForm)
{
    TSite* a = addSite();
    TSite* b = addSite();
    group::TGroup* set = groups()->AddGroup();
    set->SetName(QStringLiteral("砂層"));
    set->AddSite(b->GetId());
    set->AddSite(a->GetId());
    set->SetCompliantStandard(ecCompliantStandard::road_bridge);
    ASSERT_TRUE(groups()->Save());

    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        document()->ReadXmlEntry(QString(), QStringLiteral("groups.xml"), xml, QStringLiteral("root"));
    ASSERT_NE(root, nullptr);
    quarn::TXmlNode* list = root->FindChild(QStringLiteral("groups"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 2);
    quarn::TXmlNode* second = list->GetChild(1);
    EXPECT_EQ(second->name, QStringLiteral("group"));
    QStringList children;
    for (int i = 0; i < second->GetCount(); ++i)
        children.append(second->GetChild(i)->name);
    EXPECT_EQ(children, QStringList({"id", "tag", "name", "sites", "compliant_standard"}));
    EXPECT_EQ(second->FindChild(QStringLiteral("id"))->text, QString::number(set->GetId()));
    EXPECT_EQ(second->FindChild(QStringLiteral("compliant_standard"))->text, QStringLiteral("road_bridge"));
    quarn::TXmlNode* sites = second->FindChild(QStringLiteral("sites"));
    ASSERT_EQ(sites->GetCount(), 2);
    EXPECT_EQ(sites->GetChild(0)->name, QStringLiteral("ref_id"));
    EXPECT_EQ(sites->GetChild(0)->text, QString::number(b->GetId()));
    EXPECT_EQ(sites->GetChild(0)->attributes.GetValue(QStringLiteral("modify")), QStringLiteral("false"));
    EXPECT_EQ(list->GetChild(0)->FindChild(QStringLiteral("tag"))->text, kWhole);
}

TEST_F(GroupTest, GroupWithoutSitesFailsTheLoadAndKeepsThoseBefore)
{
    LoadingDocument loading;
    ASSERT_TRUE(
        loading.Put(QStringLiteral("groups.xml"),
                    groupsXml(QStringLiteral("<group><id>1</id><tag>(全体)</tag><name>(全体)</name><sites /></group>"
                                             "<group><id>2</id><tag /><name>A</name></group>"
                                             "<group><id>3</id><tag /><name>B</name><sites /></group>"))));
    EXPECT_FALSE(loading->GetGroupManager()->Load());
    ASSERT_EQ(loading->GetGroupManager()->GetGroupCount(), 1);
    EXPECT_EQ(loading->GetGroupManager()->GetGroup(0)->GetName(), kWhole);
    loading.EndLoading();
}

TEST_F(GroupTest, LoadWithoutWholeGroupPutsOneFirstWithEverySite)
{
    LoadingDocument loading;
    ASSERT_TRUE(
        loading.Put(QStringLiteral("project_site.xml"),
                    QStringLiteral("<project_site><projects><project><id>1</id><name>P</name><site><ref_id>5</ref_id>"
                                   "<ref_id>4</ref_id></site></project></projects><sites>"
                                   "<site><id>5</id><project_id>1</project_id></site>"
                                   "<site><id>4</id><project_id>1</project_id></site></sites></project_site>")));
    ASSERT_TRUE(loading.Put(QStringLiteral("groups.xml"),
                            groupsXml(QStringLiteral("<group><id>9</id><name>A</name><sites><ref_id>4</ref_id></sites>"
                                                     "</group>"))));
    ASSERT_TRUE(loading->GetProjectSiteManager()->ReadXml());
    ASSERT_TRUE(loading->GetGroupManager()->Load());
    loading.EndLoading();

    TGroupManager* loaded = loading->GetGroupManager();
    ASSERT_EQ(loaded->GetGroupCount(), 2);
    group::TGroup* whole = loaded->GetWholeGroup();
    ASSERT_EQ(whole, loaded->GetGroup(0));
    EXPECT_EQ(whole->GetName(), kWhole);
    EXPECT_EQ(whole->GetCompliantStandard(), ecCompliantStandard::construction);
    TProjectSiteManager* sites = loading->GetProjectSiteManager();
    ASSERT_EQ(whole->GetSites().GetCount(), 2);
    EXPECT_EQ(whole->GetSite(0), sites->GetSite(0));
    EXPECT_EQ(whole->GetSite(1), sites->GetSite(1));
    // Made while loading, it got its id at the end like every object.
    EXPECT_GT(whole->GetId(), 0);
    EXPECT_NE(whole->GetId(), loaded->GetGroup(1)->GetId());
    // A site added later joins it.
    TSite* added = sites->AddSite(sites->GetProject(0)->GetId());
    EXPECT_TRUE(whole->ContainsSite(added->GetId()));

    // No "groups" at all: the whole group alone.
    LoadingDocument empty;
    ASSERT_TRUE(empty.Put(QStringLiteral("groups.xml"), QStringLiteral("<root />")));
    EXPECT_TRUE(empty->GetGroupManager()->Load());
    EXPECT_EQ(empty->GetGroupManager()->GetGroupCount(), 1);
    EXPECT_NE(empty->GetGroupManager()->GetWholeGroup(), nullptr);
    empty.EndLoading();
}

TEST_F(GroupTest, DeleteGroupSparesTheWholeGroupAndIgnoresBadIndexes)
{
    groups()->AddGroup()->SetName(QStringLiteral("A"));
    for (const int index : {-1, 2, 0})
        groups()->DeleteGroup(index);
    ASSERT_EQ(groups()->GetGroupCount(), 2);
    EXPECT_EQ(groups()->GetGroup(0), groups()->GetWholeGroup());
    groups()->DeleteGroup(1);
    EXPECT_EQ(groups()->GetGroupCount(), 1);
}

TEST_F(GroupTest, AddingAListedSiteShowsTheMessageOnce)
{
    TSite* site = addSite();
    messages().clear();
    groups()->GetWholeGroup()->AddSite(site->GetId());
    EXPECT_EQ(messages().messages(), QStringList({"重複登録動作あり"}));
    EXPECT_EQ(groups()->GetWholeGroup()->GetSites().GetCount(), 1);
}

TEST_F(GroupTest, CompareGroups)
{
    const int32_t first = groups()->GetGroup(0)->GetId();
    const int32_t second = groups()->AddGroup()->GetId();
    const int32_t none = quarn::NoValueInt;
    struct Row {
        int32_t a;
        int32_t b;
        bool before;
    };
    const Row rows[] = {{second, first, false}, {first, second, true}, {first, first, false}, {first, 900, true},
                        {900, first, false},    {900, 901, true},      {901, 900, false},     {none, first, false},
                        {first, none, true},    {none, none, false}};
    for (const Row& row : rows)
        EXPECT_EQ(groups()->CompareGroups(row.a, row.b), row.before) << row.a << " before " << row.b;
}

TEST_F(GroupTest, UsedLayerIndexes)
{
    InstallFakeRegistries();
    RenewDefaultDocument();
    auto* strata = dynamic_cast<FakeStrata*>(document()->GetStrataRegistry());
    ASSERT_NE(strata, nullptr);
    strata->layerIds_ = {70, 71, 72, 73};
    TSite* a = addSite();
    TSite* b = addSite();
    for (const auto& [site, layerId] : {std::pair{a, 72}, std::pair{a, 70}, std::pair{b, 72}, std::pair{b, 99}}) {
        auto layer = std::make_shared<TLayerDepth>(site);
        layer->SetLayerId(layerId);
        site->AddLayerDepth(layer);
    }
    group::TGroup* set = groups()->AddGroup();
    set->AddSite(a->GetId());
    set->AddSite(b->GetId());
    std::vector<int> indexes = {5};
    set->GetUsedLayerIndexes(indexes);
    EXPECT_EQ(indexes, (std::vector<int>{0, 2}));
    groups()->AddGroup()->GetUsedLayerIndexes(indexes);
    EXPECT_TRUE(indexes.empty());
}

TEST_F(GroupTest, DeletedSiteLeavesEveryDataSetAndTheSavedFile)
{
    TSite* a = addSite();
    TSite* b = addSite();
    const int32_t goneId = a->GetId();
    group::TGroup* set = groups()->AddGroup();
    set->AddSite(goneId);
    set->AddSite(b->GetId());
    document()->GetProjectSiteManager()->DeleteSite(goneId);
    for (int i = 0; i < groups()->GetGroupCount(); ++i) {
        EXPECT_FALSE(groups()->GetGroup(i)->ContainsSite(goneId));
        EXPECT_EQ(groups()->GetGroup(i)->GetSites().GetCount(), 1);
    }
    EXPECT_FALSE(document()->GetProjectSiteManager()->GetProject(0)->GetSites().Contains(goneId));
    ASSERT_TRUE(groups()->Save());
    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        document()->ReadXmlEntry(QString(), QStringLiteral("groups.xml"), xml, QStringLiteral("root"));
    ASSERT_NE(root, nullptr);
    quarn::TXmlNode* list = root->FindChild(QStringLiteral("groups"));
    for (int g = 0; g < list->GetCount(); ++g) {
        quarn::TXmlNode* sites = list->GetChild(g)->FindChild(QStringLiteral("sites"));
        ASSERT_EQ(sites->GetCount(), 1);
        EXPECT_EQ(sites->GetChild(0)->text, QString::number(b->GetId()));
    }
}

// Within a lookup bracket sites and memberships are answered as without it,
// brackets nest, and after the last one a change of the lists is seen.
TEST_F(GroupTest, SiteLookupsAnswerAsTheListsAndGoStaleNever)
{
    TProjectSiteManager* sites = document()->GetProjectSiteManager();
    TSite* a = addSite();
    TSite* b = addSite();
    group::TGroup* set = groups()->AddGroup();
    set->AddSite(b->GetId());
    const int32_t ids[] = {a->GetId(), b->GetId(), 987654, quarn::NoValueInt};
    for (int depth = 0; depth < 3; ++depth) {
        SCOPED_TRACE(depth);
        for (int i = 0; i < depth; ++i) {
            sites->BeginSiteLookup();
            set->BeginSiteLookup();
        }
        EXPECT_EQ(sites->FindSite(ids[0]), a);
        EXPECT_EQ(sites->FindSite(ids[1]), b);
        EXPECT_EQ(sites->FindSite(ids[2]), nullptr);
        EXPECT_EQ(sites->FindSite(ids[3]), nullptr);
        EXPECT_FALSE(set->ContainsSite(ids[0]));
        EXPECT_TRUE(set->ContainsSite(ids[1]));
        EXPECT_FALSE(set->ContainsSite(ids[2]));
        for (int i = 0; i < depth; ++i) {
            set->EndSiteLookup();
            sites->EndSiteLookup();
        }
    }
    // An end without a beginning changes nothing.
    sites->EndSiteLookup();
    set->EndSiteLookup();
    TSite* c = addSite();
    set->AddSite(c->GetId());
    EXPECT_EQ(sites->FindSite(c->GetId()), c);
    EXPECT_TRUE(set->ContainsSite(c->GetId()));
    sites->DeleteSite(b->GetId());
    EXPECT_EQ(sites->FindSite(ids[1]), nullptr);
    EXPECT_FALSE(set->ContainsSite(ids[1]));
}
