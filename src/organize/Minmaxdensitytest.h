#pragma once
// The minimum and maximum density test (A1224).

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TMinMaxDensityTest : public TSimpleTest {
public:
    TMinMaxDensityTest();
    TMinMaxDensityTest(const TMinMaxDensityTest& source);
    ~TMinMaxDensityTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateMinMaxDensityTest();

} // namespace organize
