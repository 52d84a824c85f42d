/*
 * Keeps the rows of one test whose values come from three places: boring logs, delivered sheets
 * and the user's own typing. Each row holds its test depth twice, in its own field and as value 1
 * of its table, and the setters keep the two equal so that a rebuild of the table cannot lose it.
 * The take-in runs in a fixed order: a sheet gives a row its depths, the log record at exactly
 * that depth gives the remaining values, and only then are log rows that repeat a sheet's row
 * dropped. Layers are looked up from site and depth, so they are refreshed after loading and
 * whenever a site changes. Values are addressed by number in many places, which ties the order of
 * the value formats to the reading code.
 */
#include "organize/Poreloadingtest.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "foundation/Valiantparam.h"

#include <algorithm>
#include <map>
#include <set>

namespace organize {

namespace {

constexpr int32_t kNoValue = quarn::NoValueInt;
// Position of the depth in a row's values; RefreshFromSample defines the site at 0 and the depth
// at 1, so the test's own values begin at 2.
constexpr int kDepth = 1;
// The values a delivered sheet fills besides the test depth, after the
// seven values of the boring-log record.
constexpr int kSectionTop = 9;
// These three numbers follow from the order in DefineValueFormats: test_method is 2,
// static_elastic_modulus is 8, so the section starts at 9 and the water level is 11. A value put
// in before them shifts all three.
constexpr int kSectionBottom = 10;
constexpr int kWaterLevel = 11;

// A missing element and a missing child both give an empty string, so callers can pass on the
// result of an earlier lookup without testing it.
QString childText(quarn::TXmlNode* element, const QString& name)
{
    quarn::TXmlNode* child = element ? element->FindChild(name) : nullptr;
    return child ? child->text.trimmed() : QString();
}

// The test depth of a sheet: its own measuring depth where it gives one
// (version 02), else the middle of the section of its title, which is where
// the later versions dropped that depth to.
quarn::TDepth sheetTestDepth(const quarn::TDepth& measured, const quarn::TDepth& top, const quarn::TDepth& bottom)
{
    // With a measured depth the section is not looked at. With only one end of the section, that
    // end is the depth; with neither, the result has no value either, and the caller must test for
    // that.
    if (!measured.IsNoValue())
        return measured;
    if (top.IsNoValue())
        return bottom;
    if (bottom.IsNoValue())
        return top;
    // The sum is made in 64 bits because two large raw depths could overflow 32 bits. Raw values
    // 300 and 500 give 400; an odd sum loses its half, so 301 and 500 also give 400.
    const int64_t middle = (static_cast<int64_t>(top.GetRawValue()) + bottom.GetRawValue()) / 2;
    return quarn::TDepth(static_cast<int32_t>(middle));
}

TSite* findSite(int32_t id)
{
    if (id == kNoValue)
        return nullptr;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    return sites ? sites->FindSite(id) : nullptr;
}

// True when another element follows "datas" directly or later. Text and other non-element nodes
// are passed over, so line breaks between elements do not count. Without "datas", or with it as
// the last element, the result is false.
bool hasAfterDatas(quarn::TXmlNode* element)
{
    bool seen = false;
    for (int i = 0; i < element->GetCount(); ++i) {
        quarn::TXmlNode* child = element->GetChild(i);
        if (!child || child->kind != quarn::XmlKindElement)
            continue;
        if (seen)
            return true;
        seen = child->name == u"datas";
    }
    return false;
}

} // namespace

TPoreLoadingData::TPoreLoadingData(TBasicTest* owner)
    : TSimpleData(owner, QStringLiteral("pore_loading_data"), QStringLiteral("孔内載荷")),
      layer_(this, QStringLiteral("layer_id")), depth_(QStringLiteral("depth"))
{
    SetCode(QStringLiteral("B1531"));
}

TPoreLoadingData::TPoreLoadingData(TBasicTest* owner, const TPoreLoadingData& source)
    : TSimpleData(owner, source), layer_(this, source.layer_), depth_(source.depth_), standIn_(source.standIn_)
{
}

TPoreLoadingData::~TPoreLoadingData() = default;

std::shared_ptr<TSimpleData> TPoreLoadingData::Clone(TBasicTest* owner) const
{
    return std::make_shared<TPoreLoadingData>(owner, *this);
}

bool TPoreLoadingData::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // Decided from the tree before anything is loaded, because the mark chooses below where the
    // depth is read from.
    standIn_ = !hasAfterDatas(element);
    if (!TSimpleData::ReadXml(element))
        return false;
    // Such a row has no layer or depth element of its own, so loading them would fail. Its depth
    // is taken from the "depth" value the base class has just read; if there is none, the field is
    // left without a value.
    if (standIn_) {
        const int32_t index = TSimpleData::FindValueIndex(QStringLiteral("depth"));
        const quarn::TValiant value = index == kNoValue ? quarn::TValiant() : GetValue(index);
        depth_ = value.IsEmpty() ? quarn::TDepth() : value.ToDepth();
        return true;
    }
    return layer_.Load(element) && depth_.Load(element, false);
}

