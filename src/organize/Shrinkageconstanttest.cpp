/*
 * Defines three laboratory values through one constant table, from which keys, formats, columns
 * and take-in are all built. Reading, writing and editing of the rows happen in TSimpleTest, which
 * calls back here for the parts that depend on the table.
 */
#include "organize/Shrinkageconstanttest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 3> kKeys{{
    {u"含水比", u"water_content", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"含水比の平均値"},
    {u"収縮限界", u"shrinkage_limit", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"収縮限界の平均値"},
    {u"収縮比", u"shtinkage_ratio", 4, 3, 0, false, u"", 0.0, 20.0, 2.0, false, ecValiantType::fix_float, 3, 0, nullptr,
     u"収縮比の平均値"},
}};

} // namespace

// The base takes key, name, code, row element name and row tag in this order; all five are plain
// strings, so two of them swapped would still compile.
TShrinkageConstantTest::TShrinkageConstantTest()
    : TSimpleTest(QStringLiteral("shrinkage_constant_test"), QStringLiteral("収縮定数試験"), QStringLiteral("A1209"),
                  QStringLiteral("shrinkage_constant_data"), QStringLiteral("収縮定数試験"))
{
}

TShrinkageConstantTest::TShrinkageConstantTest(const TShrinkageConstantTest& source) : TSimpleTest(source) {}

TShrinkageConstantTest::~TShrinkageConstantTest() = default;

TSimpleTestTable TShrinkageConstantTest::Table()
{
    return kKeys;
}

bool TShrinkageConstantTest::BuildDataKeys()
{
    // TSimpleTest::DefinedValueOf compares whole key strings, so the ratio is found only under the
    // table's own spelling, shtinkage_ratio.
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TShrinkageConstantTest::DefineValueFormats(TSimpleData* row)
{
    // For fix_float entries the digit count is carried on by TSimpleTest::DefinedValueOf; for a
    // kind such as float_ it uses 0 instead.
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TShrinkageConstantTest::Clone() const
{
    return std::make_shared<TShrinkageConstantTest>(*this);
}

bool TShrinkageConstantTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TShrinkageConstantTest::TakeInRows(const TTakeInBrought& brought)
{
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateShrinkageConstantTest()
{
    return std::make_shared<TShrinkageConstantTest>();
}

} // namespace organize
