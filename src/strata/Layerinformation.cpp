/*
 * Keeps the collected facts of soil layers as a tree and carries it to and from XML:
 * TLayerInformation holds an object for each data set, that object a TLayerInformationData for
 * each layer, and that the blocks. Objects and layers point back to their owner, through which a
 * layer finds its data set and the list of load warnings. Change notices enter at the root and run
 * down the same tree, ending in a new collection or a removal. Reading leaves out a damaged branch
 * and keeps the rest, while writing stops at the first child that fails.
 */
#include "strata/Layerinformation.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Registryseam.h"
#include "values/Numformat.h"

#include <algorithm>

namespace stratagraphy {

namespace {

// The element children of parent named name, in file order.
template <typename F> void forEachChildNamed(quarn::TXmlNode* parent, const QString& name, F&& f)
{
    // A null parent counts as one without children, so a list element missing from the file reads
    // as an empty list.
    if (!parent)
        return;
    for (int i = 0; i < parent->GetCount(); ++i) {
        quarn::TXmlNode* child = parent->GetChild(i);
        if (child->kind == quarn::XmlKindElement && child->name == name)
            f(child);
    }
}

quarn::TXmlNode* childElement(quarn::TXmlNode* parent, const QString& name)
{
    return parent ? parent->FindChild(name) : nullptr;
}

const QString kEntry = QStringLiteral("strata.xml");

} // namespace

// ---------------------------------------------------------------------------

TRangeDepthTextsParam::TRangeDepthTextsParam(const QString& elementName, const QString& itemName)
    : TBasicParamedData(elementName), itemName_(itemName)
{
}

TRangeDepthTextsParam::~TRangeDepthTextsParam() = default;

// One item without its upper_depth, lower_depth or text makes the whole list fail; the items read
// before it stay in items_. An element without items is a valid empty list.
bool TRangeDepthTextsParam::ReadXml(quarn::TXmlNode* element)
{
    items_.clear();
    bool ok = true;
    forEachChildNamed(element, itemName_, [&](quarn::TXmlNode* item) {
        if (!ok)
            return;
        quarn::TXmlNode* upper = childElement(item, QStringLiteral("upper_depth"));
        quarn::TXmlNode* lower = childElement(item, QStringLiteral("lower_depth"));
        quarn::TXmlNode* text = childElement(item, QStringLiteral("text"));
        if (!upper || !lower || !text) {
            ok = false;
            return;
        }
        quarn::TRangeDepthTextObject range;
        range.TopDepth = quarn::TDepth(upper->text);
        range.Depth = quarn::TDepth(lower->text);
        range.Text = text->text;
        items_.push_back(range);
    });
    return ok;
}

bool TRangeDepthTextsParam::WriteXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // The same three children are written for every item, because ReadXml refuses an item that
    // lacks one.
    for (const quarn::TRangeDepthTextObject& range : items_) {
        quarn::TXmlNode* item = element->AddChild(itemName_);
        item->AddTextChild(QStringLiteral("upper_depth"), range.TopDepth.GetText());
        item->AddTextChild(QStringLiteral("lower_depth"), range.Depth.GetText());
        item->AddTextChild(QStringLiteral("text"), range.Text);
    }
    return true;
}

// ---------------------------------------------------------------------------

TOtherData::TOtherData()
    : TBasicParamedData(QStringLiteral("other_data")), name_(QStringLiteral("name"), QString()),
      unit_(QStringLiteral("unit"), QString()), data_(QStringLiteral("data"))
{
}

TOtherData::~TOtherData() = default;

bool TOtherData::ReadXml(quarn::TXmlNode* element)
{
    if (!name_.Load(element, false) || !unit_.Load(element, false))
        return false;
    // An extra value without value is written with the kind "unknown", which
    // the variant parameter refuses on reading; it reads back as the empty
    // value it was.
    quarn::TXmlNode* data = childElement(element, QStringLiteral("data"));
    if (data && quarn::param::ReadChildText(data, QStringLiteral("type"), QStringLiteral("unknown")) ==
                    QStringLiteral("unknown")) {
        data_ = quarn::TValiant();
        return true;
    }
    return data_.Load(element, false);
}

