// A delivered BORING folder taken in: the grain-size curves of its
// particle-size rows and the soil-state chart of its unconfined compression
// samples, drawn and saved as a picture and as a PDF, read back by Qt and by
// the independent readers where installed (identify, qpdf, pdftoppm).

#include "Diagramtestsupport.h"

#include "app/takein/Takeininstall.h"
#include "diagram/Grainsizeadditioncurvedata.h"
#include "diagram/Grainsizeadditioncurvegraph.h"
#include "diagram/Sensitivityratiodata.h"
#include "diagram/Sensitivityratiograph.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnsavegraphics.h"
#include "pdf/Pdfcheck.h"
#include "pdf/Quarndrawpdf.h"

#include <QFile>
#include <QImage>

#include <cmath>
#include <iostream>

namespace diagramtest {
namespace {

// Fixture for one delivered folder. The import sits in a helper so that the test can tell two
// cases apart: an absent folder skips the test, a folder that does not import fails it.
class DiagramRealDataKinds : public DiagramTest {
protected:
    // False means either that the index file is absent or that the import failed. The test checks
    // the file itself beforehand, so a false result there points to the import.
    bool TakeIn()
    {
        const QString index =
            pelorum::test::realDataDir() + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML");
        if (!QFile::exists(index))
            return false;
        takein::InstallTakeIn();
        return document()->ImportBoringFolder(index);
    }
};

// Whether a pixel within radius of (x, y) has the colour (0xBBGGRR).
bool ColourNear(const QImage& image, int x, int y, int radius, int32_t colour)
{
    // The lowest byte is red: 0x0000FF gives (255, 0, 0), pure red, and 0xFF0000 gives (0, 0,
    // 255), pure blue.
    const QColor want(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // Clamping repeats the border pixel where the search square leaves the image. The
            // image must not be empty, since the upper limit would then be -1; both callers assert
            // isNull() first.
            const QColor c = image.pixelColor(std::clamp(x + dx, 0, image.width() - 1),
                                              std::clamp(y + dy, 0, image.height() - 1));
            // Each channel may be off by up to 39, which lets smoothed edges pass. For pure red
            // that means red of at least 216 with green and blue of at most 39.
            if (std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
                std::abs(c.blue() - want.blue()) < 40)
                return true;
        }
    return false;
}

// The figure as a PNG and as a PDF page; on both, the colour near the data
// point (x, y) of the renderer.
template <typename Figure, typename Graph>
void CheckPictures(Figure& figure, Graph& graph, const QString& stem, double x, double y, int32_t colour)
{
    // An ASSERT in this helper leaves the helper but not the calling test, so the second figure is
    // still checked after the first fails. The trace tells which of the two it was.
    SCOPED_TRACE(stem.toStdString());
    quarn::TDrawIF draw(2, false);
    ASSERT_TRUE(figure.Draw(&draw));
    double px = 0, py = 0;
    // The position is asked after Draw, so it belongs to the layout just drawn. It is used again
    // for the PDF, which relies on the second Draw giving the same layout.
    ASSERT_TRUE(graph.ValueToX(x, px));
    ASSERT_TRUE(graph.ValueToY(y, py));
    const QString png = stem + QStringLiteral(".png");
    ASSERT_TRUE(quarn::savegraphics::SavePicture(png, draw.GetMetafile()));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Pixels per drawing unit, taken from the width and used for y as well, so the picture must
    // keep the figure's proportions. With 1000 pixels for 10000 units, position 2500 falls on
    // pixel 250.
    const double scale = double(image.width()) / graph.size.x;
    EXPECT_TRUE(ColourNear(image, int(px * scale), int(py * scale), 3, colour));
    if (pelorum::test::haveProgram(QStringLiteral("identify"))) {
        const pelorum::test::ProgramRun seen = pelorum::test::runProgram(
            QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), png});
        ASSERT_TRUE(seen.started);
        EXPECT_EQ(QString::fromUtf8(seen.output).trimmed(),
                  QStringLiteral("PNG %1 %2").arg(image.width()).arg(image.height()));
    } else {
        std::cout << "identify not installed (Debian package imagemagick): the PNG is read by Qt only\n";
    }
    // Installed before the second TDrawIF is made, because that one is drawn to and saved as a
    // PDF.
    quarn::draw::InstallPdfBackEnd();
    quarn::TDrawIF pdfDraw(5, false);
    ASSERT_TRUE(figure.Draw(&pdfDraw));
    const QString pdf = stem + QStringLiteral(".pdf");
    ASSERT_TRUE(pdfDraw.SaveToFile(pdf));
    EXPECT_TRUE(pelorum::test::passesQpdfCheck(pdf));
    if (pelorum::test::haveProgram(QStringLiteral("pdftoppm"))) {
        const QImage page = pelorum::test::renderFirstPage(pdf, 100);
        ASSERT_FALSE(page.isNull());
        const double pageScale = double(page.width()) / graph.size.x;
        // The page is assumed to be exactly as wide as the figure; a margin would shift the point
        // away from the searched spot. The radius is one pixel wider than for the PNG.
        EXPECT_TRUE(ColourNear(page, int(px * pageScale), int(py * pageScale), 4, colour));
    } else {
        std::cout << "pdftoppm not installed (Debian package poppler-utils): the PDF page is not rendered\n";
    }
}

