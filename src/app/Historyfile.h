#pragma once
// The recent-files history "history_file.dat": project paths, most recent
// first, one per line.
//
// It is written in UTF-8 with a byte-order mark, every line (the last one
// too) ended by CR LF: on this platform a path may hold any character, and
// code page 932 would lose those it lacks. Reading honours a byte-order mark
// (UTF-8, UTF-16 in either byte order); a file without one is code page 932,
// as older programs wrote it. Lines end at CR, LF or CR LF.

#include <QString>
#include <QStringList>

// The history keeps this many paths after each addition.
inline constexpr int MaxHistoryCount = 31;
// Only this much of a history file is read: far more than 31 paths of any
// length, and a huge file never holds up the start.
inline constexpr qint64 HistoryReadLimit = 1024 * 1024;

inline const QString HistoryFileName = QStringLiteral("history_file.dat");

// The lines of the file, blank ones included; none for a file that is missing,
// not a plain file or unreadable.
QStringList ReadHistoryLines(const QString& fileName);
// The lines that name existing files (a folder does not count), in file
// order, without limit or duplicate test.
QStringList ExistingHistoryPaths(const QStringList& lines);
// Replaces the file as a whole (a failed write leaves the old file).
bool WriteHistoryFile(const QString& fileName, const QStringList& paths);
// The history with path on top: an equal entry (letter case counts) moves up,
// and at most MaxHistoryCount entries are kept.
QStringList HistoryWithPathOnTop(const QStringList& history, const QString& path);
