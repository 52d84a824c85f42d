#include "boringlog/draw/Drawhachif.h"

#include "boringlog/draw/Drawtrunc.h"
#include "draw/Quarndrawbase.h"
#include "draw/Quarndrawif.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarn::draw {

namespace {

// How deep "refer" may chain, and how many entries one hatch may draw in
// all: a file whose entries refer to each other many times over would
// otherwise multiply its work at every level.
constexpr size_t kMaxReferDepth = 16;
constexpr int kEntryBudget = 1024;
// Slanted lines of one call. A steep "slant" can make the lines almost
// horizontal and their number grow with the slant; beyond this many they are
// closer than a drawing unit.
constexpr int64_t kMaxSlantLines = 1 << 16;

int32_t toInt(int64_t value)
{
    return ClampToInt32(value);
}

// Smallest k >= 0 with start + k * step > bound (step > 0).
int64_t stepsBeyond(int64_t start, int64_t step, int64_t bound)
{
    if (start > bound)
        return 0;
    return (bound - start) / step + 1;
}

} // namespace

bool TAdmixtureFlags::Any() const
{
    return std::any_of(flags.begin(), flags.end(), [](bool f) { return f; });
}

TDrawHachIF::TDrawHachIF()
{
    HachSymbols();
}

void TDrawHachIF::SetTarget(TDrawIF* target, const THachCategories* set)
{
    drawIF = target;
    categories = set;
}

void TDrawHachIF::SetScale(double value)
{
    // A stored "hach_size" of 0, a negative or a broken one would stop every
    // loop from advancing: the previous scale stays.
    if (std::isfinite(value) && value > 0.0)
        scale = value;
}

int64_t TDrawHachIF::Scaled(double value) const
{
    return TruncToInt(value * scale);
}

int64_t TDrawHachIF::ScaledStep(int32_t value) const
{
    // Signed steps of the hatch file would run the tiling loops away from
    // their end: a step of 0 or less draws once.
    return std::max<int64_t>(0, Scaled(value));
}

void TDrawHachIF::SetCategory(int32_t codeType)
{
    category = categories ? categories->GetCategory(codeType) : nullptr;
}

void TDrawHachIF::SetRegion(const TDrawRect& rect)
{
    region = TRect{rect.left, rect.top, rect.right, rect.bottom};
    clip = region;
}

void TDrawHachIF::PenMoveTo(int64_t x, int64_t y)
{
    currentX = x;
    currentY = y;
    penAtPoint = false;
}

void TDrawHachIF::PenLineTo(int64_t x, int64_t y)
{
    struct P {
        int64_t x, y;
    };
    P p1{currentX, currentY}, p2{x, y};
    bool reversed = false;
    if (currentX > x) {
        std::swap(p1, p2);
        reversed = true;
    }
    currentX = x;
    currentY = y;
    if (!drawIF)
        return;
    if (p2.x <= clip.left || p1.x >= clip.right || (p1.y <= clip.top && p2.y <= clip.top) ||
        (p1.y >= clip.bottom && p2.y >= clip.bottom))
        return;
    if (p1.x == p2.x && p1.y == p2.y)
        return;

    bool startCut = !penAtPoint;
    bool endCut = false;
    // A moved point is the start of the segment when it is P1 and the
    // segment is not reversed, or P2 and it is.
    const auto moved = [&](bool isP1) {
        if (isP1 != reversed)
            startCut = true;
        else
            endCut = true;
    };
    const auto lerp = [](int64_t a, int64_t b, int64_t num, int64_t den) {
        return static_cast<int64_t>(TruncToInt(a + static_cast<double>(b - a) * num / den));
    };
    if (p1.x < clip.left) {
        p1.y = lerp(p1.y, p2.y, clip.left - p1.x, p2.x - p1.x);
        p1.x = clip.left;
        moved(true);
    }
    if (p2.x > clip.right) {
        p2.y = lerp(p2.y, p1.y, clip.right - p2.x, p1.x - p2.x);
        p2.x = clip.right;
        moved(false);
    }
    // The cut at the sides can bring both ends above the top or below the
    // bottom at equal heights: such a segment is outside, and interpolating
    // over it would divide by zero.
    if ((p1.y <= clip.top && p2.y <= clip.top) || (p1.y >= clip.bottom && p2.y >= clip.bottom))
        return;
    if (p2.y < p1.y) {
        std::swap(p1, p2);
        reversed = !reversed;
    }
    if (p1.y < clip.top) {
        p1.x = lerp(p1.x, p2.x, clip.top - p1.y, p2.y - p1.y);
        p1.y = clip.top;
        moved(true);
    }
    if (p2.y > clip.bottom) {
        p2.x = lerp(p2.x, p1.x, clip.bottom - p2.y, p1.y - p2.y);
        p2.y = clip.bottom;
        moved(false);
    }
    if (reversed)
        std::swap(p1, p2);
    if (startCut)
        drawIF->MoveTo(toInt(p1.x), toInt(p1.y));
    drawIF->LineTo(toInt(p2.x), toInt(p2.y));
    penAtPoint = !endCut;
}

