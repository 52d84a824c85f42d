// The project and site registry: its built-in unnamed project, adding and
// finding projects and sites, the site order, copies, and its entry
// "project_site.xml" with the check of the relations between projects and
// sites.

#include "Documenttestsupport.h"
#include "Registrytestsupport.h"

#include "document/Groupmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace doctest;

namespace {

// Keeps the list's order and its repeats, so a comparison with a literal vector checks the
// sequence as well as the members.
std::vector<int32_t> listedIds(const TReferenceIds& list)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids.push_back(list.GetIdAt(i));
    return ids;
}

// The ids come in registry order, so two registries compare equal only when their sites stand in
// the same sequence.
std::vector<int32_t> siteIds(const TProjectSiteManager& registry)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < registry.GetSiteCount(); ++i)
        ids.push_back(registry.GetSite(i)->GetId());
    return ids;
}

// Each site by its name with its project's name and its boundary ids; each
// project by its name with its listed sites' names.
QString relations(const TProjectSiteManager& registry)
{
    // The text holds names and layer ids but no project or site ids. Project lines come first and
    // site lines after, both in registry order, so a change of order alters the text too. A
    // project "P" that lists B-2 and B-1 gives "project P: B-2 B-1".
    QString text;
    for (int i = 0; i < registry.GetProjectCount(); ++i) {
        const TProject* project = registry.GetProject(i);
        text += QStringLiteral("project %1:").arg(project->GetName());
        for (int k = 0; k < project->GetSites().GetCount(); ++k) {
            // A listed id that finds no site is written as "?" instead of being passed over, so a
            // broken reference shows up in the comparison.
            const TSite* site = registry.FindSite(project->GetSites().GetIdAt(k));
            text += u' ' + (site ? site->GetName() : QStringLiteral("?"));
        }
        text += u'\n';
    }
    for (int i = 0; i < registry.GetSiteCount(); ++i) {
        const TSite* site = registry.GetSite(i);
        const TProject* project = registry.FindProject(site->GetProjectId());
        // Both names go in through one arg call, which fills the places in a single pass, so a
        // name that itself holds "%1" or "%2" is not expanded again. A site whose project is not
        // found gets an empty name here, the same as a site of the unnamed project.
        text += QStringLiteral("site %1 of %2 layers").arg(site->GetName(), project ? project->GetName() : QString());
        for (int k = 0; k < site->GetLayerDepthCount(); ++k)
            text += QStringLiteral(" %1@%2")
                        .arg(site->GetLayerDepth(k)->GetId())
                        .arg(site->GetLayerDepth(k)->GetLowerDepth().GetValue());
        text += u'\n';
    }
    return text;
}

// A "project_site" entry with the given projects and sites parts.
QString projectSite(const QString& projects, const QString& sites)
{
    // Each part is a whole element such as "<projects>...</projects>". An empty string leaves that
    // element out altogether, which is not the same as an empty element.
    return QStringLiteral("<project_site>") + projects + sites + QStringLiteral("</project_site>");
}

// The id also forms the name, since both "%1" places take it: project(1, refs({"2"})) is a project
// of id 1 named "P1" whose site list holds one ref_id of 2. With an empty second argument the
// "site" element is still there, but without entries.
QString project(int id, const QString& siteRefs)
{
    return QStringLiteral("<project><id>%1</id><name>P%1</name><site>%2</site></project>").arg(id).arg(siteRefs);
}

// The project id is passed as text, so that a case can write an empty element or a word such as
// "abc" where a number belongs.
QString site(int id, const QString& projectId)
{
    return QStringLiteral("<site><id>%1</id><name>S%1</name><project_id>%2</project_id></site>").arg(id).arg(projectId);
}

// Takes text for the ids so that a list can hold entries that are no valid id, such as "-4". Order
// and repeats are kept as given.
QString refs(std::initializer_list<const char*> ids)
{
    QString text;
    for (const char* id : ids)
        text += QStringLiteral("<ref_id>%1</ref_id>").arg(QString::fromUtf8(id));
    return text;
}

} // namespace

class ProjectSiteTest : public DocumentTest {
protected:
    // Asks the fixture's document on every call, so the tests need not hold a registry pointer
    // across Clear or Open.
    TProjectSiteManager* registry() const { return document()->GetProjectSiteManager(); }
};

TEST_F(ProjectSiteTest, NewAndClearedRegistriesHoldOneUnnamedProject)
{
    // Takes the registry as a parameter because the same checks serve a newly built one and a
    // cleared one. An ASSERT inside a lambda leaves only the lambda, not the test.
    const auto expectFresh = [](const TProjectSiteManager& r) {
        ASSERT_EQ(r.GetProjectCount(), 1);
        EXPECT_EQ(r.GetSiteCount(), 0);
        TProject* first = r.GetProject(0);
        EXPECT_TRUE(first->GetName().isEmpty());
        EXPECT_TRUE(first->GetEnabled());
        EXPECT_EQ(first->GetSites().GetCount(), 0);
        EXPECT_EQ(r.FindUnnamedProject(), first);
        EXPECT_EQ(r.FindProjectByName(QString()), first);
    };
    // Built directly with the document as its owner. It is a separate registry beside the one that
    // the document hands out.
    TProjectSiteManager fresh(document());
    expectFresh(fresh);

    // Naming the built-in project takes it out of the search for the unnamed one. Otherwise it
    // would be found first, and the order between the two added projects could not be seen.
    registry()->GetProject(0)->SetName(QStringLiteral("named"));
    TProject* a = registry()->AddProject();
    TProject* b = registry()->AddProject();
    EXPECT_TRUE(a->GetName().isEmpty() && b->GetName().isEmpty());
    EXPECT_EQ(registry()->FindUnnamedProject(), a); // the earlier one
    // Gives the registry a site, so that the count of 0 after Clear shows that sites are dropped
    // along with the added projects.
    registry()->AddSite(a->GetId());
    registry()->Clear();
    expectFresh(*registry());
}

