/*
 * Holds the rows of a laboratory test and carries them through XML, editing, sorting and the
 * take-in of delivered sheets. Derived tests supply their own columns, keys and value formats, and
 * the base wraps them with the columns that the tests share. Operations that change which rows
 * there are, or their order, report to test_data_changes, so a new one has to do the same. Cloning
 * rows and registering them under their ids are separate steps, and the copy must come first.
 * TTempSimpleTest is a working copy that remembers the formats of its source and writes its rows
 * back at the end.
 */
#include "organize/Simpletest.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Sampleid.h"
#include "document/Testdatamanager.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Deliveredvalue.h"
#include "organize/Liquidplasticcolumninfo.h"
#include "platform/Quarnerror.h"

#include <algorithm>

namespace organize {

namespace {

constexpr int32_t kNoValue = quarn::NoValueInt;

// The value position of a column's first source, or no value.
int32_t sourceOfColumn(const TBasicTest& test, const QString& key)
{
    const int32_t column = test.FindColumn(key);
    if (column == kNoValue)
        return kNoValue;
    TBasicColumnInfo* info = test.GetColumn(column);
    // Only the first source counts, so a column drawing on several values is represented by source
    // 0.
    return info ? info->GetSourceIndex(0) : kNoValue;
}

// The delivered test file recorded for a row, or null.
const original::TTest* originalTestOf(const TSimpleData& row)
{
    TSampleId* sample = row.GetSample();
    TOriginalManager* originals = GetCurrentOriginalManager();
    if (!sample || !originals)
        return nullptr;
    // The file is looked up by site id and row id together, so a row without a sample, and hence
    // without a site, has no delivered file.
    return originals->FindTest(sample->GetSiteId(), row.GetId());
}

// Whether a delivered -1 is a number at the value position: the consistency
// limits keep it as the non-plastic marker, and the few quantities that may
// be negative keep it as a measurement. Everywhere else it is no value.
bool keepsMinusOne(const TBasicTest& test, int valueIndex)
{
    static const QStringList kMayBeNegative{QStringLiteral("water_potential"), QStringLiteral("relative_density")};
    // The value is judged through the columns that show it as their first source; a value no
    // column shows this way does not keep -1.
    for (int c = 0; c < test.GetColumnCount(); ++c) {
        TBasicColumnInfo* column = test.GetColumn(c);
        if (!column || column->GetSourceIndex(0) != valueIndex)
            continue;
        if (dynamic_cast<const TLiquidPlasticColumnInfo*>(column) || kMayBeNegative.contains(column->key))
            return true;
    }
    return false;
}

// The text parsed by the value's own kind into the row, a number with every
// digit it gives (never fewer than the decimals the test defines, whatever
// the value it replaces held); a text that is empty or that the kind refuses
// leaves the value as it was. A number of -1 or below, the sheets' way to say
// that there is no value, empties it.
void storeDeliveredText(const TBasicTest& test, TSimpleData& row, int valueIndex, const QString& text)
{
    if (text.isEmpty())
        return;
    quarn::TValiant value = row.GetValue(valueIndex);
    const bool number = IsNumberKind(value.GetType());
    // Starting from the defined value drops the decimals of the old one, which would otherwise
    // influence how the new text is stored.
    if (number)
        value = row.DefinedValue(valueIndex);
    // Some quantities cannot be zero: for such a key a delivered 0 empties the value just as a
    // negative number does.
    const bool zeroOrBelow = number && CannotBeZero(row.GetValueKey(valueIndex)) && IsDeliveredZeroOrBelowText(text);
    // The zero rule is tested first and does not ask keepsMinusOne, so a key under that rule loses
    // its -1 even where a column would keep it.
    if (zeroOrBelow || (number && IsDeliveredNoValueText(text) && !keepsMinusOne(test, valueIndex))) {
        value.SetNoValue();
        row.SetValue(valueIndex, value);
        return;
    }
    // The number keeps the digits the sheet gives; the non-plastic marker
    // is -1 at the value's own decimals.
    if (!(number && IsDeliveredNoValueText(text) ? value.SetText(text)
                                                 : value.SetTextKeepingDigits(text, row.DeliveredDecimals(valueIndex))))
        return;
    // Reached only when the text was parsed; a refused text has changed nothing but the local
    // copy.
    row.SetValue(valueIndex, value);
}

// The registry stays detached while the probe row lives, so the probe takes
// no id and touches no entry.
class TDetachedRegistry {
public:
    // The current registry is remembered and restored on destruction, also when an exception
    // leaves the scope. Copying is disabled because two guards would both restore.
    TDetachedRegistry() : saved_(GetCurrentIdManager()) { SetCurrentIdManager(nullptr); }
    ~TDetachedRegistry() { SetCurrentIdManager(saved_); }
    TDetachedRegistry(const TDetachedRegistry&) = delete;
    TDetachedRegistry& operator=(const TDetachedRegistry&) = delete;

private:
    TIdManager* saved_;
};

} // namespace

TSimpleTest::TSimpleTest(const QString& key, const QString& name, const QString& code, const QString& rowElementName,
                         const QString& rowTag)
    : TBasicTest(key, name, code, ecTestType::labo, rowElementName, rowTag), rejectValueIndex_(kNoValue)
{
}

// Rows are cloned with this test as their owner; sharing the pointers instead would let an edit in
// one test show up in the other.
TSimpleTest::TSimpleTest(const TSimpleTest& source) : TBasicTest(source), rejectValueIndex_(source.rejectValueIndex_)
{
    rows_.reserve(source.rows_.size());
    for (const auto& row : source.rows_)
        rows_.push_back(row->Clone(this));
}

TSimpleTest::~TSimpleTest() = default;

// The row is neither registered nor listed yet; NewData and ReadXml each do their own part after
// this.
std::shared_ptr<TSimpleData> TSimpleTest::MakeRow()
{
    return std::make_shared<TSimpleData>(this, GetRowElementName(), GetRowTag());
}

bool TSimpleTest::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicTest::ReadXml(element))
        return false;
    // Noted before the rows are dropped, so the note stands even if reading a row throws later.
    test_data_changes::NoteEverything();
    rows_.clear();
    if (quarn::TXmlNode* data = element->FindChild(QStringLiteral("data"))) {
        int position = 0;
        for (int i = 0; i < data->GetCount(); ++i) {
            quarn::TXmlNode* child = data->GetChild(i);
            if (!child || child->kind != quarn::XmlKindElement || child->name != GetRowElementName())
                continue;
            // Counts row elements only, damaged ones included. With a comment node between two
            // rows and the second row damaged, the warning names row 2, not the third child.
            ++position;
            std::shared_ptr<TSimpleData> row = MakeRow();
            const bool read = row->LoadElement(child);
            // The children are dropped whether or not the row could be read, so memory is released
            // row by row in a large document.
            if (IsElementDroppedAfterRead())
                child->ClearChildren();
            if (read) {
                rows_.push_back(row);
            } else {
                // One damaged row must not cost the test its other rows.
                LoadWarnings().append(QStringLiteral("%1 の %2 行目を読み込めないため読み飛ばしました")
                                          .arg(GetElementName(), QString::number(position)));
            }
        }
    }
    // The position is looked up again after loading, as the one fixed earlier may belong to
    // another set of values.
    rejectValueIndex_ = FindValueIndex(QStringLiteral("reject"), 0);
    return true;
}

