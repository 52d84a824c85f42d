#include "document/Takein.h"

#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Importseam.h"
#include "document/Originalmanager.h"
#include "document/Perfilemessages.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Storedsheetreport.h"
#include "document/Storedsizerefusals.h"
#include "document/Takeingathering.h"
#include "document/Testdatamanager.h"
#include "platform/Deliveredpath.h"
#include "platform/Documentchanging.h"
#include "platform/Messageservice.h"
#include "values/Numeric.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <memory>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

namespace takein {

QString UnknownKindMessage(const QString& path)
{
    return QStringLiteral("選択したファイルはインポートできない種類です(") + QDir::toNativeSeparators(path) + u')';
}

QString ReadAgainQuestion(const QString& name)
{
    return u'\'' + name + QStringLiteral("'はすでに読み込まれています。再度読み込みますか?");
}

QString ReadAgainQuestion(const QString& project, const QString& name)
{
    return ReadAgainQuestion(project + QStringLiteral("'の'") + name);
}

QString ProjectFailedMessage()
{
    return QStringLiteral("取り込みに失敗しました");
}

QString BoringFailedMessage()
{
    return QStringLiteral("柱状図の取り込みに失敗しました");
}

QString NoSiteMessage()
{
    return QStringLiteral("メモリー例外が発生しました");
}

} // namespace takein

namespace {

void showMessage(const QString& text)
{
    quarn::platform::messageService().showMessage(text);
}

bool askYesNo(const QString& text)
{
    return quarn::platform::messageService().askYesNo(text);
}

// The answers to the read-again question in one take-in: an index that names
// one boring again and again is asked about it once, and the answer holds for
// every repeat. Keyed by what is asked about: a project (by name) or a site
// (by its project and name).
using TReadAgainKey = std::tuple<bool, int32_t, QString>;

class TReadAgainAnswers : private TTakeInGathering<std::map<TReadAgainKey, bool>> {
public:
    // The remembered answer, else the user's, remembered while a take-in is
    // open.
    static bool Ask(const TReadAgainKey& key, const QString& name)
    {
        if (IsOpen()) {
            if (const auto found = State().find(key); found != State().end())
                return found->second;
        }
        const bool yes = askYesNo(takein::ReadAgainQuestion(name));
        if (IsOpen())
            State().emplace(key, yes);
        return yes;
    }
};

// The name of a delivered file, as stored in a record.
QString fileNameOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

// Holds a project's archive open, its directory read once, for a run of
// reads; closes it on every way out, so that a save can replace the file.
// Holds nothing when given no archive.
struct TArchiveHold {
    explicit TArchiveHold(std::shared_ptr<quarn::TZipFileIo> held) : archive(std::move(held))
    {
        if (archive)
            archive->HoldArchiveOpen(true);
    }
    ~TArchiveHold()
    {
        if (archive)
            archive->Close(false);
    }
    TArchiveHold(const TArchiveHold&) = delete;
    TArchiveHold& operator=(const TArchiveHold&) = delete;
    std::shared_ptr<quarn::TZipFileIo> archive;
};

} // namespace

template <typename Importer> bool TDataManager::RunTakeIn(Importer&& importer)
{
    // Each delivered folder is listed once for the whole take-in.
    quarn::platform::DeliveredListingScope listings;
    // Files refused for their size are told once, when the take-in ends.
    TStoredSizeRefusals refusals;
    // So are messages about single files past the first few.
    TPerFileMessages perFile;
    // A name asked about once is not asked about again.
    TReadAgainAnswers answers;
    // The holder releases the copy on every way out, an exception included.
    TDataManagerHolder holder;
    TDataManager* copy = holder.MakeCopy(*this);
    copy->beginTakeIn();
    // Every read of a stored file, by the take-in and by the refresh of the
    // tests after it, goes through one open project file: opening it again
    // for each read would read its directory of thousands of entries each
    // time. It is closed on every way out, so that a save can replace it.
    TArchiveHold hold(copy->archive_);
    const bool ok = importer(copy);
    const QString perFileWarning = perFile.Finish();
    if (ok) {
        if (!perFileWarning.isEmpty())
            copy->AddLoadWarning(perFileWarning);
        copy->Rebuild();
        TakeOver(*copy);
        beginTakeIn();
        modified_ = true;
    }
    holder.Release();
    refusals.Finish();
    return ok;
}

