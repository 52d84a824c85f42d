/*
 * Works out one representative permeability for a row of a data set from permeability tests, from
 * grain sizes or from a direct value. The two test-based columns and the particle-size column each
 * gather the layer's test rows as references, keep the user's reject flags and comments on them,
 * and reduce the accepted values to a geometric mean. The particle-size column first turns grain
 * sizes into one estimate per cell, by the method and coefficients held in the data set. The
 * result column then adopts the column the user selected. Sources must be collected before a
 * calculation can use them, and replacing a list clears the calculated state. During a
 * particle-size pass currentCell_ is the shared state that tells the formula callback which sample
 * to read.
 */
#include "calc/Representivepermeabilitycolumn.h"

#include "calc/Basiccalc.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivepermeabilitycalc.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Enumnames.h"
#include "document/Registryseam.h"
#include "document/Valueformat.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Particlesizetest.h"
#include "values/Numeric.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace calc::representive_permeability {

namespace {

// This one table serves ParticleSizeCalcMethodName and both parameter conversions at the end of
// the file, so a changed keyword affects reading and writing together.
constexpr quarn::param::detail::TFallbackNameTable<ecParticleSizeCalcMethod, 5> kMethodNames{
    {u"undefined", u"creager", u"simple_hazen", u"hazen", u"user_define"}, 0, 0};

// The same key finds the value column in a test and the value position in a single row.
const QString kValueKey = QStringLiteral("permeability");

// The value positions of a particle-size row by variable number.
constexpr int kVariableValue[] = {organize::TParticleSizeTest::kD10, organize::TParticleSizeTest::kD20,
                                  organize::TParticleSizeTest::kD30, organize::TParticleSizeTest::kD50,
                                  organize::TParticleSizeTest::kUc};
// Bounds every index into kVariableValue, so it must equal the length of that array.
constexpr int32_t kVariableCount = 5;
// A status returned by the variable supplier, not a count or an index: 0 means a value was
// delivered, this one means there is none.
constexpr int32_t kNoVariableValue = 5;

// Hazen's rule is k [cm/s] = C' D10 [cm]^2 with C' about 100 (150 for a
// uniform sand); the grain sizes are in mm and k is kept in m/s, so
// k [m/s] = 0.01 C D10 [mm]^2 with C' = 100 C (C stored as 1.0, 1.5 ...).
constexpr double kHazenMillimetre = 0.01;

void markDocumentModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

std::shared_ptr<organize::TBasicTest> currentTest(const QString& code)
{
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    return tests ? tests->GetTestByCode(code) : std::shared_ptr<organize::TBasicTest>();
}

// Null for a null row and for a row of another kind, so each caller tests the pointer before using
// it.
TRepresentivePermeabilityCalcData* permeabilityRow(TBasicCalcData* row)
{
    return dynamic_cast<TRepresentivePermeabilityCalcData*>(row);
}

void warnDropped(TBasicCalcData* owner, const QString& what)
{
    if (TRepresentivePermeabilityCalcData* row = permeabilityRow(owner))
        row->WarnDropped(what);
}

// The row's data set and layer, as the sources of its columns need them.
bool rowPlace(TBasicCalcData* owner, int32_t& groupId, int32_t& layerId)
{
    TRepresentivePermeabilityCalcData* row = permeabilityRow(owner);
    TBasicCalcObject* dataSet = row ? row->GetParent() : nullptr;
    if (!dataSet)
        return false;
    // Both outputs are written only on success; after a false return the caller still holds its
    // own initial values.
    groupId = dataSet->GetGroupId();
    layerId = row->GetLayerId();
    return true;
}

// A value of a particle-size row at a value position; the no-value real
// when empty.
double rowValue(const organize::TParticleSizeData* row, int position)
{
    if (!row)
        return quarn::NoValueDouble;
    const quarn::TValiant value = row->GetValue(position);
    if (value.IsEmpty())
        return quarn::NoValueDouble;
    return value.ToDouble();
}

// The variable number of a needed name of the formula, or -1.
int32_t neededVariable(const QString& name)
{
    // The range check matters because the number is used directly as an index into kVariableValue.
    // A name that gives -1 is not a grain-size variable and is passed over by HasNeededValues.
    const int32_t number = LookUpVariable(nullptr, name);
    return !quarn::IsNoValue(number) && number >= 0 && number < kVariableCount ? number : -1;
}

// Installs a column as the formula's value supplier for one pass.
class TSupplierScope {
public:
    // The formula is held by reference and must outlive the scope. The callback gets the column as
    // a raw pointer, which is why the destructor removes it on every way out, exceptions included.
    TSupplierScope(TDoCalcuration& formula, TByParticleSizeColumn* column) : formula_(formula)
    {
        formula_.SetVariableCallback(&TByParticleSizeColumn::SupplyVariable, column);
    }
    // A copy would clear the callback when it is destroyed, while the first scope still relies on
    // it.
    TSupplierScope(const TSupplierScope&) = delete;
    TSupplierScope& operator=(const TSupplierScope&) = delete;
    ~TSupplierScope() { formula_.SetVariableCallback(nullptr, nullptr); }

private:
    TDoCalcuration& formula_;
};

} // namespace

