/*
 * Stores workbook parts in index order beside a hash from entry name to index; the two must change
 * together, so additions pass through appendNew. Copies are built completely first and appended
 * last, numbered from the count of the container that receives them. Chart copies and sheet
 * renames also rewrite sheet names inside chart documents, with newSheetName and oldSheetName set
 * just before each walk.
 */
#include "sheet/Excelcontainer.h"

#include "sheet/Exceldrawing.h"
#include "sheet/Excelfile.h"
#include "sheet/Excelsheet.h"

namespace quarn::excel {

TInnerFileContainer::~TInnerFileContainer() = default;

int TInnerFileContainer::Add(std::shared_ptr<TInnerFile> part)
{
    if (!part)
        return -1;
    // The part already held under the name wins and the caller's object is dropped, so two owners
    // that name one target share a single index.
    const auto held = byName_.constFind(part->entryName);
    if (held != byName_.constEnd())
        return held.value();
    return appendNew(std::move(part));
}

int TInnerFileContainer::appendNew(std::shared_ptr<TInnerFile> part)
{
    if (!part || byName_.contains(part->entryName))
        return -1;
    // The count before the push is the new index: with three parts held, the new one gets 3. The
    // name must be read before the move empties part.
    const int index = Count();
    byName_.insert(part->entryName, index);
    files.push_back(std::move(part));
    return index;
}

void TInnerFileContainer::Clear()
{
    // A name left in the hash would make a later Add answer an index into the emptied vector.
    files.clear();
    byName_.clear();
}

int TInnerFileContainer::Duplicate(int index)
{
    return CopyFrom(*this, index);
}

int TInnerFileContainer::CopyFrom(TInnerFileContainer& source, int index)
{
    if (index < 0 || index >= source.Count())
        return -1;
    // The copy is a plain TInnerFile whatever the class of the source, which is why drawings and
    // sheets have copy methods of their own. Its number comes from this container: with two parts
    // held here it is number 3 at index 2, wherever it was taken from.
    auto copy = std::make_shared<TInnerFile>();
    if (!copy->CopyFile(*source.GetFile(index), Count() + 1))
        return -1;
    // Templates whose parts are not numbered without gaps could make the new
    // name one that is held already: two entries of one name would fail the
    // save, so the copy is refused instead.
    return appendNew(std::move(copy));
}

QString QuoteSheetName(const QString& name)
{
    QString inner = name;
    // The inner apostrophes are doubled before the outer ones are added: Tom's log becomes 'Tom''s
    // log'.
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString QuoteSheetNameIfNeeded(const QString& name)
{
    return name.contains(QLatin1Char(' ')) ? QuoteSheetName(name) : name;
}

int TChartFileContainer::CopyChart(int index, TSheet* newSheet, TSheet* oldSheet)
{
    const int b = TChartFileContainer::Duplicate(index);
    if (b == -1)
        return -1;
    if (newSheet) {
        newSheetName = QuoteSheetNameIfNeeded(newSheet->name);
        // Without oldSheet the old name is empty, and ReplaceSheetReferences then returns without
        // touching the copy.
        oldSheetName = QuoteSheetNameIfNeeded(oldSheet ? oldSheet->name : QString());
        ReplaceSheetReferences(GetFile(b)->xml.GetRoot());
    }
    return b;
}

void TChartFileContainer::RenameSheet(const QString& newName, const QString& oldName)
{
    // References carry the quoted form of a name with a blank, so both names are quoted before
    // they are compared or inserted.
    newSheetName = QuoteSheetNameIfNeeded(newName);
    oldSheetName = QuoteSheetNameIfNeeded(oldName);
    for (const auto& chart : files)
        ReplaceSheetReferences(chart->xml.GetRoot());
}

void TChartFileContainer::ReplaceSheetReferences(TXmlNode* node)
{
    if (!node || oldSheetName.isEmpty())
        return;
    // Depth first without recursion: chart documents come from templates.
    std::vector<TXmlNode*> pending{node};
    while (!pending.empty()) {
        TXmlNode* current = pending.back();
        pending.pop_back();
        if (current->GetCount() > 0) {
            // Pushed last to first, the children come off the stack in document order.
            for (int i = current->GetCount() - 1; i >= 0; --i)
                pending.push_back(current->GetChild(i));
            continue;
        }
        const QString& text = current->text;
        // The "!" test keeps longer names apart: with the old name Data, "Data!$A$1" is rewritten
        // but "Data2!$A$1" stays. The size test comes first so that at() has a character to read.
        if (text.size() > oldSheetName.size() && text.startsWith(oldSheetName) &&
            text.at(oldSheetName.size()) == QLatin1Char('!'))
            current->text = newSheetName + text.mid(oldSheetName.size());
    }
}

TDrawing* TDrawingFileContainer::GetDrawing(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    // Null also for a held part that is not a TDrawing, so a valid index alone does not promise a
    // result.
    return dynamic_cast<TDrawing*>(GetFile(index));
}

int TDrawingFileContainer::CopyDrawing(int index, TSheet* sheet, TSheet* ownerSheet)
{
    if (index < 0 || index >= Count())
        return -1;
    const TDrawing* original = GetDrawing(index);
    if (!original)
        return -1;
    // The package comes from ownerSheet, while the drawing itself belongs to sheet; the other
    // overload takes both from sheet.
    auto copy = std::make_shared<TDrawing>(ownerSheet ? ownerSheet->owner : nullptr, sheet);
    if (!copy->CopyFile(*original, Count() + 1))
        return -1;
    return appendNew(std::move(copy));
}

int TDrawingFileContainer::CopyDrawing(TDrawingFileContainer& source, int index, TSheet* sheet)
{
    if (index < 0 || index >= source.Count())
        return -1;
    const TDrawing* original = source.GetDrawing(index);
    if (!original)
        return -1;
    auto copy = std::make_shared<TDrawing>(sheet ? sheet->owner : nullptr, sheet);
    if (!copy->CopyFile(*original, Count() + 1))
        return -1;
    return appendNew(std::move(copy));
}

TSheet* TSheetFileContainer::GetSheet(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return dynamic_cast<TSheet*>(GetFile(index));
}

bool TSheetFileContainer::ContainsSheetName(const QString& name) const
{
    for (const auto& part : files) {
        const auto* sheet = dynamic_cast<const TSheet*>(part.get());
        if (sheet && sheet->name == name)
            return true;
    }
    return false;
}

int TSheetFileContainer::Duplicate(int index)
{
    const TSheet* original = GetSheet(index);
    if (!original)
        return -1;
    // Refused before the related parts are copied, so that no copy of them
    // is left behind.
    TInnerFile probe;
    // The probe borrows the source's entry name and takes the number the copy would get: with
    // three sheets held, number 4 is tried.
    probe.entryName = original->entryName;
    probe.Renumber(Count() + 1);
    if (holds(probe.entryName))
        return -1;
    auto copy = std::make_shared<TSheet>(original->owner);
    if (!copy->CopyFile(*original, Count() + 1))
        return -1;
    return appendNew(std::move(copy));
}

} // namespace quarn::excel
