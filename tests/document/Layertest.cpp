// Layers and the layer list: the stored form of a layer and what damaged or
// old forms read as, copies, the look-ups by id and name, replacing the list,
// and which of these tell the calculation registry of an added layer.

#include "Documenttestsupport.h"
#include "Registrytestsupport.h"

#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"

using namespace doctest;

namespace {

// Names come in document order with repeats kept, so comparing the result with a literal list
// checks order, number and the absence of further children at once.
QStringList childNames(const quarn::TXmlNode* node)
{
    QStringList names;
    for (int i = 0; i < node->GetCount(); ++i)
        names.append(node->GetChild(i)->name);
    return names;
}

QString childText(quarn::TXmlNode* node, const QString& name)
{
    quarn::TXmlNode* child = node->FindChild(name);
    return child ? child->text : QStringLiteral("<none>");
}

// An XML text parsed; its first element.
struct Parsed {
    // A constructor cannot use ASSERT, which returns from the function; a text that does not parse
    // is recorded as a failure and the test goes on to Element().
    explicit Parsed(const QString& text) { EXPECT_TRUE(xml.Parse(text, quarn::XmlEncodingUtf8)) << text.toStdString(); }
    // GetRoot() is a holder above the text's outermost element, which is taken as the holder's
    // last child. The holder must have a child, or the index would be -1. The node belongs to xml,
    // so a Parsed has to outlive the use of its element.
    quarn::TXmlNode* Element() { return xml.GetRoot()->GetChild(xml.GetRoot()->GetCount() - 1); }
    quarn::TXmlData xml;
};

// Plain pointers in list order, for comparing which objects the list holds. They keep nothing
// alive: once the list drops a layer its pointer may be followed only while some other handle
// exists.
std::vector<TLayer*> layersOf(const TLayerManager& list)
{
    std::vector<TLayer*> layers;
    for (int i = 0; i < list.GetLayerCount(); ++i)
        layers.push_back(list.GetLayer(i));
    return layers;
}

// Unlike layersOf, these handles share ownership, so the layers survive being dropped from the
// list for as long as the vector holds them.
std::vector<std::shared_ptr<TLayer>> handlesOf(const TLayerManager& list)
{
    std::vector<std::shared_ptr<TLayer>> layers;
    for (int i = 0; i < list.GetLayerCount(); ++i)
        layers.push_back(list.GetSharedLayer(i));
    return layers;
}

} // namespace

// Tests here work on the fixture's document. Those that read stored ids use the list of a
// LoadingDocument instead, since outside a load a layer already has its id and does not take
// another from the XML.
class LayerTest : public DocumentTest {
protected:
    TStrataRegistry* strata() const { return document()->GetStrataRegistry(); }
    TLayerManager& layers() const { return strata()->GetLayerManager(); }
};

TEST_F(LayerTest, ALayerWithoutChildrenReadsItsDefaults)
{
    // Stands before the TLayer below, so that the layer is made while a load is under way.
    LoadingDocument loading;
    Parsed parsed(QStringLiteral("<layer />"));
    TLayer layer;
    ASSERT_TRUE(layer.LoadElement(parsed.Element()));
    EXPECT_EQ(layer.GetName(), QString());
    EXPECT_EQ(layer.GetSymbol(), QString());
    EXPECT_EQ(layer.GetColor(), 16777215);
    EXPECT_EQ(layer.GetGroundType(), ecGroundType::unknown);
    EXPECT_EQ(layer.GetType(), ecRockSoilType::unknown);
    EXPECT_EQ(layer.GetSoilType(), ecRockSoilType::unknown);
    EXPECT_EQ(layer.GetRockType(), ecRockSoilType::unknown);
    // This pen stands for a missing default_pen element. One that is present but empty reads with
    // colour 0 instead, as OddParameterTextsReadAsTheirFallbacks checks.
    EXPECT_EQ(layer.GetDefaultPen(), quarn::TPenSet(3, 14136213, quarn::TPenSet::StyleSolid));
    EXPECT_EQ(layer.GetDefaultSymbol(), quarn::graph::TSymbolParam::Circle);
}

