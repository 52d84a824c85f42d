#pragma once
// The frame every calculation window of one sheet stands on: the data-set
// tabs along the bottom, the page control with its pages given as a table
// (each page's grid, refresh, output title, print entries and the data-set
// flag that shows its tab), the settings page with its three buttons, the
// file, edit, simple-selection and help menus, the shared grid handlers,
// the settings prompts, activation recalculation, and single instance with
// Show / Notify by kind (TCalcWindowSlot).
//
// Sheet lifetime: the frame holds its sheet only through the form utility's
// weak handle. Once the sheet is no longer held by the default document's
// calculation registry (File > New, Open, a take-in, the sheet removed) the
// window closes on its next notice or activation, touching nothing; it also
// closes before the document frees its sheets (TDocumentWatch).
//
// A window derives from the frame, gives it its form utility
// (SetFormUtil), adds its pages in order (AddPage; SetupTab is added by
// FinishPages, always last) and fills the hooks below. Every handler runs
// through runGuarded: no exception reaches the event loop.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;
class QVBoxLayout;
class TActivationGuard;
class TAdvStringGrid;
class TCalcFormUtilBase;
class TDocumentWatch;

namespace calc {
class TBasicCalc;
class TBasicCalcObject;
} // namespace calc
namespace quarn::advstringgrid {
class TQuarnAdvStringGrid;
}

class TCalcWindowFrame : public QWidget {
public:
    // One page of the window. Empty entries mean: no grid (nothing to save,
    // copy or print), no refresh, a tab always shown, an empty output title,
    // the default print (the grid under its title through
    // PrintGridWithTitle), and print-all as print.
    struct TPage {
        QWidget* page = nullptr;
        QString caption;
        TAdvStringGrid* grid = nullptr;
        std::function<void()> refresh;
        // Whether the current data set uses the page's method (its tab shows).
        std::function<bool(calc::TBasicCalcObject* object)> used;
        std::function<QString()> title;
        std::function<void()> print;
        std::function<void()> printAll;
    };

    ~TCalcWindowFrame() override;

    // The window's caption, also the notice text that refreshes it.
    const QString& DisplayName() const { return displayName_; }
    TCalcFormUtilBase* FormUtil() const { return util_.get(); }
    // The sheet while the default document's registry holds it, else null.
    calc::TBasicCalc* GetCalc() const;
    // Null without a current data set.
    calc::TBasicCalcObject* GetCurrentObject() const;
    bool IsClosing() const { return closing_; }

    // --- set-up and notices --------------------------------------------
    // False when the sheet had no data set and the data-set dialog was
    // cancelled (the window is then not to be shown).
    bool Setup(calc::TBasicCalc* sheet);
    void NotifyMessage(const QString& text);
    void RefreshView();
    void FormActivate();

    // --- data sets and pages -------------------------------------------
    bool EditGroups(bool addOnly);
    void UpdateMethodTabs();
    // The active page's refresh; the settings page loads only with a
    // sender (menus pass none, so unapplied edits survive them).
    void PagesChange(QObject* sender);
    // Makes the page active without the page-change handling.
    void SetActivePage(QWidget* page);
    QWidget* ActivePage() const;
    const std::vector<TPage>& PageTable() const { return pages_; }
    const TPage* FindPage(const QWidget* page) const;

    // --- settings page -------------------------------------------------
    // Modified exactly while ApplyButton is enabled; the other two buttons
    // follow it.
    bool IsSettingsModified() const;
    void SettingsModified();
    void SettingsNotModified();

    // --- output --------------------------------------------------------
    TAdvStringGrid* GetShownSheet() const;
    // Data-set tab caption, prefix, the active page's output title.
    QString MakePageOutputName(const QString& prefix) const;

    // --- handlers ------------------------------------------------------
    void GroupTabsChange();
    void gpmModifyGroupClick();
    void mfSaveClick();
    void mfPrintClick();
    void mfPrintAllClick();
    void mfCloseClick();
    void meSheetCopyClick();
    void msSelectLeftClick();
    void mhManualClick();

    // The shared grid handlers (focus, keys, cell clicks) on the grid.
    void BindGrid(TAdvStringGrid* grid);
    quarn::advstringgrid::TQuarnAdvStringGrid& GridHelper() { return *gridHelper_; }

    // Controls.
    QMenuBar* DialogMenu;
    QMenu* mFile;
    QAction* mfSave;
    QAction* mfPrint;
    QAction* mfPrintAll;
    QAction* mfClose;
    QMenu* mEdit;
    QAction* meSheetCopy;
    QMenu* mSelectionMethod;
    QAction* msSelectLeft;
    QMenu* mHelp;
    QAction* mhManual;
    QTabBar* GroupTabs;
    QMenu* GroupPopupMenu;
    QAction* gpmModifyGroup;
    QTabWidget* Pages;
    QWidget* SetupTab;
    QScrollArea* SetupScrollBox;
    // The settings groups go here, above the buttons.
    QWidget* SetupContents;
    QVBoxLayout* SetupLayout;
    QPushButton* ApplyButton;
    QPushButton* ResetButton;
    QPushButton* ApplyAllTabsButton;

protected:
    // caption: the window's caption and display name; clientSize: the form's
    // client area.
    TCalcWindowFrame(QWidget* owner, const QString& caption, QSize clientSize);

