/*
 * Forms one permeability coefficient per layer of a data set from up to four methods and keeps it
 * in step with tests, layers and settings. A row holds a column for each method switched on, in a
 * fixed order, and behind them the result column that adopts one of them. The data set walks each
 * needed test once, sorts its rows by layer (SelectByLayer) and hands each row its share
 * (CollectFrom); calculation has to follow that step. Setters leave early when nothing differs,
 * and otherwise store, mark the document and recalculate inside a change scope. While the id
 * registry records, a row only notes a change and acts on it later in OnRecordedChange.
 */
#include "calc/Representivepermeabilitycalc.h"

#include "calc/Calcmanager.h"
#include "calc/Representivenvalue.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectformat.h"
#include "document/Registryseam.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "values/Numeric.h"

#include <algorithm>
#include <cmath>

namespace calc {

namespace representive_permeability {

namespace {

// Serves as the element name on writing and as the filter on reading: a child of "calc_data" with
// another name is passed over without a warning.
const QString kRowElement = QStringLiteral("representive_permeability_data");
const QString kSiteTestName = QStringLiteral("現場透水試験");
const QString kRoomTestName = QStringLiteral("室内透水試験");
const QString kParticleTestName = QStringLiteral("粒度試験");

void markDocumentModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

// Null without an open document, so callers test it before they look up a layer.
TStrataRegistry* currentStrata()
{
    TDataManager* document = GetCurrentDataManager();
    return document ? document->GetStrataRegistry() : nullptr;
}

std::shared_ptr<organize::TBasicTest> currentTest(const QString& code)
{
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    return tests ? tests->GetTestByCode(code) : std::shared_ptr<organize::TBasicTest>();
}

// The name of the layer a stored row names, for the load warnings.
QString storedLayerName(quarn::TXmlNode* element)
{
    // The id is taken straight from the element because the row is either not read yet or failed
    // to load. A text that is no number, or the id of an unknown layer, comes back as it was
    // stored, so a warning can still show "17" where no name is to be had.
    const QString text = quarn::param::ReadChildText(element, QStringLiteral("layer"), QString()).trimmed();
    bool ok = false;
    const int32_t id = text.toInt(&ok);
    TStrataRegistry* strata = currentStrata();
    if (ok && strata)
        if (TLayer* layer = strata->FindLayer(id))
            return layer->GetName();
    return text;
}

QString groupNameOf(const TBasicCalcObject* object)
{
    group::TGroup* dataSet = object ? object->GetGroup() : nullptr;
    return dataSet ? dataSet->GetName() : QString();
}

// A layer without test rows gets the one static empty list, since a reference to a local one would
// dangle. A list that was found belongs to the map, so the reference must not outlive the
// selection it came from.
const std::vector<int>& indicesOf(const std::unordered_map<int32_t, std::vector<int>>& byLayer, int32_t layerId)
{
    static const std::vector<int> none;
    auto found = byLayer.find(layerId);
    return found == byLayer.end() ? none : found->second;
}

bool sameNumber(double a, double b)
{
    // NaN is unequal even to itself. Without the second test, two NaN values would count as a
    // change at each comparison and mark the document for nothing.
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

QString SheetName()
{
    return QStringLiteral("透水係数");
}

// Gives the number by which a formula asks for a variable: "$D50" gives 3, an unknown name the
// no-value integer. The comparison is exact, so "$d50" is unknown. Whatever supplies the values
// during a calculation must use the same numbering, and the loop bound has to grow with the list.
int32_t LookUpVariable(void*, const QString& name)
{
    static const QString names[] = {QStringLiteral("$D10"), QStringLiteral("$D20"), QStringLiteral("$D30"),
                                    QStringLiteral("$D50"), QStringLiteral("$UC"),  QStringLiteral("$E")};
    for (int32_t i = 0; i < 6; ++i)
        if (name == names[i])
            return i;
    return quarn::NoValueInt;
}

QString GetText(const TDoCalcuration& formula)
{
    return formula.GetExpression();
}

} // namespace representive_permeability

using namespace representive_permeability;

// --- the row ------------------------------------------------------------

TRepresentivePermeabilityCalcData::TRepresentivePermeabilityCalcData(TRepresentivePermeabilityCalcObject* parent,
                                                                     bool build)
    : TBasicLayerCalcData(parent, kRowElement, kRowElement)
{
    // The columns can be left out so that a caller may bind the layer first, as NewRow does.
    if (parent && build)
        BuildColumns({});
}

TRepresentivePermeabilityCalcData::TRepresentivePermeabilityCalcData(TRepresentivePermeabilityCalcObject* parent,
                                                                     const TRepresentivePermeabilityCalcData& source)
    : TBasicLayerCalcData(parent, source)
{
}

TRepresentivePermeabilityCalcData::~TRepresentivePermeabilityCalcData() = default;

TRepresentivePermeabilityCalcObject* TRepresentivePermeabilityCalcData::GetPermeabilityObject() const
{
    // Null when the row has no parent or one of another sheet. BuildColumns then adds nothing,
    // because the switches that decide on the columns belong to the data set.
    return dynamic_cast<TRepresentivePermeabilityCalcObject*>(GetParent());
}

// Appends the method columns in the order site, room, particle size, user, then the result column.
// A column of the right class found in the pool is used again with what it holds, otherwise a new
// one is made; what remains in the pool is dropped. Since it only appends, the column list has to
// be empty beforehand.
void TRepresentivePermeabilityCalcData::BuildColumns(std::vector<std::shared_ptr<TBasicColumn>> pool)
{
    TRepresentivePermeabilityCalcObject* dataSet = GetPermeabilityObject();
    if (!dataSet)
        return;
    auto take = [&pool](const QString& classKey) -> std::shared_ptr<TBasicColumn> {
        for (auto it = pool.begin(); it != pool.end(); ++it) {
            if ((*it)->GetClassName() == classKey) {
                std::shared_ptr<TBasicColumn> column = *it;
                // Taken out of the pool, so that the same column cannot be added a second time.
                pool.erase(it);
                return column;
            }
        }
        return {};
    };
    // Becomes the number of the first method switched on. These are method numbers, not column
    // positions: with room and user on, the columns stand at 0 and 1 but have the numbers 1 and 3,
    // and the selection is 1. With no method on it stays the no-value integer.
    int selection = quarn::NoValueInt;
    auto add = [&](int method, const QString& classKey, auto make) {
        std::shared_ptr<TBasicColumn> column = take(classKey);
        if (!column)
            column = make();
        AddColumn(std::move(column));
        if (quarn::IsNoValue(selection))
            selection = method;
    };
    if (dataSet->GetCalcBySitePermeability())
        add(0, QStringLiteral("by_site_permeability"),
            [this] { return std::make_shared<TBySitePermeabilityColumn>(this, SiteMethodName()); });
    if (dataSet->GetCalcByRoomPermeability())
        add(1, QStringLiteral("by_room_permeability"),
            [this] { return std::make_shared<TByRoomPermeabilityColumn>(this, RoomMethodName()); });
    if (IsParticleSizeMethodOn(dataSet->GetCalcByParticleSize()))
        add(2, QStringLiteral("by_particle_size"),
            [this] { return std::make_shared<TByParticleSizeColumn>(this, ParticleSizeMethodName()); });
    if (dataSet->GetUser())
        add(3, QStringLiteral("by_user"), [this] { return std::make_shared<TByUserColumn>(this, UserMethodName()); });
    // Counted before the result column is added: a single method column gives -1, several or none
    // give 0. CreateColumn applies the same rule to a stored row, and the two must agree.
    const int offset = GetColumnCount() == 1 ? -1 : 0;
    AddColumnAndSelect(std::make_shared<TResultColumn>(this, ResultColumnName(), offset), selection);
}

void TRepresentivePermeabilityCalcData::BuildNewColumns()
{
    // Starts with an empty pool, so nothing held by former columns survives, unlike in
    // RebuildColumns.
    ClearColumns();
    BuildColumns({});
}

void TRepresentivePermeabilityCalcData::RebuildColumns()
{
    std::vector<std::shared_ptr<TBasicColumn>> pool;
    // The last column, the result, stays out of the pool. Its offset depends on how many methods
    // are on, so it is made anew and the selection returns to the first method switched on.
    for (int i = 0; i < GetColumnCount() - 1; ++i)
        pool.push_back(GetSharedColumn(i));
    // The shared pointers in the pool keep the method columns, with their entries, alive while the
    // list is emptied.
    ClearColumns();
    BuildColumns(std::move(pool));
}

bool TRepresentivePermeabilityCalcData::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    TIdManager* ids = GetCurrentIdManager();
    // During a recording the change is only noted. Collecting and calculating wait until the
    // registry hands it back through OnRecordedChange.
    if (ids && ids->IsRecording()) {
        ids->RecordChange(this, kind, detail, sender);
        return true;
    }
    // A (3, 2) change has its effect in OnRecordedChange. Arriving outside a recording it is
    // acknowledged here and does not reach the base class.
    if (kind == 3 && detail == 2)
        return true;
    return TBasicLayerCalcData::OnChange(kind, detail, sender);
}

bool TRepresentivePermeabilityCalcData::OnRecordedChange(int kind, int detail, TBaseIdRefObject*)
{
    // The sources are collected before the calculation, which would otherwise work on the former
    // test rows; the parent hears of it last, when the new value stands.
    if (kind == 3 && detail == 2) {
        CollectSources();
        CalculateColumns(false);
        return NotifyParent(2);
    }
    if (kind == 3) {
        // Any other change of kind 3 concerns the data set only if the row is left without a
        // layer. A row that still has one stays, and nothing is passed on.
        if (quarn::IsNoValue(GetLayerId()))
            return NotifyParent(3);
        return true;
    }
    return NotifyParent(2);
}

bool TRepresentivePermeabilityCalcData::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // The layer is read after the columns; a column's warning names it.
    readingLayer_ = storedLayerName(element);
    const bool ok = TBasicLayerCalcData::ReadXml(element);
    // Cleared after a failed load too, so that a later warning names the layer the row is bound to
    // and not the one last read.
    readingLayer_.clear();
    return ok;
}

void TRepresentivePermeabilityCalcData::WarnDropped(const QString& what) const
{
    TCalcManager* registry = GetCurrentCalcManager();
    // Without a calculation registry there is nowhere to put the warning, and it is dropped.
    if (!registry)
        return;
    QString layer = readingLayer_.isEmpty() ? GetLayerName() : readingLayer_;
    if (layer.isEmpty())
        layer = QStringLiteral("(なし)");
    QString groupName = groupNameOf(GetParent());
    if (groupName.isEmpty())
        groupName = QStringLiteral("(なし)");
    // The four texts go in by a single arg call. With chained calls, a data set whose name
    // contains "%4" would have that part replaced by a later text.
    registry->AddLoadWarning(QStringLiteral("%1のデータセット「%2」の層「%3」で%4を読み込めませんでした")
                                 .arg(SheetName(), groupName, layer, what));
}

std::shared_ptr<TBasicColumn>
TRepresentivePermeabilityCalcData::CreateColumn(quarn::TXmlNode* element, const QString& classKey, const QString& name)
{
    // The offset of a "result" column comes from the columns already in the list, so its element
    // has to follow those of the methods: with exactly one before it the offset is -1, otherwise
    // 0, as in BuildColumns.
    std::shared_ptr<TBasicColumn> column;
    if (classKey == u"by_site_permeability")
        column = std::make_shared<TBySitePermeabilityColumn>(this, name);
    else if (classKey == u"by_room_permeability")
        column = std::make_shared<TByRoomPermeabilityColumn>(this, name);
    else if (classKey == u"by_particle_size")
        column = std::make_shared<TByParticleSizeColumn>(this, name);
    else if (classKey == u"by_user")
        column = std::make_shared<TByUserColumn>(this, name);
    else if (classKey == u"result")
        column = std::make_shared<TResultColumn>(this, name, GetColumnCount() == 1 ? -1 : 0);
    // A column that cannot read its element is given up here, and the base class decides about it
    // just as it does about an unknown class name.
    if (column && column->LoadElement(element))
        return column;
    return TBasicLayerCalcData::CreateColumn(element, classKey, name);
}

bool TRepresentivePermeabilityCalcData::CollectSources()
{
    bool any = false;
    // The result column at the end is skipped, as it adopts from the other columns. The loop does
    // not stop at the first success: the remaining columns have to collect as well. A row without
    // columns gives a bound of -1 and no pass.
    for (int i = 0; i < GetColumnCount() - 1; ++i)
        if (GetColumn(i)->CollectSources())
            any = true;
    return any;
}

// Does the work of CollectSources with test rows that were already sorted by layer, so a data set
// with 20 layers walks a test once and not 20 times. The return value tells the caller whether a
// recalculation is due.
bool TRepresentivePermeabilityCalcData::CollectFrom(const TLayerSelection& selection)
{
    const int32_t layerId = GetLayerId();
    // A row without layer takes every layer: the per-layer lists do not
    // hold that selection.
    if (quarn::IsNoValue(layerId))
        return CollectSources();
    bool any = false;
    for (int i = 0; i < GetColumnCount() - 1; ++i) {
        TBasicColumn* column = GetColumn(i);
        if (auto* site = dynamic_cast<TBySitePermeabilityColumn*>(column)) {
            // The test pointer is null when there is no such test, and the index list is then
            // empty. The column is still told, so that it can let go of rows it took earlier, and
            // it counts as collected even with an empty list.
            site->ApplySourceRows(selection.siteTest.get(), indicesOf(selection.site, layerId));
            any = true;
        } else if (auto* room = dynamic_cast<TByRoomPermeabilityColumn*>(column)) {
            room->ApplySourceRows(selection.roomTest.get(), indicesOf(selection.room, layerId));
            any = true;
        } else if (auto* particle = dynamic_cast<TByParticleSizeColumn*>(column)) {
            // Unlike the two columns above, this one says itself whether the new cells call for a
            // recalculation.
            if (particle->ApplyCellRows(selection.particleTest.get(), indicesOf(selection.particle, layerId)))
                any = true;
        } else if (column->CollectSources()) {
            // A column that is fed by none of the three tests, such as the user's, collects by its
            // own means.
            any = true;
        }
    }
    return any;
}

bool TRepresentivePermeabilityCalcData::OnLayerChanged(int kind, int32_t)
{
    // The order of the two tests matters: sources are collected only for kind 2. The layer id is
    // ignored, so the row collects again whichever layer changed.
    if (kind != 2 || !CollectSources())
        return false;
    const double before = GetResult();
    CalculateColumns(true);
    // A recalculation that ends at the same value is reported as no change, which spares those who
    // depend on this row.
    return !sameNumber(before, GetResult());
}

double TRepresentivePermeabilityCalcData::GetResult() const
{
    // Without a result column the row has no value; it gives the no-value number here and an empty
    // text in GetResultText.
    TBasicColumn* column = GetResultColumn();
    return column ? column->GetFloat() : quarn::NoValueDouble;
}

QString TRepresentivePermeabilityCalcData::GetResultText() const
{
    TBasicColumn* column = GetResultColumn();
    return column ? column->GetValueText() : QString();
}

void TRepresentivePermeabilityCalcData::SetLayer(int32_t layerId)
{
    // The layer is bound before the calculation that depends on it. NewRow calls the base version
    // directly because its row has no columns at that point.
    TBasicLayerCalcData::SetLayer(layerId);
    CalculateColumns(false);
}

// Searches by type because a position says nothing: the user column is at 0 when it is the only
// method and at 3 when all four are on. Null means that the row has no such column, which the
// setters below take as a reason to do nothing.
template <typename T> T* TRepresentivePermeabilityCalcData::FindColumn() const
{
    for (int i = 0; i < GetColumnCount(); ++i)
        if (auto* column = dynamic_cast<T*>(GetColumn(i)))
            return column;
    return nullptr;
}

TBySitePermeabilityColumn* TRepresentivePermeabilityCalcData::GetSiteColumn() const
{
    return FindColumn<TBySitePermeabilityColumn>();
}

TByRoomPermeabilityColumn* TRepresentivePermeabilityCalcData::GetRoomColumn() const
{
    return FindColumn<TByRoomPermeabilityColumn>();
}

TByParticleSizeColumn* TRepresentivePermeabilityCalcData::GetParticleSizeColumn() const
{
    return FindColumn<TByParticleSizeColumn>();
}

TByUserColumn* TRepresentivePermeabilityCalcData::GetUserColumn() const
{
    return FindColumn<TByUserColumn>();
}

TResultColumn* TRepresentivePermeabilityCalcData::GetTypedResultColumn() const
{
    return dynamic_cast<TResultColumn*>(GetResultColumn());
}

void TRepresentivePermeabilityCalcData::SetSelectedMethod(int methodNumber)
{
    TResultColumn* column = GetTypedResultColumn();
    if (!column || column->GetSelectCol() == methodNumber)
        return;
    representive_n_value::TChangeScope scope(GetCalc());
    column->SetSelectedIndex(methodNumber);
    // Read back because the column need not accept the number. The document is marked only when
    // the selection really moved.
    if (column->GetSelectCol() == methodNumber)
        markDocumentModified();
}

void TRepresentivePermeabilityCalcData::SetUserValue(double value)
{
    TByUserColumn* column = GetUserColumn();
    if (!column)
        return;
    // Converted before the comparison, so that the entry is compared in the form in which it would
    // be stored.
    const double stored = FiniteOrNone(value);
    // An equal number is skipped only when no reference is set. If a referenced row supplies 0.002
    // and the user enters 0.002, the entry still goes to the column, because a value of one's own
    // is something other than one taken over.
    if (!column->GetReferencedData() && quarn::IsNoValue(column->GetReferenceId()) &&
        sameNumber(column->GetResultValue(), stored))
        return;
    representive_n_value::TChangeScope scope(GetCalc());
    column->SetUserValue(stored);
    markDocumentModified();
}

void TRepresentivePermeabilityCalcData::SetUserReference(int32_t id)
{
    TByUserColumn* column = GetUserColumn();
    if (!column || column->GetReferenceId() == id)
        return;
    representive_n_value::TChangeScope scope(GetCalc());
    column->SetReference(id);
    markDocumentModified();
}

void TRepresentivePermeabilityCalcData::SetRowComment(const QString& comment)
{
    if (comment == GetComment())
        return;
    // A comment enters no calculation, so this setter needs neither a change scope nor a
    // recalculation.
    SetComment(comment);
    markDocumentModified();
}

// --- the data set -----------------------------------------------------------

TRepresentivePermeabilityCalcObject::TRepresentivePermeabilityCalcObject(TBasicCalc* parent)
    : TSelectCalcObject(parent, QStringLiteral("representive_permeability"), SheetName()),
      bySite_(QStringLiteral("calc_by_site_permeability"), true),
      byRoom_(QStringLiteral("calc_by_room_permeability"), false),
      byParticleSize_(QStringLiteral("calc_by_particle_size"), ecParticleSizeCalcMethod::undefined),
      user_(QStringLiteral("user"), true), creagerA_(QStringLiteral("creager_a"), 0.00361),
      creagerB_(QStringLiteral("creager_b"), 2.32), hazenT_(QStringLiteral("hazen_t"), 15.0),
      calc_(QStringLiteral("calc"), &LookUpVariable, nullptr)
{
}

TRepresentivePermeabilityCalcObject::TRepresentivePermeabilityCalcObject(
    TBasicCalc* parent, const TRepresentivePermeabilityCalcObject& source)
    : TSelectCalcObject(parent, source), bySite_(source.bySite_), byRoom_(source.byRoom_),
      byParticleSize_(source.byParticleSize_), user_(source.user_), creagerA_(source.creagerA_),
      creagerB_(source.creagerB_), hazenT_(source.hazenT_), calc_(source.calc_)
{
    // The copied formula must not keep a value supplier of the source, which would answer with the
    // source's data. Variables are still recognised by name.
    calc_.SetVariableCallback(nullptr, nullptr);
    rows_.reserve(source.rows_.size());
    // Rows are copied one by one because each refers to its data set as parent; sharing them would
    // tie the copy to the source. The settings are already in place, as the initialisers run
    // before this body.
    for (const auto& row : source.rows_)
        rows_.push_back(std::make_shared<TRepresentivePermeabilityCalcData>(this, *row));
}

TRepresentivePermeabilityCalcObject::~TRepresentivePermeabilityCalcObject() = default;

bool TRepresentivePermeabilityCalcObject::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    bool result = true;
    // The result is filled in only when the report was taken here; otherwise it still holds its
    // start value and the base class answers.
    if (TakeReferenceReport(kind, detail, result))
        return result;
    return TSelectCalcObject::OnChange(kind, detail, sender);
}

