// The layer hatch builder over the landed hatch correction: the shipped hatch
// set's entries and admixture overlays for delivered codes, split bands,
// man-made ground and the layers it refuses; the word analysis of the layer
// name, switched on.

#include "Recordingdrawif.h"

#include "boringlog/Hachcorrection.h"
#include "boringlog/Rocksoil.h"
#include "boringlog/draw/Borhachif.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::draw;
using boringdrawtest::TRecordingDrawIF;

namespace quarn::draw {

// Reaches the name recognisers, which are private to the builder.
class TBorHachIFNameProbe {
public:
    // Access to private methods needs a friend declaration that names this class, so it stands in
    // quarn::draw outside the unnamed namespace; a rename or move would cut the access. It holds a
    // reference, so switches set on the builder later still apply, and the builder must outlive
    // it.
    explicit TBorHachIFNameProbe(TBorHachIF& b) : builder(b) {}
    void Admixtures(int32_t code, const QString& name, TAdmixtureFlags& dense, TAdmixtureFlags& sparse)
    {
        builder.AddNameAdmixtures(code, name, dense, sparse);
    }
    int32_t Weathering(int32_t code, const QString& name) { return builder.DetectWeathering(code, name); }
    bool Pumice(int32_t code, const QString& name) { return builder.DetectPumice(code, name); }
    bool Tuffaceous(int32_t code, const QString& name) { return builder.DetectTuffaceous(code, name); }
    TBorHachIF& builder;
};

} // namespace quarn::draw

namespace {

QString shippedHatchSet()
{
    // The set is looked up beside the test executable, so its data folder has to be there, and an
    // application object must exist before the path is asked for.
    return QCoreApplication::applicationDirPath() + u"/data/default.vrhach"_qs;
}

// Builds a record with one analysed part. Each pair is a rock code and a form code in raw form,
// with NoValueInt for a code that is absent.
TRockSoil layer(const QString& name, int32_t kind, std::vector<std::array<int32_t, 2>> rockAndForm)
{
    TRockSoil r;
    r.Name = name;
    TRockSoilPart part;
    part.Kind = kind;
    // The part must hold exactly the classes passed in, down to none at all, which the row for a
    // part without rock class relies on.
    part.Classes.clear();
    for (const auto& codes : rockAndForm) {
        TRockClass c;
        c.Rock.SetRawValue(codes[0]);
        c.Form.SetRawValue(codes[1]);
        part.Classes.push_back(c);
    }
    r.Rocks.push_back(part);
    return r;
}

TDepth meters(double m)
{
    return TDepth(static_cast<int32_t>(std::lround(m * 100000)));
}

// A builder as the soil-property map sets it up, over a hatch set.
struct Builder {
    TRecordingDrawIF draw;
    THachCorrection correction;
    TBorHachIF builder;
    explicit Builder(const THachCategories* set, int32_t width = 600)
    {
        correction.Setup(set, {1, 3, 2, 4});
        // The builder is given the addresses of the two members declared before it, which are
        // therefore built earlier and destroyed later than it. Do not copy a Builder: the copied
        // pointers would lead back to the first one's recorder.
        builder.SetDrawIF(&draw, &correction);
        builder.SetScale(1.4);
        builder.SetWidth(width);
        // A raw depth divided by 100 is the vertical position, so 5.0 m, raw 500000, is drawn at
        // 5000 and one metre is 1000 units high.
        builder.SetDepthDivisor(100);
        builder.SetColorFill(false);
        builder.SetSpreadWeathering(0);
    }
};

// What a bare drawer draws for one entry and optional admixtures.
QStringList expectedDrawing(const THachCategories* set, const THachEntry& entry, TDrawRect band,
                            const TAdmixtureFlags* sparse)
{
    TRecordingDrawIF draw;
    TDrawHachIF drawer;
    drawer.SetTarget(&draw, set);
    drawer.SetScale(1.4);
    // Scale, fill flag and colour have to agree with the Builder settings above, since the callers
    // compare the two logs call by call.
    drawer.DrawHatch(entry, band, false, 0);
    // The overlay comes after the hatch because the log keeps the order of calls. A null pointer
    // leaves the overlay out.
    if (sparse) {
        TAdmixtureFlags dense;
        drawer.DrawAdmixtures(dense, *sparse, band);
    }
    return draw.log;
}

// One filled circle marks the entry, and its x tells entries apart in the log. At scale 1.4, x 50
// becomes 70, x 60 becomes 84, y 20 becomes 28 and the radius 5 becomes 7, each counted from the
// corner of the band.
THachEntry fixtureEntry(int32_t codeType, int32_t code, int32_t circleX)
{
    THachEntry e;
    e.codeType = codeType;
    e.code = code;
    THachPattern p;
    THachPatternCommand c{int32_t(hckCircle)};
    c.parameters = {circleX, 20, 5, 1, 0};
    p.commands.push_back(c);
    e.patterns.push_back(p);
    return e;
}

class ShippedHatchSet : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running on a set that did not load.
    void SetUp() override { ASSERT_TRUE(set.Load(shippedHatchSet())) << shippedHatchSet().toStdString(); }
    TBoringHachData set;
};

} // namespace

