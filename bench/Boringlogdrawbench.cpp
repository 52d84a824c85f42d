// A boring log of 1,000 layers (hatches of the shipped hatch set, admixture
// symbols, and an N-value graph of one test per layer) drawn by the
// boring-log drawers into the metafile back-end (records and EMF bytes), and
// the same calls drawn straight onto a QImage with QPainter in the same run.
// Targets: the metafile within 2x of the QPainter drawing (counter
// "vs_qpainter"), and 1,000 layers about 10 times 100 layers (counter
// "vs_100_layers" on the 1,000-layer run).

#include "boringlog/Hachcorrection.h"
#include "boringlog/Rocksoil.h"
#include "boringlog/draw/Borhachif.h"
#include "boringlog/draw/Drawsptgraph.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "foundation/Boringhachdata.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Each timing builds its own synthetic log, then sends it through drawLog to one of two targets:
// the recording TDrawIF in metafileSeconds or the TPainterDrawIF in painterSeconds. Both timers
// start after makeLog, so they cover setting up the target and drawing, but not building the log.
// BM_BoringLogMetafile divides the two sums and leaves the ratio in a file-level variable that
// main prints once the benchmarks are done. The hatch table is shared by both targets and loaded
// by the first drawLog of the process.
constexpr int32_t LayerHeight = 200; // drawing units (0.2 m)
constexpr int32_t Width = 2200;
constexpr double PixelsPerUnit = 0.1;

// The drawers' calls straight onto a QPainter: the cost of the drawing
// itself, without records.
class TPainterDrawIF : public quarn::TDrawIF {
public:
    // Sets the same ratio of 100 as metafileSeconds, so the drawers work with equal settings on
    // both targets.
    explicit TPainterDrawIF(QPainter& p) : TDrawIF(0, false), painter(p) { SetResolutionRatio(100); }
    using TDrawIF::Circle;
    using TDrawIF::FillRect;
    using TDrawIF::LineTo;
    using TDrawIF::MoveTo;
    using TDrawIF::Rectangle;
    using TDrawIF::TextOut;
    using TDrawIF::Triangle;
    using TDrawIF::VertLine;

    // The using lines above keep the base overloads visible; an override would otherwise hide
    // those of the same name.
    void MoveTo(int32_t x, int32_t y) override { at = QPointF(x, y); }
    // Raw depths hold 100 per drawing unit, so raw 20000 becomes y 200. The integer division drops
    // any remainder.
    void MoveTo(int32_t x, const quarn::TMeter& y) override { MoveTo(x, y.GetRawValue() / 100); }
    void LineTo(int32_t x, int32_t y) override
    {
        const QPointF next(x, y);
        painter.drawLine(at, next);
        // The end becomes the next start, so successive LineTo calls draw a connected line.
        at = next;
    }
    void LineTo(int32_t x, const quarn::TMeter& y) override { LineTo(x, y.GetRawValue() / 100); }
    void VertLine(int32_t x, int32_t y, int32_t length) override { painter.drawLine(x, y, x, y + length); }
    void Circle(int32_t x, int32_t y, int32_t r, bool fill) override
    {
        // The painter keeps its last brush, so each shape sets its own; a default QBrush paints no
        // interior and leaves the outline only.
        painter.setBrush(fill ? QBrush(Qt::black) : QBrush());
        painter.drawEllipse(QPointF(x, y), r, r);
    }
    void Circle(int32_t x, const quarn::TMeter& y, int32_t r, bool fill) override
    {
        Circle(x, y.GetRawValue() / 100, r, fill);
    }
    void Triangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill) override
    {
        // (x, y) is the lower left corner, and y grows downwards. With x 0, y 100, w 5 and h 10
        // the apex is at (2.5, 90).
        const QPointF points[] = {QPointF(x, y), QPointF(x + w / 2.0, y - h), QPointF(x + w, y)};
        painter.setBrush(fill ? QBrush(Qt::black) : QBrush());
        painter.drawPolygon(points, 3);
    }
    void Rectangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill) override
    {
        painter.setBrush(fill ? QBrush(Qt::black) : QBrush());
        painter.drawRect(x, y, w, h);
    }
    void FillRect(const quarn::draw::TDrawRect& r) override
    {
        // A QRect built from two points includes both corners: left 0 and right 10 give a width of
        // 11.
        painter.fillRect(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)), Qt::yellow);
    }
    void TextOut(int32_t x, const quarn::TMeter& y, int32_t, const QString& text) override
    {
        painter.drawText(QPointF(x, y.GetRawValue() / 100.0), text);
    }

