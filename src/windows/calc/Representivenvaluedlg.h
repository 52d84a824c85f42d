#pragma once
// The representative N value window "代表N値" (kind 1) on the calculation
// window frame: the summary of every layer, the examination page (the
// layer's collected N values with reject and remark, their statistics and
// how the layer's value is obtained: the data set's default method, a
// reference to another layer or data set, or a value given directly) and
// the settings page (upper limits and default method).
//
// A value typed as the layer's direct value is applied when the edit loses
// the focus or 800 ms after the last keystroke. Only typing starts that
// wait, and a pending value is applied to the layer it was typed for before
// a layer, data set or page change, so a wait never lands in another layer
// and showing a layer never stores.

#include "foundation/Delayevaluation.h"
#include <memory>
#include "windows/calc/Calcwindowframe.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace calc {
class TRepresentiveNValueCalc;
class TRepresentiveNValueCalcData;
class TRepresentiveNValueCalcObject;
} // namespace calc

class TRepresentiveNValueDialog : public TCalcWindowFrame {
public:
    explicit TRepresentiveNValueDialog(QWidget* owner);
    ~TRepresentiveNValueDialog() override;

    static bool Show(QObject* owner, calc::TBasicCalc* sheet);
    static void Notify(const QString& message);
    static TRepresentiveNValueDialog* Instance();

    calc::TRepresentiveNValueCalc* GetNValueCalc() const;
    calc::TRepresentiveNValueCalcObject* GetNValueObject() const;
    // Row i of the current data set; null when missing.
    calc::TRepresentiveNValueCalcData* GetLayerData(int index) const;
    void RefreshSheets();
    void SetOutputMenusVisible(bool visible);

    // --- summary -------------------------------------------------------
    void ShowSummary() override;
    void BuildSummaryHeader();
    QString MakeSummaryTitle() const;

    // --- examination ---------------------------------------------------
    void ShowLayerTabs();
    void LayerTabsChange();
    void ShowLayer(int index);
    void ClearExamination();
    void ShowStatistics(int index);
    void ShowMethod(calc::TRepresentiveNValueCalcData* row);
    void ShowEffectiveMethod(calc::TRepresentiveNValueCalcData* row);
    void ShowRepresentiveValue(calc::TRepresentiveNValueCalcData* row);
    void UpdateInputState();
    QString MakeExaminationTitle(int layerTab) const;
    void DefaultMethodRadioClick();
    void AltanativeValueRadioClick();
    void UserInputRadioClick();
    void SetAltanativeValueButtonClick();
    void RepresentiveNValueEditChange();
    void RepresentiveNValueEditExit();
    void OnDelayedEvaluation(QObject* control);
    void CommentEditChange();
    void meFrequencyGraphCopyClick();
    void GraphSetupButtonClick();
    // The pending direct value goes to the row it was typed for.
    void FlushPendingValue();
    TDelayEvaluation& DelayEvaluation() { return delay_; }

    // --- settings ------------------------------------------------------
    void ShowSettings() override;
    void ApplySettings() override;
    void ApplySettingsToAll() override;
    void SetupParamChange();

    // Controls.
    QWidget* SummaryTab;
    TAdvStringGrid* SummarySheet;
    QWidget* ExaminationTab;
    QTabBar* LayerTabs;
    QWidget* ExaminationPanel;
    QPushButton* GraphSetupButton;
    QLabel* GraphView;
    QLabel* MinEdit;
    QLabel* MaxEdit;
    QLabel* CountEdit;
    QLabel* AverageEdit;
    QLabel* StdDevEdit;
    QLabel* CoVarEdit;
    QRadioButton* DefaultMethodRadio;
    QRadioButton* AltanativeValueRadio;
    QRadioButton* UserInputRadio;
    QLabel* CalcMethodEdit;
    QLabel* ReferenceSourceEdit;
    QPushButton* SetAltanativeValueButton;
    QLineEdit* RepresentiveNValueEdit;
    QLineEdit* CommentEdit;
    TAdvStringGrid* NValueListSheet;
    QAction* meFrequencyGraphCopy;
    QAction* maNumeric;
    QAction* maDigit2;
    QAction* maSubDecimal1;
    QRadioButton* NoLimitSoilRadio;
    QRadioButton* LimitationSoilRadio;
    QRadioButton* RejectSoilRadio;
    QLineEdit* MaxSoilEdit;
    QRadioButton* NoLimitRockRadio;
    QRadioButton* LimitationRockRadio;
    QRadioButton* RejectRockRadio;
    QLineEdit* MaxRockEdit;
    QRadioButton* AverageRadio;
    QRadioButton* AverageMinusHalfStdDevRadio;
    QRadioButton* DiscriminantRadio;

protected:
    void SetUtilCalc(calc::TBasicCalc* sheet) override;
    void FindMethodColumns() override {}
    int32_t GetAccuracyValue() const override;
    void SetAccuracyValue(int32_t value) override;
    TAdvStringGrid* SummaryGrid() const override { return SummarySheet; }
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildSummaryPage();
    void BuildExaminationPage();
    void BuildSettingsPage();
    void PrintExamination(int layerTab);
    void NValueListSheetCellValidate(int col, int row, QString& value, bool& valid);
    void NValueListSheetCheckBoxChange(int col, int row, bool state);
    void SummarySheetCellValidate(int col, int row, QString& value, bool& valid);
    calc::TRepresentiveNValueCalcData* SelectedRow() const;

    TDelayEvaluation delay_;
    // The row the typed direct value belongs to (set by typing only).
    std::weak_ptr<calc::TRepresentiveNValueCalcData> pendingRow_;
    bool typed_ = false;
    bool filling_ = false;
    bool fillingSettings_ = false;
};