void TDrawHachIF::DrawCell(int64_t cellX, int64_t cellY, const THachPattern& pattern)
{
    const double s = scale;
    for (const THachPatternCommand& c : pattern.commands) {
        const auto& a = c.parameters;
        const auto posX = [&] { return static_cast<int64_t>(TruncToInt(cellX + a[0] * s)); };
        const auto posY = [&] { return static_cast<int64_t>(TruncToInt(cellY + a[1] * s)); };
        switch (c.kind) {
        case hckMove:
            PenMoveTo(posX(), posY());
            break;
        case hckLine:
            PenLineTo(posX(), posY());
            break;
        case hckCircle: {
            const int64_t x = posX(), y = posY(), r = Scaled(a[2]);
            if (x - r >= clip.left && x + r <= clip.right && y - r >= clip.top && y + r <= clip.bottom) {
                penAtPoint = false;
                if (drawIF)
                    drawIF->Circle(toInt(x), toInt(y), toInt(r), a[3] != 0);
            }
            break;
        }
        case hckTriangle: {
            int64_t x = posX();
            const int64_t y = posY();
            int64_t w = Scaled(a[2]);
            const int64_t h = Scaled(a[3]);
            if (w < 0) {
                w = -w;
                x -= w;
            }
            const bool fitsX = x >= clip.left && x + w <= clip.right;
            const bool fitsY =
                h > 0 ? (y - h >= clip.top && y <= clip.bottom) : (y >= clip.top && y - h <= clip.bottom);
            if (fitsX && fitsY) {
                penAtPoint = false;
                if (drawIF)
                    drawIF->Triangle(toInt(x), toInt(y), toInt(w), toInt(h), a[4] != 0);
            }
            break;
        }
        case hckRectangle: {
            int64_t x = posX(), y = posY();
            int64_t w = Scaled(a[2]), h = Scaled(a[3]);
            if (w < 0) {
                w = -w;
                x -= w;
            }
            if (h < 0) {
                h = -h;
                y -= h;
            }
            if (x >= clip.left && x + w <= clip.right && y >= clip.top && y + h <= clip.bottom) {
                penAtPoint = false;
                if (drawIF)
                    drawIF->Rectangle(toInt(x), toInt(y), toInt(w), toInt(h), a[4] != 0);
            }
            break;
        }
        default:
            break; // line families act only alone in a pattern
        }
    }
}

void TDrawHachIF::DrawPattern(const THachPattern& pattern)
{
    if (pattern.commands.empty())
        return;
    if (pattern.commands.size() == 1) {
        switch (pattern.commands.front().kind) {
        case hckVLine:
            DrawVLines(pattern);
            return;
        case hckHLine:
            DrawHLines(pattern);
            return;
        case hckSLine:
            DrawSlantLines(pattern);
            return;
        default:
            break;
        }
    }
    int64_t rowY = TruncToInt(clip.top + pattern.offsetY * scale);
    int64_t rowX = TruncToInt(clip.left + pattern.offsetX * scale);
    const int64_t stepX = ScaledStep(pattern.moveX);
    const int64_t stepY = ScaledStep(pattern.moveY);
    const int64_t shift = Scaled(pattern.slide);

    // Rows whose cells lie wholly above the region (a far negative offset in
    // the file) would each be clipped away cell by cell; they are passed
    // over in one move along the lattice.
    const int64_t reach = CellBottomReach(pattern);
    if (stepY > 0 && rowY + reach < clip.top) {
        const int64_t k = (clip.top - reach - rowY + stepY - 1) / stepY;
        rowY += k * stepY;
        rowX += k * shift;
    }
    // The cells of row k lie on rowX0 + k * shift + j * stepX. A row begins
    // at the first of its lattice points not more than one step left of the
    // region's left edge, so that cells cut by the edge are drawn and the work
    // per row does not grow with the distance from the origin. The first row
    // keeps its own start unless that lies further left.
    const auto latticeStart = [&](int64_t x) -> int64_t {
        const int64_t bound = clip.left - stepX;
        if (x >= bound)
            return x - ((x - bound) / stepX) * stepX;
        return x + ((bound - x + stepX - 1) / stepX) * stepX;
    };
    int64_t firstX = (stepX > 0 && rowX < clip.left - stepX) ? latticeStart(rowX) : rowX;
    while (rowY < clip.bottom) {
        for (int64_t x = firstX; x < clip.right; x += stepX) {
            penAtPoint = false;
            DrawCell(x, rowY, pattern);
            if (stepX == 0)
                break;
        }
        if (stepY == 0)
            break;
        rowY += stepY;
        rowX += shift;
        firstX = stepX > 0 ? latticeStart(rowX) : rowX;
    }
}

