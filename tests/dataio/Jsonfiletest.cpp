/*
 * Checks the JSON tree, its writer and its reader against exact bytes. A tree is built under
 * json.root, written with CRLF line ends and two-space indents, and read back by LoadFromBytes or
 * LoadFromFile, which add to the root that is already there. Number forms get the most attention,
 * because the text alone decides whether a value comes back as an integer or a real. The file
 * tests then cover saving: the earlier version becomes a .bak, and a failed save leaves the
 * existing files as they were.
 */
#include "dataio/Jsonfile.h"

#include "Zipcheck.h"
#include "common/Testsupport.h"
#include "dataio/Errorlist.h"
#include "platform/Messageservice.h"
#include "values/Numeric.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace quarn;
using pelorum::test::filesStartingWith;
using pelorum::test::readFileBytes;
using pelorum::test::writeFileBytes;

namespace {

QByteArray saved(const TJsonParse& json)
{
    return json.SaveToBytes();
}

// The text ends at its first zero byte, so input that holds zero bytes has to go to LoadFromBytes
// directly.
bool load(TJsonParse& json, const char* text)
{
    return json.LoadFromBytes(QByteArray(text));
}

} // namespace

// The folder "sub" does not exist yet, so the save has to make it. The expected bytes end at the
// closing brace, with no line end after it.
TEST(JsonFile, HeaderFileIsByteExact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/set.vrhach"));
    TJsonParse json;
    json.SetHeader(QStringLiteral("X"), 3);
    json.root.Add(std::make_unique<TJsonArray>(QStringLiteral("a")));
    ASSERT_TRUE(json.SaveToFile(path));
    EXPECT_EQ(readFileBytes(path), QByteArray("{\r\n"
                                              "  \"file_type\": \"X\",\r\n"
                                              "  \"file_version\": 3,\r\n"
                                              "  \"a\": []\r\n"
                                              "}"));
}

TEST(JsonFile, NestedLayout)
{
    TJsonParse json;
    json.root.AddString(QStringLiteral("名前"), QStringLiteral("砂質土"));
    TJsonObject* empty = json.root.AddObject(QStringLiteral("empty"));
    (void)empty;
    auto list = std::make_unique<TJsonArray>(QStringLiteral("list"));
    // Array elements are written without a name, so an empty one is right here. In an object the
    // same empty name is written out as "", as the last member of the root shows.
    list->AddInteger(QString(), 1);
    TJsonObject* element = list->AddUnnamedObject();
    element->AddBoolean(QStringLiteral("b"), true);
    element->AddFloat(QStringLiteral("f"), -0.25);
    list->Add(std::make_unique<TJsonArray>());
    // The root owns the array from here on and list is null, so the array is filled before this
    // step.
    json.root.Add(std::move(list));
    json.root.AddInteger(QString(), -7); // an empty name is a name too
    EXPECT_EQ(saved(json), QStringLiteral("{\r\n"
                                          "  \"名前\": \"砂質土\",\r\n"
                                          "  \"empty\": {},\r\n"
                                          "  \"list\": [\r\n"
                                          "    1,\r\n"
                                          "    {\r\n"
                                          "      \"b\": true,\r\n"
                                          "      \"f\": -0.25\r\n"
                                          "    },\r\n"
                                          "    []\r\n"
                                          "  ],\r\n"
                                          "  \"\": -7\r\n"
                                          "}")
                               .toUtf8());
    TJsonParse empty2;
    EXPECT_EQ(saved(empty2), "{}");
}

// Reals carry at most 15 significant digits: 123456789.123456789 keeps nine before the point and
// six after it. Plain notation reaches down to 0.00001, while 0.0000015 turns into 1.5E-6.
// Negative zero loses its sign, and a value with a fraction such as 3000000000.5 stays plain,
// since it cannot be taken for an integer.
TEST(JsonFile, RealsAreWrittenInTheGeneralForm)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2.0, "2"},
        {2.5, "2.5"},
        {-0.5, "-0.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789.123456789, "123456789.123457"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-6"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {-0.0, "0"},
        {2147483647.0, "2147483647"},
        // Written as 3000000000 it would read back as an integer beyond the
        // 32-bit range, that is as the no-value integer.
        {3e9, "3E9"},
        {-3e9, "-3E9"},
        {3000000000.5, "3000000000.5"},
        {NoValueDouble, "1.6E-307"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const auto& c : cases) {
        // A new tree for each value, because members add up under the root.
        TJsonParse json;
        json.root.AddFloat(QStringLiteral("v"), c.value);
        EXPECT_EQ(saved(json), QByteArray("{\r\n  \"v\": ") + c.text + "\r\n}") << c.text;
    }
}

