#pragma once
// The shear test (B0560, also B0561 and B0551): the strength constants of
// the direct box shear tests and of the torsional shear test. The test
// method follows the row's code.

#include "organize/Simpletest.h"
#include "organize/Simpletesttable.h"

#include <memory>

namespace organize {

class TShearTest : public TSimpleTest {
public:
    TShearTest();
    TShearTest(const TShearTest& source);
    ~TShearTest() override;

    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool BuildTestColumns() override;

    // The rows become copies of the other test's rows, bound to their ids.
    bool Assign(const TShearTest& other);
    // The method text of a row code ("B0560", "B0561", "B0551" in any
    // case), or the empty text.
    static QString MethodOfCode(const QString& code);

    // Keys, columns, value formats and sheet items in value order.
    static TSimpleTestTable Table();
};

std::shared_ptr<TBasicTest> CreateShearTest();

} // namespace organize
