// Filling a large grid and painting it once must grow with the number of
// rows, not faster: no model reset, layout or repaint per written cell. The
// 10,000-row figures over the 1,000-row ones should stay near 10.

#include "grid/Advstringgrid.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {

void fillAndPaint(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        TAdvStringGrid grid;
        grid.resize(1000, 700);
        grid.show();
        grid.SetColCount(12);
        grid.SetFixedRows(1);
        grid.SetRowCount(rows + 1);
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c < 12; ++c)
                grid.SetCells(c, r, QString::number(r * 12 + c));
            if (r % 10 == 5) {
                grid.MergeCells(2, r, 3, 1);
                grid.SetColors(1, r, 0x00FFFF);
            }
        }
        const QPixmap picture = grid.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
    state.SetItemsProcessed(state.iterations() * rows * 12);
}

} // namespace

BENCHMARK(fillAndPaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
