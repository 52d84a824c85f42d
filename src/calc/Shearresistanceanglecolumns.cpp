/*
 * Turns the data behind one soil layer into shear resistance angles, one column per method, and
 * lets a last column adopt one of them. CollectSources binds a column to its test rows, its
 * representative N row or a table selection; Calculate derives the result from these, and OnChange
 * calculates again and tells the owner when the value moved. TResultColumn finds the chosen
 * sibling column by method name, then applies the soil type rules and the cap. Settings are read
 * from the data set through the owning row, and remarks are kept in comment texts, from which old
 * notes are stripped before new ones are added.
 */
#include "calc/Shearresistanceanglecolumns.h"

#include "calc/Basiccalc.h"
#include "calc/Calcmanager.h"
#include "calc/Calcnumbers.h"
#include "calc/Calcobject.h"
#include "calc/Representivenvaluedata.h"
#include "calc/Shearresistanceanglecalc.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Triaxialcompressiondata.h"
#include "values/Numeric.h"
#include "values/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace calc::shear_resistance_angle {

namespace {

// The total-stress, normally consolidated φ of a triaxial row.
constexpr int kTriaxialPhiIndex = 7;

bool hasValue(double value)
{
    // Both tests are needed: the no-value constant marks an unset number, while isfinite catches a
    // NaN or an infinity that arithmetic or a source may deliver.
    return !quarn::IsNoValueDouble(value) && std::isfinite(value);
}

// The same value for the change test: a NaN never is.
bool sameReal(double a, double b)
{
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

// Gives false and no value for a result that is not finite.
bool finish(double value, double& out)
{
    // A finite result that happens to equal the no-value constant is refused too, because readers
    // of the stored number could not tell it from an unset one.
    if (!std::isfinite(value) || quarn::IsNoValueDouble(value)) {
        out = quarn::NoValueDouble;
        return false;
    }
    out = value;
    return true;
}

TShearResistanceAngleCalcData* rowOf(const TBasicColumn* column)
{
    // The cast gives null when the column belongs to another kind of row, so callers test the
    // pointer before reading settings.
    return dynamic_cast<TShearResistanceAngleCalcData*>(column->GetOwner());
}

TShearResistanceAngleCalcObject* objectOf(const TBasicColumn* column)
{
    TShearResistanceAngleCalcData* row = rowOf(column);
    return row ? row->GetShearObject() : nullptr;
}

void removeAll(QString& text, const QString& note)
{
    // Every occurrence goes, wherever it stands in the text, so a user's own wording is lost only
    // where it matches the note exactly.
    text.remove(note, Qt::CaseSensitive);
}

} // namespace

const std::shared_ptr<QStringList>& MethodNames()
{
    // The list is built on the first call and shared by every caller, so a change made through one
    // pointer shows everywhere. Where it serves as a result column's method list, the selected
    // number is a position in it: 0 is triaxial, 5 the direct value. Reordering the captions would
    // make stored selections name other methods.
    static const std::shared_ptr<QStringList> names = std::make_shared<QStringList>(QStringList{
        TriaxialCaption(), ShearTestCaption(), N1ValueCaption(), NValueCaption(), TableCaption(), UserCaption()});
    return names;
}

// The captions are more than display text: TResultColumn::GetSelectedIndex looks a column up by
// the caption in its method list, so a column's name and its entry in the list must stay
// identical.
QString TriaxialCaption()
{
    return QStringLiteral("三軸圧縮試験より");
}
QString ShearTestCaption()
{
    return QStringLiteral("せん断試験より");
}
QString N1ValueCaption()
{
    return QStringLiteral("補正N値より");
}
QString NValueCaption()
{
    return QStringLiteral("代表N値より");
}
QString TableCaption()
{
    return QStringLiteral("一般値より");
}
QString UserCaption()
{
    return QStringLiteral("直接指定・参照値");
}
QString ResultCaption()
{
    return QStringLiteral("せん断抵抗角");
}

bool AngleFromNValue(ecNValueCalcMethod method, double n, double dunhamMul, double& angle)
{
    // The output is cleared before the first exit, so a caller that ignores the return value still
    // reads no value instead of an old angle.
    angle = quarn::NoValueDouble;
    if (!hasValue(n))
        return false;
    switch (method) {
    case ecNValueCalcMethod::peck:
        // This formula is linear and takes a negative N as well; N = 10 gives 3 + 27 = 30.
        return finish(0.3 * n + 27.0, angle);
    case ecNValueCalcMethod::dunham:
        // A negative N has no real square root, and the constant is a setting that may be unset.
        // It is added to the root: N = 12 with a constant of 15 gives 12 + 15 = 27.
        if (n < 0 || !hasValue(dunhamMul))
            return false;
        return finish(std::sqrt(12.0 * n) + dunhamMul, angle);
    case ecNValueCalcMethod::old_standard:
        if (n < 0)
            return false;
        // N = 15 gives the root of 225, which is 15, plus 15, so 30.
        return finish(std::sqrt(15.0 * n) + 15.0, angle);
    case ecNValueCalcMethod::osaki:
        if (n < 0)
            return false;
        // N = 20 gives the root of 400, which is 20, plus 15, so 35.
        return finish(std::sqrt(20.0 * n) + 15.0, angle);
    // The user formula ends up here as well, since it needs the data set's evaluator;
    // TByNValueColumn::Calculate handles it before calling this function.
    default:
        return false;
    }
}

bool RockAngleFromNValue(ecRockSoilType type, double n, double& angle)
{
    angle = quarn::NoValueDouble;
    // The rock formulas take a logarithm, so zero is refused here although the square root
    // formulas accept it.
    if (!hasValue(n) || n <= 0)
        return false;
    switch (type) {
    case ecRockSoilType::sandstone_or:
        // std::log is the natural logarithm. For N = 50 it is about 3.912, which gives about 49.3
        // here, 48.2 for andesite and 22.8 for the mudstone class.
        return finish(5.1 * std::log(n) + 29.3, angle);
    case ecRockSoilType::andesite:
        return finish(6.82 * std::log(n) + 21.5, angle);
    case ecRockSoilType::mudstone_or:
        return finish(0.888 * std::log(n) + 19.3, angle);
    default:
        return false;
    }
}

QString RockRemark(ecRockSoilType type)
{
    // An empty text doubles as the answer that a type has no rock formula, and
    // TByNValueColumn::Calculate relies on it. The cases must therefore match those of
    // RockAngleFromNValue: a type with a remark but no formula would end without a value instead
    // of using the ordinary N formula.
    switch (type) {
    case ecRockSoilType::sandstone_or:
        return QStringLiteral("砂岩・れき岩・深成岩類として計算");
    case ecRockSoilType::andesite:
        return QStringLiteral("安山岩として計算");
    case ecRockSoilType::mudstone_or:
        return QStringLiteral("泥岩・凝灰岩・凝灰角礫岩として計算");
    default:
        return QString();
    }
}

// --- columns with test sources -----------------------------------------------

TBasicSourceColumn::TBasicSourceColumn(TBasicCalcData* owner, const QString& className, const QString& name,
                                       const QString& testCode)
    : TBasicCalcColumn(owner, className, name), testCode_(testCode),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

// The initialiser list takes over the test code, the result and the comment but no sources,
// because each source is created for one particular column. A copy shows the old result until its
// own sources are collected.
TBasicSourceColumn::TBasicSourceColumn(TBasicCalcData* owner, const TBasicSourceColumn& source)
    : TBasicCalcColumn(owner, source), testCode_(source.testCode_), result_(source.result_), comment_(source.comment_)
{
}

bool TBasicSourceColumn::OnChange(int kind, int, TBaseIdRefObject*)
{
    // Kinds 2 and 3 both lead to a new calculation, since an average can survive the loss of one
    // source. Other kinds are reported as not handled.
    if (kind != 2 && kind != 3)
        return false;
    // The old result must be read before the calculation overwrites it, as it is the only evidence
    // that the value moved.
    const double before = result_.GetValue();
    const bool ok = EnsureCalculated(true);
    // A value that went away is a change too: the adopted value follows.
    if (sameReal(result_.GetValue(), before))
        return ok;
    // The owner is told even when the calculation failed, provided the stored result changed.
    return NotifyOwner(2);
}

bool TBasicSourceColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element) || !result_.Load(element, false) || !comment_.Load(element, false))
        return false;
    // The list and the counter start afresh, so reading into a used column neither appends to its
    // old sources nor adds to an earlier count.
    sources_.clear();
    droppedSources_ = 0;
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("sources"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            // Elements of other names are passed over without counting as dropped; only a source
            // that fails to load raises the counter, and the column itself still reads.
            if (child->name != u"source")
                continue;
            auto source = std::make_shared<TSourceData>(this, QStringLiteral("source"));
            if (source->LoadElement(child))
                sources_.push_back(std::move(source));
            else
                ++droppedSources_;
        }
    }
    return true;
}

