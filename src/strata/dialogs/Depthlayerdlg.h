#pragma once
// "地点・孔番の層設定": each site's water level and layer boundaries, set
// beside the log's rock/soil and rock-class boundaries, in one pane or two
// panes side by side that never show the same site. There is no OK and no
// undo: a pane is stored into its site whenever it is about to show another
// site, the two-pane view goes off, the panes are exchanged, the layer
// dialog runs or the window closes.
//
// What the user did not touch is stored as it was: a depth or water-level
// text that still reads as it was shown keeps the stored value, and an
// unchanged row keeps its layer id even when the layer is gone. Each row
// keeps the id of the layer it shows in its row data, so that two layers of
// one name stay apart. A store that would drop an edited row lacking a depth
// or a layer asks first; No abandons the action that stores.
#include "grid/Quarnadvstringgrid.h"
#include "values/Numeric.h"
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QSplitter;
class QTabBar;
class QWidget;
class TAdvStringGrid;
class TSite;

class TDepthLayerDialog : public QDialog {
    Q_OBJECT
public:
    struct TShownRow {
        QString depthText;
        quarn::TDepth depth;
        QString layerText;
        int32_t layerId;
    };
    struct TPane {
        QWidget* Box = nullptr;
        QTabBar* SheetTab = nullptr;
        QLineEdit* WaterLevelEdit = nullptr;
        QPushButton* SelWaterLevelButton = nullptr;
        TAdvStringGrid* RefSheet = nullptr;
        TAdvStringGrid* Sheet = nullptr;
        quarn::advstringgrid::TQuarnAdvStringGrid Ops;
        TSite* Site = nullptr;
        std::vector<int32_t> SiteIds;
        QString shownWaterText;
        std::vector<TShownRow> shownRows;
    };

    explicit TDepthLayerDialog(QWidget* owner);
    ~TDepthLayerDialog() override;

    // False, and no window, when the document has no site.
    static bool Run(QWidget* owner);

    bool Initialize();
    void FillSiteTabs(TPane& pane, TPane* other);
    void OpenPane(TPane& pane, TPane* other);
    void FillSheets(TPane& pane);
    // False when the user chose not to lose incomplete rows: the action that
    // stores is abandoned and the pane stays on its site.
    bool StoreSheet(TPane& pane);
    void FillLayerNames();
    TSite* GetActiveSite() const;

    void FormShow();
    void mfCloseClick();
    void mvSplitClick();
    void mvFlipSheetClick();
    void mlLayerClick();
    void mlPdfClick();
    void mlLogViewerClick();
    void mhManualClick();
    void MainSheetTabChange();
    void SubSheetTabChange();
    void MainSelWateLevelButtonClick() { SelectWaterLevel(Main); }
    void SubSelWaterLevelButtonClick() { SelectWaterLevel(Sub); }
    void SelectWaterLevel(TPane& pane);

    bool IsSplit() const { return split_; }
    // Escape and the close box end here: the panes are stored as at close.
    void reject() override;

    TPane Main;
    TPane Sub;
    QSplitter* SheetSplitter = nullptr;
    QMenuBar* MenuBar = nullptr;
    QAction* mfClose = nullptr;
    QAction* mvSplit = nullptr;
    QAction* mvFlipSheet = nullptr;
    QAction* mlLayer = nullptr;
    QAction* mlPdf = nullptr;
    QAction* mlLogViewer = nullptr;
    QAction* mhManual = nullptr;
    QStringList LayerNames;
    std::vector<int32_t> LayerIdList;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildPane(TPane& pane, bool left);
    void paneTabChanged(TPane& pane, TPane& other);
    void selectTabQuietly(TPane& pane, int index);
    void fillReference(TPane& pane, TSite* site);
    bool storeShown();
    int32_t rowLayer(const TPane& pane, int row) const;
    bool split_ = false;
    bool shown_ = false;
    bool closing_ = false;
};

extern TDepthLayerDialog* DepthLayerDialog;
