/*
 * Plots sensitivity points, each made from an unconfined compression row, a consistency row and a
 * water row of the same sample. A point stores references to its three rows and the two results,
 * sL and li, worked out from them by Calculate. The figure gets its points in two ways: Refresh
 * rebuilds them from the current tests and carries matching old ones over, while AddDataSets
 * appends the sets that BuildDataSets has put together. The diagram looks up the columns once and
 * keeps them for its points, so calculating li needs a point's figure to be owned by such a
 * diagram. Draw then passes the stored values to the renderer.
 */
#include "diagram/Sensitivityratiodata.h"

#include "dataio/Xmldocument.h"
#include "diagram/Sensitivityratiograph.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "draw/Quarndrawif.h"
#include "organize/Liquidplasticlimittest.h"
#include "organize/Organizemanager.h"
#include "organize/Uniaxialcompressiondata.h"
#include "organize/Uniaxialcompressiontest.h"
#include "organize/Watercontenttest.h"
#include "organize/Wetdensitytest.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace graph_ {

namespace {

// The column averaged by CalcMeanCompressionStrength. It is a fixed position, unlike the water and
// consistency columns, which are looked up by key.
constexpr int kStrengthIndex = 5;

// Borrowed pointers to the tests of the current organizer, looked up anew at each use and not
// kept. Any of them may be null: Refresh can do without w or wet, while BuildDataSets needs u, c
// and w.
struct TTests {
    organize::TUniaxialCompressionTest* u = nullptr;
    organize::TLiquidPlasticLimitTest* c = nullptr;
    organize::TWaterContentTest* w = nullptr;
    organize::TWetDensityTest* wet = nullptr;
};

TTests FindTests()
{
    TTests tests;
    if (TOrganizeManager* organizer = GetCurrentOrganizeManager()) {
        tests.u = organizer->GetTestAs<organize::TUniaxialCompressionTest>(QStringLiteral("A1216"));
        tests.c = organizer->GetTestAs<organize::TLiquidPlasticLimitTest>(QStringLiteral("A1205"));
        tests.w = organizer->GetTestAs<organize::TWaterContentTest>(QStringLiteral("A1203"));
        tests.wet = organizer->GetTestAs<organize::TWetDensityTest>(QStringLiteral("A1225"));
    }
    return tests;
}

// The position of the key in the test's first row; the no-value integer
// without a row or without the key.
int32_t FirstRowIndex(organize::TSimpleTest* test, const QString& key)
{
    // The first row stands for the whole test, so its rows are taken to share one column layout. A
    // negative position becomes the no-value integer, which leaves callers a single test to make.
    if (!test || test->GetDataCount() == 0)
        return quarn::NoValueInt;
    const int32_t index = test->GetData(0)->FindValueIndex(key);
    return index < 0 ? quarn::NoValueInt : index;
}

// A value of a row as a real; the no-value real when empty, and for the
// consistency limits also when it is -1.0 (non-plastic).
double RowValue(const organize::TBasicData* row, int32_t index, bool consistency)
{
    if (!row || quarn::IsNoValue(index))
        return quarn::NoValueDouble;
    const quarn::TValiant value = row->GetValue(index);
    if (value.IsEmpty())
        return quarn::NoValueDouble;
    const double real = value.ToDouble();
    if (consistency && real == -1.0)
        return quarn::NoValueDouble;
    return real;
}

// Each sample's first row that is not rejected (rows without a sample id
// belong to no sample).
std::unordered_map<int32_t, organize::TSimpleData*> FirstRowsBySample(organize::TSimpleTest* test)
{
    // The map borrows its rows from the test and may be used only while they live. A null test
    // gives an empty map, so a missing water test needs no special case in Refresh.
    std::unordered_map<int32_t, organize::TSimpleData*> rows;
    if (!test)
        return rows;
    rows.reserve(static_cast<size_t>(test->GetDataCount()));
    for (int i = 0; i < test->GetDataCount(); ++i) {
        organize::TSimpleData* row = test->GetSimpleData(i);
        if (!row || row->IsRejected() || quarn::IsNoValue(row->GetSampleId()))
            continue;
        // emplace does not replace an entry, which is what makes the first row win: of rows 3 and
        // 8 of one sample, row 3 stays.
        rows.emplace(row->GetSampleId(), row);
    }
    return rows;
}

} // namespace

