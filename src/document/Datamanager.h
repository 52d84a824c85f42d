#pragma once
// The document: everything that belongs to one project. It holds its options
// and its hatch data set by value, and by shared ownership its object-id
// registry, its nine registries (projects and sites, samples, original files,
// organized tests, test data, diagrams, data sets, strata, calculations, in
// this order of construction, copying, clearing, loading and saving) and its
// project archive. Every registry keeps a plain pointer back to it, re-pointed
// when the document takes the registries of another over.
//
// One default document lives from first use to program exit; further
// documents exist only inside one transaction (a fresh one while a project
// file is read, a deep copy while a take-in runs). Setting the current
// document always sets its id registry as the current id registry, with which
// every persistent object registers when it is made. The free accessors are
// the only way other subsystems reach the options and the registries.
//
// The project file operations are in Projectfile.cpp, the transactions and
// the find-or-add operations of the take-in in Takein.cpp. Everything runs on
// the user-interface thread.

#include "foundation/Boringhachdata.h"
#include "document/Documentoptions.h"
#include "document/Projectformat.h"
#include "foundation/Idmanager.h"
#include "document/Takeinbrought.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace quarn {
class TBoringLog;
class TXmlData;
class TXmlNode;
class TZipFileIo;
namespace platform {
enum class TDocumentChange;
}
} // namespace quarn

class TBasicDocumentTest;
class TParsedEntries;
class TBasicTestDataObject;
class TCalcRegistry;
class TGraphRegistry;
class TGroupManager;
class TOrganizeRegistry;
class TOriginalManager;
class TProject;
class TProjectSiteManager;
class TSampleIdManager;
class TSite;
class TStrataRegistry;
class TTestDataManager;

class TDataManager : public TIdManagerOwner {
public:
    // A new project: the registries hold their built-in entries only (the
    // first project, the whole data set). With forLoading the id registry
    // starts in loading mode. The current document is not changed.
    explicit TDataManager(bool forLoading = false);
    // A deep copy of source (its hatch data set excepted, which stays empty):
    // the same ids name the same objects in both. Leaves source current.
    TDataManager(const TDataManager& source);
    TDataManager& operator=(const TDataManager&) = delete;
    ~TDataManager() override;

    // This document takes the registries, archive, path and options of
    // other, which is left holding nothing but its share of the archive.
    // The document notice (TakingOver) goes first, while the old registries
    // are alive.
    void TakeOver(TDataManager& other);
    // File > New: an empty project in place; always true. The document
    // notice (Clearing) goes first.
    bool Clear();
    // Raises the program-wide document notice for this document.
    void NotifyChanging(quarn::platform::TDocumentChange change, int32_t siteId = 0) const;
    void MarkClosing();
    bool IsClosing() const { return closing_; }
    // Unsaved changes: set by a take-in that succeeded and by every edit
    // through SetModified(true); cleared by a successful open or save and by
    // Clear. Closing the window, opening another project and New ask first
    // while it is set.
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    // The samples, organized tests, test data, diagrams and calculations, in
    // this order, learn that a site changed (kind 2: its layer boundaries;
    // kind 3: it is being deleted).
    void NotifySiteChanged(int kind, int32_t siteId);
    // Every organized-test row takes over its site's enabled state.
    void CallOnIdObjects();
    void AddTestData(const std::shared_ptr<TBasicTestDataObject>& object);
    // An organized test changed: the current document's test data that draw
    // on it are rebuilt.
    void AddTestData(const TBasicDocumentTest* test);
    // Whether some site is a boring (the soil-property map can be made).
    bool HasBoringSite() const;

