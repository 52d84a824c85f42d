/*
 * Turns a static table of ground classes into a hatch set, one entry for each row.
 * MakeDefaultHachSet walks the table from top to bottom and numbers the members of a drawing
 * family as it meets them. It hands family and number to patternsOf, which builds the tiles from
 * small command helpers, and appends the finished entry to the category of the row's code type.
 * The order of the rows is therefore part of the result: it sets both the place of an entry in its
 * category and the variant of its pattern. Nothing is kept between calls.
 */
#include "Hatchsetentries.h"

#include <QHash>
#include <initializer_list>
#include <vector>

namespace {

// ---------------------------------------------------------------- patterns
// Tile patterns in pattern units. Every motif is built from the eight
// commands; members of one family share a motif and differ in spacing or in
// one extra mark, so that every entry looks different.

THachPatternCommand command(int32_t kind, std::initializer_list<int32_t> values)
{
    THachPatternCommand c(kind);
    // The position in the list is the position in parameters, so the helpers below fix the layout
    // of each command. No length is compared here; the longest lists in use, those of triangle and
    // rectangle, hold five values, and parameters must have room for whatever a helper passes.
    size_t i = 0;
    for (int32_t v : values)
        c.parameters[i++] = v;
    return c;
}

THachPatternCommand mv(int32_t x, int32_t y) { return command(hckMove, {x, y}); }
// A stroke begins with mv and goes on with one or more ln, so a motif that is appended to another
// has to open with its own mv; otherwise its first line would belong to the stroke before it.
THachPatternCommand ln(int32_t x, int32_t y) { return command(hckLine, {x, y}); }
// Parameters are plain integers, so the fill flag travels as 1 or 0 in the last place: the fourth
// value here, the fifth for triangle and rectangle.
THachPatternCommand circle(int32_t x, int32_t y, int32_t size, bool fill) { return command(hckCircle, {x, y, size, fill ? 1 : 0}); }
THachPatternCommand triangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill) { return command(hckTriangle, {x, y, w, h, fill ? 1 : 0}); }
THachPatternCommand rectangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill) { return command(hckRectangle, {x, y, w, h, fill ? 1 : 0}); }
THachPatternCommand vline(int32_t d) { return command(hckVLine, {d}); }
THachPatternCommand hline(int32_t d) { return command(hckHLine, {d}); }
THachPatternCommand sline(int32_t dx, int32_t dy, int32_t slant) { return command(hckSLine, {dx, dy, slant}); }

using Commands = std::vector<THachPatternCommand>;
using Patterns = std::vector<THachPattern>;

// The first five values go straight into the pattern. In beds only moveY is set, in columns and
// slants only moveX, while a tile with a motif sets both. For many motifs slide is half of moveX,
// as in 40 and 20 for gravel; some families widen moveX with the variant and leave slide fixed.
THachPattern tile(int32_t offsetX, int32_t offsetY, int32_t moveX, int32_t moveY, int32_t slide, const Commands& commands)
{
    THachPattern p;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
    p.moveX = moveX;
    p.moveY = moveY;
    p.slide = slide;
    // AddCommand is called in list order, which keeps each mv in front of the ln commands that
    // depend on it.
    for (const auto& c : commands)
        p.AddCommand(c);
    return p;
}

// Lines over the whole area.
THachPattern beds(int32_t offsetY, int32_t step) { return tile(0, offsetY, 0, step, 0, {hline(0)}); }
// The line itself stands at 0 and offsetX carries its position, so a caller moves the whole series
// with one number. In the same way beds(4, 8) puts lines at 4, 12, 20 and so on.
THachPattern columns(int32_t offsetX, int32_t step) { return tile(offsetX, 0, step, 0, 0, {vline(0)}); }
THachPattern slants(int32_t offsetX, int32_t step, int32_t slant) { return tile(offsetX, 0, step, 0, 0, {sline(0, 0, slant)}); }

// One stroke through three points, inside a box of 8 by 8 units whose corner is (x, y). The cross
// and the saltire fill the same size of box, so the rock families built on them can use the same
// tile height of 14.
Commands vMark(int32_t x, int32_t y) { return {mv(x, y), ln(x + 4, y + 8), ln(x + 8, y)}; }
// Two separate strokes that meet at (x + 4, y + 4); the second mv lifts the pen between them.
Commands cross(int32_t x, int32_t y) { return {mv(x + 4, y), ln(x + 4, y + 8), mv(x, y + 4), ln(x + 8, y + 4)}; }
Commands saltire(int32_t x, int32_t y) { return {mv(x, y), ln(x + 8, y + 8), mv(x + 8, y), ln(x, y + 8)}; }

