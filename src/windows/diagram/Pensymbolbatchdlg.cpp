#include "windows/diagram/Pensymbolbatchdlg.h"

#include "diagram/Settinglists.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarncolorpick.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"
#include "strata/Stratagraphymanager.h"
#include "windows/diagram/Diagramcolordialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using diagramwindows::TBatchGroup;

namespace {

TLayer* LayerAt(int index)
{
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    if (!strata || index < 0 || index >= strata->GetLayerManager().GetLayerCount())
        return nullptr;
    return strata->GetLayerManager().GetLayer(index);
}

QString ItemText(const QStringList& items, int index)
{
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

// A width outside the list shows as the standard width 0.25: the param only
// ever holds an index of the list.
int WidthIndex(int32_t width)
{
    return width >= 0 && width <= 8 ? width : 3;
}

void ComboColumn(TAdvStringGrid* grid, std::shared_ptr<QStringList> items)
{
    grid->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 1 ? edComboList : edNone;
    };
    grid->OnGetEditorProp = [grid, items](QObject*, int col, int) {
        if (col == 1)
            grid->EditCombo.Items = *items;
    };
}

} // namespace

quarn::TPenSet TPenSymbolBatchParam::GetPen(int32_t siteId, int32_t layerId) const
{
    quarn::TPenSet result = pen;
    result.Style = diagramwindows::LookUp(pen_styles, pen_style_by_layer ? layerId : siteId, pen.Style);
    result.Color = diagramwindows::LookUp(pen_colors, pen_color_by_layer ? layerId : siteId, pen.Color);
    result.Width = diagramwindows::LookUp(pen_widths, pen_width_by_layer ? layerId : siteId, pen.Width);
    return result;
}

int32_t TPenSymbolBatchParam::GetSymbol(int32_t siteId, int32_t layerId) const
{
    return diagramwindows::LookUp(symbols, symbol_by_layer ? layerId : siteId, symbol);
}

