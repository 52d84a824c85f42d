/*
 * Provides the common window of the diagram figures: a preview, a name field and a bar with one
 * tab per figure plus a last one for adding. Handlers choose or change CurrentObject, mark the
 * document modified where data changed, and end in DrawGraph, which fills the metafile that
 * preview, printing, copying and picture files are taken from. CurrentObject, CurrentTabIndex and
 * the tab bar have to agree, so code that alters the bar raises quiet_ and GraphTabsChange ignores
 * the signals. When another document is taken over, the window moves to the matching diagram or
 * closes.
 */
#include "windows/diagram/Diagramwindowframe.h"

#include "diagram/Graphmanager.h"
#include "diagram/Graphobjectdefine.h"
#include "document/Datamanager.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "draw/Quarnsavegraphics.h"
#include "graph/Basicgraph.h"
#include "platform/Documentchanging.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Pelorumapplication.h"
#include "graph/editor/Graphsettingmanager.h"
#include "windows/diagram/Diagramsetupdlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFrame>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Labels and patterns alternate between the bars. The list only guides the dialog; mfSaveClick
// accepts a name by kPictureSuffixes, which also admits jpeg, tiff and wmf.
const QString kPictureFilter = QStringLiteral(
    "Jpegファイル(*.jpg)|*.jpg|Tiffファイル(*.tif)|*.tif|Portable Network graphics(*.png)|*.png|"
    "ビットマップファイル(*.bmp)|*.bmp|拡張メタファイル(*.emf)|*.emf|CADファイル(*.dxf)|*.dxf|全てのファイル(*.*)|*.*");

// The extensions a picture save writes, in any letter case.
const QStringList kPictureSuffixes{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("tif"),
                                   QStringLiteral("tiff"), QStringLiteral("png"),  QStringLiteral("bmp"),
                                   QStringLiteral("emf"),  QStringLiteral("wmf"),  QStringLiteral("dxf")};

// A metafile without size is none: nothing is saved, printed or copied from it.
const quarn::draw::TMetafile* DrawnMetafile(const quarn::TDrawIF* drawIF)
{
    // A null drawing interface is accepted and gives null. A metafile returned from here has
    // positive width and height, so callers may divide by them.
    const quarn::draw::TMetafile* metafile = drawIF ? drawIF->GetMetafile() : nullptr;
    if (!metafile || metafile->Width() <= 0 || metafile->Height() <= 0)
        return nullptr;
    return metafile;
}

// The diagram of the incoming registry that takes the place of the diagram
// in the outgoing one: same position, kind and name. Null when the diagram
// is not in the outgoing registry (a window on another document) or nothing
// matches; found says whether it was in the outgoing one.
graph_::TDoBasicGraph* Successor(const graph_::TDoBasicGraph* diagram, const TDataManager* outgoing,
                                 const TDataManager* incoming, bool& found)
{
    // The position is looked up in the outgoing registry first, because found must be settled
    // before any reason for null. With the diagram at index 2 and an incoming registry of two
    // diagrams, the result is null with found true, and the caller closes the window.
    auto* before = outgoing ? dynamic_cast<TGraphManager*>(outgoing->GetGraphRegistry()) : nullptr;
    const int index = before && diagram ? before->IndexOf(diagram) : -1;
    found = index >= 0;
    if (!found)
        return nullptr;
    auto* after = incoming ? dynamic_cast<TGraphManager*>(incoming->GetGraphRegistry()) : nullptr;
    if (!after || index >= after->GetCount())
        return nullptr;
    graph_::TDoBasicGraph* match = after->GetGraph(index);
    if (!match || match->GetGraphType() != diagram->GetGraphType() || match->GetName() != diagram->GetName())
        return nullptr;
    return match;
}

// Counts a question or dialog of the window as open while it lives.
class TQuiet {
public:
    // A counter instead of a flag lets scopes nest: quiet_ returns to zero when the outermost one
    // ends. Copying is deleted so that each increment has exactly one decrement, also when a scope
    // is left early.
    explicit TQuiet(int& counter) : counter_(counter) { ++counter_; }
    ~TQuiet() { --counter_; }
    TQuiet(const TQuiet&) = delete;
    TQuiet& operator=(const TQuiet&) = delete;

private:
    int& counter_;
};

} // namespace

