#pragma once
// The data sets of a document: named selections of sites with a design
// standard, in a fixed order. The first one is the whole group, tagged
// "(全体)", to which every new site is added; it is always there: a load that
// brings none puts one back (with every site of the document) and deleting it
// does nothing. Stored as the archive entry "groups.xml":
//
//   root > groups > group: id, tag, name, sites (ref_id per site id),
//                          compliant_standard

#include "document/Documentoptions.h"
#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class TDataManager;
class TGroupManager;
class TSite;

namespace group {

class TGroup : public TBasicIdParamedData {
public:
    explicit TGroup(TGroupManager* owner);
    // The same id (shared with the source), name and standard; the site list
    // copied for the copy, so that changes of its sites reach the copy.
    TGroup(TGroupManager* owner, const TGroup& source);
    TGroup& operator=(const TGroup&) = delete;
    ~TGroup() override;

    // A change of a listed site: recorded while the current registry
    // records, else announced as a change (kind 2) of the data set.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    TGroupManager* GetOwner() const { return owner_; }
    void SetOwner(TGroupManager* owner) { owner_ = owner; }
    const QString& GetName() const { return name_.GetValue(); }
    void SetName(const QString& name) { name_ = name; }
    ecCompliantStandard GetCompliantStandard() const { return compliantStandard_.GetValue(); }
    void SetCompliantStandard(ecCompliantStandard standard) { compliantStandard_ = standard; }

    // An id already listed shows "重複登録動作あり" and adds nothing.
    void AddSite(int32_t siteId) { sites_.Add(siteId, false); }
    bool ContainsSite(int32_t siteId) const
    {
        return lookupDepth_ > 0 ? lookup_.count(siteId) > 0 : sites_.Contains(siteId);
    }
    // A walk over many rows that changes no site list may bracket itself
    // with these: ContainsSite then answers from a set made at the start
    // instead of walking the list for every row. Brackets nest.
    void BeginSiteLookup() const;
    void EndSiteLookup() const;
    // The site of the index-th reference, or null (unset, no object, not a
    // site).
    TSite* GetSite(int index) const;
    TReferenceIds& GetSites() { return sites_; }
    const TReferenceIds& GetSites() const { return sites_; }
    // Positions (ascending) in the current document's layer list of the
    // layers that a boundary of some site of the set names.
    void GetUsedLayerIndexes(std::vector<int>& indexes) const;

private:
    TGroupManager* owner_;
    quarn::param::TParam<QString> name_;
    TReferenceIds sites_;
    quarn::param::TBasicSetParam<ecCompliantStandard> compliantStandard_;
    mutable int lookupDepth_ = 0;
    mutable std::unordered_set<int32_t> lookup_;
};

} // namespace group

class TGroupManager {
public:
    // The whole group alone.
    explicit TGroupManager(TDataManager* owner);
    TGroupManager(TDataManager* owner, const TGroupManager& source);
    TGroupManager(const TGroupManager&) = delete;
    TGroupManager& operator=(const TGroupManager&) = delete;
    ~TGroupManager();

    TDataManager* GetOwner() const { return owner_; }
    void SetOwner(TDataManager* owner) { owner_ = owner; }

    // Removes every data set and makes the whole group.
    void Reset();
    int GetGroupCount() const { return static_cast<int>(groups_.size()); }
    // index in 0 to count - 1.
    group::TGroup* GetGroup(int index) const { return groups_[static_cast<size_t>(index)].get(); }
    // A new empty data set at the end (standard "construction").
    group::TGroup* AddGroup();
    // Nothing for an index out of range or for the whole group.
    void DeleteGroup(int index);
    group::TGroup* FindGroup(int32_t id) const;
    // The first data set tagged "(全体)", or null.
    group::TGroup* GetWholeGroup() const;
    // The order of calculation objects by their data sets (strict weak):
    // listed ids in list order, then unlisted ids by number, then no value.
    bool CompareGroups(int32_t a, int32_t b) const;

    // "groups.xml". A "group" that does not read (no "sites") fails the load
    // and keeps the data sets read before it.
    bool Load();
    bool Save();

private:
    std::shared_ptr<group::TGroup> MakeWholeGroup();
    void RepairWholeGroup();

    TDataManager* owner_;
    std::vector<std::shared_ptr<group::TGroup>> groups_;
};
