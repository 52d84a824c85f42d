/*
 * Sets up the Ed sheet on top of the shared method rows and holds its data sets to the railway
 * standard. A layout table names the stored keys, flags and methods; the data set turns each
 * enabled method into a column and gives the N-value column its coefficient. Reading a data set
 * stored under another standard converts its coefficients and raises a flag, but computes nothing.
 * RecalculateStoredValues picks that flag up later, computes the rows again and carries moved
 * values along the references between rows, so it has to run after the data sets and the N sheet
 * have been read.
 */
#include "calc/Deformationmoduluscalced.h"

#include "calc/Calccolumn.h"
#include "calc/Deformationmoduluscalcps.h"
#include "document/Datamanager.h"
#include "values/Numeric.h"

#include <algorithm>

namespace calc {

using namespace deformation_modulus;

namespace {

const TMethodLayout& edLayout()
{
    // Static because data sets and rows keep a plain pointer to it. The position of a key is the
    // index of its own flag: "calc_by_compression" at 2 answers to own2, which switches the
    // uniaxial and the triaxial column together. The number in a method entry is its position in
    // EdMethodNames, so "by_ps" with 4 selects "代表せん断速度より"; the two lists have to change together.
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
    // The layout and the result columns made from it share this one list, and a selected index
    // means a position in it. A name inserted in the middle would shift the meaning of the numbers
    // behind it.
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
    // A virtual call in a constructor runs this class's own override, so the railway standard is
    // applied whatever the options hold.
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

void TDeformationModulusEdCalcObject::ApplyCompliantStandard(ecCompliantStandard)
{
    // The window offers the railway standard alone and stores it on every
    // apply: a data set that started under another computed other values
    // than its window stated until the first apply.
    TMethodCalcObject::ApplyCompliantStandard(ecCompliantStandard::railroad);
}

bool TDeformationModulusEdCalcObject::ReadXml(quarn::TXmlNode* element)
{
    // Cleared first, so that a reading that fails or finds the railway standard leaves no
    // recalculation pending.
    readUnderAnotherStandard_ = false;
    if (!TMethodCalcObject::ReadXml(element))
        return false;
    const ecCompliantStandard stored = GetCompliantStandard();
    if (stored == ecCompliantStandard::railroad)
        return true;
    // Saved before the sheet held to the railway standard: the standard's
    // default coefficient was never the user's, another one may have been.
    double oldCoefficient = quarn::NoValueDouble;
    double oldAdd = 0.0;
    // False means that the old standard had no default, and then any coefficient present counts as
    // given.
    const bool hadDefault = TByNValueColumn::StandardCoefficient(stored, true, oldCoefficient, oldAdd);
    for (int i = 0; i < GetDataCount(); ++i) {
        TBasicDeformationModulusCalcData* row = GetRow(i);
        auto* column =
            row ? dynamic_cast<TByNValueColumn*>(row->FindColumnByClass(QStringLiteral("by_n_value"))) : nullptr;
        if (!column)
            continue;
        const double coefficient = column->GetCoefficient();
        const double add = quarn::IsNoValueDouble(column->GetAdd()) ? 0.0 : column->GetAdd();
        // Coefficient and addend must both match the old default exactly to count as untouched.
        // Were that default 2800 with 0, a row with 2800 and no addend would change to the railway
        // default, while 2800 with 100 or 2000 with 0 would stay. A missing coefficient is never a
        // given one.
        const bool given =
            !quarn::IsNoValueDouble(coefficient) && !(hadDefault && coefficient == oldCoefficient && add == oldAdd);
        if (!given)
            column->SetDefaultCoefficient(ecCompliantStandard::railroad, true);
    }
    SetCompliantStandardValue(ecCompliantStandard::railroad);
    // The rock formula came with the expressway standard, which the sheet
    // never follows; its window stores it off.
    SetRockCalcValue(false);
    // The rows still hold values computed with the old coefficient. They are only marked here,
    // because the N values they depend on may not have been read yet.
    readUnderAnotherStandard_ = true;
    return true;
}

namespace {

bool sameValue(double x, double y)
{
    // Two missing values count as equal, so a row that had no result and still has none is not
    // reported as moved; one that gains or loses its result is.
    return x == y || (quarn::IsNoValueDouble(x) && quarn::IsNoValueDouble(y));
}

// The adopted value computed again; true when it moved.
bool adoptAgain(TBasicCalcData& row)
{
    TBasicColumn* result = row.GetResultColumn();
    if (!result)
        return false;
    // Taken before the calculation, which replaces the value in the same column.
    const double before = result->GetFloat();
    result->EnsureCalculated(true);
    return !sameValue(before, result->GetFloat());
}

} // namespace

void TDeformationModulusEdCalcObject::ComputeStoredValuesAgain(std::vector<TBasicCalcData*>& moved)
{
    // Cleared at the start, so a second RecalculateStoredValues passes this data set by unless it
    // is read again.
    readUnderAnotherStandard_ = false;
    for (int i = 0; i < GetDataCount(); ++i) {
        TBasicDeformationModulusCalcData* row = GetRow(i);
        if (!row)
            continue;
        // The N-value column goes first, because the adopted value may be taken from it. Rows
        // without that column still have their adopted value computed.
        if (TBasicColumn* column = row->FindColumnByClass(QStringLiteral("by_n_value")))
            column->EnsureCalculated(true);
        if (adoptAgain(*row))
            moved.push_back(row);
    }
}

std::shared_ptr<TBasicColumn> TDeformationModulusEdCalcObject::MakeMethodColumn(TBasicCalcData* row,
                                                                                const TMethodSpec& spec) const
{
    // The keys must match the class names in edLayout. For an unknown key the empty pointer makes
    // the row builder skip the method. A direct value takes no design factor argument.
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

void TDeformationModulusEdCalcObject::AdjustColumn(TBasicColumn& column, bool isNew) const
{
    // Called for each method column a row is built with, so the other kinds are passed over here.
    auto* n = dynamic_cast<TByNValueColumn*>(&column);
    if (!n)
        return;
    // A column taken over keeps a coefficient that was given to it.
    if (isNew || quarn::IsNoValueDouble(n->GetCoefficient()))
        n->SetDefaultCoefficient(ecCompliantStandard::railroad, true);
}

void TDeformationModulusEdCalcObject::SetMethods(ecCompliantStandard, bool byPlateLoading, bool byPoreLoading,
                                                 bool byCompression, bool byPs, bool byNValue, bool byUser)
{
    // The order of the four flags must follow the keys in edLayout; as they are all bools, a swap
    // would compile and switch the wrong methods.
    SetMethodFlags({byPlateLoading, byPoreLoading, byCompression, byPs}, ecCompliantStandard::railroad, byNValue,
                   byUser, true, false);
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
    // Null when the object is not an Ed data set, which the loops below test for.
    return dynamic_cast<TDeformationModulusEdCalcObject*>(GetObject(index));
}

void TDeformationModulusEdCalc::RecalculateStoredValues()
{
    // The N sheet's stored rows are read by now, so the new coefficient
    // meets the N value it was saved with.
    std::vector<TBasicCalcData*> moved;
    for (int i = 0; i < GetObjectCount(); ++i)
        if (TDeformationModulusEdCalcObject* object = GetEdObject(i))
            if (object->WasReadUnderAnotherStandard())
                object->ComputeStoredValuesAgain(moved);
    // Without a moved row no reference can be out of date, so the search for direct values is
    // spared.
    if (moved.empty())
        return;
    // A direct value that refers to a moved row still holds the number it
    // was saved with (5.4 beside the row's new 19): it takes the row's
    // value again, and its own row's adopted value follows. Each pass
    // reaches one more link of a chain, which is at most as long as the
    // list of rows.
    std::vector<std::pair<TBasicCalcData*, TBasicByUserColumn*>> users;
    for (int i = 0; i < GetObjectCount(); ++i)
        if (TDeformationModulusEdCalcObject* object = GetEdObject(i))
            for (int r = 0; r < object->GetDataCount(); ++r)
                if (TBasicDeformationModulusCalcData* row = object->GetRow(r))
                    if (auto* user =
                            dynamic_cast<TBasicByUserColumn*>(row->FindColumnByClass(QStringLiteral("by_user"))))
                        users.emplace_back(row, user);
    // A direct value that refers to no row gives null here and is left alone.
    const auto hasMoved = [&moved](const TBasicCalcData* row) {
        return row && std::find(moved.begin(), moved.end(), row) != moved.end();
    };
    // Say B refers to a moved row A, and C to B, with C listed first. Pass 0 skips C and moves B,
    // pass 1 moves C, pass 2 adds nothing and ends the loop. A pass that goes on has added at
    // least one row from the list, so the bound leaves room for a last pass that finds nothing,
    // and it also ends rows that refer to each other in a ring.
    for (size_t pass = 0; pass <= users.size(); ++pass) {
        const size_t known = moved.size();
        for (const auto& [row, user] : users) {
            if (!hasMoved(user->GetReferencedData()))
                continue;
            const double before = user->GetFloat();
            user->EnsureCalculated(true);
            // An unchanged direct value cannot move its row's adopted value.
            if (sameValue(before, user->GetFloat()))
                continue;
            // adoptAgain stands first because the adopted value has to be renewed even for a row
            // already listed; the second test only keeps the row from being listed twice. A row
            // that adopts another method does not move, and the chain stops there.
            if (adoptAgain(*row) && !hasMoved(row))
                moved.push_back(row);
        }
        if (moved.size() == known)
            break;
    }
}

std::shared_ptr<TBasicCalc> CreateDeformationModulusEdCalc()
{
    return std::make_shared<TDeformationModulusEdCalc>();
}

} // namespace calc
