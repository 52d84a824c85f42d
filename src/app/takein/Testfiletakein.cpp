#include "app/takein/Testfiletakein.h"

#include "app/takein/Deliveryplace.h"
#include "boringlog/Boringlog.h"
#include "boringlog/Groundtestindex.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Perfilemessages.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "exchange/Beddocument.h"
#include "exchange/Testdatasummary.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Testcodes.h"
#include "platform/Deliveredpath.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"
#include "platform/Messageservice.h"
#include "platform/Textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

namespace takein {

namespace {

const QString kBoringLogKind = QStringLiteral("ボーリング情報");

// Said of one sheet, which a folder or index may list by the thousand.
void showMessage(const QString& text, TPerFileKind kind = TPerFileKind::NotRead)
{
    TPerFileMessages::Show(text, kind);
}

bool hasNoDepths(const quarn::TTestDataIndex& summary)
{
    return summary.top_depth.IsNoValue() && summary.bottom_depth.IsNoValue();
}

bool isEmptyRange(const quarn::TDepth& top, const quarn::TDepth& bottom)
{
    return top.IsNoValue() || bottom.IsNoValue();
}

// Whether a test record other than self names the entry.
bool isEntryOfAnotherRecord(TDataManager* document, const QString& entry, const original::TTest* self)
{
    return document->GetOriginalManager()->IsStoredByAnotherTest(entry, self);
}

QString numberedName(const QString& name, int number)
{
    const int dot = name.lastIndexOf(u'.');
    const QString suffix = u'_' + QString::number(number);
    if (dot < 0)
        return name + suffix;
    return name.left(dot) + suffix + name.mid(dot);
}

} // namespace

QString DeliveredSheetName(const QString& storedName)
{
    static const QRegularExpression numbered(QStringLiteral("^(.*)_[0-9]+(\\.[^.]*)?$"));
    const QRegularExpressionMatch match = numbered.match(storedName);
    return match.hasMatch() ? match.captured(1) + match.captured(2) : storedName;
}

namespace {

// A new record does not take over the stored file of another record (a
// second delivery with a sheet of the same name): it gets the first free
// name with "_2", "_3", ... before the extension (DeliveredSheetName undoes
// it).
template <typename Set, typename Get>
void setFreeName(TDataManager* document, original::TTest* test, const QString& name, Set set, Get get)
{
    (test->*set)(name);
    for (int number = 2; isEntryOfAnotherRecord(document, (test->*get)(), test); ++number)
        (test->*set)(numberedName(name, number));
}

QString withRange(const QString& number, const quarn::TDepth& top, const quarn::TDepth& bottom, QChar tilde = u'～')
{
    return number + u'(' + top.GetText() + tilde + bottom.GetText() + u')';
}

// Whether a sample of the plain number at this range is the plain-named
// one: no plain sample yet, a range missing, or the ranges overlap.
bool isPlainAt(const quarn::TDepth& top, const quarn::TDepth& bottom, const quarn::TDepth* plainTop,
               const quarn::TDepth* plainBottom)
{
    return !plainTop || isEmptyRange(top, bottom) || isEmptyRange(*plainTop, *plainBottom) ||
           organize::TBasicTest::DepthRangesOverlap(top, bottom, *plainTop, *plainBottom);
}

// The name the sample rule gives, without making anything.
QString sampleNameByRange(TDataManager* document, int32_t siteId, const QString& number, const quarn::TDepth& top,
                          const quarn::TDepth& bottom)
{
    TSampleIdManager* samples = document->GetSampleIdManager();
    const TSampleId* sample = samples->FindSampleBySiteAndName(siteId, number);
    if (!sample || isPlainAt(top, bottom, &sample->GetStDepth(), &sample->GetEdDepth()))
        return number;
    const QString ranged = withRange(number, top, bottom);
    // A sample named with the range written otherwise (a half-width tilde,
    // a wave dash) is the same sample.
    if (!samples->FindSampleBySiteAndName(siteId, ranged)) {
        for (const QChar tilde : {QChar(u'~'), QChar(u'\u301C'), QChar(u'\u2053')}) {
            if (const TSampleId* other =
                    samples->FindSampleBySiteAndName(siteId, withRange(number, top, bottom, tilde)))
                return other->GetSampleName();
        }
    }
    return ranged;
}

// The record an index entry names, or null when the site record does not
// hold it there.
original::TTest* recordAt(const original::TSite* record, const TOriginalManager::TTestOfSample& item)
{
    if (item.position < 0 || item.position >= record->GetTestCount() || record->GetTest(item.position) != item.test)
        return nullptr;
    return record->GetTest(item.position);
}

// Whether two trees are equal node for node: kinds, names, attribute texts
// and texts. Walked with a list, not by recursion: a delivered tree may be
// deep.
bool sameTree(const quarn::TXmlNode& first, const quarn::TXmlNode& second)
{
    std::vector<std::pair<const quarn::TXmlNode*, const quarn::TXmlNode*>> pending{{&first, &second}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (a->kind != b->kind || a->name != b->name || a->text != b->text ||
            a->attributes.GetText() != b->attributes.GetText() || a->GetCount() != b->GetCount())
            return false;
        for (int i = 0; i < a->GetCount(); ++i)
            pending.emplace_back(a->GetChild(i), b->GetChild(i));
    }
    return true;
}

// A stored sheet as the repeat test compares it: its own summary and its
// root, the element that holds the title.
struct TStoredSheet {
    quarn::TXmlData tree;
    quarn::TTestDataIndex summary;
    const quarn::TXmlNode* root = nullptr;
    const quarn::TXmlNode* title = nullptr;
};

// The summary, title and root of a sheet whose tree is read.
bool findTitle(TStoredSheet& sheet)
{
    if (!quarn::ReadTestDataSummary(sheet.tree, sheet.summary))
        return false;
    quarn::TTestDataIndex ignored;
    const quarn::TXmlNode* title = quarn::FindSummaryTitle(sheet.tree.GetRoot(), ignored);
    sheet.title = title;
    sheet.root = title ? title->GetParent() : nullptr;
    return sheet.root != nullptr;
}

bool readStoredSheet(TDataManager* document, const QString& entry, TStoredSheet& sheet)
{
    return document->ParseXmlEntry(entry, sheet.tree) && findTitle(sheet);
}

// A sheet file as readStoredSheet reads a stored one.
bool readSheetFile(const QString& path, TStoredSheet& sheet)
{
    return quarn::LoadXmlFromFile(path, sheet.tree, 0) && findTitle(sheet);
}

// The same test data: the same sample number and depths, and every part of
// the sheet but its title equal. The title also holds what differs between
// two deliveries of one sheet (the company's and the office's names, the
// sample's serial number).
bool sameTestData(const TStoredSheet& a, const TStoredSheet& b)
{
    if (a.summary.sample_number.trimmed() != b.summary.sample_number.trimmed() ||
        a.summary.top_depth.GetRawValue() != b.summary.top_depth.GetRawValue() ||
        a.summary.bottom_depth.GetRawValue() != b.summary.bottom_depth.GetRawValue() || a.root->name != b.root->name)
        return false;
    const auto parts = [](const TStoredSheet& sheet) {
        std::vector<const quarn::TXmlNode*> list;
        for (int i = 0; i < sheet.root->GetCount(); ++i) {
            const quarn::TXmlNode* child = sheet.root->GetChild(i);
            if (child != sheet.title && child->kind == quarn::XmlKindElement)
                list.push_back(child);
        }
        return list;
    };
    const std::vector<const quarn::TXmlNode*> ofA = parts(a);
    const std::vector<const quarn::TXmlNode*> ofB = parts(b);
    if (ofA.size() != ofB.size())
        return false;
    for (size_t i = 0; i < ofA.size(); ++i) {
        if (!sameTree(*ofA[i], *ofB[i]))
            return false;
    }
    return true;
}

// The first row of the test at the record's sample that no record of the
// sample and code names and that nobody typed: a row a list made. Null when
// there is none; the sample's records are found by index, and only the
// test's rows are walked.
organize::TBasicData* rowOfNoSheet(TDataManager* document, const organize::TBasicTest& test,
                                   const original::TSite* record, const original::TTest& stored)
{
    const int32_t sampleId = stored.GetSampleId();
    if (quarn::IsNoValue(sampleId))
        return nullptr;
    std::vector<TOriginalManager::TTestOfSample> same;
    std::vector<TOriginalManager::TTestOfSample> withoutSample;
    document->GetOriginalManager()->FindTestsOfSamples(record, stored.GetCode(), {sampleId}, same, withoutSample);
    QSet<int32_t> named;
    for (const auto* list : {&same, &withoutSample}) {
        for (const TOriginalManager::TTestOfSample& item : *list) {
            if (!quarn::IsNoValue(item.test->GetTestDataId()))
                named.insert(item.test->GetTestDataId());
        }
    }
    for (int r = 0; r < test.GetDataCount(); ++r) {
        organize::TBasicData* row = test.GetData(r);
        if (row && row->GetSampleId() == sampleId && !row->IsUserInput() && !named.contains(row->GetId()))
            return row;
    }
    return nullptr;
}

// The other records of the test's site, sample and code, in the record's
// order: those storing the test's own file (further rows of one sheet) are
// left out. Empty for a test without a sample.
std::vector<original::TTest*> otherRecordsOfSample(TDataManager* document, original::TSite* record,
                                                   const original::TTest* test)
{
    std::vector<original::TTest*> others;
    if (quarn::IsNoValue(test->GetSampleId()))
        return others;
    std::vector<TOriginalManager::TTestOfSample> same;
    std::vector<TOriginalManager::TTestOfSample> withoutSample;
    document->GetOriginalManager()->FindTestsOfSamples(record, test->GetCode(), {test->GetSampleId()}, same,
                                                       withoutSample);
    for (const TOriginalManager::TTestOfSample& item : same) {
        original::TTest* other = recordAt(record, item);
        if (other && other != test && other->GetXmlEntry() != test->GetXmlEntry())
            others.push_back(other);
    }
    return others;
}

// Each record goes behind every other record of the site, as it is: a row
// named by several records reads the first of them.
void moveBehind(original::TSite* record, const std::vector<original::TTest*>& tests)
{
    for (original::TTest* test : tests) {
        original::TTest* moved = record->AddTest(test->GetCode(), test->GetName());
        moved->SetSampleId(test->GetSampleId());
        moved->SetTestDataId(test->GetTestDataId());
        moved->SetXmlFile(test->GetXmlFile());
        moved->SetPdfFile(test->GetPdfFile());
        record->RemoveTest(test);
    }
}

// The test a held sheet stands for, found before a read-again replaces its
// stored file: the row it shares with the other records of one test (the
// same sheet delivered under other names), and those records.
struct TSharedTest {
    original::TTest* held = nullptr;
    int32_t rowId = quarn::NoValueInt;
    std::vector<original::TTest*> others;
    QByteArray before;
};

// The site a single sheet belongs to by its name, unless that site holds
// another folder's tests (a delivery's boring and its test site of one
// name). Null when there is none. A sheet of a delivery the document holds
// finds its site by its folder before (FindPartPlace).
TSite* siteOfSheet(TDataManager* document, int32_t projectId, const quarn::TTestDataIndex& summary)
{
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    const QString folder = summary.folder_name.trimmed().toUpper();
    TSite* byName = projects->FindSiteByFoldedName(projectId, summary.site_name);
    if (!byName || !IsPlainFolderName(folder))
        return byName;
    TOriginalManager* originals = document->GetOriginalManager();
    const original::TSite* own = originals->FindBoring(byName->GetId());
    if (!own)
        own = originals->FindSiteRecord(byName->GetId());
    return !own || own->GetTestFolder().isEmpty() || own->GetTestFolder().toUpper() == folder ? byName : nullptr;
}

} // namespace

const original::TTest* FindRepeatedSheet(TDataManager* document, const original::TTest* test,
                                         const std::function<bool(const original::TTest*)>& hasRow)
{
    const original::TSite* site = test ? test->GetOwner() : nullptr;
    if (!document || !site || quarn::IsNoValue(test->GetSampleId()))
        return nullptr;
    // Only the records of the sample and code, by index: a site of many
    // sheets is not walked for each.
    std::vector<TOriginalManager::TTestOfSample> same;
    std::vector<TOriginalManager::TTestOfSample> withoutSample;
    document->GetOriginalManager()->FindTestsOfSamples(site, test->GetCode(), {test->GetSampleId()}, same,
                                                       withoutSample);
    const QString entry = test->GetXmlEntry();
    std::unique_ptr<TStoredSheet> own;
    for (const TOriginalManager::TTestOfSample& item : same) {
        const original::TTest* other = item.test;
        // A further record of this very sheet is no other sheet.
        if (other == test || other->GetXmlEntry() == entry || !hasRow(other))
            continue;
        if (!own) {
            own = std::make_unique<TStoredSheet>();
            if (!readStoredSheet(document, entry, *own))
                return nullptr;
        }
        TStoredSheet theirs;
        if (readStoredSheet(document, other->GetXmlEntry(), theirs) && sameTestData(*own, theirs))
            return other;
    }
    return nullptr;
}

bool IsPlainFolderName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\');
}