TEST_F(ProjectSiteTest, AddSiteListsItInItsProjectAndTheWholeGroup)
{
    TProject* p = registry()->AddProject();
    TSite* first = registry()->AddSite(p->GetId());
    TSite* second = registry()->AddSite(p->GetId());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(registry()->GetSite(1), second);
    EXPECT_EQ(second->GetProjectId(), p->GetId());
    // The expected ids stand in the order of the calls: a new site goes to the end of its
    // project's list, and likewise of the whole group's list below.
    EXPECT_EQ(listedIds(p->GetSites()), (std::vector<int32_t>{first->GetId(), second->GetId()}));
    group::TGroup* whole = document()->GetGroupManager()->GetWholeGroup();
    EXPECT_EQ(listedIds(whole->GetSites()), (std::vector<int32_t>{first->GetId(), second->GetId()}));

    // A project id that names no project: kept with that id, listed by no
    // project, still in the whole group.
    TSite* stray = registry()->AddSite(987654);
    EXPECT_EQ(stray->GetProjectId(), 987654);
    EXPECT_EQ(p->GetSites().GetCount(), 2);
    EXPECT_TRUE(whole->ContainsSite(stray->GetId()));

    // Without a whole group the site is still added and listed by its project.
    whole->SetTag(QStringLiteral("renamed"));
    // The whole group is found by its tag. With the tag changed the group object still exists, but
    // GetWholeGroup no longer finds it, so the next AddSite has no whole group to enter the site
    // in.
    ASSERT_EQ(document()->GetGroupManager()->GetWholeGroup(), nullptr);
    TSite* late = registry()->AddSite(p->GetId());
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(registry()->GetSite(registry()->GetSiteCount() - 1), late);
    EXPECT_TRUE(p->GetSites().Contains(late->GetId()));
    EXPECT_FALSE(whole->ContainsSite(late->GetId()));
    // Neither the unknown project id nor the absent whole group is reported to the user.
    EXPECT_TRUE(messages().messages().isEmpty());
}

TEST_F(ProjectSiteTest, LookUps)
{
    TProject* p = registry()->AddProject();
    TProject* q = registry()->AddProject();
    TSite* inP = registry()->AddSite(p->GetId());
    TSite* inQ = registry()->AddSite(q->GetId());
    TSite* alsoP = registry()->AddSite(p->GetId());
    // The same name stands in both projects, and p also has one that differs only in case. The
    // exact look-up must therefore go by project and by case.
    inP->SetName(QStringLiteral("B-1"));
    inQ->SetName(QStringLiteral("B-1"));
    alsoP->SetName(QStringLiteral("b-1"));
    EXPECT_EQ(registry()->FindSiteByName(p->GetId(), QStringLiteral("B-1")), inP);
    EXPECT_EQ(registry()->FindSiteByName(q->GetId(), QStringLiteral("B-1")), inQ);
    EXPECT_EQ(registry()->FindSiteByName(p->GetId(), QStringLiteral("b-1")), alsoP);
    EXPECT_EQ(registry()->FindSiteByName(p->GetId(), QStringLiteral("B-1 ")), nullptr);
    EXPECT_EQ(registry()->FindSite(inQ->GetId()), inQ);
    EXPECT_EQ(registry()->FindSite(quarn::NoValueInt), nullptr);
    EXPECT_EQ(registry()->FindProject(quarn::NoValueInt), nullptr);
    EXPECT_EQ(registry()->FindProject(q->GetId()), q);

    // The vector starts with two sites of the other project, to show that the call replaces the
    // contents and does not append to them.
    std::vector<TSite*> found{inQ, inQ};
    registry()->CollectSitesOfProject(p->GetId(), found);
    EXPECT_EQ(found, (std::vector<TSite*>{inP, alsoP}));
    // The built-in project has no sites here, so the result left from the call before must be
    // emptied.
    registry()->CollectSitesOfProject(registry()->GetProject(0)->GetId(), found);
    EXPECT_TRUE(found.empty());
}

