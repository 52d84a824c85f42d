/*
 * Describes the water retention test by four values: a text for the method, then potential, water
 * content and volumetric water content as numbers. The overrides only hand one constant table to
 * shared helpers, so the key, format, column and sheet item of a value all come from the same
 * table row. The constructor passes the base class the test's names and its code B0151.
 */
#include "organize/Waterretentiontest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 4> kKeys{{
    {u"試験方法", u"test_method", 0, -1, 0, false, nullptr, 0.0, 100.0, 10.0, false, ecValiantType::text, 0, 0, nullptr,
     u"試験方法"},
    {u"土中水のポテンシャル", u"water_potential", 3, -1, 0, false, u"", 0.0, 100.0, 10.0, false, ecValiantType::float_,
     0, 0, nullptr, u"水分特性_土中水のポテンシャル"},
    {u"含水比", u"water_content", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"水分特性_含水比"},
    {u"体積含水率", u"volume_water_content", 3, -1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::float_, 0,
     0, nullptr, u"水分特性_体積含水率"},
}};

} // namespace

TWaterRetentionTest::TWaterRetentionTest()
    : TSimpleTest(QStringLiteral("water_retention_test"), QStringLiteral("保水性試験"), QStringLiteral("B0151"),
                  QStringLiteral("water_retention_data"), QStringLiteral("保水性試験"))
{
}

// The class adds no fields of its own, so copying the base part copies the whole test; Clone
// relies on this.
TWaterRetentionTest::TWaterRetentionTest(const TWaterRetentionTest& source) : TSimpleTest(source) {}

TWaterRetentionTest::~TWaterRetentionTest() = default;

TSimpleTestTable TWaterRetentionTest::Table()
{
    return kKeys;
}

bool TWaterRetentionTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TWaterRetentionTest::DefineValueFormats(TSimpleData* row)
{
    // Water content has a fixed number of decimals and carries 1 digit in both its column and its
    // value format; the text and plain float rows carry -1 and 0 instead.
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TWaterRetentionTest::Clone() const
{
    return std::make_shared<TWaterRetentionTest>(*this);
}

bool TWaterRetentionTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TWaterRetentionTest::TakeInRows(const TTakeInBrought& brought)
{
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateWaterRetentionTest()
{
    return std::make_shared<TWaterRetentionTest>();
}

} // namespace organize
