/*
 * Builds grain size curves from the rows of a particle size test, mixes several rows into
 * composite curves, and draws both kinds in figures. The diagram owns the adapter, through which
 * series find their rows by id, and the composite curves, which figures reach through references.
 * A composite curve keeps its calculated points, so changed rows show in it after Calculate has
 * run again. Refresh rebuilds a figure's series from the test, while Reload filters and restyles
 * those it already has. A series needs its source id before its points or layer style can be
 * loaded.
 */
#include "diagram/Grainsizeadditioncurvedata.h"

#include "dataio/Xmldocument.h"
#include "diagram/Grainsizeadditioncurvegraph.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "draw/Quarndrawif.h"
#include "foundation/Idmanager.h"
#include "organize/Organizemanager.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <unordered_map>
#include <unordered_set>

namespace graph_ {

namespace {

const QString kTestCode = QStringLiteral("A1204");
constexpr int kMaxSizeIndex = organize::TParticleSizeTest::kMaxSize;

// The standard sieve and settling sizes (mm).
constexpr double kStandardSizes[] = {0.001, 0.005, 0.009, 0.014, 0.025, 0.035, 0.05, 0.075, 0.106, 0.25, 0.425,
                                     0.85,  2,     4.75,  9.5,   19,    26.5,  37.5, 53,    75,    100};

// The row's "max_size" as a real; false when it holds none.
bool RowMaxSize(const organize::TParticleSizeData* row, double& size)
{
    // A row can lack the value in two ways, an empty cell or a stored no-value number, and both
    // give false. The size may be written even then, so callers go by the result.
    const quarn::TValiant value = row->GetValue(kMaxSizeIndex);
    if (value.IsEmpty())
        return false;
    size = value.ToDouble();
    return !quarn::IsNoValueDouble(size);
}

// The passing percentages of one source at the ascending sizes, with a
// cursor moving once over its particles.
std::vector<double> SourcePercents(const organize::TParticleSizeData* row, const std::vector<double>& sizes)
{
    // Both the sizes and the row's particles must ascend, because the cursor i never moves back.
    // That makes the work proportional to the sum of the two counts, not their product.
    std::vector<double> result;
    result.reserve(sizes.size());
    const int count = row->GetParticleCount();
    int i = 0;
    for (double a : sizes) {
        while (i < count && a > row->GetParticle(i)->size.GetValue())
            ++i;
        // Beyond the row's coarsest point everything passes.
        if (i >= count) {
            result.push_back(100.0);
            continue;
        }
        const double s1 = row->GetParticle(i)->size.GetValue();
        const double p1 = row->GetParticle(i)->percent.GetValue();
        if (a == s1) {
            result.push_back(p1);
            continue;
        }
        // Below the first point the line starts at size 1e-05 with 0 percent. With a first point
        // of 0.005 mm at 12 percent, size 0.001 gives 12 * 0.00099 / 0.00499, about 2.38 percent.
        double s0 = 1e-05, p0 = 0.0;
        if (i > 0) {
            s0 = row->GetParticle(i - 1)->size.GetValue();
            p0 = row->GetParticle(i - 1)->percent.GetValue();
        }
        // Two points at practically the same size would make the divisor vanish, so the upper
        // point's percentage is taken. Otherwise the line between them applies: from 0.075 mm at
        // 10 percent to 0.25 mm at 30 percent, size 0.106 gives about 13.5 percent.
        if (s1 - s0 < quarn::DoubleEpsilon())
            result.push_back(p1);
        else
            result.push_back(p0 + (p1 - p0) * (a - s0) / (s1 - s0));
    }
    return result;
}

} // namespace

// Returns the standard sizes within the range, with the two ends added where they fall between
// standard sizes. For 0.06 to 3 the result is 0.06, 0.075, 0.106, 0.25, 0.425, 0.85, 2 and 3. The
// list ascends without repeats, as SourcePercents needs, and is empty when no standard size lies
// in the range.
std::vector<double> CompositeEvaluationSizes(double lower, double upper)
{
    std::vector<double> sizes;
    for (double s : kStandardSizes) {
        if (s < lower)
            continue;
        if (s > upper) {
            if (!sizes.empty() && upper > sizes.back())
                sizes.push_back(upper);
            break;
        }
        // The lower end is added once, just before the first standard size above it. If that size
        // equals the lower end, it stands for it.
        if (s > lower && sizes.empty())
            sizes.push_back(lower);
        sizes.push_back(s);
    }
    return sizes;
}

// ---------------------------------------------------------------------------

TGrainSizeAdditionCurveParamAdapter::~TGrainSizeAdditionCurveParamAdapter() = default;

organize::TParticleSizeTest* TGrainSizeAdditionCurveParamAdapter::FindTest()
{
    // Null when there is no current organizer or it has no such test; callers then leave their
    // data alone.
    TOrganizeManager* organizer = GetCurrentOrganizeManager();
    return organizer ? organizer->GetTestAs<organize::TParticleSizeTest>(kTestCode) : nullptr;
}

organize::TParticleSizeData* TGrainSizeAdditionCurveParamAdapter::GetData(int32_t id)
{
    organize::TParticleSizeTest* test = FindTest();
    TIdManager* registry = GetCurrentIdManager();
    if (!test || !registry || quarn::IsNoValue(id))
        return nullptr;
    // Through the id registry, not a walk over the rows: a refresh asks
    // for every row's points and layer.
    auto* row = dynamic_cast<organize::TParticleSizeData*>(registry->FindObject(id));
    // An id may belong to an object of another kind or to a row of another test. The cast and the
    // owner check turn both into null.
    return row && row->GetOwner() == test ? row : nullptr;
}

TBasicIdObject* TGrainSizeAdditionCurveParamAdapter::GetSourceObject(int32_t id)
{
    return GetData(id);
}

void TGrainSizeAdditionCurveParamAdapter::LoadPoints(int32_t id, std::vector<std::pair<float, float>>& points)
{
    organize::TParticleSizeData* row = GetData(id);
    // Leaves before the clear below, so a series whose row cannot be found keeps the points it
    // had.
    if (!row)
        return;
    points.clear();
    points.reserve(static_cast<size_t>(row->GetParticleCount()));
    for (int i = 0; i < row->GetParticleCount(); ++i) {
        const organize::TParticle* particle = row->GetParticle(i);
        points.emplace_back(static_cast<float>(particle->size.GetValue()),
                            static_cast<float>(particle->percent.GetValue()));
    }
}

TLayer* TGrainSizeAdditionCurveParamAdapter::GetLayer(int32_t id)
{
    organize::TParticleSizeData* row = GetData(id);
    return row ? row->GetLayer() : nullptr;
}

// ---------------------------------------------------------------------------

TCompositeCurveData::TCompositeCurveData()
    : TBasicIdParamedData(QStringLiteral("composite_curve_data"), QStringLiteral("合成粒径加積曲線")),
      composite_curve_title(QStringLiteral("composite_curve_title"), QString()),
      src_data_id(this, QStringLiteral("src_data_id"))
{
}

// The id list is rebuilt with this object as its owner, while ratios and calculated points are
// copied by value; the copy can show its curve without a new calculation.
TCompositeCurveData::TCompositeCurveData(const TCompositeCurveData& source)
    : TBasicIdParamedData(source), composite_curve_title(source.composite_curve_title),
      src_data_id(this, source.src_data_id), ratios_(source.ratios_), particles_(source.particles_)
{
}

TCompositeCurveData::~TCompositeCurveData() = default;

organize::TParticleSizeData* TCompositeCurveData::FindSourceRow(int index) const
{
    TReferenceId* ref = src_data_id.GetAt(index);
    return ref ? dynamic_cast<organize::TParticleSizeData*>(ref->GetObject(false)) : nullptr;
}

// Ratios belong to ids by position, so lists of unequal length are ignored. Identical lists return
// early without calculating; after a change in the rows themselves Calculate has to be called
// directly, as ApplyIdChanges does.
void TCompositeCurveData::SetSources(const std::vector<int32_t>& ids, const std::vector<int32_t>& ratios)
{
    if (ids.size() != ratios.size())
        return;
    if (GetSourceCount() == static_cast<int>(ids.size()) && ratios_ == ratios) {
        bool same = true;
        for (size_t i = 0; i < ids.size() && same; ++i)
            same = src_data_id.GetIdAt(static_cast<int>(i)) == ids[i];
        if (same)
            return;
    }
    src_data_id.Clear();
    for (int32_t id : ids)
        src_data_id.Add(id);
    ratios_ = ratios;
    Calculate();
}

// Recalculates particles_ from the sources with a positive ratio. One such source is copied point
// by point; two or more are evaluated at common sizes and averaged by ratio. Where nothing can be
// calculated the curve ends up empty.
void TCompositeCurveData::Calculate()
{
    TIdManager* registry = GetCurrentIdManager();
    // While the registry is closing the source lists stay as they are, so references emptied by
    // the shutdown do not remove sources from the curve.
    if (!registry || !registry->IsClosing()) {
        // Unset sources leave together with their ratios.
        std::vector<int32_t> ids, ratios;
        for (int i = 0; i < GetSourceCount() && i < GetRatioCount(); ++i) {
            // An unset reference drops out with its ratio to keep the positions paired: ids 11,
            // unset, 13 with ratios 2, 5, 3 become 11, 13 with 2, 3.
            if (src_data_id.GetAt(i)->IsSet()) {
                ids.push_back(src_data_id.GetIdAt(i));
                ratios.push_back(ratios_[static_cast<size_t>(i)]);
            }
        }
        // The list is rebuilt only when something dropped out. The comparison of counts is enough,
        // as ids can only get fewer above.
        if (static_cast<int>(ids.size()) != GetSourceCount()) {
            src_data_id.Clear();
            for (int32_t id : ids)
                src_data_id.Add(id);
            ratios_ = ratios;
        }
    }
    // Cleared before the early returns, so no points of an earlier mixture survive a calculation
    // that yields nothing.
    particles_.clear();
    const int count = std::min(GetSourceCount(), GetRatioCount());
    int positive = 0;
    for (int i = 0; i < count; ++i)
        positive += ratios_[static_cast<size_t>(i)] > 0;
    if (positive == 0)
        return;
    // A single source needs no common sizes: its own points are taken over without interpolation
    // or rounding.
    if (positive == 1) {
        for (int i = 0; i < count; ++i) {
            if (ratios_[static_cast<size_t>(i)] <= 0)
                continue;
            if (organize::TParticleSizeData* row = FindSourceRow(i)) {
                for (int p = 0; p < row->GetParticleCount(); ++p)
                    particles_.push_back(*row->GetParticle(p));
            }
            return;
        }
        return;
    }
    // The limits start the wrong way round so that the first source replaces both. If no row is
    // found they stay so, and the test for lower < upper ends the calculation.
    double lower = 10000.0, upper = 1e-05;
    // The coarsest finest point among the sources only sieved (finest at the
    // 75 µm sieve or coarser): below it such a source says nothing, and the
    // line through the origin would make up its silt and clay in the mixture.
    double sievedFrom = 0.0;
    std::vector<std::pair<organize::TParticleSizeData*, int32_t>> mixing;
    for (int i = 0; i < count; ++i) {
        const int32_t ratio = ratios_[static_cast<size_t>(i)];
        organize::TParticleSizeData* row = ratio > 0 ? FindSourceRow(i) : nullptr;
        // Sources with a ratio of zero or less, or without a row, stay out of the range as well as
        // the sums.
        if (!row)
            continue;
        mixing.emplace_back(row, ratio);
        double smallest = 10000.0, largest = 1e-05;
        for (int p = 0; p < row->GetParticleCount(); ++p) {
            const double size = row->GetParticle(p)->size.GetValue();
            smallest = std::min(smallest, size);
            largest = std::max(largest, size);
        }
        double maxSize = 0.0;
        // The row's maximum size can only pull its upper end down: points up to 75 mm with a
        // maximum of 53 count up to 53, while a maximum of 100 changes nothing.
        if (RowMaxSize(row, maxSize) && maxSize < largest)
            largest = maxSize;
        lower = std::min(lower, smallest);
        upper = std::max(upper, largest);
        if (row->GetParticleCount() > 0 && organize::OnlySievedFrom(smallest))
            sievedFrom = std::max(sievedFrom, smallest);
    }
    // A source measured from 0.001 mm mixed with one sieved from 0.075 mm gives a curve starting
    // at 0.075, the finest size at which both have something to say.
    lower = std::max(lower, sievedFrom);
    if (!(lower < upper))
        return;
    const std::vector<double> sizes = CompositeEvaluationSizes(lower, upper);
    if (sizes.empty())
        return;
    // Only the sources mixed share the whole: a row gone since the ratios
    // were set must not thin the others.
    double divisor = 0.0;
    std::vector<double> sums(sizes.size(), 0.0);
    for (const auto& [row, ratio] : mixing) {
        // The weighted mean is formed from ratio times percentage. Ratios 1 and 3 with 40 and 80
        // percent passing give (40 + 240) / 4 = 70, so ratios need not add up to 100.
        divisor += ratio;
        const std::vector<double> percents = SourcePercents(row, sizes);
        for (size_t k = 0; k < sizes.size(); ++k)
            sums[k] += ratio * percents[k];
    }
    // The divisor cannot be zero here: with no source mixed the range test has already returned,
    // and each ratio mixed is above zero.
    for (size_t k = 0; k < sizes.size(); ++k)
        particles_.emplace_back(sizes[k], quarn::RoundHalf(sums[k] / divisor, 1));
    // Sent after the points are complete, so whoever reacts to the notice reads the new curve.
    if (registry)
        registry->NotifyChange(GetId(), 2, this);
}

// The largest maximum size among the sources taking part, read from the rows at the time of the
// call. A result of 0.0 means that none of them has one.
double TCompositeCurveData::GetMaxParticleSize()
{
    double result = 0.0;
    const int count = std::min(GetSourceCount(), GetRatioCount());
    for (int i = 0; i < count; ++i) {
        if (ratios_[static_cast<size_t>(i)] <= 0)
            continue;
        organize::TParticleSizeData* row = FindSourceRow(i);
        double size = 0.0;
        if (row && RowMaxSize(row, size) && size > result)
            result = size;
    }
    return result;
}

double TCompositeCurveData::GetPassingPercent(double x)
{
    // The maximum size is tested before the points, so from there on 100 percent passes whatever
    // the last calculated point says.
    const double maxSize = GetMaxParticleSize();
    if (maxSize > 0 && x >= maxSize)
        return 100.0;
    if (x <= quarn::DoubleEpsilon())
        return 0.0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        const double size = particles_[i].size.GetValue();
        const double percent = particles_[i].percent.GetValue();
        // A size that practically equals a point returns its percentage directly, which also keeps
        // such a size away from the branch below the first point.
        if (std::fabs(size - x) <= quarn::DoubleEpsilon())
            return percent;
        if (size > x) {
            // Below the first point a value exists only for sizes above 0.075, on the line through
            // the origin. With a first point of 0.25 mm at 20 percent, size 0.106 gives 20 * 0.106
            // / 0.25 = 8.48; size 0.05 gives no value.
            if (i == 0)
                return x - 0.075 > quarn::DoubleEpsilon() ? percent * x / size : quarn::NoValueDouble;
            // Between two points the line is followed: from 0.25 mm at 20 percent to 0.425 mm at
            // 48 percent, size 0.32 gives 31.2 percent.
            return quarn::InterpolateLinear(particles_[i - 1].size.GetValue(), particles_[i - 1].percent.GetValue(),
                                            size, percent, x);
        }
    }
    // Reached when the size lies beyond the last point and no maximum size settles it, or when the
    // curve has no points.
    return quarn::NoValueDouble;
}

