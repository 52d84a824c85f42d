// Kind table, kind parameter, window hooks, the sheet's XML form, its object
// order and its data-set, site and layer reactions.

#include "Calctestsupport.h"

#include "dataio/Zipfileio.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"

using namespace calctest;

namespace {

// Reads a sheet element directly, with the id registry in loading mode (an
// object that got its id at construction refuses a stored id).
std::shared_ptr<TTestCalc> ReadSheet(const QString& text, bool* ok = nullptr)
{
    quarn::TXmlData xml;
    quarn::TXmlNode* element = ParseElement(text, xml);
    TIdManager* ids = GetCurrentIdManager();
    ids->SetLoading(true);
    // The kind 1 passed here is just a starting value that LoadSheet replaces: a type element that
    // is missing, empty or 未定義 turns it into -1, as the edge case test below shows.
    auto sheet = std::make_shared<TTestCalc>(1);
    const bool read = element && sheet->LoadSheet(element);
    ids->EndLoading();
    ids->SetLoading(false);
    if (ok)
        *ok = read;
    // The sheet is returned after a failed load as well, so a caller can check how far it got.
    // With a missing calc_objects element, for example, ok is false while the kind is already 1.
    return sheet;
}

} // namespace

class KindTest : public CalcTest {};

TEST_F(KindTest, TableNamesAndCodes)
{
    calc::TCalcKindTable table;
    ASSERT_EQ(table.GetEntries().size(), 12u);
    int32_t kind = 0;
    EXPECT_TRUE(calc::CalcKindFromName(table, QStringLiteral("補助表"), kind));
    EXPECT_EQ(kind, 100);
    // A trailing space is enough to miss, since the name is compared as it stands. A miss also
    // overwrites the output with -1, so the 100 from the lookup before does not survive as a stale
    // result.
    EXPECT_FALSE(calc::CalcKindFromName(table, QStringLiteral("代表N値 "), kind));
    EXPECT_EQ(kind, -1);
    EXPECT_FALSE(calc::CalcKindFromName(table, QString(), kind));
    EXPECT_EQ(calc::CalcKindName(101), QStringLiteral("上載圧"));
    EXPECT_EQ(calc::CalcKindName(0), QStringLiteral("未定義"));
    // The two sevens show that the list methods replace the vector's content and do not append:
    // after the first call the front is 1, and the second call on the same vector leaves just 101.
    // Kind 100 has a name in the table but is not listed as auxiliary.
    std::vector<int32_t> kinds{7, 7};
    EXPECT_EQ(table.ListMainCalcKinds(kinds), 10);
    EXPECT_EQ(kinds.front(), 1);
    EXPECT_EQ(kinds.back(), 10);
    EXPECT_EQ(table.ListAuxiliaryCalcKinds(kinds), 1);
    EXPECT_EQ(kinds, std::vector<int32_t>{101});
    EXPECT_EQ(calc::CalcDisplayName(6), QStringLiteral("変形係数E0"));
}

