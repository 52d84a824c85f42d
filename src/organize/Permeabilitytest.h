#pragma once
// The field permeability test ("B1314", "現場透水試験"): one row per tested
// interval of a site, from a ground-test file of the formats "B1314",
// "B1321" or "B1322" ("test") or a permeability record of a boring log
// ("bed"); see Sitetest.h for the frame it shares with the Lugeon test.
//
// Row values: 0 site, 1 st_depth, 2 ed_depth, 3 ct_depth, 4 test_method,
// 5 length (m, 2 decimals), 6 eq_waterlevel (GL m, 2), 7 permeability (m/s,
// exponent form), 8 reject, 9 comment.
//
// Depths, water levels and lengths in the method blocks and in "B1322"
// files are delivered with either sign (an interval below the ground): their
// absolute values are taken. A block's range replaces the range of
// "位置情報" only when both its depths have a value, and its length text
// only when it is not empty.
//
// A sheet of several method blocks gives a row for each, as two sheets of
// one method each would: the first row reads the first block, the next row
// (with a stored record of its own for the same file) the next. The test
// method of a row read from a "B1314" or "B1321" block names that block
// ("単孔を利用した透水試験(定常法)"), for a sheet of one block as of several.

#include "organize/Sitetest.h"

namespace organize {

class TPermeabilityData : public TSiteTestData {
public:
    explicit TPermeabilityData(TBasicTest* owner);
    TPermeabilityData(TBasicTest* owner, const TPermeabilityData& source);
    std::shared_ptr<TSimpleData> Clone(TBasicTest* owner) const override;
};

class TPermeabilityTest : public TSiteTest {
public:
    TPermeabilityTest();
    TPermeabilityTest(const TPermeabilityTest& source);

    bool BuildColumns() override;
    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool BuildTestColumns() override;

    bool ReadTestFile(TSiteTestData* row) override;
    bool ReadBoringLog(TSiteTestData* row, const quarn::TBoringLog& log) override;
    // The block of the given place among the sheet's method blocks (in the
    // order "直線勾配法", "曲線一致法", then the steady-state block).
    bool ReadSingleHoleTest(quarn::TXmlNode* test, TSiteTestData* row, int block = 0);
    bool ReadRecoveryTest(quarn::TXmlNode* test, TSiteTestData* row, int block = 0);
    bool ReadInjectionTest(quarn::TXmlNode* test, TSiteTestData* row);

    // The text of a boring-log test method code ("不明" for an unknown one).
    static QString TestMethodText(int32_t code);

    static constexpr int kTestMethod = 4;
    static constexpr int kLength = 5;
    static constexpr int kWaterLevel = 6;
    static constexpr int kPermeability = 7;

protected:
    std::shared_ptr<TSimpleData> MakeRow() override;
    // A row for each method block of a "B1314" or "B1321" sheet.
    int RowsOfSheet(quarn::TXmlNode* root) const override;
    int MostRowsOfASheet() const override;

private:
    bool ReadMethodBlock(quarn::TXmlNode* block, const QString& prefix, const QString& levelSuffix, TSiteTestData* row);
};

std::shared_ptr<TBasicTest> CreatePermeabilityTest();

} // namespace organize
