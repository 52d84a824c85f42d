/*
 * Gives the take-in tests a document to fill, ways to bring a delivery into it, and readers that
 * turn the result into plain values to compare. A DeliveryTakeInScope comes first: it swaps in the
 * recording message service and the answer to the list check, then empties the default document
 * that the other helpers are handed. Deliveries go in through takeInDelivery or part by part from
 * the path lists, and the readers look the outcome up again by site, test code or sample. That
 * document, the message service and the runners are shared by the whole process, so what one test
 * leaves would reach the next but for the scope's destructor.
 */
#include "Takeintestsupport.h"

#include "app/takein/Labotestimporter.h"
#include "app/takein/Takeininstall.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "strata/Stratainstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace takeintest {

namespace {

// As main() does at start.
class InstallFrameworks : public ::testing::Environment {
public:
    // GoogleTest calls this from RUN_ALL_TESTS ahead of the first test, so the installs run after
    // static initialisation is over.
    void SetUp() override
    {
        organize::InstallOrganizeFramework();
        stratagraphy::InstallStrataFramework();
        takein::InstallTakeIn();
    }
};

// The constant exists for its initialiser, which registers the environment before main() runs.
// GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new InstallFrameworks);

} // namespace

// Where two sites bear the same name, the one with the lower index is returned; null means no site
// has it.
TSite* siteNamed(TDataManager* document, const QString& name)
{
    TProjectSiteManager* sites = document->GetProjectSiteManager();
    for (int i = 0; i < sites->GetSiteCount(); ++i) {
        if (sites->GetSite(i)->GetName() == name)
            return sites->GetSite(i);
    }
    return nullptr;
}

organize::TSimpleTest* simpleTest(TDataManager* document, const QString& code)
{
    TOrganizeManager* tests = GetOrganizeManager(document);
    // An unknown code and a test of another class both end as null. The shared_ptr from
    // GetTestByCode is gone after this statement, so the raw pointer is good only while another
    // owner holds the test.
    return tests ? dynamic_cast<organize::TSimpleTest*>(tests->GetTestByCode(code).get()) : nullptr;
}

// A null site means the records of every site. Each tuple holds raw start depth, raw end depth,
// total count and total length, in the order the test keeps its records.
std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> sptRecords(TDataManager* document, TSite* site)
{
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> records;
    TOrganizeManager* tests = GetOrganizeManager(document);
    auto* spt = tests ? dynamic_cast<organize::TSpt*>(tests->GetTestByCode(QStringLiteral("A1219")).get()) : nullptr;
    if (!spt)
        return records;
    for (int i = 0; i < spt->GetTestDataCount(); ++i) {
        const organize::TSptTestData* record = spt->GetTestData(i);
        if (site && record->GetSiteId() != site->GetId())
            continue;
        records.emplace_back(record->GetStDepth().GetRawValue(), record->GetEdDepth().GetRawValue(),
                             record->GetTotalCount(), record->GetTotalLength());
    }
    return records;
}

int rowsOfSite(TDataManager* document, const QString& code, TSite* site)
{
    // A1219 is read through TSpt rather than as a TSimpleTest. The null check matters because
    // sptRecords would take a null site as all sites, while this function answers 0 for it.
    if (code == u"A1219")
        return site ? static_cast<int>(sptRecords(document, site).size()) : 0;
    organize::TSimpleTest* test = simpleTest(document, code);
    if (!test)
        return 0;
    int count = 0;
    for (const auto& row : test->Rows()) {
        if (site && row->GetSiteId() == site->GetId())
            ++count;
    }
    return count;
}

QStringList archiveNames(TDataManager* document)
{
    QStringList names;
    for (const auto& entry : document->GetArchive()->Entries()) {
        // A deleted entry can still stand in the list with its state changed, so it has to be
        // passed over by state.
        if (entry->state != quarn::TZipFileIo::deleted)
            names.append(entry->name);
    }
    return names;
}

namespace {

// The file of that relative path below folder, each part in any letter
// case; empty when there is none.
QString deliveredPath(const QString& folder, const QString& relative)
{
    // Descends one part at a time, so "TEST/STS0001.XML" first finds a folder such as "Test" and
    // then looks for the file inside it. If names differ only in case, the last one listed wins.
    QString path = folder;
    for (const QString& part : relative.split(u'/')) {
        QString found;
        for (const QFileInfo& info : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (info.fileName().toUpper() == part.toUpper())
                found = info.absoluteFilePath();
        }
        if (found.isEmpty())
            return QString();
        path = found;
    }
    return path;
}

} // namespace

