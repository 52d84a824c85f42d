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
#include "draw/Quarnsavegraphics.h"
#include "pdf/Pdfcheck.h"
#include "pdf/Quarndrawpdf.h"

#include <QFile>
#include <QImage>
#include <QStringList>

#include <iostream>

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

// The figure drawn into the metafile and saved as a PNG at stem.png, and
// through the PDF back-end into stem.pdf: Qt and identify read the PNG, qpdf
// accepts the PDF, and both the PNG and pdftoppm's page show the series
// colour.
template <typename Figure> void checkPictures(Figure& figure, const QString& stem, int minimumRed)
{
    SCOPED_TRACE(stem.toStdString());
    quarn::TDrawIF draw(2, false);
    ASSERT_TRUE(figure.Draw(&draw));
    const QString png = stem + QStringLiteral(".png");
    ASSERT_TRUE(quarn::savegraphics::SavePicture(png, draw.GetMetafile()));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(redPixels(image), minimumRed);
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
    checkPictures(*figure, tempPath(QStringLiteral("depth")), 50);
    for (int i = 0; i < plasticity->GetPointCount(); ++i) {
        plasticity->GetPoint(i).pen.Color = 0x0000FF;
        plasticity->GetPoint(i).fill_color = 0x0000FF;
    }
    checkPictures(*plasticity, tempPath(QStringLiteral("plasticity")), 20);

    ASSERT_TRUE(SaveAndReopen());
    EXPECT_EQ(graphs()->GetCount(), 2);
}

} // namespace
} // namespace diagramtest
