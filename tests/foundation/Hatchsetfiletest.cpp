// The hatch-set file: the entry writer's members and order, whole sets
// written and read back, the accepted versions, defaults of missing members,
// and what damaged or edited files leave behind.

#include "foundation/Hatchsetfile.h"

#include "dataio/Jsonfile.h"
#include "dataio/Jsonitem.h"

#include "Qtprint.h"
#include "common/Testsupport.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using quarn::TJsonArray;
using quarn::TJsonObject;

namespace {

// Values go into the parameters by position, and there may be at most five of them. What a
// position means depends on the kind: {3, 4, 5, 1} for a circle is x, y, size and fill, while {6,
// 7, 8, 9, 0} for a rectangle is x, y, width, height and fill. Positions not given stay 0.
THachPatternCommand cmd(int32_t kind, std::initializer_list<int32_t> values)
{
    THachPatternCommand c(kind);
    size_t i = 0;
    for (int32_t v : values)
        c.parameters[i++] = v;
    return c;
}

// The code type comes before the code. Both are int32_t, so swapped arguments compile without a
// word and put the entry under a wrong type.
THachEntry makeEntry(int32_t codeType, int32_t code, const QString& name)
{
    THachEntry e;
    e.codeType = codeType;
    e.code = code;
    e.name = name;
    return e;
}

// "key=value" of each member of an object, in order; arrays as [n].
QStringList membersOf(const TJsonObject& object)
{
    // The text form shows names, values and order but hides the JSON type: the integer 255 and the
    // string "255" both give "=255". Tests that care about the type look at the child's kind as
    // well.
    QStringList out;
    for (const auto& child : object.children) {
        QString value;
        if (child->kind == TJsonArray::Kind)
            value = QStringLiteral("[%1]").arg(static_cast<const TJsonArray&>(*child).GetCount());
        else if (child->IsContainer())
            value = QStringLiteral("{}");
        else
            value = child->AsText();
        out << child->key + u'=' + value;
    }
    return out;
}

// An ASSERT in here leaves this helper only, not the test that called it. It still has to stand
// before each loop, because the loops index both entries with the counts of the first.
void expectSameEntry(const THachEntry& a, const THachEntry& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.symbol, b.symbol);
    EXPECT_EQ(a.codeType, b.codeType);
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.hasColor, b.hasColor);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.arrange, b.arrange);
    ASSERT_EQ(a.GetPatternCount(), b.GetPatternCount()) << a.code;
    for (int i = 0; i < a.GetPatternCount(); ++i) {
        const THachPattern& p = a.GetPattern(i);
        const THachPattern& q = b.GetPattern(i);
        EXPECT_EQ(p.refer, q.refer);
        EXPECT_EQ(p.referCode, q.referCode);
        // A reference is saved without its offsets, moves and slide, so these match after a round
        // trip only if the original left them at their defaults.
        EXPECT_EQ(p.offsetX, q.offsetX);
        EXPECT_EQ(p.offsetY, q.offsetY);
        EXPECT_EQ(p.moveX, q.moveX);
        EXPECT_EQ(p.moveY, q.moveY);
        EXPECT_EQ(p.slide, q.slide);
        ASSERT_EQ(p.GetCommandCount(), q.GetCommandCount());
        for (int c = 0; c < p.GetCommandCount(); ++c) {
            EXPECT_EQ(p.GetCommand(c).name, q.GetCommand(c).name);
            EXPECT_EQ(p.GetCommand(c).kind, q.GetCommand(c).kind);
            // All five parameters are compared, also those the kind does not use. A value in an
            // unused position would not be written to the file and would come back as 0.
            EXPECT_EQ(p.GetCommand(c).parameters, q.GetCommand(c).parameters) << a.code << " " << c;
        }
    }
}

class HatchSetFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The message record is shared between tests, so it is emptied first. A later check for no
        // calls then speaks for the running test alone.
        pelorum::test::messages().clear();
    }
    QString write(const QString& name, const QByteArray& json)
    {
        const QString path = tmp.filePath(name);
        QFile f(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
        // The QFile closes as it goes out of scope, so the bytes are on disk before the caller
        // loads the path. Writing the same name again replaces the old content, which lets the
        // table tests reuse one name.
        return path;
    }
    // A set that must survive a refused read unchanged.
    static TBoringHachData prefilled()
    {
        TBoringHachData set;
        // 42 differs from the maker ids in the JSON texts below, so finding it after a load shows
        // that the field was not touched.
        set.makerId = 42;
        set.rock.push_back(makeEntry(1, 531211000, QStringLiteral("砂")));
        return set;
    }
    QTemporaryDir tmp;
};