bool TOtherData::WriteXml(quarn::TXmlNode* element)
{
    if (!name_.Save(element) || !unit_.Save(element))
        return false;
    // The variant parameter refuses to write a value of no kind, the state
    // of every new extra value; it is kept as the empty value it is rather
    // than failing the whole entry (and with it the save of the project).
    if (data_.GetType() == static_cast<int32_t>(quarn::ecValiantType::unknown)) {
        quarn::TXmlNode* data = element->AddChild(QStringLiteral("data"));
        // The kind name has to match the one ReadXml compares with; otherwise the value would go
        // to data_.Load, which refuses it.
        data->AddTextChild(QStringLiteral("type"), quarn::ValiantTypeName(0));
        data->AddTextChild(QStringLiteral("data"), QString());
        return true;
    }
    return data_.Save(element);
}

// ---------------------------------------------------------------------------

TBlockCollection::TBlockCollection()
    : TBasicParamedData(QStringLiteral("block_collection")), siteId_(this, QStringLiteral("site_id")),
      stDepth_(QStringLiteral("st_depth")), edDepth_(QStringLiteral("ed_depth")),
      soilName_(QStringLiteral("soil_name"), QString()), colors_(QStringLiteral("colors"), QStringLiteral("color")),
      observedArticles_(QStringLiteral("observed_articles"), QStringLiteral("observed_article"))
{
}

// siteId_ is built with this copy as its holder, which a defaulted constructor would not do. As
// the list is written by hand, a field added to the class must be added here too, or every copied
// block, as in Clone and AddBlock, loses it.
TBlockCollection::TBlockCollection(const TBlockCollection& source)
    : TBasicParamedData(source), siteId_(this, source.siteId_), stDepth_(source.stDepth_), edDepth_(source.edDepth_),
      soilName_(source.soilName_), colors_(source.colors_), nValues_(source.nValues_),
      observedArticles_(source.observedArticles_), otherDatas_(source.otherDatas_)
{
}

TBlockCollection::~TBlockCollection() = default;

// Colours, N values and extra values belong to the old site and go with it. Set the site before
// adding them, as CreateBlocks does. Setting the same id again changes nothing.
void TBlockCollection::SetSiteId(int32_t id)
{
    if (id == siteId_.GetId())
        return;
    siteId_.SetId(id);
    colors_.Clear();
    nValues_.clear();
    otherDatas_.clear();
}

bool TBlockCollection::ReadXml(quarn::TXmlNode* element)
{
    // Without a list for warnings, a damaged extra value is left out silently.
    return ReadXml(element, nullptr);
}

// Only the site, the colours and the observed articles decide whether the block can be read; the
// results of loading the depths and the soil name are not looked at. Both vectors are emptied
// first since the loops below only append.
bool TBlockCollection::ReadXml(quarn::TXmlNode* element, QStringList* otherWarnings)
{
    nValues_.clear();
    otherDatas_.clear();
    if (!siteId_.Load(element))
        return false;
    stDepth_.Load(element, false);
    edDepth_.Load(element, false);
    soilName_.Load(element, false);
    if (!colors_.Load(element))
        return false;
    forEachChildNamed(childElement(element, QStringLiteral("spts")), QStringLiteral("spt"), [&](quarn::TXmlNode* spt) {
        nValues_.push_back(quarn::param::TFloatParam::FromStoredText(spt->text.trimmed()));
    });
    if (!observedArticles_.Load(element))
        return false;
    // One damaged extra value costs only itself: the block keeps its depths,
    // colours and articles.
    int position = 0;
    forEachChildNamed(
        childElement(element, QStringLiteral("other_datas")), QStringLiteral("other_data"), [&](quarn::TXmlNode* item) {
            // Counted before the load, so damaged entries count too and the warning gives the
            // place in the file: the third of four entries is reported as 3 even if the first was
            // damaged as well.
            ++position;
            TOtherData data;
            if (data.LoadElement(item))
                otherDatas_.push_back(data);
            else if (otherWarnings)
                otherWarnings->append(
                    QStringLiteral("%1 の block_collection の %2 番目の other_data を読み込めないため読み飛ばしました")
                        .arg(kEntry)
                        .arg(position));
        });
    return true;
}

