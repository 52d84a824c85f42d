#pragma once
// Stand-in of the calculation registry until the calculation framework
// lands: a registry without calculations that reads and writes its list file
// "calc/_calc_list.xml" ("root" > "calcs" > "calc"). Calculations listed in a
// file cannot be made here and are not read.
//
// The calculation subsystem replaces this unit (its TCalcManager and the
// accessors below) and installs its factory with SetCalcRegistryFactory.

#include "document/Registryseam.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCalcManager : public TCalcRegistry {
public:
    explicit TCalcManager(TDataManager* owner);
    TCalcManager(TDataManager* owner, const TCalcManager& source);

    std::shared_ptr<TCalcRegistry> Clone(TDataManager* owner) const override;
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    TDataManager* GetOwner() const { return owner_; }
    void Clear() override {}
    bool LoadAll() override;
    bool SaveAll() override;
    void BroadcastSiteChanged(int, int32_t) override {}
    void RecalculateAll(std::vector<int32_t>) override {}
    void BroadcastLayerChanged(int, int32_t) override {}
    void BroadcastGroupChanged(int, int32_t) override {}
    void BeginChanges() override {}
    void EndChanges() override {}

private:
    TDataManager* owner_;
};

TCalcManager* GetCurrentCalcManager();
TCalcManager* GetCalcManager(TDataManager* document);
