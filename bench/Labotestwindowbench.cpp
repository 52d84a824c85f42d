// The laboratory test windows on large documents. The water-content list and
// the result table open on a document of 1,000 sites against one of 100 in
// the same run (three samples per site, each with a water-content and a
// density row): the ratio "large / small" should stay near 10, since each
// window maps samples to rows once per test and never walks the rows per
// sample. The strain-stress diagram of one specimen with 10,000 points is
// drawn against the same polyline drawn by plain QPainter on a picture of
// the same size: at most three times as long.

#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Testwindowhooks.h"
#include "organize/Uniaxialcompressiondata.h"
#include "organize/Uniaxialcompressiontest.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "values/Depthrecord.h"
#include "windows/tests/Labotestresulttablefrm.h"
#include "windows/tests/Simpletestdlg.h"
#include "windows/tests/Testwindowsinstall.h"
#include "windows/tests/Uniaxialcompressiondetaildlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

constexpr int kSamplesPerSite = 3;
constexpr int kPoints = 10000;

// Rows the last list showed, to tell a window that filled nothing.
int listRows = 0;
int tableCols = 0;

void renewDocument()
{
    TDataManager* target = GetDefaultDataManager();
    TDataManagerHolder holder;
    target->TakeOver(*holder.Make(false));
    holder.Release();
    target->Clear();
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

organize::TSimpleData* addRow(const QString& code, TSampleId* sample, const char* key, const QString& value)
{
    auto* test = dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(code));
    auto* row = static_cast<organize::TSimpleData*>(test->NewData());
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    const int32_t index = row->FindValueIndex(QString::fromLatin1(key));
    if (index >= 0)
        row->SetValueText(index, value);
    return row;
}

void buildDocument(int siteCount)
{
    renewDocument();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    for (int s = 0; s < siteCount; ++s) {
        TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
        site->SetName(QStringLiteral("B-%1").arg(s + 1));
        for (int k = 0; k < kSamplesPerSite; ++k) {
            TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T%1").arg(k + 1));
            sample->SetDepthRange(quarn::TDepth(1.0 + 2 * k), quarn::TDepth(1.5 + 2 * k), quarn::NoValueInt);
            addRow(QStringLiteral("A1203"), sample, "water_content", QString::number(10.0 + (s + k) % 40, 'f', 1));
            addRow(QStringLiteral("A1202"), sample, "wet_density", QStringLiteral("1.80"));
        }
    }
}

double best(const std::function<void()>& run)
{
    double fastest = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (pass == 0 || elapsed < fastest)
            fastest = elapsed;
    }
    return fastest;
}

double MeasureList(QWidget* owner, int siteCount)
{
    buildDocument(siteCount);
    organize::TBasicTest* test = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1203"));
    const double elapsed = best([&] {
        organize::ShowTestListWindow(owner, test);
        TSimpleTestDialog* window = SimpleTestDialogOfKind(3);
        if (window) {
            listRows = static_cast<int>(window->DataIndices().size());
            window->close();
        }
        settle();
    });
    GetDefaultDataManager()->Clear();
    return elapsed;
}

// The opening (the form, a tab per site, the table) and, apart, the table's
// fill from the samples alone: Qt's tab bar lays out every tab again at each
// insertion, which the opening includes and the fill does not.
std::pair<double, double> MeasureTable(QWidget* owner, int siteCount)
{
    buildDocument(siteCount);
    const double opening = best([&] {
        TLaboTestResultTableForm form(owner);
        form.FillTabs();
        tableCols = form.DataSheet->ColCount();
    });
    TLaboTestResultTableForm form(owner);
    form.FillTabs();
    const double fill = best([&] { form.DataTabsChange(); });
    GetDefaultDataManager()->Clear();
    return {opening, fill};
}

