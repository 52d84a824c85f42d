/*
 * Reads a drawing and the parts it relates to, files those parts in the workbook's shared
 * containers and keeps just a relationship id and an index for each. Save goes the other way and
 * rebuilds the Relationship elements from these items. A copy gets charts of its own but reuses
 * the indices of the other parts.
 */
#include "sheet/Exceldrawing.h"

#include "sheet/Excelfile.h"
#include "sheet/Excelsheet.h"
#include "sheet/Excelworkbook.h"

namespace quarn::excel {

TDrawing::TDrawing(TExcelFile* owner_, TSheet* sheet_) : owner(owner_), sheet(sheet_) {}

void TDrawing::Clear()
{
    // With lastId at 0, Save writes the drawing without a relationships part.
    rels.lastId = 0;
    chartRels.clear();
    otherRels.clear();
}

bool TDrawing::Load(const QString& name, TQZipFile& zip)
{
    if (!TInnerFile::Load(name, zip))
        return false;
    const QString relsPath = RelsPathOf(name);
    if (!zip.Contains(relsPath))
        return true;
    if (!rels.Load(relsPath, zip))
        return false;
    if (!owner)
        return false;
    TWorkbook& workbook = owner->workbook;
    return rels.ReadEachRelationship([&](int id, const QString& type, const QString& kind, const QString& path) {
        auto part = std::make_shared<TInnerFile>();
        part->entryName = path;
        part->relationshipType = type;
        // Charts and pictures are carried as bytes: nothing here edits them.
        if (!part->ReadFromZip(part->entryName, zip))
            return;
        // Content types name a part with a leading slash, zip entries without. An Override left
        // unmarked would make SaveContentTypes copy the part from the template as well.
        owner->MarkOverrideUsed(QLatin1Char('/') + part->entryName);
        if (kind == QLatin1String("chart"))
            chartRels.emplace_back(id, workbook.charts.Add(part), &rels);
        else
            otherRels.emplace_back(id, workbook.others.Add(part), &rels);
    });
}

bool TDrawing::Save(const QString& name, TQZipFile& zip)
{
    if (!TInnerFile::Save(name, zip))
        return false;
    if (rels.lastId == 0)
        return true;
    TXmlNode* relationships = rels.RelationshipsElement();
    if (!relationships || !owner)
        return false;
    // The loaded elements go first, or each relationship would appear twice.
    relationships->ClearChildren();
    TWorkbook& workbook = owner->workbook;
    for (const TRelItem& item : chartRels)
        AddRelationship(relationships, item, workbook.charts, QStringLiteral("xl/drawings"));
    for (const TRelItem& item : otherRels)
        AddRelationship(relationships, item, workbook.others, QStringLiteral("xl/drawings"));
    return rels.Save(RelsPathOf(name), zip);
}

bool TDrawing::CopyFile(const TDrawing& source, int number)
{
    if (!TInnerFile::CopyFile(source, number))
        return false;
    rels.Assign(source.rels);
    TExcelFile* package = owner ? owner : source.owner;
    for (const TRelItem& item : source.chartRels) {
        // A chart that cannot be copied does not fail the drawing: its item keeps the id with
        // index -1, which SaveContentTypes passes over.
        const int index = package ? package->workbook.charts.CopyChart(item.index, sheet, source.sheet) : -1;
        chartRels.emplace_back(item.id, index, &rels);
    }
    for (const TRelItem& item : source.otherRels)
        otherRels.emplace_back(item.id, item.index, &rels);
    return true;
}

void TDrawing::AddChartRel(const TRelItem& item)
{
    // The item is built anew so that it points at this drawing's rels, not at those of the object
    // it came from.
    chartRels.emplace_back(item.id, item.index, &rels);
}

void TDrawing::AddOtherRel(const TRelItem& item)
{
    otherRels.emplace_back(item.id, item.index, &rels);
}

} // namespace quarn::excel
