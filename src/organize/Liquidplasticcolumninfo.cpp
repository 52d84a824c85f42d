#include "organize/Liquidplasticcolumninfo.h"

#include "organize/Basictest.h"
#include "organize/Organizemanager.h"

namespace organize {

namespace {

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
    if (hasDataWord(value.GetType()) && value.GetRaw() == kNonPlasticWord)
        return QStringLiteral("NP");
    return TColumnInfo::FormatValue(value);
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
    if (TOrganizeManager* registry = GetCurrentOrganizeManager())
        registry->columnTypes.RegisterColumnType(QStringLiteral("liquid_plastic"), CreateLiquidPlasticColumn);
}

} // namespace organize