void BM_WaterContentListOpen(benchmark::State& state)
{
    QWidget owner;
    double ratio = 0;
    for (auto _ : state) {
        const double small = MeasureList(&owner, 100);
        const double large = MeasureList(&owner, 1000);
        ratio = small > 0 ? large / small : 0;
        state.counters["small_ms"] = small * 1000.0;
        state.counters["large_ms"] = large * 1000.0;
        state.counters["list_rows"] = listRows;
    }
    std::printf("target water-content list opening, 1,000 / 100 sites: %.2f (at most 12.00) %s\n", ratio,
                ratio <= 12.0 ? "ok" : "over");
}
BENCHMARK(BM_WaterContentListOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ResultTableOpen(benchmark::State& state)
{
    QWidget owner;
    double ratio = 0;
    double fillRatio = 0;
    for (auto _ : state) {
        const auto [small, smallFill] = MeasureTable(&owner, 100);
        const auto [large, largeFill] = MeasureTable(&owner, 1000);
        ratio = small > 0 ? large / small : 0;
        fillRatio = smallFill > 0 ? largeFill / smallFill : 0;
        state.counters["small_ms"] = small * 1000.0;
        state.counters["large_ms"] = large * 1000.0;
        state.counters["small_fill_ms"] = smallFill * 1000.0;
        state.counters["large_fill_ms"] = largeFill * 1000.0;
        state.counters["table_cols"] = tableCols;
    }
    std::printf("target result table fill without the tabs, 1,000 / 100 sites: %.2f (at most 12.00) %s\n", fillRatio,
                fillRatio <= 12.0 ? "ok" : "over");
    std::printf("target result table opening, 1,000 / 100 sites: %.2f (at most 12.00) %s\n", ratio,
                ratio <= 12.0 ? "ok" : "over");
}
BENCHMARK(BM_ResultTableOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// One specimen's curve, a rising and levelling strain-stress line.
std::vector<std::pair<double, double>> curvePoints()
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < kPoints; ++i) {
        const double strain = 15.0 * i / (kPoints - 1);
        points.emplace_back(strain, 250.0 * (1.0 - std::exp(-strain / 3.0)));
    }
    return points;
}

void BM_StrainStressDiagram(benchmark::State& state)
{
    buildDocument(0);
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    auto* test = GetCurrentOrganizeManager()->GetTestAs<organize::TUniaxialCompressionTest>(QStringLiteral("A1216"));
    if (!test)
        test = dynamic_cast<organize::TUniaxialCompressionTest*>(
            GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216")));
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("U1"));
    auto* row = static_cast<organize::TUniaxialCompressionData*>(test->NewData());
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    row->SetRowCount(1);
    organize::TCompressionProcessData* curve = row->AddProcessData();
    const auto points = curvePoints();
    for (const auto& [strain, stress] : points)
        curve->AddProcess(organize::TCompressionProcess(strain, stress));

    TUniaxialCompressionDetailDialog dialog(nullptr);
    dialog.resize(900, 700);
    dialog.Setup(0);
    const QSize size = dialog.GraphImage->size().isEmpty() ? QSize(600, 800) : dialog.GraphImage->size();

    double ratio = 0;
    double repaintRatio = 0;
    for (auto _ : state) {
        const double window = best([&] { dialog.DataListSelectCell(dialog.DataList->FixedRows()); });
        // The same polyline, mapped to the same picture, by QPainter alone.
        const double plain = best([&] {
            QPixmap picture(size);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            QPolygonF line;
            line.reserve(kPoints);
            for (const auto& [strain, stress] : points)
                line.append(QPointF(size.width() * strain / 20.0, size.height() * (1.0 - stress / 280.0)));
            painter.setPen(QPen(Qt::red, 1));
            painter.drawPolyline(line);
        });
        // The picture alone drawn again from the recorded diagram, as at a
        // resize.
        const double repaint = best([&] { dialog.GraphPanelResize(); });
        ratio = plain > 0 ? window / plain : 0;
        repaintRatio = plain > 0 ? repaint / plain : 0;
        state.counters["window_ms"] = window * 1000.0;
        state.counters["repaint_ms"] = repaint * 1000.0;
        state.counters["plain_ms"] = plain * 1000.0;
    }
    std::printf("target strain-stress picture repaint, 10,000 points, window / plain QPainter: %.2f (at most 3.00) "
                "%s\n",
                repaintRatio, repaintRatio <= 3.0 ? "ok" : "over");
    std::printf("target strain-stress diagram, 10,000 points, window / plain QPainter: %.2f (at most 3.00) %s\n", ratio,
                ratio <= 3.0 ? "ok" : "over");
    GetDefaultDataManager()->Clear();
}
BENCHMARK(BM_StrainStressDiagram)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Windows without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    InstallTestWindows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quarn::platform::setMessageService(nullptr);
    return 0;
}
