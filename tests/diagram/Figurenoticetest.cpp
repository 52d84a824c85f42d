// What every kind of figure shares: the change notices it reacts to (a
// notice's detail 2, a change handed up by an owned part, refreshes nothing;
// a referenced object's change, detail 1, refreshes whatever its kind), and
// a stored value that does not read, which fails the figure's read and makes
// the project's load skip and name the diagram: a table of chosen cases, and
// every stored number, choice and boolean of a project with a diagram of each
// kind.

#include "Diagramtestsupport.h"

#include "diagram/Depthdiagramdata.h"
#include "diagram/Dispersiondiagramdata.h"
#include "diagram/Grainsizeadditioncurvedata.h"
#include "diagram/Plasticitydiagramdata.h"
#include "diagram/Sensitivityratiodata.h"
#include "diagram/Soilpropertymapdata.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "organize/Organizemanager.h"
#include "organize/Particlesizetest.h"
#include "organize/Uniaxialcompressiondata.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <map>

namespace diagramtest {
namespace {

// One boring site with one sample that has a result for each kind of figure made here. A refreshed
// figure therefore shows exactly one entry and an unrefreshed one none, which is how the tests
// tell whether a refresh ran.
class FigureKindsTest : public DiagramTest {
protected:
    void SetUp() override
    {
        site = AddSite(QStringLiteral("No.1"));
        site->SetType(ecSiteType::boring);
        sample = AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.80"));
        AddRow(QStringLiteral("A1203"), sample, {{QStringLiteral("water_content"), QStringLiteral("22.8")}});
        AddRow(QStringLiteral("A1205"), sample,
               {{QStringLiteral("liquid_limit"), QStringLiteral("31.0")},
                {QStringLiteral("plastic_limit"), QStringLiteral("19.1")},
                {QStringLiteral("plasticity_index"), QStringLiteral("11.9")}});
        auto* uniaxial = dynamic_cast<organize::TUniaxialCompressionData*>(
            GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216"))->NewData());
        // The sample is set first, because RefreshFromSample can only take over what belongs to
        // the sample already named. The particle data below keeps the same order.
        uniaxial->SetSampleId(sample->GetId());
        uniaxial->RefreshFromSample();
        uniaxial->SetNumber(5, 145.4);
        auto* particles = static_cast<organize::TParticleSizeData*>(
            GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1204"))->NewData());
        particles->SetSampleId(sample->GetId());
        particles->RefreshFromSample();
        particles->AddParticle(organize::TParticle(0.075, 20.0));
        particles->AddParticle(organize::TParticle(2.0, 90.0));
        particles->SortParticles();
        // Comes after the last row and test record, so that the data sets looked up in MakeFigures
        // cover all of them.
        GetCurrentTestDataManager()->Refresh();
    }

    // One figure of every kind, none refreshed yet (the soil-property map's
    // made for the site and then emptied), with the count of what it shows.
    struct Figure {
        const char* kind;
        // Borrowed: the diagram in the open document owns the figure. Opening the project again
        // replaces the diagrams, so these pointers are for use before that.
        graph_::TDoBasicGraphObject* figure;
        // Each closure keeps the figure's concrete type, because the counting method is not the
        // same for all: the dispersion figure has GetPointCount, the others GetDataCount.
        std::function<int()> count;
        bool refusesOwnPartsChange; // OnChange with detail 2 answers false
    };
    // Adds five diagrams to the open document, one figure in each. The depth and dispersion
    // diagrams are added anew on each call, so a test calls this once.
    std::vector<Figure> MakeFigures()
    {
        std::vector<Figure> figures;
        auto* grain = dynamic_cast<graph_::TGrainSizeAdditionCurve*>(graphs()->FindOrAddGraphOfKind(3));
        auto* g = grain->AddFigure();
        figures.push_back({"grain size", g, [g] { return g->GetDataCount(); }, true});

        auto* sensitivity = dynamic_cast<graph_::TSensitivityRatio*>(graphs()->FindOrAddGraphOfKind(6));
        auto* s = sensitivity->AddFigure();
        figures.push_back({"sensitivity ratio", s, [s] { return s->GetDataCount(); }, false});

        auto* map = dynamic_cast<graph_::TSoilPropertyMap*>(graphs()->FindOrAddGraphOfKind(5));
        auto madeMap = std::make_shared<graph_::TSoilPropertyMapObject>(map);
        auto* m = madeMap.get();
        map->AddObject(madeMap);
        // Setting the site fills the map by itself, so its lists are emptied right after. Without
        // that its count would start at 1 and a later refresh could not be seen.
        m->SetSiteId(site->GetId());
        m->sample_ids.Clear();
        m->rejects.clear();
        figures.push_back({"soil-property map", m, [m] { return m->GetDataCount(); }, false});

        graph_::TDepthDiagram* depth = graphs()->AddDepthDiagram(QStringLiteral("含水比"));
        // Needs the refreshed manager: the id of the data set is read from the lookup's result
        // straight away.
        depth->SetXData(test_data::ecTestDataType::water_content_ratio,
                        GetCurrentTestDataManager()->FindByType(4)->GetId());
        auto madeDepth = std::make_shared<graph_::TDepthDiagramObject>(depth);
        auto* d = madeDepth.get();
        depth->AddObject(madeDepth);
        figures.push_back({"depth distribution", d, [d] { return d->GetDataCount(); }, false});

        graph_::TDispersionDiagram* dispersion = graphs()->AddDispersionDiagram(QStringLiteral("w-wL"));
        dispersion->SetDataAdapters(
            test_data::ecTestDataType::water_content_ratio, GetCurrentTestDataManager()->FindByType(4)->GetId(),
            test_data::ecTestDataType::liquid_limit, GetCurrentTestDataManager()->FindByType(14)->GetId());
        auto madeDispersion = std::make_shared<graph_::TDispersionDiagramObject>(dispersion);
        auto* p = madeDispersion.get();
        dispersion->AddObject(madeDispersion);
        figures.push_back({"dispersion", p, [p] { return p->GetPointCount(); }, false});
        return figures;
    }

    TSite* site = nullptr;
    TSampleId* sample = nullptr;
};

TEST_F(FigureKindsTest, ANoticeRefreshesByItsDetailNotItsKind)
{
    for (const Figure& f : MakeFigures()) {
        SCOPED_TRACE(f.kind);
        // The count must start at 0, or neither check below could tell a refresh from leftover
        // data.
        ASSERT_EQ(f.count(), 0);
        // A change of kind 1 handed up by a part (detail 2): no refresh.
        EXPECT_EQ(f.figure->OnChange(1, 2, nullptr), !f.refusesOwnPartsChange);
        EXPECT_EQ(f.count(), 0);
        // A change of kind 2 (data changed) through a reference: refresh.
        EXPECT_TRUE(f.figure->OnChange(2, 1, nullptr));
        EXPECT_EQ(f.count(), 1);
    }
}

TEST_F(FigureKindsTest, AChangeOfAReferencedSiteRefreshesTheFigure)
{
    // The map's site reference tells the figure of a change of data (kind 2),
    // which a figure used to pass over.
    auto* map = dynamic_cast<graph_::TSoilPropertyMap*>(graphs()->FindOrAddGraphOfKind(5));
    auto figure = std::make_shared<graph_::TSoilPropertyMapObject>(map);
    map->AddObject(figure);
    figure->SetSiteId(site->GetId());
    ASSERT_EQ(figure->GetDataCount(), 1);
    // Emptied by hand so that only another refresh can bring the sample back. Without this the
    // last check would pass even if the notice were ignored.
    figure->sample_ids.Clear();
    // The elevation does not enter the count; it is merely a change of the site that sends the
    // notice.
    site->SetElevation(quarn::TMeter(12.5));
    EXPECT_EQ(figure->GetDataCount(), 1);
}

// ---------------------------------------------------------------------------

TEST_F(FigureKindsTest, ADamagedStoredColourOrSizeFailsThePointSet)
{
    struct Case {
        const char* key;
        const char* text;
        bool reads;
        int32_t fill; // when it reads
    };
    // "12ab" fails although it begins with digits, so the whole text has to be a number. An empty
    // text is no failure and leaves the value held before, and blanks around a number are dropped,
    // so " 255 " reads as 255.
    for (const Case c :
         {Case{"fill_color", "abc", false, 0}, Case{"fill_color", "12ab", false, 0}, Case{"size", "abc", false, 0},
          Case{"fill_color", "", true, 0xE4CCB8}, Case{"fill_color", " 255 ", true, 255}}) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        graph_::TSensitivityRatioData point;
        quarn::TXmlData xml;
        // A sound point is saved first and then one text is changed, so a failed read can only
        // come from that one member.
        ASSERT_TRUE(point.Save(xml.GetRoot()));
        quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
        element->FindChild(QString::fromLatin1(c.key))->text = QString::fromLatin1(c.text);
        graph_::TSensitivityRatioData read;
        // Set before reading, so that the empty case can show the old value surviving the read.
        read.fill_color = 0xE4CCB8;
        EXPECT_EQ(read.LoadElement(element), c.reads);
        if (c.reads)
            EXPECT_EQ(read.fill_color.GetValue(), c.fill);
    }
}

TEST_F(FigureKindsTest, ADamagedShownFlagFailsACompositeCurveReferenceOnlyUnderAStrictReading)
{
    // The shown flag is the second "enable", after "src_id".
    for (const char* text : {"yes", "1", "tru"}) {
        SCOPED_TRACE(text);
        graph_::TCompositeCurveRefData ref;
        // The flag is stored as true, so the false read below is not simply the value that was
        // saved.
        ref.SetShown(true);
        quarn::TXmlData xml;
        ASSERT_TRUE(ref.Save(xml.GetRoot()));
        quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
        int enables = 0;
        for (int i = 0; i < element->GetCount(); ++i) {
            // The counter moves only on children with this name, because the right side of && is
            // skipped for the others. Just the second one is changed, and counting goes on, so the
            // assertion after the loop also notices a third.
            if (element->GetChild(i)->name == u"enable" && ++enables == 2)
                element->GetChild(i)->text = QString::fromLatin1(text);
        }
        ASSERT_EQ(enables, 2);
        // Read before the strict object exists. The same element then succeeds, and the flag it
        // could not read ends up false.
        graph_::TCompositeCurveRefData lenient;
        EXPECT_TRUE(lenient.LoadElement(element));
        EXPECT_FALSE(lenient.IsShown());
        // Strict reading holds while this object lives. It ends with the loop's pass, so the
        // lenient read of the next text is lenient again.
        const quarn::param::TStrictReading strict;
        graph_::TCompositeCurveRefData read;
        EXPECT_FALSE(read.LoadElement(element));
        // The strict object collects the names of the values that did not read, so it must still
        // be alive when asked. Exactly one name shows that the rest of the element was fine.
        EXPECT_EQ(strict.Unreadable(), QStringList{QStringLiteral("enable")});
    }
}

TEST_F(FigureKindsTest, AProjectWithADamagedColourOrChoiceSkipsAndNamesTheDiagram)
{
    for (Figure& f : MakeFigures())
        f.figure->Refresh();
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    struct Case {
        const char* what;
        QString entry;
        QString pattern; // the first match is replaced by replacement
        QString replacement;
        QString diagram;
        QString key;
    };
    // The group keeps everything up to the number, and \1 in the replacement puts it back. With
    // "\\1red" a stored <color>0 becomes <color>red while the width before it is unchanged.
    const QString penColour = QStringLiteral("(<pen>\\s*<width>[^<]*</width>\\s*<color>)\\d+");
    const Case cases[] = {
        {"point fill", "graph/sensitivity_ratio.xml", "<fill_color>\\d+</fill_color>", "<fill_color>abc</fill_color>",
         "鋭敏比", "fill_color"},
        {"point size", "graph/sensitivity_ratio.xml", "<size>\\d+</size>", "<size>big</size>", "鋭敏比", "size"},
        {"chart colour", "graph/sensitivity_ratio.xml", "<sensitive_clay_color>\\d+", "<sensitive_clay_color>pink",
         "鋭敏比", "sensitive_clay_color"},
        {"two-axis point fill", "graph/dispersion_diagram.xml", "<fill_color>\\d+</fill_color>",
         "<fill_color>white</fill_color>", "w-wL", "fill_color"},
        {"depth series pen", "graph/depth_diagram.xml", penColour, "\\1red", "含水比", "pen/color"},
        {"grain-size axis choice", "graph/grain_size_addition_curve.xml", "<type>inner</type>", "<type>sideways</type>",
         "粒径加積曲線グラフ", "type"},
        {"map rule pen", "graph/soil_property_map.xml", "(<scale_pen>\\s*<width>[^<]*</width>\\s*<color>)\\d+",
         "\\1black", "土性図", "scale_pen/color"},
        {"map column choice", "graph/soil_property_map.xml", "<type>density</type>", "<type>densty</type>", "土性図",
         "type"},
        // An attribute: a reference's changed mark.
        {"data-set reference mark", "graph/depth_diagram.xml", "modify=\"false\"", "modify=\"no\"", "含水比",
         "@modify"},
    };
    // Kept to compare at the end: neither the damaged loads nor the repeated saves may change the
    // stored list of diagrams.
    const QByteArray list = SavedEntry(QStringLiteral("graph/_graph_list.xml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
        // Read after the save above, so that it is the text the damage is applied to and later the
        // text put back.
        const QString stored = QString::fromUtf8(SavedEntry(c.entry));
        ASSERT_FALSE(stored.isEmpty()) << c.entry.toStdString();
        const QRegularExpression pattern(c.pattern);
        const QRegularExpressionMatch match = pattern.match(stored);
        ASSERT_TRUE(match.hasMatch()) << stored.left(3000).toStdString();
        QString damaged = stored;
        // Only the first match is changed, by its position. The replacement runs on the matched
        // piece alone so that \1 is filled in, which means a pattern must match its own captured
        // text again; one that looks at what surrounds it would not.
        damaged.replace(match.capturedStart(), match.capturedLength(),
                        QString(match.captured(0)).replace(pattern, c.replacement));
        ReplaceSavedEntry(c.entry, damaged.toUtf8());
        const int before = graphs()->GetCount();
        // Opening succeeds in spite of the damage: the diagram concerned is left out and a warning
        // is kept in its place.
        ASSERT_TRUE(document()->Open(ProjectPath()));
        EXPECT_EQ(graphs()->GetCount(), before - 1);
        EXPECT_EQ(graphs()->FindByName(c.diagram), nullptr);
        const QStringList warnings = graphs()->GetLoadWarnings();
        // Fatal, because the checks below take the first warning. Exactly one also means that the
        // damage does not spread to other diagrams.
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
        EXPECT_TRUE(warnings[0].contains(c.entry)) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("「%1」").arg(c.diagram))) << warnings[0].toStdString();
        // The key is the element's name, but a pen's colour is given with its parent, as in
        // "pen/color", and an attribute with a leading @.
        EXPECT_TRUE(warnings[0].contains(c.key)) << warnings[0].toStdString();
        // Put the entry back for the next case: the project opens whole.
        ReplaceSavedEntry(c.entry, stored.toUtf8());
        // The next case begins by saving the document. Had the project not been opened whole here,
        // that save would write it without the skipped diagram.
        ASSERT_TRUE(document()->Open(ProjectPath()));
        EXPECT_EQ(graphs()->GetCount(), before);
        EXPECT_TRUE(graphs()->GetLoadWarnings().isEmpty());
    }
    EXPECT_EQ(SavedEntry(QStringLiteral("graph/_graph_list.xml")), list);
}

// One stored leaf value of a diagram's entry: its element path (names from
// the entry's top, without positions) and where its text lies.
struct StoredLeaf {
    QString path;
    // The last name in the path; the warning is expected to contain it.
    QString key;
    // Counted in the characters of the decoded text, not in the bytes of the saved entry, and good
    // only for the very text that was searched.
    qsizetype start = 0;
    qsizetype length = 0;
};

// Walks the tags with a stack of open names. A leaf is a closing tag that directly follows its own
// opening tag. In <pen><width>2</width></pen> the result is pen/width with start 12 and length 1;
// pen itself is no leaf, since another tag lies between its two.
std::vector<StoredLeaf> StoredLeaves(const QString& text)
{
    std::vector<StoredLeaf> leaves;
    // The groups are the slash of a closing tag, the name, and the slash of an empty element. A
    // name must begin with a letter or underscore, so the XML declaration and comment marks do not
    // match.
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z_][\\w.-]*)[^>]*?(/?)>"));
    QStringList open;
    // Where the text after the latest opening tag begins, or -1 when the latest tag was of another
    // sort. A parent's closing tag finds -1 and is thus not taken for a leaf.
    qsizetype lastOpenEnd = -1;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2);
        if (!m.captured(3).isEmpty()) { // an empty element holds no value
            lastOpenEnd = -1;
            continue;
        }
        if (m.captured(1).isEmpty()) {
            open.append(name);
            lastOpenEnd = m.capturedEnd();
            continue;
        }
        // The length is 0 for an element opened and closed with nothing between; the caller skips
        // those.
        if (lastOpenEnd >= 0 && !open.isEmpty() && open.last() == name)
            leaves.push_back({open.join(u'/'), name, lastOpenEnd, m.capturedStart() - lastOpenEnd});
        // Done for parents as well as leaves, so that the joined path is right for the next
        // sibling.
        if (!open.isEmpty())
            open.removeLast();
        lastOpenEnd = -1;
    }
    return leaves;
}