private:
    QPainter& painter;
    QPointF at;
};

// The three lists run in parallel: entry i of each belongs to layer i.
struct TLog {
    std::vector<quarn::TRockSoil> layers;
    std::vector<quarn::TDepth> tops;
    quarn::draw::TSPTGraphPoints points;
};

TLog makeLog(int count)
{
    // Gravelly sand, sandy cohesive soil, sand, topsoil over sand, and two
    // rock classes side by side.
    const int32_t codes[][3] = {
        {1, 531212000, 0}, {1, 532100002, 0}, {1, 531211000, 0}, {1, 531211000, 599200003}, {3, 531211000, 532100002}};
    TLog log;
    for (int i = 0; i < count; ++i) {
        // The first number selects the kind. The third is a form code for kind 1, where 0 means
        // none, and the rock code of a second class for kind 3.
        const auto& c = codes[i % 5];
        quarn::TRockSoil layer;
        quarn::TRockSoilPart part;
        part.Kind = c[0] == 3 ? 3 : 1;
        part.Classes.clear();
        quarn::TRockClass first;
        first.Rock.SetRawValue(c[1]);
        if (c[0] == 1 && c[2] != 0)
            first.Form.SetRawValue(c[2]);
        part.Classes.push_back(first);
        if (c[0] == 3) {
            quarn::TRockClass second;
            second.Rock.SetRawValue(c[2]);
            part.Classes.push_back(second);
        }
        layer.Name = QStringLiteral("砂・粘土");
        layer.Rocks.push_back(part);
        // Bottom depth in raw units; the next layer's top has the same value. At 1,000 layers it
        // reaches 20,000,000, which fits an int32_t.
        layer.Depth = quarn::TDepth(int32_t((i + 1) * LayerHeight * 100));
        log.tops.push_back(quarn::TDepth(int32_t(i * LayerHeight * 100)));
        log.layers.push_back(layer);
        quarn::draw::TSPTGraphPoint p;
        // Blows run from 5 to 64, and counts above 50 get the shorter length. For i = 8 there are
        // 61 blows over 200, so NValue is 91.5 and N is cut to 91.
        p.Blows = 5 + (i * 7) % 60;
        p.Length = p.Blows > 50 ? 200 : 300;
        p.NValue = p.Blows * 300.0 / p.Length;
        p.N = int32_t(p.NValue);
        // Half a layer below its top: raw 10000 for layer 0.
        p.Depth = quarn::TDepth(int32_t(i * LayerHeight * 100 + LayerHeight * 50));
        p.Label = QString::number(p.N);
        log.points.push_back(p);
    }
    return log;
}

THachCorrection& correction()
{
    static TBoringHachData set;
    static THachCorrection table;
    static bool ready = false;
    if (!ready) {
        set.Load(QStringLiteral(PELORUM_SOURCE_DIR "/data/default.vrhach"));
        // The table is given a pointer to the set, so both are static and live equally long.
        table.Setup(&set, {1, 3, 2, 4});
        ready = true;
    }
    return table;
}

