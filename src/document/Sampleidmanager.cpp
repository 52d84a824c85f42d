#include "document/Sampleidmanager.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Listrelease.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "values/Numeric.h"

#include <unordered_map>

TSampleIdManager::TSampleIdManager(TDataManager* owner) : owner_(owner) {}

TSampleIdManager::TSampleIdManager(TDataManager* owner, const TSampleIdManager& source) : owner_(owner)
{
    samples_.reserve(source.samples_.size());
    for (const auto& sample : source.samples_)
        samples_.push_back(std::make_shared<TSampleId>(*sample));
}

TSampleIdManager::~TSampleIdManager()
{
    ListChanged();
    ReleaseAll(samples_);
}

void TSampleIdManager::Clear()
{
    ListChanged();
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
    ListChanged();
    ReleaseAll(samples_);
    for (int i = 0; i < root->GetCount(); ++i) {
        quarn::TXmlNode* child = root->GetChild(i);
        if (child->kind != quarn::XmlKindElement || child->name != QStringLiteral("sample_id"))
            continue;
        auto sample = std::make_shared<TSampleId>(QString());
        if (!sample->LoadElement(child))
            return false;
        Append(std::move(sample));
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

TSampleId* TSampleIdManager::AddSample(int32_t siteId, const QString& name)
{
    if (!name.isEmpty()) {
        if (TSampleId* sample = FindSampleBySiteAndName(siteId, name))
            return sample;
    }
    try {
        UpdateNameIndex();
        auto sample = std::make_shared<TSampleId>(QString());
        sample->SetSiteId(siteId);
        sample->SetSampleName(name);
        Append(sample);
        // The one name and site changed since are the new sample's, indexed
        // by Append.
        if (!nameIndexStale_) {
            nameIndexGeneration_ = TSampleId::NameGeneration();
            siteIndexGeneration_ = TSampleId::SiteGeneration();
        }
        return sample.get();
    } catch (...) {
        // No id left, or no memory: the caller goes on without a sample.
        return nullptr;
    }
}

void TSampleIdManager::Append(std::shared_ptr<TSampleId> sample)
{
    const int32_t id = sample->GetId();
    if (!nameIndexStale_)
        byName_[TSiteName(sample->GetSiteId(), sample->GetSampleName())].push_back(
            static_cast<uint32_t>(samples_.size() + 1));
    samples_.push_back(std::move(sample));
    if (!indexStale_) {
        uint32_t& position = index_.ValueOf(id);
        if (position == 0) // the first sample of the id stays
            position = static_cast<uint32_t>(samples_.size());
    }
}

void TSampleIdManager::RebuildIndex() const
{
    index_.Clear();
    index_.Reserve(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) {
        uint32_t& position = index_.ValueOf(samples_[i]->GetId());
        if (position == 0)
            position = static_cast<uint32_t>(i + 1);
    }
    indexStale_ = false;
}

namespace {

qint64 nameIndexBuilds = 0;

} // namespace

qint64 TSampleIdManager::NameIndexBuilds()
{
    return nameIndexBuilds;
}

void TSampleIdManager::UpdateNameIndex() const
{
    if (!nameIndexStale_ && nameIndexGeneration_ == TSampleId::NameGeneration() &&
        siteIndexGeneration_ == TSampleId::SiteGeneration())
        return;
    ++nameIndexBuilds;
    byName_.clear();
    byName_.reserve(qsizetype(samples_.size()));
    for (size_t i = 0; i < samples_.size(); ++i)
        byName_[TSiteName(samples_[i]->GetSiteId(), samples_[i]->GetSampleName())].push_back(
            static_cast<uint32_t>(i + 1));
    nameIndexStale_ = false;
    nameIndexGeneration_ = TSampleId::NameGeneration();
    siteIndexGeneration_ = TSampleId::SiteGeneration();
}

TSampleId* TSampleIdManager::FindSampleBySiteAndName(int32_t siteId, const QString& name) const
{
    UpdateNameIndex();
    const auto found = byName_.constFind(TSiteName(siteId, name));
    if (found == byName_.cend())
        return nullptr;
    for (const uint32_t position : found.value()) {
        const auto& sample = samples_[position - 1];
        if (sample->GetSiteId() == siteId && sample->GetSampleName() == name)
            return sample.get();
    }
    return nullptr;
}

void TSampleIdManager::FindSamplesBySiteAndName(int32_t siteId, const QString& name,
                                                std::vector<TSampleId*>& found) const
{
    found.clear();
    UpdateNameIndex();
    const auto list = byName_.constFind(TSiteName(siteId, name));
    if (list == byName_.cend())
        return;
    for (const uint32_t position : list.value()) {
        const auto& sample = samples_[position - 1];
        if (sample->GetSiteId() == siteId && sample->GetSampleName() == name)
            found.push_back(sample.get());
    }
}

TSampleId* TSampleIdManager::FindSample(int32_t id) const
{
    if (quarn::IsNoValue(id))
        return nullptr;
    if (indexStale_)
        RebuildIndex();
    const uint32_t position = index_.Find(id);
    if (position > 0 && position <= samples_.size() && samples_[position - 1]->GetId() == id)
        return samples_[position - 1].get();
    for (const auto& sample : samples_) {
        if (sample->GetId() == id) {
            // An id changed since the index was made.
            indexStale_ = true;
            return sample.get();
        }
    }
    return nullptr;
}

bool TSampleIdManager::CollectSamplesOfSite(int32_t siteId, std::vector<int32_t>& ids) const
{
    ids.clear();
    for (const auto& sample : samples_) {
        if (sample->GetSiteId() == siteId)
            ids.push_back(sample->GetId());
    }
    return true;
}

void TSampleIdManager::UpdateLayers()
{
    // The first site of each id, as FindSite gives it, looked up once.
    std::unordered_map<int32_t, TSite*> siteById;
    if (TProjectSiteManager* sites = owner_ ? owner_->GetProjectSiteManager() : nullptr) {
        for (int i = 0; i < sites->GetSiteCount(); ++i)
            siteById.try_emplace(sites->GetSite(i)->GetId(), sites->GetSite(i));
    }
    for (const auto& sample : samples_) {
        auto found = siteById.find(sample->GetSiteId());
        TSite* site = found != siteById.end() ? found->second : nullptr;
        sample->SetLayerId(site ? site->GetLayerIdForRange(sample->GetStDepth(), sample->GetEdDepth())
                                : quarn::NoValueInt);
    }
}

void TSampleIdManager::OnSiteChanged(int, int32_t)
{
    UpdateLayers();
}

void TSampleIdManager::DeleteSamplesOfSite(int32_t siteId)
{
    std::vector<std::shared_ptr<TSampleId>> kept;
    kept.reserve(samples_.size());
    for (const auto& sample : samples_) {
        if (sample->GetSiteId() != siteId)
            kept.push_back(sample);
    }
    if (kept.size() == samples_.size())
        return;
    // The removed samples go after the new list stands: their release
    // reaches whatever refers to them.
    ListChanged();
    samples_.swap(kept);
    ReleaseAll(kept);
}