TSensitivityRatioData::TSensitivityRatioData()
    : TBasicGraphData(QStringLiteral("sensitivity_ratio_data")), uniaxial_id(this, QStringLiteral("uniaxial_id")),
      liquid_plastic_id(this, QStringLiteral("liquid_plastic_id")),
      water_content_id(this, QStringLiteral("water_content_id")), sL(QStringLiteral("sL"), quarn::NoValueDouble),
      li(QStringLiteral("li"), quarn::NoValueDouble), fill_color(QStringLiteral("fill_color"), 0xE4CCB8),
      size(QStringLiteral("size"), 150)
{
}

// Each reference is built with this point as its owner instead of being copied whole, since a
// reference is tied to the point that holds it. The results and the style are plain copies.
TSensitivityRatioData::TSensitivityRatioData(const TSensitivityRatioData& source)
    : TBasicGraphData(source), uniaxial_id(this, source.uniaxial_id),
      liquid_plastic_id(this, source.liquid_plastic_id), water_content_id(this, source.water_content_id),
      sL(source.sL), li(source.li), fill_color(source.fill_color), size(source.size)
{
}

// Copies first and then resets the three references of the source, so that the moved-from point no
// longer refers to any row. Its other members keep their values.
TSensitivityRatioData::TSensitivityRatioData(TSensitivityRatioData&& source)
    : TSensitivityRatioData(static_cast<const TSensitivityRatioData&>(source))
{
    source.uniaxial_id.Reset();
    source.liquid_plastic_id.Reset();
    source.water_content_id.Reset();
}

TSensitivityRatioData::~TSensitivityRatioData() = default;

bool TSensitivityRatioData::ReadXml(quarn::TXmlNode* element)
{
    // A present "fill_color" or "size" that does not read fails the point set.
    const quarn::param::TStrictReading strict;
    if (!TBasicGraphData::ReadXml(element) || !uniaxial_id.Load(element) || !liquid_plastic_id.Load(element) ||
        !water_content_id.Load(element))
        return false;
    // Both results are cleared before reading, so a point stored without them ends with no value
    // and not with what it held before.
    sL = quarn::NoValueDouble;
    li = quarn::NoValueDouble;
    return sL.Load(element, false) && li.Load(element, false) && fill_color.Load(element, false) &&
           size.Load(element, false);
}

bool TSensitivityRatioData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicGraphData::WriteXml(element) && uniaxial_id.Save(element) && liquid_plastic_id.Save(element) &&
           water_content_id.Save(element) && sL.Save(element) && li.Save(element) && fill_color.Save(element) &&
           size.Save(element);
}

// The water reference does not count here. A point with the other two passes, although
// IsSameSources asks for all three.
bool TSensitivityRatioData::HasSource() const
{
    return uniaxial_id.IsSet() && liquid_plastic_id.IsSet();
}

bool TSensitivityRatioData::IsModified() const
{
    return uniaxial_id.IsModified() && liquid_plastic_id.IsModified();
}

void TSensitivityRatioData::ClearModified()
{
    uniaxial_id.SetModified(false);
    liquid_plastic_id.SetModified(false);
}

void TSensitivityRatioData::ApplyLayerStyle()
{
    organize::TUniaxialCompressionData* u = GetUniaxialData();
    TLayer* layer = u ? u->GetLayer() : nullptr;
    // Without a row or a layer the point keeps the pen and symbol it has.
    if (!layer)
        return;
    SetPenSet(layer->GetDefaultPen());
    symbol = layer->GetDefaultSymbol();
}

organize::TUniaxialCompressionData* TSensitivityRatioData::GetUniaxialData() const
{
    // Resolving a reference is not a const operation, hence the cast in this const getter. An id
    // that leads to an object of another type gives null, as an unset one does.
    auto& ref = const_cast<TReferenceId&>(uniaxial_id);
    return ref.IsSet() ? dynamic_cast<organize::TUniaxialCompressionData*>(ref.GetObject(false)) : nullptr;
}

TSampleId* TSensitivityRatioData::GetSample() const
{
    organize::TUniaxialCompressionData* u = GetUniaxialData();
    return u ? u->GetSample() : nullptr;
}

QString TSensitivityRatioData::GetSampleName() const
{
    TSampleId* sample = GetSample();
    return sample ? sample->GetSampleName() : QString();
}

