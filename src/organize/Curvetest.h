#pragma once
// The edit operations that the tests with a measured curve under each row
// (compaction, consolidation, particle size) share, written once over their
// row class. The rows are the simple-test rows of the framework extended by
// the row class, so saving, loading (a damaged row is skipped and noted),
// the row order, completeness and tidying are the framework's; this adds the
// typed row access and the checked operations of the edit windows.

#include "dataio/Xmldocument.h"
#include "organize/Simpletest.h"

#include <memory>
#include <vector>

namespace organize {

// The point list under a curve row: "listName" holding one "itemName" element
// per point. Reading keeps the points in file order, skips other children and
// fails on the first point that does not read; a row without the list has no
// points.
template <class TPoint>
bool ReadCurvePoints(quarn::TXmlNode* element, const QString& listName, const QString& itemName,
                     std::vector<TPoint>& points)
{
    points.clear();
    quarn::TXmlNode* list = element->FindChild(listName);
    if (!list)
        return true;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->kind != quarn::XmlKindElement || child->name != itemName)
            continue;
        TPoint point;
        if (!point.LoadNode(child))
            return false;
        points.push_back(point);
    }
    return true;
}

template <class TPoint>
bool WriteCurvePoints(quarn::TXmlNode* element, const QString& listName, std::vector<TPoint>& points)
{
    quarn::TXmlNode* list = element->AddChild(listName);
    if (!list)
        return false;
    for (TPoint& point : points) {
        if (!point.Save(list))
            return false;
    }
    return true;
}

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