void drawLog(quarn::TDrawIF& draw, TLog& log)
{
    quarn::draw::TBorHachIF builder;
    builder.SetDrawIF(&draw, &correction());
    builder.SetScale(1.4);
    builder.SetWidth(600);
    for (size_t i = 0; i < log.layers.size(); ++i)
        builder.DrawLayer(log.layers[i], log.tops[i], log.layers[i].Depth, 0);
    quarn::draw::TBasicDrawSPTGraph graph(true, 50);
    graph.SetParameters(&draw, 100, false, 250, true, 50, quarn::TSPTGraphSetting());
    graph.OriginX = 1000;
    graph.AxisLength = 1000;
    // DrawPoints gets a copy, which keeps the log as makeLog built it.
    quarn::draw::TSPTGraphPoints points = log.points;
    graph.DrawPoints(points, graph.SetScale(1000, 1));
}

int lastRecordCount = 0;
// The 1,000-layer ratio of the last run (a benchmark runs more than once
// while its iterations are found), printed at the end; negative when not run.
double lastRatio = -1;

double metafileSeconds(int layers)
{
    TLog log = makeLog(layers);
    QElapsedTimer timer;
    timer.start();
    quarn::TDrawIF draw(2, false);
    draw.SetResolutionRatio(100);
    draw.SetPaperSize(Width, layers * LayerHeight);
    draw.BeginDraw();
    drawLog(draw, log);
    draw.EndDraw();
    // Serialising is part of the measured cost; DoNotOptimize keeps the otherwise unused result
    // from being optimised away.
    benchmark::DoNotOptimize(draw.GetMetafile()->SaveToStream());
    lastRecordCount = int(draw.GetMetafile()->Records().size());
    return timer.nsecsElapsed() / 1e9;
}

double painterSeconds(int layers)
{
    TLog log = makeLog(layers);
    QElapsedTimer timer;
    timer.start();
    QImage image(int(Width * PixelsPerUnit), int(layers * LayerHeight * PixelsPerUnit), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(PixelsPerUnit, PixelsPerUnit);
    TPainterDrawIF draw(painter);
    drawLog(draw, log);
    // Ends painting before the clock is read, while the image still exists.
    painter.end();
    return timer.nsecsElapsed() / 1e9;
}

double median(std::vector<double> v)
{
    // Sorts its own copy. The list must not be empty; an even count gives the upper of the two
    // middle values.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double metafileBaseline(int layers)
{
    static std::map<int, double> cache;
    if (!cache.count(layers)) {
        std::vector<double> runs;
        for (int i = 0; i < 3; ++i)
            runs.push_back(metafileSeconds(layers));
        cache[layers] = median(runs);
    }
    return cache[layers];
}

void BM_BoringLogMetafile(benchmark::State& state)
{
    const int layers = int(state.range(0));
    double metafile = 0, painter = 0;
    for (auto _ : state) {
        metafile += metafileSeconds(layers);
        // Keeps the painter run out of the reported time. The ratio is unaffected, as it uses the
        // seconds each function measures itself.
        state.PauseTiming();
        painter += painterSeconds(layers);
        state.ResumeTiming();
    }
    const double ratio = metafile / painter;
    state.counters["vs_qpainter"] = ratio;
    // Must be read before metafileBaseline below, whose 100-layer runs overwrite lastRecordCount.
    state.counters["records"] = lastRecordCount;
    if (layers == 1000) {
        // Mean seconds per iteration over the cached median of three small runs: 0.5 s in 5
        // iterations against 0.01 s gives 10.
        state.counters["vs_100_layers"] = metafile / state.iterations() / metafileBaseline(100);
        lastRatio = ratio;
    }
}

void BM_BoringLogQPainter(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(painterSeconds(int(state.range(0))));
}

BENCHMARK(BM_BoringLogQPainter)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoringLogMetafile)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QGuiApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (lastRatio >= 0)
        std::printf(
            "target boring log of 1,000 layers by its drawers, metafile / plain QPainter: %.2f (at most 2.00) %s\n",
            lastRatio, lastRatio <= 2.0 ? "ok" : "over");
    benchmark::Shutdown();
    return 0;
}
