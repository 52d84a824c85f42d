// The consolidation test: its table, its stages in the project file and the
// take-in of its sheets.

#include "Labotestsupport.h"

#include "dataio/Xmldocument.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "organize/Consolidationtest.h"

namespace orgtest {
namespace {

using namespace organize;
using quarn::TValiant;

// Fixture with one site and helpers that build sheets from small pieces of XML. A test adds rows
// with Delivered, stores a sheet for each, and then runs the take-in on the whole table.
class ConsolidationTest : public LaboTest {
protected:
    TConsolidationTest* Test()
    {
        // Fetched on each call, so the same helper gives the current table after the project is
        // reopened.
        return dynamic_cast<TConsolidationTest*>(organize()->GetOrCreateTest(QStringLiteral("A1217")));
    }
    TConsolidationData* Delivered(const QString& code = QStringLiteral("A1217"))
    {
        // The counter gives each row its own sample and depth: the first is sample 1 from 1.0 to
        // 1.5, the second sample 2 from 2.0 to 2.5.
        ++samples_;
        TSampleId* sample = AddSample(site, QString::number(samples_), QString::number(samples_) + QStringLiteral(".0"),
                                      QString::number(samples_) + QStringLiteral(".5"));
        return static_cast<TConsolidationData*>(AddDeliveredRow(*Test(), sample, code));
    }
    // A null void ratio or cv leaves the element out altogether, which is how a stage without that
    // value is made. The mean pressure and the volume compressibility are the same in every stage.
    static QString Stage(const char* pressure, const char* voidRatio, const char* cv)
    {
        QString text = QStringLiteral("<載荷><圧密圧力>%1</圧密圧力><平均圧密圧力>5</平均圧密圧力>")
                           .arg(QString::fromLatin1(pressure));
        if (voidRatio)
            text += QStringLiteral("<間隙比>%1</間隙比>").arg(QString::fromLatin1(voidRatio));
        text += QStringLiteral("<体積圧縮係数>0.001</体積圧縮係数>");
        if (cv)
            text += QStringLiteral("<圧密係数>%1</圧密係数>").arg(QString::fromLatin1(cv));
        return text + QStringLiteral("</載荷>");
    }
    static QString Results(const char* index, const char* stress)
    {
        return QStringLiteral("<試験結果><圧縮指数>%1</圧縮指数><圧密降伏応力>%2</圧密降伏応力></試験結果>")
            .arg(QString::fromLatin1(index), QString::fromLatin1(stress));
    }
    static QByteArray Sheet(const QString& info)
    {
        // The base class helper has to be named in full, since this method hides it by having the
        // same name.
        return LaboTest::Sheet(QStringLiteral("<試験情報>") + info + QStringLiteral("</試験情報>"),
                               QStringLiteral("土の段階載荷による圧密試験データシート情報"));
    }
    static std::vector<double> Pressures(const TConsolidationData* row)
    {
        std::vector<double> pressures;
        for (int i = 0; i < row->GetLoadingStageCount(); ++i)
            pressures.push_back(row->GetLoadingStage(i)->cPressure.GetValue());
        return pressures;
    }

    TSite* site = AddSite(QStringLiteral("B-1"));
    int samples_ = 0;
};

TEST_F(ConsolidationTest, TheTableAndItsKeys)
{
    // A lower-case a1227 creates the same kind of test, which then reports A1217 as its code: both
    // codes share one table.
    std::shared_ptr<TBasicTest> made = organize()->CreateTest(QStringLiteral("a1227"));
    ASSERT_TRUE(std::dynamic_pointer_cast<TConsolidationTest>(made));
    EXPECT_EQ(made->GetCode(), QStringLiteral("A1217"));
    EXPECT_EQ(made->GetElementName(), QStringLiteral("consolidation_test"));
    EXPECT_EQ(made->GetName(), QStringLiteral("圧密試験"));
    EXPECT_EQ(made->GetRowTag(), QStringLiteral("tag"));
    EXPECT_EQ(static_cast<TConsolidationTest&>(*made).AppendData()->GetTag(), QStringLiteral("圧密試験"));
    ASSERT_EQ(made->GetColumnCount(), 9);
    EXPECT_EQ(made->GetColumn(4)->key, QStringLiteral("compression_index"));
    EXPECT_EQ(made->GetColumn(4)->decimals, 2);
    EXPECT_EQ(made->GetColumn(5)->kind, ColumnReal);
    EXPECT_EQ(made->GetColumn(5)->unit, QStringLiteral("kN/m^2"));
    EXPECT_DOUBLE_EQ(made->GetColumn(5)->axisMaximum, 10000.0);
    EXPECT_EQ(made->GetColumn(6)->caption, QStringLiteral("詳細"));
    EXPECT_TRUE(made->GetColumn(6)->key.isEmpty());
    EXPECT_TRUE(made->GetColumn(6)->firstFlag);
    EXPECT_FALSE(made->GetColumn(6)->readOnly);
    EXPECT_EQ(made->GetDataKeys().GetCount(), 9);
    // Value positions and columns are numbered differently: the yield stress is key 6, and the
    // compression index in column 4 is read from value 5 in the take-in test.
    EXPECT_EQ(made->GetDataKeys().FindKey(QStringLiteral("compression_yield_stress")), 6);
}

TEST_F(ConsolidationTest, TakeInOfTheSheets)
{
    TConsolidationData* row = Delivered();
    // Four stages in unsorted pressure order. The one at 10 has no void ratio and is dropped,
    // leaving 40, 20, 80. A cv of -1 or -1.5 is read as no value, while -0.5 stays a number.
    StoreSheet(row, QStringLiteral("A1217"),
               Sheet(Stage("40", "2.1", "-1") + Stage("20", "2.2", "-0.5") + Stage("10", nullptr, "3") +
                     Stage("80", "1.9", "-1.5") + Results("0.286", "355.2")));
    TConsolidationData* results = Delivered(QStringLiteral("a1227"));
    // A stage put in beforehand shows what an A1227 sheet does: the row ends with no stages,
    // neither this one nor the one in the sheet, but its results are still read.
    results->AddLoadingStage(TLoadingStage());
    StoreSheet(results, QStringLiteral("A1227"), Sheet(Stage("10", "2", "1") + Results("0.5", "")));
    ASSERT_TRUE(Test()->TakeInFromOriginals());
    // Document order; the stage without a void ratio left out.
    EXPECT_EQ(Pressures(row), (std::vector<double>{40, 20, 80}));
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetLoadingStage(0)->cv.GetValue()));
    EXPECT_DOUBLE_EQ(row->GetLoadingStage(1)->cv.GetValue(), -0.5);
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetLoadingStage(2)->cv.GetValue()));
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetLoadingStage(0)->cvDash.GetValue()));
    // Results are reals with the sheet's digits, held as fixed decimals and
    // shown with them.
    EXPECT_EQ(row->GetValue(5).GetType(), 3);
    // The column is set to 2 decimals, yet the cell shows all three digits of the sheet, because
    // the value keeps its own number of decimals.
    EXPECT_EQ(Test()->GetCellText(4, 0), QStringLiteral("0.286"));
    EXPECT_DOUBLE_EQ(row->GetValue(6).ToDouble(), 355.2);
    EXPECT_EQ(results->GetLoadingStageCount(), 0);
    EXPECT_DOUBLE_EQ(results->GetValue(5).ToDouble(), 0.5);
    EXPECT_TRUE(results->GetValue(6).IsEmpty());

    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
    // The row is fetched again from the reopened table, and the stage order and the missing cv
    // have to survive the file.
    TConsolidationData* read = Test()->GetRow(0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetValue(5).GetType(), 3);
    EXPECT_DOUBLE_EQ(read->GetValue(5).ToDouble(), 0.286);
    EXPECT_EQ(Pressures(read), (std::vector<double>{40, 20, 80}));
    EXPECT_DOUBLE_EQ(read->GetLoadingStage(1)->cv.GetValue(), -0.5);
    EXPECT_TRUE(quarn::IsNoValueDouble(read->GetLoadingStage(0)->cv.GetValue()));
}

