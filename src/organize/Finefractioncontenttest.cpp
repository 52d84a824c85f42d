/*
 * Feeds a table with a single row, the percentage of fines, to the shared simple-test helpers, so
 * that keys, formats, columns and sheet reading all come from the same entry. The class holds no
 * data beyond its base.
 */
#include "organize/Finefractioncontenttest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 1> kKeys{{
    {u"細粒分含有率", u"fine_fraction_content", 3, -1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::float_,
     0, 0, u"細粒分含有率", u"細粒分含有率"},
}};

} // namespace

TFineFractionContentTest::TFineFractionContentTest()
    : TSimpleTest(QStringLiteral("fine_fraction_content_test"), QStringLiteral("細粒分含有率試験"),
                  QStringLiteral("A1223"), QStringLiteral("fine_fraction_content_data"),
                  QStringLiteral("細粒分含有率試験"))
{
}

TFineFractionContentTest::TFineFractionContentTest(const TFineFractionContentTest& source) : TSimpleTest(source) {}

TFineFractionContentTest::~TFineFractionContentTest() = default;

TSimpleTestTable TFineFractionContentTest::Table()
{
    return kKeys;
}

bool TFineFractionContentTest::BuildDataKeys()
{
    // The data key comes from the second entry of the row, while the value key further along
    // repeats the caption; the two are separate strings, so changing one does not change the
    // other.
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TFineFractionContentTest::DefineValueFormats(TSimpleData* row)
{
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TFineFractionContentTest::Clone() const
{
    // The copy is made by the copy constructor, which passes only the base part on; a new field
    // would need copying there.
    return std::make_shared<TFineFractionContentTest>(*this);
}

bool TFineFractionContentTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TFineFractionContentTest::TakeInRows(const TTakeInBrought& brought)
{
    // The sheet item looked for is the last entry of the row, which here equals the caption.
    return TakeInItemsOfTable(*this, kKeys, brought);
}

std::shared_ptr<TBasicTest> CreateFineFractionContentTest()
{
    return std::make_shared<TFineFractionContentTest>();
}

} // namespace organize
