/*
 * Holds the document's stored source files as a tree of projects, their borings and sites, and the
 * tests of each, and works out which archive entry a record's file lies in. Short names are
 * completed on demand: a test asks its site for the folder, and a site asks its project, through
 * plain back pointers. The tree is read from and written to one list entry of the owner document,
 * while stored files are read and deleted through the current document. Test lookups by data id,
 * file name or sample use indexes of plain pointers, which global change counters mark as out of
 * date.
 */
#include "document/Originalmanager.h"

#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Storedsheetreport.h"
#include "foundation/Idmanager.h"
#include "values/Numeric.h"

#include <algorithm>

using quarn::ArchiveFolderOf;
using quarn::ArchiveNameOf;
using quarn::JoinArchivePath;

namespace {

// Counts every record made or destroyed, anywhere: a record index made at
// another count may name records that are gone.
uint64_t recordGeneration = 0;

// FindTest keeps plain record pointers. Raising this count in the constructors and destructors of
// records makes it rebuild its index before it can follow a pointer to a destroyed record.
void recordsChanged()
{
    ++recordGeneration;
}

// Counts every change of what the record index of a manager looks test
// records up by (their stored names, code and sample; records made or
// destroyed, site records destroyed), anywhere. A run of changes to one test
// record alone, from soleSince on, is applied to an index by itself; any
// other change makes the index again.
uint64_t keyGeneration = 1;
qint64 recordIndexBuilds = 0;
const original::TTest* soleChanged = nullptr;
uint64_t soleSince = 0;

// test: the one record changed, or null for a change that is not one
// record's own.
void keysChanged(const original::TTest* test)
{
    // Take keyGeneration 5: a change to test A sets soleSince to 5 and the count to 6, and a
    // second change to A only raises it to 7. An index made at 5 or 6 lacks nothing but A and can
    // be patched; one made at 4 misses some other change too. A change to test B then starts a new
    // run at 7. Null starts a run with no record, which UpdateRecordIndex answers by building
    // anew.
    if (!test || test != soleChanged) {
        soleChanged = test;
        soleSince = keyGeneration;
    }
    ++keyGeneration;
}

void deleteEntry(const QString& entry)
{
    if (!entry.isEmpty())
        GetCurrentDataManager()->DeleteEntry(entry);
}

// Every child of list must be an element named name; f reads one and says
// whether it read.
template <typename F> bool readList(quarn::TXmlNode* list, const QString& name, F&& f)
{
    // A missing list counts as an empty one and reads. A child that is of another kind or name, or
    // that f refuses, ends the read with false, and the children before it have already been taken
    // over by then.
    if (!list)
        return true;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->kind != quarn::XmlKindElement || child->name != name || !f(child))
            return false;
    }
    return true;
}

// The folder part of a project's id: "_<id>_", "__" while undefined.
QString idFolder(int32_t id)
{
    return quarn::IsNoValue(id) ? QStringLiteral("__") : u'_' + QString::number(id) + u'_';
}

// One plain path component.
bool isFolderPart(const QString& part)
{
    return !part.isEmpty() && part != u"." && part != u".." && !part.contains(u'/') && !part.contains(u'\\');
}

QString ownerlessSiteFolder()
{
    return JoinArchivePath(JoinArchivePath(original::RootFolder(), QStringLiteral("<>")), QStringLiteral("BORING"));
}

} // namespace

