/*
 * Fills the rows of the field permeability test from stored ground-test sheets or from boring log
 * records, and defines their keys, formats and columns. ReadTestFile takes the code and the outer
 * depths from "標題情報", then hands the row to the reader of that code. For "B1314" and "B1321" that
 * reader picks the method block at the row's place in its sheet and passes it to ReadMethodBlock;
 * "B1322" is read directly. RowsOfSheet counts blocks with the same lists the readers index, so a
 * row's place and its block agree. ReadBoringLog needs the row's depth range set beforehand.
 */
#include "organize/Permeabilitytest.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace organize {

namespace {

// Gives empty text for a null element and for a missing child alike, so a caller that has to tell
// a missing child from a blank one must use FindChild itself, as ReadTestFile does for "試験コード".
QString childText(quarn::TXmlNode* element, const QString& name)
{
    quarn::TXmlNode* child = element ? element->FindChild(name) : nullptr;
    return child ? child->text.trimmed() : QString();
}

// A depth or level of a method block: its absolute value (files give both
// signs for an interval below the ground).
quarn::TDepth absoluteDepth(const QString& text)
{
    quarn::TDepth depth(text);
    // The no-value test comes first so that the raw value of an empty depth is not negated into a
    // number. "-12.50" becomes the depth 12.50.
    if (!depth.IsNoValue() && depth.GetRawValue() < 0)
        depth.SetRawValue(-depth.GetRawValue());
    return depth;
}

// Works on the characters, not on a number, so the delivered digits survive: "-0.855" gives
// "0.855". The sign must be the first character, which holds for text from childText because it is
// trimmed.
QString absoluteText(const QString& text)
{
    return text.startsWith(u'-') ? text.mid(1) : text;
}

// Upper case in ASCII only: full-width letters stay and select nothing.
QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return out;
}

// The method blocks of the formats "B1314" and "B1321", in the order their
// rows are given. Sheets of format version 02 name the steady-state block
// "定常試験", later ones "定常法"; a sheet holds one of them.
const char16_t* const kSingleHoleBlocks[] = {u"直線勾配法", u"曲線一致法", u"定常法", u"定常試験"};
const char16_t* const kRecoveryBlocks[] = {u"直線勾配法", u"曲線一致法"};

// Returns the blocks a sheet really holds, in list order and without gaps: a sheet with only
// "曲線一致法" and "定常法" gives them the places 0 and 1, not 1 and 2. A null test gives an empty list.
// The pointers lead into the sheet's tree and must not outlive it.
template <std::size_t N>
std::vector<quarn::TXmlNode*> blocksOf(quarn::TXmlNode* test, const char16_t* const (&names)[N])
{
    std::vector<quarn::TXmlNode*> blocks;
    for (const char16_t* name : names) {
        if (quarn::TXmlNode* block = test ? test->FindChild(QString::fromUtf16(name)) : nullptr)
            blocks.push_back(block);
    }
    return blocks;
}

// A row's method names the block it was read from ("定常法", "直線勾配法"),
// whether its sheet holds one block or several: the rows of two sheets of
// one interval, one block each, would otherwise read alike but for their
// coefficients. A row with no block of its sheet has the method alone.
QString MethodText(const QString& method, const std::vector<quarn::TXmlNode*>& blocks, int block)
{
    if (block < 0 || block >= static_cast<int>(blocks.size()))
        return method;
    return method + u'(' + blocks[static_cast<size_t>(block)]->name + u')';
}

QString codeOf(quarn::TXmlNode* root)
{
    quarn::TXmlNode* title = root ? root->FindChild(QStringLiteral("標題情報")) : nullptr;
    return asciiUpper(childText(title, QStringLiteral("試験コード")));
}

} // namespace

TPermeabilityData::TPermeabilityData(TBasicTest* owner)
    : TSiteTestData(owner, QStringLiteral("permeability_data"), QStringLiteral("現場透水試験"))
{
    SetCode(QStringLiteral("B1314"));
}

TPermeabilityData::TPermeabilityData(TBasicTest* owner, const TPermeabilityData& source)
    : TSiteTestData(owner, source)
{
}

std::shared_ptr<TSimpleData> TPermeabilityData::Clone(TBasicTest* owner) const
{
    return std::make_shared<TPermeabilityData>(owner, *this);
}

TPermeabilityTest::TPermeabilityTest()
    : TSiteTest(QStringLiteral("permeability"), QStringLiteral("現場透水試験"), QStringLiteral("B1314"),
                QStringLiteral("permeability_data"), QStringLiteral("現場透水試験"))
{
}

