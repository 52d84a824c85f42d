#pragma once
// The hatch of one soil or rock layer of a boring log, drawn into a vertical
// band: the hatch entry that the hatch correction table gives for the codes
// of the layer's analysed name, the built-in hatches of man-made ground, the
// admixture symbols its classification code (and, when analyzeName is on,
// its name) calls for, the weathering lines, and the line between the two
// halves of a band split in two.
//
// Calling order: SetDrawIF (before the first DrawLayer), SetScale, SetWidth,
// SetCodeList, SetDepthDivisor, SetColorFill, SetSpreadWeathering, then
// DrawLayer per rock/soil record. DrawLayer is false, with nothing drawn,
// when the record has no analysed part, a part of another kind than 1 to 3
// or without rock class, a depth without value, a bottom not below the top,
// or a divisor of 0 or less; whatever was drawn before a later false stays.

#include "boringlog/draw/Drawhachif.h"
#include "draw/Quarndrawbase.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class THachCorrection;

namespace quarn {
class TDrawIF;
class TRockClass;
class TRockSoil;
} // namespace quarn

namespace quarn::draw {

// The first and second name of a name of two rock classes: the pieces
// before and after the first of the separators "・･-,，、"; empty pieces
// count, further pieces are dropped (砂・礫・粘土 gives 砂 and 礫).
void SplitTwoRockNames(const QString& name, QString& first, QString& second);

class TBorHachIF {
public:
    TBorHachIF();
    TBorHachIF(const TBorHachIF&) = delete;
    TBorHachIF& operator=(const TBorHachIF&) = delete;
    ~TBorHachIF();

    // Neither is owned; the table must have been set up over its hatch set.
    void SetDrawIF(TDrawIF* drawIF, THachCorrection* correction);
    void SetScale(double value);
    void SetCodeList(const std::vector<int32_t>& list);
    void SetSpreadWeathering(int32_t value);
    void SetWidth(int32_t w);
    void SetDepthDivisor(int32_t divisor);
    void SetColorFill(bool fill);
    // Colour 0 fills with the hatch entry's own colour, 0xFFFFFF not at all
    // (only while colour fill is on).
    bool DrawLayer(TRockSoil& record, const TDepth& top, const TDepth& bottom, int32_t color);

    const std::shared_ptr<TDrawHachIF>& GetDrawer() const { return drawer; }
    const std::vector<int32_t>& GetCodeList() const { return codeList; }
    int32_t GetWidth() const { return width; }
    const TDrawRect& GetLeftBand() const { return leftBand; }
    const TDrawRect& GetRightBand() const { return rightBand; }

    // Every analysis of the layer name (off: the hatch follows the codes).
    bool analyzeName = false;
    // The exact name 凝灰質粘土 counts as tuffaceous.
    bool tuffaceousClay = false;

private:
    bool DrawRockClass(const TRockClass& rockClass, const QString& name, const TDrawRect& target, int32_t color);
    void DrawRockOverlays(const TRockClass& rockClass, const QString& name, const TDrawRect& target, bool composition);
    void ComposeAdmixtures(const TRockClass& rockClass, const QString& name, TAdmixtureFlags& dense,
                           TAdmixtureFlags& sparse);

    // The recognisers of the layer name (Borhachname.cpp); they report
    // nothing while analyzeName is off.
    void AddNameAdmixtures(int32_t rockCode, const QString& name, TAdmixtureFlags& dense, TAdmixtureFlags& sparse);
    bool MatchTrailingWord(const QString& text, TAdmixtureFlags& record, int index, const QString& word);
    void MatchTrailingWords(const QString& text, TAdmixtureFlags& record, int index, const QString& first,
                            const QString& second);
    int32_t DetectWeathering(int32_t rockCode, const QString& name) const;
    bool DetectPumice(int32_t rockCode, const QString& name) const;
    bool DetectTuffaceous(int32_t rockCode, const QString& name) const;

    friend class TBorHachIFNameProbe; // the tests of the name analysis

    std::shared_ptr<TDrawHachIF> drawer;
    int32_t width = 600;
    TDrawRect band;
    TDrawRect rightBand;
    TDrawRect leftBand;
    int32_t depthDivisor = 100;
    bool colorFill = false;
    std::vector<int32_t> codeList{1, 3, 2, 4};
    THachCorrection* hatchCorrection = nullptr;
};

} // namespace quarn::draw
