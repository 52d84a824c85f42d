/*
 * Defines a test with one percentage value through a one-row table that the shared helpers turn
 * into key, format, column and sheet item. Nothing is computed here; the value is taken from the
 * sheet as delivered.
 */
#include "organize/Ignitionlosstest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 1> kKeys{{
    {u"強熱減量", u"ignition_loss", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"平均値Li"},
}};

} // namespace

TIgnitionLossTest::TIgnitionLossTest()
    : TSimpleTest(QStringLiteral("ignition_loss_test"), QStringLiteral("強熱減量試験"), QStringLiteral("A1226"),
                  QStringLiteral("ignition_loss_data"), QStringLiteral("強熱減量試験"))
{
}

TIgnitionLossTest::TIgnitionLossTest(const TIgnitionLossTest& source) : TSimpleTest(source) {}

TIgnitionLossTest::~TIgnitionLossTest() = default;

TSimpleTestTable TIgnitionLossTest::Table()
{
    return kKeys;
}

bool TIgnitionLossTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TIgnitionLossTest::DefineValueFormats(TSimpleData* row)
{
    // The row gives its digits twice, once for the column and once for the value, both 1; a change
    // of precision has to be made in both places to keep them in step.
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TIgnitionLossTest::Clone() const
{
    return std::make_shared<TIgnitionLossTest>(*this);
}

bool TIgnitionLossTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TIgnitionLossTest::TakeInRows(const TTakeInBrought& brought)
{
    // The item read is "平均値Li", the last entry of the row, and not the caption "強熱減量", so renaming
    // the caption leaves the reading of sheets as it is.
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateIgnitionLossTest()
{
    return std::make_shared<TIgnitionLossTest>();
}

} // namespace organize
