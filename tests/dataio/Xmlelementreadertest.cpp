/*
 * Checks how TXmlElementReader finds, steps through and converts the children of one XML element.
 * The position in the child list is a cursor kept in the TXmlNode, while the current child, the
 * name looked up and the outcome of the last look-up are kept in the reader, so two readers over
 * one node disturb each other. The look-up tests trace short child lists by hand, and TReaderModel
 * then replays the same rules beside a real reader for thousands of mixed steps. The conversion
 * tests put one text in a OneValue and compare what the getters return. Error lists and the
 * message box are shared by the whole program, so tests that read them clear them first.
 */
#include "dataio/Xmlelementreader.h"

#include "Xmltestutil.h"
#include "common/Testsupport.h"
#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "platform/Messageservice.h"
#include "platform/Textutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace quarn;
using pelorum::test::messagesOf;

namespace {

// An element with children named by the letters, each holding its letter
// and position as text ("a0", "b1", ...).
std::unique_ptr<TXmlNode> element(const char* name, const char* children)
{
    auto node = std::make_unique<TXmlNode>();
    node->name = QString::fromUtf8(name);
    int i = 0;
    // The position counts over the whole list, not per name: "aba" gives a0, b1, a2. The text
    // therefore tells which of two children with the same name a look-up landed on.
    for (const char* p = children; *p; ++p, ++i)
        node->AddTextChild(QString(QChar(*p)), QString(QChar(*p)) + QString::number(i));
    return node;
}

// A reader positioned on one child holding text.
struct OneValue {
    explicit OneValue(const QString& text)
    {
        node.name = QStringLiteral("e");
        node.AddTextChild(QStringLiteral("v"), text);
        // Makes the child current so that the getters have a text to convert. No Open is needed
        // before it.
        reader.ReadChild(QStringLiteral("v"));
    }
    // Must stay declared before reader, which is initialised with its address. The reader goes on
    // pointing at this member, so a OneValue has to be used in place, as the tests do with
    // temporaries, and not copied or moved.
    TXmlNode node;
    TXmlElementReader reader{&node};
};

} // namespace

TEST(XmlElementReader, OpenChecksNameAndChildren)
{
    auto& box = pelorum::test::messages();
    // Taken by reference, since the messages arrive in the shared box while the test runs.
    box.clear();
    ClearErrorLists();
    auto site = element("調査位置", "ab");
    TXmlElementReader reader(site.get());
    EXPECT_TRUE(reader.Open(QStringLiteral("調査位置")));
    EXPECT_TRUE(ErrorList().empty());
    // A wrong name makes Open return false and adds one entry to the error list, built from the
    // name that was asked for and not from the element's own name.
    EXPECT_FALSE(reader.Open(QStringLiteral("標題情報")));
    EXPECT_EQ(messagesOf(ErrorList()), QStringList{QStringLiteral("標題情報がありません")});

    // A reader over no element at all must still answer: Open fails and records its error,
    // look-ups find nothing, steps give null and the text is empty.
    TXmlElementReader none(nullptr);
    EXPECT_FALSE(none.Open(QStringLiteral("ボーリング情報")));
    EXPECT_FALSE(none.ReadChild(QStringLiteral("a")));
    EXPECT_EQ(none.NextChild(), nullptr);
    EXPECT_EQ(none.GetText(), QString());
    // The list now holds two errors, the one for 標題情報 and this one, so only the newest is
    // compared.
    EXPECT_EQ(ErrorList().back().message, QStringLiteral("ボーリング情報がありません"));

    TXmlNode empty;
    empty.name = QStringLiteral("コア");
    TXmlElementReader emptyReader(&empty);
    // The name matches here but the element has no children. Open fails for that too, yet reports
    // it through the message box instead of the error list.
    EXPECT_FALSE(emptyReader.Open(QStringLiteral("コア")));
    EXPECT_EQ(box.messages(), QStringList{QStringLiteral("コア中にデータが存在しません")});
    EXPECT_TRUE(reader.Close());
    box.clear();
    ClearErrorLists();
}

