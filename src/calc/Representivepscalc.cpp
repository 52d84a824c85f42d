#include "calc/Representivepscalc.h"

#include "calc/Calccolumn.h"
#include "values/Numeric.h"

namespace calc {

namespace representive_ps {

QString SheetName()
{
    return QStringLiteral("代表せん断速度");
}

const std::shared_ptr<QStringList>& SWaveMethodNames()
{
    static const auto names =
        std::make_shared<QStringList>(QStringList{QStringLiteral("S波速度検層より"), QStringLiteral("N値より"),
                                                  QStringLiteral("代表N値より"), QStringLiteral("直接指定-参照値S波")});
    return names;
}

const std::shared_ptr<QStringList>& PWaveMethodNames()
{
    static const auto names = std::make_shared<QStringList>(
        QStringList{QStringLiteral("P波速度検層より"), QStringLiteral("直接指定-参照値P波")});
    return names;
}

} // namespace representive_ps

// Early interface: the bodies below are placeholders until the columns land.

TRepresentivePSCalcData::TRepresentivePSCalcData(TRepresentivePSCalcObject* parent, const QString& tag,
                                                 const TRepresentivePSCalcObject*)
    : TBasicLayerCalcData(parent, QStringLiteral("representive_ps_data"), tag),
      geologicalAge_(QStringLiteral("geological_age"), ecGeologicalAge::unknown),
      rockSoilType_(QStringLiteral("rock_soil_type"), ecRockSoilType::by_layer),
      psCalcMethod_(QStringLiteral("ps_calc_method"), ecCalcMethod::weighted_average), sResultIndex_(quarn::NoValueInt),
      pResultIndex_(quarn::NoValueInt)
{
}

TRepresentivePSCalcData::TRepresentivePSCalcData(TRepresentivePSCalcObject* parent,
                                                 const TRepresentivePSCalcData& source)
    : TBasicLayerCalcData(parent, source), geologicalAge_(source.geologicalAge_), rockSoilType_(source.rockSoilType_),
      psCalcMethod_(source.psCalcMethod_), sResultIndex_(source.sResultIndex_), pResultIndex_(source.pResultIndex_)
{
}

TRepresentivePSCalcData::~TRepresentivePSCalcData() = default;

bool TRepresentivePSCalcData::OnChange(int, int, TBaseIdRefObject*)
{
    return true;
}

bool TRepresentivePSCalcData::OnRecordedChange(int, int, TBaseIdRefObject*)
{
    return true;
}

bool TRepresentivePSCalcData::ReadXml(quarn::TXmlNode* element)
{
    return TBasicLayerCalcData::ReadXml(element);
}

bool TRepresentivePSCalcData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicLayerCalcData::WriteXml(element);
}

std::shared_ptr<TBasicColumn> TRepresentivePSCalcData::CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                                                    const QString& name)
{
    return TBasicLayerCalcData::CreateColumn(element, classKey, name);
}

bool TRepresentivePSCalcData::CollectSources()
{
    return false;
}

bool TRepresentivePSCalcData::OnLayerChanged(int, int32_t)
{
    return false;
}

int TRepresentivePSCalcData::GetResultColumnIndex() const
{
    return quarn::NoValueInt;
}

double TRepresentivePSCalcData::GetResult() const
{
    return quarn::NoValueDouble;
}

QString TRepresentivePSCalcData::GetResultText() const
{
    return QString();
}

void TRepresentivePSCalcData::SetLayer(int32_t layerId)
{
    TBasicLayerCalcData::SetLayer(layerId);
}

void TRepresentivePSCalcData::SetGeologicalAge(ecGeologicalAge age)
{
    geologicalAge_ = age;
}

void TRepresentivePSCalcData::SetRockSoilType(ecRockSoilType type)
{
    rockSoilType_ = type;
}

ecRockSoilType TRepresentivePSCalcData::GetRockSoilType() const
{
    return GetRockSoilTypeSetting();
}

void TRepresentivePSCalcData::SetCalcMethod(ecCalcMethod method)
{
    psCalcMethod_ = method;
}

bool TRepresentivePSCalcData::UpdateSResult()
{
    return true;
}

bool TRepresentivePSCalcData::UpdatePResult()
{
    return true;
}

representive_ps::TResultColumn* TRepresentivePSCalcData::GetSResultColumn() const
{
    return nullptr;
}

