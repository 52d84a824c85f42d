#pragma once
// Joins the diagram model to the document: documents made afterwards hold a
// TGraphManager, and the diagram kinds' makers are registered. The program
// and every test set-up that needs it call this once, explicitly: static
// initialisers of a static library are dropped by the linker.

namespace graph_ {

void InstallDiagramFramework();

} // namespace graph_
