#pragma once
// The window "検討結果一覧表": the adopted value of every calculation sheet
// side by side, for the data set of the chosen tab, one row per layer and
// one column per sheet (two for the wave velocity, three for E0 under the
// road-bridge or railway standard), in the registry's order; the auxiliary
// sheets (kinds above 100) take none. Modeless, at most one. It keeps no
// data of its own: each activation from another window recalculates every
// sheet and rebuilds the grid. It closes when the data sets change and
// before the document is cleared or replaced.

#include <QWidget>
#include <memory>

class QAction;
class QMenuBar;
class QTabBar;
class TActivationGuard;
class TAdvStringGrid;
class TBasicCalcFormUtil;
class TDocumentWatch;

class TGroundConstantListDialog : public QWidget {
public:
    // Title of its files and print-outs.
    static QString Title();
    // A conversion factor as its value (0.125, 0.25, 1, 2, 4, 8); empty for
    // no value and for one that is no number.
    static QString FactorText(double value);

    explicit TGroundConstantListDialog(QWidget* owner);
    ~TGroundConstantListDialog() override;

    // Creates the window on first use (and activates it), else brings it up.
    static bool Show(QWidget* owner);
    // The open window, or null.
    static TGroundConstantListDialog* Instance();

    bool Setup();
    void FillGroupTabs();
    void BuildSheet();

    void FormActivate();
    void GroupTabsChange();
    void mfSaveClick();
    void mfPrintClick();
    void mfCloseClick();
    void meSheetCopyClick();
    void meChangeColumnClick();
    void mhManualClick();

    QTabBar* GroupTabs;
    TAdvStringGrid* SummarySheet;
    QMenuBar* DialogMenu;
    QAction* mfSave;
    QAction* mfPrint;
    QAction* mfClose;
    QAction* meSheetCopy;
    QAction* meChangeColumn;
    QAction* mhManual;

private:
    std::unique_ptr<TBasicCalcFormUtil> util_;
    std::unique_ptr<TDocumentWatch> watch_;
    TActivationGuard* guard_;
    int optionsHandler_ = 0;
    int layerCount_ = 0;
    std::vector<int32_t> layerColors_;
};
