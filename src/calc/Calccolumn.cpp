/*
 * Gives a calculation row its single values: looked up in another object by id, picked from the
 * row's method columns, or typed by hand. EnsureCalculated runs a class's Calculate and sets a
 * flag on success, so that later calls return at once. The result is held as Calculate left it and
 * is rounded on reading, through the sheet reached from the owner row. A notice about a referenced
 * object arrives in OnChange, which brings the result up to date and may tell the row through
 * NotifyOwner. The owner pointer is plain and never deleted here, and a copy is given its own
 * owner.
 */
#include "calc/Calccolumn.h"

#include "calc/Basiccalc.h"
#include "calc/Calcdata.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "dataio/Xmldocument.h"
#include "organize/Basicdata.h"

#include <QLocale>
#include <cmath>

namespace calc {

namespace {

double toDouble(const quarn::TValiant& value)
{
    return value.IsEmpty() ? quarn::NoValueDouble : value.ToDouble();
}

// Two reals count as the same value; a NaN on either side never does.
bool sameReal(double a, double b)
{
    // The comparison is exact, with no tolerance: 1.0 turning into 1.0000001 is a change that goes
    // on to the row. With a NaN before and after, the callers also see a change and send a notice.
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

} // namespace

// --- TBasicColumn ---------------------------------------------------------

TBasicColumn::TBasicColumn(TBasicCalcData* owner, const QString& className, const QString& name)
    : TBasicParamedData(QStringLiteral("column")),
      owner_(owner),
      className_(QStringLiteral("class_name"), className),
      name_(QStringLiteral("name"), name)
{
}

// The flag is copied along with the state, and the derived classes copy their results. A copy of a
// calculated column therefore keeps its value and does not compute again until it is forced or its
// flag is cleared.
TBasicColumn::TBasicColumn(TBasicCalcData* owner, const TBasicColumn& source)
    : TBasicParamedData(source),
      owner_(owner),
      className_(source.className_),
      name_(source.name_),
      calculated_(source.calculated_)
{
}

TBasicColumn::~TBasicColumn() = default;

bool TBasicColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!name_.Load(element, false))
        return false;
    // A result read by a derived class counts as not yet calculated: the next EnsureCalculated
    // runs Calculate even without force.
    calculated_ = false;
    return true;
}

bool TBasicColumn::WriteXml(quarn::TXmlNode* element)
{
    return className_.Save(element) && name_.Save(element);
}

quarn::TValiant TBasicColumn::GetRoundedValue(const quarn::TValiant& value) const
{
    TBasicCalc* sheet = GetCalc();
    return sheet ? sheet->RoundValue(value) : value;
}

// Without a sheet the text is empty, whereas GetRoundedValue then hands the value back unrounded.
QString TBasicColumn::GetRoundedText(const quarn::TValiant& value) const
{
    TBasicCalc* sheet = GetCalc();
    return sheet ? sheet->FormatValue(value) : QString();
}

bool TBasicColumn::EnsureCalculated(bool force)
{
    if (calculated_) {
        if (!force)
            return true;
        // Cleared before Calculate runs, so a forced calculation that fails leaves the column
        // marked as not calculated, and the next call tries again even without force.
        calculated_ = false;
    }
    if (!Calculate())
        return false;
    calculated_ = true;
    return true;
}

quarn::TValiant TBasicColumn::GetRoundedVariant() const
{
    return GetRoundedValue(GetValue());
}

// Rounds before converting, so the caller gets the real that matches the sheet's accuracy and not
// the stored result. Use GetValue where the full digits matter.
double TBasicColumn::GetFloat() const
{
    return toDouble(GetRoundedVariant());
}

QString TBasicColumn::GetValueText() const
{
    return GetRoundedText(GetValue());
}

TBasicCalc* TBasicColumn::GetCalc() const
{
    return owner_ ? owner_->GetCalc() : nullptr;
}

bool TBasicColumn::NotifyOwner(int kind)
{
    return owner_ ? owner_->Change(kind, 2, this) : true;
}

