#pragma once
// The liquid limit and plastic limit test (A1205, also the fall-cone liquid
// limit test B0142). Its limits show the non-plastic marker as "NP"; the
// take-in sets the test method from the row's code.

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TLiquidPlasticLimitTest : public TSimpleTest {
public:
    TLiquidPlasticLimitTest();
    TLiquidPlasticLimitTest(const TLiquidPlasticLimitTest& source);
    ~TLiquidPlasticLimitTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    static QString MethodOfCode(const QString& code);

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateLiquidPlasticLimitTest();

} // namespace organize
