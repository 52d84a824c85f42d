/*
 * Keeps the ordered data sets of a document, carries changes of their sites onward and stores the
 * list in the archive. A change reaches a data set through its reference list and leaves through
 * an id registry under the data set's own id. The whole group is recognised by its tag, not by its
 * position or name. Construction, reset and loading all end with one in the list, because sites
 * added later need it.
 */
#include "document/Groupmanager.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Listrelease.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "values/Numeric.h"

namespace {

const QString kWholeTag = QStringLiteral("(全体)");

} // namespace

namespace group {

TGroup::TGroup(TGroupManager* owner)
    : TBasicIdParamedData(QStringLiteral("group")), owner_(owner), name_(QStringLiteral("name"), QString()),
      sites_(this, QStringLiteral("sites")),
      compliantStandard_(QStringLiteral("compliant_standard"), ecCompliantStandard::construction)
{
}

TGroup::TGroup(TGroupManager* owner, const TGroup& source)
    : TBasicIdParamedData(source), owner_(owner), name_(source.name_), sites_(this, source.sites_),
      compliantStandard_(source.compliantStandard_)
{
}

TGroup::~TGroup() = default;

bool TGroup::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    // Without a current id registry there is nothing to record in or announce to, and the answer
    // is still true.
    TIdManager* manager = GetCurrentIdManager();
    if (!manager)
        return true;
    if (manager->IsRecording()) {
        manager->RecordChange(this, kind, detail, sender, false);
        return true;
    }
    return manager->NotifyChange(GetId(), 2, this);
}

// Asks the registry of the owning document first, as the current one may belong to another
// document; the current one serves only a data set without an owner or document. The kind is
// passed on as received, whereas OnChange announces the fixed kind 2.
bool TGroup::OnRecordedChange(int kind, int, TBaseIdRefObject*)
{
    TDataManager* document = owner_ ? owner_->GetOwner() : nullptr;
    TIdManager* manager = document ? GetDocumentIdManager(document) : GetCurrentIdManager();
    return manager ? manager->NotifyChange(GetId(), kind, this) : true;
}

bool TGroup::ReadXml(quarn::TXmlNode* element)
{
    // The results for the name and the standard are not looked at, so the site list alone decides
    // whether the data set reads. When it fails, the standard is not read any more.
    name_.Load(element, false);
    if (!sites_.Load(element))
        return false;
    compliantStandard_.Load(element, false);
    return true;
}

bool TGroup::WriteXml(quarn::TXmlNode* element)
{
    return name_.Save(element) && sites_.Save(element) && compliantStandard_.Save(element);
}

TSite* TGroup::GetSite(int index) const
{
    TReferenceIds::TIReferenceId* reference = sites_.GetAt(index);
    return reference ? dynamic_cast<TSite*>(reference->GetObject(true)) : nullptr;
}

void TGroup::BeginSiteLookup() const
{
    // Only the outermost call fills the set. With Begin, Begin, End, End the depth runs 1, 2, 1,
    // 0: the set is made at the first call and emptied at the last. A site added in between is not
    // seen by ContainsSite until the outermost bracket has closed.
    if (lookupDepth_++ > 0)
        return;
    lookup_.clear();
    const int count = sites_.GetCount();
    lookup_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        lookup_.insert(sites_.GetIdAt(i));
}

void TGroup::EndSiteLookup() const
{
    // An End without its Begin changes nothing, so the depth cannot drop below 0 and spoil the
    // next bracket.
    if (lookupDepth_ > 0 && --lookupDepth_ == 0)
        lookup_.clear();
}

void TGroup::GetUsedLayerIndexes(std::vector<int>& indexes) const
{
    indexes.clear();
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document->GetStrataRegistry();
    if (!strata)
        return;
    const int layerCount = strata->GetLayerCount();
    // One flag per layer position makes the result ascending and free of repeats, however often
    // the sites name a layer. With four layers and boundaries naming those at positions 2, 0 and
    // 2, the flags at 0 and 2 are set and the result is 0, 2.
    std::vector<bool> met(static_cast<size_t>(layerCount), false);
    for (int i = 0; i < sites_.GetCount(); ++i) {
        const TSite* site = GetSite(i);
        if (!site)
            continue;
        for (int b = 0; b < site->GetLayerDepthCount(); ++b) {
            const int32_t layerId = site->GetLayerDepth(b)->GetLayerId();
            // A boundary whose id is not in the layer list sets no flag and so adds nothing to the
            // result.
            for (int l = 0; l < layerCount; ++l) {
                if (strata->GetLayerIdAt(l) == layerId) {
                    met[static_cast<size_t>(l)] = true;
                    break;
                }
            }
        }
    }
    for (int l = 0; l < layerCount; ++l) {
        if (met[static_cast<size_t>(l)])
            indexes.push_back(l);
    }
}

} // namespace group

// ---------------------------------------------------------------------------

TGroupManager::TGroupManager(TDataManager* owner) : owner_(owner)
{
    Reset();
}

