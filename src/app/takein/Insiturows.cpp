/*
 * Turns the test records of a boring log into rows of the in-situ tests of one site. SPT records
 * are handed whole to the test object, while the other three kinds are matched against the rows
 * the site already has. That matching runs in a fixed order: rows whose record changed depth are
 * moved first, then records still without a row get one. Depths are the only key between a record
 * and its row, so both steps rest on the same exact comparison.
 */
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

// Exact comparison of the raw values, with no tolerance: a depth that differs at all counts as
// another test.
bool sameDepth(const quarn::TDepth& a, const quarn::TDepth& b)
{
    return a.GetRawValue() == b.GetRawValue();
}

// The records a corrected log gives at other depths than the log it
// replaces gave at the same place in its table: each pair (old, new). Only
// for two tables of as many records, where the place names the test.
template <typename Record, typename Same>
std::vector<std::pair<const Record*, const Record*>> movedRecords(const std::vector<Record>& records,
                                                                  const std::vector<Record>* before, Same&& same)
{
    // The pairs point into the two vectors passed in, so they hold only while both stay alive and
    // unchanged.
    std::vector<std::pair<const Record*, const Record*>> moved;
    // With one record inserted or dropped, the index no longer tells which test is which, so
    // nothing is reported as moved.
    if (!before || before->size() != records.size())
        return moved;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!IsPlaceholder(records[i]) && !IsPlaceholder((*before)[i]) && !same((*before)[i], records[i]))
            moved.emplace_back(&(*before)[i], &records[i]);
    }
    return moved;
}

// Record needs TopDepth, Depth and an IsPlaceholder overload; Lugeon and permeability records
// share this path.
template <typename Record>
void addRangeRows(organize::TBasicTest* test, TSite* site, const std::vector<Record>& records,
                  const std::vector<Record>* before)
{
    // The cast gives null for a null test as well as for one of another class, so both end here
    // without a change.
    auto* target = dynamic_cast<organize::TSiteTest*>(test);
    if (!target || !site)
        return;
    const auto sameRange = [](const Record& a, const Record& b) {
        return sameDepth(a.TopDepth, b.TopDepth) && sameDepth(a.Depth, b.Depth);
    };
    // The rows this site already has from a log, so that a repeated take-in
    // of the same log adds nothing.
    std::vector<organize::TSiteTestData*> ofLog;
    for (int index = 0; index < target->GetDataCount(); ++index) {
        organize::TSiteTestData* row = target->GetSiteTestData(index);
        if (row && row->GetSiteKey() == site->GetId() && row->GetSource() == ecSiteTestSource::bed)
            ofLog.push_back(row);
    }
    // Reads each row's range at the time of the call, so a row moved below is found at its new
    // range and no longer at its old one.
    const auto rowAt = [&](const quarn::TDepth& top, const quarn::TDepth& bottom) -> organize::TSiteTestData* {
        for (organize::TSiteTestData* row : ofLog) {
            quarn::TDepth rowTop;
            quarn::TDepth rowBottom;
            row->GetDepthRange(rowTop, rowBottom);
            if (sameDepth(rowTop, top) && sameDepth(rowBottom, bottom))
                return row;
        }
        return nullptr;
    };
    // A test the correction moved keeps its row (and what the user set on
    // it) at its new range, rather than a second row beside the old one.
    for (const auto& [old, now] : movedRecords(records, before, sameRange)) {
        organize::TSiteTestData* row = rowAt(old->TopDepth, old->Depth);
        // With 10.0-15.0 corrected to 10.5-15.5, the row at 10.0-15.0 takes the new range, and the
        // loop below then finds it and adds nothing. If a row already stands at 10.5-15.5, the old
        // row stays put, so two rows never come to share a range here.
        if (row && !rowAt(now->TopDepth, now->Depth))
            row->SetDepthRange(now->TopDepth, now->Depth);
    }
    for (const Record& record : records) {
        if (IsPlaceholder(record) || rowAt(record.TopDepth, record.Depth))
            continue;
        organize::TSiteTestData* row = target->AddTakenInData(ecSiteTestSource::bed);
        if (!row)
            continue;
        row->SetUserInput(false);
        row->SetSiteId(site->GetId());
        row->RefreshFromSample();
        // Set after the refresh, so the record's own depths are what the row ends with.
        row->SetDepthRange(record.TopDepth, record.Depth);
        // Lets rowAt see the new row, so a second record with the same range in this log adds no
        // second row.
        ofLog.push_back(row);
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

void AddLugeonRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TLugeon>& records,
                   const std::vector<quarn::TLugeon>* before)
{
    addRangeRows(test, site, records, before);
}

void AddPermeabilityRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TPermeability>& records,
                         const std::vector<quarn::TPermeability>* before)
{
    addRangeRows(test, site, records, before);
}

void AddPoreLoadingRows(organize::TBasicTest* test, TSite* site, const std::vector<quarn::TPoreLoading>& records,
                        const std::vector<quarn::TPoreLoading>* before)
{
    auto* target = dynamic_cast<organize::TPoreLoadingTest*>(test);
    if (!target || !site)
        return;
    // Unlike the range rows, a row of this site counts here whatever its source.
    const auto rowAt = [&](const quarn::TDepth& depth) -> organize::TPoreLoadingData* {
        for (int index = 0; index < target->GetDataCount(); ++index) {
            organize::TPoreLoadingData* row = target->GetPoreLoadingData(index);
            if (row && row->GetSiteId() == site->GetId() && sameDepth(row->GetTestDepth(), depth))
                return row;
        }
        return nullptr;
    };
    // A test the correction moved keeps its row at its new depth.
    const auto sameAt = [](const quarn::TPoreLoading& a, const quarn::TPoreLoading& b) {
        return sameDepth(a.Depth, b.Depth);
    };
    for (const auto& [old, now] : movedRecords(records, before, sameAt)) {
        organize::TPoreLoadingData* row = rowAt(old->Depth);
        if (row && !rowAt(now->Depth))
            row->SetTestDepth(now->Depth);
    }
    // Gathered after the moves, so a moved row counts at its new depth and its record is not added
    // again.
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
