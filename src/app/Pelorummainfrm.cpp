/*
 * Runs the main window: menus, four work tabs, start-up, and the opening, saving and recent-files
 * commands around the one current project document. The constructor builds the widgets; the first
 * show queues FormShow, which reads the command line, loads the history and opens a project or
 * asks for one. Opening and saving end in OpenProjectFile and SaveProjectFile, which alone add to
 * the history. Commands that would drop edits ask first, mostly through AskToSaveChanges, whose
 * false result means stop. The history lives in history_, and each change to it is followed by a
 * rebuild of the submenu.
 */
#include "app/Pelorummainfrm.h"

#include "app/Buttongroup.h"
#include "app/Firstselectdlg.h"
#include "app/Globalsettingdlg.h"
#include "app/Historyfile.h"
#include "app/Productnames.h"
#include "app/Projectdocument.h"
#include "dataio/Errorlist.h"
#include "foundation/Pelorumsetting.h"
#include "foundation/Programcache.h"
#include "foundation/Systemsetting.h"
#include "platform/Filedialogfolder.h"
#include "platform/Inputfile.h"
#include "platform/Messageservice.h"
#include "platform/Textutil.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <limits>

// Set as the constructor's last step and cleared by the destructor, so code outside the class must
// expect null, as the free RefreshCalcSheetList does.
TPelorumMainForm* PelorumMainForm = nullptr;

namespace {

using quarn::platform::messageService;

// The readers' message for a path that exists but is a pipe, a device or a
// socket (also through a link); empty for anything else.
QString notRegularMessage(const QString& path)
{
    using quarn::platform::InputFileStatus;
    // The size limit is the largest possible, as the file's size is of no interest here; of the
    // statuses, only notRegular leads to a text.
    const InputFileStatus status = quarn::platform::checkInputFile(path, std::numeric_limits<qint64>::max());
    return status == InputFileStatus::notRegular ? quarn::platform::inputFileMessage(status, path) : QString();
}

// The history submenu shows this many items, accelerated by these characters.
constexpr int HistoryMenuCount = 19;
// Indexed by menu position: item 0 gets 1, item 9 gets A and item 18 gets J. It must hold at least
// HistoryMenuCount characters.
const QString HistoryAccelerators = QStringLiteral("123456789ABCDEFGHIJK");

const QString UnsavedChangesQuestion = QStringLiteral("編集中のデータは保存されていません。保存しますか?");

// The program cache's key, below the program's own, of the last folders of
// the file dialogs.
const QString FileDialogCacheKey = QStringLiteral("\\FileDialog");

// File dialogs start beside the open project; the last folder of each kind
// of file is kept in the program cache for the next start.
void InstallFileDialogFolders()
{
    quarn::platform::FileDialogFolderHooks hooks;
    // Asks the document at the time of the call, so the folder follows whichever project is open
    // then.
    hooks.projectFile = [] { return GetCurrentProjectDocument().GetPath(); };
    hooks.readFolder = [](const QString& key) {
        std::shared_ptr<quarn::TProgramCache> cache;
        QString keyPath;
        quarn::GetSystemSetting()->PrepareProgramCache(cache, 3, keyPath);
        QString folder;
        // When the key cannot be opened, folder stays empty, which is also the default for a
        // missing entry. Close runs in either case.
        if (cache->OpenRead(keyPath + FileDialogCacheKey))
            folder = cache->ReadString(key, QString());
        cache->Close();
        return folder;
    };
    hooks.writeFolder = [](const QString& key, const QString& folder) {
        std::shared_ptr<quarn::TProgramCache> cache;
        QString keyPath;
        quarn::GetSystemSetting()->PrepareProgramCache(cache, 3, keyPath);
        if (cache->OpenWrite(keyPath + FileDialogCacheKey))
            cache->WriteString(key, folder);
        cache->Close();
    };
    quarn::platform::SetFileDialogFolderHooks(hooks);
}

QPushButton* PanelButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setMinimumSize(180, 35);
    return button;
}

} // namespace

