/*
 * Computes a shear resistance angle for each layer of a data set by up to six methods, one column
 * per method, and adopts one of them in a result column. The sheet holds data sets, a data set
 * holds the settings and the rows, and a row holds the columns. Test rows are walked once into a
 * TSourceIndex and handed to the columns, so collecting has to come before calculating. Setters
 * store the value and mark the document modified before they recalculate, all inside one change
 * scope. Changes travel the other way, from column to row to data set to sheet.
 */
#include "calc/Shearresistanceanglecalc.h"

#include "calc/Calcmanager.h"
#include "calc/Calcnumbers.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Representivenvalue.h"
#include "calc/Rocksoiltype.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Registryseam.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "values/Numeric.h"

#include <algorithm>
#include <cmath>

namespace calc {

using namespace shear_resistance_angle;

namespace {

// Shared by the row constructor and the data set's ReadXml, which skips children of calc_data that
// carry another name.
const QString kRowTag = QStringLiteral("shear_resistance_angle_data");

// Gives the user formula its variable names: the N value has index 0 and every other name gets the
// no-value, so the formula has exactly one variable. The context pointer is not used.
int32_t formulaIndex(void*, const QString& name)
{
    return name == u"$N値" ? 0 : quarn::NoValueInt;
}

void markDocumentModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

// Falls back in steps, so a warning can always name something: the layer's name, else the bare id,
// else the text for none. Id 7 without a layer in the registry gives "7"; a no-value id gives the
// last text.
QString layerNameOf(int32_t layerId)
{
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    TLayer* layer = strata && !quarn::IsNoValue(layerId) ? strata->FindLayer(layerId) : nullptr;
    if (layer)
        return layer->GetName();
    return quarn::IsNoValue(layerId) ? QStringLiteral("(なし)") : QString::number(layerId);
}

} // namespace

namespace shear_resistance_angle {

// Walks the three tests once for the group and files their rows by layer id. A caller with many
// rows builds one index and passes it to each of them, instead of having every column walk the
// test again. Without a test the map is empty and the test pointer null, so nothing from an
// earlier build remains.
void TSourceIndex::Build(int32_t groupId)
{
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    held_.clear();
    // takes: whether the column takes a row; null: every row.
    auto take = [&](const QString& code, organize::TBasicTest*& test,
                    std::unordered_map<int32_t, std::vector<TPlacedRow>>& byLayer,
                    bool (*takes)(organize::TBasicData*)) {
        byLayer.clear();
        std::shared_ptr<organize::TBasicTest> found = tests ? tests->GetTestByCode(code) : nullptr;
        test = found.get();
        if (!test)
            return;
        // The index hands out plain pointers to the tests; this shared pointer keeps them valid
        // for as long as the index holds it.
        held_.push_back(found);
        const organize::TBasicTest& walked = *test;
        // A row that the column does not take is still filed under its layer, only with a false
        // flag, so the list keeps the test's rows complete and in the order of the walk.
        test->PlaceDataByLayer(groupId, true, [&](int index, int32_t layerId) {
            // As the columns collect from the indices: a position without a
            // row gives no source.
            if (organize::TBasicData* row = walked.GetDataAt(index))
                byLayer[layerId].push_back({row->GetId(), !takes || takes(row)});
        });
    };
    // Only the triaxial column has a test of its own for which rows it takes; with the null of the
    // other two, each row's flag is true.
    take(QStringLiteral("B0521"), triaxial, triaxialByLayer, &TByTriaxialCompressionColumn::Takes);
    take(QStringLiteral("B0560"), shearTest, shearTestByLayer, nullptr);
    take(QStringLiteral("A1219"), spt, sptByLayer, nullptr);
}

} // namespace shear_resistance_angle

// --- the row ----------------------------------------------------------------

TShearResistanceAngleCalcData::TShearResistanceAngleCalcData(TBasicCalcObject* parent, const QString& tag,
                                                             const TMethodSwitches& switches, int32_t layerId)
    : TBasicLayerCalcData(parent, kRowTag, tag),
      rockSoilType_(QStringLiteral("rock_soil_type"), ecRockSoilType::by_layer)
{
    // The base version is named on purpose: this class's SetLayer would also calculate, and there
    // are no columns yet. The layer is bound first so that the columns are built on a row that
    // already knows it.
    if (!quarn::IsNoValue(layerId))
        TBasicLayerCalcData::SetLayer(layerId);
    BuildColumns(switches, {});
}

TShearResistanceAngleCalcData::TShearResistanceAngleCalcData(TBasicCalcObject* parent,
                                                             const TShearResistanceAngleCalcData& source)
    : TBasicLayerCalcData(parent, source), rockSoilType_(source.rockSoilType_)
{
}

TShearResistanceAngleCalcData::~TShearResistanceAngleCalcData() = default;

std::shared_ptr<TShearResistanceAngleCalcData>
TShearResistanceAngleCalcData::CloneForObject(TBasicCalcObject* parent) const
{
    return std::make_shared<TShearResistanceAngleCalcData>(parent, *this);
}

// A change that RecordForLater keeps counts as handled here and is worked off in OnRecordedChange;
// the others go straight to the base class.
bool TShearResistanceAngleCalcData::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (RecordForLater(kind, detail, sender))
        return true;
    return TBasicLayerCalcData::OnChange(kind, detail, sender);
}

// Sorts the recorded changes into three cases. Kind 3 with detail 2 collects and calculates again
// and tells the parent 2. Any other kind 3 matters only if the row has lost its layer. Everything
// else is passed on as 2.
bool TShearResistanceAngleCalcData::OnRecordedChange(int kind, int detail, TBaseIdRefObject*)
{
    if (kind == 3 && detail == 2) {
        // Collecting comes first, since the columns are calculated from the sources they hold at
        // that moment.
        CollectSources();
        CalculateColumns(false);
        return NotifyParent(2);
    }
    // The parent hears 3 only when the row no longer has a layer; as long as the layer id is set,
    // the change ends here as handled.
    if (kind == 3) {
        if (quarn::IsNoValue(GetLayerId()))
            return NotifyParent(3);
        return true;
    }
    // A column's change recorded during an edit: the adopted value follows
    // it before the data set hears of the row.
    if (detail == 2)
        RecalculateAndNotify();
    return NotifyParent(2);
}

