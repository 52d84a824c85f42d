#pragma once
// Installs the importers of this library into the document's import seam
// (document/Importseam.h). main() and the test set-ups call it once; the
// soil-laboratory list importer is left as it is.

namespace takein {

void InstallTakeIn();

} // namespace takein
