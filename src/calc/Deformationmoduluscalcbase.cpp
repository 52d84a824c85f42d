/*
 * Forms the common base of the deformation-modulus sheets: the sheet formats values, its data-set
 * object owns the rows and the method switches, and each row owns the columns that compute. Values
 * flow from a layer through CollectSources into the columns and through CalculateColumns to the
 * result column. Reports flow back from column to row to data set to sheet, and some are recorded
 * first and handled in OnRecordedChange. Settings that change a result mark the document modified
 * before the rows are computed again.
 */
#include "calc/Deformationmoduluscalcbase.h"

#include "calc/Calccolumn.h"
#include "calc/Calcmanager.h"
#include "calc/Deformationmoduluscalccolumn.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Enumnames.h"
#include "document/Groupmanager.h"
#include "document/Registryseam.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "values/Numeric.h"

#include <algorithm>
#include <cmath>

namespace calc {

namespace deformation_modulus {

namespace {

// The names in these two tables are the text form of the parameters, apart from the captions of
// SoilTypeText. A changed string no longer matches text saved with the old one.
constexpr quarn::param::detail::TFallbackNameTable<ecSoilType, 6> kSoilTypes{
    {u"undefined", u"regular_consolidation_sand", u"overconsolidation_sand", u"soil", u"rock", u"other"}, 0, 0};

constexpr quarn::param::detail::TFallbackNameTable<ecPlateLoadingMode, 5> kPlateModes{
    {u"undefined", u"default", u"road_bridge", u"new_load", u"repetition_loads"}, 0, 0};

} // namespace

QString SoilTypeName(ecSoilType type)
{
    QString text;
    kSoilTypes.ToText(type, text);
    return text;
}

ecSoilType SoilTypeFromName(const QString& name)
{
    // Starting from undefined keeps the result defined even if the look-up leaves value alone.
    ecSoilType value = ecSoilType::undefined;
    kSoilTypes.FromText(name, value);
    return value;
}

QString SoilTypeText(ecSoilType type)
{
    switch (type) {
    case ecSoilType::regular_consolidation_sand:
        return QStringLiteral("正規圧密砂質土");
    case ecSoilType::overconsolidation_sand:
        return QStringLiteral("過圧密砂質土");
    case ecSoilType::soil:
        return QStringLiteral("土質");
    case ecSoilType::rock:
        return QStringLiteral("岩盤");
    case ecSoilType::other:
        return QStringLiteral("その他");
    default:
        return QStringLiteral("未定義");
    }
}

// Success is judged by reading the selection back, so an index the column did not take gives
// false. Going from 1 to 3 marks the document modified; choosing 3 again returns true and marks
// nothing.
bool SelectAdoptedMethod(TBasicCalcData* row, int methodIndex)
{
    auto* result = row ? dynamic_cast<TBasicSelectColumn*>(row->GetResultColumn()) : nullptr;
    if (!result)
        return false;
    const int32_t before = result->GetSelectCol();
    result->SetSelectedIndex(methodIndex);
    if (result->GetSelectCol() != methodIndex)
        return false;
    if (before != methodIndex)
        MarkDocumentModified();
    return true;
}

void SetRowRemark(TBasicCalcData* row, const QString& remark)
{
    // An equal remark ends here, so confirming an unchanged text does not mark the document
    // modified.
    if (!row || row->GetComment() == remark)
        return;
    row->SetComment(remark);
    MarkDocumentModified();
}

ecSoilType SoilTypeFromText(const QString& text)
{
    // Comparing with SoilTypeText keeps the captions in one place. The caption of undefined is not
    // among the tested types, but it ends in the same value below.
    for (ecSoilType type : {ecSoilType::regular_consolidation_sand, ecSoilType::overconsolidation_sand,
                            ecSoilType::soil, ecSoilType::rock, ecSoilType::other})
        if (text == SoilTypeText(type))
            return type;
    return ecSoilType::undefined;
}

QString PlateLoadingModeName(ecPlateLoadingMode mode)
{
    QString text;
    kPlateModes.ToText(mode, text);
    return text;
}

ecPlateLoadingMode PlateLoadingModeFromName(const QString& name)
{
    ecPlateLoadingMode value = ecPlateLoadingMode::undefined;
    kPlateModes.FromText(name, value);
    return value;
}

void MarkDocumentModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

// The sheet's values are taken as text on entry and compared on exit, so changes that cancel out
// within the scope are not announced. The sheet is held by plain pointer and must outlive the
// scope.
TSheetChangeScope::TSheetChangeScope(TBasicCalc* sheet)
    : run_(GetCurrentCalcManager()), sheet_(sheet), before_(sheet ? sheet->ValueSnapshot() : QString())
{
}

TSheetChangeScope::~TSheetChangeScope()
{
    if (!sheet_ || sheet_->ValueSnapshot() == before_)
        return;
    // Members are destroyed only after this body, so run_ is still alive while the sheet announces
    // itself and tells its window.
    sheet_->Announce(sheet_->GetAnnouncedName());
    sheet_->TellWindow(sheet_->GetAnnouncedName());
}

} // namespace deformation_modulus

using namespace deformation_modulus;

// --- the sheet ------------------------------------------------------------

TCalcReactions DeformationReactions(const QStringList& listened)
{
    // Callers differ only in the names they listen to; the table of details and the window order
    // are the same for each sheet that uses this.
    return TCalcReactions{
        .details = {{2, true, true, nullptr},
                    {6, false, false, u"group"},
                    {7, false, false, u"site"},
                    {8, false, true, nullptr}},
        .listened = listened,
        .windowAfterListened = true,
    };
}

// The unit and the starting accuracy are fixed here for each derived sheet, which therefore passes
// neither.
TBasicDeformationModulusCalc::TBasicDeformationModulusCalc(const QString& elementName, const QString& calcName,
                                                           const QString& name, int32_t kind,
                                                           const TCalcReactions& reactions)
    : TAccuracyCalc(elementName, calcName, name, QStringLiteral("kN/m^2"), kind, reactions,
                    quarn::ecAccuracy::sig_degit_2)
{
}

QString TBasicDeformationModulusCalc::FormatValue(const quarn::TValiant& value) const
{
    return FormatValue(value.IsEmpty() ? quarn::NoValueDouble : value.ToDouble());
}

QString TBasicDeformationModulusCalc::FormatValue(double value) const
{
    // A missing or non-finite number shows as empty text and never reaches the pattern.
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    return FormatByPattern(value, static_cast<int32_t>(GetAccuracy()));
}

// --- the data set ---------------------------------------------------------

TBasicDeformationModulusCalcObject::TBasicDeformationModulusCalcObject(TBasicCalc* parent, const QString& elementName,
                                                                       const QString& tag)
    : TSelectCalcObject(parent, elementName, tag),
      compliantStandard_(QStringLiteral("compliant_standard"), ecCompliantStandard::construction),
      calcByNValue_(QStringLiteral("calc_by_n_value"), true), user_(QStringLiteral("user"), false),
      autoPoisson_(QStringLiteral("auto_poisson"), false), rockCalc_(QStringLiteral("rock_calc"), false)
{
}

TBasicDeformationModulusCalcObject::TBasicDeformationModulusCalcObject(TBasicCalc* parent,
                                                                       const TBasicDeformationModulusCalcObject& source)
    : TSelectCalcObject(parent, source), compliantStandard_(source.compliantStandard_),
      calcByNValue_(source.calcByNValue_), user_(source.user_), autoPoisson_(source.autoPoisson_),
      rockCalc_(source.rockCalc_)
{
    rows_.reserve(source.rows_.size());
    // The rows are cloned with this object as parent. Copying the pointers instead would leave
    // both objects sharing rows that report to the source.
    for (const auto& row : source.rows_)
        rows_.push_back(row->Clone(this));
}

TBasicDeformationModulusCalcObject::~TBasicDeformationModulusCalcObject() = default;

bool TBasicDeformationModulusCalcObject::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    bool result = true;
    // Reports of a lost or replaced reference are tried first, as the base would turn them into a
    // plain change; result counts only when this returns true.
    if (TakeReferenceReport(kind, detail, result))
        return result;
    return TBasicCalcObject::OnChange(kind, detail, sender);
}

