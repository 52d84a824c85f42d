#pragma once
// Every modal form of the program is run through execModal, so that tests can
// drive a form through its handlers instead of blocking in exec(). The
// program runs exec(); a test installs a runner that receives the form, plays
// the user's part and returns the form's result code.

#include <QStringList>
#include <deque>
#include <functional>

class QDialog;

namespace quarn::platform {

using ModalRunner = std::function<int(QDialog&)>;

// Shows the dialog modally (or hands it to the installed runner) and returns
// its result code.
int execModal(QDialog& dialog);
// Installs a runner; an empty one restores exec(). Returns the previous one.
ModalRunner setModalRunner(ModalRunner runner);

// A runner for tests: each dialog goes to the next scripted step in turn. A
// dialog without a step is rejected and counted, so nothing ever blocks and a
// test can tell that a dialog came unexpectedly.
class ScriptedModalRunner {
public:
    using Step = std::function<int(QDialog&)>;

    void script(Step step) { steps_.push_back(std::move(step)); }
    int run(QDialog& dialog);
    // setModalRunner with this runner (which must outlive its use).
    void install();

    // Class names of the dialogs run, in order.
    const QStringList& shown() const { return shown_; }
    int unscripted() const { return unscripted_; }
    void clear();

private:
    std::deque<Step> steps_;
    QStringList shown_;
    int unscripted_ = 0;
};

} // namespace quarn::platform