QString TestFolderFor(const QString& folderName, int32_t siteId)
{
    if (IsPlainFolderName(folderName))
        return folderName;
    return u'_' + QString::number(siteId) + u'_';
}

TSampleId* FindOrAddSampleByRange(TDataManager* document, int32_t siteId, const QString& number,
                                  const quarn::TDepth& top, const quarn::TDepth& bottom)
{
    return document->GetSampleIdManager()->AddSample(siteId, sampleNameByRange(document, siteId, number, top, bottom));
}

void NameSamplesAsFolderAlone(TDataManager* document, int32_t siteId, const std::vector<TSheetSample>& sheets)
{
    if (!document || sheets.empty())
        return;
    TSampleIdManager* samples = document->GetSampleIdManager();
    // Only a site that holds a sample of one of the sheets' numbers can
    // hold one named otherwise.
    const bool held = std::any_of(sheets.begin(), sheets.end(), [&](const TSheetSample& sheet) {
        const TSampleId* sample =
            sheet.number.isEmpty() ? nullptr : samples->FindSampleBySiteAndName(siteId, sheet.number);
        return sample && !document->IsMadeByThisTakeIn(sample->GetId());
    });
    if (!held)
        return;
    // The names the sheets alone give, in their order, and the range the
    // plain-named sample of each number ends with.
    QHash<QString, std::pair<quarn::TDepth, quarn::TDepth>> plain;
    std::vector<QString> names(sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        const TSheetSample& sheet = sheets[i];
        if (sheet.number.isEmpty())
            continue;
        const auto found = plain.constFind(sheet.number);
        const bool isPlain =
            found == plain.constEnd() ? true : isPlainAt(sheet.top, sheet.bottom, &found->first, &found->second);
        names[i] = isPlain ? sheet.number : withRange(sheet.number, sheet.top, sheet.bottom);
        if (isPlain)
            plain.insert(sheet.number, {sheet.top, sheet.bottom});
    }
    // Each sample of the site of a sheet's number takes the name the sheet
    // of its range gives; one of no sheet's range the name a list after
    // the sheets would give it.
    std::vector<int32_t> ids;
    samples->CollectSamplesOfSite(siteId, ids);
    std::vector<std::pair<TSampleId*, QString>> moves;
    QSet<QString> staying;
    for (const int32_t id : ids) {
        TSampleId* sample = samples->FindSample(id);
        if (!sample)
            continue;
        const QString& name = sample->GetSampleName();
        // What this take-in named (another index entry of the site) is
        // named as the folder alone names it already.
        if (document->IsMadeByThisTakeIn(id)) {
            staying.insert(name);
            continue;
        }
        QString target;
        for (auto it = plain.constBegin(); it != plain.constEnd() && target.isEmpty(); ++it) {
            const QString& number = it.key();
            const bool ofNumber =
                name == number ||
                (!isEmptyRange(sample->GetStDepth(), sample->GetEdDepth()) &&
                 quarn::platform::nameKey(name) ==
                     quarn::platform::nameKey(withRange(number, sample->GetStDepth(), sample->GetEdDepth())));
            if (!ofNumber)
                continue;
            for (size_t i = 0; i < sheets.size() && target.isEmpty(); ++i) {
                if (sheets[i].number == number && sheets[i].top.GetRawValue() == sample->GetStDepth().GetRawValue() &&
                    sheets[i].bottom.GetRawValue() == sample->GetEdDepth().GetRawValue())
                    target = names[i];
            }
            if (target.isEmpty() && !isPlainAt(sample->GetStDepth(), sample->GetEdDepth(), &it->first, &it->second))
                target = withRange(number, sample->GetStDepth(), sample->GetEdDepth());
        }
        if (target.isEmpty() || target == name)
            staying.insert(name);
        else
            moves.emplace_back(sample, target);
    }
    if (moves.empty())
        return;
    // A name another sample keeps, or two samples would take, stays as it
    // is: two samples never become one.
    QHash<QString, int> taken;
    for (const auto& move : moves)
        ++taken[move.second];
    std::vector<std::pair<TSampleId*, QString>> done;
    for (const auto& move : moves) {
        if (!staying.contains(move.second) && taken.value(move.second) == 1)
            done.push_back(move);
        else
            staying.insert(move.first->GetSampleName());
    }
    // A sample renamed onto a name one that stays holds is left too.
    std::erase_if(done, [&](const auto& move) { return staying.contains(move.second); });
    if (done.empty())
        return;
    QHash<int32_t, QString> renamed;
    for (const auto& [sample, target] : done) {
        sample->SetSampleName(target);
        renamed.insert(sample->GetId(), target);
    }
    RefreshRowNames(document, {}, renamed);
}

