#include "sheet/Excelfile.h"

#include "dataio/Zipfileio.h"
#include "document/Projectfile.h"
#include "foundation/Systemsetting.h"
#include "sheet/Exceldrawing.h"
#include "sheet/Excelsheet.h"
#include "sheet/Quarnsheet.h"

#include <QDir>

namespace quarn::excel {

bool TContentType::ReadElement(TXmlNode* child)
{
    used = false;
    const QString part = child->attributes.GetValue(QStringLiteral("PartName"));
    if (child->name == QLatin1String("Override") && !part.isEmpty()) {
        partName = part;
        contentType = child->attributes.GetValue(QStringLiteral("ContentType"));
        isOverride = true;
    } else {
        isOverride = false;
        partName = child->name;
        contentType = child->attributes.GetText();
    }
    return true;
}

void AddOverride(TXmlNode* typesElement, const QString& partName, const QString& contentType)
{
    TXmlNode* element = typesElement->AddChild(QStringLiteral("Override"));
    element->attributes.SetValue(QStringLiteral("PartName"),
                                 partName.startsWith(QLatin1Char('/')) ? partName : QLatin1Char('/') + partName);
    element->attributes.SetValue(QStringLiteral("ContentType"), contentType);
}

TExcelFile::TExcelFile() : workbook(this) {}

TExcelFile::~TExcelFile() = default;

bool TExcelFile::LoadContentTypes(TQZipFile& archive)
{
    if (!contentTypesPart.Load(QStringLiteral("[Content_Types].xml"), archive))
        return false;
    TXmlNode* types = contentTypesPart.xml.GetRoot()->FindChild(QStringLiteral("Types"));
    if (!types)
        return false;
    for (int i = 0; i < types->GetCount(); ++i) {
        TContentType record;
        record.ReadElement(types->GetChild(i));
        contentTypes.push_back(record);
    }
    return true;
}

bool TExcelFile::MarkOverrideUsed(const QString& partName)
{
    for (TContentType& record : contentTypes) {
        if (record.isOverride && record.partName == partName) {
            record.used = true;
            return true;
        }
    }
    return false;
}

QString TExcelFile::FindContentType(const QString& fileName, const QString& folder) const
{
    for (const TContentType& record : contentTypes) {
        if (!record.isOverride || record.partName.isEmpty())
            continue;
        const QStringList segments = record.partName.split(QLatin1Char('/'));
        if (segments.last() != fileName)
            continue;
        if (folder.isEmpty() || (segments.size() >= 2 && segments.at(segments.size() - 2) == folder))
            return record.contentType;
    }
    return {};
}

bool TExcelFile::SaveContentTypes(TQZipFile& newZip)
{
    TXmlNode* types = contentTypesPart.xml.GetRoot()->FindChild(QStringLiteral("Types"));
    if (!types)
        return false;
    types->ClearChildren();
    for (const TContentType& record : contentTypes) {
        if (!record.isOverride) {
            types->AddChild(record.partName)->attributes.SetText(record.contentType);
        } else if (!record.used) {
            AddOverride(types, record.partName, record.contentType);
            // A part that cannot be copied would leave an Override naming
            // nothing in a workbook reported as saved: the save fails instead.
            if (!CopyEntry(record.partName, newZip))
                return false;
        }
    }
    // A generated Override without a content type (the template has no part
    // of that kind to take it from) would make the package invalid; the part
    // is then left to the Defaults.
    auto addGenerated = [types](const QString& partName, const QString& contentType) {
        if (!contentType.isEmpty())
            AddOverride(types, partName, contentType);
    };
    addGenerated(QStringLiteral("xl/workbook.xml"), FindContentType(QStringLiteral("workbook.xml")));
    const QString ws = FindContentType(QStringLiteral("sheet1.xml"), QStringLiteral("worksheets"));
    const QString cs = FindContentType(QStringLiteral("sheet1.xml"), QStringLiteral("chartsheets"));
    for (int i = 0; i < workbook.sheets.Count(); ++i) {
        const TSheet* sheet = workbook.sheets.GetSheet(i);
        // A sheet element that no relationship reached was never loaded and
        // is written nowhere.
        if (!sheet || sheet->entryName.isEmpty())
            continue;
        addGenerated(sheet->entryName, sheet->isChartsheet ? cs : ws);
    }
    const QString chart = FindContentType(QStringLiteral("chart1.xml"));
    const QString ctrl = FindContentType(QStringLiteral("ctrlProp1.xml"));
    const QString drawing = FindContentType(QStringLiteral("drawing1.xml"));
    const QString comment = FindContentType(QStringLiteral("comments1.xml"));
    for (int i = 0; i < workbook.sheets.Count(); ++i) {
        const TSheet* sheet = workbook.sheets.GetSheet(i);
        if (!sheet)
            continue;
        if (const TDrawing* d = workbook.drawings.GetDrawing(sheet->drawingItem.index)) {
            addGenerated(d->entryName, drawing);
            for (const TRelItem& item : d->chartRels) {
                if (item.index >= 0 && item.index < workbook.charts.Count())
                    addGenerated(workbook.charts.GetFile(item.index)->entryName, chart);
            }
        }
        for (const TRelItem& item : sheet->ctrlPropItems) {
            if (item.index >= 0 && item.index < workbook.ctrlProps.Count())
                addGenerated(workbook.ctrlProps.GetFile(item.index)->entryName, ctrl);
        }
        const int c = sheet->commentsItem.index;
        if (c >= 0 && c < workbook.comments.Count())
            addGenerated(workbook.comments.GetFile(c)->entryName, comment);
    }
    if (workbook.calcChain && workbook.calcChain->IsLoaded())
        addGenerated(QStringLiteral("xl/calcChain.xml"), FindContentType(QStringLiteral("calcChain.xml")));
    if (workbook.sharedStrings && workbook.sharedStrings->IsLoaded())
        addGenerated(QStringLiteral("xl/sharedStrings.xml"), FindContentType(QStringLiteral("sharedStrings.xml")));
    // An Override must name a part the package holds: a template without a
    // theme (or styles) gets none instead of one pointing at nothing.
    auto holdsPart = [this](const QString& entry) {
        for (const auto& part : workbook.others.files) {
            if (part->entryName == entry)
                return true;
        }
        return false;
    };
    if (holdsPart(QStringLiteral("xl/styles.xml")))
        addGenerated(QStringLiteral("xl/styles.xml"), FindContentType(QStringLiteral("styles.xml")));
    if (holdsPart(QStringLiteral("xl/theme/theme1.xml")))
        addGenerated(QStringLiteral("xl/theme/theme1.xml"), FindContentType(QStringLiteral("theme1.xml")));
    addGenerated(QStringLiteral("docProps/app.xml"), FindContentType(QStringLiteral("app.xml")));
    return contentTypesPart.Save(QStringLiteral("[Content_Types].xml"), newZip);
}

bool TExcelFile::LoadApp(TQZipFile& archive)
{
    if (!app.Load(QStringLiteral("docProps/app.xml"), archive))
        return false;
    MarkOverrideUsed(QStringLiteral("/docProps/app.xml"));
    return true;
}

bool TExcelFile::LoadWorkbook(TQZipFile& archive)
{
    if (!MarkOverrideUsed(QStringLiteral("/xl/workbook.xml")))
        return false;
    return workbook.Load(QStringLiteral("xl/workbook.xml"), archive);
}

bool TExcelFile::SaveWorkbook(TQZipFile& newZip)
{
    return workbook.Save(QStringLiteral("xl/workbook.xml"), newZip);
}

bool TExcelFile::CopyEntry(const QString& entryName, TQZipFile& newZip)
{
    if (entryName.isEmpty())
        return false;
    QString name = entryName;
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    if (name.isEmpty())
        return false;
    TQZipFileStream entry;
    if (!entry.ReadFromZip(name, source))
        return false;
    return entry.WriteToZip(name, newZip);
}

bool TExcelFile::Open(const QString& path, bool writable)
{
    Q_UNUSED(writable);
    auto archive = std::make_shared<TZipFileIo>();
    bool ok = false;
    try {
        // A template that is missing, not a zip or truncated answers false
        // here; nothing throws out of an open.
        if (archive->Open(path, 1)) {
            // Every part is read while the archive stays open.
            archive->HoldArchiveOpen(true);
            contentTypes.clear();
            app.Clear();
            workbook.Clear();
            TQZipFile wrapper(archive);
            if (!LoadContentTypes(wrapper) || !LoadApp(wrapper) || !LoadWorkbook(wrapper))
                RaisePackageFailure();
            archive->Close(false);
            source = wrapper;
            source.name = path;
            ok = true;
        }
    } catch (...) {
        ok = false;
    }
    archive->Close(false);
    zip = archive;
    return ok;
}

bool TExcelFile::Save(const QString& path)
{
    if (!source.GetZip() || source.name.isEmpty())
        return false;
    TZipFileIo* templateArchive = source.GetZip();
    bool ok = false;
    try {
        // The parts this editor does not rewrite come from the template file
        // again; a template gone since the open fails the save here, before
        // anything is written.
        if (templateArchive->Open(source.name, 1)) {
            templateArchive->HoldArchiveOpen(true);
            auto written = std::make_shared<TZipFileIo>();
            // A project "book.gxr" beside the workbook backs up to "book.bak"
            // too: its backup is the program's, kept without a word.
            written->otherKindEntries = ProjectFileEntries();
            TQZipFile newZip(written);
            if (!CopyEntry(QStringLiteral("_rels/.rels"), newZip) ||
                !app.WriteSheetTitles(QStringLiteral("docProps/app.xml"), newZip, workbook) || !SaveWorkbook(newZip) ||
                !SaveContentTypes(newZip))
                RaisePackageFailure();
            templateArchive->Close(false);
            // The archive layer writes through a temporary file beside the
            // target, keeps the previous file as its ".bak" and, on any
            // failure, removes the temporary file and leaves both untouched.
            ok = written->Save(path, true);
        }
    } catch (...) {
        ok = false;
    }
    templateArchive->Close(false);
    return ok;
}

QString WorkbookTemplatePath()
{
    return QDir(GetSystemFolders().shippedData).filePath(QStringLiteral("src.xlsx"));
}

ecWorkbookSaveResult SaveTableToWorkbook(const TSheetTable& table, const QString& fileName)
{
    TExcelFile package;
    if (!package.Open(WorkbookTemplatePath()))
        return wsTemplateFailed;
    TSheet* sheet = package.workbook.sheets.GetSheet(0);
    if (!sheet || !sheet->WriteTable(table, nullptr))
        return wsSheetFailed;
    return package.Save(fileName) ? wsSaved : wsSaveFailed;
}

} // namespace quarn::excel
