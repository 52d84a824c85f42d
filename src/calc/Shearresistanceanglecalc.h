#pragma once
// The shear resistance angle sheet (kind 4, "せん断抵抗角", unit "度"), its
// data sets and their rows.
//
// A data set carries the settings of one group: which of the six methods
// are used, the variant of each, the treatment of fine soil and rock, the
// cap, the user formula of the N-value method and the overburden stress
// rows of the corrected-N method. It holds one row per layer; a row holds
// one column per method switched on, in the fixed order triaxial, shear
// test, corrected N, representative N, general value, direct value, and
// the result column last.
//
// Stored in "calc/shear_resistance_angle.xml":
//   shear_resistance_angle: "id", "tag" ("calc_root"), "calc_name", "name",
//     "unit", "type", "calc_objects", "accuracy"
//   a data set, "shear_resistance_angle": "id", "tag", "group", the six
//     switches, "fine_is_zero", "triaxial_calc_method",
//     "n1_value_calc_method", "n_value_calc_method", "table_method",
//     "rock_calc", "dumham_mul", "railroad_limitation", "railroad_max",
//     "limitation", "max", "calc" ("expression"), "overburden_stress_ids",
//     "calc_data"
//   a row, "shear_resistance_angle_data": "id", "tag", "columns", "comment",
//     "layer", "rock_soil_type"
// "limitation" and "max" are optional on reading (off and 45), so files
// written before the cap was stored read as before. A row that does not
// read, or a source of a column that does not, is skipped and named in the
// calculation registry's load warnings; the data set keeps the rest.
//
// The sheet recalculates everything when the unit volume weight, the
// overburden stress, or the stored edits of the triaxial, shear and
// standard penetration tests are announced, and announces its own name
// once per change that moved a value.

#include "calc/Basiccalc.h"
#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Calcobject.h"
#include "calc/Docalcuration.h"
#include "calc/Generalvaluetable.h"
#include "calc/Shearresistanceanglecolumns.h"
#include "calc/Shearresistanceanglen1.h"
#include "calc/Shearresistanceangletypes.h"
#include "calc/Tablecalcmethod.h"
#include "document/Documentoptions.h"
#include "document/Site.h"
#include "foundation/Accuracyparam.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "organize/Basictest.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace organize {
class TBasicTest;
}

namespace calc {

class TShearResistanceAngleCalc;
class TShearResistanceAngleCalcObject;

namespace shear_resistance_angle {

// The method switches a row builds its columns from, with the table method
// a new general-value column starts with.
struct TMethodSwitches {
    bool triaxial = false;
    bool shearTest = false;
    bool n1Value = true;
    bool nValue = false;
    bool table = false;
    bool user = true;
    by_table::ecCalcMethod tableMethod = by_table::ecCalcMethod::undefined;
};

// The rows of the tests behind the method columns, by layer, from one walk
// of each test for a whole data set, held while the index lives.
struct TSourceIndex {
    TSourceIndex() = default;
    TSourceIndex(const TSourceIndex&) = delete;
    TSourceIndex& operator=(const TSourceIndex&) = delete;

    organize::TBasicTest* triaxial = nullptr;
    organize::TBasicTest* shearTest = nullptr;
    organize::TBasicTest* spt = nullptr;
    std::unordered_map<int32_t, std::vector<TPlacedRow>> triaxialByLayer;
    std::unordered_map<int32_t, std::vector<TPlacedRow>> shearTestByLayer;
    std::unordered_map<int32_t, std::vector<TPlacedRow>> sptByLayer;

    void Build(int32_t groupId);

private:
    std::vector<std::shared_ptr<organize::TBasicTest>> held_;
};

} // namespace shear_resistance_angle

class TShearResistanceAngleCalcData : public TBasicLayerCalcData {
public:
    using TMethodSwitches = shear_resistance_angle::TMethodSwitches;

    // The layer, when given, is bound before the columns are built: the
    // initial adoption is judged by the rules on the layer's type.
    TShearResistanceAngleCalcData(TBasicCalcObject* parent, const QString& tag, const TMethodSwitches& switches,
                                  int32_t layerId = quarn::NoValueInt);
    // For another data set: every column cloned, and the type.
    TShearResistanceAngleCalcData(TBasicCalcObject* parent, const TShearResistanceAngleCalcData& source);
    ~TShearResistanceAngleCalcData() override;

    std::shared_ptr<TShearResistanceAngleCalcData> CloneForObject(TBasicCalcObject* parent) const;

