/*
 * Pairs the test entries behind a diagram's x and y axes into plotted points and fits the axes to
 * their values. The diagram's two adapters are the shared state: CollectDataPairs reads their
 * items, and each figure's points refer to entries by id through the same adapters. Refresh pairs
 * anew, keeps points whose two ids still match and rescales; Reload rereads values and drops
 * points whose entries no longer qualify. SetupAxes belongs before the scaling, since it sets the
 * default ranges the scaling starts from and the percent flags that choose the rounding.
 */
#include "diagram/Basicdiagramdata.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "graph/Basicgraph.h"
#include "graph/Graphlayoutparam.h"
#include "organize/Testdata.h"
#include "organize/Testdatadef.h"
#include "organize/Testdataobject.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace graph_ {

// Decides whether a value can take a place on an axis and hands back its number. Empty, no-value,
// non-finite and non-plastic values are refused. For the last three, real has already been
// overwritten, so callers may use it only when the result is true.
bool IsPlottedValue(const quarn::TValiant& value, int32_t type, double& real)
{
    if (value.IsEmpty())
        return false;
    real = value.ToDouble();
    if (quarn::IsNoValueDouble(real) || !std::isfinite(real))
        return false;
    return !IsNonPlasticValue(value, type);
}

bool IsNonPlasticValue(const quarn::TValiant& value, int32_t type)
{
    // "NP" (non-plastic) is kept as -1.0 in the consistency limits.
    return type >= 14 && type <= 16 && !value.IsEmpty() && value.ToDouble() == -1.0;
}

// The non-plastic test comes before any formatting: -1.0 of type 15 gives NP, while -1.0 of type
// 20 is formatted like any other number.
QString StoredValueText(const quarn::TValiant& value, int32_t type)
{
    if (IsNonPlasticValue(value, type))
        return QStringLiteral("NP");
    return value.IsEmpty() ? QString() : value.Format();
}

