// The take-in of every public BORING folder, each into an empty document and
// saved, compared entry by entry with digests recorded before the take-in's
// hostile-input mends: what a real delivery gives must not change.
//
// Messages are compared too, with the load warnings the take-in leaves.
//
// With PELORUM_TAKEIN_DIGESTS_WRITE=<file> the digests are written there
// instead of compared (how tests/data/takein/realdata-digests.txt was made).

#include "Takeintestsupport.h"

#include "common/Testsupport.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "platform/Messageservice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using takeintest::takeInDelivery;
using takeintest::YesAnswerService;

// The digest of a saved project's entries, names and bytes in name order;
// count is their number, or -1 with the reason as the result.
QString entriesDigest(const QString& project, qsizetype* count)
{
    *count = -1;
    quarn::TZipFileIo archive;
    if (!archive.Open(project, 0))
        return QStringLiteral("open failed");
    std::vector<QString> names;
    for (const auto& entry : archive.Entries())
        names.push_back(entry->name);
    std::sort(names.begin(), names.end());
    QCryptographicHash entries(QCryptographicHash::Sha256);
    for (const QString& name : names) {
        QByteArray bytes;
        if (!archive.ReadEntry(name, bytes, true))
            return QStringLiteral("unreadable ") + name;
        entries.addData(name.toUtf8());
        entries.addData(QByteArray(1, '\0'));
        entries.addData(QByteArray::number(bytes.size()));
        entries.addData(QByteArray(1, '\0'));
        entries.addData(bytes);
    }
    archive.Close(true);
    *count = qsizetype(names.size());
    return QString::fromLatin1(entries.result().toHex());
}

// One line per folder: the folder, whether the take-in succeeded, the number
// of entries of the saved project, the digest of their names and bytes in
// name order, the digest of the messages shown.
QString digestOfFolder(TDataManager* document, YesAnswerService& messages, const QString& folder, const QString& work)
{
    document->Clear();
    messages.clear();
    const bool ok = takeInDelivery(document, folder);
    // What the user is told: the messages of the take-in, then the load
    // warnings shown after it (what the take-in left out, and why).
    const QStringList texts = messages.texts() + document->GetLoadWarnings();
    const QString project = work + QStringLiteral("/digest.gxr");
    QFile::remove(project);
    if (!document->SaveToFile(project))
        return QStringLiteral("save failed");
    document->Clear();
    qsizetype count = 0;
    const QString digest = entriesDigest(project, &count);
    if (count < 0)
        return digest;
    QCryptographicHash shown(QCryptographicHash::Sha256);
    for (const QString& text : texts) {
        shown.addData(text.toUtf8());
        shown.addData(QByteArray(1, '\0'));
    }
    return QStringLiteral("%1 %2 %3 %4")
        .arg(ok ? 1 : 0)
        .arg(count)
        .arg(digest, QString::fromLatin1(shown.result().toHex().left(16)));
}

std::map<QString, QString> readReference(const QString& path)
{
    std::map<QString, QString> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype cut = line.indexOf(u' ');
        lines[line.left(cut)] = line.mid(cut + 1);
    }
    return lines;
}

} // namespace

// Under the sanitizers the whole set takes minutes: every fourth folder is
// compared unless PELORUM_REALDATA_ALL is set.
TEST(RealDataDigest, EveryFolderGivesTheEntriesItGaveBefore)
{
    PELORUM_REQUIRE_REALDATA(realData);
    YesAnswerService messages;
    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&messages);
    TDataManager* document = GetDefaultDataManager();
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data");
    const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const QString writeTo = qEnvironmentVariable("PELORUM_TAKEIN_DIGESTS_WRITE");
    const bool all = !writeTo.isEmpty() || qEnvironmentVariableIsSet("PELORUM_REALDATA_ALL");
    const std::map<QString, QString> reference =
        readReference(pelorum::test::testDataDir() + QStringLiteral("/takein/realdata-digests.txt"));
    if (writeTo.isEmpty()) {
        ASSERT_EQ(reference.size(), static_cast<size_t>(names.size()));
    }
    QTemporaryDir work;
    QStringList lines;
    for (int n = 0; n < names.size(); ++n) {
        if (!all && n % 4 != 0)
            continue;
        const QString line = digestOfFolder(document, messages, base + u'/' + names[n], work.path());
        lines << names[n] + u' ' + line;
        if (writeTo.isEmpty()) {
            const auto found = reference.find(names[n]);
            ASSERT_NE(found, reference.end()) << qPrintable(names[n]);
            EXPECT_EQ(line.toStdString(), found->second.toStdString()) << qPrintable(names[n]);
        }
    }
    document->Clear();
    quarn::platform::setMessageService(previous);
    if (!writeTo.isEmpty()) {
        QFile out(writeTo);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        out.write(lines.join(u'\n').toUtf8() + '\n');
    }
}

// A take-in into a project opened from its file reads the stored files from
// that file (through one open archive); the same take-in into the same
// project whose entries are all held in memory must give the same project and
// the same messages, and the file is closed after the take-in so that a save
// can replace it.
TEST(RealDataDigest, ATakeInIntoAReopenedProjectGivesWhatItGivesInMemory)
{
    PELORUM_REQUIRE_REALDATA(realData);
    YesAnswerService messages;
    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&messages);
    TDataManager* document = GetDefaultDataManager();
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/");
    // Folders with ground tests and laboratory sheets, and one of logs only.
    const QStringList folders = {base + QStringLiteral("18000103101301603"), base + QStringLiteral("18000103101203239"),
                                 base + QStringLiteral("18000103101305645")};
    const QString again = folders.front();
    QTemporaryDir work;
    const QString project = work.filePath(QStringLiteral("project.gxr"));
    document->Clear();
    for (const QString& folder : folders)
        EXPECT_TRUE(takeInDelivery(document, folder)) << qPrintable(folder);
    ASSERT_TRUE(document->SaveToFile(project));

    // Every entry held in memory before the take-in.
    ASSERT_TRUE(document->Open(project));
    quarn::TZipFileIo* archive = document->GetArchive();
    for (const auto& entry : archive->Entries()) {
        QByteArray bytes;
        ASSERT_TRUE(archive->ReadEntry(entry->name, bytes, false)) << qPrintable(entry->name);
    }
    messages.clear();
    ASSERT_TRUE(takeInDelivery(document, again));
    const QStringList shownInMemory = messages.texts();
    ASSERT_TRUE(document->SaveToFile(work.filePath(QStringLiteral("memory.gxr"))));

    // The same with every stored file read from the project file.
    ASSERT_TRUE(document->Open(project));
    messages.clear();
    ASSERT_TRUE(takeInDelivery(document, again));
    EXPECT_FALSE(document->GetArchive()->IsArchiveOpen());
    EXPECT_EQ(messages.texts(), shownInMemory);
    ASSERT_TRUE(document->SaveToFile(work.filePath(QStringLiteral("file.gxr"))));
    document->Clear();

    qsizetype inMemory = 0;
    qsizetype fromFile = 0;
    const QString memoryDigest = entriesDigest(work.filePath(QStringLiteral("memory.gxr")), &inMemory);
    EXPECT_GT(inMemory, 20);
    EXPECT_EQ(entriesDigest(work.filePath(QStringLiteral("file.gxr")), &fromFile).toStdString(),
              memoryDigest.toStdString());
    EXPECT_EQ(fromFile, inMemory);
    quarn::platform::setMessageService(previous);
}
