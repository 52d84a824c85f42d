/*
 * Defines a test of eight densities, void ratios and a relative density purely by a table; the
 * overrides pass that table to shared helpers and add no steps of their own. Keys, formats,
 * columns and take-in all read the same entries, so a value is added or changed in one place.
 */
#include "organize/Minmaxdensitytest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 8> kKeys{{
    {u"土粒子の密度", u"density", 4, 3, 0, false, u"Mg/m^3", 2.4, 2.8, 0.1, false, ecValiantType::fix_float, 3, 0,
     nullptr, u"土粒子の密度"},
    {u"最小密度", u"min_density", 4, 3, 0, false, u"Mg/m^3", 2.4, 2.8, 0.1, false, ecValiantType::fix_float, 3, 0,
     nullptr, u"最小密度_平均値ρdmin"},
    {u"最大密度", u"max_density", 4, 3, 0, false, u"Mg/m^3", 2.4, 2.8, 0.1, false, ecValiantType::fix_float, 3, 0,
     nullptr, u"最大密度_平均値ρdmax"},
    {u"間隙比", u"void_ratio", 4, 3, 0, false, u"", 1.0, 1.8, 0.1, false, ecValiantType::fix_float, 3, 0, nullptr,
     u"間隙比"},
    {u"最小間隙比", u"min_void_ratio", 4, 3, 0, false, u"", 1.0, 1.8, 0.1, false, ecValiantType::fix_float, 3, 0,
     nullptr, u"最小間隙比"},
    {u"最大間隙比", u"max_void_ratio", 4, 3, 0, false, u"", 1.0, 1.8, 0.1, false, ecValiantType::fix_float, 3, 0,
     nullptr, u"最大間隙比"},
    {u"乾燥密度", u"dry_density", 4, 3, 0, false, u"Mg/m^3", 1.0, 2.0, 0.1, false, ecValiantType::fix_float, 3, 0,
     nullptr, u"乾燥密度"},
    // The relative density is a percentage, not a density.
    {u"相対密度", u"relative_density", 4, 3, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 3, 0,
     nullptr, u"相対密度"},
}};

} // namespace

TMinMaxDensityTest::TMinMaxDensityTest()
    : TSimpleTest(QStringLiteral("min_max_density_test"), QStringLiteral("最小密度・最大密度試験"),
                  QStringLiteral("A1224"), QStringLiteral("min_max_density_data"), QStringLiteral("最小最大密度試験"))
{
}

TMinMaxDensityTest::TMinMaxDensityTest(const TMinMaxDensityTest& source) : TSimpleTest(source) {}

TMinMaxDensityTest::~TMinMaxDensityTest() = default;

TSimpleTestTable TMinMaxDensityTest::Table()
{
    return kKeys;
}

bool TMinMaxDensityTest::BuildDataKeys()
{
    // The order of the entries is the order of the values: density comes first and
    // relative_density last. An entry put in the middle shifts those after it.
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TMinMaxDensityTest::DefineValueFormats(TSimpleData* row)
{
    // Every entry has three decimals, the percentage included, so a relative density of 65.25 is
    // kept as 65.250.
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TMinMaxDensityTest::Clone() const
{
    // The class adds no data members, so copying the base part copies the whole test.
    return std::make_shared<TMinMaxDensityTest>(*this);
}

bool TMinMaxDensityTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TMinMaxDensityTest::TakeInRows(const TTakeInBrought& brought)
{
    // Item names can differ from captions: the column "最小密度" belongs to the item "最小密度_平均値ρdmin".
    // Rewording a caption leaves the item name as it is.
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateMinMaxDensityTest()
{
    return std::make_shared<TMinMaxDensityTest>();
}

} // namespace organize
