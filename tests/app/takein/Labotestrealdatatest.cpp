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
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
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

// The children of the name with some text in them, in file order.
std::vector<quarn::TXmlNode*> filledBlocks(quarn::TXmlNode* parent, const QString& name)
{
    std::vector<quarn::TXmlNode*> blocks;
    for (int i = 0; parent && i < parent->GetCount(); ++i) {
        quarn::TXmlNode* child = parent->GetChild(i);
        if (child->kind == quarn::XmlKindElement && child->name == name && hasFilledChild(child))
            blocks.push_back(child);
    }
    return blocks;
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
        // One test item per test, however many blocks of it the sample has.
        for (const QString& name : testNames)
            counts.tests += filledBlocks(record, name).empty() ? 0 : 1;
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
            // The line index keeps apart the specimens of one sample.
            const QString prefix = test->GetCode() + u'|' + (sample ? sample->GetSampleName() : QStringLiteral("?")) +
                                   u'|' + QString::number(r) + u'|';
            for (int v = 0; v < row->GetValueCount(); ++v)
                values[prefix + row->GetValueKey(v)] = row->GetValueText(v);
        }
    }
    return values;
}

// The texts of the key on every line of the sample in the test, in line
// order.
QStringList lineTexts(TDataManager* document, const QString& code, int32_t sampleId, const QString& key)
{
    QStringList texts;
    std::shared_ptr<organize::TBasicTest> test = GetOrganizeManager(document)->GetTestByCode(code);
    for (int line = 0; test && line < test->GetDataCount(); ++line) {
        organize::TBasicData* row = test->GetData(line);
        if (row && row->GetSampleId() == sampleId) {
            const int32_t index = row->FindValueIndex(key);
            texts << (quarn::IsNoValue(index) ? QStringLiteral("<no key>") : row->GetValueText(index));
        }
    }
    return texts;
}

