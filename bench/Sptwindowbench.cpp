// The SPT windows on large input. The SPT list window opens (the rows
// derived again from the records, then the sheet filled) on a document of
// 1,000 sites against one of 100 in the same run (three records per site,
// on two layers): the ratio "large / small" should stay near 10, since the
// derivation matches each record to its rows once and the fill walks the
// rows once. That growth is also counted in instructions, which the
// machine's load does not move. The count-length diagram of one record of
// 10,000 steps is drawn as the detail window draws it (recorded through the
// drawing interface into a metafile and stretched onto the picture) against
// plain QPainter drawing the same lines, labels and circles with the same
// pens and fills on a picture of the same size: at most three times as
// long, also counted in instructions. The window's time is also printed in
// its halves (recording, replay) beside the plain figure's curves drawn in
// the metafile's units under its scale: what the replay would cost if it
// drew under the painter's scale instead of in pixels.
// Counted under callgrind: BM_SptListOpen|BM_SptCountLengthDiagram

#include "Instructioncount.h"

#include "document/Datamanager.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "document/Layer.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "organize/Organizeinstall.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "organize/Testwindowhooks.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"
#include "windows/tests/Insitutestdlg.h"
#include "windows/tests/Sptdetaildlg.h"
#include "windows/tests/Sptdlg.h"
#include "windows/tests/Testwindowsinstall.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QSize>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRecordsPerSite = 3;
constexpr int kSteps = 10000;
// The detail window's picture.
const QSize kPicture(364, 355);

int listRows = 0;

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

organize::TSpt* sptTest()
{
    return dynamic_cast<organize::TSpt*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219")));
}

// Sites with two layers (A to 5.05 m, B to 12 m) and three records each, of
// three steps of 5 blows and 100 mm; the first record lies across the
// boundary, so it gives two rows.
void buildDocument(int siteCount)
{
    renewDocument();
    organize::TSpt* spt = sptTest();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TLayer* a = GetCurrentDataManager()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("A"));
    TLayer* b = GetCurrentDataManager()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("B"));
    for (int s = 0; s < siteCount; ++s) {
        TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
        site->SetName(QStringLiteral("B-%1").arg(s + 1));
        for (const auto& [layer, depth] : {std::pair<TLayer*, double>{a, 5.05}, {b, 12.0}}) {
            auto boundary = std::make_shared<TLayerDepth>(site);
            boundary->SetLayerId(layer->GetId());
            boundary->SetLowerDepth(quarn::TDepth(depth));
            site->AddLayerDepth(boundary);
        }
        for (int r = 0; r < kRecordsPerSite; ++r) {
            auto record = std::make_shared<organize::TSptTestData>(spt);
            record->SetSiteId(site->GetId());
            record->SetStDepth(quarn::TDepth(4.9 + 2.0 * r));
            record->SetEdDepth(quarn::TDepth(5.2 + 2.0 * r));
            for (int k = 0; k < 3; ++k) {
                organize::TSptDetail step;
                step.count = 5;
                step.length = 100;
                step.totalCount = 5 * (k + 1);
                step.totalLength = 100 * (k + 1);
                record->details.push_back(step);
            }
            record->RecountTotals();
            spt->AddTestData(record);
        }
    }
    spt->AfterLoad();
}

double MeasureList(QWidget* owner, int siteCount)
{
    buildDocument(siteCount);
    organize::TSpt* spt = sptTest();
    const char* label = siteCount == 100 ? "list 100" : "list 1000";
    const double elapsed = best([&] {
        bench::Counted(label, [&] {
            organize::ShowTestListWindow(owner, spt);
            if (TTestListDialog* window = InsituTestDialogOfKind(36)) {
                listRows = static_cast<int>(window->DataIndices().size());
                window->close();
            }
            settle();
        });
    });
    GetDefaultDataManager()->Clear();
    return elapsed;
}