// The check runs from the archive to the delivery: a delivered file that was not kept raises no
// fault and shows only by its absence from the returned list. That list is upper case and sorted,
// for comparing whatever the letter case. Faults are appended, never cleared.
QStringList keptDeliveredFiles(TDataManager* document, int32_t projectId, const QString& deliveryFolder,
                               QStringList& faults)
{
    QStringList kept;
    const original::TProject* record = document->GetOriginalManager()->FindProject(projectId);
    if (!record) {
        faults << QStringLiteral("no record of project %1").arg(projectId);
        return kept;
    }
    const QString prefix = record->GetFolderEntry() + QStringLiteral("/BORING/");
    for (const QString& name : archiveNames(document)) {
        if (!name.startsWith(prefix))
            continue;
        const QString relative = name.mid(prefix.size());
        kept << relative.toUpper();
        QString path = deliveredPath(deliveryFolder, relative);
        // A delivery whose ground-test index lies in a TEST folder inside
        // TEST is kept as if it lay in TEST.
        if (path.isEmpty() && relative.startsWith(u"TEST/", Qt::CaseInsensitive))
            path = deliveredPath(deliveryFolder, QStringLiteral("TEST/") + relative);
        QFile file(path);
        QByteArray stored;
        // The order of these tests counts: the file must be open before the next branch reads it,
        // and ReadEntry must fill stored before the bytes are compared.
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            faults << name + QStringLiteral(": not delivered");
        else if (!document->GetArchive()->ReadEntry(name, stored, true) || stored != file.readAll())
            faults << name + QStringLiteral(": not the delivered bytes of ") + path;
    }
    kept.sort();
    return kept;
}

bool YesAnswerService::askYesNo(const QString& text, const QString& caption, quarn::platform::MessageIcon icon)
{
    // One Yes is scripted for each question, and before the base class handles it.
    scriptAnswer(quarn::platform::Answer::Yes);
    return RecordingMessageService::askYesNo(text, caption, icon);
}

DeliveryTakeInScope::DeliveryTakeInScope()
{
    previous_ = quarn::platform::setMessageService(&messages);
    takein::TLaboTestRunners runners;
    // Returning true with the records untouched accepts each list as it was offered. A test that
    // wants to see the records sets its own runners after the scope is built.
    runners.CheckLaboTest = [](bool, std::vector<takein::TLaboTestState>&) { return true; };
    takein::SetLaboTestRunners(runners);
    document = GetDefaultDataManager();
    document->Clear();
}

DeliveryTakeInScope::~DeliveryTakeInScope()
{
    // The document is emptied while the recording service is still in place, and the former
    // service comes back last. The runners are reset to empty ones, not to those set before the
    // scope.
    document->Clear();
    takein::SetLaboTestRunners({});
    quarn::platform::setMessageService(previous_);
}

QStringList failuresOf(const YesAnswerService& messages)
{
    QStringList failures;
    // Failures are told by the word in the message text and keep the order they were shown in, so
    // two take-ins can be compared list against list.
    for (const QString& text : messages.texts()) {
        if (text.contains(QStringLiteral("失敗")))
            failures << text;
    }
    return failures;
}

QString deliveredFile(const QString& folder, const QString& name)
{
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (info.fileName().toUpper() == name.toUpper())
            return info.absoluteFilePath();
    }
    return QString();
}

namespace {

QStringList xmlFilesIn(const QString& folder)
{
    QStringList files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (file.suffix().toUpper() == u"XML")
            files << file.absoluteFilePath();
    }
    return files;
}

} // namespace

QStringList deliveryLogs(const QString& folder)
{
    return xmlFilesIn(QDir(folder).filePath(QStringLiteral("DATA")));
}