void RefreshRowNames(TDataManager* document, const QSet<int32_t>& sites, const QHash<int32_t, QString>& samples)
{
    TOrganizeManager* tests = document ? GetOrganizeManager(document) : nullptr;
    if (!tests || (sites.isEmpty() && samples.isEmpty()))
        return;
    for (int t = 0; t < tests->GetTestCount(); ++t) {
        organize::TBasicTest* test = tests->GetTest(t);
        for (int r = 0; test && r < test->GetDataCount(); ++r) {
            organize::TBasicData* row = test->GetData(r);
            if (!row)
                continue;
            if (const auto name = samples.constFind(row->GetSampleId()); name != samples.constEnd()) {
                const int32_t index = row->FindValueIndex(QStringLiteral("sample_name"));
                if (!quarn::IsNoValue(index) && index >= 0)
                    row->SetValueText(index, *name);
            }
            const TSite* site = sites.isEmpty() ? nullptr : row->GetSite();
            if (site && sites.contains(site->GetId())) {
                if (auto* simple = dynamic_cast<organize::TSimpleData*>(row))
                    simple->RefreshSiteValue();
            }
        }
    }
}

TSampleId* FindSampleByRange(TDataManager* document, int32_t siteId, const QString& number, const quarn::TDepth& top,
                             const quarn::TDepth& bottom)
{
    return document->GetSampleIdManager()->FindSampleBySiteAndName(
        siteId, sampleNameByRange(document, siteId, number, top, bottom));
}

bool ClassifyImportFile(const QString& path, QString& kind, QString& code)
{
    kind.clear();
    code.clear();
    const QFileInfo info(path);
    if (!info.isFile()) {
        // A pipe or a device chosen is named; a missing file has its own way.
        if (info.exists() && !info.isDir())
            quarn::platform::checkInputFileOrTell(path, quarn::limits::DeliveredXmlMaxBytes);
        return false;
    }
    const QString extension = u'.' + info.suffix().toUpper();
    if (extension == u".BDF") {
        kind = kBoringLogKind;
        quarn::TBoringLog log;
        return quarn::LoadBedFile(path, log);
    }
    if (extension != u".XML")
        return false;
    quarn::TXmlData document;
    if (!quarn::LoadXmlFromFile(path, document, 0))
        return false;
    kind = document.GetDoctypeName();
    if (kind == kBoringLogKind) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        quarn::TBoringLog log;
        return quarn::LoadBedDocument(file.readAll(), log, false);
    }
    quarn::TTestDataIndex summary;
    if (quarn::ReadTestDataSummary(document, summary))
        code = summary.test_code.toUpper();
    return true;
}

