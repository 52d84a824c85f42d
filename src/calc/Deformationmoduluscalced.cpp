#include "calc/Deformationmoduluscalced.h"

#include "calc/Deformationmoduluscalcps.h"
#include "document/Datamanager.h"

namespace calc {

using namespace deformation_modulus;

namespace {

const TMethodLayout& edLayout()
{
    static const TMethodLayout layout{
        QStringLiteral("deformation_modulus_Ed"),
        QStringLiteral("変形係数Ed"),
        QStringLiteral("deformation_modulus_data_Ed"),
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
        EdMethodNames(),
        QStringLiteral("result_ed"),
        QStringLiteral("変形係数Ed"),
        ecSoilType::soil,
    };
    return layout;
}

} // namespace

namespace deformation_modulus {

std::shared_ptr<QStringList> EdMethodNames()
{
    static const std::shared_ptr<QStringList> names = std::make_shared<QStringList>(QStringList{
        QStringLiteral("平板載荷試験より"), QStringLiteral("孔内載荷試験より"), QStringLiteral("一軸圧縮試験より"),
        QStringLiteral("三軸圧縮試験より"), QStringLiteral("代表せん断速度より"), QStringLiteral("代表N値より"),
        QStringLiteral("直接指定-参照値")});
    return names;
}

} // namespace deformation_modulus

TDeformationModulusEdCalcObject::TDeformationModulusEdCalcObject(TBasicCalc* parent)
    : TMethodCalcObject(parent, edLayout())
{
    ApplyCompliantStandard(GetCurrentOptions().GetCompliantStandard());
}

TDeformationModulusEdCalcObject::TDeformationModulusEdCalcObject(TBasicCalc* parent,
                                                                 const TDeformationModulusEdCalcObject& source)
    : TMethodCalcObject(parent, source)
{
}

TDeformationModulusEdCalcObject::~TDeformationModulusEdCalcObject() = default;

std::shared_ptr<TBasicCalcObject> TDeformationModulusEdCalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TDeformationModulusEdCalcObject>(parent, *this);
}

void TDeformationModulusEdCalcObject::ApplyCompliantStandard(ecCompliantStandard standard)
{
    TMethodCalcObject::ApplyCompliantStandard(standard);
    if (standard == ecCompliantStandard::construction) {
        SetOwnFlagValue(0, false);
        return;
    }
    SetCompliantStandardValue(ecCompliantStandard::road_bridge);
    SetOwnFlagValue(3, false);
}

std::shared_ptr<TBasicColumn> TDeformationModulusEdCalcObject::MakeMethodColumn(TBasicCalcData* row,
                                                                                const TMethodSpec& spec) const
{
    const QString& key = spec.className;
    if (key == u"by_plate_loading")
        return std::make_shared<TByPlateLoadingColumn>(row, spec.displayName, ecPlateLoadingMode::new_load);
    if (key == u"by_pore_loading")
        return std::make_shared<TByPoreLoadingColumn>(row, spec.displayName, true);
    if (key == u"by_uniaxial_compression")
        return std::make_shared<TByUniaxialCompressionColumn>(row, spec.displayName, true);
    if (key == u"by_triaxial_compression")
        return std::make_shared<TByTriaxialCompressionColumn>(row, spec.displayName, true);
    if (key == u"by_ps")
        return std::make_shared<TByPSColumn>(row, spec.displayName, true);
    if (key == u"by_n_value")
        return std::make_shared<TByNValueColumn>(row, spec.displayName, true);
    if (key == u"by_user")
        return std::make_shared<TByUserColumn>(row, spec.displayName);
    return {};
}

void TDeformationModulusEdCalcObject::AdjustColumn(TBasicColumn& column, bool) const
{
    if (auto* n = dynamic_cast<TByNValueColumn*>(&column))
        n->SetDefaultCoefficient(GetCompliantStandard(), true);
}

void TDeformationModulusEdCalcObject::SetMethods(ecCompliantStandard standard, bool byPlateLoading, bool byPoreLoading,
                                                 bool byCompression, bool byPs, bool byNValue, bool byUser)
{
    SetMethodFlags({byPlateLoading, byPoreLoading, byCompression, byPs}, standard, byNValue, byUser, true, false);
}

void TDeformationModulusEdCalcObject::ApplySettingsFrom(const TDeformationModulusEdCalcObject& other)
{
    if (&other == this)
        return;
    SetMethods(other.GetCompliantStandard(), other.GetCalcByPlateLoading(), other.GetCalcByPoreLoading(),
               other.GetCalcByCompression(), other.GetCalcByPs(), other.GetCalcByNValue(), other.GetUser());
}

namespace {

const TCalcReactions& reactions()
{
    static const TCalcReactions table = DeformationReactions({QStringLiteral("代表N値"), QStringLiteral("平板載荷試験"), QStringLiteral("孔内載荷試験"), QStringLiteral("一軸圧縮試験"), QStringLiteral("三軸圧縮試験"), QStringLiteral("代表せん断速度"), QStringLiteral("単位体積重量")});
    return table;
}

} // namespace

TDeformationModulusEdCalc::TDeformationModulusEdCalc() : TCalcSheetOf(QStringLiteral("deformation_modulus_Ed"), QStringLiteral("変形係数(Ed)"), QStringLiteral("変形係数Ed"), 7, reactions()) {}

TDeformationModulusEdCalcObject* TDeformationModulusEdCalc::GetEdObject(int index) const
{
    return dynamic_cast<TDeformationModulusEdCalcObject*>(GetObject(index));
}

std::shared_ptr<TBasicCalc> CreateDeformationModulusEdCalc()
{
    return std::make_shared<TDeformationModulusEdCalc>();
}

} // namespace calc
