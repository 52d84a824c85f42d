/*
 * Shows, draws and prints the soil-property sheets of a diagram, one site to a sheet, on top of
 * the shared diagram frame. The frame reaches the sheets through the figure overrides, and
 * DrawFigure gathers a sheet's data, settles the paper through PageHeight and then renders.
 * Printing replays the metafile of the last drawing and does not draw the sheet again. Menu
 * commands run guarded, and the settings commands mark the document modified and redraw when
 * something changed. A document notice lets the window release a site's sheets before they are
 * deleted. Dialogs and messages can run events, so the window's state is checked again after
 * several of them.
 */
#include "windows/diagram/Soilpropertymapdlg.h"

#include "boringlog/Boringdrillingrecords.h"
#include "diagram/Soilpropertymapdata.h"
#include "document/Datamanager.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "draw/printing/Quarnprinterhelper.h"
#include "platform/Documentchanging.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"
#include "windows/diagram/Diagramsetupdlg.h"
#include "windows/diagram/Siteselectdlg.h"
#include "windows/diagram/Soilpropertymapoverburdenstresssetupdlg.h"
#include "windows/diagram/Soilpropertymapwaterleveldlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QPointer<TSoilPropertyMapDialog>& slot()
{
    static QPointer<TSoilPropertyMapDialog> window;
    return window;
}

} // namespace

TSoilPropertyMapDialog::TPaperAccess& TSoilPropertyMapDialog::PaperAccess()
{
    // Built on the first call and shared by the whole program, so functions put in here stay in
    // force for later drawings too.
    static TPaperAccess access{&quarn::printer::GetPaperSetup, &quarn::printer::SetPrinterPaper};
    return access;
}

std::function<void()> TSoilPropertyMapDialog::Handler(void (TSoilPropertyMapDialog::*handler)())
{
    // Wraps a member function so that runGuarded surrounds its call. The lambda holds a bare this;
    // the connections below pass the window as context object, so Qt drops them when it is
    // destroyed.
    return [this, handler] { quarn::platform::runGuarded([this, handler] { (this->*handler)(); }); };
}

