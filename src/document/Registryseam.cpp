#include "document/Registryseam.h"

// The stand-ins, made until their subsystems install factories. A subsystem
// that brings its real registry replaces its stand-in unit and the default
// below by its own factory.
#include "document/Calcmanager.h"
#include "document/Graphmanager.h"
#include "document/Listfile.h"
#include "document/Stratagraphymanager.h"

TBasicDocumentTest::~TBasicDocumentTest() = default;

void TBasicDocumentTest::OnProjectLoaded() {}

TBasicDocumentRow::~TBasicDocumentRow() = default;
TOrganizeRegistry::~TOrganizeRegistry() = default;
TStrataRegistry::~TStrataRegistry() = default;
TCalcRegistry::~TCalcRegistry() = default;
TGraphRegistry::~TGraphRegistry() = default;

namespace {

// The organized-test registry of a document made while no organized-test
// framework is installed: no tests, no known code, and the list file
// "organize/_organize_list.xml" ("root" > "tests") written and read without
// items.
class TStandInOrganizeRegistry : public TOrganizeRegistry {
public:
    explicit TStandInOrganizeRegistry(TDataManager* owner) : owner_(owner) {}

    std::shared_ptr<TOrganizeRegistry> Clone(TDataManager* owner) const override
    {
        return std::make_shared<TStandInOrganizeRegistry>(owner);
    }
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    void Clear() override {}
    bool LoadFromArchive() override
    {
        std::vector<TListFileItem> items;
        return ReadListFile(owner_, QStringLiteral("organize/"), QStringLiteral("_organize_list.xml"),
                            QStringLiteral("tests"), QStringLiteral("test"), items);
    }
    bool SaveToArchive() override
    {
        return WriteListFile(owner_, QStringLiteral("organize/"), QStringLiteral("_organize_list.xml"),
                             QStringLiteral("tests"), QStringLiteral("test"), {});
    }
    void BroadcastSiteChanged(int, int32_t) override {}
    int GetTestCount() const override { return 0; }
    TBasicDocumentTest* GetTest(int) const override { return nullptr; }
    bool IsKnownCode(const QString&) const override { return false; }
    void ResetLaboTestSetting() override {}
    void DeleteDataOfSite(int32_t) override {}

private:
    TDataManager* owner_;
};

TOrganizeRegistryFactory& organizeFactory()
{
    static TOrganizeRegistryFactory factory;
    return factory;
}

TStrataRegistryFactory& strataFactory()
{
    static TStrataRegistryFactory factory;
    return factory;
}

TCalcRegistryFactory& calcFactory()
{
    static TCalcRegistryFactory factory;
    return factory;
}

TGraphRegistryFactory& graphFactory()
{
    static TGraphRegistryFactory factory;
    return factory;
}

} // namespace

void SetOrganizeRegistryFactory(TOrganizeRegistryFactory factory)
{
    organizeFactory() = std::move(factory);
}

void SetStrataRegistryFactory(TStrataRegistryFactory factory)
{
    strataFactory() = std::move(factory);
}

void SetCalcRegistryFactory(TCalcRegistryFactory factory)
{
    calcFactory() = std::move(factory);
}

void SetGraphRegistryFactory(TGraphRegistryFactory factory)
{
    graphFactory() = std::move(factory);
}

std::shared_ptr<TOrganizeRegistry> MakeOrganizeRegistry(TDataManager* owner)
{
    if (organizeFactory())
        return organizeFactory()(owner);
    return std::make_shared<TStandInOrganizeRegistry>(owner);
}

std::shared_ptr<TStrataRegistry> MakeStrataRegistry(TDataManager* owner)
{
    if (strataFactory())
        return strataFactory()(owner);
    return std::make_shared<TStratagraphyManager>(owner);
}

std::shared_ptr<TCalcRegistry> MakeCalcRegistry(TDataManager* owner)
{
    if (calcFactory())
        return calcFactory()(owner);
    return std::make_shared<TCalcManager>(owner);
}

std::shared_ptr<TGraphRegistry> MakeGraphRegistry(TDataManager* owner)
{
    if (graphFactory())
        return graphFactory()(owner);
    return std::make_shared<TGraphManager>(owner);
}
