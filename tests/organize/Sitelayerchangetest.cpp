// A site's layer change as it reaches the samples and the test data: after
// any run of changes (with rows and samples added between them, as the
// layer-depth dialog and a document built site by site do), the document
// saves as it does once every sample's layer and every item are derived
// again from scratch. A change that re-derived too little would leave a
// stale layer, a missing entry or an entry made later (with another id).

#include "Organizetestsupport.h"

#include "common/Savedentries.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "organize/Testdataitems.h"
#include "organize/Testdataobject.h"
#include "values/Depthrecord.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>

namespace orgtest {
namespace {

constexpr int32_t kStrength = static_cast<int32_t>(test_data::ecTestDataType::unconfined_compression_strength);

// Every entry of a saved project by name.
std::map<QString, QByteArray> SavedEntries(const QString& path)
{
    return testsupport::SavedEntries(path);
}

// The two saved projects hold the same entries, byte for byte; skipped: an
// entry left out of the comparison.
void ExpectSameSaves(const QString& first, const QString& second, const QString& skipped = QString())
{
    const std::map<QString, QByteArray> before = SavedEntries(first);
    const std::map<QString, QByteArray> after = SavedEntries(second);
    // Two empty maps would compare as equal, so a save that produced nothing has to fail here.
    ASSERT_FALSE(before.empty());
    // The loop below walks the first save only; an entry found in the second alone shows up
    // through the counts. The skipped entry still counts, so it must exist in both or in neither.
    EXPECT_EQ(before.size(), after.size());
    for (const auto& [name, bytes] : before) {
        if (!skipped.isEmpty() && name == skipped)
            continue;
        const auto other = after.find(name);
        // Has to be an ASSERT: the next line reads through the iterator, which must not be the end
        // of the map.
        ASSERT_NE(other, after.end()) << name.toStdString();
        EXPECT_EQ(bytes, other->second) << name.toStdString();
    }
}

// One step of a run: a site's layers replaced (layer index, lower depth),
// or a sample with its unconfined row added to a site, or a sample's layer
// set by hand.
struct Step {
    // The kind decides which fields Run reads: Layers uses site and bounds, Sample uses site, top,
    // bottom and strength, and HandLayer uses layer and acts on the sample made last.
    enum Kind { Layers, Sample, HandLayer } kind;
    int site;
    // The first number is an index into the fixture's layers, not a layer id. {{0, "2.00"}, {1,
    // "5.00"}} puts the first layer down to 2.00 and the second from there to 5.00.
    std::vector<std::pair<int, const char*>> bounds = {};
    const char* top = "";
    const char* bottom = "";
    const char* strength = "";
    int layer = 0;
};

// The fixture holds plain pointers to sites, rows and samples of the current document. A test that
// renews the document must empty the lists it indexes and call SetUp again before it uses them.
class SiteLayerChangeTest : public OrganizeTest {
protected:
    void SetUp() override
    {
        OrganizeTest::SetUp();
        // The order here gives the indices that the steps use: 0 is Ac1, 1 is As1, 2 is Dg1. The
        // loop appends, so a second SetUp without clearing would leave index 0 on the earlier
        // document's layer.
        for (const char* name : {"Ac1", "As1", "Dg1"})
            layers.push_back(document()->GetStrataRegistry()->FindOrAddLayerByName(QString::fromLatin1(name))->GetId());
        for (const char* name : {"B-1", "B-2", "B-3"})
            sites.push_back(AddSite(QString::fromLatin1(name)));
        table = dynamic_cast<organize::TSimpleTest*>(organize()->GetOrCreateTest(QStringLiteral("A1216")));
        ASSERT_NE(table, nullptr);
    }

