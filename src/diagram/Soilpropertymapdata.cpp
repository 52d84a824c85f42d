/*
 * Keeps soil-property figures of boring sites in step with the document and gathers the data for
 * drawing them. The diagram creates, reads, refreshes and drops figures; a figure stores its site,
 * the samples, a reject flag per sample, two stress references and its own water levels. Test
 * values are not stored: BuildDrawingData collects them anew from the site log, the N values and
 * the samples, then adds the stress curves. sample_ids and rejects are parallel lists, so code
 * that changes one must keep the other in the same order and length.
 */
#include "diagram/Soilpropertymapdata.h"

#include "boringlog/Boringlog.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Overburdenstresslayer.h"
#include "dataio/Xmldocument.h"
#include "diagram/Soilpropertyconnecter.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Consolidationtest.h"
#include "organize/Engineeringclassification.h"
#include "organize/Liquidplasticlimittest.h"
#include "organize/Organizemanager.h"
#include "organize/Particledensitytest.h"
#include "organize/Particlesizetest.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "organize/Triaxialcompressiontest.h"
#include "organize/Uniaxialcompressiondata.h"
#include "organize/Uniaxialcompressiontest.h"
#include "organize/Watercontenttest.h"
#include "organize/Wetdensitytest.h"

#include <unordered_map>

