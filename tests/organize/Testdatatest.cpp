// The value of one sample taken from its row, several lines made one by the
// kind of the value, and the entries of an item as their rows change.

#include "Organizetestsupport.h"

#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "foundation/Idmanager.h"
#include "organize/Testdataitems.h"
#include "values/Numtext.h"

#include <algorithm>

namespace orgtest {
namespace {

using quarn::TValiant;

// The decimals argument has to match the digits typed after the point: "1.0E-05" goes with the
// default 1, while "1.234E-05" is passed with 3. Cases that mix precisions depend on each line
// carrying its own count.
TValiant Exp(const char* text, int decimals = 1)
{
    return TValiant(quarn::TextToExponential(QString::fromLatin1(text), decimals, 2));
}

// Each test starts with one site "A" and no samples. LinesRow builds rows of several lines for the
// averaging cases, while the entry tests add one-value rows and let the registry or an item build
// entries from them.
class TestDataTest : public OrganizeTest {
protected:
    void SetUp() override
    {
        OrganizeTest::SetUp();
        site = AddSite(QStringLiteral("A"));
    }
    // A row of the test with one line per value; a line is rejected where
    // rejected says so, a null value leaves the line empty.
    LinesData* LinesRow(LinesTest& test, const std::vector<TValiant>& values, const std::vector<bool>& rejected = {})
    {
        // The cast is unchecked and relies on LinesTest creating its rows as LinesData. The
        // counter is raised before use, so the sample names run "1", "2" and so on without
        // repeating within a test.
        auto* row = static_cast<LinesData*>(
            AddRow(test, AddSample(site, QString::number(++samples), QStringLiteral("1.0"), QStringLiteral("2.0"))));
        // A new row already has its first line, so the count starts at 1: three values need two
        // added lines.
        for (size_t line = 1; line < values.size(); ++line)
            row->AddSubLine(false);
        for (size_t line = 0; line < values.size(); ++line) {
            // SetValue writes to the current line, so the line has to be selected before its value
            // and its reject flag are set.
            row->SetSubLine(static_cast<int>(line));
            row->SetValue(LinesTest::kValue, values[line]);
            // The flag list may be shorter than the values. The size is tested before the element
            // is read, and a line without a flag counts as not rejected.
            row->SetValue(LinesTest::kLineReject, TValiant(int32_t{line < rejected.size() && rejected[line] ? 1 : 0}));
        }
        // Filling leaves the last line current; callers get the row back on its first line.
        row->SetSubLine(0);
        return row;
    }

    TSite* site = nullptr;
    // Shared by LinesRow and the tests that number their own samples, so that both draw from one
    // sequence.
    int samples = 0;
};

TEST_F(TestDataTest, OneLineGivesTheRowsValueAndRejectState)
{
    WaterShapeTest test;
    test.Initialize();
    organize::TSimpleData* row =
        AddRow(test, AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    row->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("1.234"), 3));
    // The source is a test paired with a column of it; the row is handed over separately with each
    // call, so one source serves before and after the reject flag is set.
    const TTestDataSource source{&test, WaterShapeTest::kWater};
    TValiant value;
    // Starts as the opposite of the expected flag, so the check below fails if ComputeValue leaves
    // it unwritten.
    bool rejected = true;
    ASSERT_TRUE(source.ComputeValue(*row, value, rejected));
    EXPECT_EQ(value.Format(), QStringLiteral("1.234"));
    EXPECT_EQ(value.GetDecimals(), 3);
    EXPECT_FALSE(rejected);
    // Rejecting a single line changes only the flag: the value 1.234 is still delivered, unlike
    // the averaged rows below, where rejected lines drop out of the mean.
    row->SetBoolValue(WaterShapeTest::kReject, true);
    ASSERT_TRUE(source.ComputeValue(*row, value, rejected));
    EXPECT_EQ(value.Format(), QStringLiteral("1.234"));
    EXPECT_TRUE(rejected);

