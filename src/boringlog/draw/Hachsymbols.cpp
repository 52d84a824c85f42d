// The admixture symbols drawn over a layer's hatch and the saw-tooth lines of
// its weathering grade.

#include "boringlog/draw/Drawhachif.h"

#include "boringlog/draw/Drawtrunc.h"
#include "draw/Quarndrawbase.h"
#include "draw/Quarndrawif.h"

namespace quarn::draw {

// The pattern is not touched, so a symbol's numbers and its shapes can be set independently.
// Lengths are in pattern units that the drawing methods multiply by scale, except startOffset,
// which is added as it stands.
void THachSymbol::Set(int32_t stepValue, int32_t count, int32_t dx, int32_t dy, int32_t offset, int32_t space)
{
    step = stepValue;
    repeatCount = count;
    repeatDx = dx;
    repeatDy = dy;
    startOffset = offset;
    spacing = space;
}

// The first point becomes a move and the others lines, so shapes added one after another to the
// same pattern stay separate. An empty list adds nothing.
void THachSymbol::AddPolyline(const std::vector<std::array<int32_t, 2>>& points)
{
    for (size_t i = 0; i < points.size(); ++i) {
        THachPatternCommand c(i == 0 ? int32_t(hckMove) : int32_t(hckLine));
        c.parameters[0] = points[i][0];
        c.parameters[1] = points[i][1];
        pattern.AddCommand(c);
    }
}

void THachSymbol::AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    AddPolyline({{x1, y1}, {x2, y2}});
}

void THachSymbol::AddCircle(int32_t x, int32_t y, int32_t size, bool fill)
{
    THachPatternCommand c{int32_t(hckCircle)};
    // The fill flag sits in the fourth parameter for a circle but in the fifth for a triangle,
    // which needs the fourth for its height.
    c.parameters = {x, y, size, fill ? 1 : 0, 0};
    pattern.AddCommand(c);
}

void THachSymbol::AddTriangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill)
{
    THachPatternCommand c{int32_t(hckTriangle)};
    c.parameters = {x, y, width, height, fill ? 1 : 0};
    pattern.AddCommand(c);
}

// Carries no coordinates. As the first command of a pattern it makes the band methods draw
// full-width slanted lines from the region's own size instead of repeating a cell.
void THachSymbol::AddSlantLine()
{
    pattern.AddCommand(THachPatternCommand(int32_t(hckSLine)));
}

namespace {

// The index in each table is the index of the flag that selects the symbol in DrawAdmixtures.
// Steps are zero or negative because a band runs from the right edge to the left and ends only on
// reaching it; a positive step would march away from that edge.
THachSymbolTable buildSymbolTable()
{
    const std::vector<std::array<int32_t, 2>> pebble{
        {0, 0},    {1, -6},   {5, -13}, {12, -21}, {20, -26}, {28, -31}, {35, -33}, {44, -34}, {50, -31}, {53, -26},
        {53, -20}, {49, -13}, {45, -7}, {39, -1},  {29, 4},   {19, 7},   {10, 8},   {2, 6},    {0, 0}};
    const std::vector<std::array<int32_t, 2>> wave{{0, 0},  {3, -5}, {7, -9},  {11, -11}, {18, -11}, {24, -7}, {29, -2},
                                                   {32, 3}, {37, 8}, {41, 10}, {51, 10},  {56, 7},   {61, 0}};
    const std::vector<std::array<int32_t, 2>> arch{{-13, 7},  {-19, -9}, {-20, -24}, {-17, -34}, {-10, -41},
                                                   {-4, -44}, {0, -45},  {4, -44},   {10, -41},  {17, -34},
                                                   {20, -24}, {19, -9},  {13, 7}};
    THachSymbolTable t;
    auto& s = t.sparse;
    s[0].Set(-59, 1, 0, 0, 50, 70);
    s[0].AddPolyline(pebble);
    s[1].Set(-40, 1, 0, 0, 40, 50);
    s[1].AddCircle(0, 0, 15, true);
    s[2].Set(-41, 1, 0, 0, 32, 40);
    s[2].AddCircle(0, 0, 8, true);
    s[3].Set(-100, 1, 0, 0, 40, 50);
    s[3].AddLine(0, 0, -80, 64);
    s[4].Set(0, 1, 0, 0, 40, 60);
    s[4].AddSlantLine();
    s[5].Set(-54, 1, 0, 0, 40, 50);
    s[5].AddLine(0, 0, 0, 30);
    s[5].AddLine(20, 0, 20, 30);
    s[6].Set(-62, 1, 0, 0, 50, 70);
    s[6].AddPolyline(wave);
    s[7].Set(-80, 1, 0, 0, 80, 100);
    s[7].AddPolyline(arch);
    s[7].AddCircle(0, 0, 15, true);
    // No shapes: this entry draws nothing, but when selected it still moves the next symbol down
    // by 5 and adds 20 to the common spacing.
    s[8].Set(0, 1, 0, 0, 5, 20);
    s[9].Set(-59, 1, 0, 0, 50, 60);
    s[9].AddTriangle(0, 0, 50, 43, false);

    auto& d = t.dense;
    d[1].Set(-40, 3, 30, 37, 200, 220);
    d[1].AddCircle(0, 0, 15, false);
    d[2].Set(-41, 3, 38, 23, 100, 120);
    d[2].AddCircle(0, 0, 8, true);
    d[3].Set(-100, 3, 18, 24, 90, 110);
    d[3].AddLine(0, 0, -80, 64);
    // The 42 is not a repeat here: DrawGroupedSymbols takes it as the distance of the two outer
    // lines from the middle one.
    d[4].Set(0, 1, 0, 42, 120, 150);
    d[4].AddSlantLine();
    d[5].Set(-54, 2, 50, 10, 45, 60);
    d[5].AddLine(0, 0, 0, 30);
    d[5].AddLine(20, 0, 20, 30);
    d[6].Set(-62, 3, 23, 45, 60, 80);
    d[6].AddPolyline(wave);
    d[10].Set(-54, 2, 50, 10, 45, 60);
    d[10].AddLine(0, 0, -10, 30);
    d[10].AddLine(20, 0, 30, 30);
    return t;
}

// The entries of the dense table filled above. An entry missing from this list would be neither
// counted in the spacing nor drawn.
constexpr int kDenseIndexes[] = {1, 2, 3, 4, 5, 6, 10};

bool startsWithSlantLine(const THachSymbol& symbol)
{
    return symbol.pattern.GetCommandCount() > 0 && symbol.pattern.GetCommand(0).kind == hckSLine;
}

} // namespace