bool TPoreLoadingData::WriteXml(quarn::TXmlNode* element)
{
    return TSimpleData::WriteXml(element) && layer_.Save(element) && depth_.Save(element);
}

// Builds the value table from nothing, so every value is lost, reject and comment included. Only
// what lives outside the table, such as the depth field and the site, is put back at the end.
void TPoreLoadingData::RefreshFromSample()
{
    Values().clear();
    SetRowCount(1);
    DefineValueFormat(QStringLiteral("site"), 10, 0, 0);
    DefineValueFormat(QStringLiteral("depth"), 3, 5, 0);
    // The owner appends its ten values here, at 2 to 11. A row without an owner gets none of them,
    // and reject then lands at 2.
    if (GetOwner())
        GetOwner()->DefineValueFormats(this);
    // Taken before the format is added, so the current size is the index reject is about to get:
    // 12 after site, depth and ten test values. The comment follows directly, at 13.
    SetRejectValueIndex(static_cast<int32_t>(Values().size()));
    DefineValueFormat(QStringLiteral("reject"), 1, 0, 0);
    TSimpleData::SetValue(GetRejectValueIndex(), quarn::TValiant(int32_t{0}));
    DefineValueFormat(QStringLiteral("comment"), 10, 0, 0);
    TSimpleData::SetValue(GetRejectValueIndex() + 1, quarn::TValiant(QString()));
    if (TSite* site = GetSite())
        TSimpleData::SetValue(0, quarn::TValiant(site->GetName()));
    // The table was cleared above, so the depth is written into it again from the field, which the
    // clearing does not touch.
    if (!depth_.GetValue().IsNoValue())
        SetTestDepth(depth_.GetValue());
}

void TPoreLoadingData::SetValue(int valueIndex, const quarn::TValiant& value)
{
    TSimpleData::SetValue(valueIndex, value);
    // Follows only the first sub-line, and only an index the table really has, so a write outside
    // the table leaves the depth field as it was.
    if (valueIndex == kDepth && GetSubLine() == 0 && valueIndex < static_cast<int>(Values().size())) {
        // A depth typed into the table is the test depth: a refill must not
        // erase it, nor the tidy of the edit window drop the row.
        depth_ = value.IsEmpty() ? quarn::TDepth() : value.ToDepth();
    }
}

void TPoreLoadingData::SetTestDepth(const quarn::TDepth& depth)
{
    depth_ = depth;
    // Before the table is built there is no value 1, and only the field is set; RefreshFromSample
    // carries it over later. That is what lets a new row get its depth first.
    if (static_cast<int>(Values().size()) > kDepth) {
        quarn::TValiant v = Values()[kDepth].GetValue();
        if (depth.IsNoValue())
            v.SetNoValue();
        else
            v.SetFixFloat(depth);
        // Calls the base setter, since the override would set the depth field a second time from
        // this value.
        TSimpleData::SetValue(kDepth, v);
    }
}

// No layer id means no restriction, so each row passes. A row without a layer passes only in that
// case.
bool TPoreLoadingData::IsOfLayer(int32_t layerId) const
{
    return layerId == kNoValue || layer_.GetId() == layerId;
}

// A null group restricts nothing, while a row whose site cannot be found belongs to no group.
bool TPoreLoadingData::IsInGroup(group::TGroup* dataSet) const
{
    if (!dataSet)
        return true;
    TSite* site = GetSite();
    return site && dataSet->ContainsSite(site->GetId());
}

TLayer* TPoreLoadingData::GetLayer() const
{
    if (layer_.GetId() == kNoValue)
        return nullptr;
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    return strata ? strata->FindLayer(layer_.GetId()) : nullptr;
}