namespace graph_ {

namespace {

const QString kElement = QStringLiteral("soil_property_map");
const QString kTag = QStringLiteral("土性図");

// A missing child and an empty one both give an empty string; only the found flag tells them
// apart.
QString ChildText(quarn::TXmlNode* element, const QString& name, bool& found)
{
    quarn::TXmlNode* child = element->FindChild(name);
    found = child != nullptr;
    return child ? child->text : QString();
}

// A depth without a value is ignored, and a deepest without a value takes the first real depth.
// Otherwise deepest only grows, so the order of the calls does not matter.
void Raise(quarn::TDepth& deepest, const quarn::TDepth& depth)
{
    if (!depth.IsNoValue() && (deepest.IsNoValue() || depth.GetRawValue() > deepest.GetRawValue()))
        deepest = depth;
}

// The cached position of a key in a test's rows, looked up once per build.
bool ResolveValueIndex(organize::TBasicData* row, const QString& key, int32_t& position)
{
    // Only a successful search is remembered: while the key is unknown, the next row is searched
    // again. The bounds are still tested for each row, because the cached position may come from
    // another row with more values.
    if (quarn::IsNoValue(position))
        position = row->FindValueIndex(key);
    return !quarn::IsNoValue(position) && position >= 0 && position < row->GetValueCount();
}

// Unlike ValueAt, this tells the caller whether there is something to store, so an empty cell need
// not overwrite a value found earlier. After a false result the output may hold the no-value
// double.
bool GetNonEmptyValue(organize::TBasicData* row, int32_t position, double& value)
{
    if (position < 0 || position >= row->GetValueCount())
        return false;
    value = row->GetValue(position).ToDouble();
    return !quarn::IsNoValueDouble(value);
}

// A position outside the row reads as no value, so rows with fewer columns need no check by the
// caller.
double ValueAt(organize::TBasicData* row, int32_t position)
{
    if (position < 0 || position >= row->GetValueCount())
        return quarn::NoValueDouble;
    return row->GetValue(position).ToDouble();
}

// The value of a key through its cached position; the no-value double when
// the key cannot be found.
double KeyValue(organize::TBasicData* row, const QString& key, int32_t& position)
{
    return ResolveValueIndex(row, key, position) ? ValueAt(row, position) : quarn::NoValueDouble;
}

// Lets a secondary source fill gaps without replacing a measured value. It relies on the earlier
// sources having left the no-value double where they found nothing.
void SetWhenEmpty(double& field, double value)
{
    if (quarn::IsNoValueDouble(field))
        field = value;
}

// Folds a missing test and a missing row into one null, so each block in CollectSampleValues needs
// a single condition.
organize::TBasicData* RowOf(organize::TBasicTest* test, int32_t sampleId)
{
    return test ? test->FindDataOfSample(sampleId) : nullptr;
}

} // namespace

// --- water levels ------------------------------------------------------------

void WriteWaterLevel(quarn::TXmlNode* parent, const quarn::TBoreholeWaterLevel& level)
{
    // The element and its depth child share the name "water_level", so a search for the depth must
    // start at this element, not at its parent. The child names must match those in
    // ReadWaterLevel.
    quarn::TXmlNode* element = parent->AddChild(QStringLiteral("water_level"));
    element->AddTextChild(QStringLiteral("date"), level.MeasuredDate);
    element->AddTextChild(QStringLiteral("drilling_state_code"), QString::number(level.DrillingStateCode));
    element->AddTextChild(QStringLiteral("drilling_state"), level.DrillingState);
    element->AddTextChild(QStringLiteral("water_level"), level.WaterLevel.GetText());
    element->AddTextChild(QStringLiteral("code"), level.KindCode.GetText());
    element->AddTextChild(QStringLiteral("remark"), level.KindRemark);
    element->AddTextChild(QStringLiteral("is_draw"), level.Draw ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ReadWaterLevel(quarn::TXmlNode* element, quarn::TBoreholeWaterLevel& level)
{
    // Under the strict reading a damaged number or depth fails the figure
    // rather than reading as none.
    using quarn::param::TStrictReading;
    // These checks come before any assignment, so damage found here leaves the caller's level
    // untouched.
    for (const char* key : {"drilling_state_code", "code"}) {
        const QString name = QString::fromLatin1(key);
        if (quarn::TXmlNode* child = element->FindChild(name);
            child && TStrictReading::IsDamagedInt(QStringLiteral("water_level/") + name, child->text))
            return false;
    }
    if (quarn::TXmlNode* child = element->FindChild(QStringLiteral("water_level"));
        child && TStrictReading::IsDamagedFloat(QStringLiteral("water_level/water_level"), child->text))
        return false;
    bool found = false;
    level.MeasuredDate = ChildText(element, QStringLiteral("date"), found);
    bool ok = false;
    const int code = ChildText(element, QStringLiteral("drilling_state_code"), found).trimmed().toInt(&ok);
    // States 1 to 4 and 9 are kept; the rest, including empty or unreadable text, becomes -1. So
    // "3" gives 3, while "5" and "" both give -1.
    level.DrillingStateCode = ok && ((code >= 1 && code <= 4) || code == 9) ? code : -1;
    level.DrillingState = ChildText(element, QStringLiteral("drilling_state"), found);
    // The depth starts from a fresh value before the text is applied, as does the kind code below,
    // so nothing the passed level held before can remain.
    level.WaterLevel = quarn::TDepth();
    level.WaterLevel.SetText(ChildText(element, QStringLiteral("water_level"), found));
    level.KindCode = quarn::TInt();
    level.KindCode.SetText(ChildText(element, QStringLiteral("code"), found));
    level.KindRemark = ChildText(element, QStringLiteral("remark"), found);
    const QString draw = ChildText(element, QStringLiteral("is_draw"), found).trimmed();
    // Written as "1"/"0"; under the strict reading any other text but
    // "true"/"false" fails.
    if (found && TStrictReading::IsDamagedFlag(QStringLiteral("water_level/is_draw"), draw))
        return false;
    // The found flag belongs to the latest ChildText call, so is_draw has to be the last child
    // read before this test. A missing element means the level is drawn; "0" and "false" in any
    // case hide it.
    level.Draw = !found || !(draw == u"0" || draw.compare(u"false", Qt::CaseInsensitive) == 0);
    return true;
}

// --- the diagram -------------------------------------------------------------

TSoilPropertyMap::TSoilPropertyMap() : TOBasicGraph(kElement, kTag, 5) {}
TSoilPropertyMap::TSoilPropertyMap(const TSoilPropertyMap& source) : TOBasicGraph(source) {}
TSoilPropertyMap::~TSoilPropertyMap() = default;

std::shared_ptr<TDoBasicGraph> TSoilPropertyMap::Create()
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    if (!sites)
        return nullptr;
    // One boring site is enough to offer the diagram; a project without any gets null instead of
    // an empty diagram.
    for (int i = 0; i < sites->GetSiteCount(); ++i) {
        if (sites->GetSite(i)->GetType() == ecSiteType::boring)
            return std::make_shared<TSoilPropertyMap>();
    }
    return nullptr;
}

std::shared_ptr<TDoBasicGraphObject> TSoilPropertyMap::ReadObject(quarn::TXmlNode* element)
{
    // The diagram itself becomes the owner of the figure, which OnChange later notifies. A foreign
    // element and a failed load both return null, so a half-read figure never leaves this method.
    if (!element || element->name != kElement)
        return nullptr;
    auto figure = std::make_shared<TSoilPropertyMapObject>(this);
    if (!figure->LoadElement(element))
        return nullptr;
    return figure;
}

std::shared_ptr<TDoBasicGraph> TSoilPropertyMap::Clone() const
{
    return std::make_shared<TSoilPropertyMap>(*this);
}

void TSoilPropertyMap::OnSiteChanged(int kind, int32_t siteId)
{
    // Runs from the last figure to the first because DeleteObject shifts the figures behind the
    // removed one; going forward would skip a neighbour. Kind 3 removes the site's figures, other
    // kinds refresh them.
    for (int i = GetObjectCount() - 1; i >= 0; --i) {
        auto* figure = dynamic_cast<TSoilPropertyMapObject*>(GetObject(i));
        if (!figure || figure->GetSiteId() != siteId)
            continue;
        if (kind == 3)
            DeleteObject(i);
        else
            figure->Refresh();
    }
}

// --- the figure ----------------------------------------------------------------

TSoilPropertyMapObject::TSoilPropertyMapObject(TDoBasicGraph* owner)
    : TOBasicGraphObject(owner, kElement, kTag), site_id(this, QStringLiteral("site_id")),
      sample_ids(this, QStringLiteral("sample_ids")),
      overburden_stress1_id(this, QStringLiteral("overburden_stress1_id")),
      overburden_stress2_id(this, QStringLiteral("overburden_stress2_id")),
      graph_(std::make_shared<TSoilPropertyMapGraph>())
{
}

// The id members are built with the new figure as their holder and take only their content from
// the source, so they belong to the copy and not to the figure it was made from.
TSoilPropertyMapObject::TSoilPropertyMapObject(TDoBasicGraph* owner, const TSoilPropertyMapObject& source)
    : TOBasicGraphObject(owner, source), site_id(this, source.site_id), sample_ids(this, source.sample_ids),
      rejects(source.rejects), overburden_stress1_id(this, source.overburden_stress1_id),
      overburden_stress2_id(this, source.overburden_stress2_id),
      overburden_stress1_name(source.overburden_stress1_name), overburden_stress2_name(source.overburden_stress2_name),
      water_levels(source.water_levels), graph_(source.graph_)
{
}

TSoilPropertyMapObject::~TSoilPropertyMapObject() = default;

std::shared_ptr<TDoBasicGraphObject> TSoilPropertyMapObject::Clone(TDoBasicGraph* owner) const
{
    return std::make_shared<TSoilPropertyMapObject>(owner, *this);
}

// Detail 2 skips the refresh but still reaches the owner, so the diagram hears of the change
// either way. Its answer is returned; without an owner the change counts as handled.
bool TSoilPropertyMapObject::OnChange(int, int detail, TBaseIdRefObject*)
{
    // Tested on the detail, as every figure does (see TBasicDiagramObject).
    if (detail != 2)
        Refresh();
    if (GetOwner())
        return GetOwner()->Change(2, 2, this);
    return true;
}

bool TSoilPropertyMapObject::WriteXml(quarn::TXmlNode* element)
{
    // Stops at the first part that fails and reports false, which can leave the element partly
    // filled. The caller must then discard it.
    if (!TDoBasicGraphObject::WriteXml(element) || !graph_->Save(element) || !site_id.Save(element) ||
        !sample_ids.Save(element))
        return false;
    // The flags carry no sample id and are matched to sample_ids by position alone, so one is
    // written for each entry in list order, zeros included.
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("rejects"));
    for (int32_t flag : rejects)
        list->AddTextChild(QStringLiteral("reject"), flag ? QStringLiteral("1") : QStringLiteral("0"));
    if (!overburden_stress1_id.Save(element) || !overburden_stress2_id.Save(element) ||
        !overburden_stress1_name.Save(element) || !overburden_stress2_name.Save(element))
        return false;
    quarn::TXmlNode* levels = element->AddChild(QStringLiteral("water_levels"));
    for (const auto& level : water_levels)
        WriteWaterLevel(levels, level);
    return true;
}

bool TSoilPropertyMapObject::ReadXml(quarn::TXmlNode* element)
{
    // Its points, series and renderer settings are read strictly: a stored
    // colour or choice that does not read fails the figure.
    const quarn::param::TStrictReading strict;
    // The strict reading object lives until the method returns, so the checks inside
    // ReadWaterLevel and the flag loop run under it as well. The samples must be loaded before the
    // flags, whose number is later fitted to them.
    if (!TDoBasicGraphObject::ReadXml(element) || !graph_->Load(element, true) || !site_id.Load(element) ||
        !sample_ids.Load(element))
        return false;
    rejects.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("rejects"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->kind != quarn::XmlKindElement || child->name != u"reject")
                continue;
            // Flags were written as numbers and as "true"/"false"; any other
            // text is damaged and fails under the strict reading.
            const QString flag = child->text.trimmed();
            if (flag.compare(u"true", Qt::CaseInsensitive) != 0 && flag.compare(u"false", Qt::CaseInsensitive) != 0 &&
                quarn::param::TStrictReading::IsDamagedInt(QStringLiteral("rejects/reject"), flag))
                return false;
            rejects.push_back(child->text == u"0" ? 0 : 1);
        }
    }
    // Brings the flags to one per sample: with 5 samples and 3 stored flags the last two become 0
    // (enabled), and surplus flags are dropped. Code that indexes both lists depends on this.
    rejects.resize(static_cast<size_t>(sample_ids.GetCount()), 0);
    if (!overburden_stress1_id.Load(element) || !overburden_stress2_id.Load(element))
        return false;
    // Both names are emptied first, so a name from an earlier read of the same figure cannot
    // remain beside the newly loaded reference.
    overburden_stress1_name = QString();
    overburden_stress2_name = QString();
    if (!overburden_stress1_name.Load(element, false) || !overburden_stress2_name.Load(element, false))
        return false;
    water_levels.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("water_levels"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->kind != quarn::XmlKindElement || child->name != u"water_level")
                continue;
            quarn::TBoreholeWaterLevel level;
            if (!ReadWaterLevel(child, level))
                return false;
            water_levels.push_back(level);
        }
    }
    return true;
}

