/*
 * Pins down the JSON item tree through its public interface: a test builds items on the stack or
 * adds members to a container, then reads them back by index, by key or through the As
 * conversions. Reading an item directly and reading it by key from its parent follow different
 * rules, above all for containers and absent keys, so both routes are checked. Members are
 * expected to point back at the container they were added to. The message test shares a recording
 * message service and clears it before each count.
 */
#include "dataio/Jsonitem.h"

#include "common/Testsupport.h"
#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"
#include "values/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quarn;

namespace {

// Compared with the recorded message character by character, so a change of wording in the array
// code has to be made here too.
const QString arrayKeyMessage = QStringLiteral("JsonArrayの子オブジェクトはKeyを設定できません");

} // namespace

TEST(JsonItem, KindCodesTellContainersFromScalars)
{
    const TJsonArray array;
    const TJsonObject object;
    const TJsonString text;
    const TJsonInteger integer;
    const TJsonFloat real;
    const TJsonBoolean boolean;
    const struct {
        const TBasicJsonObject* item;
        int32_t kind;
        bool isValue;
    } cases[] = {
        {&array, 1, false},  {&object, 2, false}, {&text, 8, true},
        {&integer, 9, true}, {&real, 10, true},   {&boolean, 11, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.item->kind, c.kind);
        EXPECT_EQ(c.item->isValue, c.isValue) << c.kind;
        // Bit 8 separates the two groups: 1 and 2 have it clear, while 8, 9, 10 and 11 have it
        // set. A new scalar kind without that bit would count as a container here.
        EXPECT_EQ(c.item->IsContainer(), (c.kind & 8) == 0) << c.kind;
        EXPECT_EQ(c.item->parent, nullptr);
        EXPECT_TRUE(c.item->key.isEmpty());
    }
}

TEST(JsonItem, MembersKeepOrderAndDuplicatesAndLookUpsTakeTheFirst)
{
    TJsonObject root;
    EXPECT_TRUE(root.AddInteger(QStringLiteral("a"), 1));
    EXPECT_TRUE(root.AddString(QStringLiteral("b"), QStringLiteral("x")));
    EXPECT_TRUE(root.AddInteger(QStringLiteral("a"), 2));
    // A null key is accepted and stored like another, which is why the lookup by a null key
    // further down finds this member at index 3.
    EXPECT_TRUE(root.AddString(QString(), QStringLiteral("unnamed")));
    // Stops the test here on a wrong count, since the lines below dereference items by index.
    ASSERT_EQ(root.GetCount(), 4);
    EXPECT_EQ(root.GetItem(0)->AsInteger(), 1);
    EXPECT_EQ(root.GetItem(2)->AsInteger(), 2);
    EXPECT_EQ(root.FindByName(QStringLiteral("a")), root.GetItem(0));
    // The second "a" holds 2, so a lookup that took the last duplicate would give 2 here.
    EXPECT_EQ(root.GetInteger(QStringLiteral("a"), 0), 1);
    EXPECT_EQ(root.FindByName(QString()), root.GetItem(3));
    EXPECT_EQ(root.FindByName(QStringLiteral("A")), nullptr);  // case-sensitive
    EXPECT_EQ(root.FindByName(QStringLiteral(" a")), nullptr); // not trimmed
    for (int i = 0; i < root.GetCount(); ++i)
        EXPECT_EQ(root.GetItem(i)->parent, &root);
}

TEST(JsonItem, KeyedItemInAnArrayLosesItsKeyAfterOneMessage)
{
    auto& messages = pelorum::test::messages();
    messages.clear();
    TJsonArray array;
    // The add still succeeds: the item is kept with its value, and just the key is dropped.
    EXPECT_TRUE(array.AddString(QStringLiteral("x"), QStringLiteral("y")));
    ASSERT_EQ(array.GetCount(), 1);
    EXPECT_TRUE(array.GetItem(0)->key.isEmpty());
    EXPECT_EQ(array.GetItem(0)->AsText(), QStringLiteral("y"));
    EXPECT_EQ(messages.messages(), QStringList{arrayKeyMessage});
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].caption.isEmpty());

    // Starts a new count, so the check below sees only what the three adds without a key cause.
    messages.clear();
    TJsonObject* first = array.AddUnnamedObject();
    TJsonObject* second = array.AddObject(QString());
    EXPECT_TRUE(array.AddInteger(QString(), 3));
    EXPECT_TRUE(messages.calls().empty());
    // The string added earlier holds index 0, so the two objects follow at 1 and 2. Asked for an
    // object at index 0, the array answers null instead of casting the string.
    EXPECT_EQ(array.GetItemObject(1), first);
    EXPECT_EQ(array.GetItemObject(2), second);
    EXPECT_EQ(array.GetItemObject(0), nullptr);
    EXPECT_EQ(first->parent, &array);
}

