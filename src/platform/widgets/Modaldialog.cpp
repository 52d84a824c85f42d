/*
 * Routes modal dialogs through one replaceable runner, with QDialog::exec as the fallback.
 * ScriptedModalRunner plugs into that slot and answers dialogs from a queue of steps.
 */
#include "platform/widgets/Modaldialog.h"

#include <QDialog>

namespace quarn::platform {

namespace {

ModalRunner& installedRunner()
{
    static ModalRunner runner;
    return runner;
}

} // namespace

int execModal(QDialog& dialog)
{
    // A copy: the runner may install another one while it runs.
    const ModalRunner runner = installedRunner();
    if (runner)
        return runner(dialog);
    return dialog.exec();
}

ModalRunner setModalRunner(ModalRunner runner)
{
    // A moved-from function has an unspecified state, so the slot is assigned again at once.
    ModalRunner previous = std::move(installedRunner());
    installedRunner() = std::move(runner);
    return previous;
}

int ScriptedModalRunner::run(QDialog& dialog)
{
    shown_ << QString::fromLatin1(dialog.metaObject()->className());
    if (steps_.empty()) {
        ++unscripted_;
        dialog.reject();
        return dialog.result();
    }
    // The step leaves the queue before it runs, so a nested dialog gets the following step.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    return step(dialog);
}

void ScriptedModalRunner::install()
{
    setModalRunner([this](QDialog& dialog) { return run(dialog); });
}

void ScriptedModalRunner::clear()
{
    // The runner stays installed; only its script and records are emptied.
    steps_.clear();
    shown_.clear();
    unscripted_ = 0;
}

} // namespace quarn::platform
