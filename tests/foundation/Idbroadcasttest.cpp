// Broadcasts reach the listeners of their kind only, in table order, exactly
// as a walk over the whole table calling every bound object did: each case
// runs once so and once through the index, with the same reactions, and the
// two logs must agree.

#include "Idfixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace idtest;

namespace {

using Log = std::vector<std::string>;

// Notes each broadcast it reacts to as "name:kind", then runs its reaction;
// unreacted counts the calls for kinds it does not react to.
class Listener : public TBasicIdObject {
public:
    Listener(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    // The copy shares the source's id (and, while copies are tracked, takes
    // its entry); its name is the source's with a prime.
    Listener(const Listener& source) : TBasicIdObject(source), log_(source.log_), name_(source.name_ + "'") {}

    bool OnDataChanged(int kind, const QString&) override
    {
        if (!Reacts(kind)) {
            ++unreacted;
            return true;
        }
        log_.push_back(name_ + ":" + std::to_string(kind));
        // Run from a copy, last: the reaction may drop itself or destroy
        // this object.
        if (reaction) {
            const std::function<void(int)> run = reaction;
            run(kind);
        }
        return true;
    }
    virtual bool Reacts(int) const { return true; }

    std::function<void(int)> reaction;
    int unreacted = 0;

private:
    Log& log_;
    std::string name_;
};

// Reacts to kinds 2 and 5 only, and says so.
class SomeKinds : public Listener {
public:
    using Listener::Listener;
    bool OnDataChanged(int kind, const QString& text) final { return Listener::OnDataChanged(kind, text); }
    TBroadcastKinds GetBroadcastKinds() const final { return TBroadcastKinds::Only({5, 2, 5}); }
    bool Reacts(int kind) const override { return kind == 2 || kind == 5; }
};

class Deaf : public TBasicIdObject {
public:
    bool OnDataChanged(int, const QString&) final
    {
        ++calls;
        return true;
    }
    TBroadcastKinds GetBroadcastKinds() const final { return TBroadcastKinds::None(); }
    int calls = 0;
};

// The objects of one run, in the order they were made; Destroy takes one
// out early.
struct World {
    TIdManager* manager = nullptr;
    std::unique_ptr<TIdManager> owned;
    Log log;
    std::vector<std::unique_ptr<TBasicIdObject>> objects;

    Listener* Every(const std::string& name) { return Keep(std::make_unique<Listener>(log, name)); }
    SomeKinds* Some(const std::string& name) { return Keep(std::make_unique<SomeKinds>(log, name)); }
    Deaf* Quiet() { return Keep(std::make_unique<Deaf>()); }
    Listener* CopyOf(const Listener* source) { return Keep(std::make_unique<Listener>(*source)); }
    void Destroy(const TBasicIdObject* object)
    {
        auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == object; });
        if (it != objects.end())
            objects.erase(it);
    }
    void Broadcast(int kind) { manager->Broadcast(kind, QStringLiteral("代表N値")); }

private:
    template <typename T> T* Keep(std::unique_ptr<T> object)
    {
        T* kept = object.get();
        objects.push_back(std::move(object));
        return kept;
    }
};

// Makes every broadcast walk the whole table for a scope.
class WholeTableWalks {
public:
    explicit WholeTableWalks(bool whole) { TIdManager::SetBroadcastWalksWholeTable(whole); }
    ~WholeTableWalks() { TIdManager::SetBroadcastWalksWholeTable(false); }
    WholeTableWalks(const WholeTableWalks&) = delete;
    WholeTableWalks& operator=(const WholeTableWalks&) = delete;
};

struct BroadcastCase {
    const char* name;
    // Makes the objects and their reactions.
    std::function<void(World&)> setUp;
    std::vector<int> kinds; // broadcast in turn
    Log expected;           // what the listeners note, in order
};

void PrintTo(const BroadcastCase& c, std::ostream* out)
{
    *out << c.name;
}

