#include "document/Sampleidmanager.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"

TSampleIdManager::TSampleIdManager(TDataManager* owner) : owner_(owner) {}

TSampleIdManager::TSampleIdManager(TDataManager* owner, const TSampleIdManager&) : owner_(owner) {}

void TSampleIdManager::Clear() {}

bool TSampleIdManager::ReadXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml;
    return owner_->ReadXmlEntry(QString(), QStringLiteral("sample_id.xml"), xml, QStringLiteral("root")) != nullptr;
}

bool TSampleIdManager::WriteXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml(true);
    xml.GetRoot()->AddChild(QStringLiteral("root"));
    return owner_->WriteXmlEntry(QString(), QStringLiteral("sample_id.xml"), xml);
}

void TSampleIdManager::UpdateLayers() {}

void TSampleIdManager::DeleteSamplesOfSite(int32_t) {}
