#include "organize/Triaxialcompressiontest.h"

#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "organize/Simpletesttable.h"
#include "values/Numeric.h"

#include <cmath>
#include <cstdint>

namespace organize {

namespace {

struct TStandard {
    const char16_t* code;
    const char16_t* method;
    // Null for the specimen reader.
    const char16_t* totalStressGroup;
};

const TStandard kStandards[] = {
    {u"B0521", u"土の三軸圧縮試験(UU)", nullptr},
    {u"B0522", u"土の三軸圧縮試験(CU)", nullptr},
    {u"B0523", u"土の三軸圧縮試験(CUb)", nullptr},
    {u"B0524", u"土の三軸圧縮試験(CD)", nullptr},
    {u"B0525", u"土のK0圧密非排水三軸圧縮(K0CUbC)試験", u"全応力"},
    {u"B0526", u"土のK0圧密非排水三軸伸張(K0CUbE)試験", u"全応力"},
    {u"B0527", u"不飽和土の三軸圧縮試験", u"基底応力"},
};

const TStandard* standardOf(const QString& code)
{
    const QString upper = UpperAscii(code.trimmed());
    for (const TStandard& standard : kStandards) {
        if (upper == QStringView(standard.code))
            return &standard;
    }
    return nullptr;
}

// A sheet's real: the no-value real when missing, empty, no number or not
// finite (an "inf" must never reach the table or the project file).
double readReal(quarn::TXmlNode* element, const QString& name)
{
    quarn::TXmlElementReader reader(element);
    const double value = reader.ReadFloat(name, quarn::NoValueDouble);
    return std::isfinite(value) ? value : quarn::NoValueDouble;
}

// Whole minutes of a delivered time, truncated toward zero; false for a time
// that has none, is out of the 32-bit range, or would truncate onto the
// no-value integer.
bool wholeMinutes(double time, int32_t& minutes)
{
    if (quarn::IsNoValueDouble(time) || !std::isfinite(time))
        return false;
    const double truncated = std::trunc(time);
    if (truncated < static_cast<double>(INT32_MIN) || truncated > static_cast<double>(INT32_MAX))
        return false;
    minutes = static_cast<int32_t>(truncated);
    return minutes != quarn::NoValueInt;
}

void readConsolidation(TTriaxialCompressionPeaceData& peace, quarn::TXmlNode* element)
{
    const double time = readReal(element, QStringLiteral("圧密過程_経過時間"));
    const double volume = readReal(element, QStringLiteral("体積変化量_体積変化量"));
    const double displacement = readReal(element, QStringLiteral("軸変位量_軸変位量"));
    int32_t minutes = 0;
    if (quarn::IsNoValueDouble(volume) || quarn::IsNoValueDouble(displacement) || !wholeMinutes(time, minutes))
        return;
    TTCompressionProcess point;
    point.minuts = minutes;
    point.deltaVt = volume;
    point.deltaHt = displacement;
    peace.AddConsolidationProcess(point);
}

void readAxle(TTriaxialCompressionPeaceData& peace, quarn::TXmlNode* element)
{
    TTAxleCompressionProcess point;
    point.minuts = readReal(element, QStringLiteral("軸圧縮過程_経過時間"));
    point.deltaH = readReal(element, QStringLiteral("軸変位量"));
    point.strain = readReal(element, QStringLiteral("軸ひずみ"));
    point.psDiffrence = readReal(element, QStringLiteral("軸圧縮力"));
    point.acForce = readReal(element, QStringLiteral("主応力差σa_σr"));
    point.u = readReal(element, QStringLiteral("u"));
    point.deltaV = readReal(element, QStringLiteral("ΔV"));
    point.ue = readReal(element, QStringLiteral("ue"));
    point.epsV = readReal(element, QStringLiteral("εv"));
    peace.AddAxleProcess(point);
}

std::shared_ptr<TTriaxialCompressionPeaceData> readPeace(quarn::TXmlNode* element)
{
    auto peace = std::make_shared<TTriaxialCompressionPeaceData>();
    if (quarn::TXmlNode* number = element->FindChild(QStringLiteral("供試体No")))
        peace->testPeaceNumber = number->text;
    for (quarn::TXmlNode* point = element->FindChild(QStringLiteral("圧密過程")); point;
         point = element->FindNextSibling())
        readConsolidation(*peace, point);
    for (quarn::TXmlNode* point = element->FindChild(QStringLiteral("軸圧縮過程")); point;
         point = element->FindNextSibling())
        readAxle(*peace, point);
    peace->SortProcesses();
    if (quarn::TXmlNode* maximum = element->FindChild(QStringLiteral("主応力差最大時"))) {
        peace->maxCompressionForce = readReal(maximum, QStringLiteral("圧縮強さ_σa_σr_max"));
        peace->maxAxleStrain = readReal(maximum, QStringLiteral("軸ひずみεaf"));
    }
    return peace;
}

// The four constants of a group into four positions from first on.
void readConstants(TTriaxialCompressionData* row, quarn::TXmlNode* group, const QStringList& names, int first)
{
    for (int i = 0; i < names.size(); ++i) {
        // A real, whatever the kind the value had, with the sheet's digits.
        row->SetValue(first + i, quarn::TValiant(quarn::NoValueDouble));
        row->SetDeliveredNumber(first + i, readReal(group, names[i]),
                                quarn::TXmlElementReader(group).ReadText(names[i], QString()));
    }
}

bool readStrengthConstants(TTriaxialCompressionData* row, quarn::TXmlNode* info, const QString& totalStressGroup)
{
    quarn::TXmlNode* constants = info->FindChild(QStringLiteral("強度定数"));
    if (!constants)
        return false;
    if (quarn::TXmlNode* total = constants->FindChild(totalStressGroup))
        readConstants(row, total,
                      {QStringLiteral("正規圧密_c"), QStringLiteral("正規圧密_φ"), QStringLiteral("過圧密_c"),
                       QStringLiteral("過圧密_φ")},
                      TTriaxialCompressionTest::kFirstConstant);
    if (quarn::TXmlNode* effective = constants->FindChild(QStringLiteral("有効応力")))
        readConstants(row, effective,
                      {QStringLiteral("正規圧密_c_dash"), QStringLiteral("正規圧密_φ_dash"),
                       QStringLiteral("過圧密_c_dash"), QStringLiteral("過圧密_φ_dash")},
                      TTriaxialCompressionTest::kFirstConstant + 4);
    return true;
}

const char16_t* const kConstantKeys[] = {
    u"total_stress_regular_compression_c",     u"total_stress_regular_compression_f",
    u"total_stress_over_compression_c",        u"total_stress_over_compression_f",
    u"effective_stress_regular_compression_c", u"effective_stress_regular_compression_f",
    u"effective_stress_over_compression_c",    u"effective_stress_over_compression_f",
};
const char16_t* const kConstantCaptions[] = {
    u"全応力正規圧密c",   u"全応力正規圧密φ",   u"全応力過圧密c",   u"全応力過圧密φ",
    u"有効応力正規圧密c", u"有効応力正規圧密φ", u"有効応力過圧密c", u"有効応力過圧密φ",
};

} // namespace

TTriaxialCompressionTest::TTriaxialCompressionTest()
    : TLineCurveTest(QStringLiteral("triaxial_compression_test"), QStringLiteral("三軸圧縮試験"),
                     QStringLiteral("B0521"), QStringLiteral("triaxial_compression_data"), QStringLiteral("tag"))
{
}

TTriaxialCompressionTest::TTriaxialCompressionTest(const TTriaxialCompressionTest& source) : TLineCurveTest(source) {}

TTriaxialCompressionTest::~TTriaxialCompressionTest() = default;

bool TTriaxialCompressionTest::BuildColumns()
{
    ClearColumns();
    AddColumn(QStringLiteral("地点・孔番"), QStringLiteral("site"), ColumnText, true);
    AddColumn(QStringLiteral("試験方法"), QStringLiteral("test_method"), ColumnText, true);
    AddColumn(QStringLiteral("試料番号"), QStringLiteral("sample_name"), ColumnText, true);
    AddDepthColumn(QStringLiteral("上端深度"), QStringLiteral("st_depth"), true)->firstFlag = true;
    AddDepthColumn(QStringLiteral("下端深度"), QStringLiteral("ed_depth"), true)->firstFlag = true;
    BuildTestColumns();
    AddColumn(QStringLiteral("棄却"), QStringLiteral("reject"), ColumnCheck, false)->firstFlag = true;
    AddColumn(QStringLiteral("備考"), QStringLiteral("comment"), ColumnText, false)->firstFlag = true;
    return true;
}

bool TTriaxialCompressionTest::BuildTestColumns()
{
    for (int i = 0; i < 8; ++i) {
        const bool angle = i % 2 == 1;
        auto column =
            AddColumn(QString::fromUtf16(kConstantCaptions[i]), QString::fromUtf16(kConstantKeys[i]), ColumnReal, true);
        if (angle)
            column->SetUnitAndAxis(QStringLiteral("°"), 15.0, 45.0, 5.0, false, false);
        else
            column->SetUnitAndAxis(QStringLiteral("kN/m^2"), 0.0, 2000.0, 200.0, false, false);
    }
    AddColumn(QStringLiteral("詳細"), QString(), ColumnButton, false)->firstFlag = true;
    return true;
}

bool TTriaxialCompressionTest::BuildDataKeys()
{
    BeginDataKeys();
    GetDataKeys().AddKey(QStringLiteral("test_method"));
    for (const char16_t* key : kConstantKeys)
        GetDataKeys().AddKey(QString::fromUtf16(key));
    EndDataKeys();
    return true;
}

bool TTriaxialCompressionTest::DefineValueFormats(TSimpleData* row)
{
    if (!row)
        return false;
    row->DefineValueFormat(QStringLiteral("test_method"), static_cast<int32_t>(quarn::ecValiantType::text), 0, 0);
    for (int i = 0; i < 8; ++i)
        row->DefineValueFormat(kConstantKeys[i], static_cast<int32_t>(quarn::ecValiantType::fix_float),
                               i % 2 == 1 ? 1 : 2, 0);
    return true;
}

std::shared_ptr<TBasicTest> TTriaxialCompressionTest::Clone() const
{
    return std::make_shared<TTriaxialCompressionTest>(*this);
}

QString TTriaxialCompressionTest::MethodOfCode(const QString& code)
{
    const TStandard* standard = standardOf(code);
    return standard ? QString::fromUtf16(standard->method) : QString();
}

bool TTriaxialCompressionTest::TakeInRows(const TTakeInBrought& brought)
{
    bool allRead = true;
    for (int i = 0; i < GetRowCount(); ++i) {
        TTriaxialCompressionData* row = GetRow(i);
        if (!row)
            continue;
        // A row of no triaxial standard has no reader: it keeps everything.
        const TStandard* standard = standardOf(row->GetCode());
        if (!standard)
            continue;
        const std::shared_ptr<quarn::TXmlData> sheet = SheetToReadAgain(row, brought);
        if (!sheet)
            continue;
        quarn::TXmlNode* root = sheet->GetDocumentElement();
        if (!root)
            continue;
        row->SetValueText(kTestMethod, QString::fromUtf16(standard->method));
        const bool read = standard->totalStressGroup
                              ? ReadStrengthSheet(row, root, QString::fromUtf16(standard->totalStressGroup))
                              : ReadSpecimenSheet(row, root);
        // One damaged sheet must not keep the later rows from being read.
        if (!read)
            allRead = false;
    }
    return allRead;
}

bool TTriaxialCompressionTest::ReadSpecimenSheet(TTriaxialCompressionData* row, quarn::TXmlNode* root)
{
    if (!row || !root)
        return false;
    quarn::TXmlNode* info = root->FindChild(QStringLiteral("試験情報"));
    if (!info)
        return false;
    // The specimens go only once the sheet is known to be a test sheet, so a
    // damaged one does not erase what the row holds.
    row->ClearPeaces();
    for (quarn::TXmlNode* element = info->FindChild(QStringLiteral("供試体")); element;
         element = info->FindNextSibling())
        row->AddPeace(readPeace(element));
    return readStrengthConstants(row, info, QStringLiteral("全応力"));
}

bool TTriaxialCompressionTest::ReadStrengthSheet(TTriaxialCompressionData* row, quarn::TXmlNode* root,
                                                 const QString& totalStressGroup)
{
    if (!row || !root)
        return false;
    quarn::TXmlNode* info = root->FindChild(QStringLiteral("試験情報"));
    if (!info)
        return false;
    row->ClearPeaces();
    return readStrengthConstants(row, info, totalStressGroup);
}

std::shared_ptr<TBasicTest> CreateTriaxialCompressionTest()
{
    return std::make_shared<TTriaxialCompressionTest>();
}

} // namespace organize
