#pragma once
// The windows of the diagrams by graph_type (1 dispersion, 2 depth
// distribution, 3 grain size, 4 plasticity, 5 soil-property map, 6
// sensitivity ratio), registered at program start by the diagram windows'
// library. The main window opens a diagram by its position in the current
// document's graph registry; the hook finds the diagram there itself.

#include <cstdint>
#include <functional>

class QWidget;

namespace quarn::platform {

// (owner, index of the diagram in the current graph registry) -> shown.
using TDiagramWindowHook = std::function<bool(QWidget* owner, int graphIndex)>;

// An empty hook removes the kind's entry.
void RegisterDiagramWindow(int32_t graphType, TDiagramWindowHook hook);
bool HasDiagramWindow(int32_t graphType);
// False for a kind without a hook.
bool ShowDiagramWindow(QWidget* owner, int32_t graphType, int graphIndex);
void ClearDiagramWindows();

} // namespace quarn::platform
