#pragma once
// What the two project-file targets share: the process set-up the program
// makes at start (application object, a quiet message service, the
// organized-test and strata frameworks) with a private home folder, a small project
// written by the document itself, a summary of what a document holds, and
// the check of one open:
//
//  - a failed open leaves the open document exactly as it was;
//  - a project that opened is saved, the saved file opens again and holds
//    the same projects, sites, samples, groups, records, tests and test data.
//
// Run a target with PELORUM_WRITE_SEEDS=<folder> to have it write its seeds
// there and stop; with PELORUM_FUZZ_TRACE set it says of every input whether
// it opened.

#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "strata/Stratainstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"
#include "values/Depthrecord.h"
#include "values/Numeric.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace projectfuzz {

using SilentMessages = quarn::platform::SilentMessageService;

inline const QString& workFolder()
{
    static const QString folder = [] {
        QString path = QDir::tempPath() + QStringLiteral("/pelorum-projectfuzz-") + QString::number(::getpid());
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

inline QString workPath(const char* name)
{
    return workFolder() + u'/' + QString::fromLatin1(name);
}

// Settings and the hatch set go to a home folder of this process only.
inline void setUpProcess(int* argc, char*** argv)
{
    // Gone at a normal end (registered after the folder's name stands, so
    // it runs before that is destroyed); after an abort it stays with the
    // files of the failing input.
    workFolder();
    std::atexit([] { QDir(workFolder()).removeRecursively(); });
    const QByteArray home = (workFolder() + QStringLiteral("/home")).toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(home));
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("QuarnSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("PelorumFuzz"));
    static QCoreApplication app(*argc, *argv);
    static SilentMessages messages;
    quarn::platform::setMessageService(&messages);
    // Before the first document is made, as the program does.
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    GetDefaultDataManager();
}

inline TDataManager* document()
{
    return GetDefaultDataManager();
}

inline int indexOfProject(TProjectSiteManager* sites, int32_t id)
{
    for (int i = 0; i < sites->GetProjectCount(); ++i) {
        if (sites->GetProject(i)->GetId() == id)
            return i;
    }
    return -1;
}

inline QString siteName(TProjectSiteManager* sites, int32_t id)
{
    const TSite* site = sites->FindSite(id);
    return site ? site->GetName() : QStringLiteral("?");
}

// The test data, which every load rebuilds from the organized tests.
inline QString testDataContents(TDataManager* d)
{
    QString text;
    TTestDataManager* testData = d->GetTestDataManager();
    for (int i = 0; i < testData->GetCount(); ++i)
        text += QStringLiteral("test data %1 values %2\n")
                    .arg(testData->GetItem(i)->GetTestDataType())
                    .arg(testData->GetItem(i)->GetValueCount());
    return text;
}

// What the document holds apart from its test data, by names and positions
// rather than ids (a load may number the ids anew).
inline QString contents(TDataManager* d)
{
    QString text;
    TProjectSiteManager* sites = d->GetProjectSiteManager();
    for (int i = 0; i < sites->GetProjectCount(); ++i)
        text += QStringLiteral("project %1\n").arg(sites->GetProject(i)->GetName());
    for (int i = 0; i < sites->GetSiteCount(); ++i) {
        const TSite* site = sites->GetSite(i);
        text += QStringLiteral("site %1 type %2 of %3\n")
                    .arg(site->GetName())
                    .arg(static_cast<int>(site->GetType()))
                    .arg(indexOfProject(sites, site->GetProjectId()));
    }
    TSampleIdManager* samples = d->GetSampleIdManager();
    for (int i = 0; i < samples->GetSampleCount(); ++i)
        text += QStringLiteral("sample %1 of %2\n")
                    .arg(samples->GetSample(i)->GetSampleName(), siteName(sites, samples->GetSample(i)->GetSiteId()));
    TGroupManager* groups = d->GetGroupManager();
    for (int i = 0; i < groups->GetGroupCount(); ++i) {
        // The sites a group names: a reference whose stored text is no id
        // is read as an unset item and, naming nothing, not saved again.
        const TReferenceIds& members = groups->GetGroup(i)->GetSites();
        int named = 0;
        for (int k = 0; k < members.GetCount(); ++k)
            named += members.GetIdAt(k) > 0 ? 1 : 0; // ids run from 1 up
        text += QStringLiteral("group %1 with %2\n").arg(groups->GetGroup(i)->GetName()).arg(named);
    }
    TOriginalManager* originals = d->GetOriginalManager();
    for (int i = 0; i < originals->GetProjectCount(); ++i)
        text += QStringLiteral("record of %1 borings %2 sites %3\n")
                    .arg(indexOfProject(sites, originals->GetProject(i)->GetProjectId()))
                    .arg(originals->GetProject(i)->GetBoringCount())
                    .arg(originals->GetProject(i)->GetSiteCount());
    if (TOrganizeManager* organize = GetOrganizeManager(d)) {
        for (int i = 0; i < organize->GetTestCount(); ++i)
            text += QStringLiteral("test %1 rows %2\n")
                        .arg(organize->GetTest(i)->GetCode())
                        .arg(organize->GetTest(i)->GetDataCount());
    }
    return text;
}

// Everything a failed open must leave alone, ids and archive included.
inline QString snapshot(TDataManager* d)
{
    QString text = QStringLiteral("path=") + d->GetPath() + QStringLiteral(" modified=") +
                   QString::number(d->IsModified()) + u'\n' + contents(d) + testDataContents(d);
    for (const auto& entry : d->GetArchive()->Entries())
        text += QStringLiteral("entry %1 %2 %3\n").arg(entry->name).arg(entry->state).arg(entry->data.size());
    TIdManager* ids = d->GetIdManager();
    text += QStringLiteral("ids %1 max %2\n").arg(ids->GetCount()).arg(ids->GetMaxId());
    for (int i = 0; i < ids->GetCount(); ++i)
        text += QStringLiteral("%1:%2 ").arg(ids->GetEntryAt(i)->GetIdValue()).arg(ids->GetObjectAt(i) != nullptr);
    return text;
}

[[noreturn]] inline void fail(const char* what, const QString& before, const QString& after)
{
    std::fprintf(stderr, "%s\n--- before\n%s\n--- after\n%s\n", what, qPrintable(before), qPrintable(after));
    std::abort();
}

// A small open document that a damaged file must not disturb.
inline void prepareOpenDocument()
{
    TDataManager* d = document();
    d->Clear();
    TProjectSiteManager* sites = d->GetProjectSiteManager();
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    site->SetName(QStringLiteral("open-before"));
    d->GetSampleIdManager()->AddSample(site->GetId(), QStringLiteral("kept"));
    d->SetModified(true);
}

inline bool entryReadable(quarn::TZipFileIo& archive, const QString& name)
{
    QByteArray bytes;
    return archive.ReadEntry(name, bytes, true);
}

// Saves the open document to a new file and opens that: false when the save
// failed for a delivered entry that is damaged inside the archive (it cannot
// be copied into a new file, and the save says so). Anything else that
// opened must be savable, and its file must open.
inline bool saveAndReopen(TDataManager* d, const QString& read, QString& reread)
{
    const QString saved = workPath("saved.gxr");
    QFile::remove(saved);
    QFile::remove(workPath("saved.bak"));
    if (!d->SaveToFile(saved)) {
        quarn::TZipFileIo* archive = d->GetArchive();
        for (const auto& entry : archive->Entries()) {
            if (entry->state != quarn::TZipFileIo::deleted && !entryReadable(*archive, entry->name))
                return false;
        }
        fail("a project that opened cannot be saved", read, snapshot(d));
    }
    // The saved file is opened over another open document, as the user would.
    const QString copy = workPath("reopen.gxr");
    QFile::remove(copy);
    if (!QFile::copy(saved, copy))
        std::abort();
    prepareOpenDocument();
    if (!d->Open(copy))
        fail("the saved project does not open", read, snapshot(d));
    reread = contents(d);
    return true;
}

// Opens the file on the open document and checks the outcome (see the top).
inline void openAndCheck(const QString& path)
{
    prepareOpenDocument();
    TDataManager* d = document();
    const QString before = snapshot(d);
    const bool opened = d->Open(path);
    static const bool trace = qEnvironmentVariableIsSet("PELORUM_FUZZ_TRACE");
    if (trace)
        std::fprintf(stderr, "open: %s\n", opened ? "opened" : "refused");
    if (GetCurrentDataManager() != d || GetCurrentIdManager() != d->GetIdManager())
        fail("the open document is no longer current", before, snapshot(d));
    if (!opened) {
        const QString after = snapshot(d);
        if (after != before)
            fail("a failed open changed the open document", before, after);
        return;
    }
    if (d->GetPath() != path || d->IsModified())
        fail("an open that succeeded did not take the file", before, snapshot(d));
    const QString read = contents(d);
    const QString readTestData = testDataContents(d);
    QString reread;
    if (!saveAndReopen(d, read, reread))
        return;
    if (reread != read)
        fail("the saved project reads back otherwise", read, reread);
    const QString rereadTestData = testDataContents(d);
    if (rereadTestData == readTestData)
        return;
    // The test data are made again from the organized tests at every load:
    // a value whose row lost its sample in the damaged file settles after
    // one save. From there on it must read back the same.
    QString third;
    if (!saveAndReopen(d, reread, third))
        fail("a project read back cannot be saved", reread, snapshot(d));
    if (third != reread)
        fail("the saved project reads back otherwise", reread, third);
    if (testDataContents(d) != rereadTestData)
        fail("the test data of the saved project read back otherwise", rereadTestData, testDataContents(d));
}

// ---------------------------------------------------------------------------
// The seed project, written by the document.

inline bool readArchiveXml(const QString& path, const QString& entry, quarn::TXmlData& xml)
{
    quarn::TZipFileIo zip;
    QByteArray bytes;
    if (!zip.Open(path, 0) || !zip.ReadEntry(entry, bytes, true))
        return false;
    zip.Close(true);
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::ReadOnly) && quarn::LoadXmlFromStream(buffer, xml, quarn::XmlEncodingUtf8);
}

inline bool writeArchiveXml(const QString& path, const QString& entry, quarn::TXmlData& xml)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !quarn::SaveXmlToStream(buffer, xml, quarn::XmlEncodingUtf8, true))
        return false;
    buffer.close();
    quarn::TZipFileIo zip;
    if (!zip.Open(path, 0) || !zip.WriteEntry(entry, bytes, true))
        return false;
    const bool ok = zip.Save(path, false);
    zip.Close(true);
    return ok;
}

