#include "foundation/Referenceid.h"

#include "foundation/Idmanager.h"
#include "platform/Messageservice.h"

#include <algorithm>

namespace {

constexpr int32_t kNoId = -2147483640;

}  // namespace

TReferenceId::TReferenceId(TBaseIdRefObject* owner, const QString& key)
    : owner_(owner), key_(key), id_(kNoId)
{
}

TReferenceId::TReferenceId(TBaseIdRefObject* owner, const QString& key, int32_t id, bool modify)
    : owner_(owner), key_(key), id_(id), modify_(modify)
{
    Register();
}

TReferenceId::TReferenceId(TBaseIdRefObject* owner, const TReferenceId& source)
    : owner_(owner), key_(source.key_), id_(source.id_), modify_(false)
{
    Register();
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
    if (id_ != kNoId) {
        if (TIdManager* manager = GetCurrentIdManager())
            manager->RemoveReference(this);
    }
}

TReferenceIds* TReferenceId::ReplaceId(int32_t id)
{
    id_ = id;
    cached_ = false;
    cachedEntry_.reset();
    return nullptr;
}

bool TReferenceId::IsSet() const
{
    return id_ != kNoId;
}

bool TReferenceId::SetId(int32_t id)
{
    if (id == id_)
        return true;
    TIdManager* manager = GetCurrentIdManager();
    if (!manager) {
        id_ = id;
        cached_ = false;
        return false;
    }
    return manager->SetReferenceId(this, id);
}

TBasicIdObject* TReferenceId::GetObject(bool useCache)
{
    if (id_ == kNoId)
        return nullptr;
    if (useCache && cached_) {
        // The entry, not the object, is what is kept: it is unbound the
        // moment its object is destroyed, so a destroyed object is never
        // handed out.
        if (auto held = std::static_pointer_cast<TIdManager::TInternalIdObject>(cachedEntry_.lock())) {
            if (held->GetIdValue() == id_)
                return held->GetObjectPtr();
        }
    }
    TIdManager* manager = GetCurrentIdManager();
    TIdManager::TEntryPtr entry = manager ? manager->FindEntryShared(id_) : nullptr;
    cachedEntry_ = entry;
    cached_ = entry != nullptr;
    return entry ? entry->GetObjectPtr() : nullptr;
}

bool TReferenceId::OnReferenceChanged(int kind, TBaseIdRefObject* sender)
{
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
}

TReferenceIds::TIReferenceId::TIReferenceId(TReferenceIds* list, const TIReferenceId& source)
    : TReferenceId(list ? list->GetOwner() : nullptr, QStringLiteral("ref_id"), source.GetId(), false),
      list_(list)
{
}

TReferenceIds* TReferenceIds::TIReferenceId::ReplaceId(int32_t id)
{
    TReferenceId::ReplaceId(id);
    return list_;
}

TReferenceIds::TIReferenceId::~TIReferenceId() = default;

TReferenceIds::TReferenceIds(TBaseIdRefObject* owner, const QString& key) : owner_(owner), key_(key) {}

TReferenceIds::TReferenceIds(TBaseIdRefObject* owner, const TReferenceIds& source)
    : TBaseIdRefObject(source), owner_(owner), key_(source.key_)
{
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

bool TReferenceIds::Contains(int32_t id) const
{
    return std::any_of(items_.begin(), items_.end(), [id](const auto& item) { return item->GetId() == id; });
}

void TReferenceIds::Clear()
{
    // Items leave one by one, so a reaction to one never meets a half-built
    // list.
    std::vector<std::unique_ptr<TIReferenceId>> old;
    old.swap(items_);
    while (!old.empty())
        old.pop_back();
}

int32_t TReferenceIds::GetIdAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return kNoId;
    return items_[static_cast<size_t>(index)]->GetId();
}

TReferenceIds::TIReferenceId* TReferenceIds::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

void TReferenceIds::RemoveInvalid()
{
    if (TIdManager* manager = GetCurrentIdManager(); manager && manager->IsClosing())
        return;
    // The items dropped hold no id, so they are in no entry; the others stay
    // where they are.
    std::vector<std::unique_ptr<TIReferenceId>> dropped;
    auto keep = std::stable_partition(items_.begin(), items_.end(),
                                      [](const auto& item) { return item->GetId() != kNoId; });
    std::move(keep, items_.end(), std::back_inserter(dropped));
    items_.erase(keep, items_.end());
}

// XML forms: TEMPORARY until the XML model is merged.
bool TReferenceId::ReadXml(quarn::TXmlNode*)
{
    return false;
}
bool TReferenceId::Load(quarn::TXmlNode*)
{
    return false;
}
bool TReferenceId::LoadElement(quarn::TXmlNode*)
{
    return false;
}
bool TReferenceId::Save(quarn::TXmlNode*)
{
    return false;
}
