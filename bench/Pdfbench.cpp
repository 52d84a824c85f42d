// A 10,000-point graph saved as PDF through the drawing interface (device 5),
// against the same calls drawn with QPainter into an A4 picture at 96 dpi.
// The "ratio" counter is PDF time over QPainter time (target: at most 3).

#include "draw/Quarndrawif.h"
#include "pdf/Quarndrawpdf.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Builds one fixed graph and draws it twice per iteration, once through TDrawIF into a PDF file
// and once with QPainter into an image, adding up the milliseconds of each. Both sides read the
// same whole-number points, and each timer starts before its drawing object is made. The PDF time
// also takes in writing the file, while the picture stays in memory.
struct Point {
    int x, y;
};

// A graph across an A4 page in 1/100 mm: one polyline, a marker at every
// tenth point, a label at every hundredth.
std::vector<Point> graphPoints()
{
    std::vector<Point> points;
    points.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        // Dividing by 9999 makes t run from 0 to 1 with both ends included: x goes from 2000 to
        // 19000, and the swing around y = 15000 shrinks from 8000 to 4000.
        const double t = i / 9999.0;
        points.push_back({2000 + int(t * 17000), 15000 - int(std::sin(t * 40) * 8000 * (1 - t * 0.5))});
    }
    return points;
}

double drawPdf(const std::vector<Point>& points, const QString& path)
{
    const auto start = std::chrono::steady_clock::now();
    quarn::TDrawIF draw(5, false);
    draw.SetPaperSize(21000, 29700);
    draw.BeginDraw();
    draw.SetPenWidth(3);
    draw.MoveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        draw.LineTo(points[i].x, points[i].y);
    draw.FlushPath(false, false, true);
    draw.SetBrushColor(0x0000FF);
    // Squares of 80 units centred on the point, 1,000 in all; drawQPainter gives the same square
    // as corner and size.
    for (std::size_t i = 0; i < points.size(); i += 10)
        draw.FillRect(quarn::draw::TDrawRect{points[i].x - 40, points[i].y - 40, points[i].x + 40, points[i].y + 40});
    draw.SetFontType(2);
    draw.SetFontSize(8);
    for (std::size_t i = 0; i < points.size(); i += 100)
        draw.TextOut(points[i].x, points[i].y - 200, 2 + 32, QStringLiteral("地点%1 N値").arg(i));
    draw.EndDraw();
    const bool saved = draw.SaveToFile(path);
    benchmark::DoNotOptimize(saved);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double drawQPainter(const std::vector<Point>& points)
{
    const auto start = std::chrono::steady_clock::now();
    QImage image(794, 1123, QImage::Format_ARGB32_Premultiplied); // A4 at 96 dpi
    image.fill(Qt::white);
    QPainter painter(&image);
    // An inch is 2,540 units and 96 pixels, so a page of 21000 by 29700 comes to 793.7 by 1122.5
    // pixels, rounded up for the image above.
    const double scale = 96.0 / 2540.0;
    painter.scale(scale, scale);
    QPen pen(Qt::black);
    pen.setWidthF(25);
    painter.setPen(pen);
    QPainterPath path;
    path.moveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    painter.drawPath(path);
    for (std::size_t i = 0; i < points.size(); i += 10)
        painter.fillRect(QRectF(points[i].x - 40, points[i].y - 40, 80, 80), Qt::red);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(282); // 8 pt in 1/100 mm
    painter.setFont(font);
    for (std::size_t i = 0; i < points.size(); i += 100)
        painter.drawText(QPointF(points[i].x, points[i].y - 200), QStringLiteral("地点%1 N値").arg(i));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_PdfGraphAgainstQPainter(benchmark::State& state)
{
    // Must come before the first drawPdf, which draws on the PDF device.
    quarn::draw::InstallPdfBackEnd();
    const std::vector<Point> points = graphPoints();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graph.pdf"));
    double pdfTotal = 0, painterTotal = 0;
    for (auto _ : state) {
        pdfTotal += drawPdf(points, path);
        painterTotal += drawQPainter(points);
    }
    const double n = double(state.iterations());
    state.counters["pdf_ms"] = pdfTotal / n;
    state.counters["qpainter_ms"] = painterTotal / n;
    // Both totals cover the same number of iterations, so they give the ratio of the means: 60 ms
    // over 30 ms is 2. A zero painter time gives 0 instead of a division by zero.
    state.counters["ratio"] = painterTotal > 0 ? pdfTotal / painterTotal : 0;
}
BENCHMARK(BM_PdfGraphAgainstQPainter)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so the variable has to be
    // set first. Offscreen needs no display; a value the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