// The order matters: CreateToolBar uses aOpen from CreateMenus, the tab selection needs JobTabs,
// and BuildHistoryMenu needs both mfHistory and history_. The history is still empty here, so the
// submenu starts out disabled until LoadHistory fills it.
TPelorumMainForm::TPelorumMainForm(QWidget* owner) : QMainWindow(owner)
{
    setWindowTitle(ProductCaption());
    resize(1024, 700);
    CreateMenus();
    CreateToolBar();
    CreateTabs();

    history_ = std::make_shared<QStringList>();
    GetPelorumSetting();
    InstallFileDialogFolders();
    JobTabs->setCurrentIndex(0);

    // The first argument is the program's own name and must go, or ParseCommandLine would count it
    // as a file.
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    arguments_ = arguments;

    BuildHistoryMenu();
    PelorumMainForm = this;
}

TPelorumMainForm::~TPelorumMainForm()
{
    // Compared first, so that destroying one window does not clear a pointer that already names
    // another.
    if (PelorumMainForm == this)
        PelorumMainForm = nullptr;
}

// Connects an action to a parameterless member function and runs it inside runGuarded, so each
// command bound this way gets the same error handling. With this as the context object, the
// connection ends together with the window.
void TPelorumMainForm::Bind(QAction* action, void (TPelorumMainForm::*handler)())
{
    connect(action, &QAction::triggered, this,
            [this, handler] { quarn::platform::runGuarded([&] { (this->*handler)(); }); });
}

void TPelorumMainForm::CreateMenus()
{
    aOpen = new QAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("開く(&O)"), this);
    aOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    aOpen->setToolTip(QStringLiteral("ファイルを開きます"));
    aOpen->setStatusTip(QStringLiteral("ファイルを開きます"));
    Bind(aOpen, &TPelorumMainForm::aOpenExecute);

    mFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mfNew = mFile->addAction(QStringLiteral("新規作成(&N)"));
    mfNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Bind(mfNew, &TPelorumMainForm::mfNewClick);
    mFile->addAction(aOpen);
    mfSave = mFile->addAction(QStringLiteral("上書き保存(&S)"));
    mfSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Bind(mfSave, &TPelorumMainForm::mfSaveClick);
    mfSaveAs = mFile->addAction(QStringLiteral("名前を付けて保存(&A)..."));
    Bind(mfSaveAs, &TPelorumMainForm::mfSaveAsClick);
    mfHistory = mFile->addMenu(QStringLiteral("最近使用したファイル(&H)..."));
    mFile->addSeparator();
    mfExit = mFile->addAction(QStringLiteral("終了(&X)"));
    Bind(mfExit, &TPelorumMainForm::mfExitClick);

    mSetup = menuBar()->addMenu(QStringLiteral("設定(&S)"));
    msGlobalSetting = mSetup->addAction(QStringLiteral("全般設定(&S)"));
    Bind(msGlobalSetting, &TPelorumMainForm::msGlobalSettingClick);

    mHelp = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    mhManual = mHelp->addAction(QStringLiteral("マニュアル(&M)"));
    Bind(mhManual, &TPelorumMainForm::mhManualClick);
    mHelp->addSeparator();
    mhAppInfo = mHelp->addAction(QStringLiteral("製品情報(&I)"));
    Bind(mhAppInfo, &TPelorumMainForm::mhAppInfoClick);

    // The tool bar is never shown, so the shortcuts belong to the window.
    addActions({mfNew, aOpen, mfSave});
}

// Runs before CreateTabs, while JobTabs does not exist yet. That works because the previous and
// next handlers read JobTabs only when triggered; they also stop at the first and last tab instead
// of wrapping round.
void TPelorumMainForm::CreateToolBar()
{
    ActionToolBar1 = addToolBar(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ActionToolBar1->addAction(aOpen);
    ActionToolBar1->addSeparator();

    aPreviousTab = new QAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("前へ(&P)"), this);
    aPreviousTab->setToolTip(QStringLiteral("前へ"));
    aPreviousTab->setStatusTip(QStringLiteral("前のタブに戻ります"));
    aNextTab = new QAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("次へ(&N)"), this);
    aNextTab->setToolTip(QStringLiteral("次へ"));
    aNextTab->setStatusTip(QStringLiteral("次のタブに進みます"));
    connect(aPreviousTab, &QAction::triggered, this, [this] {
        if (JobTabs->currentIndex() > 0)
            JobTabs->setCurrentIndex(JobTabs->currentIndex() - 1);
    });
    connect(aNextTab, &QAction::triggered, this, [this] {
        if (JobTabs->currentIndex() + 1 < JobTabs->count())
            JobTabs->setCurrentIndex(JobTabs->currentIndex() + 1);
    });
    ActionToolBar1->addAction(aPreviousTab);
    ActionToolBar1->addAction(aNextTab);
}

