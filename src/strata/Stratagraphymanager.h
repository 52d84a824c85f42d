#pragma once
// The strata registry of a document: the layer list (TLayerManager,
// "layer_root") and the layer information collected from the boring logs,
// saved together as the archive entry "strata.xml":
//
//   <?xml ...?> root > layer_root > layer*
//                    > layer_information
//
// Reading: the entry must exist and hold "root". A "root" without any child
// element, as projects written before layers existed hold it, is an empty
// registry. Any other "root" needs "layer_root"; without it the read fails
// (and with it the project load). A missing or unreadable
// "layer_information" clears the information without failing. Damaged
// records are left out and named on the load warnings, which the program
// shows after an open. Children of other names are skipped.
//
// Layers the registry adds by name are announced to the calculation sheets
// of its document (kind 1); finding a held layer, clearing, reading and
// copying announce nothing.

#include "document/Layermanager.h"
#include "document/Registryseam.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TDataManager;
class TLayer;

namespace stratagraphy {
class TLayerInformation;
}

class TStratagraphyManager : public TStrataRegistry {
public:
    explicit TStratagraphyManager(TDataManager* owner);
    // Owned by owner; every layer copied (same ids), the information copied
    // deeply. Made while owner's id registry is current.
    TStratagraphyManager(TDataManager* owner, const TStratagraphyManager& source);
    TStratagraphyManager(const TStratagraphyManager&) = delete;
    TStratagraphyManager& operator=(const TStratagraphyManager&) = delete;
    ~TStratagraphyManager() override;

    // --- the document's seam ----------------------------------------------
    std::shared_ptr<TStrataRegistry> Clone(TDataManager* owner) const override;
    void SetOwner(TDataManager* owner) override
    {
        owner_ = owner;
        layers_.SetOwner(owner);
    }
    // The layers go; the information is cleared and stays the same object
    // with its id.
    void Clear() override;
    bool ReadXml() override;
    bool WriteXml() override;
    int GetLayerCount() const override;
    int32_t GetLayerIdAt(int index) const override;
    TLayer* FindLayer(int32_t id) const override;
    TLayer* FindOrAddLayerByName(const QString& name) override;
    TLayerManager& GetLayerManager() override { return layers_; }
    QStringList GetLoadWarnings() const override;

    TDataManager* GetOwner() const { return owner_; }
    const TLayerManager& GetLayerManager() const { return layers_; }
    stratagraphy::TLayerInformation* GetLayerInformation() const { return information_.get(); }

private:
    TDataManager* owner_;
    TLayerManager layers_;
    // Declared after the layers, so released before them.
    std::shared_ptr<stratagraphy::TLayerInformation> information_;
    QStringList loadWarnings_;
};

// The registry of the current document, and of a given one: null while the
// document holds the default registry of a program without layers.
TStratagraphyManager* GetCurrentStratagraphyManager();
TStratagraphyManager* GetStratagraphyManager(TDataManager* document);
