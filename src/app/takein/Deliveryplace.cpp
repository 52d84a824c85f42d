#include "app/takein/Deliveryplace.h"

#include "app/takein/Boringfolder.h"
#include "app/takein/Testfiletakein.h"
#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Boringlog.h"
#include "boringlog/Groundtestindex.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "exchange/Boringxml.h"
#include "exchange/Groundtestreader.h"
#include "exchange/Testdatasummary.h"
#include "platform/Deliveredpath.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"
#include "platform/Textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace takein {

namespace {

// A file of the delivery and the path the project keeps it under, relative
// to the project's "BORING" folder.
struct TKeptFile {
    QString path;
    QString entry;
};

// The file of that name in the folder (any letter case); empty when there
// is none.
QString fileIn(const QString& folder, const QString& name)
{
    const QString path = folder.isEmpty() ? QString() : quarn::platform::resolveDeliveredPath(folder, name);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QByteArray bytesOf(const QString& path)
{
    return quarn::platform::deliveredFileBytes(path, quarn::limits::DeliveredXmlMaxBytes);
}

// The file's bytes, read once for every project they are compared with.
const QByteArray& bytesOnce(QHash<QString, QByteArray>& read, const QString& path)
{
    auto found = read.find(path);
    if (found == read.end())
        found = read.insert(path, bytesOf(path));
    return found.value();
}

// Whether any boring or other site of the record satisfies the predicate,
// the borings first.
template <typename Predicate> bool anySiteOf(const original::TProject* record, Predicate&& predicate)
{
    for (int i = 0; i < record->GetBoringCount(); ++i) {
        if (predicate(record->GetBoring(i)))
            return true;
    }
    for (int i = 0; i < record->GetSiteCount(); ++i) {
        if (predicate(record->GetSite(i)))
            return true;
    }
    return false;
}

// What a take-in works out once, however many parts and projects it
// compares: whether a kept entry holds a delivered file's bytes (by entry
// and path), and the tests of each delivered site folder. Kept while the
// outermost listing scope lives (a take-in, or the files chosen together);
// the delivered files do not change meanwhile, and a kept entry written
// since is told by its held bytes.
struct TSheetKey {
    QString code;
    QString sample;
    QString top;
    QString bottom;
    QString site;
};

struct TKeptComparison {
    QByteArray held;
    bool heldEntry = false;
    bool same = false;
};

struct TCommandIdentities {
    quint64 serial = 0;
    QHash<QString, TKeptComparison> kept;
    QHash<QString, QList<TSheetKey>> folderTests;
    // The lists each project folder keeps ("original/_1_" to the entries of
    // its "BORING/TEST" folder other than the ground-test index), from the
    // archive's entries up to listedEntries; entries are only appended
    // during a take-in.
    const quarn::TZipFileIo* listedArchive = nullptr;
    size_t listedEntries = 0;
    QHash<QString, QStringList> keptLists;
    // Whether a project keeps a sheet the delivery on disk lacks, by project
    // folder and delivery: worked out once, and looked at again only for
    // what the archive was given since (keepsWhatTheDeliveryLacks).
    struct TSheetsLack {
        quint64 journal = 0;
        size_t seen = 0;
        bool lacks = false;
        QString lacking;
    };
    QHash<QString, TSheetsLack> sheetsLack;
    // The delivery's index on disk: the log file of each boring name.
    QHash<QString, QHash<QString, QString>> indexLogs;
    // The ground-test index of each delivered "TEST" folder.
    QHash<QString, std::shared_ptr<const TGroundTestFolders>> groundTests;
};

TCommandIdentities& identities()
{
    static TCommandIdentities state;
    const quint64 serial = quarn::platform::deliveredListingScopeSerial();
    if (serial == 0 || serial != state.serial) {
        state = TCommandIdentities();
        state.serial = serial;
    }
    return state;
}

TSheetKey sheetKeyOf(const quarn::TTestDataIndex& summary)
{
    return {CurrentTestCode(summary.test_code), summary.sample_number.trimmed(), summary.top_depth.GetText(),
            summary.bottom_depth.GetText(), quarn::platform::nameKey(summary.site_name.trimmed())};
}

// The tests of the delivered site folder, each read once per take-in.
QList<TSheetKey> testsOfFolder(const QString& folder)
{
    TCommandIdentities& ids = identities();
    if (const auto found = ids.folderTests.constFind(folder); found != ids.folderTests.constEnd())
        return found.value();
    QList<TSheetKey> tests;
    quarn::TRefusalGathering gathering;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        quarn::TTestDataIndex sheet;
        if (file.suffix().toUpper() == u"XML" && quarn::LoadTestDataSummary(file.absoluteFilePath(), sheet))
            tests.append(sheetKeyOf(sheet));
    }
    if (ids.serial)
        ids.folderTests.insert(folder, tests);
    return tests;
}

// Whether the archive keeps the delivered file's bytes at the entry: each
// pair compared once per take-in while the entry holds the same bytes.
bool keptSame(quarn::TZipFileIo* archive, const QString& entry, const QString& path)
{
    const quarn::TZipFileIo::TArchiveFile* stored = archive && !entry.isEmpty() ? archive->FindEntry(entry) : nullptr;
    if (path.isEmpty() || !stored || stored->state == quarn::TZipFileIo::deleted)
        return false;
    TCommandIdentities& ids = identities();
    const QString key = entry + u'\n' + path;
    if (const auto found = ids.kept.constFind(key);
        found != ids.kept.constEnd() && found->heldEntry == stored->held &&
        (!stored->held ||
         (found->held.constData() == stored->data.constData() && found->held.size() == stored->data.size())))
        return found->same;
    const bool same = ArchiveKeepsBytes(archive, entry, bytesOf(path));
    if (ids.serial)
        ids.kept.insert(key, {stored->held ? stored->data : QByteArray(), stored->held, same});
    return same;
}

// The soil-laboratory lists the project keeps (their entries), as the
// list and the folder take-ins store them: "BORING/TEST/<name>.XML" of
// its folder, the ground-test index aside. A project file of an older
// build keeps none where only lists made the project.
QStringList keptListsOf(quarn::TZipFileIo* archive, const original::TProject* record)
{
    if (!archive || !record)
        return {};
    TCommandIdentities& ids = identities();
    const auto& entries = archive->Entries();
    if (ids.listedArchive != archive || entries.size() < ids.listedEntries) {
        // Another document's archive (each take-in works on a copy of the
        // same entries, in the same order), or fewer entries: listed anew.
        if (ids.listedArchive && entries.size() < ids.listedEntries) {
            ids.keptLists.clear();
            ids.listedEntries = 0;
        }
        ids.listedArchive = archive;
    }
    static const QString test = QStringLiteral("/BORING/TEST/");
    for (size_t i = ids.listedEntries; i < entries.size(); ++i) {
        const QString& name = entries[i]->name;
        const qsizetype at = name.indexOf(test);
        if (at <= 0 || !name.startsWith(original::RootFolder()) || !name.endsWith(u".XML", Qt::CaseInsensitive))
            continue;
        const QString file = name.mid(at + test.size());
        if (file.contains(u'/') || file.compare(u"GRNDTST.XML", Qt::CaseInsensitive) == 0)
            continue;
        QStringList& lists = ids.keptLists[name.left(at)];
        if (!lists.contains(name))
            lists.append(name);
    }
    ids.listedEntries = entries.size();
    const QStringList lists = ids.keptLists.value(record->GetFolderEntry());
    if (!ids.serial) {
        ids.keptLists.clear();
        ids.listedEntries = 0;
        ids.listedArchive = nullptr;
    }
    return lists;
}

// Whether the project keeps one of the lists of the delivery's "TEST"
// folder byte for byte.
bool keepsListOf(quarn::TZipFileIo* archive, const original::TProject* record, const QString& testFolder)
{
    for (const QString& entry : keptListsOf(archive, record)) {
        if (keptSame(archive, entry, fileIn(testFolder, quarn::ArchiveNameOf(entry))))
            return true;
    }
    return false;
}

// Whether the project keeps a log of the delivery's "DATA" folder byte for
// byte: any of its borings' logs counts, not only the first found there.
bool keepsLogOf(quarn::TZipFileIo* archive, const original::TProject* record, const QString& logFolder)
{
    for (int i = 0; !logFolder.isEmpty() && i < record->GetBoringCount(); ++i) {
        const original::TBoring* boring = record->GetBoring(i);
        const QString name = boring->GetXmlFile();
        if (name.isEmpty() || name.contains(u'/'))
            continue;
        if (keptSame(archive, boring->GetXmlEntry(), fileIn(logFolder, name)))
            return true;
    }
    return false;
}

// Whether the project keeps a sheet of one of the delivery's site folders
// byte for byte: any sheet of any of its sites whose test folder the
// delivery has.
bool keepsSheetOf(quarn::TZipFileIo* archive, const original::TProject* record, const QString& testFolder)
{
    const auto keepsOne = [&](const original::TSite* site) {
        if (!IsPlainFolderName(site->GetTestFolder()))
            return false;
        const QString folder = quarn::platform::resolveDeliveredPath(testFolder, site->GetTestFolder());
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return false;
        for (int t = 0; t < site->GetTestCount(); ++t) {
            const original::TTest* test = site->GetTest(t);
            if (keptSame(archive, test->GetXmlEntry(), fileIn(folder, quarn::ArchiveNameOf(test->GetXmlEntry()))))
                return true;
        }
        return false;
    };
    return anySiteOf(record, keepsOne);
}

// The survey (or site) names the delivery's soil-laboratory lists give, read
// without a word (a list that does not read is the list take-in's to name).
QStringList listNames(const QString& testFolder, bool siteNames)
{
    QStringList names;
    if (testFolder.isEmpty())
        return names;
    const QFileInfoList files = QDir(testFolder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (!IsSoilTestListFile(file) ||
            quarn::platform::checkInputFile(file.absoluteFilePath(), quarn::limits::DeliveredXmlMaxBytes) !=
                quarn::platform::InputFileStatus::ok)
            continue;
        quarn::TRefusalGathering gathering;
        quarn::TTestDataIndex summary;
        quarn::TXmlData xml;
        quarn::LoadTestDataSummaryXml(file.absoluteFilePath(), summary, xml);
        if (const QString name = (siteNames ? summary.site_name : summary.survey_name).trimmed();
            !name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

QStringList listSurveyNames(const QString& testFolder)
{
    return listNames(testFolder, false);
}

} // namespace

QString LogKeptMessage(const QString& file, const QString& boring)
{
    return u'\'' + file + QStringLiteral("'は取り込みませんでした。取り込み済みの'") + boring +
           QStringLiteral("'の柱状図はそのままです");
}

QString OwnProjectMessage(const QString& file, const QString& name, const QString& numbered)
{
    return u'\'' + file + QStringLiteral("'は、取り込み済みの'") + name + QStringLiteral("'とは別の納品のため、'") +
           numbered + QStringLiteral("'として取り込みました");
}

QString DeliveryKeptMessage(const QString& file, const QString& project)
{
    return u'\'' + file + QStringLiteral("'は取り込みませんでした。取り込み済みの'") + project +
           QStringLiteral("'はそのままです");
}

original::TSite* FindRecordOfFolder(const original::TProject* record, const QString& folderName)
{
    const QString folder = folderName.trimmed().toUpper();
    if (!IsPlainFolderName(folder))
        return nullptr;
    for (int i = 0; i < record->GetBoringCount(); ++i) {
        if (record->GetBoring(i)->GetTestFolder().toUpper() == folder)
            return record->GetBoring(i);
    }
    for (int i = 0; i < record->GetSiteCount(); ++i) {
        if (record->GetSite(i)->GetTestFolder().toUpper() == folder)
            return record->GetSite(i);
    }
    return nullptr;
}

QString DeliveredFileEntry(const original::TProject* record, const QString& path)
{
    return quarn::JoinArchivePath(quarn::JoinArchivePath(record->GetFolderEntry(), QStringLiteral("BORING")), path);
}

bool ArchiveKeepsBytes(quarn::TZipFileIo* archive, const QString& entry, const QByteArray& bytes)
{
    const quarn::TZipFileIo::TArchiveFile* stored = archive ? archive->FindEntry(entry) : nullptr;
    if (bytes.isEmpty() || !stored || stored->state == quarn::TZipFileIo::deleted)
        return false;
    QByteArray storedBytes;
    bool tooLarge = false;
    return archive->ReadEntry(entry, storedBytes, true, bytes.size(), &tooLarge) && storedBytes == bytes;
}

bool IsSoilTestListFile(const QFileInfo& file)
{
    if (!file.isFile() || file.suffix().toUpper() != u"XML")
        return false;
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return in.read(4096).contains("<SOILTESTLIST");
}

TKeptLogs::TKeptLogs(TDataManager* document, const original::TProject* record) : document_(document)
{
    for (int i = 0; record && i < record->GetBoringCount(); ++i) {
        const original::TBoring* boring = record->GetBoring(i);
        if (const QString name = quarn::ArchiveNameOf(boring->GetXmlEntry()).toUpper(); !name.isEmpty())
            byName_[name].append(boring);
    }
}

TSite* TKeptLogs::SiteKeeping(const QString& logPath) const
{
    const auto found = byName_.constFind(QFileInfo(logPath).fileName().toUpper());
    if (found == byName_.constEnd() || !document_)
        return nullptr;
    const QByteArray bytes = bytesOf(logPath);
    for (const original::TBoring* boring : found.value()) {
        if (ArchiveKeepsBytes(document_->GetArchive(), boring->GetXmlEntry(), bytes))
            return document_->GetProjectSiteManager()->FindSite(boring->GetSiteId());
    }
    return nullptr;
}

TGroundTestFolders::TGroundTestFolders(const QString& testFolder)
{
    // Every part of a command asks of its delivery's index: it is read once
    // per command (the delivered files do not change meanwhile).
    TCommandIdentities& ids = identities();
    if (ids.serial && !testFolder.isEmpty()) {
        if (const auto found = ids.groundTests.constFind(testFolder); found != ids.groundTests.constEnd()) {
            *this = *found.value();
            return;
        }
    }
    read(testFolder);
    if (ids.serial && !testFolder.isEmpty())
        ids.groundTests.insert(testFolder, std::make_shared<const TGroundTestFolders>(*this));
}

void TGroundTestFolders::read(const QString& testFolder)
{
    const QString index = fileIn(testFolder, QStringLiteral("GRNDTST.XML"));
    TGroundTestData data;
    {
        // An index that does not read is named where the take-in reads it
        // for its tests, not here as well.
        quarn::TRefusalGathering gathering;
        if (index.isEmpty() || !quarn::LoadGroundTestIndex(index, data))
            return;
    }
    read_ = true;
    for (const TGroundTestSite& site : data.sites) {
        const QString folder = site.folder_name.trimmed().toUpper();
        if (!IsPlainFolderName(folder))
            continue;
        // A listed boring whose log the delivery lacks is a site of its
        // own in the folder's take-in: so it is here.
        const bool boring = site.no_boring_file != 1 && !site.boring_file_name.trimmed().isEmpty() &&
                            !ResolveExchangeFile(QFileInfo(testFolder).absolutePath(), site.boring_file_name).isEmpty();
        boringFolder_.insert(folder, boring);
        if (const QString log = quarn::platform::deliveredFileName(site.boring_file_name).toUpper();
            boring && !log.isEmpty()) {
            if (!folderOfLog_.contains(log))
                folderOfLog_.insert(log, folder);
            if (!logOfFolder_.contains(folder))
                logOfFolder_.insert(folder, log);
        }
    }
}

TGroundTestFolders TGroundTestFolders::OfSheet(const QString& path, bool inSiteFolder)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString testFolder = inSiteFolder ? QFileInfo(folder).absolutePath() : folder;
    return TGroundTestFolders(QFileInfo(testFolder).fileName().toUpper() == u"TEST" ? testFolder : QString());
}

bool TGroundTestFolders::IsBoringFolder(const QString& folderName) const
{
    const QString folder = folderName.trimmed().toUpper();
    const auto found = boringFolder_.constFind(folder);
    if (found != boringFolder_.constEnd())
        return found.value();
    return folder.size() == 7 && folder.startsWith(u"BRG");
}

QString TGroundTestFolders::FolderOfLog(const QString& logPath) const
{
    return folderOfLog_.value(QFileInfo(logPath).fileName().toUpper());
}

QString TGroundTestFolders::LogOfFolder(const QString& folderName) const
{
    return logOfFolder_.value(folderName.trimmed().toUpper());
}

namespace {

// The files of the part's delivery on disk: the part lies in its "BORING"
// folder as a delivery lays it out (a log in "DATA", a sheet in a site
// folder of "TEST", a list in "TEST"), or alone.
struct TDeliveryOnDisk {
    QString folder;
    QString index;
    QString dataFolder;
    QString testFolder;
    QString groundTestIndex;

    explicit TDeliveryOnDisk(const TPart& part)
    {
        const QFileInfo file(part.path);
        const QString own = file.absolutePath();
        switch (part.kind) {
        case ePartKind::folder:
            folder = own;
            index = file.absoluteFilePath();
            break;
        case ePartKind::log:
            if (QFileInfo(own).fileName().toUpper() == u"DATA")
                folder = QFileInfo(own).absolutePath();
            dataFolder = own;
            break;
        case ePartKind::sheet:
        case ePartKind::list:
            testFolder = part.kind == ePartKind::sheet && part.inSiteFolder ? QFileInfo(own).absolutePath() : own;
            if (QFileInfo(testFolder).fileName().toUpper() == u"TEST")
                folder = QFileInfo(testFolder).absolutePath();
            else
                testFolder.clear();
            break;
        }
        if (folder.isEmpty())
            return;
        if (index.isEmpty())
            index = fileIn(folder, QStringLiteral("BORING.XML"));
        if (dataFolder.isEmpty()) {
            dataFolder = quarn::platform::resolveDeliveredPath(folder, QStringLiteral("DATA"));
            if (!dataFolder.isEmpty() && !QFileInfo(dataFolder).isDir())
                dataFolder.clear();
        }
        if (testFolder.isEmpty()) {
            testFolder = quarn::platform::resolveDeliveredPath(folder, QStringLiteral("TEST"));
            if (!testFolder.isEmpty() && !QFileInfo(testFolder).isDir())
                testFolder.clear();
        }
        groundTestIndex = fileIn(testFolder, QStringLiteral("GRNDTST.XML"));
    }
};

bool keepsEntry(quarn::TZipFileIo* archive, const QString& entry)
{
    const quarn::TZipFileIo::TArchiveFile* stored = archive ? archive->FindEntry(entry) : nullptr;
    return stored && stored->state != quarn::TZipFileIo::deleted;
}

// The entry the record keeps its delivery's index under, whatever the
// index was named.
QString indexEntryOf(const original::TProject* record)
{
    return record->GetIndexFile().isEmpty() ? DeliveredFileEntry(record, QStringLiteral("BORING.XML"))
                                            : record->GetIndexEntry();
}

// Whether a kept sheet the delivery lacks by name is one of the delivery's
// own tests kept elsewhere (a corrected copy the user took in first): the
// delivery's site folder of the sheet's folder name holds a sheet of the
// same code and sample, or without a sample of the same depths.
bool isCopyOfADeliveredTest(TDataManager* document, const QString& entry, const TDeliveryOnDisk& delivery)
{
    quarn::TRefusalGathering gathering;
    quarn::TXmlData tree;
    quarn::TTestDataIndex summary;
    if (delivery.testFolder.isEmpty() || !document->ParseXmlEntry(entry, tree) ||
        !quarn::ReadTestDataSummary(tree, summary) || !IsPlainFolderName(summary.folder_name.trimmed()))
        return false;
    const QString folder = quarn::platform::resolveDeliveredPath(delivery.testFolder, summary.folder_name.trimmed());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Of the same site too: two deliveries' folders of one name hold tests
    // of one code and sample number ("T-1") at other sites.
    const TSheetKey kept = sheetKeyOf(summary);
    const QList<TSheetKey> tests = testsOfFolder(folder);
    return std::any_of(tests.begin(), tests.end(), [&](const TSheetKey& sheet) {
        if (sheet.code != kept.code || sheet.site != kept.site)
            return false;
        return kept.sample.isEmpty() ? sheet.sample.isEmpty() && sheet.top == kept.top && sheet.bottom == kept.bottom
                                     : sheet.sample == kept.sample;
    });
}

// Whether the record keeps a log or sheet the delivery on disk does not
// have: a project its parts made without their index is then another
// delivery's, though it keeps one of this delivery's files byte for byte
// (a copied log or sheet), and this delivery's folder or sheets stay out of
// it. A corrected copy of one of the delivery's own sheets is the
// delivery's. Only for a part lying in a delivery's layout: a file alone
// has no delivery to compare with.
bool keepsWhatTheDeliveryLacks(TDataManager* document, const original::TProject* record,
                               const TDeliveryOnDisk& delivery)
{
    quarn::TZipFileIo* archive = document->GetArchive();
    if (delivery.folder.isEmpty())
        return false;
    for (int i = 0; i < record->GetBoringCount(); ++i) {
        const QString entry = record->GetBoring(i)->GetXmlEntry();
        if (!entry.isEmpty() && keepsEntry(archive, entry) &&
            fileIn(delivery.dataFolder, quarn::ArchiveNameOf(entry)).isEmpty())
            return true;
    }
    // A list is the delivery's when its "TEST" folder holds its bytes: a
    // project another delivery's list made is that delivery's, whatever
    // survey name the list gives.
    for (const QString& entry : keptListsOf(archive, record)) {
        if (keepsEntry(archive, entry) &&
            !keptSame(archive, entry, fileIn(delivery.testFolder, quarn::ArchiveNameOf(entry))))
            return true;
    }
    // The sheets by bytes, in any of the delivery's site folders: a sheet's
    // own header names the folder it is kept under, which need not be the
    // one it lay in, and a name alone (TS001002.XML is in nearly every
    // delivery) is no evidence. The folders are listed once per take-in.
    std::optional<QStringList> sheetFolders;
    const auto delivered = [&](const QString& entry) {
        if (!sheetFolders) {
            sheetFolders.emplace();
            if (!delivery.testFolder.isEmpty()) {
                const QDir test(delivery.testFolder);
                sheetFolders->append(delivery.testFolder);
                for (const QString& folder : test.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    sheetFolders->append(test.filePath(folder));
            }
        }
        const QString name = DeliveredSheetName(quarn::ArchiveNameOf(entry));
        return std::any_of(sheetFolders->begin(), sheetFolders->end(), [&](const QString& folder) {
            const QStringList matches = quarn::platform::deliveredNameMatches(folder, name);
            return std::any_of(matches.begin(), matches.end(),
                               [&](const QString& match) { return keptSame(archive, entry, folder + u'/' + match); });
        });
    };
    QString lacking;
    const auto lacks = [&](const original::TSite* site) {
        for (int t = 0; t < site->GetTestCount(); ++t) {
            const QString entry = site->GetTest(t)->GetXmlEntry();
            if (!entry.isEmpty() && keepsEntry(archive, entry) && !delivered(entry) &&
                !isCopyOfADeliveredTest(document, entry, delivery)) {
                lacking = entry;
                return true;
            }
        }
        return false;
    };
    // Every part of a command asks this of every project it weighs: the
    // answer is kept while what the archive was given since came from the
    // delivery's own site folders (its sheets, stored as they lie, are never
    // what it lacks) and left the sheet found lacking as it was. Anything
    // else (a file from elsewhere, bytes given otherwise, a deletion) works
    // it out anew.
    TCommandIdentities& ids = identities();
    const QString key = record->GetFolderEntry() + u'\n' + delivery.folder + u'\n' + delivery.testFolder;
    const QString testRoot = delivery.testFolder.isEmpty() ? QString() : QDir(delivery.testFolder).absolutePath();
    const auto fromItsSheets = [&](const QString& source) {
        if (source.isEmpty() || testRoot.isEmpty())
            return false;
        const QString folder = QFileInfo(source).absolutePath();
        return folder == testRoot || QFileInfo(folder).absolutePath() == testRoot;
    };
    const auto& changes = archive->Changes();
    if (ids.serial) {
        if (const auto found = ids.sheetsLack.find(key);
            found != ids.sheetsLack.end() && found->journal == archive->JournalId() && found->seen <= changes.size()) {
            bool holds = true;
            for (size_t i = found->seen; holds && i < changes.size(); ++i)
                holds = fromItsSheets(changes[i].source) && changes[i].entry != found->lacking;
            if (holds) {
                found->seen = changes.size();
                return found->lacks;
            }
        }
    }
    const bool result = anySiteOf(record, lacks);
    if (ids.serial)
        ids.sheetsLack.insert(key, {archive->JournalId(), changes.size(), result, lacking});
    return result;
}

// Whether the record holds something of another delivery than the one on
// disk: another index than the delivery's own, another ground-test index,
// a log or sheet the delivery does not have, or other bytes under the file
// name of one of its logs.
bool holdsAnother(TDataManager* document, const original::TProject* record, const TDeliveryOnDisk& delivery,
                  const TPart& part)
{
    quarn::TZipFileIo* archive = document->GetArchive();
    if (!archive || !record)
        return false;
    // The delivery's own index decides when both have one: the same bytes
    // are the same delivery (a file of it taken in again is asked about).
    if (!delivery.index.isEmpty() && keepsEntry(archive, indexEntryOf(record)))
        return !keptSame(archive, indexEntryOf(record), delivery.index);
    if (const QString entry = DeliveredFileEntry(record, QStringLiteral("TEST/GRNDTST.XML"));
        !delivery.groundTestIndex.isEmpty() && keepsEntry(archive, entry) &&
        !keptSame(archive, entry, delivery.groundTestIndex))
        return true;
    if (keepsWhatTheDeliveryLacks(document, record, delivery))
        return true;
    // The logs, every one the record keeps under the name of a log of the
    // delivery: the part's own, and each other of its "DATA" folder.
    const QString ownLog = part.kind == ePartKind::log ? QFileInfo(part.path).fileName().toUpper() : QString();
    for (int i = 0; i < record->GetBoringCount(); ++i) {
        const original::TBoring* boring = record->GetBoring(i);
        const QString name = quarn::ArchiveNameOf(boring->GetXmlEntry());
        if (name.isEmpty() || !keepsEntry(archive, boring->GetXmlEntry()))
            continue;
        const bool own = name.toUpper() == ownLog;
        const QString path = own ? QFileInfo(part.path).absoluteFilePath() : fileIn(delivery.dataFolder, name);
        if (path.isEmpty() || keptSame(archive, boring->GetXmlEntry(), path))
            continue;
        // The log again, corrected, into the boring it names: asked about
        // as read before.
        if (own && !part.siteName.trimmed().isEmpty() &&
            quarn::platform::nameKey(boring->GetName()) == quarn::platform::nameKey(part.siteName))
            continue;
        return true;
    }
    return false;
}

// The delivery's boring that its ground-test index pairs the log with and
// that has no log yet (its sheets or lists made it); null for none.
TSite* boringOfLogFolder(TDataManager* document, const original::TProject* record, const TDeliveryOnDisk& delivery,
                         const QString& logPath)
{
    if (!record || delivery.testFolder.isEmpty())
        return nullptr;
    const QString folder = TGroundTestFolders(delivery.testFolder).FolderOfLog(logPath);
    for (int b = 0; !folder.isEmpty() && b < record->GetBoringCount(); ++b) {
        const original::TBoring* boring = record->GetBoring(b);
        if (boring->GetXmlFile().isEmpty() && boring->GetTestFolder().toUpper() == folder)
            return document->GetProjectSiteManager()->FindSite(boring->GetSiteId());
    }
    return nullptr;
}

// The delivery's boring whose log its ground-test index pairs the site
// folder with, that keeps no test folder yet (its log alone made it); null
// for none. A list or sheet after the logs goes there, as in the folder's
// take-in, not to a site of its own by the name it gives.
TSite* boringOfTestFolder(TDataManager* document, const original::TProject* record,
                          const TGroundTestFolders& groundTests, const QString& folderName)
{
    if (!record || !groundTests.IsRead() || !IsPlainFolderName(folderName.trimmed()))
        return nullptr;
    const QString log = groundTests.LogOfFolder(folderName);
    for (int b = 0; !log.isEmpty() && b < record->GetBoringCount(); ++b) {
        const original::TBoring* boring = record->GetBoring(b);
        if (boring->GetTestFolder().isEmpty() && quarn::ArchiveNameOf(boring->GetXmlEntry()).toUpper() == log)
            return document->GetProjectSiteManager()->FindSite(boring->GetSiteId());
    }
    return nullptr;
}

// The log file names the delivery's index ("BORING.XML" on disk) gives
// its borings, by their folded names; read once per take-in.
QHash<QString, QString> indexLogsByName(const QString& indexPath)
{
    TCommandIdentities& ids = identities();
    if (const auto found = ids.indexLogs.constFind(indexPath); found != ids.indexLogs.constEnd())
        return found.value();
    QHash<QString, QString> logs;
    quarn::TBedManagerSubData index;
    {
        // An index that does not read is named where the folder's take-in
        // reads it, not here.
        quarn::TRefusalGathering gathering;
        if (!indexPath.isEmpty() && quarn::LoadBoringXml(indexPath, index, false)) {
            for (int i = 0; i < index.GetBoringCount(); ++i) {
                const quarn::TBedManagerData& entry = index.GetBoring(i);
                const QString key = quarn::platform::nameKey(entry.Name.trimmed());
                const QString given = entry.FileName.isEmpty() ? entry.ExchangeFileName : entry.FileName;
                const QString log = quarn::platform::deliveredFileName(given).toUpper();
                if (!key.isEmpty() && !log.isEmpty() && !logs.contains(key))
                    logs.insert(key, log);
            }
        }
    }
    if (ids.serial)
        ids.indexLogs.insert(indexPath, logs);
    return logs;
}

// The delivery's boring that the list or sheet names as its site, where
// the ground-test index does not pair its folder with a log: the boring
// whose log the delivery's index gives that name (the folder alone names
// the boring so, and its parts find it by that name), else, where the
// index gives no such name, the one whose own name (its log's, as it was
// taken in) is that name. Only a boring with its log and no test folder
// yet, for a boring's folder; a site the user renamed since is found all
// the same and keeps its name. Null for none.
TSite* boringOfSiteName(TDataManager* document, const original::TProject* record, const TDeliveryOnDisk& delivery,
                        const TGroundTestFolders& groundTests, const TPart& part)
{
    const QString key = quarn::platform::nameKey(part.siteName.trimmed());
    if (!record || key.isEmpty() || !groundTests.IsBoringFolder(part.folderName) ||
        !groundTests.LogOfFolder(part.folderName).isEmpty())
        return nullptr;
    const QString log = indexLogsByName(delivery.index).value(key);
    for (int b = 0; b < record->GetBoringCount(); ++b) {
        const original::TBoring* boring = record->GetBoring(b);
        if (boring->GetTestFolder().isEmpty() && !boring->GetXmlFile().isEmpty() &&
            (log.isEmpty() ? quarn::platform::nameKey(boring->GetName()) == key
                           : boring->GetXmlFile().toUpper() == log))
            return document->GetProjectSiteManager()->FindSite(boring->GetSiteId());
    }
    return nullptr;
}

// Whether two coordinates of logs are one: their values where both read,
// else their delivered texts.
bool sameCoordinate(const quarn::TCoodinate& a, const quarn::TCoodinate& b)
{
    if (!a.IsNoValue() && !b.IsNoValue())
        return a.value == b.value;
    return a.degree_text.trimmed() == b.degree_text.trimmed() && a.minute_text.trimmed() == b.minute_text.trimmed() &&
           a.second_text.trimmed() == b.second_text.trimmed();
}

bool hasCoordinate(const quarn::TCoodinate& c)
{
    return !c.IsNoValue() || !c.degree_text.trimmed().isEmpty();
}

// Whether the header says where the boring lies: a position or a collar
// elevation. Without either no log is known by its place.
bool givesPlace(const quarn::TBoringInfo& header)
{
    const bool position = !header.lat_longs.empty() && (hasCoordinate(header.lat_longs.front().longitude) ||
                                                        hasCoordinate(header.lat_longs.front().latitude));
    return position || !header.collar_elevation.IsNoValue();
}

// Whether two headers give one place: the same position and the same
// collar elevation.
bool samePlace(const quarn::TBoringInfo& a, const quarn::TBoringInfo& b)
{
    if (a.lat_longs.empty() != b.lat_longs.empty())
        return false;
    if (!a.lat_longs.empty() && (!sameCoordinate(a.lat_longs.front().longitude, b.lat_longs.front().longitude) ||
                                 !sameCoordinate(a.lat_longs.front().latitude, b.lat_longs.front().latitude)))
        return false;
    return a.collar_elevation.GetRawValue() == b.collar_elevation.GetRawValue();
}

// The boring whose held log the log corrects: a held log of the log's file
// name with other bytes, whose header names the same survey and boring
// (folded) and gives the same place. The first such boring, in project
// order; none when the log gives no place or names no boring.
TDeliveryPlace correctedLogPlace(TDataManager* document, const TPart& part, const QByteArray& bytes)
{
    TDeliveryPlace place;
    quarn::TZipFileIo* archive = document->GetArchive();
    if (!archive || !part.header || bytes.isEmpty() || !givesPlace(*part.header))
        return place;
    const QString boringKey = quarn::platform::nameKey(part.header->name.trimmed());
    if (boringKey.isEmpty())
        return place;
    const QString surveyKey = quarn::platform::nameKey(part.header->survey_name.trimmed());
    const QString name = QFileInfo(part.path).fileName().toUpper();
    TOriginalManager* originals = document->GetOriginalManager();
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    int holding = 0;
    for (int i = 0; i < originals->GetProjectCount(); ++i) {
        const original::TProject* record = originals->GetProject(i);
        for (int b = 0; b < record->GetBoringCount(); ++b) {
            const original::TBoring* boring = record->GetBoring(b);
            const QString entry = boring->GetXmlEntry();
            if (entry.isEmpty() || quarn::ArchiveNameOf(entry).toUpper() != name || !keepsEntry(archive, entry) ||
                ArchiveKeepsBytes(archive, entry, bytes))
                continue;
            TSite* site = projects->FindSite(boring->GetSiteId());
            TProject* project = site ? projects->FindProject(site->GetProjectId()) : nullptr;
            if (!project)
                continue;
            const std::shared_ptr<const quarn::TBoringLog> held = document->ReadSharedBoringLogEntry(entry);
            if (!held || quarn::platform::nameKey(held->Information.name.trimmed()) != boringKey ||
                quarn::platform::nameKey(held->Information.survey_name.trimmed()) != surveyKey ||
                !samePlace(held->Information, *part.header))
                continue;
            if (++holding == 1) {
                place.project = project;
                place.site = site;
            }
        }
    }
    if (!place.project)
        return place;
    place.projectName = place.project->GetName();
    place.reason = ePlaceReason::correctedLog;
    // The user knows a boring by its site's name: where another project has
    // a site of that name too, that name alone does not say which is meant.
    place.nameProject = holding > 1;
    const QString siteKey = quarn::platform::nameKey(place.site->GetName());
    for (int i = 0; !place.nameProject && i < projects->GetSiteCount(); ++i) {
        const TSite* other = projects->GetSite(i);
        place.nameProject =
            other->GetProjectId() != place.project->GetId() && quarn::platform::nameKey(other->GetName()) == siteKey;
    }
    return place;
}

} // namespace

bool BearsANamePartsGave(TDataManager* document, const TProject* project, const TPart& folder)
{
    if (!document || !project || project->GetName().isEmpty())
        return false;
    const QString key = quarn::platform::nameKey(project->GetName());
    const TDeliveryOnDisk delivery(folder);
    for (const QString& name : listSurveyNames(delivery.testFolder)) {
        if (quarn::platform::nameKey(name) == key)
            return true;
    }
    const original::TProject* record = document->GetOriginalManager()->FindProject(project->GetId());
    const auto firstSheet = [&]() -> const original::TTest* {
        for (int i = 0; record && i < record->GetBoringCount(); ++i) {
            if (record->GetBoring(i)->GetTestCount() > 0)
                return record->GetBoring(i)->GetTest(0);
        }
        for (int i = 0; record && i < record->GetSiteCount(); ++i) {
            if (record->GetSite(i)->GetTestCount() > 0)
                return record->GetSite(i)->GetTest(0);
        }
        return nullptr;
    };
    const original::TTest* sheet = firstSheet();
    quarn::TXmlData tree;
    quarn::TTestDataIndex summary;
    return sheet && document->ParseXmlEntry(sheet->GetXmlEntry(), tree) && quarn::ReadTestDataSummary(tree, summary) &&
           quarn::platform::nameKey(summary.survey_name.trimmed()) == key;
}

QStringList DeliveryListSiteNames(const TPart& folder)
{
    return listNames(TDeliveryOnDisk(folder).testFolder, true);
}

bool BearsASiteNamePartsGave(TDataManager* document, const TSite* site, const QStringList& listSiteNames)
{
    if (!document || !site)
        return false;
    const QString key = quarn::platform::nameKey(site->GetName());
    for (const QString& name : listSiteNames) {
        if (quarn::platform::nameKey(name) == key)
            return true;
    }
    TOriginalManager* originals = document->GetOriginalManager();
    const original::TSite* record = originals->FindBoring(site->GetId());
    if (!record)
        record = originals->FindSiteRecord(site->GetId());
    if (!record || record->GetTestCount() == 0)
        return false;
    quarn::TXmlData tree;
    quarn::TTestDataIndex summary;
    return document->ParseXmlEntry(record->GetTest(0)->GetXmlEntry(), tree) &&
           quarn::ReadTestDataSummary(tree, summary) && quarn::platform::nameKey(summary.site_name.trimmed()) == key;
}

TDeliveryPlace FindPartPlace(TDataManager* document, const TPart& part)
{
    TDeliveryPlace place;
    if (!document)
        return place;
    quarn::TZipFileIo* archive = document->GetArchive();
    TOriginalManager* originals = document->GetOriginalManager();
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    const TDeliveryOnDisk delivery(part);
    QHash<QString, QByteArray> read;
    const auto another = [&](const original::TProject* record) {
        return holdsAnother(document, record, delivery, part);
    };
    const auto anotherOfProject = [&](const TProject* project) {
        return another(originals->FindProject(project->GetId()));
    };
    const bool sheetOrList = part.kind == ePartKind::sheet || part.kind == ePartKind::list;
    const auto placeIn = [&](const original::TProject* record, TProject* project, TSite* site) {
        place.project = project;
        place.projectName = project->GetName();
        place.reason = ePlaceReason::ownFiles;
        place.site = site;
        if (!site && sheetOrList && record) {
            if (const original::TSite* ofFolder = FindRecordOfFolder(record, part.folderName)) {
                place.site = projects->FindSite(ofFolder->GetSiteId());
            } else {
                const TGroundTestFolders groundTests(delivery.testFolder);
                place.site = boringOfTestFolder(document, record, groundTests, part.folderName);
                if (!place.site)
                    place.site = boringOfSiteName(document, record, delivery, groundTests, part);
            }
        }
        if (!place.site && part.kind == ePartKind::log)
            place.site = boringOfLogFolder(document, record, delivery, part.path);
        return place;
    };

    // 1. The delivery's own files kept byte for byte, the nearest first:
    // the part itself,
    if (archive && part.kind == ePartKind::log) {
        const QFileInfo log(part.path);
        const QString name = log.fileName().toUpper();
        const QByteArray& bytes = bytesOnce(read, log.absoluteFilePath());
        for (int i = 0; !bytes.isEmpty() && i < originals->GetProjectCount(); ++i) {
            const original::TProject* record = originals->GetProject(i);
            TProject* project = projects->FindProject(record->GetProjectId());
            for (int b = 0; project && b < record->GetBoringCount(); ++b) {
                const original::TBoring* boring = record->GetBoring(b);
                if (quarn::ArchiveNameOf(boring->GetXmlEntry()).toUpper() == name &&
                    keptSame(archive, boring->GetXmlEntry(), log.absoluteFilePath()) && !another(record))
                    return placeIn(record, project, projects->FindSite(boring->GetSiteId()));
            }
        }
    }
    // then a held log corrected: other bytes under its file name, of its
    // survey and boring at its place. Where the copy lies does not count: a
    // work folder's "DATA" lacks the delivery's other logs, and a copy of
    // the whole delivery keeps its index.
    if (archive && part.kind == ePartKind::log) {
        if (TDeliveryPlace corrected =
                correctedLogPlace(document, part, bytesOnce(read, QFileInfo(part.path).absoluteFilePath()));
            corrected.project)
            return corrected;
    }
    // then the ground-test index and the delivery's index beside it,
    std::vector<TKeptFile> kept;
    if (part.kind == ePartKind::sheet && !delivery.testFolder.isEmpty()) {
        const QFileInfo file(part.path);
        const QString entry =
            part.inSiteFolder
                ? QString(QStringLiteral("TEST/") + QFileInfo(file.absolutePath()).fileName() + u'/' + file.fileName())
                : QString(QStringLiteral("TEST/") + file.fileName());
        kept.push_back({file.absoluteFilePath(), entry});
    }
    if (part.kind == ePartKind::list)
        kept.push_back(
            {QFileInfo(part.path).absoluteFilePath(), QStringLiteral("TEST/") + QFileInfo(part.path).fileName()});
    if (!delivery.groundTestIndex.isEmpty())
        kept.push_back(
            {delivery.groundTestIndex, QStringLiteral("TEST/") + QFileInfo(delivery.groundTestIndex).fileName()});
    if (!delivery.index.isEmpty())
        kept.push_back({delivery.index, QFileInfo(delivery.index).fileName()});
    for (const TKeptFile& one : kept) {
        for (int i = 0; archive && i < originals->GetProjectCount(); ++i) {
            const original::TProject* record = originals->GetProject(i);
            TProject* project = projects->FindProject(record->GetProjectId());
            if (project && keptSame(archive, DeliveredFileEntry(record, one.entry), one.path) && !another(record))
                return placeIn(record, project, nullptr);
        }
    }
    // then one of the logs of its "DATA" folder or a sheet of one of its
    // site folders (the parts of a delivery taken in before its index may
    // each write the survey otherwise), never in the document's unnamed
    // project,
    const auto named = [&](const original::TProject* record) {
        TProject* project = projects->FindProject(record->GetProjectId());
        return project && !project->GetName().isEmpty() ? project : nullptr;
    };
    const bool withLogs = !delivery.dataFolder.isEmpty() && (!delivery.folder.isEmpty() || part.kind == ePartKind::log);
    const bool withTests = !delivery.testFolder.isEmpty();
    for (int i = 0; archive && (withLogs || withTests) && i < originals->GetProjectCount(); ++i) {
        const original::TProject* record = originals->GetProject(i);
        TProject* project = named(record);
        if (project &&
            ((withLogs && keepsLogOf(archive, record, delivery.dataFolder)) ||
             (withTests && (keepsSheetOf(archive, record, delivery.testFolder) ||
                            keepsListOf(archive, record, delivery.testFolder)))) &&
            !another(record))
            return placeIn(record, project, nullptr);
    }
    // and the project its lists made (a list is not kept: the project it
    // made bears the survey name the list gives).
    for (const QString& name : listSurveyNames(part.kind == ePartKind::list ? QString() : delivery.testFolder)) {
        TProject* project = projects->FindProjectByFoldedName(name);
        if (project && !project->GetName().isEmpty() && !anotherOfProject(project))
            return placeIn(originals->FindProject(project->GetId()), project, nullptr);
    }

    // 2. A sheet away from its delivery (a corrected copy kept elsewhere):
    // the site of its site name that holds its test.
    // A sheet that names no survey goes to the document's unnamed project.
    if (part.kind == ePartKind::sheet && part.summary && delivery.folder.isEmpty() &&
        !part.surveyName.trimmed().isEmpty()) {
        if (TDeliveryPlace held = FindHeldTestPlace(document, part.path, *part.summary);
            held.project && !anotherOfProject(held.project)) {
            held.projectName = held.project->GetName();
            held.reason = ePlaceReason::heldTest;
            return held;
        }
    }

    // 3. The survey name, into a project that holds nothing of another
    // delivery; 4. else a project of its own, numbered after the name.
    const QString base = part.surveyName.trimmed();
    if (base.isEmpty())
        return place;
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? base : base + QStringLiteral(" (%1)").arg(number);
        TProject* project = projects->FindProjectByFoldedName(name);
        if (!project || !anotherOfProject(project)) {
            place.project = project;
            place.projectName = project ? project->GetName() : name;
            place.reason = number == 1 ? ePlaceReason::surveyName : ePlaceReason::ownProject;
            return place;
        }
    }
}

} // namespace takein
