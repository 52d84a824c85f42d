#pragma once
// The N values of the organized standard penetration test ("A1219") that the
// layer information gives to its blocks: every row of a site in the test's
// row order, whatever its reject mark or enabled flag, with its depth range
// and N = count × 300 / length (the no-value real when the count has no
// value or the length is 0 or less). The values are read by key ("st_depth",
// "ed_depth", "count", "length") from whatever rows the test holds.
//
// Until the standard penetration test has its own organizer, whose
// organize::TSpt::GetSiteValuesForLayers takes over, this reads the rows of
// the test the organize registry holds for the code.

#include "values/Numeric.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class TOrganizeManager;

namespace stratagraphy {

struct TSptLayerValue {
    quarn::TDepth stDepth;
    quarn::TDepth edDepth;
    double nValue = quarn::NoValueDouble;
};

// The rows of the site, in the test's order. Always true; the list is emptied
// first and stays empty without a test.
bool GetSiteValuesForLayers(TOrganizeManager* organize, int32_t siteId, std::vector<TSptLayerValue>& list);

// Every row of the test, grouped by site in one walk, so that a collection
// over many sites does not walk the test once per site.
class TSptSiteValues {
public:
    explicit TSptSiteValues(TOrganizeManager* organize);
    // The rows of the site (null when it has none).
    const std::vector<TSptLayerValue>* Find(int32_t siteId) const;

private:
    std::unordered_map<int32_t, std::vector<TSptLayerValue>> bySite_;
};

} // namespace stratagraphy
