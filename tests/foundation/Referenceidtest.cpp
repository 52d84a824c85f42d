#include "Idfixture.h"
#include "Qtprint.h"
#include "Treetext.h"

#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "platform/Quarnerror.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace idtest;

namespace {

// An owner that notes, at every change reaching it, how many items its list
// held at that moment.
class Watcher : public Thing {
public:
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override
    {
        countsAtChange.push_back(list.GetCount());
        return Thing::OnChange(kind, detail, sender);
    }
    std::vector<int> countsAtChange;
};

// An owner that writes its name into a shared log at every change.
class Logger : public Thing {
public:
    Logger(std::vector<int>* log, int name) : log_(log), name_(name) {}
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override
    {
        log_->push_back(name_);
        return Thing::OnChange(kind, detail, sender);
    }

private:
    std::vector<int>* log_;
    int name_;
};

struct Doc {
    quarn::TXmlData data;
    quarn::TXmlNode* parent = data.GetRoot()->AddChild(QStringLiteral("root"));
};

int listedUnder(TIdManager& manager, int32_t id)
{
    const int index = manager.FindEntryIndex(id);
    return index == kNoId ? 0 : manager.GetEntryAt(index)->GetReferenceCount();
}

} // namespace

using ReferenceId = Registry;

TEST_F(ReferenceId, ConstructorsRegisterOnlyWhatTheyName)
{
    Thing target, owner;
    {
        TReferenceId bare(&owner, QStringLiteral("site_id"));
        EXPECT_FALSE(bare.IsSet());
        EXPECT_FALSE(bare.IsListed());
        EXPECT_EQ(bare.GetObject(), nullptr);
        EXPECT_EQ(listedUnder(*manager, target.GetId()), 0);

        TReferenceId byId(&owner, QStringLiteral("site_id"), target.GetId(), true);
        TReferenceId byObject(&owner, QStringLiteral("site_id"), &target);
        TReferenceId none(&owner, QStringLiteral("site_id"), nullptr);
        EXPECT_TRUE(byId.IsModified());
        EXPECT_FALSE(byObject.IsModified());
        EXPECT_EQ(byObject.GetId(), target.GetId());
        EXPECT_FALSE(none.IsSet());
        EXPECT_EQ(listedUnder(*manager, target.GetId()), 2);

        TReferenceId copy(&target, byId); // modify starts false for a copy
        EXPECT_FALSE(copy.IsModified());
        EXPECT_EQ(copy.GetOwner(), &target);
        EXPECT_EQ(listedUnder(*manager, target.GetId()), 3);
    }
    EXPECT_EQ(listedUnder(*manager, target.GetId()), 0);
}

TEST_F(ReferenceId, AssignmentMovesBetweenEntriesAndKeepsTheOwner)
{
    Thing a, b, owner, other;
    TReferenceId into(&owner, QStringLiteral("project_id"), a.GetId(), false);
    TReferenceId from(&other, QStringLiteral("site_id"), b.GetId(), true);
    EXPECT_EQ(into.GetObject(), &a);
    into = from;
    EXPECT_EQ(into.GetOwner(), &owner);
    EXPECT_EQ(into.GetKey(), QStringLiteral("site_id"));
    EXPECT_TRUE(into.IsModified());
    EXPECT_EQ(into.GetObject(true), &b); // the cache went with the old id
    EXPECT_EQ(listedUnder(*manager, a.GetId()), 0);
    EXPECT_EQ(listedUnder(*manager, b.GetId()), 2);

    // The same id again: nothing moves, the flags still follow.
    TReferenceId same(&other, QStringLiteral("x"), b.GetId(), false);
    into = same;
    EXPECT_FALSE(into.IsModified());
    EXPECT_EQ(listedUnder(*manager, b.GetId()), 3);

    // An unset source unsets the target.
    TReferenceId unset(&other, QStringLiteral("y"));
    into = unset;
    EXPECT_FALSE(into.IsSet());
    EXPECT_EQ(listedUnder(*manager, b.GetId()), 2);

    TReferenceId orphan(nullptr, QStringLiteral("site_id"), a.GetId(), false);
    EXPECT_THROW(orphan = from, quarn::EQuarnError);
    EXPECT_THROW(orphan = orphan, quarn::EQuarnError);
    EXPECT_EQ(orphan.GetId(), a.GetId());
    into = into; // self-assignment with an owner does nothing
    EXPECT_FALSE(into.IsSet());
}

