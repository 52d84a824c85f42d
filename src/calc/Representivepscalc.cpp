/*
 * Calculates a representative S-wave and P-wave velocity per soil layer. A data set holds one row
 * per layer; a row holds the method columns its data set's flags switch on, plus an S and a P
 * result column that adopt one method's value. A change travels upwards: sources are collected
 * into the method columns, the columns are calculated, the results follow, and the parent is
 * notified when a value moved. The flags must be set before rows are built or rebuilt, because the
 * column layout is derived from them, and the two result indexes are valid only for that layout.
 * Recalculating or rebuilding shares one gathering cache across the rows.
 */
#include "calc/Representivepscalc.h"

#include "calc/Calccolumn.h"
#include "calc/Calcmanager.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivepscolumn.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Registryseam.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "values/Numeric.h"

#include <algorithm>
#include <cmath>

namespace calc {

namespace representive_ps {

QString SheetName()
{
    return QStringLiteral("代表せん断速度");
}

// The position of a name is the method number a result column selects by, so the order has to
// agree with the numbers BuildColumns passes to its selection: 0 for the PS log, 1 for "N値より", 2
// for "代表N値より", 3 for direct input. Reordering the list would make a selection point at another
// method.
const std::shared_ptr<QStringList>& SWaveMethodNames()
{
    static const auto names =
        std::make_shared<QStringList>(QStringList{QStringLiteral("S波速度検層より"), QStringLiteral("N値より"),
                                                  QStringLiteral("代表N値より"), QStringLiteral("直接指定-参照値S波")});
    return names;
}

// The P wave has no N-value methods, so direct input is number 1 here and not 3 as for the S wave.
// A method number therefore has a meaning only together with its own wave's list.
const std::shared_ptr<QStringList>& PWaveMethodNames()
{
    static const auto names = std::make_shared<QStringList>(
        QStringList{QStringLiteral("P波速度検層より"), QStringLiteral("直接指定-参照値P波")});
    return names;
}

} // namespace representive_ps

using namespace representive_ps;

namespace {

const QString kRowTag = QStringLiteral("representive_ps_data");
// These texts serve as keys as well as captions. CreateColumn tells S from P by comparing the
// stored column name with them, and the enabled checks compare them with the entries of the two
// method lists. A text changed here alone would switch its method off in the tables, and a stored
// S column would be read as a P column.
const QString kSName = QStringLiteral("S波代表速度");
const QString kPName = QStringLiteral("P波代表速度");
const QString kSByPs = QStringLiteral("S波速度検層より");
const QString kPByPs = QStringLiteral("P波速度検層より");
const QString kByNValue2 = QStringLiteral("N値より");
const QString kByNValue = QStringLiteral("代表N値より");
const QString kSUser = QStringLiteral("直接指定-参照値S波");
const QString kPUser = QStringLiteral("直接指定-参照値P波");

void markDocumentModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

// Two empty values count as equal, whether empty means the no-value real or NaN. A plain
// comparison would call NaN different from itself and report a change after every calculation. The
// comparison of two numbers is exact, without a tolerance.
bool sameValue(double a, double b)
{
    const bool aEmpty = quarn::IsNoValueDouble(a) || std::isnan(a);
    const bool bEmpty = quarn::IsNoValueDouble(b) || std::isnan(b);
    if (aEmpty || bEmpty)
        return aEmpty && bEmpty;
    return a == b;
}


} // namespace

// One gathering cache for the rows of a data set while it recalculates or
// rebuilds; nested uses share the outer one.
class TCollectScope {
public:
    explicit TCollectScope(TRepresentivePSCalcObject* object) : object_(object)
    {
        // Only the scope that finds no cache creates one, so own_ stays null in a nested scope and
        // its destructor leaves the shared cache in place.
        if (object_->cache_)
            return;
        own_ = std::make_unique<TCollectCache>(object_);
        object_->cache_ = own_.get();
    }
    TCollectScope(const TCollectScope&) = delete;
    TCollectScope& operator=(const TCollectScope&) = delete;
    // Clearing the pointer here covers early returns as well. It must not outlive own_, and
    // sources gathered for one recalculation must not serve a later one. That is also why the
    // scope cannot be copied.
    ~TCollectScope()
    {
        if (own_)
            object_->cache_ = nullptr;
    }

private:
    TRepresentivePSCalcObject* object_;
    std::unique_ptr<TCollectCache> own_;
};

// --- the row --------------------------------------------------------------

TRepresentivePSCalcData::TRepresentivePSCalcData(TRepresentivePSCalcObject* parent, const QString& tag,
                                                 const TRepresentivePSCalcObject* settings)
    : TBasicLayerCalcData(parent, kRowTag, tag),
      geologicalAge_(QStringLiteral("geological_age"), ecGeologicalAge::unknown),
      rockSoilType_(QStringLiteral("rock_soil_type"), ecRockSoilType::by_layer),
      psCalcMethod_(QStringLiteral("ps_calc_method"), ecCalcMethod::weighted_average), sResultIndex_(quarn::NoValueInt),
      pResultIndex_(quarn::NoValueInt)
{
    BuildColumns(settings, {});
}

// The result indexes are positions in the column list, so copying them as they are relies on the
// base class giving the copy the same columns in the same order.
TRepresentivePSCalcData::TRepresentivePSCalcData(TRepresentivePSCalcObject* parent,
                                                 const TRepresentivePSCalcData& source)
    : TBasicLayerCalcData(parent, source), geologicalAge_(source.geologicalAge_), rockSoilType_(source.rockSoilType_),
      psCalcMethod_(source.psCalcMethod_), sResultIndex_(source.sResultIndex_), pResultIndex_(source.pResultIndex_)
{
}

TRepresentivePSCalcData::~TRepresentivePSCalcData() = default;

// A change that RecordForLater takes is left for OnRecordedChange. Otherwise only the two results
// are refreshed, since the method column that reports has its own calculation. UpdateResult
// notifies the parent by itself and a further notice follows here, so the announcement run is
// opened before the first of them. If the S result cannot be calculated, the P result is left
// alone and no final notice is sent.
bool TRepresentivePSCalcData::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (RecordForLater(kind, detail, sender))
        return true;
    if (IsTemplate())
        return true;
    TAnnouncementRun run;
    if (!UpdateSResult())
        return true;
    if (!UpdatePResult())
        return true;
    return NotifyParent(2);
}

