#pragma once
// Undo of the edit windows of the Lugeon, field permeability, borehole
// loading, plate loading and PS logging tests (Testundo.h): whole-test
// snapshots made with id tracking off; a test an undo takes out of the
// window's holder lives as long as the history, so no row the registry
// names dies during an undo.

#include "organize/Lugeontest.h"
#include "organize/Permeabilitytest.h"
#include "organize/Plateloadingtest.h"
#include "organize/Poreloadingtest.h"
#include "organize/Psloggingtest.h"
#include "organize/Testundo.h"

using TLugeonTestUndoObject = organize::TTestUndoObject<organize::TLugeonTest>;
using TLugeonTestUndo = organize::TTestUndo<organize::TLugeonTest>;
using TPermeabilityTestUndoObject = organize::TTestUndoObject<organize::TPermeabilityTest>;
using TPermeabilityTestUndo = organize::TTestUndo<organize::TPermeabilityTest>;
using TPlateLoadingTestUndoObject = organize::TTestUndoObject<organize::TPlateLoadingTest>;
using TPlateLoadingTestUndo = organize::TTestUndo<organize::TPlateLoadingTest>;
using TPoreLoadingTestUndoObject = organize::TTestUndoObject<organize::TPoreLoadingTest>;
using TPoreLoadingTestUndo = organize::TTestUndo<organize::TPoreLoadingTest>;
using TPSLoggingTestUndoObject = organize::TTestUndoObject<organize::TPSLoggingTest>;
using TPSLoggingTestUndo = organize::TTestUndo<organize::TPSLoggingTest>;
