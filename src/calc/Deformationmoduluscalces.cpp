/*
 * Builds the Es sheet, whose method columns are made without design factors, on the shared method
 * rows. The layout table gives the stored keys, the methods and their order, S-wave velocity
 * first. When a row is built, the base class walks this table, asks MakeMethodColumn for each
 * enabled method it has no column for, and hands new and reused columns to AdjustColumn, which
 * sets the N-value coefficient. Settings come in through SetMethods, directly or copied from
 * another data set, and unlike in Ed the standard given is passed on.
 */
#include "calc/Deformationmoduluscalces.h"

#include "calc/Deformationmoduluscalcps.h"
#include "document/Datamanager.h"

namespace calc {

using namespace deformation_modulus;

namespace {

const TMethodLayout& esLayout()
{
    // Rows and data sets point to this table, so it must outlive them. Each method here has its
    // own flag, uniaxial compression included, and the numbers are positions in EsMethodNames:
    // "by_n_value" is 4 here but 5 in the Ed sheet, so numbers cannot be carried from one sheet to
    // the other. New rows start with the soil type undefined.
    static const TMethodLayout layout{
        QStringLiteral("deformation_modulus_Es"),
        QStringLiteral("変形係数Es"),
        QStringLiteral("deformation_modulus_data_Es"),
        {QStringLiteral("calc_by_ps"), QStringLiteral("calc_by_plate_loading"), QStringLiteral("calc_by_pore_loading"),
         QStringLiteral("calc_by_uniaxial_compression")},
        {
            {QStringLiteral("by_ps"), QStringLiteral("代表せん断速度より"), 0, ecMethodFlag::own0},
            {QStringLiteral("by_plate_loading"), QStringLiteral("平板載荷試験より"), 1, ecMethodFlag::own1},
            {QStringLiteral("by_pore_loading"), QStringLiteral("孔内載荷試験より"), 2, ecMethodFlag::own2},
            {QStringLiteral("by_uniaxial_compression"), QStringLiteral("一軸圧縮試験より"), 3, ecMethodFlag::own3},
            {QStringLiteral("by_n_value"), QStringLiteral("代表N値より"), 4, ecMethodFlag::n_value},
            {QStringLiteral("by_user"), QStringLiteral("直接指定・参照値"), 5, ecMethodFlag::user},
        },
        EsMethodNames(),
        QStringLiteral("result_es"),
        QStringLiteral("変形係数Es"),
        ecSoilType::undefined,
    };
    return layout;
}

} // namespace

namespace deformation_modulus {

std::shared_ptr<QStringList> EsMethodNames()
{
    // Must stay in the order of the numbers in esLayout and use the same texts, since a method is
    // also looked up by its caption. The last one is written with "・" where the Ed sheet has "-".
    static const std::shared_ptr<QStringList> names = std::make_shared<QStringList>(QStringList{
        QStringLiteral("代表せん断速度より"), QStringLiteral("平板載荷試験より"), QStringLiteral("孔内載荷試験より"),
        QStringLiteral("一軸圧縮試験より"), QStringLiteral("代表N値より"), QStringLiteral("直接指定・参照値")});
    return names;
}

} // namespace deformation_modulus

TDeformationModulusEsCalcObject::TDeformationModulusEsCalcObject(TBasicCalc* parent)
    : TMethodCalcObject(parent, esLayout())
{
    // A new data set starts under the standard of the current options; SetMethods can give it
    // another one later.
    ApplyCompliantStandard(GetCurrentOptions().GetCompliantStandard());
}

TDeformationModulusEsCalcObject::TDeformationModulusEsCalcObject(TBasicCalc* parent,
                                                                 const TDeformationModulusEsCalcObject& source)
    : TMethodCalcObject(parent, source)
{
}

TDeformationModulusEsCalcObject::~TDeformationModulusEsCalcObject() = default;

std::shared_ptr<TBasicCalcObject> TDeformationModulusEsCalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TDeformationModulusEsCalcObject>(parent, *this);
}