original::TTest* FindHeldTest(const QString& path, TDataManager* document, original::TSite* record,
                              const quarn::TTestDataIndex& summary, const QSet<QString>* storedNow,
                              QSet<QString>* sameSampleEntries)
{
    if (!record || !document)
        return nullptr;
    const QString fileName = QFileInfo(path).fileName().toUpper();
    const QString sampleName =
        summary.sample_number.isEmpty()
            ? QString()
            : sampleNameByRange(document, record->GetSiteId(), summary.sample_number, summary.top_depth,
                                summary.bottom_depth);
    original::TTest* match = nullptr;
    // A record this take-in stored holds another file (each file is read
    // once per take-in): two sheets of one sample and code, or of one
    // section evaluated by two methods, are two tests. Only a record of an
    // earlier take-in is this sheet again, perhaps under another name.
    const auto ofThisTakeIn = [storedNow](const original::TTest* stored) {
        return storedNow && storedNow->contains(stored->GetXmlEntry());
    };
    const auto sameName = [&fileName](const original::TTest* stored) {
        return quarn::ArchiveNameOf(stored->GetXmlEntry()).toUpper() == fileName;
    };
    if (!summary.sample_number.isEmpty()) {
        // The record of the code whose sample (found by its id) is the site's
        // sample of that name and that stores a file of this name, else the
        // first such record, or, before it, one without a sample that stores
        // the same test; looked up by index, not by walking every record of
        // the site. A sample of several tests of one code (three unconfined
        // compression sheets) has a record of each sheet's name.
        TSampleIdManager* samples = document->GetSampleIdManager();
        std::vector<TSampleId*> named;
        samples->FindSamplesBySiteAndName(record->GetSiteId(), sampleName, named);
        std::vector<int32_t> ids;
        for (const TSampleId* sample : named) {
            if (samples->FindSample(sample->GetId()) == sample)
                ids.push_back(sample->GetId());
        }
        std::vector<TOriginalManager::TTestOfSample> withSample;
        std::vector<TOriginalManager::TTestOfSample> withoutSample;
        document->GetOriginalManager()->FindTestsOfSamples(record, summary.test_code, ids, withSample, withoutSample);
        int first = record->GetTestCount();
        int ofName = -1;
        for (const TOriginalManager::TTestOfSample& item : withSample) {
            if (ofThisTakeIn(item.test))
                continue;
            if (sameSampleEntries)
                sameSampleEntries->insert(item.test->GetXmlEntry());
            first = std::min(first, item.position);
            if (ofName < 0 && sameName(item.test))
                ofName = item.position;
        }
        for (const TOriginalManager::TTestOfSample& item : withoutSample) {
            if (item.position > first)
                break;
            if (!ofThisTakeIn(item.test) && IsSameStoredTest(document, item.test->GetXmlEntry(), summary)) {
                match = record->GetTest(item.position);
                break;
            }
        }
        if (!match && ofName >= 0)
            match = record->GetTest(ofName);
        if (!match && first < record->GetTestCount())
            match = record->GetTest(first);
    } else {
        // The record of the file's name first, else the first of the same
        // depths: two sheets of one interval (one method each) are two.
        original::TTest* ofDepths = nullptr;
        for (int i = 0; i < record->GetTestCount() && (!match || sameSampleEntries); ++i) {
            original::TTest* stored = record->GetTest(i);
            if (stored->GetCode() != summary.test_code || ofThisTakeIn(stored))
                continue;
            const bool named = sameName(stored);
            if (named || IsSameStoredTest(document, stored->GetXmlEntry(), summary)) {
                if (sameSampleEntries)
                    sameSampleEntries->insert(stored->GetXmlEntry());
                if (named && !match)
                    match = stored;
                if (!ofDepths)
                    ofDepths = stored;
            }
        }
        if (!match)
            match = ofDepths;
    }
    if (match && sameSampleEntries)
        sameSampleEntries->insert(match->GetXmlEntry());
    return match;
}

original::TTest* FindOrAddOriginalTest(const QString& path, TDataManager* document, original::TSite* record,
                                       const quarn::TTestDataIndex& summary, bool readAgain, bool* tooLarge,
                                       QSet<QString>* storedNow)
{
    if (tooLarge)
        *tooLarge = false;
    if (!record || !document)
        return nullptr;
    const QString fileName = QFileInfo(path).fileName().toUpper();
    original::TTest* match = FindHeldTest(path, document, record, summary, storedNow, nullptr);
    if (match && !readAgain)
        return match;

    const bool made = !match;
    original::TTest* test = match ? match : record->AddTest(summary.test_code, summary.test_name);
    if (made)
        setFreeName(document, test, fileName, &original::TTest::SetXmlFile, &original::TTest::GetXmlEntry);
    else if (test->GetXmlFile().isEmpty())
        test->SetXmlFile(fileName);
    if (!document->AddFileEntry(test->GetXmlEntry(), path, true, tooLarge)) {
        // A record without its file would later match the real file, which
        // would then never be stored.
        if (made)
            record->RemoveTest(test);
        else
            test->SetXmlFile(QString());
        return nullptr;
    }
    if (storedNow)
        storedNow->insert(test->GetXmlEntry());
    const QFileInfo info(path);
    const QString pdf = quarn::platform::resolveDeliveredPath(info.absolutePath(), info.completeBaseName() + u".pdf");
    if (!pdf.isEmpty() && QFileInfo(pdf).isFile()) {
        const QString pdfName = QFileInfo(pdf).fileName();
        if (made)
            setFreeName(document, test, pdfName, &original::TTest::SetPdfFile, &original::TTest::GetPdfEntry);
        else if (test->GetPdfFile().isEmpty())
            test->SetPdfFile(pdfName);
        if (!document->AddFileEntry(test->GetPdfEntry(), pdf, true))
            test->SetPdfFile(QString());
    } else {
        test->SetPdfFile(QString());
    }
    return test;
}

bool IsSameStoredTest(TDataManager* document, const QString& entry, const quarn::TTestDataIndex& summary)
{
    if (!document || entry.isEmpty())
        return false;
    quarn::TXmlData stored;
    if (!document->ParseXmlEntry(entry, stored))
        return false;
    quarn::TTestDataIndex storedSummary;
    if (!quarn::ReadTestDataSummary(stored, storedSummary))
        return false;
    if (hasNoDepths(storedSummary) && hasNoDepths(summary))
        return false;
    return storedSummary.top_depth.GetRawValue() == summary.top_depth.GetRawValue() &&
           storedSummary.bottom_depth.GetRawValue() == summary.bottom_depth.GetRawValue();
}

