/*
 * Builds, stores and searches the tables that turn an N value into a unit weight. A set holds data
 * sets, a data set holds tables and a table holds ranges; reading, saving and lookup go down these
 * levels in turn. The built-in numbers arrive through BuildDefaults, or on demand through
 * GetOrAddData and GetOrAddList, and both ways end in AddList. Standard and soil type together
 * choose the numbers, so a data set must know its standard before tables are added to it. A lookup
 * that finds nothing gives the no-value integer, not an error.
 */
#include "calc/Nvaluetouvw.h"

#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "values/Numeric.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace calc {

using by_table::ecCalcMethod;

namespace {

// These texts are element names in stored data. LoadList passes over a child with any other name
// without an error, so a changed item key would make existing tables read as empty.
const QString kRangeKey = QStringLiteral("n_value_range");
const QString kListKey = QStringLiteral("n_value_to_uvw");
const QString kDataKey = QStringLiteral("n_value_to_uvw_data");
const QString kObjectKey = QStringLiteral("n_value_to_uvw_object");

// Reads every child of itemName under the list element listName into a
// fresh item appended to list; a missing list element is an empty list.
template <typename T>
bool LoadList(quarn::TXmlNode* element, const QString& listName, const QString& itemName, std::vector<T>& list)
{
    quarn::TXmlNode* node = element->FindChild(listName);
    if (!node)
        return true;
    for (int i = 0; i < node->GetCount(); ++i) {
        quarn::TXmlNode* child = node->GetChild(i);
        if (child->name != itemName)
            continue;
        T item;
        // One damaged item fails the whole list, and each LoadBody passes the failure upwards. The
        // items read before it stay in the list, so an object whose load failed holds partial
        // data.
        if (!item.LoadNode(child))
            return false;
        list.push_back(std::move(item));
    }
    return true;
}

template <typename T> bool SaveList(quarn::TXmlNode* element, const QString& listName, std::vector<T>& list)
{
    // The list element is written for an empty list too; read back, it gives the same result as a
    // missing one.
    quarn::TXmlNode* node = element->AddChild(listName);
    if (!node)
        return false;
    for (T& item : list)
        if (!item.Save(node))
            return false;
    return true;
}

} // namespace

// --- one range ---------------------------------------------------------------

TNValueRangeUvw::TNValueRangeUvw()
    : TBasicObjectParam(kRangeKey), isLooseStandard_(QStringLiteral("is_loose_standard"), false),
      isDenseStandard_(QStringLiteral("is_dense_standard"), false), over_(QStringLiteral("over"), quarn::NoValueInt),
      unitVolumeWeight_(QStringLiteral("unit_volume_weight"), quarn::NoValueInt)
{
}

TNValueRangeUvw::TNValueRangeUvw(int32_t over, int32_t unitVolumeWeight, bool loose, bool dense) : TNValueRangeUvw()
{
    // The delegated constructor has already given the parameters their keys, so only the values
    // are set here.
    over_ = over;
    unitVolumeWeight_ = unitVolumeWeight;
    isLooseStandard_ = loose;
    isDenseStandard_ = dense;
}

namespace {

// An empty text is no value; a text that is no whole 32-bit number is a
// damaged range (a bound or weight made up from it would be a wrong number).
bool LoadWholeNumber(quarn::TXmlNode* element, quarn::param::TParam<int32_t>& param)
{
    quarn::TXmlNode* child = element->FindChild(param.GetKey());
    // A missing element leaves the parameter as it was: for the fresh items LoadList makes, that
    // is the no-value integer from the constructor.
    if (!child)
        return true;
    const QString text = child->text.trimmed();
    if (text.isEmpty()) {
        param = quarn::NoValueInt;
        return true;
    }
    bool ok = false;
    // Parsed as 64 bits so that a number too large for the field is noticed instead of wrapped:
    // 2147483648 parses but lies above INT32_MAX and is refused, while 12.5 fails the parse
    // itself.
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < INT32_MIN || value > INT32_MAX)
        return false;
    param = static_cast<int32_t>(value);
    return true;
}

} // namespace

bool TNValueRangeUvw::LoadBody(quarn::TXmlNode* element)
{
    return isLooseStandard_.Load(element, false) && isDenseStandard_.Load(element, false) &&
           LoadWholeNumber(element, over_) && LoadWholeNumber(element, unitVolumeWeight_);
}

