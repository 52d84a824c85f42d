/*
 * Describes five values of one laboratory test in a single constant table and leaves the work to
 * shared table helpers. The same table feeds the data keys, value formats, columns and take-in, so
 * the order of its entries ties these four steps together, and an entry moved or added shifts them
 * alike. TSimpleTest holds the rows and calls in through BuildDataKeys, BuildTestColumns and
 * DefineValueFormats.
 */
#include "organize/Roomcornindextest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 5> kKeys{{
    {u"土質名称", u"soil_name", 0, -1, 0, false, nullptr, 0.0, 100.0, 10.0, false, ecValiantType::text, 0, 0, nullptr,
     u"土質名称"},
    {u"突固め回数", u"tanpings", 2, -1, 0, false, u"回", 0.0, 20.0, 2.0, false, ecValiantType::positive_numeric, 0, 0,
     nullptr, u"突固め回数"},
    {u"含水比", u"water_content", 4, 1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"w"},
    {u"貫入抵抗力", u"penetoration_resistance", 4, 1, 0, false, u"N", 0.0, 20.0, 2.0, false, ecValiantType::fix_float,
     1, 0, nullptr, u"平均貫入抵抗力"},
    {u"コーン指数", u"cone_index", 3, -1, 0, false, u"kN/m^2", 0.0, 10.0, 10.0, false, ecValiantType::float_, 0, 0,
     nullptr, u"コーン指数"},
}};

} // namespace

// The fourth argument is the row element name that TSimpleTest::ReadXml compares with each child
// of the data element; under another name, stored rows would be passed over without a warning.
TRoomCornIndexTest::TRoomCornIndexTest()
    : TSimpleTest(QStringLiteral("room_cone_index_test"), QStringLiteral("締め固めた土のコーン指数試験"),
                  QStringLiteral("A1228"), QStringLiteral("room_cone_index_data"), QStringLiteral("室内コーン試験"))
{
}

TRoomCornIndexTest::TRoomCornIndexTest(const TRoomCornIndexTest& source) : TSimpleTest(source) {}

TRoomCornIndexTest::~TRoomCornIndexTest() = default;

TSimpleTestTable TRoomCornIndexTest::Table()
{
    return kKeys;
}

bool TRoomCornIndexTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TRoomCornIndexTest::DefineValueFormats(TSimpleData* row)
{
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TRoomCornIndexTest::Clone() const
{
    // The copy constructor of TSimpleTest clones each row, so the new test holds row objects of
    // its own.
    return std::make_shared<TRoomCornIndexTest>(*this);
}

bool TRoomCornIndexTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TRoomCornIndexTest::TakeInRows(const TTakeInBrought& brought)
{
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateRoomCornIndexTest()
{
    return std::make_shared<TRoomCornIndexTest>();
}

} // namespace organize