TEST(XmlElementReader, FindChildWalksOneNameAndRestarts)
{
    auto node = element("e", "aba");
    TXmlElementReader reader(node.get());
    ASSERT_TRUE(reader.Open(QStringLiteral("e")));
    // The first FindChild after Open searches from the start of the list. Repeating it with the
    // same name goes on from the cursor, so the two calls meet a0 and then a2, skipping b1.
    EXPECT_TRUE(reader.FindChild(QStringLiteral("a")));
    EXPECT_EQ(reader.GetText(), QStringLiteral("a0"));
    EXPECT_TRUE(reader.FindChild(QStringLiteral("a")));
    EXPECT_EQ(reader.GetText(), QStringLiteral("a2"));
    EXPECT_FALSE(reader.FindChild(QStringLiteral("a")));
    // Asked twice because a walk that has run out leaves the cursor on a2: the second call fails
    // in the same way and does not wrap round to a0.
    EXPECT_FALSE(reader.FindChild(QStringLiteral("a")));
    EXPECT_EQ(reader.GetText(), QStringLiteral("a2")); // a failed lookup keeps the current child

    // ReadChild finds a0 itself, and the FindChild after it searches from the start again instead
    // of going on to a2. Code that reads one child and then loops with FindChild thus still meets
    // the first one.
    EXPECT_TRUE(reader.ReadChild(QStringLiteral("a")));
    EXPECT_TRUE(reader.FindChild(QStringLiteral("a")));
    EXPECT_EQ(reader.GetText(), QStringLiteral("a0")); // ReadChild restarts the walk

    EXPECT_TRUE(reader.FindChild(QStringLiteral("b")));
    EXPECT_TRUE(reader.FindChild(QStringLiteral("a")));
    EXPECT_EQ(reader.GetText(), QStringLiteral("a0")); // another name restarts too

    // A failed lookup of another name resets the node's cursor while the
    // current name stays a, so the walk of a cannot go on.
    EXPECT_FALSE(reader.FindChild(QStringLiteral("c")));
    EXPECT_EQ(reader.GetCurrentName(), QStringLiteral("a"));
    // The name equals the current one, so this counts as walking on, but the cursor no longer
    // stands on a child and there is no sibling to look for. It fails although the element has two
    // children named a.
    EXPECT_FALSE(reader.FindChild(QStringLiteral("a")));
}

TEST(XmlElementReader, CurrentNameIsTheNameLookedUpWhateverTheWalkMeets)
{
    // A walk on by FindChild takes the next sibling named as the child under
    // the node's cursor; NextChild may have moved that cursor to a child of
    // another name. The current name, and what the reports say, stay the
    // name that was asked for.
    ClearErrorLists();
    auto node = element("e", "abab");
    TXmlElementReader reader(node.get());
    ASSERT_TRUE(reader.Open(QStringLiteral("e")));
    ASSERT_TRUE(reader.ReadChild(QStringLiteral("a")));
    ASSERT_TRUE(reader.FindChild(QStringLiteral("a")));
    EXPECT_EQ(reader.GetText(), QStringLiteral("a0"));
    // Moves the cursor from a0 to b1 but leaves the current name at a. The next FindChild for a
    // therefore counts as walking on and looks for a sibling of b1, which is b3.
    EXPECT_EQ(reader.NextChild()->text, QStringLiteral("b1"));
    ASSERT_TRUE(reader.FindChild(QStringLiteral("a")));
    EXPECT_EQ(reader.GetText(), QStringLiteral("b3")); // the sibling of the child under the cursor
    EXPECT_EQ(reader.GetCurrentName(), QStringLiteral("a"));
    // The report names a although the current child is b3, which shows that it uses the name
    // looked up and not the child's own.
    EXPECT_FALSE(reader.ReportRequired());

    // The name held is a copy: renaming the child found changes nothing.
    ASSERT_TRUE(reader.ReadChild(QStringLiteral("b")));
    reader.GetCurrent()->name = QStringLiteral("x");
    EXPECT_EQ(reader.GetCurrentName(), QStringLiteral("b"));
    EXPECT_FALSE(reader.ReportUndefined());
    EXPECT_EQ(messagesOf(ErrorList()), QStringList({QStringLiteral("aは必須です"),
                                                    QStringLiteral("このバージョンにおいてbは定義されていません")}));
    ClearErrorLists();

    // Names read from a file, and a current name that outlives its tree.
    TXmlElementReader* held = nullptr;
    {
        TXmlData document;
        ASSERT_TRUE(document.Parse(QStringLiteral("<r><調査名>県道</調査名><孔口標高>1</孔口標高></r>"), XmlEncodingUtf16Le));
        // GetRoot gives a node above the document element, so r has to be looked up as its child.
        TXmlNode* root = document.GetRoot()->FindChild(QStringLiteral("r"));
        ASSERT_NE(root, nullptr);
        held = new TXmlElementReader(root);
        ASSERT_TRUE(held->ReadChild(QStringLiteral("孔口標高")));
        EXPECT_EQ(held->CurrentText(), QStringLiteral("1"));
        EXPECT_EQ(held->GetCurrentName(), QStringLiteral("孔口標高"));
    }
    // The tree is gone by now, so the name is the one thing that may still be asked for. The
    // current child and the element pointer no longer refer to live nodes.
    EXPECT_EQ(held->GetCurrentName(), QStringLiteral("孔口標高"));
    delete held;
}