TEST_F(KindTest, KindParameterReadsUnknownAsMinusOne)
{
    struct Row {
        const char* name;
        QString xml;
        bool demanded;
        bool ok;
        int32_t kind;
    };
    const Row rows[] = {
        {"named", QStringLiteral("<p><type>上載圧</type></p>"), false, true, 101},
        {"undefined", QStringLiteral("<p><type>未定義</type></p>"), false, true, -1},
        {"empty", QStringLiteral("<p><type></type></p>"), false, true, -1},
        {"missing", QStringLiteral("<p/>"), false, true, -1},
        {"missing demanded", QStringLiteral("<p/>"), true, false, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        quarn::TXmlData xml;
        quarn::TXmlNode* element = ParseElement(row.xml, xml);
        // The default of 1 differs from the expected value of each row, so a Load that left the
        // parameter untouched would be noticed. A missing element also sets -1, and it fails the
        // load just when the element is demanded.
        calc::TDefinedCalcParam param(QStringLiteral("type"), 1);
        EXPECT_EQ(param.Load(element, row.demanded), row.ok);
        EXPECT_EQ(param.GetValue(), row.kind);
    }
    // A number without a name is still saved, as 未定義, and the save succeeds. By the row
    // "undefined" above it would be read back as -1, so 11 does not survive a round trip.
    calc::TDefinedCalcParam eleven(QStringLiteral("type"), 11);
    quarn::TXmlData xml;
    ASSERT_TRUE(eleven.Save(xml.GetRoot()));
    EXPECT_EQ(xml.GetRoot()->FindChild(QStringLiteral("type"))->text, QStringLiteral("未定義"));
}

TEST_F(KindTest, DataClassReadsOnlyItsTwoNames)
{
    quarn::param::TBasicSetParam<calc::ecDataClass> param(QStringLiteral("data_class"), calc::ecDataClass::organize);
    for (const auto& [text, ok] : std::vector<std::pair<QString, bool>>{
             {QStringLiteral("calc"), true}, {QStringLiteral("Calc"), false}, {QString(), false}}) {
        quarn::TXmlData xml;
        xml.GetRoot()->AddTextChild(QStringLiteral("data_class"), text);
        param = calc::ecDataClass::organize;
        EXPECT_EQ(param.Load(xml.GetRoot(), false), ok) << text.toStdString();
    }
    // Unlike the kind parameter, this one refuses to save a value outside its names: it returns
    // false and adds no child, so no half-written element is left behind.
    param = static_cast<calc::ecDataClass>(2);
    quarn::TXmlData xml;
    EXPECT_FALSE(param.Save(xml.GetRoot()));
    EXPECT_EQ(xml.GetRoot()->GetCount(), 0);
}

TEST_F(KindTest, FactoryGivesEmptyHoldersWithoutMaker)
{
    EXPECT_TRUE(calc::CreateCalc(1));
    EXPECT_FALSE(calc::CreateCalc(100));
    EXPECT_FALSE(calc::CreateCalc(-1));
    EXPECT_FALSE(calc::CreateCalc(5));
}

TEST_F(KindTest, WindowHooksDispatchByKind)
{
    // Registrations are made through free functions and outlive a single test. Registering empty
    // functions takes a hook out again, which gives a known start whatever ran before;
    // HasCalcDialog(1) is then false.
    for (int32_t kind : {1, 2, 101})
        calc::RegisterCalcDialog(kind, {}, {});
    TTestCalc* sheet = Sheet(1);
    EXPECT_FALSE(calc::HasCalcDialog(1));
    EXPECT_FALSE(calc::ShowCalcDialog(nullptr, sheet));

    QObject owner;
    QObject* seenOwner = nullptr;
    calc::TBasicCalc* seenSheet = nullptr;
    std::vector<std::string> texts;
    // Both lambdas hold references to locals of this test. The empty registration at the end of
    // the test has to stay, or a later call for kind 1 would run them on variables that no longer
    // exist.
    calc::RegisterCalcDialog(
        1,
        [&](QObject* o, calc::TBasicCalc* s) {
            seenOwner = o;
            seenSheet = s;
            return false;
        },
        [&](const QString& text) { texts.push_back(text.toStdString()); });
    EXPECT_TRUE(calc::HasCalcDialog(1));
    EXPECT_FALSE(calc::ShowCalcDialog(&owner, sheet));
    EXPECT_EQ(seenOwner, &owner);
    EXPECT_EQ(seenSheet, sheet);
    calc::NotifyCalcDialog(sheet, QStringLiteral("x"));
    TTestCalc* other = Sheet(2);
    calc::NotifyCalcDialog(other, QStringLiteral("y"));
    // The hook is looked up by the kind the sheet has at the moment of the call. After the change
    // to -1 and then to 100 the same sheet no longer reaches the hook of kind 1, so "x" stays the
    // one text heard; "y" went to kind 2, which has no hook.
    sheet->SetKind(-1);
    calc::NotifyCalcDialog(sheet, QStringLiteral("z"));
    sheet->SetKind(100);
    calc::NotifyCalcDialog(sheet, QStringLiteral("z"));
    EXPECT_FALSE(calc::ShowCalcDialog(&owner, sheet));
    EXPECT_EQ(texts, std::vector<std::string>{"x"});
    calc::RegisterCalcDialog(1, {}, {});
}

class SheetTest : public CalcTest {};

TEST_F(SheetTest, WritesItsChildrenInOrderAndReadsBack)
{
    TTestCalc* sheet = Sheet(1);
    sheet->SetAccuracy(3);
    TLayer* a = Layer(QStringLiteral("A"));
    AddObject(sheet, WholeGroup(), {a});
    quarn::TXmlData xml;
    ASSERT_TRUE(sheet->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
    ASSERT_EQ(element->name, QStringLiteral("representive_n_value"));
    QStringList names;
    for (int i = 0; i < element->GetCount(); ++i)
        names << element->GetChild(i)->name;
    EXPECT_EQ(names, (QStringList{"id", "tag", "calc_name", "name", "unit", "type", "calc_objects", "accuracy"}));
    EXPECT_EQ(element->FindChild(QStringLiteral("tag"))->text, QStringLiteral("calc_root"));
    EXPECT_EQ(element->FindChild(QStringLiteral("type"))->text, QStringLiteral("代表N値"));
    EXPECT_TRUE(element->FindChild(QStringLiteral("unit"))->text.isEmpty());
    const QString text = ElementText(element);

    calcs()->Clear();
    bool ok = false;
    auto read = ReadSheet(text, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(read->GetAccuracy(), 3);
    EXPECT_EQ(read->GetObjectCount(), 1);
    // Reading restores the accuracy and the object without marking the sheet as modified. Saving
    // the read sheet must then give exactly the text it was read from.
    EXPECT_FALSE(read->IsModified());
    quarn::TXmlData again;
    ASSERT_TRUE(read->Save(again.GetRoot()));
    EXPECT_EQ(ElementText(again.GetRoot()->GetChild(0)), text);
}

TEST_F(SheetTest, TypeAndObjectListEdgeCases)
{
    const QString head = QStringLiteral("<representive_n_value><id>900</id><tag>calc_root</tag>"
                                        "<calc_name>代表N値</calc_name><name>代表N値</name><unit/>");
    struct Row {
        const char* name;
        QString body;
        bool ok;
        int32_t kind;
        int objects;
    };
    const Row rows[] = {
        {"undefined type", QStringLiteral("<type>未定義</type><calc_objects/>"), true, -1, 0},
        {"empty type", QStringLiteral("<type/><calc_objects/>"), true, -1, 0},
        {"missing type", QStringLiteral("<calc_objects/>"), true, -1, 0},
        {"no calc_objects", QStringLiteral("<type>代表N値</type>"), false, 1, 0},
        {"object without group",
         QStringLiteral("<type>代表N値</type><calc_objects><test_object><id>901</id><tag>obj</tag>"
                        "</test_object></calc_objects>"),
         true, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calcs()->Clear();
        bool ok = false;
        auto sheet = ReadSheet(head + row.body + QStringLiteral("</representive_n_value>"), &ok);
        EXPECT_EQ(ok, row.ok);
        EXPECT_EQ(sheet->GetKind(), row.kind);
        // An object that names no data set costs just itself: the load succeeds and the count
        // stays 0. A missing calc_objects element, in contrast, fails the whole load, while an
        // empty one is accepted.
        EXPECT_EQ(sheet->GetObjectCount(), row.objects);
    }
}

TEST_F(SheetTest, ObjectsFollowTheDataSetOrder)
{
    TTestCalc* sheet = Sheet(1);
    group::TGroup* first = AddGroup(QStringLiteral("one"));
    group::TGroup* second = AddGroup(QStringLiteral("two"));
    TTestObject* none = AddObject(sheet, nullptr, {});
    auto stray = std::make_shared<TTestObject>(sheet);
    // This id belongs to no known group. The object is accepted all the same and sorts behind
    // those with a known group and before the one without any: added as none, stray, b, a, whole,
    // they end up as whole, a, b, stray, none.
    stray->SetGroup(second->GetId() + 1000);
    sheet->AddObject(stray);
    TTestObject* b = AddObject(sheet, second, {});
    TTestObject* a = AddObject(sheet, first, {});
    TTestObject* whole = AddObject(sheet, WholeGroup(), {});
    ASSERT_EQ(sheet->GetObjectCount(), 5);
    EXPECT_EQ(sheet->GetObject(0), whole);
    EXPECT_EQ(sheet->GetObject(1), a);
    EXPECT_EQ(sheet->GetObject(2), b);
    EXPECT_EQ(sheet->GetObject(3), stray.get());
    EXPECT_EQ(sheet->GetObject(4), none);
    EXPECT_EQ(sheet->GetObject(5), nullptr);
    EXPECT_EQ(sheet->GetObject(-1), nullptr);

    // The group already has an object in the sheet, so this one is not added and the count stays
    // at five.
    AddObject(sheet, first, {});
    EXPECT_EQ(sheet->GetObjectCount(), 5);
    sheet->RemoveObjectAt(7);
    sheet->RemoveObjectAt(-1);
    EXPECT_EQ(sheet->GetObjectCount(), 5);
}

TEST_F(SheetTest, MarksAndDroppedDataSets)
{
    TTestCalc* sheet = Sheet(1);
    group::TGroup* second = AddGroup(QStringLiteral("two"));
    group::TGroup* third = AddGroup(QStringLiteral("three"));
    (void)second;
    AddObject(sheet, WholeGroup(), {});
    TTestObject* kept = AddObject(sheet, third, {});
    std::vector<int> marks;
    sheet->MarkGroupsWithObjects(marks);
    EXPECT_EQ(marks, (std::vector<int>{1, 0, 1}));
    // There is one entry for each old data set position: its new position, or -1 when it is
    // dropped. The whole data set at 0 goes and takes its object along, while "three" moves from 2
    // to 1 and keeps its object.
    sheet->RemoveObjectsOfDroppedGroups({-1, 0, 1});
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    EXPECT_EQ(sheet->GetObject(0), kept);
}

TEST_F(SheetTest, DataSetSiteAndLayerReactions)
{
    TTestCalc* sheet = Sheet(1);
    group::TGroup* other = AddGroup(QStringLiteral("two"));
    TLayer* a = Layer(QStringLiteral("A"));
    AddObject(sheet, WholeGroup(), {a});
    AddObject(sheet, other, {a});
    document()->SetModified(false);
    sheet->SetModified(false);

    // Code 4 leaves the group's object in place and reports nothing, and code 3 with an unknown id
    // finds nothing to remove. With 3 and the real id the object goes, and then the change record,
    // both modified flags and the window call follow.
    sheet->OnGroupChanged(4, other->GetId());
    EXPECT_EQ(sheet->GetObjectCount(), 2);
    EXPECT_TRUE(sheet->changes.empty());
    sheet->OnGroupChanged(3, other->GetId() + 500);
    EXPECT_TRUE(sheet->changes.empty());

    sheet->OnGroupChanged(3, other->GetId());
    EXPECT_EQ(sheet->GetObjectCount(), 1);
    EXPECT_EQ(sheet->changes, std::vector<std::string>{"3,6"});
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(windowCalls(), std::vector<std::string>{"1:group"});

    // Two objects: the design-error box twice, no change.
    AddObject(sheet, other, {a});
    sheet->changes.clear();
    messages().clear();
    sheet->OnLayerChanged(3, a->GetId());
    ASSERT_EQ(messages().calls().size(), 2u);
    EXPECT_EQ(messages().calls()[0].text,
              QStringLiteral("TIdReference経由で削除メッセージが通るはずなので、削除時にここを通るのは設計ミス"));
    EXPECT_TRUE(messages().calls()[0].caption.isEmpty());
    EXPECT_TRUE(sheet->changes.empty());

    sheet->RecalculateAll();
    EXPECT_FALSE(sheet->IsModified());
}

namespace {

// An object with the framework's own reactions (no kind override).
class PlainObject : public calc::TSelectCalcObject {
public:
    explicit PlainObject(calc::TBasicCalc* parent)
        : TSelectCalcObject(parent, QStringLiteral("plain"), QStringLiteral("p"))
    {
    }
    bool BuildColumnNames() override { return true; }
    int GetDataCount() const override { return static_cast<int>(rows.size()); }
    calc::TBasicCalcData* GetData(int i) const override
    {
        return i >= 0 && i < GetDataCount() ? rows[static_cast<size_t>(i)].get() : nullptr;
    }
    std::shared_ptr<calc::TBasicCalcObject> Clone(calc::TBasicCalc* parent) const override
    {
        // The copy starts without rows, and RebuildDatas does nothing, so the rows are exactly
        // those the test puts in. Whatever changes in them has to come from the base class or from
        // the row itself.
        return std::make_shared<PlainObject>(parent);
    }
    void RebuildDatas() override {}
    void Recalculate() override {}
    std::vector<std::shared_ptr<TTestRow>> rows;
};

} // namespace

TEST_F(SheetTest, TheBaseObjectPassesEveryReportOnAndFollowsItsSites)
{
    TTestCalc* sheet = Sheet(1);
    group::TGroup* other = AddGroup(QStringLiteral("B"));
    TSite* inOther = AddSite(QStringLiteral("B-1"));
    other->AddSite(inOther->GetId());
    TLayer* a = Layer(QStringLiteral("A"));
    group::TGroup* own = AddGroup(QStringLiteral("C"));
    auto object = std::make_shared<PlainObject>(sheet);
    object->SetGroup(own->GetId());
    auto row = std::make_shared<TTestRow>(object.get(), true);
    row->SetLayer(a->GetId());
    row->Mean()->SetSource(QStringLiteral("A1203"), QStringLiteral("water_content"));
    object->rows.push_back(row);
    PlainObject* raw = object.get();
    sheet->AddObject(object);

    // (3, 1) from a data set reaches the sheet as (2, 2).
    sheet->changes.clear();
    raw->OnChange(3, 1, other);
    EXPECT_EQ(sheet->changes, std::vector<std::string>{"2,2"});
    // Only Change swallows it.
    sheet->changes.clear();
    raw->Change(3, 1, other);
    EXPECT_TRUE(sheet->changes.empty());

    TSite* inWhole = AddSite(QStringLiteral("W-1"));
    own->AddSite(inWhole->GetId());
    AddWaterContent(inWhole, a, QStringLiteral("25.0"));
    // The site belongs to group B and the object is bound to C, so the change is not its concern
    // and the row gathers nothing, although a water content value is available by now.
    EXPECT_FALSE(raw->OnSiteChanged(2, inOther->GetId()));
    EXPECT_EQ(row->Mean()->GetSourceCount(), 0);
    // NoValueInt in place of a site id names no particular site, so the membership check does not
    // turn the change away. The row then finds one value in its group, and the mean of that one
    // value is 25.0.
    EXPECT_TRUE(raw->OnSiteChanged(2, quarn::NoValueInt));
    EXPECT_EQ(row->Mean()->GetSourceCount(), 1);
    EXPECT_EQ(row->GetResult(), 25.0);
}

TEST_F(SheetTest, AProjectWithoutItsCalculationListDoesNotOpen)
{
    const QString path = tempPath(QStringLiteral("p.gxr"));
    Sheet(1);
    ASSERT_TRUE(document()->SaveToFile(path));
    {
        quarn::TZipFileIo zip;
        ASSERT_TRUE(zip.Open(path, 0));
        ASSERT_TRUE(zip.DeleteEntry(QStringLiteral("calc/_calc_list.xml")));
        ASSERT_TRUE(zip.Save(path, false));
        zip.Close(true);
    }
    document()->Clear();
    // A new sheet of kind 2 marks the document before the failing open. That it is still the one
    // sheet afterwards shows that a refused file leaves the current calculations in place.
    Sheet(2);
    EXPECT_FALSE(document()->Open(path));
    ASSERT_EQ(calcs()->GetCalcCount(), 1);
    EXPECT_EQ(calcs()->GetCalc(0)->GetKind(), 2);
}
