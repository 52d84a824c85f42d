/*
 * Sets up a test with a single value, driven by a one-entry table that the key, format, column and
 * take-in steps share. The base class keeps the rows and calls these steps; the entry and the
 * constructor strings hold what is particular to this test.
 */
#include "organize/Roompermeabilitytest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 1> kKeys{{
    {u"透水係数", u"permeability", 5, 2, 1, false, u"m/sec", 1e-08, 0.1, 10.0, true, ecValiantType::exp, 2, 1, nullptr,
     u"代表値k15"},
}};

} // namespace

TRoomPermeabilityTest::TRoomPermeabilityTest()
    : TSimpleTest(QStringLiteral("room_permeability_test"), QStringLiteral("室内透水試験"), QStringLiteral("A1218"),
                  QStringLiteral("room_permeability_data"), QStringLiteral("室内透水試験"))
{
}

TRoomPermeabilityTest::TRoomPermeabilityTest(const TRoomPermeabilityTest& source) : TSimpleTest(source) {}

TRoomPermeabilityTest::~TRoomPermeabilityTest() = default;

TSimpleTestTable TRoomPermeabilityTest::Table()
{
    return kKeys;
}

bool TRoomPermeabilityTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TRoomPermeabilityTest::DefineValueFormats(TSimpleData* row)
{
    // The entry's exp kind matters beyond this call: TSimpleTest::DefinedValueOf passes both digit
    // counts of a format on for exp only.
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TRoomPermeabilityTest::Clone() const
{
    return std::make_shared<TRoomPermeabilityTest>(*this);
}

bool TRoomPermeabilityTest::BuildTestColumns()
{
    // The axis limits 1e-08 and 0.1 lie seven factors of ten apart, so the step of 10.0 fits them
    // as a factor, not as a distance.
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TRoomPermeabilityTest::TakeInRows(const TTakeInBrought& brought)
{
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateRoomPermeabilityTest()
{
    return std::make_shared<TRoomPermeabilityTest>();
}

} // namespace organize
