#include "Idfixture.h"
#include "Qtprint.h"

#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "platform/Messageservice.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace idtest;

namespace {

// Reads an object the way a loader does: made in loading mode, then its
// stored id (the text of its "id" child) is taken.
void readId(TIdManager& m, Thing& t, const QString& stored)
{
    t.SetId(m.RegisterStoredId(&t, TIdManager::StoredIdFromText(stored)));
}

} // namespace

using IdLoading = Registry;

TEST_F(IdLoading, RenumbersIntoOneToNAndReferencesFollow)
{
    manager->ClearSorted();
    manager->SetLoading(true);
    Thing r1, r2, r3; // objects holding references, stored ids 10, 11, 12
    readId(*manager, r1, QStringLiteral("10"));
    manager->SetReferenceFromText(&r1.ref, QStringLiteral("7")); // read before its object
    Thing o3, o7, o8, o40, fresh;
    readId(*manager, o3, QStringLiteral("3"));
    readId(*manager, o7, QStringLiteral("7"));
    readId(*manager, o8, QStringLiteral("8"));
    manager->SetReferenceFromText(&r2.ref, QStringLiteral("40"));
    readId(*manager, o40, QStringLiteral("40"));
    readId(*manager, fresh, QString()); // no usable id: waits
    readId(*manager, r2, QStringLiteral("11"));
    readId(*manager, r3, QStringLiteral("12"));
    r3.list.Add(99);
    r3.list.Add(8);
    EXPECT_EQ(fresh.GetId(), -1);
    manager->SetLoading(false);
    manager->EndLoading();

    // n = 7: 3 and 7 keep their ids; 8, 10, 11, 12, 40 take the free
    // numbers 1, 2, 4, 5, 6 in order; the object without id comes last.
    EXPECT_EQ(o3.GetId(), 3);
    EXPECT_EQ(o7.GetId(), 7);
    EXPECT_EQ(o8.GetId(), 1);
    EXPECT_EQ(r1.GetId(), 2);
    EXPECT_EQ(r2.GetId(), 4);
    EXPECT_EQ(r3.GetId(), 5);
    EXPECT_EQ(o40.GetId(), 6);
    EXPECT_EQ(fresh.GetId(), 8);
    EXPECT_EQ(manager->GetMaxId(), 8);
    EXPECT_EQ(r1.ref.GetId(), 7);
    EXPECT_EQ(r1.ref.GetObject(), &o7);
    EXPECT_EQ(r2.ref.GetObject(), &o40);
    EXPECT_EQ(r2.ref.GetId(), 6);
    ASSERT_EQ(r3.list.GetCount(), 1); // 99 was never claimed
    EXPECT_EQ(r3.list.GetIdAt(0), 1);
    EXPECT_TRUE(manager->IsSorted());
    EXPECT_TRUE(manager->IsConsistent());
    for (Thing* t : {&r1, &r2, &r3, &o3, &o7, &o8, &o40, &fresh})
        EXPECT_EQ(manager->FindObject(t->GetId()), t);
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

TEST_F(IdLoading, ThePartsExample)
{
    // Objects 3, 7, 8, 40 and one without "id"; references to 7, 40 and 99.
    manager->SetLoading(true);
    Thing o3, o7, o8, o40, none;
    readId(*manager, o3, QStringLiteral("3"));
    readId(*manager, o7, QStringLiteral("7"));
    readId(*manager, o8, QStringLiteral("8"));
    readId(*manager, o40, QStringLiteral("40"));
    manager->SetReferenceFromText(&o3.ref, QStringLiteral("7"));
    manager->SetReferenceFromText(&o7.ref, QStringLiteral("40"));
    o8.list.Add(99);
    manager->SetLoading(false);
    manager->EndLoading();
    EXPECT_EQ(o3.GetId(), 3);
    EXPECT_EQ(o7.GetId(), 1);
    EXPECT_EQ(o8.GetId(), 2);
    EXPECT_EQ(o40.GetId(), 4);
    EXPECT_EQ(none.GetId(), 5);
    EXPECT_EQ(o3.ref.GetId(), 1);
    EXPECT_EQ(o7.ref.GetId(), 4);
    EXPECT_EQ(o8.list.GetCount(), 0);
    EXPECT_EQ(manager->GetMaxId(), 5);
}

// A file whose open kept an entry unread: that entry's ids and references
// were never registered, so no id may move, and new ids go above the stored
// counter, which counted the unread entry's ids (here up to 60), and above
// the ids that unclaimed references keep (here 50: it may name an object of
// the unread entry).
TEST_F(IdLoading, KeptStoredIdsStayAsReadAndNewIdsGoAboveTheCounter)
{
    struct Case {
        const char* label;
        int32_t storedCounter;
        int32_t firstNew;
    };
    for (const Case& c : {Case{"counter above the ids read", 60, 61}, Case{"counter below them", 5, 51},
                          Case{"negative counter", -3, 51}}) {
        SCOPED_TRACE(c.label);
        manager->Clear();
        manager->ClearSorted();
        manager->SetMaxId(c.storedCounter);
        manager->SetLoading(true);
        Thing o3, o7, o8, o40, none, holder;
        readId(*manager, o3, QStringLiteral("3"));
        readId(*manager, o7, QStringLiteral("7"));
        readId(*manager, o8, QStringLiteral("8"));
        readId(*manager, o40, QStringLiteral("40"));
        readId(*manager, none, QString());
        manager->SetReferenceFromText(&o3.ref, QStringLiteral("40"));
        manager->SetReferenceFromText(&o7.ref, QStringLiteral("50"));
        readId(*manager, holder, QStringLiteral("12"));
        manager->SetLoading(false);
        manager->EndLoading(true);
        EXPECT_EQ(o3.GetId(), 3);
        EXPECT_EQ(o7.GetId(), 7);
        EXPECT_EQ(o8.GetId(), 8);
        EXPECT_EQ(o40.GetId(), 40);
        EXPECT_EQ(holder.GetId(), 12);
        EXPECT_EQ(o3.ref.GetObject(), &o40);
        EXPECT_EQ(o3.ref.GetId(), 40);
        EXPECT_EQ(o7.ref.GetId(), 50);
        EXPECT_EQ(o7.ref.GetObject(), nullptr);
        EXPECT_EQ(none.GetId(), c.firstNew);
        EXPECT_EQ(manager->GetMaxId(), c.firstNew);
        Thing later;
        EXPECT_EQ(later.GetId(), c.firstNew + 1);
        EXPECT_TRUE(manager->IsSorted());
        EXPECT_TRUE(manager->IsConsistent());
        for (Thing* t : {&o3, &o7, &o8, &o40, &none, &holder, &later})
            EXPECT_EQ(manager->FindObject(t->GetId()), t);
    }
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

// A reference to an id that no object read claims: the ordinary load resets
// it (a single reference unset, a list drops the item), a load that kept an
// entry unread keeps it as stored, with no target, written back as read, and
// still a reference the program can move or reset.
TEST_F(IdLoading, AnUnclaimedReferenceGoesUnlessAnEntryWasKeptUnread)
{
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "an entry kept unread" : "ordinary load");
        manager->Clear();
        manager->SetMaxId(30);
        manager->SetLoading(true);
        Thing holder, target, other;
        readId(*manager, holder, QStringLiteral("2"));
        readId(*manager, target, QStringLiteral("3"));
        readId(*manager, other, QStringLiteral("4"));
        manager->SetReferenceFromText(&holder.ref, QStringLiteral("25"));
        holder.list.Add(3);
        holder.list.Add(26);
        holder.list.Add(25);
        manager->SetReferenceFromText(&other.ref, QStringLiteral("25"));
        manager->SetLoading(false);
        manager->EndLoading(kept);
        EXPECT_TRUE(manager->IsConsistent());
        EXPECT_EQ(holder.list.GetIdAt(0), 3);
        EXPECT_EQ(holder.list.GetAt(0)->GetObject(), &target);
        if (!kept) {
            EXPECT_FALSE(holder.ref.IsSet());
            EXPECT_FALSE(other.ref.IsSet());
            EXPECT_EQ(holder.list.GetCount(), 1);
            continue;
        }
        EXPECT_EQ(holder.ref.GetId(), 25);
        EXPECT_TRUE(holder.ref.IsListed());
        EXPECT_EQ(holder.ref.GetObject(), nullptr);
        EXPECT_EQ(manager->FindObject(25), nullptr);
        EXPECT_EQ(other.ref.GetId(), 25);
        ASSERT_EQ(holder.list.GetCount(), 3);
        EXPECT_EQ(holder.list.GetIdAt(1), 26);
        EXPECT_EQ(holder.list.GetIdAt(2), 25);
        EXPECT_EQ(holder.list.GetAt(2)->GetObject(), nullptr);

        // Written back as read.
        quarn::TXmlData document(true);
        quarn::TXmlNode* parent = document.GetRoot()->AddChild(QStringLiteral("row"));
        ASSERT_TRUE(holder.ref.Save(parent));
        ASSERT_TRUE(holder.list.Save(parent));
        ASSERT_NE(parent->FindChild(QStringLiteral("ref")), nullptr);
        EXPECT_EQ(parent->FindChild(QStringLiteral("ref"))->text, QStringLiteral("25"));
        quarn::TXmlNode* listed = parent->FindChild(QStringLiteral("list"));
        ASSERT_NE(listed, nullptr);
        QStringList items;
        for (int i = 0; i < listed->GetCount(); ++i)
            items << listed->GetChild(i)->text;
        EXPECT_EQ(items, (QStringList{QStringLiteral("3"), QStringLiteral("26"), QStringLiteral("25")}));

        // New objects never take a kept id; the references move and reset as
        // any other.
        Thing later;
        EXPECT_EQ(later.GetId(), 31);
        EXPECT_EQ(holder.ref.GetObject(), nullptr);
        holder.ref.SetId(later.GetId());
        EXPECT_EQ(holder.ref.GetObject(), &later);
        EXPECT_TRUE(other.ref.Reset());
        EXPECT_FALSE(other.ref.IsSet());
        EXPECT_TRUE(manager->IsConsistent());
    }
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

// The ids that such a load keeps are told apart from every other id: a
// reference to one says it names an object of the entry kept unread, one to
// a live object, to an id set after the load, or after an ordinary load does
// not.
TEST_F(IdLoading, TheIdsKeptForAnEntryKeptUnreadAreTold)
{
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "an entry kept unread" : "ordinary load");
        manager->Clear();
        manager->SetMaxId(30);
        manager->SetLoading(true);
        Thing holder, target;
        readId(*manager, holder, QStringLiteral("2"));
        readId(*manager, target, QStringLiteral("3"));
        manager->SetReferenceFromText(&holder.ref, QStringLiteral("25"));
        holder.list.Add(3);
        holder.list.Add(26);
        manager->SetLoading(false);
        manager->EndLoading(kept);
        EXPECT_EQ(manager->IsUnreadId(25), kept);
        EXPECT_EQ(manager->IsUnreadId(26), kept);
        EXPECT_FALSE(manager->IsUnreadId(3));
        EXPECT_FALSE(manager->IsUnreadId(99));
        EXPECT_FALSE(holder.list.GetAt(0)->NamesUnreadObject());
        if (!kept) {
            EXPECT_FALSE(holder.ref.NamesUnreadObject());
            continue;
        }
        EXPECT_TRUE(holder.ref.NamesUnreadObject());
        EXPECT_TRUE(holder.list.GetAt(1)->NamesUnreadObject());
        // A reference set to it later names it too; one to an id nobody
        // holds, set after the load, does not.
        Thing later;
        later.ref.SetId(26);
        EXPECT_TRUE(later.ref.NamesUnreadObject());
        later.ref.SetId(500);
        EXPECT_FALSE(later.ref.NamesUnreadObject());
        EXPECT_FALSE(manager->IsUnreadId(500));
        // Moved to a live object, the reference names no kept id.
        holder.ref.SetId(target.GetId());
        EXPECT_FALSE(holder.ref.NamesUnreadObject());
        EXPECT_TRUE(manager->IsConsistent());
    }
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

