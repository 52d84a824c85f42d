#include "Idfixture.h"
#include "Qtprint.h"

#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "foundation/Flatindex.h"
#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <map>

using namespace idtest;

namespace idtest {
quarn::TXmlNode* FakeOwner::ReadXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document,
                                         const QString& topElement)
{
    auto it = entries.find(folder + u'/' + name);
    if (it == entries.end() || !document.Parse(it->second, quarn::XmlEncodingUtf8))
        return nullptr;
    return document.GetRoot()->FindChild(topElement);
}
bool FakeOwner::WriteXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document)
{
    QString text;
    if (!document.Serialize(text, QStringLiteral("  "), true))
        return false;
    entries[folder + u'/' + name] = text;
    return true;
}
} // namespace idtest

using IdRegistry = Registry;

TEST_F(IdRegistry, IssuesIdsFromOneAndAgainAfterClear)
{
    auto a = std::make_unique<Thing>();
    Thing b, c;
    EXPECT_EQ(a->GetId(), 1);
    EXPECT_EQ(b.GetId(), 2);
    EXPECT_EQ(c.GetId(), 3);
    EXPECT_EQ(manager->GetMaxId(), 3);
    EXPECT_EQ(manager->FindObject(2), &b);

    manager->Clear();
    EXPECT_EQ(manager->GetCount(), 0);
    Thing d;
    EXPECT_EQ(d.GetId(), 1);
    Thing holder;
    holder.ref.SetId(d.GetId());
    // The old object with id 1 goes after the table was cleared: its cell did
    // not come from this table and must not release the new object's id.
    a.reset();
    EXPECT_EQ(d.GetId(), 1);
    EXPECT_EQ(manager->FindObject(1), &d);
    EXPECT_EQ(holder.ref.GetId(), 1);
    EXPECT_TRUE(holder.seen.empty());
}

TEST_F(IdRegistry, OverflowShowsTheMessageAndIssuesNothing)
{
    for (const int32_t maxId : {2147483647, -5}) {
        pelorum::test::messages().clear();
        manager->SetMaxId(maxId);
        const int count = manager->GetCount();
        EXPECT_THROW(Thing t, quarn::EQuarnError) << maxId;
        EXPECT_EQ(pelorum::test::messages().messages(), QStringList{QStringLiteral("ID overflow")});
        EXPECT_EQ(manager->GetMaxId(), maxId);
        EXPECT_EQ(manager->GetCount(), count);
    }
    manager->SetMaxId(10);
    Thing t;
    EXPECT_EQ(t.GetId(), 11);
}

TEST_F(IdRegistry, CopiesShareTheIdAndTheRenumbering)
{
    manager->SetLoading(true);
    Thing a;
    EXPECT_EQ(a.GetId(), -1);
    EXPECT_EQ(manager->RegisterStoredId(&a, 7), 7);
    a.SetId(7);
    Thing b(a);
    EXPECT_EQ(b.GetId(), 7);
    manager->SetLoading(false);
    manager->EndLoading();
    EXPECT_EQ(a.GetId(), 1);
    EXPECT_EQ(b.GetId(), 1);
    EXPECT_TRUE(manager->IsSorted());
}

TEST_F(IdRegistry, CopyTrackingDecidesWhoIsNamed)
{
    Thing a;
    a.ClearFlag();
    {
        Thing tracked(a);
        EXPECT_EQ(manager->FindObject(a.GetId()), &tracked);
        EXPECT_TRUE(tracked.GetFlag()); // a copy starts reacting
    }
    manager->Reregister(a.GetId(), &a);
    EXPECT_EQ(manager->FindObject(a.GetId()), &a);
    manager->DisableTracking();
    Thing snapshot(a);
    manager->EnableTracking();
    EXPECT_EQ(manager->FindObject(a.GetId()), &a);
    EXPECT_EQ(snapshot.GetId(), a.GetId());
}