TEST_F(ShippedHatchSet, DeliveredCodesDrawTheirEntryAndAdmixtures)
{
    struct Case {
        const char* what;
        QString name;
        int32_t code; // 0: analysed from the name
        int32_t expectedCode;
        // Index of the overlay flag that the code must switch on: 1 for the gravel in 531212000, 2
        // for the sand in 532100002.
        int sparseIndex;
    } cases[] = {
        // As in BOREHOLE_SHIGA_201735400410-BED0009.xml, 5.00-10.70 m.
        {"gravelly sand: gravel by its hundreds", u"礫混じり砂"_qs, 531212000, 531212000, 1},
        {"sandy cohesive soil: sand by its units digit", u"砂混じり粘性土"_qs, 0, 532100002, 2},
    };
    for (const Case& c : cases) {
        TRockSoil record;
        record.Name = c.name;
        if (c.code != 0) {
            record = layer(c.name, 1, {{c.code, NoValueInt}});
        } else {
            record.AnalyzeName();
            // Asserted before the first part is read, because a name that was not recognised would
            // leave no part to index.
            ASSERT_EQ(record.GetRockCount(), 1) << c.what;
            ASSERT_EQ(record.GetRock(0).GetRockClass(0).GetCode(1), c.expectedCode) << c.what;
        }
        Builder b(&set);
        bool composition = false;
        // The expected entry is looked up through the builder's own correction, so the comparison
        // follows the shipped set. The composition flag must come back true, as the overlay
        // depends on it.
        const THachEntry* entry = b.correction.FindHatch(1, record.GetRock(0).GetRockClass(0).GetCode(1), composition);
        ASSERT_NE(entry, nullptr) << c.what;
        EXPECT_TRUE(composition) << c.what;
        EXPECT_EQ(entry->codeType, 1) << c.what;
        RecordProperty(c.what, QString::number(entry->code).toStdString());

        ASSERT_TRUE(b.builder.DrawLayer(record, meters(5.0), meters(10.7), 0)) << c.what;
        TAdmixtureFlags sparse;
        sparse[c.sparseIndex] = true;
        // 5.0 m to 10.7 m is the band from 5000 to 10700, over the full width of 600. The whole
        // log has to match, so an additional call fails as well.
        EXPECT_EQ(b.draw.log, expectedDrawing(&set, *entry, {0, 5000, 600, 10700}, &sparse)) << c.what;
        // The gravel circle has radius 15 at scale 1, which is 21 at 1.4.
        const int radius = c.sparseIndex == 1 ? 21 : 11;
        EXPECT_TRUE(b.draw.Count(QStringLiteral("Circle(")) > 0);
        bool admixtureCircle = false;
        // Equal logs would also result if both sides drew no overlay, so at least one filled
        // circle of the overlay's own radius is looked for.
        for (const QString& call : b.draw.Calls(u"Circle"_qs))
            admixtureCircle |= call.endsWith(QStringLiteral(",%1,1)").arg(radius));
        EXPECT_TRUE(admixtureCircle) << c.what;
    }
}

