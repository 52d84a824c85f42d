#pragma once
// The laboratory permeability test (A1218): one value in exponent form on a
// logarithmic axis.

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TRoomPermeabilityTest : public TSimpleTest {
public:
    TRoomPermeabilityTest();
    TRoomPermeabilityTest(const TRoomPermeabilityTest& source);
    ~TRoomPermeabilityTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateRoomPermeabilityTest();

} // namespace organize
