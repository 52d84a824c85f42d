/*
 * Holds the rows of the plate loading test and maps each row's typed fields to a common numbering
 * of values, 0 to 19, in the order of kKeys. Value and text access go through that numbering: the
 * test finds the row, the row's switches or RealAt find the field. TakeInRows fills rows from
 * stored test sheets, by site and row id. AfterLoad must follow loading, as it completes rows read
 * in the simple form and gives rows their layer from their depths. Copying a test copies its rows
 * with the new test as owner.
 */
#include "organize/Plateloadingtest.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "foundation/Valiantparam.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace organize::plate_loading {

// The caption used for value 10; the file holds the ASCII words of the two functions further down
// instead. The guidance caption must stay equal to the one DcCalcMethodFromText compares with, or
// a chosen method would not come back.
QString DcCalcMethodToText(ecDcCalcMethod method)
{
    return method == ecDcCalcMethod::JG_guidance ? QStringLiteral("地盤調査基本と手引き")
                                                 : QStringLiteral("JGS1521-2011");
}

// Knows the caption only, not the file's word: "JG_guidance" here gives JGS1521_2011, like any
// other text that is not the caption, an empty one included.
ecDcCalcMethod DcCalcMethodFromText(const QString& text)
{
    return text == u"地盤調査基本と手引き" ? ecDcCalcMethod::JG_guidance : ecDcCalcMethod::JGS1521_2011;
}

} // namespace organize::plate_loading

namespace quarn::param {

using organize::plate_loading::ecDcCalcMethod;

// An unknown or empty word reads as JGS1521_2011 and the result is still true, so the wording of
// this field alone does not make a row fail to load.
bool TSetParamFuncObject<ecDcCalcMethod, QString>::FromText(const QString& text, ecDcCalcMethod& value) const
{
    value = text == u"JG_guidance" ? ecDcCalcMethod::JG_guidance : ecDcCalcMethod::JGS1521_2011;
    return true;
}

bool TSetParamFuncObject<ecDcCalcMethod, QString>::ToText(ecDcCalcMethod value, QString& text) const
{
    text = value == ecDcCalcMethod::JG_guidance ? QStringLiteral("JG_guidance") : QStringLiteral("JGS1521_2011");
    return true;
}

} // namespace quarn::param

namespace organize {

namespace {

constexpr int32_t kNoValue = quarn::NoValueInt;
constexpr double kNoReal = quarn::NoValueDouble;

// The place of a key is its value index, which the switches in GetValue, GetValueText, SetValue
// and RealAt repeat as numbers. A new key needs those changed, and also the bounds of 20 in
// GetValueKey and FindValueIndex and the 18 in BuildDataKeys.
const char16_t* const kKeys[] = {u"site",
                                 u"st_depth",
                                 u"ed_depth",
                                 u"ct_depth",
                                 u"shape",
                                 u"area",
                                 u"loading_method",
                                 u"ground_reaction_force_coefficient",
                                 u"extreme_bearing_capacity",
                                 u"deformation_modulus",
                                 u"dc_calc_method",
                                 u"shape_coefficient",
                                 u"radius",
                                 u"poissons_ratio",
                                 u"p0",
                                 u"p1",
                                 u"s0",
                                 u"s1",
                                 u"reject",
                                 u"comment"};

// NaN and infinity count as no value too. SetReal, realValue and realText share this test, so such
// a number is stored as the no-value real and shown as an empty text.
bool isNoReal(double value)
{
    return quarn::IsNoValueDouble(value) || !std::isfinite(value);
}

// The kind is set before the value, so an empty real is still made as a real; SetValueText puts
// typed text into the row's current value and builds on its kind.
quarn::TValiant realValue(double value)
{
    quarn::TValiant v(quarn::ecValiantType::float_);
    if (isNoReal(value))
        v.SetNoValue();
    else
        v.SetDouble(value);
    return v;
}

// The depth with all its decimals, so that the value gives the depth back.
quarn::TValiant depthValue(const quarn::TDepth& depth)
{
    return quarn::TValiant(static_cast<const quarn::TFixFloat&>(depth));
}

QString realText(double value, int decimals)
{
    return isNoReal(value) ? QString() : quarn::FormatFloatDecimalsDot(value, decimals, decimals < 0);
}

// Blank text, text that is not a number and "inf" give no value. The conversion uses the C locale:
// "1.2e3" gives 1200, while "1,200" with its comma gives none.
double textToReal(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return kNoReal;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value) ? value : kNoReal;
}

bool hasDataAfterDatas(quarn::TXmlNode* element)
{
    return element->FindChild(QStringLiteral("datas")) != nullptr;
}

} // namespace

