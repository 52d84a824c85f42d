#pragma once
// The Lugeon test ("B1323", "ルジオン試験"): one row per tested interval of
// a site, from a Lugeon ground-test file ("test") or a Lugeon record of a
// boring log ("bed"); see Sitetest.h for the frame it shares with the field
// permeability test.
//
// Row values: 0 site, 1 st_depth, 2 ed_depth, 3 ct_depth, 4 length (m,
// 2 decimals), 5 max_pressure (MPa, 2), 6 lugeon_value (L/min/m, 1),
// 7 co_lugeon_value (1), 8 limit_pressure (MPa, 2), 9 reject, 10 comment.

#include "organize/Sitetest.h"

namespace organize {

class TLugeonData : public TSiteTestData {
public:
    explicit TLugeonData(TBasicTest* owner);
    TLugeonData(TBasicTest* owner, const TLugeonData& source);
    std::shared_ptr<TSimpleData> Clone(TBasicTest* owner) const override;
};

class TLugeonTest : public TSiteTest {
public:
    TLugeonTest();
    TLugeonTest(const TLugeonTest& source);

    bool BuildColumns() override;
    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool BuildTestColumns() override;

    // "標題情報"/"位置情報" gives the range, "試験情報"/"試験条件" the length
    // (from the range when empty), "試験結果" the pressures and values.
    bool ReadTestFile(TSiteTestData* row) override;
    // The first Lugeon record of the row's range: its value (kind 1 to
    // "lugeon_value", else "co_lugeon_value") and critical pressure.
    bool ReadBoringLog(TSiteTestData* row, const quarn::TBoringLog& log) override;

    static constexpr int kLength = 4;
    static constexpr int kMaxPressure = 5;
    static constexpr int kLugeonValue = 6;
    static constexpr int kCoLugeonValue = 7;
    static constexpr int kLimitPressure = 8;

protected:
    std::shared_ptr<TSimpleData> MakeRow() override;
};

std::shared_ptr<TBasicTest> CreateLugeonTest();

} // namespace organize