bool TBlockCollection::WriteXml(quarn::TXmlNode* element)
{
    if (!element || !siteId_.Save(element) || !stDepth_.Save(element) || !edDepth_.Save(element) ||
        !soilName_.Save(element) || !colors_.Save(element))
        return false;
    // N values go out in StoredText form, the counterpart of FromStoredText in ReadXml; the two
    // must be changed together.
    quarn::TXmlNode* spts = element->AddChild(QStringLiteral("spts"));
    for (double value : nValues_)
        spts->AddTextChild(QStringLiteral("spt"), quarn::param::TFloatParam::StoredText(value));
    if (!observedArticles_.Save(element))
        return false;
    quarn::TXmlNode* others = element->AddChild(QStringLiteral("other_datas"));
    for (TOtherData& data : otherDatas_) {
        if (!data.Save(others))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

TLayerInformationData::TLayerInformationData(TLayerInformationObject* owner)
    : TBasicIdParamedData(QStringLiteral("layer_infomation_data"), QStringLiteral("層情報")), owner_(owner),
      layerId_(this, QStringLiteral("layer_id")),
      averageHeight_(QStringLiteral("average_height"), quarn::NoValueDouble),
      bottomElevation_(QStringLiteral("bottom_elevation"), 0), topElevation_(QStringLiteral("top_elevation"), 0),
      minNValue_(QStringLiteral("min_n_value"), quarn::NoValueDouble),
      maxNValue_(QStringLiteral("max_n_value"), quarn::NoValueDouble),
      averageNValue_(QStringLiteral("average_nalue"), quarn::NoValueDouble),
      sDevNValue_(QStringLiteral("s_dev_n_value"), quarn::NoValueDouble), numOfSpt_(QStringLiteral("num_of_spt"), 0),
      majorSoils_(QStringLiteral("major_soils"), QString()), majorColors_(QStringLiteral("major_colors"), QString()),
      observedArticles_(QStringLiteral("observed_articles"), QString())
{
}

// The owner comes from the caller and not from source: Collect and GetInformation go through
// owner_, and the copy has to reach the object it now belongs to. The computed texts are copied
// too, since no Summarize runs here.
TLayerInformationData::TLayerInformationData(TLayerInformationObject* owner, const TLayerInformationData& source)
    : TBasicIdParamedData(source), owner_(owner), layerId_(this, source.layerId_),
      averageHeight_(source.averageHeight_), bottomElevation_(source.bottomElevation_),
      topElevation_(source.topElevation_), minNValue_(source.minNValue_), maxNValue_(source.maxNValue_),
      averageNValue_(source.averageNValue_), sDevNValue_(source.sDevNValue_), numOfSpt_(source.numOfSpt_),
      majorSoils_(source.majorSoils_), majorColors_(source.majorColors_), observedArticles_(source.observedArticles_),
      computedMajorSoils_(source.computedMajorSoils_), computedMajorColors_(source.computedMajorColors_)
{
    blocks_.reserve(source.blocks_.size());
    for (const auto& block : source.blocks_)
        blocks_.push_back(std::make_unique<TBlockCollection>(*block));
}

TLayerInformationData::~TLayerInformationData() = default;

bool TLayerInformationData::OnChange(int, int, TBaseIdRefObject*)
{
    return true;
}

// Null while the data or its object has no owner; ReadXml then loads without recording warnings.
TLayerInformation* TLayerInformationData::GetInformation() const
{
    return owner_ ? owner_->GetOwner() : nullptr;
}

// Only the layer id is required. The sums are taken as they were saved and not computed from the
// blocks, so after loading they show the state of the last save until something collects or sums
// again.
bool TLayerInformationData::ReadXml(quarn::TXmlNode* element)
{
    if (!layerId_.Load(element))
        return false;
    averageHeight_.Load(element, false);
    bottomElevation_.Load(element, false);
    topElevation_.Load(element, false);
    minNValue_.Load(element, false);
    maxNValue_.Load(element, false);
    averageNValue_.Load(element, false);
    sDevNValue_.Load(element, false);
    numOfSpt_.Load(element, false);
    majorSoils_.Load(element, false);
    majorColors_.Load(element, false);
    observedArticles_.Load(element, false);
    // These two are not written by WriteXml; they stay empty until the next Summarize.
    computedMajorSoils_.clear();
    computedMajorColors_.clear();

    blocks_.clear();
    TLayerInformation* information = GetInformation();
    QStringList* warnings = information ? &information->LoadWarnings() : nullptr;
    // A damaged block is left out alone: the layer keeps its other blocks
    // and the texts the user typed.
    int position = 0;
    forEachChildNamed(
        childElement(element, QStringLiteral("collections")), QStringLiteral("block_collection"),
        [&](quarn::TXmlNode* item) {
            ++position;
            auto block = std::make_unique<TBlockCollection>();
            // ReadXml is called directly rather than LoadElement, to hand the warnings list down
            // to the block's extra values.
            if (block->ReadXml(item, warnings))
                blocks_.push_back(std::move(block));
            else if (warnings)
                warnings->append(
                    QStringLiteral(
                        "%1 の層情報 (layer_id %2) の %3 番目の block_collection を読み込めないため読み飛ばしました")
                        .arg(kEntry, quarn::IntToDisplayText(GetLayerId()))
                        .arg(position));
        });
    return true;
}

bool TLayerInformationData::WriteXml(quarn::TXmlNode* element)
{
    if (!element || !layerId_.Save(element) || !averageHeight_.Save(element) || !bottomElevation_.Save(element) ||
        !topElevation_.Save(element) || !minNValue_.Save(element) || !maxNValue_.Save(element) ||
        !averageNValue_.Save(element) || !sDevNValue_.Save(element) || !numOfSpt_.Save(element) ||
        !majorSoils_.Save(element) || !majorColors_.Save(element) || !observedArticles_.Save(element))
        return false;
    quarn::TXmlNode* collections = element->AddChild(QStringLiteral("collections"));
    for (const auto& block : blocks_) {
        if (!block->Save(collections))
            return false;
    }
    return true;
}

// A new id collects at once, so the owner must already have its group. The same id does nothing,
// which is why Rebuild calls Collect itself for the data it keeps.
void TLayerInformationData::SetLayerId(int32_t id)
{
    if (id == layerId_.GetId())
        return;
    layerId_.SetId(id);
    Collect();
}

// majorSoils_, majorColors_ and observedArticles_ are left alone, so that texts typed by the user
// outlive a new collection.
void TLayerInformationData::Reset()
{
    averageHeight_ = quarn::NoValueDouble;
    bottomElevation_ = quarn::NoValueDouble;
    topElevation_ = quarn::NoValueDouble;
    minNValue_ = quarn::NoValueDouble;
    maxNValue_ = quarn::NoValueDouble;
    averageNValue_ = quarn::NoValueDouble;
    sDevNValue_ = quarn::NoValueDouble;
    numOfSpt_ = 0;
    blocks_.clear();
}

// Stores a copy; the sums do not change until Summarize runs.
void TLayerInformationData::AddBlock(const TBlockCollection& block)
{
    blocks_.push_back(std::make_unique<TBlockCollection>(block));
}

// ---------------------------------------------------------------------------

TLayerInformationObject::TLayerInformationObject(TLayerInformation* owner)
    : TBasicIdParamedData(QStringLiteral("layer_information_object"), QStringLiteral("グループ層情報")), owner_(owner),
      group_(this, QStringLiteral("group"))
{
}

// Each layer's data is copied with this object as owner; sharing the pointers would leave the
// layers pointing to the source object.
TLayerInformationObject::TLayerInformationObject(TLayerInformation* owner, const TLayerInformationObject& source)
    : TBasicIdParamedData(source), owner_(owner), group_(this, source.group_)
{
    datas_.reserve(source.datas_.size());
    for (const auto& data : source.datas_)
        datas_.push_back(std::make_shared<TLayerInformationData>(this, *data));
}

TLayerInformationObject::~TLayerInformationObject() = default;

bool TLayerInformationObject::OnChange(int, int, TBaseIdRefObject*)
{
    return true;
}

bool TLayerInformationObject::Change(int, int, TBaseIdRefObject*)
{
    return true;
}

bool TLayerInformationObject::ReadXml(quarn::TXmlNode* element)
{
    datas_.clear();
    QStringList* warnings = owner_ ? &owner_->LoadWarnings() : nullptr;
    int position = 0;
    forEachChildNamed(
        childElement(element, QStringLiteral("datas")), QStringLiteral("layer_infomation_data"),
        [&](quarn::TXmlNode* item) {
            ++position;
            auto data = std::make_shared<TLayerInformationData>(this);
            if (data->LoadElement(item))
                datas_.push_back(data);
            else if (warnings)
                warnings->append(
                    QStringLiteral("%1 の %2 番目の layer_infomation_data を読み込めないため読み飛ばしました")
                        .arg(kEntry)
                        .arg(position));
        });
    // Only the group decides the result: damaged layers were left out above, but without its data
    // set the object could not be collected again.
    return group_.Load(element);
}

bool TLayerInformationObject::WriteXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    quarn::TXmlNode* datas = element->AddChild(QStringLiteral("datas"));
    for (const auto& data : datas_) {
        if (!data->Save(datas))
            return false;
    }
    return group_.Save(element);
}

void TLayerInformationObject::SetGroupId(int32_t id)
{
    if (id == group_.GetId())
        return;
    group_.SetId(id);
    Rebuild();
}

// The pointer is borrowed and can die with the next Rebuild or layer removal. Null when no data
// names the layer.
TLayerInformationData* TLayerInformationObject::FindData(int32_t layerId) const
{
    for (const auto& data : datas_) {
        if (data->GetLayerId() == layerId)
            return data.get();
    }
    return nullptr;
}

// Brings the list in line with the registry, in its order, and keeps held data so that typed texts
// survive. Held layers 4, 7, 9 and a registry of 9, 4, 12 give the held 9 and 4 and a new 12; 7 is
// dropped. Without a registry the list becomes empty.
void TLayerInformationObject::Rebuild()
{
    std::vector<std::shared_ptr<TLayerInformationData>> rebuilt;
    std::vector<bool> collected;
    if (TStrataRegistry* strata = GetCurrentDataManager()->GetStrataRegistry()) {
        const int count = strata->GetLayerCount();
        rebuilt.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int32_t layerId = strata->GetLayerIdAt(i);
            // The null test is needed because data taken in earlier rounds leave an empty pointer
            // behind in datas_. Until the list is replaced at the end, FindData must not be
            // called, as it does not test for null.
            const auto held = std::find_if(datas_.begin(), datas_.end(),
                                           [&](const auto& data) { return data && data->GetLayerId() == layerId; });
            if (held != datas_.end()) {
                rebuilt.push_back(*held);
                // Each held data serves one layer only.
                held->reset();
                collected.push_back(false);
            } else {
                auto data = std::make_shared<TLayerInformationData>(this);
                data->SetLayerId(layerId); // collects
                rebuilt.push_back(data);
                collected.push_back(true);
            }
        }
    }
    // A new data was collected when it took its layer; collecting it again
    // would give the same.
    for (size_t i = 0; i < rebuilt.size(); ++i) {
        if (!collected[i])
            rebuilt[i]->Collect();
    }
    datas_ = std::move(rebuilt);
}

