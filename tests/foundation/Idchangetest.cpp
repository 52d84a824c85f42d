/*
 * Exercises how an id registry delivers changes: directly through references, postponed while it
 * records, and as broadcasts. Each test runs on a fresh registry that the fixture has made
 * current, so the objects it creates take their ids there and a reference set to such an id
 * becomes a route for notifications. The test objects log what reaches them as kind, detail and
 * sender, and run optional callbacks, through which the tests record, flush, destroy or rewire
 * objects in the middle of a walk. The fixture checks the registry's consistency after each test,
 * once the objects made in the body are gone.
 */
#include "Idfixture.h"
#include "Qtprint.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace idtest;

namespace {

// Reacts like a data set: while the registry records it postpones its
// reaction, otherwise it reacts at once; both count.
class Recorder : public Thing {
public:
    // Replaces the base reaction completely, so nothing is added to seen, and it never refuses.
    // The record names this object as receiver, which is how the flush finds its way back to
    // OnRecordedChange.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override
    {
        if (GetCurrentIdManager()->IsRecording())
            GetCurrentIdManager()->RecordChange(this, kind, detail, sender);
        else
            ++immediate;
        return true;
    }
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override
    {
        ++postponed;
        // Handing on to the base keeps the replayed log filled and lets a replayReaction run.
        return Thing::OnRecordedChange(kind, detail, sender);
    }
    int immediate = 0;
    int postponed = 0;
};

} // namespace

using IdChange = Registry;

TEST_F(IdChange, EveryReferenceIsToldAndOneRefusalMakesItFalse)
{
    Thing target, first, second;
    first.ref.SetId(target.GetId());
    second.list.Add(target.GetId());
    EXPECT_TRUE(manager->NotifyChange(target.GetId(), 2, &target));
    // Detail 1 marks a change that arrived through a reference; the caller passes only the kind
    // and the sender.
    EXPECT_EQ(first.seen, (std::vector<Seen>{{2, 1, &target}}));
    EXPECT_EQ(second.seen, (std::vector<Seen>{{2, 1, &target}}));
    EXPECT_FALSE(first.ref.IsModified());

    first.accept = false;
    EXPECT_FALSE(manager->NotifyChange(target.GetId(), 2, &target));
    EXPECT_EQ(second.seen.size(), 2u); // still served after the refusal
    // A refusal leaves the refusing owner's reference marked as modified, whereas the accepted
    // change above left it unmarked.
    EXPECT_TRUE(first.ref.IsModified());

    second.ClearFlag(); // a cleared flag: marked, not told
    first.accept = true;
    EXPECT_TRUE(manager->NotifyChange(target.GetId(), 2, nullptr));
    EXPECT_EQ(second.seen.size(), 2u);
    EXPECT_TRUE(second.list.GetAt(0)->IsModified());

    EXPECT_FALSE(manager->NotifyChange(12345, 2, nullptr)); // no entry
}

TEST_F(IdChange, AnnouncedChangeRunsTheOwnReactionFirst)
{
    Thing target, watcher;
    watcher.ref.SetId(target.GetId());
    target.accept = false;
    // The result is true although the object refused its own change, so true from Change does not
    // mean that the watchers were told.
    EXPECT_TRUE(target.Change(2, 2, &target));
    EXPECT_TRUE(watcher.seen.empty()); // refused by itself: nobody is told
    target.accept = true;
    EXPECT_TRUE(target.Change(2, 2, &target));
    EXPECT_EQ(watcher.seen, (std::vector<Seen>{{2, 1, &target}}));
}

