// Project files made to exhaust memory or time: huge or node-dense registry
// entries, many entries nothing names, many list items that give nothing,
// option values of the wrong kind. The open fails (or warns) with a message
// and the open document stays as it was.

#include "Documenttestsupport.h"

#include "common/Boundedchild.h"
#include "dataio/Zipfileio.h"
#include "document/Projectfile.h"
#include "platform/Inputlimits.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

using namespace doctest;
using namespace Qt::StringLiterals;

namespace {

// The entries of a saved project, one replaced or added, written with
// libzip directly. Small entries are stored (thousands of them cost no
// compression time); large ones are deflated at the fastest level: they are
// long runs of one pattern, so the file stays small and the test needs no
// room on a nearly full disk.
bool writeProject(const QString& source, const QString& target,
                  const std::vector<std::pair<QString, QByteArray>>& replaced)
{
    std::map<QString, QByteArray> contents;
    QStringList order = EntryNames(source);
    for (const QString& name : order)
        contents[name] = EntryBytes(source, name);
    for (const auto& [name, bytes] : replaced) {
        if (!contents.count(name))
            order << name;
        contents[name] = bytes;
    }
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const QString& name : order) {
        const QByteArray& bytes = contents[name];
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        if (bytes.size() < quarn::limits::MiB)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        else
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(archive) == 0)
        return true;
    // A failed close leaves the archive open (a full disk, say).
    zip_discard(archive);
    return false;
}

QByteArray optionsWithBody(const QByteArray& body)
{
    return "\xEF\xBB\xBF<?xml version=\"1.1\" encoding=\"utf-8\"?>\r\n<root>" + body + "</root>\r\n";
}

} // namespace

class HostileProjectTest : public DocumentTest {
protected:
    QString saveBase()
    {
        const QString path = tempPath(u"base.gxr"_s);
        EXPECT_TRUE(document()->SaveToFile(path));
        document()->GetOptions().SetRoundMethod(quarn::ecRoundMethod::round_up);
        return path;
    }
};

TEST_F(HostileProjectTest, OversizedOrNodeDenseRegistryEntriesFailTheOpen)
{
    const QString base = saveBase();
    struct Case {
        const char* label;
        QString entry;
        QByteArray content;
        QString message;
    };
    // The entry ceilings the save checks against, small for the test: the
    // real ones (Inputlimits.h) refuse in the same way, at hundreds of
    // megabytes.
    const qint64 ceiling = 4 * quarn::limits::MiB;
    const qint64 nodes = 100'000;
    // The defaults come back however the test ends.
    struct TDefaultCeilings {
        ~TDefaultCeilings() { TDataManager::SetRegistryEntryCeilings(0, 0); }
    } defaults;
    TDataManager::SetRegistryEntryCeilings(ceiling, nodes);
    QByteArray denseBody;
    denseBody.reserve(3 * quarn::limits::MiB);
    while (denseBody.size() < 3 * quarn::limits::MiB)
        denseBody += "<a/>";
    const Case cases[] = {
        {"blanks above the entry ceiling", u"options.xml"_s, optionsWithBody(QByteArray(ceiling, ' ')),
         u"プロジェクトファイルの options.xml が大きすぎるため読み込めません。読み込めるのは 4 MB までです"_s},
        {"786,432 empty elements", u"options.xml"_s, optionsWithBody(denseBody),
         u"XMLファイルの要素が多すぎます(読み込めるのは 100,000 個までです)"_s},
        {"project_site.xml above the entry ceiling", u"project_site.xml"_s, optionsWithBody(QByteArray(ceiling, ' ')),
         u"プロジェクトファイルの project_site.xml が大きすぎるため読み込めません。読み込めるのは 4 MB までです"_s},
        {"project_site.xml of 786,432 empty elements", u"project_site.xml"_s, optionsWithBody(denseBody),
         u"XMLファイルの要素が多すぎます(読み込めるのは 100,000 個までです)"_s},
    };
    denseBody.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = tempPath(u"hostile.gxr"_s);
        ASSERT_TRUE(writeProject(base, path, {{c.entry, c.content}}));
        const qint64 fileSize = QFileInfo(path).size();
        const QString before = Snapshot(document());
        const pelorum::test::BoundedRun run = pelorum::test::runBounded([&] {
            messages().clear();
            if (document()->Open(path))
                return 1;
            if (Snapshot(document()) != before || document()->GetPath() != base ||
                document()->GetOptions().GetRoundMethod() != quarn::ecRoundMethod::round_up)
                return 2;
            // One box, with the reason as one of its lines.
            if (messages().messages().size() != 1 || !messages().messages()[0].split(u'\n').contains(c.message))
                return 3;
            return 0;
        });
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LT(run.peakGrowth, pelorum::test::HostilePeakBytes);
        // The work is bounded, not the time it takes: the open reads the
        // file about once (its directory, the entries it inflates).
        EXPECT_LT(run.bytesRead, 2 * fileSize + quarn::limits::MiB) << "file of " << fileSize << " bytes";
    }
}