QString ParticleSizeCalcMethodName(ecParticleSizeCalcMethod method)
{
    QString text;
    kMethodNames.ToText(method, text);
    return text;
}

// The label shown for a method, as opposed to the keyword from ParticleSizeCalcMethodName. A
// method that is not one of the four estimates gives an empty text.
QString ParticleSizeCalcMethodText(ecParticleSizeCalcMethod method)
{
    switch (method) {
    case ecParticleSizeCalcMethod::creager:
        return QStringLiteral("20%粒径(D20)から推定(Creagerの表の近似式で求める)");
    case ecParticleSizeCalcMethod::simple_hazen:
        return QStringLiteral("10%粒径(D10)から推定(Hazen簡易式)");
    case ecParticleSizeCalcMethod::hazen:
        return QStringLiteral("10%粒径(D10)から推定(Hazen)");
    case ecParticleSizeCalcMethod::user_define:
        return QStringLiteral("計算式");
    default:
        return QString();
    }
}

// Values 1 to 4 count as a usable method; 0 or 5, for instance, do not. GetActiveMethod relies on
// this before any cell is added or dropped.
bool IsParticleSizeMethodOn(ecParticleSizeCalcMethod method)
{
    const auto value = static_cast<int32_t>(method);
    return value >= 1 && value <= 4;
}

QString SiteMethodName()
{
    return QStringLiteral("現場透水試験より");
}

QString RoomMethodName()
{
    return QStringLiteral("室内透水試験より");
}

QString ParticleSizeMethodName()
{
    return QStringLiteral("粒度試験より");
}

QString UserMethodName()
{
    return QStringLiteral("直接指定・参照値");
}

QString ResultColumnName()
{
    return QStringLiteral("透水係数");
}

// The position in this list is what a result column's selection number means: 0 is the site test,
// 1 the room test, 2 the particle sizes and 3 the direct value. Reordering the entries would make
// an existing selection point to another method. GetSelectedIndex also finds columns by these
// exact texts, so the columns must carry the same names.
const std::shared_ptr<QStringList>& MethodNames()
{
    // Built once on first use and shared by all the result columns, so nobody should modify the
    // list through the pointer.
    static const auto names = std::make_shared<QStringList>(
        QStringList{SiteMethodName(), RoomMethodName(), ParticleSizeMethodName(), UserMethodName()});
    return names;
}

bool TPreciseFloatParam::Save(quarn::TXmlNode* parent)
{
    const double value = GetValue();
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return TFloatParam::Save(parent);
    // The shortest text that reads back as the same real, "." always.
    return WriteXmlText(parent, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

// The entry condition for a geometric mean, which is defined for positive numbers only: a single
// zero would pull the whole mean to zero. The bound is DoubleEpsilon and not 0, so a positive
// number at or below it is refused too. Grain sizes are held to the same test.
bool IsMeanable(double value)
{
    return std::isfinite(value) && !quarn::IsNoValueDouble(value) && value > quarn::DoubleEpsilon();
}

// Infinity and NaN, which an overflow or a damaged stored number can bring in, become the ordinary
// no-value real, so later code has one case of emptiness to handle.
double FiniteOrNone(double value)
{
    return std::isfinite(value) ? value : quarn::NoValueDouble;
}

// --- test-based columns ---------------------------------------------------

TByBasicPermeabilityColumn::TByBasicPermeabilityColumn(TBasicCalcData* owner, const QString& className,
                                                       const QString& name)
    : TBasicCalcColumn(owner, className, name), result_(QStringLiteral("result"), quarn::NoValueDouble),
      comment_(QStringLiteral("comment"), QString()), valueColumn_(quarn::NoValueInt)
{
}

// The clone gets source entries of its own, made with the new column as their owner, so rejecting
// a source in one column leaves the other alone. The result is copied along with them.
TByBasicPermeabilityColumn::TByBasicPermeabilityColumn(TBasicCalcData* owner, const TByBasicPermeabilityColumn& source)
    : TBasicCalcColumn(owner, source), result_(source.result_), comment_(source.comment_),
      valueColumn_(source.valueColumn_)
{
    sources_.reserve(source.sources_.size());
    for (const auto& entry : source.sources_)
        sources_.push_back(MakeSourceData(*entry, this));
}

bool TByBasicPermeabilityColumn::OnChange(int, int, TBaseIdRefObject*)
{
    // Read before the recalculation, which overwrites result_.
    const double before = result_.GetValue();
    if (!EnsureCalculated(false))
        return false;
    const double after = result_.GetValue();
    // The owner is told only when the value moved; an unchanged result ends the chain of notices
    // here. NaN on either side counts as a change.
    if (std::isnan(before) || std::isnan(after) || before != after)
        return NotifyOwner(2);
    return true;
}

bool TByBasicPermeabilityColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element))
        return false;
    // Without this, reading into a column that already has sources would append to them. An
    // element with no list is accepted and leaves the column without sources.
    sources_.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("sources"))) {
        int position = 0;
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"source")
                continue;
            // Counts the source elements only, from 1, for the warning text. With the children
            // source, something else, source, the last one is reported as number 2 although it is
            // the third child.
            ++position;
            auto entry = std::make_shared<TSourceData>(this, QStringLiteral("source"));
            if (entry->LoadElement(child)) {
                sources_.push_back(std::move(entry));
                continue;
            }
            // An entry that cannot be read costs only itself: the user is warned and the rest of
            // the column is still loaded.
            warnDropped(GetOwner(), QStringLiteral("「%1」の%2番目の試験データ").arg(GetName()).arg(position));
        }
    }
    if (!result_.Load(element, false) || !comment_.Load(element, false))
        return false;
    result_ = FiniteOrNone(result_.GetValue());
    return true;
}

