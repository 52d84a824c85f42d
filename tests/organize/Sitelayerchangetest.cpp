// A site's layer change as it reaches the samples and the test data: after
// any run of changes (with rows and samples added between them, as the
// layer-depth dialog and a document built site by site do), the document
// saves as it does once every sample's layer and every item are derived
// again from scratch. A change that re-derived too little would leave a
// stale layer, a missing entry or an entry made later (with another id).

#include "Organizetestsupport.h"

#include "common/Savedentries.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "organize/Testdataitems.h"
#include "organize/Testdataobject.h"
#include "values/Depthrecord.h"

#include <functional>
#include <map>

namespace orgtest {
namespace {

constexpr int32_t kStrength = static_cast<int32_t>(test_data::ecTestDataType::unconfined_compression_strength);

// Every entry of a saved project by name.
std::map<QString, QByteArray> SavedEntries(const QString& path)
{
    return testsupport::SavedEntries(path);
}

// One step of a run: a site's layers replaced (layer index, lower depth),
// or a sample with its unconfined row added to a site, or a sample's layer
// set by hand.
struct Step {
    enum Kind { Layers, Sample, HandLayer } kind;
    int site;
    std::vector<std::pair<int, const char*>> bounds = {};
    const char* top = "";
    const char* bottom = "";
    const char* strength = "";
    int layer = 0;
};

class SiteLayerChangeTest : public OrganizeTest {
protected:
    void SetUp() override
    {
        OrganizeTest::SetUp();
        for (const char* name : {"Ac1", "As1", "Dg1"})
            layers.push_back(document()->GetStrataRegistry()->FindOrAddLayerByName(QString::fromLatin1(name))->GetId());
        for (const char* name : {"B-1", "B-2", "B-3"})
            sites.push_back(AddSite(QString::fromLatin1(name)));
        table = dynamic_cast<organize::TSimpleTest*>(organize()->GetOrCreateTest(QStringLiteral("A1216")));
        ASSERT_NE(table, nullptr);
    }

    void Run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            TSite* site = sites[static_cast<size_t>(step.site)];
            switch (step.kind) {
            case Step::Layers: {
                std::vector<quarn::TDepthIntObject> bounds;
                for (const auto& [layer, depth] : step.bounds) {
                    quarn::TDepthIntObject bound;
                    bound.Value = layers[static_cast<size_t>(layer)];
                    bound.Depth = quarn::TDepth(QString::fromLatin1(depth));
                    bounds.push_back(bound);
                }
                site->SetLayerDepths(bounds);
                break;
            }
            case Step::Sample: {
                TSampleId* sample = AddSample(site, QStringLiteral("T-%1").arg(++made), QString::fromLatin1(step.top),
                                              QString::fromLatin1(step.bottom));
                organize::TSimpleData* row = AddRow(*table, sample);
                row->SetValue(row->FindValueIndex(QStringLiteral("unconfined_compression_strength")),
                              Fix(QString::fromLatin1(step.strength), 2));
                last = sample;
                made_rows.push_back(row);
                made_samples.push_back(sample);
                break;
            }
            case Step::HandLayer:
                last->SetLayerId(layers[static_cast<size_t>(step.layer)]);
                break;
            }
        }
    }

    std::vector<int32_t> layers;
    std::vector<TSite*> sites;
    organize::TSimpleTest* table = nullptr;
    TSampleId* last = nullptr;
    int made = 0;
    std::vector<organize::TSimpleData*> made_rows;
    std::vector<TSampleId*> made_samples;
    TSampleId* bare = nullptr;
    FactoryScope unconfined{22, KeyedTest::Factory(QStringLiteral("A1216"), QStringLiteral("uniaxial_compression_test"),
                                                   {QStringLiteral("unconfined_compression_strength"),
                                                    QStringLiteral("sensitivity_ratio")})};
};