// --- TSourceData ----------------------------------------------------------

TSourceData::TSourceData(TBasicColumn* owner, const QString& elementName)
    : TBasicParamedData(elementName),
      owner_(owner),
      reject_(QStringLiteral("reject"), false),
      comment_(QStringLiteral("comment"), QString()),
      refId_(this, QStringLiteral("ref_id"))
{
}

// The reference is built with the new datum as its holder, not the source's, and the owner is the
// column passed in; only the id, the reject mark and the comment come from the source.
TSourceData::TSourceData(TBasicColumn* owner, const TSourceData& source)
    : TBasicParamedData(source),
      owner_(owner),
      reject_(source.reject_),
      comment_(source.comment_),
      refId_(this, source.refId_)
{
}

// The incoming detail and sender are dropped. The owner column gets the same kind with detail 2
// and this datum as the sender.
bool TSourceData::OnChange(int kind, int, TBaseIdRefObject*)
{
    return owner_ ? owner_->Change(kind, 2, this) : true;
}

bool TSourceData::ReadXml(quarn::TXmlNode* element)
{
    return refId_.Load(element) && reject_.Load(element, false) && comment_.Load(element, false);
}

bool TSourceData::WriteXml(quarn::TXmlNode* element)
{
    return refId_.Save(element) && reject_.Save(element) && comment_.Save(element);
}

// The no-value integer unsets the reference and is not stored as an id. GetSourceId turns an unset
// reference back into the same number, so a value read there can be passed in here unchanged.
void TSourceData::SetReference(int32_t id)
{
    if (quarn::IsNoValue(id))
        refId_.Reset();
    else
        refId_.SetId(id);
}

int32_t TSourceData::GetSourceId() const
{
    return refId_.IsSet() ? refId_.GetId() : quarn::NoValueInt;
}

organize::TBasicData* TSourceData::GetReferencedData() const
{
    return dynamic_cast<organize::TBasicData*>(refId_.GetObject());
}

TBasicIdObject* TSourceData::GetReferencedObject() const
{
    return refId_.GetObject();
}

std::shared_ptr<TSourceData> MakeSourceData(const TSourceData& source, TBasicColumn* owner)
{
    return std::make_shared<TSourceData>(owner, source);
}

// --- reference columns ----------------------------------------------------

TBasicReferenceColumn::TBasicReferenceColumn(TBasicCalcData* owner, const QString& className, const QString& name,
                                             ecDataClass dataClass)
    : TBasicColumn(owner, className, name),
      dataClass_(QStringLiteral("data_class"), dataClass),
      testId_(this, QStringLiteral("test_id")),
      dataTag_(QStringLiteral("data_tag"), QString())
{
}

TBasicReferenceColumn::TBasicReferenceColumn(TBasicCalcData* owner, const TBasicReferenceColumn& source)
    : TBasicColumn(owner, source), dataClass_(source.dataClass_), testId_(this, source.testId_),
      dataTag_(source.dataTag_)
{
}

// Loading stops at the first field that fails, and the fields before it keep what they have read.
// The id comes last, when the data class and tag that say how to read its target are already in
// place.
bool TBasicReferenceColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicColumn::ReadXml(element) && dataClass_.Load(element, false) && dataTag_.Load(element, false) &&
           testId_.Load(element);
}

bool TBasicReferenceColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicColumn::WriteXml(element) && dataClass_.Save(element) && dataTag_.Save(element) &&
           testId_.Save(element);
}

void TBasicReferenceColumn::SetTarget(int32_t id, ecDataClass dataClass, const QString& dataTag)
{
    if (quarn::IsNoValue(id))
        testId_.Reset();
    else
        testId_.SetId(id);
    dataClass_ = dataClass;
    dataTag_ = dataTag;
    // The held result still belongs to the former target. With the flag clear, the next
    // EnsureCalculated resolves the new one; nothing is computed or announced here.
    ClearCalculated();
}

