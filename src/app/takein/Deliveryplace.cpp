#include "app/takein/Deliveryplace.h"

#include "app/takein/Boringfolder.h"
#include "app/takein/Testfiletakein.h"
#include "boringlog/Groundtestindex.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "exchange/Groundtestreader.h"
#include "exchange/Testdatasummary.h"
#include "platform/Deliveredpath.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace takein {

namespace {

// A file of the delivery and the path the project keeps it under, relative
// to the project's "BORING" folder.
struct TKeptFile {
    QString path;
    QString entry;
};

// The file of that name in the folder (any letter case); empty when there
// is none.
QString fileIn(const QString& folder, const QString& name)
{
    const QString path = folder.isEmpty() ? QString() : quarn::platform::resolveDeliveredPath(folder, name);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QByteArray bytesOf(const QString& path)
{
    QByteArray bytes;
    if (quarn::platform::readInputFile(path, quarn::limits::DeliveredXmlMaxBytes, bytes) !=
        quarn::platform::InputFileStatus::ok)
        bytes.clear();
    return bytes;
}

// The file's bytes, read once for every project they are compared with.
const QByteArray& bytesOnce(QHash<QString, QByteArray>& read, const QString& path)
{
    auto found = read.find(path);
    if (found == read.end())
        found = read.insert(path, bytesOf(path));
    return found.value();
}

// Whether the project keeps a log of the delivery's "DATA" folder: its
// first boring whose log has a file of that name there decides, so that a
// sheet costs one log read per project, not one per log.
bool keepsLogOf(quarn::TZipFileIo* archive, const original::TProject* record, const QString& logFolder,
                QHash<QString, QByteArray>& read)
{
    for (int i = 0; !logFolder.isEmpty() && i < record->GetBoringCount(); ++i) {
        const original::TBoring* boring = record->GetBoring(i);
        const QString name = boring->GetXmlFile();
        if (name.isEmpty() || name.contains(u'/'))
            continue;
        const QString path = fileIn(logFolder, name);
        if (path.isEmpty())
            continue;
        return ArchiveKeepsBytes(archive, boring->GetXmlEntry(), bytesOnce(read, path));
    }
    return false;
}

// Whether the project keeps a sheet of one of the delivery's site folders:
// for each of its sites whose test folder the delivery has, the first of its
// sheets that lies there decides, so that a project costs one sheet read per
// site, not one per sheet.
bool keepsSheetOf(quarn::TZipFileIo* archive, const original::TProject* record, const QString& testFolder,
                  QHash<QString, QByteArray>& read)
{
    const auto keepsOne = [&](const original::TSite* site) {
        if (!IsPlainFolderName(site->GetTestFolder()))
            return false;
        const QString folder = quarn::platform::resolveDeliveredPath(testFolder, site->GetTestFolder());
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return false;
        for (int t = 0; t < site->GetTestCount(); ++t) {
            const original::TTest* test = site->GetTest(t);
            const QString path = fileIn(folder, quarn::ArchiveNameOf(test->GetXmlEntry()));
            if (path.isEmpty())
                continue;
            return ArchiveKeepsBytes(archive, test->GetXmlEntry(), bytesOnce(read, path));
        }
        return false;
    };
    for (int i = 0; i < record->GetBoringCount(); ++i) {
        if (keepsOne(record->GetBoring(i)))
            return true;
    }
    for (int i = 0; i < record->GetSiteCount(); ++i) {
        if (keepsOne(record->GetSite(i)))
            return true;
    }
    return false;
}

// The survey names the delivery's soil-laboratory lists give, read without a
// word (a list that does not read is the list take-in's to name).
QStringList listSurveyNames(const QString& testFolder)
{
    QStringList names;
    if (testFolder.isEmpty())
        return names;
    const QFileInfoList files = QDir(testFolder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (!IsSoilTestListFile(file) ||
            quarn::platform::checkInputFile(file.absoluteFilePath(), quarn::limits::DeliveredXmlMaxBytes) !=
                quarn::platform::InputFileStatus::ok)
            continue;
        quarn::TRefusalGathering gathering;
        quarn::TTestDataIndex summary;
        quarn::TXmlData xml;
        quarn::LoadTestDataSummaryXml(file.absoluteFilePath(), summary, xml);
        if (const QString name = summary.survey_name.trimmed(); !name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

} // namespace

original::TSite* FindRecordOfFolder(const original::TProject* record, const QString& folderName)
{
    const QString folder = folderName.trimmed().toUpper();
    if (!IsPlainFolderName(folder))
        return nullptr;
    for (int i = 0; i < record->GetBoringCount(); ++i) {
        if (record->GetBoring(i)->GetTestFolder().toUpper() == folder)
            return record->GetBoring(i);
    }
    for (int i = 0; i < record->GetSiteCount(); ++i) {
        if (record->GetSite(i)->GetTestFolder().toUpper() == folder)
            return record->GetSite(i);
    }
    return nullptr;
}

QString DeliveredFileEntry(const original::TProject* record, const QString& path)
{
    return quarn::JoinArchivePath(quarn::JoinArchivePath(record->GetFolderEntry(), QStringLiteral("BORING")), path);
}

bool ArchiveKeepsBytes(quarn::TZipFileIo* archive, const QString& entry, const QByteArray& bytes)
{
    const quarn::TZipFileIo::TArchiveFile* stored = archive ? archive->FindEntry(entry) : nullptr;
    if (bytes.isEmpty() || !stored || stored->state == quarn::TZipFileIo::deleted)
        return false;
    QByteArray storedBytes;
    bool tooLarge = false;
    return archive->ReadEntry(entry, storedBytes, true, bytes.size(), &tooLarge) && storedBytes == bytes;
}

bool IsSoilTestListFile(const QFileInfo& file)
{
    if (!file.isFile() || file.suffix().toUpper() != u"XML")
        return false;
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return in.read(4096).contains("<SOILTESTLIST");
}

TKeptLogs::TKeptLogs(TDataManager* document, const original::TProject* record) : document_(document)
{
    for (int i = 0; record && i < record->GetBoringCount(); ++i) {
        const original::TBoring* boring = record->GetBoring(i);
        if (const QString name = quarn::ArchiveNameOf(boring->GetXmlEntry()).toUpper(); !name.isEmpty())
            byName_[name].append(boring);
    }
}

TSite* TKeptLogs::SiteKeeping(const QString& logPath) const
{
    const auto found = byName_.constFind(QFileInfo(logPath).fileName().toUpper());
    if (found == byName_.constEnd() || !document_)
        return nullptr;
    const QByteArray bytes = bytesOf(logPath);
    for (const original::TBoring* boring : found.value()) {
        if (ArchiveKeepsBytes(document_->GetArchive(), boring->GetXmlEntry(), bytes))
            return document_->GetProjectSiteManager()->FindSite(boring->GetSiteId());
    }
    return nullptr;
}

TGroundTestFolders::TGroundTestFolders(const QString& testFolder)
{
    const QString index = fileIn(testFolder, QStringLiteral("GRNDTST.XML"));
    TGroundTestData data;
    {
        // An index that does not read is named where the take-in reads it
        // for its tests, not here as well.
        quarn::TRefusalGathering gathering;
        if (index.isEmpty() || !quarn::LoadGroundTestIndex(index, data))
            return;
    }
    read_ = true;
    for (const TGroundTestSite& site : data.sites) {
        const QString folder = site.folder_name.trimmed().toUpper();
        if (!IsPlainFolderName(folder))
            continue;
        // A listed boring whose log the delivery lacks is a site of its
        // own in the folder's take-in: so it is here.
        const bool boring = site.no_boring_file != 1 && !site.boring_file_name.trimmed().isEmpty() &&
                            !ResolveExchangeFile(QFileInfo(testFolder).absolutePath(), site.boring_file_name).isEmpty();
        boringFolder_.insert(folder, boring);
        if (const QString log = quarn::platform::deliveredFileName(site.boring_file_name).toUpper();
            boring && !log.isEmpty() && !folderOfLog_.contains(log))
            folderOfLog_.insert(log, folder);
    }
}

TGroundTestFolders TGroundTestFolders::OfSheet(const QString& path, bool inSiteFolder)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString testFolder = inSiteFolder ? QFileInfo(folder).absolutePath() : folder;
    return TGroundTestFolders(QFileInfo(testFolder).fileName().toUpper() == u"TEST" ? testFolder : QString());
}

bool TGroundTestFolders::IsBoringFolder(const QString& folderName) const
{
    const QString folder = folderName.trimmed().toUpper();
    const auto found = boringFolder_.constFind(folder);
    if (found != boringFolder_.constEnd())
        return found.value();
    return folder.size() == 7 && folder.startsWith(u"BRG");
}

QString TGroundTestFolders::FolderOfLog(const QString& logPath) const
{
    return folderOfLog_.value(QFileInfo(logPath).fileName().toUpper());
}

TProject* FindDeliveryProject(TDataManager* document, const QString& deliveryFolder)
{
    quarn::TZipFileIo* archive = document ? document->GetArchive() : nullptr;
    if (!archive || deliveryFolder.isEmpty())
        return nullptr;
    TOriginalManager* originals = document->GetOriginalManager();
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    // A project that names nothing is the document's own: a delivery never
    // joins it (two deliveries would meet there).
    const auto named = [&](const original::TProject* record) {
        TProject* project = projects->FindProject(record->GetProjectId());
        return project && !project->GetName().isEmpty() ? project : nullptr;
    };
    const QString index = fileIn(deliveryFolder, QStringLiteral("BORING.XML"));
    const QByteArray indexBytes = index.isEmpty() ? QByteArray() : bytesOf(index);
    for (int i = 0; !indexBytes.isEmpty() && i < originals->GetProjectCount(); ++i) {
        const original::TProject* record = originals->GetProject(i);
        TProject* project = named(record);
        if (project && ArchiveKeepsBytes(archive, DeliveredFileEntry(record, QFileInfo(index).fileName()), indexBytes))
            return project;
    }
    const QString logFolder = quarn::platform::resolveDeliveredPath(deliveryFolder, QStringLiteral("DATA"));
    const bool withLogs = !logFolder.isEmpty() && QFileInfo(logFolder).isDir();
    const QString testFolder = quarn::platform::resolveDeliveredPath(deliveryFolder, QStringLiteral("TEST"));
    const bool withTests = !testFolder.isEmpty() && QFileInfo(testFolder).isDir();
    QHash<QString, QByteArray> read;
    for (int i = 0; i < originals->GetProjectCount(); ++i) {
        const original::TProject* record = originals->GetProject(i);
        TProject* project = named(record);
        if (project && ((withLogs && keepsLogOf(archive, record, logFolder, read)) ||
                        (withTests && keepsSheetOf(archive, record, testFolder, read))))
            return project;
    }
    // A project that keeps another delivery's index is not this one's,
    // whatever its name.
    for (const QString& name : listSurveyNames(withTests ? testFolder : QString())) {
        if (TProject* project = projects->FindProjectByFoldedName(name);
            project && !project->GetName().isEmpty() &&
            !KeepsAnIndex(document, project,
                          index.isEmpty() ? QStringLiteral("BORING.XML") : QFileInfo(index).fileName()))
            return project;
    }
    return nullptr;
}

TDeliveryPlace FindLogPlace(TDataManager* document, const QString& logPath)
{
    TDeliveryPlace place;
    quarn::TZipFileIo* archive = document ? document->GetArchive() : nullptr;
    if (!archive)
        return place;
    TOriginalManager* originals = document->GetOriginalManager();
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    const QFileInfo log(logPath);
    const QString name = log.fileName().toUpper();
    const QByteArray bytes = bytesOf(log.absoluteFilePath());
    for (int i = 0; !bytes.isEmpty() && i < originals->GetProjectCount(); ++i) {
        const original::TProject* record = originals->GetProject(i);
        TProject* project = projects->FindProject(record->GetProjectId());
        for (int b = 0; project && b < record->GetBoringCount(); ++b) {
            const original::TBoring* boring = record->GetBoring(b);
            if (quarn::ArchiveNameOf(boring->GetXmlEntry()).toUpper() == name &&
                ArchiveKeepsBytes(archive, boring->GetXmlEntry(), bytes)) {
                place.project = project;
                place.site = projects->FindSite(boring->GetSiteId());
                return place;
            }
        }
    }
    QHash<QString, QByteArray> read;
    for (int i = 0; i < originals->GetProjectCount(); ++i) {
        const original::TProject* record = originals->GetProject(i);
        TProject* project = projects->FindProject(record->GetProjectId());
        if (project && !project->GetName().isEmpty() && keepsLogOf(archive, record, log.absolutePath(), read)) {
            place.project = project;
            return place;
        }
    }
    return place;
}

TDeliveryPlace FindDeliveryPlace(TDataManager* document, const QString& path, const QString& folderName,
                                 bool inSiteFolder)
{
    TDeliveryPlace place;
    quarn::TZipFileIo* archive = document ? document->GetArchive() : nullptr;
    if (!archive)
        return place;
    TOriginalManager* originals = document->GetOriginalManager();
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    const auto placeIn = [&](const original::TProject* record, TProject* project) {
        place.project = project;
        if (const original::TSite* site = FindRecordOfFolder(record, folderName))
            place.site = projects->FindSite(site->GetSiteId());
        return place;
    };

    // The file itself first, then the ground-test index and the delivery's
    // index beside it: the nearest evidence of the delivery decides. The
    // indexes count only where the file lies as a delivery lays it out.
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    const QString testFolder = inSiteFolder ? QFileInfo(folder).absolutePath() : folder;
    const QString ownEntry =
        inSiteFolder ? QString(QStringLiteral("TEST/") + QFileInfo(folder).fileName() + u'/' + file.fileName())
                     : QString(QStringLiteral("TEST/") + file.fileName());
    std::vector<TKeptFile> kept{{file.absoluteFilePath(), ownEntry}};
    const bool laidOut = QFileInfo(testFolder).fileName().toUpper() == u"TEST";
    const QString deliveryFolder = laidOut ? QFileInfo(testFolder).absolutePath() : QString();
    if (const QString index = laidOut ? fileIn(testFolder, QStringLiteral("GRNDTST.XML")) : QString(); !index.isEmpty())
        kept.push_back({index, QStringLiteral("TEST/") + QFileInfo(index).fileName()});
    if (const QString index = fileIn(deliveryFolder, QStringLiteral("BORING.XML")); !index.isEmpty())
        kept.push_back({index, QFileInfo(index).fileName()});
    for (const TKeptFile& one : kept) {
        const QByteArray bytes = bytesOf(one.path);
        for (int i = 0; !bytes.isEmpty() && i < originals->GetProjectCount(); ++i) {
            const original::TProject* record = originals->GetProject(i);
            TProject* project = projects->FindProject(record->GetProjectId());
            if (project && ArchiveKeepsBytes(archive, DeliveredFileEntry(record, one.entry), bytes))
                return placeIn(record, project);
        }
    }
    // A delivery without its index is taken in by its parts, its logs or
    // its site folders' sheets first: a project that keeps one of the logs
    // beside the file, or a sheet of another of the delivery's site folders
    // (whose sheets may write the survey otherwise).
    const QString logFolder = deliveryFolder.isEmpty()
                                  ? QString()
                                  : quarn::platform::resolveDeliveredPath(deliveryFolder, QStringLiteral("DATA"));
    const bool withLogs = !logFolder.isEmpty() && QFileInfo(logFolder).isDir();
    if (!withLogs && !laidOut)
        return place;
    QHash<QString, QByteArray> read;
    for (int i = 0; i < originals->GetProjectCount(); ++i) {
        const original::TProject* record = originals->GetProject(i);
        TProject* project = projects->FindProject(record->GetProjectId());
        if (project && ((withLogs && keepsLogOf(archive, record, logFolder, read)) ||
                        (laidOut && keepsSheetOf(archive, record, testFolder, read))))
            return placeIn(record, project);
    }
    return place;
}

} // namespace takein