// The stored flag is the inverse of the argument: enabled is 0, rejected is 1. True is returned
// only when a flag really changed, so a repeated setting or an index out of range reads as nothing
// to do.
bool TSoilPropertyMapObject::SetDataEnabled(int index, bool enabled)
{
    const int reject = enabled ? 0 : 1;
    if (index < 0 || index >= static_cast<int>(rejects.size()) || rejects[static_cast<size_t>(index)] == reject)
        return false;
    rejects[static_cast<size_t>(index)] = reject;
    return true;
}

// Setting the same site again returns early, which keeps the water levels the figure already
// holds. A new site takes them from its log, replacing the old ones.
void TSoilPropertyMapObject::SetSiteId(int32_t id)
{
    if (id == site_id.GetId())
        return;
    site_id.SetId(id);
    RefreshFromDocument(true);
}

// The name describes the old row and is emptied with it. The site of the new row is not checked
// here; the next refresh does that through CheckStressReference and may drop the reference again.
void TSoilPropertyMapObject::SetOverburdenStress1Id(int32_t id)
{
    if (id == overburden_stress1_id.GetId())
        return;
    overburden_stress1_id.SetId(id);
    overburden_stress1_name = QString();
}

// Follows the same steps as the first reference; the two are independent, and neither setter
// refreshes the figure.
void TSoilPropertyMapObject::SetOverburdenStress2Id(int32_t id)
{
    if (id == overburden_stress2_id.GetId())
        return;
    overburden_stress2_id.SetId(id);
    overburden_stress2_name = QString();
}