bool TDataManager::Open(const QString& path)
{
    bool ok = false;
    {
        TDataManagerHolder holder;
        TDataManager* fresh = holder.Make(true);
        try {
            ok = fresh->LoadFromFile(path);
        } catch (...) {
            holder.Release();
            AfterLoad();
            throw;
        }
        if (ok && fresh->idManager_) {
            NotifyChanging(quarn::platform::TDocumentChange::Opening);
            replaceRegistries(*fresh);
            modified_ = false;
        }
        holder.Release();
    }
    {
        // The tests' after-load reads of their stored sheets go through one
        // open archive: opening it for each would read its directory of
        // thousands of entries each time. Closed on every way out.
        TArchiveHold hold(ok ? archive_ : nullptr);
        // A sheet that does not read is named in the open's warnings, not
        // in a box of its own.
        TStoredSheetReport report(ok ? this : nullptr);
        AfterLoad();
    }
    if (ok) {
        // Derived values only: they leave the project's mark as the load
        // left it. Each sheet asks the file's form itself (a sheet may hold
        // stored values of an older rule whatever the form, like an Ed data
        // set saved under another standard).
        const bool modified = modified_;
        calcManager_->RecalculateAfterOpen();
        modified_ = modified;
        // Checked: what the document holds is of the current form now, and
        // the next save marks the file so.
        storedFormat_ = ProjectFormatWritten;
        // Nothing of the file opened counts as brought by a take-in.
        beginTakeIn();
    }
    return ok;
}

bool TDataManager::ImportBoringFolder(const QString& indexPath)
{
    return RunTakeIn([&](TDataManager* copy) { return GetImportHooks().ImportBoringFolder(indexPath, copy); });
}

bool TDataManager::acceptsTestFile(const QString& path) const
{
    QString kind;
    QString code;
    if (!GetImportHooks().ClassifyImportFile(path, kind, code))
        return false;
    if (!organizeManager_->IsKnownCode(code)) {
        TPerFileMessages::Show(takein::UnknownKindMessage(path));
        return false;
    }
    return true;
}

bool TDataManager::ImportTestFile(const QString& path)
{
    if (!acceptsTestFile(path))
        return false;
    return RunTakeIn([&](TDataManager* copy) { return GetImportHooks().ImportTestFile(path, copy); });
}

bool TDataManager::ImportTestFiles(const QStringList& paths)
{
    // What ImportTestFile refuses before its transaction is refused here
    // before this one, each file told on its own.
    QStringList known;
    for (const QString& path : paths) {
        if (acceptsTestFile(path))
            known.append(path);
    }
    if (known.isEmpty())
        return false;
    // One copy of the document for them all: a copy per sheet would make
    // the command grow with the square of what the document holds.
    return RunTakeIn([&](TDataManager* copy) {
        // Each test is read again once, for all its sheets.
        TTestRefreshDeferral deferral(copy);
        bool any = false;
        for (const QString& path : known) {
            const int32_t lastIdBefore = copy->idManager_ ? copy->idManager_->GetMaxId() : 0;
            if (GetImportHooks().ImportTestFile(path, copy))
                any = true;
            else
                // As when the sheet was its own take-in: what it made for
                // itself does not stay behind.
                copy->dropEmptyMadeAfter(lastIdBefore);
        }
        deferral.Finish();
        return any;
    });
}

void TDataManager::dropEmptyMadeAfter(int32_t lastIdBefore)
{
    // Nothing made, nothing to look at: a refused sheet costs no walk.
    if (!projectSiteManager_ || !originalManager_ || !sampleIdManager_ || !idManager_ ||
        idManager_->GetMaxId() <= lastIdBefore)
        return;
    std::vector<int32_t> sites;
    for (int i = 0; i < projectSiteManager_->GetSiteCount(); ++i) {
        const TSite* site = projectSiteManager_->GetSite(i);
        const int32_t id = site->GetId();
        if (id <= lastIdBefore)
            continue;
        std::vector<int32_t> samples;
        if (sampleIdManager_->CollectSamplesOfSite(id, samples) && !samples.empty())
            continue;
        const original::TBoring* boring = originalManager_->FindBoring(id);
        const original::TSite* record = boring ? boring : originalManager_->FindSiteRecord(id);
        if ((boring && !boring->GetXmlEntry().isEmpty()) || (record && record->GetTestCount() > 0))
            continue;
        sites.push_back(id);
    }
    for (const int32_t id : sites)
        projectSiteManager_->DeleteSite(id);
    std::unordered_set<int32_t> holdingSites;
    for (int i = 0; i < projectSiteManager_->GetSiteCount(); ++i)
        holdingSites.insert(projectSiteManager_->GetSite(i)->GetProjectId());
    std::vector<int32_t> projects;
    for (int i = 0; i < projectSiteManager_->GetProjectCount(); ++i) {
        const int32_t id = projectSiteManager_->GetProject(i)->GetId();
        if (id > lastIdBefore && !holdingSites.count(id))
            projects.push_back(id);
    }
    for (const int32_t id : projects)
        projectSiteManager_->DeleteProject(id);
}

