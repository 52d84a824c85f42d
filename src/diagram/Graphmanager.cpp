/*
 * Keeps a document's diagrams as one ordered list and carries it to and from the archive. Loading
 * reads the list rows, then turns a row into a diagram by its stored kind name: kind table, maker,
 * then the diagram's own XML reader. Saving goes the other way, with entry names worked out from
 * the list order and the list entry written last. Diagrams leave the list through Release, which
 * announces them before dropping the pointers.
 */
#include "diagram/Graphmanager.h"

#include "dataio/Xmldocument.h"
#include "diagram/Depthdiagramdata.h"
#include "diagram/Dispersiondiagramdata.h"
#include "document/Datamanager.h"
#include "document/Listfile.h"

#include <QHash>
#include <algorithm>

namespace {

// The closing slash lets the warnings join folder and file name directly: "%1%2" gives
// "graph/_graph_list.xml".
const QString kFolder = QStringLiteral("graph/");
const QString kListName = QStringLiteral("_graph_list.xml");
const QString kPlural = QStringLiteral("graphs");
const QString kSingular = QStringLiteral("graph");

// The element name a new diagram of kinds 1 and 2 must bear.
QString ExpectedElementName(int32_t kind)
{
    if (kind == 1)
        return QStringLiteral("dispersion_diagram");
    if (kind == 2)
        return QStringLiteral("depth_diagram");
    return QString();
}

} // namespace

TGraphManager::TGraphManager(TDataManager* owner) : owner_(owner) {}

// A diagram whose Clone gives null is left out, so later ones move up a place. The source's load
// warnings are not carried over.
TGraphManager::TGraphManager(TDataManager* owner, const TGraphManager& source) : owner_(owner)
{
    for (const auto& graph : source.graphs_) {
        if (auto clone = graph->Clone())
            graphs_.push_back(std::move(clone));
    }
}

TGraphManager::~TGraphManager()
{
    Release(graphs_);
}

std::shared_ptr<TGraphRegistry> TGraphManager::Clone(TDataManager* owner) const
{
    return std::make_shared<TGraphManager>(owner, *this);
}

// Two passes: the hook hears of the whole list while every diagram in it still exists, and only
// then do the pointers go. A diagram whose shared pointer is also held elsewhere, say from
// FindByKind, lives on.
void TGraphManager::Release(std::vector<std::shared_ptr<graph_::TDoBasicGraph>>& list)
{
    for (const auto& graph : list)
        graph_::NotifyDiagramReleased(graph.get());
    // Released last first, so that a figure never outlives the diagrams
    // listed after it.
    while (!list.empty())
        list.pop_back();
}

void TGraphManager::Clear()
{
    Release(graphs_);
}

bool TGraphManager::Load()
{
    std::vector<TListFileItem> items;
    std::vector<int> passedOver;
    // The rows go into a local list first, so a failed read leaves the diagrams and the former
    // warnings untouched. Past this point the result is true even if not one row yields a diagram.
    if (!owner_ || !ReadListFile(owner_, kFolder, kListName, kPlural, kSingular, items, &passedOver))
        return false;
    Release(graphs_);
    loadWarnings_.clear();
    for (int position : passedOver)
        loadWarnings_.append(
            QStringLiteral("%1%2 の %3 番目の図は filename または root_name がないため読み飛ばしました")
                .arg(kFolder, kListName, QString::number(position)));
    for (const TListFileItem& item : items) {
        QStringList unreadable;
        QString name;
        if (auto graph = LoadGraphFile(item.fileName, item.rootName, &unreadable, &name))
            graphs_.push_back(std::move(graph));
        else if (!unreadable.isEmpty())
            loadWarnings_.append(
                QStringLiteral("%1%2 (%3) の図「%4」は %5 の値を読み取れないため読み飛ばしました")
                    .arg(kFolder, item.fileName, item.rootName, name, unreadable.join(QStringLiteral("、"))));
        else
            loadWarnings_.append(QStringLiteral("%1%2 (%3) を図として読み込めないため読み飛ばしました")
                                     .arg(kFolder, item.fileName, item.rootName));
    }
    return true;
}