TEST_F(IdChange, ACycleOfReferencesEndsWithNothingDeliveredTwice)
{
    Thing a, b;
    a.ref.SetId(b.GetId());
    b.ref.SetId(a.GetId());
    // Each passes a change that reaches it through its reference on as a
    // change of its own.
    auto propagate = [](Thing& t) {
        return [&t](int, int detail, TBaseIdRefObject*) {
            // The filter keeps an object's own reaction, which comes with detail 2, from
            // announcing the change again. Trace: a changes, b is told with detail 1 and changes,
            // a is told with detail 1 and tries once more, and that attempt goes no further.
            if (detail == 1)
                t.Change(2, 2, &t);
        };
    };
    a.reaction = propagate(a);
    b.reaction = propagate(b);
    EXPECT_TRUE(a.Change(2, 2, &a));
    auto throughReferences = [](const Thing& t) {
        // Counts detail 1 alone, because seen also holds the object's own reactions with detail 2.
        return std::count_if(t.seen.begin(), t.seen.end(), [](const Seen& s) { return s.detail == 1; });
    };
    EXPECT_EQ(throughReferences(b), 1);
    EXPECT_EQ(throughReferences(a), 1); // back at a once; the id under way stops it there
}

TEST_F(IdChange, RecordsMergeByObjectAndDetail)
{
    Thing x, s1, s2, s3;
    manager->StartRecording();
    manager->RecordChange(&x, 2, 1, &s1);
    manager->RecordChange(&x, 3, 1, &s2);
    manager->RecordChange(&x, 2, 1, &s3);
    manager->RecordChange(&x, 2, 2, &s3);
    // Four records leave two entries, since the key is receiver plus detail. For detail 1 the
    // kinds 2, 3, 2 end as 3, while the sender stays the first one, s1. Detail 2 gets an entry of
    // its own.
    ASSERT_EQ(manager->GetChanges().size(), 2u);
    EXPECT_EQ(manager->GetChanges()[0].kind, 3);
    EXPECT_EQ(manager->GetChanges()[0].sender, &s1);
    EXPECT_EQ(manager->GetChanges()[1].detail, 2);
    EXPECT_TRUE(manager->FlushRecording());
    EXPECT_EQ(x.replayed, (std::vector<Seen>{{3, 1, &s1}, {2, 2, &s3}}));

    manager->RecordChange(&x, 2, 1, &s1); // recording is off: nothing kept
    EXPECT_TRUE(manager->GetChanges().empty());
    EXPECT_FALSE(manager->FlushRecording());
    // The last argument switches recording on by itself: the mode goes to 1 without a call to
    // StartRecording.
    manager->RecordChange(&x, 2, 1, &s1, true);
    EXPECT_EQ(manager->GetRecordMode(), 1);
}

TEST_F(IdChange, AReplayedReactionThatRecordsMakesASecondPass)
{
    Thing x, y, z;
    // Starts at -1 so that a replay that never ran can be told from a flush that returned false
    // (0) or true (1).
    int flushDuringReplay = -1;
    x.replayReaction = [&](int, int, TBaseIdRefObject*) {
        manager->RecordChange(&y, 2, 1, &x);
        flushDuringReplay = manager->FlushRecording();
    };
    // Makes a chain: x's replay records y, and y's replay records z. One flush has to keep going
    // until no replay adds anything, with each object replayed once.
    y.replayReaction = [&](int, int, TBaseIdRefObject*) { manager->RecordChange(&z, 2, 1, &y); };
    manager->StartRecording();
    manager->RecordChange(&x, 2, 1, nullptr);
    EXPECT_TRUE(manager->FlushRecording());
    EXPECT_EQ(flushDuringReplay, 1); // during a replay: true, nothing done
    EXPECT_EQ(x.replayed.size(), 1u);
    EXPECT_EQ(y.replayed.size(), 1u);
    EXPECT_EQ(z.replayed.size(), 1u);
    EXPECT_EQ(manager->GetRecordMode(), 0);
    EXPECT_TRUE(manager->GetChanges().empty());
    EXPECT_TRUE(manager->GetLaterChanges().empty());
}

TEST_F(IdChange, AfterAFlushALaterChangeIsReactedToAtOnce)
{
    Thing site;
    Recorder dataSet;
    dataSet.ref.SetId(site.GetId());
    manager->StartRecording();
    site.Change(2, 2, &site);
    site.Change(2, 2, &site);
    EXPECT_EQ(dataSet.immediate, 0);
    EXPECT_TRUE(manager->FlushRecording());
    // Both changes of the site reached the data set with the same receiver and detail, so they
    // became one record and one postponed reaction.
    EXPECT_EQ(dataSet.postponed, 1); // merged
    EXPECT_FALSE(manager->IsRecording());
    site.Change(2, 2, &site);
    EXPECT_EQ(dataSet.immediate, 1);
    EXPECT_EQ(dataSet.postponed, 1);
}