bool TByBasicPermeabilityColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element))
        return false;
    // The list element is added even when there are no sources. A failure further down returns
    // false with the element partly filled.
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("sources"));
    if (!list)
        return false;
    for (const auto& entry : sources_)
        if (!entry->Save(list))
            return false;
    return result_.Save(element) && comment_.Save(element);
}

// The index is looked up once and then kept. A failed lookup is not remembered, so a test that
// becomes available later is found by the next call.
bool TByBasicPermeabilityColumn::EnsureValueColumn()
{
    if (!quarn::IsNoValue(valueColumn_))
        return true;
    std::shared_ptr<organize::TBasicTest> test = GetTest();
    if (!test)
        return false;
    const int32_t index = test->FindColumn(kValueKey);
    if (quarn::IsNoValue(index) || index < 0)
        return false;
    valueColumn_ = index;
    return true;
}

bool TByBasicPermeabilityColumn::CollectSources()
{
    int32_t groupId = quarn::NoValueInt;
    int32_t layerId = quarn::NoValueInt;
    if (rowPlace(GetOwner(), groupId, layerId))
        UpdateSources(groupId, layerId);
    return true;
}

// True means the list of sources was replaced. False covers both a missing test and a list that
// was already up to date.
bool TByBasicPermeabilityColumn::UpdateSources(int32_t groupId, int32_t layerId)
{
    std::shared_ptr<organize::TBasicTest> test = GetTest();
    if (!test)
        return false;
    std::vector<int> indices;
    DataIndicesOfLayer(*test, groupId, layerId, true, indices);
    return ApplySourceRows(test.get(), indices);
}

// Brings the sources in line with the layer's current rows. Entries whose id is still present are
// reused, so their reject flag and comment survive; ids without an entry get a new one, and
// entries whose id is gone fall away. With sources 3 and 5 and rows 5 and 7, entry 5 is kept, 7 is
// created and 3 disappears.
bool TByBasicPermeabilityColumn::ApplySourceRows(organize::TBasicTest* test, const std::vector<int>& indices)
{
    if (!test)
        return false;
    std::vector<int32_t> ids;
    test->GetIdsOfData(indices, ids);
    std::vector<std::shared_ptr<TSourceData>> list;
    list.reserve(ids.size());
    bool changed = false;
    for (int32_t id : ids) {
        bool found = false;
        for (const auto& entry : sources_) {
            if (entry->GetSourceId() == id) {
                list.push_back(entry);
                found = true;
            }
        }
        if (found)
            continue;
        auto entry = std::make_shared<TSourceData>(this, QStringLiteral("source"));
        entry->SetReference(id);
        list.push_back(std::move(entry));
        changed = true;
    }
    // Catches the case where rows only vanished: rows 3 against sources 3 and 5 create nothing
    // new, but 1 entry against 2 shows the loss.
    if (list.size() != sources_.size())
        changed = true;
    // When nothing changed the old list and the calculated result both stay. A mere change of row
    // order is not a change either, and the mean does not depend on order.
    if (changed) {
        sources_ = std::move(list);
        ClearCalculated();
    }
    return changed;
}

// The pointer stays owned by sources_; do not keep it across an update or a read of the list,
// which may release the entry.
TSourceData* TByBasicPermeabilityColumn::GetSource(int index) const
{
    if (index < 0 || index >= GetSourceCount())
        return nullptr;
    return sources_[static_cast<size_t>(index)].get();
}

double TByBasicPermeabilityColumn::GetSourceValue(int index)
{
    TSourceData* entry = GetSource(index);
    if (!entry || !EnsureValueColumn())
        return quarn::NoValueDouble;
    // The row itself, found through the id registry: looking its line up in
    // the test would walk every row of the test for each source.
    organize::TBasicData* row = entry->GetReferencedData();
    std::shared_ptr<organize::TBasicTest> test = GetTest();
    // The reference is resolved by id alone, so the row must also prove to belong to this column's
    // test before its value is used.
    if (!row || !test || row->GetTestId() != test->GetId())
        return quarn::NoValueDouble;
    // The position is asked of the row itself; the column index from EnsureValueColumn only
    // confirms that the test has such a column.
    const int32_t position = row->FindValueIndex(kValueKey);
    if (quarn::IsNoValue(position) || position < 0)
        return quarn::NoValueDouble;
    const quarn::TValiant value = row->GetValue(position);
    return value.IsEmpty() ? quarn::NoValueDouble : value.ToDouble();
}