bool TShearResistanceAngleCalcData::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicLayerCalcData::ReadXml(element) || !rockSoilType_.Load(element, false))
        return false;
    // Runs after all parts have loaded, because the warning needs both the layer id and the
    // columns with their counts of dropped sources.
    WarnDroppedSources();
    return true;
}

// Reports sources lost in loading without failing the load. There is one warning for each column
// that lost some, and none at all if there is no calculation manager to take them.
void TShearResistanceAngleCalcData::WarnDroppedSources()
{
    TCalcManager* registry = GetCurrentCalcManager();
    if (!registry)
        return;
    // The count sits in two unrelated column classes, hence the two casts. A column of neither
    // class leaves the count at 0 and gives no warning.
    for (int i = 0; i < GetColumnCount(); ++i) {
        int dropped = 0;
        if (auto* column = dynamic_cast<TBasicSourceColumn*>(GetColumn(i)))
            dropped = column->GetDroppedSources();
        else if (auto* n1 = dynamic_cast<TByN1ValueColumn*>(GetColumn(i)))
            dropped = n1->GetDroppedSources();
        if (dropped > 0)
            registry->AddLoadWarning(
                QStringLiteral("せん断抵抗角の層「%1」の「%2」の元データ%3件を読み込めませんでした")
                    .arg(layerNameOf(GetLayerId()), GetColumn(i)->GetName())
                    .arg(dropped));
    }
}

bool TShearResistanceAngleCalcData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicLayerCalcData::WriteXml(element) && rockSoilType_.Save(element);
}

// Makes the column named by the class key in the file. The key "by_share_test" is spelled as
// BuildColumns and RebuildColumns spell it; changing it in one place would break loading or the
// reuse of columns.
std::shared_ptr<TBasicColumn> TShearResistanceAngleCalcData::CreateColumn(quarn::TXmlNode* element,
                                                                          const QString& classKey, const QString& name)
{
    std::shared_ptr<TBasicColumn> column;
    if (classKey == u"by_triaxial_compression")
        column = std::make_shared<TByTriaxialCompressionColumn>(this, name);
    else if (classKey == u"by_share_test")
        column = std::make_shared<TByShearTestColumn>(this, name);
    else if (classKey == u"by_n1_value")
        column = std::make_shared<TByN1ValueColumn>(this, name);
    else if (classKey == u"by_n_value")
        column = std::make_shared<TByNValueColumn>(this, name);
    else if (classKey == u"by_table")
        column = std::make_shared<TByTableColumn>(this, name);
    else if (classKey == u"by_user")
        column = std::make_shared<TByUserColumn>(this, name);
    else if (classKey == u"result")
        column = std::make_shared<TResultColumn>(this, name, MethodNames(), GetColumnCount() == 1 ? -1 : 0);
    // An unknown key and a column that fails to load both end in the base class. For the result
    // column, the count of columns already present stands for the number of methods: one gives -1,
    // otherwise 0, the same values that BuildColumns passes.
    if (column && column->LoadElement(element))
        return column;
    return TBasicLayerCalcData::CreateColumn(element, classKey, name);
}

// Visits every method column even after one has reported a change, as each must be brought up to
// date. The result column is left out because it adopts from the others.
bool TShearResistanceAngleCalcData::CollectSources()
{
    bool any = false;
    const int resultIndex = GetResultColumnIndex();
    for (int i = 0; i < GetColumnCount(); ++i)
        if (i != resultIndex && GetColumn(i)->CollectSources())
            any = true;
    return any;
}

// Does the work of CollectSources with rows gathered beforehand. Columns fed by the triaxial,
// shear or penetration test take theirs from the index; the others collect by themselves. The
// return value tells whether at least one column changed.
bool TShearResistanceAngleCalcData::CollectSourcesFrom(const TSourceIndex& index)
{
    const int32_t layerId = GetLayerId();
    // The index is keyed by layer id, so a row without a layer has no entry to look up and
    // collects column by column.
    if (quarn::IsNoValue(layerId))
        return CollectSources();
    // One shared empty list, so that the lookup can return a reference when the layer has no rows
    // in a test. It is static because the reference must outlive the lambda call.
    static const std::vector<TPlacedRow> none;
    auto rowsOf = [layerId](const std::unordered_map<int32_t, std::vector<TPlacedRow>>& byLayer)
        -> const std::vector<TPlacedRow>& {
        auto found = byLayer.find(layerId);
        return found == byLayer.end() ? none : found->second;
    };
    bool any = false;
    const int resultIndex = GetResultColumnIndex();
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (i == resultIndex)
            continue;
        TBasicColumn* column = GetColumn(i);
        bool changed = false;
        if (auto* triaxial = dynamic_cast<TByTriaxialCompressionColumn*>(column))
            changed = triaxial->CollectFrom(index.triaxial, rowsOf(index.triaxialByLayer));
        else if (auto* shear = dynamic_cast<TByShearTestColumn*>(column))
            changed = shear->CollectFrom(index.shearTest, rowsOf(index.shearTestByLayer));
        else if (auto* n1 = dynamic_cast<TByN1ValueColumn*>(column))
            changed = n1->CollectFrom(index.spt, rowsOf(index.sptByLayer));
        else
            changed = column->CollectSources();
        if (changed)
            any = true;
    }
    return any;
}

// Reacts to kind 2 only, and calculates only if the sources really changed. True means that the
// adopted value moved: new sources that lead to the same result return false.
bool TShearResistanceAngleCalcData::OnLayerChanged(int kind, int32_t)
{
    if (kind != 2 || !CollectSources())
        return false;
    // Has to be read before the calculation, which replaces the value it is compared with.
    const double before = GetResult();
    if (!CalculateColumns(true))
        return false;
    return GetResult() != before;
}

// A missing result column gives the no-value, and the column's own value passes through
// FiniteNumberOf, so callers need not deal with a null column.
double TShearResistanceAngleCalcData::GetResult() const
{
    TResultColumn* column = GetTypedResultColumn();
    return column ? FiniteNumberOf(column->GetValue()) : quarn::NoValueDouble;
}

