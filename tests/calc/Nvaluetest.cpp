// The representative N value sheet: entries, rows and their methods,
// frequency steps, data sets and the sheet, each on the real registries.

#include "Nvaluetestsupport.h"
#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace calctest {
namespace {

using calc::TRepresentiveNValueCalcData;
using calc::TRepresentiveNValueCalcObject;
using calc::representive_n_value::ecCalcMethod;
using calc::representive_n_value::ecLimit;
using calc::representive_n_value::TNValue;

// Shorthand for a missing number in the case tables. The cases test for it with IsNoValueDouble
// instead of comparing figures.
constexpr double kNo = quarn::NoValueDouble;

class NValueRowTest : public NValueTest {
protected:
    // The site with both layers stands before the data set is added, so the data set starts with a
    // row for A and a row for B. No records exist yet; each test adds its own, which is why the
    // rows begin empty.
    void SetUp() override
    {
        NValueTest::SetUp();
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}, {b, 20.0}});
        ASSERT_NE(Spt(), nullptr);
        object = AddDataSet();
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->GetDataCount(), 2);
    }
    // Fetched on each call because rows can be added or dropped when layers change, and a kept
    // pointer could outlive its row.
    TRepresentiveNValueCalcData* rowA() const { return RowOf(object, a); }
    TRepresentiveNValueCalcData* rowB() const { return RowOf(object, b); }
    // Rows of layer A with N values (count over 300 mm), then recomputed.
    void ValuesInA(const std::vector<double>& values)
    {
        // Over 300 mm the N value equals the blow count, so the numbers passed in are the values
        // the row sees. The data set is recalculated once, after the last record.
        for (double value : values)
            AddRow(site, a, value, 300);
        object->Recalculate();
    }

    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TSite* site = nullptr;
    TRepresentiveNValueCalcObject* object = nullptr;
};

// --- entries ----------------------------------------------------------------

