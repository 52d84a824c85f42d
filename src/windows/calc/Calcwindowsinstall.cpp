/*
 * Fills two registries that the rest of the program uses to open windows: the tab runners, found
 * by a text key, and the calculation dialogs, found by a numeric kind code. A runner opens one
 * dialog and passes its result on. A calculation dialog is entered as a pair of functions, one
 * that shows the window and one that hands it a notice. No window is made here; that waits until a
 * registered function is called.
 */
#include "windows/calc/Calcwindowsinstall.h"

#include "calc/Calckind.h"
#include "platform/widgets/Tabrunner.h"
#include "windows/calc/Adddefinedcalcdlg.h"
#include "windows/calc/Calcdatamanagedlg.h"
#include "windows/calc/Deformationmoduluse0dlg.h"
#include "windows/calc/Deformationmoduluseddlg.h"
#include "windows/calc/Deformationmodulusedlg.h"
#include "windows/calc/Deformationmodulusesdlg.h"
#include "windows/calc/Expofcalcmethoddlg.h"
#include "windows/calc/Groundconstantlistdlg.h"
#include "windows/calc/Overburdenstressdlg.h"
#include "windows/calc/Representivenvaluedlg.h"
#include "windows/calc/Shearresistanceangledlg.h"
#include "windows/calc/Unitvolumeweightdlg.h"
#include "windows/calc/Viscositydlg.h"

namespace calc {

void InstallCalcWindows()
{
    using quarn::platform::RegisterTabRunner;
    // Mode 1 asks for the auxiliary tables; the new sheet's display name is
    // handed back for the main window to open it.
    RegisterTabRunner(QStringLiteral("TAddDefinedCalcDialog::Show"), [](QWidget* owner, int mode, QString& name) {
        // A mode other than 1 gives false here, so an unknown mode opens the dialog without the
        // auxiliary tables.
        return TAddDefinedCalcDialog::Show(owner, name, mode == 1);
    });
    // This runner and the two after it ignore the mode and leave the name as it was, so a caller
    // must not expect a sheet name from them.
    RegisterTabRunner(QStringLiteral("TCalcDataManageDialog::Show"),
                      [](QWidget* owner, int, QString&) { return TCalcDataManageDialog::Show(owner); });
    RegisterTabRunner(QStringLiteral("TGroundConstantListDialog::Show"),
                      [](QWidget* owner, int, QString&) { return TGroundConstantListDialog::Show(owner); });
    RegisterTabRunner(QStringLiteral("TExpOfCalcMethodDialog::Show"),
                      [](QWidget* owner, int, QString&) { return TExpOfCalcMethodDialog::Show(owner); });
    // The deformation-modulus windows by kind code.
    RegisterCalcDialog(6, &TDeformationModulusE0Dialog::Show, &TDeformationModulusE0Dialog::Notify);
    // The code and both functions must belong to the same window: paired with another window's
    // Notify, an open window would miss its notices.
    RegisterCalcDialog(7, &TDeformationModulusEdDialog::Show, &TDeformationModulusEdDialog::Notify);
    RegisterCalcDialog(8, &TDeformationModulusEsDialog::Show, &TDeformationModulusEsDialog::Notify);
    RegisterCalcDialog(9, &TDeformationModulusEDialog::Show, &TDeformationModulusEDialog::Notify);
    // The strength and unit weight windows by kind code.
    RegisterCalcDialog(2, &TUnitVolumeWeightDialog::Show, &TUnitVolumeWeightDialog::Notify);
    RegisterCalcDialog(3, &TViscosityDialog::Show, &TViscosityDialog::Notify);
    RegisterCalcDialog(4, &TShearResistanceAngleDialog::Show, &TShearResistanceAngleDialog::Notify);
    RegisterCalcDialog(101, &TOverburdenStressDialog::Show, &TOverburdenStressDialog::Notify);
    // The representative-value windows by kind code.
    RegisterCalcDialog(1, &TRepresentiveNValueDialog::Show, &TRepresentiveNValueDialog::Notify);
}

} // namespace calc
