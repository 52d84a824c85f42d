// The site record: its element, reading leniently, copying, the change it
// announces and its enabled state.

#include "Documenttestsupport.h"

#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "values/Numeric.h"

using namespace doctest;

namespace {

quarn::TDepth depth(double metres)
{
    quarn::TDepth d;
    d.SetValue(metres);
    return d;
}

QStringList childNames(quarn::TXmlNode* node)
{
    QStringList names;
    for (int i = 0; i < node->GetCount(); ++i)
        names.append(node->GetChild(i)->name);
    return names;
}

// Reads one "site" element, given as text, in a document made for loading;
// the site lives as long as the holder.
class SiteReader {
public:
    std::shared_ptr<TSite> Read(const QString& text, bool& ok)
    {
        holder_.Make(true);
        quarn::TXmlData xml;
        ok = xml.Parse(text, quarn::XmlEncodingUtf8);
        auto site = std::make_shared<TSite>();
        ok = ok && site->LoadElement(xml.GetRoot()->FindChild(QStringLiteral("site")));
        sites_.push_back(site);
        return site;
    }
    ~SiteReader()
    {
        SetCurrentDataManager(holder_.Get());
        sites_.clear();
    }

private:
    TDataManagerHolder holder_;
    std::vector<std::shared_ptr<TSite>> sites_;
};

// A site that notes the changes it announces to itself.
class NotingSite : public TSite {
public:
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override
    {
        seen.push_back({kind, detail});
        EXPECT_EQ(sender, this);
        return TSite::OnChange(kind, detail, sender);
    }
    std::vector<std::pair<int, int>> seen;
};

} // namespace

class SiteTest : public DocumentTest {};

