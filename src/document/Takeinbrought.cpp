/*
 * Decides, after a take-in, which rows a refresh reads again and whether their files were only
 * replaced. Two facts carry the answers: an id above the largest earlier one is new, and an entry
 * in the written set has new content. The row questions look up the row's sheet or log in the
 * registry, then test that entry. An object from Everything answers yes to the reading questions
 * without a lookup.
 */
#include "document/Takeinbrought.h"

#include "document/Originalmanager.h"
#include "values/Numeric.h"

#include <utility>

TTakeInBrought TTakeInBrought::Everything()
{
    TTakeInBrought all;
    all.everything_ = true;
    return all;
}

TTakeInBrought::TTakeInBrought(const TOriginalManager* originals, int32_t idsBefore, QSet<QString> written,
                               QHash<QString, QByteArray> heldBefore)
    : originals_(originals), idsBefore_(idsBefore), written_(std::move(written)), heldBefore_(std::move(heldBefore))
{
}

bool TTakeInBrought::IsMade(int32_t id) const
{
    return everything_ || (!quarn::IsNoValue(id) && id > idsBefore_);
}

bool TTakeInBrought::Wrote(const QString& entry) const
{
    // An empty entry stands for "no file found" and must not count as written.
    return everything_ || (!entry.isEmpty() && written_.contains(entry));
}

QString TTakeInBrought::sheetOf(int32_t siteId, int32_t rowId) const
{
    const original::TTest* test = originals_ ? originals_->FindTest(siteId, rowId) : nullptr;
    return test && !test->GetXmlFile().isEmpty() ? test->GetXmlEntry() : QString();
}

QString TTakeInBrought::logOf(int32_t siteId) const
{
    const original::TBoring* boring = originals_ ? originals_->FindBoring(siteId) : nullptr;
    return boring && !boring->GetXmlFile().isEmpty() ? boring->GetXmlEntry() : QString();
}

bool TTakeInBrought::ReadsRow(int32_t siteId, int32_t rowId) const
{
    if (IsMade(rowId))
        return true;
    const QString sheet = sheetOf(siteId, rowId);
    // A row with its own sheet ignores the log: if just the log was written, the answer is false.
    return sheet.isEmpty() ? ReadsLogOf(siteId) : Wrote(sheet);
}

bool TTakeInBrought::ReadsLogOf(int32_t siteId) const
{
    return everything_ || Wrote(logOf(siteId));
}

bool TTakeInBrought::ReplacesFilesOf(int32_t siteId, int32_t rowId) const
{
    if (everything_ || heldBefore_.isEmpty() || IsMade(rowId))
        return false;
    // Every file the take-in wrote that the row reads must be one it
    // replaced: a new file (a log after the row's sheet) brings values the
    // row never had, which it takes in full.
    bool replaced = false;
    for (const QString& entry : {sheetOf(siteId, rowId), logOf(siteId)}) {
        if (!Wrote(entry))
            continue;
        // With the sheet replaced and the log new, the second pass returns false although the
        // first set replaced.
        if (!heldBefore_.contains(entry))
            return false;
        replaced = true;
    }
    return replaced;
}