TSoilPropertyMapDialog::TSoilPropertyMapDialog(QWidget* owner)
    : TDiagramWindowFrame(owner, QStringLiteral("TSoilPropertyMapDialog"), QSize(741, 654))
{
    setWindowTitle(QStringLiteral("土性図"));
    // No data sheet, no name edit, no data selection.
    NamePanel->hide();
    SheetPanel->hide();
    meSelectAll->setVisible(false);
    meDeselectAll->setVisible(false);
    const QList<QAction*> editActions = EditMenu->actions();
    // The separator to hide is expected four places after the copy action: with copy at 3, entry 7
    // is tested. If copy is missing, the menu is shorter or that entry is no separator, the menu
    // stays as it is.
    const int copyAt = static_cast<int>(editActions.indexOf(meGraphCopy));
    if (copyAt >= 0 && copyAt + 4 < editActions.size() && editActions[copyAt + 4]->isSeparator())
        editActions[copyAt + 4]->setVisible(false);

    // The frame's print goes to a printer of its own; this window prints on
    // the program's printer, whose paper the drawing chose.
    disconnect(mfPrint, &QAction::triggered, nullptr, nullptr);
    // The disconnect above removes every receiver of the signal, so it has to come before this
    // connect, or the new handler would be dropped as well.
    connect(mfPrint, &QAction::triggered, this, Handler(&TSoilPropertyMapDialog::mfPrintClick));
    mfPrinterSetup = new QAction(QStringLiteral("プリンターの設定(&R)"), this);
    const QList<QAction*> fileActions = FileMenu->actions();
    const int printAt = static_cast<int>(fileActions.indexOf(mfPrint));
    // Places the setup item directly after print. When print is the last action the position is
    // null, which makes insertAction append.
    FileMenu->insertAction(printAt + 1 < fileActions.size() ? fileActions[printAt + 1] : nullptr, mfPrinterSetup);
    connect(mfPrinterSetup, &QAction::triggered, this, Handler(&TSoilPropertyMapDialog::mfPrinterSetupClick));

    // The frame's 設定 menu and its "図の設定(&S)" open the map's settings
    // window; the map's own items follow.
    msOverburdenSetup = SetupMenu->addAction(QStringLiteral("有効上載圧の設定(&O)"));
    msWaterLevel = SetupMenu->addAction(QStringLiteral("孔内水位の編集(&W)"));
    connect(msOverburdenSetup, &QAction::triggered, this, Handler(&TSoilPropertyMapDialog::msOverburdenSetupClick));
    connect(msWaterLevel, &QAction::triggered, this, Handler(&TSoilPropertyMapDialog::msWaterLevelClick));

    CommandPanel = new QWidget(MainPanel);
    CommandPanel->setObjectName(QStringLiteral("CommandPanel"));
    CommandPanel->setFixedWidth(40);
    auto* commands = new QVBoxLayout(CommandPanel);
    commands->setContentsMargins(3, 3, 3, 3);
    auto makeButton = [this](const QString& name, const QString& hint, QStyle::StandardPixmap icon, QAction* action) {
        auto* button = new QToolButton(CommandPanel);
        button->setObjectName(name);
        button->setFixedSize(34, 32);
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        button->setEnabled(action->isEnabled());
        // The click goes through the menu action, so button and menu item share one guarded
        // handler.
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        return button;
    };
    // The frame's setup button, out of the hidden sheet panel into the
    // command column as a bitmap button.
    if (QLayout* sheetLayout = SheetPanel->layout())
        for (int i = 0; i < sheetLayout->count(); ++i)
            if (QLayout* row = sheetLayout->itemAt(i)->layout())
                row->removeWidget(GraphSetupButton);
    // Reparenting is needed as well as leaving the old layout: a child of the hidden SheetPanel
    // would stay hidden with it.
    GraphSetupButton->setParent(CommandPanel);
    GraphSetupButton->setText(QString());
    GraphSetupButton->setFixedSize(34, 32);
    GraphSetupButton->setToolTip(QStringLiteral("図の設定"));
    GraphSetupButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    OverburdenStressSetupButton =
        makeButton(QStringLiteral("OverburdenStressSetupButton"), QStringLiteral("有効上載圧の設定"),
                   QStyle::SP_ArrowDown, msOverburdenSetup);
    WaterLevelSetupButton = makeButton(QStringLiteral("WaterLevelSetupButton"), QStringLiteral("孔内水位の設定"),
                                       QStyle::SP_DriveNetIcon, msWaterLevel);
    commands->addWidget(GraphSetupButton);
    commands->addWidget(OverburdenStressSetupButton);
    commands->addWidget(WaterLevelSetupButton);
    commands->addStretch();
    if (auto* row = qobject_cast<QHBoxLayout*>(MainPanel->layout()))
        row->addWidget(CommandPanel);

    // The returned id is kept because the destructor needs it to remove the handler.
    noticeHandler_ =
        quarn::platform::AddDocumentChangingHandler([this](const quarn::platform::TDocumentChanging& notice) {
            // Site ids are compared within the default document alone; a notice from another
            // document could carry the same number for a different site.
            if (notice.change == quarn::platform::TDocumentChange::DeletingSite &&
                notice.document == GetDefaultDataManager())
                SiteDeleting(notice.siteId);
        });
}

TSoilPropertyMapDialog::~TSoilPropertyMapDialog()
{
    // The handler captured this, so it must be gone before the window is, or the next notice would
    // call into freed memory.
    quarn::platform::RemoveDocumentChangingHandler(noticeHandler_);
}

TSoilPropertyMapDialog* TSoilPropertyMapDialog::Instance()
{
    // A window already closed but still waiting for destruction is not offered, so
    // ShowSoilPropertyMapWindow makes a new one.
    return slot() && !slot()->IsGone() ? slot().data() : nullptr;
}

graph_::TSoilPropertyMap* TSoilPropertyMapDialog::Graph() const
{
    return static_cast<graph_::TSoilPropertyMap*>(GetDiagram());
}

graph_::TSoilPropertyMapObject* TSoilPropertyMapDialog::CurrentFigure() const
{
    return dynamic_cast<graph_::TSoilPropertyMapObject*>(GetCurrentObject());
}

