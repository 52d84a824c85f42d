/*
 * Keeps a calculation registry that holds nothing: it reads its list file without using the items,
 * writes the list back empty, and is reached through the document that owns it.
 */
#include "document/Calcmanager.h"

#include "document/Datamanager.h"
#include "document/Listfile.h"

namespace {

const QString kFolder = QStringLiteral("calc/");
const QString kListName = QStringLiteral("_calc_list.xml");

} // namespace

TCalcManager::TCalcManager(TDataManager* owner) : owner_(owner) {}

TCalcManager::TCalcManager(TDataManager* owner, const TCalcManager&) : owner_(owner) {}

std::shared_ptr<TCalcRegistry> TCalcManager::Clone(TDataManager* owner) const
{
    return std::make_shared<TCalcManager>(owner, *this);
}

bool TCalcManager::LoadAll()
{
    std::vector<TListFileItem> items;
    return ReadListFile(owner_, kFolder, kListName, QStringLiteral("calcs"), QStringLiteral("calc"), items);
}

bool TCalcManager::SaveAll()
{
    return WriteListFile(owner_, kFolder, kListName, QStringLiteral("calcs"), QStringLiteral("calc"), {});
}

TCalcManager* GetCurrentCalcManager()
{
    return GetCalcManager(GetCurrentDataManager());
}

// The document's registry comes from a factory that may supply another class, so the cast answers
// null for one that is not a TCalcManager, as it does for a null document.
TCalcManager* GetCalcManager(TDataManager* document)
{
    return document ? dynamic_cast<TCalcManager*>(document->GetCalcRegistry()) : nullptr;
}
