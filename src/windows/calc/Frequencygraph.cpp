/*
 * Counts a row's N values per class, chooses a vertical scale for the tallest stacked bar and
 * draws grid, ticks, bars and frame. The origin lies at the lower left of the plot, and y grows
 * downward, so heights are negative. The plot is 8800 wide and 3200 high. Later items cover
 * earlier ones, which is why the frame comes last.
 */
#include "windows/calc/Frequencygraph.h"

#include "calc/Representivenvaluedata.h"
#include "draw/Quarndrawif.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t rgb(int r, int g, int b)
{
    // Red sits in the lowest byte: rgb(149, 179, 215) is 0xD7B395. Nothing is masked, so each part
    // must lie in 0 to 255.
    return r | (g << 8) | (b << 16);
}

constexpr int32_t kGrid = rgb(128, 128, 128);
constexpr int32_t kBlack = rgb(0, 0, 0);
constexpr int32_t kAdopted = rgb(149, 179, 215);
constexpr int32_t kRejected = rgb(191, 191, 191);

} // namespace

TFrequencyAxis FrequencyAxisOf(int32_t peak)
{
    // A peak of 0 also lands here, so top is never 0 and can be divided by. In each fixed row,
    // tick and label step divide top evenly, so the drawing loops end exactly on it.
    if (peak <= 5)
        return {5, 1, 5};
    if (peak <= 10)
        return {10, 2, 5};
    if (peak <= 15)
        return {15, 1, 5};
    if (peak <= 20)
        return {20, 5, 10};
    if (peak <= 30)
        return {30, 5, 10};
    if (peak <= 50)
        return {50, 10, 10};
    if (peak <= 100)
        return {100, 10, 20};
    // Above 100 the top is the next power of ten: 250 has a logarithm of about 2.4, k goes from 2
    // to 3, and the axis is 1000 with ticks of 100 and labels of 200.
    const double l = std::log10(static_cast<double>(peak));
    int k = static_cast<int>(l);
    if (l - k > 0)
        ++k;
    // Rounded because pow may come out just below the whole number, and a plain cast would cut it.
    const auto top = static_cast<int32_t>(std::lround(std::pow(10.0, k)));
    return {top, top / 10, top / 5};
}

void DrawFrequencyGraph(quarn::TDrawIF& draw, calc::TRepresentiveNValueCalcData& row)
{
    const std::vector<int32_t> bounds = row.GetFrequencySteps();
    const int n = static_cast<int>(bounds.size());
    std::vector<int> adopted;
    std::vector<int> rejected;
    if (n > 0) {
        row.CountFrequencies(adopted);
        row.CountRejectedFrequencies(rejected);
    }
    // There is one slot more than there are bounds. Resizing fills missing slots with 0, so the
    // loops can index both lists up to n.
    adopted.resize(n + 1, 0);
    rejected.resize(n + 1, 0);
    int peak = 0;
    for (int i = 0; i <= n; ++i)
        peak = std::max(peak, adopted[i] + rejected[i]);
    const TFrequencyAxis axis = FrequencyAxisOf(peak);

    draw.SelectDevice(2, -1);
    draw.SetPaperSize(10000, 4400);
    draw.BeginDraw();
    draw.SetOrigin(800, 3800);
    draw.SetFontAngle(90);
    draw.TextOut(-700, -1600, 18, QStringLiteral("個数"));
    draw.SetFontAngle(0);
    draw.TextOut(4500, 500, 18, QStringLiteral("N値"));
    draw.SetFontSize(9);
    draw.TextOut(0, 0, 10, QStringLiteral("0"));
    // Without bounds there are no classes to divide the width into.
    const double w = n > 0 ? 8800.0 / n : 0.0;
    for (int i = 1; i <= n; ++i)
        draw.TextOut(static_cast<int32_t>(i * w), 0, 10, QString::number(bounds[i - 1]));
    // Units per count: a top of 20 gives 160, so a count of 7 is 1120 high.
    const double s = 3200.0 / axis.top;
    draw.SetPenColor(kGrid);
    for (int32_t k = 0; k <= axis.top; k += axis.label) {
        const auto y = static_cast<int32_t>(-k * s);
        draw.TextOut(-150, y, 20, QString::number(k));
        draw.TextOut(8950, y, 17, QString::number(k));
        draw.HorzLine(0, y, 8800);
    }
    draw.SetPenColor(kBlack);
    for (int32_t k = 0; k <= axis.top; k += axis.tick) {
        const auto y = static_cast<int32_t>(-k * s);
        draw.HorzLine(0, y, -100);
        draw.HorzLine(8800, y, 100);
    }
    if (n > 0) {
        // Half the bar's width. With 5 bounds w is 1760 and h is 528, so the first bar runs from
        // 352 to 1408.
        const auto h = static_cast<int32_t>(0.3 * w);
        draw.SetPenColor(kAdopted);
        draw.SetBrushColor(kAdopted);
        for (int i = 1; i <= n + 1; ++i) {
            if (adopted[i - 1] <= 0)
                continue;
            const auto x = static_cast<int32_t>((i - 0.5) * w);
            draw.FillRect({x - h, static_cast<int32_t>(-adopted[i - 1] * s), x + h, 0});
        }
        draw.SetPenColor(kRejected);
        draw.SetBrushColor(kRejected);
        bool anyRejected = false;
        for (int i = 1; i <= n + 1; ++i) {
            if (rejected[i - 1] <= 0)
                continue;
            anyRejected = true;
            const auto x = static_cast<int32_t>((i - 0.5) * w);
            // The rejected bar starts where the adopted one ends, which is 0 when nothing was
            // adopted.
            const auto b = static_cast<int32_t>(-adopted[i - 1] * s);
            draw.FillRect({x - h, static_cast<int32_t>(b - rejected[i - 1] * s), x + h, b});
        }
        if (anyRejected) {
            draw.FillRect({5400, 400, 5900, 600});
            draw.TextOut(6100, 500, 17, QStringLiteral("棄却"));
        }
    }
    draw.SetPenColor(kBlack);
    draw.VertLine(0, 0, -3200);
    draw.HorzLine(0, 0, 8800);
    draw.VertLine(8800, 0, -3200);
    draw.EndDraw();
}
