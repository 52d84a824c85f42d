#pragma once
// The layer list of a document's strata registry, in the user's order: the
// element "layer_root" of "strata.xml", one "layer" per layer. It holds its
// layers through shared ownership and hands out plain pointers, valid while
// the layer stays in the list.
//
// Layers the list takes over are announced to the calculation registry of the
// owner document as BroadcastLayerChanged(1, id), so every calculation sheet
// gets a row for them. A dropped layer is not announced: its deletion reaches
// the sheets through their references to its id. Reading, clearing and
// copying announce nothing.

#include "foundation/Idobject.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TDataManager;
class TLayer;

class TLayerManager : public TBasicParamedData {
public:
    explicit TLayerManager(TDataManager* owner = nullptr);
    // Copies every layer (each keeping its id and tag) for the document
    // owner; made while owner's id registry is current.
    TLayerManager(TDataManager* owner, const TLayerManager& source);
    TLayerManager(const TLayerManager&) = delete;
    TLayerManager& operator=(const TLayerManager&) = delete;
    ~TLayerManager() override;

    // The document whose calculation registry hears of added layers.
    TDataManager* GetOwner() const { return owner_; }
    void SetOwner(TDataManager* owner) { owner_ = owner; }

    int GetLayerCount() const { return static_cast<int>(layers_.size()); }
    // No range check: callers loop from 0 to GetLayerCount() - 1.
    TLayer* GetLayer(int index) const { return layers_[static_cast<size_t>(index)].get(); }
    // The shared handle of the layer at index (same rule).
    const std::shared_ptr<TLayer>& GetSharedLayer(int index) const { return layers_[static_cast<size_t>(index)]; }
    // The first layer with that id; null for none (the no-value id included).
    TLayer* FindLayer(int32_t id) const;
    // The first layer whose name equals the text as a whole, case-sensitively,
    // untrimmed and without folding full-width forms.
    TLayer* FindLayerByName(const QString& name) const;
    // The layer of that name; when there is none a new default layer of that
    // name is appended and announced. Never null.
    TLayer* FindOrAddLayerByName(const QString& name);
    // Appends a new default layer and announces nothing (for readers and
    // tests; the user's layers arrive through FindOrAddLayerByName and
    // SetLayers).
    TLayer* AddLayer();
    // The list becomes the given layers in the given order. A given layer
    // whose id a held layer carries is replaced by that held layer (the given
    // object stays with the caller); any other is taken over and announced,
    // once the new list is in place. Null entries and repeats of an id
    // already placed are left out. Held layers not given are released.
    void SetLayers(const std::vector<std::shared_ptr<TLayer>>& layers);
    void Clear();

    // Reads the "layer" children in order. A "layer" that does not read is
    // left out and named in GetLoadWarnings(); reading goes on. Children of
    // other names are skipped.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;

    // What the last ReadXml left out, in the user's language.
    const QStringList& GetLoadWarnings() const { return loadWarnings_; }

private:
    void announceAdded(const std::vector<int32_t>& ids) const;

    TDataManager* owner_;
    std::vector<std::shared_ptr<TLayer>> layers_;
    QStringList loadWarnings_;
    // FindLayer's index of the list by id, made again after the list changes
    // (every sheet row looks its layer up, so a scan per look-up grows with
    // the square of the layers). A layer may take a new id meanwhile: a hit
    // is checked against the layer's id, and a miss looks through the list.
    mutable std::unordered_map<int32_t, TLayer*> byId_;
    mutable bool byIdStale_ = true;
};