// The inverse of GetPassingPercent, without its use of the maximum size. If several points share
// the percentage, the finest one is returned; a percentage above the last point has no value.
double TCompositeCurveData::GetParticleSizeAt(double p) const
{
    for (size_t i = 0; i < particles_.size(); ++i) {
        const double size = particles_[i].size.GetValue();
        const double percent = particles_[i].percent.GetValue();
        if (std::fabs(percent - p) <= quarn::DoubleEpsilon())
            return size;
        if (percent > p) {
            // Below the finest point of a mixture only sieved nothing was
            // measured: no size is made up through the origin there.
            if (i == 0)
                return organize::OnlySievedFrom(size) ? quarn::NoValueDouble : size * p / percent;
            // Percentages take the place of sizes in the arguments. Between 20 percent at 0.25 mm
            // and 48 percent at 0.425 mm, 34 percent lies halfway and gives 0.3375 mm.
            return quarn::InterpolateLinear(particles_[i - 1].percent.GetValue(), particles_[i - 1].size.GetValue(),
                                            percent, size, p);
        }
    }
    return quarn::NoValueDouble;
}

// The share of grains between two sizes, from being the finer one. With 48 percent passing the
// coarser size and 20 the finer, it is 28; one unknown end makes the whole unknown instead of
// counting as zero.
double TCompositeCurveData::GetFractionPercent(double from, double to)
{
    const double upper = GetPassingPercent(to);
    const double lower = GetPassingPercent(from);
    if (quarn::IsNoValueDouble(upper) || quarn::IsNoValueDouble(lower))
        return quarn::NoValueDouble;
    return upper - lower;
}

