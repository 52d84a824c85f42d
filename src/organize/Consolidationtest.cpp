/*
 * Keeps the rows of the consolidation test with their loading stages, stores both and fills them
 * from delivered sheets. TakeInRows chooses by the row's code between TakeInResults, which sets
 * the two results alone, and TakeInDataSheet, which calls TakeInResults first and then adds the
 * stages read by ReadLoadingStage. TakeInResults also empties the old stages, so it has to run
 * before new ones are added. The stages are a vector inside the row and follow it through copying,
 * clearing, ReadXml and WriteXml.
 */
#include "organize/Consolidationtest.h"

#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "organize/Deliveredvalue.h"
#include "organize/Simpletesttable.h"
#include "values/Numeric.h"

#include <cmath>

namespace organize {

namespace {

// Used for both reading and writing; with a changed name, stages already stored under the old one
// would no longer be found.
const QString kStages = QStringLiteral("loading_stages");
const QString kStage = QStringLiteral("loading_stage");

// A sheet's real, the no-value real when missing, empty, not a number or
// not finite.
double readReal(quarn::TXmlElementReader& reader, const QString& name)
{
    // The no-value real returned here is also how ReadLoadingStage notices that a required item is
    // missing.
    const double value = reader.ReadFloat(name, quarn::NoValueDouble);
    return std::isfinite(value) ? value : quarn::NoValueDouble;
}

} // namespace

// The values start as no value rather than 0, so one that was not set cannot pass for a measured
// zero.
TLoadingStage::TLoadingStage()
    : TBasicObjectParam(QStringLiteral("loading_stage")), cPressure(QStringLiteral("c_pressure"), quarn::NoValueDouble),
      averageCPressure(QStringLiteral("average_c_pressure"), quarn::NoValueDouble),
      voidRatio(QStringLiteral("void_ratio"), quarn::NoValueDouble), mv(QStringLiteral("mv"), quarn::NoValueDouble),
      cv(QStringLiteral("cv"), quarn::NoValueDouble), cvDash(QStringLiteral("cv_dash"), quarn::NoValueDouble)
{
}

// The chain ends at the first value that fails, and the stage then counts as not loaded.
bool TLoadingStage::LoadBody(quarn::TXmlNode* element)
{
    return cPressure.Load(element, false) && averageCPressure.Load(element, false) && voidRatio.Load(element, false) &&
           mv.Load(element, false) && cv.Load(element, false) && cvDash.Load(element, false);
}

bool TLoadingStage::SaveBody(quarn::TXmlNode* element)
{
    return cPressure.Save(element) && averageCPressure.Save(element) && voidRatio.Save(element) && mv.Save(element) &&
           cv.Save(element) && cvDash.Save(element);
}

// ---------------------------------------------------------------------------

TConsolidationData::TConsolidationData(TBasicTest* owner)
    : TSimpleData(owner, QStringLiteral("consolidation_data"), QStringLiteral("圧密試験"))
{
}

// Copies the stages by value, so editing the new row's stages leaves the source as it was.
TConsolidationData::TConsolidationData(TBasicTest* owner, const TConsolidationData& source)
    : TSimpleData(owner, source), stages_(source.stages_)
{
}

TConsolidationData::~TConsolidationData() = default;

bool TConsolidationData::ReadXml(quarn::TXmlNode* element)
{
    if (!TSimpleData::ReadXml(element))
        return false;
    // By now the row's own values are in place; a failure here reports the row as unread but does
    // not take them back.
    if (!ReadCurvePoints(element, kStages, kStage, stages_))
        return false;
    return true;
}

bool TConsolidationData::WriteXml(quarn::TXmlNode* element)
{
    // The stages are written only if the row itself could be written.
    return TSimpleData::WriteXml(element) && WriteCurvePoints(element, kStages, stages_);
}

std::shared_ptr<TSimpleData> TConsolidationData::Clone(TBasicTest* owner) const
{
    return std::make_shared<TConsolidationData>(owner, *this);
}

void TConsolidationData::ClearValues()
{
    TSimpleData::ClearValues();
    stages_.clear();
}

// Null outside 0 .. count - 1. The pointer leads into the row's vector and should not be kept
// across a call that adds or clears stages.
const TLoadingStage* TConsolidationData::GetLoadingStage(int index) const
{
    if (index < 0 || index >= static_cast<int>(stages_.size()))
        return nullptr;
    return &stages_[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------

TConsolidationTest::TConsolidationTest()
    : TCurveTest(QStringLiteral("consolidation_test"), QStringLiteral("圧密試験"), QStringLiteral("A1217"),
                 QStringLiteral("consolidation_data"), QStringLiteral("tag"))
{
}

TConsolidationTest::TConsolidationTest(const TConsolidationTest& source) : TCurveTest(source) {}

TConsolidationTest::~TConsolidationTest() = default;

// TakeInResults reaches these two values by index through kCompressionIndex and kYieldStress, so a
// key added or moved here means adjusting those constants.
bool TConsolidationTest::BuildDataKeys()
{
    BeginDataKeys();
    GetDataKeys().AddKey(QStringLiteral("compression_index"));
    GetDataKeys().AddKey(QStringLiteral("compression_yield_stress"));
    EndDataKeys();
    return true;
}

bool TConsolidationTest::BuildTestColumns()
{
    // The 2 decimals match the fixed-decimal format given to this key in DefineValueFormats.
    auto index =
        AddValueColumn(QStringLiteral("圧縮指数"), QStringLiteral("compression_index"), ColumnFixFloat, 2, true);
    // A plain real without fixed decimals, in line with the float_ format of the same key.
    auto stress =
        AddColumn(QStringLiteral("圧密降伏応力"), QStringLiteral("compression_yield_stress"), ColumnReal, true);
    AddColumn(QStringLiteral("詳細"), QString(), ColumnButton, false)->firstFlag = true;
    index->SetUnitAndAxis(QString(), 0.0, 100.0, 10.0, false, false);
    stress->SetUnitAndAxis(QStringLiteral("kN/m^2"), 0.0, 10000.0, 1000.0, false, false);
    return true;
}

bool TConsolidationTest::DefineValueFormats(TSimpleData* row)
{
    if (!row)
        return false;
    row->DefineValueFormat(QStringLiteral("compression_index"), static_cast<int32_t>(quarn::ecValiantType::fix_float),
                           2, 0);
    row->DefineValueFormat(QStringLiteral("compression_yield_stress"),
                           static_cast<int32_t>(quarn::ecValiantType::float_), 0, 0);
    return true;
}

std::shared_ptr<TBasicTest> TConsolidationTest::Clone() const
{
    return std::make_shared<TConsolidationTest>(*this);
}

bool TConsolidationTest::TakeInRows(const TTakeInBrought& brought)
{
    bool allRead = true;
    for (int i = 0; i < GetDataCount(); ++i) {
        TConsolidationData* row = GetRow(i);
        if (!row)
            continue;
        // Null means there is nothing to read again; the row stays as it is and does not make the
        // result false.
        const std::shared_ptr<quarn::TXmlData> sheet = SheetToReadAgain(row, brought);
        if (!sheet)
            continue;
        quarn::TXmlNode* element = sheet->GetDocumentElement();
        if (!element)
            continue;
        // The code is compared in upper case, so "a1227" matches as well. Such a row gets its
        // results only and ends up without stages, since TakeInResults clears them; a row with
        // another code, A1217 for instance, goes on to read its stages.
        const bool read =
            UpperAscii(row->GetCode()) == u"A1227" ? TakeInResults(row, element) : TakeInDataSheet(row, element);
        // One sheet without its groups must not keep the later rows from
        // being read.
        if (!read)
            allRead = false;
    }
    return allRead;
}

// Serves both kinds of sheet. Without "試験情報" the row is unchanged; without "試験結果" the stages are
// already gone but the two results keep their earlier values.
bool TConsolidationTest::TakeInResults(TConsolidationData* row, quarn::TXmlNode* element)
{
    if (!row || !element)
        return false;
    quarn::TXmlNode* info = element->FindChild(QStringLiteral("試験情報"));
    if (!info)
        return false;
    // The stages go only once the sheet is known to be one of this test, so
    // a sheet without its groups does not erase stages typed in.
    row->ClearLoadingStages();
    quarn::TXmlNode* results = info->FindChild(QStringLiteral("試験結果"));
    if (!results)
        return false;
    quarn::TXmlElementReader reader(results);
    // Stored as reals, whatever the kind the value had, with the digits the
    // sheet gives (a real holds them as a fixed-decimal number).
    // Neither can be negative: a -1 is the sheet's way to give none.
    for (const auto& [index, item] : {std::pair{int(kCompressionIndex), QStringLiteral("圧縮指数")},
                                      std::pair{int(kYieldStress), QStringLiteral("圧密降伏応力")}}) {
        // Puts a real in place of whatever the value held before the delivered number is set. An
        // index of 0 is kept as a number, while -1 is passed on as no value.
        row->SetValue(index, quarn::TValiant(quarn::NoValueDouble));
        row->SetDeliveredNumber(index, NonNegativeOrNone(readReal(reader, item)), reader.ReadText(item, QString()));
    }
    return true;
}

bool TConsolidationTest::TakeInDataSheet(TConsolidationData* row, quarn::TXmlNode* element)
{
    // This call also checks row and element and makes sure that "試験情報" exists, which is why info
    // is used below without a null check. A sheet without results therefore gets no stages either.
    if (!TakeInResults(row, element))
        return false;
    quarn::TXmlNode* info = element->FindChild(QStringLiteral("試験情報"));
    // The search position belongs to info; ReadLoadingStage searches inside the loading element
    // and does not disturb it.
    for (quarn::TXmlNode* loading = info->FindChild(QStringLiteral("載荷")); loading;
         loading = info->FindNextSibling()) {
        // A new stage for each element, so values from the one before cannot carry over.
        TLoadingStage stage;
        // An incomplete stage is left out without failing the sheet. The others stay in the order
        // of the sheet; they are not sorted.
        if (ReadLoadingStage(stage, loading))
            row->AddLoadingStage(stage);
    }
    return true;
}

// False when one of the four required items has no value. The stage may be partly filled by then:
// with the void ratio missing, both pressures are already set, so the caller has to discard it.
bool TConsolidationTest::ReadLoadingStage(TLoadingStage& stage, quarn::TXmlNode* element)
{
    if (!element)
        return false;
    quarn::TXmlElementReader reader(element);
    // Pairs each required param with its item name in the sheet; a further required value needs
    // just another entry.
    const struct {
        quarn::param::TFloatParam* target;
        const char16_t* item;
    } required[] = {{&stage.cPressure, u"圧密圧力"},
                    {&stage.averageCPressure, u"平均圧密圧力"},
                    {&stage.voidRatio, u"間隙比"},
                    {&stage.mv, u"体積圧縮係数"}};
    for (const auto& item : required) {
        const double value = readReal(reader, QString::fromUtf16(item.item));
        if (quarn::IsNoValueDouble(value))
            return false;
        *item.target = value;
    }
    // The sheets write -1 and below for a coefficient they do not give.
    stage.cv = NonNegativeOrNone(readReal(reader, QStringLiteral("圧密係数")));
    // These last two may be absent: -1 becomes no value, 0 stays 0, and the stage is kept in
    // either case.
    stage.cvDash = NonNegativeOrNone(readReal(reader, QStringLiteral("補正圧密係数")));
    return true;
}

std::shared_ptr<TBasicTest> CreateConsolidationTest()
{
    return std::make_shared<TConsolidationTest>();
}

} // namespace organize