bool TRepresentivePermeabilityCalcObject::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    return RemoveRecordedRow(rows_, kind, detail, sender);
}

// Reads the settings before the rows, because a row asks its data set for the switches when it
// builds its columns. A setting that fails to load fails the whole data set, whereas a damaged row
// does not.
bool TRepresentivePermeabilityCalcObject::ReadXml(quarn::TXmlNode* element)
{
    if (!TSelectCalcObject::ReadXml(element))
        return false;
    if (!bySite_.Load(element, false) || !byRoom_.Load(element, false) || !byParticleSize_.Load(element, false) ||
        !user_.Load(element, false) || !creagerA_.Load(element, false) || !creagerB_.Load(element, false) ||
        !hazenT_.Load(element, false))
        return false;
    // Stored coefficients pass through the same conversion as values entered by the user, so later
    // comparisons and calculations meet the same kinds of number from both.
    creagerA_ = FiniteOrNone(creagerA_.GetValue());
    creagerB_ = FiniteOrNone(creagerB_.GetValue());
    hazenT_ = FiniteOrNone(hazenT_.GetValue());
    if (quarn::TXmlNode* formula = element->FindChild(QStringLiteral("calc"))) {
        if (!calc_.LoadElement(formula))
            return false;
    } else {
        // A data set stored without a formula ends with an empty one, whatever the object held
        // before.
        calc_.SetExpression(QString());
    }
    // Emptied first, so that reading into a used object does not append to its former rows.
    rows_.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("calc_data"));
    // A missing list is no error: the data set is simply without rows.
    if (!list)
        return true;
    TCalcManager* registry = GetCurrentCalcManager();
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->name != kRowElement)
            continue;
        auto row = std::make_shared<TRepresentivePermeabilityCalcData>(this);
        if (row->LoadElement(child)) {
            rows_.push_back(std::move(row));
            continue;
        }
        // One damaged row costs only itself.
        if (registry) {
            QString groupName = groupNameOf(this);
            if (groupName.isEmpty())
                groupName = QStringLiteral("(なし)");
            QString layer = storedLayerName(child);
            if (layer.isEmpty())
                layer = QStringLiteral("(なし)");
            registry->AddLoadWarning(QStringLiteral("%1のデータセット「%2」の層「%3」の行を読み込めませんでした")
                                         .arg(SheetName(), groupName, layer));
        }
    }
    return true;
}

bool TRepresentivePermeabilityCalcObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TSelectCalcObject::WriteXml(element))
        return false;
    if (!bySite_.Save(element) || !byRoom_.Save(element) || !byParticleSize_.Save(element) || !user_.Save(element) ||
        !creagerA_.Save(element) || !creagerB_.Save(element) || !hazenT_.Save(element) || !calc_.Save(element))
        return false;
    // Written even when there are no rows. In contrast to reading, the first row that cannot be
    // saved ends the writing with failure, so a row is not lost silently.
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("calc_data"));
    if (!list)
        return false;
    for (const auto& row : rows_)
        if (!row->Save(list))
            return false;
    return true;
}

bool TRepresentivePermeabilityCalcObject::BuildColumnNames()
{
    // The conditions and their order have to match those in BuildColumns. A method added to one
    // but not the other would put the headings over the wrong columns.
    QStringList& names = *GetColumnNames();
    names.clear();
    if (GetCalcBySitePermeability())
        names.append(SiteMethodName());
    if (GetCalcByRoomPermeability())
        names.append(RoomMethodName());
    if (IsParticleSizeMethodOn(GetCalcByParticleSize()))
        names.append(ParticleSizeMethodName());
    if (GetUser())
        names.append(UserMethodName());
    names.append(ResultColumnName());
    return true;
}