bool TBasicSourceColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element) || !result_.Save(element) || !comment_.Save(element))
        return false;
    // The list element is written even when there are no sources.
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("sources"));
    if (!list)
        return false;
    for (const auto& source : sources_)
        if (!source->Save(list))
            return false;
    return true;
}

bool TBasicSourceColumn::CollectSources()
{
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    std::shared_ptr<organize::TBasicTest> test = tests ? tests->GetTestByCode(testCode_) : nullptr;
    // Without the test, or without a layer row and its data set below, the existing sources stay
    // as they are.
    if (!test)
        return false;
    auto* row = dynamic_cast<TBasicLayerCalcData*>(GetOwner());
    TBasicCalcObject* object = row ? row->GetParent() : nullptr;
    if (!row || !object)
        return false;
    std::vector<int> indices;
    DataIndicesOfLayer(*test, object->GetGroupId(), row->GetLayerId(), true, indices);
    return CollectFrom(test.get(), indices);
}

bool TBasicSourceColumn::CollectFrom(organize::TBasicTest* test, const std::vector<int>& indices)
{
    if (!test)
        return false;
    std::vector<TPlacedRow> rows;
    rows.reserve(indices.size());
    {
        // The indices ascend: a test of several lines per row goes on from
        // the previous line instead of counting from its first row.
        const organize::TBasicTest::TLineScan scan(*test);
        // Whether a row qualifies is settled while the scan is open and carried along in the
        // placed row, so the second overload needs no further access to the test's data.
        for (int index : indices)
            if (organize::TBasicData* data = test->GetDataAt(index))
                rows.push_back({data->GetId(), Qualifies(data)});
    }
    return CollectFrom(test, rows);
}

