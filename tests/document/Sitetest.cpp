// The site record: its element, reading leniently, copying, the change it
// announces and its enabled state.

#include "Documenttestsupport.h"
#include "Registrytestsupport.h"

#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "values/Numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace doctest;

namespace {

quarn::TDepth depth(double metres)
{
    return Depth(metres);
}

// Gives the names in document order, so one comparison with a list checks the order, the
// completeness and the absence of extra children.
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
    // Returns the site even when reading failed; only ok tells the two apart. The && keeps
    // LoadElement from running on text that did not parse.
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
    // The sites go while the holder's document is the current one; leaving them to the member
    // destructors would skip that selection. A caller's own pointer has to be gone by then, or its
    // site outlives the clear. The tests declare theirs after the reader, so they are released
    // first.
    ~SiteReader()
    {
        SetCurrentDataManager(holder_.Get());
        sites_.clear();
    }

private:
    // Declared before the sites, so it is destroyed after them.
    TDataManagerHolder holder_;
    std::vector<std::shared_ptr<TSite>> sites_;
};

// A site that notes the changes it announces to itself.
class NotingSite : public TSite {
public:
    // Notes the change first, then passes it on, so the base class still handles it as usual.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override
    {
        seen.push_back({kind, detail});
        EXPECT_EQ(sender, this);
        return TSite::OnChange(kind, detail, sender);
    }
    // Pairs of kind and detail, in the order they arrived.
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
    // Save adds its own "site" element below the node it is given, so the element is looked up
    // there.
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("site"));
    ASSERT_NE(element, nullptr);
    // Water level, elevation and angle were never set and the three lists are empty, yet each has
    // its element: a missing value does not remove the child.
    EXPECT_EQ(childNames(element),
              QStringList({"id", "tag", "name", "type", "enabled", "project_id", "layers", "rock_soils",
                           "rock_classifications", "water_level", "elevation", "angle"}));
    EXPECT_EQ(element->FindChild(QStringLiteral("type"))->text, QStringLiteral("boring"));
    EXPECT_EQ(element->FindChild(QStringLiteral("enabled"))->text, QStringLiteral("true"));
    EXPECT_EQ(element->FindChild(QStringLiteral("layers"))->GetCount(), 0);
    EXPECT_EQ(element->FindChild(QStringLiteral("rock_soils"))->GetCount(), 0);
    EXPECT_EQ(element->FindChild(QStringLiteral("rock_classifications"))->GetCount(), 0);
}

// Each field gets a value that differs from what a bare element yields, such as enabled false and
// type sounding, so a field lost on the way cannot pass as a default.
TEST_F(SiteTest, WrittenSiteReadsBackWithEveryField)
{
    TSite site;
    site.SetName(QStringLiteral("B-2"));
    site.SetType(ecSiteType::sounding);
    site.SetEnabled(false);
    // The id is only carried through; the test makes no project for it.
    site.SetProjectId(7);
    site.SetElevation(quarn::TMeter(12.5));
    site.SetAngle(90);
    site.SetWaterLevel(depth(3.25));
    // A layer boundary is shared and gets its owner when made. Rock soils and classifications are
    // handed over by value and made without one.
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
    // Going through text means the second site shares nothing with the tree the first one wrote.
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
    // The tag was not set above; it comes from the boundary itself and differs from the element
    // name "layer".
    EXPECT_EQ(back->GetLayerDepth(0)->GetTag(), QStringLiteral("layer_depth"));
    EXPECT_EQ(back->GetLayerDepth(0)->GetOwner(), back.get());
    ASSERT_EQ(back->GetRockSoilCount(), 1);
    EXPECT_EQ(back->GetRockSoil(0).GetName(), QStringLiteral("砂質シルト"));
    EXPECT_EQ(back->GetRockSoil(0).GetType(), ecRockSoilType::silt);
    // The soil was made without an owner, so reading must have set it to the new site.
    EXPECT_EQ(back->GetRockSoil(0).GetOwner(), back.get());
    ASSERT_EQ(back->GetRockClassificationCount(), 1);
    EXPECT_EQ(back->GetRockClassification(0).GetClassifications(), QStringLiteral("CM"));
}

