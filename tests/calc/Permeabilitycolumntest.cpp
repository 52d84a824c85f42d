// The field and laboratory permeability columns: the geometric mean of the
// test values of the layer's rows, rejectable sources that survive a new
// row, and the values a geometric mean cannot take.

#include "Permeabilitytestsupport.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"

#include <gtest/gtest.h>
#include <limits>

namespace calctest {
namespace {

using calc::representive_permeability::TByBasicPermeabilityColumn;

// The tests put their rows in layer A, which ends at 5.0, and leave layer B, which ends at 10.0,
// without rows as the empty case.
class PermeabilityColumnTest : public PermeabilityTest {
protected:
    void SetUp() override
    {
        PermeabilityTest::SetUp();
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 5.0}, {b, 10.0}});
    }

    // Rows of the code's test in layer A with the values.
    std::vector<organize::TSimpleData*> AddRows(bool field, const std::vector<QString>& values)
    {
        std::vector<organize::TSimpleData*> rows;
        for (const QString& value : values)
            rows.push_back(field ? AddField(site, a, value) : AddRoom(site, a, value));
        return rows;
    }

    // Finds the column through the data set's current row, so a test can ask again after a
    // recalculation instead of keeping an old pointer. Null means the layer has no row, which the
    // tests assert before going on.
    TByBasicPermeabilityColumn* Column(calc::TRepresentivePermeabilityCalcObject* object, TLayer* layer, bool field)
    {
        calc::TRepresentivePermeabilityCalcData* row = RowOf(object, layer);
        if (!row)
            return nullptr;
        if (field)
            return row->GetSiteColumn();
        return row->GetRoomColumn();
    }

    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TSite* site = nullptr;
};

// The parameter is true for the field test and false for the laboratory test. Each TEST_P body
// runs once for either, so both columns have to follow the same rules.
class BothCodes : public PermeabilityColumnTest, public ::testing::WithParamInterface<bool> {};

// The values are chosen so that the kinds of mean differ: the square root of 1.0E-05 * 1.0E-07 is
// 1.0E-06, while the arithmetic mean would be 5.05E-06.
TEST_P(BothCodes, GeometricMeanOfTheLayersRows)
{
    const bool field = GetParam();
    AddRows(field, {QStringLiteral("1.0E-05"), QStringLiteral("1.0E-07")});
    // The rows exist before the data set is made, so its columns find their sources without a
    // separate recalculation.
    auto* object = AddDataSet(nullptr, true, true);
    TByBasicPermeabilityColumn* column = Column(object, a, field);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetSourceCount(), 2);
    EXPECT_NEAR(column->GetResult(), 1.0e-6, 1e-15);
    EXPECT_EQ(column->GetClassName(),
              field ? QStringLiteral("by_site_permeability") : QStringLiteral("by_room_permeability"));

    // A layer without rows: no value, and the calculation succeeds.
    TByBasicPermeabilityColumn* empty = Column(object, b, field);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSourceCount(), 0);
    // Having no sources is a valid state: success together with the no-value double. A calculation
    // that fails returns false instead, as the last test of the file shows.
    EXPECT_TRUE(empty->EnsureCalculated(true));
    EXPECT_TRUE(quarn::IsNoValueDouble(empty->GetResult()));

    // Every source rejected: no value, and the calculation succeeds.
    column->SetSourceReject(0, true);
    // Only 1.0E-07 is left. The result follows the rejection at once, with no call on the sheet in
    // between.
    EXPECT_NEAR(column->GetResult(), 1.0e-7, 1e-16);
    column->SetSourceReject(1, true);
    EXPECT_TRUE(column->EnsureCalculated(true));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
}

