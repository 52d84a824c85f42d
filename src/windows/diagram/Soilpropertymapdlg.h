#pragma once
// The window of the soil-property map: one for the whole program. Each
// figure is the sheet of one site, chosen when the sheet is added and
// named 図1, 図2 ...; there is no data sheet and no name edit. Drawing a
// sheet puts the printer on the sheet's paper (A3 or A4 portrait): the user
// is told once per window and paper, never by an activation's redraw; when
// the printer has no readable paper, or cannot take the sheet's, the sheet
// is laid out on its own page without a message.
//
// A site removed under the window takes its sheets with it: the tabs are
// made again from what is left.

#include "windows/diagram/Diagramwindowframe.h"

#include <QPointer>
#include <cstdint>
#include <functional>

class QToolButton;

namespace graph_ {
class TSoilPropertyMap;
class TSoilPropertyMapObject;
} // namespace graph_

class TSoilPropertyMapDialog : public TDiagramWindowFrame {
public:
    explicit TSoilPropertyMapDialog(QWidget* owner);
    ~TSoilPropertyMapDialog() override;

    // The one window (null while none is open).
    static TSoilPropertyMapDialog* Instance();

    // Binds the window; false when the diagram has no sheet and the site
    // choice gave none.
    bool Attach(graph_::TDoBasicGraph* diagram);
    graph_::TSoilPropertyMapObject* CurrentFigure() const;
    // Renders the current sheet (the settings window calls it after a change).
    void Redraw() { DrawGraph(); }

    // Where the window reads and sets the printer's paper (the program's
    // printer by default; tests put a printer without papers here).
    struct TPaperAccess {
        std::function<void(int32_t& width, int32_t& height)> read;
        std::function<void(int32_t paperNumber, bool portrait)> set;
    };
    static TPaperAccess& PaperAccess();

    QWidget* CommandPanel = nullptr;
    QToolButton* OverburdenStressSetupButton = nullptr;
    QToolButton* WaterLevelSetupButton = nullptr;
    QAction* mfPrinterSetup = nullptr;
    QAction* msOverburdenSetup = nullptr;
    QAction* msWaterLevel = nullptr;

    void mfPrintClick();
    void mfPrinterSetupClick();
    void msOverburdenSetupClick();
    void msWaterLevelClick();

protected:
    int FigureCount() const override;
    graph_::TDoBasicGraphObject* FigureAt(int index) const override;
    void DeleteFigureAt(int index) override;
    // Null when the site choice is cancelled or the document has no site.
    graph_::TDoBasicGraphObject* CreateFigureAt(int index) override;
    quarn::graph::TBasicGraph* RendererOf(graph_::TDoBasicGraphObject* figure) const override;
    bool DrawFigure(graph_::TDoBasicGraphObject* figure, quarn::TDrawIF* drawIF) override;
    QString FigureBaseName() const override { return QStringLiteral("図"); }

    // A resize only repaints the preview from the last drawing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    graph_::TSoilPropertyMap* Graph() const;
    // The page height to lay the sheet out on, after putting the printer on
    // the sheet's paper.
    int32_t PageHeight(bool a3);
    void SiteDeleting(int32_t siteId);
    std::function<void()> Handler(void (TSoilPropertyMapDialog::*handler)());

    // Whether the user was told of the switch to A4 (0) or A3 (1).
    bool paperTold_[2] = {false, false};
    int noticeHandler_ = 0;
};

// Creates the window for the diagram when none is open and shows it; a
// later call only brings it to the front, whatever diagram it passes. False
// when the window could not be bound (no sheet and no site chosen) or the
// diagram is no soil-property map.
bool ShowSoilPropertyMapWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