// Builds the pages in their tab order and calls ConnectWorkTabs last, when the buttons and lists
// of all the tabs have been created.
void TPelorumMainForm::CreateTabs()
{
    JobTabs = new QTabWidget(this);
    setCentralWidget(JobTabs);

    TakeInPage = new QWidget(JobTabs);
    JobTabs->addTab(TakeInPage, QStringLiteral("取り込み・整理"));
    CreateTakeInTab();

    // Every button of the other three tabs waits for its subsystem: disabled
    // until it is wired.
    StrataPage = new QWidget(JobTabs);
    JobTabs->addTab(StrataPage, QStringLiteral("層区分・データセット"));
    LayerSettingButton = PanelButton(QStringLiteral("層区分"), StrataPage);
    GroupSetupButton = PanelButton(QStringLiteral("データセットの設定"), StrataPage);
    StratigraphyButton = PanelButton(QStringLiteral("層序表"), StrataPage);
    DepthLayerButton = PanelButton(QStringLiteral("地点・孔の層設定"), StrataPage);
    LayerInfoOrganizeButton = PanelButton(QStringLiteral("層別収集データの整理"), StrataPage);
    StrataSummaryTableButton = PanelButton(QStringLiteral("地質総括表"), StrataPage);
    {
        auto* grid = new QGridLayout;
        QPushButton* const order[] = {LayerSettingButton, GroupSetupButton,        StratigraphyButton,
                                      DepthLayerButton,   LayerInfoOrganizeButton, StrataSummaryTableButton};
        int n = 0;
        for (QPushButton* button : order) {
            button->setEnabled(false);
            // Three buttons to a row: the fifth one has n = 4 and lands in row 1, column 1.
            grid->addWidget(button, n / 3, n % 3);
            ++n;
        }
        StratigraphyButton->setVisible(false);
        connect(StratigraphyButton, &QPushButton::clicked, this, [this] { StratigraphyButtonClick(); });
        auto* layout = new QVBoxLayout(StrataPage);
        layout->addLayout(grid);
        layout->addStretch(1);
    }

    GraphPage = new QWidget(JobTabs);
    JobTabs->addTab(GraphPage, QStringLiteral("図"));
    GraphSetupButton = PanelButton(QStringLiteral("図の管理"), GraphPage);
    AddDefinedGraphButton = PanelButton(QStringLiteral("定義済み図の追加"), GraphPage);
    AddDispersionDiagramButton = PanelButton(QStringLiteral("分散図の追加"), GraphPage);
    AddDepthDiagramButton = PanelButton(QStringLiteral("深度分布図の追加"), GraphPage);
    AddFrequencyGraphButton = PanelButton(QStringLiteral("頻度グラフの追加"), GraphPage);
    GraphList = new TButtonGroup(QSize(150, 35), GraphPage);
    GraphList->setObjectName(QStringLiteral("GraphList"));
    {
        auto* panel = new QVBoxLayout;
        for (QPushButton* button : {GraphSetupButton, AddDefinedGraphButton, AddDispersionDiagramButton,
                                    AddDepthDiagramButton, AddFrequencyGraphButton}) {
            button->setEnabled(false);
            panel->addWidget(button);
        }
        panel->addStretch(1);
        AddFrequencyGraphButton->setVisible(false);
        AddFrequencyGraphButton->setEnabled(true);
        connect(AddFrequencyGraphButton, &QPushButton::clicked, this,
                [this] { quarn::platform::runGuarded([this] { AddFrequencyGraphButtonClick(); }); });
        auto* layout = new QHBoxLayout(GraphPage);
        layout->addLayout(panel);
        // The stretch factor gives the list all the width that the button column leaves over.
        layout->addWidget(GraphList, 1);
    }

    AnalysisPage = new QWidget(JobTabs);
    JobTabs->addTab(AnalysisPage, QStringLiteral("解析"));
    CalcSetupButton = PanelButton(QStringLiteral("検討表の管理"), AnalysisPage);
    AddDefinedSheetButton = PanelButton(QStringLiteral("定義済み検討表の追加"), AnalysisPage);
    AuxiliaryTableButton = PanelButton(QStringLiteral("補助表"), AnalysisPage);
    GroundConstantButton = PanelButton(QStringLiteral("検討結果一覧表"), AnalysisPage);
    CalicurationMethodTextButton = PanelButton(QStringLiteral("計算方法文章"), AnalysisPage);
    CalcSheetList = new TButtonGroup(QSize(200, 35), AnalysisPage);
    CalcSheetList->setObjectName(QStringLiteral("CalcSheetList"));
    {
        auto* panel = new QVBoxLayout;
        for (QPushButton* button : {CalcSetupButton, AddDefinedSheetButton, AuxiliaryTableButton, GroundConstantButton,
                                    CalicurationMethodTextButton}) {
            button->setEnabled(false);
            panel->addWidget(button);
        }
        panel->addStretch(1);
        auto* layout = new QHBoxLayout(AnalysisPage);
        layout->addLayout(panel);
        layout->addWidget(CalcSheetList, 1);
    }
    ConnectWorkTabs();
}

