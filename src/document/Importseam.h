#pragma once
// The importers of the take-in and the boring-log reader, which live above
// the document, reach it through these replaceable functions. The take-in
// subsystem installs its own by an explicit call at program start; tests
// install fakes. Until then every importer answers false, the classification
// refuses every file, and a stored boring log cannot be read (the
// exchange-file reader is not there yet).

#include <QByteArray>
#include <QString>
#include <functional>

class TDataManager;

namespace quarn {
class TBoringLog;
class TZipFileIo;
} // namespace quarn

struct TImportHooks {
    // A BORING folder by its index file "BORING.XML"; true when the take-in
    // succeeded.
    std::function<bool(const QString& indexPath, TDataManager* document)> ImportBoringFolder;
    // One test result file.
    std::function<bool(const QString& path, TDataManager* document)> ImportTestFile;
    // One soil-laboratory test list ("SOILTESTLIST"); a failure may leave part
    // of the file's data in the document.
    std::function<bool(const QString& path, TDataManager* document)> ImportSoilLaboTestList;
    // One boring-log file (XML or .BDF).
    std::function<bool(const QString& path, TDataManager* document)> ImportBoringLogFile;
    // The kind (top element; "ボーリング情報" for boring logs) and the test
    // code (upper case, may be empty) of a file; false when it cannot be
    // taken in at all.
    std::function<bool(const QString& path, QString& kind, QString& code)> ClassifyImportFile;
    // A stored boring log out of the archive (XML by the extension ".XML",
    // else a .BDF container).
    std::function<bool(quarn::TZipFileIo& archive, const QString& entry, quarn::TBoringLog& log)> ReadBoringLogFromZip;
    // The same read from the entry's bytes, read out already; may be left
    // empty, and is then done by ReadBoringLogFromZip, which reads the entry
    // once more. Set only together with a ReadBoringLogFromZip that reads the
    // same way.
    std::function<bool(const QString& entry, const QByteArray& bytes, quarn::TBoringLog& log)> ReadBoringLogBytes;
};

// Hooks left empty take the defaults above.
void SetImportHooks(const TImportHooks& hooks);
// The installed hooks, every member set but ReadBoringLogBytes.
const TImportHooks& GetImportHooks();