// The take-ins' look-ups compare names without blanks and with widths
// folded: a name written with full-width, doubled or missing spaces, or
// with blanks at an end, finds the project or site of the name; the exact name wins over an earlier one that only folds
// alike (a document where an earlier build made both), the exact look-ups stay exact, and a site renamed since is found
// by its new name.
TEST_F(ProjectSiteTest, FoldedLookUpsFindNamesThatDifferOnlyInBlanks)
{
    TProject* half = registry()->AddProject();
    half->SetName(QStringLiteral("平成24年度 漁港施設 その1"));
    TProject* other = registry()->AddProject();
    other->SetName(QStringLiteral("平成24年度 漁港施設 その2"));
    for (const QString& name :
         {QStringLiteral("平成24年度 漁港施設 その1"), QStringLiteral("平成24年度\u3000漁港施設\u3000その1"),
          QStringLiteral(" 平成24年度  \u3000漁港施設 その1\u3000")})
        EXPECT_EQ(registry()->FindProjectByFoldedName(name), half) << name.toStdString();
    // A blank that one name lacks, full-width digits: the same name too.
    EXPECT_EQ(registry()->FindProjectByFoldedName(QStringLiteral("平成24年度漁港施設その1")), half);
    // Digits and spaces are both full-width here. Folding turns the digits into plain ones and
    // drops the spaces, which gives the same key as the name of half.
    EXPECT_EQ(registry()->FindProjectByFoldedName(QStringLiteral("平成２４年度　漁港施設　その１")), half);
    EXPECT_EQ(registry()->FindProjectByFoldedName(QStringLiteral("平成24年度 漁港施設 その3")), nullptr);
    EXPECT_EQ(registry()->FindProjectByName(QStringLiteral("平成24年度\u3000漁港施設\u3000その1")), nullptr);
    // The first project stays the unnamed one's, folded or not.
    EXPECT_EQ(registry()->FindProjectByFoldedName(QString()), registry()->GetProject(0));
    // A name of nothing but an ideographic space folds to the empty name and so finds the unnamed
    // project at index 0.
    EXPECT_EQ(registry()->FindProjectByFoldedName(QStringLiteral("\u3000")), registry()->GetProject(0));
    // From here two projects fold to the same key, half being the earlier. The exact spelling of
    // the later one finds the later one, while a spelling that neither has, such as the one with a
    // doubled space, falls to the earlier.
    TProject* full = registry()->AddProject();
    full->SetName(QStringLiteral("平成24年度\u3000漁港施設\u3000その1"));
    EXPECT_EQ(registry()->FindProjectByFoldedName(full->GetName()), full);
    EXPECT_EQ(registry()->FindProjectByFoldedName(QStringLiteral("平成24年度  漁港施設 その1")), half);

    TSite* bv11 = registry()->AddSite(half->GetId());
    bv11->SetName(QStringLiteral("BV-11"));
    TSite* elsewhere = registry()->AddSite(other->GetId());
    elsewhere->SetName(QStringLiteral("BV 12"));
    // A line break counts as a blank too, as a name taken from a text cell may end with one.
    EXPECT_EQ(registry()->FindSiteByFoldedName(half->GetId(), QStringLiteral("BV-11\n")), bv11);
    EXPECT_EQ(registry()->FindSiteByFoldedName(half->GetId(), QStringLiteral("\u3000BV-11 ")), bv11);
    EXPECT_EQ(registry()->FindSiteByName(half->GetId(), QStringLiteral("BV-11 ")), nullptr);
    // Folding covers blanks and widths but not case, so "bv-11" remains a different name.
    EXPECT_EQ(registry()->FindSiteByFoldedName(half->GetId(), QStringLiteral("bv-11")), nullptr);
    // The folded look-up stays within the given project: "BV 12" belongs to other, so asking in
    // half finds nothing.
    EXPECT_EQ(registry()->FindSiteByFoldedName(half->GetId(), QStringLiteral("BV\u300012")), nullptr);
    EXPECT_EQ(registry()->FindSiteByFoldedName(other->GetId(), QStringLiteral("BV\u300012")), elsewhere);
    // Two sites of one project now fold alike. One trailing blank is the exact name of this site
    // and finds it. Two trailing blanks match neither name exactly, so the earlier bv11 answers.
    TSite* spaced = registry()->AddSite(half->GetId());
    spaced->SetName(QStringLiteral("BV-11 "));
    EXPECT_EQ(registry()->FindSiteByName(half->GetId(), QStringLiteral("BV-11 ")), spaced);
    EXPECT_EQ(registry()->FindSiteByFoldedName(half->GetId(), QStringLiteral("BV-11 ")), spaced);
    EXPECT_EQ(registry()->FindSiteByFoldedName(half->GetId(), QStringLiteral("BV-11  ")), bv11);
    // The rename must change both keys: the site is found under its new name, and "BV-11" with two
    // blanks now falls to spaced, the only site left that folds to it.
    bv11->SetName(QStringLiteral("BV\u300013"));
    EXPECT_EQ(registry()->FindSiteByFoldedName(half->GetId(), QStringLiteral("BV 13")), bv11);
    EXPECT_EQ(registry()->FindSiteByFoldedName(half->GetId(), QStringLiteral("BV-11  ")), spaced);
}

// The look-up by name goes through an index that follows sites added,
// renamed, moved to another project and deleted between look-ups; it must
// answer as the walk of the list does (the list's first of the name in the
// project).
TEST_F(ProjectSiteTest, LookUpByNameFollowsAddsRenamesMovesAndDeletions)
{
    TProject* p = registry()->AddProject();
    TProject* q = registry()->AddProject();
    // The plain search that defines the right answer: the first site in list order with this
    // project and this name, or null.
    auto walk = [&](int32_t projectId, const QString& name) -> TSite* {
        for (int i = 0; i < registry()->GetSiteCount(); ++i) {
            TSite* site = registry()->GetSite(i);
            if (site->GetProjectId() == projectId && site->GetName() == name)
                return site;
        }
        return nullptr;
    };
    // The empty name is asked for as well, since a site that has just been added is still unnamed.
    const QStringList names{QStringLiteral("B-1"), QStringLiteral("B-2"), QStringLiteral("B-3"), QString()};
    // Asks for the four names in both projects, eight look-ups in all. Running it after each step
    // also means that the index has been used before the next change, so an entry that did not
    // follow the change would give a wrong answer.
    auto agrees = [&](const char* step) {
        for (TProject* project : {p, q})
            for (const QString& name : names)
                ASSERT_EQ(registry()->FindSiteByName(project->GetId(), name), walk(project->GetId(), name))
                    << step << " " << name.toStdString();
    };
    std::vector<TSite*> sites;
    // Project goes by i % 2 and name by i % 3, so over six sites each project gets each of the
    // three names once: p has B-1, B-3, B-2 at sites 0, 2, 4, and q has B-2, B-1, B-3 at sites 1,
    // 3, 5.
    for (int i = 0; i < 6; ++i) {
        sites.push_back(registry()->AddSite((i % 2 ? q : p)->GetId()));
        sites.back()->SetName(names[static_cast<size_t>(i % 3)]);
    }
    agrees("added");
    // A later site takes the name of an earlier one: the earlier still wins.
    sites[4]->SetName(QStringLiteral("B-1"));
    // Now p holds B-3 twice, at sites 0 and 2, has B-1 only at site 4, and has no B-2 at all. The
    // look-up must give site 0 for B-3, although site 2 had that name first.
    sites[0]->SetName(QStringLiteral("B-3"));
    agrees("renamed");
    // Before this step p had no unnamed site, so the look-up of the empty name must change from
    // null to the new site.
    TSite* late = registry()->AddSite(p->GetId());
    agrees("added unnamed");
    late->SetName(QStringLiteral("B-2"));
    // Site 2 brings its name B-3 into q, where site 5 already has it. Site 2 stands earlier in the
    // list, so it must win in q although it came there later.
    sites[2]->SetProjectId(q->GetId());
    agrees("renamed and moved");
    // Site 4 was the only B-1 in p, so the name must now give null and not the deleted object.
    // sites[4] must not be used after this.
    registry()->DeleteSite(sites[4]->GetId());
    agrees("deleted");
    // Site 0 gives up B-3, which no other site of p has by now, and takes back B-1, which is free
    // since the deletion.
    sites[0]->SetName(QStringLiteral("B-1"));
    agrees("renamed back");
}

