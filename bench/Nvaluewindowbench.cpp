// The representative N value window over 1,000 sites against 100 (the N
// value benchmark's document: three layers, the first with ten SPT rows per
// site, the others with two): filling the examination page of the largest
// layer. The ratio "large / small" should stay near 10: the page writes each
// N value's line once and draws the graph from one count per class. The
// growth is held on its instructions.
//
// Then the frequency graph of the largest layer (10,000 N values): drawn
// through the drawing interface into a metafile and replayed onto the
// picture's size as the page shows it, against the same bars, lines and
// texts drawn by plain QPainter from the same class counts, in the same run:
// at most 3 times as long.
// Counted under callgrind: BM_NValueWindowExaminationPage

#include "Instructioncount.h"
#include "Nvaluebenchdocument.h"
#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivenvaluedata.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "organize/Organizeinstall.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "windows/calc/Calcwindowsinstall.h"
#include "windows/calc/Frequencygraph.h"
#include "windows/calc/Representivenvaluedlg.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

calc::TRepresentiveNValueCalcObject* BuildSheet(int sites)
{
    const nvaluebench::TDocument built =
        nvaluebench::BuildDocument(sites, 3, [](int layer) { return layer == 0 ? 10 : 2; });
    auto* sheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(GetCurrentCalcManager()->GetOrCreate(1));
    auto object = std::make_shared<calc::TRepresentiveNValueCalcObject>(sheet);
    object->SetGroup(built.whole->GetId());
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    return sheet->GetNValueObject(0);
}

// The examination page of the first (largest) layer, after one untimed fill.
double MeasurePage(int sites)
{
    BuildSheet(sites);
    auto* sheet = GetCurrentCalcManager()->FindByKind(1);
    TRepresentiveNValueDialog::Show(nullptr, sheet);
    TRepresentiveNValueDialog* window = TRepresentiveNValueDialog::Instance();
    window->SetActivePage(window->ExaminationTab);
    window->PagesChange(window->Pages);
    const auto start = std::chrono::steady_clock::now();
    bench::Counted(sites == 100 ? "examination 100" : "examination 1000", [&] { window->ShowLayer(0); });
    const double elapsed = seconds(start);
    delete window;
    GetDefaultDataManager()->Clear();
    return elapsed;
}

// The graph as plain QPainter draws it: the same class counts, axes, ticks,
// bars, legend and texts, in the picture's pixels.
void DrawPlainGraph(QPainter& p, calc::TRepresentiveNValueCalcData& row, QSize size)
{
    const std::vector<int32_t> bounds = row.GetFrequencySteps();
    const int n = static_cast<int>(bounds.size());
    std::vector<int> adopted;
    std::vector<int> rejected;
    row.CountFrequencies(adopted);
    row.CountRejectedFrequencies(rejected);
    adopted.resize(n + 1, 0);
    rejected.resize(n + 1, 0);
    int peak = 0;
    for (int i = 0; i <= n; ++i)
        peak = std::max(peak, adopted[i] + rejected[i]);
    const TFrequencyAxis axis = FrequencyAxisOf(peak);
    const double sx = size.width() / 10000.0;
    const double sy = size.height() / 4400.0;
    const auto at = [&](double x, double y) { return QPointF((800 + x) * sx, (3800 + y) * sy); };
    QFont font = p.font();
    font.setPixelSize(std::max(1, static_cast<int>(18 * 35.3 * sy)));
    p.setFont(font);
    p.save();
    p.translate(at(-700, -1600));
    p.rotate(-90);
    p.drawText(QPointF(0, 0), QStringLiteral("個数"));
    p.restore();
    p.drawText(at(4500, 500), QStringLiteral("N値"));
    font.setPixelSize(std::max(1, static_cast<int>(9 * 35.3 * sy)));
    p.setFont(font);
    p.drawText(at(0, 0), QStringLiteral("0"));
    const double w = n > 0 ? 8800.0 / n : 0.0;
    for (int i = 1; i <= n; ++i)
        p.drawText(at(i * w, 0), QString::number(bounds[i - 1]));
    const double s = 3200.0 / axis.top;
    p.setPen(QColor(128, 128, 128));
    for (int32_t k = 0; k <= axis.top; k += axis.label) {
        p.drawText(at(-150, -k * s), QString::number(k));
        p.drawText(at(8950, -k * s), QString::number(k));
        p.drawLine(at(0, -k * s), at(8800, -k * s));
    }
    p.setPen(Qt::black);
    for (int32_t k = 0; k <= axis.top; k += axis.tick) {
        p.drawLine(at(0, -k * s), at(-100, -k * s));
        p.drawLine(at(8800, -k * s), at(8900, -k * s));
    }
    const double h = 0.3 * w;
    const QColor adoptedColor(149, 179, 215);
    const QColor rejectedColor(191, 191, 191);
    bool anyRejected = false;
    for (int i = 1; i <= n + 1; ++i) {
        const double x = (i - 0.5) * w;
        if (adopted[i - 1] > 0)
            p.fillRect(QRectF(at(x - h, -adopted[i - 1] * s), at(x + h, 0)), adoptedColor);
        if (rejected[i - 1] > 0) {
            anyRejected = true;
            const double b = -adopted[i - 1] * s;
            p.fillRect(QRectF(at(x - h, b - rejected[i - 1] * s), at(x + h, b)), rejectedColor);
        }
    }
    if (anyRejected) {
        p.fillRect(QRectF(at(5400, 400), at(5900, 600)), rejectedColor);
        p.drawText(at(6100, 500), QStringLiteral("棄却"));
    }
    p.drawLine(at(0, 0), at(0, -3200));
    p.drawLine(at(0, 0), at(8800, 0));
    p.drawLine(at(8800, 0), at(8800, -3200));
}