// Two kinds of rejection meet here. A row rejected in the test itself never becomes a source,
// while a source rejected in the column stays listed with its flag and comment and is left out of
// the mean.
TEST_P(BothCodes, RejectionsSurviveANewRowAndTestRejectedRowsStayOut)
{
    const bool field = GetParam();
    organize::TBasicTest* test = field ? FieldTest() : RoomTest();
    std::vector<organize::TSimpleData*> rows =
        AddRows(field, {QStringLiteral("1.0E-05"), QStringLiteral("2.0E-05"), QStringLiteral("3.0E-05")});
    // This comes before the data set is made, so the column starts with two sources out of three
    // rows.
    RejectInTest(test, rows[2]);
    auto* object = AddDataSet(nullptr, true, true);
    TByBasicPermeabilityColumn* column = Column(object, a, field);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetSourceCount(), 2);
    EXPECT_EQ(column->GetSource(0)->GetSourceId(), rows[0]->GetId());
    EXPECT_EQ(column->GetSource(1)->GetSourceId(), rows[1]->GetId());

    column->SetSourceReject(1, true);
    column->SetSourceComment(1, QStringLiteral("外れ値"));
    // A take-in adds a row to the layer.
    organize::TSimpleData* added =
        field ? AddField(site, a, QStringLiteral("4.0E-05")) : AddRoom(site, a, QStringLiteral("4.0E-05"));
    PSheet()->RecalculateAll();
    // The recalculation may have rebuilt the row's columns, so the pointer is fetched again before
    // use.
    column = Column(object, a, field);
    ASSERT_EQ(column->GetSourceCount(), 3);
    std::vector<int> indices;
    // The expected order is asked of the test rather than written down. Four rows lie in the layer
    // and rows[2] is rejected in the test, which leaves three ids.
    test->GetDataIndicesOfGroupLayer(WholeGroup()->GetId(), a->GetId(), true, indices);
    std::vector<int32_t> ids;
    test->GetIdsOfData(indices, ids);
    // An assertion and not an expectation, because the loop below indexes ids up to 2.
    ASSERT_EQ(ids.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(column->GetSource(i)->GetSourceId(), ids[static_cast<size_t>(i)]) << i;
    for (int i = 0; i < 3; ++i) {
        calc::TSourceData* source = column->GetSource(i);
        EXPECT_NE(source->GetSourceId(), rows[2]->GetId());
        // Flag and comment must follow the source id, not the position: only the source of rows[1]
        // carries them, and the new row starts unrejected with an empty comment.
        const bool kept = source->GetSourceId() == rows[1]->GetId();
        EXPECT_EQ(source->GetReject(), kept) << i;
        EXPECT_EQ(source->GetComment(), kept ? QStringLiteral("外れ値") : QString()) << i;
    }
    // The two sources that count are 1.0E-05 and 4.0E-05, and the square root of their product
    // 4.0E-10 is 2.0E-05.
    EXPECT_NEAR(column->GetResult(), 2.0e-5, 1e-14);
    (void)added;
}

INSTANTIATE_TEST_SUITE_P(FieldAndLaboratory, BothCodes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Field" : "Laboratory"; });

// Zero and negative numbers have no logarithm, an empty text has no value, and infinity would
// swamp the mean. Only 4.0E-06 remains, so the mean equals that value exactly as entered.
TEST_F(PermeabilityColumnTest, ValuesTheMeanCannotTakeStayOut)
{
    std::vector<organize::TSimpleData*> rows =
        AddRows(true, {QStringLiteral("4.0E-06"), QStringLiteral("0"), QStringLiteral("-1.0E-06"), QStringLiteral("")});
    organize::TSimpleData* infinite = AddField(site, a, QStringLiteral("1.0E-05"));
    const int32_t index = infinite->FindValueIndex(QStringLiteral("permeability"));
    // The row is first entered with an ordinary number, then the infinity is stored as a double
    // directly, without going through text.
    infinite->SetValue(index, quarn::TValiant(std::numeric_limits<double>::infinity()));
    auto* object = AddDataSet();
    TByBasicPermeabilityColumn* column = Column(object, a, true);
    ASSERT_NE(column, nullptr);
    // All five rows are still sources. The unusable values are skipped when the mean is taken, not
    // when the sources are collected.
    ASSERT_EQ(column->GetSourceCount(), 5);
    ASSERT_TRUE(column->EnsureCalculated(true));
    EXPECT_NEAR(column->GetResult(), 4.0e-6, 1e-16);
    EXPECT_EQ(RowOf(object, a)->GetResultText(), QStringLiteral("4.0E-06"));
}

// The laboratory column reading a test that has no "permeability" column.
class TWaterContentColumn : public calc::representive_permeability::TByRoomPermeabilityColumn {
public:
    using TByRoomPermeabilityColumn::TByRoomPermeabilityColumn;
    // Redirecting the test is enough to give the column rows in which the value it looks for does
    // not exist.
    std::shared_ptr<organize::TBasicTest> GetTest() const override
    {
        return GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1203"));
    }
};

// The same column succeeds without sources and fails once it has one, because the value column is
// only needed when there is a row to read.
TEST_F(PermeabilityColumnTest, ATestWithoutThePermeabilityColumnFailsTheCalculation)
{
    organize::TSimpleData* water = AddWaterContent(site, a, QStringLiteral("30.5"));
    ASSERT_NE(water, nullptr);
    // Built without an owning row, so no data set fills its sources; ApplySourceRows below does
    // that by hand with row 0.
    TWaterContentColumn column(nullptr, QStringLiteral("室内透水試験より"));
    // No sources: nothing to read, and no value.
    EXPECT_TRUE(column.EnsureCalculated(true));
    organize::TBasicTest* test = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1203")).get();
    EXPECT_TRUE(column.ApplySourceRows(test, {0}));
    EXPECT_FALSE(column.EnsureValueColumn());
    EXPECT_FALSE(column.EnsureCalculated(true));
    // After a failed calculation the result is the no-value double, not a leftover number.
    EXPECT_TRUE(quarn::IsNoValueDouble(column.GetResult()));
}

} // namespace
} // namespace calctest