// Having no sources is a valid outcome and gives true with no value. False is kept for sources
// that exist but cannot be read because the test or its column is missing.
bool TByBasicPermeabilityColumn::Calculate()
{
    result_ = quarn::NoValueDouble;
    if (sources_.empty())
        return true;
    if (!EnsureValueColumn() || !GetTest())
        return false;
    // Accepted values of 0.09 and 0.01 give 0.03. A rejected, empty or zero source beside them is
    // skipped altogether and does not count towards the number of values.
    TGeometricMean mean;
    for (int i = 0; i < GetSourceCount(); ++i) {
        if (sources_[static_cast<size_t>(i)]->GetReject())
            continue;
        const double value = GetSourceValue(i);
        // Zero, negative and non-finite values cannot enter the mean.
        if (IsMeanable(value))
            mean.Add(value);
    }
    result_ = FiniteOrNone(mean.Result());
    return true;
}

// A comment has no influence on the result, so the document is marked as modified but nothing is
// recalculated.
void TByBasicPermeabilityColumn::SetComment(const QString& comment)
{
    if (comment == GetComment())
        return;
    comment_ = comment;
    markDocumentModified();
}

void TByBasicPermeabilityColumn::SetSourceReject(int index, bool reject)
{
    TSourceData* entry = GetSource(index);
    if (!entry || entry->GetReject() == reject)
        return;
    // The scope spans the change, the recalculation and the notice.
    representive_n_value::TChangeScope scope(GetCalc());
    entry->SetReject(reject);
    markDocumentModified();
    // Recalculated before the owner is notified, so that whoever reacts to the notice reads the
    // new result.
    EnsureCalculated(true);
    NotifyOwner(2);
}

void TByBasicPermeabilityColumn::SetSourceComment(int index, const QString& comment)
{
    TSourceData* entry = GetSource(index);
    if (!entry || entry->GetComment() == comment)
        return;
    entry->SetComment(comment);
    markDocumentModified();
}

TBySitePermeabilityColumn::TBySitePermeabilityColumn(TBasicCalcData* owner, const QString& name)
    : TByBasicPermeabilityColumn(owner, QStringLiteral("by_site_permeability"), name)
{
}

std::shared_ptr<TBasicColumn> TBySitePermeabilityColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TBySitePermeabilityColumn>(owner, *this);
}

// Looked up by code on every call and not kept, so the column follows whichever organize manager
// is current. Null when there is none.
std::shared_ptr<organize::TBasicTest> TBySitePermeabilityColumn::GetTest() const
{
    return currentTest(GetTestCode());
}

TByRoomPermeabilityColumn::TByRoomPermeabilityColumn(TBasicCalcData* owner, const QString& name)
    : TByBasicPermeabilityColumn(owner, QStringLiteral("by_room_permeability"), name)
{
}

std::shared_ptr<TBasicColumn> TByRoomPermeabilityColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByRoomPermeabilityColumn>(owner, *this);
}

std::shared_ptr<organize::TBasicTest> TByRoomPermeabilityColumn::GetTest() const
{
    return currentTest(GetTestCode());
}

// --- particle-size cells --------------------------------------------------

TParticleSizeCell::TParticleSizeCell(TBasicColumn* owner)
    : TSourceData(owner, QStringLiteral("particle_size_cell")), hazenC_(QStringLiteral("hazen_c"), 1.0),
      result_(QStringLiteral("result"), quarn::NoValueDouble)
{
}

TParticleSizeCell::TParticleSizeCell(TBasicColumn* owner, const TParticleSizeCell& source)
    : TSourceData(owner, source), hazenC_(source.hazenC_), result_(source.result_)
{
}

bool TParticleSizeCell::ReadXml(quarn::TXmlNode* element)
{
    if (!TSourceData::ReadXml(element) || !hazenC_.Load(element, false) || !result_.Load(element, false))
        return false;
    // A coefficient that is not finite becomes no value, and CalcByHazen then leaves the cell out.
    hazenC_ = FiniteOrNone(hazenC_.GetValue());
    result_ = FiniteOrNone(result_.GetValue());
    return true;
}

bool TParticleSizeCell::WriteXml(quarn::TXmlNode* element)
{
    return TSourceData::WriteXml(element) && hazenC_.Save(element) && result_.Save(element);
}

// Null both when the referenced row no longer exists and when the reference leads to a row of
// another kind.
organize::TParticleSizeData* TParticleSizeCell::GetParticleSizeData() const
{
    return dynamic_cast<organize::TParticleSizeData*>(GetReferencedData());
}

// --- the particle-size column -----------------------------------------------

TByParticleSizeColumn::TByParticleSizeColumn(TBasicCalcData* owner, const QString& name)
    : TBasicCalcColumn(owner, QStringLiteral("by_particle_size"), name),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