TBasicCalcData* TRepresentivePermeabilityCalcObject::GetData(int index) const
{
    return GetRow(index);
}

TRepresentivePermeabilityCalcData* TRepresentivePermeabilityCalcObject::GetRow(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return nullptr;
    // The list keeps the ownership. The pointer is good only as long as the row stays in it, and
    // RebuildDatas or a layer change may remove the row.
    return rows_[static_cast<size_t>(index)].get();
}

TRepresentivePermeabilityCalcData* TRepresentivePermeabilityCalcObject::FindRowByLayer(int32_t layerId) const
{
    for (const auto& row : rows_)
        if (row->IsLayer(layerId))
            return row.get();
    return nullptr;
}

std::shared_ptr<TBasicCalcObject> TRepresentivePermeabilityCalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TRepresentivePermeabilityCalcObject>(parent, *this);
}

// Walks the tests of the methods switched on and sorts the indices of their rows by layer: if rows
// 2 and 7 lie in layer 5, the entry for 5 is {2, 7}. The part of a method that is off is not
// touched, so callers pass a fresh selection.
void TRepresentivePermeabilityCalcObject::SelectByLayer(TLayerSelection& selection) const
{
    const int32_t groupId = GetGroupId();
    auto select = [groupId](const QString& code, std::shared_ptr<organize::TBasicTest>& test,
                            std::unordered_map<int32_t, std::vector<int>>& byLayer) {
        // The selection keeps the test by shared pointer along with the indices, which mean
        // nothing without it.
        test = currentTest(code);
        byLayer.clear();
        if (test)
            test->GetDataIndicesByLayer(groupId, true, byLayer);
    };
    if (GetCalcBySitePermeability())
        select(QStringLiteral("B1314"), selection.siteTest, selection.site);
    if (GetCalcByRoomPermeability())
        select(QStringLiteral("A1218"), selection.roomTest, selection.room);
    if (IsParticleSizeMethodOn(GetCalcByParticleSize()))
        select(QStringLiteral("A1204"), selection.particleTest, selection.particle);
}