// One layer that fails does not keep the others from being told. Summarize follows because the
// renewal of a single site leaves the sums untouched.
bool TLayerInformationObject::OnSiteChanged(int code, int32_t siteId)
{
    bool ok = true;
    for (const auto& data : datas_) {
        if (data->OnSiteChanged(code, siteId))
            data->Summarize();
        else
            ok = false;
    }
    return ok;
}

// Code 3 removes the layer's data, code 2 renews only that layer, and every other code rebuilds
// the whole list. Code 2 also gives true when no data names the layer, as there is nothing to
// renew. For code 3 the result tells whether anything was removed.
bool TLayerInformationObject::OnLayerChanged(int code, int32_t layerId)
{
    if (code == 3) {
        // Told while the layer's data still name it: once the layer is
        // released their ids are empty and a rebuild would have to collect
        // every other layer again to find them.
        const auto gone = std::remove_if(datas_.begin(), datas_.end(),
                                         [layerId](const auto& data) { return data && data->GetLayerId() == layerId; });
        // Taken before the erase, which invalidates the iterator.
        const bool any = gone != datas_.end();
        datas_.erase(gone, datas_.end());
        return any;
    }
    if (code == 2) {
        TLayerInformationData* data = FindData(layerId);
        if (!data)
            return true;
        if (!data->OnLayerChanged(code))
            return false;
        data->Summarize();
        return true;
    }
    Rebuild();
    return true;
}