QStringList deliverySheets(const QString& folder)
{
    QStringList sheets;
    const QString test = QDir(folder).filePath(QStringLiteral("TEST"));
    // Only folders directly under TEST are searched, which leaves out the lists lying in TEST
    // itself.
    for (const QFileInfo& site : QDir(test).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        sheets << xmlFilesIn(site.absoluteFilePath());
    return sheets;
}

bool takeInDelivery(TDataManager* document, const QString& folder)
{
    const QString index = deliveredFile(folder, QStringLiteral("BORING.XML"));
    if (!index.isEmpty())
        return document->ImportBoringFolder(index);
    // Without the index the user takes the delivery in by its parts, as the
    // README says: the logs, then each site folder's sheets, then the lists.
    bool ok = true;
    for (const QFileInfo& file : QDir(folder + QStringLiteral("/DATA")).entryInfoList(QDir::Files, QDir::Name)) {
        // The import stands to the left of && so that it still runs after an earlier failure; with
        // ok first, one bad log would stop all later ones.
        if (file.suffix().toUpper() == u"XML")
            ok = document->ImportBoringLogFile(file.absoluteFilePath()) && ok;
    }
    const QString test = folder + QStringLiteral("/TEST");
    const QDir::Filters files = QDir::Files;
    for (const QFileInfo& site : QDir(test).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QFileInfo& sheet : QDir(site.absoluteFilePath()).entryInfoList(files, QDir::Name)) {
            if (sheet.fileName().toUpper().startsWith(u"TS") && sheet.suffix().toUpper() == u"XML")
                ok = document->ImportTestFile(sheet.absoluteFilePath()) && ok;
        }
    }
    QStringList lists;
    for (const QFileInfo& list : QDir(test).entryInfoList(files, QDir::Name)) {
        if (list.fileName().toUpper().startsWith(u"ST") && list.suffix().toUpper() == u"XML")
            lists << list.absoluteFilePath();
    }
    // The lists go in together in one call. A folder with no parts at all leaves ok true.
    if (!lists.isEmpty())
        ok = document->ImportSoilLaboTestLists(lists) && ok;
    return ok;
}

std::map<QString, int> rowsBySample(TDataManager* document)
{
    std::map<QString, int> rows;
    TProjectSiteManager* projects = document->GetProjectSiteManager();
    TOrganizeManager* tests = GetOrganizeManager(document);
    for (int t = 0; tests && t < tests->GetTestCount(); ++t) {
        organize::TBasicTest* test = tests->GetTest(t);
        for (int r = 0; r < test->GetDataCount(); ++r) {
            const TSampleId* sample = test->GetData(r)->GetSample();
            const TSite* site = sample ? projects->FindSite(sample->GetSiteId()) : nullptr;
            const QString siteName = site ? site->GetName() : QStringLiteral("?");
            // Keys look like "A1223|BNO-2|BNO-2" for code, site and sample. A row without a sample
            // counts under "A1223|?", and one whose sample has no site under "A1223|?|name".
            ++rows[test->GetCode() + u'|' + (sample ? siteName + u'|' + sample->GetSampleName() : QStringLiteral("?"))];
        }
    }
    return rows;
}

QByteArray fileBytes(const QString& path)
{
    QFile in(path);
    // An unreadable file and an empty one give the same empty result.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator walk(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // The slash after from stays in the remainder: from "/a/b", "/a/b/TEST/x.XML" becomes to +
        // "/TEST/x.XML". So from must not end in a slash. QFile::copy does not overwrite, so a
        // file already at the target keeps its content.
        const QString target = to + path.mid(from.size());
        if (walk.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

QString pathIn(const QString& folder, const QString& relative)
{
    QString at = folder;
    for (const QString& part : relative.split(u'/')) {
        // QDir matches name filters without regard to case by default, which is what finds "test"
        // for "TEST". The part is a wildcard pattern, so a name with *, ? or brackets would not be
        // taken literally.
        const QStringList found = QDir(at).entryList({part}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        if (found.isEmpty())
            return QString();
        at = QDir(at).filePath(found.first());
    }
    return at;
}

QByteArray withElementText(const QByteArray& bytes, const QString& name, const QString& text)
{
    // The delivered files here are UTF-8 or Shift_JIS; the element names
    // and the numbers replaced are the same bytes in both only for UTF-8,
    // which the files these tests correct are.
    const QByteArray open = (u'<' + name + u'>').toUtf8();
    const QByteArray close = (QStringLiteral("</") + name + u'>').toUtf8();
    const qsizetype start = bytes.indexOf(open);
    // The closing tag is sought from the opening one onward, and a missing opening tag carries
    // through as -1, so the one check below covers both.
    const qsizetype end = start < 0 ? -1 : bytes.indexOf(close, start);
    if (end < 0)
        return QByteArray();
    QByteArray changed = bytes;
    // Only the first such element changes, and only if its tag has no attributes. With name "A"
    // and text "2", "<A>15</A>" has start 0 and end 5, so 2 bytes from offset 3 are replaced,
    // giving "<A>2</A>". The text goes in unescaped.
    changed.replace(start + open.size(), end - start - open.size(), text.toUtf8());
    return changed;
}

} // namespace takeintest
