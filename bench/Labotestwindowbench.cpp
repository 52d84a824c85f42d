// The laboratory test windows on large documents. The water-content list and
// the result table open on a document of 1,000 sites against one of 100 in
// the same run (three samples per site, each with a water-content and a
// density row): the ratio "large / small" should stay near 10, since each
// window maps samples to rows once per test and never walks the rows per
// sample. The strain-stress diagram of one specimen with 10,000 points is
// drawn (recorded through the drawing interface and replayed onto the
// window's picture) against plain QPainter drawing the same figure on a
// picture of the same size: the border and plot frame, the grid lines the
// window shows, the tick and axis labels, the red polyline and a filled red
// circle of the same size at each of the 10,000 points: at most three times
// as long. The window is shown, so that its picture has the size a user
// sees (about 500 x 680 pixels; unshown it keeps a few pixels). The
// picture's repaint alone (a resize) is held to the same figure. The point
// list, 20,000 cells filled at each selection, is timed apart and printed as
// its own figure (per cell, and 10,000 points against 1,000).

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
#include <QRectF>
#include <QSize>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>
#include <algorithm>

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

// One specimen's curve of n points, a rising and levelling strain-stress line.
std::vector<std::pair<double, double>> curvePoints(int n)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < n; ++i) {
        const double strain = 15.0 * i / (n - 1);
        points.emplace_back(strain, 250.0 * (1.0 - std::exp(-strain / 3.0)));
    }
    return points;
}

// A row of one specimen whose curve has the given points.
void addSpecimen(organize::TUniaxialCompressionTest* test, const std::vector<std::pair<double, double>>& points)
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites->AddSite(sites->GetProject(0)->GetId());
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("U1"));
    auto* row = static_cast<organize::TUniaxialCompressionData*>(test->NewData());
    row->SetSampleId(sample->GetId());
    row->RefreshFromSample();
    row->SetRowCount(1);
    organize::TCompressionProcessData* curve = row->AddProcessData();
    for (const auto& [strain, stress] : points)
        curve->AddProcess(organize::TCompressionProcess(strain, stress));
}

organize::TUniaxialCompressionTest* uniaxialTest()
{
    auto* test = GetCurrentOrganizeManager()->GetTestAs<organize::TUniaxialCompressionTest>(QStringLiteral("A1216"));
    if (!test)
        test = dynamic_cast<organize::TUniaxialCompressionTest*>(
            GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216")));
    return test;
}

// The picture size the window paints: 3 : 4 within its image control.
QSize pictureSize(const TUniaxialCompressionDetailDialog& dialog)
{
    const double r = std::min(dialog.GraphImage->width() / 15000.0, dialog.GraphImage->height() / 20000.0);
    return {static_cast<int>(15000 * r), static_cast<int>(20000 * r)};
}

// The same figure by QPainter alone, as the window shows it: the picture's
// border, the plot frame, light grid lines at the primary steps (every 5 %
// and 40 kN/m^2), tick labels, the two axis labels with their units, the red
// polyline and a red-filled red-outlined circle at every point, of the
// diameter the graph gives a symbol of size 150 (2 * 84 - 1 units of 15000
// across).
void plainFigure(QPixmap& picture, const std::vector<std::pair<double, double>>& points, double xMax, double yMax)
{
    const double w = picture.width();
    const double h = picture.height();
    const double k = w / 15000.0;
    const QRectF plot(0.10 * w, 0.03 * h, 0.86 * w, 0.91 * h);
    const auto px = [&](double x) { return plot.left() + plot.width() * x / xMax; };
    const auto py = [&](double y) { return plot.bottom() - plot.height() * y / yMax; };
    picture.fill(QColor(240, 240, 240));
    QPainter painter(&picture);
    const QPen thin(Qt::black, 0);
    const QPen grid(QColor(200, 200, 200), 0);
    painter.setPen(thin);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1, 1, w - 3, h - 3));
    painter.setPen(grid);
    for (int i = 5; i < static_cast<int>(xMax); i += 5)
        painter.drawLine(QPointF(px(i), plot.top()), QPointF(px(i), plot.bottom()));
    for (int i = 40; i < static_cast<int>(yMax); i += 40)
        painter.drawLine(QPointF(plot.left(), py(i)), QPointF(plot.right(), py(i)));
    painter.setPen(thin);
    painter.drawRect(plot);
    for (int i = 0; i <= static_cast<int>(xMax); i += 5)
        painter.drawText(QPointF(px(i) - 4, plot.bottom() + 14), QString::number(i));
    for (int i = 0; i <= static_cast<int>(yMax); i += 40)
        painter.drawText(QPointF(plot.left() - 28, py(i) + 4), QString::number(i));
    painter.drawText(QPointF(plot.center().x() - 40, h - 8), QStringLiteral("圧縮ひずみ (%)"));
    painter.save();
    painter.translate(24, plot.center().y() + 50);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), QStringLiteral("圧縮応力 (kN/m^2)"));
    painter.restore();

    QPolygonF line;
    line.reserve(static_cast<int>(points.size()));
    for (const auto& [strain, stress] : points)
        line.append(QPointF(px(strain), py(stress)));
    painter.setPen(QPen(Qt::red, 0));
    painter.drawPolyline(line);
    painter.setBrush(Qt::red);
    const double d = (2 * 84 - 1) * k;
    for (const QPointF& p : line)
        painter.drawEllipse(QRectF(p.x() - d / 2, p.y() - d / 2, d, d));
}