TEST_F(DiagramRealDataKinds, GrainSizeCurvesAndSoilStateChartOfOneBoring)
{
    PELORUM_REQUIRE_REALDATA(realData);
    if (!QFile::exists(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML")))
        GTEST_SKIP() << "the boring folder 18000103101301603 is not in shared/realdata";
    ASSERT_TRUE(TakeIn());

    auto* grain = dynamic_cast<graph_::TGrainSizeAdditionCurve*>(graphs()->FindOrAddGraphOfKind(3));
    ASSERT_NE(grain, nullptr);
    graph_::TGrainSizeAdditionCurveObject* curves = grain->AddFigure();
    curves->Refresh();
    QStringList names;
    for (int i = 0; i < curves->GetDataCount(); ++i)
        names << curves->GetData(i)->name.GetValue();
    EXPECT_EQ(names, (QStringList{"No.1 T-1", "No.1 T-2", "No.1 T-3", "No.1 T-4", "No.1 T-5", "No.1 T-6", "No.1 T-7",
                                  "No.1 T-8", "No.1 T-9"}));
    ASSERT_GE(curves->GetDataCount(), 1);
    // Every curve gets the same thick red pen, so the colour at the tested point is red even where
    // another curve crosses it and is drawn later.
    for (int i = 0; i < curves->GetDataCount(); ++i)
        curves->GetData(i)->SetPenSet(quarn::TPenSet(6, 0x0000FF, 1));
    // A point in the middle of the first curve's line.
    const auto& points = curves->GetData(0)->points;
    ASSERT_GE(points.size(), 2u);
    size_t k = points.size() / 2;
    // Moves on from the middle while the size is not positive, since such a point has no place on
    // the size axis. The bound k + 1 keeps the index valid even if no size is positive.
    while (k + 1 < points.size() && !(points[k].first > 0.0f))
        ++k;
    CheckPictures(*curves, *curves->GetGraph(), tempPath(QStringLiteral("grain")), points[k].first,
                  points[k].second, 0x0000FF);

    auto* state = dynamic_cast<graph_::TSensitivityRatio*>(graphs()->FindOrAddGraphOfKind(6));
    ASSERT_NE(state, nullptr);
    graph_::TSensitivityRatioObject* chart = state->AddFigure();
    chart->Refresh();
    QStringList samples;
    int drawn = 0;
    graph_::TSensitivityRatioData* t8 = nullptr;
    for (int i = 0; i < chart->GetDataCount(); ++i) {
        graph_::TSensitivityRatioData* point = chart->GetData(i);
        samples << point->name.GetValue();
        drawn += point->IsPlotted();
        if (point->name.GetValue() == QStringLiteral("No.1 T-8"))
            t8 = point;
        // Pen and fill get the same blue because the tested pixel is the centre of the symbol,
        // where the fill shows and not the outline.
        point->SetPenSet(quarn::TPenSet(3, 0xFF0000, 1));
        point->fill_color = 0xFF0000;
    }
    EXPECT_EQ(samples, (QStringList{"No.1 T-4", "No.1 T-5", "No.1 T-6", "No.1 T-8"}));
    // Four samples are listed but one is plotted: a sample lacking a place on the chart keeps its
    // entry.
    EXPECT_EQ(drawn, 1);
    ASSERT_NE(t8, nullptr);
    ASSERT_TRUE(t8->IsPlotted());
    // 3.7 / 11.9 = 0.3109. The tight check holds the formula, the next one the rounded figure.
    EXPECT_NEAR(t8->li.GetValue(), (22.8 - 19.1) / (31.0 - 19.1), 1e-9);
    EXPECT_NEAR(t8->li.GetValue(), 0.311, 0.0005);
    // Half the mean of three strengths: 437.7 / 3 = 145.9, halved 72.95.
    EXPECT_NEAR(t8->sL.GetValue(), (145.4 + 157.8 + 134.5) / 6, 1e-9);
    EXPECT_NEAR(t8->sL.GetValue(), 72.95, 0.005);
    CheckPictures(*chart, *chart->GetGraph(), tempPath(QStringLiteral("state")), t8->li.GetValue(),
                  t8->sL.GetValue(), 0xFF0000);

    ASSERT_TRUE(SaveAndReopen());
    EXPECT_NE(graphs()->FindByKind(3), nullptr);
    EXPECT_NE(graphs()->FindByKind(6), nullptr);
}

} // namespace
} // namespace diagramtest
