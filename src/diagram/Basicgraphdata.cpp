/*
 * Holds the series of a figure and connects them to the document's test data. A series stores
 * entry ids; each lookup of a sample, site, layer or depth goes from the series through its
 * adapter to the current registry, so no document object is held between calls. Values and points
 * are cached in the series, refreshed by OnChange or LoadPoints, and saved with it. Adapters are
 * raw pointers that the series do not own, so they must outlive the series or be replaced with
 * SetAdapter. A data adapter has to be resolved before it answers, which SetSource and GetValue do
 * on their own.
 */
#include "diagram/Basicgraphdata.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "organize/Basicdata.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"
#include "values/Numformat.h"

namespace graph_ {

namespace {

// Both are element names in the stored project: with another spelling, ids already saved would no
// longer be found. The second is shared by the data adapter, the x and y parameters and the line
// series.
const QString kRefId = QStringLiteral("ref_id");
const QString kSrcId = QStringLiteral("src_id");

} // namespace

QString DepthRangeText(const quarn::TDepth& top, const quarn::TDepth& bottom)
{
    // One missing depth empties the whole text, so a half-open range such as "2.00～" never
    // appears.
    if (top.IsNoValue() || bottom.IsNoValue())
        return QString();
    return top.GetText() + QStringLiteral("～") + bottom.GetText();
}

// ---------------------------------------------------------------------------

TBasicParamAdapter::TBasicParamAdapter(const QString& elementName)
    : TBasicParamedData(elementName), ref_id(this, kRefId)
{
}

// The reference is built anew with this object as its owner instead of being copied as it stands,
// which would leave it tied to the source.
TBasicParamAdapter::TBasicParamAdapter(const TBasicParamAdapter& source)
    : TBasicParamedData(source), ref_id(this, source.ref_id)
{
}

TBasicParamAdapter::~TBasicParamAdapter() = default;

bool TBasicParamAdapter::ReadXml(quarn::TXmlNode* element)
{
    return ref_id.Load(element);
}

bool TBasicParamAdapter::WriteXml(quarn::TXmlNode* element)
{
    return ref_id.Save(element);
}

// ---------------------------------------------------------------------------

TDataAdapter::TDataAdapter(const QString& elementName)
    : TBasicParamAdapter(elementName), data_type(QStringLiteral("data_type"), test_data::ecTestDataType::undefined),
      src_id(this, kSrcId)
{
}

TDataAdapter::TDataAdapter(const TDataAdapter& source)
    : TBasicParamAdapter(source), data_type(source.data_type), src_id(this, source.src_id), resolved_(source.resolved_)
{
}

TDataAdapter::~TDataAdapter() = default;

bool TDataAdapter::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicParamAdapter::ReadXml(element))
        return false;
    if (!data_type.Load(element, false))
        return false;
    if (!src_id.Load(element))
        return false;
    // The flag described the item of the previous id. Until Resolve or GetValue runs, GetItem
    // returns null and the site, layer and sample lookups find nothing.
    resolved_ = false;
    return true;
}

bool TDataAdapter::WriteXml(quarn::TXmlNode* element)
{
    return TBasicParamAdapter::WriteXml(element) && data_type.Save(element) && src_id.Save(element);
}

// The cast also turns an id that belongs to another kind of test data into null. The flag is not
// cleared when an item vanishes, so lookups fail meanwhile and work again once the registry holds
// an item with this id.
TTestDataObject* TDataAdapter::GetItem() const
{
    if (!resolved_ || !ref_id.IsSet())
        return nullptr;
    TTestDataManager* registry = GetCurrentTestDataManager();
    return registry ? dynamic_cast<TTestDataObject*>(registry->FindTestData(ref_id.GetId())) : nullptr;
}

bool TDataAdapter::Resolve()
{
    // GetItem refuses to search while the flag is off, so it is raised for the lookup and then set
    // to the real outcome.
    resolved_ = true;
    resolved_ = GetItem() != nullptr;
    return resolved_;
}

