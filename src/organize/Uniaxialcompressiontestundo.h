#pragma once
// Undo of the unconfined compression edit window (Testundo.h).

#include "organize/Testundo.h"
#include "organize/Uniaxialcompressiontest.h"

using TUniaxialCompressionTestUndoObject = organize::TTestUndoObject<organize::TUniaxialCompressionTest>;
using TUniaxialCompressionTestUndo = organize::TTestUndo<organize::TUniaxialCompressionTest>;