TGroupManager::TGroupManager(TDataManager* owner, const TGroupManager& source) : owner_(owner)
{
    groups_.reserve(source.groups_.size());
    // The copies name the new manager as their owner, so their recorded changes go to its document
    // and not to the source's.
    for (const auto& g : source.groups_)
        groups_.push_back(std::make_shared<group::TGroup>(this, *g));
}

TGroupManager::~TGroupManager()
{
    ReleaseAll(groups_);
}

// The tag gives the group its role, as GetWholeGroup compares nothing else; a later SetName does
// not take the role away.
std::shared_ptr<group::TGroup> TGroupManager::MakeWholeGroup()
{
    auto whole = std::make_shared<group::TGroup>(this);
    whole->SetName(kWholeTag);
    whole->SetTag(kWholeTag);
    return whole;
}

void TGroupManager::Reset()
{
    ReleaseAll(groups_);
    groups_.push_back(MakeWholeGroup());
}

// The list keeps ownership. The pointer survives growth of the list, since only the shared
// pointers move, but it must not be used after the data set is deleted or the list is reset or
// loaded.
group::TGroup* TGroupManager::AddGroup()
{
    groups_.push_back(std::make_shared<group::TGroup>(this));
    return groups_.back().get();
}

void TGroupManager::DeleteGroup(int index)
{
    if (index < 0 || index >= GetGroupCount())
        return;
    // The registry of projects and sites adds every new site to the whole
    // group, so the whole group stays.
    if (groups_[static_cast<size_t>(index)].get() == GetWholeGroup())
        return;
    // Taken out of its slot first, so that the list's share is let go at the end of the function,
    // when the list is already closed up, and not in the middle of the erase.
    std::shared_ptr<group::TGroup> removed = std::move(groups_[static_cast<size_t>(index)]);
    groups_.erase(groups_.begin() + index);
}

group::TGroup* TGroupManager::FindGroup(int32_t id) const
{
    for (const auto& g : groups_) {
        if (g->GetId() == id)
            return g.get();
    }
    return nullptr;
}

group::TGroup* TGroupManager::GetWholeGroup() const
{
    for (const auto& g : groups_) {
        if (g->GetTag() == kWholeTag)
            return g.get();
    }
    return nullptr;
}

// The first of the two ids met in the list decides. With listed ids 7, 3: (7, 3) is true, (3, 7)
// is false, (3, 9) is true because 3 is listed, (9, 3) is false, and (9, 12) falls through to the
// numbers and is true. The test for equal ids must come before the walk, which would otherwise put
// a listed id before itself and break sorting.
bool TGroupManager::CompareGroups(int32_t a, int32_t b) const
{
    if (quarn::IsNoValue(a))
        return false;
    if (quarn::IsNoValue(b))
        return true;
    if (a == b)
        return false;
    for (const auto& g : groups_) {
        if (g->GetId() == a)
            return true;
        if (g->GetId() == b)
            return false;
    }
    return a < b;
}

bool TGroupManager::Load()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml;
    quarn::TXmlNode* root = owner_->ReadXmlEntry(QString(), QStringLiteral("groups.xml"), xml, QStringLiteral("root"));
    // The present data sets are released only after this check, so an entry that cannot be read
    // leaves them as they were.
    if (!root)
        return false;
    ReleaseAll(groups_);
    bool ok = true;
    // A root without "groups" is no failure: the load succeeds with the whole group alone.
    if (quarn::TXmlNode* list = root->FindChild(QStringLiteral("groups"))) {
        for (int i = 0; i < list->GetCount() && ok; ++i) {
            quarn::TXmlNode* element = list->GetChild(i);
            if (element->kind != quarn::XmlKindElement || element->name != QStringLiteral("group"))
                continue;
            auto g = std::make_shared<group::TGroup>(this);
            if (g->LoadElement(element))
                groups_.push_back(std::move(g));
            else
                ok = false;
        }
    }
    // Runs after a failed element too, so that even a load answering false leaves a whole group
    // behind.
    RepairWholeGroup();
    return ok;
}

void TGroupManager::RepairWholeGroup()
{
    // A file without the whole group (another program's, or damaged) would
    // leave every later new site out of every data set.
    if (GetWholeGroup())
        return;
    auto whole = MakeWholeGroup();
    // Lists the sites that the document holds at this moment, so they have to be loaded before the
    // data sets for the repair to find them.
    if (TProjectSiteManager* sites = owner_ ? owner_->GetProjectSiteManager() : nullptr) {
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            const int32_t id = sites->GetSite(i)->GetId();
            // Asked first because AddSite shows a message for an id already listed.
            if (!whole->ContainsSite(id))
                whole->AddSite(id);
        }
    }
    // Goes to the front, the whole group's place in the fixed order.
    groups_.insert(groups_.begin(), std::move(whole));
}

bool TGroupManager::Save()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml(true);
    quarn::TXmlNode* list = xml.GetRoot()->AddChild(QStringLiteral("root"))->AddChild(QStringLiteral("groups"));
    // The entry is written only after every data set has been saved into the tree, so a failure
    // here never replaces the stored entry with a partial list.
    for (const auto& g : groups_) {
        if (!g->Save(list))
            return false;
    }
    return owner_->WriteXmlEntry(QString(), QStringLiteral("groups.xml"), xml);
}
