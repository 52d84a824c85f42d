// The diagram registry: kinds and their names, the factory, the archive
// entries it writes and reads back, arranging and releasing diagrams.

#include "Diagramtestsupport.h"

#include "dataio/Zipfileio.h"
#include "diagram/Diagraminstall.h"
#include "document/Registryseam.h"

#include <QFile>
#include <QMap>
#include <array>

namespace diagramtest {
namespace {

// Element name of kind 1. The fixture, the list rows and the entry texts all take it from here,
// because a row's root_name has to agree with the root element of the entry it points to.
QString Dispersion()
{
    return QStringLiteral("dispersion_diagram");
}

// Kinds 1, 3 and 4 are set up as fixture members, so they are in place before a test body starts
// and go away with the fixture after it.
class GraphManagerTest : public DiagramTest {
protected:
    KindScope dispersion{1, Dispersion(), QStringLiteral("分散図")};
    // The name given here ends in グラフ, and a made diagram bears it. The kind table knows kind 3 as
    // 粒径加積曲線, without that ending, so the two names are not interchangeable in a lookup.
    KindScope grain{3, QStringLiteral("grain_size_addition_curve"), QStringLiteral("粒径加積曲線グラフ")};
    KindScope plasticity{4, QStringLiteral("plasticity_diagram"), QStringLiteral("塑性図")};

    // Writes the list entry and the diagram entries of (file, root, text)
    // rows into the saved project.
    void WriteRows(const std::vector<std::array<QString, 3>>& rows)
    {
        // The project must have been saved before, since rows are put into the existing archive.
        // Row order becomes list order. Names go in unescaped, so they must hold no XML special
        // characters.
        QByteArray list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><graphs>";
        for (const auto& row : rows) {
            list += "<graph><filename>" + row[0].toUtf8() + "</filename><root_name>" + row[1].toUtf8() +
                    "</root_name></graph>";
            // An empty text lists the entry without writing it. The row then points to whatever
            // the archive already holds under that name, or to nothing.
            if (!row[2].isEmpty())
                ReplaceSavedEntry(QStringLiteral("graph/") + row[0], row[2].toUtf8());
        }
        list += "</graphs></root>";
        ReplaceSavedEntry(QStringLiteral("graph/_graph_list.xml"), list);
    }
    static QString Entry(const QString& root, const QString& name, const QString& type)
    {
        // The three-argument arg() replaces all markers in one pass: %1 fills both the opening and
        // the closing tag, and a percent sign inside a name is not taken for a marker.
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1><name>%2</name><graph_type>%3</graph_type>"
                              "<graph_objects/><x_adapter><ref_id modify=\"false\"/><data_type>undefined</data_type>"
                              "<src_id modify=\"false\"/></x_adapter></%1>")
            .arg(root, name, type);
    }
};

TEST_F(GraphManagerTest, KindTableNamesAndDefinedKinds)
{
    const TGraphKindTable& kinds = graphs()->GetKindTable();
    // Starts at a value no lookup gives, so the 0 below proves that a failed search writes its
    // result too.
    int32_t kind = -5;
    EXPECT_FALSE(kinds.FindKindByName(QStringLiteral("粒径加積曲線グラフ"), kind));
    EXPECT_EQ(kind, 0);
    EXPECT_TRUE(kinds.FindKindByName(QStringLiteral("粒径加積曲線"), kind));
    EXPECT_EQ(kind, 3);
    QString name;
    for (int32_t missing : {0, 9}) {
        EXPECT_FALSE(kinds.GetKindName(missing, name));
        EXPECT_EQ(name, QStringLiteral("未定義"));
    }
    EXPECT_TRUE(kinds.GetKindName(7, name));
    EXPECT_EQ(name, QStringLiteral("e-logP曲線図"));
    std::vector<int32_t> defined;
    // Kinds 1 and 2 are left out of this list although the registry makes them by name. Being
    // listed does not mean a kind can be made either: 7 and 8 are in it, yet CreateGraph gives
    // null for them.
    EXPECT_EQ(kinds.GetDefinedKinds(defined), 6);
    EXPECT_EQ(defined, (std::vector<int32_t>{3, 4, 5, 6, 7, 8}));
    for (int32_t none : {7, 8, 0, -1, 9})
        EXPECT_FALSE(kinds.CreateGraph(none)) << none;
    // Kinds 5 and 6 have no maker yet.
    EXPECT_FALSE(kinds.CreateGraph(5));
    auto made = kinds.CreateGraph(3);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetGraphType(), 3);
    EXPECT_EQ(made->GetName(), QStringLiteral("粒径加積曲線グラフ"));
}

