#pragma once
// The workbook package editor: opens a template workbook, holds every part
// it knows in memory, lets the writers change them, and saves a new archive
// through a temporary file, the previous file kept as its ".bak". Parts it
// does not handle are copied unchanged from the template.
//
// Neither Open nor Save throws. A failed open leaves a partial load that only
// another Open or destruction may follow; a failed save leaves the target and
// its ".bak" as they were and no temporary file.

#include "sheet/Excelworkbook.h"
#include "sheet/Quarnexcel.h"

#include <memory>
#include <vector>

namespace quarn {
class TSheetTable;
class TZipFileIo;
} // namespace quarn

namespace quarn::excel {

// One child of [Content_Types].xml.
struct TContentType {
    // Override: its PartName (with the leading "/"); other elements: the
    // element name.
    QString partName;
    // Override: its ContentType; other elements: the raw attribute text.
    QString contentType;
    bool used = false;
    bool isOverride = true;

    bool ReadElement(TXmlNode* child);
};

// Appends an Override, "/" put in front of the part name when missing.
void AddOverride(TXmlNode* typesElement, const QString& partName, const QString& contentType);

class TExcelFile {
public:
    TExcelFile();
    TExcelFile(const TExcelFile&) = delete;
    TExcelFile& operator=(const TExcelFile&) = delete;
    ~TExcelFile();

    // The template is only read; writable has no effect on this platform.
    bool Open(const QString& path, bool writable = false);
    bool Save(const QString& path);

    bool LoadContentTypes(TQZipFile& zip);
    bool MarkOverrideUsed(const QString& partName);
    QString FindContentType(const QString& fileName, const QString& folder = QString()) const;
    bool SaveContentTypes(TQZipFile& newZip);
    bool LoadApp(TQZipFile& zip);
    bool LoadWorkbook(TQZipFile& zip);
    bool SaveWorkbook(TQZipFile& newZip);
    bool CopyEntry(const QString& entryName, TQZipFile& newZip);

    std::shared_ptr<TZipFileIo> zip;
    TQZipFile source;
    std::vector<TContentType> contentTypes;
    TInnerFile contentTypesPart;
    TApp app;
    TWorkbook workbook;
};

enum ecWorkbookSaveResult {
    wsSaved,
    wsTemplateFailed,
    wsSheetFailed,
    wsSaveFailed,
};

// The template's file name inside the shipped data folder.
QString WorkbookTemplatePath();

// Opens the shipped template "src.xlsx", writes the table into its first
// worksheet (default widths) and saves the package as fileName. Shows
// nothing; answers the step that failed.
ecWorkbookSaveResult SaveTableToWorkbook(const TSheetTable& table, const QString& fileName);

} // namespace quarn::excel