TEST_F(ShippedHatchSet, EntriesFoundForTheTwoDeliveredCodes)
{
    // Names the entries the correction picks, so a change of the shipped set
    // shows here first.
    THachCorrection correction;
    correction.Setup(&set, {1, 3, 2, 4});
    bool flag = false;
    const THachEntry* gravelly = correction.FindHatch(1, 531212000, flag);
    ASSERT_NE(gravelly, nullptr);
    // The correction settles for the plain sand entry when asked for 531212000; the gravel in the
    // drawing comes from the overlay alone.
    EXPECT_EQ(gravelly->code, 531211000);
    const THachEntry* sandy = correction.FindHatch(1, 532100002, flag);
    ASSERT_NE(sandy, nullptr);
    // Here the units digit 2 is given up in the lookup, and the sand it stands for is left to the
    // overlay.
    EXPECT_EQ(sandy->code, 532100000);
}

TEST(BorHach, BandsSplitNamesAndRefusedLayers)
{
    THachCategories set;
    set.rock = {fixtureEntry(1, 531000000, 50), fixtureEntry(1, 532000000, 60)};
    // An odd width shows the rounding: 601 halves to 300, both bands meet there without a gap, and
    // the right one takes the spare unit.
    Builder b(&set, 601);
    EXPECT_EQ(b.builder.GetLeftBand().left, 0);
    EXPECT_EQ(b.builder.GetLeftBand().right, 300);
    EXPECT_EQ(b.builder.GetRightBand().left, 300);
    EXPECT_EQ(b.builder.GetRightBand().right, 601);

    QString first, second;
    // Just the first two names are returned, so 粘土 is lost. Two separators in a row count as an
    // empty second name, and a name without a separator goes whole into the first.
    SplitTwoRockNames(u"砂・礫・粘土"_qs, first, second);
    EXPECT_EQ(first, u"砂");
    EXPECT_EQ(second, u"礫");
    SplitTwoRockNames(u"砂,,礫"_qs, first, second);
    EXPECT_EQ(first, u"砂");
    EXPECT_EQ(second, u"");
    SplitTwoRockNames(u"砂礫"_qs, first, second);
    EXPECT_EQ(first, u"砂礫");
    EXPECT_EQ(second, u"");

    Builder mixed(&set, 600);
    // Kind 3 puts the classes side by side and draws a divider. The second circle is at 300 + 84 =
    // 384, and the divider starts at 1000 with a height of 1500, from 1.0 m to 2.5 m.
    TRockSoil three = layer(u"砂・粘土"_qs, 3, {{531000000, NoValueInt}, {532000000, NoValueInt}});
    ASSERT_TRUE(mixed.builder.DrawLayer(three, meters(1.0), meters(2.5), 0));
    EXPECT_EQ(mixed.draw.Calls(u"Circle"_qs), (QStringList{u"Circle(70,1028,7,1)"_qs, u"Circle(384,1028,7,1)"_qs}));
    EXPECT_EQ(mixed.draw.Calls(u"VertLine"_qs), (QStringList{u"VertLine(300,1000,1500)"_qs}));
    Builder interbedded(&set, 600);
    // Kind 2 also draws both classes but leaves out the divider.
    TRockSoil two = layer(u"砂・粘土"_qs, 2, {{531000000, NoValueInt}, {532000000, NoValueInt}});
    ASSERT_TRUE(interbedded.builder.DrawLayer(two, meters(1.0), meters(2.5), 0));
    EXPECT_EQ(interbedded.draw.Count(u"Circle"_qs), 2);
    EXPECT_EQ(interbedded.draw.Count(u"VertLine"_qs), 0);
    Builder oneClass(&set, 600);
    // With a single class, kind 3 still splits the band: the circle is drawn once, on the left,
    // and the divider stays.
    TRockSoil single = layer(u"砂"_qs, 3, {{531000000, NoValueInt}});
    ASSERT_TRUE(oneClass.builder.DrawLayer(single, meters(1.0), meters(2.5), 0));
    EXPECT_EQ(oneClass.draw.Calls(u"Circle"_qs), (QStringList{u"Circle(70,1028,7,1)"_qs}));
    EXPECT_EQ(oneClass.draw.Count(u"VertLine"_qs), 1);

    // Conditions that DrawLayer has to detect before its first drawing call: the result is false
    // and the log is completely empty, with not even a brush change in it.
    struct Refused {
        const char* what;
        TRockSoil record;
        TDepth top, bottom;
        int32_t divisor;
    } refused[] = {
        {"no analysed part", TRockSoil{}, meters(1), meters(2), 100},
        {"part of kind 4", layer(u"砂"_qs, 4, {{531000000, NoValueInt}}), meters(1), meters(2), 100},
        {"part without rock class", layer(u"砂"_qs, 1, {}), meters(1), meters(2), 100},
        {"no bottom depth", layer(u"砂"_qs, 1, {{531000000, NoValueInt}}), meters(1), TDepth(), 100},
        {"no top depth", layer(u"砂"_qs, 1, {{531000000, NoValueInt}}), TDepth(), meters(2), 100},
        {"bottom above top", layer(u"砂"_qs, 1, {{531000000, NoValueInt}}), meters(2), meters(1), 100},
        {"divisor 0", layer(u"砂"_qs, 1, {{531000000, NoValueInt}}), meters(1), meters(2), 0},
    };
    for (Refused& r : refused) {
        Builder fresh(&set);
        // Overrides the divisor of 100 set by the constructor; the row with 0 would otherwise end
        // in a division by zero.
        fresh.builder.SetDepthDivisor(r.divisor);
        EXPECT_FALSE(fresh.builder.DrawLayer(r.record, r.top, r.bottom, 0)) << r.what;
        EXPECT_TRUE(fresh.draw.log.isEmpty()) << r.what;
    }
    TRockSoil empty;
    Builder fresh(&set);
    fresh.builder.DrawLayer(empty, meters(1), meters(2), 0);
    EXPECT_EQ(empty.GetRockCount(), 0) << "no part is appended to the record";

    Builder none(&set);
    TRockSoil unknown = layer(u"岩"_qs, 1, {{111000000, NoValueInt}});
    // Unlike the refused layers, a valid layer whose code has no entry gives true, so true does
    // not prove that something was drawn.
    EXPECT_TRUE(none.builder.DrawLayer(unknown, meters(1), meters(2), 0)) << "no entry: true, nothing drawn";
    EXPECT_EQ(none.draw.Shapes(), QStringList{});
}

