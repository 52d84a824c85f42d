#include "calc/Deformationmoduluscalce0.h"

#include "calc/Deformationmoduluscalcps.h"
#include "document/Datamanager.h"
#include "values/Numeric.h"

namespace calc {

using namespace deformation_modulus;

namespace {

const TMethodLayout& e0Layout()
{
    static const TMethodLayout layout{
        QStringLiteral("deformation_modulus_E0"),
        QStringLiteral("変形係数E0"),
        QStringLiteral("deformation_modulus_data_E0"),
        {QStringLiteral("calc_by_plate_loading"), QStringLiteral("calc_by_pore_loading"),
         QStringLiteral("calc_by_compression"), QStringLiteral("calc_by_ps")},
        {
            {QStringLiteral("by_plate_loading"), QStringLiteral("平板載荷試験より"), 0, ecMethodFlag::own0},
            {QStringLiteral("by_pore_loading"), QStringLiteral("孔内載荷試験より"), 1, ecMethodFlag::own1},
            {QStringLiteral("by_uniaxial_compression"), QStringLiteral("一軸圧縮試験より"), 2, ecMethodFlag::own2},
            {QStringLiteral("by_triaxial_compression"), QStringLiteral("三軸圧縮試験より"), 3, ecMethodFlag::own2},
            {QStringLiteral("by_ps"), QStringLiteral("代表せん断速度より"), 4, ecMethodFlag::own3},
            {QStringLiteral("by_n_value"), QStringLiteral("代表N値より"), 5, ecMethodFlag::n_value},
            {QStringLiteral("by_user"), QStringLiteral("直接指定-参照値"), 6, ecMethodFlag::user},
        },
        E0MethodNames(),
        QStringLiteral("result_e0"),
        QStringLiteral("変形係数E0"),
        ecSoilType::soil,
    };
    return layout;
}

bool factorsShown(ecCompliantStandard standard)
{
    return standard == ecCompliantStandard::road_bridge || standard == ecCompliantStandard::railroad;
}

ecPlateLoadingMode modeOf(ecCompliantStandard standard)
{
    switch (standard) {
    case ecCompliantStandard::road_bridge:
        return ecPlateLoadingMode::road_bridge;
    case ecCompliantStandard::railroad:
        return ecPlateLoadingMode::new_load;
    default:
        return ecPlateLoadingMode::default_mode;
    }
}

} // namespace

namespace deformation_modulus {

std::shared_ptr<QStringList> E0MethodNames()
{
    static const std::shared_ptr<QStringList> names = std::make_shared<QStringList>(QStringList{
        QStringLiteral("平板載荷試験より"), QStringLiteral("孔内載荷試験より"), QStringLiteral("一軸圧縮試験より"),
        QStringLiteral("三軸圧縮試験より"), QStringLiteral("代表せん断速度より"), QStringLiteral("代表N値より"),
        QStringLiteral("直接指定-参照値")});
    return names;
}

QString GetSelectedName(const TBasicSelectColumn& column, int number)
{
    const std::shared_ptr<QStringList>& names = column.GetMethodNames();
    if (!names || quarn::IsNoValue(number) || number < 0 || number >= names->size())
        return QString();
    return names->at(number);
}

TAlphaColumn::TAlphaColumn(TBasicCalcData* owner, const QString& className, const QString& name, bool second)
    : TBasicCalcColumn(owner, className, name), second_(second), result_(QStringLiteral("result"), quarn::NoValueDouble)
{
}

TAlphaColumn::TAlphaColumn(TBasicCalcData* owner, const TAlphaColumn& source)
    : TBasicCalcColumn(owner, source), second_(source.second_), result_(source.result_)
{
}

bool TAlphaColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element) || !result_.Load(element, false))
        return false;
    result_ = FiniteOrNoValue(result_.GetValue());
    return true;
}

bool TAlphaColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicCalcColumn::WriteXml(element) && result_.Save(element);
}