TEST_F(NValueRowTest, EntryAppliesTheLimitOfItsClass)
{
    struct Case {
        double count;
        int32_t length;
        ecRockSoilType type;
        ecLimit soilRule;
        double result;
        bool limit;
        bool reject;
    };
    // Set before the cases run, since a record typed by_layer takes its class from the layer it
    // lies in.
    b->SetType(ecRockSoilType::hard_rock);
    // The count is scaled to 300 mm, so 50 blows over 150 mm give 100. That passes the soil
    // maximum of 50 but not the rock maximum of 300. A value equal to the maximum is not flagged,
    // the reject rule takes the value away and sets both flags, and a length of 0 gives no value
    // instead of a division.
    const Case cases[] = {
        {50, 300, ecRockSoilType::unknown, ecLimit::limitaiton, 50, false, false},
        {50, 150, ecRockSoilType::unknown, ecLimit::limitaiton, 50, true, false},
        {50, 150, ecRockSoilType::soft_rock, ecLimit::limitaiton, 100, false, false},
        {50, 150, ecRockSoilType::unknown, ecLimit::reject, kNo, true, true},
        {50, 150, ecRockSoilType::unknown, ecLimit::none, 100, false, false},
        {50, 150, ecRockSoilType::by_layer, ecLimit::limitaiton, 100, false, false}, // layer B: hard rock
        {kNo, 300, ecRockSoilType::unknown, ecLimit::none, kNo, false, false},
        {20, 0, ecRockSoilType::unknown, ecLimit::none, kNo, false, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        object->SetLimitSoil(c.soilRule);
        TLayer* layer = c.type == ecRockSoilType::by_layer ? b : a;
        organize::TSptData* record = AddRow(site, layer, c.count, c.length, c.type);
        // The entry is built against the row for its rules but is not added to it. It reads the
        // one record named by its source id, so records left by earlier cases do not matter.
        TNValue entry(RowOf(object, layer));
        entry.SetSource(record->GetId());
        // True is expected in the cases without a value too: a missing number is a result, not a
        // failure.
        EXPECT_TRUE(entry.Calculate());
        if (quarn::IsNoValueDouble(c.result))
            EXPECT_TRUE(quarn::IsNoValueDouble(entry.GetResult())) << entry.GetResult();
        else
            EXPECT_DOUBLE_EQ(entry.GetResult(), c.result);
        EXPECT_EQ(entry.GetLimit(), c.limit);
        EXPECT_EQ(entry.GetReject(), c.reject);
    }
    // An entry that was given no source behaves like one whose record has no count.
    TNValue unset(rowA());
    EXPECT_TRUE(unset.Calculate());
    EXPECT_TRUE(quarn::IsNoValueDouble(unset.GetResult()));
}

TEST_F(NValueRowTest, EntryWithoutValueStaysOutOfTheStatistics)
{
    AddRow(site, a, kNo, 300);
    AddRow(site, a, 20, 0);
    AddRow(site, a, 12, 300);
    object->Recalculate();
    // GetNValueCount counts the entries held and GetCount those that enter the statistics. The
    // records without a count or a length stay listed, and the mean is 12, not 12 shared among
    // three.
    EXPECT_EQ(rowA()->GetNValueCount(), 3);
    EXPECT_EQ(rowA()->GetCount(), 1);
    EXPECT_DOUBLE_EQ(rowA()->GetMean(), 12);
}

TEST_F(NValueRowTest, ChangedRecordTellsTheRowOnlyWhenItsValueMoved)
{
    organize::TSptData* record = AddRow(site, a, 20, 300);
    object->Recalculate();
    ASSERT_EQ(rowA()->GetNValueCount(), 1);
    calc::TRepresentiveNValueCalc* sheet = NSheet();
    sheet->SetModified(false);
    // Writing the same 20 and sending the record's change must leave the sheet unmarked. The entry
    // compares its value before and after and passes on only a difference.
    record->SetValue(9, quarn::TValiant(20.0));
    record->Change(2, 2, nullptr);
    EXPECT_FALSE(sheet->IsModified());
    record->SetValue(9, quarn::TValiant(25.0));
    record->Change(2, 2, nullptr);
    EXPECT_TRUE(sheet->IsModified());
    // The entry has recalculated itself from the record's change; no Recalculate of the data set
    // was called.
    EXPECT_DOUBLE_EQ(rowA()->GetNValue(0)->GetResult(), 25);
}

TEST_F(NValueRowTest, EntryElementKeepsItsChildOrder)
{
    ValuesInA({12});
    quarn::TXmlData xml(true);
    ASSERT_TRUE(rowA()->GetNValue(0)->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("n_value"));
    ASSERT_NE(element, nullptr);
    QStringList names;
    for (int i = 0; i < element->GetCount(); ++i)
        names << element->GetChild(i)->name;
    // The list fixes the order of the children, so the writer may not reorder them without this
    // test failing.
    EXPECT_EQ(names, (QStringList{"src_id", "limit", "result", "reject", "comment"}));
}

// --- rows and methods -------------------------------------------------------

TEST_F(NValueRowTest, StatisticsOfNoOneAndTwoValues)
{
    TRepresentiveNValueCalcData* empty = rowB();
    EXPECT_EQ(empty->GetCount(), 0);
    for (double value : {empty->GetMean(), empty->GetMin(), empty->GetMax(), empty->GetStandardDeviation(),
                         empty->GetVariationCoefficient()})
        EXPECT_TRUE(quarn::IsNoValueDouble(value));
    // A row without values still needs steps to draw, so it gets 1 to 5 instead of an empty list.
    EXPECT_EQ(empty->GetFrequencySteps(), (std::vector<int32_t>{1, 2, 3, 4, 5}));

    ValuesInA({12});
    TRepresentiveNValueCalcData* row = rowA();
    EXPECT_EQ(row->GetCount(), 1);
    EXPECT_DOUBLE_EQ(row->GetMean(), 12);
    EXPECT_DOUBLE_EQ(row->GetMin(), 12);
    EXPECT_DOUBLE_EQ(row->GetMax(), 12);
    // The sample deviation divides by the count less one, which is 0 for a single value, so it and
    // the coefficient built on it have no value.
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetStandardDeviation()));
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetVariationCoefficient()));
    row->SetCalcMethod(ecCalcMethod::average_minus_half_s_dev);
    EXPECT_DOUBLE_EQ(row->GetResult(), 12);
    // One value has no deviation: the row took the mean and says so.
    EXPECT_EQ(row->GetAppliedMethod(), ecCalcMethod::average);
    // The fallback shows only in the applied method. The chosen one stays as set, so it can take
    // effect once a second value arrives.
    EXPECT_EQ(row->GetCalcMethod(), ecCalcMethod::average_minus_half_s_dev);
    EXPECT_EQ(row->GetTypedResultColumn()->GetAppliedMethod(), ecCalcMethod::average);
}