// Two levels of writing are covered: Save adds a "layer" element below the node it is given, while
// WriteXml and ReadXml work on the very node passed in, whatever its name ("other" here).
TEST_F(LayerTest, WritesItsParametersInOrderAndReadsThemBack)
{
    TLayer layer;
    quarn::TXmlData xml;
    quarn::TXmlNode* parent = xml.GetRoot()->AddChild(QStringLiteral("layer_root"));
    ASSERT_TRUE(layer.Save(parent));
    quarn::TXmlNode* element = parent->GetChild(0);
    EXPECT_EQ(element->name, QStringLiteral("layer"));
    // The whole list is compared, so a parameter that is added, lost or moved in the stored form
    // fails here, even when it would still read back.
    EXPECT_EQ(childNames(element), (QStringList{"id", "tag", "name", "symbol", "color", "ground_type", "type",
                                                "soil_type", "rock_type", "default_pen", "default_symbol"}));
    EXPECT_EQ(childText(element, QStringLiteral("id")), QString::number(layer.GetId()));
    EXPECT_EQ(childText(element, QStringLiteral("color")), QStringLiteral("16777215"));
    EXPECT_EQ(childText(element, QStringLiteral("ground_type")), QStringLiteral("unknown"));
    EXPECT_EQ(childText(element, QStringLiteral("type")), QStringLiteral("unknown"));
    EXPECT_EQ(childText(element, QStringLiteral("default_symbol")), QStringLiteral("circle"));
    quarn::TXmlNode* pen = element->FindChild(QStringLiteral("default_pen"));
    EXPECT_EQ(childNames(pen), (QStringList{"width", "color", "style"}));
    EXPECT_EQ(childText(pen, QStringLiteral("color")), QStringLiteral("14136213"));
    EXPECT_EQ(childText(pen, QStringLiteral("style")), QStringLiteral("solid"));

    // No value set here equals its default, so a parameter that is not written or not read shows
    // up as a difference. The three rock and soil types also differ from one another, which
    // reveals two of them being swapped.
    TLayer full;
    full.SetName(QStringLiteral("Ac1 粘性土"));
    full.SetSymbol(QStringLiteral("Ac1"));
    full.SetColor(255);
    full.SetGroundType(ecGroundType::natural_ground);
    full.SetType(ecRockSoilType::cray);
    full.SetSoilType(ecRockSoilType::silt);
    full.SetRockType(ecRockSoilType::mudstone_or);
    full.SetDefaultPen(quarn::TPenSet(5, 65280, quarn::TPenSet::StyleDashDot));
    full.SetDefaultSymbol(quarn::graph::TSymbolParam::Asterisk);
    quarn::TXmlNode* second = xml.GetRoot()->AddChild(QStringLiteral("other"));
    ASSERT_TRUE(full.WriteXml(second));
    TLayer read;
    ASSERT_TRUE(read.ReadXml(second));
    EXPECT_EQ(read.GetName(), full.GetName());
    EXPECT_EQ(read.GetSymbol(), full.GetSymbol());
    EXPECT_EQ(read.GetColor(), 255);
    EXPECT_EQ(read.GetGroundType(), ecGroundType::natural_ground);
    EXPECT_EQ(read.GetType(), ecRockSoilType::cray);
    EXPECT_EQ(read.GetSoilType(), ecRockSoilType::silt);
    EXPECT_EQ(read.GetRockType(), ecRockSoilType::mudstone_or);
    EXPECT_EQ(read.GetDefaultPen(), full.GetDefaultPen());
    EXPECT_EQ(read.GetDefaultSymbol(), quarn::graph::TSymbolParam::Asterisk);
}

