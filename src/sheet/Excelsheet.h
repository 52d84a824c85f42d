#pragma once
// A sheet part (xl/worksheets/sheetN.xml or xl/chartsheets/sheetN.xml) with
// its relationships, and the writer that fills a worksheet from a sheet
// table.

#include "sheet/Quarnexcel.h"

#include <vector>

namespace quarn {
class TSheetTable;
}

namespace quarn::excel {

class TExcelFile;
class TWorkbook;

class TSheet : public TInnerFile {
public:
    explicit TSheet(TExcelFile* owner);

    // Document, print area and relationships emptied; the name stays.
    void Clear() override;
    // Loads the sheet and the parts its relationships name (bytes only; a
    // drawing with its own parts). A relationships part without a usable
    // Relationship, or an id that is not "rId" and a positive number, fails
    // the load. A part that cannot be read is dropped.
    bool Load(const QString& name, TQZipFile& zip) override;
    // The sheet, then its rebuilt relationships when it has any.
    bool Save(const QString& name, TQZipFile& zip) override;
    virtual void ClearRelations();

    // Renames, rewriting the references of parsed charts.
    void SetName(const QString& newName);
    // A copy with the next sheet number, a unique name and copies of its
    // related parts (TSheetFileContainer::Duplicate).
    bool CopyFile(const TSheet& source, int number);

    void AddCtrlPropItem(const TRelItem& item);
    void AddOtherItem(const TRelItem& item);
    int CtrlPropItemCount() const { return int(ctrlPropItems.size()); }
    const TRelItem& CtrlPropItem(int index) const { return ctrlPropItems[size_t(index)]; }

    // Replaces the worksheet's columns, rows and merged ranges by the table:
    // every non-empty, uncovered cell as an inline text cell ("str"). Widths
    // are in hundredths of a character; missing ones (or none) count as
    // 1000. False, with the document unchanged, without a "worksheet" or
    // "sheetData" element or for a table past the sheet limits.
    bool WriteTable(const TSheetTable& table, const std::vector<int>* columnWidths = nullptr);

    TWorkbook* Workbook() const;

    TExcelFile* owner = nullptr;
    int isChartsheet = 0;
    QString name;
    TRelFile rels;
    std::vector<TRelItem> ctrlPropItems;
    TRelItem vmlDrawingItem;
    TRelItem drawingItem;
    TRelItem printerSettingsItem;
    TRelItem commentsItem;
    std::vector<TRelItem> otherItems;
    QString printArea;
};

// A cell text in the form a workbook carries it: characters that XML cannot
// hold as "_xHHHH_", and an underscore that would begin such an escape as
// "_x005F_".
QString EscapeCellText(const QString& text);

} // namespace quarn::excel