bool TNValueRangeUvw::SaveBody(quarn::TXmlNode* element)
{
    return isLooseStandard_.Save(element) && isDenseStandard_.Save(element) && over_.Save(element) &&
           unitVolumeWeight_.Save(element);
}

// --- one table ---------------------------------------------------------------

TNValueToUvw::TNValueToUvw()
    : TBasicObjectParam(kListKey), aName_(QStringLiteral("a_name"), QString()),
      soilType_(QStringLiteral("soil_type"), ecRockSoilType::unknown)
{
}

bool TNValueToUvw::LoadBody(quarn::TXmlNode* element)
{
    // Cleared first because LoadList appends: a second load replaces the ranges instead of adding
    // to them.
    ranges_.clear();
    if (!aName_.Load(element, false) || !soilType_.Load(element, false))
        return false;
    return LoadList(element, QStringLiteral("ranges"), kRangeKey, ranges_);
}

bool TNValueToUvw::SaveBody(quarn::TXmlNode* element)
{
    return aName_.Save(element) && soilType_.Save(element) && SaveList(element, QStringLiteral("ranges"), ranges_);
}

void TNValueToUvw::SetSoilType(ecRockSoilType type)
{
    soilType_ = type;
    const QString name = RockSoilTypeTableName(type);
    // A type without a table name leaves the present name standing instead of blanking it.
    if (!name.isEmpty())
        aName_ = name;
}

void TNValueToUvw::RemoveRange(int index)
{
    if (index >= 0 && index < RangeCount())
        ranges_.erase(ranges_.begin() + index);
}

int32_t TNValueToUvw::GetUnitWeight(double n) const
{
    if (quarn::IsNoValueDouble(n))
        return quarn::NoValueInt;
    // The bounds must ascend, since a smaller bound after a larger one is never reached. With the
    // cray ranges of by_construction (bounds 2, 4, 8, 15, 30, 50 and weights 13 to 18), N 4 fails
    // 2 > 4 and 4 > 4, meets 8 and gives 15; N 3.9 gives 14, and N 50 finds no range. Comparing as
    // double keeps the fraction of N.
    for (const TNValueRangeUvw& range : ranges_)
        if (static_cast<double>(range.GetOver()) > n)
            return range.GetUnitVolumeWeight();
    return quarn::NoValueInt;
}

void TNValueToUvw::FillRanges(const int32_t* bounds, int count, int32_t first, int32_t last, int32_t loose,
                              int32_t dense)
{
    ranges_.clear();
    for (int k = 0; k < count; ++k) {
        // Weights rise by one per bound, so this suits only tables without repeated or skipped
        // weights. Sand by_construction (first 15, last 18, loose 16, dense 18) becomes 15 below
        // 4, 16 below 10 flagged loose, 17 below 30, and 18 below 50 flagged dense.
        const int32_t weight = first + k;
        // Whichever runs out first, bounds or weights, ends the table; in the calls below both run
        // out together.
        if (weight > last)
            break;
        ranges_.emplace_back(bounds[k], weight, !quarn::IsNoValue(loose) && weight == loose,
                             !quarn::IsNoValue(dense) && weight == dense);
    }
}

void TNValueToUvw::AddPairs(const int32_t* bounds, const int32_t* weights, int count)
{
    // Serves tables whose weights repeat or jump, and sets no loose or dense flag. It appends
    // without clearing, so the ranges must be empty beforehand, as SetStandardRanges leaves them.
    for (int k = 0; k < count; ++k)
        ranges_.emplace_back(bounds[k], weights[k]);
}

namespace {

// The count passed along with an array must not exceed its length, which FillRanges and AddPairs
// cannot see. The last bound also limits the lookup: with kRailSand an N of 60 still finds a
// weight, with a list ending at 50 it does not.
constexpr int32_t kFine6[] = {2, 4, 8, 15, 30, 50};
constexpr int32_t kCoarse4[] = {4, 10, 30, 50};
constexpr int32_t kLoam5[] = {2, 4, 8, 15, 30};
constexpr int32_t kRailFine[] = {4, 10, 15, 20, 30, 50};
constexpr int32_t kRailSand[] = {10, 30, 50, 300};
constexpr int32_t kNone = quarn::NoValueInt;

} // namespace