// The shape coefficient (0.79) and Poisson's ratio (0.3) start with numbers and the method with
// JGS1521_2011; the other reals start at the no-value real, so that an unfilled value differs from
// a measured 0.
TPlateLoadingData::TPlateLoadingData(TPlateLoadingTest* owner)
    : TBasicSiteData(QStringLiteral("plate_loading_data"), QStringLiteral("平板載荷")), owner_(owner),
      shape_(QStringLiteral("shape"), QString()), area_(QStringLiteral("area"), kNoReal),
      loadingMethod_(QStringLiteral("loading_method"), QString()),
      groundReaction_(QStringLiteral("ground_reaction_force_coefficient"), kNoReal),
      bearingCapacity_(QStringLiteral("extreme_bearing_capacity"), kNoReal),
      deformationModulus_(QStringLiteral("deformation_modulus"), kNoReal),
      method_(QStringLiteral("dc_calc_method"), plate_loading::ecDcCalcMethod::JGS1521_2011),
      shapeCoefficient_(QStringLiteral("shape_coefficient"), 0.79), radius_(QStringLiteral("radius"), kNoReal),
      poissonsRatio_(QStringLiteral("poissons_ratio"), 0.3), p0_(QStringLiteral("p0"), kNoReal),
      p1_(QStringLiteral("p1"), kNoReal), s0_(QStringLiteral("s0"), kNoReal), s1_(QStringLiteral("s1"), kNoReal)
{
}

// The owner is an argument because owner_ of the source points to the test the row is copied from.
// The standIn_ flag goes along, so a copy of a row not yet completed is still completed by its own
// test's AfterLoad.
TPlateLoadingData::TPlateLoadingData(TPlateLoadingTest* owner, const TPlateLoadingData& source)
    : TBasicSiteData(source), owner_(owner), shape_(source.shape_), area_(source.area_),
      loadingMethod_(source.loadingMethod_), groundReaction_(source.groundReaction_),
      bearingCapacity_(source.bearingCapacity_), deformationModulus_(source.deformationModulus_),
      method_(source.method_), shapeCoefficient_(source.shapeCoefficient_), radius_(source.radius_),
      poissonsRatio_(source.poissonsRatio_), p0_(source.p0_), p1_(source.p1_), s0_(source.s0_), s1_(source.s1_),
      standIn_(source.standIn_)
{
}

TPlateLoadingData::~TPlateLoadingData() = default;

bool TPlateLoadingData::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    if (hasDataAfterDatas(element)) {
        // A simple row of the stand-in: its base children and its values.
        standIn_ = true;
        // Calls TBasicData directly, past TBasicSiteData, because in this form the depths, the
        // reject flag and the comment are read from the values under "datas" below.
        if (!TBasicData::ReadXml(element))
            return false;
        quarn::TXmlNode* datas = element->FindChild(QStringLiteral("datas"));
        auto value = [&](const char16_t* key) {
            quarn::TXmlNode* node = datas->FindChild(QString::fromUtf16(key));
            TOValiantParam param{QString::fromUtf16(key)};
            return node && param.LoadNode(node) ? param.GetValue() : quarn::TValiant();
        };
        const quarn::TValiant top = value(u"st_depth");
        const quarn::TValiant bottom = value(u"ed_depth");
        SetStDepth(top.IsEmpty() ? quarn::TDepth() : top.ToDepth());
        SetEdDepth(bottom.IsEmpty() ? quarn::TDepth() : bottom.ToDepth());
        const quarn::TValiant reject = value(u"reject");
        SetReject(!reject.IsEmpty() && reject.ToInt() != 0);
        SetComment(value(u"comment").Format());
        // Shape, area and the other measured values are not read in this form and keep their
        // defaults; the flag set above makes AfterLoad start a take-in for them.
        return true;
    }
    // The first field that fails to load ends the chain and fails the row, which the test's
    // ReadXml then skips with a warning.
    return TBasicSiteData::ReadXml(element) && shape_.Load(element, false) && area_.Load(element, false) &&
           loadingMethod_.Load(element, false) && groundReaction_.Load(element, false) &&
           bearingCapacity_.Load(element, false) && deformationModulus_.Load(element, false) &&
           method_.Load(element, false) && shapeCoefficient_.Load(element, false) && radius_.Load(element, false) &&
           poissonsRatio_.Load(element, false) && p0_.Load(element, false) && p1_.Load(element, false) &&
           s0_.Load(element, false) && s1_.Load(element, false);
}