bool TRepresentivePSCalcData::OnRecordedChange(int kind, int detail, TBaseIdRefObject*)
{
    if (IsTemplate())
        return true;
    TAnnouncementRun run;
    // Something the row refers to has gone, but not the row's own layer: the sources are collected
    // again before the columns are calculated, and the parent hears of an ordinary change (2)
    // instead of a removal.
    if (kind == 3 && detail == 2) {
        CollectSources();
        CalculateColumns(false);
        return NotifyParent(2);
    }
    if (kind == 3) {
        // With the layer id emptied the row stands for nothing, so the removal is passed on to the
        // data set. While it still has a layer, the notice ends here.
        if (quarn::IsNoValue(GetLayerId()))
            return NotifyParent(3);
        return true;
    }
    // A change recorded during a play-back (a column that lost a cell or a
    // section and recomputed): the adopted values follow before the data
    // set hears of it.
    UpdateSResult();
    UpdatePResult();
    return NotifyParent(2);
}

bool TRepresentivePSCalcData::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // The stored columns replace the built ones: the indexes of the built
    // results would name other columns or none.
    if (element->FindChild(QStringLiteral("columns"))) {
        sResultIndex_ = quarn::NoValueInt;
        pResultIndex_ = quarn::NoValueInt;
    }
    if (!TBasicLayerCalcData::ReadXml(element))
        return false;
    // An index survives only if it names a result column. One left over from the built layout, or
    // set for a column that did not end up at that position, is emptied, and ResultColumn then
    // gives null for it.
    if (!ResultColumn(sResultIndex_))
        sResultIndex_ = quarn::NoValueInt;
    if (!ResultColumn(pResultIndex_))
        pResultIndex_ = quarn::NoValueInt;
    if (!geologicalAge_.Load(element, false) || !rockSoilType_.Load(element, false) ||
        !psCalcMethod_.Load(element, false))
        return false;
    // The sections' vs from their stored mean N, now that age and class are
    // read.
    for (int i = 0; i < GetColumnCount(); ++i)
        if (auto* column = dynamic_cast<TByNValueColumn2*>(GetColumn(i)))
            column->CalculateSections();
    return true;
}

// The result indexes are not stored. CreateColumn finds them again from the position at which each
// result column is read.
bool TRepresentivePSCalcData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicLayerCalcData::WriteXml(element) && geologicalAge_.Save(element) && rockSoilType_.Save(element) &&
           psCalcMethod_.Save(element);
}

// Makes a column from its stored class key and loads it. The S or P kind is not stored as a field
// of its own here but follows from the name: whatever is not the S text is taken as P. An unknown
// key, or a column that fails to load, goes on to the base class.
std::shared_ptr<TBasicColumn> TRepresentivePSCalcData::CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                                                    const QString& name)
{
    std::shared_ptr<TBasicColumn> column;
    int* resultIndex = nullptr;
    if (classKey == u"by_ps") {
        column = std::make_shared<TByPSColumn>(this, name, name == kSByPs ? ecPSType::s : ecPSType::p);
    } else if (classKey == u"by_n_value") {
        column = std::make_shared<TByNValueColumn>(this, name);
    } else if (classKey == u"by_n_value2") {
        column = std::make_shared<TByNValueColumn2>(this, name);
    } else if (classKey == u"by_user_ps") {
        column = std::make_shared<TByPSUserColumn>(this, name, name == kSUser ? ecPSType::s : ecPSType::p);
    } else if (classKey == u"result") {
        const bool sWave = name == kSName;
        column = std::make_shared<TResultColumn>(this, name, sWave ? SWaveMethodNames() : PWaveMethodNames(), -1);
        resultIndex = sWave ? &sResultIndex_ : &pResultIndex_;
    }
    if (column && column->LoadElement(element)) {
        // The reader appends it at the present end of the list.
        if (resultIndex)
            *resultIndex = GetColumnCount();
        return column;
    }
    return TBasicLayerCalcData::CreateColumn(element, classKey, name);
}

// Returns whether any method column's sources changed. The loop does not stop at the first change,
// because the remaining columns have to collect too. The result columns are passed over: they
// adopt values and have no sources of their own.
bool TRepresentivePSCalcData::CollectSources()
{
    if (IsTemplate())
        return false;
    bool any = false;
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (i == sResultIndex_ || i == pResultIndex_)
            continue;
        if (GetColumn(i)->CollectSources())
            any = true;
    }
    return any;
}