// The look-up by id goes through an index of positions that follows sites
// added, renumbered, deleted and cleared between look-ups; after every change
// it must answer as the walk of the list does (the list's first of the id).
TEST_F(ProjectSiteTest, LookUpByIdFollowsAddsRenumberingAndDeletions)
{
    // Collects the ids handed out or set, and keeps those that no site holds any more. Each step
    // therefore checks the ids that must fail along with those that must be found.
    std::vector<int32_t> asked;
    auto walk = [&](int32_t id) -> int {
        for (int i = 0; i < registry()->GetSiteCount(); ++i)
            if (registry()->GetSite(i)->GetId() == id)
                return i;
        return -1;
    };
    // A site whose id is first found at another position shares that id with an earlier site. This
    // is the plain answer that HasRepeatedSiteIds is held against.
    auto repeats = [&] {
        for (int i = 0; i < registry()->GetSiteCount(); ++i)
            if (walk(registry()->GetSite(i)->GetId()) != i)
                return true;
        return false;
    };
    TProject* p = registry()->AddProject();
    TProject* q = registry()->AddProject();
    std::vector<TSite*> sites;
    // The steps run in this order and share sites and asked by reference, so each one builds on
    // the state left by those before it. Steps must not be reordered: the later ones use positions
    // such as asked[12] and sites[30] that the first step fills.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"added, looked up between",
         [&] {
             // Every fourth site goes to q, which makes 10 for q and 30 for p. In this step
             // asked[i] becomes the id of sites[i], which the later steps rely on.
             for (int i = 0; i < 40; ++i) {
                 sites.push_back(registry()->AddSite((i % 4 ? p : q)->GetId()));
                 asked.push_back(sites.back()->GetId());
                 // Looks up at i = 0, 7, 14, 21, 28 and 35, so that adding has to carry on with an
                 // index already in use.
                 if (i % 7 == 0) {
                     EXPECT_EQ(registry()->FindSite(sites.back()->GetId()), sites.back());
                 }
             }
         }},
        {"renumbered to a free id",
         [&] {
             // Site 3 moves to an id 1000 above the last one given. Its old id stays in asked and
             // must no longer be found. The next line computes the same value again, since asked
             // has not grown yet.
             sites[3]->SetId(asked.back() + 1000);
             asked.push_back(asked.back() + 1000);
         }},
        {"renumbered onto the id of an earlier site", [&] { sites[30]->SetId(sites[5]->GetId()); }},
        {"renumbered onto the id of a later site", [&] { sites[8]->SetId(sites[20]->GetId()); }},
        {"the repeat undone", [&] { sites[30]->SetId(asked[30]); }},
        {"added after the renumbering",
         [&] {
             // The new site follows a renumbering to a far higher id and comes while sites 8 and
             // 20 still share one, so the index must take it in under both conditions.
             sites.push_back(registry()->AddSite(p->GetId()));
             asked.push_back(sites.back()->GetId());
         }},
        {"a site deleted", [&] { registry()->DeleteSite(asked[12]); }},
        {"a project deleted with its sites", [&] { registry()->DeleteProject(q->GetId()); }},
        {"added after the deletions",
         [&] {
             for (int i = 0; i < 5; ++i) {
                 sites.push_back(registry()->AddSite(p->GetId()));
                 asked.push_back(sites.back()->GetId());
             }
         }},
        {"cleared", [&] { registry()->Clear(); }},
        {"added after the clearing",
         [&] {
             // Clear has dropped the projects, so p can no longer be used. The new sites go to the
             // unnamed project that a cleared registry holds.
             for (int i = 0; i < 3; ++i)
                 asked.push_back(registry()->AddSite(registry()->GetProject(0)->GetId())->GetId());
         }},
    };
    // After each step the ids in asked are checked against the walk, both by position and by
    // object. The step's name goes into the message, since one loop serves all steps.
    for (const auto& [name, step] : steps) {
        step();
        for (int32_t id : asked) {
            const int at = walk(id);
            ASSERT_EQ(registry()->FindSiteIndex(id), at) << name << ", id " << id;
            ASSERT_EQ(registry()->FindSite(id), at < 0 ? nullptr : registry()->GetSite(at)) << name << ", id " << id;
        }
        // Undoing the repeat of sites 30 and 5 must not turn this to false, because sites 8 and 20
        // still share an id then.
        EXPECT_EQ(registry()->HasRepeatedSiteIds(), repeats()) << name;
        EXPECT_EQ(registry()->FindSiteIndex(quarn::NoValueInt), -1) << name;
        // An id that was never handed out must give null, whatever the step before has left in the
        // index.
        EXPECT_EQ(registry()->FindSite(987654321), nullptr) << name;
    }
}