// min and max are both input and output: the search starts from the range passed in and can only
// widen it. The result tells whether an end moved, not whether there were values. From 0..10, the
// values 3 and 12 give 0..12 and true; 3 and 7 give false.
bool GetValueRange(double& min, double& max, const std::vector<double>& values)
{
    if (values.empty())
        return false;
    const double oldMin = min;
    const double oldMax = max;
    for (double v : values) {
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
    return min != oldMin || max != oldMax;
}

// Moves an end that the values exceed to a multiple of ten. With an axis of 20..80, the values 13
// and 87 give 10..90. The work is done on copies, so an end no value passes keeps its setting even
// if it is no multiple of ten.
bool RoundPercentRange(double& min, double& max, double& step, const std::vector<double>& values)
{
    double wmin = min;
    double wmax = max;
    if (!GetValueRange(wmin, wmax, values))
        return false;
    bool changed = false;
    if (wmin != min) {
        // Integer division drops the last digit: 13 becomes 13 / 10 * 10 = 10.
        const double candidate = static_cast<double>(static_cast<long long>(std::trunc(wmin)) / 10 * 10);
        if (candidate != min) {
            min = candidate;
            changed = true;
        }
    }
    if (wmax != max) {
        const double q = std::trunc(wmax / 10.0);
        double candidate = q * 10.0;
        // Only a value beyond the multiple goes up to the next one: 87 gives 80 and then 90, while
        // exactly 90 stays 90.
        if (wmax > candidate)
            candidate += 10.0;
        if (candidate != max) {
            max = candidate;
            changed = true;
        }
    }
    // Set even when no end changed; AutoScaleAxis stores the step only on a true result.
    step = 10.0;
    return changed;
}

bool RoundRange(double& min, double& max, double& step, const std::vector<double>& values)
{
    double wmin = min;
    double wmax = max;
    if (!GetValueRange(wmin, wmax, values))
        return false;
    const double m = std::max(std::fabs(wmin), std::fabs(wmax));
    // Nothing to scale by: leave the axis as it is.
    if (!(m > 0.0) || !std::isfinite(m))
        return false;
    // p becomes the power of ten at or above the largest magnitude: 37 gives e = 2 and p = 100, so
    // the first choice of step is 10.
    const double l = std::log10(m);
    const double e = std::ceil(l);
    const double p = std::pow(10.0, e);
    double newStep = p * 0.1;
    // The share of p that the range covers refines the step, so that a narrow range still gets
    // several divisions. With p = 100, a range of 37 gives r = 0.37 and the step 5, a range of 15
    // the step 2 and a range of 6 the step 1. From 0.5 upwards the step stays 10.
    const double r = (wmax - wmin) / p;
    if (r > 0.0 && r < 0.5) {
        if (r >= 0.25)
            newStep *= 0.5;
        else if (r >= 0.1)
            newStep *= 0.2;
        else
            newStep *= 0.1;
    }
    // The power of ten can overflow or underflow for extreme values. This check stands before the
    // first write to min and max, so such values leave the axis as it was.
    if (!(newStep > 0.0) || !std::isfinite(newStep))
        return false;
    // Quotients are rounded to a few digits first so that 0.037 / 0.005 is
    // 7.4 and not 7.3999...
    const auto quotient = [](double a, double b) { return std::round(a / b * 1e9) / 1e9; };
    if (wmin != min) {
        double k = std::trunc(quotient(wmin, newStep));
        // Truncation goes towards zero, which for a negative minimum lies inside the range. With
        // the step 5, -12 gives k = -2 and -10, so one more step down is needed to reach -15.
        if (wmin < 0.0 && k * newStep > wmin)
            k -= 1.0;
        if (k * newStep < min)
            min = k * newStep;
    }
    if (wmax != max) {
        double k = std::trunc(quotient(wmax, newStep));
        // The mirror case for a positive maximum: 37 / 5 gives k = 7 and 35, which would cut the
        // value off, so k becomes 8 and the end 40.
        if (wmax > 0.0 && wmax > k * newStep)
            k += 1.0;
        if (k * newStep > max)
            max = k * newStep;
    }
    step = newStep;
    return true;
}

// Extends the exceeded ends to whole powers of ten: 0.03 below the range gives 0.01, and 250 above
// it gives 1000. Values of zero or less are left out first, as they have no logarithm; if none
// remain, the result is false and the range stays.
bool RoundLogRange(double& min, double& max, const std::vector<double>& values)
{
    std::vector<double> positive;
    for (double v : values) {
        if (v > 0.0 && std::isfinite(v))
            positive.push_back(v);
    }
    double wmin = min;
    double wmax = max;
    if (!GetValueRange(wmin, wmax, positive))
        return false;
    bool changed = false;
    if (wmin < min) {
        min = std::pow(10.0, std::floor(std::log10(wmin)));
        changed = true;
    }
    if (wmax > max) {
        max = std::pow(10.0, std::ceil(std::log10(wmax)));
        changed = true;
    }
    return changed;
}

// Fits an axis to the values, starting from its present range. Values that all lie inside that
// range change nothing, so an axis does not shrink when points disappear; ApplyAxisDefaults is
// what sets the range back.
void AutoScaleAxis(quarn::graph::TAxis& axis, bool percent, const std::vector<double>& values)
{
    double min = axis.min_value.GetValue();
    double max = axis.max_value.GetValue();
    double step = axis.primary_step.GetValue();
    // The logarithmic case goes first and ignores the percent flag. It leaves the primary step
    // alone, because decades are not divided by a fixed distance.
    if (axis.log_scale.GetValue()) {
        if (RoundLogRange(min, max, values)) {
            axis.SetMinValue(min);
            axis.SetMaxValue(max);
        }
        return;
    }
    const bool rounded = percent ? RoundPercentRange(min, max, step, values) : RoundRange(min, max, step, values);
    if (rounded) {
        axis.SetMinValue(min);
        axis.SetMaxValue(max);
        axis.primary_step = step;
    }
}

// Overwrites range, step and scale kind with the defaults of the data type, dropping any earlier
// fit to the points.
void ApplyAxisDefaults(quarn::graph::TAxis& axis, int32_t type)
{
    quarn::TFixFloat minimum, maximum, step;
    bool logarithmic = false;
    LookupTestDataAxis(type, minimum, maximum, step, logarithmic);
    axis.SetMinValue(minimum.GetValue());
    axis.SetMaxValue(maximum.GetValue());
    axis.primary_step = step.GetValue();
    axis.SetLogScale(logarithmic);
    const double auxiliary = axis.auxiliary_step.GetValue();
    if (auxiliary > 0.0) {
        // The auxiliary step is not part of the defaults, so one left from another data type may
        // be far too fine for the new range. A range of 0..1000 with the auxiliary step 1 gives n
        // = 1000; with a primary step of 100 it is replaced by 20.
        const double n = std::trunc(std::fabs(axis.max_value.GetValue() - axis.min_value.GetValue()) / auxiliary);
        if (n > 500.0)
            axis.auxiliary_step = axis.primary_step.GetValue() / 5.0;
    }
}

// Tests a drawing position, not a data value. Here y grows downwards, so the top is the bottom
// minus the height; taking min and max of the edges keeps the test valid when a size is negative.
bool InsidePlotFrame(const quarn::graph::TBasicGraph& graph, double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // The frame as the axes are drawn: graph_org is its lower left corner.
    const double left = double(graph.org.x) + double(graph.graph_org.x);
    const double bottom = double(graph.org.y) + double(graph.graph_org.y);
    const double right = left + double(graph.graph_size.x);
    const double top = bottom - double(graph.graph_size.y);
    // Half a drawing unit of slack: a point on an end of the range is placed
    // on the frame line up to rounding.
    constexpr double slack = 0.5;
    return x >= std::min(left, right) - slack && x <= std::max(left, right) + slack &&
           y >= std::min(top, bottom) - slack && y <= std::max(top, bottom) + slack;
}

TSymbolData::~TSymbolData() = default;

// ---------------------------------------------------------------------------

TBasicDiagram::TBasicDiagram(const QString& elementName, const QString& name, int32_t kind)
    : TDoBasicGraph(elementName, name, kind)
{
}

// Copies the figures as well as the adapters, so that the two diagrams share neither. A clone that
// is not a TBasicDiagramObject is left out.
TBasicDiagram::TBasicDiagram(const TBasicDiagram& source)
    : TDoBasicGraph(source), x_adapter(source.x_adapter), y_adapter(source.y_adapter)
{
    x_adapter.Resolve();
    y_adapter.Resolve();
    for (const auto& object : source.objects_) {
        auto clone = std::dynamic_pointer_cast<TBasicDiagramObject>(object->Clone(this));
        if (!clone)
            continue;
        for (auto& point : clone->points) {
            // Ties the cloned points to this diagram's own adapters. A point left on the source's
            // adapters would follow the wrong diagram and outlive its adapter once the source is
            // gone.
            point.x.SetAdapter(&x_adapter);
            point.y.SetAdapter(&y_adapter);
        }
        objects_.push_back(std::move(clone));
    }
}

TBasicDiagram::~TBasicDiagram() = default;

// Stops at the first part that cannot be saved, so the element may be partly filled when the
// result is false.
bool TBasicDiagram::WriteXml(quarn::TXmlNode* element)
{
    if (!x_adapter.Save(element) || !y_adapter.Save(element) || !TDoBasicGraph::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("graph_objects"));
    for (const auto& object : objects_) {
        if (!object->Save(list))
            return false;
    }
    return true;
}

bool TBasicDiagram::ReadXml(quarn::TXmlNode* element)
{
    // See TOBasicGraph::ReadXml: a figure lost to a damaged value fails the
    // diagram, so that the load names it; other unreadable figures drop out.
    const quarn::param::TStrictReading strict;
    if (!x_adapter.Load(element) || !y_adapter.Load(element) || !TDoBasicGraph::ReadXml(element))
        return false;
    // The old figures go only after the adapters and the base have been read; a failure before
    // this point leaves them in place, while a later one leaves those read so far.
    objects_.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("graph_objects"));
    if (!list)
        return false;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->kind != quarn::XmlKindElement)
            continue;
        // The count is taken before each child, so that damage in an earlier figure is not charged
        // to this one.
        const int damaged = strict.UnreadableCount();
        if (auto object = std::dynamic_pointer_cast<TBasicDiagramObject>(ReadObject(child)))
            objects_.push_back(std::move(object));
        else if (strict.UnreadableCount() > damaged)
            return false;
    }
    return true;
}