TEST_F(IdRegistry, DestroyingCopiesSendsKindFourThenKindThree)
{
    Thing x, y, observer;
    auto a = std::make_unique<Thing>();
    const int32_t id = a->GetId();
    observer.list.Add(x.GetId());
    observer.list.Add(id);
    observer.list.Add(y.GetId());
    observer.ref.SetId(id);
    auto named = std::make_unique<Thing>(*a); // tracking on: the copy takes a's entry
    auto other = std::make_unique<Thing>(*a); // a is no longer named: this copy is not either
    EXPECT_EQ(manager->FindObject(id), named.get());
    other.reset(); // not the named one: nothing
    EXPECT_TRUE(observer.seen.empty());
    TBaseIdRefObject* const namedPtr = named.get();
    named.reset();
    EXPECT_EQ(observer.seen, (std::vector<Seen>{{4, 1, namedPtr}, {4, 1, namedPtr}}));
    EXPECT_EQ(manager->FindObject(id), nullptr);
    EXPECT_EQ(observer.ref.GetId(), id);
    EXPECT_EQ(a->GetId(), id);
    observer.seen.clear();

    a.reset(); // the last share: the id goes
    ASSERT_EQ(observer.seen.size(), 2u);
    EXPECT_EQ(observer.seen[0].kind, 3);
    EXPECT_EQ(observer.seen[1].kind, 3);
    EXPECT_FALSE(observer.ref.IsSet());
    ASSERT_EQ(observer.list.GetCount(), 2);
    EXPECT_EQ(observer.list.GetIdAt(0), x.GetId());
    EXPECT_EQ(observer.list.GetIdAt(1), y.GetId());
    EXPECT_EQ(manager->FindEntryIndex(id), kNoId);
    EXPECT_TRUE(manager->IsConsistent());
}

TEST_F(IdRegistry, NamedCopyDestroyedBeforeTheLastSendsFourThenThree)
{
    Thing observer;
    auto a = std::make_unique<Thing>();
    observer.ref.SetId(a->GetId());
    a.reset(); // named and last: 4, then 3
    ASSERT_EQ(observer.seen.size(), 2u);
    EXPECT_EQ(observer.seen[0].kind, 4);
    EXPECT_EQ(observer.seen[1].kind, 3);
}

TEST_F(IdRegistry, ACopyOfTheRegistryOmitsUnboundEntries)
{
    Thing a, b, holder;
    holder.ref.SetId(99); // an id no object has: an unbound entry
    EXPECT_EQ(manager->GetCount(), 4);
    TIdManager copy(&owner, *manager);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetMaxId(), manager->GetMaxId());
    {
        CurrentScope scope(&copy);
        Thing a2(a);
        Thing holder2(holder);
        EXPECT_EQ(copy.FindObject(a.GetId()), &a2);
        EXPECT_EQ(holder2.ref.GetId(), 99);
        EXPECT_EQ(copy.FindObject(b.GetId()), nullptr);
        EXPECT_TRUE(copy.IsConsistent());
    }
    EXPECT_EQ(manager->FindObject(a.GetId()), &a);
}

TEST_F(IdRegistry, ACellFromAnotherRegistryReleasesNothing)
{
    auto a = std::make_unique<Thing>();
    EXPECT_EQ(a->GetId(), 1);
    FakeOwner otherOwner;
    TIdManager other(&otherOwner);
    CurrentScope scope(&other);
    Thing b, holder;
    holder.ref.SetId(b.GetId());
    ASSERT_EQ(b.GetId(), 1);
    a.reset(); // destroyed while the other registry is current
    EXPECT_EQ(b.GetId(), 1);
    EXPECT_EQ(other.FindObject(1), &b);
    EXPECT_TRUE(holder.ref.IsSet());
    EXPECT_TRUE(holder.seen.empty());
}