bool TRepresentivePermeabilityCalcObject::CollectRow(TRepresentivePermeabilityCalcData& row,
                                                     const TLayerSelection& selection) const
{
    return row.CollectFrom(selection);
}

std::shared_ptr<TRepresentivePermeabilityCalcData>
TRepresentivePermeabilityCalcObject::NewRow(int32_t layerId, const TLayerSelection& selection)
{
    // Bound before it has columns, so nothing collects test by test: the
    // caller's selection was made from one walk of each test.
    auto row = std::make_shared<TRepresentivePermeabilityCalcData>(this, false);
    // The qualified call avoids this class's own SetLayer, which would calculate at once, before
    // there are columns or sources. From here the order is fixed: columns, test rows, calculation.
    row->TBasicLayerCalcData::SetLayer(layerId);
    row->BuildNewColumns();
    CollectRow(*row, selection);
    row->CalculateColumns(false);
    return row;
}

// Puts together the rows for the layers the data set uses. A row that exists is kept with what the
// user entered in it, a missing one is created, and the row of a layer no longer used falls out.
void TRepresentivePermeabilityCalcObject::RebuildDatas()
{
    TStrataRegistry* strata = currentStrata();
    std::vector<int> positions;
    if (group::TGroup* dataSet = GetGroup())
        dataSet->GetUsedLayerIndexes(positions);
    TLayerSelection selection;
    SelectByLayer(selection);
    std::vector<std::shared_ptr<TRepresentivePermeabilityCalcData>> list;
    bool created = false;
    for (int position : positions) {
        // The group gives positions in the strata list, not ids; a position outside the list is
        // passed over.
        if (!strata || position < 0 || position >= strata->GetLayerCount())
            continue;
        const int32_t layerId = strata->GetLayerIdAt(position);
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); });
        if (it != rows_.end()) {
            // A layer that is named twice keeps its one row at the first place.
            if (std::find(list.begin(), list.end(), *it) != list.end())
                continue;
            // A kept row gets new sources but is not calculated here, whereas NewRow calculates
            // the row it makes.
            CollectRow(**it, selection);
            list.push_back(*it);
            continue;
        }
        list.push_back(NewRow(layerId, selection));
        created = true;
    }
    // The kept rows are distinct members of the present list, so an equal count without a new row
    // means that none was added or lost. With four rows and three layers in use, the sizes 3 and 4
    // differ and the list is replaced.
    if (!created && list.size() == rows_.size())
        return;
    rows_ = std::move(list);
}