// Odd text in a parameter is no failed read: ReadXml has to return true for all these bodies, and
// only the parameter concerned takes its fallback.
TEST_F(LayerTest, OddParameterTextsReadAsTheirFallbacks)
{
    // body is what stands between the layer tags. check gives only a yes or no, so name is what
    // identifies the case in a failure message.
    struct Case {
        const char* name;
        QString body;
        std::function<bool(const TLayer&)> check;
    };
    // Enumeration texts are matched with their case: "Embankment" gives unknown, "embankment" is
    // recognised. A colour that is no number falls back to 16777215, the same as a missing one.
    const Case cases[] = {
        {"ground type in another case", QStringLiteral("<ground_type>Embankment</ground_type>"),
         [](const TLayer& l) { return l.GetGroundType() == ecGroundType::unknown; }},
        {"ground type embankment", QStringLiteral("<ground_type>embankment</ground_type>"),
         [](const TLayer& l) { return l.GetGroundType() == ecGroundType::embankment; }},
        {"rock/soil type unknown text", QStringLiteral("<type>clay</type><soil_type>sand</soil_type>"),
         [](const TLayer& l) {
             // The fallback stays with its own element: "clay" is no known text and gives unknown,
             // while "sand" in the next element is still read.
             return l.GetType() == ecRockSoilType::unknown && l.GetSoilType() == ecRockSoilType::sand;
         }},
        {"colour no integer", QStringLiteral("<color>white</color>"),
         [](const TLayer& l) { return l.GetColor() == 16777215; }},
        {"pen without children", QStringLiteral("<default_pen />"),
         [](const TLayer& l) { return l.GetDefaultPen() == quarn::TPenSet(3, 0, quarn::TPenSet::StyleSolid); }},
        {"symbol of any text", QStringLiteral("<default_symbol>●</default_symbol>"),
         [](const TLayer& l) { return l.GetDefaultSymbol() == quarn::graph::TSymbolParam::Circle; }},
    };
    for (const Case& k : cases) {
        // The text is parsed anew and read into a new layer for each case, so no value can be left
        // over from the case before.
        Parsed parsed(QStringLiteral("<layer>") + k.body + QStringLiteral("</layer>"));
        TLayer layer;
        EXPECT_TRUE(layer.ReadXml(parsed.Element())) << k.name;
        EXPECT_TRUE(k.check(layer)) << k.name;
    }
}

// A copy having the id of its source is what SetLayersReordersAndDropsWithoutMakingLayers builds
// on: the list recognises a layer by id even when it is handed another object.
TEST_F(LayerTest, ACopySharesTheIdAndKeepsItsOwnValues)
{
    TLayer source;
    source.SetName(QStringLiteral("B"));
    source.SetDefaultPen(quarn::TPenSet(2, 1, quarn::TPenSet::StyleDot));
    std::shared_ptr<TLayer> copy = TLayer::CreateSharedCopy(source);
    EXPECT_EQ(copy->GetId(), source.GetId());
    EXPECT_EQ(copy->GetName(), QStringLiteral("B"));
    EXPECT_EQ(copy->GetDefaultPen(), source.GetDefaultPen());
    // Changing the copy after the comparison shows that the name was copied and is not shared
    // between the two objects.
    copy->SetName(QStringLiteral("C"));
    EXPECT_EQ(source.GetName(), QStringLiteral("B"));
}

TEST_F(LayerTest, TheListReadsOldAndCurrentFormsAndSkipsOtherChildren)
{
    // The ids 12, 5 and 30 can be taken from the XML only during a load. They are deliberately out
    // of order, so a position in the list cannot be mistaken for an id.
    LoadingDocument loading;
    TLayerManager& list = loading.Get()->GetStrataRegistry()->GetLayerManager();
    // Layers holding only their id, tag and name, as earlier versions wrote
    // them, between children of other names.
    Parsed parsed(QStringLiteral("<layer_root>"
                                 "<layer><id>12</id><tag></tag><name>盛土</name></layer>"
                                 "<note>x</note>"
                                 "<layer><id>5</id><tag>t</tag><name>Ac1</name><color>255</color></layer>"
                                 "<layer><id>30</id><tag></tag><name>Ac1</name></layer>"
                                 "</layer_root>"));
    ASSERT_TRUE(list.ReadXml(parsed.Element()));
    EXPECT_TRUE(list.GetLoadWarnings().isEmpty());
    // Four children give three layers: the note is passed over without a warning and takes up no
    // position, so the layer with id 5, the third child, stands at index 1.
    ASSERT_EQ(list.GetLayerCount(), 3);
    EXPECT_EQ(list.GetLayer(0)->GetId(), 12);
    EXPECT_EQ(list.GetLayer(0)->GetName(), QStringLiteral("盛土"));
    EXPECT_EQ(list.GetLayer(0)->GetColor(), 16777215);
    EXPECT_EQ(list.GetLayer(0)->GetDefaultPen(), quarn::TPenSet(3, 14136213, quarn::TPenSet::StyleSolid));
    EXPECT_EQ(list.GetLayer(0)->GetDefaultSymbol(), quarn::graph::TSymbolParam::Circle);
    EXPECT_EQ(list.GetLayer(1)->GetId(), 5);
    EXPECT_EQ(list.GetLayer(1)->GetTag(), QStringLiteral("t"));
    EXPECT_EQ(list.GetLayer(1)->GetColor(), 255);
    // Look-ups through the registry seam; of two layers of one name the
    // front one.
    TStrataRegistry* registry = loading.Get()->GetStrataRegistry();
    // Ids 5 and 30 lie at indexes 1 and 2. An id that is not in the list, and NoValueInt, give
    // null rather than some layer.
    EXPECT_EQ(registry->FindLayer(5), list.GetLayer(1));
    EXPECT_EQ(registry->FindLayer(30), list.GetLayer(2));
    EXPECT_EQ(registry->FindLayer(6), nullptr);
    EXPECT_EQ(registry->FindLayer(quarn::NoValueInt), nullptr);
    EXPECT_EQ(list.FindLayerByName(QStringLiteral("Ac1")), list.GetLayer(1));
    // The name exists, so the first match is returned and nothing is added; the unchanged count of
    // 3 confirms it.
    EXPECT_EQ(registry->FindOrAddLayerByName(QStringLiteral("Ac1")), list.GetLayer(1));
    EXPECT_EQ(list.GetLayerCount(), 3);

    // An empty list reads as such.
    Parsed empty(QStringLiteral("<layer_root />"));
    // Reading replaces what the list held instead of adding to it: the three layers from above are
    // gone afterwards.
    ASSERT_TRUE(list.ReadXml(empty.Element()));
    EXPECT_EQ(list.GetLayerCount(), 0);
}

