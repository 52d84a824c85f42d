#include "app/takein/Insiturows.h"

#include "app/takein/Boringlogtakein.h"
#include "boringlog/Boringlog.h"
#include "boringlog/Boringtestrecords.h"
#include "document/Site.h"
#include "organize/Poreloadingtest.h"
#include "organize/Sitetest.h"
#include "organize/Spt.h"

#include <algorithm>
#include <utility>

namespace takein {

namespace {

bool sameDepth(const quarn::TDepth& a, const quarn::TDepth& b)
{
    return a.GetRawValue() == b.GetRawValue();
}

template <typename Record>
void addRangeRows(organize::TBasicTest* test, TSite* site, const std::vector<Record>& records)
{
    auto* target = dynamic_cast<organize::TSiteTest*>(test);
    if (!target || !site)
        return;
    // The ranges of the rows this site already has from a log, so that a
    // repeated take-in of the same log adds nothing.
    std::vector<std::pair<quarn::TDepth, quarn::TDepth>> existing;
    for (int index = 0; index < target->GetDataCount(); ++index) {
        organize::TSiteTestData* row = target->GetSiteTestData(index);
        if (!row || row->GetSiteKey() != site->GetId() || row->GetSource() != ecSiteTestSource::bed)
            continue;
        quarn::TDepth top;
        quarn::TDepth bottom;
        row->GetDepthRange(top, bottom);
        existing.emplace_back(top, bottom);
    }
    for (const Record& record : records) {
        if (IsPlaceholder(record))
            continue;
        const bool known = std::any_of(existing.begin(), existing.end(), [&](const auto& range) {
            return sameDepth(range.first, record.TopDepth) && sameDepth(range.second, record.Depth);
        });
        if (known)
            continue;
        organize::TSiteTestData* row = target->AddTakenInData(ecSiteTestSource::bed);
        if (!row)
            continue;
        row->SetUserInput(false);
        row->SetSiteId(site->GetId());
        row->RefreshFromSample();
        row->SetDepthRange(record.TopDepth, record.Depth);
    }
}

} // namespace

void ReplaceSptRecords(organize::TBasicTest* test, TSite* site, const quarn::TBoringLog& log,
                       const quarn::TBoringLog* before)
{
    auto* spt = dynamic_cast<organize::TSpt*>(test);
    if (!spt || !site)
        return;
    spt->ReplaceTestDataOfSite(site->GetId(), log, before);
}

void AddLugeonRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TLugeon>& records)
{
    addRangeRows(test, site, records);
}

void AddPermeabilityRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TPermeability>& records)
{
    addRangeRows(test, site, records);
}

void AddPoreLoadingRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TPoreLoading>& records)
{
    auto* target = dynamic_cast<organize::TPoreLoadingTest*>(test);
    if (!target || !site)
        return;
    std::vector<quarn::TDepth> existing;
    for (int index = 0; index < target->GetDataCount(); ++index) {
        organize::TPoreLoadingData* row = target->GetPoreLoadingData(index);
        if (row && row->GetSiteId() == site->GetId())
            existing.push_back(row->GetTestDepth());
    }
    for (const quarn::TPoreLoading& record : records) {
        if (IsPlaceholder(record))
            continue;
        const bool known = std::any_of(existing.begin(), existing.end(),
                                       [&](const quarn::TDepth& depth) { return sameDepth(depth, record.Depth); });
        if (!known)
            target->AddTakenInData(site->GetId(), record.Depth);
    }
}

} // namespace takein
