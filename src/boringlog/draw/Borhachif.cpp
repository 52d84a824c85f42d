/*
 * Draws the hatch of a layer by looking up an entry for its codes and then laying admixture
 * symbols and weathering lines over it. DrawLayer turns the depths into a band and hands the whole
 * band or its two halves to DrawRockClass, which finds the entry and calls DrawRockOverlays where
 * the rock code supplied it. ComposeAdmixtures reads the symbols back out of the code's digits.
 * The three band rectangles are members reused for each layer: SetWidth sets their sides, the draw
 * calls their top and bottom.
 */
#include "boringlog/draw/Borhachif.h"

#include "boringlog/Hachcorrection.h"
#include "boringlog/Rocksoil.h"

namespace quarn::draw {

namespace {

constexpr int32_t kFillForm = 599200001;
constexpr int32_t kBuriedForm = 599200002;
constexpr int32_t kTopsoilForm = 599200003;

bool isManMadeForm(int32_t form)
{
    return form == kFillForm || form == kBuriedForm || form == kTopsoilForm;
}

bool hasCode(int32_t code)
{
    return !IsNoValue(code) && code != 0;
}

} // namespace

void SplitTwoRockNames(const QString& name, QString& first, QString& second)
{
    static const QString separators = QStringLiteral("・･-,，、");
    first.clear();
    second.clear();
    int piece = 0;
    for (const QChar ch : name) {
        if (separators.contains(ch)) {
            if (++piece > 1)
                return;
            continue;
        }
        (piece == 0 ? first : second).append(ch);
    }
}

namespace {

// Half-open range of code / 100. Each spans whole tens, because the last digit of that quotient is
// the grain grade and must not affect the match. index follows the units digits of the soil code,
// 1 for 礫 and 2 for 砂.
struct TCodeRange {
    int32_t from;
    int32_t below;
    bool dense;
    int index;
};

// Hundreds of a code that name one more admixture.
constexpr TCodeRange kHundredsRanges[] = {
    {5311120, 5311130, false, 2}, {5311140, 5311150, false, 2}, {5311210, 5311230, true, 2},
    {5311320, 5311330, false, 2}, {5311330, 5311340, true, 2},  {5312120, 5312130, false, 1},
    {5312140, 5312150, false, 1}, {5312200, 5312300, true, 1},  {5312320, 5312330, false, 1},
    {5312330, 5312340, true, 1},
};

} // namespace

TBorHachIF::TBorHachIF() : drawer(std::make_shared<TDrawHachIF>()) {}

TBorHachIF::~TBorHachIF()
{
    codeList.clear();
    drawer.reset();
}

// A null correction is accepted, but DrawRockClass then returns false for each layer. The pointer
// is kept, so the table must outlive the drawing.
void TBorHachIF::SetDrawIF(TDrawIF* drawIF, THachCorrection* correction)
{
    drawer->SetTarget(drawIF, correction ? correction->GetHatchSet() : nullptr);
    hatchCorrection = correction;
}

void TBorHachIF::SetScale(double value)
{
    drawer->SetScale(value);
}

void TBorHachIF::SetCodeList(const std::vector<int32_t>& list)
{
    codeList = list;
}

void TBorHachIF::SetSpreadWeathering(int32_t value)
{
    drawer->spreadWeathering = value;
}

// Must run before DrawLayer, since the default width is not carried into the bands. With an odd
// width the right half gets the extra unit: 601 gives 0 to 300 and 300 to 601.
void TBorHachIF::SetWidth(int32_t w)
{
    width = w;
    band.left = 0;
    band.right = w;
    leftBand.left = 0;
    leftBand.right = w / 2;
    rightBand.left = w / 2;
    rightBand.right = w;
}

void TBorHachIF::SetDepthDivisor(int32_t divisor)
{
    depthDivisor = divisor;
}

void TBorHachIF::SetColorFill(bool fill)
{
    colorFill = fill;
}

bool TBorHachIF::DrawLayer(TRockSoil& record, const TDepth& top, const TDepth& bottom, int32_t color)
{
    // GetRock(0) of a record without parts would append one.
    if (record.GetRockCount() == 0)
        return false;
    TRockSoilPart& part = record.GetRock(0);
    // A depth without value holds the marker -2147483640: as a band it would
    // reach kilometres up and be tiled cell by cell.
    if (top.IsNoValue() || bottom.IsNoValue() || bottom.GetRawValue() <= top.GetRawValue() || depthDivisor <= 0)
        return false;
    // Adjoining layers divide the same raw depth by the same divisor, so the bottom of one equals
    // the top of the next and no gap opens between them.
    band.top = top.GetRawValue() / depthDivisor;
    band.bottom = bottom.GetRawValue() / depthDivisor;

    const int classes = part.GetRockClassCount();
    if (classes == 0)
        return false;
    switch (part.Kind) {
    case 1:
        return DrawRockClass(part.GetRockClass(0), record.Name, band, color);
    case 2:
    case 3: {
        leftBand.top = rightBand.top = band.top;
        leftBand.bottom = rightBand.bottom = band.bottom;
        QString first, second;
        SplitTwoRockNames(record.Name, first, second);
        if (!DrawRockClass(part.GetRockClass(0), first, leftBand, color))
            return false;
        // With a single rock class the right half stays without a hatch and the layer still counts
        // as drawn.
        if (classes >= 2 && !DrawRockClass(part.GetRockClass(1), second, rightBand, color))
            return false;
        if (part.Kind == 3)
            drawer->DrawLeftBorder(rightBand);
        return true;
    }
    default:
        return false;
    }
}

bool TBorHachIF::DrawRockClass(const TRockClass& rockClass, const QString& name, const TDrawRect& target, int32_t color)
{
    if (!hatchCorrection)
        return false;
    const int32_t rock = rockClass.GetCode(hctRock);
    const int32_t form = rockClass.GetCode(hctForm);

    // Compares addresses, not contents: only a layer that owns the full band may be split here. A
    // half must not be, as the split overwrites leftBand and rightBand; passing a copy of band
    // would switch this branch off.
    if (&target == &band && isManMadeForm(form)) {
        if (!hasCode(rock)) {
            bool unused = false;
            const THachEntry* entry = hatchCorrection->FindHatch(hctForm, form, unused);
            if (!entry)
                return false;
            drawer->DrawHatch(*entry, target, colorFill, color);
            return true;
        }
        // Man-made ground on the left, the natural ground under it on the right.
        leftBand.top = rightBand.top = band.top;
        leftBand.bottom = rightBand.bottom = band.bottom;
        bool unused = false, composition = false;
        const THachEntry* formEntry = hatchCorrection->FindHatch(hctForm, form, unused);
        const THachEntry* rockEntry = hatchCorrection->FindHatch(hctRock, rock, composition);
        // Without an entry for the natural ground the man-made hatch takes the full band. A
        // missing form entry is no failure here, because the built-in drawings stand in for it.
        const TDrawRect& manMade = rockEntry ? leftBand : band;
        if (formEntry)
            drawer->DrawHatch(*formEntry, manMade, colorFill, color);
        else if (form == kTopsoilForm)
            drawer->DrawTopsoil(manMade);
        else
            drawer->DrawEmbankment(manMade);
        if (rockEntry) {
            drawer->DrawHatch(*rockEntry, rightBand, colorFill, color);
            DrawRockOverlays(rockClass, name, rightBand, composition);
            drawer->DrawLeftBorder(rightBand);
        }
        return true;
    }

    int32_t codeType = 0;
    bool composition = false;
    const THachEntry* entry = hatchCorrection->FindHatchForRockClass(rockClass, codeType, composition);
    // No entry counts as success with nothing drawn, so in a two-class layer the second half is
    // still tried.
    if (!entry)
        return true;
    drawer->DrawHatch(*entry, target, colorFill, color);
    // codeType tells which code the entry was found under. Only the rock code has digits that name
    // admixtures, so the other types get weathering lines at most.
    switch (codeType) {
    case hctRock:
        DrawRockOverlays(rockClass, name, target, composition);
        return true;
    case hctForm:
    case hctMRock:
    case hctMForm:
        if (analyzeName)
            drawer->DrawWeathering(DetectWeathering(rock, name), target);
        return true;
    default:
        return false;
    }
}

void TBorHachIF::DrawRockOverlays(const TRockClass& rockClass, const QString& name, const TDrawRect& target,
                                  bool composition)
{
    const int32_t rock = rockClass.GetCode(hctRock);
    const bool pumice = DetectPumice(rock, name);
    const bool tuffaceous = DetectTuffaceous(rock, name);
    if (composition || pumice || tuffaceous) {
        TAdmixtureFlags dense, sparse;
        ComposeAdmixtures(rockClass, name, dense, sparse);
        // Set after ComposeAdmixtures, which clears both sets first. Indexes 9 and 10 lie beyond
        // those the code digits can set.
        sparse[9] = pumice;
        dense[10] = tuffaceous;
        drawer->DrawAdmixtures(dense, sparse, target);
    }
    if (analyzeName)
        drawer->DrawWeathering(DetectWeathering(rock, name), target);
}

void TBorHachIF::ComposeAdmixtures(const TRockClass& rockClass, const QString& name, TAdmixtureFlags& dense,
                                   TAdmixtureFlags& sparse)
{
    dense.Clear();
    sparse.Clear();
    const int32_t delivered = rockClass.GetCode(hctRock);
    if (IsNoValue(delivered) || delivered <= 0) {
        if (analyzeName)
            AddNameAdmixtures(delivered, name, dense, sparse);
        return;
    }
    int32_t c = delivered;
    // Cobbles and boulders share the digits of the gravel codes ten million up.
    if (c >= 521110000 && c < 530000000) {
        // Undoes the ten million taken off for 玉石: 521120000 is read as 531120000, with sparse[0]
        // marking the cobbles.
        sparse[0] = true;
        c += 10000000;
    }
    // The last digits of these two codes are not admixtures; read as units they would set
    // sparse[1] or sparse[2].
    if (c != 599100001 && c != 599100002) {
        // The tens digit is the "質" qualifier and becomes a dense symbol, the units digit the "混"
        // admixture and becomes a sparse one.
        const int32_t d = c % 100, t = d / 10, u = d % 10;
        if (t >= 1 && t <= 6)
            dense[t] = true;
        if (u >= 1 && u <= 8)
            sparse[u] = true;
    }
    // Coarse admixtures sit in the grading digits: 礫混シルト混砂 is 531214003, so units 3 sets sparse[3]
    // and 5312140 sets sparse[1]. 礫質砂, 531221000, gives 5312210 and dense[1].
    const int32_t h = c / 100;
    for (const TCodeRange& r : kHundredsRanges) {
        if (h >= r.from && h < r.below) {
            (r.dense ? dense : sparse)[r.index] = true;
            break;
        }
    }
    // The name analysis gets the code as delivered, not the one shifted by ten million.
    if (analyzeName)
        AddNameAdmixtures(delivered, name, dense, sparse);
}

} // namespace quarn::draw
