#include "organize/Basictest.h"

#include "dataio/Xmldocument.h"
#include "dataio/Zipfileio.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Takeinbrought.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Testcodes.h"
#include "values/Numformat.h"
#include "values/Numplaces.h"
#include "values/Numtext.h"

#include <array>
#include <cmath>
#include <utility>

namespace quarn::param {

namespace {
constexpr std::array<const char16_t*, 4> kTestTypeNames{u"labo", u"sounding", u"site", u"other"};
}

bool TSetParamFuncObject<organize::ecTestType, QString>::FromText(const QString& text,
                                                                  organize::ecTestType& value) const
{
    for (size_t i = 0; i < kTestTypeNames.size(); ++i) {
        if (text == QStringView(kTestTypeNames[i])) {
            value = static_cast<organize::ecTestType>(i);
            return true;
        }
    }
    value = organize::ecTestType::labo;
    return true;
}

bool TSetParamFuncObject<organize::ecTestType, QString>::ToText(organize::ecTestType value, QString& text) const
{
    const auto i = static_cast<int32_t>(value);
    text = QString::fromUtf16(kTestTypeNames[i >= 0 && i < 4 ? static_cast<size_t>(i) : 0]);
    return true;
}

} // namespace quarn::param

namespace organize {

namespace {

constexpr int32_t kNoValue = quarn::NoValueInt;

} // namespace

int32_t TTestDataDefine::FindKey(const QString& key) const
{
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i].key == key)
            return static_cast<int32_t>(i);
    }
    return kNoValue;
}

// ---------------------------------------------------------------------------

TBasicTest::TBasicTest(const QString& key, const QString& name, const QString& code, ecTestType testType,
                       const QString& rowElementName, const QString& rowTag)
    : TBasicIdParamedData(key, name), name_(QStringLiteral("name"), name), code_(QStringLiteral("code"), code),
      testType_(QStringLiteral("test_type"), testType), rowElementName_(rowElementName), rowTag_(rowTag)
{
    SetKindFromCode();
}

TBasicTest::TBasicTest(const TBasicTest& source)
    : TBasicIdParamedData(source), TBasicDocumentTest(), name_(source.name_), code_(source.code_), kind_(source.kind_),
      testType_(source.testType_), rowElementName_(source.rowElementName_), rowTag_(source.rowTag_),
      dataKeys_(source.dataKeys_)
{
    columns_.reserve(source.columns_.size());
    for (const auto& column : source.columns_)
        columns_.push_back(column ? column->Clone(this) : nullptr);
}

TBasicTest::~TBasicTest() = default;

void TBasicTest::SetKindFromCode()
{
    kind_ = KindFromCode(code_.GetValue());
}

bool TBasicTest::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    if (!name_.Load(element, false) || !code_.Load(element, false) || !testType_.Load(element, false))
        return false;
    SetKindFromCode();
    return true;
}

bool TBasicTest::WriteXml(quarn::TXmlNode* element)
{
    return name_.Save(element) && code_.Save(element) && testType_.Save(element);
}

bool TBasicTest::GetBoolValue(int valueIndex, int rowIndex) const
{
    const quarn::TValiant value = GetValue(valueIndex, rowIndex);
    return value.GetType() != static_cast<int32_t>(quarn::ecValiantType::unknown) && value.GetRaw() != 0;
}

void TBasicTest::SetBoolValue(int valueIndex, int rowIndex, bool flag)
{
    SetValue(valueIndex, rowIndex, quarn::TValiant(int32_t{flag ? 1 : 0}));
}

bool TBasicTest::GetChoices(int, QStringList&) const
{
    return false;
}