QString RepeatedSheetMessage(const QString& file, const QString& other)
{
    return u'\'' + file + QStringLiteral("'は、'") + other +
           QStringLiteral("'と同じ試験データのため、行を加えませんでした");
}

QString CurrentTestCode(const QString& code)
{
    const QString upper = code.trimmed().toUpper();
    const QString current = organize::CodeOfKind(organize::KindFromCode(upper));
    return current.isEmpty() ? upper : current;
}

namespace {

// Before a read-again stores a sheet of a sample anew: the record it is
// stored under and, when other records of its sample and code stand for the
// same test, that test's row and those records. A record with a row stands
// for its row; one without (a repeat, kept without a row) for the row of the
// sheet it repeats. The test's other records are those naming its row and
// those without a row that hold the held file's test data. Nothing when the
// record is alone: no sheet is read for it.
TSharedTest findSharedTest(const QString& path, TDataManager* document, original::TSite* record,
                           const quarn::TTestDataIndex& summary, QSet<QString>* storedNow,
                           const std::function<bool(const original::TTest*)>& hasRow)
{
    TSharedTest shared;
    if (summary.sample_number.isEmpty() || !document->GetArchive())
        return shared;
    original::TTest* held = FindHeldTest(path, document, record, summary, storedNow, nullptr);
    if (!held || held->GetXmlFile().isEmpty())
        return shared;
    const std::vector<original::TTest*> others = otherRecordsOfSample(document, record, held);
    if (others.empty())
        return shared;
    int32_t rowId = quarn::NoValueInt;
    if (hasRow(held))
        rowId = held->GetTestDataId();
    else if (const original::TTest* repeated = FindRepeatedSheet(document, held, hasRow))
        rowId = repeated->GetTestDataId();
    if (quarn::IsNoValue(rowId))
        return shared;
    std::unique_ptr<TStoredSheet> own;
    for (original::TTest* other : others) {
        bool ofTest = other->GetTestDataId() == rowId;
        if (!ofTest && !hasRow(other)) {
            if (!own) {
                own = std::make_unique<TStoredSheet>();
                if (!readStoredSheet(document, held->GetXmlEntry(), *own))
                    return TSharedTest();
            }
            TStoredSheet theirs;
            ofTest = readStoredSheet(document, other->GetXmlEntry(), theirs) && sameTestData(*own, theirs);
        }
        if (ofTest)
            shared.others.push_back(other);
    }
    if (shared.others.empty() || !document->GetArchive()->ReadEntry(held->GetXmlEntry(), shared.before, true))
        return TSharedTest();
    shared.held = held;
    shared.rowId = rowId;
    return shared;
}

} // namespace

int ImportTestDataFile(const QString& path, TDataManager* document, int32_t projectId, original::TSite* record,
                       const quarn::TTestDataIndex& delivered, organize::TBasicTest*& test, bool readAgain,
                       QSet<QString>* storedNow, QString* repeatOf)
{
    if (repeatOf)
        repeatOf->clear();
    Q_UNUSED(projectId);
    test = nullptr;
    if (!record || !document)
        return -1;
    // A sheet under an earlier code of its test ("B1421") is taken in, and
    // recorded, under the current one.
    quarn::TTestDataIndex summary = delivered;
    if (const QString current = CurrentTestCode(summary.test_code); current != summary.test_code.trimmed().toUpper())
        summary.test_code = current;
    const QString code = summary.test_code.toUpper();
    if (code.isEmpty()) {
        showMessage(u'\'' + QFileInfo(path).fileName() +
                    QStringLiteral("'は、試験コードが設定されていないため、読み込みできません"));
        return 0;
    }
    TOrganizeManager* tests = GetOrganizeManager(document);
    // A code without a test class is refused before anything is stored for
    // it.
    if (!tests || !tests->IsKnownCode(code))
        return -2;
    // So is a class whose stored entry the open kept unread (a new test
    // would be saved over it); the user is told why once.
    if (!tests->HasTest(code) && tests->TellKeptRefusal(code))
        return -4;
    // A held sheet read again may be one of several files of one test (the
    // delivery repeats it under another name): found before its file is
    // replaced, while the held files still show which test it is.
    TSharedTest shared;
    if (readAgain) {
        if (const std::shared_ptr<organize::TBasicTest> existing = tests->GetTestByCode(code)) {
            shared = findSharedTest(path, document, record, summary, storedNow, [&existing](const original::TTest* t) {
                return !quarn::IsNoValue(t->GetTestDataId()) && existing->FindData(t->GetTestDataId());
            });
        }
    }
    bool tooLarge = false;
    original::TTest* stored = FindOrAddOriginalTest(path, document, record, summary, readAgain, &tooLarge, storedNow);
    if (!stored)
        return tooLarge ? -3 : -1;
    // Only a sample made before this sheet can have a row a list made.
    bool sampleBefore = false;
    if (!summary.sample_number.isEmpty()) {
        TSampleIdManager* samples = document->GetSampleIdManager();
        const QString sampleName = sampleNameByRange(document, record->GetSiteId(), summary.sample_number,
                                                     summary.top_depth, summary.bottom_depth);
        sampleBefore = samples->FindSampleBySiteAndName(record->GetSiteId(), sampleName) != nullptr;
        TSampleId* sample = samples->AddSample(record->GetSiteId(), sampleName);
        if (!sample)
            return -1;
        sample->SetDepthRange(summary.top_depth, summary.bottom_depth, quarn::NoValueInt);
        stored->SetSampleId(sample->GetId());
    } else if (!quarn::IsNoValue(stored->GetTestDataId())) {
        if (std::shared_ptr<organize::TBasicTest> existing = tests->GetTestByCode(code)) {
            if (organize::TBasicData* row = existing->FindData(stored->GetTestDataId()))
                stored->SetSampleId(row->GetSampleId());
        }
    }
    test = tests->GetOrCreateTest(code);
    if (!test)
        return -2;
    const auto hasRow = [test](const original::TTest* linked) {
        return !quarn::IsNoValue(linked->GetTestDataId()) && test->FindData(linked->GetTestDataId());
    };
    const auto addRow = [&](original::TTest* linked) {
        organize::TBasicData* row = test->NewData();
        if (!row)
            return false;
        row->SetUserInput(false);
        linked->SetTestDataId(row->GetId());
        row->SetCode(code);
        if (!quarn::IsNoValue(linked->GetSampleId()))
            row->SetSampleId(linked->GetSampleId());
        else
            row->SetSiteId(record->GetSiteId());
        row->RefreshFromSample();
        return true;
    };
    // The held file of a test of several files replaced by other bytes: the
    // test keeps its one row, which every file of it names (a repeat kept
    // without a row so far among them), and the row reads the file given
    // last. That file is the user's word on the test (a corrected sheet
    // answered yes to, or the delivery read again), while the others stay
    // as delivered; the row reads the first record naming it, so the others
    // go behind. A file that now holds another's test data again is named
    // as its repeat, as when the delivery first came.
    if (shared.held && shared.held == stored) {
        QByteArray after;
        if (document->GetArchive()->ReadEntry(stored->GetXmlEntry(), after, true) && after != shared.before) {
            stored->SetTestDataId(shared.rowId);
            TStoredSheet own;
            const bool readable = readStoredSheet(document, stored->GetXmlEntry(), own);
            QString sameAs;
            for (original::TTest* other : shared.others) {
                other->SetTestDataId(shared.rowId);
                TStoredSheet theirs;
                if (readable && sameAs.isEmpty() && readStoredSheet(document, other->GetXmlEntry(), theirs) &&
                    sameTestData(own, theirs))
                    sameAs = quarn::ArchiveNameOf(other->GetXmlEntry());
            }
            moveBehind(record, shared.others);
            if (repeatOf)
                *repeatOf = sameAs;
        }
    }
    if (!hasRow(stored)) {
        const int32_t deletedRow = stored->GetTestDataId();
        // A sheet delivered twice (the same test data of the same sample and
        // code under another file) is kept, but gives no second row.
        if (const original::TTest* same = FindRepeatedSheet(document, stored, hasRow)) {
            if (repeatOf)
                *repeatOf = quarn::ArchiveNameOf(same->GetXmlEntry());
            return 2;
        }
        // A row a list made for the sample and code (one that no sheet's
        // record names) is this sheet's: the sheet takes it over and the row
        // shows the sheet's values, rather than a second row coming beside it.
        if (organize::TBasicData* listed = sampleBefore ? rowOfNoSheet(document, *test, record, *stored) : nullptr)
            stored->SetTestDataId(listed->GetId());
        else if (!addRow(stored))
            return -1;
        // The other files of a test whose row was deleted (the same sheet
        // under other names) name the row it gets again, read from this one.
        if (!quarn::IsNoValue(deletedRow)) {
            std::vector<original::TTest*> ofTest;
            for (original::TTest* other : otherRecordsOfSample(document, record, stored)) {
                if (other->GetTestDataId() == deletedRow) {
                    other->SetTestDataId(stored->GetTestDataId());
                    ofTest.push_back(other);
                }
            }
            moveBehind(record, ofTest);
        }
    }
    // A sheet that gives several rows (a field permeability sheet of two
    // method blocks) has a record for each further row, naming the same
    // file: a row deleted since comes back with the sheet, as the first does.
    // They are found by the entry, not by walking every record of the site.
    std::vector<TOriginalManager::TTestOfSample> ofEntry;
    document->GetOriginalManager()->FindTestsOfEntry(record, stored->GetXmlEntry(), ofEntry);
    for (const TOriginalManager::TTestOfSample& item : ofEntry) {
        original::TTest* further = recordAt(record, item);
        if (further && further != stored && further->GetCode() == stored->GetCode() && !hasRow(further) &&
            !addRow(further))
            return -1;
    }
    return repeatOf && !repeatOf->isEmpty() ? 2 : 1;
}

