#pragma once
// The window of the grain-size accumulation curves: one in the program,
// caption "粒径加積曲線図"; new figures are named 粒径加積曲線図1, 2 ...
//
// The curve sheet lists the current figure's curves, one row each: shown,
// site, depth, data name, line style, colour, width and symbol. Every
// accepted edit goes into the curve at once and the preview is drawn again;
// an edit that changes nothing leaves the modified mark alone.
//
// Below the figure's settings the composite sheet lists the diagram's
// composite curves, one row each in the diagram's order, with the current
// figure's reference to each (shown, line style, colour, width, symbol);
// every change is stored at once, marks the document changed and draws
// again. Filling the sheet brings the figure's references in line with the
// diagram's curves: a new curve gets a reference, a deleted one loses it.
// "合成粒径加積曲線の編集" opens the composite curve dialog; the sheet is
// filled and drawn again however that dialog closes.

#include "diagram/Grainsizeadditioncurvedata.h"
#include "diagram/Grainsizeadditioncurvegraph.h"
#include "grid/Quarnadvstringgrid.h"
#include "windows/diagram/Figurelistwindow.h"

#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QCloseEvent;
class QLabel;
class QPushButton;
class TAdvStringGrid;

class TGrainSizeAdditionCurveDialog
    : public TFigureListWindow<graph_::TGrainSizeAdditionCurve, graph_::TGrainSizeAdditionCurveObject> {
public:
    explicit TGrainSizeAdditionCurveDialog(QWidget* owner);
    ~TGrainSizeAdditionCurveDialog() override;

    // The one window (null while none is open).
    static TGrainSizeAdditionCurveDialog* Instance();
    void Attach(graph_::TDoBasicGraph* diagram) { AttachGraph(diagram); }

    // The composite curve dialog on the diagram (needs a current figure).
    void EditCompositeCurves();
    // The name edit and every curve row back into the current figure.
    void ApplySheet();
    // "絞り込み(&H)": the filter dialog on the current figure.
    void ChooseData();
    // "線・記号の一括設定(&B)": the batch dialog, then its look-ups for the
    // curve of every particle-size row.
    void BatchSetPensAndSymbols();
    // The curves of the current figure at the fixed sieve sizes into a text
    // table: kind 0 the selected curves, 1 and 2 all (2 one row longer).
    // False after "保存に失敗しました" when the file could not be written,
    // and without a figure.
    bool ExportCurves(const QString& path, int kind);
    // "粒径データをエクスポート(&E)": the file, then the kind from the
    // export-selection chooser; a cancel at either ends it.
    void mfExportClick();
    // The current figure's curve shown in the curve sheet's row; null for a
    // row of no curve.
    graph_::TLineData* CurveOfRow(int row) const;
    // The composite curves of the current figure into a text table: kind 0
    // the shown references, 1 and 2 all (2 one row longer); comma-separated
    // for ".csv" in any case, tab-separated otherwise. False after
    // "保存に失敗しました" when the file could not be written, and without a
    // figure.
    bool ExportCompositeCurves(const QString& path, int kind);
    // "合成粒径加積曲線の粒径データをエクスポート(&C)": the file, then the
    // kind from the export-selection chooser; a cancel at either ends it.
    void mfExportCompositeClick();
    // The chooser of the export kind (owner, kind out) -> false on cancel;
    // the menu item is enabled while one is set.
    using TExportKindChooser = std::function<bool(QWidget* owner, int& kind)>;
    static void SetExportKindChooser(TExportKindChooser chooser);

    // The current figure's reference shown in the composite sheet's row;
    // null for a row of no curve.
    graph_::TCompositeCurveRefData* CompositeRefOfRow(int row) const;

    TAdvStringGrid* Sheet = nullptr;
    QWidget* SheetButtonPanel = nullptr;
    QPushButton* ChooseButton = nullptr;
    QPushButton* BatchSetupButton = nullptr;
    QAction* mfExport = nullptr;
    QAction* meChoose = nullptr;
    QAction* msBatchSetup = nullptr;

    QLabel* CompositeLabel = nullptr;
    QPushButton* CompositeCurveEditButton = nullptr;
    TAdvStringGrid* CompositeSheet = nullptr;
    QAction* mcCompositeCurveEdit = nullptr;
    QAction* mfExportComposite = nullptr;

protected:
    QString FigureBaseName() const override { return QStringLiteral("粒径加積曲線図"); }
    void FillSheet() override;
    void ClearSheet() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FillCurveSheet();
    void SheetCheckBoxChange(int col, int row, bool state);
    void SheetComboChange(int col, int row, int itemIndex);
    void SheetColorSelected(int col, int row, int color);
    void SheetDblClickCell(int col, int row);
    void SheetCellValidate(int col, int row, QString& value, bool& valid);
    void CompositeSheetDblClickCell(int col, int row);
    void CurveChanged();
    // Sets a curve's pen and symbol as the user's own; true when they changed.
    static bool SetCurveLook(graph_::TLineData& curve, const quarn::TPenSet& pen, int32_t symbol);
    void FillCompositeSheet();
    void CompositeChanged();

    std::shared_ptr<QStringList> penStyles_;
    std::shared_ptr<QStringList> penWidths_;
    std::shared_ptr<QStringList> symbols_;
    // Set while the sheets are filled: the grids' own events store nothing.
    bool filling_ = false;
    quarn::advstringgrid::TQuarnAdvStringGrid SheetHelper;
};

bool ShowGrainSizeAdditionCurveWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