void TRepresentivePermeabilityCalcObject::Recalculate()
{
    TLayerSelection selection;
    SelectByLayer(selection);
    // Loops over a copy of the list. A calculation sends notices, and if one of them changed the
    // member list, a loop over it would go on with invalid iterators; the copy also keeps the rows
    // alive.
    const auto rows = rows_;
    for (const auto& row : rows) {
        CollectRow(*row, selection);
        row->CalculateColumns(true);
    }
}

bool TRepresentivePermeabilityCalcObject::OnSiteChanged(int, int32_t siteId)
{
    group::TGroup* dataSet = GetGroup();
    if (!dataSet)
        return false;
    // The no-value id stands for no particular site and goes through. A named site matters only if
    // it belongs to this data set.
    if (!quarn::IsNoValue(siteId) && !dataSet->ContainsSite(siteId))
        return false;
    TLayerSelection selection;
    SelectByLayer(selection);
    bool changed = false;
    const auto rows = rows_;
    for (const auto& row : rows)
        if (CollectRow(*row, selection) && row->Recalculate())
            changed = true;
    return changed;
}

// Kind 3 removes the row of the layer, kind 1 adds one, and other kinds go to the base class. True
// means that something changed in this data set.
bool TRepresentivePermeabilityCalcObject::OnLayerChanged(int kind, int32_t layerId)
{
    if (kind == 3) {
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); });
        if (it == rows_.end())
            return false;
        rows_.erase(it);
        return true;
    }
    if (kind == 1) {
        // A layer that already has its row needs nothing, which makes a repeated notice harmless.
        if (FindRowByLayer(layerId))
            return false;
        TStrataRegistry* strata = currentStrata();
        if (!strata)
            return false;
        TLayerSelection selection;
        SelectByLayer(selection);
        std::vector<std::shared_ptr<TRepresentivePermeabilityCalcData>> list;
        bool created = false;
        // The list is put together again in the order of the strata, so the new row lands at its
        // layer's place: with layers 4, 9, 6 and rows for 4 and 6, the row for 9 comes between
        // them. Existing rows are moved over as they are.
        for (int i = 0; i < strata->GetLayerCount(); ++i) {
            const int32_t id = strata->GetLayerIdAt(i);
            auto it = std::find_if(rows_.begin(), rows_.end(), [id](const auto& row) { return row->IsLayer(id); });
            if (it != rows_.end()) {
                list.push_back(*it);
                continue;
            }
            list.push_back(NewRow(id, selection));
            created = true;
        }
        if (!created && list.size() == rows_.size())
            return false;
        rows_ = std::move(list);
        return true;
    }
    return TSelectCalcObject::OnLayerChanged(kind, layerId);
}

bool TRepresentivePermeabilityCalcObject::FillMethodItem(QStringList& methods)
{
    methods = *MethodNames();
    return true;
}

bool TRepresentivePermeabilityCalcObject::IsMethodEnabled(const QString& method)
{
    if (method == SiteMethodName())
        return GetCalcBySitePermeability();
    if (method == RoomMethodName())
        return GetCalcByRoomPermeability();
    if (method == ParticleSizeMethodName())
        return GetCalcByParticleSize() != ecParticleSizeCalcMethod::undefined;
    if (method == UserMethodName())
        return GetUser();
    // A name that is none of the four methods counts as enabled.
    return true;
}

void TRepresentivePermeabilityCalcObject::RebuildAllColumns()
{
    // The rebuilt rows have new result columns, and methods just switched on have no sources yet,
    // so a Recalculate has to follow.
    for (const auto& row : rows_)
        row->RebuildColumns();
}