// The text has no opening brace and ends in a comma: the user puts "{" before it and at least one
// more member after it.
const char* const kHeader102 = R"("file_type": "VR_HACH_SET", "file_version": 102, "maker_id": 3, )";

}  // namespace

TEST(HatchEntryWriter, MembersInOrderForTheExampleEntry)
{
    THachEntry e = makeEntry(1, 12345, QStringLiteral("A"));
    e.symbol = QStringLiteral("a");
    e.color = 255;  // no own colour: written as white whatever the field holds
    e.arrange = haSandy;
    TJsonArray array;
    const TBoringHachData set;
    // The category word passed in becomes "code_type"; the entries are appended to the array in
    // list order.
    EXPECT_TRUE(set.WriteCategory(QStringLiteral("rock"), {e}, array));
    ASSERT_EQ(array.GetCount(), 1);
    const TJsonObject* object = array.GetItemObject(0);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->key.isEmpty());
    EXPECT_EQ(membersOf(*object), (QStringList{"code_type=rock", "code=12345", "name=A", "symbol=a",
                                               "color=16777215", "patterns=[0]", "arrange=sandy"}));
    // These two are code and color. They have to be JSON integers, which the text comparison above
    // cannot tell from strings.
    EXPECT_EQ(object->children[1]->kind, quarn::TJsonInteger::Kind);
    EXPECT_EQ(object->children[4]->kind, quarn::TJsonInteger::Kind);
}

TEST(HatchEntryWriter, SpecialEntriesColoursAndArrangeWords)
{
    // Three rules meet in this table. Without hasColor the colour is white, even when the field
    // holds 255. "patterns" is left out exactly for entries with a special kind, so 599200003
    // loses it under type 2 but keeps it under type 1. An arrange value without a word, here 6 or
    // -1, is written as "none".
    struct Case {
        int32_t codeType;
        int32_t code;
        bool hasColor;
        int32_t color;
        int32_t arrange;
        bool patterns;
        const char* colorText;
        const char* arrangeText;
    } cases[] = {
        {1, 534000000, false, 0xFFFFFF, 0, false, "16777215", "none"},
        {2, 534000000, false, 0xFFFFFF, 1, false, "16777215", "muddy"},
        {2, 599200003, false, 0xFFFFFF, 2, false, "16777215", "silty"},
        {1, 599200003, false, 0xFFFFFF, 4, true, "16777215", "gravely"},
        {2, 599200001, true, 255, 5, false, "255", "tuffecious"},
        {1, 531211000, true, 255, 6, true, "255", "none"},
        {1, 531211000, false, 255, -1, true, "16777215", "none"},
    };
    const TBoringHachData set;
    for (const Case& c : cases) {
        THachEntry e = makeEntry(c.codeType, c.code, QString());
        e.hasColor = c.hasColor;
        e.color = c.color;
        e.arrange = c.arrange;
        TJsonArray array;
        set.WriteCategory(HachCodeTypeWord(c.codeType), {e}, array);
        const QStringList members = membersOf(*array.GetItemObject(0));
        SCOPED_TRACE(members.join(u' ').toStdString());
        QStringList expected{QStringLiteral("code_type=") + HachCodeTypeWord(c.codeType),
                             QStringLiteral("code=%1").arg(c.code), "name=", "symbol=",
                             QStringLiteral("color=") + QString::fromLatin1(c.colorText)};
        // The member sits between color and arrange, so the expected list has to be built in this
        // order. Without a special kind it is written even when empty.
        if (c.patterns)
            expected << "patterns=[0]";
        expected << QStringLiteral("arrange=") + QString::fromLatin1(c.arrangeText);
        EXPECT_EQ(members, expected);
    }
}