QString TSensitivityRatioData::GetSiteName() const
{
    organize::TUniaxialCompressionData* u = GetUniaxialData();
    TSite* site = u ? u->GetSite() : nullptr;
    return site ? site->GetName() : QString();
}

QString TSensitivityRatioData::GetDepthText() const
{
    TSampleId* sample = GetSample();
    return sample ? DepthRangeText(sample->GetStDepth(), sample->GetEdDepth()) : QString();
}

// Averages the specimen lines of one row, leaving out rejected, empty and non-finite ones. Lines
// of 80, 95 (rejected) and 100 give 180 / 2 = 90. With no usable line the result is the no-value
// real, not 0.
double TSensitivityRatioData::CalcMeanCompressionStrength(organize::TUniaxialCompressionData* u)
{
    if (!u)
        return quarn::NoValueDouble;
    // The loop moves the row's current line, which is state of the row itself and seen by its
    // other users. It is put back after the loop, so the loop must not be left by a return.
    const int current = u->GetSubLine();
    double sum = 0.0;
    int count = 0;
    for (int line = 0; line < u->GetRowCount(); ++line) {
        u->SetSubLine(line);
        if (u->IsRejected())
            continue;
        const quarn::TValiant value = u->GetValue(kStrengthIndex);
        if (value.IsEmpty())
            continue;
        const double real = value.ToDouble();
        if (quarn::IsNoValueDouble(real) || !std::isfinite(real))
            continue;
        sum += real;
        ++count;
    }
    u->SetSubLine(current);
    return count > 0 ? sum / count : quarn::NoValueDouble;
}

double TSensitivityRatioData::GetMeanCompressionStrength() const
{
    return CalcMeanCompressionStrength(GetUniaxialData());
}

double TSensitivityRatioData::GetWaterContentValue(int32_t valueIndex) const
{
    auto& ref = const_cast<TReferenceId&>(water_content_id);
    auto* row = ref.IsSet() ? dynamic_cast<organize::TBasicData*>(ref.GetObject(false)) : nullptr;
    return RowValue(row, valueIndex, false);
}

double TSensitivityRatioData::GetLiquidPlasticValue(int32_t valueIndex) const
{
    auto& ref = const_cast<TReferenceId&>(liquid_plastic_id);
    auto* row = ref.IsSet() ? dynamic_cast<organize::TBasicData*>(ref.GetObject(false)) : nullptr;
    // A stored -1.0 comes back as it is, unlike in Calculate, which treats it as no value.
    return RowValue(row, valueIndex, false);
}

// A point needs both coordinates. One with a strength but no li stays in the list and is not
// plotted.
bool TSensitivityRatioData::IsPlotted() const
{
    const double x = li.GetValue(), y = sL.GetValue();
    return !quarn::IsNoValueDouble(x) && !quarn::IsNoValueDouble(y) && std::isfinite(x) && std::isfinite(y);
}

void TSensitivityRatioData::SetSources(TSensitivityRatio* diagram, organize::TUniaxialCompressionData* u,
                                       organize::TSimpleData* c, organize::TSimpleData* w)
{
    // A null row is stored as the no-value id. The ids go first because GetSampleName reaches the
    // sample through uniaxial_id; set later, the name would come from the previous row.
    uniaxial_id.SetId(u ? u->GetId() : quarn::NoValueInt);
    liquid_plastic_id.SetId(c ? c->GetId() : quarn::NoValueInt);
    water_content_id.SetId(w ? w->GetId() : quarn::NoValueInt);
    name = GetSampleName();
    Calculate(diagram, u, c, w);
}