void TSoilPropertyMapObject::Refresh()
{
    // The false argument leaves water_levels alone: an ordinary refresh renews samples and
    // references but not the levels stored with the figure.
    RefreshFromDocument(false);
}

// A reference survives only while it leads to a stress row of this figure's site. The name is
// tested after the possible reset, so a reference dropped here loses its name in the same call.
void TSoilPropertyMapObject::CheckStressReference(TReferenceId& reference, quarn::param::TParam<QString>& name)
{
    // A row of a sheet that the open kept unread cannot be checked: the
    // reference and its name stay as stored.
    if (reference.IsSet() && !reference.NamesUnreadObject()) {
        auto* row = dynamic_cast<calc::TOverburdenStressCalcData*>(reference.GetObject(false));
        if (!row || row->GetSiteId() != site_id.GetId())
            reference.Reset();
    }
    if (!reference.IsSet())
        name = QString();
}

void TSoilPropertyMapObject::RefreshFromDocument(bool takeLogLevels)
{
    // Without a site there is nothing the samples or stress rows could belong to, so both lists
    // and both references are emptied together and the document is not asked.
    if (!site_id.IsSet()) {
        sample_ids.Clear();
        rejects.clear();
        overburden_stress1_id.Reset();
        overburden_stress2_id.Reset();
        overburden_stress1_name = QString();
        overburden_stress2_name = QString();
        return;
    }
    std::vector<int32_t> collected;
    if (TSampleIdManager* samples = GetCurrentSampleIdManager())
        samples->CollectSamplesOfSite(site_id.GetId(), collected);
    // A shorter list differs too: deleted trailing samples must go.
    bool differ = static_cast<int>(collected.size()) != sample_ids.GetCount();
    for (size_t i = 0; !differ && i < collected.size(); ++i)
        differ = sample_ids.GetIdAt(static_cast<int>(i)) != collected[i];
    if (differ) {
        // The flags are saved by sample id before the list is cleared, since positions shift.
        // Samples 10, 11, 12 with flags 0, 1, 0 become 11, 12 with 1, 0 once 10 is deleted; a new
        // sample starts at 0. The size test in the loop guards against a flag list shorter than
        // the samples.
        std::unordered_map<int32_t, int32_t> flags;
        for (int i = 0; i < sample_ids.GetCount() && i < static_cast<int>(rejects.size()); ++i)
            flags.emplace(sample_ids.GetIdAt(i), rejects[static_cast<size_t>(i)]);
        std::vector<int32_t> fresh;
        fresh.reserve(collected.size());
        sample_ids.Clear();
        for (int32_t id : collected) {
            auto found = flags.find(id);
            fresh.push_back(found != flags.end() ? found->second : 0);
            sample_ids.Add(id);
        }
        rejects = std::move(fresh);
    }
    // Also needed when the samples did not differ, because the flag list may still have another
    // length than the sample list.
    rejects.resize(static_cast<size_t>(sample_ids.GetCount()), 0);
    CheckStressReference(overburden_stress1_id, overburden_stress1_name);
    CheckStressReference(overburden_stress2_id, overburden_stress2_name);
    if (takeLogLevels) {
        // Cleared before the log is read, so a site whose log cannot be read ends with no levels
        // and not with those of the former site.
        water_levels.clear();
        quarn::TBoringLog log;
        TOriginalManager* originals = GetCurrentOriginalManager();
        if (originals && originals->ReadBoringLog(site_id.GetId(), log))
            water_levels = log.Records.WaterLevels;
    }
}

