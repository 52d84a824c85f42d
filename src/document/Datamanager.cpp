/*
 * Builds, copies, takes over, clears and destroys a project document, which is one id registry
 * plus the registries whose objects are entered in it. The id registry is made first and dropped
 * last, and the steps that make or drop registries first choose which id registry is current. Two
 * globals name the current and the default document, and SetCurrentDataManager moves the current
 * id registry along with the first. TDataManagerHolder owns one document at a time and makes it
 * current. The accessors at the end start from the current document or from one passed in.
 */
#include "document/Datamanager.h"

#include "dataio/Zipfileio.h"
#include "document/Groupmanager.h"
#include "document/Originalmanager.h"
#include "document/Parsedentries.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "platform/Documentchanging.h"

namespace {

// Neither pointer owns its document. The destructor of TDataManager empties whichever of them
// names the object going away, so they do not outlast it.
TDataManager* g_currentDocument = nullptr;
TDataManager* g_defaultDocument = nullptr;

// Made on the first call and destroyed at program end, when its destructor releases the default
// document.
TDataManagerHolder& defaultHolder()
{
    static TDataManagerHolder holder;
    return holder;
}

// Puts the current id registry back on every way out of a scope.
class TCurrentIdManagerGuard {
public:
    // Covers the id registry alone; g_currentDocument is not touched, so within the guarded scope
    // the two may belong to different documents.
    TCurrentIdManagerGuard() : previous_(GetCurrentIdManager()) {}
    ~TCurrentIdManagerGuard() { SetCurrentIdManager(previous_); }
    TCurrentIdManagerGuard(const TCurrentIdManagerGuard&) = delete;
    TCurrentIdManagerGuard& operator=(const TCurrentIdManagerGuard&) = delete;

private:
    TIdManager* previous_;
};

// A destruction must never let an exception out.
template <typename F> void quietly(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

} // namespace

// Leaves the current document as it was: only the id registry is switched while the members are
// made, and the guard switches it back even when one of them throws. Making the new document
// current is left to the caller, as TDataManagerHolder::Make does.
TDataManager::TDataManager(bool forLoading)
    : archive_(std::make_shared<quarn::TZipFileIo>()), parsedEntries_(std::make_shared<TParsedEntries>())
{
    {
        TCurrentIdManagerGuard guard;
        idManager_ = std::make_shared<TIdManager>(this);
        // Set before any registry exists, so that the built-in entries made below already meet the
        // id registry in its loading state.
        idManager_->SetLoading(forLoading);
        SetCurrentIdManager(idManager_.get());
        // Every object the registries make (their built-in entries) registers
        // with this document's registry.
        projectSiteManager_ = std::make_shared<TProjectSiteManager>(this);
        sampleIdManager_ = std::make_shared<TSampleIdManager>(this);
        originalManager_ = std::make_shared<TOriginalManager>(this);
        organizeManager_ = MakeOrganizeRegistry(this);
        testDataManager_ = std::make_shared<TTestDataManager>(this);
        graphManager_ = MakeGraphRegistry(this);
        groupManager_ = std::make_shared<TGroupManager>(this);
        stratagraphyManager_ = MakeStrataRegistry(this);
        calcManager_ = MakeCalcRegistry(this);
    }
}

TBoringHachData& TDataManager::GetHachData()
{
    if (!hachRead_) {
        // Set ahead of the load, so the set is asked for once per document: a load that fails is
        // not tried again, and a call arriving during the load does not start a second one.
        hachRead_ = true;
        // Its result is not looked at: a user's file that cannot be read is
        // named in its own message, and the built-in set stands in for it.
        hachData_.LoadWithUpdate(false);
    }
    return hachData_;
}

// The copy gets an archive object of its own but shares the parsed entries with the source. With
// hachRead_ already true, GetHachData never loads a set for a copy. Load warnings and the modified
// mark are not carried over.
TDataManager::TDataManager(const TDataManager& source)
    : path_(source.path_), storedFormat_(source.storedFormat_), options_(source.options_),
      archive_(std::make_shared<quarn::TZipFileIo>()), parsedEntries_(source.parsedEntries_), hachRead_(true)
{
    idManager_ = std::make_shared<TIdManager>(this, *source.idManager_);
    // Needs idManager_ in place already, because it makes that registry the current one along with
    // the document.
    SetCurrentDataManager(this);
    try {
        // Every copied object registers with the copy's registry under the id
        // it has in the source.
        projectSiteManager_ = std::make_shared<TProjectSiteManager>(this, *source.projectSiteManager_);
        sampleIdManager_ = std::make_shared<TSampleIdManager>(this, *source.sampleIdManager_);
        originalManager_ = std::make_shared<TOriginalManager>(this, *source.originalManager_);
        organizeManager_ = source.organizeManager_->Clone(this);
        testDataManager_ = std::make_shared<TTestDataManager>(this, *source.testDataManager_);
        graphManager_ = source.graphManager_->Clone(this);
        groupManager_ = std::make_shared<TGroupManager>(this, *source.groupManager_);
        stratagraphyManager_ = source.stratagraphyManager_->Clone(this);
        calcManager_ = source.calcManager_->Clone(this);
    } catch (...) {
        // The half-made copy goes while its own registry is current and
        // closing; the source is current again.
        MarkClosing();
        // A constructor that throws does not get its destructor run, so the orderly release is
        // done here by hand, while the copy is still current.
        ReleaseRegistries();
        SetCurrentDataManager(const_cast<TDataManager*>(&source));
        throw;
    }
    // The source ends up current whichever document was so before the copy began; a caller that
    // wants the copy current sets it afterwards, as MakeCopy does.
    SetCurrentDataManager(const_cast<TDataManager*>(&source));
    archive_->Assign(*source.archive_);
}

TDataManager::~TDataManager()
{
    closing_ = true;
    // Remembered so that destroying one document does not disturb another: with A current and B
    // destroyed, B's registry is current during the release and A's is put back after it.
    TIdManager* previous = GetCurrentIdManager();
    if (idManager_) {
        idManager_->SetClosing();
        // Objects leaving now neither notify nor unregister anywhere else.
        SetCurrentIdManager(idManager_.get());
    }
    quietly([this] { ReleaseRegistries(); });
    // The address is kept because idManager_ is empty after the reset. It is only compared, not
    // followed: if the registry current on entry was this one, it must not be put back.
    TIdManager* own = idManager_.get();
    quietly([this] { idManager_.reset(); });
    if (previous != own)
        SetCurrentIdManager(previous);
    if (g_currentDocument == this)
        g_currentDocument = nullptr;
    if (g_defaultDocument == this)
        g_defaultDocument = nullptr;
}

// Each pointer has its own quietly() call, so an exception from one still leaves the later ones to
// be released. Pointers that are already empty do no harm, which matters for a document whose
// registries were taken over.
void TDataManager::ReleaseRegistries()
{
    // Reverse order of construction; the id registry outlives them.
    quietly([this] { archive_.reset(); });
    quietly([this] { calcManager_.reset(); });
    quietly([this] { stratagraphyManager_.reset(); });
    quietly([this] { groupManager_.reset(); });
    quietly([this] { graphManager_.reset(); });
    quietly([this] { testDataManager_.reset(); });
    quietly([this] { organizeManager_.reset(); });
    quietly([this] { originalManager_.reset(); });
    quietly([this] { sampleIdManager_.reset(); });
    quietly([this] { projectSiteManager_.reset(); });
}

void TDataManager::TakeOver(TDataManager& other)
{
    // A document that gave its registries away has nothing to take.
    if (&other == this || !other.idManager_)
        return;
    // Sent while both documents are still whole, so a listener can let go of objects of either one
    // before the registries move.
    quarn::platform::NotifyDocumentChanging({quarn::platform::TDocumentChange::TakingOver, this, 0, &other});
    replaceRegistries(other);
}

void TDataManager::NotifyChanging(quarn::platform::TDocumentChange change, int32_t siteId) const
{
    quarn::platform::NotifyDocumentChanging({change, this, siteId});
}

// Runs in four steps: drop this document's registries, share those of the other, point them at
// their new owner, then empty the other's pointers. The modified mark and the hatch set are not
// part of the exchange.
void TDataManager::replaceRegistries(TDataManager& other)
{
    SetCurrentDataManager(this);
    // Only the outgoing id registry is marked as closing; closing_ stays as it is, since the
    // document itself lives on with new contents.
    if (idManager_)
        idManager_->SetClosing();
    projectSiteManager_.reset();
    sampleIdManager_.reset();
    originalManager_.reset();
    organizeManager_.reset();
    testDataManager_.reset();
    graphManager_.reset();
    groupManager_.reset();
    stratagraphyManager_.reset();
    calcManager_.reset();
    idManager_.reset();

    SetCurrentDataManager(&other);
    path_ = other.path_;
    storedFormat_ = other.storedFormat_;
    options_ = other.options_;
    loadWarnings_ = other.loadWarnings_;
    idManager_ = other.idManager_;
    projectSiteManager_ = other.projectSiteManager_;
    sampleIdManager_ = other.sampleIdManager_;
    originalManager_ = other.originalManager_;
    organizeManager_ = other.organizeManager_;
    testDataManager_ = other.testDataManager_;
    graphManager_ = other.graphManager_;
    groupManager_ = other.groupManager_;
    stratagraphyManager_ = other.stratagraphyManager_;
    calcManager_ = other.calcManager_;
    archive_ = other.archive_;
    parsedEntries_ = other.parsedEntries_;

    // The registries still name the other document as their owner until these calls, so each one
    // moved needs its SetOwner here; a newly added registry must join all four steps.
    idManager_->SetOwner(this);
    projectSiteManager_->SetOwner(this);
    sampleIdManager_->SetOwner(this);
    originalManager_->SetOwner(this);
    organizeManager_->SetOwner(this);
    testDataManager_->SetOwner(this);
    graphManager_->SetOwner(this);
    groupManager_->SetOwner(this);
    stratagraphyManager_->SetOwner(this);
    calcManager_->SetOwner(this);
    SetCurrentIdManager(idManager_.get());

    // This only drops the second reference; the registries live on through this document. The
    // emptied idManager_ is also what makes a later TakeOver from the same document return at
    // once. The archive and the parsed entries stay shared.
    other.projectSiteManager_.reset();
    other.sampleIdManager_.reset();
    other.originalManager_.reset();
    other.organizeManager_.reset();
    other.testDataManager_.reset();
    other.graphManager_.reset();
    other.groupManager_.reset();
    other.stratagraphyManager_.reset();
    other.calcManager_.reset();
    other.idManager_.reset();

    organizeManager_->ResetLaboTestSetting();
}

// Announces the change before anything is emptied, then resets the registries in place, so
// pointers to the registries themselves stay valid while their contents go.
bool TDataManager::Clear()
{
    NotifyChanging(quarn::platform::TDocumentChange::Clearing);
    path_.clear();
    storedFormat_ = ProjectFormatWritten;
    modified_ = false;
    // What a former read or take-in left out belongs to the contents that go.
    loadWarnings_.clear();
    options_.Reset();
    // The registries put their built-ins back with ids from 1 while the old
    // objects are still alive: the id cells keep an old object from releasing
    // a new one's id.
    idManager_->Clear();
    projectSiteManager_->Clear();
    sampleIdManager_->Clear();
    originalManager_->Clear();
    organizeManager_->Clear();
    testDataManager_->Clear();
    graphManager_->Clear();
    groupManager_->Reset();
    stratagraphyManager_->Clear();
    calcManager_->Clear();
    archive_->Reset();
    // Replaced rather than emptied, because a copy of this document may share the old object and
    // still needs its entries.
    parsedEntries_ = std::make_shared<TParsedEntries>();
    // Comes after all the registries are cleared, since it works on both the original and the site
    // registry and its result would otherwise be wiped.
    originalManager_->EnsureFirstProject(projectSiteManager_.get());
    beginTakeIn();
    return true;
}

// Releases nothing; it only sets the marks, so that what is destroyed next finds the document
// closing. The id registry may be absent after a takeover.
void TDataManager::MarkClosing()
{
    closing_ = true;
    if (idManager_)
        idManager_->SetClosing();
}

// The test data are refreshed before graphs and calculations hear of the change, so keep those two
// behind the refresh.
void TDataManager::NotifySiteChanged(int kind, int32_t siteId)
{
    sampleIdManager_->OnSiteChanged(kind, siteId);
    organizeManager_->BroadcastSiteChanged(kind, siteId);
    testDataManager_->Refresh();
    graphManager_->OnSiteChanged(kind, siteId);
    calcManager_->BroadcastSiteChanged(kind, siteId);
}

void TDataManager::CallOnIdObjects()
{
    // The count is read again at every step: a reaction may add or drop
    // entries.
    for (int i = 0; i < idManager_->GetCount(); ++i) {
        // Entries of other types, and null ones, give a null cast and are passed over.
        if (auto* row = dynamic_cast<TBasicDocumentRow*>(idManager_->GetObjectAt(i)))
            row->UpdateEnabled();
    }
}

void TDataManager::AddTestData(const std::shared_ptr<TBasicTestDataObject>& object)
{
    testDataManager_->Add(object);
}

void TDataManager::AddTestData(const TBasicDocumentTest* test)
{
    if (TTestDataManager* testData = GetCurrentTestDataManager())
        testData->RebuildForTest(test);
}

// Also answers false for a document whose registries were taken over.
bool TDataManager::HasBoringSite() const
{
    return projectSiteManager_ && projectSiteManager_->HasSiteOfType(static_cast<int32_t>(ecSiteType::boring));
}

TIdManager* TDataManager::GetDefaultIdManager()
{
    return GetDefaultDataManager()->GetIdManager();
}

// ---------------------------------------------------------------------------

TDataManagerHolder::~TDataManagerHolder()
{
    Release();
}

// The former document is released first, so pointers from an earlier call end here. The first
// project is ensured only once the new document is current, so that what it creates registers
// there. The holder keeps ownership of the returned document.
TDataManager* TDataManagerHolder::Make(bool forLoading)
{
    Release();
    document_ = std::make_shared<TDataManager>(forLoading);
    SetCurrentDataManager(document_.get());
    document_->GetOriginalManager()->EnsureFirstProject(document_->GetProjectSiteManager());
    return document_.get();
}

// The source must not be the document this holder owns, because Release runs before the copy is
// made.
TDataManager* TDataManagerHolder::MakeCopy(TDataManager& source)
{
    Release();
    document_ = std::make_shared<TDataManager>(source);
    SetCurrentDataManager(document_.get());
    document_->GetOriginalManager()->EnsureFirstProject(document_->GetProjectSiteManager());
    return document_.get();
}

void TDataManagerHolder::Release()
{
    if (!document_)
        return;
    // Read beforehand, because the document's destructor empties g_defaultDocument and the
    // comparison would then fail.
    const bool wasDefault = document_.get() == g_defaultDocument;
    quietly([this] {
        SetCurrentDataManager(document_.get());
        document_->MarkClosing();
    });
    quietly([this] { document_.reset(); });
    document_.reset();
    // Falls back to the default document only if one exists already; releasing does not create it.
    // Otherwise the next GetCurrentDataManager call does.
    if (!wasDefault && g_defaultDocument)
        SetCurrentDataManager(g_defaultDocument);
}

// ---------------------------------------------------------------------------

TDataManager* GetDefaultDataManager()
{
    if (!g_defaultDocument) {
        TDataManagerHolder& holder = defaultHolder();
        // Make also turns the new document into the current one, so the first call here changes
        // the current document too.
        g_defaultDocument = holder.Make(false);
    }
    return g_defaultDocument;
}

TDataManager* GetCurrentDataManager()
{
    if (!g_currentDocument)
        SetCurrentDataManager(GetDefaultDataManager());
    return g_currentDocument;
}

// Null clears both the document and the id registry; the next GetCurrentDataManager then chooses
// the default document.
void SetCurrentDataManager(TDataManager* document)
{
    g_currentDocument = document;
    SetCurrentIdManager(document ? document->GetIdManager() : nullptr);
}

TIdManager* GetDocumentIdManager(TDataManager* document)
{
    return document ? document->GetIdManager() : nullptr;
}

// This accessor and the GetCurrent ones below rely on GetCurrentDataManager making the default
// document when none is current, so they need no null check on it.
TDocumentOptions& GetCurrentOptions()
{
    return GetCurrentDataManager()->GetOptions();
}

TProjectSiteManager* GetCurrentProjectSiteManager()
{
    return GetCurrentDataManager()->GetProjectSiteManager();
}

TSampleIdManager* GetCurrentSampleIdManager()
{
    return GetCurrentDataManager()->GetSampleIdManager();
}

TOriginalManager* GetCurrentOriginalManager()
{
    return GetCurrentDataManager()->GetOriginalManager();
}

TTestDataManager* GetCurrentTestDataManager()
{
    return GetCurrentDataManager()->GetTestDataManager();
}

TGroupManager* GetCurrentGroupManager()
{
    return GetCurrentDataManager()->GetGroupManager();
}

// The accessors that take a document answer null for a null one and do not fall back to the
// current document.
TProjectSiteManager* GetProjectSiteManager(TDataManager* document)
{
    return document ? document->GetProjectSiteManager() : nullptr;
}

TSampleIdManager* GetSampleIdManager(TDataManager* document)
{
    return document ? document->GetSampleIdManager() : nullptr;
}

TOriginalManager* GetOriginalManager(TDataManager* document)
{
    return document ? document->GetOriginalManager() : nullptr;
}

TTestDataManager* GetTestDataManager(TDataManager* document)
{
    return document ? document->GetTestDataManager() : nullptr;
}

TGroupManager* GetGroupManager(TDataManager* document)
{
    return document ? document->GetGroupManager() : nullptr;
}

// Looks for the forward slash alone: "a/b" gives true, while a backslash or an empty text gives
// false.
bool ContainsSlash(const QString& text)
{
    return text.contains(u'/');
}
