// Samples and the sample registry: the sample element, the layer of a
// sample's depth range, copies, finding and adding samples, the layers after
// a change of boundaries, the entry "sample_id.xml" and removal by site.

#include "Documenttestsupport.h"
#include "Registrytestsupport.h"

#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"

#include <functional>
#include <random>
#include <memory>
#include <vector>

using namespace doctest;

namespace {

QStringList childNames(quarn::TXmlNode* node)
{
    QStringList names;
    for (int i = 0; i < node->GetCount(); ++i)
        names.append(node->GetChild(i)->name);
    return names;
}

} // namespace

class SampleTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        layerA = NewLayerId();
        layerB = NewLayerId();
        TProjectSiteManager* registry = document()->GetProjectSiteManager();
        site = registry->AddSite(registry->GetProject(0)->GetId());
        site->SetLayerDepths(Records({{layerA, 5.0}, {layerB, 10.0}}));
    }
    TSampleIdManager* samples() const { return document()->GetSampleIdManager(); }

    int32_t layerA = 0;
    int32_t layerB = 0;
    TSite* site = nullptr;
};

TEST_F(SampleTest, ElementReadsAndWritesItsFieldsInOrder)
{
    TSampleId* sample = samples()->AddSample(site->GetId(), QStringLiteral("T-1"));
    sample->SetDepthRange(Depth(2.0), Depth(2.5), quarn::NoValueInt);
    quarn::TXmlData xml(true);
    ASSERT_TRUE(sample->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("sample_id"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(childNames(element),
              QStringList({"id", "tag", "sample_name", "site_id", "layer_id", "st_depth", "ed_depth"}));
    EXPECT_EQ(element->FindChild(QStringLiteral("layer_id"))->text, QString::number(layerA));

    struct Case {
        const char* what;
        QString body; // after id and tag
        bool ok;
    };
    const Case cases[] = {
        {"references only", QStringLiteral("<site_id>4</site_id><layer_id></layer_id>"), true},
        {"no layer", QStringLiteral("<sample_name>x</sample_name><site_id>4</site_id>"), false},
        {"no site", QStringLiteral("<layer_id>4</layer_id>"), false},
        {"odd depths", QStringLiteral("<site_id>4</site_id><layer_id /><st_depth>abc</st_depth>"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadingDocument loading;
        quarn::TXmlData in;
        ASSERT_TRUE(in.Parse(QStringLiteral("<sample_id><id>9</id><tag /></sample_id>"), quarn::XmlEncodingUtf8));
        quarn::TXmlData body;
        ASSERT_TRUE(body.Parse(QStringLiteral("<b>") + c.body + QStringLiteral("</b>"), quarn::XmlEncodingUtf8));
        quarn::TXmlNode* target = in.GetRoot()->FindChild(QStringLiteral("sample_id"));
        quarn::TXmlNode* parts = body.GetRoot()->FindChild(QStringLiteral("b"));
        for (int i = 0; i < parts->GetCount(); ++i)
            target->AddTree(*parts->GetChild(i));
        TSampleId read{QString()};
        EXPECT_EQ(read.LoadElement(target), c.ok);
        if (c.ok) {
            EXPECT_TRUE(read.GetSampleName().isEmpty());
            EXPECT_EQ(read.GetSiteId(), 4);
            EXPECT_EQ(read.GetLayerId(), quarn::NoValueInt);
            EXPECT_TRUE(read.GetStDepth().IsNoValue());
            EXPECT_TRUE(read.GetEdDepth().IsNoValue());
        }
    }
}

TEST_F(SampleTest, LayerFollowsTheDepthRangeUnlessGiven)
{
    TSampleId* sample = samples()->AddSample(site->GetId(), QStringLiteral("T-1"));
    struct Case {
        double top;
        double bottom;
        int32_t layer;
    };
    const Case cases[] = {
        {2.0, 5.0, layerA}, {5.0, 6.0, layerB}, {4.0, 6.0, quarn::NoValueInt}, {11.0, 12.0, quarn::NoValueInt}};
    for (const Case& c : cases) {
        sample->SetDepthRange(Depth(c.top), Depth(c.bottom), quarn::NoValueInt);
        EXPECT_EQ(sample->GetLayerId(), c.layer) << c.top << "-" << c.bottom;
        EXPECT_DOUBLE_EQ(sample->GetStDepth().GetValue(), c.top);
        EXPECT_DOUBLE_EQ(sample->GetEdDepth().GetValue(), c.bottom);
    }
    sample->SetDepthRange(Depth(2.0), Depth(3.0), layerB); // given: taken as it is
    EXPECT_EQ(sample->GetLayerId(), layerB);

    TSampleId* orphan = samples()->AddSample(987654, QStringLiteral("T-2"));
    orphan->SetDepthRange(Depth(2.0), Depth(3.0), quarn::NoValueInt);
    EXPECT_EQ(orphan->GetLayerId(), quarn::NoValueInt);
    EXPECT_DOUBLE_EQ(orphan->GetEdDepth().GetValue(), 3.0);
}

TEST_F(SampleTest, CopyIsIndependent)
{
    TSampleId* sample = samples()->AddSample(site->GetId(), QStringLiteral("T-1"));
    sample->SetDepthRange(Depth(1.0), Depth(2.0), quarn::NoValueInt);
    TSampleId copy(*sample);
    EXPECT_EQ(copy.GetId(), sample->GetId());
    EXPECT_EQ(copy.GetSampleName(), QStringLiteral("T-1"));
    EXPECT_EQ(copy.GetSiteId(), site->GetId());
    EXPECT_EQ(copy.GetLayerId(), layerA);
    EXPECT_DOUBLE_EQ(copy.GetEdDepth().GetValue(), 2.0);
    copy.SetLayerId(layerB);
    EXPECT_EQ(sample->GetLayerId(), layerA);
}

// FindSample keeps an index beside the list: whatever happened to the list
// (samples added between look-ups, so the index grows on the way, ids
// renumbered, a site's samples deleted), it answers as a walk of the list.
TEST_F(SampleTest, FindSampleAnswersAsTheListThroughAddsRenumberingAndDeletes)
{
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TSite* other = registry->AddSite(registry->GetProject(0)->GetId());
    auto walk = [this](int32_t id) -> TSampleId* {
        for (int i = 0; i < samples()->GetSampleCount(); ++i)
            if (samples()->GetSample(i)->GetId() == id)
                return samples()->GetSample(i);
        return nullptr;
    };
    auto agrees = [&](const char* when) {
        for (int i = 0; i < samples()->GetSampleCount(); ++i) {
            const int32_t id = samples()->GetSample(i)->GetId();
            ASSERT_EQ(samples()->FindSample(id), walk(id)) << when << ", id " << id;
        }
    };
    std::vector<int32_t> ids;
    for (int i = 0; i < 300; ++i) {
        TSite* owner = i % 3 == 0 ? other : site;
        TSampleId* sample = samples()->AddSample(owner->GetId(), QStringLiteral("S-%1").arg(i));
        ASSERT_NE(sample, nullptr);
        ids.push_back(sample->GetId());
        // A look-up now and then, so that later samples join a built index.
        if (i % 37 == 0) {
            EXPECT_EQ(samples()->FindSample(sample->GetId()), sample);
        }
    }
    agrees("after the adds");
    for (int32_t missing : {0, -5, ids.back() + 1, ids.back() + 4096})
        EXPECT_EQ(samples()->FindSample(missing), nullptr) << missing;

    // Two samples renumbered: one to a free id, one onto the id of a sample
    // later in the list (the first of the id is the one found).
    TSampleId* moved = walk(ids[10]);
    moved->SetId(ids.back() + 5000);
    EXPECT_EQ(samples()->FindSample(ids[10]), nullptr);
    EXPECT_EQ(samples()->FindSample(ids.back() + 5000), moved);
    TSampleId* twin = walk(ids[20]);
    twin->SetId(ids[250]);
    EXPECT_EQ(samples()->FindSample(ids[250]), twin);
    agrees("after the renumbering");

    samples()->DeleteSamplesOfSite(other->GetId());
    agrees("after the deletion");
    EXPECT_EQ(samples()->FindSample(ids[0]), nullptr); // a sample of the deleted site
    EXPECT_EQ(samples()->FindSample(ids[1]), walk(ids[1]));
    EXPECT_NE(samples()->FindSample(ids[1]), nullptr);
}

// A sample given the id of a later sample comes first for that id, though
// the index made before still names the later one, which keeps the id too;
// and the two no longer have distinct ids.
TEST_F(SampleTest, ASampleGivenTheIdOfALaterOneIsFoundFirst)
{
    TSampleId* first = samples()->AddSample(site->GetId(), QStringLiteral("T-1"));
    TSampleId* later = samples()->AddSample(site->GetId(), QStringLiteral("T-2"));
    const int32_t id = later->GetId();
    ASSERT_EQ(samples()->FindSample(id), later);
    ASSERT_EQ(samples()->FindSample(id), later); // made the index
    ASSERT_TRUE(samples()->HasDistinctIds());
    first->SetId(id);
    EXPECT_EQ(samples()->FindSample(id), first);
    EXPECT_EQ(samples()->FindSample(id), first);
    EXPECT_EQ(samples()->PositionOf(id), 0);
    EXPECT_FALSE(samples()->HasDistinctIds());
}

// The look-up by site and name goes through an index that follows samples
// added, moved to another site, renamed and deleted between look-ups; after
// every change it must answer as the walk of the list does. The samples of
// every site bear the same names, as they do in a delivery.
TEST_F(SampleTest, FindBySiteAndNameAnswersAsTheListThroughMovesRenamesAndDeletes)
{
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    std::vector<TSite*> sites{site};
    for (int i = 0; i < 3; ++i)
        sites.push_back(registry->AddSite(registry->GetProject(0)->GetId()));
    const QStringList names{QStringLiteral("T-1"), QStringLiteral("T-2"), QStringLiteral("T-3"), QString()};
    auto walk = [this](int32_t siteId, const QString& name) {
        std::vector<TSampleId*> found;
        for (int i = 0; i < samples()->GetSampleCount(); ++i) {
            TSampleId* sample = samples()->GetSample(i);
            if (sample->GetSiteId() == siteId && sample->GetSampleName() == name)
                found.push_back(sample);
        }
        return found;
    };
    std::vector<TSampleId*> made;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"added, looked up between",
         [&] {
             for (int i = 0; i < 24; ++i) {
                 made.push_back(samples()->AddSample(sites[size_t(i % 4)]->GetId(), names[(i / 4) % 3]));
                 if (i % 5 == 0) {
                     EXPECT_EQ(samples()->FindSampleBySiteAndName(sites[size_t(i % 4)]->GetId(), names[(i / 4) % 3]),
                               made.back());
                 }
             }
         }},
        {"moved to a site that has the name", [&] { made[1]->SetSiteId(sites[0]->GetId()); }},
        {"moved to a site that lacks the name", [&] { made[22]->SetSiteId(sites[3]->GetId()); }},
        {"renamed onto an earlier name", [&] { made[20]->SetSampleName(QStringLiteral("T-1")); }},
        {"added after the moves", [&] { made.push_back(samples()->AddSample(sites[1]->GetId(), names[0])); }},
        {"the samples of a site deleted", [&] { samples()->DeleteSamplesOfSite(sites[2]->GetId()); }},
        {"a site deleted", [&] { registry->DeleteSite(sites[3]->GetId()); }},
        {"added after the deletions", [&] { samples()->AddSample(sites[0]->GetId(), names[2]); }},
    };
    std::vector<int32_t> siteIds;
    for (TSite* each : sites)
        siteIds.push_back(each->GetId());
    for (const auto& [step, change] : steps) {
        change();
        // The id of a deleted site is asked as well.
        for (int32_t siteId : siteIds) {
            for (const QString& name : names) {
                const std::vector<TSampleId*> expected = walk(siteId, name);
                std::vector<TSampleId*> found{nullptr};
                samples()->FindSamplesBySiteAndName(siteId, name, found);
                ASSERT_EQ(found, expected) << step << ", " << name.toStdString();
                ASSERT_EQ(samples()->FindSampleBySiteAndName(siteId, name), expected.empty() ? nullptr : expected[0])
                    << step << ", " << name.toStdString();
            }
        }
    }
}

TEST_F(SampleTest, AddingAndFinding)
{
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TSite* other = registry->AddSite(registry->GetProject(0)->GetId());
    TSampleId* first = samples()->AddSample(site->GetId(), QStringLiteral("T-1"));
    EXPECT_EQ(samples()->AddSample(site->GetId(), QStringLiteral("T-1")), first);
    TSampleId* elsewhere = samples()->AddSample(other->GetId(), QStringLiteral("T-1"));
    EXPECT_NE(elsewhere, first);
    TSampleId* unnamed1 = samples()->AddSample(site->GetId(), QString());
    TSampleId* unnamed2 = samples()->AddSample(site->GetId(), QString());
    EXPECT_NE(unnamed1, unnamed2);
    ASSERT_EQ(samples()->GetSampleCount(), 4);
    EXPECT_EQ(samples()->GetSample(3), unnamed2);
    EXPECT_EQ(unnamed1->GetLayerId(), quarn::NoValueInt); // the caller sets the range
    EXPECT_TRUE(unnamed1->GetStDepth().IsNoValue());

    EXPECT_EQ(samples()->FindSampleBySiteAndName(other->GetId(), QStringLiteral("T-1")), elsewhere);
    EXPECT_EQ(samples()->FindSampleBySiteAndName(site->GetId(), QStringLiteral("t-1")), nullptr);
    EXPECT_EQ(samples()->FindSampleBySiteAndName(site->GetId(), QStringLiteral("T-1 ")), nullptr);
    EXPECT_EQ(samples()->FindSample(elsewhere->GetId()), elsewhere);
    EXPECT_EQ(samples()->FindSample(quarn::NoValueInt), nullptr);
    // An id renumbered after a look-up (as a load does) is found under its
    // new id only.
    const int32_t elsewhereId = elsewhere->GetId();
    elsewhere->SetId(elsewhereId + 100000);
    EXPECT_EQ(samples()->FindSample(elsewhereId), nullptr);
    EXPECT_EQ(samples()->FindSample(elsewhereId + 100000), elsewhere);
    elsewhere->SetId(elsewhereId);
    EXPECT_EQ(samples()->FindSample(elsewhereId), elsewhere);
    EXPECT_EQ(samples()->FindSample(first->GetId()), first);

    std::vector<int32_t> ids{1, 2, 3};
    EXPECT_TRUE(samples()->CollectSamplesOfSite(site->GetId(), ids));
    EXPECT_EQ(ids, (std::vector<int32_t>{first->GetId(), unnamed1->GetId(), unnamed2->GetId()}));
    EXPECT_TRUE(samples()->CollectSamplesOfSite(987654, ids));
    EXPECT_TRUE(ids.empty());
}

TEST_F(SampleTest, NewBoundariesGiveEverySampleTheLayerOfItsRange)
{
    TSampleId* shallow = samples()->AddSample(site->GetId(), QStringLiteral("T-1"));
    shallow->SetDepthRange(Depth(1.0), Depth(2.0), quarn::NoValueInt);
    TSampleId* deep = samples()->AddSample(site->GetId(), QStringLiteral("T-2"));
    deep->SetDepthRange(Depth(6.0), Depth(7.0), quarn::NoValueInt);
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TSite* gone = registry->AddSite(registry->GetProject(0)->GetId());
    gone->SetLayerDepths(Records({{layerA, 9.0}}));
    TSampleId* orphaned = samples()->AddSample(gone->GetId(), QStringLiteral("T-3"));
    orphaned->SetDepthRange(Depth(1.0), Depth(2.0), quarn::NoValueInt);
    ASSERT_EQ(deep->GetLayerId(), layerB);
    ASSERT_EQ(orphaned->GetLayerId(), layerA);

    // The boundary at 5.00 moves to 6.50: the deep sample now crosses it.
    ASSERT_TRUE(site->SetLayerDepths(Records({{layerA, 6.5}, {layerB, 10.0}})));
    EXPECT_EQ(shallow->GetLayerId(), layerA);
    EXPECT_EQ(deep->GetLayerId(), quarn::NoValueInt);
    ASSERT_TRUE(site->SetLayerDepths(Records({{layerB, 2.0}, {layerA, 10.0}})));
    EXPECT_EQ(shallow->GetLayerId(), layerB);
    EXPECT_EQ(deep->GetLayerId(), layerA);

    // A sample whose site is no longer there has no layer after the update.
    orphaned->SetSiteId(987654);
    samples()->UpdateLayers();
    EXPECT_EQ(orphaned->GetLayerId(), quarn::NoValueInt);
}

TEST_F(SampleTest, SamplesComeBackFromTheProjectFile)
{
    // No samples: "root" without children, which reads back as none.
    ASSERT_TRUE(samples()->WriteXml());
    {
        quarn::TXmlData xml;
        quarn::TXmlNode* root = document()->ReadXmlEntry(QString(), u"sample_id.xml"_qs, xml, u"root"_qs);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetCount(), 0);
        EXPECT_TRUE(samples()->ReadXml());
        EXPECT_EQ(samples()->GetSampleCount(), 0);
    }

    TSampleId* a = samples()->AddSample(site->GetId(), QStringLiteral("T-1"));
    a->SetDepthRange(Depth(1.0), Depth(1.8), quarn::NoValueInt);
    TSampleId* b = samples()->AddSample(site->GetId(), QStringLiteral("T-2"));
    b->SetDepthRange(Depth(4.0), Depth(6.0), quarn::NoValueInt); // crosses: no layer
    const QString path = tempPath(QStringLiteral("samples.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));

    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    // The stand-in layers are not stored, so the load renumbers the ids
    // above them; the samples keep their order and their site.
    ASSERT_EQ(samples()->GetSampleCount(), 2);
    EXPECT_EQ(samples()->GetSample(0)->GetSampleName(), QStringLiteral("T-1"));
    EXPECT_EQ(samples()->GetSample(1)->GetSampleName(), QStringLiteral("T-2"));
    const TSite* loadedSite = document()->GetProjectSiteManager()->GetSite(0);
    EXPECT_EQ(samples()->GetSample(0)->GetSiteId(), loadedSite->GetId());
    EXPECT_EQ(samples()->FindSampleBySiteAndName(loadedSite->GetId(), QStringLiteral("T-2")), samples()->GetSample(1));
    EXPECT_DOUBLE_EQ(samples()->GetSample(0)->GetEdDepth().GetValue(), 1.8);
    EXPECT_EQ(samples()->GetSample(1)->GetLayerId(), quarn::NoValueInt);

    // A sample without its layer reference fails the open; the document
    // stays as it was.
    const QString before = Snapshot(document());
    const QByteArray broken = "<root><sample_id><id>50</id><site_id>3</site_id></sample_id></root>";
    const QString bad = tempPath(QStringLiteral("bad.gxr"));
    ASSERT_TRUE(WriteZip(bad, ZipEntriesOf(path, QStringLiteral("sample_id.xml"), &broken)));
    EXPECT_FALSE(document()->Open(bad));
    EXPECT_EQ(Snapshot(document()), before);
    EXPECT_EQ(samples()->GetSampleCount(), 2);
    const QString missing = tempPath(QStringLiteral("missing.gxr"));
    ASSERT_TRUE(WriteZip(missing, ZipEntriesOf(path, QStringLiteral("sample_id.xml"))));
    EXPECT_FALSE(document()->Open(missing));
    EXPECT_EQ(samples()->GetSampleCount(), 2);
}

TEST_F(SampleTest, DeletingTheSamplesOfASiteTakesEveryReferenceToThem)
{
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TSite* other = registry->AddSite(registry->GetProject(0)->GetId());
    TSampleId* mine = samples()->AddSample(site->GetId(), QStringLiteral("T-1"));
    TSampleId* theirs = samples()->AddSample(other->GetId(), QStringLiteral("T-1"));
    TSampleId* mine2 = samples()->AddSample(site->GetId(), QStringLiteral("T-2"));
    const int32_t mineId = mine->GetId();
    RefWatcher single("single", mineId);
    TReferenceIds list(&single, QStringLiteral("samples"));
    list.Add(mineId);
    list.Add(theirs->GetId());
    list.Add(mine2->GetId());

    samples()->DeleteSamplesOfSite(987654); // none: nothing changes
    EXPECT_EQ(samples()->GetSampleCount(), 3);
    samples()->DeleteSamplesOfSite(site->GetId());
    ASSERT_EQ(samples()->GetSampleCount(), 1);
    EXPECT_EQ(samples()->GetSample(0), theirs);
    EXPECT_FALSE(single.ref.IsSet());
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetIdAt(0), theirs->GetId());
    EXPECT_EQ(samples()->FindSample(mineId), nullptr);
}

// A long random run of adds, moves to other sites, renames, renumberings,
// deletions by site and clears, with look-ups between and document copies
// (as a take-in makes) now and then. After every step each look-up answers
// as a walk of the list does: by site and name the first sample and all of
// them in order, by id the first sample and its position, and an add finds
// the first sample of its site and name or appends a new one.
TEST_F(SampleTest, LookUpsAnswerAsAWalkOfTheListThroughARandomRun)
{
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    std::vector<int32_t> siteIds{site->GetId(), 987654};
    for (int i = 0; i < 3; ++i)
        siteIds.push_back(registry->AddSite(registry->GetProject(0)->GetId())->GetId());
    const QStringList names{QStringLiteral("T-1"), QStringLiteral("t-1"), QStringLiteral("T-1 "), QStringLiteral("T-2"),
                            QString()};
    std::mt19937 random(4206);
    auto walkAll = [](const TSampleIdManager& list, int32_t siteId, const QString& name) {
        std::vector<TSampleId*> found;
        for (int i = 0; i < list.GetSampleCount(); ++i) {
            TSampleId* sample = list.GetSample(i);
            if (sample->GetSiteId() == siteId && sample->GetSampleName() == name)
                found.push_back(sample);
        }
        return found;
    };
    auto walkId = [](const TSampleIdManager& list, int32_t id) {
        for (int i = 0; i < list.GetSampleCount(); ++i) {
            if (list.GetSample(i)->GetId() == id)
                return i;
        }
        return -1;
    };
    auto agrees = [&](const TSampleIdManager& list, int step) {
        for (const int32_t siteId : siteIds) {
            for (const QString& name : names) {
                const std::vector<TSampleId*> expected = walkAll(list, siteId, name);
                ASSERT_EQ(list.FindSampleBySiteAndName(siteId, name), expected.empty() ? nullptr : expected[0])
                    << "step " << step << ", site " << siteId << ", " << name.toStdString();
                std::vector<TSampleId*> found;
                list.FindSamplesBySiteAndName(siteId, name, found);
                ASSERT_EQ(found, expected) << "step " << step << ", site " << siteId << ", " << name.toStdString();
            }
        }
        std::vector<int32_t> ids{0, -1, quarn::NoValueInt};
        for (int i = 0; i < list.GetSampleCount(); ++i)
            ids.push_back(list.GetSample(i)->GetId());
        for (const int32_t id : ids) {
            const int position = walkId(list, id);
            ASSERT_EQ(list.FindSample(id), position < 0 ? nullptr : list.GetSample(position))
                << "step " << step << ", id " << id;
            ASSERT_EQ(list.PositionOf(id), position) << "step " << step << ", id " << id;
        }
    };
    auto pick = [&]() -> TSampleId* {
        const int count = samples()->GetSampleCount();
        return count == 0 ? nullptr : samples()->GetSample(static_cast<int>(random() % static_cast<uint32_t>(count)));
    };
    for (int step = 0; step < 1500; ++step) {
        const int32_t siteId = siteIds[random() % siteIds.size()];
        const QString& name = names[static_cast<int>(random() % static_cast<uint32_t>(names.size()))];
        const uint32_t op = random() % 100;
        if (op < 45) {
            const std::vector<TSampleId*> before = walkAll(*samples(), siteId, name);
            const int count = samples()->GetSampleCount();
            TSampleId* added = samples()->AddSample(siteId, name);
            if (!name.isEmpty() && !before.empty()) {
                ASSERT_EQ(added, before[0]) << "step " << step;
                ASSERT_EQ(samples()->GetSampleCount(), count) << "step " << step;
            } else {
                ASSERT_EQ(samples()->GetSampleCount(), count + 1) << "step " << step;
                ASSERT_EQ(added, samples()->GetSample(count)) << "step " << step;
            }
        } else if (op < 60) {
            if (TSampleId* sample = pick())
                sample->SetSiteId(siteId);
        } else if (op < 75) {
            if (TSampleId* sample = pick())
                sample->SetSampleName(name);
        } else if (op < 82) {
            // Onto a free id, or onto the id of another sample.
            TSampleId* sample = pick();
            TSampleId* other = pick();
            if (sample && other)
                sample->SetId(random() % 2 ? other->GetId() : document()->GetIdManager()->NewId());
        } else if (op < 88) {
            samples()->DeleteSamplesOfSite(siteId);
        } else if (op < 90) {
            samples()->Clear();
        } else if (op < 93) {
            TDataManagerHolder holder;
            TDataManager* copy = holder.MakeCopy(*document());
            ASSERT_NE(copy, nullptr);
            agrees(*copy->GetSampleIdManager(), step);
            // The copy's own adds keep its index in step.
            copy->GetSampleIdManager()->AddSample(siteId, name);
            agrees(*copy->GetSampleIdManager(), step);
            holder.Release();
        }
        agrees(*samples(), step);
        if (HasFatalFailure())
            return;
    }
}