// A delivered text and the cell's text name the same value: for a number,
// digit for digit the delivered one (14.95 shows as 14.95, 40.8 in a column
// of two decimals as 40.80), else equal texts; "-1" and "-" are the lists'
// no value.
bool sameValue(const QString& delivered, const QString& shown)
{
    QString text = delivered.trimmed();
    if (text == u"-1" || text == u"-")
        text.clear();
    const QString cell = shown.trimmed();
    bool deliveredNumber = false;
    bool shownNumber = false;
    const double a = text.toDouble(&deliveredNumber);
    const double b = cell.toDouble(&shownNumber);
    if (!deliveredNumber || !shownNumber)
        return text == cell;
    return a == b || std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

struct Reached {
    int onLines = 0;       // values of a block found on the block's line
    int further = 0;       // values of blocks after the first found on their line
    int named = 0;         // values of blocks the take-in named as not taken
    int namedBlocks = 0;   // blocks the take-in named as not taken
    int unlistedNamed = 0; // items of a written block that no column takes, named
    int othersNamed = 0;   // "その他" items, named
};

// Every item value of every test block of the list either stands on the
// line of its block in the sample's row or is named in the take-in's list
// of what it did not take.
void checkEveryValueReached(TDataManager* document, const QString& path, takein::TLaboTestImporter& importer,
                            Reached& reached)
{
    quarn::TXmlData xml;
    ASSERT_TRUE(quarn::LoadXmlFromFile(path, xml, 0));
    quarn::TXmlNode* list = firstElement(xml.GetRoot(), QStringLiteral("SOILTESTLIST"));
    ASSERT_NE(list, nullptr);
    std::vector<quarn::TXmlNode*> elements;
    for (int i = 0; i < list->GetCount(); ++i) {
        if (list->GetChild(i)->kind == quarn::XmlKindElement && list->GetChild(i)->name == u"試験情報")
            elements.push_back(list->GetChild(i));
    }
    const std::vector<takein::TLaboTestState>& records = importer.Records();
    ASSERT_EQ(elements.size(), records.size());
    const QStringList& notTaken = importer.NotTakenIn();
    for (size_t r = 0; r < records.size(); ++r) {
        const takein::TLaboTestState& record = records[r];
        for (const takein::TLaboTestDef& def : takein::LaboTestDefs()) {
            const QString code = QString::fromUtf16(def.code);
            const QString name = QString::fromUtf16(def.name);
            const std::vector<quarn::TXmlNode*> blocks = filledBlocks(elements[r], QString::fromUtf16(def.element));
            if (blocks.empty())
                continue;
            const bool wholeNamed = notTaken.contains(record.sampleNumber + u' ' + name);
            bool furtherNamed = false;
            for (const QString& line : notTaken)
                furtherNamed = furtherNamed || line.startsWith(record.sampleNumber + u' ' + name + u'(');
            const qsizetype lines = lineTexts(document, code, record.sample->GetId(), QStringLiteral("site")).size();
            for (size_t b = 0; b < blocks.size(); ++b) {
                SCOPED_TRACE(qPrintable(record.sampleNumber + u' ' + name + u' ' + QString::number(b + 1)));
                if (wholeNamed) {
                    ++reached.namedBlocks;
                    continue;
                }
                if (static_cast<qsizetype>(b) >= lines) {
                    // A block the sample's row has no line for is named.
                    EXPECT_TRUE(b > 0 && furtherNamed);
                    ++reached.namedBlocks;
                    continue;
                }
                for (int i = 0; i < blocks[b]->GetCount(); ++i) {
                    quarn::TXmlNode* item = blocks[b]->GetChild(i);
                    const QString key = takein::LaboItemKey(code, item->name);
                    if (item->kind != quarn::XmlKindElement || item->text.trimmed().isEmpty())
                        continue;
                    if (key.isEmpty()) {
                        // No column takes it: named, unless it is the code
                        // of an item beside it ("せん断試験条件コード").
                        const quarn::TXmlNode* base = item->name.endsWith(QStringLiteral("コード"))
                                                          ? firstElement(blocks[b], item->name.chopped(3))
                                                          : nullptr;
                        if (base && !base->text.trimmed().isEmpty())
                            continue;
                        const QString line = record.sampleNumber + u' ' + name + u' ' + item->name +
                                             QStringLiteral(": ") + item->text.trimmed();
                        EXPECT_TRUE(notTaken.contains(line)) << qPrintable(line);
                        ++reached.unlistedNamed;
                        continue;
                    }
                    const QString shown =
                        lineTexts(document, code, record.sample->GetId(), key).value(static_cast<qsizetype>(b));
                    EXPECT_TRUE(sameValue(item->text, shown))
                        << qPrintable(key + u' ' + item->text + QStringLiteral(" != ") + shown);
                    ++reached.onLines;
                    reached.further += b > 0 ? 1 : 0;
                }
            }
        }
    }
    // The sample's "その他" items, which no test takes, are named with their
    // values.
    for (size_t r = 0; r < records.size(); ++r) {
        for (quarn::TXmlNode* block : filledBlocks(elements[r], QStringLiteral("その他"))) {
            const quarn::TXmlNode* name = firstElement(block, QStringLiteral("項目名"));
            const quarn::TXmlNode* value = firstElement(block, QStringLiteral("試験値"));
            ASSERT_TRUE(name && value);
            const QString line = records[r].sampleNumber + QStringLiteral(" その他 ") + name->text.trimmed() +
                                 QStringLiteral(": ") + value->text.trimmed();
            EXPECT_TRUE(notTaken.contains(line)) << qPrintable(line);
            ++reached.othersNamed;
        }
    }
    reached.named += static_cast<int>(notTaken.size());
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
    Reached reached;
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
        checkEveryValueReached(document, path, importer, reached);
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
    // The further specimens of the unconfined compression test: 55 blocks
    // of two values each in the 161 folders, 6 more in the delivered
    // Shift_JIS copies.
    EXPECT_EQ(reached.further, 122);
    // What no column takes is named: 100 "その他" items ("細粒分含有率 Fc
    // (%)", "20%粒径 D20 (mm)" and others), and the method of 6 laboratory
    // permeability tests ("変水位", "定水位").
    EXPECT_EQ(reached.othersNamed, 100);
    EXPECT_EQ(reached.unlistedNamed, 6);
    std::cout << "values on lines " << reached.onLines << ", named lines " << reached.named << ", named blocks "
              << reached.namedBlocks << std::endl;
    takein::SetLaboTestRunners({});
    document->Clear();
}

// 18000238502000136's list gives the fines content of BNO-1 as an item of
// its own ("その他"), with no sheet delivered: the take-in names it with its
// value in the message of what it did not take in.
TEST(LaboTestRealData, AnOtherItemIsNamedWithItsValue)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::TLaboTestRunners runners;
    runners.CheckLaboTest = [](bool, std::vector<takein::TLaboTestState>&) { return true; };
    takein::SetLaboTestRunners(runners);
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    pelorum::test::messages().clear();
    const QString path = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000238502000136/TEST/STB0001.XML");
    ASSERT_TRUE(document->ImportSoilLaboTestLists({path}));
    const QStringList shown = pelorum::test::messages().messages();
    ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join(u'|'));
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("STB0001.XMLの次の試験は取り込まれませんでした\n")))
        << qPrintable(shown[0]);
    EXPECT_TRUE(shown[0].split(u'\n').contains(QStringLiteral("BNO-1 その他 細粒分含有率 Fc (%): 46.47")))
        << qPrintable(shown[0]);
    takein::SetLaboTestRunners({});
    document->Clear();
}