bool TBasicTest::SetValueFromText(int rowIndex, TBasicColumnInfo* column, QString& text)
{
    // A value, a name or a code is read from its text without the blanks
    // around it; a remark keeps what was typed, blanks and line breaks
    // included.
    const QString typed = text;
    text = text.trimmed();
    if (!column)
        return false;
    // A row without a place for the value would keep nothing: the text is
    // refused rather than reported stored.
    auto holds = [this, rowIndex](int32_t index) {
        const TBasicData* row = GetDataAt(rowIndex);
        return index != kNoValue && row && row->HoldsValue(index);
    };
    quarn::TValiant value;
    if (column->ReadOwnText(text, value)) {
        const int32_t own = column->GetSourceIndex(0);
        if (!holds(own))
            return false;
        SetValue(own, rowIndex, value);
        text = column->FormatValue(value);
        return true;
    }
    switch (column->kind) {
    case ColumnInteger:
    case ColumnNonNegative: {
        const int32_t n = quarn::TextToInt(
            text, kNoValue, column->kind == ColumnNonNegative ? quarn::SignModeNonNegative : quarn::SignModeAny);
        if (n == kNoValue)
            return false;
        value = quarn::TValiant(n);
        text = quarn::IntToDisplayText(n);
        break;
    }
    case ColumnReal: {
        const double x = quarn::TextToFloat(text, quarn::NoValueDouble);
        if (quarn::IsNoValueDouble(x))
            return false;
        value = quarn::TValiant(x);
        text = quarn::FormatFloatDecimals(x, -1, false);
        break;
    }
    case ColumnFixFloat: {
        const int decimals = column->decimals < 0 ? 0 : std::min<int>(column->decimals, quarn::MaxFixDecimals);
        // A typed number that is not 0 keeps the places that show it.
        quarn::TFixFloat number(quarn::DecimalsKeepingNonZero(text, decimals));
        if (text.isEmpty() || !number.SetText(text) || number.IsNoValue())
            return false;
        value = quarn::TValiant(number);
        text = number.GetText();
        break;
    }
    case ColumnExponent: {
        const quarn::TExponential number = quarn::TextToExponential(text, 2);
        if (number.IsNoValue())
            return false;
        value = quarn::TValiant(number);
        text = number.GetText();
        break;
    }
    case ColumnCheck: {
        const QString upper = text.toUpper();
        if (upper == u"TRUE")
            value = quarn::TValiant(int32_t{1});
        else if (upper == u"FALSE")
            value = quarn::TValiant(int32_t{0});
        else
            return false;
        break;
    }
    case ColumnChoice: {
        QStringList choices;
        if (!GetChoices(column->GetSourceIndex(0), choices) || !choices.contains(text))
            return false;
        value = quarn::TValiant(text);
        break;
    }
    case ColumnButton:
        return false;
    default:
        if (IsRemarkColumn(column))
            text = typed;
        value = quarn::TValiant(text);
        break;
    }
    // A column whose key names no value of the rows has nowhere to store.
    const int32_t index = column->GetSourceIndex(0);
    if (!holds(index))
        return false;
    SetValue(index, rowIndex, value);
    return true;
}

void TBasicTest::ClearData()
{
    columns_.clear();
}

bool TBasicTest::Initialize()
{
    BuildColumns();
    BuildDataKeys();
    return true;
}

TBasicData* TBasicTest::FindDataOfSample(int32_t) const
{
    return nullptr;
}

TBasicData* TBasicTest::FindDataInRange(int32_t, const quarn::TDepth&, const quarn::TDepth&) const
{
    return nullptr;
}

void TBasicTest::AfterLoad() {}

void TBasicTest::BeginDataKeys()
{
    dataKeys_.Clear();
    for (const char16_t* key : {u"site", u"sample_name", u"st_depth", u"ed_depth", u"ct_depth"})
        dataKeys_.AddKey(QString::fromUtf16(key));
}

void TBasicTest::EndDataKeys()
{
    dataKeys_.AddKey(QStringLiteral("reject"));
    dataKeys_.AddKey(QStringLiteral("comment"));
}

void TBasicTest::AttachData(TBasicData* row) const
{
    if (row)
        row->SetTestId(GetId());
}

void TBasicTest::NotifyChanged()
{
    if (TOrganizeManager* registry = GetCurrentOrganizeManager())
        registry->NotifyTestChanged(this);
}

// ---------------------------------------------------------------------------