// The point list filled for a specimen of n points, best of three.
double pointListFill(int n)
{
    buildDocument(0);
    addSpecimen(uniaxialTest(), curvePoints(n));
    TUniaxialCompressionDetailDialog dialog(nullptr);
    dialog.resize(900, 700);
    dialog.Setup(0);
    const double elapsed = best([&] { dialog.FillPointList(); });
    GetDefaultDataManager()->Clear();
    return elapsed;
}

void BM_StrainStressDiagram(benchmark::State& state)
{
    buildDocument(0);
    const auto points = curvePoints(kPoints);
    addSpecimen(uniaxialTest(), points);

    // Shown at its own size, so that the picture is as large as a user sees
    // it (unshown, the image control keeps a few pixels).
    TUniaxialCompressionDetailDialog dialog(nullptr);
    dialog.resize(1074, 702);
    dialog.show();
    settle();
    dialog.Setup(0);
    const QSize size = pictureSize(dialog);
    if (size.width() < 300)
        std::printf("strain-stress picture only %d x %d pixels\n", size.width(), size.height());

    double ratio = 0;
    double repaintRatio = 0;
    double selectMs = 0;
    for (auto _ : state) {
        const double window = best([&] { dialog.DrawDiagram(); });
        const double plain = best([&] {
            QPixmap picture(size);
            plainFigure(picture, points, 15.0, 280.0);
        });
        // The picture alone drawn again from the recorded diagram, as at a
        // resize.
        const double repaint = best([&] { dialog.GraphPanelResize(); });
        // A whole selection: the point list and the diagram.
        const double select = best([&] { dialog.DataListSelectCell(dialog.DataList->FixedRows()); });
        ratio = plain > 0 ? window / plain : 0;
        repaintRatio = plain > 0 ? repaint / plain : 0;
        selectMs = select * 1000.0;
        state.counters["window_ms"] = window * 1000.0;
        state.counters["repaint_ms"] = repaint * 1000.0;
        state.counters["plain_ms"] = plain * 1000.0;
        state.counters["select_ms"] = selectMs;
        state.counters["picture_w"] = size.width();
        state.counters["picture_h"] = size.height();
    }
    GetDefaultDataManager()->Clear();
    const double small = pointListFill(kPoints / 10);
    const double large = pointListFill(kPoints);
    std::printf("strain-stress point list fill, 10,000 points: %.2f ms, %.3f us per cell; 10,000 / 1,000 points: "
                "%.2f; whole selection (list and diagram) %.2f ms\n",
                large * 1000.0, large * 1e6 / (2.0 * kPoints), small > 0 ? large / small : 0.0, selectMs);
    std::printf("target strain-stress picture repaint, 10,000 points, window / plain QPainter: %.2f (at most 3.00) "
                "%s\n",
                repaintRatio, repaintRatio <= 3.0 ? "ok" : "over");
    std::printf("target strain-stress diagram, 10,000 points, window / plain QPainter: %.2f (at most 3.00) %s\n", ratio,
                ratio <= 3.0 ? "ok" : "over");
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
