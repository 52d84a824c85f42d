#include "boringlog/Additionaldata.h"

TAdditionalDataManager::~TAdditionalDataManager() = default;

TAdditionalDataManager* TAdditionalDataManager::GetInstance()
{
    static TAdditionalDataManager instance;
    return &instance;
}

void TAdditionalDataManager::Register(TAdditionalDataStore* /*store*/) {}

bool TAdditionalDataManager::StoreNode(const quarn::TXmlNode& node, TAdditionalDataStore& store)
{
    // Copy into a node of our own first: node may lie inside the store.
    quarn::TXmlNode content;
    for (int i = 0; i < node.GetCount(); ++i)
        content.AddTree(*node.GetChild(i));
    // A deep assignment, so that the copies hang under the store's node and
    // not under the temporary one.
    store.Node.AssignTree(content);
    return true;
}

TAdditionalDataStore::TAdditionalDataStore()
{
    Register();
}

TAdditionalDataStore::~TAdditionalDataStore() = default;

bool TAdditionalDataStore::Register()
{
    TAdditionalDataManager* manager = TAdditionalDataManager::GetInstance();
    if (manager == nullptr)
        return false;
    manager->Register(this);
    return true;
}