// Returns whether an adopted value moved, not merely whether something was recalculated. A source
// change in a method that is not adopted is thus calculated but reported as no change.
bool TRepresentivePSCalcData::OnLayerChanged(int kind, int32_t layerId)
{
    if (kind != 2 || IsTemplate())
        return false;
    const bool collected = CollectSources();
    // The row's own layer may have a new class, which the N-value methods
    // read even when no source moved.
    if (!collected && !IsLayer(layerId))
        return false;
    // Both values have to be read before CalculateColumns overwrites them; they are what the new
    // results are compared with.
    const double s = GetSResultValue();
    const double p = GetPResultValue();
    if (!CalculateColumns(true))
        return false;
    bool changed = false;
    if (!quarn::IsNoValue(sResultIndex_) && !sameValue(s, GetSResultValue()))
        changed = true;
    if (!quarn::IsNoValue(pResultIndex_) && !sameValue(p, GetPResultValue()))
        changed = true;
    return changed;
}

int TRepresentivePSCalcData::GetResultColumnIndex() const
{
    return quarn::NoValueInt;
}

double TRepresentivePSCalcData::GetResult() const
{
    // Two results: the S and P accessors give them.
    return quarn::NoValueDouble;
}

QString TRepresentivePSCalcData::GetResultText() const
{
    return QString();
}

// The layer must be set first, since the columns read the class of the row's layer through it
// while they calculate.
void TRepresentivePSCalcData::SetLayer(int32_t layerId)
{
    TBasicLayerCalcData::SetLayer(layerId);
    CalculateColumns(false);
}

void TRepresentivePSCalcData::MarkModified() const
{
    if (!IsTemplate())
        markDocumentModified();
}

// The setters for age, class and calculation method share one order: an equal value returns at
// once, the field is assigned before the columns read it back, and the parent is told last, when
// the new results stand.
void TRepresentivePSCalcData::SetGeologicalAge(ecGeologicalAge age)
{
    if (age == GetGeologicalAge())
        return;
    TAnnouncementRun run;
    geologicalAge_ = age;
    MarkModified();
    CalculateColumns(true);
    NotifyParent(2);
}

void TRepresentivePSCalcData::SetRockSoilType(ecRockSoilType type)
{
    // Compared with the stored setting, not with the class GetRockSoilType resolves. With the
    // setting by_layer on a sandy layer, choosing sandy_soil resolves to the same class but is
    // still a change, because the row stops following its layer.
    if (type == GetRockSoilTypeSetting())
        return;
    TAnnouncementRun run;
    rockSoilType_ = type;
    MarkModified();
    CalculateColumns(true);
    NotifyParent(2);
}

void TRepresentivePSCalcData::SetCalcMethod(ecCalcMethod method)
{
    if (method == GetCalcMethod())
        return;
    TAnnouncementRun run;
    psCalcMethod_ = method;
    MarkModified();
    CalculateColumns(true);
    NotifyParent(2);
}

// A remark enters no calculation, so nothing is recalculated and no notice is sent from here. The
// return value tells the caller whether there is something to announce.
bool TRepresentivePSCalcData::ChangeRemark(const QString& comment)
{
    if (comment == GetComment())
        return false;
    SetComment(comment);
    MarkModified();
    return true;
}

// The class the N-value methods work with. A class set on the row itself wins and is returned
// unchanged. With by_layer, the layer's detailed soil type is reduced to a broad class, then the
// layer's type is tried, and unknown is the last resort. So by_layer itself is never returned. For
// example, kanto_loam gives sandy_soil, while a soil type outside the list on a layer of type
// gravely_soil gives gravely_soil.
ecRockSoilType TRepresentivePSCalcData::GetRockSoilType() const
{
    const ecRockSoilType own = GetRockSoilTypeSetting();
    if (own != ecRockSoilType::by_layer)
        return own;
    TLayer* layer = GetLayer();
    if (!layer)
        return ecRockSoilType::unknown;
    switch (layer->GetSoilType()) {
    case ecRockSoilType::cray:
    case ecRockSoilType::silt:
    case ecRockSoilType::fine_soil:
        return ecRockSoilType::fine_soil;
    case ecRockSoilType::sand:
    case ecRockSoilType::sandy_soil:
    case ecRockSoilType::sand_with_gravel:
    case ecRockSoilType::kanto_loam:
    case ecRockSoilType::shirasu:
        return ecRockSoilType::sandy_soil;
    case ecRockSoilType::gravel:
    case ecRockSoilType::gravely_soil:
        return ecRockSoilType::gravely_soil;
    case ecRockSoilType::sand_gravel:
        return ecRockSoilType::sand_gravel;
    case ecRockSoilType::organic_soil:
        return ecRockSoilType::organic_soil;
    default:
        break;
    }
    // Reached only when the soil type gave no class. The type is accepted just for the four
    // classes listed; organic_soil can come from the soil type alone.
    switch (layer->GetType()) {
    case ecRockSoilType::fine_soil:
    case ecRockSoilType::sandy_soil:
    case ecRockSoilType::gravely_soil:
    case ecRockSoilType::sand_gravel:
        return layer->GetType();
    default:
        return ecRockSoilType::unknown;
    }
}

representive_ps::TResultColumn* TRepresentivePSCalcData::ResultColumn(int index) const
{
    if (quarn::IsNoValue(index))
        return nullptr;
    return dynamic_cast<representive_ps::TResultColumn*>(GetColumn(index));
}

// Brings one adopted value up to date and notifies the parent only if it moved. A missing result
// column counts as success, so that a row without an S result still goes on to its P result. False
// means that the calculation failed.
bool TRepresentivePSCalcData::UpdateResult(int index)
{
    representive_ps::TResultColumn* column = ResultColumn(index);
    if (!column)
        return true;
    // Read before EnsureCalculated, which may replace the value.
    const double before = FiniteNumberOf(column->GetValue());
    if (!column->EnsureCalculated(true))
        return false;
    if (!sameValue(before, FiniteNumberOf(column->GetValue())))
        NotifyParent(2);
    return true;
}