// Builds the widgets and menus, connects them and subscribes to document changes; a diagram comes
// only later, through AttachGraph. Device kind 2 of the drawing interface is the metafile.
TDiagramWindowFrame::TDiagramWindowFrame(QWidget* owner, const QString& objectName, QSize clientSize)
    : QMainWindow(owner, Qt::Window), DrawIF(std::make_unique<quarn::TDrawIF>(2, false))
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    // SaveDxf raises this ratio for its file and must put back the same value.
    DrawIF->SetResolutionRatio(1);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    NamePanel = new QWidget(central);
    NamePanel->setFixedHeight(41);
    auto* nameLayout = new QHBoxLayout(NamePanel);
    GraphNameLabel = new QLabel(QStringLiteral("図名"), NamePanel);
    GraphNameEdit = new QLineEdit(NamePanel);
    GraphNameEdit->setObjectName(QStringLiteral("GraphNameEdit"));
    GraphNameEdit->setFixedWidth(251);
    GraphNameEdit->setAttribute(Qt::WA_InputMethodEnabled);
    nameLayout->addWidget(GraphNameLabel);
    nameLayout->addWidget(GraphNameEdit);
    nameLayout->addStretch();
    outer->addWidget(NamePanel);

    MainPanel = new QWidget(central);
    auto* mainLayout = new QHBoxLayout(MainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    VSplitter = new QSplitter(Qt::Horizontal, MainPanel);
    ViewImage = new QLabel(VSplitter);
    ViewImage->setObjectName(QStringLiteral("ViewImage"));
    ViewImage->setAlignment(Qt::AlignCenter);
    ViewImage->setContentsMargins(5, 5, 5, 5);
    ViewImage->setMinimumSize(50, 50);
    // With the Ignored policy the label's pixmap does not influence the layout. Otherwise the
    // preview, which is scaled to the label, would in turn dictate the label's size.
    ViewImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    SheetPanel = new QWidget(VSplitter);
    SheetPanel->setMinimumWidth(200);
    auto* sheetLayout = new QVBoxLayout(SheetPanel);
    {
        auto* buttons = new QHBoxLayout;
        GraphSetupButton = new QPushButton(QStringLiteral("図設定"), SheetPanel);
        GraphSetupButton->setObjectName(QStringLiteral("GraphSetupButton"));
        GraphSetupButton->setAutoDefault(false);
        buttons->addWidget(GraphSetupButton);
        buttons->addStretch();
        sheetLayout->addLayout(buttons);
    }
    sheetLayout->addStretch();
    MedPanel = new QWidget(SheetPanel);
    auto* medLayout = new QHBoxLayout(MedPanel);
    DeselectIsGlayCheck = new QCheckBox(QStringLiteral("非選択項目もグレーで表示する"), MedPanel);
    medLayout->addWidget(DeselectIsGlayCheck);
    sheetLayout->addWidget(MedPanel);
    VSplitter->addWidget(ViewImage);
    VSplitter->addWidget(SheetPanel);
    VSplitter->setStretchFactor(0, 1);
    // The sheet side gets 495 and the preview the rest, but at least 100: a client width of 900
    // gives 405 and 495, one of 500 gives 100 and 495, which the splitter then fits to its real
    // width.
    VSplitter->setSizes({std::max(100, clientSize.width() - 495), 495});
    mainLayout->addWidget(VSplitter);
    // Over the preview, in the splitter's coordinates (MainPanel has no
    // margin); not a splitter child, which the splitter would lay out.
    ResizeShape = new QFrame(MainPanel);
    ResizeShape->setObjectName(QStringLiteral("ResizeShape"));
    ResizeShape->setStyleSheet(QStringLiteral("#ResizeShape { border: 2px solid red; background: transparent; }"));
    ResizeShape->setGeometry(0, 0, 65, 65);
    // Without tracking, moves would arrive only while a button is held, and the editor could not
    // follow the pointer hovering over the frame.
    ResizeShape->setMouseTracking(true);
    ResizeShape->hide();
    ResizeShape->installEventFilter(this);
    ViewImage->installEventFilter(this);
    outer->addWidget(MainPanel, 1);

    GraphTabs = new QTabBar(central);
    GraphTabs->setObjectName(QStringLiteral("GraphTabs"));
    GraphTabs->setShape(QTabBar::RoundedSouth);
    GraphTabs->setExpanding(false);
    // The last tab is always the one for adding, so a diagram with three figures has four tabs and
    // figure i sits on tab i. Code here relies on this when it compares with count() - 1.
    GraphTabs->addTab(AddTabCaption());
    outer->addWidget(GraphTabs);
    setCentralWidget(central);

    FileMenu = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mfSave = FileMenu->addAction(QStringLiteral("図を保存(&S)"));
    FileMenu->addSeparator();
    mfPrint = FileMenu->addAction(QStringLiteral("図を印刷(&P)"));
    FileMenu->addSeparator();
    mfClose = FileMenu->addAction(QStringLiteral("閉じる(&C)"));
    EditMenu = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    meGraphCopy = EditMenu->addAction(QStringLiteral("図のコピー(&C)"));
    EditMenu->addSeparator();
    meSelectAll = EditMenu->addAction(QStringLiteral("全選択(&A)"));
    meDeselectAll = EditMenu->addAction(QStringLiteral("全て除外(&R)"));
    EditMenu->addSeparator();
    meAddGraph = EditMenu->addAction(QStringLiteral("図の追加(&A)"));
    meDeleteGraph = EditMenu->addAction(QStringLiteral("図の削除(&D)"));
    SetupMenu = menuBar()->addMenu(QStringLiteral("設定(&S)"));
    msSetup = SetupMenu->addAction(QStringLiteral("図の設定(&S)"));
    connect(msSetup, &QAction::triggered, this, Guarded(&TDiagramWindowFrame::msSetupClick));
    connect(GraphSetupButton, &QPushButton::clicked, this, Guarded(&TDiagramWindowFrame::GraphSetupButtonClick));
    HelpMenu = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    mhManual = HelpMenu->addAction(QStringLiteral("マニュアル(&M)"));

    connect(mfSave, &QAction::triggered, this, Guarded(&TDiagramWindowFrame::mfSaveClick));
    connect(mfPrint, &QAction::triggered, this, Guarded(&TDiagramWindowFrame::mfPrintClick));
    connect(mfClose, &QAction::triggered, this, Guarded(&TDiagramWindowFrame::mfCloseClick));
    connect(meGraphCopy, &QAction::triggered, this, Guarded(&TDiagramWindowFrame::meGraphCopyClick));
    connect(meSelectAll, &QAction::triggered, this, Guarded(&TDiagramWindowFrame::meSelectAllClick));
    connect(meDeselectAll, &QAction::triggered, this, Guarded(&TDiagramWindowFrame::meDeselectAllClick));
    connect(meAddGraph, &QAction::triggered, this, Guarded(&TDiagramWindowFrame::meAddGraphClick));
    connect(meDeleteGraph, &QAction::triggered, this, Guarded(&TDiagramWindowFrame::meDeleteGraphClick));
    connect(mhManual, &QAction::triggered, this, Guarded(&TDiagramWindowFrame::mhManualClick));
    // Connected after the first tab was added, so that building the bar asks no question.
    connect(GraphTabs, &QTabBar::currentChanged, this, Guarded(&TDiagramWindowFrame::GraphTabsChange));
    // A click on the "+" tab while it is already selected (an empty diagram)
    // changes nothing, yet the user asks for a figure by it.
    connect(GraphTabs, &QTabBar::tabBarClicked, this, [this](int index) {
        // An equal index means that this click switches no tab and currentChanged stays silent. A
        // click that does switch is left to that signal, so the question is asked once.
        if (quiet_ == 0 && index == GraphTabs->currentIndex() && index == GraphTabs->count() - 1)
            quarn::platform::runGuarded([this] { GraphTabsChange(); });
    });
    // textEdited and clicked report the user's input only. FillSheet can therefore set both
    // controls from the figure without writing back to it or marking the document.
    connect(GraphNameEdit, &QLineEdit::textEdited, this, Guarded(&TDiagramWindowFrame::GraphNameEditChange));
    connect(DeselectIsGlayCheck, &QCheckBox::clicked, this, Guarded(&TDiagramWindowFrame::DeselectIsGlayCheckClick));
    MainPanel->installEventFilter(this);

    // Only the TakingOver notice matters, and only while the window has a diagram. The handler
    // captures this, which is why the destructor removes it.
    documentHandler_ = quarn::platform::AddDocumentChangingHandler([this](const quarn::platform::TDocumentChanging& notice) {
        if (notice.change != quarn::platform::TDocumentChange::TakingOver || !diagram_)
            return;
        quarn::platform::runGuarded([&] {
            bool found = false;
            graph_::TDoBasicGraph* successor = Successor(diagram_, static_cast<const TDataManager*>(notice.document),
                                                         static_cast<const TDataManager*>(notice.source), found);
            // Three outcomes: a match moves the window to it, a diagram that was in the outgoing
            // registry without a match closes the window, and a diagram of some other document
            // leaves the window as it is.
            if (successor)
                Rebind(successor);
            else if (found)
                Release();
        });
    });

    // The size of a main window includes its menu bar, while clientSize does not, so the height of
    // the bar is added.
    resize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    if (owner) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - rect().center());
    }
}

