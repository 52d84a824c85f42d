// Rows, reference rows, the method table and the columns.

#include "Calctestsupport.h"

#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"

#include <functional>

using namespace calctest;

namespace {

// A site row with one value, "n_value".
class FixtureSiteRow : public organize::TBasicSiteData {
public:
    FixtureSiteRow() : TBasicSiteData(QStringLiteral("fixture_row"), QStringLiteral("fixture")) {}
    // An index other than 0 yields an empty value instead of failing, matching GetValueCount,
    // which is 1.
    quarn::TValiant GetValue(int index) const override { return index == 0 ? value : quarn::TValiant(); }
    QString GetValueText(int index) const override { return GetValue(index).Format(); }
    QString GetValueKey(int index) const override { return index == 0 ? QStringLiteral("n_value") : QString(); }
    int GetValueCount() const override { return 1; }
    void SetValue(int index, const quarn::TValiant& v) override
    {
        if (index == 0)
            value = v;
    }
    // The no-value integer for an unknown key is what makes a reference to "other" fail further
    // down.
    int32_t FindValueIndex(const QString& key) const override { return key == u"n_value" ? 0 : quarn::NoValueInt; }
    void UpdateEnabled() override {}
    quarn::TValiant value{12.5};
};

// Exposes the base column's offset to the tests, which vary it to see how a stored selection turns
// into a column index.
class OffsetColumn : public calc::TBasicFloatSelectColumn {
public:
    OffsetColumn(calc::TBasicCalcData* owner, int offset)
        : TBasicFloatSelectColumn(owner, QStringLiteral("result_x"), QStringLiteral("x"),
                                  std::make_shared<QStringList>(), offset)
    {
    }
    std::shared_ptr<calc::TBasicColumn> Clone(calc::TBasicCalcData* owner) const override
    {
        // The copy belongs to the new owner but keeps the offset, so the same stored selection
        // leads to the same index.
        return std::make_shared<OffsetColumn>(owner, GetOffset());
    }
};

// Counts the changes that reach it through a reference to a row.
class Watcher : public TBaseIdRefObject {
public:
    explicit Watcher(int32_t id) : ref(this, QStringLiteral("w")) { ref.SetId(id); }
    bool OnChange(int, int, TBaseIdRefObject*) override
    {
        ++count;
        return true;
    }
    TReferenceId ref;
    int count = 0;
};

} // namespace

// Gives each test one sheet with one data set for the whole group, holding a row per layer: row(0)
// is L1, row(1) is L2 and row(2) is L3. The tests lean on this order when they compare layer ids.
class RowTest : public CalcTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the sheet and the layers are made with its helpers.
        CalcTest::SetUp();
        sheet = Sheet(1);
        l1 = Layer(QStringLiteral("L1"));
        l2 = Layer(QStringLiteral("L2"));
        l3 = Layer(QStringLiteral("L3"));
        object = AddObject(sheet, WholeGroup(), {l1, l2, l3});
    }
    TTestRow* row(int i) const { return object->GetRow(i); }

    TTestCalc* sheet = nullptr;
    TLayer* l1 = nullptr;
    TLayer* l2 = nullptr;
    TLayer* l3 = nullptr;
    TTestObject* object = nullptr;
};

