// Delivered files refused for their form: the one box that names the file is
// headed by the declared version that is not read (or by its absence), and
// files of many attributes or character references are not taken for a
// version not read.

#include "exchange/Beddocument.h"
#include "exchange/Boringxml.h"
#include "exchange/Groundtestreader.h"
#include "exchange/Testdatasummary.h"

#include "boringlog/Bedmanagerdata.h"
#include "boringlog/Boringlog.h"
#include "boringlog/Groundtestindex.h"
#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn;

namespace {

// The value decides both the root element that fileOf writes and the loader that boxesOfReading
// calls. In both, groundTest is the last branch and takes whatever is not named before it, so a
// new value without its own branches would be written and read as a ground-test index.
enum class Kind { log, index, groundTest, soilList };

// An empty systemId leaves out the DOCTYPE line altogether, which is how a file without a
// declaration is made. "BED0500.DTD" gives <!DOCTYPE X SYSTEM "BED0500.DTD">, with X as the
// declared name whatever the root is called.
QString fileOf(Kind kind, const QString& systemId, const QString& rootAttributes, const QString& content)
{
    const QString doctype = systemId.isEmpty()
                                ? QString()
                                : QStringLiteral("<!DOCTYPE %1 SYSTEM \"%2\">\r\n").arg(QStringLiteral("X"), systemId);
    const QString root = kind == Kind::log        ? QStringLiteral("ボーリング情報")
                         : kind == Kind::index    ? QStringLiteral("BORING")
                         : kind == Kind::soilList ? QStringLiteral("SOILTESTLIST")
                                                  : QStringLiteral("GRNDTEST");
    // The three texts are put in by one arg call, so a percent sign inside the content is not
    // taken for a place marker. The attributes follow the root's name directly and must bring
    // their own leading space.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + doctype +
           QStringLiteral("<%1%2>%3</%1>\r\n").arg(root, rootAttributes, content);
}

// The boxes of one reading of the file, as the take-in reads it.
QStringList boxesOfReading(Kind kind, const QString& path, bool* ok)
{
    // The messages outlast a single reading. Without clearing them first, the boxes of the
    // previous case would be counted with those of this one.
    pelorum::test::messages().clear();
    if (kind == Kind::log) {
        TBoringLog log;
        *ok = LoadBedFile(path, log);
    } else if (kind == Kind::index) {
        TBedManagerSubData index;
        *ok = LoadBoringXml(path, index);
    } else if (kind == Kind::soilList) {
        TTestDataIndex summary;
        TXmlData document;
        *ok = LoadTestDataSummaryXml(path, summary, document);
    } else {
        TGroundTestData data;
        *ok = LoadGroundTestIndex(path, data);
    }
    return pelorum::test::messages().messages();
}

bool writeText(const QString& path, const QString& text)
{
    // Opening for writing truncates, so cases can reuse one path. Without the text flag the CRLF
    // line ends go out as written, and the file is closed on return, before a reader opens it.
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    // The length is compared in UTF-8 bytes, not characters, so a short write counts as a failure
    // too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QString kGroundTestSite = QStringLiteral(
    "<基礎情報><適用要領基準>土木200812-01</適用要領基準></基礎情報>"
    "<試験情報><地点名>BV-1</地点名><フォルダ名>BRG0001</フォルダ名>"
    "<ボーリング交換用データファイル名>BED0001.XML</ボーリング交換用データファイル名>"
    "<位置情報><測地系>2</測地系><経度><経度_度>136</経度_度><経度_分>5</経度_分><経度_秒>55.806</経度_秒></経度>"
    "<緯度><緯度_度>36</緯度_度><緯度_分>9</緯度_分><緯度_秒>21.392</緯度_秒></緯度></位置情報></試験情報>");

// The title and site of a soil-test list, as the list reader needs them.
const QString kSoilListTitle =
    QStringLiteral("<標題情報><調査名>一覧</調査名><調査業者名>修成</調査業者名><発注機関名称>福井県</発注機関名称>"
                   "<位置情報><地点名>No.1</地点名><フォルダ名>BRG0001</フォルダ名>"
                   "<経度><経度_度>135</経度_度><経度_分>44</経度_分><経度_秒>23.8800</経度_秒></経度>"
                   "<緯度><緯度_度>35</緯度_度><緯度_分>29</緯度_分><緯度_秒>55.6700</緯度_秒></緯度>"
                   "<経緯度取得方法><経緯度取得方法_コード>02</経緯度取得方法_コード></経緯度取得方法>"
                   "<経緯度読取精度>2</経緯度読取精度><測地系>1</測地系><標高>1.82</標高></位置情報></標題情報>");

} // namespace

