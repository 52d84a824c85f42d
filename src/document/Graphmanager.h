#pragma once
// Stand-in of the diagram registry until the diagram model lands: a registry
// without diagrams that reads and writes its list file "graph/_graph_list.xml"
// ("root" > "graphs" > "graph"). Diagrams listed in a file cannot be made
// here and are not read.
//
// The diagram subsystem replaces this unit (its TGraphManager and the
// accessors below) and installs its factory with SetGraphRegistryFactory.

#include "document/Registryseam.h"

#include <cstdint>
#include <memory>
#include <vector>

class TGraphManager : public TGraphRegistry {
public:
    explicit TGraphManager(TDataManager* owner);
    TGraphManager(TDataManager* owner, const TGraphManager& source);

    std::shared_ptr<TGraphRegistry> Clone(TDataManager* owner) const override;
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    TDataManager* GetOwner() const { return owner_; }
    void Clear() override {}
    bool Load() override;
    bool Save() override;
    void ApplyIdChanges(const std::vector<int32_t>&) override {}
    void OnSiteChanged(int, int32_t) override {}
    void ResolveReferences() override {}

private:
    TDataManager* owner_;
};

TGraphManager* GetCurrentGraphManager();
TGraphManager* GetGraphManager(TDataManager* document);