    // --- project file (Projectfile.cpp) -----------------------------------
    // True when the archive opened and all eleven readers succeeded.
    bool LoadFromFile(const QString& path);
    // True when all eleven writers succeeded and the archive was written.
    bool SaveToFile(const QString& path);
    // After a SaveToFile that failed in the archive's writing: why, in the
    // user's words (TZipFileIo::SaveFailure); empty otherwise.
    const QString& GetSaveFailure() const { return saveFailure_; }
    // The top element of folder/name, or null.
    quarn::TXmlNode* ReadXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document,
                                  const QString& topElement) override;
    // ReadXmlEntry without a word of its own when one of the entry ceilings
    // below stops the read (the entry's bytes, the parse's nodes): limit
    // then says which, with its figure, for the caller that drops the one
    // object the entry holds and names it. Other failures are reported as
    // ReadXmlEntry reports them, limit left empty.
    // With told, what the parser says is shown as ReadXmlEntry shows it,
    // whatever stopped the read.
    quarn::TXmlNode* ReadXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document,
                                  const QString& topElement, QString& limit, bool told = false);
    // The entry is refused (false, nothing written) when its bytes or its
    // nodes go beyond what ReadXmlEntry reads back: a box names the entry
    // and the ceiling.
    bool WriteXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document) override;
    // The same, the box naming what (a test, a calculation sheet) besides
    // the entry.
    bool WriteXmlEntry(const QString& folder, const QString& name, quarn::TXmlData& document, const QString& what);
    // The ceilings of one registry entry, shared by the read at open and the
    // check at save so that a save never writes what the open refuses:
    // limits::RegistryEntryMaxBytes and limits::RegistryEntryMaxNodes
    // unless set (tests use small ones; zero or less restores the default).
    static void SetRegistryEntryCeilings(qint64 bytes, qint64 nodes);
    static qint64 RegistryEntryMaxBytes();
    static qint64 RegistryEntryMaxNodes();
    // Starts writing document as WriteXmlEntry writes it, while it is still
    // being built (TXmlNode::WriteOutChildren).
    void BeginXmlEntry(quarn::TXmlData& document);
    TIdManager* GetDefaultIdManager() override;
    bool DeleteEntry(const QString& entry);
    // The file's bytes as the entry; an existing entry is replaced only with
    // overwrite (an entry marked deleted counts as absent). An empty entry
    // name or one ending in "/" is refused. The file is a delivered one: it
    // is read only up to the ceiling of its kind (Inputlimits.h: XML, PDF,
    // container), and only while what this document has stored so far stays
    // within the take-in's total (a take-in works on a fresh copy, so that is
    // per take-in). Either refusal sets tooLarge when given, and names the
    // file by its path with its reason through TStoredSizeRefusals: in the
    // one message of the take-in, or at once outside one. The caller skips
    // the file.
    bool AddFileEntry(const QString& entry, const QString& filePath, bool overwrite, bool* tooLarge = nullptr);
    // The total above for take-ins from now on (tests use a small one);
    // limits::TakeInStoredMaxBytes unless set.
    static void SetStoredFileBudget(qint64 bytes);
    static qint64 StoredFileBudget();
    // The entry written to a new file in this process's private temporary
    // folder, under the part of its name after the last "/" or "\"; path is
    // that file (empty when the name is refused: "", "." or "..").
    bool ExtractEntryToTemp(const QString& entry, QString& path);
    bool ParseXmlEntry(const QString& entry, quarn::TXmlData& document);
    // The entry's tree as ParseXmlEntry makes it, or null where that fails.
    // The tree is shared with later reads of the same bytes: read it, never
    // change it.
    std::shared_ptr<quarn::TXmlData> ParsedXmlEntry(const QString& entry);
    QString ReadEntryElementText(const QString& entry, const QString& elementName);
    bool ReadEntryList(const QString& entry, const QStringList& elementNames, QStringList& texts);
    bool ReadBoringLogEntry(const QString& entry, quarn::TBoringLog& log);
    // The log as ReadBoringLogEntry reads it, or null where that fails;
    // shared with later reads of the same bytes.
    std::shared_ptr<const quarn::TBoringLog> ReadSharedBoringLogEntry(const QString& entry);
    // What the reads above keep between them.
    const TParsedEntries* GetParsedEntries() const { return parsedEntries_.get(); }
    // While a project file is read: the entry is named by a registry (read,
    // or listed by a list entry), so it is not counted among the unused ones.
    void NoteNamedEntry(const QString& entry);
    // What the last read of a project file found besides what the registries
    // report themselves: option values that did not read, entries that
    // nothing names (by count).
    const QStringList& GetLoadWarnings() const { return loadWarnings_; }
    // A take-in's lists too long for its message box, whole, for the user to
    // read after.
    void AddLoadWarning(const QString& warning) { loadWarnings_.append(warning); }
    // The form (Projectformat.h) of the file the contents were read from,
    // as its project entry says, until Open has run that form's checks;
    // the current form for a new document, after those checks, and for a
    // copy of a document of the current form. A check of a change asks
    // whether the contents are of a form before it.
    TProjectFormat GetStoredFormat() const { return storedFormat_; }
    bool IsStoredBefore(TProjectFormat format) const { return storedFormat_ < format; }
    // Set by the reader of the project entry.
    void SetStoredFormat(TProjectFormat format) { storedFormat_ = format; }

    // --- transactions and take-in (Takein.cpp) ----------------------------
    // Called on the default document. A failure leaves it as it was; a
    // success raises the document notice (Opening) before it replaces the
    // registries. After the load the tests' AfterLoad runs, and for a file
    // of an older form the checks of that form; a stored sheet they read
    // that does not read is named in the load warnings (TStoredSheetReport).
    bool Open(const QString& path);
    bool ImportBoringFolder(const QString& indexPath);
    bool ImportTestFile(const QString& path);
    // The sheets the user chose together, as one take-in: each checked as
    // ImportTestFile checks it, then all in one transaction, taken over when
    // at least one was taken in. A sheet that fails leaves no project or
    // site it made and nothing hangs on.
    bool ImportTestFiles(const QStringList& paths);
    // One transaction for all files: taken over when at least one succeeded.
    bool ImportSoilLaboTestLists(const QStringList& paths);
    bool ImportBoringLogFile(const QString& path);
    void Rebuild();
    void AfterLoad();
    // Each organized test reads its values again from the stored files, for
    // what the take-in brought only (TakeInBrought, handed to each test's
    // refresh): the rows it made and the rows whose stored sheet or boring
    // log it wrote with other bytes than were held. Every other row keeps
    // what it holds, so that a value the user typed or ticked, a remark or a
    // reject survive a later take-in. What a take-in brought is counted from
    // the start of its transaction (a sheet the folder's take-in reads on its
    // own refreshes its test inside it), and afresh after an open or a clear.
    void NotifyTestsAfterImport();
    // The same for one test (a single sheet's take-in).
    void NotifyTestAfterImport(TBasicDocumentTest* test);
    // What the running take-in brought so far.
    TTakeInBrought TakeInBrought() const;
    // The bytes the entry held before the running take-in replaced them;
    // empty for an entry it did not replace.
    QByteArray HeldBeforeTakeIn(const QString& entry) const { return heldBeforeTakeIn_.value(entry); }
    bool ReplacedAnyEntry() const { return !heldBeforeTakeIn_.isEmpty(); }
    // The entry's bytes as they are (state kept), for a refresh that reads
    // a replaced file as it was and puts the new one back.
    bool PutEntryBytes(const QString& entry, const QByteArray& bytes);
    // Whether the object of the id was made by the running take-in.
    bool IsMadeByThisTakeIn(int32_t id) const { return id > idsBeforeTakeIn_; }
    // The three find a project or site by its name as names are compared
    // (nameKey: a name written with other blanks or widths is the same one)
    // and make one under the name as given otherwise.
    // readAgain on return: true only when the user agreed to read an
    // existing project again.
    TProject* FindOrAddProject(const QString& name, const QString& indexPath, bool& readAgain);
    // readAgain on return: true when the boring is to be read (a new boring
    // whose exchange file was stored, or one read again).
    TSite* FindOrAddBoringSite(int32_t projectId, const QString& name, const QString& xmlPath, const QString& pdfPath,
                               bool& readAgain);
    // readAgain is neither read nor changed.
    TSite* FindOrAddSite(int32_t projectId, const QString& name, bool& readAgain);

    // --- parts ------------------------------------------------------------
    const QString& GetPath() const { return path_; }
    TDocumentOptions& GetOptions() { return options_; }
    TIdManager* GetIdManager() const { return idManager_.get(); }
    TProjectSiteManager* GetProjectSiteManager() const { return projectSiteManager_.get(); }
    TSampleIdManager* GetSampleIdManager() const { return sampleIdManager_.get(); }
    TOriginalManager* GetOriginalManager() const { return originalManager_.get(); }
    TOrganizeRegistry* GetOrganizeRegistry() const { return organizeManager_.get(); }
    TTestDataManager* GetTestDataManager() const { return testDataManager_.get(); }
    TGraphRegistry* GetGraphRegistry() const { return graphManager_.get(); }
    TGroupManager* GetGroupManager() const { return groupManager_.get(); }
    TStrataRegistry* GetStrataRegistry() const { return stratagraphyManager_.get(); }
    TCalcRegistry* GetCalcRegistry() const { return calcManager_.get(); }
    quarn::TZipFileIo* GetArchive() const { return archive_.get(); }
    // Read at its first use: most documents are never drawn (the one made
    // for each open hands its registries over and goes).
    TBoringHachData& GetHachData();

