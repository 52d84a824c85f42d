// A delivered BORING folder taken in and the soil-property map of one of its
// borings gathered, laid out and drawn to the metafile (saved as PNG), PDF
// and DXF, each read back by an independent reader where installed.

#include "Diagramtestsupport.h"

#include "app/takein/Takeininstall.h"
#include "boringlog/Waterlevelcode.h"
#include "diagram/Soilpropertymapdata.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarndrawmetafile.h"
#include "draw/Quarnsavegraphics.h"
#include "pdf/Pdfcheck.h"
#include "pdf/Quarndrawpdf.h"

#include <QFile>
#include <QImage>
#include <QProcess>

#include <cmath>
#include <iostream>

namespace diagramtest {
namespace {

class SoilPropertyMapRealData : public DiagramTest {
protected:
    // What BuildDrawingData gathers for one boring, kept together so that the same data can be
    // drawn several times on different papers and back-ends.
    struct Sheet {
        TSoilPropertyHeaderData title;
        std::vector<quarn::TRockSoil> rocks;
        quarn::draw::TSPTGraphPoints points;
        std::vector<TSoilPropertySampleData> samples;
        std::vector<TOverburdenStressPoint> stress1, stress2;
        std::vector<quarn::TBoreholeWaterLevel> levels;
        std::vector<quarn::TPermeability> permeabilities;
        // The greatest depth to be drawn; Prepare takes the scale and the body height from it.
        quarn::TDepth deepest;
    };
    void DrawSheet(graph_::TSoilPropertyMapGraph& graph, Sheet& sheet, quarn::TDrawIF& draw)
    {
        // The order matters: Prepare passes its scale to the interface set here, and Draw relies
        // on the layout Prepare made. The graph is pointed at the new interface on every call,
        // because the one used before may belong to another back-end.
        graph.SetDrawIF(&draw);
        graph.SetUpHatchCorrection(&document()->GetHachData());
        // 29700 is the height of A4 upright and also of A3 laid on its side, so the same value
        // serves both papers.
        graph.Prepare(sheet.deepest, 29700);
        draw.BeginDraw();
        graph.Draw(sheet.title, sheet.rocks, sheet.points, sheet.samples, sheet.stress1, sheet.stress2, sheet.levels,
                   sheet.permeabilities);
        draw.EndDraw();
    }
};

// The metafile back-end, measuring as it does, with every text it is given
// recorded with its extent (device units, y downward).
struct TPlacedText {
    QString text;
    int32_t left, right, top, bottom;
};

class TTextRecordingMetafile : public quarn::draw::TDrawMetafile {
public:
    // The list belongs to the caller and has to outlive this back-end, which only appends to it.
    explicit TTextRecordingMetafile(std::vector<TPlacedText>* texts) : texts_(texts) {}
    void TextOut(int32_t x, int32_t y, uint8_t code, const QString& text) override
    {
        int32_t w = 0, h = 0;
        // The extent has to be measured at the moment of the call, while the font the text is
        // drawn with is still the current one.
        TextExtent(text, w, h);
        int32_t left = x;
        // The low three bits of the code give the horizontal anchor: 2 is centre, 4 is right, the
        // rest left. A centred text 300 wide at x = 1000 therefore covers 850 to 1150.
        if ((code & 7) == 2)
            left = x - w / 2;
        else if ((code & 7) == 4)
            left = x - w;
        int32_t top = y;
        // Bits 0x38 give the vertical anchor in the same way: 16 is the middle, 32 the bottom, the
        // rest the top. As y grows downward, a text anchored at its bottom starts at y - h.
        if ((code & 0x38) == 16)
            top = y - h / 2;
        else if ((code & 0x38) == 32)
            top = y - h;
        texts_->push_back(TPlacedText{text, left, left + w, top, top + h});
        // The base class gets the untouched arguments, so recording does not alter the drawing.
        TDrawMetafile::TextOut(x, y, code, text);
    }

private:
    std::vector<TPlacedText>* texts_;
};

// Blue pixels (the clear-water mark) within the box around (x, y).
int bluePixels(const QImage& image, int x, int y, int radius)
{
    int blue = 0;
    // The box is clipped to the image, so a mark near the edge is counted in part and a box wholly
    // outside gives 0.
    for (int yy = std::max(0, y - radius); yy < std::min(image.height(), y + radius); ++yy)
        for (int xx = std::max(0, x - radius); xx < std::min(image.width(), x + radius); ++xx) {
            const QColor c = image.pixelColor(xx, yy);
            blue += c.blue() > 180 && c.red() < 90 && c.green() < 90;
        }
    return blue;
}

// The scale labels along the bottom of the heading row: the numbers
// ("2.8", "0.0", "500", "E-5") the headings draw over their columns' rules.
bool isScaleLabel(const QString& text)
{
    bool number = false;
    text.toDouble(&number);
    return number || (text.startsWith(QStringLiteral("E-")) && text.size() <= 4);
}

// Draws the sheet once per paper size through the recording back-end and compares the number
// labels pairwise. It is skipped where the boring folder is not at hand.
TEST_F(SoilPropertyMapRealData, AxisLabelsOfNeighbouringColumnsKeepApart)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210451704803/BORING.XML");
    if (!QFile::exists(index))
        GTEST_SKIP() << "the boring folder 18000210451704803 is not in shared/realdata";
    // The take-in has to be installed before the import that follows.
    takein::InstallTakeIn();
    ASSERT_TRUE(document()->ImportBoringFolder(index));
    TSite* site = nullptr;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    for (int i = 0; i < sites->GetSiteCount(); ++i) {
        // The site is looked up by name. If none matches, the pointer stays null and the check
        // below ends the test before it is used.
        if (sites->GetSite(i)->GetName() == QStringLiteral("B.No.2"))
            site = sites->GetSite(i);
    }
    ASSERT_NE(site, nullptr);
    auto* map = dynamic_cast<graph_::TSoilPropertyMap*>(graphs()->FindOrAddGraphOfKind(5));
    ASSERT_NE(map, nullptr);
    auto figure = std::make_shared<graph_::TSoilPropertyMapObject>(map);
    map->AddObject(figure);
    figure->SetSiteId(site->GetId());
    Sheet sheet;
    // The data is gathered once, ahead of the loop, since the paper size affects the layout and
    // not the boring's values.
    sheet.deepest = figure->BuildDrawingData(sheet.title, sheet.rocks, sheet.points, sheet.samples, sheet.stress1,
                                             sheet.stress2, sheet.levels, sheet.permeabilities);