TEST_F(ReferenceId, ResetAndSetId)
{
    Thing a, b, owner;
    TReferenceId ref(&owner, QStringLiteral("ref"));
    EXPECT_TRUE(ref.Reset()); // unset: nothing to do
    EXPECT_TRUE(ref.SetId(a.GetId()));
    EXPECT_EQ(ref.GetObject(), &a);
    EXPECT_TRUE(ref.SetId(a.GetId())); // the same id keeps everything
    EXPECT_EQ(ref.GetObject(true), &a);
    EXPECT_TRUE(ref.SetId(b.GetId()));
    EXPECT_EQ(ref.GetObject(true), &b);
    EXPECT_TRUE(ref.Reset());
    EXPECT_FALSE(ref.IsSet());
    EXPECT_EQ(listedUnder(*manager, b.GetId()), 0);

    // An id nobody holds: false, yet listed, and found once an object holds it.
    EXPECT_FALSE(ref.SetId(900));
    EXPECT_TRUE(ref.IsListed());
    EXPECT_EQ(ref.GetObject(), nullptr);

    // A reference that no entry lists cannot reset; nor can one while the
    // registry closes.
    TReferenceId stray(&owner, QStringLiteral("stray"));
    stray.ReplaceId(b.GetId());
    EXPECT_FALSE(stray.Reset());
    EXPECT_EQ(stray.GetId(), b.GetId());
    stray.ReplaceId(kNoId);
    manager->SetClosing();
    TReferenceId listed(&owner, QStringLiteral("listed"), a.GetId(), false);
    EXPECT_FALSE(listed.Reset());
    EXPECT_EQ(listed.GetId(), a.GetId());
}

TEST_F(ReferenceId, DeletingTheLastObjectUnsetsTheReferenceAndPrunesEveryList)
{
    auto target = std::make_unique<Thing>();
    auto keep1 = std::make_unique<Thing>();
    auto keep2 = std::make_unique<Thing>();
    const int32_t id = target->GetId();
    Watcher lists[3];
    for (Watcher& w : lists) {
        w.list.Add(keep1->GetId());
        w.list.Add(id);
        w.list.Add(keep2->GetId());
    }
    Watcher single;
    single.ref.SetId(id);
    // One list grows well past its capacity first: its items stay where they
    // are, so none leaves a stale registration behind.
    std::vector<std::unique_ptr<Thing>> many;
    for (int i = 0; i < 300; ++i) {
        many.push_back(std::make_unique<Thing>());
        lists[2].list.Add(many.back()->GetId());
    }
    Thing* const sender = target.get();
    target.reset();

    for (int i = 0; i < 3; ++i) {
        Watcher& w = lists[i];
        // The destroyed object announces itself (4), then its id goes (3);
        // the owner hears of the release while the item is still listed.
        EXPECT_EQ(w.seen, (std::vector<Seen>{{4, 1, sender}, {3, 1, sender}})) << i;
        EXPECT_EQ(w.countsAtChange.back(), i == 2 ? 303 : 3) << i;
        EXPECT_FALSE(w.list.Contains(id)) << i;
        EXPECT_EQ(w.list.GetIdAt(0), keep1->GetId()) << i;
        EXPECT_EQ(w.list.GetIdAt(1), keep2->GetId()) << i;
    }
    EXPECT_EQ(lists[2].list.GetCount(), 302);
    EXPECT_EQ(lists[2].list.GetIdAt(301), many.back()->GetId());
    EXPECT_EQ(single.seen, (std::vector<Seen>{{4, 1, sender}, {3, 1, sender}}));
    EXPECT_FALSE(single.ref.IsSet());

    // The grown list still follows its objects: a change reaches it once per
    // item, and the next deletion prunes it again.
    lists[2].seen.clear();
    EXPECT_TRUE(manager->NotifyChange(many[150]->GetId(), 2, many[150].get()));
    EXPECT_EQ(lists[2].seen.size(), 1u);
    many[150].reset();
    EXPECT_EQ(lists[2].list.GetCount(), 301);
    EXPECT_TRUE(manager->IsConsistent());
}

