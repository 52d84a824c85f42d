#pragma once
// The document's registry of diagrams: the diagrams in the order the user
// sees them, stored in the archive folder "graph/" (one entry per diagram
// and the list "_graph_list.xml": "root" > "graphs" > "graph" with
// "filename" and "root_name"), copied with the document for a take-in, told
// what a take-in added and when a site changes.
//
// Entries: the first diagram of an element name is "<element>.xml", later
// ones "<element>_2.xml", "<element>_3.xml" ... in registry order, so two
// diagrams of one class never share an entry; a reader takes the file name
// from the list row. A row that yields no diagram is skipped and named in
// GetLoadWarnings(); the list keeps no trace of it after the next save. A
// diagram one of whose figures holds a stored colour or choice that does not
// read is such a row; its warning also names the diagram and the keys.
//
// The registry is the diagrams' only lasting owner. Before it lets one go
// (Clear, Load, SetOrder, its own destruction) it calls the released hook
// of Graphobjectdefine.h with it, so a window showing the diagram can close.

#include "diagram/Graphobjectdefine.h"
#include "document/Registryseam.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TDataManager;

namespace graph_ {
class TDepthDiagram;
class TDispersionDiagram;
} // namespace graph_

class TGraphManager : public TGraphRegistry {
public:
    explicit TGraphManager(TDataManager* owner);
    // Every diagram of the source cloned, in order.
    TGraphManager(TDataManager* owner, const TGraphManager& source);
    TGraphManager(const TGraphManager&) = delete;
    TGraphManager& operator=(const TGraphManager&) = delete;
    ~TGraphManager() override;

    std::shared_ptr<TGraphRegistry> Clone(TDataManager* owner) const override;
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    TDataManager* GetOwner() const { return owner_; }

    void Clear() override;
    // False (the list as it was) when the list entry is missing, unreadable
    // or not rooted in "root".
    bool Load() override;
    // One diagram entry, or null. unreadable, when given, receives the keys
    // of stored values that did not read (a damaged colour or choice), and
    // name the diagram's stored name.
    std::shared_ptr<graph_::TDoBasicGraph> LoadGraphFile(const QString& fileName, const QString& rootName,
                                                         QStringList* unreadable = nullptr, QString* name = nullptr);
    void ResolveReferences() override;
    bool Save() override;
    void ApplyIdChanges(const std::vector<int32_t>& ids) override;
    void OnSiteChanged(int kind, int32_t siteId) override;
    // The rows the last Load skipped, one line each.
    const QStringList& GetLoadWarnings() const { return loadWarnings_; }

    int GetCount() const { return static_cast<int>(graphs_.size()); }
    graph_::TDoBasicGraph* GetGraph(int index) const { return graphs_[static_cast<size_t>(index)].get(); }
    graph_::TDoBasicGraph* FindByName(const QString& name) const;
    std::shared_ptr<graph_::TDoBasicGraph> FindByKind(int32_t kind) const;
    // The position of the diagram in the list; -1 for none.
    int IndexOf(const graph_::TDoBasicGraph* diagram) const;

    std::shared_ptr<graph_::TDoBasicGraph> CreateByKind(int32_t kind) const;
    graph_::TDoBasicGraph* FindOrAddGraphOfKind(int32_t kind);
    // A new diagram of kind 1 or 2 bearing the name, appended; null (nothing
    // added) when a diagram of any kind bears it already or the kind's
    // maker gives no diagram with the kind's element name.
    graph_::TDoBasicGraph* AddNamedDiagram(int32_t kind, const QString& name);
    graph_::TDispersionDiagram* AddDispersionDiagram(const QString& name);
    graph_::TDepthDiagram* AddDepthDiagram(const QString& name);
    // Each name takes the first diagram of that name not yet taken; the
    // diagrams no name took leave the registry.
    void SetOrder(const QStringList& names);

    const TGraphKindTable& GetKindTable() const { return kinds_; }
    // The archive entry names Save gives the diagrams, in registry order.
    QStringList EntryNames() const;

    // The main window's list accessors.
    int GetGraphCount() const override { return GetCount(); }
    QString GetGraphName(int index) const override;
    int32_t GetGraphType(int index) const override;

private:
    // Calls the released hook for each diagram, then lets them go.
    static void Release(std::vector<std::shared_ptr<graph_::TDoBasicGraph>>& list);

    TDataManager* owner_;
    std::vector<std::shared_ptr<graph_::TDoBasicGraph>> graphs_;
    TGraphKindTable kinds_;
    QStringList loadWarnings_;
};

TGraphManager* GetCurrentGraphManager();
TGraphManager* GetGraphManager(TDataManager* document);