bool TSimpleTest::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicTest::WriteXml(element))
        return false;
    // The data element is written even when there are no rows.
    quarn::TXmlNode* data = element->AddChild(QStringLiteral("data"));
    if (!data)
        return false;
    for (const auto& row : rows_) {
        // The first row that fails ends the writing, and the caller gets false with the earlier
        // rows already in the element.
        if (!row->Save(data))
            return false;
        // The row is complete (TXmlNode::WriteOutChildren).
        data->WriteOutChildren();
    }
    return true;
}

bool TSimpleTest::BuildColumns()
{
    ClearColumns();
    AddColumn(QStringLiteral("地点・孔番"), QStringLiteral("site"), ColumnText, true);
    AddColumn(QStringLiteral("試料番号"), QStringLiteral("sample_name"), ColumnText, true);
    AddDepthColumn(QStringLiteral("上端深度"), QStringLiteral("st_depth"), true)->firstFlag = true;
    AddDepthColumn(QStringLiteral("下端深度"), QStringLiteral("ed_depth"), true)->firstFlag = true;
    // The result is held back until the end, so the reject and comment columns are added even when
    // the test's own columns report failure.
    const bool result = BuildTestColumns();
    AddColumn(QStringLiteral("棄却"), QStringLiteral("reject"), ColumnCheck, false)->firstFlag = true;
    AddColumn(QStringLiteral("備考"), QStringLiteral("comment"), ColumnText, false)->firstFlag = true;
    rejectValueIndex_ = FindValueIndex(QStringLiteral("reject"), 0);
    return result;
}