TEST_F(ReferenceId, DroppedItemsAreGoneForEveryReaderOfTheList)
{
    std::vector<std::unique_ptr<Thing>> targets;
    Thing owner;
    for (int i = 0; i < 5; ++i) {
        targets.push_back(std::make_unique<Thing>());
        owner.list.Add(targets.back()->GetId());
    }
    const int32_t survivor1 = targets[1]->GetId();
    const int32_t survivor3 = targets[3]->GetId();
    targets[0].reset();
    targets[2].reset();
    targets[4].reset();

    // Whatever looks first sees the thinned list.
    EXPECT_EQ(owner.list.GetIdAt(1), survivor3);
    EXPECT_FALSE(owner.list.Contains(kNoId));
    Thing copy(owner);
    EXPECT_EQ(copy.list.GetCount(), 2);
    Doc saved;
    ASSERT_TRUE(owner.list.Save(saved.parent));
    EXPECT_EQ(treetext::children(saved.parent),
              QStringLiteral("<list><ref_id modify=\"false\">%1</ref_id><ref_id modify=\"false\">%2</ref_id></list>")
                  .arg(survivor1)
                  .arg(survivor3));

    // An unset item read from a file stays until a drop is asked for.
    owner.list.Add(kNoId);
    EXPECT_EQ(owner.list.GetCount(), 3);
    EXPECT_TRUE(owner.list.Contains(kNoId));
    owner.list.RemoveInvalid();
    EXPECT_EQ(owner.list.GetCount(), 2);

    // While the registry closes, nothing is dropped.
    owner.list.Add(kNoId);
    manager->SetClosing();
    owner.list.RemoveInvalid();
    EXPECT_EQ(owner.list.GetCount(), 3);
}

TEST_F(ReferenceId, ManyReferencesToOneIdKeepRegistrationOrderAsTheyComeAndGo)
{
    Thing target;
    std::vector<int> log;
    std::vector<std::unique_ptr<Logger>> owners;
    for (int i = 0; i < 64; ++i) {
        owners.push_back(std::make_unique<Logger>(&log, i));
        owners.back()->ref.SetId(target.GetId());
    }
    // Most of them leave (by destruction, reset or a move to another id), so
    // the registry closes up its list; the rest stay in their order.
    Thing elsewhere;
    std::vector<int> expected;
    for (int i = 0; i < 64; ++i) {
        if (i % 4 == 0) {
            expected.push_back(i);
            continue;
        }
        if (i % 4 == 1)
            owners[static_cast<size_t>(i)].reset();
        else if (i % 4 == 2)
            owners[static_cast<size_t>(i)]->ref.Reset();
        else
            owners[static_cast<size_t>(i)]->ref.SetId(elsewhere.GetId());
    }
    EXPECT_EQ(listedUnder(*manager, target.GetId()), 16);
    EXPECT_TRUE(manager->NotifyChange(target.GetId(), 2, &target));
    EXPECT_EQ(log, expected);

    // A reaction that drops references ahead of the walk and lists new ones:
    // the dropped are not called, the new wait, and the order holds after.
    log.clear();
    std::vector<std::unique_ptr<Logger>> late;
    owners[0]->reaction = [&](int, int, TBaseIdRefObject*) {
        for (int i = 4; i < 64; i += 8)
            owners[static_cast<size_t>(i)]->ref.Reset();
        late.push_back(std::make_unique<Logger>(&log, 100));
        late.back()->ref.SetId(target.GetId());
    };
    EXPECT_TRUE(manager->NotifyChange(target.GetId(), 2, &target));
    owners[0]->reaction = nullptr;
    EXPECT_EQ(log, (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56}));
    log.clear();
    EXPECT_TRUE(manager->NotifyChange(target.GetId(), 2, &target));
    EXPECT_EQ(log, (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56, 100}));
    EXPECT_TRUE(manager->IsConsistent());
}