TEST_F(LayerTest, ALayerThatDoesNotReadIsLeftOutAndNamed)
{
    // Outside a load every layer has its id already and refuses the stored
    // one: each is left out, with a warning, and reading goes on.
    Parsed parsed(QStringLiteral("<layer_root>"
                                 "<layer><id>12</id><name>A</name></layer>"
                                 "<layer><id>13</id><name>B</name></layer>"
                                 "</layer_root>"));
    // ReadXml returns true although no layer got in. Success alone does not mean that the list is
    // complete; the warnings have to be looked at as well.
    ASSERT_TRUE(layers().ReadXml(parsed.Element()));
    EXPECT_EQ(layers().GetLayerCount(), 0);
    ASSERT_EQ(layers().GetLoadWarnings().size(), 2);
    // The message counts positions from 1 and quotes the id as stored, so the first of the two
    // layers is number 1 with id 12.
    EXPECT_EQ(layers().GetLoadWarnings()[0],
              QStringLiteral("strata.xml の 1 番目の layer（id「12」）を読み込めないため読み飛ばしました"));
    EXPECT_TRUE(layers().GetLoadWarnings()[1].contains(QStringLiteral("13")));
    // Clear also discards the warnings, so a caller that wants to show them must fetch them before
    // clearing.
    layers().Clear();
    EXPECT_TRUE(layers().GetLoadWarnings().isEmpty());
}

// Save and Load take the parent node and deal with the "layer_root" element below it themselves;
// ReadXml, used in other tests, is given that element directly.
TEST_F(LayerTest, WrittenListReadsBackWithIdsOrderAndValues)
{
    TLayer* a = layers().FindOrAddLayerByName(QStringLiteral("A"));
    TLayer* b = layers().FindOrAddLayerByName(QStringLiteral("B"));
    TLayer* c = layers().FindOrAddLayerByName(QStringLiteral("C"));
    // b and c get one changed parameter each, of different kinds, so values that end up with the
    // wrong layer are noticed.
    b->SetGroundType(ecGroundType::embankment);
    c->SetDefaultSymbol(quarn::graph::TSymbolParam::TriangleDown);
    quarn::TXmlData xml;
    ASSERT_TRUE(layers().Save(xml.GetRoot()));
    quarn::TXmlNode* root = xml.GetRoot()->FindChild(QStringLiteral("layer_root"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(childNames(root), (QStringList{"layer", "layer", "layer"}));

    // A second document does the reading: a, b and c stay alive in the first one with the same
    // ids, and are what the result is compared with.
    LoadingDocument loading;
    TLayerManager& read = loading.Get()->GetStrataRegistry()->GetLayerManager();
    ASSERT_TRUE(read.Load(xml.GetRoot()));
    ASSERT_EQ(read.GetLayerCount(), 3);
    // In the order in which the layers were added, which is the order the list is expected to
    // write and read them in.
    const std::vector<TLayer*> sources{a, b, c};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.GetLayer(i)->GetId(), sources[static_cast<size_t>(i)]->GetId());
        EXPECT_EQ(read.GetLayer(i)->GetName(), sources[static_cast<size_t>(i)]->GetName());
    }
    EXPECT_EQ(read.GetLayer(1)->GetGroundType(), ecGroundType::embankment);
    EXPECT_EQ(read.GetLayer(2)->GetDefaultSymbol(), quarn::graph::TSymbolParam::TriangleDown);
}