// --- drawing data ------------------------------------------------------------------

quarn::TDepth TSoilPropertyMapObject::BuildDrawingData(
    TSoilPropertyHeaderData& title, std::vector<quarn::TRockSoil>& rockSoils, quarn::draw::TSPTGraphPoints& nValues,
    std::vector<TSoilPropertySampleData>& samples, std::vector<TOverburdenStressPoint>& stress1,
    std::vector<TOverburdenStressPoint>& stress2, std::vector<quarn::TBoreholeWaterLevel>& levels,
    std::vector<quarn::TPermeability>& permeabilities)
{
    // The output lists are emptied before any source is read, so an early return cannot leave data
    // of an earlier call in them. The title is not reset and is filled only when a log is found.
    rockSoils.clear();
    nValues.clear();
    samples.clear();
    stress1.clear();
    stress2.clear();
    levels.clear();
    permeabilities.clear();
    // This start value is the least depth returned, since Raise only replaces it by a greater one.
    // A site without log, N values or samples therefore still yields a usable depth range.
    quarn::TDepth deepest(int32_t(100000));
    const int32_t siteId = site_id.GetId();
    TOrganizeManager* registry = GetCurrentOrganizeManager();
    // The three collectors run in this order and share deepest, each raising it by its own end
    // depths. Missing data counts as success in them, so a site without SPT records still gets its
    // samples.
    if (!ReadSiteLog(siteId, deepest, title, rockSoils) || !CollectNValuePoints(siteId, deepest, registry, nValues) ||
        !CollectSampleValues(siteId, deepest, registry, samples))
        return deepest;
    // The curves do not receive deepest, so a stress row reaching below the log and samples does
    // not extend the returned depth.
    if (overburden_stress1_id.IsSet())
        BuildOverburdenStressCurve(overburden_stress1_id, stress1);
    if (overburden_stress2_id.IsSet())
        BuildOverburdenStressCurve(overburden_stress2_id, stress2);
    // The levels come from the figure and not from the log, so those stored with it are what is
    // drawn.
    levels = water_levels;
    permeabilities = permeabilities1;
    permeabilities.insert(permeabilities.end(), permeabilities2.begin(), permeabilities2.end());
    return deepest;
}

