/*
 * Keeps the wave velocity intervals of a site in two lists: delivered rows in originals_, and
 * layered rows in layereds_, which are the delivered rows cut at the layer boundaries of the site.
 * TakeInRows merges the stored logs into the delivered rows and then calls AfterLoad, which sorts
 * both lists and rebuilds the layered one through DivideSite and DivideType. The layered rows are
 * therefore derived data, but their ids, rejects and comments are carried over from one rebuild to
 * the next, which is why they are saved as well. Access by row index goes through Active(),
 * whereas adding, deleting, moving and checking rows work on the delivered list. After a change to
 * delivered rows, AfterLoad has to run before the layered ones agree again.
 */
#include "organize/Psloggingtest.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "foundation/Valiantparam.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace quarn::param {

// Only the exact texts "S波" and "S" give the S type; any other text, an empty one included,
// becomes P. The result is always true, so an unknown text does not make a load fail here.
bool TSetParamFuncObject<ecPSType, QString>::FromText(const QString& text, ecPSType& value) const
{
    value = text == u"S波" || text == u"S" ? ecPSType::s : ecPSType::p;
    return true;
}

// Writes "S波" or "P波", both of which FromText turns back into the same type.
bool TSetParamFuncObject<ecPSType, QString>::ToText(ecPSType value, QString& text) const
{
    text = PSTypeToText(value);
    return true;
}

} // namespace quarn::param

QString PSTypeToText(ecPSType type)
{
    return type == ecPSType::s ? QStringLiteral("S波") : QStringLiteral("P波");
}

namespace organize {

namespace {

// Stands for a missing velocity, and is also the answer of the index and layer lookups below when
// nothing is found, so callers must compare with it and not with -1.
constexpr int32_t kNoValue = quarn::NoValueInt;

// The position in this table is the value index used by GetValue and SetValue, and the bound 9 in
// GetValueKey and FindValueIndex is its length. A new caption needs all of these changed together.
const QString kCaptions[] = {
    QStringLiteral("地点"), QStringLiteral("上端深度"), QStringLiteral("下端深度"),
    QStringLiteral("中央深度"), QStringLiteral("層区分"), QStringLiteral("PS"),
    QStringLiteral("速度"), QStringLiteral("棄却"), QStringLiteral("コメント"),
};

// The depth with all its decimals, so that the value gives the depth back.
quarn::TValiant depthValue(const quarn::TDepth& depth)
{
    return quarn::TValiant(static_cast<const quarn::TFixFloat&>(depth));
}

// A velocity record with neither a depth nor a velocity is a placeholder.
bool isPlaceholder(const quarn::TPSWave& record)
{
    return record.TopDepth.IsNoValue() && record.Depth.IsNoValue() && record.Velocity.IsNoValue();
}

using TKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// Two rows have the same key when site, type, top and bottom agree. The depths are compared by raw
// value, so the match is exact and not by displayed text.
template <typename Row> TKey keyOf(const Row& row)
{
    return {row.GetSiteId(), static_cast<int32_t>(row.GetType()), row.GetStDepth().GetRawValue(),
            row.GetEdDepth().GetRawValue()};
}

} // namespace

// ---------------------------------------------------------------------------

TPSLoggingData::TPSLoggingData(TPSLoggingTest* owner)
    : TBasicSiteData(QStringLiteral("ps_data"), QStringLiteral("PS速度区間")), owner_(owner),
      type_(QStringLiteral("type"), ecPSType::p), speed_(QStringLiteral("speed"), kNoValue)
{
    SetCode(QStringLiteral("B1122"));
}

// The copy takes the owner it is given and not the one of the source, so that rows copied into
// another test refer to that test.
TPSLoggingData::TPSLoggingData(TPSLoggingTest* owner, const TPSLoggingData& source)
    : TBasicSiteData(source), owner_(owner), type_(source.type_), speed_(source.speed_)
{
}

TPSLoggingData::~TPSLoggingData() = default;

// The velocity is parsed here by hand to tell three cases apart: no "speed" element leaves the
// row's velocity as it was, an empty one clears it, and a text that is no integer, such as "12.5",
// fails the row.
bool TPSLoggingData::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicSiteData::ReadXml(element) || !type_.Load(element, false))
        return false;
    quarn::TXmlNode* speed = element->FindChild(QStringLiteral("speed"));
    if (!speed)
        return true;
    const QString text = speed->text.trimmed();
    if (text.isEmpty()) {
        speed_ = kNoValue;
        return true;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    // A number equal to the marker for "no value" is refused, so a file can express a missing
    // velocity only by an empty or absent element.
    if (!ok || value == kNoValue)
        return false;
    speed_ = value;
    return true;
}

