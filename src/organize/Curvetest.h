#pragma once
// The edit operations that the tests with a measured curve under each row
// (compaction, consolidation, particle size) share, written once over their
// row class. The rows are the simple-test rows of the framework extended by
// the row class, so saving, loading (a damaged row is skipped and noted),
// the row order, completeness and tidying are the framework's; this adds the
// typed row access and the checked operations of the edit windows.

#include "organize/Simpletest.h"

#include <memory>
#include <vector>

namespace organize {

template <class TRow> class TCurveTest : public TSimpleTest {
public:
    using TSimpleTest::TSimpleTest;
    TCurveTest(const TCurveTest& source) : TSimpleTest(source) {}

    // Null for an index out of range.
    TRow* GetRow(int rowIndex) const { return dynamic_cast<TRow*>(GetSimpleData(rowIndex)); }

    // The rows become copies of the other test's rows (same ids, curves
    // copied), bound to their ids again.
    bool Assign(const TCurveTest& other)
    {
        if (&other == this)
            return true;
        ClearDataList();
        CopyDataFrom(other);
        ReattachData();
        return true;
    }

    // The rows at the indices go behind the others, in the order given. A
    // repeated or unknown index changes nothing and gives false.
    bool ExtractData(const std::vector<int>& rowIndices)
    {
        std::vector<bool> seen(static_cast<size_t>(GetDataCount()), false);
        for (int index : rowIndices) {
            if (!IsValidRow(index) || seen[static_cast<size_t>(index)])
                return false;
            seen[static_cast<size_t>(index)] = true;
        }
        return MoveDataToEnd(rowIndices);
    }

protected:
    std::shared_ptr<TSimpleData> MakeRow() override { return std::make_shared<TRow>(this); }
};

} // namespace organize
