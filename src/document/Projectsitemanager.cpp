#include "document/Projectsitemanager.h"

#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Listrelease.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectformat.h"
#include "document/Registryseam.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "platform/Documentchanging.h"
#include "platform/Textutil.h"
#include "values/Numeric.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace {

QString storedText(quarn::TXmlNode* element, const QString& name)
{
    const quarn::TXmlNode* child = element->FindChild(name);
    return child ? quarn::platform::trimControl(child->text) : QString();
}

// The site ids as the file stores them, before the id registry settles
// them: one used by two sites, or one that is no positive number, leaves
// the relations to fail later with nothing but renumbered ids to show. An
// id that is no number at all is the strict reading's to name.
QStringList storedSiteIdContradictions(quarn::TXmlNode* top)
{
    QStringList found;
    quarn::TXmlNode* list = top->FindChild(QStringLiteral("sites"));
    if (!list)
        return found;
    std::unordered_map<int32_t, QString> nameById;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* element = list->GetChild(i);
        if (element->kind != quarn::XmlKindElement || element->name != QStringLiteral("site"))
            continue;
        const QString text = storedText(element, QStringLiteral("id"));
        const std::optional<int32_t> id = quarn::platform::toInt32(text);
        if (!id)
            continue;
        const QString name = storedText(element, QStringLiteral("name"));
        if (*id <= 0) {
            found.append(
                QStringLiteral("地点「%1」の番号が %2 です(地点の番号は 1 以上でなければなりません)").arg(name, text));
            continue;
        }
        const auto [at, first] = nameById.try_emplace(*id, name);
        if (!first)
            found.append(
                QStringLiteral("地点の番号 %1 が二つの地点「%2」と「%3」に使われています").arg(text, at->second, name));
    }
    return found;
}

} // namespace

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
    DropNameIndex();
    NoteSiteLayersChanged(nullptr);
    ReleaseAll(sites_);
    ReleaseAll(projects_);
}

void TProjectSiteManager::Clear()
{
    DropNameIndex();
    NoteSiteLayersChanged(nullptr);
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
    // The form of the whole file: which checks its opening still needs.
    owner_->SetStoredFormat(ProjectFormatOfText(top->attributes.GetValue(ProjectFormatAttribute())));
    DropNameIndex();
    NoteSiteLayersChanged(nullptr);
    ReleaseAll(sites_);
    ReleaseAll(projects_);
    idContradictions_ = storedSiteIdContradictions(top);
    return ReadProjects(top) && ReadSites(top) && CheckRelations();
}

void TProjectSiteManager::NoteIdContradiction(const QString& text)
{
    if (!idContradictions_.contains(text))
        idContradictions_.append(text);
}

bool TProjectSiteManager::refuseRelations(const QString& found)
{
    if (idContradictions_.isEmpty())
        return quarn::AddErrorMessage(found);
    for (const QString& text : idContradictions_)
        quarn::AddErrorMessage(text);
    return false;
}

namespace {

// The elements named name among the children of the first child listName of
// top, in file order; none without that child.
std::vector<quarn::TXmlNode*> listedElements(quarn::TXmlNode* top, const QString& listName, const QString& name)
{
    std::vector<quarn::TXmlNode*> elements;
    quarn::TXmlNode* list = top->FindChild(listName);
    if (!list)
        return elements;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* element = list->GetChild(i);
        if (element->kind == quarn::XmlKindElement && element->name == name)
            elements.push_back(element);
    }
    return elements;
}

} // namespace

bool TProjectSiteManager::ReadProjects(quarn::TXmlNode* top)
{
    for (quarn::TXmlNode* element : listedElements(top, QStringLiteral("projects"), QStringLiteral("project"))) {
        auto project = std::make_shared<TProject>();
        if (!project->LoadElement(element))
            return quarn::AddErrorMessage(
                QStringLiteral("プロジェクトファイルの project_site.xml のプロジェクト「%1」を読み込めません")
                    .arg(storedText(element, QStringLiteral("name"))));
        projects_.push_back(std::move(project));
    }
    return true;
}

