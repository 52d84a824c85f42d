/*
 * Keeps a site's record with its three depth lists, moves it to and from XML, and answers depth
 * questions from it. Changes of layer boundaries and names also go into two bounded logs kept at
 * file scope, where readers remember a position and later ask what followed it. The boundary
 * objects note their owner in the layer log by themselves, while the plain rock records note
 * nothing. SetLayerDepths replaces all boundaries at once, reusing the old objects where it can,
 * and then notifies the data manager. The last part maps rock and soil types to and from their
 * names through tables indexed by the enumeration value.
 */
#include "document/Site.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Listrelease.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "values/Depthrecord.h"
#include "values/Numeric.h"

#include <cmath>

namespace {

// The children of parent named name, in file order.
template <typename F> void forEachChildNamed(quarn::TXmlNode* parent, const QString& name, F&& f)
{
    // A null parent means no visits, so TSite::ReadXml can hand in the FindChild result directly
    // and a list without its element reads as empty.
    if (!parent)
        return;
    for (int i = 0; i < parent->GetCount(); ++i) {
        quarn::TXmlNode* child = parent->GetChild(i);
        if (child->kind == quarn::XmlKindElement && child->name == name)
            f(child);
    }
}

} // namespace

// ---------------------------------------------------------------------------

TLayerDepth::TLayerDepth(TSite* owner)
    : TBasicIdParamedData(QStringLiteral("layer"), QStringLiteral("layer_depth")), owner_(owner),
      layerId_(this, QStringLiteral("layer_id")), lowerDepth_(QStringLiteral("lower_depth"))
{
}

TLayerDepth::TLayerDepth(TSite* owner, const TLayerDepth& source)
    : TBasicIdParamedData(source), owner_(owner), layerId_(this, source.layerId_), lowerDepth_(source.lowerDepth_)
{
    // A boundary copied into a site counts as a change of the new owner, not of the source's site.
    NoteChanged();
}

TLayerDepth::~TLayerDepth() = default;

bool TLayerDepth::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    // The layer went (a change of its content moves no boundary).
    if (kind != 2)
        NoteChanged();
    // The base class receives every event, kind 2 included, and its answer is the result.
    return TBasicIdParamedData::OnChange(kind, detail, sender);
}

bool TLayerDepth::ReadXml(quarn::TXmlNode* element)
{
    // Noted ahead of the load, so the change is in the log even when layer_id fails and the method
    // leaves early.
    NoteChanged();
    // Only layer_id decides whether the boundary reads; the outcome of loading lower_depth is
    // ignored.
    if (!layerId_.Load(element))
        return false;
    lowerDepth_.Load(element, false);
    return true;
}

bool TLayerDepth::WriteXml(quarn::TXmlNode* element)
{
    return layerId_.Save(element) && lowerDepth_.Save(element);
}

// ---------------------------------------------------------------------------

TRockSoilDepth::TRockSoilDepth(TSite* owner)
    : TBasicParamedData(QStringLiteral("rock_soil")), owner_(owner), name_(QStringLiteral("name"), QString()),
      type_(QStringLiteral("type"), ecRockSoilType::unknown), lowerDepth_(QStringLiteral("lower_depth"))
{
}

TRockSoilDepth::~TRockSoilDepth() = default;

bool TRockSoilDepth::ReadXml(quarn::TXmlNode* element)
{
    // The chain stops at the first load that returns false, and TSite::ReadXml then leaves the
    // record out of its list.
    return name_.Load(element, false) && type_.Load(element, false) && lowerDepth_.Load(element, false);
}

bool TRockSoilDepth::WriteXml(quarn::TXmlNode* element)
{
    return name_.Save(element) && type_.Save(element) && lowerDepth_.Save(element);
}

TRockClassificationDepth::TRockClassificationDepth(TSite* owner)
    : TBasicParamedData(QStringLiteral("rock_classification")), owner_(owner),
      classifications_(QStringLiteral("classifications"), QString()), lowerDepth_(QStringLiteral("lower_depth"))
{
}