TEST_F(SiteLayerChangeTest, ARunOfChangesSavesAsAFullDerivationDoes)
{
    using K = Step::Kind;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"depths moved under samples",
         {{K::Layers, 0, {{0, "2.00"}, {1, "5.00"}}},
          {K::Sample, 0, {}, "1.00", "1.50", "40.00"},
          {K::Sample, 0, {}, "2.50", "3.00", "55.00"},
          {K::Layers, 0, {{0, "3.00"}, {1, "5.00"}}},
          {K::Layers, 0, {{0, "1.00"}, {1, "2.60"}}}}},
        {"layers added and removed",
         {{K::Layers, 0, {{0, "2.00"}}},
          {K::Sample, 0, {}, "3.00", "3.50", "61.00"},
          {K::Layers, 0, {{0, "2.00"}, {1, "4.00"}, {2, "8.00"}}},
          {K::Sample, 0, {}, "6.00", "7.00", "80.00"},
          {K::Layers, 0, {{1, "4.00"}}},
          {K::Layers, 0, {}}}},
        {"a site without layers beside one with",
         {{K::Sample, 1, {}, "1.00", "2.00", "20.00"},
          {K::Layers, 0, {{0, "2.00"}, {1, "5.00"}}},
          {K::Sample, 1, {}, "3.00", "4.00", "22.00"},
          {K::Layers, 0, {{0, "2.50"}, {1, "5.00"}}}}},
        {"samples on the boundaries and across one",
         {{K::Layers, 0, {{0, "2.00"}, {1, "5.00"}}},
          {K::Sample, 0, {}, "2.00", "3.00", "30.00"},
          {K::Sample, 0, {}, "1.00", "2.00", "31.00"},
          {K::Sample, 0, {}, "4.00", "6.00", "32.00"},
          {K::Sample, 0, {}, "", "", "33.00"},
          {K::Layers, 0, {{0, "3.00"}, {1, "4.00"}}}}},
        {"rows of one site added after its change, another site changed next",
         {{K::Layers, 0, {{0, "2.00"}, {1, "5.00"}}},
          {K::Sample, 0, {}, "1.00", "1.50", "40.00"},
          {K::Layers, 1, {{0, "1.00"}, {2, "6.00"}}},
          {K::Sample, 1, {}, "3.00", "3.50", "45.00"},
          {K::Layers, 2, {{1, "3.00"}}},
          {K::Sample, 2, {}, "1.00", "2.00", "50.00"},
          {K::Layers, 0, {{0, "2.20"}, {1, "5.00"}}}}},
        {"a layer set by hand, then another site changed",
         {{K::Layers, 0, {{0, "2.00"}, {1, "5.00"}}},
          {K::Sample, 0, {}, "", "", "40.00"},
          {K::HandLayer, 0, {}, "", "", "", 1},
          {K::Layers, 1, {{2, "4.00"}}},
          {K::Sample, 1, {}, "1.00", "2.00", "41.00"},
          {K::HandLayer, 1, {}, "", "", "", 0},
          {K::Layers, 2, {{0, "2.00"}}}}},
        {"the same layers again change nothing",
         {{K::Layers, 0, {{0, "2.00"}, {1, "5.00"}}},
          {K::Sample, 0, {}, "1.00", "1.50", "40.00"},
          {K::Layers, 0, {{0, "2.00"}, {1, "5.00"}}},
          {K::Layers, 1, {{0, "2.00"}, {1, "5.00"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each run on a document of its own, built the same way.
        RenewDefaultDocument();
        document()->Clear();
        layers.clear();
        sites.clear();
        made = 0;
        SetUp();
        Run(c.steps);
        const QString changed = tempPath(QStringLiteral("changed.gxr"));
        const QString derived = tempPath(QStringLiteral("derived.gxr"));
        ASSERT_TRUE(document()->SaveToFile(changed));
        GetCurrentSampleIdManager()->UpdateLayers();
        GetCurrentTestDataManager()->Refresh();
        ASSERT_TRUE(document()->SaveToFile(derived));
        const std::map<QString, QByteArray> before = SavedEntries(changed);
        const std::map<QString, QByteArray> after = SavedEntries(derived);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(before.size(), after.size());
        for (const auto& [name, bytes] : before) {
            // A refresh makes and drops an item for each code that has none,
            // which moves the highest id; nothing saved refers to those ids.
            if (name == u"id.xml")
                continue;
            const auto other = after.find(name);
            ASSERT_NE(other, after.end()) << name.toStdString();
            EXPECT_EQ(bytes, other->second) << name.toStdString();
        }
        // The run made entries: a document without them would pass for the
        // wrong reason.
        auto item = GetCurrentTestDataManager()->FindByType(kStrength);
        ASSERT_TRUE(item);
        EXPECT_GT(item->GetValueCount(), 0);
    }
}

TEST_F(SiteLayerChangeTest, AnItemWhoseSourceTestIsGoneKeepsItsEntriesEmptied)
{
    // No source is left, but the entries are still referred to: the item
    // keeps them, without values, and stays in the registry.
    Run({{Step::Layers, 0, {{0, "2.00"}}}, {Step::Sample, 0, {}, "1.00", "1.50", "40.00"}});
    TTestDataManager* registry = GetCurrentTestDataManager();
    registry->Refresh();
    auto item = std::dynamic_pointer_cast<TTestDataObject>(registry->FindByType(kStrength));
    ASSERT_TRUE(item);
    ASSERT_EQ(item->GetTestDataCount(), 1);
    const int32_t entryId = item->GetTestData(0)->GetId();
    organize()->Clear();
    Run({{Step::Layers, 0, {{0, "3.00"}}}});
    ASSERT_EQ(registry->FindByType(kStrength), item);
    EXPECT_TRUE(item->GetSources().empty());
    ASSERT_EQ(item->GetTestDataCount(), 1);
    EXPECT_EQ(item->GetTestData(0)->GetId(), entryId);
    EXPECT_EQ(item->GetTestData(0)->GetResult().Format(), QString());
}

TEST_F(SiteLayerChangeTest, AChangeMadeAfterARebuildReachesTheNextChangeOfAnotherSite)
{
    // Each change is made once every entry and layer stand, and another
    // site's layers change next: a rebuild that looked only at what it
    // thinks changed would keep the old value, entry or layer.
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const auto strengthOf = [](organize::TSimpleData* row) {
        return row->FindValueIndex(QStringLiteral("unconfined_compression_strength"));
    };
    const std::vector<Case> cases{
        {"a row's value",
         [&]() { made_rows[0]->SetValue(strengthOf(made_rows[0]), Fix(QStringLiteral("77.00"), 2)); }},
        {"a row's value by its text",
         [&]() { made_rows[1]->SetValueText(strengthOf(made_rows[1]), QStringLiteral("12.50")); }},
        {"a row rejected",
         [&]() {
             organize::TSimpleData* row = made_rows[0];
             row->SetIntValue(row->FindValueIndex(QStringLiteral("reject")), 1);
         }},
        {"a row's values through the value list",
         [&]() {
             organize::TSimpleData* row = made_rows[2];
             row->Values()[static_cast<size_t>(strengthOf(row))].SetValue(Fix(QStringLiteral("99.00"), 2));
         }},
        {"a row's values emptied", [&]() { made_rows[1]->ClearValues(); }},
        {"a row refreshed from its sample", [&]() { made_rows[0]->RefreshFromSample(); }},
        {"a row moved to another sample",
         [&]() { made_rows[0]->SetSampleId(made_samples[3]->GetId()); }},
        {"a row's sample cleared", [&]() { made_rows[1]->SetSampleId(quarn::NoValueInt); }},
        {"a row deleted", [&]() { table->DeleteData(0); }},
        {"the rows reordered, a sample's second row now first",
         [&]() {
             organize::TSimpleData* second = AddRow(*table, made_samples[0]);
             second->SetValue(strengthOf(second), Fix(QStringLiteral("11.00"), 2));
             table->MoveDataToEnd({0});
         }},
        {"the rows of the test dropped", [&]() { table->ClearDataList(); }},
        {"a row added for a sample that had none",
         [&]() {
             organize::TSimpleData* row = AddRow(*table, bare);
             row->SetValue(strengthOf(row), Fix(QStringLiteral("66.00"), 2));
         }},
        {"a row added for a sample that had one, after it",
         [&]() {
             organize::TSimpleData* row = AddRow(*table, made_samples[1]);
             row->SetValue(strengthOf(row), Fix(QStringLiteral("67.00"), 2));
         }},
        {"a new sample's row moved onto an old sample",
         [&]() {
             TSampleId* fresh = AddSample(sites[1], QStringLiteral("N-1"), QStringLiteral("4.00"),
                                            QStringLiteral("4.50"));
             organize::TSimpleData* row = AddRow(*table, fresh);
             row->SetValue(strengthOf(row), Fix(QStringLiteral("68.00"), 2));
             row->SetSampleId(bare->GetId());
         }},
        {"a sample's layer set by hand", [&]() { made_samples[0]->SetLayerId(layers[2]); }},
        {"a sample's depths moved",
         [&]() {
             made_samples[0]->SetDepthRange(quarn::TDepth(QStringLiteral("3.00")), quarn::TDepth(QStringLiteral("3.50")),
                                              layers[0]);
         }},
        {"a sample moved to another site",
         [&]() { made_samples[1]->SetSiteId(sites[1]->GetId()); }},
        {"a boundary's depth set directly",
         [&]() { sites[0]->GetLayerDepth(0)->SetLowerDepth(quarn::TDepth(QStringLiteral("1.20"))); }},
        {"a boundary's layer set directly",
         [&]() { sites[0]->GetLayerDepth(1)->SetLayerId(layers[2]); }},
        {"a boundary added",
         [&]() {
             auto boundary = std::make_shared<TLayerDepth>(sites[1]);
             boundary->SetLayerId(layers[2]);
             boundary->SetLowerDepth(quarn::TDepth(QStringLiteral("9.00")));
             sites[1]->AddLayerDepth(boundary);
         }},
        {"the samples of a site deleted",
         [&]() { GetCurrentSampleIdManager()->DeleteSamplesOfSite(sites[1]->GetId()); }},
        {"a site deleted", [&]() { GetCurrentProjectSiteManager()->DeleteSite(sites[1]->GetId()); }},
    };
    // The same run twice, on documents of their own: once as it comes, once
    // with every rebuild and every layer made in full (what is noted as a
    // change of everything); the saved files must be the same, ids and all.
    const auto run = [&](const Case& c, bool full, const QString& path) {
        RenewDefaultDocument();
        document()->Clear();
        layers.clear();
        sites.clear();
        made_rows.clear();
        made_samples.clear();
        made = 0;
        SetUp();
        Run({{Step::Layers, 0, {{0, "2.00"}, {1, "5.00"}}},
             {Step::Sample, 0, {}, "1.00", "1.50", "40.00"},
             {Step::Sample, 0, {}, "2.50", "3.00", "55.00"},
             {Step::Sample, 1, {}, "1.00", "2.00", "20.00"},
             {Step::Sample, 1, {}, "2.20", "2.40", "21.00"}});
        bare = AddSample(sites[0], QStringLiteral("bare"), QStringLiteral("0.50"), QStringLiteral("0.80"));
        // This change makes every entry and works out every layer.
        Run({{Step::Layers, 1, {{0, "1.50"}, {1, "4.00"}}}});
        auto item = GetCurrentTestDataManager()->FindByType(kStrength);
        ASSERT_TRUE(item);
        ASSERT_EQ(item->GetValueCount(), 4);
        c.change();
        if (full) {
            test_data_changes::NoteEverything();
            NoteSiteLayersChanged(nullptr);
        }
        Run({{Step::Layers, 2, {{1, "3.00"}}}});
        ASSERT_TRUE(document()->SaveToFile(path));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString changed = tempPath(QStringLiteral("changed.gxr"));
        const QString derived = tempPath(QStringLiteral("derived.gxr"));
        run(c, false, changed);
        run(c, true, derived);
        const std::map<QString, QByteArray> before = SavedEntries(changed);
        const std::map<QString, QByteArray> after = SavedEntries(derived);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(before.size(), after.size());
        for (const auto& [name, bytes] : before) {
            const auto other = after.find(name);
            ASSERT_NE(other, after.end()) << name.toStdString();
            EXPECT_EQ(bytes, other->second) << name.toStdString();
        }
    }
}

} // namespace
} // namespace orgtest