std::shared_ptr<graph_::TDoBasicGraph> TGraphManager::LoadGraphFile(const QString& fileName, const QString& rootName,
                                                                    QStringList* unreadable, QString* name)
{
    if (!owner_)
        return nullptr;
    quarn::TXmlData xml;
    quarn::TXmlNode* top = owner_->ReadXmlEntry(kFolder, fileName, xml, rootName);
    if (!top)
        return nullptr;
    // Read before the steps that can refuse the diagram, so that a warning can still name it;
    // without a "name" element the name is empty.
    if (name) {
        quarn::TXmlNode* nameNode = top->FindChild(QStringLiteral("name"));
        *name = nameNode ? nameNode->text : QString();
    }
    // The diagram's reader notes the values that did not read; the guard
    // here keeps the notes until they are handed on.
    const quarn::param::TStrictReading strict;
    // Runs only when LoadElement fails. The earlier exits leave the caller's list as it was, and
    // Load then gives its general warning.
    const auto hand = [&] {
        if (unreadable)
            *unreadable = strict.Unreadable();
    };
    quarn::TXmlNode* typeNode = top->FindChild(QStringLiteral("graph_type"));
    if (!typeNode)
        return nullptr;
    int32_t kind = 0;
    // An unknown name leaves kind at 0, for which CreateByKind gives null. "深度分布図" gives 2 and so
    // the maker registered for 2.
    kinds_.FindKindByName(typeNode->text, kind);
    std::shared_ptr<graph_::TDoBasicGraph> graph = CreateByKind(kind);
    if (!graph)
        return nullptr;
    if (!graph->LoadElement(top)) {
        hand();
        return nullptr;
    }
    return graph;
}

void TGraphManager::ResolveReferences()
{
    for (const auto& graph : graphs_)
        graph->ResolveReferences();
}

// Example: elements dispersion_diagram, depth_diagram, dispersion_diagram give
// dispersion_diagram.xml, depth_diagram.xml, dispersion_diagram_2.xml. The names hang on the
// order, so after SetOrder the same diagram can be saved under another entry.
QStringList TGraphManager::EntryNames() const
{
    QStringList names;
    QHash<QString, int> seen;
    for (const auto& graph : graphs_) {
        const QString& element = graph->GetElementName();
        const int count = ++seen[element];
        names.append(count == 1 ? element + QStringLiteral(".xml")
                                : QStringLiteral("%1_%2.xml").arg(element, QString::number(count)));
    }
    return names;
}

// Stops at the first failure, with the entries before it already handed to the owner. The list
// entry comes last, so it is written only when every diagram has been.
bool TGraphManager::Save()
{
    if (!owner_)
        return false;
    const QStringList names = EntryNames();
    std::vector<TListFileItem> rows;
    for (size_t i = 0; i < graphs_.size(); ++i) {
        graph_::TDoBasicGraph* graph = graphs_[i].get();
        quarn::TXmlData xml(true);
        if (!graph->Save(xml.GetRoot()))
            return false;
        const QString& fileName = names[static_cast<int>(i)];
        if (!owner_->WriteXmlEntry(kFolder, fileName, xml))
            return false;
        rows.push_back(TListFileItem{fileName, graph->GetElementName()});
    }
    return WriteListFile(owner_, kFolder, kListName, kPlural, kSingular, rows);
}

void TGraphManager::ApplyIdChanges(const std::vector<int32_t>& ids)
{
    for (const auto& graph : graphs_)
        graph->ApplyIdChanges(ids);
}

void TGraphManager::OnSiteChanged(int kind, int32_t siteId)
{
    for (const auto& graph : graphs_)
        graph->OnSiteChanged(kind, siteId);
}

graph_::TDoBasicGraph* TGraphManager::FindByName(const QString& name) const
{
    for (const auto& graph : graphs_) {
        if (graph->GetName() == name)
            return graph.get();
    }
    return nullptr;
}

std::shared_ptr<graph_::TDoBasicGraph> TGraphManager::FindByKind(int32_t kind) const
{
    for (const auto& graph : graphs_) {
        if (graph->GetGraphType() == kind)
            return graph;
    }
    return nullptr;
}

