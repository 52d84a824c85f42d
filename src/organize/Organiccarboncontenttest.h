#pragma once
// The organic carbon content test (B0231); keys stored as spelled
// ("inorganize_cabon_content" ...).

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TOrganicCarbonContentTest : public TSimpleTest {
public:
    TOrganicCarbonContentTest();
    TOrganicCarbonContentTest(const TOrganicCarbonContentTest& source);
    ~TOrganicCarbonContentTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateOrganicCarbonContentTest();

} // namespace organize