// Saves a row holding six columns, reads it into a row of a different data set and saves that
// again. Equal text at both ends shows that nothing is lost or reordered on the way.
TEST_F(RowTest, RoundTripOfColumnsCommentLayerAndReference)
{
    TTestRow* r = row(1);
    r->SetComment(QStringLiteral("メモ"));
    r->User()->SetUserValue(4.0);
    r->SetReference(row(0)->GetId());
    auto ref = std::make_shared<calc::TReferenceColumn>(r, QStringLiteral("r"), calc::ecDataClass::calc);
    ref->SetTarget(row(0)->GetId(), calc::ecDataClass::calc, QString());
    auto floatRef = std::make_shared<calc::TFloatReferenceColumn>(r, QStringLiteral("f"), calc::ecDataClass::calc);
    auto user = std::make_shared<calc::TFloatUserColumn>(r, QStringLiteral("u"));
    user->SetResult(2.5);
    quarn::TXmlData xml;
    {
        // The copy lives only in this block, so it is gone before another row is read with the
        // stored ids.
        TTestRow copy(object, *r);
        // Starts from an empty list, so that the three columns added by hand come first and the
        // three clones after them, which gives the six keys expected below.
        copy.ClearColumns();
        copy.AddColumn(ref);
        copy.AddColumn(floatRef);
        copy.AddColumn(user);
        // Each clone is given the copy as its owner; handing over the columns of r themselves
        // would leave them tied to r.
        for (int i = 0; i < r->GetColumnCount(); ++i)
            copy.AddColumn(r->GetColumn(i)->Clone(&copy));
        ASSERT_TRUE(copy.Save(xml.GetRoot()));
    }
    quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
    QStringList names;
    for (int i = 0; i < element->GetCount(); ++i)
        names << element->GetChild(i)->name;
    // Comparing lists also fixes the order of the child elements, not just their presence.
    EXPECT_EQ(names, (QStringList{"id", "tag", "columns", "comment", "layer", "reference"}));
    QStringList keys;
    quarn::TXmlNode* columns = element->FindChild(QStringLiteral("columns"));
    for (int i = 0; i < columns->GetCount(); ++i)
        keys << columns->GetChild(i)->FindChild(QStringLiteral("class_name"))->text;
    EXPECT_EQ(keys, (QStringList{"ref_col", "float_ref_col", "float_user_col", "test_mean", "by_user", "result_test"}));
    const QString text = ElementText(element);

    // Read into a row of another object (the ids are the stored ones).
    TIdManager* ids = GetCurrentIdManager();
    quarn::TXmlData again;
    quarn::TXmlNode* stored = ParseElement(text, again);
    auto otherSheetObject = std::make_shared<TTestObject>(sheet);
    // Loading mode has to be on before the row reads its stored ids. EndLoading runs while the
    // mode is still on, and only then is it switched off.
    ids->SetLoading(true);
    // False builds the row without its standard columns, so the six counted below all come from
    // the stored element.
    TTestRow read(otherSheetObject.get(), false);
    ASSERT_TRUE(read.LoadElement(stored));
    ids->EndLoading();
    ids->SetLoading(false);
    EXPECT_EQ(read.GetColumnCount(), 6);
    EXPECT_EQ(read.GetComment(), QStringLiteral("メモ"));
    EXPECT_EQ(read.GetLayerId(), l2->GetId());
    EXPECT_EQ(read.GetReferenceId(), row(0)->GetId());
    quarn::TXmlData out;
    ASSERT_TRUE(read.Save(out.GetRoot()));
    // Comparing the whole text catches any difference that the single getters above would miss.
    EXPECT_EQ(ElementText(out.GetRoot()->GetChild(0)), text);
}