bool TCompositeCurveData::ReadXml(quarn::TXmlNode* element)
{
    if (!composite_curve_title.Load(element, false) || !src_data_id.Load(element))
        return false;
    ratios_.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("src_ratios"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->kind != quarn::XmlKindElement || child->name != QStringLiteral("src_ratio"))
                continue;
            ratios_.push_back(quarn::TextToInt(child->text.trimmed(), 1));
        }
    }
    // The other methods pair ratios and sources by index, so a stored curve with unequal counts is
    // refused.
    if (GetRatioCount() != GetSourceCount())
        return false;
    // The stored points are taken as they are, without calculating, so reading does not depend on
    // the source rows.
    particles_.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("particles"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->kind != quarn::XmlKindElement || child->name != QStringLiteral("particle"))
                continue;
            organize::TParticle particle;
            if (!particle.LoadNode(child))
                return false;
            particles_.push_back(particle);
        }
    }
    return true;
}

bool TCompositeCurveData::WriteXml(quarn::TXmlNode* element)
{
    if (!composite_curve_title.Save(element) || !src_data_id.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("src_ratios"));
    // A ratio without a value still gets its element, with empty text, so the number of ratios
    // stays equal to the number of sources when read back.
    for (int32_t ratio : ratios_)
        list->AddTextChild(QStringLiteral("src_ratio"), quarn::IsNoValue(ratio) ? QString() : QString::number(ratio));
    quarn::TXmlNode* particles = element->AddChild(QStringLiteral("particles"));
    for (organize::TParticle& particle : particles_) {
        if (!particle.Save(particles))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

TCompositeCurveRefData::TCompositeCurveRefData()
    : TBasicGraphData(QStringLiteral("composite_curve_ref_data")), src_id(this, QStringLiteral("src_id")),
      shown(QStringLiteral("enable"), false)
{
    SetPenSet(quarn::TPenSet(4, 255, quarn::TPenSet::StyleSolid));
}

TCompositeCurveRefData::TCompositeCurveRefData(const TCompositeCurveRefData& source)
    : TBasicGraphData(source), src_id(this, source.src_id), shown(source.shown), points(source.points)
{
}

TCompositeCurveRefData::~TCompositeCurveRefData() = default;

// No layer is consulted: the pen returns to the one set in the constructor and the symbol to a
// circle.
void TCompositeCurveRefData::ApplyLayerStyle()
{
    SetPenSet(quarn::TPenSet(4, 255, quarn::TPenSet::StyleSolid));
    symbol = quarn::graph::TSymbolParam::Circle;
}

TCompositeCurveData* TCompositeCurveRefData::GetCompositeCurve()
{
    // Null covers an unset reference, one that finds no object and one that finds an object of
    // another type.
    return src_id.IsSet() ? dynamic_cast<TCompositeCurveData*>(src_id.GetObject(false)) : nullptr;
}

void TCompositeCurveRefData::SetCompositeCurve(TCompositeCurveData* curve)
{
    if (!curve)
        return;
    name = curve->composite_curve_title.GetValue();
    src_id.SetId(curve->GetId());
    // Has to follow SetId, since LoadPoints finds the curve through src_id.
    LoadPoints();
}

void TCompositeCurveRefData::LoadPoints()
{
    // Cleared before the lookup, so a reference that no longer finds its curve shows no points.
    // The adapter's LoadPoints, in contrast, keeps the old ones.
    points.clear();
    if (TCompositeCurveData* curve = GetCompositeCurve()) {
        for (int i = 0; i < curve->GetParticleCount(); ++i)
            points.emplace_back(static_cast<float>(curve->GetParticle(i).size.GetValue()),
                                static_cast<float>(curve->GetParticle(i).percent.GetValue()));
    }
}

bool TCompositeCurveRefData::RefreshFromCompositeCurve()
{
    if (TCompositeCurveData* curve = GetCompositeCurve())
        name = curve->composite_curve_title.GetValue();
    LoadPoints();
    // Draw calls this for each shown reference; clearing the mark last keeps such a refresh from
    // passing for an edit.
    ClearModified();
    return true;
}

bool TCompositeCurveRefData::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicGraphData::ReadXml(element) || !src_id.Load(element))
        return false;
    // The shown flag is the "enable" after "src_id"; the first "enable" is
    // the base's.
    int index = 0;
    while (index < element->GetCount() && element->GetChild(index)->name != src_id.GetKey())
        ++index;
    // Starts one past "src_id". If that element is absent, index is already at the end, the loop
    // does not run and the flag keeps its value.
    for (++index; index < element->GetCount(); ++index) {
        quarn::TXmlNode* child = element->GetChild(index);
        if (child->kind == quarn::XmlKindElement && child->name == shown.GetKey()) {
            if (quarn::param::TStrictReading::IsDamagedBool(shown.GetKey(), child->text.trimmed()))
                return false;
            shown = child->text.trimmed() == QStringLiteral("true");
            break;
        }
    }
    points.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("points"));
    // A reference stored without a list of points is valid and simply has none.
    if (!list)
        return true;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* point = list->GetChild(i);
        if (point->kind != quarn::XmlKindElement || point->name != QStringLiteral("point"))
            continue;
        quarn::TXmlNode* px = point->FindChild(QStringLiteral("x"));
        quarn::TXmlNode* py = point->FindChild(QStringLiteral("y"));
        if (!px || !py)
            return false;
        // Under a strict reading a damaged coordinate fails the series.
        if (quarn::param::TStrictReading::IsDamagedFloat(QStringLiteral("points/point/x"), px->text) ||
            quarn::param::TStrictReading::IsDamagedFloat(QStringLiteral("points/point/y"), py->text))
            return false;
        points.emplace_back(static_cast<float>(quarn::TextToFloatDef(px->text, quarn::NoValueDouble)),
                            static_cast<float>(quarn::TextToFloatDef(py->text, quarn::NoValueDouble)));
    }
    return true;
}

