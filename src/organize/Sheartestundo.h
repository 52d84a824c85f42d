#pragma once
// Undo of the shear edit window (Testundo.h).

#include "organize/Sheartest.h"
#include "organize/Testundo.h"

using TShearTestUndoObject = organize::TTestUndoObject<organize::TShearTest>;
using TShearTestUndo = organize::TTestUndo<organize::TShearTest>;
