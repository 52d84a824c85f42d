#include "windows/diagram/Symbolserieswindow.h"

#include "diagram/Basicgraphdata.h"
#include "diagram/Graphobjectdefine.h"
#include "diagram/Settinglists.h"
#include "graph/Graphlayoutparam.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Quarncolorpick.h"
#include "organize/Testdatadef.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pelorumapplication.h"
#include "sheet/Quarntextsheet.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "values/Numtext.h"
#include "windows/diagram/Batchgroup.h"
#include "windows/diagram/Diagramcolordialog.h"
#include "windows/diagram/Graphdatachoosedlg.h"
#include "windows/diagram/Selexportsheetdatadlg.h"
#include "windows/diagram/Symbolbatchdlg.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kExportFilter = QStringLiteral("CSVファイル(*.csv)|*.csv|テキストファイル(*.txt)|*.txt");

// Counts the sheet as being filled while it lives: the grid's own events
// then change nothing in the figure.
class TFilling {
public:
    explicit TFilling(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~TFilling() { flag_ = before_; }
    TFilling(const TFilling&) = delete;
    TFilling& operator=(const TFilling&) = delete;

private:
    bool& flag_;
    bool before_;
};

} // namespace

TSymbolSeriesWindow::TSymbolSeriesWindow(QWidget* owner, const QString& objectName, QSize clientSize)
    : TDiagramWindowFrame(owner, objectName, clientSize), SymbolList(quarn::diagram::MakeSymbolList(true))
{
    SheetButtonPanel = new QWidget(SheetPanel);
    auto* buttons = new QHBoxLayout(SheetButtonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    ChooseButton = new QPushButton(QStringLiteral("絞り込み"), SheetButtonPanel);
    BatchSetupButton = new QPushButton(QStringLiteral("記号 一括設定"), SheetButtonPanel);
    ShowValueCheck = new QCheckBox(QStringLiteral("値"), SheetButtonPanel);
    ShowSymbolCheck = new QCheckBox(QStringLiteral("個別の設定"), SheetButtonPanel);
    ShowValueCheck->setChecked(false);
    ShowSymbolCheck->setChecked(true);
    buttons->addWidget(ChooseButton);
    buttons->addWidget(BatchSetupButton);
    buttons->addWidget(ShowValueCheck);
    buttons->addWidget(ShowSymbolCheck);
    buttons->addStretch();

    Sheet = new TAdvStringGrid(SheetPanel);
    Sheet->setObjectName(QStringLiteral("Sheet"));
    Sheet->SetFixedCols(0);
    Sheet->SetFixedRows(1);
    Sheet->SetColCount(4);
    Sheet->SetRowCount(2);
    Sheet->SetEditing(true);
    quarn::advstringgrid::SetStandardLook(Sheet, font());
    quarn::colorpick::SetDiscreteColorPicker(Sheet);
    quarn::colorpick::FillColorPicker(Sheet);

    // The sheet and its buttons go above the grey-display check; the
    // frame's filler gives way to the sheet.
    auto* panelLayout = static_cast<QVBoxLayout*>(SheetPanel->layout());
    for (int i = panelLayout->count() - 1; i >= 0; --i) {
        if (panelLayout->itemAt(i)->spacerItem())
            delete panelLayout->takeAt(i);
    }
    panelLayout->insertWidget(0, SheetButtonPanel);
    panelLayout->insertWidget(1, Sheet, 1);

    mfExport = new QAction(QStringLiteral("データをエクスポート(&E)"), this);
    const QList<QAction*> fileActions = FileMenu->actions();
    FileMenu->insertAction(fileActions.size() > 1 ? fileActions.at(1) : nullptr, mfExport);
    meChoose = new QAction(QStringLiteral("絞り込み(&H)"), this);
    EditMenu->insertAction(meAddGraph, meChoose);
    EditMenu->insertSeparator(meAddGraph);
    if (!SetupMenu)
        SetupMenu = menuBar()->addMenu(QStringLiteral("設定(&S)"));
    if (HelpMenu)
        menuBar()->insertMenu(HelpMenu->menuAction(), SetupMenu);
    msBatchSetup = SetupMenu->addAction(QStringLiteral("記号の一括設定(&B)"));

    auto guarded = [this](auto handler) {
        return [this, handler] { quarn::platform::runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(mfExport, &QAction::triggered, this, guarded(&TSymbolSeriesWindow::mfExportClick));
    connect(meChoose, &QAction::triggered, this, guarded(&TSymbolSeriesWindow::ChooseData));
    connect(ChooseButton, &QPushButton::clicked, this, guarded(&TSymbolSeriesWindow::ChooseData));
    connect(msBatchSetup, &QAction::triggered, this, guarded(&TSymbolSeriesWindow::BatchSetSymbols));
    connect(BatchSetupButton, &QPushButton::clicked, this, guarded(&TSymbolSeriesWindow::BatchSetSymbols));
    connect(ShowValueCheck, &QCheckBox::clicked, this, guarded(&TSymbolSeriesWindow::ShowColumnsClick));
    connect(ShowSymbolCheck, &QCheckBox::clicked, this, guarded(&TSymbolSeriesWindow::ShowColumnsClick));

    SheetHelper.BindGridEvents(Sheet);
    Sheet->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        if (col == 0)
            editor = edCheckBox;
        else if (col == 3)
            editor = edNormal;
        else if (col >= 0 && col == SymbolCol)
            editor = edComboList;
        else if (col >= 0 && (col == PenColorCol || col == FillColorCol))
            editor = edColorPickerDropDown;
        else if (col >= 0 && col == SizeCol)
            editor = edPositiveFloat;
        else
            editor = edNone;
    };
    Sheet->OnGetEditorProp = [this](QObject*, int col, int) {
        if (col >= 0 && col == SymbolCol)
            quarn::advstringgrid::SetEditComboItems(Sheet, SymbolList);
    };
    Sheet->OnCheckBoxChange = [this](QObject*, int col, int row, bool state) {
        quarn::platform::runGuarded([&] { SheetCheckBoxChange(col, row, state); });
    };
    Sheet->OnComboChange = [this](QObject*, int col, int row, int itemIndex, const QString&) {
        quarn::platform::runGuarded([&] { SheetComboChange(col, row, itemIndex); });
    };
    Sheet->OnColorSelected = [this](QObject*, int col, int row, int color) {
        quarn::platform::runGuarded([&] { SheetColorSelected(col, row, color); });
    };
    Sheet->OnDblClickCell = [this](QObject*, int col, int row) {
        quarn::platform::runGuarded([&] { SheetDblClickCell(col, row); });
    };
    Sheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { SheetCellValidate(col, row, value, valid); });
    };
}