void TSensitivityRatioData::Calculate(TSensitivityRatio* diagram, organize::TUniaxialCompressionData* u,
                                      organize::TSimpleData* c, organize::TSimpleData* w)
{
    // Both results start from no value, so each early return below leaves li empty instead of
    // stale. sL needs only the unconfined row and is kept even when li cannot be found.
    sL = quarn::NoValueDouble;
    li = quarn::NoValueDouble;
    // s_u is half the unconfined compression strength.
    const double mean = CalcMeanCompressionStrength(u);
    if (!quarn::IsNoValueDouble(mean))
        sL = mean / 2.0;
    if (!diagram || !c || !w)
        return;
    int32_t waterIndex = quarn::NoValueInt, liquidIndex = quarn::NoValueInt, plasticIndex = quarn::NoValueInt,
            plasticityIndex = quarn::NoValueInt;
    diagram->GetColumnIndices(waterIndex, liquidIndex, plasticIndex, plasticityIndex);
    // The diagram's water column belongs to the water content test. A row of the wet density test
    // has its own layout, so its column is looked up in the test that owns it.
    if (dynamic_cast<organize::TWetDensityTest*>(w->GetOwner())) {
        waterIndex = FirstRowIndex(w->GetOwner() ? dynamic_cast<organize::TSimpleTest*>(w->GetOwner()) : nullptr,
                                   QStringLiteral("water_content"));
    }
    // The plastic limit is needed in either case. For the denominator one column is enough, the
    // liquid limit or the plasticity index.
    if (quarn::IsNoValue(waterIndex) || quarn::IsNoValue(plasticIndex) ||
        (quarn::IsNoValue(liquidIndex) && quarn::IsNoValue(plasticityIndex)))
        return;
    const double water = RowValue(w, waterIndex, false);
    const double plastic = RowValue(c, plasticIndex, true);
    if (quarn::IsNoValueDouble(water) || quarn::IsNoValueDouble(plastic))
        return;
    // li = (w - wP) / (wL - wP). Water 45, plastic 25 and liquid 55 give 20 / 30, about 0.67.
    // Water below the plastic limit gives a negative li, which is kept.
    const double numerator = water - plastic;
    double denominator = 0.0;
    // The plasticity index stands in only when the test has no liquid limit column. A row whose
    // liquid limit is merely empty gets no li.
    if (quarn::IsNoValue(liquidIndex)) {
        denominator = RowValue(c, plasticityIndex, true);
        if (quarn::IsNoValueDouble(denominator))
            return;
    } else {
        const double liquid = RowValue(c, liquidIndex, true);
        if (quarn::IsNoValueDouble(liquid))
            return;
        denominator = liquid - plastic;
    }
    // Equal liquid and plastic limits would divide by zero, so li then stays without a value.
    if (std::fabs(denominator) > quarn::DoubleEpsilon())
        li = numerator / denominator;
}

void TSensitivityRatioData::Recalculate(TSensitivityRatio* diagram)
{
    organize::TUniaxialCompressionData* u = GetUniaxialData();
    auto* c = liquid_plastic_id.IsSet() ? dynamic_cast<organize::TSimpleData*>(liquid_plastic_id.GetObject(false))
                                        : nullptr;
    auto* w =
        water_content_id.IsSet() ? dynamic_cast<organize::TSimpleData*>(water_content_id.GetObject(false)) : nullptr;
    // Calculate clears the results first, so it is called only when all three rows resolve.
    // Otherwise the stored sL and li stay, which lets a point with unread rows keep its place on
    // the chart.
    if (u && c && w)
        Calculate(diagram, u, c, w);
}

bool TSensitivityRatioData::IsSameSources(const organize::TBasicData* u, const organize::TBasicData* c,
                                          const organize::TBasicData* w) const
{
    // Null rows never match, and neither does a point lacking one of its ids. Otherwise two
    // missing water rows could pass as the same source.
    return HasSource() && u && c && w && uniaxial_id.GetId() == u->GetId() &&
           liquid_plastic_id.GetId() == c->GetId() && water_content_id.GetId() == w->GetId();
}

bool TSensitivityRatioData::HoldsUnreadSource() const
{
    // One unread row is enough, since the point could then no longer be calculated in full.
    return uniaxial_id.NamesUnreadObject() || liquid_plastic_id.NamesUnreadObject() ||
           water_content_id.NamesUnreadObject();
}

// ---------------------------------------------------------------------------

TSensitivityRatioObject::TSensitivityRatioObject(TDoBasicGraph* owner)
    : TOBasicGraphObject(owner, QStringLiteral("sensitivity_ratio"), QStringLiteral("鋭敏比")),
      graph_(std::make_shared<TSensitivityRatioGraph>())
{
    name = QStringLiteral("土の状態図(鋭敏比)");
}

// The points are copied, so enabling or restyling one affects this figure alone. The renderer is
// shared, so axis and legend settings are common to both figures.
TSensitivityRatioObject::TSensitivityRatioObject(TDoBasicGraph* owner, const TSensitivityRatioObject& source)
    : TOBasicGraphObject(owner, source), datas(source.datas), graph_(source.graph_)
{
}

TSensitivityRatioObject::~TSensitivityRatioObject() = default;