int TGraphManager::IndexOf(const graph_::TDoBasicGraph* diagram) const
{
    for (size_t i = 0; i < graphs_.size(); ++i) {
        if (graphs_[i].get() == diagram)
            return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<graph_::TDoBasicGraph> TGraphManager::CreateByKind(int32_t kind) const
{
    return kinds_.CreateGraph(kind);
}

graph_::TDoBasicGraph* TGraphManager::FindOrAddGraphOfKind(int32_t kind)
{
    if (auto found = FindByKind(kind))
        return found.get();
    auto graph = CreateByKind(kind);
    if (!graph)
        return nullptr;
    graphs_.push_back(graph);
    return graph.get();
}

graph_::TDoBasicGraph* TGraphManager::AddNamedDiagram(int32_t kind, const QString& name)
{
    const QString expected = ExpectedElementName(kind);
    if (expected.isEmpty() || FindByName(name))
        return nullptr;
    auto graph = CreateByKind(kind);
    // Makers can be swapped through RegisterDiagramMaker, so the product is checked before it
    // enters the list; its element name later becomes the file name in EntryNames.
    if (!graph || graph->GetElementName() != expected)
        return nullptr;
    graph->SetName(name);
    graphs_.push_back(graph);
    return graph.get();
}

graph_::TDispersionDiagram* TGraphManager::AddDispersionDiagram(const QString& name)
{
    if (FindByName(name))
        return nullptr;
    // The cast gives null if the maker registered for kind 1 makes another class; the new diagram
    // is then dropped without having entered the list.
    auto graph = std::dynamic_pointer_cast<graph_::TDispersionDiagram>(CreateByKind(1));
    if (!graph)
        return nullptr;
    graph->SetName(name);
    graphs_.push_back(graph);
    return graph.get();
}

graph_::TDepthDiagram* TGraphManager::AddDepthDiagram(const QString& name)
{
    if (FindByName(name))
        return nullptr;
    auto graph = std::dynamic_pointer_cast<graph_::TDepthDiagram>(CreateByKind(2));
    if (!graph)
        return nullptr;
    graph->SetName(name);
    graphs_.push_back(graph);
    return graph.get();
}

// Example: the list A, B, A and the names A, C, A keep both A diagrams in their old relative
// order; C matches nothing and B is released. Places are marked as taken, not names, so a repeated
// name reaches the second diagram.
void TGraphManager::SetOrder(const QStringList& names)
{
    std::vector<std::shared_ptr<graph_::TDoBasicGraph>> ordered;
    std::vector<bool> taken(graphs_.size(), false);
    for (const QString& name : names) {
        for (size_t i = 0; i < graphs_.size(); ++i) {
            if (!taken[i] && graphs_[i]->GetName() == name) {
                taken[i] = true;
                ordered.push_back(graphs_[i]);
                break;
            }
        }
    }
    std::vector<std::shared_ptr<graph_::TDoBasicGraph>> dropped;
    for (size_t i = 0; i < graphs_.size(); ++i) {
        if (!taken[i])
            dropped.push_back(graphs_[i]);
    }
    // The new order is in place before the hook runs, so a hook that asks the registry no longer
    // finds the dropped diagrams.
    graphs_ = std::move(ordered);
    Release(dropped);
}

QString TGraphManager::GetGraphName(int index) const
{
    if (index < 0 || index >= GetCount())
        return QString();
    return graphs_[static_cast<size_t>(index)]->GetName();
}

int32_t TGraphManager::GetGraphType(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    return graphs_[static_cast<size_t>(index)]->GetGraphType();
}

TGraphManager* GetCurrentGraphManager()
{
    return GetGraphManager(GetCurrentDataManager());
}

// Null too when the document's registry is missing or is not a TGraphManager, so callers need to
// test the result.
TGraphManager* GetGraphManager(TDataManager* document)
{
    return document ? dynamic_cast<TGraphManager*>(document->GetGraphRegistry()) : nullptr;
}
