#pragma once
// Undo of the triaxial compression edit window (Testundo.h).

#include "organize/Testundo.h"
#include "organize/Triaxialcompressiontest.h"

using TTriaxialCompressionTestUndoObject = organize::TTestUndoObject<organize::TTriaxialCompressionTest>;
using TTriaxialCompressionTestUndo = organize::TTestUndo<organize::TTriaxialCompressionTest>;
