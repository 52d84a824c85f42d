#include "app/takein/Boringlogfile.h"

#include "app/takein/Boringlogtakein.h"
#include "app/takein/Deliveryplace.h"
#include "boringlog/Boringlog.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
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

#include <limits>

namespace takein {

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
    TSite* site = document->FindOrAddBoringSite(project->GetId(), siteName, path, QString(), siteFlag);
    if (!site || !siteFlag)
        return false;
    if (!TakeInBoringLog(document, log, project->GetId(), site))
        return false;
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