void TBasicDiagram::RefreshAll()
{
    for (const auto& object : objects_)
        object->Refresh();
}

void TBasicDiagram::ReloadAll()
{
    for (const auto& object : objects_)
        object->Reload();
}

// Both adapters are resolved before the results are combined; a direct && would skip y whenever x
// failed.
bool TBasicDiagram::ResolveReferences()
{
    const bool x = x_adapter.Resolve();
    const bool y = y_adapter.Resolve();
    return x && y;
}

// Adds points for the listed entries to every figure. The one id list narrows both axes, so a pair
// arises only when its x entry and its y entry are both listed.
void TBasicDiagram::ApplyIdChanges(const std::vector<int32_t>& ids)
{
    std::vector<TTestDataPair> pairs;
    if (CollectDataPairs(pairs, &ids) == 0)
        return;
    for (const auto& object : objects_)
        object->AddPoints(pairs);
}

void TBasicDiagram::AddObject(std::shared_ptr<TBasicDiagramObject> object)
{
    if (object)
        objects_.push_back(std::move(object));
}

void TBasicDiagram::InsertObject(int index, std::shared_ptr<TBasicDiagramObject> object)
{
    if (!object)
        return;
    // An index outside the list is brought to the nearest end: -1 inserts in front, and 99 in a
    // list of three appends. DeleteObject, in contrast, ignores such an index.
    const int at = std::clamp(index, 0, GetObjectCount());
    objects_.insert(objects_.begin() + at, std::move(object));
}

