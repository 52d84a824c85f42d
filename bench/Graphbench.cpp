// The base graph drawing 10,000 points on two axes with a legend through the
// metafile back-end (records and EMF bytes), against the same figure drawn
// straight on a QImage with QPainter in the same run (target: within 2x; the
// counter "vs_qpainter" is that ratio); and the automatic placement of a
// 50-item legend and the plot area against a 5-item one (the counter
// "vs_5_items" should stay near 10 or below).

#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "graph/Basicgraph.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times one graph drawn by drawGraph into a metafile and by plainGraph onto an image, and then the
// automatic placement at two legend sizes. xOf and yOf feed both drawings, and setUp gives the
// graph a horizontal range that fits them. The reference times, baseline and the five-item
// placement, are each measured on first use and kept for the process, so the benchmarks can run
// filtered or in another order.
constexpr int Points = 10000;

double xOf(int i)
{
    // Runs from 1.0 at i = 0 to about 999.9 at the last index, so it stays positive, as the
    // logarithmic axis from 1 to 1,000 needs.
    return 1.0 + i * 999.0 / Points;
}
double yOf(int i)
{
    return 5.0 + 4.0 * std::sin(i * 0.01);
}

void setUp(quarn::graph::TBasicGraph& g, int legendItems)
{
    quarn::graph::TAxis& x = g.horz_axis_scale.right_bottom_axis;
    x.SetMinValue(1);
    x.SetMaxValue(1000);
    x.SetLogScale(true);
    g.vert_axis_scale.left_top_axis.label = QStringLiteral("深さ_m_");
    g.vert_axis_scale.left_top_axis.show_label = true;
    g.legend.show = true;
    g.legend.items.clear();
    for (int i = 0; i < legendItems; ++i) {
        quarn::graph::TLegendItem item;
        item.text = QStringLiteral("系列 %1").arg(i + 1);
        g.legend.items.push_back(item);
    }
}

// The legend is placed before PrepareDraw, and the drawing calls sit between BeginDraw and
// EndDraw; the caller saves the metafile only after this returns.
void drawGraph(quarn::TDrawIF& draw)
{
    quarn::graph::TBasicGraph g(QStringLiteral("graph"));
    setUp(g, 2);
    g.AutoPlaceLegend();
    g.PrepareDraw(&draw);
    draw.BeginDraw();
    g.DrawBackground();
    g.DrawLegend();
    g.SetSymbolStyle(1, 0xFF0000, 0xFF0000, true);
    // Starts the line at point 0, so the loop adds 9,999 segments. The symbols follow in a second
    // loop and lie over the line.
    g.MoveToValue(xOf(0), yOf(0));
    for (int i = 1; i < Points; ++i)
        g.LineToValue(xOf(i), yOf(i));
    for (int i = 0; i < Points; ++i)
        g.PlotSymbol(xOf(i), yOf(i), 50);
    draw.EndDraw();
}

// The same figure in pixels of a 1/100 mm picture scaled down by 10.
void plainGraph()
{
    QImage image(1020, 770, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(QFont(QStringLiteral("IPAGothic")));
    p.drawRect(10, 10, 1000, 750);
    for (int k = 0; k <= 10; ++k) {
        p.drawLine(90, 70 + k * 64, 960, 70 + k * 64);
        p.drawText(40, 70 + k * 64, QString::number(10 - k));
    }
    for (int e = 0; e <= 3; ++e)
        p.drawText(90 + e * 290, 730, QString::number(std::pow(10, e)));
    QPolygonF line;
    // Matches the labels above: each decade is 290 pixels wide from x = 90, and value 0 sits at y
    // = 710, value 10 at y = 70.
    auto px = [](int i) { return 90 + std::log10(xOf(i)) * 290; };
    auto py = [](int i) { return 710 - yOf(i) * 64; };
    for (int i = 0; i < Points; ++i)
        line << QPointF(px(i), py(i));
    p.drawPolyline(line);
    p.setBrush(Qt::red);
    for (int i = 0; i < Points; ++i) {
        QPolygon octagon;
        for (int k = 0; k < 8; ++k)
            octagon << QPoint(int(px(i) + 3 * std::cos(k * M_PI / 4)), int(py(i) - 3 * std::sin(k * M_PI / 4)));
        p.drawPolygon(octagon);
    }
}

double baseline()
{
    static double seconds = 0;
    // Zero marks a baseline not yet taken; it then becomes the mean of five drawings.
    if (seconds == 0) {
        QElapsedTimer timer;
        timer.start();
        constexpr int runs = 5;
        for (int i = 0; i < runs; ++i)
            plainGraph();
        seconds = timer.nsecsElapsed() / 1e9 / runs;
    }
    return seconds;
}

void BM_PlainQPainterGraph(benchmark::State& state)
{
    for (auto _ : state)
        plainGraph();
}

void BM_MetafileGraph(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        quarn::TDrawIF draw(2, false);
        drawGraph(draw);
        benchmark::DoNotOptimize(draw.GetMetafile()->SaveToStream());
        total += timer.nsecsElapsed() / 1e9;
    }
    // baseline() is called after the loop, so its drawings do not enter this benchmark's own time.
    state.counters["vs_qpainter"] = total / state.iterations() / baseline();
}

double placeSeconds(int items, int runs)
{
    quarn::graph::TBasicGraph g(QStringLiteral("graph"));
    setUp(g, items);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) {
        // Further runs place the same graph again; setUp above is not timed.
        g.AutoPlaceLegend();
        g.AutoPlacePlotArea();
    }
    return timer.nsecsElapsed() / 1e9 / runs;
}

void BM_AutoPlace(benchmark::State& state)
{
    const int items = int(state.range(0));
    double total = 0;
    for (auto _ : state)
        total += placeSeconds(items, 1);
    // Taken once over 50 runs and shared by both arguments: 5 items should read near 1, and 50
    // near 10 if the cost is linear.
    static const double fiveItems = placeSeconds(5, 50);
    state.counters["vs_5_items"] = total / state.iterations() / fiveItems;
}

BENCHMARK(BM_PlainQPainterGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetafileGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoPlace)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to precede QGuiApplication, which picks its platform plugin on construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
