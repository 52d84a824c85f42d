#pragma once
// A row of the unit volume weight sheet: one layer of one data set. Its
// columns are the methods its data set offers, in method-index order, then
// the result column "単位体積重量" with the adopted value:
//
//   0 "湿潤密度より"      "by_wet_density"  offered when calc_by_wet_density
//   1 "一般値より"        "by_table"        offered when table_method is set
//   2 "直接指定・参照値"  "by_user"         offered when user
//
// The result column stores the chosen method index ("select_col"), never a
// column position. A value from the standard tables is rounded and shown by
// the sheet's table accuracy, every other by the sheet's accuracy.
//
// Stored as "unit_volume_weight_data": "id", "tag", "columns", "comment",
// "layer".

#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace organize {
class TBasicTest;
}

namespace calc {

class TUnitVolumeWeightCalc;
class TUnitVolumeWeightCalcData;
class TUnitVolumeWeightCalcObject;

namespace unit_volume_weight {

class TByTableColumn;
class TByWetDensityColumn;

// The three method captions, one shared list for the program.
const std::shared_ptr<QStringList>& MethodCaptions();
QString ResultCaption();

class TResultColumn : public TBasicFloatSelectColumn {
public:
    TResultColumn(TBasicCalcData* owner, const QString& name, std::shared_ptr<QStringList> captions, int offset);
    TResultColumn(TBasicCalcData* owner, const TResultColumn& source);

    quarn::TValiant GetRoundedValue(const quarn::TValiant& value) const override;
    QString GetRoundedText(const quarn::TValiant& value) const override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    // The row column of the chosen method; the no-value integer when the
    // method is not offered or none is chosen.
    int GetSelectedIndex() const override;

private:
    TUnitVolumeWeightCalc* GetSheet() const;
};

} // namespace unit_volume_weight

class TUnitVolumeWeightCalcData : public TBasicLayerCalcData {
public:
    // Columns built from the settings data set (the parent's or, for a
    // throwaway row, the one given).
    TUnitVolumeWeightCalcData(TBasicCalcObject* parent, const QString& tag,
                              const TUnitVolumeWeightCalcObject* settings);
    TUnitVolumeWeightCalcData(TBasicCalcObject* parent, const TUnitVolumeWeightCalcData& source);
    ~TUnitVolumeWeightCalcData() override;

    std::shared_ptr<TUnitVolumeWeightCalcData> CloneForObject(TBasicCalcObject* parent) const;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    std::shared_ptr<TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                               const QString& name) override;
    bool CollectSources() override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    int GetResultColumnIndex() const override { return GetColumnCount() - 1; }
    // The adopted value as the sheet rounds it (a value from the standard
    // tables by the table accuracy); the no-value real without one.
    double GetResult() const override;
    QString GetResultText() const override;

    // Stores the layer, gathers and computes.
    void SetLayer(int32_t layerId);
    // Columns matched to changed settings, keeping the methods that stay
    // with their state and the row's choice of method while it is offered.
    void RebuildColumns(const TUnitVolumeWeightCalcObject& settings);

    unit_volume_weight::TResultColumn* GetTypedResultColumn() const;
    unit_volume_weight::TByWetDensityColumn* GetWetDensityColumn() const;
    unit_volume_weight::TByTableColumn* GetTableColumn() const;
    TByUserColumn* GetUserColumn() const;
    // The chosen method index (0 to 2), or the no-value integer.
    int32_t GetSelectedMethod() const;
    // The window's choice of method; the row recomputes and reports.
    void SelectMethod(int32_t methodIndex);
    TUnitVolumeWeightCalcObject* GetUnitVolumeWeightObject() const;
    TUnitVolumeWeightCalc* GetUnitVolumeWeightCalc() const;

    // The gathering of the wet density column from rows already chosen.
    bool CollectFrom(organize::TBasicTest* test, const std::vector<int>& indices);

private:
    void BuildColumns(const TUnitVolumeWeightCalcObject* settings, std::vector<std::shared_ptr<TBasicColumn>> kept,
                      int32_t formerMethod);
};

} // namespace calc