    // Carries the steps out in order on the current document. Several calls continue one another:
    // the sample numbering, the last sample and the lists of made rows all carry over from the
    // call before.
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            // Looked up for every kind of step, so a HandLayer step needs a valid site index as
            // well, although it does not use the site.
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
                // Called with an empty vector when the step has no bounds, which is how a run
                // takes all layers off a site.
                site->SetLayerDepths(bounds);
                break;
            }
            case Step::Sample: {
                TSampleId* sample = AddSample(site, QStringLiteral("T-%1").arg(++made), QString::fromLatin1(step.top),
                                              QString::fromLatin1(step.bottom));
                organize::TSimpleData* row = AddRow(*table, sample);
                row->SetValue(row->FindValueIndex(QStringLiteral("unconfined_compression_strength")),
                              Fix(QString::fromLatin1(step.strength), 2));
                // A HandLayer step works on this sample, so it needs a Sample step somewhere
                // before it. The two lists below grow together: made_rows[i] is the row made for
                // made_samples[i].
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
    // A sample without a row. It is set only by the test that makes a change after a rebuild, and
    // is null in the others.
    TSampleId* bare = nullptr;
    // As a member it is constructed before SetUp first runs and lasts as long as the fixture, so
    // it covers every later SetUp that asks for test A1216 on a renewed document.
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
    // In the first case the sample at 1.00 to 1.50 lies above the first boundary while that is at
    // 2.00 or 3.00, and below it once it moves to 1.00. The sample at 2.50 to 3.00 lies in the
    // second layer, then in the first, and at last across the boundary at 2.60.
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
        // SetUp only appends to these lists; left full, they would have the steps pick layers and
        // sites of the previous case's document.
        layers.clear();
        sites.clear();
        made = 0;
        SetUp();
        Run(c.steps);
        const QString changed = tempPath(QStringLiteral("changed.gxr"));
        const QString derived = tempPath(QStringLiteral("derived.gxr"));
        // Saved before the full derivation, which works on this same document in place; afterwards
        // the state that the changes left would be gone.
        ASSERT_TRUE(document()->SaveToFile(changed));
        GetCurrentSampleIdManager()->UpdateLayers();
        GetCurrentTestDataManager()->Refresh();
        ASSERT_TRUE(document()->SaveToFile(derived));
        // A refresh makes and drops an item for each code that has none,
        // which moves the highest id; nothing saved refers to those ids.
        ExpectSameSaves(changed, derived, QStringLiteral("id.xml"));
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
    // Makes the entry exist before its source goes, so that there is an id to compare with later.
    registry->Refresh();
    auto item = std::dynamic_pointer_cast<TTestDataObject>(registry->FindByType(kStrength));
    ASSERT_TRUE(item);
    ASSERT_EQ(item->GetTestDataCount(), 1);
    const int32_t entryId = item->GetTestData(0)->GetId();
    // The steps that follow may only change layers: a Sample step would add its row through the
    // table pointer, which was fetched before this clear.
    organize()->Clear();
    // No refresh is called for here. The layer change itself has to bring the item up to date with
    // the sources that are gone.
    Run({{Step::Layers, 0, {{0, "3.00"}}}});
    // Compares the pointers, so an item dropped and made anew under the same type would fail, even
    // with equal contents.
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
        // Runs only when called, and captures the fixture by reference. The cases can therefore be
        // listed once, before their documents exist, and each one acts on the rows and samples of
        // whichever document is current.
        std::function<void()> change;
    };
    const auto strengthOf = [](organize::TSimpleData* row) {
        return row->FindValueIndex(QStringLiteral("unconfined_compression_strength"));
    };
    // Indices used below: rows and samples 0 and 1 belong to the first site (40.00 at 1.00 to
    // 1.50, 55.00 at 2.50 to 3.00), 2 and 3 to the second (20.00 at 1.00 to 2.00, 21.00 at 2.20 to
    // 2.40). The third site has no samples from the run.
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
             // Writes through the list that the row hands out and not through a setter of the row,
             // so a change noticed only in the row's setters would be missed.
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
             // The rows stand as 40, 55, 20, 21, 11 before the move and as 55, 20, 21, 11, 40
             // after it, so the first sample now meets its 11.00 row before its 40.00 row.
             table->MoveDataToEnd({0});
         }},
        {"the rows of the test dropped", [&]() { table->ClearDataList(); }},
        {"a row added for a sample that had none",
         [&]() {
             // No entry exists for this sample yet, so the next rebuild has to make one and not
             // merely update those that stand.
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
             // The sample is made after all others and its row is moved away at once, so the row
             // is new while the sample it ends on is old.
             TSampleId* fresh = AddSample(sites[1], QStringLiteral("N-1"), QStringLiteral("4.00"),
                                            QStringLiteral("4.50"));
             organize::TSimpleData* row = AddRow(*table, fresh);
             row->SetValue(strengthOf(row), Fix(QStringLiteral("68.00"), 2));
             row->SetSampleId(bare->GetId());
         }},
        {"a sample's layer set by hand", [&]() { made_samples[0]->SetLayerId(layers[2]); }},
        {"a sample's depths moved",
         [&]() {
             // The range lies between the boundaries at 2.00 and 5.00, in the second layer, while
             // the layer handed over is the first. The test does not say which should win, only
             // that both runs agree.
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
             // Filled in before it joins the site, so AddLayerDepth brings in a finished boundary.
             // Its 9.00 lies below the site's 1.50 and 4.00, which keeps the depths ascending.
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
        // The changes index these lists from 0, so rows of the previous run must not stand in
        // front of the new ones.
        made_rows.clear();
        made_samples.clear();
        made = 0;
        SetUp();
        Run({{Step::Layers, 0, {{0, "2.00"}, {1, "5.00"}}},
             {Step::Sample, 0, {}, "1.00", "1.50", "40.00"},
             {Step::Sample, 0, {}, "2.50", "3.00", "55.00"},
             {Step::Sample, 1, {}, "1.00", "2.00", "20.00"},
             {Step::Sample, 1, {}, "2.20", "2.40", "21.00"}});
        // Made through AddSample and not by a step, so it gets no row and enters neither list; the
        // indices 0 to 3 stay those of the four samples above.
        bare = AddSample(sites[0], QStringLiteral("bare"), QStringLiteral("0.50"), QStringLiteral("0.80"));
        // This change makes every entry and works out every layer.
        Run({{Step::Layers, 1, {{0, "1.50"}, {1, "4.00"}}}});
        auto item = GetCurrentTestDataManager()->FindByType(kStrength);
        ASSERT_TRUE(item);
        // Four rows give four entries, and the bare sample gives none. This fixes the starting
        // point: every entry stands before the change is made.
        ASSERT_EQ(item->GetValueCount(), 4);
        c.change();
        // Noted after the change and before the next layer change, so that the rebuild which picks
        // the change up is the one done in full.
        if (full) {
            test_data_changes::NoteEverything();
            NoteSiteLayersChanged(nullptr);
        }
        // The third site has no samples of its own here, so this step adds no difference: it only
        // sets off the rebuild that must notice what c.change() did.
        Run({{Step::Layers, 2, {{1, "3.00"}}}});
        ASSERT_TRUE(document()->SaveToFile(path));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString changed = tempPath(QStringLiteral("changed.gxr"));
        const QString derived = tempPath(QStringLiteral("derived.gxr"));
        run(c, false, changed);
        run(c, true, derived);
        // Nothing is left out, the highest id included: both documents went through the same
        // calls, so they must have handed out the same ids.
        ExpectSameSaves(changed, derived);
    }
}

