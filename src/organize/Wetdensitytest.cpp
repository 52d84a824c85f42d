/*
 * Sets up the wet density test with six values: particle density, water content, wet and dry
 * density, void ratio and saturation. Each is a table entry of its own, and nothing here derives
 * one from another. The overrides hand the table to shared helpers that turn it into data keys,
 * formats and columns and match brought rows to it, so a change to a row reaches all of these
 * together.
 */
#include "organize/Wetdensitytest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 6> kKeys{{
    {u"土粒子の密度", u"density", 4, 3, 0, false, u"Mg/m^3", 2.4, 2.8, 0.1, false, ecValiantType::fix_float, 3, 0,
     nullptr, u"土粒子の密度"},
    {u"含水比", u"water_content", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"平均値w"},
    {u"湿潤密度", u"wet_density", 4, 3, 0, false, u"Mg/m^3", 1.2, 2.0, 0.1, false, ecValiantType::fix_float, 3, 0,
     nullptr, u"平均値ρt"},
    {u"乾燥密度", u"dry_density", 4, 3, 0, false, u"Mg/m^3", 1.0, 1.8, 0.1, false, ecValiantType::fix_float, 3, 0,
     nullptr, u"平均値ρd"},
    {u"間隙比", u"void_ratio", 4, 3, 0, false, u"", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 3, 0, nullptr,
     u"平均値e"},
    {u"飽和度", u"saturation", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0, nullptr,
     u"平均値Sr"},
}};

} // namespace

TWetDensityTest::TWetDensityTest()
    : TSimpleTest(QStringLiteral("wet_density_test"), QStringLiteral("湿潤密度試験"), QStringLiteral("A1225"),
                  QStringLiteral("wet_density_data"), QStringLiteral("湿潤密度試験"))
{
}

TWetDensityTest::TWetDensityTest(const TWetDensityTest& source) : TSimpleTest(source) {}

TWetDensityTest::~TWetDensityTest() = default;

TSimpleTestTable TWetDensityTest::Table()
{
    // The rows have static storage, so they outlive every test object and the table can be asked
    // for without one.
    return kKeys;
}

bool TWetDensityTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TWetDensityTest::DefineValueFormats(TSimpleData* row)
{
    // Densities and void ratio keep 3 decimals, the two percentages 1.
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TWetDensityTest::Clone() const
{
    return std::make_shared<TWetDensityTest>(*this);
}

bool TWetDensityTest::BuildTestColumns()
{
    // Axis ranges are set per value: wet density runs from 1.2 to 2.0 in steps of 0.1, eight
    // intervals, and dry density has as many from 1.0 to 1.8.
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TWetDensityTest::TakeInRows(const TTakeInBrought& brought)
{
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateWetDensityTest()
{
    return std::make_shared<TWetDensityTest>();
}

} // namespace organize
