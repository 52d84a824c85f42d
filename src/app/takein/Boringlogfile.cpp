#include "app/takein/Boringlogfile.h"

#include "app/takein/Boringfolder.h"
#include "app/takein/Boringlogtakein.h"
#include "app/takein/Deliveryplace.h"
#include "app/takein/Testfiletakein.h"
#include "boringlog/Boringlog.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Perfilemessages.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "document/Takein.h"
#include "exchange/Beddocument.h"
#include "platform/Inputfile.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <limits>

namespace takein {

namespace {

// A log joining the project and boring its delivery's lists or sheets made
// names them as it does (site: one without a log before, or null).
void nameAsTheLogDoes(TDataManager* document, const TPart& log, TProject* project, TSite* site, QSet<int32_t>& renamed)
{
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    // The project bears the name a list or sheet of the delivery gave it (a
    // name the user typed stays, and so does the name the delivery's index
    // gave it), and no other project bears the log's.
    const QString survey = log.surveyName;
    if (!survey.isEmpty() && project->GetName() != survey &&
        !KeepsAnIndex(document, project, QStringLiteral("BORING.XML")) && BearsANamePartsGave(document, project, log)) {
        const TProject* named = projects->FindProjectByFoldedName(survey);
        if (!named || named == project)
            project->SetName(survey);
    }
    const QString boring = log.siteName.trimmed();
    if (!site || boring.isEmpty() || site->GetName() == boring)
        return;
    const TSite* named = projects->FindSiteByFoldedName(project->GetId(), boring);
    if ((named && named != site) || !BearsASiteNamePartsGave(document, site, DeliveryListSiteNames(log)))
        return;
    site->SetName(boring);
    if (original::TBoring* record = document->GetOriginalManager()->FindBoring(site->GetId()))
        record->SetName(boring);
    if (original::TSite* record = document->GetOriginalManager()->FindSiteRecord(site->GetId()))
        record->SetName(boring);
    // Rows the take-in does not read again show the new name too.
    renamed.insert(site->GetId());
}

} // namespace

bool ImportBoringLogFile(const QString& path, TDataManager* document)
{
    if (!document)
        return false;
    ResetLayerDivisionQuestion();
    // The reader names what it finds inside a file; a file gone since it was
    // chosen, or one that cannot be opened, is named here.
    using quarn::platform::InputFileStatus;
    switch (quarn::platform::checkInputFile(path, std::numeric_limits<qint64>::max())) {
    case InputFileStatus::missing:
    case InputFileStatus::folder:
        TPerFileMessages::Show(QDir::toNativeSeparators(path) + QStringLiteral("が見つかりませんでした"));
        return false;
    case InputFileStatus::unreadable:
        TPerFileMessages::Show(QDir::toNativeSeparators(path) + QStringLiteral("の読み込みに失敗しました"));
        return false;
    default:
        break;
    }
    quarn::TBoringLog log;
    if (!quarn::LoadBedFile(path, log))
        return false;
    const QString surveyName = log.Information.survey_name.trimmed();
    bool flag = false;
    // A log of a delivery the document holds joins the project that keeps
    // it or its neighbours, whatever survey name it writes (and the boring
    // its delivery's sheets made for it); a log kept already is its
    // site's, asked about as read before. A log of another delivery never
    // joins that one's project.
    TPart part;
    part.kind = ePartKind::log;
    part.path = path;
    part.surveyName = surveyName;
    part.siteName = log.Information.name;
    part.header = &log.Information;
    const TDeliveryPlace place = FindPartPlace(document, part);
    const QString fileName = QFileInfo(path).fileName();
    TProject* project = place.project;
    if (!project)
        project = place.projectName.isEmpty() ? document->GetProjectSiteManager()->FindOrAddUnnamedProject()
                                              : document->FindOrAddProject(place.projectName, QString(), flag);
    if (!project)
        return false;
    bool siteFlag = false;
    const QString siteName = place.site ? place.site->GetName() : log.Information.name;
    if (place.reason == ePlaceReason::correctedLog && place.site) {
        // A held log corrected is asked about by the boring's name as the
        // document shows it (the delivery's index may name it otherwise than
        // the log), with its project where the name alone is not enough;
        // kept, the log is said to be left out.
        const QString question = place.nameProject ? ReadAgainQuestion(project->GetName(), siteName)
                                                   : ReadAgainQuestion(siteName);
        if (!quarn::platform::messageService().askYesNo(question)) {
            TPerFileMessages::Show(
                LogKeptMessage(fileName, place.nameProject ? project->GetName() + QStringLiteral("'の'") + siteName
                                                           : siteName),
                TPerFileKind::Note);
            return false;
        }
        siteFlag = true;
    }
    // A boring that lists or sheets made before its log: its log names it,
    // as the folder's index would.
    const original::TBoring* boringBefore =
        place.site ? document->GetOriginalManager()->FindBoring(place.site->GetId()) : nullptr;
    const bool withoutLog = place.site && (!boringBefore || boringBefore->GetXmlFile().isEmpty());
    TSite* site = document->FindOrAddBoringSite(project->GetId(), siteName, path, QString(), siteFlag);
    if (!site || !siteFlag)
        return false;
    QSet<int32_t> renamed;
    if (place.project && place.reason != ePlaceReason::correctedLog)
        nameAsTheLogDoes(document, part, project, withoutLog && site == place.site ? site : nullptr, renamed);
    if (!TakeInBoringLog(document, log, project->GetId(), site))
        return false;
    RefreshRowNames(document, renamed, {});
    document->NotifyTestsAfterImport();
    // A project of its own beside one of the survey's name is said to be.
    if (place.reason == ePlaceReason::ownProject)
        TPerFileMessages::Show(OwnProjectMessage(fileName, surveyName, project->GetName()), TPerFileKind::Note);
    return true;
}

bool ReadBoringLogFromZip(quarn::TZipFileIo& archive, const QString& entry, quarn::TBoringLog& log)
{
    QByteArray bytes;
    if (entry.isEmpty() || !archive.ReadEntry(entry, bytes, true))
        return false;
    return ReadBoringLogBytes(entry, bytes, log);
}

bool ReadBoringLogBytes(const QString& entry, const QByteArray& bytes, quarn::TBoringLog& log)
{
    const bool container = !entry.toUpper().endsWith(u".XML");
    return quarn::LoadBedDocument(bytes, log, container);
}

} // namespace takein
