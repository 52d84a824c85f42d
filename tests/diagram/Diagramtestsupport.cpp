/*
 * Implements the figure, diagram and fixture that the diagram tests share. A figure's series read
 * their values through an adapter owned by the diagram, so copying and loading must both leave
 * each series pointing at the adapter of the diagram it now belongs to. The fixture's constructor
 * installs the frameworks and empties the default document. A test then adds sites, samples and
 * rows, rebuilds the test-data items from them, and can save, reopen or alter the project file in
 * its own temporary folder.
 */
#include "Diagramtestsupport.h"

#include "dataio/Zipfileio.h"
#include "diagram/Diagraminstall.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Testdataobject.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "values/Numeric.h"
#include "values/Valiant.h"

namespace diagramtest {

TTestFigure::TTestFigure(graph_::TDoBasicGraph* owner)
    : TOBasicGraphObject(owner, QStringLiteral("test_figure"), QStringLiteral("test_figure"))
{
}

// The refreshed and reloaded counters are not copied, so a clone starts counting from 0.
TTestFigure::TTestFigure(graph_::TDoBasicGraph* owner, const TTestFigure& source)
    : TOBasicGraphObject(owner, source), datas(source.datas)
{
    // The copies read through the new diagram's adapter.
    if (auto* diagram = dynamic_cast<TTestDiagram*>(owner)) {
        for (auto& data : datas)
            data.x.SetAdapter(&diagram->adapter);
    }
}

// Series read earlier are dropped first. A missing "datas" element gives an empty figure, while
// one unreadable child fails the whole figure.
bool TTestFigure::ReadXml(quarn::TXmlNode* element)
{
    if (!TOBasicGraphObject::ReadXml(element))
        return false;
    datas.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("datas"));
    auto* diagram = dynamic_cast<TTestDiagram*>(GetOwner());
    for (int i = 0; list && i < list->GetCount(); ++i) {
        datas.emplace_back(diagram ? &diagram->adapter : nullptr, QStringLiteral("s_data"));
        if (!datas.back().LoadElement(list->GetChild(i)))
            return false;
    }
    return true;
}

bool TTestFigure::WriteXml(quarn::TXmlNode* element)
{
    if (!TOBasicGraphObject::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("datas"));
    for (auto& data : datas) {
        if (!data.Save(list))
            return false;
    }
    return true;
}

std::shared_ptr<graph_::TDoBasicGraphObject> TTestFigure::Clone(graph_::TDoBasicGraph* owner) const
{
    return std::make_shared<TTestFigure>(owner, *this);
}

TTestDiagram::TTestDiagram(const QString& elementName, const QString& name, int32_t kind)
    : TOBasicGraph(elementName, name, kind)
{
}

// While the base constructor runs, this object is not yet a TTestDiagram, so the dynamic_cast in
// the figure's copy constructor yields null and skips the binding. lastIds is not copied and
// starts empty.
TTestDiagram::TTestDiagram(const TTestDiagram& source) : TOBasicGraph(source), adapter(source.adapter)
{
    // The figures were cloned by the base before this adapter existed as a
    // copy: bind their series to it now.
    for (int i = 0; i < GetObjectCount(); ++i) {
        if (auto* figure = dynamic_cast<TTestFigure*>(GetObject(i))) {
            for (auto& data : figure->datas)
                data.x.SetAdapter(&adapter);
        }
    }
    adapter.Resolve();
}

bool TTestDiagram::ReadXml(quarn::TXmlNode* element)
{
    return TOBasicGraph::ReadXml(element) && adapter.Load(element);
}

bool TTestDiagram::WriteXml(quarn::TXmlNode* element)
{
    return TOBasicGraph::WriteXml(element) && adapter.Save(element);
}

// A figure that cannot be loaded is returned as null.
std::shared_ptr<graph_::TDoBasicGraphObject> TTestDiagram::ReadObject(quarn::TXmlNode* element)
{
    auto figure = std::make_shared<TTestFigure>(this);
    if (!figure->LoadElement(element))
        return nullptr;
    return figure;
}

std::shared_ptr<graph_::TDoBasicGraph> TTestDiagram::Clone() const
{
    return std::make_shared<TTestDiagram>(*this);
}

// The returned pointer does not own the figure; the diagram does.
TTestFigure* TTestDiagram::AddFigure()
{
    auto figure = std::make_shared<TTestFigure>(this);
    AddObject(figure);
    return figure.get();
}

// The maker captures the names by value because it is called after the constructor's parameters
// are gone.
KindScope::KindScope(int32_t kind, QString elementName, QString name) : kind_(kind)
{
    graph_::RegisterDiagramMaker(
        kind, [kind, elementName, name]() { return std::make_shared<TTestDiagram>(elementName, name, kind); });
}

