#include "Idfixture.h"
#include "Qtprint.h"

#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "foundation/Flatindex.h"
#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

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

// An object can be named by two entries: re-registered under an id whose
// first entry is another's, or (in a file that gives two objects one id)
// bound to the first entry of its id while it still holds its own. When it
// is destroyed no entry may still name it: a broadcast or a walk of the
// table would call a destroyed object.
TEST_F(IdRegistry, ADestroyedObjectLeavesEveryEntryThatNamedIt)
{
    auto a = std::make_unique<Thing>();
    Thing b;
    Thing holder;
    holder.ref.SetId(b.GetId());
    manager->Reregister(b.GetId(), a.get()); // b's entry now names a as well
    const Thing* gone = a.get();
    a.reset();
    for (int i = 0; i < manager->GetCount(); ++i)
        EXPECT_NE(manager->GetObjectAt(i), gone) << i;
    EXPECT_EQ(holder.ref.GetObject(), nullptr);
    ASSERT_FALSE(holder.seen.empty());
    EXPECT_EQ(holder.seen.back().kind, 4);
    manager->Broadcast(1, QStringLiteral("x"));
    EXPECT_TRUE(manager->IsConsistent());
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

// Long random runs of puts, erasures, clears and reservations, checked after
// every step against a plain map: every key held is found with its first
// value, no key erased is found, the count and the visit agree. The hashed
// table's keys come from two families whose homes are all the first slot and
// all the last, whatever the table's size: one run that wraps around the end
// and that every erasure has to close up. The id index gets low, high,
// negative and extreme ids, and bursts of low ones that make its array grow
// over ids held aside.
namespace {

template <typename Index, typename Key>
void ExpectAgreesWithMap(const Index& index, const std::map<Key, int32_t>& model, const std::vector<Key>& keys,
                         int step, bool whole)
{
    ASSERT_EQ(index.Size(), model.size()) << "step " << step;
    for (const Key key : keys) {
        const auto it = model.find(key);
        ASSERT_EQ(index.Find(key), it == model.end() ? 0 : it->second) << "step " << step << ", key " << key;
    }
    if (!whole)
        return;
    std::map<Key, int32_t> visited;
    index.ForEach([&](Key key, int32_t value) { EXPECT_TRUE(visited.emplace(key, value).second) << "step " << step; });
    ASSERT_EQ(visited, model) << "step " << step;
    for (const auto& [key, value] : model)
        ASSERT_EQ(index.Find(key), value) << "step " << step << ", key " << key;
}

template <typename Index, typename Key>
void RunAgainstMap(Index& index, const std::vector<Key>& keys, uint32_t seed, int steps,
                   const std::function<void(std::mt19937&, std::map<Key, int32_t>&)>& burst = {})
{
    std::mt19937 random(seed);
    std::map<Key, int32_t> model;
    for (int step = 0; step < steps; ++step) {
        const Key key = keys[random() % keys.size()];
        const uint32_t op = random() % 100;
        if (op < 55) {
            const auto value = static_cast<int32_t>(random() % 1000 + 1);
            int32_t& slot = index.ValueOf(key);
            if (slot == 0)
                slot = value;
            model.emplace(key, value);
        } else if (op < 95) {
            index.Erase(key);
            model.erase(key);
        } else if (op < 97) {
            index.Reserve(random() % 200);
        } else if (op < 98) {
            index.Clear();
            model.clear();
        } else if (burst) {
            burst(random, model);
        }
        ExpectAgreesWithMap(index, model, keys, step, step % 50 == 0 || step + 1 == steps);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace

TEST(FlatIndex, AnswersAsAMapThroughErasuresInRunsThatWrapAround)
{
    std::vector<uint64_t> keys;
    for (uint64_t j = 1; j <= 40; ++j) {
        keys.push_back((j << 32) | j);                 // home: the first slot
        keys.push_back((j << 32) | (j ^ 0xFFFFFFFFu)); // home: the last slot
    }
    for (uint64_t k : {0ull, 1ull, 2ull, 0xFFFFFFFFFFFFFFFFull, 0x8000000000000000ull})
        keys.push_back(k);
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        quarn::TFlatIndex<uint64_t, int32_t> index;
        RunAgainstMap(index, keys, seed, 2000);
    }
}

TEST(IdIndex, AnswersAsAMapThroughRandomPutsErasuresAndGrowth)
{
    std::vector<int32_t> keys;
    for (int32_t id = 0; id < 48; ++id)
        keys.push_back(id);
    for (int32_t id : {4095, 4096, 4097, 4200, 5000, 8191, 8192, 20000, 50000, 1 << 20, 2147483646, 2147483647, -1,
                       -2, -4096, -2147483640, -2147483647 - 1})
        keys.push_back(id);
    for (const uint32_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        quarn::TIdIndex<int32_t> index;
        // A burst of low ids raises the array's bound past the ids held aside.
        std::function<void(std::mt19937&, std::map<int32_t, int32_t>&)> grow =
            [&index](std::mt19937& random, std::map<int32_t, int32_t>& model) {
                const int32_t from = 100 + static_cast<int32_t>(random() % 3000);
                for (int32_t id = from; id < from + 1200; ++id) {
                    int32_t& slot = index.ValueOf(id);
                    if (slot == 0)
                        slot = id;
                    model.emplace(id, id);
                }
            };
        RunAgainstMap(index, keys, seed, 1500, grow);
    }
}

// A long random run over a registry: objects made (some far above the rest),
// copied with and without tracking, destroyed in any order and bound again;
// references and a long reference list moved onto live, gone, far, negative
// and extreme ids; tags set; renumbering loads, registry copies and clears
// between. After every step each look-up answers as a walk of the table
// does: the first entry of an id in table order, its object, the list's
// membership and the unique tag.
TEST_F(IdRegistry, LookUpsAnswerAsAWalkOfTheTableThroughARandomRun)
{
    std::mt19937 random(20261228);
    std::vector<std::unique_ptr<Thing>> things;
    auto holder = std::make_unique<Thing>();
    const int32_t extremes[] = {0, -1, -2, kNoId, -2147483647 - 1, 2147483647, 2147483646, 1 << 20, 4097};
    auto walkIndex = [](const TIdManager& registry, int32_t id) {
        for (int i = 0; i < registry.GetCount(); ++i) {
            if (registry.GetEntryAt(i)->GetIdValue() == id)
                return i;
        }
        return static_cast<int>(kNoId);
    };
    auto walkHasTag = [](const TIdManager& registry, const QString& tag) {
        for (int i = 0; i < registry.GetCount(); ++i) {
            const TBasicIdObject* object = registry.GetEntryAt(i)->GetObjectPtr();
            if (object && object->GetTag() == tag)
                return true;
        }
        return false;
    };
    auto agrees = [&](const TIdManager& registry, const std::vector<std::unique_ptr<Thing>>& live, int step) {
        ASSERT_TRUE(registry.IsConsistent()) << "step " << step;
        std::vector<int32_t> ids(std::begin(extremes), std::end(extremes));
        for (int32_t id = 1; id <= registry.GetMaxId() && id < 64; ++id)
            ids.push_back(id);
        for (const auto& t : live) {
            ids.push_back(t->GetId());
            ids.push_back(t->ref.GetId());
        }
        for (const int32_t id : ids) {
            const int expected = walkIndex(registry, id);
            ASSERT_EQ(registry.FindEntryIndex(id), expected) << "step " << step << ", id " << id;
            ASSERT_EQ(registry.FindObject(id), expected == kNoId ? nullptr : registry.GetObjectAt(expected))
                << "step " << step << ", id " << id;
        }
        QString unique = QStringLiteral("A");
        for (int n = 2; walkHasTag(registry, unique); ++n)
            unique = QStringLiteral("A(%1)").arg(n);
        ASSERT_EQ(registry.MakeUniqueTag(QStringLiteral("A")), unique) << "step " << step;
    };
    auto pick = [&]() -> Thing* { return things.empty() ? nullptr : things[random() % things.size()].get(); };
    auto someId = [&]() -> int32_t {
        const uint32_t which = random() % 4;
        if (which == 0)
            return extremes[random() % std::size(extremes)];
        if (which == 1 && !things.empty())
            return pick()->GetId();
        return static_cast<int32_t>(random() % static_cast<uint32_t>(std::max(2, manager->GetMaxId() + 3)));
    };
    auto listHolds = [&](int32_t id) {
        for (int i = 0; i < holder->list.GetCount(); ++i) {
            if (holder->list.GetIdAt(i) == id)
                return true;
        }
        return false;
    };
    const QStringList tags{QString(), QStringLiteral("A"), QStringLiteral("A(2)"), QStringLiteral("A(3)")};
    for (int step = 0; step < 1000; ++step) {
        const uint32_t op = random() % 100;
        if (op < 25) {
            if (random() % 20 == 0 && manager->GetMaxId() >= 0 && manager->GetMaxId() < 2000000000)
                manager->SetMaxId(manager->GetMaxId() + static_cast<int32_t>(random() % 100000));
            things.push_back(std::make_unique<Thing>(tags[static_cast<int>(random() % 4)]));
        } else if (op < 42) {
            if (!things.empty())
                things.erase(things.begin() + static_cast<std::ptrdiff_t>(random() % things.size()));
        } else if (op < 52) {
            if (Thing* source = pick()) {
                const bool tracking = random() % 2 == 0;
                if (!tracking)
                    manager->DisableTracking();
                things.push_back(std::make_unique<Thing>(*source));
                manager->EnableTracking();
            }
        } else if (op < 67) {
            if (Thing* t = pick())
                t->ref.SetId(random() % 6 == 0 ? kNoId : someId());
        } else if (op < 77) {
            const int32_t id = someId();
            if (id > 0 && id != kNoId && !listHolds(id))
                holder->list.Add(id);
        } else if (op < 83) {
            if (Thing* t = pick())
                manager->Reregister(random() % 2 ? t->GetId() : someId(), t);
        } else if (op < 91) {
            if (Thing* t = pick())
                t->SetTag(tags[static_cast<int>(random() % 4)]);
        } else if (op < 94) {
            manager->SetLoading(true);
            manager->SetLoading(false);
            manager->EndLoading();
        } else if (op < 98) {
            TIdManager copy(&owner, *manager);
            CurrentScope scope(&copy);
            std::vector<std::unique_ptr<Thing>> copies;
            for (const auto& t : things)
                copies.push_back(std::make_unique<Thing>(*t));
            agrees(copy, copies, step);
            copy.SetClosing();
        } else if (random() % 4 == 0) {
            manager->Clear();
        }
        agrees(*manager, things, step);
        for (const int32_t id : {someId(), someId(), someId()})
            ASSERT_EQ(holder->list.Contains(id), listHolds(id)) << "step " << step << ", id " << id;
        if (HasFatalFailure())
            return;
    }
}