TSymbolSeriesWindow::~TSymbolSeriesWindow() = default;

int TSymbolSeriesWindow::ItemCount() const
{
    return CurrentObject ? CurrentObject->GetDataCount() : 0;
}

int TSymbolSeriesWindow::RowToDataIndex(int row) const
{
    const int index = row - Sheet->FixedRows();
    return index >= 0 && index < ItemCount() ? index : quarn::NoValueInt;
}

TSymbolSeriesWindow::TSeriesItem TSymbolSeriesWindow::SingleItem(graph_::TSingleData& data)
{
    return {&data, &data.fill_color, &data.size, data.GetSiteName(), data.GetDepthRangeText()};
}

bool TSymbolSeriesWindow::SetItemStyle(TSeriesItem& item, int32_t symbol, const quarn::TPenSet& pen, int32_t fill,
                                       int32_t size)
{
    bool changed = false;
    if (item.data->symbol.GetValue() != symbol) {
        item.data->symbol = symbol;
        changed = true;
    }
    if (!(static_cast<const quarn::TPenSet&>(item.data->pen) == pen)) {
        item.data->pen = pen;
        changed = true;
    }
    if (item.fill && item.fill->GetValue() != fill) {
        *item.fill = fill;
        changed = true;
    }
    // A look the user gave survives the refresh at the next activation,
    // which otherwise puts the layer's look back.
    if (changed)
        item.data->user = true;
    if (item.size && item.size->GetValue() != size) {
        *item.size = size;
        changed = true;
    }
    return changed;
}

