// Column definitions: source keys and indices, composing a cell, display text
// by kind, clones, and the column-type table.

#include "Organizetestsupport.h"

#include "organize/Basicdata.h"
#include "organize/Columninfo.h"
#include "values/Numtext.h"

#include <utility>

namespace orgtest {
namespace {

using organize::TColumnInfo;
using organize::TDepthColumnInfo;
using organize::TDepthRangeColumnInfo;
using organize::TSimpleData;
using quarn::TValiant;

// Fixture for the column tests. The columns are built against one initialised WaterShapeTest,
// because a column finds the positions of its source keys among the data keys of its owner.
class ColumnInfoTest : public OrganizeTest {
protected:
    void SetUp() override
    {
        OrganizeTest::SetUp();
        test.Initialize();
    }
    // GoogleTest builds a new fixture for each TEST_F, so a row appended or a value typed in one
    // test does not reach another.
    WaterShapeTest test;
};

TEST_F(ColumnInfoTest, SourceKeysDefaultToTheColumnKey)
{
    TColumnInfo length(&test);
    length.key = QStringLiteral("length");
    // No source key was set, so the column's own key stands in as the single source.
    EXPECT_EQ(length.GetSourceCount(), 1);
    EXPECT_EQ(length.SourceKeys(), QStringList{QStringLiteral("length")});
    // Not among the owner's data keys: no position.
    EXPECT_EQ(length.GetSourceIndex(0), kNoValue);

    TColumnInfo water(&test);
    water.key = QStringLiteral("water_content");
    // The key's place in the owner's data keys. One source means only index 0 is valid: 1 and -1
    // yield kNoValue instead of reading past the list.
    EXPECT_EQ(water.GetSourceIndex(0), 5);
    EXPECT_EQ(water.GetSourceIndex(1), kNoValue);
    EXPECT_EQ(water.GetSourceIndex(-1), kNoValue);

    TDepthRangeColumnInfo range(&test);
    // The key names two sources, split at the comma with the blank after it dropped. "st_depth,
    // ed_depth" gives "st_depth" at position 2 and "ed_depth" at 3; a kept blank would make the
    // second key unknown to the owner.
    range.key = QStringLiteral("st_depth, ed_depth");
    ASSERT_EQ(range.GetSourceCount(), 2);
    EXPECT_EQ(range.SourceKeys(), (QStringList{QStringLiteral("st_depth"), QStringLiteral("ed_depth")}));
    EXPECT_EQ(range.GetSourceIndex(0), 2);
    EXPECT_EQ(range.GetSourceIndex(1), 3);
    EXPECT_EQ(range.GetSourceIndex(2), kNoValue);
}

TEST_F(ColumnInfoTest, DepthColumnsShowDepthTexts)
{
    TDepthRangeColumnInfo range(&test);
    range.key = QStringLiteral("st_depth,ed_depth");
    TValiant out;
    // Composing joins the source values into out, and FormatValue turns out into text. The values
    // carry five decimals but show with two: 1.5 becomes "1.50".
    ASSERT_TRUE(range.ComposeCellValue({Fix(QStringLiteral("1.5"), 5), Fix(QStringLiteral("2.25"), 5)}, out));
    EXPECT_EQ(range.FormatValue(out), QStringLiteral("1.50～2.25"));
    // The number of values has to match the number of sources. One is too few and three are too
    // many, even when all three are empty.
    EXPECT_FALSE(range.ComposeCellValue({Fix(QStringLiteral("1.5"), 5)}, out));
    EXPECT_FALSE(range.ComposeCellValue({TValiant(), TValiant(), TValiant()}, out));

    // Values read from a file keep their stored kinds: a real or a value of
    // other decimals is still the same depth.
    TDepthColumnInfo depth(&test);
    depth.key = QStringLiteral("st_depth");
    struct Case {
        TValiant value;
        QString text;
    } cases[] = {
        {Fix(QStringLiteral("12.3"), 5), QStringLiteral("12.30")},
        {Fix(QStringLiteral("12.3"), 1), QStringLiteral("12.30")},
        {TValiant(2.5), QStringLiteral("2.50")},
        {TValiant(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // out is reused between cases, so a successful composition has to overwrite it. The empty
        // case comes last: if it left out untouched, the "2.50" of the case before would show.
        ASSERT_TRUE(depth.ComposeCellValue({c.value}, out));
        EXPECT_EQ(depth.FormatValue(out), c.text);
    }
    // One empty value is accepted and shows as nothing, but a list without any value is refused.
    EXPECT_FALSE(depth.ComposeCellValue({}, out));
}

TEST_F(ColumnInfoTest, DisplayTextFollowsTheKind)
{
    TColumnInfo column(&test);
    struct Case {
        const char* name;
        // What the table pins down: kind 1 cuts a real instead of rounding it (7.8 gives "7"),
        // kind 4 applies the column's decimals to a real (1.234 gives "1.23") but leaves a fixed
        // decimal with its own, and kinds 6, 9 and 12 give no text even when a value is held.
        int32_t kind;
        int32_t decimals;
        TValiant value;
        QString text;
    } cases[] = {
        {"text", 0, 1, TValiant(QStringLiteral("砂")), QStringLiteral("砂")},
        {"integer of a real", 1, 1, TValiant(7.8), QStringLiteral("7")},
        {"integer of nothing", 2, 1, TValiant(), QString()},
        {"integer of an integer", 1, 1, TValiant(int32_t{-4}), QStringLiteral("-4")},
        {"real of a fixed decimal keeps its text", 3, 1, Fix(QStringLiteral("1.50"), 2), QStringLiteral("1.50")},
        {"real", 3, 1, TValiant(2.0), QStringLiteral("2")},
        {"fixed of a real", 4, 2, TValiant(1.234), QStringLiteral("1.23")},
        {"fixed keeps its own decimals", 4, 2, Fix(QStringLiteral("1.2345"), 4), QStringLiteral("1.2345")},
        {"check", 6, 1, TValiant(int32_t{1}), QString()},
        {"button", 9, 1, TValiant(QStringLiteral("x")), QString()},
        {"kind 12", 12, 1, TValiant(QStringLiteral("x")), QString()},
        {"choice", 8, 1, TValiant(QStringLiteral("A")), QStringLiteral("A")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One column serves all cases, so both settings are replaced each time; otherwise a case
        // would depend on the one before it.
        column.kind = c.kind;
        column.decimals = c.decimals;
        EXPECT_EQ(column.FormatValue(c.value), c.text);
    }
    column.kind = organize::ColumnExponent;
    column.decimals = 2;
    // Here the decimals count the digits after the point of the mantissa: 0.000123 is 1.23 times
    // ten to the power of -4.
    EXPECT_EQ(column.FormatValue(TValiant(0.000123)), QStringLiteral("1.23E-04"));
}

// A number that is not 0 never shows as 0 through the decimals of its column
// or of its value, whether it is a number the row holds, a delivered text or
// a typed one; every other number shows as before.
TEST_F(ColumnInfoTest, ANumberThatIsNotZeroNeverShowsAsZero)
{
    TColumnInfo column(&test);
    // The digits are widened only when the normal text would read as zero. At one decimal 0.04
    // would give 0.0, so "0.04" is shown; 0.05 rounds to 0.1, which is not zero and stays. In an
    // integer column 0.4 would be cut to 0 and is kept, while 7.8 still loses its fraction.
    struct Shown {
        const char* name;
        int32_t kind;
        int32_t decimals;
        TValiant value;
        QString text;
    } shown[] = {
        {"a small real at one decimal", 4, 1, TValiant(0.04), QStringLiteral("0.04")},
        {"a negative one", 4, 1, TValiant(-0.03), QStringLiteral("-0.03")},
        {"one that rounds up stays rounded", 4, 1, TValiant(0.05), QStringLiteral("0.1")},
        {"one just below the half", 4, 1, TValiant(0.0499), QStringLiteral("0.0499")},
        {"zero stays zero", 4, 1, TValiant(0.0), QStringLiteral("0.0")},
        {"others keep the column's decimals", 4, 2, TValiant(1.234), QStringLiteral("1.23")},
        {"an exponent at no decimals", 4, 0, TValiant(quarn::TextToExponential(QStringLiteral("4.2E-01"))),
         QStringLiteral("0.42")},
        {"an integer column of a small real", 1, 1, TValiant(0.4), QStringLiteral("0.4")},
        {"an integer column of a larger real", 1, 1, TValiant(7.8), QStringLiteral("7")},
        {"an integer column of zero", 1, 1, TValiant(0.0), QStringLiteral("0")},
        {"nothing", 4, 1, TValiant(quarn::ecValiantType::float_), QString()},
    };
    for (const Shown& c : shown) {
        SCOPED_TRACE(c.name);
        column.kind = c.kind;
        column.decimals = c.decimals;
        // The last case has a number type but holds no number. It has to give empty text, as "0.0"
        // would claim a measured zero.
        EXPECT_EQ(column.FormatValue(c.value), c.text);
    }

    // A delivered text read into a fixed decimal of one or two decimals,
    // then shown by a fixed column of one decimal.
    struct Read {
        const char* text;
        // Decimals of the value, not of the column, which stays at one. The value's own count
        // wins: "0.005" read at two decimals is rounded to 0.01 and shows as "0.01" in the
        // one-decimal column.
        int decimals;
        const char* shown;
    } read[] = {
        {"0.04", 1, "0.04"},   {"0.049", 1, "0.049"}, {"0.05", 1, "0.1"},    {"0.75", 1, "0.8"},
        {"-0.04", 1, "-0.04"}, {"0.000", 1, "0.0"},   {"0.004", 2, "0.004"}, {"0.0049", 2, "0.0049"},
        {"0.005", 2, "0.01"},  {"12.34", 1, "12.3"},  {"0.3", 0, "0.3"},     {"3", 1, "3.0"},
    };
    column.kind = organize::ColumnFixFloat;
    column.decimals = 1;
    for (const Read& c : read) {
        SCOPED_TRACE(c.text);
        // The decimals are fixed before the text is read, since reading rounds to them. "0.0049"
        // at two decimals would become 0.00, so its digits are kept.
        TValiant value(quarn::ecValiantType::fix_float, c.decimals);
        EXPECT_TRUE(value.SetText(QString::fromLatin1(c.text)));
        EXPECT_EQ(column.FormatValue(value), QString::fromLatin1(c.shown));
    }

    // Typed into the list: the one-decimal water content.
    TSimpleData* row = test.AppendData();
    ASSERT_NE(row, nullptr);
    organize::TBasicColumnInfo* water = test.GetColumn(test.FindColumn(QStringLiteral("water_content")));
    ASSERT_NE(water, nullptr);
    // The first pair is spelt out because the bare braces after it take their type from it.
    for (const auto& [typed, kept] : {std::pair{"0.04", "0.04"}, {"0.75", "0.8"}, {"0", "0.0"}}) {
        SCOPED_TRACE(typed);
        // SetValueFromText writes the kept form back into its argument, so each round needs a
        // fresh string. "0.75" comes back as "0.8", and the cell has to show the same text.
        QString text = QString::fromLatin1(typed);
        ASSERT_TRUE(test.SetValueFromText(0, water, text));
        EXPECT_EQ(text, QString::fromLatin1(kept));
        EXPECT_EQ(test.GetCellText(test.FindColumn(QStringLiteral("water_content")), 0), QString::fromLatin1(kept));
    }
}

TEST_F(ColumnInfoTest, CloneBelongsToItsNewOwner)
{
    WaterShapeTest other;
    other.Initialize();
    TColumnInfo column(&test);
    column.caption = QStringLiteral("透水係数");
    column.key = QStringLiteral("permeability");
    column.kind = organize::ColumnExponent;
    column.decimals = 2;
    column.exponentDigits = 3;
    column.readOnly = false;
    column.SetUnitAndAxis(QStringLiteral("m/sec"), 1e-8, 0.1, 10, true, false);
    column.SourceKeys().append(QStringLiteral("water_content"));
    // Clone takes the new owner as its argument, so the copy looks its keys up in other and not in
    // test.
    auto clone = column.Clone(&other);
    EXPECT_EQ(clone->GetOwner(), &other);
    EXPECT_EQ(clone->GetTypeName(), QStringLiteral("standard"));
    EXPECT_EQ(clone->caption, column.caption);
    EXPECT_EQ(clone->exponentDigits, 3);
    EXPECT_FALSE(clone->readOnly);
    EXPECT_EQ(clone->unit, QStringLiteral("m/sec"));
    EXPECT_TRUE(clone->logarithmic);
    EXPECT_FALSE(clone->axisUnset);
    clone->SourceKeys().append(QStringLiteral("extra"));
    // The one entry is "water_content": the column's own key is not listed beside a source added
    // by hand, and the "extra" given to the clone has not reached the original.
    EXPECT_EQ(column.SourceKeys().size(), 1);
    // Cloning keeps the derived type; a copy made as a plain TColumnInfo would fail the cast. The
    // temporary clone lives until the end of the full expression, so the raw pointer is valid
    // while it is tested.
    EXPECT_TRUE(dynamic_cast<TDepthRangeColumnInfo*>(TDepthRangeColumnInfo(&test).Clone(&other).get()));
}

TEST_F(ColumnInfoTest, TypeTableKeepsOneEntryPerName)
{
    organize::TColumnInfoStore store;
    ASSERT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.GetTypeName(0), QStringLiteral("standard"));
    EXPECT_EQ(store.GetTypeName(1), QStringLiteral("depth_range"));
    // Registering a name already held adds no entry and does not change what the name creates:
    // "standard" still makes a standard column afterwards.
    store.RegisterColumnType(QStringLiteral("standard"), organize::CreateDepthRangeColumnInfo);
    EXPECT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.Create(QStringLiteral("standard"), &test)->GetTypeName(), QStringLiteral("standard"));
    store.RegisterColumnType(QStringLiteral("n_value"), organize::CreateStandardColumnInfo);
    EXPECT_EQ(store.GetCount(), 3);
    // An unknown name gives a null pointer, so a caller with a name from outside has to test the
    // result before using it.
    EXPECT_EQ(store.Create(QStringLiteral("unknown"), &test), nullptr);
}

} // namespace
} // namespace orgtest
