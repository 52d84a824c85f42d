#include "organize/Organizemanager.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Listfile.h"
#include "document/Projectsitemanager.h"
#include "document/Testdatamanager.h"
#include "foundation/Idmanager.h"
#include "organize/Standintest.h"
#include "organize/Testcodes.h"
#include "platform/Messageservice.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

const QString kFolder = QStringLiteral("organize/");
const QString kListName = QStringLiteral("_organize_list.xml");

struct TTestClassRow {
    // Already folded. classOfKind compares it exactly, so a raw kind has to go through FoldedKind
    // before the look-up.
    int32_t kind;
    const char16_t* code;
    const char16_t* element;
    const char16_t* name;
    organize::ecTestType type;
};

using organize::ecTestType;

// The 28 classes by folded kind: the code each class carries as its own,
// its element (and entry) name, its name and its test type.
constexpr std::array<TTestClassRow, 28> kClasses{{
    {2, u"A1202", u"particle_density_test", u"土粒子の密度試験", ecTestType::labo},
    {3, u"A1203", u"water_content_test", u"含水比試験", ecTestType::labo},
    {4, u"A1204", u"particle_size_test", u"粒度試験", ecTestType::labo},
    {6, u"A1223", u"fine_fraction_content_test", u"細粒分含有率試験", ecTestType::labo},
    {7, u"A1205", u"liquid_plastic_limit_test", u"液性限界・塑性限界試験", ecTestType::labo},
    {9, u"A1209", u"shrinkage_constant_test", u"収縮定数試験", ecTestType::labo},
    {10, u"B0151", u"water_retention_test", u"保水性試験", ecTestType::labo},
    {11, u"A1224", u"min_max_density_test", u"最小密度・最大密度試験", ecTestType::labo},
    {12, u"A1225", u"wet_density_test", u"湿潤密度試験", ecTestType::labo},
    {13, u"B0211", u"ph_electrical_conductivity_test", u"pH・電気伝導率試験", ecTestType::labo},
    {15, u"A1226", u"ignition_loss_test", u"強熱減量試験", ecTestType::labo},
    {16, u"B0231", u"organic_carbon_content_test", u"有機炭素含有率試験", ecTestType::labo},
    {17, u"B0241", u"water_soluble_component_test", u"水溶性成分試験", ecTestType::labo},
    {18, u"B0051", u"engineering_classification_test", u"地盤材料の工学的分類", ecTestType::labo},
    {19, u"A1218", u"room_permeability_test", u"室内透水試験", ecTestType::labo},
    {20, u"A1217", u"consolidation_test", u"圧密試験", ecTestType::labo},
    {22, u"A1216", u"uniaxial_compression_test", u"一軸圧縮試験", ecTestType::labo},
    {23, u"B0521", u"triaxial_compression_test", u"三軸圧縮試験", ecTestType::labo},
    {30, u"B0560", u"shear_test", u"せん断試験", ecTestType::labo},
    {33, u"A1210", u"compaction_test", u"突固めによる土の締固め試験", ecTestType::labo},
    {34, u"A1228", u"room_cone_index_test", u"締め固めた土のコーン指数試験", ecTestType::labo},
    {35, u"A1211", u"room_cbr_test", u"CBR試験", ecTestType::labo},
    {36, u"A1219", u"spt", u"標準貫入試験", ecTestType::sounding},
    {37, u"B1122", u"ps", u"PS検層", ecTestType::sounding},
    {38, u"B1323", u"lugeon", u"ルジオン試験", ecTestType::site},
    {42, u"B1531", u"pore_loading", u"孔内載荷試験", ecTestType::site},
    {45, u"B1314", u"permeability", u"現場透水試験", ecTestType::site},
    {52, u"B1521", u"plate_loading", u"平板載荷試験", ecTestType::sounding},
}};

// Does no folding itself. The kinds have gaps, so a number between two rows, such as 5, gives null
// and callers must check.
const TTestClassRow* classOfKind(int32_t foldedKind)
{
    for (const auto& row : kClasses) {
        if (row.kind == foldedKind)
            return &row;
    }
    return nullptr;
}

// Compares the characters, case included, not the pointers. Null means that the element belongs to
// no class of the table.
const TTestClassRow* classOfElement(QStringView element)
{
    for (const auto& row : kClasses) {
        if (QStringView(row.element) == element)
            return &row;
    }
    return nullptr;
}

std::array<TTestFactory, kClasses.size()>& factories()
{
    static std::array<TTestFactory, kClasses.size()> table;
    return table;
}