    // Another test's row, or a source without its column, gives nothing.
    WaterShapeTest other;
    // The parentheses around the braced source keep the comma inside it from splitting the macro's
    // argument.
    EXPECT_FALSE((TTestDataSource{&other, WaterShapeTest::kWater}).ComputeValue(*row, value, rejected));
    EXPECT_FALSE((TTestDataSource{&test, kNoValue}).ComputeValue(*row, value, rejected));
}

// Fixed decimals and reals take the arithmetic mean, exponentials the geometric mean, integers a
// truncated mean, and texts the first line. For fixed decimals 1.0, 2.0 and 4.0 the mean is 7 / 3
// = 2.33, shown as 2.3; with 4.0 rejected it is 3 / 2 = 1.5.
TEST_F(TestDataTest, SeveralLinesAreAveragedByTheKindOfTheValue)
{
    struct Case {
        const char* name;
        int32_t kind;
        int digits;
        // Every case has at least two lines, which the check of the current line further down
        // relies on.
        std::vector<TValiant> lines;
        // An empty list rejects nothing. A rejected line also loses its say in the precision:
        // without 1.234E-05 the result is sqrt(2.0E-05 * 8.0E-05) = 4.0E-05, with one decimal
        // again.
        std::vector<bool> rejected;
        // Empty where no line can be used. In the geometric mean a zero or negative line has no
        // logarithm and is left out, so 0.0E+00, 1.0E-06 and -1.0E-05 give 1.0E-06. Integers 7, 8
        // and 8 sum to 23, and 23 / 3 = 7.67 is cut to 7, not rounded to 8.
        QString value;
        // For the averaged kinds this is true only if no usable line remains; one rejected line
        // among good ones leaves it false. A text follows its first line, so it comes back
        // rejected yet still has the value "a".
        bool reject;
    } cases[] = {
        {"mean of fixed decimals", 3, 1, {Fix("1.0", 1), Fix("2.0", 1), Fix("4.0", 1)}, {}, "2.3", false},
        {"the rejected line left out",
         3,
         1,
         {Fix("1.0", 1), Fix("2.0", 1), Fix("4.0", 1)},
         {false, false, true},
         "1.5",
         false},
        {"mean of reals", 4, 0, {TValiant(1.0), TValiant(2.5)}, {}, "1.75", false},
        {"geometric mean", 5, 1, {Exp("1.0E-05"), Exp("1.0E-06"), Exp("1.0E-07")}, {}, "1.0E-06", false},
        // A delivered real is held as a fixed-decimal number of its digits;
        // the mean of a real column is a real all the same.
        {"delivered reals of a real column", 4, 0, {Fix("73.0", 1), Fix("66.5", 1)}, {}, "69.75", false},
        {"delivered reals of several digits",
         4,
         0,
         {Fix("1.4", 1), Fix("1.45", 2), Fix("1.45", 2)},
         {},
         "1.43333333",
         false},
        {"a real line beside a delivered one", 4, 0, {Fix("2.0", 1), TValiant(2.25)}, {}, "2.125", false},
        // A fixed-decimal column rounds to the first line's decimals.
        {"a fixed-decimal column", 3, 1, {Fix("73.0", 1), Fix("66.5", 1)}, {}, "69.8", false},
        {"a fixed-decimal column, first line of more digits",
         3,
         1,
         {Fix("73.04", 2), Fix("66.5", 1)},
         {},
         "69.77",
         false},
        // The mantissa keeps the decimals of the most precise line, not the
        // first line's: sqrt(2.0E-05 * 1.234E-05) = 1.5710...E-05.
        {"geometric mean of lines of several digits",
         5,
         1,
         {Exp("2.0E-05"), Exp("1.234E-05", 3)},
         {},
         "1.571E-05",
         false},
        {"geometric mean, the precise line rejected",
         5,
         1,
         {Exp("2.0E-05"), Exp("1.234E-05", 3), Exp("8.0E-05")},
         {false, true, false},
         "4.0E-05",
         false},
        {"integers truncated",
         1,
         0,
         {TValiant(int32_t{7}), TValiant(int32_t{8}), TValiant(int32_t{8})},
         {},
         "7",
         false},
        {"every line rejected", 3, 1, {Fix("1.0", 1), Fix("2.0", 1)}, {true, true}, "", true},
        {"every line empty", 4, 0, {TValiant(quarn::NoValueDouble), TValiant(quarn::NoValueDouble)}, {}, "", true},
        {"a zero exponent line is unusable",
         5,
         1,
         {Exp("0.0E+00"), Exp("1.0E-06"), Exp("-1.0E-05")},
         {},
         "1.0E-06",
         false},
        {"only zero exponent lines", 5, 1, {Exp("0.0E+00"), Exp("0.0E+00")}, {}, "", true},
        {"a text takes the first line",
         10,
         0,
         {TValiant(QStringLiteral("a")), TValiant(QStringLiteral("b"))},
         {true, false},
         "a",
         true},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        LinesTest test(c.kind, c.digits, 2);
        test.Initialize();
        LinesData* row = LinesRow(test, c.lines, c.rejected);
        // Confirms that LinesRow made exactly one line per value before the mean is judged; a
        // surplus empty line would go unnoticed in the result.
        ASSERT_EQ(row->GetRowCount(), static_cast<int>(c.lines.size()));
        // Moves off the first line on purpose: computing has to look at several lines, and a
        // caller showing the row must not find its current line changed.
        row->SetSubLine(1);
        TValiant value;
        bool rejected = !c.reject;
        // The call succeeds even when every line is rejected or empty. Such a row gives an empty,
        // rejected value, which differs from the false returned for a row of another test.
        ASSERT_TRUE((TTestDataSource{&test, LinesTest::kValue}).ComputeValue(*row, value, rejected));
        EXPECT_EQ(value.Format(), c.value);
        // The type is set for empty results too, so a row without usable lines still reports the
        // kind of its column.
        EXPECT_EQ(value.GetType(), c.kind);
        EXPECT_EQ(rejected, c.reject);
        // The row's current line is as it was.
        EXPECT_EQ(row->GetSubLine(), 1);
    }
}

TEST_F(TestDataTest, AnEntryWhoseRowIsGoneKeepsItsIdWithAnEmptyValue)
{
    // Has to be in place before GetOrCreateTest, which then builds "A1203" as a WaterShapeTest;
    // the scope lasts to the end of the test.
    FactoryScope water(3, [] { return std::make_shared<WaterShapeTest>(); });
    auto* test = dynamic_cast<WaterShapeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1203")));
    TSampleId* first = AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0"));
    TSampleId* second = AddSample(site, QStringLiteral("2"), QStringLiteral("2.0"), QStringLiteral("3.0"));
    AddRow(*test, first)->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("20.5"), 1));
    AddRow(*test, second)->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("30.5"), 1));
    TTestDataManager* registry = GetCurrentTestDataManager();
    // Entries follow the rows only when refreshed, so the rows are filled in first and the two
    // entries are looked at afterwards.
    registry->Refresh();
    auto item = std::dynamic_pointer_cast<TTestDataObject>(registry->FindByType(4));
    ASSERT_TRUE(item);
    ASSERT_EQ(item->GetTestDataCount(), 2);
    // Kept to show that the entry survives the loss of its row under the same id.
    const int32_t entryId = item->GetTestData(0)->GetId();
    EXPECT_EQ(item->GetTestData(0)->GetResult().Format(), QStringLiteral("20.5"));
    EXPECT_EQ(item->GetTestData(0)->GetSampleName(), QStringLiteral("1"));
    EXPECT_EQ(item->GetTestData(0)->GetSiteName(), QStringLiteral("A"));

    test->DeleteData(0);
    // The value is gone at once, before any refresh: the entry does not go on showing 20.5 from
    // the deleted row.
    EXPECT_TRUE(item->GetTestData(0)->GetResult().IsEmpty());
    registry->Refresh();
    // The refresh reuses the item object, so pointers to it stay good and only its entries are
    // brought up to date.
    ASSERT_EQ(registry->FindByType(4), item);
    ASSERT_EQ(item->GetTestDataCount(), 2);
    EXPECT_EQ(item->GetTestData(0)->GetId(), entryId);
    EXPECT_TRUE(item->GetTestData(0)->GetResult().IsEmpty());
    // The entry stays for its sample but no longer refers to a row. Its neighbour keeps both its
    // place and its 30.5.
    EXPECT_FALSE(item->GetTestData(0)->HasDataId());
    EXPECT_EQ(item->FindTestData(entryId), item->GetTestData(0));
    EXPECT_EQ(item->GetTestData(1)->GetResult().Format(), QStringLiteral("30.5"));

    // A row that comes back for the sample is taken up by the same entry.
    AddRow(*test, first)->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("21.5"), 1));
    registry->Refresh();
    // The entry is matched by sample, not by row: the new row is another object, yet the old id
    // now shows 21.5.
    EXPECT_EQ(item->GetTestData(0)->GetId(), entryId);
    EXPECT_EQ(item->GetTestData(0)->GetResult().Format(), QStringLiteral("21.5"));
}

