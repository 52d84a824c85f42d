// A delivered BORING folder taken in: the plasticity chart and a depth
// diagram of the water content built from it, drawn and saved as a picture
// and as a PDF, both read back by independent readers where installed
// (ImageMagick's identify, qpdf, poppler's pdftoppm).

#include "Diagramtestsupport.h"

#include "app/takein/Takeininstall.h"
#include "diagram/Depthdiagramdata.h"
#include "diagram/Plasticitydiagramdata.h"
#include "document/Testdatamanager.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "draw/Quarnsavegraphics.h"
#include "pdf/Pdfcheck.h"
#include "pdf/Quarndrawpdf.h"

#include <QFile>
#include <QImage>
#include <QPointF>
#include <QStringList>

#include <cmath>
#include <iostream>
#include <vector>

namespace diagramtest {
namespace {

class DiagramRealData : public DiagramTest {};

// Pixels of the pure red the series are given below.
int redPixels(const QImage& image)
{
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    return red;
}

// Whether a pixel of the series' red lies within a few pixels of (x, y): a
// symbol is drawn centred on its point, about a dozen pixels wide at 220 dpi.
bool redNear(const QImage& image, double x, double y)
{
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx;
            const int py = static_cast<int>(std::lround(y)) + dy;
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height())
                continue;
            const QColor c = image.pixelColor(px, py);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    return false;
}

// The picture spans the metafile, so a drawing unit maps linearly onto it:
// the series colour at each of the values' places and not at the empty ones.
void expectColourAt(const QImage& image, const quarn::graph::TBasicGraph& graph, const quarn::draw::TMetafile& metafile,
                    const std::vector<QPointF>& values, const std::vector<QPointF>& empty)
{
    ASSERT_GT(metafile.Width(), 0);
    ASSERT_GT(metafile.Height(), 0);
    auto redAt = [&](const QPointF& value) {
        double x = 0, y = 0;
        EXPECT_TRUE(graph.ValueToX(value.x(), x) && graph.ValueToY(value.y(), y));
        return redNear(image, x * image.width() / metafile.Width(), y * image.height() / metafile.Height());
    };
    for (const QPointF& value : values)
        EXPECT_TRUE(redAt(value)) << "no series colour at (" << value.x() << ", " << value.y() << ")";
    for (const QPointF& value : empty)
        EXPECT_FALSE(redAt(value)) << "series colour at (" << value.x() << ", " << value.y() << "), where no sample lies";
}

// The figure drawn into the metafile and saved as a PNG at stem.png, and
// through the PDF back-end into stem.pdf: Qt and identify read the PNG, qpdf
// accepts the PDF, and both the PNG and pdftoppm's page show the series
// colour, at each of the given values' places and not at the empty ones.
template <typename Figure>
void checkPictures(Figure& figure, const QString& stem, int minimumRed, const std::vector<QPointF>& values,
                   const std::vector<QPointF>& empty = {})
{
    SCOPED_TRACE(stem.toStdString());
    quarn::TDrawIF draw(2, false);
    ASSERT_TRUE(figure.Draw(&draw));
    const QString png = stem + QStringLiteral(".png");
    ASSERT_TRUE(quarn::savegraphics::SavePicture(png, draw.GetMetafile()));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(redPixels(image), minimumRed);
    const quarn::draw::TMetafile* metafile = draw.GetMetafile();
    expectColourAt(image, *figure.GetGraph(), *metafile, values, empty);
    if (pelorum::test::haveProgram(QStringLiteral("identify"))) {
        const pelorum::test::ProgramRun seen = pelorum::test::runProgram(
            QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), png});
        ASSERT_TRUE(seen.started);
        EXPECT_EQ(seen.exitCode, 0) << seen.output.toStdString();
        EXPECT_EQ(QString::fromUtf8(seen.output).trimmed(),
                  QStringLiteral("PNG %1 %2").arg(image.width()).arg(image.height()));
    } else {
        std::cout << "identify not installed (Debian package imagemagick): the PNG is read by Qt only\n";
    }

    quarn::draw::InstallPdfBackEnd();
    quarn::TDrawIF pdfDraw(5, false);
    ASSERT_EQ(pdfDraw.GetDeviceKind(), 5);
    ASSERT_TRUE(figure.Draw(&pdfDraw));
    const QString pdf = stem + QStringLiteral(".pdf");
    ASSERT_TRUE(pdfDraw.SaveToFile(pdf));
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
    written.close();
    EXPECT_TRUE(pelorum::test::passesQpdfCheck(pdf));
    if (pelorum::test::haveProgram(QStringLiteral("pdftoppm"))) {
        const QImage page = pelorum::test::renderFirstPage(pdf, 100);
        ASSERT_FALSE(page.isNull());
        EXPECT_GE(redPixels(page), minimumRed);
        expectColourAt(page, *figure.GetGraph(), *metafile, values, empty);
    } else {
        std::cout << "pdftoppm not installed (Debian package poppler-utils): the PDF page is not rendered\n";
    }
}

