/*
 * Decides when a calculation window runs its activation work and when it must close. The guard
 * watches its window's events: a deactivation records whether one of the window's own dialogs took
 * over, and the next activation reads that record. The watch listens to document notices for as
 * long as it lives and calls its close function on the first one that concerns the window.
 */
#include "windows/calc/Calcwindowwatch.h"

#include "document/Datamanager.h"
#include "platform/Datasetschanged.h"
#include "platform/Documentchanging.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

TActivationGuard::TActivationGuard(QWidget* window, std::function<void()> work)
    : QObject(window), window_(window), work_(std::move(work))
{
    if (window_)
        window_->installEventFilter(this);
}

void TActivationGuard::Deactivated(QWidget* next)
{
    fromOwnWindow_ = false;
    // The walk climbs from the new window through its parents. A message box owned by the window
    // reaches window_ and sets the mark; a null next ends the loop at once, so returning from
    // another program runs the work.
    for (QWidget* w = next; w; w = w->parentWidget())
        if (w == window_ && next != window_) {
            fromOwnWindow_ = true;
            return;
        }
}

bool TActivationGuard::Activated()
{
    const bool fromOwn = fromOwnWindow_;
    // The mark excuses one activation only.
    fromOwnWindow_ = false;
    if (fromOwn || running_ || !work_)
        return false;
    running_ = true;
    // The destructor lowers the flag even when the work throws; left up, it would block all later
    // runs.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    work_();
    return true;
}

bool TActivationGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        if (event->type() == QEvent::WindowDeactivate)
            Deactivated(QApplication::activeWindow());
        else if (event->type() == QEvent::WindowActivate)
            Activated();
    }
    return QObject::eventFilter(watched, event);
}

TDocumentWatch::TDocumentWatch(std::function<void()> close, bool closeOnDataSets) : close_(std::move(close))
{
    documentHandler_ = quarn::platform::AddDocumentChangingHandler([this](const quarn::platform::TDocumentChanging& notice) {
        // A site deletion keeps the sheets; a working copy's notice is not
        // about the document the window shows.
        if (notice.change == quarn::platform::TDocumentChange::DeletingSite)
            return;
        if (notice.document && notice.document != GetDefaultDataManager())
            return;
        Close();
    });
    if (closeOnDataSets)
        dataSetsHandler_ = quarn::platform::AddDataSetsChangedHandler([this] { Close(); });
}

TDocumentWatch::~TDocumentWatch()
{
    // The handlers capture this, so they must go before the watch does.
    quarn::platform::RemoveDocumentChangingHandler(documentHandler_);
    if (dataSetsHandler_)
        quarn::platform::RemoveDataSetsChangedHandler(dataSetsHandler_);
}

void TDocumentWatch::Close()
{
    if (closing_ || !close_)
        return;
    closing_ = true;
    // The close may free the window that holds this watch: nothing of it is
    // touched afterwards.
    std::function<void()> close = close_;
    close();
}