TEST_F(TestDataTest, EntriesAreFoundByIdAsTheyComeGoAndMove)
{
    FactoryScope water(3, [] { return std::make_shared<WaterShapeTest>(); });
    auto* test = dynamic_cast<WaterShapeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1203")));
    TTestDataManager* registry = GetCurrentTestDataManager();
    // Adds the rows, refreshes and hands back the item. The refresh is part of the helper because
    // the deletions made before a second call only reach the entries through it.
    auto rows = [&](int count) {
        for (int i = 0; i < count; ++i) {
            TSampleId* sample = AddSample(site, QString::number(++samples), QStringLiteral("1.0"), QStringLiteral("2.0"));
            AddRow(*test, sample)->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("20.5"), 1));
        }
        registry->Refresh();
        return std::dynamic_pointer_cast<TTestDataObject>(registry->FindByType(4));
    };
    // Goes through the entries by position and looks each up by its id, comparing addresses, so a
    // lookup that returns a neighbour fails as well as one that finds nothing. Running it also
    // makes each id one that was already looked up before the rows change.
    auto everyEntryFound = [](const TTestDataObject& item) {
        for (int i = 0; i < item.GetTestDataCount(); ++i) {
            if (item.FindTestData(item.GetTestData(i)->GetId()) != item.GetTestData(i))
                return false;
        }
        return true;
    };
    auto item = rows(3);
    ASSERT_TRUE(item);
    EXPECT_TRUE(everyEntryFound(*item));
    const int32_t first = item->GetTestData(0)->GetId();
    // Rows deleted and added: the entries' positions change under the ids
    // already looked up.
    test->DeleteData(0);
    // The same index again: once the first row is gone the second has taken its place, so two of
    // the three rows are deleted.
    test->DeleteData(0);
    item = rows(4);
    EXPECT_TRUE(everyEntryFound(*item));
    // Does not settle whether the first entry outlives its row; it demands that the lookup agrees
    // with a plain scan over the entries, whichever way that goes.
    EXPECT_EQ(item->FindTestData(first) != nullptr, [&] {
        for (int i = 0; i < item->GetTestDataCount(); ++i)
            if (item->GetTestData(i)->GetId() == first)
                return true;
        return false;
    }());
    // An id no entry has, and then the "no value" id, both have to give null rather than some
    // entry.
    EXPECT_EQ(item->FindTestData(0x7FFFFFF0), nullptr);
    EXPECT_EQ(item->FindTestData(quarn::NoValueInt), nullptr);
}