// --- start-up ----------------------------------------------------------------

void TPelorumMainForm::SetCommandLineArguments(const QStringList& arguments)
{
    // Replaces the arguments the constructor took from the application. It matters only before
    // FormShow has run, since the command line is read there once.
    arguments_ = arguments;
}

void TPelorumMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window can be shown more than once, for instance after being hidden. The flag is set
    // before the call is queued, so start-up runs a single time.
    if (!startUpOnShow_ || startUpQueued_)
        return;
    startUpQueued_ = true;
    // Queued: a close during start-up must reach a running event loop to end
    // the program, and the first-select dialog opens over a visible window.
    QMetaObject::invokeMethod(
        this, [this] { quarn::platform::runGuarded([this] { FormShow(); }); }, Qt::QueuedConnection);
}

// Decides what the window starts with. A bad command line closes the window before the history is
// loaded. Without a named file the first-select dialog runs on the loaded history, so LoadHistory
// must precede it; a false result closes the window too. If startPath is still empty after a true
// result, no file is opened and the document stays as it is.
void TPelorumMainForm::FormShow()
{
    ActionToolBar1->hide();
    QString startPath;
    if (!ParseCommandLine(startPath)) {
        close();
        return;
    }
    LoadHistory();
    if (startPath.isEmpty()) {
        if (!RunFirstSelectDialog(*history_, startPath)) {
            close();
            return;
        }
    }
    if (!startPath.isEmpty())
        OpenProjectFile(startPath);
}

// Trims every argument and drops those with nothing left, so a blank argument neither counts as a
// file name nor breaks the limit of one.
QStringList TPelorumMainForm::CollectParameters() const
{
    QStringList parameters;
    for (const QString& argument : arguments_) {
        const QString trimmed = quarn::platform::trimControl(argument);
        if (!trimmed.isEmpty())
            parameters << trimmed;
    }
    return parameters;
}

// False means that the user has seen a message and FormShow must close the window; path is then
// left unchanged. True with an empty path means that no file was named, and true with a filled one
// that it named an existing plain file at the time of the test.
bool TPelorumMainForm::ParseCommandLine(QString& path)
{
    const QStringList parameters = CollectParameters();
    // No argument, or only blank ones: nothing was named.
    if (parameters.isEmpty()) {
        path.clear();
        return true;
    }
    if (parameters.size() > 1) {
        messageService().showMessage(QStringLiteral("コマンドラインの引数はファイル名のみです"));
        return false;
    }
    QString file = parameters.front();
    if (file.startsWith(QLatin1Char('"'))) {
        // A lone quotation mark both starts and ends with one, so it would pass the test for the
        // closing mark below. It gets its own message here.
        if (file.size() == 1) {
            messageService().showMessage(QStringLiteral("コマンドラインの引数が正しくありません"));
            return false;
        }
        if (!file.endsWith(QLatin1Char('"'))) {
            messageService().showMessage(QStringLiteral("ファイル名の括りが\"で終わっていません"));
            return false;
        }
        // Takes off both marks: a quoted a.gxr has 7 characters, and mid(1, 5) leaves a.gxr.
        file = file.mid(1, file.size() - 2);
    }
    const QFileInfo info(file);
    // Also false for a folder, which is therefore reported as a file that does not exist.
    if (!info.isFile()) {
        // A pipe or a device exists: it is refused in the words the readers
        // use for it, not called missing.
        const QString notRegular = notRegularMessage(file);
        messageService().showMessage(notRegular.isEmpty() ? QStringLiteral("存在しないファイルを指定しています")
                                                          : notRegular);
        return false;
    }
    // The history must find the file again from any working folder.
    path = info.isRelative() ? info.absoluteFilePath() : file;
    return true;
}