int32_t TBasicReferenceColumn::GetTargetId() const
{
    return testId_.IsSet() ? testId_.GetId() : quarn::NoValueInt;
}

// The data class decides which type the target must have, and an object of another type fails the
// same way as a missing one. On every failing path both arguments keep what the caller put in
// them, so the callers store a result only after true.
bool TBasicReferenceColumn::Resolve(quarn::TValiant& value, double& number)
{
    // Looked up anew each time: rows are replaced and destroyed routinely
    // (rebuilds, edit windows writing back copies), and a kept pointer
    // would outlive them.
    TBasicIdObject* target = testId_.GetObject();
    if (!target)
        return false;
    switch (dataClass_.GetValue()) {
    case ecDataClass::calc: {
        auto* row = dynamic_cast<TBasicCalcData*>(target);
        if (!row)
            return false;
        // An empty tag means the row's own result column; a tag names one of its columns, and an
        // unknown name fails instead of falling back to the result.
        int32_t index = row->GetResultColumnIndex();
        if (!dataTag_.GetValue().isEmpty()) {
            index = row->IndexOfColumn(dataTag_.GetValue());
            if (quarn::IsNoValue(index))
                return false;
        }
        value = row->GetColumnVariant(index);
        number = row->GetColumnValue(index);
        return true;
    }
    // An organized row has no default value to fall back on here: the tag, even an empty one, must
    // be found by FindValueIndex. The value found may itself be empty; that still succeeds, with
    // the no-value real as its number.
    case ecDataClass::organize: {
        auto* row = dynamic_cast<organize::TBasicData*>(target);
        if (!row)
            return false;
        const int32_t index = row->FindValueIndex(dataTag_.GetValue());
        if (quarn::IsNoValue(index) || index < 0)
            return false;
        value = row->GetValue(index);
        number = toDouble(value);
        return true;
    }
    }
    // Reached when the data class holds a value that none of the cases covers.
    return false;
}

TReferenceColumn::TReferenceColumn(TBasicCalcData* owner, const QString& name, ecDataClass dataClass)
    : TBasicReferenceColumn(owner, QStringLiteral("ref_col"), name, dataClass), result_(QStringLiteral("result"))
{
}

TReferenceColumn::TReferenceColumn(TBasicCalcData* owner, const TReferenceColumn& source)
    : TBasicReferenceColumn(owner, source), result_(source.result_)
{
}

bool TReferenceColumn::OnChange(int, int, TBaseIdRefObject*)
{
    const quarn::TValiant before = result_.GetValue();
    if (!EnsureCalculated(false))
        return false;
    if (quarn::TValiant::Compare(result_.GetValue(), before))
        return true;
    return NotifyOwner(2);
}

bool TReferenceColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicReferenceColumn::ReadXml(element) && result_.Load(element, false);
}

bool TReferenceColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicReferenceColumn::WriteXml(element) && result_.Save(element);
}

// Keeps the value in the type the target delivers and ignores the number, so a text stays a text.
// When the target cannot be resolved, the former result stays in place and only the return value
// tells.
bool TReferenceColumn::Calculate()
{
    quarn::TValiant value;
    double number = quarn::NoValueDouble;
    if (!Resolve(value, number))
        return false;
    result_.SetValue(value);
    return true;
}

std::shared_ptr<TBasicColumn> TReferenceColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TReferenceColumn>(owner, *this);
}

TFloatReferenceColumn::TFloatReferenceColumn(TBasicCalcData* owner, const QString& name, ecDataClass dataClass)
    : TBasicReferenceColumn(owner, QStringLiteral("float_ref_col"), name, dataClass),
      result_(QStringLiteral("result"), quarn::NoValueDouble)
{
}

TFloatReferenceColumn::TFloatReferenceColumn(TBasicCalcData* owner, const TFloatReferenceColumn& source)
    : TBasicReferenceColumn(owner, source), result_(source.result_)
{
}