bool TDataManager::ImportSoilLaboTestLists(const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    return RunTakeIn([&](TDataManager* copy) {
        // Every file runs, also after one failed; the changes of a file that
        // failed part way are taken over with the others.
        bool any = false;
        for (const QString& path : paths) {
            if (GetImportHooks().ImportSoilLaboTestList(path, copy))
                any = true;
        }
        return any;
    });
}

bool TDataManager::ImportBoringLogFile(const QString& path)
{
    return RunTakeIn([&](TDataManager* copy) { return GetImportHooks().ImportBoringLogFile(path, copy); });
}

void TDataManager::Rebuild()
{
    testDataManager_->Refresh();
    std::vector<int32_t> ids;
    idManager_->ReportNewIds(ids);
    if (ids.empty())
        return;
    graphManager_->ApplyIdChanges(ids);
    calcManager_->RecalculateAll(ids);
}

void TDataManager::AfterLoad()
{
    sampleIdManager_->UpdateLayers();
    for (int i = 0; i < organizeManager_->GetTestCount(); ++i) {
        if (TBasicDocumentTest* test = organizeManager_->GetTest(i))
            test->OnProjectLoaded();
    }
}

void TDataManager::beginTakeIn()
{
    entriesTakenIn_.clear();
    heldBeforeTakeIn_.clear();
    idsBeforeTakeIn_ = idManager_ ? idManager_->GetMaxId() : 0;
}

TTakeInBrought TDataManager::TakeInBrought() const
{
    return TTakeInBrought(originalManager_.get(), idsBeforeTakeIn_, entriesTakenIn_, heldBeforeTakeIn_);
}

void TDataManager::refreshAfterImport(TBasicDocumentTest* only)
{
    const TTakeInBrought brought = TakeInBrought();
    if (only) {
        only->TakeInFromOriginals(brought);
    } else {
        for (int i = 0; i < organizeManager_->GetTestCount(); ++i) {
            if (TBasicDocumentTest* test = organizeManager_->GetTest(i))
                test->TakeInFromOriginals(brought);
        }
    }
}

void TDataManager::NotifyTestsAfterImport()
{
    refreshAfterImport(nullptr);
}

void TDataManager::NotifyTestAfterImport(TBasicDocumentTest* test)
{
    if (test && deferTestRefresh_)
        testsToRefresh_.insert(test);
    else if (test)
        refreshAfterImport(test);
}

TTestRefreshDeferral::TTestRefreshDeferral(TDataManager* document) : document_(document)
{
    if (document_)
        ++document_->deferTestRefresh_;
}

TTestRefreshDeferral::~TTestRefreshDeferral()
{
    if (!document_ || finished_)
        return;
    if (--document_->deferTestRefresh_ == 0)
        document_->testsToRefresh_.clear();
}

void TTestRefreshDeferral::Finish()
{
    if (!document_ || finished_)
        return;
    finished_ = true;
    if (--document_->deferTestRefresh_ > 0)
        return;
    const QSet<TBasicDocumentTest*> noted = std::exchange(document_->testsToRefresh_, {});
    if (noted.isEmpty())
        return;
    // Only tests the registry still holds.
    TOrganizeRegistry* tests = document_->organizeManager_.get();
    for (int i = 0; tests && i < tests->GetTestCount(); ++i) {
        if (TBasicDocumentTest* test = tests->GetTest(i); test && noted.contains(test))
            document_->refreshAfterImport(test);
    }
}

TProject* TDataManager::FindOrAddProject(const QString& name, const QString& indexPath, bool& readAgain)
{
    TProject* project = projectSiteManager_->FindProjectByFoldedName(name);
    original::TProject* record = nullptr;
    if (!project) {
        project = projectSiteManager_->AddProject();
        project->SetName(name);
        project->SetTag(idManager_->NormaliseTag(name, true));
        record = originalManager_->AddProject(project->GetId());
        record->SetIndexFile(fileNameOf(indexPath));
        readAgain = false;
    } else {
        if (readAgain && !TReadAgainAnswers::Ask({false, quarn::NoValueInt, name}, name)) {
            readAgain = false;
            return nullptr;
        }
        record = originalManager_->FindProject(project->GetId());
        // A project made outside the take-in (the first project, one of a
        // file from elsewhere) has no record yet: without one nothing could
        // be stored.
        if (!record)
            record = originalManager_->AddProject(project->GetId());
    }
    if (indexPath.isEmpty())
        return project;
    if (!record) {
        showMessage(takein::ProjectFailedMessage());
        return nullptr;
    }
    // The index name is not kept in the file list: after a reload, and for
    // the first project always, it is empty until set here.
    if (record->GetIndexFile().isEmpty())
        record->SetIndexFile(fileNameOf(indexPath));
    if (!AddFileEntry(record->GetIndexEntry(), indexPath, readAgain)) {
        showMessage(takein::ProjectFailedMessage());
        return nullptr;
    }
    return project;
}

