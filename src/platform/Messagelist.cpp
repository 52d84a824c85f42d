#include "platform/Messagelist.h"

#include <QRegularExpression>

namespace quarn::platform {

QString shortenedList(const QStringList& items, int shown)
{
    if (items.size() <= shown)
        return items.join(u'\n');
    return listWithRest(items.mid(0, shown), items.size() - shown);
}

QString listWithRest(const QStringList& items, qsizetype rest)
{
    const QString text = items.join(u'\n');
    return rest > 0 ? text + QStringLiteral("\nほか %1 件").arg(rest) : text;
}

namespace {

// The count of a "ほか N 件" line of listWithRest; -1 for any other line.
qsizetype restOf(const QString& line)
{
    static const QRegularExpression rest(QStringLiteral("^ほか (\\d+) 件$"));
    const QRegularExpressionMatch m = rest.match(line);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// An item listed under the line above it ("  TS001.XML" under its boring).
bool isIndented(const QString& line)
{
    return !line.isEmpty() && line.front().isSpace();
}

// A heading over lines that each name what they tell of ("B-1: ..."),
// as a list of several headings has them: itself no such line.
bool headsNamedLines(const QString& line, const QString& next)
{
    static const QString named = QStringLiteral(": ");
    return !line.contains(named) && next.contains(named);
}

} // namespace

QString shortenedText(const QString& text, int shown)
{
    QStringList lines = text.split(u'\n');
    if (lines.size() <= shown)
        return text;
    // A list shortened where it was made and then cut again here would say
    // "ほか" twice, each with a count of its own: its left-out items join the
    // count of the lines cut off instead.
    qsizetype rest = 0;
    for (qsizetype i = shown; i < lines.size(); ++i) {
        const qsizetype count = restOf(lines[i]);
        if (count >= 0) {
            rest += count;
            continue;
        }
        // The user reads "ほか N 件" as N more of the names above: a heading
        // left out with its names is not one of them.
        const bool heading = !isIndented(lines[i]) && i + 1 < lines.size() &&
                             (isIndented(lines[i + 1]) || headsNamedLines(lines[i], lines[i + 1]));
        if (!heading)
            ++rest;
    }
    lines.resize(shown);
    if (const qsizetype count = lines.isEmpty() ? -1 : restOf(lines.last()); count >= 0) {
        rest += count;
        lines.removeLast();
    }
    return listWithRest(lines, rest);
}

} // namespace quarn::platform