TByParticleSizeColumn::TByParticleSizeColumn(TBasicCalcData* owner, const TByParticleSizeColumn& source)
    : TBasicCalcColumn(owner, source), result_(source.result_), comment_(source.comment_)
{
    cells_.reserve(source.cells_.size());
    for (const auto& cell : source.cells_) {
        cells_.push_back(std::make_shared<TParticleSizeCell>(this, *cell));
        // The pointer has to be moved over to the matching new cell; copied as it is, it would
        // point into the source column, which may be destroyed first. Growth of the vector is
        // harmless, since it holds shared pointers and the cells themselves do not move.
        if (cell.get() == source.currentCell_)
            currentCell_ = cells_.back().get();
    }
}

// Unlike the test-based columns, this one does not recalculate here. It drops the old result and
// tells the owner once; later notices find no value and end early, so a burst of changes is passed
// on a single time.
bool TByParticleSizeColumn::OnChange(int kind, int, TBaseIdRefObject*)
{
    if (kind == 3)
        return false;
    if (quarn::IsNoValueDouble(result_.GetValue()))
        return true;
    result_ = quarn::NoValueDouble;
    return NotifyOwner(2);
}

bool TByParticleSizeColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element))
        return false;
    cells_.clear();
    // The cells it could point to have just been released.
    currentCell_ = nullptr;
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("particle_size_cells"))) {
        int position = 0;
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"particle_size_cell")
                continue;
            ++position;
            auto cell = std::make_shared<TParticleSizeCell>(this);
            if (cell->LoadElement(child)) {
                cells_.push_back(std::move(cell));
                continue;
            }
            warnDropped(GetOwner(), QStringLiteral("「%1」の%2番目の試料").arg(GetName()).arg(position));
        }
    }
    if (!result_.Load(element, false) || !comment_.Load(element, false))
        return false;
    result_ = FiniteOrNone(result_.GetValue());
    return true;
}

bool TByParticleSizeColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("particle_size_cells"));
    if (!list)
        return false;
    for (const auto& cell : cells_)
        if (!cell->Save(list))
            return false;
    return result_.Save(element) && comment_.Save(element);
}

std::shared_ptr<TBasicColumn> TByParticleSizeColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByParticleSizeColumn>(owner, *this);
}

TRepresentivePermeabilityCalcObject* TByParticleSizeColumn::GetDataSet() const
{
    TRepresentivePermeabilityCalcData* row = permeabilityRow(GetOwner());
    return row ? row->GetPermeabilityObject() : nullptr;
}

// Passes on the answer of UpdateCells, so true means that the set of cells changed.
bool TByParticleSizeColumn::CollectSources()
{
    int32_t groupId = quarn::NoValueInt;
    int32_t layerId = quarn::NoValueInt;
    if (!rowPlace(GetOwner(), groupId, layerId))
        return false;
    return UpdateCells(groupId, layerId);
}

// The test found under this code must be a TParticleSizeTest; ApplyCellRows checks the type and
// otherwise changes nothing.
bool TByParticleSizeColumn::UpdateCells(int32_t groupId, int32_t layerId)
{
    std::shared_ptr<organize::TBasicTest> test = currentTest(QStringLiteral("A1204"));
    if (!test)
        return false;
    std::vector<int> indices;
    DataIndicesOfLayer(*test, groupId, layerId, true, indices);
    return ApplyCellRows(test.get(), indices);
}

// Decides whether a sample can be estimated at all. The number given to has is an index into
// kVariableValue: 0 is D10, 1 is D20, and 4 is Uc. A size must be present and also pass
// IsMeanable, so a zero size counts as missing.
bool TByParticleSizeColumn::HasNeededValues(const organize::TParticleSizeData* row, const QStringList& variables,
                                            ecParticleSizeCalcMethod method) const
{
    auto has = [row](int32_t variable) { return IsMeanable(rowValue(row, kVariableValue[variable])); };
    switch (method) {
    case ecParticleSizeCalcMethod::creager:
        return has(1);
    case ecParticleSizeCalcMethod::simple_hazen:
    case ecParticleSizeCalcMethod::hazen:
        return has(0);
    case ecParticleSizeCalcMethod::user_define:
        // The other methods refuse a null row through rowValue, but a formula without grain-size
        // variables would check nothing and accept it.
        if (!row)
            return false;
        for (const QString& name : variables) {
            const int32_t variable = neededVariable(name);
            // Every known variable of the formula must be filled: one that uses variables 0 and 4
            // takes only rows with both D10 and Uc. Names that are not grain-size variables are
            // ignored.
            if (variable >= 0 && !has(variable))
                return false;
        }
        return true;
    default:
        return false;
    }
}

