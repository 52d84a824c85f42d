#pragma once
// Undo of the consolidation edit window (Testundo.h).

#include "organize/Consolidationtest.h"
#include "organize/Testundo.h"

using TConsolidationTestUndoObject = organize::TTestUndoObject<organize::TConsolidationTest>;
using TConsolidationTestUndo = organize::TTestUndo<organize::TConsolidationTest>;
