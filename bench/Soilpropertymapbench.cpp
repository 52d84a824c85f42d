// The soil-property map: one sheet gathered and drawn in a 1,000-site
// document against a 100-site one (target: near 1, the work is per site),
// and a sheet of 10,000 samples and N points drawn through the metafile
// back-end against the same symbols and lines drawn straight on a QImage with
// QPainter (target: at most 3x). The sheet's growth is also counted in
// instructions, which the machine's load and caches do not move.
// Counted under callgrind: BM_SheetPerSite

#include "Instructioncount.h"
#include "diagram/Diagraminstall.h"
#include "diagram/Soilpropertymapdata.h"
#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "strata/Stratainstall.h"
#include "values/Numeric.h"
#include "values/Valiant.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Wraps the number in a TFixFloat first, so that a row receives a fixed-point variant and not one
// made from a bare double.
quarn::TValiant Fix(double value)
{
    quarn::TFixFloat number(1);
    number.SetValue(value);
    return quarn::TValiant(number);
}

// The code has to name a test that is a TSimpleTest, and key one of that test's values, since the
// index the value is stored under is looked up by this name.
void AddRow(const QString& code, TSampleId* sample, const QString& key, double value)
{
    auto* test = dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(code));
    auto* row = static_cast<organize::TSimpleData*>(test->NewData());
    row->SetSampleId(sample->GetId());
    // RefreshFromSample takes no argument, so the sample id must already be set on the row.
    row->RefreshFromSample();
    row->SetValue(row->FindValueIndex(key), Fix(value));
}

// Adds one record 0.3 m long, so top 1.15 gives 1.15 to 1.45 m. Its single step of 300 mm covers
// that whole length, which is why the step's running totals equal its own count and length.
void AddSpt(TSite* site, double top)
{
    auto* spt = dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
    auto record = std::make_shared<organize::TSptTestData>(spt);
    record->SetSiteId(site->GetId());
    record->SetStDepth(quarn::TDepth(top));
    record->SetEdDepth(quarn::TDepth(top + 0.3));
    organize::TSptDetail step;
    step.count = 10;
    step.length = 300;
    step.totalCount = 10;
    step.totalLength = 300;
    record->details.push_back(step);
    // Runs after the step is in details, and before the record is handed to the test.
    record->RecountTotals();
    spt->AddTestData(record);
}

// A fresh default document of boring sites, five samples and ten N values
// each, with a water content and a liquid limit per sample.
TSite* BuildDocument(int sites)
{
    TDataManager* target = GetDefaultDataManager();
    TDataManagerHolder holder;
    target->TakeOver(*holder.Make(false));
    holder.Release();
    target->Clear();
    // Fetched only after the take-over and Clear, so that no manager of the replaced content is
    // used. The loop relies on project 0 being there after Clear.
    TProjectSiteManager* manager = GetCurrentProjectSiteManager();
    TSite* middle = nullptr;
    for (int s = 0; s < sites; ++s) {
        TSite* site = manager->AddSite(manager->GetProject(0)->GetId());
        site->SetName(QStringLiteral("B-%1").arg(s + 1));
        site->SetType(ecSiteType::boring);
        for (int k = 0; k < 5; ++k) {
            TSampleId* sample =
                GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T-%1").arg(k + 1));
            // Half-metre samples at every second metre: k = 0 lies at 1 to 1.5 m, k = 4 at 9 to
            // 9.5 m.
            sample->SetDepthRange(quarn::TDepth(double(2 * k + 1)), quarn::TDepth(2 * k + 1.5), quarn::NoValueInt);
            // Values vary by site and sample but stay within 20 to 59: s = 50, k = 0 gives 350 %
            // 40 = 30, so 50.0.
            AddRow(QStringLiteral("A1203"), sample, QStringLiteral("water_content"), 20.0 + (s * 7 + k) % 40);
            AddRow(QStringLiteral("A1205"), sample, QStringLiteral("liquid_limit"), 30.0 + (s * 3 + k) % 50);
        }
        for (int k = 0; k < 10; ++k)
            AddSpt(site, k + 1.15);
        // The site to be drawn sits in the middle of the list: index 50 (B-51) of 100, index 500
        // (B-501) of 1,000. With no sites the result would be null.
        if (s == sites / 2)
            middle = site;
    }
    return middle;
}

// What BuildDrawingData fills and Draw reads. drawSeconds fills only samples and points and leaves
// the rest empty.
struct TSheet {
    TSoilPropertyHeaderData title;
    std::vector<quarn::TRockSoil> rocks;
    quarn::draw::TSPTGraphPoints points;
    std::vector<TSoilPropertySampleData> samples;
    std::vector<TOverburdenStressPoint> stress1, stress2;
    std::vector<quarn::TBoreholeWaterLevel> levels;
    std::vector<quarn::TPermeability> permeabilities;
};

void DrawSheet(graph_::TSoilPropertyMapGraph& graph, TSheet& sheet, const quarn::TDepth& deepest)
{
    quarn::TDrawIF draw(2, false);
    graph.SetDrawIF(&draw);
    graph.Prepare(deepest, 29700);
    draw.BeginDraw();
    graph.Draw(sheet.title, sheet.rocks, sheet.points, sheet.samples, sheet.stress1, sheet.stress2, sheet.levels,
               sheet.permeabilities);
    draw.EndDraw();
    // Serializing the metafile is part of the measured cost; DoNotOptimize keeps the otherwise
    // unused result from being dropped.
    benchmark::DoNotOptimize(draw.GetMetafile()->SaveToStream());
    // The drawing interface is a local, while the graph lives on and is drawn again by the next
    // run, so it must not keep this pointer.
    graph.SetDrawIF(nullptr);
}