// Takes the four switches together, so that several changes cost one rebuilding and one
// calculation.
void TRepresentivePermeabilityCalcObject::SetMethods(bool bySite, bool byRoom, ecParticleSizeCalcMethod byParticleSize,
                                                     bool user)
{
    bool changed = false;
    if (bySite != GetCalcBySitePermeability()) {
        bySite_ = bySite;
        changed = true;
    }
    if (byRoom != GetCalcByRoomPermeability()) {
        byRoom_ = byRoom;
        changed = true;
    }
    if (byParticleSize != GetCalcByParticleSize()) {
        byParticleSize_ = byParticleSize;
        changed = true;
    }
    if (user != GetUser()) {
        user_ = user;
        changed = true;
    }
    if (!changed)
        return;
    representive_n_value::TChangeScope scope(GetParent());
    markDocumentModified();
    // The columns come first, since the collection in Recalculate fills just those that exist.
    // Going from creager to hazen keeps the particle size column and gives it a new value.
    RebuildAllColumns();
    Recalculate();
}

void TRepresentivePermeabilityCalcObject::SetUserFormula(const QString& text)
{
    if (text == calc_.GetExpression())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    calc_.SetExpression(text);
    markDocumentModified();
    // The text is stored whatever the method, but it affects the estimates only under user_define.
    // Otherwise it waits until SetMethods switches to that method and recalculates.
    if (GetCalcByParticleSize() == ecParticleSizeCalcMethod::user_define)
        Recalculate();
}

// The common path of the three coefficient setters. The last argument says whether the current
// particle size method reads the coefficient: while hazen is active, a new creager_a is stored and
// the document marked, but no row is calculated.
void TRepresentivePermeabilityCalcObject::SetNumber(quarn::param::TFloatParam& param, double value, bool used)
{
    const double stored = FiniteOrNone(value);
    if (sameNumber(param.GetValue(), stored))
        return;
    representive_n_value::TChangeScope scope(GetParent());
    param = stored;
    markDocumentModified();
    if (used)
        Recalculate();
}

void TRepresentivePermeabilityCalcObject::SetCreagerA(double value)
{
    SetNumber(creagerA_, value, GetCalcByParticleSize() == ecParticleSizeCalcMethod::creager);
}

void TRepresentivePermeabilityCalcObject::SetCreagerB(double value)
{
    SetNumber(creagerB_, value, GetCalcByParticleSize() == ecParticleSizeCalcMethod::creager);
}

void TRepresentivePermeabilityCalcObject::SetHazenT(double value)
{
    SetNumber(hazenT_, value, GetCalcByParticleSize() == ecParticleSizeCalcMethod::hazen);
}

void TRepresentivePermeabilityCalcObject::ApplySettingsFrom(const TRepresentivePermeabilityCalcObject& other)
{
    if (&other == this)
        return;
    // Spans the whole transfer, including the setters below, which open scopes of their own.
    representive_n_value::TChangeScope scope(GetParent());
    // The coefficients are stored first and without SetNumber. A calculation set off by the
    // formula or the switches then already uses them, and three new numbers do not cause three
    // calculations.
    bool numbers = false;
    for (auto [mine, theirs] : {std::pair{&creagerA_, &other.creagerA_}, std::pair{&creagerB_, &other.creagerB_},
                                std::pair{&hazenT_, &other.hazenT_}}) {
        if (!sameNumber(mine->GetValue(), theirs->GetValue())) {
            *mine = theirs->GetValue();
            numbers = true;
        }
    }
    if (numbers)
        markDocumentModified();
    SetUserFormula(other.calc_.GetExpression());
    // The other's formula as a whole; this data set's value supplier is
    // installed only while it calculates.
    calc_ = other.calc_;
    calc_.SetVariableCallback(nullptr, nullptr);
    // Determined before SetMethods runs, because afterwards the switches of both data sets agree
    // and the difference could no longer be seen.
    const bool methods = other.GetCalcBySitePermeability() != GetCalcBySitePermeability() ||
                         other.GetCalcByRoomPermeability() != GetCalcByRoomPermeability() ||
                         other.GetCalcByParticleSize() != GetCalcByParticleSize() || other.GetUser() != GetUser();
    SetMethods(other.GetCalcBySitePermeability(), other.GetCalcByRoomPermeability(), other.GetCalcByParticleSize(),
               other.GetUser());
    // New coefficients must not leave estimates made with the old ones.
    if (numbers && !methods)
        Recalculate();
}

// --- the sheet ----------------------------------------------------------

namespace {

const TCalcReactions& reactions()
{
    // Static, so the reference handed to the base class stays valid for as long as a sheet may use
    // it. The names listened to are those of the three tests the methods take their rows from.
    static const TCalcReactions table{
        .details = {{2, true, true, nullptr}, {6, false, false, u"group"}, {7, false, false, u"site"},
                    {8, false, true, nullptr}},
        .listened = {kSiteTestName, kRoomTestName, kParticleTestName},
        .windowAfterRemoval = true,
    };
    return table;
}

} // namespace

TRepresentivePermeabilityCalc::TRepresentivePermeabilityCalc()
    : TCalcSheetOf(QStringLiteral("representive_permeability"), SheetName(), SheetName(), QStringLiteral("m/sec"), 10,
                   reactions(), quarn::ecAccuracy::sig_degit_2)
{
}