TEST(HatchEntryWriter, PatternsReferAloneAndCommandMembersByKind)
{
    THachEntry e = makeEntry(1, 531211000, QString());
    THachPattern refer;
    refer.refer = true;
    refer.referCode = 531200000;
    refer.offsetX = 9;  // not written for a reference
    e.AddPattern(refer);
    THachPattern tile;
    tile.offsetX = 1;
    tile.offsetY = 2;
    tile.moveX = 3;
    tile.moveY = 4;
    tile.slide = 5;
    tile.AddCommand(cmd(hckMove, {1, 2}));
    // The fill flag is the last value given here but comes right after the command word in the
    // file, as true or false and not as 1 or 0.
    tile.AddCommand(cmd(hckCircle, {3, 4, 5, 1}));
    tile.AddCommand(cmd(9, {1}));  // no kind of its own: left out
    tile.AddCommand(cmd(hckRectangle, {6, 7, 8, 9, 0}));
    tile.AddCommand(cmd(hckHLine, {2}));
    tile.AddCommand(cmd(hckSLine, {1, 2, 30}));
    e.AddPattern(tile);

    TJsonObject object;
    // Six commands go in and five come out, because kind 9 has no word to write. Skipping it is no
    // failure: the call still returns true.
    EXPECT_TRUE(TBoringHachData().WritePatterns(object, e));
    const TJsonArray* patterns = object.GetArray(QStringLiteral("patterns"));
    ASSERT_NE(patterns, nullptr);
    ASSERT_EQ(patterns->GetCount(), 2);
    EXPECT_EQ(membersOf(*patterns->GetItemObject(0)), QStringList{"refer=531200000"});
    EXPECT_EQ(membersOf(*patterns->GetItemObject(1)),
              (QStringList{"offsetX=1", "offsetY=2", "moveX=3", "moveY=4", "slide=5", "commands=[5]"}));
    const TJsonArray* commands = patterns->GetItemObject(1)->GetArray(QStringLiteral("commands"));
    // The order is that of the tile's commands with kind 9 taken out, so index 2 here is the
    // rectangle, the fourth command added.
    const QStringList expected[] = {
        {"command=move", "x=1", "y=2"},
        {"command=circle", "fill=true", "x=3", "y=4", "size=5"},
        {"command=rectangle", "fill=false", "x=6", "y=7", "width=8", "height=9"},
        {"command=hline", "d=2"},
        {"command=sline", "dx=1", "dy=2", "slant=30"},
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(membersOf(*commands->GetItemObject(i)), expected[i]);
    // The child at index 1 is "fill"; its type is checked because the text "true" could also come
    // from a string.
    EXPECT_EQ(commands->GetItemObject(1)->children[1]->kind, quarn::TJsonBoolean::Kind);
}

TEST(HatchEntryWriter, MemberHelpersAddNamedItems)
{
    TJsonObject object;
    EXPECT_TRUE(AddIntegerMember(object, QStringLiteral("i"), -7));
    EXPECT_TRUE(AddStringMember(object, QStringLiteral("s"), QStringLiteral("砂")));
    EXPECT_TRUE(AddBooleanMember(object, QStringLiteral("b"), true));
    EXPECT_EQ(membersOf(object), (QStringList{"i=-7", "s=砂", "b=true"}));
    // Adding a member also has to link it back to its object, not just append it.
    EXPECT_EQ(object.children[0]->parent, &object);
}

TEST_F(HatchSetFileTest, WholeSetWrittenAndReadBack)
{
    // The set uses all eight command kinds, both fill values, a negative coordinate, a reference
    // and names outside ASCII, with entries in all four categories. A member that is written but
    // not read back, or the reverse, shows up as a difference.
    TBoringHachData set;
    set.makerId = 17;
    THachEntry sand = makeEntry(1, 531211000, QStringLiteral("砂"));
    sand.symbol = QStringLiteral("S");
    sand.hasColor = true;
    // An own colour other than white: white in the file is read as no own colour, as the test of
    // defaults below shows.
    sand.color = 0x80FFFF;
    sand.arrange = haSandy;
    THachPattern dots;
    dots.offsetX = 2;
    dots.offsetY = 3;
    dots.moveX = 16;
    dots.moveY = 12;
    dots.slide = 8;
    dots.AddCommand(cmd(hckCircle, {4, 4, 1, 1}));
    dots.AddCommand(cmd(hckTriangle, {1, 2, 3, 4, 1}));
    dots.AddCommand(cmd(hckRectangle, {5, 6, 7, 8, 0}));
    dots.AddCommand(cmd(hckMove, {-1, 0}));
    dots.AddCommand(cmd(hckLine, {10, 20}));
    dots.AddCommand(cmd(hckVLine, {3}));
    dots.AddCommand(cmd(hckHLine, {4}));
    dots.AddCommand(cmd(hckSLine, {1, 2, 50}));
    sand.AddPattern(dots);
    THachPattern refer;
    refer.refer = true;
    refer.referCode = 531211000;  // itself: nothing here follows it
    sand.AddPattern(refer);
    set.rock.push_back(sand);
    // This entry has a special kind, so it is saved without "patterns". Reading has to accept
    // that, although the same gap in an ordinary entry stops the load.
    set.rock.push_back(makeEntry(1, 534000000, QStringLiteral("廃棄物")));
    THachEntry plain = makeEntry(1, 111200002, QStringLiteral("砂岩"));
    plain.arrange = haMuddy;
    set.rock.push_back(plain);
    set.form.push_back(makeEntry(2, 599200001, QStringLiteral("盛土・埋土")));
    set.form.push_back(makeEntry(2, 221020300, QStringLiteral("凝灰岩")));
    set.mrock.push_back(makeEntry(3, 312010000, QStringLiteral("粘板岩")));
    set.mform.push_back(makeEntry(4, 123456789, QStringLiteral("x")));

    const QString path = tmp.filePath(QStringLiteral("set.vrhach"));
    ASSERT_TRUE(set.Save(path));
    TBoringHachData back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.makerId, 17);
    for (int type = 1; type <= 4; ++type) {
        const THachEntries& a = *set.GetCategory(type);
        const THachEntries& b = *back.GetCategory(type);
        // The sizes have to agree before the loop, since it reads both lists with one index.
        ASSERT_EQ(a.size(), b.size()) << type;
        for (size_t i = 0; i < a.size(); ++i)
            expectSameEntry(a[i], b[i]);
    }

    // The header and the order of the root's members.
    quarn::TJsonParse parser;
    // The file is parsed directly here because Load gives back only the resulting set, not the
    // order of members. All categories share one array, so its count is 3 + 2 + 1 + 1 = 7.
    ASSERT_TRUE(parser.LoadFromFile(path));
    EXPECT_EQ(membersOf(parser.root), (QStringList{"file_type=VR_HACH_SET", "file_version=102", "maker_id=17", "hachs=[7]"}));
    // A second save keeps the first file as ".bak".
    set.makerId = 18;
    ASSERT_TRUE(set.Save(path));
    TBoringHachData previous;
    // The backup name replaces the extension, so set.vrhach becomes set.bak and not
    // set.vrhach.bak.
    ASSERT_TRUE(previous.Load(tmp.filePath(QStringLiteral("set.bak"))));
    EXPECT_EQ(previous.makerId, 17);
}

