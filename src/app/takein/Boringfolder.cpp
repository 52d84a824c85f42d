#include "app/takein/Boringfolder.h"

#include "app/takein/Boringlogtakein.h"
#include "app/takein/Deliveryplace.h"
#include "app/takein/Skiplist.h"
#include "app/takein/Testfiletakein.h"
#include "app/takein/Testfolder.h"
#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Boringlog.h"
#include "dataio/Errorlist.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Perfilemessages.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "exchange/Beddocument.h"
#include "exchange/Boringxml.h"
#include "platform/Deliveredpath.h"
#include "platform/Messagelist.h"
#include "platform/Messageservice.h"
#include "platform/Textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

namespace takein {

namespace {

void showMessage(const QString& text)
{
    quarn::platform::messageService().showMessage(text);
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// An extended index gives the exchange file as the path its reader already
// found inside the index's folder; it is used only when it lies there. A name
// the reader could not find is the index's own text: it is never looked up
// as it stands (relative to the current folder, or as an absolute path).
QString resolveGivenPath(const QString& indexFolder, const quarn::TBedManagerData& entry)
{
    if (!entry.FileNameFound || !QFileInfo(entry.FileName).isAbsolute())
        return QString();
    const QString canonicalFolder = QFileInfo(indexFolder).canonicalFilePath();
    const QString canonical = QFileInfo(entry.FileName).canonicalFilePath();
    if (canonical.isEmpty() || canonicalFolder.isEmpty() || !QFileInfo(canonical).isFile())
        return QString();
    return canonical.startsWith(canonicalFolder + u'/') ? canonical : QString();
}

} // namespace

QString ResolveExchangeFile(const QString& indexFolder, const QString& name)
{
    if (name.isEmpty() || !quarn::platform::isContainedRelativePath(name))
        return QString();
    const QString direct = quarn::platform::resolveDeliveredPath(indexFolder, name);
    if (isFile(direct))
        return direct;
    const QString fileName = quarn::platform::deliveredFileName(name);
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..")
        return QString();
    const QString inData = quarn::platform::resolveDeliveredPath(indexFolder, QStringLiteral("DATA/") + fileName);
    return isFile(inData) ? inData : QString();
}

bool LeadsToNonRegularFile(const QString& indexFolder, const QString& name)
{
    if (name.isEmpty() || !quarn::platform::isContainedRelativePath(name))
        return false;
    const auto notRegular = [](const QString& path) {
        if (path.isEmpty())
            return false;
        const QFileInfo info(path);
        return info.exists() && !info.isFile();
    };
    if (notRegular(quarn::platform::resolveDeliveredPath(indexFolder, name)))
        return true;
    const QString fileName = quarn::platform::deliveredFileName(name);
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..")
        return false;
    return notRegular(quarn::platform::resolveDeliveredPath(indexFolder, QStringLiteral("DATA/") + fileName));
}

QString NoBoringReadMessage(const QString& indexName, const QStringList& skipped)
{
    return indexName + QStringLiteral("のボーリングを1本も読み込めませんでした") + u'\n' +
           quarn::platform::shortenedList(skipped, SkippedTestsShown);
}

bool KeepsAnIndex(TDataManager* document, const TProject* project, const QString& indexName)
{
    const original::TProject* record =
        project ? document->GetOriginalManager()->FindProject(project->GetId()) : nullptr;
    const quarn::TZipFileIo* archive = document->GetArchive();
    if (!record || !archive)
        return false;
    const quarn::TZipFileIo::TArchiveFile* stored = archive->FindEntry(DeliveredFileEntry(record, indexName));
    return stored && stored->state != quarn::TZipFileIo::deleted;
}

bool WasTakenInBefore(TDataManager* document, const QString& projectName, const QString& indexPath)
{
    return KeepsAnIndex(document, document->GetProjectSiteManager()->FindProjectByFoldedName(projectName),
                        QFileInfo(indexPath).fileName());
}

QString NestedTestFolderMessage()
{
    return QStringLiteral(
        "TESTフォルダーの中の TEST フォルダーに試験一覧(GRNDTST.XML)があるため、そこから試験を取り込みました");
}

QString DeliveryFolderName(const QString& indexPath)
{
    const QFileInfo index(indexPath);
    const QFileInfo folder(index.absolutePath());
    const QString own = folder.fileName();
    // A delivery is a folder "BORING" inside the folder that names it (the
    // delivery's id, the disc's or the user's folder name): "BORING" says
    // nothing, so its parent's name is taken. An index lying in a folder of
    // another name (a delivery copied out under its id) gives that folder's.
    if (own.toUpper() == u"BORING") {
        if (const QString parent = QFileInfo(folder.absolutePath()).fileName(); !parent.isEmpty())
            return parent;
    }
    if (!own.isEmpty())
        return own;
    // An index at the top of a drive: its own name is all there is.
    return index.completeBaseName().isEmpty() ? index.fileName() : index.completeBaseName();
}

namespace {

// The index file's bytes, read once for every project it is compared with;
// empty when it cannot be read (then no project holds it).
QByteArray indexBytes(const QString& indexPath)
{
    QFile file(indexPath);
    const qint64 size = file.size();
    // The index was read whole just before: its size is bounded already.
    if (size <= 0 || size > quarn::TZipFileIo::MaxEntrySize || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(size + 1);
}

// Whether the project's stored index is byte for byte the index file.
bool holdsThisIndex(TDataManager* document, const TProject* project, const QString& indexName, const QByteArray& bytes)
{
    const original::TProject* record = document->GetOriginalManager()->FindProject(project->GetId());
    return record && ArchiveKeepsBytes(document->GetArchive(), DeliveredFileEntry(record, indexName), bytes);
}

// The sites of the project by the test folder their record holds, for
// those that have no log yet: the ones a list or sheets of a boring made.
QHash<QString, const TSite*> sitesWithoutLogByFolder(TDataManager* document, int32_t projectId)
{
    QHash<QString, const TSite*> sites;
    const original::TProject* record = document->GetOriginalManager()->FindProject(projectId);
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    const auto add = [&](const original::TSite* site, bool withoutLog) {
        const QString folder = site->GetTestFolder().toUpper();
        if (folder.isEmpty() || sites.contains(folder))
            return;
        // A folder whose boring has its log is that boring's: no other log
        // joins it.
        sites.insert(folder, withoutLog ? projects->FindSite(site->GetSiteId()) : nullptr);
    };
    for (int i = 0; record && i < record->GetBoringCount(); ++i)
        add(record->GetBoring(i), record->GetBoring(i)->GetXmlFile().isEmpty());
    for (int i = 0; record && i < record->GetSiteCount(); ++i)
        add(record->GetSite(i), true);
    return sites;
}

} // namespace

QString OwnProjectName(TDataManager* document, const QString& indexPath, const QString& worksName)
{
    const QString base = worksName.isEmpty() ? DeliveryFolderName(indexPath) : worksName;
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    const QString indexName = QFileInfo(indexPath).fileName();
    const QByteArray bytes = indexBytes(indexPath);
    // An earlier build took such a delivery into the document's unnamed
    // project: taken in again, that project is the one asked about, under
    // the name it gets now (its files live under its id, not its name), so
    // that its borings do not come in twice.
    TProject* unnamed = nullptr;
    for (int i = 0; !unnamed && i < projects->GetProjectCount(); ++i) {
        TProject* project = projects->GetProject(i);
        if (project->GetName().isEmpty() && holdsThisIndex(document, project, indexName, bytes))
            unnamed = project;
    }
    const bool earlier = unnamed != nullptr;
    // A project of the name that holds this very index is this delivery
    // taken in before, and is asked about again. One that holds another (or
    // none: a project the user or a sheet named so) is not this delivery:
    // two discs read from one drive have one folder name, and neither may
    // replace the other's files. The next free numbered name is taken.
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? base : base + QStringLiteral(" (%1)").arg(number);
        const TProject* project = projects->FindProjectByFoldedName(name);
        if (earlier && !project) {
            unnamed->SetName(name);
            return name;
        }
        if (!earlier && (!project || holdsThisIndex(document, project, indexName, bytes)))
            return name;
    }
}

bool ImportBoringFolder(const QString& indexPath, TDataManager* document)
{
    if (!document)
        return false;
    ResetLayerDivisionQuestion();
    quarn::TBedManagerSubData index;
    // Each missing log is named in the take-in's own message, with the
    // boring it leaves out: the reader's box would tell them a second time.
    if (!quarn::LoadBoringXml(indexPath, index, false))
        return false;
    // An index that lists no boring is refused, and said to be.
    if (index.GetBoringCount() == 0) {
        quarn::TRefusalNotice notice(indexPath);
        return notice.Tell(quarn::AddErrorMessage(QStringLiteral("ボーリングの記載がありません")));
    }
    const QFileInfo indexInfo(indexPath);
    const QString folder = indexInfo.absolutePath();
    const bool namedBoringXml = indexInfo.fileName().toUpper() == u"BORING.XML";
    TProject* project = nullptr;
    int32_t projectId = quarn::NoValueInt;
    bool readAgain = false;
    // The project of the survey the delivery names. A delivery that names
    // none is a project of its own (never the document's unnamed project,
    // where two such deliveries would meet and the second replace the
    // first's index, ground-test index and result tables), so that the
    // read-again question always has a name to ask about.
    // A delivery whose lists, sheets or logs came in before it joins the
    // project they made, whatever survey name each of them writes.
    TPart part;
    part.kind = ePartKind::folder;
    part.path = indexPath;
    const TDeliveryPlace own = FindPartPlace(document, part);
    TProject* known = own.reason == ePlaceReason::ownFiles ? own.project : nullptr;
    std::unique_ptr<TKeptLogs> keptLogs;
    // Each boring joins the site its own sheets or lists made under another
    // name: the ground-test index gives the boring's folder. Read only for
    // a delivery whose parts came in before (the TEST folder's take-in
    // reads the index for its tests anyway).
    std::unique_ptr<TGroundTestFolders> groundTests;
    std::unique_ptr<QHash<QString, const TSite*>> sitesByFolder;
    // The site names the delivery's lists give, read at the first boring
    // that needs them.
    std::unique_ptr<QStringList> listSites;
    const auto listSiteNames = [&]() -> const QStringList& {
        if (!listSites)
            listSites = std::make_unique<QStringList>(DeliveryListSiteNames(part));
        return *listSites;
    };
    const auto openProject = [&](const QString& surveyName) {
        // The project its parts made before it is named as the folder alone
        // names it, when a part gave the name it bears (a name the user
        // typed stays) and no other project bears that one.
        QString alone = surveyName.trimmed().isEmpty() ? index.InvestigationName.trimmed() : surveyName.trimmed();
        if (alone.isEmpty())
            alone = index.ProjectName.trimmed().isEmpty() ? DeliveryFolderName(indexPath) : index.ProjectName.trimmed();
        if (known && !alone.isEmpty() && alone != known->GetName() &&
            !KeepsAnIndex(document, known, indexInfo.fileName()) && BearsANamePartsGave(document, known, part)) {
            const TProject* named = document->GetProjectSiteManager()->FindProjectByFoldedName(alone);
            if (!named || named == known)
                known->SetName(alone);
        }
        QString name = known ? known->GetName() : surveyName.trimmed();
        if (name.isEmpty())
            name = index.InvestigationName.trimmed();
        if (name.isEmpty())
            name = OwnProjectName(document, indexPath, index.ProjectName.trimmed());
        else if (!known) {
            // The survey name, into a project that holds nothing of another
            // delivery, else a numbered project of its own.
            part.surveyName = name;
            name = FindPartPlace(document, part).projectName;
        }
        readAgain = WasTakenInBefore(document, name, indexPath);
        const bool asked = readAgain;
        project = document->FindOrAddProject(name, indexPath, readAgain);
        // Declined, the project stays as it was: said, so that the chosen
        // folder does not pass in silence.
        if (!project && asked && !readAgain)
            TPerFileMessages::Show(DeliveryKeptMessage(indexInfo.fileName(), name), TPerFileKind::Note);
        if (!project || quarn::IsNoValue(project->GetId()))
            return false;
        projectId = project->GetId();
        keptLogs = std::make_unique<TKeptLogs>(document, document->GetOriginalManager()->FindProject(projectId));
        return true;
    };
    if (!namedBoringXml && !openProject(QString()))
        return false;

    // Exchange files read so far, by their canonical path: two names of the
    // index that reach one file (in another letter case, or through another
    // folder) would make two sites of one stored log.
    QSet<QString> read;
    // What is left out is told once, after the take-in, among the load
    // warnings: a box per missing log and one more for the tests would tell
    // it twice, and neither would say what went with a skipped boring.
    TSkipList skips;
    QSet<int32_t> renamedSites;
    QStringList boringNames;
    for (int i = 0; i < index.GetBoringCount(); ++i)
        boringNames.append(index.GetBoring(i).Name);
    skips.SetBoringOrder(boringNames);
    for (int i = 0; i < index.GetBoringCount(); ++i) {
        const quarn::TBedManagerData& entry = index.GetBoring(i);
        const QString given = entry.FileName.isEmpty() ? entry.ExchangeFileName : entry.FileName;
        QString exchange = entry.FileName.isEmpty() ? QString() : resolveGivenPath(folder, entry);
        if (exchange.isEmpty())
            exchange = ResolveExchangeFile(folder, given);
        if (exchange.isEmpty()) {
            if (LeadsToNonRegularFile(folder, given))
                skips.AddNotRegularLog(entry.Name.isEmpty() ? given : entry.Name, given);
            else
                skips.AddMissingLog(entry.Name.isEmpty() ? given : entry.Name, given);
            continue;
        }
        const QString canonical = QFileInfo(exchange).canonicalFilePath();
        if (read.contains(canonical)) {
            TPerFileMessages::Show(AlreadyReadMessage(given, exchange), TPerFileKind::Repeat);
            continue;
        }
        read.insert(canonical);
        if (const QString twins = CaseTwinsMessage(given, exchange); !twins.isEmpty())
            TPerFileMessages::Show(twins, TPerFileKind::Note);
        QString pdf;
        if (!entry.LogFileName.isEmpty() && quarn::platform::isContainedRelativePath(entry.LogFileName)) {
            pdf = quarn::platform::resolveDeliveredPath(folder, QStringLiteral("LOG/") + entry.LogFileName);
            // A name that already carries its folder ("LOG\BRG0001.PDF").
            if (!isFile(pdf))
                pdf = quarn::platform::resolveDeliveredPath(
                    folder, QStringLiteral("LOG/") + quarn::platform::deliveredFileName(entry.LogFileName));
            if (!isFile(pdf))
                pdf.clear();
        }
        quarn::TBoringLog log;
        {
            // One box for the failure: the take-in's words, then the reader's.
            quarn::TRefusalTakeOver takeOver;
            if (!quarn::LoadBedFile(exchange, log))
                return takeOver.Report(given + QStringLiteral("の読み込みに失敗しました"));
        }
        if (!project && !openProject(log.Information.survey_name))
            return false;
        bool siteFlag = readAgain;
        // A log the project keeps already is its boring's, under the name
        // that boring has (taken in alone, the log named it itself).
        const TSite* kept = keptLogs ? keptLogs->SiteKeeping(exchange) : nullptr;
        if (!kept && known && namedBoringXml) {
            if (!groundTests) {
                groundTests = std::make_unique<TGroundTestFolders>(
                    quarn::platform::resolveDeliveredPath(folder, QStringLiteral("TEST")));
                sitesByFolder =
                    std::make_unique<QHash<QString, const TSite*>>(sitesWithoutLogByFolder(document, projectId));
            }
            // No folder (no index, or none for the log) finds no site.
            kept = sitesByFolder->value(groundTests->FolderOfLog(exchange));
        }
        // A boring its log, lists or sheets alone named is named by the
        // index, as the folder alone names it; a name the user gave it stays.
        const bool renamable = kept && !entry.Name.isEmpty() && kept->GetName() != entry.Name;
        const TSite* ofIndexName =
            renamable ? document->GetProjectSiteManager()->FindSiteByFoldedName(projectId, entry.Name) : nullptr;
        const bool rename =
            renamable && (!ofIndexName || ofIndexName == kept) &&
            (quarn::platform::nameKey(kept->GetName()) == quarn::platform::nameKey(log.Information.name) ||
             BearsASiteNamePartsGave(document, kept, listSiteNames()));
        // Asked about (its log read again) by the name the user knows it by;
        // renamed only once it is taken in: declined, it stays as it was.
        const QString siteName = kept ? kept->GetName() : entry.Name.isEmpty() ? log.Information.name : entry.Name;
        TSite* site = document->FindOrAddBoringSite(projectId, siteName, exchange, pdf, siteFlag);
        if (!site || !siteFlag)
            continue;
        if (rename && site->GetId() == kept->GetId()) {
            site->SetName(entry.Name);
            if (original::TBoring* record = document->GetOriginalManager()->FindBoring(site->GetId()))
                record->SetName(entry.Name);
            // Rows the take-in does not read again show the new name too.
            renamedSites.insert(site->GetId());
        }
        if (!TakeInBoringLog(document, log, projectId, site)) {
            showMessage(given + QStringLiteral("の取り込みに失敗しました"));
            return false;
        }
    }
    RefreshRowNames(document, renamedSites, {});

    if (namedBoringXml) {
        QString testFolder = quarn::platform::resolveDeliveredPath(folder, QStringLiteral("TEST"));
        const bool withTests = !testFolder.isEmpty() && QFileInfo(testFolder).isDir();
        // A TEST folder copied into itself (TEST/TEST) holds the index one
        // level down: read from there, and say so, rather than lose the
        // sheets with the index.
        if (withTests && !isFile(quarn::platform::resolveDeliveredPath(testFolder, QStringLiteral("GRNDTST.XML")))) {
            const QString nested = quarn::platform::resolveDeliveredPath(testFolder, QStringLiteral("TEST"));
            if (!nested.isEmpty() && QFileInfo(nested).isDir() &&
                isFile(quarn::platform::resolveDeliveredPath(nested, QStringLiteral("GRNDTST.XML")))) {
                testFolder = nested;
                document->AddLoadWarning(NestedTestFolderMessage());
            }
        }
        // With every log missing the project is named by the index: the
        // sheets of the listed borings still come in, under sites of the
        // borings' names. Without a sheet taken in there is nothing to
        // attach to: the take-in fails, and its one message says which logs
        // were missing.
        const bool noLogRead = !project;
        // Only a ground-test index names the sheets' borings: without it no
        // sheet would come in, and the take-in fails as before.
        if (noLogRead && withTests &&
            isFile(quarn::platform::resolveDeliveredPath(testFolder, QStringLiteral("GRNDTST.XML")))) {
            if (!openProject(QString()))
                return false;
        }
        if (!project) {
            showMessage(NoBoringReadMessage(indexInfo.fileName(), skips.Lines()));
            return false;
        }
        if (withTests && !ImportTestFolder(document, testFolder, projectId, readAgain, skips)) {
            showMessage(QStringLiteral("TESTフォルダーの試験の読み込みに失敗しました"));
            return false;
        }
        std::vector<TSite*> sites;
        if (noLogRead)
            document->GetProjectSiteManager()->CollectSitesOfProject(projectId, sites);
        if (noLogRead && sites.empty()) {
            showMessage(NoBoringReadMessage(indexInfo.fileName(), skips.Lines()));
            return false;
        }
    }
    if (!skips.IsEmpty())
        document->AddLoadWarning(skips.Warning());
    document->NotifyTestsAfterImport();
    document->AfterLoad();
    return true;
}

} // namespace takein