// The row must be a reference or pointer into kClasses itself, since the index is the distance
// from its start: the row of kind 6 is the fourth and gives 3. A copied row would give a
// meaningless index.
size_t indexOfClass(const TTestClassRow* row)
{
    return static_cast<size_t>(row - kClasses.data());
}

std::shared_ptr<organize::TBasicTest> makeTest(const TTestClassRow& row)
{
    if (const TTestFactory& factory = factories()[indexOfClass(&row)])
        return factory();
    return std::make_shared<organize::TStandInTest>(QString::fromUtf16(row.element), QString::fromUtf16(row.name),
                                                    QString::fromUtf16(row.code), row.type);
}

// A new test of the class, ready to read or to take in.
std::shared_ptr<organize::TBasicTest> initializedTest(const TTestClassRow& row)
{
    // A registered factory may return null, which is passed on to the caller uninitialized.
    std::shared_ptr<organize::TBasicTest> test = makeTest(row);
    if (test)
        test->Initialize();
    return test;
}

} // namespace

// Members are built in the order of the class definition, so laboTestSetting receives this manager
// before document_ is set. Its constructor must not ask the manager for the document.
TOrganizeManager::TOrganizeManager(TDataManager* document) : laboTestSetting(this), document_(document) {}

// The kept entries are copied too, so that a save of the copy still lists them. The tests are
// cloned rather than shared, because an edit in one document would otherwise show in the other.
// Load warnings are not carried over.
TOrganizeManager::TOrganizeManager(TDataManager* document, const TOrganizeManager& source)
    : laboTestSetting(this, source.laboTestSetting), document_(document), keptItems_(source.keptItems_)
{
    tests_.reserve(source.tests_.size());
    for (const auto& test : source.tests_)
        tests_.push_back(test->Clone());
}

TOrganizeManager::~TOrganizeManager() = default;

std::shared_ptr<TOrganizeRegistry> TOrganizeManager::Clone(TDataManager* document) const
{
    return std::make_shared<TOrganizeManager>(document, *this);
}

// Forgetting the kept entries has two effects: the next save no longer lists them, and tests of
// their classes can be made again. The load warnings stay.
void TOrganizeManager::Clear()
{
    tests_.clear();
    keptItems_.clear();
    toldKept_.clear();
}

// The registry keeps ownership, and the pointer lasts only while the test stays in the list. The
// range is checked before the cast because a negative index would turn into a huge unsigned one.
organize::TBasicTest* TOrganizeManager::GetTest(int index) const
{
    return index >= 0 && index < GetTestCount() ? tests_[static_cast<size_t>(index)].get() : nullptr;
}

bool TOrganizeManager::IsKnownCode(const QString& code) const
{
    return organize::IsKnownCode(code);
}

// The list is walked in place, so a test must not add or remove tests of this registry while it
// handles the change.
void TOrganizeManager::BroadcastSiteChanged(int changeKind, int32_t siteId)
{
    for (const auto& test : tests_)
        test->OnSiteChanged(changeKind, siteId);
}

void TOrganizeManager::DeleteDataOfSite(int32_t siteId)
{
    // The id is resolved in this registry's own document. Without a document, a site manager or a
    // site of that id, nothing is deleted.
    TProjectSiteManager* sites = document_ ? GetProjectSiteManager(document_) : nullptr;
    if (TSite* site = sites ? sites->FindSite(siteId) : nullptr)
        DeleteDataOfSite(site);
}

void TOrganizeManager::DeleteDataOfSite(TSite* site)
{
    for (const auto& test : tests_)
        test->DeleteDataOfSite(site);
}

int32_t TOrganizeManager::KindFromCode(const QString& code)
{
    return organize::KindFromCode(code);
}

int32_t TOrganizeManager::FoldedKind(int32_t kind)
{
    return organize::FoldedKind(kind);
}

QString TOrganizeManager::CodeFromShortName(const QString& name)
{
    return organize::CodeFromShortName(name);
}

std::shared_ptr<organize::TBasicTest> TOrganizeManager::FindTestByKind(int32_t kind) const
{
    for (const auto& test : tests_) {
        if (test->GetKind() == kind)
            return test;
    }
    return nullptr;
}

std::shared_ptr<organize::TBasicTest> TOrganizeManager::FindTestByFoldedKind(int32_t kind) const
{
    const int32_t folded = organize::FoldedKind(kind);
    for (const auto& test : tests_) {
        if (organize::FoldedKind(test->GetKind()) == folded)
            return test;
    }
    return nullptr;
}