TEST_F(HatchSetFileTest, VersionsAndFileTypes)
{
    // The last column is the maker id expected after the load. 42 is the prefilled value and goes
    // with each refused file; 0 in an accepted file means the member was missing or, in version
    // 100, not looked at even though the file says 7.
    struct Case {
        const char* name;
        const char* json;
        bool ok;
        int32_t makerId;
    } cases[] = {
        {"v100 ignores maker_id", R"({"file_type":"VR_HACH_SET","file_version":100,"maker_id":7,"hachs":[]})", true, 0},
        {"v101 reads maker_id", R"({"file_type":"VR_HACH_SET","file_version":101,"maker_id":7,"hachs":[]})", true, 7},
        {"v102 without maker_id", R"({"file_type":"VR_HACH_SET","file_version":102,"hachs":[]})", true, 0},
        {"old version member", R"({"file_type":"VR_HACH_SET","version":101,"maker_id":5,"hachs":[]})", true, 5},
        {"v103", R"({"file_type":"VR_HACH_SET","file_version":103,"maker_id":7,"hachs":[]})", false, 42},
        {"v99", R"({"file_type":"VR_HACH_SET","file_version":99,"hachs":[]})", false, 42},
        {"no version", R"({"file_type":"VR_HACH_SET","maker_id":7,"hachs":[]})", false, 42},
        {"version as text", R"({"file_type":"VR_HACH_SET","file_version":"102","hachs":[]})", false, 42},
        {"letter case", R"({"file_type":"vr_hach_set","file_version":102,"hachs":[]})", false, 42},
        {"no file type", R"({"file_version":102,"hachs":[]})", false, 42},
        {"file type number", R"({"file_type":1,"file_version":102,"hachs":[]})", false, 42},
        {"not json", "{\"file_type\":\"VR_HACH_SET\",", false, 42},
        {"array at top", "[1,2]", false, 42},
        {"empty file", "", false, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new prefilled set for each case, since an accepted file empties the one it is read
        // into.
        TBoringHachData set = prefilled();
        EXPECT_EQ(set.Load(write(QStringLiteral("v.vrhach"), c.json)), c.ok);
        EXPECT_EQ(set.makerId, c.makerId);
        // A refused file leaves the set as it was; an accepted one empties it.
        EXPECT_EQ(set.rock.size(), c.ok ? 0u : 1u);
    }
    // One set goes through all three failing loads, so the checks after them cover a missing file,
    // an empty path and a folder together.
    TBoringHachData set = prefilled();
    EXPECT_FALSE(set.Load(tmp.filePath(QStringLiteral("missing.vrhach"))));
    EXPECT_FALSE(set.Load(QString()));
    EXPECT_FALSE(set.Load(tmp.path()));  // a folder
    EXPECT_EQ(set.rock.size(), 1u);
    EXPECT_EQ(set.makerId, 42);
    EXPECT_TRUE(pelorum::test::messages().calls().empty());
}

TEST_F(HatchSetFileTest, MembersDefaultsAndSpecialEntries)
{
    // The expression has to start with a QByteArray: kHeader102 is a plain char pointer, and two
    // of those cannot be added.
    const QByteArray json = QByteArray("{") + kHeader102 + R"("hachs": [
      {"code_type": "rock", "code": 534000000, "name": "廃棄物", "color": 16777215,
       "patterns": [{"commands": [{"command": "move"}]}], "arrange": "gravely"},
      {"code_type": "Rock", "code": 1, "color": 255, "patterns": [
         {"refer": 531200000, "offsetX": 5, "commands": [{"command": "move", "x": 1}]},
         {"moveX": 20, "commands": [{"command": "move", "x": 3}, {"command": "circle", "x": 1, "y": 2, "size": 3},
                                    {"command": "triangle", "fill": true, "width": 4, "extra": 9}]}]},
      {"code": 2, "patterns": [], "arrange": "Sandy"},
      {"code_type": "form", "code": 599200003, "patterns": 5},
      {"code_type": "mform", "code": 3, "symbol": "m", "patterns": [], "arrange": "none"},
      {"code_type": "mrock", "code": 4, "patterns": [{"moveX": 7, "moveY": 0, "commands": []}]},
      {"code_type": "rock", "code": 5, "patterns": [], "arrange": "tuffecious"}
    ]})";
    TBoringHachData set;
    ASSERT_TRUE(set.Load(write(QStringLiteral("m.vrhach"), json)));
    EXPECT_EQ(set.makerId, 3);
    // Four of the seven entries land here: two marked "rock", the one marked "Rock" and the one
    // without "code_type".
    ASSERT_EQ(set.rock.size(), 4u);
    ASSERT_EQ(set.form.size(), 1u);
    ASSERT_EQ(set.mrock.size(), 1u);
    ASSERT_EQ(set.mform.size(), 1u);

    const THachEntry& waste = set.rock[0];
    // The file does give this entry a pattern, but its special kind means that the array is
    // skipped. Its colour 16777215 is white and so does not count as an own colour.
    EXPECT_EQ(waste.GetPatternCount(), 0);
    EXPECT_FALSE(waste.hasColor);
    EXPECT_EQ(waste.arrange, haGravely);

    const THachEntry& other = set.rock[1];  // "Rock" is no category word: rock
    EXPECT_EQ(other.codeType, 1);
    EXPECT_TRUE(other.hasColor);
    EXPECT_EQ(other.color, 255);
    EXPECT_TRUE(other.name.isEmpty());
    ASSERT_EQ(other.GetPatternCount(), 2);
    const THachPattern& refer = other.GetPattern(0);
    EXPECT_TRUE(refer.refer);
    EXPECT_EQ(refer.referCode, 531200000);
    // With "refer" present the other members of the pattern are passed over: offsetX is 5 in the
    // file and there is a command, yet neither arrives.
    EXPECT_EQ(refer.offsetX, 0);
    EXPECT_EQ(refer.GetCommandCount(), 0);
    const THachPattern& tile = other.GetPattern(1);
    EXPECT_FALSE(tile.refer);
    EXPECT_EQ(tile.moveX, 20);
    // A missing moveY takes the value of moveX, here 20. An explicit 0 is kept, as the mrock entry
    // with moveX 7 and moveY 0 shows further down.
    EXPECT_EQ(tile.moveY, 20);
    ASSERT_EQ(tile.GetCommandCount(), 3);
    EXPECT_EQ(tile.GetCommand(0).parameters, (std::array<int32_t, 5>{3, 0, 0, 0, 0}));
    // A circle has its size at index 2 and its fill at index 3, while a triangle has its width at
    // index 2 and its fill at index 4. That is why the triangle below gives {0, 0, 4, 0, 1}; its
    // unknown member "extra" is ignored.
    EXPECT_EQ(tile.GetCommand(1).parameters, (std::array<int32_t, 5>{1, 2, 3, 0, 0}));
    EXPECT_EQ(tile.GetCommand(2).parameters, (std::array<int32_t, 5>{0, 0, 4, 0, 1}));

    EXPECT_EQ(set.rock[2].codeType, 1);          // no "code_type"
    EXPECT_EQ(set.rock[2].arrange, haNone);      // "Sandy" is no word
    EXPECT_EQ(set.rock[3].arrange, haTuffecious);
    EXPECT_EQ(set.form[0].GetSpecialKind(), hskTopsoil);  // its "patterns" are never read
    EXPECT_EQ(set.mform[0].symbol, QStringLiteral("m"));
    EXPECT_EQ(set.mrock[0].GetPattern(0).moveY, 0);

    // Saved again: categories in their order, special entries without
    // "patterns", references alone.
    const QString path = tmp.filePath(QStringLiteral("again.vrhach"));
    ASSERT_TRUE(set.Save(path));
    quarn::TJsonParse parser;
    ASSERT_TRUE(parser.LoadFromFile(path));
    const TJsonArray* hachs = parser.root.GetArray(QStringLiteral("hachs"));
    ASSERT_NE(hachs, nullptr);
    QStringList order;
    for (int i = 0; i < hachs->GetCount(); ++i)
        order << hachs->GetItemObject(i)->GetString(QStringLiteral("code_type"), QString());
    // The input had the mform entry before the mrock one. Saving goes category by category, so
    // their order changes, while entries within a category keep theirs.
    EXPECT_EQ(order, (QStringList{"rock", "rock", "rock", "rock", "form", "mrock", "mform"}));
    EXPECT_EQ(hachs->GetItemObject(0)->GetArray(QStringLiteral("patterns")), nullptr);
    EXPECT_EQ(hachs->GetItemObject(4)->GetArray(QStringLiteral("patterns")), nullptr);
    // The word "Sandy" was not known on reading, so it is not carried over to the new file.
    EXPECT_EQ(hachs->GetItemObject(2)->GetString(QStringLiteral("arrange"), QString()), QStringLiteral("none"));
    const TJsonObject* referObject =
        hachs->GetItemObject(1)->GetArray(QStringLiteral("patterns"))->GetItemObject(0);
    EXPECT_EQ(membersOf(*referObject), QStringList{"refer=531200000"});
}