TEST_F(LayerTest, NamesAreComparedWhole)
{
    TStrataRegistry* registry = strata();
    TLayer* sand = registry->FindOrAddLayerByName(QStringLiteral("Sand"));
    EXPECT_EQ(registry->FindOrAddLayerByName(QStringLiteral("Sand")), sand);
    // A trailing space, lower case and full-width letters: none is trimmed, folded or normalised,
    // so three new layers join "Sand", making 4, with the full-width one last at index 3.
    for (const QString& other : {QStringLiteral("Sand "), QStringLiteral("sand"), QStringLiteral("Ｓａｎｄ")}) {
        TLayer* added = registry->FindOrAddLayerByName(other);
        EXPECT_NE(added, sand) << other.toStdString();
        EXPECT_EQ(added->GetName(), other);
    }
    EXPECT_EQ(layers().GetLayerCount(), 4);
    EXPECT_EQ(layers().GetLayer(3)->GetName(), QStringLiteral("Ｓａｎｄ"));
    EXPECT_EQ(registry->FindLayer(sand->GetId()), sand);
}

TEST_F(LayerTest, SetLayersReordersAndDropsWithoutMakingLayers)
{
    for (const char* name : {"A", "B", "C"})
        layers().FindOrAddLayerByName(QString::fromLatin1(name));
    // before serves to compare identity, while reversed keeps the three objects alive. Only for
    // that reason can before still be followed after the list has dropped one of them.
    const std::vector<TLayer*> before = layersOf(layers());
    auto reversed = handlesOf(layers());
    std::reverse(reversed.begin(), reversed.end());
    // Taken before the change: if reordering made new layers, their ids would raise this count.
    const int ids = document()->GetIdManager()->GetCount();
    layers().SetLayers(reversed);
    EXPECT_EQ(layersOf(layers()), (std::vector<TLayer*>{before[2], before[1], before[0]}));
    EXPECT_EQ(document()->GetIdManager()->GetCount(), ids);

    // A foreign object with a held layer's id leaves the held layer in the
    // list and stays with the caller; repeats and nulls are left out.
    auto foreign = TLayer::CreateSharedCopy(*before[1]);
    foreign->SetName(QStringLiteral("renamed"));
    // The list is C, B, A at this point. The foreign copy carries B's id, so B itself goes to the
    // front; reversed[0] is C and comes second; the null and the second C are skipped; A is not
    // named and drops out. That leaves B, C.
    layers().SetLayers({foreign, reversed[0], nullptr, reversed[0]});
    EXPECT_EQ(layersOf(layers()), (std::vector<TLayer*>{before[1], before[2]}));
    // The foreign object only chooses which layer is meant. Its changed name is not carried over
    // to the held one.
    EXPECT_EQ(before[1]->GetName(), QStringLiteral("B"));
    // A count of 1 means that the test's own handle is the only one, so the list kept none.
    EXPECT_EQ(foreign.use_count(), 1);

    // The test gives up its handles first, so it does not keep alive the layers that the empty
    // list then drops. The pointers in before must not be followed from here on.
    reversed.clear();
    layers().SetLayers({});
    EXPECT_EQ(layers().GetLayerCount(), 0);
}

