#pragma once
// The shear resistance angle window "せん断抵抗角" (kind 4) over the frame of
// a calculation window: the summary, the triaxial and direct shear pages,
// the corrected-N page with its choice of overburden stress sheets per
// site, the representative-N page, the general-value page, the direct-value
// page and the settings page.

#include "windows/calc/Calcformutil.h"
#include "windows/calc/Calcwindowframe.h"
#include "windows/calc/Selectsitedatadlg.h"
#include "windows/calc/Strengthpages.h"

#include <memory>

namespace strength_summary {
template <typename Data, typename Object, typename Util>
struct TSummaryRows;
} // namespace strength_summary
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TUserInputPage;

namespace calc {
class TShearResistanceAngleCalc;
class TShearResistanceAngleCalcData;
class TShearResistanceAngleCalcObject;
} // namespace calc

class TShearResistanceAngleDialog : public TCalcWindowFrame {
public:
    explicit TShearResistanceAngleDialog(QWidget* owner);
    ~TShearResistanceAngleDialog() override;

    static bool Show(QObject* owner, calc::TBasicCalc* sheet);
    static void Notify(const QString& text);
    static TShearResistanceAngleDialog* Instance();

    calc::TShearResistanceAngleCalc* GetTypedCalc() const;
    calc::TShearResistanceAngleCalcObject* GetTypedObject() const;

    QWidget* SummaryTab;
    TAdvStringGrid* SummarySheet;
    QMenu* SummaryPopupMenu;
    QAction* spmResetToLayer;
    TStrengthLayerPage* CalcByTriaxialCompressionTab;
    TStrengthLayerPage* CalcByShearTestTab;
    TStrengthLayerPage* EstimateFromN1ValueTab;
    QLabel* NoAvailableOverburdenStressSheetMsgPanel;
    QWidget* EstimateFromNValueTab;
    TAdvStringGrid* NValueSheet;
    TStrengthTablePage* SetByTableTab;
    TUserInputPage* UserInputTab;

    QCheckBox* CalcByTriaxialCompressionCheck;
    QWidget* ShearGroup;
    QCheckBox* CalcByShearTestCheck;
    QCheckBox* EstimateFromN1ValueCheck;
    QRadioButton* ConstructionRadio;
    QRadioButton* RoadEarthworkWallRadio;
    QRadioButton* RoadBridgeUnderRadio;
    QRadioButton* RailroadSoilRadio;
    QRadioButton* RailroadBaseRadio;
    QPushButton* SetupOverburdenStressReferenceButton;
    QCheckBox* EstimateFromNValueCheck;
    QRadioButton* PeckRadio;
    QRadioButton* OldStandardRadio;
    QRadioButton* OsakiRadio;
    QRadioButton* UserRadio;
    QLineEdit* UserExpressionEdit;
    QLabel* ExpressionMsgLabel;
    QCheckBox* RockCalcCheck;
    QCheckBox* SetByTableCheck;
    QRadioButton* RoadEarthworkEmbankBRadio;
    QRadioButton* Nexco1EarthworkRadio;
    QRadioButton* GroundMaterialRadio;
    QCheckBox* UserInputRadio;
    QCheckBox* LimitationCheck;
    QLineEdit* MaxEdit;
    QCheckBox* FineIsZeroCheck;

    int SummaryColumn(int which) const { return summaryCols_[which]; }

    void ShowSummaryPage();
    void ShowNValuePage();
    void ShowN1ValuePage();
    // The choice of one overburden stress sheet per site of the data set.
    void SetupOverburdenStressReferenceButtonClick();
    // Whether every overburden stress sheet the data set refers to can be
    // calculated now (true when it refers to none; a sheet that is gone
    // cannot).
    bool AreReferredSheetsCalculable() const;
    // One line per cause that keeps a referred overburden location from
    // being calculated (the location and its entry without a weight, or a
    // sheet that is gone); empty when all are calculable.
    QStringList ReferredSheetsMissing() const;
    void spmResetToLayerClick();
    void UserExpressionEditChange();

protected:
    void SetUtilCalc(calc::TBasicCalc* sheet) override;
    void FindMethodColumns() override;
    void ShowSettings() override;
    void ApplySettings() override;
    void ApplySettingsToAll() override;
    void RefreshSummaryRows() override;
    // The red panel of the corrected-N page, from the sheets as they are.
    void RefreshNotices() override;
    int32_t GetAccuracyValue() const override;
    void SetAccuracyValue(int32_t value) override;
    int SummarySelectColumn() const override { return summaryCols_[6]; }
    QStringList SelectionChoices() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using TUtil = TCalcFormUtil<calc::TShearResistanceAngleCalc, calc::TShearResistanceAngleCalcObject,
                                calc::TShearResistanceAngleCalcData>;

    void BuildSettings();
    void BuildSummaryHeader();
    using TRows = strength_summary::TSummaryRows<calc::TShearResistanceAngleCalcData, calc::TShearResistanceAngleCalcObject, TUtil>;
    // The summary rows' shared handling over this window's sheet.
    TRows Rows() const;
    void WriteSummaryRow(int index, int gridRow);
    void RefreshOtherRows(int gridRow);
    void SummaryComboChange(int col, int row, int itemIndex, const QString& text);
    void SummaryCellValidate(int col, int row, QString& value, bool& valid);
    void NValueSheetCellValidate(int col, int row, QString& value, bool& valid);
    int32_t Accuracy() const;

    TUtil* typed_;
    std::shared_ptr<QStringList> typeNames_;
    std::shared_ptr<QStringList> methodNames_;
    int summaryCols_[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t dataCols_[5] = {-1, -1, -1, -1, -1};
    // A press on the page tabs is under way: the page change it makes is the
    // user's (only such a change asks for overburden stress sheets by itself).
    bool userPageChange_ = false;
};