// Writes the full form, also for a row that came in the simple one, so the next load takes the
// other branch of ReadXml.
bool TPlateLoadingData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicSiteData::WriteXml(element) && shape_.Save(element) && area_.Save(element) &&
           loadingMethod_.Save(element) && groundReaction_.Save(element) && bearingCapacity_.Save(element) &&
           deformationModulus_.Save(element) && method_.Save(element) && shapeCoefficient_.Save(element) &&
           radius_.Save(element) && poissonsRatio_.Save(element) && p0_.Save(element) && p1_.Save(element) &&
           s0_.Save(element) && s1_.Save(element);
}

quarn::param::TFloatParam* TPlateLoadingData::RealAt(int valueIndex)
{
    // as_const picks the const overload; without it this function would call itself without end.
    // Casting the const away again is allowed because the object is not const here.
    return const_cast<quarn::param::TFloatParam*>(std::as_const(*this).RealAt(valueIndex));
}

// Null means that the index is not a real value, and the getters and setters use that as their
// test. An index outside 0 to 19 ends there too, so it reads as empty and a write to it does
// nothing.
const quarn::param::TFloatParam* TPlateLoadingData::RealAt(int valueIndex) const
{
    switch (valueIndex) {
    case 5:
        return &area_;
    case 7:
        return &groundReaction_;
    case 8:
        return &bearingCapacity_;
    case 9:
        return &deformationModulus_;
    case 11:
        return &shapeCoefficient_;
    case 12:
        return &radius_;
    case 13:
        return &poissonsRatio_;
    case 14:
        return &p0_;
    case 15:
        return &p1_;
    case 16:
        return &s0_;
    case 17:
        return &s1_;
    default:
        return nullptr;
    }
}

double TPlateLoadingData::GetReal(int valueIndex) const
{
    const quarn::param::TFloatParam* real = RealAt(valueIndex);
    return real ? real->GetValue() : kNoReal;
}

void TPlateLoadingData::SetReal(int valueIndex, double value)
{
    if (quarn::param::TFloatParam* real = RealAt(valueIndex))
        *real = isNoReal(value) ? kNoReal : value;
}

quarn::TValiant TPlateLoadingData::GetValue(int valueIndex) const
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
        return depthValue(quarn::TDepth::Middle(GetStDepth(), GetEdDepth()));
    case 4:
        return quarn::TValiant(shape_.GetValue());
    case 6:
        return quarn::TValiant(loadingMethod_.GetValue());
    case 10:
        return quarn::TValiant(plate_loading::DcCalcMethodToText(GetMethod()));
    case 18:
        return quarn::TValiant(int32_t(GetReject() ? 1 : 0));
    case 19:
        return quarn::TValiant(GetComment());
    default:
        if (RealAt(valueIndex))
            return realValue(GetReal(valueIndex));
        return quarn::TValiant();
    }
}

QString TPlateLoadingData::GetValueText(int valueIndex) const
{
    switch (valueIndex) {
    case 0:
    case 4:
    case 6:
    case 10:
    case 19:
        return GetValue(valueIndex).Format();
    case 1:
        return GetStDepth().GetText();
    case 2:
        return GetEdDepth().GetText();
    case 3:
        return quarn::TDepth::Middle(GetStDepth(), GetEdDepth()).GetText();
    case 7:
    case 8:
    case 11:
        return realText(GetReal(valueIndex), 2);
    default:
        if (RealAt(valueIndex))
            return realText(GetReal(valueIndex), -1);
        return QString();
    }
}

QString TPlateLoadingData::GetValueKey(int valueIndex) const
{
    return valueIndex >= 0 && valueIndex < 20 ? QString::fromUtf16(kKeys[valueIndex]) : QString();
}