    // Recorded while the registry records; (3, 2) always goes to the record.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                               const QString& name) override;
    bool CollectSources() override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    int GetResultColumnIndex() const override { return GetColumnCount() - 1; }
    // The adopted value, unrounded; no value without a result column.
    double GetResult() const override;
    QString GetResultText() const override;

    // Binds the layer, collects every column's sources and calculates.
    void SetLayer(int32_t layerId);
    // The collection from the rows the data set selected for its layers.
    bool CollectSourcesFrom(const shear_resistance_angle::TSourceIndex& index);

    // Appends the method columns of the switches (a reusable column of the
    // same class taken over as it is) and a new result column adopting the
    // first method switched on.
    void BuildColumns(const TMethodSwitches& switches, std::vector<std::shared_ptr<TBasicColumn>> reusable);
    // Keeps the columns of the methods that stay on, drops the rest, builds
    // again.
    void RebuildColumns(const TMethodSwitches& switches);

    ecRockSoilType GetOwnRockSoilType() const { return rockSoilType_.GetValue(); }
    void SetRockSoilType(ecRockSoilType type);
    // The type the rules and the rock formulas use: the row's own, or the
    // layer's reduced to the classes the formulas know.
    ecRockSoilType GetRockSoilType() const;
    void BindOverburdenStress(const TReferenceIds& ids);

    TShearResistanceAngleCalcObject* GetShearObject() const;
    shear_resistance_angle::TResultColumn* GetTypedResultColumn() const;
    // The first column of the class; null when the row has none.
    template <typename T> T* FindColumn() const
    {
        for (int i = 0; i < GetColumnCount(); ++i)
            if (auto* column = dynamic_cast<T*>(GetColumn(i)))
                return column;
        return nullptr;
    }

private:
    void WarnDroppedSources();

    quarn::param::TBasicSetParam<ecRockSoilType> rockSoilType_;
};

class TShearResistanceAngleCalcObject : public TSelectCalcObject {
public:
    using TMethodSwitches = shear_resistance_angle::TMethodSwitches;
    using ecTriaxialCalcMethod = shear_resistance_angle::ecTriaxialCalcMethod;
    using ecN1ValueCalcMethod = shear_resistance_angle::ecN1ValueCalcMethod;
    using ecNValueCalcMethod = shear_resistance_angle::ecNValueCalcMethod;

    // Defaults, then the standard defaults of the current document.
    explicit TShearResistanceAngleCalcObject(TBasicCalc* parent);
    // Same id; every setting (the cap included) and a copy of every row.
    TShearResistanceAngleCalcObject(TBasicCalc* parent, const TShearResistanceAngleCalcObject& source);
    ~TShearResistanceAngleCalcObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumnNames() override;
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    TBasicCalcData* GetData(int index) const override;
    std::shared_ptr<TBasicCalcObject> Clone(TBasicCalc* parent) const override;
    // A data set whose group cannot be found keeps its rows.
    void RebuildDatas() override;
    // Every row collects its sources and calculates by force.
    void Recalculate() override;
    // The first group applies its standard's defaults; a group that cannot
    // be found applies none.
    void SetGroup(int32_t groupId) override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    bool FillMethodItem(QStringList& methods) override;
    bool IsMethodEnabled(const QString& method) override;

    // Null outside the list.
    TShearResistanceAngleCalcData* GetRow(int index) const;
    TMethodSwitches GetSwitches() const;

    bool IsTriaxial() const { return triaxial_.GetValue(); }
    bool IsShearTest() const { return shearTest_.GetValue(); }
    bool IsN1Value() const { return n1Value_.GetValue(); }
    bool IsNValue() const { return nValue_.GetValue(); }
    bool IsTable() const { return table_.GetValue(); }
    bool IsUser() const { return user_.GetValue(); }
    bool IsFineIsZero() const { return fineIsZero_.GetValue(); }
    ecTriaxialCalcMethod GetTriaxialCalcMethod() const { return triaxialCalcMethod_.GetValue(); }
    ecN1ValueCalcMethod GetN1ValueCalcMethod() const { return n1ValueCalcMethod_.GetValue(); }
    ecNValueCalcMethod GetNValueCalcMethod() const { return nValueCalcMethod_.GetValue(); }
    by_table::ecCalcMethod GetTableMethod() const { return tableMethod_.GetValue(); }
    bool IsRockCalc() const { return rockCalc_.GetValue(); }
    double GetDumhamMul() const { return dumhamMul_.GetValue(); }
    bool IsRailroadLimitation() const { return railroadLimitation_.GetValue(); }
    int32_t GetRailroadMax() const { return railroadMax_.GetValue(); }
    bool IsLimitation() const { return limitation_.GetValue(); }
    double GetMax() const { return max_.GetValue(); }
    QString GetCalcExpression() const { return calc_.GetExpression(); }
    // Whether the text parses as the formula, the evaluator's message if not;
    // nothing is stored.
    bool CheckCalcExpression(const QString& text, QString& message) const
    {
        return calc_.CheckExpression(text, message);
    }
    const TReferenceIds& GetOverburdenStressIds() const { return overburdenStressIds_; }
    // The window edits the list through the list's own operations.
    TReferenceIds& GetOverburdenStressIds()
    {
        stressBySiteValid_ = false;
        return overburdenStressIds_;
    }
    // The first listed overburden stress row of the site, by a map of the
    // list built on demand (a datum does not walk the list); the
    // no-value integer when none is listed.
    int32_t FindStressRowOfSite(int32_t siteId) const;