TRockClassificationDepth::~TRockClassificationDepth() = default;

bool TRockClassificationDepth::ReadXml(quarn::TXmlNode* element)
{
    return classifications_.Load(element, false) && lowerDepth_.Load(element, false);
}

bool TRockClassificationDepth::WriteXml(quarn::TXmlNode* element)
{
    return classifications_.Save(element) && lowerDepth_.Save(element);
}

// ---------------------------------------------------------------------------

TSite::TSite()
    : TBasicIdParamedData(QStringLiteral("site")), name_(QStringLiteral("name"), QString()),
      type_(QStringLiteral("type"), ecSiteType::unknown), enabled_(QStringLiteral("enabled"), true),
      projectId_(this, QStringLiteral("project_id")), waterLevel_(QStringLiteral("water_level")),
      elevation_(QStringLiteral("elevation")), angle_(QStringLiteral("angle"), quarn::NoValueDouble)
{
}

TSite::TSite(const TSite& source)
    : TBasicIdParamedData(source), name_(source.name_), type_(source.type_), enabled_(source.enabled_),
      projectId_(this, source.projectId_), waterLevel_(source.waterLevel_), elevation_(source.elevation_),
      angle_(source.angle_)
{
    // Boundaries are shared objects that point back to their owner, so the copy builds its own;
    // sharing the pointers would tie both sites to the same boundaries.
    layers_.reserve(source.layers_.size());
    for (const auto& layer : source.layers_)
        layers_.push_back(std::make_shared<TLayerDepth>(this, *layer));
    // Copied records still carry the source site as owner, hence the SetOwner pass over each list.
    rockSoils_ = source.rockSoils_;
    for (auto& record : rockSoils_)
        record.SetOwner(this);
    rockClassifications_ = source.rockClassifications_;
    for (auto& record : rockClassifications_)
        record.SetOwner(this);
    // Needed also for a site without boundaries, for which the loop above noted nothing.
    NoteSiteLayersChanged(this);
}

TSite::~TSite() = default;

namespace {

// Sites whose name changed, in order; g_renameLogBase counts those dropped
// from its front. Bounded: a reader that fell behind rebuilds its index.
std::vector<const TSite*> g_renameLog;
// A position is this base plus an index into the log, so positions keep growing when the log is
// emptied.
uint64_t g_renameLogBase = 0;
// 65536 entries; the layer log uses the same limit.
constexpr size_t kRenameLogMax = 1u << 16;

void logRename(const TSite* site)
{
    // A full log is dropped whole. With 65536 entries, the next rename sets the base to 65536 and
    // leaves one entry, so the count is 65537: a reader at 65536 gets that entry, while one at
    // 65535 is refused.
    if (g_renameLog.size() >= kRenameLogMax) {
        g_renameLogBase += g_renameLog.size();
        g_renameLog.clear();
    }
    g_renameLog.push_back(site);
}

} // namespace

namespace {

// Sites whose layer boundaries changed, by id, bounded as the rename log.
std::vector<int32_t> g_layerLog;
uint64_t g_layerLogBase = 0;
// These changes never enter the log, so a reader has to compare this count as well as its log
// position.
uint64_t g_layerChangesOfAll = 0;
// Entries from here on were noted after the last reader took its place:
// only those may stand for a repeat.
size_t g_layerRepeatsFrom = 0;

} // namespace

void NoteSiteLayersChanged(const TSite* site)
{
    if (!site) {
        ++g_layerChangesOfAll;
        return;
    }
    // The log keeps the id and not the pointer, so an entry can still be read after the site is
    // destroyed.
    const int32_t id = site->GetId();
    // A site's boundaries are set one by one: once is enough, unless a
    // reader took its place since.
    if (g_layerLog.size() > g_layerRepeatsFrom && g_layerLog.back() == id)
        return;
    if (g_layerLog.size() >= kRenameLogMax) {
        g_layerLogBase += g_layerLog.size();
        g_layerLog.clear();
        // This is an index into the log just emptied; an old value would keep repeats from being
        // folded until the log had grown past it.
        g_layerRepeatsFrom = 0;
    }
    g_layerLog.push_back(id);
}