bool TBasicTest::IsValidCell(int columnIndex, int rowIndex) const
{
    return columnIndex >= 0 && columnIndex < GetColumnCount() && rowIndex >= 0 && rowIndex < GetDataCount();
}

TBasicData* TBasicTest::GetDataAt(int rowIndex) const
{
    return IsValidCell(0, rowIndex) ? GetData(rowIndex) : nullptr;
}

bool TBasicTest::EvaluateCell(int columnIndex, int rowIndex, quarn::TValiant& value) const
{
    if (!IsValidCell(columnIndex, rowIndex))
        return false;
    TBasicColumnInfo* column = GetColumn(columnIndex);
    if (!column)
        return false;
    std::vector<quarn::TValiant> values;
    const int count = column->GetSourceCount();
    values.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        values.push_back(GetValue(column->GetSourceIndex(i), rowIndex));
    return column->ComposeCellValue(values, value);
}

quarn::TValiant TBasicTest::GetCellValue(int columnIndex, int rowIndex) const
{
    quarn::TValiant value;
    if (!EvaluateCell(columnIndex, rowIndex, value))
        return quarn::TValiant();
    return value;
}

QString TBasicTest::GetCellText(int columnIndex, int rowIndex) const
{
    quarn::TValiant value;
    if (!EvaluateCell(columnIndex, rowIndex, value))
        return QString();
    return GetColumn(columnIndex)->FormatValue(value);
}

double TBasicTest::GetCellDouble(int columnIndex, int rowIndex) const
{
    quarn::TValiant value;
    if (!EvaluateCell(columnIndex, rowIndex, value))
        return quarn::NoValueDouble;
    return value.ToDouble();
}

bool TBasicTest::GetCheckCell(int columnIndex, int rowIndex) const
{
    if (!IsValidCell(columnIndex, rowIndex))
        return false;
    TBasicColumnInfo* column = GetColumn(columnIndex);
    return column && column->kind == ColumnCheck && GetBoolValue(column->GetSourceIndex(0), rowIndex);
}

void TBasicTest::SetCheckCell(int columnIndex, int rowIndex, bool flag)
{
    if (!IsValidCell(columnIndex, rowIndex))
        return;
    TBasicColumnInfo* column = GetColumn(columnIndex);
    if (column && column->kind == ColumnCheck)
        SetBoolValue(column->GetSourceIndex(0), rowIndex, flag);
}

void TBasicTest::SetCellValue(int columnIndex, int rowIndex, const quarn::TValiant& value)
{
    if (!IsValidCell(columnIndex, rowIndex))
        return;
    if (TBasicColumnInfo* column = GetColumn(columnIndex))
        SetValue(column->GetSourceIndex(0), rowIndex, value);
}

bool TBasicTest::SetCellText(int columnIndex, int rowIndex, QString& text)
{
    if (!IsValidCell(columnIndex, rowIndex))
        return false;
    return SetValueFromText(rowIndex, GetColumn(columnIndex), text);
}

int32_t TBasicTest::FindColumn(const QString& key) const
{
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i] && columns_[i]->key == key)
            return static_cast<int32_t>(i);
    }
    return kNoValue;
}

int32_t TBasicTest::FindValueIndex(const QString& key, int rowIndex) const
{
    TBasicData* row = GetDataAt(rowIndex);
    return row ? row->FindValueIndex(key) : kNoValue;
}

std::shared_ptr<TBasicColumnInfo> TBasicTest::MakeColumn(const QString& caption, const QString& key, int32_t kind,
                                                         bool readOnly)
{
    auto column = std::make_shared<TColumnInfo>(this, QStringLiteral("standard"));
    column->caption = caption;
    column->key = key;
    column->kind = kind;
    column->readOnly = readOnly;
    return column;
}

std::shared_ptr<TBasicColumnInfo> TBasicTest::AddColumn(const QString& caption, const QString& key, int32_t kind,
                                                        bool readOnly)
{
    auto column = MakeColumn(caption, key, kind, readOnly);
    PushColumn(column);
    return column;
}

