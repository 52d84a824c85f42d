#pragma once
// The representative wave-velocity window "代表せん断速度" (kind 5) on the
// calculation window frame. Its pages, given to the frame as its page table:
// the S/P summary, PS logging by layer, N values and depth by layer, the
// representative N value, direct values, and the settings.
//
// Every edit goes straight into the sheet through the model's setters,
// which store and mark the document only on a change and recalculate what
// the change touches; showing a page never stores. While a page fills its
// own controls the filling flag is set and their change handlers do
// nothing.

#include "windows/calc/Calcwindowframe.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabBar;

namespace calc {
class TBasicCalcData;
class TRepresentivePSCalc;
class TRepresentivePSCalcData;
class TRepresentivePSCalcObject;
namespace representive_ps {
class TByNValueColumn;
class TByNValueColumn2;
class TByPSColumn;
class TByPSUserColumn;
} // namespace representive_ps
} // namespace calc

// Selects the first item whose text is the text exactly; none when no item
// is.
void SelectComboItemByText(QComboBox* combo, const QString& text);

class TRepresentivePSDialog : public TCalcWindowFrame {
public:
    explicit TRepresentivePSDialog(QWidget* owner);
    ~TRepresentivePSDialog() override;

    static bool Show(QObject* owner, calc::TBasicCalc* sheet);
    static void Notify(const QString& message);
    static TRepresentivePSDialog* Instance();

    calc::TRepresentivePSCalc* GetPSCalc() const;
    calc::TRepresentivePSCalcObject* GetPSObject() const;
    // Row i of the current data set; null when missing.
    calc::TRepresentivePSCalcData* GetCalcData(int index) const;
    int32_t Accuracy() const;
    void FillChoiceLists();

    // Typed column accessors; null when the row or column is missing or of
    // another class.
    calc::representive_ps::TByPSColumn* GetByPSColumn(calc::TBasicCalcData* row, bool p) const;
    calc::representive_ps::TByNValueColumn* GetByNValueColumn(calc::TBasicCalcData* row) const;
    calc::representive_ps::TByNValueColumn2* GetByNValue2Column(calc::TBasicCalcData* row) const;
    calc::representive_ps::TByPSUserColumn* GetUserColumn(calc::TBasicCalcData* row, bool p) const;
    calc::representive_ps::TByPSColumn* GetByPSColumnAt(int index, bool p) const;
    calc::representive_ps::TByNValueColumn* GetByNValueColumnAt(int index) const;
    calc::representive_ps::TByNValueColumn2* GetByNValue2ColumnAt(int index) const;
    calc::representive_ps::TByPSUserColumn* GetUserColumnAt(int index, bool p) const;

    // --- summary -------------------------------------------------------
    void ShowSummary() override;
    void BuildSummaryHeader();
    void SetSummaryRow(int index, int gridRow);
    void RefreshSummaryRows(int exceptedGridRow);
    QString MakeSummaryTitle(int page) const;
    void PrintSummary(int page);
    void PrintAllSummary();
    bool SummaryIsP() const;

    // --- PS logging ----------------------------------------------------
    void ShowPSTab();
    void ShowPSLayer(int index);
    void ShowPSExamination(int index);
    void ClearPSExamination();
    void ShowPSList(int index, bool p);
    void ClearPSList();
    bool IsPWaveSelected() const;
    QString MakePSListTitle(int layerIndex, int wave) const;
    void PrintPSList(int layerIndex, int wave);
    void PrintAllPSLists();
    void CalcMethodComboChange();
    void CommentEditChange();

    // --- N values and depth ----------------------------------------------
    void ShowNValue2Tab();
    void ClearNValue2Tab();
    void ShowNValue2Layer(int index);
    void ShowNValue2Header(calc::representive_ps::TByNValueColumn2* column);
    void RefreshNValue2Values();
    QString MakeNValue2SheetTitle(int layerIndex) const;
    void PrintNValue2Sheet(int layerIndex);
    void PrintAllNValue2Sheets();
    void NComment2EditChange();
    void NValue2GeologicalAgeComboChange();
    void NValue2RockSoilTypeComboChange();

    // --- representative N value ------------------------------------------
    void ShowNValueTab();
    void ClearNValueSheet();
    QString MakeNValueSheetTitle() const;
    void PrintNValueSheet();

    // --- direct values ---------------------------------------------------
    void ShowUserInputTab();
    void PrepareUserSheet();
    void SetUserSheetRow(int gridRow, calc::TBasicCalcData* row, calc::representive_ps::TByPSUserColumn* s,
                         calc::representive_ps::TByPSUserColumn* p);
    int32_t UserRowToDataIndex(int gridRow) const;
    QString MakeUserSheetTitle() const;
    void PrintUserSheet();
    void UserSheetSelectCell(int gridRow);
    void UserUserInputRadioClick();
    void RefOtherLayerChange();
    void RefOtherGroupChange();
    void WaveUserInputEditChange(bool p);
    void UserCommentEditChange();

    // --- settings ------------------------------------------------------
    void ShowSettings() override;
    void ApplySettings() override;
    void ApplySettingsToAll() override;