// The common kanto loam and organic soil tables of several standards.
static bool FillCommonSoil(TNValueToUvw& table)
{
    // Reached from the default case of the standards' own switches. The result tells whether the
    // type was one of these two; for another type the ranges stay untouched.
    switch (table.GetSoilType()) {
    case ecRockSoilType::kanto_loam:
        table.FillRanges(kLoam5, 5, 12, 16, 12, 14);
        return true;
    case ecRockSoilType::organic_soil:
        table.FillRanges(kLoam5, 5, 9, 13, 9, 12);
        return true;
    default:
        return false;
    }
}

void TNValueToUvw::SetRangesByConstruction()
{
    switch (GetSoilType()) {
    case ecRockSoilType::cray:
        FillRanges(kFine6, 6, 13, 18, 13, 15);
        break;
    case ecRockSoilType::silt:
        FillRanges(kFine6, 6, 14, 19, 14, 16);
        break;
    case ecRockSoilType::sand:
        FillRanges(kCoarse4, 4, 15, 18, 16, 18);
        break;
    case ecRockSoilType::gravel:
        FillRanges(kCoarse4, 4, 17, 20, 18, 20);
        break;
    default:
        FillCommonSoil(*this);
        break;
    }
}

void TNValueToUvw::SetRangesByRoadStandard()
{
    switch (GetSoilType()) {
    case ecRockSoilType::fine_soil:
        FillRanges(kFine6, 6, 14, 19, 14, 18);
        break;
    case ecRockSoilType::sandy_soil:
        FillRanges(kCoarse4, 4, 17, 20, 17, 19);
        break;
    case ecRockSoilType::sand_and_gravel:
        FillRanges(kCoarse4, 4, 17, 20, 18, 20);
        break;
    default:
        FillCommonSoil(*this);
        break;
    }
}

void TNValueToUvw::SetRangesByRoadEarthworkSoft()
{
    // Only this type departs from the road standard. It has a loose weight, 15, but no dense one,
    // so kNone is passed and no range is flagged dense.
    if (GetSoilType() == ecRockSoilType::volcanic_fine_soil)
        FillRanges(kFine6, 6, 13, 18, 15, kNone);
    else
        SetRangesByRoadStandard();
}

void TNValueToUvw::SetRangesByRailroadSoil()
{
    // The weight is 17 for both bounds 20 and 30 and then jumps to 19, which the steady steps of
    // FillRanges cannot give; hence the pairs.
    static constexpr int32_t fine[] = {14, 15, 16, 17, 17, 19};
    switch (GetSoilType()) {
    case ecRockSoilType::fine_soil:
        AddPairs(kRailFine, fine, 6);
        break;
    case ecRockSoilType::sandy_soil:
        FillRanges(kRailSand, 4, 17, 20, kNone, kNone);
        break;
    default:
        FillCommonSoil(*this);
        break;
    }
}

void TNValueToUvw::SetRangesByRailroadBaseA()
{
    static constexpr int32_t fineBounds[] = {10, 50};
    static constexpr int32_t fine[] = {16, 16};
    static constexpr int32_t sand[] = {18, 18, 18, 19};
    switch (GetSoilType()) {
    case ecRockSoilType::fine_soil:
        AddPairs(fineBounds, fine, 2);
        break;
    case ecRockSoilType::sandy_soil:
        AddPairs(kRailSand, sand, 4);
        break;
    // Kanto loam and organic soil have no ranges under this standard, so FillCommonSoil is not
    // called and a table of such a type finds no weight.
    default:
        break;
    }
}

void TNValueToUvw::SetRangesByRailroadBaseB()
{
    // Paired with kRailFine by position: N 12 first meets bound 15, the third, and gives the third
    // weight, 16.
    static constexpr int32_t fine[] = {15, 16, 16, 17, 18, 19};
    static constexpr int32_t sand[] = {17, 18, 18, 19};
    switch (GetSoilType()) {
    case ecRockSoilType::fine_soil:
        AddPairs(kRailFine, fine, 6);
        break;
    case ecRockSoilType::sandy_soil:
        AddPairs(kRailSand, sand, 4);
        break;
    default:
        FillCommonSoil(*this);
        break;
    }
}

