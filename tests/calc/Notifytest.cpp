// Change notification with the real registries: a change climbing from a
// column to the sheet, deferred deletions, broadcasts of names and the
// announcement runs that make each sheet announce once per edit.

#include "Calctestsupport.h"

#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"

using namespace calctest;

namespace {

// Refers to a row by id, as another part of the document would, and counts what reaches it. The
// reference is named as a member and given its id in the constructor's body, when self_ is already
// set, so a report can be compared from the start.
class Watcher : public TBaseIdRefObject {
public:
    // Counts the reports whose sender is the watched object itself (a
    // changed rounded result), not the reports passed on from its parts.
    Watcher(int32_t id, TBaseIdRefObject* self) : ref(this, QStringLiteral("w")), self_(self) { ref.SetId(id); }
    // The sender is only compared by address. The answer is true whether or not the report was
    // counted.
    bool OnChange(int, int, TBaseIdRefObject* sender) override
    {
        if (sender == self_)
            ++count;
        return true;
    }
    TReferenceId ref;
    int count = 0;

private:
    TBaseIdRefObject* self_;
};

// A site row with one value ("n_value") that tests change silently.
class ValueRow : public organize::TBasicSiteData {
public:
    // Tests write the public value directly, which tells nobody; a sheet learns of it only by a
    // recalculation, an explicit Change or a broadcast. Only index 0, found by the key "n_value",
    // holds something: other indexes give an empty value and other keys NoValueInt.
    explicit ValueRow(double v) : TBasicSiteData(QStringLiteral("value_row"), QStringLiteral("v")), value(v) {}
    quarn::TValiant GetValue(int index) const override
    {
        return index == 0 ? quarn::TValiant(value) : quarn::TValiant();
    }
    QString GetValueText(int) const override { return QString(); }
    QString GetValueKey(int) const override { return QStringLiteral("n_value"); }
    int GetValueCount() const override { return 1; }
    // Does nothing, so a store through the interface leaves the value as it was.
    void SetValue(int, const quarn::TValiant&) override {}
    int32_t FindValueIndex(const QString& key) const override { return key == u"n_value" ? 0 : quarn::NoValueInt; }
    void UpdateEnabled() override {}
    double value;
};

} // namespace

class NotifyTest : public CalcTest {
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        l1 = Layer(QStringLiteral("L1"));
        l2 = Layer(QStringLiteral("L2"));
    }
    TLayer* l1 = nullptr;
    TLayer* l2 = nullptr;
};

TEST_F(NotifyTest, AColumnChangeReachesTheSheetAndTheRowsReferences)
{
    TTestCalc* sheet = Sheet(1);
    TTestObject* object = AddObject(sheet, WholeGroup(), {l1});
    TTestRow* row = object->GetRow(0);
    // The row's columns are the mean (0), the user's value (1) and the result (2). Selecting 1
    // makes the result follow SetUserValue.
    row->Result()->SetSelectedIndex(1);
    // Made after the selection, so the change which that causes is not counted.
    Watcher watcher(row->GetId(), row);
    // Building the data set and choosing a column can set both flags, so they are cleared right
    // before the change under test.
    sheet->SetModified(false);
    document()->SetModified(false);
    row->User()->SetUserValue(5.0);
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(watcher.count, 1);
    // 5.2 rounds to the same whole number: the sheet hears, the references
    // do not.
    sheet->SetModified(false);
    row->User()->SetUserValue(5.2);
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_EQ(watcher.count, 1);
}

TEST_F(NotifyTest, DeletionsAreDeliveredOnceAfterTheEdit)
{
    TTestCalc* sheet = Sheet(1);
    group::TGroup* a = AddGroup(QStringLiteral("A"));
    group::TGroup* b = AddGroup(QStringLiteral("B"));
    AddObject(sheet, WholeGroup(), {l1});
    AddObject(sheet, a, {l1});
    AddObject(sheet, b, {l1});
    TIdManager* ids = GetCurrentIdManager();
    TGroupManager* groups = document()->GetGroupManager();
    ids->StartRecording();
    // The higher index goes first. The groups are the whole one (0), A (1) and B (2); deleting A
    // first would move B down to 1.
    groups->DeleteGroup(2);
    groups->DeleteGroup(1);
    // Announced, not yet removed.
    EXPECT_EQ(sheet->GetObjectCount(), 3);
    // Delivers what was recorded and ends the recording. The sheet gets both deletions in a single
    // call, hence recorded is 1, and drops two of its three data sets.
    ids->FlushRecording();
    EXPECT_FALSE(ids->IsRecording());
    EXPECT_EQ(sheet->recorded, 1);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    EXPECT_EQ(sheet->GetObject(0)->GetGroupId(), WholeGroup()->GetId());
}