TEST_F(IdRegistry, GetObjectNeverHandsOutADestroyedObject)
{
    Thing holder;
    auto a = std::make_unique<Thing>();
    holder.ref.SetId(a->GetId());
    EXPECT_EQ(holder.ref.GetObject(), a.get());
    auto c = std::make_unique<Thing>(*a); // takes over the entry
    // a is no longer the named object: its end sends nothing, but the cached
    // look-up must not hand it out afterwards.
    a.reset();
    EXPECT_EQ(holder.ref.GetObject(true), c.get());
    c.reset(); // the last share
    EXPECT_EQ(holder.ref.GetObject(true), nullptr);

    auto d = std::make_unique<Thing>();
    auto keep = std::make_unique<Thing>(*d);
    holder.ref.SetId(d->GetId());
    EXPECT_EQ(holder.ref.GetObject(), keep.get());
    keep.reset(); // named copy destroyed, the id lives on in d
    EXPECT_EQ(holder.ref.GetObject(true), nullptr);
    manager->Reregister(d->GetId(), d.get());
    EXPECT_EQ(holder.ref.GetObject(true), d.get());
}

TEST_F(IdRegistry, ReferencesToMissingIdsAndMovingThem)
{
    Thing holder;
    EXPECT_FALSE(holder.ref.SetId(50)); // no entry yet
    EXPECT_EQ(holder.ref.GetObject(), nullptr);
    EXPECT_TRUE(holder.ref.SetId(50)); // unchanged: true
    EXPECT_FALSE(holder.ref.SetId(kNoId));
    EXPECT_FALSE(holder.ref.IsSet());
    EXPECT_FALSE(manager->SetReferenceFromText(&holder.ref, QStringLiteral("-3")));
    EXPECT_FALSE(holder.ref.IsSet());
    Thing a;
    EXPECT_TRUE(manager->SetReferenceFromText(&holder.ref, QStringLiteral(" %1 ").arg(a.GetId())));
    EXPECT_EQ(holder.ref.GetObject(), &a);
    const struct {
        const char* text;
        int32_t id;
    } texts[] = {{"", -1},  {"   ", -1},        {"abc", -1},  {"-1", -1},
                 {"0", -1}, {"2147483648", -1}, {" 17 ", 17}, {"2147483647", 2147483647},
                 {"+5", 5}, {"1e3", -1}};
    for (const auto& t : texts)
        EXPECT_EQ(TIdManager::StoredIdFromText(QString::fromUtf8(t.text)), t.id) << t.text;
}

TEST_F(IdRegistry, AnAppendBelowTheLastIdEndsTheSortedSearch)
{
    manager->SetLoading(true);
    manager->SetLoading(false);
    std::vector<std::unique_ptr<Thing>> things;
    for (int i = 0; i < 5; ++i)
        things.push_back(std::make_unique<Thing>());
    manager->EndLoading();
    ASSERT_TRUE(manager->IsSorted());
    Thing holder;
    holder.ref.SetId(9); // appended above: order kept
    EXPECT_TRUE(manager->IsSorted());
    Thing late; // id 7 (after holder's 6) lands below 9
    EXPECT_FALSE(manager->IsSorted());
    EXPECT_EQ(manager->FindObject(late.GetId()), &late);
    EXPECT_EQ(manager->FindObject(holder.GetId()), &holder);
    for (const auto& t : things)
        EXPECT_EQ(manager->FindObject(t->GetId()), t.get());
}

TEST_F(IdRegistry, SortedAndWalkedLookUpsAgree)
{
    std::vector<std::unique_ptr<Thing>> things;
    for (int i = 0; i < 50; ++i)
        things.push_back(std::make_unique<Thing>());
    things.erase(things.begin() + 10, things.begin() + 20);
    for (const bool sorted : {false, true}) {
        sorted ? manager->SetSorted() : manager->ClearSorted();
        for (const auto& t : things) {
            EXPECT_EQ(manager->FindObject(t->GetId()), t.get());
            EXPECT_EQ(manager->GetObjectAt(manager->FindEntryIndex(t->GetId())), t.get());
        }
        for (int32_t id : {11, 15, 20, 0, 51, -1, kNoId})
            EXPECT_EQ(manager->FindObject(id), nullptr) << id;
    }
}