    void SetFormUtil(std::unique_ptr<TCalcFormUtilBase> util);
    void AddPage(TPage page);
    // Adds SetupTab as the last page and wires the page control.
    void FinishPages();
    // A radio-item menu before the help menu; choosing an item stores its
    // value (SetAccuracyValue) and redraws the shown page without reloading
    // the settings page.
    // fallback: the value whose item carries the check mark for a value
    // without an item (the form's default).
    QMenu* AddAccuracyMenu(const QString& title, const std::vector<std::pair<QString, int32_t>>& items,
                           int32_t fallback);
    // The item of the value, else the fallback's, takes the check mark; the
    // stored value is not touched.
    void CheckAccuracyItem(int32_t value);
    // A menu before the help menu.
    QMenu* AddMenuBeforeHelp(const QString& title);
    QAction* AccuracyItem(int index) const;

    // Runs f through runGuarded.
    std::function<void()> Guarded(std::function<void()> f);

    // --- hooks ---------------------------------------------------------
    // Hands the sheet to the form utility (SetCalc of the typed utility)
    // with FindMethodColumns as its group-changed callback.
    virtual void SetUtilCalc(calc::TBasicCalc* sheet) = 0;
    virtual void FindMethodColumns() = 0;
    // The settings page's load and apply; apply ends not modified.
    virtual void ShowSettings() = 0;
    virtual void ApplySettings() = 0;
    // By default as ApplySettings.
    virtual void ApplySettingsToAll();
    // The summary's refill after the data-set dialog: by default the first
    // page's refresh.
    virtual void ShowSummary();
    // Set-up step 2: the check marks of the menus that mirror the sheet
    // (by default the accuracy item).
    virtual void CheckMenuItems();
    // The summary's redraw after the simple selection.
    virtual void RefreshSummaryRows() {}
    // After every refresh of the window (page change, activation, notice,
    // data-set change): notices that follow the sheets are checked again, so
    // that none outlives its cause.
    virtual void RefreshNotices() {}
    // The general settings changed the project's options (a display unit):
    // the menus' check marks and the shown page (not the settings page,
    // whose unapplied edits stay) follow at once.
    virtual void OptionsChanged();
    // The sheet's accuracy code, and its store (no notice).
    virtual int32_t GetAccuracyValue() const = 0;
    virtual void SetAccuracyValue(int32_t value) = 0;
    // The summary grid, its selection column and its choice list for the
    // simple selection; null / -1 / empty: nothing to select.
    virtual TAdvStringGrid* SummaryGrid() const;
    virtual int SummarySelectColumn() const { return -1; }
    virtual QStringList SelectionChoices() const { return {}; }

    void closeEvent(QCloseEvent* event) override;
    // Hides the window and silences its controls while everything they call
    // is still alive: a window freed while shown would otherwise run focus
    // and edit handlers from QWidget's destructor. Windows call it first in
    // their destructors; the frame's destructor calls it too.
    void ReleaseControls();

    // A page change closes an open cell editor (true by default).
    bool closeEditorOnPageChange_ = true;

private:
    void PagesCurrentChanged();
    void GroupTabsCurrentChanged();
    bool PagesChanging();
    // Closes the window when its sheet is gone; true then.
    bool CloseIfSheetGone();

    QString displayName_;
    std::unique_ptr<TCalcFormUtilBase> util_;
    std::unique_ptr<quarn::advstringgrid::TQuarnAdvStringGrid> gridHelper_;
    std::unique_ptr<TDocumentWatch> watch_;
    TActivationGuard* guard_ = nullptr;
    int optionsHandler_ = 0;
    std::vector<TPage> pages_;
    QActionGroup* accuracyGroup_ = nullptr;
    std::vector<std::pair<QAction*, int32_t>> accuracyItems_;
    int32_t accuracyFallback_ = 0;
    QPointer<QWidget> shownPage_;
    std::vector<QPointer<TAdvStringGrid>> boundGrids_;
    bool direct_ = false;
    bool closing_ = false;
    bool released_ = false;
};

// Single instance per window class, with the Show and Notify functions the
// calculation-kind table calls (calc::RegisterCalcDialog).
template <class Window> class TCalcWindowSlot {
public:
    // The open window, null when none is (or it is closing).
    static Window* Instance()
    {
        Window* w = window_.data();
        return w && !w->IsClosing() ? w : nullptr;
    }

    // Creates and sets up the window on first use; a later call only brings
    // it up (the sheet is not looked at again). False when the set-up
    // failed.
    static bool Show(QObject* owner, calc::TBasicCalc* sheet)
    {
        Window* w = Instance();
        if (!w) {
            w = new Window(qobject_cast<QWidget*>(owner));
            window_ = w;
            if (!w->Setup(sheet)) {
                window_.clear();
                delete w;
                return false;
            }
        }
        w->show();
        w->raise();
        w->activateWindow();
        return true;
    }

    static void Notify(const QString& text)
    {
        if (Window* w = Instance())
            w->NotifyMessage(text);
    }

private:
    inline static QPointer<Window> window_;
};