// Site (0) and centre depth (3) have neither a case nor a real, so writes to them are dropped; the
// centre is worked out from both ends on each read. An empty value clears a depth or a real and
// switches the reject flag off.
void TPlateLoadingData::SetValue(int valueIndex, const quarn::TValiant& value)
{
    switch (valueIndex) {
    case 1:
        SetStDepth(value.IsEmpty() ? quarn::TDepth() : value.ToDepth());
        break;
    case 2:
        SetEdDepth(value.IsEmpty() ? quarn::TDepth() : value.ToDepth());
        break;
    case 4:
        shape_ = value.Format();
        break;
    case 6:
        loadingMethod_ = value.Format();
        break;
    case 10:
        method_ = plate_loading::DcCalcMethodFromText(value.Format());
        break;
    case 18:
        SetReject(!value.IsEmpty() && value.ToInt() != 0);
        break;
    case 19:
        SetComment(value.Format());
        break;
    default:
        if (RealAt(valueIndex))
            SetReal(valueIndex, value.IsEmpty() ? kNoReal : value.ToDouble());
        break;
    }
}

// Compares the whole key, case included. An unknown key gives NoValueInt, not -1, so callers have
// to compare with that constant.
int32_t TPlateLoadingData::FindValueIndex(const QString& key) const
{
    for (int i = 0; i < 20; ++i) {
        if (key == QString::fromUtf16(kKeys[i]))
            return i;
    }
    return kNoValue;
}

// ---------------------------------------------------------------------------

TPlateLoadingTest::TPlateLoadingTest()
    : TBasicTest(QStringLiteral("plate_loading"), QStringLiteral("平板載荷試験"), QStringLiteral("B1521"),
                 ecTestType::sounding, QStringLiteral("plate_loading_data"), QStringLiteral("平板載荷"))
{
}

// Each row is copied into a new object owned by this test. Sharing the source's pointers would let
// an edit in one test change the other and leave rows pointing to the wrong owner.
TPlateLoadingTest::TPlateLoadingTest(const TPlateLoadingTest& source) : TBasicTest(source)
{
    for (const auto& row : source.rows_)
        rows_.push_back(std::make_shared<TPlateLoadingData>(this, *row));
}

TPlateLoadingTest::~TPlateLoadingTest() = default;

std::shared_ptr<TBasicTest> CreatePlateLoadingTest()
{
    return std::make_shared<TPlateLoadingTest>();
}

bool TPlateLoadingTest::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicTest::ReadXml(element))
        return false;
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("datas"));
    if (!list) {
        // The stand-in wrote its rows under "data".
        list = element->FindChild(QStringLiteral("data"));
        if (!list)
            return false;
    }
    int position = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (!child || child->kind != quarn::XmlKindElement || child->name != u"plate_loading_data")
            continue;
        // Counted before loading, so the number in the warning is the place among the file's rows,
        // not in rows_: when the second of three fails, the warning says 2 and rows_ holds the
        // first and the third.
        ++position;
        auto row = std::make_shared<TPlateLoadingData>(this);
        if (row->LoadElement(child))
            rows_.push_back(row);
        else
            LoadWarnings().append(
                QStringLiteral("plate_loading の %1 行目を読み込めないため読み飛ばしました").arg(position));
    }
    return true;
}

bool TPlateLoadingTest::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicTest::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("datas"));
    if (!list)
        return false;
    for (const auto& row : rows_) {
        if (!row->Save(list))
            return false;
    }
    return true;
}

