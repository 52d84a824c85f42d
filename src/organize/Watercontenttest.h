#pragma once
// The water content test (A1203).

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TWaterContentTest : public TSimpleTest {
public:
    TWaterContentTest();
    TWaterContentTest(const TWaterContentTest& source);
    ~TWaterContentTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateWaterContentTest();

} // namespace organize
