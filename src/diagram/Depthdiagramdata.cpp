/*
 * Builds, stores and refreshes figures that plot one test item against sample depth. The diagram
 * owns a single adapter for the plotted item, and the series of its figures point to it, so it has
 * to be loaded or copied before they are. A figure takes entries through that adapter, filters
 * them and keeps one series for each. Refresh rebuilds the list from the current entries, while
 * Reload only updates or drops series already in it. Both then fit the depth axis, and Draw passes
 * the value scale and type to the renderer before points are placed.
 */
#include "diagram/Depthdiagramdata.h"

#include "dataio/Xmldocument.h"
#include "diagram/Basicdiagramdata.h"
#include "document/Datamanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "draw/Quarndrawif.h"
#include "graph/Graphlayoutparam.h"
#include "organize/Testdata.h"
#include "organize/Testdatadef.h"
#include "organize/Testdataobject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace graph_ {

TDepthDiagram::TDepthDiagram() : TDoBasicGraph(QStringLiteral("depth_diagram"), QStringLiteral("深度分布図"), 2) {}

// objects_ is left out of the initialiser list because the figures must be cloned, with this
// diagram as their new owner, and not shared with the source.
TDepthDiagram::TDepthDiagram(const TDepthDiagram& source) : TDoBasicGraph(source), x_adapter(source.x_adapter)
{
    x_adapter.Resolve();
    for (const auto& object : source.objects_) {
        auto clone = std::dynamic_pointer_cast<TDepthDiagramObject>(object->Clone(this));
        if (!clone)
            continue;
        // The series were copied from a figure of the source diagram, so they are pointed at this
        // diagram's own adapter. Otherwise they would depend on an adapter whose lifetime is that
        // of the source.
        for (auto& series : clone->datas)
            series.x.SetAdapter(&x_adapter);
        objects_.push_back(std::move(clone));
    }
}

TDepthDiagram::~TDepthDiagram() = default;

// InstallDiagramFramework registers this as the maker for kind 2, the same number the default
// constructor passes to the base class. The two have to stay equal.
std::shared_ptr<TDoBasicGraph> TDepthDiagram::Create()
{
    return std::make_shared<TDepthDiagram>();
}

bool TDepthDiagram::WriteXml(quarn::TXmlNode* element)
{
    if (!x_adapter.Save(element) || !TDoBasicGraph::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("graph_objects"));
    for (const auto& object : objects_) {
        if (!object->Save(list))
            return false;
    }
    return true;
}

bool TDepthDiagram::ReadXml(quarn::TXmlNode* element)
{
    // See TOBasicGraph::ReadXml.
    const quarn::param::TStrictReading strict;
    // A missing adapter element is accepted and leaves the adapter as it is; one that is present
    // but does not load fails the diagram. This runs before the figures are read because their
    // series are built on the adapter.
    if (element->FindChild(x_adapter.GetElementName()) && !x_adapter.Load(element))
        return false;
    if (!TDoBasicGraph::ReadXml(element))
        return false;
    // Reading replaces the figures, even when the element holds no list at all.
    objects_.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("graph_objects"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->kind != quarn::XmlKindElement)
                continue;
            // The count before the figure is read tells two failures apart. If it has risen
            // afterwards, a stored value was unreadable and the whole diagram fails; if not, the
            // figure alone is skipped and reading goes on with the next child.
            const int damaged = strict.UnreadableCount();
            if (auto object = std::dynamic_pointer_cast<TDepthDiagramObject>(ReadObject(child)))
                objects_.push_back(std::move(object));
            else if (strict.UnreadableCount() > damaged)
                return false;
        }
    }
    return true;
}

std::shared_ptr<TDoBasicGraphObject> TDepthDiagram::ReadObject(quarn::TXmlNode* element)
{
    auto figure = std::make_shared<TDepthDiagramObject>(this);
    if (!figure->LoadElement(element))
        return nullptr;
    return figure;
}

std::shared_ptr<TDoBasicGraph> TDepthDiagram::Clone() const
{
    return std::make_shared<TDepthDiagram>(*this);
}

void TDepthDiagram::RefreshAll()
{
    for (const auto& object : objects_)
        object->Refresh();
}

void TDepthDiagram::ReloadAll()
{
    for (const auto& object : objects_)
        object->Reload();
}

bool TDepthDiagram::ResolveReferences()
{
    return x_adapter.Resolve();
}

// The ids select entries of the plotted item, and each figure applies its own filter to them in
// AddSeries. When no usable entry is found the figures are not touched, so their Reload does not
// run either.
void TDepthDiagram::ApplyIdChanges(const std::vector<int32_t>& ids)
{
    std::vector<TTestData*> entries;
    if (CollectTestData(entries, &ids) == 0)
        return;
    for (const auto& object : objects_)
        object->AddSeriesList(entries);
}