bool TCompositeCurveRefData::WriteXml(quarn::TXmlNode* element)
{
    // The order matters for reading: ReadXml recognises the flag by its place after "src_id", as
    // the base stores an "enable" of its own.
    if (!TBasicGraphData::WriteXml(element) || !src_id.Save(element) || !shown.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("points"));
    for (const auto& [px, py] : points) {
        quarn::TXmlNode* point = list->AddChild(QStringLiteral("point"));
        point->AddTextChild(QStringLiteral("x"), quarn::FormatFloatDecimalsDot(px, -1, true));
        point->AddTextChild(QStringLiteral("y"), quarn::FormatFloatDecimalsDot(py, -1, true));
    }
    return true;
}

// ---------------------------------------------------------------------------

TGrainSizeAdditionCurveObject::TGrainSizeAdditionCurveObject(TDoBasicGraph* owner)
    : TOBasicGraphObject(owner, QStringLiteral("grain_size_addtion_curve"), QStringLiteral("粒径加積曲線")),
      graph_(std::make_shared<TGrainSizeAdditionCurveGraph>())
{
    name = QStringLiteral("粒径加積曲線図");
}

// Series are copied by value, references are cloned one by one, and the renderer is shared with
// the source. The copied series may still use the adapter of the source's diagram until
// LinkAdapter is called, which the diagram's copy constructor does.
TGrainSizeAdditionCurveObject::TGrainSizeAdditionCurveObject(TDoBasicGraph* owner,
                                                             const TGrainSizeAdditionCurveObject& source)
    : TOBasicGraphObject(owner, source), datas(source.datas), graph_(source.graph_)
{
    refs_.reserve(source.refs_.size());
    for (const auto& ref : source.refs_)
        refs_.push_back(std::make_shared<TCompositeCurveRefData>(*ref));
}

