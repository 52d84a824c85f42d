#pragma once
// Undo of the compaction edit window (Testundo.h).

#include "organize/Compactiontest.h"
#include "organize/Testundo.h"

using TCompactionTestUndoObject = organize::TTestUndoObject<organize::TCompactionTest>;
using TCompactionTestUndo = organize::TTestUndo<organize::TCompactionTest>;