uint64_t SiteLayerChangesOfAll()
{
    return g_layerChangesOfAll;
}

uint64_t SiteLayerChangeCount()
{
    // Asking for the count marks the reader's place. With the log at [5] a reader gets 1; when
    // site 5 changes again, size 1 is not above the mark 1, so 5 is added once more and the reader
    // finds it from position 1. Without the mark the second change would be folded into the first
    // and missed.
    g_layerRepeatsFrom = g_layerLog.size();
    return g_layerLogBase + g_layerLog.size();
}

bool SitesWithLayersChangedSince(uint64_t from, std::vector<int32_t>& siteIds)
{
    siteIds.clear();
    // The range check calls SiteLayerChangeCount, so a query also moves the repeat mark to the end
    // of the log. A from equal to the count is valid and gives an empty list with true; false also
    // leaves the list empty.
    if (from < g_layerLogBase || from > SiteLayerChangeCount())
        return false;
    siteIds.assign(g_layerLog.begin() + static_cast<std::ptrdiff_t>(from - g_layerLogBase), g_layerLog.end());
    return true;
}

uint64_t SiteRenameCount()
{
    // No mark is needed here, since logRename stores repeats as they come.
    return g_renameLogBase + g_renameLog.size();
}

bool SitesRenamedSince(uint64_t from, std::vector<const TSite*>& renamed)
{
    renamed.clear();
    // Both bounds protect the iterator arithmetic below: an earlier position has been dropped, a
    // later one was not reached yet.
    if (from < g_renameLogBase || from > SiteRenameCount())
        return false;
    renamed.assign(g_renameLog.begin() + static_cast<std::ptrdiff_t>(from - g_renameLogBase), g_renameLog.end());
    return true;
}

void TSite::SetName(const QString& name)
{
    // Compared before the assignment, which overwrites the old name.
    const bool renamed = name_.GetValue() != name;
    name_ = name;
    if (renamed)
        logRename(this);
}

bool TSite::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    name_.Load(element, false);
    // A read is logged without comparing names, and ahead of the project_id check, so a read that
    // fails there is logged too.
    logRename(this);
    type_.Load(element, false);
    enabled_.Load(element, false);
    // On this failure name, type and enabled already hold the loaded values, while the three lists
    // and the geometry stay as they were.
    if (!projectId_.Load(element))
        return false;

    // Covers a read that brings in no boundary at all; the boundaries read below note the site
    // themselves, mostly as folded repeats.
    NoteSiteLayersChanged(this);
    ReleaseAll(layers_);
    forEachChildNamed(element->FindChild(QStringLiteral("layers")), QStringLiteral("layer"),
                      [this](quarn::TXmlNode* child) {
                          auto layer = std::make_shared<TLayerDepth>(this);
                          if (layer->LoadElement(child))
                              layers_.push_back(std::move(layer));
                      });
    // Emptied first, so that reading into a filled site replaces the records instead of adding to
    // them.
    rockSoils_.clear();
    forEachChildNamed(element->FindChild(QStringLiteral("rock_soils")), QStringLiteral("rock_soil"),
                      [this](quarn::TXmlNode* child) {
                          // The owner is set on the local record and travels with the copy into
                          // the vector.
                          TRockSoilDepth record(this);
                          if (record.LoadElement(child))
                              rockSoils_.push_back(record);
                      });
    rockClassifications_.clear();
    forEachChildNamed(element->FindChild(QStringLiteral("rock_classifications")), QStringLiteral("rock_classification"),
                      [this](quarn::TXmlNode* child) {
                          TRockClassificationDepth record(this);
                          if (record.LoadElement(child))
                              rockClassifications_.push_back(record);
                      });

    waterLevel_.Load(element, false);
    elevation_.Load(element, false);
    angle_.Load(element, false);
    return true;
}