TGrainSizeAdditionCurveObject::~TGrainSizeAdditionCurveObject() = default;

TGrainSizeAdditionCurve* TGrainSizeAdditionCurveObject::GetGrainSizeAdditionCurve() const
{
    return dynamic_cast<TGrainSizeAdditionCurve*>(GetOwner());
}

TGrainSizeAdditionCurveParamAdapter* TGrainSizeAdditionCurveObject::Adapter() const
{
    TGrainSizeAdditionCurve* owner = GetGrainSizeAdditionCurve();
    return owner ? owner->GetAdapter() : nullptr;
}

void TGrainSizeAdditionCurveObject::LinkAdapter(TGrainSizeAdditionCurveParamAdapter* adapter)
{
    for (TLineData& series : datas)
        series.SetAdapter(adapter);
}

bool TGrainSizeAdditionCurveObject::OnChange(int, int detail, TBaseIdRefObject*)
{
    // Tested on the detail, as every figure does (see TBasicDiagramObject);
    // this one refuses a change handed up by a part.
    if (detail == 2)
        return false;
    // The series are brought up to date before the owner hears of the change. The notice goes up
    // with detail 2, the value refused above, so receiving it again here would not start another
    // refresh.
    Refresh();
    if (TOBasicGraph* owner = GetOwner())
        return owner->Change(2, 2, this);
    return true;
}

