#pragma once
// Joins the strata registry to the document. src/document/ links nothing
// above it, so the program (at start) and every test set-up that needs it
// call this once, explicitly: static initialisers of a static library are
// dropped by the linker. Documents made afterwards hold a
// TStratagraphyManager; until then they hold the document's default
// registry.

namespace stratagraphy {

void InstallStrataFramework();

} // namespace stratagraphy