TEST_F(TestDataTest, EntriesAreFoundByIdWhileTheyMoveAndGo)
{
    FactoryScope water(3, [] { return std::make_shared<WaterShapeTest>(); });
    auto* test = dynamic_cast<WaterShapeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1203")));
    TSite* other = AddSite(QStringLiteral("B"));
    // Site B comes first here so that removing its entry is likely to shift the others; the test
    // does not depend on that order and finds the entry by its site.
    const std::vector<std::pair<TSite*, const char*>> samples = {{other, "1"}, {site, "2"}, {site, "3"}};
    for (const auto& [where, name] : samples)
        AddRow(*test, AddSample(where, QString::fromLatin1(name), QStringLiteral("1.0"), QStringLiteral("2.0")))
            ->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("20.5"), 1));
    TTestDataManager* registry = GetCurrentTestDataManager();
    registry->Refresh();
    auto item = std::dynamic_pointer_cast<TTestDataObject>(registry->FindByType(4));
    ASSERT_TRUE(item);
    ASSERT_EQ(item->GetTestDataCount(), 3);
    std::vector<TTestData*> entries;
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i) {
        entries.push_back(item->GetTestData(i));
        ids.push_back(entries.back()->GetId());
        // Each id is looked up once while all three entries are present, so the later lookups run
        // against an item whose positions have changed since.
        EXPECT_EQ(item->FindTestData(ids.back()), entries.back()) << i;
    }
    EXPECT_EQ(item->FindTestData(ids[2] + 1000), nullptr);

    // Site B's entry goes and the others move up a place: each id still
    // finds its own entry, B's none.
    auto ofB = std::find_if(entries.begin(), entries.end(), [&](TTestData* e) { return e->GetSite() == other; });
    ASSERT_NE(ofB, entries.end());
    // Read before the removal, because the entry must not be touched once RemoveTestDataOf has
    // taken it out of the item.
    const int32_t goneId = (*ofB)->GetId();
    // Only the item's entry goes; the row of B's sample stays in the test, which is why the next
    // refresh brings an entry for it back.
    item->RemoveTestDataOf(other);
    ASSERT_EQ(item->GetTestDataCount(), 2);
    EXPECT_EQ(item->FindTestData(goneId), nullptr);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(item->FindTestData(item->GetTestData(i)->GetId()), item->GetTestData(i)) << i;
    // The rebuild makes B's sample a new entry and a new sample one more:
    // each is found too.
    AddRow(*test, AddSample(site, QStringLiteral("4"), QStringLiteral("3.0"), QStringLiteral("4.0")))
        ->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("25.0"), 1));
    registry->Refresh();
    // Two entries that stayed, one made anew for B's sample and one for sample "4".
    ASSERT_EQ(item->GetTestDataCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(item->FindTestData(item->GetTestData(i)->GetId()), item->GetTestData(i)) << i;
}