// Reading forgives everything tried here except a missing project reference: unknown words and
// broken numbers become "unknown" or no value, and unusable list entries are dropped.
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
    // The angle is a plain double, so its absence is the marker value itself and not an IsNoValue
    // answer.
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
    // Type names are matched with their case: "boring" is the written form, "Boring" is not
    // recognised.
    EXPECT_EQ(odd->GetType(), ecSiteType::unknown);
    // Of the layer ids 10, none and 12, the first and last remain and move together to indexes 0
    // and 1.
    ASSERT_EQ(odd->GetLayerDepthCount(), 2);
    EXPECT_EQ(odd->GetLayerDepth(0)->GetLayerId(), 10);
    EXPECT_EQ(odd->GetLayerDepth(1)->GetLayerId(), 12);
    // The foreign element among the rock soils is skipped without failing the site.
    ASSERT_EQ(odd->GetRockSoilCount(), 1);
    EXPECT_EQ(odd->GetRockSoil(0).GetType(), ecRockSoilType::sand);
    EXPECT_EQ(odd->GetAngle(), quarn::NoValueDouble);
    quarn::TXmlData xml(true);
    ASSERT_TRUE(odd->Save(xml.GetRoot()));
    // The unrecognised word is not kept: saving writes the type the site now has.
    EXPECT_EQ(xml.GetRoot()->FindChild(QStringLiteral("site"))->FindChild(QStringLiteral("type"))->text,
              QStringLiteral("unknown"));

    // An id and a name do not make up for the missing project_id, so the whole element is refused.
    reader.Read(QStringLiteral("<site><id>8</id><name>B-9</name></site>"), ok);
    EXPECT_FALSE(ok);
}

TEST_F(SiteTest, WaterLevelAndElevationAnnounceOnlyRealChanges)
{
    // The site notes its own announcements, so no registry or document listener is needed to see
    // them.
    NotingSite site;
    site.SetWaterLevel(quarn::TDepth()); // no value equals no value
    site.SetElevation(quarn::TMeter());
    EXPECT_TRUE(site.seen.empty());
    site.SetWaterLevel(depth(2.5));
    // A water level change arrives as kind 2 with detail 7, exactly once.
    EXPECT_EQ(site.seen, (std::vector<std::pair<int, int>>{{2, 7}}));
    // Setting an equal value must stay silent, so the count remains at one.
    site.SetWaterLevel(depth(2.5));
    EXPECT_EQ(site.seen.size(), 1u);
    site.SetElevation(quarn::TMeter(10.0));
    site.SetElevation(quarn::TMeter(10.0));
    // One entry for the water level and one for the elevation; the second, equal elevation added
    // none.
    EXPECT_EQ(site.seen.size(), 2u);
}

// A copy keeps the ids but owns separate boundary objects. If it shared them, a change to one site
// would show in the other.
TEST_F(SiteTest, CopyHasItsOwnBoundaries)
{
    TSite site;
    site.SetProjectId(1);
    // Consecutive layer ids let the loop below expect 21 + i at index i, which checks the order as
    // well.
    for (int32_t layerId : {21, 22, 23}) {
        auto layer = std::make_shared<TLayerDepth>(&site);
        layer->SetLayerId(layerId);
        site.AddLayerDepth(layer);
    }
    site.AddRockSoil(TRockSoilDepth());
    TSite copy(site);
    // The copy stands for the same record, so it takes over the id and gets no new one.
    EXPECT_EQ(copy.GetId(), site.GetId());
    EXPECT_EQ(copy.GetProjectId(), 1);
    ASSERT_EQ(copy.GetLayerDepthCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy.GetLayerDepth(i), site.GetLayerDepth(i));
        // The owner has to be set anew for the copy; copying the pointer along would leave it
        // aimed at the source site.
        EXPECT_EQ(copy.GetLayerDepth(i)->GetOwner(), &copy);
        EXPECT_EQ(copy.GetLayerDepth(i)->GetLayerId(), 21 + i);
        EXPECT_EQ(copy.GetLayerDepth(i)->GetId(), site.GetLayerDepth(i)->GetId());
    }
    // The same holds for rock soils, although they are kept by value.
    EXPECT_EQ(copy.GetRockSoil(0).GetOwner(), &copy);
}