// Looking a layer up by id answers from the list as it is now, after each
// kind of change, with a look-up made before every change.
TEST_F(LayerTest, LookUpsByIdFollowEveryChangeOfTheList)
{
    TLayer* a = layers().FindOrAddLayerByName(QStringLiteral("A"));
    TLayer* b = layers().FindOrAddLayerByName(QStringLiteral("B"));
    // The ids are stored now because b is dropped further down and must not be asked for its id
    // after that.
    const int32_t idA = a->GetId();
    const int32_t idB = b->GetId();
    struct Look {
        int32_t id;
        TLayer* expected;
    };
    // Besides checking a step, these look-ups serve as the ones made before the next change: if
    // FindLayer keeps an index between calls, it is filled by then and would give stale answers if
    // a change failed to renew it.
    auto expectLooks = [&](const char* step, const std::vector<Look>& looks) {
        for (const Look& look : looks)
            EXPECT_EQ(layers().FindLayer(look.id), look.expected) << step << ", id " << look.id;
    };
    expectLooks("two layers", {{idA, a}, {idB, b}, {quarn::NoValueInt, nullptr}});

    TLayer* c = layers().AddLayer();
    expectLooks("one added", {{c->GetId(), c}, {idA, a}});

    // Index 0 is a and index 2 is c, so b is the one left out.
    layers().SetLayers({layers().GetSharedLayer(0), layers().GetSharedLayer(2)});
    expectLooks("one dropped", {{idB, nullptr}, {idA, a}, {c->GetId(), c}});

    // A layer given a new id is found by it, and by its old one no more.
    const int32_t renumbered = c->GetId() + 1000;
    // The id is changed on the layer itself and not through the list, so the list gets no call of
    // its own that would tell it to look afresh.
    a->SetId(renumbered);
    expectLooks("one renumbered", {{idA, nullptr}, {renumbered, a}, {c->GetId(), c}});

    layers().Clear();
    expectLooks("cleared", {{renumbered, nullptr}});

    // A list read from a project, looked up before and after.
    LoadingDocument loading;
    TLayerManager& read = loading.Get()->GetStrataRegistry()->GetLayerManager();
    // A miss on a list that is still empty. It must not be remembered, because the read below
    // brings in a layer with just this id.
    EXPECT_EQ(read.FindLayer(41), nullptr);
    Parsed parsed(QStringLiteral("<layer_root><layer><id>41</id><tag></tag><name>X</name></layer>"
                                 "<layer><id>42</id><tag></tag><name>Y</name></layer></layer_root>"));
    ASSERT_TRUE(read.ReadXml(parsed.Element()));
    ASSERT_EQ(read.GetLayerCount(), 2);
    EXPECT_EQ(read.FindLayer(41), read.GetLayer(0));
    EXPECT_EQ(read.FindLayer(42), read.GetLayer(1));
}

TEST_F(LayerTest, ADroppedLayerIsFoundNoMoreAndItsReferencesHearOfItsEnd)
{
    TLayer* kept = layers().FindOrAddLayerByName(QStringLiteral("kept"));
    TLayer* dropped = layers().FindOrAddLayerByName(QStringLiteral("dropped"));
    // Kept as a number, since the layer is destroyed before the last checks.
    const int32_t droppedId = dropped->GetId();
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TSite* site = registry->AddSite(registry->GetProject(0)->GetId());
    ASSERT_TRUE(site->SetLayerDepths(Records({{kept->GetId(), 2.0}, {droppedId, 5.0}})));
    // Watches the dropped layer's id and enters "row.gone" in calls() when that id ends, which
    // gives the test the moment at which references are told.
    RefWatcher watcher("row", droppedId);

    // While someone else still holds the dropped object its id lives on:
    // the site keeps it, and the registry finds no layer for it.
    std::shared_ptr<TLayer> held = layers().GetSharedLayer(1);
    // Only index 0, kept, is passed on. held still owns the other layer, so leaving the list and
    // being destroyed are two separate events here.
    layers().SetLayers({layers().GetSharedLayer(0)});
    EXPECT_EQ(strata()->FindLayer(droppedId), nullptr);
    ASSERT_EQ(site->GetLayerDepthCount(), 2);
    EXPECT_EQ(site->GetLayerDepth(1)->GetLayerId(), droppedId);
    EXPECT_TRUE(calls().empty());

    // Once it is destroyed its id goes, and every reference is told.
    held.reset();
    EXPECT_EQ(calls(), std::vector<std::string>{"row.gone"});
    // The boundary itself remains at index 1 and loses only its layer id, while the one referring
    // to the kept layer is untouched.
    EXPECT_EQ(site->GetLayerDepth(1)->GetLayerId(), quarn::NoValueInt);
    EXPECT_EQ(site->GetLayerDepth(0)->GetLayerId(), kept->GetId());
}