// The look-up index by id and by object must answer as the table does after
// registrations, releases in any order, copies and a renumbering, also for
// id patterns whose numbers differ only in their high bits (they meet in the
// index and have to be told apart and moved up when one leaves).
TEST_F(IdRegistry, TheIndexAnswersAsTheTableAfterAddsReleasesAndRenumbering)
{
    const struct {
        const char* name;
        int32_t first;
        int32_t step;
    } patterns[] = {
        {"dense", 1, 1}, {"every 65536", 65536, 65536}, {"every 2^20", 1 << 20, 1 << 20},
        {"falling every 4096", 400 * 4096, -4096}, {"every 65537", 3, 65537},
    };
    for (const auto& p : patterns) {
        SCOPED_TRACE(p.name);
        manager->Clear();
        constexpr int kCount = 300;
        std::vector<std::unique_ptr<Thing>> things;
        std::vector<int32_t> ids;
        for (int i = 0; i < kCount; ++i) {
            const int32_t id = p.first + p.step * i;
            manager->SetMaxId(id - 1); // the next id issued is id
            things.push_back(std::make_unique<Thing>());
            ASSERT_EQ(things.back()->GetId(), id);
            ids.push_back(id);
        }
        // Each refers to the next: the references go with a released id.
        for (int i = 0; i + 1 < kCount; ++i)
            things[static_cast<size_t>(i)]->ref.SetId(ids[static_cast<size_t>(i) + 1]);
        auto expectIndex = [&](const char* stage) {
            SCOPED_TRACE(stage);
            EXPECT_TRUE(manager->IsConsistent());
            for (size_t i = 0; i < things.size(); ++i) {
                if (things[i]) {
                    const int32_t id = things[i]->GetId();
                    EXPECT_EQ(manager->FindObject(id), things[i].get()) << id;
                    EXPECT_EQ(manager->GetObjectAt(manager->FindEntryIndex(id)), things[i].get()) << id;
                } else {
                    EXPECT_EQ(manager->FindObject(ids[i]), nullptr) << ids[i];
                    EXPECT_EQ(manager->FindEntryIndex(ids[i]), kNoId) << ids[i];
                }
            }
        };
        expectIndex("registered");

        // Released every third from the end, then every other from the start:
        // holes in the middle of runs and at their ends.
        for (size_t i = things.size(); i-- > 0;) {
            if (i % 3 == 1)
                things[i].reset();
        }
        for (size_t i = 0; i < things.size(); i += 2)
            things[i].reset();
        expectIndex("released");
        EXPECT_EQ(manager->GetCount(), static_cast<int>(std::count_if(things.begin(), things.end(),
                                                                   [](const auto& t) { return t != nullptr; })));
        for (size_t i = 0; i + 1 < things.size(); ++i) {
            if (things[i]) {
                EXPECT_EQ(things[i]->ref.GetObject(), things[i + 1].get()) << i;
            }
        }

        // A copy of the registry finds every copied object under its id.
        {
            TIdManager copy(&owner, *manager);
            CurrentScope scope(&copy);
            std::vector<std::unique_ptr<Thing>> copies;
            for (const auto& t : things) {
                if (t)
                    copies.push_back(std::make_unique<Thing>(*t));
            }
            EXPECT_TRUE(copy.IsConsistent());
            for (const auto& c : copies)
                EXPECT_EQ(copy.FindObject(c->GetId()), c.get());
            copy.SetClosing();
        }

        // Renumbered into 1 to n: the index follows the new numbers, and the
        // old ones above n are gone.
        manager->SetLoading(true);
        manager->SetLoading(false);
        manager->EndLoading();
        std::vector<int32_t> renumbered;
        for (const auto& t : things) {
            if (t)
                renumbered.push_back(t->GetId());
        }
        std::sort(renumbered.begin(), renumbered.end());
        const auto live = static_cast<int32_t>(renumbered.size());
        for (int32_t k = 0; k < live; ++k)
            EXPECT_EQ(renumbered[static_cast<size_t>(k)], k + 1);
        for (size_t i = 0; i < things.size(); ++i) {
            if (!things[i] && ids[i] <= live)
                ids[i] = kNoId; // an old number that is a new one now
        }
        expectIndex("renumbered");
        things.clear();
        EXPECT_EQ(manager->GetCount(), 0);
        EXPECT_TRUE(manager->IsConsistent());
    }
}