TBasicData* TSimpleTest::GetData(int rowIndex) const
{
    return GetSimpleData(rowIndex);
}

TSimpleData* TSimpleTest::GetSimpleData(int rowIndex) const
{
    return IsValidRow(rowIndex) ? rows_[static_cast<size_t>(rowIndex)].get() : nullptr;
}

quarn::TValiant TSimpleTest::GetValue(int valueIndex, int rowIndex) const
{
    // A row index out of range gives a default value instead of an error; the setters ignore such
    // an index in the same way.
    return IsValidRow(rowIndex) ? rows_[static_cast<size_t>(rowIndex)]->GetValue(valueIndex) : quarn::TValiant();
}

bool TSimpleTest::GetBoolValue(int valueIndex, int rowIndex) const
{
    return TBasicTest::GetBoolValue(valueIndex, rowIndex);
}

void TSimpleTest::SetValue(int valueIndex, int rowIndex, const quarn::TValiant& value)
{
    if (IsValidRow(rowIndex))
        rows_[static_cast<size_t>(rowIndex)]->SetValue(valueIndex, value);
}

void TSimpleTest::SetValueText(int valueIndex, int rowIndex, const QString& text)
{
    if (IsValidRow(rowIndex))
        rows_[static_cast<size_t>(rowIndex)]->SetValueText(valueIndex, text);
}

void TSimpleTest::SetBoolValue(int valueIndex, int rowIndex, bool flag)
{
    if (IsValidRow(rowIndex))
        rows_[static_cast<size_t>(rowIndex)]->SetBoolValue(valueIndex, flag);
}

bool TSimpleTest::IsDataEnabled(int rowIndex) const
{
    return IsValidRow(rowIndex) && rows_[static_cast<size_t>(rowIndex)]->IsEnabled();
}

bool TSimpleTest::IsDataOfLayer(int rowIndex, int32_t layerId) const
{
    return IsValidRow(rowIndex) && rows_[static_cast<size_t>(rowIndex)]->IsOfLayer(layerId);
}

bool TSimpleTest::IsDataInGroup(int rowIndex, group::TGroup* dataSet) const
{
    return IsValidRow(rowIndex) && rows_[static_cast<size_t>(rowIndex)]->IsInGroup(dataSet);
}

void TSimpleTest::ClearData()
{
    test_data_changes::NoteEverything();
    rows_.clear();
}

std::vector<std::shared_ptr<TSimpleData>>& TSimpleTest::MutableRows()
{
    // Whoever takes the list may reorder, drop or replace rows.
    test_data_changes::NoteEverything();
    // The note is made when the list is handed out, not when it changes, so a reference kept for
    // later edits causes no further note.
    return rows_;
}

bool TSimpleTest::Initialize()
{
    ClearData();
    // Columns are built before the data keys, so the reject position sought inside may not be
    // found yet; IsDataRejected looks it up again when needed.
    BuildColumns();
    BuildDataKeys();
    return true;
}

TBasicData* TSimpleTest::NewData()
{
    std::shared_ptr<TSimpleData> row = MakeRow();
    // Attached before it joins the list; the returned plain pointer does not keep the row alive,
    // the list does.
    AttachData(row.get());
    rows_.push_back(row);
    return row.get();
}

TBasicData* TSimpleTest::FindData(int32_t rowId) const
{
    for (const auto& row : rows_) {
        if (row->GetId() == rowId)
            return row.get();
    }
    return nullptr;
}

TBasicData* TSimpleTest::FindDataOfSample(int32_t sampleId) const
{
    for (const auto& row : rows_) {
        // A sample may have several rows in the list; the first in list order is returned.
        if (row->GetSampleId() == sampleId)
            return row.get();
    }
    return nullptr;
}