TEST_F(GraphManagerTest, KindParameterReadsAndWritesDisplayNames)
{
    graph_::TDefinedGraphParam param(QStringLiteral("graph_type"), 4);
    quarn::TXmlData xml;
    quarn::TXmlNode* parent = xml.GetRoot()->AddChild(QStringLiteral("d"));
    ASSERT_TRUE(param.Save(parent));
    EXPECT_EQ(parent->FindChild(QStringLiteral("graph_type"))->text, QStringLiteral("塑性図"));
    // An undefined kind is stored as a name as well, not left out. The parent now has two
    // graph_type children, 塑性図 and then 未定義.
    param.SetValue(0);
    ASSERT_TRUE(param.Save(parent));
    EXPECT_EQ(parent->GetChild(1)->text, QStringLiteral("未定義"));
    // A value that neither child stands for. Reading 4 afterwards shows that the load took the
    // first child and did not just leave the parameter alone.
    param.SetValue(2);
    EXPECT_TRUE(param.Load(parent, true));
    EXPECT_EQ(param.GetValue(), 4);

    quarn::TXmlNode* other = xml.GetRoot()->AddChild(QStringLiteral("e"));
    param.SetValue(2);
    // The second argument makes the element required. A missing one resets the value to 0 and
    // succeeds when optional, and fails when required; an element that is there but empty passes
    // even as required and gives 0.
    EXPECT_TRUE(param.Load(other, false));
    EXPECT_EQ(param.GetValue(), 0);
    EXPECT_FALSE(param.Load(other, true));
    other->AddTextChild(QStringLiteral("graph_type"), QString());
    param.SetValue(2);
    EXPECT_TRUE(param.Load(other, true));
    EXPECT_EQ(param.GetValue(), 0);

    // Without a diagram registry in the document a built table answers.
    SetGraphRegistryFactory(nullptr);
    // The factory has to be cleared before the renewal, as it is the renewed document that comes
    // up without a registry. Restoring goes in the same order: install first, then renew.
    RenewDefaultDocument();
    ASSERT_EQ(GetCurrentGraphManager(), nullptr);
    param.SetValue(1);
    quarn::TXmlNode* third = xml.GetRoot()->AddChild(QStringLiteral("f"));
    ASSERT_TRUE(param.Save(third));
    EXPECT_EQ(third->GetChild(0)->text, QStringLiteral("分散図"));
    graph_::InstallDiagramFramework();
    RenewDefaultDocument();
}