// Feeds damaged or shortened elements to a row. A bad column makes the whole read fail, whereas a
// missing column list is accepted and leaves the row as it was built.
TEST_F(RowTest, ReadFailuresAndKeptColumns)
{
    struct Row {
        const char* name;
        QString columns;
        bool ok;
        int count;
    };
    // The first row has a class name that no column answers to, the second a valid class without a
    // name. The third has no list: the row below is built with true, so it has its three standard
    // columns and still has them afterwards.
    const Row rows[] = {
        {"unknown key",
         QStringLiteral("<columns><column><class_name>nope</class_name><name>x</name></column></columns>"), false, 0},
        {"no name", QStringLiteral("<columns><column><class_name>by_user</class_name></column></columns>"), false, 0},
        {"no columns", QString(), true, 3},
    };
    TIdManager* ids = GetCurrentIdManager();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        quarn::TXmlData xml;
        quarn::TXmlNode* element = ParseElement(
            QStringLiteral("<test_row><id>990</id><tag>row</tag>") + r.columns +
                QStringLiteral(
                    "<comment/><layer modify=\"false\"></layer><reference modify=\"false\"></reference></test_row>"),
            xml);
        ids->SetLoading(true);
        {
            // Built with true so that columns exist before the read. The inner block destroys the
            // row before loading ends, so the next round can use id 990 again.
            TTestRow read(object, true);
            EXPECT_EQ(read.LoadElement(element), r.ok);
            // The count is compared only after a successful read; what a failed one leaves behind
            // is not fixed here.
            if (r.ok) {
                EXPECT_EQ(read.GetColumnCount(), r.count);
            }
        }
        ids->EndLoading();
        ids->SetLoading(false);
    }
    quarn::TXmlData xml;
    // This element lacks columns, layer and reference. The "no columns" case shows that the first
    // may be absent, so the failure comes from the other two.
    quarn::TXmlNode* noLayer =
        ParseElement(QStringLiteral("<test_row><id>991</id><tag>row</tag><comment/></test_row>"), xml);
    ids->SetLoading(true);
    {
        TTestRow read(object, true);
        EXPECT_FALSE(read.LoadElement(noLayer));
    }
    ids->EndLoading();
    ids->SetLoading(false);
}

TEST_F(RowTest, ValuesOutsideTheColumnsAndMissingResult)
{
    TTestRow* r = row(0);
    // Valid indices run from 0 to the count less one, so -1 and the count are the nearest misses
    // on either side. Each getter answers with its own kind of nothing: the no-value real, an
    // empty text, an empty variant or null.
    EXPECT_EQ(r->GetColumnValue(-1), quarn::NoValueDouble);
    EXPECT_EQ(r->GetColumnValue(r->GetColumnCount()), quarn::NoValueDouble);
    EXPECT_TRUE(r->GetColumnText(-1).isEmpty());
    EXPECT_TRUE(r->GetColumnVariant(99).IsEmpty());
    EXPECT_EQ(r->GetColumn(99), nullptr);
    // A row without columns has no result to calculate. Recalculate reports that as false, while
    // RecalculateAndNotify still returns true, so its return value does not tell whether there is
    // a result.
    TTestRow bare(object, false);
    EXPECT_TRUE(bare.RecalculateAndNotify());
    EXPECT_FALSE(bare.Recalculate());
}

TEST_F(RowTest, ReferenceChoicesAndApplying)
{
    // Once row 2 has a reference, row 1 is offered L1 but not L3.
    row(2)->SetReference(row(0)->GetId());
    calc::TLayerReferenceChoice choice;
    ASSERT_TRUE(row(1)->CollectReferenceChoices(choice));
    EXPECT_EQ(choice.layers, std::vector<int32_t>{l1->GetId()});
    EXPECT_TRUE(choice.groups.empty());

    group::TGroup* b = AddGroup(QStringLiteral("B"));
    TTestObject* other = AddObject(sheet, b, {l1, l2});
    // The choice object is filled a second time. Group B now appears because its data set has a
    // row for L2, the layer of row 1.
    ASSERT_TRUE(row(1)->CollectReferenceChoices(choice));
    EXPECT_EQ(choice.groups, std::vector<int32_t>{b->GetId()});

    // L3 referred to L1; now L3 is to be referred to by L2... first L2 takes
    // L1's value: any row that referred to L2 lets go.
    row(2)->SetReference(row(1)->GetId());
    // Here the reference is the id of a data set, not of a row. It stands for the row of the same
    // layer in that set, so this row of L2 points at row(1) just as row(2) does, by another route.
    other->GetRow(1)->SetReference(object->GetId());
    calc::TLayerReferenceChoice take;
    take.chosenLayer = l1->GetId();
    // Taking a value from elsewhere also frees the rows that took theirs from row(1). Both kinds
    // of reference set above must be cleared, the one by row id and the one by data set id, or a
    // chain of references would remain.
    ASSERT_TRUE(row(1)->ApplyReference(take));
    // The comment is written from the name of the source, the layer name here and the group name
    // further down.
    EXPECT_EQ(row(1)->GetComment(), QStringLiteral("L1の値とした"));
    EXPECT_EQ(row(1)->GetReferenceId(), row(0)->GetId());
    EXPECT_TRUE(quarn::IsNoValue(row(2)->GetReferenceId()));
    EXPECT_TRUE(quarn::IsNoValue(other->GetRow(1)->GetReferenceId()));

    calc::TLayerReferenceChoice fromGroup;
    fromGroup.chosenGroup = b->GetId();
    ASSERT_TRUE(row(0)->ApplyReference(fromGroup));
    EXPECT_EQ(row(0)->GetComment(), QStringLiteral("Bの値とした"));
    // Choosing a group leads to the row of the same layer: row(0) is L1, so it ends at the first
    // row of the other set.
    EXPECT_EQ(row(0)->GetReferencedData(), other->GetRow(0));

    // An empty choice is the way to undo a reference, and it removes the generated comment along
    // with it.
    ASSERT_TRUE(row(1)->ApplyReference(calc::TLayerReferenceChoice()));
    EXPECT_TRUE(quarn::IsNoValue(row(1)->GetReferenceId()));
    EXPECT_TRUE(row(1)->GetComment().isEmpty());
}