namespace {

// "取り込み済みの'held'", or "取り込み済みの'project'の'held'" where the
// document has more than one project holding the test.
QString heldOf(const QString& held, const QString& project)
{
    return project.isEmpty()
               ? QString(QStringLiteral("取り込み済みの'") + held + u'\'')
               : QString(QStringLiteral("取り込み済みの'") + project + QStringLiteral("'の'") + held + u'\'');
}

} // namespace

QString ReplaceSheetQuestion(const QString& file, const QString& held, const QString& project)
{
    return u'\'' + file + QStringLiteral("'は、") + heldOf(held, project) +
           QStringLiteral(
               "と同じ試験の試験データですが、内容が異なります。取り込み済みの試験ファイルを置き換えますか?");
}

QString HeldSheetMessage(const QString& file)
{
    return u'\'' + file + QStringLiteral("'は取り込み済みのため、行を加えませんでした");
}

QString OtherTestMessage(const QString& file, const QString& held)
{
    return u'\'' + file + QStringLiteral("'は、取り込み済みの'") + held +
           QStringLiteral("'と同じ試料・試験の別の試験データのため、別の試験として取り込みました");
}

QString SheetKeptMessage(const QString& file, const QString& held, const QString& project)
{
    return u'\'' + file + QStringLiteral("'は取り込みませんでした。") + heldOf(held, project) +
           QStringLiteral("はそのままです");
}