void TDepthDiagram::SetXData(test_data::ecTestDataType kind, int32_t itemId)
{
    x_adapter.SetSource(kind, itemId);
}

void TDepthDiagram::AddObject(std::shared_ptr<TDepthDiagramObject> object)
{
    if (object)
        objects_.push_back(std::move(object));
}

void TDepthDiagram::InsertObject(int index, std::shared_ptr<TDepthDiagramObject> object)
{
    if (!object)
        return;
    const int at = std::clamp(index, 0, GetObjectCount());
    objects_.insert(objects_.begin() + at, std::move(object));
}

void TDepthDiagram::DeleteObject(int index)
{
    if (index < 0 || index >= GetObjectCount())
        return;
    objects_.erase(objects_.begin() + index);
}

int TDepthDiagram::CollectTestData(std::vector<TTestData*>& entries, const std::vector<int32_t>* ids)
{
    TTestDataObject* item = x_adapter.GetItem();
    if (!item)
        return 0;
    // Cleared only after the item is known to exist, which is what leaves the caller's list
    // untouched on the early return.
    entries.clear();
    if (ids) {
        // The map avoids a search through the item for each id, and walking the ids keeps the
        // caller's order. With ids 5, 2, 9 and entry 9 rejected, the result is 5, 2. Unknown ids
        // are passed over, and an id given twice yields its entry twice.
        std::unordered_map<int32_t, TTestData*> byId;
        for (int i = 0; i < item->GetTestDataCount(); ++i)
            byId.emplace(item->GetTestData(i)->GetId(), item->GetTestData(i));
        for (int32_t id : *ids) {
            auto found = byId.find(id);
            if (found != byId.end() && !found->second->IsRejected())
                entries.push_back(found->second);
        }
    } else {
        for (int i = 0; i < item->GetTestDataCount(); ++i) {
            if (!item->GetTestData(i)->IsRejected())
                entries.push_back(item->GetTestData(i));
        }
    }
    return static_cast<int>(entries.size());
}

// ---------------------------------------------------------------------------

TDepthDiagramObject::TDepthDiagramObject(TDoBasicGraph* owner)
    : TDoBasicGraphObject(QStringLiteral("depth_diagram_object"), QStringLiteral("深度分布図")),
      site_id(this, QStringLiteral("site_id")), owner_(dynamic_cast<TDepthDiagram*>(owner)),
      graph_(std::make_shared<TDepthDiagramGraph>())
{
    // A figure read from a file turns this off again in ReadXml.
    graph_->SetDepthRangeAuto(true);
    // Needs both owner_ and graph_ in place, since it reads the item type from the owner's adapter
    // and writes to the renderer's axis. Without an owner it leaves the renderer's own defaults.
    SetupAxes();
}

// site_id is constructed with this object, not copied as a plain member, so that it is tied to the
// new figure. The new owner's adapter still has to be set on the copied series, as the copy
// constructor of TDepthDiagram does.
TDepthDiagramObject::TDepthDiagramObject(TDoBasicGraph* owner, const TDepthDiagramObject& source)
    : TDoBasicGraphObject(source), site_id(this, source.site_id), percent(source.percent), datas(source.datas),
      owner_(dynamic_cast<TDepthDiagram*>(owner)), graph_(source.graph_)
{
}

TDepthDiagramObject::~TDepthDiagramObject() = default;

bool TDepthDiagramObject::OnChange(int, int detail, TBaseIdRefObject*)
{
    // Tested on the detail, as every figure does (see TBasicDiagramObject).
    if (detail != 2)
        Refresh();
    // The owner is told last, so it sees the series already refreshed.
    if (owner_)
        return owner_->Change(2, 2, this);
    return true;
}

bool TDepthDiagramObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TDoBasicGraphObject::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("datas"));
    for (auto& series : datas) {
        if (!series.Save(list))
            return false;
    }
    return graph_->Save(element);
}

