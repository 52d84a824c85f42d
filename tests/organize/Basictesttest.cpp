// The organized test: its parameters and element, copies, data keys, cells
// and text entry by column kind, row selection and depth ranges.

#include "Organizetestsupport.h"

#include "dataio/Xmldocument.h"
#include "document/Groupmanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "organize/Basicdata.h"

namespace orgtest {
namespace {

using organize::ecTestType;
using quarn::TValiant;

// A test with one column of every kind that text entry knows.
class KindsTest : public organize::TSimpleTest {
public:
    // The arguments are the test's element name, its name and code, then the element name and tag
    // for its rows.
    KindsTest()
        : TSimpleTest(QStringLiteral("kinds_test"), QStringLiteral("種類"), QStringLiteral("A1202"),
                      QStringLiteral("kinds_data"), QStringLiteral("tag"))
    {
    }
    KindsTest(const KindsTest&) = default;
    // Adds the seven columns of its own; the fixed ones before and after them are not added here.
    // Each key here also has to appear in BuildDataKeys and DefineValueFormats, because a column
    // whose key names no value of the row cannot store anything.
    bool BuildTestColumns() override
    {
        AddColumn(QStringLiteral("整数"), QStringLiteral("int"), organize::ColumnInteger, false);
        AddColumn(QStringLiteral("正整数"), QStringLiteral("count"), organize::ColumnNonNegative, false);
        AddColumn(QStringLiteral("実数"), QStringLiteral("real"), organize::ColumnReal, false);
        AddValueColumn(QStringLiteral("小数"), QStringLiteral("fix"), organize::ColumnFixFloat, 2, false);
        AddExponentColumn(QStringLiteral("指数"), QStringLiteral("exp"), organize::ColumnExponent, 2, 2, false);
        AddColumn(QStringLiteral("選択"), QStringLiteral("choice"), organize::ColumnChoice, false);
        AddColumn(QStringLiteral("ボタン"), QStringLiteral("button"), organize::ColumnButton, false);
        // The columns have been added by now even when the answer is false, so failColumns changes
        // the answer alone.
        return failColumns ? false : true;
    }
    bool BuildDataKeys() override
    {
        // The begin and end calls put the shared keys around the test's own: five before (site to
        // ct_depth) and two after (reject and comment). With the seven here that makes 14, and
        // reject ends up at index 12.
        BeginDataKeys();
        for (const char* key : {"int", "count", "real", "fix", "exp", "choice", "button"})
            GetDataKeys().AddKey(QString::fromLatin1(key));
        EndDataKeys();
        return true;
    }
    // Tells a new row the type of each value, the number that GetType later gives back, followed
    // by its decimals. "fix" is type 3 with 2 decimals, for example. The type is there before
    // anything is entered, so an empty value already has it.
    bool DefineValueFormats(organize::TSimpleData* row) override
    {
        row->DefineValueFormat(QStringLiteral("int"), 1, 0, 0);
        row->DefineValueFormat(QStringLiteral("count"), 1, 0, 0);
        row->DefineValueFormat(QStringLiteral("real"), 4, 0, 0);
        row->DefineValueFormat(QStringLiteral("fix"), 3, 2, 0);
        row->DefineValueFormat(QStringLiteral("exp"), 5, 2, 2);
        row->DefineValueFormat(QStringLiteral("choice"), 10, 0, 0);
        row->DefineValueFormat(QStringLiteral("button"), 10, 0, 0);
        return true;
    }
    std::shared_ptr<organize::TBasicTest> Clone() const override { return std::make_shared<KindsTest>(*this); }
    // Accepts whatever is brought and changes nothing.
    bool TakeInRows(const TTakeInBrought& brought) override { return true; }

