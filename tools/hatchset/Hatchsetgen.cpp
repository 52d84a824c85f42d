// Writes the shipped hatch sets "default.vrhach" and "default_e.vrhach".
//
//   hatchsetgen <folder>          writes both files into the folder
//   hatchsetgen --check <folder>  exit status 0 when the folder's files are
//                                 exactly what would be written, 1 otherwise
//
// The files are written through the hatch set's own writer. The program
// settings behind that writer are pointed at a temporary folder first, so
// that running the generator touches no user setting and no user folder, and
// the files are written there and then copied, so that no ".bak" copy is
// left beside the committed files.

#include "Hatchsetentries.h"

#include "foundation/Programcache.h"
#include "foundation/Systemsetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QByteArray readAll(const QString& path, bool& ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    return ok ? file.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool check = !args.isEmpty() && args.first() == QStringLiteral("--check");
    if (check)
        args.removeFirst();
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: hatchsetgen [--check] <folder>\n");
        return 2;
    }
    const QDir target(args.first());

    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 2;
    }
    quarn::TSystemFolders folders;
    folders.appData = work.filePath(QStringLiteral("appdata"));
    folders.documents = work.filePath(QStringLiteral("documents"));
    folders.program = work.filePath(QStringLiteral("program"));
    folders.shippedData = work.filePath(QStringLiteral("program/data"));
    quarn::SetSystemFolders(folders);
    quarn::SetProgramCacheFile(work.filePath(QStringLiteral("settings.ini")));

    int rc = 0;
    for (const bool english : {false, true}) {
        const QString name = english ? QStringLiteral("default_e.vrhach") : QStringLiteral("default.vrhach");
        const QString written = work.filePath(name);
        if (!MakeDefaultHachSet(english).Save(written)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(written));
            return 2;
        }
        const QString committed = target.filePath(name);
        if (check) {
            bool okWritten = false;
            bool okCommitted = false;
            const QByteArray fresh = readAll(written, okWritten);
            const QByteArray kept = readAll(committed, okCommitted);
            if (!okWritten || !okCommitted || fresh != kept) {
                std::fprintf(stderr, "%s differs from what the generator writes\n", qPrintable(committed));
                rc = 1;
            }
            continue;
        }
        if (!QDir().mkpath(target.absolutePath())
            || (QFile::exists(committed) && !QFile::remove(committed)) || !QFile::copy(written, committed)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(committed));
            return 2;
        }
        std::printf("%s\n", qPrintable(committed));
    }
    return rc;
}
