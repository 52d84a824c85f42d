#pragma once
// The water-soluble component test (B0241).

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TWaterSolubleComponentTest : public TSimpleTest {
public:
    TWaterSolubleComponentTest();
    TWaterSolubleComponentTest(const TWaterSolubleComponentTest& source);
    ~TWaterSolubleComponentTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateWaterSolubleComponentTest();

} // namespace organize