TSensitivityRatio* TSensitivityRatioObject::GetSensitivityRatio() const
{
    // Null when the owner is a diagram of another kind. Calculate then still gives sL but no li,
    // and AddDataSet adds nothing.
    return dynamic_cast<TSensitivityRatio*>(GetOwner());
}

bool TSensitivityRatioObject::OnChange(int, int detail, TBaseIdRefObject*)
{
    // Tested on the detail, as every figure does (see TBasicDiagramObject).
    if (detail != 2)
        Refresh();
    // The owner is told even when the points were not rebuilt. A figure without an owner reports
    // success.
    if (TOBasicGraph* owner = GetOwner())
        return owner->Change(2, 2, this);
    return true;
}

bool TSensitivityRatioObject::ReadXml(quarn::TXmlNode* element)
{
    // Its points, series and renderer settings are read strictly: a stored
    // colour or choice that does not read fails the figure.
    const quarn::param::TStrictReading strict;
    if (!TOBasicGraphObject::ReadXml(element))
        return false;
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("datas"));
    if (!list)
        return false;
    // The old points go only once the list has been found, but a point that fails later leaves the
    // figure partly read, so the caller has to discard it on false.
    datas.clear();
    datas.reserve(static_cast<size_t>(list->GetCount()));
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        // Children of other kinds or names are passed over and do not fail the figure.
        if (child->kind != quarn::XmlKindElement || child->name != QStringLiteral("sensitivity_ratio_data"))
            continue;
        TSensitivityRatioData& point = datas.emplace_back();
        if (!point.ReadXml(child))
            return false;
    }
    return graph_->Load(element, false);
}

bool TSensitivityRatioObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TOBasicGraphObject::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("datas"));
    for (TSensitivityRatioData& point : datas) {
        if (!point.Save(list))
            return false;
    }
    return graph_->Save(element);
}

std::shared_ptr<TDoBasicGraphObject> TSensitivityRatioObject::Clone(TDoBasicGraph* owner) const
{
    return std::make_shared<TSensitivityRatioObject>(owner, *this);
}

bool TSensitivityRatioObject::SetDataEnabled(int index, bool enabled)
{
    // True means that something changed. An index out of range and a state already set both give
    // false, so a caller can skip redrawing.
    if (index < 0 || index >= GetDataCount() || datas[static_cast<size_t>(index)].enable.GetValue() == enabled)
        return false;
    datas[static_cast<size_t>(index)].enable = enabled;
    return true;
}

void TSensitivityRatioObject::AddPoint(organize::TUniaxialCompressionData* u, organize::TSimpleData* c,
                                       organize::TSimpleData* w, const TPointIndex& old,
                                       std::vector<TSensitivityRatioData>& fresh)
{
    // With a sample choice in force, a row of a sample not chosen gives no point, and an old point
    // of it is not carried over either.
    if (choose.GetValue() && !AcceptSampleId(u->GetSampleId()))
        return;
    if (auto found = old.find(u->GetId()); found != old.end()) {
        // The indices in old point into datas, so datas must stay unchanged until Refresh has gone
        // through all rows.
        for (size_t index : found->second) {
            TSensitivityRatioData& point = datas[index];
            if (!point.IsSameSources(u, c, w))
                continue;
            // A point the user has styled keeps its look; the others take the layer's present pen
            // and symbol.
            if (!point.user.GetValue())
                point.ApplyLayerStyle();
            // The old point is copied with its stored results and its enabled state, and nothing
            // is recalculated here.
            fresh.push_back(point);
            return;
        }
    }
    TSensitivityRatioData& point = fresh.emplace_back();
    point.SetSources(GetSensitivityRatio(), u, c, w);
    point.ApplyLayerStyle();
}