void BM_SptListOpen(benchmark::State& state)
{
    QWidget owner;
    double ratio = 0;
    for (auto _ : state) {
        const double small = MeasureList(&owner, 100);
        const int smallRows = listRows;
        const double large = MeasureList(&owner, 1000);
        ratio = small > 0 ? large / small : 0;
        state.counters["small_ms"] = small * 1000.0;
        state.counters["large_ms"] = large * 1000.0;
        state.counters["small_rows"] = smallRows;
        state.counters["large_rows"] = listRows;
    }
    std::printf("target SPT list opening, 1,000 / 100 sites, wall clock: %.2f (the bound holds on instructions)\n",
                ratio);
    bench::InstructionTarget("SPT list opening, 1,000 / 100 sites", "list 100", "list 1000", 11.0);
}
BENCHMARK(BM_SptListOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// One record of n steps of 1 blow and 1 mm, every tenth step rejected, so
// that both curves are drawn.
std::vector<organize::TSptDetail> longRecord(int n)
{
    std::vector<organize::TSptDetail> steps;
    steps.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        organize::TSptDetail step;
        step.count = 1;
        step.length = 1;
        step.totalCount = i + 1;
        step.totalLength = i + 1;
        step.reject = i % 10 == 9;
        steps.push_back(step);
    }
    return steps;
}

// The same figure by QPainter alone: the dotted grey grid and its labels,
// the two titles (the vertical one turned), the black frame, per curve the
// legend line and text, its 3 pixel segments (solid or dotted) and a filled
// circle of radius 3 at every point.
void plainFigure(QImage& image, const TCountLengthPlot& plot)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QGuiApplication::font());
    const QPen grid(QColor(128, 128, 128), 1, Qt::DotLine);
    painter.setPen(grid);
    painter.drawLine(QPointF(40 + 5 * plot.xScale, 35), QPointF(40 + 5 * plot.xScale, 335));
    painter.drawText(QPointF(40 + 5 * plot.xScale - 3, 32), QStringLiteral("5"));
    painter.drawText(QPointF(140, 18), QStringLiteral("累積打撃回数 (回)"));
    for (int n : plot.blowLabels) {
        const double x = 40 + n * plot.xScale;
        if (n != 0 && n != plot.blowMax)
            painter.drawLine(QPointF(x, 35), QPointF(x, 335));
        painter.drawText(QPointF(x - 6, 32), QString::number(n));
    }
    painter.save();
    painter.translate(18, 185);
    painter.rotate(-90);
    painter.drawText(QPointF(-50, 0), plot.lengthTitle);
    painter.restore();
    for (size_t i = 0; i < plot.lengthLabels.size(); ++i) {
        const int q = static_cast<int>(i) * 50;
        const double y = 35 + q * plot.yScale;
        if (q != 0 && q != plot.lengthMax)
            painter.drawLine(QPointF(40, y), QPointF(340, y));
        painter.drawText(QPointF(10, y + 4), plot.lengthLabels[i]);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(40, 35, 300, 300));
    int legendX = 90;
    for (const TCountLengthPlot::Curve& curve : plot.curves) {
        painter.setPen(QPen(curve.color, 3));
        painter.drawLine(QPointF(legendX, 345), QPointF(legendX + 30, 345));
        painter.drawText(QPointF(legendX + 35, 350), curve.corrected ? QStringLiteral("補正曲線") : QStringLiteral("試験曲線"));
        legendX += 100;
        for (const TCountLengthPlot::Segment& s : curve.segments) {
            painter.setPen(QPen(s.color, 3, s.solid ? Qt::SolidLine : Qt::DotLine));
            painter.drawLine(s.from, s.to);
        }
        for (const TCountLengthPlot::Point& point : curve.points) {
            painter.setPen(QPen(point.color, 3));
            painter.setBrush(point.color);
            painter.drawEllipse(QPointF(point.at), 3.0, 3.0);
        }
    }
}