TEST_F(NValueRowTest, MethodsOnTwoValues)
{
    struct Case {
        std::vector<double> values;
        ecCalcMethod method;
        double adopted;
        ecCalcMethod applied;
    };
    // For 10 and 20 the mean is 15 and s is 7.0710678, so the mean less half of s is 11.4644661.
    // The discriminant takes that figure only when s is above 1 and the coefficient above 0.2: 20
    // and 24 have s = 2.83 but a coefficient of 0.13 and keep the mean. Equality on either bound
    // also keeps the mean.
    const Case cases[] = {
        {{10, 20}, ecCalcMethod::average, 15, ecCalcMethod::average},
        {{10, 20}, ecCalcMethod::average_minus_half_s_dev, 11.4644661, ecCalcMethod::average_minus_half_s_dev},
        {{10, 20}, ecCalcMethod::discriminant, 11.4644661, ecCalcMethod::average_minus_half_s_dev},
        {{20, 24}, ecCalcMethod::discriminant, 22, ecCalcMethod::average},
        {{10, 11}, ecCalcMethod::discriminant, 10.5, ecCalcMethod::average},
        {{1, 2, 3}, ecCalcMethod::discriminant, 2, ecCalcMethod::average},    // s exactly 1
        {{8, 10, 12}, ecCalcMethod::discriminant, 10, ecCalcMethod::average}, // c exactly 0.2
        {{10, 20}, ecCalcMethod::mode, kNo, ecCalcMethod::mode},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        // The trace line has already raised i, so the names start at L1 and the first and fourth
        // cases can be found as L1 and L4 below. A layer and a site per case keep the values
        // apart.
        TLayer* layer = Layer(QStringLiteral("L%1").arg(i));
        TSite* own = SiteWithLayers(QStringLiteral("S%1").arg(i), {{layer, 5.0}});
        for (double value : c.values)
            AddRow(own, layer, value, 300);
        TRepresentiveNValueCalcData* row = RowOf(object, layer); // made by the new layer
        ASSERT_NE(row, nullptr);
        // Needed before the method is set: choosing the method a row already has recomputes
        // nothing, so the average cases would otherwise stay without a value.
        object->Recalculate();
        row->SetCalcMethod(c.method);
        if (quarn::IsNoValueDouble(c.adopted))
            EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
        else
            EXPECT_NEAR(row->GetResult(), c.adopted, 5e-8);
        EXPECT_EQ(row->GetAppliedMethod(), c.applied);
    }
    TRepresentiveNValueCalcData* two = RowOf(object, Layer(QStringLiteral("L1")));
    EXPECT_NEAR(two->GetStandardDeviation(), 7.0710678, 5e-8);
    EXPECT_NEAR(two->GetVariationCoefficient(), 0.4714045, 5e-8);
    TRepresentiveNValueCalcData* close = RowOf(object, Layer(QStringLiteral("L4")));
    EXPECT_NEAR(close->GetStandardDeviation(), 2.8284271, 5e-8);
    EXPECT_NEAR(close->GetVariationCoefficient(), 0.1285649, 5e-8);
}

TEST_F(NValueRowTest, AlternativeAndUserValues)
{
    ValuesInA({10, 20});
    TRepresentiveNValueCalcData* from = rowA();
    TRepresentiveNValueCalcData* row = rowB();
    row->SetCalcMethod(ecCalcMethod::altanative);
    // A row that refers to nothing yet is unfinished rather than wrong: Calculate reports true and
    // the result has no value.
    EXPECT_TRUE(row->GetTypedResultColumn()->Calculate());
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));

    // Setting the reference recomputes the row at once; it takes over the mean of 10 and 20.
    row->SetReference(from->GetId());
    EXPECT_DOUBLE_EQ(row->GetResult(), 15);
    // A row that takes its value from elsewhere is not offered as a source itself.
    EXPECT_FALSE(row->IsReferable());

    from->SetCalcMethod(ecCalcMethod::user);
    from->GetTypedResultColumn()->SetValue(33);
    from->RecalculateAndNotify();
    EXPECT_DOUBLE_EQ(from->GetResult(), 33);
    // A value typed in by the user is not handed on. The source shows 33, but Calculate on the
    // referring row reports false and leaves it without a value.
    EXPECT_FALSE(row->GetTypedResultColumn()->Calculate());
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));

    // An equal method recomputes nothing: a stale value stays.
    from->SetCalcMethod(ecCalcMethod::average);
    // 99 cannot come from 10 and 20, so finding it again proves that no recompute ran.
    from->GetTypedResultColumn()->SetValue(99);
    from->SetCalcMethod(ecCalcMethod::average);
    EXPECT_DOUBLE_EQ(from->GetResult(), 99);
}