bool TPSLoggingData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicSiteData::WriteXml(element) && type_.Save(element) && speed_.Save(element);
}

// Values 0, 3, 4 and 5 (site, middle depth, layer, wave type) can be read here but are ignored by
// SetValue. An index outside 0 to 8 gives an empty value.
quarn::TValiant TPSLoggingData::GetValue(int valueIndex) const
{
    switch (valueIndex) {
    case 0: {
        TSite* site = GetSite();
        return site ? quarn::TValiant(site->GetName()) : quarn::TValiant();
    }
    case 1:
        return depthValue(GetStDepth());
    case 2:
        return depthValue(GetEdDepth());
    case 3:
        // Not stored but worked out from both ends at each call: a row from 2 m to 4 m gives 3 m.
        return depthValue(quarn::TDepth::Middle(GetStDepth(), GetEdDepth()));
    case 4: {
        TLayer* layer = GetLayer();
        return layer ? quarn::TValiant(layer->GetName()) : quarn::TValiant();
    }
    case 5:
        return quarn::TValiant(PSTypeToText(GetType()));
    case 6: {
        // A missing velocity is still returned as a numeric value, marked as having none, so that
        // SetValueText sets its text on a value of the right kind.
        quarn::TValiant v(quarn::ecValiantType::numeric);
        if (quarn::IsNoValue(GetSpeed()))
            v.SetNoValue();
        else
            v.SetInt(GetSpeed());
        return v;
    }
    case 7:
        return quarn::TValiant(int32_t(GetReject() ? 1 : 0));
    case 8:
        return quarn::TValiant(GetComment());
    default:
        return quarn::TValiant();
    }
}

// Depths use their own display text here, unlike GetValue, which carries all decimals. The reject
// flag, value 7, has no text and gives an empty string.
QString TPSLoggingData::GetValueText(int valueIndex) const
{
    switch (valueIndex) {
    case 0:
    case 4:
    case 5:
    case 8:
        return GetValue(valueIndex).Format();
    case 1:
        return GetStDepth().GetText();
    case 2:
        return GetEdDepth().GetText();
    case 3:
        return quarn::TDepth::Middle(GetStDepth(), GetEdDepth()).GetText();
    case 6:
        return quarn::IsNoValue(GetSpeed()) ? QString() : QString::number(GetSpeed());
    default:
        return QString();
    }
}

QString TPSLoggingData::GetValueKey(int valueIndex) const
{
    return valueIndex >= 0 && valueIndex < 9 ? kCaptions[valueIndex] : QString();
}

// An empty value resets a depth, the velocity or the reject flag. Indices without a case are
// ignored silently. This method does not cut the layered rows anew; they follow at the next
// AfterLoad.
void TPSLoggingData::SetValue(int valueIndex, const quarn::TValiant& value)
{
    switch (valueIndex) {
    case 1:
        SetStDepth(value.IsEmpty() ? quarn::TDepth() : value.ToDepth());
        break;
    case 2:
        SetEdDepth(value.IsEmpty() ? quarn::TDepth() : value.ToDepth());
        break;
    case 6:
        speed_ = value.IsEmpty() ? kNoValue : value.ToInt();
        break;
    case 7:
        SetReject(!value.IsEmpty() && value.ToInt() != 0);
        break;
    case 8:
        SetComment(value.Format());
        break;
    default:
        break;
    }
}

// Expects the Japanese caption as GetValueKey returns it, not a column key such as "st_depth".
int32_t TPSLoggingData::FindValueIndex(const QString& key) const
{
    for (int i = 0; i < 9; ++i) {
        if (kCaptions[i] == key)
            return i;
    }
    return kNoValue;
}

// ---------------------------------------------------------------------------

TPSLoggingTest::TPSLoggingTest()
    : TBasicTest(QStringLiteral("ps"), QStringLiteral("PS検層"), QStringLiteral("B1122"), ecTestType::sounding,
                 QStringLiteral("ps_data"), QStringLiteral("PS速度区間"))
{
}

// The rows are copied one by one with this test as owner, so that editing a clone leaves the rows
// of the source alone.
TPSLoggingTest::TPSLoggingTest(const TPSLoggingTest& source) : TBasicTest(source), mode_(source.mode_)
{
    for (const auto& row : source.originals_)
        originals_.push_back(std::make_shared<TPSLoggingData>(this, *row));
    for (const auto& row : source.layereds_)
        layereds_.push_back(std::make_shared<TPSLoggingData>(this, *row));
}

