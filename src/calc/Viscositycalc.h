#pragma once
// The cohesion sheet (kind 3, "粘着力", unit "kN/m^2"), its data sets and
// their rows. The classes and stored keys carry the word "viscosity".
//
// Stored in "calc/viscosity.xml":
//   viscosity: "id", "tag" ("calc_root"), "calc_name", "name", "unit",
//     "type" (the kind name), "calc_objects", "accuracy"
//   a data set, "viscosity" inside "calc_objects": "id", "tag" ("粘着力"),
//     "group", the switches "calc_by_triaxial_compression",
//     "calc_by_uniaxial_compression", "calc_by_share_test",
//     "calc_by_n_value", "calc_by_table", "user", "coarse_is_zero", then
//     "triaxial_calc_method", "n_value_calc_method", "table_method",
//     "rock_calc", "old_road_bridge_mul", "calc" ("expression"),
//     "calc_data" (one "viscosity_data" per row)
//   a row: the layer row's "id", "tag", "columns", "comment", "layer",
//     then "rock_soil_type"
//
// A row holds one column per method switched on, in the fixed method order
// (triaxial, uniaxial, shear test, N value, general value, direct value),
// and the result column last. Any change of the switches rebuilds every
// row's columns: kept methods keep their columns, the adoption falls back
// to the first method on.
//
// The sheet recalculates on (2, "代表N値") and on the stored edits of the
// tests it reads ("一軸圧縮試験", "三軸圧縮試験", "せん断試験"), and
// announces "粘着力" when a value changed. A damaged row or source costs
// only itself and is named in the calculation registry's load warnings.

#include "calc/Basiccalc.h"
#include "calc/Calcdata.h"
#include "calc/Calcobject.h"
#include "calc/Docalcuration.h"
#include "calc/Tablecalcmethod.h"
#include "calc/Viscositytypes.h"
#include "document/Documentoptions.h"
#include "document/Site.h"
#include "foundation/Accuracyparam.h"
#include "foundation/Param.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace calc {

class TViscosityCalc;
class TViscosityCalcObject;

namespace viscosity {
class TResultColumn;
class TByTableColumn;
struct TTestRowIndex;
} // namespace viscosity

class TViscosityCalcData : public TBasicLayerCalcData {
public:
    // dataSet: whose switches give the columns (a template row has no
    // parent and an empty tag).
    TViscosityCalcData(TBasicCalcObject* parent, const QString& tag, const TViscosityCalcObject* dataSet);
    TViscosityCalcData(TBasicCalcObject* parent, const TViscosityCalcData& source);
    ~TViscosityCalcData() override;

    std::shared_ptr<TViscosityCalcData> CopyFor(TBasicCalcObject* parent) const;

    // Recorded while the registry records; (3, 2) always goes to the record.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                               const QString& name) override;
    // Every method column collects; true when any reports a change.
    bool CollectSources() override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    int GetResultColumnIndex() const override { return GetColumnCount() - 1; }
    double GetResult() const override;
    QString GetResultText() const override;

    // Binds the layer, then calculates without force.
    void SetLayer(int32_t layerId);
    void BuildColumns(const TViscosityCalcObject* dataSet, std::vector<std::shared_ptr<TBasicColumn>> reuse);
    void RebuildColumns(const TViscosityCalcObject* dataSet);
    // Collection from one walk of each test for the whole data set.
    bool CollectSourcesFrom(const viscosity::TTestRowIndex& index);

    ecRockSoilType GetRockSoilType() const { return rockSoilType_.GetValue(); }
    // Calculates with force and tells the data set.
    void SetRockSoilType(ecRockSoilType type);
    viscosity::TResultColumn* GetTypedResultColumn() const;
    // The first column of the class, or null.
    TBasicColumn* FindColumnByClass(const QString& className) const;
    TViscosityCalcObject* GetDataSet() const;

private:
    quarn::param::TBasicSetParam<ecRockSoilType> rockSoilType_;
};

// The rock/soil class of a cohesion row (by_layer: from its layer).
namespace viscosity {
ecRockSoilType GetEffectiveRockSoilType(const TViscosityCalcData& row);
}

class TViscosityCalcObject : public TSelectCalcObject {
public:
    using ecTriaxialCalcMethod = viscosity::ecTriaxialCalcMethod;
    using ecNValueCalcMethod = viscosity::ecNValueCalcMethod;
    using ecTableMethod = by_table::ecCalcMethod;

