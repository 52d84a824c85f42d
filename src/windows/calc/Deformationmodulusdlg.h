#pragma once
// What the four deformation-modulus windows (E0, Ed, E, Es) share, on the
// calculation window frame: the pages by the window's traits (summary, the
// test pages with layer tabs, shear-wave velocity, N value, direct values,
// settings), the digit and unit menus, the method column lookup and the
// typed column accessors. Each window unit gives its traits, its form
// utility and its settings page's standard-dependent parts.
//
// Values are held in kN/㎡; the document's deformation-modulus unit only
// chooses how they are shown and read. The pages write the user's changes
// straight into the sheet through the model's setters, which recalculate
// and announce once; showing a page never stores.

#include "windows/calc/Calcwindowframe.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TDeformationModulusCalcFormUtilBase;
class TUserInputPage;
class QVBoxLayout;
enum class ecCompliantStandard : int32_t;
namespace quarn::platform {
class TFilledTabBar;
}

namespace calc {
class TBasicCalcData;
class TBasicColumn;
class TBasicDeformationModulusCalc;
class TBasicDeformationModulusCalcData;
class TBasicDeformationModulusCalcObject;
namespace deformation_modulus {
class TBasicDeformationModulusCalcColumn;
class TBasicSourceListColumn;
class TByNValueColumn;
class TByPSColumn;
class TByPlateLoadingColumn;
class TByPoreLoadingColumn;
class TByTriaxialCompressionColumn;
class TByUniaxialCompressionColumn;
enum class ecSoilType : int32_t;
} // namespace deformation_modulus
} // namespace calc

enum class ecDeformationPage { summary, plate, pore, uniaxial, triaxial, ps, nvalue, user };

struct TDeformationWindowTraits {
    int32_t kind;
    QString caption;  // "変形係数(E0)"
    QString quantity; // "変形係数E0"
    QSize clientSize;
    std::vector<ecDeformationPage> pages; // before SetupTab, in order
    // The data-set switch (TMethodCalcObject's own flags 0-3) of each test page.
    std::map<ecDeformationPage, int> ownFlags;
    QString userColumnName;
    QString resultColumnName;
    QStringList soilChoices; // the N-value page's soil types; empty: none (Ed)
    bool ed = false;
    bool e0 = false;
    bool e = false;
};

class TDeformationModulusDialogBase : public TCalcWindowFrame {
public:
    ~TDeformationModulusDialogBase() override;

    const TDeformationWindowTraits& Traits() const { return traits_; }
    TDeformationModulusCalcFormUtilBase* DeformationUtil() const { return dutil_; }
    calc::TBasicDeformationModulusCalc* GetDeformationCalc() const;
    calc::TBasicDeformationModulusCalcObject* GetDeformationObject() const;
    // Row i of the current data set; null when missing.
    calc::TBasicDeformationModulusCalcData* GetCalcData(int index) const;
    int32_t Accuracy() const;
    bool UnitIsMN() const;
    QString FormatModulus(double kn) const;

    // The method column index of a name (-1 until looked up, the no-value
    // integer for a column the data set lacks).
    int32_t MethodColumnIndex(const QString& name) const;
    calc::deformation_modulus::TByPlateLoadingColumn* GetPlateLoadingColumn(calc::TBasicCalcData* row) const;
    calc::deformation_modulus::TByPoreLoadingColumn* GetPoreLoadingColumn(calc::TBasicCalcData* row) const;
    calc::deformation_modulus::TByUniaxialCompressionColumn* GetUniaxialColumn(calc::TBasicCalcData* row) const;
    calc::deformation_modulus::TByTriaxialCompressionColumn* GetTriaxialColumn(calc::TBasicCalcData* row) const;
    calc::deformation_modulus::TByPSColumn* GetPSColumn(calc::TBasicCalcData* row) const;
    calc::deformation_modulus::TByNValueColumn* GetNValueColumn(calc::TBasicCalcData* row) const;

    // Ed: the number in the text, 0 for an empty text or one that is no
    // number.
    static double TextToValue(const QString& text);
    // White when the column's range accepts the value, red otherwise.
    static void SetValueEditColor(QLineEdit* edit,
                                  calc::deformation_modulus::TBasicDeformationModulusCalcColumn* column, double value);

