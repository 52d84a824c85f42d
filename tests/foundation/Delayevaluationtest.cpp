/*
 * Drives a restartable delay with a hand-moved clock and checks when, how often and for which
 * control its callback runs. The fixture installs the clock as tick source, and the callbacks
 * collect their senders in a shared list. A test sets the time, starts or cancels a wait, and then
 * runs the event loop, since a new time has no effect until a tick reads it. Where no tick is
 * expected, the loop runs for a span of real time instead. The last test does without the fixture
 * and uses the real clock.
 */
#include "foundation/Delayevaluation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A clock that only moves when the test moves it. Every tick of a wait reads
// it, so the number of reads tells how many ticks have run.
struct TestClock {
    uint32_t now = 0;
    int reads = 0;
};

class DelayEvaluation : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDelayEvaluationThread::SetTickSource([this] {
            ++clock.reads;
            return clock.now;
        });
    }
    void TearDown() override
    {
        // The order matters: leftover ticks run and deferred deletions are delivered while the
        // clock is still installed. The source captures this fixture, so it has to be taken out
        // before the fixture dies.
        pumpRealTime(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TDelayEvaluationThread::SetTickSource(nullptr);
    }

    // Runs the event loop until at least n more ticks have read the clock.
    void pumpTicks(int n = 3)
    {
        // Tests that expect a callback ask for one tick, because the tick that fires may be the
        // last to read the clock, and waiting for more would run into the hang limit.
        const int target = clock.reads + n;
        // The limit only guards against a hang.
        QElapsedTimer hangGuard;
        hangGuard.start();
        while (clock.reads < target && hangGuard.elapsed() < 120'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void pumpRealTime(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    void at(uint32_t ms) { clock.now = ms; }

    TestClock clock;
    std::vector<QObject*> calls;
    QObject a, b;
};

} // namespace

TEST_F(DelayEvaluation, RepeatedChangesOfOneControlFireOnceAfterTheLast)
{
    TDelayEvaluation ev;
    ev.SetCallback([this](QObject* s) { calls.push_back(s); });
    for (uint32_t t : {0u, 300u, 600u}) {
        at(t);
        ev.Start(&a);
        pumpTicks();
    }
    // The default delay is 800, counted from the last start: 600 + 800 = 1400, so 1399 is still
    // silent.
    at(1399);
    pumpTicks();
    EXPECT_TRUE(calls.empty());
    at(1400);
    pumpTicks(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], &a);
    EXPECT_FALSE(ev.IsPending());
    at(5000);
    pumpRealTime(30);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DelayEvaluation, AChangeOfAnotherControlEndsTheFirstWaitSilently)
{
    TDelayEvaluation ev;
    ev.SetCallback([this](QObject* s) { calls.push_back(s); });
    at(0);
    ev.Start(&a);
    pumpTicks();
    at(100);
    ev.Start(&b);
    // The first wait would have fired at 800 and the second is due at 100 + 800 = 900, so silence
    // at 850 proves the first has ended.
    at(850);
    pumpTicks();
    EXPECT_TRUE(calls.empty());
    at(900);
    pumpTicks(1);
    EXPECT_EQ(calls, std::vector<QObject*>{&b});
}

TEST_F(DelayEvaluation, CancelAndDestructionNeverCallBack)
{
    TDelayEvaluation idle;
    idle.Cancel(); // nothing pending: nothing happens
    EXPECT_FALSE(idle.IsPending());

    TDelayEvaluation ev;
    ev.SetCallback([this](QObject* s) { calls.push_back(s); });
    auto doomed = std::make_unique<TDelayEvaluation>();
    doomed->SetCallback([this](QObject* s) { calls.push_back(s); });
    at(0);
    ev.Start(&a);
    doomed->Start(&b);
    pumpTicks();
    ev.Cancel();
    EXPECT_FALSE(ev.IsPending());
    doomed.reset();
    at(10000);
    pumpRealTime(40);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DelayEvaluation, DelayZeroMeansTheDefault)
{
    TDelayEvaluation ev;
    ev.SetCallback([this](QObject* s) { calls.push_back(s); });
    at(0);
    ev.Start(&a, 300);
    at(299);
    pumpTicks();
    EXPECT_TRUE(calls.empty());
    at(300);
    pumpTicks(1);
    ASSERT_EQ(calls.size(), 1u);

    at(1000);
    // Zero gives 1000 + 800 = 1800 and not an immediate call.
    ev.Start(&a, 0); // the wait above has ended: a new one
    at(1799);
    pumpTicks();
    EXPECT_EQ(calls.size(), 1u);
    at(1800);
    pumpTicks(1);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DelayEvaluation, DeadlineIsTestedBeforeARestart)
{
    TDelayEvaluation ev;
    ev.SetCallback([this](QObject* s) { calls.push_back(s); });
    at(0);
    ev.Start(&a);
    pumpTicks();
    // No tick runs between this restart and the move to 800, so the next tick finds the old
    // deadline reached and fires, instead of waiting until 1598.
    at(798);
    ev.Start(&a); // less than one tick before the deadline
    at(800);
    pumpTicks(1);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DelayEvaluation, AChangeMadeInsideTheCallbackStartsAWaitThatFires)
{
    TDelayEvaluation ev;
    ev.SetCallback([&](QObject* s) {
        calls.push_back(s);
        // Restarting on the first call alone keeps the waits from renewing themselves for ever.
        // The new one runs from 800 to 1600.
        if (calls.size() == 1)
            ev.Start(&a);
    });
    at(0);
    ev.Start(&a);
    pumpTicks();
    at(800);
    pumpTicks(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(ev.IsPending());
    at(1599);
    pumpTicks();
    EXPECT_EQ(calls.size(), 1u);
    at(1600);
    pumpTicks(1);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(ev.IsPending());
}

TEST_F(DelayEvaluation, DestroyingTheOwnerFromItsCallbackIsSafe)
{
    auto ev = std::make_unique<TDelayEvaluation>();
    ev->SetCallback([&](QObject* s) {
        calls.push_back(s);
        // The reset comes last, so that nothing the lambda captured is used after the owner is
        // gone.
        ev.reset();
    });
    at(0);
    ev->Start(&a);
    at(800);
    pumpTicks(1);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(ev, nullptr);
}

TEST(DelayEvaluationSteadyClock, FiresOnTheRealClock)
{
    int calls = 0;
    TDelayEvaluation ev;
    ev.SetCallback([&](QObject*) { ++calls; });
    QObject control;
    ev.Start(&control, 30);
    // The limit only guards against a hang.
    QElapsedTimer hangGuard;
    hangGuard.start();
    while (calls == 0 && hangGuard.elapsed() < 120'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(calls, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
