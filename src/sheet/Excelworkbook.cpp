/*
 * Loads, holds and rewrites the workbook-level structure of a spreadsheet package, and refreshes
 * the sheet lists in its application properties. Loading reads the sheet entries and defined names
 * first, then follows the relationships, pairing a relationship with a sheet by its numeric id.
 * Saving goes the other way: the sheets element and the relationships are rebuilt from the
 * containers, so edits made to those elements in the parsed trees are overwritten. The link
 * between the two is the TRelItem, whose index is a position in a container. Reordering or
 * removing parts therefore means keeping sheetRels and partRels in step. The application
 * properties are updated from the same sheet container by a separate call.
 */
#include "sheet/Excelworkbook.h"

#include "sheet/Exceldrawing.h"
#include "sheet/Excelfile.h"
#include "sheet/Excelsheet.h"
#include "values/Numtext.h"

namespace quarn::excel {

// The owner is a plain back pointer that is not deleted here. It may be null, and
// ReadRelationships tests it before use.
TWorkbook::TWorkbook(TExcelFile* owner_) : owner(owner_) {}

TWorkbook::~TWorkbook() = default;

void TWorkbook::Clear()
{
    TInnerFile::Clear();
    rels.xml.GetRoot()->ClearChildren();
    rels.lastId = 0;
    sheetRels.clear();
    partRels.clear();
    definedNames.clear();
    // These two point at parts held by the others container, so they are reset along with it and
    // must not outlive its contents.
    calcChain = nullptr;
    sharedStrings = nullptr;
    sheets.Clear();
    charts.Clear();
    ctrlProps.Clear();
    vmlDrawings.Clear();
    drawings.Clear();
    printerSettings.Clear();
    comments.Clear();
    others.Clear();
    activeTab = -1;
}

bool TWorkbook::Load(const QString& entry, TQZipFile& zip)
{
    // Clearing comes first, so whatever the workbook held before is gone even when the load then
    // fails.
    Clear();
    if (!TInnerFile::Load(entry, zip))
        return false;
    TXmlNode* workbook = xml.GetRoot()->FindChild(QStringLiteral("workbook"));
    if (!workbook)
        return false;
    activeTab = -1;
    if (TXmlNode* views = workbook->FindChild(QStringLiteral("bookViews"))) {
        if (TXmlNode* view = views->FindChild(QStringLiteral("workbookView")))
            activeTab = TextToInt(view->attributes.GetValue(QStringLiteral("activeTab")), -1);
    }
    // Sheets are collected in a local list and reach the sheets container only after every
    // relationship has been read. While the sheets themselves load, that container is still empty,
    // so its count and its name lookup do not yet reflect them.
    std::vector<std::shared_ptr<TSheet>> sheetList;
    std::vector<TRelItem> items;
    int maxId = 0;
    if (!ReadSheetsAndNames(workbook, sheetList, items, maxId))
        return false;
    const QString relsPath = RelsPathOf(entry);
    if (!zip.Contains(relsPath))
        return false;
    if (!rels.Load(relsPath, zip))
        return false;
    TXmlNode* relationships = rels.RelationshipsElement();
    if (!relationships)
        return false;
    if (!ReadRelationships(relationships, zip, sheetList, items, maxId))
        return false;
    // maxId starts at 0 and is raised by each larger sheet id before it is handed on to the
    // relationships. If it is still 0 here, no usable id was found and the load fails.
    if (maxId <= 0)
        return false;
    for (auto& sheet : sheetList)
        sheets.Add(sheet);
    // The stored index was the position in sheetList. It serves as a position in sheets because
    // the loop above adds the sheets in that same order to a cleared container.
    for (const TRelItem& item : items)
        sheetRels.emplace_back(item.id, item.index, &rels);
    rels.lastId = maxId;
    return true;
}

// Sheets have to be read before the defined names, because a print area is assigned by comparing
// its text with the sheet names already collected. Both lists only grow here; the caller passes
// them in empty.
bool TWorkbook::ReadSheetsAndNames(TXmlNode* workbookElement, std::vector<std::shared_ptr<TSheet>>& sheetList,
                                   std::vector<TRelItem>& items, int& maxId)
{
    TXmlNode* sheetsElement = workbookElement->FindChild(QStringLiteral("sheets"));
    if (!sheetsElement)
        return false;
    for (int i = 0; i < sheetsElement->GetCount(); ++i) {
        TXmlNode* child = sheetsElement->GetChild(i);
        if (child->name != QLatin1String("sheet"))
            continue;
        auto sheet = std::make_shared<TSheet>(owner);
        sheet->SetName(child->attributes.GetValue(QStringLiteral("name")));
        sheetList.push_back(sheet);
        // The id is the number left after removing "rId", so "rId7" gives 7. Text that is not a
        // number gives 0, which no relationship can match, since ReadRelationships refuses ids
        // below 1; Save later returns false for a sheet with id 0.
        QString number = child->attributes.GetValue(QStringLiteral("r:id"));
        number.remove(QStringLiteral("rId"), Qt::CaseSensitive);
        bool ok = false;
        int id = number.trimmed().toInt(&ok);
        if (!ok)
            id = 0;
        items.emplace_back(id, int(sheetList.size()) - 1, &rels);
        if (id > maxId)
            maxId = id;
    }
    if (TXmlNode* names = workbookElement->FindChild(QStringLiteral("definedNames"))) {
        for (int i = 0; i < names->GetCount(); ++i) {
            TXmlNode* child = names->GetChild(i);
            if (child->name != QLatin1String("definedName") ||
                child->attributes.GetValue(QStringLiteral("name")) != QLatin1String("_xlnm.Print_Area")) {
                // A deep copy is kept because Save empties the definedNames element before filling
                // it again from this list.
                auto copy = std::make_shared<TXmlNode>();
                copy->AssignTree(*child);
                definedNames.push_back(copy);
                continue;
            }
            const QString text = child->text;
            for (auto& sheet : sheetList) {
                const QString quoted = QuoteSheetName(sheet->name);
                // The "!" must directly follow the quoted name, so a name that is merely the
                // beginning of a longer one does not match. The size test keeps at() within the
                // text. For a quoted name 'Data' (6 characters), the text 'Data'!$A$1:$C$9 is cut
                // from position 7 and leaves $A$1:$C$9.
                if (text.startsWith(quoted) && text.size() > quoted.size() &&
                    text.at(quoted.size()) == QLatin1Char('!')) {
                    sheet->printArea = text.mid(quoted.size() + 1);
                    break;
                }
            }
        }
    }
    return true;
}

// Each relationship is dispatched by kind: sheets are loaded into the objects that already exist
// in sheetList, while other parts are created here and added to others. An entry that
// ReadRelationship turns down is skipped, but one with an id below 1 fails the whole load.
bool TWorkbook::ReadRelationships(TXmlNode* relationshipsElement, TQZipFile& zip,
                                  std::vector<std::shared_ptr<TSheet>>& sheetList, std::vector<TRelItem>& items,
                                  int& maxId)
{
    for (int i = 0; i < relationshipsElement->GetCount(); ++i) {
        TXmlNode* child = relationshipsElement->GetChild(i);
        if (child->name != QLatin1String("Relationship"))
            continue;
        TRelItem item(0, -1, &rels);
        QString type;
        QString kind;
        if (!TRelFile::ReadRelationship(child, item.id, type, kind, maxId))
            continue;
        if (item.id <= 0)
            return false;
        const QString path = ResolvePath(child->attributes.GetValue(QStringLiteral("Target")), QStringLiteral("xl"));
        // Part names in a package's content types begin with a slash, whereas zip entry names do
        // not, hence the added character.
        if (owner)
            owner->MarkOverrideUsed(QLatin1Char('/') + path);
        if (kind == QLatin1String("worksheet") || kind == QLatin1String("chartsheet")) {
            // The scan does not stop at the first match, so sheet elements that share an id each
            // load the same part. A sheet relationship that no sheet element names is passed over
            // and will not be written by Save.
            for (const TRelItem& sheetItem : items) {
                if (sheetItem.id != item.id)
                    continue;
                TSheet* sheet = sheetList[size_t(sheetItem.index)].get();
                sheet->entryName = path;
                sheet->relationshipType = type;
                sheet->isChartsheet = kind == QLatin1String("worksheet") ? 0 : 1;
                if (!sheet->Load(path, zip))
                    return false;
            }
        } else if (kind == QLatin1String("calcChain")) {
            auto part = std::make_shared<TCalcChain>();
            part->entryName = path;
            part->relationshipType = type;
            if (!part->Load(path, zip))
                return false;
            // The raw pointer is only a shortcut; the shared pointer added to others keeps the
            // part alive.
            calcChain = part.get();
            partRels.emplace_back(item.id, others.Add(part), &rels);
        } else if (kind == QLatin1String("sharedStrings")) {
            auto part = std::make_shared<TSharedStrings>();
            part->entryName = path;
            part->relationshipType = type;
            if (!part->Load(path, zip))
                return false;
            sharedStrings = part.get();
            partRels.emplace_back(item.id, others.Add(part), &rels);
        } else {
            // Other kinds are read as bytes without being parsed. The entry name and relationship
            // type are kept because Save needs both to write the part and its relationship again.
            auto part = std::make_shared<TInnerFile>();
            part->entryName = path;
            part->relationshipType = type;
            if (!part->ReadFromZip(path, zip))
                return false;
            partRels.emplace_back(item.id, others.Add(part), &rels);
        }
    }
    return true;
}

bool TWorkbook::Save(const QString& entry, TQZipFile& zip)
{
    TXmlNode* workbook = xml.GetRoot()->FindChild(QStringLiteral("workbook"));
    if (!workbook)
        return false;
    const int sheetCount = sheets.Count();
    if (TXmlNode* views = workbook->FindChild(QStringLiteral("bookViews"))) {
        if (TXmlNode* view = views->FindChild(QStringLiteral("workbookView"))) {
            // A tab outside the sheet range falls back to the last sheet, and the member is
            // changed too. With three sheets, both -1 (none read) and 5 become 2.
            if (activeTab < 0 || activeTab >= sheetCount)
                activeTab = sheetCount - 1;
            view->attributes.SetValue(QStringLiteral("activeTab"), QString::number(activeTab));
        }
    }
    TXmlNode* sheetsElement = workbook->FindChild(QStringLiteral("sheets"));
    if (!sheetsElement)
        return false;
    sheetsElement->ClearChildren();
    std::vector<std::unique_ptr<TXmlNode>> printAreas;
    for (int i = 0; i < sheetCount; ++i) {
        // Each sheet position needs an entry in sheetRels with a nonzero id, otherwise the save
        // stops. A sheet added to the container must be given its entry there as well.
        const TRelItem* found = nullptr;
        for (const TRelItem& item : sheetRels) {
            if (item.index == i) {
                found = &item;
                break;
            }
        }
        if (!found || found->id == 0)
            return false;
        TSheet* sheet = sheets.GetSheet(i);
        if (!sheet)
            return false;
        TXmlNode* element = sheetsElement->AddChild(QStringLiteral("sheet"));
        element->attributes.SetValue(QStringLiteral("name"), sheet->name);
        // sheetId counts from 1 and is renumbered by position, while localSheetId below is the
        // zero-based position: the first sheet gets sheetId 1 and localSheetId 0.
        element->attributes.SetValue(QStringLiteral("sheetId"), QString::number(i + 1));
        element->attributes.SetValue(QStringLiteral("r:id"), QStringLiteral("rId") + QString::number(found->id));
        if (!sheet->printArea.isEmpty()) {
            auto area = std::make_unique<TXmlNode>();
            area->name = QStringLiteral("definedName");
            area->attributes.SetValue(QStringLiteral("name"), QStringLiteral("_xlnm.Print_Area"));
            area->attributes.SetValue(QStringLiteral("localSheetId"), QString::number(i));
            area->text = QuoteSheetName(sheet->name) + QLatin1Char('!') + sheet->printArea;
            printAreas.push_back(std::move(area));
        }
    }
    if (TXmlNode* groups = workbook->FindChild(QStringLiteral("functionGroups"))) {
        groups->attributes.SetText(QString());
        groups->attributes.SetValue(QStringLiteral("builtInGroupCount"),
                                    QString::number(sheetCount + int(printAreas.size()) + int(definedNames.size())));
    }
    if (TXmlNode* names = workbook->FindChild(QStringLiteral("definedNames"))) {
        // Load moved the print areas out of this element and kept the remaining names apart, so
        // writing the two lists after clearing does not double any entry.
        names->ClearChildren();
        for (const auto& area : printAreas)
            names->AddTree(*area);
        for (const auto& name : definedNames)
            names->AddTree(*name);
    }
    if (!TInnerFile::Save(entry, zip))
        return false;

    TXmlNode* relationships = rels.RelationshipsElement();
    if (!relationships)
        return false;
    relationships->ClearChildren();
    // Sheets keep their ids, because the r:id values just written to the workbook refer to them.
    // Other parts are renumbered after the highest sheet id: with sheets at 1, 2 and 5, the first
    // two parts get rId6 and rId7. The ids stored in partRels are not used here.
    int highest = 0;
    for (const TRelItem& item : sheetRels) {
        TSheet* sheet = sheets.GetSheet(item.index);
        if (!sheet)
            continue;
        TXmlNode* element = relationships->AddChild(QStringLiteral("Relationship"));
        element->attributes.SetValue(QStringLiteral("Id"), QStringLiteral("rId") + QString::number(item.id));
        element->attributes.SetValue(QStringLiteral("Type"), sheet->relationshipType);
        element->attributes.SetValue(QStringLiteral("Target"),
                                     MakeRelativePath(sheet->entryName, QStringLiteral("xl")));
        highest = std::max(highest, item.id);
    }
    for (size_t j = 0; j < partRels.size(); ++j) {
        const TRelItem& item = partRels[j];
        // A skipped entry leaves a gap in the numbering, since the id is derived from j; the ids
        // remain distinct.
        if (item.index < 0 || item.index >= others.Count())
            continue;
        const TInnerFile* part = others.GetFile(item.index);
        TXmlNode* element = relationships->AddChild(QStringLiteral("Relationship"));
        element->attributes.SetValue(QStringLiteral("Id"),
                                     QStringLiteral("rId") + QString::number(highest + 1 + int(j)));
        element->attributes.SetValue(QStringLiteral("Type"), part->relationshipType);
        element->attributes.SetValue(QStringLiteral("Target"), MakeRelativePath(part->entryName, QStringLiteral("xl")));
    }
    if (!rels.Save(RelsPathOf(entry), zip))
        return false;

    for (const auto& part : sheets.files) {
        if (!part->Save(part->entryName, zip))
            return false;
    }
    // The casts give all elements of the braced list one pointer type, which the loop needs to
    // deduce it; charts and drawings are of other container classes. The sheets are not in the
    // list, as they were written just above.
    for (TInnerFileContainer* container :
         {static_cast<TInnerFileContainer*>(&charts), &ctrlProps, &vmlDrawings,
          static_cast<TInnerFileContainer*>(&drawings), &printerSettings, &comments, &others}) {
        if (!SaveContainerParts(*container, zip))
            return false;
    }
    return true;
}

// The name is only looked up, not reserved, so two calls without adding a sheet in between return
// the same result. With "Data" and "Data (2)" present, "Data" gives "Data (3)". The loop ends
// because the container holds finitely many names.
QString TWorkbook::UniqueSheetName(const QString& name) const
{
    if (!sheets.ContainsSheetName(name))
        return name;
    for (int k = 2;; ++k) {
        const QString candidate = name + QStringLiteral(" (") + QString::number(k) + QLatin1Char(')');
        if (!sheets.ContainsSheetName(candidate))
            return candidate;
    }
}

bool SaveContainerParts(TInnerFileContainer& container, TQZipFile& zip)
{
    // Each part goes to its own entryName, which must be set beforehand. An empty container counts
    // as success, and parts written before a failure are not taken back.
    for (const auto& part : container.files) {
        const bool ok = part->IsLoaded() ? part->Save(part->entryName, zip) : part->WriteToZip(part->entryName, zip);
        if (!ok)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Application properties

namespace {

// Accepts null and returns null for a node without children, so lookups can be chained without
// separate tests.
TXmlNode* firstChild(TXmlNode* node)
{
    return node && node->GetCount() > 0 ? node->GetChild(0) : nullptr;
}

bool firstChildIs(TXmlNode* node, const char* name)
{
    TXmlNode* child = firstChild(node);
    return child && child->name == QLatin1String(name);
}

} // namespace

// The old counts in HeadingPairs tell how many leading titles belong to sheets, so they are read
// before being replaced and then used to find the titles worth keeping. The changes are made in
// the parsed tree as it goes, so a false return can leave new counts there although nothing is
// written.
bool TApp::WriteSheetTitles(const QString& entry, TQZipFile& zip, TWorkbook& workbook)
{
    QStringList worksheetNames;
    QStringList chartNames;
    QStringList printTitles;
    for (int i = 0; i < workbook.sheets.Count(); ++i) {
        const TSheet* sheet = workbook.sheets.GetSheet(i);
        if (!sheet)
            continue;
        (sheet->isChartsheet == 0 ? worksheetNames : chartNames).append(sheet->name);
        if (!sheet->printArea.isEmpty())
            printTitles.append(QuoteSheetName(sheet->name) + QStringLiteral("!Print_Area"));
    }
    TXmlNode* properties = xml.GetRoot()->FindChild(QStringLiteral("Properties"));
    TXmlNode* headingPairs = properties ? properties->FindChild(QStringLiteral("HeadingPairs")) : nullptr;
    TXmlNode* headingVector = headingPairs ? headingPairs->FindChild(QStringLiteral("vt:vector")) : nullptr;
    if (!headingVector)
        return false;

    const QString variantName = QStringLiteral("vt:variant");
    int oldWorksheets = 0;
    int oldCharts = 0;
    bool worksheetHeading = false;
    bool chartHeading = false;
    // Headings and counts alternate in the vector, a vt:lpstr variant followed by a vt:i4 one. The
    // search position belongs to headingVector, so the FindNextSibling call inside the loop
    // consumes the count and the loop continues with the next heading.
    for (TXmlNode* variant = headingVector->FindChild(variantName); variant;
         variant = headingVector->FindNextSibling()) {
        if (!firstChildIs(variant, "vt:lpstr"))
            continue;
        const QString heading = firstChild(variant)->text;
        // Only the first heading of each kind is taken. The chart heading may be absent, which
        // leaves its old count at 0, but the worksheet heading is required below.
        const bool isWorksheets = heading == QStringLiteral("ワークシート") && !worksheetHeading;
        const bool isCharts = !isWorksheets && heading == QStringLiteral("グラフ") && !chartHeading;
        if (!isWorksheets && !isCharts)
            continue;
        (isWorksheets ? worksheetHeading : chartHeading) = true;
        TXmlNode* countVariant = headingVector->FindNextSibling();
        if (!countVariant)
            return false;
        if (firstChildIs(countVariant, "vt:i4")) {
            TXmlNode* count = firstChild(countVariant);
            (isWorksheets ? oldWorksheets : oldCharts) = TextToInt(count->text, 0);
            count->text = QString::number(isWorksheets ? worksheetNames.size() : chartNames.size());
        }
    }
    if (!worksheetHeading)
        return false;

    TXmlNode* namedRangeCount = nullptr;
    // Only the node of the named range count is remembered here; its value depends on the titles
    // kept, which are not known until the old list has been read.
    for (TXmlNode* variant = headingVector->FindChild(variantName); variant;
         variant = headingVector->FindNextSibling()) {
        if (!firstChildIs(variant, "vt:lpstr") || firstChild(variant)->text != QStringLiteral("名前付き一覧"))
            continue;
        TXmlNode* countVariant = headingVector->FindNextSibling();
        if (!countVariant)
            return false;
        if (firstChildIs(countVariant, "vt:i4"))
            namedRangeCount = firstChild(countVariant);
        break;
    }

    TXmlNode* titles = properties->FindChild(QStringLiteral("TitlesOfParts"));
    TXmlNode* titleVector = titles ? titles->FindChild(QStringLiteral("vt:vector")) : nullptr;
    if (!titleVector)
        return false;
    QStringList kept;
    // Skips the old sheet titles and drops the old print areas, which are rebuilt from the sheets.
    // With old counts of 3 and 1, reading starts at index 4; if 'A'!Print_Area and Rates follow,
    // only Rates is kept. This must happen before the vector is cleared. The max keeps a negative
    // count from the file from producing a negative index.
    for (int i = std::max(0, oldWorksheets + oldCharts); i < titleVector->GetCount(); ++i) {
        const QString title = titleVector->GetChild(i)->text;
        if (!title.endsWith(QStringLiteral("'!Print_Area")))
            kept.append(title);
    }
    titleVector->ClearChildren();
    if (namedRangeCount)
        namedRangeCount->text = QString::number(printTitles.size() + kept.size());
    titleVector->attributes.SetText(QString());
    // The size has to equal the number of titles added below. Two worksheets, one chart sheet, one
    // print area and one kept name give 5, and the named range count is then 2.
    const qsizetype total = worksheetNames.size() + chartNames.size() + printTitles.size() + kept.size();
    titleVector->attributes.SetValue(QStringLiteral("size"), QString::number(total));
    titleVector->attributes.SetValue(QStringLiteral("baseType"), QStringLiteral("lpstr"));
    // Titles do not say what kind they are; the counts in HeadingPairs divide the list into runs.
    // Worksheets, charts and named ranges must therefore stay grouped, with print areas and kept
    // names together as the last run.
    for (const QStringList* list : {&worksheetNames, &chartNames, &printTitles, &kept}) {
        for (const QString& title : *list)
            titleVector->AddTextChild(QStringLiteral("vt:lpstr"), title);
    }
    return TInnerFile::Save(entry, zip);
}

} // namespace quarn::excel
