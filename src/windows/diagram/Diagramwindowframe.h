#pragma once
// The frame every diagram window stands on: the figures of a diagram as tabs
// along the bottom with a last tab "+(図の追加)", the figure-name edit, the
// preview of the current figure drawn into the window's own metafile drawing
// interface, the grey-display check and the menus for saving (picture or
// DXF), printing and copying the figure, selecting and deselecting all data
// and adding and deleting figures.
//
// A kind's window gives the frame its figure list, how a figure is made,
// drawn and measured, and its base name for new figures. Every handler runs
// under runGuarded: no exception reaches the event loop. The diagram is not
// owned; Release() drops it (the registry is letting it go) and closes the
// window, so that no handler touches a released diagram. When a take-in's
// working copy replaces the registry, the window binds to the copy's diagram
// of the same position, kind and name (the copy clones in order) before the
// old one goes, or closes when there is none.

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QPushButton;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QSplitter;
class QTabBar;

namespace graph_ {
class TDoBasicGraph;
class TDoBasicGraphObject;
} // namespace graph_

namespace quarn {
class TDrawIF;
}

namespace quarn::graph {
class TBasicGraph;
class TBasicGraphSettingManager;
} // namespace quarn::graph

class TDiagramWindowFrame : public QMainWindow {
public:
    static QString AddTabCaption() { return QStringLiteral("+(図の追加)"); }

    ~TDiagramWindowFrame() override;

    // The diagram shown (null once released).
    graph_::TDoBasicGraph* GetDiagram() const { return diagram_; }
    graph_::TDoBasicGraphObject* GetCurrentObject() const { return CurrentObject; }
    int GetCurrentTabIndex() const { return CurrentTabIndex; }
    // The last preview bitmap (what ViewImage shows).
    const QImage& GetPreview() const { return preview_; }
    quarn::TDrawIF* GetDrawIF() const { return DrawIF.get(); }
    // How many times the preview was drawn (a test tells redraws by it).
    int GetDrawCount() const { return drawCount_; }

    // The registry lets the diagram go: forget it and close the window.
    void Release();
    // Binds the window to the diagram that replaces its own: the tabs are
    // rebuilt on it at once, the former tab kept where it still is; the
    // refresh and drawing, and the setup dialog following to the figure of
    // that tab, wait for the event loop, when the replacement is done. The
    // setup dialog on the old figure closes now.
    void Rebind(graph_::TDoBasicGraph* diagram);
    // Closed (freed once the event loop gets to it) or released: no show
    // function hands such a window out again.
    bool IsGone() const { return closed_ || !diagram_; }

    // The activation's work: every figure refreshes, the selected tab is
    // shown again and drawn. Never asks anything.
    void FormActivate();

    // The printer of "図を印刷(&P)" is chosen through a QPrintDialog run by
    // quarn::platform::execModal, so a test scripts its choice.

    QTabBar* GraphTabs = nullptr;
    QWidget* NamePanel = nullptr;
    QLabel* GraphNameLabel = nullptr;
    QLineEdit* GraphNameEdit = nullptr;
    QWidget* MainPanel = nullptr;
    QLabel* ViewImage = nullptr;
    QSplitter* VSplitter = nullptr;
    QWidget* SheetPanel = nullptr;
    QWidget* MedPanel = nullptr;
    QCheckBox* DeselectIsGlayCheck = nullptr;

    QAction* mfSave = nullptr;
    QAction* mfPrint = nullptr;
    QAction* mfClose = nullptr;
    QAction* meGraphCopy = nullptr;
    QAction* meSelectAll = nullptr;
    QAction* meDeselectAll = nullptr;
    QAction* meAddGraph = nullptr;
    QAction* meDeleteGraph = nullptr;
    QAction* mhManual = nullptr;