void TDataAdapter::SetSource(test_data::ecTestDataType kind, int32_t itemId)
{
    // The id alone decides: with the same itemId nothing is done, and neither the kind nor the
    // resolved state is touched.
    if (ref_id.GetId() == itemId)
        return;
    data_type = kind;
    ref_id.SetId(itemId);
    resolved_ = false;
    Resolve();
}

namespace {

// Both ids are read before either reference changes. An empty id goes through Reset, not SetId:
// with a = 7 and b empty, a is reset and b becomes 7.
void SwapIds(TReferenceId& a, TReferenceId& b)
{
    const int32_t first = a.GetId();
    const int32_t second = b.GetId();
    const auto rebind = [](TReferenceId& reference, int32_t id) {
        if (quarn::IsNoValue(id))
            reference.Reset();
        else
            reference.SetId(id);
    };
    rebind(a, second);
    rebind(b, first);
}

} // namespace

// The types are exchanged as plain values, so the parameters themselves stay with their adapters.
// The resolved flags travel with the ids they were determined for; left behind, a resolved item
// could be reported as missing after the swap.
void TDataAdapter::SwapWith(TDataAdapter& other)
{
    SwapIds(ref_id, other.ref_id);
    SwapIds(src_id, other.src_id);
    const auto type = data_type.GetValue();
    data_type = other.data_type.GetValue();
    other.data_type = type;
    std::swap(resolved_, other.resolved_);
}

// Null covers several cases alike: no id, an adapter not resolved, an item that is gone, or an
// entry the item does not have.
TTestData* TDataAdapter::FindEntry(int32_t entryId) const
{
    if (quarn::IsNoValue(entryId))
        return nullptr;
    TTestDataObject* item = GetItem();
    return item ? item->FindTestData(entryId) : nullptr;
}

// Unlike the site, layer and sample lookups, this one resolves the adapter when needed, so values
// can be fetched right after reading. An entry that is not found gives an empty value, not an
// error.
quarn::TValiant TDataAdapter::GetValue(int32_t entryId)
{
    if (!resolved_)
        Resolve();
    if (TTestData* entry = FindEntry(entryId))
        return entry->GetResult();
    return quarn::TValiant();
}

TSite* TDataAdapter::GetSite(int32_t entryId)
{
    TTestData* entry = FindEntry(entryId);
    return entry ? entry->GetSite() : nullptr;
}

TLayer* TDataAdapter::GetLayer(int32_t entryId)
{
    TTestData* entry = FindEntry(entryId);
    return entry ? entry->GetLayer() : nullptr;
}

TSampleId* TDataAdapter::GetSample(int32_t entryId)
{
    TTestData* entry = FindEntry(entryId);
    return entry ? entry->GetSample() : nullptr;
}

// On false, top and bottom keep what the caller had in them. True only means that a sample exists;
// its depths may still be empty, so callers test them.
bool TDataAdapter::GetDepthRange(int32_t entryId, quarn::TDepth& top, quarn::TDepth& bottom)
{
    TSampleId* sample = GetSample(entryId);
    if (!sample)
        return false;
    top = sample->GetStDepth();
    bottom = sample->GetEdDepth();
    return true;
}

TBasicLineParamAdapter::~TBasicLineParamAdapter() = default;

// ---------------------------------------------------------------------------

TIdRefParam::TIdRefParam(TBasicParamAdapter* adapter, const QString& elementName)
    : TBasicParamedData(elementName), src_id(this, kSrcId), data(QStringLiteral("data")), adapter_(adapter)
{
}

// The copy shares the source's adapter. A series copied into another diagram therefore keeps
// reading from the old one until SetAdapter is called.
TIdRefParam::TIdRefParam(const TIdRefParam& source)
    : TBasicParamedData(source), src_id(this, source.src_id), data(source.data), adapter_(source.adapter_)
{
}

TIdRefParam::TIdRefParam(TIdRefParam&& source) : TIdRefParam(static_cast<const TIdRefParam&>(source))
{
    source.src_id.Reset();
}

