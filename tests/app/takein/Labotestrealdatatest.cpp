// Every soil-laboratory test list of the public deliveries, found by its
// root element: read with the counts the format's rules give, applied,
// saved and reopened with the same values; the lists of format 2.10 fail at
// the header without a message.

#include "Takeintestsupport.h"

#include "app/takein/Labotestimporter.h"
#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "document/Datamanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

QStringList soilTestLists(const QString& root)
{
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The root element stands within the first lines in every encoding
        // the deliveries use (UTF-8 and Shift_JIS agree on ASCII).
        if (file.read(1024).contains("<SOILTESTLIST"))
            found.append(path);
    }
    found.sort();
    return found;
}

quarn::TXmlNode* firstElement(quarn::TXmlNode* parent, const QString& name)
{
    for (int i = 0; parent && i < parent->GetCount(); ++i) {
        if (parent->GetChild(i)->kind == quarn::XmlKindElement && parent->GetChild(i)->name == name)
            return parent->GetChild(i);
    }
    return nullptr;
}

// Some text in an item or below it (a recursive walk: the lists nest two
// levels at most).
bool hasText(quarn::TXmlNode* node)
{
    if (node->kind != quarn::XmlKindElement)
        return false;
    if (!node->text.trimmed().isEmpty())
        return true;
    for (int i = 0; i < node->GetCount(); ++i) {
        if (hasText(node->GetChild(i)))
            return true;
    }
    return false;
}

bool hasFilledChild(quarn::TXmlNode* element)
{
    for (int i = 0; i < element->GetCount(); ++i) {
        if (hasText(element->GetChild(i)))
            return true;
    }
    return false;
}

struct Counts {
    int samples = 0;
    int general = 0;
    int tests = 0;
};

// The counts the format's rules give, from the tree alone.
Counts countOf(const QString& path)
{
    Counts counts;
    quarn::TXmlData xml;
    if (!quarn::LoadXmlFromFile(path, xml, 0))
        return counts;
    static const QStringList generalNames{QStringLiteral("湿潤密度"),   QStringLiteral("乾燥密度"),
                                          QStringLiteral("土粒子密度"), QStringLiteral("自然含水比"),
                                          QStringLiteral("間隙比"),     QStringLiteral("飽和度")};
    static const QStringList testNames{QStringLiteral("粒度"),       QStringLiteral("コンシステンシー特性"),
                                       QStringLiteral("分類"),       QStringLiteral("圧密"),
                                       QStringLiteral("一軸圧縮"),   QStringLiteral("せん断"),
                                       QStringLiteral("締固め"),     QStringLiteral("CBR"),
                                       QStringLiteral("コーン指数"), QStringLiteral("透水")};
    quarn::TXmlNode* list = firstElement(xml.GetRoot(), QStringLiteral("SOILTESTLIST"));
    for (int i = 0; list && i < list->GetCount(); ++i) {
        quarn::TXmlNode* record = list->GetChild(i);
        if (record->kind != quarn::XmlKindElement || record->name != u"試験情報")
            continue;
        ++counts.samples;
        if (quarn::TXmlNode* general = firstElement(record, QStringLiteral("一般"))) {
            for (const QString& name : generalNames) {
                quarn::TXmlNode* item = firstElement(general, name);
                counts.general += item && !item->text.isEmpty() ? 1 : 0;
            }
        }
        for (const QString& name : testNames) {
            quarn::TXmlNode* test = firstElement(record, name);
            counts.tests += test && hasFilledChild(test) ? 1 : 0;
        }
    }
    return counts;
}

QStringList expectedCodes(const takein::TLaboTestState& record)
{
    QStringList codes;
    switch (record.generalTest) {
    case 1:
        codes << QStringLiteral("A1225");
        break;
    case 2:
        codes << QStringLiteral("A1202");
        break;
    case 3:
        codes << QStringLiteral("A1203");
        break;
    case 4:
        codes << QStringLiteral("A1202") << QStringLiteral("A1203");
        break;
    default:
        break;
    }
    for (const takein::TLaboTestItemState& item : record.testItems) {
        if (!item.takeIn || item.kind == takein::LaboItemConsolidation || item.kind == takein::LaboItemCbr)
            continue;
        for (const takein::TLaboTestDef& def : takein::LaboTestDefs()) {
            if (def.kind == item.kind)
                codes << QString::fromUtf16(def.code);
        }
    }
    return codes;
}

