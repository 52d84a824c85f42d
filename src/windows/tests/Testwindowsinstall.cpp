/*
 * Registers a show function for each supported test kind, so that code holding only a kind number
 * can open the matching window. Simple kinds share one dialog that is told its kind, while the
 * others have a function of their own. The result table is hooked in separately, among the tab
 * hooks.
 */
#include "windows/tests/Testwindowsinstall.h"

#include "organize/Testwindowhooks.h"
#include "platform/widgets/Takeintabhooks.h"
#include "windows/tests/Compactiondlg.h"
#include "windows/tests/Consolidationdlg.h"
#include "windows/tests/Insitutestdlg.h"
#include "windows/tests/Labotestresulttablefrm.h"
#include "windows/tests/Particlesizedlg.h"
#include "windows/tests/Sheardlg.h"
#include "windows/tests/Simpletestdlg.h"
#include "windows/tests/Sptdlg.h"
#include "windows/tests/Triaxialcompressiondlg.h"
#include "windows/tests/Uniaxialcompressiondlg.h"

void InstallTestWindows()
{
    const int simpleKinds[] = {2, 3, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 34, 35};
    // The kind is captured by value, because the hook runs long after the loop variable is gone.
    // Hook 7, for instance, calls ShowSimpleTestDialog with 7.
    for (int kind : simpleKinds)
        organize::SetTestWindowHook(kind, [kind](QWidget* owner, organize::TBasicTest* test) {
            return ShowSimpleTestDialog(kind, owner, test);
        });
    organize::SetTestWindowHook(30, ShowShearDialog);
    organize::SetTestWindowHook(22, ShowUniaxialCompressionDialog);
    organize::SetTestWindowHook(33, ShowCompactionDialog);
    organize::SetTestWindowHook(20, ShowConsolidationDialog);
    organize::SetTestWindowHook(23, ShowTriaxialCompressionDialog);
    organize::SetTestWindowHook(4, ShowParticleSizeTestDialog);
    // The in-situ tests: "サウンディング" lists 36, 37 and 52, "原位置試験"
    // 38, 42 and 45.
    organize::SetTestWindowHook(36, ShowSptDialog);
    organize::SetTestWindowHook(37, ShowPSDialog);
    organize::SetTestWindowHook(52, ShowPlateLoadingDialog);
    organize::SetTestWindowHook(38, ShowLugeonDialog);
    organize::SetTestWindowHook(42, ShowPoreLoadingDialog);
    organize::SetTestWindowHook(45, ShowPermeabilityDialog);
    // Kept beside what the main window's library puts there.
    quarn::platform::TTakeInTabHooks hooks = quarn::platform::GetTakeInTabHooks();
    hooks.LaboTestResultTable = [](QWidget* owner) { ShowLaboTestResultTable(owner); };
    // The hooks were fetched into a local copy, so the new entry takes effect only when the whole
    // set is handed back, with the other entries unchanged.
    quarn::platform::SetTakeInTabHooks(hooks);
}