void TSensitivityRatioObject::Refresh()
{
    const TTests tests = FindTests();
    // Without either test the present points are left alone instead of being emptied.
    if (!tests.u || !tests.c)
        return;
    const auto firstC = FirstRowsBySample(tests.c);
    const auto firstW = FirstRowsBySample(tests.w);
    const auto firstWet = FirstRowsBySample(tests.wet);
    // The old point sets by their unconfined row, so that carrying one over
    // is no walk over all of them.
    TPointIndex byU;
    for (size_t i = 0; i < datas.size(); ++i)
        byU[datas[i].GetUniaxialId()].push_back(i);
    std::vector<TSensitivityRatioData> fresh;
    fresh.reserve(datas.size());
    // Rows, not specimen lines.
    for (int i = 0; i < tests.u->GetRowCount(); ++i) {
        organize::TUniaxialCompressionData* u = tests.u->GetRow(i);
        if (!u || u->IsRejected() || quarn::IsNoValue(u->GetSampleId()))
            continue;
        // A point whose consistency or water row is of a test kept unread
        // cannot be made again: it stays as stored, in its place.
        bool carried = false;
        // The sample choice holds for these points too, so one of a sample not chosen is not
        // carried.
        if (auto old = byU.find(u->GetId()); old != byU.end() &&
                                             (!choose.GetValue() || AcceptSampleId(u->GetSampleId()))) {
            for (size_t index : old->second) {
                if (datas[index].HoldsUnreadSource()) {
                    fresh.push_back(datas[index]);
                    carried = true;
                }
            }
        }
        // The row already has its stored points, and going on would add a second one for it.
        if (carried)
            continue;
        auto c = firstC.find(u->GetSampleId());
        if (c == firstC.end())
            continue;
        organize::TSimpleData* w = nullptr;
        // A water content row is preferred, and a wet density row serves only samples without one.
        // A sample with neither gets no point.
        if (auto found = firstW.find(u->GetSampleId()); found != firstW.end())
            w = found->second;
        else if (auto wet = firstWet.find(u->GetSampleId()); wet != firstWet.end())
            w = wet->second;
        if (!w)
            continue;
        AddPoint(u, c->second, w, byU, fresh);
    }
    // The exchange comes last because byU and AddPoint read the old points until then. Points
    // whose unconfined row is gone or rejected were not taken into fresh and disappear here.
    datas = std::move(fresh);
}

void TSensitivityRatioObject::Reload()
{
    if (datas.empty())
        return;
    std::vector<TSensitivityRatioData> kept;
    kept.reserve(datas.size());
    for (TSensitivityRatioData& point : datas) {
        // A point of a row kept unread names no sample this session knows.
        const bool unread = point.HoldsUnreadSource();
        // Such a point therefore skips the sample test, which it could not pass, and does not
        // vanish just because its row is unread.
        if (!unread && choose.GetValue() && !AcceptSample(point.GetSample()))
            continue;
        if (!point.HasSource())
            continue;
        // Recalculation has to come before the move, which resets the references it works from.
        point.Recalculate(GetSensitivityRatio());
        kept.push_back(std::move(point));
    }
    datas = std::move(kept);
}

void TSensitivityRatioObject::AddDataSets(const std::vector<TBasicDataSet>& sets)
{
    for (const TBasicDataSet& set : sets)
        AddDataSet(set);
    // One Reload after all sets are in recalculates the points and applies the sample choice to
    // the older ones as well.
    Reload();
}

void TSensitivityRatioObject::AddDataSet(const TBasicDataSet& set)
{
    TSensitivityRatio* owner = GetSensitivityRatio();
    // A set is complete with exactly three rows in the order unconfined, consistency, water; the
    // casts below reject any other order.
    if (set.GetCount() != 3 || !owner)
        return;
    TSampleId* sample = nullptr;
    // The search runs from the back, so the water row names the sample first, and the consistency
    // and unconfined rows only if it has no sample id.
    for (int i = set.GetCount() - 1; i >= 0; --i) {
        if (set.GetItem(i) && !quarn::IsNoValue(set.GetItem(i)->GetSampleId())) {
            TSampleIdManager* samples = GetCurrentSampleIdManager();
            sample = samples ? samples->FindSample(set.GetItem(i)->GetSampleId()) : nullptr;
            break;
        }
    }
    if (choose.GetValue() && !AcceptSample(sample))
        return;
    auto* u = dynamic_cast<organize::TUniaxialCompressionData*>(set.GetItem(0));
    auto* c = dynamic_cast<organize::TSimpleData*>(set.GetItem(1));
    auto* w = dynamic_cast<organize::TSimpleData*>(set.GetItem(2));
    if (!u || !c || !w)
        return;
    TSensitivityRatioData& point = datas.emplace_back();
    point.SetSources(owner, u, c, w);
    // This replaces the name SetSources took from the unconfined row with that of the sample
    // tested above.
    if (sample)
        point.name = sample->GetSampleName();
}