namespace original {

QString RootFolder()
{
    return QStringLiteral("original/");
}

// ---------------------------------------------------------------------------

TTest::TTest(TSite* owner)
    : TBasicParamedData(QStringLiteral("test")), owner_(owner), code_(QStringLiteral("code"), QString()),
      name_(QStringLiteral("name"), QString()), sampleId_(this, QStringLiteral("sample_id")),
      testDataId_(this, QStringLiteral("test_data_id")), xmlFile_(QStringLiteral("xml_file"), QString()),
      pdfFile_(QStringLiteral("pdf_file"), QString())
{
    recordsChanged();
    // Naming this record starts a run of its own: the SetCode and SetXmlFile calls that fill a new
    // test stay in that run, so the index takes in the one test instead of being built again.
    keysChanged(this);
}

TTest::TTest(TSite* owner, const TTest& source)
    : TBasicParamedData(source), owner_(owner), code_(source.code_), name_(source.name_),
      sampleId_(this, source.sampleId_), testDataId_(this, source.testDataId_), xmlFile_(source.xmlFile_),
      pdfFile_(source.pdfFile_)
{
    recordsChanged();
    keysChanged(this);
}

TTest::~TTest()
{
    recordsChanged();
    // Null and not this: UpdateRecordIndex follows soleChanged to the test's owner, so the pointer
    // must be dropped before the test is gone. The price is a full build at the next lookup.
    keysChanged(nullptr);
}

TReferenceIds* TTest::TSampleReference::ReplaceId(int32_t id)
{
    // The reference's id can be replaced without a call of SetSampleId. It is part of the sample
    // key, so the change is counted here as well. The cast holds only while the owner of this kind
    // of reference is a TTest.
    keysChanged(static_cast<const TTest*>(GetOwner()));
    return TReferenceId::ReplaceId(id);
}

void TTest::SetCode(const QString& code)
{
    keysChanged(this);
    code_ = code;
}

void TTest::SetSampleId(int32_t id)
{
    keysChanged(this);
    sampleId_.SetId(id);
}

bool TTest::ReadXml(quarn::TXmlNode* element)
{
    keysChanged(this);
    code_.Load(element, false);
    name_.Load(element, false);
    if (!sampleId_.Load(element) || !testDataId_.Load(element))
        return false;
    xmlFile_.Load(element, false);
    pdfFile_.Load(element, false);
    return true;
}

bool TTest::WriteXml(quarn::TXmlNode* element)
{
    return code_.Save(element) && name_.Save(element) && sampleId_.Save(element) && testDataId_.Save(element) &&
           xmlFile_.Save(element) && pdfFile_.Save(element);
}

void TTest::ResetTestDataId()
{
    // Neither counter is raised: the record index has no key made of the data id, and FindTest
    // compares each hit with the id the test has now.
    testDataId_.SetId(quarn::NoValueInt);
}

QString TTest::GetTestFolderEntry() const
{
    if (owner_)
        return owner_->GetTestEntry();
    return JoinArchivePath(ownerlessSiteFolder(), QStringLiteral("TEST"));
}

QString TTest::RelativeToTestFolder(const QString& path) const
{
    // A file directly in the test folder is stored by its bare name, so it follows the folder when
    // that of the site or project changes. With the test folder ending in TEST/T1, a path ending
    // in TEST/T1/a.xml becomes a.xml. A path in another folder, or one without a slash, is kept as
    // given.
    if (path.contains(u'/') && ArchiveFolderOf(path) == GetTestFolderEntry())
        return ArchiveNameOf(path);
    return path;
}

void TTest::SetXmlFile(const QString& path)
{
    // The last part of the file name is a key of the record index, so a new name must be counted,
    // or IsStoredByAnotherTest would go on looking under the old one.
    keysChanged(this);
    xmlFile_ = RelativeToTestFolder(path);
}

void TTest::SetPdfFile(const QString& path)
{
    keysChanged(this);
    pdfFile_ = RelativeToTestFolder(path);
}

QString TTest::EntryOf(const QString& name) const
{
    if (name.isEmpty())
        return QString();
    // A slash marks a path that starts at the root folder, a bare name one inside the test folder:
    // _5_/BORING/TEST/T1/a.xml gives original/_5_/BORING/TEST/T1/a.xml, whatever folder the site
    // names, and a.xml is joined to the site's folder.
    if (name.contains(u'/'))
        return JoinArchivePath(RootFolder(), name);
    return JoinArchivePath(GetTestFolderEntry(), name);
}

QString TTest::GetXmlEntry() const
{
    return EntryOf(GetXmlFile());
}

QString TTest::GetPdfEntry() const
{
    return EntryOf(GetPdfFile());
}

bool TTest::StoresAt(const QString& entry) const
{
    return isEntryOf(GetXmlFile(), entry) || isEntryOf(GetPdfFile(), entry);
}

// EntryOf(name) == entry. Every entry EntryOf gives ends with the name (less
// the leading "/" the join drops), so nearly every record is told apart
// without building its entry: a take-in asks this of every record of the
// document for each file it stores.
bool TTest::isEntryOf(const QString& name, const QString& entry) const
{
    if (name.isEmpty())
        return entry.isEmpty();
    const QStringView tail = name.startsWith(u'/') ? QStringView(name).mid(1) : QStringView(name);
    // The ending alone does not decide: the name b.xml also ends an entry called ab.xml, and the
    // same name may lie in several folders. The costlier full entry is built only for names that
    // pass the first test.
    return entry.endsWith(tail) && EntryOf(name) == entry;
}

void TTest::DeleteStoredFiles()
{
    if (!GetXmlFile().isEmpty())
        deleteEntry(GetXmlEntry());
    if (!GetPdfFile().isEmpty())
        deleteEntry(GetPdfEntry());
}

// ---------------------------------------------------------------------------

TSite::TSite(TProject* owner) : TSite(owner, QStringLiteral("site")) {}

TSite::TSite(TProject* owner, const QString& elementName)
    : TBasicParamedData(elementName), owner_(owner), type_(QStringLiteral("type"), ecSiteType::unknown),
      siteId_(this, QStringLiteral("site_id")), name_(QStringLiteral("name"), QString()),
      testFolder_(QStringLiteral("test_folder"), QString())
{
    // The key count stays: a site without tests adds nothing to the record index. When its first
    // test changes, UpdateRecordIndex finds that the site is new and looks it up in its project.
    recordsChanged();
}

TSite::TSite(TProject* owner, const TSite& source)
    : TBasicParamedData(source), owner_(owner), type_(source.type_), siteId_(this, source.siteId_), name_(source.name_),
      testFolder_(source.testFolder_), resultTableXml_(source.resultTableXml_), resultTablePdf_(source.resultTablePdf_)
{
    recordsChanged();
    tests_.reserve(source.tests_.size());
    for (const auto& test : source.tests_)
        tests_.push_back(std::make_shared<TTest>(this, *test));
}

TSite::~TSite()
{
    recordsChanged();
    // The record index keeps site addresses in indexedSites_ and in its sample keys. A later site
    // may be made at the same address, so the index is built anew instead of being patched.
    keysChanged(nullptr);
}

bool TSite::ReadXml(quarn::TXmlNode* element)
{
    type_.Load(element, false);
    if (!siteId_.Load(element))
        return false;
    name_.Load(element, false);
    testFolder_.Load(element, false);
    // Reading again replaces the tests instead of adding to them. If one test fails, the site
    // fails, with the tests before it still in the list.
    tests_.clear();
    return readList(element->FindChild(QStringLiteral("tests")), QStringLiteral("test"),
                    [this](quarn::TXmlNode* child) {
                        auto test = std::make_shared<TTest>(this);
                        if (!test->LoadElement(child))
                            return false;
                        tests_.push_back(std::move(test));
                        return true;
                    });
}

bool TSite::WriteXml(quarn::TXmlNode* element)
{
    if (!type_.Save(element) || !siteId_.Save(element) || !name_.Save(element) || !testFolder_.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("tests"));
    for (const auto& test : tests_) {
        if (!test->Save(list))
            return false;
    }
    return true;
}

QString TSite::GetFolderEntry() const
{
    if (!owner_)
        return ownerlessSiteFolder();
    return JoinArchivePath(owner_->GetFolderEntry(), QStringLiteral("BORING"));
}

QString TSite::EntryPath(const QString& name, const QString& subFolder) const
{
    if (name.isEmpty())
        return QString();
    // As in TTest::EntryOf, a slash means a path from the root folder; subFolder is then ignored.
    // In a project folder _12_ the name b1.xml with the subfolder DATA gives
    // original/_12_/BORING/DATA/b1.xml.
    if (name.contains(u'/'))
        return JoinArchivePath(RootFolder(), name);
    return JoinArchivePath(JoinArchivePath(GetFolderEntry(), subFolder), name);
}

QString TSite::RelativeName(const QString& path, const QString& subFolder) const
{
    if (path.contains(u'/') && ArchiveFolderOf(path) == JoinArchivePath(GetFolderEntry(), subFolder))
        return ArchiveNameOf(path);
    return path;
}

void TSite::SetTestFolder(const QString& path)
{
    testFolder_ = RelativeName(path, QStringLiteral("TEST"));
}

QString TSite::GetTestEntry() const
{
    return EntryPath(GetTestFolder(), QStringLiteral("TEST"));
}

void TSite::SetResultTableXml(const QString& path)
{
    // Only the last part is kept, since ResultTableEntry puts the file in the TEST folder itself
    // and not in the site's test folder. The name is copied with the site but is no part of the
    // element WriteXml makes.
    resultTableXml_ = ArchiveNameOf(path);
}

void TSite::SetResultTablePdf(const QString& path)
{
    resultTablePdf_ = ArchiveNameOf(path);
}

QString TSite::ResultTableEntry(const QString& name) const
{
    if (name.isEmpty())
        return QString();
    return JoinArchivePath(JoinArchivePath(GetFolderEntry(), QStringLiteral("TEST")), name);
}

QString TSite::GetResultTableXmlEntry() const
{
    return ResultTableEntry(resultTableXml_);
}

QString TSite::GetResultTablePdfEntry() const
{
    return ResultTableEntry(resultTablePdf_);
}

TTest* TSite::AddTest(const QString& code, const QString& name)
{
    auto test = std::make_shared<TTest>(this);
    test->SetCode(code);
    test->SetName(name);
    // New tests go to the end, where UpdateRecordIndex expects to find a test it has not indexed
    // yet; placed elsewhere, a new test would cost a full build.
    tests_.push_back(test);
    return test.get();
}

void TSite::RemoveTest(const TTest* test)
{
    // Counted here as well as in the destructor, which does not run while another shared handle
    // keeps the test alive. The tests behind the removed one move up a place, so positions in the
    // record index change with it.
    keysChanged(nullptr);
    std::erase_if(tests_, [test](const std::shared_ptr<TTest>& held) { return held.get() == test; });
}

TTest* TSite::FindTestByDataId(int32_t testDataId) const
{
    for (const auto& test : tests_) {
        if (test->GetTestDataId() == testDataId)
            return test.get();
    }
    return nullptr;
}

void TSite::DeleteStoredFiles()
{
    // The order matters: each test works out its entries from its own names and this site, so the
    // files go before the list is cleared.
    for (const auto& test : tests_)
        test->DeleteStoredFiles();
    tests_.clear();
    if (!resultTableXml_.isEmpty())
        deleteEntry(GetResultTableXmlEntry());
    if (!resultTablePdf_.isEmpty())
        deleteEntry(GetResultTablePdfEntry());
}

// ---------------------------------------------------------------------------

TBoring::TBoring(TProject* owner)
    : TSite(owner, QStringLiteral("boring")), xmlFile_(QStringLiteral("xml_file"), QString()),
      pdfFile_(QStringLiteral("pdf_file"), QString())
{
}

TBoring::TBoring(TProject* owner, const TBoring& source)
    : TSite(owner, source), xmlFile_(source.xmlFile_), pdfFile_(source.pdfFile_)
{
}

TBoring::~TBoring() = default;

bool TBoring::ReadXml(quarn::TXmlNode* element)
{
    if (!TSite::ReadXml(element))
        return false;
    xmlFile_.Load(element, false);
    pdfFile_.Load(element, false);
    return true;
}

bool TBoring::WriteXml(quarn::TXmlNode* element)
{
    return TSite::WriteXml(element) && xmlFile_.Save(element) && pdfFile_.Save(element);
}

void TBoring::SetXmlFile(const QString& path)
{
    // The XML file belongs in DATA and the PDF in LOG; GetXmlEntry and GetPdfEntry pass the same
    // folders, so a name shortened here leads back to the same entry.
    xmlFile_ = RelativeName(path, QStringLiteral("DATA"));
}

void TBoring::SetPdfFile(const QString& path)
{
    pdfFile_ = RelativeName(path, QStringLiteral("LOG"));
}

QString TBoring::GetXmlEntry() const
{
    return EntryPath(GetXmlFile(), QStringLiteral("DATA"));
}

QString TBoring::GetPdfEntry() const
{
    return EntryPath(GetPdfFile(), QStringLiteral("LOG"));
}

void TBoring::DeleteStoredFiles()
{
    TSite::DeleteStoredFiles();
    if (!GetXmlFile().isEmpty())
        deleteEntry(GetXmlEntry());
    if (!GetPdfFile().isEmpty())
        deleteEntry(GetPdfEntry());
}

// ---------------------------------------------------------------------------

TProject::TProject() : TBasicParamedData(QStringLiteral("project")), projectId_(this, QStringLiteral("id"))
{
    recordsChanged();
}

TProject::TProject(const TProject& source)
    : TBasicParamedData(source), projectId_(this, source.projectId_), folder_(source.folder_),
      indexFile_(source.indexFile_),
      groundTestFile_(source.groundTestFile_)
{
    recordsChanged();
    borings_.reserve(source.borings_.size());
    for (const auto& boring : source.borings_)
        borings_.push_back(std::make_shared<TBoring>(this, *boring));
    sites_.reserve(source.sites_.size());
    for (const auto& site : source.sites_)
        sites_.push_back(std::make_shared<TSite>(this, *site));
}

TProject::~TProject()
{
    recordsChanged();
}

bool TProject::ReadXml(quarn::TXmlNode* element)
{
    if (!projectId_.Load(element))
        return false;
    // The files lie in the folder of the id they were stored under (the
    // stored id, not the one the end of the load may give the project), or
    // in the folder the record names.
    folder_.clear();
    const quarn::TXmlNode* folder = element->FindChild(QStringLiteral("folder"));
    const QString named = folder ? folder->text.trimmed() : QString();
    const quarn::TXmlNode* id = element->FindChild(QStringLiteral("id"));
    const int32_t storedId = id ? TIdManager::StoredIdFromText(id->text) : -1;
    // A usable folder element goes before the id: the id 7 with the folder _7__2 gives _7__2, the
    // id 7 alone gives _7_. Without either, or with an id of 0 or less, folder_ stays empty and
    // GetFolderEntry goes by the id the project has at the time.
    if (isFolderPart(named))
        folder_ = named;
    else if (storedId > 0)
        folder_ = idFolder(storedId);
    borings_.clear();
    const bool boringsRead = readList(element->FindChild(QStringLiteral("borings")), QStringLiteral("boring"),
                                      [this](quarn::TXmlNode* child) {
                                          auto boring = std::make_shared<TBoring>(this);
                                          if (!boring->LoadElement(child))
                                              return false;
                                          borings_.push_back(std::move(boring));
                                          return true;
                                      });
    if (!boringsRead)
        return false;
    return readList(element->FindChild(QStringLiteral("sites")), QStringLiteral("site"),
                    [this](quarn::TXmlNode* child) {
                        auto site = std::make_shared<TSite>(this);
                        if (!site->LoadElement(child))
                            return false;
                        sites_.push_back(std::move(site));
                        return true;
                    });
}

bool TProject::WriteXml(quarn::TXmlNode* element)
{
    if (!projectId_.Save(element))
        return false;
    // Written only when the id no longer names it, so that records of
    // projects never renumbered stay as before.
    if (!folder_.isEmpty() && folder_ != idFolder(GetProjectId()))
        element->AddTextChild(QStringLiteral("folder"), folder_);
    quarn::TXmlNode* borings = element->AddChild(QStringLiteral("borings"));
    for (const auto& boring : borings_) {
        if (!boring->Save(borings))
            return false;
    }
    quarn::TXmlNode* sites = element->AddChild(QStringLiteral("sites"));
    for (const auto& site : sites_) {
        if (!site->Save(sites))
            return false;
    }
    return true;
}

QString TProject::GetFolderEntry() const
{
    // A fixed folder outlives the id: a project stored under 5 and later given the id 9 still has
    // its files in original/_5_, and WriteXml then adds the folder element. A project without a
    // fixed folder moves with its id.
    return JoinArchivePath(RootFolder(), folder_.isEmpty() ? idFolder(GetProjectId()) : folder_);
}

void TProject::FixFolder(const QString& folder)
{
    if (isFolderPart(folder))
        folder_ = folder;
}

void TProject::SetIndexFile(const QString& path)
{
    // Only the last path part is kept: GetIndexEntry adds BORING, and GetGroundTestEntry adds
    // BORING/TEST, to the project's folder as it is at the call.
    indexFile_ = ArchiveNameOf(path);
}

void TProject::SetGroundTestFile(const QString& path)
{
    groundTestFile_ = ArchiveNameOf(path);
}

QString TProject::GetIndexEntry() const
{
    if (indexFile_.isEmpty())
        return QString();
    return JoinArchivePath(JoinArchivePath(GetFolderEntry(), QStringLiteral("BORING")), indexFile_);
}

QString TProject::GetGroundTestEntry() const
{
    if (groundTestFile_.isEmpty())
        return QString();
    return JoinArchivePath(JoinArchivePath(GetFolderEntry(), QStringLiteral("BORING/TEST")), groundTestFile_);
}

TBoring* TProject::AddBoring(int32_t siteId)
{
    auto boring = std::make_shared<TBoring>(this);
    boring->SetSiteId(siteId);
    borings_.push_back(boring);
    return boring.get();
}

TSite* TProject::AddSite(int32_t siteId)
{
    auto site = std::make_shared<TSite>(this);
    site->SetSiteId(siteId);
    sites_.push_back(site);
    return site.get();
}

TSite* TProject::FindSite(int32_t siteId) const
{
    for (const auto& site : sites_) {
        if (site->GetSiteId() == siteId)
            return site.get();
    }
    return nullptr;
}

TSite* TProject::FindSiteByTestFolder(const QString& entry) const
{
    // Compares whole entries, not the names as stored, so a bare name and a path from the root
    // folder match when they lead to the same place. An empty entry matches the first site that
    // names no test folder.
    for (const auto& site : sites_) {
        if (site->GetTestEntry() == entry)
            return site.get();
    }
    return nullptr;
}

TBoring* TProject::FindBoringByTestFolder(const QString& entry) const
{
    for (const auto& boring : borings_) {
        if (boring->GetTestEntry() == entry)
            return boring.get();
    }
    return nullptr;
}

TBoring* TProject::FindBoringByName(const QString& name, const QString& folder) const
{
    for (const auto& boring : borings_) {
        if (boring->GetName() == name) {
            // Finding has a side effect despite the const: the boring of that name is given folder
            // as its test folder, unless folder is empty. The first match ends the search, so a
            // second boring of the same name stays untouched.
            if (!folder.isEmpty())
                boring->SetTestFolder(folder);
            return boring.get();
        }
    }
    return nullptr;
}

TBoring* TProject::FindBoring(int32_t siteId) const
{
    for (const auto& boring : borings_) {
        if (boring->GetSiteId() == siteId)
            return boring.get();
    }
    return nullptr;
}

void TProject::RemoveSite(int32_t siteId)
{
    // Borings are tried before sites, and one record at most goes, even if a site shares the
    // boring's id. The files are deleted first, since their entries are worked out from the record
    // and its project. The return after erase keeps the loop from using the invalid iterator.
    for (auto it = borings_.begin(); it != borings_.end(); ++it) {
        if ((*it)->GetSiteId() == siteId) {
            (*it)->DeleteStoredFiles();
            borings_.erase(it);
            return;
        }
    }
    for (auto it = sites_.begin(); it != sites_.end(); ++it) {
        if ((*it)->GetSiteId() == siteId) {
            (*it)->DeleteStoredFiles();
            sites_.erase(it);
            return;
        }
    }
}

bool TProject::ReadBoringLog(int index, quarn::TBoringLog& log) const
{
    if (index < 0 || index >= GetBoringCount())
        return false;
    return GetCurrentDataManager()->ReadBoringLogEntry(GetBoring(index)->GetXmlEntry(), log);
}

std::shared_ptr<const quarn::TBoringLog> TProject::ReadSharedBoringLog(int index) const
{
    if (index < 0 || index >= GetBoringCount())
        return nullptr;
    return GetCurrentDataManager()->ReadSharedBoringLogEntry(GetBoring(index)->GetXmlEntry());
}

void TProject::DeleteStoredFiles()
{
    for (const auto& boring : borings_)
        boring->DeleteStoredFiles();
    borings_.clear();
    for (const auto& site : sites_)
        site->DeleteStoredFiles();
    sites_.clear();
    if (!indexFile_.isEmpty())
        deleteEntry(GetIndexEntry());
    if (!groundTestFile_.isEmpty())
        deleteEntry(GetGroundTestEntry());
}

} // namespace original