bool TBasicDeformationModulusCalcObject::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    return RemoveRecordedRow(rows_, kind, detail, sender);
}

void TBasicDeformationModulusCalcObject::WarnUnreadRow(int position) const
{
    TCalcManager* registry = GetCurrentCalcManager();
    // With no calculation manager the warning has no receiver and is left out; the reading goes on
    // either way.
    if (!registry)
        return;
    QString groupName;
    if (group::TGroup* dataSet = GetGroup())
        groupName = dataSet->GetName();
    const QString sheetName = GetParent() ? GetParent()->GetCalcName() : QString();
    registry->AddLoadWarning(
        QStringLiteral("%1のデータセット「%2」の%3行目を読み込めませんでした").arg(sheetName, groupName).arg(position));
}

bool TBasicDeformationModulusCalcObject::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // The settings are read before rows_ is cleared, so a failure here leaves the present rows in
    // place.
    if (!compliantStandard_.Load(element, false) || !calcByNValue_.Load(element, false) ||
        !user_.Load(element, false) || !TBasicCalcObject::ReadXml(element) || !autoPoisson_.Load(element, false) ||
        !rockCalc_.Load(element, false))
        return false;
    rows_.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("calc_data"));
    // A data set stored without a row list is valid and simply has no rows.
    if (!list)
        return true;
    const QString rowName = GetDataElementName();
    int position = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->name != rowName)
            continue;
        // Only elements with the row's name are counted, starting at 1. With a row, a foreign
        // element and a damaged row, the warning names row 2.
        ++position;
        if (std::shared_ptr<TBasicDeformationModulusCalcData> row = LoadData(child)) {
            rows_.push_back(std::move(row));
            continue;
        }
        // One damaged row costs only itself: the data set and its other
        // rows stay for the next save.
        WarnUnreadRow(position);
    }
    return true;
}

bool TBasicDeformationModulusCalcObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcObject::WriteXml(element) || !compliantStandard_.Save(element) || !calcByNValue_.Save(element) ||
        !user_.Save(element) || !autoPoisson_.Save(element) || !rockCalc_.Save(element))
        return false;
    // The list element is added even when there are no rows; ReadXml takes an empty list and an
    // absent one alike.
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("calc_data"));
    if (!list)
        return false;
    for (const auto& row : rows_)
        if (!row->Save(list))
            return false;
    return true;
}

TBasicCalcData* TBasicDeformationModulusCalcObject::GetData(int index) const
{
    return GetRow(index);
}

TBasicDeformationModulusCalcData* TBasicDeformationModulusCalcObject::GetRow(int index) const
{
    // The test must come before the cast below, since a negative index would turn into a huge
    // size_t.
    if (index < 0 || index >= GetDataCount())
        return nullptr;
    return rows_[static_cast<size_t>(index)].get();
}

TBasicDeformationModulusCalcData* TBasicDeformationModulusCalcObject::FindRowByLayer(int32_t layerId) const
{
    for (const auto& row : rows_)
        if (row->IsLayer(layerId))
            return row.get();
    return nullptr;
}

TBasicDeformationModulusCalc* TBasicDeformationModulusCalcObject::GetDeformationCalc() const
{
    return dynamic_cast<TBasicDeformationModulusCalc*>(GetParent());
}

void TBasicDeformationModulusCalcObject::SetGroup(int32_t groupId)
{
    // Read before the base call, which replaces the id. Only a step from no data set to one takes
    // over its standard; a swap between two data sets keeps the settings already chosen.
    const bool hadNone = quarn::IsNoValue(GetGroupId());
    TBasicCalcObject::SetGroup(groupId);
    if (!hadNone)
        return;
    // A data set that is not there gives no standard.
    if (group::TGroup* dataSet = GetGroup())
        ApplyCompliantStandard(dataSet->GetCompliantStandard());
}

std::shared_ptr<TBasicDeformationModulusCalcData> TBasicDeformationModulusCalcObject::NewRowOfLayer(int32_t layerId)
{
    std::shared_ptr<TBasicDeformationModulusCalcData> row = CreateData();
    if (!row)
        return row;
    // Binding the layer gathers every column's sources.
    row->TBasicLayerCalcData::SetLayer(layerId);
    // The qualified call above goes past this class's SetLayer, which would compute the columns
    // itself, so they are computed just once, here.
    row->CalculateColumns(false);
    return row;
}