bool TFloatReferenceColumn::OnChange(int, int, TBaseIdRefObject*)
{
    const double before = result_.GetValue();
    if (!EnsureCalculated(false))
        return false;
    if (sameReal(result_.GetValue(), before))
        return true;
    return NotifyOwner(2);
}

bool TFloatReferenceColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicReferenceColumn::ReadXml(element) && result_.Load(element, false);
}

bool TFloatReferenceColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicReferenceColumn::WriteXml(element) && result_.Save(element);
}

// Counterpart of TReferenceColumn for reals: keeps the number and drops the variant. A failed
// lookup leaves the former result, while an empty value in an organized row is a success that
// stores the no-value real.
bool TFloatReferenceColumn::Calculate()
{
    quarn::TValiant value;
    double number = quarn::NoValueDouble;
    if (!Resolve(value, number))
        return false;
    result_ = number;
    return true;
}

std::shared_ptr<TBasicColumn> TFloatReferenceColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TFloatReferenceColumn>(owner, *this);
}

TFloatUserColumn::TFloatUserColumn(TBasicCalcData* owner, const QString& name)
    : TBasicColumn(owner, QStringLiteral("float_user_col"), name),
      result_(QStringLiteral("result"), quarn::NoValueDouble)
{
}

TFloatUserColumn::TFloatUserColumn(TBasicCalcData* owner, const TFloatUserColumn& source)
    : TBasicColumn(owner, source), result_(source.result_)
{
}

// Calculate does nothing in this class, so the result read here stays until SetResult or Reset
// changes it.
bool TFloatUserColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicColumn::ReadXml(element) && result_.Load(element, false);
}

bool TFloatUserColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicColumn::WriteXml(element) && result_.Save(element);
}

std::shared_ptr<TBasicColumn> TFloatUserColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TFloatUserColumn>(owner, *this);
}

// --- selection columns ----------------------------------------------------

TBasicSelectColumn::TBasicSelectColumn(TBasicCalcData* owner, const QString& className, const QString& name,
                                       std::shared_ptr<QStringList> methods, int offset)
    : TBasicColumn(owner, className, name),
      offset_(offset),
      selectCol_(QStringLiteral("select_col"), quarn::NoValueInt),
      methods_(methods ? std::move(methods) : std::make_shared<QStringList>())
{
}

// The list of method names is shared with the source, not copied: changing it through one column
// shows in all its copies.
TBasicSelectColumn::TBasicSelectColumn(TBasicCalcData* owner, const TBasicSelectColumn& source)
    : TBasicColumn(owner, source), offset_(source.offset_), selectCol_(source.selectCol_), methods_(source.methods_)
{
}

bool TBasicSelectColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicColumn::ReadXml(element) && selectCol_.Load(element, false);
}

bool TBasicSelectColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicColumn::WriteXml(element) && selectCol_.Save(element);
}

// Turns the choice, counted among the methods, into a column of the row. With offset 2 and choice
// 1 it is column 3, valid if the row has at least 4 columns. With offset -1 any choice gives
// column 0, but there must still be a choice. A sum outside the row counts as no choice.
int TBasicSelectColumn::GetSelectedIndex() const
{
    if (quarn::IsNoValue(selectCol_.GetValue()) || !GetOwner())
        return quarn::NoValueInt;
    const int candidate = offset_ == -1 ? 0 : selectCol_.GetValue() + offset_;
    if (candidate >= 0 && candidate < GetOwner()->GetColumnCount())
        return candidate;
    return quarn::NoValueInt;
}

void TBasicSelectColumn::SetSelectedIndex(int methodIndex, bool report)
{
    TAnnouncementRun run;
    const int32_t previous = selectCol_.GetValue();
    // Stored before OnSelect is asked, because an OnSelect that calculates reads the choice back
    // through GetSelectedIndex. A refusal puts the previous choice back and tells the row nothing.
    selectCol_ = methodIndex;
    if (!OnSelect(methodIndex)) {
        selectCol_ = previous;
        return;
    }
    // Choosing the same method again still runs OnSelect, which refreshes the value, but sends no
    // notice.
    if (report && previous != methodIndex)
        NotifyOwner(2);
}