TPermeabilityTest::TPermeabilityTest(const TPermeabilityTest& source) = default;

std::shared_ptr<TBasicTest> CreatePermeabilityTest()
{
    return std::make_shared<TPermeabilityTest>();
}

std::shared_ptr<TSimpleData> TPermeabilityTest::MakeRow()
{
    return std::make_shared<TPermeabilityData>(this);
}

std::shared_ptr<TBasicTest> TPermeabilityTest::Clone() const
{
    return std::make_shared<TPermeabilityTest>(*this);
}

// The test's own columns go between the depths and the reject and comment columns. ct_depth has a
// value but no column, so from there on a column's place is one less than its value index:
// test_method is column 3 and value 4.
bool TPermeabilityTest::BuildColumns()
{
    ClearColumns();
    AddColumn(QStringLiteral("地点・孔番"), QStringLiteral("site"), ColumnText, true);
    AddDepthColumn(QStringLiteral("上端深度"), QStringLiteral("st_depth"), true)->firstFlag = true;
    AddDepthColumn(QStringLiteral("下端深度"), QStringLiteral("ed_depth"), true)->firstFlag = true;
    const bool result = BuildTestColumns();
    AddColumn(QStringLiteral("棄却"), QStringLiteral("reject"), ColumnCheck, false)->firstFlag = true;
    AddColumn(QStringLiteral("備考"), QStringLiteral("comment"), ColumnText, false)->firstFlag = true;
    return result;
}

bool TPermeabilityTest::BuildTestColumns()
{
    AddColumn(QStringLiteral("試験方法"), QStringLiteral("test_method"), ColumnText, true);
    AddValueColumn(QStringLiteral("区間長"), QStringLiteral("length"), ColumnFixFloat, 2, true)
        ->SetUnitAndAxis(QStringLiteral("m"), 0, 5, 0.5, false, false);
    AddValueColumn(QStringLiteral("平衡水位"), QStringLiteral("eq_waterlevel"), ColumnFixFloat, 2, true)
        ->SetUnitAndAxis(QStringLiteral("GL.m"), 0, 100, 10, false, true);
    AddExponentColumn(QStringLiteral("透水係数"), QStringLiteral("permeability"), ColumnExponent, 2, 2, true)
        ->SetUnitAndAxis(QStringLiteral("m/sec"), 1e-8, 0.1, 10, true, false);
    return true;
}

// The order of the keys has to match the index constants in the header: test_method is the fifth
// key, hence kTestMethod = 4, and permeability the eighth, hence kPermeability = 7. A key put in
// between would shift them.
bool TPermeabilityTest::BuildDataKeys()
{
    TTestDataDefine& keys = GetDataKeys();
    keys.Clear();
    for (const char16_t* key : {u"site", u"st_depth", u"ed_depth", u"ct_depth", u"test_method", u"length",
                                u"eq_waterlevel", u"permeability"})
        keys.AddKey(QString::fromUtf16(key));
    EndDataKeys();
    return true;
}

bool TPermeabilityTest::DefineValueFormats(TSimpleData* row)
{
    row->DefineValueFormat(QStringLiteral("test_method"), 10, 0, 0);
    row->DefineValueFormat(QStringLiteral("length"), 3, 2, 0);
    row->DefineValueFormat(QStringLiteral("eq_waterlevel"), 3, 2, 0);
    row->DefineValueFormat(QStringLiteral("permeability"), 5, 2, 2);
    return true;
}

QString TPermeabilityTest::TestMethodText(int32_t code)
{
    switch (code) {
    case 1:
        return QStringLiteral("非定常法(回復法)");
    case 2:
        return QStringLiteral("非定常法(注水法)");
    case 3:
        return QStringLiteral("定常法(定水位法)");
    case 10:
        return QStringLiteral("揚水試験法");
    case 20:
        return QStringLiteral("湧水圧による岩盤の透水試験方法");
    case 30:
        return QStringLiteral("定圧注水による岩盤の透水試験");
    case 99:
        return QStringLiteral("その他");
    default:
        return QStringLiteral("不明");
    }
}