void TPelorumMainForm::UpdateCaption()
{
    // Taken from the document and not from a caller's argument, so the title names what the
    // document holds as its path; without one it reads as new.
    const QString path = GetCurrentProjectDocument().GetPath();
    setWindowTitle(ProductCaption() + QStringLiteral(" - ") +
                   (path.isEmpty() ? QStringLiteral("新規") : QLatin1Char('[') + path + QLatin1Char(']')));
}

// Needed when the whole document was replaced, by a new project or an opened file. A save leaves
// the contents alone, so SaveProjectFile does without it.
void TPelorumMainForm::RefreshAllTabs()
{
    RefreshTakeInTab();
    RefreshGraphList();
    RefreshStrataTab();
    RefreshCalcSheetList();
}

// --- tabs ----------------------------------------------------------------------

void TPelorumMainForm::RefreshStrataTab()
{
    // The layers tab has no list to refill.
}

void TPelorumMainForm::AddFrequencyGraphButtonClick()
{
    messageService().showMessage(QStringLiteral("未実装"));
}

void TPelorumMainForm::StratigraphyButtonClick() {}

// Lets code without access to the window object refresh the list; before the window is complete or
// after it is gone, the call does nothing.
void RefreshCalcSheetList()
{
    if (PelorumMainForm)
        PelorumMainForm->RefreshCalcSheetList();
}

// --- commands ------------------------------------------------------------------

bool TPelorumMainForm::AskToSaveChanges()
{
    // True tells the caller that the current data may be dropped: nothing was changed, the user
    // declined to save, or the save succeeded. After a Yes the result is that of SaveCurrent, so a
    // cancelled file dialog or a failed save gives false and the caller stops with the edits
    // intact.
    if (!GetCurrentProjectDocument().IsModified())
        return true;
    switch (messageService().askYesNoCancel(UnsavedChangesQuestion)) {
    case quarn::platform::Answer::Yes:
        return SaveCurrent();
    case quarn::platform::Answer::No:
        return true;
    default:
        return false;
    }
}

