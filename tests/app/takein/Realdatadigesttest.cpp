// The take-in of every public BORING folder, each into an empty document and
// saved, compared entry by entry with digests recorded before the take-in's
// hostile-input mends: what a real delivery gives must not change.
//
// Messages are compared too, a shortened list of skipped tests by the whole
// list it leaves among the load warnings.
//
// With PELORUM_TAKEIN_DIGESTS_WRITE=<file> the digests are written there
// instead of compared (how tests/data/takein/realdata-digests.txt was made).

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

class YesService : public quarn::platform::RecordingMessageService {
public:
    bool askYesNo(const QString& text, const QString& caption, quarn::platform::MessageIcon icon) override
    {
        scriptAnswer(quarn::platform::Answer::Yes);
        return RecordingMessageService::askYesNo(text, caption, icon);
    }
};

QString findIn(const QString& folder, const QString& name)
{
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (info.fileName().toUpper() == name.toUpper())
            return info.absoluteFilePath();
    }
    return QString();
}

// One line per folder: the folder, whether the take-in succeeded, the number
// of entries of the saved project, the digest of their names and bytes in
// name order, the digest of the messages shown.
QString digestOfFolder(TDataManager* document, YesService& messages, const QString& folder, const QString& work)
{
    document->Clear();
    messages.clear();
    bool ok = true;
    const QString index = findIn(folder, QStringLiteral("BORING.XML"));
    if (index.isEmpty()) {
        for (const QFileInfo& file : QDir(folder + QStringLiteral("/DATA")).entryInfoList(QDir::Files, QDir::Name)) {
            if (file.suffix().toUpper() == u"XML")
                ok = document->ImportBoringLogFile(file.absoluteFilePath()) && ok;
        }
    } else {
        ok = document->ImportBoringFolder(index);
    }
    // A list of skipped tests is shown shortened where it is long; whole, it
    // is among the load warnings, and the two together must give what was
    // shown before.
    const QString skippedHead = QStringLiteral("TESTフォルダーの次の試験は読み込めませんでした");
    const QStringList skippedWhole = document->GetLoadWarnings().filter(skippedHead);
    QStringList texts = messages.texts();
    for (QString& text : texts) {
        if (text.startsWith(skippedHead) && skippedWhole.size() == 1)
            text = skippedWhole.front();
    }
    const QString project = work + QStringLiteral("/digest.gxr");
    QFile::remove(project);
    if (!document->SaveToFile(project))
        return QStringLiteral("save failed");
    document->Clear();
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
    QCryptographicHash shown(QCryptographicHash::Sha256);
    for (const QString& text : texts) {
        shown.addData(text.toUtf8());
        shown.addData(QByteArray(1, '\0'));
    }
    return QStringLiteral("%1 %2 %3 %4")
        .arg(ok ? 1 : 0)
        .arg(names.size())
        .arg(QString::fromLatin1(entries.result().toHex()), QString::fromLatin1(shown.result().toHex().left(16)));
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
    YesService messages;
    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&messages);
    TDataManager* document = GetDefaultDataManager();
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data");
    const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const QString writeTo = qEnvironmentVariable("PELORUM_TAKEIN_DIGESTS_WRITE");
    const bool all = !writeTo.isEmpty() || qEnvironmentVariableIsSet("PELORUM_REALDATA_ALL");
    const std::map<QString, QString> reference =
        readReference(pelorum::test::testDataDir() + QStringLiteral("/takein/realdata-digests.txt"));
    if (writeTo.isEmpty())
        ASSERT_EQ(reference.size(), static_cast<size_t>(names.size()));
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