std::shared_ptr<TBasicColumnInfo> TBasicTest::AddValueColumn(const QString& caption, const QString& key, int32_t kind,
                                                             int32_t decimals, bool readOnly)
{
    auto column = AddColumn(caption, key, kind, readOnly);
    column->decimals = decimals;
    return column;
}

std::shared_ptr<TBasicColumnInfo> TBasicTest::AddExponentColumn(const QString& caption, const QString& key,
                                                                int32_t kind, int32_t decimals, int32_t exponentDigits,
                                                                bool readOnly)
{
    auto column = AddColumn(caption, key, kind, readOnly);
    column->decimals = decimals;
    column->exponentDigits = exponentDigits;
    return column;
}

std::shared_ptr<TBasicColumnInfo> TBasicTest::AddDepthColumn(const QString& caption, const QString& key, bool readOnly)
{
    auto column = std::make_shared<TDepthColumnInfo>(this);
    column->caption = caption;
    column->key = key;
    column->kind = ColumnFixFloat;
    column->decimals = 5;
    column->readOnly = readOnly;
    PushColumn(column);
    return column;
}

std::shared_ptr<quarn::TXmlData> TBasicTest::LoadOriginalOfData(const TBasicData* row) const
{
    if (!row)
        return nullptr;
    TSampleId* sample = row->GetSample();
    TOriginalManager* originals = GetCurrentOriginalManager();
    if (!sample || !originals || quarn::IsNoValue(sample->GetSiteId()))
        return nullptr;
    return originals->ReadSharedTestXml(sample->GetSiteId(), row->GetId());
}

std::shared_ptr<quarn::TXmlData> TBasicTest::SheetToReadAgain(const TBasicData* row,
                                                               const TTakeInBrought& brought) const
{
    return row && ReadsAgain(*row, brought) ? LoadOriginalOfData(row) : nullptr;
}

int32_t TBasicTest::FilesSiteOf(const TBasicData& row) const
{
    const TSampleId* sample = row.GetSample();
    return sample && !quarn::IsNoValue(sample->GetSiteId()) ? sample->GetSiteId() : row.GetSiteId();
}

bool TBasicTest::ReadsAgain(const TBasicData& row, const TTakeInBrought& brought) const
{
    return brought.ReadsRow(FilesSiteOf(row), row.GetId());
}

namespace {

// Every value of every line of a row, as it stands.
using TRowValues = std::vector<std::vector<quarn::TValiant>>;

TRowValues valuesOf(TBasicData& row)
{
    TRowValues lines;
    const int line = row.GetSubLine();
    for (int l = 0; l < row.GetRowCount(); ++l) {
        row.SetSubLine(l);
        std::vector<quarn::TValiant>& values = lines.emplace_back();
        values.reserve(static_cast<size_t>(row.GetValueCount()));
        for (int i = 0; i < row.GetValueCount(); ++i)
            values.push_back(row.GetValue(i));
    }
    row.SetSubLine(line);
    return lines;
}

// The same value in the same form: a file that gives 136.60 where it gave
// 136.6 changed what it delivers.
bool sameValue(const quarn::TValiant& a, const quarn::TValiant& b)
{
    return a.GetType() == b.GetType() && a.GetRaw() == b.GetRaw() && a.GetExponent() == b.GetExponent() &&
           a.GetDecimals() == b.GetDecimals() && a.GetExponentDigits() == b.GetExponentDigits() &&
           (a.GetReal() == b.GetReal() || (std::isnan(a.GetReal()) && std::isnan(b.GetReal()))) &&
           a.GetTextValue() == b.GetTextValue();
}

// While it lives, the archive holds each file the take-in replaced as it was
// before, so that a refresh reads what the user's rows were read from; the
// new files are put back on every way out.
class TReplacedFilesAsBefore {
public:
    explicit TReplacedFilesAsBefore(const TTakeInBrought& brought) : document_(GetCurrentDataManager())
    {
        quarn::TZipFileIo* archive = document_ ? document_->GetArchive() : nullptr;
        for (auto it = brought.Replaced().constBegin(); archive && it != brought.Replaced().constEnd(); ++it) {
            QByteArray now;
            if (archive->ReadEntry(it.key(), now, true) && document_->PutEntryBytes(it.key(), it.value()))
                put_.emplace_back(it.key(), std::move(now));
        }
    }
    ~TReplacedFilesAsBefore()
    {
        for (const auto& [entry, bytes] : put_)
            document_->PutEntryBytes(entry, bytes);
    }
    TReplacedFilesAsBefore(const TReplacedFilesAsBefore&) = delete;
    TReplacedFilesAsBefore& operator=(const TReplacedFilesAsBefore&) = delete;

private:
    TDataManager* document_;
    std::vector<std::pair<QString, QByteArray>> put_;
};

} // namespace

