#include "document/Registryseam.h"

// The stand-ins, made until their subsystems install factories. A subsystem
// that brings its real registry replaces its stand-in unit and the default
// below by its own factory.
#include "document/Calcmanager.h"
#include "document/Graphmanager.h"
#include "document/Organizemanager.h"
#include "document/Stratagraphymanager.h"

TBasicDocumentTest::~TBasicDocumentTest() = default;

void TBasicDocumentTest::OnProjectLoaded() {}

TBasicDocumentRow::~TBasicDocumentRow() = default;
TOrganizeRegistry::~TOrganizeRegistry() = default;
TStrataRegistry::~TStrataRegistry() = default;
TCalcRegistry::~TCalcRegistry() = default;
TGraphRegistry::~TGraphRegistry() = default;

namespace {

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
    return std::make_shared<TOrganizeManager>(owner);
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
