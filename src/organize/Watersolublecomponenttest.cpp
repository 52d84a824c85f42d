/*
 * Defines the water-soluble component test as six ion contents in mg/g, from sodium to sulphate.
 * The six table rows differ only in caption, key and sheet item; all are plain floats on an axis
 * from 0 to 10 in steps of 1. The overrides give this table to shared helpers, so the row order
 * fixes the order of the values in keys, formats and columns alike.
 */
#include "organize/Watersolublecomponenttest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 6> kKeys{{
    {u"ナトリウム", u"na", 3, -1, 0, false, u"mg/g", 0.0, 10.0, 1.0, false, ecValiantType::float_, 0, 0, nullptr,
     u"平均値Sna"},
    {u"カリウム", u"k", 3, -1, 0, false, u"mg/g", 0.0, 10.0, 1.0, false, ecValiantType::float_, 0, 0, nullptr,
     u"平均値Sk"},
    {u"カルシウム", u"ca", 3, -1, 0, false, u"mg/g", 0.0, 10.0, 1.0, false, ecValiantType::float_, 0, 0, nullptr,
     u"平均値Sca"},
    {u"マグネシウム", u"mg", 3, -1, 0, false, u"mg/g", 0.0, 10.0, 1.0, false, ecValiantType::float_, 0, 0, nullptr,
     u"平均値Smg"},
    {u"塩化物", u"cl", 3, -1, 0, false, u"mg/g", 0.0, 10.0, 1.0, false, ecValiantType::float_, 0, 0, nullptr,
     u"平均値Scl"},
    {u"硫酸塩", u"so4", 3, -1, 0, false, u"mg/g", 0.0, 10.0, 1.0, false, ecValiantType::float_, 0, 0, nullptr,
     u"平均値Sso4"},
}};

} // namespace

TWaterSolubleComponentTest::TWaterSolubleComponentTest()
    : TSimpleTest(QStringLiteral("water_soluble_component_test"), QStringLiteral("水溶性成分試験"),
                  QStringLiteral("B0241"), QStringLiteral("water_soluble_component_data"),
                  QStringLiteral("水溶性成分試験"))
{
}

TWaterSolubleComponentTest::TWaterSolubleComponentTest(const TWaterSolubleComponentTest& source) : TSimpleTest(source)
{
}

TWaterSolubleComponentTest::~TWaterSolubleComponentTest() = default;

TSimpleTestTable TWaterSolubleComponentTest::Table()
{
    // The array length is written out beside the rows. A seventh row does not compile until the 6
    // is raised, but a length set too high compiles and leaves a last row with default contents.
    return kKeys;
}

bool TWaterSolubleComponentTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TWaterSolubleComponentTest::DefineValueFormats(TSimpleData* row)
{
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TWaterSolubleComponentTest::Clone() const
{
    return std::make_shared<TWaterSolubleComponentTest>(*this);
}

bool TWaterSolubleComponentTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TWaterSolubleComponentTest::TakeInRows(const TTakeInBrought& brought)
{
    // The helper's own result is passed on here, whereas the other table-driven overrides answer
    // true.
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateWaterSolubleComponentTest()
{
    return std::make_shared<TWaterSolubleComponentTest>();
}

} // namespace organize
