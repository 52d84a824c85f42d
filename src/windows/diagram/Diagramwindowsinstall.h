#pragma once
// Joins the diagram windows to the program: the diagram model's window
// opener goes through the main window's table of diagram windows, the
// windows are registered there by kind, and a diagram the registry lets go
// closes its window first. main() and the window tests call it once.

namespace graph_ {

void InstallDiagramWindows();

} // namespace graph_