TPSLoggingTest::~TPSLoggingTest() = default;

std::shared_ptr<TBasicTest> CreatePSLoggingTest()
{
    return std::make_shared<TPSLoggingTest>();
}

// Replaces the content of rows. A row that cannot be loaded costs only itself and leaves a
// warning. The position in the warning starts at 1 and counts ps_data elements only, failed ones
// included: if the second of three fails, the text names row 2 and two rows remain.
bool TPSLoggingTest::ReadRows(quarn::TXmlNode* list, TRows& rows)
{
    rows.clear();
    int position = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (!child || child->kind != quarn::XmlKindElement || child->name != u"ps_data")
            continue;
        ++position;
        auto row = std::make_shared<TPSLoggingData>(this);
        if (row->LoadElement(child))
            rows.push_back(row);
        else
            LoadWarnings().append(QStringLiteral("ps の %1 の %2 行目を読み込めないため読み飛ばしました")
                                      .arg(list->name, QString::number(position)));
    }
    return true;
}

// Accepts two forms: the current one with both "originals" and "layereds", and an older one with a
// single "data" list, tried only when both of the others are absent.
bool TPSLoggingTest::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicTest::ReadXml(element))
        return false;
    quarn::TXmlNode* originals = element->FindChild(QStringLiteral("originals"));
    quarn::TXmlNode* layereds = element->FindChild(QStringLiteral("layereds"));
    if (!originals && !layereds) {
        quarn::TXmlNode* data = element->FindChild(QStringLiteral("data"));
        if (!data)
            return false;
        // The stand-in's form: its rows (if any) become delivered rows; the
        // next AfterLoad takes the stored logs in.
        originals_.clear();
        layereds_.clear();
        for (int i = 0; i < data->GetCount(); ++i) {
            quarn::TXmlNode* child = data->GetChild(i);
            if (!child || child->kind != quarn::XmlKindElement || child->name != u"ps_data")
                continue;
            // A new row starts as a P row without velocity, and the older form has nothing read
            // here to change that. If the log has a P record with the same range, the take-in
            // reuses this row and fills in the velocity.
            auto row = std::make_shared<TPSLoggingData>(this);
            // The stand-in's simple row: its base children, and its values
            // under "datas".
            if (!row->TBasicData::ReadXml(child))
                continue;
            if (quarn::TXmlNode* datas = child->FindChild(QStringLiteral("datas"))) {
                // Gives an empty value both when the element is absent and when it cannot be read,
                // so the code below treats the two alike.
                auto text = [&](const char16_t* key) {
                    quarn::TXmlNode* node = datas->FindChild(QString::fromUtf16(key));
                    TOValiantParam value{QString::fromUtf16(key)};
                    return node && value.LoadNode(node) ? value.GetValue() : quarn::TValiant();
                };
                const quarn::TValiant top = text(u"st_depth");
                const quarn::TValiant bottom = text(u"ed_depth");
                if (!top.IsEmpty())
                    row->SetStDepth(top.ToDepth());
                if (!bottom.IsEmpty())
                    row->SetEdDepth(bottom.ToDepth());
                const quarn::TValiant reject = text(u"reject");
                row->SetReject(!reject.IsEmpty() && reject.ToInt() != 0);
                row->SetComment(text(u"comment").Format());
            }
            originals_.push_back(row);
            LoadWarnings().append(QStringLiteral("PS検層の以前の形式の行 %1 (%2～%3) を速度なしのP波の行として読み込みました")
                                      .arg(QString::number(row->GetId()), row->GetStDepth().GetText(),
                                           row->GetEdDepth().GetText()));
        }
        // Makes the next AfterLoad take the logs in and not just sort. This branch returns without
        // calling AfterLoad, so the layered list stays empty until someone does.
        standInPending_ = true;
        return true;
    }
    // One list without the other is refused, since the layered rows belong to the delivered ones
    // they were cut from.
    if (!originals || !layereds)
        return false;
    // Both lists must be in place before AfterLoad, which cuts the delivered rows and looks among
    // the layered ones for parts to keep.
    ReadRows(originals, originals_);
    ReadRows(layereds, layereds_);
    standInPending_ = false;
    AfterLoad();
    return true;
}