bool TProjectSiteManager::ReadSites(quarn::TXmlNode* top)
{
    for (quarn::TXmlNode* element : listedElements(top, QStringLiteral("sites"), QStringLiteral("site"))) {
        auto site = std::make_shared<TSite>();
        if (!site->LoadElement(element))
            return quarn::AddErrorMessage(
                QStringLiteral("プロジェクトファイルの project_site.xml の地点「%1」を読み込めません")
                    .arg(storedText(element, QStringLiteral("name"))));
        sites_.push_back(std::move(site));
    }
    return true;
}

bool TProjectSiteManager::CheckRelations()
{
    // The first object of each id, as the linear look-ups would find it, so
    // that a file of many sites is checked in one pass.
    std::unordered_map<int32_t, TSite*> siteById;
    for (const auto& site : sites_)
        siteById.try_emplace(site->GetId(), site.get());
    std::unordered_map<int32_t, TProject*> projectById;
    for (const auto& project : projects_)
        projectById.try_emplace(project->GetId(), project.get());

    // Every listed site exists and names the project that lists it.
    std::unordered_map<const TProject*, std::unordered_set<int32_t>> listed;
    for (const auto& project : projects_) {
        std::unordered_set<int32_t>& ids = listed[project.get()];
        const TReferenceIds& list = project->GetSites();
        for (int i = 0; i < list.GetCount(); ++i) {
            const int32_t siteId = list.GetIdAt(i);
            auto found = siteById.find(siteId);
            if (found == siteById.end() || found->second->GetProjectId() != project->GetId())
                return refuseRelations(
                    QStringLiteral(
                        "プロジェクト「%1」の地点一覧にある地点の番号 %2 の地点が、このプロジェクトにありません")
                        .arg(project->GetName())
                        .arg(siteId));
            ids.insert(siteId);
        }
    }
    // Every site's project exists; a project that does not list its site
    // gets it at the end of its list. A site stored without a usable id has
    // none until the load ends: the check after the load lists it then.
    for (const auto& site : sites_) {
        auto found = projectById.find(site->GetProjectId());
        if (quarn::IsNoValue(site->GetProjectId()) || found == projectById.end())
            return refuseRelations(QStringLiteral("地点「%1」の属するプロジェクトがありません").arg(site->GetName()));
        if (site->GetId() > 0 && listed[found->second].insert(site->GetId()).second)
            found->second->GetSites().AddObject(site.get());
    }
    return true;
}

bool TProjectSiteManager::WriteXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml(true);
    quarn::TXmlNode* top = xml.GetRoot()->AddChild(QStringLiteral("project_site"));
    top->attributes.SetValue(ProjectFormatAttribute(), ProjectFormatText(ProjectFormatWritten));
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

TProject* TProjectSiteManager::FindProjectByFoldedName(const QString& name) const
{
    if (TProject* exact = FindProjectByName(name))
        return exact;
    const QString folded = quarn::platform::nameKey(name);
    for (const auto& project : projects_) {
        if (quarn::platform::nameKey(project->GetName()) == folded)
            return project.get();
    }
    return nullptr;
}

TProject* TProjectSiteManager::FindUnnamedProject() const
{
    for (const auto& project : projects_) {
        if (project->GetName().isEmpty())
            return project.get();
    }
    return nullptr;
}

TProject* TProjectSiteManager::FindOrAddUnnamedProject()
{
    if (TProject* project = FindUnnamedProject())
        return project;
    return AddProject();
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
    // Samples already made for the id now find their site.
    NoteSiteLayersChanged(site.get());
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
    if (lookupDepth_ > 0) {
        const auto found = lookup_.find(siteId);
        return found == lookup_.end() ? nullptr : found->second;
    }
    const int index = FindSiteIndex(siteId);
    return index < 0 ? nullptr : sites_[static_cast<size_t>(index)].get();
}

int TProjectSiteManager::FindSiteIndex(int32_t siteId) const
{
    if (quarn::IsNoValue(siteId))
        return -1;
    const bool stale = !siteIndexValid_ || siteIndexIdChanges_ != IdChangeCount() || siteIndexSites_ > sites_.size();
    if (stale && walkedAt_ != IdChangeCount()) {
        // Ids change between look-ups (as while a file is read): a walk
        // answers, as it did before there was an index, and the index is
        // made at the next look-up with no change between.
        walkedAt_ = IdChangeCount();
        for (size_t i = 0; i < sites_.size(); ++i)
            if (sites_[i]->GetId() == siteId)
                return static_cast<int>(i);
        return -1;
    }
    SyncSiteIndex();
    const auto found = sitePositions_.find(siteId);
    return found == sitePositions_.end() ? -1 : static_cast<int>(found->second);
}

