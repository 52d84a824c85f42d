#pragma once
// The representative permeability window "透水係数" (kind 10) on the
// calculation window frame: the summary of every layer, the field and
// laboratory permeability test pages and the particle-size page (one layer
// tab per layer, the layer's tests with reject and remark), the direct-value
// page and the settings page.
//
// Coefficients are held in m/s. The document's permeability unit chooses
// how they are shown and read: cm/s when it says centimeter, m/s otherwise
// ("automatic" included, as the sheet's own texts do). The same holds for
// the Hazen coefficient C (shown times 100 in cm/s) and the Creager a.

#include "windows/calc/Calcwindowframe.h"

#include <QStringList>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TStrengthLayerPage;
class TUserInputPage;

namespace calc {
class TBasicColumn;
class TRepresentivePermeabilityCalc;
class TRepresentivePermeabilityCalcData;
class TRepresentivePermeabilityCalcObject;
namespace representive_permeability {
class TByParticleSizeColumn;
class TByRoomPermeabilityColumn;
class TBySitePermeabilityColumn;
} // namespace representive_permeability
} // namespace calc

namespace organize {
class TBasicData;
} // namespace organize

template <class Calc, class Object, class Data> class TRepresentivePermeabilityCalcFormUtil;

class TRepresentivePermeabilityDialog : public TCalcWindowFrame {
public:
    explicit TRepresentivePermeabilityDialog(QWidget* owner);
    ~TRepresentivePermeabilityDialog() override;

    static bool Show(QObject* owner, calc::TBasicCalc* sheet);
    static void Notify(const QString& text);
    static TRepresentivePermeabilityDialog* Instance();

    calc::TRepresentivePermeabilityCalc* GetTypedCalc() const;
    calc::TRepresentivePermeabilityCalcObject* GetTypedObject() const;
    calc::TRepresentivePermeabilityCalcData* GetCalcData(int index) const;
    int32_t Accuracy() const;

    // Null when the row, the index or the column is missing.
    calc::representive_permeability::TBySitePermeabilityColumn* GetBySiteColumn(int rowIndex) const;
    calc::representive_permeability::TByRoomPermeabilityColumn* GetByRoomColumn(int rowIndex) const;
    calc::representive_permeability::TByParticleSizeColumn* GetByParticleSizeColumn(int rowIndex) const;

    // --- summary -------------------------------------------------------
    void ShowSummary() override;
    void BuildSummaryHeader();
    void SetSummaryRow(int index, int gridRow);
    void RefreshSummaryRows(int exceptedGridRow);
    QString MakeSummaryTitle() const;

    // --- particle size -------------------------------------------------
    void ShowParticleSizeTab();
    void BuildParticleSizeHeader();
    void FillCoefficientCNames();
    // C as the sheet shows it: two decimals in m/s, C times 100 whole in cm/s.
    static QString CoefficientCText(double c);
    // The stored C of a typed text or a choice; false for no value.
    bool ReadCoefficientC(const QString& text, double& c) const;

    // --- settings ------------------------------------------------------
    void ShowSettings() override;
    // fromDataSet: the stored a; otherwise the shown one converted from the
    // unit shown before (a unit change).
    void ShowCreagerA(bool fromDataSet);
    // The three estimates' formulas with the units of k and the grain sizes
    // in the display unit.
    void ShowFormulaLabels();
    void ApplySettings() override;
    void ApplySettingsToAll() override;
    void UserExpressionEditChange();

    void muMSecClick();
    void muCmSecClick();

    // Pages and controls.
    QWidget* SummaryTab;
    TAdvStringGrid* SummarySheet;
    TStrengthLayerPage* CalcBySitePermeabilityTab;
    TStrengthLayerPage* CalcByRoomPermeabilityTab;
    TStrengthLayerPage* EstimateFromParticleSizeTab;
    TUserInputPage* UserInputTab;
    QAction* maDigit1;
    QAction* maDigit2;
    QAction* maDigit3;
    QMenu* mUnit;
    QAction* muMSec;
    QAction* muCmSec;