representive_ps::TResultColumn* TRepresentivePSCalcData::GetPResultColumn() const
{
    return nullptr;
}

double TRepresentivePSCalcData::GetSResultValue() const
{
    return quarn::NoValueDouble;
}

double TRepresentivePSCalcData::GetPResultValue() const
{
    return quarn::NoValueDouble;
}

QString TRepresentivePSCalcData::GetSResultText() const
{
    return QString();
}

QString TRepresentivePSCalcData::GetPResultText() const
{
    return QString();
}

void TRepresentivePSCalcData::BuildColumns(const TRepresentivePSCalcObject*, const TColumns&) {}

void TRepresentivePSCalcData::RebuildColumns(const TRepresentivePSCalcObject*) {}

bool TRepresentivePSCalcData::TakeOverColumn(const QString&, const QString&, const TColumns&)
{
    return false;
}

std::shared_ptr<TBasicColumn> TRepresentivePSCalcData::KeepColumn(const QString&, TColumns&, const QString&) const
{
    return {};
}

TRepresentivePSCalcObject* TRepresentivePSCalcData::GetPSObject() const
{
    return dynamic_cast<TRepresentivePSCalcObject*>(GetParent());
}

TRepresentivePSCalcObject::TRepresentivePSCalcObject(TBasicCalc* parent)
    : TBasicSelectCalcObject(parent, QStringLiteral("representive_ps"), QStringLiteral("代表せん断速度")),
      calcByPs_(QStringLiteral("calc_by_ps"), true), calcByNValue_(QStringLiteral("calc_by_n_value"), false),
      calcByNValue2_(QStringLiteral("calc_by_n_value2"), false), userInput_(QStringLiteral("user_input"), false),
      standard_(QStringLiteral("n_value_calc_compliant_standard"), ecCompliantStandard::road_bridge)
{
}

TRepresentivePSCalcObject::TRepresentivePSCalcObject(TBasicCalc* parent, const TRepresentivePSCalcObject& source)
    : TBasicSelectCalcObject(parent, source), calcByPs_(source.calcByPs_), calcByNValue_(source.calcByNValue_),
      calcByNValue2_(source.calcByNValue2_), userInput_(source.userInput_), standard_(source.standard_)
{
}

TRepresentivePSCalcObject::~TRepresentivePSCalcObject() = default;

bool TRepresentivePSCalcObject::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    return TBasicSelectCalcObject::OnChange(kind, detail, sender);
}

bool TRepresentivePSCalcObject::OnRecordedChange(int, int, TBaseIdRefObject*)
{
    return false;
}

bool TRepresentivePSCalcObject::ReadXml(quarn::TXmlNode* element)
{
    return TBasicSelectCalcObject::ReadXml(element);
}

bool TRepresentivePSCalcObject::WriteXml(quarn::TXmlNode* element)
{
    return TBasicSelectCalcObject::WriteXml(element);
}

bool TRepresentivePSCalcObject::BuildColumnNames()
{
    return true;
}

TBasicCalcData* TRepresentivePSCalcObject::GetData(int index) const
{
    return GetRow(index);
}

TRepresentivePSCalcData* TRepresentivePSCalcObject::GetRow(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return nullptr;
    return rows_[static_cast<size_t>(index)].get();
}

TRepresentivePSCalcData* TRepresentivePSCalcObject::FindPSDataByLayer(int32_t layerId) const
{
    for (const auto& row : rows_)
        if (row->IsLayer(layerId))
            return row.get();
    return nullptr;
}

std::shared_ptr<TBasicCalcObject> TRepresentivePSCalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TRepresentivePSCalcObject>(parent, *this);
}

void TRepresentivePSCalcObject::SetGroup(int32_t groupId)
{
    TBasicSelectCalcObject::SetGroup(groupId);
}

void TRepresentivePSCalcObject::RebuildDatas() {}

void TRepresentivePSCalcObject::Recalculate() {}

bool TRepresentivePSCalcObject::OnLayerChanged(int kind, int32_t layerId)
{
    return TBasicSelectCalcObject::OnLayerChanged(kind, layerId);
}

void TRepresentivePSCalcObject::SetMethods(bool calcByPs, bool calcByNValue, bool calcByNValue2, bool userInput)
{
    calcByPs_ = calcByPs;
    calcByNValue_ = calcByNValue;
    calcByNValue2_ = calcByNValue2;
    userInput_ = userInput;
}