TEST(XmlElementReader, NextChildAfterOpenAndAfterAFailedLookup)
{
    auto node = element("e", "abc");
    TXmlElementReader reader(node.get());
    ASSERT_TRUE(reader.Open(QStringLiteral("e")));
    EXPECT_EQ(reader.NextChild()->text, QStringLiteral("a0"));
    EXPECT_EQ(reader.NextChild()->text, QStringLiteral("b1"));
    // The failure keeps b1 as the current child but puts the node's cursor back before the first
    // child. The next NextChild hands out b1 without moving, and the one after it starts over at
    // a0.
    EXPECT_FALSE(reader.ReadChild(QStringLiteral("x")));
    EXPECT_EQ(reader.NextChild()->text, QStringLiteral("b1")); // given back once, unmoved
    EXPECT_EQ(reader.NextChild()->text, QStringLiteral("a0")); // the failed lookup reset the cursor
    EXPECT_EQ(reader.NextChild()->text, QStringLiteral("b1"));
    EXPECT_EQ(reader.NextChild()->text, QStringLiteral("c2"));
    EXPECT_EQ(reader.NextChild(), nullptr);
    // Stepping past the last child leaves no current child. Unlike after a failed look-up, the
    // getters then fall back to an empty text or the caller's default.
    EXPECT_EQ(reader.GetText(), QString());
    EXPECT_EQ(reader.GetInt(7), 7);
}

namespace {

// The reader's rules written out plainly over the node's cursor rules.
struct TReaderModel {
    // Points to the child names in document order. It must be set before any look-up and the list
    // must outlive the model; copies of the model share it.
    const std::vector<QString>* names = nullptr;
    int cursor = -1; // the node's cursor: -1 for the end position
    // Separates the two meanings of cursor -1. When true, the next step goes to child 0; when
    // false, the cursor has run off the end and stays there until a reset.
    bool beforeFirst = true;
    int current = -1; // the current child, -1 for none
    // False only after a failed look-up. It makes the next step return the current child once
    // without moving the cursor.
    bool lastFound = true;
    QString currentName;
    // True when the next findChild has to search from the start even if the name is the current
    // one.
    bool fresh = true;

