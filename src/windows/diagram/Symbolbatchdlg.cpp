/*
 * Sets symbol, outline colour, fill colour and symbol size in one go, each with its own list that
 * runs either by site or by layer. Setup stores the standard values and selects the combos, and
 * ComboChange fills each list and has Restore write the default values into column 1. After "設定",
 * GetResult reads the four lists and their by-layer flags back into the TSymbolBatchParam. The
 * getters of that parameter then find the value for a site and layer, using the flag to pick which
 * of the two ids is the key.
 */
#include "windows/diagram/Symbolbatchdlg.h"

#include "diagram/Settinglists.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarncolorpick.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"
#include "strata/Stratagraphymanager.h"
#include "windows/diagram/Diagramcolordialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using diagramwindows::TBatchGroup;

namespace {

// Takes a list row as the layer's index in the current manager, so the layer list must be in the
// manager's order. Gives null without a manager or for an index out of range, and callers then use
// the standard value.
TLayer* LayerAt(int index)
{
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    if (!strata || index < 0 || index >= strata->GetLayerManager().GetLayerCount())
        return nullptr;
    return strata->GetLayerManager().GetLayer(index);
}

QString SymbolText(const QStringList& items, int32_t symbol)
{
    const int index = quarn::diagram::SymbolToItemIndex(symbol);
    // 9 has no item: an empty cell, read back as no symbol.
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

} // namespace

// The flag and the list belong together: the list holds layer ids when the flag is set and site
// ids otherwise. Changing one without the other would look up ids of the wrong kind. The single
// symbol is passed as the fallback.
int32_t TSymbolBatchParam::GetSymbol(int32_t siteId, int32_t layerId) const
{
    return diagramwindows::LookUp(symbols, symbol_by_layer ? layerId : siteId, symbol);
}

// Works on a copy of the common pen and replaces only its colour, so the other pen settings are
// the same for every site and layer.
quarn::TPenSet TSymbolBatchParam::GetPen(int32_t siteId, int32_t layerId) const
{
    quarn::TPenSet result = pen;
    result.Color = diagramwindows::LookUp(pen_colors, pen_color_by_layer ? layerId : siteId, pen.Color);
    return result;
}

int32_t TSymbolBatchParam::GetFillColor(int32_t siteId, int32_t layerId) const
{
    return diagramwindows::LookUp(fill_colors, fill_color_by_layer ? layerId : siteId, fill_color);
}

// Sizes are kept as whole hundredths, the unit GetResult writes.
int32_t TSymbolBatchParam::GetSize(int32_t siteId, int32_t layerId) const
{
    return diagramwindows::LookUp(sizes, size_by_layer ? layerId : siteId, size);
}

TSymbolBatchDialog::TSymbolBatchDialog(QWidget* owner)
    : QDialog(owner), symbols_(quarn::diagram::MakeSymbolList(true))
{
    setObjectName(QStringLiteral("TSymbolBatchDialog"));
    setWindowTitle(QStringLiteral("記号の一括設定"));
    resize(911, 481);
    auto* layout = new QHBoxLayout(this);
    SymbolGroup = diagramwindows::MakeBatchGroup(this, QStringLiteral("記号"), QStringLiteral("Symbol"),
                                                 QStringLiteral("記号"));
    PenColorGroup = diagramwindows::MakeBatchGroup(this, QStringLiteral("枠線色"), QStringLiteral("PenColor"),
                                                   QStringLiteral("線色"));
    FillColorGroup = diagramwindows::MakeBatchGroup(this, QStringLiteral("塗り潰し"), QStringLiteral("FillColor"),
                                                    QStringLiteral("塗潰し色"));
    SymbolSizeGroup = diagramwindows::MakeBatchGroup(this, QStringLiteral("記号サイズ"), QStringLiteral("SymbolSize"),
                                                     QStringLiteral("サイズ"));
    NoFillCheck = new QCheckBox(QStringLiteral("塗り潰ししない"), FillColorGroup.Group);
    // The cast relies on MakeBatchGroup giving the group box a QVBoxLayout; another layout type
    // there would make it invalid. Index 0 puts the check box above the combo and the list.
    static_cast<QVBoxLayout*>(FillColorGroup.Group->layout())->insertWidget(0, NoFillCheck);
    for (TBatchGroup* group : {&SymbolGroup, &PenColorGroup, &FillColorGroup, &SymbolSizeGroup})
        layout->addWidget(group->Group, 1);
    auto* buttons = new QVBoxLayout;
    ApplyButton = new QPushButton(QStringLiteral("設定"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(ApplyButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    // Both colour lists get the same picker and handlers. The grid pointer is captured by value,
    // so each double-click handler keeps its own grid after the loop ends.
    for (TAdvStringGrid* grid : {PenColorGroup.List, FillColorGroup.List}) {
        quarn::colorpick::SetDiscreteColorPicker(grid);
        quarn::colorpick::FillColorPicker(grid);
        // Column 1 holds the value in all four lists and is the only one with an editor; column 0
        // cannot be edited.
        grid->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
            editor = col == 1 ? edColorPickerDropDown : edNone;
        };
        grid->OnDblClickCell = [this, grid](QObject*, int col, int row) {
            quarn::platform::runGuarded([&] { ColorDblClickCell(grid, col, row); });
        };
    }
    SymbolGroup.List->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 1 ? edComboList : edNone;
    };
    // Offers the same texts that SymbolText writes and GetResult searches, so a chosen item can be
    // found again by its text.
    SymbolGroup.List->OnGetEditorProp = [this](QObject*, int col, int) {
        if (col == 1)
            SymbolGroup.List->EditCombo.Items = *symbols_;
    };
    SymbolSizeGroup.List->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 1 ? edPositiveFloat : edNone;
    };
    SymbolSizeGroup.List->OnGetFloatFormat = [](QObject*, int col, int, bool& isFloat, QString& format) {
        isFloat = col == 1;
        if (isFloat)
            format = QStringLiteral("0.00");
    };

    connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(NoFillCheck, &QCheckBox::clicked, this, [this] { NoFillCheckClick(); });
    // Qt emits activated for a user's choice, not for setCurrentIndex, which is why Setup calls
    // ComboChange itself. The captured pointers refer to members of the dialog, not to loop
    // copies.
    for (TBatchGroup* group : {&SymbolGroup, &PenColorGroup, &FillColorGroup, &SymbolSizeGroup}) {
        connect(group->Combo, &QComboBox::activated, this,
                [this, group] { quarn::platform::runGuarded([&] { ComboChange(*group); }); });
        connect(group->RestoreButton, &QPushButton::clicked, this,
                [this, group] { quarn::platform::runGuarded([&] { Restore(*group); }); });
    }
}

TSymbolBatchDialog::~TSymbolBatchDialog() = default;

// The standards are stored before the loop because ComboChange already writes them into the rows
// through Restore.
void TSymbolBatchDialog::Setup(const TSymbolBatchParam& param)
{
    standardPen_ = param.pen;
    standardSymbol_ = param.symbol;
    SymbolGroup.Combo->setCurrentIndex(param.symbol_by_layer != 0 ? 1 : 0);
    PenColorGroup.Combo->setCurrentIndex(param.pen_color_by_layer != 0 ? 1 : 0);
    FillColorGroup.Combo->setCurrentIndex(param.fill_color_by_layer != 0 ? 1 : 0);
    SymbolSizeGroup.Combo->setCurrentIndex(param.size_by_layer != 0 ? 1 : 0);
    for (TBatchGroup* group : {&SymbolGroup, &PenColorGroup, &FillColorGroup, &SymbolSizeGroup})
        ComboChange(*group);
}

// Filling the list anew changes what each row stands for, so the values must be reset right after
// it. Edits made in this group are lost, even when the user picks the entry already selected,
// since activated fires then too.
void TSymbolBatchDialog::ComboChange(TBatchGroup& group)
{
    if (group.ByLayer())
        diagramwindows::FillLayerList(group.List);
    else
        diagramwindows::FillSiteList(group.List);
    Restore(group);
}

// Finds the group by its address, so it must be given one of the four members by reference; a copy
// would end in the size branch.
void TSymbolBatchDialog::Restore(TBatchGroup& group)
{
    if (&group == &SymbolGroup)
        SetLayerDefaultSymbolButtonClick();
    else if (&group == &PenColorGroup)
        SetLayerDefaultPenColorButtonClick();
    else if (&group == &FillColorGroup)
        SetLayerDefaultFillColorButtonClick();
    else
        SetLayerDefaultSizeButtonClick();
}

// By layer each row gets that layer's own default symbol; by site every row gets the standard one,
// as does a layer that cannot be found.
void TSymbolBatchDialog::SetLayerDefaultSymbolButtonClick()
{
    TAdvStringGrid* grid = SymbolGroup.List;
    const int rows = SymbolGroup.ItemRows();
    for (int i = 0; i < rows; ++i) {
        int32_t symbol = standardSymbol_;
        if (SymbolGroup.ByLayer()) {
            TLayer* layer = LayerAt(i);
            symbol = layer ? layer->GetDefaultSymbol() : standardSymbol_;
        }
        // Item rows start below the header: with one fixed row, item 0 is written to row 1.
        grid->SetCells(1, grid->FixedRows() + i, SymbolText(*symbols_, symbol));
    }
}

void TSymbolBatchDialog::SetLayerDefaultPenColorButtonClick()
{
    TAdvStringGrid* grid = PenColorGroup.List;
    const int rows = PenColorGroup.ItemRows();
    for (int i = 0; i < rows; ++i) {
        // A null layer covers two cases, a list by site and a layer that is not found; both take
        // the standard pen's colour.
        TLayer* layer = PenColorGroup.ByLayer() ? LayerAt(i) : nullptr;
        grid->SetColors(1, grid->FixedRows() + i, layer ? layer->GetDefaultPen().Color : standardPen_.Color);
    }
}

// Rewrites only the colours in the list; the state of NoFillCheck stays as it is.
void TSymbolBatchDialog::SetLayerDefaultFillColorButtonClick()
{
    TAdvStringGrid* grid = FillColorGroup.List;
    const int rows = FillColorGroup.ItemRows();
    for (int i = 0; i < rows; ++i) {
        // Per layer the fill takes the layer's line colour: a layer has no
        // fill colour of its own.
        TLayer* layer = FillColorGroup.ByLayer() ? LayerAt(i) : nullptr;
        grid->SetColors(1, grid->FixedRows() + i, layer ? layer->GetDefaultPen().Color : standardFillColor_);
    }
}

// The size default does not depend on the layer, so both kinds of list get the same text. The
// value is in hundredths: 150 stands for 1.50.
void TSymbolBatchDialog::SetLayerDefaultSizeButtonClick()
{
    TAdvStringGrid* grid = SymbolSizeGroup.List;
    const int rows = SymbolSizeGroup.ItemRows();
    for (int i = 0; i < rows; ++i)
        grid->SetCells(1, grid->FixedRows() + i, diagramwindows::HundredthsToText(standardSize_));
}

// Disables the combo and the list but leaves the colours in the cells, so clearing the check
// brings back the earlier choice.
void TSymbolBatchDialog::NoFillCheckClick()
{
    const bool fill = !NoFillCheck->isChecked();
    FillColorGroup.ComboLabel->setEnabled(fill);
    FillColorGroup.Combo->setEnabled(fill);
    FillColorGroup.ListLabel->setEnabled(fill);
    FillColorGroup.List->setEnabled(fill);
}

// Header rows and the name column are ignored. The colour dialog works on a local copy, and the
// cell changes only when that dialog returns true.
void TSymbolBatchDialog::ColorDblClickCell(TAdvStringGrid* grid, int col, int row)
{
    if (col != 1 || row < grid->FixedRows())
        return;
    int32_t color = grid->Colors(col, row);
    if (diagramwindows::RunPenColorDialog(this, color))
        grid->SetColors(col, row, color);
}

// Replaces the four flags and lists together, so they always match. The common symbol, pen, fill
// colour and size in param are not changed and go on serving as fallbacks in the getters.
bool TSymbolBatchDialog::GetResult(TSymbolBatchParam& param)
{
    param.symbol_by_layer = SymbolGroup.ByLayer() ? 1 : 0;
    param.pen_color_by_layer = PenColorGroup.ByLayer() ? 1 : 0;
    param.fill_color_by_layer = FillColorGroup.ByLayer() ? 1 : 0;
    param.size_by_layer = SymbolSizeGroup.ByLayer() ? 1 : 0;
    param.symbols = diagramwindows::ReadEntries(SymbolGroup, [this](int row) {
        // An empty or unknown text gives index -1, which is passed on to ItemIndexToSymbol.
        return quarn::diagram::ItemIndexToSymbol(static_cast<int>(symbols_->indexOf(SymbolGroup.List->Cells(1, row))));
    });
    param.pen_colors =
        diagramwindows::ReadEntries(PenColorGroup, [this](int row) { return PenColorGroup.List->Colors(1, row); });
    const bool noFill = NoFillCheck->isChecked();
    // With the check set, each entry gets 0xFFFFFF whatever colour its cell holds. The check has
    // no field of its own in param; it survives only through these entries.
    param.fill_colors = diagramwindows::ReadEntries(FillColorGroup, [this, noFill](int row) {
        return noFill ? 0xFFFFFF : FillColorGroup.List->Colors(1, row);
    });
    param.sizes = diagramwindows::ReadEntries(SymbolSizeGroup, [this](int row) {
        return diagramwindows::SizeTextToHundredths(SymbolSizeGroup.List->Cells(1, row));
    });
    return true;
}

// The parameter is both input and output. Setup only reads it, so a cancelled dialog returns false
// with param unchanged.
bool RunSymbolBatchDialog(QWidget* owner, TSymbolBatchParam& param)
{
    TSymbolBatchDialog dialog(owner);
    dialog.Setup(param);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.GetResult(param);
}