bool TBasicTest::TakeInFromOriginals(const TTakeInBrought& brought)
{
    // The rows a replaced file reaches, as the user left them.
    std::unordered_map<int32_t, TRowValues> asLeft;
    if (ReadsRowsFromFiles() && !brought.Replaced().isEmpty()) {
        for (int i = 0; i < GetDataCount(); ++i) {
            TBasicData* row = GetData(i);
            if (row && brought.ReplacesFilesOf(FilesSiteOf(*row), row->GetId()))
                asLeft.emplace(row->GetId(), valuesOf(*row));
        }
    }
    if (asLeft.empty())
        return TakeInRows(brought);
    // What the old files give, then what the new ones give: an item both
    // give alike was not corrected, and keeps what the user set over it.
    std::unordered_map<int32_t, TRowValues> asDelivered;
    {
        const TReplacedFilesAsBefore before(brought);
        TakeInRows(brought);
        for (const auto& [id, values] : asLeft) {
            if (TBasicData* row = FindData(id))
                asDelivered.emplace(id, valuesOf(*row));
        }
    }
    const bool read = TakeInRows(brought);
    for (const auto& [id, left] : asLeft) {
        TBasicData* row = FindData(id);
        const auto old = asDelivered.find(id);
        if (!row || old == asDelivered.end())
            continue;
        const TRowValues now = valuesOf(*row);
        // A file that gives the row other lines is taken as it is.
        if (now.size() != left.size() || old->second.size() != left.size())
            continue;
        const int line = row->GetSubLine();
        for (size_t l = 0; l < now.size(); ++l) {
            if (now[l].size() != left[l].size() || old->second[l].size() != left[l].size())
                continue;
            row->SetSubLine(static_cast<int>(l));
            for (size_t i = 0; i < now[l].size(); ++i) {
                if (sameValue(old->second[l][i], now[l][i]) && !sameValue(left[l][i], now[l][i]))
                    row->SetValue(static_cast<int>(i), left[l][i]);
            }
        }
        row->SetSubLine(line);
    }
    return read;
}

bool TBasicTest::SelectRow(int rowIndex, bool withoutRejected) const
{
    return IsDataEnabled(rowIndex) && (!withoutRejected || !IsDataRejected(rowIndex));
}

namespace {

group::TGroup* findGroup(int32_t groupId)
{
    TGroupManager* groups = GetCurrentGroupManager();
    return groups ? groups->FindGroup(groupId) : nullptr;
}

} // namespace

// A selection asks for the site and the data-set membership of every row:
// with a thousand sites, walking the site lists each time made the
// selection quadratic.
TBasicTest::TSiteLookups::TSiteLookups(group::TGroup* dataSet)
    : sites_(GetCurrentProjectSiteManager()), dataSet_(dataSet)
{
    if (sites_)
        sites_->BeginSiteLookup();
    if (dataSet_)
        dataSet_->BeginSiteLookup();
}

TBasicTest::TSiteLookups::~TSiteLookups()
{
    if (dataSet_)
        dataSet_->EndSiteLookup();
    if (sites_)
        sites_->EndSiteLookup();
}

int TBasicTest::GetDataIndicesOfLayer(int32_t layerId, bool withoutRejected, std::vector<int>& indices) const
{
    indices.clear();
    const TLineScan scan(*this);
    const int count = GetDataCount();
    for (int i = 0; i < count; ++i) {
        PrefetchAhead(i, count);
        if (SelectRow(i, withoutRejected) && IsDataOfLayer(i, layerId))
            indices.push_back(i);
    }
    return static_cast<int>(indices.size());
}