bool TAlphaColumn::Calculate()
{
    TBasicCalcData* row = GetOwner();
    auto* object = row ? dynamic_cast<TBasicDeformationModulusCalcObject*>(row->GetParent()) : nullptr;
    if (!object)
        return false;
    const ecCompliantStandard standard = object->GetCompliantStandard();
    if (!factorsShown(standard)) {
        result_ = quarn::NoValueDouble;
        return true;
    }
    auto* adopted = dynamic_cast<TLayoutResultColumn*>(row->GetResultColumn());
    if (!adopted || adopted->GetClassName() != u"result_e0")
        return false;
    result_ = quarn::NoValueDouble;
    // A selection outside the table (a damaged file) has no factor.
    const QString method = adopted->GetSelectedMethodName();
    const bool railroad = standard == ecCompliantStandard::railroad;
    double first = quarn::NoValueDouble;
    if (method == u"平板載荷試験より" || method == u"代表N値より")
        first = 1;
    else if (method == u"孔内載荷試験より" || method == u"一軸圧縮試験より" || method == u"三軸圧縮試験より")
        first = 4;
    else if (method == u"代表せん断速度より" && !railroad)
        first = 0.125;
    if (!quarn::IsNoValueDouble(first))
        result_ = second_ ? first * 2 : first;
    return true;
}

std::shared_ptr<TBasicColumn> TAlphaColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TAlphaColumn>(owner, *this);
}

} // namespace deformation_modulus

// --- object ---------------------------------------------------------------

TDeformationModulusE0CalcObject::TDeformationModulusE0CalcObject(TBasicCalc* parent)
    : TMethodCalcObject(parent, e0Layout())
{
    ApplyCompliantStandard(GetCurrentOptions().GetCompliantStandard());
}

TDeformationModulusE0CalcObject::TDeformationModulusE0CalcObject(TBasicCalc* parent,
                                                                 const TDeformationModulusE0CalcObject& source)
    : TMethodCalcObject(parent, source)
{
}

TDeformationModulusE0CalcObject::~TDeformationModulusE0CalcObject() = default;

std::shared_ptr<TBasicCalcObject> TDeformationModulusE0CalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TDeformationModulusE0CalcObject>(parent, *this);
}

bool TDeformationModulusE0CalcObject::BuildMethodGrid(QStringList& enabled, QStringList& captions,
                                                      std::vector<int>& lines, int& firstLine, int& adoptedLine)
{
    if (!TMethodCalcObject::BuildMethodGrid(enabled, captions, lines, firstLine, adoptedLine))
        return false;
    if (!factorsShown(GetCompliantStandard()) || captions.isEmpty() || lines.empty())
        return true;
    captions.removeLast();
    lines.pop_back();
    AddMethodLine(captions, lines, QStringLiteral("換算係数α1"));
    AddMethodLine(captions, lines, QStringLiteral("換算係数α2"));
    AddMethodLine(captions, lines, QStringLiteral("備考"));
    return true;
}

void TDeformationModulusE0CalcObject::ApplyCompliantStandard(ecCompliantStandard standard)
{
    TMethodCalcObject::ApplyCompliantStandard(standard);
    if (standard == ecCompliantStandard::construction) {
        SetOwnFlagValue(0, false);
        return;
    }
    SetCompliantStandardValue(ecCompliantStandard::road_bridge);
    SetOwnFlagValue(3, false);
}

std::shared_ptr<TBasicColumn> TDeformationModulusE0CalcObject::MakeMethodColumn(TBasicCalcData* row,
                                                                                const TMethodSpec& spec) const
{
    const QString& key = spec.className;
    if (key == u"by_plate_loading")
        return std::make_shared<TByPlateLoadingColumn>(row, spec.displayName, modeOf(GetCompliantStandard()));
    if (key == u"by_pore_loading")
        return std::make_shared<TByPoreLoadingColumn>(row, spec.displayName, false);
    if (key == u"by_uniaxial_compression")
        return std::make_shared<TByUniaxialCompressionColumn>(row, spec.displayName, false);
    if (key == u"by_triaxial_compression")
        return std::make_shared<TByTriaxialCompressionColumn>(row, spec.displayName, false);
    if (key == u"by_ps")
        return std::make_shared<TByPSColumn>(row, spec.displayName, false);
    if (key == u"by_n_value")
        return std::make_shared<TByNValueColumn>(row, spec.displayName, false);
    if (key == u"by_user")
        return std::make_shared<TByUserColumn>(row, spec.displayName);
    return {};
}