std::shared_ptr<TLayerInformationObject> TLayerInformationObject::Clone(TLayerInformation* owner) const
{
    return std::make_shared<TLayerInformationObject>(owner, *this);
}

// ---------------------------------------------------------------------------

TLayerInformation::TLayerInformation()
    : TBasicIdParamedData(QStringLiteral("layer_information"), QStringLiteral("収集層情報"))
{
}

// The objects are cloned with this as owner, so their warnings and owner lookups lead to the copy
// and not back to source.
TLayerInformation::TLayerInformation(const TLayerInformation& source)
    : TBasicIdParamedData(source), templates_(source.templates_)
{
    objects_.reserve(source.objects_.size());
    for (const auto& object : source.objects_)
        objects_.push_back(object->Clone(this));
}

TLayerInformation::~TLayerInformation() = default;

// Always succeeds: damaged objects and templates are left out and named in loadWarnings_, and the
// rest is kept. A file without either list gives an empty collection.
bool TLayerInformation::ReadXml(quarn::TXmlNode* element)
{
    objects_.clear();
    templates_.clear();
    int position = 0;
    forEachChildNamed(
        childElement(element, QStringLiteral("layer_information_objects")), QStringLiteral("layer_information_object"),
        [&](quarn::TXmlNode* item) {
            ++position;
            auto object = std::make_shared<TLayerInformationObject>(this);
            if (object->LoadElement(item))
                objects_.push_back(object);
            else
                loadWarnings_.append(
                    QStringLiteral("%1 の %2 番目の layer_information_object を読み込めないため読み飛ばしました")
                        .arg(kEntry)
                        .arg(position));
        });
    position = 0;
    forEachChildNamed(
        childElement(element, QStringLiteral("other_data_templates")), QStringLiteral("other_data"),
        [&](quarn::TXmlNode* item) {
            ++position;
            TOtherData data;
            if (data.LoadElement(item))
                templates_.push_back(data);
            else
                loadWarnings_.append(
                    QStringLiteral(
                        "%1 の other_data_templates の %2 番目の other_data を読み込めないため読み飛ばしました")
                        .arg(kEntry)
                        .arg(position));
        });
    return true;
}

