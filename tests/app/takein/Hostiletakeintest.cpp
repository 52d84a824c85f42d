// Hostile delivered files that the readers refuse: each refusal is told to
// the user, naming the file and what was wrong, and leaves the document as it
// was. The inputs are generated here: documents of 100,000 attributes and no
// content, NUL bytes only, text declared Shift_JIS written as character
// references or as bytes that are no Shift_JIS, damaged container headers,
// and named pipes where a sheet or the ground-test index should be.

#include "Takeintestsupport.h"

#include "app/takein/Labotestimporter.h"
#include "common/Boundedchild.h"
#include "common/Testsupport.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace takeintest;
using namespace Qt::StringLiterals;

namespace {

QByteArray soilTestListXml()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "<!DOCTYPE SOILTESTLIST SYSTEM \"ST0300.DTD\">\r\n"
                          "<SOILTESTLIST DTD_version=\"3.00\"><標題情報><調査名>調査A</調査名>"
                          "<調査業者名>業者</調査業者名><発注機関名称>発注者</発注機関名称><位置情報>"
                          "<地点名>B-1</地点名><フォルダ名>BRG0001</フォルダ名>"
                          "<経度><経度_度>136</経度_度><経度_分>28</経度_分><経度_秒>49.4000</経度_秒></経度>"
                          "<緯度><緯度_度>35</緯度_度><緯度_分>59</緯度_分><緯度_秒>12.2000</緯度_秒></緯度>"
                          "<経緯度取得方法><経緯度取得方法_コード>02</経緯度取得方法_コード>"
                          "<経緯度取得方法_説明></経緯度取得方法_説明></経緯度取得方法>"
                          "<経緯度読取精度>1</経緯度読取精度><測地系>1</測地系><標高>10.00</標高>"
                          "<ローカル座標><座標定義></座標定義><座標></座標></ローカル座標>"
                          "</位置情報></標題情報><試験情報><試料情報><試料番号>T-1</試料番号>"
                          "<上端深度>1.00</上端深度><下端深度>1.50</下端深度></試料情報></試験情報>"
                          "</SOILTESTLIST>\r\n")
        .toUtf8();
}

QByteArray boringLogXml()
{
    return bedXml(u"調査A"_s, u"B-1"_s, sptGroup(u"1.00"_s, 10, 300));
}

QByteArray dataSheet()
{
    return dataSheetXml({u"A1203"_s, u"調査A"_s, u"P-1"_s, u"SIT0001"_s, u"1"_s, u"1.00"_s, u"1.50"_s});
}

QByteArray groundTestIndex()
{
    return groundTestXml({{u"B-1"_s, u"BRG0001"_s, u"BED0001.XML"_s, QString(), QString(), {}, {}}});
}

// The declaration and the document type of a document, then its root as one
// empty element carrying 100,000 attributes: nothing a reader needs.
QByteArray manyAttributes(const QByteArray& document)
{
    const qsizetype root = document.indexOf('<', document.indexOf("<!DOCTYPE") + 1);
    qsizetype nameEnd = root + 1;
    while (nameEnd < document.size() && document[nameEnd] != ' ' && document[nameEnd] != '>')
        ++nameEnd;
    QByteArray out = document.left(nameEnd);
    out.reserve(out.size() + 100000 * 12);
    for (int i = 0; i < 100000; ++i)
        out += " a" + QByteArray::number(i) + "=\"v\"";
    return out + "/>\r\n";
}

QByteArray nulOnly(const QByteArray&)
{
    return QByteArray(64 * 1024, '\0');
}

// Declared Shift_JIS with every character past ASCII written as a character
// reference, element names included.
QByteArray characterReferences(const QByteArray& document)
{
    QString out;
    for (const QChar c : QString::fromUtf8(document)) {
        if (c.unicode() < 0x80)
            out += c;
        else
            out += u"&#"_s + QString::number(c.unicode()) + u';';
    }
    return out.toLatin1().replace("encoding=\"UTF-8\"", "encoding=\"Shift_JIS\"");
}

