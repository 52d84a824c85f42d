#pragma once
// The column of liquid limits, plastic limits and plasticity indices
// ("liquid_plastic"): an ordinary column that shows the non-plastic marker,
// a value whose data word is -10 (-1.0 with one decimal), as "NP". The value
// itself stays an ordinary number. Typed, "NP" stores that marker and the
// empty text no value, so that the edit windows' choices of these columns
// are kept.

#include "organize/Columninfo.h"

#include <memory>

namespace organize {

class TLiquidPlasticColumnInfo : public TColumnInfo {
public:
    explicit TLiquidPlasticColumnInfo(TBasicTest* owner);
    TLiquidPlasticColumnInfo(TBasicTest* newOwner, const TLiquidPlasticColumnInfo& source);
    ~TLiquidPlasticColumnInfo() override;

    std::shared_ptr<TBasicColumnInfo> Clone(TBasicTest* newOwner) const override;
    QString FormatValue(const quarn::TValiant& value) const override;
    bool ReadOwnText(const QString& text, quarn::TValiant& value) const override;
};

// A new column of the class for the owner, with the column defaults.
std::shared_ptr<TBasicColumnInfo> CreateLiquidPlasticColumn(TBasicTest* owner);
// Such a column with caption and key, kind 4 with 1 decimal, fixed,
// appended to the test's columns.
std::shared_ptr<TBasicColumnInfo> AddLiquidPlasticColumn(TBasicTest& test, const QString& caption, const QString& key);
// "liquid_plastic" in the column-type table of the current document's
// registry (once).
void RegisterLiquidPlasticColumnType();

} // namespace organize