// Every list of the deliveries, taken in after its delivery as the user
// does (the folder's take-in, then the list's): it joins the delivery's
// project and sites, whatever spaces its survey name is written with, and
// gives no sample a second row of a test the folder gave it already.
TEST(LaboTestRealData, EveryListAfterItsFolderAddsNoProjectSiteOrRow)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takeintest::YesAnswerService messages;
    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&messages);
    takein::TLaboTestRunners runners;
    runners.CheckLaboTest = [](bool, std::vector<takein::TLaboTestState>&) { return true; };
    takein::SetLaboTestRunners(runners);
    TDataManager* document = GetDefaultDataManager();
    // The lists by their delivery: the folder that holds their TEST folder.
    std::map<QString, QStringList> byDelivery;
    for (const QString& path : soilTestLists(realData)) {
        const QFileInfo test(QFileInfo(path).absolutePath());
        if (test.fileName().toUpper() == u"TEST")
            byDelivery[test.absolutePath()].append(path);
    }
    int lists = 0;
    int taken = 0;
    QStringList doubled;
    for (const auto& [folder, paths] : byDelivery) {
        SCOPED_TRACE(qPrintable(folder));
        document->Clear();
        takeintest::takeInDelivery(document, folder);
        for (const QString& path : paths) {
            SCOPED_TRACE(qPrintable(path));
            // A take-in replaces the registries: each is asked for anew.
            const int projectCount = document->GetProjectSiteManager()->GetProjectCount();
            const int siteCount = document->GetProjectSiteManager()->GetSiteCount();
            const std::map<QString, int> before = takeintest::rowsBySample(document);
            ++lists;
            taken += document->ImportSoilLaboTestLists({path}) ? 1 : 0;
            EXPECT_EQ(document->GetProjectSiteManager()->GetProjectCount(), projectCount);
            EXPECT_EQ(document->GetProjectSiteManager()->GetSiteCount(), siteCount);
            for (const auto& [key, count] : takeintest::rowsBySample(document)) {
                const auto had = before.find(key);
                if (had != before.end() && count > had->second)
                    doubled << QFileInfo(path).fileName() + u' ' + key;
            }
        }
    }
    EXPECT_EQ(doubled, QStringList());
    EXPECT_EQ(lists, 141);
    // The lists of format 2.10 are refused.
    EXPECT_EQ(taken, 130);
    takein::SetLaboTestRunners({});
    document->Clear();
    quarn::platform::setMessageService(previous);
}

