#pragma once
// Paths named inside delivered files come from Windows media: "\" as the
// separator and any letter case. They are resolved against the folder on disk
// here, and only here.

#include <QByteArray>
#include <QString>

namespace quarn::platform {

// Resolves a relative path from a delivered file below baseDir. Separators may
// be "\" or "/"; each component matches exactly or, failing that, without
// regard to letter case. A path that is absolute, names a drive, or climbs out
// of baseDir with ".." is refused. Returns the existing path on disk, or the
// empty text when nothing matches or the path is refused.
QString resolveDeliveredPath(const QString& baseDir, const QString& relativePath);

// True when the relative path stays below its base folder: no drive, no root,
// no ".." component. "\" counts as a separator.
bool isContainedRelativePath(const QString& relativePath);

// Resolves a relative path from a delivered file, starting in startDir, which
// lies in or below rootDir. ".." climbs one folder but never above rootDir;
// the other components match as for resolveDeliveredPath. A path that is
// absolute, names a drive, or climbs out of rootDir is refused. Returns the
// existing path on disk, or the empty text.
QString resolveDeliveredPathWithin(const QString& rootDir, const QString& startDir, const QString& relativePath);

// True when the path names a drive ("C:") or begins at a root ("/", "\").
bool isAbsoluteDeliveredPath(const QString& path);

// The part of the path after its last "/" or "\".
QString deliveredFileName(const QString& path);

// While one lives (a take-in), every folder a delivered name is resolved in
// is listed once, with an index of its entries by case-folded name, and each
// look-up there is a hash look-up: a TEST folder of thousands of sheets, each
// looked for its PDF under another letter case, costs one listing instead of
// one per sheet. Files added to a folder after its listing are not seen, so
// a scope must not outlive the reading of its delivery. Scopes nest; the
// outermost one holds the listings.
class DeliveredListingScope {
public:
    DeliveredListingScope();
    ~DeliveredListingScope();
    DeliveredListingScope(const DeliveredListingScope&) = delete;
    DeliveredListingScope& operator=(const DeliveredListingScope&) = delete;

private:
    bool owner_ = false;
};

// The outermost living scope's number, one more for each scope opened; 0
// while none lives. What is worked out from delivered files once per take-in
// is kept under it, and is dropped when the number changes.
quint64 deliveredListingScopeSerial();

// The entries of folder whose names equal name without regard to letter
// case, in the order the resolvers above choose from (the first is the one
// taken when none matches exactly). Listed once per scope, as above.
QStringList deliveredNameMatches(const QString& folder, const QString& name);

// The bytes of a delivered file read for finding where it belongs; empty
// when it cannot be read or is larger than maxBytes. While a listing scope
// lives each file is read once (a command of a thousand sheets compares the
// delivery's index beside them once, not once per sheet).
QByteArray deliveredFileBytes(const QString& path, qint64 maxBytes);

// Folder listings the resolvers have made in this process: a count of work
// done, for tests that bound it.
qint64 deliveredFolderListings();

} // namespace quarn::platform