// A long run of random user changes (fixed seed), once as it comes and once
// with every step noted as a change of everything, so that each rebuild and
// each sample layer is made in full: after every step the samples' layers
// and every item's entries (ids, samples, rows, values) must agree, and at
// the end the saved files. Samples of three tests (two feeding the same item
// through different sources), sites and layers added and removed, hand-set
// layers and the log of row changes overrun between two rebuilds.
class SiteLayerChangeRunTest : public SiteLayerChangeTest {
protected:
    // A test together with the key of the value that the run sets in its rows.
    struct Source {
        organize::TSimpleTest* test = nullptr;
        QString key;
    };

    // Writes the current document's state as text: first a line for each sample, then one for each
    // entry, in the order in which the managers hold them. The vectors are compared whole, so a
    // different order counts as a difference. The ids are part of the lines, which shows an entry
    // that was dropped and made again.
    static std::vector<std::string> Snapshot()
    {
        std::vector<std::string> lines;
        TSampleIdManager* samples = GetCurrentSampleIdManager();
        for (int i = 0; i < samples->GetSampleCount(); ++i) {
            const TSampleId* sample = samples->GetSample(i);
            lines.push_back(QStringLiteral("sample %1 site %2 layer %3")
                                .arg(sample->GetId())
                                .arg(sample->GetSiteId())
                                .arg(sample->GetLayerId())
                                .toStdString());
        }
        TTestDataManager* items = GetCurrentTestDataManager();
        for (int i = 0; i < items->GetCount(); ++i) {
            auto* item = dynamic_cast<TTestDataObject*>(items->GetItem(i));
            if (!item)
                continue;
            for (int k = 0; k < item->GetTestDataCount(); ++k) {
                const TTestData* entry = item->GetTestData(k);
                lines.push_back(QStringLiteral("item %1 entry %2 sample %3 row %4 value %5 reject %6")
                                    .arg(item->GetTestDataType())
                                    .arg(entry->GetId())
                                    .arg(entry->GetSampleId())
                                    .arg(entry->GetDataId())
                                    .arg(entry->GetResult().Format())
                                    .arg(entry->IsRejected())
                                    .toStdString());
            }
        }
        return lines;
    }

