// The compaction test: its table, its curve in the project file, the
// take-in of its sheets and the edit operations that the curve tests share.

#include "Labotestsupport.h"

#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Compactiontest.h"
#include "organize/Standintest.h"

#include <QBuffer>

namespace orgtest {
namespace {

using namespace organize;
using quarn::TValiant;

// Fixture for the compaction table. Delivered() makes a row with its sample; Point(), Results()
// and Sheet() build the XML that StoreSheet() attaches to that row; TakeInFromOriginals() then
// reads it, and Waters() lists the resulting curve.
class CompactionTest : public LaboTest {
protected:
    // The table is asked for through organize() at each call, so a test can fetch it anew after
    // Reopen() instead of holding a pointer from before.
    TCompactionTest* Test()
    {
        return dynamic_cast<TCompactionTest*>(organize()->GetOrCreateTest(QStringLiteral("A1210")));
    }
    TCompactionData* Delivered()
    {
        // Counting up first gives each sample its own name and depths: the first call makes "1"
        // from 1.0 to 1.5, the second "2" from 2.0 to 2.5.
        ++samples_;
        TSampleId* sample = AddSample(site, QString::number(samples_), QString::number(samples_) + QStringLiteral(".0"),
                                      QString::number(samples_) + QStringLiteral(".5"));
        return static_cast<TCompactionData*>(AddDeliveredRow(*Test(), sample, QStringLiteral("A1210")));
    }
    // A null argument leaves the element out, while "" writes an empty element. The two are
    // different inputs to the take-in, so keep them apart.
    static QString Point(const char* wet, const char* water, const char* dry)
    {
        QString text = QStringLiteral("<測定>");
        if (wet)
            text += QStringLiteral("<湿潤密度>%1</湿潤密度>").arg(QString::fromLatin1(wet));
        if (water)
            text += QStringLiteral("<平均含水比>%1</平均含水比>").arg(QString::fromLatin1(water));
        if (dry)
            text += QStringLiteral("<乾燥密度>%1</乾燥密度>").arg(QString::fromLatin1(dry));
        return text + QStringLiteral("</測定>");
    }
    // Hides the base class's Sheet(), hence the qualified call. It wraps info in the test's own
    // group; a test that needs a sheet without that group calls LaboTest::Sheet() directly.
    static QByteArray Sheet(const QString& info)
    {
        return LaboTest::Sheet(QStringLiteral("<試験情報>") + info + QStringLiteral("</試験情報>"),
                               QStringLiteral("突固めによる土の締固め試験データシート情報"));
    }
    // Both elements are written in any case, so "" stands for a result that is present but empty.
    // To leave out the whole group, don't add Results() to the sheet.
    static QString Results(const char* density, const char* water)
    {
        return QStringLiteral("<試験結果><最大乾燥密度>%1</最大乾燥密度><最適含水比>%2</最適含水比></試験結果>")
            .arg(QString::fromLatin1(density), QString::fromLatin1(water));
    }
    // Keeps the stored order, so one comparison checks the number of points, their values and
    // their sorting.
    static std::vector<double> Waters(const TCompactionData* row)
    {
        std::vector<double> waters;
        for (int i = 0; i < row->GetMeasurementCount(); ++i)
            waters.push_back(row->GetMeasurement(i)->waterContent.GetValue());
        return waters;
    }