    void resetNode()
    {
        cursor = -1;
        beforeFirst = true;
    }
    void start()
    {
        resetNode();
        current = -1;
        lastFound = true;
        currentName.clear();
        fresh = true;
    }
    int first(const QString& name)
    {
        // Resets before searching, so a name that is not found leaves the cursor before the first
        // child and not where it was.
        resetNode();
        for (int i = 0; i < int(names->size()); ++i) {
            if ((*names)[size_t(i)] == name) {
                cursor = i;
                beforeFirst = false;
                return i;
            }
        }
        return -1;
    }
    int sibling()
    {
        if (cursor < 0)
            return -1;
        for (int i = cursor + 1; i < int(names->size()); ++i) {
            // Compares with the name of the child under the cursor, not with the name asked for.
            // With a, b, a, b and the cursor on 1, the result is 3 even when the caller asked for
            // a. If nothing matches, the cursor stays put.
            if ((*names)[size_t(i)] == (*names)[size_t(cursor)]) {
                cursor = i;
                return i;
            }
        }
        return -1;
    }
    bool found(int at, const QString& name, bool fromFirst)
    {
        if (at < 0) {
            // Only the flag changes on failure: the current child and its name stay as they were.
            lastFound = false;
            return false;
        }
        current = at;
        lastFound = true;
        // A walk on keeps the name it was started with, whatever child it meets.
        if (fromFirst)
            currentName = name;
        return true;
    }
    bool readChild(const QString& name)
    {
        const bool result = found(first(name), name, true);
        // Set even when the look-up failed, so the next findChild searches from the start in
        // either case.
        fresh = true;
        return result;
    }
    bool findChild(const QString& name)
    {
        // Walking on needs both an unbroken run of findChild calls and the name of the last
        // successful search from the start. A failed search for c leaves a as the current name, so
        // asking for c again starts over, while asking for a walks on from the reset cursor and
        // fails.
        const bool fromFirst = fresh || name != currentName;
        const bool result = found(fromFirst ? first(name) : sibling(), name, fromFirst);
        fresh = false;
        return result;
    }
    int nextChild()
    {
        if (!lastFound) {
            lastFound = true;
            return current;
        }
        // An empty list leaves beforeFirst set, so repeated steps give -1. Otherwise the cursor
        // moves by one, and passing the last child turns it into -1.
        if (beforeFirst) {
            if (!names->empty()) {
                cursor = 0;
                beforeFirst = false;
            }
        } else if (cursor >= 0 && ++cursor >= int(names->size())) {
            cursor = -1;
        }
        current = cursor;
        return current;
    }
};

int indexIn(const TXmlNode& node, const TXmlNode* child)
{
    // A null child matches no entry and gives -1, the model's value for no child, so results of
    // NextChild and GetCurrent can be compared with the model directly.
    for (int i = 0; i < node.GetCount(); ++i) {
        if (node.GetChild(i) == child)
            return i;
    }
    return -1;
}

} // namespace

