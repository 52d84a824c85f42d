#pragma once
// The particle size test (A1204, also the rows of B0132 sheets): per sample
// the fourteen size fractions, the maximum grain size, the coefficients of
// uniformity and curvature and the diameters D60 to D10, and under the row
// its grain-size accumulation curve, kept in ascending size. A fraction,
// diameter or coefficient the sheet gives stays as given; only those it
// lacks are computed from the curve. Interpolation is linear in size and
// percentage.
//
// A row is stored as the framework's row followed by "particles" (also when
// empty) with one "particle" per point holding "particle_size" and
// "mass_percent".

#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "organize/Basicdata.h"
#include "organize/Curvetest.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {
class TXmlNode;
}

namespace organize {

// True for a curve whose finest point lies at size (mm): that point is the
// 75 µm sieve or coarser, so the sample was only sieved and nothing below
// the point was measured.
bool OnlySievedFrom(double size);

// One point of the curve: a size in mm and its passing mass percentage; 0.0
// by default, the no-value real for a value the file leaves empty.
class TParticle : public quarn::param::TBasicObjectParam {
public:
    TParticle();
    TParticle(double size, double percent);
    TParticle(const TParticle&) = default;
    TParticle& operator=(const TParticle&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    quarn::param::TFloatParam size;
    quarn::param::TFloatParam percent;
};

class TParticleSizeData : public TSimpleData {
public:
    explicit TParticleSizeData(TBasicTest* owner);
    TParticleSizeData(TBasicTest* owner, const TParticleSizeData& source);
    ~TParticleSizeData() override;

    // The points come back in ascending size.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TSimpleData> Clone(TBasicTest* owner) const override;
    // Every value emptied (kinds kept) and the curve too.
    void ClearValues() override;

    void ClearParticles() { particles_.clear(); }
    // Not sorted here.
    void AddParticle(const TParticle& particle) { particles_.push_back(particle); }
    // Ascending size; equal sizes keep their order.
    void SortParticles();
    int GetParticleCount() const { return static_cast<int>(particles_.size()); }
    bool HoldsOtherData() const override { return !particles_.empty(); }
    // Null for an index out of range.
    const TParticle* GetParticle(int index) const;

    // The mass percentage between the sizes (mm) into the fraction at the
    // value index, a fixed-decimal number with 1 decimal; no value where
    // the curve cannot tell or the number does not fit. A curve whose finest
    // point is 0.075 mm or coarser (sieved only) tells nothing below that
    // point: silt and clay have no value, the fines are the point's
    // percentage when it is at 0.075 mm. Below a finer point the line
    // through the origin gives the shares.
    void ComputeFraction(int valueIndex, double lower, double upper);
    // An empty diameter at the value index takes the size at which the
    // curve passes the percentage (4 decimals). Below the finest point of a
    // sieved-only curve (0.075 mm or coarser) it stays empty: nothing was
    // measured there. At that point's own percentage it is the point's size.
    void ComputeDiameterAt(int valueIndex, double percent);
    // The empty fractions, then the empty diameters, then the empty
    // coefficients; the values whose bit (1 << value index) is set in
    // undetermined stay as they are (a delivered sheet said that they cannot
    // be determined).
    void ComputeFractions(uint32_t undetermined = 0);
    // Every fraction, diameter and coefficient emptied and computed from the
    // curve (the user's own curve replaces what the sheet said).
    void RecomputeFromCurve();
    // The passing percentage at the size, or the no-value real.
    double InterpolateCurve(double size) const;

private:
    std::vector<TParticle> particles_;
};

class TParticleSizeTest : public TCurveTest<TParticleSizeData> {
public:
    TParticleSizeTest();
    TParticleSizeTest(const TParticleSizeTest& source);
    ~TParticleSizeTest() override;

    bool BuildColumns() override;
    bool BuildDataKeys() override;
    bool BuildTestColumns() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    // Every row with a stored sheet re-read from it by its layout; a sheet
    // without its groups fails its row (false at the end), the other rows
    // are read all the same.
    bool TakeInRows(const TTakeInBrought& brought) override;
    // Builds before this one stored the fractions recomputed from the curve
    // over those the sheet delivers, shares and diameters (with the
    // coefficients from them) made up below a curve that ends at 0.075 mm
    // or coarser, and the maximum size cut to 2 decimals: on opening, every
    // row that may hold one of these is mended from its sheet
    // (RestoreDeliveredFractions, ForgetMadeUpDiameters). A row whose sheet
    // is not stored or does not read (named in the open's warnings) keeps
    // no share or diameter that its curve cannot give and that holds the
    // old line's number. A value the user typed is left as it is. Only for
    // a project of a form before these were kept (Projectformat.h): a later
    // one reads no sheet here.
    void AfterLoad() override;

    // Index 15 is the fine fraction, which has no column: a fixed-decimal
    // number with 1 decimal, the text given back in its stored form. Every
    // other index is a column.
    bool SetCellText(int cellIndex, int rowIndex, QString& text);

    // False without "試験情報" or "粒径加積曲線" (the row unchanged) or
    // without "粒径加積曲線_粒径情報" (the points taken, nothing computed).
    bool TakeInSheetA1204(TParticleSizeData* row, quarn::TXmlNode* element);
    // False without "試験情報" or "一般情報" (the row unchanged).
    bool TakeInSheetB0132(TParticleSizeData* row, quarn::TXmlNode* element);
    // A stored maximum size that is the sheet's cut to 2 decimals takes the
    // sheet's. When the row's curve is the sheet's, each fraction the sheet
    // delivers whose stored value differs from it but is what that curve
    // gave the earlier builds replaces that value, and each fraction the
    // sheet does not deliver that the curve cannot give (below a finest
    // point at 0.075 mm or coarser) but that holds what the earlier builds
    // made up is emptied; a value typed by the user stays, and so does every
    // fraction of a row whose curve the user edited. Not marked as a change
    // of the document. The number of values replaced.
    int RestoreDeliveredFractions(TParticleSizeData* row, quarn::TXmlNode* element);
    // Each diameter below the finest point of a curve that ends at 0.075 mm
    // or coarser that holds what the earlier builds' line through the
    // origin gave is emptied, and so is a coefficient of uniformity or
    // curvature computed from one of them; a value the sheet (element, or
    // null when there is none to read) delivers stays, and so does one the
    // user typed. Not marked as a change of the document. The number of
    // values emptied.
    int ForgetMadeUpDiameters(TParticleSizeData* row, quarn::TXmlNode* element);

    enum : int {
        kBoulder = 5,
        kCobble = 6,
        kFinePc = 15,
        kStone = 16,
        kMaxSize = 19,
        kUc = 20,
        kUcDash = 21,
        kD60 = 22,
        kD50 = 23,
        kD30 = 24,
        kD20 = 25,
        kD10 = 26,
    };
    // The decimals of the maximum grain size.
    static constexpr int kMaxSizeDecimals = 3;
};

std::shared_ptr<TBasicTest> CreateParticleSizeTest();

} // namespace organize