    for (const bool a3 : {false, true}) {
        SCOPED_TRACE(a3 ? "A3" : "A4");
        graph_::TSoilPropertyMapGraph& graph = *figure->GetGraph();
        graph.paper_size_a3 = a3;
        graph.UpdatePaperIndex();
        // The columns are made anew for each paper, after the index is updated, so that the A3
        // pass does not run with the A4 widths.
        graph.CreateDefaultColumns();
        std::vector<TPlacedText> texts;
        // The recorder stands in for back-end 2 and has to be registered before the draw interface
        // is created. The list is declared before the interface, so it is still alive when the
        // interface is destroyed.
        const auto previous = quarn::draw::SetBackEndFactory(
            2, [&texts](int32_t) { return std::make_unique<TTextRecordingMetafile>(&texts); });
        quarn::TDrawIF metafile(2, false);
        DrawSheet(graph, sheet, metafile);
        // The former factory is put back inside the loop, because the lambda refers to a list that
        // ends with this pass.
        quarn::draw::SetBackEndFactory(2, previous);

        std::vector<TPlacedText> labels;
        for (const TPlacedText& text : texts) {
            if (isScaleLabel(text.text))
                labels.push_back(text);
        }
        // The density, void-ratio, strength and angle columns each bring
        // two end labels and the inner ones.
        ASSERT_GT(labels.size(), 40u);
        // Labels on one line keep at least 0.9 mm apart; the end labels at a
        // column joint stood 0.5 mm apart and read as one number.
        const int32_t room = 90;
        for (size_t i = 0; i < labels.size(); ++i) {
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const TPlacedText& a = labels[i];
                const TPlacedText& b = labels[j];
                // Two labels are apart if one lies at least 90 to the side of the other, or if
                // they do not overlap in height. On one line, a right edge at 1000 and a left edge
                // at 1089 fail, while 1090 passes. Vertically, touching is enough.
                const bool apart =
                    a.right + room <= b.left || b.right + room <= a.left || a.bottom <= b.top || b.bottom <= a.top;
                EXPECT_TRUE(apart) << a.text.toStdString() << " [" << a.left << "," << a.right << "] and "
                                   << b.text.toStdString() << " [" << b.left << "," << b.right << "] at y " << a.bottom;
            }
        }
    }
}

