/*
 * Keeps one set of import functions for the whole program. Installing a set fills its gaps from
 * the defaults and then replaces the old set as a whole, so callers can call the required hooks
 * without testing them first.
 */
#include "document/Importseam.h"

#include "dataio/Zipfileio.h"

namespace {

TImportHooks defaults()
{
    TImportHooks hooks;
    hooks.ImportBoringFolder = [](const QString&, TDataManager*) { return false; };
    hooks.ImportTestFile = [](const QString&, TDataManager*) { return false; };
    hooks.ImportSoilLaboTestList = [](const QString&, TDataManager*) { return false; };
    hooks.ImportBoringLogFile = [](const QString&, TDataManager*) { return false; };
    hooks.ClassifyImportFile = [](const QString&, QString&, QString&) { return false; };
    // The entry is read; the boring-log reader that would parse it is not
    // there yet, so the log stays unread.
    hooks.ReadBoringLogFromZip = [](quarn::TZipFileIo& archive, const QString& entry, quarn::TBoringLog&) {
        QByteArray bytes;
        archive.ReadEntry(entry, bytes, true);
        return false;
    };
    return hooks;
}

TImportHooks& installed()
{
    // Made at first use, so installing hooks works even during the static initialisation of
    // another unit.
    static TImportHooks hooks = defaults();
    return hooks;
}

} // namespace

void SetImportHooks(const TImportHooks& hooks)
{
    // Gaps are filled from the defaults, not from the hooks installed before. Installing
    // ImportTestFile in one call and only ClassifyImportFile in the next puts ImportTestFile back
    // to the default that answers false.
    const TImportHooks fallback = defaults();
    TImportHooks merged = hooks;
    if (!merged.ImportBoringFolder)
        merged.ImportBoringFolder = fallback.ImportBoringFolder;
    if (!merged.ImportTestFile)
        merged.ImportTestFile = fallback.ImportTestFile;
    if (!merged.ImportSoilLaboTestList)
        merged.ImportSoilLaboTestList = fallback.ImportSoilLaboTestList;
    if (!merged.ImportBoringLogFile)
        merged.ImportBoringLogFile = fallback.ImportBoringLogFile;
    if (!merged.ClassifyImportFile)
        merged.ClassifyImportFile = fallback.ClassifyImportFile;
    if (!merged.ReadBoringLogFromZip)
        merged.ReadBoringLogFromZip = fallback.ReadBoringLogFromZip;
    installed() = std::move(merged);
}

const TImportHooks& GetImportHooks()
{
    // Refers to the one installed set, so a reference kept by a caller shows later installations
    // too.
    return installed();
}