// The test is a point, so its depth is passed as both ends of the range. A site that is gone
// clears the layer. True is returned only when the id really changed.
bool TPoreLoadingData::UpdateLayer()
{
    TSite* site = findSite(GetSiteId());
    const int32_t layer = site ? site->GetLayerIdForRange(GetTestDepth(), GetTestDepth()) : kNoValue;
    if (layer == layer_.GetId())
        return false;
    layer_.SetId(layer);
    return true;
}

// ---------------------------------------------------------------------------

TPoreLoadingTest::TPoreLoadingTest()
    : TSimpleTest(QStringLiteral("pore_loading"), QStringLiteral("孔内載荷試験"), QStringLiteral("B1531"),
                  QStringLiteral("pore_loading_data"), QStringLiteral("孔内載荷"))
{
    SetTestType(ecTestType::site);
}

TPoreLoadingTest::TPoreLoadingTest(const TPoreLoadingTest& source) = default;

std::shared_ptr<TBasicTest> CreatePoreLoadingTest()
{
    return std::make_shared<TPoreLoadingTest>();
}

// Makes a row without putting it in the list, unlike NewData, which also adds it.
std::shared_ptr<TSimpleData> TPoreLoadingTest::MakeRow()
{
    return std::make_shared<TPoreLoadingData>(this);
}

std::shared_ptr<TBasicTest> TPoreLoadingTest::Clone() const
{
    return std::make_shared<TPoreLoadingTest>(*this);
}

TPoreLoadingData* TPoreLoadingTest::GetPoreLoadingData(int rowIndex) const
{
    return dynamic_cast<TPoreLoadingData*>(GetSimpleData(rowIndex));
}

// The columns run in the order of the row values: site, depth, the ten test columns, reject,
// comment. The result is that of BuildTestColumns alone.
bool TPoreLoadingTest::BuildColumns()
{
    ClearColumns();
    AddColumn(QStringLiteral("地点・孔番"), QStringLiteral("site"), ColumnText, true);
    AddDepthColumn(QStringLiteral("試験深度"), QStringLiteral("depth"), true)->firstFlag = true;
    const bool result = BuildTestColumns();
    AddColumn(QStringLiteral("棄却"), QStringLiteral("reject"), ColumnCheck, false)->firstFlag = true;
    AddColumn(QStringLiteral("備考"), QStringLiteral("comment"), ColumnText, false)->firstFlag = true;
    return result;
}

bool TPoreLoadingTest::BuildTestColumns()
{
    AddColumn(QStringLiteral("試験方法"), QStringLiteral("test_method"), ColumnText, true);
    AddColumn(QStringLiteral("載荷パターン"), QStringLiteral("stress_pattern"), ColumnText, true);
    AddValueColumn(QStringLiteral("初期圧"), QStringLiteral("initial_pressure"), ColumnFixFloat, 1, true)
        ->SetUnitAndAxis(QStringLiteral("kN/m^2"), 0, 100, 10, false, false);
    AddValueColumn(QStringLiteral("降伏圧"), QStringLiteral("yield_pressure"), ColumnFixFloat, 1, true)
        ->SetUnitAndAxis(QStringLiteral("kN/m^2"), 0, 100, 10, false, false);
    // The logs deliver the modulus in kN/m² (4.18E+05 beside pressures of a
    // few hundred kN/m²), and the E calculation takes it so.
    AddExponentColumn(QStringLiteral("変形係数"), QStringLiteral("deformation_coefficient"), ColumnExponent, 2, 2, true)
        ->SetUnitAndAxis(QStringLiteral("kN/m^2"), 0, 100, 10, false, false);
    AddExponentColumn(QStringLiteral("接線変形係数"), QStringLiteral("tangent_modulus"), ColumnExponent, 2, 2, true)
        ->SetUnitAndAxis(QString(), 0, 10, 1, false, false);
    AddExponentColumn(QStringLiteral("割線変形係数"), QStringLiteral("static_elastic_modulus"), ColumnExponent, 2, 2,
                      true)
        ->SetUnitAndAxis(QString(), 0, 10, 1, false, false);
    // What a delivered sheet gives besides: the section of its title and
    // the water level in the hole during the test.
    AddDepthColumn(QStringLiteral("試験区間上端"), QStringLiteral("section_top_depth"), true);
    AddDepthColumn(QStringLiteral("試験区間下端"), QStringLiteral("section_bottom_depth"), true);
    AddValueColumn(QStringLiteral("孔内水位"), QStringLiteral("water_level"), ColumnFixFloat, 2, true)
        ->SetUnitAndAxis(QStringLiteral("m"), 0, 10, 1, false, false);
    return true;
}

