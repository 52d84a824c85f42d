#pragma once
// What the document tests share: a fixture that hands every test a cleared
// default document with the stand-in registries and no importers, recording
// fakes of the registries above the document, and small archive helpers.

#include "common/Savedentries.h"
#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Importseam.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Registryseam.h"
#include "document/Testdatamanager.h"
#include "platform/Messageservice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace doctest {

// Calls of the fakes, in order, as "registry.Operation(args)".
std::vector<std::string>& calls();

class FakeTest : public TBasicDocumentTest {
public:
    explicit FakeTest(std::string name) : name_(std::move(name)) {}
    void OnProjectLoaded() override { calls().push_back(name_ + ".OnProjectLoaded"); }
    bool TakeInRows(const TTakeInBrought& brought) override
    {
        calls().push_back(name_ + ".TakeInFromOriginals");
        return true;
    }

private:
    std::string name_;
};

class FakeOrganize : public TOrganizeRegistry {
public:
    explicit FakeOrganize(TDataManager* owner) : owner_(owner) {}
    FakeOrganize(TDataManager* owner, const FakeOrganize& source)
        : owner_(owner), known_(source.known_), tests_(source.tests_)
    {
    }
    std::shared_ptr<TOrganizeRegistry> Clone(TDataManager* owner) const override
    {
        calls().push_back("organize.Clone");
        return std::make_shared<FakeOrganize>(owner, *this);
    }
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    void Clear() override {}
    bool LoadFromArchive() override;
    bool SaveToArchive() override;
    void BroadcastSiteChanged(int kind, int32_t siteId) override
    {
        calls().push_back("organize.BroadcastSiteChanged(" + std::to_string(kind) + "," + std::to_string(siteId) + ")");
    }
    int GetTestCount() const override { return static_cast<int>(tests_.size()); }
    TBasicDocumentTest* GetTest(int index) const override { return tests_[static_cast<size_t>(index)].get(); }
    bool IsKnownCode(const QString& code) const override { return known_.contains(code); }
    void ResetLaboTestSetting() override { calls().push_back("organize.ResetLaboTestSetting"); }
    void DeleteDataOfSite(int32_t siteId) override
    {
        calls().push_back("organize.DeleteDataOfSite(" + std::to_string(siteId) + ")");
    }

    TDataManager* owner_;
    QStringList known_;
    std::vector<std::shared_ptr<FakeTest>> tests_;
};

class FakeStrata : public TStrataRegistry {
public:
    explicit FakeStrata(TDataManager* owner) : owner_(owner), layers_(owner) {}
    FakeStrata(TDataManager* owner, const FakeStrata& source)
        : owner_(owner), layerIds_(source.layerIds_), layers_(owner, source.layers_)
    {
    }
    std::shared_ptr<TStrataRegistry> Clone(TDataManager* owner) const override
    {
        return std::make_shared<FakeStrata>(owner, *this);
    }
    void SetOwner(TDataManager* owner) override
    {
        owner_ = owner;
        layers_.SetOwner(owner);
    }
    void Clear() override
    {
        layerIds_.clear();
        layers_.Clear();
    }
    bool ReadXml() override;
    bool WriteXml() override;
    int GetLayerCount() const override { return static_cast<int>(layerIds_.size()); }
    int32_t GetLayerIdAt(int index) const override { return layerIds_[static_cast<size_t>(index)]; }
    TLayer* FindLayer(int32_t id) const override { return layers_.FindLayer(id); }
    TLayer* FindOrAddLayerByName(const QString& name) override;
    TLayerManager& GetLayerManager() override { return layers_; }
    QStringList GetLoadWarnings() const override { return loadWarnings_; }

    TDataManager* owner_;
    // What GetLayerCount and GetLayerIdAt answer.
    std::vector<int32_t> layerIds_;
    // What the layer look-ups answer.
    TLayerManager layers_;
    QStringList loadWarnings_;
};

