#pragma once
// The unit volume weight sheet (kind 2, "単位体積重量", kN/m^3) and its data
// sets.
//
// A data set offers its rows up to three methods (wet density, the typical
// values of a design standard, a typed or referenced value) and holds the
// table method's standard and options; changing them rebuilds the columns
// of every row. The sheet holds the accuracy, whether values from the
// standard tables show as whole numbers, and its own editable N-value
// tables.
//
// Stored in "calc/unit_volume_weight.xml":
//   unit_volume_weight: "id", "tag" ("calc_root"), "calc_name", "name",
//     "unit", "type", "calc_objects", "accuracy", "table_is_numeric",
//     "n_value_to_uvw_object"
//   a data set, "unit_volume_weight" inside "calc_objects": "id", "tag"
//     ("単位体積重量"), "group", "calc_by_wet_density", "table_method",
//     "user", "rock_calc_nexco2", "select_by_n_value", "use_construction",
//     "calc_data" (its rows)
//
// The sheet follows the representative N values ("代表N値") and announces
// "単位体積重量" once per change that moved an adopted value, so the
// overburden stress and the other readers follow.

#include "calc/Basiccalc.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "calc/Nvaluetouvw.h"
#include "calc/Tablecalcmethod.h"
#include "calc/Unitvolumeweightcolumns.h"
#include "calc/Unitvolumeweightdata.h"
#include "foundation/Accuracyparam.h"
#include "foundation/Param.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TIdManager;
enum class ecCompliantStandard : int32_t;

namespace calc {

namespace unit_volume_weight {

QString SheetName();
// The current document's modified mark, set by the setters that store a
// changed value.
void MarkDocumentModified();

// One announcement run around a change of the sheet's values: when it ends
// and an adopted (or shown) value changed, the sheet announces its name and
// tells its window once.
class TChangeScope {
public:
    explicit TChangeScope(TBasicCalc* sheet);
    TChangeScope(const TChangeScope&) = delete;
    TChangeScope& operator=(const TChangeScope&) = delete;
    ~TChangeScope();

private:
    TAnnouncementRun run_;
    TBasicCalc* sheet_;
    QString before_;
};

} // namespace unit_volume_weight

class TUnitVolumeWeightCalcObject : public TSelectCalcObject {
public:
    using ecCalcMethod = by_table::ecCalcMethod;

    // Settings at their defaults, the table method from the document's
    // design standard.
    explicit TUnitVolumeWeightCalcObject(TBasicCalc* parent);
    // Same id; settings and a copy of every row, for another sheet.
    TUnitVolumeWeightCalcObject(TBasicCalc* parent, const TUnitVolumeWeightCalcObject& source);
    ~TUnitVolumeWeightCalcObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    // A row that does not read is skipped and named in the registry's load
    // warnings; the settings and the other rows stay.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumnNames() override;
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    TBasicCalcData* GetData(int index) const override;
    void SetGroup(int32_t groupId) override;
    std::shared_ptr<TBasicCalcObject> Clone(TBasicCalc* parent) const override;
    void RebuildDatas() override;
    // Every row links its table again, gathers and computes afresh.
    void Recalculate() override;
    bool OnSiteChanged(int kind, int32_t siteId) override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    bool FillMethodItem(QStringList& methods) override;
    bool IsMethodEnabled(const QString& method) override;

    // Null outside the list.
    TUnitVolumeWeightCalcData* GetRow(int index) const;
    std::shared_ptr<TUnitVolumeWeightCalcData> GetSharedRow(int index) const;
    TUnitVolumeWeightCalc* GetCalc() const;

    bool GetCalcByWetDensity() const { return calcByWetDensity_.GetValue(); }
    ecCalcMethod GetTableMethod() const { return tableMethod_.GetValue(); }
    bool GetUser() const { return user_.GetValue(); }
    bool GetRockCalcNexco2() const { return rockCalcNexco2_.GetValue(); }
    bool GetSelectByNValue() const { return selectByNValue_.GetValue(); }
    bool GetUseConstruction() const { return useConstruction_.GetValue(); }

    void SetMethods(bool calcByWetDensity, ecCalcMethod tableMethod, bool user, bool rockCalcNexco2,
                    bool selectByNValue, bool useConstruction);
    void ApplySettingsFrom(const TUnitVolumeWeightCalcObject& other);
    // The table method of a design standard; nothing else.
    void ApplyCompliantStandard(ecCompliantStandard standard);
    // The soil-class texts of one level of the table method.
    QStringList GetSelectionItems(int level, const unit_volume_weight::TByTableColumn* column) const;

private:
    std::shared_ptr<TUnitVolumeWeightCalcData> NewRow(int32_t layerId, organize::TBasicTest* test,
                                                      const std::vector<int>* indices);
    void CollectRow(TUnitVolumeWeightCalcData& row, organize::TBasicTest* test,
                    const std::unordered_map<int32_t, std::vector<int>>& byLayer, bool& collected) const;
    bool IndicesByLayer(organize::TBasicTest*& test, std::unordered_map<int32_t, std::vector<int>>& byLayer) const;

    quarn::param::TParam<bool> calcByWetDensity_;
    quarn::param::TBasicSetParam<ecCalcMethod> tableMethod_;
    quarn::param::TParam<bool> user_;
    quarn::param::TParam<bool> rockCalcNexco2_;
    quarn::param::TParam<bool> selectByNValue_;
    quarn::param::TParam<bool> useConstruction_;
    std::vector<std::shared_ptr<TUnitVolumeWeightCalcData>> rows_;
};

// Its reactions: the common detail rows, and the sites' detail announces as
// well (the readers hear of the new weights); (2, "代表N値") recalculates.
class TUnitVolumeWeightCalc : public TCalcSheetOf<TUnitVolumeWeightCalc, TUnitVolumeWeightCalcObject> {
public:
    TUnitVolumeWeightCalc();

    // After "accuracy": "table_is_numeric" and "n_value_to_uvw_object"; a
    // missing one keeps the value; damaged tables are replaced by the
    // built-in ones and named in the registry's load warnings.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    QString FormatValue(const quarn::TValiant& value) const override;

    bool GetTableIsNumeric() const { return tableIsNumeric_.GetValue(); }
    void SetTableIsNumeric(bool numeric);
    // numeric while table_is_numeric, else the accuracy.
    quarn::ecAccuracy GetTableAccuracy() const;

    const TNValueToUvwObject& GetNValueTables() const { return tables_; }
    // The standard's data set, added with its built-in tables on first use;
    // null for a standard without tables.
    const TNValueToUvwData* GetTableData(by_table::ecCalcMethod method);
    // The window's edited copy back; a changed set recalculates.
    void SetNValueTables(const TNValueToUvwObject& tables);

    TUnitVolumeWeightCalcObject* GetUnitVolumeWeightObject(int index) const;

protected:
    // A new value recalculates every data set and announces a change.
    void ChangeAccuracy(quarn::ecAccuracy accuracy) override;

private:
    quarn::param::TParam<bool> tableIsNumeric_;
    TNValueToUvwObject tables_;
};

std::shared_ptr<TBasicCalc> MakeUnitVolumeWeightCalc();

} // namespace calc

// The registered object of the id when it is a unit volume weight row, or
// null (also without registry).
calc::TUnitVolumeWeightCalcData* FindUnitVolumeWeightCalcData(TIdManager* registry, int32_t id);

namespace calc {
using ::FindUnitVolumeWeightCalcData;
}
