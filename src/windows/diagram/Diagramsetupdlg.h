#pragma once
// The settings windows of the diagram figures: a tab per settings page over
// a grid on which the kind's settings editor lists one row per setting and
// edits it in place. Modeless, owned by the diagram window, no OK or
// cancel: every accepted change is in the figure at once, the document is
// marked changed and the window draws the figure again, once; a refused
// value changes nothing and draws nothing.
//
// One per depth or dispersion window, one per kind for the others. An open
// dialog stays on the figure it was opened for (a second "図設定" only
// fronts it), until that figure is deleted or its window closes: then it
// closes first, so it never edits a figure that is gone. The registry holds
// QPointers, so a dialog destroyed without closing leaves no dangling entry.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QTabBar;
class TAdvStringGrid;
class TDiagramWindowFrame;

namespace graph_ {
class TDoBasicGraphObject;
}

namespace quarn::graph {
class TBasicGraph;
class TBasicGraphSettingManager;
class TQtColorDialog;
} // namespace quarn::graph

class TDiagramSetupDialog : public QWidget {
    Q_OBJECT
public:
    // What differs between the kinds.
    struct TKind {
        int graphType;  // the diagram kind, 1 to 6
        QString objectName;
        QString caption;
        bool sizeable;
        bool stayOnTop;
        QSize clientSize;
        QStringList tabs;
        int captionWidth;
        // The map's: placed right of its window, no resize frame, no legend
        // layout on showing.
        bool besideWindow;
    };

    ~TDiagramSetupDialog() override;

    // Binds the figure and its renderer; once, before the first showing.
    void SetFigure(graph_::TDoBasicGraphObject* figure, quarn::graph::TBasicGraph* renderer);
    graph_::TDoBasicGraphObject* GetFigure() const { return figure_; }
    TDiagramWindowFrame* GetOwningWindow() const { return window_; }
    int GetGraphType() const { return kind_.graphType; }
    quarn::graph::TBasicGraphSettingManager* GetManager() const { return manager_.get(); }
    // Closed (freed once the event loop gets to it): found by no lookup.
    bool IsClosed() const { return closed_; }

    void FormShow();
    void FormClose();
    void ParameterTabsChange();
    void SettingChanged();

    QTabBar* ParameterTabs = nullptr;
    TAdvStringGrid* ParamSheet = nullptr;

protected:
    using TSelectPage = void (*)(quarn::graph::TBasicGraphSettingManager* manager, int page);
    TDiagramSetupDialog(TDiagramWindowFrame* owner, TKind kind,
                        std::unique_ptr<quarn::graph::TBasicGraphSettingManager> manager, TSelectPage selectPage);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TKind kind_;
    std::unique_ptr<quarn::graph::TBasicGraphSettingManager> manager_;
    TSelectPage selectPage_;
    std::unique_ptr<quarn::graph::TQtColorDialog> SelColorDialog;
    TDiagramWindowFrame* window_ = nullptr;
    graph_::TDoBasicGraphObject* figure_ = nullptr;
    quarn::graph::TBasicGraph* renderer_ = nullptr;
    bool wired_ = false;
    bool closed_ = false;

    friend class TDepthDiagramSetupDialog;
    friend class TDispersionDiagramSetupDialog;
    friend class TGrainSizeAdditionCurveSetupDialog;
    friend class TPlasticityDiagramSetupDialog;
    friend class TSensitivityRatioSetupDialog;
    friend class TSoilPropertyMapSetupDialog;
};

class TDepthDiagramSetupDialog : public TDiagramSetupDialog {
    Q_OBJECT
public:
    explicit TDepthDiagramSetupDialog(TDiagramWindowFrame* owner);
};

class TDispersionDiagramSetupDialog : public TDiagramSetupDialog {
    Q_OBJECT
public:
    explicit TDispersionDiagramSetupDialog(TDiagramWindowFrame* owner);
};

class TGrainSizeAdditionCurveSetupDialog : public TDiagramSetupDialog {
    Q_OBJECT
public:
    explicit TGrainSizeAdditionCurveSetupDialog(TDiagramWindowFrame* owner);
};

class TPlasticityDiagramSetupDialog : public TDiagramSetupDialog {
    Q_OBJECT
public:
    explicit TPlasticityDiagramSetupDialog(TDiagramWindowFrame* owner);
};

class TSensitivityRatioSetupDialog : public TDiagramSetupDialog {
    Q_OBJECT
public:
    explicit TSensitivityRatioSetupDialog(TDiagramWindowFrame* owner);
};

class TSoilPropertyMapSetupDialog : public TDiagramSetupDialog {
    Q_OBJECT
public:
    explicit TSoilPropertyMapSetupDialog(TDiagramWindowFrame* owner);
};

// The window's open setup dialog of the figure's kind fronted, or one made
// for the figure and shown. False for no window, no figure or a figure of
// no known kind.
bool ShowDiagramSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure);
bool ShowDepthDiagramSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure);
bool ShowDispersionDiagramSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure);
bool ShowGrainSizeAdditionCurveSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure);
bool ShowPlasticityDiagramSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure);
bool ShowSensitivityRatioSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure);
bool ShowSoilPropertyMapSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure);

// The window's open setup dialog; null when it has none.
TDiagramSetupDialog* FindDiagramSetupDialog(const TDiagramWindowFrame* window);
// The open one of a kind, whatever its window; null when none is open.
TDiagramSetupDialog* FindDiagramSetupDialogOfKind(int graphType);
// Closes (by the user's path) the window's setup dialog; nothing without one.
void CloseDiagramSetupDialogsOf(const TDiagramWindowFrame* window);
// Closes every setup dialog bound to the figure.
void CloseDiagramSetupDialogsOfFigure(const graph_::TDoBasicGraphObject* figure);
// Closes and frees at once the window's setup dialogs (its destruction).
void DestroyDiagramSetupDialogsOf(const TDiagramWindowFrame* window);
// The dispersion window's dialog rebuilds its page (after the XY exchange).
void RefreshDispersionDiagramSetupDialog(const TDiagramWindowFrame* window);