// A project with two sites (a boring with its delivered log), three samples,
// a data set, the stand-in of the water-content test with a value in each
// row, and the test data made from them. Leaves the document cleared.
inline bool writeSeedProject(const QString& path)
{
    TDataManager* d = document();
    d->Clear();
    TProjectSiteManager* sites = d->GetProjectSiteManager();
    TProject* project = sites->GetProject(0);
    project->SetName(QStringLiteral("調査A"));
    TSite* boring = sites->AddSite(project->GetId());
    boring->SetName(QStringLiteral("B-1"));
    boring->SetType(ecSiteType::boring);
    TSite* other = sites->AddSite(project->GetId());
    other->SetName(QStringLiteral("S-1"));
    other->SetType(ecSiteType::site);
    group::TGroup* set = d->GetGroupManager()->AddGroup();
    set->SetName(QStringLiteral("set"));
    set->AddSite(boring->GetId());

    TSampleIdManager* samples = d->GetSampleIdManager();
    const struct {
        TSite* site;
        const char* name;
        const char* top;
        const char* bottom;
    } sampleRows[] = {{boring, "T-1", "1.00", "1.50"}, {boring, "T-2", "2.00", "2.50"}, {other, "P-1", "0.50", "0.80"}};
    TOrganizeManager* organize = GetOrganizeManager(d);
    auto* test =
        organize ? dynamic_cast<organize::TSimpleTest*>(organize->GetOrCreateTest(QStringLiteral("A1203"))) : nullptr;
    if (!test)
        return false;
    for (const auto& row : sampleRows) {
        TSampleId* sample = samples->AddSample(row.site->GetId(), QString::fromUtf8(row.name));
        sample->SetDepthRange(quarn::TDepth(QString::fromLatin1(row.top)),
                              quarn::TDepth(QString::fromLatin1(row.bottom)), quarn::NoValueInt);
        auto* data = static_cast<organize::TSimpleData*>(test->NewData());
        data->SetSampleId(sample->GetId());
        data->RefreshFromSample();
    }

    original::TProject* record = d->GetOriginalManager()->FindProject(project->GetId());
    if (!record)
        return false;
    original::TBoring* log = record->AddBoring(boring->GetId());
    log->SetType(ecSiteType::boring);
    log->SetName(boring->GetName());
    log->SetXmlFile(QStringLiteral("BED0001.XML"));
    if (!d->GetArchive()->WriteEntry(log->GetXmlEntry(),
                                     QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<ボーリング "
                                                "DTD_version=\"4.00\"><標題情報><調査名>A</調査名></標題情報>"
                                                "</ボーリング>\r\n"),
                                     true))
        return false;
    if (!d->SaveToFile(path))
        return false;

    // A stand-in made fresh has no value columns: the rows get their value
    // in the stored entry, as a build with the test's own class writes it,
    // and the next open learns it and makes the test data.
    const QString entry = QStringLiteral("organize/") + test->GetElementName() + QStringLiteral(".xml");
    quarn::TXmlData xml;
    if (!readArchiveXml(path, entry, xml))
        return false;
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(test->GetElementName());
    quarn::TXmlNode* rows = element ? element->FindChild(QStringLiteral("data")) : nullptr;
    if (!rows)
        return false;
    for (int i = 0; i < rows->GetCount(); ++i) {
        quarn::TXmlNode* values = rows->GetChild(i)->FindChild(QStringLiteral("datas"));
        if (!values)
            return false;
        quarn::TXmlNode* value = values->InsertChild(5, QStringLiteral("water_content"));
        value->AddTextChild(QStringLiteral("data_type"), QStringLiteral("fix_float"));
        value->AddTextChild(QStringLiteral("sub_decimals"), QStringLiteral("1"));
        value->AddTextChild(QStringLiteral("data"), QString::number(20 + i) + QStringLiteral(".5"));
    }
    if (!writeArchiveXml(path, entry, xml))
        return false;
    if (!d->Open(path) || d->GetTestDataManager()->GetCount() == 0)
        return false;
    const bool ok = d->SaveToFile(path);
    d->Clear();
    return ok;
}

// The same archive with every entry stored rather than deflated, as some
// other programs write it: byte changes then reach the XML.
inline bool storeEntries(const QString& path)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!archive)
        return false;
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        ok = zip_set_file_compression(archive, zip_uint64_t(i), ZIP_CM_STORE, 0) == 0 && ok;
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return ok;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The folder named by PELORUM_WRITE_SEEDS, or empty.
inline QString seedFolder()
{
    return qEnvironmentVariable("PELORUM_WRITE_SEEDS");
}

} // namespace projectfuzz
