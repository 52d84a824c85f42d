#include "document/Registryseam.h"

#include "document/Takeinbrought.h"

// The stand-ins, made until their subsystems install factories. A subsystem
// that brings its real registry replaces its stand-in unit and the default
// below by its own factory.
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Listfile.h"
#include "foundation/Idmanager.h"

TBasicDocumentTest::~TBasicDocumentTest() = default;

void TBasicDocumentTest::OnProjectLoaded() {}

// Passes straight on to the derived class's TakeInRows. An override that wraps the reading calls
// TakeInRows itself, between its own saving and restoring steps.
bool TBasicDocumentTest::TakeInFromOriginals(const TTakeInBrought& brought)
{
    return TakeInRows(brought);
}

// Not virtual: it goes through the virtual overload, so a wrapper in a derived class also runs
// when every row is read again. A derived class that declares only the other overload hides this
// one by name, unless it adds a using-declaration.
bool TBasicDocumentTest::TakeInFromOriginals()
{
    return TakeInFromOriginals(TTakeInBrought::Everything());
}

TBasicDocumentRow::~TBasicDocumentRow() = default;
TOrganizeRegistry::~TOrganizeRegistry() = default;
TStrataRegistry::~TStrataRegistry() = default;
TCalcRegistry::~TCalcRegistry() = default;

// Goes to the id manager that is current at the time of the call, not to one reached through an
// owner, so the caller must have the right document's manager current. With none current the
// change is announced to nobody.
void TCalcRegistry::BroadcastTestChanged(const QString& text)
{
    if (TIdManager* manager = GetCurrentIdManager())
        manager->Broadcast(2, text);
}
TGraphRegistry::~TGraphRegistry() = default;

void TCalcRegistry::RecalculateAfterOpen() {}

// The stand-ins hold no sheets and no diagrams.
int TCalcRegistry::GetCalcCount() const
{
    return 0;
}

QString TCalcRegistry::GetCalcName(int) const
{
    return QString();
}

int32_t TCalcRegistry::GetCalcKind(int) const
{
    return 0;
}

// Built on the virtual count and name, so a registry that overrides those two gets a working
// search without overriding this one. The first match wins: among the names A, B, B a search for B
// gives 1, and C gives -1. With the default count of 0 the loop does not run.
int TCalcRegistry::FindCalcByName(const QString& name) const
{
    for (int i = 0; i < GetCalcCount(); ++i) {
        if (GetCalcName(i) == name)
            return i;
    }
    return -1;
}

int TGraphRegistry::GetGraphCount() const
{
    return 0;
}

QString TGraphRegistry::GetGraphName(int) const
{
    return QString();
}

int32_t TGraphRegistry::GetGraphType(int) const
{
    return 0;
}

// Works as FindCalcByName does, over GetGraphCount and GetGraphName; the comparison is exact and
// case-sensitive.
int TGraphRegistry::FindGraphByName(const QString& name) const
{
    for (int i = 0; i < GetGraphCount(); ++i) {
        if (GetGraphName(i) == name)
            return i;
    }
    return -1;
}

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
        // There is no content to copy, so a fresh object bound to the new owner is a full clone.
        return std::make_shared<TStandInOrganizeRegistry>(owner);
    }
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    void Clear() override {}
    bool LoadFromArchive() override
    {
        // Needed only as the place ReadListFile puts its items; they are dropped on return, and
        // just the success of the read is reported.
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
    // Consistent with the count of 0: a loop bounded by GetTestCount never gets here.
    TBasicDocumentTest* GetTest(int) const override { return nullptr; }
    bool IsKnownCode(const QString&) const override { return false; }
    void ResetLaboTestSetting() override {}
    void DeleteDataOfSite(int32_t) override {}

private:
    TDataManager* owner_;
};

// The strata registry of a document made while no strata framework is
// installed: a layer list (copied with the document, not stored) that finds
// and adds layers by the registry's rules, and the entry "strata.xml" written
// as "root" without children. Any "root" reads, as an empty list.
class TStandInStrataRegistry : public TStrataRegistry {
public:
    // The owner is kept twice, here and inside layers_, and the two must name the same document.
    explicit TStandInStrataRegistry(TDataManager* owner) : owner_(owner), layers_(owner) {}
    // The new owner is passed to the layer list's copy as well; the source's owner_ is
    // deliberately not taken over, since the copy belongs to another document.
    TStandInStrataRegistry(TDataManager* owner, const TStandInStrataRegistry& source)
        : owner_(owner), layers_(owner, source.layers_)
    {
    }