void TSymbolSeriesWindow::FillSheet()
{
    TDiagramWindowFrame::FillSheet();
    if (!CurrentObject)
        return;
    TFilling filling(filling_);
    Sheet->HideInplaceEdit();
    SymbolCol = PenColorCol = FillColorCol = SizeCol = -1;
    QStringList headers{QStringLiteral("☑"), QStringLiteral("地点・孔番"), QStringLiteral("深度"),
                        QStringLiteral("データ名")};
    const bool values = ShowValueCheck->isChecked();
    if (values)
        headers << ValueHeaders();
    if (ShowSymbolCheck->isChecked()) {
        SymbolCol = static_cast<int>(headers.size());
        PenColorCol = SymbolCol + 1;
        FillColorCol = SymbolCol + 2;
        SizeCol = SymbolCol + 3;
        headers << QStringLiteral("記号") << QStringLiteral("線色") << QStringLiteral("塗潰し色")
                << QStringLiteral("サイズ");
    }
    Sheet->SetColCount(static_cast<int>(headers.size()));
    for (int col = 0; col < headers.size(); ++col)
        Sheet->SetCells(col, 0, headers.at(col));
    const int n = ItemCount();
    Sheet->SetRowCount(Sheet->FixedRows() + std::max(1, n));
    Sheet->setEnabled(n > 0);
    Sheet->ClearNormalCells();
    for (int r = Sheet->FixedRows(); r < Sheet->RowCount(); ++r) {
        Sheet->RemoveCheckBox(0, r);
        for (int col = 0; col < Sheet->ColCount(); ++col)
            Sheet->SetColors(col, r, 0xFFFFFF);
    }
    for (int i = 0; i < n; ++i) {
        const int row = Sheet->FixedRows() + i;
        TSeriesItem item = ItemAt(i);
        Sheet->AddCheckBox(0, row, item.data->enable.GetValue());
        Sheet->SetCells(1, row, item.site);
        Sheet->SetCells(2, row, item.depth);
        Sheet->SetCells(3, row, item.data->name.GetValue());
        if (values) {
            const QStringList texts = ValueTexts(i);
            for (int k = 0; k < texts.size(); ++k)
                Sheet->SetCells(4 + k, row, texts.at(k));
        }
        if (SymbolCol >= 0) {
            const int index = quarn::diagram::SymbolToItemIndex(item.data->symbol.GetValue());
            Sheet->SetCells(SymbolCol, row, index < SymbolList->size() ? SymbolList->at(index) : QString());
            Sheet->SetColors(PenColorCol, row, item.data->pen.Color);
            Sheet->SetColors(FillColorCol, row, item.fill ? item.fill->GetValue() : 0xFFFFFF);
            Sheet->SetCells(SizeCol, row, diagramwindows::HundredthsToText(item.size ? item.size->GetValue() : 0));
        }
    }
    Sheet->AutoSizeColumns(false, 4);
}

void TSymbolSeriesWindow::ClearSheet()
{
    TDiagramWindowFrame::ClearSheet();
    TFilling filling(filling_);
    Sheet->HideInplaceEdit();
    Sheet->SetRowCount(Sheet->FixedRows() + 1);
    Sheet->ClearNormalCells();
    for (int col = 0; col < Sheet->ColCount(); ++col)
        Sheet->SetColors(col, Sheet->FixedRows(), 0xFFFFFF);
    Sheet->RemoveCheckBox(0, Sheet->FixedRows());
}

void TSymbolSeriesWindow::ApplySheet()
{
    if (!CurrentObject)
        return;
    bool changed = false;
    const QString name = GraphNameEdit->text();
    if (CurrentObject->name.GetValue() != name) {
        CurrentObject->name = name;
        changed = true;
    }
    // The sheet may stand for another figure's rows while it is being
    // rebuilt; only rows of items are read.
    const int n = std::min(ItemCount(), Sheet->RowCount() - Sheet->FixedRows());
    for (int i = 0; i < n; ++i) {
        const int row = Sheet->FixedRows() + i;
        TSeriesItem item = ItemAt(i);
        bool state = item.data->enable.GetValue();
        if (Sheet->GetCheckBoxState(0, row, state) && state != item.data->enable.GetValue()) {
            item.data->enable = state;
            changed = true;
        }
        if (SymbolCol < 1)
            continue;
        const int32_t symbol = quarn::diagram::ItemIndexToSymbol(Sheet->ComboIndex(SymbolCol, row));
        quarn::TPenSet pen = item.data->pen;
        pen.Color = Sheet->Colors(PenColorCol, row);
        const int32_t fill = Sheet->Colors(FillColorCol, row);
        // A size text that is no number keeps the stored size.
        const QString sizeText = Sheet->Cells(SizeCol, row);
        const double read = quarn::TextToFloat(quarn::NormalizeDecimalPoint(sizeText), quarn::NoValueDouble);
        int32_t size = item.size ? item.size->GetValue() : 0;
        if (!quarn::IsNoValueDouble(read) && !sizeText.trimmed().isEmpty())
            size = diagramwindows::SizeTextToHundredths(sizeText);
        changed = SetItemStyle(item, symbol, pen, fill, size) || changed;
    }
    if (changed)
        MarkModified();
}