// The handler goes first, so that no notice can reach a window that is being taken down.
TDiagramWindowFrame::~TDiagramWindowFrame()
{
    quarn::platform::RemoveDocumentChangingHandler(documentHandler_);
    // The setup dialogs are children of the window: they go now, while
    // the window they unwire from is still whole.
    DestroyDiagramSetupDialogsOf(this);
}

// Called by the setup dialog for an accepted change; the figure already holds the new value.
void TDiagramWindowFrame::SetupChanged()
{
    MarkModified();
    DrawGraph();
}

// Without a selected figure, as on the "+" tab, nothing is opened.
void TDiagramWindowFrame::msSetupClick()
{
    if (CurrentObject)
        ShowDiagramSetupDialog(this, CurrentObject);
}

void TDiagramWindowFrame::GraphSetupButtonClick()
{
    msSetupClick();
}

// SetupEditor is set while a wired setup dialog belongs to this window; a click on the preview
// then puts its resize frame away.
void TDiagramWindowFrame::ViewImageClick()
{
    if (SetupEditor)
        SetupEditor->HideShape();
}

// Wraps a handler so that signals call it through runGuarded. The result takes no arguments, so Qt
// drops those of signals such as triggered(bool).
std::function<void()> TDiagramWindowFrame::Guarded(void (TDiagramWindowFrame::*handler)())
{
    return [this, handler] { quarn::platform::runGuarded([this, handler] { (this->*handler)(); }); };
}

