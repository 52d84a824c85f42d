#include "platform/widgets/Pehelp.h"

#include "platform/widgets/Shellexecute.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString GetManualFileName()
{
    return QStringLiteral("Pelorumマニュアル.pdf");
}

void OpenManual(int page)
{
    const QString parameters = page > 1 ? QStringLiteral("page=") + QString::number(page) : QString();
    OpenPdfDocument(GetManualFileName(), parameters);
}

bool OpenPdfDocument(const QString& fileName, const QString& openParameters)
{
    Q_UNUSED(openParameters);
    QString file = fileName;
    if (!file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\')))
        file = QDir(QCoreApplication::applicationDirPath()).filePath(file);
    return ShellExecuteFile(file, false, nullptr, QString());
}