TEST_F(NValueRowTest, FrequencyStepsFollowTheLargestValue)
{
    struct Case {
        double count;
        int32_t length;
        std::vector<int32_t> first;
        int32_t last;
    };
    // With the default rule the soil maximum of 50 would cut the larger values down, and the wider
    // steps would not be reached.
    object->SetLimitSoil(ecLimit::none);
    // The largest value, truncated, picks the width: up to 50 the steps go by 5 to 50, and 51
    // already takes steps of 10 to 100. The last case scales to about 6.4e11 and has to end at 500
    // without overflowing on the way.
    const Case cases[] = {
        {50, 300, {5, 10, 15}, 50},
        {50, 295, {5, 10, 15}, 50}, // 50.8, truncated to 50
        {51, 300, {10, 20, 30}, 100},
        {2147483647, 1, {50, 100, 150}, 500}, // far beyond 32 bits
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        TLayer* layer = Layer(QStringLiteral("F%1").arg(i));
        TSite* own = SiteWithLayers(QStringLiteral("F%1").arg(i), {{layer, 5.0}});
        AddRow(own, layer, c.count, c.length);
        TRepresentiveNValueCalcData* row = RowOf(object, layer);
        ASSERT_NE(row, nullptr);
        row->CollectSources();
        const std::vector<int32_t>& steps = row->GetFrequencySteps();
        // Guards the copy of the first three steps below, which would run past the end of a
        // shorter list.
        ASSERT_GE(steps.size(), 3u);
        EXPECT_EQ(std::vector<int32_t>(steps.begin(), steps.begin() + 3), c.first);
        EXPECT_EQ(steps.back(), c.last);
    }
}

TEST_F(NValueRowTest, UserStepsSurviveUntilTheTopPassesThem)
{
    ValuesInA({60});
    // Lets 60 stand; capped at 50 it would not pass the last of the user's steps in the second
    // half.
    object->SetLimitSoil(ecLimit::none);
    TRepresentiveNValueCalcData* row = rowA();
    // The last step of 100 still covers 60, so collecting leaves the uneven steps as the user set
    // them.
    row->SetFrequencySteps({1, 2, 5, 100});
    row->CollectSources();
    EXPECT_EQ(row->GetFrequencySteps(), (std::vector<int32_t>{1, 2, 5, 100}));
    // Here 60 lies above the last step of 50, so the user's steps give way to the made ones, 10 to
    // 100.
    row->SetFrequencySteps({25, 50});
    row->CollectSources();
    EXPECT_EQ(row->GetFrequencySteps().back(), 100);
    EXPECT_EQ(row->GetFrequencySteps().front(), 10);
}

TEST_F(NValueRowTest, BinsAndRejectedEntries)
{
    ValuesInA({5, 6, 50, 3});
    TRepresentiveNValueCalcData* row = rowA();
    row->SetFrequencySteps({5, 10, 20});
    row->GetNValue(3)->SetReject(true);
    // The columns are calculated directly because collecting the sources would replace these
    // steps, 50 lying above the last step of 20.
    row->CalculateColumns(false);
    EXPECT_EQ(row->GetCount(), 3);
    // There is one bin more than there are steps. A bin includes its own step, so 5 falls into the
    // first and 6 into the second, while the extra bin at the end takes whatever lies above 20.
    std::vector<int> counts;
    row->CountFrequencies(counts);
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 0, 1})); // 5 on its step, 50 above every step
    // The vector from the call before is passed again and must be refilled, not added to: the
    // rejected 3 stands alone in the first bin.
    row->CountRejectedFrequencies(counts);
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 0, 0}));
}