    // --- summary -------------------------------------------------------
    void ShowSummary() override;
    void BuildSummaryHeader();
    void SetSummaryRow(int index, int gridRow);
    void RefreshSummaryRows(int exceptedGridRow);
    QString MakeSummaryTitle() const;
    // The summary's choice list: the names of the methods that are on.
    const QStringList& SummaryChoices() const { return *choiceList_; }
    int SummarySelectCol = -1;
    int SummaryResultCol = -1;
    int SummaryAlpha1Col = -1;
    int SummaryAlpha2Col = -1;
    int SummaryCommentCol = -1;

    // --- N value -------------------------------------------------------
    void ShowNValueSheet();
    QString MakeNValueSheetTitle() const;

    // --- direct values -------------------------------------------------
    void ShowUserInputTab();
    QString MakeUserSheetTitle() const;

    // --- test pages ----------------------------------------------------
    // Shows the page's layer tabs and the shown layer's tests.
    void ShowLayerPage(ecDeformationPage page);
    QString MakeLayerPageTitle(ecDeformationPage page, int layerTab) const;
    void ShowPSSheet();
    QString MakePSSheetTitle() const;

    // --- settings ------------------------------------------------------
    void ShowSettings() override;
    void ApplySettings() override;
    void ApplySettingsToAll() override;

    // Pages and grids (null where the window has none).
    //
    // The test pages share one layer tab bar, which sits on top of whichever
    // of them was shown last: a bar is filled tab by tab and each insertion
    // lays out all its tabs, so a thousand layers are inserted once per
    // window, not once per page. Each page keeps its own shown layer.
    // PlateLayerTabs, PoreLayerTabs, UniaxialLayerTabs and TriaxialLayerTabs
    // all name it.
    quarn::platform::TFilledTabBar* LayerTabs = nullptr;
    QWidget* SummaryTab = nullptr;
    TAdvStringGrid* SummarySheet = nullptr;
    QWidget* CalcByPlateLoadingTab = nullptr;
    QTabBar* PlateLayerTabs = nullptr;
    TAdvStringGrid* PlateLoadingSheet = nullptr;
    QLineEdit* PlateGammaEdit = nullptr;
    QLabel* PlateRepresentLabel = nullptr;
    QWidget* CalcByPoreLoadingTab = nullptr;
    QTabBar* PoreLayerTabs = nullptr;
    TAdvStringGrid* PoreLoadingSheet = nullptr;
    QLineEdit* PoreGammaEdit = nullptr;
    QLabel* PoreRepresentLabel = nullptr;
    QWidget* CalcByUniaxialCompressionTab = nullptr;
    QTabBar* UniaxialLayerTabs = nullptr;
    TAdvStringGrid* UniaxialSheet = nullptr;
    QLineEdit* UniaxialGammaEdit = nullptr;
    QLabel* UniaxialRepresentLabel = nullptr;
    QWidget* CalcByTriaxialCompressionTab = nullptr;
    QTabBar* TriaxialLayerTabs = nullptr;
    TAdvStringGrid* TriaxialSheet = nullptr;
    QLineEdit* TriaxialGammaEdit = nullptr;
    QLabel* TriaxialRepresentLabel = nullptr;
    QWidget* CalcByPSTab = nullptr;
    TAdvStringGrid* PsSheet = nullptr;
    QWidget* EstimateFromNValueTab = nullptr;
    TAdvStringGrid* NValueSheet = nullptr;
    TUserInputPage* UserInputTab = nullptr;
    TAdvStringGrid* UserSheet = nullptr;

    // Menus of the deformation windows.
    QAction* maDigit1 = nullptr;
    QAction* maDigit2 = nullptr;
    QAction* maDigit3 = nullptr;
    QMenu* mPressureUnit = nullptr;
    QAction* muKN = nullptr;
    QAction* muMN = nullptr;
    void muKNClick();
    void muMNClick();