TEST(BorHach, ManMadeGround)
{
    THachCategories set;
    set.rock = {fixtureEntry(1, 531000000, 50)};
    struct Case {
        const char* what;
        int32_t rock, form;
        bool result;
        QStringList shapes;
    } cases[] = {
        {"topsoil without a form entry over a rock entry",
         531000000,
         599200003,
         true,
         {u"MoveTo(300,1000)"_qs, u"LineTo(0,2000)"_qs, u"Circle(370,1028,7,1)"_qs, u"VertLine(300,1000,1000)"_qs}},
        {"fill without any entry: embankment over the whole band",
         111000000,
         599200001,
         true,
         {u"MoveTo(530,1000)"_qs, u"LineTo(0,2000)"_qs, u"MoveTo(600,1000)"_qs, u"LineTo(70,2000)"_qs}},
        {"buried soil without a rock code nor a form entry", 0, 599200002, false, {}},
    };
    for (const Case& c : cases) {
        Builder b(&set);
        // The name is the same in all rows, so the differences come from the codes.
        TRockSoil r = layer(u"盛土"_qs, 1, {{c.rock, c.form}});
        EXPECT_EQ(b.builder.DrawLayer(r, meters(1), meters(2), 0), c.result) << c.what;
        EXPECT_EQ(b.draw.Shapes(), c.shapes) << c.what;
    }
}