TEST_F(NValueRowTest, CollectingTwiceKeepsTheEntries)
{
    ValuesInA({10, 20});
    TRepresentiveNValueCalcData* row = rowA();
    // Holding the shared pointer keeps the first entry alive, so a newly made entry cannot pass
    // the comparison by landing at the same address.
    const std::shared_ptr<TNValue> first = row->GetNValue(0);
    EXPECT_FALSE(row->CollectSources());
    EXPECT_EQ(row->GetNValue(0), first);
    EXPECT_EQ(row->GetNValueCount(), 2);
    // An index past the end gives null for entries, and for rows of the data set as well, so
    // callers can probe without checking the count first.
    EXPECT_EQ(row->GetNValue(2), nullptr);
    EXPECT_EQ(object->GetData(5), nullptr);
}

// --- data sets ----------------------------------------------------------------

// Hears the representative N value's announcements and notes, at each, how
// many entries the watched row holds.
class TRowWatcher : public TBasicIdObject {
public:
    // The count is passed in as a function so that it is taken at the moment of the announcement,
    // not when the watcher is made. Nothing subscribes the watcher; being a TBasicIdObject is what
    // lets it hear broadcasts.
    explicit TRowWatcher(std::function<int()> entries)
        : TBasicIdObject(QStringLiteral("watcher")), entries_(std::move(entries))
    {
    }
    bool OnDataChanged(int kind, const QString& text) override
    {
        if (kind == 2 && text == QStringLiteral("代表N値"))
            seen.push_back(entries_());
        return true;
    }
    // One number per announcement heard: the length tells how often the sheet spoke, the number
    // how full the row was at that moment.
    std::vector<int> seen;

private:
    std::function<int()> entries_;
};

// Many new SPT rows reach a data set in one announcement, heard once every
// row holds all of its entries: the sheets that follow read whole rows, and
// a broadcast per entry went over the whole registry each time.
TEST_F(NValueRowTest, NewEntriesAreAnnouncedOnceWithTheRowsWhole)
{
    // Gives -1 while the row does not exist, so an announcement sent too early shows up as a wrong
    // number and not as a crash.
    TRowWatcher watcher([this] { return rowA() ? rowA()->GetNValueCount() : -1; });
    for (double value : {4.0, 6.0, 8.0, 10.0})
        AddRow(site, a, value, 300);
    AddRow(site, b, 12.0, 300);
    object->Recalculate();
    // Five records in two rows give one announcement. A single 4 means that row A was complete by
    // then; one announcement per entry would read 1, 2, 3, 4.
    EXPECT_EQ(watcher.seen, std::vector<int>{4});

    watcher.seen.clear();
    AddRow(site, a, 14.0, 300);
    AddRow(site, a, 16.0, 300);
    // Collecting on one row follows the same rule without the data set: the four entries and the
    // two new ones are announced together as 6.
    EXPECT_TRUE(rowA()->CollectSources());
    EXPECT_EQ(watcher.seen, std::vector<int>{6});

    watcher.seen.clear();
    AddRow(site, a, 18.0, 300);
    // Rebuilding the rows also collects, so this third way in is held to the single announcement
    // too.
    object->RebuildDatas();
    EXPECT_EQ(watcher.seen, std::vector<int>{7});
}

TEST_F(NValueRowTest, NewDataSetAndRowsFollowTheLayers)
{
    TRepresentiveNValueCalcObject fresh(NSheet());
    EXPECT_EQ(fresh.GetLimitSoil(), ecLimit::limitaiton);
    EXPECT_EQ(fresh.GetLimitRock(), ecLimit::limitaiton);
    EXPECT_EQ(fresh.GetMaxSoil(), 50);
    EXPECT_EQ(fresh.GetMaxRock(), 300);
    EXPECT_EQ(fresh.GetDefaultMethod(), ecCalcMethod::average);
    EXPECT_EQ(fresh.GetDataCount(), 0);

    TRepresentiveNValueCalcData* first = rowA();
    // Run twice to show that a rebuild neither doubles the rows nor replaces them: the row for A
    // stays the same object, so pointers and settings held on it last.
    object->RebuildDatas();
    object->RebuildDatas();
    EXPECT_EQ(object->GetDataCount(), 2);
    EXPECT_EQ(rowA(), first);

    // A new layer gives every data set a row of every registered layer.
    group::TGroup* other = AddGroup(QStringLiteral("other"));
    // The group has no site, so its data set begins without rows until the next layer is
    // registered.
    TRepresentiveNValueCalcObject* empty = AddDataSet(other);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetDataCount(), 0);
    TLayer* c = Layer(QStringLiteral("C"));
    EXPECT_EQ(object->GetDataCount(), 3);
    EXPECT_EQ(empty->GetDataCount(), 3);
    EXPECT_NE(RowOf(empty, a), nullptr);

    // Kind 3 with a layer id takes away the row of that layer. The other rows are kept as they
    // are, not built again.
    calcs()->BroadcastLayerChanged(3, b->GetId());
    EXPECT_EQ(object->GetDataCount(), 2);
    EXPECT_EQ(RowOf(object, b), nullptr);
    EXPECT_EQ(rowA(), first);
    EXPECT_NE(RowOf(object, c), nullptr);
}