bool TRepresentivePermeabilityCalc::ReadXml(quarn::TXmlNode* element)
{
    // The accuracy is looked at only after the base class has read it. Just the one unusable
    // setting is replaced; any other choice of the user is kept.
    if (!TCalcSheetOf::ReadXml(element))
        return false;
    // An accuracy of one decimal shows every coefficient as zero.
    if (GetAccuracy() == quarn::ecAccuracy::sub_decimal_1)
        AssignAccuracy(quarn::ecAccuracy::sig_degit_2);
    return true;
}

QString TRepresentivePermeabilityCalc::FormatValue(const quarn::TValiant& value) const
{
    if (value.IsEmpty())
        return QString();
    const double number = value.ToDouble();
    // An unset, infinite or NaN value gives an empty cell, so the formatter only ever receives a
    // real number.
    if (quarn::IsNoValueDouble(number) || !std::isfinite(number))
        return QString();
    return FormatFixedByOptionVariant(number, static_cast<int32_t>(GetAccuracy()));
}

void TRepresentivePermeabilityCalc::ChangeAccuracy(quarn::ecAccuracy accuracy)
{
    StoreAccuracy(accuracy);
    // The adopted values are the methods' values rounded by the accuracy:
    // they follow it at once, with no notice.
    for (int i = 0; i < GetObjectCount(); ++i) {
        TBasicCalcObject* object = GetObject(i);
        for (int r = 0; object && r < object->GetDataCount(); ++r)
            if (TBasicCalcData* row = object->GetData(r))
                if (TBasicColumn* result = row->GetResultColumn())
                    result->EnsureCalculated(true);
    }
}

void TRepresentivePermeabilityCalc::RecalculateStoredValues()
{
    // Only a file written before the estimates took today's rule, or
    // before the grain-size rows left blank the diameters a sieved-only
    // curve cannot give, holds estimates to compute again.
    const TDataManager* document = GetCurrentDataManager();
    // Without a document, or with a file that is recent enough, the stored values stay untouched.
    if (!document || !document->IsStoredBefore(TProjectFormat::sievedDiameters))
        return;
    // Only what the estimates reach is computed again: the estimates, the
    // adopted value of their row, and the rows that take over an adopted
    // value that moved (another layer or data set, possibly computed after
    // them). Everything else shows as it was saved.
    const auto same = [](double x, double y) {
        // Two unset values count as equal, so a column that was empty and stays empty does not
        // pass for one that moved.
        return x == y || (quarn::IsNoValueDouble(x) && quarn::IsNoValueDouble(y));
    };
    // One flat list over the data sets of the sheet, because a reference may lead from one of them
    // into another.
    std::vector<TRepresentivePermeabilityCalcData*> rows;
    for (int i = 0; i < GetObjectCount(); ++i)
        if (TRepresentivePermeabilityCalcObject* object = GetPermeabilityObject(i))
            for (int r = 0; r < object->GetDataCount(); ++r)
                if (TRepresentivePermeabilityCalcData* row = object->GetRow(r))
                    rows.push_back(row);
    std::vector<TBasicCalcData*> moved;
    // Calculates a row's adopted value again and notes the row if the value moved. A row is noted
    // once only: the passes below end when the number of noted rows stops growing, and a duplicate
    // would upset that count.
    const auto adopt = [&](TRepresentivePermeabilityCalcData* row) {
        TBasicColumn* result = row->GetResultColumn();
        if (!result)
            return;
        const double before = result->GetFloat();
        result->EnsureCalculated(true);
        if (!same(before, result->GetFloat()) && std::find(moved.begin(), moved.end(), row) == moved.end())
            moved.push_back(row);
    };
    for (TRepresentivePermeabilityCalcData* row : rows) {
        representive_permeability::TByParticleSizeColumn* column = row->GetParticleSizeColumn();
        if (!column)
            continue;
        // Taken before the cells are dropped, so that the comparison is with the value as it was
        // saved.
        const double before = column->GetFloat();
        // A row whose diameter the opening emptied takes no cell any more,
        // as a collection would have it; the other cells stay as stored.
        column->DropCellsWithoutValues();
        column->EnsureCalculated(true);
        // An estimate that comes out the same leaves the adopted value of its row as stored.
        if (!same(before, column->GetFloat()))
            adopt(row);
    }
    // A chain of references is at most as long as the list of rows.
    for (size_t pass = 0; pass < rows.size(); ++pass) {
        const size_t known = moved.size();
        for (TRepresentivePermeabilityCalcData* row : rows) {
            TByUserColumn* user = row->GetUserColumn();
            TBasicCalcData* source = user ? user->GetReferencedData() : nullptr;
            // A row whose source did not move is left alone, as is one without a user column or
            // without a reference.
            if (!source || std::find(moved.begin(), moved.end(), source) == moved.end())
                continue;
            const double before = user->GetFloat();
            user->EnsureCalculated(true);
            if (!same(before, user->GetFloat()))
                adopt(row);
        }
        if (moved.size() == known)
            break;
    }
}

TRepresentivePermeabilityCalcObject* TRepresentivePermeabilityCalc::GetPermeabilityObject(int index) const
{
    // Null as well when the object at the index is of another class, which the loop in
    // RecalculateStoredValues relies on.
    return dynamic_cast<TRepresentivePermeabilityCalcObject*>(GetObject(index));
}

std::shared_ptr<TBasicCalc> MakeRepresentivePermeabilityCalc()
{
    return std::make_shared<TRepresentivePermeabilityCalc>();
}

} // namespace calc