bool TSite::WriteXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // A failure here stops before the lists and the geometry are written, leaving the element
    // partly filled.
    if (!name_.Save(element) || !type_.Save(element) || !enabled_.Save(element) || !projectId_.Save(element))
        return false;
    // The three lists are written even when empty; a record that fails to
    // write is not looked at.
    quarn::TXmlNode* layers = element->AddChild(QStringLiteral("layers"));
    for (const auto& layer : layers_)
        layer->Save(layers);
    quarn::TXmlNode* rockSoils = element->AddChild(QStringLiteral("rock_soils"));
    for (auto& record : rockSoils_)
        record.Save(rockSoils);
    quarn::TXmlNode* rockClasses = element->AddChild(QStringLiteral("rock_classifications"));
    for (auto& record : rockClassifications_)
        record.Save(rockClasses);
    return waterLevel_.Save(element) && elevation_.Save(element) && angle_.Save(element);
}

void TSite::SetWaterLevel(const quarn::TDepth& depth)
{
    if (waterLevel_.GetValue().GetRawValue() == depth.GetRawValue())
        return;
    // Stored before the announcement, so that whoever reacts to Change already reads the new
    // value.
    waterLevel_ = depth;
    Change(2, 7, this);
}

void TSite::SetElevation(const quarn::TMeter& elevation)
{
    if (elevation_.GetValue().GetRawValue() == elevation.GetRawValue())
        return;
    elevation_ = elevation;
    Change(2, 7, this);
}

void TSite::AddLayerDepth(const std::shared_ptr<TLayerDepth>& layer)
{
    if (!layer)
        return;
    // SetOwner notes the former owner, if there is one, as well as this site. It does not take the
    // boundary out of the former owner's list.
    layer->SetOwner(this);
    layers_.push_back(layer);
    NoteSiteLayersChanged(this);
}

void TSite::AddRockSoil(const TRockSoilDepth& record)
{
    rockSoils_.push_back(record);
    // The owner is set on the stored copy; the caller's record keeps its own.
    rockSoils_.back().SetOwner(this);
}

void TSite::AddRockClassification(const TRockClassificationDepth& record)
{
    rockClassifications_.push_back(record);
    rockClassifications_.back().SetOwner(this);
}

bool TSite::IsEnabled() const
{
    // A site switched off is answered without looking up the project.
    if (!GetEnabled())
        return false;
    const TProject* project = GetCurrentProjectSiteManager()->FindProject(GetProjectId());
    return project ? project->GetEnabled() : true;
}

TProject* TSite::GetProject() const
{
    TProjectSiteManager* registry = GetCurrentProjectSiteManager();
    return registry ? registry->FindProject(GetProjectId()) : nullptr;
}

QString TSite::GetDisplayName() const
{
    // Stays in place when no project is found or when its tag and name are both empty. With tag
    // "A1", project name "Dam" and site "B-3" the result is "[A1]B-3"; without the tag it is
    // "[Dam]B-3".
    QString prefix = QStringLiteral("(調査名不明)");
    if (const TProject* project = GetProject()) {
        if (!project->GetTag().isEmpty())
            prefix = u'[' + project->GetTag() + u']';
        else if (!project->GetName().isEmpty())
            prefix = u'[' + project->GetName() + u']';
    }
    return prefix + GetName();
}

