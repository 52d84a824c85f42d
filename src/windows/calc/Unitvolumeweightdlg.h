#pragma once
// The unit volume weight window "単位体積重量" (kind 2) over the frame of a
// calculation window: the summary, the wet-density page per layer, the
// general-value page with the levels of the data set's table method, the
// direct-value page and the settings page.

#include "windows/calc/Calcformutil.h"
#include "windows/calc/Calcwindowframe.h"
#include "windows/calc/Strengthpages.h"

#include <memory>

class QCheckBox;
class QPushButton;
class QRadioButton;
class TUserInputPage;

namespace calc {
class TUnitVolumeWeightCalc;
class TUnitVolumeWeightCalcData;
class TUnitVolumeWeightCalcObject;
} // namespace calc

class TUnitVolumeWeightDialog : public TCalcWindowFrame {
public:
    explicit TUnitVolumeWeightDialog(QWidget* owner);
    ~TUnitVolumeWeightDialog() override;

    static bool Show(QObject* owner, calc::TBasicCalc* sheet);
    static void Notify(const QString& text);
    static TUnitVolumeWeightDialog* Instance();

    calc::TUnitVolumeWeightCalc* GetTypedCalc() const;
    calc::TUnitVolumeWeightCalcObject* GetTypedObject() const;

    QWidget* SummaryTab;
    TAdvStringGrid* SummarySheet;
    TStrengthLayerPage* CalcByWetDensityTab;
    QWidget* EstimateFromTableTab;
    TAdvStringGrid* TableSheet;
    QCheckBox* CheckBox1;
    TUserInputPage* UserInputTab;
    QAction* maTableIsNumeric;

    QCheckBox* CalcByWetDensityCheck;
    QCheckBox* UserInputRadio;
    QRadioButton* NoUseTableRadio;
    QRadioButton* ConstructionRadio;
    QRadioButton* RoadBridgeCommonRadio;
    QRadioButton* RoadEarthworkWallARadio;
    QRadioButton* RoadEarthworkEmbankARadio;
    QRadioButton* RoadEarthworkEmbankBRadio;
    QRadioButton* RoadEarthworkSoftRadio;
    QRadioButton* RailroadSoilRadio;
    QRadioButton* RailroadBaseARadio;
    QRadioButton* RailroadBaseBRadio;
    QRadioButton* Nexco1EarthworkRadio;
    QRadioButton* GroundMaterialRadio;
    QCheckBox* RockCalcNexco2Check;
    QCheckBox* UseConstructionCheck;
    QCheckBox* SelByNValueCheck;
    QPushButton* SetSelByNValueButton;

    int SummaryColumn(int which) const { return summaryCols_[which]; }
    int TableNColumn() const { return nCol_; }
    int TableEstimateColumn() const { return estimateCol_; }

    void ShowSummaryPage();
    void ShowTablePage();
    // The enabling of the table options and radios by the selected radio
    // and the tick of SelByNValueCheck.
    void UpdateEnabling();
    // The N value to unit weight tables of the sheet, edited in their dialog.
    void SetSelByNValueButtonClick();

protected:
    void SetUtilCalc(calc::TBasicCalc* sheet) override;
    void FindMethodColumns() override;
    void ShowSettings() override;
    void ApplySettings() override;
    void ApplySettingsToAll() override;
    void RefreshSummaryRows() override;
    void CheckMenuItems() override;
    int32_t GetAccuracyValue() const override;
    void SetAccuracyValue(int32_t value) override;
    int SummarySelectColumn() const override { return summaryCols_[3]; }
    QStringList SelectionChoices() const override;

private:
    using TUtil =
        TCalcFormUtil<calc::TUnitVolumeWeightCalc, calc::TUnitVolumeWeightCalcObject, calc::TUnitVolumeWeightCalcData>;

    void BuildSettings();
    void BuildSummaryHeader();
    void WriteSummaryRow(int index, int gridRow);
    void RefreshOtherRows(int gridRow);
    void SummaryComboChange(int col, int row, int itemIndex);
    void SummaryCellValidate(int col, int row, QString& value, bool& valid);
    QStringList LevelHeads() const;
    void WriteEstimate(int gridRow);
    void TableComboChange(int col, int row, int itemIndex);
    void TableCellValidate(int col, int row, QString& value, bool& valid);
    int32_t Accuracy() const;

    TUtil* typed_;
    std::shared_ptr<QStringList> methodNames_;
    // Wet density, general value, direct value, selection, adopted value,
    // comment.
    int summaryCols_[6] = {-1, -1, -1, -1, -1, -1};
    int32_t dataCols_[2] = {-1, -1};
    int nCol_ = -1;
    int estimateCol_ = -1;
};