    // The figure's settings window: "図の設定(&S)" and "図設定" open it; the
    // frame over the preview places the legend by hand while it is open.
    QAction* msSetup = nullptr;
    QPushButton* GraphSetupButton = nullptr;
    QFrame* ResizeShape = nullptr;
    // The settings editor of the open setup dialog, none while none is open
    // (not owned). The frame's mouse events and the preview's clicks go to it.
    quarn::graph::TBasicGraphSettingManager* SetupEditor = nullptr;
    // A change the setup dialog accepted: the document is changed and the
    // current figure drawn again, once.
    void SetupChanged();

protected:
    TDiagramWindowFrame(QWidget* owner, const QString& objectName, QSize clientSize);

    // What a kind gives the frame.
    virtual int FigureCount() const = 0;
    virtual graph_::TDoBasicGraphObject* FigureAt(int index) const = 0;
    virtual void DeleteFigureAt(int index) = 0;
    // A new figure of the kind put into the diagram at index; null when the
    // kind needs something the user declined (a site, say).
    virtual graph_::TDoBasicGraphObject* CreateFigureAt(int index) = 0;
    virtual quarn::graph::TBasicGraph* RendererOf(graph_::TDoBasicGraphObject* figure) const = 0;
    virtual bool DrawFigure(graph_::TDoBasicGraphObject* figure, quarn::TDrawIF* drawIF) = 0;
    // The base of new figure names: "塑性図" gives 塑性図1, 塑性図2 ...; with
    // parenthesised set, 深度分布図(1) ...
    virtual QString FigureBaseName() const = 0;
    virtual bool FigureNumberInParentheses() const { return false; }

    // Binds the window to its diagram (tabs rebuilt; an empty diagram gets
    // its first figure).
    void AttachGraph(graph_::TDoBasicGraph* diagram);
    void SelectFigure(int index);
    // The tabs made again from the figure list (figures went away under the
    // window): the tab at index (clamped) selected, shown and drawn; with no
    // figure left only the "+" tab and a blank preview. Asks nothing.
    void RebuildFigureTabs(int index);
    // A figure with its tab at position; -1 is the position of the "+" tab.
    void AddFigure(int position);
    void DrawGraph();
    void CopyMetafileToImage();
    bool SaveDxf(const QString& fileName);
    virtual void FillSheet();
    virtual void ClearSheet();

    void GraphTabsChange();
    void GraphNameEditChange();
    void MainPanelResize();
    void DeselectIsGlayCheckClick();
    void mfSaveClick();
    void mfPrintClick();
    void mfCloseClick();
    void meGraphCopyClick();
    void meSelectAllClick();
    void meDeselectAllClick();
    void meAddGraphClick();
    void meDeleteGraphClick();
    void mhManualClick();
    void msSetupClick();
    void GraphSetupButtonClick();
    void ViewImageClick();

    void MarkModified();
    // Runs a dialog of the window: no tab change or activation runs meanwhile.
    void RunQuietly(const std::function<void()>& step);
    // While the activation's refresh and redraw run.
    bool IsActivating() const { return activating_; }
    // The handler run under runGuarded.
    std::function<void()> Guarded(void (TDiagramWindowFrame::*handler)());

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    graph_::TDoBasicGraphObject* CurrentObject = nullptr;
    int CurrentTabIndex = 0;
    std::unique_ptr<quarn::TDrawIF> DrawIF;

    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* SetupMenu = nullptr;
    QMenu* HelpMenu = nullptr;

private:
    // The name for a new figure: base + n, n the first of 1 to 98 that no
    // figure carries as its tab name, 99 when all are taken.
    QString NewFigureName() const;
    void SelectTabQuietly(int index);
    void SetAllData(bool enabled);

    graph_::TDoBasicGraph* diagram_ = nullptr;
    QImage preview_;
    int drawCount_ = 0;
    // Set while the frame changes the tabs itself, or while a question or
    // dialog of the window is open: no tab change runs then.
    int quiet_ = 0;
    bool activating_ = false;
    bool closed_ = false;
    int documentHandler_ = 0;
};
