#pragma once
// The data sheet of the windows whose figures plot one symbol per data item
// (depth distribution, dispersion, plasticity, sensitivity ratio): one row
// per item with its selection, site, depth, name, optionally its values and
// its symbol, line colour, fill colour and size. Every accepted edit goes
// into the figure at once and the preview is drawn again; an edit that
// changes nothing leaves the document's modified mark alone.
//
// Also here: the data export of those rows, the data filter and the symbol
// batch, which the four windows share. A kind gives the rows' texts, its
// value columns and how the batch reaches each item's site and layer.

#include "foundation/Graphparam.h"
#include "foundation/Param.h"
#include "foundation/Penset.h"
#include "grid/Quarnadvstringgrid.h"
#include "windows/diagram/Diagramwindowframe.h"

#include <QStringList>
#include <memory>

class QPushButton;
class TAdvStringGrid;
struct TSymbolBatchParam;

namespace quarn::graph {
class TAxis;
}

namespace graph_ {
class TBasicGraphData;
class TSingleData;
} // namespace graph_

class TSymbolSeriesWindow : public TDiagramWindowFrame {
public:
    ~TSymbolSeriesWindow() override;

    // The item index of a sheet row; the no-value integer for a row without
    // an item of the current figure.
    int RowToDataIndex(int row) const;
    // The name edit and every row back into the current figure.
    void ApplySheet();
    // "絞り込み": the filter dialog on the current figure.
    void ChooseData();
    // "記号 一括設定": the batch dialog, then its look-ups for every item.
    void BatchSetSymbols();
    // "データをエクスポート(&E)".
    void mfExportClick();

    // The header of a value column over an axis's values: the axis's label;
    // for an export also its unit in brackets, and both without the label
    // markup the figure does not draw. A label left empty (a figure not yet
    // set up, or cleared by the user) gives the plotted item's name, and
    // failing that "値": no column goes without a header.
    static QString AxisColumnHeader(const quarn::graph::TAxis& axis, int32_t itemType, bool forExport);

    TAdvStringGrid* Sheet = nullptr;
    QWidget* SheetButtonPanel = nullptr;
    QPushButton* ChooseButton = nullptr;
    QPushButton* BatchSetupButton = nullptr;
    QCheckBox* ShowValueCheck = nullptr;
    QCheckBox* ShowSymbolCheck = nullptr;
    QAction* mfExport = nullptr;
    QAction* meChoose = nullptr;
    QAction* msBatchSetup = nullptr;

    int SymbolCol = -1;
    int PenColorCol = -1;
    int FillColorCol = -1;
    int SizeCol = -1;

protected:
    TSymbolSeriesWindow(QWidget* owner, const QString& objectName, QSize clientSize);

    // What a row shows and edits of an item of the current figure.
    struct TSeriesItem {
        graph_::TBasicGraphData* data = nullptr;
        quarn::graph::TColorParam* fill = nullptr;
        quarn::param::TParam<int32_t>* size = nullptr;
        QString site;
        QString depth;
    };
    virtual TSeriesItem ItemAt(int index) = 0;
    // The value columns of the sheet (the figure updates its unit factors
    // first) and the texts of an item; empty for a missing value.
    virtual QStringList ValueHeaders() = 0;
    virtual QStringList ValueTexts(int index) = 0;
    // The export's value columns: stored values, no unit factor.
    virtual QStringList ExportValueHeaders() = 0;
    virtual QStringList ExportValueTexts(int index) = 0;
    // The ids of the site and layer an item's sample belongs to (the
    // no-value integer for either missing); false for an item the batch
    // leaves as it is.
    virtual bool BatchKeys(int index, int32_t& siteId, int32_t& layerId) = 0;

    void FillSheet() override;
    void ClearSheet() override;
    void closeEvent(QCloseEvent* event) override;

    // The row of a single or pair series: its site and depth texts.
    static TSeriesItem SingleItem(graph_::TSingleData& data);
    // Sets an item's look; true when something changed.
    static bool SetItemStyle(TSeriesItem& item, int32_t symbol, const quarn::TPenSet& pen, int32_t fill,
                             int32_t size);

private:
    int ItemCount() const;
    void SheetCheckBoxChange(int col, int row, bool state);
    void SheetComboChange(int col, int row, int itemIndex);
    void SheetColorSelected(int col, int row, int color);
    void SheetDblClickCell(int col, int row);
    void SheetCellValidate(int col, int row, QString& value, bool& valid);
    void ShowColumnsClick();

    std::shared_ptr<QStringList> SymbolList;
    quarn::advstringgrid::TQuarnAdvStringGrid SheetHelper;
    bool filling_ = false;
};
