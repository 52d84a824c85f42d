#pragma once
// Undo of the particle size edit window (Testundo.h).

#include "organize/Particlesizetest.h"
#include "organize/Testundo.h"

using TParticleSizeTestUndoObject = organize::TTestUndoObject<organize::TParticleSizeTest>;
using TParticleSizeTestUndo = organize::TTestUndo<organize::TParticleSizeTest>;
