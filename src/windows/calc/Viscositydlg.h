#pragma once
// The cohesion window "粘着力" (kind 3) over the frame of a calculation
// window: the summary, the per-layer pages of the triaxial, unconfined
// compression and direct shear tests, the representative-N page, the
// general-value page, the direct-value page and the settings page.
//
// The per-layer pages and the general-value page are shared with the shear
// resistance angle window through Strengthpages.h.

#include "windows/calc/Calcformutil.h"
#include "windows/calc/Calcwindowframe.h"
#include "windows/calc/Strengthpages.h"

#include <memory>

namespace strength_summary {
template <typename Data, typename Object, typename Util>
struct TSummaryRows;
} // namespace strength_summary

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TUserInputPage;

namespace calc {
class TViscosityCalc;
class TViscosityCalcData;
class TViscosityCalcObject;
} // namespace calc

class TViscosityDialog : public TCalcWindowFrame {
public:
    explicit TViscosityDialog(QWidget* owner);
    ~TViscosityDialog() override;

    static bool Show(QObject* owner, calc::TBasicCalc* sheet);
    static void Notify(const QString& text);
    static TViscosityDialog* Instance();

    calc::TViscosityCalc* GetTypedCalc() const;
    calc::TViscosityCalcObject* GetTypedObject() const;

    // Pages.
    QWidget* SummaryTab;
    TAdvStringGrid* SummarySheet;
    QMenu* SummaryPopupMenu;
    QAction* spmResetToLayer;
    TStrengthLayerPage* CalcByTriaxialCompressionTab;
    TStrengthLayerPage* CalcByUniaxialCompressionTab;
    TStrengthLayerPage* CalcByShearTestTab;
    QWidget* EstimateFromNValueTab;
    TAdvStringGrid* NValueSheet;
    TStrengthTablePage* SetByTableTab;
    TUserInputPage* UserInputTab;

    // Settings.
    QCheckBox* CoarseIsZeroCheck;
    QCheckBox* CalcByUniaxialCompressionCheck;
    QCheckBox* CalcByTriaxialCompressionCheck;
    QWidget* ShearGroup;
    QCheckBox* CalcByShearTestCheck;
    QCheckBox* EstimateFromNValueCheck;
    QRadioButton* TerzaghiRadio;
    QRadioButton* OsakiRadio;
    QRadioButton* OldRoadBridgeStandardRadio;
    QLineEdit* OldBridgeMulEdit;
    QRadioButton* UserRadio;
    QLineEdit* UserExpressionEdit;
    QLabel* ExpressionMsgLabel;
    QCheckBox* RockCalcCheck;
    QCheckBox* UserInputRadio;
    QCheckBox* SetByTableCheck;
    QRadioButton* NexcoRadio;
    QRadioButton* RoadEarthwork2bRadio;
    QRadioButton* GroundMaterialRadio;

    // The summary's grid positions (-1: not shown).
    int SummaryColumn(int which) const { return summaryCols_[which]; }

    // Handlers reached from menus and tests.
    void ShowSummaryPage();
    void ShowNValuePage();
    void spmResetToLayerClick();
    void UserExpressionEditChange();

protected:
    void SetUtilCalc(calc::TBasicCalc* sheet) override;
    void FindMethodColumns() override;
    void ShowSettings() override;
    void ApplySettings() override;
    void ApplySettingsToAll() override;
    void RefreshSummaryRows() override;
    int32_t GetAccuracyValue() const override;
    void SetAccuracyValue(int32_t value) override;
    int SummarySelectColumn() const override { return summaryCols_[6]; }
    QStringList SelectionChoices() const override;

private:
    using TUtil = TCalcFormUtil<calc::TViscosityCalc, calc::TViscosityCalcObject, calc::TViscosityCalcData>;

    void BuildSettings();
    void BuildSummaryHeader();
    using TRows = strength_summary::TSummaryRows<calc::TViscosityCalcData, calc::TViscosityCalcObject, TUtil>;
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
    // The multiplier's text as the settings page last showed it: an
    // unchanged text keeps the stored value (the edit shows it truncated).
    QString shownMul_;
};
