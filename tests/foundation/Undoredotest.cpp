#include "foundation/Undoredo.h"

#include "common/Testsupport.h"
#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

#include <gtest/gtest.h>

using namespace quarn::undo;

namespace {

struct Owner {
    int value = 0;
};

class IntState : public TBasicUndoRedoObject {
public:
    IntState(const Owner* owner, int v) : TBasicUndoRedoObject(owner), state(std::make_shared<int>(v)) {}
    std::shared_ptr<const int> state;
};

// A history over plain integers: a snapshot copies the owner's value, a
// restore copies it back (the undo object keeps its own state).
class IntHistory : public TBasicUndoRedo {
public:
    bool refuse = false;
    bool copyAsNull = false;

protected:
    TUndoObjectPtr CopyUndoObject(const TUndoObjectPtr& previous) override
    {
        if (copyAsNull)
            return {};
        return std::make_shared<IntState>(*static_cast<IntState*>(previous.get()));
    }
    bool TakeSnapshot(const void* owner, const TUndoObjectPtr& created, const TUndoStep&) override
    {
        if (refuse)
            return false;
        if (created)
            static_cast<IntState*>(created.get())->state =
                std::make_shared<int>(static_cast<const Owner*>(owner)->value);
        return true;
    }
    void RestoreObject(const void* owner, const TUndoObjectPtr& object) override
    {
        const_cast<Owner*>(static_cast<const Owner*>(owner))->value = *static_cast<IntState*>(object.get())->state;
    }
};

int stateOf(const TUndoObjectPtr& p)
{
    return *static_cast<IntState*>(p.get())->state;
}

// Edits the owner to each value in turn and records a step after each.
void edit(IntHistory& h, Owner& o, std::initializer_list<int> values)
{
    for (int v : values) {
        o.value = v;
        ASSERT_TRUE(h.Record(&o));
    }
}

} // namespace

TEST(UndoRedo, FreshHistoryRefusesEverythingUntilBaselineIsSet)
{
    IntHistory h;
    Owner o;
    EXPECT_FALSE(h.Undo());
    EXPECT_FALSE(h.Redo());
    EXPECT_FALSE(h.Record(&o));
    EXPECT_EQ(h.GetStepCount(), 0);
    h.SetCurrent(std::make_shared<IntState>(&o, 0));
    EXPECT_TRUE(h.Record(&o));
    EXPECT_EQ(h.GetPosition(), 0);
}