TEST_F(IdRegistry, TagsFromNames)
{
    const struct {
        const char* name;
        const char* tag;
    } cases[] = {
        {"平成30年度 地質調査", "H30"}, {"昭和60年度調査", "S60"},      {"令和2年度道路改良", "R2年度"},
        {"東北道", "東北道"},           {"ボーリング調査", "ボーリン"}, {"BOR-12", "BOR-12"},
        {"BOR-1 (2020)", "BOR-"},       {"北海道𠮷田地区", "北海道"},   {"  \tK-1\r\n", "K-1"},
        {"平成元年平成", "H元年H"},     {"調査昭和", "調査昭和"},
    };
    for (const auto& c : cases) {
        const QString tag = manager->NormaliseTag(QString::fromUtf8(c.name), true);
        EXPECT_EQ(tag, QString::fromUtf8(c.tag)) << c.name;
        // A cut never leaves half of a surrogate pair behind.
        EXPECT_EQ(QString::fromUtf8(tag.toUtf8()), tag) << c.name;
    }
    EXPECT_EQ(manager->NormaliseTag(QStringLiteral("   "), true), QString());
    EXPECT_EQ(manager->NormaliseTag(QStringLiteral("𠮷𠮷𠮷"), false), QStringLiteral("𠮷𠮷"));
    EXPECT_EQ(manager->NormaliseTag(QStringLiteral("abcdef"), false), QStringLiteral("abcd"));

    Thing abc(QStringLiteral("ABC"));
    EXPECT_EQ(manager->NormaliseTag(QStringLiteral("ABC")), QStringLiteral("ABC(2)"));
    Thing abc2(QStringLiteral("ABC(2)"));
    EXPECT_EQ(manager->NormaliseTag(QStringLiteral("ABC")), QStringLiteral("ABC(3)"));
    EXPECT_EQ(manager->FindIndexByTag(QStringLiteral("ABC(2)")), manager->FindEntryIndex(abc2.GetId()));
    EXPECT_EQ(manager->FindIndexByTag(QStringLiteral("abc")), kNoId);
    Thing blank; // the empty tag is taken now
    EXPECT_EQ(manager->NormaliseTag(QStringLiteral("  ")), QStringLiteral("(2)"));
    Thing h30(QStringLiteral("H30"));
    EXPECT_EQ(manager->NormaliseTag(QStringLiteral("平成30年度")), QStringLiteral("H30(2)"));
}

// A new site's unique tag comes from an index of the registry's tags, which
// must answer as a walk of the table does whatever happened since it was
// made: objects added and gone, tags set after registering, copies, a clear.
TEST_F(IdRegistry, UniqueTagsAnswerAsTheWalkAfterAddsTagChangesAndReleases)
{
    const auto walked = [&](const QString& text) {
        if (manager->FindIndexByTag(text) == kNoId)
            return text;
        for (int n = 2;; ++n) {
            const QString candidate = text + u'(' + QString::number(n) + u')';
            if (manager->FindIndexByTag(candidate) == kNoId)
                return candidate;
        }
    };
    const QStringList texts{QStringLiteral("A"), QStringLiteral("A(2)"), QStringLiteral("A(3)"), QStringLiteral("B"), QString()};
    std::vector<std::unique_ptr<Thing>> things;
    quint32 seed = 7;
    const auto next = [&seed](quint32 bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int step = 0; step < 3000; ++step) {
        const quint32 op = next(10);
        if (op < 4 || things.empty()) {
            things.push_back(std::make_unique<Thing>(texts[int(next(quint32(texts.size())))]));
        } else if (op < 7) {
            things[next(quint32(things.size()))]->SetTag(texts[int(next(quint32(texts.size())))]);
        } else if (op < 9) {
            things.erase(things.begin() + std::ptrdiff_t(next(quint32(things.size()))));
        } else {
            // A copy joins under the source's id and tag.
            things.push_back(std::make_unique<Thing>(*things[next(quint32(things.size()))]));
        }
        const QString& text = texts[int(next(quint32(texts.size())))];
        ASSERT_EQ(manager->MakeUniqueTag(text), walked(text)) << "step " << step;
    }
    things.clear();
    EXPECT_EQ(manager->MakeUniqueTag(QStringLiteral("A")), QStringLiteral("A"));
    Thing kept(QStringLiteral("A"));
    manager->Clear();
    EXPECT_EQ(manager->MakeUniqueTag(QStringLiteral("A")), walked(QStringLiteral("A")));
}