bool TBasicSourceColumn::CollectFrom(const organize::TBasicTest* test, const std::vector<TPlacedRow>& rows)
{
    // The test serves only as a presence check here. A null test keeps the old sources, while an
    // existing test with no rows empties the list and returns true.
    if (!test)
        return false;
    // The first source of each id, found without walking the list.
    std::unordered_map<int32_t, std::shared_ptr<TSourceData>> byId;
    byId.reserve(sources_.size());
    // emplace does not overwrite, so of two sources with the same id the first stays in the map
    // and the later one is left out of the new list.
    for (const auto& source : sources_)
        byId.emplace(source->GetSourceId(), source);
    std::vector<std::shared_ptr<TSourceData>> list;
    list.reserve(rows.size());
    for (const TPlacedRow& row : rows) {
        // A row that does not qualify loses its source, together with any reject mark set on it.
        if (!row.taken)
            continue;
        const int32_t id = row.id;
        std::shared_ptr<TSourceData> kept;
        // Reusing the source object keeps its reject mark across a new collection. With sources 4,
        // 7, 9 and taken rows 9, 4, 12, the new list is the old 9, the old 4 and a new 12; 7 is
        // dropped, and the order follows the rows.
        if (auto found = byId.find(id); found != byId.end()) {
            // Taken once: a row listed twice gets a source of its own.
            kept = std::move(found->second);
            byId.erase(found);
        }
        if (!kept) {
            kept = std::make_shared<TSourceData>(this, QStringLiteral("source"));
            kept->SetReference(id);
        }
        list.push_back(std::move(kept));
    }
    // The list is swapped only once it is complete. True means that a collection took place, not
    // that the sources differ from before.
    sources_ = std::move(list);
    return true;
}

