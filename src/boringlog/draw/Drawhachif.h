#pragma once
// Hatches drawn into rectangles through quarn::TDrawIF with their own
// clipping: the patterns of one hatch entry of the hatch data set, the three
// built-in ground hatches (embankment, topsoil, waste), a fill with the hatch
// colour, a border line, the admixture symbols and the weathering lines.
// Every pattern line is cut to the current clip rectangle and every closed
// shape that does not lie wholly inside it is left out, so that nothing
// spills out of a layer and the back-ends never see invisible primitives.
//
// Pattern lengths are pattern units: a length becomes value x scale, a
// position origin + value x scale, both truncated toward zero.
//
// The hatch data come from user-editable, mergeable files, so any value may
// arrive. A scaled step of 0 or less draws one column, row or line; a
// "refer" to a code already being drawn, or more than 16 deep, draws nothing;
// a scale that is not finite or not above 0 is not taken. Nothing is
// reported and nothing is thrown.
//
// The drawer points at its drawing interface and hatch data without owning
// them; the caller keeps them alive while it draws.

#include "foundation/Boringhachdata.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quarn {
class TDrawIF;
}

namespace quarn::draw {

struct TDrawRect;

// Eleven admixture flags (indexes 0 to 10); see DrawAdmixtures.
class TAdmixtureFlags {
public:
    static constexpr int Count = 11;
    bool& operator[](int index) { return flags[size_t(index)]; }
    bool operator[](int index) const { return flags[size_t(index)]; }
    void Clear() { flags.fill(false); }
    bool Any() const;

    std::array<bool, Count> flags{};
};

// One built-in admixture symbol: its commands in symbol units around (0, 0),
// y downward, and how its copies are laid out along the bands.
class THachSymbol {
public:
    void Set(int32_t step, int32_t repeatCount, int32_t repeatDx, int32_t repeatDy, int32_t startOffset,
             int32_t spacing);
    void AddPolyline(const std::vector<std::array<int32_t, 2>>& points);
    void AddCircle(int32_t x, int32_t y, int32_t size, bool fill);
    void AddTriangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill);
    void AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void AddSlantLine();

    int32_t step = 0;        // symbol units between positions, negative = leftward
    int32_t repeatDx = 0;    // symbol units between the copies of a group
    int32_t repeatDy = 0;    // also the offset of the outer lines of a triple line
    int32_t startOffset = 0; // drawing units, not scaled
    int32_t repeatCount = 1; // copies per group
    int32_t spacing = 0;     // its share of the gap between bands
    THachPattern pattern;
};

// The seventeen built-in symbols, built once on first use and only read
// afterwards: sparse indexes 0 to 9, dense indexes 1 to 6 and 10 (the other
// dense slots are empty).
struct THachSymbolTable {
    std::array<THachSymbol, 10> sparse;
    std::array<THachSymbol, 11> dense;
};
const THachSymbolTable& HachSymbols();

class TDrawHachIF {
public:
    TDrawHachIF();
    TDrawHachIF(const TDrawHachIF&) = delete;
    TDrawHachIF& operator=(const TDrawHachIF&) = delete;

    void SetTarget(TDrawIF* drawIF, const THachCategories* categories);
    void SetScale(double value);
    double GetScale() const { return scale; }

    // The entry's hatch into the rectangle. With fill, colour 0 stands for
    // the entry's own colour; neither 0 nor 0xFFFFFF is ever filled. The
    // brush is left at 0 so that filled shapes are black.
    void DrawHatch(const THachEntry& entry, const TDrawRect& rect, bool fill, int32_t color);
    void DrawEmbankment(const TDrawRect& rect, bool unused = false);
    void DrawTopsoil(const TDrawRect& rect, bool unused = false);
    // The vertical line at the rectangle's left edge; the region stays.
    void DrawLeftBorder(const TDrawRect& rect);
    // The symbols of every set flag over the rectangle: sparse 0 to 9, then
    // dense 1 to 6 and 10, each in diagonal bands falling to the left.
    void DrawAdmixtures(const TAdmixtureFlags& dense, const TAdmixtureFlags& sparse, const TDrawRect& rect);
    // Saw-tooth lines for grade 1 to 4 (weathered, weak, middle, strong);
    // nothing for 0.
    void DrawWeathering(int32_t grade, const TDrawRect& rect);

    // 0: weathering lines around the middle; non-zero: spread to the edges.
    int32_t spreadWeathering = 0;

private:
    struct TRect {
        int64_t left = 0, top = 0, right = 0, bottom = 0;
    };

    void SetCategory(int32_t codeType);
    void SetRegion(const TDrawRect& rect);
    void DrawEntry(const THachEntry& entry);
    void DrawPattern(const THachPattern& pattern);
    // How far below its origin a cell of the pattern can draw (at least 0).
    int64_t CellBottomReach(const THachPattern& pattern) const;
    void DrawCell(int64_t cellX, int64_t cellY, const THachPattern& pattern);
    void PenMoveTo(int64_t x, int64_t y);
    void PenLineTo(int64_t x, int64_t y);
    void DrawVLines(const THachPattern& pattern);
    void DrawHLines(const THachPattern& pattern);
    void DrawSlantLines(const THachPattern& pattern);
    void DrawEmbankmentLines();
    void DrawTopsoilLine();
    void DrawWasteLines();
    void DirectLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2);

    int64_t DrawSingleSymbols(const THachSymbol& symbol, int64_t x0, int64_t y0, int64_t gap);
    int64_t DrawGroupedSymbols(const THachSymbol& symbol, int64_t x0, int64_t y0, int64_t gap);
    void DrawSymbol(int64_t x, int64_t y, const THachSymbol& symbol);
    void DrawSymbolGroup(int64_t x, int64_t y, const THachSymbol& symbol);
    void DrawWaveLine(int64_t x);

    // A length in pattern units as drawing units (truncated).
    int64_t Scaled(double value) const;
    // A step: 0 or less counts as 0.
    int64_t ScaledStep(int32_t value) const;

    const THachCategories* categories = nullptr;
    const THachEntries* category = nullptr;
    TDrawIF* drawIF = nullptr;
    double scale = 1.0;
    TRect region;
    TRect clip;
    int64_t currentX = 0;
    int64_t currentY = 0;
    bool penAtPoint = false;
    // Codes of the entries being drawn, outermost first, and how many entries
    // one hatch has drawn (a bound on fan-out through "refer").
    std::vector<int32_t> referChain;
    int entryBudget = 0;
};

} // namespace quarn::draw