// Brings the rows in line with the layers the data set uses. A row whose layer is still used is
// kept as the same object, with its columns and soil type; a layer without a row gets a new one,
// and a row left out of the new list goes when rows_ is replaced.
void TBasicDeformationModulusCalcObject::RebuildDatas()
{
    group::TGroup* dataSet = GetGroup();
    if (!dataSet)
        return;
    // Opened before the loop so that it covers both the kept rows, which collect again, and new
    // rows, which collect when their layer is bound.
    TCollectScope scope(GetGroupId());
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    if (!strata)
        return;
    std::vector<int> positions;
    dataSet->GetUsedLayerIndexes(positions);
    std::vector<std::shared_ptr<TBasicDeformationModulusCalcData>> list;
    bool created = false;
    for (int position : positions) {
        if (position < 0 || position >= strata->GetLayerCount())
            continue;
        const int32_t layerId = strata->GetLayerIdAt(position);
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); });
        if (it != rows_.end()) {
            // Positions that lead to the same row add it once only.
            if (std::find(list.begin(), list.end(), *it) != list.end())
                continue;
            (*it)->CollectSources();
            list.push_back(*it);
            continue;
        }
        if (std::shared_ptr<TBasicDeformationModulusCalcData> row = NewRowOfLayer(layerId)) {
            list.push_back(std::move(row));
            created = true;
        }
    }
    // Without a new row and with equal sizes, the list holds the very rows already in rows_. With
    // rows for layers 1, 2 and 3 and used layers 1 and 3, the sizes are 2 and 3, so the list is
    // taken and row 2 leaves.
    if (!created && list.size() == rows_.size())
        return;
    rows_ = std::move(list);
}

void TBasicDeformationModulusCalcObject::Recalculate()
{
    TCollectScope scope(GetGroupId());
    // The loop walks a copy of the shared pointers: if a report sent while computing takes a row
    // out of rows_, the row stays alive and the loop stays valid.
    const auto rows = rows_;
    for (const auto& row : rows) {
        // Sources come first, since the columns compute from what was collected; true asks for a
        // new calculation even where a column already has a value.
        row->CollectSources();
        row->CalculateColumns(true);
    }
}

// Kind 3 drops the layer's row, kind 1 adds rows for layers that have none, and other kinds go to
// the rows. Unlike the base, it takes kind 3 as a normal event. True means that the row list or a
// row's result changed.
bool TBasicDeformationModulusCalcObject::OnLayerChanged(int kind, int32_t layerId)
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
        // A layer that already has a row can't need a new one, so the registry is not walked.
        if (FindRowByLayer(layerId))
            return false;
        TDataManager* document = GetCurrentDataManager();
        TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
        if (!strata)
            return false;
        TCollectScope scope(GetGroupId());
        std::vector<std::shared_ptr<TBasicDeformationModulusCalcData>> list;
        bool created = false;
        // This walks the whole layer registry, where RebuildDatas walks the data set's used
        // layers. Rows end up in registry order, and a row whose layer the registry no longer
        // lists is left out.
        for (int i = 0; i < strata->GetLayerCount(); ++i) {
            const int32_t id = strata->GetLayerIdAt(i);
            auto it = std::find_if(rows_.begin(), rows_.end(), [id](const auto& row) { return row->IsLayer(id); });
            if (it != rows_.end()) {
                list.push_back(*it);
                continue;
            }
            if (std::shared_ptr<TBasicDeformationModulusCalcData> row = NewRowOfLayer(id)) {
                list.push_back(std::move(row));
                created = true;
            }
        }
        if (!created && list.size() == rows_.size())
            return false;
        rows_ = std::move(list);
        return true;
    }
    bool changed = false;
    // A copy again, because a row's recalculation can send reports that alter rows_.
    const auto rows = rows_;
    for (const auto& row : rows)
        if (row->OnLayerChanged(kind, layerId))
            changed = true;
    return changed;
}