bool TSensitivityRatioObject::Draw(quarn::TDrawIF* drawIF)
{
    if (!drawIF)
        return false;
    TSensitivityRatioGraph& graph = *graph_;
    // The legend must hold this figure's enabled points before it is placed. Clearing it first
    // also drops what a copy sharing the renderer may have left.
    graph.legend.items.clear();
    for (const TSensitivityRatioData& point : datas) {
        if (point.enable.GetValue())
            graph.AddLegendItem(point);
    }
    graph.AutoPlaceLegend();
    graph.AutoPlacePlotArea();
    graph.PrepareDraw(drawIF);
    drawIF->BeginDraw();
    graph.DrawBackground();
    graph.UpdatePlotArea();
    // The grey pen is set once for all disabled points, and they are drawn first to lie beneath
    // the enabled ones.
    if (draw_disable.GetValue()) {
        drawIF->SetPen(quarn::TPenSet(1, 0x808080, quarn::TPenSet::StyleSolid), 100);
        for (const TSensitivityRatioData& point : datas) {
            if (!point.enable.GetValue())
                graph.DrawPointGrey(point);
        }
    }
    for (const TSensitivityRatioData& point : datas) {
        if (point.enable.GetValue())
            graph.DrawPoint(point);
    }
    graph.DrawLegend();
    drawIF->EndDraw();
    return true;
}

// ---------------------------------------------------------------------------

TSensitivityRatio::TSensitivityRatio()
    : TOBasicGraph(QStringLiteral("sensitivity_ratio"), QStringLiteral("鋭敏比"), 6), water_index_(quarn::NoValueInt),
      liquid_index_(quarn::NoValueInt), plastic_index_(quarn::NoValueInt), plasticity_index_(quarn::NoValueInt)
{
}

TSensitivityRatio::TSensitivityRatio(const TSensitivityRatio& source)
    : TOBasicGraph(source), water_index_(source.water_index_), liquid_index_(source.liquid_index_),
      plastic_index_(source.plastic_index_), plasticity_index_(source.plasticity_index_)
{
}

TSensitivityRatio::~TSensitivityRatio() = default;

std::shared_ptr<TDoBasicGraph> CreateSensitivityRatio()
{
    return std::make_shared<TSensitivityRatio>();
}

bool TSensitivityRatio::ReadXml(quarn::TXmlNode* element)
{
    if (!TOBasicGraph::ReadXml(element))
        return false;
    // Columns found for an earlier state may not fit the document now read. Clearing them makes
    // GetColumnIndices look them up again.
    water_index_ = liquid_index_ = plastic_index_ = plasticity_index_ = quarn::NoValueInt;
    return true;
}

bool TSensitivityRatio::WriteXml(quarn::TXmlNode* element)
{
    return TOBasicGraph::WriteXml(element);
}

std::shared_ptr<TDoBasicGraphObject> TSensitivityRatio::ReadObject(quarn::TXmlNode* element)
{
    auto figure = std::make_shared<TSensitivityRatioObject>(this);
    if (!figure->LoadElement(element))
        return nullptr;
    return figure;
}

std::shared_ptr<TDoBasicGraph> TSensitivityRatio::Clone() const
{
    return std::make_shared<TSensitivityRatio>(*this);
}

TSensitivityRatioObject* TSensitivityRatio::AddFigure()
{
    auto figure = std::make_shared<TSensitivityRatioObject>(this);
    // The plain pointer is taken before the move empties figure. The diagram owns the figure, so
    // the caller must not delete it.
    TSensitivityRatioObject* raw = figure.get();
    AddObject(std::move(figure));
    return raw;
}

// Looks the columns up on first need and keeps them. A test that is missing or has no rows yet
// leaves no value, so the search is repeated at the next call instead of fixing the failure. If
// one of the three consistency columns is unknown, all three are looked up again.
void TSensitivityRatio::GetColumnIndices(int32_t& water, int32_t& liquid, int32_t& plastic, int32_t& plasticity)
{
    const TTests tests = FindTests();
    if (quarn::IsNoValue(water_index_) && tests.w)
        water_index_ = FirstRowIndex(tests.w, QStringLiteral("water_content"));
    if ((quarn::IsNoValue(liquid_index_) || quarn::IsNoValue(plastic_index_) ||
         quarn::IsNoValue(plasticity_index_)) &&
        tests.c) {
        liquid_index_ = FirstRowIndex(tests.c, QStringLiteral("liquid_limit"));
        plastic_index_ = FirstRowIndex(tests.c, QStringLiteral("plastic_limit"));
        plasticity_index_ = FirstRowIndex(tests.c, QStringLiteral("plasticity_index"));
    }
    water = water_index_;
    liquid = liquid_index_;
    plastic = plastic_index_;
    plasticity = plasticity_index_;
}

