#pragma once
// The shrinkage constant test (A1209). The ratio's key is stored as
// "shtinkage_ratio".

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TShrinkageConstantTest : public TSimpleTest {
public:
    TShrinkageConstantTest();
    TShrinkageConstantTest(const TShrinkageConstantTest& source);
    ~TShrinkageConstantTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateShrinkageConstantTest();

} // namespace organize
