// Drawing the same figures through every back-end, against the same drawing
// done straight on a QImage with QPainter in the same run. Two figures, made
// up here: a boring log of 1,000 layers (a filled rectangle with outline,
// three hatch lines and one text per layer) and a graph of 10,000 points (a
// polyline and a symbol per point). Targets: the metafile (records and EMF
// bytes, or records and placeable WMF bytes) within 2x of the plain QPainter
// drawing, the DXF back-end (records and the file written) within 3x. The
// printer (device 4 into a PDF-format printer) is measured without a target.
// The counter "vs_qpainter" is that ratio.

#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "draw/printing/Quarnprinterhelper.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int LogLayers = 1000;
constexpr int LayerHeight = 20;
constexpr int LogWidth = 600;
constexpr int GraphPoints = 10000;
constexpr int GraphSize = 2000;

int graphY(int i)
{
    return GraphSize / 2 + static_cast<int>(std::sin(i * 0.01) * 800);
}
int graphX(int i)
{
    return i * GraphSize / GraphPoints;
}

void drawLog(quarn::TDrawIF& draw)
{
    draw.SetPaperSize(LogWidth, LogLayers * LayerHeight);
    draw.BeginDraw();
    for (int i = 0; i < LogLayers; ++i) {
        const int top = i * LayerHeight;
        draw.SetBrushColor(0x00FFFF - (i % 7) * 0x1010);
        draw.Rectangle(100, top, 200, LayerHeight, true);
        for (int h = 1; h <= 3; ++h) {
            draw.MoveTo(100 + h * 50, top);
            draw.LineTo(100 + h * 50 - 20, top + LayerHeight);
        }
        draw.FlushPath(false, false, true);
        draw.TextOut(320, top + LayerHeight / 2, 17, QStringLiteral("砂混じりシルト %1").arg(i));
    }
    draw.EndDraw();
}

void drawGraph(quarn::TDrawIF& draw)
{
    draw.SetPaperSize(GraphSize, GraphSize);
    draw.BeginDraw();
    draw.MoveTo(graphX(0), graphY(0));
    for (int i = 1; i < GraphPoints; ++i) {
        draw.LineTo(graphX(i), graphY(i));
    }
    draw.FlushPath(false, false, true);
    for (int i = 0; i < GraphPoints; ++i) {
        draw.Circle(graphX(i), graphY(i), 4, true);
    }
    draw.EndDraw();
}

void plainLog()
{
    QImage image(LogWidth, LogLayers * LayerHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(QFont(QStringLiteral("IPAGothic")));
    for (int i = 0; i < LogLayers; ++i) {
        const int top = i * LayerHeight;
        p.setBrush(QColor(0xFF, 0xFF - (i % 7) * 0x10, (i % 7) * 0x10));
        p.drawRect(100, top, 200, LayerHeight);
        for (int h = 1; h <= 3; ++h) {
            p.drawLine(100 + h * 50, top, 100 + h * 50 - 20, top + LayerHeight);
        }
        p.drawText(320, top + LayerHeight / 2, QStringLiteral("砂混じりシルト %1").arg(i));
    }
}

void plainGraph()
{
    QImage image(GraphSize, GraphSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QPolygon line;
    for (int i = 0; i < GraphPoints; ++i) {
        line << QPoint(graphX(i), graphY(i));
    }
    p.drawPolyline(line);
    p.setBrush(Qt::white);
    for (int i = 0; i < GraphPoints; ++i) {
        QPolygon octagon;
        for (int k = 0; k < 8; ++k) {
            octagon << QPoint(graphX(i) + static_cast<int>(4 * std::cos(k * M_PI / 4)),
                              graphY(i) - static_cast<int>(4 * std::sin(k * M_PI / 4)));
        }
        p.drawPolygon(octagon);
    }
}

double baseline(bool log)
{
    static double seconds[2] = {0, 0};
    double& s = seconds[log ? 1 : 0];
    if (s == 0) {
        QElapsedTimer timer;
        timer.start();
        constexpr int runs = 5;
        for (int i = 0; i < runs; ++i) {
            log ? plainLog() : plainGraph();
        }
        s = timer.nsecsElapsed() / 1e9 / runs;
    }
    return s;
}

// The metafile ratios of the last run of each benchmark (a benchmark runs
// more than once while its iterations are found), printed at the end.
std::map<std::string, double> metafileRatios;

// kind 1 screen, 2 metafile (with EMF bytes, or WMF bytes), 3 DXF (with the
// file written), 4 printer (a PDF file).
void run(benchmark::State& state, int kind, bool log, bool wmf = false)
{
    QTemporaryDir dir;
    if (kind == 4) {
        QPrinter& printer = quarn::printer::Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("bench.pdf")));
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        quarn::TDrawIF draw(kind, false);
        if (kind == 3) {
            draw.SetResolutionRatio(100);
        }
        if (kind == 4) {
            draw.StartDocument();
        }
        log ? drawLog(draw) : drawGraph(draw);
        if (kind == 2) {
            using Format = quarn::draw::TMetafile::TFormat;
            benchmark::DoNotOptimize(draw.GetMetafile()->SaveToStream(wmf ? Format::Wmf : Format::Emf));
        } else if (kind == 4) {
            draw.EndDocument();
        } else if (kind == 3) {
            draw.SaveToFile(dir.filePath(QStringLiteral("bench.dxf")));
        }
        total += timer.nsecsElapsed() / 1e9;
    }
    const double ratio = total / state.iterations() / baseline(log);
    state.counters["vs_qpainter"] = ratio;
    if (kind == 2) {
        metafileRatios[std::string(log ? "boring log of 1,000 layers" : "graph of 10,000 points") +
                       ", metafile with " + (wmf ? "WMF" : "EMF") + " bytes"] = ratio;
    }
}

void BM_PlainQPainterLog(benchmark::State& state)
{
    for (auto _ : state) {
        plainLog();
    }
}
void BM_PlainQPainterGraph(benchmark::State& state)
{
    for (auto _ : state) {
        plainGraph();
    }
}
void BM_ScreenLog(benchmark::State& state) { run(state, 1, true); }
void BM_ScreenGraph(benchmark::State& state) { run(state, 1, false); }
void BM_MetafileLog(benchmark::State& state) { run(state, 2, true); }
void BM_MetafileGraph(benchmark::State& state) { run(state, 2, false); }
void BM_MetafileWmfLog(benchmark::State& state) { run(state, 2, true, true); }
void BM_MetafileWmfGraph(benchmark::State& state) { run(state, 2, false, true); }
void BM_PrinterLog(benchmark::State& state) { run(state, 4, true); }
void BM_PrinterGraph(benchmark::State& state) { run(state, 4, false); }
void BM_DxfLog(benchmark::State& state) { run(state, 3, true); }
void BM_DxfGraph(benchmark::State& state) { run(state, 3, false); }

BENCHMARK(BM_PlainQPainterLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQPainterGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetafileLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetafileGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetafileWmfLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetafileWmfGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrinterLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrinterGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfGraph)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    quarn::printer::InstallPrinterBackEnd();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [name, ratio] : metafileRatios)
        std::printf("target %s / plain QPainter: %.2f (at most 2.00) %s\n", name.c_str(), ratio,
                    ratio <= 2.0 ? "ok" : "over");
    benchmark::Shutdown();
    return 0;
}