void TBasicDiagram::DeleteObject(int index)
{
    if (index < 0 || index >= GetObjectCount())
        return;
    objects_.erase(objects_.begin() + index);
}

void TBasicDiagram::SetDataAdapters(test_data::ecTestDataType xKind, int32_t xId, test_data::ecTestDataType yKind,
                                    int32_t yId)
{
    x_adapter.SetSource(xKind, xId);
    y_adapter.SetSource(yKind, yId);
}

void TBasicDiagram::SwapAxes()
{
    x_adapter.SwapWith(y_adapter);
}

namespace {

// The entries of an item taken part: those of the ids in id order, or all.
std::vector<TTestData*> TakeEntries(TTestDataObject* item, const std::vector<int32_t>* ids)
{
    std::vector<TTestData*> entries;
    if (ids) {
        std::unordered_map<int32_t, TTestData*> byId;
        // emplace keeps the first entry of an id if the item holds the id twice. Listed ids the
        // item does not have are passed over below.
        for (int i = 0; i < item->GetTestDataCount(); ++i)
            byId.emplace(item->GetTestData(i)->GetId(), item->GetTestData(i));
        for (int32_t id : *ids) {
            auto found = byId.find(id);
            if (found != byId.end())
                entries.push_back(found->second);
        }
    } else {
        for (int i = 0; i < item->GetTestDataCount(); ++i)
            entries.push_back(item->GetTestData(i));
    }
    return entries;
}

// Depth ranges that overlap or touch, by the fixed-decimal order.
bool RangesMeet(const TSampleId& x, const quarn::TDepth& yTop, const quarn::TDepth& yBottom)
{
    // Builds the common part of both ranges, the deeper start and the shallower end. For 2.0..3.0
    // and 3.0..4.0 both come to 3.0, which still counts as meeting; for 2.0..3.0 and 3.5..4.0 the
    // start lies below the end and the result is false.
    quarn::TDepth start = yTop;
    quarn::TDepth end = yBottom;
    if (quarn::TFixFloat::Less(start, x.GetStDepth()))
        start = x.GetStDepth();
    if (quarn::TFixFloat::GreaterOrEqual(end, x.GetEdDepth()))
        end = x.GetEdDepth();
    return quarn::TFixFloat::LessOrEqual(start, end);
}

} // namespace