    // The run; the snapshot after each step goes to steps, the saved
    // document to path.
    void RunRandom(uint32_t seed, int count, bool full, std::vector<std::vector<std::string>>& steps,
                   std::vector<std::string>& names, const QString& path)
    {
        RenewDefaultDocument();
        document()->Clear();
        layers.clear();
        sites.clear();
        made = 0;
        SetUp();
        // Fetched again at every step: a take-in replaces the registries.
        std::vector<Source> sources;
        TProjectSiteManager* registry = nullptr;
        TSampleIdManager* samples = nullptr;
        TLayerManager* strata = nullptr;
        const auto bind = [&]() {
            table = dynamic_cast<organize::TSimpleTest*>(organize()->GetOrCreateTest(QStringLiteral("A1216")));
            // The A1216 test has to stay first: the take-in step uses sources[0] for the key of
            // the row it adds to the copy.
            sources = {{table, QStringLiteral("unconfined_compression_strength")}};
            for (const char* code : {"A1203", "A1225"}) {
                sources.push_back(
                    {dynamic_cast<organize::TSimpleTest*>(organize()->GetOrCreateTest(QString::fromLatin1(code))),
                     QStringLiteral("water_content")});
            }
            registry = GetCurrentProjectSiteManager();
            samples = GetCurrentSampleIdManager();
            strata = &document()->GetStrataRegistry()->GetLayerManager();
        };
        bind();
        // Checked once, after the first bind. The binds inside the loop repeat the same casts
        // without a check.
        for (const Source& source : sources)
            ASSERT_NE(source.test, nullptr);
        // Two runs with one seed make the same choices only while they draw the same numbers in
        // the same order. No draw may therefore depend on whether the run is the full one.
        std::mt19937 random(seed);
        // Zero choices give 0 without a draw, which avoids a remainder by zero. That 0 is no valid
        // index into an empty list, so callers check for emptiness first.
        const auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(random() % n); };
        // Counts in half metres: depth(5) is "2.50".
        const auto depth = [](int halfMeters) { return quarn::TDepth(QString::number(0.5 * halfMeters, 'f', 2)); };
        const auto randomSite = [&]() {
            return registry->GetSite(static_cast<int>(pick(size_t(registry->GetSiteCount()))));
        };
        const auto randomLayer = [&]() {
            return strata->GetLayerCount()
                       ? strata->GetLayer(static_cast<int>(pick(size_t(strata->GetLayerCount()))))->GetId()
                       : kNoValue;
        };
        const auto randomSample = [&]() -> TSampleId* {
            return samples->GetSampleCount()
                       ? samples->GetSample(static_cast<int>(pick(size_t(samples->GetSampleCount()))))
                       : nullptr;
        };
        const auto setValue = [&](const Source& source, organize::TSimpleData* row, int value) {
            const int32_t index = row->FindValueIndex(source.key);
            if (index >= 0)
                row->SetValueText(index, QString::number(value));
        };
        // Values run from 10 to 99, since the remainder lies between 0 and 89.
        const auto addRow = [&](const Source& source, TSampleId* sample) {
            organize::TSimpleData* row = AddRow(*source.test, sample);
            setValue(source, row, int(random() % 90) + 10);
        };
        // Shared by added and renamed layers, so each new name is used once in a run. A name that
        // came back would make FindOrAddLayerByName return an existing layer.
        int layerNames = 0;
        for (int step = 0; step < count; ++step) {
            bind();
            // Uses no random number, so the full run stays in step with the other. It comes before
            // the change, so everything rebuilt during the step is already made in full.
            if (full) {
                test_data_changes::NoteEverything();
                NoteSiteLayersChanged(nullptr);
            }
            // The limits below add up: under 25 changes layers, 25 to 36 adds a sample, and so on.
            // A branch whose condition fails passes the roll on to the next ones: with no samples,
            // a roll of 40 falls through to the row changes under 80.
            const uint32_t roll = random() % 100;
            QString name;
            if (roll < 25 && registry->GetSiteCount() > 0) {
                TSite* site = randomSite();
                std::vector<quarn::TDepthIntObject> bounds;
                if (random() % 10 == 0) {
                    // The same boundaries again.
                    for (int i = 0; i < site->GetLayerDepthCount(); ++i) {
                        quarn::TDepthIntObject bound;
                        bound.Value = site->GetLayerDepth(i)->GetLayerId();
                        bound.Depth = site->GetLayerDepth(i)->GetLowerDepth();
                        bounds.push_back(bound);
                    }
                } else {
                    // Each boundary lies 1 to 5 half metres below the one before, so the depths
                    // always ascend. With at most three boundaries the deepest is 7.50; none at
                    // all clears the site's layers.
                    int at = 0;
                    const size_t n = pick(4);
                    for (size_t i = 0; i < n; ++i) {
                        at += 1 + int(pick(5));
                        quarn::TDepthIntObject bound;
                        bound.Value = randomLayer();
                        bound.Depth = depth(at);
                        bounds.push_back(bound);
                    }
                }
                site->SetLayerDepths(bounds);
                name = QStringLiteral("layers of site %1").arg(site->GetId());
            } else if (roll < 37 && registry->GetSiteCount() > 0) {
                TSite* site = randomSite();
                // The top lies between 0.00 and 8.00 and the bottom 0.50 to 1.50 below it, so 9.50
                // is the deepest. Samples can thus reach below every boundary set above.
                const int top = int(pick(17));
                const bool bare = random() % 10 == 0;
                TSampleId* sample =
                    AddSample(site, QStringLiteral("T-%1").arg(++made), bare ? QString() : depth(top).GetText(),
                              bare ? QString() : depth(top + 1 + int(pick(3))).GetText());
                for (const Source& source : sources) {
                    // Drawn for each test separately, so a sample may start with no row at all or
                    // with rows in several tests that feed the same item.
                    if (random() % 2)
                        addRow(source, sample);
                }
                name = QStringLiteral("sample %1 added").arg(sample->GetId());
            } else if (roll < 43 && samples->GetSampleCount()) {
                TSampleId* sample = randomSample();
                const int top = int(pick(17));
                sample->SetDepthRange(depth(top), depth(top + 1 + int(pick(3))), randomLayer());
                name = QStringLiteral("depths of sample %1").arg(sample->GetId());
            } else if (roll < 49 && samples->GetSampleCount()) {
                TSampleId* sample = randomSample();
                // One time in five the layer is taken away instead of set.
                sample->SetLayerId(random() % 5 ? randomLayer() : kNoValue);
                name = QStringLiteral("hand layer of sample %1").arg(sample->GetId());
            } else if (roll < 53 && samples->GetSampleCount() && registry->GetSiteCount()) {
                TSampleId* sample = randomSample();
                sample->SetSiteId(randomSite()->GetId());
                name = QStringLiteral("sample %1 to another site").arg(sample->GetId());
            } else if (roll < 55 && samples->GetSampleCount()) {
                TSampleId* sample = randomSample();
                sample->SetSampleName(QStringLiteral("R-%1").arg(++made));
                name = QStringLiteral("sample %1 renamed").arg(sample->GetId());
            } else if (roll < 63 && samples->GetSampleCount()) {
                TSampleId* sample = randomSample();
                // Does not ask whether the sample already has a row in that test, so a sample can
                // come to have several there.
                addRow(sources[pick(sources.size())], sample);
                name = QStringLiteral("row added to sample %1").arg(sample->GetId());
            } else if (roll < 80) {
                const Source& source = sources[pick(sources.size())];
                const auto& rows = source.test->Rows();
                // The step is dropped without a name or a snapshot. Both runs drop it alike,
                // because they hold the same rows and have drawn the same numbers.
                if (rows.empty())
                    continue;
                const size_t at = pick(rows.size());
                organize::TSimpleData* row = rows[at].get();
                // Of the twelve outcomes 0 to 4 set the value, 5 and 6 move the row, 7 and 8
                // delete it, 9 sets the reject flag, 10 empties it and 11 refreshes it.
                const uint32_t what = random() % 12;
                if (what == 10) {
                    row->ClearValues();
                    name = QStringLiteral("values of row %1 emptied").arg(row->GetId());
                } else if (what == 11) {
                    row->RefreshFromSample();
                    name = QStringLiteral("row %1 refreshed from its sample").arg(row->GetId());
                } else if (what < 5) {
                    setValue(source, row, int(random() % 90) + 10);
                    name = QStringLiteral("value of row %1").arg(row->GetId());
                } else if (what < 7) {
                    // One time in four the row loses its sample; the same happens when there is no
                    // sample to choose.
                    TSampleId* sample = random() % 4 ? randomSample() : nullptr;
                    row->SetSampleId(sample ? sample->GetId() : kNoValue);
                    name = QStringLiteral("row %1 to another sample").arg(row->GetId());
                } else if (what < 9) {
                    // The name is put together before the deletion, because the row must not be
                    // read afterwards.
                    name = QStringLiteral("row %1 deleted").arg(row->GetId());
                    source.test->DeleteData(static_cast<int>(at));
                } else {
                    const int32_t reject = row->FindValueIndex(QStringLiteral("reject"));
                    if (reject >= 0)
                        row->SetIntValue(reject, random() % 2 ? 1 : 0);
                    name = QStringLiteral("row %1 rejected").arg(row->GetId());
                }
            } else if (roll < 84) {
                TSite* site = AddSite(QStringLiteral("N-%1").arg(++made));
                name = QStringLiteral("site %1 added").arg(site->GetId());
            } else if (roll < 85 && registry->GetSiteCount() > 2) {
                // Deletes only while there are more than two sites, so at least two are left for
                // the steps that work on a pair.
                TSite* site = randomSite();
                name = QStringLiteral("site %1 deleted").arg(site->GetId());
                registry->DeleteSite(site->GetId());
            } else if (roll < 86 && registry->GetSiteCount() > 0) {
                TSite* site = randomSite();
                name = QStringLiteral("samples of site %1 deleted").arg(site->GetId());
                samples->DeleteSamplesOfSite(site->GetId());
            } else if (roll < 89) {
                TLayer* layer =
                    document()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("L%1").arg(++layerNames));
                name = QStringLiteral("layer %1 added").arg(layer->GetId());
            } else if (roll < 91 && strata->GetLayerCount() > 1) {
                // A layer is removed by handing over a list without it. The shared pointers keep
                // the remaining layers the same objects, with their ids.
                std::vector<std::shared_ptr<TLayer>> kept;
                const size_t gone = pick(size_t(strata->GetLayerCount()));
                for (int i = 0; i < strata->GetLayerCount(); ++i) {
                    if (size_t(i) != gone)
                        kept.push_back(strata->GetSharedLayer(i));
                }
                name = QStringLiteral("layer %1 removed").arg(strata->GetLayer(int(gone))->GetId());
                strata->SetLayers(kept);
            } else if (roll < 92 && strata->GetLayerCount() > 0) {
                TLayer* layer = strata->GetLayer(static_cast<int>(pick(size_t(strata->GetLayerCount()))));
                layer->SetName(QStringLiteral("L%1").arg(++layerNames));
                name = QStringLiteral("layer %1 renamed").arg(layer->GetId());
            } else if (roll < 94 && registry->GetSiteCount() > 0) {
                TSite* site = randomSite();
                site->SetWaterLevel(depth(int(pick(10))));
                name = QStringLiteral("water level of site %1").arg(site->GetId());
            } else if (roll < 95 && registry->GetSiteCount() > 0) {
                // A take-in: the changes go to a copy, which the document
                // then takes over.
                const int site = static_cast<int>(pick(size_t(registry->GetSiteCount())));
                TDataManagerHolder holder;
                holder.MakeCopy(*document());
                // Chosen by its index: a site pointer from registry would belong to the document,
                // while the changes have to go to the copy, which the current managers now give.
                TSite* copied = GetCurrentProjectSiteManager()->GetSite(site);
                std::vector<quarn::TDepthIntObject> bounds(1);
                bounds[0].Value = randomLayer();
                bounds[0].Depth = depth(1 + int(pick(12)));
                copied->SetLayerDepths(bounds);
                TSampleId* sample =
                    AddSample(copied, QStringLiteral("C-%1").arg(++made), depth(2).GetText(), depth(3).GetText());
                organize::TSimpleTest* copiedTable = dynamic_cast<organize::TSimpleTest*>(
                    GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216")));
                setValue(sources[0], AddRow(*copiedTable, sample), int(random() % 90) + 10);
                // The boundary set above is gone again before the take-in, after a sample and a
                // row were added beneath it. What the document takes over must not keep the layer
                // that was valid only in between.
                copied->SetLayerDepths({});
                // The sample added just above guarantees that there is a first one.
                GetCurrentSampleIdManager()->GetSample(0)->SetLayerId(randomLayer());
                name = QStringLiteral("taken in at site %1").arg(copied->GetId());
                document()->TakeOver(*holder.Get());
                // The copy is let go only after the document has taken it over. The pointers
                // fetched by bind are not used again until the next step fetches them anew.
                holder.Release();
            } else if (roll < 96 && registry->GetSiteCount() >= 2 && registry->GetSite(0)->GetLayerDepthCount() &&
                       registry->GetSite(1)->GetLayerDepthCount()) {
                // A boundary moved directly, announced by nothing, over and
                // over on two sites in turn: more site changes than their
                // log keeps before the next rebuild.
                TLayerDepth* first = registry->GetSite(0)->GetLayerDepth(0);
                TLayerDepth* second = registry->GetSite(1)->GetLayerDepth(0);
                // Either a single move or an overrun. After 70000 moves the last two are i =
                // 69998, which leaves the first boundary at 1.50, and i = 69999, which leaves the
                // second at 0.50.
                const int count = random() % 2 ? 1 : 70000;
                for (int i = 0; i < count; ++i)
                    (i % 2 ? second : first)->SetLowerDepth(depth(1 + i % 3));
                name = QStringLiteral("boundaries set directly %1 times").arg(count);
            } else if (roll < 97 && table->Rows().size() >= 2) {
                // More row changes between two rebuilds than the log keeps.
                organize::TSimpleData* first = table->Rows()[0].get();
                organize::TSimpleData* second = table->Rows()[1].get();
                // One index serves both rows, as they belong to the same table. The loop changes
                // them in turn, so neighbouring changes are never of the same row; it ends with
                // 15.00 in the first and 16.00 in the second.
                const int32_t index = first->FindValueIndex(QStringLiteral("unconfined_compression_strength"));
                for (int i = 0; i < 70000; ++i)
                    (i % 2 ? second : first)->SetValue(index, Fix(QString::number(10 + i % 7), 2));
                name = QStringLiteral("log overrun");
            } else {
                // Rolls of 97 and above end here, and so do those of 95 and 96 whose conditions
                // failed and found fewer than two rows. They leave no name and no snapshot.
                continue;
            }
            // Names and snapshots are added in pairs, so names[i] tells what led to steps[i].
            // Dropped steps have no pair, and the number in the text is the loop's own, not the
            // index.
            names.push_back(QStringLiteral("step %1: %2").arg(step).arg(name).toStdString());
            steps.push_back(Snapshot());
        }
        ASSERT_TRUE(document()->SaveToFile(path));
    }
};