TEST_F(HatchSetFileTest, DamagedEntriesStopTheRead)
{
    // Two good entries, then the damage; the good ones stay and the read
    // fails without a message.
    const QByteArray good = R"({"code_type": "rock", "code": 531211000, "patterns": []},
                               {"code_type": "form", "code": 221020300, "patterns": [{"commands": [{"command": "line", "x": 1}]}]},)";
    // Each damage sits in an entry that would go to rock. A missing or wrong "patterns" counts as
    // damage here because code 1 is an ordinary entry; the special form entry in the test above
    // gets by with "patterns": 5.
    struct Case {
        const char* name;
        const char* damage;
    } cases[] = {
        {"unknown command word", R"({"code": 1, "patterns": [{"commands": [{"command": "arc"}]}]})"},
        {"command word in other case", R"({"code": 1, "patterns": [{"commands": [{"command": "Line"}]}]})"},
        {"empty command word", R"({"code": 1, "patterns": [{"commands": [{"command": ""}]}]})"},
        {"missing command word", R"({"code": 1, "patterns": [{"commands": [{"x": 1}]}]})"},
        {"command word not text", R"({"code": 1, "patterns": [{"commands": [{"command": 3}]}]})"},
        {"command not an object", R"({"code": 1, "patterns": [{"commands": ["move"]}]})"},
        {"pattern not an object", R"({"code": 1, "patterns": [7]})"},
        {"no commands array", R"({"code": 1, "patterns": [{"moveX": 3}]})"},
        {"commands not an array", R"({"code": 1, "patterns": [{"commands": {"command": "move"}}]})"},
        {"no patterns array", R"({"code": 1})"},
        {"patterns not an array", R"({"code": 1, "patterns": "none"})"},
        {"entry not an object", R"(12)"},
        {"entry an array", R"([{"code": 1, "patterns": []}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid entry with code 9 follows the damage. It must not be read, so a load that
        // skipped the bad entry and went on would give rock two entries.
        const QByteArray json = QByteArray("{") + kHeader102 + "\"hachs\": [" + good + c.damage
            + R"(, {"code": 9, "patterns": []}]})";
        TBoringHachData set = prefilled();
        EXPECT_FALSE(set.Load(write(QStringLiteral("d.vrhach"), json)));
        EXPECT_EQ(set.makerId, 3);
        // One entry means that the prefilled one was cleared, the first good one was added, and
        // neither the half-read entry nor code 9 got in.
        ASSERT_EQ(set.rock.size(), 1u);
        EXPECT_EQ(set.rock[0].code, 531211000);
        ASSERT_EQ(set.form.size(), 1u);
        EXPECT_EQ(set.form[0].GetPattern(0).GetCommand(0).parameters[0], 1);
    }
    // "hachs" missing or of another kind: the lists are emptied, makerId set.
    for (const char* tail : {R"("other": [])", R"("hachs": {"a": 1})", R"("hachs": 3)"}) {
        SCOPED_TRACE(tail);
        TBoringHachData set = prefilled();
        // The header is valid, so the load gets past it and fails only at the list. By then the
        // old content is gone, unlike with a refused header.
        EXPECT_FALSE(set.Load(write(QStringLiteral("h.vrhach"), QByteArray("{") + kHeader102 + tail + "}")));
        EXPECT_EQ(set.makerId, 3);
        EXPECT_TRUE(set.rock.empty());
    }
    EXPECT_TRUE(pelorum::test::messages().calls().empty());
}