TEST(ReaderRefusal, AVersionNotReadHeadsTheOneBox)
{
    const QString notRead = QStringLiteral("現在読み込み可能なバージョンではありません");
    // The four digits are shown as two and two without the leading zero, and a letter after them
    // is kept: BED0210N.DTD is told as 2.10N. B.DTD does name a DTD but has no digits, so it gets
    // the wording for a version that cannot be told, as a missing declaration does.
    const struct {
        const char* what;
        Kind kind;
        const char* systemId;
        QString heading; // before "(path)"
    } cases[] = {
        {"log of DTD 5.00", Kind::log, "BED0500.DTD",
         QStringLiteral("ボーリング柱状図の形式(DTD 5.00)は読み込めません")},
        {"log of the ministry's 2.10", Kind::log, "BED0210N.DTD",
         QStringLiteral("ボーリング柱状図の形式(DTD 2.10N)は読み込めません")},
        {"log without a declaration", Kind::log, "",
         QStringLiteral("ボーリング柱状図の文書型宣言(DOCTYPE)からDTDの版が読み取れないため読み込めません")},
        {"index of DTD 1.60", Kind::index, "BRG0160.DTD",
         QStringLiteral("ボーリング索引ファイル(BORING.XML)の形式(DTD 1.60)は読み込めません")},
        {"index with no version digits", Kind::index, "B.DTD",
         QStringLiteral(
             "ボーリング索引ファイル(BORING.XML)の文書型宣言(DOCTYPE)からDTDの版が読み取れないため読み込めません")},
        {"ground-test index of DTD 1.30", Kind::groundTest, "GTST0130.DTD",
         QStringLiteral("土質試験索引ファイル(GRNDTST.XML)の形式(DTD 1.30)は読み込めません")},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(c.kind == Kind::groundTest ? QStringLiteral("GRNDTST.XML")
                                          : c.kind == Kind::index    ? QStringLiteral("BORING.XML")
                                                                     : QStringLiteral("BED0001.XML"));
        // The root has no content. The refusal has to come from the version alone, with no further
        // box about what the root lacks.
        ASSERT_TRUE(writeText(path, fileOf(c.kind, QString::fromLatin1(c.systemId), QString(), QString())));
        // Starts as the opposite of the expected result, so the check below proves that the loader
        // reported a failure.
        bool ok = true;
        const QStringList boxes = boxesOfReading(c.kind, path, &ok);
        EXPECT_FALSE(ok);
        // Has to stop the test here, since the first box is indexed next.
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
        const QStringList lines = boxes[0].split(u'\n');
        // The heading and the path, in the platform's separators, make up the whole first line;
        // the reason stands on lines of its own.
        EXPECT_EQ(lines[0], c.heading + QStringLiteral("(%1)").arg(QDir::toNativeSeparators(path)));
        // The reader's own words stay, as the reason after the heading.
        EXPECT_TRUE(lines.contains(notRead) ||
                    lines.contains(QStringLiteral("農林水産省のDTDバージョンとしては異常です")))
            << boxes[0].toStdString();
    }
}

TEST(ReaderRefusal, ManyAttributesOrCharacterReferencesAreNoVersionMatter)
{
    // The names run from a0 to a99999 because an attribute repeated on one element would make the
    // XML ill-formed, and the file would then be refused for another reason.
    QString attributes;
    for (int i = 0; i < 100'000; ++i)
        attributes += QStringLiteral(" a%1=\"1\"").arg(i);
    QString references;
    for (int i = 0; i < 100'000; ++i)
        references += QStringLiteral("&#x41;");
    // The index kinds give their version in the DOCTYPE, the soil-test list in the root's
    // DTD_version attribute. An empty systemId here therefore does not mean a missing version.
    const struct {
        const char* what;
        Kind kind;
        const char* systemId;
        QString rootAttributes;
        QString content;
    } cases[] = {
        {"index, attributes", Kind::index, "BRG0200.DTD", attributes, QString()},
        {"index, references", Kind::index, "BRG0200.DTD", QString(), QStringLiteral("<x>%1</x>").arg(references)},
        {"ground-test index, attributes", Kind::groundTest, "GTST0200.DTD", attributes, kGroundTestSite},
        {"ground-test index, references", Kind::groundTest, "GTST0200.DTD", QString(),
         kGroundTestSite + QStringLiteral("<x>%1</x>").arg(references)},
        {"soil-test list, attributes", Kind::soilList, "", QStringLiteral(" DTD_version=\"3.00\"") + attributes,
         kSoilListTitle},
        {"soil-test list, references", Kind::soilList, "", QStringLiteral(" DTD_version=\"3.00\""),
         kSoilListTitle + QStringLiteral("<x>%1</x>").arg(references)},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(c.kind == Kind::groundTest ? QStringLiteral("GRNDTST.XML")
                                          : c.kind == Kind::soilList ? QStringLiteral("STB0001.XML")
                                                                     : QStringLiteral("BORING.XML"));
        ASSERT_TRUE(writeText(path, fileOf(c.kind, QString::fromLatin1(c.systemId), c.rootAttributes, c.content)));
        bool ok = false;
        const QStringList boxes = boxesOfReading(c.kind, path, &ok);
        const std::string told = boxes.join(u'\n').toStdString();
        // Read whole, or, past a ceiling of the parser, refused as past it:
        // never as a version not read.
        if (ok) {
            // A file that was read must not have raised a box at all, not even a notice.
            EXPECT_TRUE(boxes.isEmpty()) << told;
        } else {
            ASSERT_EQ(boxes.size(), 1) << told;
            EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("ファイルが読み込める限度を超えているため読み込めません(")))
                << told;
        }
        // Checked for both outcomes, so a limit message that also spoke of a version would fail
        // here although its opening words are right.
        EXPECT_FALSE(boxes.join(u'\n').contains(QStringLiteral("バージョン"))) << told;
        EXPECT_FALSE(boxes.join(u'\n').contains(QStringLiteral("DTD"))) << told;
    }
}