// The pointers are cleared before hiding and closing, because either can send events back into the
// window. FormActivate, GraphTabsChange and DrawGraph return at once when they find null.
void TDiagramWindowFrame::Release()
{
    diagram_ = nullptr;
    CurrentObject = nullptr;
    hide();
    close();
}

// Runs the step with quiet_ raised; the count drops again even if the step throws.
void TDiagramWindowFrame::RunQuietly(const std::function<void()>& step)
{
    TQuiet quiet(quiet_);
    step();
}

// Moves the window to the successor of its diagram. The tab and the place of the setup dialog are
// noted first, then the dialog is closed while its old figure still exists, and only then is
// diagram_ exchanged.
void TDiagramWindowFrame::Rebind(graph_::TDoBasicGraph* diagram)
{
    if (!diagram_ || !diagram || closed_)
        return;
    const int tab = std::max(0, GraphTabs->currentIndex());
    TDiagramSetupDialog* setup = FindDiagramSetupDialog(this);
    const bool follow = setup != nullptr;
    const QPoint setupAt = setup ? setup->pos() : QPoint();
    CloseDiagramSetupDialogsOf(this);
    SetupEditor = nullptr;
    CurrentObject = nullptr;
    // Nothing the sheet shows may point into the old registry meanwhile.
    ClearSheet();
    diagram_ = diagram;
    {
        TQuiet quiet(quiet_);
        while (GraphTabs->count() > 0)
            GraphTabs->removeTab(0);
        for (int i = 0; i < FigureCount(); ++i)
            GraphTabs->addTab(FigureAt(i)->sheet_tab.GetValue());
        GraphTabs->addTab(AddTabCaption());
        // The new diagram may have fewer figures: from tab 3, a diagram with two figures has tabs
        // 0 to 2, so the "+" tab 2 is selected. No figure is then current and CurrentTabIndex
        // becomes 0.
        GraphTabs->setCurrentIndex(std::min(tab, GraphTabs->count() - 1));
    }
    const int index = GraphTabs->currentIndex();
    if (index < FigureCount())
        SelectFigure(index);
    else
        CurrentTabIndex = 0;
    // The take-in is still moving the registries over: the figures are read
    // against the document once it holds them.
    QMetaObject::invokeMethod(
        this,
        [this, follow, setupAt] {
            // By the time the queued call runs, the window may have been closed, hence the test.
            // Having this as context object drops the call if the window was destroyed.
            quarn::platform::runGuarded([&] {
                if (IsGone())
                    return;
                // FormActivate refreshes and draws the figure before the dialog is opened on it. A
                // newly shown dialog places itself in FormShow, so the noted position is set after
                // the showing.
                FormActivate();
                if (follow && CurrentObject && ShowDiagramSetupDialog(this, CurrentObject))
                    if (TDiagramSetupDialog* dialog = FindDiagramSetupDialog(this))
                        dialog->move(setupAt);
            });
        },
        Qt::QueuedConnection);
}

// Marks the default document; without one this does nothing.
void TDiagramWindowFrame::MarkModified()
{
    if (TDataManager* document = GetDefaultDataManager())
        document->SetModified(true);
}

// Finds the lowest free number by comparing with the sheet_tab of the figures: with numbers 1 and
// 3 in use it returns 2. Only 1 to 98 are tested; if all are taken, 99 is returned without a look,
// so uniqueness is not guaranteed.
QString TDiagramWindowFrame::NewFigureName() const
{
    const QString base = FigureBaseName();
    auto nameOf = [&](int n) {
        return FigureNumberInParentheses() ? QString(base + u'(' + QString::number(n) + u')')
                                           : QString(base + QString::number(n));
    };
    for (int n = 1; n <= 98; ++n) {
        const QString candidate = nameOf(n);
        bool taken = false;
        for (int i = 0; i < FigureCount() && !taken; ++i)
            taken = FigureAt(i)->sheet_tab.GetValue() == candidate;
        if (!taken)
            return candidate;
    }
    return nameOf(99);
}