TEST_F(NValueRowTest, DefaultMethodMovesOnlyTheRowsOnIt)
{
    ValuesInA({10, 20});
    // Takes B off the old default first. The new default is handed to the rows that still had the
    // old method, so the choice made for B survives.
    rowB()->SetCalcMethod(ecCalcMethod::mode);
    object->SetDefaultMethod(ecCalcMethod::discriminant);
    EXPECT_EQ(rowA()->GetCalcMethod(), ecCalcMethod::discriminant);
    EXPECT_EQ(rowB()->GetCalcMethod(), ecCalcMethod::mode);
    EXPECT_NEAR(rowA()->GetResult(), 11.4644661, 5e-8);
}

TEST_F(NValueRowTest, LimitSetterRecalculatesAndAnnouncesOnlyOnAChange)
{
    ValuesInA({10, 100});
    TBroadcastCounter counter;
    windowCalls().clear();
    document()->SetModified(false);
    // 50 is the value already set, so neither the document's flag nor the readers may be touched.
    object->SetMaxSoil(50);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(counter.heard.size(), 0u);
    object->SetMaxSoil(60);
    EXPECT_TRUE(document()->IsModified());
    // With the maximum at 60 the 100 now counts as 60, and (10 + 60) / 2 gives 35; under the
    // maximum of 50 the mean was 30.
    EXPECT_DOUBLE_EQ(rowA()->GetResult(), 35);
    EXPECT_EQ(counter.Count(QStringLiteral("代表N値")), 1);
    EXPECT_EQ(windowCalls(), std::vector<std::string>{"1:代表N値"});

    // A new value that moves nothing announces nothing.
    counter.heard.clear();
    // The row's values lie in soil, so the rule for rock changes no result and the readers are
    // left alone.
    object->SetLimitRock(ecLimit::none);
    EXPECT_EQ(counter.heard.size(), 0u);
}