bool TDepthDiagramObject::ReadXml(quarn::TXmlNode* element)
{
    // The stored depth range is kept, whatever it is: files do not say
    // whether the user set it.
    graph_->SetDepthRangeAuto(false);
    // Its points, series and renderer settings are read strictly: a stored
    // colour or choice that does not read fails the figure.
    const quarn::param::TStrictReading strict;
    if (!TDoBasicGraphObject::ReadXml(element))
        return false;
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("datas"))) {
        datas.clear();
        // The pointer goes to the owner's member, so the series must not outlive the diagram. A
        // figure without an owner reads its series with no adapter.
        TDataAdapter* adapter = owner_ ? &owner_->x_adapter : nullptr;
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->kind != quarn::XmlKindElement)
                continue;
            TSingleData series(adapter, QStringLiteral("s_data"));
            // Nodes that are not elements were skipped above, but an element of another name fails
            // the figure, as does a series that does not load.
            if (child->name != series.GetElementName() || !series.LoadElement(child))
                return false;
            datas.push_back(std::move(series));
        }
    }
    return graph_->Load(element, false);
}

std::shared_ptr<TDoBasicGraphObject> TDepthDiagramObject::Clone(TDoBasicGraph* owner) const
{
    return std::make_shared<TDepthDiagramObject>(owner, *this);
}

// True only when the check mark really changed; a bad index and a value already set both give
// false.
bool TDepthDiagramObject::SetDataEnabled(int index, bool enabled)
{
    if (index < 0 || index >= GetDataCount() || datas[static_cast<size_t>(index)].enable.GetValue() == enabled)
        return false;
    datas[static_cast<size_t>(index)].enable = enabled;
    return true;
}

void TDepthDiagramObject::SetSiteId(int32_t siteId)
{
    site_id.SetId(siteId);
}

// With the filter off everything passes, even a null entry, so callers must test for null
// themselves. With it on, an entry that names no sample still passes, because there is no sample
// to judge it by.
bool TDepthDiagramObject::AcceptTestData(TTestData* entry)
{
    if (!choose.GetValue())
        return true;
    if (!entry)
        return false;
    if (quarn::IsNoValue(entry->GetSampleId()))
        return true;
    return AcceptSampleId(entry->GetSampleId());
}

// The counterpart of AcceptTestData for a series already in the list: with the filter on, it must
// have a sample and that sample must be accepted.
bool TDepthDiagramObject::AcceptSeries(TSingleData& series)
{
    if (!choose.GetValue())
        return true;
    TSampleId* sample = series.GetSample();
    return sample && AcceptSample(sample);
}

void TDepthDiagramObject::AddSeries(TTestData* entry)
{
    if (!owner_ || !entry || !AcceptTestData(entry))
        return;
    // Made in place: a series moved into the list is copied and
    // re-registers its reference.
    TSingleData& series = datas.emplace_back(&owner_->x_adapter, QStringLiteral("s_data"));
    if (!quarn::IsNoValue(entry->GetSampleId())) {
        TSampleIdManager* samples = GetCurrentSampleIdManager();
        // The name stays as constructed when there is no sample manager or the sample is not
        // found; the series is added all the same.
        if (TSampleId* sample = samples ? samples->FindSample(entry->GetSampleId()) : nullptr)
            series.name = sample->GetSampleName();
    }
    series.x.SetSrcId(entry->GetId());
    // The entry in hand is the one the adapter would find by its id.
    series.x.data = entry->GetResult();
    series.ApplyStyle(LayerStyle(entry->GetLayer()));
}

void TDepthDiagramObject::AddSeriesList(const std::vector<TTestData*>& entries)
{
    for (TTestData* entry : entries)
        AddSeries(entry);
    // Run once after the whole batch, so the entry map is built and the depth axis fitted a single
    // time.
    Reload();
}