// The position counts within the list of names, not the row's columns, so the offset plays no
// part. Outside the list the name is a null string.
QString TBasicSelectColumn::GetSelectedName(int position) const
{
    if (position < 0 || position >= methods_->size())
        return QString();
    return methods_->at(position);
}

// The inherited constructor for a TBasicSelectColumn would accept such a source too, but would
// leave the result at no value. This one also copies the result.
TBasicFloatSelectColumn::TBasicFloatSelectColumn(TBasicCalcData* owner, const TBasicFloatSelectColumn& source)
    : TBasicSelectColumn(owner, source), result_(source.result_)
{
}

// Sends its notice without comparing old and new results, unlike the reference columns. A failed
// calculation ends the notice with true; Calculate of this class fails only without an owner,
// where there is no row to tell.
bool TBasicFloatSelectColumn::OnChange(int, int, TBaseIdRefObject*)
{
    if (!EnsureCalculated(false))
        return true;
    return NotifyOwner(2);
}

bool TBasicFloatSelectColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicSelectColumn::ReadXml(element) && result_.Load(element, false);
}

bool TBasicFloatSelectColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicSelectColumn::WriteXml(element) && result_.Save(element);
}

// No choice, or one outside the row, is a valid state: the result becomes no value and the
// calculation succeeds.
bool TBasicFloatSelectColumn::Calculate()
{
    TBasicCalcData* owner = GetOwner();
    if (!owner)
        return false;
    const int index = GetSelectedIndex();
    result_ = quarn::IsNoValue(index) ? quarn::NoValueDouble : owner->GetColumnValue(index);
    return true;
}

// Drops the value and, through the base, the choice as well. Clearing the value alone would let
// the next Calculate fetch it again from the chosen method.
void TBasicFloatSelectColumn::Reset()
{
    result_ = quarn::NoValueDouble;
    TBasicSelectColumn::Reset();
}

// --- direct values --------------------------------------------------------

QString TBasicByUserColumn::TDirectValueParam::StoredText(double value)
{
    // Takes the plain text first and tests it by reading it back. 2.5 passes and stays plain;
    // 1.234e-6 is cut to 0.00000123, reads back as 1.23e-6 and is written as 1.234e-06 instead.
    // Empty text, no value and non-finite reals skip the test and keep the plain form.
    const QString plain = TFloatParam::StoredText(value);
    if (plain.isEmpty() || quarn::IsNoValueDouble(value) || !std::isfinite(value) ||
        TFloatParam::FromStoredText(plain) == value)
        return plain;
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// StoredText is static and so not dispatched by the object's type. Save and SaveJson are both
// overridden to reach the version of this class; a further way of writing would need the same.
bool TBasicByUserColumn::TDirectValueParam::Save(quarn::TXmlNode* parent)
{
    return WriteXmlText(parent, StoredText(GetValue()));
}

bool TBasicByUserColumn::TDirectValueParam::SaveJson(quarn::TJsonObject* object)
{
    return WriteJsonText(object, StoredText(GetValue()));
}

TBasicByUserColumn::TBasicByUserColumn(TBasicCalcData* owner, const QString& className, const QString& name)
    : TBasicColumn(owner, className, name),
      reference_(this, QStringLiteral("reference")),
      result_(QStringLiteral("result"), quarn::NoValueDouble),
      comment_(QStringLiteral("comment"), QString())
{
}

TBasicByUserColumn::TBasicByUserColumn(TBasicCalcData* owner, const TBasicByUserColumn& source)
    : TBasicColumn(owner, source), reference_(this, source.reference_), result_(source.result_),
      comment_(source.comment_)
{
}

bool TBasicByUserColumn::OnChange(int kind, int detail, TBaseIdRefObject*)
{
    const double before = result_.GetValue();
    // The only reference is the row whose value this column takes over: a
    // change there is taken over now, whether or not the column was
    // calculated since it was read.
    if (!EnsureCalculated(kind == 2 && detail == 1))
        return false;
    // A recalculation that gives the same real ends here, which spares the row a notice. This is
    // also the way out when the column was already calculated and the notice did not force it.
    if (sameReal(result_.GetValue(), before))
        return true;
    return NotifyOwner(2);
}

bool TBasicByUserColumn::ReadXml(quarn::TXmlNode* element)
{
    return TBasicColumn::ReadXml(element) && reference_.Load(element) && result_.Load(element, false) &&
           comment_.Load(element, false);
}

bool TBasicByUserColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicColumn::WriteXml(element) && reference_.Save(element) && result_.Save(element) &&
           comment_.Save(element);
}

