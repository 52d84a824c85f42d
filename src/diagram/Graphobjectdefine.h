#pragma once
// The kinds of diagram and the two pairs of bases every kind stands on.
//
// - TGraphKindTable: the eight kinds with their display names (what files
//   store), the factory by kind number and the window opener. The factory
//   builds only kinds whose maker is registered (graph_::RegisterDiagramMaker,
//   one per kind, at program start and in test set-ups); kinds 7 and 8 and
//   every number outside 1 to 6 never get a diagram.
// - TDefinedGraphParam: a diagram's kind, stored by display name.
// - TDoBasicGraph / TDoBasicGraphObject: a diagram (a name and a kind) and a
//   figure (one tab of a diagram window with its data filter).
// - TOBasicGraph / TOBasicGraphObject: a diagram holding a stored list of
//   figures, and a figure of such a list knowing its diagram.
//
// Two slots reach the windows without the model including a window header:
// the opener (set by the diagram windows' library) and the released hook,
// called with every diagram just before the registry lets it go, so that a
// window on it closes or rebinds before the diagram is destroyed.

#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TSampleId;

namespace graph_ {
class TDoBasicGraph;
}

struct TGraphKind {
    int32_t kind = 0;
    QString name;
    bool defined = false;
};

class TGraphKindTable {
public:
    TGraphKindTable();

    void Build();
    void AddKind(int32_t kind, const QString& name, bool defined);

    // Kind 0 and false for a name in no row (compared exactly).
    bool FindKindByName(const QString& name, int32_t& kind) const;
    // "未定義" and false for a number without a row.
    bool GetKindName(int32_t kind, QString& name) const;
    // The defined kinds in table order; their count.
    int GetDefinedKinds(std::vector<int32_t>& kinds) const;
    // A new diagram of the kind, registered nowhere; empty for a kind
    // without a maker and when the kind's class refuses to be made.
    std::shared_ptr<graph_::TDoBasicGraph> CreateGraph(int32_t kind) const;
    // The window of the diagram's kind through the opener slot; false
    // outside kinds 1 to 6 and while no opener is set.
    bool ShowDiagramWindow(QObject* owner, graph_::TDoBasicGraph* diagram) const;

    int GetCount() const { return static_cast<int>(kinds_.size()); }
    const TGraphKind& GetKind(int index) const { return kinds_[static_cast<size_t>(index)]; }

private:
    std::vector<TGraphKind> kinds_;
};

namespace graph_ {

using TDiagramMaker = std::function<std::shared_ptr<TDoBasicGraph>()>;
// An empty maker removes the kind's entry. Kinds outside 1 to 6 are ignored.
void RegisterDiagramMaker(int32_t kind, TDiagramMaker maker);
void ClearDiagramMakers();

using TDiagramWindowOpener = std::function<bool(QObject* owner, TDoBasicGraph* diagram)>;
void SetDiagramWindowOpener(TDiagramWindowOpener opener);

using TDiagramReleasedHook = std::function<void(TDoBasicGraph* diagram)>;
void SetDiagramReleasedHook(TDiagramReleasedHook hook);
// Calls the hook (when set) with the diagram; nothing for null.
void NotifyDiagramReleased(TDoBasicGraph* diagram);

// The kind of a diagram, stored by its display name (through the current
// document's kind table, or a built one while the document has no diagram
// registry).
class TDefinedGraphParam : public quarn::param::TBasicParam {
public:
    TDefinedGraphParam(const QString& key, int32_t kind) : TBasicParam(key), kind_(kind) {}
    TDefinedGraphParam(const TDefinedGraphParam&) = default;
    TDefinedGraphParam& operator=(const TDefinedGraphParam&) = default;
    ~TDefinedGraphParam() override;

    bool LoadJson(quarn::TJsonObject* object, bool demanded) override;
    bool LoadJsonValue(quarn::TBasicJsonObject* value) override;
    bool SaveJson(quarn::TJsonObject* object) override;
    bool SaveJsonValue(quarn::TBasicJsonArray* container) override;
    bool Load(quarn::TXmlNode* parent, bool demanded) override;
    bool LoadNode(quarn::TXmlNode* element) override;
    bool Save(quarn::TXmlNode* parent) override;

