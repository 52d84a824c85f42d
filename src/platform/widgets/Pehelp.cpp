/*
 * Opens the manual or another PDF, preferring a viewer that accepts a page and otherwise the
 * desktop's. OpenManual builds the page parameter and reports failure to the user, while
 * OpenPdfDocument only returns false. The viewer is looked up through the replaceable command line
 * source at each call that has parameters.
 */
#include "platform/widgets/Pehelp.h"

#include "platform/Messageservice.h"
#include "platform/widgets/Shellexecute.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString GetManualFileName()
{
    return QStringLiteral("Pelorumマニュアル.pdf");
}

namespace {

QString pathInProgramFolder(const QString& fileName)
{
    if (fileName.contains(u'/') || fileName.contains(u'\\'))
        return fileName;
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
}

QString unquoted(const QString& text)
{
    // The length test keeps a single quote mark from counting as both ends.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

std::function<QString()>& PdfViewerCommandLineSource()
{
    // No registry of file types here: no command line, so no page switch.
    static std::function<QString()> source = [] { return QString(); };
    return source;
}

QString PdfViewerProgramOf(const QString& commandLine)
{
    if (!commandLine.toUpper().contains(QLatin1String("ACROBAT.EXE")))
        return {};
    QString program = commandLine;
    // For example, "C:\x\Acrobat.exe" "%1" becomes "C:\x\Acrobat.exe", still quoted;
    // OpenPdfDocument strips the quotes before starting it.
    program.remove(QStringLiteral(" \"%1\""));
    return program.trimmed();
}

void OpenManual(int page)
{
    // Page 12 gives "page=12"; page 1 or less gives no parameters, so the viewer source is not
    // asked.
    const QString parameters = page > 1 ? QStringLiteral("page=") + QString::number(page) : QString();
    if (!OpenPdfDocument(GetManualFileName(), parameters)) {
        // The desktop shows nothing of its own when a file cannot be opened.
        quarn::platform::messageService().showMessage(QStringLiteral("マニュアル(") +
                                                      pathInProgramFolder(GetManualFileName()) +
                                                      QStringLiteral(")を開けませんでした"));
    }
}

bool OpenPdfDocument(const QString& fileName, const QString& openParameters)
{
    const QString path = pathInProgramFolder(fileName);
    // isFile also refuses a folder, which the desktop might otherwise open.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    if (!openParameters.isEmpty()) {
        const auto& source = PdfViewerCommandLineSource();
        // An empty source function counts as no viewer, since calling it would throw.
        const QString viewer = unquoted(PdfViewerProgramOf(source ? source() : QString()));
        // A viewer that does not start leaves the desktop's one to try.
        if (!viewer.isEmpty() && ShellStartProgram(viewer, {QStringLiteral("/A"), openParameters, path}))
            return true;
    }
    return ShellOpenDocument(path);
}
