#pragma once
// A drawing part (xl/drawings/drawingN.xml) with its relationships: the
// parts it reaches are carried as bytes, charts in the workbook's charts
// container and everything else in its others container.

#include "sheet/Quarnexcel.h"

#include <vector>

namespace quarn::excel {

class TExcelFile;
class TSheet;

class TDrawing : public TInnerFile {
public:
    TDrawing(TExcelFile* owner, TSheet* sheet);

    // Forgets the relationship items; the documents stay.
    void Clear() override;
    // Loads the drawing and, when it has a relationships part, the parts it
    // names. A relationships part without a usable Relationship, or with an
    // id that is not "rId" and a positive number, fails the load; a target
    // missing from the archive is dropped.
    bool Load(const QString& name, TQZipFile& zip) override;
    // The drawing, then its rebuilt relationships (charts first).
    bool Save(const QString& name, TQZipFile& zip) override;
    // A copy numbered number, its charts copied under the next chart
    // numbers, its other parts shared.
    bool CopyFile(const TDrawing& source, int number);

    void AddChartRel(const TRelItem& item);
    void AddOtherRel(const TRelItem& item);

    TExcelFile* owner = nullptr;
    TSheet* sheet = nullptr;
    TRelFile rels;
    std::vector<TRelItem> chartRels;
    std::vector<TRelItem> otherRels;
};

} // namespace quarn::excel
