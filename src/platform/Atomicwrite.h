#pragma once
// Writing a whole file so that its path never holds a partly written one: the
// bytes go to a temporary file in the target's own folder, which takes the
// target's name only once everything is written and flushed. A failure at any
// step (no folder, no room, a refused write) leaves the previous file as it
// was and removes the temporary file. Saves that keep a ".bak" copy of the
// previous version go through TSaveByTempFile instead.

#include <QByteArray>
#include <QString>

namespace quarn::platform {

// Replaces (or creates) the file at path with bytes. False on any failure,
// with the file at path untouched.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace quarn::platform