bool TLayerInformation::WriteXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    quarn::TXmlNode* objects = element->AddChild(QStringLiteral("layer_information_objects"));
    for (const auto& object : objects_) {
        if (!object->Save(objects))
            return false;
    }
    quarn::TXmlNode* templates = element->AddChild(QStringLiteral("other_data_templates"));
    for (TOtherData& data : templates_) {
        if (!data.Save(templates))
            return false;
    }
    return true;
}

TLayerInformationObject* TLayerInformation::FindObject(int32_t groupId) const
{
    for (const auto& object : objects_) {
        if (object->GetGroupId() == groupId)
            return object.get();
    }
    return nullptr;
}

// Takes ownership of the raw pointer: the caller must not delete it, nor pass one that a shared
// pointer already holds. The list is put in the order of the group manager, and a held object of
// the same data set gives way. With groups 1, 2, 3 and held objects for 1, 3 and 8, adding 2 gives
// 1, 2, 3, 8.
void TLayerInformation::AddObject(TLayerInformationObject* object)
{
    if (!object)
        return;
    std::shared_ptr<TLayerInformationObject> added(object);
    added->SetOwner(this);
    std::vector<std::shared_ptr<TLayerInformationObject>> rest = std::move(objects_);
    objects_.clear();
    bool placed = false;
    // Takes the object out of rest, or gives an empty pointer. What is still in rest after the
    // loop is therefore what no group claimed.
    auto takeOf = [&](int32_t groupId) {
        const auto it = std::find_if(rest.begin(), rest.end(),
                                     [&](const auto& held) { return held && held->GetGroupId() == groupId; });
        if (it == rest.end())
            return std::shared_ptr<TLayerInformationObject>();
        std::shared_ptr<TLayerInformationObject> taken = *it;
        rest.erase(it);
        return taken;
    };
    if (TGroupManager* groups = GetCurrentGroupManager()) {
        for (int i = 0; i < groups->GetGroupCount(); ++i) {
            const int32_t groupId = groups->GetGroup(i)->GetId();
            if (groupId == added->GetGroupId()) {
                takeOf(groupId); // the new object takes its data set's place
                if (!placed)
                    objects_.push_back(added);
                placed = true;
            } else if (std::shared_ptr<TLayerInformationObject> held = takeOf(groupId)) {
                objects_.push_back(held);
            }
        }
    }
    // Objects of data sets the registry does not hold keep their old order
    // behind; nothing is dropped here.
    for (auto& held : rest) {
        // Reached when the group manager does not list the data set of the new object: its
        // predecessor still has to go.
        if (held && held->GetGroupId() == added->GetGroupId())
            continue;
        if (held)
            objects_.push_back(held);
    }
    if (!placed)
        objects_.push_back(added);
}