bool TGrainSizeAdditionCurveObject::ReadXml(quarn::TXmlNode* element)
{
    // Its points, series and renderer settings are read strictly: a stored
    // colour or choice that does not read fails the figure.
    const quarn::param::TStrictReading strict;
    if (!TOBasicGraphObject::ReadXml(element))
        return false;
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("datas"));
    // The list of series is required even if it is empty, whereas a figure without
    // "composite_curve_refs" further down is accepted.
    if (!list)
        return false;
    datas.clear();
    refs_.clear();
    datas.reserve(static_cast<size_t>(list->GetCount()));
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->kind != quarn::XmlKindElement)
            continue;
        // The series is created in place with its adapter, so the adapter is already there while
        // the element is loaded.
        TLineData& series = datas.emplace_back(Adapter());
        if (!series.LoadElement(child))
            return false;
    }
    if (quarn::TXmlNode* refs = element->FindChild(QStringLiteral("composite_curve_refs"))) {
        for (int i = 0; i < refs->GetCount(); ++i) {
            quarn::TXmlNode* child = refs->GetChild(i);
            if (child->kind != quarn::XmlKindElement)
                continue;
            auto ref = std::make_shared<TCompositeCurveRefData>();
            if (!ref->LoadElement(child))
                return false;
            refs_.push_back(std::move(ref));
        }
    }
    return graph_->Load(element, false);
}

bool TGrainSizeAdditionCurveObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TOBasicGraphObject::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("datas"));
    for (TLineData& series : datas) {
        if (!series.Save(list))
            return false;
    }
    quarn::TXmlNode* refs = element->AddChild(QStringLiteral("composite_curve_refs"));
    for (const auto& ref : refs_) {
        if (!ref->Save(refs))
            return false;
    }
    return graph_->Save(element);
}

std::shared_ptr<TDoBasicGraphObject> TGrainSizeAdditionCurveObject::Clone(TDoBasicGraph* owner) const
{
    return std::make_shared<TGrainSizeAdditionCurveObject>(owner, *this);
}

// True means that the state really changed; an index out of range or a series already in that
// state gives false.
bool TGrainSizeAdditionCurveObject::SetDataEnabled(int index, bool enabled)
{
    if (index < 0 || index >= GetDataCount() || datas[static_cast<size_t>(index)].enable.GetValue() == enabled)
        return false;
    datas[static_cast<size_t>(index)].enable = enabled;
    return true;
}

void TGrainSizeAdditionCurveObject::AddCompositeRef(std::shared_ptr<TCompositeCurveRefData> ref)
{
    if (ref)
        refs_.push_back(std::move(ref));
}

bool TGrainSizeAdditionCurveObject::AcceptSeries(TLineData& series)
{
    // With choose off each series is accepted and the sample is not even looked up.
    return !choose.GetValue() || AcceptSample(series.GetSample());
}

void TGrainSizeAdditionCurveObject::AddSeriesForRow(organize::TParticleSizeData* row)
{
    if (!row)
        return;
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    // The sample may stay null, for a row without a sample id or without a manager. With choose
    // off the series is still added, and its name is not set here.
    TSampleId* sample =
        samples && !quarn::IsNoValue(row->GetSampleId()) ? samples->FindSample(row->GetSampleId()) : nullptr;
    if (choose.GetValue() && !AcceptSample(sample))
        return;
    TLineData& series = datas.emplace_back(Adapter());
    if (sample)
        series.name = sample->GetSampleName();
    // The id comes first because both points and layer are found through it.
    series.SetSrcId(row->GetId());
    series.LoadPoints();
    series.ApplyLayerStyle();
}