// Finds for each x entry a y entry, first from its own sample and then from samples of the same
// site at a meeting depth. Rejected entries take no part. The pairs are appended in the order of
// the x entries. The count returned is that of the whole vector, so it equals the pairs of this
// call only if the vector came in empty, as it does from ApplyIdChanges and Refresh.
int TBasicDiagram::CollectDataPairs(std::vector<TTestDataPair>& pairs, const std::vector<int32_t>* ids)
{
    TTestDataObject* xItem = x_adapter.GetItem();
    TTestDataObject* yItem = y_adapter.GetItem();
    // The early exits add nothing and say so: no pair came of this call.
    if (!xItem || !yItem)
        return 0;

    struct Candidate {
        TTestData* x;
        TTestData* y = nullptr;
        bool own = false; // y is of the x entry's own sample
    };
    std::vector<Candidate> work;
    for (TTestData* entry : TakeEntries(xItem, ids)) {
        if (entry && !entry->IsRejected())
            work.push_back(Candidate{entry});
    }
    if (work.empty())
        return 0;

    // The first candidate of each sample.
    std::unordered_map<int32_t, size_t> bySample;
    bySample.reserve(work.size());
    for (size_t i = 0; i < work.size(); ++i) {
        const int32_t sampleId = work[i].x->GetSampleId();
        // emplace keeps the first index, so with several x entries of one sample only the first
        // receives the sample's own y value. An entry without a sample id enters neither this map
        // nor the one by site, and so ends up without a pair.
        if (!quarn::IsNoValue(sampleId))
            bySample.emplace(sampleId, i);
    }

    std::vector<TTestData*> yEntries;
    for (TTestData* entry : TakeEntries(yItem, ids)) {
        if (entry && !entry->IsRejected() && !quarn::IsNoValue(entry->GetSampleId()))
            yEntries.push_back(entry);
    }
    // A sample's own value first, whatever the order of the y entries.
    std::vector<TTestData*> others;
    for (TTestData* entry : yEntries) {
        auto found = bySample.find(entry->GetSampleId());
        if (found != bySample.end()) {
            // If a sample has several y entries, the last one taken stays.
            work[found->second].y = entry;
            work[found->second].own = true;
        } else {
            others.push_back(entry);
        }
    }
    // Then values of other samples of the same site, only where a sample
    // has none of its own; a later one replaces an earlier stand-in. The
    // candidates of each site are gathered only when such values exist: the
    // sample look-ups are most of a pairing where every sample has its own.
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    std::unordered_map<int32_t, std::vector<size_t>> bySite;
    std::vector<TSampleId*> xSamples;
    if (!others.empty()) {
        xSamples.assign(work.size(), nullptr);
        for (size_t i = 0; i < work.size(); ++i) {
            const int32_t sampleId = work[i].x->GetSampleId();
            if (quarn::IsNoValue(sampleId))
                continue;
            TSampleId* sample = samples ? samples->FindSample(sampleId) : nullptr;
            xSamples[i] = sample;
            // Only candidates with a found sample enter the site lists; the depth test further
            // down relies on this when it dereferences xSamples.
            if (sample && !quarn::IsNoValue(sample->GetSiteId()))
                bySite[sample->GetSiteId()].push_back(i);
        }
    }
    for (TTestData* entry : others) {
        TSampleId* ySample = samples ? samples->FindSample(entry->GetSampleId()) : nullptr;
        if (!ySample || quarn::IsNoValue(ySample->GetSiteId()))
            continue;
        auto site = bySite.find(ySample->GetSiteId());
        if (site == bySite.end())
            continue;
        for (size_t index : site->second) {
            Candidate& candidate = work[index];
            if (candidate.own || !RangesMeet(*xSamples[index], ySample->GetStDepth(), ySample->GetEdDepth()))
                continue;
            candidate.y = entry;
            break;
        }
    }
    for (const Candidate& candidate : work) {
        // Candidates left without a y are dropped, so both pointers of a collected pair are set.
        // Refresh reads their ids without a check on the strength of this.
        if (candidate.y)
            pairs.push_back(TTestDataPair{candidate.x, candidate.y});
    }
    return static_cast<int>(pairs.size());
}

// ---------------------------------------------------------------------------

TBasicDiagramObject::TBasicDiagramObject(TDoBasicGraph* owner, const QString& elementName, const QString& tag)
    : TDoBasicGraphObject(elementName, tag), owner_(dynamic_cast<TBasicDiagram*>(owner))
{
}