// Builds sets of three rows in the order AddDataSet expects. A null list takes every row of the
// tests; a given list limits all three kinds of row to its ids, so a set appears only if its
// consistency and water rows are listed too. Wet density rows take no part here.
std::vector<TBasicDataSet> TSensitivityRatio::BuildDataSets(const std::vector<int32_t>* ids)
{
    std::vector<TBasicDataSet> sets;
    const TTests tests = FindTests();
    if (!tests.u || !tests.c || !tests.w)
        return sets;
    auto start = [&](organize::TBasicData* row) {
        if (row && !row->IsRejected()) {
            TBasicDataSet set;
            set.Add(row);
            sets.push_back(std::move(set));
        }
    };
    // Rows by id through the registry, each checked to be of its test.
    TIdManager* registry = GetCurrentIdManager();
    auto rowOf = [registry](organize::TBasicTest* test, int32_t id) -> organize::TSimpleData* {
        auto* row = registry ? dynamic_cast<organize::TSimpleData*>(registry->FindObject(id)) : nullptr;
        // The list may mix ids of all tests. The owner check gives null for a row of another test,
        // and the callers pass over null.
        return row && row->GetOwner() == test ? row : nullptr;
    };
    if (ids) {
        for (int32_t id : *ids)
            start(dynamic_cast<organize::TUniaxialCompressionData*>(rowOf(tests.u, id)));
    } else {
        for (int i = 0; i < tests.u->GetRowCount(); ++i)
            start(tests.u->GetRow(i));
    }
    if (sets.empty())
        return sets;
    // The sets of each sample in order, to complete them without a walk
    // over all of them per row.
    std::unordered_map<int32_t, std::vector<size_t>> bySample;
    for (size_t i = 0; i < sets.size(); ++i) {
        const int32_t sample = sets[i].GetItem(0)->GetSampleId();
        // An unconfined row without a sample cannot be matched. Its set stays at one row and is
        // dropped at the end.
        if (!quarn::IsNoValue(sample))
            bySample[sample].push_back(i);
    }
    // The consistency and water rows are taken as the unconfined ones: by
    // the ids of the list when there is one, else every row.
    auto append = [&](organize::TSimpleTest* test, int holding) {
        auto offer = [&](organize::TBasicData* row) {
            if (!row || row->IsRejected() || quarn::IsNoValue(row->GetSampleId()))
                return;
            auto found = bySample.find(row->GetSampleId());
            if (found == bySample.end())
                return;
            for (size_t index : found->second) {
                // The number of rows in a set shows what it still lacks, so each row goes to the
                // first set of its sample at that stage. With two unconfined rows of a sample and
                // consistency rows c1 and c2, c1 completes the first set's pair and c2 the
                // second's; a third is ignored.
                if (sets[index].GetCount() == holding) {
                    sets[index].Add(row);
                    return;
                }
            }
        };
        if (ids) {
            for (int32_t id : *ids)
                offer(rowOf(test, id));
        } else {
            for (int i = 0; i < test->GetDataCount(); ++i)
                offer(test->GetSimpleData(i));
        }
    };
    // The order matters: consistency rows bring sets from one row to two, and water rows are given
    // only to sets holding two. The other way round, no water row would find a place.
    append(tests.c, 1);
    append(tests.w, 2);
    std::vector<TBasicDataSet> complete;
    for (TBasicDataSet& set : sets) {
        // Sets that found no consistency or water row are left out here, so callers see only full
        // ones.
        if (set.GetCount() == 3)
            complete.push_back(std::move(set));
    }
    return complete;
}

void TSensitivityRatio::ApplyIdChanges(const std::vector<int32_t>& ids)
{
    // The sets are built once and offered to each figure, which applies its own sample choice when
    // adding them.
    const std::vector<TBasicDataSet> sets = BuildDataSets(&ids);
    if (sets.empty())
        return;
    for (int i = 0; i < GetObjectCount(); ++i) {
        if (auto* figure = dynamic_cast<TSensitivityRatioObject*>(GetObject(i)))
            figure->AddDataSets(sets);
    }
}

} // namespace graph_