TPenSymbolBatchDialog::TPenSymbolBatchDialog(QWidget* owner)
    : QDialog(owner), styles_(quarn::diagram::MakePenStyleList(true)), widths_(quarn::diagram::MakePenWidthList()),
      symbols_(quarn::diagram::MakeSymbolList(true))
{
    setObjectName(QStringLiteral("TPenSymbolBatchDialog"));
    setWindowTitle(QStringLiteral("線・記号の一括設定"));
    resize(951, 481);
    auto* layout = new QHBoxLayout(this);
    SymbolGroup = diagramwindows::MakeBatchGroup(this, QStringLiteral("記号"), QStringLiteral("Symbol"),
                                                 QStringLiteral("記号"));
    PenStyleGroup = diagramwindows::MakeBatchGroup(this, QStringLiteral("線種"), QStringLiteral("PenStyle"),
                                                   QStringLiteral("線種"));
    PenColorGroup = diagramwindows::MakeBatchGroup(this, QStringLiteral("線色"), QStringLiteral("PenColor"),
                                                   QStringLiteral("線色"));
    PenWidthGroup = diagramwindows::MakeBatchGroup(this, QStringLiteral("線幅"), QStringLiteral("PenWidth"),
                                                   QStringLiteral("線幅"));
    for (TBatchGroup* group : {&SymbolGroup, &PenStyleGroup, &PenColorGroup, &PenWidthGroup})
        layout->addWidget(group->Group, 1);
    auto* buttons = new QVBoxLayout;
    ApplyButton = new QPushButton(QStringLiteral("設定"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(ApplyButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    ComboColumn(SymbolGroup.List, symbols_);
    ComboColumn(PenStyleGroup.List, styles_);
    ComboColumn(PenWidthGroup.List, widths_);
    quarn::colorpick::SetDiscreteColorPicker(PenColorGroup.List);
    quarn::colorpick::FillColorPicker(PenColorGroup.List);
    PenColorGroup.List->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 1 ? edColorPickerDropDown : edNone;
    };
    PenColorGroup.List->OnDblClickCell = [this](QObject*, int col, int row) {
        quarn::platform::runGuarded([&] { PenColorListDblClickCell(col, row); });
    };

    connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    for (TBatchGroup* group : {&SymbolGroup, &PenStyleGroup, &PenColorGroup, &PenWidthGroup}) {
        connect(group->Combo, &QComboBox::activated, this,
                [this, group] { quarn::platform::runGuarded([&] { ComboChange(*group); }); });
        connect(group->RestoreButton, &QPushButton::clicked, this,
                [this, group] { quarn::platform::runGuarded([&] { Restore(*group); }); });
    }
}

TPenSymbolBatchDialog::~TPenSymbolBatchDialog() = default;

void TPenSymbolBatchDialog::Setup(const TPenSymbolBatchParam& param)
{
    standardPen_ = param.pen;
    standardSymbol_ = param.symbol;
    PenStyleGroup.Combo->setCurrentIndex(param.pen_style_by_layer != 0 ? 1 : 0);
    PenColorGroup.Combo->setCurrentIndex(param.pen_color_by_layer != 0 ? 1 : 0);
    PenWidthGroup.Combo->setCurrentIndex(param.pen_width_by_layer != 0 ? 1 : 0);
    SymbolGroup.Combo->setCurrentIndex(param.symbol_by_layer != 0 ? 1 : 0);
    for (TBatchGroup* group : {&PenStyleGroup, &PenColorGroup, &PenWidthGroup, &SymbolGroup})
        ComboChange(*group);
}

void TPenSymbolBatchDialog::ComboChange(TBatchGroup& group)
{
    if (group.ByLayer())
        diagramwindows::FillLayerList(group.List);
    else
        diagramwindows::FillSiteList(group.List);
    Restore(group);
}

void TPenSymbolBatchDialog::Restore(TBatchGroup& group)
{
    TAdvStringGrid* grid = group.List;
    const int rows = group.ItemRows();
    for (int i = 0; i < rows; ++i) {
        TLayer* layer = group.ByLayer() ? LayerAt(i) : nullptr;
        const quarn::TPenSet pen = layer ? layer->GetDefaultPen() : standardPen_;
        const int row = grid->FixedRows() + i;
        if (&group == &SymbolGroup) {
            const int32_t symbol = layer ? layer->GetDefaultSymbol() : standardSymbol_;
            grid->SetCells(1, row, ItemText(*symbols_, quarn::diagram::SymbolToItemIndex(symbol)));
        } else if (&group == &PenStyleGroup) {
            grid->SetCells(1, row, ItemText(*styles_, quarn::diagram::PenStyleToItemIndex(pen.Style)));
        } else if (&group == &PenColorGroup) {
            grid->SetColors(1, row, pen.Color);
        } else {
            grid->SetCells(1, row, ItemText(*widths_, WidthIndex(pen.Width)));
        }
    }
}

void TPenSymbolBatchDialog::PenColorListDblClickCell(int col, int row)
{
    TAdvStringGrid* grid = PenColorGroup.List;
    if (col != 1 || row < grid->FixedRows())
        return;
    int32_t color = grid->Colors(col, row);
    if (diagramwindows::RunPenColorDialog(this, color))
        grid->SetColors(col, row, color);
}

bool TPenSymbolBatchDialog::GetResult(TPenSymbolBatchParam& param)
{
    param.pen_style_by_layer = PenStyleGroup.ByLayer() ? 1 : 0;
    param.pen_color_by_layer = PenColorGroup.ByLayer() ? 1 : 0;
    param.pen_width_by_layer = PenWidthGroup.ByLayer() ? 1 : 0;
    param.symbol_by_layer = SymbolGroup.ByLayer() ? 1 : 0;
    param.pen_styles = diagramwindows::ReadEntries(PenStyleGroup, [this](int row) {
        return quarn::diagram::ItemIndexToPenStyle(static_cast<int>(styles_->indexOf(PenStyleGroup.List->Cells(1, row))));
    });
    param.pen_colors =
        diagramwindows::ReadEntries(PenColorGroup, [this](int row) { return PenColorGroup.List->Colors(1, row); });
    param.pen_widths = diagramwindows::ReadEntries(PenWidthGroup, [this](int row) {
        return WidthIndex(static_cast<int32_t>(widths_->indexOf(PenWidthGroup.List->Cells(1, row))));
    });
    param.symbols = diagramwindows::ReadEntries(SymbolGroup, [this](int row) {
        return quarn::diagram::ItemIndexToSymbol(static_cast<int>(symbols_->indexOf(SymbolGroup.List->Cells(1, row))));
    });
    return true;
}

bool RunPenSymbolBatchDialog(QWidget* owner, TPenSymbolBatchParam& param)
{
    TPenSymbolBatchDialog dialog(owner);
    dialog.Setup(param);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.GetResult(param);
}