// The layered rows are written too, although they can be cut again, because their ids, rejects and
// comments exist nowhere else. The first row that fails to save ends the writing with false.
bool TPSLoggingTest::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicTest::WriteXml(element))
        return false;
    for (const auto& [name, rows] : {std::pair<QString, const TRows*>{QStringLiteral("originals"), &originals_},
                                     std::pair<QString, const TRows*>{QStringLiteral("layereds"), &layereds_}}) {
        quarn::TXmlNode* list = element->AddChild(name);
        if (!list)
            return false;
        for (const auto& row : *rows) {
            if (!row->Save(list))
                return false;
        }
    }
    return true;
}

// The column order differs from the value order: the wave type is the second column but value 5,
// the velocity the fifth column but value 6. A column position must not be used as a value index.
bool TPSLoggingTest::BuildColumns()
{
    ClearColumns();
    AddColumn(QStringLiteral("地点・ボーリング"), QStringLiteral("site"), ColumnText, true);
    AddColumn(QStringLiteral("P・S"), QStringLiteral("ps_type"), ColumnText, true);
    AddDepthColumn(QStringLiteral("上端深度"), QStringLiteral("st_depth"), true)->firstFlag = true;
    AddDepthColumn(QStringLiteral("下端深度"), QStringLiteral("ed_depth"), true)->firstFlag = true;
    AddColumn(QStringLiteral("速度"), QStringLiteral("speed"), ColumnInteger, true)
        ->SetUnitAndAxis(QStringLiteral("m/sec"), 0, 2000, 200, false, false);
    AddColumn(QStringLiteral("棄却"), QStringLiteral("reject"), ColumnCheck, false)->firstFlag = true;
    AddColumn(QStringLiteral("備考"), QStringLiteral("comment"), ColumnText, false)->firstFlag = true;
    return true;
}

// The keys stand in the order of values 0 to 6 of TPSLoggingData, "ct_depth" being the middle
// depth at 3. Reject and comment have no key here.
bool TPSLoggingTest::BuildDataKeys()
{
    TTestDataDefine& keys = GetDataKeys();
    keys.Clear();
    for (const char16_t* key : {u"site", u"st_depth", u"ed_depth", u"ct_depth", u"layer", u"ps_type", u"speed"})
        keys.AddKey(QString::fromUtf16(key));
    EndDataKeys();
    return true;
}

// The shared bounds check of the index-based methods: an index outside the active list gives null,
// which the callers turn into an empty value, false or no action.
TPSLoggingData* TPSLoggingTest::RowAt(int rowIndex) const
{
    const TRows& rows = Active();
    if (rowIndex < 0 || rowIndex >= static_cast<int>(rows.size()))
        return nullptr;
    return rows[static_cast<size_t>(rowIndex)].get();
}

TBasicData* TPSLoggingTest::GetData(int rowIndex) const
{
    return RowAt(rowIndex);
}

int TPSLoggingTest::GetDataCount() const
{
    return static_cast<int>(Active().size());
}

// This and GetOriginalData address their list directly, whichever one is active, so their indices
// are not interchangeable with those of GetData.
TPSLoggingData* TPSLoggingTest::GetLayeredData(int index) const
{
    return index >= 0 && index < GetLayeredDataCount() ? layereds_[static_cast<size_t>(index)].get() : nullptr;
}

TPSLoggingData* TPSLoggingTest::GetOriginalData(int index) const
{
    return index >= 0 && index < GetOriginalDataCount() ? originals_[static_cast<size_t>(index)].get() : nullptr;
}

quarn::TValiant TPSLoggingTest::GetValue(int valueIndex, int rowIndex) const
{
    TPSLoggingData* row = RowAt(rowIndex);
    return row ? row->GetValue(valueIndex) : quarn::TValiant();
}

void TPSLoggingTest::SetValue(int valueIndex, int rowIndex, const quarn::TValiant& value)
{
    if (TPSLoggingData* row = RowAt(rowIndex))
        row->SetValue(valueIndex, value);
}

// Starts from the current value so that the text is set on a value of the kind this index has,
// then passes it on to SetValue. Values that SetValue does not accept stay unchanged.
void TPSLoggingTest::SetValueText(int valueIndex, int rowIndex, const QString& text)
{
    TPSLoggingData* row = RowAt(rowIndex);
    if (!row)
        return;
    quarn::TValiant value = row->GetValue(valueIndex);
    value.SetText(text);
    row->SetValue(valueIndex, value);
}

void TPSLoggingTest::SetBoolValue(int valueIndex, int rowIndex, bool flag)
{
    if (TPSLoggingData* row = RowAt(rowIndex))
        row->SetValue(valueIndex, quarn::TValiant(int32_t(flag ? 1 : 0)));
}