TSourceData* TBasicSourceColumn::GetSource(int index) const
{
    if (index < 0 || index >= GetSourceCount())
        return nullptr;
    return sources_[static_cast<size_t>(index)].get();
}

TByTriaxialCompressionColumn::TByTriaxialCompressionColumn(TBasicCalcData* owner, const QString& name)
    : TBasicSourceColumn(owner, QStringLiteral("by_triaxial_compression"), name, QStringLiteral("B0521"))
{
}

bool TByTriaxialCompressionColumn::Takes(organize::TBasicData* row)
{
    // The test matches the one in Calculate, so a row without a usable angle does not become a
    // source at collection time.
    return dynamic_cast<organize::TTriaxialCompressionData*>(row) && hasValue(FiniteNumberOf(row->GetValue(kTriaxialPhiIndex)));
}

bool TByTriaxialCompressionColumn::Calculate()
{
    quarn::TStatistics statistics;
    for (size_t i = 0; i < sources_.size(); ++i) {
        PrefetchSources(sources_, i);
        const auto& source = sources_[i];
        // A rejected source stays in the list but does not enter the average: 30 and 34 with a
        // rejected 50 give 32.
        if (source->GetReject())
            continue;
        auto* row = dynamic_cast<organize::TTriaxialCompressionData*>(source->GetReferencedData());
        if (!row)
            continue;
        // The value is checked again although Takes did so, because the test row can be edited
        // after the source was collected.
        const double value = FiniteNumberOf(row->GetValue(kTriaxialPhiIndex));
        if (hasValue(value))
            statistics.Values.push_back(value);
    }
    statistics.Compute();
    // When every source is rejected, gone or empty, the old average is cleared so that it cannot
    // be adopted any longer.
    if (statistics.Count <= 0 || !hasValue(statistics.Average)) {
        SetResult(quarn::NoValueDouble);
        return false;
    }
    SetResult(statistics.Average);
    return true;
}

std::shared_ptr<TBasicColumn> TByTriaxialCompressionColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByTriaxialCompressionColumn>(owner, *this);
}

TByShearTestColumn::TByShearTestColumn(TBasicCalcData* owner, const QString& name)
    : TBasicSourceColumn(owner, QStringLiteral("by_share_test"), name, QStringLiteral("B0560"))
{
}

std::shared_ptr<TBasicColumn> TByShearTestColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByShearTestColumn>(owner, *this);
}

// --- by the representative N value -----------------------------------------

TByNValueColumn::TByNValueColumn(TBasicCalcData* owner, const QString& name)
    : TBasicCalcColumn(owner, QStringLiteral("by_n_value"), name), nValueId_(this, QStringLiteral("n_value_id")),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

// The reference is built with the new column as its holder rather than copied plainly, so it
// belongs to the clone and not to the column it came from.
TByNValueColumn::TByNValueColumn(TBasicCalcData* owner, const TByNValueColumn& source)
    : TBasicCalcColumn(owner, source), nValueId_(this, source.nValueId_), result_(source.result_),
      comment_(source.comment_)
{
}