// ---------------------------------------------------------------------------

TOriginalManager::TOriginalManager(TDataManager* owner) : owner_(owner) {}

TOriginalManager::TOriginalManager(TDataManager* owner, const TOriginalManager& source) : owner_(owner)
{
    projects_.reserve(source.projects_.size());
    for (const auto& project : source.projects_)
        projects_.push_back(std::make_shared<original::TProject>(*project));
}

TOriginalManager::~TOriginalManager() = default;

void TOriginalManager::Clear()
{
    projects_.clear();
}

bool TOriginalManager::Load()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        owner_->ReadXmlEntry(original::RootFolder(), QStringLiteral("file_list.xml"), xml, QStringLiteral("root"));
    if (!root)
        return false;
    // The old projects go only once the list entry and its root are there, so a missing list
    // leaves them in place. A project that fails to read ends the load with false, and the
    // projects before it stay listed.
    projects_.clear();
    return readList(root, QStringLiteral("project"), [this](quarn::TXmlNode* child) {
        auto project = std::make_shared<original::TProject>();
        if (!project->LoadElement(child))
            return false;
        projects_.push_back(std::move(project));
        return true;
    });
}

bool TOriginalManager::Save()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml(true);
    quarn::TXmlNode* root = xml.GetRoot()->AddChild(QStringLiteral("root"));
    // The whole tree is built before anything is written, so a project that cannot be saved leaves
    // the stored list as it is.
    for (const auto& project : projects_) {
        if (!project->Save(root))
            return false;
    }
    return owner_->WriteXmlEntry(original::RootFolder(), QStringLiteral("file_list.xml"), xml);
}