// With nothing read the stored counter still holds.
TEST_F(IdLoading, KeptStoredIdsKeepTheCounterOfAnEmptyTable)
{
    manager->SetMaxId(25);
    manager->SetLoading(true);
    manager->SetLoading(false);
    manager->EndLoading(true);
    EXPECT_EQ(manager->GetMaxId(), 25);
    Thing later;
    EXPECT_EQ(later.GetId(), 26);
}

TEST_F(IdLoading, CompactIdsStayAndMaxIdFollows)
{
    manager->SetMaxId(0);
    manager->SetLoading(true);
    Thing a, b, c, d;
    readId(*manager, a, QStringLiteral("2"));
    readId(*manager, b, QStringLiteral("1"));
    readId(*manager, c, QStringLiteral("3"));
    readId(*manager, d, QStringLiteral("-4")); // negative: no id
    manager->SetLoading(false);
    manager->EndLoading();
    EXPECT_EQ(a.GetId(), 2);
    EXPECT_EQ(b.GetId(), 1);
    EXPECT_EQ(c.GetId(), 3);
    EXPECT_EQ(d.GetId(), 4);
    EXPECT_EQ(manager->GetMaxId(), 4);
}

TEST_F(IdLoading, TwoObjectsStoredWithOneIdEndWithTwoIds)
{
    manager->SetLoading(true);
    Thing first, second, holder;
    readId(*manager, first, QStringLiteral("5"));
    readId(*manager, second, QStringLiteral("5"));
    manager->SetReferenceFromText(&holder.ref, QStringLiteral("5"));
    readId(*manager, holder, QStringLiteral("6"));
    manager->SetLoading(false);
    manager->EndLoading();
    EXPECT_NE(first.GetId(), second.GetId());
    EXPECT_GT(first.GetId(), 0);
    EXPECT_EQ(manager->FindObject(second.GetId()), &second); // the later keeps the entry
    EXPECT_EQ(manager->FindObject(first.GetId()), &first);
    EXPECT_EQ(holder.ref.GetObject(), &second);
    EXPECT_GT(first.GetId(), second.GetId()); // the earlier got a fresh id
    EXPECT_TRUE(manager->IsConsistent());
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

TEST_F(IdLoading, ObjectsSharingStoredIdsAmongOthersEachEndWithTheirOwn)
{
    // Groups of objects stored with one id, in and beyond the range of the
    // renumbering, between objects with ids of their own: every object ends
    // with an id of its own, the references follow the last of each group.
    manager->SetLoading(true);
    Thing a1, a2, a3, b1, b2, c, d, holder;
    readId(*manager, c, QStringLiteral("2"));
    readId(*manager, a1, QStringLiteral("50"));
    readId(*manager, b1, QStringLiteral("4"));
    readId(*manager, a2, QStringLiteral("50"));
    readId(*manager, d, QStringLiteral("30"));
    readId(*manager, b2, QStringLiteral("4"));
    readId(*manager, a3, QStringLiteral("50"));
    manager->SetReferenceFromText(&holder.ref, QStringLiteral("50"));
    manager->SetReferenceFromText(&c.ref, QStringLiteral("4"));
    manager->SetReferenceFromText(&d.ref, QStringLiteral("30"));
    readId(*manager, holder, QStringLiteral("7"));
    manager->SetLoading(false);
    manager->EndLoading();
    const std::vector<Thing*> all{&a1, &a2, &a3, &b1, &b2, &c, &d, &holder};
    std::set<int32_t> ids;
    for (Thing* t : all) {
        EXPECT_GT(t->GetId(), 0);
        ids.insert(t->GetId());
        EXPECT_EQ(manager->FindObject(t->GetId()), t);
    }
    EXPECT_EQ(ids.size(), all.size());
    // The ids the renumbering gives, in the order listed above.
    const std::vector<int32_t> expected{6, 8, 5, 7, 4, 2, 3, 1};
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->GetId(), expected[i]) << i;
    EXPECT_EQ(c.GetId(), 2);
    EXPECT_EQ(holder.ref.GetObject(), &a3);
    EXPECT_EQ(c.ref.GetObject(), &b2);
    EXPECT_EQ(d.ref.GetObject(), &d);
    EXPECT_GT(a1.GetId(), a3.GetId());
    EXPECT_GT(a2.GetId(), a3.GetId());
    EXPECT_GT(b1.GetId(), b2.GetId());
    EXPECT_EQ(manager->GetMaxId(), *ids.rbegin());
    EXPECT_TRUE(manager->IsConsistent());
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

TEST_F(IdLoading, AnObjectDroppedWhileLoadingIsNeverVisited)
{
    manager->SetLoading(true);
    auto dropped = std::make_unique<Thing>();
    auto stored = std::make_unique<Thing>();
    readId(*manager, *stored, QStringLiteral("4"));
    auto droppedAfterRead = std::make_unique<Thing>();
    readId(*manager, *droppedAfterRead, QStringLiteral("9"));
    Thing kept;
    EXPECT_EQ(manager->GetPendingObjects().size(), 2u);
    dropped.reset();
    droppedAfterRead.reset();
    EXPECT_EQ(manager->GetPendingObjects().size(), 1u);
    manager->SetLoading(false);
    manager->EndLoading();
    EXPECT_EQ(stored->GetId(), 1);
    EXPECT_EQ(kept.GetId(), 2);
    EXPECT_EQ(manager->GetCount(), 2);
}

TEST_F(IdLoading, AnEmptyProjectEndsEmpty)
{
    manager->SetMaxId(77);
    manager->SetLoading(true);
    Thing holder;
    holder.SetId(manager->RegisterStoredId(&holder, 3));
    manager->SetLoading(false);
    {
        manager->SetLoading(true); // a second load empties the pending list
        manager->SetLoading(false);
    }
    holder.ref.SetId(12);
    manager->EndLoading();
    EXPECT_EQ(holder.GetId(), 1);
    EXPECT_FALSE(holder.ref.IsSet());

    FakeOwner o;
    TIdManager empty(&o);
    CurrentScope scope(&empty);
    empty.SetMaxId(30);
    empty.SetLoading(true);
    empty.SetLoading(false);
    empty.EndLoading();
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetMaxId(), 0);
}

