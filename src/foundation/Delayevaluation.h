#pragma once
// Delayed evaluation of typed input: every change of a control (re)starts a
// wait, and only when the same control has not changed again for the delay
// (800 ms unless the caller gives another) is the window's callback called,
// with the control as the sender.
//
// The wait ticks every 5 ms on the user-interface thread through a timer, so
// the callback and every step run on that thread and nothing needs a lock.
// Each tick tests the deadline first and only then looks at a pending restart.
// A control destroyed while its wait is pending is passed to the callback as
// null.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>

class TDelayEvaluationThread;

// The callback: the sender is the control whose change started the wait.
using TDelayCallback = std::function<void(QObject* sender)>;

class TDelayEvaluation {
public:
    TDelayEvaluation();
    TDelayEvaluation(const TDelayEvaluation&) = delete;
    TDelayEvaluation& operator=(const TDelayEvaluation&) = delete;
    // Cancels a pending wait; the callback is never called afterwards.
    ~TDelayEvaluation();

    // A wait made later copies the callback; a pending one keeps its copy.
    void SetCallback(TDelayCallback callback);
    // Restarts the pending wait of the same control, or starts a new wait for
    // this control. A delay of 0 means the default delay.
    void Start(QObject* control, int delayMs = 0);
    // Stops the pending wait without calling back.
    void Cancel();
    // Called by a wait as the last thing it does.
    void ThreadEnded(TDelayEvaluationThread* wait);

    bool IsPending() const { return pending_ != nullptr; }
    int GetDefaultDelay() const { return defaultDelay_; }

private:
    void DropPending();

    int defaultDelay_ = 800;
    TDelayCallback callback_;
    TDelayEvaluationThread* pending_ = nullptr;
};

// One pending wait. It deletes itself (later, from the event loop) when it
// ends; its owner only holds it, tells it to stop and forgets it.
class TDelayEvaluationThread : public QObject {
    Q_OBJECT
public:
    TDelayEvaluationThread(TDelayEvaluation* owner, QObject* control, uint32_t delayMs, TDelayCallback callback);
    ~TDelayEvaluationThread() override;

    // Same control: the wait begins again at its next tick (true). Another
    // control, or none: the wait is stopped and will never call back (false).
    // A wait that was stopped or has already fired answers false, so the
    // change gets a wait of its own.
    bool Restart(QObject* control);
    // The end of this wait no longer reaches its owner.
    void Detach() { owner_ = nullptr; }
    uint32_t GetDelay() const { return delay_; }

    // The millisecond tick count; tests replace it with a clock of their own
    // (nullptr restores the steady clock).
    using TTickSource = std::function<uint32_t()>;
    static void SetTickSource(TTickSource source);
    static uint32_t GetTickCount();

private:
    void Tick();
    void Finish();

    TDelayEvaluation* owner_;
    QPointer<QObject> control_;
    uint32_t delay_;
    uint32_t startTick_ = 0;
    TDelayCallback callback_;
    bool restart_ = false;
    bool terminated_ = false;
    bool fired_ = false;
    bool started_ = false;
    QTimer timer_;
};