const BroadcastCase kCases[] = {
    {"ListenersOfEveryKindAndOfSomeAmongDeafObjects",
     [](World& w) {
         w.Every("a");
         w.Quiet();
         w.Some("s");
         w.Every("b");
         w.Quiet();
         w.Some("t");
     },
     {2, 3, 5, 0, -7, 1000},
     {"a:2", "s:2", "b:2", "t:2", "a:3", "b:3", "a:5", "s:5", "b:5", "t:5", "a:0", "b:0", "a:-7", "b:-7", "a:1000",
      "b:1000"}},
    {"AListenerMadeDuringTheBroadcastWaitsForTheNext",
     [](World& w) {
         Listener* a = w.Every("a");
         w.Some("s");
         a->reaction = [&w, a](int) {
             a->reaction = nullptr;
             w.Every("new");
             w.Some("newsome");
         };
     },
     {2, 2},
     {"a:2", "s:2", "a:2", "s:2", "new:2", "newsome:2"}},
    {"AListenerDestroyedByAnEarlierOneIsPassedBy",
     [](World& w) {
         Listener* a = w.Every("a");
         w.Quiet();
         Listener* b = w.Every("b");
         w.Some("s");
         a->reaction = [&w, a, b](int) {
             a->reaction = nullptr;
             w.Destroy(b);
         };
     },
     {2, 5},
     {"a:2", "s:2", "a:5", "s:5"}},
    {"AListenerThatDestroysItselfLeavesTheRestToHear",
     [](World& w) {
         w.Every("a");
         Listener* b = w.Every("b");
         w.Some("s");
         b->reaction = [&w, b](int) { w.Destroy(b); };
     },
     {2, 2},
     {"a:2", "b:2", "s:2", "a:2", "s:2"}},
    {"AnEarlierListenerDestroyedChangesNothingAfterIt",
     [](World& w) {
         Listener* a = w.Every("a");
         Listener* b = w.Every("b");
         w.Every("c");
         b->reaction = [&w, a, b](int) {
             b->reaction = nullptr;
             w.Destroy(a);
         };
     },
     {2, 2},
     {"a:2", "b:2", "c:2", "b:2", "c:2"}},
    {"ACopyMadeDuringTheBroadcastHearsInItsSourcesPlace",
     [](World& w) {
         Listener* a = w.Every("a");
         w.Quiet();
         Listener* c = w.Every("c");
         w.Every("d");
         a->reaction = [&w, a, c](int) {
             a->reaction = nullptr;
             w.CopyOf(c);
         };
     },
     {2, 3},
     {"a:2", "c':2", "d:2", "a:3", "c':3", "d:3"}},
    {"AnObjectBoundToASecondEntryHearsAtBoth",
     [](World& w) {
         Listener* early = w.Every("early");
         Listener* a = w.Every("a");
         Deaf* quiet = w.Quiet();
         w.Every("b");
         a->reaction = [&w, a, early, quiet](int) {
             a->reaction = nullptr;
             w.manager->Reregister(quiet->GetId(), early);
         };
     },
     {2, 2},
     {"early:2", "a:2", "early:2", "b:2", "early:2", "a:2", "early:2", "b:2"}},
    {"ABroadcastFromAReactionRunsWholeBeforeTheOuterGoesOn",
     [](World& w) {
         Listener* a = w.Every("a");
         w.Some("s");
         w.Quiet();
         w.Every("b");
         a->reaction = [&w](int kind) {
             if (kind == 2)
                 w.Broadcast(5);
         };
     },
     {2},
     {"a:2", "a:5", "s:5", "b:5", "s:2", "b:2"}},
    {"ATablePutInIdOrderDuringTheBroadcastIsWalkedInTheOrderItHad",
     [](World& w) {
         // Stored ids read out of order leave the table out of id order
         // until it is compacted.
         w.manager->SetLoading(true);
         Listener* a = w.Every("a");
         Deaf* quiet = w.Quiet();
         Listener* b = w.Every("b");
         SomeKinds* s = w.Some("s");
         const std::pair<TBasicIdObject*, int32_t> stored[] = {{a, 30}, {quiet, 5}, {b, 10}, {s, 20}};
         for (const auto& [object, id] : stored) {
             object->SetId(id);
             w.manager->RegisterStoredId(object, id);
         }
         w.manager->SetLoading(false);
         a->reaction = [&w, a](int) {
             a->reaction = nullptr;
             w.manager->Compact();
         };
     },
     {2, 2},
     {"a:2", "b:2", "s:2", "b:2", "s:2", "a:2"}},
};

class IdBroadcast : public ::testing::TestWithParam<BroadcastCase> {
protected:
    // The listeners' log of the case, in a registry of its own.
    static Log Run(const BroadcastCase& c, bool wholeTable, std::vector<std::string>* passedBy = nullptr)
    {
        FakeOwner owner;
        World w;
        w.owned = std::make_unique<TIdManager>(&owner);
        w.manager = w.owned.get();
        SetCurrentIdManager(w.manager);
        {
            WholeTableWalks walks(wholeTable);
            c.setUp(w);
            for (const int kind : c.kinds)
                w.Broadcast(kind);
        }
        EXPECT_TRUE(w.manager->IsConsistent());
        if (passedBy) {
            // Through the index nothing calls an object that does not hear
            // the kind.
            for (const auto& object : w.objects) {
                if (auto* deaf = dynamic_cast<Deaf*>(object.get()); deaf && deaf->calls != 0)
                    passedBy->push_back("a deaf object was called");
                if (auto* some = dynamic_cast<SomeKinds*>(object.get()); some && some->unreacted != 0)
                    passedBy->push_back("an object of kinds 2 and 5 was called for another kind");
            }
        }
        w.objects.clear();
        SetCurrentIdManager(nullptr);
        return w.log;
    }
};