// Works like ApplySourceRows, with one more filter: a row lacking the sizes the active method
// needs gets no cell, and a cell it already had is dropped. With no method switched on the present
// cells are left untouched.
bool TByParticleSizeColumn::ApplyCellRows(organize::TBasicTest* test, const std::vector<int>& indices)
{
    auto* particles = dynamic_cast<organize::TParticleSizeTest*>(test);
    ecParticleSizeCalcMethod method;
    QStringList variables;
    if (!particles || !GetActiveMethod(method, variables))
        return false;
    std::vector<std::shared_ptr<TParticleSizeCell>> list;
    list.reserve(indices.size());
    bool changed = false;
    for (int index : indices) {
        auto* row = dynamic_cast<organize::TParticleSizeData*>(particles->GetData(index));
        if (!row || !HasNeededValues(row, variables, method))
            continue;
        const int32_t id = row->GetId();
        bool found = false;
        // A reused cell keeps the user's Hazen coefficient, reject flag and comment.
        for (const auto& cell : cells_) {
            if (cell->GetSourceId() == id) {
                list.push_back(cell);
                found = true;
            }
        }
        if (found)
            continue;
        auto cell = std::make_shared<TParticleSizeCell>(this);
        cell->SetReference(id);
        list.push_back(std::move(cell));
        changed = true;
    }
    if (list.size() != cells_.size())
        changed = true;
    if (changed) {
        cells_ = std::move(list);
        // Releasing the old list may destroy the cell this points to.
        currentCell_ = nullptr;
        ClearCalculated();
    }
    return changed;
}

// The method is written even when the answer is false, as soon as there is a data set, but without
// one it stays unset; callers must test the answer before reading it. Variable names are filled in
// only for the user formula.
bool TByParticleSizeColumn::GetActiveMethod(ecParticleSizeCalcMethod& method, QStringList& variables) const
{
    TRepresentivePermeabilityCalcObject* dataSet = GetDataSet();
    if (!dataSet)
        return false;
    method = dataSet->GetCalcByParticleSize();
    if (!IsParticleSizeMethodOn(method))
        return false;
    if (method == ecParticleSizeCalcMethod::user_define)
        dataSet->GetFormula().GetVariableNames(variables);
    return true;
}

// Only removes cells, for instance after the method or formula has come to need other sizes; rows
// that newly qualify are added by ApplyCellRows.
bool TByParticleSizeColumn::DropCellsWithoutValues()
{
    ecParticleSizeCalcMethod method;
    QStringList variables;
    if (!GetActiveMethod(method, variables))
        return false;
    // A cell whose row is gone is left to the reference notices.
    const auto lacking = [&](const std::shared_ptr<TParticleSizeCell>& cell) {
        const organize::TParticleSizeData* row = cell->GetParticleSizeData();
        return row && !HasNeededValues(row, variables, method);
    };
    // remove_if only moves the kept cells to the front, in their old order; the erase below
    // releases the rest. When nothing is lacking, the calculated result is left alone.
    const auto first = std::remove_if(cells_.begin(), cells_.end(), lacking);
    if (first == cells_.end())
        return false;
    cells_.erase(first, cells_.end());
    currentCell_ = nullptr;
    ClearCalculated();
    return true;
}

// Reads from the row of currentCell_, which must be set beforehand. The output is written only
// together with the status 0. A zero or negative number is delivered as it is; refusing those is
// up to ReadSize and HasNeededValues.
int32_t TByParticleSizeColumn::GetPassVariableValue(int32_t variable, double& value) const
{
    if (variable < 0 || variable >= kVariableCount || !currentCell_)
        return kNoVariableValue;
    const organize::TParticleSizeData* row = currentCell_->GetParticleSizeData();
    if (!row)
        return kNoVariableValue;
    const double number = rowValue(row, kVariableValue[variable]);
    if (quarn::IsNoValueDouble(number))
        return kNoVariableValue;
    value = number;
    return 0;
}

// The callback takes a plain function and an untyped context, so this static method forwards to
// the column. The context must be exactly the column pointer that TSupplierScope installed, as the
// cast cannot check it.
int32_t TByParticleSizeColumn::SupplyVariable(void* context, int32_t variable, double& value)
{
    auto* column = static_cast<TByParticleSizeColumn*>(context);
    return column ? column->GetPassVariableValue(variable, value) : kNoVariableValue;
}

double TByParticleSizeColumn::GetCellVariableValue(int cellIndex, int32_t variable)
{
    TParticleSizeCell* cell = GetCell(cellIndex);
    if (!cell)
        return quarn::NoValueDouble;
    // The lookup goes through the same path as a pass, and currentCell_ stays on this cell
    // afterwards.
    currentCell_ = cell;
    double value = quarn::NoValueDouble;
    if (GetPassVariableValue(variable, value) != 0)
        return quarn::NoValueDouble;
    return value;
}

TParticleSizeCell* TByParticleSizeColumn::GetCell(int index) const
{
    if (index < 0 || index >= GetCellCount())
        return nullptr;
    return cells_[static_cast<size_t>(index)].get();
}

// Makes the cell current and fetches one size fit for a formula. On false the output keeps its old
// value, so the caller must skip the cell.
bool TByParticleSizeColumn::ReadSize(TParticleSizeCell* cell, int32_t variable, double& value)
{
    currentCell_ = cell;
    double number = quarn::NoValueDouble;
    if (GetPassVariableValue(variable, number) != 0 || !IsMeanable(number))
        return false;
    value = number;
    return true;
}