TEST_F(RowTest, MethodTable)
{
    // Offers the first and third of the methods A, B and C, so that a position among the offered
    // methods and an index among all of them differ.
    object->offered = {QStringLiteral("A"), QStringLiteral("C")};
    QStringList enabled;
    QStringList captions{QStringLiteral("x"), QStringLiteral("y")};
    std::vector<int> lines;
    int first = 0;
    int adopted = 0;
    ASSERT_TRUE(object->BuildMethodGrid(enabled, captions, lines, first, adopted));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(captions, (QStringList{"x", "y", "A", "C", "選択", "採用値", "備考"}));
    // One entry per possible line, in the order A, B, C, 選択, 採用値, 備考, giving its place in the
    // captions or -1 if it is left out. Two captions were there already, so A lands on 2, B is
    // missing, C lands on 3 and the adopted value on 5.
    EXPECT_EQ(lines, (std::vector<int>{2, -1, 3, 4, 5, 6}));
    EXPECT_EQ(adopted, 5);
    // Item 1 is the second method offered, C, whose index among all methods is 2. Item 2 lies past
    // the offered ones and gives -1.
    EXPECT_EQ(object->GetMethodIndexOfItem(1), 2);
    EXPECT_EQ(object->GetMethodIndexOfItem(2), -1);

    row(0)->Result()->SetSelectedIndex(1);
    // The way back from a row to an item: selected index 1 is B, which is not offered, so no item
    // matches. Index 2 is C and gives item 1.
    EXPECT_EQ(object->GetSelectedItemOfData(row(0)), -1);
    row(0)->Result()->SetSelectedIndex(2);
    EXPECT_EQ(object->GetSelectedItemOfData(row(0)), 1);

    object->offered = {QStringLiteral("B")};
    captions.clear();
    ASSERT_TRUE(object->BuildMethodGrid(enabled, captions, lines, first, adopted));
    EXPECT_EQ(captions, (QStringList{"B", "採用値", "備考"}));
    // With B alone there is nothing to choose between, so the 選択 line drops out too. The captions
    // start empty this time, which puts B on 0, the adopted value on 1 and the remark on 2.
    EXPECT_EQ(lines, (std::vector<int>{-1, 0, -1, -1, 1, 2}));

    QStringList methods;
    EXPECT_TRUE(object->ListMethodsOfData(row(0), methods));
    // These are names of the row's own columns, not the offered methods; the result column is not
    // among them.
    EXPECT_EQ(methods, (QStringList{"平均", "直接指定"}));

    auto copy = object->Clone(sheet);
    EXPECT_EQ(copy->GetColumnNames(), object->GetColumnNames());
}

