/*
 * Points seven of the document's import hooks at this library's functions by changing a copy of
 * the hook table and handing it back.
 */
#include "app/takein/Takeininstall.h"

#include "app/takein/Boringfolder.h"
#include "app/takein/Boringlogfile.h"
#include "app/takein/Labotestimporter.h"
#include "app/takein/Testfiletakein.h"
#include "document/Importseam.h"

namespace takein {

void InstallTakeIn()
{
    // Starting from the current hooks lets any entry not assigned below keep its value.
    TImportHooks hooks = GetImportHooks();
    hooks.ImportBoringFolder = &ImportBoringFolder;
    hooks.ImportTestFile = &ImportTestFile;
    hooks.ImportBoringLogFile = &ImportBoringLogFile;
    hooks.ImportSoilLaboTestList = &ImportSoilLaboTestList;
    hooks.ClassifyImportFile = &ClassifyImportFile;
    hooks.ReadBoringLogFromZip = &ReadBoringLogFromZip;
    hooks.ReadBoringLogBytes = &ReadBoringLogBytes;
    SetImportHooks(hooks);
}

} // namespace takein