void TNValueToUvw::SetStandardRanges(ecCalcMethod method)
{
    // Needed because AddPairs appends and some branches add nothing: a standard or type without
    // built-in ranges must not keep the former ones.
    ranges_.clear();
    switch (method) {
    case ecCalcMethod::by_construction:
        SetRangesByConstruction();
        break;
    case ecCalcMethod::by_road_bridge_common:
    case ecCalcMethod::by_road_earthwork_wall_a:
    case ecCalcMethod::by_road_earthwork_embank_a:
        SetRangesByRoadStandard();
        break;
    case ecCalcMethod::by_road_earthwork_soft:
        SetRangesByRoadEarthworkSoft();
        break;
    case ecCalcMethod::by_railroad_soil:
        SetRangesByRailroadSoil();
        break;
    case ecCalcMethod::by_railroad_base_a:
        SetRangesByRailroadBaseA();
        break;
    case ecCalcMethod::by_railroad_base_b:
        SetRangesByRailroadBaseB();
        break;
    default:
        break;
    }
}

// --- the tables of one standard ---------------------------------------------

TNValueToUvwData::TNValueToUvwData()
    : TBasicObjectParam(kDataKey), calcMethod_(QStringLiteral("calc_method"), ecCalcMethod::undefined)
{
}

bool TNValueToUvwData::LoadBody(quarn::TXmlNode* element)
{
    lists_.clear();
    if (!calcMethod_.Load(element, false))
        return false;
    return LoadList(element, QStringLiteral("lists"), kListKey, lists_);
}

bool TNValueToUvwData::SaveBody(quarn::TXmlNode* element)
{
    return calcMethod_.Save(element) && SaveList(element, QStringLiteral("lists"), lists_);
}

void TNValueToUvwData::SetCalcMethod(ecCalcMethod method)
{
    // Tables filled for the former standard would otherwise be stored under the new one.
    lists_.clear();
    calcMethod_ = method;
}

void TNValueToUvwData::RemoveList(int index)
{
    if (index >= 0 && index < ListCount())
        lists_.erase(lists_.begin() + index);
}

bool TNValueToUvwData::AddList(ecRockSoilType type)
{
    TNValueToUvw table;
    // The type comes before the ranges because SetStandardRanges chooses by the type already set.
    // A table of the same type is not looked for; with two of them, FindList and GetOrAddList give
    // the first.
    table.SetSoilType(type);
    table.SetStandardRanges(GetCalcMethod());
    lists_.push_back(std::move(table));
    return true;
}

bool TNValueToUvwData::AddCommonSoilLists()
{
    return AddList(ecRockSoilType::kanto_loam) && AddList(ecRockSoilType::organic_soil);
}

bool TNValueToUvwData::BuildListsByConstruction()
{
    // AddList returns true each time, so the && chains here and below run to their end; their
    // order is the order of the tables in the list.
    return AddList(ecRockSoilType::gravel) && AddList(ecRockSoilType::sand) && AddList(ecRockSoilType::silt) &&
           AddList(ecRockSoilType::cray) && AddCommonSoilLists();
}

bool TNValueToUvwData::BuildListsByRoadBridgeCommon()
{
    return AddList(ecRockSoilType::sand_and_gravel) && AddList(ecRockSoilType::sandy_soil) &&
           AddList(ecRockSoilType::fine_soil) && AddCommonSoilLists();
}

bool TNValueToUvwData::BuildListsByRoadEarthworkWallA()
{
    return BuildListsByRoadBridgeCommon();
}

bool TNValueToUvwData::BuildListsByRoadEarthworkEmbankA()
{
    return BuildListsByRoadBridgeCommon();
}

bool TNValueToUvwData::BuildListsByRoadEarthworkEmbankB()
{
    // Adds nothing, so BuildDefaultLists leaves this standard with an empty list.
    return false;
}

bool TNValueToUvwData::BuildListsByRoadEarthworkSoft()
{
    return AddList(ecRockSoilType::sand_and_gravel) && AddList(ecRockSoilType::sandy_soil) &&
           AddList(ecRockSoilType::fine_soil) && AddList(ecRockSoilType::volcanic_fine_soil) && AddCommonSoilLists();
}

bool TNValueToUvwData::BuildListsByNexco1Earthwork()
{
    return false;
}

bool TNValueToUvwData::BuildListsByGroundMaterialBook()
{
    return false;
}

