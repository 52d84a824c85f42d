#include "app/takein/Deliveryplace.h"

#include "app/takein/Testfiletakein.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "platform/Deliveredpath.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"

#include <QFileInfo>
#include <QHash>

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

original::TSite* recordOfFolder(const original::TProject* record, const QString& folderName)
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
        auto found = read.find(path);
        if (found == read.end())
            found = read.insert(path, bytesOf(path));
        return ArchiveKeepsBytes(archive, boring->GetXmlEntry(), found.value());
    }
    return false;
}

} // namespace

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
        if (const original::TSite* site = recordOfFolder(record, folderName))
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
    // A delivery without its index is taken in by its parts, its logs
    // first: a project that keeps one of the logs beside the file.
    const QString logFolder = deliveryFolder.isEmpty()
                                  ? QString()
                                  : quarn::platform::resolveDeliveredPath(deliveryFolder, QStringLiteral("DATA"));
    if (logFolder.isEmpty() || !QFileInfo(logFolder).isDir())
        return place;
    QHash<QString, QByteArray> read;
    for (int i = 0; i < originals->GetProjectCount(); ++i) {
        const original::TProject* record = originals->GetProject(i);
        TProject* project = projects->FindProject(record->GetProjectId());
        if (project && keepsLogOf(archive, record, logFolder, read))
            return placeIn(record, project);
    }
    return place;
}

} // namespace takein