namespace {

// A record read from a file keeps the folder of the id it was stored under,
// which a new project may be given after the load: the new one then takes
// "_<id>__2", "_<id>__3", ... so that no two projects share stored files.
void keepFolderFree(const std::vector<std::shared_ptr<original::TProject>>& projects, original::TProject& project)
{
    const auto taken = [&](const QString& entry) {
        return std::any_of(projects.begin(), projects.end(),
                           [&](const auto& other) { return other.get() != &project && other->GetFolderEntry() == entry; });
    };
    const QString entry = project.GetFolderEntry();
    if (!taken(entry))
        return;
    // A new record has no folder of its own yet: its id names it.
    const QString part = idFolder(project.GetProjectId());
    // The loop ends because each project takes up one folder at most: with ten other projects a
    // free number turns up by 12. Each candidate is compared as a full entry, since that is what
    // two projects must not share.
    for (int number = 2;; ++number) {
        const QString candidate = part + u'_' + QString::number(number);
        if (!taken(JoinArchivePath(original::RootFolder(), candidate))) {
            project.FixFolder(candidate);
            return;
        }
    }
}

} // namespace

void TOriginalManager::EnsureFirstProject(TProjectSiteManager* projects)
{
    if (!projects || projects->GetProjectCount() == 0)
        return;
    const int32_t id = projects->GetProject(0)->GetId();
    // A project of a document being loaded has no id until its own is read
    // or the load ends; the end of the load asks again.
    if (id <= 0)
        return;
    // A project already listed stays at its place, so calling this again changes nothing. Only a
    // missing one is made and put at the front, while AddProject appends.
    if (FindProject(id))
        return;
    auto project = std::make_shared<original::TProject>();
    project->SetProjectId(id);
    keepFolderFree(projects_, *project);
    projects_.insert(projects_.begin(), std::move(project));
}