// The list of 18000210471901878 taken over its folder with the items of
// existing rows ticked: P.1-7's grain-size row, which its sheet made (均等係数
// 156.77, D50 0.3971, D10 0.0031), shows the list's 均等係数 as the list
// writes it, 156.7 and not 156.70, and keeps the D50 and D10 the list leaves
// empty; its water content takes the list's 36.14.
TEST(LaboTestRealData, AListOverASheetsRowShowsTheListsDigitsAndClearsNothingItLeavesEmpty)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takeintest::YesAnswerService messages;
    quarn::platform::MessageService* previous = quarn::platform::setMessageService(&messages);
    int ticked = 0;
    takein::TLaboTestRunners runners;
    runners.CheckLaboTest = [&ticked](bool, std::vector<takein::TLaboTestState>& records) {
        for (takein::TLaboTestState& record : records) {
            for (auto* items : {&record.generalItems, &record.testItems}) {
                for (takein::TLaboTestItemState& item : *items) {
                    if (item.state == takein::LaboStateExisting) {
                        item.takeIn = true;
                        ++ticked;
                    }
                }
            }
        }
        return true;
    };
    takein::SetLaboTestRunners(runners);
    TDataManager* document = GetDefaultDataManager();
    document->Clear();
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210471901878");
    ASSERT_TRUE(takeintest::takeInDelivery(document, folder));
    const auto rowOf = [&](const char* code) -> organize::TBasicData* {
        organize::TSimpleTest* test = takeintest::simpleTest(document, QString::fromLatin1(code));
        for (size_t i = 0; test && i < test->Rows().size(); ++i) {
            organize::TBasicData* row = test->Rows()[i].get();
            const TSampleId* sample = document->GetSampleIdManager()->FindSample(row->GetSampleId());
            if (sample && sample->GetSampleName() == u"P.1-7")
                return row;
        }
        return nullptr;
    };
    const auto text = [](organize::TBasicData* row, const char* key) {
        return row->GetValueText(row->FindValueIndex(QString::fromLatin1(key)));
    };
    organize::TBasicData* grains = rowOf("A1204");
    ASSERT_NE(grains, nullptr);
    EXPECT_EQ(text(grains, "uc"), QStringLiteral("156.77"));
    EXPECT_EQ(text(grains, "D50"), QStringLiteral("0.3971"));
    EXPECT_EQ(text(grains, "D10"), QStringLiteral("0.0031"));
    const auto rowsOfSample = [&] {
        const std::map<QString, int> rows = takeintest::rowsBySample(document);
        std::map<QString, int> ofSample;
        for (const auto& [key, count] : rows) {
            if (key.endsWith(u"|P.1-7"))
                ofSample[key] = count;
        }
        return ofSample;
    };
    const std::map<QString, int> rows = rowsOfSample();
    EXPECT_FALSE(rows.empty());

    ASSERT_TRUE(document->ImportSoilLaboTestLists({folder + QStringLiteral("/TEST/STB0001.XML")}));
    EXPECT_GT(ticked, 0);
    grains = rowOf("A1204");
    ASSERT_NE(grains, nullptr);
    EXPECT_EQ(text(grains, "uc"), QStringLiteral("156.7"));
    EXPECT_EQ(text(grains, "D50"), QStringLiteral("0.3971"));
    EXPECT_EQ(text(grains, "D10"), QStringLiteral("0.0031"));
    EXPECT_EQ(text(grains, "gravel"), QStringLiteral("0.6"));
    organize::TBasicData* water = rowOf("A1203");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(text(water, "water_content"), QStringLiteral("36.14"));
    // The list wrote into the sample's rows, not into rows of its own.
    EXPECT_EQ(rowsOfSample(), rows);
    takein::SetLaboTestRunners({});
    document->Clear();
    quarn::platform::setMessageService(previous);
}

// Sample No.1 T-4 of 18000103101301603 has three unconfined compression
// specimens; each reaches a line of the sample, in the UTF-8 copy and in the
// delivered Shift_JIS file alike, and after a save and a reopening.
TEST(LaboTestRealData, ThreeSpecimensOfOneSample)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::TLaboTestRunners runners;
    runners.CheckLaboTest = [](bool, std::vector<takein::TLaboTestState>&) { return true; };
    takein::SetLaboTestRunners(runners);
    TDataManager* document = GetDefaultDataManager();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file : {"GeoFUKUI_jiban-opendata/data/18000103101301603/TEST/STB0001.XML",
                             "GeoFUKUI_jiban-opendata-detail-sample/18000103101301603/BORING/TEST/STB0001.XML"}) {
        SCOPED_TRACE(file);
        const QString path = realData + u'/' + QString::fromLatin1(file);
        ASSERT_TRUE(QFile::exists(path));
        document->Clear();
        pelorum::test::messages().clear();
        takein::TLaboTestImporter importer(document);
        ASSERT_TRUE(importer.Import(path));
        EXPECT_TRUE(importer.NotTakenIn().isEmpty()) << qPrintable(importer.NotTakenIn().join(u'\n'));
        const QString saved = dir.path() + QStringLiteral("/t4.gxr");
        for (const char* when : {"taken in", "reopened"}) {
            SCOPED_TRACE(when);
            TSite* site = importer.GetSite();
            if (std::string(when) == "reopened") {
                ASSERT_TRUE(document->SaveToFile(saved));
                document->Clear();
                ASSERT_TRUE(document->Open(saved));
                site = takeintest::siteNamed(document, QStringLiteral("No.1"));
            }
            ASSERT_NE(site, nullptr);
            const TSampleId* sample =
                document->GetSampleIdManager()->FindSampleBySiteAndName(site->GetId(), QStringLiteral("No.1 T-4"));
            ASSERT_NE(sample, nullptr);
            EXPECT_EQ(lineTexts(document, QStringLiteral("A1216"), sample->GetId(),
                                QStringLiteral("unconfined_compression_strength")),
                      (QStringList{QStringLiteral("72.9"), QStringLiteral("64.7"), QStringLiteral("63.7")}));
            EXPECT_EQ(lineTexts(document, QStringLiteral("A1216"), sample->GetId(), QStringLiteral("failure_strain")),
                      (QStringList{QStringLiteral("6.6"), QStringLiteral("5.1"), QStringLiteral("5.4")}));
        }
    }
    takein::SetLaboTestRunners({});
    document->Clear();
}

} // namespace