TEST_F(IdLoading, ReportNewIdsListsWhatACopyGained)
{
    std::vector<std::unique_ptr<Thing>> things;
    for (int i = 0; i < 40; ++i)
        things.push_back(std::make_unique<Thing>());
    TReferenceId dangling(nullptr, u"x"_qs);
    dangling.SetId(1000); // an unbound entry of the default registry
    std::vector<int32_t> ids{7};
    EXPECT_FALSE(manager->ReportNewIds(ids)); // the default registry itself
    EXPECT_EQ(ids, std::vector<int32_t>{7});

    TIdManager copy(&owner, *manager);
    {
        CurrentScope scope(&copy);
        std::vector<std::unique_ptr<Thing>> copies;
        for (const auto& t : things)
            copies.push_back(std::make_unique<Thing>(*t));
        TReferenceId copiedReference(nullptr, dangling);
        Thing n1, n2;
        EXPECT_EQ(n1.GetId(), 41);
        EXPECT_EQ(n2.GetId(), 42);
        ids.clear();
        EXPECT_TRUE(copy.ReportNewIds(ids));
        EXPECT_EQ(ids, (std::vector<int32_t>{41, 42})); // 1000 is held by both
        copies.clear();
    }
}

TEST_F(IdLoading, CopyAndNewIdReportReadTheIdInTheCell)
{
    // An id changed in an object's cell without the registry (as the strata
    // registry does), a change through a copy sharing the cell, and objects
    // gone on either side: the registry copy and the report go by each bound
    // object's id as it is now, not by the id its entry was made with.
    Thing a, b, c; // 1, 2, 3
    std::make_unique<Thing>().reset(); // 4, released again
    a.SetId(50);
    TIdManager copy(&owner, *manager);
    {
        CurrentScope scope(&copy);
        Thing ca(a), cb(b);
        EXPECT_EQ(copy.FindObject(50), &ca);
        EXPECT_EQ(copy.FindObject(1), nullptr);
        cb.SetId(60);
        EXPECT_EQ(b.GetId(), 60);
        std::make_unique<Thing>(c).reset(); // 3 is left unbound in the copy
        Thing n1;                           // 5
        std::make_unique<Thing>().reset();  // 6, released again
        Thing n2;                           // 7
        std::vector<int32_t> ids;
        EXPECT_TRUE(copy.ReportNewIds(ids));
        EXPECT_EQ(ids, (std::vector<int32_t>{5, 7}));
        EXPECT_EQ(copy.GetCount(), 5);
        EXPECT_EQ(copy.FindObject(3), nullptr);
        EXPECT_TRUE(copy.IsConsistent());
    }
    std::vector<int32_t> none;
    EXPECT_FALSE(manager->ReportNewIds(none));
    EXPECT_TRUE(none.empty());
}
