/*
 * Turns a text into lines, the lines into bytes and the bytes into a file, each step calling the
 * one before it, so that the encoding is chosen on the very text that is written.
 */
#include "sheet/Sheettextfile.h"

#include "dataio/Savebytempfile.h"
#include "platform/Codepage.h"

#include <QFile>

namespace quarn {

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch != u'\r' && ch != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // A CR LF pair counts as one break; without this step "a\r\nb" would give an empty line
        // between a and b.
        if (ch == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QByteArray TextLinesFileBytes(const QString& text)
{
    QString joined;
    // The size is only an estimate; a text of many short lines grows beyond it.
    joined.reserve(text.size() + text.size() / 8 + 2);
    for (const QString& line : SplitTextLines(text)) {
        joined += line;
        joined += QStringLiteral("\r\n");
    }
    if (joined.isEmpty())
        return {};
    // Encoded and decoded again: a character that the code page lacks, or
    // maps only one way, does not come back, and the file goes to UTF-8.
    bool ok = true;
    const QByteArray cp932 = platform::toCp932(joined, &ok);
    if (ok) {
        bool back = true;
        if (platform::fromCp932(cp932, &back) == joined && back)
            return cp932;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + joined.toUtf8();
}

bool SaveTextLinesToFile(const QString& fileName, const QString& text)
{
    if (fileName.isEmpty())
        return false;
    return SaveBytesByTempFile(fileName, TextLinesFileBytes(text), QStringLiteral("txt"));
}

} // namespace quarn