// Matches the current entries to the old series by id, so that a surviving series keeps its name,
// look and check mark, and the list takes the order of the entries. Entries without an old series
// get a new one, and old series without an accepted entry are dropped.
void TDepthDiagramObject::Refresh()
{
    if (!owner_)
        return;
    std::vector<TTestData*> entries;
    // An unresolved adapter also counts as 0 here, so the series go in that case too. The axes
    // keep their ranges.
    if (owner_->CollectTestData(entries) == 0) {
        datas.clear();
        return;
    }
    std::unordered_map<int32_t, size_t> byEntry;
    byEntry.reserve(datas.size());
    // If two series share an id, emplace keeps the first; the used flags below stop one old series
    // from being handed out twice.
    for (size_t i = 0; i < datas.size(); ++i)
        byEntry.emplace(datas[i].x.GetSrcId(), i);
    // For each accepted entry the old series it keeps, or none.
    constexpr size_t none = static_cast<size_t>(-1);
    std::vector<bool> used(datas.size(), false);
    std::vector<std::pair<TTestData*, size_t>> plan;
    plan.reserve(entries.size());
    bool unchanged = true;
    for (TTestData* entry : entries) {
        if (!AcceptTestData(entry))
            continue;
        size_t source = none;
        auto found = byEntry.find(entry->GetId());
        if (found != byEntry.end() && !used[found->second]) {
            used[found->second] = true;
            source = found->second;
        }
        // True while each entry finds its old series at the very position it will take. Old ids 7,
        // 9 with entries 7, 9 give sources 0, 1 and stay unchanged; with 7 gone, entry 9 has
        // source 1 at position 0. The value none can never equal a position.
        unchanged = unchanged && source == plan.size();
        plan.emplace_back(entry, source);
    }
    // The size test catches series dropped from the end: old ids 7, 9 with only entry 7 left match
    // at position 0, but the plan has 1 item against 2.
    if (unchanged && plan.size() == datas.size()) {
        // The same series in the same order stay where they are: a series
        // moved or made anew costs allocations and re-registers its
        // reference, which for a large document is most of a refresh.
        for (TSingleData& series : datas)
            series.x.SetAdapter(&owner_->x_adapter);
    } else {
        std::vector<TSingleData> old = std::move(datas);
        // A vector that was moved from is valid but its content is unspecified, so it is cleared
        // before it is filled again. AddSeries appends to this same list, which keeps new and kept
        // series in plan order.
        datas.clear();
        // Room for all at once: a series moved in the list re-registers its
        // reference.
        datas.reserve(entries.size());
        for (const auto& [entry, source] : plan) {
            if (source != none) {
                TSingleData kept = std::move(old[source]);
                kept.x.SetAdapter(&owner_->x_adapter);
                datas.push_back(std::move(kept));
            } else {
                AddSeries(entry);
            }
        }
    }
    AutoScaleAxis();
    AutoScaleDepthAxis();
}

// Adds no series. Each one must pass the filter, have a source and still have an entry that is not
// rejected; the others are dropped. Unlike Refresh, it leaves the list alone while the item is
// unresolved.
void TDepthDiagramObject::Reload()
{
    if (datas.empty() || !owner_)
        return;
    TTestDataObject* item = owner_->x_adapter.GetItem();
    if (!item)
        return;
    std::unordered_map<int32_t, TTestData*> byId;
    for (int i = 0; i < item->GetTestDataCount(); ++i)
        byId.emplace(item->GetTestData(i)->GetId(), item->GetTestData(i));
    std::vector<TSingleData> kept;
    kept.reserve(datas.size());
    for (auto& series : datas) {
        if (!AcceptSeries(series) || !series.HasSource())
            continue;
        auto found = byId.find(series.x.GetSrcId());
        TTestData* entry = found == byId.end() ? nullptr : found->second;
        if (!entry || entry->IsRejected())
            continue;
        series.x.data = entry->GetResult();
        // The series left behind in datas is only a moved-from shell, so nothing may read it
        // before the list is replaced after the loop.
        kept.push_back(std::move(series));
    }
    datas = std::move(kept);
    // A sample whose depths were edited, or series a take-in added.
    AutoScaleDepthAxis();
}

// The factor that takes a stored value to the unit shown on the axis. A modulus of 2.5 is placed
// at 2500 when the unit is one of the kN spellings, and a permeability of 0.00001 at 0.001 for the
// cm spellings. The text must match exactly; any other unit leaves values as they are.
double TDepthDiagramObject::UnitScale(test_data::ecTestDataType kind, const QString& unit)
{
    switch (kind) {
    case test_data::ecTestDataType::deformation_modulus_e50:
        return unit == QStringLiteral("kN/m^2") || unit == QStringLiteral("kN/㎡") || unit == QStringLiteral("kN/m2")
                   ? 1000.0
                   : 1.0;
    case test_data::ecTestDataType::coefficient_of_permeability:
        return unit == QStringLiteral("cm/sec") || unit == QStringLiteral("cm/s") || unit == QStringLiteral("cm/秒")
                   ? 100.0
                   : 1.0;
    default:
        return 1.0;
    }
}

// The renderer does not store the scale or the type, and the axis unit can change, so both are
// worked out afresh from the adapter and the axis whenever a figure is drawn.
void TDepthDiagramObject::UpdateValueScale()
{
    if (!owner_)
        return;
    graph_->SetValueScale(
        UnitScale(owner_->x_adapter.GetDataType(), graph_->horz_axis_scale.left_top_axis.unit.GetValue()));
    graph_->SetValueType(static_cast<int32_t>(owner_->x_adapter.GetDataType()));
}

