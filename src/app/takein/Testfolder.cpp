#include "app/takein/Testfolder.h"

#include "app/takein/Boringfolder.h"
#include "app/takein/Deliveryplace.h"
#include "app/takein/Skiplist.h"
#include "app/takein/Testfiletakein.h"
#include "boringlog/Groundtestindex.h"
#include "dataio/Errorlist.h"
#include "document/Datamanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Originalmanager.h"
#include "document/Perfilemessages.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "exchange/Groundtestreader.h"
#include "exchange/Testdatasummary.h"
#include "platform/Deliveredpath.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"
#include "platform/Messagelist.h"
#include "platform/Messageservice.h"
#include "platform/Textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace takein {

namespace {

void showMessage(const QString& text)
{
    quarn::platform::messageService().showMessage(text);
}

// Entries in name order without regard to letter case, so that the result
// does not depend on the file system.
QFileInfoList sortedEntries(const QString& folder, QDir::Filters filters)
{
    QDir dir(folder);
    return dir.entryInfoList(filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

original::TSite* findSiteRecordByFolder(const original::TProject* project, const QString& folder)
{
    if (!IsPlainFolderName(folder))
        return nullptr;
    for (int i = 0; i < project->GetSiteCount(); ++i) {
        original::TSite* site = project->GetSite(i);
        if (site->GetTestFolder().toUpper() == folder.toUpper())
            return site;
    }
    return nullptr;
}

// A listed boring by its test folder, by its exchange file, then by name
// (compared as names are, by nameKey):
// the index's site names need not be those of "BORING.XML".
original::TBoring* findBoringRecord(const original::TProject* project, const TGroundTestSite& entry)
{
    if (IsPlainFolderName(entry.folder_name)) {
        for (int i = 0; i < project->GetBoringCount(); ++i) {
            original::TBoring* boring = project->GetBoring(i);
            if (boring->GetTestFolder().toUpper() == entry.folder_name.toUpper())
                return boring;
        }
    }
    const QString exchange = quarn::platform::deliveredFileName(entry.boring_file_name).toUpper();
    if (!exchange.isEmpty()) {
        for (int i = 0; i < project->GetBoringCount(); ++i) {
            original::TBoring* boring = project->GetBoring(i);
            if (boring->GetXmlFile().toUpper() == exchange)
                return boring;
        }
    }
    const QString name = quarn::platform::nameKey(entry.name);
    for (int i = 0; i < project->GetBoringCount(); ++i) {
        original::TBoring* boring = project->GetBoring(i);
        if (quarn::platform::nameKey(boring->GetName()) == name)
            return boring;
    }
    return nullptr;
}

// A result table lying in the test folder into the record, or none.
template <typename Set, typename Get>
void storeResultTable(TDataManager* document, original::TSite* record, const QString& testFolder, const QString& name,
                      bool readAgain, Set set, Get get)
{
    const QString path = name.isEmpty() ? QString() : quarn::platform::resolveDeliveredPath(testFolder, name);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        (record->*set)(QString());
        return;
    }
    (record->*set)(QFileInfo(path).fileName());
    // The list take-in before the folder keeps the same list there already.
    if (!document->AddFileEntry((record->*get)(), path, readAgain) &&
        !ArchiveKeepsBytes(document->GetArchive(), (record->*get)(),
                           quarn::platform::deliveredFileBytes(path, quarn::limits::DeliveredXmlMaxBytes)))
        (record->*set)(QString());
}

// The listed file of a test inside the site folder, or empty when the
// listing names none or the folder is unknown.
QString listedFile(const QString& siteFolder, const TGroundTestRecord& listed)
{
    if (siteFolder.isEmpty() || listed.exchange_file_name.isEmpty())
        return QString();
    return quarn::platform::resolveDeliveredPath(siteFolder, listed.exchange_file_name);
}

// The title of a listed sheet, read without a word: a sheet that does not
// read is named by its test when that reads the stored file. False when
// there is no title to go by.
bool readOwnTitle(const QString& file, quarn::TTestDataIndex& own)
{
    if (quarn::platform::checkInputFile(file, quarn::limits::DeliveredXmlMaxBytes) !=
        quarn::platform::InputFileStatus::ok)
        return false;
    quarn::TRefusalGathering gathering;
    quarn::LoadTestDataSummary(file, own);
    // A title read before a later part failed still says what test it is.
    return !own.test_code.trimmed().isEmpty();
}

// The sheet's own code decides its test: the index's code, its name and its
// numbers give way to the sheet's where the two codes name different tests.
// The text naming the disagreement, or empty.
QString takeOwnCode(quarn::TTestDataIndex& summary, const QString& file, const QString& listedName)
{
    quarn::TTestDataIndex own;
    if (!readOwnTitle(file, own))
        return QString();
    const QString listedCode = summary.test_code.trimmed();
    if (!listedCode.isEmpty() && CurrentTestCode(listedCode) == CurrentTestCode(own.test_code))
        return QString();
    summary.test_code = own.test_code.trimmed();
    summary.test_name = own.test_name;
    summary.standard_number = own.standard_number;
    summary.criterion_number = own.criterion_number;
    if (listedCode.isEmpty())
        return QString();
    return listedName + QStringLiteral("(一覧 ") + listedCode + QStringLiteral("、ファイル ") + summary.test_code +
           u')';
}

// A sheet kept without a row as a repeat, as its line names it.
QString RepeatLine(const QString& file, const QString& other)
{
    return file + u'(' + other + QStringLiteral("と同じ試験データ)");
}

// Every test of a site entry left out for one reason: the files there are
// counted under the reason, those the delivery lacks are named as missing.
void tellNotRead(TSkipList& skips, const QString& site, const QString& reason, const TGroundTestSite& entry,
                 const QString& siteFolder)
{
    QStringList there;
    QStringList missing;
    int unnamed = 0;
    for (const TGroundTestRecord& listed : entry.tests) {
        if (listed.exchange_file_name.isEmpty()) {
            ++unnamed;
            continue;
        }
        const QString file = listedFile(siteFolder, listed);
        // Without its folder no file can be looked at: all count as left out;
        // so does one that is there but no regular file.
        if (siteFolder.isEmpty() || (!file.isEmpty() && QFileInfo::exists(file)))
            there.append(listed.exchange_file_name);
        else
            missing.append(listed.exchange_file_name);
    }
    skips.AddNotRead(site, reason, there);
    skips.AddMissingFiles(site, missing);
    skips.AddUnnamed(site, unnamed);
}

// The lists lying in the test folder that are not among those given: the
// take-in does not read them (a list's take-in asks the user which samples
// to take), so each is named with the way to take it in; one of a form that
// take-in refuses is named with its refusal instead, by form.
void tellUnreadLists(TSkipList& skips, const QString& testFolder, const QSet<QString>& given, const QString& reason)
{
    QStringList lists;
    std::vector<std::pair<QString, QStringList>> refused;
    for (const QFileInfo& file : sortedEntries(testFolder, QDir::Files)) {
        if (given.contains(file.canonicalFilePath()) || !IsSoilTestListFile(file))
            continue;
        const QString refusal = quarn::SoilTestListFormRefusal(file.absoluteFilePath());
        if (refusal.isEmpty()) {
            lists.append(file.fileName());
            continue;
        }
        auto same =
            std::find_if(refused.begin(), refused.end(), [&](const auto& kind) { return kind.first == refusal; });
        if (same == refused.end())
            same = refused.insert(refused.end(), {refusal, {}});
        same->second.append(file.fileName());
    }
    skips.AddUnreadLists(reason, lists);
    for (const auto& [refusal, files] : refused)
        skips.AddUnreadableLists(refusal, files);
}

QString siteFolderOf(const QString& testFolder, const TGroundTestSite& entry)
{
    if (!IsPlainFolderName(entry.folder_name))
        return QString();
    const QString folder = quarn::platform::resolveDeliveredPath(testFolder, entry.folder_name);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// The site record that holds the tests of a listed boring whose log the
// delivery lacks: a site of the listing's name (the boring's name in
// "BORING.XML" where it is listed there) and elevation. Null when the log is
// there after all (a boring not taken in for another reason) or no site can
// be made; exchange gets the log's name as the listing gives it.
original::TSite* siteForMissingLog(TDataManager* document, original::TProject* project, const TGroundTestSite& entry,
                                   const QString& testFolder, const TSkipList& skips, QString& name, QString& exchange)
{
    QString reason;
    if (skips.FindMissingLog(entry.name, entry.boring_file_name, name, reason)) {
        exchange = skips.MissingLogFile(name);
    } else {
        // Listed by the index alone: its log must be missing from the
        // delivery too, else the boring was left out on purpose.
        const QString deliveryFolder = QFileInfo(testFolder).absolutePath();
        if (entry.name.trimmed().isEmpty() || !ResolveExchangeFile(deliveryFolder, entry.boring_file_name).isEmpty())
            return nullptr;
        name = entry.name;
        exchange = entry.boring_file_name;
    }
    bool flag = false;
    TSite* site = document->FindOrAddSite(project->GetProjectId(), name, flag);
    original::TSite* record = site ? project->FindSite(site->GetId()) : nullptr;
    if (!record)
        return nullptr;
    if (site->GetElevation().IsNoValue() && !entry.position.elevation.IsNoValue())
        site->SetElevation(entry.position.elevation);
    return record;
}

// The record of a test site of its own that the take-in meets first: the
// project's test site of the entry's name, unless that name is a boring's
// (the boring keeps its rows) or another folder's test site; then a site
// named after the entry's folder as well, "BNo.2(SIT0002)". Null when no
// site can be made.
original::TSite* ownTestSite(TDataManager* document, original::TProject* project, const TGroundTestSite& entry)
{
    const bool plainFolder = IsPlainFolderName(entry.folder_name);
    const auto isOwn = [&](const original::TSite* record) {
        return record && (!plainFolder || record->GetTestFolder().isEmpty() ||
                          record->GetTestFolder().toUpper() == entry.folder_name.toUpper());
    };
    const QString base = entry.name;
    const QString withFolder =
        plainFolder ? QString(base + u'(' + entry.folder_name + u')') : QString(base + QStringLiteral("(試験地点)"));
    // A free name is met long before the end: a site is made under it.
    for (int number = 0; number < 10000; ++number) {
        const QString name = number == 0   ? base
                             : number == 1 ? withFolder
                                           : QString(withFolder + u'(' + QString::number(number) + u')');
        bool flag = false;
        TSite* site = document->FindOrAddSite(project->GetProjectId(), name, flag);
        if (!site)
            return nullptr;
        original::TSite* record = project->FindSite(site->GetId());
        if (isOwn(record))
            return record;
    }
    return nullptr;
}

// Result sheets in a listed site's folder that the index leaves out, taken
// in by their own title when it names this folder (or none) and a test
// code; the others are gathered in refused, those that are no regular file
// (a link to a device) in notRegular, those of a kind no organized test
// takes in unsupported. Files already read, by the index or as another
// site's, are passed over.
int importUnlistedSheets(TDataManager* document, const TGroundTestSite& entry, original::TProject* project,
                         original::TSite* record, const QString& siteFolder, bool readAgain,
                         const QSet<QString>& listed, QSet<QString>& read, QSet<QString>& stored, int& taken,
                         QStringList& refused, QStringList& notRegular, QStringList& unsupported, QStringList& repeats)
{
    for (const QFileInfo& file : sortedEntries(siteFolder, QDir::Files)) {
        if (file.suffix().toUpper() != u"XML" || file.fileName().toUpper() == u"GRNDTST.XML")
            continue;
        // One that is no regular file goes by its own path: links to one
        // device are not one file.
        const QString canonical = file.isFile() ? file.canonicalFilePath() : file.absoluteFilePath();
        if (listed.contains(canonical) || read.contains(canonical))
            continue;
        read.insert(canonical);
        if (!file.isFile()) {
            notRegular.append(file.fileName());
            continue;
        }
        quarn::TTestDataIndex summary;
        bool readable = false;
        {
            // A file that is no sheet is named in the list, not in a box.
            quarn::TRefusalGathering gathering;
            readable = quarn::LoadTestDataSummary(file.absoluteFilePath(), summary);
        }
        const QString folder = summary.folder_name.trimmed();
        if (!readable || summary.test_code.trimmed().isEmpty() ||
            (!folder.isEmpty() && folder.toUpper() != entry.folder_name.toUpper())) {
            refused.append(file.fileName());
            continue;
        }
        organize::TBasicTest* test = nullptr;
        QString repeatOf;
        const int result = ImportTestDataFile(file.absoluteFilePath(), document, project->GetProjectId(), record,
                                              summary, test, readAgain, &stored, &repeatOf);
        if (result == -1)
            return -1;
        if (result == -2) {
            unsupported.append(file.fileName());
        } else if (result == 1 || result == 2) {
            ++taken;
            if (result == 2)
                repeats.append(RepeatLine(file.fileName(), repeatOf));
        }
    }
    return 1;
}

// -1 when a sheet could not be stored; otherwise 1, with what was left out
// and why in skips.
int importTestFolderFile(TDataManager* document, const TGroundTestSite& entry, original::TProject* project,
                         const QString& testFolder, bool readAgain, TSkipList& skips, const QSet<QString>& listedFiles,
                         QSet<QString>& read, QSet<QString>& stored)
{
    const bool testSite = entry.no_boring_file == 1 || entry.boring_file_name.trimmed().isEmpty();
    original::TSite* record = nullptr;
    if (testSite) {
        record = findSiteRecordByFolder(project, entry.folder_name);
        if (!record)
            record = ownTestSite(document, project, entry);
    } else {
        record = findBoringRecord(project, entry);
    }
    // A listed boring without its log: its tests go to a site of its name,
    // so that the laboratory's results are not lost with the log.
    QString withoutLog;
    QString missingExchange;
    if (!record && !testSite)
        record = siteForMissingLog(document, project, entry, testFolder, skips, withoutLog, missingExchange);
    if (!record) {
        QString site = entry.name;
        QString reason;
        if (testSite)
            reason = QStringLiteral("地点を登録できないため");
        else if (!skips.FindMissingLog(entry.name, entry.boring_file_name, site, reason))
            reason = QStringLiteral("ボーリング(") + entry.boring_file_name + QStringLiteral(")を取り込んでいないため");
        tellNotRead(skips, site, reason, entry, siteFolderOf(testFolder, entry));
        return 1;
    }
    // The boring's or the test site's name in the document, under which the
    // user knows it (a test site may bear its folder's name too).
    const TSite* documentSite = testSite ? document->GetProjectSiteManager()->FindSite(record->GetSiteId()) : nullptr;
    const QString site = !withoutLog.isEmpty()                       ? withoutLog
                         : !testSite && !record->GetName().isEmpty() ? record->GetName()
                         : documentSite                              ? documentSite->GetName()
                                                                     : entry.name;
    // "土質試験結果一覧表データファイル名" is the table's XML, "電子土質試験結果一覧表ファイル名" its PDF.
    storeResultTable(document, record, testFolder, entry.result_list_data_file_name, readAgain,
                     &original::TSite::SetResultTableXml, &original::TSite::GetResultTableXmlEntry);
    storeResultTable(document, record, testFolder, entry.result_list_file_name, readAgain,
                     &original::TSite::SetResultTablePdf, &original::TSite::GetResultTablePdfEntry);
    if (record->GetTestFolder().isEmpty())
        record->SetTestFolder(TestFolderFor(entry.folder_name, record->GetSiteId()));

    const QString siteFolder = siteFolderOf(testFolder, entry);
    if (siteFolder.isEmpty()) {
        if (!withoutLog.isEmpty())
            skips.AddTakenInWithoutLog(withoutLog, missingExchange, 0);
        if (entry.GetTestCount() > 0)
            tellNotRead(skips, site, QStringLiteral("フォルダー(") + entry.folder_name + QStringLiteral(")がないため"),
                        entry, siteFolder);
        return 1;
    }
    int taken = 0;
    QStringList missing;
    QStringList notRegular;
    QStringList unsupported;
    QStringList disagreeing;
    QStringList repeats;
    int unnamed = 0;
    // The samples parts taken in before named are named as these sheets,
    // in this order, name them.
    // Only a site holding a sample of one of the listed numbers that an
    // earlier take-in made can hold one named otherwise: the sheets on disk
    // are looked at only then, not at every folder's take-in.
    TSampleIdManager* samples = document->GetSampleIdManager();
    std::vector<TSheetSample> sheetSamples;
    std::vector<const TGroundTestRecord*> sheetRecords;
    bool earlier = false;
    for (const TGroundTestRecord& listed : entry.tests) {
        if (listed.exchange_file_name.isEmpty())
            continue;
        quarn::TTestDataIndex summary;
        TestSummaryFromGroundTestEntry(summary, entry, listed);
        if (summary.sample_number.isEmpty())
            continue;
        if (!earlier) {
            const TSampleId* sample = samples->FindSampleBySiteAndName(record->GetSiteId(), summary.sample_number);
            earlier = sample && !document->IsMadeByThisTakeIn(sample->GetId());
        }
        sheetSamples.push_back({summary.sample_number, summary.top_depth, summary.bottom_depth});
        sheetRecords.push_back(&listed);
    }
    if (earlier) {
        // Only the sheets there come in and name a sample.
        std::vector<TSheetSample> present;
        for (size_t i = 0; i < sheetSamples.size(); ++i) {
            if (QFileInfo(listedFile(siteFolder, *sheetRecords[i])).isFile())
                present.push_back(sheetSamples[i]);
        }
        NameSamplesAsFolderAlone(document, record->GetSiteId(), present);
    }
    for (const TGroundTestRecord& listed : entry.tests) {
        if (listed.exchange_file_name.isEmpty()) {
            ++unnamed;
            continue;
        }
        const QString file = listedFile(siteFolder, listed);
        if (file.isEmpty() || !QFileInfo::exists(file)) {
            missing.append(listed.exchange_file_name);
            continue;
        }
        if (!QFileInfo(file).isFile()) {
            // There, but a pipe, a device or a folder: named once, as such.
            const QString path = QFileInfo(file).absoluteFilePath();
            if (!read.contains(path))
                notRegular.append(listed.exchange_file_name);
            read.insert(path);
            continue;
        }
        // One sheet listed twice would be stored twice, under a second name.
        const QString canonical = QFileInfo(file).canonicalFilePath();
        if (read.contains(canonical)) {
            TPerFileMessages::Show(AlreadyReadMessage(listed.exchange_file_name, file), TPerFileKind::Repeat);
            continue;
        }
        read.insert(canonical);
        if (const QString twins = CaseTwinsMessage(listed.exchange_file_name, file); !twins.isEmpty())
            TPerFileMessages::Show(twins, TPerFileKind::Note);
        quarn::TTestDataIndex summary;
        TestSummaryFromGroundTestEntry(summary, entry, listed);
        const QString disagreement = takeOwnCode(summary, file, listed.exchange_file_name);
        organize::TBasicTest* test = nullptr;
        // A sheet too large to store (-3) has been named and is skipped; one
        // of a kind no organized test takes (-2) is left out silently by the
        // reader, so it is named here; one of a kind whose stored entry is
        // kept unread (-4) has been named too and is skipped. A repeat of
        // another sheet (2) is stored and named, without a row.
        QString repeatOf;
        const int result = ImportTestDataFile(file, document, project->GetProjectId(), record, summary, test, readAgain,
                                              &stored, &repeatOf);
        if (result == -1)
            return -1;
        if (result == -2) {
            unsupported.append(listed.exchange_file_name);
        } else if (result == 1 || result == 2) {
            ++taken;
            if (!disagreement.isEmpty())
                disagreeing.append(disagreement);
            if (result == 2)
                repeats.append(RepeatLine(listed.exchange_file_name, repeatOf));
        }
    }
    QStringList unlisted;
    const int ofIndex = taken;
    if (importUnlistedSheets(document, entry, project, record, siteFolder, readAgain, listedFiles, read, stored, taken,
                             unlisted, notRegular, unsupported, repeats) < 0)
        return -1;
    if (!withoutLog.isEmpty())
        skips.AddTakenInWithoutLog(withoutLog, missingExchange, taken,
                                   LeadsToNonRegularFile(QFileInfo(testFolder).absolutePath(), missingExchange));
    skips.AddMissingFiles(site, missing);
    if (!notRegular.isEmpty())
        skips.AddNotRead(site, QStringLiteral("通常のファイルではないため"), notRegular);
    skips.AddUnsupported(site, unsupported);
    skips.AddCodeDisagreements(site, disagreeing);
    skips.AddRepeats(site, repeats);
    // A listed test without a file name is most likely one of the sheets
    // taken in unlisted: only those beyond them are named.
    skips.AddUnnamed(site, std::max(0, unnamed - (taken - ofIndex)));
    skips.AddUnlisted(site, unlisted);
    return 1;
}

} // namespace

QString CaseTwinsMessage(const QString& given, const QString& resolvedPath)
{
    const QFileInfo info(resolvedPath);
    const QStringList twins = quarn::platform::deliveredNameMatches(info.absolutePath(), info.fileName());
    if (twins.size() < 2)
        return QString();
    return given + QStringLiteral("に当てはまるファイルが複数あります(") + twins.join(QStringLiteral("、")) +
           QStringLiteral(")。") + info.fileName() + QStringLiteral("を読み込みました");
}

QString AlreadyReadMessage(const QString& given, const QString& path)
{
    return given + QStringLiteral("は、この取り込みですでに読み込んだファイル(") + QDir::toNativeSeparators(path) +
           QStringLiteral(")と同じため読み込みませんでした");
}

QString RefusedFilesMessage(const QStringList& refusals)
{
    QStringList lines;
    for (const QString& refusal : refusals)
        lines.append(refusal.section(u'\n', 0, 0));
    const QString head = QStringLiteral("TESTフォルダーの次のファイルは読み込めませんでした") + u'\n';
    return head + quarn::platform::shortenedList(lines, SkippedTestsShown);
}

void TestSummaryFromGroundTestEntry(quarn::TTestDataIndex& summary, const TGroundTestSite& site,
                                    const TGroundTestRecord& test)
{
    summary = quarn::TTestDataIndex();
    summary.test_code = test.test_code;
    summary.test_name = test.test_name;
    summary.standard_number = test.standard_number;
    summary.criterion_number = test.criterion_number;
    summary.start_date = test.start_date;
    summary.end_date = test.end_date;
    summary.tester = test.tester;
    summary.site_name = site.name;
    summary.folder_name = site.folder_name;
    summary.position.geodetic_system = site.position.geodetic_system;
    summary.position.longitude = site.position.longitude;
    summary.position.latitude = site.position.latitude;
    summary.elevation = site.position.elevation;
    summary.sample_number = test.sample_number;
    summary.sampling_flag = test.sampling_flag;
    summary.top_depth = test.top_depth;
    summary.bottom_depth = test.bottom_depth;
}

bool ImportTestFilesOfFolder(const QString& folder, TDataManager* document, bool readAgain)
{
    bool any = false;
    // The folder's sheets are one command: none is held for another, and
    // each test is read again once for all of them.
    TSheetsChosenTogether together;
    TTestRefreshDeferral deferral(document);
    // With QDir::System: a pipe or a device of a sheet's name is refused
    // with its message by the reader rather than passed over unseen. The
    // ground-test index lying beside the sheets is no sheet.
    for (const QFileInfo& file : sortedEntries(folder, QDir::Files | QDir::System)) {
        if (file.isDir() || file.fileName().toUpper() == u"GRNDTST.XML")
            continue;
        if (file.suffix().toUpper() == u"XML" && ImportTestFileOfFolder(file.absoluteFilePath(), document, readAgain))
            any = true;
    }
    deferral.Finish();
    return any;
}

bool ImportTestFolder(TDataManager* document, const QString& testFolder, int32_t projectId, bool readAgain,
                      TSkipList& skips)
{
    const QString indexPath = quarn::platform::resolveDeliveredPath(testFolder, QStringLiteral("GRNDTST.XML"));
    TGroundTestData index;
    // An index that is no regular file (a pipe, a device) is named before
    // the folder is read without it, as one that does not read is.
    const bool indexIsFile = !indexPath.isEmpty() && QFileInfo(indexPath).isFile();
    if (!indexPath.isEmpty() && !indexIsFile && !QFileInfo(indexPath).isDir())
        quarn::platform::checkInputFileOrTell(indexPath, quarn::limits::DeliveredXmlMaxBytes);
    if (indexIsFile && quarn::LoadGroundTestIndex(indexPath, index)) {
        original::TProject* project = document->GetOriginalManager()->FindProject(projectId);
        if (!project)
            return false;
        project->SetGroundTestFile(QFileInfo(indexPath).fileName());
        if (!document->AddFileEntry(project->GetGroundTestEntry(), indexPath, readAgain))
            project->SetGroundTestFile(QString());
        // Every sheet the index lists, of whichever site: a folder's sheet
        // that is some other site's is not taken in as unlisted.
        QSet<QString> listed;
        for (const TGroundTestSite& entry : index.sites) {
            const QString siteFolder = siteFolderOf(testFolder, entry);
            for (const TGroundTestRecord& test : entry.tests) {
                const QString file = listedFile(siteFolder, test);
                // One that is there but no regular file is named as listed.
                const QFileInfo info(file);
                if (!file.isEmpty() && info.exists())
                    listed.insert(info.isFile() ? info.canonicalFilePath() : info.absoluteFilePath());
            }
        }
        QSet<QString> read;
        QSet<QString> stored;
        for (const TGroundTestSite& entry : index.sites) {
            if (importTestFolderFile(document, entry, project, testFolder, readAgain, skips, listed, read, stored) < 0)
                return false;
        }
        // The sites' own lists are kept with them; a list no site names (a
        // folder's one list beside an index of version 1.20) is told.
        QSet<QString> siteLists;
        for (const TGroundTestSite& entry : index.sites) {
            const QString path =
                entry.result_list_data_file_name.isEmpty()
                    ? QString()
                    : quarn::platform::resolveDeliveredPath(testFolder, entry.result_list_data_file_name);
            if (!path.isEmpty())
                siteLists.insert(QFileInfo(path).canonicalFilePath());
        }
        tellUnreadLists(skips, testFolder, siteLists,
                        QStringLiteral("試験一覧(GRNDTST.XML)でどの地点にも結び付けられていない"));
        return true;
    }
    bool any = false;
    // Every XML file is tried as a sheet: those refused are told in one
    // message after the scan, not in one box each.
    quarn::TRefusalGathering refused;
    for (const QFileInfo& entry : sortedEntries(testFolder, QDir::Dirs)) {
        if (ImportTestFilesOfFolder(entry.absoluteFilePath(), document, readAgain))
            any = true;
    }
    // The folder's own files are tried as sheets only when no site folder
    // gave one; otherwise its lists are told, not passed over unseen.
    if (!any)
        ImportTestFilesOfFolder(testFolder, document, readAgain);
    else
        tellUnreadLists(skips, testFolder, {}, QStringLiteral("試験一覧(GRNDTST.XML)がないため、"));
    if (!refused.Gathered().isEmpty())
        showMessage(RefusedFilesMessage(refused.Gathered()));
    return true;
}

} // namespace takein
