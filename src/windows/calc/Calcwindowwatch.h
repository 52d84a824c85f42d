#pragma once
// What the calculation windows share about their surroundings:
// - TActivationGuard: Qt activates a window again when its own message box
//   or modal form closes. The guard runs the window's activation work (a
//   recalculation, a check of its tabs) only when the user comes back from
//   another window, and never while that work itself runs.
// - TDocumentWatch: a window that shows the calculation sheets closes before
//   the document frees them: when the document is cleared, when an opened
//   project or a take-in's copy replaces it, and, for the windows that ask
//   for it, when the data sets were changed. Notices of another document (a
//   take-in's working copy) are not for the window.

#include <QObject>
#include <functional>

class QWidget;

class TActivationGuard : public QObject {
public:
    // Filters the window's events; the guard is a child of the window.
    TActivationGuard(QWidget* window, std::function<void()> work);

    // The window lost activation to next (null: to no window of the
    // program); activation coming back from a window the window owns does
    // not count.
    void Deactivated(QWidget* next);
    // The window was activated: runs the work unless it came back from one
    // of its own windows or the work is running. True when it ran.
    bool Activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void()> work_;
    bool running_ = false;
    bool fromOwnWindow_ = false;
};

class TDocumentWatch {
public:
    TDocumentWatch(std::function<void()> close, bool closeOnDataSets);
    TDocumentWatch(const TDocumentWatch&) = delete;
    TDocumentWatch& operator=(const TDocumentWatch&) = delete;
    ~TDocumentWatch();

private:
    void Close();

    std::function<void()> close_;
    int documentHandler_ = 0;
    int dataSetsHandler_ = 0;
    bool closing_ = false;
};
