#include "strata/dialogs/Outsideviewer.h"

#include "foundation/Programcache.h"
#include "platform/widgets/Shellexecute.h"

#include <QFileInfo>
#include <memory>

QString& PdfViewerCommand()
{
    static QString command;
    return command;
}

QString& LogViewerShortcutPath()
{
    static QString path;
    return path;
}

bool FindPdfViewerCommand()
{
    // No file-type registry exists on this platform: an empty command, as a
    // registered command without text gives, opens PDFs by association.
    return true;
}

bool FindLogViewerShortcut()
{
    std::shared_ptr<quarn::TProgramCache> cache;
    quarn::CreateProgramCache(cache);
    if (!cache || !cache->OpenRead(QStringLiteral("Software\\QuarnSoftware\\Pelorum")))
        return false;
    const QString path = cache->ReadString(QStringLiteral("LogViewerPath"), QString()).trimmed();
    cache->Close();
    // Only a full path counts: a relative one would be resolved against the
    // current folder, where anything may lie.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return false;
    LogViewerShortcutPath() = info.absoluteFilePath();
    return true;
}

bool OpenPdfFile(const QString& path)
{
    if (PdfViewerCommand().isEmpty())
        return ShellExecuteFile(path, false, nullptr, QString());
    return ShellExecuteFile(PdfViewerCommand(), false, nullptr, path);
}

bool RunLogViewer(const QString& path)
{
    if (LogViewerShortcutPath().isEmpty() && !FindLogViewerShortcut())
        return false;
    return ShellExecuteFile(LogViewerShortcutPath(), false, nullptr, path);
}