    // This initialiser runs during construction, before SetUp(), so AddSite() depends on what the
    // base class constructor has prepared.
    TSite* site = AddSite(QStringLiteral("B-1"));
    int samples_ = 0;
};

TEST_F(CompactionTest, TheTableAndItsKeys)
{
    std::shared_ptr<TBasicTest> made = organize()->CreateTest(QStringLiteral("A1210"));
    ASSERT_TRUE(std::dynamic_pointer_cast<TCompactionTest>(made));
    EXPECT_EQ(made->GetElementName(), QStringLiteral("compaction_test"));
    EXPECT_EQ(made->GetName(), QStringLiteral("突固めによる土の締固め試験"));
    EXPECT_EQ(made->GetRowElementName(), QStringLiteral("compaction_data"));
    EXPECT_EQ(made->GetRowTag(), QStringLiteral("締固め試験"));
    // Fatal on a mismatch, because the loop and the checks after it index columns 0 to 9 directly.
    ASSERT_EQ(made->GetColumnCount(), 10);
    const QStringList captions{"地点・孔番",   "試料番号",   "上端深度", "下端深度", "試験方法",
                               "最大乾燥密度", "最適含水比", "詳細",     "棄却",     "備考"};
    // Column 7 is the button and has an empty key, as it shows no value of the row. The blanks in
    // "optimum moisture content" belong to the key and have to stay as they are.
    const QStringList keys{
        "site", "sample_name", "st_depth", "ed_depth", "test_method", "max_dry_density", "optimum moisture content",
        "",     "reject",      "comment"};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(made->GetColumn(c)->caption, captions[c]);
        EXPECT_EQ(made->GetColumn(c)->key, keys[c]);
    }
    EXPECT_EQ(made->GetColumn(5)->decimals, 3);
    EXPECT_EQ(made->GetColumn(5)->unit, QStringLiteral("Mg/m^3"));
    EXPECT_DOUBLE_EQ(made->GetColumn(5)->axisMinimum, 1.0);
    EXPECT_DOUBLE_EQ(made->GetColumn(5)->axisMaximum, 2.0);
    EXPECT_EQ(made->GetColumn(6)->decimals, 1);
    EXPECT_EQ(made->GetColumn(7)->kind, ColumnButton);
    EXPECT_FALSE(made->GetColumn(7)->readOnly);
    EXPECT_TRUE(made->GetColumn(4)->readOnly);
    ASSERT_EQ(made->GetDataKeys().GetCount(), 10);
    // The data keys hold "ct_depth" at 4, which has no column. From there data positions run one
    // ahead of columns: the maximum dry density is column 5 but value 6, the optimum water content
    // column 6 but value 7.
    EXPECT_EQ(made->GetDataKeys().GetKey(4), QStringLiteral("ct_depth"));
    EXPECT_EQ(made->GetDataKeys().GetKey(7), QStringLiteral("optimum moisture content"));
    TSimpleData* row = static_cast<TCompactionTest&>(*made).AppendData();
    // A row just appended already has typed values, and the decimals of values 6 and 7 match those
    // of columns 5 and 6.
    EXPECT_EQ(row->GetValue(5).GetType(), 10);
    EXPECT_EQ(row->GetValue(6).GetDecimals(), 3);
    EXPECT_EQ(row->GetValue(7).GetDecimals(), 1);
}

TEST_F(CompactionTest, TheCurveRoundTripsThroughTheProjectFile)
{
    TCompactionData* row = Delivered();
    row->SetValueText(5, QStringLiteral("A-c"));
    row->SetValueText(6, QStringLiteral("1.665"));
    row->SetValueText(7, QStringLiteral("18.9"));
    row->AddMeasurement(TCompactionMeasurement(1.9, 12.5, 1.7));
    // The water content falls from 12.5 to 9.5, so any sorting on save or load would show. The
    // missing dry density has to come back as no value, not as 0.
    row->AddMeasurement(TCompactionMeasurement(2.0, 9.5, quarn::NoValueDouble));
    TCompactionData* bare = Delivered();
    // The id is copied as a number because it is compared after Reopen(), when the row is fetched
    // anew.
    const int32_t id = row->GetId();
    ASSERT_TRUE(Save());
    // A point without "dry_density" and one with an empty one.
    EditEntry(ProjectPath(), QStringLiteral("organize/compaction_test.xml"), [](quarn::TXmlNode* root) {
        quarn::TXmlNode* data = root->FindChild(QStringLiteral("compaction_test"))->FindChild(QStringLiteral("data"));
        // Child 1 is the second row, the one without points. Its list element is written all the
        // same, with no children, and gets the two points here.
        quarn::TXmlNode* list = data->GetChild(1)->FindChild(QStringLiteral("compaction_measurements"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 0);
        quarn::TXmlNode* first = list->AddChild(QStringLiteral("compaction_measurement"));
        first->AddTextChild(QStringLiteral("wet_density"), QStringLiteral("1.5"));
        first->AddTextChild(QStringLiteral("water_content"), QStringLiteral("3"));
        list->AddChild(QStringLiteral("compaction_measurement"))
            ->AddTextChild(QStringLiteral("dry_density"), QString());
    });
    (void)bare;
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    TCompactionTest* read = Test();
    ASSERT_EQ(read->GetDataCount(), 2);
    TCompactionData* first = read->GetRow(0);
    EXPECT_EQ(first->GetId(), id);
    EXPECT_EQ(first->GetValueText(5), QStringLiteral("A-c"));
    EXPECT_EQ(first->GetValueText(6), QStringLiteral("1.665"));
    // The key with blanks survives the file.
    EXPECT_EQ(first->GetValueText(7), QStringLiteral("18.9"));
    ASSERT_EQ(first->GetMeasurementCount(), 2);
    // The file order stays.
    EXPECT_DOUBLE_EQ(first->GetMeasurement(0)->waterContent.GetValue(), 12.5);
    EXPECT_TRUE(quarn::IsNoValueDouble(first->GetMeasurement(1)->dryDensity.GetValue()));
    TCompactionData* second = read->GetRow(1);
    ASSERT_EQ(second->GetMeasurementCount(), 2);
    // An element that is absent reads as 0.0, while one that is present but empty reads as no
    // value. The second point shows both: its empty dry density has no value and its absent wet
    // density is 0.0.
    EXPECT_DOUBLE_EQ(second->GetMeasurement(0)->dryDensity.GetValue(), 0.0);
    EXPECT_TRUE(quarn::IsNoValueDouble(second->GetMeasurement(1)->dryDensity.GetValue()));
    EXPECT_DOUBLE_EQ(second->GetMeasurement(1)->wetDensity.GetValue(), 0.0);
    // A row or point index outside the range gives a null pointer, so callers can probe without
    // checking the count first.
    EXPECT_EQ(read->GetRow(2), nullptr);
    EXPECT_EQ(first->GetMeasurement(2), nullptr);
    EXPECT_EQ(first->GetMeasurement(-1), nullptr);
}

TEST_F(CompactionTest, ADamagedRowIsSkippedAndNamed)
{
    Delivered()->AddMeasurement(TCompactionMeasurement(1, 2, 3));
    Delivered();
    ASSERT_TRUE(Save());
    EditEntry(ProjectPath(), QStringLiteral("organize/compaction_test.xml"), [](quarn::TXmlNode* root) {
        // FindChild() leads to the first row, the one with a point; the second row is left whole.
        quarn::TXmlNode* row = root->FindChild(QStringLiteral("compaction_test"))
                                   ->FindChild(QStringLiteral("data"))
                                   ->FindChild(QStringLiteral("compaction_data"));
        // The count is read again on each pass, so the bound follows when a child is deleted.
        for (int i = 0; i < row->GetCount(); ++i) {
            if (row->GetChild(i)->name == u"sample_id")
                row->DeleteChild(i);
        }
    });
    ASSERT_TRUE(Reopen());
    // Only the damaged row is lost. Reopening still succeeds, and the one warning carries the
    // element name of the table.
    EXPECT_EQ(Test()->GetDataCount(), 1);
    ASSERT_EQ(organize()->GetLoadWarnings().size(), 1);
    EXPECT_TRUE(organize()->GetLoadWarnings().first().contains(QStringLiteral("compaction_test")));
}

TEST_F(CompactionTest, TakeInOfTheSheets)
{
    TCompactionData* row = Delivered();
    // Set beforehand so that the empty result in the sheet has something to clear.
    row->SetValueText(7, QStringLiteral("20.0"));
    // Three points go in with water contents 18.5, 9.6 and 12.25. The second has no dry density
    // and is dropped; the others are stored by rising water content, giving 12.25 and 18.5. The
    // project file, by contrast, keeps its own order.
    StoreSheet(row, QStringLiteral("A1210"),
               Sheet(QStringLiteral("<試料準備><試験方法>B－c</試験方法></試料準備>") + Point("1.9", "18.5", "1.6") +
                     Point("2.0", "9.6", nullptr) + Point("1.8", "12.25", "1.55") + Results("1.665", "")));
    // A row appended by hand, with no sheet stored for it. The take-in has to leave its value and
    // its point alone.
    TCompactionData* user = static_cast<TCompactionData*>(Test()->AppendData());
    user->SetValueText(6, QStringLiteral("1.500"));
    user->AddMeasurement(TCompactionMeasurement(1, 2, 3));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    EXPECT_EQ(row->GetValueText(5), QStringLiteral("B－c"));
    EXPECT_EQ(row->GetValueText(6), QStringLiteral("1.665"));
    EXPECT_EQ(row->GetValue(6).GetType(), 3);
    // An empty result clears the value held before.
    EXPECT_TRUE(row->GetValue(7).IsEmpty());
    EXPECT_EQ(Waters(row), (std::vector<double>{12.25, 18.5}));
    EXPECT_EQ(user->GetValueText(6), QStringLiteral("1.500"));
    EXPECT_EQ(user->GetMeasurementCount(), 1);
}

TEST_F(CompactionTest, ASheetWithoutItsGroupsKeepsTheCurveAndTheLaterRowsAreRead)
{
    std::vector<TCompactionData*> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(Delivered());
        // The water content 50 is a marker: a row that still has it kept its old curve, and one
        // without it had the curve replaced.
        rows.back()->AddMeasurement(TCompactionMeasurement(1, 50, 1));
    }
    const QByteArray good = Sheet(Point("1.9", "10", "1.6") + Results("1.7", "15.5"));
    StoreSheet(rows[0], QStringLiteral("A1210"), good);
    // This sheet lacks the whole test group, while the one for rows[3] has the group but no
    // results.
    StoreSheet(rows[1], QStringLiteral("A1210"), LaboTest::Sheet(QStringLiteral("<試料情報/>")));
    StoreSheet(rows[2], QStringLiteral("A1210"), good);
    StoreSheet(rows[3], QStringLiteral("A1210"), Sheet(Point("1.9", "11", "1.6")));
    // The take-in returns false yet does not stop at the row it could not read: rows 2 and 3 after
    // it are filled from their sheets.
    EXPECT_FALSE(Test()->TakeInFromOriginals());
    EXPECT_EQ(Waters(rows[0]), std::vector<double>{10});
    EXPECT_EQ(Waters(rows[1]), std::vector<double>{50});
    EXPECT_EQ(Waters(rows[2]), std::vector<double>{10});
    EXPECT_EQ(rows[2]->GetValueText(7), QStringLiteral("15.5"));
    // Without results the points read stay.
    EXPECT_EQ(Waters(rows[3]), std::vector<double>{11});

    // No document element: the row is passed over.
    StoreSheet(rows[0], QStringLiteral("A1210"), QByteArrayLiteral("<?xml version=\"1.0\"?><試験情報/>"));
    // Added to the 10 read earlier. Both points survive the next take-in, which shows that the
    // stored curve was neither cleared nor replaced.
    rows[0]->AddMeasurement(TCompactionMeasurement(1, 60, 1));
    Test()->TakeInFromOriginals();
    EXPECT_EQ(Waters(rows[0]), (std::vector<double>{10, 60}));

    // Odd numbers give no point and no crash; a density of 0 or below is
    // none (the sheets' no value, or a result not determined), a water
    // content of 0 is one.
    StoreSheet(rows[2], QStringLiteral("A1210"),
               Sheet(Point("1e999", "10", "1") + Point("abc", "1", "1") + Point("", "1", "1") +
                     Point("-1.5e2", "1e-300", "+2") + Point("-0.5", "1e-300", "+2") + Point("0.0", "12", "1.5") +
                     Point("1.5", "13", "0") + Point("1e-300", "0", "+2") + Results("1e300", "1e999")));
    Test()->TakeInFromOriginals();
    ASSERT_EQ(rows[2]->GetMeasurementCount(), 1);
    EXPECT_DOUBLE_EQ(rows[2]->GetMeasurement(0)->wetDensity.GetValue(), 1e-300);
    EXPECT_DOUBLE_EQ(rows[2]->GetMeasurement(0)->waterContent.GetValue(), 0.0);
    // The 15.5 from the first take-in is gone: a result too large for a double clears the value,
    // as an empty one does.
    EXPECT_TRUE(rows[2]->GetValue(7).IsEmpty());
}

// Rows A, B, C, D of sample names "A" ... "D".
class CurveEditTest : public CompactionTest {
protected:
    // Joins the sample names in row order, so with one-letter names a single string shows both
    // which rows remain and how they are ordered.
    QString Names() const
    {
        QString names;
        for (int i = 0; i < test->GetDataCount(); ++i)
            names += test->GetRow(i)->GetValueText(1);
        return names;
    }
    // Text typed into a cell of the last row.
    void Type(int column, const QString& text)
    {
        // SetCellText() takes its text by reference and may change it, so a copy is passed. The
        // target is the last row, so each row has to be filled before the next is appended.
        QString typed = text;
        ASSERT_TRUE(test->SetCellText(column, test->GetDataCount() - 1, typed));
    }
    // Set during construction, after the base part with its site and before SetUp().
    TCompactionTest* test = Test();
};

TEST_F(CurveEditTest, ExtractDataMovesTheGivenRowsBehind)
{
    for (const char* name : {"A", "B", "C", "D"})
        AddRow(*test, AddSample(site, QString::fromLatin1(name), QStringLiteral("1"), QStringLiteral("2")));
    // One bad index refuses the whole list: a duplicate, one past the last row (4 with rows 0 to
    // 3) or a negative one. Nothing moves, not even the valid row 1 of {1, 4}.
    EXPECT_FALSE(test->ExtractData({2, 2}));
    EXPECT_FALSE(test->ExtractData({1, 4}));
    EXPECT_FALSE(test->ExtractData({-1}));
    EXPECT_EQ(Names(), QStringLiteral("ABCD"));
    // The rows named go to the end in the order given, and the others close up. Taking C (2) and A
    // (0) out of ABCD leaves BD, then C and A follow: BDCA.
    ASSERT_TRUE(test->ExtractData({2, 0}));
    EXPECT_EQ(Names(), QStringLiteral("BDCA"));
    // For an index outside the table the answer is false, and DeleteData() with such an index
    // changes nothing.
    EXPECT_FALSE(test->IsDataRejected(-1));
    EXPECT_FALSE(test->IsDataRejected(4));
    test->DeleteData(7);
    EXPECT_EQ(test->GetDataCount(), 4);
}

TEST_F(CurveEditTest, CompletenessTidyingAndAssign)
{
    // A table without rows counts as complete.
    EXPECT_TRUE(test->IsAllDataComplete());
    TSampleId* noDepths = AddSample(site, QStringLiteral("S"), QString(), QString());
    AddRow(*test, noDepths);
    EXPECT_TRUE(test->IsAllDataComplete());
    TSimpleData* topOnly = test->AppendData();
    // A typed row with a top depth but no bottom depth. It alone turns the table incomplete; the
    // sample row without any depths before it did not.
    topOnly->SetSiteId(site->GetId());
    Type(1, QStringLiteral("T"));
    Type(2, QStringLiteral("3.0"));
    EXPECT_FALSE(test->IsAllDataComplete());
    TSimpleData* both = test->AppendData();
    both->SetSiteId(site->GetId());
    Type(1, QStringLiteral("U"));
    Type(2, QStringLiteral("1.0"));
    Type(3, QStringLiteral("2.0"));
    // Its points alone make it a row of data.
    static_cast<TCompactionData*>(both)->AddMeasurement(TCompactionMeasurement(1, 2, 3));
    // Both depths and nothing more: the unticked reject is no value.
    test->AppendData()->SetSiteId(site->GetId());
    Type(1, QStringLiteral("W"));
    Type(2, QStringLiteral("3.0"));
    Type(3, QStringLiteral("4.0"));
    AddRow(*test, AddSample(site, QStringLiteral("V"), QStringLiteral("0.5"), QStringLiteral("0.8")));
    // The rows are now S, T, U, W and V. T lacks its bottom depth and W has no data, so both go. V
    // at 0.5 comes before U at 1.0, and S, which has no depth, goes last.
    ASSERT_TRUE(test->RemoveIncompleteData());
    SCOPED_TRACE(Names().toStdString());
    // The typed rows without bottom depth or without any data go; the
    // sample row without depths stays; rows by top depth.
    ASSERT_EQ(test->GetDataCount(), 3);
    EXPECT_EQ(Names(), QStringLiteral("VUS"));
    // Row 1 is U, which was typed by hand, yet it has a sample as well.
    EXPECT_NE(test->GetRow(1)->GetSample(), nullptr);

    // Assign: the copy holds as many rows, bound to their ids.
    auto work = std::static_pointer_cast<TCompactionTest>(CreateCompactionTest());
    work->Initialize();
    test->GetRow(0)->AddMeasurement(TCompactionMeasurement(1, 2, 3));
    ASSERT_TRUE(work->Assign(*test));
    ASSERT_EQ(work->GetDataCount(), 3);
    // Looking up an id has to lead to the row in the copy. An edit through the id manager would
    // otherwise reach some other row.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GetCurrentIdManager()->FindObject(work->GetRow(i)->GetId()), work->GetRow(i));
    EXPECT_EQ(work->GetRow(0)->GetMeasurementCount(), 1);
    // Assigning back replaces the rows instead of appending to them: the count stays 3, not 6.
    ASSERT_TRUE(test->Assign(*work));
    EXPECT_EQ(test->GetDataCount(), 3);

    // Lines: rows of 1, 1 and 1 line.
    const int32_t third = test->GetRow(2)->GetId();
    EXPECT_EQ(test->GetLineIndex(third, 0), 2);
    EXPECT_EQ(test->GetLineIndex(third, 1), kNoValue);
    EXPECT_EQ(test->GetLineIndex(third, -1), kNoValue);
}

} // namespace
} // namespace orgtest