// The twelve keys stand in the order of values 0 to 11; reject and comment get no key here.
bool TPoreLoadingTest::BuildDataKeys()
{
    TTestDataDefine& keys = GetDataKeys();
    keys.Clear();
    for (const char16_t* key :
         {u"site", u"depth", u"test_method", u"stress_pattern", u"initial_pressure", u"yield_pressure",
          u"deformation_coefficient", u"tangent_modulus", u"static_elastic_modulus", u"section_top_depth",
          u"section_bottom_depth", u"water_level"})
        keys.AddKey(QString::fromUtf16(key));
    EndDataKeys();
    return true;
}

// The order is binding: RefreshFromSample appends these as values 2 to 11, TakeInRows writes 2 to
// 8 by number, and ReadTestSheet writes 9 to 11. New values are least disruptive at the end, where
// only reject and comment move, and those are found by key or by the stored index.
bool TPoreLoadingTest::DefineValueFormats(TSimpleData* row)
{
    row->DefineValueFormat(QStringLiteral("test_method"), 10, 0, 0);
    row->DefineValueFormat(QStringLiteral("stress_pattern"), 10, 0, 0);
    row->DefineValueFormat(QStringLiteral("initial_pressure"), 3, 1, 0);
    row->DefineValueFormat(QStringLiteral("yield_pressure"), 3, 1, 0);
    row->DefineValueFormat(QStringLiteral("deformation_coefficient"), 5, 2, 2);
    row->DefineValueFormat(QStringLiteral("tangent_modulus"), 5, 2, 2);
    row->DefineValueFormat(QStringLiteral("static_elastic_modulus"), 5, 2, 2);
    row->DefineValueFormat(QStringLiteral("section_top_depth"), 3, 5, 0);
    row->DefineValueFormat(QStringLiteral("section_bottom_depth"), 3, 5, 0);
    row->DefineValueFormat(QStringLiteral("water_level"), 3, 2, 0);
    return true;
}

// Used for a log record that gives a code but no method text. A code outside the list, a missing
// one included, falls to the default text rather than to an empty value.
QString TPoreLoadingTest::MethodText(int32_t code)
{
    switch (code) {
    case 1:
        return QStringLiteral("A型(等分布荷重方式 1室型)");
    case 2:
        return QStringLiteral("B型(等分布荷重方式 3室型)");
    case 3:
        return QStringLiteral("C型(等分布変位方式)");
    case 11:
        return QStringLiteral("地盤の指標値を求めるためのプレッシャーメータ試験方法");
    case 12:
        return QStringLiteral("地盤の物性を評価するためのプレッシャーメータ試験方法");
    case 13:
        return QStringLiteral("ボアホールジャッキ試験方法");
    case 99:
        return QStringLiteral("その他");
    default:
        return QStringLiteral("不明");
    }
}

TBasicData* TPoreLoadingTest::NewData()
{
    auto row = std::make_shared<TPoreLoadingData>(this);
    AddData(row);
    // The plain pointer outlives the local shared one only because the list holds the row; it ends
    // when the row is removed.
    return row.get();
}

TPoreLoadingData* TPoreLoadingTest::AddTakenInData(int32_t siteId, const quarn::TDepth& depth)
{
    auto* row = static_cast<TPoreLoadingData*>(NewData());
    row->SetUserInput(false);
    // The table is still empty here, so this sets the depth field alone, and the refresh on the
    // next line copies it into value 1.
    row->SetTestDepth(depth);
    row->RefreshFromSample();
    row->SetSiteId(siteId);
    // The refresh ran before the site was known and could not fill in its name, so the name is
    // written now.
    if (TSite* site = row->GetSite())
        row->TSimpleData::SetValue(0, quarn::TValiant(site->GetName()));
    return row;
}