// Checks the gathered data against known values of this boring first, then the layout, then the
// three output formats, so that a failure shows at which stage it arose.
TEST_F(SoilPropertyMapRealData, MapOfBoringNo2)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210451704803/BORING.XML");
    if (!QFile::exists(index))
        GTEST_SKIP() << "the boring folder 18000210451704803 is not in shared/realdata";
    takein::InstallTakeIn();
    ASSERT_TRUE(document()->ImportBoringFolder(index));

    TSite* site = nullptr;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    for (int i = 0; i < sites->GetSiteCount(); ++i) {
        if (sites->GetSite(i)->GetName() == QStringLiteral("B.No.2"))
            site = sites->GetSite(i);
    }
    ASSERT_NE(site, nullptr);
    auto* map = dynamic_cast<graph_::TSoilPropertyMap*>(graphs()->FindOrAddGraphOfKind(5));
    ASSERT_NE(map, nullptr);
    auto figure = std::make_shared<graph_::TSoilPropertyMapObject>(map);
    map->AddObject(figure);
    figure->SetSiteId(site->GetId());

    Sheet sheet;
    sheet.deepest = figure->BuildDrawingData(sheet.title, sheet.rocks, sheet.points, sheet.samples, sheet.stress1,
                                             sheet.stress2, sheet.levels, sheet.permeabilities);
    // Raw depths count 1/100000 m, so 4711000 stands for 47.11 m.
    EXPECT_EQ(sheet.deepest.GetRawValue(), 4711000);
    EXPECT_EQ(sheet.title.survey_name, QStringLiteral("平成29年度農村災害対策整備事業大安寺地区業務委託第1号"));
    EXPECT_EQ(sheet.title.boring_name, QStringLiteral("B.No.2"));
    EXPECT_EQ(sheet.points.size(), 47u);
    bool t21 = false;
    for (const auto& sample : sheet.samples) {
        if (sample.sample_name.endsWith(QStringLiteral("T.2-1"))) {
            // The sample is found by the end of its name, and its depths of 7.00 to 7.80 m and two
            // laboratory values have to agree together. The flag is assigned and not accumulated,
            // so the last sample with that ending decides.
            t21 = sample.st_depth.GetRawValue() == 700000 && sample.ed_depth.GetRawValue() == 780000 &&
                  std::abs(sample.compression_index - 0.286) < 1e-9 &&
                  std::abs(sample.consolidation_yield_stress - 355.2) < 1e-9;
        }
    }
    EXPECT_TRUE(t21);
    int blue = 0, grey = 0;
    for (const auto& level : sheet.levels) {
        // Levels that are not to be drawn or have no value are passed over, so the counts below
        // cover what can appear on the sheet.
        if (!level.Draw || level.WaterLevel.IsNoValue())
            continue;
        int32_t group = -1, kind = -1;
        SplitWaterLevelKindCode(level.KindCode.GetRawValue(), group, kind);
        // Group 10 is the clear-water kind drawn in blue. One such level is expected at 9.00 m,
        // and two of other groups at 4.70 m and 7.50 m.
        if (level.WaterLevel.GetRawValue() == 900000 && group == 10)
            ++blue;
        if ((level.WaterLevel.GetRawValue() == 470000 || level.WaterLevel.GetRawValue() == 750000) && group != 10)
            ++grey;
    }
    EXPECT_EQ(blue, 1);
    EXPECT_EQ(grey, 2);

    graph_::TSoilPropertyMapGraph& graph = *figure->GetGraph();
    graph.gengo = true;

    // The metafile, saved as a PNG.
    quarn::TDrawIF metafile(2, false);
    DrawSheet(graph, sheet, metafile);
    // 47.11 m is taken up to 48 m. At 1:150 that needs 32000, more than the 24700 available, while
    // at 1:200 it needs 24000 and fits.
    EXPECT_EQ(graph.scale.GetValue(), 200);
    EXPECT_EQ(graph.GetBodyHeight(), 24000);
    // With gengo set, the survey period is written in Japanese era years.
    EXPECT_EQ(graph.PeriodText(sheet.title), QStringLiteral("平成30年6月6日～平成30年6月13日"));
    const QString png = tempPath(QStringLiteral("map.png"));
    ASSERT_TRUE(quarn::savegraphics::SavePicture(png, metafile.GetMetafile()));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(double(image.height()) / image.width(), 29700.0 / 21000.0, 0.02);
    if (pelorum::test::haveProgram(QStringLiteral("identify"))) {
        const pelorum::test::ProgramRun seen = pelorum::test::runProgram(
            QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"), png});
        ASSERT_TRUE(seen.started);
        const QStringList size = QString::fromUtf8(seen.output).trimmed().split(' ');
        // The size is checked before the two parts are indexed, in case the tool prints something
        // else.
        ASSERT_EQ(size.size(), 2);
        EXPECT_NEAR(size[1].toDouble() / size[0].toDouble(), 29700.0 / 21000.0, 0.02);
    } else {
        std::cout << "identify not installed (Debian package imagemagick): the PNG is read by Qt only\n";
    }

    // PDF: qpdf accepts it, a CID font is listed, and the page shows the
    // clear-water mark where the 9.00 m level lies (apex at 19950, 8700).
    quarn::draw::InstallPdfBackEnd();
    quarn::TDrawIF pdfDraw(5, false);
    DrawSheet(graph, sheet, pdfDraw);
    const QString pdf = tempPath(QStringLiteral("map.pdf"));
    ASSERT_TRUE(pdfDraw.SaveToFile(pdf));
    EXPECT_TRUE(pelorum::test::passesQpdfCheck(pdf));
    if (pelorum::test::haveProgram(QStringLiteral("pdffonts"))) {
        bool cid = false;
        for (const auto& row : pelorum::test::pdfFonts(pdf))
            cid = cid || row.type.startsWith(QStringLiteral("CID"));
        EXPECT_TRUE(cid);
    }
    if (pelorum::test::haveProgram(QStringLiteral("pdftoppm"))) {
        const int dpi = 100;
        const QImage page = pelorum::test::renderFirstPage(pdf, dpi);
        ASSERT_FALSE(page.isNull());
        EXPECT_NEAR(double(page.height()) / page.width(), 29700.0 / 21000.0, 0.02);
        // 1/100 mm to pixels; 2 mm around the mark (a little above its apex).
        const double perUnit = dpi / 2540.0;
        const int x = int(19950 * perUnit);
        // The apex of 8700 is the top margin of 500, the header of 3700 and 9.00 m at 1:200, which
        // is 4500. The x of 19950 is the middle of the last column, which runs from 19700 to
        // 20200.
        const int y = int((8700 - 50) * perUnit);
        EXPECT_GT(bluePixels(page, x, y, int(200 * perUnit) + 1), 0);
    } else {
        std::cout << "pdftoppm not installed (Debian package poppler-utils): the PDF page is not rendered\n";
    }

    // DXF: ezdxf reads it and finds the boring's name.
    quarn::TDrawIF dxfDraw(3, false);
    DrawSheet(graph, sheet, dxfDraw);
    const QString dxf = tempPath(QStringLiteral("map.dxf"));
    ASSERT_TRUE(dxfDraw.SaveToFile(dxf));
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    // A trial import tells whether python3 and ezdxf are both there. If not, a note is printed
    // instead of skipping, which would mark the whole test as skipped although its other checks
    // ran.
    if (probe.waitForFinished(30000) && probe.exitCode() == 0) {
        QProcess reader;
        // The script receives the path as its first argument and prints the text of the drawing's
        // entities, one per line. TEXT and MTEXT keep their content in different places, hence the
        // two branches.
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import ezdxf, sys\n"
                                     "doc = ezdxf.readfile(sys.argv[1])\n"
                                     "for e in doc.modelspace().query('TEXT MTEXT'):\n"
                                     "    print(e.dxf.text if e.dxftype() == 'TEXT' else e.text)\n"),
                      dxf});
        // The reader has two minutes; a run that does not end in that time stops the test before
        // its exit code is read.
        ASSERT_TRUE(reader.waitForFinished(120000));
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        const QString texts = QString::fromUtf8(reader.readAllStandardOutput());
        // Finding the boring's name shows that the text survived as text and can be read by
        // another program.
        EXPECT_TRUE(texts.contains(QStringLiteral("B.No.2")));
    } else {
        std::cout << "ezdxf not installed (Debian package python3-ezdxf): the DXF is not read back\n";
    }
}

} // namespace
} // namespace diagramtest
