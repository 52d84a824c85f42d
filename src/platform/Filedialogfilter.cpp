/*
 * Splits a filter into description and pattern pairs and rebuilds each as a Qt entry, so
 * "XML|*.xml" becomes "XML (*.xml *.XML)".
 */
#include "platform/Filedialogfilter.h"

#include <QStringList>

namespace quarn::platform {

QString toQtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        const QStringList given = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& raw : given) {
            const QString pattern = raw.trimmed();
            if (pattern.isEmpty())
                continue;
            // Forms already present are skipped: "*.Xml" yields three patterns, "*.xml" two.
            for (const QString& form : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(form))
                    patterns << form;
        }
        // An entry left without patterns is dropped together with its description.
        if (patterns.isEmpty())
            continue;
        entries << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace quarn::platform
