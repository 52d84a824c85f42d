// Inputs made to exhaust memory or time: the parser's node budget, files that
// are not regular files or are too large, and archive entries that lie about
// their sizes. Each is refused with a message, fast and small in memory.

#include "Xmltestutil.h"
#include "common/Boundedchild.h"
#include "common/Testsupport.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"
#include "platform/Messageservice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace quarn;
using namespace Qt::StringLiterals;
using pelorum::test::messages;
using pelorum::test::messagesOf;

namespace {

QString repeated(const QString& piece, qint64 count, const QString& before = u"<r>"_s, const QString& after = u"</r>"_s)
{
    QString text;
    text.reserve(qsizetype(before.size() + piece.size() * count + after.size()));
    text += before;
    for (qint64 i = 0; i < count; ++i)
        text += piece;
    text += after;
    return text;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(HostileXml, NodeBudgetFollowsTheTextAndHasACeiling)
{
    struct Case {
        const char* label;
        QString text;
        bool ok;
    };
    const Case cases[] = {
        // Four characters per node: far denser than any real file.
        {"dense empty elements", repeated(u"<a/>"_s, 100'000), false},
        // Elements with a little text each, as real files have.
        {"real density", repeated(u"<ab>1.5</ab>"_s, 100'000), true},
        {"dense attributes", repeated(u"<a b='1' c='2'/>"_s, 100'000), true},
        {"nested and closed", repeated(u"<a></a>"_s, 200'000), true},
        {"few nodes, long text", repeated(u"x"_s, 4'000'000), true},
        {"many character references", repeated(u"&#60;&amp;"_s, 400'000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClearErrorLists();
        TXmlData document;
        EXPECT_EQ(document.Parse(c.text, XmlEncodingUtf8), c.ok);
        const QStringList expected =
            c.ok ? QStringList()
                 : QStringList{u"XMLファイルの要素が多すぎます(この長さのXMLで読み込めるのは 70,763 個までです)"_s};
        EXPECT_EQ(messagesOf(XmlErrorList()), expected);
    }
    ClearErrorLists();
}

class HostileFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(HostileFiles, OnlyRegularFilesWithinTheCeilingAreRead)
{
    ASSERT_TRUE(writeFile(path("ok.xml"), "<r/>"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.xml")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(path("zero.xml")).constData()), 0);
    ASSERT_EQ(
        ::symlink(QFile::encodeName(path("pipe.xml")).constData(), QFile::encodeName(path("topipe.xml")).constData()),
        0);
    ASSERT_EQ(::symlink(QFile::encodeName(path("ok.xml")).constData(), QFile::encodeName(path("took.xml")).constData()),
              0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.xml"));
    {
        // Sparse: no disk space is used.
        QFile large(path("large.xml"));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        ASSERT_TRUE(large.resize(limits::DeliveredXmlMaxBytes + 1));
    }

    struct Case {
        const char* name;
        bool ok;
        const char* message; // the refusal, before the file name
    };
    const Case cases[] = {
        {"ok.xml", true, ""},
        {"took.xml", true, ""},
        {"missing.xml", false, ""},
        {"pipe.xml", false, "通常のファイルではないため読み込めません("},
        {"topipe.xml", false, "通常のファイルではないため読み込めません("},
        {"zero.xml", false, "通常のファイルではないため読み込めません("},
        {"folder.xml", false, ""},
        {"large.xml", false, "ファイルが大きすぎるため読み込めません("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        TXmlData document;
        EXPECT_EQ(LoadXmlFromFile(path(c.name), document, 0), c.ok);
        const QString prefix = QString::fromUtf8(c.message);
        if (prefix.isEmpty()) {
            EXPECT_TRUE(messages().messages().isEmpty());
        } else {
            // A file too large is told the ceiling it went past.
            const QString rest = QString::fromUtf8(c.name) == u"large.xml"
                                     ? QStringLiteral(")。読み込めるのは 32 MB までです")
                                     : QStringLiteral(")");
            EXPECT_EQ(messages().messages(), QStringList{prefix + QDir::toNativeSeparators(path(c.name)) + rest});
        }
    }
}

// An XML file that does not parse is told in one box that names it, with the
// parser's reason and the reader's words, each once; a well-formed one says
// nothing.
TEST_F(HostileFiles, AFileThatDoesNotParseGivesOneBoxWithTheFileAndWhy)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString head;
        QStringList reasons;
    } cases[] = {
        {"deep.xml",
         QByteArray("<?xml version=\"1.0\"?>") + QByteArray("<a>").repeated(5000),
         u"ファイルが読み込める限度を超えているため読み込めません(%1)"_s,
         {u"XMLのネストが深すぎます(読み込めるのは 1000 段までです)"_s, u"XMLファイルの解析に失敗しました"_s}},
        {"cut.xml",
         "<?xml version=\"1.0\"?><r><a>1</a><b>",
         u"ファイルの内容が正しくないため読み込めません(%1)"_s,
         {u"終了タグがありません(b)"_s, u"XMLファイルの解析に失敗しました"_s}},
        {"nul.xml",
         QByteArray(4000, '\0'),
         u"ファイルの内容が正しくないため読み込めません(%1)"_s,
         {u"文字コードを判別できません"_s}},
        {"fine.xml", "<?xml version=\"1.0\"?><r/>", QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromUtf8(c.name));
        ASSERT_TRUE(writeFile(file, c.bytes));
        messages().clear();
        TXmlData document;
        EXPECT_EQ(LoadXmlFromFile(file, document, 0), c.head.isEmpty());
        const QStringList box = QStringList{c.head.arg(QDir::toNativeSeparators(file))} + c.reasons;
        EXPECT_EQ(messages().messages(), c.head.isEmpty() ? QStringList() : QStringList{box.join(u'\n')});
    }
}

TEST_F(HostileFiles, ArchiveRefusesWhatItCouldNotReadBack)
{
    // A delivered file above the entry ceiling is refused before it is read
    // or stored.
    {
        QFile large(path("huge.pdf"));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        ASSERT_TRUE(large.resize(TZipFileIo::MaxEntrySize + 1));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.pdf")).constData(), 0600), 0);
    TZipFileIo zip;
    messages().clear();
    EXPECT_FALSE(zip.WriteEntryFile(u"original/huge.pdf"_s, path("huge.pdf"), false));
    EXPECT_FALSE(zip.WriteEntryFile(u"original/pipe.pdf"_s, path("pipe.pdf"), false));
    EXPECT_FALSE(zip.Contains(u"original/huge.pdf"_s));
    EXPECT_FALSE(zip.Contains(u"original/pipe.pdf"_s));
    EXPECT_EQ(messages().messages().size(), 2);

    // A project file that is a pipe is refused without waiting for a writer.
    messages().clear();
    EXPECT_FALSE(zip.Open(path("pipe.pdf"), 0));
    EXPECT_EQ(messages().messages().size(), 1);
}

TEST_F(HostileFiles, EntryCeilingOfTheCaller)
{
    TZipFileIo zip;
    ASSERT_TRUE(zip.WriteEntry(u"options.xml"_s, QByteArray(1000, ' '), false));
    ASSERT_TRUE(zip.Save(path("p.gxr"), false));
    TZipFileIo opened;
    ASSERT_TRUE(opened.Open(path("p.gxr"), 0));
    QByteArray out;
    bool tooLarge = false;
    EXPECT_FALSE(opened.ReadEntry(u"options.xml"_s, out, true, 999, &tooLarge));
    EXPECT_TRUE(tooLarge);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(opened.ReadEntry(u"options.xml"_s, out, true, 1000, &tooLarge));
    EXPECT_FALSE(tooLarge);
    EXPECT_EQ(out.size(), 1000);
}

namespace {

// Little-endian fields of a zip file, patched in place.
void put32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// Every uncompressed size of the entry named (local header and central
// directory) set to value.
void patchUncompressedSize(QByteArray& bytes, const QByteArray& name, quint32 value)
{
    for (qsizetype at = 0; (at = bytes.indexOf("PK\x03\x04", at)) >= 0; at += 4) {
        if (bytes.mid(at + 30, name.size()) == name)
            put32(bytes, at + 22, value);
    }
    for (qsizetype at = 0; (at = bytes.indexOf("PK\x01\x02", at)) >= 0; at += 4) {
        if (bytes.mid(at + 46, name.size()) == name)
            put32(bytes, at + 24, value);
    }
}

QByteArray readAllOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(HostileFiles, SaveNeverCarriesAnEntryThatLiesAboutItsSize)
{
    // A stored original whose headers declare 40 KB but which inflates to
    // 4 MB: reading refuses it, and a save must not copy it on as a larger
    // entry than the reader accepts.
    TZipFileIo zip;
    ASSERT_TRUE(zip.WriteEntry(u"options.xml"_s, QByteArray("<root />"), false));
    ASSERT_TRUE(zip.WriteEntry(u"original/B.PDF"_s, QByteArray(4 << 20, 'x'), false));
    ASSERT_TRUE(zip.Save(path("p.gxr"), false));
    QByteArray bytes = readAllOf(path("p.gxr"));
    patchUncompressedSize(bytes, "original/B.PDF", 40 * 1024);
    ASSERT_TRUE(writeFile(path("lying.gxr"), bytes));

    TZipFileIo opened;
    ASSERT_TRUE(opened.Open(path("lying.gxr"), 0));
    QByteArray out;
    EXPECT_FALSE(opened.ReadEntry(u"original/B.PDF"_s, out, true));
    ASSERT_TRUE(opened.WriteEntry(u"options.xml"_s, QByteArray("<root>1</root>"), true));
    EXPECT_FALSE(opened.Save(path("lying.gxr"), true));
    EXPECT_EQ(readAllOf(path("lying.gxr")), bytes);
    EXPECT_FALSE(QFile::exists(path("lying.bak")));

    // Saved elsewhere, the same: no file comes out of it.
    EXPECT_FALSE(opened.Save(path("copy.gxr"), false));
    EXPECT_FALSE(QFile::exists(path("copy.gxr")));
}

TEST_F(HostileFiles, ManyEntriesListInLinearTime)
{
    // Many small entries: listing them, and looking each one up, stays
    // linear (the figures for 10,000 and 100,000 are in the benchmark).
    const int count = 20'000;
    {
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(path("many.gxr")).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        for (int i = 0; i < count; ++i) {
            const QByteArray name = "extra/" + QByteArray::number(i) + ".xml";
            zip_source_t* source = zip_source_buffer(archive, "x", 1, 0);
            ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8), 0);
            zip_set_file_compression(archive, zip_uint64_t(i), ZIP_CM_STORE, 0);
        }
        ASSERT_EQ(zip_close(archive), 0);
    }
    const pelorum::test::BoundedRun run = pelorum::test::runBounded([&] {
        TZipFileIo opened;
        if (!opened.Open(path("many.gxr"), 0))
            return 1;
        if (opened.Entries().size() != size_t(count))
            return 2;
        opened.HoldArchiveOpen(true);
        QByteArray out;
        for (int i = 0; i < count; i += 7) {
            if (!opened.ReadEntry(u"extra/"_s + QString::number(i) + u".xml"_s, out, true) || out != "x")
                return 3;
        }
        return 0;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(run.peakGrowth, pelorum::test::HostilePeakBytes);
}
