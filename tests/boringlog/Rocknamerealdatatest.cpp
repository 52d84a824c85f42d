// Delivered boring logs: every classification code of the older formats
// converts or is refused with status 1, and every layer name goes through the
// name analysis quietly, ending with a part that holds an entry. Also the
// shipped hatch sets against the conversion table they were made from.

#include "boringlog/Classificationcode.h"
#include "boringlog/Rocknamedecompose.h"
#include "boringlog/Rocksoil.h"

#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "foundation/Boringhachdata.h"

#include "common/Testsupport.h"
#include "Namestream.h"
#include "foundation/Qtprint.h"
#include "platform/Messageservice.h"
#include "platform/Textutil.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Texts of every element of these names anywhere below the node.
void collect(const TXmlNode& node, const QSet<QString>& names, QStringList& out)
{
    for (int i = 0; i < node.GetCount(); ++i) {
        const TXmlNode& child = *node.GetChild(i);
        if (child.kind != XmlKindElement)
            continue;
        if (names.contains(child.name))
            out << child.text;
        collect(child, names, out);
    }
}

struct Delivered {
    QStringList geologyCodes;  // version 110
    QStringList soilRockCodes; // versions 200 to 210
    QStringList names;
    int files = 0;
};

Delivered readDelivered(const QString& dir)
{
    const QSet<QString> geology{QStringLiteral("地質区分_地質コード1"), QStringLiteral("地質区分_地質コード2")};
    const QSet<QString> soilRock{QStringLiteral("土質岩種区分_分類コード1"), QStringLiteral("土質岩種区分_分類コード2")};
    const QSet<QString> names{QStringLiteral("岩石土区分_岩石土名"), QStringLiteral("土質岩種区分_土質岩種区分1"),
                              QStringLiteral("土質岩種区分_土質岩種区分2"), QStringLiteral("地質区分_地質名称1"),
                              QStringLiteral("地質区分_地質名称2")};
    Delivered d;
    // The manifest names the root element of every file: only boring logs
    // are read.
    QFile manifest(dir + QStringLiteral("/MANIFEST.tsv"));
    if (!manifest.open(QIODevice::ReadOnly))
        return d;
    const QStringList lines = QString::fromUtf8(manifest.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList header = lines.value(0).split(u'\t');
    const qsizetype pathColumn = header.indexOf(QStringLiteral("local_path"));
    const qsizetype rootColumn = header.indexOf(QStringLiteral("kind(root)"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        if (fields.value(rootColumn) != u"ボーリング情報")
            continue;
        TXmlData document;
        if (!LoadXmlFromFile(dir + u'/' + fields.value(pathColumn), document, 0))
            continue;
        ++d.files;
        collect(*document.GetRoot(), geology, d.geologyCodes);
        collect(*document.GetRoot(), soilRock, d.soilRockCodes);
        collect(*document.GetRoot(), names, d.names);
    }
    return d;
}

}  // namespace

// One pass over the delivered logs serves both checks.
TEST(RockNameRealData, CodesAndLayerNamesOfTheDeliveredLogs)
{
    PELORUM_REQUIRE_REALDATA(dir);
    const Delivered delivered = readDelivered(dir);
    ASSERT_GT(delivered.files, 1000);
    ASSERT_FALSE(delivered.soilRockCodes.isEmpty());
    ASSERT_FALSE(delivered.geologyCodes.isEmpty());
    ASSERT_GT(delivered.names.size(), 5000);

    // Every code converts to nine digits or is refused with status 1.
    struct Kind {
        const QStringList* codes;
        bool (*convert)(TRockClass&, TSInt&, int32_t&);
    } kinds[] = {{&delivered.geologyCodes, &ConvertGeologyCode},
                 {&delivered.soilRockCodes, &ConvertSoilRockTypeCode}};
    int converted = 0;
    int refused = 0;
    for (const Kind& kind : kinds) {
        for (const QString& text : *kind.codes) {
            const QString trimmed = platform::trimControl(text);
            if (trimmed.isEmpty())
                continue;
            const std::optional<int32_t> value = platform::toInt32(trimmed);
            ASSERT_TRUE(value.has_value()) << trimmed;
            SCOPED_TRACE(trimmed.toStdString());
            TRockClass entry;
            TSInt code(*value, 0);
            int32_t codeType = 0;
            if (kind.convert(entry, code, codeType)) {
                ++converted;
                const TSInt* stored = RockClassCode(entry, codeType);
                ASSERT_NE(stored, nullptr);
                EXPECT_GE(stored->GetRawValue(), 100000000);
                EXPECT_LE(stored->GetRawValue(), 999999999);
                EXPECT_NE(stored->GetRawValue(), UnidentifiedRockCode);
                EXPECT_EQ(stored->Status, 0);
            } else {
                ++refused;
                EXPECT_EQ(code.Status, 1);
                EXPECT_TRUE(IsEmptyRockClass(entry));
            }
        }
    }
    EXPECT_GT(converted, 500);

    // Every layer name is analysed without a message and ends with a part
    // that holds an entry.
    auto& box = pelorum::test::messages();
    box.clear();
    int coded = 0;
    QSet<QString> seen;
    for (const QString& name : delivered.names) {
        TRockSoil record;
        record.Name = name;
        EXPECT_NO_THROW(record.AnalyzeName()) << name;
        if (name.isEmpty())
            continue;
        ASSERT_GE(record.GetRockCount(), 1) << name;
        ASSERT_GE(record.Rocks[0].GetRockClassCount(), 1) << name;
        if (record.Rocks[0].Classes[0].Rock.GetRawValue() != UnidentifiedRockCode)
            ++coded;
        seen.insert(name);
    }
    EXPECT_TRUE(box.calls().empty());
    std::printf("[ info ] delivered codes: %d converted, %d refused; %lld layer names (%lld distinct), %d with a "
                "code of their own\n",
                converted, refused, static_cast<long long>(delivered.names.size()),
                static_cast<long long>(seen.size()), coded);
}

// The shipped sets hold an entry for every rock class of the conversion
// table that has a code, in the category of its code type.
TEST(ShippedHatchSetsAgainstTheTable, EveryRockClassHasItsEntry)
{
    const QString data = QDir::cleanPath(pelorum::test::testDataDir() + QStringLiteral("/../../data"));
    for (const QString& name : {QStringLiteral("default.vrhach"), QStringLiteral("default_e.vrhach")}) {
        TBoringHachData set;
        ASSERT_TRUE(set.Load(data + u'/' + name)) << name;
        for (const TCodeConversionRow& row : RockClassConversionTable()) {
            if (row.code == UnidentifiedRockCode)
                continue;
            const THachEntries* list = set.GetCategory(row.codeType);
            ASSERT_NE(list, nullptr);
            const bool found = std::any_of(list->begin(), list->end(), [&row](const THachEntry& e) { return e.code == row.code; });
            EXPECT_TRUE(found) << name << " " << row.key << " " << row.code;
        }
        // Nothing beyond those codes, the soil codes and the special grounds.
        QSet<int32_t> known;
        for (const TCodeConversionRow& row : RockClassConversionTable())
            known.insert(row.code);
        for (int32_t code : {531111000, 531100000, 531120000, 531211000, 531200000, 532110000, 532120000, 532100000,
                             532200000, 532300000, 533100000, 540120000, 510000000, 534000000, 599200001, 599200002,
                             599200003})
            known.insert(code);
        for (int32_t type = 1; type <= 4; ++type) {
            for (const THachEntry& e : *set.GetCategory(type))
                EXPECT_TRUE(known.contains(e.code)) << e.code;
        }
    }
}
