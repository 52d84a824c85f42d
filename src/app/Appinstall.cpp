/*
 * Hands callbacks that open the app's dialogs to the soil-laboratory take-in and the take-in tab.
 * The callbacks are gathered in a struct or passed singly, and they take effect through the Set
 * calls.
 */
#include "app/Appinstall.h"

#include "app/Addsitedlg.h"
#include "app/Addtestformdlg.h"
#include "app/Checklabotestdlg.h"
#include "app/Pelorummainfrm.h"
#include "app/Projectsitedlg.h"
#include "app/Uptakedatamanagerfrm.h"
#include "app/takein/Labotestimporter.h"
#include "platform/widgets/Calcsheetlisthook.h"
#include "platform/widgets/Takeintabhooks.h"

namespace app {

void InstallAppDialogs()
{
    takein::TLaboTestRunners runners;
    // PelorumMainForm is read when the callback runs, not now, so the dialogs can be installed
    // before the main window is made.
    runners.ProjectSiteWizard = [](TDataManager* document, TProject*& project, TSite*& site) {
        return TProjectSiteDialog::Run(PelorumMainForm, document, project, site);
    };
    runners.CheckLaboTest = [](bool emptyDepth, std::vector<takein::TLaboTestState>& samples) {
        return TCheckLaboTestDialog::Run(PelorumMainForm, emptyDepth, samples);
    };
    takein::SetLaboTestRunners(runners);

    // Starts from the hooks already set, so that those not assigned here keep their values when
    // the struct is written back.
    quarn::platform::TTakeInTabHooks hooks = quarn::platform::GetTakeInTabHooks();
    hooks.soilLaboTestListImporter = true;
    hooks.AddTestForm = [](QWidget* owner, QString& code) { return TAddTestFormDialog::Run(owner, code); };
    hooks.UptakeDataManager = [](QWidget* owner) { TUptakeDataManagerForm::Run(owner); };
    quarn::platform::SetTakeInTabHooks(hooks);
    quarn::platform::SetAddSiteRunner(
        [](QWidget* owner, int32_t& siteId, QString& siteName) { return TAddSiteDialog::Run(owner, siteId, siteName); });

    quarn::platform::SetCalcSheetListRefresher([] { RefreshCalcSheetList(); });
}

} // namespace app
