#pragma once
// Joins the organized-test framework to the document. src/document/ links
// nothing above it, so the program (at start) and every test set-up that
// needs it call this once, explicitly: static initialisers of a static
// library are dropped by the linker. Documents made afterwards hold a
// TOrganizeManager, and the test-data registry makes the 48 item classes.

namespace organize {

void InstallOrganizeFramework();

} // namespace organize