// Joins two motifs, the commands of a first. A bare braced list cannot be an operand of + or of
// ?:, which is why the callers write Commands{...} there.
Commands operator+(Commands a, const Commands& b)
{
    // The left side is taken by value, so a is an object of its own: the caller's list is not
    // altered, and even adding a list to itself would not insert from the vector that is growing.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The one extra mark by which members of a family may differ.
Commands extraMark(int which, int32_t x, int32_t y)
{
    // Values outside 1 to 3 give an empty list, which adds nothing to the motif. Families that
    // pass v / 3 or v / 4 use 0 for their unmarked first members; those that pass the quotient
    // plus 1 carry a mark from the first member on.
    switch (which) {
    case 1:
        return {circle(x, y, 1, true)};
    case 2:
        // A level stroke six units long with (x, y) at its middle, so that it is centred on the
        // same point as the two circles.
        return {mv(x - 3, y), ln(x + 3, y)};
    case 3:
        return {circle(x, y, 2, false)};
    default:
        return {};
    }
}

// Chooses the motif of a row. The numeric values serve only as keys for counting members, so the
// order of the names does not affect the patterns. A new name needs its own case in patternsOf, or
// its entries end up without a pattern.
enum class Family {
    None,  // special ground: drawn by the program itself
    Gravel,
    GravellySoil,
    SandyGravel,
    Sand,
    SandySoil,
    Silt,
    Clay,
    CohesiveSoil,
    OrganicSoil,
    VolcanicCohesiveSoil,
    HighlyOrganicSoil,
    VolcanicAsh,
    Stone,
    CoarseClasticRock,
    SandRock,
    MudRock,
    CarbonateRock,
    Chert,
    Coal,
    VolcanicRock,
    PlutonicRock,
    HypabyssalRock,
    DikeRock,
    Vein,
    PyroclasticMaterial,
    Deposit,
    PyroclasticFlowDeposit,
    PyroclasticFallDeposit,
    Lava,
    PyroclasticRock,
    LowGradeMetamorphic,
    GreenRock,
    Hornfels,
    Schist,
    Gneiss,
    Marble,
};

// Gives the tiles for member v of a family, where v counts from 0 in table order. Families with a
// single row ignore v. The others derive spacing, size, fill or the extra mark from it, and the
// formulas only tell a limited number of members apart, so check the range of v before adding rows
// to a family.
Patterns patternsOf(Family family, int v)
{
    switch (family) {
    case Family::None:
        // An empty list still leads to an entry with name, symbol and code, only without patterns.
        // The four rows that use this family thus need no variants.
        return {};
    case Family::Gravel:
        // The three gravel families share the same spacing of 40 by 30 and are told apart by their
        // circles alone: two open ones here, one open with two small filled ones, or one open with
        // three.
        return {tile(0, 0, 40, 30, 20, {circle(10, 10, 6, false), circle(28, 20, 4, false)})};
    case Family::GravellySoil:
        return {tile(0, 0, 40, 30, 20, {circle(10, 10, 5, false), circle(30, 22, 1, true), circle(24, 8, 1, true)})};
    case Family::SandyGravel:
        return {tile(0, 0, 40, 30, 20,
                     {circle(10, 10, 6, false), circle(26, 6, 1, true), circle(32, 22, 1, true), circle(18, 24, 1, true)})};
    case Family::Sand:
        return {tile(0, 0, 16, 12, 8, {circle(4, 4, 1, true)})};
    case Family::SandySoil:
        return {tile(0, 0, 20, 16, 10, {circle(4, 4, 1, true), mv(10, 10), ln(16, 10)})};
    case Family::Silt:
        return {tile(0, 0, 24, 12, 12, {mv(2, 6), ln(14, 6), circle(20, 6, 1, true)})};
    case Family::Clay:
        return {beds(4, 8)};
    case Family::CohesiveSoil:
        return {beds(6, 12), tile(0, 12, 24, 12, 12, {mv(6, 0), ln(18, 0)})};
    case Family::OrganicSoil:
        // The bed lines and the motif both repeat every 16 units, so they keep their distance: the
        // line lies at 14 and the stroke stays between 4 and 10. The other families that lay a
        // motif between beds rely on such matching steps too, and changing one number alone would
        // let the motif drift across the lines.
        return {beds(14, 16), tile(0, 0, 20, 16, 10, {mv(6, 10), ln(10, 4), ln(14, 10)})};
    case Family::VolcanicCohesiveSoil:
        return {beds(14, 16), tile(0, 0, 24, 16, 12, {triangle(8, 4, 8, 6, false)})};
    case Family::HighlyOrganicSoil:
        return {tile(0, 0, 20, 16, 10, {mv(4, 12), ln(8, 4), mv(8, 12), ln(8, 2), mv(12, 12), ln(8, 4)})};
    case Family::VolcanicAsh:
        return {tile(0, 0, 16, 14, 8, vMark(4, 4))};
    case Family::Stone:
        return {tile(0, 0, 60, 40, 30, {circle(20, 20, 12, false)})};
    case Family::CoarseClasticRock:
        // Both members have the same spacing, so the shapes must tell them apart. Conglomerate
        // comes first in the table and gets circles; breccia follows and gets triangles.
        return {beds(22, 24), tile(0, 0, 32, 24, 16,
                                   v == 0 ? Commands{circle(10, 10, 5, false), circle(24, 14, 3, false)}
                                          : Commands{triangle(6, 6, 10, 8, false), triangle(20, 12, 8, 6, false)})};
    case Family::SandRock:
        // The dots repeat every 8 units against 16 for the beds, which gives two rows of dots to a
        // bed. The mark comes round again at v = 4, but the spacing does not: v = 0 has 12 and no
        // mark, v = 4 has 20 and no mark.
        return {beds(15, 16), tile(0, 0, 12 + 2 * v, 8, 6 + v, Commands{circle(4, 4, 1, true)} + extraMark(v % 4, 9, 4))};
    case Family::MudRock:
        // The dash keeps to the middle between two bed lines while the step grows. For v = 1 the
        // step is 10, the lines lie at 4 and 14, and the dash is at 8 + 1 = 9.
        return {beds(4, 8 + 2 * v), tile(0, 0, 24, 8 + 2 * v, 12, {mv(6, 8 + v), ln(18, 8 + v)})};
    case Family::CarbonateRock:
        // The upright stroke is as long as the bed step, 12, so it reaches from one bed line to
        // the next; change the two together. The second member adds a slanting stroke that stays
        // inside the 24 by 12 block.
        return {beds(0, 12), tile(0, 0, 24, 12, 12, Commands{mv(0, 0), ln(0, 12)} + (v == 1 ? Commands{mv(4, 10), ln(20, 2)} : Commands{}))};
    case Family::Chert:
        return {beds(0, 12), tile(0, 0, 16, 12, 8, {triangle(4, 3, 8, 6, true)})};
    case Family::Coal:
        return {tile(0, 0, 24, 12, 12, {rectangle(2, 2, 12, 6, true)})};
    case Family::VolcanicRock:
        // Remainder and quotient work as two digits: three spacings times no mark or one of three
        // marks give 12 different members. The ten rows use v = 0 to 9; v = 7, for example, has
        // spacing 16 + 2 * 1 = 18 and mark 2. At v = 12 the mark is empty again and the pattern
        // would equal the first.
        return {tile(0, 0, 16 + 2 * (v % 3), 14, 8, vMark(2, 2) + extraMark(v / 3, 12, 4))};
    case Family::PlutonicRock:
        // The same scheme with four spacings, enough for 16 members. The last of the eleven rows
        // has v = 10, which gives spacing 20 and mark 2.
        return {tile(0, 0, 16 + 2 * (v % 4), 14, 8, cross(2, 2) + extraMark(v / 4, 13, 6))};
    case Family::HypabyssalRock:
        return {tile(0, 0, 16 + 2 * (v % 3), 14, 8, saltire(2, 2) + extraMark(v / 3, 13, 6))};
    case Family::DikeRock:
        return {slants(0, 12 + 4 * v, 40), tile(0, 0, 24, 20, 12, cross(8, 6))};
    case Family::Vein:
        return {slants(0, 20 + 4 * v, 30), tile(4, 4, 20, 16, 10, Commands{mv(0, 0), ln(8, 0)} + extraMark(v + 1, 12, 8))};
    case Family::PyroclasticMaterial:
        // Three things change at once: v = 2 gives spacing 28 and an open circle of size 3, v = 3
        // gives spacing 30 and a filled one of size 4.
        return {tile(0, 0, 24 + 2 * v, 20, 12, {triangle(4, 4, 8, 6, false), circle(18, 14, 1 + v, v % 2 == 1)})};
    case Family::Deposit:
        // Nine rows use up the three spacings with each of the three marks. For v = 5 the spacing
        // is 28 + 2 * 2 = 32 and the mark is 5 / 3 + 1 = 2, the stroke.
        return {tile(0, 0, 28 + 2 * (v % 3), 20, 14,
                     Commands{circle(8, 8, 3, false), circle(20, 14, 1, true)} + extraMark(v / 3 + 1, 20, 4))};
    case Family::PyroclasticFlowDeposit:
        return {tile(0, 0, 20 + 2 * v, 16, 10, vMark(2, 2) + Commands{circle(15, 12, 1, true)})};
    case Family::PyroclasticFallDeposit:
        return {beds(14, 16), tile(0, 0, 18 + 2 * v, 16, 9, {triangle(4, 3, 6, 5, v % 2 == 1)})};
    case Family::Lava:
        // Columns and motif take the same horizontal step, so both expressions must change
        // together. The first four members carry a rectangle and the next four a circle: v = 5 has
        // step 22 and a circle. That makes eight distinct members, the number of lava rows; v = 8
        // would repeat v = 4.
        return {columns(0, 20 + 2 * (v % 4)),
                tile(0, 0, 20 + 2 * (v % 4), 16, 10,
                     v / 4 == 0 ? Commands{rectangle(5, 4, 10, 6, false)} : Commands{circle(10, 8, 3, false)})};
    case Family::PyroclasticRock:
        // Fill follows the parity of v and so goes along with the spacing; it is the mark that
        // separates v from v + 4. For v = 5 the step is 22, the triangle is open and the mark is 5
        // / 4 + 1 = 2.
        return {beds(18, 20), tile(0, 0, 20 + 2 * (v % 4), 20, 10,
                                   Commands{triangle(4, 4, 8, 6, v % 2 == 0)} + extraMark(v / 4 + 1, 16, 12))};
    case Family::LowGradeMetamorphic:
        return {slants(0, 8 + 4 * v, 15), beds(0, 24)};
    case Family::GreenRock:
        // The spacing stays at 16 for both members; the slant value, 25 or 35, and the size of the
        // dot, 1 or 2, make the difference.
        return {slants(0, 16, 25 + 10 * v), tile(0, 0, 16, 16, 8, {circle(8, 8, 1 + v, true)})};
    case Family::Hornfels:
        return {tile(0, 0, 18, 14, 9, cross(2, 2) + Commands{circle(14, 10, 1, true)})};
    case Family::Schist:
        return {tile(0, 0, 16 + 2 * v, 10, 8, {mv(0, 8), ln(10, 2)})};
    case Family::Gneiss:
        // The step of the beds and the height of the tile are the same expression, 10 for the
        // first member and 14 for the second, which keeps the bent stroke at the same distance
        // from its line.
        return {beds(0, 10 + 4 * v), tile(0, 2, 20, 10 + 4 * v, 10, {mv(2, 4), ln(8, 2), ln(14, 4)})};
    case Family::Marble:
        return {beds(0, 12), slants(0, 24, 50)};
    }
    // Reached only by a value that is no named family, since each name returns inside the switch.
    // Without a default label there, compilers can warn when a new name has no case.
    return {};
}

// ---------------------------------------------------------------- entries

struct Row {
    // Selects the category that receives the entry, and is also stored in the entry. The table
    // uses 1, 2 and 3; the result of GetCategory is dereferenced directly, so a row needs a type
    // that has a category.
    int32_t codeType;
    // Tells rows apart where the name does not: the two Fill rows agree in names and symbol and
    // differ only here.
    int32_t code;
    // The three texts are string literals, so the pointers stay valid for the whole run and the
    // row owns nothing.
    const char16_t* japanese;
    const char16_t* english;
    const char16_t* symbol;
    // Together with the row's place among the rows of the same family this decides the pattern. A
    // row put in front of others of its family moves each of them on by one variant, so their
    // patterns change although their own rows do not; adding at the end of a family leaves the
    // earlier ones alone.
    Family family;
    // Blue stands in the high byte: 0xA0F0FF for sand is red FF, green F0 and blue A0.
    int32_t color;    // COLORREF (0x00BBGGRR); 0xFFFFFF: none of its own
    int32_t arrange;  // THachArrange
};

// This is also the value of pure white, so a row cannot ask for white as a colour of its own.
constexpr int32_t kNone = 0xFFFFFF;

// Soil codes of the built-in soil classification and the waste code, then
// the rock classes of the version-200 conversion table (code type 1: rock,
// 2: form, 3: metamorphic rock) in the table's order. Where the table gives
// one code to several rock classes, the first one named keeps the code; the
// two soil rows of the table (531111000, 532100000) and the rock classes
// without a code (999999999) have no entry of their own.
const Row kRows[] = {
    // rock: soils
    {1, 531111000, u"礫", u"Gravel", u"G", Family::Gravel, 0x8CC8F0, haNone},
    {1, 531100000, u"礫質土", u"Gravelly soil", u"GF", Family::GravellySoil, 0x9CD2F0, haGravely},
    {1, 531120000, u"砂礫", u"Sandy gravel", u"SG", Family::SandyGravel, 0x96DCF5, haSandy},
    {1, 531211000, u"砂", u"Sand", u"S", Family::Sand, 0xA0F0FF, haNone},
    {1, 531200000, u"砂質土", u"Sandy soil", u"SF", Family::SandySoil, 0xB4F0FA, haSandy},
    {1, 532110000, u"シルト", u"Silt", u"M", Family::Silt, 0xC8E6DC, haNone},
    {1, 532120000, u"粘土", u"Clay", u"C", Family::Clay, 0xE6D2BE, haNone},
    {1, 532100000, u"粘性土", u"Cohesive soil", u"Cs", Family::CohesiveSoil, 0xDCDCC8, haNone},
    {1, 532200000, u"有機質土", u"Organic soil", u"O", Family::OrganicSoil, 0x8CA0B4, haNone},
    {1, 532300000, u"火山灰質粘性土", u"Volcanic cohesive soil", u"V", Family::VolcanicCohesiveSoil, 0xA0BED2, haTuffecious},
    {1, 533100000, u"高有機質土", u"Highly organic soil", u"Pt", Family::HighlyOrganicSoil, 0x6E8296, haNone},
    {1, 540120000, u"火山灰", u"Volcanic ash", u"Va", Family::VolcanicAsh, 0xC8C8C8, haNone},
    {1, 510000000, u"石", u"Stone", u"Sn", Family::Stone, kNone, haNone},
    {1, 534000000, u"廃棄物", u"Waste", u"Wa", Family::None, kNone, haNone},
    // rock: rock classes of code type 1
    {1, 111101002, u"礫岩", u"Conglomerate", u"Cg", Family::CoarseClasticRock, kNone, haNone},
    {1, 111200002, u"砂岩", u"Sandstone", u"Ss", Family::SandRock, kNone, haNone},
    {1, 111400002, u"シルト岩", u"Siltstone", u"Si", Family::MudRock, kNone, haNone},
    {1, 111300002, u"泥岩", u"Mudstone", u"Ms", Family::MudRock, kNone, haNone},
    {1, 111300012, u"頁岩", u"Shale", u"Sh", Family::MudRock, kNone, haNone},
    {1, 111102002, u"角礫岩", u"Breccia", u"Br", Family::CoarseClasticRock, kNone, haNone},
    {1, 199100001, u"砂質岩", u"Arenaceous rock", u"Ar", Family::SandRock, kNone, haNone},
    {1, 199100002, u"アルコース", u"Arkose", u"Ak", Family::SandRock, kNone, haNone},
    {1, 114200002, u"ワッケ", u"Wacke", u"Wk", Family::SandRock, kNone, haNone},
    {1, 199100003, u"グレイワッケ", u"Greywacke", u"Gw", Family::SandRock, kNone, haNone},
    {1, 199100004, u"泥質岩", u"Argillaceous rock", u"Ag", Family::MudRock, kNone, haNone},
    {1, 121100002, u"石灰岩", u"Limestone", u"Ls", Family::CarbonateRock, kNone, haNone},
    {1, 121500002, u"ドロマイト", u"Dolomite", u"Do", Family::CarbonateRock, kNone, haNone},
    {1, 131000002, u"チャート", u"Chert", u"Ch", Family::Chert, kNone, haNone},
    {1, 172300002, u"石炭", u"Coal", u"Co", Family::Coal, kNone, haNone},
    {1, 221151000, u"玄武岩", u"Basalt", u"Ba", Family::VolcanicRock, kNone, haNone},
    {1, 221225300, u"粗面玄武岩", u"Trachybasalt", u"Tb", Family::VolcanicRock, kNone, haNone},
    {1, 221174000, u"ベイサナイト", u"Basanite", u"Bs", Family::VolcanicRock, kNone, haNone},
    {1, 221141000, u"安山岩", u"Andesite", u"An", Family::VolcanicRock, kNone, haNone},
    {1, 221225500, u"粗面安山岩", u"Trachyandesite", u"Ta", Family::VolcanicRock, kNone, haNone},
    {1, 221227101, u"ネフェリナイト", u"Nephelinite", u"Ne", Family::VolcanicRock, kNone, haNone},
    {1, 221121000, u"デイサイト", u"Dacite", u"Da", Family::VolcanicRock, kNone, haNone},
    {1, 221135000, u"粗面岩", u"Trachyte", u"Tr", Family::VolcanicRock, kNone, haNone},
    {1, 221161000, u"フォノライト", u"Phonolite", u"Ph", Family::VolcanicRock, kNone, haNone},
    {1, 221112000, u"流紋岩", u"Rhyolite", u"Rh", Family::VolcanicRock, kNone, haNone},
    {1, 219125500, u"斑れい岩", u"Gabbro", u"Gb", Family::PlutonicRock, kNone, haNone},
    {1, 219111000, u"かんらん岩", u"Peridotite", u"Pd", Family::PlutonicRock, kNone, haNone},
    {1, 219112000, u"輝岩", u"Pyroxenite", u"Px", Family::PlutonicRock, kNone, haNone},
    {1, 219113000, u"角閃石岩", u"Hornblendite", u"Hb", Family::PlutonicRock, kNone, haNone},
    {1, 219111100, u"ダナイト", u"Dunite", u"Dn", Family::PlutonicRock, kNone, haNone},
    {1, 219124500, u"閃緑岩", u"Diorite", u"Di", Family::PlutonicRock, kNone, haNone},
    {1, 219124400, u"石英閃緑岩", u"Quartz diorite", u"Qd", Family::PlutonicRock, kNone, haNone},
    {1, 219122600, u"トーナル岩", u"Tonalite", u"To", Family::PlutonicRock, kNone, haNone},
    {1, 219122500, u"花崗閃緑岩", u"Granodiorite", u"Gd", Family::PlutonicRock, kNone, haNone},
    {1, 219122200, u"花崗岩", u"Granite", u"Gr", Family::PlutonicRock, kNone, haNone},
    {1, 219123500, u"閃長岩", u"Syenite", u"Sy", Family::PlutonicRock, kNone, haNone},
    {1, 219125503, u"ドレライト", u"Dolerite", u"Dl", Family::HypabyssalRock, kNone, haNone},
    {1, 299100008, u"ひん岩", u"Porphyrite", u"Po", Family::HypabyssalRock, kNone, haNone},
    {1, 299100002, u"石英斑岩", u"Quartz porphyry", u"Qp", Family::HypabyssalRock, kNone, haNone},
    {1, 299100003, u"花崗斑岩", u"Granite porphyry", u"Gp", Family::HypabyssalRock, kNone, haNone},
    {1, 299100004, u"文象斑岩", u"Granophyre", u"Gn", Family::HypabyssalRock, kNone, haNone},
    {1, 299100010, u"珪長岩", u"Felsite", u"Fe", Family::HypabyssalRock, kNone, haNone},
    {1, 299100005, u"アプライト", u"Aplite", u"Ap", Family::DikeRock, kNone, haNone},
    {1, 299100009, u"ペグマタイト", u"Pegmatite", u"Pg", Family::DikeRock, kNone, haNone},
    {1, 999030002, u"石英脈", u"Quartz vein", u"Qv", Family::Vein, kNone, haNone},
    {1, 999030005, u"方解石脈", u"Calcite vein", u"Cv", Family::Vein, kNone, haNone},
    {1, 999030003, u"沸石脈", u"Zeolite vein", u"Zv", Family::Vein, kNone, haNone},
    // form: rock classes of code type 2, then the man-made grounds
    {2, 210000000, u"火山砕屑物", u"Pyroclastic material", u"", Family::PyroclasticMaterial, kNone, haNone},
    {2, 221010400, u"火山礫", u"Lapilli", u"", Family::PyroclasticMaterial, kNone, haNone},
    {2, 221010500, u"火山岩塊", u"Volcanic block", u"", Family::PyroclasticMaterial, kNone, haNone},
    {2, 221016500, u"火山弾", u"Volcanic bomb", u"", Family::PyroclasticMaterial, kNone, haNone},
    {2, 599200004, u"崩積土", u"Colluvium", u"", Family::Deposit, kNone, haNone},
    {2, 111000000, u"崖錐堆積物", u"Talus deposit", u"", Family::Deposit, kNone, haNone},
    {2, 100000400, u"段丘堆積物", u"Terrace deposit", u"", Family::Deposit, kNone, haNone},
    {2, 126100000, u"河床堆積物", u"Riverbed deposit", u"", Family::Deposit, kNone, haNone},
    {2, 126300000, u"氾濫原堆積物", u"Floodplain deposit", u"", Family::Deposit, kNone, haNone},
    {2, 121000000, u"扇状地堆積物", u"Alluvial fan deposit", u"", Family::Deposit, kNone, haNone},
    {2, 128000000, u"湖成堆積物", u"Lacustrine deposit", u"", Family::Deposit, kNone, haNone},
    {2, 100064000, u"泥流堆積物", u"Mudflow deposit", u"", Family::Deposit, kNone, haNone},
    {2, 100063000, u"土石流堆積物", u"Debris flow deposit", u"", Family::Deposit, kNone, haNone},
    {2, 222100030, u"火砕流堆積物", u"Pyroclastic flow deposit", u"", Family::PyroclasticFlowDeposit, kNone, haNone},
    {2, 222100330, u"火山灰流堆積物", u"Ash flow deposit", u"", Family::PyroclasticFlowDeposit, kNone, haNone},
    {2, 222104030, u"軽石流堆積物", u"Pumice flow deposit", u"", Family::PyroclasticFlowDeposit, kNone, haNone},
    {2, 222105030, u"スコリア流堆積物", u"Scoria flow deposit", u"", Family::PyroclasticFlowDeposit, kNone, haNone},
    {2, 222103030, u"火山岩塊火山灰流堆積物", u"Block-and-ash flow deposit", u"", Family::PyroclasticFlowDeposit, kNone, haNone},
    {2, 221100010, u"火砕降下堆積物", u"Pyroclastic fall deposit", u"", Family::PyroclasticFallDeposit, kNone, haNone},
    {2, 221100310, u"火山灰降下堆積物", u"Ash fall deposit", u"", Family::PyroclasticFallDeposit, kNone, haNone},
    {2, 221104410, u"軽石降下堆積物", u"Pumice fall deposit", u"", Family::PyroclasticFallDeposit, kNone, haNone},
    {2, 221105410, u"スコリア降下堆積物", u"Scoria fall deposit", u"", Family::PyroclasticFallDeposit, kNone, haNone},
    {2, 240100030, u"ブロック溶岩", u"Block lava", u"", Family::Lava, kNone, haNone},
    {2, 240100020, u"アア溶岩", u"Aa lava", u"", Family::Lava, kNone, haNone},
    {2, 240100010, u"パホイホイ溶岩", u"Pahoehoe lava", u"", Family::Lava, kNone, haNone},
    {2, 240100034, u"溶岩ドーム", u"Lava dome", u"", Family::Lava, kNone, haNone},
    {2, 240200013, u"枕状溶岩", u"Pillow lava", u"", Family::Lava, kNone, haNone},
    {2, 240100003, u"溶岩ローブ", u"Lava lobe", u"", Family::Lava, kNone, haNone},
    {2, 240100035, u"流動角礫岩", u"Flow breccia", u"", Family::Lava, kNone, haNone},
    {2, 240100025, u"クリンカー", u"Clinker", u"", Family::Lava, kNone, haNone},
    {2, 220020000, u"火山砕屑岩", u"Pyroclastic rock", u"", Family::PyroclasticRock, kNone, haNone},
    {2, 221020300, u"凝灰岩", u"Tuff", u"Tf", Family::PyroclasticRock, kNone, haTuffecious},
    {2, 222020400, u"火山礫凝灰岩", u"Lapilli tuff", u"Lt", Family::PyroclasticRock, kNone, haTuffecious},
    {2, 221020400, u"火山礫岩", u"Lapillistone", u"", Family::PyroclasticRock, kNone, haNone},
    {2, 222020600, u"凝灰角礫岩", u"Tuff breccia", u"Tbr", Family::PyroclasticRock, kNone, haTuffecious},
    {2, 210020600, u"火山角礫岩", u"Volcanic breccia", u"Vb", Family::PyroclasticRock, kNone, haNone},
    {2, 220006000, u"アグロメレート", u"Agglomerate", u"", Family::PyroclasticRock, kNone, haNone},
    {2, 220035000, u"アグルチネート", u"Agglutinate", u"", Family::PyroclasticRock, kNone, haNone},
    {2, 221024300, u"軽石質凝灰岩", u"Pumice tuff", u"", Family::PyroclasticRock, kNone, haTuffecious},
    {2, 221025300, u"スコリア質凝灰岩", u"Scoria tuff", u"", Family::PyroclasticRock, kNone, haTuffecious},
    {2, 240210035, u"ハイアロクラスタイト", u"Hyaloclastite", u"", Family::PyroclasticRock, kNone, haNone},
    {2, 599200001, u"盛土・埋土", u"Fill", u"B", Family::None, kNone, haNone},
    {2, 599200002, u"盛土・埋土", u"Fill", u"B", Family::None, kNone, haNone},
    {2, 599200003, u"表土", u"Topsoil", u"Ts", Family::None, kNone, haNone},
    // mrock: rock classes of code type 3
    {3, 312010000, u"粘板岩", u"Slate", u"Sl", Family::LowGradeMetamorphic, kNone, haNone},
    {3, 312023000, u"緑色岩", u"Greenstone", u"Gs", Family::GreenRock, kNone, haNone},
    {3, 312140000, u"蛇紋岩", u"Serpentinite", u"Sp", Family::GreenRock, kNone, haNone},
    {3, 312030000, u"ホルンフェルス", u"Hornfels", u"Hf", Family::Hornfels, kNone, haNone},
    {3, 312020000, u"千枚岩", u"Phyllite", u"Phy", Family::LowGradeMetamorphic, kNone, haNone},
    {3, 311010000, u"泥質片岩", u"Pelitic schist", u"Psc", Family::Schist, kNone, haNone},
    {3, 312060000, u"黒色片岩", u"Black schist", u"Bsc", Family::Schist, kNone, haNone},
    {3, 312070000, u"緑色片岩", u"Green schist", u"Gsc", Family::Schist, kNone, haNone},
    {3, 312050000, u"石英片岩", u"Quartz schist", u"Qsc", Family::Schist, kNone, haNone},
    {3, 312080000, u"角閃岩", u"Amphibolite", u"Am", Family::Gneiss, kNone, haNone},
    {3, 311020000, u"片麻岩", u"Gneiss", u"Gns", Family::Gneiss, kNone, haNone},
    {3, 312120000, u"大理石", u"Marble", u"Mb", Family::Marble, kNone, haNone},
};

}  // namespace

