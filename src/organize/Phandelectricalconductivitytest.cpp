/*
 * Describes the pH and electrical conductivity test by one constant table. The constructor names
 * the test, while data keys, value formats, columns and the take-in of sheet items are built from
 * kKeys by shared table helpers. The order of the entries therefore sets the order of the values
 * in each of them, and moving an entry moves its key, format and column together. A further
 * measured value needs an entry and a larger array size, here 3.
 */
#include "organize/Phandelectricalconductivitytest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 3> kKeys{{
    {u"pH", u"pH", 4, 1, 0, false, u"", 0.0, 10.0, 1.0, false, ecValiantType::fix_float, 1, 0, nullptr, u"pH平均値"},
    {u"電気伝導率", u"e;ectrical_conductivity", 3, -1, 0, false, u"mS/m", 0.0, 1000.0, 100.0, false,
     ecValiantType::float_, 0, 0, nullptr, u"電気伝導率平均値"},
    {u"含水比", u"water_content", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"平均含水比"},
}};

} // namespace

TPhAndElectricalConductivityTest::TPhAndElectricalConductivityTest()
    : TSimpleTest(QStringLiteral("ph_electrical_conductivity_test"), QStringLiteral("pH・電気伝導率試験"),
                  QStringLiteral("B0211"), QStringLiteral("ph_electrical_conductivity_data"),
                  QStringLiteral("PH電気伝導率試験"))
{
}

TPhAndElectricalConductivityTest::TPhAndElectricalConductivityTest(const TPhAndElectricalConductivityTest& source)
    : TSimpleTest(source)
{
}

TPhAndElectricalConductivityTest::~TPhAndElectricalConductivityTest() = default;

// kKeys lives as long as the program, so a table that refers to it stays valid for the caller.
TSimpleTestTable TPhAndElectricalConductivityTest::Table()
{
    return kKeys;
}

bool TPhAndElectricalConductivityTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TPhAndElectricalConductivityTest::DefineValueFormats(TSimpleData* row)
{
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TPhAndElectricalConductivityTest::Clone() const
{
    return std::make_shared<TPhAndElectricalConductivityTest>(*this);
}

bool TPhAndElectricalConductivityTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

// The last field of an entry names its sheet item, such as "平均含水比" for the water content.
bool TPhAndElectricalConductivityTest::TakeInRows(const TTakeInBrought& brought)
{
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreatePhAndElectricalConductivityTest()
{
    return std::make_shared<TPhAndElectricalConductivityTest>();
}

} // namespace organize