    int32_t GetValue() const { return kind_; }
    void SetValue(int32_t kind) { kind_ = kind; }

private:
    int32_t kind_;
};

class TDoBasicGraphObject;

class TDoBasicGraph : public TBasicParamedData {
public:
    TDoBasicGraph(const QString& elementName, const QString& name, int32_t kind);
    TDoBasicGraph(const TDoBasicGraph& source);
    TDoBasicGraph& operator=(const TDoBasicGraph&) = delete;
    ~TDoBasicGraph() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    // A new figure of this diagram read from an element of "graph_objects";
    // null when it cannot be read.
    virtual std::shared_ptr<TDoBasicGraphObject> ReadObject(quarn::TXmlNode* element) = 0;
    virtual std::shared_ptr<TDoBasicGraph> Clone() const = 0;
    virtual void RefreshAll() = 0;
    virtual void ApplyIdChanges(const std::vector<int32_t>& ids) = 0;
    virtual void ReloadAll() = 0;
    // Kind 3 (removed) reloads every figure; other kinds change nothing.
    virtual void OnGroupChanged(int kind, int32_t id);
    virtual void OnSiteChanged(int kind, int32_t siteId);
    virtual void OnLayerChanged(int kind, int32_t id);
    virtual bool ResolveReferences() = 0;

    const QString& GetName() const { return name_.GetValue(); }
    void SetName(const QString& name) { name_ = name; }
    int32_t GetGraphType() const { return kind_.GetValue(); }
    void SetGraphType(int32_t kind) { kind_.SetValue(kind); }

private:
    quarn::param::TParam<QString> name_;
    TDefinedGraphParam kind_;
};

class TDoBasicGraphObject : public TBasicIdParamedData {
public:
    TDoBasicGraphObject(const QString& elementName, const QString& tag = QString());
    TDoBasicGraphObject(const TDoBasicGraphObject& source);
    TDoBasicGraphObject& operator=(const TDoBasicGraphObject&) = delete;
    ~TDoBasicGraphObject() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    virtual bool AcceptSample(TSampleId* sample);
    virtual bool AcceptSampleId(int32_t sampleId);
    virtual bool AcceptDepthRange(int32_t siteId, const quarn::TDepth& top, const quarn::TDepth& bottom);
    virtual std::shared_ptr<TDoBasicGraphObject> Clone(TDoBasicGraph* owner) const = 0;
    virtual void Refresh() = 0;
    virtual void Reload() = 0;
    virtual int GetDataCount() const = 0;
    // True when the item's flag changed.
    virtual bool SetDataEnabled(int index, bool enabled) = 0;

    quarn::param::TParam<QString> name;
    quarn::param::TParam<QString> sheet_tab;
    quarn::param::TParam<bool> choose;
    quarn::param::TParam<bool> draw_disable;
    TReferenceId group;
    TReferenceIds layers;
    TReferenceIds sites;

protected:
    // The seven keys in order, and their read; each stops at the first
    // failure. With required false a missing "group", "layers" or "sites"
    // keeps the filter as it is (files written before the figure stored
    // them).
    bool WriteFilterXml(quarn::TXmlNode* element);
    bool ReadFilterXml(quarn::TXmlNode* element, bool required);

private:
    // The data-set test of the filters: true when the figure's data set is
    // unset, gone, the whole-data set or holds the site.
    bool GroupAccepts(int32_t siteId);
};

class TOBasicGraphObject;

class TOBasicGraph : public TDoBasicGraph {
public:
    TOBasicGraph(const QString& elementName, const QString& name, int32_t kind);
    TOBasicGraph(const TOBasicGraph& source);
    ~TOBasicGraph() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    void RefreshAll() override;
    void ReloadAll() override;
    virtual void ClearObjects();

    int GetObjectCount() const { return static_cast<int>(objects_.size()); }
    TOBasicGraphObject* GetObject(int index) const { return objects_[static_cast<size_t>(index)].get(); }
    void AddObject(std::shared_ptr<TOBasicGraphObject> object);
    // Puts the figure before the one at index (figures from there on move up
    // by one); an index past the end appends, a negative one inserts first.
    void InsertObject(int index, std::shared_ptr<TOBasicGraphObject> object);
    void DeleteObject(int index);

private:
    std::vector<std::shared_ptr<TOBasicGraphObject>> objects_;
};

class TOBasicGraphObject : public TDoBasicGraphObject {
public:
    TOBasicGraphObject(TDoBasicGraph* owner, const QString& elementName, const QString& tag = QString());
    TOBasicGraphObject(TDoBasicGraph* owner, const TOBasicGraphObject& source);
    ~TOBasicGraphObject() override;

    TOBasicGraph* GetOwner() const { return owner_; }

private:
    TOBasicGraph* owner_;
};

} // namespace graph_