bool TByParticleSizeColumn::CalcByCreager(TRepresentivePermeabilityCalcObject* dataSet, std::vector<double>& estimates)
{
    const double a = dataSet->GetCreagerA();
    const double b = dataSet->GetCreagerB();
    // Without both coefficients no cell can be estimated, so the whole column fails before any
    // cell result is touched.
    if (quarn::IsNoValueDouble(a) || quarn::IsNoValueDouble(b))
        return false;
    for (const auto& cell : cells_) {
        cell->SetResult(quarn::NoValueDouble);
        if (cell->GetReject())
            continue;
        double d20 = 0;
        // A missing or too small size leaves the cell out of this pass; its
        // reject flag stays the user's.
        if (!ReadSize(cell.get(), 1, d20))
            continue;
        // Computes k = a * D20^b. With a = 0.5, b = 2 and D20 = 0.2 this is 0.5 * 0.04 = 0.02.
        cell->SetResult(a * std::pow(d20, b));
        // Taken back from the cell, so the mean is built from the same value the cell holds.
        estimates.push_back(cell->GetResult());
    }
    return true;
}

bool TByParticleSizeColumn::CalcBySimpleHazen(std::vector<double>& estimates)
{
    for (const auto& cell : cells_) {
        cell->SetResult(quarn::NoValueDouble);
        if (cell->GetReject())
            continue;
        double d10 = 0;
        if (!ReadSize(cell.get(), 0, d10))
            continue;
        // A D10 of 0.1 mm gives 0.01 * 0.1 * 0.1 = 0.0001 m/s.
        cell->SetResult(kHazenMillimetre * d10 * d10);
        estimates.push_back(cell->GetResult());
    }
    return true;
}

bool TByParticleSizeColumn::CalcByHazen(TRepresentivePermeabilityCalcObject* dataSet, std::vector<double>& estimates)
{
    const double t = dataSet->GetHazenT();
    if (quarn::IsNoValueDouble(t))
        return false;
    // Hazen's temperature correction, with t in degrees Celsius. It is exactly 1 at 10 degrees,
    // where a cell with C = 1.0 gives the same value as the simple formula.
    const double factor = 0.7 + 0.03 * t;
    for (const auto& cell : cells_) {
        if (cell->GetReject())
            continue;
        currentCell_ = cell.get();
        const double c = cell->GetHazenC();
        double d10 = 0;
        if (quarn::IsNoValueDouble(c) || !ReadSize(cell.get(), 0, d10)) {
            cell->SetResult(quarn::NoValueDouble);
            continue;
        }
        // With C = 1.5, t = 10 and D10 = 0.2 mm this is 0.01 * 1.5 * 1 * 0.04 = 0.0006 m/s.
        cell->SetResult(kHazenMillimetre * c * factor * d10 * d10);
        estimates.push_back(cell->GetResult());
    }
    return true;
}

bool TByParticleSizeColumn::CalcByUserFormula(TRepresentivePermeabilityCalcObject* dataSet,
                                              std::vector<double>& estimates)
{
    TDoCalcuration& formula = dataSet->GetFormula();
    QStringList variables;
    formula.GetVariableNames(variables);
    // Installed for this pass only: a copy of the formula never calls into
    // a column of another data set.
    TSupplierScope supplier(formula, this);
    bool ok = true;
    for (const auto& cell : cells_) {
        if (cell->GetReject())
            continue;
        // Must be set before the formula runs: evaluation asks SupplyVariable for each variable,
        // and that reads the row of the current cell.
        currentCell_ = cell.get();
        // A sample without the needed sizes is left out quietly; it does not make the pass fail as
        // a failed evaluation does.
        if (!HasNeededValues(cell->GetParticleSizeData(), variables, ecParticleSizeCalcMethod::user_define)) {
            cell->SetResult(quarn::NoValueDouble);
            continue;
        }
        double value = 0;
        bool evaluated = false;
        // An exception of any kind from the evaluation counts as a failure of this one cell and
        // does not leave the loop.
        try {
            evaluated = formula.Calculate(value);
        } catch (...) {
            evaluated = false;
        }
        if (!evaluated) {
            // The loop goes on so that the other cells still get their results, but Calculate then
            // gives the column no overall value.
            ok = false;
            continue;
        }
        cell->SetResult(value);
        estimates.push_back(cell->GetResult());
    }
    return ok;
}

bool TByParticleSizeColumn::Calculate()
{
    // Cleared first, so every early return below leaves the column with no value and not with an
    // outdated one.
    result_ = quarn::NoValueDouble;
    currentCell_ = nullptr;
    TRepresentivePermeabilityCalcObject* dataSet = GetDataSet();
    if (!dataSet)
        return false;
    std::vector<double> estimates;
    bool ok = false;
    switch (dataSet->GetCalcByParticleSize()) {
    case ecParticleSizeCalcMethod::creager:
        ok = CalcByCreager(dataSet, estimates);
        break;
    case ecParticleSizeCalcMethod::simple_hazen:
        ok = CalcBySimpleHazen(estimates);
        break;
    case ecParticleSizeCalcMethod::hazen:
        ok = CalcByHazen(dataSet, estimates);
        break;
    case ecParticleSizeCalcMethod::user_define:
        ok = CalcByUserFormula(dataSet, estimates);
        break;
    default:
        return false;
    }
    if (!ok)
        return false;
    // Estimates of 0.04, 0 and 0.01 give a mean of 0.02: the zero is passed over, and the root is
    // taken over two values.
    TGeometricMean mean;
    for (double estimate : estimates)
        // A zero or negative estimate is shown but cannot enter the mean; one
        // that is not finite was stored as no value.
        if (IsMeanable(estimate))
            mean.Add(estimate);
    result_ = FiniteOrNone(mean.Result());
    return true;
}

