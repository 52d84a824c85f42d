#pragma once
// The cone index test of compacted soil (A1228); keys stored as spelled
// ("tanpings", "penetoration_resistance").

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TRoomCornIndexTest : public TSimpleTest {
public:
    TRoomCornIndexTest();
    TRoomCornIndexTest(const TRoomCornIndexTest& source);
    ~TRoomCornIndexTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateRoomCornIndexTest();

} // namespace organize
