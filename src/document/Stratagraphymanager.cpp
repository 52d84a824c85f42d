/*
 * Keeps a document's layers in memory and reads and writes a strata entry that carries no layers.
 * The manager reaches the archive only through its owner, so reading and writing fail without one.
 * Cloning copies the layers for another document, and the accessors at the end get the manager
 * back from a document's registry.
 */
#include "document/Stratagraphymanager.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"

TLayer::TLayer() : TBasicIdParamedData(QStringLiteral("layer")) {}

TLayer::TLayer(const TLayer& source) : TBasicIdParamedData(source) {}

TLayer::~TLayer() = default;

bool TLayer::ReadXml(quarn::TXmlNode* element)
{
    return element != nullptr;
}

bool TLayer::WriteXml(quarn::TXmlNode* element)
{
    return element != nullptr;
}

TLayerManager::TLayerManager(const TLayerManager& source)
{
    layers_.reserve(source.layers_.size());
    // Each layer is copied into a new object; copying the shared pointers instead would let a
    // change in one document's copy show in the other.
    for (const auto& layer : source.layers_)
        layers_.push_back(std::make_shared<TLayer>(*layer));
}

TLayer* TLayerManager::AddLayer()
{
    layers_.push_back(std::make_shared<TLayer>());
    // The pointer stays valid as the list grows, since the vector moves only the shared pointers;
    // it ends with Clear or the manager.
    return layers_.back().get();
}

TStratagraphyManager::TStratagraphyManager(TDataManager* owner) : owner_(owner) {}

// Takes the new owner, not the source's, so that a clone reads and writes through its own
// document.
TStratagraphyManager::TStratagraphyManager(TDataManager* owner, const TStratagraphyManager& source)
    : owner_(owner), layers_(source.layers_)
{
}

std::shared_ptr<TStrataRegistry> TStratagraphyManager::Clone(TDataManager* owner) const
{
    return std::make_shared<TStratagraphyManager>(owner, *this);
}

void TStratagraphyManager::Clear()
{
    layers_.Clear();
}

bool TStratagraphyManager::ReadXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml;
    // Only whether the entry could be read counts; the layers in memory are left as they are.
    return owner_->ReadXmlEntry(QString(), QStringLiteral("strata.xml"), xml, QStringLiteral("root")) != nullptr;
}

bool TStratagraphyManager::WriteXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml(true);
    xml.GetRoot()->AddChild(QStringLiteral("root"));
    return owner_->WriteXmlEntry(QString(), QStringLiteral("strata.xml"), xml);
}

int32_t TStratagraphyManager::GetLayerIdAt(int index) const
{
    // The index is not checked: it must lie from 0 to GetLayerCount() - 1.
    return layers_.GetLayer(index)->GetId();
}

TLayer* TStratagraphyManager::FindLayer(int32_t) const
{
    return nullptr;
}

TStratagraphyManager* GetCurrentStratagraphyManager()
{
    return GetStratagraphyManager(GetCurrentDataManager());
}

TStratagraphyManager* GetStratagraphyManager(TDataManager* document)
{
    // Null for a null document, and also when its registry is of another class, so callers must
    // check.
    return document ? dynamic_cast<TStratagraphyManager*>(document->GetStrataRegistry()) : nullptr;
}