// Without a reference the typed value is the result, so there is nothing to do and it is kept.
// With a reference whose row or result column is missing, the calculation fails and the last value
// stays.
bool TBasicByUserColumn::Calculate()
{
    if (!reference_.IsSet())
        return true;
    TBasicCalcData* row = GetReferencedData();
    if (!row)
        return false;
    TBasicColumn* column = row->GetResultColumn();
    if (!column)
        return false;
    // GetFloat returns the rounded value, so this column takes over the figure the other row
    // shows, not its hidden digits.
    result_ = column->GetFloat();
    return true;
}

// The id may name a row or an object, and rows of the own object are tried first. If it names the
// own row, the search ends with null, since the column would otherwise take its value from itself.
// An owner that is not a TBasicLayerCalcData has no layer to match and gives null as well.
TBasicCalcData* TBasicByUserColumn::GetReferencedData() const
{
    auto* owner = dynamic_cast<TBasicLayerCalcData*>(GetOwner());
    TBasicCalcObject* own = owner ? owner->GetParent() : nullptr;
    if (!own || !reference_.IsSet())
        return nullptr;
    const int32_t id = reference_.GetId();
    if (TBasicCalcData* row = own->FindDataById(id))
        return row == owner ? nullptr : row;
    TBasicCalc* sheet = own->GetParent();
    TBasicCalcObject* other = sheet ? sheet->FindObjectById(id) : nullptr;
    if (!other || other == own)
        return nullptr;
    return other->FindDataByLayer(owner->GetLayerId());
}

// With the no-value integer the reference goes but the present value stays, now as if typed,
// because Calculate leaves it alone. ClearReference, by contrast, empties the value too.
void TBasicByUserColumn::SetReference(int32_t id)
{
    TAnnouncementRun run;
    if (quarn::IsNoValue(id))
        reference_.Reset();
    else
        reference_.SetId(id);
    // Forced, since a set flag would keep the value of the former reference. The outcome is not
    // checked: if the row cannot be found, the old value stays, the flag is clear and the owner is
    // told all the same, as the reference itself has changed.
    EnsureCalculated(true);
    NotifyOwner(2);
}

// Does nothing when no reference is set, so a typed value is not wiped by mistake and the row gets
// no needless notice.
void TBasicByUserColumn::ClearReference()
{
    if (!reference_.IsSet())
        return;
    TAnnouncementRun run;
    reference_.Reset();
    result_ = quarn::NoValueDouble;
    NotifyOwner(2);
}

// A typed value and a reference exclude each other. If the reference stayed, the next calculation
// would overwrite the typed value with that of the other row.
void TBasicByUserColumn::SetUserValue(double value)
{
    TAnnouncementRun run;
    result_ = value;
    reference_.Reset();
    NotifyOwner(2);
}

int32_t TBasicByUserColumn::GetReferenceId() const
{
    return reference_.IsSet() ? reference_.GetId() : quarn::NoValueInt;
}

TByUserColumn::TByUserColumn(TBasicCalcData* owner, const QString& name)
    : TBasicByUserColumn(owner, QStringLiteral("by_user"), name)
{
}

std::shared_ptr<TBasicColumn> TByUserColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByUserColumn>(owner, *this);
}

} // namespace calc