// The slash is written bare and Japanese stays as UTF-8, while U+0085, U+2028 and U+2029 are
// escaped like the control characters. Names go through the same escaping as values.
TEST(JsonFile, TextsEscapeQuotesBackslashesAndControls)
{
    TJsonParse json;
    const QString text = QStringLiteral("q\"b\\/\b\t\n\f\r") + QChar(0x01) + QChar(0x1f) + QChar(0x85) + QChar(0x2028) +
                         QChar(0x2029) + QStringLiteral("日本");
    json.root.AddString(QStringLiteral("k\"ey"), text);
    EXPECT_EQ(saved(json), QStringLiteral("{\r\n  \"k\\\"ey\": "
                                          "\"q\\\"b\\\\/\\b\\t\\n\\f\\r\\u0001\\u001f\\u0085\\u2028\\u2029日本\"\r\n}")
                               .toUtf8());
    // Reading has to undo the escapes in the name as well, or the lookup by the plain name would
    // give the empty default.
    TJsonParse back;
    ASSERT_TRUE(back.LoadFromBytes(saved(json)));
    EXPECT_EQ(back.root.GetString(QStringLiteral("k\"ey"), QString()), text);
}

TEST(JsonFile, LoadBuildsTheTreeInFileOrder)
{
    TJsonParse json;
    ASSERT_TRUE(load(json, "{\"x\": \"first\", \"n\": 3000000000, \"r\": 2.0, \"i\": 2, \"t\": \"TRUE\", "
                           "\"b\": true, \"f\": false, \"x\": \"second\", "
                           "\"list\": [{\"a\": null}, {\"b\": 1}], \"skip\": null, \"big\": -99999999999999999999999, "
                           "\"huge\": 1e999, \"tiny\": 1e-400, \"long\": 0.1234567890123456789, "
                           "\"neg\": -2147483648}"));
    TJsonObject& r = json.root;
    // Fifteen members are in the text and "skip" is dropped, which leaves 14. Both members named
    // "x" are kept, at 0 and 7, and a lookup by name gives the first.
    EXPECT_EQ(r.GetCount(), 14); // the null member adds nothing
    EXPECT_EQ(r.GetItem(0)->kind, TJsonString::Kind);
    EXPECT_EQ(r.GetString(QStringLiteral("x"), QString()), QStringLiteral("first"));
    EXPECT_EQ(r.GetItem(7)->AsText(), QStringLiteral("second"));
    // Digits without a point or exponent make an integer even beyond 32 bits. The value is then
    // NoValueInt, not a wrapped or clipped number, while -2147483648 just fits and is kept.
    EXPECT_EQ(r.FindByName(QStringLiteral("n"))->kind, TJsonInteger::Kind);
    EXPECT_EQ(r.GetInteger(QStringLiteral("n"), 0), NoValueInt);
    EXPECT_EQ(r.GetInteger(QStringLiteral("big"), 0), NoValueInt);
    EXPECT_EQ(r.GetInteger(QStringLiteral("neg"), 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(r.FindByName(QStringLiteral("r"))->kind, TJsonFloat::Kind);
    EXPECT_EQ(r.GetFloat(QStringLiteral("r"), 0.0), 2.0);
    EXPECT_EQ(r.FindByName(QStringLiteral("i"))->kind, TJsonInteger::Kind);
    EXPECT_EQ(r.FindByName(QStringLiteral("t"))->kind, TJsonString::Kind);
    EXPECT_EQ(r.FindByName(QStringLiteral("b"))->kind, TJsonBoolean::Kind);
    // Each default is the opposite of the value expected, so a member that was not found would
    // fail the check.
    EXPECT_TRUE(r.GetBoolean(QStringLiteral("b"), false));
    EXPECT_FALSE(r.GetBoolean(QStringLiteral("f"), true));
    EXPECT_EQ(r.FindByName(QStringLiteral("skip")), nullptr);
    // A real too large for a double becomes NoValueDouble and one too small becomes 0. Longer
    // fractions are rounded to 15 significant digits, the precision the writer uses.
    EXPECT_EQ(r.GetFloat(QStringLiteral("huge"), 0.0), NoValueDouble);
    EXPECT_EQ(r.GetFloat(QStringLiteral("tiny"), 1.0), 0.0);
    EXPECT_EQ(r.GetFloat(QStringLiteral("long"), 0.0), 0.123456789012346);

    auto& messages = pelorum::test::messages();
    messages.clear();
    TJsonArray* list = r.GetArray(QStringLiteral("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 2);
    // The null inside the element is dropped, but the element itself stays as an empty object, so
    // later elements keep their index.
    EXPECT_EQ(list->GetItemObject(0)->GetCount(), 0);
    EXPECT_TRUE(list->GetItemObject(1)->key.isEmpty());
    EXPECT_EQ(list->GetItemObject(1)->GetInteger(QStringLiteral("b"), 0), 1);
    EXPECT_EQ(list->parent, &r);
    EXPECT_TRUE(messages.calls().empty());
}

// 2.0 is written as 2 and so changes its kind on the way back; GetFloat therefore has to accept an
// integer member. 3e9 is written as 3E9, and the exponent keeps it a real.
TEST(JsonFile, RealWrittenAsIntegerReadsBackAsInteger)
{
    TJsonParse json;
    json.root.AddFloat(QStringLiteral("r"), 2.0);
    json.root.AddFloat(QStringLiteral("big"), 3e9);
    TJsonParse back;
    ASSERT_TRUE(back.LoadFromBytes(saved(json)));
    EXPECT_EQ(back.root.FindByName(QStringLiteral("r"))->kind, TJsonInteger::Kind);
    EXPECT_EQ(back.root.GetFloat(QStringLiteral("r"), 0.0), 2.0);
    EXPECT_EQ(back.root.FindByName(QStringLiteral("big"))->kind, TJsonFloat::Kind);
    EXPECT_EQ(back.root.GetFloat(QStringLiteral("big"), 0.0), 3e9);
}

TEST(JsonFile, ByteOrderMarksAndCommentsAreFollowed)
{
    const QByteArray plain("{\"a\": 1, \"s\": \"日本\"}");
    const QString text = QString::fromUtf8(plain);
    QByteArray le("\xFF\xFE", 2);
    QByteArray be("\xFE\xFF", 2);
    // Each UTF-16 unit is split into two bytes, low byte first for le and high byte first for be:
    // 日 (U+65E5) gives E5 65 and 65 E5.
    for (const QChar c : text) {
        le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    }
    const QByteArray inputs[] = {
        QByteArray("\xEF\xBB\xBF") + plain,
        le,
        be,
        QByteArray("// settings\r\n{/* one */\"a\": 1, // two\n \"s\": \"日本\"}\r\n/* end */ "),
    };
    TJsonParse reference;
    ASSERT_TRUE(reference.LoadFromBytes(plain));
    for (const QByteArray& input : inputs) {
        TJsonParse json;
        ASSERT_TRUE(json.LoadFromBytes(input)) << input.toHex().toStdString();
        // Comparing the saved bytes shows that marks and comments leave no trace in the tree.
        EXPECT_EQ(saved(json), saved(reference));
    }
}

TEST(JsonFile, MalformedOrUnexpectedTextLoadsAsFalseAndAddsNothing)
{
    // One object and 522 arrays inside it, well past the limit of 512.
    const QByteArray deep = QByteArray("{\"a\": ") + QByteArray(TJsonParse::MaxDepth + 10, '[') +
                            QByteArray(TJsonParse::MaxDepth + 10, ']') + "}";
    const QByteArray cases[] = {
        "",
        "   ",
        "[1, 2]",
        "\"text\"",
        "{",
        "{\"a\": 1,",
        "{\"a\": 1,}",
        "{\"a\":}",
        "{\"a\" 1}",
        "{'a': 1}",
        "{a: 1}",
        "{\"a\": 1} x",
        "{\"a\": 1}{}",
        "{\"a\": 01}",
        "{\"a\": 1.}",
        "{\"a\": -}",
        "{\"a\": 1e}",
        "{\"a\": tru}",
        "{\"a\": \"\\q\"}",
        "{\"a\": \"\\u12\"}",
        "{\"a\": \"open}",
        "{\"a\": [1, 2}",
        "{\"a\": {\"b\": 1]}",
        "/* open {\"a\": 1}",
        deep,
    };
    for (const QByteArray& input : cases) {
        TJsonParse json;
        // The member set beforehand must be the only one left after a failure. That matters for
        // texts such as {"a": 1} x, where a whole member is read before the error turns up.
        json.root.AddInteger(QStringLiteral("before"), 1);
        EXPECT_FALSE(json.LoadFromBytes(input)) << input.left(60).toStdString();
        EXPECT_EQ(json.root.GetCount(), 1) << input.left(60).toStdString();
    }
    // Too deep a nesting is recorded with its figure, for the refusal that
    // names the file.
    ClearErrorLists();
    // The lists were cleared just before because the loop above has already loaded this input, and
    // exactly one record is expected now.
    TJsonParse tooDeep;
    EXPECT_FALSE(tooDeep.LoadFromBytes(deep));
    ASSERT_EQ(ErrorList().size(), 1u);
    EXPECT_EQ(ErrorList()[0].message, QStringLiteral("JSONのネストが深すぎます(読み込めるのは 512 段までです)"));
    EXPECT_EQ(ErrorList()[0].kind, TErrorKind::limit);
    ClearErrorLists();
    // Nesting up to the limit is fine.
    const int fine = TJsonParse::MaxDepth - 1;
    // With fine at 511, the 510 arrays and the object around them make 511 levels.
    TJsonParse json;
    EXPECT_TRUE(
        json.LoadFromBytes(QByteArray("{\"a\": ") + QByteArray(fine - 1, '[') + QByteArray(fine - 1, ']') + "}"));
}

// Loading does not empty the tree first, so a caller who wants the file's content alone needs a
// fresh TJsonParse. The loaded members hang under the root itself, as their parent shows.
TEST(JsonFile, LoadingAppendsToTheRoot)
{
    TJsonParse json;
    json.root.AddInteger(QStringLiteral("mine"), 1);
    ASSERT_TRUE(load(json, "{\"theirs\": 2}"));
    ASSERT_EQ(json.root.GetCount(), 2);
    EXPECT_EQ(json.root.GetItem(1)->parent, &json.root);
}

// The type must match in case and be a string. The version is an integer file_version, else an
// integer version, else -1: a file_version of "102" is text, so the 7 beside it is taken. Members
// of inner objects do not count, and of two file_type members the first decides.
TEST(JsonFile, HeaderChecks)
{
    const struct {
        const char* text;
        bool typeX;
        int32_t version;
    } cases[] = {
        {"{\"file_type\": \"X\", \"file_version\": 3}", true, 3},
        {"{\"file_type\": \"x\", \"file_version\": 3}", false, 3},
        {"{\"file_type\": 5}", false, -1},
        {"{\"file_version\": \"102\"}", false, -1},
        {"{\"version\": 7}", false, 7},
        {"{\"file_version\": \"102\", \"version\": 7}", false, 7},
        {"{\"file_version\": 4, \"version\": 7}", false, 4},
        {"{\"inner\": {\"file_type\": \"X\", \"file_version\": 3}}", false, -1},
        {"{\"a\": 1, \"file_type\": \"X\", \"file_type\": \"Y\"}", true, -1},
    };
    for (const auto& c : cases) {
        TJsonParse json;
        ASSERT_TRUE(load(json, c.text)) << c.text;
        EXPECT_EQ(json.CheckFileType(QStringLiteral("X")), c.typeX) << c.text;
        EXPECT_EQ(json.GetFileVersion(), c.version) << c.text;
    }
}

TEST(JsonFile, LoadThenSaveGivesTheSameBytes)
{
    TJsonParse json;
    json.SetHeader(QStringLiteral("hatch_set"), 102);
    json.root.AddString(QStringLiteral("maker_id"), QStringLiteral("Q\tuarn\u2028"));
    auto hachs = std::make_unique<TJsonArray>(QStringLiteral("hachs"));
    for (int i = 0; i < 3; ++i) {
        TJsonObject* entry = hachs->AddUnnamedObject();
        entry->AddString(QStringLiteral("name"), QStringLiteral("礫まじり砂%1").arg(i));
        entry->AddInteger(QStringLiteral("code"), 534000000 + i);
        // For i = 2 the product is slightly above 0.3 in binary. Fifteen digits write it as 0.3,
        // which reads back and is written as 0.3 again, so the bytes stay stable.
        entry->AddFloat(QStringLiteral("scale"), 0.1 * (i + 1));
        entry->AddFloat(QStringLiteral("none"), NoValueDouble);
        entry->AddBoolean(QStringLiteral("own_color"), i % 2 == 0);
        entry->Add(std::make_unique<TJsonArray>(QStringLiteral("patterns")));
        entry->AddObject(QString());
    }
    json.root.Add(std::move(hachs));
    const QByteArray first = saved(json);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("default.vrhach"));
    // Written without the saver, so the save below finds an earlier file and has to back it up.
    ASSERT_TRUE(writeFileBytes(path, first));
    TJsonParse loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    ASSERT_TRUE(loaded.SaveToFile(path));
    EXPECT_EQ(readFileBytes(path), first);
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("default.bak"))), first);
}