QString TShearResistanceAngleCalcData::GetResultText() const
{
    TResultColumn* column = GetTypedResultColumn();
    return column ? column->GetValueText() : QString();
}

// The base class binds the layer first; the columns are then calculated for the new layer rather
// than the old one.
void TShearResistanceAngleCalcData::SetLayer(int32_t layerId)
{
    TBasicLayerCalcData::SetLayer(layerId);
    CalculateColumns(false);
}

// Adds the columns of the enabled methods in the fixed order of the six, then the result column
// last. A column of the same class in the reusable list is added as it is, with what it holds;
// only missing ones are made new.
void TShearResistanceAngleCalcData::BuildColumns(const TMethodSwitches& switches,
                                                 std::vector<std::shared_ptr<TBasicColumn>> reusable)
{
    auto reuse = [&reusable](const QString& className) -> std::shared_ptr<TBasicColumn> {
        for (const auto& column : reusable)
            if (column && column->GetClassName() == className)
                return column;
        return {};
    };
    // The position m ties together this array, the class keys, the captions of MethodNames and the
    // switch below. A new or moved method must change in all of them, and in RebuildColumns, which
    // repeats the first two.
    const bool on[6] = {switches.triaxial, switches.shearTest, switches.n1Value,
                        switches.nValue,   switches.table,     switches.user};
    const QStringList& captions = *MethodNames();
    int first = quarn::NoValueInt;
    int methods = 0;
    for (int m = 0; m < 6; ++m) {
        if (!on[m])
            continue;
        if (quarn::IsNoValue(first))
            first = m;
        ++methods;
        static const char* const classes[6] = {
            "by_triaxial_compression", "by_share_test", "by_n1_value", "by_n_value", "by_table", "by_user"};
        const QString className = QString::fromLatin1(classes[m]);
        if (auto column = reuse(className)) {
            AddColumn(column);
            continue;
        }
        const QString& caption = captions.at(m);
        switch (m) {
        case 0:
            AddColumn(std::make_shared<TByTriaxialCompressionColumn>(this, caption));
            break;
        case 1:
            AddColumn(std::make_shared<TByShearTestColumn>(this, caption));
            break;
        case 2:
            AddColumn(std::make_shared<TByN1ValueColumn>(this, caption));
            break;
        case 3:
            AddColumn(std::make_shared<TByNValueColumn>(this, caption));
            break;
        case 4: {
            auto table = std::make_shared<TByTableColumn>(this, caption);
            // Set before the column joins the row, so it never stands there with another table
            // method.
            table->SetMethod(switches.tableMethod);
            AddColumn(table);
            break;
        }
        default:
            AddColumn(std::make_shared<TByUserColumn>(this, caption));
            break;
        }
    }
    // With exactly one method the result column gets -1, with several 0. If only N1 and user are
    // on, there are two methods and it gets 0.
    auto result = std::make_shared<TResultColumn>(this, ResultCaption(), MethodNames(), methods == 1 ? -1 : 0);
    AddColumn(result);
    // The selection is the method's number among all six, not its position among the columns. With
    // only N1 and user on, N1 is column 0 but the index selected is 2. With no method on, nothing
    // is selected.
    if (!quarn::IsNoValue(first))
        result->SetSelectedIndex(first, false);
}

// Changes the set of methods while keeping the columns that stay enabled, so what they hold is not
// lost. The result column is always made anew, and its selection starts at the first enabled
// method.
void TShearResistanceAngleCalcData::RebuildColumns(const TMethodSwitches& switches)
{
    const bool on[6] = {switches.triaxial, switches.shearTest, switches.n1Value,
                        switches.nValue,   switches.table,     switches.user};
    static const char* const classes[6] = {
        "by_triaxial_compression", "by_share_test", "by_n1_value", "by_n_value", "by_table", "by_user"};
    std::vector<std::shared_ptr<TBasicColumn>> kept;
    for (int m = 0; m < 6; ++m) {
        if (!on[m])
            continue;
        const QString className = QString::fromLatin1(classes[m]);
        for (int i = 0; i < GetColumnCount(); ++i) {
            // The result column is passed over even if its class name should match, since it must
            // never be reused as a method.
            if (GetColumn(i)->GetClassName() != className || dynamic_cast<TResultColumn*>(GetColumn(i)))
                continue;
            auto column = GetSharedColumn(i);
            if (auto* table = dynamic_cast<TByTableColumn*>(column.get()))
                table->SetMethod(switches.tableMethod);
            kept.push_back(std::move(column));
            break;
        }
    }
    // The shared pointers in kept carry the columns across this clearing. Without them the columns
    // would be gone before BuildColumns could add them back.
    ClearColumns();
    BuildColumns(switches, std::move(kept));
}

// Returns early on the same class, so setting it again causes neither a calculation nor a notice.
// Otherwise the new class is stored before the columns are calculated, and the parent hears of it
// only once the new values stand.
void TShearResistanceAngleCalcData::SetRockSoilType(ecRockSoilType type)
{
    if (type == rockSoilType_.GetValue())
        return;
    TAnnouncementRun run;
    rockSoilType_ = type;
    CalculateColumns(true);
    NotifyParent(2);
}

// Gives the resolved class, not the stored one: by_layer never comes out of here. The setter
// compares with the stored value, so by_layer and the same class named directly are different
// settings.
ecRockSoilType TShearResistanceAngleCalcData::GetRockSoilType() const
{
    return viscosity::GetEffectiveRockSoilType(rockSoilType_.GetValue(), *this);
}

// The column is found by its caption and exists only while the N1 method is on. Without it the
// cast works on null and the call does nothing.
void TShearResistanceAngleCalcData::BindOverburdenStress(const TReferenceIds& ids)
{
    const int32_t index = IndexOfColumn(N1ValueCaption());
    if (auto* column = dynamic_cast<TByN1ValueColumn*>(quarn::IsNoValue(index) ? nullptr : GetColumn(index)))
        column->SetStressSources(ids);
}