TEST(JsonItem, ByKeyGettersConvertWhateverScalarTheyFind)
{
    TJsonObject o;
    o.AddString(QStringLiteral("text12"), QStringLiteral("12"));
    o.AddString(QStringLiteral("abc"), QStringLiteral("abc"));
    o.AddString(QStringLiteral("real"), QStringLiteral("1.5"));
    o.AddInteger(QStringLiteral("int5"), 5);
    // NoValueInt is an ordinary stored number, -2147483640, as the text and float checks below
    // show.
    o.AddInteger(QStringLiteral("intNone"), NoValueInt);
    o.AddInteger(QStringLiteral("minus"), -1);
    o.AddInteger(QStringLiteral("zero"), 0);
    o.AddFloat(QStringLiteral("f25"), 2.5);
    o.AddFloat(QStringLiteral("fNone"), NoValueDouble);
    o.AddBoolean(QStringLiteral("yes"), true);
    o.AddBoolean(QStringLiteral("no"), false);

    EXPECT_EQ(o.GetInteger(QStringLiteral("text12"), 0), 12);
    EXPECT_EQ(o.GetInteger(QStringLiteral("missing"), 7), 7);
    EXPECT_EQ(o.GetInteger(QStringLiteral("abc"), 7), NoValueInt); // present: no default
    EXPECT_EQ(o.GetFloat(QStringLiteral("real"), 0.0), 1.5);
    EXPECT_EQ(o.GetFloat(QStringLiteral("abc"), 9.0), NoValueDouble);
    EXPECT_EQ(o.GetString(QStringLiteral("int5"), QString()), QStringLiteral("5"));
    EXPECT_EQ(o.GetString(QStringLiteral("minus"), QString()), QStringLiteral("-1"));
    EXPECT_EQ(o.GetString(QStringLiteral("intNone"), QString()), QStringLiteral("-2147483640"));
    // The integer marker is widened as a plain number and does not turn into NoValueDouble.
    EXPECT_EQ(o.GetFloat(QStringLiteral("intNone"), 0.0), -2147483640.0);
    EXPECT_EQ(o.GetString(QStringLiteral("f25"), QString()), QStringLiteral("2.5"));
    // The float marker becomes empty text, unlike the integer marker, which is written out in
    // digits. The default "d" stays unused because the member exists.
    EXPECT_EQ(o.GetString(QStringLiteral("fNone"), QStringLiteral("d")), QString());
    EXPECT_EQ(o.GetString(QStringLiteral("yes"), QString()), QStringLiteral("true"));
    EXPECT_EQ(o.GetString(QStringLiteral("no"), QString()), QStringLiteral("false"));
    EXPECT_EQ(o.GetInteger(QStringLiteral("yes"), 0), 1);
    EXPECT_EQ(o.GetFloat(QStringLiteral("no"), 5.0), 0.0);
    // In these three checks the default is the opposite of the expected result, so falling back to
    // it would fail the test. Any nonzero number counts as true, including -1.
    EXPECT_FALSE(o.GetBoolean(QStringLiteral("zero"), true));
    EXPECT_TRUE(o.GetBoolean(QStringLiteral("minus"), false));
    EXPECT_TRUE(o.GetBoolean(QStringLiteral("f25"), false));
    EXPECT_TRUE(o.GetBoolean(QStringLiteral("missing"), true));
}

TEST(JsonItem, TextToBooleanIsExactlyTrueInAnyCase)
{
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"true", true}, {"TRUE", true}, {"True", true}, {" true", false},
        {"1", false},   {"yes", false}, {"", false},    {"true ", false},
    };
    for (const auto& c : cases) {
        TJsonString item;
        item.SetText(QString::fromUtf8(c.text));
        // The quotes make leading and trailing spaces visible when a case fails.
        EXPECT_EQ(item.AsBoolean(), c.expected) << '"' << c.text << '"';
    }
}