original::TProject* TOriginalManager::AddProject(int32_t projectId)
{
    auto project = std::make_shared<original::TProject>();
    project->SetProjectId(projectId);
    keepFolderFree(projects_, *project);
    projects_.push_back(project);
    return project.get();
}

void TOriginalManager::RemoveProject(int32_t projectId)
{
    for (auto it = projects_.begin(); it != projects_.end(); ++it) {
        if ((*it)->GetProjectId() == projectId) {
            (*it)->DeleteStoredFiles();
            projects_.erase(it);
            return;
        }
    }
}

original::TProject* TOriginalManager::FindProject(int32_t projectId) const
{
    for (const auto& project : projects_) {
        if (project->GetProjectId() == projectId)
            return project.get();
    }
    return nullptr;
}

original::TSite* TOriginalManager::FindSiteRecord(int32_t siteId) const
{
    for (const auto& project : projects_) {
        if (original::TBoring* boring = project->FindBoring(siteId))
            return boring;
        if (original::TSite* site = project->FindSite(siteId))
            return site;
    }
    return nullptr;
}

original::TBoring* TOriginalManager::FindBoring(int32_t siteId) const
{
    for (const auto& project : projects_) {
        if (original::TBoring* boring = project->FindBoring(siteId))
            return boring;
    }
    return nullptr;
}