TEST_F(ConsolidationTest, BadSheetsFailTheirRowOnly)
{
    std::vector<TConsolidationData*> rows;
    TLoadingStage typed;
    // A pressure no sheet contains, so it is plain afterwards whether a row's stages were
    // replaced, cleared or left alone.
    typed.cPressure = 999.0;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(Delivered());
        rows.back()->AddLoadingStage(typed);
    }
    const QByteArray good = Sheet(Stage("10", "2", "1") + Results("0.3", "100"));
    StoreSheet(rows[0], QStringLiteral("A1217"), good);
    // This sheet has stages but no results: the row fails and ends up with no stages at all, so
    // the earlier 999 is gone too.
    StoreSheet(rows[1], QStringLiteral("A1217"), Sheet(Stage("10", "2", "1")));
    StoreSheet(rows[2], QStringLiteral("A1217"), good);
    StoreSheet(rows[3], QStringLiteral("A1217"), LaboTest::Sheet(QStringLiteral("<試料/>")));
    // One failing row makes the whole call return false, yet the good row after the first bad one
    // is still read.
    EXPECT_FALSE(Test()->TakeInFromOriginals());
    EXPECT_EQ(Pressures(rows[0]), std::vector<double>{10});
    EXPECT_EQ(Pressures(rows[1]), std::vector<double>{});
    EXPECT_EQ(Pressures(rows[2]), std::vector<double>{10});
    // Without "試験情報" the stages stay.
    EXPECT_EQ(Pressures(rows[3]), std::vector<double>{999});
    // No document element: the same.
    StoreSheet(rows[2], QStringLiteral("A1217"), QByteArrayLiteral("<?xml version=\"1.0\"?><試験情報/>"));
    Test()->TakeInFromOriginals();
    EXPECT_EQ(Pressures(rows[2]), std::vector<double>{10});
}

TEST_F(ConsolidationTest, ARowWithoutItsTestReferenceIsSkippedAndNamed)
{
    // Two rows are saved, and the first also holds a stage, so skipping it must pass over its
    // nested data without harming the row that follows.
    Delivered()->AddLoadingStage(TLoadingStage());
    Delivered();
    ASSERT_TRUE(Save());
    // The saved file is changed between Save and Reopen: the first row loses its test_id element,
    // and the second stays whole.
    EditEntry(ProjectPath(), QStringLiteral("organize/consolidation_test.xml"), [](quarn::TXmlNode* root) {
        quarn::TXmlNode* row = root->FindChild(QStringLiteral("consolidation_test"))
                                   ->FindChild(QStringLiteral("data"))
                                   ->FindChild(QStringLiteral("consolidation_data"));
        for (int i = 0; i < row->GetCount(); ++i) {
            if (row->GetChild(i)->name == u"test_id")
                row->DeleteChild(i);
        }
    });
    ASSERT_TRUE(Reopen());
    // Only the second row is loaded, and the single warning has to name the table concerned.
    EXPECT_EQ(Test()->GetDataCount(), 1);
    ASSERT_EQ(organize()->GetLoadWarnings().size(), 1);
    EXPECT_TRUE(organize()->GetLoadWarnings().first().contains(QStringLiteral("consolidation_test")));
}

} // namespace
} // namespace orgtest