    // Summary.
    QWidget* SummaryTab;
    QTabBar* SummaryPSTab;
    TAdvStringGrid* SummarySheet;
    QMenu* SummaryPopupMenu;
    QAction* spmResetToLayer;
    int SummaryByPSCol = -1;
    int SummaryByNValue2Col = -1;
    int SummaryByNValueCol = -1;
    int SummaryUserCol = -1;
    int SummarySelectCol = -1;
    int SummaryResultCol = -1;
    int SummaryCommentCol = -1;
    // PS logging.
    QWidget* CalcByPSTab;
    QTabBar* PSLayerTabs;
    QLabel* SWaveMinEdit;
    QLabel* SWaveMaxEdit;
    QLabel* SWaveAverageEdit;
    QLabel* SWaveWeightedAverageEdit;
    QLabel* SWaveModeEdit;
    QLabel* PWaveMinEdit;
    QLabel* PWaveMaxEdit;
    QLabel* PWaveAverageEdit;
    QLabel* PWaveWeightedAverageEdit;
    QLabel* PWaveModeEdit;
    QComboBox* CalcMethodCombo;
    QLineEdit* CommentEdit;
    QLabel* RepresentiveSWaveSpeedEdit;
    QLabel* RepresentivePWaveSpeedEdit;
    QTabBar* PSPSTab;
    TAdvStringGrid* PSListSheet;
    // N values and depth.
    QWidget* EstimateFromNValue2Tab;
    QTabBar* NLayer2Tabs;
    QLabel* NValue2Edit;
    QLineEdit* NComment2Edit;
    QComboBox* NValue2GeologicalAgeCombo;
    QComboBox* NValue2RockSoilTypeCombo;
    TAdvStringGrid* NValue2Sheet;
    // Representative N value.
    QWidget* EstimateFromNValueTab;
    TAdvStringGrid* NValueSheet;
    // Direct values.
    QWidget* UserInputTab;
    TAdvStringGrid* UserSheet;
    QLabel* UserLayerEdit;
    QRadioButton* UserUserInputRadio;
    QLineEdit* SWaveUserInputEdit;
    QLineEdit* PWaveUserInputEdit;
    QRadioButton* RefOtherLayerRadio;
    QComboBox* RefOtherLayerCombo;
    QRadioButton* RefOtherGroupRadio;
    QComboBox* RefOtherGroupCombo;
    QLineEdit* UserCommentEdit;
    // Settings.
    QCheckBox* CalcByPSCheck;
    QCheckBox* EstimateFromNValue2Check;
    QCheckBox* EstimateFromRepresentiveNValueCheck;
    QRadioButton* ConstructionRadio;
    QRadioButton* RoadBridgeRadio;
    QCheckBox* UserInputRadio;
    // Accuracy menu.
    QAction* maDigit1;
    QAction* maDigit2;
    QAction* maDigit3;

    // Column indices in the current data set's rows (-1 before the first
    // look-up, the no-value integer for a column the data set lacks).
    int32_t SByPSIndex = -1;
    int32_t PByPSIndex = -1;
    int32_t ByNValueIndex = -1;
    int32_t ByNValue2Index = -1;
    int32_t SUserIndex = -1;
    int32_t PUserIndex = -1;
    int32_t SResultIndex = -1;
    int32_t PResultIndex = -1;

    const QStringList& SelectionNames() const { return *selectionNames_; }

protected:
    void SetUtilCalc(calc::TBasicCalc* sheet) override;
    void FindMethodColumns() override;
    int32_t GetAccuracyValue() const override;
    void SetAccuracyValue(int32_t value) override;
    TAdvStringGrid* SummaryGrid() const override { return SummarySheet; }

private:
    void BuildSummaryPage();
    void BuildPSPage();
    void BuildNValue2Page();
    void BuildNValuePage();
    void BuildUserPage();
    void BuildSettingsPage();
    TAdvStringGrid* NewGrid(QWidget* parent);
    void RebuildLayerTabs(QTabBar* tabs);
    void SummaryComboChange(int col, int gridRow, int item, const QString& text);
    void SummaryCellValidate(int col, int gridRow, QString& value, bool& valid);
    void SelectLeftMethods();
    void NValueComboChange(int col, int gridRow, const QString& text);
    void NValueCellValidate(int col, int gridRow, QString& value, bool& valid);
    bool StandardIsConstruction() const;
    void NValue2CheckBoxChange(int col, int gridRow, bool state);
    void NValue2CellValidate(int col, int gridRow, QString& value, bool& valid);
    void PSListCheckBoxChange(int col, int gridRow, bool state);
    void PSListCellValidate(int col, int gridRow, QString& value, bool& valid);
    calc::TRepresentivePSCalcData* UserRow() const;
    // Runs f unless a page is filling its controls.
    void Pass(const std::function<void()>& f);

    std::shared_ptr<QStringList> selectionNames_;
    std::shared_ptr<QStringList> geologicalAgeNames_;
    std::shared_ptr<QStringList> rockSoilTypeNames_;
    bool filling_ = false;
};
