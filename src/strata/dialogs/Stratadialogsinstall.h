#pragma once
// Registers the layer, layer-depth, data-set, layer-information and summary
// dialogs in the runner table of the main window's layers tab. main() calls
// it once after the strata framework is installed; the tab's buttons are
// enabled for exactly the runners registered here.

namespace stratagraphy {

void InstallStrataDialogs();

} // namespace stratagraphy
