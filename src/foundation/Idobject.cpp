#include "foundation/Idobject.h"

#include "dataio/Xmldocument.h"
#include "foundation/Idmanager.h"
#include "foundation/Param.h"
#include "platform/Messageservice.h"
#include "values/Numformat.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int32_t kNoId = -2147483640;
constexpr int32_t kPending = -1;

uint64_t nextCellSerial()
{
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

} // namespace

// ---------------------------------------------------------------------------

TBroadcastKinds TBroadcastKinds::Only(std::initializer_list<int> kinds)
{
    std::vector<int> sorted(kinds);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return TBroadcastKinds(false, std::move(sorted));
}

bool TBroadcastKinds::Hears(int kind) const
{
    return every_ || std::binary_search(kinds_.begin(), kinds_.end(), kind);
}

// ---------------------------------------------------------------------------

bool TBaseIdRefObject::OnChange(int, int, TBaseIdRefObject*)
{
    return true;
}

TBaseIdRefObject::~TBaseIdRefObject()
{
    // A record waiting for the replay must not reach a destroyed object.
    if (TIdManager* manager = GetCurrentIdManager())
        manager->ForgetObject(this);
}

bool TBaseIdRefObject::Change(int, int, TBaseIdRefObject*)
{
    return true;
}

bool TBaseIdRefObject::OnRecordedChange(int, int, TBaseIdRefObject*)
{
    return true;
}

// ---------------------------------------------------------------------------

TBasicIdObject::TIId::TIId(int32_t i) : id(i), serial(nextCellSerial()) {}

TBasicIdObject::TIId::~TIId()
{
    if (id == kNoId || id == kPending)
        return;
    if (TIdManager* manager = GetCurrentIdManager())
        manager->ReleaseId(id, serial);
}

namespace {

// The tag-change log: objects in order of change, from change number
// g_tagLogBase on.
std::vector<const TBasicIdObject*> g_tagLog;
uint64_t g_tagLogBase = 0;
constexpr size_t kTagLogMax = size_t(1) << 20;

} // namespace

uint64_t TagChangeCount()
{
    return g_tagLogBase + g_tagLog.size();
}

bool TagChangesSince(uint64_t from, std::vector<const TBasicIdObject*>& changed)
{
    changed.clear();
    if (from < g_tagLogBase || from > TagChangeCount())
        return false;
    changed.assign(g_tagLog.begin() + static_cast<std::ptrdiff_t>(from - g_tagLogBase), g_tagLog.end());
    return true;
}

void TBasicIdObject::SetTag(const QString& tag)
{
    if (tag_ == tag)
        return;
    tag_ = tag;
    if (g_tagLog.size() >= kTagLogMax) {
        g_tagLogBase += g_tagLog.size();
        g_tagLog.clear();
    }
    g_tagLog.push_back(this);
}

TBasicIdObject::TBasicIdObject(const QString& tag) : cell_(std::make_shared<TIId>(kNoId)), tag_(tag)
{
    if (TIdManager* manager = GetCurrentIdManager())
        cell_->id = manager->Register(this, kNoId);
}

TBasicIdObject::TBasicIdObject(const TBasicIdObject& source)
    : TBaseIdRefObject(), cell_(source.cell_), tag_(source.tag_)
{
    if (TIdManager* manager = GetCurrentIdManager())
        manager->RegisterCopy(this, &source);
}

TBasicIdObject::~TBasicIdObject()
{
    TIdManager* manager = GetCurrentIdManager();
    if (GetId() != kNoId && manager)
        manager->Unregister(this);
    // The last share releases the id. It is released here rather than by the
    // cell, so that the references hear which object went (as with kind 4:
    // an address in destruction, for comparison only).
    if (manager && cell_ && cell_.use_count() == 1 && cell_->id != kNoId && cell_->id != kPending) {
        const int32_t id = cell_->id;
        cell_->id = kNoId;
        manager->ReleaseId(id, cell_->serial, this);
    }
    cell_.reset();
}

namespace {

uint64_t g_idChanges = 0;
uint64_t g_idMoves = 0;

} // namespace

uint64_t IdChangeCount()
{
    return g_idChanges;
}

uint64_t IdMoveCount()
{
    return g_idMoves;
}

void TBasicIdObject::SetId(int32_t id)
{
    if (cell_ && cell_->id != id) {
        if (cell_->id != kNoId && cell_->id != kPending)
            ++g_idMoves;
        cell_->id = id;
        ++g_idChanges;
    }
}

bool TBasicIdObject::Change(int kind, int detail, TBaseIdRefObject* sender)
{
    if (OnChange(kind, detail, sender)) {
        if (TIdManager* manager = GetCurrentIdManager())
            manager->NotifyChange(GetId(), kind, sender);
    }
    return true;
}

bool TBasicIdObject::OnDataChanged(int, const QString&)
{
    return true;
}

TBroadcastKinds TBasicIdObject::GetBroadcastKinds() const
{
    // Nothing is known of a subclass's reaction: it hears everything.
    return TBroadcastKinds::Every();
}

void TBasicIdObject::Reregister()
{
    if (TIdManager* manager = GetCurrentIdManager())
        manager->Reregister(GetId(), this);
}

bool TBasicIdObject::ReadIdTag(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // Under a strict reading a damaged id fails: what refers to the object
    // would be lost with it.
    if (quarn::TXmlNode* stored = element->FindChild(QStringLiteral("id"));
        stored && quarn::param::TStrictReading::IsDamagedInt(stored->name, stored->text))
        return false;
    const int32_t id = GetId();
    if (id != kNoId && id != kPending) {
        quarn::platform::messageService().showMessage(
            QStringLiteral("自動でIDがセットされています。IdManagerの読み込み時フラグが立っていない可能性があります"));
        return false;
    }
    if (TIdManager* manager = GetCurrentIdManager())
        SetId(manager->RegisterFromXml(this, element));
    quarn::TXmlNode* tag = element->FindChild(QStringLiteral("tag"));
    SetTag(tag ? tag->text : QString());
    return true;
}

bool TBasicIdObject::WriteIdTag(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    element->AddTextChild(QStringLiteral("id"), quarn::IntToDisplayText(GetId()));
    element->AddTextChild(QStringLiteral("tag"), tag_);
    return true;
}

// ---------------------------------------------------------------------------

bool TBasicParamedData::Load(quarn::TXmlNode* parent)
{
    quarn::TXmlNode* element = parent ? parent->FindChild(elementName_) : nullptr;
    return element && ReadXml(element);
}

bool TBasicParamedData::LoadElement(quarn::TXmlNode* element)
{
    return element && element->name == elementName_ && ReadXml(element);
}

bool TBasicParamedData::Save(quarn::TXmlNode* parent)
{
    quarn::TXmlNode* element = parent ? parent->AddChild(elementName_) : nullptr;
    return element && WriteXml(element);
}

bool TBasicIdParamedData::Load(quarn::TXmlNode* parent)
{
    quarn::TXmlNode* element = parent ? parent->FindChild(elementName_) : nullptr;
    return element && ReadIdTag(element) && ReadXml(element);
}

bool TBasicIdParamedData::LoadElement(quarn::TXmlNode* element)
{
    return element && element->name == elementName_ && ReadIdTag(element) && ReadXml(element);
}

bool TBasicIdParamedData::Save(quarn::TXmlNode* parent)
{
    quarn::TXmlNode* element = parent ? parent->AddChild(elementName_) : nullptr;
    return element && WriteIdTag(element) && WriteXml(element);
}
