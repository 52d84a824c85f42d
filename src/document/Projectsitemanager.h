#pragma once
// The projects and sites of a document, in two ordered lists (the order of
// insertion, of the file, or of the source of a copy). It always starts with
// one unnamed project. Stored as the archive entry "project_site.xml":
//
//   project_site > projects > project*  (Project.h)
//                > sites > site*        (Site.h)
//
// Look-ups are linear, the first match wins, and hand out plain pointers
// that stay valid while the object is in the registry.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDataManager;
class TProject;
class TSite;

class TProjectSiteManager {
public:
    // One unnamed project, no site.
    explicit TProjectSiteManager(TDataManager* owner);
    // New objects with the source's ids, names and order.
    TProjectSiteManager(TDataManager* owner, const TProjectSiteManager& source);
    TProjectSiteManager(const TProjectSiteManager&) = delete;
    TProjectSiteManager& operator=(const TProjectSiteManager&) = delete;
    ~TProjectSiteManager();

    TDataManager* GetOwner() const { return owner_; }
    void SetOwner(TDataManager* owner) { owner_ = owner; }

    // Both lists emptied, then one new unnamed project.
    void Clear();
    bool ReadXml();
    bool WriteXml();

    TProject* AddProject();
    int GetProjectCount() const { return static_cast<int>(projects_.size()); }
    TProject* GetProject(int index) const { return projects_[static_cast<size_t>(index)].get(); }
    // Null for the undefined id.
    TProject* FindProject(int32_t projectId) const;
    TProject* FindProjectByName(const QString& name) const;

    // A new site at the end: its project id set, listed by its project (when
    // it exists) and by the whole data set (when there is one). Null when no
    // site could be made.
    TSite* AddSite(int32_t projectId);
    TSite* FindSite(int32_t siteId) const;
    TSite* FindSiteByName(int32_t projectId, const QString& name) const;
    int GetSiteCount() const { return static_cast<int>(sites_.size()); }
    TSite* GetSite(int index) const { return sites_[static_cast<size_t>(index)].get(); }
    // The site order: a listed site comes before a later one and before an
    // unlisted id; false for the same id and for two unlisted ids (so that
    // rows sorted with it are in a strict weak order).
    bool IsSiteBefore(int32_t a, int32_t b) const;
    // Whether some site is a boring.
    bool HasSiteOfType(int32_t type) const;

    // The site (project) and what hangs on it, with its record of delivered
    // files; nothing for an unknown or undefined id.
    void DeleteSite(int32_t siteId);
    void DeleteProject(int32_t projectId);

private:
    void DeleteDataOfSite(TSite* site);

    TDataManager* owner_;
    std::vector<std::shared_ptr<TProject>> projects_;
    std::vector<std::shared_ptr<TSite>> sites_;
};
