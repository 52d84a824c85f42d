#pragma once
// What the benchmarks over the public deliveries share: where the data are,
// the BORING folders, and their take-in into the default document as the
// real-data test takes them in (the folder take-in where a "BORING.XML" is
// there, each exchange file of "DATA" on its own where not), besides reading
// the same files with the readers alone.
//
// The data come from $PELORUM_REALDATA or ../shared/realdata beside the
// repository; realDataDir() is empty without them.

#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Boringlog.h"
#include "boringlog/Groundtestindex.h"
#include "document/Datamanager.h"
#include "exchange/Beddocument.h"
#include "exchange/Boringxml.h"
#include "exchange/Groundtestreader.h"
#include "exchange/Testdatasummary.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace realdatabench {

inline QString realDataDir()
{
    const QByteArray env = qgetenv("PELORUM_REALDATA");
    const QString beside = QStringLiteral(PELORUM_SOURCE_DIR "/../shared/realdata");
    const QFileInfo info(env.isEmpty() ? beside : QString::fromLocal8Bit(env));
    return info.isDir() ? info.canonicalFilePath() : QString();
}

// The 161 BORING folders by name, or none without the data.
inline QStringList boringFolders()
{
    QStringList folders;
    const QString dir = realDataDir();
    if (dir.isEmpty())
        return folders;
    const QString base = dir + QStringLiteral("/GeoFUKUI_jiban-opendata/data");
    for (const QString& name : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.append(base + u'/' + name);
    return folders;
}

// The file of that name in the folder, whatever its letter case; "" when
// there is none.
inline QString findIn(const QString& folder, const QString& name)
{
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        if (info.fileName().toUpper() == name)
            return info.absoluteFilePath();
    }
    return QString();
}

inline QFileInfoList xmlFiles(const QString& folder)
{
    QFileInfoList list;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (info.suffix().toUpper() == u"XML")
            list.append(info);
    }
    return list;
}

// What the take-in reads, with the readers alone.
inline void readAlone(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString index = findIn(folder, QStringLiteral("BORING.XML"));
        if (!index.isEmpty()) {
            quarn::TBedManagerSubData entries;
            quarn::LoadBoringXml(index, entries);
        }
        for (const QFileInfo& file : xmlFiles(folder + QStringLiteral("/DATA"))) {
            quarn::TBoringLog log;
            quarn::LoadBedFile(file.absoluteFilePath(), log);
        }
        const QString tests = folder + QStringLiteral("/TEST");
        const QString ground = findIn(tests, QStringLiteral("GRNDTST.XML"));
        if (ground.isEmpty())
            continue;
        TGroundTestData data;
        quarn::LoadGroundTestIndex(ground, data);
        for (const TGroundTestSite& site : data.sites) {
            for (const TGroundTestRecord& test : site.tests) {
                quarn::TTestDataIndex summary;
                quarn::LoadTestDataSummary(tests + u'/' + site.folder_name + u'/' + test.exchange_file_name, summary);
            }
        }
    }
}

// The folders taken in, one after the other, into the default document,
// which is cleared first.
inline void takeIn(const QStringList& folders)
{
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    for (const QString& folder : folders) {
        const QString index = findIn(folder, QStringLiteral("BORING.XML"));
        if (!index.isEmpty()) {
            document->ImportBoringFolder(index);
            continue;
        }
        for (const QFileInfo& file : xmlFiles(folder + QStringLiteral("/DATA")))
            document->ImportBoringLogFile(file.absoluteFilePath());
    }
}

} // namespace realdatabench