// A rejected row counts as disabled even while its own enabled flag is set, and so does an index
// without a row.
bool TPSLoggingTest::IsDataEnabled(int rowIndex) const
{
    TPSLoggingData* row = RowAt(rowIndex);
    return row && row->IsEnabled() && !row->GetReject();
}

// In mode 0 no row belongs to a layer, even if it carries a layer id. GetDataLayerId follows the
// same rule.
bool TPSLoggingTest::IsDataOfLayer(int rowIndex, int32_t layerId) const
{
    if (mode_ == 0)
        return false;
    TPSLoggingData* row = RowAt(rowIndex);
    return row && row->IsOfLayer(layerId);
}

int32_t TPSLoggingTest::GetDataLayerId(int rowIndex) const
{
    return mode_ == 0 ? kNoValue : TBasicTest::GetDataLayerId(rowIndex);
}

bool TPSLoggingTest::IsDataInGroup(int rowIndex, group::TGroup* dataSet) const
{
    TPSLoggingData* row = RowAt(rowIndex);
    return row && row->IsInGroup(dataSet);
}

bool TPSLoggingTest::IsDataRejected(int rowIndex) const
{
    TPSLoggingData* row = RowAt(rowIndex);
    return row && row->GetReject();
}

// The kind of change and the site are not looked at: the rows of all project sites are sorted and
// cut again, since moved boundaries or a new site order can affect either list. A pending take-in
// is also started from here.
void TPSLoggingTest::OnSiteChanged(int, int32_t)
{
    AfterLoad();
}

std::shared_ptr<TBasicTest> TPSLoggingTest::Clone() const
{
    return std::make_shared<TPSLoggingTest>(*this);
}

bool TPSLoggingTest::Initialize()
{
    originals_.clear();
    layereds_.clear();
    return TBasicTest::Initialize();
}

// The row goes into the delivered list, which owns it; the returned pointer is good only while the
// list keeps the row. Without both depths the row is incomplete and RemoveIncompleteData drops it.
TBasicData* TPSLoggingTest::NewData()
{
    auto row = std::make_shared<TPSLoggingData>(this);
    AttachData(row.get());
    originals_.push_back(row);
    return row.get();
}

// The cast relies on NewData creating a TPSLoggingData.
TPSLoggingData* TPSLoggingTest::AppendData()
{
    auto* row = static_cast<TPSLoggingData*>(NewData());
    row->RefreshFromSample();
    return row;
}

// The index counts delivered rows, whichever list is active; one out of range is ignored. Parts
// cut from the deleted row remain in the layered list until the next AfterLoad.
void TPSLoggingTest::DeleteData(int rowIndex)
{
    if (rowIndex >= 0 && rowIndex < GetOriginalDataCount())
        originals_.erase(originals_.begin() + rowIndex);
}

// Searches the active list only, so the id of a row in the other list gives null.
TBasicData* TPSLoggingTest::FindData(int32_t rowId) const
{
    for (const auto& row : Active()) {
        if (row->GetId() == rowId)
            return row.get();
    }
    return nullptr;
}

// The first overlapping row in list order wins. The wave type is not considered, so where P and S
// rows cover the same depths, either may be returned.
TBasicData* TPSLoggingTest::FindDataInRange(int32_t siteId, const quarn::TDepth& top, const quarn::TDepth& bottom) const
{
    for (const auto& row : Active()) {
        if (row->GetSiteId() == siteId && DepthRangesOverlap(row->GetStDepth(), row->GetEdDepth(), top, bottom))
            return row.get();
    }
    return nullptr;
}

// Cleans both lists, so that no layered part outlives its delivered row. Rows are matched by the
// site object they resolve to, not by id.
void TPSLoggingTest::DeleteDataOfSite(TSite* site)
{
    for (TRows* rows : {&originals_, &layereds_}) {
        TRows kept;
        for (const auto& row : *rows) {
            if (row->GetSite() != site)
                kept.push_back(row);
        }
        if (kept.size() != rows->size())
            rows->swap(kept);
    }
}

int32_t TPSLoggingTest::GetLineIndex(int32_t rowId, int line) const
{
    int32_t sum = 0;
    for (const auto& row : Active()) {
        if (row->GetId() == rowId)
            return line < 0 || line >= row->GetRowCount() ? kNoValue : sum + line;
        sum += row->GetRowCount();
    }
    return kNoValue;
}

bool TPSLoggingTest::IsDataComplete(const TPSLoggingData& row) const
{
    // Both depths, whatever else: a sample record alone does not keep a
    // site row, so the check asks for it too.
    return !row.GetStDepth().IsNoValue() && !row.GetEdDepth().IsNoValue();
}

