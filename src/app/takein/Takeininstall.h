#pragma once
// Installs the importers of this library into the document's import seam
// (document/Importseam.h), the soil-laboratory list importer among them.
// main() and the test set-ups call it once; the list importer's dialogs are
// set apart (Labotestimporter.h).

namespace takein {

void InstallTakeIn();

} // namespace takein