TEST_F(RowTest, CalculateOnceAndSelection)
{
    TTestRow* r = row(0);
    int calls = 0;
    // Counts calculations through a reference to the test's variable, so the total can be read
    // outside the column.
    struct Counting : calc::TFloatUserColumn {
        Counting(calc::TBasicCalcData* o, int& n) : TFloatUserColumn(o, QStringLiteral("c")), calls(n) {}
        bool Calculate() override { return ++calls, true; }
        int& calls;
    } counting(r, calls);
    EXPECT_TRUE(counting.EnsureCalculated(false));
    // A second request without force must reuse the first outcome, so the count stays at 1.
    // Passing true calculates again and brings it to 2.
    EXPECT_TRUE(counting.EnsureCalculated(false));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(counting.EnsureCalculated(true));
    EXPECT_EQ(calls, 2);

    r->User()->SetUserValue(7.0);
    struct Case {
        int offset;
        int32_t select;
        int index;
    };
    // Offset, stored selection, expected index. Offset -1 gives index 0 for a selection of 5 as
    // well as 0, yet a missing selection stays missing. Offset 0 takes the selection as it is: 1
    // stays 1, but 3 lies past the last of the row's three columns, index 2, and gives no value.
    const Case cases[] = {
        {-1, 5, 0}, {-1, 0, 0}, {-1, quarn::NoValueInt, quarn::NoValueInt}, {0, 1, 1}, {0, 3, quarn::NoValueInt}};
    for (const Case& c : cases) {
        OffsetColumn column(r, c.offset);
        column.SetSelectedIndex(c.select, false);
        EXPECT_EQ(column.GetSelectedIndex(), c.index) << c.offset << " " << c.select;
    }
    // Offset 0 and select_col = the column count: no value.
    OffsetColumn past(r, 0);
    past.SetSelectedIndex(r->GetColumnCount(), false);
    EXPECT_EQ(past.GetFloat(), quarn::NoValueDouble);
    // The chosen column's rounded value at once (whole numbers).
    r->User()->SetUserValue(7.4);
    r->Result()->SetSelectedIndex(1);
    // The typed 7.4 arrives as 7.0 because rounding is applied to the value the result column
    // takes over. After the accuracy is set to 2, column 1 gives 7.4 undiminished, so the typed
    // value itself was not cut.
    EXPECT_EQ(r->Result()->GetFloat(), 7.0);
    EXPECT_EQ(r->GetResult(), 7.0);
    sheet->SetAccuracy(2);
    EXPECT_EQ(r->GetColumnValue(1), 7.4);
}

TEST_F(RowTest, CalcReferenceColumns)
{
    row(0)->User()->SetUserValue(5.0);
    row(0)->Result()->SetSelectedIndex(1);
    calc::TReferenceColumn ref(row(1), QStringLiteral("r"), calc::ecDataClass::calc);
    // With an empty column name the reference reads the adopted result of the target row, here its
    // direct value 5.0. A name selects that one column instead.
    ref.SetTarget(row(0)->GetId(), calc::ecDataClass::calc, QString());
    ASSERT_TRUE(ref.EnsureCalculated(false));
    EXPECT_EQ(ref.GetValue().ToDouble(), 5.0);

    calc::TFloatReferenceColumn named(row(1), QStringLiteral("f"), calc::ecDataClass::calc);
    named.SetTarget(row(0)->GetId(), calc::ecDataClass::calc, QStringLiteral("直接指定"));
    ASSERT_TRUE(named.Calculate());
    EXPECT_EQ(named.GetFloat(), 5.0);
    // No column has this name, so the calculation fails, yet the earlier 5.0 stays in place. The
    // return value, not the number, tells whether the reference worked.
    named.SetTarget(row(0)->GetId(), calc::ecDataClass::calc, QStringLiteral("ない"));
    EXPECT_FALSE(named.Calculate());
    EXPECT_EQ(named.GetFloat(), 5.0);

    // Wrong class and nothing named.
    calc::TFloatReferenceColumn wrong(row(1), QStringLiteral("w"), calc::ecDataClass::organize);
    // The id exists but belongs to a calculation row, so looking it up as organized data must fail
    // rather than treat the row as another type.
    wrong.SetTarget(row(0)->GetId(), calc::ecDataClass::organize, QStringLiteral("n_value"));
    EXPECT_FALSE(wrong.Calculate());
    wrong.SetTarget(987654, calc::ecDataClass::calc, QString());
    EXPECT_FALSE(wrong.Calculate());
}

