/*
 * Describes the strength values of shear tests in a nine-entry table shared by the key, format,
 * column and take-in steps. The first entry differs from the rest: the test method has no sheet
 * item and is filled from the row's code whenever formats are defined for a row. TSimpleTest holds
 * the rows, and Assign replaces them wholesale with clones from another shear test.
 */
#include "organize/Sheartest.h"

#include "organize/Basicdata.h"

#include <array>

namespace organize {

namespace {

using quarn::ecValiantType;

// caption, key, column kind, digits, second digits, liquid-plastic, unit,
// axis minimum, maximum, step, first axis flag, value kind, digits, second
// digits, value key, item.
constexpr std::array<TSimpleTestKey, 9> kKeys{{
    {u"試験方法", u"test_method", 0, -1, 0, false, nullptr, 0.0, 100.0, 10.0, false, ecValiantType::text, 0, 0, nullptr,
     nullptr},
    {u"全応力正規圧密 粘着力", u"total_stress_regular_compression_c", 4, 2, 0, false, u"kN/m^2", 0.0, 2000.0, 200.0,
     false, ecValiantType::float_, 0, 0, nullptr, u"正規圧密_c"},
    {u"全応力正規圧密 せん断抵抗角", u"total_stress_regular_compression_f", 4, 1, 0, false, u"°", 15.0, 45.0, 5.0,
     false, ecValiantType::float_, 0, 0, nullptr, u"正規圧密_φ"},
    {u"全応力過圧密 粘着力", u"total_stress_over_compression_c", 4, 2, 0, false, u"kN/m^2", 0.0, 2000.0, 200.0, false,
     ecValiantType::float_, 0, 0, nullptr, u"過圧密_c"},
    {u"全応力過圧密 せん断抵抗角", u"total_stress_over_compression_f", 4, 1, 0, false, u"°", 15.0, 45.0, 5.0, false,
     ecValiantType::float_, 0, 0, nullptr, u"過圧密_φ"},
    {u"有効応力正規圧密 粘着力", u"effective_stress_regular_compression_c", 4, 2, 0, false, u"kN/m^2", 0.0, 2000.0,
     200.0, false, ecValiantType::float_, 0, 0, nullptr, u"正規圧密_c_dash"},
    {u"有効応力正規圧密 せん断抵抗角", u"effective_stress_regular_compression_f", 4, 1, 0, false, u"°", 15.0, 45.0, 5.0,
     false, ecValiantType::float_, 0, 0, nullptr, u"正規圧密_φ_dash"},
    {u"有効応力過圧密 粘着力", u"effective_stress_over_compression_c", 4, 2, 0, false, u"kN/m^2", 0.0, 2000.0, 200.0,
     false, ecValiantType::float_, 0, 0, nullptr, u"過圧密_c_dash"},
    {u"有効応力過圧密 せん断抵抗角", u"effective_stress_over_compression_f", 4, 1, 0, false, u"°", 15.0, 45.0, 5.0,
     false, ecValiantType::float_, 0, 0, nullptr, u"過圧密_φ_dash"},
}};

} // namespace

TShearTest::TShearTest()
    : TSimpleTest(QStringLiteral("shear_test"), QStringLiteral("せん断試験"), QStringLiteral("B0560"),
                  QStringLiteral("shear_data"), QStringLiteral("せん断試験"))
{
}

TShearTest::TShearTest(const TShearTest& source) : TSimpleTest(source) {}

TShearTest::~TShearTest() = default;

TSimpleTestTable TShearTest::Table()
{
    return kKeys;
}

bool TShearTest::BuildDataKeys()
{
    BuildDataKeysFromTable(*this, kKeys);
    return true;
}

bool TShearTest::DefineValueFormats(TSimpleData* row)
{
    // The formats come first, because the method text is then put into a value that this call
    // defines.
    DefineValueFormatsFromTable(row, kKeys);
    // The one value computed here: the method of the row's kind of test.
    if (row) {
        const QString method = MethodOfCode(row->GetCode());
        // A code without a known method leaves the value as it was defined instead of writing an
        // empty text.
        if (!method.isEmpty())
            row->SetValueText(FirstTestValueIndex, method);
    }
    return true;
}

std::shared_ptr<TBasicTest> TShearTest::Clone() const
{
    return std::make_shared<TShearTest>(*this);
}

bool TShearTest::BuildTestColumns()
{
    BuildColumnsFromTable(*this, kKeys);
    return true;
}

bool TShearTest::TakeInRows(const TTakeInBrought& brought)
{
    // The first entry has a null item name, so the method is not tied to an item of the delivered
    // sheet.
    return TakeInItemsOfTable(*this, kKeys, brought);
}

QString TShearTest::MethodOfCode(const QString& code)
{
    // Folding the case once lets the comparisons be exact: b0561 becomes B0561 and gives the
    // constant pressure method.
    const QString upper = UpperAscii(code);
    if (upper == u"B0560")
        return QStringLiteral("土の圧密定体積一面剪断試験");
    if (upper == u"B0561")
        return QStringLiteral("土の圧密定圧一面剪断試験");
    if (upper == u"B0551")
        return QStringLiteral("土の中空円筒供試体によるねじり剪断試験");
    return QString();
}

bool TShearTest::Assign(const TShearTest& other)
{
    // Without this return, assigning a test to itself would clear the rows before they could be
    // copied.
    if (&other == this)
        return true;
    ClearDataList();
    CopyDataFrom(other);
    // CopyDataFrom only clones the rows and swaps them in; binding them to their ids is this
    // separate step, which has to follow the copy.
    ReattachData();
    return true;
}

std::shared_ptr<TBasicTest> CreateShearTest()
{
    return std::make_shared<TShearTest>();
}

} // namespace organize
