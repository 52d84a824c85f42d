// What the user set in a row stays through every later take-in: a value
// typed over a delivered one, a remark, a reject tick and a list's value
// ticked in the list's check. A later take-in reads again from the stored
// files only the rows whose files it brought; the rows of the new delivery
// are filled as they are when it is taken in alone.

#include "Takeintestsupport.h"

#include "app/takein/Labotestimporter.h"
#include "common/Testsupport.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace takeintest;

namespace {

const QString kData = QStringLiteral("/GeoFUKUI_jiban-opendata/data/");

// The row of the test of the code for the site's sample, and its index.
struct TRowAt {
    organize::TBasicTest* test = nullptr;
    int index = -1;
    organize::TBasicData* row() const { return test && index >= 0 ? test->GetData(index) : nullptr; }
};

// A site name that is empty finds the sample at any site.
TRowAt rowOf(TDataManager* document, const QString& code, const QString& siteName, const QString& sampleName)
{
    TRowAt found;
    const TSite* site = siteName.isEmpty() ? nullptr : siteNamed(document, siteName);
    std::shared_ptr<organize::TBasicTest> test = GetOrganizeManager(document)->GetTestByCode(code);
    if ((!site && !siteName.isEmpty()) || !test)
        return found;
    for (int r = 0; r < test->GetDataCount(); ++r) {
        const TSampleId* sample = document->GetSampleIdManager()->FindSample(test->GetData(r)->GetSampleId());
        if (sample && sample->GetSampleName() == sampleName && (!site || sample->GetSiteId() == site->GetId())) {
            found.test = test.get();
            found.index = r;
            return found;
        }
    }
    return found;
}

QString textOf(const TRowAt& at, const char* key)
{
    organize::TBasicData* row = at.row();
    return row ? row->GetValueText(row->FindValueIndex(QString::fromLatin1(key))) : QStringLiteral("no row");
}

// Every cell of every row whose site is of another project than the one
// named, as "code|site|sample|values...", in order.
QStringList cellsOutside(TDataManager* document, const QString& projectName)
{
    QStringList cells;
    TOrganizeManager* tests = GetOrganizeManager(document);
    for (int t = 0; t < tests->GetTestCount(); ++t) {
        organize::TBasicTest* test = tests->GetTest(t);
        for (int r = 0; test && r < test->GetDataCount(); ++r) {
            organize::TBasicData* row = test->GetData(r);
            const TSampleId* sample = document->GetSampleIdManager()->FindSample(row->GetSampleId());
            const TSite* site = row->GetSite();
            if (!site || !site->GetProject() || site->GetProject()->GetName() == projectName)
                continue;
            QStringList line{test->GetCode(), site->GetName(), sample ? sample->GetSampleName() : QString()};
            for (int v = 0; v < row->GetValueCount(); ++v)
                line << row->GetValueText(v);
            cells << line.join(u'|');
        }
    }
    return cells;
}

// The lines of one list not in the other, a few of each, for a failure
// that names what differs.
std::string differences(QStringList got, QStringList wanted)
{
    got.sort();
    wanted.sort();
    QStringList lines;
    for (const QString& line : got) {
        if (!wanted.contains(line) && lines.size() < 5)
            lines << QStringLiteral("more: ") + line;
    }
    for (const QString& line : wanted) {
        if (!got.contains(line) && lines.size() < 10)
            lines << QStringLiteral("lacking: ") + line;
    }
    if (lines.isEmpty() && got != wanted)
        lines << QStringLiteral("another count (%1 for %2)").arg(got.size()).arg(wanted.size());
    return lines.join(u'\n').toStdString();
}

QString projectOf(TDataManager* document, const QString& siteName)
{
    const TSite* site = siteNamed(document, siteName);
    return site && site->GetProject() ? site->GetProject()->GetName() : QString();
}

struct TLaterTakeIn {
    const char* name;
    std::function<bool(TDataManager*, const QString& realData)> run;
};

// The take-ins that come after: another delivery's folder, one of its logs
// alone, its wet density, water content and grain size sheets alone, and a
// soil-laboratory list (of a third delivery: this one's is of a format
// that is not read).
const std::vector<TLaterTakeIn>& laterTakeIns()
{
    static const std::vector<TLaterTakeIn> kinds = {
        {"another delivery's folder",
         [](TDataManager* document, const QString& realData) {
             return takeInDelivery(document, realData + kData + QStringLiteral("18000210542031650"));
         }},
        {"a log alone",
         [](TDataManager* document, const QString& realData) {
             return document->ImportBoringLogFile(realData + kData +
                                                  QStringLiteral("18000210542031650/DATA/BED0001.XML"));
         }},
        {"sheets alone",
         [](TDataManager* document, const QString& realData) {
             const QString folder = realData + kData + QStringLiteral("18000210542031650/TEST/BRG0003/");
             return document->ImportTestFile(folder + QStringLiteral("TS001001.XML")) &&
                    document->ImportTestFile(folder + QStringLiteral("TS001003.XML")) &&
                    document->ImportTestFile(folder + QStringLiteral("TS001004.XML"));
         }},
        {"a list",
         [](TDataManager* document, const QString& realData) {
             return document->ImportSoilLaboTestLists(
                 {realData + kData + QStringLiteral("18000210471901878/TEST/STB0001.XML")});
         }},
    };
    return kinds;
}

class KeepUser : public ::testing::Test {
protected:
    DeliveryTakeInScope scope;
    TDataManager* document = scope.document;
    QTemporaryDir work;

    void saveAndReopen()
    {
        const QString path = work.filePath(QStringLiteral("kept.gxr"));
        ASSERT_TRUE(document->SaveToFile(path));
        ASSERT_TRUE(document->Open(path));
    }
};

} // namespace

