#include "foundation/Referenceid.h"

#include "dataio/Xmldocument.h"
#include "foundation/Idmanager.h"
#include "foundation/Param.h"
#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <algorithm>

namespace {

constexpr int32_t kNoId = -2147483640;

} // namespace

TReferenceId::TReferenceId(TBaseIdRefObject* owner, const QString& key) : owner_(owner), key_(key), id_(kNoId) {}

TReferenceId::TReferenceId(TBaseIdRefObject* owner, const QString& key, int32_t id, bool modify)
    : owner_(owner), key_(key), id_(id), modify_(modify)
{
    Register();
}

TReferenceId::TReferenceId(TBaseIdRefObject* owner, const QString& key, const TBasicIdObject* object)
    : owner_(owner), key_(key), id_(object ? object->GetId() : kNoId)
{
    Register();
}

TReferenceId::TReferenceId(TBaseIdRefObject* owner, const TReferenceId& source)
    : owner_(owner), key_(source.key_), id_(source.id_), modify_(false)
{
    Register();
}

TReferenceId& TReferenceId::operator=(const TReferenceId& other)
{
    if (!owner_)
        throw quarn::EQuarnError(QString());
    if (&other == this)
        return *this;
    if (other.id_ != id_) {
        TIdManager* manager = GetCurrentIdManager();
        if (id_ != kNoId) {
            if (!manager || !manager->RemoveReference(this)) {
                // Not listed in the current registry: it still leaves the
                // entry it is listed in.
                if (listedIn_)
                    listedIn_->Unlink(this);
            }
        }
        StoreId(other.id_);
        if (id_ != kNoId && manager)
            manager->AddReference(this);
    }
    key_ = other.key_;
    modify_ = other.modify_;
    DropCache();
    return *this;
}

void TReferenceId::Register()
{
    if (id_ == kNoId)
        return;
    if (TIdManager* manager = GetCurrentIdManager())
        manager->AddReference(this);
}

TReferenceId::~TReferenceId()
{
    // Leaves the very entry it is listed in, whichever registry is current
    // and even while that one closes: a registry never keeps a reference
    // that no longer exists.
    if (listedIn_)
        listedIn_->Unlink(this);
}

void TReferenceId::DropCache()
{
    cached_ = nullptr;
    cachedEntry_.reset();
}

void TReferenceId::StoreId(int32_t id)
{
    if (id == id_)
        return;
    const int32_t before = id_;
    id_ = id;
    OnIdStored(before, id);
}

TReferenceIds* TReferenceId::ReplaceId(int32_t id)
{
    StoreId(id);
    DropCache();
    return nullptr;
}

bool TReferenceId::IsSet() const
{
    return id_ != kNoId;
}

bool TReferenceId::NamesUnreadObject() const
{
    return listedIn_ && listedIn_->IsUnread() && listedIn_->id == id_;
}

bool TReferenceId::SetId(int32_t id)
{
    if (id == id_)
        return true;
    TIdManager* manager = GetCurrentIdManager();
    if (!manager) {
        if (listedIn_)
            listedIn_->Unlink(this);
        StoreId(id);
        DropCache();
        return false;
    }
    return manager->SetReferenceId(this, id);
}

bool TReferenceId::Reset()
{
    if (id_ == kNoId)
        return true;
    TIdManager* manager = GetCurrentIdManager();
    return manager && manager->RemoveReference(this);
}

TBasicIdObject* TReferenceId::GetObject(bool useCache)
{
    if (id_ == kNoId)
        return nullptr;
    if (useCache && cached_) {
        // The entry, not the object, is what is kept: it is unbound the
        // moment its object is destroyed, so a destroyed object is never
        // handed out.
        // Read while alive without taking a strong reference to it: taking
        // one writes to the entry's count at every look-up, and a large
        // recalculation looks up every source this way.
        if (!cachedEntry_.expired() && cached_->GetIdValue() == id_)
            return cached_->GetObjectPtr();
    }
    TIdManager* manager = GetCurrentIdManager();
    TIdManager::TEntryPtr entry = manager ? manager->FindEntryShared(id_) : nullptr;
    cachedEntry_ = entry;
    cached_ = entry.get();
    return entry ? entry->GetObjectPtr() : nullptr;
}

void TReferenceId::PrefetchObject() const
{
    if (cached_ && !cachedEntry_.expired())
        __builtin_prefetch(cached_->GetObjectPtr());
}