TEST_F(NotifyTest, ABroadcastNameReachesADependentSheet)
{
    TTestCalc* n = Sheet(1);
    TTestCalc* weight = Sheet(2);
    // Set before the other sheet has a row, so the count covers all that follows: choosing the
    // column brings it to 1, the new value to 2.
    weight->listens = {QStringLiteral("代表N値")};
    TTestRow* row = AddObject(n, WholeGroup(), {l1})->GetRow(0);
    row->Result()->SetSelectedIndex(1);
    EXPECT_EQ(weight->heard, 1);
    row->User()->SetUserValue(3.0);
    EXPECT_EQ(weight->heard, 2);
}

// Two rows refer to each other, and each is changed in turn so that the cycle is entered from both
// sides. The test passes by coming back at all; endless climbing would never reach the last line.
TEST_F(NotifyTest, AReferenceCycleEndsAfterOnePass)
{
    TTestCalc* sheet = Sheet(1);
    TTestObject* object = AddObject(sheet, WholeGroup(), {l1, l2});
    object->GetRow(0)->SetReference(object->GetRow(1)->GetId());
    object->GetRow(1)->SetReference(object->GetRow(0)->GetId());
    object->GetRow(1)->User()->SetUserValue(2.0);
    object->GetRow(0)->User()->SetUserValue(4.0);
    SUCCEED();
}

TEST_F(NotifyTest, AWholeRecalculationAnnouncesOnceOrNotAtAll)
{
    TTestCalc* sheet = Sheet(1);
    // Held by pointer, so the rows stay at their addresses while the vector grows to its six
    // entries, two data sets of three rows.
    std::vector<std::unique_ptr<ValueRow>> values;
    for (group::TGroup* dataSet : {WholeGroup(), AddGroup(QStringLiteral("B"))}) {
        TTestObject* object = AddObject(sheet, dataSet, {l1, l2, Layer(QStringLiteral("L3"))});
        for (int i = 0; i < 3; ++i) {
            values.push_back(std::make_unique<ValueRow>(1.0));
            object->GetRow(i)->Mean()->SetSource(QString(), QStringLiteral("n_value"));
            object->GetRow(i)->Mean()->AddSourceId(values.back()->GetId());
        }
    }
    // Settles the results at 1.0 before the counter exists, so this first announcement is not
    // counted.
    sheet->RecalculateAll();
    TBroadcastCounter counter;
    windowCalls().clear();
    // Six silent writes: nothing may be announced until the recalculation finds the new values. It
    // must then announce once for the sheet, not once per row or data set.
    for (auto& v : values)
        v->value = 7.0;
    sheet->RecalculateAll();
    EXPECT_EQ(counter.Count(QStringLiteral("代表N値")), 1);
    EXPECT_EQ(windowCalls(), std::vector<std::string>{"1:代表N値"});
    // No value has changed since, so both counts must stay at one.
    sheet->RecalculateAll();
    EXPECT_EQ(counter.heard.size(), 1u);
    EXPECT_EQ(windowCalls().size(), 1u);

    // One store, one broadcast, made before the call returns.
    TTestRow* row = dynamic_cast<TTestObject*>(sheet->GetObject(0))->GetRow(0);
    row->Result()->SetSelectedIndex(1);
    // Choosing the column may announce by itself, so the list is emptied before the store that is
    // measured.
    counter.heard.clear();
    row->User()->SetUserValue(11.0);
    EXPECT_EQ(counter.heard, std::vector<std::string>{"代表N値"});
}