// Builds a new set on each call. The flag is read only where the name is chosen, and the member
// counts start from zero each time, so both languages go through the same variants.
TBoringHachData MakeDefaultHachSet(bool english)
{
    TBoringHachData set;
    set.makerId = 1;  // the first edition
    QHash<int, int> variants;  // family -> members so far
    for (const Row& row : kRows) {
        THachEntry entry;
        // fromUtf16 is given no length and reads up to the terminating zero that the literal
        // brings with it.
        entry.name = QString::fromUtf16(english ? row.english : row.japanese);
        entry.symbol = QString::fromUtf16(row.symbol);
        entry.codeType = row.codeType;
        entry.code = row.code;
        entry.color = row.color;
        // The colour is copied even when it is kNone; this flag is what records that the row has
        // none of its own.
        entry.hasColor = row.color != kNone;
        entry.arrange = row.arrange;
        // The [] operator creates a missing count as 0, and the postfix ++ yields the count before
        // this row. The first sand rock therefore gets 0 and the next gets 1, even with rows of
        // other families between them.
        const int variant = variants[int(row.family)]++;
        // The returned list is a temporary that lives until the loop ends, so the reference p
        // stays valid. Patterns are added in the order patternsOf lists them, for most layered
        // grounds the bed lines before the motif.
        for (const THachPattern& p : patternsOf(row.family, variant))
            entry.AddPattern(p);
        // Appended only once the entry is complete, so a category holds its rows in table order.
        set.GetCategory(row.codeType)->push_back(entry);
    }
    return set;
}