void TBasicDeformationModulusCalcObject::ApplyCompliantStandard(ecCompliantStandard standard)
{
    // The stored standard can only switch rockCalc_ on; a later standard leaves it as it is.
    // Nothing is recalculated here, which is left to the caller.
    compliantStandard_ = standard;
    if (standard == ecCompliantStandard::nexco)
        rockCalc_ = true;
}

// changed comes in as the caller's own verdict and is only ever raised here, so passing true
// forces the rebuild even when the five settings are equal to the stored ones.
void TBasicDeformationModulusCalcObject::SetMethods(bool changed, ecCompliantStandard standard, bool byNValue,
                                                    bool byUser, bool autoPoisson, bool rockCalc)
{
    if (GetCompliantStandard() != standard) {
        // Assigned directly and not through ApplyCompliantStandard, so rockCalc_ takes the value
        // the caller passes and is not switched on by the standard.
        compliantStandard_ = standard;
        changed = true;
    }
    // The lambda raises the caller's changed by reference; an equal value is not assigned at all.
    auto store = [&changed](quarn::param::TParam<bool>& param, bool value) {
        if (param.GetValue() != value) {
            param = value;
            changed = true;
        }
    };
    store(calcByNValue_, byNValue);
    store(user_, byUser);
    store(autoPoisson_, autoPoisson);
    store(rockCalc_, rockCalc);
    if (!changed)
        return;
    MarkDocumentModified();
    const auto rows = rows_;
    // Each row must have the columns for the new switches before Recalculate collects and computes
    // them; the other order would work on the old set.
    for (const auto& row : rows)
        row->RebuildColumns(this);
    Recalculate();
}

// --- the row --------------------------------------------------------------

TBasicDeformationModulusCalcData::TBasicDeformationModulusCalcData(TBasicCalcObject* parent, const QString& elementName,
                                                                   const QString& tag)
    : TBasicLayerCalcData(parent, elementName, tag), soilType_(QStringLiteral("soil_type"), ecSoilType::undefined)
{
}

TBasicDeformationModulusCalcData::TBasicDeformationModulusCalcData(TBasicCalcObject* parent,
                                                                   const TBasicDeformationModulusCalcData& source)
    : TBasicLayerCalcData(parent, source), soilType_(source.soilType_)
{
}

TBasicDeformationModulusCalcData::~TBasicDeformationModulusCalcData() = default;

bool TBasicDeformationModulusCalcData::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    // A recorded report is answered with true at once and its work is left to OnRecordedChange;
    // the rest go the direct way.
    if (RecordForLater(kind, detail, sender))
        return true;
    return TBasicLayerCalcData::OnChange(kind, detail, sender);
}

bool TBasicDeformationModulusCalcData::OnRecordedChange(int kind, int detail, TBaseIdRefObject*)
{
    // (3, 2) collects, computes by force and notifies the parent whatever the result. Other
    // reports of kind 3 are accepted without work, and the remaining kinds notify the parent only
    // if RecalculateAndNotify returns true.
    if (kind == 3 && detail == 2) {
        // A column's source or reference is gone: gather again and compute.
        CollectSources();
        CalculateColumns(true);
        return NotifyParent(2);
    }
    if (kind == 3)
        return true;
    if (!RecalculateAndNotify())
        return true;
    return NotifyParent(2);
}

bool TBasicDeformationModulusCalcData::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicLayerCalcData::ReadXml(element))
        return false;
    if (!soilType_.Load(element, false))
        return false;
    // The columns' skipped sources are named now that the layer is known.
    TCalcManager* registry = GetCurrentCalcManager();
    for (int i = 0; i < GetColumnCount(); ++i) {
        auto* column = dynamic_cast<TBasicDeformationModulusCalcColumn*>(GetColumn(i));
        // Skipped sources do not fail the row: each column that had some gives one warning with
        // their number. Columns of another type fail the cast and count as 0.
        const int skipped = column ? column->TakeSkippedSources() : 0;
        if (!skipped || !registry)
            continue;
        QString groupName;
        if (GetParent())
            if (group::TGroup* dataSet = GetParent()->GetGroup())
                groupName = dataSet->GetName();
        const QString sheetName = GetCalc() ? GetCalc()->GetCalcName() : QString();
        registry->AddLoadWarning(
            QStringLiteral("%1のデータセット「%2」の層「%3」の列「%4」で読み込めない元データ%5件を除きました")
                .arg(sheetName, groupName, GetLayerName(), column->GetName())
                .arg(skipped));
    }
    return true;
}

