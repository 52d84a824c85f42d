/*
 * Turns the rows of the organized test into plain depth and N value records, either for one site
 * through the test's own query or for all sites in one walk. Both ways share the same test lookup
 * and row conversion, and a missing test simply yields no rows.
 */
#include "strata/Sptlayervalues.h"

#include "organize/Organizemanager.h"
#include "organize/Spt.h"

#include <QString>

namespace stratagraphy {

namespace {

const QString kSptCode = QStringLiteral("A1219");

TSptLayerValue valueOfRow(const organize::TSptData& row)
{
    TSptLayerValue value;
    value.stDepth = row.GetStDepth();
    value.edDepth = row.GetEdDepth();
    value.nValue = row.GetMeasuredNValue();
    return value;
}

organize::TSpt* sptOf(TOrganizeManager* organize)
{
    return organize ? organize->GetTestAs<organize::TSpt>(kSptCode) : nullptr;
}

} // namespace

bool GetSiteValuesForLayers(TOrganizeManager* organize, int32_t siteId, std::vector<TSptLayerValue>& list)
{
    list.clear();
    organize::TSpt* spt = sptOf(organize);
    if (!spt)
        return true;
    std::vector<organize::TSptData*> rows;
    spt->GetSiteValuesForLayers(siteId, rows);
    for (const organize::TSptData* row : rows)
        list.push_back(valueOfRow(*row));
    return true;
}

TSptSiteValues::TSptSiteValues(TOrganizeManager* organize)
{
    organize::TSpt* spt = sptOf(organize);
    if (!spt)
        return;
    for (int i = 0; i < spt->GetDataCount(); ++i) {
        // Rows of sites 7, 9, 7 make two lists, the first with two rows; no list is ever empty.
        if (const organize::TSptData* row = spt->GetSptData(i))
            bySite_[row->GetSiteId()].push_back(valueOfRow(*row));
    }
}

const std::vector<TSptLayerValue>* TSptSiteValues::Find(int32_t siteId) const
{
    // The pointer given back is into this object's map, so it must not outlive it.
    const auto it = bySite_.find(siteId);
    return it == bySite_.end() ? nullptr : &it->second;
}

} // namespace stratagraphy
