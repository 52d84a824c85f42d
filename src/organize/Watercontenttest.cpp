/*
 * Gives the shared simple-test code the single value of a water content test, a percentage with
 * one decimal. One constant table drives everything: the overrides pass it on to helpers that make
 * the data keys, value formats and columns and take in brought rows. Because each of these steps
 * reads the same table in the same order, a value keeps its place from key to column.
 */
#include "organize/Watercontenttest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 1> kKeys{{
    {u"含水比", u"water_content", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"平均値w"},
}};

} // namespace

TWaterContentTest::TWaterContentTest()
    : TSimpleTest(QStringLiteral("water_content_test"), QStringLiteral("含水比試験"), QStringLiteral("A1203"),
                  QStringLiteral("water_content_data"), QStringLiteral("含水比試験"))
{
}

TWaterContentTest::TWaterContentTest(const TWaterContentTest& source) : TSimpleTest(source) {}

TWaterContentTest::~TWaterContentTest() = default;

TSimpleTestTable TWaterContentTest::Table()
{
    return kKeys;
}

bool TWaterContentTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TWaterContentTest::DefineValueFormats(TSimpleData* row)
{
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TWaterContentTest::Clone() const
{
    // The copy has the full concrete type, so a caller holding only the base pointer does not
    // slice the test.
    return std::make_shared<TWaterContentTest>(*this);
}

bool TWaterContentTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TWaterContentTest::TakeInRows(const TTakeInBrought& brought)
{
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateWaterContentTest()
{
    return std::make_shared<TWaterContentTest>();
}

} // namespace organize