TEST_F(ProjectSiteTest, SiteOrderIsAStrictWeakOrder)
{
    // The numbers in s5, s7 and s9 only mark the rank; the ids themselves are whatever AddSite
    // hands out.
    const int32_t projectId = registry()->GetProject(0)->GetId();
    const int32_t s5 = registry()->AddSite(projectId)->GetId();
    const int32_t s7 = registry()->AddSite(projectId)->GetId();
    const int32_t s9 = registry()->AddSite(projectId)->GetId();
    const int32_t u3 = s9 + 100; // ids no site has
    const int32_t u4 = s9 + 101;
    struct Case {
        int32_t a;
        int32_t b;
        bool before;
    };
    // Listed sites go by their place, and a listed one comes before an unlisted one. Two unlisted
    // ids are equivalent, even when they differ: neither u3 before u4 nor u4 before u3. An id is
    // never before itself, as a sort requires.
    const Case cases[] = {{s5, s9, true},  {s9, s5, false}, {s7, s7, false}, {s7, u4, true},
                          {u4, s7, false}, {u3, u4, false}, {u4, u3, false}, {u3, u3, false}};
    for (const Case& c : cases)
        EXPECT_EQ(registry()->IsSiteBefore(c.a, c.b), c.before) << c.a << " " << c.b;
    // Rows sorted by it come out in site order, unlisted ones last.
    std::vector<int32_t> rows{u3, s9, u4, s5, s7, s9, u3};
    // A stable sort keeps equivalent rows in their input order. The unlisted u3, u4, u3 therefore
    // come out in just that sequence, and the two u3 are not brought together.
    std::stable_sort(rows.begin(), rows.end(), [this](int32_t a, int32_t b) { return registry()->IsSiteBefore(a, b); });
    EXPECT_EQ(rows, (std::vector<int32_t>{s5, s7, s9, s9, u3, u4, u3}));
}

TEST_F(ProjectSiteTest, CopyHoldsNewObjectsWithTheSameIdsAndOrder)
{
    TProject* p = registry()->AddProject();
    p->SetName(QStringLiteral("P"));
    // The names are not in alphabetical order, so a copy that sorted its sites would not match.
    for (const char* name : {"B-2", "B-1", "B-3"}) {
        TSite* s = registry()->AddSite(p->GetId());
        s->SetName(QString::fromUtf8(name));
    }
    // Gives one site a boundary, so that the comparison of the relations covers copied layer
    // depths too.
    registry()->GetSite(1)->SetLayerDepths(Records({{NewLayerId(), 4.0}}));
    TDataManagerHolder holder;
    TDataManager* copyDocument = holder.MakeCopy(*document());
    TProjectSiteManager* copy = copyDocument->GetProjectSiteManager();
    EXPECT_EQ(copy->GetOwner(), copyDocument);
    ASSERT_EQ(copy->GetProjectCount(), registry()->GetProjectCount());
    for (int i = 0; i < copy->GetProjectCount(); ++i) {
        // The copy must hold its own object at each position, equal in id and name. A shared
        // pointer would let a change in one document reach the other.
        EXPECT_NE(copy->GetProject(i), registry()->GetProject(i));
        EXPECT_EQ(copy->GetProject(i)->GetId(), registry()->GetProject(i)->GetId());
        EXPECT_EQ(copy->GetProject(i)->GetName(), registry()->GetProject(i)->GetName());
    }
    EXPECT_EQ(siteIds(*copy), siteIds(*registry()));
    EXPECT_NE(copy->GetSite(0), registry()->GetSite(0));
    EXPECT_EQ(relations(*copy), relations(*registry()));
    // The copy's objects are the ones its own registry names.
    EXPECT_EQ(copyDocument->GetIdManager()->FindObject(p->GetId()), copy->FindProject(p->GetId()));
    // Comes last, after the final use of the copy and its registry.
    holder.Release();
}

// ---------------------------------------------------------------------------
// "project_site.xml"