// Returns the mean seconds of one sheet. Building the document stays outside the timer;
// refreshing, gathering, drawing and serializing are inside it.
double SheetSeconds(int sites)
{
    TSite* site = BuildDocument(sites);
    graph_::TSoilPropertyMap map;
    auto figure = std::make_shared<graph_::TSoilPropertyMapObject>(&map);
    map.AddObject(figure);
    figure->SetSiteId(site->GetId());
    auto sheetRun = [&] {
        figure->Refresh();
        // A new sheet per run, so each gathering starts from empty lists.
        TSheet sheet;
        const quarn::TDepth deepest =
            figure->BuildDrawingData(sheet.title, sheet.rocks, sheet.points, sheet.samples, sheet.stress1,
                                     sheet.stress2, sheet.levels, sheet.permeabilities);
        DrawSheet(*figure->GetGraph(), sheet, deepest);
    };
    // One sheet untimed first: the process's first drawing sets up its fonts
    // and text layout once (some 9 ms, five times a sheet), which would
    // otherwise land in whichever document is measured first.
    sheetRun();
    QElapsedTimer timer;
    timer.start();
    constexpr int runs = 5;
    // Gives "sheet 100" or "sheet 1000", the labels BM_SheetPerSite passes to InstructionTarget;
    // change them together.
    const QByteArray label = "sheet " + QByteArray::number(sites);
    for (int i = 0; i < runs; ++i)
        bench::Counted(label.constData(), sheetRun);
    return timer.nsecsElapsed() / 1e9 / runs;
}

void printTarget(const char* label, double figure, double bound)
{
    std::printf("target %s: %.2f (at most %.2f) %s\n", label, figure, bound, figure <= bound ? "ok" : "over");
}

void BM_SheetPerSite(benchmark::State& state)
{
    double ratio = 0;
    // C++ does not fix which operand runs first. Either order works, because each call rebuilds
    // the document and does its own untimed sheet.
    for (auto _ : state)
        ratio = SheetSeconds(1000) / SheetSeconds(100);
    state.counters["vs_100_sites"] = ratio;
    printTarget("soil-property sheet, 1,000 / 100 sites", ratio, 1.5);
    bench::InstructionTarget("soil-property sheet, 1,000 / 100 sites", "sheet 100", "sheet 1000", 1.5);
}

// Shared by plainSheet and drawSeconds, so both sides of the ratio draw the same number of marks.
constexpr int Items = 10000;

// The same marks straight on a QImage: one circle per sample and per N
// point, the N polyline.
void plainSheet()
{
    QImage image(2100, 2970, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawRect(200, 50, 1820, 2840);
    QPointF previous(470, 420);
    for (int i = 0; i < Items; ++i) {
        // The last mark lies at 420 + 9999 * 0.24 = 2819.76, still above the frame's lower edge at
        // 2890.
        const double y = 420 + i * 0.24;
        p.drawEllipse(QPointF(900 + (i % 50) * 5, y), 7.5, 7.5);
        const QPointF point(470 + (i % 50) * 5, y);
        p.drawLine(previous, point);
        p.drawEllipse(point, 2, 2);
        previous = point;
    }
}

// Times DrawSheet alone, on made-up data and without a document; filling the lists happens before
// the timer starts.
double drawSeconds()
{
    graph_::TSoilPropertyMapGraph graph;
    TSheet sheet;
    for (int i = 0; i < Items; ++i) {
        // Depths run from 0 to 44.9955 m, and the last sample ends at 44.9985 m, within the 45 m
        // passed to DrawSheet as the deepest point.
        const double top = i * 0.0045;
        TSoilPropertySampleData sample;
        sample.st_depth = quarn::TDepth(top);
        sample.ed_depth = quarn::TDepth(top + 0.003);
        sample.water_content = 20 + i % 50;
        sheet.samples.push_back(sample);
        quarn::draw::TSPTGraphPoint point;
        point.Blows = i % 50;
        point.Length = 300;
        point.NValue = i % 50;
        point.N = i % 50;
        point.Depth = quarn::TDepth(top);
        sheet.points.push_back(point);
    }
    QElapsedTimer timer;
    timer.start();
    DrawSheet(graph, sheet, quarn::TDepth(Items * 0.0045));
    return timer.nsecsElapsed() / 1e9;
}

void BM_DrawSheet(benchmark::State& state)
{
    double ratio = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        plainSheet();
        const double plain = timer.nsecsElapsed() / 1e9;
        // Overwritten on each pass, so the third and last of the iterations is the one reported.
        ratio = drawSeconds() / plain;
    }
    state.counters["vs_qpainter"] = ratio;
    printTarget("soil-property sheet of 10,000 samples and N points, metafile / QPainter", ratio, 3.0);
}

BENCHMARK(BM_SheetPerSite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is constructed, which picks the platform plugin. A
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The frameworks are installed before the benchmarks run, as BuildDocument asks the organize
    // manager for tests by code.
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    graph_::InstallDiagramFramework();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