int TBasicTest::GetDataIndicesOfGroup(int32_t groupId, bool withoutRejected, std::vector<int>& indices) const
{
    indices.clear();
    group::TGroup* dataSet = findGroup(groupId);
    const TLineScan scan(*this);
    const TSiteLookups lookups(dataSet);
    const int count = GetDataCount();
    for (int i = 0; i < count; ++i) {
        PrefetchAhead(i, count);
        if (SelectRow(i, withoutRejected) && IsDataInGroup(i, dataSet))
            indices.push_back(i);
    }
    return static_cast<int>(indices.size());
}

int TBasicTest::GetDataIndicesOfGroupLayer(int32_t groupId, int32_t layerId, bool withoutRejected,
                                           std::vector<int>& indices) const
{
    indices.clear();
    group::TGroup* dataSet = findGroup(groupId);
    const TLineScan scan(*this);
    const TSiteLookups lookups(dataSet);
    const int count = GetDataCount();
    for (int i = 0; i < count; ++i) {
        PrefetchAhead(i, count);
        if (SelectRow(i, withoutRejected) && IsDataInGroup(i, dataSet) && IsDataOfLayer(i, layerId))
            indices.push_back(i);
    }
    return static_cast<int>(indices.size());
}

int TBasicTest::GetDataIndicesByLayer(int32_t groupId, bool withoutRejected,
                                      std::unordered_map<int32_t, std::vector<int>>& byLayer) const
{
    byLayer.clear();
    return PlaceDataByLayer(groupId, withoutRejected,
                            [&byLayer](int index, int32_t layerId) { byLayer[layerId].push_back(index); });
}

int TBasicTest::PlaceDataByLayer(int32_t groupId, bool withoutRejected,
                                 const std::function<void(int index, int32_t layerId)>& place) const
{
    group::TGroup* dataSet = findGroup(groupId);
    int placed = 0;
    const TLineScan scan(*this);
    const TSiteLookups lookups(dataSet);
    const int count = GetDataCount();
    for (int i = 0; i < count; ++i) {
        PrefetchAhead(i, count);
        int32_t layerId = kNoValue;
        if (!SelectDataOfGroup(i, withoutRejected, dataSet, layerId) || layerId == kNoValue)
            continue;
        place(i, layerId);
        ++placed;
    }
    return placed;
}

bool TBasicTest::SelectDataOfGroup(int rowIndex, bool withoutRejected, group::TGroup* dataSet, int32_t& layerId) const
{
    if (!SelectRow(rowIndex, withoutRejected) || !IsDataInGroup(rowIndex, dataSet))
        return false;
    layerId = GetDataLayerId(rowIndex);
    return true;
}

int32_t TBasicTest::GetDataLayerId(int rowIndex) const
{
    TBasicData* row = rowIndex >= 0 && rowIndex < GetDataCount() ? GetData(rowIndex) : nullptr;
    return row ? row->GetSelectionLayerId() : kNoValue;
}

void TBasicTest::GetIdsOfData(const std::vector<int>& indices, std::vector<int32_t>& ids) const
{
    ids.clear();
    TBasicData* previous = nullptr;
    for (int index : indices) {
        TBasicData* row = GetDataAt(index);
        if (!row || row == previous)
            continue;
        ids.push_back(row->GetId());
        previous = row;
    }
}

bool TBasicTest::DepthRangesOverlap(const quarn::TDepth& top1, const quarn::TDepth& bottom1, const quarn::TDepth& top2,
                                    const quarn::TDepth& bottom2)
{
    const quarn::TDepth& top = quarn::TFixFloat::Less(top1, top2) ? top2 : top1;
    const quarn::TDepth& bottom = quarn::TFixFloat::Less(bottom1, bottom2) ? bottom1 : bottom2;
    return quarn::TFixFloat::LessOrEqual(top, bottom);
}

} // namespace organize