void TSimpleTest::DeleteDataOfSite(TSite* site)
{
    test_data_changes::NoteEverything();
    // Sites are compared by pointer, so a null site would remove the rows that have no site.
    std::erase_if(rows_, [site](const std::shared_ptr<TSimpleData>& row) { return row->GetSite() == site; });
}

void TSimpleTest::PrefetchRow(const TSimpleData& row, bool pointees) const
{
    // Prefetching goes in two stages: first the row's own selection data, then, with pointees set,
    // the values reached through it, including the reject value.
    if (pointees)
        row.PrefetchValues(rejectValueIndex_);
    else
        row.PrefetchSimpleSelection();
}

void TSimpleTest::PrefetchData(int rowIndex, bool pointees) const
{
    if (IsValidRow(rowIndex))
        PrefetchRow(*rows_[static_cast<size_t>(rowIndex)], pointees);
}

bool TSimpleTest::IsDataRejected(int rowIndex) const
{
    if (!IsValidRow(rowIndex))
        return false;
    // A test made empty (a take-in, a new sheet) fixed no position when its
    // columns were built; rejection must count all the same.
    if (rejectValueIndex_ == kNoValue)
        rejectValueIndex_ = FindValueIndex(QStringLiteral("reject"), 0);
    // Still negative after the lookup means that this test has no reject value, and then no row
    // counts as rejected.
    if (rejectValueIndex_ < 0)
        return false;
    return rows_[static_cast<size_t>(rowIndex)]->GetValue(rejectValueIndex_).ToInt() != 0;
}

int32_t TSimpleTest::GetLineIndex(int32_t rowId, int line) const
{
    int64_t sum = 0;
    for (const auto& row : rows_) {
        const int count = row->GetRowCount();
        if (row->GetId() == rowId) {
            if (line < 0 || line >= count)
                return kNoValue;
            const int64_t index = sum + line;
            return index > INT32_MAX ? kNoValue : static_cast<int32_t>(index);
        }
        sum += count;
    }
    return kNoValue;
}

TSimpleData* TSimpleTest::AppendData()
{
    auto* row = static_cast<TSimpleData*>(NewData());
    // The sample's data is brought in only after the row has been attached and listed.
    row->RefreshFromSample();
    return row;
}

void TSimpleTest::DeleteData(int rowIndex)
{
    test_data_changes::NoteEverything();
    if (IsValidRow(rowIndex))
        rows_.erase(rows_.begin() + rowIndex);
}

void TSimpleTest::ClearDataList()
{
    test_data_changes::NoteEverything();
    rows_.clear();
}

bool TSimpleTest::IsDataComplete(TSimpleData& row) const
{
    // A row with a sample record stays, even when a depth or every value is
    // empty: the sample is the user's, not the window's.
    if (row.GetSample())
        return true;
    const int32_t name = sourceOfColumn(*this, QStringLiteral("sample_name"));
    const int32_t top = sourceOfColumn(*this, QStringLiteral("st_depth"));
    const int32_t bottom = sourceOfColumn(*this, QStringLiteral("ed_depth"));
    // Without a sample record both depths are required, whatever else the row holds.
    if (!row.HasValues(top, bottom))
        return false;
    if (row.HoldsOtherData())
        return true;
    // Position 0 is skipped, and name and depths do not count as content: a row with just these is
    // incomplete, while one further filled value completes it.
    for (int i = 1; i < row.GetValueCount(); ++i) {
        if (i != name && i != top && i != bottom && IsFilledValue(row.GetValueKey(i), row.GetValue(i)))
            return true;
    }
    return false;
}

bool TSimpleTest::IsAllDataComplete() const
{
    for (const auto& row : rows_) {
        if (!IsDataComplete(*row))
            return false;
    }
    return true;
}

bool TSimpleTest::RemoveIncompleteData()
{
    // The positions are found once here and shared by linking and sorting, so that both work on
    // the same values for each row.
    const int32_t name = sourceOfColumn(*this, QStringLiteral("sample_name"));
    const int32_t top = sourceOfColumn(*this, QStringLiteral("st_depth"));
    const int32_t bottom = sourceOfColumn(*this, QStringLiteral("ed_depth"));
    std::vector<std::shared_ptr<TSimpleData>> kept;
    for (const auto& row : rows_) {
        if (IsDataComplete(*row))
            kept.push_back(row);
    }
    // Only rows that passed the check are linked to samples, and this happens before the sort, so
    // the comparison sees rows with their samples in place.
    for (const auto& row : kept)
        row->LinkSample(name, top, bottom);
    // A stable sort cannot run off the list even if the site order it is
    // given were inconsistent.
    std::stable_sort(kept.begin(), kept.end(),
                     [top](const std::shared_ptr<TSimpleData>& a, const std::shared_ptr<TSimpleData>& b) {
                         return a->LessThan(*b, top);
                     });
    // The member list is replaced in one move at the end; until then the full list stays as it
    // was.
    rows_ = std::move(kept);
    test_data_changes::NoteEverything();
    return true;
}

