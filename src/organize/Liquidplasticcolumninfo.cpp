/*
 * Shows one reserved number as "NP" in a table column and turns a typed "NP" back into that
 * number, so display and input share one constant and have to change together. A single factory
 * makes new columns, both when a test adds one directly and when the document's registry asks for
 * the type by name.
 */
#include "organize/Liquidplasticcolumninfo.h"

#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "values/Numeric.h"

#include <algorithm>

namespace organize {

namespace {

// This is the raw word, compared without regard to decimals: an entered -1.0 with one decimal has
// the same word and also shows as "NP".
constexpr int32_t kNonPlasticWord = -10;

// The kinds that keep a data word (fixed decimals, exponent form and the
// integer kinds); a real or a text has none to compare.
bool hasDataWord(int32_t type)
{
    using quarn::ecValiantType;
    switch (static_cast<ecValiantType>(type)) {
    case ecValiantType::numeric:
    case ecValiantType::positive_numeric:
    case ecValiantType::fix_float:
    case ecValiantType::exp:
    case ecValiantType::currency:
    case ecValiantType::percent:
        return true;
    default:
        return false;
    }
}

} // namespace

TLiquidPlasticColumnInfo::TLiquidPlasticColumnInfo(TBasicTest* owner)
    : TColumnInfo(owner, QStringLiteral("liquid_plastic"))
{
}

TLiquidPlasticColumnInfo::TLiquidPlasticColumnInfo(TBasicTest* newOwner, const TLiquidPlasticColumnInfo& source)
    : TColumnInfo(newOwner, source)
{
}

TLiquidPlasticColumnInfo::~TLiquidPlasticColumnInfo() = default;

std::shared_ptr<TBasicColumnInfo> TLiquidPlasticColumnInfo::Clone(TBasicTest* newOwner) const
{
    return std::make_shared<TLiquidPlasticColumnInfo>(newOwner, *this);
}

QString TLiquidPlasticColumnInfo::FormatValue(const quarn::TValiant& value) const
{
    // The kind is checked first, so the raw word is not read from a text or a real.
    if (hasDataWord(value.GetType()) && value.GetRaw() == kNonPlasticWord)
        return QStringLiteral("NP");
    return TColumnInfo::FormatValue(value);
}

bool TLiquidPlasticColumnInfo::ReadOwnText(const QString& text, quarn::TValiant& value) const
{
    // Keeps the digit count in range: -1 becomes 0, 1 stays 1, and anything above MaxFixDecimals
    // is cut to it.
    const int digits = decimals < 0 ? 0 : std::min<int>(decimals, quarn::MaxFixDecimals);
    if (text.isEmpty()) {
        value = quarn::TValiant(quarn::TFixFloat(digits));
        return true;
    }
    if (text.compare(QStringLiteral("NP"), Qt::CaseInsensitive) == 0) {
        value = quarn::TValiant(quarn::TFixFloat(digits, kNonPlasticWord));
        return true;
    }
    // Other text, such as "35.2" or " NP" with a space, leaves value untouched.
    return false;
}

std::shared_ptr<TBasicColumnInfo> CreateLiquidPlasticColumn(TBasicTest* owner)
{
    return std::make_shared<TLiquidPlasticColumnInfo>(owner);
}

std::shared_ptr<TBasicColumnInfo> AddLiquidPlasticColumn(TBasicTest& test, const QString& caption, const QString& key)
{
    std::shared_ptr<TBasicColumnInfo> column = CreateLiquidPlasticColumn(&test);
    column->caption = caption;
    column->key = key;
    column->kind = ColumnFixFloat;
    column->decimals = 1;
    column->firstFlag = false;
    column->readOnly = true;
    test.PushColumn(column);
    return column;
}

void RegisterLiquidPlasticColumnType()
{
    // Without a current manager nothing is registered and no error is raised.
    if (TOrganizeManager* registry = GetCurrentOrganizeManager())
        registry->columnTypes.RegisterColumnType(QStringLiteral("liquid_plastic"), CreateLiquidPlasticColumn);
}

} // namespace organize