bool TBasicDeformationModulusCalcData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicLayerCalcData::WriteXml(element) && soilType_.Save(element);
}

std::shared_ptr<TBasicColumn>
TBasicDeformationModulusCalcData::CreateColumn(quarn::TXmlNode* element, const QString& classKey, const QString& name)
{
    // The key stored with the column picks its class, so a new method column needs its key here or
    // in the base to be read back. The constructor arguments are starting values, set before
    // LoadElement reads the element.
    std::shared_ptr<TBasicColumn> column;
    if (classKey == u"by_plate_loading")
        column = std::make_shared<TByPlateLoadingColumn>(this, name, ecPlateLoadingMode::default_mode);
    else if (classKey == u"by_pore_loading")
        column = std::make_shared<TByPoreLoadingColumn>(this, name, false);
    else if (classKey == u"by_uniaxial_compression")
        column = std::make_shared<TByUniaxialCompressionColumn>(this, name, false);
    else if (classKey == u"by_triaxial_compression")
        column = std::make_shared<TByTriaxialCompressionColumn>(this, name, false);
    else if (classKey == u"by_ps")
        column = MakePSColumn(this, name, false);
    else if (classKey == u"by_n_value")
        column = std::make_shared<TByNValueColumn>(this, name, false);
    else if (classKey == u"by_user")
        column = std::make_shared<TByUserColumn>(this, name);
    // An unknown key and a column that fails to load both fall through to the base, which gets the
    // same element and has the last word.
    if (column && column->LoadElement(element))
        return column;
    return TBasicLayerCalcData::CreateColumn(element, classKey, name);
}

bool TBasicDeformationModulusCalcData::CollectSources()
{
    // A template row (no data set) reads nothing of the document.
    if (!GetParent())
        return false;
    return TBasicLayerCalcData::CollectSources();
}

// Computes the method columns first and the result column last, because the adopted value is taken
// from them. One failed column makes the answer false but does not stop the others.
bool TBasicDeformationModulusCalcData::CalculateColumns(bool force)
{
    bool ok = true;
    const int last = GetResultColumnIndex();
    for (int i = 0; i < GetColumnCount(); ++i)
        if (i != last && !GetColumn(i)->EnsureCalculated(force))
            ok = false;
    // A row without a data set stops here: its method columns are computed, but nothing is adopted
    // or reported.
    if (!GetParent())
        return ok;
    RecalculateAndNotify();
    return ok;
}

bool TBasicDeformationModulusCalcData::OnLayerChanged(int kind, int32_t layerId)
{
    if (kind != 2 || !IsLayer(layerId))
        return false;
    // Must come before the calculation; when it reports nothing new, the columns keep their values
    // and the row counts as unchanged.
    if (!CollectSources())
        return false;
    const double before = GetResult();
    CalculateColumns(true);
    const double after = GetResult();
    // Two missing results count as equal through their own test, so the answer does not depend on
    // how the no-value real compares with itself. 1200 to 1200 gives false, 1200 to no value gives
    // true.
    return !(before == after || (quarn::IsNoValueDouble(before) && quarn::IsNoValueDouble(after)));
}

double TBasicDeformationModulusCalcData::GetResult() const
{
    auto* column = dynamic_cast<TBasicFloatSelectColumn*>(GetResultColumn());
    // A row without a selectable result column looks to the caller just like a row with no adopted
    // value.
    if (!column)
        return quarn::NoValueDouble;
    const quarn::TValiant value = column->GetValue();
    return value.IsEmpty() ? quarn::NoValueDouble : FiniteOrNoValue(value.ToDouble());
}

QString TBasicDeformationModulusCalcData::GetResultText() const
{
    auto* column = dynamic_cast<TBasicFloatSelectColumn*>(GetResultColumn());
    return column ? column->GetValueText() : QString();
}

