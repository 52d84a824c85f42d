#pragma once
// The engineering classification of geomaterials (B0051). Its limits show
// the non-plastic marker as "NP".

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TEngineeringClassification : public TSimpleTest {
public:
    TEngineeringClassification();
    TEngineeringClassification(const TEngineeringClassification& source);
    ~TEngineeringClassification() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateEngineeringClassification();

} // namespace organize
