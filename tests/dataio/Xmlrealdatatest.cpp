// Every XML file and DTD of the public delivered data: detection must give
// the encoding the bytes really are, every XML file must load, and the
// Shift_JIS originals must give the same trees as their UTF-8 copies.

#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"

#include "Xmltestutil.h"
#include "common/Testsupport.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

using namespace quarn;

namespace {

struct ManifestRow {
    QString path; // relative to the data folder
    QString root; // root element name, or "DTD"
    int code = -1;
};

std::vector<ManifestRow> readManifest(const QString& dir)
{
    std::vector<ManifestRow> rows;
    QFile file(dir + QStringLiteral("/MANIFEST.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList header = lines.value(0).split(u'\t');
    const qsizetype pathColumn = header.indexOf(QStringLiteral("local_path"));
    const qsizetype rootColumn = header.indexOf(QStringLiteral("kind(root)"));
    const qsizetype encodingColumn = header.indexOf(QStringLiteral("actual_encoding"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        ManifestRow row;
        row.path = fields.value(pathColumn);
        row.root = fields.value(rootColumn);
        const QString actual = fields.value(encodingColumn).trimmed();
        if (actual == u"UTF-8")
            row.code = XmlEncodingUtf8;
        else if (actual.startsWith(u"Shift_JIS"))
            row.code = XmlEncodingShiftJis;
        else if (actual.startsWith(u"UTF-16LE"))
            row.code = XmlEncodingUtf16Le;
        rows.push_back(row);
    }
    return rows;
}

QString documentElementName(TXmlData& document)
{
    for (int i = 0; i < document.GetRoot()->GetCount(); ++i) {
        const TXmlNode* node = document.GetRoot()->GetChild(i);
        if (node->kind == XmlKindElement)
            return node->name;
    }
    return QString();
}

// The tree without the XML declaration, whose encoding name differs
// between an original and its re-encoded copy.
QString treeWithoutDeclaration(const TXmlData& document)
{
    QStringList parts;
    for (int i = 0; i < document.GetRoot()->GetCount(); ++i) {
        const TXmlNode* node = document.GetRoot()->GetChild(i);
        if (node->kind != XmlKindInstruction)
            parts << pelorum::test::dumpNode(*node);
    }
    return parts.join(u',');
}

} // namespace

TEST(XmlRealData, EveryFileDetectsAndLoads)
{
    PELORUM_REQUIRE_REALDATA(dir);
    const std::vector<ManifestRow> rows = readManifest(dir);
    ASSERT_GT(rows.size(), 5000u);
    auto& box = pelorum::test::messages();

    int xmlFiles = 0;
    int dtds = 0;
    QHash<QString, QString> trees; // path -> tree, for the Shift_JIS / UTF-8 pairs
    for (const ManifestRow& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        ASSERT_NE(row.code, -1);
        const QString path = dir + u'/' + row.path;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(DetectXmlEncoding(file.readAll()), row.code);

        ClearErrorLists();
        box.clear();
        TXmlData document;
        const bool loaded = LoadXmlFromFile(path, document, 0);
        if (row.root == u"DTD") {
            // A DTD is no XML document; it must only be read without harm.
            ++dtds;
            EXPECT_EQ(document.GetEncoding(), XmlEncodingUtf16Le);
            continue;
        }
        ++xmlFiles;
        ASSERT_TRUE(loaded) << pelorum::test::messagesOf(XmlErrorList()).join(u' ').toStdString();
        EXPECT_TRUE(box.calls().empty());
        EXPECT_EQ(document.GetEncoding(), row.code);
        EXPECT_EQ(documentElementName(document), row.root);
        if (row.root == u"ボーリング情報") {
            EXPECT_EQ(document.GetDoctypeName(), QStringLiteral("ボーリング情報"));
        }
        if (row.path.contains(u"18000103101203239") || row.path.contains(u"18000103101301603"))
            trees.insert(row.path, treeWithoutDeclaration(document));
    }
    box.clear();
    ClearErrorLists();
    EXPECT_GT(xmlFiles, 4000);
    EXPECT_GT(dtds, 1000);

    // detail-sample/<id>/BORING/<file> is the Shift_JIS original of
    // jiban-opendata/data/<id>/<file>.
    const QString original = QStringLiteral("GeoFUKUI_jiban-opendata-detail-sample/");
    QHash<QString, int> pairsPerDelivery;
    for (auto it = trees.cbegin(); it != trees.cend(); ++it) {
        if (!it.key().startsWith(original))
            continue;
        const QString rest = it.key().mid(original.size());
        const QString id = rest.section(u'/', 0, 0);
        const QString inside = rest.section(u'/', 2);
        const QString copy = QStringLiteral("GeoFUKUI_jiban-opendata/data/") + id + u'/' + inside;
        if (!trees.contains(copy))
            continue;
        EXPECT_EQ(it.value(), trees.value(copy)) << it.key().toStdString();
        ++pairsPerDelivery[id];
    }
    EXPECT_GT(pairsPerDelivery.value(QStringLiteral("18000103101203239")), 10);
    EXPECT_GT(pairsPerDelivery.value(QStringLiteral("18000103101301603")), 50);
}

// UTF-8 is parsed as its bytes: every real file, and its boring files also
// with Windows line ends and cut in the middle, must read as the decoded
// text reads, tree, messages, outcome and code alike.
TEST(XmlRealData, EveryFileReadsAsItsDecodedText)
{
    PELORUM_REQUIRE_REALDATA(dir);
    for (const ManifestRow& row : readManifest(dir)) {
        SCOPED_TRACE(row.path.toStdString());
        QFile file(dir + u'/' + row.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        pelorum::test::expectSameBothWays(bytes, XmlEncodingNone);
        if (row.root != u"ボーリング情報")
            continue;
        QByteArray windows = bytes;
        windows.replace("\r\n", "\n").replace("\n", "\r\n");
        pelorum::test::expectSameBothWays(windows, XmlEncodingNone);
        pelorum::test::expectSameBothWays(bytes.left(bytes.size() / 2), XmlEncodingNone);
        pelorum::test::expectSameBothWays(bytes, XmlEncodingUtf8);
    }
}