TEST_F(TestDataTest, ARowNoSourceCanComputeAddsNoEntry)
{
    FactoryScope water(3, [] { return std::make_shared<WaterShapeTest>(); });
    auto* test = dynamic_cast<WaterShapeTest*>(organize()->GetOrCreateTest(QStringLiteral("A1203")));
    organize::TSimpleData* row =
        AddRow(*test, AddSample(site, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    row->SetValue(WaterShapeTest::kWater, Fix(QStringLiteral("20.5"), 1));
    // The row now names a test other than its own, so a source for this column gets no value from
    // it, as with the other test's row in the first test.
    row->SetTestId(987654);
    auto item = CreateTestDataItem(4);
    // Rebuilt twice, since a row that gives nothing must not leave an entry behind on the first
    // pass or gain one on the second.
    item->RebuildTestData();
    item->RebuildTestData();
    EXPECT_EQ(item->GetTestDataCount(), 0);
}

TEST_F(TestDataTest, AnEntryWithoutSampleMakesItsItemFailToRead)
{
    // The %1 stands where the sample element goes, so the same item can be read without one and
    // with an empty one.
    const QString text = QStringLiteral(
        "<cbr_data_object><id>41</id><tag>test_data_object</tag><type>cbr</type><results>"
        "<test_data><id>42</id><tag>test_data</tag><result><type>fix_float</type><data>3.5;1</data></result>"
        "%1<data_id modify=\"false\"/><reject>true</reject></test_data></results></cbr_data_object>");
    // Creating and loading the item both happen while the id manager is in loading mode.
    // EndLoading comes after the mode is switched off, also when the element failed to load. A
    // failed read is returned as null.
    const auto read = [&](const QString& sampleElement) {
        quarn::TXmlData xml;
        quarn::TXmlNode* element = ParseElement(text.arg(sampleElement), xml);
        TIdManager* ids = GetCurrentIdManager();
        ids->SetLoading(true);
        auto item = CreateTestDataItem(48);
        const bool ok = item->LoadElement(element);
        ids->SetLoading(false);
        ids->EndLoading();
        return ok ? item : nullptr;
    };
    EXPECT_EQ(read(QString()), nullptr);
    // The element has to be present but may be empty: leaving it out fails the whole item, while
    // an empty one gives an entry without a sample, whose site name is then an empty string.
    auto item = read(QStringLiteral("<sample_id modify=\"false\"/>"));
    ASSERT_TRUE(item);
    ASSERT_EQ(item->GetTestDataCount(), 1);
    EXPECT_EQ(item->GetTestData(0)->GetResult().Format(), QStringLiteral("3.5"));
    EXPECT_TRUE(item->GetTestData(0)->IsRejected());
    EXPECT_EQ(item->GetTestData(0)->GetSample(), nullptr);
    EXPECT_EQ(item->GetTestData(0)->GetSiteName(), QString());

    // A value never computed is stored with the kind "unknown" and reads back
    // empty; a kind outside the list fails the item.
    const QString unknown = text.arg(QStringLiteral("<sample_id modify=\"false\"/>"))
                                .replace(QStringLiteral("<type>fix_float</type><data>3.5;1</data>"),
                                         QStringLiteral("<type>unknown</type><data/>"));
    quarn::TXmlData xml;
    TIdManager* ids = GetCurrentIdManager();
    ids->SetLoading(true);
    auto empty = CreateTestDataItem(48);
    EXPECT_TRUE(empty->LoadElement(ParseElement(unknown, xml)));
    auto odd = CreateTestDataItem(48);
    quarn::TXmlData oddXml;
    // The text is copied first because replace changes the string it is called on. Both items are
    // read within one loading phase, and the failed one must not spoil the empty value checked
    // afterwards.
    EXPECT_FALSE(odd->LoadElement(
        ParseElement(QString(unknown).replace(QStringLiteral("unknown"), QStringLiteral("weight")), oddXml)));
    ids->SetLoading(false);
    ids->EndLoading();
    ASSERT_EQ(empty->GetTestDataCount(), 1);
    EXPECT_TRUE(empty->GetTestData(0)->GetResult().IsEmpty());
}

} // namespace
} // namespace orgtest