namespace {

// The leaf elements below an element as "path=text", counted: two sheets
// are compared element by element, whatever the order of their blocks.
// Walked with a list, not by recursion: a delivered tree may be deep.
QHash<QString, int> leavesOf(const quarn::TXmlNode* top, const quarn::TXmlNode* except)
{
    QHash<QString, int> leaves;
    std::vector<std::pair<const quarn::TXmlNode*, QString>> pending;
    for (int i = top ? top->GetCount() - 1 : -1; i >= 0; --i) {
        const quarn::TXmlNode* child = top->GetChild(i);
        if (child != except && child->kind == quarn::XmlKindElement)
            pending.emplace_back(child, child->name);
    }
    while (!pending.empty()) {
        const auto [node, path] = pending.back();
        pending.pop_back();
        int elements = 0;
        for (int i = node->GetCount() - 1; i >= 0; --i) {
            const quarn::TXmlNode* child = node->GetChild(i);
            if (child->kind == quarn::XmlKindElement) {
                pending.emplace_back(child, path + u'/' + child->name);
                ++elements;
            }
        }
        if (elements == 0)
            ++leaves[path + u'=' + node->text.trimmed()];
    }
    return leaves;
}

// The leaves one of two counts has and the other lacks.
int leavesApart(const QHash<QString, int>& a, const QHash<QString, int>& b)
{
    int apart = 0;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        apart += std::abs(it.value() - b.value(it.key()));
    for (auto it = b.cbegin(); it != b.cend(); ++it) {
        if (!a.contains(it.key()))
            apart += it.value();
    }
    return apart;
}

// A project whose site of the sheet's site name holds the sheet's test.
struct THeldOfProject {
    TProject* project = nullptr;
    TSite* site = nullptr;
    // The held sheet writes a survey that folds as the sheet's; and the
    // leaves of its header and of the rest that the two do not share (an
    // unread sheet shares none).
    bool surveyFolds = false;
    int titleApart = std::numeric_limits<int>::max();
    int restApart = std::numeric_limits<int>::max();
};

// Every project whose site of the sheet's site name holds its test, in
// the document's order, and how close each held sheet is to the sheet:
// of a sample, the held sheet of its name, or the same test data under
// another (another sheet of the sample is another test, which a project of
// another survey may hold); without a sample, the held one of the same
// depths. The sheet itself is read only when a held sheet needs it; with
// weigh false (only the projects are asked for) the held sheets of several
// are not weighed. False when the sheet cannot be read where it has to be.
bool projectsHoldingTest(TDataManager* document, const QString& path, const quarn::TTestDataIndex& summary,
                         std::vector<THeldOfProject>& holding, bool weigh)
{
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    TOriginalManager* originals = document->GetOriginalManager();
    const QString fileName = QFileInfo(path).fileName().toUpper();
    const QString surveyKey = quarn::platform::nameKey(summary.survey_name.trimmed());
    std::unique_ptr<TStoredSheet> own;
    const auto readOwn = [&] {
        if (!own) {
            own = std::make_unique<TStoredSheet>();
            if (!readSheetFile(path, *own))
                own->root = nullptr;
        }
        return own->root != nullptr;
    };
    std::vector<std::unique_ptr<TStoredSheet>> theirs;
    for (int i = 0; i < projects->GetProjectCount(); ++i) {
        TProject* project = projects->GetProject(i);
        TSite* site = projects->FindSiteByFoldedName(project->GetId(), summary.site_name);
        original::TSite* record = site ? originals->FindBoring(site->GetId()) : nullptr;
        if (site && !record)
            record = originals->FindSiteRecord(site->GetId());
        const original::TTest* held =
            record ? FindHeldTest(path, document, record, summary, nullptr, nullptr) : nullptr;
        if (!held)
            continue;
        auto stored = std::make_unique<TStoredSheet>();
        if (!readStoredSheet(document, held->GetXmlEntry(), *stored))
            stored->root = nullptr;
        if (!summary.sample_number.isEmpty() && quarn::ArchiveNameOf(held->GetXmlEntry()).toUpper() != fileName) {
            if (!readOwn())
                return false;
            if (!stored->root || !sameTestData(*own, *stored))
                continue;
        }
        THeldOfProject one;
        one.project = project;
        one.site = site;
        one.surveyFolds = stored->root && quarn::platform::nameKey(stored->summary.survey_name.trimmed()) == surveyKey;
        holding.push_back(one);
        theirs.push_back(std::move(stored));
    }
    if (!weigh || holding.size() < 2 || !readOwn())
        return true;
    // Two deliveries of alike-named surveys may each hold a sheet of one
    // site, sample, code and file name: a corrected sheet differs from its
    // own delivery's in the values corrected only, while another delivery's
    // differs in its header too (the survey as written, the organisation,
    // the dates and tester, the position, the sample's serial) and mostly in
    // its data. So the header's elements are weighed first, then the rest.
    const QHash<QString, int> ownTitle = leavesOf(own->title, nullptr);
    const QHash<QString, int> ownRest = leavesOf(own->root, own->title);
    for (size_t i = 0; i < holding.size(); ++i) {
        if (!theirs[i]->root)
            continue;
        holding[i].titleApart = leavesApart(ownTitle, leavesOf(theirs[i]->title, nullptr));
        holding[i].restApart = leavesApart(ownRest, leavesOf(theirs[i]->root, theirs[i]->title));
    }
    return true;
}

// Whether a is the closer of two held sheets: a held sheet writing the
// same survey first, then by the header, then by the rest.
bool isCloser(const THeldOfProject& a, const THeldOfProject& b)
{
    return std::tuple(!a.surveyFolds, a.titleApart, a.restApart) <
           std::tuple(!b.surveyFolds, b.titleApart, b.restApart);
}

} // namespace

TDeliveryPlace FindHeldTestPlace(TDataManager* document, const QString& path, const quarn::TTestDataIndex& delivered)
{
    TDeliveryPlace place;
    quarn::TTestDataIndex summary = delivered;
    summary.test_code = CurrentTestCode(delivered.test_code);
    if (!document || summary.test_code.isEmpty() || summary.site_name.trimmed().isEmpty())
        return place;
    std::vector<THeldOfProject> holding;
    if (!projectsHoldingTest(document, path, summary, holding, true) || holding.empty())
        return place;
    // The closest held sheet's; of equally close ones (nothing decides), the
    // first, and the question names its project.
    const THeldOfProject* closest = &holding.front();
    for (const THeldOfProject& one : holding) {
        if (isCloser(one, *closest))
            closest = &one;
    }
    place.project = closest->project;
    place.site = closest->site;
    return place;
}

int ProjectsHoldingTest(TDataManager* document, const QString& path, const quarn::TTestDataIndex& delivered)
{
    quarn::TTestDataIndex summary = delivered;
    summary.test_code = CurrentTestCode(delivered.test_code);
    if (!document || summary.test_code.isEmpty() || summary.site_name.trimmed().isEmpty())
        return 0;
    std::vector<THeldOfProject> holding;
    projectsHoldingTest(document, path, summary, holding, false);
    return static_cast<int>(holding.size());
}

namespace {

std::unique_ptr<QSet<QString>>& chosenTogether()
{
    static std::unique_ptr<QSet<QString>> stored;
    return stored;
}

} // namespace

TSheetsChosenTogether::TSheetsChosenTogether() : owner_(!chosenTogether())
{
    if (owner_)
        chosenTogether() = std::make_unique<QSet<QString>>();
}

TSheetsChosenTogether::~TSheetsChosenTogether()
{
    if (owner_)
        chosenTogether().reset();
}

QSet<QString>* TSheetsChosenTogether::Stored()
{
    return chosenTogether().get();
}

bool ImportTestFile(const QString& path, TDataManager* document)
{
    return ImportTestFileOfFolder(path, document, false);
}

