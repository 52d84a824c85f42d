#pragma once
// Registers the calculation windows where the main window's analysis tab
// reaches them (its tab runners) and, as they are built, the calculation
// windows by kind (calc::RegisterCalcDialog). main() and the window tests
// call it once, before the main window is made.

namespace calc {

void InstallCalcWindows();

} // namespace calc