// The range check has to apply to the truncated value: 2147483647.9 lies above the largest int32_t
// but truncates to 2147483647, which fits. Likewise -2147483648.5 gives the smallest int32_t,
// which differs from NoValueInt.
TEST(JsonItem, RealToIntegerTruncatesAndNeverOverflows)
{
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483647.9, 2147483647},
        {-2147483648.5, std::numeric_limits<int32_t>::min()},
        // Beyond the range or no number at all: the no-value integer rather
        // than an undefined conversion.
        {3e9, NoValueInt},
        {-1e300, NoValueInt},
        {std::numeric_limits<double>::quiet_NaN(), NoValueInt},
        {std::numeric_limits<double>::infinity(), NoValueInt},
    };
    for (const auto& c : cases) {
        TJsonFloat item;
        item.SetValue(c.value);
        EXPECT_EQ(item.AsInteger(), c.expected) << c.value;
    }
    TJsonFloat nan;
    nan.SetValue(std::numeric_limits<double>::quiet_NaN());
    // NaN compares unequal to zero, so it counts as true although its integer form is the no-value
    // marker.
    EXPECT_TRUE(nan.AsBoolean());
}

TEST(JsonItem, ContainersHaveNoScalarValue)
{
    TJsonObject o;
    TJsonObject* inner = o.AddObject(QStringLiteral("inner"));
    inner->AddInteger(QStringLiteral("n"), 1);
    // Built on its own with its key given to the constructor, then moved into the parent. The
    // local pointer is empty after that, so the list is reached by key from there on.
    auto list = std::make_unique<TJsonArray>(QStringLiteral("list"));
    list->AddInteger(QString(), 4);
    o.Add(std::move(list));

    // The conversions called on a container itself throw, even for one with a single member.
    EXPECT_THROW(inner->AsText(), EQuarnError);
    EXPECT_THROW(o.GetArray(QStringLiteral("list"))->AsInteger(), EQuarnError);
    EXPECT_THROW(o.AsFloat(), EQuarnError);
    EXPECT_THROW(o.AsBoolean(), EQuarnError);

    // Asked by key, a nested member gives the caller's default.
    EXPECT_EQ(o.GetString(QStringLiteral("inner"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(o.GetInteger(QStringLiteral("list"), 42), 42);
    EXPECT_EQ(o.GetFloat(QStringLiteral("inner"), 1.25), 1.25);
    EXPECT_TRUE(o.GetBoolean(QStringLiteral("list"), true));

    // The typed getters answer null when the key exists but holds the other kind of container.
    EXPECT_EQ(o.GetObject(QStringLiteral("list")), nullptr);
    ASSERT_NE(o.GetArray(QStringLiteral("list")), nullptr);
    EXPECT_EQ(o.GetArray(QStringLiteral("list"))->GetCount(), 1);
    EXPECT_EQ(o.GetObject(QStringLiteral("inner")), inner);
    EXPECT_EQ(o.GetArray(QStringLiteral("inner")), nullptr);
    EXPECT_EQ(inner->parent, &o);
}

TEST(JsonItem, AttachedChildIsSharedAndTakesTheLastParent)
{
    auto shared = std::make_shared<TJsonObject>(QStringLiteral("shared"));
    shared->AddInteger(QStringLiteral("n"), 1);
    TJsonObject first;
    TJsonObject second;
    EXPECT_TRUE(first.AttachChild(shared));
    EXPECT_TRUE(second.AttachChild(shared));
    EXPECT_EQ(first.GetObject(QStringLiteral("shared")), shared.get());
    EXPECT_EQ(second.GetObject(QStringLiteral("shared")), shared.get());
    // An item has one parent field, so the second attach overwrites the first. The first container
    // still lists the child, hence parent alone does not tell every container that holds it.
    EXPECT_EQ(shared->parent, &second);
    // One reference is the local variable and one belongs to each container, so attaching shares
    // the object and makes no copy.
    EXPECT_EQ(shared.use_count(), 3);
    EXPECT_FALSE(first.AttachChild(nullptr));
    EXPECT_FALSE(first.Add(nullptr));
}