TEST_F(HostileProjectTest, ManyEntriesThatNothingNamesAreWarnedOfOnce)
{
    const QString base = saveBase();
    std::vector<std::pair<QString, QByteArray>> extra;
    const int count = 20'000;
    extra.reserve(count);
    for (int i = 0; i < count; ++i)
        extra.emplace_back(u"extra/"_s + QString::number(i), QByteArray("x"));
    const QString path = tempPath(u"many.gxr"_s);
    ASSERT_TRUE(writeProject(base, path, extra));
    const qint64 fileSize = QFileInfo(path).size();
    const pelorum::test::BoundedRun run = pelorum::test::runBounded([&] {
        if (!document()->Open(path))
            return 1;
        const QStringList warnings = document()->GetLoadWarnings();
        if (warnings.size() != 1 || !warnings[0].contains(u"20000"_s))
            return 2;
        // The unused entries are kept for the next save.
        if (document()->GetArchive()->Entries().size() != size_t(count) + 11)
            return 3;
        return 0;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(run.peakGrowth, pelorum::test::HostilePeakBytes);
    // The directory of 20,000 entries is read once, not once per entry read.
    EXPECT_LT(run.bytesRead, 2 * fileSize + quarn::limits::MiB) << "file of " << fileSize << " bytes";
}

TEST_F(HostileProjectTest, ManyListedTestDataThatGiveNothing)
{
    const QString base = saveBase();
    QByteArray list = "\xEF\xBB\xBF<?xml version=\"1.1\" encoding=\"utf-8\"?>\r\n<root><test_datas>";
    const int count = 20'000;
    for (int i = 0; i < count; ++i)
        list += "<test_data><filename>t" + QByteArray::number(i) + ".xml</filename><root_name>t" +
                QByteArray::number(i) + "</root_name></test_data>";
    list += "</test_datas></root>";
    std::vector<std::pair<QString, QByteArray>> entries{{u"test_data/_test_data_list.xml"_s, list}};
    for (int i = 0; i < count; ++i)
        entries.emplace_back(u"test_data/t"_s + QString::number(i) + u".xml"_s, QByteArray("<x/>"));
    const QString path = tempPath(u"listed.gxr"_s);
    ASSERT_TRUE(writeProject(base, path, entries));
    const qint64 fileSize = QFileInfo(path).size();
    const pelorum::test::BoundedRun run = pelorum::test::runBounded([&] {
        if (!document()->Open(path))
            return 1;
        // Each one is named by the list: no count of unused entries.
        for (const QString& warning : document()->GetLoadWarnings()) {
            if (warning.contains(u"使われていない"_s))
                return 2;
        }
        return 0;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(run.peakGrowth, pelorum::test::HostilePeakBytes);
    // 20,000 entries read through one open file: its directory is not read
    // again for each.
    EXPECT_LT(run.bytesRead, 2 * fileSize + quarn::limits::MiB) << "file of " << fileSize << " bytes";
}

TEST_F(HostileProjectTest, OptionValuesThatDoNotReadAreNamed)
{
    const QString base = saveBase();
    const QString path = tempPath(u"options.gxr"_s);
    ASSERT_TRUE(writeProject(base, path,
                             {{u"options.xml"_s, optionsWithBody("<compliant_standard>1</compliant_standard>"
                                                                 "<round_method>round_down</round_method>"
                                                                 "<spt_length_mm>TRUE</spt_length_mm>"
                                                                 "<density_unit><x/></density_unit>")}}));
    ASSERT_TRUE(document()->Open(path));
    EXPECT_EQ(document()->GetOptions().GetRoundMethod(), quarn::ecRoundMethod::round_down);
    const QStringList warnings = document()->GetLoadWarnings();
    ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(u"compliant_standard"_s));
    EXPECT_TRUE(warnings[0].contains(u"「1」"_s));
    EXPECT_TRUE(warnings[1].contains(u"density_unit"_s));

    // A file without such values opens without a warning.
    ASSERT_TRUE(document()->Open(base));
    EXPECT_TRUE(document()->GetLoadWarnings().isEmpty());
}

TEST_F(HostileProjectTest, AProjectFileThatIsAPipeIsRefused)
{
    const QString path = tempPath(u"pipe.gxr"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const QString before = Snapshot(document());
    messages().clear();
    EXPECT_FALSE(document()->Open(path));
    EXPECT_EQ(Snapshot(document()), before);
    EXPECT_EQ(messages().messages().size(), 1);
}

namespace {

// The project's bytes with the stored entry name changed as how says: its
// data spoilt (the checksum no longer matches), or the size its headers
// list made smaller than the data or larger than any entry is read.
enum class Spoil { Data, SmallerSize, HugeSize };

void putLe32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

QByteArray spoilEntry(QByteArray bytes, const QByteArray& name, Spoil how)
{
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0; at = bytes.indexOf("PK\x03\x04", at + 4)) {
        const int nameLength = quint8(bytes[at + 26]) | quint8(bytes[at + 27]) << 8;
        const int extraLength = quint8(bytes[at + 28]) | quint8(bytes[at + 29]) << 8;
        if (bytes.mid(at + 30, nameLength) != name)
            continue;
        if (how == Spoil::Data)
            bytes[at + 30 + nameLength + extraLength + 3] ^= 0x5a;
        else if (how == Spoil::SmallerSize)
            putLe32(bytes, at + 22, 3);
        else
            putLe32(bytes, at + 22, quint32((qint64(1) << 30) + 1));
    }
    if (how == Spoil::Data)
        return bytes;
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        const int nameLength = quint8(bytes[at + 28]) | quint8(bytes[at + 29]) << 8;
        if (bytes.mid(at + 46, nameLength) == name)
            putLe32(bytes, at + 24, how == Spoil::SmallerSize ? 3 : quint32((qint64(1) << 30) + 1));
    }
    return bytes;
}

} // namespace

// One entry of the project that can no longer be copied would block every
// save: the save names it and offers to leave it out.
TEST_F(HostileProjectTest, AnEntryThatCannotBeCopiedIsNamedAndMayBeLeftOut)
{
    const QString base = saveBase();
    const QString blob = u"extra/blob.bin"_s;
    QByteArray blobBytes;
    for (int i = 0; i < 4096; ++i)
        blobBytes += QByteArray::number(i * 7919 % 10007) + ' ';
    const QString clean = tempPath(u"clean.gxr"_s);
    ASSERT_TRUE(writeProject(base, clean, {{blob, blobBytes}}));
    const QString question = blob + u"を保存できません。この項目を除いて保存しますか?"_s;
    struct Case {
        const char* label;
        Spoil how;
    };
    for (const Case& c : {Case{"data spoilt", Spoil::Data}, Case{"size listed too small", Spoil::SmallerSize},
                          Case{"size listed above the entry ceiling", Spoil::HugeSize}}) {
        SCOPED_TRACE(c.label);
        const QString path = tempPath(u"spoilt.gxr"_s);
        QFile::remove(path);
        QFile::remove(tempPath(u"spoilt.bak"_s));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QFile source(clean);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray spoilt = spoilEntry(source.readAll(), blob.toUtf8(), c.how);
        file.write(spoilt);
        file.close();
        ASSERT_TRUE(document()->Open(path));
        const QStringList entriesBefore = EntryNames(path);
        document()->GetOptions().SetRoundMethod(quarn::ecRoundMethod::round_up);

        // No: nothing is saved, the file stays as it was.
        messages().clear();
        messages().scriptAnswer(quarn::platform::Answer::No);
        EXPECT_FALSE(document()->SaveToFile(path));
        EXPECT_EQ(messages().texts().filter(u"を保存できません"_s), QStringList{question});
        // The cause, for the window's one box.
        EXPECT_TRUE(document()->GetSaveFailure().contains(blob)) << document()->GetSaveFailure().toStdString();
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), spoilt);
        EXPECT_FALSE(QFile::exists(tempPath(u"spoilt.bak"_s)));

        // Yes: everything else is saved, and the entry is gone for good.
        messages().clear();
        messages().scriptAnswer(quarn::platform::Answer::Yes);
        ASSERT_TRUE(document()->SaveToFile(path));
        EXPECT_EQ(messages().texts().filter(u"を保存できません"_s), QStringList{question});
        QStringList expected = entriesBefore;
        expected.removeAll(blob);
        EXPECT_EQ(EntryNames(path), expected);
        document()->Clear();
        ASSERT_TRUE(document()->Open(path));
        EXPECT_EQ(document()->GetArchive()->FindEntry(blob), nullptr);
        EXPECT_EQ(document()->GetOptions().GetRoundMethod(), quarn::ecRoundMethod::round_up);
        messages().clear();
        EXPECT_TRUE(document()->SaveToFile(path));
        EXPECT_TRUE(messages().texts().filter(u"を保存できません"_s).isEmpty());
    }
}
