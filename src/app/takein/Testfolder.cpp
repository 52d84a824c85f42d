#include "app/takein/Testfolder.h"

#include "app/takein/Skiplist.h"
#include "app/takein/Testfiletakein.h"
#include "boringlog/Groundtestindex.h"
#include "dataio/Errorlist.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Perfilemessages.h"
#include "document/Site.h"
#include "exchange/Groundtestreader.h"
#include "platform/Deliveredpath.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"
#include "platform/Messagelist.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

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

// A listed boring by its test folder, by its exchange file, then by name:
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
    for (int i = 0; i < project->GetBoringCount(); ++i) {
        original::TBoring* boring = project->GetBoring(i);
        if (boring->GetName() == entry.name)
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
    if (!document->AddFileEntry((record->*get)(), path, readAgain))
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
        // Without its folder no file can be looked at: all count as left out.
        if (siteFolder.isEmpty() || (!file.isEmpty() && QFileInfo(file).isFile()))
            there.append(listed.exchange_file_name);
        else
            missing.append(listed.exchange_file_name);
    }
    skips.AddNotRead(site, reason, there);
    skips.AddMissingFiles(site, missing);
    skips.AddUnnamed(site, unnamed);
}

QString siteFolderOf(const QString& testFolder, const TGroundTestSite& entry)
{
    if (!IsPlainFolderName(entry.folder_name))
        return QString();
    const QString folder = quarn::platform::resolveDeliveredPath(testFolder, entry.folder_name);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// -1 when a sheet could not be stored; otherwise 1, with what was left out
// and why in skips.
int importTestFolderFile(TDataManager* document, const TGroundTestSite& entry, original::TProject* project,
                         const QString& testFolder, bool readAgain, TSkipList& skips, QSet<QString>& read)
{
    const bool testSite = entry.no_boring_file == 1 || entry.boring_file_name.trimmed().isEmpty();
    original::TSite* record = nullptr;
    if (testSite) {
        record = findSiteRecordByFolder(project, entry.folder_name);
        if (!record) {
            bool flag = readAgain;
            if (TSite* site = document->FindOrAddSite(project->GetProjectId(), entry.name, flag))
                record = project->FindSite(site->GetId());
        }
    } else {
        record = findBoringRecord(project, entry);
    }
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
    // The boring's name in the document, under which the user knows it.
    const QString site = !testSite && !record->GetName().isEmpty() ? record->GetName() : entry.name;
    // "土質試験結果一覧表データファイル名" is the table's XML, "電子土質試験結果一覧表ファイル名" its PDF.
    storeResultTable(document, record, testFolder, entry.result_list_data_file_name, readAgain,
                     &original::TSite::SetResultTableXml, &original::TSite::GetResultTableXmlEntry);
    storeResultTable(document, record, testFolder, entry.result_list_file_name, readAgain,
                     &original::TSite::SetResultTablePdf, &original::TSite::GetResultTablePdfEntry);
    if (record->GetTestFolder().isEmpty())
        record->SetTestFolder(TestFolderFor(entry.folder_name, record->GetSiteId()));

    const QString siteFolder = siteFolderOf(testFolder, entry);
    if (siteFolder.isEmpty()) {
        if (entry.GetTestCount() > 0)
            tellNotRead(skips, site, QStringLiteral("フォルダー(") + entry.folder_name + QStringLiteral(")がないため"),
                        entry, siteFolder);
        return 1;
    }
    QStringList missing;
    QStringList unsupported;
    int unnamed = 0;
    for (const TGroundTestRecord& listed : entry.tests) {
        if (listed.exchange_file_name.isEmpty()) {
            ++unnamed;
            continue;
        }
        const QString file = listedFile(siteFolder, listed);
        if (file.isEmpty() || !QFileInfo(file).isFile()) {
            missing.append(listed.exchange_file_name);
            continue;
        }
        // One sheet listed twice would be stored twice, under a second name.
        const QString canonical = QFileInfo(file).canonicalFilePath();
        if (read.contains(canonical)) {
            TPerFileMessages::Show(AlreadyReadMessage(listed.exchange_file_name, file));
            continue;
        }
        read.insert(canonical);
        if (const QString twins = CaseTwinsMessage(listed.exchange_file_name, file); !twins.isEmpty())
            TPerFileMessages::Show(twins);
        quarn::TTestDataIndex summary;
        TestSummaryFromGroundTestEntry(summary, entry, listed);
        organize::TBasicTest* test = nullptr;
        // A sheet too large to store (-3) has been named and is skipped; one
        // of a kind no organized test takes (-2) is left out silently by the
        // reader, so it is named here; one of a kind whose stored entry is
        // kept unread (-4) has been named too and is skipped.
        const int taken = ImportTestDataFile(file, document, project->GetProjectId(), record, summary, test, readAgain);
        if (taken == -1)
            return -1;
        if (taken == -2)
            unsupported.append(listed.exchange_file_name);
    }
    skips.AddMissingFiles(site, missing);
    skips.AddUnsupported(site, unsupported);
    skips.AddUnnamed(site, unnamed);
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

bool ImportTestFilesOfFolder(const QString& folder, TDataManager* document)
{
    bool any = false;
    // With QDir::System: a pipe or a device of a sheet's name is refused
    // with its message by the reader rather than passed over unseen. The
    // ground-test index lying beside the sheets is no sheet.
    for (const QFileInfo& file : sortedEntries(folder, QDir::Files | QDir::System)) {
        if (file.isDir() || file.fileName().toUpper() == u"GRNDTST.XML")
            continue;
        if (file.suffix().toUpper() == u"XML" && ImportTestFile(file.absoluteFilePath(), document))
            any = true;
    }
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
        QSet<QString> read;
        for (const TGroundTestSite& entry : index.sites) {
            if (importTestFolderFile(document, entry, project, testFolder, readAgain, skips, read) < 0)
                return false;
        }
        return true;
    }
    bool any = false;
    // Every XML file is tried as a sheet: those refused are told in one
    // message after the scan, not in one box each.
    quarn::TRefusalGathering refused;
    for (const QFileInfo& entry : sortedEntries(testFolder, QDir::Dirs)) {
        if (ImportTestFilesOfFolder(entry.absoluteFilePath(), document))
            any = true;
    }
    if (!any)
        ImportTestFilesOfFolder(testFolder, document);
    if (!refused.Gathered().isEmpty())
        showMessage(RefusedFilesMessage(refused.Gathered()));
    return true;
}

} // namespace takein
