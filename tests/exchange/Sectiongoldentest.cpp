// Two hand-written documents, one of version 200 and one of version 400, each
// holding every log section, read through the file entry and compared with a
// reviewed picture of all fifty tables and the error list.

#include "Recorddump.h"
#include "Sectiontestutil.h"
#include "boringlog/Boringlog.h"
#include "common/Testsupport.h"
#include "exchange/Beddocument.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quarn;
using namespace pelorum::test;

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString readDump(const QString& fixture)
{
    TBoringLog log;
    if (!LoadBedFile(QDir(testDataDir()).filePath(QStringLiteral("sections/") + fixture), log))
        return QStringLiteral("not read\n");
    QString dump = QStringLiteral("version %1 agency %2\n").arg(log.Version.number).arg(log.Version.agency);
    dump += dumpRecords(log.Records);
    dump += QStringLiteral("# errors (%1)\n").arg(errorTexts().size());
    for (const QString& error : errorTexts())
        dump += u"  " + error + u'\n';
    return dump;
}

} // namespace

TEST(SectionGolden, EverySectionOfVersion200And400)
{
    for (const char* name : {"bed0200", "bed0400"}) {
        SCOPED_TRACE(name);
        const QString actual = readDump(QString::fromUtf8(name) + u".xml");
        const QString expected =
            readText(QDir(testDataDir()).filePath(QStringLiteral("sections/%1.golden.txt").arg(name)));
        if (actual != expected) {
            // Left beside the build for review; the golden file is never rewritten here.
            QFile out(QDir::temp().filePath(QStringLiteral("%1.actual.txt").arg(name)));
            if (out.open(QIODevice::WriteOnly))
                out.write(actual.toUtf8());
        }
        EXPECT_EQ(actual, expected);
    }
}