// Moves the selection without GraphTabsChange acting on it; the caller keeps CurrentObject in
// step.
void TDiagramWindowFrame::SelectTabQuietly(int index)
{
    TQuiet quiet(quiet_);
    GraphTabs->setCurrentIndex(index);
}

// Binds the window to a diagram, with a white preview until a figure is drawn. Existing figures
// are only selected here; their sheet is filled and drawn by FormActivate.
void TDiagramWindowFrame::AttachGraph(graph_::TDoBasicGraph* diagram)
{
    // At least 1 by 1, because an image of zero width or height would be null and could not be
    // filled.
    QImage blank(std::max(1, ViewImage->width()), std::max(1, ViewImage->height()), QImage::Format_RGB888);
    blank.fill(Qt::white);
    preview_ = blank;
    ViewImage->setPixmap(QPixmap::fromImage(preview_));
    diagram_ = diagram;
    {
        TQuiet quiet(quiet_);
        while (GraphTabs->count() > 0)
            GraphTabs->removeTab(0);
        for (int i = 0; i < FigureCount(); ++i)
            GraphTabs->addTab(FigureAt(i)->sheet_tab.GetValue());
        GraphTabs->addTab(AddTabCaption());
        GraphTabs->setCurrentIndex(0);
    }
    // An empty diagram receives its first figure without a question. If none can be made, the
    // selection below leaves CurrentObject null.
    if (FigureCount() == 0)
        AddFigure(0);
    SelectFigure(GraphTabs->currentIndex() < FigureCount() ? GraphTabs->currentIndex() : 0);
}

// Rebuilds the bar from the figures of the diagram, then selects, fills the sheet and draws.
void TDiagramWindowFrame::RebuildFigureTabs(int index)
{
    if (!diagram_)
        return;
    {
        TQuiet quiet(quiet_);
        while (GraphTabs->count() > 0)
            GraphTabs->removeTab(0);
        for (int i = 0; i < FigureCount(); ++i)
            GraphTabs->addTab(FigureAt(i)->sheet_tab.GetValue());
        GraphTabs->addTab(AddTabCaption());
        // An index past the end becomes the last figure: 5 with three figures gives 2. With no
        // figures it is 0, which is then the "+" tab.
        index = std::clamp(index, 0, std::max(0, FigureCount() - 1));
        GraphTabs->setCurrentIndex(index);
    }
    SelectFigure(index);
    FillSheet();
    // DrawGraph does nothing without a figure, so the old picture has to be wiped here.
    if (!CurrentObject) {
        CurrentTabIndex = 0;
        QImage blank(std::max(1, ViewImage->width()), std::max(1, ViewImage->height()), QImage::Format_RGB888);
        blank.fill(Qt::white);
        preview_ = blank;
        ViewImage->setPixmap(QPixmap::fromImage(preview_));
        return;
    }
    DrawGraph();
}

// An index without a figure gives a null CurrentObject, though the index itself is kept. Neither
// the tab bar nor the drawing is touched.
void TDiagramWindowFrame::SelectFigure(int index)
{
    CurrentObject = index >= 0 && index < FigureCount() ? FigureAt(index) : nullptr;
    CurrentTabIndex = index;
}

// Makes a figure at the position and selects it; -1 means before the "+" tab. With three figures
// there are four tabs, so -1 becomes 3, while 4 is refused.
void TDiagramWindowFrame::AddFigure(int position)
{
    if (!diagram_)
        return;
    if (position == -1)
        position = GraphTabs->count() - 1;
    if (position < 0 || position >= GraphTabs->count())
        return;
    // Chosen before the figure exists, so that the new figure is not among those the name is
    // compared with.
    const QString name = NewFigureName();
    graph_::TDoBasicGraphObject* figure = nullptr;
    {
        TQuiet quiet(quiet_);
        figure = CreateFigureAt(position);
    }
    if (!figure)
        return;
    figure->sheet_tab = name;
    figure->name = name;
    figure->Refresh();
    {
        // Inserting a tab can shift the current index and raise currentChanged; quiet_ keeps that
        // from being taken for a choice by the user.
        TQuiet quiet(quiet_);
        GraphTabs->insertTab(position, name);
        GraphTabs->setCurrentIndex(position);
    }
    MarkModified();
    SelectFigure(position);
    FillSheet();
    DrawGraph();
}

// Copies the figure's name and grey option into the controls. Without a figure the panels are
// disabled, but the tab bar and the menus lie outside them, so a figure can still be added.
void TDiagramWindowFrame::FillSheet()
{
    const bool has = CurrentObject != nullptr;
    NamePanel->setEnabled(has);
    MainPanel->setEnabled(has);
    if (!has) {
        ClearSheet();
        return;
    }
    TQuiet quiet(quiet_);
    GraphNameEdit->setText(CurrentObject->name.GetValue());
    DeselectIsGlayCheck->setChecked(CurrentObject->draw_disable.GetValue());
}