TEST_F(ReferenceId, AReferenceLeavesItsOwnRegistryWhicheverIsCurrent)
{
    auto target = std::make_unique<Thing>();
    auto holder = std::make_unique<Thing>();
    holder->ref.SetId(target->GetId());
    FakeOwner otherOwner;
    TIdManager other(&otherOwner);
    {
        CurrentScope scope(&other);
        holder.reset(); // destroyed while another registry is current
    }
    EXPECT_EQ(listedUnder(*manager, target->GetId()), 0);
    target.reset(); // nothing left to tell (ASan: no stale reference)
    EXPECT_TRUE(manager->IsConsistent());
}

TEST_F(ReferenceId, KindFourDropsTheCachedObject)
{
    Watcher holder;
    auto a = std::make_unique<Thing>();
    auto named = std::make_unique<Thing>(*a); // the copy takes the entry
    holder.ref.SetId(a->GetId());
    EXPECT_EQ(holder.ref.GetObject(), named.get());
    TBasicIdObject* const gone = named.get();
    named.reset(); // the id lives on in a
    EXPECT_EQ(holder.seen, (std::vector<Seen>{{4, 1, gone}}));
    EXPECT_TRUE(holder.ref.IsSet());
    EXPECT_EQ(holder.ref.GetObject(true), nullptr);
}

// A long list answers Contains from a count of its ids: it must agree with a
// walk of the items whichever way an item's id changes (its own SetId and
// Reset, a release of the target, a read from a file with duplicates and
// unset ids, items dropped and added again).
TEST_F(ReferenceId, ALongListAnswersContainsAsAWalkOfItsItems)
{
    std::vector<std::unique_ptr<Thing>> targets;
    for (int i = 0; i < 80; ++i)
        targets.push_back(std::make_unique<Thing>());
    Thing owner;
    for (int i = 0; i < 60; ++i)
        owner.list.Add(targets[static_cast<size_t>(i)]->GetId());
    auto agrees = [&](const char* step) {
        for (const auto& target : targets) {
            const int32_t id = target ? target->GetId() : kNoId;
            bool walked = false;
            for (int i = 0; i < owner.list.GetCount(); ++i)
                walked = walked || owner.list.GetIdAt(i) == id;
            ASSERT_EQ(owner.list.Contains(id), walked) << step << " id " << id;
        }
        bool unset = false;
        for (int i = 0; i < owner.list.GetCount(); ++i)
            unset = unset || owner.list.GetIdAt(i) == kNoId;
        ASSERT_EQ(owner.list.Contains(kNoId), unset) << step;
    };
    agrees("filled");
    const int32_t moved = targets[3]->GetId();
    owner.list.GetAt(3)->SetId(targets[70]->GetId());
    EXPECT_FALSE(owner.list.Contains(moved));
    EXPECT_TRUE(owner.list.Contains(targets[70]->GetId()));
    agrees("an item moved to another id");
    owner.list.GetAt(5)->Reset();
    agrees("an item reset");
    targets[10].reset();
    targets[11].reset();
    agrees("two targets released");
    owner.list.Add(targets[3]->GetId());
    agrees("an id added again");

    Doc doc;
    quarn::TXmlNode* list = doc.parent->AddChild(QStringLiteral("list"));
    for (const QString& text : {QString::number(targets[40]->GetId()), QString::number(targets[40]->GetId()), QString(),
                                QString::number(targets[75]->GetId())})
        list->AddChild(QStringLiteral("ref_id"))->text = text;
    for (int i = 0; i < 40; ++i)
        list->AddChild(QStringLiteral("ref_id"))->text =
            QString::number(targets[static_cast<size_t>(i)] ? targets[static_cast<size_t>(i)]->GetId() : 1);
    ASSERT_TRUE(owner.list.Load(doc.parent));
    agrees("read from a file");
    owner.list.RemoveInvalid();
    agrees("unset items dropped");
    owner.list.Clear();
    EXPECT_FALSE(owner.list.Contains(targets[40]->GetId()));
    agrees("cleared");
}
