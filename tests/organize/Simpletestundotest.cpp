// Undo of simple-test edits: whole snapshots of the working copy, taken with
// id tracking off and exchanged back.

#include "Organizetestsupport.h"

#include "foundation/Idmanager.h"
#include "organize/Simpletestundo.h"
#include "platform/Quarnerror.h"

namespace orgtest {
namespace {

using organize::TTempSimpleTest;

class UndoTest : public OrganizeTest {
protected:
    void SetUp() override
    {
        OrganizeTest::SetUp();
        test.Initialize();
        // The row starts at 0 with one decimal, so the state before the first edit shows as "0.0".
        test.AppendData()->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("0"), 1));
        // Edits go to this object through the holder, not to the test it was built from.
        holder = std::make_shared<TTempSimpleTest>(test);
        // Comes after the row has its value: this state is the one that the last possible undo
        // brings back.
        undo.SetCurrentTest(&holder);
    }
    // Edit n: the first row's water content becomes n, recorded.
    void Edit(int n)
    {
        holder->SetValue(WaterShapeTest::kWater, 0, Fix(QString::number(n), 1));
        // A failed ASSERT here ends only this helper; the calling test runs on.
        ASSERT_TRUE(undo.Record(&holder));
    }
    QString Shown() const { return holder->GetData(0)->GetValueText(WaterShapeTest::kWater); }

    WaterShapeTest test;
    TTempSimpleTestHolder holder;
    TTempSimpleTestUndo undo;
};

TEST_F(UndoTest, UndosWalkBackThroughTheRecordedStates)
{
    Edit(1);
    Edit(2);
    Edit(3);
    EXPECT_EQ(Shown(), QStringLiteral("3.0"));
    for (const char* state : {"2.0", "1.0", "0.0"}) {
        ASSERT_TRUE(undo.Undo());
        EXPECT_EQ(Shown(), QString::fromLatin1(state));
    }
    // The refused undo must leave the very same object in the holder, so the pointer is compared
    // as well as the text.
    const TTempSimpleTest* before = holder.get();
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(holder.get(), before);
    EXPECT_EQ(Shown(), QStringLiteral("0.0"));
    // Redo walks forward again.
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(Shown(), QStringLiteral("1.0"));
}

TEST_F(UndoTest, TheHistoryKeepsTenSteps)
{
    for (int n = 1; n <= 11; ++n)
        Edit(n);
    // Eleven edits pass through twelve states, 0 to 11. Ten undos lead from 11 back to 1; state 0
    // has dropped out, so the eleventh undo is refused.
    for (int n = 10; n >= 1; --n) {
        ASSERT_TRUE(undo.Undo()) << n;
        EXPECT_EQ(Shown(), QString::number(n) + QStringLiteral(".0"));
    }
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(Shown(), QStringLiteral("1.0"));
}

TEST_F(UndoTest, AnEditAfterAnUndoIsUndoneToTheStateBeforeIt)
{
    Edit(1);
    Edit(2);
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(Shown(), QStringLiteral("1.0"));
    // The edit replaces the undone state 2: the history now reads 0, 1, 5, and two undos give 1.0
    // and 0.0.
    Edit(5);
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(Shown(), QStringLiteral("1.0"));
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(Shown(), QStringLiteral("0.0"));
    EXPECT_FALSE(undo.Undo());

    // The same after two undos, and for a redo.
    Edit(7);
    // States 0, 7 and 8: two undos reach 0, the redo 7, and the edit to 9 takes the place of 8, so
    // one undo shows 7 again.
    Edit(8);
    ASSERT_TRUE(undo.Undo());
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(Shown(), QStringLiteral("0.0"));
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(Shown(), QStringLiteral("7.0"));
    Edit(9);
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(Shown(), QStringLiteral("7.0"));
}

TEST_F(UndoTest, SnapshotsLeaveTheRegistryAndTurnTrackingOn)
{
    TIdManager* ids = GetCurrentIdManager();
    const int32_t testId = holder->GetId();
    const int32_t rowId = holder->GetData(0)->GetId();
    EXPECT_EQ(ids->FindObject(testId), holder.get());
    EXPECT_EQ(ids->FindObject(rowId), holder->GetData(0));
    // Turned off first, so that the check after the edit proves that Record turns tracking on and
    // does not merely leave it as it was.
    ids->DisableTracking();
    Edit(1);
    EXPECT_TRUE(ids->IsTracking());
    EXPECT_EQ(ids->FindObject(testId), holder.get());
    EXPECT_EQ(ids->FindObject(rowId), holder->GetData(0));
    // The snapshot's objects bear the same ids.
    const auto& record = static_cast<const TTempSimpleTestUndoObject&>(*undo.GetStep(0).after);
    EXPECT_EQ(record.Snapshot->GetId(), testId);
    EXPECT_EQ(record.Snapshot->GetData(0)->GetId(), rowId);
    // Equal ids on a different object: if the snapshot were the working copy, later edits would
    // change the history too.
    EXPECT_NE(record.Snapshot.get(), holder.get());

    ids->DisableTracking();
    TTempSimpleTestUndo another;
    another.SetCurrentTest(&holder);
    EXPECT_TRUE(ids->IsTracking());

    // After an undo the ids name what the window then edits.
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(ids->FindObject(testId), holder.get());
    EXPECT_EQ(ids->FindObject(rowId), holder->GetData(0));
    EXPECT_TRUE(ids->IsTracking());
}

TEST_F(UndoTest, NoTestTheHolderHeldDiesBeforeTheHistory)
{
    // The window's first working copy, whose rows it bound in the registry,
    // among them.
    std::vector<std::weak_ptr<TTempSimpleTest>> held{holder};
    // Weak pointers keep nothing alive, so a test that has not expired at the end has another
    // owner. Noting the same test twice does no harm.
    const auto note = [&] { held.push_back(holder); };
    Edit(1);
    Edit(2);
    ASSERT_TRUE(undo.Undo());
    note();
    ASSERT_TRUE(undo.Undo());
    note();
    ASSERT_TRUE(undo.Redo());
    note();
    Edit(3);
    ASSERT_TRUE(undo.Undo());
    note();
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_FALSE(held[i].expired()) << i;
    TIdManager* ids = GetCurrentIdManager();
    EXPECT_TRUE(ids->IsTracking());
    EXPECT_EQ(ids->FindObject(holder->GetId()), holder.get());
    EXPECT_EQ(ids->FindObject(holder->GetData(0)->GetId()), holder->GetData(0));
    EXPECT_EQ(Shown(), QStringLiteral("1.0"));
}

// A record of another class.
class ForeignRecord : public quarn::undo::TBasicUndoRedoObject {
public:
    using TBasicUndoRedoObject::TBasicUndoRedoObject;
};

TEST_F(UndoTest, HoldersWithoutATestAndForeignRecords)
{
    TTempSimpleTestHolder empty;
    TTempSimpleTestUndo other;
    other.SetCurrentTest(&empty);
    EXPECT_FALSE(other.Record(&empty));
    EXPECT_FALSE(other.Undo());

    auto foreign = std::make_shared<ForeignRecord>(&holder);
    // The three calls answer a foreign record differently: cloning throws, capturing returns
    // false, and restoring leaves the holder as it was.
    EXPECT_THROW(undo.CloneObject(foreign), quarn::EQuarnError);
    EXPECT_FALSE(undo.CaptureObject(&holder, foreign, {}));
    const TTempSimpleTest* before = holder.get();
    undo.RestoreObject(&holder, foreign);
    EXPECT_EQ(holder.get(), before);
}

} // namespace
} // namespace orgtest