// The points and percent flags come from the source, but the owner is the one passed in, so a
// figure can be copied into another diagram.
TBasicDiagramObject::TBasicDiagramObject(TDoBasicGraph* owner, const TBasicDiagramObject& source)
    : TDoBasicGraphObject(source), points(source.points), x_percent(source.x_percent), y_percent(source.y_percent),
      owner_(dynamic_cast<TBasicDiagram*>(owner))
{
}

TBasicDiagramObject::~TBasicDiagramObject() = default;

bool TBasicDiagramObject::OnChange(int, int detail, TBaseIdRefObject*)
{
    // The detail, not the kind: 2 is a change handed up by an owned part,
    // which the figure already shows; a referenced object's change comes with
    // 1 whatever its kind.
    if (detail != 2)
        Refresh();
    // The change goes on with detail 2, the mark of an owned part, and only after Refresh, so the
    // owner finds the points already up to date. Without an owner there is nobody to ask, and the
    // change is accepted.
    if (owner_)
        return owner_->Change(2, 2, this);
    return true;
}

bool TBasicDiagramObject::WriteXml(quarn::TXmlNode* element)
{
    // The filter and captions follow "id" and "tag"; files written before
    // they were stored read without them.
    if (!WriteFilterXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("datas"));
    for (auto& point : points) {
        if (!point.Save(list))
            return false;
    }
    return true;
}

bool TBasicDiagramObject::ReadXml(quarn::TXmlNode* element)
{
    // Its points, series and renderer settings are read strictly: a stored
    // colour or choice that does not read fails the figure.
    const quarn::param::TStrictReading strict;
    if (!ReadFilterXml(element, false))
        return false;
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("datas"));
    if (!list)
        return false;
    // The old points are cleared only once the list is known to exist. A point that fails later
    // ends the reading with the points before it already in place.
    points.clear();
    TDataAdapter* xa = owner_ ? &owner_->x_adapter : nullptr;
    TDataAdapter* ya = owner_ ? &owner_->y_adapter : nullptr;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->kind != quarn::XmlKindElement)
            continue;
        TSymbolData point(xa, ya);
        if (child->name != point.GetElementName() || !point.LoadElement(child))
            return false;
        points.push_back(std::move(point));
    }
    return true;
}

// True means that the flag really changed; a bad index and a flag that already has the wanted
// value both give false.
bool TBasicDiagramObject::SetDataEnabled(int index, bool enabled)
{
    if (index < 0 || index >= GetPointCount() || points[static_cast<size_t>(index)].enable.GetValue() == enabled)
        return false;
    points[static_cast<size_t>(index)].enable = enabled;
    return true;
}

// The filter works only while choose is set, and it looks at the sample of the x entry alone. An
// entry without a sample id passes, as there is nothing to filter it by.
bool TBasicDiagramObject::AcceptDataPair(const TTestDataPair& pair)
{
    if (!choose.GetValue())
        return true;
    if (!pair.x)
        return false;
    if (quarn::IsNoValue(pair.x->GetSampleId()))
        return true;
    return AcceptSampleId(pair.x->GetSampleId());
}

// The same filter for a point that already exists. No entry is at hand here, so the sample is
// looked up through the x adapter by the stored id; a point whose sample is not found is refused.
bool TBasicDiagramObject::AcceptPoint(TSymbolData& point)
{
    if (!choose.GetValue())
        return true;
    TBasicParamAdapter* adapter = point.x.GetAdapter();
    if (!adapter || !point.x.src_id.IsSet())
        return false;
    TSampleId* sample = adapter->GetSample(point.x.GetSrcId());
    return sample && AcceptSample(sample);
}