TIdRefParam::~TIdRefParam() = default;

// Replaces the cached value with the current one; if the entry is gone, the cache becomes empty.
// Without an adapter the cached value stays as it was, which Exchange relies on.
bool TIdRefParam::OnChange(int, int, TBaseIdRefObject*)
{
    if (!adapter_)
        return false;
    data = adapter_->GetValue(src_id.GetId());
    return true;
}

bool TIdRefParam::ReadXml(quarn::TXmlNode* element)
{
    return src_id.Load(element) && data.Load(element, false);
}

bool TIdRefParam::WriteXml(quarn::TXmlNode* element)
{
    if (!src_id.Save(element))
        return false;
    // A value without kind (a new series, an entry that is gone) has no
    // stored form; it is written as an empty real so the project still saves.
    if (data.GetType() == static_cast<int32_t>(quarn::ecValiantType::unknown)) {
        // A temporary with the same key is written, so the element keeps its name and the cached
        // value in memory is not altered.
        quarn::TValiantParam empty(data.GetKey());
        empty = quarn::TValiant(quarn::NoValueDouble);
        return empty.Save(element);
    }
    return data.Save(element);
}

void TIdRefParam::SetSrcId(int32_t id)
{
    src_id.SetId(id);
}

TSite* TIdRefParam::GetSite() const
{
    return HasLookup() ? adapter_->GetSite(src_id.GetId()) : nullptr;
}

TLayer* TIdRefParam::GetLayer() const
{
    return HasLookup() ? adapter_->GetLayer(src_id.GetId()) : nullptr;
}

TSampleId* TIdRefParam::GetSample() const
{
    return HasLookup() ? adapter_->GetSample(src_id.GetId()) : nullptr;
}

bool TIdRefParam::GetDepthRange(quarn::TDepth& top, quarn::TDepth& bottom) const
{
    return HasLookup() && adapter_->GetDepthRange(src_id.GetId(), top, bottom);
}

// The fill colour is not taken from the layer: it stays 0xFFFFFF, an open symbol. A null layer
// gives the plain default style.
TGraphDataStyle LayerStyle(TLayer* layer)
{
    TGraphDataStyle style;
    if (layer) {
        style.pen = layer->GetDefaultPen();
        style.symbol = layer->GetDefaultSymbol();
    }
    return style;
}

TGraphDataStyle TIdRefParam::GetLayerStyle() const
{
    return LayerStyle(GetLayer());
}

void TIdRefParam::Exchange(TIdRefParam& other)
{
    // With no adapter, an OnChange of this object during the swap returns before it overwrites the
    // cached value that still has to be handed over.
    adapter_ = nullptr;
    SwapIds(src_id, other.src_id);
    quarn::TValiant held = data;
    // The cast passes on the value alone, without the other parameter's key, since each side must
    // go on being saved under its own name.
    data = static_cast<const quarn::TValiant&>(other.data);
    other.data = held;
}

// ---------------------------------------------------------------------------

TBasicGraphData::TBasicGraphData(const QString& elementName)
    : TBasicParamedData(elementName), name(QStringLiteral("name"), QString()), enable(QStringLiteral("enable"), true),
      pen(QStringLiteral("pen")), symbol(QStringLiteral("symbol"), quarn::graph::TSymbolParam::Circle),
      user(QStringLiteral("user"), false)
{
    // Same pen as in TGraphDataStyle, so a new series and one styled without a layer draw alike
    // lines.
    pen = quarn::TPenSet(3, 0xD7B395, quarn::TPenSet::StyleSolid);
}

TBasicGraphData::TBasicGraphData(const TBasicGraphData& source) = default;

TBasicGraphData::~TBasicGraphData() = default;