TEST_F(HatchSetFileTest, NumbersOfTheWrongKindOrSizeAreTaken)
{
    // Members of another type convert as the JSON layer converts them; a
    // code beyond 32 bits is the no-value integer and later stays out of the
    // code tree.
    const QByteArray json = QByteArray("{") + kHeader102 + R"("hachs": [
      {"code": 99999999999, "name": 5, "color": "255", "patterns": [{"offsetX": 1.9, "commands": []}]},
      {"code": "531211000", "patterns": [{"refer": true}]},
      {"code": 1000000000, "patterns": []}
    ]})";
    TBoringHachData set;
    ASSERT_TRUE(set.Load(write(QStringLiteral("n.vrhach"), json)));
    ASSERT_EQ(set.rock.size(), 3u);
    // 99999999999 does not fit into 32 bits, and the entry is kept with the substitute value
    // instead of stopping the load.
    EXPECT_EQ(set.rock[0].code, int32_t(0x80000008));
    EXPECT_EQ(set.rock[0].name, QStringLiteral("5"));
    EXPECT_EQ(set.rock[0].color, 255);
    // The fraction is cut off, not rounded: 1.9 becomes 1.
    EXPECT_EQ(set.rock[0].GetPattern(0).offsetX, 1);
    EXPECT_EQ(set.rock[1].code, 531211000);
    // A pattern marked as a reference needs no "commands" array, whose absence stops the load for
    // other patterns.
    EXPECT_TRUE(set.rock[1].GetPattern(0).refer);
    quarn::TBoringHachTree root;
    quarn::TBoringHachTree::Build(root, set.rock);
    // Only the second entry makes nodes. The first code is negative as an int32_t and has ten
    // digits as an unsigned number, and 1000000000 is one digit too long.
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(quarn::TBoringHachTree::Find(root, 531211000)->entry, &set.rock[1]);
}