void TBasicDeformationModulusCalcData::SetLayer(int32_t layerId)
{
    // The base comes first, since binding the layer collects the sources the columns then compute
    // from.
    TBasicLayerCalcData::SetLayer(layerId);
    CalculateColumns(false);
}

void TBasicDeformationModulusCalcData::SetSoilType(ecSoilType type)
{
    if (type == GetSoilType())
        return;
    // Opened before the first change and closed on leaving the method, so the calculation and the
    // report to the parent both fall within one run.
    TAnnouncementRun run(GetCurrentCalcManager());
    // The type is stored before the columns are computed, so that a column asking the row for it
    // gets the new one.
    soilType_ = type;
    MarkDocumentModified();
    CalculateColumns(true);
    NotifyParent(2);
}

TBasicDeformationModulusCalcObject* TBasicDeformationModulusCalcData::GetDeformationObject() const
{
    // Null both for a template row and for a parent of another kind, so the result needs a test.
    return dynamic_cast<TBasicDeformationModulusCalcObject*>(GetParent());
}

std::shared_ptr<TBasicColumn>
TBasicDeformationModulusCalcData::KeepColumn(const QString& className,
                                             std::vector<std::shared_ptr<TBasicColumn>>& keep) const
{
    for (int i = 0; i < GetColumnCount(); ++i) {
        std::shared_ptr<TBasicColumn> column = GetSharedColumn(i);
        if (column && column->GetClassName() == className) {
            // keep holds a share in the column, so it lives on with its values when the row's own
            // list is cleared. The first column of the class is taken; without one, keep stays as
            // it was.
            keep.push_back(column);
            return column;
        }
    }
    return {};
}

bool TBasicDeformationModulusCalcData::RestoreColumn(const QString& className,
                                                     const std::vector<std::shared_ptr<TBasicColumn>>& keep)
{
    std::shared_ptr<TBasicColumn> column = FindKept(className, keep);
    // False leaves the row's columns untouched and tells the caller that no column of this class
    // was kept.
    if (!column)
        return false;
    AddColumn(column);
    return true;
}

std::shared_ptr<TBasicColumn>
TBasicDeformationModulusCalcData::FindKept(const QString& className,
                                           const std::vector<std::shared_ptr<TBasicColumn>>& keep)
{
    // Empty entries are passed over and the first match wins, which is the order in which
    // KeepColumn added them.
    for (const auto& column : keep)
        if (column && column->GetClassName() == className)
            return column;
    return {};
}

TBasicColumn* TBasicDeformationModulusCalcData::FindColumnByClass(const QString& className) const
{
    // The pointer returned stays the row's property and is good only while the row holds that
    // column; use KeepColumn to hold one across a rebuild.
    for (int i = 0; i < GetColumnCount(); ++i)
        if (GetColumn(i)->GetClassName() == className)
            return GetColumn(i);
    return nullptr;
}

} // namespace calc

namespace quarn::param {

using calc::deformation_modulus::ecPlateLoadingMode;
using calc::deformation_modulus::ecSoilType;

bool TSetParamFuncObject<ecSoilType, QString>::FromText(const QString& text, ecSoilType& value) const
{
    // Together with ToText this stores a parameter such as soilType_ by name and not by number. An
    // unknown name is no read error: the value becomes whatever SoilTypeFromName falls back on.
    value = calc::deformation_modulus::SoilTypeFromName(text);
    return true;
}

bool TSetParamFuncObject<ecSoilType, QString>::ToText(ecSoilType value, QString& text) const
{
    text = calc::deformation_modulus::SoilTypeName(value);
    return true;
}

bool TSetParamFuncObject<ecPlateLoadingMode, QString>::FromText(const QString& text, ecPlateLoadingMode& value) const
{
    // As with the soil type, the answer is true for any text, so a caller can't tell an unknown
    // mode name from a known one by it.
    value = calc::deformation_modulus::PlateLoadingModeFromName(text);
    return true;
}

bool TSetParamFuncObject<ecPlateLoadingMode, QString>::ToText(ecPlateLoadingMode value, QString& text) const
{
    text = calc::deformation_modulus::PlateLoadingModeName(value);
    return true;
}

} // namespace quarn::param
