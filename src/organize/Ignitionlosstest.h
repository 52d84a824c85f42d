#pragma once
// The ignition loss test (A1226).

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TIgnitionLossTest : public TSimpleTest {
public:
    TIgnitionLossTest();
    TIgnitionLossTest(const TIgnitionLossTest& source);
    ~TIgnitionLossTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateIgnitionLossTest();

} // namespace organize
