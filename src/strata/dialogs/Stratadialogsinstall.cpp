/*
 * Registers five dialogs as tab runners, each as a text key paired with a small lambda that opens
 * the dialog.
 */
#include "strata/dialogs/Stratadialogsinstall.h"

#include "platform/widgets/Tabrunner.h"
#include "strata/dialogs/Depthlayerdlg.h"
#include "strata/dialogs/Groupdlg.h"
#include "strata/dialogs/Layerdlg.h"
#include "strata/dialogs/Layerorganizedlg.h"
#include "strata/dialogs/Stratagraphysummarydlg.h"

namespace stratagraphy {

void InstallStrataDialogs()
{
    using quarn::platform::RegisterTabRunner;
    // The lambdas adapt functions that take only the owner to the runner signature: the int and
    // the QString& are ignored, and the dialog's result is handed on. The key texts are matched as
    // strings, so the compiler does not notice a misspelt or renamed one.
    RegisterTabRunner(QStringLiteral("TLayerDialog::Run"),
                      [](QWidget* owner, int, QString&) { return TLayerDialog::Run(owner); });
    RegisterTabRunner(QStringLiteral("TDepthLayerDialog::Run"),
                      [](QWidget* owner, int, QString&) { return TDepthLayerDialog::Run(owner); });
    RegisterTabRunner(QStringLiteral("TGroupDialog::Run"),
                      [](QWidget* owner, int, QString&) { return TGroupDialog::Run(owner); });
    RegisterTabRunner(QStringLiteral("RunLayerOrganizeDialog"),
                      [](QWidget* owner, int, QString&) { return RunLayerOrganizeDialog(owner); });
    RegisterTabRunner(QStringLiteral("RunStratagraphySummaryTableDialog"),
                      [](QWidget* owner, int, QString&) { return RunStratagraphySummaryTableDialog(owner); });
}

} // namespace stratagraphy