void TRepresentivePSCalcObject::ApplySettingsFrom(const TRepresentivePSCalcObject& other)
{
    standard_ = other.GetNValueCalcCompliantStandard();
    SetMethods(other.GetCalcByPS(), other.GetCalcByNValue(), other.GetCalcByNValue2(), other.GetUserInput());
}

void TRepresentivePSCalcObject::SetNValueCalcCompliantStandard(ecCompliantStandard standard)
{
    standard_ = standard;
}

void TRepresentivePSCalcObject::SetDefaultStandard(ecCompliantStandard standard)
{
    standard_ = standard == ecCompliantStandard::construction ? ecCompliantStandard::construction
                                                              : ecCompliantStandard::road_bridge;
}

bool TRepresentivePSCalcObject::MakeSWaveTable(QStringList&, QStringList&, std::vector<int>&, int&, int&) const
{
    return false;
}

bool TRepresentivePSCalcObject::MakePWaveTable(QStringList&, QStringList&, std::vector<int>&, int&, int&) const
{
    return false;
}

QString TRepresentivePSCalcObject::GetSWaveHeader(int) const
{
    return QString();
}

QString TRepresentivePSCalcObject::GetPWaveHeader(int) const
{
    return QString();
}

int TRepresentivePSCalcObject::GetSWaveMethodPosition(int) const
{
    return -1;
}

int TRepresentivePSCalcObject::GetPWaveMethodPosition(int) const
{
    return -1;
}

bool TRepresentivePSCalcObject::IsSWaveMethodEnabled(const QString&) const
{
    return false;
}

bool TRepresentivePSCalcObject::IsPWaveMethodEnabled(const QString&) const
{
    return false;
}

TRepresentivePSCalc::TRepresentivePSCalc()
    : TBasicCalc(QStringLiteral("representive_ps"), representive_ps::SheetName(), representive_ps::SheetName(),
                 QStringLiteral("m/sec"), 5),
      accuracy_(QStringLiteral("accuracy"), quarn::ecAccuracy::sig_degit_2)
{
}

TRepresentivePSCalc::TRepresentivePSCalc(const TRepresentivePSCalc& source)
    : TBasicCalc(source), accuracy_(source.accuracy_)
{
}

TRepresentivePSCalc::~TRepresentivePSCalc() = default;

bool TRepresentivePSCalc::OnChange(int, int, TBaseIdRefObject*)
{
    return true;
}

bool TRepresentivePSCalc::OnRecordedChange(int, int, TBaseIdRefObject*)
{
    return true;
}

bool TRepresentivePSCalc::OnDataChanged(int, const QString&)
{
    return true;
}

bool TRepresentivePSCalc::ReadXml(quarn::TXmlNode* element)
{
    return TBasicCalc::ReadXml(element) && accuracy_.Load(element, false);
}

bool TRepresentivePSCalc::WriteXml(quarn::TXmlNode* element)
{
    return TBasicCalc::WriteXml(element) && accuracy_.Save(element);
}

std::shared_ptr<TBasicCalcObject> TRepresentivePSCalc::CreateObject(quarn::TXmlNode* element)
{
    auto object = std::make_shared<TRepresentivePSCalcObject>(this);
    if (!object->LoadElement(element))
        return {};
    return object;
}

std::shared_ptr<TBasicCalc> TRepresentivePSCalc::Clone() const
{
    return std::make_shared<TRepresentivePSCalc>(*this);
}

void TRepresentivePSCalc::Recalculate(const std::vector<int32_t>&) {}

quarn::TValiant TRepresentivePSCalc::RoundValue(const quarn::TValiant& value) const
{
    return value;
}

QString TRepresentivePSCalc::FormatValue(const quarn::TValiant&) const
{
    return QString();
}

void TRepresentivePSCalc::SetAccuracy(quarn::ecAccuracy accuracy)
{
    accuracy_ = accuracy;
}

TRepresentivePSCalcObject* TRepresentivePSCalc::GetPSObject(int index) const
{
    return dynamic_cast<TRepresentivePSCalcObject*>(GetObject(index));
}

TRepresentivePSCalcObject* TRepresentivePSCalc::FindPSObjectByGroup(int32_t groupId) const
{
    return dynamic_cast<TRepresentivePSCalcObject*>(FindObjectByGroup(groupId));
}

std::shared_ptr<TBasicCalc> CreateRepresentivePSCalc()
{
    return std::make_shared<TRepresentivePSCalc>();
}

} // namespace calc
