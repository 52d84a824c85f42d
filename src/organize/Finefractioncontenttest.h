#pragma once
// The fine fraction content test (A1223). The value is saved under the
// caption "細粒分含有率", not under its data key.

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TFineFractionContentTest : public TSimpleTest {
public:
    TFineFractionContentTest();
    TFineFractionContentTest(const TFineFractionContentTest& source);
    ~TFineFractionContentTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateFineFractionContentTest();

} // namespace organize