void TByParticleSizeColumn::SetComment(const QString& comment)
{
    if (comment == GetComment())
        return;
    comment_ = comment;
    markDocumentModified();
}

// The common frame for edits that affect the result. The given function reports whether it really
// changed the cell; on false the document is not marked, nothing is recalculated and no notice is
// sent.
void TByParticleSizeColumn::ChangeCell(int index, const std::function<bool(TParticleSizeCell&)>& change)
{
    TParticleSizeCell* cell = GetCell(index);
    if (!cell)
        return;
    representive_n_value::TChangeScope scope(GetCalc());
    if (!change(*cell))
        return;
    markDocumentModified();
    EnsureCalculated(true);
    NotifyOwner(2);
}

void TByParticleSizeColumn::SetCellHazenC(int index, double value)
{
    ChangeCell(index, [value](TParticleSizeCell& cell) {
        // Compared in the form in which it will be stored, so infinity or NaN is treated as
        // clearing the coefficient.
        const double stored = FiniteOrNone(value);
        if (cell.GetHazenC() == stored)
            return false;
        cell.SetHazenC(stored);
        return true;
    });
}

void TByParticleSizeColumn::SetCellReject(int index, bool reject)
{
    ChangeCell(index, [reject](TParticleSizeCell& cell) {
        if (cell.GetReject() == reject)
            return false;
        cell.SetReject(reject);
        return true;
    });
}

// Does not go through ChangeCell, because a comment needs neither a recalculation nor a notice to
// the owner.
void TByParticleSizeColumn::SetCellComment(int index, const QString& comment)
{
    TParticleSizeCell* cell = GetCell(index);
    if (!cell || cell->GetComment() == comment)
        return;
    cell->SetComment(comment);
    markDocumentModified();
}

// --- the result column --------------------------------------------------

TResultColumn::TResultColumn(TBasicCalcData* owner, const QString& name, int offset)
    : TBasicFloatSelectColumn(owner, QStringLiteral("result"), name, MethodNames(), offset)
{
}

bool TResultColumn::Calculate()
{
    TRepresentivePermeabilityCalcData* row = permeabilityRow(GetOwner());
    if (!row || !row->GetPermeabilityObject())
        return false;
    // Has to come first, since the check below may take away the result that is in place after it.
    if (!TBasicFloatSelectColumn::Calculate())
        return false;
    // A direct value that refers to a row no longer there keeps the value
    // it took before; it is not adopted.
    const int index = GetSelectedIndex();
    // The cast is null for every column other than a direct-value one, so selections of a test or
    // particle-size column skip the check.
    auto* user = quarn::IsNoValue(index) ? nullptr : dynamic_cast<TBasicByUserColumn*>(row->GetColumn(index));
    // A value typed in without a reference has no reference id and is kept; only an id that no
    // longer leads to a row removes the result.
    if (user && !quarn::IsNoValue(user->GetReferenceId()) && !user->GetReferencedData())
        SetResult(quarn::NoValueDouble);
    return true;
}

std::shared_ptr<TBasicColumn> TResultColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TResultColumn>(owner, *this);
}

// Translates between two numberings: the selection counts within the method names, the returned
// index within the columns of the row. The name links them, so selection 2 looks for the column
// named by ParticleSizeMethodName, wherever it stands. A missing owner, a selection out of range
// or an absent column gives no value.
int TResultColumn::GetSelectedIndex() const
{
    const int32_t selected = GetSelectCol();
    const std::shared_ptr<QStringList>& names = GetMethodNames();
    TBasicCalcData* owner = GetOwner();
    if (!owner || !names || quarn::IsNoValue(selected) || selected < 0 || selected >= names->size())
        return quarn::NoValueInt;
    const int32_t index = owner->IndexOfColumn(names->at(selected));
    return quarn::IsNoValue(index) ? quarn::NoValueInt : index;
}

} // namespace calc::representive_permeability

namespace quarn::param {

using calc::representive_permeability::ecParticleSizeCalcMethod;

// The name table sits in an unnamed namespace and can be reached only from this source file, so
// both conversions have to be defined here.
bool TSetParamFuncObject<ecParticleSizeCalcMethod, QString>::FromText(const QString& text,
                                                                      ecParticleSizeCalcMethod& value) const
{
    return calc::representive_permeability::kMethodNames.FromText(text, value);
}

bool TSetParamFuncObject<ecParticleSizeCalcMethod, QString>::ToText(ecParticleSizeCalcMethod value, QString& text) const
{
    return calc::representive_permeability::kMethodNames.ToText(value, text);
}

} // namespace quarn::param