const THachSymbolTable& HachSymbols()
{
    // Built on first use and only read afterwards: every drawing runs on the
    // user-interface thread, and a function-local static is built once even
    // if that ever changes.
    static const THachSymbolTable table = buildSymbolTable();
    return table;
}

void TDrawHachIF::DrawSymbol(int64_t x, int64_t y, const THachSymbol& symbol)
{
    // Drops the pen state left by the previous symbol before the pattern starts at a new origin.
    penAtPoint = false;
    DrawCell(x, y, symbol.pattern);
}

void TDrawHachIF::DrawSymbolGroup(int64_t x, int64_t y, const THachSymbol& symbol)
{
    // Each copy is offset from the one before, so three copies with offsets 30 and 37 at scale 1
    // stand at (0, 0), (30, 37) and (60, 74). The position is truncated after each copy, and the
    // parameters are copies, so the caller's band position is unaffected.
    for (int32_t i = 0; i < symbol.repeatCount; ++i) {
        DrawSymbol(x, y, symbol);
        x = TruncToInt(x + symbol.repeatDx * scale);
        y = TruncToInt(y + symbol.repeatDy * scale);
    }
    if (drawIF)
        drawIF->SetPenColor(0);
}

// Fills the region with parallel bands falling from x0 to the left edge, and returns the y from
// which the next kind of symbol starts. The first band lies startOffset below y0 and the result as
// far again below that: with an offset of 50 the band starts at y0 + 50 and the next kind at y0 +
// 100.
int64_t TDrawHachIF::DrawSingleSymbols(const THachSymbol& symbol, int64_t x0, int64_t y0, int64_t gap)
{
    if (symbol.pattern.commands.empty())
        return y0 + symbol.startOffset;
    int64_t bandY = y0 + symbol.startOffset;
    // A band falls by 0.8 of the region's width: 800 for a width of 1000.
    const int64_t drop = TruncToInt((clip.right - clip.left) * 0.8);
    // A band advance of 0 (a narrow region at a tiny scale) would repeat the
    // same band for ever.
    const int64_t advance = drop + gap;
    if (startsWithSlantLine(symbol)) {
        for (int64_t y = bandY; y < clip.bottom; y += advance) {
            PenMoveTo(x0, y);
            PenLineTo(clip.left, y + drop);
            if (advance <= 0)
                break;
        }
    } else {
        const int64_t stepX = TruncToInt(symbol.step * scale);
        // The same slope of 0.8 for single symbols: a step of 40 to the left goes 32 down. The
        // step is negative, hence the sign.
        const double rise = -stepX * 0.8;
        int64_t x = x0, y = bandY, n = 0;
        // Stopping at the first symbol below the bottom loses no later band, since the next one
        // starts drop + gap under the start of this one, lower than its left end.
        while (y < clip.bottom) {
            DrawSymbol(x, y, symbol);
            x += stepX;
            // A step of 0 would stay at the same place: the band ends.
            if (x <= clip.left || stepX == 0) {
                if (advance <= 0)
                    break;
                x = x0;
                n = 0;
                bandY += advance;
                y = bandY;
            } else {
                ++n;
                // Computed from the start of the band, so truncation does not add up: with a rise
                // of 32.8 the second step lies 65 below the start, not 64.
                y = TruncToInt(bandY + n * rise);
            }
        }
    }
    return y0 + 2 * int64_t(symbol.startOffset);
}