TShearResistanceAngleCalcObject* TShearResistanceAngleCalcData::GetShearObject() const
{
    return dynamic_cast<TShearResistanceAngleCalcObject*>(GetParent());
}

TResultColumn* TShearResistanceAngleCalcData::GetTypedResultColumn() const
{
    return dynamic_cast<TResultColumn*>(GetResultColumn());
}

// --- the data set -------------------------------------------------------------

TShearResistanceAngleCalcObject::TShearResistanceAngleCalcObject(TBasicCalc* parent)
    : TSelectCalcObject(parent, QStringLiteral("shear_resistance_angle"), QStringLiteral("せん断抵抗角")),
      triaxial_(QStringLiteral("calc_by_triaxial_compression"), false),
      shearTest_(QStringLiteral("calc_by_share_test"), false), n1Value_(QStringLiteral("calc_by_n1_value"), true),
      nValue_(QStringLiteral("calc_by_n_value"), false), table_(QStringLiteral("calc_by_table"), false),
      user_(QStringLiteral("user"), true), fineIsZero_(QStringLiteral("fine_is_zero"), true),
      triaxialCalcMethod_(QStringLiteral("triaxial_calc_method"), ecTriaxialCalcMethod::tangent_of_mohrs_circle),
      n1ValueCalcMethod_(QStringLiteral("n1_value_calc_method"), ecN1ValueCalcMethod::road_bridge_under),
      nValueCalcMethod_(QStringLiteral("n_value_calc_method"), ecNValueCalcMethod::osaki),
      tableMethod_(QStringLiteral("table_method"), by_table::ecCalcMethod::undefined),
      rockCalc_(QStringLiteral("rock_calc"), false), dumhamMul_(QStringLiteral("dumham_mul"), 12.5),
      railroadLimitation_(QStringLiteral("railroad_limitation"), true),
      railroadMax_(QStringLiteral("railroad_max"), 40), limitation_(QStringLiteral("limitation"), false),
      max_(QStringLiteral("max"), 45.0), calc_(QStringLiteral("calc"), &formulaIndex, this),
      overburdenStressIds_(this, QStringLiteral("overburden_stress_ids"))
{
    // A first guess from the document's options; the first group set later overrides it with its
    // own standard.
    if (TDataManager* document = GetCurrentDataManager())
        ApplyStandardDefaults(document->GetOptions().GetCompliantStandard());
}

TShearResistanceAngleCalcObject::TShearResistanceAngleCalcObject(TBasicCalc* parent,
                                                                 const TShearResistanceAngleCalcObject& source)
    : TSelectCalcObject(parent, source), triaxial_(source.triaxial_), shearTest_(source.shearTest_),
      n1Value_(source.n1Value_), nValue_(source.nValue_), table_(source.table_), user_(source.user_),
      fineIsZero_(source.fineIsZero_), triaxialCalcMethod_(source.triaxialCalcMethod_),
      n1ValueCalcMethod_(source.n1ValueCalcMethod_), nValueCalcMethod_(source.nValueCalcMethod_),
      tableMethod_(source.tableMethod_), rockCalc_(source.rockCalc_), dumhamMul_(source.dumhamMul_),
      railroadLimitation_(source.railroadLimitation_), railroadMax_(source.railroadMax_),
      limitation_(source.limitation_), max_(source.max_), calc_(source.calc_),
      overburdenStressIds_(this, source.overburdenStressIds_)
{
    // The formula is copied from the source object, so it is given this object as its context, as
    // the ordinary constructor does. Otherwise the copy could be left pointing to an object that
    // may be destroyed earlier.
    calc_.SetNameContext(this);
    rows_.reserve(source.rows_.size());
    // Each row is cloned with this data set as its parent. Sharing the source's rows would send
    // their changes to the wrong data set.
    for (const auto& row : source.rows_)
        rows_.push_back(row->CloneForObject(this));
}

TShearResistanceAngleCalcObject::~TShearResistanceAngleCalcObject() = default;

// Chooses the N1, N value and table methods that go with a standard. It writes the parameters
// directly, with no modified mark and no calculation, which suits its callers: the constructor and
// the first SetGroup. A standard not listed leaves all settings as they are.
void TShearResistanceAngleCalcObject::ApplyStandardDefaults(ecCompliantStandard standard)
{
    switch (standard) {
    case ecCompliantStandard::construction:
        n1ValueCalcMethod_ = ecN1ValueCalcMethod::construction;
        nValueCalcMethod_ = ecNValueCalcMethod::osaki;
        tableMethod_ = by_table::ecCalcMethod::by_ground_material_book;
        break;
    case ecCompliantStandard::road_earthwork:
        n1ValueCalcMethod_ = ecN1ValueCalcMethod::road_bridge_under;
        nValueCalcMethod_ = ecNValueCalcMethod::old_standard;
        tableMethod_ = by_table::ecCalcMethod::by_road_earthwork_embank_b;
        break;
    case ecCompliantStandard::road_bridge:
        n1ValueCalcMethod_ = ecN1ValueCalcMethod::road_bridge_under;
        nValueCalcMethod_ = ecNValueCalcMethod::old_standard;
        tableMethod_ = by_table::ecCalcMethod::by_ground_material_book;
        break;
    case ecCompliantStandard::nexco:
        n1ValueCalcMethod_ = ecN1ValueCalcMethod::road_bridge_under;
        nValueCalcMethod_ = ecNValueCalcMethod::old_standard;
        tableMethod_ = by_table::ecCalcMethod::by_nexco_1_earthwork;
        // Of the listed standards only this one touches the rock setting; the constructor starts
        // it as false.
        rockCalc_ = true;
        break;
    case ecCompliantStandard::railroad:
        n1ValueCalcMethod_ = ecN1ValueCalcMethod::railroad_soil;
        nValueCalcMethod_ = ecNValueCalcMethod::old_standard;
        tableMethod_ = by_table::ecCalcMethod::by_ground_material_book;
        break;
    default:
        break;
    }
}

