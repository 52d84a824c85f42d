/*
 * Ties a diagram list that holds no diagrams to its document: loading passes on whether the list
 * file could be read and drops the items found, saving writes a list without items. The accessors
 * reach the registry through the document that holds it.
 */
#include "document/Graphmanager.h"

#include "document/Datamanager.h"
#include "document/Listfile.h"

namespace {

const QString kFolder = QStringLiteral("graph/");
const QString kListName = QStringLiteral("_graph_list.xml");

} // namespace

TGraphManager::TGraphManager(TDataManager* owner) : owner_(owner) {}

// The source goes unused, since the owner is the only state and the copy gets its own.
TGraphManager::TGraphManager(TDataManager* owner, const TGraphManager&) : owner_(owner) {}

std::shared_ptr<TGraphRegistry> TGraphManager::Clone(TDataManager* owner) const
{
    return std::make_shared<TGraphManager>(owner, *this);
}

bool TGraphManager::Load()
{
    std::vector<TListFileItem> items;
    return ReadListFile(owner_, kFolder, kListName, QStringLiteral("graphs"), QStringLiteral("graph"), items);
}

bool TGraphManager::Save()
{
    return WriteListFile(owner_, kFolder, kListName, QStringLiteral("graphs"), QStringLiteral("graph"), {});
}

TGraphManager* GetCurrentGraphManager()
{
    return GetGraphManager(GetCurrentDataManager());
}

TGraphManager* GetGraphManager(TDataManager* document)
{
    // A null document, a document without a registry and a registry of another class all give
    // null, so callers must check.
    return document ? dynamic_cast<TGraphManager*>(document->GetGraphRegistry()) : nullptr;
}