bool TPoreLoadingTest::TakeInRows(const TTakeInBrought& brought)
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    // Each site's log is read once and shared by its rows: twenty rows of one site cost one read.
    // Sites whose log could not be read are remembered too, so the read is not tried again for
    // each of their rows.
    std::map<int32_t, std::shared_ptr<const quarn::TBoringLog>> logs;
    std::set<int32_t> unreadable;
    // Rows of delivered sheets, and their sites and depths.
    std::set<const TPoreLoadingData*> ofSheets;
    std::set<std::pair<int32_t, int32_t>> sheetDepths;
    bool result = true;
    for (int i = 0; i < GetDataCount(); ++i) {
        TPoreLoadingData* row = GetPoreLoadingData(i);
        if (!row)
            continue;
        const int32_t siteId = row->GetSiteId();
        // A row the take-in did not bring keeps what it holds, the user's
        // values among them; a sheet's row still stands for the log's row
        // at its depth.
        bool fromSheet = false;
        // A row outside the take-in is left alone unless it comes from a sheet and the take-in
        // brought its site's log. It counts as a sheet's row when its stored record names a file
        // and it has a depth; the sheet itself is not read again.
        if (originals && !brought.ReadsRow(siteId, row->GetId())) {
            const original::TTest* record = originals->FindTest(siteId, row->GetId());
            const bool ofSheet = record && !record->GetXmlFile().isEmpty() && !row->GetTestDepth().IsNoValue();
            if (ofSheet) {
                ofSheets.insert(row);
                sheetDepths.emplace(siteId, row->GetTestDepth().GetRawValue());
            }
            // A sheet taken in before its boring's log has only its depths:
            // the log this take-in brought gives the rest, as it does when
            // both come together.
            if (!ofSheet || !brought.ReadsLogOf(siteId))
                continue;
            fromSheet = true;
        } else {
            // Writes the depth field back into value 1, so the table shows the depth that the
            // record search below compares with.
            if (!row->GetTestDepth().IsNoValue())
                row->SetTestDepth(row->GetTestDepth());
            // A row of a delivered sheet has its depths from the sheet; the
            // log's record at that depth, where there is one, gives the rest.
            fromSheet = ReadTestSheet(row);
            if (fromSheet) {
                ofSheets.insert(row);
                if (!row->GetTestDepth().IsNoValue())
                    sheetDepths.emplace(siteId, row->GetTestDepth().GetRawValue());
            }
        }
        // A missing log spoils the result only for a row that had no sheet either. A sheet's row
        // still has its depths and water level, so it counts as read, and the loop goes on in both
        // cases.
        if (unreadable.count(siteId)) {
            result = result && fromSheet;
            continue;
        }
        auto it = logs.find(siteId);
        if (it == logs.end()) {
            // A row without a stored log (a ground-test row, a site made by
            // hand) must not stop the refill of the rows after it.
            std::shared_ptr<const quarn::TBoringLog> log = originals ? originals->ReadSharedBoringLog(siteId) : nullptr;
            if (!log) {
                unreadable.insert(siteId);
                result = result && fromSheet;
                continue;
            }
            it = logs.emplace(siteId, std::move(log)).first;
        }
        // The record must have exactly the row's raw depth; a record a little above or below is no
        // match. The first match is taken and later ones at that depth are ignored. If none fits,
        // the row keeps its values, and this does not count as a failure.
        for (const quarn::TPoreLoading& record : it->second->Records.PoreLoadings) {
            if (record.Depth.IsNoValue() || record.Depth.GetRawValue() != row->GetTestDepth().GetRawValue())
                continue;
            // The log's own method text goes before its code, which is turned into text only when
            // the log gives none.
            row->SetValueText(2, record.Method.isEmpty() ? MethodText(record.MethodCode) : record.Method);
            row->SetValueText(3, record.LoadingPattern);
            row->SetDeliveredText(4, record.InitialPressure.GetText());
            row->SetDeliveredText(5, record.YieldPressure.GetText());
            row->SetDeliveredText(6, record.DeformationModulus.GetText());
            row->SetDeliveredText(7, record.TangentModulus.GetText());
            row->SetDeliveredText(8, record.SecantModulus.GetText());
            break;
        }
    }
    // Done after the loop, when each sheet's row has its final depth and values. A log row may
    // stand before its sheet's row in the list, and removing rows earlier would shift the indices
    // being walked.
    if (!sheetDepths.empty())
        DropLogRowsOfSheets(ofSheets, sheetDepths);
    return result;
}

