#include "strata/Stratagraphymanager.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"
#include "strata/Layerinformation.h"

namespace {

const QString kEntry = QStringLiteral("strata.xml");

bool hasChildElement(quarn::TXmlNode* node)
{
    for (int i = 0; i < node->GetCount(); ++i) {
        if (node->GetChild(i)->kind == quarn::XmlKindElement)
            return true;
    }
    return false;
}

} // namespace

TStratagraphyManager::TStratagraphyManager(TDataManager* owner)
    : owner_(owner), layers_(owner), information_(std::make_shared<stratagraphy::TLayerInformation>())
{
}

TStratagraphyManager::TStratagraphyManager(TDataManager* owner, const TStratagraphyManager& source)
    : owner_(owner), layers_(owner, source.layers_), information_(source.information_->Clone())
{
}

TStratagraphyManager::~TStratagraphyManager()
{
    information_.reset();
}

std::shared_ptr<TStrataRegistry> TStratagraphyManager::Clone(TDataManager* owner) const
{
    return std::make_shared<TStratagraphyManager>(owner, *this);
}

void TStratagraphyManager::Clear()
{
    layers_.Clear();
    information_->Clear();
    // The document clears its id registry before its registries put their
    // built-ins back; the information keeps its id, which must stay bound to
    // it there, or the next new object would be given the same id and the
    // two would claim one id in the saved project. When another object took
    // the id meanwhile, the information takes a fresh one.
    TIdManager* ids = owner_ ? owner_->GetIdManager() : GetCurrentIdManager();
    const int32_t id = information_->GetId();
    if (!ids || ids->IsLoading() || id <= 0)
        return;
    if (!ids->FindEntryShared(id)) {
        ids->Register(information_.get(), id);
        return;
    }
    const TBasicIdObject* bound = ids->FindObject(id);
    if (bound && bound->GetIdCellSerial() != information_->GetIdCellSerial()) {
        information_->SetId(ids->NewId());
        ids->Register(information_.get(), information_->GetId());
    }
}

bool TStratagraphyManager::ReadXml()
{
    loadWarnings_.clear();
    information_->LoadWarnings().clear();
    if (!owner_)
        return false;
    quarn::TXmlData xml;
    quarn::TXmlNode* root = owner_->ReadXmlEntry(QString(), kEntry, xml, QStringLiteral("root"));
    if (!root)
        return false;
    // Projects saved before layers existed hold an empty "root".
    if (!hasChildElement(root)) {
        layers_.Clear();
        information_->Clear();
        return true;
    }
    if (!root->FindChild(QStringLiteral("layer_root")))
        return false;
    const bool ok = layers_.Load(root);
    loadWarnings_ += layers_.GetLoadWarnings();
    if (!information_->Load(root)) {
        information_->Clear();
        information_->LoadWarnings().clear();
    }
    return ok;
}

bool TStratagraphyManager::WriteXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml(true);
    quarn::TXmlNode* root = xml.GetRoot()->AddChild(QStringLiteral("root"));
    if (!layers_.Save(root) || !information_->Save(root))
        return false;
    return owner_->WriteXmlEntry(QString(), kEntry, xml);
}

int TStratagraphyManager::GetLayerCount() const
{
    return layers_.GetLayerCount();
}

int32_t TStratagraphyManager::GetLayerIdAt(int index) const
{
    return layers_.GetLayer(index)->GetId();
}

TLayer* TStratagraphyManager::FindLayer(int32_t id) const
{
    return layers_.FindLayer(id);
}

// The list appends and announces a new layer to the owner's calculations.
TLayer* TStratagraphyManager::FindOrAddLayerByName(const QString& name)
{
    return layers_.FindOrAddLayerByName(name);
}

QStringList TStratagraphyManager::GetLoadWarnings() const
{
    return loadWarnings_ + information_->GetLoadWarnings();
}

TStratagraphyManager* GetCurrentStratagraphyManager()
{
    return GetStratagraphyManager(GetCurrentDataManager());
}

TStratagraphyManager* GetStratagraphyManager(TDataManager* document)
{
    return document ? dynamic_cast<TStratagraphyManager*>(document->GetStrataRegistry()) : nullptr;
}