int64_t TDrawHachIF::CellBottomReach(const THachPattern& pattern) const
{
    int64_t reach = 0;
    for (const THachPatternCommand& c : pattern.commands) {
        const auto& a = c.parameters;
        int64_t low = 0;
        switch (c.kind) {
        case hckMove:
        case hckLine:
            low = Scaled(a[1]);
            break;
        case hckCircle:
            low = Scaled(a[1]) + std::abs(Scaled(a[2]));
            break;
        case hckTriangle:
        case hckRectangle:
            low = Scaled(a[1]) + std::abs(Scaled(a[3]));
            break;
        default:
            continue;
        }
        reach = std::max(reach, low);
    }
    return reach;
}

void TDrawHachIF::DrawVLines(const THachPattern& pattern)
{
    const int64_t step = ScaledStep(pattern.moveX);
    const int64_t inset = Scaled(pattern.commands.front().parameters[0]);
    const int64_t y1 = clip.top + inset, y2 = clip.bottom - inset;
    if (y2 <= y1)
        return;
    int64_t x = TruncToInt(clip.left + pattern.offsetX * scale);
    if (step > 0 && x < clip.left - step)
        x += ((clip.left - step - x) / step) * step;
    for (; x < clip.right; x += step) {
        PenMoveTo(x, y1);
        PenLineTo(x, y2);
        if (step == 0)
            break;
    }
}

void TDrawHachIF::DrawHLines(const THachPattern& pattern)
{
    const int64_t step = ScaledStep(pattern.moveY);
    const int64_t inset = Scaled(pattern.commands.front().parameters[0]);
    const int64_t x1 = clip.left + inset, x2 = clip.right - inset;
    if (x2 <= x1)
        return;
    int64_t y = TruncToInt(clip.top + pattern.offsetY * scale);
    if (step > 0 && y < clip.top - step)
        y += ((clip.top - step - y) / step) * step;
    for (; y < clip.bottom; y += step) {
        PenMoveTo(x1, y);
        PenLineTo(x2, y);
        if (step == 0)
            break;
    }
}

void TDrawHachIF::DrawSlantLines(const THachPattern& pattern)
{
    const auto& a = pattern.commands.front().parameters;
    const int64_t start = TruncToInt(pattern.offsetX * scale);
    const int64_t step = ScaledStep(pattern.moveX);
    const int64_t dx = Scaled(a[0]), dy = Scaled(a[1]);
    clip = TRect{region.left + dx, region.top + dy, region.right - dx, region.bottom - dy};
    if (clip.right > clip.left) {
        const int64_t top = clip.top, bottom = clip.bottom;
        const int64_t run = (bottom - top) * static_cast<int64_t>(a[2]) / 100;
        int64_t lines = 0;
        // Lines wholly outside the narrowed region would be rejected one by
        // one; a start far from the region skips them along the lattice.
        if (a[2] > 0) {
            int64_t x = start;
            if (step > 0)
                x += stepsBeyond(start + run, step, clip.left) * step;
            for (; x < clip.right && lines < kMaxSlantLines; x += step, ++lines) {
                PenMoveTo(x, top);
                PenLineTo(x + run, bottom);
                if (step == 0)
                    break;
            }
            if (step > 0) {
                x = start + run - step;
                // Going left: skip lines whose left end is still right of the region.
                if (x - run >= clip.right)
                    x -= ((x - run - clip.right) / step + 1) * step;
                for (lines = 0; x > clip.left && lines < kMaxSlantLines; x -= step, ++lines) {
                    PenMoveTo(x, bottom);
                    PenLineTo(x - run, top);
                }
            }
        } else {
            int64_t x = start;
            if (step > 0)
                x += stepsBeyond(start, step, clip.left) * step;
            bool once = false;
            for (; x < clip.right && lines < kMaxSlantLines; x += step, ++lines) {
                PenMoveTo(x, top);
                PenLineTo(x + run, bottom);
                if (step == 0) {
                    once = true;
                    break;
                }
            }
            if (!once && step > 0) {
                x += run;
                if (x - run <= clip.left)
                    x += stepsBeyond(x - run, step, clip.left) * step;
                for (lines = 0; x < clip.right && lines < kMaxSlantLines; x += step, ++lines) {
                    PenMoveTo(x, bottom);
                    PenLineTo(x - run, top);
                }
            }
        }
    }
    clip = region;
}

