/*
 * Keeps the rows of the compaction test, stores them together with their curve points and fills
 * them from delivered sheets. TakeInRows passes over rows typed in by the user, looks up a sheet
 * for the others and hands its document element to TakeInDataSheet, which replaces the curve,
 * sorts it and then sets the two results. ReadXml and WriteXml move the same values and curve from
 * and to the stored form, with an extra reading step for the key that holds blanks. Data keys,
 * columns and value formats are set up in three methods that have to agree on key names and
 * decimals.
 */
#include "organize/Compactiontest.h"

#include "dataio/Xmldocument.h"
#include "dataio/Xmlelementreader.h"
#include "organize/Deliveredvalue.h"

#include <algorithm>
#include <cmath>

namespace organize {

namespace {

const QString kMeasurements = QStringLiteral("compaction_measurements");
const QString kMeasurement = QStringLiteral("compaction_measurement");

// A sheet's real, the no-value real when missing, empty, not a number or
// not finite.
double readReal(quarn::TXmlElementReader& reader, const QString& name)
{
    // The default covers a missing item; the check after it catches a text that parses to infinity
    // or NaN, which would otherwise end up in the curve or the results.
    const double value = reader.ReadFloat(name, quarn::NoValueDouble);
    return std::isfinite(value) ? value : quarn::NoValueDouble;
}

// The optimum water content's key holds blanks and is written as the
// element's name, as the stored form has it; read back, the parser sees the
// element "optimum" with "moisture content" as its attribute text. The value
// in such an element is read all the same.
void readBlankKeyedValue(TCompactionData& row, quarn::TXmlNode* element, int valueIndex)
{
    const QString key = row.GetValueKey(valueIndex);
    const qsizetype blank = key.indexOf(u' ');
    quarn::TXmlNode* datas = element->FindChild(QStringLiteral("datas"));
    // A value the ordinary read has already found is left alone, so this step can only fill a gap.
    if (blank < 0 || !datas || !row.GetValue(valueIndex).IsEmpty())
        return;
    // For "optimum moisture content" the first blank is at position 7, which gives the name
    // "optimum" and the rest "moisture content".
    const QString name = key.left(blank);
    const QString rest = key.mid(blank + 1);
    for (int i = 0; i < datas->GetCount(); ++i) {
        quarn::TXmlNode* child = datas->GetChild(i);
        // simplified() trims the attribute text and folds runs of white space into one blank, so
        // the spacing in the file does not prevent a match.
        if (child->kind != quarn::XmlKindElement || child->name != name ||
            child->attributes.GetText().simplified() != rest)
            continue;
        quarn::TXmlNode renamed;
        // The full key is put on a copy, so the tree the row is being read from keeps its own
        // element name.
        renamed.AssignTree(*child);
        renamed.name = key;
        TOValiantParam value(key);
        value.SetValue(row.GetValue(valueIndex));
        if (value.LoadNode(&renamed))
            row.SetValue(valueIndex, value.GetValue());
        // The first matching element ends the search, even when its value did not load.
        return;
    }
}

} // namespace

TCompactionMeasurement::TCompactionMeasurement()
    : TBasicObjectParam(QStringLiteral("compaction_measurement")), wetDensity(QStringLiteral("wet_density"), 0.0),
      waterContent(QStringLiteral("water_content"), 0.0), dryDensity(QStringLiteral("dry_density"), 0.0)
{
}

// Delegates to the default constructor so that the three params have their element names before
// the numbers are assigned; SaveBody and LoadBody depend on those names.
TCompactionMeasurement::TCompactionMeasurement(double wet, double water, double dry) : TCompactionMeasurement()
{
    wetDensity = wet;
    waterContent = water;
    dryDensity = dry;
}

// Stops at the first value that fails to load; the ones after it are not tried.
bool TCompactionMeasurement::LoadBody(quarn::TXmlNode* element)
{
    return wetDensity.Load(element, false) && waterContent.Load(element, false) && dryDensity.Load(element, false);
}

bool TCompactionMeasurement::SaveBody(quarn::TXmlNode* element)
{
    return wetDensity.Save(element) && waterContent.Save(element) && dryDensity.Save(element);
}

// ---------------------------------------------------------------------------

TCompactionData::TCompactionData(TBasicTest* owner)
    : TSimpleData(owner, QStringLiteral("compaction_data"), QStringLiteral("締固め試験"))
{
}

// The points are copied by value, so the two rows' curves can change independently afterwards.
TCompactionData::TCompactionData(TBasicTest* owner, const TCompactionData& source)
    : TSimpleData(owner, source), measurements_(source.measurements_)
{
}

TCompactionData::~TCompactionData() = default;

bool TCompactionData::ReadXml(quarn::TXmlNode* element)
{
    if (!TSimpleData::ReadXml(element))
        return false;
    // Has to follow the base read, because it acts only when the value is still empty after it.
    readBlankKeyedValue(*this, element, TCompactionTest::kOptimumWaterContent);
    // Runs after the optimum water content has been recovered, so that value is covered too. Rows
    // typed in by the user are left out and keep their zeros.
    if (!IsUserInput())
        ForgetImpossibleZeros();
    if (!ReadCurvePoints(element, kMeasurements, kMeasurement, measurements_))
        return false;
    return true;
}

bool TCompactionData::WriteXml(quarn::TXmlNode* element)
{
    return TSimpleData::WriteXml(element) && WriteCurvePoints(element, kMeasurements, measurements_);
}

std::shared_ptr<TSimpleData> TCompactionData::Clone(TBasicTest* owner) const
{
    return std::make_shared<TCompactionData>(owner, *this);
}

void TCompactionData::ClearValues()
{
    TSimpleData::ClearValues();
    measurements_.clear();
}

void TCompactionData::SortMeasurements()
{
    // AddMeasurement just appends, so whoever adds points sorts once after the last one: water
    // contents 14.2, 9.8, 11.5 become 9.8, 11.5, 14.2.
    std::stable_sort(measurements_.begin(), measurements_.end(),
                     [](const TCompactionMeasurement& a, const TCompactionMeasurement& b) {
                         return a.waterContent.GetValue() < b.waterContent.GetValue();
                     });
}

// The pointer leads into the row's own vector: adding or clearing points may leave it dangling,
// and sorting may put another point behind it.
const TCompactionMeasurement* TCompactionData::GetMeasurement(int index) const
{
    if (index < 0 || index >= static_cast<int>(measurements_.size()))
        return nullptr;
    return &measurements_[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------

TCompactionTest::TCompactionTest()
    : TCurveTest(QStringLiteral("compaction_test"), QStringLiteral("突固めによる土の締固め試験"),
                 QStringLiteral("A1210"), QStringLiteral("compaction_data"), QStringLiteral("締固め試験"))
{
}

TCompactionTest::TCompactionTest(const TCompactionTest& source) : TCurveTest(source) {}

TCompactionTest::~TCompactionTest() = default;

// The order matters: TakeInDataSheet addresses these values by kTestMethod, kMaxDryDensity and
// kOptimumWaterContent (5, 6, 7), so the three keys must stay consecutive and start at position 5.
bool TCompactionTest::BuildDataKeys()
{
    BeginDataKeys();
    GetDataKeys().AddKey(QStringLiteral("test_method"));
    GetDataKeys().AddKey(QStringLiteral("max_dry_density"));
    GetDataKeys().AddKey(QStringLiteral("optimum moisture content"));
    EndDataKeys();
    return true;
}

bool TCompactionTest::BuildTestColumns()
{
    AddColumn(QStringLiteral("試験方法"), QStringLiteral("test_method"), ColumnText, true);
    // The decimals, 3 for the density and 1 for the water content, are repeated in
    // DefineValueFormats; change both places together.
    auto density =
        AddValueColumn(QStringLiteral("最大乾燥密度"), QStringLiteral("max_dry_density"), ColumnFixFloat, 3, true);
    auto water = AddValueColumn(QStringLiteral("最適含水比"), QStringLiteral("optimum moisture content"),
                                ColumnFixFloat, 1, true);
    // The button column shows no value of the row, hence the empty key.
    AddColumn(QStringLiteral("詳細"), QString(), ColumnButton, false);
    density->SetUnitAndAxis(QStringLiteral("Mg/m^3"), 1.0, 2.0, 0.1, false, false);
    water->SetUnitAndAxis(QStringLiteral("%"), 0.0, 100.0, 10.0, false, false);
    return true;
}

bool TCompactionTest::DefineValueFormats(TSimpleData* row)
{
    if (!row)
        return false;
    row->DefineValueFormat(QStringLiteral("test_method"), static_cast<int32_t>(quarn::ecValiantType::text), 0, 0);
    row->DefineValueFormat(QStringLiteral("max_dry_density"), static_cast<int32_t>(quarn::ecValiantType::fix_float), 3,
                           0);
    row->DefineValueFormat(QStringLiteral("optimum moisture content"),
                           static_cast<int32_t>(quarn::ecValiantType::fix_float), 1, 0);
    return true;
}

std::shared_ptr<TBasicTest> TCompactionTest::Clone() const
{
    return std::make_shared<TCompactionTest>(*this);
}

bool TCompactionTest::TakeInRows(const TTakeInBrought& brought)
{
    bool allRead = true;
    for (int i = 0; i < GetDataCount(); ++i) {
        TCompactionData* row = GetRow(i);
        if (!row || row->IsUserInput())
            continue;
        // No sheet for a row is not a failure: the row keeps what it has and the result stays
        // true.
        const std::shared_ptr<quarn::TXmlData> sheet = SheetToReadAgain(row, brought);
        if (!sheet)
            continue;
        quarn::TXmlNode* element = sheet->GetDocumentElement();
        if (!element)
            continue;
        // One sheet without its groups must not keep the later rows from
        // being read.
        if (!TakeInDataSheet(row, element))
            allRead = false;
    }
    return allRead;
}

bool TCompactionTest::TakeInDataSheet(TCompactionData* row, quarn::TXmlNode* element)
{
    if (!row || !element)
        return false;
    quarn::TXmlNode* info = element->FindChild(QStringLiteral("試験情報"));
    if (!info)
        return false;
    // The curve goes only once the sheet is known to hold one, so a sheet
    // without its groups does not erase a curve typed in.
    row->ClearMeasurements();
    // The method is optional. A sheet without it leaves the row's earlier method in place and is
    // still read on.
    if (quarn::TXmlNode* preparation = info->FindChild(QStringLiteral("試料準備"))) {
        if (quarn::TXmlNode* method = preparation->FindChild(QStringLiteral("試験方法")))
            row->SetValueText(kTestMethod, method->text);
    }
    // FindNextSibling is called on info and continues the search begun by FindChild there, so the
    // loop body must not start another search on info.
    for (quarn::TXmlNode* measured = info->FindChild(QStringLiteral("測定")); measured;
         measured = info->FindNextSibling()) {
        quarn::TXmlElementReader reader(measured);
        // Densities and water contents are never negative: -1 is none; a
        // density of 0 is none too, and so is the point.
        const double wet = PositiveOrNone(readReal(reader, QStringLiteral("湿潤密度")));
        const double water = NonNegativeOrNone(readReal(reader, QStringLiteral("平均含水比")));
        const double dry = PositiveOrNone(readReal(reader, QStringLiteral("乾燥密度")));
        // A point needs all three values. With wet 1.95, water 12.0 and dry -1 the dry density
        // becomes no value and the point is dropped, without failing the sheet.
        if (!quarn::IsNoValueDouble(wet) && !quarn::IsNoValueDouble(water) && !quarn::IsNoValueDouble(dry))
            row->AddMeasurement(TCompactionMeasurement(wet, water, dry));
    }
    // Sorted before the results are looked for, so the curve is in order even when the method
    // returns false below.
    row->SortMeasurements();
    quarn::TXmlNode* results = info->FindChild(QStringLiteral("試験結果"));
    if (!results)
        return false;
    quarn::TXmlElementReader reader(results);
    // Neither can be 0: a "0.0" is a result not determined.
    for (const auto& [index, item] : {std::pair{int(kMaxDryDensity), QStringLiteral("最大乾燥密度")},
                                      std::pair{int(kOptimumWaterContent), QStringLiteral("最適含水比")}})
        row->SetDeliveredNumber(index, PositiveOrNone(readReal(reader, item)), reader.ReadText(item, QString()));
    // Results that are not determined do not count as a failure; only the missing group does.
    return true;
}

std::shared_ptr<TBasicTest> CreateCompactionTest()
{
    return std::make_shared<TCompactionTest>();
}

} // namespace organize
