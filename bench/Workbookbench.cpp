// Writing a table into the workbook template and saving it: the cost must
// grow in step with the table. Target: a 10-column table of 10,000 rows takes
// about 10 times as long as one of 1,000 rows (the "ratio" counter stays near
// 10); a clearly larger ratio means a quadratic append or look-up in the XML
// model, the worksheet writer or the archive.

#include "sheet/Excelfile.h"
#include "sheet/Excelsheet.h"
#include "sheet/Quarnsheet.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const QString TemplatePath = QStringLiteral(PELORUM_SOURCE_DIR "/data/src.xlsx");

quarn::TSheetTable makeTable(int rows)
{
    quarn::TSheetTable table;
    table.SetColumnCount(10);
    table.SetRowCount(unsigned(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 10; ++c)
            table.GetCell(c, r).text =
                c == 0 ? QStringLiteral("粘性土 %1").arg(r) : QString::number(r * 0.5 + c, 'f', 2);
    for (int r = 0; r + 1 < rows; r += 50)
        table.MergeCells(1, r, 2, 2);
    return table;
}

// Seconds for one WriteTable and Save of the table.
double writeAndSave(const quarn::TSheetTable& table, const QString& target)
{
    const auto start = std::chrono::steady_clock::now();
    quarn::excel::TExcelFile package;
    if (!package.Open(TemplatePath) || !package.workbook.sheets.GetSheet(0)->WriteTable(table, nullptr) ||
        !package.Save(target))
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WorkbookTenThousandVersusThousandRows(benchmark::State& state)
{
    QTemporaryDir dir;
    const quarn::TSheetTable small = makeTable(1000);
    const quarn::TSheetTable large = makeTable(10000);
    double smallTotal = 0;
    double largeTotal = 0;
    for (auto _ : state) {
        const double a = writeAndSave(small, dir.filePath(QStringLiteral("small.xlsx")));
        const double b = writeAndSave(large, dir.filePath(QStringLiteral("large.xlsx")));
        if (a < 0 || b < 0) {
            state.SkipWithError("the template could not be written");
            return;
        }
        smallTotal += a;
        largeTotal += b;
    }
    state.counters["ratio"] = smallTotal > 0 ? largeTotal / smallTotal : 0;
    state.counters["rows1000_ms"] = 1000 * smallTotal / double(state.iterations());
    state.counters["rows10000_ms"] = 1000 * largeTotal / double(state.iterations());
}
BENCHMARK(BM_WorkbookTenThousandVersusThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
