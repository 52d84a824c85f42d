#include "app/takein/Boringfolder.h"

#include "app/takein/Boringlogtakein.h"
#include "app/takein/Skiplist.h"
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

#include <QDir>
#include <QFileInfo>
#include <QSet>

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

QString NoBoringReadMessage(const QString& indexName, const QStringList& skipped)
{
    return indexName + QStringLiteral("のボーリングを1本も読み込めませんでした") + u'\n' +
           quarn::platform::shortenedList(skipped, SkippedTestsShown);
}

bool WasTakenInBefore(TDataManager* document, const QString& projectName, const QString& indexPath)
{
    TProject* project = document->GetProjectSiteManager()->FindProjectByName(projectName);
    if (!project)
        return false;
    const original::TProject* record = document->GetOriginalManager()->FindProject(project->GetId());
    const quarn::TZipFileIo* archive = document->GetArchive();
    if (!record || !archive)
        return false;
    const QString entry = quarn::JoinArchivePath(
        quarn::JoinArchivePath(record->GetFolderEntry(), QStringLiteral("BORING")), QFileInfo(indexPath).fileName());
    const quarn::TZipFileIo::TArchiveFile* stored = archive->FindEntry(entry);
    return stored && stored->state != quarn::TZipFileIo::deleted;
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
    QString projectName = index.InvestigationName.trimmed();
    if (projectName.isEmpty() && !namedBoringXml)
        projectName = index.ProjectName.trimmed();

    TProject* project = nullptr;
    int32_t projectId = quarn::NoValueInt;
    bool readAgain = false;
    if (!namedBoringXml) {
        readAgain = WasTakenInBefore(document, projectName, indexPath);
        project = document->FindOrAddProject(projectName, indexPath, readAgain);
        if (!project || quarn::IsNoValue(project->GetId()))
            return false;
        projectId = project->GetId();
    }

    // Exchange files read so far, by their canonical path: two names of the
    // index that reach one file (in another letter case, or through another
    // folder) would make two sites of one stored log.
    QSet<QString> read;
    // What is left out is told once, after the take-in, among the load
    // warnings: a box per missing log and one more for the tests would tell
    // it twice, and neither would say what went with a skipped boring.
    TSkipList skips;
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
            skips.AddMissingLog(entry.Name.isEmpty() ? given : entry.Name, given);
            continue;
        }
        const QString canonical = QFileInfo(exchange).canonicalFilePath();
        if (read.contains(canonical)) {
            TPerFileMessages::Show(AlreadyReadMessage(given, exchange));
            continue;
        }
        read.insert(canonical);
        if (const QString twins = CaseTwinsMessage(given, exchange); !twins.isEmpty())
            TPerFileMessages::Show(twins);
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
        if (!project) {
            projectName = log.Information.survey_name.trimmed();
            readAgain = WasTakenInBefore(document, projectName, indexPath);
            project = document->FindOrAddProject(projectName, indexPath, readAgain);
            if (!project || quarn::IsNoValue(project->GetId()))
                return false;
            projectId = project->GetId();
        }
        bool siteFlag = readAgain;
        const QString siteName = entry.Name.isEmpty() ? log.Information.name : entry.Name;
        TSite* site = document->FindOrAddBoringSite(projectId, siteName, exchange, pdf, siteFlag);
        if (!site || !siteFlag)
            continue;
        if (!TakeInBoringLog(document, log, projectId, site)) {
            showMessage(given + QStringLiteral("の取り込みに失敗しました"));
            return false;
        }
    }

    if (namedBoringXml) {
        const QString testFolder = quarn::platform::resolveDeliveredPath(folder, QStringLiteral("TEST"));
        const bool withTests = !testFolder.isEmpty() && QFileInfo(testFolder).isDir();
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
            projectName = index.InvestigationName.trimmed();
            if (projectName.isEmpty())
                projectName = index.ProjectName.trimmed();
            readAgain = WasTakenInBefore(document, projectName, indexPath);
            project = document->FindOrAddProject(projectName, indexPath, readAgain);
            if (!project || quarn::IsNoValue(project->GetId()))
                return false;
            projectId = project->GetId();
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