TEST(JsonFile, SaveKeepsTheBackupAndFailsCleanly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.json"));
    TJsonParse one;
    one.root.AddInteger(QStringLiteral("v"), 1);
    TJsonParse two;
    two.root.AddInteger(QStringLiteral("v"), 2);
    // Nothing was there before this first save, so no backup may appear. The second save turns the
    // first version into data.bak.
    ASSERT_TRUE(one.SaveToFile(path));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("data.bak"))));
    ASSERT_TRUE(two.SaveToFile(path));
    EXPECT_EQ(readFileBytes(path), saved(two));
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("data.bak"))), saved(one));

    // The user's own "notes.bak" is no JSON backup: it stays, and the
    // previous version goes beside it.
    const QString notes = dir.filePath(QStringLiteral("notes.json"));
    ASSERT_TRUE(writeFileBytes(dir.filePath(QStringLiteral("notes.bak")), "my own notes"));
    ASSERT_TRUE(one.SaveToFile(notes));
    // This save is the one that needs a backup name. With notes.bak taken by a foreign file, the
    // previous version goes to notes(2).bak.
    ASSERT_TRUE(two.SaveToFile(notes));
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("notes.bak"))), "my own notes");
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("notes(2).bak"))), saved(one));

    // A folder that cannot be made: false, nothing written.
    ASSERT_TRUE(writeFileBytes(dir.filePath(QStringLiteral("file")), "x"));
    // "file" is a regular file, so no folder can be made below it.
    EXPECT_FALSE(one.SaveToFile(dir.filePath(QStringLiteral("file/sub/data.json"))));
    // The target name taken by a folder: the commit fails, nothing is left.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("taken.json/inside"))));
    EXPECT_FALSE(one.SaveToFile(dir.filePath(QStringLiteral("taken.json"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken.json"))).isDir());
    // QU~ starts the names of the saver's temporaries; none may remain after the failed commit.
    EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("QU~")).isEmpty());
    EXPECT_FALSE(one.SaveToFile(QString()));
}

TEST(JsonFile, FullDiskFailsTheSaveAndKeepsTheFileAndItsBackup)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.json"));
    const QString backup = dir.filePath(QStringLiteral("data.bak"));
    TJsonParse one;
    one.root.AddInteger(QStringLiteral("v"), 1);
    TJsonParse two;
    two.root.AddInteger(QStringLiteral("v"), 2);
    // Two saves first, so that both data.json and data.bak exist and can be checked after the
    // failure.
    ASSERT_TRUE(one.SaveToFile(path));
    ASSERT_TRUE(two.SaveToFile(path));

    TJsonParse big;
    // 砂 takes three bytes in UTF-8, so the text needs about 300,000 bytes against a limit of
    // 65,536.
    big.root.AddString(QStringLiteral("text"), QString(100000, QChar(u'砂')));
    // The work returns 1 for a save that succeeded, so the 0 expected below means that SaveToFile
    // itself returned false.
    const int result = pelorum::test::runWithFileSizeLimit(64 * 1024, [&] { return big.SaveToFile(path) ? 1 : 0; });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFileBytes(path), saved(two));
    EXPECT_EQ(readFileBytes(backup), saved(one));
    EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("QU~")).isEmpty());
}

TEST(JsonFile, MissingOrUnreadableFileLoadsAsFalse)
{
    QTemporaryDir dir;
    TJsonParse json;
    EXPECT_FALSE(json.LoadFromFile(dir.filePath(QStringLiteral("missing.json"))));
    EXPECT_FALSE(json.LoadFromFile(dir.path()));
    EXPECT_FALSE(json.LoadFromFile(QString()));
    const QString bad = dir.filePath(QStringLiteral("bad.json"));
    // This file can be read but ends inside an array, so the parser is what fails, and the root
    // stays empty.
    ASSERT_TRUE(writeFileBytes(bad, "{\"a\": [1, 2"));
    EXPECT_FALSE(json.LoadFromFile(bad));
    EXPECT_EQ(json.root.GetCount(), 0);
}