// Handles the loss of the group and of stress rows before the base class sees the change. The
// order matters: the map is marked stale first, so nothing further down can look up a site in the
// old one.
bool TShearResistanceAngleCalcObject::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (detail == 1)
        stressBySiteValid_ = false;
    // With the group gone, the data set passes 3 and 2 to its sheet with itself as sender; without
    // a sheet the change just counts as handled. If the group still lives, the change belongs to
    // another reference and goes on to the rebinding below.
    if ((kind == 3 || kind == 4) && detail == 1) {
        // The sender may be half destroyed: compared, never looked into. The
        // group is gone when the reference no longer finds a live group.
        group::TGroup* dataSet = GetGroup();
        if (!dataSet || static_cast<TBaseIdRefObject*>(dataSet) == sender) {
            TBasicCalc* sheet = GetParent();
            return sheet ? sheet->Change(3, 2, this) : true;
        }
    } else if ((kind == 3 || kind == 4) && detail != 2) {
        return true;
    }
    // The N1 columns take their stress rows from this list of ids, so every row is bound again
    // when a change may have altered it. Detail 2 is left out and goes straight to the base class.
    if (detail != 2 && IsN1Value())
        for (const auto& row : rows_)
            row->BindOverburdenStress(overburdenStressIds_);
    return TSelectCalcObject::OnChange(kind, detail, sender);
}

bool TShearResistanceAngleCalcObject::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    return RemoveRecordedRow(rows_, kind, detail, sender);
}

// Reads switches, settings, formula and stress ids before the rows, because each row is built from
// the switches. A failure in one of those parts fails the whole data set, while a damaged row only
// leaves a warning.
bool TShearResistanceAngleCalcObject::ReadXml(quarn::TXmlNode* element)
{
    if (!triaxial_.Load(element, false) || !shearTest_.Load(element, false) || !n1Value_.Load(element, false) ||
        !nValue_.Load(element, false) || !table_.Load(element, false) || !user_.Load(element, false))
        return false;
    if (!TSelectCalcObject::ReadXml(element))
        return false;
    if (!fineIsZero_.Load(element, false) || !triaxialCalcMethod_.Load(element, false) ||
        !n1ValueCalcMethod_.Load(element, false) || !nValueCalcMethod_.Load(element, false) ||
        !tableMethod_.Load(element, false) || !rockCalc_.Load(element, false) || !dumhamMul_.Load(element, false) ||
        !railroadLimitation_.Load(element, false) || !railroadMax_.Load(element, false) ||
        !limitation_.Load(element, false) || !max_.Load(element, false))
        return false;
    // Settings that are not numbers count as none.
    if (!std::isfinite(dumhamMul_.GetValue()))
        dumhamMul_ = quarn::NoValueDouble;
    if (!std::isfinite(max_.GetValue()))
        max_ = quarn::NoValueDouble;
    // The stress ids are about to be replaced, so a map made from the old ones must not be used
    // again.
    stressBySiteValid_ = false;
    if (!calc_.Load(element) || !overburdenStressIds_.Load(element))
        return false;
    rows_.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("calc_data"));
    // A file without the list is valid and gives a data set without rows.
    if (!list)
        return true;
    TCalcManager* registry = GetCurrentCalcManager();
    const TMethodSwitches switches = GetSwitches();
    int position = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->name != kRowTag)
            continue;
        // Counts only the elements that are rows, damaged ones included, so the number in the
        // warning matches the row's place in the file. If the second of three rows fails, the
        // warning says 2 and the other two are kept.
        ++position;
        auto row = std::make_shared<TShearResistanceAngleCalcData>(this, kRowTag, switches);
        if (row->LoadElement(child)) {
            rows_.push_back(std::move(row));
            continue;
        }
        // One damaged row costs only itself.
        if (registry) {
            QString groupName;
            if (group::TGroup* dataSet = GetGroup())
                groupName = dataSet->GetName();
            QString layer;
            if (quarn::TXmlNode* layerNode = child->FindChild(QStringLiteral("layer"))) {
                // The row itself could not be loaded, so the layer is read from the raw element.
                // The text "12" gives the name of layer 12; text that is no number leaves the name
                // empty and the warning shows the text for none.
                bool ok = false;
                const int32_t id = layerNode->text.trimmed().toInt(&ok);
                layer = ok ? layerNameOf(id) : QString();
            }
            registry->AddLoadWarning(
                QStringLiteral("せん断抵抗角のデータセット「%1」の%2行目(層「%3」)を読み込めませんでした")
                    .arg(groupName)
                    .arg(position)
                    .arg(layer.isEmpty() ? QStringLiteral("(なし)") : layer));
        }
    }
    return true;
}

bool TShearResistanceAngleCalcObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TSelectCalcObject::WriteXml(element))
        return false;
    // Saving stops at the first parameter that fails. A new setting has to be added here, in
    // ReadXml and in the copy constructor, or it is lost on saving, loading or cloning.
    for (quarn::param::TBasicParam* param : std::initializer_list<quarn::param::TBasicParam*>{
             &triaxial_, &shearTest_, &n1Value_, &nValue_, &table_, &user_, &fineIsZero_, &triaxialCalcMethod_,
             &n1ValueCalcMethod_, &nValueCalcMethod_, &tableMethod_, &rockCalc_, &dumhamMul_, &railroadLimitation_,
             &railroadMax_, &limitation_, &max_})
        if (!param->Save(element))
            return false;
    if (!calc_.Save(element) || !overburdenStressIds_.Save(element))
        return false;
    // Written even when there are no rows.
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("calc_data"));
    if (!list)
        return false;
    for (const auto& row : rows_)
        if (!row->Save(list))
            return false;
    return true;
}

// Builds a throwaway row without parent or layer, just to ask which columns the present switches
// lead to. The names thus come from the same BuildColumns as those of real rows.
bool TShearResistanceAngleCalcObject::BuildColumnNames()
{
    TShearResistanceAngleCalcData row(nullptr, QString(), GetSwitches());
    return row.ListColumnNames(*GetColumnNames());
}

TBasicCalcData* TShearResistanceAngleCalcObject::GetData(int index) const
{
    return GetRow(index);
}

// An index outside the rows gives null, so callers can pass a position without checking it first.
TShearResistanceAngleCalcData* TShearResistanceAngleCalcObject::GetRow(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return nullptr;
    return rows_[static_cast<size_t>(index)].get();
}

