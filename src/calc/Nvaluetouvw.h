#pragma once
// The unit-weight tables by N value of the design standards: per standard
// (calc::by_table::ecCalcMethod) one data set, per rock or soil type one
// table of N-value ranges with one whole unit weight (kN/m^3) each. A range
// covers N from the previous range's bound up to, not including, its own
// "over"; the lookup walks the ranges in list order.
//
// Stored (inside the unit volume weight sheet, or alone as a table file):
//   n_value_to_uvw_object > datas > n_value_to_uvw_data: calc_method,
//     lists > n_value_to_uvw: a_name, soil_type,
//       ranges > n_value_range: is_loose_standard, is_dense_standard,
//         over, unit_volume_weight
// The tables have no JSON form. Every class owns its lists by value: a
// copy is deep, and anything that points into a set must look up again
// after the set was read, rebuilt, assigned or grown.

#include "calc/Tablecalcmethod.h"
#include "document/Site.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace calc {

class TNValueRangeUvw : public quarn::param::TBasicObjectParam {
public:
    TNValueRangeUvw();
    TNValueRangeUvw(int32_t over, int32_t unitVolumeWeight, bool loose = false, bool dense = false);

    bool LoadJsonBody(quarn::TJsonObject*) override { return false; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return false; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    bool IsLooseStandard() const { return isLooseStandard_.GetValue(); }
    void SetLooseStandard(bool value) { isLooseStandard_ = value; }
    bool IsDenseStandard() const { return isDenseStandard_.GetValue(); }
    void SetDenseStandard(bool value) { isDenseStandard_ = value; }
    // The exclusive upper N bound; the no-value integer when unset.
    int32_t GetOver() const { return over_.GetValue(); }
    void SetOver(int32_t value) { over_ = value; }
    // Whole kN/m^3; the no-value integer when unset.
    int32_t GetUnitVolumeWeight() const { return unitVolumeWeight_.GetValue(); }
    void SetUnitVolumeWeight(int32_t value) { unitVolumeWeight_ = value; }

private:
    quarn::param::TParam<bool> isLooseStandard_;
    quarn::param::TParam<bool> isDenseStandard_;
    quarn::param::TParam<int32_t> over_;
    quarn::param::TParam<int32_t> unitVolumeWeight_;
};

class TNValueToUvw : public quarn::param::TBasicObjectParam {
public:
    TNValueToUvw();