private:
    void ReleaseRegistries();
    // The body of TakeOver, without its notice: an open raises its own.
    void replaceRegistries(TDataManager& other);
    template <typename Importer> bool RunTakeIn(Importer&& importer);
    // The entry's tree from its bytes: a kept one, or a parse, kept with keep.
    std::shared_ptr<quarn::TXmlData> treeOfEntry(const QString& entry, QByteArray& bytes, bool keep);
    bool readEntryTexts(const QString& entry, const QStringList& names, QStringList& texts);

    bool closing_ = false;
    bool modified_ = false;
    QString path_;
    TProjectFormat storedFormat_ = ProjectFormatWritten;
    QStringList loadWarnings_;
    QString saveFailure_;
    // Bytes AddFileEntry stored in this document (not copied with it).
    qint64 storedFileBytes_ = 0;
    // What the running take-in brought (not copied with the document): the
    // entries AddFileEntry wrote new or with other bytes, of those the
    // replaced ones with the bytes they held before, and the largest id
    // before it began (a larger one is of an object it made).
    QSet<QString> entriesTakenIn_;
    QHash<QString, QByteArray> heldBeforeTakeIn_;
    int32_t idsBeforeTakeIn_ = 0;
    void beginTakeIn();
    // Whether a chosen sheet may be taken in: a file ClassifyImportFile
    // refuses is passed over without a word, one of a test kind the organize
    // registry does not know is named.
    bool acceptsTestFile(const QString& path) const;
    // Sites and projects made after the id given that hold nothing go again.
    void dropEmptyMadeAfter(int32_t lastIdBefore);
    void refreshAfterImport(TBasicDocumentTest* only);
    // While a TTestRefreshDeferral lives, NotifyTestAfterImport only notes
    // its test.
    int deferTestRefresh_ = 0;
    QSet<TBasicDocumentTest*> testsToRefresh_;
    friend class TTestRefreshDeferral;
    void warnUnnamedEntries();
    void warnUnreadableBoringLogs();
    // LoadFromFile without the notice that names a refused file.
    bool loadFromFile(const QString& path);
    // Set only while LoadFromFile runs.
    std::unique_ptr<QSet<QString>> namedEntries_;
    TDocumentOptions options_;
    std::shared_ptr<TIdManager> idManager_;
    std::shared_ptr<TProjectSiteManager> projectSiteManager_;
    std::shared_ptr<TSampleIdManager> sampleIdManager_;
    std::shared_ptr<TOriginalManager> originalManager_;
    std::shared_ptr<TOrganizeRegistry> organizeManager_;
    std::shared_ptr<TTestDataManager> testDataManager_;
    std::shared_ptr<TGraphRegistry> graphManager_;
    std::shared_ptr<TGroupManager> groupManager_;
    std::shared_ptr<TStrataRegistry> stratagraphyManager_;
    std::shared_ptr<TCalcRegistry> calcManager_;
    std::shared_ptr<quarn::TZipFileIo> archive_;
    // Shared with the copies made from this document and taken over with
    // their registries.
    std::shared_ptr<TParsedEntries> parsedEntries_;
    TBoringHachData hachData_;
    // A copy's set stays empty: copies are made for take-ins and saves.
    bool hachRead_ = false;
};