// Only delivered rows are checked, as the layered ones are derived from them. An empty table is
// complete.
bool TPSLoggingTest::IsAllDataComplete() const
{
    for (const auto& row : originals_) {
        if (!IsDataComplete(*row))
            return false;
    }
    return true;
}

// Moves the rows in the order of the indices, not in table order: A B C D with {2, 0} becomes B D
// C A. The indices are checked before anything moves, so one out of range or given twice returns
// false and leaves the table untouched.
bool TPSLoggingTest::MoveDataToEnd(const std::vector<int>& rowIndices)
{
    std::vector<bool> moved(originals_.size(), false);
    for (int index : rowIndices) {
        if (index < 0 || index >= GetOriginalDataCount() || moved[static_cast<size_t>(index)])
            return false;
        moved[static_cast<size_t>(index)] = true;
    }
    TRows rows;
    for (size_t i = 0; i < originals_.size(); ++i) {
        if (!moved[i])
            rows.push_back(originals_[i]);
    }
    for (int index : rowIndices)
        rows.push_back(originals_[static_cast<size_t>(index)]);
    originals_.swap(rows);
    return true;
}

// Keeps the rows with both depths and sorts them. The layered list is not rebuilt here.
bool TPSLoggingTest::RemoveIncompleteData()
{
    TRows kept;
    for (const auto& row : originals_) {
        if (IsDataComplete(*row))
            kept.push_back(row);
    }
    SortRows(kept);
    originals_.swap(kept);
    return true;
}

bool TPSLoggingTest::Assign(const TPSLoggingTest& other)
{
    originals_.clear();
    layereds_.clear();
    for (const auto& row : other.originals_)
        originals_.push_back(std::make_shared<TPSLoggingData>(this, *row));
    for (const auto& row : other.layereds_)
        layereds_.push_back(std::make_shared<TPSLoggingData>(this, *row));
    for (const auto& row : originals_)
        row->Reregister();
    for (const auto& row : layereds_)
        row->Reregister();
    // The layered rows follow the edited delivered rows at once.
    AfterLoad();
    return true;
}

// Sorts by the position of the site in the project, then by top depth. The sort is stable, so rows
// with equal tops, such as a P and an S row starting at 0, keep their order.
void TPSLoggingTest::SortRows(TRows& rows)
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    std::unordered_map<int32_t, int> rank;
    if (sites) {
        for (int i = 0; i < sites->GetSiteCount(); ++i)
            rank.emplace(sites->GetSite(i)->GetId(), i);
    }
    const auto rankOf = [&](int32_t id) {
        const auto it = rank.find(id);
        // Rows of sites the project does not have go to the end. Without a site manager this holds
        // for each row and nothing moves.
        return it == rank.end() ? INT_MAX : it->second;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        const int ra = rankOf(a->GetSiteId());
        const int rb = rankOf(b->GetSiteId());
        if (ra != rb)
            return ra < rb;
        // Rows of unknown sites compare as equal, so they keep the order they had and are not
        // sorted by depth.
        if (ra == INT_MAX)
            return false;
        return quarn::TFixFloat::Less(a->GetStDepth(), b->GetStDepth());
    });
}

void TPSLoggingTest::AfterLoad()
{
    if (standInPending_) {
        // Cleared before the take-in because TakeInRows ends by calling AfterLoad again; with the
        // flag still set, that call would start another take-in.
        standInPending_ = false;
        TakeInFromOriginals();
        return;
    }
    // The sort must come before the cutting: DivideType walks the rows of a site once from top to
    // bottom and relies on their depth order.
    SortRows(originals_);
    SortRows(layereds_);
    // The new list is built beside the old one, whose rows are still needed for reuse, and swapped
    // in at the end. Layered rows of sites no longer in the project are not carried over; without
    // a site manager the list ends up empty.
    TRows layered;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    if (sites) {
        std::unordered_map<int32_t, TRows> oldBySite;
        for (const auto& row : layereds_)
            oldBySite[row->GetSiteId()].push_back(row);
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            TSite* site = sites->GetSite(i);
            DivideSite(site->GetId(), site, oldBySite[site->GetId()], layered);
        }
    }
    layereds_.swap(layered);
}