bool TRepresentivePSCalcData::UpdateSResult()
{
    return UpdateResult(sResultIndex_);
}

bool TRepresentivePSCalcData::UpdatePResult()
{
    return UpdateResult(pResultIndex_);
}

representive_ps::TResultColumn* TRepresentivePSCalcData::GetSResultColumn() const
{
    return ResultColumn(sResultIndex_);
}

representive_ps::TResultColumn* TRepresentivePSCalcData::GetPResultColumn() const
{
    return ResultColumn(pResultIndex_);
}

double TRepresentivePSCalcData::ResultValue(int index) const
{
    representive_ps::TResultColumn* column = ResultColumn(index);
    return column ? FiniteNumberOf(column->GetValue()) : quarn::NoValueDouble;
}

double TRepresentivePSCalcData::GetSResultValue() const
{
    return ResultValue(sResultIndex_);
}

double TRepresentivePSCalcData::GetPResultValue() const
{
    return ResultValue(pResultIndex_);
}

QString TRepresentivePSCalcData::GetSResultText() const
{
    representive_ps::TResultColumn* column = GetSResultColumn();
    return column ? column->GetValueText() : QString();
}

QString TRepresentivePSCalcData::GetPResultText() const
{
    representive_ps::TResultColumn* column = GetPResultColumn();
    return column ? column->GetValueText() : QString();
}

// Lays out the columns in a fixed order: S methods by number, S result, P methods, P result. With
// the PS log and "N値より" on, that is S log, "N値より", S result, P log, P result, so the result
// indexes become 2 and 4. A column found in "kept" is put back with its data; otherwise a new one
// is made.
void TRepresentivePSCalcData::BuildColumns(const TRepresentivePSCalcObject* settings, const TColumns& kept)
{
    int sSelection = quarn::NoValueInt;
    int pSelection = quarn::NoValueInt;
    // Keeps the first number offered, so the default adoption is the lowest-numbered method that
    // is on. With only "代表N値より" on, the S selection is 2, although its column is at position 0,
    // and the P selection stays empty.
    auto chose = [](int& selection, int number) {
        if (quarn::IsNoValue(selection))
            selection = number;
    };
    if (settings) {
        if (settings->GetCalcByPS()) {
            if (!TakeOverColumn(QStringLiteral("by_ps"), kSByPs, kept))
                AddColumn(std::make_shared<TByPSColumn>(this, kSByPs, ecPSType::s));
            chose(sSelection, 0);
        }
        if (settings->GetCalcByNValue2()) {
            if (!TakeOverColumn(QStringLiteral("by_n_value2"), QString(), kept))
                AddColumn(std::make_shared<TByNValueColumn2>(this, kByNValue2));
            chose(sSelection, 1);
        }
        if (settings->GetCalcByNValue()) {
            if (!TakeOverColumn(QStringLiteral("by_n_value"), QString(), kept))
                AddColumn(std::make_shared<TByNValueColumn>(this, kByNValue));
            chose(sSelection, 2);
        }
        if (settings->GetUserInput()) {
            if (!TakeOverColumn(QStringLiteral("by_user_ps"), kSUser, kept))
                AddColumn(std::make_shared<TByPSUserColumn>(this, kSUser, ecPSType::s));
            chose(sSelection, 3);
        }
    }
    // Taken before the column is added, when the count equals the position the new column will
    // get.
    sResultIndex_ = GetColumnCount();
    if (TakeOverColumn(QStringLiteral("result"), kSName, kept)) {
        if (auto* column = dynamic_cast<TBasicSelectColumn*>(GetColumn(sResultIndex_)))
            column->SetSelectedIndex(sSelection, false);
    } else {
        AddColumnAndSelect(std::make_shared<representive_ps::TResultColumn>(this, kSName, SWaveMethodNames(), -1),
                           sSelection);
    }
    if (settings) {
        if (settings->GetCalcByPS()) {
            if (!TakeOverColumn(QStringLiteral("by_ps"), kPByPs, kept))
                AddColumn(std::make_shared<TByPSColumn>(this, kPByPs, ecPSType::p));
            chose(pSelection, 0);
        }
        if (settings->GetUserInput()) {
            if (!TakeOverColumn(QStringLiteral("by_user_ps"), kPUser, kept))
                AddColumn(std::make_shared<TByPSUserColumn>(this, kPUser, ecPSType::p));
            chose(pSelection, 1);
        }
    }
    pResultIndex_ = GetColumnCount();
    if (TakeOverColumn(QStringLiteral("result"), kPName, kept)) {
        if (auto* column = dynamic_cast<TBasicSelectColumn*>(GetColumn(pResultIndex_)))
            column->SetSelectedIndex(pSelection, false);
    } else {
        AddColumnAndSelect(std::make_shared<representive_ps::TResultColumn>(this, kPName, PWaveMethodNames(), -1),
                           pSelection);
    }
}

