#include "organize/Uniaxialcompressiontest.h"

#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "organize/Deliveredvalue.h"
#include "values/Numeric.h"

#include <cmath>

namespace organize {

namespace {

// A sheet's real: the no-value real when missing, empty, no number or not
// finite.
double readReal(quarn::TXmlNode* element, const QString& name)
{
    quarn::TXmlElementReader reader(element);
    const double value = reader.ReadFloat(name, quarn::NoValueDouble);
    return std::isfinite(value) ? value : quarn::NoValueDouble;
}

// A sheet's text of the item, for the digits it gives.
QString readText(quarn::TXmlNode* element, const QString& name)
{
    quarn::TXmlElementReader reader(element);
    return reader.ReadText(name, QString());
}

// The sheet's number of the item into the row with the digits it gives.
void setDelivered(TUniaxialCompressionData* row, int valueIndex, quarn::TXmlNode* element, const QString& name,
                  double number)
{
    row->SetDeliveredNumber(valueIndex, number, readText(element, name));
}

void readCurve(TCompressionProcessData& curve, quarn::TXmlNode* specimen)
{
    for (quarn::TXmlNode* point = specimen->FindChild(QStringLiteral("軸圧縮過程")); point;
         point = specimen->FindNextSibling()) {
        const double strain = readReal(point, QStringLiteral("圧縮ひずみ"));
        const double stress = readReal(point, QStringLiteral("圧縮応力"));
        if (!quarn::IsNoValueDouble(strain) && !quarn::IsNoValueDouble(stress))
            curve.AddProcess(TCompressionProcess(strain, stress));
    }
    curve.SortByStrain();
}

} // namespace

TUniaxialCompressionTest::TUniaxialCompressionTest()
    : TLineCurveTest(QStringLiteral("uniaxial_compression_test"), QStringLiteral("一軸圧縮試験"),
                     QStringLiteral("A1216"), QStringLiteral("uniaxial_compression_data"),
                     QStringLiteral("一軸圧縮試験"))
{
}

TUniaxialCompressionTest::TUniaxialCompressionTest(const TUniaxialCompressionTest& source) : TLineCurveTest(source) {}

TUniaxialCompressionTest::~TUniaxialCompressionTest() = default;

bool TUniaxialCompressionTest::BuildDataKeys()
{
    BeginDataKeys();
    for (const char16_t* key : {u"unconfined_compression_strength", u"failure_strain", u"E50", u"sensitivity_ratio",
                                u"test_piece_number", u"condition"})
        GetDataKeys().AddKey(QString::fromUtf16(key));
    EndDataKeys();
    return true;
}

bool TUniaxialCompressionTest::BuildTestColumns()
{
    // The reals show at least the decimals the data sheets give them (qu
    // 41.9 kN/m², E50 1.00 MN/m²): a sheet's 81 beside them reads 81.0.
    AddValueColumn(QStringLiteral("一軸圧縮強さ"), QStringLiteral("unconfined_compression_strength"), ColumnReal, 1,
                   true)
        ->SetUnitAndAxis(QStringLiteral("kN/m^2"), 0.0, 2000.0, 200.0, false, false);
    AddValueColumn(QStringLiteral("破壊ひずみ"), QStringLiteral("failure_strain"), ColumnFixFloat, 1, true)
        ->SetUnitAndAxis(QStringLiteral("%"), 0.0, 100.0, 10.0, false, false);
    AddValueColumn(QStringLiteral("変形係数"), QStringLiteral("E50"), ColumnReal, 2, true)
        ->SetUnitAndAxis(QStringLiteral("MN/m^2"), 0.0, 100.0, 2.0, false, false);
    AddValueColumn(QStringLiteral("鋭敏比"), QStringLiteral("sensitivity_ratio"), ColumnFixFloat, 2, true)
        ->SetUnitAndAxis(QString(), 0.0, 30.0, 5.0, false, false);
    AddColumn(QStringLiteral("詳細"), QString(), ColumnButton, false)->firstFlag = true;
    return true;
}

bool TUniaxialCompressionTest::DefineValueFormats(TSimpleData* row)
{
    if (!row)
        return false;
    using Kind = quarn::ecValiantType;
    const auto kind = [](Kind k) { return static_cast<int32_t>(k); };
    row->DefineValueFormat(QStringLiteral("unconfined_compression_strength"), kind(Kind::float_), 0, 0);
    row->DefineValueFormat(QStringLiteral("failure_strain"), kind(Kind::fix_float), 1, 0);
    row->DefineValueFormat(QStringLiteral("E50"), kind(Kind::float_), 0, 0);
    row->DefineValueFormat(QStringLiteral("sensitivity_ratio"), kind(Kind::fix_float), 2, 0);
    row->DefineValueFormat(QStringLiteral("test_piece_number"), kind(Kind::text), 0, 0);
    row->DefineValueFormat(QStringLiteral("condition"), kind(Kind::text), 0, 0);
    row->DefineValueFormat(QStringLiteral("reject"), kind(Kind::numeric), 0, 0);
    row->DefineValueFormat(QStringLiteral("comment"), kind(Kind::text), 0, 0);
    return true;
}

std::shared_ptr<TBasicTest> TUniaxialCompressionTest::Clone() const
{
    return std::make_shared<TUniaxialCompressionTest>(*this);
}

TUniaxialCompressionData* TUniaxialCompressionTest::AppendDataForSite(int32_t siteId)
{
    auto* row = static_cast<TUniaxialCompressionData*>(NewData());
    row->SetSiteId(siteId);
    row->RefreshFromSample();
    return row;
}

bool TUniaxialCompressionTest::TakeInRows(const TTakeInBrought& brought)
{
    bool allRead = true;
    for (int i = 0; i < GetRowCount(); ++i) {
        TUniaxialCompressionData* row = GetRow(i);
        if (!row)
            continue;
        const std::shared_ptr<quarn::TXmlData> sheet = SheetToReadAgain(row, brought);
        if (!sheet)
            continue;
        quarn::TXmlNode* root = sheet->GetDocumentElement();
        if (!root)
            continue;
        // One damaged sheet must not keep the later rows from being read.
        if (!TakeInDataSheet(row, root))
            allRead = false;
    }
    return allRead;
}

bool TUniaxialCompressionTest::TakeInDataSheet(TUniaxialCompressionData* row, quarn::TXmlNode* root)
{
    if (!row || !root)
        return false;
    quarn::TXmlNode* info = root->FindChild(QStringLiteral("試験情報"));
    if (!info)
        return false;
    // The curves go only once the sheet is known to be a test sheet.
    row->ClearProcessDatas();
    int specimens = 0;
    bool complete = true;
    for (quarn::TXmlNode* specimen = info->FindChild(QStringLiteral("供試体")); specimen;
         specimen = info->FindNextSibling(), ++specimens) {
        // Specimen s on line s whatever line was current, so a row read again
        // keeps one line per specimen instead of growing.
        if (specimens < row->GetRowCount()) {
            row->SetSubLine(specimens);
        } else {
            row->AddSubLine(true);
            row->SetIntValue(kReject, 0);
        }
        readCurve(*row->AddProcessData(), specimen);
        quarn::TXmlNode* results = specimen->FindChild(QStringLiteral("試験結果"));
        if (!results) {
            complete = false;
            break;
        }
        for (const auto& [index, item] : {std::pair{int(kStrength), QStringLiteral("一軸圧縮強さ")},
                                          std::pair{int(kFailureStrain), QStringLiteral("破壊ひずみ")},
                                          std::pair{int(kE50), QStringLiteral("変形係数")}})
            setDelivered(row, index, results, item, readReal(results, item));
        // qu/qur cannot be 0: the sheets' "0.0", like their -1, says that
        // the ratio was not determined.
        const QString ratio = QStringLiteral("鋭敏比");
        setDelivered(row, kSensitivityRatio, results, ratio, PositiveOrNone(readReal(results, ratio)));
        if (quarn::TXmlNode* number = specimen->FindChild(QStringLiteral("供試体No")))
            row->SetValueText(kTestPieceNumber, number->text);
        if (quarn::TXmlNode* initial = specimen->FindChild(QStringLiteral("初期状態"))) {
            if (quarn::TXmlNode* condition = initial->FindChild(QStringLiteral("試料の状態")))
                row->SetValueText(kCondition, condition->text);
        }
    }
    if (complete && specimens > 0)
        row->TruncateLines(specimens);
    row->SetSubLine(0);
    return complete;
}

std::shared_ptr<TBasicTest> CreateUniaxialCompressionTest()
{
    return std::make_shared<TUniaxialCompressionTest>();
}

} // namespace organize
