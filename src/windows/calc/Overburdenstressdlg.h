#pragma once
// The overburden stress window "上載圧" (kind 101): data-set tabs along the
// bottom, the locations of the data set as tabs along the top (with the
// add tab "+(場所の追加)"), the five top conditions of the shown location,
// and its layer sheet "層毎計算表" and depth-point sheet "計算表".
//
// It shares with the other calculation windows the single instance with
// Show / Notify (TCalcWindowSlot), the form utility's data-set tabs, the
// activation guard, the document watch and the grid output; it has no
// settings page and no accuracy menu.
//
// The shown location is held weakly: a location deleted or a data set
// dropped under the window reads as no location, never a freed one. Every
// handler runs through runGuarded.

#include "windows/calc/Calcformutil.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTabBar;
class QTabWidget;
class TActivationGuard;
class TAdvStringGrid;
class TDocumentWatch;

namespace calc {
class TOverburdenStressCalc;
class TOverburdenStressCalcData;
class TOverburdenStressCalcObject;
} // namespace calc
namespace quarn::advstringgrid::undo {
class TAdvStringGridByUndo;
class TAdvStringGridUndoSet;
} // namespace quarn::advstringgrid::undo

class TOverburdenStressDialog : public QWidget {
public:
    explicit TOverburdenStressDialog(QWidget* owner);
    ~TOverburdenStressDialog() override;

    static bool Show(QObject* owner, calc::TBasicCalc* sheet);
    static void Notify(const QString& text);
    static TOverburdenStressDialog* Instance();

    bool IsClosing() const { return closing_; }
    // False when the data-set choice was cancelled.
    bool Setup(calc::TBasicCalc* sheet);
    void NotifyMessage(const QString& text);
    void FormActivate();

    // Null once the registry dropped the sheet.
    calc::TOverburdenStressCalc* GetCalc() const;
    calc::TOverburdenStressCalcObject* GetCurrentObject() const;
    // The shown location; null when none is shown or it is gone.
    calc::TOverburdenStressCalcData* GetCurrentSite() const;
    int GetCurrentSiteIndex() const { return siteIndex_; }

    // --- tabs ------------------------------------------------------------
    void RefreshTabs();
    void RebuildGroupTabs();
    void RebuildSiteTabs();
    void ShowSite();
    void SelectSite(int index);
    bool EditGroups(bool addOnly);
    void GroupTabsChange();
    void gpmModifyGroupClick();
    void SiteTabsChange();
    void stpmAddSiteClick();
    void stpmDeleteSiteClick();
    void stpmChangeSiteNameClick();

    // --- edits and pages -------------------------------------------------
    void FillSiteEdits();
    // The exit of one of the five edits: stores its value.
    void SiteEditExit(QLineEdit* edit);
    void PagesChange();
    QWidget* ActivePage() const;
    // Makes the page active as the user would (leaving checks included);
    // false when the page stayed.
    bool ShowPage(QWidget* page);

    // --- sheets ----------------------------------------------------------
    void FillLayerSheet();
    void RefreshLayerRows();
    void FillCommonSheet();
    void TakeWetFromUnitVolumeWeight(int index);
    QString LayerSheetTitle(int siteTab) const;
    QString CommonSheetTitle(int siteTab) const;
    void spmRefLayerUvwClick();
    void spmCalcFromWetUvwClick();
    void amDeleteExecute();
    void amCutExecute();
    void amCopyExecute();
    void amPasteExecute();
    void amInsertRowExecute();
    void amDeleteRowExecute();
    void amUndoExecute();

    // --- output and menus -----------------------------------------------
    TAdvStringGrid* GetActiveSheet() const;
    QString MakeOutputName(const QString& prefix) const;
    void mfSaveClick();
    void mfPrintClick();
    void mfCloseClick();
    void meSheetCopyClick();
    void mdSetBlankFromUnitVolumeClick();
    void mdSetAllFromUnitVolumeClick();
    void mhManualClick();

    static QString AddSiteTabText();

