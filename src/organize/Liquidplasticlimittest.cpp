/*
 * Defines a test of four values, the method text and three limits, from one table that drives
 * keys, formats, columns and take-in alike. The position of an entry in that table is therefore
 * its position among the test's values, and the method has to stay first. Take-in writes the
 * method from each row's code and then lets the table-driven reader fetch the rest.
 */
#include "organize/Liquidplasticlimittest.h"

#include "organize/Basicdata.h"
#include "organize/Liquidplasticcolumninfo.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 4> kKeys{{
    {u"試験方法", u"test_method", 0, -1, 0, false, nullptr, 0.0, 100.0, 10.0, false, ecValiantType::text, 0, 0, nullptr,
     nullptr},
    {u"液性限界", u"liquid_limit", 4, 1, 0, true, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"液性限界"},
    {u"塑性限界", u"plastic_limit", 4, 1, 0, true, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"塑性限界"},
    {u"塑性指数", u"plasticity_index", 4, 1, 0, true, u"", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"塑性指数"},
}};

} // namespace

TLiquidPlasticLimitTest::TLiquidPlasticLimitTest()
    : TSimpleTest(QStringLiteral("liquid_plastic_limit_test"), QStringLiteral("液性限界・塑性限界試験"),
                  QStringLiteral("A1205"), QStringLiteral("liquid_plastic_limit_data"), QStringLiteral("液塑性試験"))
{
    // The copy constructor does not repeat this, so cloning a test registers nothing.
    RegisterLiquidPlasticColumnType();
}

TLiquidPlasticLimitTest::TLiquidPlasticLimitTest(const TLiquidPlasticLimitTest& source) : TSimpleTest(source) {}

TLiquidPlasticLimitTest::~TLiquidPlasticLimitTest() = default;

TSimpleTestTable TLiquidPlasticLimitTest::Table()
{
    return kKeys;
}

bool TLiquidPlasticLimitTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TLiquidPlasticLimitTest::DefineValueFormats(TSimpleData* row)
{
    // Uses the same table as the keys, so each format meets the key of its own entry.
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TLiquidPlasticLimitTest::Clone() const
{
    return std::make_shared<TLiquidPlasticLimitTest>(*this);
}

bool TLiquidPlasticLimitTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

QString TLiquidPlasticLimitTest::MethodOfCode(const QString& code)
{
    // Case does not matter, so "b0142" also gives the fall-cone method. Any other code, the empty
    // one included, gives the ordinary method.
    return UpperAscii(code) == u"B0142" ? QStringLiteral("フォールコーンを用いた土の液性限界試験")
                                        : QStringLiteral("土の液性限界・塑性限界試験");
}

bool TLiquidPlasticLimitTest::TakeInRows(const TTakeInBrought& brought)
{
    // Rows not typed by the user get their method rewritten on every take-in, even when they
    // already hold one.
    for (int i = 0; i < GetDataCount(); ++i) {
        TSimpleData* row = GetSimpleData(i);
        // A row typed in by the user keeps the method chosen for it; only an
        // empty one gets the ordinary method.
        if (!row->IsUserInput())
            row->SetValueText(FirstTestValueIndex, MethodOfCode(row->GetCode()));
        else if (row->GetValue(FirstTestValueIndex).IsEmpty())
            row->SetValueText(FirstTestValueIndex, MethodOfCode(QString()));
    }
    // The method entry names no item in the table; its text comes from the loop above.
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateLiquidPlasticLimitTest()
{
    return std::make_shared<TLiquidPlasticLimitTest>();
}

} // namespace organize