bool TSoilPropertyMapDialog::Attach(graph_::TDoBasicGraph* diagram)
{
    // Taken before AttachGraph so that a drawing made inside it can be noticed. If the count goes
    // from 0 to 1, the sheet is already drawn and the DrawGraph below is skipped; if it stays at
    // 0, that call makes the first drawing.
    const int draws = GetDrawCount();
    AttachGraph(diagram);
    if (FigureCount() == 0)
        return false;
    // The first sheet is drawn here rather than by the activation, so that
    // a paper message may come with it (a sheet made just now is drawn).
    if (CurrentObject && !IsGone() && GetDrawCount() == draws)
        DrawGraph();
    return true;
}

int TSoilPropertyMapDialog::FigureCount() const
{
    return Graph() ? Graph()->GetObjectCount() : 0;
}

graph_::TDoBasicGraphObject* TSoilPropertyMapDialog::FigureAt(int index) const
{
    // Needs an attached graph and a valid index. Loops bounded by FigureCount() meet this, since
    // the count is 0 without a graph.
    return Graph()->GetObject(index);
}

void TSoilPropertyMapDialog::DeleteFigureAt(int index)
{
    Graph()->DeleteObject(index);
}

graph_::TDoBasicGraphObject* TSoilPropertyMapDialog::CreateFigureAt(int index)
{
    int32_t siteId = 0;
    bool chosen = false;
    RunQuietly([&] { chosen = RunSiteSelectDialog(this, siteId); });
    // The graph is looked up after the dialog because the modal loop may have changed the window's
    // state.
    if (!chosen || !Graph())
        return nullptr;
    auto figure = std::make_shared<graph_::TSoilPropertyMapObject>(Graph());
    // The site is set before the insertion, so the sheet is never in the graph without one.
    figure->SetSiteId(siteId);
    Graph()->InsertObject(index, figure);
    // The local shared pointer ends here; the returned raw pointer relies on the graph sharing
    // ownership of the figure.
    return figure.get();
}

quarn::graph::TBasicGraph* TSoilPropertyMapDialog::RendererOf(graph_::TDoBasicGraphObject* figure) const
{
    auto* sheet = dynamic_cast<graph_::TSoilPropertyMapObject*>(figure);
    return sheet ? sheet->GetGraph() : nullptr;
}

// Returns the height in hundredths of a millimetre, A3 portrait being 42000 and A4 portrait 29700.
// It may show a message and change the printer's paper, so DrawFigure calls it before any drawing
// has begun.
int32_t TSoilPropertyMapDialog::PageHeight(bool a3)
{
    const int32_t ownHeight = a3 ? 42000 : 29700;
    int32_t width = 0;
    int32_t height = 0;
    PaperAccess().read(width, height);
    // Zero or negative sizes mean no readable paper; the printer is then left alone.
    if (width <= 0 || height <= 0)
        return ownHeight;
    // Width alone decides. An A3 sheet finds A4 portrait (21000) too narrow, and an A4 sheet finds
    // A3 portrait or A4 landscape (both 29700) too wide. The limit of 29000 leaves some slack
    // below the nominal 29700.
    auto wrongPaper = [&] { return a3 ? width < 29000 : width > 29000; };
    if (!wrongPaper())
        return height;
    // A reference, so setting it below is remembered for later drawings; A3 and A4 are tracked
    // apart.
    bool& told = paperTold_[a3 ? 1 : 0];
    // An activation redraws silently: it neither tells nor switches the
    // printer the user was not told about.
    if (IsActivating() && !told)
        return ownHeight;
    if (!told) {
        // Set before the message opens, so a redraw that happens while it is up does not show it a
        // second time.
        told = true;
        RunQuietly([a3] {
            quarn::platform::messageService().showMessage(a3 ? QStringLiteral("用紙をA3縦に変更します")
                                                             : QStringLiteral("用紙をA4縦に変更します"));
        });
    }
    // Paper number 8 stands for A3 and 9 for A4, and true asks for portrait. Once the user has
    // been told, later drawings, activations included, come straight here and switch without a
    // message.
    PaperAccess().set(a3 ? 8 : 9, true);
    // Read back because the request may not have been honoured; the layout must use the height the
    // printer really reports.
    PaperAccess().read(width, height);
    // A printer without the paper: the sheet keeps its own page.
    if (width <= 0 || height <= 0 || wrongPaper())
        return ownHeight;
    return height;
}