bool TReferenceId::OnReferenceChanged(int kind, TBaseIdRefObject* sender)
{
    // The target was destroyed while its id lives on: the next look-up asks
    // the registry again.
    if (kind == 4)
        DropCache();
    modify_ = true;
    if (!owner_ || !owner_->GetFlag())
        return true;
    if (owner_->OnChange(kind, 1, sender)) {
        modify_ = false;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

TReferenceIds::TIReferenceId::TIReferenceId(TReferenceIds* list, int32_t id, bool modify)
    : TReferenceId(list ? list->GetOwner() : nullptr, QStringLiteral("ref_id"), id, modify), list_(list)
{
    if (list_)
        list_->CountId(GetId(), +1);
}

TReferenceIds::TIReferenceId::TIReferenceId(TReferenceIds* list, const TIReferenceId& source)
    : TReferenceId(list ? list->GetOwner() : nullptr, QStringLiteral("ref_id"), source.GetId(), false), list_(list)
{
    if (list_)
        list_->CountId(GetId(), +1);
}

void TReferenceIds::TIReferenceId::OnIdStored(int32_t before, int32_t after)
{
    if (!list_)
        return;
    list_->CountId(before, -1);
    list_->CountId(after, +1);
}

TReferenceIds* TReferenceIds::TIReferenceId::ReplaceId(int32_t id)
{
    TReferenceId::ReplaceId(id);
    return list_;
}

TReferenceIds::TIReferenceId::~TIReferenceId()
{
    if (list_)
        list_->CountId(GetId(), -1);
}

TReferenceIds::TReferenceIds(TBaseIdRefObject* owner, const QString& key) : owner_(owner), key_(key) {}

TReferenceIds::TReferenceIds(TBaseIdRefObject* owner, const TReferenceIds& source)
    : TBaseIdRefObject(source), owner_(owner), key_(source.key_)
{
    source.Prune();
    items_.reserve(source.items_.size());
    for (const auto& item : source.items_)
        items_.push_back(std::make_unique<TIReferenceId>(this, *item));
}

TReferenceIds::~TReferenceIds()
{
    Clear();
}

bool TReferenceIds::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    return owner_ ? owner_->OnChange(kind, detail, sender) : true;
}

void TReferenceIds::Add(int32_t id, bool modify)
{
    if (Contains(id)) {
        quarn::platform::messageService().showMessage(QStringLiteral("重複登録動作あり"));
        return;
    }
    items_.push_back(std::make_unique<TIReferenceId>(this, id, modify));
}

void TReferenceIds::AddObject(const TBasicIdObject* object)
{
    if (object)
        Add(object->GetId(), false);
}

bool TReferenceIds::Contains(int32_t id) const
{
    Prune();
    // A short list is walked, and so is a long one asked a few times (a
    // take-in adding one site to a copied project). A long list asked again
    // and again (a project's sites, the whole data set, while n sites are
    // added one by one, each refused when already there) answers from a
    // count of its ids from then on, so that the adding is not quadratic.
    constexpr size_t kCountedFrom = 32;
    constexpr uint32_t kWalksBeforeCounting = 8;
    if (!idCounts_ && items_.size() >= kCountedFrom && ++walks_ > kWalksBeforeCounting) {
        idCounts_ = std::make_unique<std::unordered_map<int32_t, uint32_t>>();
        idCounts_->reserve(items_.size() * 2);
        for (const auto& item : items_)
            ++(*idCounts_)[item->GetId()];
    }
    if (idCounts_)
        return idCounts_->count(id) != 0;
    return std::any_of(items_.begin(), items_.end(), [id](const auto& item) { return item->GetId() == id; });
}

void TReferenceIds::CountId(int32_t id, int step) const
{
    if (!idCounts_)
        return;
    if (step > 0) {
        ++(*idCounts_)[id];
        return;
    }
    const auto it = idCounts_->find(id);
    if (it != idCounts_->end() && --it->second == 0)
        idCounts_->erase(it);
}

void TReferenceIds::Clear()
{
    // Items leave one by one, so a reaction to one never meets a half-built
    // list.
    prunePending_ = false;
    std::vector<std::unique_ptr<TIReferenceId>> old;
    old.swap(items_);
    while (!old.empty())
        old.pop_back();
}

int TReferenceIds::GetCount() const
{
    Prune();
    return static_cast<int>(items_.size());
}

int32_t TReferenceIds::GetIdAt(int index) const
{
    TIReferenceId* item = GetAt(index);
    return item ? item->GetId() : kNoId;
}

TReferenceIds::TIReferenceId* TReferenceIds::GetAt(int index) const
{
    Prune();
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

void TReferenceIds::RemoveInvalid()
{
    if (TIdManager* manager = GetCurrentIdManager(); manager && manager->IsClosing())
        return;
    prunePending_ = true;
}

void TReferenceIds::Prune() const
{
    if (!prunePending_)
        return;
    prunePending_ = false;
    // The items dropped hold no id, so they are in no entry; the others stay
    // where they are (held by pointer, nothing re-registers).
    std::vector<std::unique_ptr<TIReferenceId>> dropped;
    auto keep =
        std::stable_partition(items_.begin(), items_.end(), [](const auto& item) { return item->GetId() != kNoId; });
    std::move(keep, items_.end(), std::back_inserter(dropped));
    items_.erase(keep, items_.end());
}

// ---------------------------------------------------------------------------
// Stored forms

bool TReferenceId::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // Under a strict reading a damaged id fails, the reference kept.
    if (quarn::param::TStrictReading::IsDamagedInt(key_, element->text))
        return false;
    // So does a damaged mark (an absent or empty one is no mark).
    if (quarn::param::TStrictReading::Active()) {
        const QString modify = element->attributes.GetValue(QStringLiteral("modify"));
        if (!modify.isEmpty() && quarn::param::TStrictReading::IsDamagedFlag(key_ + QStringLiteral("@modify"), modify))
            return false;
    }
    if (TIdManager* manager = GetCurrentIdManager()) {
        manager->SetReference(this, element);
    } else {
        if (listedIn_)
            listedIn_->Unlink(this);
        const int32_t stored = TIdManager::StoredIdFromText(element->text);
        StoreId(stored > 0 ? stored : kNoId);
        DropCache();
    }
    // The two attribute texts every saved reference carries are told apart
    // without the general search (a project holds a reference per row).
    static const QString modifyFalse = QStringLiteral("modify=\"false\"");
    static const QString modifyTrue = QStringLiteral("modify=\"true\"");
    const QString& attributes = element->attributes.GetText();
    if (attributes == modifyFalse) {
        modify_ = false;
    } else if (attributes == modifyTrue) {
        modify_ = true;
    } else {
        const QString modify = element->attributes.GetValue(QStringLiteral("modify"));
        modify_ = modify.isEmpty() ? false : quarn::TextToBool(modify);
    }
    return true;
}

bool TReferenceId::Load(quarn::TXmlNode* parent)
{
    quarn::TXmlNode* child = parent ? parent->FindChild(key_) : nullptr;
    if (!child)
        return false;
    DropCache();
    return ReadXml(child);
}

bool TReferenceId::LoadElement(quarn::TXmlNode* element)
{
    if (!element || element->name != key_)
        return false;
    return ReadXml(element);
}

bool TReferenceId::Save(quarn::TXmlNode* parent)
{
    if (!parent)
        return false;
    quarn::TXmlNode* child = parent->AddChild(key_);
    child->text = quarn::IntToDisplayText(id_);
    // The new element has no attributes yet: its text is one of two, made
    // once (a project writes a reference per row).
    const auto modifyText = [](bool modify) {
        quarn::TXmlAttribute attributes;
        attributes.SetValue(QStringLiteral("modify"), quarn::BoolToDisplayText(modify));
        return attributes.GetText();
    };
    static const QString modifyFalse = modifyText(false);
    static const QString modifyTrue = modifyText(true);
    child->attributes.SetText(modify_ ? modifyTrue : modifyFalse);
    return true;
}

bool TReferenceIds::Load(quarn::TXmlNode* parent)
{
    quarn::TXmlNode* element = parent ? parent->FindChild(key_) : nullptr;
    if (!element)
        return false;
    Clear();
    const QString itemName = QStringLiteral("ref_id");
    for (int i = 0; i < element->GetCount(); ++i) {
        quarn::TXmlNode* child = element->GetChild(i);
        if (child->kind != quarn::XmlKindElement || child->name != itemName)
            continue;
        // Under a strict reading a damaged id fails the list, not only the
        // item, so that no reference is lost unnoticed.
        if (quarn::param::TStrictReading::IsDamagedInt(key_ + u'/' + itemName, child->text))
            return false;
        auto item = std::make_unique<TIReferenceId>(this, kNoId, false);
        if (item->LoadElement(child))
            items_.push_back(std::move(item));
    }
    return true;
}

bool TReferenceIds::Save(quarn::TXmlNode* parent)
{
    if (!parent)
        return false;
    Prune();
    quarn::TXmlNode* element = parent->AddChild(key_);
    for (const auto& item : items_) {
        if (item->IsSet() && !item->Save(element))
            return false;
    }
    return true;
}
