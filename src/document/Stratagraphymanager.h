#pragma once
// Stand-in of the strata registry until layers and strata land: a layer list
// of TLayer id objects (kept in memory and copied with the document, not
// stored) and the entry "strata.xml", written and read as "root" without
// items. FindLayer answers null.
//
// The strata subsystem replaces this unit (its TStratagraphyManager,
// TLayerManager and TLayer, the accessors below) and installs its factory
// with SetStrataRegistryFactory.

#include "document/Registryseam.h"
#include "foundation/Idobject.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// A layer definition; here only an id object.
class TLayer : public TBasicIdParamedData {
public:
    TLayer();
    TLayer(const TLayer& source);
    ~TLayer() override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
};

class TLayerManager {
public:
    TLayerManager() = default;
    // Copies every layer (each keeping its id).
    TLayerManager(const TLayerManager& source);
    TLayerManager& operator=(const TLayerManager&) = delete;

    int GetLayerCount() const { return static_cast<int>(layers_.size()); }
    TLayer* GetLayer(int index) const { return layers_[static_cast<size_t>(index)].get(); }
    // Appends a new layer registered in the current id registry.
    TLayer* AddLayer();
    void Clear() { layers_.clear(); }

private:
    std::vector<std::shared_ptr<TLayer>> layers_;
};

class TStratagraphyManager : public TStrataRegistry {
public:
    explicit TStratagraphyManager(TDataManager* owner);
    TStratagraphyManager(TDataManager* owner, const TStratagraphyManager& source);

    std::shared_ptr<TStrataRegistry> Clone(TDataManager* owner) const override;
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    TDataManager* GetOwner() const { return owner_; }
    void Clear() override;
    bool ReadXml() override;
    bool WriteXml() override;
    int GetLayerCount() const override { return layers_.GetLayerCount(); }
    int32_t GetLayerIdAt(int index) const override;

    TLayerManager& GetLayerManager() { return layers_; }
    // Null: no layer can be found yet.
    TLayer* FindLayer(int32_t id) const;

private:
    TDataManager* owner_;
    TLayerManager layers_;
};

TStratagraphyManager* GetCurrentStratagraphyManager();
TStratagraphyManager* GetStratagraphyManager(TDataManager* document);