std::vector<TValueFormat> TSimpleTest::GetValueFormats() const
{
    std::vector<TValueFormat> formats;
    // Declared before the probe on purpose: locals are destroyed in reverse order, so the registry
    // comes back only after the probe is gone.
    TDetachedRegistry detached;
    TSimpleData probe(const_cast<TSimpleTest*>(this), GetRowElementName(), GetRowTag());
    // The virtual call fills the probe with the formats of the derived test, so its table need not
    // be known here.
    const_cast<TSimpleTest*>(this)->DefineValueFormats(&probe);
    for (const TOValiantParam& value : probe.Values()) {
        const quarn::TValiant& v = value.GetValue();
        TValueFormat format;
        format.key = value.GetKey();
        format.kind = v.GetType();
        format.digits = v.GetDecimals();
        format.secondDigits = v.GetExponentDigits();
        formats.push_back(format);
    }
    return formats;
}

bool TSimpleTest::DefinedValueOf(const QString& key, quarn::TValiant& value) const
{
    // The formats are gathered at the first request and reused afterwards, which saves building a
    // probe row for each lookup.
    if (!formatsRead_) {
        definedFormats_ = GetValueFormats();
        formatsRead_ = true;
    }
    for (const TValueFormat& format : definedFormats_) {
        if (format.key != key)
            continue;
        const auto kind = static_cast<quarn::ecValiantType>(format.kind);
        // An exp value needs both digit counts. Otherwise the decimals count only for fix_float: a
        // fix_float format with 1 digit gives 1, a float_ format gives 0.
        if (kind == quarn::ecValiantType::exp)
            value = quarn::TValiant(kind, format.digits, format.secondDigits);
        else
            value = quarn::TValiant(kind, kind == quarn::ecValiantType::fix_float ? format.digits : 0);
        return true;
    }
    // The output is left untouched when the key is unknown, so callers must look at the result
    // first.
    return false;
}

void TSimpleTest::AddData(const std::shared_ptr<TSimpleData>& row)
{
    if (!row)
        return;
    // The owner is set before attaching, so the row already belongs to this test when it is
    // registered.
    row->SetOwner(this);
    AttachData(row.get());
    rows_.push_back(row);
    // The row may come with its sample (and an id of a row known before).
    test_data_changes::NoteRow(row->GetId(), kNoValue, row->GetSampleId());
}

bool TSimpleTest::MoveDataToEnd(const std::vector<int>& rowIndices)
{
    // Indices refer to the order before the move. For rows A, B, C, D and the indices 2, 0, 2, 9,
    // the repeated 2 and the invalid 9 are skipped, the tail becomes C, A and the result is B, D,
    // C, A.
    std::vector<bool> moved(rows_.size(), false);
    std::vector<std::shared_ptr<TSimpleData>> tail;
    for (int index : rowIndices) {
        if (!IsValidRow(index) || moved[static_cast<size_t>(index)])
            continue;
        moved[static_cast<size_t>(index)] = true;
        tail.push_back(rows_[static_cast<size_t>(index)]);
    }
    std::vector<std::shared_ptr<TSimpleData>> reordered;
    reordered.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!moved[i])
            reordered.push_back(rows_[i]);
    }
    reordered.insert(reordered.end(), tail.begin(), tail.end());
    rows_ = std::move(reordered);
    test_data_changes::NoteEverything();
    return true;
}

void TSimpleTest::CopyDataFrom(const TSimpleTest& other)
{
    std::vector<std::shared_ptr<TSimpleData>> copies;
    copies.reserve(other.rows_.size());
    for (const auto& row : other.rows_)
        copies.push_back(row->Clone(this));
    // The old rows go only after all clones exist, so an exception while cloning leaves the list
    // intact. The ids are not rebound here; ReattachData does that.
    rows_ = std::move(copies);
    test_data_changes::NoteEverything();
}