TEST_F(GraphManagerTest, CreationByKindAndByName)
{
    // Works as one diagram per kind: the second call gives back the same object. A kind without a
    // maker, such as 7 or 0, gives null and leaves the count as it was.
    graph_::TDoBasicGraph* first = graphs()->FindOrAddGraphOfKind(4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(graphs()->FindOrAddGraphOfKind(4), first);
    EXPECT_EQ(graphs()->GetCount(), 1);
    EXPECT_EQ(graphs()->FindOrAddGraphOfKind(7), nullptr);
    EXPECT_EQ(graphs()->FindOrAddGraphOfKind(0), nullptr);
    EXPECT_EQ(graphs()->GetCount(), 1);

    // Names are checked over every kind.
    EXPECT_EQ(graphs()->AddNamedDiagram(1, QStringLiteral("塑性図")), nullptr);
    graph_::TDoBasicGraph* named = graphs()->AddNamedDiagram(1, QStringLiteral("含水比-湿潤密度"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetName(), QStringLiteral("含水比-湿潤密度"));
    EXPECT_EQ(graphs()->AddNamedDiagram(1, QStringLiteral("含水比-湿潤密度")), nullptr);
    // Kind 4 is no kind made by name.
    EXPECT_NE(graphs()->AddDepthDiagram(QStringLiteral("深度")), nullptr);
    EXPECT_EQ(graphs()->AddDepthDiagram(QStringLiteral("塑性図")), nullptr);
    // The name 塑性図2 is free, so it is the kind that gets refused here, unlike the call before it,
    // which fails on a name already taken by the chart.
    EXPECT_EQ(graphs()->AddNamedDiagram(4, QStringLiteral("塑性図2")), nullptr);
    EXPECT_EQ(graphs()->GetCount(), 3);
    EXPECT_EQ(graphs()->FindByName(QStringLiteral("含水比-湿潤密度")), named);
    EXPECT_EQ(graphs()->FindGraphByName(QStringLiteral("含水比-湿潤密度")), 1);
    // Indexes follow creation: 0 is the chart, 1 the named diagram, 2 the depth diagram. Index 3
    // is past the end and gives type 0; a negative index gives an empty name.
    EXPECT_EQ(graphs()->GetGraphType(1), 1);
    EXPECT_EQ(graphs()->GetGraphType(2), 2);
    EXPECT_EQ(graphs()->GetGraphType(3), 0);
    EXPECT_EQ(graphs()->GetGraphName(-1), QString());
}

TEST_F(GraphManagerTest, DiagramsOfOneElementNameGetEntriesOfTheirOwn)
{
    graphs()->AddNamedDiagram(1, QStringLiteral("A"));
    graphs()->FindOrAddGraphOfKind(4);
    graphs()->AddNamedDiagram(1, QStringLiteral("B"));
    graphs()->AddNamedDiagram(1, QStringLiteral("C"));
    // Numbers count diagrams of the same element name: A takes the plain name, B gets _2 and C
    // gets _3. The chart standing between A and B uses up no number.
    EXPECT_EQ(graphs()->EntryNames(),
              (QStringList{"dispersion_diagram.xml", "plasticity_diagram.xml", "dispersion_diagram_2.xml",
                           "dispersion_diagram_3.xml"}));
    ASSERT_TRUE(SaveAndReopen());
    ASSERT_EQ(graphs()->GetCount(), 4);
    QStringList names;
    for (int i = 0; i < graphs()->GetCount(); ++i)
        names << graphs()->GetGraph(i)->GetName();
    EXPECT_EQ(names, (QStringList{"A", "塑性図", "B", "C"}));
    EXPECT_TRUE(graphs()->GetLoadWarnings().isEmpty());
    const QByteArray list = SavedEntry(QStringLiteral("graph/_graph_list.xml"));
    EXPECT_TRUE(list.contains("<filename>dispersion_diagram_3.xml</filename>")) << list.toStdString();
    // A second save writes the same bytes.
    const QByteArray second = SavedEntry(QStringLiteral("graph/dispersion_diagram_2.xml"));
    // This save starts from diagrams that were read back, not from those made above, so equal
    // bytes show that the load lost nothing the save writes.
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    EXPECT_EQ(SavedEntry(QStringLiteral("graph/dispersion_diagram_2.xml")), second);
    EXPECT_EQ(SavedEntry(QStringLiteral("graph/_graph_list.xml")), list);
}

TEST_F(GraphManagerTest, RowsThatGiveNoDiagramAreSkippedAndNamed)
{
    graphs()->AddNamedDiagram(1, QStringLiteral("keep"));
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    // The first five rows fail for different reasons: a kind without a maker (7), the undefined
    // name, an unknown name, a root that does not fit the kind, and an entry that is not there.
    // The last two both point to the entry saved for "keep". Seven rows less five warnings leave
    // two diagrams.
    WriteRows({{QStringLiteral("e.xml"), Dispersion(), Entry(Dispersion(), "e", "e-logP曲線図")},
               {QStringLiteral("u.xml"), Dispersion(), Entry(Dispersion(), "u", "未定義")},
               {QStringLiteral("k.xml"), Dispersion(), Entry(Dispersion(), "k", "何か")},
               {QStringLiteral("d.xml"), QStringLiteral("depth_diagram"),
                Entry(QStringLiteral("depth_diagram"), "d", "分散図")},
               {QStringLiteral("missing.xml"), Dispersion(), QString()},
               {QStringLiteral("dispersion_diagram.xml"), Dispersion(), QString()},
               {QStringLiteral("dispersion_diagram.xml"), Dispersion(), QString()}});
    // Bad rows do not fail the open; they end up in the load warnings.
    ASSERT_TRUE(document()->Open(ProjectPath()));
    // Two rows naming one entry give two diagrams.
    ASSERT_EQ(graphs()->GetCount(), 2);
    EXPECT_EQ(graphs()->GetGraph(0)->GetName(), QStringLiteral("keep"));
    const QStringList warnings = graphs()->GetLoadWarnings();
    ASSERT_EQ(warnings.size(), 5) << warnings.join(QLatin1Char('\n')).toStdString();
    // The filter matches parts of a string. None of these five names is contained in another, so a
    // count of 1 ties one warning to one row.
    for (const char* file : {"e.xml", "u.xml", "k.xml", "d.xml", "missing.xml"})
        EXPECT_EQ(warnings.filter(QString::fromLatin1(file)).size(), 1) << file;
}

TEST_F(GraphManagerTest, ListWithoutGraphsIsEmptyAndMissingListFails)
{
    graphs()->AddNamedDiagram(1, QStringLiteral("A"));
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    ReplaceSavedEntry(QStringLiteral("graph/_graph_list.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><other/></root>");
    ASSERT_TRUE(document()->Open(ProjectPath()));
    // A's own entry is still in the archive, but diagrams are found through the list, and this one
    // names none.
    EXPECT_EQ(graphs()->GetCount(), 0);

    // A list entry not rooted in "root" fails the open; the document keeps
    // its diagrams.
    graphs()->AddNamedDiagram(1, QStringLiteral("B"));
    EXPECT_FALSE(TGraphManager(nullptr).Load());
    ReplaceSavedEntry(QStringLiteral("graph/_graph_list.xml"), "<?xml version=\"1.0\"?><list/>");
    // B was never saved, so finding it afterwards can only mean that the registry from before the
    // failed open is still in use.
    EXPECT_FALSE(document()->Open(ProjectPath()));
    EXPECT_EQ(graphs()->GetCount(), 1);
    EXPECT_EQ(graphs()->GetGraph(0)->GetName(), QStringLiteral("B"));
}

TEST_F(GraphManagerTest, SetOrderTakesEachNameOnceAndReleasesTheRest)
{
    std::vector<graph_::TDoBasicGraph*> released;
    graph_::SetDiagramReleasedHook([&released](graph_::TDoBasicGraph* diagram) { released.push_back(diagram); });
    graph_::TDoBasicGraph* a = graphs()->AddNamedDiagram(1, QStringLiteral("A"));
    graph_::TDoBasicGraph* b = graphs()->AddNamedDiagram(1, QStringLiteral("B"));
    graph_::TDoBasicGraph* c = graphs()->AddNamedDiagram(1, QStringLiteral("C"));
    // A list naming all the diagrams just moves the same objects: the pointers stay valid and the
    // hook is not called.
    graphs()->SetOrder({"C", "B", "A"});
    ASSERT_EQ(graphs()->GetCount(), 3);
    EXPECT_EQ(graphs()->GetGraph(0), c);
    EXPECT_EQ(graphs()->GetGraph(2), a);
    EXPECT_TRUE(released.empty());

    // The first "A" takes a; the second finds no further diagram of that name; "nobody" matches
    // nothing. B is not named and is released, which leaves a and c.
    graphs()->SetOrder({"A", "A", "C", "nobody"});
    ASSERT_EQ(graphs()->GetCount(), 2);
    EXPECT_EQ(graphs()->GetGraph(0), a);
    EXPECT_EQ(graphs()->GetGraph(1), c);
    EXPECT_EQ(released, (std::vector<graph_::TDoBasicGraph*>{b}));

    // Two diagrams of one name both stay, in order; a second chart only
    // comes from a file that lists two.
    graphs()->FindOrAddGraphOfKind(4);
    // Saving first puts the chart's entry into the archive, and both rows below point to it. The
    // document holds a, c and the chart at this point, which are the three releases counted after
    // the open.
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    WriteRows({{QStringLiteral("plasticity_diagram.xml"), QStringLiteral("plasticity_diagram"), QString()},
               {QStringLiteral("plasticity_diagram.xml"), QStringLiteral("plasticity_diagram"), QString()}});
    released.clear();
    ASSERT_TRUE(document()->Open(ProjectPath()));
    // The take-over released the diagrams of the old registry.
    EXPECT_EQ(released.size(), 3u);
    ASSERT_EQ(graphs()->GetCount(), 2);
    graph_::TDoBasicGraph* q1 = graphs()->GetGraph(0);
    graph_::TDoBasicGraph* q2 = graphs()->GetGraph(1);
    // One name in the list stands for one diagram, so it must appear twice to keep both. Had it
    // been given once, the second chart would have been released.
    graphs()->SetOrder({"塑性図", "塑性図"});
    ASSERT_EQ(graphs()->GetCount(), 2);
    EXPECT_EQ(graphs()->GetGraph(0), q1);
    EXPECT_EQ(graphs()->GetGraph(1), q2);

    released.clear();
    graphs()->Clear();
    // Clear releases in list order. The pointers are compared as addresses here and must not be
    // followed, as their diagrams are gone.
    EXPECT_EQ(released, (std::vector<graph_::TDoBasicGraph*>{q1, q2}));
}

// A window that keeps a plain pointer drops it when the hook tells it; it
// then never reads a freed diagram (the address sanitizer watches).
TEST_F(GraphManagerTest, AWindowToldByTheHookNeverTouchesAFreedDiagram)
{
    graph_::TDoBasicGraph* shown = graphs()->AddNamedDiagram(1, QStringLiteral("A"));
    graphs()->AddNamedDiagram(1, QStringLiteral("B"));
    QString lastSeen;
    graph_::SetDiagramReleasedHook([&](graph_::TDoBasicGraph* diagram) {
        if (diagram == shown) {
            // The hook runs while the diagram is still alive, so its name can be read here for the
            // last time. The pointer has to be dropped before the hook returns.
            lastSeen = shown->GetName();
            shown = nullptr;
        }
    });
    graphs()->SetOrder({"B"});
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(lastSeen, QStringLiteral("A"));
    // After the reorder index 0 is B. Watching it takes the same hook through the other way of
    // releasing, Clear.
    shown = graphs()->GetGraph(0);
    graphs()->Clear();
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(lastSeen, QStringLiteral("B"));
}

TEST_F(GraphManagerTest, OpenerGoesThroughTheSlotForKindsOneToSix)
{
    const TGraphKindTable& kinds = graphs()->GetKindTable();
    graph_::TDoBasicGraph* diagram = graphs()->AddNamedDiagram(1, QStringLiteral("A"));
    // Without an opener installed the call reports false, so this check has to come before the
    // slot is filled.
    EXPECT_FALSE(kinds.ShowDiagramWindow(nullptr, diagram));
    std::vector<int> opened;
    graph_::SetDiagramWindowOpener([&](QObject*, graph_::TDoBasicGraph* d) {
        opened.push_back(graphs()->IndexOf(d));
        return true;
    });
    EXPECT_TRUE(kinds.ShowDiagramWindow(nullptr, diagram));
    // The table goes by the diagram's present type, so changing it to 7 is enough to close the way
    // to the opener.
    diagram->SetGraphType(7);
    EXPECT_FALSE(kinds.ShowDiagramWindow(nullptr, diagram));
    EXPECT_FALSE(kinds.ShowDiagramWindow(nullptr, nullptr));
    // One recorded index means that the type 7 diagram and the null were turned down before the
    // opener was called; its own true is what the successful call returned.
    EXPECT_EQ(opened, (std::vector<int>{0}));
}

TEST_F(GraphManagerTest, TakeInCopyClonesAndFailedCopyLeavesTheDefault)
{
    // The cast is unchecked and relies on kind 1 making a TTestDiagram.
    auto* diagram = static_cast<TTestDiagram*>(graphs()->AddNamedDiagram(1, QStringLiteral("A")));
    TTestFigure* figure = diagram->AddFigure();
    figure->sheet_tab = QStringLiteral("タブ");
    {
        TDataManagerHolder holder;
        TDataManager* copy = holder.MakeCopy(*document());
        TGraphManager* copied = GetGraphManager(copy);
        ASSERT_NE(copied, nullptr);
        ASSERT_EQ(copied->GetCount(), 1);
        auto* clone = static_cast<TTestDiagram*>(copied->GetGraph(0));
        EXPECT_NE(clone, diagram);
        ASSERT_EQ(clone->GetObjectCount(), 1);
        // A clone's figure must point to the clone as its owner, not to the source diagram, while
        // its id stays the same as in the source.
        EXPECT_EQ(clone->GetObject(0)->GetOwner(), clone);
        EXPECT_EQ(clone->GetObject(0)->GetId(), figure->GetId());
        EXPECT_EQ(clone->GetObject(0)->sheet_tab.GetValue(), QStringLiteral("タブ"));
        // Sent to the copy's registry alone. The source diagram's lastIds, still empty after the
        // block, shows that the two share no diagram.
        copied->ApplyIdChanges({5, 6});
        EXPECT_EQ(clone->lastIds, (std::vector<int32_t>{5, 6}));
    }
    ASSERT_EQ(graphs()->GetCount(), 1);
    EXPECT_EQ(graphs()->GetGraph(0), diagram);
    EXPECT_TRUE(diagram->lastIds.empty());
}

} // namespace
} // namespace diagramtest

namespace diagramtest {
namespace {

// A project written while the document held the stand-in diagram list opens
// with the registry and saves again as it saves with the stand-in: every
// entry byte for byte (the id registry moves on at an open either way).
QMap<QString, QByteArray> Entries(const QString& path)
{
    // Keyed by name, so two archives compare equal whatever the order of their entries. An archive
    // that does not open gives an empty map, which a caller has to rule out itself.
    QMap<QString, QByteArray> entries;
    quarn::TZipFileIo zip;
    if (!zip.Open(path, 0))
        return entries;
    for (const auto& entry : zip.Entries()) {
        QByteArray bytes;
        zip.ReadEntry(entry->name, bytes, true);
        entries.insert(entry->name, bytes);
    }
    zip.Close(true);
    return entries;
}

TEST_F(GraphManagerTest, AProjectOfTheStandInOpensAndSavesUnchanged)
{
    SetGraphRegistryFactory(nullptr);
    RenewDefaultDocument();
    ASSERT_EQ(GetCurrentGraphManager(), nullptr);
    AddSite(QStringLiteral("No.1"));
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    const QMap<QString, QByteArray> original = Entries(ProjectPath());
    // Guards the last comparison: value() gives an empty array for a missing key, so two archives
    // without the list would otherwise pass as equal.
    ASSERT_TRUE(original.contains(QStringLiteral("graph/_graph_list.xml")));
    // Both compared files are saved after one open of the same project, since an open moves the id
    // registry on. Comparing with the first save directly would show that difference too.
    ASSERT_TRUE(document()->Open(ProjectPath()));
    const QString standIn = tempPath(QStringLiteral("standin.gxr"));
    ASSERT_TRUE(document()->SaveToFile(standIn));

    graph_::InstallDiagramFramework();
    RenewDefaultDocument();
    ASSERT_TRUE(document()->Open(ProjectPath()));
    ASSERT_NE(graphs(), nullptr);
    EXPECT_EQ(graphs()->GetCount(), 0);
    EXPECT_TRUE(graphs()->GetLoadWarnings().isEmpty());
    const QString registry = tempPath(QStringLiteral("registry.gxr"));
    ASSERT_TRUE(document()->SaveToFile(registry));

    const QMap<QString, QByteArray> withStandIn = Entries(standIn);
    const QMap<QString, QByteArray> withRegistry = Entries(registry);
    EXPECT_EQ(withRegistry.keys(), withStandIn.keys());
    for (auto it = withStandIn.begin(); it != withStandIn.end(); ++it)
        EXPECT_EQ(withRegistry.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(withRegistry.value(QStringLiteral("graph/_graph_list.xml")),
              original.value(QStringLiteral("graph/_graph_list.xml")));
}

} // namespace
} // namespace diagramtest