TEST_F(IdChange, RecordingStartedInsideANotificationReplaysAtItsEnd)
{
    Thing site, sheet;
    sheet.ref.SetId(site.GetId());
    sheet.reaction = [&](int kind, int detail, TBaseIdRefObject* sender) {
        manager->StartRecording();
        manager->RecordChange(&sheet, kind, detail, sender);
    };
    EXPECT_TRUE(manager->NotifyChange(site.GetId(), 3, &site));
    // No flush is called here: the notification itself replays what was recorded during it and
    // switches recording off before it returns.
    EXPECT_EQ(sheet.replayed, (std::vector<Seen>{{3, 1, &site}}));
    EXPECT_FALSE(manager->IsRecording());

    // A stop asked for during the replay ends recording the same way.
    sheet.reaction = nullptr;
    sheet.replayReaction = [&](int, int, TBaseIdRefObject*) { manager->EndRecording(false); };
    manager->StartRecording();
    manager->RecordChange(&sheet, 2, 1, nullptr);
    EXPECT_TRUE(manager->FlushRecording());
    EXPECT_EQ(manager->GetRecordMode(), 0);
}

TEST_F(IdChange, ARecordedObjectDestroyedBeforeTheReplayIsNotCalled)
{
    auto gone = std::make_unique<Thing>();
    auto senderGone = std::make_unique<Thing>();
    Thing stays;
    manager->StartRecording();
    manager->RecordChange(gone.get(), 2, 1, nullptr);
    manager->RecordChange(&stays, 2, 1, senderGone.get());
    gone.reset();
    senderGone.reset();
    // Destroying a receiver removes its record, but destroying a sender only sets the sender to
    // null in a record that stays.
    ASSERT_EQ(manager->GetChanges().size(), 1u);
    EXPECT_EQ(manager->GetChanges()[0].sender, nullptr);
    EXPECT_TRUE(manager->FlushRecording());
    EXPECT_EQ(stays.replayed, (std::vector<Seen>{{2, 1, nullptr}}));

    // Destroyed during the replay itself.
    auto victim = std::make_unique<Thing>();
    Thing killer;
    killer.replayReaction = [&](int, int, TBaseIdRefObject*) { victim.reset(); };
    manager->StartRecording();
    // The killer is recorded first so that the victim's record is still waiting when the victim
    // dies. The replay must drop that record, or it would call a destroyed object.
    manager->RecordChange(&killer, 2, 1, nullptr);
    manager->RecordChange(victim.get(), 2, 1, &killer);
    EXPECT_TRUE(manager->FlushRecording());
    EXPECT_EQ(victim, nullptr);
}

TEST_F(IdChange, BroadcastReachesBoundEntriesOnly)
{
    Thing a, holder;
    auto b = std::make_unique<Thing>();
    // No object holds id 500, so this entry exists only because of the reference, and the
    // broadcast has to pass over it.
    holder.ref.SetId(500); // unbound entry
    a.broadcastReaction = [&] { b.reset(); };
    manager->Broadcast(2, QStringLiteral("代表N値"));
    EXPECT_EQ(a.broadcasts, QStringList{QStringLiteral("代表N値")});
    EXPECT_EQ(holder.broadcasts, QStringList{QStringLiteral("代表N値")});
    EXPECT_EQ(b, nullptr); // destroyed by a's reaction before its turn
}

TEST_F(IdChange, AClosingRegistryRefuses)
{
    auto target = std::make_unique<Thing>();
    auto watcher = std::make_unique<Thing>();
    watcher->ref.SetId(target->GetId());
    const int32_t id = target->GetId();
    manager->StartRecording();
    manager->SetClosing();
    EXPECT_TRUE(manager->IsClosing());
    // The watcher's reference is still in place, so the refusal comes from closing alone. Objects
    // can still be destroyed afterwards and take their entries with them, down to a count of 0.
    EXPECT_FALSE(manager->NotifyChange(id, 2, nullptr));
    EXPECT_FALSE(manager->FlushRecording());
    target.reset();
    watcher.reset();
    EXPECT_EQ(manager->GetCount(), 0);
}