bool TNValueToUvwData::BuildListsByRailroadSoil()
{
    return AddList(ecRockSoilType::sandy_soil) && AddList(ecRockSoilType::fine_soil) && AddCommonSoilLists();
}

bool TNValueToUvwData::BuildListsByRailroadBaseA()
{
    return AddList(ecRockSoilType::sandy_soil) && AddList(ecRockSoilType::fine_soil);
}

bool TNValueToUvwData::BuildListsByRailroadBaseB()
{
    // Kanto loam and organic soil are not among the default tables, but GetOrAddList can add them,
    // and SetRangesByRailroadBaseB then fills their ranges.
    return AddList(ecRockSoilType::sandy_soil) && AddList(ecRockSoilType::fine_soil);
}

bool TNValueToUvwData::BuildListsByOtherStandard()
{
    // GetOrAddData accepts this standard all the same: its data set exists but starts without
    // tables, and a table added later starts without ranges.
    return false;
}

void TNValueToUvwData::BuildDefaultLists()
{
    lists_.clear();
    switch (GetCalcMethod()) {
    case ecCalcMethod::by_construction:
        BuildListsByConstruction();
        break;
    case ecCalcMethod::by_road_bridge_common:
        BuildListsByRoadBridgeCommon();
        break;
    case ecCalcMethod::by_road_earthwork_wall_a:
        BuildListsByRoadEarthworkWallA();
        break;
    case ecCalcMethod::by_road_earthwork_embank_a:
        BuildListsByRoadEarthworkEmbankA();
        break;
    case ecCalcMethod::by_road_earthwork_embank_b:
        BuildListsByRoadEarthworkEmbankB();
        break;
    case ecCalcMethod::by_road_earthwork_soft:
        BuildListsByRoadEarthworkSoft();
        break;
    case ecCalcMethod::by_nexco_1_earthwork:
        BuildListsByNexco1Earthwork();
        break;
    case ecCalcMethod::by_ground_material_book:
        BuildListsByGroundMaterialBook();
        break;
    case ecCalcMethod::by_railroad_soil:
        BuildListsByRailroadSoil();
        break;
    case ecCalcMethod::by_railroad_base_a:
        BuildListsByRailroadBaseA();
        break;
    case ecCalcMethod::by_railroad_base_b:
        BuildListsByRailroadBaseB();
        break;
    case ecCalcMethod::by_other_standard:
        BuildListsByOtherStandard();
        break;
    default:
        break;
    }
}

TNValueToUvw& TNValueToUvwData::GetOrAddList(ecRockSoilType type)
{
    auto it = std::find_if(lists_.begin(), lists_.end(), [type](const auto& t) { return t.GetSoilType() == type; });
    if (it != lists_.end())
        return *it;
    // AddList appends, so back() is the new table. The vector may move as it grows, which ends
    // references handed out by earlier calls.
    AddList(type);
    return lists_.back();
}

const TNValueToUvw* TNValueToUvwData::FindList(ecRockSoilType type) const
{
    auto it = std::find_if(lists_.begin(), lists_.end(), [type](const auto& t) { return t.GetSoilType() == type; });
    return it == lists_.end() ? nullptr : &*it;
}

int32_t TNValueToUvwData::GetUnitWeight(ecRockSoilType type, double n) const
{
    if (quarn::IsNoValueDouble(n))
        return quarn::NoValueInt;
    const TNValueToUvw* table = FindList(type);
    return table ? table->GetUnitWeight(n) : quarn::NoValueInt;
}

// --- the whole set -----------------------------------------------------------

TNValueToUvwObject::TNValueToUvwObject() : TBasicObjectParam(kObjectKey) {}

bool TNValueToUvwObject::LoadBody(quarn::TXmlNode* element)
{
    datas_.clear();
    return LoadList(element, QStringLiteral("datas"), kDataKey, datas_);
}

bool TNValueToUvwObject::SaveBody(quarn::TXmlNode* element)
{
    return SaveList(element, QStringLiteral("datas"), datas_);
}

void TNValueToUvwObject::BuildDefaults()
{
    datas_.clear();
    // The wall_a and embank_a standards are left out because TableStandardOf sends them to the
    // by_road_bridge_common data set; sets of their own would not be found.
    for (ecCalcMethod method :
         {ecCalcMethod::by_construction, ecCalcMethod::by_road_bridge_common, ecCalcMethod::by_road_earthwork_soft,
          ecCalcMethod::by_railroad_soil, ecCalcMethod::by_railroad_base_a, ecCalcMethod::by_railroad_base_b}) {
        TNValueToUvwData data;
        // Must precede BuildDefaultLists, which switches on the standard stored here.
        data.SetCalcMethod(method);
        data.BuildDefaultLists();
        datas_.push_back(std::move(data));
    }
}