TEST_F(NValueRowTest, DataSetReadsPastADamagedRow)
{
    ValuesInA({10, 20});
    TLayer* c = Layer(QStringLiteral("C"));
    (void)c;
    ASSERT_EQ(object->GetDataCount(), 3);
    // A limit other than the default, so that finding 40 after the load shows that the fields
    // around the damaged row were read.
    object->SetMaxSoil(40);
    quarn::TXmlData xml(true);
    ASSERT_TRUE(object->Save(xml.GetRoot()));
    // The data set is stored under the same element name as the sheet, so what this finds depends
    // on what was saved into the root.
    QString text = ElementText(xml.GetRoot()->FindChild(QStringLiteral("representive_n_value")));
    // The second row gets a statistics column none of the five.
    const int second = text.indexOf(QStringLiteral("<representive_n_value_data>"),
                                    text.indexOf(QStringLiteral("<representive_n_value_data>")) + 1);
    // The search starts at the second row, which leaves the same column name in the first row
    // whole. Both names are three characters long, as the replace below needs.
    const int name = text.indexOf(QStringLiteral("平均値"), second);
    ASSERT_GT(name, 0);
    text.replace(name, 3, QStringLiteral("中央値"));
    // The stored word is spelled limitaiton. Any other spelling is not recognised and reads as
    // none, so the spelling is part of the file format.
    text.replace(QStringLiteral("<limit_rock>limitaiton</limit_rock>"),
                 QStringLiteral("<limit_rock>limitation</limit_rock>"));

    quarn::TXmlData in;
    quarn::TXmlNode* element = ParseElement(text, in);
    ASSERT_NE(element, nullptr);
    TIdManager* ids = GetCurrentIdManager();
    ids->SetLoading(true);
    auto read = std::make_shared<TRepresentiveNValueCalcObject>(NSheet());
    const bool ok = read->LoadElement(element);
    ids->EndLoading();
    ids->SetLoading(false);
    EXPECT_TRUE(ok);
    // Three rows were saved and the second is dropped alone, while the load still reports success.
    // The warning counts rows from 1, hence the 2 in its text.
    EXPECT_EQ(read->GetDataCount(), 2);
    EXPECT_EQ(read->GetMaxSoil(), 40);
    EXPECT_EQ(read->GetLimitRock(), ecLimit::none);
    ASSERT_FALSE(calcs()->GetLoadWarnings().isEmpty());
    EXPECT_TRUE(calcs()->GetLoadWarnings().back().contains(QStringLiteral("2行目")))
        << calcs()->GetLoadWarnings().back().toStdString();

    quarn::TXmlData bare;
    quarn::TXmlNode* noRows =
        ParseElement(QStringLiteral("<representive_n_value><group></group><max_soil>9999999999</max_soil>"
                                    "<default_method>Average</default_method></representive_n_value>"),
                     bare);
    TRepresentiveNValueCalcObject plain(NSheet());
    EXPECT_TRUE(plain.ReadXml(noRows));
    EXPECT_EQ(plain.GetDataCount(), 0);
    // 9999999999 does not fit a 32-bit number, so the default of 50 stays. The method name is
    // matched with its case, and Average reads as undefined.
    EXPECT_EQ(plain.GetMaxSoil(), 50);
    EXPECT_EQ(plain.GetDefaultMethod(), ecCalcMethod::undefined);
}

