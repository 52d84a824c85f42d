#pragma once
// The pH and electrical conductivity test (B0211, also B0212). The
// conductivity's key is stored as "e;ectrical_conductivity".

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TPhAndElectricalConductivityTest : public TSimpleTest {
public:
    TPhAndElectricalConductivityTest();
    TPhAndElectricalConductivityTest(const TPhAndElectricalConductivityTest& source);
    ~TPhAndElectricalConductivityTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreatePhAndElectricalConductivityTest();

} // namespace organize