// Reading stops at the first value that fails, and those loaded before it keep their new contents,
// so a series that returned false is only partly read.
bool TBasicGraphData::ReadXml(quarn::TXmlNode* element)
{
    // A damaged colour (of the pen here, the fill below) fails the series,
    // and with it the figure, rather than coming back as another colour.
    const quarn::param::TStrictReading strict;
    if (!name.Load(element, false) || !enable.Load(element, false) || !pen.Load(element, false) ||
        !symbol.Load(element, false))
        return false;
    // A damaged "user" fails the series like every other value (it used to
    // read as off); an absent one keeps its value.
    return user.Load(element, false);
}

bool TBasicGraphData::WriteXml(quarn::TXmlNode* element)
{
    return name.Save(element) && enable.Save(element) && pen.Save(element) && symbol.Save(element) &&
           user.Save(element);
}

// ---------------------------------------------------------------------------

TSingleData::TSingleData(TBasicParamAdapter* xAdapter, const QString& elementName)
    : TBasicGraphData(elementName), x(xAdapter, QStringLiteral("x")),
      fill_color(QStringLiteral("fill_color"), 0xE4CCB8), size(QStringLiteral("size"), 150)
{
}

TSingleData::TSingleData(const TSingleData& source)
    : TBasicGraphData(source), x(source.x), fill_color(source.fill_color), size(source.size)
{
}

// The base class has a copy constructor but no move, so its part is copied; only x is really
// moved, which releases the source's reference.
TSingleData::TSingleData(TSingleData&& source)
    : TBasicGraphData(source), x(std::move(source.x)), fill_color(source.fill_color), size(source.size)
{
}

TSingleData::~TSingleData() = default;

bool TSingleData::ReadXml(quarn::TXmlNode* element)
{
    // The guard inside the base reading ends with that call, so a second one is needed for x, the
    // fill colour and the size.
    const quarn::param::TStrictReading strict;
    return TBasicGraphData::ReadXml(element) && x.Load(element) && fill_color.Load(element, false) &&
           size.Load(element, false);
}

bool TSingleData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicGraphData::WriteXml(element) && x.Save(element) && fill_color.Save(element) && size.Save(element);
}

bool TSingleData::HasSource() const
{
    return x.src_id.IsSet();
}

bool TSingleData::IsModified() const
{
    return x.src_id.IsModified();
}

void TSingleData::ClearModified()
{
    x.src_id.SetModified(false);
}

void TSingleData::ApplyLayerStyle()
{
    ApplyStyle(x.GetLayerStyle());
}

// Overwrites a look set by hand and clears the user flag along with it. With a style from
// LayerStyle the symbol becomes open, even though a new series starts with the fill 0xE4CCB8.
void TSingleData::ApplyStyle(const TGraphDataStyle& style)
{
    SetPenSet(style.pen);
    symbol = style.symbol;
    fill_color = style.fill_color;
    user = false;
}

TSampleId* TSingleData::GetSample() const
{
    return x.GetSample();
}

QString TSingleData::GetSiteName() const
{
    TSite* site = x.GetSite();
    return site ? site->GetName() : QString();
}

QString TSingleData::GetLayerName() const
{
    TLayer* layer = x.GetLayer();
    return layer ? layer->GetName() : QString();
}

// The depth text and the middle depth both go through this virtual method, so a pair changes the
// source of its depths by overriding it alone.
bool TSingleData::DepthRange(quarn::TDepth& top, quarn::TDepth& bottom) const
{
    return x.GetDepthRange(top, bottom);
}

QString TSingleData::GetDepthRangeText() const
{
    quarn::TDepth top, bottom;
    if (!DepthRange(top, bottom))
        return QString();
    return DepthRangeText(top, bottom);
}

// Needs both ends; with either one missing the result is an empty depth, which GetMiddleDepthValue
// turns into NoValueDouble.
quarn::TDepth TSingleData::GetMiddleDepth() const
{
    quarn::TDepth top, bottom;
    if (!DepthRange(top, bottom) || top.IsNoValue() || bottom.IsNoValue())
        return quarn::TDepth();
    return quarn::TDepth::Middle(top, bottom);
}