// IsEnabled joins the site's own flag with that of its project; either one being off is enough to
// disable the site.
TEST_F(SiteTest, EnabledFollowsTheSiteAndItsProject)
{
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TProject* project = registry->GetProject(0);
    TSite* site = registry->AddSite(project->GetId());
    EXPECT_TRUE(site->IsEnabled());
    project->SetEnabled(false);
    EXPECT_FALSE(site->IsEnabled());
    // The project goes back on first, so the next answer depends on the site's flag alone.
    project->SetEnabled(true);
    site->SetEnabled(false);
    EXPECT_FALSE(site->IsEnabled());
    site->SetEnabled(true);
    site->SetProjectId(9999); // no such project: counts as enabled
    EXPECT_TRUE(site->IsEnabled());
}

// The prefix is the project's tag, else its name, in square brackets. Without either, a fixed text
// in round brackets says that the survey name is unknown.
TEST_F(SiteTest, DisplayNameNamesTheProjectByTagOrName)
{
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TProject* project = registry->AddProject();
    TSite* site = registry->AddSite(project->GetId());
    site->SetName(QStringLiteral("B-1"));
    EXPECT_EQ(site->GetProject(), project);
    EXPECT_EQ(site->GetDisplayName(), QStringLiteral("(調査名不明)B-1")); // no tag, no name
    project->SetName(QStringLiteral("N"));
    EXPECT_EQ(site->GetDisplayName(), QStringLiteral("[N]B-1"));
    project->SetTag(QStringLiteral("T"));
    EXPECT_EQ(site->GetDisplayName(), QStringLiteral("[T]B-1"));
    // An id without a project gives the same text as a project without tag and name.
    site->SetProjectId(987654);
    EXPECT_EQ(site->GetProject(), nullptr);
    EXPECT_EQ(site->GetDisplayName(), QStringLiteral("(調査名不明)B-1"));
}

// With boundaries at 5 and 10, the first boundary strictly deeper than the top decides. The bottom
// may reach that boundary but not pass it.
TEST_F(SiteTest, LayerOfADepthRange)
{
    const int32_t a = NewLayerId();
    const int32_t b = NewLayerId();
    const int32_t c = NewLayerId();
    TSite site;
    // Boundaries are given by their lower depth: a reaches down to 5, b from there to 10.
    ASSERT_TRUE(site.SetLayerDepths(Records({{a, 5.0}, {b, 10.0}})));
    const quarn::TDepth none;
    struct Case {
        double top;
        double bottom;
        int32_t layer;
    };
    // For 5 to 7 the boundary at 5 is not deeper than the top, so b at 10 decides and holds 7. For
    // 4 to 6 the boundary at 5 decides and 6 passes it, so there is no layer, although b would
    // hold the bottom.
    const Case cases[] = {
        {0.0, 5.0, a},
        {-1.0, 2.0, a},
        {5.0, 7.0, b},
        {4.0, 6.0, quarn::NoValueInt},
        {10.0, 12.0, quarn::NoValueInt},
        {5.0, 10.0, b},
        {9.99, 10.0, b},
        {12.0, 11.0, quarn::NoValueInt},
        {3.0, 1.0, a}, // top and bottom are not checked against each other
    };
    for (const Case& k : cases)
        EXPECT_EQ(site.GetLayerIdForRange(Depth(k.top), Depth(k.bottom)), k.layer) << k.top << "-" << k.bottom;
    // An undefined depth counts as above every defined one.
    EXPECT_EQ(site.GetLayerIdForRange(none, none), a);
    // The undefined top falls into a, but the bottom at 7 passes the boundary at 5.
    EXPECT_EQ(site.GetLayerIdForRange(none, Depth(7.0)), quarn::NoValueInt);

    // A boundary without depth never receives a range.
    TSite undefinedFirst;
    EXPECT_FALSE(undefinedFirst.SetLayerDepths({})); // nothing to replace
    auto boundary = std::make_shared<TLayerDepth>(&undefinedFirst);
    boundary->SetLayerId(c);
    // Added directly and without a depth, so this boundary comes first in the list with no value.
    undefinedFirst.AddLayerDepth(boundary);
    auto second = std::make_shared<TLayerDepth>(&undefinedFirst);
    second->SetLayerId(a);
    second->SetLowerDepth(Depth(5.0));
    undefinedFirst.AddLayerDepth(second);
    // Even an undefined range passes over c and falls to a, whose boundary at 5 is the first with
    // a depth.
    EXPECT_EQ(undefinedFirst.GetLayerIdForRange(none, none), a);
    EXPECT_EQ(undefinedFirst.GetLayerIdForRange(Depth(1.0), Depth(2.0)), a);

    TSite bare;
    // Without boundaries there is no layer to name, whatever the range.
    EXPECT_EQ(bare.GetLayerIdForRange(Depth(0.0), Depth(1.0)), quarn::NoValueInt);
    EXPECT_EQ(bare.GetLayerIdForRange(none, none), quarn::NoValueInt);
}

