#pragma once
// The workbook part (xl/workbook.xml): the sheets with their names, print
// areas and active tab, the workbook-level parts, and the containers in
// which every part of the package lives while it is open.

#include "sheet/Excelcontainer.h"
#include "sheet/Quarnexcel.h"

#include <memory>
#include <vector>

namespace quarn::excel {

class TExcelFile;
class TSheet;

class TWorkbook : public TInnerFile {
public:
    explicit TWorkbook(TExcelFile* owner);
    ~TWorkbook() override;

    void Clear() override;
    // The workbook, its relationships, every sheet and the parts they reach.
    bool Load(const QString& name, TQZipFile& zip) override;
    // workbook.xml and its relationships rebuilt, then every sheet and
    // container.
    bool Save(const QString& name, TQZipFile& zip) override;

    bool ReadSheetsAndNames(TXmlNode* workbookElement, std::vector<std::shared_ptr<TSheet>>& sheetList,
                            std::vector<TRelItem>& items, int& maxId);
    bool ReadRelationships(TXmlNode* relationshipsElement, TQZipFile& zip,
                           std::vector<std::shared_ptr<TSheet>>& sheetList, std::vector<TRelItem>& items, int& maxId);
    // name, or name + " (k)" for the smallest k from 2 that no sheet bears.
    QString UniqueSheetName(const QString& name) const;

    TExcelFile* owner = nullptr;
    TRelFile rels;
    std::vector<TRelItem> sheetRels;
    std::vector<TRelItem> partRels;
    std::vector<std::shared_ptr<TXmlNode>> definedNames;
    TCalcChain* calcChain = nullptr;
    TSharedStrings* sharedStrings = nullptr;
    TSheetFileContainer sheets;
    TChartFileContainer charts;
    TInnerFileContainer ctrlProps;
    TInnerFileContainer vmlDrawings;
    TDrawingFileContainer drawings;
    TInnerFileContainer printerSettings;
    TInnerFileContainer comments;
    TInnerFileContainer others;
    int activeTab = -1;
};

// Writes each part of the container: bytes for a part never parsed, its own
// Save otherwise. The first failure ends with false.
bool SaveContainerParts(TInnerFileContainer& container, TQZipFile& zip);

// The application properties (docProps/app.xml): sheet counts under their
// headings and the titles of the sheets and print areas.
class TApp : public TInnerFile {
public:
    // Rewrites both lists from the workbook's sheets and writes the part.
    // False, with nothing written, when the part lacks the elements or the
    // "ワークシート" heading.
    bool WriteSheetTitles(const QString& name, TQZipFile& zip, TWorkbook& workbook);
};

} // namespace quarn::excel