std::shared_ptr<organize::TBasicTest> TOrganizeManager::GetTestByCode(const QString& code) const
{
    const int32_t kind = organize::KindFromCode(code);
    // Without this stop an unknown code would be folded and could match a held test whose own kind
    // is unknown as well.
    if (kind == organize::UnknownTestKind)
        return nullptr;
    return FindTestByFoldedKind(kind);
}

bool TOrganizeManager::HasTest(const QString& code) const
{
    return GetTestByCode(code) != nullptr;
}

std::shared_ptr<organize::TBasicTest> TOrganizeManager::CreateTest(const QString& code) const
{
    const TTestClassRow* row = classOfKind(organize::FoldedKind(organize::KindFromCode(code)));
    return row ? initializedTest(*row) : nullptr;
}

QString TOrganizeManager::KeptEntryRefusal(const QString& code) const
{
    const int32_t kind = organize::KindFromCode(code);
    // An unknown code, or one without a class, is not refused here; CreateTest answers it with
    // null.
    const TTestClassRow* row = kind == organize::UnknownTestKind ? nullptr : classOfKind(organize::FoldedKind(kind));
    if (!row)
        return QString();
    // The save writes a test of the class into this entry; a kept entry of
    // the class under another name would stand beside it as a second test
    // of one kind, which an open leaves out.
    const QString entry = QString::fromUtf16(row->element) + QStringLiteral(".xml");
    // Either match is enough. For the water content class, a kept water_content_test.xml collides
    // whatever its root name, and so does a kept entry of any other file name whose root is
    // water_content_test.
    for (const TKeptListItem& kept : keptItems_) {
        if (kept.item.fileName == entry || classOfElement(kept.item.rootName) == row)
            return QStringLiteral(
                       "試験「%1」は追加できません。プロジェクトファイルの %2%3 "
                       "は開いたときに読み込める上限を超えていたため読み込めず、変更せずにそのまま残しています。"
                       "新しく作ると保存でその項目が上書きされ失われます")
                .arg(QString::fromUtf16(row->name), kFolder, kept.item.fileName);
    }
    return QString();
}

// The result is true at every refusal, not just when the message is shown, so callers can rely on
// it to stop.
bool TOrganizeManager::TellKeptRefusal(const QString& code)
{
    const QString refusal = KeptEntryRefusal(code);
    if (refusal.isEmpty())
        return false;
    // The insertion reports success only for a kind not yet in the set. The kind is folded first,
    // so different codes of one class share a single message.
    if (toldKept_.insert(organize::FoldedKind(organize::KindFromCode(code))).second)
        quarn::platform::messageService().showMessage(refusal, QString(), quarn::platform::MessageIcon::Warning);
    return true;
}

// A test already held is returned before any refusal is considered. The pointer stays owned by the
// registry and survives later additions, since growing the list moves the shared pointers and not
// the tests.
organize::TBasicTest* TOrganizeManager::GetOrCreateTest(const QString& code)
{
    if (std::shared_ptr<organize::TBasicTest> test = GetTestByCode(code))
        return test.get();
    if (TellKeptRefusal(code))
        return nullptr;
    std::shared_ptr<organize::TBasicTest> test = CreateTest(code);
    if (!test)
        return nullptr;
    tests_.push_back(test);
    return test.get();
}

// Names and codes are parallel lists: entry i of both must describe the same kind. A kind whose
// entry was kept unread is still offered here and is refused in GetOrCreateTest.
void TOrganizeManager::ListAddableTests(QStringList& list) const
{
    list.clear();
    const QStringList& names = organize::OfferedShortNames();
    const QStringList& codes = organize::OfferedCodes();
    for (int i = 0; i < codes.size(); ++i) {
        if (!HasTest(codes[i]))
            list.append(names[i]);
    }
}