// The Exit command and a failed start-up both call close() and so pass through here like the
// window's own close button. The event is accepted only if AskToSaveChanges ran to its end and
// returned true.
void TPelorumMainForm::closeEvent(QCloseEvent* event)
{
    // Whatever goes wrong while asking keeps the window and the project.
    bool close = false;
    quarn::platform::runGuarded([&] { close = AskToSaveChanges(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

// Asks its own yes/no question even when nothing was modified, and offers no save. The document is
// cleared before the settings dialog runs, so the dialog shows and changes the options of the new
// project. Cancelling that dialog does not bring the old project back.
void TPelorumMainForm::mfNewClick()
{
    if (!messageService().askYesNo(QStringLiteral("編集中のデータを廃棄して新規に作成しますか?")))
        return;
    TProjectDocument& document = GetCurrentProjectDocument();
    document.Clear();
    RunGlobalSettingDialog(this);
    UpdateCaption();
    RefreshAllTabs();
    // Must come last: a changed option makes RunGlobalSettingDialog mark the document as modified,
    // and a new project would otherwise ask to be saved before any work was done.
    document.SetModified(false);
}

void TPelorumMainForm::aOpenExecute()
{
    mfOpenClick();
}

void TPelorumMainForm::mfOpenClick()
{
    // Asked before the file dialog, so that a refusal or a failed save ends the command at once.
    if (!AskToSaveChanges())
        return;
    QString file;
    if (!messageService().askOpenFileName(OpenDataDialogTitle(), ProjectOpenFilter(), QStringLiteral("gxr"), file,
                                          quarn::platform::FileDialogKind::Project))
        return;
    OpenProjectFile(file);
}

void TPelorumMainForm::mfSaveClick()
{
    SaveCurrent();
}

void TPelorumMainForm::mfSaveAsClick()
{
    SaveAs();
}

bool TPelorumMainForm::SaveCurrent()
{
    // A project without a path was never given a file name, so saving turns into SaveAs. The
    // result matters to AskToSaveChanges, which lets the data go only on true.
    const QString path = GetCurrentProjectDocument().GetPath();
    if (path.isEmpty())
        return SaveAs();
    return SaveProjectFile(path);
}

bool TPelorumMainForm::SaveAs()
{
    // A cancelled dialog returns false just as a failed save does; for the caller, both mean that
    // the data is not on disk.
    QString file;
    if (!messageService().askSaveFileName(QStringLiteral("名前を付けて保存"), ProjectSaveFilter(), ProjectSaveSuffix(),
                                          file, quarn::platform::FileDialogKind::Project))
        return false;
    return SaveProjectFile(file);
}

void TPelorumMainForm::mfHistoryClick(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    if (!item)
        return;
    // The history position travels in the action's data, where BuildHistoryMenu put it. An action
    // whose data is no number is ignored.
    bool ok = false;
    const int index = item->data().toInt(&ok);
    if (!ok)
        return;
    // An item whose file is gone only moves up: nothing to ask about then.
    if (index >= 0 && index < history_->size() && QFileInfo(history_->at(index)).isFile() && !AskToSaveChanges())
        return;
    // Empty for an index outside the list. For an entry whose file is gone, the path comes back
    // after the move, but OpenProjectFile then returns false without opening anything.
    const QString path = TakeHistoryEntry(index);
    if (!path.isEmpty())
        OpenProjectFile(path);
}

void TPelorumMainForm::mfExitClick()
{
    close();
}

void TPelorumMainForm::msGlobalSettingClick()
{
    RunGlobalSettingDialog(this);
}

void TPelorumMainForm::mhManualClick()
{
    OpenManual(1);
}

void TPelorumMainForm::mhAppInfoClick()
{
    QString text = ProductCaption();
    if (!QCoreApplication::applicationVersion().isEmpty())
        text += QStringLiteral("\nバージョン ") + QCoreApplication::applicationVersion();
    messageService().showMessage(text, QStringLiteral("製品情報"), quarn::platform::MessageIcon::Information);
}

// Returns true only after the project was loaded. A path that names nothing, or a folder, fails
// without a message; a pipe or device gets the readers' text. Title, tabs and history are touched
// only once Open has succeeded.
bool TPelorumMainForm::OpenProjectFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (!QFileInfo(path).isFile()) {
        if (const QString notRegular = notRegularMessage(path); !notRegular.isEmpty())
            messageService().showMessage(notRegular);
        return false;
    }
    TProjectDocument& document = GetCurrentProjectDocument();
    {
        // What the readers said of a failed open goes under the one message.
        quarn::TRefusalTakeOver takeOver;
        // The enclosing block ends takeOver on success, before the warnings and the history
        // message further down are shown.
        if (!document.Open(path))
            return takeOver.Report(QStringLiteral("読み込みに失敗しました"));
    }
    document.SetModified(false);
    quarn::platform::rememberFileDialogFolder(quarn::platform::FileDialogKind::Project, path);
    AddHistory(path);
    // The tabs are refilled before any message appears, so they already show the opened project
    // while the user reads the warnings.
    RefreshAllTabs();
    ShowLoadWarnings(document.GetLoadWarnings());
    ShowHistoryWriteFailure();
    return true;
}

void TPelorumMainForm::ShowLoadWarnings(const QStringList& warnings)
{
    // Joined with line breaks, so that several warnings need only one message box.
    if (!warnings.isEmpty())
        messageService().showMessage(warnings.join(QLatin1Char('\n')));
}

// Builds the text from the file, the cause if there is one, and a closing line about the earlier
// file. previousKept must tell whether the file existed before the save; for a new name there is
// no earlier file to mention.
QString SaveFailureMessage(const QString& path, const QString& cause, bool previousKept)
{
    QString text = QStringLiteral("保存に失敗しました(%1)").arg(QDir::toNativeSeparators(path));
    if (!cause.isEmpty())
        text += u'\n' + cause;
    // A failed save never touches the file: the user may go on from it.
    if (previousKept)
        text += QStringLiteral("\n保存前のファイルはそのまま残っています");
    return text;
}

bool TPelorumMainForm::SaveProjectFile(const QString& path)
{
    TProjectDocument& document = GetCurrentProjectDocument();
    {
        // Why a save was refused (an entry beyond what the open reads back)
        // goes under the one message, which names the file and the cause.
        quarn::TRefusalTakeOver takeOver;
        // Looked up before SaveToFile, because the message speaks of the state before the save.
        const bool existed = QFileInfo::exists(path);
        if (!document.SaveToFile(path))
            return takeOver.Report(SaveFailureMessage(path, document.GetSaveFailure(), existed));
    }
    // Reached only after a successful save. On failure the function returns earlier without
    // clearing the mark or touching the history.
    document.SetModified(false);
    quarn::platform::rememberFileDialogFolder(quarn::platform::FileDialogKind::Project, path);
    AddHistory(path);
    ShowHistoryWriteFailure();
    return true;
}

// --- history ---------------------------------------------------------------------

QString TPelorumMainForm::GetHistoryFileName() const
{
    return QDir(GetPelorumSetting()->GetSettingFolder()).filePath(HistoryFileName);
}

// Drops entries whose files are gone from the list in memory; the history file keeps them until
// AddHistory next writes it. The list may exceed MaxHistoryCount here, since the limit is applied
// only on an addition.
void TPelorumMainForm::LoadHistory()
{
    *history_ = ExistingHistoryPaths(ReadHistoryLines(GetHistoryFileName()));
    BuildHistoryMenu();
}

// Moves path to the top, writes the list and rebuilds the submenu. If the write fails, the new
// order still holds for this session and the file name is kept for ShowHistoryWriteFailure, so
// that no message interrupts the open or save in progress. An empty path only renews the title.
void TPelorumMainForm::AddHistory(const QString& path)
{
    if (!path.isEmpty()) {
        *history_ = HistoryWithPathOnTop(*history_, path);
        if (!SaveHistory())
            historyWriteFailure_ = GetHistoryFileName();
        BuildHistoryMenu();
    }
    UpdateCaption();
}

// Moves an entry to the top and returns its path: from A, B, C, index 2 gives C and leaves C, A,
// B. The file is not written here; that happens in AddHistory once the project has been opened.
QString TPelorumMainForm::TakeHistoryEntry(int index)
{
    if (index < 0 || index >= history_->size())
        return {};
    const QString path = history_->takeAt(index);
    history_->prepend(path);
    BuildHistoryMenu();
    return path;
}

bool TPelorumMainForm::SaveHistory()
{
    TPelorumSetting* setting = GetPelorumSetting();
    // The settings folder may not exist yet, so it is ensured before the file is written into it.
    if (!setting->EnsureFolder(setting->GetSettingFolder(), true))
        return false;
    return WriteHistoryFile(GetHistoryFileName(), *history_);
}

void TPelorumMainForm::ShowHistoryWriteFailure()
{
    if (historyWriteFailure_.isEmpty())
        return;
    // Copied and cleared before the message is shown, so each failure is reported once and a later
    // call finds nothing left to report.
    const QString file = historyWriteFailure_;
    historyWriteFailure_.clear();
    messageService().showMessage(QStringLiteral("最近使用したファイルの履歴を書き込めませんでした\n") + file, {},
                                 quarn::platform::MessageIcon::Warning);
}

void TPelorumMainForm::BuildHistoryMenu()
{
    // The clicked item may be what rebuilds the menu: items go once their
    // signal has returned.
    for (QAction* item : mfHistory->actions()) {
        mfHistory->removeAction(item);
        item->deleteLater();
    }
    // With no entries the submenu is greyed out instead of opening empty; the next rebuild with an
    // entry enables it again.
    if (history_->isEmpty()) {
        mfHistory->menuAction()->setEnabled(false);
        return;
    }
    mfHistory->menuAction()->setEnabled(true);
    // The list may be longer than the menu: of 31 paths, the first 19 get an item.
    const int count = std::min<int>(static_cast<int>(history_->size()), HistoryMenuCount);
    // A path A&B.gxr at the top becomes "(&1)A&&B.gxr": the 1 is underlined as the key, and the
    // path's own "&" appears as a plain character.
    for (int i = 0; i < count; ++i) {
        // Only the accelerator's "&" is one; the path's are shown as written.
        const QString caption = QStringLiteral("(&") + HistoryAccelerators[i] + QLatin1Char(')') +
                                QString(history_->at(i)).replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(caption, mfHistory);
        item->setData(i);
        // The handler captures item itself, which stays valid during the click because a rebuild
        // defers its deletion.
        connect(item, &QAction::triggered, this,
                [this, item] { quarn::platform::runGuarded([&] { mfHistoryClick(item); }); });
        mfHistory->addAction(item);
    }
}