void TProjectSiteManager::SyncSiteIndex() const
{
    if (!siteIndexValid_ || siteIndexIdChanges_ != IdChangeCount() || siteIndexSites_ > sites_.size()) {
        sitePositions_.clear();
        sitePositions_.reserve(sites_.size());
        siteIndexSites_ = 0;
        siteIndexIdChanges_ = IdChangeCount();
        siteIndexValid_ = true;
        siteIdsRepeat_ = false;
        static uint64_t stamps = 0;
        siteIndexStamp_ = ++stamps;
    }
    // The first site of an id wins, as in a walk of the list.
    for (; siteIndexSites_ < sites_.size(); ++siteIndexSites_)
        if (!sitePositions_.emplace(sites_[siteIndexSites_]->GetId(), siteIndexSites_).second)
            siteIdsRepeat_ = true;
}

bool TProjectSiteManager::HasRepeatedSiteIds() const
{
    SyncSiteIndex();
    return siteIdsRepeat_;
}

uint64_t TProjectSiteManager::GetPositionStamp() const
{
    SyncSiteIndex();
    return siteIndexStamp_;
}

void TProjectSiteManager::BeginSiteLookup() const
{
    if (lookupDepth_++ > 0)
        return;
    lookup_.clear();
    lookup_.reserve(sites_.size());
    // The first site of an id wins, as in the walk of the list.
    for (const auto& site : sites_)
        lookup_.emplace(site->GetId(), site.get());
}

void TProjectSiteManager::EndSiteLookup() const
{
    if (lookupDepth_ > 0 && --lookupDepth_ == 0)
        lookup_.clear();
}

TSite* TProjectSiteManager::FindSiteByName(int32_t projectId, const QString& name) const
{
    SyncNameIndex();
    const auto found = byName_.constFind(quarn::platform::nameKey(name));
    if (found == byName_.constEnd())
        return nullptr;
    for (const TSite* site : found.value()) {
        if (site->GetProjectId() == projectId && site->GetName() == name)
            return const_cast<TSite*>(site);
    }
    return nullptr;
}

TSite* TProjectSiteManager::FindSiteByFoldedName(int32_t projectId, const QString& name) const
{
    if (TSite* exact = FindSiteByName(projectId, name))
        return exact;
    const auto found = byName_.constFind(quarn::platform::nameKey(name));
    if (found == byName_.constEnd())
        return nullptr;
    for (const TSite* site : found.value()) {
        if (site->GetProjectId() == projectId)
            return const_cast<TSite*>(site);
    }
    return nullptr;
}

void TProjectSiteManager::SyncNameIndex() const
{
    auto place = [this](const TSite* site, size_t position) {
        std::vector<const TSite*>& bucket = byName_[quarn::platform::nameKey(site->GetName())];
        // Positions rise along each bucket, so the list's first of a name
        // comes first.
        auto at = std::partition_point(bucket.begin(), bucket.end(), [this, position](const TSite* other) {
            return nameOf_.at(other).position < position;
        });
        bucket.insert(at, site);
        nameOf_[site] = TNameEntry{site->GetName(), position};
    };
    std::vector<const TSite*> renamed;
    if (!nameIndexValid_ || nameIndexSites_ > sites_.size() || !SitesRenamedSince(nameIndexRenamesAt_, renamed)) {
        byName_.clear();
        nameOf_.clear();
        nameOf_.reserve(sites_.size());
        for (size_t i = 0; i < sites_.size(); ++i)
            place(sites_[i].get(), i);
        nameIndexValid_ = true;
        nameIndexSites_ = sites_.size();
        nameIndexRenamesAt_ = SiteRenameCount();
        return;
    }
    for (size_t i = nameIndexSites_; i < sites_.size(); ++i)
        place(sites_[i].get(), i);
    nameIndexSites_ = sites_.size();
    for (const TSite* site : renamed) {
        const auto it = nameOf_.find(site);
        // A site of another list, or one gone (its address only compared).
        if (it == nameOf_.end() || it->second.name == site->GetName())
            continue;
        const size_t position = it->second.position;
        auto bucket = byName_.find(quarn::platform::nameKey(it->second.name));
        if (bucket != byName_.end()) {
            std::vector<const TSite*>& sites = bucket.value();
            sites.erase(std::remove(sites.begin(), sites.end(), site), sites.end());
            if (sites.empty())
                byName_.erase(bucket);
        }
        place(site, position);
    }
    nameIndexRenamesAt_ = SiteRenameCount();
}