TEST_F(SiteTest, SetLayerDepthsKeepsBoundariesOfTheirLayerAndNotifiesOnce)
{
    // The recording organized-test registry hears the document's notices.
    SetOrganizeRegistryFactory([](TDataManager* owner) { return std::make_shared<FakeOrganize>(owner); });
    // The factory is set first, so that the renewed document is built with the recording registry.
    RenewDefaultDocument();
    const int32_t a = NewLayerId();
    const int32_t b = NewLayerId();
    const int32_t c = NewLayerId();
    TSite* site =
        document()->GetProjectSiteManager()->AddSite(document()->GetProjectSiteManager()->GetProject(0)->GetId());
    const std::string notice = "organize.BroadcastSiteChanged(2," + std::to_string(site->GetId()) + ")";
    // Counts only this site's notice; other recorded calls do not disturb the result.
    const auto notices = [&notice] { return std::count(calls().begin(), calls().end(), notice); };

    ASSERT_TRUE(site->SetLayerDepths(Records({{a, 5.0}, {b, 10.0}})));
    TLayerDepth* first = site->GetLayerDepth(0);
    TLayerDepth* second = site->GetLayerDepth(1);
    // The ids are kept as numbers because the objects may go: once b is left out below, only
    // secondId may still be used, not the pointer.
    const int32_t firstId = first->GetId();
    const int32_t secondId = second->GetId();
    EXPECT_EQ(first->GetOwner(), site);
    EXPECT_NE(firstId, secondId);

    calls().clear();
    // Equal records change nothing, which the false result and the missing notice both report.
    EXPECT_FALSE(site->SetLayerDepths(Records({{a, 5.0}, {b, 10.0}})));
    EXPECT_EQ(notices(), 0);

    // One depth changed: the same objects and ids, the new depth, one notice.
    EXPECT_TRUE(site->SetLayerDepths(Records({{a, 5.0}, {b, 12.5}})));
    EXPECT_EQ(notices(), 1);
    ASSERT_EQ(site->GetLayerDepthCount(), 2);
    EXPECT_EQ(site->GetLayerDepth(0), first);
    EXPECT_EQ(site->GetLayerDepth(1), second);
    EXPECT_EQ(second->GetId(), secondId);
    EXPECT_DOUBLE_EQ(second->GetLowerDepth().GetValue(), 12.5);

    // Another order: rebuilt from the same objects.
    EXPECT_TRUE(site->SetLayerDepths(Records({{b, 3.0}, {a, 8.0}})));
    EXPECT_EQ(site->GetLayerDepth(0), second);
    EXPECT_EQ(site->GetLayerDepth(1), first);

    // A layer met twice takes its boundary once, then a new one; a boundary
    // left over goes with its id.
    EXPECT_TRUE(site->SetLayerDepths(Records({{a, 2.0}, {c, 4.0}, {a, 6.0}})));
    ASSERT_EQ(site->GetLayerDepthCount(), 3);
    EXPECT_EQ(site->GetLayerDepth(0), first);
    EXPECT_NE(site->GetLayerDepth(2), first);
    EXPECT_EQ(site->GetLayerDepth(2)->GetLayerId(), a);
    EXPECT_EQ(site->GetLayerDepth(2)->GetOwner(), site);
    EXPECT_EQ(document()->GetIdManager()->FindObject(secondId), nullptr);
    quarn::TXmlData xml(true);
    ASSERT_TRUE(site->Save(xml.GetRoot()));
    quarn::TXmlNode* layers = xml.GetRoot()->FindChild(QStringLiteral("site"))->FindChild(QStringLiteral("layers"));
    ASSERT_EQ(layers->GetCount(), 3);
    QStringList stored;
    for (int i = 0; i < layers->GetCount(); ++i)
        stored.append(layers->GetChild(i)->FindChild(QStringLiteral("id"))->text);
    // Three ids must remain after duplicates are removed, so the second boundary of a did not
    // inherit the id of the first.
    stored.removeDuplicates();
    EXPECT_EQ(stored.size(), 3);

    calls().clear();
    // An empty list is a real change here, unlike on the site above that had no boundaries to
    // begin with.
    EXPECT_TRUE(site->SetLayerDepths({})); // all go
    EXPECT_EQ(site->GetLayerDepthCount(), 0);
    EXPECT_EQ(document()->GetIdManager()->FindObject(firstId), nullptr);
    EXPECT_EQ(notices(), 1);
}