double TSingleData::GetMiddleDepthValue() const
{
    const quarn::TDepth middle = GetMiddleDepth();
    return middle.IsNoValue() ? quarn::NoValueDouble : middle.GetValue();
}

// ---------------------------------------------------------------------------

TPairData::TPairData(TBasicParamAdapter* xAdapter, TBasicParamAdapter* yAdapter, const QString& elementName)
    : TSingleData(xAdapter, elementName), y(yAdapter, QStringLiteral("y"))
{
}

TPairData::TPairData(const TPairData& source) : TSingleData(source), y(source.y) {}

// Using source after std::move is fine here: the base constructor takes only the TSingleData part
// and leaves y intact for the next step.
TPairData::TPairData(TPairData&& source) : TSingleData(std::move(source)), y(std::move(source.y)) {}

TPairData::~TPairData() = default;

bool TPairData::ReadXml(quarn::TXmlNode* element)
{
    return TSingleData::ReadXml(element) && y.Load(element);
}

bool TPairData::WriteXml(quarn::TXmlNode* element)
{
    return TSingleData::WriteXml(element) && y.Save(element);
}

// A pair needs both entries, whereas one changed reference is enough for IsModified.
bool TPairData::HasSource() const
{
    return x.src_id.IsSet() && y.src_id.IsSet();
}

bool TPairData::IsModified() const
{
    return x.src_id.IsModified() || y.src_id.IsModified();
}

void TPairData::ClearModified()
{
    x.src_id.SetModified(false);
    y.src_id.SetModified(false);
}

// The sample of x speaks for the pair, because y may come from another sample. With x from sample
// A at 2.0 to 2.8 and y from sample B at 2.5 to 3.0, the pair is reported as A.
TSampleId* TPairData::GetSample() const
{
    if (TSampleId* sample = x.GetSample())
        return sample;
    return y.GetSample();
}

QString TPairData::GetSiteName() const
{
    TSite* site = x.GetSite();
    if (!site)
        site = y.GetSite();
    return site ? site->GetName() : QString();
}

QString TPairData::GetLayerName() const
{
    TLayer* layer = x.GetLayer();
    if (!layer)
        layer = y.GetLayer();
    return layer ? layer->GetName() : QString();
}

bool TPairData::DepthRange(quarn::TDepth& top, quarn::TDepth& bottom) const
{
    // y is asked only when x has no sample. If the sample of x exists but has empty depths, the
    // range counts as found and stays empty.
    return x.GetDepthRange(top, bottom) || y.GetDepthRange(top, bottom);
}

// ---------------------------------------------------------------------------

TLineData::TLineData(TBasicLineParamAdapter* adapter)
    : TBasicGraphData(QStringLiteral("l_data")), src_id(this, kSrcId), adapter_(adapter)
{
}

TLineData::TLineData(const TLineData& source)
    : TBasicGraphData(source), src_id(this, source.src_id), points(source.points), adapter_(source.adapter_)
{
}

// The points are copied, not moved, so the source keeps its list and gives up only its reference.
TLineData::TLineData(TLineData&& source) : TLineData(static_cast<const TLineData&>(source))
{
    source.src_id.Reset();
}

TLineData::~TLineData() = default;

// Reports success even without an adapter, in which case LoadPoints leaves the points as they are.
bool TLineData::OnChange(int, int, TBaseIdRefObject*)
{
    LoadPoints();
    return true;
}