bool TByNValueColumn::OnChange(int kind, int, TBaseIdRefObject*)
{
    // There is a single reference and nothing to average, so kind 3 clears the value here, where
    // TBasicSourceColumn calculates again from what is left. An already empty result returns
    // without telling the owner.
    if (kind == 3 || kind == 4) {
        // The N row is gone: so is the value taken from it.
        if (quarn::IsNoValueDouble(result_.GetValue()))
            return true;
        result_ = quarn::NoValueDouble;
        return NotifyOwner(2);
    }
    if (kind != 2)
        return false;
    const double before = result_.GetValue();
    const bool ok = EnsureCalculated(true);
    if (sameReal(result_.GetValue(), before))
        return ok;
    return NotifyOwner(2);
}

bool TByNValueColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicCalcColumn::ReadXml(element) && nValueId_.Load(element) && result_.Load(element, false) &&
           comment_.Load(element, false);
}

bool TByNValueColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicCalcColumn::WriteXml(element) && nValueId_.Save(element) && result_.Save(element) &&
           comment_.Save(element);
}

namespace {

int32_t formulaValue(void* context, int32_t index, double& value)
{
    // The context is the address of a local variable in Calculate, valid only while the formula is
    // being evaluated. The formula has one variable, index 0; any other index, or an unusable N,
    // is answered with a nonzero code and leaves the output untouched.
    const double n = *static_cast<const double*>(context);
    if (index != 0 || !hasValue(n))
        return 5;
    value = n;
    return 0;
}

} // namespace

bool TByNValueColumn::Calculate()
{
    const double n = GetNValue();
    if (!hasValue(n)) {
        result_ = quarn::NoValueDouble;
        return false;
    }
    // All three rock remarks are removed first, because the type or the rock setting may have
    // changed since the last run. Without this the remark would also grow by one copy per
    // calculation.
    QString comment = comment_.GetValue();
    for (ecRockSoilType type : {ecRockSoilType::sandstone_or, ecRockSoilType::andesite, ecRockSoilType::mudstone_or})
        removeAll(comment, RockRemark(type));
    comment_ = comment;
    TShearResistanceAngleCalcObject* object = objectOf(this);
    TShearResistanceAngleCalcData* row = rowOf(this);
    if (!object || !row)
        return false;
    double angle = quarn::NoValueDouble;
    const ecRockSoilType type = row->GetRockSoilType();
    // The rock formulas take precedence over the chosen N-value method, the user formula included.
    // A type without a rock remark goes on to the ordinary methods even when the setting is on.
    if (object->IsRockCalc() && !RockRemark(type).isEmpty()) {
        const bool ok = RockAngleFromNValue(type, n, angle);
        // On failure the angle already holds no value, so assigning it before the check clears the
        // old result.
        result_ = angle;
        if (!ok)
            return false;
        comment_ = comment + RockRemark(type);
        return true;
    }
    bool ok = false;
    if (object->GetNValueCalcMethod() == ecNValueCalcMethod::user_define) {
        // The evaluator takes a plain void pointer, so a non-const copy of N is handed over.
        double n1 = n;
        double value = quarn::NoValueDouble;
        // A formula may evaluate and still yield an infinity or a NaN; finish turns that into a
        // failure.
        ok = object->EvaluateFormula(&formulaValue, &n1, value) && finish(value, angle);
    } else {
        ok = AngleFromNValue(object->GetNValueCalcMethod(), n, object->GetDumhamMul(), angle);
    }
    result_ = ok ? angle : quarn::NoValueDouble;
    return ok;
}

std::shared_ptr<TBasicColumn> TByNValueColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByNValueColumn>(owner, *this);
}

