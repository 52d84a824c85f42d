#pragma once
// The triaxial compression table (B0521, also the rows of B0522 to B0527):
// one row per delivered data sheet, each keeping the standard it came from
// in its code. Per row the test method text, the total-stress and
// effective-stress strength constants (c in kN/m², φ in degrees) and, for
// the first four standards, the specimens with their readings
// (Triaxialcompressiondata.h). Nothing is computed from the readings.
//
// Value positions: site 0, sample_name 1, the depths 2 to 4, test_method 5,
// the constants 6 to 13, reject 14, comment 15. The test method is shown in
// the second column, before the sample name. Rows span one line each unless
// a project file says otherwise (Linecurvetest.h).

#include "organize/Linecurvetest.h"
#include "organize/Triaxialcompressiondata.h"

#include <memory>

namespace quarn {
class TXmlNode;
}

namespace organize {

class TTriaxialCompressionTest : public TLineCurveTest<TTriaxialCompressionData> {
public:
    TTriaxialCompressionTest();
    TTriaxialCompressionTest(const TTriaxialCompressionTest& source);
    ~TTriaxialCompressionTest() override;

    bool BuildColumns() override;
    bool BuildTestColumns() override;
    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    // Every row with a stored sheet re-read by the reader of its code. A
    // sheet without "試験情報" or "強度定数" fails its row (false at the
    // end); the other rows are read all the same. A row of an unknown code,
    // or whose sheet lacks "試験情報", keeps its specimens.
    bool TakeInRows(const TTakeInBrought& brought) override;

    // B0521 to B0524: specimens and constants.
    bool ReadSpecimenSheet(TTriaxialCompressionData* row, quarn::TXmlNode* root);
    // B0525 to B0527: constants only, the total-stress ones from the group
    // named.
    bool ReadStrengthSheet(TTriaxialCompressionData* row, quarn::TXmlNode* root, const QString& totalStressGroup);

    // The method text of a row code (letters compared upper-cased), or the
    // empty text for a code of no triaxial standard.
    static QString MethodOfCode(const QString& code);

    static constexpr int kTestMethod = 5;
    static constexpr int kFirstConstant = 6;
    static constexpr int kReject = 14;
};

std::shared_ptr<TBasicTest> CreateTriaxialCompressionTest();

} // namespace organize