// Fits the columns to changed flags without losing what the user entered in the methods that stay
// on. A method that is off is not kept, so its sources, rejections and comments go with its
// column. The result columns are not kept either, and the selection starts again at the first
// method that is on.
void TRepresentivePSCalcData::RebuildColumns(const TRepresentivePSCalcObject* settings)
{
    TColumns kept;
    if (settings) {
        if (settings->GetCalcByPS()) {
            KeepColumn(QStringLiteral("by_ps"), kept, kSByPs);
            KeepColumn(QStringLiteral("by_ps"), kept, kPByPs);
        }
        if (settings->GetCalcByNValue2())
            KeepColumn(QStringLiteral("by_n_value2"), kept, QString());
        if (settings->GetCalcByNValue())
            KeepColumn(QStringLiteral("by_n_value"), kept, QString());
        if (settings->GetUserInput()) {
            KeepColumn(QStringLiteral("by_user_ps"), kept, kSUser);
            KeepColumn(QStringLiteral("by_user_ps"), kept, kPUser);
        }
    }
    // The kept columns survive this because "kept" shares their ownership; collecting them after
    // the clearing would find nothing. The indexes are emptied along with the list they point
    // into.
    ClearColumns();
    sResultIndex_ = quarn::NoValueInt;
    pResultIndex_ = quarn::NoValueInt;
    BuildColumns(settings, kept);
}

// Puts the first kept column of the class, and of the name if one is given, at the end of the row.
// It is the same object, not a copy, so its data comes along. The name is needed for "by_ps" and
// "by_user_ps", where the S and P columns have the same class; an empty name matches on the class
// alone.
bool TRepresentivePSCalcData::TakeOverColumn(const QString& classKey, const QString& matchName, const TColumns& kept)
{
    for (const auto& column : kept) {
        if (!column || column->GetClassName() != classKey)
            continue;
        if (!matchName.isEmpty() && column->GetName() != matchName)
            continue;
        AddColumn(column);
        return true;
    }
    return false;
}

std::shared_ptr<TBasicColumn> TRepresentivePSCalcData::KeepColumn(const QString& classKey, TColumns& kept,
                                                                  const QString& name) const
{
    for (int i = 0; i < GetColumnCount(); ++i) {
        std::shared_ptr<TBasicColumn> column = GetSharedColumn(i);
        if (!column || column->GetClassName() != classKey)
            continue;
        if (!name.isEmpty() && column->GetName() != name)
            continue;
        // A column already kept is passed over, so a repeated call with the same class finds the
        // next one and BuildColumns cannot add one column twice.
        if (std::find(kept.begin(), kept.end(), column) != kept.end())
            continue;
        kept.push_back(column);
        return column;
    }
    return {};
}

TRepresentivePSCalcObject* TRepresentivePSCalcData::GetPSObject() const
{
    return dynamic_cast<TRepresentivePSCalcObject*>(GetParent());
}

// --- the data set ---------------------------------------------------------

TRepresentivePSCalcObject::TRepresentivePSCalcObject(TBasicCalc* parent)
    : TBasicSelectCalcObject(parent, QStringLiteral("representive_ps"), SheetName()),
      calcByPs_(QStringLiteral("calc_by_ps"), true), calcByNValue_(QStringLiteral("calc_by_n_value"), false),
      calcByNValue2_(QStringLiteral("calc_by_n_value2"), false), userInput_(QStringLiteral("user_input"), false),
      standard_(QStringLiteral("n_value_calc_compliant_standard"), ecCompliantStandard::road_bridge)
{
    // A provisional standard from the options, in force until SetGroup first attaches a data set
    // and takes over that one's standard.
    SetDefaultStandard(GetCurrentOptions().GetCompliantStandard());
}

TRepresentivePSCalcObject::TRepresentivePSCalcObject(TBasicCalc* parent, const TRepresentivePSCalcObject& source)
    : TBasicSelectCalcObject(parent, source), calcByPs_(source.calcByPs_), calcByNValue_(source.calcByNValue_),
      calcByNValue2_(source.calcByNValue2_), userInput_(source.userInput_), standard_(source.standard_)
{
    // The rows are copied one by one with this object as their parent. Sharing the source's rows
    // would send their notices to the wrong data set.
    rows_.reserve(source.rows_.size());
    for (const auto& row : source.rows_)
        rows_.push_back(std::make_shared<TRepresentivePSCalcData>(this, *row));
}

TRepresentivePSCalcObject::~TRepresentivePSCalcObject() = default;

bool TRepresentivePSCalcObject::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    bool result = true;
    if (TakeReferenceReport(kind, detail, result))
        return result;
    return TBasicCalcObject::OnChange(kind, detail, sender);
}

bool TRepresentivePSCalcObject::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    return RemoveRecordedRow(rows_, kind, detail, sender);
}

bool TRepresentivePSCalcObject::ReadXml(quarn::TXmlNode* element)
{
    // The method flags have to be read before the rows: each row below is constructed with this
    // object as its settings and lays out its columns by these flags.
    if (!element || !calcByPs_.Load(element, false) || !calcByNValue_.Load(element, false) ||
        !calcByNValue2_.Load(element, false) || !userInput_.Load(element, false))
        return false;
    if (!TBasicSelectCalcObject::ReadXml(element) || !standard_.Load(element, false))
        return false;
    rows_.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("calc_data"));
    if (!list)
        return true;
    TCalcManager* registry = GetCurrentCalcManager();
    int position = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->name != kRowTag)
            continue;
        // Counts row elements only, from 1, and counts damaged ones too. The number in the warning
        // is therefore the row's place in the stored list, even when an earlier row was dropped.
        ++position;
        auto row = std::make_shared<TRepresentivePSCalcData>(this, kRowTag, this);
        if (row->LoadElement(child)) {
            rows_.push_back(std::move(row));
            continue;
        }
        // One damaged row costs only itself: the data set and its other
        // rows are kept for the next save.
        if (registry) {
            QString groupName;
            if (group::TGroup* dataSet = GetGroup())
                groupName = dataSet->GetName();
            registry->AddLoadWarning(QStringLiteral("代表せん断速度のデータセット「%1」の%2行目を読み込めませんでした")
                                         .arg(groupName)
                                         .arg(position));
        }
    }
    return true;
}