// 18000103101301603's No.1 T-1: 1.700 typed over the delivered wet density
// 1.648 with the row's reject ticked, 33.3 typed over the water content 30.2
// with a remark. Each later take-in, straight after the edits or after a
// save and reopen, and a save and reopen after it, leave all four, and the
// rows it brings are those it gives alone.
TEST_F(KeepUser, TypedValuesRemarksAndRejectsSurviveEveryLaterTakeIn)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + kData + QStringLiteral("18000103101301603");
    for (const TLaterTakeIn& later : laterTakeIns()) {
        SCOPED_TRACE(later.name);
        // What the later take-in gives alone, outside the first delivery.
        document->Clear();
        ASSERT_TRUE(later.run(document, realData));
        const QStringList alone = cellsOutside(document, QString());
        ASSERT_FALSE(alone.isEmpty());
        for (const bool reopenFirst : {false, true}) {
            SCOPED_TRACE(reopenFirst ? "saved and reopened before" : "straight after the edits");
            document->Clear();
            ASSERT_TRUE(takeInDelivery(document, folder));
            const QString project = projectOf(document, QStringLiteral("No.1"));
            TRowAt wet = rowOf(document, QStringLiteral("A1225"), QStringLiteral("No.1"), QStringLiteral("No.1 T-1"));
            TRowAt water =
                rowOf(document, QStringLiteral("A1203"), QStringLiteral("No.1"), QStringLiteral("No.1 T-1"));
            ASSERT_EQ(textOf(wet, "wet_density"), QStringLiteral("1.648"));
            ASSERT_EQ(textOf(water, "water_content"), QStringLiteral("30.2"));
            ASSERT_FALSE(wet.test->IsDataRejected(wet.index));
            wet.test->SetValueText(wet.row()->FindValueIndex(QStringLiteral("wet_density")), wet.index,
                                   QStringLiteral("1.700"));
            wet.test->SetBoolValue(wet.row()->FindValueIndex(QStringLiteral("reject")), wet.index, true);
            water.test->SetValueText(water.row()->FindValueIndex(QStringLiteral("water_content")), water.index,
                                     QStringLiteral("33.3"));
            water.test->SetValueText(water.row()->FindValueIndex(QStringLiteral("comment")), water.index,
                                     QStringLiteral("再試験の値"));
            if (reopenFirst)
                saveAndReopen();
            const auto expectKept = [&] {
                const TRowAt wetNow =
                    rowOf(document, QStringLiteral("A1225"), QStringLiteral("No.1"), QStringLiteral("No.1 T-1"));
                const TRowAt waterNow =
                    rowOf(document, QStringLiteral("A1203"), QStringLiteral("No.1"), QStringLiteral("No.1 T-1"));
                EXPECT_EQ(textOf(wetNow, "wet_density"), QStringLiteral("1.700"));
                EXPECT_TRUE(wetNow.test && wetNow.test->IsDataRejected(wetNow.index));
                EXPECT_EQ(textOf(waterNow, "water_content"), QStringLiteral("33.3"));
                EXPECT_EQ(textOf(waterNow, "comment"), QStringLiteral("再試験の値"));
            };
            ASSERT_TRUE(later.run(document, realData));
            expectKept();
            // The new delivery's rows are those it gives alone.
            EXPECT_EQ(differences(cellsOutside(document, project), alone), std::string());
            saveAndReopen();
            expectKept();
        }
    }
}

// 18000210471901878's list taken over its folder with P.1-7's items ticked:
// its 均等係数 shows the list's 156.7 over the sheet's 156.77, and keeps it
// through another delivery's folder, a grain-size sheet alone and a save and
// reopen.
TEST_F(KeepUser, AListsTickedValueSurvivesLaterTakeIns)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::TLaboTestRunners runners;
    runners.CheckLaboTest = [](bool, std::vector<takein::TLaboTestState>& records) {
        for (takein::TLaboTestState& record : records) {
            for (auto* items : {&record.generalItems, &record.testItems}) {
                for (takein::TLaboTestItemState& item : *items) {
                    if (item.state == takein::LaboStateExisting)
                        item.takeIn = true;
                }
            }
        }
        return true;
    };
    const QString folder = realData + kData + QStringLiteral("18000210471901878");
    const QString other = realData + kData + QStringLiteral("18000210542031650");
    const std::pair<const char*, std::function<bool()>> laters[] = {
        {"another delivery's folder", [&] { return takeInDelivery(document, other); }},
        {"a grain-size sheet alone",
         [&] { return document->ImportTestFile(other + QStringLiteral("/TEST/BRG0003/TS001004.XML")); }},
        {"the folder itself again", [&] { return takeInDelivery(document, folder); }},
    };
    for (const auto& [name, later] : laters) {
        SCOPED_TRACE(name);
        document->Clear();
        ASSERT_TRUE(takeInDelivery(document, folder));
        const auto uc = [&] { return textOf(rowOf(document, QStringLiteral("A1204"), {}, QStringLiteral("P.1-7")), "uc"); };
        ASSERT_EQ(uc(), QStringLiteral("156.77"));
        takein::SetLaboTestRunners(runners);
        ASSERT_TRUE(document->ImportSoilLaboTestLists({folder + QStringLiteral("/TEST/STB0001.XML")}));
        takein::SetLaboTestRunners({});
        ASSERT_EQ(uc(), QStringLiteral("156.7"));
        ASSERT_TRUE(later());
        EXPECT_EQ(uc(), QStringLiteral("156.7"));
        saveAndReopen();
        EXPECT_EQ(uc(), QStringLiteral("156.7"));
    }
}