TEST_F(SiteLayerChangeRunTest, ARandomRunAgreesWithFullRebuildsAtEveryStep)
{
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::vector<std::vector<std::string>> changed;
        std::vector<std::vector<std::string>> derived;
        std::vector<std::string> names;
        std::vector<std::string> fullNames;
        const QString changedPath = tempPath(QStringLiteral("changed.gxr"));
        const QString derivedPath = tempPath(QStringLiteral("derived.gxr"));
        RunRandom(seed, 300, false, changed, names, changedPath);
        RunRandom(seed, 300, true, derived, fullNames, derivedPath);
        // Compared before the snapshots: the names contain ids, so a difference here means that
        // the runs have parted, and their states could no longer be set against each other step by
        // step.
        ASSERT_EQ(names, fullNames);
        ASSERT_EQ(changed.size(), derived.size());
        for (size_t i = 0; i < changed.size(); ++i) {
            // The lines of either side the other lacks, and the steps that led there.
            std::string differences;
            // Holds pointers, so the snapshots are not copied for the two passes.
            for (const auto& [side, mine, other] : {std::tuple{"as changed: ", &changed[i], &derived[i]},
                                                    std::tuple{"in full: ", &derived[i], &changed[i]}}) {
                for (const std::string& line : *mine) {
                    // Looks for the line anywhere on the other side, so lines that differ only in
                    // their order leave this text empty, while the comparison below still fails.
                    if (std::find(other->begin(), other->end(), line) == other->end())
                        differences += side + line + "\n";
                }
            }
            std::string steps;
            // Lists up to nine steps, the current one and the eight before it: 12 to 20 for i =
            // 20, 0 to 3 for i = 3. The test on i keeps the unsigned subtraction from wrapping
            // round.
            for (size_t j = i > 8 ? i - 8 : 0; j <= i; ++j)
                steps += names[j] + "\n";
            // Stops at the first step that differs, since the differences after it may be no more
            // than its consequences.
            ASSERT_EQ(changed[i], derived[i]) << steps << differences;
        }
        // Also covers what the snapshots leave out, such as site and layer names or water levels,
        // as far as the document saves them.
        ExpectSameSaves(changedPath, derivedPath);
    }
}

} // namespace
} // namespace orgtest
