#pragma once
// Paths named inside delivered files come from Windows media: "\" as the
// separator and any letter case. They are resolved against the folder on disk
// here, and only here.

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

} // namespace quarn::platform