// Every value of every row, by test code, sample name and value key.
std::map<QString, QString> valuesOf(TDataManager* document)
{
    std::map<QString, QString> values;
    TOrganizeManager* tests = GetOrganizeManager(document);
    for (int t = 0; tests && t < tests->GetTestCount(); ++t) {
        organize::TBasicTest* test = tests->GetTest(t);
        for (int r = 0; r < test->GetDataCount(); ++r) {
            organize::TBasicData* row = test->GetData(r);
            const TSampleId* sample = row->GetSample();
            const QString prefix =
                test->GetCode() + u'|' + (sample ? sample->GetSampleName() : QStringLiteral("?")) + u'|';
            for (int v = 0; v < row->GetValueCount(); ++v)
                values[prefix + row->GetValueKey(v)] = row->GetValueText(v);
        }
    }
    return values;
}

TEST(LaboTestRealData, EveryListOfTheDeliveries)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QStringList lists = soilTestLists(realData);
    ASSERT_EQ(lists.size(), 141);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    takein::TLaboTestRunners runners;
    runners.CheckLaboTest = [](bool, std::vector<takein::TLaboTestState>&) { return true; };
    takein::SetLaboTestRunners(runners);
    TDataManager* document = GetDefaultDataManager();
    Counts total;
    int oldLayout = 0;
    int sharedNumbers = 0;
    for (const QString& path : lists) {
        SCOPED_TRACE(qPrintable(path));
        document->Clear();
        pelorum::test::messages().clear();
        takein::TLaboTestImporter importer(document);
        const bool ok = importer.Import(path);
        quarn::TXmlData xml;
        ASSERT_TRUE(quarn::LoadXmlFromFile(path, xml, 0));
        const QString version = firstElement(xml.GetRoot(), QStringLiteral("SOILTESTLIST"))
                                    ->attributes.GetValue(QStringLiteral("DTD_version"));
        if (version == u"2.10") {
            // The old form is refused as one, naming the file.
            EXPECT_FALSE(ok);
            EXPECT_EQ(pelorum::test::messages().messages(),
                      QStringList{QStringLiteral("土質試験一覧の形式(DTD 2.10)は読み込めません(") +
                                  QDir::toNativeSeparators(path) + u')'});
            ++oldLayout;
            continue;
        }
        ASSERT_TRUE(ok);
        const Counts expected = countOf(path);
        Counts got;
        got.samples = static_cast<int>(importer.Records().size());
        std::set<QString> numbers;
        std::set<const TSampleId*> samples;
        for (const takein::TLaboTestState& record : importer.Records()) {
            got.general += record.GetGeneralItemCount();
            got.tests += record.GetTestItemCount();
            numbers.insert(record.sampleNumber);
            ASSERT_NE(record.sample, nullptr);
            EXPECT_EQ(record.sample->GetSiteId(), importer.GetSite()->GetId());
            samples.insert(record.sample);
            for (const QString& code : expectedCodes(record)) {
                std::shared_ptr<organize::TBasicTest> test = GetOrganizeManager(document)->GetTestByCode(code);
                ASSERT_TRUE(test) << qPrintable(code);
                EXPECT_NE(test->FindDataOfSample(record.sample->GetId()), nullptr) << qPrintable(code);
            }
        }
        EXPECT_EQ(got.samples, expected.samples);
        EXPECT_EQ(got.general, expected.general);
        EXPECT_EQ(got.tests, expected.tests);
        total.samples += got.samples;
        total.general += got.general;
        total.tests += got.tests;
        if (numbers.size() == 1 && got.samples > 1) {
            ++sharedNumbers;
            EXPECT_EQ(static_cast<int>(samples.size()), got.samples);
        }
        EXPECT_EQ(GetOrganizeManager(document)->GetTestByCode(QStringLiteral("A1217")), nullptr);
        EXPECT_EQ(GetOrganizeManager(document)->GetTestByCode(QStringLiteral("A1211")), nullptr);

        const std::map<QString, QString> before = valuesOf(document);
        const QString saved = dir.path() + QStringLiteral("/list.gxr");
        ASSERT_TRUE(document->SaveToFile(saved));
        ASSERT_TRUE(document->Open(saved));
        EXPECT_EQ(valuesOf(document), before);
    }
    EXPECT_EQ(oldLayout, 11);
    EXPECT_EQ(total.samples, 610);
    EXPECT_EQ(total.general, 1269);
    EXPECT_EQ(total.tests, 1392);
    EXPECT_EQ(sharedNumbers, 6);
    takein::SetLaboTestRunners({});
    document->Clear();
}

} // namespace