void TDiagramWindowFrame::ClearSheet()
{
    TQuiet quiet(quiet_);
    GraphNameEdit->clear();
    DeselectIsGlayCheck->setChecked(false);
}

// Refreshes the diagram and shows the selected figure again whenever the window becomes active.
// activating_ stops a second activation from entering while the first is at work.
void TDiagramWindowFrame::FormActivate()
{
    if (!diagram_ || activating_)
        return;
    activating_ = true;
    diagram_->RefreshAll();
    const int index = GraphTabs->currentIndex();
    if (index >= 0 && index < FigureCount()) {
        SelectFigure(index);
        FillSheet();
    } else {
        // On the "+" tab DrawGraph returns at once, so the preview keeps its last picture.
        CurrentObject = nullptr;
        CurrentTabIndex = 0;
        FillSheet();
    }
    DrawGraph();
    activating_ = false;
}

// The last tab asks for a new figure, any other tab selects its own. Nothing happens while quiet_
// is raised, that is during changes by code and open questions.
void TDiagramWindowFrame::GraphTabsChange()
{
    if (quiet_ > 0 || !diagram_)
        return;
    const int index = GraphTabs->currentIndex();
    if (index == GraphTabs->count() - 1) {
        bool yes = false;
        {
            TQuiet quiet(quiet_);
            yes = quarn::platform::messageService().askYesNo(QStringLiteral("図を追加します"));
        }
        // Comparing the counts covers a refusal and a failed creation alike. In an empty diagram
        // CurrentTabIndex is 0 and the bar has one tab, so 0 < 0 fails and the "+" tab stays
        // selected.
        const int before = FigureCount();
        if (yes)
            AddFigure(-1);
        // Declined, or the figure could not be made: the former tab again,
        // without a redraw.
        if (FigureCount() == before && CurrentTabIndex >= 0 && CurrentTabIndex < GraphTabs->count() - 1)
            SelectTabQuietly(CurrentTabIndex);
        return;
    }
    if (index < 0 || index >= FigureCount()) {
        CurrentObject = nullptr;
        CurrentTabIndex = 0;
        ClearSheet();
    } else {
        SelectFigure(index);
        FillSheet();
    }
    DrawGraph();
}

// Runs on each edit of the text, so figure, tab and drawing follow the typing.
void TDiagramWindowFrame::GraphNameEditChange()
{
    if (quiet_ > 0 || !CurrentObject)
        return;
    const QString text = GraphNameEdit->text();
    CurrentObject->name = text;
    // The tab name follows, so that new names are compared with what the
    // tabs show and a reopened window shows the same captions.
    CurrentObject->sheet_tab = text;
    // The bound excludes the last tab, whose caption must stay the one for adding.
    if (CurrentTabIndex >= 0 && CurrentTabIndex < GraphTabs->count() - 1)
        GraphTabs->setTabText(CurrentTabIndex, text);
    MarkModified();
    DrawGraph();
}

// Resizes before the window is visible are skipped, since they belong to the layout being set up.
void TDiagramWindowFrame::MainPanelResize()
{
    if (isVisible())
        DrawGraph();
}

void TDiagramWindowFrame::DeselectIsGlayCheckClick()
{
    if (!CurrentObject)
        return;
    CurrentObject->draw_disable = DeselectIsGlayCheck->isChecked();
    MarkModified();
    DrawGraph();
}

// Draws the current figure into the active device and refreshes the preview when that device is
// the metafile. Without a figure the last picture stays.
void TDiagramWindowFrame::DrawGraph()
{
    if (!CurrentObject)
        return;
    DrawFigure(CurrentObject, DrawIF.get());
    ++drawCount_;
    if (DrawIF->GetDeviceKind() == 2)
        CopyMetafileToImage();
}

// Scales by the renderer's size, not the metafile's, to the largest picture of the same
// proportions that fits the label. A size of 200 by 100 in an area of 500 by 400 gives min(2.5, 4)
// = 2.5 and so 500 by 250.
void TDiagramWindowFrame::CopyMetafileToImage()
{
    const quarn::draw::TMetafile* metafile = DrawnMetafile(DrawIF.get());
    quarn::graph::TBasicGraph* renderer = CurrentObject ? RendererOf(CurrentObject) : nullptr;
    if (!metafile || !renderer)
        return;
    const double w = renderer->size.x;
    const double h = renderer->size.y;
    if (w <= 0 || h <= 0)
        return;
    const QRect area = ViewImage->contentsRect();
    const double ratio = std::min(area.width() / w, area.height() / h);
    const int width = static_cast<int>(std::trunc(ratio * w));
    const int height = static_cast<int>(std::trunc(ratio * h));
    if (width <= 0 || height <= 0)
        return;
    preview_ = metafile->ToImage(width, height);
    // A failed conversion leaves the label with its former picture.
    if (!preview_.isNull())
        ViewImage->setPixmap(QPixmap::fromImage(preview_));
}