bool TLineData::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicGraphData::ReadXml(element) || !src_id.Load(element))
        return false;
    // Cleared before the search for the list, so a series stored without "points" reads
    // successfully as empty instead of keeping older points.
    points.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("points"));
    if (!list)
        return true;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* point = list->GetChild(i);
        if (point->kind != quarn::XmlKindElement || point->name != QStringLiteral("point"))
            continue;
        quarn::TXmlNode* px = point->FindChild(QStringLiteral("x"));
        quarn::TXmlNode* py = point->FindChild(QStringLiteral("y"));
        // A point with only one coordinate fails the whole series, while foreign nodes in the list
        // are merely skipped.
        if (!px || !py)
            return false;
        // Under a strict reading a damaged coordinate fails the series.
        if (quarn::param::TStrictReading::IsDamagedFloat(QStringLiteral("points/point/x"), px->text) ||
            quarn::param::TStrictReading::IsDamagedFloat(QStringLiteral("points/point/y"), py->text))
            return false;
        // A text that yields no value becomes 0.0 and the point is kept: no value for x and 1.5
        // for y give (0.0, 1.5). The marker for no value is a double and is replaced before the
        // narrowing to float.
        auto narrow = [](const QString& text) {
            const double value = quarn::TextToFloatDef(text, quarn::NoValueDouble);
            return quarn::IsNoValueDouble(value) ? 0.0f : static_cast<float>(value);
        };
        points.emplace_back(narrow(px->text), narrow(py->text));
    }
    return true;
}

bool TLineData::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicGraphData::WriteXml(element) || !src_id.Save(element))
        return false;
    // Written even when there are no points; reading it back gives an empty list again.
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("points"));
    for (const auto& [px, py] : points) {
        quarn::TXmlNode* point = list->AddChild(QStringLiteral("point"));
        point->AddTextChild(QStringLiteral("x"), quarn::FormatFloatDecimalsDot(px, -1, true));
        point->AddTextChild(QStringLiteral("y"), quarn::FormatFloatDecimalsDot(py, -1, true));
    }
    return true;
}

bool TLineData::HasSource() const
{
    return src_id.IsSet();
}

bool TLineData::IsModified() const
{
    return src_id.IsModified();
}

void TLineData::ClearModified()
{
    src_id.SetModified(false);
}

// Starts from the default style, so a series without adapter, id or layer is reset to that look
// instead of keeping its present one.
void TLineData::ApplyLayerStyle()
{
    TGraphDataStyle style;
    if (adapter_ && src_id.IsSet()) {
        if (TLayer* layer = adapter_->GetLayer(src_id.GetId())) {
            style.pen = layer->GetDefaultPen();
            style.symbol = layer->GetDefaultSymbol();
        }
    }
    SetPenSet(style.pen);
    symbol = style.symbol;
    user = false;
}

void TLineData::SetSrcId(int32_t id)
{
    src_id.SetId(id);
}

void TLineData::LoadPoints()
{
    // Without an adapter the points read from the project stay available for drawing. The id is
    // passed on even when unset; the adapter decides what that means.
    if (adapter_)
        adapter_->LoadPoints(src_id.GetId(), points);
}

TBasicIdObject* TLineData::GetSourceObject() const
{
    return adapter_ ? adapter_->GetSourceObject(src_id.GetId()) : nullptr;
}

TSampleId* TLineData::GetSample() const
{
    // A source that is null or not a TBasicData row ends as null here, so no separate check is
    // needed.
    auto* row = dynamic_cast<organize::TBasicData*>(GetSourceObject());
    return row ? row->GetSample() : nullptr;
}

QString TLineData::GetSiteName() const
{
    auto* row = dynamic_cast<organize::TBasicData*>(GetSourceObject());
    TSite* site = row ? row->GetSite() : nullptr;
    return site ? site->GetName() : QString();
}

QString TLineData::GetSampleName() const
{
    TSampleId* sample = GetSample();
    return sample ? sample->GetSampleName() : QString();
}

QString TLineData::GetDepthRangeText() const
{
    // A sample takes precedence, even if its depths are empty and the text is too. Only a source
    // without a sample falls back to the depths of its own row.
    if (TSampleId* sample = GetSample())
        return DepthRangeText(sample->GetStDepth(), sample->GetEdDepth());
    if (auto* row = dynamic_cast<organize::TBasicSiteData*>(GetSourceObject()))
        return DepthRangeText(row->GetStDepth(), row->GetEdDepth());
    return QString();
}

} // namespace graph_
