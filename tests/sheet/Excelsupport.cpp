/*
 * Turns xlsx files into a list of name and content pairs and back, so tests can edit single parts
 * between readPackage and writePackage. It also runs Python scripts in a separate process; a
 * script that needs openpyxl should be preceded by a hasOpenpyxl check.
 */
#include "sheet/Excelsupport.h"

#include "dataio/Zipcheck.h"
#include "dataio/Zipfileio.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace exceltest {

QString templatePath()
{
    // Needs a live QCoreApplication, since the path is taken from the executable's folder.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/src.xlsx"));
}

Entries templateEntries()
{
    bool ok = false;
    return readPackage(templatePath(), &ok);
}

// Replacing keeps the entry's position; a new name goes last. An append may invalidate pointers
// obtained from findEntry.
void setEntry(Entries& entries, const QString& name, const QByteArray& content)
{
    for (auto& entry : entries) {
        if (entry.first == name) {
            entry.second = content;
            return;
        }
    }
    entries.emplace_back(name, content);
}

void removeEntry(Entries& entries, const QString& name)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->first == name) {
            // Erasing invalidates the iterator, so the loop must end here.
            entries.erase(it);
            return;
        }
    }
}

const QByteArray* findEntry(const Entries& entries, const QString& name)
{
    for (const auto& entry : entries) {
        if (entry.first == name)
            return &entry.second;
    }
    return nullptr;
}

bool writePackage(const QString& path, const Entries& entries)
{
    quarn::TZipFileIo archive;
    for (const auto& [name, content] : entries) {
        if (!archive.WriteEntry(name, content, false))
            return false;
    }
    // The old file goes only after all entries were accepted.
    QFile::remove(path);
    return archive.Save(path, false);
}

Entries readPackage(const QString& path, bool* ok)
{
    const auto result = pelorum::test::checkZipFile(path);
    // ok may be null here, but not in runPython.
    if (ok)
        *ok = result.ok;
    Entries entries;
    if (!result.ok)
        return entries;
    for (const auto& entry : result.entries)
        entries.emplace_back(entry.name, entry.content);
    return entries;
}

QByteArray xmlPart(const char* body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n") + body;
}

QString python()
{
    return QStringLiteral("/usr/bin/python3");
}

bool hasOpenpyxl()
{
    QProcess probe;
    probe.start(python(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    // An interpreter that cannot start also ends up as false.
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

QString runPython(const QString& script, const QStringList& arguments, bool* ok, int timeoutMs)
{
    QProcess process;
    process.start(python(), QStringList{QStringLiteral("-c"), script} + arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    // The second wait lets the killed process end before its output is read.
    if (!finished)
        process.kill(), process.waitForFinished(5000);
    *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Error output is added only on failure, so a successful result is pure standard output.
    if (!*ok)
        out += QString::fromUtf8(process.readAllStandardError());
    return out;
}

} // namespace exceltest
