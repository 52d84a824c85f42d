// The borehole loading test: rows from boring logs, their refill, the test
// depth, the stored form (also the stand-in's) and the tidy of the edit
// window.

#include "Insitutestsupport.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "organize/Poreloadingtest.h"
#include "organize/Standintest.h"

#include <QDir>

using organize::TPoreLoadingData;
using organize::TPoreLoadingTest;

namespace orgtest {

namespace {

quarn::TDepth D(const char* text)
{
    return quarn::TDepth(QString::fromLatin1(text));
}

} // namespace

class PoreLoadingTest : public InsituTest {
protected:
    TPoreLoadingTest* Test()
    {
        return dynamic_cast<TPoreLoadingTest*>(organize()->GetOrCreateTest(QStringLiteral("B1531")));
    }
    // The take-in's rows of the site's stored log: one per record with a
    // depth or a value.
    void TakeInLog(TSite* site)
    {
        quarn::TBoringLog log;
        // A failed ASSERT here leaves only this helper; the calling test goes on, with no rows
        // added for the site.
        ASSERT_TRUE(ReadLog(site, log));
        for (const quarn::TPoreLoading& record : log.Records.PoreLoadings) {
            // A record is passed over only when all three are missing. One with just a method
            // still becomes a row, without a depth.
            if (record.Depth.IsNoValue() && record.InitialPressure.IsNoValue() && record.Method.isEmpty())
                continue;
            // Only site and depth are handed over here. Pressures, method and modulus reach the
            // row later, through TakeInFromOriginals().
            Test()->AddTakenInData(site->GetId(), record.Depth);
        }
    }
};

// Takes real boring logs through the whole path: rows from the records, refill from the stored
// logs, then save and reopen.
TEST_F(PoreLoadingTest, RowsOfARealDelivery)
{
    PELORUM_REQUIRE_REALDATA(root);
    const QString folder = QDir(root).filePath(QStringLiteral("GeoFUKUI_jiban-opendata/data/18000210451704803/DATA"));
    // A site without a stored log first: it must not stop the others.
    TSite* bare = AddSite(QStringLiteral("手入力"));
    Test()->AddTakenInData(bare->GetId(), D("1.00"));
    for (const char* name : {"BED0002.XML", "BED0004.XML", "BED0006.XML"}) {
        TSite* site = AddBoringSite(QString::fromLatin1(name), QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_NE(site, nullptr);
        TakeInLog(site);
    }
    TPoreLoadingTest* test = Test();
    // The result is false because the site entered by hand has no log to read, yet the checks
    // below find the rows of the other sites filled.
    EXPECT_FALSE(test->TakeInFromOriginals());
    test->AfterLoad();
    // One row of the site without a log and three from the logs. Row 0 is the bare one, so the
    // delivered rows start at 1.
    ASSERT_EQ(test->GetDataCount(), 4);
    struct Case {
        const char* depth;
    };
    TPoreLoadingData* first = test->GetPoreLoadingData(1);
    EXPECT_EQ(first->GetTestDepth().GetText(), QStringLiteral("9.30"));
    EXPECT_EQ(first->GetValueText(2), QStringLiteral("A型(等分布荷重方式 1室型)"));
    EXPECT_EQ(first->GetValueText(3), QStringLiteral("単調載荷"));
    EXPECT_EQ(first->GetValueText(4), QStringLiteral("46.7"));
    EXPECT_EQ(first->GetValueText(5), QStringLiteral("207.7"));
    // The modulus is shown with an exponent and three significant digits, unlike the pressures
    // with their one decimal.
    EXPECT_EQ(first->GetValueText(6), QStringLiteral("5.43E+03"));
    // The modulus beside pressures of some hundred kN/m² is in kN/m² too.
    const int modulus = test->FindColumn(QStringLiteral("deformation_coefficient"));
    // Stops the test if the column is not found, since a negative index must not go into
    // GetColumn().
    ASSERT_GE(modulus, 0);
    EXPECT_EQ(test->GetColumn(modulus)->unit, QStringLiteral("kN/m^2"));
    EXPECT_EQ(test->GetColumn(test->FindColumn(QStringLiteral("yield_pressure")))->unit, QStringLiteral("kN/m^2"));
    EXPECT_TRUE(first->GetValue(7).IsEmpty());
    EXPECT_TRUE(first->GetValue(8).IsEmpty());
    EXPECT_EQ(test->GetPoreLoadingData(2)->GetTestDepth().GetText(), QStringLiteral("7.30"));
    EXPECT_FALSE(test->GetPoreLoadingData(2)->GetValue(6).IsEmpty());
    EXPECT_EQ(test->GetPoreLoadingData(3)->GetTestDepth().GetText(), QStringLiteral("2.50"));
    EXPECT_FALSE(test->GetPoreLoadingData(3)->GetValue(6).IsEmpty());

    // Saved and reopened with the same rows and values.
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    // Test() is asked again here, because test and first were taken before the document was
    // reopened.
    ASSERT_EQ(Test()->GetDataCount(), 4);
    EXPECT_EQ(Test()->GetPoreLoadingData(1)->GetValueText(6), QStringLiteral("5.43E+03"));
    EXPECT_EQ(Test()->GetTestType(), organize::ecTestType::site);
    // The test type has to survive copying as well as loading.
    EXPECT_EQ(Test()->Clone()->GetTestType(), organize::ecTestType::site);
}

// Follows a row typed by hand: when it counts as complete, and that a refill leaves its values
// alone.
TEST_F(PoreLoadingTest, ATypedDepthIsTheTestDepth)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    TPoreLoadingTest* test = Test();
    organize::TSimpleData* row = test->AppendData();
    row->SetSiteId(site->GetId());
    // A site alone does not make a row complete.
    EXPECT_FALSE(test->IsAllDataComplete());
    QString text = QStringLiteral("4.50");
    ASSERT_TRUE(test->SetCellText(1, 0, text));
    auto* pore = test->GetPoreLoadingData(0);
    EXPECT_EQ(pore->GetTestDepth().GetText(), QStringLiteral("4.50"));
    // A depth alone is a row the write-back drops: the window must ask.
    EXPECT_FALSE(test->IsAllDataComplete());
    text = QStringLiteral("46.7");
    // Column 4, a pressure, gives the row a value beside its depth, and that makes it complete.
    ASSERT_TRUE(test->SetCellText(4, 0, text));
    EXPECT_TRUE(test->IsAllDataComplete());
    // The site has no stored log, so the refill finds nothing for this row and the typed 4.50 must
    // stay. The return value is left unchecked, as only the row matters here.
    test->TakeInFromOriginals();
    EXPECT_EQ(pore->GetValue(1).ToDepth().GetText(), QStringLiteral("4.50"));
    // A row without depth keeps its typed values through a refill.
    organize::TSimpleData* other = test->AppendData();
    other->SetSiteId(site->GetId());
    test->TakeInFromOriginals();
    EXPECT_TRUE(other->GetValue(1).IsEmpty());
    // The first row is still complete; the new one, with neither depth nor value, is enough to
    // make the whole table incomplete.
    EXPECT_FALSE(test->IsAllDataComplete());
}

TEST_F(PoreLoadingTest, LookUpTidyAndMethodTexts)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    TPoreLoadingTest* test = Test();
    for (const char* depth : {"3.00", "1.00", "2.00", "5.00", "6.00", "6.50"}) {
        TPoreLoadingData* row = test->AddTakenInData(site->GetId(), D(depth));
        // Depth alone would leave the rows incomplete, and RemoveIncompleteData() would drop them.
        // Any method text is enough to keep them.
        row->SetValueText(2, QStringLiteral("m"));
    }
    // The opposite case: a method but no depth. This seventh row is the one that the tidy has to
    // remove.
    test->AddTakenInData(site->GetId(), quarn::TDepth())->SetValueText(2, QStringLiteral("m"));
    EXPECT_EQ(test->FindDataInRange(site->GetId(), D("5.00"), D("6.00")), test->GetData(3));
    EXPECT_EQ(test->FindDataInRange(site->GetId(), D("5.50"), D("6.00")), test->GetData(4));
    EXPECT_EQ(test->FindDataInRange(site->GetId(), D("6.10"), D("6.40")), nullptr);
    // Seven rows become six, and the rest are sorted by depth: 3.00, 1.00, 2.00 at the top turn
    // into 1.00, 2.00, 3.00.
    ASSERT_TRUE(test->RemoveIncompleteData());
    ASSERT_EQ(test->GetDataCount(), 6);
    EXPECT_EQ(test->GetPoreLoadingData(0)->GetTestDepth().GetText(), QStringLiteral("1.00"));
    EXPECT_EQ(test->GetPoreLoadingData(1)->GetTestDepth().GetText(), QStringLiteral("2.00"));
    EXPECT_EQ(test->GetPoreLoadingData(2)->GetTestDepth().GetText(), QStringLiteral("3.00"));
    EXPECT_EQ(TPoreLoadingTest::MethodText(12), QStringLiteral("地盤の物性を評価するためのプレッシャーメータ試験方法"));
    // A code outside the known methods gives the text for "unknown", not an empty string.
    EXPECT_EQ(TPoreLoadingTest::MethodText(-1), QStringLiteral("不明"));
    // This row is made directly, with no site and without being added to the test's rows.
    // Refreshing it must cope with that.
    TPoreLoadingData lonely(test);
    lonely.RefreshFromSample();
    group::TGroup* none = nullptr;
    // A null group means no restriction, so even a row without a site is in it.
    EXPECT_TRUE(lonely.IsInGroup(none));
}