// Gathers the data first, then settles everything that may show a message, and only then touches
// the renderer. False means nothing was drawn.
bool TSoilPropertyMapDialog::DrawFigure(graph_::TDoBasicGraphObject* figure, quarn::TDrawIF* drawIF)
{
    auto* sheet = dynamic_cast<graph_::TSoilPropertyMapObject*>(figure);
    graph_::TSoilPropertyMapGraph* graph = sheet ? sheet->GetGraph() : nullptr;
    if (!graph || !drawIF)
        return false;
    TSoilPropertyHeaderData title;
    std::vector<quarn::TRockSoil> rockSoils;
    quarn::draw::TSPTGraphPoints nValues;
    std::vector<TSoilPropertySampleData> samples;
    std::vector<TOverburdenStressPoint> stress1;
    std::vector<TOverburdenStressPoint> stress2;
    std::vector<quarn::TBoreholeWaterLevel> levels;
    std::vector<quarn::TPermeability> permeabilities;
    // Fills the eight containers for the sheet's site and returns the depth that Prepare needs to
    // lay the sheet out.
    const quarn::TDepth deepest =
        sheet->BuildDrawingData(title, rockSoils, nValues, samples, stress1, stress2, levels, permeabilities);
    title.heading_text = sheet->overburden_stress2_name.GetValue();
    const int32_t pageHeight = PageHeight(graph->paper_size_a3.GetValue());
    // The first use of the hatch set may tell of a hatch file that cannot
    // be read; that message, or the one above, may have let the window go.
    TBoringHachData* hatches = nullptr;
    if (TDataManager* document = GetDefaultDataManager())
        hatches = &document->GetHachData();
    // Tested after both calls that can run a message and before BeginDraw, so leaving here never
    // abandons a drawing half way.
    if (IsGone())
        return false;
    // Without a document the drawing goes on, with no hatch correction set.
    if (hatches)
        graph->SetUpHatchCorrection(hatches);
    // The order matters: the renderer gets its target first, Prepare then lays out for this depth
    // and page height, and Draw runs between BeginDraw and EndDraw.
    graph->SetDrawIF(drawIF);
    graph->Prepare(deepest, pageHeight);
    drawIF->BeginDraw();
    graph->Draw(title, rockSoils, nValues, samples, stress1, stress2, levels, permeabilities);
    drawIF->EndDraw();
    return true;
}

void TSoilPropertyMapDialog::mfPrintClick()
{
    // Works on the last drawing. A missing or empty one ends the command before any dialog, and
    // the size test also protects the divisions below from zero.
    const quarn::draw::TMetafile* metafile = DrawIF->GetMetafile();
    if (!metafile || metafile->Width() <= 0 || metafile->Height() <= 0)
        return;
    // A reference to the shared printer, so what the user accepts in the dialog stays set for
    // later use.
    QPrinter& printer = quarn::printer::Printer();
    QPrintDialog dialog(&printer, this);
    int result = QDialog::Rejected;
    RunQuietly([&] { result = quarn::platform::execModal(dialog); });
    if (result != QDialog::Accepted)
        return;
    printer.setDocName(GetDiagram() ? GetDiagram()->GetName() : QString());
    QPainter painter;
    if (!painter.begin(&printer)) {
        quarn::platform::messageService().showMessage(QStringLiteral("印刷に失敗しました"));
        return;
    }
    const double pw = painter.device()->width();
    const double ph = painter.device()->height();
    // The smaller ratio keeps the whole sheet on the page without distortion. A 20000 x 28000
    // metafile on a 5000 x 8000 device gives 0.25 and about 0.286; 0.25 wins and the picture
    // becomes 5000 x 7000.
    const double scale = std::min(pw / metafile->Width(), ph / metafile->Height());
    const double w = std::trunc(metafile->Width() * scale);
    const double h = std::trunc(metafile->Height() * scale);
    // Half of the space left over goes to each side, which centres the picture: in the same
    // example x is 0 and y is 500.
    metafile->Play(painter, QRectF(std::trunc((pw - w) * 0.5), std::trunc((ph - h) * 0.5), w, h));
    painter.end();
}

void TSoilPropertyMapDialog::mfPrinterSetupClick()
{
    QPrintDialog dialog(&quarn::printer::Printer(), this);
    // The result is not needed: on acceptance the dialog itself writes the settings into the
    // shared printer, and nothing is printed here.
    RunQuietly([&] { quarn::platform::execModal(dialog); });
}