    // Settings controls (hidden where the window has none).
    QGroupBox* CompliantStandardRadios = nullptr;
    QButtonGroup* StandardButtons = nullptr;
    std::vector<QRadioButton*> StandardItems;
    QGroupBox* CalcMethodGroup = nullptr;
    QCheckBox* ByPlateLoadingCheck = nullptr;
    QCheckBox* ByPoreLoadingCheck = nullptr;
    QCheckBox* ByCompressionCheck = nullptr;
    QCheckBox* ByPSCheck = nullptr;
    QCheckBox* ByNValueCheck = nullptr;
    QCheckBox* AutoPoissonCheck = nullptr;
    QCheckBox* RockCalcCheck = nullptr;
    QLabel* NValueExpressionLabel = nullptr;
    QLabel* NValueExpressionLabel1 = nullptr;
    QLabel* NValueExpressionLabel2 = nullptr;
    QLabel* NValueExpressionWarnLabel = nullptr;
    QLabel* RockCalcExpressionLabel3 = nullptr;
    QLabel* PoissonExpressionLabel = nullptr;
    QLineEdit* NValueCoeffEdit = nullptr;
    QLineEdit* NValueAddEdit = nullptr;
    // E: the unit the two fields take.
    QLabel* NValueUnitLabel = nullptr;
    // Es, E: the rock formula, shown while the data set's rock rows take it.
    QLabel* NValueRockExpressionLabel = nullptr;
    QGroupBox* UserInputGroup = nullptr;
    QCheckBox* UserInputCheck = nullptr;
    // The chosen standard item, -1 for none.
    int StandardItem() const;
    // The formula labels: what the rows of the data set compute, or, once
    // the user chose a standard item, what applying it gives them. In the
    // document's unit.
    void ShowNValueFormulas();

protected:
    TDeformationModulusDialogBase(QWidget* owner, TDeformationWindowTraits traits,
                                  std::unique_ptr<TDeformationModulusCalcFormUtilBase> util);

    void FindMethodColumns() override;
    int32_t GetAccuracyValue() const override;
    void SetAccuracyValue(int32_t value) override;
    void CheckMenuItems() override;
    // A unit changed in the general settings: the formula labels restate
    // their numbers at once, as after the window's own unit menu.
    void OptionsChanged() override;
    int SummarySelectColumn() const override { return SummarySelectCol; }
    QStringList SelectionChoices() const override;
    void RefreshSummaryRows() override;

    // --- the window's settings parts ------------------------------------
    // Enables the method boxes and sets the captions and expressions of the
    // chosen standard and the document's unit.
    virtual void ApplyCompliantStandard() = 0;
    // Loads the window's own controls from the data set (step 1-3 of the
    // load).
    virtual void LoadSettingsControls(calc::TBasicDeformationModulusCalcObject* object) = 0;
    // Stores the controls into the data set (SetMethods of its class).
    virtual void StoreSettings(calc::TBasicDeformationModulusCalcObject* object) = 0;
    // The standard the chosen item stores on apply.
    virtual ecCompliantStandard ChosenStandard() const = 0;
    // Whether the window's N-value column has the design factor.
    virtual bool NValueDesignFlag() const { return false; }
    // Writes the window's formula labels for the N-value column's
    // coefficient and addition (kN/m²; no coefficient: the sands' by soil
    // type), under the standard (named when they are its defaults), and
    // whether rock rows take the rock formula.
    virtual void WriteNValueFormulas(double coefficient, double add, ecCompliantStandard standard, bool named,
                                     bool rock)
    {
        (void)coefficient, (void)add, (void)standard, (void)named, (void)rock;
    }
    // "symbol = cN + add" in the document's unit, then the note ("(note)",
    // or " (note)" when spaced); no note without text.
    QString FormulaLine(const QString& symbol, double coefficient, double add, const QString& note, bool spaced) const;
    // The lines of a column without coefficient: one per sand.
    QStringList SandFormulaLines(const QString& symbol, double add) const;
    // The rock formula line, shown while rock rows take it (Es, E: the
    // data set's standard brought it; the window stores it off).
    void ShowRockFormula(const QString& symbol, bool shown);
    // The standard's name in the labels.
    static QString StandardNote(ecCompliantStandard standard);
    // Copies the current data set's settings into another of the same class.
    virtual void CopySettings(calc::TBasicDeformationModulusCalcObject* from,
                              calc::TBasicDeformationModulusCalcObject* to) = 0;
    // Whether the page's method is on in the data set.
    bool IsPageUsed(ecDeformationPage page, calc::TBasicCalcObject* object) const;
    // The standard radio items; a click applies the standard's captions and
    // marks the page modified. No items hides the group.
    void AddStandardItems(const QStringList& captions);
    // A check box is on only while checked and enabled.
    static bool CheckedAndEnabled(const QCheckBox* box);

private:
    void BuildPages();
    void BuildSettingsPage();
    QWidget* MakeLayerPage(ecDeformationPage page, QTabBar*& tabs, TAdvStringGrid*& grid, QLineEdit*& gamma,
                           QLabel*& represent);
    TAdvStringGrid* NewGrid(QWidget* parent);
    void BindSummaryEvents();
    void BindNValueEvents();
    void BindLayerPageEvents(ecDeformationPage page);
    void BindPSEvents();
    void SummaryComboChange(int col, int row, int item);
    void SummaryCellValidate(int col, int row, QString& value, bool& valid);
    void NValueComboChange(int col, int row, const QString& text);
    void NValueCellValidate(int col, int row, QString& value, bool& valid);
    void PSCellValidate(int col, int row, QString& value, bool& valid);