TEST(BorHach, CodeDigitsAndRangesComposeAdmixtures)
{
    // Overlay drawn only with the composition flag; compare against the bare
    // drawer with the flags the code should give.
    THachCategories set;
    set.rock = {fixtureEntry(1, 531112000, 50), fixtureEntry(1, 531112300, 50)};
    struct Case {
        const char* what;
        int32_t code;
        // In 531112045 the units digit 5 sets sparse 5, the tens digit 4 sets dense 4, and the
        // range sets sparse 2. 521112300 is raised by 10000000 to 531112300, which lies in the
        // same range and gives sparse 2; its cobble family adds sparse 0.
        std::vector<int> sparse, dense;
    } cases[] = {
        {"first hundreds range, tens 4, units 5", 531112045, {2, 5}, {4}},
        {"cobble family raised into the first range", 521112300, {0, 2}, {}},
    };
    for (const Case& c : cases) {
        Builder b(&set);
        TRockSoil r = layer(u"礫"_qs, 1, {{c.code, NoValueInt}});
        ASSERT_TRUE(b.builder.DrawLayer(r, meters(0), meters(1), 0)) << c.what;
        bool composition = false;
        const THachEntry* entry = b.correction.FindHatch(1, c.code, composition);
        ASSERT_NE(entry, nullptr) << c.what;
        // Checked first, since without the flag no overlay is drawn and the comparison below would
        // fail for an unclear reason.
        ASSERT_TRUE(composition) << c.what;
        TRecordingDrawIF expected;
        TDrawHachIF drawer;
        drawer.SetTarget(&expected, &set);
        drawer.SetScale(1.4);
        drawer.DrawHatch(*entry, {0, 0, 600, 1000}, false, 0);
        TAdmixtureFlags dense, sparse;
        for (int i : c.sparse)
            sparse[i] = true;
        for (int i : c.dense)
            dense[i] = true;
        drawer.DrawAdmixtures(dense, sparse, {0, 0, 600, 1000});
        EXPECT_EQ(b.draw.log, expected.log) << c.what;
    }
}

