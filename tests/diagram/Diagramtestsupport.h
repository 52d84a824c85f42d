#pragma once
// What the diagram tests share: the organized-test, strata and diagram
// frameworks installed, a fixture on a fresh default document, helpers for
// sites, samples and organized rows whose values feed the test-data items,
// and a small list-diagram kind made here that stands under a kind number
// for the life of a scope.

#include "common/Testsupport.h"
#include "dataio/Xmldocument.h"
#include "diagram/Basicgraphdata.h"
#include "diagram/Graphmanager.h"
#include "diagram/Graphobjectdefine.h"
#include "document/Datamanager.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

class TSampleId;
class TSite;
class TTestDataObject;

namespace diagramtest {

// A figure holding single series of its diagram's adapter.
class TTestFigure : public graph_::TOBasicGraphObject {
public:
    explicit TTestFigure(graph_::TDoBasicGraph* owner);
    TTestFigure(graph_::TDoBasicGraph* owner, const TTestFigure& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<graph_::TDoBasicGraphObject> Clone(graph_::TDoBasicGraph* owner) const override;
    void Refresh() override { ++refreshed; }
    void Reload() override { ++reloaded; }
    int GetDataCount() const override { return static_cast<int>(datas.size()); }
    bool SetDataEnabled(int index, bool enabled) override
    {
        const bool changed = datas[static_cast<size_t>(index)].enable.GetValue() != enabled;
        datas[static_cast<size_t>(index)].enable = enabled;
        return changed;
    }

    std::vector<graph_::TSingleData> datas;
    int refreshed = 0;
    int reloaded = 0;
};

// A list diagram with one data adapter "x_adapter" written after the figures.
class TTestDiagram : public graph_::TOBasicGraph {
public:
    TTestDiagram(const QString& elementName, const QString& name, int32_t kind);
    TTestDiagram(const TTestDiagram& source);

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<graph_::TDoBasicGraphObject> ReadObject(quarn::TXmlNode* element) override;
    std::shared_ptr<graph_::TDoBasicGraph> Clone() const override;
    void ApplyIdChanges(const std::vector<int32_t>& ids) override { lastIds = ids; }
    bool ResolveReferences() override { return adapter.Resolve(); }

    TTestFigure* AddFigure();

    graph_::TDataAdapter adapter{QStringLiteral("x_adapter")};
    std::vector<int32_t> lastIds;
};

// The test kind under a kind number for the life of the scope (element and
// default name as given); the kind's maker is removed afterwards.
class KindScope {
public:
    KindScope(int32_t kind, QString elementName, QString name);
    ~KindScope();
    KindScope(const KindScope&) = delete;
    KindScope& operator=(const KindScope&) = delete;

private:
    int32_t kind_;
};

class DiagramTest : public ::testing::Test {
protected:
    DiagramTest();
    void TearDown() override;

    TDataManager* document() const { return GetDefaultDataManager(); }
    TGraphManager* graphs() const { return GetCurrentGraphManager(); }
    QString tempPath(const QString& name) const { return dir_.filePath(name); }

    TSite* AddSite(const QString& name);
    TSampleId* AddSample(TSite* site, const QString& name, const QString& top, const QString& bottom);
    // A row of the organized test of the code for the sample, with values
    // (fixed decimals of the text's decimals) by key.
    void AddRow(const QString& code, TSampleId* sample, const std::vector<std::pair<QString, QString>>& values);
    // Rebuilds the test-data items; the item of the type afterwards.
    TTestDataObject* RefreshItem(int32_t type);

    // Saves to the temporary folder and opens the file again: true when both
    // succeed and every diagram comes back, none skipped as unreadable (what
    // the program writes always reads back).
    bool SaveAndReopen();
    // The XML text of an archive entry of the saved file; empty when absent.
    QByteArray SavedEntry(const QString& entry) const;
    // Replaces an entry of the saved file by the text.
    void ReplaceSavedEntry(const QString& entry, const QByteArray& text);
    QString ProjectPath() const { return tempPath(QStringLiteral("project.gxr")); }

    QTemporaryDir dir_;
};

// The default document takes over a fresh one (with the registries the
// installed factories make).
void RenewDefaultDocument();

} // namespace diagramtest
