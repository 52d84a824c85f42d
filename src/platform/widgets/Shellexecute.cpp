/*
 * Decides whether a name is a URL, a launcher, a program or a document, and hands it to one of the
 * two calls held in ShellStarter(). The public functions remove quotes and resolve the path, then
 * end in startProgram() or openDocument(), the two helpers that touch those calls. Each step
 * answers false on failure rather than throwing, and a process handle, when asked for, is 0 unless
 * a program was started.
 */
#include "platform/widgets/Shellexecute.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace {

// A quoted file name ("C:\Program Files\x.exe" style) is taken without its
// quotes, as the shell does.
QString unquote(const QString& file)
{
    // The length check keeps a lone quote from counting as both opening and closing. A pair with
    // nothing between gives empty text, which the callers refuse.
    if (file.size() >= 2 && file.startsWith(u'"') && file.endsWith(u'"'))
        return file.mid(1, file.size() - 2);
    return file;
}

bool startProgram(const QString& program, const QStringList& arguments, qint64* processHandle)
{
    qint64 pid = 0;
    // Looked up at each call, so a replaced starter takes effect at once. An empty function counts
    // as a failed start.
    const auto& start = ShellStarter().startProgram;
    const bool ok = start && start(program, arguments, &pid);
    if (processHandle)
        *processHandle = ok ? pid : 0;
    return ok;
}

bool openDocument(const QUrl& url, qint64* processHandle)
{
    if (processHandle)
        *processHandle = 0;
    const auto& open = ShellStarter().openDocument;
    return open && open(url);
}

// The Exec line of the "[Desktop Entry]" group, or empty.
QString desktopExecLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Launchers may hold further groups with Exec lines of their own, so a line counts only while
    // the main group is open.
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return {};
}

// Follows a launcher: its Exec line split into program and arguments, the
// parameter put where the file field code stands (or appended), the other
// field codes dropped.
bool startDesktopEntry(const QString& path, const QString& parameter, qint64* processHandle)
{
    // A file that can't be read or has no Exec line gives no words, and so false. Double quotes in
    // the line keep blanks inside one word.
    const QStringList words = QProcess::splitCommand(desktopExecLine(path));
    if (words.isEmpty())
        return false;
    QStringList arguments;
    bool placed = false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == QLatin1String("%f") || w == QLatin1String("%F") || w == QLatin1String("%u") ||
            w == QLatin1String("%U")) {
            // Only the first file code takes the parameter; later ones vanish. "viewer --new %f
            // %i" with "a b.txt" starts viewer with two arguments, "--new" and "a b.txt".
            if (!parameter.isEmpty() && !placed)
                arguments << parameter;
            placed = true;
            continue;
        }
        // "%%" is let through, as it stands for a percent sign and is turned into one below.
        if (w.size() == 2 && w[0] == u'%' && w[1] != u'%')
            continue; // %i, %c, %k and the deprecated codes
        QString literal = w;
        literal.replace(QLatin1String("%%"), QLatin1String("%"));
        arguments << literal;
    }
    if (!placed && !parameter.isEmpty())
        arguments << parameter;
    QString program = words.front();
    // findExecutable() answers with empty text for a name it can't find, which the next check
    // turns into false.
    if (!program.contains(u'/'))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty())
        return false;
    return startProgram(program, arguments, processHandle);
}

bool execute(const QString& rawFile, bool showProperties, qint64* processHandle, const QString& parameter)
{
    // Cleared first, so that each early return leaves 0 and not a value from an earlier call.
    if (processHandle)
        *processHandle = 0;
    if (showProperties)
        return false;
    const QString file = unquote(rawFile);
    if (file.isEmpty())
        return false;
    const QStringList arguments = parameter.isEmpty() ? QStringList() : QStringList{parameter};

    // A URL with a scheme; a one-letter scheme is a drive letter, not a URL.
    const QUrl url(file, QUrl::StrictMode);
    // An existing file whose name happens to read like a URL is treated as a file.
    if (url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(file))
        return openDocument(url, processHandle);

    const QFileInfo info(file);
    if (info.exists()) {
        // Tested before the executable bit, because a launcher may carry that bit and would then
        // be started itself instead of being followed.
        if (info.isFile() && file.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
            return startDesktopEntry(info.absoluteFilePath(), parameter, processHandle);
        if (info.isFile() && info.isExecutable())
            return startProgram(info.absoluteFilePath(), arguments, processHandle);
        // Folders and plain files end here. The parameter isn't passed on, since the open call
        // takes nothing but the URL.
        return openDocument(QUrl::fromLocalFile(info.absoluteFilePath()), processHandle);
    }
    // A bare program name is looked up on the search path, as the shell does.
    if (!file.contains(u'/') && !file.contains(u'\\')) {
        const QString found = QStandardPaths::findExecutable(file);
        if (!found.isEmpty())
            return startProgram(found, arguments, processHandle);
    }
    return false;
}

} // namespace

TShellStarter& ShellStarter()
{
    // One pair for the whole process, returned by reference, so assigning to its members redirects
    // the calls that follow.
    static TShellStarter starter{
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
        [](const QString& program, const QStringList& arguments, qint64* processId) {
            return QProcess::startDetached(program, arguments, QString(), processId);
        },
    };
    return starter;
}

bool ShellOpenDocument(const QString& file)
{
    // isFile() is false for a folder as well as for a missing path, so one test refuses both.
    const QFileInfo info(unquote(file));
    if (file.isEmpty() || !info.isFile())
        return false;
    return openDocument(QUrl::fromLocalFile(info.absoluteFilePath()), nullptr);
}

bool ShellStartProgram(const QString& program, const QStringList& arguments, qint64* processHandle)
{
    if (processHandle)
        *processHandle = 0;
    QString path = unquote(program);
    if (path.isEmpty())
        return false;
    // A name with a slash is passed on as it is, and whether it exists shows only when the start
    // is tried.
    if (!path.contains(u'/')) {
        path = QStandardPaths::findExecutable(path);
        if (path.isEmpty())
            return false;
    }
    return startProgram(path, arguments, processHandle);
}

bool ShellExecuteProgram(const char16_t* file, bool showProperties, qint64* processHandle, const char16_t* parameters)
{
    // A null file becomes empty text, which execute() refuses; null parameters mean no argument.
    const QString f = file ? QString::fromUtf16(file) : QString();
    const QString p = parameters ? QString::fromUtf16(parameters) : QString();
    return execute(f, showProperties, processHandle, p);
}

bool ShellExecuteFile(const QString& file, bool showProperties, qint64* processHandle, const QString& parameters)
{
    return execute(file, showProperties, processHandle, parameters);
}

QString GetKnownFolderPath(TKnownFolderId id)
{
    switch (id) {
    case FOLDERID_CommonPrograms: {
        // The system-wide launchers: the last of the applications folders,
        // the user's own one coming first.
        const QStringList all = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
        return all.isEmpty() ? QString() : all.last();
    }
    case FOLDERID_Programs:
        return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    case FOLDERID_Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case FOLDERID_RoamingAppData:
        // The generic location has no application name appended, unlike Qt's application data
        // location.
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case FOLDERID_Desktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    }
    // Reached only by a value outside the enumeration.
    return {};
}