// Eleven columns serve twenty values: ct_depth and the values 10 to 17 have none. Column place and
// value index therefore part after ed_depth: shape is column 3 but value 4.
bool TPlateLoadingTest::BuildColumns()
{
    ClearColumns();
    AddColumn(QStringLiteral("地点・孔番"), QStringLiteral("site"), ColumnText, true);
    AddDepthColumn(QStringLiteral("上端深度"), QStringLiteral("st_depth"), true)->firstFlag = true;
    AddDepthColumn(QStringLiteral("下端深度"), QStringLiteral("ed_depth"), true)->firstFlag = true;
    AddColumn(QStringLiteral("形状"), QStringLiteral("shape"), ColumnText, true);
    AddColumn(QStringLiteral("面積"), QStringLiteral("area"), ColumnReal, true);
    AddColumn(QStringLiteral("載荷方法"), QStringLiteral("loading_method"), ColumnText, true);
    AddValueColumn(QStringLiteral("地盤反力係数"), QStringLiteral("ground_reaction_force_coefficient"), ColumnFixFloat,
                   1, true)
        ->SetUnitAndAxis(QStringLiteral("MN/m^3"), 0, 100, 10, false, false);
    AddValueColumn(QStringLiteral("極限支持力"), QStringLiteral("extreme_bearing_capacity"), ColumnFixFloat, 1, true)
        ->SetUnitAndAxis(QStringLiteral("kN/m^2"), 0, 100, 10, false, false);
    AddColumn(QStringLiteral("変形係数"), QStringLiteral("deformation_modulus"), ColumnReal, true)
        ->SetUnitAndAxis(QString(), 0, 10, 1, false, false);
    AddColumn(QStringLiteral("棄却"), QStringLiteral("reject"), ColumnCheck, false)->firstFlag = true;
    AddColumn(QStringLiteral("備考"), QStringLiteral("comment"), ColumnText, false)->firstFlag = true;
    return true;
}

bool TPlateLoadingTest::BuildDataKeys()
{
    TTestDataDefine& keys = GetDataKeys();
    keys.Clear();
    // Stops at 18, which leaves "reject" and "comment" out of the data keys; they remain values 18
    // and 19 of a row.
    for (int i = 0; i < 18; ++i)
        keys.AddKey(QString::fromUtf16(kKeys[i]));
    EndDataKeys();
    return true;
}

// The accessors that take a row index go through this bounds check, so an index out of range gives
// an empty value, false or no action. The test keeps ownership of the row returned.
TPlateLoadingData* TPlateLoadingTest::GetPlateLoadingData(int rowIndex) const
{
    return rowIndex >= 0 && rowIndex < GetDataCount() ? rows_[static_cast<size_t>(rowIndex)].get() : nullptr;
}

TBasicData* TPlateLoadingTest::GetData(int rowIndex) const
{
    return GetPlateLoadingData(rowIndex);
}

quarn::TValiant TPlateLoadingTest::GetValue(int valueIndex, int rowIndex) const
{
    TPlateLoadingData* row = GetPlateLoadingData(rowIndex);
    return row ? row->GetValue(valueIndex) : quarn::TValiant();
}

void TPlateLoadingTest::SetValue(int valueIndex, int rowIndex, const quarn::TValiant& value)
{
    if (TPlateLoadingData* row = GetPlateLoadingData(rowIndex))
        row->SetValue(valueIndex, value);
}

void TPlateLoadingTest::SetValueText(int valueIndex, int rowIndex, const QString& text)
{
    TPlateLoadingData* row = GetPlateLoadingData(rowIndex);
    if (!row)
        return;
    // The text goes into a copy of the current value, so the kind of that value decides how it is
    // read; SetValue then puts the result into the typed field.
    quarn::TValiant value = row->GetValue(valueIndex);
    value.SetText(text);
    row->SetValue(valueIndex, value);
}

void TPlateLoadingTest::SetBoolValue(int valueIndex, int rowIndex, bool flag)
{
    TPlateLoadingData* row = GetPlateLoadingData(rowIndex);
    if (!row)
        return;
    quarn::TValiant value = row->GetValue(valueIndex);
    value.SetInt(flag ? 1 : 0);
    row->SetValue(valueIndex, value);
}

bool TPlateLoadingTest::IsDataEnabled(int rowIndex) const
{
    TPlateLoadingData* row = GetPlateLoadingData(rowIndex);
    return row && row->IsEnabled() && !row->GetReject();
}

bool TPlateLoadingTest::IsDataOfLayer(int rowIndex, int32_t layerId) const
{
    TPlateLoadingData* row = GetPlateLoadingData(rowIndex);
    return row && row->IsOfLayer(layerId);
}

bool TPlateLoadingTest::IsDataInGroup(int rowIndex, group::TGroup* dataSet) const
{
    TPlateLoadingData* row = GetPlateLoadingData(rowIndex);
    return row && row->IsInGroup(dataSet);
}

bool TPlateLoadingTest::IsDataRejected(int rowIndex) const
{
    TPlateLoadingData* row = GetPlateLoadingData(rowIndex);
    return row && row->GetReject();
}