// Rows that already have a series must not be passed in, since nothing here merges the two. Reload
// afterwards applies the filter and the layer style to the whole figure, not just to the
// additions.
void TGrainSizeAdditionCurveObject::AddRows(const std::vector<organize::TParticleSizeData*>& rows)
{
    datas.reserve(datas.size() + rows.size());
    for (organize::TParticleSizeData* row : rows)
        AddSeriesForRow(row);
    Reload();
}

// Rebuilds the series in the order of the test's rows, reusing those that exist. With series for
// rows 9 and 5 and a test holding 5, 7 and 9, the result is 5 kept, 7 new, 9 kept. Series whose
// row is gone or filtered out are dropped; without a test nothing changes.
void TGrainSizeAdditionCurveObject::Refresh()
{
    organize::TParticleSizeTest* test = TGrainSizeAdditionCurveParamAdapter::FindTest();
    if (!test)
        return;
    std::vector<TLineData> holding = std::move(datas);
    // A vector that has been moved from is valid but its content is unspecified, so it is emptied
    // explicitly before being filled.
    datas.clear();
    datas.reserve(static_cast<size_t>(test->GetDataCount()));
    std::unordered_map<int32_t, size_t> byRow;
    byRow.reserve(holding.size());
    for (size_t i = 0; i < holding.size(); ++i)
        byRow.emplace(holding[i].GetSrcId(), i);
    std::vector<bool> taken(holding.size(), false);
    for (int r = 0; r < test->GetDataCount(); ++r) {
        auto* row = test->GetRow(r);
        if (!row || row->IsRejected())
            continue;
        if (choose.GetValue() && !AcceptSampleId(row->GetSampleId()))
            continue;
        if (row->GetParticleCount() == 0)
            continue;
        auto found = byRow.find(row->GetId());
        // A series is moved out of holding at most once; a second move would take an emptied
        // object.
        if (found != byRow.end() && !taken[found->second]) {
            taken[found->second] = true;
            TLineData& kept = datas.emplace_back(std::move(holding[found->second]));
            kept.SetAdapter(Adapter());
            // A series marked as user keeps its own style, while the others follow the layer
            // again.
            if (!kept.user.GetValue())
                kept.ApplyLayerStyle();
            continue;
        }
        AddSeriesForRow(row);
    }
}

// Filters the series in their present order and adds none, unlike Refresh. Moving them out while
// looping is possible because datas is replaced as a whole at the end.
void TGrainSizeAdditionCurveObject::Reload()
{
    std::vector<TLineData> kept;
    kept.reserve(datas.size());
    for (TLineData& series : datas) {
        // A series of a row kept unread names no sample or layer this
        // session knows: it stays as stored.
        const bool unread = series.src_id.NamesUnreadObject();
        // An unread row exempts a series from the sample filter but not from the need for a
        // source.
        if ((!unread && !AcceptSeries(series)) || !series.HasSource())
            continue;
        TLineData& moved = kept.emplace_back(std::move(series));
        if (!unread && !moved.user.GetValue())
            moved.ApplyLayerStyle();
    }
    datas = std::move(kept);
    // A reference whose curve left the diagram goes with it.
    std::vector<std::shared_ptr<TCompositeCurveRefData>> refs;
    for (const auto& ref : refs_) {
        // A source id alone is not enough: the reference must also lead to an actual composite
        // curve.
        if (ref->HasSource() && ref->GetCompositeCurve())
            refs.push_back(ref);
    }
    if (refs.size() != refs_.size())
        refs_ = std::move(refs);
}

// Draws the figure from back to front: background, disabled series in grey, enabled series,
// composite curves, legend. Later layers cover earlier ones, so the grey curves never hide the
// selected ones.
bool TGrainSizeAdditionCurveObject::Draw(quarn::TDrawIF* drawIF)
{
    if (!drawIF)
        return false;
    TGrainSizeAdditionCurveGraph& graph = *graph_;
    // The legend is rebuilt at each drawing, as entries left over from the last one would
    // otherwise pile up. It is filled before the automatic placement so that the layout works with
    // the current entries.
    graph.legend.items.clear();
    for (const TLineData& series : datas) {
        if (series.enable.GetValue())
            graph.AddLegendItem(series);
    }
    for (const auto& ref : refs_) {
        if (ref->IsShown())
            graph.AddCompositeLegendItem(*ref);
    }
    graph.AutoPlaceLegend();
    graph.AutoPlacePlotArea();
    graph.PrepareDraw(drawIF);
    drawIF->BeginDraw();
    graph.DrawBackground();
    graph.UpdatePlotArea();
    if (draw_disable.GetValue()) {
        // One pen serves all grey curves and is set just once, ahead of the loop.
        drawIF->SetPen(quarn::TPenSet(1, 0x808080, quarn::TPenSet::StyleSolid), 100);
        for (const TLineData& series : datas) {
            if (!series.enable.GetValue())
                graph.DrawSeriesGrey(series);
        }
    }
    for (const TLineData& series : datas) {
        if (series.enable.GetValue())
            graph.DrawSeries(series);
    }
    for (const auto& ref : refs_) {
        if (!ref->IsShown())
            continue;
        // Points and name are fetched anew at each drawing, so a recalculated composite curve
        // shows without a separate update of the figure.
        ref->RefreshFromCompositeCurve();
        graph.DrawCompositeCurve(*ref);
    }
    graph.DrawLegend();
    drawIF->EndDraw();
    return true;
}