// False does not mean an untouched row: the code is set before "位置情報" is looked for, and the
// depths and length before "試験情報". A sheet of another code leaves all of these on the row and
// still gives false.
bool TPermeabilityTest::ReadTestFile(TSiteTestData* row)
{
    quarn::TXmlData document;
    quarn::TXmlNode* root = ReadTestRoot(row, document);
    if (!root)
        return false;
    quarn::TXmlNode* title = root->FindChild(QStringLiteral("標題情報"));
    if (!title)
        return false;
    quarn::TXmlNode* codeNode = title->FindChild(QStringLiteral("試験コード"));
    if (!codeNode)
        return false;
    const QString code = asciiUpper(codeNode->text.trimmed());
    row->SetCode(code);
    quarn::TXmlNode* position = title->FindChild(QStringLiteral("位置情報"));
    if (!position)
        return false;
    const quarn::TDepth top(childText(position, QStringLiteral("上端深度")));
    const quarn::TDepth bottom(childText(position, QStringLiteral("下端深度")));
    row->SetDepthRange(top, bottom);
    // A first length from the outer depths, which stays when the sheet's own length text is empty.
    row->SetValueFixed(kLength, IntervalLength(top, bottom));
    quarn::TXmlNode* test = root->FindChild(QStringLiteral("試験情報"));
    if (!test)
        return false;
    // A sheet of several method blocks gives a row each; the row's place
    // among the rows of its sheet names its block.
    if (code == u"B1314")
        return ReadSingleHoleTest(test, row, SheetPartOf(row));
    if (code == u"B1321")
        return ReadRecoveryTest(test, row, SheetPartOf(row));
    if (code == u"B1322")
        return ReadInjectionTest(test, row);
    return false;
}

// p is the block's own name, and each child is looked up with it in front, as in "定常法_試験条件".
// Conditions, results and coefficient must all be there, and the row is written only after the
// last of these checks, so false leaves it as the caller had it.
bool TPermeabilityTest::ReadMethodBlock(quarn::TXmlNode* block, const QString& p, const QString& levelSuffix,
                                        TSiteTestData* row)
{
    quarn::TXmlNode* conditions = block->FindChild(p + QStringLiteral("_試験条件"));
    if (!conditions)
        return false;
    quarn::TDepth top;
    quarn::TDepth bottom;
    if (quarn::TXmlNode* interval = conditions->FindChild(p + QStringLiteral("_試験区間"))) {
        // The single-borehole sheets name the depths P_上端深度, the
        // recovery sheets P_試験区間_上端深度.
        auto depthNode = [&](const QString& suffix) {
            // For the block "直線勾配法" this tries "直線勾配法_上端深度" first and "直線勾配法_試験区間_上端深度" second, so
            // one reader serves both sheet kinds.
            quarn::TXmlNode* node = interval->FindChild(p + suffix);
            return node ? node : interval->FindChild(p + QStringLiteral("_試験区間") + suffix);
        };
        if (quarn::TXmlNode* node = depthNode(QStringLiteral("_上端深度")))
            top = absoluteDepth(node->text.trimmed());
        if (quarn::TXmlNode* node = depthNode(QStringLiteral("_下端深度")))
            bottom = absoluteDepth(node->text.trimmed());
    }
    const QString length = absoluteText(childText(conditions, p + QStringLiteral("_試験区間の長さ")));
    // The level is read from its own text, so that it keeps the digits
    // delivered: a depth's text cuts 0.855 to 0.85.
    const QString level = absoluteText(childText(conditions, p + levelSuffix));
    quarn::TXmlNode* results = block->FindChild(p + QStringLiteral("_試験結果"));
    if (!results)
        return false;
    quarn::TXmlNode* coefficient = results->FindChild(p + QStringLiteral("_透水係数"));
    if (!coefficient)
        return false;
    // A block without both depths keeps the range of "位置情報".
    if (!top.IsNoValue() && !bottom.IsNoValue())
        row->SetDepthRange(top, bottom);
    if (!length.isEmpty())
        row->SetDeliveredText(kLength, length);
    // Unlike the length, the level has no computed value to fall back on, so it is written even
    // when empty. A coefficient node with empty text also counts as read.
    row->SetDeliveredText(kWaterLevel, level);
    row->SetDeliveredText(kPermeability, coefficient->text.trimmed());
    return true;
}

bool TPermeabilityTest::ReadSingleHoleTest(quarn::TXmlNode* test, TSiteTestData* row, int block)
{
    const std::vector<quarn::TXmlNode*> blocks = blocksOf(test, kSingleHoleBlocks);
    // The method text is set before the place is checked, so a row whose sheet has no block at its
    // place still shows the plain method name although the read fails.
    row->SetValueText(kTestMethod, MethodText(QStringLiteral("単孔を利用した透水試験"), blocks, block));
    if (block < 0 || block >= static_cast<int>(blocks.size()))
        return false;
    // The prefix comes from the block found, so "定常法" and "定常試験" each get their matching child
    // names.
    return ReadMethodBlock(blocks[static_cast<size_t>(block)], blocks[static_cast<size_t>(block)]->name,
                           QStringLiteral("_平衡水位"), row);
}