TEST_F(ProjectSiteTest, ProjectsAndSitesComeBackFromTheProjectFile)
{
    // The sites go to q, p and q in turn, so the order of all sites differs from the order within
    // the projects, and both have to come back.
    TProject* p = registry()->AddProject();
    p->SetName(QStringLiteral("調査P"));
    TProject* q = registry()->AddProject();
    q->SetName(QStringLiteral("調査Q"));
    // The relations text does not show this flag, so it is checked on its own after the file has
    // been opened.
    q->SetEnabled(false);
    TSite* b1 = registry()->AddSite(q->GetId());
    TSite* b2 = registry()->AddSite(p->GetId());
    TSite* b3 = registry()->AddSite(q->GetId());
    b1->SetName(QStringLiteral("B-1"));
    b2->SetName(QStringLiteral("B-2"));
    b3->SetName(QStringLiteral("B-3"));
    // Layer ids that no stored object claims: the boundaries keep their own
    // ids; the layer references are for the strata registry to keep.
    b1->SetLayerDepths(Records({{9001, 2.0}, {9002, 6.5}}));
    b3->SetLayerDepths(Records({{9001, 1.0}}));
    // Taken as text before the save, because the objects behind p, q and the sites do not outlive
    // the Clear below.
    const QString before = relations(*registry());
    const QString path = tempPath(QStringLiteral("ps.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));

    // Emptied first, so that what is compared afterwards can come only from the file.
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_EQ(relations(*registry()), before);
    EXPECT_FALSE(registry()->FindProjectByName(QStringLiteral("調査Q"))->GetEnabled());

    // The stored form: no attributes, projects then sites, the site list
    // under "site".
    quarn::TXmlData xml;
    ASSERT_TRUE(document()->ParseXmlEntry(QStringLiteral("project_site.xml"), xml));
    quarn::TXmlNode* top = xml.GetRoot()->FindChild(QStringLiteral("project_site"));
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->GetCount(), 2);
    EXPECT_EQ(top->GetChild(0)->name, QStringLiteral("projects"));
    EXPECT_EQ(top->GetChild(1)->name, QStringLiteral("sites"));
    // Child 0 is the built-in project and child 1 the first one added. The list element is looked
    // for in a project that has a site.
    EXPECT_NE(top->GetChild(0)->GetChild(1)->FindChild(QStringLiteral("site")), nullptr);
}

TEST_F(ProjectSiteTest, ReadingChecksTheRelations)
{
    // ok is the expected result of ReadXml. The two counts are what the registry holds afterwards,
    // and they are checked for failed reads as well.
    struct Case {
        const char* what;
        QString text;
        bool ok;
        int projects;
        int sites;
    };
    // Passed as the second part, it leaves the "sites" element out of the entry.
    const QString noSites;
    // The counts tell two kinds of failure apart. Where a relation is wrong, the objects have been
    // read and stay: an empty project id gives one site and a false result. Where a required
    // element is absent, the object itself is not kept: a site without "project_id" gives none,
    // and a project without "site" gives no project. The empty entry is valid and replaces even
    // the built-in project, hence 0.
    const Case cases[] = {
        {"empty", QStringLiteral("<project_site />"), true, 0, 0},
        {"projects without sites",
         projectSite(QStringLiteral("<projects>") + project(1, QString()) + u"</projects>"_qs, noSites), true, 1, 0},
        {"a listed site missing",
         projectSite(QStringLiteral("<projects>") + project(1, refs({"2"})) + u"</projects>"_qs, noSites), false, 1, 0},
        {"listed twice",
         projectSite(u"<projects>"_qs + project(1, refs({"2", "2"})) + u"</projects>"_qs,
                     u"<sites>"_qs + site(2, u"1"_qs) + u"</sites>"_qs),
         true, 1, 1},
        {"undefined project id",
         projectSite(u"<projects>"_qs + project(1, QString()) + u"</projects>"_qs,
                     u"<sites>"_qs + site(2, QString()) + u"</sites>"_qs),
         false, 1, 1},
        {"text as project id",
         projectSite(u"<projects>"_qs + project(1, QString()) + u"</projects>"_qs,
                     u"<sites>"_qs + site(2, u"abc"_qs) + u"</sites>"_qs),
         false, 1, 1},
        {"unknown project",
         projectSite(u"<projects>"_qs + project(1, QString()) + u"</projects>"_qs,
                     u"<sites>"_qs + site(2, u"7"_qs) + u"</sites>"_qs),
         false, 1, 1},
        {"another project's site",
         projectSite(u"<projects>"_qs + project(1, refs({"3"})) + project(2, QString()) + u"</projects>"_qs,
                     u"<sites>"_qs + site(3, u"2"_qs) + u"</sites>"_qs),
         false, 2, 1},
        {"another project's site, listed later",
         projectSite(u"<projects>"_qs + project(1, QString()) + project(2, refs({"3"})) + u"</projects>"_qs,
                     u"<sites>"_qs + site(3, u"1"_qs) + u"</sites>"_qs),
         false, 2, 1},
        {"a list entry that is no id",
         projectSite(u"<projects>"_qs + project(1, refs({"-4"})) + u"</projects>"_qs, noSites), false, 1, 0},
        {"project without site list",
         projectSite(u"<projects><project><id>1</id><name>P</name></project></projects>"_qs, noSites), false, 0, 0},
        {"site without project id",
         projectSite(u"<projects>"_qs + project(1, QString()) + u"</projects>"_qs,
                     u"<sites><site><id>2</id><name>S</name></site></sites>"_qs),
         false, 1, 0},
        {"a second projects element is not read",
         projectSite(u"<projects>"_qs + project(1, QString()) + u"</projects><projects>"_qs + project(5, QString()) +
                         u"</projects>"_qs,
                     noSites),
         true, 1, 0},
        {"other elements passed over",
         projectSite(u"<projects><other /><x>1</x>"_qs + project(1, QString()) + u"</projects>"_qs,
                     u"<sites><note /></sites>"_qs),
         true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case, so that nothing left by a failed read reaches the next
        // one.
        LoadingDocument loading;
        ASSERT_TRUE(loading.PutEntry(QString(), QStringLiteral("project_site.xml"), c.text));
        TProjectSiteManager* r = loading.Get()->GetProjectSiteManager();
        EXPECT_EQ(r->ReadXml(), c.ok);
        EXPECT_EQ(r->GetProjectCount(), c.projects);
        EXPECT_EQ(r->GetSiteCount(), c.sites);
        // A repeated entry is accepted and also kept: the list has two entries for the one site.
        if (std::string(c.what) == "listed twice") {
            EXPECT_EQ(r->GetProject(0)->GetSites().GetCount(), 2);
        }
    }

    // A missing entry or another top element fails and keeps the registry.
    LoadingDocument loading;
    // A new registry still has its built-in project. It must remain after both failures below,
    // unlike in the case of the empty entry, where the read succeeds and leaves no project.
    TProjectSiteManager* r = loading.Get()->GetProjectSiteManager();
    EXPECT_FALSE(r->ReadXml());
    ASSERT_TRUE(loading.PutEntry(QString(), QStringLiteral("project_site.xml"), QStringLiteral("<root />")));
    EXPECT_FALSE(r->ReadXml());
    EXPECT_EQ(r->GetProjectCount(), 1);
}

TEST_F(ProjectSiteTest, AProjectThatOmitsASiteListsItAfterReading)
{
    // Site 4 names project 1 and site 5 names project 2, but neither is listed there. The read
    // takes the site's own project id as the truth and adds the missing entries behind the listed
    // ones: 3 then 4, and 5 alone. Compare the case of a site listed by the wrong project, which
    // fails.
    const QString text =
        projectSite(u"<projects>"_qs + project(1, refs({"3"})) + project(2, QString()) + u"</projects>"_qs,
                    u"<sites>"_qs + site(3, u"1"_qs) + site(4, u"1"_qs) + site(5, u"2"_qs) + u"</sites>"_qs);
    LoadingDocument loading;
    ASSERT_TRUE(loading.PutEntry(QString(), QStringLiteral("project_site.xml"), text));
    TProjectSiteManager* r = loading.Get()->GetProjectSiteManager();
    ASSERT_TRUE(r->ReadXml());
    EXPECT_EQ(listedIds(r->GetProject(0)->GetSites()), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(listedIds(r->GetProject(1)->GetSites()), (std::vector<int32_t>{5}));
    // The repair is what the next save writes.
    ASSERT_TRUE(r->WriteXml());
    quarn::TXmlData xml;
    ASSERT_TRUE(loading.Get()->ParseXmlEntry(QStringLiteral("project_site.xml"), xml));
    quarn::TXmlNode* list =
        xml.GetRoot()->FindChild(u"project_site"_qs)->FindChild(u"projects"_qs)->GetChild(0)->FindChild(u"site"_qs);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetChild(1)->text, QStringLiteral("4"));
}

TEST_F(ProjectSiteTest, AContradictingFileLeavesTheOpenDocumentUnchanged)
{
    // Gives the open document content of its own, so that a partial load or a reset would show in
    // the snapshot.
    TSite* kept = registry()->AddSite(registry()->GetProject(0)->GetId());
    kept->SetName(QStringLiteral("kept"));
    const QString good = tempPath(QStringLiteral("good.gxr"));
    ASSERT_TRUE(document()->SaveToFile(good));
    const QString before = Snapshot(document());
    // Ids above those of the file, so that only the relations differ.
    const QByteArray contradicting =
        projectSite(u"<projects>"_qs + project(50, refs({"53"})) + project(51, QString()) + u"</projects>"_qs,
                    u"<sites>"_qs + site(53, u"51"_qs) + u"</sites>"_qs)
            .toUtf8();
    // Site 53 names project 58, which the entry does not define. In the content above, both
    // projects exist but 50 lists a site that names 51.
    const QByteArray unknownProject = projectSite(u"<projects>"_qs + project(50, QString()) + u"</projects>"_qs,
                                                  u"<sites>"_qs + site(53, u"58"_qs) + u"</sites>"_qs)
                                          .toUtf8();
    // Differs from the first content only in the site's project id, 50 in place of 51. That it
    // opens shows that the other two fail for their relations and not for the way the file was put
    // together.
    const QByteArray consistent =
        projectSite(u"<projects>"_qs + project(50, refs({"53"})) + project(51, QString()) + u"</projects>"_qs,
                    u"<sites>"_qs + site(53, u"50"_qs) + u"</sites>"_qs)
            .toUtf8();
    int n = 0;
    for (const QByteArray* content : {&contradicting, &unknownProject, &consistent}) {
        const QString bad = tempPath(QStringLiteral("bad%1.gxr").arg(n++));
        ASSERT_TRUE(WriteZip(bad, ZipEntriesOf(good, QStringLiteral("project_site.xml"), content)));
        // The pointer tells which content this is. It has to be the last one, since a successful
        // open replaces the document and the snapshot no longer applies.
        if (content == &consistent) {
            EXPECT_TRUE(document()->Open(bad));
            EXPECT_EQ(registry()->GetSiteCount(), 1);
            break;
        }
        EXPECT_FALSE(document()->Open(bad));
        EXPECT_EQ(Snapshot(document()), before);
        // A failed open must also leave this document as the current one, not the one that was
        // being loaded.
        EXPECT_EQ(GetCurrentDataManager(), document());
    }
}

TEST_F(ProjectSiteTest, MutatedRegistryEntriesOpenConsistentOrFailWithoutHarm)
{
    // A document with projects, sites, boundaries, samples and data sets.
    InstallTableFactory();
    SourceValues() = {{1, 1}};
    TProject* p = registry()->AddProject();
    TProject* q = registry()->AddProject();
    for (int i = 0; i < 4; ++i) {
        // Sites 1 and 3 go to p, sites 0 and 2 to q. The upper boundary lies at 1.0 to 4.0, so it
        // stays above the second one at 8.0 for each site.
        TSite* s = registry()->AddSite(i % 2 ? p->GetId() : q->GetId());
        s->SetName(QStringLiteral("B-%1").arg(i));
        s->SetLayerDepths(Records({{9001, 1.0 + i}, {9002, 8.0}}));
        document()
            ->GetSampleIdManager()
            ->AddSample(s->GetId(), QStringLiteral("T"))
            ->SetDepthRange(Depth(0.5), Depth(0.9), quarn::NoValueInt);
    }
    document()->GetGroupManager()->AddGroup()->AddSite(registry()->GetSite(1)->GetId());
    // Done before the save, as one of the entries changed below is that of a data set.
    document()->GetTestDataManager()->Refresh();
    const QString good = tempPath(QStringLiteral("good.gxr"));
    ASSERT_TRUE(document()->SaveToFile(good));

    const QStringList entries{QStringLiteral("project_site.xml"), QStringLiteral("sample_id.xml"),
                              QStringLiteral("test_data/wet_density_data_object.xml")};
    // Covers an empty value, a negative one, zero, a word, a number beyond the 32-bit range, small
    // ids that may belong to another object, and a number with blanks around it.
    const QStringList replacements{QString(), u"-1"_qs, u"0"_qs, u"abc"_qs, u"99999999999"_qs, u"1"_qs,
                                   u"3"_qs,   u"4"_qs,  u"5"_qs, u"6"_qs,   u" 7 "_qs};
    const QStringList droppable{u"project_id"_qs, u"site"_qs,     u"ref_id"_qs, u"layer_id"_qs, u"site_id"_qs,
                                u"layers"_qs,     u"projects"_qs, u"type"_qs,   u"id"_qs};
    // A fixed seed makes the rounds the same on each run, so the round number in a failure message
    // is enough to find the file again.
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t bound) {
        // A linear congruential step in unsigned arithmetic, which wraps by definition. The lowest
        // 8 bits are shifted out because they repeat after short periods. The result lies in 0 to
        // bound - 1, and bound must not be 0.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    int opened = 0;
    for (int round = 0; round < 120; ++round) {
        const QString entry = entries[static_cast<int>(next(static_cast<uint32_t>(entries.size())))];
        QString text = QString::fromUtf8(EntryBytes(good, entry));
        // The limit is drawn again at each test of the condition. The first change is always made,
        // and since the limit is at most 3, a fourth never is.
        for (int change = 0; change < 1 + static_cast<int>(next(3)); ++change) {
            if (next(2) == 0) {
                // One number (an id, a reference) becomes something else.
                static const QRegularExpression number(QStringLiteral(">(-?[0-9]+)<"));
                // Collected anew for each change, because the positions hold only for the text as
                // it stands and the replacement shifts what follows.
                std::vector<QRegularExpressionMatch> found;
                for (auto it = number.globalMatch(text); it.hasNext();)
                    found.push_back(it.next());
                if (found.empty())
                    continue;
                // The check for an empty list above also keeps the bound given to next from being
                // 0.
                const QRegularExpressionMatch& m = found[next(static_cast<uint32_t>(found.size()))];
                // Only the captured digits are replaced and the angle brackets stay, so the text
                // remains well-formed XML and the reader has to judge the value.
                text.replace(m.capturedStart(1), m.capturedLength(1),
                             replacements[static_cast<int>(next(static_cast<uint32_t>(replacements.size())))]);
            } else {
                // One element goes.
                const QString name = droppable[static_cast<int>(next(static_cast<uint32_t>(droppable.size())))];
                const qsizetype start = text.indexOf(u'<' + name + u'>');
                const qsizetype end = text.indexOf(QStringLiteral("</") + name + u'>', start);
                // The length counts the name of the end tag plus 3 for "</" and ">". For
                // "<id>7</id>" at 0 the end tag starts at 5, and 5 + 2 + 3 = 10 takes out the
                // whole element. When the name does not occur, both searches give -1 and the text
                // stays as it is.
                if (start >= 0 && end > start)
                    text.remove(start, end - start + name.size() + 3);
            }
        }
        const QByteArray bytes = text.toUtf8();
        const QString path = tempPath(QStringLiteral("m%1.gxr").arg(round));
        ASSERT_TRUE(WriteZip(path, ZipEntriesOf(good, entry, &bytes)));
        // Cleared in each round, so that a failed open is compared with the same kind of state
        // whatever the round before has opened.
        document()->Clear();
        const QString cleared = Snapshot(document());
        if (!document()->Open(path)) {
            // A rejected file must leave nothing behind, neither objects read before the error nor
            // a changed registry.
            EXPECT_EQ(Snapshot(document()), cleared) << round;
            continue;
        }
        ++opened;
        // What opens is consistent: every site's project exists and lists
        // it, every listed site is the project's own.
        for (int i = 0; i < registry()->GetSiteCount(); ++i) {
            const TSite* s = registry()->GetSite(i);
            const TProject* owner = registry()->FindProject(s->GetProjectId());
            ASSERT_NE(owner, nullptr) << round;
            EXPECT_TRUE(owner->GetSites().Contains(s->GetId())) << round;
        }
        // The other direction: the loop above goes from a site to its project, this one from each
        // list entry back to the site. Either alone would miss a list that names a foreign or
        // absent site, or a site that is not listed.
        for (int i = 0; i < registry()->GetProjectCount(); ++i) {
            const TReferenceIds& listed = registry()->GetProject(i)->GetSites();
            for (int k = 0; k < listed.GetCount(); ++k) {
                const TSite* s = registry()->FindSite(listed.GetIdAt(k));
                ASSERT_NE(s, nullptr) << round;
                EXPECT_EQ(s->GetProjectId(), registry()->GetProject(i)->GetId()) << round;
            }
        }
        EXPECT_TRUE(document()->GetIdManager()->IsConsistent()) << round;
        // What was accepted must also be fit to save. The name is the same in each round, so only
        // the last result stays on disk.
        EXPECT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("again.gxr")))) << round;
    }
    // At least one file must open and at least one must be rejected, or one half of the checks in
    // the loop would never have run.
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, 120);
    RemoveTableFactory();
}