    // Layer pages.
    struct TLayerPage {
        TAdvStringGrid* grid = nullptr;
        QLineEdit* gamma = nullptr;         // Ed: 地盤調査係数
        QLabel* represent = nullptr;        // 代表値
        QLabel* average = nullptr;          // 平均値 (E0 plate, Ed)
        QLabel* factor = nullptr;           // 地盤修正係数 (Ed)
        QLineEdit* comment = nullptr;       // 備考
        QRadioButton* newLoad = nullptr;    // Ed plate
        QRadioButton* repetition = nullptr; // Ed plate
        QWidget* page = nullptr;
        QVBoxLayout* layout = nullptr; // the shared layer tabs go first in it
        QString barName;               // "PlateLayerTabs"
        QString phrase;                // "平板載荷試験による"
        // The layer the page shows (its tab and that tab's text when shown),
        // kept while the shared bar serves another page.
        int shownTab = -1;
        QString shownName;
        bool filling = false;
    };
    // Puts the shared layer tabs on top of the page.
    void MoveLayerTabsTo(ecDeformationPage page);
    void ShowLayer(ecDeformationPage page, int tab);
    void ShowLayerHeader(ecDeformationPage page, calc::deformation_modulus::TBasicSourceListColumn* column);
    void LayerCommentEdited(ecDeformationPage page);
    void PlateLoadingKindClick(bool repetition);
    void FillPSRow(int index, int gridRow);
    TLayerPage& LayerPage(ecDeformationPage page);
    const TLayerPage& LayerPage(ecDeformationPage page) const;
    // The data row of the layer tab, null when the data set has none.
    calc::TBasicDeformationModulusCalcData* LayerTabRow(ecDeformationPage page, int tab) const;
    calc::deformation_modulus::TBasicSourceListColumn* LayerColumn(ecDeformationPage page,
                                                                   calc::TBasicCalcData* row) const;
    void LayerGammaEdited(ecDeformationPage page);
    void LayerCheckBoxChange(ecDeformationPage page, int col, int row, bool state);
    void LayerCellValidate(ecDeformationPage page, int col, int row, QString& value, bool& valid);
    void PrintLayerPage(ecDeformationPage page, int layerTab);
    void PrintAllLayers(ecDeformationPage page);

    TDeformationWindowTraits traits_;
    TDeformationModulusCalcFormUtilBase* dutil_;
    std::map<QString, int32_t> methodIndices_;
    std::shared_ptr<QStringList> soilList_;
    std::shared_ptr<QStringList> choiceList_;
    std::vector<int> summaryLines_;
    QStringList summaryMethods_;
    std::map<ecDeformationPage, TLayerPage> layerPages_;
    // The page the shared layer tabs sit on.
    ecDeformationPage layerTabsPage_ = ecDeformationPage::summary;
    bool fillingSettings_ = false;
    // The user chose a standard item since the page was loaded or applied.
    bool standardChosen_ = false;
};