    std::shared_ptr<TStrataRegistry> Clone(TDataManager* owner) const override
    {
        return std::make_shared<TStandInStrataRegistry>(owner, *this);
    }
    void SetOwner(TDataManager* owner) override
    {
        // Both pointers move together. With only owner_ changed, the entry would be written
        // through the new document while the layer list still referred to the old one.
        owner_ = owner;
        layers_.SetOwner(owner);
    }
    void Clear() override { layers_.Clear(); }
    bool ReadXml() override
    {
        if (!owner_)
            return false;
        quarn::TXmlData xml;
        // The entry is read before the list is touched, so a failed read returns false with the
        // present layers still in place. Only a successful read empties the list.
        if (!owner_->ReadXmlEntry(QString(), QStringLiteral("strata.xml"), xml, QStringLiteral("root")))
            return false;
        layers_.Clear();
        return true;
    }
    bool WriteXml() override
    {
        if (!owner_)
            return false;
        quarn::TXmlData xml(true);
        // The element named root is added as a child of what GetRoot returns; the two are
        // different nodes.
        xml.GetRoot()->AddChild(QStringLiteral("root"));
        return owner_->WriteXmlEntry(QString(), QStringLiteral("strata.xml"), xml);
    }
    int GetLayerCount() const override { return layers_.GetLayerCount(); }
    // The index must be in 0 to GetLayerCount() - 1, as the layer found is dereferenced at once.
    int32_t GetLayerIdAt(int index) const override { return layers_.GetLayer(index)->GetId(); }
    TLayer* FindLayer(int32_t id) const override { return layers_.FindLayer(id); }
    TLayer* FindOrAddLayerByName(const QString& name) override { return layers_.FindOrAddLayerByName(name); }
    TLayerManager& GetLayerManager() override { return layers_; }
    // ReadXml takes no records from the entry, so there is nothing it could report as left out.
    QStringList GetLoadWarnings() const override { return {}; }

private:
    TDataManager* owner_;
    TLayerManager layers_;
};

// The calculation registry of a document made while no calculation
// framework is installed: no sheets, and the list file "calc/_calc_list.xml"
// ("root" > "calcs") written and read without items.
class TStandInCalcRegistry : public TCalcRegistry {
public:
    explicit TStandInCalcRegistry(TDataManager* owner) : owner_(owner) {}

    std::shared_ptr<TCalcRegistry> Clone(TDataManager* owner) const override
    {
        return std::make_shared<TStandInCalcRegistry>(owner);
    }
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    void Clear() override {}
    bool LoadAll() override
    {
        std::vector<TListFileItem> items;
        return ReadListFile(owner_, QStringLiteral("calc/"), QStringLiteral("_calc_list.xml"), QStringLiteral("calcs"),
                            QStringLiteral("calc"), items);
    }
    bool SaveAll() override
    {
        return WriteListFile(owner_, QStringLiteral("calc/"), QStringLiteral("_calc_list.xml"), QStringLiteral("calcs"),
                             QStringLiteral("calc"), {});
    }
    void BroadcastSiteChanged(int, int32_t) override {}
    void RecalculateAll(std::vector<int32_t>) override {}
    void BroadcastLayerChanged(int, int32_t) override {}
    void BroadcastGroupChanged(int, int32_t) override {}
    // No announcements arise here, so there is nothing to hold back and no nesting depth to count.
    void BeginChanges() override {}
    void EndChanges() override {}

private:
    TDataManager* owner_;
};

// The diagram registry of a document made while no diagram framework is
// installed: no diagrams, and the list file "graph/_graph_list.xml"
// ("root" > "graphs") written and read without items.
class TStandInGraphRegistry : public TGraphRegistry {
public:
    explicit TStandInGraphRegistry(TDataManager* owner) : owner_(owner) {}

    std::shared_ptr<TGraphRegistry> Clone(TDataManager* owner) const override
    {
        return std::make_shared<TStandInGraphRegistry>(owner);
    }
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    void Clear() override {}
    bool Load() override
    {
        std::vector<TListFileItem> items;
        return ReadListFile(owner_, QStringLiteral("graph/"), QStringLiteral("_graph_list.xml"),
                            QStringLiteral("graphs"), QStringLiteral("graph"), items);
    }
    bool Save() override
    {
        return WriteListFile(owner_, QStringLiteral("graph/"), QStringLiteral("_graph_list.xml"),
                             QStringLiteral("graphs"), QStringLiteral("graph"), {});
    }
    void ApplyIdChanges(const std::vector<int32_t>&) override {}
    void OnSiteChanged(int, int32_t) override {}
    void ResolveReferences() override {}

private:
    TDataManager* owner_;
};

// The slot is a function-local static, built at the first call, so it exists even when a setter
// runs during another unit's static initialisation. It is returned by reference because the setter
// and the maker must share one object. The three slots below work alike.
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
    return std::make_shared<TStandInStrataRegistry>(owner);
}

std::shared_ptr<TCalcRegistry> MakeCalcRegistry(TDataManager* owner)
{
    if (calcFactory())
        return calcFactory()(owner);
    return std::make_shared<TStandInCalcRegistry>(owner);
}

std::shared_ptr<TGraphRegistry> MakeGraphRegistry(TDataManager* owner)
{
    if (graphFactory())
        return graphFactory()(owner);
    return std::make_shared<TStandInGraphRegistry>(owner);
}