void TPlateLoadingTest::OnSiteChanged(int changeKind, int32_t siteId)
{
    for (const auto& row : rows_)
        row->OnSiteChanged(changeKind, siteId);
}

std::shared_ptr<TBasicTest> TPlateLoadingTest::Clone() const
{
    return std::make_shared<TPlateLoadingTest>(*this);
}

bool TPlateLoadingTest::Initialize()
{
    rows_.clear();
    return TBasicTest::Initialize();
}

// Rows without a stored record, rows not named by brought and records whose list cannot be read
// keep their values, and the result is true all the same. The deformation modulus and the values
// 10 to 17 are not among the items and stay as they are.
bool TPlateLoadingTest::TakeInRows(const TTakeInBrought& brought)
{
    TOriginalManager* originals = GetCurrentOriginalManager();
    if (!originals)
        return true;
    const QStringList names{QStringLiteral("上端深度"),   QStringLiteral("下端深度"),     QStringLiteral("載荷板の形状"),
                            QStringLiteral("載荷板の面積"), QStringLiteral("載荷方法"),     QStringLiteral("地盤反力係数"),
                            QStringLiteral("極限支持力")};
    for (const auto& row : rows_) {
        const original::TTest* record = originals->FindTest(row->GetSiteId(), row->GetId());
        if (!record || !brought.ReadsRow(row->GetSiteId(), row->GetId()))
            continue;
        QStringList texts;
        if (!originals->ReadTestList(record, names, texts) || texts.size() < names.size())
            continue;
        row->SetStDepth(quarn::TDepth(texts[0].trimmed()));
        row->SetEdDepth(quarn::TDepth(texts[1].trimmed()));
        row->SetValue(4, quarn::TValiant(texts[2]));
        const quarn::TExponential area = quarn::TextToExponential(texts[3]);
        row->SetReal(5, area.IsNoValue() ? kNoReal : area.GetValue());
        row->SetValue(6, quarn::TValiant(texts[4]));
        // Text that is empty or not a number replaces the row's earlier coefficient with no value;
        // the same holds for the bearing capacity.
        row->SetReal(7, textToReal(texts[5]));
        row->SetReal(8, textToReal(texts[6]));
    }
    return true;
}

// Rows are held by shared_ptr, so the pointer returned stays good while rows_ grows, as long as
// the row itself is kept.
TBasicData* TPlateLoadingTest::NewData()
{
    auto row = std::make_shared<TPlateLoadingData>(this);
    row->SetCode(QStringLiteral("B1521"));
    rows_.push_back(row);
    return row.get();
}

TPlateLoadingData* TPlateLoadingTest::AppendData()
{
    auto* row = static_cast<TPlateLoadingData*>(NewData());
    row->RefreshFromSample();
    return row;
}

void TPlateLoadingTest::DeleteData(int rowIndex)
{
    if (rowIndex >= 0 && rowIndex < GetDataCount())
        rows_.erase(rows_.begin() + rowIndex);
}

TBasicData* TPlateLoadingTest::FindData(int32_t rowId) const
{
    for (const auto& row : rows_) {
        if (row->GetId() == rowId)
            return row.get();
    }
    return nullptr;
}

TBasicData* TPlateLoadingTest::FindDataInRange(int32_t siteId, const quarn::TDepth& top,
                                               const quarn::TDepth& bottom) const
{
    for (const auto& row : rows_) {
        if (row->GetSiteId() == siteId && DepthRangesOverlap(row->GetStDepth(), row->GetEdDepth(), top, bottom))
            return row.get();
    }
    return nullptr;
}

// Rows are matched by the pointer GetSite returns, so this must run while the rows can still find
// the site. rows_ is replaced only when a row was dropped.
void TPlateLoadingTest::DeleteDataOfSite(TSite* site)
{
    std::vector<std::shared_ptr<TPlateLoadingData>> kept;
    for (const auto& row : rows_) {
        if (row->GetSite() != site)
            kept.push_back(row);
    }
    if (kept.size() < rows_.size())
        rows_.swap(kept);
}

