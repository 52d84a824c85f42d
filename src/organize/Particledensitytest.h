#pragma once
// The soil particle density test (A1202).

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TParticleDensityTest : public TSimpleTest {
public:
    TParticleDensityTest();
    TParticleDensityTest(const TParticleDensityTest& source);
    ~TParticleDensityTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateParticleDensityTest();

} // namespace organize