TEST(BorHachName, OffByDefaultAndTheWordsOfThePartWhenOn)
{
    TBorHachIF builder;
    TBorHachIFNameProbe probe(builder);
    // Turns the flags into text such as "s1 s2", with s for sparse and d for dense, ordered by
    // index. The expected strings have to follow that order, not the order of words in the name.
    const auto flags = [&](const QString& name, int32_t code = 532000000) {
        TAdmixtureFlags dense, sparse;
        probe.Admixtures(code, name, dense, sparse);
        QStringList out;
        for (int i = 0; i < TAdmixtureFlags::Count; ++i) {
            if (sparse[i])
                out << QStringLiteral("s%1").arg(i);
            if (dense[i])
                out << QStringLiteral("d%1").arg(i);
        }
        return out.join(u' ');
    };
    // The switch has not been touched yet, so these four checks prove the default: names full of
    // known words give nothing.
    EXPECT_EQ(flags(u"砂礫混じり粘土"_qs), u"");
    EXPECT_EQ(probe.Weathering(111000000, u"強風化花崗岩"_qs), 0);
    EXPECT_FALSE(probe.Pumice(531000000, u"軽石混じり砂"_qs));
    EXPECT_FALSE(probe.Tuffaceous(111000000, u"凝灰質砂岩"_qs));

    builder.analyzeName = true;
    // Words before 混じり set sparse flags and words before 質 set dense ones. 砂礫混じり粘土 gives both sand
    // and gravel, but in 礫まじり砂混じり粘土 the gravel before the earlier marker is not reported. A marker
    // with no word in front sets nothing. The code matters as well: 火山灰質粘土 gives d6 under
    // 532000000 and nothing under 532300001.
    struct Case {
        QString name;
        int32_t code;
        const char* expected;
    } cases[] = {
        {u"砂礫混じり粘土"_qs, 532000000, "s1 s2"},
        {u"礫混じり砂"_qs, 531000000, "s1"},
        {u"礫まじり砂混じり粘土"_qs, 532000000, "s2"},
        {u"砂質シルト混じり粘土"_qs, 532000000, "s3"},
        {u"シルト質砂"_qs, 531000000, "d3"},
        {u"砂礫質粘土"_qs, 532000000, "d1 d2"},
        {u"火山灰質粘土"_qs, 532000000, "d6"},
        {u"火山灰質粘土"_qs, 532300001, ""},
        {u"有機質混じり砂"_qs, 531000000, "s5"},
        {u"腐植物混じり粘土"_qs, 532000000, "s5"},
        {u"貝殻混じり砂"_qs, 531000000, "s7"},
        {u"サンゴ混じり砂"_qs, 531000000, "s7"},
        {u"混じり砂"_qs, 531000000, ""},
        {u"まじり砂"_qs, 531000000, ""},
        {u"質砂"_qs, 531000000, ""},
        {u"玉石混じり砂礫"_qs, 531000000, "s0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flags(c.name, c.code), QString::fromLatin1(c.expected)) << c.name.toStdString();

    // The character before 風化 decides the grade: 強 gives 4, 中 3, 弱 2, and none 1. An English
    // "weathered" overrides it, so 強風化 followed by plain "weathered" falls to 1, while "heavy
    // weathered" gives 4. A soil code gives 0 whatever the name says, but a missing code does not
    // block the search.
    struct Grade {
        QString name;
        int32_t code;
        int32_t grade;
    } grades[] = {
        {u"強風化花崗岩"_qs, 111000000, 4},
        {u"風化岩"_qs, 111000000, 1},
        {u"弱風化岩"_qs, 111000000, 2},
        {u"中風化岩"_qs, NoValueInt, 3},
        {u"weathered granite"_qs, 111000000, 1},
        {u"Strong weathered granite"_qs, 111000000, 1},
        {u"強風化 heavy weathered"_qs, 111000000, 4},
        {u"強風化 weathered"_qs, 111000000, 1},
        {u"強風化花崗岩"_qs, 531000000, 0},
    };
    for (const Grade& g : grades)
        EXPECT_EQ(probe.Weathering(g.code, g.name), g.grade) << g.name.toStdString();

    // The Japanese form needs a noun after the marker, so 軽石混じり alone is refused, while the
    // English word counts without any marker. In contrast to weathering, a missing code gives
    // false here.
    struct Flag {
        QString name;
        int32_t code;
        bool pumice;
    } pumice[] = {
        {u"軽石混じり砂"_qs, 531000000, true},   {u"軽石混り砂"_qs, 531000000, true},
        {u"軽石まじり砂"_qs, 531000000, true},   {u"軽石混じり"_qs, 531000000, false},
        {u"軽石混じり砂"_qs, 111000000, false},  {u"Sand with Pumice"_qs, 531000000, true},
        {u"軽石混じり砂"_qs, NoValueInt, false},
    };
    for (const Flag& f : pumice)
        EXPECT_EQ(probe.Pumice(f.code, f.name), f.pumice) << f.name.toStdString();

    EXPECT_TRUE(probe.Tuffaceous(111000000, u"凝灰質砂岩"_qs));
    EXPECT_TRUE(probe.Tuffaceous(111000000, u"Tuffaceous sandstone"_qs));
    EXPECT_TRUE(probe.Tuffaceous(111000000, u"tufaceous sandstone"_qs));
    EXPECT_FALSE(probe.Tuffaceous(532000000, u"凝灰質粘土"_qs));
    // Clay codes are refused until this second switch is on, even though the name analysis is
    // already running.
    builder.tuffaceousClay = true;
    EXPECT_TRUE(probe.Tuffaceous(532000000, u"凝灰質粘土"_qs));

    // A delivered name of any length is followed without recursion.
    const QString longName = QString(200000, QChar(u'砂')) + u"混じり粘土"_qs;
    EXPECT_EQ(flags(longName), u"s2");
}

TEST(BorHachName, WeatheringAndPumiceReachTheDrawingOnlyWhenOn)
{
    THachCategories set;
    set.rock = {fixtureEntry(1, 111000000, 50), fixtureEntry(1, 531000000, 50)};
    // A new Builder for each setting keeps the two logs apart.
    for (bool on : {false, true}) {
        Builder b(&set);
        b.builder.analyzeName = on;
        TRockSoil granite = layer(u"強風化花崗岩"_qs, 1, {{111000000, NoValueInt}});
        ASSERT_TRUE(b.builder.DrawLayer(granite, meters(0), meters(10), 0));
        TRockSoil sand = layer(u"軽石混じり砂"_qs, 1, {{531000000, NoValueInt}});
        ASSERT_TRUE(b.builder.DrawLayer(sand, meters(10), meters(20), 0));
        // The fixture entries consist of circles, so a triangle can come only from the pumice and
        // a MoveTo only from the weathering lines.
        EXPECT_EQ(b.draw.Count(u"Triangle"_qs) > 0, on) << "pumice triangles";
        EXPECT_EQ(b.draw.Count(u"MoveTo"_qs) > 0, on) << "weathering lines";
    }
}