TEST_P(IdBroadcast, HeardAsAWalkOfTheWholeTableWouldBeHeard)
{
    const BroadcastCase& c = GetParam();
    std::vector<std::string> faults;
    const Log indexed = Run(c, false, &faults);
    const Log walked = Run(c, true);
    EXPECT_EQ(indexed, walked);
    EXPECT_EQ(indexed, c.expected);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, IdBroadcast, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BroadcastCase>& info) { return info.param.name; });

// A listener that clears, closes or destroys the registry: the objects the
// table no longer knows are never called (they may be gone without leaving
// it), and nothing of the registry is touched once it is destroyed.
struct EndCase {
    const char* name;
    std::function<void(World&)> end;
};

const EndCase kEnds[] = {
    {"Cleared", [](World& w) { w.manager->Clear(); }},
    {"Closed", [](World& w) { w.manager->SetClosing(); }},
    {"Destroyed", [](World& w) { w.owned.reset(); }},
};

class IdBroadcastEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(IdBroadcastEnd, ObjectsTheTableDroppedAreNotCalled)
{
    FakeOwner owner;
    World w;
    w.owned = std::make_unique<TIdManager>(&owner);
    w.manager = w.owned.get();
    SetCurrentIdManager(w.manager);
    Listener* a = w.Every("a");
    Listener* b = w.Every("b");
    w.Some("s");
    const EndCase& c = GetParam();
    a->reaction = [&w, a, b, &c](int) {
        a->reaction = nullptr;
        c.end(w);
        w.Destroy(b);
    };
    w.Broadcast(2);
    EXPECT_EQ(w.log, (Log{"a:2"}));
    if (w.owned && !w.owned->IsClosing()) {
        // A cleared registry serves the objects registered since.
        EXPECT_TRUE(w.manager->IsConsistent());
        w.Every("later");
        w.Broadcast(2);
        EXPECT_EQ(w.log, (Log{"a:2", "later:2"}));
    }
    w.objects.clear();
    SetCurrentIdManager(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ends, IdBroadcastEnd, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// The registry's bookkeeping of listeners through binding and unbinding of
// every sort, checked by its own consistency test at each step.
TEST(IdBroadcastIndex, StaysInStepWithBindingAndUnbinding)
{
    FakeOwner owner;
    TIdManager manager(&owner);
    CurrentScope scope(&manager);
    Log log;
    auto a = std::make_unique<Listener>(log, "a");
    auto s = std::make_unique<SomeKinds>(log, "s");
    auto quiet = std::make_unique<Deaf>();
    EXPECT_TRUE(manager.IsConsistent());
    manager.Broadcast(2, QString()); // asks them
    EXPECT_TRUE(manager.IsConsistent());

    s.reset(); // its entry goes
    EXPECT_TRUE(manager.IsConsistent());
    manager.Reregister(quiet->GetId(), a.get()); // a at two entries
    EXPECT_TRUE(manager.IsConsistent());
    manager.DisableTracking();
    auto snapshot = std::make_unique<Listener>(*a); // leaves a bound
    manager.EnableTracking();
    auto copy = std::make_unique<Listener>(*a); // takes a's first entry
    EXPECT_TRUE(manager.IsConsistent());
    manager.Broadcast(5, QString());
    EXPECT_EQ(log, (Log{"a:2", "s:2", "a':5", "a:5"}));
    EXPECT_TRUE(manager.IsConsistent());

    // Many objects made and gone without a broadcast between.
    std::vector<std::unique_ptr<Deaf>> many;
    for (int i = 0; i < 3000; ++i)
        many.push_back(std::make_unique<Deaf>());
    many.erase(many.begin(), many.begin() + 2500);
    EXPECT_TRUE(manager.IsConsistent());
    for (int i = 0; i < 100; ++i)
        many.push_back(std::make_unique<Deaf>());
    EXPECT_TRUE(manager.IsConsistent());
    manager.Broadcast(3, QString());
    EXPECT_TRUE(manager.IsConsistent());
    for (const auto& d : many)
        EXPECT_EQ(d->calls, 0);

    copy.reset();
    snapshot.reset();
    manager.Compact();
    EXPECT_TRUE(manager.IsConsistent());
    many.clear();
    a.reset();
    quiet.reset();
    EXPECT_TRUE(manager.IsConsistent());
    manager.SetClosing();
}

} // namespace