void TBasicDiagramObject::AddPoint(const TTestDataPair& pair)
{
    if (!owner_ || !AcceptDataPair(pair))
        return;
    // Made in place: a point moved into the list is copied and re-registers
    // its references.
    TSymbolData& point = points.emplace_back(&owner_->x_adapter, &owner_->y_adapter);
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    TSampleId* sample = nullptr;
    if (samples && pair.x && !quarn::IsNoValue(pair.x->GetSampleId()))
        sample = samples->FindSample(pair.x->GetSampleId());
    if (!sample && samples && pair.y && !quarn::IsNoValue(pair.y->GetSampleId()))
        sample = samples->FindSample(pair.y->GetSampleId());
    if (sample)
        point.name = sample->GetSampleName();
    if (pair.x)
        point.x.SetSrcId(pair.x->GetId());
    if (pair.y)
        point.y.SetSrcId(pair.y->GetId());
    // The entries in hand are those the adapters would find by id.
    point.x.data = pair.x ? pair.x->GetResult() : quarn::TValiant();
    point.y.data = pair.y ? pair.y->GetResult() : quarn::TValiant();
    point.ApplyStyle(LayerStyle(pair.x ? pair.x->GetLayer() : nullptr));
}

// Reload runs once after the whole batch, not per point, because it indexes both items and
// rebuilds the list each time.
void TBasicDiagramObject::AddPoints(const std::vector<TTestDataPair>& pairs)
{
    for (const TTestDataPair& pair : pairs)
        AddPoint(pair);
    Reload();
}