// S and P rows overlap in depth, so each type is cut on its own, S first. The raw pointers stay
// valid because originals_ owns the rows and is not changed meanwhile.
void TPSLoggingTest::DivideSite(int32_t siteId, const TSite* site, const TRows& oldLayered, TRows& out)
{
    std::vector<TPSLoggingData*> sRows;
    std::vector<TPSLoggingData*> pRows;
    for (const auto& row : originals_) {
        if (row->GetSiteId() != siteId)
            continue;
        (row->GetType() == ecPSType::s ? sRows : pRows).push_back(row.get());
    }
    TRows sEarlier;
    TRows pEarlier;
    for (const auto& row : oldLayered)
        (row->GetType() == ecPSType::s ? sEarlier : pEarlier).push_back(row);
    DivideType(site, sRows, sEarlier, ecPSType::s, out);
    DivideType(site, pRows, pEarlier, ecPSType::p, out);
}

// Cuts rows sorted by depth at the layer boundaries. Rows 0–5 at 300 and 5–12 at 500, with layers
// ending at 3, 8 and 12, give 0–3 and 3–5 at 300, then 5–8 and 8–12 at 500. Parts are appended to
// out in depth order.
void TPSLoggingTest::DivideType(const TSite* site, const std::vector<TPSLoggingData*>& rows, TRows& earlier,
                                ecPSType type, TRows& out)
{
    // With no delivered rows of this type, nothing is produced and the earlier parts are dropped.
    if (rows.empty())
        return;
    // Earlier rows by their range, each reused once.
    std::map<std::pair<int32_t, int32_t>, std::vector<size_t>> byRange;
    for (size_t i = 0; i < earlier.size(); ++i)
        byRange[{earlier[i]->GetStDepth().GetRawValue(), earlier[i]->GetEdDepth().GetRawValue()}].push_back(i);
    std::vector<bool> used(earlier.size(), false);

    // Adds the part of the row that lies in the layer. True means that the row is finished and the
    // cursor may move on; false means that the row goes on below this layer or starts there, and
    // must be tried again with the next one.
    const auto divideRow = [&](TPSLoggingData* row, const quarn::TDepth& layerTop, const quarn::TDepth& layerBottom,
                               int32_t layerId) {
        // The row ends at or above the top of the layer, so it has nothing here or further down.
        if (quarn::TFixFloat::LessOrEqual(row->GetEdDepth(), layerTop))
            return true;
        if (quarn::TFixFloat::GreaterOrEqual(row->GetStDepth(), layerBottom))
            return false;
        const quarn::TDepth top = quarn::TFixFloat::LessOrEqual(row->GetStDepth(), layerTop) ? layerTop : row->GetStDepth();
        const quarn::TDepth bottom =
            quarn::TFixFloat::GreaterOrEqual(row->GetEdDepth(), layerBottom) ? layerBottom : row->GetEdDepth();
        std::shared_ptr<TPSLoggingData> part;
        const auto it = byRange.find({top.GetRawValue(), bottom.GetRawValue()});
        if (it != byRange.end()) {
            // Several earlier parts can share a range, so the first one not yet used is taken;
            // otherwise one object would appear twice in the list.
            for (size_t index : it->second) {
                if (!used[index]) {
                    used[index] = true;
                    part = earlier[index];
                    break;
                }
            }
        }
        if (!part) {
            part = std::make_shared<TPSLoggingData>(this);
            part->SetSiteId(site->GetId());
            part->SetStDepth(top);
            part->SetEdDepth(bottom);
            part->SetType(type);
            // Marks the part as derived and not typed by the user.
            part->SetUserInput(false);
        }
        // A reused row keeps its id, reject and comment but follows the
        // boundary's layer and the delivered velocity.
        part->SetLayerId(layerId);
        part->SetSpeed(row->GetSpeed());
        out.push_back(part);
        return quarn::TFixFloat::LessOrEqual(row->GetEdDepth(), layerBottom);
    };

    // The cursor runs on across the layers and is not reset. The first layer begins at depth 0.
    // What lies below the last boundary gives no part: a row 5–12 over a last boundary at 10
    // yields only 5–10, and a site without boundaries yields nothing.
    size_t cursor = 0;
    quarn::TDepth layerTop(0);
    for (int b = 0; b < site->GetLayerDepthCount(); ++b) {
        const TLayerDepth* boundary = site->GetLayerDepth(b);
        const quarn::TDepth layerBottom = boundary->GetLowerDepth();
        while (cursor < rows.size()) {
            // Read before the cursor moves, because the test below concerns the row just cut, and
            // the cursor may by then be past the last row.
            const quarn::TDepth rowBottom = rows[cursor]->GetEdDepth();
            if (divideRow(rows[cursor], layerTop, layerBottom, boundary->GetLayerId()))
                ++cursor;
            // The row reaches the bottom of the layer, so nothing after it can start inside this
            // layer. A row ending exactly on the boundary both advances the cursor and ends the
            // loop.
            if (quarn::TFixFloat::LessOrEqual(layerBottom, rowBottom))
                break;
        }
        layerTop = layerBottom;
    }
}

