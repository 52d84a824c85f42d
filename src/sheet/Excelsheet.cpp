/*
 * Loads, saves and copies a sheet together with the parts it relates to, and fills its document
 * from a table. Load files each related part in the workbook container for its kind and keeps the
 * id and index; Save rebuilds the relationships from those items. CopyFile makes new parts for the
 * sheet, except for those in otherItems, which stay shared. WriteTable changes only the parsed
 * document in memory, so its result reaches an archive with a later Save.
 */
#include "sheet/Excelsheet.h"

#include "sheet/Exceldrawing.h"
#include "sheet/Excelfile.h"
#include "sheet/Excelworkbook.h"
#include "sheet/Quarnsheet.h"
#include "values/Numformat.h"

namespace quarn::excel {

TSheet::TSheet(TExcelFile* owner_) : owner(owner_)
{
    // These four items exist even when the sheet has no such part, so they are tied to rels here;
    // list items get the pointer when they are added.
    vmlDrawingItem.rels = &rels;
    drawingItem.rels = &rels;
    printerSettingsItem.rels = &rels;
    commentsItem.rels = &rels;
}

TWorkbook* TSheet::Workbook() const
{
    return owner ? &owner->workbook : nullptr;
}

void TSheet::Clear()
{
    TInnerFile::Clear();
    printArea.clear();
    ClearRelations();
}

void TSheet::ClearRelations()
{
    // Only this sheet's references go; the parts stay in the workbook's containers, where other
    // items may use their indices. A lastId of 0 tells Save that there is no relationships part to
    // write.
    rels.xml.GetRoot()->ClearChildren();
    rels.lastId = 0;
    ctrlPropItems.clear();
    otherItems.clear();
    vmlDrawingItem = TRelItem();
    drawingItem = TRelItem();
    printerSettingsItem = TRelItem();
    commentsItem = TRelItem();
}

void TSheet::SetName(const QString& newName)
{
    // The charts are rewritten while name still holds the old name, which the search needs. A
    // sheet named for the first time has no earlier name to look for. The rename covers the charts
    // of the whole workbook, since a chart on another sheet can refer to this one.
    if (!name.isEmpty() && owner)
        owner->workbook.charts.RenameSheet(newName, name);
    name = newName;
}

bool TSheet::Load(const QString& entry, TQZipFile& zip)
{
    // Cleared before anything is read, so that loading again does not add to the items of the
    // previous load.
    ClearRelations();
    if (!TInnerFile::Load(entry, zip))
        return false;
    const QString relsPath = RelsPathOf(entry);
    if (!zip.Contains(relsPath))
        return true;
    if (!rels.Load(relsPath, zip))
        return false;
    if (!owner)
        return false;
    TWorkbook& workbook = owner->workbook;
    return rels.ReadEachRelationship([&](int id, const QString& type, const QString& kind, const QString& path) {
        if (kind == QLatin1String("drawing")) {
            auto drawing = std::make_shared<TDrawing>(owner, this);
            drawing->entryName = path;
            drawing->relationshipType = type;
            // The return leaves only the callback, so a drawing that cannot be loaded loses its
            // relationship without failing the sheet. The drawing loads its own charts and
            // pictures here, before it enters the container.
            if (!drawing->Load(path, zip))
                return;
            owner->MarkOverrideUsed(QLatin1Char('/') + path);
            drawingItem = TRelItem(id, workbook.drawings.Add(drawing), &rels);
            return;
        }
        auto part = std::make_shared<TInnerFile>();
        part->entryName = path;
        part->relationshipType = type;
        if (!part->ReadFromZip(path, zip))
            return;
        owner->MarkOverrideUsed(QLatin1Char('/') + path);
        // Control properties and unrecognised kinds can occur several times and are collected in
        // lists. The other kinds have one slot each, where a later relationship replaces an
        // earlier one.
        if (kind == QLatin1String("ctrlProp"))
            ctrlPropItems.emplace_back(id, workbook.ctrlProps.Add(part), &rels);
        else if (kind == QLatin1String("vmlDrawing"))
            vmlDrawingItem = TRelItem(id, workbook.vmlDrawings.Add(part), &rels);
        else if (kind == QLatin1String("printerSettings"))
            printerSettingsItem = TRelItem(id, workbook.printerSettings.Add(part), &rels);
        else if (kind == QLatin1String("comments"))
            commentsItem = TRelItem(id, workbook.comments.Add(part), &rels);
        else
            otherItems.emplace_back(id, workbook.others.Add(part), &rels);
    });
}

bool TSheet::Save(const QString& entry, TQZipFile& zip)
{
    if (!TInnerFile::Save(entry, zip))
        return false;
    if (rels.lastId == 0)
        return true;
    TXmlNode* relationships = rels.RelationshipsElement();
    if (!relationships || !owner)
        return false;
    relationships->ClearChildren();
    TWorkbook& workbook = owner->workbook;
    // The folder of the sheet part itself, because the package format resolves relationship
    // targets from the folder of the part that owns them.
    const QString base = isChartsheet ? QStringLiteral("xl/chartsheets") : QStringLiteral("xl/worksheets");
    AddRelationship(relationships, printerSettingsItem, workbook.printerSettings, base);
    AddRelationship(relationships, drawingItem, workbook.drawings, base);
    AddRelationship(relationships, vmlDrawingItem, workbook.vmlDrawings, base);
    for (const TRelItem& item : ctrlPropItems)
        AddRelationship(relationships, item, workbook.ctrlProps, base);
    AddRelationship(relationships, commentsItem, workbook.comments, base);
    for (const TRelItem& item : otherItems)
        AddRelationship(relationships, item, workbook.others, base);
    return rels.Save(RelsPathOf(entry), zip);
}

bool TSheet::CopyFile(const TSheet& source, int number)
{
    if (!TInnerFile::CopyFile(source, number))
        return false;
    rels.Assign(source.rels);
    TWorkbook* target = Workbook();
    TWorkbook* from = source.Workbook();
    // The name must be final before the drawing is copied: CopyDrawing passes this sheet on to
    // CopyChart, which writes its name into the references of the copied charts.
    name = target ? target->UniqueSheetName(source.name) : source.name;
    if (!target || !from)
        return true;
    // The ids are kept because the copied sheet document refers to its parts by id; only the
    // indices change, to those of the new parts.
    for (const TRelItem& item : source.ctrlPropItems)
        ctrlPropItems.emplace_back(item.id, target->ctrlProps.CopyFrom(from->ctrlProps, item.index), &rels);
    vmlDrawingItem = TRelItem(source.vmlDrawingItem.id,
                              target->vmlDrawings.CopyFrom(from->vmlDrawings, source.vmlDrawingItem.index), &rels);
    drawingItem = TRelItem(source.drawingItem.id,
                           target->drawings.CopyDrawing(from->drawings, source.drawingItem.index, this), &rels);
    printerSettingsItem =
        TRelItem(source.printerSettingsItem.id,
                 target->printerSettings.CopyFrom(from->printerSettings, source.printerSettingsItem.index), &rels);
    commentsItem =
        TRelItem(source.commentsItem.id, target->comments.CopyFrom(from->comments, source.commentsItem.index), &rels);
    // The other parts (hyperlink targets and the like) are shared: a copy
    // always lives in the same workbook as its source.
    for (const TRelItem& item : source.otherItems)
        otherItems.emplace_back(item.id, item.index, &rels);
    rels.lastId = source.rels.lastId;
    printArea = source.printArea;
    isChartsheet = source.isChartsheet;
    return true;
}

void TSheet::AddCtrlPropItem(const TRelItem& item)
{
    ctrlPropItems.emplace_back(item.id, item.index, &rels);
}

void TSheet::AddOtherItem(const TRelItem& item)
{
    otherItems.emplace_back(item.id, item.index, &rels);
}

namespace {

// Judges a single UTF-16 unit. Surrogates pass as valid here, so the caller has to test for them
// separately.
bool isXmlCharacter(char16_t unit)
{
    if (unit < 0x20)
        return unit == 0x09 || unit == 0x0A || unit == 0x0D;
    return unit != 0xFFFE && unit != 0xFFFF;
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

QString escapeUnit(char16_t unit)
{
    // Four upper-case hex digits, padded with zeros: the unit 0x0B gives "_x000B_".
    return QStringLiteral("_x") + QString::number(uint(unit), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
           QLatin1Char('_');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool hasOuterBlank(const QString& text)
{
    // front() and back() need a character, hence the test for empty text first.
    return !text.isEmpty() && (isBlank(text.front()) || isBlank(text.back()));
}

} // namespace

QString EscapeCellText(const QString& text)
{
    // Texts come from delivered files and the clipboard: a control character
    // or a lone surrogate would make the part ill-formed and the workbook
    // unreadable. The workbook format's own escape carries them; an
    // underscore that would read as the start of such an escape is itself
    // escaped, so readers give back exactly the text.
    QString out;
    const qsizetype n = text.size();
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        // A complete pair is one valid character and is copied whole; the extra step over its low
        // half keeps that half from being taken for a lone surrogate in the next round.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out += text.at(i);
            out += text.at(i + 1);
            ++i;
            continue;
        }
        if (QChar::isSurrogate(u) || !isXmlCharacter(u)) {
            out += escapeUnit(u);
            continue;
        }
        // An escape is seven units long, so i + 6 must still lie inside the text. Only the
        // underscore is replaced and the scan goes on behind it: "_x0041_" becomes
        // "_x005F_x0041_", and a second escape that shares the closing underscore is found too.
        if (u == u'_' && i + 6 < n && text.at(i + 1) == QLatin1Char('x') && isHexDigit(text.at(i + 2)) &&
            isHexDigit(text.at(i + 3)) && isHexDigit(text.at(i + 4)) && isHexDigit(text.at(i + 5)) &&
            text.at(i + 6) == QLatin1Char('_')) {
            out += QStringLiteral("_x005F_");
            continue;
        }
        out += text.at(i);
    }
    return out;
}

// Replaces the columns, rows and merges of the worksheet with those of the table. Each return of
// false comes before the first change, so a refused table leaves the document as it was. A null
// columnWidths gives every column the default width.
bool TSheet::WriteTable(const TSheetTable& table, const std::vector<int>* columnWidths)
{
    TXmlNode* worksheet = xml.GetRoot()->FindChild(QStringLiteral("worksheet"));
    if (!worksheet)
        return false;
    TXmlNode* sheetData = worksheet->FindChild(QStringLiteral("sheetData"));
    if (!sheetData)
        return false;
    // Counts stay 64-bit until the sheet limits are checked, so the casts to int below cannot cut
    // them off.
    const qint64 columnCount = table.GetColumnCount();
    const qint64 rowCount = table.GetRowCount();
    if (columnCount > MaxSheetColumns || rowCount > MaxSheetRows)
        return false;
    const int C = int(columnCount);
    const int R = int(rowCount);

    // CellName takes zero-based positions: three columns and five rows give CellName(2, 4) and the
    // reference "A1:C5".
    if (TXmlNode* dimension = worksheet->FindChild(QStringLiteral("dimension"))) {
        // A table without columns or rows still needs a valid reference.
        const QString ref = (C == 0 || R == 0) ? QStringLiteral("A1") : QStringLiteral("A1:") + CellName(C - 1, R - 1);
        dimension->attributes.SetValue(QStringLiteral("ref"), ref);
    }

    // Positions are looked up at each use, because inserting or deleting "cols" shifts the
    // elements behind it.
    auto indexOf = [worksheet](const TXmlNode* child) {
        for (int i = 0; i < worksheet->GetCount(); ++i) {
            if (worksheet->GetChild(i) == child)
                return i;
        }
        return -1;
    };

    // The format wants "cols" in front of "sheetData" and "mergeCells" behind it. Inserting at the
    // index of sheetData puts the new element before it; the index plus 1, used further down, puts
    // it after.
    TXmlNode* cols = worksheet->FindChild(QStringLiteral("cols"));
    if (cols)
        cols->ClearChildren();
    else
        cols = worksheet->InsertChild(indexOf(sheetData), QStringLiteral("cols"));
    for (int c = 0; c < C; ++c) {
        // Widths are in hundredths: the default 1000 is written as a width of 10. A list shorter
        // than the table leaves the remaining columns at the default.
        const int width = (columnWidths && size_t(c) < columnWidths->size()) ? (*columnWidths)[size_t(c)] : 1000;
        const QString number = QString::number(c + 1);
        TXmlNode* col = cols->AddChild(QStringLiteral("col"));
        col->attributes.SetValue(QStringLiteral("min"), number);
        col->attributes.SetValue(QStringLiteral("max"), number);
        col->attributes.SetValue(QStringLiteral("width"), FormatFloatDecimalsDot(width * 0.01, 2, false));
        col->attributes.SetValue(QStringLiteral("customWidth"), QStringLiteral("1"));
    }
    // A worksheet may hold no "col" element inside "cols".
    if (C == 0)
        worksheet->DeleteChild(indexOf(cols));

    // The template's own rows are dropped, or they would stand beside the table's rows under the
    // same numbers.
    sheetData->ClearChildren();

    TXmlNode* mergeCells = worksheet->FindChild(QStringLiteral("mergeCells"));
    if (mergeCells)
        mergeCells->ClearChildren();
    else
        mergeCells = worksheet->InsertChild(indexOf(sheetData) + 1, QStringLiteral("mergeCells"));

    for (int r = 0; r < R; ++r) {
        TXmlNode* row = sheetData->AddChild(QStringLiteral("row"));
        row->attributes.SetValue(QStringLiteral("r"), QString::number(r + 1));
        row->attributes.SetValue(QStringLiteral("spans"), QStringLiteral("1:10"));
        row->attributes.SetValue(QStringLiteral("x14ac:dyDecent"), QStringLiteral("0.15"));
        for (int c = 0; c < C; ++c) {
            const TSheetCell& cell = table.GetCell(c, r);
            // State 1 marks the top left cell of a merge. In a table of four columns, a cell at
            // column 1 and row 0 with a column span of 2 and a row span of 1 ends at column 2,
            // which gives "B1:C1".
            if (cell.mergeState == 1) {
                // Spans never reach past the table (it grows with each merge);
                // a span below 1 is a one-cell range.
                const int lastColumn = std::min(C - 1, c + std::max(1, int(cell.columnSpan)) - 1);
                const int lastRow = std::min(R - 1, r + std::max(1, int(cell.rowSpan)) - 1);
                TXmlNode* merge = mergeCells->AddChild(QStringLiteral("mergeCell"));
                merge->attributes.SetValue(QStringLiteral("ref"),
                                           CellName(c, r) + QLatin1Char(':') + CellName(lastColumn, lastRow));
            }
            // Cells in state 2 write nothing, as do empty ones. The gaps this leaves in a row do
            // no harm because each written cell carries its own reference.
            if (cell.mergeState != 2 && !cell.text.isEmpty()) {
                TXmlNode* element = row->AddChild(QStringLiteral("c"));
                element->attributes.SetValue(QStringLiteral("r"), CellName(c, r));
                // Type "str" puts the text directly into "v" instead of an index into the shared
                // strings, so that part needs no change. Numbers in the table arrive as text too.
                element->attributes.SetValue(QStringLiteral("t"), QStringLiteral("str"));
                TXmlNode* value = element->AddTextChild(QStringLiteral("v"), EscapeCellText(cell.text));
                // Readers may trim a value's outer blanks (LibreOffice does)
                // unless told to keep them.
                if (hasOuterBlank(cell.text))
                    value->attributes.SetValue(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            }
        }
    }

    // An empty "mergeCells" is as invalid as an empty "cols" and is taken out again. The count can
    // be set only now, after the loop has added its entries.
    if (mergeCells->GetCount() == 0)
        worksheet->DeleteChild(indexOf(worksheet->FindChild(QStringLiteral("mergeCells"))));
    else
        mergeCells->attributes.SetValue(QStringLiteral("count"), QString::number(mergeCells->GetCount()));
    return true;
}

} // namespace quarn::excel
