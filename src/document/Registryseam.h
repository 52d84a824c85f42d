#pragma once
// The narrow seam between the document and the registries of the subsystems
// above it (organized tests, strata, calculations, diagrams). src/document/
// links nothing above it, so the document holds these registries through the
// interfaces below: what it makes, copies for another document, clears,
// reads, writes, re-points to a new owner, and the few calls that the
// document, its project file and its transactions make. The interfaces carry
// the registries' own operation names, so a real registry implements them
// with its own members.
//
// Each registry is made by a factory. Until its subsystem installs one (by an
// explicit call at program start and in its tests' set-up: static
// initialisers of static libraries are dropped by the linker), the
// document's stand-in of that registry is made: an empty registry that
// writes and reads its entry with its top element and no items.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDataManager;
class TLayer;
class TLayerManager;
class TTakeInBrought;

// What the document calls on one organized test. The organized-test base
// class derives from it.
class TBasicDocumentTest {
public:
    virtual ~TBasicDocumentTest();
    // Run on every test after a project file was read and at the end of a
    // BORING-folder take-in; nothing by default.
    virtual void OnProjectLoaded();
    // The test's values read again from the stored files: after a take-in
    // the rows it brought (TTakeInBrought), and without one every row.
    // TakeInRows does the reading; a test base may wrap it (the organized
    // tests keep what the user set over items a replaced file does not
    // change).
    virtual bool TakeInFromOriginals(const TTakeInBrought& brought);
    bool TakeInFromOriginals();
    virtual bool TakeInRows(const TTakeInBrought& brought) = 0;
};

// What the document calls on one organized-test row (an id object of the
// document's registry). The row base class derives from it.
class TBasicDocumentRow {
public:
    virtual ~TBasicDocumentRow();
    // Takes over TSite::IsEnabled of the row's site; nothing for a row
    // without site.
    virtual void UpdateEnabled() = 0;
};

// The organized-test registry ("organize/_organize_list.xml").
class TOrganizeRegistry {
public:
    virtual ~TOrganizeRegistry();
    // A copy of every test with its rows (each keeping its ids), owned by
    // owner; made while owner's id registry is current.
    virtual std::shared_ptr<TOrganizeRegistry> Clone(TDataManager* owner) const = 0;
    virtual void SetOwner(TDataManager* owner) = 0;
    virtual void Clear() = 0;
    virtual bool LoadFromArchive() = 0;
    virtual bool SaveToArchive() = 0;
    // Whether the last open kept a listed entry unread (it stays in the
    // file as it was): the ids of that open then stay as stored, so that the
    // entry's ids and references still name what they named.
    virtual bool HoldsUnreadEntries() const { return false; }
    virtual void BroadcastSiteChanged(int kind, int32_t siteId) = 0;
    virtual int GetTestCount() const = 0;
    virtual TBasicDocumentTest* GetTest(int index) const = 0;
    // Whether the trimmed, upper-cased code names a test kind that has an
    // organized test.
    virtual bool IsKnownCode(const QString& code) const = 0;
    // Refreshes the have-data flags of the laboratory-test display settings
    // (organize::TLaboTestSetting::RefreshHaveData).
    virtual void ResetLaboTestSetting() = 0;
    // Every test drops its rows of the site (deleting a site).
    virtual void DeleteDataOfSite(int32_t siteId) = 0;
};

// The strata registry ("strata.xml"): the layers of the document and what
// was collected about them. Code outside the strata library reaches layers
// only through FindLayer, FindOrAddLayerByName and GetLayerManager.
class TStrataRegistry {
public:
    virtual ~TStrataRegistry();
    virtual std::shared_ptr<TStrataRegistry> Clone(TDataManager* owner) const = 0;
    // Re-points the registry, its layer list included, to a new owner.
    virtual void SetOwner(TDataManager* owner) = 0;
    virtual void Clear() = 0;
    virtual bool ReadXml() = 0;
    virtual bool WriteXml() = 0;
    // The layer list, in its order (TLayerManager::GetLayerCount, and the id
    // of TLayerManager::GetLayer).
    virtual int GetLayerCount() const = 0;
    virtual int32_t GetLayerIdAt(int index) const = 0;
    // The first layer of the list with that id; null for none (a layer that
    // left the list, the no-value id).
    virtual TLayer* FindLayer(int32_t id) const = 0;
    // The first layer of that name (compared whole and case-sensitively);
    // when there is none, a new layer of that name at the end of the list,
    // announced to the owner's calculation registry as
    // BroadcastLayerChanged(1, id). Never null.
    virtual TLayer* FindOrAddLayerByName(const QString& name) = 0;
    virtual TLayerManager& GetLayerManager() = 0;
    // What the last ReadXml left out (damaged records), in the user's
    // language, for the message after an open.
    virtual QStringList GetLoadWarnings() const = 0;
};

