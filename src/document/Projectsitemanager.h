#pragma once
// The projects and sites of a document, in two ordered lists (the order of
// insertion, of the file, or of the source of a copy). It always starts with
// one unnamed project. Stored as the archive entry "project_site.xml":
//
//   project_site > projects > project*  (Project.h)
//                > sites > site*        (Site.h)
//
// Look-ups find the first match, as a walk of the list would, and hand out
// plain pointers that stay valid while the object is in the registry.
//
// Reading checks that the two relations agree: every id of a project's site
// list names a site of that project, and every site's project exists; a site
// that its project does not list is added to the list (a repair, not an
// error). Deleting a site or a project takes everything that hangs on it
// with it.

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quarn {
class TXmlNode;
}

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
    // "project_site.xml". False when the entry is missing or damaged, an
    // object does not read, or the relations contradict each other; the
    // registry then holds what was read so far.
    bool ReadXml();
    bool WriteXml();
    // Every id of a project's site list names a site of that project, and
    // every site's project exists (false otherwise); a site that its project
    // does not list is appended to the list. ReadXml runs it, and the load
    // again once the ids are settled: sites stored without an id get theirs
    // only then, and an id that another entry of the file claimed as well
    // has moved to that entry's object.
    bool CheckRelations();
    // A contradiction among the ids a project file stores (a site id used
    // twice or not positive, a sample id equal to a site's), found as the
    // file is read: told as the reason when the relations then fail, since
    // by that time the ids the file gave are settled anew. Cleared at each
    // ReadXml.
    void NoteIdContradiction(const QString& text);

    // A new unnamed project at the end.
    TProject* AddProject();
    int GetProjectCount() const { return static_cast<int>(projects_.size()); }
    // index in 0 to count - 1.
    TProject* GetProject(int index) const { return projects_[static_cast<size_t>(index)].get(); }
    // Null for the undefined id.
    TProject* FindProject(int32_t projectId) const;
    // The empty name finds the first unnamed project.
    TProject* FindProjectByName(const QString& name) const;
    TProject* FindUnnamedProject() const;
    // The first unnamed project, made as a new document makes it when there
    // is none (a project opened again has none): what names no survey goes
    // there.
    TProject* FindOrAddUnnamedProject();
    // The take-ins' look-up: the project of exactly that name, else the
    // first whose name agrees with it as names are compared (nameKey), else
    // none. One survey is delivered under one name written with other
    // blanks or with full-width letters, digits and brackets.
    TProject* FindProjectByFoldedName(const QString& name) const;

    // A new site at the end: its project id set, listed by its project (when
    // it exists) and by the whole data set (when there is one). Null when no
    // site could be made.
    TSite* AddSite(int32_t projectId);
    // Null for the undefined id.
    TSite* FindSite(int32_t siteId) const;
    // The position of the first site of the id in the list; -1 when none
    // (and for the undefined id).
    int FindSiteIndex(int32_t siteId) const;
    // Whether two sites of the list share an id (a damaged file, or the
    // moment inside a load before the ids are settled).
    bool HasRepeatedSiteIds() const;
    // Stays the same while the positions found by FindSiteIndex stay (sites
    // are only appended, no id changes); unique across registries.
    uint64_t GetPositionStamp() const;
    // A walk over many rows that adds, removes and renumbers no site may
    // bracket itself with these: FindSite then answers from an index made at
    // the start instead of walking the list for every row. Brackets nest.
    void BeginSiteLookup() const;
    void EndSiteLookup() const;
    TSite* FindSiteByName(int32_t projectId, const QString& name) const;
    // The same compared by nameKey, as FindProjectByFoldedName.
    TSite* FindSiteByFoldedName(int32_t projectId, const QString& name) const;
    int GetSiteCount() const { return static_cast<int>(sites_.size()); }
    // index in 0 to count - 1.
    TSite* GetSite(int index) const { return sites_[static_cast<size_t>(index)].get(); }
    // sites emptied, then every site of the project in site order.
    void CollectSitesOfProject(int32_t projectId, std::vector<TSite*>& sites) const;
    // The site order: a listed site comes before a later one and before an
    // unlisted id; false for the same id and for two unlisted ids, so that
    // rows sorted with it are in a strict weak order.
    bool IsSiteBefore(int32_t a, int32_t b) const;
    // Whether some site is a boring.
    bool HasSiteOfType(int32_t type) const;

    // The site (project) and what hangs on it, with its record of delivered
    // files; nothing for an unknown or undefined id.
    void DeleteSite(int32_t siteId);
    void DeleteProject(int32_t projectId);

private:
    // Records the reason of failed relations (the ids' contradictions when
    // there are any, else what the check found); returns false.
    bool refuseRelations(const QString& found);

    bool ReadProjects(quarn::TXmlNode* top);
    bool ReadSites(quarn::TXmlNode* top);
    // In the order test data, organized tests, samples, then the notice of
    // the deletion (kind 3) while the site is still listed.
    void DeleteDataOfSite(TSite* site);
    void DeleteSitesOfProject(TProject* project);

    TDataManager* owner_;
    QStringList idContradictions_;
    std::vector<std::shared_ptr<TProject>> projects_;
    std::vector<std::shared_ptr<TSite>> sites_;
    mutable int lookupDepth_ = 0;
    mutable std::unordered_map<int32_t, TSite*> lookup_;

    // The sites by nameKey, each name's in list order, for
    // FindSiteByName and FindSiteByFoldedName: a
    // take-in looks up every boring by name, and a walk of the list each
    // time made the take-in of n borings quadratic. Sites appended since the
    // last look-up and sites renamed since (the rename log) are brought in
    // at the next one; any other change of the list drops the index.
    struct TNameEntry {
        QString name;
        size_t position;
    };
    void SyncNameIndex() const;
    // Any change of the list other than AddSite's append drops both indexes.
    void DropNameIndex()
    {
        nameIndexValid_ = false;
        siteIndexValid_ = false;
    }
    mutable bool nameIndexValid_ = false;
    mutable uint64_t nameIndexRenamesAt_ = 0;
    mutable size_t nameIndexSites_ = 0;
    mutable QHash<QString, std::vector<const TSite*>> byName_;
    mutable std::unordered_map<const TSite*, TNameEntry> nameOf_;

    // The position of the first site of each id, for FindSite: every row,
    // sample and location of a document looks its site up, and a walk of
    // the list each time made a document of n sites quadratic to build.
    // Sites appended since the last look-up are brought in at the next one;
    // a change of any object's id since (IdChangeCount) or any other change
    // of the list makes it afresh.
    void SyncSiteIndex() const;
    mutable bool siteIndexValid_ = false;
    mutable uint64_t siteIndexIdChanges_ = 0;
    mutable size_t siteIndexSites_ = 0;
    mutable bool siteIdsRepeat_ = false;
    mutable uint64_t siteIndexStamp_ = 0;
    mutable uint64_t walkedAt_ = ~uint64_t(0);
    mutable std::unordered_map<int32_t, size_t> sitePositions_;
};
