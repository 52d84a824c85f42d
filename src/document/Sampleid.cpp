/*
 * Loads, saves and edits one sample, and keeps track of whether its layer may no longer fit its
 * site and depths. A sample that turns stale puts its id into a log shared by all samples, and is
 * not logged again until SetDerivedLayerId clears its mark. A registry keeps the StaleCount of its
 * last pass and hands it to StaleSince to learn which ids came after.
 */
#include "document/Sampleid.h"

#include "document/Datamanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "values/Numeric.h"

TSampleId::TSampleId(const QString& tag)
    : TBasicIdParamedData(QStringLiteral("sample_id"), tag), sampleName_(QStringLiteral("sample_name"), QString()),
      siteId_(this, QStringLiteral("site_id")), layerId_(this, QStringLiteral("layer_id")),
      stDepth_(QStringLiteral("st_depth")), edDepth_(QStringLiteral("ed_depth"))
{
}

TSampleId::TSampleId(const TSampleId& source)
    : TBasicIdParamedData(source), sampleName_(source.sampleName_), siteId_(this, source.siteId_),
      layerId_(this, source.layerId_), stDepth_(source.stDepth_), edDepth_(source.edDepth_)
{
}

TSampleId::~TSampleId() = default;

namespace {

std::vector<int32_t> g_staleLog;
uint64_t g_staleLogBase = 0;
// Bounded: a registry that fell behind works out every layer.
constexpr size_t kStaleLogMax = 1u << 16;

} // namespace

void TSampleId::MarkLayerStale()
{
    // A new or copied sample starts out stale, so its setters log nothing until a layer has been
    // derived for it.
    if (layerStale_)
        return;
    layerStale_ = true;
    if (g_staleLog.size() >= kStaleLogMax) {
        // Positions keep rising across a clear: with 65536 ids at base 0, the next one makes the
        // base 65536 and the count 65537.
        g_staleLogBase += g_staleLog.size();
        g_staleLog.clear();
    }
    g_staleLog.push_back(GetId());
}

uint64_t TSampleId::StaleCount()
{
    return g_staleLogBase + g_staleLog.size();
}

bool TSampleId::StaleSince(uint64_t from, std::vector<int32_t>& ids)
{
    ids.clear();
    // A position equal to the count is valid and gives an empty list.
    if (from < g_staleLogBase || from > StaleCount())
        return false;
    ids.assign(g_staleLog.begin() + static_cast<std::ptrdiff_t>(from - g_staleLogBase), g_staleLog.end());
    return true;
}

bool TSampleId::OnChange(int kind, int, TBaseIdRefObject*)
{
    // The site or the layer went (a change of its content moves no sample
    // into another layer).
    if (kind != 2) {
        if (siteIndexed_)
            ++siteMoves_;
        MarkLayerStale();
    }
    return true;
}

bool TSampleId::ReadXml(quarn::TXmlNode* element)
{
    // Counted before loading, since a read that fails midway may already have replaced some
    // fields.
    ++nameGeneration_;
    if (siteIndexed_)
        ++siteMoves_;
    MarkLayerStale();
    return sampleName_.Load(element, false) && siteId_.Load(element) && layerId_.Load(element) &&
           stDepth_.Load(element, false) && edDepth_.Load(element, false);
}

bool TSampleId::WriteXml(quarn::TXmlNode* element)
{
    return sampleName_.Save(element) && siteId_.Save(element) && layerId_.Save(element) && stDepth_.Save(element) &&
           edDepth_.Save(element);
}

void TSampleId::SetDepthRange(const quarn::TDepth& top, const quarn::TDepth& bottom, int32_t layerId)
{
    if (layerId == quarn::NoValueInt) {
        TProjectSiteManager* sites = GetCurrentProjectSiteManager();
        if (TSite* site = sites ? sites->FindSite(GetSiteId()) : nullptr)
            layerId = site->GetLayerIdForRange(top, bottom);
    }
    layerId_.SetId(layerId);
    stDepth_ = top;
    edDepth_ = bottom;
    // Marked even when the caller gave a layer, so the next update replaces it with the derived
    // one.
    MarkLayerStale();
}
