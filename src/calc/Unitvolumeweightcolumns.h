#pragma once
// The method columns of a unit volume weight row.
//
// - TByWetDensityColumn ("by_wet_density"): the wet density test rows
//   ("A1225") whose samples lie in the row's layer at the sites of its data
//   set, kept as sources the user may reject; the value is their mean wet
//   density (g/cm^3) times 9.80665. Rows rejected or disabled in the test
//   table are no sources. Stored: "class_name", "name", "sources" ("source":
//   "ref_id", "reject", "comment"), "result", "comment".
// - TByTableColumn ("by_table"): the typical value of a design standard,
//   chosen by the user's one to three choices (ground, soil class, state,
//   each a 1-based pick-list position), read from the standard's N-value
//   table at the layer's representative N value, or from the rock formula;
//   or a typed value ("user"). Stored: "class_name", "name", "method",
//   "selections" ("selection" ...), "user", "rock_calc_nexco2",
//   "select_by_n_value", "use_construction", "result", "comment".
//   The column keeps no pointer into its sheet's tables: every lookup asks
//   the sheet's table set of that moment.

#include "calc/Calccolumn.h"
#include "calc/Tablecalcmethod.h"
#include "document/Site.h"
#include "foundation/Param.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TLayer;

namespace organize {
class TBasicTest;
}

namespace calc {

class TNValueToUvwData;
class TUnitVolumeWeightCalc;
class TUnitVolumeWeightCalcObject;

namespace unit_volume_weight {

// The organized wet density test of the current document, or null.
organize::TBasicTest* CurrentWetDensityTest();

class TByWetDensityColumn : public TBasicCalcColumn {
public:
    TByWetDensityColumn(TBasicCalcData* owner, const QString& name);
    // For another row: name, result, comment, the cached column index and a
    // copy of every source.
    TByWetDensityColumn(TBasicCalcData* owner, const TByWetDensityColumn& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // Gathers the sources of the row's layer; always true.
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    // The same gathering from test rows already chosen for the layer.
    bool CollectFrom(organize::TBasicTest* test, const std::vector<int>& indices);
    bool ResolveWetDensityColumn();
    // The wet density of a source (g/cm^3); no value outside the list or
    // for a row that is gone.
    double GetSourceValue(int index);
    int GetSourceCount() const { return static_cast<int>(sources_.size()); }
    // Null outside the list.
    std::shared_ptr<TSourceData> GetSource(int index) const;
    double GetResultValue() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }

private:
    std::vector<std::shared_ptr<TSourceData>> sources_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
    int32_t wetDensityColumn_;
};

class TByTableColumn : public TBasicCalcColumn {
public:
    using ecCalcMethod = by_table::ecCalcMethod;

    // Takes the settings of the owner row's data set when it has one.
    TByTableColumn(TBasicCalcData* owner, const QString& name);
    // A copy for another row: method, choices, user, options, result and
    // comment (the table link is made again at the next recalculation).
    TByTableColumn(TBasicCalcData* owner, const TByTableColumn& source);

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    quarn::TValiant GetRoundedValue(const quarn::TValiant& value) const override;
    QString GetRoundedText(const quarn::TValiant& value) const override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // Sets the choices up when the list is empty; always true.
    bool CollectSources() override;
    void Reset() override { result_ = quarn::NoValueDouble; }

    void ApplySettings(const TUnitVolumeWeightCalcObject& settings);
    void SetMethod(ecCalcMethod method);
    void ResolveTable();
    bool IsLinked() const { return linked_; }
    // The standard's table data set of the sheet now, or null.
    const TNValueToUvwData* GetTable() const;
    bool IsTableInUse() const;

    // The no-value integer outside the list.
    int32_t GetSelection(int level) const;
    void SetSelection(int level, int32_t value);
    int GetSelectionCount() const { return static_cast<int>(selections_.size()); }
    static int LevelCount(ecCalcMethod method);
    void SetUserValue(double value);

    double GetNValue() const;
    QString GetNValueText() const;
    TLayer* GetLayer() const;

    double GetTableValue(ecRockSoilType type) const;
    // The table's value without the select_by_n_value condition.
    double GetDirectTableValue(ecRockSoilType type) const;
    double PickByState(int32_t choice, ecRockSoilType type, double first, double second) const;
    double PickByState(int32_t choice, ecRockSoilType type, double first, double second, double third) const;
    double GetRockValue() const;
    int32_t ApplyRockDefault(int32_t choice, ecRockSoilType layerType, int32_t rockPosition) const;

    ecCalcMethod GetMethod() const { return method_.GetValue(); }
    bool IsUser() const { return user_.GetValue(); }
    bool GetRockCalcNexco2() const { return rockCalcNexco2_.GetValue(); }
    bool GetSelectByNValue() const { return selectByNValue_.GetValue(); }
    bool GetUseConstruction() const { return useConstruction_.GetValue(); }
    double GetResultValue() const { return result_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& comment) { comment_ = comment; }
    const std::vector<int32_t>& GetSelections() const { return selections_; }

    // The options alone, without recalculation (tests and the window's
    // previews).
    void SetOptions(bool rockCalcNexco2, bool selectByNValue, bool useConstruction);

private:
    TUnitVolumeWeightCalc* GetSheet() const;
    void Preset();
    bool ApplyRule();
    void SetResult(double value) { result_ = value; }
    friend struct TRules;

    quarn::param::TBasicSetParam<ecCalcMethod> method_;
    std::vector<int32_t> selections_;
    quarn::param::TParam<bool> user_;
    quarn::param::TParam<bool> rockCalcNexco2_;
    quarn::param::TParam<bool> selectByNValue_;
    quarn::param::TParam<bool> useConstruction_;
    quarn::param::TFloatParam result_;
    quarn::param::TParam<QString> comment_;
    bool linked_ = false;
    // Whether linked_ was worked out since the column was made or read.
    mutable bool resolved_ = false;
    // The standard was set before the row knew its layer: the choices are
    // preset once it does.
    bool presetPending_ = false;
};

} // namespace unit_volume_weight

} // namespace calc