namespace {

// The standard whose data set holds a standard's tables; undefined for a
// standard without tables.
ecCalcMethod TableStandardOf(ecCalcMethod method)
{
    // by_other_standard passes as itself although it has no built-in tables, while
    // by_road_earthwork_embank_b, by_nexco_1_earthwork and by_ground_material_book fall to
    // undefined.
    switch (method) {
    case ecCalcMethod::by_road_earthwork_wall_a:
    case ecCalcMethod::by_road_earthwork_embank_a:
        return ecCalcMethod::by_road_bridge_common;
    case ecCalcMethod::by_construction:
    case ecCalcMethod::by_road_bridge_common:
    case ecCalcMethod::by_road_earthwork_soft:
    case ecCalcMethod::by_railroad_soil:
    case ecCalcMethod::by_railroad_base_a:
    case ecCalcMethod::by_railroad_base_b:
    case ecCalcMethod::by_other_standard:
        return method;
    default:
        return ecCalcMethod::undefined;
    }
}

} // namespace

TNValueToUvwData& TNValueToUvwObject::GetOrAddData(ecCalcMethod method)
{
    const ecCalcMethod standard = TableStandardOf(method);
    // Checked before the search, since undefined would match a data set whose standard was never
    // set. The thrown value is a plain bool, so a handler for std::exception does not catch it.
    if (standard == ecCalcMethod::undefined)
        throw false;
    auto it =
        std::find_if(datas_.begin(), datas_.end(), [standard](const auto& d) { return d.GetCalcMethod() == standard; });
    if (it != datas_.end())
        return *it;
    TNValueToUvwData data;
    // Stored under the shared standard, not the one asked for: after a call with
    // by_road_earthwork_wall_a, the result's GetCalcMethod gives by_road_bridge_common.
    data.SetCalcMethod(standard);
    data.BuildDefaultLists();
    datas_.push_back(std::move(data));
    return datas_.back();
}

const TNValueToUvwData* TNValueToUvwObject::FindData(ecCalcMethod method) const
{
    const ecCalcMethod standard = TableStandardOf(method);
    if (standard == ecCalcMethod::undefined)
        return nullptr;
    auto it =
        std::find_if(datas_.begin(), datas_.end(), [standard](const auto& d) { return d.GetCalcMethod() == standard; });
    return it == datas_.end() ? nullptr : &*it;
}

bool TNValueToUvwObject::LoadFromFile(const QString& path)
{
    quarn::TXmlData document;
    if (!quarn::LoadXmlFromFile(path, document, 0))
        return false;
    // A file without a set is no table file: the user's tables stay.
    if (!document.GetRoot()->FindChild(kObjectKey))
        return false;
    // Read into a second object because LoadBody clears the list before reading: a file damaged
    // halfway would otherwise cost the present tables.
    TNValueToUvwObject read;
    if (!read.Load(document.GetRoot(), true))
        return false;
    *this = read;
    return true;
}

bool TNValueToUvwObject::SaveToFile(const QString& path)
{
    quarn::TXmlData document;
    if (!Save(document.GetRoot()))
        return false;
    // A fresh document has no encoding of its own: table files are UTF-8.
    return quarn::SaveXmlToFile(path, document, 3, true);
}

bool TNValueToUvwObject::operator==(const TNValueToUvwObject& other) const
{
    // Equal means equal as stored: both sets are written out and the texts compared, so names,
    // flags and the order of tables and ranges count too. Save is not const, hence the casts. If
    // either set cannot be written the answer is false, even for a set compared with itself.
    quarn::TXmlData a;
    quarn::TXmlData b;
    if (!const_cast<TNValueToUvwObject*>(this)->Save(a.GetRoot()) ||
        !const_cast<TNValueToUvwObject&>(other).Save(b.GetRoot()))
        return false;
    QString ta;
    QString tb;
    a.Serialize(ta, QString(), true);
    b.Serialize(tb, QString(), true);
    return ta == tb;
}

} // namespace calc