TEST_F(IdChange, ReactionsMayAddAndDropReferencesWhileTheyAreWalked)
{
    Thing target;
    std::vector<std::unique_ptr<Thing>> owners;
    for (int i = 0; i < 6; ++i) {
        owners.push_back(std::make_unique<Thing>());
        owners.back()->ref.SetId(target.GetId());
        // Each owner refers to the target twice, by single reference and by list item, so an
        // undisturbed owner is told twice per notification.
        owners.back()->list.Add(target.GetId());
    }
    std::vector<std::unique_ptr<Thing>> added;
    int calls = 0;
    owners[1]->reaction = [&](int kind, int, TBaseIdRefObject*) {
        ++calls;
        // Owner 1 is itself told twice; the check makes the rewiring happen on its first call
        // only.
        if (owners[3]) {
            owners[3].reset(); // a later owner with two references goes
            owners[4]->list.Clear();
            added.push_back(std::make_unique<Thing>());
            added.back()->ref.SetId(target.GetId()); // a new reference joins
        }
        if (kind == 3)
            owners[5]->ref.SetId(kNoId);
    };
    EXPECT_TRUE(manager->NotifyChange(target.GetId(), 2, &target));
    EXPECT_EQ(owners[0]->seen.size(), 2u);
    EXPECT_EQ(owners[4]->seen.size(), 1u); // its single reference; the list item went
    EXPECT_EQ(owners[5]->seen.size(), 2u);
    EXPECT_TRUE(manager->IsConsistent());

    // A release walks them the same way.
    auto doomed = std::make_unique<Thing>();
    for (auto& o : owners) {
        if (o) {
            o->ref.SetId(doomed->GetId());
            // Empties the list before adding, so that each surviving owner again holds exactly two
            // references, now to the doomed object.
            o->list.Clear();
            o->list.Add(doomed->GetId());
        }
    }
    owners[1]->reaction = [&](int, int, TBaseIdRefObject*) {
        owners[2].reset();
        owners[0]->list.Clear();
    };
    doomed.reset();
    // Whether a reference was dropped by the release or by the reaction during it, each surviving
    // owner must end with nothing set.
    for (auto& o : owners) {
        if (!o)
            continue;
        EXPECT_FALSE(o->ref.IsSet());
        EXPECT_EQ(o->list.GetCount(), 0);
    }
}

TEST_F(IdChange, ListItemsStayRegisteredAsTheListGrowsAndThins)
{
    std::vector<std::unique_ptr<Thing>> targets;
    Thing holder;
    for (int i = 0; i < 200; ++i) {
        targets.push_back(std::make_unique<Thing>());
        holder.list.Add(targets.back()->GetId());
    }
    for (int i = 0; i < 200; i += 3)
        targets[static_cast<size_t>(i)].reset(); // items drop out as ids go
    int expected = 0;
    for (const auto& t : targets) {
        if (!t)
            continue;
        ++expected;
        holder.seen.clear();
        EXPECT_TRUE(manager->NotifyChange(t->GetId(), 2, t.get()));
        // Exactly one report per target shows that its item is still registered after the list has
        // grown and lost neighbours: none would mean a lost entry, two a stale one.
        EXPECT_EQ(holder.seen.size(), 1u);
    }
    EXPECT_EQ(holder.list.GetCount(), expected);
    Thing copy(holder); // a copy of the owner: its items report to the copy
    copy.seen.clear();
    holder.seen.clear();
    // The first id left belongs to the target at index 1. Both lists now hold an item for it, so
    // the holder and its copy are each told once.
    EXPECT_TRUE(manager->NotifyChange(holder.list.GetIdAt(0), 2, nullptr));
    EXPECT_EQ(copy.seen.size(), 1u);
    EXPECT_EQ(holder.seen.size(), 1u);
}
