/*
 * Turns the values of a test row into the text of a table cell. A column names one or more data
 * keys; the first request for a source index resolves them through the owning test into positions
 * in the row, and the result is kept. ComposeCellValue then joins the values read at those
 * positions into one, and FormatValue gives its text by the column kind, or unchanged for the two
 * depth columns, which compose finished text. The owner's data keys must therefore be complete
 * before a source index or count is first asked for. A small store creates columns by type name.
 */
#include "organize/Columninfo.h"

#include "organize/Basictest.h"
#include "values/Numformat.h"

namespace organize {

namespace {

constexpr int32_t kNoValue = quarn::NoValueInt;

// Column decimals come from the tests' builders; the number types take 0 to 8.
int clampDecimals(int32_t decimals)
{
    // 12 becomes 8 and -1 becomes 0, so a caller for which a negative count has its own meaning
    // has to test the sign before clamping.
    return decimals < 0 ? 0 : (decimals > quarn::MaxFixDecimals ? quarn::MaxFixDecimals : decimals);
}

bool isIntegerType(int32_t type)
{
    return type == static_cast<int32_t>(quarn::ecValiantType::numeric) ||
           type == static_cast<int32_t>(quarn::ecValiantType::positive_numeric);
}

// A depth value of a row shown as a depth text. The stored kind of a value
// may be any (the file decides), so it goes through the value's own depth
// conversion rather than its raw integer, which is a depth only for a fixed
// decimal of five decimals.
QString depthText(const quarn::TValiant& value)
{
    return value.ToDepth().GetText();
}

// The number's own digits (at most 8 decimals); empty for 0 and for none.
QString ownDigitsText(const quarn::TValiant& value)
{
    const double x = value.ToDouble();
    return quarn::IsNoValueDouble(x) || x == 0.0 ? QString() : quarn::FormatFloatDecimals(x, -1, false);
}

// A number shown with the column's decimals; one that is not 0 but would
// show as 0 with them shows its own digits instead, so that a small value
// never reads as none (0.04 Lu is no impermeable rock).
QString fixedText(const quarn::TValiant& value, int decimals)
{
    const quarn::TFixFloat fixed = value.ToFixFloat(decimals);
    // With one decimal, 0.04 has the raw value 0 and shows as 0.04. A true 0 gets an empty own
    // text and falls through to the fixed form, and no value is kept out of the comparison.
    if (!fixed.IsNoValue() && fixed.GetRawValue() == 0) {
        if (QString own = ownDigitsText(value); !own.isEmpty())
            return own;
    }
    return fixed.GetText();
}

} // namespace

bool IsRemarkColumn(const TBasicColumnInfo* column)
{
    // The kind is tested as well as the key: a number column whose key ends in "_comment" is no
    // remark, and its text is not kept untrimmed.
    if (!column || !IsFreeTextKind(column->kind))
        return false;
    return column->key == u"comment" || column->key.endsWith(u"_comment");
}

TBasicColumnInfo::TBasicColumnInfo(TBasicTest* owner, const QString& typeName) : owner_(owner), typeName_(typeName) {}

// Everything but the owner comes from the source, including the source indices already resolved.
// These stay right only while the new owner holds its data keys in the same order, as a copied
// test does.
TBasicColumnInfo::TBasicColumnInfo(TBasicTest* newOwner, const TBasicColumnInfo& source)
    : TBaseIdRefObject(source), caption(source.caption), key(source.key), kind(source.kind), decimals(source.decimals),
      exponentDigits(source.exponentDigits), firstFlag(source.firstFlag), readOnly(source.readOnly), unit(source.unit),
      axisMinimum(source.axisMinimum), axisMaximum(source.axisMaximum), axisStep(source.axisStep),
      logarithmic(source.logarithmic), reversed(source.reversed), axisUnset(source.axisUnset),
      sourceIndices_(source.sourceIndices_), owner_(newOwner), typeName_(source.typeName_),
      sourceKeys_(source.sourceKeys_)
{
}

TBasicColumnInfo::~TBasicColumnInfo() = default;

bool TBasicColumnInfo::ReadOwnText(const QString&, quarn::TValiant&) const
{
    return false;
}

QString TBasicColumnInfo::FormatValue(const quarn::TValiant& value) const
{
    switch (kind) {
    case ColumnText:
    case ColumnSuggest:
    case ColumnChoice:
        return value.Format();
    case ColumnInteger:
    case ColumnNonNegative:
        if (isIntegerType(value.GetType()))
            return value.Format();
        // A fraction that would read as 0 shows its own digits: 0.4 appears as 0.4. A real 0 has
        // an empty own text and goes on to the integer form below.
        if (value.ToInt() == 0) {
            if (QString own = ownDigitsText(value); !own.isEmpty())
                return own;
        }
        return quarn::IntToDisplayText(value.ToInt());
    case ColumnReal:
        // A delivered number keeps its digits, and shows at least the
        // column's decimals as a fixed column's does (81 beside 41.9 shows
        // 81.0); what is stored stays as delivered. A column of no decimals
        // (-1) shows the number as it came.
        if (value.GetType() == static_cast<int32_t>(quarn::ecValiantType::fix_float)) {
            // The sign is tested first because clamping would turn -1 into 0. In a column of one
            // decimal, a value stored with none is widened, while one stored with two is left
            // alone; decimals are only ever added here.
            if (decimals >= 0 && !value.IsEmpty() && value.GetDecimals() < clampDecimals(decimals))
                return value.ToFixFloat(clampDecimals(decimals)).GetText();
            return value.Format();
        }
        return quarn::FormatFloatDecimals(value.ToDouble(), -1, false);
    case ColumnFixFloat:
        // A value already stored as a fixed decimal keeps its own number of decimals; the column's
        // count applies only to values of other types.
        if (value.GetType() == static_cast<int32_t>(quarn::ecValiantType::fix_float))
            return value.Format();
        return fixedText(value, clampDecimals(decimals));
    case ColumnExponent:
        if (value.GetType() == static_cast<int32_t>(quarn::ecValiantType::exp))
            return value.Format();
        return value.ToExponential(clampDecimals(decimals), exponentDigits).GetText();
    default:
        return QString();
    }
}

int32_t TBasicColumnInfo::GetSourceIndex(int i)
{
    // An empty list means not yet resolved. Once filled it is not rebuilt here, so a later change
    // to the source keys or the owner's data keys goes unnoticed until BuildSourceIndices runs
    // again.
    if (sourceIndices_.empty())
        BuildSourceIndices();
    // The no-value integer has two causes: i is out of range, or the key at i is not among the
    // owner's data keys. Callers have to check before using it as a position.
    if (i < 0 || i >= static_cast<int>(sourceIndices_.size()))
        return kNoValue;
    return sourceIndices_[static_cast<size_t>(i)];
}

int TBasicColumnInfo::GetSourceCount()
{
    if (sourceIndices_.empty())
        BuildSourceIndices();
    // Keys that were not found are counted too, since they hold a place in the list.
    return static_cast<int>(sourceIndices_.size());
}

void TBasicColumnInfo::SetUnitAndAxis(const QString& unitText, double minimum, double maximum, double step,
                                      bool isLogarithmic, bool isReversed)
{
    unit = unitText;
    axisMinimum = minimum;
    axisMaximum = maximum;
    axisStep = step;
    logarithmic = isLogarithmic;
    reversed = isReversed;
    axisUnset = false;
}

int32_t TBasicColumnInfo::IndexOfKey(const QString& sourceKey) const
{
    return owner_ ? owner_->GetDataKeys().FindKey(sourceKey) : kNoValue;
}

// ---------------------------------------------------------------------------

TColumnInfo::TColumnInfo(TBasicTest* owner, const QString& typeName) : TBasicColumnInfo(owner, typeName) {}

TColumnInfo::TColumnInfo(TBasicTest* newOwner, const TColumnInfo& source) : TBasicColumnInfo(newOwner, source) {}

void TColumnInfo::BuildSourceIndices()
{
    // Only the first source key is resolved, so this column reads a single value even when more
    // keys were set.
    sourceIndices_.clear();
    EnsureSourceKeys();
    if (!SourceKeys().isEmpty())
        sourceIndices_.push_back(IndexOfKey(SourceKeys().first()));
}

std::shared_ptr<TBasicColumnInfo> TColumnInfo::Clone(TBasicTest* newOwner) const
{
    return std::make_shared<TColumnInfo>(newOwner, *this);
}

bool TColumnInfo::EnsureSourceKeys()
{
    // The key is taken whole, without splitting at commas, and source keys set beforehand win over
    // it.
    if (SourceKeys().isEmpty())
        SourceKeys().append(key);
    return true;
}

bool TColumnInfo::ComposeCellValue(const std::vector<quarn::TValiant>& values, quarn::TValiant& out)
{
    if (values.empty() || static_cast<int>(values.size()) != GetSourceCount())
        return false;
    out = values.front();
    return true;
}

// ---------------------------------------------------------------------------

namespace {

// An unknown key still gets an entry, the no-value integer, so entry i always belongs to source
// key i and the count matches the number of keys.
void buildEverySourceIndex(TBasicColumnInfo& column, std::vector<int32_t>& indices,
                           const std::function<int32_t(const QString&)>& indexOf)
{
    indices.clear();
    column.EnsureSourceKeys();
    for (const QString& sourceKey : column.SourceKeys())
        indices.push_back(indexOf(sourceKey));
}

void splitKeyIntoSources(TBasicColumnInfo& column)
{
    if (!column.SourceKeys().isEmpty())
        return;
    // "st_depth, ed_depth" gives "st_depth" and "ed_depth". Trimming matters because the data keys
    // are matched exactly. An empty key yields one empty piece, so the list is filled either way.
    for (const QString& piece : column.key.split(u','))
        column.SourceKeys().append(piece.trimmed());
}

} // namespace

TDepthRangeColumnInfo::TDepthRangeColumnInfo(TBasicTest* owner) : TBasicColumnInfo(owner, QStringLiteral("depth_range"))
{
}

TDepthRangeColumnInfo::TDepthRangeColumnInfo(TBasicTest* newOwner, const TDepthRangeColumnInfo& source)
    : TBasicColumnInfo(newOwner, source)
{
}

void TDepthRangeColumnInfo::BuildSourceIndices()
{
    buildEverySourceIndex(*this, sourceIndices_, [this](const QString& k) { return IndexOfKey(k); });
}

std::shared_ptr<TBasicColumnInfo> TDepthRangeColumnInfo::Clone(TBasicTest* newOwner) const
{
    return std::make_shared<TDepthRangeColumnInfo>(newOwner, *this);
}

bool TDepthRangeColumnInfo::EnsureSourceKeys()
{
    splitKeyIntoSources(*this);
    return true;
}

bool TDepthRangeColumnInfo::ComposeCellValue(const std::vector<quarn::TValiant>& values, quarn::TValiant& out)
{
    // One value per source, and at least a top and a bottom.
    if (values.size() < 2 || static_cast<int>(values.size()) != GetSourceCount())
        return false;
    // Further sources must be supplied to pass the size check but do not enter the text. The
    // result is text and can no longer be used as a depth.
    out = quarn::TValiant(depthText(values[0]) + u"～" + depthText(values[1]));
    return true;
}

QString TDepthRangeColumnInfo::FormatValue(const quarn::TValiant& value) const
{
    // The column kind is ignored, because the composed value is already the text to show.
    return value.Format();
}

// ---------------------------------------------------------------------------

TDepthColumnInfo::TDepthColumnInfo(TBasicTest* owner) : TBasicColumnInfo(owner, QStringLiteral("depth")) {}

TDepthColumnInfo::TDepthColumnInfo(TBasicTest* newOwner, const TDepthColumnInfo& source)
    : TBasicColumnInfo(newOwner, source)
{
}

void TDepthColumnInfo::BuildSourceIndices()
{
    buildEverySourceIndex(*this, sourceIndices_, [this](const QString& k) { return IndexOfKey(k); });
}

std::shared_ptr<TBasicColumnInfo> TDepthColumnInfo::Clone(TBasicTest* newOwner) const
{
    return std::make_shared<TDepthColumnInfo>(newOwner, *this);
}

bool TDepthColumnInfo::EnsureSourceKeys()
{
    splitKeyIntoSources(*this);
    return true;
}

bool TDepthColumnInfo::ComposeCellValue(const std::vector<quarn::TValiant>& values, quarn::TValiant& out)
{
    if (values.empty() || static_cast<int>(values.size()) != GetSourceCount())
        return false;
    // Several sources are accepted, but only the first is shown.
    out = quarn::TValiant(depthText(values.front()));
    return true;
}

QString TDepthColumnInfo::FormatValue(const quarn::TValiant& value) const
{
    return value.Format();
}

// ---------------------------------------------------------------------------

std::shared_ptr<TBasicColumnInfo> CreateStandardColumnInfo(TBasicTest* owner)
{
    return std::make_shared<TColumnInfo>(owner, QStringLiteral("standard"));
}

std::shared_ptr<TBasicColumnInfo> CreateDepthRangeColumnInfo(TBasicTest* owner)
{
    return std::make_shared<TDepthRangeColumnInfo>(owner);
}

TColumnInfoStore::TColumnInfoStore()
{
    RegisterColumnType(QStringLiteral("standard"), CreateStandardColumnInfo);
    RegisterColumnType(QStringLiteral("depth_range"), CreateDepthRangeColumnInfo);
}

void TColumnInfoStore::RegisterColumnType(const QString& typeName, TColumnFactory factory)
{
    // The first registration of a name wins and a repeated one is dropped silently, so the types
    // registered by the constructor cannot be replaced.
    for (const auto& entry : types_) {
        if (entry.first == typeName)
            return;
    }
    types_.emplace_back(typeName, std::move(factory));
}

std::shared_ptr<TBasicColumnInfo> TColumnInfoStore::Create(const QString& typeName, TBasicTest* owner) const
{
    for (const auto& entry : types_) {
        // Null comes back both for an unknown name and for a name registered with an empty
        // factory, so callers must test the result.
        if (entry.first == typeName)
            return entry.second ? entry.second(owner) : nullptr;
    }
    return nullptr;
}

} // namespace organize