// The calculation registry ("calc/_calc_list.xml").
class TCalcRegistry {
public:
    virtual ~TCalcRegistry();
    virtual std::shared_ptr<TCalcRegistry> Clone(TDataManager* owner) const = 0;
    virtual void SetOwner(TDataManager* owner) = 0;
    virtual void Clear() = 0;
    virtual bool LoadAll() = 0;
    virtual bool SaveAll() = 0;
    // Whether the last open kept a listed entry unread (it stays in the
    // file as it was): the ids of that open then stay as stored, so that the
    // entry's ids and references still name what they named.
    virtual bool HoldsUnreadEntries() const { return false; }
    virtual void BroadcastSiteChanged(int kind, int32_t siteId) = 0;
    // The ids a take-in added, for every calculation.
    virtual void RecalculateAll(std::vector<int32_t> ids) = 0;
    // A project was opened: values that the sheets stored but must not be
    // shown as stored are computed again. Nothing by default. Open calls it
    // after every open; each sheet asks the file's form itself
    // (Projectformat.h) and a later file holds nothing to compute again.
    virtual void RecalculateAfterOpen();
    // A layer was added (kind 1) or changed (kind 2); every calculation sheet
    // follows. Deletions travel through the sheets' references to the id.
    virtual void BroadcastLayerChanged(int kind, int32_t layerId) = 0;
    // A data set was added (kind 1), changed (2) or deleted (3).
    virtual void BroadcastGroupChanged(int kind, int32_t groupId) = 0;
    // Hold the announcements of several changes of one user action in one
    // run; the calls nest.
    virtual void BeginChanges() = 0;
    virtual void EndChanges() = 0;
    // A stored test changed: the broadcast (2, text) to every object of the
    // current id registry (the calculation registry makes it one
    // announcement run).
    virtual void BroadcastTestChanged(const QString& text);
    // The sheets in registry order, for the main window's analysis tab: the
    // display name and the kind code of the sheet at an index (empty and 0
    // outside the list), and the index of the first sheet of a name (-1).
    virtual int GetCalcCount() const;
    virtual QString GetCalcName(int index) const;
    virtual int32_t GetCalcKind(int index) const;
    virtual int FindCalcByName(const QString& name) const;
};

// The diagram registry ("graph/_graph_list.xml").
class TGraphRegistry {
public:
    virtual ~TGraphRegistry();
    virtual std::shared_ptr<TGraphRegistry> Clone(TDataManager* owner) const = 0;
    virtual void SetOwner(TDataManager* owner) = 0;
    virtual void Clear() = 0;
    virtual bool Load() = 0;
    virtual bool Save() = 0;
    virtual void ApplyIdChanges(const std::vector<int32_t>& ids) = 0;
    virtual void OnSiteChanged(int kind, int32_t siteId) = 0;
    // Every diagram links its data adapters to the test data after a read.
    virtual void ResolveReferences() = 0;
    // The diagrams in registry order, for the main window's diagram tab: the
    // name and the graph_type of the diagram at an index (empty and 0
    // outside the list), and the index of the first diagram of a name (-1).
    virtual int GetGraphCount() const;
    virtual QString GetGraphName(int index) const;
    virtual int32_t GetGraphType(int index) const;
    virtual int FindGraphByName(const QString& name) const;
};

using TOrganizeRegistryFactory = std::function<std::shared_ptr<TOrganizeRegistry>(TDataManager* owner)>;
using TStrataRegistryFactory = std::function<std::shared_ptr<TStrataRegistry>(TDataManager* owner)>;
using TCalcRegistryFactory = std::function<std::shared_ptr<TCalcRegistry>(TDataManager* owner)>;
using TGraphRegistryFactory = std::function<std::shared_ptr<TGraphRegistry>(TDataManager* owner)>;

// An empty factory puts the stand-in back. Documents made afterwards use the
// factory; existing ones keep their registries.
void SetOrganizeRegistryFactory(TOrganizeRegistryFactory factory);
void SetStrataRegistryFactory(TStrataRegistryFactory factory);
void SetCalcRegistryFactory(TCalcRegistryFactory factory);
void SetGraphRegistryFactory(TGraphRegistryFactory factory);

std::shared_ptr<TOrganizeRegistry> MakeOrganizeRegistry(TDataManager* owner);
std::shared_ptr<TStrataRegistry> MakeStrataRegistry(TDataManager* owner);
std::shared_ptr<TCalcRegistry> MakeCalcRegistry(TDataManager* owner);
std::shared_ptr<TGraphRegistry> MakeGraphRegistry(TDataManager* owner);