TSite* TDataManager::FindOrAddBoringSite(int32_t projectId, const QString& name, const QString& xmlPath,
                                         const QString& pdfPath, bool& readAgain)
{
    TSite* site = projectSiteManager_->FindSiteByFoldedName(projectId, name);
    original::TBoring* record = nullptr;
    if (site) {
        record = originalManager_->FindBoring(site->GetId());
        // Only a site whose log was read is read again: one that sheets or a
        // list made under the boring's name takes its log without a question.
        const quarn::TZipFileIo::TArchiveFile* log = record && !record->GetXmlFile().isEmpty() && archive_
                                                         ? archive_->FindEntry(record->GetXmlEntry())
                                                         : nullptr;
        if (!readAgain && log && log->state != quarn::TZipFileIo::deleted) {
            if (!TReadAgainAnswers::Ask({true, projectId, name}, name))
                return site;
            readAgain = true;
        }
    } else {
        site = projectSiteManager_->AddSite(projectId);
        if (!site) {
            showMessage(takein::NoSiteMessage());
            return nullptr;
        }
        site->SetName(name);
        site->SetTag(idManager_->NormaliseTag(name, true));
        site->SetType(ecSiteType::boring);
    }
    if (!record) {
        // A new boring, or an existing site without a boring record (one made
        // for test files under the same name): it gets its record now, under
        // the project's record, which a project made outside the take-in
        // gets first.
        original::TProject* projectRecord = originalManager_->FindProject(projectId);
        if (!projectRecord && projectSiteManager_->FindProject(projectId))
            projectRecord = originalManager_->AddProject(projectId);
        if (!projectRecord) {
            showMessage(takein::BoringFailedMessage());
            return nullptr;
        }
        record = projectRecord->AddBoring(site->GetId());
        record->SetType(ecSiteType::boring);
        record->SetName(name);
        record->SetXmlFile(fileNameOf(xmlPath));
        record->SetPdfFile(fileNameOf(pdfPath));
    } else {
        // Names that are empty (a PDF whose copy failed before) are set from
        // the files first; stored names stay as they are.
        if (record->GetXmlFile().isEmpty())
            record->SetXmlFile(fileNameOf(xmlPath));
        if (record->GetPdfFile().isEmpty())
            record->SetPdfFile(fileNameOf(pdfPath));
    }

    bool ok = true;
    if (!xmlPath.isEmpty()) {
        // A file refused for its size is named in the take-in's one message
        // of those: a box per boring as well would again be one per file.
        bool tooLarge = false;
        if (!AddFileEntry(record->GetXmlEntry(), xmlPath, readAgain, &tooLarge)) {
            if (!tooLarge)
                showMessage(takein::BoringFailedMessage());
            ok = false;
        } else if (!pdfPath.isEmpty() && !AddFileEntry(record->GetPdfEntry(), pdfPath, readAgain)) {
            record->SetPdfFile(QString());
        }
    }
    readAgain = ok;
    return site;
}

TSite* TDataManager::FindOrAddSite(int32_t projectId, const QString& name, bool&)
{
    if (TSite* site = projectSiteManager_->FindSiteByFoldedName(projectId, name))
        return site;
    TSite* site = projectSiteManager_->AddSite(projectId);
    if (!site) {
        showMessage(takein::NoSiteMessage());
        return nullptr;
    }
    site->SetName(name);
    site->SetTag(idManager_->NormaliseTag(name, true));
    site->SetType(ecSiteType::site);
    original::TProject* projectRecord = originalManager_->FindProject(projectId);
    if (!projectRecord && projectSiteManager_->FindProject(projectId))
        projectRecord = originalManager_->AddProject(projectId);
    if (!projectRecord)
        return nullptr;
    original::TSite* record = projectRecord->AddSite(site->GetId());
    record->SetType(ecSiteType::site);
    return site;
}