// A row is dropped only if it is no sheet's row itself and a sheet's row has the same site and raw
// depth. Two sheets at one depth therefore both stay, as do rows without a depth.
void TPoreLoadingTest::DropLogRowsOfSheets(const std::set<const TPoreLoadingData*>& ofSheets,
                                           const std::set<std::pair<int32_t, int32_t>>& sheetDepths)
{
    // One test delivered both as a log record and as a sheet is one row:
    // the sheet's, which now holds the record's values too. What the user
    // marked on the log's row (reject, comment) goes with it.
    std::vector<std::shared_ptr<TSimpleData>> kept;
    for (const auto& simple : Rows()) {
        auto* row = dynamic_cast<TPoreLoadingData*>(simple.get());
        if (!row || ofSheets.count(row) || row->GetTestDepth().IsNoValue() ||
            !sheetDepths.count({row->GetSiteId(), row->GetTestDepth().GetRawValue()})) {
            kept.push_back(simple);
            continue;
        }
        // Looks for the sheet's row that takes over the marks; the first one at the same site and
        // depth gets them. The list is unchanged until the swap at the end, so the pointers in the
        // set remain valid throughout.
        for (const auto& other : Rows()) {
            auto* sheet = dynamic_cast<TPoreLoadingData*>(other.get());
            if (!sheet || !ofSheets.count(sheet) || sheet->GetSiteId() != row->GetSiteId() ||
                sheet->GetTestDepth().GetRawValue() != row->GetTestDepth().GetRawValue())
                continue;
            // Example: the log's row has reject 1 and a comment, the sheet's row has reject 0 and
            // its own comment. The sheet's row becomes rejected and keeps its own comment.
            for (const QString& key : {QStringLiteral("reject"), QStringLiteral("comment")}) {
                const int32_t from = row->FindValueIndex(key);
                const int32_t to = sheet->FindValueIndex(key);
                if (from < 0 || to < 0 || quarn::IsNoValue(from) || quarn::IsNoValue(to))
                    continue;
                // Only a mark the sheet's row lacks is handed on.
                if (sheet->GetValueText(to).isEmpty() || sheet->GetValueText(to) == u"0")
                    sheet->TSimpleData::SetValue(to, row->GetValue(from));
            }
            break;
        }
    }
    if (kept.size() < Rows().size())
        MutableRows().swap(kept);
}

// True means that a sheet exists, even if it gives no depth at all; TakeInRows uses this to count
// the row as read. False leaves the row unchanged.
bool TPoreLoadingTest::ReadTestSheet(TPoreLoadingData* row)
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    if (!originals || !row || quarn::IsNoValue(row->GetSiteId()))
        return false;
    // Read only: the tree is shared with later reads of the same entry.
    const std::shared_ptr<quarn::TXmlData> sheet = originals->ReadSharedTestXml(row->GetSiteId(), row->GetId());
    if (!sheet)
        return false;
    quarn::TXmlNode* root = sheet->GetDocumentElement();
    // Each step of the path may be missing from a sheet. The null is handed on to childText, which
    // turns it into empty text, so one absent part does not stop the others from being read.
    quarn::TXmlNode* title = root ? root->FindChild(QStringLiteral("標題情報")) : nullptr;
    quarn::TXmlNode* position = title ? title->FindChild(QStringLiteral("位置情報")) : nullptr;
    quarn::TXmlNode* test = root ? root->FindChild(QStringLiteral("試験情報")) : nullptr;
    const quarn::TDepth top(childText(position, QStringLiteral("上端深度")));
    const quarn::TDepth bottom(childText(position, QStringLiteral("下端深度")));
    const quarn::TDepth measured(childText(test, QStringLiteral("測定深度")));
    // Example: a section from 2 m to 4 m without a measuring depth gives a test depth of 3 m; with
    // a measuring depth of 2.5 m that one is taken, and the section values still show 2 and 4.
    const quarn::TDepth depth = sheetTestDepth(measured, top, bottom);
    // A sheet without any depth must not erase the one the row already has.
    if (!depth.IsNoValue())
        row->SetTestDepth(depth);
    // The table may not be built yet, or may be shorter; the three values are written only if the
    // last of them, 11, exists.
    if (row->GetValueCount() > kWaterLevel) {
        row->SetValueText(kSectionTop, top.IsNoValue() ? QString() : top.GetText());
        row->SetValueText(kSectionBottom, bottom.IsNoValue() ? QString() : bottom.GetText());
        row->SetDeliveredText(kWaterLevel, childText(test, QStringLiteral("孔内水位")));
    }
    return true;
}

