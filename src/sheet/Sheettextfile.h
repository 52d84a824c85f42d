#pragma once
// Text files of tables (CSV, HTML, tab text) as Japanese Windows users read
// them: the text is split into lines at CR LF, a lone CR or a lone LF, and
// every line is written followed by CR LF, so that every line break (inside a
// quoted field too) comes out as CR LF. An empty text gives 0 bytes.
//
// The bytes are code page 932 without a byte-order mark when every character
// survives the trip through it; otherwise the whole file is UTF-8 with a
// byte-order mark, which spreadsheets and browsers read as such, so that no
// character is lost to a "?".

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quarn {

// The lines of text as a string list holds them: a final line break ends the
// last line and adds no empty one.
QStringList SplitTextLines(const QString& text);

// The file's bytes, as described above.
QByteArray TextLinesFileBytes(const QString& text);

// Writes the bytes through a temporary file in the target's folder that takes
// the target's name only when complete; no backup is kept. False on any
// failure, with the previous file unchanged and no temporary file left.
bool SaveTextLinesToFile(const QString& fileName, const QString& text);

} // namespace quarn