std::shared_ptr<TBasicCalcObject> TShearResistanceAngleCalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TShearResistanceAngleCalcObject>(parent, *this);
}

// A copy of the switches as they stand now. Turning a method on or off later reaches existing rows
// through RebuildColumns.
TShearResistanceAngleCalcObject::TMethodSwitches TShearResistanceAngleCalcObject::GetSwitches() const
{
    TMethodSwitches switches;
    switches.triaxial = IsTriaxial();
    switches.shearTest = IsShearTest();
    switches.n1Value = IsN1Value();
    switches.nValue = IsNValue();
    switches.table = IsTable();
    switches.user = IsUser();
    switches.tableMethod = GetTableMethod();
    return switches;
}

std::shared_ptr<TShearResistanceAngleCalcData> TShearResistanceAngleCalcObject::NewRow(int32_t layerId,
                                                                                       const TSourceIndex& index)
{
    // Bound before its columns are built (so without collecting column by
    // column: the caller's index has the rows of every layer).
    auto row = std::make_shared<TShearResistanceAngleCalcData>(this, kRowTag, GetSwitches(), layerId);
    row->CollectSourcesFrom(index);
    row->CalculateColumns(false);
    return row;
}

// Fits the rows to the layers that the group uses now. A row whose layer is still used is kept
// with its columns and settings, a layer without a row gets a new one, and rows of unused layers
// drop out with the old list.
void TShearResistanceAngleCalcObject::RebuildDatas()
{
    group::TGroup* dataSet = GetGroup();
    if (!dataSet)
        return;
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    std::vector<int> positions;
    dataSet->GetUsedLayerIndexes(positions);
    TSourceIndex index;
    index.Build(GetGroupId());
    std::vector<std::shared_ptr<TShearResistanceAngleCalcData>> list;
    bool created = false;
    for (int position : positions) {
        // Positions come from the group and may not fit the registry, so those out of range are
        // skipped rather than looked up.
        if (!strata || position < 0 || position >= strata->GetLayerCount())
            continue;
        const int32_t layerId = strata->GetLayerIdAt(position);
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); });
        if (it != rows_.end()) {
            // Two positions can lead to the same row; it must stand in the list only once.
            if (std::find(list.begin(), list.end(), *it) != list.end())
                continue;
            (*it)->CollectSourcesFrom(index);
            list.push_back(*it);
            continue;
        }
        list.push_back(NewRow(layerId, index));
        created = true;
    }
    // Same size and nothing new means the same rows, so the list stays untouched. Rows for A and B
    // with only A still used give one against two, and B is dropped; with C added, created is true
    // and the new list is taken.
    if (!created && list.size() == rows_.size())
        return;
    rows_ = std::move(list);
}

// Collects and calculates every row from one fresh index. The stress map is dropped at the start,
// so the first site lookup makes it from the current references and the later ones can rely on it.
void TShearResistanceAngleCalcObject::Recalculate()
{
    stressBySiteValid_ = false;
    // Counts running recalculations by construction and destruction, so the count is right again
    // however the function is left.
    struct TRecalculation {
        const TShearResistanceAngleCalcObject& object;
        explicit TRecalculation(const TShearResistanceAngleCalcObject& o) : object(o)
        {
            // Only the outermost run resets the mark: it goes from 0 to 1 here and back to 0 at
            // the end, while a nested run moves between 1 and 2 and leaves the mark of the outer
            // one alone.
            if (object.recalculating_++ == 0)
                object.stressMapOfThisRecalculation_ = false;
        }
        ~TRecalculation()
        {
            if (--object.recalculating_ == 0)
                object.stressMapOfThisRecalculation_ = false;
        }
    } recalculation(*this);
    TSourceIndex index;
    index.Build(GetGroupId());
    // A copy of the list, since calculating sends out changes that may alter rows_. The copied
    // pointers keep each row alive until the loop is done.
    const auto rows = rows_;
    for (const auto& row : rows) {
        row->CollectSourcesFrom(index);
        row->CalculateColumns(true);
    }
}

// The standard's defaults apply only when a group is set for the first time. Moving to another
// group later keeps the settings, which the user may have changed by then.
void TShearResistanceAngleCalcObject::SetGroup(int32_t groupId)
{
    // Must be read before the base class stores the new id; afterwards the object would always
    // seem to have had a group.
    const bool first = quarn::IsNoValue(GetGroupId());
    TSelectCalcObject::SetGroup(groupId);
    if (!first)
        return;
    if (group::TGroup* dataSet = GetGroup())
        ApplyStandardDefaults(dataSet->GetCompliantStandard());
}

// Kind 3 removes the layer's row, kind 1 adds missing rows, and other kinds go to the base class.
// True means that the list of rows has changed.
bool TShearResistanceAngleCalcObject::OnLayerChanged(int kind, int32_t layerId)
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
        // If the layer already has a row there is nothing to add, and the costlier index is not
        // built.
        if (std::any_of(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); }))
            return false;
        TDataManager* document = GetCurrentDataManager();
        TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
        if (!strata)
            return false;
        TSourceIndex index;
        index.Build(GetGroupId());
        std::vector<std::shared_ptr<TShearResistanceAngleCalcData>> list;
        bool created = false;
        // Goes through the registry from the first layer on, so the list ends up in its order,
        // with existing rows moved over as they are and new ones put in between. Rows whose layer
        // the registry does not list are left behind.
        for (int i = 0; i < strata->GetLayerCount(); ++i) {
            const int32_t id = strata->GetLayerIdAt(i);
            auto it = std::find_if(rows_.begin(), rows_.end(), [id](const auto& row) { return row->IsLayer(id); });
            if (it != rows_.end()) {
                list.push_back(*it);
                continue;
            }
            list.push_back(NewRow(id, index));
            created = true;
        }
        if (!created && list.size() == rows_.size())
            return false;
        rows_ = std::move(list);
        return true;
    }
    return TSelectCalcObject::OnLayerChanged(kind, layerId);
}