// Long mixed sequences of look-ups in and out of document order, walks of a
// repeated name, steps, a second reader over the same element and a reset of
// the whole document between them give at every step what the plain rules
// give: the same result, the same current child and the same current name.
TEST(XmlElementReader, MixedLookUpsAndStepsFollowThePlainRules)
{
    TXmlData document;
    // Each text is the child's index in the list, which lets the loop compare GetText with the
    // model's index. The names repeat unevenly, and d, which is also asked for, does not occur.
    ASSERT_TRUE(document.Parse(QStringLiteral("<e><a>0</a><b>1</b><a>2</a><c>3</c><a>4</a><b>5</b></e>"),
                               XmlEncodingUtf8));
    TXmlNode* node = document.GetRoot()->FindChild(QStringLiteral("e"));
    ASSERT_NE(node, nullptr);
    std::vector<QString> names;
    for (int i = 0; i < node->GetCount(); ++i)
        names.push_back(node->GetChild(i)->name);
    const QString asked[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};

    auto reader = std::make_unique<TXmlElementReader>(node);
    TReaderModel model;
    model.names = &names;
    model.start();
    // A fixed seed gives the same sequence in each run, so a failing step number can be
    // reproduced. The unsigned arithmetic wraps by definition, and the low 8 bits are dropped
    // because they repeat with short periods in such a generator.
    uint32_t state = 271828;
    auto next = [&](uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    for (int step = 0; step < 4000; ++step) {
        const uint32_t op = next(10);
        const QString& name = asked[next(4)];
        // Operations without a result leave both at -2 and so compare equal. Look-ups give 0 or 1,
        // and steps give an index or -1.
        int got = -2;
        int want = -2;
        switch (op) {
        case 0:
        case 1:
            got = reader->ReadChild(name);
            want = model.readChild(name);
            break;
        case 2:
        case 3:
        case 4:
            got = reader->FindChild(name);
            want = model.findChild(name);
            break;
        case 5:
        case 6:
            got = indexIn(*node, reader->NextChild());
            want = model.nextChild();
            break;
        case 7:
            reader->RestartSearch();
            // RestartSearch affects only where the next FindChild begins. The cursor, the current
            // child and the name stay.
            model.fresh = true;
            break;
        case 8: {
            // A reader of the same element in between resets its cursor.
            TXmlElementReader other(node);
            // The second reader starts with a state of its own, so its rules run on a copy. Only
            // the cursor is carried back to the model, because it belongs to the shared node; the
            // first reader keeps its current child, its name and its last outcome.
            TReaderModel otherModel = model;
            otherModel.start();
            got = indexIn(*node, other.NextChild());
            want = otherModel.nextChild();
            model.cursor = otherModel.cursor;
            model.beforeFirst = otherModel.beforeFirst;
            break;
        }
        default:
            if (next(3) == 0) {
                document.ResetCursors();
                // Resetting the document moves the node's cursor only. The reader still has its
                // current child and may still owe it to the next step after a failed look-up.
                model.resetNode();
            } else {
                reader = std::make_unique<TXmlElementReader>(node);
                model.start();
            }
            break;
        }
        ASSERT_EQ(got, want) << "step " << step << ", operation " << op << ", name " << name.toStdString();
        ASSERT_EQ(indexIn(*node, reader->GetCurrent()), model.current) << "step " << step;
        ASSERT_EQ(reader->GetCurrentName(), model.currentName) << "step " << step;
        if (model.current >= 0) {
            ASSERT_EQ(reader->GetText(), QString::number(model.current)) << "step " << step;
        }
    }
}

TEST(XmlElementReader, TextGetters)
{
    // Only "0" and "false", in either case and with blanks around it, read as false. An empty
    // text, "no" and even "00" read as true.
    struct BoolCase {
        const char16_t* text;
        bool value;
    } bools[] = {{u"FALSE", false}, {u" false ", false}, {u"0", false}, {u"", true},
                 {u"no", true},     {u"00", true},       {u"1", true}};
    for (const BoolCase& c : bools)
        EXPECT_EQ(OneValue(QString::fromUtf16(c.text)).reader.GetBool(), c.value)
            << QString::fromUtf16(c.text).toStdString();

    // Leading blanks and a sign are accepted, but a trailing blank, a point or a letter gives the
    // default. So does 2147483648, one above the 32-bit range, while -2147483648 still fits.
    struct IntCase {
        const char16_t* text;
        int32_t value;
    } ints[] = {{u"", 5},    {u"12", 12},        {u" 12", 12},
                {u"12 ", 5}, {u"1.5", 5},        {u"-3", -3},
                {u"+4", 4},  {u"2147483648", 5}, {u"-2147483648", INT32_MIN},
                {u"abc", 5}};
    for (const IntCase& c : ints)
        EXPECT_EQ(OneValue(QString::fromUtf16(c.text)).reader.GetInt(5), c.value)
            << QString::fromUtf16(c.text).toStdString();

    EXPECT_EQ(OneValue(QString()).reader.GetTInt(42).GetRawValue(), 42);
    // GetTInt is more lenient than GetInt: it keeps the leading digits of "12a", and the default
    // serves for the empty text.
    EXPECT_EQ(OneValue(QStringLiteral("12a")).reader.GetTInt(42).GetRawValue(), 12);
    EXPECT_EQ(OneValue(QStringLiteral("7")).reader.GetTInt(42).GetKind(), KindMaskInt);

    EXPECT_EQ(OneValue(QString()).reader.GetFloat(-1.0), -1.0);
    EXPECT_EQ(OneValue(QStringLiteral("1.5e-3")).reader.GetFloat(-1.0), 1.5e-3);
    EXPECT_EQ(OneValue(QStringLiteral("1e")).reader.GetFloat(NoValueDouble), NoValueDouble);
    EXPECT_EQ(OneValue(QStringLiteral("粘土")).reader.GetText(), QStringLiteral("粘土"));
}

TEST(XmlElementReader, DecimalTextAndNumberValues)
{
    // The check looks closely only at texts with a point, which needs digits around it. "abc" has
    // no point and passes, so a true result does not mean that the text converts to a number.
    struct Case {
        const char16_t* text;
        bool decimal;
    } cases[] = {
        {u"12", true},
        {u"abc", true},
        {u"-0.5", true},
        {u".5", false},
        {u"1.", false},
        {u"1.5 ", false},
        {u"1.2.3", false},
        {u"", false},
        {u"-.5", false},
        {u"1.-5", false},
        {u"35.12345678901", true}, // more decimals than 32 bits hold
        {u"12345678901234.5", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TXmlElementReader::IsDecimalText(QString::fromUtf16(c.text)), c.decimal)
            << QString::fromUtf16(c.text).toStdString();
    }

    EXPECT_EQ(OneValue(QStringLiteral("1.234")).reader.GetFixFloat(2).GetRawValue(), 123);
    EXPECT_EQ(OneValue(QStringLiteral("1.234")).reader.GetFixFloat(2).GetKind(), KindMaskFixFloat);
    EXPECT_TRUE(OneValue(QStringLiteral("abc")).reader.GetFixFloat(2).IsNoValue());
    // Rounds at the sixth decimal: 35.1234567... becomes 35.123457, stored as 35123457.
    EXPECT_EQ(OneValue(QStringLiteral("35.12345678901")).reader.GetFixFloat(6).GetRawValue(), 35123457);
    // Metres and depths are stored with five decimals, so 2.5 becomes 250000.
    EXPECT_EQ(OneValue(QStringLiteral("2.5")).reader.GetMeter().GetRawValue(), 250000);
    EXPECT_EQ(OneValue(QStringLiteral("2.5")).reader.GetMeter().GetKind(), KindMaskMeter);

    EXPECT_EQ(OneValue(QStringLiteral("12.35")).reader.GetDepth().GetRawValue(), 1235000);
    EXPECT_TRUE(OneValue(QStringLiteral("1.")).reader.GetDepth().IsNoValue());
    EXPECT_TRUE(OneValue(QStringLiteral("深さ")).reader.GetDepth().IsNoValue());
}

TEST(XmlElementReader, DeliveredNumbersMayStartAtTheirPoint)
{
    // Deliveries write a slope of zero as ".00"; nothing before the point
    // counts as 0. A point without a digit after it is no number.
    struct Case {
        const char* name;
        const char16_t* text;
        int32_t fixFloat2; // raw with 2 decimals, NoValueInt for empty
        int32_t meter;     // raw metre value (5 decimals), NoValueInt for empty
    } cases[] = {
        {"zero_with_two_decimals", u".00", 0, 0},
        {"half", u".5", 50, 50000},
        {"negative_half", u"-.5", -50, -50000},
        {"plus_sign", u"+.25", 25, 25000},
        {"leading_blank", u" .5", 50, 50000},
        {"rounded_half_up", u".125", 13, 12500},
        {"lone_point", u".", NoValueInt, NoValueInt},
        {"sign_and_point", u"-.", NoValueInt, NoValueInt},
        {"point_and_letter", u".5a", NoValueInt, NoValueInt},
        {"two_points", u".5.5", NoValueInt, NoValueInt},
        {"trailing_blank", u".5 ", NoValueInt, NoValueInt},
        {"sign_twice", u"--.5", NoValueInt, NoValueInt},
        {"nothing_after_point", u"1.", NoValueInt, NoValueInt},
        {"plain", u"0.50", 50, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(OneValue(text).reader.GetFixFloat(2).GetRawValue(), c.fixFloat2);
        EXPECT_EQ(OneValue(text).reader.GetMeter().GetRawValue(), c.meter);
        EXPECT_EQ(OneValue(text).reader.GetDepth().GetRawValue(), c.meter);
        TXmlNode node;
        node.name = QStringLiteral("e");
        node.AddTextChild(QStringLiteral("v"), text);
        TXmlElementReader reader(&node);
        // The default is typed as int32_t to pick the overload that takes a raw value, here 7
        // metres. It replaces texts that give no value, but not ".00", whose raw 0 is a real
        // result.
        EXPECT_EQ(reader.ReadDepth(QStringLiteral("v"), int32_t{700000}).GetRawValue(),
                  c.meter == NoValueInt ? 700000 : c.meter);
    }
    // The text check itself keeps refusing them; its other callers rely on it.
    for (const char16_t* text : {u".00", u".5", u"-.5"})
        EXPECT_FALSE(TXmlElementReader::IsDecimalText(QString::fromUtf16(text)));
}

TEST(XmlElementReader, ExponentialWithinTwoDigits)
{
    const TExponential value = OneValue(QStringLiteral("1.5e3")).reader.GetExponential();
    // The mantissa is stored with two decimals, 1.50 as 150, and the exponent separately.
    EXPECT_EQ(value.GetRawValue(), 150);
    EXPECT_EQ(value.GetDecimals(), 2);
    EXPECT_EQ(value.GetExponent(), 3);
    EXPECT_EQ(value.GetExponentDigits(), 2);
    const TExponential negative = OneValue(QStringLiteral("2.0E-99")).reader.GetExponential();
    EXPECT_EQ(negative.GetExponent(), -99);
    EXPECT_EQ(negative.GetRawValue(), 200);
    // A number without an exponent is given one: 12 is held as 1.2 times ten to the power 1. With
    // an exponent written out, the mantissa stays as it is, so .5E3 below keeps raw 50 and
    // exponent 3.
    EXPECT_EQ(OneValue(QStringLiteral("12")).reader.GetExponential().GetExponent(), 1);
    const TExponential leadingPoint = OneValue(QStringLiteral(".5E3")).reader.GetExponential();
    EXPECT_EQ(leadingPoint.GetRawValue(), 50);
    EXPECT_EQ(leadingPoint.GetExponent(), 3);
    // No value results from an exponent of three digits, from a missing mantissa or exponent, and
    // from a mantissa without digits.
    for (const char16_t* text : {u"1.5E100", u"1.5E-100", u"E5", u"2E", u"", u"1.5E+", u".E3", u"-.E3", u"x"})
        EXPECT_TRUE(OneValue(QString::fromUtf16(text)).reader.GetExponential().IsNoValue())
            << QString::fromUtf16(text).toStdString();
}

TEST(XmlElementReader, ReadFormsAndReports)
{
    ClearErrorLists();
    TXmlNode node;
    node.name = QStringLiteral("e");
    node.AddTextChild(QStringLiteral("調査名"), QStringLiteral("県道"));
    node.AddTextChild(QStringLiteral("孔口標高"), QStringLiteral("12.50"));
    node.AddTextChild(QStringLiteral("空"), QString());
    node.AddTextChild(QStringLiteral("数"), QStringLiteral("3"));
    node.AddTextChild(QStringLiteral("可"), QStringLiteral("0"));
    TXmlElementReader reader(&node);
    EXPECT_EQ(reader.ReadText(QStringLiteral("調査名")), QStringLiteral("県道"));
    EXPECT_EQ(reader.ReadText(QStringLiteral("無し"), QStringLiteral("既定")), QStringLiteral("既定"));
    EXPECT_EQ(reader.ReadInt(QStringLiteral("数"), -1), 3);
    EXPECT_EQ(reader.ReadInt(QStringLiteral("無し"), -1), -1);
    // The default is true, so a false result can only come from the child's "0".
    EXPECT_FALSE(reader.ReadBool(QStringLiteral("可"), true));
    EXPECT_TRUE(reader.ReadBool(QStringLiteral("無し"), true));
    EXPECT_EQ(reader.ReadFloat(QStringLiteral("孔口標高"), 0.0), 12.5);
    EXPECT_EQ(reader.ReadFloat(QStringLiteral("無し"), -2.0), -2.0);

    const TDepth fallback(int32_t{500000});
    EXPECT_EQ(reader.ReadDepth(QStringLiteral("孔口標高"), fallback).GetRawValue(), 1250000);
    EXPECT_EQ(reader.ReadDepth(QStringLiteral("無し"), fallback).GetRawValue(), 500000);
    // A child that exists but is empty gives the fallback just like a missing one, and so does the
    // text without a number on the next line.
    EXPECT_EQ(reader.ReadDepth(QStringLiteral("空"), fallback).GetRawValue(), 500000);
    EXPECT_EQ(reader.ReadDepth(QStringLiteral("調査名"), int32_t{700000}).GetRawValue(), 700000);
    EXPECT_TRUE(ErrorList().empty()); // a missing child records nothing

    ASSERT_TRUE(reader.ReadChild(QStringLiteral("調査名")));
    // The failed look-up leaves 調査名 as the current name, and both reports below therefore name it
    // and not 無し.
    EXPECT_FALSE(reader.ReadChild(QStringLiteral("無し")));
    EXPECT_FALSE(reader.ReportRequired());
    EXPECT_FALSE(reader.ReportUndefined());
    EXPECT_EQ(messagesOf(ErrorList()),
              QStringList({QStringLiteral("調査名は必須です"),
                           QStringLiteral("このバージョンにおいて調査名は定義されていません")}));
    EXPECT_TRUE(XmlErrorList().empty());
    ClearErrorLists();

    EXPECT_EQ(BoolToXmlText(true), QStringLiteral("1"));
    EXPECT_EQ(BoolToXmlText(false), QStringLiteral("0"));
}

TEST(XmlElementReader, PlainNumbersReadAsTheValuesOwnParseReadsThem)
{
    // Plain digits, with or without a point, are converted by the reader
    // itself: every such text must give what the value's own parse gives,
    // at the edges of that shortcut as well (the digits before the point it
    // takes, the decimal it rounds at, and longer texts it leaves to the
    // parse).
    const char16_t* const texts[] = {
        u"0",           u"7",           u"00012",         u"0.5",          u"1.05",
        u"12.7",        u"12.345",      u"3.14159",       u"3.141594",     u"3.141595",
        u"1.0000049",   u"1.0000050",   u"9999",          u"9999.99999",   u"9999.999995",
        u"10000",       u"10000.5",     u"21474.83647",   u"21474.83648",  u"99999.999999",
        u"123456789",   u"1234567890",  u"2147483647",    u"2147483648",   u"0000000001.5",
        u"1.123456785", u"0.000000005", u"12345678.9",    u"1.99999999999999999999999999999",
    };
    for (const char16_t* raw : texts) {
        const QString text = QString::fromUtf16(raw);
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(TXmlElementReader::IsDecimalText(text));

        // No expected numbers are written down: the reader's result is compared with the value
        // type's own parse, kind included. A change to rounding or overflow must therefore reach
        // both paths.
        const TDepth depth = OneValue(text).reader.GetDepth();
        const TDepth parsedDepth(text);
        EXPECT_EQ(depth.GetRawValue(), parsedDepth.GetRawValue());
        EXPECT_EQ(depth.GetKind(), parsedDepth.GetKind());

        const TMeter meter = OneValue(text).reader.GetMeter();
        TMeter parsedMeter(NoValueInt, KindMaskMeter);
        parsedMeter.SetText(text);
        EXPECT_EQ(meter.GetRawValue(), parsedMeter.GetRawValue());
        EXPECT_EQ(meter.GetKind(), parsedMeter.GetKind());

        // Each count of decimals moves the digit that decides the rounding, so the same text meets
        // the edge cases at other places.
        for (int decimals = 0; decimals <= MaxFixDecimals; ++decimals) {
            TFixFloat parsed(decimals, NoValueInt, KindMaskFixFloat);
            parsed.SetText(text);
            EXPECT_EQ(OneValue(text).reader.GetFixFloat(decimals).GetRawValue(), parsed.GetRawValue())
                << "decimals " << decimals;
        }

        EXPECT_EQ(OneValue(text).reader.GetInt(5), platform::toInt32Def(text, 5));
    }
}