void TSoilPropertyMapDialog::msOverburdenSetupClick()
{
    graph_::TSoilPropertyMapObject* figure = CurrentFigure();
    bool changed = false;
    if (figure)
        RunQuietly([&] { changed = RunSoilPropertyMapOverburdenStressSetup(this, figure); });
    // Covers a cancel, an acceptance that altered nothing and a missing current sheet; none of
    // them marks the document or redraws.
    if (!changed)
        return;
    MarkModified();
    DrawGraph();
}

void TSoilPropertyMapDialog::msWaterLevelClick()
{
    graph_::TSoilPropertyMapObject* figure = CurrentFigure();
    bool changed = false;
    // The dialog edits the figure itself and reports whether it changed anything, as the
    // overburden setup does.
    if (figure)
        RunQuietly([&] { changed = RunSoilPropertyMapWaterLevelDialog(this, figure); });
    if (!changed)
        return;
    MarkModified();
    DrawGraph();
}

// Runs while the site and its sheets still exist. It closes and releases what points at them now
// and leaves the rebuilding of the tabs to a later turn of the event loop.
void TSoilPropertyMapDialog::SiteDeleting(int32_t siteId)
{
    if (!Graph())
        return;
    bool affected = false;
    // Goes through the whole list without stopping at a match, since several sheets may belong to
    // one site.
    for (int i = 0; i < FigureCount(); ++i) {
        auto* sheet = dynamic_cast<graph_::TSoilPropertyMapObject*>(FigureAt(i));
        if (sheet && sheet->GetSiteId() == siteId) {
            affected = true;
            CloseDiagramSetupDialogsOfFigure(sheet);
        }
    }
    if (!affected)
        return;
    // The site's sheets go right after this notice: nothing may hold the
    // current one meanwhile. The tabs follow once the deletion is done.
    graph_::TDoBasicGraphObject* keep = CurrentObject;
    auto* current = dynamic_cast<graph_::TSoilPropertyMapObject*>(keep);
    // A null keep matches no sheet later, so the old tab position is used instead.
    if (current && current->GetSiteId() == siteId)
        keep = nullptr;
    const int tab = GetCurrentTabIndex();
    // Cleared even when the current sheet belongs to another site; the rebuild selects a sheet
    // again.
    CurrentObject = nullptr;
    QPointer<TSoilPropertyMapDialog> self(this);
    // A zero timer fires once control is back in the event loop, when the synchronous deletion has
    // finished. The guarded pointer covers a window destroyed in between.
    QTimer::singleShot(0, this, [self, keep, tab] {
        if (!self || self->IsGone())
            return;
        quarn::platform::runGuarded([&] {
            int index = tab;
            for (int i = 0; i < self->FigureCount(); ++i) {
                // keep is compared as an address and never dereferenced. With sheets A, B, C and C
                // current at 2, deleting A's site leaves C at 1, so the rebuild gets 1.
                if (self->FigureAt(i) == keep)
                    index = i;
            }
            self->RebuildFigureTabs(index);
        });
    });
}

bool TSoilPropertyMapDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Calls QMainWindow's filter directly, which skips the frame's own handling of this resize;
    // other events still go through the frame.
    if (watched == MainPanel && event->type() == QEvent::Resize) {
        quarn::platform::runGuarded([this] { CopyMetafileToImage(); });
        return QMainWindow::eventFilter(watched, event);
    }
    return TDiagramWindowFrame::eventFilter(watched, event);
}

bool ShowSoilPropertyMapWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    // An open window is reused before the diagram is looked at, so the type test applies to the
    // creation path alone.
    TSoilPropertyMapDialog* window = TSoilPropertyMapDialog::Instance();
    if (!window) {
        if (!dynamic_cast<graph_::TSoilPropertyMap*>(diagram))
            return false;
        window = new TSoilPropertyMapDialog(owner);
        // Registered before Attach, because Attach may open the site dialog or a message; a call
        // arriving meanwhile then finds this window and makes no second one.
        slot() = window;
        if (!window->Attach(diagram)) {
            // Unregistered before the delete, so Instance() cannot return the window while it is
            // being destroyed.
            slot() = nullptr;
            delete window;
            return false;
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