TEST_F(ProjectSiteTest, ASiteIdThatALaterEntryClaimsFailsTheOpen)
{
    InstallTableFactory();
    SourceValues() = {{1, 1}};
    TSite* s = registry()->AddSite(registry()->GetProject(0)->GetId());
    document()->GetTestDataManager()->Refresh();
    const QString good = tempPath(QStringLiteral("good.gxr"));
    ASSERT_TRUE(document()->SaveToFile(good));
    // The test-data entry, read after the sites, names its object with the
    // site's id: the object takes the id, and the project's list would name
    // it instead of the site.
    QByteArray stolen = EntryBytes(good, QStringLiteral("test_data/wet_density_data_object.xml"));
    // Read from the item after the save, so it is the id that stands in the stored entry.
    const int32_t ownId = document()->GetTestDataManager()->GetItem(0)->GetId();
    // Matches the whole element and not just the digits, so that an id of 5 does not also change
    // 15 or a reference under another tag.
    stolen.replace(QStringLiteral("<id>%1</id>").arg(ownId).toUtf8(),
                   QStringLiteral("<id>%1</id>").arg(s->GetId()).toUtf8());
    const QString bad = tempPath(QStringLiteral("bad.gxr"));
    ASSERT_TRUE(WriteZip(bad, ZipEntriesOf(good, QStringLiteral("test_data/wet_density_data_object.xml"), &stolen)));
    // The document still holds the site and the data set from before. The failed open must bring
    // back or keep exactly that, although the clash shows only after the sites have been read.
    const QString before = Snapshot(document());
    EXPECT_FALSE(document()->Open(bad));
    EXPECT_EQ(Snapshot(document()), before);
    RemoveTableFactory();
}