// The method names belong to the result column, so a throwaway row is built to ask for them. The
// list is copied out, because the row is destroyed on return.
bool TShearResistanceAngleCalcObject::FillMethodItem(QStringList& methods)
{
    TShearResistanceAngleCalcData row(nullptr, QString(), GetSwitches());
    TResultColumn* result = row.GetTypedResultColumn();
    if (!result)
        return false;
    methods = *result->GetMethodNames();
    return true;
}

// Methods are told apart by their captions, so the text must match exactly; an unknown caption
// counts as disabled.
bool TShearResistanceAngleCalcObject::IsMethodEnabled(const QString& method)
{
    if (method == TriaxialCaption())
        return IsTriaxial();
    if (method == ShearTestCaption())
        return IsShearTest();
    if (method == NValueCaption())
        return IsNValue();
    if (method == N1ValueCaption())
        return IsN1Value();
    if (method == TableCaption())
        return IsTable();
    if (method == UserCaption())
        return IsUser();
    return false;
}

void TShearResistanceAngleCalcObject::MarkModified() const
{
    markDocumentModified();
}

void TShearResistanceAngleCalcObject::RecalculateInScope()
{
    Recalculate();
}

// The pattern for the setters below: an unchanged value returns before the document is marked
// modified, and the scope is opened before the value changes so that it covers all that follows.
// This setting recalculates whichever methods are on.
void TShearResistanceAngleCalcObject::SetFineIsZero(bool value)
{
    if (value == IsFineIsZero())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    fineIsZero_ = value;
    MarkModified();
    Recalculate();
}

void TShearResistanceAngleCalcObject::SetTriaxialCalcMethod(ecTriaxialCalcMethod value)
{
    if (value == GetTriaxialCalcMethod())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    triaxialCalcMethod_ = value;
    MarkModified();
    // While the method is off, the value is only stored. It takes effect when SetMethods turns the
    // method on, as that always ends in a recalculation.
    if (IsTriaxial())
        Recalculate();
}

void TShearResistanceAngleCalcObject::SetN1ValueCalcMethod(ecN1ValueCalcMethod value)
{
    if (value == GetN1ValueCalcMethod())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    n1ValueCalcMethod_ = value;
    MarkModified();
    if (IsN1Value())
        Recalculate();
}

void TShearResistanceAngleCalcObject::SetNValueCalcMethod(ecNValueCalcMethod value)
{
    if (value == GetNValueCalcMethod())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    nValueCalcMethod_ = value;
    MarkModified();
    if (IsNValue())
        Recalculate();
}

void TShearResistanceAngleCalcObject::SetTableMethod(by_table::ecCalcMethod value)
{
    if (value == GetTableMethod())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    tableMethod_ = value;
    MarkModified();
    if (IsTable())
        Recalculate();
}

void TShearResistanceAngleCalcObject::SetRockCalc(bool value)
{
    if (value == IsRockCalc())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    rockCalc_ = value;
    MarkModified();
    // The rock setting affects only the N value method, so nothing is recalculated while that
    // method is off.
    if (IsNValue())
        Recalculate();
}

void TShearResistanceAngleCalcObject::SetCalcExpression(const QString& text)
{
    if (text == GetCalcExpression())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    calc_.SetExpression(text);
    MarkModified();
    // The formula counts only if the N value method is on and set to user_define; in other cases
    // the new text is just kept for later.
    if (IsNValue() && GetNValueCalcMethod() == ecNValueCalcMethod::user_define)
        Recalculate();
}

void TShearResistanceAngleCalcObject::SetLimitation(bool value)
{
    if (value == IsLimitation())
        return;
    representive_n_value::TChangeScope scope(GetParent());
    limitation_ = value;
    MarkModified();
    // The limit applies to whichever method is adopted, so no method switch is asked here.
    RefreshAllDatas();
}

void TShearResistanceAngleCalcObject::SetMax(double value)
{
    // The second test covers an empty maximum set to empty again, which also counts as no change.
    if (value == GetMax() || (quarn::IsNoValueDouble(value) && quarn::IsNoValueDouble(GetMax())))
        return;
    representive_n_value::TChangeScope scope(GetParent());
    // Infinity and NaN are stored as the no-value, the same way ReadXml treats a maximum that is
    // no number.
    max_ = std::isfinite(value) ? value : quarn::NoValueDouble;
    MarkModified();
    RefreshAllDatas();
}

// Sets all six switches in one go, so the rows are rebuilt and calculated once and not up to six
// times. Giving the present switches again changes nothing and leaves the document unmodified.
void TShearResistanceAngleCalcObject::SetMethods(bool triaxial, bool shearTest, bool n1Value, bool nValue, bool table,
                                                 bool user)
{
    bool changed = false;
    auto set = [&changed](quarn::param::TParam<bool>& param, bool value) {
        if (param.GetValue() != value) {
            param = value;
            changed = true;
        }
    };
    set(triaxial_, triaxial);
    set(shearTest_, shearTest);
    set(n1Value_, n1Value);
    set(nValue_, nValue);
    set(table_, table);
    set(user_, user);
    if (!changed)
        return;
    representive_n_value::TChangeScope scope(GetParent());
    MarkModified();
    const TMethodSwitches switches = GetSwitches();
    // The columns must be rebuilt before the recalculation below, since newly made ones hold no
    // sources yet.
    for (const auto& row : rows_)
        row->RebuildColumns(switches);
    Recalculate();
}

// Goes through the ordinary setters, so equal values cost nothing and each real change is marked.
// The outer scope spans them all, and the scopes opened by the setters lie inside it.
void TShearResistanceAngleCalcObject::CopySettingsFrom(const TShearResistanceAngleCalcObject& other)
{
    if (&other == this)
        return;
    representive_n_value::TChangeScope scope(GetParent());
    SetFineIsZero(other.IsFineIsZero());
    SetLimitation(other.IsLimitation());
    SetMax(other.GetMax());
    SetTriaxialCalcMethod(other.GetTriaxialCalcMethod());
    SetN1ValueCalcMethod(other.GetN1ValueCalcMethod());
    SetNValueCalcMethod(other.GetNValueCalcMethod());
    SetCalcExpression(other.GetCalcExpression());
    SetRockCalc(other.IsRockCalc());
    // Comes last, so that the columns it adds are calculated with the settings copied above.
    SetMethods(other.IsTriaxial(), other.IsShearTest(), other.IsN1Value(), other.IsNValue(), other.IsTable(),
               other.IsUser());
}