TEST_F(LayerTest, OnlyAddedLayersAreAnnouncedToTheCalculations)
{
    // Has to be set before holder.Make, so that the new document gets the FakeCalc, whose calls
    // are written to calls().
    SetCalcRegistryFactory([](TDataManager* owner) { return std::make_shared<FakeCalc>(owner); });
    TDataManagerHolder holder;
    TDataManager* doc = holder.Make(false);
    TStrataRegistry* registry = doc->GetStrataRegistry();
    TLayerManager& list = registry->GetLayerManager();

    TLayer* a = registry->FindOrAddLayerByName(QStringLiteral("A"));
    TLayer* b = registry->FindOrAddLayerByName(QStringLiteral("B"));
    const std::string aId = std::to_string(a->GetId());
    const std::string bId = std::to_string(b->GetId());
    // One call for each added layer, in the order of adding, with 1 as the first argument and the
    // layer's id as the second.
    EXPECT_EQ(calls(), (std::vector<std::string>{"calc.BroadcastLayerChanged(1," + aId + ")",
                                                 "calc.BroadcastLayerChanged(1," + bId + ")"}));
    // The log only grows, so it is emptied before the next step; otherwise the earlier
    // announcements would be counted again.
    calls().clear();
    EXPECT_EQ(registry->FindOrAddLayerByName(QStringLiteral("A")), a);
    EXPECT_TRUE(calls().empty());

    // Reversing announces nothing; dropping A and taking over C announces C.
    list.SetLayers({list.GetSharedLayer(1), list.GetSharedLayer(0)});
    EXPECT_TRUE(calls().empty());
    auto c = TLayer::CreateShared();
    auto d = TLayer::CreateShared();
    // The list is B, A before this. B is held already and stays silent, A drops out without a
    // call, and c and d are new: two announcements, in list order. The result is c, B, d, so the
    // id at index 1 is B's.
    list.SetLayers({c, list.GetSharedLayer(0), d});
    EXPECT_EQ(calls(), (std::vector<std::string>{"calc.BroadcastLayerChanged(1," + std::to_string(c->GetId()) + ")",
                                                 "calc.BroadcastLayerChanged(1," + std::to_string(d->GetId()) + ")"}));
    EXPECT_EQ(registry->FindLayer(c->GetId()), c.get());
    EXPECT_EQ(registry->GetLayerIdAt(1), b->GetId());

    // Copying, clearing and reading announce nothing.
    calls().clear();
    TDataManagerHolder copyHolder;
    TDataManager* copy = copyHolder.MakeCopy(*doc);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStrataRegistry()->GetLayerCount(), 3);
    copyHolder.Release();
    // The steps that follow save and clear doc's list, so doc is made the current document again
    // once the copy has been released.
    SetCurrentDataManager(doc);
    quarn::TXmlData xml;
    // Saved before the registry is cleared, so the load further down has three layers to read and
    // its silence means something.
    ASSERT_TRUE(list.Save(xml.GetRoot()));
    registry->Clear();
    EXPECT_EQ(registry->GetLayerCount(), 0);
    {
        // The inner block ends the loading document before the log is checked, so an announcement
        // made as the load finishes would be seen too.
        LoadingDocument loading;
        EXPECT_TRUE(loading.Get()->GetStrataRegistry()->GetLayerManager().Load(xml.GetRoot()));
    }
    EXPECT_TRUE(calls().empty());
    holder.Release();
}

TEST_F(LayerTest, TheStandInCalculationRegistryIgnoresLayerChanges)
{
    // The fixture's document has a registry object even without a factory set here, so code that
    // announces a change has something to call.
    ASSERT_NE(document()->GetCalcRegistry(), nullptr);
    TLayer* a = strata()->FindOrAddLayerByName(QStringLiteral("A"));
    // Goes through the same announcing path with a new layer in front; A moves from index 0 to
    // index 1 and remains the same object.
    layers().SetLayers({TLayer::CreateShared(), layers().GetSharedLayer(0)});
    EXPECT_EQ(layers().GetLayer(1), a);
    TCalcRegistry* calc = document()->GetCalcRegistry();
    calc->BeginChanges();
    // Called directly as well, between BeginChanges and EndChanges, with the id of a layer that
    // exists. Nothing may reach the log from any of these calls.
    calc->BroadcastLayerChanged(2, a->GetId());
    calc->BroadcastGroupChanged(3, 1);
    calc->EndChanges();
    EXPECT_TRUE(calls().empty());
}