// The default document or a temporary one of a transaction.
// Sheets taken in one after another (chosen together, a site folder's)
// each refresh their test: every row the take-in made counts as brought, so
// a refresh per sheet would read all of them again each time. While the
// outermost deferral lives, NotifyTestAfterImport only notes its test;
// Finish refreshes each noted test once, in the registry's order. Gone
// without Finish (an exception), it refreshes nothing and forgets the
// noted tests.
class TTestRefreshDeferral {
public:
    explicit TTestRefreshDeferral(TDataManager* document);
    ~TTestRefreshDeferral();
    TTestRefreshDeferral(const TTestRefreshDeferral&) = delete;
    TTestRefreshDeferral& operator=(const TTestRefreshDeferral&) = delete;
    void Finish();

private:
    TDataManager* document_;
    bool finished_ = false;
};

class TDataManagerHolder {
public:
    TDataManagerHolder() = default;
    TDataManagerHolder(const TDataManagerHolder&) = delete;
    TDataManagerHolder& operator=(const TDataManagerHolder&) = delete;
    // Releases.
    ~TDataManagerHolder();

    // A new document, made current, its first project given its record.
    TDataManager* Make(bool forLoading);
    // A copy of source, made current, its first project given its record.
    // When the copy fails, nothing is held and source stays current.
    TDataManager* MakeCopy(TDataManager& source);
    TDataManager* Get() const { return document_.get(); }
    // The held document is made current, marked closing and destroyed; the
    // default document is current again unless it was the one released.
    // Nothing escapes from the destruction.
    void Release();

private:
    std::shared_ptr<TDataManager> document_;
};

// Made (and made current) on first call; destroyed at program exit.
TDataManager* GetDefaultDataManager();
// Never null: the default document when none is set yet.
TDataManager* GetCurrentDataManager();
// Also makes the document's id registry current (null for a document
// without one).
void SetCurrentDataManager(TDataManager* document);
TIdManager* GetDocumentIdManager(TDataManager* document);

TDocumentOptions& GetCurrentOptions();
TProjectSiteManager* GetCurrentProjectSiteManager();
TSampleIdManager* GetCurrentSampleIdManager();
TOriginalManager* GetCurrentOriginalManager();
TTestDataManager* GetCurrentTestDataManager();
TGroupManager* GetCurrentGroupManager();
TProjectSiteManager* GetProjectSiteManager(TDataManager* document);
TSampleIdManager* GetSampleIdManager(TDataManager* document);
TOriginalManager* GetOriginalManager(TDataManager* document);
TTestDataManager* GetTestDataManager(TDataManager* document);
TGroupManager* GetGroupManager(TDataManager* document);

// True when the text holds "/" (an archive path rather than a bare name).
bool ContainsSlash(const QString& text);