// A feeds B and B feeds C, while C also listens to A directly. The sheets must settle in that
// order although C is registered before B; otherwise C would calculate from B's old value and
// announce too early or twice.
TEST_F(NotifyTest, SettlingFollowsWhatReadsWhat)
{
    TTestCalc* a = Sheet(1);
    TTestCalc* c = Sheet(101); // registered before B: the id registry tells C first
    TTestCalc* b = Sheet(2);
    b->listens = {QStringLiteral("代表N値")};
    c->listens = {QStringLiteral("代表N値"), QStringLiteral("単位体積重量"), QStringLiteral("X")};
    a->listens = {QStringLiteral("X")};
    ValueRow source(1.0);
    TTestRow* ra = AddObject(a, WholeGroup(), {l1})->GetRow(0);
    ra->Mean()->SetSource(QString(), QStringLiteral("n_value"));
    ra->Mean()->AddSourceId(source.GetId());
    // Adds a data set whose row takes its result from another sheet's row, and returns the new
    // row.
    auto chain = [&](TTestCalc* sheet, TTestRow* from) {
        auto object = std::make_shared<TTestObject>(sheet);
        object->SetGroup(WholeGroup()->GetId());
        sheet->AddObject(object);
        TTestRow* row = object->AddRow(l1->GetId());
        auto ref = std::make_shared<calc::TFloatReferenceColumn>(row, QStringLiteral("ref"), calc::ecDataClass::calc);
        ref->SetTarget(from->GetId(), calc::ecDataClass::calc, QString());
        // The result column is kept alive by this pointer while the row is cleared. It goes back
        // in last, so that the reference takes index 2, the one selected below.
        auto result = row->GetSharedColumn(2);
        row->ClearColumns();
        row->AddColumn(std::make_shared<TMeanColumn>(row, QStringLiteral("平均")));
        row->AddColumn(std::make_shared<calc::TByUserColumn>(row, QStringLiteral("直接指定")));
        row->AddColumn(ref);
        row->AddColumn(result);
        row->Result()->SetSelectedIndex(2, false);
        return row;
    };
    TTestRow* rb = chain(b, ra);
    TTestRow* rc = chain(c, rb);
    // Sources come before readers, so each sheet starts from a settled value of 1.
    for (TTestCalc* s : {a, b, c})
        s->RecalculateAll();
    TBroadcastCounter counter;
    windowCalls().clear();
    b->heard = 0;
    c->heard = 0;

    source.value = 10.0;
    calcs()->BeginChanges();
    source.Change(2, 2, nullptr);
    calcs()->EndChanges();
    // One announcement each, in reading order. C hears two names, A's and B's, yet announces once,
    // after both.
    EXPECT_EQ(counter.heard, (std::vector<std::string>{"代表N値", "単位体積重量", "上載圧"}));
    EXPECT_EQ(windowCalls(), (std::vector<std::string>{"1:代表N値", "2:単位体積重量", "101:上載圧"}));
    EXPECT_EQ(c->heard, 2);
    EXPECT_EQ(rb->GetResult(), 10.0);
    EXPECT_EQ(rc->GetResult(), 10.0);

    counter.heard.clear();
    windowCalls().clear();
    source.value = 20.0;
    // B does not listen to X. The new 20 reaches it only through A, and C, which hears X at once,
    // must still wait for B. X appears among the broadcasts but has no window call, hence four
    // names and three calls.
    calcs()->BroadcastTestChanged(QStringLiteral("X"));
    EXPECT_EQ(counter.heard, (std::vector<std::string>{"X", "代表N値", "単位体積重量", "上載圧"}));
    EXPECT_EQ(windowCalls().size(), 3u);
    EXPECT_EQ(rc->GetResult(), 20.0);
}

TEST_F(NotifyTest, LayerAndDataSetBroadcastsReachEverySheetInOrder)
{
    // Kind 2 is made first on purpose: the log below must follow the order of making, not the kind
    // number. The data sets are added in the opposite order, so that cannot explain it either.
    TTestCalc* b = Sheet(2);
    TTestCalc* a = Sheet(1);
    TSite* first = AddSite(QStringLiteral("B-1"));
    AddWaterContent(first, l1, QStringLiteral("20.0"));
    for (TTestCalc* sheet : {a, b}) {
        TTestObject* object = AddObject(sheet, WholeGroup(), {l1});
        object->GetRow(0)->Mean()->SetSource(QStringLiteral("A1203"), QStringLiteral("water_content"));
        sheet->RecalculateAll();
        EXPECT_EQ(object->GetRow(0)->GetResult(), 20.0);
    }
    TBroadcastCounter counter;
    sheetLog().clear();
    TSite* second = AddSite(QStringLiteral("B-2"));
    AddWaterContent(second, l1, QStringLiteral("40.0"));
    calcs()->BroadcastGroupChanged(2, WholeGroup()->GetId());
    EXPECT_EQ(sheetLog(), (std::vector<std::string>{"2:Group", "1:Group"}));
    EXPECT_EQ(counter.Count(QStringLiteral("代表N値")), 1);
    EXPECT_EQ(counter.Count(QStringLiteral("単位体積重量")), 1);
    // The mean now takes in the second site: (20 + 40) / 2 = 30.
    EXPECT_EQ(dynamic_cast<TTestObject*>(a->GetObject(0))->GetRow(0)->GetResult(), 30.0);

    counter.heard.clear();
    sheetLog().clear();
    // No row uses L2, so both sheets are told but no result changes and no name is announced.
    calcs()->BroadcastLayerChanged(1, l2->GetId());
    EXPECT_EQ(sheetLog(), (std::vector<std::string>{"2:Layer", "1:Layer"}));
    EXPECT_TRUE(counter.heard.empty());
}