TEST_F(RowTest, OrganizeReferencesReadSimpleAndSiteRows)
{
    FixtureSiteRow siteRow;
    calc::TFloatReferenceColumn fromSite(row(0), QStringLiteral("s"), calc::ecDataClass::organize);
    // The column gets only the id, so the row has to be findable by it for as long as it lives.
    fromSite.SetTarget(siteRow.GetId(), calc::ecDataClass::organize, QStringLiteral("n_value"));
    ASSERT_TRUE(fromSite.Calculate());
    EXPECT_EQ(fromSite.GetValue().ToDouble(), 12.5);
    fromSite.SetTarget(siteRow.GetId(), calc::ecDataClass::organize, QStringLiteral("other"));
    EXPECT_FALSE(fromSite.Calculate());

    TSite* site = AddSite(QStringLiteral("B-1"));
    TSampleId* sample = GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T1"));
    auto* test =
        dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1203")));
    ASSERT_NE(test, nullptr);
    auto* simple = static_cast<organize::TSimpleData*>(test->NewData());
    // The sample id must be set before the refresh, which reads from that sample.
    simple->SetSampleId(sample->GetId());
    simple->RefreshFromSample();
    const int32_t index = simple->FindValueIndex(QStringLiteral("water_content"));
    ASSERT_GE(index, 0);
    // Works on a local copy of the value: setting the text changes only this copy until SetValue
    // writes it back to the row.
    quarn::TValiant value = simple->GetValue(index);
    value.SetText(QStringLiteral("31.5"));
    simple->SetValue(index, value);
    calc::TReferenceColumn fromSimple(row(0), QStringLiteral("w"), calc::ecDataClass::organize);
    fromSimple.SetTarget(simple->GetId(), calc::ecDataClass::organize, QStringLiteral("water_content"));
    ASSERT_TRUE(fromSimple.Calculate());
    EXPECT_DOUBLE_EQ(fromSimple.GetValue().ToDouble(), 31.5);
}

// References hold an id and look the object up on each use. The test replaces and then destroys
// the object behind an id and checks that the lookup follows.
TEST_F(RowTest, AReferenceToADestroyedOrReplacedRowNeverReadsFreedMemory)
{
    auto target = std::make_shared<TTestRow>(object, true);
    target->SetLayer(l1->GetId());
    target->User()->SetUserValue(3.0);
    target->Result()->SetSelectedIndex(1);
    calc::TFloatReferenceColumn ref(row(1), QStringLiteral("r"), calc::ecDataClass::calc);
    ref.SetTarget(target->GetId(), calc::ecDataClass::calc, QString());
    ASSERT_TRUE(ref.EnsureCalculated(false));
    EXPECT_EQ(ref.GetFloat(), 3.0);

    // A copy takes the id over (as an edit window's write-back does).
    auto copy = std::make_shared<TTestRow>(object, *target);
    // From here on the id leads to the copy, although the original is still alive. Its value is
    // then made 9.0, so a read that still reached the original would show up as 3.0.
    copy->Reregister();
    copy->User()->SetUserValue(9.0);
    copy->Result()->EnsureCalculated(true);
    // Destroying the original must leave the id with the copy; if it removed the entry, the forced
    // calculation below would fail.
    target.reset();
    ASSERT_TRUE(ref.EnsureCalculated(true));
    EXPECT_EQ(ref.GetFloat(), 9.0);
    copy.reset();
    // Nothing answers to the id any more: the calculation fails, and the float keeps the 9.0 it
    // read last.
    EXPECT_FALSE(ref.EnsureCalculated(true));
    EXPECT_EQ(ref.GetFloat(), 9.0);

    // A source datum resolves the same way.
    FixtureSiteRow* site = new FixtureSiteRow;
    calc::TSourceData source(row(0)->Mean(), QStringLiteral("source"));
    source.SetReference(site->GetId());
    EXPECT_EQ(source.GetReferencedData(), site);
    EXPECT_EQ(source.GetSourceId(), site->GetId());
    delete site;
    EXPECT_EQ(source.GetReferencedData(), nullptr);
}

