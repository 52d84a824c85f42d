#pragma once
// The unconfined compression table (A1216): one row per sample, one line per
// specimen with qu (kN/m²), the failure strain (%), E50 (MN/m²), the
// sensitivity ratio, the specimen number and its condition, each with its
// stress-strain curve (Uniaxialcompressiondata.h). Every value is taken as
// delivered; nothing is computed from the curves.
//
// The framework's per-row operations address lines (Linecurvetest.h); the
// edit operations (GetRow, DeleteData, ExtractData ...) address rows.

#include "organize/Linecurvetest.h"
#include "organize/Uniaxialcompressiondata.h"

#include <memory>

namespace quarn {
class TXmlNode;
}

namespace organize {

class TUniaxialCompressionTest : public TLineCurveTest<TUniaxialCompressionData> {
public:
    TUniaxialCompressionTest();
    TUniaxialCompressionTest(const TUniaxialCompressionTest& source);
    ~TUniaxialCompressionTest() override;

    bool BuildDataKeys() override;
    bool BuildTestColumns() override;
    // Appends the eight values of one more line.
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    // Every row with a stored sheet re-read from it. A sheet without
    // "試験情報", or with a specimen without "試験結果", fails its row (false
    // at the end); the other rows are read all the same.
    bool TakeInRows(const TTakeInBrought& brought) override;

    // One line and one curve per "供試体", specimen s on line s; lines beyond
    // the specimens go. A sheet without "供試体" leaves the values (and
    // empties the curves). False without "試験情報" (the row unchanged) or
    // at a specimen without "試験結果" (what was read stays).
    bool TakeInDataSheet(TUniaxialCompressionData* row, quarn::TXmlNode* root);

    // NewData on the site, refreshed: one line, reject 0.
    TUniaxialCompressionData* AppendDataForSite(int32_t siteId);

    static constexpr int kStrength = 5;
    static constexpr int kFailureStrain = 6;
    static constexpr int kE50 = 7;
    static constexpr int kSensitivityRatio = 8;
    static constexpr int kTestPieceNumber = 9;
    static constexpr int kCondition = 10;
    static constexpr int kReject = 11;
};

std::shared_ptr<TBasicTest> CreateUniaxialCompressionTest();

} // namespace organize