struct GraphTiming {
    double metafile = 0;
    double plain = 0;
};

GraphTiming MeasureGraph()
{
    calc::TRepresentiveNValueCalcObject* object = BuildSheet(1000);
    calc::TRepresentiveNValueCalcData* row = object->GetRow(0);
    // Some rejected values, so that the grey stack and the legend are drawn.
    for (int i = 0; i < row->GetNValueCount(); i += 7)
        row->GetNValue(i)->SetReject(true);
    row->CalculateColumns(true);
    const QSize size(366, 164);
    constexpr int kRounds = 20;
    GraphTiming t;
    // One of each untimed: fonts and caches are made on the first use.
    for (int round = 0; round <= kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        QPixmap picture(size);
        picture.fill(Qt::white);
        quarn::TDrawIF draw(2, false);
        DrawFrequencyGraph(draw, *row);
        if (quarn::draw::TMetafile* metafile = draw.GetMetafile()) {
            QPainter painter(&picture);
            metafile->Play(painter, QRectF(0, 0, picture.width(), picture.height()));
        }
        if (round > 0)
            t.metafile += seconds(start);
    }
    for (int round = 0; round <= kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        QPixmap picture(size);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            DrawPlainGraph(painter, *row, size);
        }
        if (round > 0)
            t.plain += seconds(start);
    }
    GetDefaultDataManager()->Clear();
    return t;
}

void BM_NValueWindowExaminationPage(benchmark::State& state)
{
    double ratio = 0;
    for (auto _ : state) {
        const double small = MeasurePage(100);
        const double large = MeasurePage(1000);
        ratio = small > 0 ? large / small : 0;
    }
    state.counters["examination_ratio"] = ratio;
    std::printf("target N value window examination page of the largest layer, 1,000 / 100 sites, wall clock: %.2f "
                "(the bound holds on instructions)\n",
                ratio);
    bench::InstructionTarget("N value window examination page, 1,000 / 100 sites", "examination 100",
                             "examination 1000", 12.0);
}
BENCHMARK(BM_NValueWindowExaminationPage)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_NValueFrequencyGraph(benchmark::State& state)
{
    double ratio = 0;
    for (auto _ : state) {
        const GraphTiming t = MeasureGraph();
        ratio = t.plain > 0 ? t.metafile / t.plain : 0;
    }
    state.counters["metafile_over_plain"] = ratio;
    std::printf("target frequency graph of 10,000 N values, metafile and replay / plain QPainter: %.2f (at most 3.00) "
                "%s\n",
                ratio, ratio <= 3.0 ? "ok" : "over");
}
BENCHMARK(BM_NValueFrequencyGraph)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    calc::InstallCalcFramework();
    calc::InstallCalcWindows();
    {
        TDataManagerHolder holder;
        GetDefaultDataManager()->TakeOver(*holder.Make(false));
        holder.Release();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quarn::platform::setMessageService(nullptr);
    return 0;
}