// ---------------------------------------------------------------------------

TGrainSizeAdditionCurve::TGrainSizeAdditionCurve()
    : TOBasicGraph(QStringLiteral("grain_size_addition_curve"), QStringLiteral("粒径加積曲線グラフ"), 3)
{
}

// Composite curves are cloned, so changing one in the copy leaves the source diagram's curve
// alone.
TGrainSizeAdditionCurve::TGrainSizeAdditionCurve(const TGrainSizeAdditionCurve& source)
    : TOBasicGraph(source), adapter_(source.adapter_)
{
    curves_.reserve(source.curves_.size());
    for (const auto& curve : source.curves_)
        curves_.push_back(std::make_shared<TCompositeCurveData>(*curve));
    for (int i = 0; i < GetObjectCount(); ++i) {
        if (auto* figure = dynamic_cast<TGrainSizeAdditionCurveObject*>(GetObject(i)))
            figure->LinkAdapter(&adapter_);
    }
}

TGrainSizeAdditionCurve::~TGrainSizeAdditionCurve() = default;

std::shared_ptr<TDoBasicGraph> CreateGrainSizeAdditionCurve()
{
    return std::make_shared<TGrainSizeAdditionCurve>();
}

bool TGrainSizeAdditionCurve::ReadXml(quarn::TXmlNode* element)
{
    if (!TOBasicGraph::ReadXml(element))
        return false;
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("composite_curve_datas"));
    // A diagram stored without composite curves is complete, so this counts as success.
    if (!list)
        return true;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->kind != quarn::XmlKindElement)
            continue;
        auto curve = std::make_shared<TCompositeCurveData>();
        if (!curve->LoadElement(child))
            return false;
        curves_.push_back(std::move(curve));
    }
    return true;
}

bool TGrainSizeAdditionCurve::WriteXml(quarn::TXmlNode* element)
{
    if (!TOBasicGraph::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("composite_curve_datas"));
    for (const auto& curve : curves_) {
        if (!curve->Save(list))
            return false;
    }
    return true;
}

std::shared_ptr<TDoBasicGraphObject> TGrainSizeAdditionCurve::ReadObject(quarn::TXmlNode* element)
{
    auto figure = std::make_shared<TGrainSizeAdditionCurveObject>(this);
    // The figure gets its owner before loading, because its series ask the owner for the adapter
    // while they are read.
    if (!figure->LoadElement(element))
        return nullptr;
    return figure;
}

std::shared_ptr<TDoBasicGraph> TGrainSizeAdditionCurve::Clone() const
{
    return std::make_shared<TGrainSizeAdditionCurve>(*this);
}

TGrainSizeAdditionCurveObject* TGrainSizeAdditionCurve::AddFigure()
{
    auto figure = std::make_shared<TGrainSizeAdditionCurveObject>(this);
    // Taken before the move, which leaves figure empty. The diagram holds the figure, so the
    // returned pointer must not be deleted by the caller.
    TGrainSizeAdditionCurveObject* raw = figure.get();
    AddObject(std::move(figure));
    return raw;
}

void TGrainSizeAdditionCurve::AddCompositeCurve(std::shared_ptr<TCompositeCurveData> curve)
{
    if (curve)
        curves_.push_back(std::move(curve));
}

// Figures are not touched here; a reference that no longer finds its curve is dropped at the
// figure's next Reload. An unknown id changes nothing.
void TGrainSizeAdditionCurve::RemoveCompositeCurve(int32_t id)
{
    for (auto it = curves_.begin(); it != curves_.end(); ++it) {
        if ((*it)->GetId() == id) {
            curves_.erase(it);
            return;
        }
    }
}

// Adds the rows with the given ids to the figures and then recalculates the composite curves. Rows
// come in the test's order rather than that of ids, and rejected ones are passed over; if none
// remains, neither step runs.
void TGrainSizeAdditionCurve::ApplyIdChanges(const std::vector<int32_t>& ids)
{
    organize::TParticleSizeTest* test = TGrainSizeAdditionCurveParamAdapter::FindTest();
    if (!test)
        return;
    const std::unordered_set<int32_t> added(ids.begin(), ids.end());
    std::vector<organize::TParticleSizeData*> rows;
    for (int r = 0; r < test->GetDataCount(); ++r) {
        auto* row = test->GetRow(r);
        if (row && !row->IsRejected() && added.count(row->GetId()))
            rows.push_back(row);
    }
    if (rows.empty())
        return;
    for (int i = 0; i < GetObjectCount(); ++i) {
        if (auto* figure = dynamic_cast<TGrainSizeAdditionCurveObject*>(GetObject(i)))
            figure->AddRows(rows);
    }
    // Calls Calculate itself, since SetSources would return early with unchanged ids and ratios.
    for (const auto& curve : curves_)
        curve->Calculate();
}

} // namespace graph_
