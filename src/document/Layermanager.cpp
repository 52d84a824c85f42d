/*
 * Owns the layers of a document in their order and finds them by id through an index that is
 * rebuilt on demand. Whatever changes the list marks the index stale, because it holds plain
 * pointers into the list. Layers that come in through FindOrAddLayerByName or SetLayers are
 * announced to the calculation registry, while AddLayer and reading announce nothing.
 */
#include "document/Layermanager.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Registryseam.h"

#include <algorithm>
#include <set>

TLayerManager::TLayerManager(TDataManager* owner) : TBasicParamedData(QStringLiteral("layer_root")), owner_(owner) {}

TLayerManager::TLayerManager(TDataManager* owner, const TLayerManager& source)
    : TBasicParamedData(source), owner_(owner)
{
    layers_.reserve(source.layers_.size());
    for (const auto& layer : source.layers_)
        layers_.push_back(TLayer::CreateSharedCopy(*layer));
}

TLayerManager::~TLayerManager() = default;

TLayer* TLayerManager::FindLayer(int32_t id) const
{
    if (byIdStale_) {
        byId_.clear();
        // When ids repeat, emplace keeps the first layer, the same one the walk below would find.
        for (const auto& layer : layers_)
            byId_.emplace(layer->GetId(), layer.get());
        byIdStale_ = false;
    }
    const auto hit = byId_.find(id);
    // A layer's id can change after indexing, so a hit counts only if the layer still has that id.
    if (hit != byId_.end() && hit->second->GetId() == id)
        return hit->second;
    if (hit != byId_.end())
        byIdStale_ = true;
    // Answers correctly even when the index is out of date. If a layer indexed under 5 now has id
    // 8, a search for 8 misses the index, finds the layer here and has the index rebuilt at the
    // next call. An id that no layer has costs a full walk each time.
    for (const auto& layer : layers_) {
        if (layer->GetId() == id) {
            byIdStale_ = true;
            return layer.get();
        }
    }
    return nullptr;
}

TLayer* TLayerManager::FindLayerByName(const QString& name) const
{
    for (const auto& layer : layers_) {
        if (layer->GetName() == name)
            return layer.get();
    }
    return nullptr;
}

TLayer* TLayerManager::FindOrAddLayerByName(const QString& name)
{
    if (TLayer* found = FindLayerByName(name))
        return found;
    TLayer* layer = AddLayer();
    layer->SetName(name);
    // Announced only once it is named, so that a receiver looking the layer up sees its name.
    announceAdded({layer->GetId()});
    return layer;
}

// The caller has to make the addition known where that matters.
TLayer* TLayerManager::AddLayer()
{
    byIdStale_ = true;
    layers_.push_back(TLayer::CreateShared());
    return layers_.back().get();
}

void TLayerManager::SetLayers(const std::vector<std::shared_ptr<TLayer>>& layers)
{
    std::vector<std::shared_ptr<TLayer>> list;
    std::vector<int32_t> added;
    std::set<int32_t> placed;
    list.reserve(layers.size());
    for (const auto& given : layers) {
        // Null entries and repeats of an id are passed over; the first one given keeps its place.
        if (!given || !placed.insert(given->GetId()).second)
            continue;
        // A layer already held stays as the same object, and the values of the given one are not
        // taken over. With 1, 2, 3 held and 3, 1, 4 given, the list becomes the held 3, the held 1
        // and the given 4; layer 2 is released and only 4 is announced.
        const auto held = std::find_if(layers_.begin(), layers_.end(),
                                       [&](const auto& layer) { return layer->GetId() == given->GetId(); });
        if (held != layers_.end()) {
            list.push_back(*held);
        } else {
            list.push_back(given);
            added.push_back(given->GetId());
        }
    }
    // The released layers go only after the new list is in place, so that
    // their id notices find a consistent list.
    std::swap(layers_, list);
    byIdStale_ = true;
    list.clear();
    announceAdded(added);
}

void TLayerManager::Clear()
{
    layers_.clear();
    // After the release too: a look-up from a released layer's notice may
    // have indexed the list while it emptied.
    byIdStale_ = true;
    loadWarnings_.clear();
}

bool TLayerManager::ReadXml(quarn::TXmlNode* element)
{
    layers_.clear();
    byIdStale_ = true;
    loadWarnings_.clear();
    if (!element)
        return false;
    int position = 0;
    // FindNextSibling continues the search begun on the same element, so the loop body searches
    // only inside the child.
    for (quarn::TXmlNode* child = element->FindChild(QStringLiteral("layer")); child;
         child = element->FindNextSibling()) {
        // Counts the unreadable layers as well, so that the warning gives the place in the file,
        // starting at 1.
        ++position;
        auto layer = TLayer::CreateShared();
        // A layer that does not read costs only itself: it is left out with a warning, and the
        // reading still succeeds. Callers must look at the warnings to learn of the loss.
        if (layer->LoadElement(child)) {
            layers_.push_back(std::move(layer));
            continue;
        }
        const quarn::TXmlNode* id = child->FindChild(QStringLiteral("id"));
        loadWarnings_.append(
            QStringLiteral("strata.xml の %1 番目の layer（id「%2」）を読み込めないため読み飛ばしました")
                .arg(QString::number(position), id ? id->text : QString()));
    }
    return true;
}

bool TLayerManager::WriteXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    for (const auto& layer : layers_) {
        if (!layer->Save(element))
            return false;
    }
    return true;
}

bool TLayerManager::OnChange(int, int, TBaseIdRefObject*)
{
    return true;
}

void TLayerManager::announceAdded(const std::vector<int32_t>& ids) const
{
    // Without an owner or a calculation registry the additions simply go unannounced.
    TCalcRegistry* calc = owner_ ? owner_->GetCalcRegistry() : nullptr;
    if (!calc)
        return;
    for (int32_t id : ids)
        calc->BroadcastLayerChanged(1, id);
}