bool TSite::SetLayerDepths(const std::vector<quarn::TDepthIntObject>& records)
{
    // Compared position by position, so the same pairs in another order count as a change.
    // Returning here keeps an unchanged set from reaching the log and the data manager.
    if (records.size() == layers_.size()) {
        bool differs = false;
        for (size_t i = 0; i < records.size() && !differs; ++i) {
            const TLayerDepth& layer = *layers_[i];
            differs = records[i].Value != layer.GetLayerId() ||
                      quarn::TBasicNumeric::NotEquals(records[i].Depth, layer.GetLowerDepth());
        }
        if (!differs)
            return false;
    }

    // Each boundary serves one record at most: a layer that occurs twice in
    // a boring takes its boundaries in order, then new ones, so that no
    // boundary stands twice in the sequence (nor its id twice in the file).
    std::vector<bool> used(layers_.size(), false);
    // With old boundaries a (layer 1, 2 m) and b (layer 2, 5 m), the records 2 m/1, 5 m/2 and 8
    // m/1 give a, b and a new boundary for layer 1 at 8 m, because a is already used.
    std::vector<std::shared_ptr<TLayerDepth>> rebuilt;
    rebuilt.reserve(records.size());
    for (const quarn::TDepthIntObject& record : records) {
        std::shared_ptr<TLayerDepth> boundary;
        for (size_t i = 0; i < layers_.size(); ++i) {
            // Only the layer id is matched, not the depth. If layer 1 has boundaries at 2 m and 8
            // m and the single record is 8 m/1, the first is taken and moved to 8 m, and the
            // second is left over.
            if (!used[i] && layers_[i]->GetLayerId() == record.Value) {
                used[i] = true;
                boundary = layers_[i];
                break;
            }
        }
        if (boundary) {
            if (quarn::TBasicNumeric::NotEquals(boundary->GetLowerDepth(), record.Depth))
                boundary->SetLowerDepth(record.Depth);
        } else {
            boundary = std::make_shared<TLayerDepth>(this);
            boundary->SetLayerId(record.Value);
            boundary->SetLowerDepth(record.Depth);
        }
        rebuilt.push_back(std::move(boundary));
    }
    // The boundaries left over go after the new sequence stands: their
    // release reaches whatever refers to them.
    layers_.swap(rebuilt);
    NoteSiteLayersChanged(this);
    // After the swap, rebuilt holds the whole old list. Reused boundaries are shared with layers_
    // and so have a second holder; the left-over ones do not.
    ReleaseAll(rebuilt);

    // Comes last, so that anyone who reacts finds the new boundaries in place and the layer log up
    // to date.
    GetCurrentDataManager()->NotifySiteChanged(2, GetId());
    return true;
}

int32_t TSite::GetLayerIdForRange(const quarn::TDepth& top, const quarn::TDepth& bottom) const
{
    // The list is taken in its stored order and not sorted, so the answer relies on boundaries
    // running from shallow to deep.
    for (const auto& layer : layers_) {
        const quarn::TDepth& lower = layer->GetLowerDepth();
        // A boundary exactly at the top belongs to the layer above the range. With lower depths 3,
        // 7 and 12, the range 3 to 7 skips 3 and falls in the second layer.
        if (quarn::TFixFloat::LessOrEqual(lower, top))
            continue;
        // The first deeper boundary settles the answer either way. With the same depths, 4 to 6
        // gives the second layer, while 6 to 8 passes 7 and gives NoValueInt without trying 12.
        return quarn::TFixFloat::LessOrEqual(bottom, lower) ? layer->GetLayerId() : quarn::NoValueInt;
    }
    return quarn::NoValueInt;
}

double TSite::DepthToElevation(const quarn::TDepth& depth) const
{
    const double angle = GetAngle();
    const quarn::TMeter& elevation = GetElevation();
    // Missing inputs are caught before the arithmetic, which would otherwise turn a no-value
    // marker into an ordinary-looking elevation.
    if (quarn::IsNoValueDouble(angle) || !std::isfinite(angle) || elevation.IsNoValue() || depth.IsNoValue())
        return quarn::NoValueDouble;
    // Deliveries give 0 for almost every vertical boring and 90 for a few;
    // other angles are measured from the horizontal. A boring runs down from
    // its collar whatever the sign of its angle, so a point never lies above
    // the collar nor deeper below it than its depth along the boring.
    if (angle == 0.0 || angle == 90.0 || angle == -90.0)
        return elevation.GetValue() - depth.GetValue();
    // At elevation 50 and depth 10, an angle of 30 or -30 gives 50 - 10 × 0.5 = 45, against 40 for
    // a vertical boring. The vertical angles above are matched exactly: 0 put through this formula
    // would give the collar's elevation at every depth, and an angle of 1 does count as nearly
    // horizontal.
    return elevation.GetValue() - depth.GetValue() * std::fabs(std::sin(angle * 3.141592653589793 / 180.0));
}

