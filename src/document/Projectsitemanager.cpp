#include "document/Projectsitemanager.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Listrelease.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Registryseam.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "values/Numeric.h"

#include <new>

TProjectSiteManager::TProjectSiteManager(TDataManager* owner) : owner_(owner)
{
    Clear();
}

TProjectSiteManager::TProjectSiteManager(TDataManager* owner, const TProjectSiteManager& source) : owner_(owner)
{
    projects_.reserve(source.projects_.size());
    for (const auto& project : source.projects_)
        projects_.push_back(std::make_shared<TProject>(*project));
    sites_.reserve(source.sites_.size());
    for (const auto& site : source.sites_)
        sites_.push_back(std::make_shared<TSite>(*site));
}

TProjectSiteManager::~TProjectSiteManager()
{
    ReleaseAll(sites_);
    ReleaseAll(projects_);
}

void TProjectSiteManager::Clear()
{
    ReleaseAll(sites_);
    ReleaseAll(projects_);
    projects_.push_back(std::make_shared<TProject>());
}

bool TProjectSiteManager::ReadXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml;
    quarn::TXmlNode* top =
        owner_->ReadXmlEntry(QString(), QStringLiteral("project_site.xml"), xml, QStringLiteral("project_site"));
    if (!top)
        return false;
    ReleaseAll(sites_);
    ReleaseAll(projects_);
    if (quarn::TXmlNode* list = top->FindChild(QStringLiteral("projects"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* element = list->GetChild(i);
            if (element->kind != quarn::XmlKindElement || element->name != QStringLiteral("project"))
                continue;
            auto project = std::make_shared<TProject>();
            if (!project->LoadElement(element))
                return false;
            projects_.push_back(std::move(project));
        }
    }
    if (quarn::TXmlNode* list = top->FindChild(QStringLiteral("sites"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* element = list->GetChild(i);
            if (element->kind != quarn::XmlKindElement || element->name != QStringLiteral("site"))
                continue;
            auto site = std::make_shared<TSite>();
            if (!site->LoadElement(element))
                return false;
            sites_.push_back(std::move(site));
        }
    }
    return true;
}

bool TProjectSiteManager::WriteXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml(true);
    quarn::TXmlNode* top = xml.GetRoot()->AddChild(QStringLiteral("project_site"));
    quarn::TXmlNode* projects = top->AddChild(QStringLiteral("projects"));
    for (const auto& project : projects_) {
        if (!project->Save(projects))
            return false;
    }
    quarn::TXmlNode* sites = top->AddChild(QStringLiteral("sites"));
    for (const auto& site : sites_) {
        if (!site->Save(sites))
            return false;
    }
    return owner_->WriteXmlEntry(QString(), QStringLiteral("project_site.xml"), xml);
}

TProject* TProjectSiteManager::AddProject()
{
    projects_.push_back(std::make_shared<TProject>());
    return projects_.back().get();
}

TProject* TProjectSiteManager::FindProject(int32_t projectId) const
{
    if (quarn::IsNoValue(projectId))
        return nullptr;
    for (const auto& project : projects_) {
        if (project->GetId() == projectId)
            return project.get();
    }
    return nullptr;
}

TProject* TProjectSiteManager::FindProjectByName(const QString& name) const
{
    for (const auto& project : projects_) {
        if (project->GetName() == name)
            return project.get();
    }
    return nullptr;
}

TSite* TProjectSiteManager::AddSite(int32_t projectId)
{
    std::shared_ptr<TSite> site;
    try {
        site = std::make_shared<TSite>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    sites_.push_back(site);
    site->SetProjectId(projectId);
    if (TProject* project = FindProject(projectId))
        project->AddSiteId(site->GetId());
    // Without a whole data set the site is listed by its project only.
    if (TGroupManager* groups = owner_ ? owner_->GetGroupManager() : nullptr) {
        if (group::TGroup* whole = groups->GetWholeGroup())
            whole->AddSite(site->GetId());
    }
    return site.get();
}

TSite* TProjectSiteManager::FindSite(int32_t siteId) const
{
    if (quarn::IsNoValue(siteId))
        return nullptr;
    for (const auto& site : sites_) {
        if (site->GetId() == siteId)
            return site.get();
    }
    return nullptr;
}

TSite* TProjectSiteManager::FindSiteByName(int32_t projectId, const QString& name) const
{
    for (const auto& site : sites_) {
        if (site->GetProjectId() == projectId && site->GetName() == name)
            return site.get();
    }
    return nullptr;
}

bool TProjectSiteManager::HasSiteOfType(int32_t type) const
{
    for (const auto& site : sites_) {
        if (static_cast<int32_t>(site->GetType()) == type)
            return true;
    }
    return false;
}

void TProjectSiteManager::DeleteDataOfSite(TSite* site)
{
    if (!owner_ || !site)
        return;
    const int32_t id = site->GetId();
    // The test data first, while the site's samples and rows still tell
    // which values are the site's.
    if (TTestDataManager* testData = owner_->GetTestDataManager())
        testData->RemoveDataOfSite(site);
    if (TOrganizeRegistry* organize = owner_->GetOrganizeRegistry())
        organize->DeleteDataOfSite(id);
    owner_->GetSampleIdManager()->DeleteSamplesOfSite(id);
    owner_->NotifySiteChanged(3, id);
}

void TProjectSiteManager::DeleteSite(int32_t siteId)
{
    TSite* site = FindSite(siteId);
    if (!site)
        return;
    const int32_t projectId = site->GetProjectId();
    DeleteDataOfSite(site);
    if (owner_) {
        if (original::TProject* record = owner_->GetOriginalManager()->FindProject(projectId))
            record->RemoveSite(siteId);
    }
    TProject* project = FindProject(projectId);
    // The site leaves the list before it is destroyed: reactions to its
    // release may walk the list.
    std::shared_ptr<TSite> removed;
    for (auto it = sites_.begin(); it != sites_.end(); ++it) {
        if (it->get() == site) {
            removed = std::move(*it);
            sites_.erase(it);
            break;
        }
    }
    removed.reset();
    if (project)
        project->GetSites().RemoveInvalid();
}

void TProjectSiteManager::DeleteProject(int32_t projectId)
{
    TProject* project = FindProject(projectId);
    if (!project)
        return;
    std::vector<std::shared_ptr<TSite>> kept;
    for (const auto& site : sites_) {
        if (site->GetProjectId() == projectId)
            DeleteDataOfSite(site.get());
        else
            kept.push_back(site);
    }
    if (kept.size() != sites_.size())
        sites_.swap(kept);
    ReleaseAll(kept); // the removed sites go here, outside the list
    if (owner_)
        owner_->GetOriginalManager()->RemoveProject(projectId);
    std::shared_ptr<TProject> removed;
    for (auto it = projects_.begin(); it != projects_.end(); ++it) {
        if (it->get() == project) {
            removed = std::move(*it);
            projects_.erase(it);
            break;
        }
    }
}

bool TProjectSiteManager::IsSiteBefore(int32_t a, int32_t b) const
{
    for (const auto& site : sites_) {
        const int32_t id = site->GetId();
        if (id == b)
            return false;
        if (id == a)
            return true;
    }
    return false;
}