// Ends in one of three ways: a test; null with limit filled and no warning added; or null with a
// warning added. Without limit, a read stopped by a ceiling is reported like any unreadable entry.
// Only a missing document gives null silently.
std::shared_ptr<organize::TBasicTest> TOrganizeManager::LoadTest(const QString& fileName, const QString& rootName,
                                                                 QString* limit)
{
    if (!document_)
        return nullptr;
    // The test is made before the parse, of the class its element names, so
    // that one that reads its rows as they are parsed can; the code read
    // after it must name the same class.
    const TTestClassRow* const byElement = classOfElement(rootName);
    // Null for an element outside the table. The parse then runs without a row reader, and the
    // test is made from the code afterwards.
    std::shared_ptr<organize::TBasicTest> madeBefore = byElement ? initializedTest(*byElement) : nullptr;
    quarn::TXmlData xml;
    xml.ReadAsParsed(madeBefore ? madeBefore->RowsAsParsed() : nullptr);
    QString stoppedBy;
    quarn::TXmlNode* element = document_->ReadXmlEntry(kFolder, fileName, xml, rootName, stoppedBy);
    // Detaches the row reader before the test it came from can be given up below.
    xml.ReadAsParsed(nullptr);
    if (!element && limit && !stoppedBy.isEmpty()) {
        *limit = stoppedBy;
        return nullptr;
    }
    if (!element) {
        loadWarnings_.append(QStringLiteral("%1%2 を読み込めないため試験を読み飛ばしました").arg(kFolder, fileName));
        return nullptr;
    }
    quarn::TXmlNode* code = element->FindChild(QStringLiteral("code"));
    if (!code) {
        loadWarnings_.append(
            QStringLiteral("%1%2 に試験コードがないため試験を読み飛ばしました").arg(kFolder, fileName));
        return nullptr;
    }
    // The early test is used only if the code leads to the same table row as the element; it may
    // already hold rows from the parse. Otherwise a new test is made from the code. A root of spt
    // with the water content code gives a water content test, which the element name check below
    // turns away.
    std::shared_ptr<organize::TBasicTest> test =
        madeBefore && classOfKind(organize::FoldedKind(organize::KindFromCode(code->text))) == byElement
            ? madeBefore
            : CreateTest(code->text);
    if (!test) {
        loadWarnings_.append(QStringLiteral("%1%2 の試験コード「%3」は扱えないため試験を読み飛ばしました")
                                 .arg(kFolder, fileName, code->text));
        return nullptr;
    }
    // A save names both the entry and its root after the test's element name, so an entry accepted
    // under another name would be written back elsewhere.
    if (element->name != test->GetElementName()) {
        loadWarnings_.append(
            QStringLiteral("%1%2 の要素名「%3」が試験コード「%4」の要素名「%5」と異なるため試験を読み飛ばしました")
                .arg(kFolder, fileName, element->name, code->text, test->GetElementName()));
        return nullptr;
    }
    // Whatever was noted while the test was made is dropped, so that only warnings of this read
    // reach the user.
    test->LoadWarnings().clear();
    // xml goes when this returns.
    test->SetElementDroppedAfterRead(true);
    const bool read = test->LoadElement(element);
    // Reset before the result is looked at, because the flag holds for this one read only.
    test->SetElementDroppedAfterRead(false);
    if (!read) {
        loadWarnings_.append(QStringLiteral("%1%2 を読み込めないため試験を読み飛ばしました").arg(kFolder, fileName));
        return nullptr;
    }
    // Moved, not just copied: left in the test, the same lines could be reported a second time.
    // After a failed read they go with the test, and one general line replaces them.
    loadWarnings_.append(test->LoadWarnings());
    test->LoadWarnings().clear();
    return test;
}

// The list is read before anything is cleared, so a failure leaves the present tests, kept entries
// and warnings as they were. Once the list is read the result is true, however many of its tests
// are left out.
bool TOrganizeManager::LoadFromArchive()
{
    std::vector<TListFileItem> items;
    std::vector<int> passedOver;
    if (!document_ || !ReadListFile(document_, kFolder, kListName, QStringLiteral("tests"), QStringLiteral("test"),
                                    items, &passedOver))
        return false;
    tests_.clear();
    loadWarnings_.clear();
    // A listed test without its entry name or element name names nothing
    // that could be read; the user hears of it like any other lost test.
    for (int position : passedOver)
        loadWarnings_.append(
            QStringLiteral("%1%2 の %3 番目の試験は filename または root_name がないため読み飛ばしました")
                .arg(kFolder, kListName, QString::number(position)));
    keptItems_.clear();
    toldKept_.clear();
    // Where each test stands among those read and those kept.
    std::size_t placed = 0;
    // Only accepted and kept entries advance the place; skipped ones do not. For a list of test,
    // damaged, too large, test, the kept entry gets place 1, and the second test advances the
    // count to 3.
    for (const TListFileItem& item : items) {
        QString limit;
        std::shared_ptr<organize::TBasicTest> test = LoadTest(item.fileName, item.rootName, &limit);
        if (!test && !limit.isEmpty()) {
            // A test larger than this program reads is not lost with the
            // next save: its entry stays, listed where it was.
            const TTestClassRow* row = classOfElement(item.rootName);
            const QString name = row ? QString::fromUtf16(row->name) : item.rootName;
            loadWarnings_.append(QStringLiteral("試験「%1」(%2%3)は読み込める上限を超えるため読み込みませんでした(%4)。"
                                                "保存してもその項目は一覧の同じ位置にそのまま残ります")
                                     .arg(name, kFolder, item.fileName, limit));
            keptItems_.push_back({placed++, item});
            continue;
        }
        // LoadTest has already added the warning for this entry.
        if (!test)
            continue;
        // Two entries of one class would both be saved under one entry name,
        // and the second could never be found.
        if (FindTestByFoldedKind(test->GetKind())) {
            loadWarnings_.append(
                QStringLiteral("%1%2 は同じ種類の試験がすでにあるため読み飛ばしました").arg(kFolder, item.fileName));
            continue;
        }
        tests_.push_back(test);
        ++placed;
    }
    return true;
}