// Brings the points in line with the present pairs. A point whose x and y ids still form an
// accepted pair is kept whole, with its enable flag and style; other pairs get new points, and
// points without a pair vanish. If no pairs are found, the points are cleared and the axes stay as
// they are.
void TBasicDiagramObject::Refresh()
{
    if (!owner_)
        return;
    std::vector<TTestDataPair> pairs;
    if (owner_->CollectDataPairs(pairs) == 0) {
        points.clear();
        return;
    }
    // The old points by their two entry ids, the first of each.
    std::unordered_map<int64_t, size_t> byIds;
    byIds.reserve(points.size());
    const auto key = [](int32_t x, int32_t y) {
        // Packs two 32-bit ids into one key, x in the upper half. The cast to unsigned keeps a
        // negative y from spreading its sign bits over x: x = 5 and y = -1 give
        // 0x00000005FFFFFFFF.
        return (static_cast<int64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    };
    for (size_t i = 0; i < points.size(); ++i)
        byIds.emplace(key(points[i].x.GetSrcId(), points[i].y.GetSrcId()), i);
    // For each accepted pair the old point it keeps, or none.
    constexpr size_t none = static_cast<size_t>(-1);
    std::vector<bool> used(points.size(), false);
    // The plan holds addresses of elements in pairs, so pairs must not change until the plan has
    // been carried out.
    std::vector<std::pair<const TTestDataPair*, size_t>> plan;
    plan.reserve(pairs.size());
    bool unchanged = true;
    for (const TTestDataPair& pair : pairs) {
        if (!AcceptDataPair(pair))
            continue;
        size_t source = none;
        auto found = byIds.find(key(pair.x->GetId(), pair.y->GetId()));
        // An old point may be used once only. If the same two ids come up again, that pair gets a
        // new point, since the old one can be moved out just once.
        if (found != byIds.end() && !used[found->second]) {
            used[found->second] = true;
            source = found->second;
        }
        // Holds as long as the n-th accepted pair keeps the n-th old point. With old points A, B,
        // C and pairs A, C, the second pair has source 2 at position 1, which breaks it. With
        // pairs A, B it holds, and only the size comparison below shows that C has gone.
        unchanged = unchanged && source == plan.size();
        plan.emplace_back(&pair, source);
    }
    // The same points in the same order stay where they are: a point moved
    // or made anew costs allocations and re-registers its references, which
    // for a large document is most of a refresh.
    if (!unchanged || plan.size() != points.size()) {
        std::vector<TSymbolData> old = std::move(points);
        points.clear();
        // Room for all at once: a point moved in the list re-registers its
        // references.
        points.reserve(pairs.size());
        for (const auto& [pair, source] : plan) {
            if (source != none)
                points.push_back(std::move(old[source]));
            else
                AddPoint(*pair);
        }
    }
    AutoScaleAxes();
}

// Takes the present results into the existing points, keeping their order. Points that fail the
// filter, have no source, or whose x or y entry is gone or rejected are removed; none are added,
// and the axes are not rescaled. If an item cannot be had, the points stay untouched instead of
// being emptied.
void TBasicDiagramObject::Reload()
{
    if (points.empty() || !owner_)
        return;
    TTestDataObject* xItem = owner_->x_adapter.GetItem();
    TTestDataObject* yItem = owner_->y_adapter.GetItem();
    if (!xItem || !yItem)
        return;
    // Each item's entries by id once, not a search per point.
    const auto index = [](TTestDataObject* item) {
        std::unordered_map<int32_t, TTestData*> byId;
        for (int i = 0; i < item->GetTestDataCount(); ++i)
            byId.emplace(item->GetTestData(i)->GetId(), item->GetTestData(i));
        return byId;
    };
    const auto xById = index(xItem);
    const auto yById = index(yItem);
    const auto find = [](const std::unordered_map<int32_t, TTestData*>& byId, int32_t id) -> TTestData* {
        auto found = byId.find(id);
        return found == byId.end() ? nullptr : found->second;
    };
    std::vector<TSymbolData> kept;
    kept.reserve(points.size());
    for (auto& point : points) {
        if (!AcceptPoint(point) || !point.HasSource())
            continue;
        TTestData* x = find(xById, point.x.GetSrcId());
        TTestData* y = find(yById, point.y.GetSrcId());
        if (!x || x->IsRejected() || !y || y->IsRejected())
            continue;
        point.x.data = x->GetResult();
        point.y.data = y->GetResult();
        kept.push_back(std::move(point));
    }
    points = std::move(kept);
}

// Prepares the axes for the data types of the two adapters. The adapters are resolved first so
// that the types read next belong to the current sources.
void TBasicDiagramObject::SetupAxes(quarn::graph::TBasicGraph* graph)
{
    if (!graph || !owner_)
        return;
    owner_->x_adapter.Resolve();
    owner_->y_adapter.Resolve();
    const int32_t xType = static_cast<int32_t>(owner_->x_adapter.GetDataType());
    const int32_t yType = static_cast<int32_t>(owner_->y_adapter.GetDataType());
    TTestDataItemDefinition xDef, yDef;
    GetTestDataDefinition(xDef, xType);
    GetTestDataDefinition(yDef, yType);
    // Remembered for AutoScaleAxes, which has no definition at hand and chooses between percent
    // and general rounding by these flags.
    x_percent = xDef.unit == QStringLiteral("%");
    y_percent = yDef.unit == QStringLiteral("%");
    quarn::graph::TAxis& horizontal = graph->horz_axis_scale.right_bottom_axis;
    quarn::graph::TAxis& vertical = graph->vert_axis_scale.left_top_axis;
    horizontal.label = xDef.name + QStringLiteral(" ") + xDef.symbol;
    horizontal.unit = xDef.unit;
    vertical.label = yDef.name + QStringLiteral(" ") + yDef.symbol;
    vertical.unit = yDef.unit;
    // This resets the ranges, so a caller that wants the points to fit must run AutoScaleAxes
    // afterwards.
    ApplyAxisDefaults(horizontal, xType);
    ApplyAxisDefaults(vertical, yType);
}

// Collects what the scaling may look at on one axis. Empty, no-value and non-plastic entries are
// left out, so the -1.0 of a non-plastic limit does not pull the axis below zero. The enable flag
// is not consulted: a disabled point still counts.
std::vector<double> TBasicDiagramObject::PlottedValues(bool x) const
{
    std::vector<double> values;
    if (!owner_)
        return values;
    const int32_t type = static_cast<int32_t>((x ? owner_->x_adapter : owner_->y_adapter).GetDataType());
    for (const auto& point : points) {
        double real = 0.0;
        if (IsPlottedValue(x ? point.x.data : point.y.data, type, real))
            values.push_back(real);
    }
    return values;
}

// Each axis is fitted on its own, so a point with a usable value on one axis only still counts
// there. Without an owner or a graph nothing happens.
void TBasicDiagramObject::AutoScaleAxes()
{
    quarn::graph::TBasicGraph* graph = owner_ ? GetGraph() : nullptr;
    if (!graph)
        return;
    AutoScaleAxis(graph->horz_axis_scale.right_bottom_axis, x_percent, PlottedValues(true));
    AutoScaleAxis(graph->vert_axis_scale.left_top_axis, y_percent, PlottedValues(false));
}

} // namespace graph_