bool TSoilPropertyMapObject::ReadSiteLog(int32_t siteId, quarn::TDepth& deepest, TSoilPropertyHeaderData& title,
                                         std::vector<quarn::TRockSoil>& rockSoils)
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    // No manager, no site or no log still returns true: the drawing goes on without a header and
    // soil layers.
    if (!originals || quarn::IsNoValue(siteId))
        return true;
    std::shared_ptr<const quarn::TBoringLog> log = originals->ReadSharedBoringLog(siteId);
    if (!log)
        return true;
    const quarn::TBoringInfo& info = log->Information;
    title.survey_name = info.survey_name;
    title.period_start = info.start_date;
    title.period_end = info.end_date;
    title.boring_name = info.name;
    title.mouth_elevation = info.collar_elevation;
    title.local_height = info.height;
    title.tp_correction = info.tp_correction;
    title.datum_text = info.height_base;
    for (const auto& record : log->Records.RockSoils) {
        rockSoils.push_back(record);
        Raise(deepest, record.Depth);
    }
    return true;
}

// Turns each SPT record of the site into one point at the middle of its test section. A missing
// test or an empty record is passed over without failing the drawing.
bool TSoilPropertyMapObject::CollectNValuePoints(int32_t siteId, quarn::TDepth& deepest, TOrganizeManager* registry,
                                                 quarn::draw::TSPTGraphPoints& points)
{
    auto* spt = registry ? registry->GetTestAs<organize::TSpt>(QStringLiteral("A1219")) : nullptr;
    if (!spt)
        return true;
    std::vector<organize::TSptTestData*> records;
    spt->GetSiteValuesForMap(siteId, records);
    for (organize::TSptTestData* record : records) {
        if (!record)
            continue;
        quarn::draw::TSPTGraphPoint point;
        // A missing count or length becomes 0, so the no-value integer never enters the
        // calculation below.
        point.Blows = quarn::IsNoValue(record->GetTotalCount()) ? 0 : record->GetTotalCount();
        point.Length = quarn::IsNoValue(record->GetTotalLength()) ? 0 : record->GetTotalLength();
        // Scales the blows to a length of 300: 50 blows over 150 give 100, and 10 over 300 give
        // 10. A length of 0 takes the fixed 1500 and so avoids a division by zero.
        point.NValue = point.Length == 0 ? 1500.0 : double(point.Blows) * 300.0 / double(point.Length);
        // The conversion cuts the fraction off and does not round: 50 blows over 280 give 53.57
        // and are kept here as 53.
        point.N = static_cast<int32_t>(point.NValue);
        point.Depth = quarn::TDepth::Middle(record->GetStDepth(), record->GetEdDepth());
        points.push_back(point);
        // Uses the end of the section although the point lies at its middle, so the whole test
        // section fits into the depth range.
        Raise(deepest, record->GetEdDepth());
    }
    return true;
}