// Declared Shift_JIS, with bytes that are neither Shift_JIS nor UTF-8 where
// the survey name stands.
QByteArray invalidShiftJis(const QByteArray& document)
{
    QByteArray out = document;
    out.replace("encoding=\"UTF-8\"", "encoding=\"Shift_JIS\"");
    out.replace(QStringLiteral("調査").toUtf8(), QByteArray("\xff\xfe\x80\xa0\xfd", 5));
    return out;
}

QByteArray utf16(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// A container header (eight UTF-16 units, zero-padded) and the index text
// after it.
QByteArray container(const QString& header, const QString& index)
{
    QByteArray bytes = utf16(header).leftJustified(16, '\0', true);
    return bytes + utf16(index) + QByteArray(64, '\0');
}

bool makeFifo(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// What a refused take-in must leave as it was.
struct Snapshot {
    int projects = 0;
    int sites = 0;
    QStringList entries;
    bool modified = false;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(TDataManager* document)
{
    return {document->GetProjectSiteManager()->GetProjectCount(), document->GetProjectSiteManager()->GetSiteCount(),
            archiveNames(document), document->IsModified()};
}

enum class Ends {
    refused,   // the take-in fails; the document is unchanged
    goesOn,    // the file is passed over with its message; the rest is taken in
};

struct Case {
    std::string label;
    // Writes the delivery into folder; returns the path of the hostile file.
    std::function<QString(const QString& folder)> plant;
    std::function<bool(TDataManager*, const QString& folder, const QString& file)> takeIn;
    const char* reason; // the message's opening words, before the file's path
    Ends ends;
    // Where a reader already said what was wrong in its own words, that
    // message, exactly, in place of the one naming the file.
    QString ownWords = {};
};

// A BORING folder of one boring, its log and a TEST folder with one site.
void writeBoringFolder(const QString& root)
{
    writeFile(root + u"/DATA/BED0001.XML"_s, boringLogXml());
    writeFile(root + u"/BORING.XML"_s, boringIndexXml({{u"B-1"_s, u"BED0001.XML"_s, QString()}}));
    QDir().mkpath(root + u"/TEST/BRG0001"_s);
}

using Make = QByteArray (*)(const QByteArray&);

const char* const kContent = "ファイルの内容が正しくないため読み込めません(";
const char* const kNotRegular = "通常のファイルではないため読み込めません(";

std::vector<Case> cases()
{
    std::vector<Case> all;
    const auto boringLogFile = [](TDataManager* document, const QString&, const QString& file) {
        return document->ImportBoringLogFile(file);
    };
    const auto testFile = [](TDataManager* document, const QString&, const QString& file) {
        return document->ImportTestFile(file);
    };
    const auto soilTestList = [](TDataManager* document, const QString&, const QString& file) {
        return document->ImportSoilLaboTestLists({file});
    };
    const auto boringFolder = [](TDataManager* document, const QString& folder, const QString&) {
        return document->ImportBoringFolder(folder + u"/BORING/BORING.XML"_s);
    };
    const auto single = [](const char* name, QByteArray (*valid)(), Make make) {
        return [=](const QString& folder) -> QString {
            const QString path = folder + u'/' + QString::fromLatin1(name);
            writeFile(path, make(valid()));
            return path;
        };
    };
    const auto groundTest = [](Make make) {
        return [=](const QString& folder) -> QString {
            const QString root = folder + u"/BORING"_s;
            writeBoringFolder(root);
            const QString path = root + u"/TEST/GRNDTST.XML"_s;
            writeFile(path, make(groundTestIndex()));
            return path;
        };
    };
    const std::pair<const char*, Make> inputs[] = {
        {"100,000 attributes", manyAttributes},
        {"NUL bytes only", nulOnly},
        {"character references declared Shift_JIS", characterReferences},
        {"invalid bytes declared Shift_JIS", invalidShiftJis},
    };
    for (const auto& [input, make] : inputs) {
        const auto label = [input = input](const char* reader) { return std::string(reader) + ", " + input; };
        // Where the reader accepts the bytes (the declared encoding is
        // overridden by well-formed UTF-8 around them), there is no refusal.
        if (make != invalidShiftJis) {
            all.push_back({label("boring log"), single("BED0001.XML", boringLogXml, make), boringLogFile, kContent,
                           Ends::refused,
                           make == characterReferences ? u"'ボーリング情報'がありません"_s : QString()});
            all.push_back({label("ground-test index"), groundTest(make), boringFolder, kContent, Ends::goesOn});
        }
        if (make != characterReferences && make != invalidShiftJis)
            all.push_back({label("data sheet"), single("TS001001.XML", dataSheet, make), testFile, kContent,
                           Ends::refused,
                           make == manyAttributes ? u"選択したファイルはインポートできない種類です"_s : QString()});
        all.push_back({label("soil-test list"), single("ST00001.XML", soilTestListXml, make), soilTestList,
                       kContent, Ends::refused});
    }
    all.push_back({"boring index, NUL bytes only",
                   [](const QString& folder) -> QString {
                       const QString root = folder + u"/BORING"_s;
                       writeBoringFolder(root);
                       writeFile(root + u"/BORING.XML"_s, nulOnly({}));
                       return root + u"/BORING.XML"_s;
                   },
                   boringFolder, kContent, Ends::refused});
    const std::pair<const char*, QByteArray> containers[] = {
        {"container, header below its own length", container(u"0000"_s, u"100\r\n"_s)},
        {"container, header of an empty index", container(u"16"_s, QString())},
        {"container, index of another format", container(u"64"_s, u"101\r\n"_s)},
    };
    for (const auto& [label, bytes] : containers) {
        all.push_back({label,
                       [bytes](const QString& folder) -> QString {
                           const QString path = folder + u"/BED0001.BDF"_s;
                           writeFile(path, bytes);
                           return path;
                       },
                       boringLogFile, kContent, Ends::refused});
    }
    all.push_back({"pipe as an unlisted sheet",
                   [](const QString& folder) -> QString {
                       const QString root = folder + u"/BORING"_s;
                       writeBoringFolder(root);
                       const QString path = root + u"/TEST/BRG0001/TS001001.XML"_s;
                       EXPECT_TRUE(makeFifo(path));
                       return path;
                   },
                   boringFolder, kNotRegular, Ends::goesOn});
    all.push_back({"pipe as the ground-test index",
                   [](const QString& folder) -> QString {
                       const QString root = folder + u"/BORING"_s;
                       writeBoringFolder(root);
                       const QString path = root + u"/TEST/GRNDTST.XML"_s;
                       EXPECT_TRUE(makeFifo(path));
                       return path;
                   },
                   boringFolder, kNotRegular, Ends::goesOn});
    all.push_back({"pipe chosen as a data sheet",
                   [](const QString& folder) -> QString {
                       const QString path = folder + u"/TS001001.XML"_s;
                       EXPECT_TRUE(makeFifo(path));
                       return path;
                   },
                   testFile, kNotRegular, Ends::refused});
    return all;
}

class HostileTakeIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        document = GetDefaultDataManager();
        document->Clear();
        takein::TLaboTestRunners runners;
        runners.CheckLaboTest = [](bool, std::vector<takein::TLaboTestState>&) { return true; };
        takein::SetLaboTestRunners(runners);
    }
    void TearDown() override
    {
        takein::SetLaboTestRunners({});
        document->Clear();
    }

    QTemporaryDir dir;
    TDataManager* document = nullptr;
};

} // namespace

