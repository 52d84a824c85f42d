/*
 * Defines a test of four carbon contents, all percentages with two decimals, by one table that the
 * overrides hand to shared helpers. The indirect and the direct method have separate entries, so a
 * row can hold both results side by side and neither replaces the other.
 */
#include "organize/Organiccarboncontenttest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 4> kKeys{{
    {u"無機炭素含有量", u"inorganize_cabon_content", 4, 2, 0, false, u"%", 0.0, 100.0, 10.0, false,
     ecValiantType::fix_float, 2, 0, nullptr, u"平均値C1c"},
    {u"全炭素含有量", u"total_cabon_content", 4, 2, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float,
     2, 0, nullptr, u"平均値Ctc"},
    {u"有機炭素含有量(間接法)", u"organize_cabon_content_indirect", 4, 2, 0, false, u"%", 0.0, 100.0, 10.0, false,
     ecValiantType::fix_float, 2, 0, nullptr, u"間接測定法_土の有機炭素含有量"},
    {u"有機炭素含有量(直接法)", u"organize_cabon_content_direct", 4, 2, 0, false, u"%", 0.0, 100.0, 10.0, false,
     ecValiantType::fix_float, 2, 0, nullptr, u"直接測定法_平均値COC"},
}};

} // namespace

TOrganicCarbonContentTest::TOrganicCarbonContentTest()
    : TSimpleTest(QStringLiteral("organic_carbon_content_test"), QStringLiteral("有機炭素含有率試験"),
                  QStringLiteral("B0231"), QStringLiteral("organic_carbon_content_data"),
                  QStringLiteral("有機炭素試験"))
{
}

TOrganicCarbonContentTest::TOrganicCarbonContentTest(const TOrganicCarbonContentTest& source) : TSimpleTest(source) {}

TOrganicCarbonContentTest::~TOrganicCarbonContentTest() = default;

TSimpleTestTable TOrganicCarbonContentTest::Table()
{
    return kKeys;
}

bool TOrganicCarbonContentTest::BuildDataKeys()
{
    // The keys go out exactly as the table spells them, "total_cabon_content" for one. Correcting
    // the spelling would make a different key, and data stored under the old one would no longer
    // match.
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TOrganicCarbonContentTest::DefineValueFormats(TSimpleData* row)
{
    // Two decimals are kept, so 1.25 has the raw word 125.
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TOrganicCarbonContentTest::Clone() const
{
    return std::make_shared<TOrganicCarbonContentTest>(*this);
}

bool TOrganicCarbonContentTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TOrganicCarbonContentTest::TakeInRows(const TTakeInBrought& brought)
{
    // Each value is taken by its item name, such as "平均値Ctc" for the total carbon, which shares no
    // wording with the caption.
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateOrganicCarbonContentTest()
{
    return std::make_shared<TOrganicCarbonContentTest>();
}

} // namespace organize