bool TSoilPropertyMapObject::CollectSampleValues(int32_t siteId, quarn::TDepth& deepest, TOrganizeManager* registry,
                                                 std::vector<TSoilPropertySampleData>& samples)
{
    TSampleIdManager* sampleRegistry = GetCurrentSampleIdManager();
    if (!sampleRegistry || quarn::IsNoValue(siteId))
        return true;
    // The tag is a null pointer that only carries the test class into the template argument; it is
    // never dereferenced. A null registry gives a null test, which RowOf accepts.
    auto find = [registry](auto* tag, const char* code) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return registry ? registry->GetTestAs<T>(QString::fromLatin1(code)) : nullptr;
    };
    // All tests are held as their common base, so RowOf can serve each of them. They are looked up
    // once, before the loop over the samples.
    organize::TBasicTest* classification = FindEngineeringClassification(registry, QStringLiteral("B0051"));
    organize::TBasicTest* particleSize = find(static_cast<organize::TParticleSizeTest*>(nullptr), "A1204");
    organize::TBasicTest* consistency = find(static_cast<organize::TLiquidPlasticLimitTest*>(nullptr), "A1205");
    organize::TBasicTest* waterContent = find(static_cast<organize::TWaterContentTest*>(nullptr), "A1203");
    organize::TBasicTest* particleDensity = FindParticleDensityTest(registry, QStringLiteral("A1202"));
    organize::TBasicTest* wetDensity = find(static_cast<organize::TWetDensityTest*>(nullptr), "A1225");
    organize::TBasicTest* uniaxial = find(static_cast<organize::TUniaxialCompressionTest*>(nullptr), "A1216");
    organize::TBasicTest* consolidation = FindConsolidationTest(registry, QStringLiteral("A1217"));
    organize::TBasicTest* triaxial = find(static_cast<organize::TTriaxialCompressionTest*>(nullptr), "B0521");

    // One position per (test, key), found at the first row that has it.
    int32_t liquidAt = quarn::NoValueInt, plasticAt = quarn::NoValueInt, waterAt = quarn::NoValueInt;
    // The same key has its own variable for each test, as with densityAt and wetDensityAt: a
    // position found in one test says nothing about the columns of another.
    int32_t densityAt = quarn::NoValueInt, wetDensityAt = quarn::NoValueInt, wetAt = quarn::NoValueInt;
    int32_t dryAt = quarn::NoValueInt, voidAt = quarn::NoValueInt;
    int32_t classAt = quarn::NoValueInt, symbolAt = quarn::NoValueInt, gravelAt = quarn::NoValueInt;
    int32_t sandAt = quarn::NoValueInt, siltAt = quarn::NoValueInt, clayAt = quarn::NoValueInt;
    int32_t classLiquidAt = quarn::NoValueInt, classPlasticAt = quarn::NoValueInt;

    std::vector<int32_t> ids;
    sampleRegistry->CollectSamplesOfSite(siteId, ids);
    samples.reserve(samples.size() + ids.size());
    for (int32_t id : ids) {
        // An id without a sample is skipped, so the records can be fewer than the ids. A record's
        // position must not be used as a position in the id list.
        TSampleId* sample = sampleRegistry->FindSample(id);
        if (!sample)
            continue;
        TSoilPropertySampleData record;
        record.st_depth = sample->GetStDepth();
        record.ed_depth = sample->GetEdDepth();
        record.sample_name = sample->GetSampleName();
        Raise(deepest, record.ed_depth);

        // These columns are read by fixed position, so they depend on the value order of the
        // particle size rows. Empty cells stay as the no-value double, which lets the
        // classification fill gravel, sand, silt and clay further down.
        if (organize::TBasicData* row = RowOf(particleSize, id)) {
            record.coarse_gravel = ValueAt(row, 7);
            record.medium_gravel = ValueAt(row, 8);
            record.fine_gravel = ValueAt(row, 9);
            record.coarse_sand = ValueAt(row, 10);
            record.medium_sand = ValueAt(row, 11);
            record.fine_sand = ValueAt(row, 12);
            record.silt = ValueAt(row, 13);
            record.clay = ValueAt(row, 14);
            record.fine_fraction = ValueAt(row, 15);
            record.stone = ValueAt(row, 16);
            record.gravel = ValueAt(row, 17);
            record.sand = ValueAt(row, 18);
        }
        if (organize::TBasicData* row = RowOf(consistency, id)) {
            if (ResolveValueIndex(row, QStringLiteral("liquid_limit"), liquidAt))
                record.liquid_limit = ValueAt(row, liquidAt);
            if (ResolveValueIndex(row, QStringLiteral("plastic_limit"), plasticAt))
                record.plastic_limit = ValueAt(row, plasticAt);
        }
        if (organize::TBasicData* row = RowOf(waterContent, id)) {
            if (ResolveValueIndex(row, QStringLiteral("water_content"), waterAt))
                record.water_content = ValueAt(row, waterAt);
        }
        if (organize::TBasicData* row = RowOf(particleDensity, id)) {
            if (ResolveValueIndex(row, QStringLiteral("density"), densityAt))
                record.particle_density = ValueAt(row, densityAt);
        }
        // Must follow the particle density block: its own density is only a fallback, used when
        // that test gave none. The other three values come from this test alone.
        if (organize::TBasicData* row = RowOf(wetDensity, id)) {
            if (quarn::IsNoValueDouble(record.particle_density) &&
                ResolveValueIndex(row, QStringLiteral("density"), wetDensityAt))
                record.particle_density = ValueAt(row, wetDensityAt);
            if (ResolveValueIndex(row, QStringLiteral("wet_density"), wetAt))
                record.wet_density = ValueAt(row, wetAt);
            if (ResolveValueIndex(row, QStringLiteral("dry_density"), dryAt))
                record.dry_density = ValueAt(row, dryAt);
            if (ResolveValueIndex(row, QStringLiteral("void_ratio"), voidAt))
                record.void_ratio = ValueAt(row, voidAt);
        }
        if (organize::TBasicData* row = RowOf(uniaxial, id)) {
            if (auto* data = dynamic_cast<organize::TUniaxialCompressionData*>(row)) {
                // The walk moves the row's current line; the laboratory
                // windows expect it where it was.
                const int line = data->GetSubLine();
                // Each test piece is a line of the same row, and column 5 is read from whichever
                // line is current, so SetSubLine has to precede ValueAt.
                for (int piece = 0; piece < data->GetRowCount(); ++piece) {
                    data->SetSubLine(piece);
                    record.AddUnconfinedStrength(ValueAt(data, 5));
                }
                data->SetSubLine(line);
            }
        }
        if (organize::TBasicData* row = RowOf(consolidation, id)) {
            record.consolidation_yield_stress = ValueAt(row, 6);
            record.compression_index = ValueAt(row, 5);
        }
        // Positions 6 to 13 hold two sets of total values followed by two sets of effective ones,
        // each a cohesion and an angle. The table sends both sets to the same fields.
        if (organize::TBasicData* row = RowOf(triaxial, id)) {
            double* fields[] = {&record.total_cohesion,     &record.total_shear_resistance_angle,
                                &record.total_cohesion,     &record.total_shear_resistance_angle,
                                &record.effective_cohesion, &record.effective_shear_resistance_angle,
                                &record.effective_cohesion, &record.effective_shear_resistance_angle};
            // A later non-empty value wins. With 20 at position 6 and 35 at position 8 the total
            // cohesion is 35; if position 8 is empty, 20 stays.
            for (int position = 6; position <= 13; ++position) {
                double value = 0.0;
                if (GetNonEmptyValue(row, position, value))
                    *fields[position - 6] = value;
            }
        }
        // Has to come after the particle size and consistency blocks, because the classification
        // only fills what they left empty. A liquid limit of 60 from the limit test stays even if
        // this row says 58.
        if (organize::TBasicData* row = RowOf(classification, id)) {
            if (ResolveValueIndex(row, QStringLiteral("ground_material_class"), classAt))
                record.ground_material_class = row->GetValue(classAt).Format();
            if (ResolveValueIndex(row, QStringLiteral("classification_symbol"), symbolAt))
                record.classification_symbol = row->GetValue(symbolAt).Format();
            SetWhenEmpty(record.gravel, KeyValue(row, QStringLiteral("gravel"), gravelAt));
            SetWhenEmpty(record.sand, KeyValue(row, QStringLiteral("sand"), sandAt));
            SetWhenEmpty(record.silt, KeyValue(row, QStringLiteral("silt"), siltAt));
            SetWhenEmpty(record.clay, KeyValue(row, QStringLiteral("clay"), clayAt));
            SetWhenEmpty(record.liquid_limit, KeyValue(row, QStringLiteral("liquid_limit"), classLiquidAt));
            SetWhenEmpty(record.plastic_limit, KeyValue(row, QStringLiteral("plastic_limit"), classPlasticAt));
        }
        // Done last, so silt and clay taken from the classification count too. Silt 30 and clay 25
        // give 55; with either one missing the fraction stays empty, as a partial sum would read
        // as a real value.
        if (quarn::IsNoValueDouble(record.fine_fraction) && !quarn::IsNoValueDouble(record.silt) &&
            !quarn::IsNoValueDouble(record.clay))
            record.fine_fraction = record.silt + record.clay;
        samples.push_back(std::move(record));
    }
    return true;
}