bool TByNValueColumn::CollectSources()
{
    auto* row = dynamic_cast<TBasicLayerCalcData*>(GetOwner());
    TBasicCalcObject* own = row ? row->GetParent() : nullptr;
    TCalcManager* calcs = GetCurrentCalcManager();
    TBasicCalc* sheet = calcs ? calcs->FindByKind(1) : nullptr;
    TBasicCalcObject* object = sheet && own ? sheet->FindObjectByGroup(own->GetGroupId()) : nullptr;
    TBasicCalcData* nRow = object ? object->FindDataByLayer(row->GetLayerId()) : nullptr;
    // When no N row matches the group and the layer, the present reference is kept.
    if (!nRow)
        return false;
    // An unchanged reference also returns false, so true means precisely that the column now
    // points to another row.
    if (nValueId_.IsSet() && nValueId_.GetId() == nRow->GetId())
        return false;
    nValueId_.SetId(nRow->GetId());
    return true;
}

double TByNValueColumn::GetNValue() const
{
    // The reference resolves its target through a non-const call, hence the cast in a const
    // method. A target of another type counts as no N value.
    auto* row = dynamic_cast<TRepresentiveNValueCalcData*>(const_cast<TReferenceId&>(nValueId_).GetObject());
    if (!row)
        return quarn::NoValueDouble;
    const double value = row->GetResult();
    return hasValue(value) ? value : quarn::NoValueDouble;
}

QString TByNValueColumn::GetNValueText() const
{
    auto* row = dynamic_cast<TRepresentiveNValueCalcData*>(const_cast<TReferenceId&>(nValueId_).GetObject());
    return row ? row->GetResultText() : QString();
}

int32_t TByNValueColumn::GetNValueId() const
{
    return nValueId_.IsSet() ? nValueId_.GetId() : quarn::NoValueInt;
}

// --- general values --------------------------------------------------------------

TByTableColumn::TByTableColumn(TBasicCalcData* owner, const QString& name)
    : TBasicCalcColumn(owner, QStringLiteral("by_table"), name),
      method_(QStringLiteral("method"), by_table::ecCalcMethod::undefined), user_(QStringLiteral("user"), false),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

TByTableColumn::TByTableColumn(TBasicCalcData* owner, const TByTableColumn& source)
    : TBasicCalcColumn(owner, source), method_(source.method_), selection_(source.selection_), user_(source.user_),
      result_(source.result_), comment_(source.comment_)
{
}

bool TByTableColumn::OnChange(int, int, TBaseIdRefObject*)
{
    // The kind of change is not looked at. A calculation that yields nothing, or the same value as
    // before, counts as handled and is not passed on to the owner.
    const double before = result_.GetValue();
    if (!EnsureCalculated(false))
        return true;
    if (result_.GetValue() == before)
        return true;
    return NotifyOwner(2);
}

namespace {

bool isGeneral(by_table::ecCalcMethod method)
{
    return general_value::IsGeneralValueMethod(static_cast<int32_t>(method));
}

int32_t selectionEntry(const QString& text)
{
    bool ok = false;
    // Parsing in 64 bits first lets the range check see numbers too large for the result type: "
    // 12 " gives 12, while "3000000000" exceeds 2147483647 and becomes no value, as does text that
    // is not a number.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return quarn::NoValueInt;
    return static_cast<int32_t>(value);
}

} // namespace

bool TByTableColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element) || !method_.Load(element, false))
        return false;
    // The method has to be loaded before this point, as it decides how many levels the selection
    // holds; a method without a general-value table gets none.
    const int levels = isGeneral(method_.GetValue()) ? general_value::LevelCount : 0;
    selection_.clear();
    std::vector<quarn::TXmlNode*> entries;
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("selections")))
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->GetChild(i)->name == u"selection")
                entries.push_back(list->GetChild(i));
    // The selection always ends up with exactly that many levels. With a single stored entry,
    // level 0 takes it and the later levels get the no-value integer; surplus entries are ignored.
    for (int level = 0; level < levels; ++level)
        selection_.push_back(level < static_cast<int>(entries.size()) ? selectionEntry(entries[level]->text)
                                                                      : quarn::NoValueInt);
    return user_.Load(element, false) && result_.Load(element, false) && comment_.Load(element, false);
}

