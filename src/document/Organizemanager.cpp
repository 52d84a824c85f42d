/*
 * Acts as a registry with no tests: loading only finds out whether the list entry and its root are
 * there, and saving writes a list with no items. Besides its owner it holds just the settings
 * object, which Clone copies for another document.
 */
#include "document/Organizemanager.h"

#include "document/Datamanager.h"
#include "document/Listfile.h"

namespace {

const QString kFolder = QStringLiteral("organize/");
const QString kListName = QStringLiteral("_organize_list.xml");

} // namespace

void organize::TLaboTestSetting::Reset()
{
    codes_.clear();
}

TOrganizeManager::TOrganizeManager(TDataManager* owner) : owner_(owner) {}

TOrganizeManager::TOrganizeManager(TDataManager* owner, const TOrganizeManager& source)
    : owner_(owner), laboTestSetting_(source.laboTestSetting_)
{
}

std::shared_ptr<TOrganizeRegistry> TOrganizeManager::Clone(TDataManager* owner) const
{
    return std::make_shared<TOrganizeManager>(owner, *this);
}

// Leaves the display settings as they are; ResetLaboTestSetting empties those.
void TOrganizeManager::Clear() {}

bool TOrganizeManager::LoadFromArchive()
{
    std::vector<TListFileItem> items;
    return ReadListFile(owner_, kFolder, kListName, QStringLiteral("tests"), QStringLiteral("test"), items);
}

bool TOrganizeManager::SaveToArchive()
{
    return WriteListFile(owner_, kFolder, kListName, QStringLiteral("tests"), QStringLiteral("test"), {});
}

void TOrganizeManager::BroadcastSiteChanged(int, int32_t) {}

TBasicDocumentTest* TOrganizeManager::GetTest(int) const
{
    return nullptr;
}

bool TOrganizeManager::IsKnownCode(const QString&) const
{
    return false;
}

void TOrganizeManager::DeleteDataOfSite(int32_t) {}

TOrganizeManager* GetCurrentOrganizeManager()
{
    return GetOrganizeManager(GetCurrentDataManager());
}

TOrganizeManager* GetOrganizeManager(TDataManager* document)
{
    // A null document gives null, so the call for the current document needs no check of its own.
    return document ? dynamic_cast<TOrganizeManager*>(document->GetOrganizeRegistry()) : nullptr;
}