bool ImportTestFileOfFolder(const QString& path, TDataManager* document, bool readAgain)
{
    if (!document)
        return false;
    quarn::TTestDataIndex summary;
    if (!quarn::LoadTestDataSummary(path, summary))
        return false;
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    const QString surveyName = summary.survey_name.trimmed();
    bool flag = false;
    // A sheet of a delivery taken in before joins its project and site, by
    // whatever name the sheet gives the survey; any other by its names. One
    // that names no survey goes to the document's unnamed project, made when
    // the document has none (a project opened again has none).
    const bool inSiteFolder = QFileInfo(path).absoluteDir().dirName().toUpper() != u"TEST";
    TPart part;
    part.kind = ePartKind::sheet;
    part.path = path;
    part.surveyName = surveyName;
    part.folderName = summary.folder_name;
    part.siteName = summary.site_name;
    part.summary = &summary;
    part.inSiteFolder = inSiteFolder;
    const TDeliveryPlace place = FindPartPlace(document, part);
    TProject* project = place.project;
    if (!project)
        project = place.projectName.isEmpty() ? projects->FindOrAddUnnamedProject()
                                              : document->FindOrAddProject(place.projectName, QString(), flag);
    if (!project) {
        showMessage(u'\'' + QFileInfo(path).fileName() + QStringLiteral("'の調査件名のプロジェクトを作れませんでした"));
        return false;
    }
    const int32_t projectId = project->GetId();
    TSite* site = place.site ? place.site : siteOfSheet(document, projectId, summary);
    if (!site) {
        // A site of the name that holds another folder's tests is another
        // site (a delivery's boring and its test site of one name): this
        // one bears its folder's name too, as the folder's take-in names it.
        QString name = summary.site_name;
        if (const TSite* byName = projects->FindSiteByFoldedName(projectId, name);
            byName && IsPlainFolderName(summary.folder_name.trimmed()))
            name += u'(' + summary.folder_name.trimmed() + u')';
        // A boring's folder, as the delivery's ground-test index says where
        // there is one: the folder's take-in makes the same kind of site.
        if (TGroundTestFolders::OfSheet(path, inSiteFolder).IsBoringFolder(summary.folder_name))
            site = document->FindOrAddBoringSite(projectId, name, QString(), QString(), flag);
        else
            site = document->FindOrAddSite(projectId, name, flag);
    }
    if (!site)
        return false;
    TOriginalManager* originals = document->GetOriginalManager();
    original::TSite* record = site->GetType() == ecSiteType::boring ? originals->FindBoring(site->GetId()) : nullptr;
    if (!record)
        record = originals->FindSiteRecord(site->GetId());
    if (record && record->GetTestFolder().isEmpty())
        record->SetTestFolder(TestFolderFor(summary.folder_name, site->GetId()));
    const QString fileName = QFileInfo(path).fileName();
    // A sheet of a test the site holds already is never passed over: the same
    // test data under another name is a repeat, named beside the held file as
    // the folder's take-in names one; other data under the held file's name
    // (a corrected sheet) replace it when the user says so (or, in a delivery
    // read again, as the folder's take-in replaces it); other data under another name
    // are a test of their own, as the folder's take-in makes one (two
    // sheets of one interval evaluated by two methods).
    // A sheet of this command is held for none of the others, as in a
    // folder's take-in.
    QSet<QString>* const chosen = TSheetsChosenTogether::Stored();
    QSet<QString> heldEntries;
    quarn::TTestDataIndex current = summary;
    current.test_code = CurrentTestCode(summary.test_code);
    const original::TTest* held = record && !current.test_code.isEmpty()
                                      ? FindHeldTest(path, document, record, current, chosen, &heldEntries)
                                      : nullptr;
    // Stored under a record of its own, as the folder's take-in keeps one:
    // the held records are not matched then.
    QSet<QString>* storedNow = nullptr;
    // The held file itself again outside a read-again of its delivery: said
    // when it brings no row, so that no file chosen passes in silence.
    bool heldItself = false;
    QString otherTestOf;
    if (held) {
        const QString heldName = quarn::ArchiveNameOf(held->GetXmlEntry());
        const bool sameName = heldName.toUpper() == fileName.toUpper();
        TStoredSheet own;
        TStoredSheet theirs;
        const bool same = readSheetFile(path, own) && readStoredSheet(document, held->GetXmlEntry(), theirs) &&
                          sameTestData(own, theirs);
        // A held sheet whose row was deleted gives it back, as before.
        const bool heldRow = !quarn::IsNoValue(held->GetTestDataId());
        if (same && sameName) {
            // The held file itself again: taken in as before (a row deleted
            // since comes back, also one of a further method block), stored
            // again when its delivery is read again. Nothing to ask, and it
            // repeats no other sheet.
            heldItself = !readAgain;
        } else if (same && heldRow && summary.sample_number.trimmed().isEmpty()) {
            // A sheet without a sample at the held one's depths, under
            // another name: the same test again, named as a repeat.
            showMessage(RepeatedSheetMessage(fileName, heldName), TPerFileKind::Repeat);
            return true;
        } else if (same && heldRow) {
            storedNow = &heldEntries;
        } else if (!same && !sameName) {
            storedNow = &heldEntries;
            otherTestOf = heldName;
        } else if (!same && !readAgain) {
            // Where another project holds the test too, the question says
            // whose sheet it replaces.
            const QString projectName =
                ProjectsHoldingTest(document, path, current) > 1 ? project->GetName() : QString();
            if (!quarn::platform::messageService().askYesNo(ReplaceSheetQuestion(fileName, heldName, projectName))) {
                showMessage(SheetKeptMessage(fileName, heldName, projectName), TPerFileKind::Note);
                return false;
            }
            readAgain = true;
        }
    }
    organize::TBasicTest* test = nullptr;
    QString repeatOf;
    const auto rowCount = [&] {
        TOrganizeManager* tests = GetOrganizeManager(document);
        const std::shared_ptr<organize::TBasicTest> ofCode = tests ? tests->GetTestByCode(current.test_code) : nullptr;
        return ofCode ? ofCode->GetDataCount() : 0;
    };
    const int rowsBefore = heldItself ? rowCount() : 0;
    // In a command the held records not to match join its own for this
    // file only; the entry stored stays the command's.
    QStringList lent;
    if (chosen && storedNow) {
        for (const QString& entry : std::as_const(*storedNow)) {
            if (!chosen->contains(entry)) {
                chosen->insert(entry);
                lent.append(entry);
            }
        }
    }
    if (chosen)
        storedNow = chosen;
    const auto giveBack = qScopeGuard([&] {
        for (const QString& entry : std::as_const(lent))
            chosen->remove(entry);
    });
    const int result =
        ImportTestDataFile(path, document, projectId, record, summary, test, readAgain, storedNow, &repeatOf);
    if (result == 1) {
        if (test)
            document->NotifyTestAfterImport(test);
        if (!otherTestOf.isEmpty())
            showMessage(OtherTestMessage(fileName, otherTestOf), TPerFileKind::Note);
        if (heldItself && rowCount() == rowsBefore)
            showMessage(HeldSheetMessage(fileName), TPerFileKind::Repeat);
        return true;
    }
    if (result == 2) {
        // A file of a test that names its row may have brought other bytes.
        if (test)
            document->NotifyTestAfterImport(test);
        // Named beside the sheet it repeats, which is never itself.
        if (repeatOf.compare(fileName, Qt::CaseInsensitive) != 0)
            showMessage(RepeatedSheetMessage(fileName, repeatOf), TPerFileKind::Repeat);
        return true;
    }
    if (result == -2)
        showMessage(u'\'' + fileName + QStringLiteral("'は、未対応のため読み込みできません"));
    return false;
}

} // namespace takein