// An earlier maker under the same number is not brought back, so choose a kind number that no
// other test relies on.
KindScope::~KindScope()
{
    graph_::RegisterDiagramMaker(kind_, nullptr);
}

// The holder owns the fresh document, so it is released only after the takeover.
void RenewDefaultDocument()
{
    TDataManager* target = GetDefaultDataManager();
    TDataManagerHolder holder;
    TDataManager* fresh = holder.Make(false);
    target->TakeOver(*fresh);
    holder.Release();
}

// The factories must be installed before the document is renewed, because the fresh one gets its
// registries from them. Messages are cleared last so that a test sees only its own.
DiagramTest::DiagramTest()
{
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    graph_::InstallDiagramFramework();
    GetCurrentDataManager();
    RenewDefaultDocument();
    document()->Clear();
    pelorum::test::messages().clear();
}

// Hooks are reset because one set by a test may refer to that test's locals.
void DiagramTest::TearDown()
{
    EXPECT_EQ(GetCurrentDataManager(), document());
    graph_::SetDiagramReleasedHook(nullptr);
    graph_::SetDiagramWindowOpener(nullptr);
}

TSite* DiagramTest::AddSite(const QString& name)
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    site->SetName(name);
    return site;
}

TSampleId* DiagramTest::AddSample(TSite* site, const QString& name, const QString& top, const QString& bottom)
{
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), name);
    sample->SetDepthRange(quarn::TDepth(top), quarn::TDepth(bottom), quarn::NoValueInt);
    return sample;
}

void DiagramTest::AddRow(const QString& code, TSampleId* sample, const std::vector<std::pair<QString, QString>>& values)
{
    auto* test = dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(code));
    ASSERT_NE(test, nullptr) << code.toStdString();
    auto* row = static_cast<organize::TSimpleData*>(test->NewData());
    row->SetSampleId(sample->GetId());
    // This needs the sample id set just before.
    row->RefreshFromSample();
    for (const auto& [key, text] : values) {
        // The number of decimals is taken from the text: "18.5" has its dot at 2 and size 4,
        // giving 4 - 2 - 1 = 1, and "43" has no dot, giving 0.
        const int dot = text.indexOf(QLatin1Char('.'));
        quarn::TFixFloat number(dot < 0 ? 0 : static_cast<int>(text.size() - dot - 1));
        number.SetText(text);
        const int index = row->FindValueIndex(key);
        // An unknown key ends only this helper; the calling test runs on, with the values set so
        // far kept.
        ASSERT_GE(index, 0) << key.toStdString();
        row->SetValue(index, quarn::TValiant(number));
    }
}

// Null when there is no item of the type or it is of another class.
TTestDataObject* DiagramTest::RefreshItem(int32_t type)
{
    GetCurrentTestDataManager()->Refresh();
    return dynamic_cast<TTestDataObject*>(GetCurrentTestDataManager()->FindByType(type).get());
}

bool DiagramTest::SaveAndReopen()
{
    // Counted before Open replaces the document's contents; graphs() is asked again afterwards.
    const int diagrams = graphs() ? graphs()->GetCount() : 0;
    if (!document()->SaveToFile(ProjectPath()) || !document()->Open(ProjectPath()))
        return false;
    const QStringList warnings = graphs() ? graphs()->GetLoadWarnings() : QStringList();
    if (!warnings.isEmpty() || (graphs() ? graphs()->GetCount() : 0) != diagrams) {
        ADD_FAILURE() << diagrams << " diagrams saved, " << (graphs() ? graphs()->GetCount() : 0)
                      << " read back: " << warnings.join(u'\n').toStdString();
        return false;
    }
    return true;
}

// An archive that cannot be opened also gives empty bytes, so save the project first.
QByteArray DiagramTest::SavedEntry(const QString& entry) const
{
    quarn::TZipFileIo zip;
    QByteArray bytes;
    if (zip.Open(ProjectPath(), 0))
        zip.ReadEntry(entry, bytes, true);
    zip.Close(true);
    return bytes;
}

// Only the file changes; the document must be opened again to see the new text.
void DiagramTest::ReplaceSavedEntry(const QString& entry, const QByteArray& text)
{
    quarn::TZipFileIo zip;
    ASSERT_TRUE(zip.Open(ProjectPath(), 0));
    ASSERT_TRUE(zip.WriteEntry(entry, text, true));
    ASSERT_TRUE(zip.Save(ProjectPath(), false));
    zip.Close(true);
}

} // namespace diagramtest