void TSymbolSeriesWindow::SheetCheckBoxChange(int col, int row, bool state)
{
    const int index = RowToDataIndex(row);
    if (filling_ || col != 0 || quarn::IsNoValue(index))
        return;
    TSeriesItem item = ItemAt(index);
    if (item.data->enable.GetValue() == state)
        return;
    item.data->enable = state;
    MarkModified();
    DrawGraph();
}

void TSymbolSeriesWindow::SheetComboChange(int col, int row, int itemIndex)
{
    const int index = RowToDataIndex(row);
    if (filling_ || col != SymbolCol || SymbolCol < 0 || quarn::IsNoValue(index))
        return;
    TSeriesItem item = ItemAt(index);
    const int32_t symbol = quarn::diagram::ItemIndexToSymbol(itemIndex);
    if (item.data->symbol.GetValue() == symbol)
        return;
    item.data->symbol = symbol;
    item.data->user = true;
    MarkModified();
    DrawGraph();
}

void TSymbolSeriesWindow::SheetColorSelected(int col, int row, int color)
{
    const int index = RowToDataIndex(row);
    if (filling_ || col < 0 || quarn::IsNoValue(index) || (col != PenColorCol && col != FillColorCol))
        return;
    TSeriesItem item = ItemAt(index);
    if (col == PenColorCol) {
        if (item.data->pen.Color == color)
            return;
        item.data->pen.Color = color;
    } else {
        if (!item.fill || item.fill->GetValue() == color)
            return;
        *item.fill = color;
    }
    item.data->user = true;
    MarkModified();
    DrawGraph();
}

void TSymbolSeriesWindow::SheetDblClickCell(int col, int row)
{
    const int index = RowToDataIndex(row);
    if (col < 0 || quarn::IsNoValue(index) || (col != PenColorCol && col != FillColorCol))
        return;
    int32_t color = Sheet->Colors(col, row);
    if (!diagramwindows::RunPenColorDialog(this, color))
        return;
    Sheet->SetColors(col, row, color);
    SheetColorSelected(col, row, color);
}

void TSymbolSeriesWindow::SheetCellValidate(int col, int row, QString& value, bool& valid)
{
    const int index = RowToDataIndex(row);
    if (filling_ || quarn::IsNoValue(index))
        return;
    TSeriesItem item = ItemAt(index);
    if (col == 3) {
        if (item.data->name.GetValue() == value)
            return;
        item.data->name = value;
    } else if (col >= 0 && col == SizeCol) {
        // A text that is no number is refused: the cell shows the stored
        // size again and the symbol keeps its size.
        const double read = quarn::TextToFloat(quarn::NormalizeDecimalPoint(value), quarn::NoValueDouble);
        const int32_t size = diagramwindows::SizeTextToHundredths(value);
        if (quarn::IsNoValueDouble(read) || (size == 0 && read * 100.0 >= 0.5)) {
            valid = false;
            return;
        }
        value = diagramwindows::HundredthsToText(size);
        if (!item.size || item.size->GetValue() == size)
            return;
        *item.size = size;
    } else {
        return;
    }
    MarkModified();
    DrawGraph();
}

void TSymbolSeriesWindow::ShowColumnsClick()
{
    ApplySheet();
    FillSheet();
}

void TSymbolSeriesWindow::ChooseData()
{
    if (!CurrentObject)
        return;
    ApplySheet();
    if (!RunGraphDataChooseDialog(this, CurrentObject))
        return;
    MarkModified();
    FillSheet();
    DrawGraph();
}

