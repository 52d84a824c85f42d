#pragma once
// The water retention test (B0151).

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TWaterRetentionTest : public TSimpleTest {
public:
    TWaterRetentionTest();
    TWaterRetentionTest(const TWaterRetentionTest& source);
    ~TWaterRetentionTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateWaterRetentionTest();

} // namespace organize
