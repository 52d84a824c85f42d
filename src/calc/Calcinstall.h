#pragma once
// Joins the calculation framework to the document: documents made
// afterwards hold a TCalcManager, and the kinds' makers are registered. The
// program (after organize::InstallOrganizeFramework()) and every test set-up
// that needs it call this once, explicitly: static initialisers of a static
// library are dropped by the linker.

namespace calc {

void InstallCalcFramework();

} // namespace calc