void TDepthDiagramObject::SetupAxes()
{
    if (!owner_)
        return;
    owner_->x_adapter.Resolve();
    const int32_t type = static_cast<int32_t>(owner_->x_adapter.GetDataType());
    TTestDataItemDefinition definition;
    GetTestDataDefinition(definition, type);
    // Kept for AutoScaleAxis, which passes it on with the values.
    percent = definition.unit == QStringLiteral("%");
    quarn::graph::TAxis& axis = graph_->horz_axis_scale.left_top_axis;
    axis.label = definition.name + QStringLiteral(" ") + definition.symbol;
    axis.unit = definition.unit;
    ApplyAxisDefaults(axis, type);
}

void TDepthDiagramObject::AutoScaleAxis()
{
    if (!owner_)
        return;
    const int32_t type = static_cast<int32_t>(owner_->x_adapter.GetDataType());
    std::vector<double> values;
    for (const auto& series : datas) {
        double real = 0.0;
        if (IsPlottedValue(series.x.data, type, real))
            values.push_back(real);
    }
    // The qualifier is needed, since the plain name would find this method and not the free
    // function. Before the two colons only namespaces and types are looked up, so the member
    // graph_ does not get in the way.
    graph_::AutoScaleAxis(graph_->horz_axis_scale.left_top_axis, percent, values);
}

namespace {

// The next step of the 1-2-5 series above step.
double CoarserStep(double step)
{
    // step must be above zero for the logarithm. A step of 5 has power 1 and mantissa 5 and gives
    // 10; 20 has power 10 and mantissa 2 and gives 50. The limits 1.999 and 4.999 let a mantissa
    // slightly below 2 or 5 from rounding count as 2 or 5.
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double mantissa = step / power;
    if (mantissa < 1.999)
        return 2.0 * power;
    if (mantissa < 4.999)
        return 5.0 * power;
    return 10.0 * power;
}

} // namespace

void TDepthDiagramObject::AutoScaleDepthAxis()
{
    if (!owner_ || !graph_->IsDepthRangeAuto())
        return;
    const int32_t type = static_cast<int32_t>(owner_->x_adapter.GetDataType());
    double shallowest = std::numeric_limits<double>::infinity();
    double deepest = -std::numeric_limits<double>::infinity();
    for (const auto& series : datas) {
        double value = 0.0;
        if (!IsPlottedValue(series.x.data, type, value))
            continue;
        const double depth = series.GetMiddleDepthValue();
        if (quarn::IsNoValueDouble(depth) || !std::isfinite(depth))
            continue;
        shallowest = std::min(shallowest, depth);
        deepest = std::max(deepest, depth);
    }
    // With no plotted depth the bounds are still infinity and minus infinity, the test fails and
    // the axis is left as it was.
    if (!(shallowest <= deepest))
        return;
    quarn::graph::TAxis& axis = graph_->vert_axis_scale.left_top_axis;
    double step = axis.primary_step.GetValue();
    if (!(step > 0.0) || !std::isfinite(step))
        step = 5.0;
    // Measured from the default range and not from the axis's present one, so the range shrinks
    // again when the deepest sample goes.
    const double lowest = std::min(shallowest, TDepthDiagramGraph::DefaultDepthMin);
    const double highest = std::max(deepest, TDepthDiagramGraph::DefaultDepthMax);
    // A deep boring on the default step would crowd the axis with labels.
    const double initialStep = step;
    // Ends because every pass makes the step larger. For a deepest sample at 130 and a step of 5
    // there would be 26 steps, so the step becomes 10 and the axis ends at 130.
    while ((highest - lowest) / step > 20.0)
        step = CoarserStep(step);
    // Quotients rounded to a few digits first, so that 40.0 / 5 is 8 and not
    // 8.0000001.
    const auto quotient = [step](double v) { return std::round(v / step * 1e9) / 1e9; };
    double min = TDepthDiagramGraph::DefaultDepthMin;
    double max = TDepthDiagramGraph::DefaultDepthMax;
    // Rounded away from the data at both ends: with a step of 5, a depth of -1.5 gives a minimum
    // of -5 and a depth of 43.2 a maximum of 45.
    if (shallowest < min)
        min = std::floor(quotient(shallowest)) * step;
    if (deepest > max)
        max = std::ceil(quotient(deepest)) * step;
    if (step != initialStep) {
        axis.primary_step = step;
        axis.auxiliary_step = step / 5.0;
    }
    axis.SetMinValue(min);
    axis.SetMaxValue(max);
}

bool TDepthDiagramObject::Draw(quarn::TDrawIF* drawIF)
{
    if (!drawIF)
        return false;
    TDepthDiagramGraph& graph = *graph_;
    // Must come before the series are drawn, because the renderer uses the scale and type to place
    // each point.
    UpdateValueScale();
    DrawFigureSeries(graph, datas, draw_disable.GetValue(), drawIF);
    return true;
}

} // namespace graph_
