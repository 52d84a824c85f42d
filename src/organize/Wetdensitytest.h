#pragma once
// The wet density test (A1225).

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TWetDensityTest : public TSimpleTest {
public:
    TWetDensityTest();
    TWetDensityTest(const TWetDensityTest& source);
    ~TWetDensityTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateWetDensityTest();

} // namespace organize