void TSymbolSeriesWindow::BatchSetSymbols()
{
    if (!CurrentObject)
        return;
    ApplySheet();
    TSymbolBatchParam param;
    if (!RunSymbolBatchDialog(this, param))
        return;
    bool changed = false;
    for (int i = 0; i < ItemCount(); ++i) {
        int32_t siteId = quarn::NoValueInt;
        int32_t layerId = quarn::NoValueInt;
        if (!BatchKeys(i, siteId, layerId))
            continue;
        TSeriesItem item = ItemAt(i);
        int32_t size = param.GetSize(siteId, layerId);
        if (size <= 0)
            size = 1500;
        changed = SetItemStyle(item, param.GetSymbol(siteId, layerId), param.GetPen(siteId, layerId),
                               param.GetFillColor(siteId, layerId), size) ||
                  changed;
    }
    if (changed)
        MarkModified();
    FillSheet();
    DrawGraph();
}

void TSymbolSeriesWindow::mfExportClick()
{
    if (!CurrentObject)
        return;
    QString path;
    int kind = 0;
    if (!quarn::platform::messageService().askSaveFileName(QStringLiteral("データをエクスポート"), kExportFilter,
                                                           QStringLiteral("csv"), path))
        return;
    if (!RunSelExportSheetDataDialog(this, kind))
        return;
    const int k = kind == 2 ? 1 : 0;
    const int n = ItemCount();
    std::vector<int> rows;
    for (int i = 0; i < n; ++i) {
        if (kind != 0 || ItemAt(i).data->enable.GetValue())
            rows.push_back(i);
    }
    const QStringList valueHeaders = ExportValueHeaders();
    const int columns = k + 3 + static_cast<int>(valueHeaders.size());
    quarn::TTextSheet table;
    table.Resize(columns, static_cast<int32_t>(rows.size()) + 1);
    if (k == 1)
        table.SetCellText(0, 0, QStringLiteral("選択"));
    table.SetCellText(k, 0, QStringLiteral("地点・孔番"));
    table.SetCellText(k + 1, 0, QStringLiteral("深度"));
    table.SetCellText(k + 2, 0, QStringLiteral("データ名・試料番号"));
    // A reader of the file finds every column named.
    for (int c = 0; c < valueHeaders.size(); ++c)
        table.SetCellText(k + 3 + c, 0, valueHeaders.at(c).isEmpty() ? QStringLiteral("値") : valueHeaders.at(c));
    int line = 1;
    for (int i : rows) {
        TSeriesItem item = ItemAt(i);
        if (k == 1 && item.data->enable.GetValue())
            table.SetCellText(0, line, QStringLiteral("選択"));
        table.SetCellText(k, line, item.site);
        table.SetCellText(k + 1, line, item.depth);
        table.SetCellText(k + 2, line, item.data->name.GetValue());
        const QStringList texts = ExportValueTexts(i);
        for (int c = 0; c < texts.size(); ++c)
            table.SetCellText(k + 3 + c, line, texts.at(c));
        ++line;
    }
    const int format = QFileInfo(path).suffix().toLower() == QLatin1String("csv") ? 1 : 0;
    if (!table.SaveToFile(path, format))
        quarn::platform::messageService().showMessage(QStringLiteral("保存に失敗しました"));
}

QString TSymbolSeriesWindow::AxisColumnHeader(const quarn::graph::TAxis& axis, int32_t itemType, bool forExport)
{
    // A file gets the texts as the figure shows them: the label markup
    // ("^", "_", "~") is never drawn, so "wn", not "w_n".
    const auto shown = [forExport](QString text) {
        if (forExport)
            text.remove(u'^').remove(u'_').remove(u'~');
        return text.trimmed();
    };
    QString header = shown(axis.label.GetValue());
    if (header.isEmpty()) {
        TTestDataItemDefinition definition;
        if (GetTestDataDefinition(definition, itemType))
            header = shown(definition.name);
    }
    if (header.isEmpty())
        header = QStringLiteral("値");
    const QString unit = shown(axis.unit.GetValue());
    if (forExport && !unit.isEmpty())
        header += QStringLiteral(" (") + unit + u')';
    return header;
}

void TSymbolSeriesWindow::closeEvent(QCloseEvent* event)
{
    quarn::platform::runGuarded([this] { ApplySheet(); });
    TDiagramWindowFrame::closeEvent(event);
}