// The take-in comes before the layers because it can set new depths, and a layer is looked up from
// the depth range. Clearing the flags keeps a later call, such as the one in Assign, from fetching
// again over values edited since.
void TPlateLoadingTest::AfterLoad()
{
    bool standIn = false;
    for (const auto& row : rows_)
        standIn = standIn || row->IsStandInRow();
    if (standIn) {
        // Rows written by the stand-in are filled once, as a take-in would.
        TakeInFromOriginals();
        for (const auto& row : rows_)
            row->ClearStandIn();
    }
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    for (const auto& row : rows_) {
        TSite* site = sites ? sites->FindSite(row->GetSiteId()) : nullptr;
        // A row whose site is not found gets NoValueInt as its layer, and so does every row when
        // there is no site manager.
        row->SetLayerId(site ? site->GetLayerIdForRange(row->GetStDepth(), row->GetEdDepth()) : kNoValue);
    }
}

int32_t TPlateLoadingTest::GetLineIndex(int32_t rowId, int line) const
{
    int32_t sum = 0;
    for (const auto& row : rows_) {
        if (row->GetId() == rowId)
            return line < 0 || line >= row->GetRowCount() ? kNoValue : sum + line;
        sum += row->GetRowCount();
    }
    return kNoValue;
}

// other must be a different test, since rows_ is emptied before its rows are read. Reregister runs
// only once all copies are in place.
bool TPlateLoadingTest::Assign(const TPlateLoadingTest& other)
{
    rows_.clear();
    for (const auto& row : other.rows_)
        rows_.push_back(std::make_shared<TPlateLoadingData>(this, *row));
    for (const auto& row : rows_)
        row->Reregister();
    // Rows added or re-dated in the edit window take their layers at once.
    AfterLoad();
    return true;
}

bool TPlateLoadingTest::IsDataComplete(const TPlateLoadingData& row) const
{
    // Both depths, whatever else: a sample record alone does not keep a
    // site row, so the check asks for it too.
    return !row.GetStDepth().IsNoValue() && !row.GetEdDepth().IsNoValue();
}

bool TPlateLoadingTest::IsAllDataComplete() const
{
    for (const auto& row : rows_) {
        if (!IsDataComplete(*row))
            return false;
    }
    return true;
}

// The order of the indices is the order at the end: rows A B C D with {2, 0} become B D C A. An
// index out of range or given twice returns false before rows_ is touched; an empty list changes
// nothing.
bool TPlateLoadingTest::MoveDataToEnd(const std::vector<int>& rowIndices)
{
    std::vector<bool> moved(rows_.size(), false);
    for (int index : rowIndices) {
        if (index < 0 || index >= GetDataCount() || moved[static_cast<size_t>(index)])
            return false;
        moved[static_cast<size_t>(index)] = true;
    }
    std::vector<std::shared_ptr<TPlateLoadingData>> rows;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!moved[i])
            rows.push_back(rows_[i]);
    }
    for (int index : rowIndices)
        rows.push_back(rows_[static_cast<size_t>(index)]);
    rows_.swap(rows);
    return true;
}

// Besides dropping rows without both depths, this sorts the kept ones by the project's site order,
// so row indices held from before the call no longer apply. The result is true even when nothing
// was dropped.
bool TPlateLoadingTest::RemoveIncompleteData()
{
    std::vector<std::shared_ptr<TPlateLoadingData>> kept;
    for (const auto& row : rows_) {
        if (IsDataComplete(*row))
            kept.push_back(row);
    }
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    // Maps a site id to its place in the project: with sites 7 and 3 in that order, 7 ranks 0 and
    // 3 ranks 1, so the rows of 7 come first. A site missing here gets INT_MAX and ranks last.
    std::unordered_map<int32_t, int> rank;
    if (sites) {
        for (int i = 0; i < sites->GetSiteCount(); ++i)
            rank.emplace(sites->GetSite(i)->GetId(), i);
    }
    const auto rankOf = [&](int32_t id) {
        const auto it = rank.find(id);
        return it == rank.end() ? INT_MAX : it->second;
    };
    std::stable_sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) {
        const int ra = rankOf(a->GetSiteId());
        const int rb = rankOf(b->GetSiteId());
        if (ra != rb)
            return ra < rb;
        if (ra == INT_MAX && a->GetSiteId() != b->GetSiteId())
            return false;
        return quarn::TFixFloat::Less(a->GetStDepth(), b->GetStDepth());
    });
    rows_.swap(kept);
    return true;
}

} // namespace organize