// Both documents can use one id at the same time because each resolves it through its own id
// manager: in the copy the id leads to twin, in the original to a.
TEST_F(LayerTest, ACopiedDocumentHoldsNewLayersOfTheSameIds)
{
    TLayer* a = strata()->FindOrAddLayerByName(QStringLiteral("A"));
    TDataManagerHolder holder;
    TDataManager* copy = holder.MakeCopy(*document());
    TStrataRegistry* copied = copy->GetStrataRegistry();
    ASSERT_EQ(copied->GetLayerCount(), 1);
    TLayer* twin = copied->GetLayerManager().GetLayer(0);
    EXPECT_NE(twin, a);
    EXPECT_EQ(twin->GetId(), a->GetId());
    EXPECT_EQ(twin->GetTag(), a->GetTag());
    EXPECT_EQ(copy->GetIdManager()->FindObject(a->GetId()), twin);
    twin->SetName(QStringLiteral("renamed"));
    EXPECT_EQ(a->GetName(), QStringLiteral("A"));
    // The copy's list announces to the copy's calculations.
    EXPECT_EQ(copied->GetLayerManager().GetOwner(), copy);
    // The copy goes first and the original's list is cleared after it, which shows that the
    // original still works once its copy has been released.
    holder.Release();
    strata()->Clear();
    EXPECT_EQ(strata()->GetLayerCount(), 0);
}

TEST_F(LayerTest, ProjectsOfEarlierVersionsOpenWithTheirSitesAndBoundaries)
{
    // Layer ids held by boundaries, written by the default registry, whose
    // "strata.xml" is a "root" without children.
    const int32_t upper = NewLayerId();
    const int32_t lower = NewLayerId();
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TSite* site = registry->AddSite(registry->GetProject(0)->GetId());
    site->SetName(QStringLiteral("B-1"));
    ASSERT_TRUE(site->SetLayerDepths(Records({{upper, 2.0}, {lower, 7.5}})));
    const QString path = tempPath(QStringLiteral("old.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    const QByteArray strataBytes = EntryBytes(path, QStringLiteral("strata.xml"));
    EXPECT_TRUE(strataBytes.contains("<root />")) << strataBytes.toStdString();

    // The same project with layers of only id, tag and name: both forms open.
    QByteArray withLayers = "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><layer_root>"
                            "<layer><id>" +
                            QByteArray::number(upper) +
                            "</id><tag></tag><name>盛土</name></layer>"
                            "<layer><id>" +
                            QByteArray::number(lower) +
                            "</id><tag></tag><name>Ac</name></layer>"
                            "</layer_root></root>";
    const QString layered = tempPath(QStringLiteral("layered.gxr"));
    // Only strata.xml is exchanged; the other entries are taken from the saved file, so a
    // difference between the two runs below can only come from the layers.
    ASSERT_TRUE(WriteZip(layered, ZipEntriesOf(path, QStringLiteral("strata.xml"), &withLayers)));

    for (const QString& file : {path, layered}) {
        SCOPED_TRACE(file.toStdString());
        // Clearing first makes sure that the site found after the open comes from the file and is
        // not left from the saved document or the previous pass.
        document()->Clear();
        ASSERT_TRUE(document()->Open(file));
        ASSERT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
        TSite* read = document()->GetProjectSiteManager()->GetSite(0);
        EXPECT_EQ(read->GetName(), QStringLiteral("B-1"));
        ASSERT_EQ(read->GetLayerDepthCount(), 2);
        // Depths are given back as text with two decimals: 2.0 as "2.00" and 7.5 as "7.50". They
        // survive although the layer ids beside them do not.
        EXPECT_EQ(read->GetLayerDepth(0)->GetLowerDepth().GetText(), QStringLiteral("2.00"));
        EXPECT_EQ(read->GetLayerDepth(1)->GetLowerDepth().GetText(), QStringLiteral("7.50"));
        // The default registry keeps no layers, so the ids find no object
        // at the end of the load and the boundaries let them go.
        EXPECT_EQ(read->GetLayerDepth(0)->GetLayerId(), quarn::NoValueInt);
        EXPECT_EQ(document()->GetStrataRegistry()->GetLayerCount(), 0);
        EXPECT_TRUE(document()->GetStrataRegistry()->GetLoadWarnings().isEmpty());
        const QString again = tempPath(QStringLiteral("again.gxr"));
        ASSERT_TRUE(document()->SaveToFile(again));
        // This holds for the layered file too: its two layers are not kept, so saving it again
        // writes the same bytes for strata.xml as the first save did.
        EXPECT_EQ(EntryBytes(again, QStringLiteral("strata.xml")), strataBytes);
    }
}