    bool LoadJsonBody(quarn::TJsonObject*) override { return false; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return false; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    // The type, and its table name when it has one.
    void SetSoilType(ecRockSoilType type);
    ecRockSoilType GetSoilType() const { return soilType_.GetValue(); }
    const QString& GetName() const { return aName_.GetValue(); }
    void SetName(const QString& name) { aName_ = name; }
    void ClearRanges() { ranges_.clear(); }
    // The built-in ranges of the standard for this table's type (none for a
    // standard or type without them).
    void SetStandardRanges(by_table::ecCalcMethod method);
    // The weight of the first range whose bound lies above n; the no-value
    // integer for no N, no such range or a range without weight.
    int32_t GetUnitWeight(double n) const;

    void SetRangesByConstruction();
    void SetRangesByRoadStandard();
    void SetRangesByRoadEarthworkSoft();
    void SetRangesByRailroadSoil();
    void SetRangesByRailroadBaseA();
    void SetRangesByRailroadBaseB();
    // Replaces the ranges: bound k with weight first + k, flagged loose or
    // dense where the weight equals those given (the no-value integer flags
    // nothing).
    void FillRanges(const int32_t* bounds, int count, int32_t first, int32_t last, int32_t loose, int32_t dense);

    int RangeCount() const { return static_cast<int>(ranges_.size()); }
    TNValueRangeUvw& GetRange(int index) { return ranges_[static_cast<size_t>(index)]; }
    const TNValueRangeUvw& GetRange(int index) const { return ranges_[static_cast<size_t>(index)]; }
    void AddRange(const TNValueRangeUvw& range) { ranges_.push_back(range); }
    void RemoveRange(int index);

private:
    void AddPairs(const int32_t* bounds, const int32_t* weights, int count);

    quarn::param::TParam<QString> aName_;
    quarn::param::TBasicSetParam<ecRockSoilType> soilType_;
    std::vector<TNValueRangeUvw> ranges_;
};

class TNValueToUvwData : public quarn::param::TBasicObjectParam {
public:
    TNValueToUvwData();
    TNValueToUvwData(const TNValueToUvwData&) = default;
    TNValueToUvwData& operator=(const TNValueToUvwData&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return false; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return false; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    virtual bool AddCommonSoilLists();
    virtual bool BuildListsByConstruction();
    virtual bool BuildListsByRoadBridgeCommon();
    virtual bool BuildListsByRoadEarthworkWallA();
    virtual bool BuildListsByRoadEarthworkEmbankA();
    virtual bool BuildListsByRoadEarthworkEmbankB();
    virtual bool BuildListsByRoadEarthworkSoft();
    virtual bool BuildListsByNexco1Earthwork();
    virtual bool BuildListsByGroundMaterialBook();
    virtual bool BuildListsByRailroadSoil();
    virtual bool BuildListsByRailroadBaseA();
    virtual bool BuildListsByRailroadBaseB();
    virtual bool BuildListsByOtherStandard();

    by_table::ecCalcMethod GetCalcMethod() const { return calcMethod_.GetValue(); }
    // Removes every table, then sets the standard; nothing is rebuilt.
    void SetCalcMethod(by_table::ecCalcMethod method);
    // The built-in tables of the standard, in place of every table.
    void BuildDefaultLists();
    // A new table of the type with the standard's built-in ranges.
    bool AddList(ecRockSoilType type);
    // The first table of the type, added when there is none.
    TNValueToUvw& GetOrAddList(ecRockSoilType type);
    // The first table of the type, or null.
    const TNValueToUvw* FindList(ecRockSoilType type) const;
    // The no-value integer for no N or no table of the type.
    int32_t GetUnitWeight(ecRockSoilType type, double n) const;

    int ListCount() const { return static_cast<int>(lists_.size()); }
    TNValueToUvw& GetList(int index) { return lists_[static_cast<size_t>(index)]; }
    const TNValueToUvw& GetList(int index) const { return lists_[static_cast<size_t>(index)]; }
    void RemoveList(int index);

private:
    quarn::param::TBasicSetParam<by_table::ecCalcMethod> calcMethod_;
    std::vector<TNValueToUvw> lists_;
};

class TNValueToUvwObject : public quarn::param::TBasicObjectParam {
public:
    TNValueToUvwObject();
    TNValueToUvwObject(const TNValueToUvwObject&) = default;
    TNValueToUvwObject& operator=(const TNValueToUvwObject&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return false; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return false; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    // The built-in data sets of every standard with tables, in place of all.
    void BuildDefaults();
    // The data set of the standard (4 and 5 share 3's), appended with its
    // built-in tables on first use. Throws the boolean false for a standard
    // without tables (6, 8, 9, anything outside 2 to 13), the set unchanged.
    TNValueToUvwData& GetOrAddData(by_table::ecCalcMethod method);
    // The data set of the standard (4 and 5: 3's) when the set holds one, or
    // null; never adds.
    const TNValueToUvwData* FindData(by_table::ecCalcMethod method) const;
    // A table file: false with the set unchanged when the file cannot be
    // read or parsed, has no set or a set that does not read.
    bool LoadFromFile(const QString& path);
    // Written as UTF-8 through a temporary file.
    bool SaveToFile(const QString& path);

    int DataCount() const { return static_cast<int>(datas_.size()); }
    TNValueToUvwData& GetData(int index) { return datas_[static_cast<size_t>(index)]; }
    const TNValueToUvwData& GetData(int index) const { return datas_[static_cast<size_t>(index)]; }

    bool operator==(const TNValueToUvwObject& other) const;

private:
    std::vector<TNValueToUvwData> datas_;
};

} // namespace calc