TEST_F(FigureKindsTest, EveryStoredValueThatDoesNotReadSkipsAndNamesTheDiagram)
{
    for (Figure& f : MakeFigures()) {
        f.figure->Refresh();
        // The map's water levels come from a boring log the fixture lacks.
        if (auto* map = dynamic_cast<graph_::TSoilPropertyMapObject*>(f.figure)) {
            // Every member gets a value, because empty elements are passed over below and would
            // leave their readers untried.
            quarn::TBoreholeWaterLevel level;
            level.MeasuredDate = QStringLiteral("2024/05/01");
            level.DrillingStateCode = 3;
            level.DrillingState = QStringLiteral("作業終了時");
            level.WaterLevel = quarn::TDepth(2.5);
            level.KindCode.SetText(QStringLiteral("11"));
            level.KindRemark = QStringLiteral("孔内水位");
            map->AddWaterLevel(level);
        }
    }
    // The one kind MakeFigures does not make. With its five diagrams this comes to six, the number
    // each damaged load is measured against.
    auto* plasticity = dynamic_cast<graph_::TPlasticityDiagram*>(graphs()->FindOrAddGraphOfKind(4));
    ASSERT_NE(plasticity, nullptr);
    auto chart = std::make_shared<graph_::TPlasticityDiagramObject>(plasticity);
    plasticity->AddObject(chart);
    chart->Refresh();
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    const int diagrams = graphs()->GetCount();
    ASSERT_EQ(diagrams, 6);

    // Texts that any text is: names, captions, faces and dates as written.
    const QSet<QString> freeTexts{
        QStringLiteral("name"),        QStringLiteral("text"),      QStringLiteral("face_name"),
        QStringLiteral("graph_type"),  QStringLiteral("label"),     QStringLiteral("unit"),
        QStringLiteral("tag"),         QStringLiteral("sheet_tab"), QStringLiteral("level_text"),
        QStringLiteral("sample_name"), QStringLiteral("date"),      QStringLiteral("drilling_state"),
        QStringLiteral("remark")};
    // The first takes whole numbers, the second also forms such as "-0.25", ".5" or "1e-5". A text
    // that fits neither, and is not true or false, is treated as a name from a table.
    static const QRegularExpression integer(QStringLiteral("^-?\\d+$"));
    static const QRegularExpression real(QStringLiteral("^-?\\d*\\.?\\d+([eE][-+]?\\d+)?$"));

    // Failures are gathered and reported together at the end, so one run lists each value that
    // slipped through instead of stopping at the first.
    QStringList silent;
    int tried = 0;
    int booleans = 0;
    // Lives across the entries, while the set inside the loop starts empty for each entry.
    QSet<QString> seenShared;
    for (const QString& entry : graphs()->EntryNames()) {
        const QString path = QStringLiteral("graph/") + entry;
        const QString stored = QString::fromUtf8(SavedEntry(path));
        ASSERT_FALSE(stored.isEmpty()) << path.toStdString();
        QSet<QString> seen;
        for (const StoredLeaf& leaf : StoredLeaves(stored)) {
            const QString value = stored.mid(leaf.start, leaf.length);
            const QString trimmed = value.trimmed();
            // The free texts are matched by the element's own name wherever it stands, so adding a
            // name here takes all elements of that name out of the test.
            if (trimmed.isEmpty() || freeTexts.contains(leaf.key))
                continue;
            // One value per element path: the elements of a list are read by
            // one reader; so are the members every renderer shares (frame,
            // title, fonts, axes), tried in the first entry that has them.
            QString shape = leaf.path;
            // Cuts the path after the renderer's element, whose name differs by kind.
            // "a/b_graph/c/d" becomes "c/d", since "_graph/" is 7 characters long, and so matches
            // the same member in another diagram.
            const qsizetype renderer = shape.indexOf(QStringLiteral("_graph/"));
            if (renderer >= 0)
                shape = shape.mid(renderer + 7);
            if (seen.contains(shape) || (renderer >= 0 && seenShared.contains(shape)))
                continue;
            (renderer >= 0 ? seenShared : seen).insert(shape);
            const bool number = integer.match(trimmed).hasMatch() || real.match(trimmed).hasMatch();
            const bool boolean = trimmed == u"true" || trimmed == u"false";
            // A number with a letter after it, a boolean no reader takes (it
            // once read as false), or a name outside every table.
            const QString damaged = number    ? trimmed + QStringLiteral("x")
                                    : boolean ? QStringLiteral("yes")
                                              : trimmed + QStringLiteral("_x");
            booleans += boolean ? 1 : 0;
            QString text = stored;
            // The positions belong to the stored text, so each damage starts from a fresh copy of
            // it. Changing one text again and again would shift the later leaves.
            text.replace(leaf.start, leaf.length, damaged);
            ReplaceSavedEntry(path, text.toUtf8());
            ++tried;
            const QString what = QStringLiteral("%1 %2 = %3").arg(entry, leaf.path, damaged);
            // Damage in one diagram must not stop the project from opening, so a refusal counts as
            // a failure too.
            if (!document()->Open(ProjectPath())) {
                silent.append(what + QStringLiteral(": the project did not open"));
            } else {
                const QStringList warnings = graphs()->GetLoadWarnings();
                // Reading correctly means all of these: one diagram fewer, a single warning, and
                // in it both the entry's path and the value's name.
                if (graphs()->GetCount() != diagrams - 1 || warnings.size() != 1 || !warnings[0].contains(path) ||
                    !warnings[0].contains(leaf.key))
                    silent.append(QStringLiteral("%1: %2 diagrams; %3")
                                      .arg(what, QString::number(graphs()->GetCount()), warnings.join(u' ')));
            }
            // Only the entry is put back; the project need not be opened here, because nothing is
            // saved from memory inside this loop and the next damage opens it anyway.
            ReplaceSavedEntry(path, stored.toUtf8());
        }
    }
    // Without these floors the test would also pass if the search found no leaves, or if nearly
    // all were skipped.
    EXPECT_GT(tried, 100);
    EXPECT_GT(booleans, 20);
    EXPECT_TRUE(silent.isEmpty()) << silent.size() << " of " << tried << " read silently:\n"
                                  << silent.join(u'\n').toStdString();
    // With the last entry put back the project must open whole again, which shows that the damage
    // came from the changed texts and left nothing behind.
    ASSERT_TRUE(document()->Open(ProjectPath()));
    EXPECT_EQ(graphs()->GetCount(), diagrams);
    EXPECT_TRUE(graphs()->GetLoadWarnings().isEmpty());
}

} // namespace
} // namespace diagramtest