// Draws the figure a second time, into device kind 3, and writes that to the file. The steps are
// tied to their order: the file must be written before the interface returns to the metafile.
bool TDiagramWindowFrame::SaveDxf(const QString& fileName)
{
    // Without the DXF device the figure would go to the metafile, whose save
    // writes no file.
    if (!CurrentObject || !DrawIF->SelectDevice(3, -1))
        return false;
    DrawIF->SetResolutionRatio(100);
    DrawFigure(CurrentObject, DrawIF.get());
    const bool saved = DrawIF->SaveToFile(fileName);
    // Back on the metafile at the window's own ratio, with the figure in it:
    // print, copy and the preview never meet an empty metafile.
    DrawIF->SelectDevice(2, -1);
    DrawIF->SetResolutionRatio(1);
    DrawGraph();
    return saved;
}

// Saves the current figure in the format its extension names. Questions and messages run with
// quiet_ raised, so activation changes around them do not refresh and redraw the diagram.
void TDiagramWindowFrame::mfSaveClick()
{
    const quarn::draw::TMetafile* metafile = DrawnMetafile(DrawIF.get());
    if (!metafile || !CurrentObject)
        return;
    QString path;
    {
        TQuiet quiet(quiet_);
        if (!quarn::platform::messageService().askSaveFileName(QStringLiteral("図を保存"), kPictureFilter,
                                                               QStringLiteral("png"), path))
            return;
    }
    // The typed extension decides the kind, whatever type the dialog showed;
    // one that names no kind is told, rather than written as some other kind
    // under that name.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is what follows the last dot, in lower case: "Plan.JPG" gives jpg and is
    // accepted, while a name without a dot gives an empty suffix and is refused.
    if (!kPictureSuffixes.contains(suffix)) {
        TQuiet quiet(quiet_);
        quarn::platform::messageService().showMessage(
            QFileInfo(path).fileName() +
            QStringLiteral("には保存できません。図は拡張子 jpg、tif、png、bmp、emf、dxf のいずれかで保存してください"));
        return;
    }
    // The metafile is fetched again for the save, because the one tested at the start may have
    // been redrawn while the dialog was open.
    bool saved = false;
    {
        TQuiet quiet(quiet_);
        if (suffix == QLatin1String("dxf"))
            saved = SaveDxf(path);
        else
            saved = quarn::savegraphics::SavePicture(path, DrawnMetafile(DrawIF.get()));
        // No save ends without its file or a word.
        if (saved && !(QFileInfo(path).isFile() && QFileInfo(path).size() > 0))
            saved = false;
        if (!saved)
            quarn::platform::messageService().showMessage(QStringLiteral("保存に失敗しました"));
    }
}

// Prints the metafile centred and as large as the page allows. quiet_ stays raised throughout, so
// returning from the print dialog does not redraw the metafile by way of FormActivate.
void TDiagramWindowFrame::mfPrintClick()
{
    const quarn::draw::TMetafile* metafile = DrawnMetafile(DrawIF.get());
    if (!metafile)
        return;
    TQuiet quiet(quiet_);
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return;
    printer.setDocName(diagram_ ? diagram_->GetName() : QString());
    QPainter painter;
    if (!painter.begin(&printer)) {
        quarn::platform::messageService().showMessage(QStringLiteral("印刷に失敗しました"));
        return;
    }
    const double pw = painter.device()->width();
    const double ph = painter.device()->height();
    const double mw = metafile->Width();
    const double mh = metafile->Height();
    // The smaller ratio keeps the proportions: a metafile of 1000 by 500 on a page of 4800 by 6800
    // gets min(4.8, 13.6) = 4.8, so it prints 4800 by 2400 with left 0 and top 2200.
    const double scale = std::min(pw / mw, ph / mh);
    const double w = std::trunc(mw * scale);
    const double h = std::trunc(mh * scale);
    const double left = std::trunc((pw - w) * 0.5);
    const double top = std::trunc((ph - h) * 0.5);
    metafile->Play(painter, QRectF(left, top, w, h));
    painter.end();
}

// The setup dialogs close first; closeEvent repeats this and then finds none open.
void TDiagramWindowFrame::mfCloseClick()
{
    CloseDiagramSetupDialogsOf(this);
    close();
}

void TDiagramWindowFrame::meGraphCopyClick()
{
    if (!DrawnMetafile(DrawIF.get()))
        return;
    // The picture goes along, for programs here that take no metafile.
    DrawIF->CopyToClipboard(true, 96);
}

