#pragma once
// Test packages for the workbook editor, built through the archive layer from
// the shipped template's parts, and the independent readers that check what
// the editor writes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace exceltest {

using Entries = std::vector<std::pair<QString, QByteArray>>;

// The shipped template (the data folder beside the test program).
QString templatePath();
// Its entries in archive order.
Entries templateEntries();
// Replaces the content of name, or appends the entry.
void setEntry(Entries& entries, const QString& name, const QByteArray& content);
void removeEntry(Entries& entries, const QString& name);
const QByteArray* findEntry(const Entries& entries, const QString& name);
// Writes the entries as a zip archive; false on failure.
bool writePackage(const QString& path, const Entries& entries);
// Every entry of a zip file read through the independent zip reader; empty
// with ok false when it fails.
Entries readPackage(const QString& path, bool* ok = nullptr);
// An XML part text with the declaration in front.
QByteArray xmlPart(const char* body);

// Debian's own python3 (it alone sees python3-openpyxl).
QString python();
bool hasOpenpyxl();
// Runs a python script with arguments; its standard output, ok when it ended
// with 0 within the limit.
QString runPython(const QString& script, const QStringList& arguments, bool* ok, int timeoutMs = 120000);

} // namespace exceltest