original::TTest* TOriginalManager::ScanForTest(int32_t siteId, int32_t testDataId) const
{
    for (const auto& project : projects_) {
        for (int i = 0; i < project->GetBoringCount(); ++i) {
            original::TBoring* boring = project->GetBoring(i);
            // Unlike FindBoring, the scan goes on after a record of that site id without the test,
            // since a boring and a site, or several projects, may carry the same id.
            if (boring->GetSiteId() != siteId)
                continue;
            if (original::TTest* test = boring->FindTestByDataId(testDataId))
                return test;
        }
        for (int i = 0; i < project->GetSiteCount(); ++i) {
            original::TSite* site = project->GetSite(i);
            if (site->GetSiteId() != siteId)
                continue;
            if (original::TTest* test = site->FindTestByDataId(testDataId))
                return test;
        }
    }
    return nullptr;
}

namespace {

uint64_t testKey(int32_t siteId, int32_t testDataId)
{
    // Each id goes through uint32_t first: a negative test data id widened directly would fill the
    // upper half with ones and cover the site id. Site 3 with test data 7 gives
    // 0x0000000300000007.
    return (uint64_t(uint32_t(siteId)) << 32) | uint32_t(testDataId);
}

} // namespace

namespace {

QString sampleKeyOf(const original::TSite* site, const QString& code, int32_t sampleId)
{
    // The site's address in hexadecimal, the sample id and the code, with a control character
    // between them. The code comes last because it is free text: the two numbers before it cannot
    // contain the separator, so no code can make two different keys alike.
    return QString::number(reinterpret_cast<quintptr>(site), 16) + u'\x1f' + QString::number(sampleId) + u'\x1f' + code;
}

} // namespace

void TOriginalManager::IndexTest(const original::TTest* test, int position) const
{
    // The keys are kept with the test because UnindexTest runs after the test has changed, when
    // its old keys can no longer be read from it.
    TRecordKeys keys;
    keys.xmlName = ArchiveNameOf(test->GetXmlFile());
    keys.pdfName = ArchiveNameOf(test->GetPdfFile());
    keys.sampleKey = sampleKeyOf(test->GetOwner(), test->GetCode(), test->GetSampleId());
    keys.position = position;
    testsByName_[keys.xmlName].push_back(test);
    if (keys.pdfName != keys.xmlName)
        testsByName_[keys.pdfName].push_back(test);
    // In the record's order: a record that changed keeps its place.
    std::vector<TTestOfSample>& list = testsBySample_[keys.sampleKey];
    // Lists stay sorted by position within the site: position 3 goes between 2 and 5, so
    // FindTestsOfSamples can copy a single list without sorting.
    const auto at = std::lower_bound(list.begin(), list.end(), position,
                                     [](const TTestOfSample& item, int value) { return item.position < value; });
    list.insert(at, TTestOfSample{test, position});
    indexedTests_[test] = std::move(keys);
}

