/*
 * Holds the Lugeon test, whose rows are filled either from a ground-test file or from a matching
 * record of a boring log. Both readers write into the same value positions, numbered by constants
 * that have to agree with the order of the data keys. The boring log path needs the row's depth
 * range to be set beforehand, while the file path reads the range itself. Each reader reports by
 * its result whether it found its source data.
 */
#include "organize/Lugeontest.h"

#include "boringlog/Boringlog.h"
#include "dataio/Xmldocument.h"
#include "values/Numplaces.h"

namespace organize {

namespace {

// The Lugeon values show at least this many decimals and keep every one
// delivered: 0.75 and 0.04 Lu are not 0.8 and 0.0.
constexpr int kLugeonDecimals = 1;

// A null element and a missing child both give an empty text, so callers can pass the result of
// FindChild straight in without a check.
QString childText(quarn::TXmlNode* element, const QString& name)
{
    quarn::TXmlNode* child = element ? element->FindChild(name) : nullptr;
    return child ? child->text.trimmed() : QString();
}

} // namespace

TLugeonData::TLugeonData(TBasicTest* owner)
    : TSiteTestData(owner, QStringLiteral("lugeon_data"), QStringLiteral("ルジオン試験"))
{
    // Set for new rows; the copying constructor below leaves the code to the base class copy.
    SetCode(QStringLiteral("B1323"));
}

TLugeonData::TLugeonData(TBasicTest* owner, const TLugeonData& source) : TSiteTestData(owner, source) {}

std::shared_ptr<TSimpleData> TLugeonData::Clone(TBasicTest* owner) const
{
    return std::make_shared<TLugeonData>(owner, *this);
}

TLugeonTest::TLugeonTest()
    : TSiteTest(QStringLiteral("lugeon"), QStringLiteral("ルジオン試験"), QStringLiteral("B1323"),
                QStringLiteral("lugeon_data"), QStringLiteral("ルジオン試験"))
{
}

TLugeonTest::TLugeonTest(const TLugeonTest& source) = default;

std::shared_ptr<TBasicTest> CreateLugeonTest()
{
    return std::make_shared<TLugeonTest>();
}

std::shared_ptr<TSimpleData> TLugeonTest::MakeRow()
{
    return std::make_shared<TLugeonData>(this);
}

std::shared_ptr<TBasicTest> TLugeonTest::Clone() const
{
    return std::make_shared<TLugeonTest>(*this);
}

bool TLugeonTest::BuildColumns()
{
    // Clearing first lets the columns be built again without doubling them.
    ClearColumns();
    AddColumn(QStringLiteral("地点・孔番"), QStringLiteral("site"), ColumnText, true);
    AddDepthColumn(QStringLiteral("上端深度"), QStringLiteral("st_depth"), true)->firstFlag = true;
    AddDepthColumn(QStringLiteral("下端深度"), QStringLiteral("ed_depth"), true)->firstFlag = true;
    // The five measured columns go in here, between the depths and the reject and comment columns,
    // so the order of these calls is the order on screen.
    const bool result = BuildTestColumns();
    AddColumn(QStringLiteral("棄却"), QStringLiteral("reject"), ColumnCheck, false)->firstFlag = true;
    AddColumn(QStringLiteral("備考"), QStringLiteral("comment"), ColumnText, false)->firstFlag = true;
    IsDataRejected(0);
    return result;
}

bool TLugeonTest::BuildTestColumns()
{
    AddValueColumn(QStringLiteral("区間長"), QStringLiteral("length"), ColumnFixFloat, 2, true)
        ->SetUnitAndAxis(QStringLiteral("m"), 0, 5, 0.5, false, false);
    AddValueColumn(QStringLiteral("最大注水圧力"), QStringLiteral("max_pressure"), ColumnFixFloat, 2, true)
        ->SetUnitAndAxis(QStringLiteral("MPa"), 0, 10, 1, false, false);
    AddValueColumn(QStringLiteral("ルジオン値"), QStringLiteral("lugeon_value"), ColumnFixFloat, 1, true)
        ->SetUnitAndAxis(QStringLiteral("L/min/m"), 0, 1, 0.1, false, false);
    AddValueColumn(QStringLiteral("換算ルジオン値"), QStringLiteral("co_lugeon_value"), ColumnFixFloat, 1, true)
        ->SetUnitAndAxis(QStringLiteral("L/min/m"), 0, 1, 0.1, false, false);
    AddValueColumn(QStringLiteral("限界圧力"), QStringLiteral("limit_pressure"), ColumnFixFloat, 2, true)
        ->SetUnitAndAxis(QStringLiteral("MPa"), 0, 10, 0.1, false, false);
    return true;
}

bool TLugeonTest::BuildDataKeys()
{
    // The order of the keys fixes the index constants of the class: site is 0, so length is 4
    // (kLength) and limit_pressure is 8 (kLimitPressure). A key inserted before them would make
    // the readers write to the wrong values.
    TTestDataDefine& keys = GetDataKeys();
    keys.Clear();
    for (const char16_t* key : {u"site", u"st_depth", u"ed_depth", u"ct_depth", u"length", u"max_pressure",
                                u"lugeon_value", u"co_lugeon_value", u"limit_pressure"})
        keys.AddKey(QString::fromUtf16(key));
    EndDataKeys();
    return true;
}

bool TLugeonTest::DefineValueFormats(TSimpleData* row)
{
    // Formats are bound by key, not by position, so the spelling has to match the key list.
    row->DefineValueFormat(QStringLiteral("length"), 3, 2, 0);
    row->DefineValueFormat(QStringLiteral("max_pressure"), 3, 2, 0);
    row->DefineValueFormat(QStringLiteral("lugeon_value"), 3, kLugeonDecimals, 0);
    row->DefineValueFormat(QStringLiteral("co_lugeon_value"), 3, kLugeonDecimals, 0);
    row->DefineValueFormat(QStringLiteral("limit_pressure"), 3, 2, 0);
    return true;
}

bool TLugeonTest::ReadTestFile(TSiteTestData* row)
{
    // The nodes below are raw pointers obtained through this document, so it stays in scope until
    // the last of them has been read.
    quarn::TXmlData document;
    quarn::TXmlNode* root = ReadTestRoot(row, document);
    if (!root)
        return false;
    quarn::TXmlNode* title = root->FindChild(QStringLiteral("標題情報"));
    quarn::TXmlNode* position = title ? title->FindChild(QStringLiteral("位置情報")) : nullptr;
    // Up to here nothing read from the title part has been written to the row.
    if (!position)
        return false;
    const quarn::TDepth top(childText(position, QStringLiteral("上端深度")));
    const quarn::TDepth bottom(childText(position, QStringLiteral("下端深度")));
    row->SetDepthRange(top, bottom);
    quarn::TXmlNode* test = root->FindChild(QStringLiteral("試験情報"));
    if (!test)
        return false;
    // A stated length wins over the computed one. With the text empty, a range from 10 m to 15 m
    // gives 5 m.
    QString length = childText(test->FindChild(QStringLiteral("試験条件")), QStringLiteral("試験区間の長さ"));
    if (length.isEmpty())
        length = IntervalLength(top, bottom).GetText();
    row->SetValueText(kLength, length);
    // The results part is optional: without it the four values stay as they were and the file
    // still counts as read.
    if (quarn::TXmlNode* results = test->FindChild(QStringLiteral("試験結果"))) {
        row->SetDeliveredText(kMaxPressure, childText(results, QStringLiteral("最大注水圧力")));
        row->SetDeliveredText(kLugeonValue, childText(results, QStringLiteral("ルジオン値")));
        row->SetDeliveredText(kCoLugeonValue, childText(results, QStringLiteral("換算ルジオン値")));
        row->SetDeliveredText(kLimitPressure, childText(results, QStringLiteral("限界圧力")));
    }
    return true;
}

bool TLugeonTest::ReadBoringLog(TSiteTestData* row, const quarn::TBoringLog& log)
{
    quarn::TDepth top;
    quarn::TDepth bottom;
    row->GetDepthRange(top, bottom);
    row->SetValueText(kLength, quarn::TDepth::Difference(bottom, top).GetText());
    // An open range has no length, so the difference just written is replaced by an empty text.
    if (top.IsNoValue() || bottom.IsNoValue())
        row->SetValueText(kLength, QString());
    for (const quarn::TLugeon& record : log.Records.Lugeons) {
        // Both ends have to match exactly on their raw values; there is no tolerance. The first
        // match ends the search, and later records of the same range are ignored.
        if (record.TopDepth.GetRawValue() != top.GetRawValue() || record.Depth.GetRawValue() != bottom.GetRawValue())
            continue;
        // The row takes the digits the log delivers. A record that did not
        // come from a log's text has only its numbers: the zeros its three
        // decimals add to the pressure are no digits of a delivery.
        row->SetDeliveredText(record.LugeonValueClass == 1 ? kLugeonValue : kCoLugeonValue,
                              record.LugeonValueText.isEmpty() ? record.LugeonValue.GetText() : record.LugeonValueText);
        // A pressure known just as a number reads 1.500 and is passed on as 1.5, while a delivered
        // text "1.50" keeps its zero. The maximum pressure is not set on this path.
        row->SetDeliveredText(kLimitPressure, record.CriticalPressureText.isEmpty()
                                                  ? quarn::WithoutTrailingZeros(record.CriticalPressure.GetText())
                                                  : record.CriticalPressureText);
        return true;
    }
    // No record fits the range; the length written above stays on the row.
    return false;
}

} // namespace organize