void TProjectSiteManager::CollectSitesOfProject(int32_t projectId, std::vector<TSite*>& sites) const
{
    sites.clear();
    for (const auto& site : sites_) {
        if (site->GetProjectId() == projectId)
            sites.push_back(site.get());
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
    // Neither is listed: neither comes first.
    return false;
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
    if (TSampleIdManager* samples = owner_->GetSampleIdManager())
        samples->DeleteSamplesOfSite(id);
    owner_->NotifySiteChanged(3, id);
}

void TProjectSiteManager::DeleteSite(int32_t siteId)
{
    // The site is held here while what hangs on it goes, whatever the
    // reactions do to the list.
    std::shared_ptr<TSite> site;
    if (TSite* found = FindSite(siteId)) {
        for (const auto& held : sites_) {
            if (held.get() == found) {
                site = held;
                break;
            }
        }
    }
    if (!site)
        return;
    if (owner_)
        owner_->NotifyChanging(quarn::platform::TDocumentChange::DeletingSite, siteId);
    const int32_t projectId = site->GetProjectId();
    DeleteDataOfSite(site.get());
    if (owner_) {
        if (original::TProject* record = owner_->GetOriginalManager()->FindProject(projectId))
            record->RemoveSite(siteId);
    }
    TProject* project = FindProject(projectId);
    // The site leaves the list before it is destroyed: reactions to its
    // release may walk the list.
    auto it = std::find(sites_.begin(), sites_.end(), site);
    if (it != sites_.end()) {
        DropNameIndex();
        NoteSiteLayersChanged(nullptr);
        sites_.erase(it);
    }
    site.reset();
    if (project && FindProject(projectId) == project)
        project->GetSites().RemoveInvalid();
}

void TProjectSiteManager::DeleteSitesOfProject(TProject* project)
{
    const int32_t projectId = project->GetId();
    // A copy is walked: the notices of the deletions may reach code that
    // looks at the list.
    const std::vector<std::shared_ptr<TSite>> scanned = sites_;
    std::unordered_set<const TSite*> removed;
    for (const auto& site : scanned) {
        if (site->GetProjectId() == projectId) {
            if (owner_)
                owner_->NotifyChanging(quarn::platform::TDocumentChange::DeletingSite, site->GetId());
            DeleteDataOfSite(site.get());
            removed.insert(site.get());
        }
    }
    if (removed.empty())
        return;
    std::vector<std::shared_ptr<TSite>> kept;
    std::vector<std::shared_ptr<TSite>> gone;
    kept.reserve(sites_.size());
    for (auto& site : sites_) {
        if (removed.count(site.get()))
            gone.push_back(std::move(site));
        else
            kept.push_back(std::move(site));
    }
    DropNameIndex();
    NoteSiteLayersChanged(nullptr);
    sites_.swap(kept);
    // The removed sites go here, outside the list, and in site order.
    std::reverse(gone.begin(), gone.end());
    ReleaseAll(gone);
}

void TProjectSiteManager::DeleteProject(int32_t projectId)
{
    TProject* project = FindProject(projectId);
    if (!project)
        return;
    DeleteSitesOfProject(project);
    if (owner_)
        owner_->GetOriginalManager()->RemoveProject(projectId);
    // The project may have gone meanwhile (a reaction); look again.
    for (auto it = projects_.begin(); it != projects_.end(); ++it) {
        if (it->get() == project) {
            std::shared_ptr<TProject> removed = std::move(*it);
            projects_.erase(it);
            break;
        }
    }
}