bool TPermeabilityTest::ReadRecoveryTest(quarn::TXmlNode* test, TSiteTestData* row, int block)
{
    const std::vector<quarn::TXmlNode*> blocks = blocksOf(test, kRecoveryBlocks);
    row->SetValueText(kTestMethod, MethodText(QStringLiteral("孔内水位回復法による岩盤の透水試験"), blocks, block));
    if (block < 0 || block >= static_cast<int>(blocks.size()))
        return false;
    return ReadMethodBlock(blocks[static_cast<size_t>(block)], blocks[static_cast<size_t>(block)]->name,
                           QStringLiteral("_試験区間内の平衡水位"), row);
}

int TPermeabilityTest::RowsOfSheet(quarn::TXmlNode* root) const
{
    quarn::TXmlNode* test = root ? root->FindChild(QStringLiteral("試験情報")) : nullptr;
    const QString code = codeOf(root);
    std::size_t blocks = 1;
    if (code == u"B1314")
        blocks = blocksOf(test, kSingleHoleBlocks).size();
    else if (code == u"B1321")
        blocks = blocksOf(test, kRecoveryBlocks).size();
    // A sheet without any block, or of a code without blocks, still counts as one row; a "B1314"
    // sheet with two blocks gives 2.
    return std::max<int>(1, static_cast<int>(blocks));
}

// The longest list has four names, two of which stand for the same block, so 4 - 1 = 3. The
// recovery list with its two names stays below that. A name added to kSingleHoleBlocks raises this
// result by one.
int TPermeabilityTest::MostRowsOfASheet() const
{
    // "定常法" and "定常試験" are one block under two names.
    return static_cast<int>(std::size(kSingleHoleBlocks)) - 1;
}

// Follows ReadMethodBlock with plain child names, since this format has no method blocks: the
// required nodes are checked first, then the row is written. Only the method text is set before
// the checks and stays on a false result.
bool TPermeabilityTest::ReadInjectionTest(quarn::TXmlNode* test, TSiteTestData* row)
{
    row->SetValueText(kTestMethod, QStringLiteral("注水による岩盤の透水試験"));
    quarn::TXmlNode* conditions = test->FindChild(QStringLiteral("試験条件"));
    if (!conditions)
        return false;
    quarn::TDepth top;
    quarn::TDepth bottom;
    if (quarn::TXmlNode* interval = conditions->FindChild(QStringLiteral("試験区間"))) {
        top = absoluteDepth(childText(interval, QStringLiteral("試験区間_上端深度")));
        bottom = absoluteDepth(childText(interval, QStringLiteral("試験区間_下端深度")));
    }
    const QString length = absoluteText(childText(conditions, QStringLiteral("試験区間の長さ")));
    const QString level = absoluteText(childText(conditions, QStringLiteral("試験区間内の平衡水位")));
    quarn::TXmlNode* results = test->FindChild(QStringLiteral("試験結果"));
    if (!results)
        return false;
    quarn::TXmlNode* coefficient = results->FindChild(QStringLiteral("透水係数"));
    if (!coefficient)
        return false;
    if (!top.IsNoValue() && !bottom.IsNoValue())
        row->SetDepthRange(top, bottom);
    if (!length.isEmpty())
        row->SetDeliveredText(kLength, length);
    row->SetDeliveredText(kWaterLevel, level);
    row->SetDeliveredText(kPermeability, coefficient->text.trimmed());
    return true;
}

// The length is computed before the search, so it is set even when no record matches. The first
// record with the row's range gives the method and the coefficient; the water level is not
// touched.
bool TPermeabilityTest::ReadBoringLog(TSiteTestData* row, const quarn::TBoringLog& log)
{
    quarn::TDepth top;
    quarn::TDepth bottom;
    row->GetDepthRange(top, bottom);
    row->SetValueFixed(kLength, IntervalLength(top, bottom));
    for (const quarn::TPermeability& record : log.Records.Permeabilities) {
        // Raw values are compared, so both ends must match exactly: a record from 10.00 to 12.50
        // does not serve a row from 10.00 to 12.40.
        if (record.TopDepth.GetRawValue() != top.GetRawValue() || record.Depth.GetRawValue() != bottom.GetRawValue())
            continue;
        // The record's own wording wins; its code is turned into text only when that wording is
        // empty.
        row->SetValueText(kTestMethod,
                          record.TestMethod.isEmpty() ? TestMethodText(record.TestCode) : record.TestMethod);
        row->SetValueExponent(kPermeability, record.Coefficient);
        return true;
    }
    return false;
}

} // namespace organize