void TOriginalManager::UnindexTest(const original::TTest* test) const
{
    const auto found = indexedTests_.find(test);
    if (found == indexedTests_.end())
        return;
    const TRecordKeys& keys = found->second;
    for (const QString& name : {keys.xmlName, keys.pdfName}) {
        const auto list = testsByName_.find(name);
        if (list != testsByName_.end())
            std::erase(list.value(), test);
    }
    const auto list = testsBySample_.find(keys.sampleKey);
    if (list != testsBySample_.end())
        std::erase_if(list.value(), [test](const TTestOfSample& item) { return item.test == test; });
    indexedTests_.erase(found);
}

void TOriginalManager::UpdateRecordIndex() const
{
    if (recordIndexMade_ && recordIndexGeneration_ == keyGeneration)
        return;
    // Only one record changed since the index was made: it alone is indexed
    // again, when it is one of this manager's, listed by its site record.
    if (recordIndexMade_ && soleChanged && recordIndexGeneration_ >= soleSince) {
        const original::TTest* test = soleChanged;
        const original::TSite* site = test->GetOwner();
        bool ours = site && indexedSites_.count(site) > 0;
        if (site && !ours) {
            // A site record added since: ours when its project lists it.
            for (const auto& project : projects_) {
                if (project.get() != site->GetOwner())
                    continue;
                for (int i = 0; i < project->GetBoringCount() && !ours; ++i)
                    ours = project->GetBoring(i) == site;
                for (int i = 0; i < project->GetSiteCount() && !ours; ++i)
                    ours = project->GetSite(i) == site;
            }
            if (ours)
                indexedSites_[site] = true;
        }
        int position = -1;
        if (ours) {
            const auto found = indexedTests_.find(test);
            if (found != indexedTests_.end()) {
                position = found->second.position;
            } else {
                // A new record is the last of its site record.
                const int count = site->GetTestCount();
                if (count > 0 && site->GetTest(count - 1) == test)
                    position = count - 1;
            }
        }
        // A test of another manager counts as dealt with, so that manager's edits move this
        // index's generation on without a build. A test without a site is treated alike.
        bool listed = !ours; // another manager's record changes nothing here
        // The position is checked against the site's list before use. When the test no longer
        // stands there, or a new test is not the last, nothing is patched and the full build below
        // runs.
        if (ours && position >= 0 && position < site->GetTestCount() && site->GetTest(position) == test) {
            UnindexTest(test);
            IndexTest(test, position);
            listed = true;
        }
        if (listed) {
            recordIndexGeneration_ = keyGeneration;
            return;
        }
    }
    ++recordIndexBuilds;
    testsByName_.clear();
    testsBySample_.clear();
    indexedTests_.clear();
    indexedSites_.clear();
    const auto addSite = [this](const original::TSite* site) {
        indexedSites_[site] = true;
        for (int t = 0; t < site->GetTestCount(); ++t)
            IndexTest(site->GetTest(t), t);
    };
    for (const auto& project : projects_) {
        for (int i = 0; i < project->GetBoringCount(); ++i)
            addSite(project->GetBoring(i));
        for (int i = 0; i < project->GetSiteCount(); ++i)
            addSite(project->GetSite(i));
    }
    recordIndexGeneration_ = keyGeneration;
    recordIndexMade_ = true;
}

qint64 TOriginalManager::RecordIndexBuilds()
{
    return recordIndexBuilds;
}

bool TOriginalManager::IsStoredByAnotherTest(const QString& entry, const original::TTest* self) const
{
    UpdateRecordIndex();
    // The last name part only narrows the choice: files of the same name in other folders share
    // this list, so StoresAt then compares the whole entry. The test given as self is passed over
    // and may store its own file again.
    const auto list = testsByName_.constFind(ArchiveNameOf(entry));
    if (list == testsByName_.cend())
        return false;
    for (const original::TTest* test : list.value()) {
        if (test != self && test->StoresAt(entry))
            return true;
    }
    return false;
}

void TOriginalManager::FindTestsOfEntry(const original::TSite* site, const QString& entry,
                                        std::vector<TTestOfSample>& found) const
{
    found.clear();
    if (!site || entry.isEmpty())
        return;
    UpdateRecordIndex();
    const auto list = testsByName_.constFind(ArchiveNameOf(entry));
    if (list == testsByName_.cend())
        return;
    for (const original::TTest* test : list.value()) {
        if (test->GetOwner() != site || test->GetXmlEntry() != entry)
            continue;
        const auto keys = indexedTests_.find(test);
        if (keys != indexedTests_.end())
            found.push_back(TTestOfSample{test, keys->second.position});
    }
    // A test indexed again is put at the end of its name list, so that list need not follow the
    // site's order and the found tests are sorted.
    std::sort(found.begin(), found.end(),
              [](const TTestOfSample& a, const TTestOfSample& b) { return a.position < b.position; });
}