    QCheckBox* BySitePermeabilityCheck;
    QCheckBox* ByRoomPermeabilityCheck;
    QCheckBox* EstimateFromParticleSizeCheck;
    QRadioButton* CreagerRadio;
    QLineEdit* CreagerAEdit;
    QLineEdit* CreagerBEdit;
    QLabel* RecomValALabel;
    QLabel* CreagerFormulaLabel;
    QRadioButton* SimpleHazenRadio;
    QLabel* SimpleHazenFormulaLabel;
    QRadioButton* HazenRadio;
    QLineEdit* HazenTEdit;
    QLabel* HazenFormulaLabel;
    QRadioButton* UserRadio;
    QLineEdit* UserExpressionEdit;
    QLabel* ExpressionMsgLabel;
    QCheckBox* UserInputCheck;

    // Summary positions (-1 when absent).
    int SummaryBySiteCol = -1;
    int SummaryByRoomCol = -1;
    int SummaryByParticleSizeCol = -1;
    int SummaryUserCol = -1;
    int SummarySelectCol = -1;
    int SummaryResultCol = -1;
    int SummaryCommentCol = -1;
    // Particle-size sheet positions (-1 when absent).
    int PsCoefficientCCol = -1;
    int PsD10Col = -1;
    int PsD20Col = -1;
    int PsD30Col = -1;
    int PsD50Col = -1;
    int PsUniformityCol = -1;
    int PsVoidRatioCol = -1;
    int PsPermeabilityCol = -1;
    int PsRejectCol = -1;
    int PsCommentCol = -1;
    const QStringList& CoefficientCNames() const { return *coefficientCNames_; }

protected:
    void SetUtilCalc(calc::TBasicCalc* sheet) override;
    void FindMethodColumns() override;
    void CheckMenuItems() override;
    // A unit changed in the general settings: the shown a= follows it, as
    // after the window's own unit menu.
    void OptionsChanged() override;
    int32_t GetAccuracyValue() const override;
    void SetAccuracyValue(int32_t value) override;
    void RefreshSummaryRows() override;
    TAdvStringGrid* SummaryGrid() const override { return SummarySheet; }
    int SummarySelectColumn() const override { return SummarySelectCol; }
    QStringList SelectionChoices() const override { return *selectionNames_; }

private:
    using TUtil = TRepresentivePermeabilityCalcFormUtil<calc::TRepresentivePermeabilityCalc,
                                                        calc::TRepresentivePermeabilityCalcObject,
                                                        calc::TRepresentivePermeabilityCalcData>;
    void BuildSummaryPage();
    void BuildTestPages();
    void BuildSettingsPage();
    // The direct value, adopted value, selection and remark of the row.
    void WriteSummaryDependents(calc::TRepresentivePermeabilityCalcData* row, int gridRow);
    void SummaryComboChange(int col, int gridRow, int item);
    void SummaryCellValidate(int col, int gridRow, QString& value, bool& valid);
    void SetUnit(bool centimeter);
    bool ParticleSizeValidate(calc::TBasicColumn* column, int item, int col, int gridRow, QString& value);
    void FillParticleSizeRow(calc::TBasicColumn* column, int item, TAdvStringGrid* grid, int gridRow);
    // A field or laboratory test's own coefficient in the display unit.
    QString TestValueText(organize::TBasicData* row, double value) const;
    // A value column's head with the display unit, "透水係数(cm/秒)": the
    // unit option changes the numbers, so the head says which are shown.
    QString UnitHead(const QString& head) const;
    QString PermeabilityHead() const;

    TUtil* typed_;
    std::shared_ptr<QStringList> selectionNames_;
    std::shared_ptr<QStringList> coefficientCNames_;
    std::vector<int> summaryLines_;
    QStringList summaryMethods_;
    int32_t bySiteIndex_;
    int32_t byRoomIndex_;
    int32_t byParticleSizeIndex_;
    // The unit the a= field shows, for the conversion on a unit change.
    bool creagerAInCentimeter_ = false;
    bool fillingSettings_ = false;
};