// Switches all data of the current figure on or off. The document is marked only if at least one
// entry really changed.
void TDiagramWindowFrame::SetAllData(bool enabled)
{
    if (!CurrentObject)
        return;
    bool changed = false;
    // SetDataEnabled stands left of the || on purpose: the other way round, the first change would
    // short-circuit the call for the remaining entries.
    for (int i = 0; i < CurrentObject->GetDataCount(); ++i)
        changed = CurrentObject->SetDataEnabled(i, enabled) || changed;
    if (changed)
        MarkModified();
    FillSheet();
    DrawGraph();
}

void TDiagramWindowFrame::meSelectAllClick()
{
    SetAllData(true);
}

void TDiagramWindowFrame::meDeselectAllClick()
{
    SetAllData(false);
}

// The new figure goes right of the selected one: from tab 0 it is inserted at 1.
void TDiagramWindowFrame::meAddGraphClick()
{
    // On the "+" tab the position is past the tabs: nothing is added.
    AddFigure(GraphTabs->currentIndex() + 1);
}

// Deletes the selected figure after a question and selects a neighbour, so that a diagram does not
// stay without a figure when a new one can be made.
void TDiagramWindowFrame::meDeleteGraphClick()
{
    if (!diagram_)
        return;
    int index = GraphTabs->currentIndex();
    if (index < 0 || index >= FigureCount() || index == GraphTabs->count() - 1)
        return;
    bool yes = false;
    {
        TQuiet quiet(quiet_);
        yes = quarn::platform::messageService().askYesNo(GraphTabs->tabText(index) + QStringLiteral("を削除します"));
    }
    if (!yes)
        return;
    // A setup dialog bound to the figure closes before the figure goes.
    CloseDiagramSetupDialogsOfFigure(FigureAt(index));
    // Cleared before the deletion, so that a draw in between finds no figure instead of a freed
    // one.
    CurrentObject = nullptr;
    DeleteFigureAt(index);
    {
        // Removing the current tab makes the bar choose another and signal it; the choice is made
        // below instead.
        TQuiet quiet(quiet_);
        GraphTabs->removeTab(index);
    }
    MarkModified();
    // The index now names the following figure, unless the last one went. Deleting index 2 of
    // three leaves three tabs, 2 is the "+" tab and 1 is selected. Deleting the sole figure gives
    // -1, and a new one is made at 0.
    if (index == GraphTabs->count() - 1)
        --index;
    if (index < 0) {
        index = 0;
        AddFigure(0);
    }
    SelectTabQuietly(index);
    SelectFigure(index);
    FillSheet();
    DrawGraph();
}

void TDiagramWindowFrame::mhManualClick()
{
    OpenManual(1);
}

// ActivationChange is sent for losing the focus too, hence isActiveWindow. While the window has a
// question open, quiet_ holds the refresh back.
void TDiagramWindowFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && quiet_ == 0)
        quarn::platform::runGuarded([this] { FormActivate(); });
}

// closed_ is set first, so that Rebind refuses a window on its way out. The accepted close then
// leads to deletion through WA_DeleteOnClose.
void TDiagramWindowFrame::closeEvent(QCloseEvent* event)
{
    closed_ = true;
    CloseDiagramSetupDialogsOf(this);
    event->accept();
    QMainWindow::closeEvent(event);
}

// Watches the panel, the preview and the resize frame. Resizes and preview clicks are passed on
// afterwards, so the widgets still handle them; the frame's mouse events are consumed once an
// editor has taken them.
bool TDiagramWindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MainPanel && event->type() == QEvent::Resize)
        quarn::platform::runGuarded([this] { MainPanelResize(); });
    if (watched == ViewImage && event->type() == QEvent::MouseButtonRelease)
        quarn::platform::runGuarded([this] { ViewImageClick(); });
    // The resize frame's mouse goes to the open setup dialog's editor, and
    // nowhere without one.
    if (watched == ResizeShape && SetupEditor) {
        quarn::graph::TBasicGraphSettingManager* editor = SetupEditor;
        // Null for events that are not mouse events, such as Leave, for which the coordinates stay
        // 0. The press, move and release cases are mouse events, so they may use the pointer
        // without a test.
        const auto* mouse = dynamic_cast<QMouseEvent*>(event);
        const int x = mouse ? mouse->position().toPoint().x() : 0;
        const int y = mouse ? mouse->position().toPoint().y() : 0;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            quarn::platform::runGuarded([&] { editor->ShapeMouseDown(ResizeShape, mouse->button(), mouse->modifiers(), x, y); });
            return true;
        case QEvent::MouseMove:
            quarn::platform::runGuarded([&] { editor->ShapeMouseMove(ResizeShape, mouse->modifiers(), x, y); });
            return true;
        case QEvent::MouseButtonRelease:
            quarn::platform::runGuarded([&] { editor->ShapeMouseUp(ResizeShape, mouse->button(), mouse->modifiers(), x, y); });
            return true;
        case QEvent::Leave:
            quarn::platform::runGuarded([&] { editor->ShapeMouseLeave(ResizeShape); });
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
