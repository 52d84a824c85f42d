#include "app/takein/Boringlogfile.h"

#include "app/takein/Boringlogtakein.h"
#include "app/takein/Deliveryplace.h"
#include "boringlog/Boringlog.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "exchange/Beddocument.h"

namespace takein {

bool ImportBoringLogFile(const QString& path, TDataManager* document)
{
    if (!document)
        return false;
    ResetLayerDivisionQuestion();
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
    const TDeliveryPlace place = FindPartPlace(document, part);
    TProject* project = place.project;
    if (!project)
        project = place.projectName.isEmpty() ? document->GetProjectSiteManager()->FindOrAddUnnamedProject()
                                              : document->FindOrAddProject(place.projectName, QString(), flag);
    if (!project)
        return false;
    bool siteFlag = false;
    const QString siteName = place.site ? place.site->GetName() : log.Information.name;
    TSite* site = document->FindOrAddBoringSite(project->GetId(), siteName, path, QString(), siteFlag);
    if (!site || !siteFlag)
        return false;
    if (!TakeInBoringLog(document, log, project->GetId(), site))
        return false;
    document->NotifyTestsAfterImport();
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