// Code 1 puts in a newly collected object for the group, 2 rebuilds the object of one group, 3
// removes it and 5 rebuilds all; other codes do nothing.
void TLayerInformation::OnGroupChanged(int code, int32_t groupId)
{
    switch (code) {
    case 1: {
        // Objects follow the order of the group manager, and unlike in AddObject those whose group
        // it does not list are dropped. An object already held for the group is replaced by the
        // new one.
        std::vector<std::shared_ptr<TLayerInformationObject>> rebuilt;
        if (TGroupManager* groups = GetCurrentGroupManager()) {
            for (int i = 0; i < groups->GetGroupCount(); ++i) {
                const int32_t id = groups->GetGroup(i)->GetId();
                if (id == groupId) {
                    auto object = std::make_shared<TLayerInformationObject>(this);
                    object->SetGroupId(groupId); // rebuilds
                    rebuilt.push_back(object);
                } else if (TLayerInformationObject* held = FindObject(id)) {
                    // FindObject gives a bare pointer, but the list needs the shared one that owns
                    // it; a second shared pointer made from held would delete the object twice.
                    // The search cannot miss, as held came from the same list.
                    const auto it =
                        std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == held; });
                    rebuilt.push_back(*it);
                }
            }
        }
        // Replaced only now, since FindObject searches objects_ during the loop.
        objects_ = std::move(rebuilt);
        break;
    }
    case 2:
        if (TLayerInformationObject* object = FindObject(groupId))
            object->Rebuild();
        break;
    case 3:
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [&](const auto& object) { return object->GetGroupId() == groupId; }),
                       objects_.end());
        break;
    case 5:
        for (const auto& object : objects_)
            object->Rebuild();
        break;
    default:
        break;
    }
}

void TLayerInformation::OnSiteChanged(int code, int32_t siteId)
{
    // Every data set is told, whether or not it holds the site; the results are not passed on, and
    // a failure in one does not stop the others.
    for (const auto& object : objects_)
        object->OnSiteChanged(code, siteId);
}

void TLayerInformation::OnLayerChanged(int code, int32_t layerId)
{
    for (const auto& object : objects_)
        object->OnLayerChanged(code, layerId);
}

void TLayerInformation::Clear()
{
    // The templates stay; only the collected objects go.
    objects_.clear();
}

std::shared_ptr<TLayerInformation> TLayerInformation::Clone() const
{
    // The copy constructor clones the objects in depth, so the copy can be changed without
    // touching this one.
    return std::make_shared<TLayerInformation>(*this);
}

} // namespace stratagraphy
