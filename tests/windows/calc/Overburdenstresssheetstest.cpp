// The overburden stress sheets' fill, check and write-back: references
// travel through the cells' marks, an unmarked empty saturated weight is
// derived, and a remark survives a page change.

#include "../../calc/Overburdentestsupport.h"

#include "document/Layer.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgrid.h"
#include "windows/calc/Overburdenstresssheets.h"

namespace {

using calc::TOverburdenStressCalcData;
using calc::TOverburdenStressCalcObject;
namespace sheets = overburdensheets;

// The first data row below the headers of the layer sheet. A sheet with n layers has kFirst + n
// rows.
constexpr int kFirst = sheets::kLayerFixedRows;

// The tests play the part of the page around the sheets: fill a grid from a location, change
// cells, check, write back, then read the location and the redrawn grid. No window is shown, and
// SetCells stands in for typing. A test may fill the same grid several times, so a fill must leave
// nothing of the earlier contents behind.
class OverburdenSheetsTest : public calctest::OverburdenTest {
protected:
    void SetUp() override
    {
        calctest::OverburdenTest::SetUp();
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        object = AddStressSet();
        sheets::SetupLayerSheet(&layers);
        sheets::SetupCommonSheet(&points);
    }
    // A typed position: (lower depth, wet weight) per entry, water at 1.0.
    TOverburdenStressCalcData* Position(const std::vector<std::pair<double, double>>& entries)
    {
        auto* row = dynamic_cast<TOverburdenStressCalcData*>(
            object->FindDataById(object->AddPositionData(QStringLiteral("P"))));
        row->SetWaterLevel(quarn::TDepth(1.0));
        for (const auto& [lower, wet] : entries) {
            auto entry = calctest::TypedEntry(row, lower, wet);
            // The number is taken before the entry is added, hence the + 1: the first is L1, the
            // second L2. The depth-point test relies on these names.
            entry->SetLayerName(QStringLiteral("L%1").arg(row->GetLayerCount() + 1));
            row->AddLayer(entry);
        }
        // Calculated once all entries are in, so the values cover the whole column of layers.
        row->CalculateColumns(false);
        return row;
    }

    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TOverburdenStressCalcObject* object = nullptr;
    TAdvStringGrid layers;
    TAdvStringGrid points;
};

TEST_F(OverburdenSheetsTest, AFilledSheetWritesBackTheSameLocation)
{
    TSite* site = SiteWithLayers(QStringLiteral("No.1"), {{a, 2.0}, {b, 5.0}}, 1.0);
    auto* row = dynamic_cast<TOverburdenStressCalcData*>(object->FindDataById(object->BuildLayersFromSite(site->GetId())));
    ASSERT_NE(row, nullptr);
    // Wet weights of 17.0 and 18.0 for A and B. The first gives the 18.0 (17.0 + 1.0) and 8.0
    // (18.0 − 10.0) expected in columns 5 and 6 below.
    for (int i = 0; i < row->GetLayerCount(); ++i)
        row->GetLayer(i)->SetUserUnitWeight(17.0 + i);
    row->CalculateColumns(false);
    // Taken after the recalculation; an earlier snapshot would miss the new weights and the
    // comparison after the write-back would fail.
    const QString before = row->StressSnapshot();

    sheets::FillLayerSheet(&layers, row);
    ASSERT_EQ(layers.RowCount(), kFirst + 2);
    EXPECT_EQ(layers.Cells(4, 0), QStringLiteral("単位体積重量(kN/㎥)"));
    EXPECT_EQ(layers.Cells(6, 1), QStringLiteral("水中γt3"));
    EXPECT_EQ(layers.Cells(1, kFirst), QStringLiteral("A"));
    EXPECT_EQ(sheets::MarkedId(&layers, 1, kFirst), a->GetId());
    EXPECT_FALSE(quarn::IsNoValue(sheets::MarkedId(&layers, 2, kFirst))) << "the boundary's id";
    // "false" in the comment of column 5 says that the saturated weight is not the user's. Without
    // it the shown 18.0 would be written back as a typed value.
    EXPECT_EQ(quarn::advstringgrid::GetCellComment(&layers, 5, kFirst), QStringLiteral("false"));
    EXPECT_EQ(layers.Cells(5, kFirst), QStringLiteral("18.0")) << "wet + 1.0";
    EXPECT_EQ(layers.Cells(6, kFirst), QStringLiteral("8.0")) << "saturated − 10.0";

    ASSERT_TRUE(sheets::IsLayerSheetValid(&layers, row));
    sheets::ApplyLayerSheet(&layers, row, true);
    EXPECT_EQ(row->StressSnapshot(), before);
    ASSERT_EQ(row->GetLayerCount(), 2);
    EXPECT_EQ(row->GetLayer(1)->GetLayerId(), b->GetId());
    EXPECT_FALSE(quarn::IsNoValue(row->GetLayer(1)->GetLayerDepthId()));
}

TEST_F(OverburdenSheetsTest, AnUnmarkedEmptySaturatedWeightIsDerived)
{
    TOverburdenStressCalcData* row = Position({{2.0, 17.0}});
    sheets::FillLayerSheet(&layers, row);
    // A row inserted or pasted below carries no marks; its column 5 is
    // empty, another row's typed saturated weight stays the user's.
    layers.SetRowCount(kFirst + 3);
    // Both new rows get the same name and wet weight, and differ in column 5: empty in the first,
    // 20.5 in the second. The first must come out as 18.0 + 1.0 = 19.0, the second as typed.
    for (int r : {kFirst + 1, kFirst + 2}) {
        layers.SetCells(1, r, QStringLiteral("B"));
        layers.SetCells(4, r, QStringLiteral("18.0"));
    }
    // With the 2.00 already filled in, the lower depths are 2.00, 4.00 and 6.00. The inserted
    // layer thus lies wholly below the water level of 1.0.
    layers.SetCells(2, kFirst + 1, QStringLiteral("4.00"));
    layers.SetCells(2, kFirst + 2, QStringLiteral("6.00"));
    layers.SetCells(5, kFirst + 2, QStringLiteral("20.5"));

    sheets::ApplyLayerSheet(&layers, row, false);
    ASSERT_EQ(row->GetLayerCount(), 3);
    const auto* inserted = row->GetLayer(1);
    EXPECT_FALSE(inserted->IsUserSaturatedWeight());
    EXPECT_DOUBLE_EQ(inserted->GetSaturatedWeight(), 19.0);
    EXPECT_FALSE(quarn::IsNoValueDouble(inserted->GetValidStress())) << "below the water the stress needs γt2";
    EXPECT_TRUE(row->GetLayer(2)->IsUserSaturatedWeight());
    EXPECT_DOUBLE_EQ(row->GetLayer(2)->GetSaturatedWeight(), 20.5);
    // The redraw marks the derived one.
    EXPECT_EQ(layers.Cells(5, kFirst + 1), QStringLiteral("19.0"));
    EXPECT_EQ(quarn::advstringgrid::GetCellComment(&layers, 5, kFirst + 1), QStringLiteral("false"));
    EXPECT_TRUE(quarn::advstringgrid::GetCellComment(&layers, 5, kFirst + 2).isEmpty());

    // A refill keeps the typed one unmarked.
    sheets::FillLayerSheet(&layers, row);
    EXPECT_EQ(layers.Cells(5, kFirst + 2), QStringLiteral("20.5"));
    EXPECT_TRUE(quarn::advstringgrid::GetCellComment(&layers, 5, kFirst + 2).isEmpty());
}

TEST_F(OverburdenSheetsTest, MarksThatAreNoIntegerGiveNoReference)
{
    TOverburdenStressCalcData* row = Position({{2.0, 17.0}});
    sheets::FillLayerSheet(&layers, row);
    // "1x" begins with a digit, so a reader that stops at the first bad character would link the
    // row to layer 1.
    quarn::advstringgrid::SetCellColorComment(&layers, 1, kFirst, QStringLiteral("1x"), sheets::kMarkColor);
    quarn::advstringgrid::SetCellColorComment(&layers, 5, kFirst, QStringLiteral("7"), sheets::kMarkColor);
    sheets::ApplyLayerSheet(&layers, row, true);
    ASSERT_EQ(row->GetLayerCount(), 1);
    EXPECT_TRUE(quarn::IsNoValue(row->GetLayer(0)->GetLayerId()));
    EXPECT_TRUE(row->GetLayer(0)->IsUserSaturatedWeight()) << "only \"false\" means derived";
}

TEST_F(OverburdenSheetsTest, TheCheckBeforeLeavingTheLayerPage)
{
    TOverburdenStressCalcData* row = Position({{2.0, 17.0}, {4.0, 18.0}});
    sheets::FillLayerSheet(&layers, row);
    EXPECT_TRUE(sheets::IsLayerSheetValid(&layers, row));
    // No location counts as not valid, so a caller needs no check of its own before asking.
    EXPECT_FALSE(sheets::IsLayerSheetValid(&layers, nullptr));

    struct Case {
        const char* what;
        int col;
        int row;
        const char* text;
    };
    // Every case spoils one cell of a sheet with lower depths 2.00 and 4.00. Typing 2.00 or 1.00
    // into the second row, for instance, makes the depths equal or falling.
    for (const Case& c : {Case{"equal depths", 2, kFirst + 1, "2.00"}, Case{"a falling depth", 2, kFirst + 1, "1.00"},
                          Case{"no depth", 2, kFirst, ""}, Case{"a wet weight that is no number", 4, kFirst, "x"},
                          Case{"no saturated weight", 5, kFirst + 1, ""}}) {
        // Filling again undoes the cell of the case before, so each failure has a single cause.
        sheets::FillLayerSheet(&layers, row);
        layers.SetCells(c.col, c.row, QString::fromUtf8(c.text));
        EXPECT_FALSE(sheets::IsLayerSheetValid(&layers, row)) << c.what;
    }
    // A row holding only a name fails; blank rows do not count.
    sheets::FillLayerSheet(&layers, row);
    // Two filled rows and two blank ones. The name then goes into the last row, so the check has
    // to look past the blank row above it.
    layers.SetRowCount(kFirst + 4);
    EXPECT_TRUE(sheets::IsLayerSheetValid(&layers, row));
    layers.SetCells(1, kFirst + 3, QStringLiteral("C"));
    EXPECT_FALSE(sheets::IsLayerSheetValid(&layers, row));
}

TEST_F(OverburdenSheetsTest, DepthPointsKeepTheirRemarks)
{
    TOverburdenStressCalcData* row = Position({{2.0, 17.0}, {4.0, 18.0}});
    sheets::FillCommonSheet(&points, row);
    EXPECT_EQ(points.RowCount(), sheets::kCommonFixedRows + 1) << "one empty row";
    points.SetRowCount(sheets::kCommonFixedRows + 3);
    // Row 1 gets a depth and a remark, row 2 a remark without a depth, and row 3 stays blank.
    points.SetCells(1, 1, QStringLiteral("3.00"));
    points.SetCells(5, 1, QStringLiteral("基礎底面"));
    points.SetCells(5, 2, QStringLiteral("深度なし"));
    sheets::ApplyCommonSheet(&points, row, false);
    // While the page stays open the blank row counts as an entry too, so there are three.
    ASSERT_EQ(row->GetEntryCount(), 3);
    // 3.00 lies between the lower depths 2.0 and 4.0, so the point falls in the second layer.
    EXPECT_EQ(points.Cells(2, 1), QStringLiteral("L2"));
    EXPECT_FALSE(points.Cells(3, 1).isEmpty());

    // Leaving the page keeps rows with text only; coming back shows them.
    sheets::ApplyCommonSheet(&points, row, true);
    // The blank third row is dropped, while row 2 is kept for its remark alone.
    ASSERT_EQ(row->GetEntryCount(), 2);
    sheets::FillCommonSheet(&points, row);
    EXPECT_EQ(points.Cells(5, 1), QStringLiteral("基礎底面"));
    EXPECT_EQ(points.Cells(5, 2), QStringLiteral("深度なし"));
    EXPECT_TRUE(points.Cells(3, 2).isEmpty()) << "an empty depth shows no stresses";
    // Without a location: header and one empty row, nothing written.
    sheets::FillLayerSheet(&layers, nullptr);
    EXPECT_EQ(layers.RowCount(), kFirst + 1);
    // Nothing can be read back here; the call itself is the check that a null location is
    // accepted.
    sheets::ApplyLayerSheet(&layers, nullptr, false);
}

} // namespace