bool TRepresentivePSCalcObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicSelectCalcObject::WriteXml(element))
        return false;
    if (!calcByPs_.Save(element) || !calcByNValue_.Save(element) || !calcByNValue2_.Save(element) ||
        !userInput_.Save(element) || !standard_.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("calc_data"));
    if (!list)
        return false;
    for (const auto& row : rows_)
        if (!row->Save(list))
            return false;
    return true;
}

// A temporary row without a parent or layer is built just to lay out the columns for the present
// flags, so the names follow the same order as in the real rows.
bool TRepresentivePSCalcObject::BuildColumnNames()
{
    TRepresentivePSCalcData row(nullptr, QString(), this);
    return row.ListColumnNames(*GetColumnNames());
}

TBasicCalcData* TRepresentivePSCalcObject::GetData(int index) const
{
    return GetRow(index);
}

TRepresentivePSCalcData* TRepresentivePSCalcObject::GetRow(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return nullptr;
    return rows_[static_cast<size_t>(index)].get();
}

// The pointer belongs to the row list and lasts only as long as the row does; removing a layer or
// rebuilding the rows can end it.
TRepresentivePSCalcData* TRepresentivePSCalcObject::FindPSDataByLayer(int32_t layerId) const
{
    for (const auto& row : rows_)
        if (row->IsLayer(layerId))
            return row.get();
    return nullptr;
}

std::shared_ptr<TBasicCalcObject> TRepresentivePSCalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TRepresentivePSCalcObject>(parent, *this);
}

// Only the step from no data set to a data set takes over the group's standard. A later move to
// another group keeps the standard in force, which the user may have chosen.
void TRepresentivePSCalcObject::SetGroup(int32_t groupId)
{
    const bool hadDataSet = GetGroup() != nullptr;
    TBasicSelectCalcObject::SetGroup(groupId);
    if (hadDataSet)
        return;
    if (group::TGroup* dataSet = GetGroup())
        SetDefaultStandard(dataSet->GetCompliantStandard());
}

// The layer comes first because collecting sources depends on it, and the calculation is repeated
// after collecting, as the one inside SetLayer ran without sources.
std::shared_ptr<TRepresentivePSCalcData> TRepresentivePSCalcObject::NewRow(int32_t layerId)
{
    auto row = std::make_shared<TRepresentivePSCalcData>(this, kRowTag, this);
    row->SetLayer(layerId);
    row->CollectSources();
    row->CalculateColumns(false);
    return row;
}

// Matches the rows to the layers the data set uses, in the order of the used positions. With rows
// for layers A and B and a data set now using B and C, B's row is kept with its entries, C gets a
// new row and A's row is dropped. Without a data set or a strata registry the rows are left
// untouched.
void TRepresentivePSCalcObject::RebuildDatas()
{
    group::TGroup* dataSet = GetGroup();
    if (!dataSet)
        return;
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    if (!strata)
        return;
    std::vector<int> positions;
    dataSet->GetUsedLayerIndexes(positions);
    TCollectScope scope(this);
    std::vector<std::shared_ptr<TRepresentivePSCalcData>> list;
    bool created = false;
    for (int position : positions) {
        if (position < 0 || position >= strata->GetLayerCount())
            continue;
        const int32_t layerId = strata->GetLayerIdAt(position);
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); });
        if (it != rows_.end()) {
            // Two positions may lead to the same row; it is listed once.
            if (std::find(list.begin(), list.end(), *it) != list.end())
                continue;
            (*it)->CollectSources();
            list.push_back(*it);
            continue;
        }
        list.push_back(NewRow(layerId));
        created = true;
    }
    // With nothing created, the new list holds distinct rows out of rows_, so an equal size means
    // the same rows and the present list can stay.
    if (!created && list.size() == rows_.size())
        return;
    rows_ = std::move(list);
}

void TRepresentivePSCalcObject::Recalculate()
{
    TCollectScope scope(this);
    // The loop runs over a copy, which shares ownership of the rows, so a change to rows_ during a
    // calculation can neither upset the loop nor destroy the row being calculated.
    const auto rows = rows_;
    for (const auto& row : rows) {
        row->CollectSources();
        row->CalculateColumns(true);
    }
}

// Returns whether an adopted value moved in some row. An empty site id is not filtered and so
// concerns the data set whatever sites it has; a given id must belong to it. Rows whose sources
// did not change are not recalculated.
bool TRepresentivePSCalcObject::OnSiteChanged(int, int32_t siteId)
{
    group::TGroup* dataSet = GetGroup();
    if (!dataSet)
        return false;
    if (!quarn::IsNoValue(siteId) && !dataSet->ContainsSite(siteId))
        return false;
    TCollectScope scope(this);
    bool changed = false;
    const auto rows = rows_;
    for (const auto& row : rows) {
        if (!row->CollectSources())
            continue;
        const double s = row->GetSResultValue();
        const double p = row->GetPResultValue();
        row->CalculateColumns(true);
        if (!sameValue(s, row->GetSResultValue()) || !sameValue(p, row->GetPResultValue()))
            changed = true;
    }
    return changed;
}