TEST_F(RowTest, ChangeReactionsOfTheReferenceColumns)
{
    // Counts the changes a column reports to its owner and passes them on, so the row still reacts
    // as usual.
    struct Probe : TTestRow {
        using TTestRow::TTestRow;
        bool Change(int kind, int detail, TBaseIdRefObject* sender) override
        {
            ++changes;
            return TTestRow::Change(kind, detail, sender);
        }
        int changes = 0;
    };
    Probe owner(nullptr, true);
    TTestRow target(object, true);
    // Old and new value both the no-value real: nobody is told.
    calc::TFloatReferenceColumn floating(&owner, QStringLiteral("f"), calc::ecDataClass::calc);
    floating.SetTarget(target.GetId(), calc::ecDataClass::calc, QString());
    int before = owner.changes;
    // The notice is delivered by hand, which tests the reaction of one column without depending on
    // who else is told.
    EXPECT_TRUE(floating.OnChange(2, 1, nullptr));
    EXPECT_EQ(owner.changes, before);
    // Two empty variants never compare equal: told.
    calc::TReferenceColumn emptyVariant(&owner, QStringLiteral("e"), calc::ecDataClass::calc);
    emptyVariant.SetTarget(target.GetId(), calc::ecDataClass::calc, QStringLiteral("平均"));
    before = owner.changes;
    EXPECT_TRUE(emptyVariant.OnChange(2, 1, nullptr));
    EXPECT_EQ(owner.changes, before + 1);

    target.User()->SetUserValue(4.0);
    target.Result()->SetSelectedIndex(1);
    calc::TReferenceColumn variant(&owner, QStringLiteral("v"), calc::ecDataClass::calc);
    variant.SetTarget(target.GetId(), calc::ecDataClass::calc, QString());
    before = owner.changes;
    // The first notice calculates the value, which goes from empty to 4.0, so the owner is told
    // once.
    EXPECT_TRUE(variant.OnChange(2, 1, nullptr));
    EXPECT_EQ(owner.changes, before + 1);
    EXPECT_EQ(variant.GetValue().ToDouble(), 4.0);
    // Calculated already: a notice keeps the value and tells nobody.
    target.User()->SetUserValue(8.0);
    // The count is taken after the target changed, so anything reported during that change is left
    // out. The notice alone does not force a new calculation, which is why 4.0 stays although the
    // target now has 8.0.
    before = owner.changes;
    EXPECT_TRUE(variant.OnChange(2, 1, nullptr));
    EXPECT_EQ(owner.changes, before);
    EXPECT_EQ(variant.GetValue().ToDouble(), 4.0);
}