TEST_F(SiteTest, ElementChildrenInOrderWithEmptyLists)
{
    TSite site;
    site.SetName(QStringLiteral("B-1"));
    site.SetType(ecSiteType::boring);
    site.SetProjectId(document()->GetProjectSiteManager()->GetProject(0)->GetId());
    quarn::TXmlData xml(true);
    ASSERT_TRUE(site.Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("site"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(childNames(element),
              QStringList({"id", "tag", "name", "type", "enabled", "project_id", "layers", "rock_soils",
                           "rock_classifications", "water_level", "elevation", "angle"}));
    EXPECT_EQ(element->FindChild(QStringLiteral("type"))->text, QStringLiteral("boring"));
    EXPECT_EQ(element->FindChild(QStringLiteral("enabled"))->text, QStringLiteral("true"));
    EXPECT_EQ(element->FindChild(QStringLiteral("layers"))->GetCount(), 0);
    EXPECT_EQ(element->FindChild(QStringLiteral("rock_soils"))->GetCount(), 0);
    EXPECT_EQ(element->FindChild(QStringLiteral("rock_classifications"))->GetCount(), 0);
}

TEST_F(SiteTest, WrittenSiteReadsBackWithEveryField)
{
    TSite site;
    site.SetName(QStringLiteral("B-2"));
    site.SetType(ecSiteType::sounding);
    site.SetEnabled(false);
    site.SetProjectId(7);
    site.SetElevation(quarn::TMeter(12.5));
    site.SetAngle(90);
    site.SetWaterLevel(depth(3.25));
    auto layer = std::make_shared<TLayerDepth>(&site);
    layer->SetLayerId(40);
    layer->SetLowerDepth(depth(5));
    site.AddLayerDepth(layer);
    TRockSoilDepth soil;
    soil.SetName(QStringLiteral("砂質シルト"));
    soil.SetType(ecRockSoilType::silt);
    soil.SetLowerDepth(depth(2.5));
    site.AddRockSoil(soil);
    TRockClassificationDepth rockClass;
    rockClass.SetClassifications(QStringLiteral("CM"));
    rockClass.SetLowerDepth(depth(8));
    site.AddRockClassification(rockClass);
    quarn::TXmlData xml(true);
    ASSERT_TRUE(site.Save(xml.GetRoot()));
    const QString text = XmlText(xml);

    SiteReader reader;
    bool ok = false;
    auto back = reader.Read(text, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back->GetName(), QStringLiteral("B-2"));
    EXPECT_EQ(back->GetType(), ecSiteType::sounding);
    EXPECT_FALSE(back->GetEnabled());
    EXPECT_EQ(back->GetProjectId(), 7);
    EXPECT_DOUBLE_EQ(back->GetElevation().GetValue(), 12.5);
    EXPECT_EQ(back->GetAngle(), 90);
    EXPECT_DOUBLE_EQ(back->GetWaterLevel().GetValue(), 3.25);
    ASSERT_EQ(back->GetLayerDepthCount(), 1);
    EXPECT_EQ(back->GetLayerDepth(0)->GetLayerId(), 40);
    EXPECT_EQ(back->GetLayerDepth(0)->GetTag(), QStringLiteral("layer_depth"));
    EXPECT_EQ(back->GetLayerDepth(0)->GetOwner(), back.get());
    ASSERT_EQ(back->GetRockSoilCount(), 1);
    EXPECT_EQ(back->GetRockSoil(0).GetName(), QStringLiteral("砂質シルト"));
    EXPECT_EQ(back->GetRockSoil(0).GetType(), ecRockSoilType::silt);
    EXPECT_EQ(back->GetRockSoil(0).GetOwner(), back.get());
    ASSERT_EQ(back->GetRockClassificationCount(), 1);
    EXPECT_EQ(back->GetRockClassification(0).GetClassifications(), QStringLiteral("CM"));
}

TEST_F(SiteTest, LenientReading)
{
    SiteReader reader;
    bool ok = false;

    // Only the project reference: defaults for everything else.
    auto bare = reader.Read(QStringLiteral("<site><id>3</id><project_id>1</project_id></site>"), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(bare->GetType(), ecSiteType::unknown);
    EXPECT_TRUE(bare->GetEnabled());
    EXPECT_TRUE(bare->GetWaterLevel().IsNoValue());
    EXPECT_TRUE(bare->GetElevation().IsNoValue());
    EXPECT_EQ(bare->GetAngle(), quarn::NoValueDouble);

    // "Boring" is no type name; the layer without layer_id goes, the others
    // keep their order.
    auto odd =
        reader.Read(QStringLiteral("<site><id>4</id><type>Boring</type><project_id>1</project_id><layers>"
                                   "<layer><id>5</id><layer_id>10</layer_id><lower_depth>1.00</lower_depth></layer>"
                                   "<layer><id>6</id><lower_depth>2.00</lower_depth></layer>"
                                   "<layer><id>7</id><layer_id>12</layer_id><lower_depth>3.00</lower_depth></layer>"
                                   "</layers><rock_soils><rock_soil><type>sand</type></rock_soil>"
                                   "<other /></rock_soils><angle>abc</angle></site>"),
                    ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(odd->GetType(), ecSiteType::unknown);
    ASSERT_EQ(odd->GetLayerDepthCount(), 2);
    EXPECT_EQ(odd->GetLayerDepth(0)->GetLayerId(), 10);
    EXPECT_EQ(odd->GetLayerDepth(1)->GetLayerId(), 12);
    ASSERT_EQ(odd->GetRockSoilCount(), 1);
    EXPECT_EQ(odd->GetRockSoil(0).GetType(), ecRockSoilType::sand);
    EXPECT_EQ(odd->GetAngle(), quarn::NoValueDouble);
    quarn::TXmlData xml(true);
    ASSERT_TRUE(odd->Save(xml.GetRoot()));
    EXPECT_EQ(xml.GetRoot()->FindChild(QStringLiteral("site"))->FindChild(QStringLiteral("type"))->text,
              QStringLiteral("unknown"));

    reader.Read(QStringLiteral("<site><id>8</id><name>B-9</name></site>"), ok);
    EXPECT_FALSE(ok);
}

TEST_F(SiteTest, WaterLevelAndElevationAnnounceOnlyRealChanges)
{
    NotingSite site;
    site.SetWaterLevel(quarn::TDepth()); // no value equals no value
    site.SetElevation(quarn::TMeter());
    EXPECT_TRUE(site.seen.empty());
    site.SetWaterLevel(depth(2.5));
    EXPECT_EQ(site.seen, (std::vector<std::pair<int, int>>{{2, 7}}));
    site.SetWaterLevel(depth(2.5));
    EXPECT_EQ(site.seen.size(), 1u);
    site.SetElevation(quarn::TMeter(10.0));
    site.SetElevation(quarn::TMeter(10.0));
    EXPECT_EQ(site.seen.size(), 2u);
}

TEST_F(SiteTest, CopyHasItsOwnBoundaries)
{
    TSite site;
    site.SetProjectId(1);
    for (int32_t layerId : {21, 22, 23}) {
        auto layer = std::make_shared<TLayerDepth>(&site);
        layer->SetLayerId(layerId);
        site.AddLayerDepth(layer);
    }
    site.AddRockSoil(TRockSoilDepth());
    TSite copy(site);
    EXPECT_EQ(copy.GetId(), site.GetId());
    EXPECT_EQ(copy.GetProjectId(), 1);
    ASSERT_EQ(copy.GetLayerDepthCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy.GetLayerDepth(i), site.GetLayerDepth(i));
        EXPECT_EQ(copy.GetLayerDepth(i)->GetOwner(), &copy);
        EXPECT_EQ(copy.GetLayerDepth(i)->GetLayerId(), 21 + i);
        EXPECT_EQ(copy.GetLayerDepth(i)->GetId(), site.GetLayerDepth(i)->GetId());
    }
    EXPECT_EQ(copy.GetRockSoil(0).GetOwner(), &copy);
}

TEST_F(SiteTest, EnabledFollowsTheSiteAndItsProject)
{
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TProject* project = registry->GetProject(0);
    TSite* site = registry->AddSite(project->GetId());
    EXPECT_TRUE(site->IsEnabled());
    project->SetEnabled(false);
    EXPECT_FALSE(site->IsEnabled());
    project->SetEnabled(true);
    site->SetEnabled(false);
    EXPECT_FALSE(site->IsEnabled());
    site->SetEnabled(true);
    site->SetProjectId(9999); // no such project: counts as enabled
    EXPECT_TRUE(site->IsEnabled());
}