TEST_F(HostileTakeIn, EveryRefusalNamesTheFileAndChangesNothing)
{
    // Something in the document already, which a refusal must leave.
    const QString earlier = dir.filePath(u"earlier/BED0009.XML"_s);
    writeFile(earlier, bedXml(u"調査Z"_s, u"B-9"_s, sptGroup(u"2.00"_s, 12, 300)));
    ASSERT_TRUE(document->ImportBoringLogFile(earlier));

    int number = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.label);
        const QString folder = dir.filePath(u"case%1"_s.arg(++number));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = c.plant(folder);
        const Snapshot before = snapshot(document);
        pelorum::test::messages().clear();
        // In a child under the hang guard, as a pipe could block a reader.
        const pelorum::test::BoundedRun run = pelorum::test::runBounded([&] {
            const bool ok = c.takeIn(document, folder, file);
            const QStringList shown = pelorum::test::messages().messages();
            const QString named = QString::fromUtf8(c.reason) + QDir::toNativeSeparators(file) + u')';
            int naming = 0;
            for (const QString& text : shown)
                naming += (c.ownWords.isEmpty() ? text.startsWith(named)
                                                : text == c.ownWords || text == named + u'\n' + c.ownWords ||
                                                      text == c.ownWords + u'(' + QDir::toNativeSeparators(file) + u')')
                              ? 1
                              : 0;
            if (naming != 1) {
                fprintf(stderr, "messages: %s\n", qPrintable(shown.join(u" | "_s)));
                return 1;
            }
            if (c.ends == Ends::refused) {
                if (ok)
                    return 2;
                if (!(snapshot(document) == before))
                    return 3;
            } else {
                // The rest of the folder is taken in; the refused file is
                // not stored.
                if (!ok)
                    return 4;
                for (const QString& entry : archiveNames(document)) {
                    if (entry.endsWith(QFileInfo(file).fileName(), Qt::CaseInsensitive))
                        return 5;
                }
            }
            return 0;
        });
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << "1: not one message naming the file, 2: taken in, 3: document changed, "
                                      "4: the rest not taken in, 5: the refused file stored";
        EXPECT_LT(run.peakGrowth, pelorum::test::HostilePeakBytes);
    }
}

