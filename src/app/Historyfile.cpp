/*
 * Reads, filters, reorders and writes the recent-files list as plain string lists, keeping no
 * state between calls. Loading runs ReadHistoryLines and then ExistingHistoryPaths; an addition
 * runs HistoryWithPathOnTop and then WriteHistoryFile. The written form starts with the mark that
 * decodeHistory tests first, so it is read back as UTF-8.
 */
#include "app/Historyfile.h"

#include "platform/Atomicwrite.h"
#include "platform/Codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

QString decodeHistory(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    return quarn::platform::fromCp932(bytes);
}

} // namespace

QStringList ReadHistoryLines(const QString& fileName)
{
    // A pipe or a device under the name would block the start.
    if (!QFileInfo(fileName).isFile())
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = decodeHistory(file.read(HistoryReadLimit));
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // Steps over the LF of a CR LF pair; otherwise "a" with CR LF would yield an extra blank
        // line.
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text after the last line end counts as a line; a file that finishes with a line end adds
    // none.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QStringList ExistingHistoryPaths(const QStringList& lines)
{
    QStringList paths;
    for (const QString& line : lines) {
        // No path holds a NUL; Qt would only warn about it.
        if (line.isEmpty() || line.contains(QChar(0)))
            continue;
        if (QFileInfo(line).isFile())
            paths << line;
    }
    return paths;
}

bool WriteHistoryFile(const QString& fileName, const QStringList& paths)
{
    // An empty list still writes the mark, and such a file reads back as no lines.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& path : paths) {
        bytes += path.toUtf8();
        bytes += "\r\n";
    }
    return quarn::platform::writeFileAtomically(fileName, bytes);
}

QStringList HistoryWithPathOnTop(const QStringList& history, const QString& path)
{
    QStringList result{path};
    for (const QString& entry : history) {
        // Tested before each append: with 31 other entries, 30 follow path and the last one drops
        // out.
        if (result.size() >= MaxHistoryCount)
            break;
        if (entry != path)
            result << entry;
    }
    return result;
}