void TDrawHachIF::DirectLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    if (!drawIF)
        return;
    drawIF->MoveTo(toInt(x1), toInt(y1));
    drawIF->LineTo(toInt(x2), toInt(y2));
}

void TDrawHachIF::DrawEmbankmentLines()
{
    const int64_t f = Scaled(50.0);
    const TRect& r = region;
    DirectLine(r.right - f, r.top, r.left, r.bottom);
    DirectLine(r.right, r.top, r.left + f, r.bottom);
}

void TDrawHachIF::DrawTopsoilLine()
{
    DirectLine(region.right, region.top, region.left, region.bottom);
}

void TDrawHachIF::DrawWasteLines()
{
    const int64_t f = Scaled(50.0);
    const TRect& r = region;
    DirectLine(r.right - f, r.top, r.left, r.bottom);
    DirectLine(r.right, r.top, r.left + f, r.bottom);
    DirectLine(r.left, r.top, r.right - f, r.bottom);
    DirectLine(r.left + f, r.top, r.right, r.bottom);
}

void TDrawHachIF::DrawEmbankment(const TDrawRect& rect, bool)
{
    SetRegion(rect);
    DrawEmbankmentLines();
}

void TDrawHachIF::DrawTopsoil(const TDrawRect& rect, bool)
{
    SetRegion(rect);
    DrawTopsoilLine();
}

void TDrawHachIF::DrawLeftBorder(const TDrawRect& rect)
{
    if (drawIF)
        drawIF->VertLine(rect.left, rect.top, ClampToInt32(static_cast<int64_t>(rect.bottom) - rect.top));
}

void TDrawHachIF::DrawEntry(const THachEntry& entry)
{
    switch (entry.GetSpecialKind()) {
    case hskFill:
        DrawEmbankmentLines();
        return;
    case hskTopsoil:
        DrawTopsoilLine();
        return;
    case hskWaste:
        DrawWasteLines();
        return;
    default:
        break;
    }
    if (--entryBudget < 0)
        return;
    referChain.push_back(entry.code);
    for (const THachPattern& pattern : entry.patterns) {
        if (!pattern.refer) {
            DrawPattern(pattern);
            continue;
        }
        // A refer back to a code on the chain would never end.
        if (!category || referChain.size() >= kMaxReferDepth ||
            std::find(referChain.begin(), referChain.end(), pattern.referCode) != referChain.end())
            continue;
        for (const THachEntry& referred : *category) {
            if (referred.code == pattern.referCode)
                DrawEntry(referred);
        }
    }
    referChain.pop_back();
}

void TDrawHachIF::DrawHatch(const THachEntry& entry, const TDrawRect& rect, bool fill, int32_t color)
{
    SetCategory(entry.codeType);
    SetRegion(rect);
    if (!drawIF)
        return;
    if (fill) {
        if (color == 0 && entry.hasColor)
            color = entry.color;
        if (color != 0 && color != 0xFFFFFF) {
            drawIF->SetBrushColor(color);
            drawIF->FillRect(rect);
        }
    }
    drawIF->SetBrushColor(0);
    referChain.clear();
    entryBudget = kEntryBudget;
    DrawEntry(entry);
}

} // namespace quarn::draw