TEST_F(RowTest, DirectValues)
{
    calc::TByUserColumn* own = row(1)->User();
    // A row must not take its value from itself. The direct way is its own id; the other is the id
    // of its data set, which stands for the row of the same layer and so leads back to row(1).
    // Both have to resolve to null, or the value would depend on itself.
    own->SetReference(row(1)->GetId());
    EXPECT_EQ(own->GetReferencedData(), nullptr);
    EXPECT_FALSE(own->EnsureCalculated(true));
    own->SetReference(object->GetId());
    EXPECT_EQ(own->GetReferencedData(), nullptr);

    row(0)->User()->SetUserValue(6.0);
    row(0)->Result()->SetSelectedIndex(1);
    own->SetReference(row(0)->GetId());
    EXPECT_EQ(own->GetFloat(), 6.0);
    // Reset drops the value but not the reference, so a forced calculation fetches 6.0 again.
    own->Reset();
    EXPECT_EQ(own->GetResultValue(), quarn::NoValueDouble);
    EXPECT_TRUE(own->EnsureCalculated(true));
    EXPECT_EQ(own->GetFloat(), 6.0);

    struct Probe : TTestRow {
        using TTestRow::TTestRow;
        bool Change(int kind, int detail, TBaseIdRefObject* sender) override
        {
            ++changes;
            return TTestRow::Change(kind, detail, sender);
        }
        int changes = 0;
    };
    Probe probe(nullptr, false);
    calc::TByUserColumn column(&probe, QStringLiteral("d"));
    // Clearing a reference that was not set reports nothing. Setting a value reports each time,
    // even when the same 1.0 is set twice, as the count of 2 shows.
    column.ClearReference();
    EXPECT_EQ(probe.changes, 0);
    column.SetUserValue(1.0);
    column.SetUserValue(1.0);
    EXPECT_EQ(probe.changes, 2);
}

// A direct value taken from another row follows that row's adopted value at
// once, and so does the adopted value of the row that takes it: from a row
// of the same data set, through a second row that takes the first one's,
// and into the same layer of another data set.
TEST_F(RowTest, DirectValuesTakenFromAnotherRowFollowIt)
{
    TTestObject* other = AddObject(sheet, AddGroup(QStringLiteral("B")), {l1, l2, l3});
    row(0)->User()->SetUserValue(6.0);
    row(0)->Result()->SetSelectedIndex(1);
    row(1)->User()->SetReference(row(0)->GetId());
    row(1)->Result()->SetSelectedIndex(1);
    row(2)->User()->SetReference(row(1)->GetId());
    row(2)->Result()->SetSelectedIndex(1);
    // Refers to the whole data set, so the layer L3 leads to row(2), which itself takes from
    // row(1) and that from row(0). A change at the start has to pass through three steps to get
    // here.
    other->GetRow(2)->User()->SetReference(object->GetId());
    other->GetRow(2)->Result()->SetSelectedIndex(1);
    struct Case {
        const char* name;
        std::function<void()> change;
        double expected;
    };
    // The cases build on one another and must stay in this order: "back to the direct value"
    // expects 9.0 only because an earlier case typed it. Method 0 has no value here, so selecting
    // it must empty the takers too.
    const Case cases[] = {
        {"taken over", [] {}, 6.0},
        {"a typed value", [&] { row(0)->User()->SetUserValue(9.0); }, 9.0},
        {"a method without value", [&] { row(0)->Result()->SetSelectedIndex(0); }, quarn::NoValueDouble},
        {"back to the direct value", [&] { row(0)->Result()->SetSelectedIndex(1); }, 9.0},
        {"the value cleared", [&] { row(0)->User()->SetUserValue(quarn::NoValueDouble); }, quarn::NoValueDouble},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Only row(0) was touched and nothing is recalculated by hand, so the takers can be right
        // only if the change was passed on to them.
        for (TTestRow* taker : {row(1), row(2), other->GetRow(2)}) {
            if (quarn::IsNoValueDouble(c.expected)) {
                EXPECT_TRUE(quarn::IsNoValueDouble(taker->User()->GetFloat()));
                EXPECT_TRUE(quarn::IsNoValueDouble(taker->Result()->GetFloat()));
            } else {
                EXPECT_DOUBLE_EQ(taker->User()->GetFloat(), c.expected);
                EXPECT_DOUBLE_EQ(taker->Result()->GetFloat(), c.expected);
            }
        }
    }
}