    // Has to be set before Initialize, which is what calls BuildTestColumns.
    bool failColumns = false;
};

// The kinds of text beside a remark: a text, a text with suggestions, a
// kind the table does not name, and a second remark keyed "..._comment".
class TextKindsTest : public KindsTest {
public:
    // Replaces the seven columns of the base class instead of adding to them; the keys and formats
    // below are replaced to match.
    bool BuildTestColumns() override
    {
        AddColumn(QStringLiteral("記号"), QStringLiteral("symbol"), organize::ColumnText, false);
        AddColumn(QStringLiteral("方法"), QStringLiteral("method"), organize::ColumnSuggest, false);
        AddColumn(QStringLiteral("他"), QStringLiteral("other"), 12, false);
        AddColumn(QStringLiteral("補正備考"), QStringLiteral("correct_comment"), organize::ColumnText, false);
        return true;
    }
    bool BuildDataKeys() override
    {
        BeginDataKeys();
        for (const char* key : {"symbol", "method", "other", "correct_comment"})
            GetDataKeys().AddKey(QString::fromLatin1(key));
        EndDataKeys();
        return true;
    }
    bool DefineValueFormats(organize::TSimpleData* row) override
    {
        // All four are stored as text, type 10, whatever the kind of their column, so differences
        // between them come from the column.
        for (const char* key : {"symbol", "method", "other", "correct_comment"})
            row->DefineValueFormat(QString::fromLatin1(key), 10, 0, 0);
        return true;
    }
};

class BasicTestTest : public OrganizeTest {
protected:
    // Gives kNoValue for a key that no column has.
    int Column(const char* key) const { return test.FindColumn(QString::fromLatin1(key)); }
    KindsTest test;
};

TEST_F(BasicTestTest, ReadsNameCodeAndTestType)
{
    // What the file holds and what the test should report after reading it.
    struct Case {
        const char* name;
        const char* typeText; // null: no element
        const char* code;     // null: no element
        ecTestType type;
        int kind;
    } cases[] = {
        {"site", "site", nullptr, ecTestType::site, 2},
        {"letter case differs", "Site", nullptr, ecTestType::labo, 2},
        {"unknown word", "field", nullptr, ecTestType::labo, 2},
        {"no element keeps the constructor's", nullptr, nullptr, ecTestType::sounding, 2},
        {"the file's code sets the kind", "labo", " b0523", ecTestType::labo, 25},
        {"a code outside the table", "other", "X9999", ecTestType::other, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KindsTest read;
        // Starts from a type that none of the words in the table names. A result of "labo"
        // therefore comes from reading, and "sounding" after reading shows that nothing was set.
        read.SetTestType(ecTestType::sounding);
        quarn::TXmlNode element;
        if (c.typeText)
            element.AddTextChild(QStringLiteral("test_type"), QString::fromLatin1(c.typeText));
        if (c.code)
            element.AddTextChild(QStringLiteral("code"), QString::fromLatin1(c.code));
        ASSERT_TRUE(read.ReadXml(&element));
        EXPECT_EQ(read.GetTestType(), c.type);
        // The kind follows from the code. With no code in the file the constructor's A1202 gives
        // 2, and a code that is not in the table gives 1. The lookup passes over blanks and letter
        // case, so " b0523" gives 25.
        EXPECT_EQ(read.GetKind(), c.kind);
        // The element has no name, so the constructor's stays.
        EXPECT_EQ(read.GetName(), QStringLiteral("種類"));
        // The code itself is kept as it was read, with its leading blank and small letter,
        // although the lookup ignores both.
        if (c.code) {
            EXPECT_EQ(read.GetCode(), QString::fromLatin1(c.code));
        }
    }
}

TEST_F(BasicTestTest, WritesItsElementInOrder)
{
    test.Initialize();
    // Forces a value that the enumeration does not name, to reach the fallback when writing.
    test.SetTestType(static_cast<ecTestType>(7));
    quarn::TXmlData xml(true);
    ASSERT_TRUE(test.Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("kinds_test"));
    ASSERT_NE(element, nullptr);
    QStringList names;
    for (int i = 0; i < element->GetCount(); ++i)
        names.append(element->GetChild(i)->name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("id"), QStringLiteral("tag"), QStringLiteral("name"),
                                  QStringLiteral("code"), QStringLiteral("test_type"), QStringLiteral("data")}));
    // A value outside the four is written as "labo".
    EXPECT_EQ(element->FindChild(QStringLiteral("test_type"))->text, QStringLiteral("labo"));
    // The element "tag" holds the name of the test and not the word "tag" that was given to the
    // constructor for its rows.
    EXPECT_EQ(element->FindChild(QStringLiteral("tag"))->text, QStringLiteral("種類"));
}

TEST_F(BasicTestTest, CopyHasTheSameIdAndKeysAndColumnsOfItsOwn)
{
    test.Initialize();
    // One row, so that copying the rows is covered too.
    test.AppendData();
    KindsTest copy(test);
    EXPECT_EQ(copy.GetId(), test.GetId());
    ASSERT_EQ(copy.GetDataKeys().GetCount(), test.GetDataKeys().GetCount());
    for (int i = 0; i < copy.GetDataKeys().GetCount(); ++i)
        EXPECT_EQ(copy.GetDataKeys().GetKey(i), test.GetDataKeys().GetKey(i));
    ASSERT_EQ(copy.GetColumnCount(), test.GetColumnCount());
    for (int i = 0; i < copy.GetColumnCount(); ++i) {
        // The columns of the copy are objects of their own, and each names the copy as its owner;
        // an owner left at the source would tie the copy's columns to the wrong test.
        EXPECT_NE(copy.GetColumn(i), test.GetColumn(i));
        EXPECT_EQ(copy.GetColumn(i)->GetOwner(), &copy);
    }
    // Changes in the copy must not reach the source, neither in a column nor in the list of keys.
    copy.GetColumn(0)->caption = QStringLiteral("変更");
    copy.GetDataKeys().AddKey(QStringLiteral("more"));
    EXPECT_EQ(test.GetColumn(0)->caption, QStringLiteral("地点・孔番"));
    EXPECT_EQ(test.GetDataKeys().FindKey(QStringLiteral("more")), kNoValue);
    ASSERT_EQ(copy.GetDataCount(), 1);
    // The copied row is a second object that carries the same id.
    EXPECT_EQ(copy.GetData(0)->GetId(), test.GetData(0)->GetId());
    EXPECT_NE(copy.GetData(0), test.GetData(0));
}

TEST_F(BasicTestTest, InitializeBuildsTheKeysEvenWhenTheColumnsFail)
{
    test.failColumns = true;
    // Initialize answers true although BuildTestColumns answered false, and it goes on to the
    // keys.
    EXPECT_TRUE(test.Initialize());
    // Five leading keys, seven of the test and two at the end.
    EXPECT_EQ(test.GetDataKeys().GetCount(), 14);
    EXPECT_EQ(test.GetDataKeys().GetKey(0), QStringLiteral("site"));
    EXPECT_EQ(test.GetDataKeys().GetKey(4), QStringLiteral("ct_depth"));
    EXPECT_EQ(test.GetDataKeys().GetKey(13), QStringLiteral("comment"));
    // The fixed columns frame the test's own.
    EXPECT_EQ(test.GetColumn(0)->key, QStringLiteral("site"));
    EXPECT_EQ(test.GetColumn(2)->GetTypeName(), QStringLiteral("depth"));
    // The last two columns are the check column for rejecting a row and the remark, which can be
    // edited.
    EXPECT_EQ(test.GetColumn(test.GetColumnCount() - 2)->kind, organize::ColumnCheck);
    EXPECT_FALSE(test.GetColumn(test.GetColumnCount() - 1)->readOnly);

    // A key may be added twice; the search gives the first place, here 0 and not 2.
    organize::TTestDataDefine keys;
    keys.AddKey(QStringLiteral("a"));
    keys.AddKey(QStringLiteral("b"));
    keys.AddKey(QStringLiteral("a"));
    EXPECT_EQ(keys.FindKey(QStringLiteral("a")), 0);
    EXPECT_EQ(keys.FindKey(QStringLiteral("c")), kNoValue);
}

TEST_F(BasicTestTest, TextEntryByColumnKind)
{
    test.Initialize();
    test.AppendData();
    // The cases run in order on the same row and build on each other. After a refused text the
    // stored value is the one from the case before: "abc" in the column "int" leaves the -3 that
    // was entered earlier.
    struct Case {
        const char* column;
        QString typed;
        bool accepted;
        QString handedBack;
        QString stored; // display text of the row's value afterwards
        int32_t storedKind;
    } cases[] = {
        {"int", QStringLiteral(" 12 "), true, QStringLiteral("12"), QStringLiteral("12"), 1},
        {"int", QStringLiteral("-3"), true, QStringLiteral("-3"), QStringLiteral("-3"), 1},
        {"int", QStringLiteral("abc"), false, QStringLiteral("abc"), QStringLiteral("-3"), 1},
        {"int", QStringLiteral("2147483648"), false, QStringLiteral("2147483648"), QStringLiteral("-3"), 1},
        {"count", QStringLiteral("-3"), false, QStringLiteral("-3"), QString(), 1},
        {"count", QStringLiteral("4"), true, QStringLiteral("4"), QStringLiteral("4"), 1},
        {"real", QStringLiteral("1.50"), true, QStringLiteral("1.5"), QStringLiteral("1.5"), 4},
        {"real", QStringLiteral("2.000"), true, QStringLiteral("2"), QStringLiteral("2"), 4},
        {"real", QStringLiteral("1,5"), false, QStringLiteral("1,5"), QStringLiteral("2"), 4},
        {"fix", QStringLiteral("3.456"), true, QStringLiteral("3.46"), QStringLiteral("3.46"), 3},
        {"fix", QStringLiteral("7"), true, QStringLiteral("7.00"), QStringLiteral("7.00"), 3},
        {"fix", QStringLiteral("abc"), false, QStringLiteral("abc"), QStringLiteral("7.00"), 3},
        {"fix", QStringLiteral("99999999"), false, QStringLiteral("99999999"), QStringLiteral("7.00"), 3},
        {"exp", QStringLiteral("0.000123"), true, QStringLiteral("1.23E-04"), QStringLiteral("1.23E-04"), 5},
        {"reject", QStringLiteral("true"), true, QStringLiteral("true"), QStringLiteral("1"), 1},
        {"reject", QStringLiteral("yes"), false, QStringLiteral("yes"), QStringLiteral("1"), 1},
        {"reject", QStringLiteral("FALSE"), true, QStringLiteral("FALSE"), QStringLiteral("0"), 1},
        {"choice", QStringLiteral("A"), false, QStringLiteral("A"), QString(), 10},
        {"button", QStringLiteral("A"), false, QStringLiteral("A"), QString(), 10},
        // Free text is kept as typed, blanks and line breaks included.
        {"comment", QStringLiteral("  乱れあり "), true, QStringLiteral("  乱れあり "), QStringLiteral("  乱れあり "), 10},
        {"comment", QStringLiteral("a\r\n  b"), true, QStringLiteral("a\r\n  b"), QStringLiteral("a\r\n  b"), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.typed.toStdString());
        const int column = Column(c.column);
        ASSERT_NE(column, kNoValue);
        // SetCellText takes the text by reference and may rewrite it, so each case works on a
        // copy. An accepted number comes back as it is displayed, "3.456" as "3.46" with two
        // decimals; a refused text comes back untouched. 2147483648 is refused because it is one
        // more than a 32-bit integer holds.
        QString text = c.typed;
        EXPECT_EQ(test.SetCellText(column, 0, text), c.accepted);
        EXPECT_EQ(text, c.handedBack);
        // Values are counted differently from columns, so the column is asked for the index of its
        // value.
        const int index = test.GetColumn(column)->GetSourceIndex(0);
        EXPECT_EQ(test.GetValue(index, 0).Format(), c.stored);
        // The type stays what the row defined, also when the text was refused or the value is
        // still empty.
        EXPECT_EQ(test.GetValue(index, 0).GetType(), c.storedKind);
    }
    const int fix = test.GetColumn(Column("fix"))->GetSourceIndex(0);
    // The two decimals belong to the value and survive the refused entries.
    EXPECT_EQ(test.GetValue(fix, 0).GetDecimals(), 2);
    // Outside the table nothing is stored and the answer is false.
    QString text = QStringLiteral("1");
    // There is one row, index 0, so row 1 is already outside.
    EXPECT_FALSE(test.SetCellText(Column("int"), 1, text));
    EXPECT_FALSE(test.SetCellText(-1, 0, text));
    // A column whose key names no value of the rows has nowhere to store.
    test.AddColumn(QStringLiteral("無"), QStringLiteral("missing"), organize::ColumnText, false);
    // The column was added after the row was made, and its key is not among the row's values.
    EXPECT_FALSE(test.SetCellText(test.GetColumnCount() - 1, 0, text));
}

// A name or a code is stored without the blanks around it, whatever its
// text kind, so that a stray blank makes no second name; a remark keeps what
// was typed. The caller's text comes back in the stored form.
TEST_F(BasicTestTest, TextCellsTrimButRemarksKeepWhatIsTyped)
{
    TextKindsTest texts;
    texts.Initialize();
    texts.AppendData();
    // The typed text and the form it is stored in, which is also the form handed back.
    const struct Case {
        const char* column;
        QString typed;
        QString stored;
    } cases[] = {
        {"symbol", QStringLiteral("  abc "), QStringLiteral("abc")},
        {"symbol", QStringLiteral("\tS M\r\n"), QStringLiteral("S M")},
        {"method", QStringLiteral(" Z-9 "), QStringLiteral("Z-9")},
        {"other", QStringLiteral("  円形 "), QStringLiteral("円形")},
        {"symbol", QStringLiteral("   "), QString()},
        {"comment", QStringLiteral("  a  b"), QStringLiteral("  a  b")},
        {"comment", QStringLiteral("a\r\n  b\r\n"), QStringLiteral("a\r\n  b\r\n")},
        {"correct_comment", QStringLiteral(" 補正 "), QStringLiteral(" 補正 ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.typed.toStdString());
        const int column = texts.FindColumn(QString::fromLatin1(c.column));
        ASSERT_NE(column, kNoValue);
        QString text = c.typed;
        // Each of these texts is accepted, also one of blanks alone, which is stored as empty.
        EXPECT_TRUE(texts.SetCellText(column, 0, text));
        EXPECT_EQ(text, c.stored);
        EXPECT_EQ(texts.GetValue(texts.GetColumn(column)->GetSourceIndex(0), 0).Format(), c.stored);
        // Uses the table itself as the expectation: a column is a remark exactly where the text
        // came through unchanged. This works because the texts for the other columns all have
        // blanks around them; a case without them would break the check.
        EXPECT_EQ(organize::IsRemarkColumn(texts.GetColumn(column)), c.stored == c.typed);
    }
    // A number column keyed as a remark is no remark: it reads a value.
    organize::TColumnInfo number(&texts);
    number.key = QStringLiteral("comment");
    number.kind = organize::ColumnInteger;
    EXPECT_FALSE(organize::IsRemarkColumn(&number));
    // A null column is allowed and is no remark.
    EXPECT_FALSE(organize::IsRemarkColumn(nullptr));
}

TEST_F(BasicTestTest, CellsOutsideTheTableAndCheckCells)
{
    test.Initialize();
    // The index is looked up in a row, so without rows even a defined key is not found.
    EXPECT_EQ(test.FindValueIndex(QStringLiteral("reject"), 0), kNoValue);
    test.AppendData();
    test.AppendData();
    // Five leading values and the seven of the test come before it: 5 + 7 = 12.
    EXPECT_EQ(test.FindValueIndex(QStringLiteral("reject"), 0), 12);
    // With two rows, row 2 is just past the end. Reading there is allowed and gives the empty form
    // of what was asked for: the no-value number, an empty text, a value of type 0 or a null row.
    EXPECT_EQ(test.GetCellDouble(Column("int"), 2), quarn::NoValueDouble);
    EXPECT_EQ(test.GetCellText(Column("int"), 2), QString());
    EXPECT_EQ(test.GetCellValue(Column("int"), -1).GetType(), 0);
    EXPECT_EQ(test.GetDataAt(2), nullptr);

    const int comment = Column("comment");
    // Puts a number into a column that is no check column. Reading it as a check gives false
    // although the 5 is not zero, and setting the check leaves the 5 in place.
    test.SetValue(test.GetColumn(comment)->GetSourceIndex(0), 0, TValiant(int32_t{5}));
    EXPECT_FALSE(test.GetCheckCell(comment, 0));
    test.SetCheckCell(comment, 0, true);
    EXPECT_EQ(test.GetValue(test.GetColumn(comment)->GetSourceIndex(0), 0).ToInt(), 5);

    const int reject = Column("reject");
    // Sets the check in row 1 alone; row 0 is read afterwards to see that it was not touched.
    test.SetCheckCell(reject, 1, true);
    EXPECT_TRUE(test.GetCheckCell(reject, 1));
    EXPECT_FALSE(test.GetCheckCell(reject, 0));
    // The check column is the same state that marks the row as rejected.
    EXPECT_TRUE(test.IsDataRejected(1));
    QString typed = QStringLiteral("2.5");
    ASSERT_TRUE(test.SetCellText(Column("real"), 1, typed));
    EXPECT_DOUBLE_EQ(test.GetCellDouble(Column("real"), 1), 2.5);
    // The depth columns compose a depth text from the row's values.
    EXPECT_EQ(test.GetCellText(Column("st_depth"), 0), QString());
}

TEST_F(BasicTestTest, IdsOfRowsAndDepthRanges)
{
    test.Initialize();
    for (int i = 0; i < 4; ++i)
        test.AppendData();
    // Starts with a foreign entry to show that the list is replaced and not added to.
    std::vector<int32_t> ids{99};
    test.GetIdsOfData({3, 3, 1}, ids);
    // Row 3 is named twice and gives one id; the order is that of the first mention, 3 before 1.
    EXPECT_EQ(ids, (std::vector<int32_t>{test.GetData(3)->GetId(), test.GetData(1)->GetId()}));
    test.GetIdsOfData({}, ids);
    EXPECT_TRUE(ids.empty());

    const auto d = [](const char* text) { return quarn::TDepth(QString::fromLatin1(text)); };
    // Two ranges, each as top and bottom depth. The bounds count as part of the range: 1.0 to 2.0
    // overlaps 2.0 to 3.0 but not 2.1 to 3.0. An empty depth behaves as if it lay above the
    // others, so an empty top still overlaps, while an empty bottom does not reach down to 2.0.
    struct Case {
        const char* t1;
        const char* b1;
        const char* t2;
        const char* b2;
        bool overlap;
    } cases[] = {
        {"1.0", "2.0", "2.0", "3.0", true}, {"1.0", "2.0", "2.1", "3.0", false}, {"2.1", "3.0", "1.0", "2.0", false},
        {"1.0", "5.0", "2.0", "3.0", true}, {"2.5", "2.5", "2.0", "3.0", true},  {"", "2.0", "1.0", "3.0", true},
        {"1.0", "", "2.0", "3.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.t1) + "-" + c.b1 + " / " + c.t2 + "-" + c.b2);
        EXPECT_EQ(organize::TBasicTest::DepthRangesOverlap(d(c.t1), d(c.b1), d(c.t2), d(c.b2)), c.overlap);
    }
}

TEST_F(BasicTestTest, RowSelectionByLayerAndDataSet)
{
    // The rows are: 0 of site A, 1 of site B and disabled, 2 of site B and rejected, 3 without
    // sample or site.
    test.Initialize();
    TSite* a = AddSite(QStringLiteral("A"));
    TSite* b = AddSite(QStringLiteral("B"));
    AddRow(test, AddSample(a, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    AddRow(test, AddSample(b, QStringLiteral("1"), QStringLiteral("1.0"), QStringLiteral("2.0")));
    AddRow(test, AddSample(b, QStringLiteral("2"), QStringLiteral("3.0"), QStringLiteral("4.0")));
    test.AppendData(); // no sample
    // The index is looked up in row 0 and used for row 2, which works because the rows of a test
    // have the same values in the same order.
    test.SetBoolValue(test.FindValueIndex(QStringLiteral("reject"), 0), 2, true);
    test.GetData(1)->SetEnabled(false);

    std::vector<int> rows;
    // The disabled row 1 is left out whatever the flag says. The flag leaves out rejected rows as
    // well, so true removes row 2 and two rows remain. The list is filled anew by each call, and
    // the answer is its length.
    EXPECT_EQ(test.GetDataIndicesOfLayer(kNoValue, false, rows), 3);
    EXPECT_EQ(rows, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(test.GetDataIndicesOfLayer(kNoValue, true, rows), 2);
    EXPECT_EQ(rows, (std::vector<int>{0, 3}));
    // Samples hold no layer here: a named layer selects none of them.
    EXPECT_EQ(test.GetDataIndicesOfLayer(12345, false, rows), 0);

    // A data set that is not found accepts every row.
    EXPECT_EQ(test.GetDataIndicesOfGroup(987654, false, rows), 3);
    group::TGroup* onlyB = GetCurrentGroupManager()->AddGroup();
    onlyB->AddSite(b->GetId());
    // Site B has rows 1 and 2, and row 1 is disabled, which leaves row 2.
    EXPECT_EQ(test.GetDataIndicesOfGroup(onlyB->GetId(), false, rows), 1);
    EXPECT_EQ(rows, std::vector<int>{2});
    // Row 2 is rejected, so with the flag set nothing of this data set is left.
    EXPECT_EQ(test.GetDataIndicesOfGroupLayer(onlyB->GetId(), kNoValue, true, rows), 0);
    group::TGroup* whole = GetCurrentGroupManager()->GetWholeGroup();
    // Even the whole data set does not take row 3, which belongs to no site, whereas the unknown
    // data set above did.
    EXPECT_EQ(test.GetDataIndicesOfGroupLayer(whole->GetId(), kNoValue, false, rows), 2);
    EXPECT_EQ(rows, (std::vector<int>{0, 2}));
}

} // namespace
} // namespace orgtest
