#include "document/Sampleidmanager.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Listrelease.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"

TSampleIdManager::TSampleIdManager(TDataManager* owner) : owner_(owner) {}

TSampleIdManager::TSampleIdManager(TDataManager* owner, const TSampleIdManager& source) : owner_(owner)
{
    samples_.reserve(source.samples_.size());
    for (const auto& sample : source.samples_)
        samples_.push_back(std::make_shared<TSampleId>(*sample));
}

TSampleIdManager::~TSampleIdManager()
{
    ReleaseAll(samples_);
}

void TSampleIdManager::Clear()
{
    ReleaseAll(samples_);
}

bool TSampleIdManager::ReadXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        owner_->ReadXmlEntry(QString(), QStringLiteral("sample_id.xml"), xml, QStringLiteral("root"));
    if (!root)
        return false;
    ReleaseAll(samples_);
    for (int i = 0; i < root->GetCount(); ++i) {
        quarn::TXmlNode* child = root->GetChild(i);
        if (child->kind != quarn::XmlKindElement || child->name != u"sample_id")
            continue;
        auto sample = std::make_shared<TSampleId>(QString());
        if (!sample->LoadElement(child))
            return false;
        samples_.push_back(sample);
    }
    return true;
}

bool TSampleIdManager::WriteXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml(true);
    quarn::TXmlNode* root = xml.GetRoot()->AddChild(QStringLiteral("root"));
    for (const auto& sample : samples_) {
        if (!sample->Save(root))
            return false;
    }
    return owner_->WriteXmlEntry(QString(), QStringLiteral("sample_id.xml"), xml);
}

void TSampleIdManager::UpdateLayers()
{
    TProjectSiteManager* sites = owner_ ? owner_->GetProjectSiteManager() : nullptr;
    for (const auto& sample : samples_) {
        TSite* site = sites ? sites->FindSite(sample->GetSiteId()) : nullptr;
        sample->SetLayerId(site ? site->GetLayerIdForRange(sample->GetStDepth(), sample->GetEdDepth())
                                : quarn::NoValueInt);
    }
}

void TSampleIdManager::DeleteSamplesOfSite(int32_t siteId)
{
    std::vector<std::shared_ptr<TSampleId>> kept;
    for (const auto& sample : samples_) {
        if (sample->GetSiteId() != siteId)
            kept.push_back(sample);
    }
    if (kept.size() == samples_.size())
        return;
    samples_.swap(kept);
    ReleaseAll(kept);
}

TSampleId* TSampleIdManager::AddSample(int32_t siteId, const QString& name)
{
    if (!name.isEmpty()) {
        if (TSampleId* sample = FindSampleBySiteAndName(siteId, name))
            return sample;
    }
    try {
        auto sample = std::make_shared<TSampleId>(QString());
        sample->SetSiteId(siteId);
        sample->SetSampleName(name);
        samples_.push_back(sample);
        return sample.get();
    } catch (...) {
        return nullptr;
    }
}

TSampleId* TSampleIdManager::FindSampleBySiteAndName(int32_t siteId, const QString& name) const
{
    for (const auto& sample : samples_) {
        if (sample->GetSiteId() == siteId && sample->GetSampleName() == name)
            return sample.get();
    }
    return nullptr;
}

TSampleId* TSampleIdManager::FindSample(int32_t id) const
{
    if (id == quarn::NoValueInt)
        return nullptr;
    for (const auto& sample : samples_) {
        if (sample->GetId() == id)
            return sample.get();
    }
    return nullptr;
}