// Builds new rows from the logs first and merges them with the old ones afterwards, so that a
// failing log cannot damage existing rows. The result is false if there is no original manager or
// if one of the logs could not be read; the others are still taken in.
bool TPSLoggingTest::TakeInRows(const TTakeInBrought& brought)
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    if (!originals) {
        AfterLoad();
        return false;
    }
    bool result = true;
    // Only sites whose log was actually read are noted; for the rest, the merge below keeps the
    // old rows.
    std::set<int32_t> readSites;
    TRows made;
    for (int p = 0; p < originals->GetProjectCount(); ++p) {
        original::TProject* project = originals->GetProject(p);
        for (int b = 0; b < project->GetBoringCount(); ++b) {
            const int32_t siteId = project->GetBoring(b)->GetSiteId();
            // A log the take-in did not bring leaves its site's rows as they
            // are, the user's values among them.
            if (!brought.ReadsLogOf(siteId))
                continue;
            const std::shared_ptr<const quarn::TBoringLog> read = project->ReadSharedBoringLog(b);
            // A log that cannot be read costs its own boring only: its site
            // keeps the rows it had.
            if (!read) {
                result = false;
                continue;
            }
            const quarn::TBoringLog& log = *read;
            readSites.insert(siteId);
            for (const auto& [table, type] :
                 {std::pair<const std::vector<quarn::TPSWave>*, ecPSType>{&log.Records.PWaves, ecPSType::p},
                  std::pair<const std::vector<quarn::TPSWave>*, ecPSType>{&log.Records.SWaves, ecPSType::s}}) {
                // The top of a row is the bottom of the record before it, not the record's own
                // TopDepth: bottoms 3, 7 and 12 give 0–3, 3–7 and 7–12. It starts again at 0 for
                // each table, and a placeholder does not move it.
                quarn::TDepth running(0);
                for (const quarn::TPSWave& record : *table) {
                    if (isPlaceholder(record))
                        continue;
                    auto row = std::make_shared<TPSLoggingData>(this);
                    // Marks the row as coming from a log, so a later take-in may drop it once the
                    // log no longer has its range.
                    row->SetUserInput(false);
                    row->SetSiteId(siteId);
                    row->SetStDepth(running);
                    row->SetEdDepth(record.Depth);
                    row->SetSpeed(record.Velocity.GetRawValue());
                    row->SetType(type);
                    made.push_back(row);
                    running = record.Depth;
                }
            }
        }
    }
    // An old row of the same site, type and range keeps its object (id,
    // reject, comment) and takes the new velocity.
    std::map<TKey, std::vector<std::shared_ptr<TPSLoggingData>>> old;
    // Each key holds a list, since several old rows may have the same range.
    for (const auto& row : originals_)
        old[keyOf(*row)].push_back(row);
    std::set<TKey> madeKeys;
    std::set<const TPSLoggingData*> kept;
    TRows rows;
    for (const auto& row : made) {
        const TKey key = keyOf(*row);
        madeKeys.insert(key);
        auto it = old.find(key);
        if (it != old.end() && !it->second.empty()) {
            std::shared_ptr<TPSLoggingData> reused = it->second.front();
            // Taken off the list so that an old row is reused once. With two equal records and one
            // old row, the first record gets the old object and the second a new row.
            it->second.erase(it->second.begin());
            reused->SetSpeed(row->GetSpeed());
            kept.insert(reused.get());
            rows.push_back(reused);
        } else {
            rows.push_back(row);
        }
    }
    // Decides on the old rows that were not reused. A typed row stays if no new row has its key. A
    // log row whose range changed from 0–3 to 0–4 is replaced by the new row, and its reject and
    // comment go with it.
    for (const auto& row : originals_) {
        if (kept.count(row.get()))
            continue;
        const bool unread = !readSites.count(row->GetSiteId());
        const bool typed = row->IsUserInput() && !madeKeys.count(keyOf(*row));
        if (unread || typed)
            rows.push_back(row);
    }
    // The kept old rows stand behind the new ones at this point; AfterLoad puts them in order and
    // then cuts the layered rows from the merged list.
    originals_.swap(rows);
    AfterLoad();
    return result;
}

} // namespace organize