TEST_F(PoreLoadingTest, StandInAndDamagedEntries)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    int32_t id = 0;
    {
        FactoryScope standIn(42, TTestFactory());
        auto* test = dynamic_cast<organize::TStandInTest*>(organize()->GetOrCreateTest(QStringLiteral("B1531")));
        ASSERT_NE(test, nullptr);
        auto* row = static_cast<organize::TSimpleData*>(test->NewData());
        row->SetUserInput(false);
        row->SetSiteId(site->GetId());
        row->RefreshFromSample();
        // The take-in's stand-in carries "depth" of its own; rows read from
        // older files learnt it from what they read.
        if (row->FindValueIndex(QStringLiteral("depth")) < 0)
            row->DefineValueFormat(QStringLiteral("depth"), 3, 5, 0);
        row->SetValue(row->FindValueIndex(QStringLiteral("depth")), quarn::TValiant(quarn::TFixFloat(D("7.30"))));
        row->SetValueText(row->FindValueIndex(QStringLiteral("comment")), QStringLiteral("メモ"));
        id = row->GetId();
        ASSERT_TRUE(Save());
    }
    ASSERT_TRUE(Reopen());
    TPoreLoadingTest* test = Test();
    ASSERT_EQ(test->GetDataCount(), 1);
    TPoreLoadingData* row = test->GetPoreLoadingData(0);
    EXPECT_EQ(row->GetId(), id);
    EXPECT_EQ(row->GetTestDepth().GetText(), QStringLiteral("7.30"));
    EXPECT_FALSE(row->IsUserInput());
    EXPECT_EQ(row->GetValueText(row->FindValueIndex(QStringLiteral("comment"))), QStringLiteral("メモ"));
    // A second round, now written by TPoreLoadingTest itself, shows that the depth is kept in its
    // own form too.
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    ASSERT_EQ(Test()->GetDataCount(), 1);
    EXPECT_EQ(Test()->GetPoreLoadingData(0)->GetTestDepth().GetText(), QStringLiteral("7.30"));

    // A row without "test_id" is skipped and named.
    Test()->AddTakenInData(Test()->GetPoreLoadingData(0)->GetSiteId(), D("8.00"));
    quarn::TXmlData xml;
    xml.Parse(QStringLiteral("<root/>"), quarn::XmlEncodingUtf8);
    ASSERT_TRUE(Test()->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("pore_loading"));
    // Child 0 is the row at 7.30, the first one saved; the new row at 8.00 stays untouched.
    quarn::TXmlNode* first = element->FindChild(QStringLiteral("data"))->GetChild(0);
    for (int i = 0; i < first->GetCount(); ++i) {
        if (first->GetChild(i)->name == u"test_id") {
            first->DeleteChild(i);
            // Deleting shifts the later children and lowers the count, so the loop ends at once
            // instead of going on with a stale index.
            break;
        }
    }
    TPoreLoadingTest back;
    // Loading still succeeds: two rows were saved, one is skipped with a warning and one remains.
    ASSERT_TRUE(ReadAsLoaded(back, element));
    EXPECT_EQ(back.GetDataCount(), 1);
    EXPECT_EQ(back.LoadWarnings().size(), 1);
}

} // namespace orgtest