TEST(UndoRedo, DepthKeepsTenStepsAndMovesTheBaseline)
{
    IntHistory h;
    Owner o;
    h.SetCurrent(std::make_shared<IntState>(&o, 0));
    edit(h, o, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_EQ(h.GetStepCount(), 10);
    EXPECT_EQ(h.GetPosition(), 9);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(h.Undo()) << i;
    EXPECT_EQ(o.value, 1); // the state after the first step, which fell out
    EXPECT_FALSE(h.Undo());
    EXPECT_EQ(h.GetPosition(), -1);
    ASSERT_EQ(h.GetBaselines().size(), 1u);
    EXPECT_EQ(stateOf(h.GetBaselines()[0]), 1);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(h.Redo()) << i;
    EXPECT_EQ(o.value, 11);
    EXPECT_FALSE(h.Redo());
}

TEST(UndoRedo, RecordAfterUndoDropsTheRedoSteps)
{
    IntHistory h;
    Owner o;
    h.SetCurrent(std::make_shared<IntState>(&o, 0));
    edit(h, o, {1, 2, 3, 4, 5});
    ASSERT_TRUE(h.Undo());
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(o.value, 3);
    const TUndoObjectPtr restored = h.GetStep(2).after;
    o.value = 30;
    ASSERT_TRUE(h.Record(&o));
    EXPECT_FALSE(h.Redo());
    EXPECT_EQ(h.GetStepCount(), 4);
    EXPECT_EQ(h.GetPosition(), 3);
    // The new step starts from the object that was put back, which still
    // holds the state it captured.
    EXPECT_EQ(h.GetStep(3).before, restored);
    EXPECT_EQ(stateOf(restored), 3);
    EXPECT_EQ(stateOf(h.GetStep(3).after), 30);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(o.value, 3);
}

TEST(UndoRedo, RecordAfterUndoingEverythingStartsFromTheBaseline)
{
    IntHistory h;
    Owner o;
    auto base = std::make_shared<IntState>(&o, 0);
    h.SetCurrent(base);
    edit(h, o, {1, 2, 3});
    while (h.Undo()) {
    }
    EXPECT_EQ(o.value, 0);
    o.value = 9;
    ASSERT_TRUE(h.Record(&o));
    EXPECT_EQ(h.GetStepCount(), 1);
    EXPECT_EQ(h.GetStep(0).before, base);
    EXPECT_FALSE(h.Redo());
}

TEST(UndoRedo, OwnersNeverTakeEachOthersStates)
{
    IntHistory h;
    Owner a, b;
    h.SetCurrent(std::make_shared<IntState>(&a, 100));
    h.SetCurrent(std::make_shared<IntState>(&b, 200));
    a.value = 101;
    ASSERT_TRUE(h.Record(&a));
    b.value = 201;
    ASSERT_TRUE(h.Record(&b));
    a.value = 102;
    ASSERT_TRUE(h.Record(&a));
    EXPECT_EQ(stateOf(h.GetStep(2).before), 101);
    EXPECT_EQ(h.GetStep(2).before->GetOwner(), &a);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(a.value, 101);
    EXPECT_EQ(b.value, 201);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(b.value, 200);
    EXPECT_EQ(a.value, 101);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(a.value, 100);
    // With a's steps undone, b's next step starts from b's baseline.
    b.value = 250;
    ASSERT_TRUE(h.Record(&b));
    EXPECT_EQ(stateOf(h.GetStep(0).before), 200);
}

TEST(UndoRedo, SetCurrentTwiceKeepsTheSecondObject)
{
    IntHistory h;
    Owner o;
    auto first = std::make_shared<IntState>(&o, 1);
    auto second = std::make_shared<IntState>(&o, 2);
    h.SetCurrent(first);
    h.SetCurrent(second);
    ASSERT_EQ(h.GetBaselines().size(), 1u);
    EXPECT_EQ(h.GetBaselines()[0], second);
    o.value = 3;
    ASSERT_TRUE(h.Record(&o));
    EXPECT_EQ(h.GetStep(0).before, second);
}

TEST(UndoRedo, ClearAndRefusedSnapshotsRecordNothing)
{
    IntHistory h;
    Owner o;
    h.SetCurrent(std::make_shared<IntState>(&o, 0));
    edit(h, o, {1, 2});
    h.refuse = true;
    o.value = 3;
    EXPECT_FALSE(h.Record(&o));
    EXPECT_EQ(h.GetStepCount(), 2);
    EXPECT_EQ(h.GetPosition(), 1);
    h.refuse = false;
    h.Clear();
    EXPECT_EQ(h.GetStepCount(), 0);
    EXPECT_EQ(h.GetPosition(), -1);
    EXPECT_FALSE(h.Record(&o));
    EXPECT_FALSE(h.Undo());
}

TEST(UndoRedo, RestoringAnEmptyObjectShowsTheErrorAndThrows)
{
    pelorum::test::messages().clear();
    IntHistory h;
    Owner o;
    h.SetCurrent(std::make_shared<IntState>(&o, 0));
    h.copyAsNull = true;
    o.value = 1;
    ASSERT_TRUE(h.Record(&o));
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(o.value, 0);
    EXPECT_THROW(h.Redo(), quarn::EQuarnError);
    EXPECT_EQ(h.GetPosition(), -1);
    EXPECT_FALSE(h.IsBusy());
    EXPECT_EQ(pelorum::test::messages().messages(), QStringList{QStringLiteral("UNDO REDO SYSTEM ERROR: NULL OBJECT")});
    EXPECT_EQ(pelorum::test::messages().calls().back().caption, QString());
}
