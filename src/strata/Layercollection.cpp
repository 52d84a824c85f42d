// The collection of boring-log facts for one layer of one data set, the sums
// over the blocks and the text views of a block.
//
// Depth records describe consecutive intervals from the ground surface:
// every record runs from the lower depth of the record before it to its own.
// A record without a depth has no interval; it takes no part and does not
// become "the depth before" for the next one, so that it cannot make blocks
// or ranges overlap.

#include "strata/Layerinformation.h"

#include "boringlog/Boringlog.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Organizemanager.h"
#include "strata/Sptlayervalues.h"
#include "values/Numformat.h"
#include "values/Statistics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace stratagraphy {

namespace {

using quarn::TDepth;
using quarn::TFixFloat;

// Returns a reference to one of its arguments, a when both are equal, so a caller must copy the
// result or keep both arguments alive. The callers skip records without a depth before they get
// here.
const TDepth& maxDepth(const TDepth& a, const TDepth& b)
{
    return TFixFloat::Less(a, b) ? b : a;
}

const TDepth& minDepth(const TDepth& a, const TDepth& b)
{
    return TFixFloat::Less(b, a) ? b : a;
}

TDepth surface()
{
    return TDepth(static_cast<int32_t>(0));
}

// The thickness of the entry of the text grows, or a new entry is appended.
void addThickness(std::vector<TThicknessEntry>& entries, const QString& text, double thickness)
{
    // Entries keep the order in which their texts first appear. BuildMajorText sorts stably, so of
    // two equally thick texts the one met first is named first.
    for (TThicknessEntry& entry : entries) {
        if (entry.first == text) {
            entry.second += thickness;
            return;
        }
    }
    entries.emplace_back(text, thickness);
}

TSite* findSiteById(int32_t id)
{
    TIdManager* ids = GetCurrentIdManager();
    return ids ? dynamic_cast<TSite*>(ids->FindObject(id)) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------

bool TLayerInformationData::IsLayerValid(int32_t layerId) const
{
    TIdManager* ids = GetCurrentIdManager();
    return ids && dynamic_cast<TLayer*>(ids->FindObject(layerId)) != nullptr;
}

// Rebuilds the blocks of the data set's sites and then the sums. False means that the layer, the
// owner or the data set was not found; these checks come before Reset, so the former blocks and
// sums are still there then.
bool TLayerInformationData::Collect()
{
    const int32_t layerId = GetLayerId();
    if (!IsLayerValid(layerId) || !owner_)
        return false;
    TIdManager* ids = GetCurrentIdManager();
    group::TGroup* dataSet = ids ? dynamic_cast<group::TGroup*>(ids->FindObject(owner_->GetGroupId())) : nullptr;
    if (!dataSet)
        return false;

    Reset();
    // The test's rows grouped by site once, not walked once per site.
    const TSptSiteValues spt(GetCurrentOrganizeManager());
    const int count = dataSet->GetSites().GetCount();
    for (int i = 0; i < count; ++i) {
        // A site that is gone (a damaged project, a site deleted behind the
        // data set's back) is passed over; the other sites still count.
        TSite* site = dataSet->GetSite(i);
        if (site)
            CollectSite(layerId, site, &spt);
    }
    Summarize();
    return true;
}

// Appends the site's blocks first and then hangs colours, observations and N values on them. The
// three Add methods start at index first, so blocks collected earlier for other sites are not
// touched. Gives false only for a null site.
bool TLayerInformationData::CollectSite(int32_t layerId, TSite* site, const TSptSiteValues* spt)
{
    if (!site)
        return false;
    const std::vector<TDepthRange> ranges = GetLayerRanges(layerId, *site);
    const size_t first = CreateBlocks(site, ranges);
    if (first >= blocks_.size())
        return true;
    // The stored log is read and parsed once for colours and articles alike.
    if (TOriginalManager* originals = GetCurrentOriginalManager()) {
        quarn::TBoringLog log;
        // A log that cannot be read leaves the blocks without colours and articles, but they still
        // get their N values below.
        if (originals->ReadBoringLog(site->GetId(), log)) {
            AddColors(log, first);
            AddObservedArticles(log, first);
        }
    }
    AddNValues(site, first, spt);
    return true;
}

// Walks the boundaries downwards and collects the depth ranges that belong to the layer.
// Boundaries at 2, 5, 7 and 9 for the layers A, B, B, A give 2 to 7 for B, and 0 to 2 and 7 to 9
// for A.
std::vector<TDepthRange> TLayerInformationData::GetLayerRanges(int32_t layerId, const TSite& site)
{
    std::vector<TDepthRange> ranges;
    TDepth previous = surface();
    for (int i = 0; i < site.GetLayerDepthCount(); ++i) {
        const TLayerDepth* boundary = site.GetLayerDepth(i);
        if (!boundary || boundary->GetLowerDepth().IsNoValue())
            continue;
        const TDepth& lower = boundary->GetLowerDepth();
        if (boundary->GetLayerId() == layerId) {
            if (ranges.empty() || !TFixFloat::Equal(ranges.back().second, previous))
                ranges.emplace_back(previous, lower);
            else
                ranges.back().second = lower;
        }
        previous = lower;
    }
    return ranges;
}

// Cuts each soil record to the layer's ranges, one block for each overlap. Soil records down to 3
// and 8 with a range from 2 to 7 give the blocks 2 to 3 and 3 to 7. Returns the index of the first
// new block, which equals the size of blocks_ when none was added.
size_t TLayerInformationData::CreateBlocks(TSite* site, const std::vector<TDepthRange>& ranges)
{
    const size_t first = blocks_.size();
    TDepth previous = surface();
    for (int i = 0; i < site->GetRockSoilCount(); ++i) {
        const TRockSoilDepth& record = site->GetRockSoil(i);
        const TDepth& lower = record.GetLowerDepth();
        if (lower.IsNoValue())
            continue;
        for (const TDepthRange& range : ranges) {
            if (!TFixFloat::Greater(lower, range.first) || !TFixFloat::Less(previous, range.second))
                continue;
            const TDepth& top = maxDepth(previous, range.first);
            const TDepth& bottom = minDepth(lower, range.second);
            // Records out of depth order would give a block of no or negative
            // thickness.
            if (!TFixFloat::Less(top, bottom))
                continue;
            auto block = std::make_unique<TBlockCollection>();
            // The site comes first, because SetSiteId empties the colours and N values of the
            // block when the id changes.
            block->SetSiteId(site->GetId());
            block->SetStDepth(top);
            block->SetEdDepth(bottom);
            block->SetSoilName(record.GetName());
            blocks_.push_back(std::move(block));
        }
        previous = lower;
    }
    return first;
}

// A colour record knows only its lower depth, so its top is the depth of the record before it.
// Colours down to 1.5 and 4 give a block from 1 to 3 the first colour from 1 to 1.5 and the second
// from 1.5 to 3.
void TLayerInformationData::AddColors(const quarn::TBoringLog& log, size_t first)
{
    TDepth previous = surface();
    for (const quarn::TDepthTextObject& record : log.Records.ColorTones) {
        if (record.Depth.IsNoValue())
            continue;
        for (size_t i = first; i < blocks_.size(); ++i) {
            TBlockCollection& block = *blocks_[i];
            if (!TFixFloat::Greater(record.Depth, block.GetStDepth()) || !TFixFloat::Less(previous, block.GetEdDepth()))
                continue;
            quarn::TRangeDepthTextObject range;
            range.TopDepth = maxDepth(previous, block.GetStDepth());
            range.Depth = minDepth(record.Depth, block.GetEdDepth());
            range.Text = record.Text;
            // Records out of order can pass the test above and still leave nothing: a record at 2
            // after one at 5 gives a block from 1 to 6 the range 5 to 2, which is dropped.
            if (TFixFloat::Less(range.TopDepth, range.Depth))
                block.AddColor(range);
        }
        previous = record.Depth;
    }
}

// With spt the rows come from the table that Collect built for all sites; without it, as when a
// single site changed, they are read for this site alone. A site for which no boring is found gets
// no N values.
void TLayerInformationData::AddNValues(TSite* site, size_t first, const TSptSiteValues* spt)
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    if (!originals || !originals->FindBoring(site->GetId()))
        return;
    std::vector<TSptLayerValue> own;
    const std::vector<TSptLayerValue>* rows = nullptr;
    if (spt) {
        rows = spt->Find(site->GetId());
    } else {
        GetSiteValuesForLayers(GetCurrentOrganizeManager(), site->GetId(), own);
        rows = &own;
    }
    if (!rows)
        return;
    for (const TSptLayerValue& row : *rows) {
        // A row without its depth range lies nowhere.
        if (row.stDepth.IsNoValue() || row.edDepth.IsNoValue())
            continue;
        for (size_t i = first; i < blocks_.size(); ++i) {
            TBlockCollection& block = *blocks_[i];
            // A test that crosses a block boundary counts in both blocks: one from 2.85 to 3.15
            // goes to the blocks 1 to 3 and 3 to 7. One that ends exactly at a block's top does
            // not count there.
            if (TFixFloat::Greater(row.edDepth, block.GetStDepth()) && TFixFloat::Less(row.stDepth, block.GetEdDepth()))
                block.AddNValue(row.nValue);
        }
    }
}

void TLayerInformationData::AddObservedArticles(const quarn::TBoringLog& log, size_t first)
{
    for (const quarn::TRangeDepthTextObject& record : log.Records.Observations) {
        if (record.Depth.IsNoValue() || record.TopDepth.IsNoValue())
            continue;
        for (size_t i = first; i < blocks_.size(); ++i) {
            TBlockCollection& block = *blocks_[i];
            if (!TFixFloat::Greater(record.Depth, block.GetStDepth()) ||
                !TFixFloat::Less(record.TopDepth, block.GetEdDepth()))
                continue;
            quarn::TRangeDepthTextObject range;
            range.TopDepth = maxDepth(record.TopDepth, block.GetStDepth());
            range.Depth = minDepth(record.Depth, block.GetEdDepth());
            range.Text = record.Text;
            block.AddObservedArticle(range);
        }
    }
}

// Code 2 renews the blocks of one site in place; any other code collects the whole layer anew. The
// code 2 path does not touch the sums, so the caller has to run Summarize afterwards.
bool TLayerInformationData::OnSiteChanged(int code, int32_t siteId)
{
    if (code != 2)
        return Collect();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites ? sites->FindSite(siteId) : nullptr;
    if (!site)
        return false;

    // The list is rebuilt in its old order. With blocks of the sites A, A, B, C and B changed,
    // both A are copied, B is skipped, and when C turns up B's new blocks are appended before C is
    // copied.
    std::vector<std::unique_ptr<TBlockCollection>> old = std::move(blocks_);
    blocks_.clear();
    bool passed = false;
    for (const auto& block : old) {
        if (block->GetSiteId() == siteId) {
            passed = true;
            continue;
        }
        if (passed) {
            if (!CollectSite(GetLayerId(), site, nullptr)) {
                blocks_ = std::move(old);
                return false;
            }
            passed = false;
        }
        // A copy, not a move: old must stay complete for the branches that put it back.
        blocks_.push_back(std::make_unique<TBlockCollection>(*block));
    }
    if (passed && !CollectSite(GetLayerId(), site, nullptr)) {
        blocks_ = std::move(old);
        return false;
    }
    return true;
}

bool TLayerInformationData::OnLayerChanged(int code)
{
    if (code == 2 || code == 5)
        return Collect();
    return false;
}

void TLayerInformationData::Summarize()
{
    double total = 0.0;
    // The start values are crossed and far beyond real elevations, so lowest stays above highest
    // until the first usable elevation arrives; the test further down relies on that.
    double lowest = 900000000.0;
    double highest = -900000000.0;
    std::vector<TThicknessEntry> soils;
    std::vector<TThicknessEntry> colors;
    std::vector<double> nValues;
    std::unordered_map<int32_t, TSite*> sites;

    for (const auto& block : blocks_) {
        const TDepth& top = block->GetStDepth();
        const TDepth& bottom = block->GetEdDepth();
        // A block without depths adds no thickness or elevation, yet its colours and N values
        // below still count.
        if (!top.IsNoValue() && !bottom.IsNoValue()) {
            const double thickness = bottom.GetValue() - top.GetValue();
            total += thickness;
            TSite* site = nullptr;
            // A site once found is not looked up again, and the size of this map is also the
            // number of sites that averageHeight_ is divided by.
            const auto cached = sites.find(block->GetSiteId());
            if (cached != sites.end()) {
                site = cached->second;
            } else if ((site = findSiteById(block->GetSiteId()))) {
                sites.emplace(block->GetSiteId(), site);
            }
            if (site) {
                for (const double elevation : {site->DepthToElevation(top), site->DepthToElevation(bottom)}) {
                    if (quarn::IsNoValueDouble(elevation) || !std::isfinite(elevation))
                        continue;
                    lowest = std::min(lowest, elevation);
                    highest = std::max(highest, elevation);
                }
            }
            addThickness(soils, block->GetSoilName(), thickness);
        }
        const TRangeDepthTextsParam& ranges = block->GetColors();
        for (int i = 0; i < ranges.GetCount(); ++i) {
            const quarn::TRangeDepthTextObject& range = ranges.GetItem(i);
            if (range.TopDepth.IsNoValue() || range.Depth.IsNoValue())
                continue;
            addThickness(colors, range.Text, range.Depth.GetValue() - range.TopDepth.GetValue());
        }
        for (const double n : block->GetNValues()) {
            if (!quarn::IsNoValueDouble(n) && std::isfinite(n))
                nValues.push_back(n);
        }
    }

    // Averaged per site, not per block: a site with blocks of 1 and 2 and a site with one of 5
    // give 8 / 2 = 4.
    averageHeight_ = sites.empty() ? quarn::NoValueDouble : total / static_cast<double>(sites.size());
    if (lowest > highest) {
        bottomElevation_ = quarn::NoValueDouble;
        topElevation_ = quarn::NoValueDouble;
    } else {
        bottomElevation_ = lowest;
        topElevation_ = highest;
    }
    if (!nValues.empty()) {
        // The spread is the sample standard deviation that every other
        // window shows for a series (none for a single value).
        quarn::TStatistics statistics;
        statistics.Values = nValues;
        statistics.Compute();
        minNValue_ = statistics.Minimum;
        maxNValue_ = statistics.Maximum;
        averageNValue_ = statistics.Sum / static_cast<double>(nValues.size());
        sDevNValue_ = statistics.StdDev;
    } else {
        minNValue_ = quarn::NoValueDouble;
        maxNValue_ = quarn::NoValueDouble;
        averageNValue_ = quarn::NoValueDouble;
        sDevNValue_ = quarn::NoValueDouble;
    }
    numOfSpt_ = static_cast<int32_t>(nValues.size());

    // Colours too are measured against the thickness of all blocks, so depth without a colour
    // record lowers their shares: 3 of grey and 1 of brown in 10 give 0.3 and 0.1, and only grey
    // is named.
    computedMajorSoils_ = BuildMajorText(soils, total);
    computedMajorColors_ = BuildMajorText(colors, total);
    // Texts the user typed stay; only empty ones are filled.
    if (majorSoils_.GetValue().isEmpty())
        majorSoils_ = computedMajorSoils_;
    if (majorColors_.GetValue().isEmpty())
        majorColors_ = computedMajorColors_;
}

QString TLayerInformationData::BuildMajorText(const std::vector<TThicknessEntry>& entries, double total)
{
    std::vector<size_t> selection;
    // Without a positive total there is no share to compute, and the choice falls to the five
    // thickest below.
    if (total > 0.0) {
        for (size_t i = 0; i < entries.size(); ++i) {
            // A share of a fifth, up to the noise of the subtraction of
            // depths, is a fifth.
            if (entries[i].second / total >= 0.2 - 1e-12)
                selection.push_back(i);
        }
    }
    const auto thickerFirst = [&](size_t a, size_t b) { return entries[a].second > entries[b].second; };
    if (selection.empty()) {
        // None reaches a fifth: the five thickest.
        for (size_t i = 0; i < entries.size(); ++i)
            selection.push_back(i);
        std::stable_sort(selection.begin(), selection.end(), thickerFirst);
        if (selection.size() > 5)
            selection.resize(5);
    } else {
        std::stable_sort(selection.begin(), selection.end(), thickerFirst);
    }
    QStringList texts;
    for (size_t i : selection)
        texts.append(entries[i].first);
    return texts.join(u',');
}

// ---------------------------------------------------------------------------

QString TBlockCollection::GetColorsText() const
{
    QStringList texts;
    for (int i = 0; i < colors_.GetCount(); ++i) {
        const QString& text = colors_.GetItem(i).Text;
        // A colour that returns in a later range is named once, at its first place.
        if (!texts.contains(text))
            texts.append(text);
    }
    return texts.join(u',');
}

QString TBlockCollection::GetNValuesText() const
{
    QStringList texts;
    for (const double n : nValues_)
        texts.append(quarn::FormatFloatByMode(n, 8, 0));
    return texts.join(u',');
}

QString TBlockCollection::GetObservedArticlesText() const
{
    QStringList texts;
    // Unescaped only for this view; the stored text stays as it was read.
    for (int i = 0; i < observedArticles_.GetCount(); ++i)
        texts.append(quarn::UnescapeText(observedArticles_.GetItem(i).Text));
    return texts.join(QStringLiteral("\r\n"));
}

} // namespace stratagraphy