    // Controls.
    QMenuBar* DialogMenu;
    QMenu* mFile;
    QAction* mfSave;
    QAction* mfPrint;
    QAction* mfClose;
    QMenu* mEdit;
    QAction* meSheetCopy;
    QMenu* mSetupDensity;
    QAction* mdSetBlankFromUnitVolume;
    QAction* mdSetAllFromUnitVolume;
    QMenu* mHelp;
    QAction* mhManual;
    QTabBar* GroupTabs;
    QMenu* GroupPopupMenu;
    QAction* gpmModifyGroup;
    QTabBar* SiteTabs;
    QMenu* SiteTabPopupMenu;
    QAction* stpmAddSite;
    QAction* stpmDeleteSite;
    QAction* stpmChangeSiteName;
    QWidget* SiteBasePanel;
    QLineEdit* TopDepthEdit;
    QLineEdit* WaterLevelEdit;
    QLineEdit* TopStressEdit;
    QLineEdit* TopSoilHeightEdit;
    QLineEdit* TopSoilWeightEdit;
    QLabel* Label1;
    QTabWidget* Pages;
    QWidget* LayerTab;
    QWidget* CommonTab;
    TAdvStringGrid* LayerSheet;
    TAdvStringGrid* CommonSheet;
    QMenu* SheetPopupMenu;
    QAction* amDelete;
    QAction* amCut;
    QAction* amCopy;
    QAction* amPaste;
    QAction* amInsertRow;
    QAction* amDeleteRow;
    QAction* amUndo;
    QAction* spmRefLayerUvw;
    QAction* spmCalcFromWetUvw;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using TUtil =
        TCalcFormUtil<calc::TOverburdenStressCalc, calc::TOverburdenStressCalcObject, calc::TOverburdenStressCalcData>;
    using TUndoSet = quarn::advstringgrid::undo::TAdvStringGridUndoSet;
    using TCommand = quarn::advstringgrid::undo::TAdvStringGridByUndo;
    // The cells of a sheet as a fill left them: a write-back of a sheet the
    // user did not touch would only renumber the entries and mark the
    // document.
    struct TSheetState {
        int rows = 0;
        std::vector<QString> cells;
        bool operator==(const TSheetState&) const = default;
    };

    void BuildControls();
    void BindLayerSheet();
    void BindCommonSheet();
    void BindSheetEvents(TAdvStringGrid* grid, TCommand* command);
    QLineEdit* AddEdit(QWidget* panel, const QString& name, const QString& label, int x, int y, int labelX, int labelY,
                       int width);
    void ReleaseControls();
    bool CloseIfSheetGone();
    std::function<void()> Guarded(std::function<void()> f);

    bool LeaveActivePage();
    void ApplyLayerSheet(bool onlyRowsWithText);
    void ApplyCommonSheet(bool onlyRowsWithText);
    void ApplyActiveSheet();
    TCommand* GetActiveCommandObject() const;
    TAdvStringGrid* CommandSheet() const;
    QObject* CommandControl() const;
    void RemoveSelectionMarks();
    void LayerSheetCellValidate(int col, int row, QString& value, bool& valid);
    void CommonSheetCellValidate(int col, int row, QString& value, bool& valid);
    void LayerSheetAutoAddRow(int row);
    void CommonSheetAutoAddRow(int row);
    void LayerSheetSelectCell(int col, int row);
    void SheetMouseMove(TCommand* command);
    // The new location was appended: its tab takes the add tab's place.
    void ShowAddedSite();
    QString SiteTabText(int index) const;
    void SelectSiteTab(int index);
    void SetSiteEditTexts();
    static TSheetState StateOf(const TAdvStringGrid* grid);

    std::unique_ptr<TUtil> util_;
    std::unique_ptr<TUndoSet> layerUndo_;
    std::unique_ptr<TUndoSet> commonUndo_;
    std::unique_ptr<TCommand> layerCommand_;
    std::unique_ptr<TCommand> commonCommand_;
    std::unique_ptr<TDocumentWatch> watch_;
    TActivationGuard* guard_ = nullptr;
    std::weak_ptr<calc::TOverburdenStressCalcData> site_;
    int siteIndex_ = 0;
    QPointer<QWidget> shownPage_;
    TSheetState layerFilled_;
    TSheetState commonFilled_;
    std::vector<QLineEdit*> edits_;
    // The window's own tab and page changes are not the user's.
    bool direct_ = false;
    bool closing_ = false;
    bool released_ = false;
};
