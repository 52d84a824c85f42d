#pragma once
// The main window: the menus, a tool bar that is never shown, the four work
// tabs, the start-up sequence with the command line and the first-select
// dialog, the project-file commands and the recent-files history.
//
// The window keeps no copy of the project: it works on the current document
// (GetCurrentProjectDocument) and rebuilds its tab lists from the document at
// every refresh. While the document holds unsaved changes, closing the
// window, Open and a history item ask whether to save first.

#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QTabBar;
class QTabWidget;
class QToolBar;
class TButtonGroup;

class TPelorumMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TPelorumMainForm(QWidget* owner = nullptr);
    ~TPelorumMainForm() override;

    // --- start-up ----------------------------------------------------------
    // Runs once, when the window is first shown (queued, so that the event
    // loop runs): command line, history, first-select dialog, open.
    void FormShow();
    // At most one non-blank argument, an existing file, optionally in double
    // quotes. True with its path (empty when nothing was named); false after
    // a message. Blank-only arguments count as none. A pipe, device or socket
    // is named as not a regular file, not as missing.
    bool ParseCommandLine(QString& path);
    // The arguments after the program's name, trimmed, blank ones dropped.
    QStringList CollectParameters() const;
    // "Pelorum - 新規", or "Pelorum - [path]".
    void UpdateCaption();
    // The take-in list, the diagram list, the layers tab, the sheet list.
    void RefreshAllTabs();

    // --- commands ----------------------------------------------------------
    void mfNewClick();
    void aOpenExecute();
    void mfOpenClick();
    void mfSaveClick();
    void mfSaveAsClick();
    // A history item; sender is the item's action, whose data is its index.
    void mfHistoryClick(QObject* sender);
    void mfExitClick();
    void msGlobalSettingClick();
    void mhManualClick();
    void mhAppInfoClick();

    // Opens into the current document. A missing file fails silently, a
    // pipe, device or socket with the readers' message; a load failure shows
    // "読み込みに失敗しました" and changes nothing. The load warnings are shown
    // after the open.
    bool OpenProjectFile(const QString& path);
    // A failure shows one box, SaveFailureMessage, and leaves history and
    // caption.
    bool SaveProjectFile(const QString& path);

    // --- history -----------------------------------------------------------
    void LoadHistory();
    // Puts the path on top, writes the file, rebuilds the submenu, updates the
    // caption. A failed write is remembered and shown at the end of the
    // command (ShowHistoryWriteFailure).
    void AddHistory(const QString& path);
    // Moves the entry to the top and rebuilds the submenu (the file is written
    // by the open that follows); empty for an index outside the list.
    QString TakeHistoryEntry(int index);
    bool SaveHistory();
    void BuildHistoryMenu();
    QString GetHistoryFileName() const;
    const QStringList& GetHistory() const { return *history_; }

    // --- tabs (each tab's subsystem fills its own) ---------------------------
    virtual void RefreshTakeInTab();
    virtual void RefreshGraphList();
    virtual void RefreshStrataTab();
    // The number of calculation sheets listed.
    virtual int RefreshCalcSheetList();

    // --- for the program and for tests --------------------------------------
    // Arguments after the program's name; by default those the application
    // object was given, Qt's own options removed.
    void SetCommandLineArguments(const QStringList& arguments);
    // Whether showing the window starts FormShow (tests call it themselves).
    void SetStartUpOnShow(bool run) { startUpOnShow_ = run; }

    // --- components ----------------------------------------------------------
    QTabWidget* JobTabs;
    QWidget* TakeInPage;
    QWidget* StrataPage;
    QWidget* GraphPage;
    QWidget* AnalysisPage;

    QToolBar* ActionToolBar1;
    QAction* aOpen;
    QAction* aPreviousTab;
    QAction* aNextTab;

    QMenu* mFile;
    QAction* mfNew;
    QAction* mfSave;
    QAction* mfSaveAs;
    QMenu* mfHistory;
    QAction* mfExit;
    QMenu* mSetup;
    QAction* msGlobalSetting;
    QMenu* mHelp;
    QAction* mhManual;
    QAction* mhAppInfo;

    // The take-in tab (Takeintab.cpp).
    QPushButton* ManageUptakeDataButton;
    QPushButton* AddTestSheetButton;
    QPushButton* UptakeBoringLogButton;
    QPushButton* UptakeTestButton;
    QPushButton* UptakeSoilLaboTestButton;
    QPushButton* UptakeFromBoringFolderButton;
    QPushButton* LaboTestResultTableButton;
    // Tabs 0 "室内試験", 1 "サウンディング", 2 "原位置試験": the tests of type
    // labo, sounding and site.
    QTabBar* TestGroupTabs;
    TButtonGroup* TestList;

    void ManageUptakeDataButtonClick();
    void AddTestSheetButtonClick();
    void UptakeBoringLogButtonClick();
    void UptakeTestButtonClick();
    void UptakeSoilLaboTestButtonClick();
    void UptakeFromBoringFolderButtonClick();
    void LaboTestResultTableButtonClick();
    void TestGroupTabsChange();
    void TestListButtonClicked(int index);
    // Gets or creates the test of the code (a new one marks the document
    // modified) and opens its window.
    void ShowTestKindWindow(const QString& code);
    // The buttons whose windows come from other libraries follow their hooks.
    void UpdateTakeInButtons();

    QPushButton* LayerSettingButton;
    QPushButton* GroupSetupButton;
    QPushButton* StratigraphyButton;
    QPushButton* DepthLayerButton;
    QPushButton* LayerInfoOrganizeButton;
    QPushButton* StrataSummaryTableButton;

    QPushButton* GraphSetupButton;
    QPushButton* AddDefinedGraphButton;
    QPushButton* AddDispersionDiagramButton;
    QPushButton* AddDepthDiagramButton;
    QPushButton* AddFrequencyGraphButton;
    TButtonGroup* GraphList;

    QPushButton* CalcSetupButton;
    QPushButton* AddDefinedSheetButton;
    QPushButton* AuxiliaryTableButton;
    QPushButton* GroundConstantButton;
    QPushButton* CalicurationMethodTextButton;
    TButtonGroup* CalcSheetList;

    void AddFrequencyGraphButtonClick();
    void StratigraphyButtonClick();

    // The layers, diagram and analysis tabs (Worktabs.cpp). Each dialog is a
    // runner of the tab-runner table (platform/widgets/Tabrunner.h), run with
    // this window as owner; its button is enabled exactly while its runner
    // is registered.
    void LayerSettingButtonClick();
    void GroupSetupButtonClick();
    void DepthLayerButtonClick();
    void LayerInfoOrganizeButtonClick();
    void StrataSummaryTableButtonClick();
    void GraphSetupButtonClick();
    void AddDefinedGraphButtonClick();
    void AddDispersionDiagramButtonClick();
    void AddDepthDiagramButtonClick();
    void GraphListButtonClicked(int index);
    void CalcSetupButtonClick();
    void AddDefinedSheetButtonClick();
    void AuxiliaryTableButtonClick();
    void GroundConstantButtonClick();
    void CalicurationMethodTextButtonClick();
    void CalcSheetListButtonClicked(int index);
    // By name in the current registry; nothing when no item has it.
    void ShowGraphByName(const QString& name);
    void ShowCalcSheetByName(const QString& name);
    // The item at the index of the current registry; nothing outside it.
    void OpenGraphWindow(int index);
    void OpenCalcSheetWindow(int index);
    void UpdateWorkTabButtons();
    // The caption of a diagram's button: "分散図(name)", "深度分布図(name)",
    // "土の状態図(鋭敏比)" or the name.
    static QString GraphCaption(int32_t graphType, const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateTabs();
    void CreateTakeInTab();
    void ConnectWorkTabs();
    // Save as the menu does it: Save As without a path. True when saved.
    bool SaveCurrent();
    bool SaveAs();
    // With unsaved changes: asks, and saves on Yes. True to go on.
    bool AskToSaveChanges();
    void ShowHistoryWriteFailure();
    // The load warnings of an open or of a take-in, all in one box, after
    // it; nothing when there are none.
    void ShowLoadWarnings(const QStringList& warnings);
    void Bind(QAction* action, void (TPelorumMainForm::*handler)());

    std::shared_ptr<QStringList> history_;
    QStringList arguments_;
    bool startUpOnShow_ = true;
    bool startUpQueued_ = false;
    // The history file that could not be written during the running command.
    QString historyWriteFailure_;
};

// The main window while it exists.
extern TPelorumMainForm* PelorumMainForm;

// Rebuilds the main window's calculation-sheet list; windows that create
// sheets call it.
void RefreshCalcSheetList();

// The one box of a failed project save: "保存に失敗しました(path)", then the
// cause when known, then that the previous file is kept when there was one.
QString SaveFailureMessage(const QString& path, const QString& cause, bool previousKept);