TEST_F(NValueRowTest, RowReadSkipsDamagedEntriesAndSteps)
{
    ValuesInA({10, 20});
    rowA()->SetFrequencySteps({5, 10});
    quarn::TXmlData xml(true);
    ASSERT_TRUE(rowA()->Save(xml.GetRoot()));
    QString text = ElementText(xml.GetRoot()->FindChild(QStringLiteral("representive_n_value_data")));
    // The added entry has no src_id and thus no record to stand for, so it has to be skipped while
    // the two beside it are kept.
    text.replace(QStringLiteral("</n_values>"), QStringLiteral("<n_value><limit>true</limit></n_value></n_values>"));
    // Of the three added steps the word and the number beyond 32 bits are dropped, and 20 is
    // accepted with blanks around it.
    text.replace(QStringLiteral("</frequency_steps>"),
                 QStringLiteral("<frequency_step>abc</frequency_step><frequency_step>9999999999</frequency_step>"
                                "<frequency_step> 20 </frequency_step></frequency_steps>"));
    text.replace(QStringLiteral("<method>average</method>"), QStringLiteral("<method>alternative</method>"));
    quarn::TXmlData in;
    quarn::TXmlNode* element = ParseElement(text, in);
    ASSERT_NE(element, nullptr);
    // Taken beforehand because the list is shared by the whole manager; the check at the end looks
    // at the growth alone.
    const int warningsBefore = static_cast<int>(calcs()->GetLoadWarnings().size());
    TIdManager* ids = GetCurrentIdManager();
    ids->SetLoading(true);
    // The row gets a bare pointer to this data set. Declared first, the data set is destroyed
    // after the row and so outlives it.
    auto other = std::make_shared<TRepresentiveNValueCalcObject>(NSheet());
    TRepresentiveNValueCalcData read(other.get(), ecCalcMethod::average, QString());
    const bool ok = read.LoadElement(element);
    ids->EndLoading();
    ids->SetLoading(false);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read.GetNValueCount(), 2);
    EXPECT_EQ(read.GetFrequencySteps(), (std::vector<int32_t>{5, 10, 20}));
    EXPECT_EQ(read.GetCalcMethod(), ecCalcMethod::undefined);
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_DOUBLE_EQ(read.GetMean(), 15);
    // The three warnings match the three parts skipped, one entry and two steps. The unknown
    // method name adds none.
    EXPECT_EQ(static_cast<int>(calcs()->GetLoadWarnings().size()) - warningsBefore, 3);
}

} // namespace
// A row that takes its value from another follows every change of it at
// once: another layer of its data set, or its layer in another data set.
TEST_F(NValueRowTest, ARowThatRefersFollowsTheRowItRefersTo)
{
    ValuesInA({10, 20});
    group::TGroup* other = AddGroup(QStringLiteral("G2"));
    // The group needs the site before the data set is added; otherwise the data set would begin
    // without a row for A.
    other->AddSite(site->GetId());
    TRepresentiveNValueCalcObject* second = AddDataSet(other);
    ASSERT_NE(second, nullptr);
    TRepresentiveNValueCalcData* from = rowA();
    TRepresentiveNValueCalcData* sameSet = rowB();
    TRepresentiveNValueCalcData* otherSet = RowOf(second, a);
    ASSERT_NE(otherSet, nullptr);
    sameSet->SetCalcMethod(ecCalcMethod::altanative);
    // Within one data set the reference is the id of the other row. Across data sets it is the id
    // of the data set, and the row of the same layer is taken there.
    sameSet->SetReference(from->GetId());
    otherSet->SetCalcMethod(ecCalcMethod::altanative);
    otherSet->SetReference(object->GetId());
    EXPECT_DOUBLE_EQ(sameSet->GetResult(), 15);
    EXPECT_DOUBLE_EQ(otherSet->GetResult(), 15);
    // Compares without recalculating anything, so a row that did not follow by itself fails here.
    // It is also used when neither side has a value, which works because the no-value number
    // equals itself, as a NaN would not.
    const auto followed = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_DOUBLE_EQ(sameSet->GetResult(), from->GetResult());
        EXPECT_DOUBLE_EQ(otherSet->GetResult(), from->GetResult());
    };

    from->SetCalcMethod(ecCalcMethod::average_minus_half_s_dev);
    EXPECT_NEAR(from->GetResult(), 15 - 7.0710678 / 2, 1e-6);
    followed("method");
    // Rejecting the 10 leaves 20 as the only value. It has no deviation, so the source falls back
    // to the mean and the followers have to show 20 as well.
    ASSERT_TRUE(from->GetNValue(0)->ChangeReject(true));
    followed("reject");
    // The followers must lose their value together with the source instead of keeping the last
    // number they took over.
    from->SetCalcMethod(ecCalcMethod::mode);
    EXPECT_TRUE(quarn::IsNoValueDouble(from->GetResult()));
    followed("a method without value");
    from->SetCalcMethod(ecCalcMethod::average);
    EXPECT_DOUBLE_EQ(from->GetResult(), 20);
    followed("back to a value");

    // Kept by a save and a reopen.
    const QString path = tempPath(QStringLiteral("n-reference.gxr"));
    // The source is saved without a value, so a number found in a following row after the reopen
    // could only be a stale one.
    from->SetCalcMethod(ecCalcMethod::mode);
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    auto* sheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(calcs()->FindByKind(1));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The first data set is checked at B, which refers to a row beside it, and the second at
        // A, which refers to the other data set. The layers are fetched by name because the old
        // pointers belong to the closed document.
        TLayer* layer = Layer(i == 0 ? QStringLiteral("B") : QStringLiteral("A"));
        TRepresentiveNValueCalcData* row = RowOf(sheet->GetNValueObject(i), layer);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetCalcMethod(), ecCalcMethod::altanative);
        EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult())) << i;
    }
}

// The data set names the columns of its rows without making one: a look-up
// takes no id, so showing a summary leaves the saved project as it was.
TEST_F(NValueRowTest, ColumnNamesAreTheRowsAndTakeNoId)
{
    QStringList names;
    ASSERT_TRUE(rowA()->ListColumnNames(names));
    // Read before the look-ups, since any column made along the way would take an id and raise
    // this number.
    const int32_t before = GetCurrentIdManager()->GetMaxId();
    EXPECT_EQ(object->GetColumnNameCount(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(object->IndexOfColumnName(names[i]), i) << names[i].toStdString();
    // A name that no column has gives the no-value marker, so callers test with IsNoValue before
    // using the index.
    EXPECT_TRUE(quarn::IsNoValue(object->IndexOfColumnName(QStringLiteral("最小値"))));
    EXPECT_EQ(GetCurrentIdManager()->GetMaxId(), before);
}

} // namespace calctest