bool TByTableColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element) || !method_.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("selections"));
    if (!list)
        return false;
    // An entry's position is its level, so unset levels are written too, as the no-value number,
    // which reads back as itself.
    for (int32_t entry : selection_) {
        quarn::TXmlNode* child = list->AddChild(QStringLiteral("selection"));
        if (!child)
            return false;
        child->text = QString::number(entry);
    }
    return user_.Save(element) && result_.Save(element) && comment_.Save(element);
}

bool TByTableColumn::Calculate()
{
    // A value entered by hand stays in the result as it is; a lookup would overwrite it.
    if (user_.GetValue())
        return true;
    if (!isGeneral(method_.GetValue()))
        return true;
    // The lookup starts from the current result, so whatever it leaves untouched is stored back
    // unchanged.
    double value = result_.GetValue();
    const bool ok = general_value::LookupShearResistanceAngle(selection_, value);
    result_ = value;
    return ok;
}

std::shared_ptr<TBasicColumn> TByTableColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByTableColumn>(owner, *this);
}

bool TByTableColumn::CollectSources()
{
    // An existing selection is kept, so choices made by the user survive a new collection.
    if (selection_.empty()) {
        const by_table::ecCalcMethod method = method_.GetValue();
        // SetMethod returns at once for an unchanged method. Setting the method to undefined first
        // gets past that check, and the layer is classified as if the method had just been chosen.
        method_ = by_table::ecCalcMethod::undefined;
        SetMethod(method);
    }
    return true;
}

void TByTableColumn::SetMethod(by_table::ecCalcMethod method)
{
    if (method == method_.GetValue())
        return;
    method_ = method;
    selection_.clear();
    if (isGeneral(method)) {
        auto* row = dynamic_cast<TBasicLayerCalcData*>(GetOwner());
        // The starting selection comes from the layer. The result and the user flag stay as they
        // are, so the new selection takes effect only with a later calculation.
        general_value::ClassifyLayer(row ? row->GetLayer() : nullptr, selection_);
        return;
    }
    // A value entered under a general-value method does not carry over to a method without such a
    // table.
    user_ = false;
    result_ = quarn::NoValueDouble;
}

void TByTableColumn::SetSelection(int level, int32_t index)
{
    if (level < 0 || level >= GetSelectionCount())
        return;
    // Only the entry changes: the index is stored unchecked, and neither a calculation nor a
    // notice to the owner follows from here.
    selection_[static_cast<size_t>(level)] = index;
}

int32_t TByTableColumn::GetSelectionAt(int level) const
{
    if (level < 0 || level >= GetSelectionCount())
        return quarn::NoValueInt;
    return selection_[static_cast<size_t>(level)];
}

void TByTableColumn::SetUserValue(double value)
{
    // Declared first, so that it spans both the calculation and the notice to the owner below.
    TAnnouncementRun run;
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value)) {
        // The flag has to be cleared before calculating, because Calculate returns early while it
        // is set and the typed value would remain.
        user_ = false;
        EnsureCalculated(true);
    } else {
        user_ = true;
        result_ = value;
    }
    // The owner is told without comparing values, so entering the same number again is announced
    // as well.
    NotifyOwner(2);
}

// --- the adopted value --------------------------------------------------------------

TResultColumn::TResultColumn(TBasicCalcData* owner, const QString& name, std::shared_ptr<QStringList> methods,
                             int offset)
    : TBasicFloatSelectColumn(owner, QStringLiteral("result"), name, std::move(methods), offset)
{
}

std::shared_ptr<TBasicColumn> TResultColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TResultColumn>(owner, *this);
}