// The expected elevation is the collar minus depth times |sin(angle)|. An angle of 0 is the
// exception and counts as vertical: 12.5 - 3 gives 9.5, where the sine would leave 12.5. At 30
// degrees it is 12.5 - 3 * 0.5 = 11.
TEST_F(SiteTest, ElevationOfADepth)
{
    struct Case {
        double elevation; // NaN: none
        double angle;     // NoValueDouble: none
        double depth;     // NaN: none
        double expected;  // NoValueDouble: none
    };
    // NaN only marks a gap in the table for elevation and depth; it is never handed to the site
    // for those two. In the angle column it is passed on as a real input.
    const double none = std::nan("");
    const Case cases[] = {
        // Vertical borings, as deliveries give them.
        {12.5, 0.0, 3.0, 9.5},
        {12.5, 90.0, 3.0, 9.5},
        {12.5, -90.0, 3.0, 9.5},
        {12.5, 0.0, 0.0, 12.5},
        // Inclined ones run down from the collar whatever the angle's sign.
        {12.5, 30.0, 3.0, 11.0},
        {12.5, -30.0, 3.0, 11.0},
        {12.5, 8.0, 3.0, 12.5 - 3.0 * std::sin(8.0 * M_PI / 180.0)},
        {12.5, 45.0, 3.0, 12.5 - 3.0 * std::sin(45.0 * M_PI / 180.0)},
        {12.5, 270.0, 3.0, 9.5},
        {12.5, 262.0, 3.0, 12.5 - 3.0 * std::fabs(std::sin(262.0 * M_PI / 180.0))},
        {12.5, 299.0, 3.0, 12.5 - 3.0 * std::fabs(std::sin(299.0 * M_PI / 180.0))},
        {-4.25, 86.0, 10.0, -4.25 - 10.0 * std::sin(86.0 * M_PI / 180.0)},
        // Nothing guesses a value that is not there.
        {12.5, std::numeric_limits<double>::quiet_NaN(), 3.0, quarn::NoValueDouble},
        {12.5, std::numeric_limits<double>::infinity(), 3.0, quarn::NoValueDouble},
        {12.5, quarn::NoValueDouble, 3.0, quarn::NoValueDouble},
        {none, -90.0, 3.0, quarn::NoValueDouble},
        {12.5, -90.0, none, quarn::NoValueDouble},
    };
    for (const Case& k : cases) {
        TSite site;
        // Without a value the setter is not called, so the site keeps its initial state of no
        // elevation.
        if (!std::isnan(k.elevation))
            site.SetElevation(quarn::TMeter(k.elevation));
        site.SetAngle(k.angle);
        const double got = site.DepthToElevation(std::isnan(k.depth) ? quarn::TDepth() : Depth(k.depth));
        // The missing value is an exact marker, so it is compared without tolerance.
        if (k.expected == quarn::NoValueDouble)
            EXPECT_EQ(got, quarn::NoValueDouble) << k.elevation << " " << k.angle << " " << k.depth;
        else {
            EXPECT_NEAR(got, k.expected, 1e-9) << k.elevation << " " << k.angle << " " << k.depth;
            // Never above the collar, never deeper below it than the depth.
            EXPECT_LE(got, k.elevation + 1e-12);
            // Both bounds follow from |sin(angle)| lying between 0 and 1; the small margin absorbs
            // rounding.
            EXPECT_GE(got, k.elevation - k.depth - 1e-12);
        }
    }
}