general_value::TChoiceList TShearResistanceAngleCalcObject::GetGeneralValueTable(int level,
                                                                                 const TByTableColumn& column) const
{
    // A table method without general values gets an empty list, not a null pointer, so the caller
    // can go through it without a check.
    if (!general_value::IsGeneralValueMethod(static_cast<int32_t>(GetTableMethod())))
        return std::make_shared<QStringList>();
    return GetGeneralValueChoices(level, column.GetSelection());
}

// Finds the overburden stress row of a site through a map from site to row id, made when first
// needed. The map may have aged, so a hit is checked against the live row, and a miss counts only
// if the map is known to be fresh.
int32_t TShearResistanceAngleCalcObject::FindStressRowOfSite(int32_t siteId) const
{
    TIdManager* manager = GetCurrentIdManager();
    if (!manager)
        return quarn::NoValueInt;
    // At most two rounds: one with the map at hand, one with a new map. If site 8 got its row
    // after the map was made, the first round misses it and drops the map, and the second makes it
    // again and finds the row.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!stressBySiteValid_) {
            stressBySite_.clear();
            for (int i = 0; i < overburdenStressIds_.GetCount(); ++i) {
                const int32_t id = overburdenStressIds_.GetIdAt(i);
                // Ids that lead to no stress row are left out. If two rows share a site, emplace
                // keeps the first in the order of the references.
                if (auto* row = dynamic_cast<TOverburdenStressCalcData*>(manager->FindObject(id)))
                    stressBySite_.emplace(row->GetSiteId(), id);
            }
            stressBySiteValid_ = true;
            // A map made while a recalculation runs is trusted for misses until the run ends.
            // Without this, each row of a site that has no stress row would have the map made
            // again.
            stressMapOfThisRecalculation_ = recalculating_ > 0;
        }
        auto found = stressBySite_.find(siteId);
        if (found == stressBySite_.end()) {
            if (stressMapOfThisRecalculation_)
                return quarn::NoValueInt;
            if (attempt == 0)
                stressBySiteValid_ = false;
            continue;
        }
        // A row that left or moved to another site since the map was made
        // sends the search round once more.
        auto* row = dynamic_cast<TOverburdenStressCalcData*>(manager->FindObject(found->second));
        if (row && row->GetSiteId() == siteId)
            return found->second;
        // The hit was out of date, so the mark is cleared along with the map.
        stressBySiteValid_ = false;
        stressMapOfThisRecalculation_ = false;
    }
    return quarn::NoValueInt;
}

// Runs the user's formula with the caller's handler supplying the N value. On failure the value is
// set to the no-value as well, so a caller that ignores the return value gets no stale number.
bool TShearResistanceAngleCalcObject::EvaluateFormula(quarn::syntax_calcuration::TVariableHandler handler,
                                                      void* context, double& value)
{
    calc_.SetVariableCallback(handler, context);
    double result = quarn::NoValueDouble;
    const bool ok = calc_.Calculate(result);
    // The handler and its context belong to this one call. They are taken out again so that the
    // formula does not keep a pointer to a context that may end with the caller.
    calc_.SetVariableCallback(nullptr, nullptr);
    // A formula can run through and still give no usable number, such as infinity after a division
    // by zero; this counts as a failure too.
    if (!ok || !std::isfinite(result) || quarn::IsNoValueDouble(result)) {
        value = quarn::NoValueDouble;
        return false;
    }
    value = result;
    return true;
}

// --- the sheet ------------------------------------------------------------------

namespace {

// The table is built at the first call and lives on, so the returned reference stays valid for the
// sheet's constructor and after it.
const TCalcReactions& reactions()
{
    // The sheets it reads, and the stored edits of the tests behind its
    // sources (a test window writes its copy back without telling any
    // reference). The window rebuilds its data-set tabs (or closes without
    // any) when one goes. The N sheet is heard too: a sheet made before it
    // finds its rows only when it recalculates, and an SPT edit may reach
    // this sheet before the N sheet has its new values.
    static const TCalcReactions table{
        .details = {{2, true, true, nullptr}, {6, false, false, u"group"}, {7, false, false, u"site"},
                    {8, false, true, nullptr}},
        .listened = {QStringLiteral("代表N値"), QStringLiteral("単位体積重量"), QStringLiteral("上載圧"),
                     QStringLiteral("三軸圧縮試験"), QStringLiteral("せん断試験"), QStringLiteral("標準貫入試験")},
        .windowAfterRemoval = true,
    };
    return table;
}

} // namespace

TShearResistanceAngleCalc::TShearResistanceAngleCalc()
    : TCalcSheetOf(QStringLiteral("shear_resistance_angle"), QStringLiteral("せん断抵抗角"),
                   QStringLiteral("せん断抵抗角"), QStringLiteral("度"), 4, reactions(), quarn::ecAccuracy::numeric)
{
}

void TShearResistanceAngleCalc::ChangeAccuracy(quarn::ecAccuracy accuracy)
{
    // The adopted values are rounded by the accuracy: they follow at once.
    representive_n_value::TChangeScope scope(this);
    // Stored before the refresh, because the refreshed values are rounded by the accuracy in force
    // at that moment.
    StoreAccuracy(accuracy);
    for (int i = 0; i < GetObjectCount(); ++i)
        if (TBasicCalcObject* object = GetObject(i))
            object->RefreshAllDatas();
}

// Gives null if the object at the index is not of this type, so callers must check the result.
TShearResistanceAngleCalcObject* TShearResistanceAngleCalc::GetShearObject(int index) const
{
    return dynamic_cast<TShearResistanceAngleCalcObject*>(GetObject(index));
}

std::shared_ptr<TBasicCalc> MakeShearResistanceAngleCalc()
{
    return std::make_shared<TShearResistanceAngleCalc>();
}

} // namespace calc