void BM_SptCountLengthDiagram(benchmark::State& state)
{
    const std::vector<organize::TSptDetail> steps = longRecord(kSteps);
    // A row over the record's first 300 mm, its first step selected.
    const TCountLengthPlot plot = BuildCountLengthPlot(steps, 0, 300, 1, true);
    size_t segments = 0;
    size_t points = 0;
    for (const TCountLengthPlot::Curve& curve : plot.curves) {
        segments += curve.segments.size();
        points += curve.points.size();
    }
    double ratio = 0;
    double buildMs = 0;
    double scaledRatio = 0;
    for (auto _ : state) {
        const double build = best([&] { benchmark::DoNotOptimize(BuildCountLengthPlot(steps, 0, 300, 1, true)); });
        const double window = best([&] {
            bench::Counted("count-length window",
                           [&] { benchmark::DoNotOptimize(PaintCountLengthPlot(plot, kPicture)); });
        });
        const double plain = best([&] {
            bench::Counted("count-length plain", [&] {
                QImage image(kPicture, QImage::Format_RGB888);
                plainFigure(image, plot);
                benchmark::DoNotOptimize(image.constBits());
            });
        });
        // The window's two halves: the recording through the drawing
        // interface, and the metafile's replay onto the picture.
        const double record = best([&] {
            quarn::TDrawIF draw(2, false);
            DrawCountLengthPlot(draw, plot, kPicture);
        });
        quarn::TDrawIF recorded(2, false);
        DrawCountLengthPlot(recorded, plot, kPicture);
        const double replay = best([&] {
            QImage image(kPicture, QImage::Format_RGB888);
            image.fill(Qt::white);
            if (const quarn::draw::TMetafile* metafile = recorded.GetMetafile()) {
                QPainter painter(&image);
                metafile->Play(painter, QRectF(0, 0, kPicture.width(), kPicture.height()));
            }
        });
        // The plain figure's segments and circles in the metafile's units
        // under its 1/35 scale, as the replay draws them: where the window's
        // time goes, Qt stroking 3 pixel pens under a scale.
        const double scaled = best([&] {
            QImage image(kPicture, QImage::Format_RGB888);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(1.0 / 35, 1.0 / 35);
            for (const TCountLengthPlot::Curve& curve : plot.curves) {
                for (const TCountLengthPlot::Segment& s : curve.segments) {
                    painter.setPen(QPen(s.color, 3 * 35, s.solid ? Qt::SolidLine : Qt::DotLine));
                    painter.drawLine(s.from * 35, s.to * 35);
                }
                for (const TCountLengthPlot::Point& point : curve.points) {
                    painter.setPen(QPen(point.color, 3 * 35));
                    painter.setBrush(point.color);
                    painter.drawEllipse(QRectF(point.at.x() * 35 - 105, point.at.y() * 35 - 105, 210, 210));
                }
            }
        });
        scaledRatio = plain > 0 ? scaled / plain : 0;
        state.counters["scaled_ms"] = scaled * 1000.0;
        state.counters["record_ms"] = record * 1000.0;
        state.counters["replay_ms"] = replay * 1000.0;
        ratio = plain > 0 ? window / plain : 0;
        buildMs = build * 1000.0;
        state.counters["build_ms"] = buildMs;
        state.counters["window_ms"] = window * 1000.0;
        state.counters["plain_ms"] = plain * 1000.0;
        state.counters["curves"] = static_cast<double>(plot.curves.size());
        state.counters["segments"] = static_cast<double>(segments);
        state.counters["points"] = static_cast<double>(points);
    }
    std::printf("SPT count-length plot built from 10,000 steps: %.2f ms\n", buildMs);
    std::printf("SPT count-length curves alone under the replay's 1/35 scale / plain QPainter: %.2f\n", scaledRatio);
    std::printf("target SPT count-length diagram, 10,000 steps, window / plain QPainter: %.2f (at most 3.00) %s\n",
                ratio, ratio <= 3.0 ? "ok" : "over");
    bench::InstructionTarget("SPT count-length diagram, 10,000 steps, window / plain QPainter", "count-length plain",
                             "count-length window", 3.0);
}
BENCHMARK(BM_SptCountLengthDiagram)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