// Works like DrawSingleSymbols with a group at each place, or three parallel lines for a slanted
// line. A step that truncates to 0 ends the whole loop after one group, not just the band.
int64_t TDrawHachIF::DrawGroupedSymbols(const THachSymbol& symbol, int64_t x0, int64_t y0, int64_t gap)
{
    if (symbol.pattern.commands.empty())
        return y0 + symbol.startOffset;
    int64_t bandY = y0 + symbol.startOffset;
    const int64_t drop = TruncToInt((clip.right - clip.left) * 0.8);
    const int64_t advance = drop + gap;
    if (startsWithSlantLine(symbol)) {
        const double o = symbol.repeatDy * scale;
        for (int64_t y = bandY; y < clip.bottom; y += advance) {
            PenMoveTo(x0, TruncToInt(y - o));
            PenLineTo(clip.left, TruncToInt(y + drop - o));
            PenMoveTo(x0, y);
            PenLineTo(clip.left, y + drop);
            PenMoveTo(x0, TruncToInt(y + o));
            PenLineTo(clip.left, TruncToInt(y + drop + o));
            if (advance <= 0)
                break;
        }
    } else {
        const int64_t stepX = TruncToInt(symbol.step * scale);
        const double rise = -stepX * 0.8;
        int64_t x = x0, y = bandY, n = 0;
        while (y < clip.bottom) {
            DrawSymbolGroup(x, y, symbol);
            if (stepX == 0)
                break;
            x += stepX;
            if (x <= clip.left) {
                if (advance <= 0)
                    break;
                x = x0;
                n = 0;
                bandY += advance;
                y = bandY;
            } else {
                ++n;
                y = TruncToInt(bandY + n * rise);
            }
        }
    }
    return y0 + 2 * int64_t(symbol.startOffset);
}

void TDrawHachIF::DrawAdmixtures(const TAdmixtureFlags& dense, const TAdmixtureFlags& sparse, const TDrawRect& rect)
{
    SetRegion(rect);
    const THachSymbolTable& table = HachSymbols();
    // All selected kinds share one gap, the sum of their spacings plus 100, so their bands repeat
    // at the same interval and keep their distance down the region. Sparse kinds 0 and 1 give 100
    // + 70 + 50 = 220.
    int64_t total = 100;
    for (int i = 0; i < 10; ++i) {
        if (sparse[i])
            total += table.sparse[size_t(i)].spacing;
    }
    for (int i : kDenseIndexes) {
        if (dense[i])
            total += table.dense[size_t(i)].spacing;
    }
    const int64_t gap = TruncToInt(scale * total);
    const int64_t x0 = TruncToInt(clip.right - 5.0 * scale);
    // Each call hands back the start for the next kind. With kinds 0 and 1 at scale 1, the first
    // bands begin 55 and 145 below the top.
    int64_t y = TruncToInt(clip.top + 5.0 * scale);
    for (int i = 0; i < 10; ++i) {
        if (sparse[i])
            y = DrawSingleSymbols(table.sparse[size_t(i)], x0, y, gap);
    }
    for (int i : kDenseIndexes) {
        if (dense[i])
            y = DrawGroupedSymbols(table.dense[size_t(i)], x0, y, gap);
    }
}

// Long strokes go 250 down and 50 to the left, short ones 100 down and back to x, all times scale.
// The last stroke may end below clip.bottom.
void TDrawHachIF::DrawWaveLine(int64_t x)
{
    PenMoveTo(x, clip.top);
    int64_t y = clip.top;
    const int64_t back = TruncToInt(x - 50.0 * scale);
    bool longStroke = true;
    while (y < clip.bottom) {
        // A stroke too short to move at this scale would never reach the
        // bottom.
        const int64_t next = TruncToInt(y + (longStroke ? 250.0 : 100.0) * scale);
        if (next == y)
            break;
        y = next;
        PenLineTo(longStroke ? back : x, y);
        longStroke = !longStroke;
    }
}

void TDrawHachIF::DrawWeathering(int32_t grade, const TDrawRect& rect)
{
    if (grade == 0)
        return;
    SetRegion(rect);
    int64_t cx = (region.left + region.right) / 2;
    int64_t d;
    if (spreadWeathering == 0) {
        // Grade 2 draws only the centre line, so its distance is not used.
        d = grade == 4 ? TruncToInt(100.0 * scale) : grade == 2 ? 0 : TruncToInt(50.0 * scale);
    } else {
        // Spread over the width, shifted right because the teeth reach 50 to the left of their
        // line. In a region 1000 wide at scale 1 the outer lines stand at 80 and 960, and the
        // teeth of the left one reach 30.
        cx = TruncToInt(cx + 20.0 * scale);
        d = TruncToInt((region.right - region.left) / 2 - 60.0 * scale);
    }
    if (grade == 2) {
        DrawWaveLine(cx);
    } else if (grade == 4) {
        DrawWaveLine(cx - d);
        DrawWaveLine(cx);
        DrawWaveLine(cx + d);
    } else {
        DrawWaveLine(cx - d);
        DrawWaveLine(cx + d);
    }
}

} // namespace quarn::draw