// --- rock and soil type names ---------------------------------------------

namespace {

// One row per type, found by the enumeration value as index. A new type needs its row at the
// matching position, and the array size and the literal 24 in the functions below have to follow.
struct TRockSoilNames {
    // Empty where the type has no name for a unit-weight table.
    const char16_t* table;
    // Filled for every type and not always equal to table: organic_soil has 高有機質土 there and 有機質土
    // here.
    const char16_t* display;
};

// In the order of ecRockSoilType.
constexpr TRockSoilNames kRockSoilNames[24] = {
    {u"", u"不明"},
    {u"", u"層定義"},
    {u"粘土", u"粘土"},
    {u"シルト", u"シルト"},
    {u"粘性土", u"粘性土"},
    {u"砂", u"砂"},
    {u"砂質土", u"砂質土"},
    {u"礫", u"礫"},
    {u"礫質土", u"礫質土"},
    {u"砂礫", u"砂礫"},
    {u"岩盤", u"岩盤"},
    {u"", u"軟岩"},
    {u"", u"中硬岩"},
    {u"", u"硬岩"},
    {u"", u"超硬岩"},
    {u"", u"礫混じり砂"},
    {u"関東ローム", u"関東ローム"},
    {u"", u"シラス"},
    {u"高有機質土", u"有機質土"},
    {u"砂および砂礫", u"砂及び砂礫"},
    {u"火山灰質粘性土", u"火山灰質粘性土"},
    {u"砂岩・れき岩・深成岩類", u"砂岩・れき岩・深成岩類"},
    {u"安山岩", u"安山岩"},
    {u"泥岩・凝灰岩・凝灰角礫岩", u"泥岩・凝灰岩・凝灰角礫岩"},
};

} // namespace

ecRockSoilType RockSoilTypeFromName(const QString& name)
{
    // Preset because the result of FromText is not looked at.
    ecRockSoilType value = ecRockSoilType::unknown;
    quarn::param::TSetParamFuncObject<ecRockSoilType, QString>::table.FromText(name, value);
    return value;
}

QString RockSoilTypeToName(ecRockSoilType type)
{
    QString text;
    quarn::param::TSetParamFuncObject<ecRockSoilType, QString>::table.ToText(type, text);
    return text;
}

QString RockSoilTypeTableName(ecRockSoilType type)
{
    const auto i = static_cast<int32_t>(type);
    // A value cast from outside the enumeration, such as 24 or -1, would index past the array; it
    // gets an empty string instead.
    if (i < 0 || i >= 24)
        return QString();
    return QString::fromUtf16(kRockSoilNames[i].table);
}

QString RockSoilTypeDisplayName(ecRockSoilType type)
{
    const auto i = static_cast<int32_t>(type);
    if (i < 0 || i >= 24)
        return QString();
    return QString::fromUtf16(kRockSoilNames[i].display);
}

ecRockSoilType RockSoilTypeFromText(const QString& text)
{
    if (text.isEmpty())
        return ecRockSoilType::unknown;
    // Only the display column is searched, and the text must match it exactly. "有機質土" gives
    // organic_soil (18), while the table name "高有機質土" is found nowhere and gives unknown.
    for (int32_t i = 0; i < 24; ++i)
        if (text == QString::fromUtf16(kRockSoilNames[i].display))
            return static_cast<ecRockSoilType>(i);
    return ecRockSoilType::unknown;
}
