#include "foundation/Delayevaluation.h"

#include <QElapsedTimer>

namespace {

TDelayEvaluationThread::TTickSource& tickSource()
{
    static TDelayEvaluationThread::TTickSource source;
    return source;
}

uint32_t steadyTicks()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Truncation to 32 bits is the tick counter's wrap-around; elapsed times
    // are taken in unsigned 32-bit arithmetic, so it does no harm.
    return static_cast<uint32_t>(clock.elapsed());
}

constexpr int kTickMs = 5;

} // namespace

// ---------------------------------------------------------------------------

TDelayEvaluation::TDelayEvaluation() = default;

TDelayEvaluation::~TDelayEvaluation()
{
    Cancel();
}

void TDelayEvaluation::SetCallback(TDelayCallback callback)
{
    callback_ = std::move(callback);
}

void TDelayEvaluation::Start(QObject* control, int delayMs)
{
    if (pending_) {
        if (pending_->Restart(control))
            return;
        DropPending();
    }
    const int delay = delayMs == 0 ? defaultDelay_ : delayMs;
    try {
        pending_ = new TDelayEvaluationThread(this, control, static_cast<uint32_t>(delay), callback_);
    } catch (...) {
        pending_ = nullptr;
    }
}

void TDelayEvaluation::Cancel()
{
    if (!pending_)
        return;
    pending_->Restart(nullptr);
    DropPending();
}

void TDelayEvaluation::DropPending()
{
    if (pending_)
        pending_->Detach();
    pending_ = nullptr;
}

void TDelayEvaluation::ThreadEnded(TDelayEvaluationThread* wait)
{
    if (wait == pending_)
        pending_ = nullptr;
}

// ---------------------------------------------------------------------------

TDelayEvaluationThread::TDelayEvaluationThread(TDelayEvaluation* owner, QObject* control, uint32_t delayMs,
                                               TDelayCallback callback)
    : owner_(owner), control_(control), delay_(delayMs), callback_(std::move(callback))
{
    startTick_ = GetTickCount();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, this, &TDelayEvaluationThread::Tick);
    timer_.start();
}

TDelayEvaluationThread::~TDelayEvaluationThread() = default;

void TDelayEvaluationThread::SetTickSource(TTickSource source)
{
    tickSource() = std::move(source);
}

uint32_t TDelayEvaluationThread::GetTickCount()
{
    const auto& source = tickSource();
    return source ? source() : steadyTicks();
}

bool TDelayEvaluationThread::Restart(QObject* control)
{
    if (terminated_)
        return false;
    // A wait that has fired will not fire again: a change that comes while
    // its callback runs must get a wait of its own, or it is never evaluated.
    if (fired_)
        return false;
    if (control != nullptr && control == control_.data()) {
        restart_ = true;
        return true;
    }
    callback_ = nullptr;
    terminated_ = true;
    // A stopped wait calls nothing more; its owner detaches it right away.
    timer_.stop();
    deleteLater();
    return false;
}

void TDelayEvaluationThread::Tick()
{
    if (terminated_ || fired_)
        return;
    const uint32_t elapsed = GetTickCount() - startTick_;
    if (elapsed >= delay_) {
        fired_ = true;
        timer_.stop();
        // The callback may restart, cancel or destroy the owner; it runs from
        // a copy so that emptying ours cannot pull it away while it runs.
        const TDelayCallback callback = callback_;
        if (callback)
            callback(control_.data());
        Finish();
        return;
    }
    if (restart_) {
        startTick_ = GetTickCount();
        restart_ = false;
    }
}

void TDelayEvaluationThread::Finish()
{
    timer_.stop();
    if (owner_)
        owner_->ThreadEnded(this);
    owner_ = nullptr;
    deleteLater();
}
