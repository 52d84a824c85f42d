/*
 * Turns a project file's form into its attribute text and back, mapping unusable text to a form
 * instead of failing.
 */
#include "document/Projectformat.h"

QString ProjectFormatAttribute()
{
    return QStringLiteral("format");
}

QString ProjectFormatText(TProjectFormat format)
{
    return QString::number(static_cast<int>(format));
}

TProjectFormat ProjectFormatOfText(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok || number < 1)
        return TProjectFormat::unmarked;
    // Compared before the narrowing cast: "7" becomes form 2, while "1" passes through below.
    if (number >= static_cast<int>(ProjectFormatWritten))
        return ProjectFormatWritten;
    return static_cast<TProjectFormat>(number);
}
