#pragma once
// An independent reader of zip files for the tests: walks the end record, the
// central directory and the local headers by hand and inflates with zlib, so
// that what the archive class writes is checked without going through libzip.

#include "common/Testsupport.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace pelorum::test {

struct ZipCheckEntry {
    QString name;
    QByteArray content;
    int method = -1;
    bool utf8Flag = false;
};

struct ZipCheckResult {
    bool ok = false;
    QString error; // what was wrong when not ok
    std::vector<ZipCheckEntry> entries;
};

// Reads every entry of the zip bytes, checking sizes and CRCs.
ZipCheckResult checkZip(const QByteArray& bytes);
ZipCheckResult checkZipFile(const QString& path);

QByteArray readFileBytes(const QString& path);
bool writeFileBytes(const QString& path, const QByteArray& bytes);

// Names of the files in a folder whose names start with the prefix.
QStringList filesStartingWith(const QString& folder, const QString& prefix);


} // namespace pelorum::test