class FakeCalc : public TCalcRegistry {
public:
    explicit FakeCalc(TDataManager* owner) : owner_(owner) {}
    std::shared_ptr<TCalcRegistry> Clone(TDataManager* owner) const override
    {
        return std::make_shared<FakeCalc>(owner);
    }
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    void Clear() override {}
    bool LoadAll() override;
    bool SaveAll() override;
    void BroadcastSiteChanged(int kind, int32_t siteId) override
    {
        calls().push_back("calc.BroadcastSiteChanged(" + std::to_string(kind) + "," + std::to_string(siteId) + ")");
    }
    void RecalculateAll(std::vector<int32_t> ids) override;
    void BroadcastLayerChanged(int kind, int32_t layerId) override
    {
        calls().push_back("calc.BroadcastLayerChanged(" + std::to_string(kind) + "," + std::to_string(layerId) + ")");
    }
    void BroadcastGroupChanged(int kind, int32_t groupId) override
    {
        calls().push_back("calc.BroadcastGroupChanged(" + std::to_string(kind) + "," + std::to_string(groupId) + ")");
    }
    void BeginChanges() override { calls().push_back("calc.BeginChanges"); }
    void EndChanges() override { calls().push_back("calc.EndChanges"); }

    TDataManager* owner_;
};

class FakeGraph : public TGraphRegistry {
public:
    explicit FakeGraph(TDataManager* owner) : owner_(owner) {}
    std::shared_ptr<TGraphRegistry> Clone(TDataManager* owner) const override
    {
        return std::make_shared<FakeGraph>(owner);
    }
    void SetOwner(TDataManager* owner) override { owner_ = owner; }
    void Clear() override {}
    bool Load() override;
    bool Save() override;
    void ApplyIdChanges(const std::vector<int32_t>& ids) override;
    void OnSiteChanged(int kind, int32_t siteId) override
    {
        calls().push_back("graph.OnSiteChanged(" + std::to_string(kind) + "," + std::to_string(siteId) + ")");
    }
    void ResolveReferences() override { calls().push_back("graph.ResolveReferences"); }

    TDataManager* owner_;
};

// A test-data object of one property code that notes its rebuilds.
class FakeTestData : public TBasicTestDataObject {
public:
    explicit FakeTestData(int32_t code, int values = 1)
        : TBasicTestDataObject(QStringLiteral("fake_data_object")), code_(code), values_(values)
    {
    }
    int32_t GetTestDataType() const override { return code_; }
    std::shared_ptr<TBasicTestDataObject> Clone() const override { return std::make_shared<FakeTestData>(*this); }
    int GetValueCount() const override { return values_; }
    void RebuildTestData() override { calls().push_back("testdata.Rebuild(" + std::to_string(code_) + ")"); }
    bool ReadXml(quarn::TXmlNode*) override { return true; }
    bool WriteXml(quarn::TXmlNode*) override { return true; }

    int32_t code_;
    int values_;
};

// An organized-test row: an id object that notes its enabled update.
class FakeRow : public TBasicIdParamedData, public TBasicDocumentRow {
public:
    explicit FakeRow(std::string name) : TBasicIdParamedData(QStringLiteral("row")), name_(std::move(name)) {}
    void UpdateEnabled() override { calls().push_back(name_ + ".UpdateEnabled"); }
    bool ReadXml(quarn::TXmlNode*) override { return true; }
    bool WriteXml(quarn::TXmlNode*) override { return true; }

private:
    std::string name_;
};

// Installs the four fakes as factories for documents made from now on.
void InstallFakeRegistries();
// Puts the stand-ins back.
void RemoveFakeRegistries();
// The default document takes over a fresh document's registries (made by the
// factories installed now): its registries become those kinds.
void RenewDefaultDocument();

// Every test starts on the cleared default document with stand-in
// registries, no importers and an empty message record; whatever a test
// installs is taken away after it.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TDataManager* document() const { return GetDefaultDataManager(); }
    quarn::platform::RecordingMessageService& messages() const { return pelorum::test::messages(); }
    QString tempPath(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

// The names of a zip file's entries in file order (read with the archive
// class, independent of the document).
QStringList EntryNames(const QString& zipPath);
using testsupport::EntryBytes;
// A small file with the given content.
QString WriteFile(const QString& path, const QByteArray& content);
// The text of the XML document as the writer lays it out.
QString XmlText(quarn::TXmlData& document);
// The compression method of every entry of a zip file, from its central
// directory (8 is deflate); empty when the file is no zip.
std::vector<int> EntryMethods(const QString& zipPath);
// Ids and names of what a document holds, to compare a document before and
// after an operation.
QString Snapshot(TDataManager* document);

} // namespace doctest