void TDeformationModulusE0CalcObject::AdjustColumn(TBasicColumn& column, bool isNew) const
{
    if (auto* plate = dynamic_cast<TByPlateLoadingColumn*>(&column)) {
        if (isNew)
            return;
        // Repeated loading stays a choice of its own under the railroad
        // standard.
        const ecCompliantStandard standard = GetCompliantStandard();
        if (standard == ecCompliantStandard::railroad && plate->GetMode() == ecPlateLoadingMode::repetition_loads)
            return;
        plate->SetModeValue(modeOf(standard));
        return;
    }
    if (auto* n = dynamic_cast<TByNValueColumn*>(&column))
        n->SetDefaultCoefficient(GetCompliantStandard(), true);
}

void TDeformationModulusE0CalcObject::AddExtraColumns(TMethodCalcData& row) const
{
    row.AddColumn(std::make_shared<TAlpha1Column>(&row, QStringLiteral("換算係数α1")));
    row.AddColumn(std::make_shared<TAlpha2Column>(&row, QStringLiteral("換算係数α2")));
}

std::shared_ptr<TBasicColumn> TDeformationModulusE0CalcObject::CreateExtraColumn(TBasicCalcData* row,
                                                                                 quarn::TXmlNode* element,
                                                                                 const QString& classKey,
                                                                                 const QString& name) const
{
    std::shared_ptr<TBasicColumn> column;
    if (classKey == u"alpha1")
        column = std::make_shared<TAlpha1Column>(row, name);
    else if (classKey == u"alpha2")
        column = std::make_shared<TAlpha2Column>(row, name);
    if (column && !column->LoadElement(element))
        return {};
    return column;
}

bool TDeformationModulusE0CalcObject::IsFactorColumn(const QString& classKey) const
{
    return classKey == u"alpha1" || classKey == u"alpha2";
}

void TDeformationModulusE0CalcObject::SetMethods(ecCompliantStandard standard, bool byPlateLoading, bool byPoreLoading,
                                                 bool byCompression, bool byPs, bool byNValue, bool byUser,
                                                 bool autoPoisson, bool rockCalc)
{
    SetMethodFlags({byPlateLoading, byPoreLoading, byCompression, byPs}, standard, byNValue, byUser, autoPoisson,
                   rockCalc);
}

void TDeformationModulusE0CalcObject::ApplySettingsFrom(const TDeformationModulusE0CalcObject& other)
{
    if (&other == this)
        return;
    SetMethods(other.GetCompliantStandard(), other.GetCalcByPlateLoading(), other.GetCalcByPoreLoading(),
               other.GetCalcByCompression(), other.GetCalcByPs(), other.GetCalcByNValue(), other.GetUser(),
               other.GetAutoPoisson(), other.GetRockCalc());
}

// --- sheet ----------------------------------------------------------------

namespace {

const TCalcReactions& reactions()
{
    static const TCalcReactions table = DeformationReactions({QStringLiteral("代表N値"), QStringLiteral("平板載荷試験"), QStringLiteral("孔内載荷試験"), QStringLiteral("一軸圧縮試験"), QStringLiteral("三軸圧縮試験"), QStringLiteral("代表せん断速度"), QStringLiteral("単位体積重量")});
    return table;
}

} // namespace

TDeformationModulusE0Calc::TDeformationModulusE0Calc() : TCalcSheetOf(QStringLiteral("deformation_modulus_E0"), QStringLiteral("変形係数(E0)"), QStringLiteral("変形係数E0"), 6, reactions()) {}

TDeformationModulusE0CalcObject* TDeformationModulusE0Calc::GetE0Object(int index) const
{
    return dynamic_cast<TDeformationModulusE0CalcObject*>(GetObject(index));
}

std::shared_ptr<TBasicCalc> CreateDeformationModulusE0Calc()
{
    return std::make_shared<TDeformationModulusE0Calc>();
}

} // namespace calc