// The test depth counts as a range of no length. The first overlapping row in list order is
// returned, not the nearest, and null if there is none.
TBasicData* TPoreLoadingTest::FindDataInRange(int32_t siteId, const quarn::TDepth& top,
                                              const quarn::TDepth& bottom) const
{
    for (int i = 0; i < GetDataCount(); ++i) {
        TPoreLoadingData* row = GetPoreLoadingData(i);
        if (row && row->GetSiteId() == siteId &&
            DepthRangesOverlap(top, bottom, row->GetTestDepth(), row->GetTestDepth()))
            return row;
    }
    return nullptr;
}

void TPoreLoadingTest::AfterLoad()
{
    bool standIn = false;
    for (int i = 0; i < GetDataCount(); ++i) {
        TPoreLoadingData* row = GetPoreLoadingData(i);
        standIn = standIn || (row && row->IsStandInRow());
    }
    if (standIn) {
        TakeInFromOriginals();
        for (int i = 0; i < GetDataCount(); ++i) {
            // The marks are cleared whatever the take-in achieved, so a later AfterLoad, such as
            // the one in Assign, does not start it again.
            if (TPoreLoadingData* row = GetPoreLoadingData(i))
                row->ClearStandIn();
        }
    }
    // A new pass over the list, because the layer depends on the depth and the steps before can
    // still change depths. The count is asked again too, as a take-in may have removed rows.
    for (int i = 0; i < GetDataCount(); ++i) {
        TPoreLoadingData* row = GetPoreLoadingData(i);
        if (!row)
            continue;
        // Earlier builds made a sheet's row without reading the sheet: such a
        // row, without a depth, gets its depths and water level now.
        if (row->GetTestDepth().IsNoValue())
            ReadTestSheet(row);
        row->UpdateLayer();
    }
}

// The kind of change is not looked at: each row of the site has its layer looked up again, which
// changes nothing if the layer is the same.
void TPoreLoadingTest::OnSiteChanged(int, int32_t siteId)
{
    for (int i = 0; i < GetDataCount(); ++i) {
        TPoreLoadingData* row = GetPoreLoadingData(i);
        if (row && row->GetSiteId() == siteId)
            row->UpdateLayer();
    }
}

bool TPoreLoadingTest::IsDataComplete(TSimpleData& simple) const
{
    // One depth, then the values from the test method on: a delivered row
    // with its depth and nothing else is dropped, so the window asks first.
    auto* row = dynamic_cast<TPoreLoadingData*>(&simple);
    if (!row || row->GetTestDepth().IsNoValue())
        return false;
    if (row->HoldsOtherData())
        return true;
    // Site and depth, at 0 and 1, do not count as content, so the search begins at 2. One filled
    // value is enough.
    for (int v = 2; v < row->GetValueCount(); ++v) {
        if (IsFilledValue(row->GetValueKey(v), row->GetValue(v)))
            return true;
    }
    return false;
}

bool TPoreLoadingTest::RemoveIncompleteData()
{
    std::vector<std::shared_ptr<TSimpleData>> kept;
    for (const auto& simple : Rows()) {
        if (IsDataComplete(*simple))
            kept.push_back(simple);
    }
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    // The sort is stable, so rows of one site at the same depth keep the order they had. Sites
    // follow the project's order, not their ids.
    std::stable_sort(kept.begin(), kept.end(), [sites](const auto& a, const auto& b) {
        // The plain cast holds because IsDataComplete has already turned away rows of any other
        // type; sorting before that filter would need a checked cast.
        const auto* x = static_cast<const TPoreLoadingData*>(a.get());
        const auto* y = static_cast<const TPoreLoadingData*>(b.get());
        if (x->GetSiteId() != y->GetSiteId())
            return sites && sites->IsSiteBefore(x->GetSiteId(), y->GetSiteId());
        return quarn::TFixFloat::Less(x->GetTestDepth(), y->GetTestDepth());
    });
    MutableRows().swap(kept);
    return true;
}

bool TPoreLoadingTest::Assign(const TPoreLoadingTest& other)
{
    ClearDataList();
    CopyDataFrom(other);
    ReattachData();
    AfterLoad();
    return true;
}

} // namespace organize