void TOriginalManager::FindTestsOfSamples(const original::TSite* site, const QString& code,
                                          const std::vector<int32_t>& sampleIds, std::vector<TTestOfSample>& withSample,
                                          std::vector<TTestOfSample>& withoutSample) const
{
    withSample.clear();
    withoutSample.clear();
    UpdateRecordIndex();
    // Each id brings its own sorted list, so the joined result is sorted again afterwards. An id
    // given twice brings its tests twice.
    for (const int32_t id : sampleIds) {
        const auto list = testsBySample_.constFind(sampleKeyOf(site, code, id));
        if (list != testsBySample_.cend())
            withSample.insert(withSample.end(), list.value().begin(), list.value().end());
    }
    std::sort(withSample.begin(), withSample.end(),
              [](const TTestOfSample& a, const TTestOfSample& b) { return a.position < b.position; });
    const auto list = testsBySample_.constFind(sampleKeyOf(site, code, quarn::NoValueInt));
    if (list != testsBySample_.cend())
        withoutSample = list.value();
}

original::TTest* TOriginalManager::FindTest(int32_t siteId, int32_t testDataId) const
{
    if (testIndexGeneration_ != recordGeneration || !testIndexMade_) {
        // Made in the order of the scan, so the first record of a key wins.
        testIndex_.clear();
        const auto addTests = [this](const original::TSite* site) {
            for (int t = 0; t < site->GetTestCount(); ++t) {
                original::TTest* test = site->GetTest(t);
                testIndex_.try_emplace(testKey(site->GetSiteId(), test->GetTestDataId()), test);
            }
        };
        for (const auto& project : projects_) {
            for (int i = 0; i < project->GetBoringCount(); ++i)
                addTests(project->GetBoring(i));
            for (int i = 0; i < project->GetSiteCount(); ++i)
                addTests(project->GetSite(i));
        }
        testIndexGeneration_ = recordGeneration;
        testIndexMade_ = true;
    }
    const auto found = testIndex_.find(testKey(siteId, testDataId));
    if (found != testIndex_.end()) {
        original::TTest* test = found->second;
        // A changed site id or data id does not raise recordGeneration, so a hit is believed only
        // when both ids still match.
        if (test->GetTestDataId() == testDataId && test->GetOwner() && test->GetOwner()->GetSiteId() == siteId)
            return test;
    }
    // A reference changed since the index was made: the scan answers, and
    // the index is made again next time when it was wrong.
    original::TTest* test = ScanForTest(siteId, testDataId);
    // A scan that finds the test proves the index wrong and has it built next time. A scan that
    // finds none leaves the index alone, so asking repeatedly for an unknown id costs a scan each
    // time but no build.
    if (test)
        testIndexMade_ = false;
    return test;
}

bool TOriginalManager::ReadBoringLog(int32_t siteId, quarn::TBoringLog& log) const
{
    const original::TBoring* boring = FindBoring(siteId);
    return boring && GetCurrentDataManager()->ReadBoringLogEntry(boring->GetXmlEntry(), log);
}

std::shared_ptr<const quarn::TBoringLog> TOriginalManager::ReadSharedBoringLog(int32_t siteId) const
{
    const original::TBoring* boring = FindBoring(siteId);
    return boring ? GetCurrentDataManager()->ReadSharedBoringLogEntry(boring->GetXmlEntry()) : nullptr;
}

bool TOriginalManager::ExtractBoringXml(int32_t siteId, QString& path) const
{
    const original::TBoring* boring = FindBoring(siteId);
    return boring && GetCurrentDataManager()->ExtractEntryToTemp(boring->GetXmlEntry(), path);
}

bool TOriginalManager::ExtractBoringPdf(int32_t siteId, QString& path) const
{
    const original::TBoring* boring = FindBoring(siteId);
    return boring && GetCurrentDataManager()->ExtractEntryToTemp(boring->GetPdfEntry(), path);
}

// Each read of a stored sheet names it in the open's report, if one is
// open, when it fails (TStoredSheetRead).

bool TOriginalManager::ReadTestXml(int32_t siteId, int32_t testDataId, quarn::TXmlData& document) const
{
    const original::TTest* test = FindTest(siteId, testDataId);
    if (!test)
        return false;
    // Made before the read and told its outcome through Finish, so a failed read can be tied to
    // its test. An unknown test returns earlier and never gets this far.
    TStoredSheetRead read(test);
    return read.Finish(GetCurrentDataManager()->ParseXmlEntry(test->GetXmlEntry(), document));
}

std::shared_ptr<quarn::TXmlData> TOriginalManager::ReadSharedTestXml(int32_t siteId, int32_t testDataId) const
{
    const original::TTest* test = FindTest(siteId, testDataId);
    if (!test)
        return nullptr;
    TStoredSheetRead read(test);
    std::shared_ptr<quarn::TXmlData> sheet = GetCurrentDataManager()->ParsedXmlEntry(test->GetXmlEntry());
    read.Finish(sheet != nullptr);
    return sheet;
}

bool TOriginalManager::ReadTestElementText(const original::TTest* test, const QString& elementName, QString& text) const
{
    text.clear();
    // No test is not an error here: the text is empty and the answer true. A failed read gives the
    // same, so the return value does not tell the two apart.
    if (!test)
        return true;
    TStoredSheetRead read(test);
    QStringList texts;
    if (read.Finish(GetCurrentDataManager()->ReadEntryList(test->GetXmlEntry(), QStringList{elementName}, texts)))
        text = texts.constFirst();
    return true;
}

bool TOriginalManager::ReadTestList(const original::TTest* test, const QStringList& elementNames,
                                    QStringList& texts) const
{
    texts.clear();
    // Here no test is a failure, unlike in ReadTestElementText, and the outcome of the read
    // decides the answer.
    if (!test)
        return false;
    TStoredSheetRead read(test);
    return read.Finish(GetCurrentDataManager()->ReadEntryList(test->GetXmlEntry(), elementNames, texts));
}