// A refusal the reader explains in the error lists carries the explanation.
TEST_F(HostileTakeIn, TheRefusalSaysWhatWasWrong)
{
    struct Row {
        const char* label;
        QByteArray bytes;
        const char* name;
        QString detail;
    };
    const Row rows[] = {
        {"NUL bytes only", nulOnly({}), "BED0001.XML", u"文字コードを判別できません"_s},
        {"container header", container(u"0000"_s, QString()), "BED0001.BDF", u"BDFファイルのヘッダーが正しくありません"_s},
        {"container index", container(u"64"_s, u"101\r\n"_s), "BED0002.BDF",
         u"BDFファイルの索引の形式が正しくありません"_s},
        {"container line", container(u"96"_s, u"100\r\n1,60,0,2020/01/02\r\n"_s), "BED0003.BDF",
         u"BDFファイルの索引の2行目が正しくありません"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const QString path = dir.filePath(QString::fromLatin1(row.name));
        writeFile(path, row.bytes);
        pelorum::test::messages().clear();
        EXPECT_FALSE(document->ImportBoringLogFile(path));
        EXPECT_EQ(pelorum::test::messages().messages(),
                  QStringList{QString::fromUtf8(kContent) + QDir::toNativeSeparators(path) + u")\n"_s + row.detail});
    }
}

// Without its index the TEST folder is scanned and every XML file tried as a
// sheet: those refused are named in one message after the scan, at most 20
// of them and "ほか N 件" for the rest, and the good sheets are taken in.
TEST_F(HostileTakeIn, RefusedFilesOfAScanAreNamedInOneMessage)
{
    const QString root = dir.filePath(u"BORING"_s);
    writeBoringFolder(root);
    writeFile(root + u"/TEST/BRG0001/TS001001.XML"_s,
              dataSheetXml({u"A1203"_s, u"調査A"_s, u"B-1"_s, u"BRG0001"_s, u"1"_s, u"1.00"_s, u"1.50"_s}));
    QStringList refused;
    for (int i = 0; i < 25; ++i) {
        const QString path = root + u"/TEST/BRG0001/TS9%1.XML"_s.arg(i, 2, 10, QChar(u'0'));
        writeFile(path, i % 2 ? nulOnly({}) : manyAttributes(dataSheet()));
        refused << QString::fromUtf8(kContent) + QDir::toNativeSeparators(path) + u')';
    }
    pelorum::test::messages().clear();
    ASSERT_TRUE(document->ImportBoringFolder(root + u"/BORING.XML"_s));
    QStringList expected = refused.mid(0, 20);
    expected << u"ほか 5 件"_s;
    EXPECT_EQ(pelorum::test::messages().messages(),
              QStringList{u"TESTフォルダーの次のファイルは読み込めませんでした\n"_s + expected.join(u'\n')});
    int stored = 0;
    for (const QString& entry : archiveNames(document))
        stored += entry.endsWith(u"TS001001.XML"_s) ? 1 : 0;
    EXPECT_EQ(stored, 1);
}