// Stops at the first failure, and entries written until then are not taken back. The list is
// written last, so it names no test whose entry failed to be written.
bool TOrganizeManager::SaveToArchive()
{
    if (!document_)
        return false;
    std::vector<TListFileItem> items;
    for (const auto& test : tests_) {
        quarn::TXmlData xml(true);
        // A test of thousands of rows is written row by row as it is built
        // (the rows say when), not built whole and read back from memory
        // long out of the cache.
        document_->BeginXmlEntry(xml);
        if (!test->Save(xml.GetRoot()))
            return false;
        // Unique within the folder because the registry holds one test per class; the sounding
        // test spt goes to organize/spt.xml.
        const QString fileName = test->GetElementName() + QStringLiteral(".xml");
        // xml goes when this pass of the loop ends.
        xml.ReleaseTreeOnceWritten();
        if (!document_->WriteXmlEntry(kFolder, fileName, xml, QStringLiteral("試験「%1」").arg(test->GetName())))
            return false;
        items.push_back({fileName, test->GetElementName()});
    }
    // The kept entries go back to their places, in order.
    PlaceKeptItems(items, keptItems_);
    return WriteListFile(document_, kFolder, kListName, QStringLiteral("tests"), QStringLiteral("test"), items);
}

// Works on the current document and its managers, not on document_, so the test should belong to
// the current document. A null test still rebuilds and marks the document modified, but nothing is
// broadcast.
void TOrganizeManager::NotifyTestChanged(organize::TBasicTest* test)
{
    // Comes before the broadcast so that a sheet recalculating on it finds the test data already
    // rebuilt.
    if (TTestDataManager* testData = GetCurrentTestDataManager())
        testData->RebuildForTest(test);
    // An edited test is unsaved work: closing and opening ask first.
    TDataManager* document = GetCurrentDataManager();
    if (document)
        document->SetModified(true);
    // The one road by which a stored edit reaches the calculation sheets:
    // the sheets that read this test listen for its name.
    if (!test)
        return;
    // Just one of the two routes runs, so a listener reached by both is not told twice. The id
    // manager serves when there is no document or it has no calculation registry.
    if (TCalcRegistry* calcs = document ? document->GetCalcRegistry() : nullptr)
        calcs->BroadcastTestChanged(test->GetName());
    else if (TIdManager* ids = GetCurrentIdManager())
        ids->Broadcast(2, test->GetName());
}

// Replaces any earlier factory of the kind. Tests already made keep the class they have, so
// registration belongs before the documents are opened.
bool TOrganizeManager::RegisterTestFactory(int32_t foldedKind, TTestFactory factory)
{
    const TTestClassRow* row = classOfKind(foldedKind);
    if (!row)
        return false;
    factories()[indexOfClass(row)] = std::move(factory);
    return true;
}

// Returns a copy, which a caller can hold and register again later. An empty result does not tell
// a kind without a factory from one outside the table.
TTestFactory TOrganizeManager::GetTestFactory(int32_t foldedKind)
{
    const TTestClassRow* row = classOfKind(foldedKind);
    return row ? factories()[indexOfClass(row)] : TTestFactory();
}

bool TOrganizeManager::HasTestFactory(int32_t foldedKind)
{
    const TTestClassRow* row = classOfKind(foldedKind);
    return row && factories()[indexOfClass(row)] != nullptr;
}

// The bare name without the .xml ending; empty for a kind outside the table.
QString TOrganizeManager::ElementNameOfKind(int32_t foldedKind)
{
    const TTestClassRow* row = classOfKind(foldedKind);
    return row ? QString::fromUtf16(row->element) : QString();
}

TOrganizeManager* GetCurrentOrganizeManager()
{
    return GetOrganizeManager(GetCurrentDataManager());
}

TOrganizeManager* GetOrganizeManager(TDataManager* document)
{
    return document ? dynamic_cast<TOrganizeManager*>(document->GetOrganizeRegistry()) : nullptr;
}