int TResultColumn::GetSelectedIndex() const
{
    const int32_t selected = GetSelectCol();
    TBasicCalcData* owner = GetOwner();
    const auto& methods = GetMethodNames();
    // A damaged "select_col" adopts nothing rather than reading past the
    // method table.
    if (!owner || !methods || quarn::IsNoValue(selected) || selected < 0 || selected >= methods->size() || selected > 5)
        return quarn::NoValueInt;
    // The selected number is a place in the method list, not in the row, hence the way through the
    // name. With the list from MethodNames, 5 names the direct value; in a row of corrected N,
    // direct value and result, that column sits at position 1.
    const int32_t index = owner->IndexOfColumn(methods->at(selected));
    return quarn::IsNoValue(index) ? quarn::NoValueInt : index;
}

bool TResultColumn::Calculate()
{
    TShearResistanceAngleCalcData* row = rowOf(this);
    TShearResistanceAngleCalcObject* object = row ? row->GetShearObject() : nullptr;
    if (!object)
        return false;
    TDataManager* document = GetCurrentDataManager();
    // The document option only changes the wording of the remarks. Without a document the wording
    // of the shear resistance angle is used.
    const bool innerFriction =
        document && document->GetOptions().GetShearResistanceName() != ecShearResistanceName::shear_resistance_angle;
    const QString fineZero =
        innerFriction ? QStringLiteral("細粒土の内部摩擦角は0とした") : QStringLiteral("細粒土のせん断抵抗角は0とした");
    const QString rockZero =
        innerFriction ? QStringLiteral("岩石の内部摩擦角は0とした") : QStringLiteral("岩石のせん断抵抗角は0とした");
    const QString wrongType = QStringLiteral("土質・岩種の指定が正しくない");
    const QString maxApplied = QStringLiteral("最大値を設定した");

    QString remark = row->GetComment();
    // Both wordings are removed whichever is in force, because the option may have been switched
    // since the note was written. The rest of the row's comment is kept.
    for (const QString& note :
         {QStringLiteral("細粒土のせん断抵抗角は0とした"), QStringLiteral("岩石のせん断抵抗角は0とした"),
          QStringLiteral("細粒土の内部摩擦角は0とした"), QStringLiteral("岩石の内部摩擦角は0とした"), wrongType,
          maxApplied})
        removeAll(remark, note);

    // The type rules run before the base calculation, so a Reset made here precedes the adoption
    // further down.
    switch (row->GetRockSoilType()) {
    case ecRockSoilType::fine_soil:
    case ecRockSoilType::rock:
        if (object->IsFineIsZero()) {
            TBasicSelectColumn::Reset();
            remark += fineZero;
        }
        break;
    case ecRockSoilType::sandy_soil:
    case ecRockSoilType::gravely_soil:
        break;
    case ecRockSoilType::sandstone_or:
    case ecRockSoilType::andesite:
    case ecRockSoilType::mudstone_or:
        // With the rock formulas on, these classes go on to the adopted value like sand and gravel
        // do.
        if (!object->IsRockCalc()) {
            TBasicSelectColumn::Reset();
            remark += rockZero;
        }
        break;
    default:
        // A type outside the known classes ends here: the remark is stored, but nothing is adopted
        // and the cap is not applied.
        row->SetComment(remark + wrongType);
        return false;
    }
    if (!TBasicFloatSelectColumn::Calculate()) {
        // The remark is stored on failure too, so removed notes do not linger when nothing could
        // be adopted.
        row->SetComment(remark);
        return false;
    }
    const double value = FiniteNumberOf(GetValue());
    const double max = object->GetMax();
    // The cap needs a usable maximum and applies only above it. With 45, an angle of 48.2 becomes
    // 45 and gets the remark, while exactly 45 stays without one.
    if (object->IsLimitation() && hasValue(value) && hasValue(max) && value > max) {
        SetResult(max);
        remark += maxApplied;
    }
    row->SetComment(remark);
    return true;
}

} // namespace calc::shear_resistance_angle