bool TRepresentivePSCalcObject::OnLayerChanged(int kind, int32_t layerId)
{
    // A removed layer takes its row with it. True tells the caller that the sheet changed.
    if (kind == 3) {
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); });
        if (it == rows_.end())
            return false;
        rows_.erase(it);
        return true;
    }
    // A new layer: the list is made again in the registry's order, with the existing rows reused
    // and a new row for a layer that has none. Nothing is done if the layer already has a row.
    if (kind == 1) {
        if (std::any_of(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); }))
            return false;
        TDataManager* document = GetCurrentDataManager();
        TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
        if (!strata)
            return false;
        TCollectScope scope(this);
        std::vector<std::shared_ptr<TRepresentivePSCalcData>> list;
        bool created = false;
        for (int i = 0; i < strata->GetLayerCount(); ++i) {
            const int32_t id = strata->GetLayerIdAt(i);
            auto it = std::find_if(rows_.begin(), rows_.end(), [id](const auto& row) { return row->IsLayer(id); });
            if (it != rows_.end()) {
                list.push_back(*it);
                continue;
            }
            list.push_back(NewRow(id));
            created = true;
        }
        if (!created && list.size() == rows_.size())
            return false;
        rows_ = std::move(list);
        return created;
    }
    if (kind == 2) {
        // The layer's class reaches the rows only through the N-value
        // methods.
        if (!GetCalcByNValue() && !GetCalcByNValue2())
            return false;
        TCollectScope scope(this);
        bool changed = false;
        const auto rows = rows_;
        // Each row is asked, also after one has reported a change, because asking is what
        // recalculates it.
        for (const auto& row : rows)
            if (row->OnLayerChanged(kind, layerId))
                changed = true;
        return changed;
    }
    return TBasicSelectCalcObject::OnLayerChanged(kind, layerId);
}

// Mind the order of the two N-value flags: calcByNValue stands for "代表N値より" (method number 2) and
// calcByNValue2 for "N値より" (number 1), so the arguments do not follow the method numbers.
void TRepresentivePSCalcObject::SetMethods(bool calcByPs, bool calcByNValue, bool calcByNValue2, bool userInput)
{
    if (calcByPs == GetCalcByPS() && calcByNValue == GetCalcByNValue() && calcByNValue2 == GetCalcByNValue2() &&
        userInput == GetUserInput())
        return;
    representive_n_value::TChangeScope announce(GetParent());
    // The flags are assigned before the rows are rebuilt, since RebuildColumns reads them back
    // from this object. Recalculate has to come last, because newly added columns have no sources
    // yet.
    calcByPs_ = calcByPs;
    calcByNValue_ = calcByNValue;
    calcByNValue2_ = calcByNValue2;
    userInput_ = userInput;
    markDocumentModified();
    for (const auto& row : rows_)
        row->RebuildColumns(this);
    Recalculate();
}

void TRepresentivePSCalcObject::ApplySettingsFrom(const TRepresentivePSCalcObject& other)
{
    if (&other == this)
        return;
    // One announcement for the standard and the flags together.
    representive_n_value::TChangeScope announce(GetParent());
    ChangeNValueCalcCompliantStandard(other.GetNValueCalcCompliantStandard());
    SetMethods(other.GetCalcByPS(), other.GetCalcByNValue(), other.GetCalcByNValue2(), other.GetUserInput());
}

// Only stores the standard and marks the document. The rows keep their present values until a
// recalculation; ChangeNValueCalcCompliantStandard is the one that also recalculates and
// announces.
void TRepresentivePSCalcObject::SetNValueCalcCompliantStandard(ecCompliantStandard standard)
{
    if (standard == GetNValueCalcCompliantStandard())
        return;
    standard_ = standard;
    markDocumentModified();
}

bool TRepresentivePSCalcObject::ChangeNValueCalcCompliantStandard(ecCompliantStandard standard)
{
    if (standard == GetNValueCalcCompliantStandard())
        return false;
    representive_n_value::TChangeScope announce(GetParent());
    standard_ = standard;
    markDocumentModified();
    Recalculate();
    return true;
}

// Narrows any standard to the two offered as a default: construction stays, everything else
// becomes road_bridge. The document is not marked modified, as this is a default and not an edit.
void TRepresentivePSCalcObject::SetDefaultStandard(ecCompliantStandard standard)
{
    standard_ = standard == ecCompliantStandard::construction ? ecCompliantStandard::construction
                                                              : ecCompliantStandard::road_bridge;
}

// Looks a method up by its text as it stands in the S-wave list. A text outside the list counts as
// switched off.
bool TRepresentivePSCalcObject::IsSWaveMethodEnabled(const QString& name) const
{
    if (name == kSByPs)
        return GetCalcByPS();
    if (name == kByNValue)
        return GetCalcByNValue();
    if (name == kByNValue2)
        return GetCalcByNValue2();
    if (name == kSUser)
        return GetUserInput();
    return false;
}

bool TRepresentivePSCalcObject::IsPWaveMethodEnabled(const QString& name) const
{
    if (name == kPByPs)
        return GetCalcByPS();
    if (name == kPUser)
        return GetUserInput();
    return false;
}

QStringList TRepresentivePSCalcObject::EnabledMethods(bool sWave) const
{
    QStringList enabled;
    const auto& table = sWave ? SWaveMethodNames() : PWaveMethodNames();
    for (const QString& name : *table)
        if (sWave ? IsSWaveMethodEnabled(name) : IsPWaveMethodEnabled(name))
            enabled.append(name);
    return enabled;
}