void TSimpleTest::ReattachData()
{
    test_data_changes::NoteEverything();
    for (const auto& row : rows_)
        row->Reregister();
}

bool TSimpleTest::CopyDataTo(TSimpleTest& other) const
{
    // Copying a test onto itself would replace its rows with clones and leave pointers to the old
    // ones dangling.
    if (&other == this)
        return true;
    other.CopyDataFrom(*this);
    other.ReattachData();
    return true;
}

bool TSimpleTest::TakeInValueFromOriginals(const QString& itemName, int valueIndex, const TTakeInBrought& brought)
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    // Having no manager of delivered files counts as success: there is nothing to take in and the
    // rows stay as they are.
    if (!originals)
        return true;
    for (const auto& row : rows_) {
        const original::TTest* record = originalTestOf(*row);
        // Rows without a delivered file, and rows that need no reading for what was brought, keep
        // their values.
        if (!record || !ReadsAgain(*row, brought))
            continue;
        QString text;
        // An element or file that gives no text must not blank the value.
        if (originals->ReadTestElementText(record, itemName, text))
            storeDeliveredText(*this, *row, valueIndex, text);
    }
    return true;
}

bool TSimpleTest::TakeInValuesFromOriginals(const QStringList& itemNames, int firstValueIndex,
                                            const TTakeInBrought& brought)
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    if (!originals)
        return true;
    for (const auto& row : rows_) {
        const original::TTest* record = originalTestOf(*row);
        if (!record || !ReadsAgain(*row, brought))
            continue;
        QStringList texts;
        // A list that cannot be read skips the whole row, not the whole take-in.
        if (!originals->ReadTestList(record, itemNames, texts))
            continue;
        // Texts go to consecutive positions, so the item names must be in value order: with a
        // first index of 5, three texts go to 5, 6 and 7. An empty text leaves its own value alone
        // without shifting the others.
        for (int k = 0; k < texts.size(); ++k)
            storeDeliveredText(*this, *row, firstValueIndex + k, texts[k]);
    }
    return true;
}

// ---------------------------------------------------------------------------

TTempSimpleTest::TTempSimpleTest(const TSimpleTest& source) : TSimpleTest(source), formats_(source.GetValueFormats()) {}

// The recorded formats are copied as they are, with no new probe row.
TTempSimpleTest::TTempSimpleTest(const TTempSimpleTest& source) : TSimpleTest(source), formats_(source.formats_) {}

TTempSimpleTest::~TTempSimpleTest() = default;

std::shared_ptr<TBasicTest> TTempSimpleTest::Clone() const
{
    return std::make_shared<TTempSimpleTest>(*this);
}

bool TTempSimpleTest::BuildDataKeys()
{
    // A working copy has no table to build keys from. Initialize also ends in these throwing
    // methods, so it must not be called on such a copy.
    throw quarn::EQuarnError(QStringLiteral("TTempSimpleTest::BuildDataKeys"));
}

bool TTempSimpleTest::BuildTestColumns()
{
    // BuildColumns calls this after clearing the columns and adding the leading ones, so a call on
    // a working copy throws with the columns half built.
    throw quarn::EQuarnError(QStringLiteral("TTempSimpleTest::BuildTestColumns"));
}

bool TTempSimpleTest::TakeInRows(const TTakeInBrought& brought)
{
    throw quarn::EQuarnError(QStringLiteral("TTempSimpleTest::TakeInFromOriginals"));
}

bool TTempSimpleTest::DefineValueFormats(TSimpleData* row)
{
    if (!row)
        return false;
    // Replays the formats in the order in which they were read from the source, so rows made by
    // the working copy get the same value positions.
    for (const TValueFormat& format : formats_)
        row->DefineValueFormat(format.key, format.kind, format.digits, format.secondDigits);
    return true;
}

void TTempSimpleTest::WriteBack(TSimpleTest& edited) const
{
    // The rows are cloned into the edited test and registered there, so the working copy keeps its
    // own rows.
    CopyDataTo(edited);
    // The working copy took over the test's id when it was made; without
    // this the id would name no object once the copy is gone.
    edited.Reregister();
}

} // namespace organize