    // The document's standard defaults apply.
    explicit TViscosityCalcObject(TBasicCalc* parent);
    TViscosityCalcObject(TBasicCalc* parent, const TViscosityCalcObject& source);
    ~TViscosityCalcObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // Fails without "group" or without "calc" and its "expression"; a row
    // that does not read is skipped and named in the load warnings.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumnNames() override;
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    TBasicCalcData* GetData(int index) const override;
    std::shared_ptr<TBasicCalcObject> Clone(TBasicCalc* parent) const override;
    // Without a data set that resolves, the rows stay as they are.
    void RebuildDatas() override;
    void Recalculate() override;
    // The first group sets the group's standard defaults (when it resolves).
    void SetGroup(int32_t groupId) override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    bool FillMethodItem(QStringList& methods) override;
    bool IsMethodEnabled(const QString& method) override;

    // Null outside the list.
    TViscosityCalcData* GetRow(int index) const;
    TViscosityCalc* GetSheet() const;

    bool IsMethodOn(int method) const;
    bool GetCoarseIsZero() const { return coarseIsZero_.GetValue(); }
    ecTriaxialCalcMethod GetTriaxialCalcMethod() const { return triaxialCalcMethod_.GetValue(); }
    ecNValueCalcMethod GetNValueCalcMethod() const { return nValueCalcMethod_.GetValue(); }
    ecTableMethod GetTableMethod() const { return tableMethod_.GetValue(); }
    bool GetRockCalc() const { return rockCalc_.GetValue(); }
    double GetOldRoadBridgeMul() const { return oldRoadBridgeMul_.GetValue(); }
    QString GetCalcExpression() const { return formula_.GetExpression(); }
    // The formula with its value callback set by the caller.
    TDoCalcuration& Formula() const { return formula_; }

    void SetCoarseIsZero(bool on);
    void SetTriaxialCalcMethod(ecTriaxialCalcMethod method);
    void SetNValueCalcMethod(ecNValueCalcMethod method);
    void SetTableMethod(ecTableMethod method);
    void SetRockCalc(bool on);
    void SetOldRoadBridgeMul(double value);
    void SetCalcExpression(const QString& text);
    // The switches in this order; every row rebuilds its columns when one
    // changed.
    void SetMethods(bool uniaxial, bool triaxial, bool shearTest, bool nValue, bool table, bool user);
    // Everything but "table_method", through the setters.
    void CopySettingsFrom(const TViscosityCalcObject& other);
    void ApplyStandardDefaults(ecCompliantStandard standard);

    // The general-value choices of a level for the column's selection; an
    // empty list for a table method without general values.
    std::shared_ptr<const QStringList> GetGeneralValueTable(int level, const viscosity::TByTableColumn& column) const;

    // The formula's names: "$N値" is 0, everything else none.
    static int32_t LookupVariable(void* context, const QString& name);

private:
    std::shared_ptr<TViscosityCalcData> NewRow(int32_t layerId);
    void WarnRow(int position) const;

    quarn::param::TParam<bool> byTriaxial_;
    quarn::param::TParam<bool> byUniaxial_;
    quarn::param::TParam<bool> byShearTest_;
    quarn::param::TParam<bool> byNValue_;
    quarn::param::TParam<bool> byTable_;
    quarn::param::TParam<bool> user_;
    quarn::param::TParam<bool> coarseIsZero_;
    quarn::param::TBasicSetParam<ecTriaxialCalcMethod> triaxialCalcMethod_;
    quarn::param::TBasicSetParam<ecNValueCalcMethod> nValueCalcMethod_;
    quarn::param::TBasicSetParam<ecTableMethod> tableMethod_;
    quarn::param::TParam<bool> rockCalc_;
    quarn::param::TFloatParam oldRoadBridgeMul_;
    mutable TDoCalcuration formula_;
    std::vector<std::shared_ptr<TViscosityCalcData>> rows_;
};

// Its reactions: the common detail rows; (2, "代表N値") and the stored
// edits of its laboratory tests recalculate; a removed data set tells the
// window "group" (one tab per data set). A new accuracy is stored only.
class TViscosityCalc : public TCalcSheetOf<TViscosityCalc, TViscosityCalcObject> {
public:
    TViscosityCalc();

    TViscosityCalcObject* GetViscosityObject(int index) const;
};

std::shared_ptr<TBasicCalc> MakeViscosityCalc();

} // namespace calc