// Appends one wave's lines to the captions: the methods that are on, the selection, the adopted
// value and the remark. "enabled" and "lines" start afresh, but "captions" is not cleared, so a
// table can follow others; with 5 captions already present, firstLine is 5.
bool TRepresentivePSCalcObject::MakeTable(const QStringList& methods, bool sWave, QStringList& enabled,
                                          QStringList& captions, std::vector<int>& lines, int& firstLine,
                                          int& adoptedLine) const
{
    enabled.clear();
    lines.clear();
    firstLine = static_cast<int>(captions.size());
    for (const QString& method : methods) {
        if (sWave ? IsSWaveMethodEnabled(method) : IsPWaveMethodEnabled(method)) {
            enabled.append(method);
            TSelectCalcObject::AddMethodLine(captions, lines, method);
        } else {
            // A method that is off gets no caption, but -1 holds its place, so that the entries of
            // "lines" stay aligned with the method numbers.
            lines.push_back(-1);
        }
    }
    // With fewer than two methods on there is nothing to choose between, so the selection line is
    // left out and marked -1 in the same way.
    if (enabled.size() < 2)
        lines.push_back(-1);
    else
        TSelectCalcObject::AddMethodLine(captions, lines, QStringLiteral("選択"));
    adoptedLine = static_cast<int>(captions.size());
    TSelectCalcObject::AddMethodLine(captions, lines, QStringLiteral("採用値"));
    TSelectCalcObject::AddMethodLine(captions, lines, QStringLiteral("備考"));
    return true;
}

bool TRepresentivePSCalcObject::MakeSWaveTable(QStringList& enabled, QStringList& captions, std::vector<int>& lines,
                                               int& firstLine, int& adoptedLine) const
{
    return MakeTable(*SWaveMethodNames(), true, enabled, captions, lines, firstLine, adoptedLine);
}

bool TRepresentivePSCalcObject::MakePWaveTable(QStringList& enabled, QStringList& captions, std::vector<int>& lines,
                                               int& firstLine, int& adoptedLine) const
{
    return MakeTable(*PWaveMethodNames(), false, enabled, captions, lines, firstLine, adoptedLine);
}

// The number counts the captions of the table as now shown, without the methods that are off; it
// is not a method number. Outside the table the text is empty.
QString TRepresentivePSCalcObject::GetSWaveHeader(int number) const
{
    QStringList enabled;
    QStringList captions;
    std::vector<int> lines;
    int first = 0;
    int adopted = 0;
    MakeSWaveTable(enabled, captions, lines, first, adopted);
    return number >= 0 && number < captions.size() ? captions.at(number) : QString();
}

QString TRepresentivePSCalcObject::GetPWaveHeader(int number) const
{
    QStringList enabled;
    QStringList captions;
    std::vector<int> lines;
    int first = 0;
    int adopted = 0;
    MakePWaveTable(enabled, captions, lines, first, adopted);
    return number >= 0 && number < captions.size() ? captions.at(number) : QString();
}

// Turns the place among the methods that are on into the method number. With only "N値より" and
// direct input on, 0 gives 1, 1 gives 3 and 2 gives -1. A negative place gives -1 too.
int TRepresentivePSCalcObject::GetSWaveMethodPosition(int k) const
{
    int seen = 0;
    const QStringList& table = *SWaveMethodNames();
    for (int i = 0; i < table.size(); ++i) {
        if (!IsSWaveMethodEnabled(table.at(i)))
            continue;
        if (seen == k)
            return i;
        ++seen;
    }
    return -1;
}

// The same conversion over the two P-wave methods: with only direct input on, place 0 gives method
// number 1.
int TRepresentivePSCalcObject::GetPWaveMethodPosition(int k) const
{
    int seen = 0;
    const QStringList& table = *PWaveMethodNames();
    for (int i = 0; i < table.size(); ++i) {
        if (!IsPWaveMethodEnabled(table.at(i)))
            continue;
        if (seen == k)
            return i;
        ++seen;
    }
    return -1;
}

// --- the sheet ------------------------------------------------------------

namespace {

const TCalcReactions& reactions()
{
    // "代表N値" too: both N-value methods read the representative N.
    static const TCalcReactions table{
        .details = {{2, true, true, nullptr}, {6, false, false, u"group"}, {7, false, false, u"site"},
                    {8, false, true, nullptr}},
        .listened = {QStringLiteral("標準貫入試験"), QStringLiteral("PS検層"), QStringLiteral("代表N値"),
                     QStringLiteral("layer")},
        .windowAfterListened = true,
    };
    return table;
}

} // namespace

TRepresentivePSCalc::TRepresentivePSCalc()
    : TCalcSheetOf(QStringLiteral("representive_ps"), SheetName(), SheetName(), QStringLiteral("m/sec"), 5, reactions(),
                   quarn::ecAccuracy::sig_degit_2)
{
}

// The sheet keeps its data sets by their base type; the cast gives null if the object found is of
// another class, so callers have to check.
TRepresentivePSCalcObject* TRepresentivePSCalc::GetPSObject(int index) const
{
    return dynamic_cast<TRepresentivePSCalcObject*>(GetObject(index));
}

TRepresentivePSCalcObject* TRepresentivePSCalc::FindPSObjectByGroup(int32_t groupId) const
{
    return dynamic_cast<TRepresentivePSCalcObject*>(FindObjectByGroup(groupId));
}

std::shared_ptr<TBasicCalc> CreateRepresentivePSCalc()
{
    return std::make_shared<TRepresentivePSCalc>();
}

} // namespace calc