// Ids in use that span more than the index's table (the low ones and a block
// issued far above them, as after many releases) once lay in one unbroken
// run of slots, and a look-up probed to its end: each cost a walk of the
// table. Every key, held or not, is found within a few probes.
TEST(FlatIndex, KeysSpanningMoreThanTheTableAreFoundInFewProbes)
{
    quarn::TFlatIndex<int32_t, int32_t> index;
    std::vector<int32_t> held;
    for (int32_t id = 1; id <= 20000; ++id)
        held.push_back(id);
    for (int32_t id = 65537; id <= 75000; ++id)
        held.push_back(id);
    for (int32_t id : held)
        index.ValueOf(id) = id;
    size_t longest = 0;
    for (int32_t id : held) {
        ASSERT_EQ(index.Find(id), id);
        longest = std::max(longest, index.ProbeCount(id));
    }
    for (int32_t id = 20001; id <= 65536; id += 7) {
        ASSERT_EQ(index.Find(id), 0);
        longest = std::max(longest, index.ProbeCount(id));
    }
    EXPECT_LE(longest, 64u);
    // Erasing every other key keeps every remaining one reachable.
    for (size_t i = 0; i < held.size(); i += 2)
        index.Erase(held[i]);
    for (size_t i = 0; i < held.size(); ++i)
        ASSERT_EQ(index.Find(held[i]), i % 2 ? held[i] : 0) << held[i];
}

// The id index keeps low ids in an array and the rest (negative, far above)
// hashed; as the array grows over ids first held aside, they must move into
// it, found once and counted once. Checked against a plain map through
// issued, far, negative and extreme ids, erasures and growth.
TEST(IdIndex, AnswersAsAMapWhileTheArrayGrowsOverIdsHeldAside)
{
    quarn::TIdIndex<int32_t> index;
    std::map<int32_t, int32_t> model;
    auto put = [&](int32_t id, int32_t value) {
        int32_t& slot = index.ValueOf(id);
        if (slot == 0)
            slot = value;
        model.emplace(id, value);
    };
    auto agrees = [&](const char* step) {
        ASSERT_EQ(index.Size(), model.size()) << step;
        std::map<int32_t, int32_t> visited;
        index.ForEach([&](int32_t id, int32_t value) { EXPECT_TRUE(visited.emplace(id, value).second) << step; });
        ASSERT_EQ(visited, model) << step;
        for (const auto& [id, value] : model)
            ASSERT_EQ(index.Find(id), value) << step << ": " << id;
        for (const int32_t absent : {-7, 0, 3, 70001, 1 << 20, 2147483646}) {
            if (!model.count(absent)) {
                ASSERT_EQ(index.Find(absent), 0) << step << ": " << absent;
            }
        }
    };
    // Far and extreme ids before any low one: they go aside.
    for (const int32_t id : {2147483647, -2147483647 - 1, -5, 50000, 50001, 9000, 1 << 20})
        put(id, (id % 1000) + 2000);
    agrees("far ids first");
    // Ids issued from 1 up: the array grows over 9000 and 50000 on the way.
    for (int32_t id = 1; id <= 60000; ++id)
        put(id, id);
    agrees("issued ids");
    // A second put of a held id keeps the first value.
    put(9000, 1);
    agrees("held id put again");
    for (int32_t id = 1; id <= 60000; id += 3) {
        index.Erase(id);
        model.erase(id);
    }
    index.Erase(-5);
    model.erase(-5);
    index.Erase(123456789); // never held
    agrees("erased");
    for (int32_t id = 60001; id <= 70000; ++id)
        put(id, id);
    agrees("issued after the erasures");
    index.Clear();
    model.clear();
    agrees("cleared");
    put(1, 11);
    agrees("after the clear");
}
