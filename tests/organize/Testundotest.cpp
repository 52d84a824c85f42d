// Undo of the test edit windows that hold their working copy themselves,
// one suite for every class.

#include "Organizetestsupport.h"

#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Compactiontestundo.h"
#include "organize/Consolidationtestundo.h"
#include "organize/Insitutestundo.h"
#include "organize/Particlesizetestundo.h"
#include "organize/Sheartestundo.h"
#include "organize/Triaxialcompressiontestundo.h"
#include "organize/Uniaxialcompressiontestundo.h"

namespace orgtest {
namespace {

// Declared without a body, so a class added to the suite without its own specialization does not
// link. The return type alone carries the class, hence callers have to write Make<TTest>().
template <class TTest> std::shared_ptr<TTest> Make();
template <> std::shared_ptr<organize::TCompactionTest> Make()
{
    // The factory's pointer is cast without a check at run time, so each specialization must name
    // the class its factory really builds. The cast shares ownership with the original pointer.
    return std::static_pointer_cast<organize::TCompactionTest>(organize::CreateCompactionTest());
}
template <> std::shared_ptr<organize::TConsolidationTest> Make()
{
    return std::static_pointer_cast<organize::TConsolidationTest>(organize::CreateConsolidationTest());
}
template <> std::shared_ptr<organize::TParticleSizeTest> Make()
{
    return std::static_pointer_cast<organize::TParticleSizeTest>(organize::CreateParticleSizeTest());
}
template <> std::shared_ptr<organize::TShearTest> Make()
{
    return std::static_pointer_cast<organize::TShearTest>(organize::CreateShearTest());
}
template <> std::shared_ptr<organize::TTriaxialCompressionTest> Make()
{
    return std::static_pointer_cast<organize::TTriaxialCompressionTest>(organize::CreateTriaxialCompressionTest());
}
template <> std::shared_ptr<organize::TUniaxialCompressionTest> Make()
{
    return std::static_pointer_cast<organize::TUniaxialCompressionTest>(organize::CreateUniaxialCompressionTest());
}

template <> std::shared_ptr<organize::TLugeonTest> Make()
{
    return std::static_pointer_cast<organize::TLugeonTest>(organize::CreateLugeonTest());
}
template <> std::shared_ptr<organize::TPermeabilityTest> Make()
{
    return std::static_pointer_cast<organize::TPermeabilityTest>(organize::CreatePermeabilityTest());
}
template <> std::shared_ptr<organize::TPlateLoadingTest> Make()
{
    return std::static_pointer_cast<organize::TPlateLoadingTest>(organize::CreatePlateLoadingTest());
}
template <> std::shared_ptr<organize::TPSLoggingTest> Make()
{
    return std::static_pointer_cast<organize::TPSLoggingTest>(organize::CreatePSLoggingTest());
}
template <> std::shared_ptr<organize::TPoreLoadingTest> Make()
{
    return std::static_pointer_cast<organize::TPoreLoadingTest>(organize::CreatePoreLoadingTest());
}

// Runs the same undo tests for each class. A holder plays the edit window's working copy, and the
// undo gets the address of that pointer, so a step may exchange the object it points to. Code
// using the fixture therefore reads through holder afresh after each step and does not keep the
// raw pointer.
template <class TTest> class TestUndoTest : public OrganizeTest {
protected:
    using THolder = std::shared_ptr<TTest>;

    void SetUp() override
    {
        OrganizeTest::SetUp();
        edited = Make<TTest>();
        edited->Initialize();
        TSite* site = AddSite(QStringLiteral("B-1"));
        for (int i = 0; i < 2; ++i) {
            auto* row = edited->AppendData();
            // Rows of a site interval have values only once they have a site.
            if (auto* siteRow = dynamic_cast<organize::TSiteTestData*>(row)) {
                // The site id comes first, since the refresh fills the row from the site it names.
                siteRow->SetSiteId(site->GetId());
                siteRow->RefreshFromSample();
            }
        }
        // The window's working copy.
        holder = Make<TTest>();
        holder->Initialize();
        holder->Assign(*edited);
        held.push_back(holder);
    }
    // The last value of a row is its comment, a free text in each of these classes, so one edit
    // works for all of them.
    int Comment() const { return holder->GetData(0)->GetValueCount() - 1; }
    // Edit n: the first row's comment becomes n, recorded.
    void Edit(int n)
    {
        // Changed first, recorded second: a record holds the state after the edit. The starting
        // state is therefore only there to go back to if Push was called before the first Edit.
        holder->SetValueText(Comment(), 0, QString::number(n));
        // A failed assertion here leaves Edit only, not the test that called it.
        ASSERT_TRUE(undo.Record(&holder));
    }
    QString Shown() const { return holder->GetData(0)->GetValueText(Comment()); }
    // To be called after an undo or redo, when the holder may point to another object that also
    // has to stay alive.
    void Note() { held.push_back(holder); }
    void ExpectNoneDestroyed() const
    {
        // Restoring a state must not destroy a test the window has already held, since its views
        // may still point to it.
        for (size_t i = 0; i < held.size(); ++i)
            EXPECT_FALSE(held[i].expired()) << i;
    }
    // Whether the object is one of the tests the holder held or of their
    // rows.
    bool IsLive(const TBasicIdObject* object) const
    {
        // The lock keeps the test alive while its rows are compared. Only addresses are compared,
        // so an object that is already gone is not read.
        for (const auto& weak : held) {
            std::shared_ptr<TTest> test = weak.lock();
            if (!test)
                continue;
            if (object == test.get())
                return true;
            for (int r = 0; r < test->GetDataCount(); ++r) {
                if (object == test->GetData(r))
                    return true;
            }
        }
        return false;
    }

    std::shared_ptr<TTest> edited;
    THolder holder;
    organize::TTestUndo<TTest> undo;
    // Weak pointers, so that watching the tests does not itself keep them alive and hide a
    // destroyed one.
    std::vector<std::weak_ptr<TTest>> held;
};

using Kinds = ::testing::Types<organize::TCompactionTest, organize::TConsolidationTest, organize::TParticleSizeTest,
                               organize::TShearTest, organize::TLugeonTest, organize::TPermeabilityTest,
                               organize::TPoreLoadingTest, organize::TPlateLoadingTest, organize::TPSLoggingTest,
                               organize::TTriaxialCompressionTest, organize::TUniaxialCompressionTest>;
TYPED_TEST_SUITE(TestUndoTest, Kinds);

TYPED_TEST(TestUndoTest, AnEmptyHolderRecordsNothing)
{
    typename TestFixture::THolder empty;
    organize::TTestUndo<TypeParam> other;
    // Pushing a holder without a test is accepted but leaves no state to return to, so Record and
    // Undo both report false, as does the fixture's own undo, which was never given a holder.
    other.Push(&empty);
    EXPECT_FALSE(other.Record(&empty));
    EXPECT_FALSE(other.Undo());
    EXPECT_FALSE(this->undo.Undo());
}

TYPED_TEST(TestUndoTest, TenStepsAndStepsThatChangeNothing)
{
    this->undo.Push(&this->holder);
    // Push captures the empty comment and the edits record 1 to 11. With ten steps kept, undo can
    // go from 11 back to 1, but the empty starting state has dropped out.
    for (int n = 1; n <= 11; ++n)
        this->Edit(n);
    for (int n = 10; n >= 1; --n) {
        ASSERT_TRUE(this->undo.Undo()) << n;
        EXPECT_EQ(this->Shown(), QString::number(n));
    }
    EXPECT_FALSE(this->undo.Undo());
    EXPECT_EQ(this->Shown(), QStringLiteral("1"));

    this->undo.Clear();
    this->undo.Push(&this->holder);
    // Recording an unchanged test still counts: two records after Push make two steps, and undoing
    // one leaves the text at "1".
    ASSERT_TRUE(this->undo.Record(&this->holder));
    ASSERT_TRUE(this->undo.Record(&this->holder));
    EXPECT_EQ(this->undo.GetStepCount(), 2);
    ASSERT_TRUE(this->undo.Undo());
    EXPECT_EQ(this->Shown(), QStringLiteral("1"));
}

TYPED_TEST(TestUndoTest, ARestoredRecordStandsForTheStateItCaptured)
{
    this->undo.Push(&this->holder);
    this->Edit(1);
    ASSERT_TRUE(this->undo.Undo());
    this->Note();
    // Edits the object the undo has just restored. If that were the record itself, the next undo
    // would show "2"; the empty text shows that the captured state was left alone.
    this->Edit(2);
    ASSERT_TRUE(this->undo.Undo());
    this->Note();
    EXPECT_EQ(this->Shown(), QString());

    this->Edit(3);
    this->Edit(4);
    ASSERT_TRUE(this->undo.Undo());
    this->Note();
    ASSERT_TRUE(this->undo.Undo());
    this->Note();
    // After 3 and 4, two undos lead to the empty text, and the redo goes forward one step to "3".
    ASSERT_TRUE(this->undo.Redo());
    this->Note();
    EXPECT_EQ(this->Shown(), QStringLiteral("3"));
    this->ExpectNoneDestroyed();
}

TYPED_TEST(TestUndoTest, IdsStayWithLiveObjects)
{
    TIdManager* ids = GetCurrentIdManager();
    // The ids are read before the first Push, so the checks compare against the bindings the
    // working copy had on its own.
    const int32_t testId = this->holder->GetId();
    std::vector<int32_t> rowIds;
    for (int r = 0; r < this->holder->GetDataCount(); ++r)
        rowIds.push_back(this->holder->GetData(r)->GetId());
    // Recording makes copies, but looking up an id must still lead to the test and rows in the
    // holder and not to a copy.
    const auto expectHolderBound = [&] {
        EXPECT_EQ(ids->FindObject(testId), this->holder.get());
        for (int r = 0; r < this->holder->GetDataCount(); ++r)
            EXPECT_EQ(ids->FindObject(rowIds[static_cast<size_t>(r)]), this->holder->GetData(r));
    };
    this->undo.Push(&this->holder);
    expectHolderBound();
    EXPECT_TRUE(ids->IsTracking());
    this->Edit(1);
    expectHolderBound();
    this->Edit(2);
    ASSERT_TRUE(this->undo.Undo());
    this->Note();
    ASSERT_TRUE(this->undo.Undo());
    this->Note();
    EXPECT_TRUE(ids->IsTracking());
    // After undoing, the demand is looser: the id may lead to any test the holder has held, or one
    // of its rows, as long as that object is still alive.
    EXPECT_TRUE(this->IsLive(ids->FindObject(testId)));
    for (int32_t id : rowIds)
        EXPECT_TRUE(this->IsLive(ids->FindObject(id)));
    this->ExpectNoneDestroyed();
}

TYPED_TEST(TestUndoTest, ForeignRecords)
{
    // A record of another class than the undo makes itself. Cloning it throws, capturing into it
    // returns false, and restoring from it leaves the holder pointing to the same test.
    class Foreign : public quarn::undo::TBasicUndoRedoObject {
    public:
        using TBasicUndoRedoObject::TBasicUndoRedoObject;
    };
    auto foreign = std::make_shared<Foreign>(&this->holder);
    EXPECT_THROW(this->undo.CloneObject(foreign), quarn::EQuarnError);
    EXPECT_FALSE(this->undo.CaptureObject(&this->holder, foreign, {}));
    TypeParam* before = this->holder.get();
    this->undo.RestoreObject(&this->holder, foreign);
    EXPECT_EQ(this->holder.get(), before);
}

} // namespace
} // namespace orgtest
