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

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace takein {

namespace {

const QString kBoringLogKind = QStringLiteral("ボーリング情報");

// Said of one sheet, which a folder or index may list by the thousand.
void showMessage(const QString& text)
{
    TPerFileMessages::Show(text);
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

// A new record does not take over the stored file of another record (a
// second delivery with a sheet of the same name): it gets the first free
// name with "_2", "_3", ... before the extension.
template <typename Set, typename Get>
void setFreeName(TDataManager* document, original::TTest* test, const QString& name, Set set, Get get)
{
    (test->*set)(name);
    for (int number = 2; isEntryOfAnotherRecord(document, (test->*get)(), test); ++number)
        (test->*set)(numberedName(name, number));
}

// The name the sample rule gives, without making anything.
QString sampleNameByRange(TDataManager* document, int32_t siteId, const QString& number, const quarn::TDepth& top,
                          const quarn::TDepth& bottom)
{
    const TSampleId* sample = document->GetSampleIdManager()->FindSampleBySiteAndName(siteId, number);
    if (!sample || isEmptyRange(top, bottom) || isEmptyRange(sample->GetStDepth(), sample->GetEdDepth()) ||
        organize::TBasicTest::DepthRangesOverlap(top, bottom, sample->GetStDepth(), sample->GetEdDepth()))
        return number;
    return number + u'(' + top.GetText() + u'～' + bottom.GetText() + u')';
}

} // namespace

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

original::TTest* FindOrAddOriginalTest(const QString& path, TDataManager* document, original::TSite* record,
                                       const quarn::TTestDataIndex& summary, bool readAgain, bool* tooLarge,
                                       QSet<QString>* storedNow)
{
    if (tooLarge)
        *tooLarge = false;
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
    if (!summary.sample_number.isEmpty()) {
        // The first record of the code whose sample (found by its id) is the
        // site's sample of that name, or, before it, one without a sample
        // that stores the same test; looked up by index, not by walking every
        // record of the site.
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
        for (const TOriginalManager::TTestOfSample& item : withSample) {
            if (!ofThisTakeIn(item.test)) {
                first = item.position;
                break;
            }
        }
        for (const TOriginalManager::TTestOfSample& item : withoutSample) {
            if (item.position > first)
                break;
            if (!ofThisTakeIn(item.test) && IsSameStoredTest(document, item.test->GetXmlEntry(), summary)) {
                match = record->GetTest(item.position);
                break;
            }
        }
        if (!match && first < record->GetTestCount())
            match = record->GetTest(first);
    } else {
        for (int i = 0; i < record->GetTestCount() && !match; ++i) {
            original::TTest* stored = record->GetTest(i);
            if (stored->GetCode() != summary.test_code || ofThisTakeIn(stored))
                continue;
            if (quarn::ArchiveNameOf(stored->GetXmlEntry()).toUpper() == fileName ||
                IsSameStoredTest(document, stored->GetXmlEntry(), summary))
                match = stored;
        }
    }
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

QString CurrentTestCode(const QString& code)
{
    const QString upper = code.trimmed().toUpper();
    const QString current = organize::CodeOfKind(organize::KindFromCode(upper));
    return current.isEmpty() ? upper : current;
}

int ImportTestDataFile(const QString& path, TDataManager* document, int32_t projectId, original::TSite* record,
                       const quarn::TTestDataIndex& delivered, organize::TBasicTest*& test, bool readAgain,
                       QSet<QString>* storedNow)
{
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
    bool tooLarge = false;
    original::TTest* stored = FindOrAddOriginalTest(path, document, record, summary, readAgain, &tooLarge, storedNow);
    if (!stored)
        return tooLarge ? -3 : -1;
    if (!summary.sample_number.isEmpty()) {
        TSampleId* sample = FindOrAddSampleByRange(document, record->GetSiteId(), summary.sample_number,
                                                   summary.top_depth, summary.bottom_depth);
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
    if (!hasRow(stored) && !addRow(stored))
        return -1;
    // A sheet that gives several rows (a field permeability sheet of two
    // method blocks) has a record for each further row, naming the same
    // file: a row deleted since comes back with the sheet, as the first does.
    for (int i = 0; i < record->GetTestCount(); ++i) {
        original::TTest* further = record->GetTest(i);
        if (further != stored && further->GetCode() == stored->GetCode() &&
            further->GetXmlEntry() == stored->GetXmlEntry() && !hasRow(further) && !addRow(further))
            return -1;
    }
    return 1;
}

bool ImportTestFile(const QString& path, TDataManager* document)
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
    // whatever name the sheet gives the survey; any other by its names.
    const bool inSiteFolder = QFileInfo(path).absoluteDir().dirName().toUpper() != u"TEST";
    const TDeliveryPlace place = FindDeliveryPlace(document, path, summary.folder_name, inSiteFolder);
    TProject* project = place.project;
    if (!project)
        project = surveyName.isEmpty() ? projects->FindUnnamedProject()
                                       : document->FindOrAddProject(surveyName, QString(), flag);
    if (!project)
        return false;
    const int32_t projectId = project->GetId();
    TSite* site = place.site ? place.site : projects->FindSiteByFoldedName(projectId, summary.site_name);
    if (!site) {
        const QString& folder = summary.folder_name;
        if (folder.size() == 7 && folder.left(3).toUpper() == u"BRG")
            site = document->FindOrAddBoringSite(projectId, summary.site_name, QString(), QString(), flag);
        else
            site = document->FindOrAddSite(projectId, summary.site_name, flag);
    }
    if (!site)
        return false;
    TOriginalManager* originals = document->GetOriginalManager();
    original::TSite* record = site->GetType() == ecSiteType::boring ? originals->FindBoring(site->GetId()) : nullptr;
    if (!record)
        record = originals->FindSiteRecord(site->GetId());
    if (record && record->GetTestFolder().isEmpty())
        record->SetTestFolder(TestFolderFor(summary.folder_name, site->GetId()));
    organize::TBasicTest* test = nullptr;
    const int result = ImportTestDataFile(path, document, projectId, record, summary, test, false);
    if (result == 1) {
        if (test)
            test->TakeInFromOriginals();
        return true;
    }
    if (result == -2)
        showMessage(u'\'' + QFileInfo(path).fileName() + QStringLiteral("'は、未対応のため読み込みできません"));
    return false;
}

} // namespace takein