TEST_F(DiagramRealData, PlasticityChartAndDepthDiagramOfOneBoring)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML");
    if (!QFile::exists(index))
        GTEST_SKIP() << "the boring folder 18000103101301603 is not in shared/realdata";
    takein::InstallTakeIn();
    ASSERT_TRUE(document()->ImportBoringFolder(index));

    auto* chart = dynamic_cast<graph_::TPlasticityDiagram*>(graphs()->FindOrAddGraphOfKind(4));
    ASSERT_NE(chart, nullptr);
    auto plasticity = std::make_shared<graph_::TPlasticityDiagramObject>(chart);
    chart->AddObject(plasticity);
    plasticity->Refresh();
    ASSERT_EQ(plasticity->GetPointCount(), 9);
    // The non-plastic samples hold -1.0 and are not drawn; the sample names
    // carry the boring's name, as delivered.
    int drawn = 0;
    bool t2 = false, t8 = false;
    for (int i = 0; i < plasticity->GetPointCount(); ++i) {
        graph_::TSymbolData& point = plasticity->GetPoint(i);
        double wl = 0, ip = 0;
        const bool plotted =
            graph_::IsPlottedValue(point.x.data, 14, wl) && graph_::IsPlottedValue(point.y.data, 16, ip);
        drawn += plotted ? 1 : 0;
        if (point.GetSiteName() == QStringLiteral("No.1") && point.name.GetValue() == QStringLiteral("No.1 T-2"))
            t2 = plotted && std::abs(wl - 43.0) < 1e-9 && std::abs(ip - 18.5) < 1e-9;
        if (point.GetSiteName() == QStringLiteral("No.1") && point.name.GetValue() == QStringLiteral("No.1 T-8"))
            t8 = plotted && std::abs(wl - 31.0) < 1e-9 && std::abs(ip - 11.9) < 1e-9;
    }
    EXPECT_EQ(drawn, 2);
    EXPECT_TRUE(t2);
    EXPECT_TRUE(t8);

    graph_::TDepthDiagram* depth = graphs()->AddDepthDiagram(QStringLiteral("含水比"));
    ASSERT_NE(depth, nullptr);
    depth->SetXData(test_data::ecTestDataType::water_content_ratio,
                    GetCurrentTestDataManager()->FindByType(4)->GetId());
    auto figure = std::make_shared<graph_::TDepthDiagramObject>(depth);
    figure->Refresh();
    depth->AddObject(figure);
    ASSERT_EQ(figure->GetDataCount(), 9);
    bool t1 = false;
    for (int i = 0; i < figure->GetDataCount(); ++i) {
        graph_::TSingleData* series = figure->GetData(i);
        if (series->GetSiteName() == QStringLiteral("No.1") && series->name.GetValue() == QStringLiteral("No.1 T-1"))
            t1 = std::abs(series->x.data.ToDouble() - 30.2) < 1e-9 &&
                 std::abs(series->GetMiddleDepthValue() - 3.35) < 1e-9;
    }
    EXPECT_TRUE(t1);

    // Drawn into the metafile and saved as a PNG that Qt reads back, with
    // the series colour in it.
    for (int i = 0; i < figure->GetDataCount(); ++i) {
        figure->GetData(i)->pen.Color = 0x0000FF;
        figure->GetData(i)->fill_color = 0x0000FF;
    }
    checkPictures(*figure, tempPath(QStringLiteral("depth")), 50, {QPointF(30.2, 3.35)});
    for (int i = 0; i < plasticity->GetPointCount(); ++i) {
        plasticity->GetPoint(i).pen.Color = 0x0000FF;
        plasticity->GetPoint(i).fill_color = 0x0000FF;
    }
    checkPictures(*plasticity, tempPath(QStringLiteral("plasticity")), 20, {QPointF(43.0, 18.5), QPointF(31.0, 11.9)},
                  {QPointF(80.0, 10.0), QPointF(18.5, 43.0)});

    ASSERT_TRUE(SaveAndReopen());
    EXPECT_EQ(graphs()->GetCount(), 2);
}

} // namespace
} // namespace diagramtest