// Appends the points of one stress row from the top downwards. A reference that leads to no such
// row leaves the curve empty and is not an error.
bool TSoilPropertyMapObject::BuildOverburdenStressCurve(TReferenceId& reference,
                                                        std::vector<TOverburdenStressPoint>& curve)
{
    auto* row = dynamic_cast<calc::TOverburdenStressCalcData*>(reference.GetObject(false));
    if (!row)
        return true;
    const double top = row->GetTopStress();
    // The curve starts at the top depth even when no stress is entered there; the missing value
    // counts as 0.
    curve.push_back({row->GetTopDepth(), quarn::IsNoValueDouble(top) ? 0.0 : top});
    quarn::TDepth water = row->GetWaterLevel();
    for (int i = 0; i < row->GetLayerCount(); ++i) {
        auto* layer = row->GetLayer(i);
        if (!layer)
            continue;
        const quarn::TDepth& lower = layer->GetLowerDepth();
        // Adds a point at the water level ahead of the first layer boundary below it. With the top
        // at 0, boundaries at 4 and 10 and water at 6, the depths are 0, 4, 6, 10. Emptying the
        // local copy afterwards keeps the point from being added again for deeper layers.
        if (!water.IsNoValue() && !lower.IsNoValue() && water.GetRawValue() < lower.GetRawValue()) {
            curve.push_back({water, row->GetValidStressAtDepth(water)});
            water = quarn::TDepth();
        }
        curve.push_back({lower, layer->GetValidStress()});
    }
    return true;
}

} // namespace graph_
