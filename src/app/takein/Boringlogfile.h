#pragma once
// Single boring-log exchange files (XML or .BDF) into a document without a
// BORING folder, and stored logs read back out of the project archive.

#include <QByteArray>
#include <QString>

class TDataManager;

namespace quarn {
class TBoringLog;
class TZipFileIo;
} // namespace quarn

namespace takein {

// The log into the project of its survey name (the unnamed project without
// one) and the site of its boring name; false when the file does not read,
// the user declines to read a boring again, or the file cannot be stored.
bool ImportBoringLogFile(const QString& path, TDataManager* document);

// An entry ending in ".xml" (any case) is XML text, any other a .BDF
// container; false for a missing entry or one that is not a boring log.
bool ReadBoringLogFromZip(quarn::TZipFileIo& archive, const QString& entry, quarn::TBoringLog& log);
// The same from the entry's bytes, read out already.
bool ReadBoringLogBytes(const QString& entry, const QByteArray& bytes, quarn::TBoringLog& log);

} // namespace takein