    void SetFineIsZero(bool value);
    void SetTriaxialCalcMethod(ecTriaxialCalcMethod value);
    void SetN1ValueCalcMethod(ecN1ValueCalcMethod value);
    void SetNValueCalcMethod(ecNValueCalcMethod value);
    void SetTableMethod(by_table::ecCalcMethod value);
    void SetRockCalc(bool value);
    void SetCalcExpression(const QString& text);
    void SetLimitation(bool value);
    void SetMax(double value);
    void SetMethods(bool triaxial, bool shearTest, bool n1Value, bool nValue, bool table, bool user);
    // Everything but the table method, the Dunham constant, the railway
    // settings and the overburden stress rows.
    void CopySettingsFrom(const TShearResistanceAngleCalcObject& other);
    // The choices of a level for the column's selection under a
    // general-value table method; an empty list otherwise.
    general_value::TChoiceList GetGeneralValueTable(int level,
                                                    const shear_resistance_angle::TByTableColumn& column) const;
    // The user formula evaluated with the given variable values.
    bool EvaluateFormula(quarn::syntax_calcuration::TVariableHandler handler, void* context, double& value);
    // The standard defaults of a compliant standard, stored directly.
    void ApplyStandardDefaults(ecCompliantStandard standard);

private:
    std::shared_ptr<TShearResistanceAngleCalcData> NewRow(int32_t layerId,
                                                          const shear_resistance_angle::TSourceIndex& index);
    void RecalculateInScope();
    void MarkModified() const;

    quarn::param::TParam<bool> triaxial_;
    quarn::param::TParam<bool> shearTest_;
    quarn::param::TParam<bool> n1Value_;
    quarn::param::TParam<bool> nValue_;
    quarn::param::TParam<bool> table_;
    quarn::param::TParam<bool> user_;
    quarn::param::TParam<bool> fineIsZero_;
    quarn::param::TBasicSetParam<ecTriaxialCalcMethod> triaxialCalcMethod_;
    quarn::param::TBasicSetParam<ecN1ValueCalcMethod> n1ValueCalcMethod_;
    quarn::param::TBasicSetParam<ecNValueCalcMethod> nValueCalcMethod_;
    quarn::param::TBasicSetParam<by_table::ecCalcMethod> tableMethod_;
    quarn::param::TParam<bool> rockCalc_;
    quarn::param::TFloatParam dumhamMul_;
    quarn::param::TParam<bool> railroadLimitation_;
    quarn::param::TParam<int32_t> railroadMax_;
    quarn::param::TParam<bool> limitation_;
    quarn::param::TFloatParam max_;
    TDoCalcuration calc_;
    TReferenceIds overburdenStressIds_;
    std::vector<std::shared_ptr<TShearResistanceAngleCalcData>> rows_;
    mutable std::unordered_map<int32_t, int32_t> stressBySite_;
    mutable bool stressBySiteValid_ = false;
    // While the data set recalculates, no overburden row comes or goes: a
    // site without one, missed by a map made during the recalculation, needs
    // no new map (a data set with many such sites made one per SPT row).
    mutable int recalculating_ = 0;
    mutable bool stressMapOfThisRecalculation_ = false;
};

// Its reactions: the common detail rows; the sheets it reads and the
// stored edits of the tests behind its sources recalculate; a removed data
// set tells the window "group". A new accuracy refreshes every row at once
// (the adopted values are rounded by it).
class TShearResistanceAngleCalc : public TCalcSheetOf<TShearResistanceAngleCalc, TShearResistanceAngleCalcObject> {
public:
    TShearResistanceAngleCalc();

    TShearResistanceAngleCalcObject* GetShearObject(int index) const;

protected:
    void ChangeAccuracy(quarn::ecAccuracy accuracy) override;
};

std::shared_ptr<TBasicCalc> MakeShearResistanceAngleCalc();

} // namespace calc
