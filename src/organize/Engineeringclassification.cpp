/*
 * Describes twelve soil classification results in one constant table and hands that table to the
 * shared helpers of the simple tests, which build the data keys, the value formats and the columns
 * from it and read the items of delivered sheets. The test object adds no state of its own to the
 * base class, so its behaviour follows from the table. The order of the table's rows is the order
 * of the values, and the class name, which sheets give under two different item names, is found by
 * its position.
 */
#include "organize/Engineeringclassification.h"

#include "organize/Basicdata.h"

#include <array>
#include <string_view>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 12> kKeys{{
    {u"石分", u"stone", 3, -1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::float_, 0, 0, nullptr, u"石分"},
    {u"礫分", u"gravel", 3, -1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::float_, 0, 0, nullptr, u"礫分"},
    {u"砂分", u"sand", 3, -1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::float_, 0, 0, nullptr, u"砂分"},
    {u"シルト分", u"silt", 3, -1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::float_, 0, 0, nullptr,
     u"シルト分"},
    {u"粘土分", u"clay", 3, -1, 0, false, u"%", 0.0, 100.0, 10.0, false, ecValiantType::float_, 0, 0, nullptr,
     u"粘土分"},
    {u"最大粒径", u"max_size", 3, -1, 0, false, u"mm", 0.0, 100.0, 10.0, false, ecValiantType::float_, 0, 0, nullptr,
     u"最大粒径"},
    {u"均等係数", u"uc", 3, -1, 0, false, u"", 0.0, 100.0, 10.0, false, ecValiantType::float_, 0, 0, nullptr,
     u"均等係数"},
    {u"液性限界", u"liquid_limit", 4, 1, 0, true, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"液性限界"},
    {u"塑性限界", u"plastic_limit", 4, 1, 0, true, u"%", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"塑性限界"},
    {u"塑性指数", u"plasticity_index", 4, 1, 0, true, u"", 0.0, 100.0, 10.0, false, ecValiantType::fix_float, 1, 0,
     nullptr, u"塑性指数"},
    {u"地盤材料の分類名", u"ground_material_class", 0, -1, 0, false, nullptr, 0.0, 100.0, 10.0, false,
     ecValiantType::text, 0, 0, nullptr, u"地盤材料の分類名"},
    {u"分類記号", u"classification_symbol", 0, -1, 0, false, nullptr, 0.0, 100.0, 10.0, false, ecValiantType::text, 0,
     0, nullptr, u"分類記号"},
}};

// The row of the class name.
constexpr size_t kClassRow = 10;
// TakeInRows addresses the class name by position, as FirstTestValueIndex + 10. A row inserted
// above it in kKeys would shift it to 11 and send the second reading into another value; this
// check stops the build instead.
static_assert(std::u16string_view(kKeys[kClassRow].key) == u"ground_material_class");

} // namespace

TEngineeringClassification::TEngineeringClassification()
    : TSimpleTest(QStringLiteral("engineering_classification_test"), QStringLiteral("地盤材料の工学的分類"),
                  QStringLiteral("B0051"), QStringLiteral("engineering_classification_data"),
                  QStringLiteral("地盤材料の工学的分類"))
{
}

// Clone relies on this constructor. It copies through the base class alone, so a field added to
// this class would have to be copied here too.
TEngineeringClassification::TEngineeringClassification(const TEngineeringClassification& source) : TSimpleTest(source)
{
}

TEngineeringClassification::~TEngineeringClassification() = default;

TSimpleTestTable TEngineeringClassification::Table()
{
    return kKeys;
}

bool TEngineeringClassification::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TEngineeringClassification::DefineValueFormats(TSimpleData* row)
{
    DefineValueFormatsFromTable(row, kKeys);
    return true;
}

std::shared_ptr<TBasicTest> TEngineeringClassification::Clone() const
{
    return std::make_shared<TEngineeringClassification>(*this);
}

bool TEngineeringClassification::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TEngineeringClassification::TakeInRows(const TTakeInBrought& brought)
{
    // The result is stored, not returned at once, so that the second reading takes place even when
    // this one reports a failure. For the same reason that call stands to the left of the &&
    // below: with read first, a false would skip it. The outcome is true when both readings
    // succeed.
    const bool read = TakeInItemsOfTable(*this, kKeys, brought);
    // Sheets of format version 02 name the class "分類/地盤材料の分類",
    // later ones "地盤材料の分類名"; a sheet holds one of the two, and the
    // one it lacks gives no text, which leaves the value as read.
    return TakeInValueFromOriginals(QStringLiteral("地盤材料の分類"), FirstTestValueIndex + static_cast<int>(kClassRow), brought) &&
           read;
}

std::shared_ptr<TBasicTest> CreateEngineeringClassification()
{
    return std::make_shared<TEngineeringClassification>();
}

} // namespace organize