std::shared_ptr<TBasicColumn> TDeformationModulusEsCalcObject::MakeMethodColumn(TBasicCalcData* row,
                                                                                const TMethodSpec& spec) const
{
    // An enabled method whose key is not handled here gets no column and is not preselected in the
    // row.
    const QString& key = spec.className;
    // Without design factors: a new plate column in mode default has no γ
    // and gives the test value.
    if (key == u"by_plate_loading")
        return std::make_shared<TByPlateLoadingColumn>(row, spec.displayName, ecPlateLoadingMode::default_mode);
    if (key == u"by_pore_loading")
        return std::make_shared<TByPoreLoadingColumn>(row, spec.displayName, false);
    if (key == u"by_uniaxial_compression")
        return std::make_shared<TByUniaxialCompressionColumn>(row, spec.displayName, false);
    if (key == u"by_ps")
        return std::make_shared<TByPSColumn>(row, spec.displayName, false);
    if (key == u"by_n_value")
        return std::make_shared<TByNValueColumn>(row, spec.displayName, false);
    if (key == u"by_user")
        return std::make_shared<TByUserColumn>(row, spec.displayName);
    return {};
}

void TDeformationModulusEsCalcObject::AdjustColumn(TBasicColumn& column, bool) const
{
    // The default follows the data set's own standard and is set on new and reused columns alike,
    // which is why the second argument is not looked at.
    if (auto* n = dynamic_cast<TByNValueColumn*>(&column))
        n->SetDefaultCoefficient(GetCompliantStandard(), false);
}

void TDeformationModulusEsCalcObject::SetMethods(ecCompliantStandard standard, bool byPs, bool byPlateLoading,
                                                 bool byPoreLoading, bool byUniaxialCompression, bool byNValue,
                                                 bool byUser, bool autoPoisson, bool rockCalc)
{
    // The flags go in the order of the keys in esLayout, velocity first. The Ed sheet puts plate
    // loading first, so its argument order must not be copied here.
    SetMethodFlags({byPs, byPlateLoading, byPoreLoading, byUniaxialCompression}, standard, byNValue, byUser,
                   autoPoisson, rockCalc);
}

void TDeformationModulusEsCalcObject::ApplySettingsFrom(const TDeformationModulusEsCalcObject& other)
{
    // With itself as the source there is nothing to take over, and the change handling of
    // SetMethods is not entered.
    if (&other == this)
        return;
    SetMethods(other.GetCompliantStandard(), other.GetCalcByPs(), other.GetCalcByPlateLoading(),
               other.GetCalcByPoreLoading(), other.GetCalcByUniaxialCompression(), other.GetCalcByNValue(),
               other.GetUser(), other.GetAutoPoisson(), other.GetRockCalc());
}

namespace {

const TCalcReactions& reactions()
{
    // Holds no triaxial test, because this sheet has no method that reads one. A method added to
    // the layout needs its source sheet listed here as well.
    static const TCalcReactions table = DeformationReactions({QStringLiteral("代表N値"), QStringLiteral("平板載荷試験"), QStringLiteral("孔内載荷試験"), QStringLiteral("一軸圧縮試験"), QStringLiteral("代表せん断速度"), QStringLiteral("単位体積重量")});
    return table;
}

} // namespace

TDeformationModulusEsCalc::TDeformationModulusEsCalc() : TCalcSheetOf(QStringLiteral("deformation_modulus_Es"), QStringLiteral("変形係数(Es)"), QStringLiteral("変形係数Es"), 8, reactions()) {}

TDeformationModulusEsCalcObject* TDeformationModulusEsCalc::GetEsObject(int index) const
{
    // Gives null when the object is of another type, so callers have to test the result.
    return dynamic_cast<TDeformationModulusEsCalcObject*>(GetObject(index));
}

std::shared_ptr<TBasicCalc> CreateDeformationModulusEsCalc()
{
    return std::make_shared<TDeformationModulusEsCalc>();
}

} // namespace calc
