/*
 * Lets the user edit the curves of a grain size figure in two sheets, one for the sample curves
 * and one for the diagram's composite curves, and exports either kind as a table. FillSheet copies
 * the figure into the sheets while filling_ is set, which keeps the sheets' change handlers from
 * writing back. A user's edit goes the other way: the handler finds the curve or reference of the
 * row, stores the value, marks the document modified and redraws. Commands that open a dialog call
 * ApplySheet first and FillSheet afterwards, so the sheet's state reaches the figure before the
 * rows are rebuilt.
 */
#include "windows/diagram/Grainsizeadditioncurvedlg.h"

#include "diagram/Settinglists.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Quarncolorpick.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pelorumapplication.h"
#include "sheet/Quarntextsheet.h"
#include "values/Numformat.h"
#include "organize/Particlesizetest.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "values/Numeric.h"
#include "windows/diagram/Compositecurvedlg.h"
#include "windows/diagram/Diagramcolordialog.h"
#include "windows/diagram/Graphdatachoosedlg.h"
#include "windows/diagram/Pensymbolbatchdlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Holds the program's one window of this kind without owning it; the pointer turns null by itself
// when the window is destroyed.
QPointer<TGrainSizeAdditionCurveDialog>& slot()
{
    static QPointer<TGrainSizeAdditionCurveDialog> window;
    return window;
}

// The composite sheet's columns.
enum : int { kShownCol = 0, kTitleCol, kStyleCol, kColorCol, kWidthCol, kSymbolCol };
// The curve sheet's columns.
enum : int {
    // The values are positions in the headers and widths arrays of the constructor and in the grid
    // itself, so a new column means changing these, the column count of 8 and the handlers
    // together.
    kCurveShownCol = 0,
    kCurveSiteCol,
    kCurveDepthCol,
    kCurveNameCol,
    kCurveStyleCol,
    kCurveColorCol,
    kCurveWidthCol,
    kCurveSymbolCol
};

const QString kExportFilter = QStringLiteral("CSVファイル(*.csv)|*.csv|テキストファイル(*.txt)|*.txt");

// The sieve sizes of the curve export with the decimals each is written with.
struct TSieve {
    double size;
    int decimals;
};
// Kept from coarse to fine, because ExportCurves writes them downwards and lets the finer measured
// points follow. The 13 sizes fill rows 3 to 15 of the table. The last size, 0.075, is repeated as
// a literal in the test that picks those finer points, so the two have to change together.
constexpr TSieve kSieves[] = {{75, 0},   {53, 0},    {37.5, 1},  {26.5, 1},  {19, 0},    {9.5, 1},    {4.75, 2},
                              {2, 0},    {0.85, 3},  {0.425, 3}, {0.25, 3},  {0.106, 3}, {0.075, 3}};

// Marks the sheets as being filled while it lives.
class TFilling {
public:
    // The former value is put back rather than false, so a guard made inside the life of another
    // does not end the outer one's protection early.
    explicit TFilling(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~TFilling() { flag_ = before_; }
    TFilling(const TFilling&) = delete;
    TFilling& operator=(const TFilling&) = delete;

private:
    bool& flag_;
    bool before_;
};

// One chooser serves the whole program. It is empty until SetExportKindChooser is called, and an
// empty one keeps both exports from running.
TGrainSizeAdditionCurveDialog::TExportKindChooser& exportKindChooser()
{
    static TGrainSizeAdditionCurveDialog::TExportKindChooser chooser;
    return chooser;
}

QString itemOf(const std::shared_ptr<QStringList>& list, int index)
{
    // An index outside the list, or a missing list, gives an empty text, so a stored width or
    // style without an entry shows as a blank cell.
    return list && index >= 0 && index < list->size() ? list->at(index) : QString();
}

} // namespace

// The three lists are made once and serve both sheets, for the drop-down items as well as for the
// cell texts. ApplySheet turns a cell's text back into an index, so texts and items have to come
// from the same list.
TGrainSizeAdditionCurveDialog::TGrainSizeAdditionCurveDialog(QWidget* owner)
    : TFigureListWindow(owner, QStringLiteral("TGrainSizeAdditionCurveDialog"), QSize(1000, 520)),
      penStyles_(quarn::diagram::MakePenStyleList(true)), penWidths_(quarn::diagram::MakePenWidthList()),
      symbols_(quarn::diagram::MakeSymbolList(true))
{
    setWindowTitle(QStringLiteral("粒径加積曲線図"));

    CompositeLabel = new QLabel(QStringLiteral("合成粒径加積曲線"), MedPanel);
    CompositeCurveEditButton = new QPushButton(QStringLiteral("合成粒径加積曲線の編集"), MedPanel);
    CompositeCurveEditButton->setObjectName(QStringLiteral("CompositeCurveEditButton"));
    CompositeCurveEditButton->setAutoDefault(false);
    if (auto* med = qobject_cast<QBoxLayout*>(MedPanel->layout())) {
        med->insertWidget(0, CompositeLabel);
        med->addWidget(CompositeCurveEditButton);
    }
    SheetButtonPanel = new QWidget(SheetPanel);
    auto* buttons = new QHBoxLayout(SheetButtonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    ChooseButton = new QPushButton(QStringLiteral("絞り込み"), SheetButtonPanel);
    BatchSetupButton = new QPushButton(QStringLiteral("線・記号 一括設定"), SheetButtonPanel);
    ChooseButton->setAutoDefault(false);
    BatchSetupButton->setAutoDefault(false);
    buttons->addWidget(ChooseButton);
    buttons->addWidget(BatchSetupButton);
    buttons->addStretch();

    Sheet = new TAdvStringGrid(SheetPanel);
    Sheet->setObjectName(QStringLiteral("Sheet"));
    Sheet->SetFixedCols(0);
    Sheet->SetFixedRows(1);
    Sheet->SetColCount(8);
    // One header row and one blank row; FillCurveSheet sets the real count.
    Sheet->SetRowCount(2);
    Sheet->SetEditing(true);
    quarn::advstringgrid::SetStandardLook(Sheet, font());
    {
        const QStringList headers{QStringLiteral("☑"), QStringLiteral("地点・孔番"), QStringLiteral("深度"),
                                  QStringLiteral("データ名"), QStringLiteral("線種"), QStringLiteral("線色"),
                                  QStringLiteral("線幅"), QStringLiteral("記号")};
        const int widths[] = {28, 84, 84, 69, 58, 47, 59, 39};
        for (int c = 0; c < 8; ++c) {
            Sheet->SetCells(c, 0, headers[c]);
            Sheet->SetColWidths(c, widths[c]);
        }
    }
    quarn::colorpick::SetDiscreteColorPicker(Sheet);
    quarn::colorpick::FillColorPicker(Sheet);
    if (auto* sheetLayout = qobject_cast<QBoxLayout*>(SheetPanel->layout())) {
        // The curve sheet takes the frame's filler above the grey-display
        // check; the composite sheet goes below it.
        for (int i = sheetLayout->count() - 1; i >= 0; --i) {
            // The loop runs from the end because takeAt moves the later items down by one; going
            // forwards would skip the item after each spacer removed.
            if (sheetLayout->itemAt(i)->spacerItem())
                delete sheetLayout->takeAt(i);
        }
        // Positions 1 and 2 count the layout after its spacers are gone, which is why the removal
        // comes first.
        sheetLayout->insertWidget(1, SheetButtonPanel);
        sheetLayout->insertWidget(2, Sheet, 2);
    }
    SheetHelper.BindGridEvents(Sheet);
    // Site and depth fall to the default and get no editor: they are read from the curve's source
    // and have no handler that could store a change.
    Sheet->OnGetEditorType = [](QObject*, int c, int, TEditorType& editor) {
        switch (c) {
        case kCurveShownCol:
            editor = edCheckBox;
            break;
        case kCurveNameCol:
            editor = edNormal;
            break;
        case kCurveStyleCol:
        case kCurveWidthCol:
        case kCurveSymbolCol:
            editor = edComboList;
            break;
        case kCurveColorCol:
            editor = edColorPickerDropDown;
            break;
        default:
            editor = edNone;
            break;
        }
    };
    // The items are handed over when a cell's editor is asked for. The index that later reaches
    // SheetComboChange is a position in the list chosen here, so both places must tell the columns
    // apart in the same way.
    Sheet->OnGetEditorProp = [this](QObject*, int c, int) {
        if (c == kCurveStyleCol)
            quarn::advstringgrid::SetEditComboItems(Sheet, penStyles_);
        else if (c == kCurveWidthCol)
            quarn::advstringgrid::SetEditComboItems(Sheet, penWidths_);
        else if (c == kCurveSymbolCol)
            quarn::advstringgrid::SetEditComboItems(Sheet, symbols_);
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

    CompositeSheet = new TAdvStringGrid(SheetPanel);
    CompositeSheet->setObjectName(QStringLiteral("CompositeSheet"));
    CompositeSheet->SetColCount(6);
    CompositeSheet->SetRowCount(2);
    CompositeSheet->SetFixedCols(0);
    CompositeSheet->SetFixedRows(1);
    CompositeSheet->SetEditing(true);
    const QStringList headers{QStringLiteral("☑"), QStringLiteral("データ名"), QStringLiteral("線種"),
                              QStringLiteral("線色"), QStringLiteral("線幅"), QStringLiteral("記号")};
    const int widths[] = {31, 116, 58, 47, 59, 37};
    for (int c = 0; c < 6; ++c) {
        CompositeSheet->SetCells(c, 0, headers[c]);
        CompositeSheet->SetColWidths(c, widths[c]);
    }
    quarn::colorpick::SetDiscreteColorPicker(CompositeSheet);
    quarn::colorpick::FillColorPicker(CompositeSheet);
    if (auto* sheetLayout = qobject_cast<QBoxLayout*>(SheetPanel->layout()))
        sheetLayout->addWidget(CompositeSheet, 1);
    CompositeSheet->OnDblClickCell = [this](QObject*, int col, int row) {
        quarn::platform::runGuarded([&] { CompositeSheetDblClickCell(col, row); });
    };

    // The name of a composite curve belongs to the curve, not to the figure's reference:
    // FillCompositeSheet refreshes the reference and shows the name it then has. The column is
    // therefore not for typing.
    CompositeSheet->OnIsFixedCell = [](QObject*, int c, int, bool& fixed) { fixed = c == kTitleCol; };
    CompositeSheet->OnGetEditorType = [](QObject*, int c, int, TEditorType& editor) {
        switch (c) {
        case kStyleCol:
        case kWidthCol:
        case kSymbolCol:
            editor = edComboList;
            break;
        case kColorCol:
            editor = edColorPickerDropDown;
            break;
        default:
            editor = edNone;
            break;
        }
    };
    CompositeSheet->OnGetEditorProp = [this](QObject*, int c, int) {
        if (c == kStyleCol)
            quarn::advstringgrid::SetEditComboItems(CompositeSheet, penStyles_);
        else if (c == kWidthCol)
            quarn::advstringgrid::SetEditComboItems(CompositeSheet, penWidths_);
        else if (c == kSymbolCol)
            quarn::advstringgrid::SetEditComboItems(CompositeSheet, symbols_);
    };
    CompositeSheet->OnCheckBoxChange = [this](QObject*, int c, int r, bool state) {
        quarn::platform::runGuarded([this, c, r, state] {
            graph_::TCompositeCurveRefData* ref = CompositeRefOfRow(r);
            // A row without a reference, a change made while the sheet is filled and a state that
            // is already stored all end here, so none of them marks the document modified.
            if (filling_ || !ref || c != kShownCol || ref->IsShown() == state)
                return;
            ref->SetShown(state);
            CompositeChanged();
        });
    };
    CompositeSheet->OnComboChange = [this](QObject*, int c, int r, int index, const QString&) {
        quarn::platform::runGuarded([this, c, r, index] {
            graph_::TCompositeCurveRefData* ref = CompositeRefOfRow(r);
            if (filling_ || !ref || index < 0)
                return;
            if (c == kStyleCol) {
                // Style and symbol need a conversion from list position to stored value, while the
                // width is stored as the list position itself. In each case an equal value returns
                // early, so picking the same entry again neither marks nor redraws.
                const int style = quarn::diagram::ItemIndexToPenStyle(index);
                if (ref->pen.Style == style)
                    return;
                ref->pen.Style = style;
            } else if (c == kWidthCol) {
                if (ref->pen.Width == index)
                    return;
                ref->pen.Width = index;
            } else if (c == kSymbolCol) {
                const int32_t symbol = quarn::diagram::ItemIndexToSymbol(index);
                if (ref->symbol.GetValue() == symbol)
                    return;
                ref->symbol = symbol;
            } else {
                return;
            }
            CompositeChanged();
        });
    };
    CompositeSheet->OnColorSelected = [this](QObject*, int c, int r, int color) {
        quarn::platform::runGuarded([this, c, r, color] {
            graph_::TCompositeCurveRefData* ref = CompositeRefOfRow(r);
            if (filling_ || !ref || c != kColorCol || ref->pen.Color == color)
                return;
            ref->pen.Color = color;
            // The cell is painted here as well, because a colour chosen through the double click
            // dialog comes to this handler without having passed the cell's own picker.
            CompositeSheet->SetColors(kColorCol, r, color);
            CompositeChanged();
        });
    };

    mfExport = new QAction(QStringLiteral("粒径データをエクスポート(&E)"), this);
    // Decided once, when the window is made: a chooser set later does not enable the actions of a
    // window that already exists.
    mfExport->setEnabled(static_cast<bool>(exportKindChooser()));
    FileMenu->insertAction(mfPrint, mfExport);
    meChoose = new QAction(QStringLiteral("絞り込み(&H)"), this);
    EditMenu->insertAction(meAddGraph, meChoose);
    EditMenu->insertSeparator(meAddGraph);
    // The menu is created only if the base has not made one. Qt moves a menu that is already in
    // the bar when it is inserted again, so the next step puts it before Help in both cases.
    if (!SetupMenu)
        SetupMenu = menuBar()->addMenu(QStringLiteral("設定(&S)"));
    if (HelpMenu)
        menuBar()->insertMenu(HelpMenu->menuAction(), SetupMenu);
    msBatchSetup = SetupMenu->addAction(QStringLiteral("線・記号の一括設定(&B)"));
    // Turns a member function without arguments into a slot that runs it through runGuarded, so a
    // menu action and a button can share one handler.
    auto guarded = [this](void (TGrainSizeAdditionCurveDialog::*handler)()) {
        return [this, handler] { quarn::platform::runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(mfExport, &QAction::triggered, this, guarded(&TGrainSizeAdditionCurveDialog::mfExportClick));
    connect(meChoose, &QAction::triggered, this, guarded(&TGrainSizeAdditionCurveDialog::ChooseData));
    connect(ChooseButton, &QPushButton::clicked, this, guarded(&TGrainSizeAdditionCurveDialog::ChooseData));
    connect(msBatchSetup, &QAction::triggered, this,
            guarded(&TGrainSizeAdditionCurveDialog::BatchSetPensAndSymbols));
    connect(BatchSetupButton, &QPushButton::clicked, this,
            guarded(&TGrainSizeAdditionCurveDialog::BatchSetPensAndSymbols));

    mfExportComposite = new QAction(QStringLiteral("合成粒径加積曲線の粒径データをエクスポート(&C)"), this);
    mfExportComposite->setEnabled(static_cast<bool>(exportKindChooser()));
    // Both export actions are inserted directly before the print action, so this one lands between
    // the first export and printing.
    FileMenu->insertAction(mfPrint, mfExportComposite);
    connect(mfExportComposite, &QAction::triggered, this,
            [this] { quarn::platform::runGuarded([this] { mfExportCompositeClick(); }); });
    QMenu* composite = new QMenu(QStringLiteral("合成曲線(&C)"), this);
    // Placed before the setup menu; with a null action Qt would append the menu at the end of the
    // bar.
    menuBar()->insertMenu(SetupMenu ? SetupMenu->menuAction() : nullptr, composite);
    mcCompositeCurveEdit = composite->addAction(QStringLiteral("合成粒径加積曲線(&C)"));
    connect(mcCompositeCurveEdit, &QAction::triggered, this,
            [this] { quarn::platform::runGuarded([this] { EditCompositeCurves(); }); });
    connect(CompositeCurveEditButton, &QPushButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { EditCompositeCurves(); }); });
}

TGrainSizeAdditionCurveDialog::~TGrainSizeAdditionCurveDialog()
{
    // The sheets' events reach into this window: the sheets go first.
    delete CompositeSheet;
    // The pointers are cleared because ClearSheet and FillCurveSheet test them. Deleting a child
    // widget also takes it off its parent, so SheetPanel does not delete it a second time.
    CompositeSheet = nullptr;
    delete Sheet;
    Sheet = nullptr;
}

TGrainSizeAdditionCurveDialog* TGrainSizeAdditionCurveDialog::Instance()
{
    // A window that still exists but reports IsGone counts as absent, the same test that
    // ShowSingleDiagramWindow makes before it creates a new one.
    return slot() && !slot()->IsGone() ? slot().data() : nullptr;
}

// Rows follow the diagram's curves, not the figure's references, so the way from one to the other
// is the curve's id. Row 3 means curve index 2; if that curve has id 7, the reference whose src_id
// is 7 is returned wherever it stands. The header row, the blank row of an empty sheet and a curve
// the figure has no reference for give null.
graph_::TCompositeCurveRefData* TGrainSizeAdditionCurveDialog::CompositeRefOfRow(int row) const
{
    auto* figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(GetCurrentObject());
    graph_::TGrainSizeAdditionCurve* diagram = Graph();
    const int index = row - 1;
    if (!figure || !diagram || index < 0 || index >= diagram->GetCompositeCurveCount())
        return nullptr;
    const int32_t id = diagram->GetCompositeCurve(index)->GetId();
    for (int i = 0; i < figure->GetCompositeRefCount(); ++i)
        if (figure->GetCompositeRef(i)->src_id.GetId() == id)
            return figure->GetCompositeRef(i);
    return nullptr;
}

void TGrainSizeAdditionCurveDialog::CompositeChanged()
{
    MarkModified();
    DrawGraph();
}

// All changes to a sample curve's pen and symbol in this window go through here. The result tells
// whether anything differed, and callers mark the document modified on true alone. Returning early
// for an equal look also matters for the user flag: merely applying an untouched sheet must not
// turn a layer's look into one the user gave.
bool TGrainSizeAdditionCurveDialog::SetCurveLook(graph_::TLineData& curve, const quarn::TPenSet& pen, int32_t symbol)
{
    if (static_cast<const quarn::TPenSet&>(curve.pen) == pen && curve.symbol.GetValue() == symbol)
        return false;
    curve.pen = pen;
    curve.symbol = symbol;
    // A look the user gave survives the refresh at the next activation,
    // which otherwise puts the layer's look back.
    curve.user = true;
    return true;
}

// Here the row maps straight to the figure's own list: row 1 is curve 0. Null covers the header,
// the blank row of an empty figure and a current object of another class, so handlers need no
// range test of their own.
graph_::TLineData* TGrainSizeAdditionCurveDialog::CurveOfRow(int row) const
{
    auto* figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(GetCurrentObject());
    const int index = row - 1;
    if (!figure || index < 0 || index >= figure->GetDataCount())
        return nullptr;
    return figure->GetData(index);
}

void TGrainSizeAdditionCurveDialog::CurveChanged()
{
    MarkModified();
    DrawGraph();
}

void TGrainSizeAdditionCurveDialog::FillSheet()
{
    TFigureListWindow::FillSheet();
    if (!GetCurrentObject())
        return;
    // Set before the first cell is touched and held until both sheets are done. Without it a
    // change event raised by the filling could write half-filled cells back into the curves.
    TFilling filling(filling_);
    FillCurveSheet();
    FillCompositeSheet();
}

void TGrainSizeAdditionCurveDialog::FillCurveSheet()
{
    auto* figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(GetCurrentObject());
    if (!figure || !Sheet)
        return;
    // An open cell editor is closed before the rows change, since it belongs to a row that may
    // afterwards stand for another curve or be gone.
    Sheet->HideInplaceEdit();
    const int n = figure->GetDataCount();
    // A blank row stays below the header even without curves: 0 curves give 2 rows, with the sheet
    // disabled, and 3 curves give 4.
    Sheet->SetRowCount(1 + std::max(1, n));
    Sheet->setEnabled(n > 0);
    Sheet->ClearNormalCells();
    // Check boxes and colours are reset apart from the texts. Rows with curves get theirs again
    // below; the blank row of an empty figure is left with neither.
    for (int r = 1; r < Sheet->RowCount(); ++r) {
        Sheet->RemoveCheckBox(kCurveShownCol, r);
        Sheet->SetColors(kCurveColorCol, r, 0xFFFFFF);
    }
    for (int i = 0; i < n; ++i) {
        const int row = 1 + i;
        graph_::TLineData* curve = figure->GetData(i);
        const quarn::TPenSet pen = curve->pen;
        Sheet->AddCheckBox(kCurveShownCol, row, curve->enable.GetValue());
        Sheet->SetCells(kCurveSiteCol, row, curve->GetSiteName());
        Sheet->SetCells(kCurveDepthCol, row, curve->GetDepthRangeText());
        Sheet->SetCells(kCurveNameCol, row, curve->name.GetValue());
        Sheet->SetCells(kCurveStyleCol, row, itemOf(penStyles_, quarn::diagram::PenStyleToItemIndex(pen.Style)));
        Sheet->SetColors(kCurveColorCol, row, pen.Color);
        // The width is its own list position, so it needs no conversion. A width beyond the list
        // leaves the cell blank, which ApplySheet later reads as no change.
        Sheet->SetCells(kCurveWidthCol, row, itemOf(penWidths_, pen.Width));
        Sheet->SetCells(kCurveSymbolCol, row,
                        itemOf(symbols_, quarn::diagram::SymbolToItemIndex(curve->symbol.GetValue())));
    }
}

// Reads the figure's name and the curve rows back from the controls. The handlers have usually
// stored these values already; this pass picks up what has not come through an event before a
// dialog opens, the rows are refilled or the window closes. It neither redraws nor reads the
// composite sheet, whose handlers store directly.
void TGrainSizeAdditionCurveDialog::ApplySheet()
{
    auto* figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(GetCurrentObject());
    if (!figure)
        return;
    bool changed = false;
    const QString name = GraphNameEdit->text();
    if (figure->name.GetValue() != name) {
        figure->name = name;
        changed = true;
    }
    // Only rows that stand for curves are read.
    const int n = std::min(figure->GetDataCount(), Sheet->RowCount() - 1);
    for (int i = 0; i < n; ++i) {
        const int row = 1 + i;
        graph_::TLineData* curve = figure->GetData(i);
        bool state = curve->enable.GetValue();
        // A box counts when the grid reports its state and that state differs from the stored one;
        // otherwise the curve keeps its setting.
        if (Sheet->GetCheckBoxState(kCurveShownCol, row, state) && state != curve->enable.GetValue()) {
            curve->enable = state;
            changed = true;
        }
        quarn::TPenSet pen = curve->pen;
        const int style = Sheet->ComboIndex(kCurveStyleCol, row);
        pen.Style = style >= 0 ? quarn::diagram::ItemIndexToPenStyle(style) : 0;
        pen.Color = Sheet->Colors(kCurveColorCol, row);
        // A width text outside the list keeps the stored width.
        const int width = Sheet->ComboIndex(kCurveWidthCol, row);
        if (width >= 0)
            pen.Width = width;
        const int32_t symbol = quarn::diagram::ItemIndexToSymbol(Sheet->ComboIndex(kCurveSymbolCol, row));
        // Pen and symbol are gathered first and compared as a whole, so a row that was not touched
        // leaves the curve and its user flag alone.
        if (SetCurveLook(*curve, pen, symbol))
            changed = true;
    }
    if (changed)
        MarkModified();
}

void TGrainSizeAdditionCurveDialog::SheetCheckBoxChange(int col, int row, bool state)
{
    // An enable change bypasses SetCurveLook on purpose of effect: whether a curve is shown is no
    // part of its look, so the user flag stays as it is.
    graph_::TLineData* curve = CurveOfRow(row);
    if (filling_ || !curve || col != kCurveShownCol || curve->enable.GetValue() == state)
        return;
    curve->enable = state;
    CurveChanged();
}

void TGrainSizeAdditionCurveDialog::SheetComboChange(int col, int row, int itemIndex)
{
    graph_::TLineData* curve = CurveOfRow(row);
    // A negative index means that no list entry was picked, so there is nothing to convert or
    // store.
    if (filling_ || !curve || itemIndex < 0)
        return;
    // The change is made on a copy of the pen. SetCurveLook can then still compare it with the
    // stored one; editing the curve directly would make every comparison come out equal.
    quarn::TPenSet pen = curve->pen;
    int32_t symbol = curve->symbol.GetValue();
    if (col == kCurveStyleCol)
        pen.Style = quarn::diagram::ItemIndexToPenStyle(itemIndex);
    else if (col == kCurveWidthCol)
        pen.Width = itemIndex;
    else if (col == kCurveSymbolCol)
        symbol = quarn::diagram::ItemIndexToSymbol(itemIndex);
    else
        return;
    if (SetCurveLook(*curve, pen, symbol))
        CurveChanged();
}

void TGrainSizeAdditionCurveDialog::SheetColorSelected(int col, int row, int color)
{
    graph_::TLineData* curve = CurveOfRow(row);
    if (filling_ || !curve || col != kCurveColorCol)
        return;
    quarn::TPenSet pen = curve->pen;
    pen.Color = color;
    // Painted before the comparison, so the cell shows the chosen colour also when the call comes
    // from the double click dialog.
    Sheet->SetColors(kCurveColorCol, row, color);
    if (SetCurveLook(*curve, pen, curve->symbol.GetValue()))
        CurveChanged();
}

void TGrainSizeAdditionCurveDialog::SheetDblClickCell(int col, int row)
{
    if (col != kCurveColorCol || !CurveOfRow(row))
        return;
    // The dialog starts from the cell's colour and writes its choice to the local variable.
    // Cancelling leaves the curve alone; a confirmed colour takes the same way as one from the
    // cell's picker.
    int32_t color = Sheet->Colors(col, row);
    if (!diagramwindows::RunPenColorDialog(this, color))
        return;
    SheetColorSelected(col, row, color);
}

void TGrainSizeAdditionCurveDialog::CompositeSheetDblClickCell(int col, int row)
{
    if (col != kColorCol || !CompositeRefOfRow(row))
        return;
    int32_t color = CompositeSheet->Colors(col, row);
    // The storing code for composite colours lives in the sheet's OnColorSelected handler, so the
    // dialog's result is passed to it. The handler is tested first because calling an unset one
    // would fail.
    if (!diagramwindows::RunPenColorDialog(this, color) || !CompositeSheet->OnColorSelected)
        return;
    CompositeSheet->OnColorSelected(CompositeSheet, col, row, color);
}

void TGrainSizeAdditionCurveDialog::SheetCellValidate(int col, int row, QString& value, bool&)
{
    graph_::TLineData* curve = CurveOfRow(row);
    // An unchanged name ends here, so leaving the cell without editing does not mark the document
    // modified.
    if (filling_ || !curve || col != kCurveNameCol || curve->name.GetValue() == value)
        return;
    curve->name = value;
    CurveChanged();
}

void TGrainSizeAdditionCurveDialog::ChooseData()
{
    if (!GetCurrentObject())
        return;
    // The refill below rebuilds the rows from the figure, so what the sheet holds has to be stored
    // first. A cancelled dialog returns with these edits kept.
    ApplySheet();
    if (!RunGraphDataChooseDialog(this, GetCurrentObject()))
        return;
    MarkModified();
    FillSheet();
    DrawGraph();
}

// Gives curves the pen and symbol chosen for their site and layer. The rows of the particle size
// test lead: each is matched to a curve by its source id, and site and layer are taken from the
// row. Curves without a source, or whose source is not in the test, keep their look.
void TGrainSizeAdditionCurveDialog::BatchSetPensAndSymbols()
{
    auto* figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(GetCurrentObject());
    if (!figure)
        return;
    ApplySheet();
    TPenSymbolBatchParam param;
    if (!RunPenSymbolBatchDialog(this, param))
        return;
    organize::TParticleSizeTest* test = graph_::TGrainSizeAdditionCurveParamAdapter::FindTest();
    if (!test)
        return;
    bool changed = false;
    for (int r = 0; r < test->GetDataCount(); ++r) {
        organize::TBasicData* row = test->GetData(r);
        if (!row)
            continue;
        graph_::TLineData* curve = nullptr;
        // The loop ends at the first match. A test row without a curve in this figure is passed
        // over.
        for (int i = 0; i < figure->GetDataCount() && !curve; ++i) {
            if (figure->GetData(i)->src_id.IsSet() && figure->GetData(i)->GetSrcId() == row->GetId())
                curve = figure->GetData(i);
        }
        if (!curve)
            continue;
        TSite* site = row->GetSite();
        TLayer* layer = row->GetLayer();
        // NoValueInt stands for a missing site or layer in the look-up, so a row lacking either
        // still asks for a look.
        const int32_t siteId = site ? site->GetId() : quarn::NoValueInt;
        const int32_t layerId = layer ? layer->GetId() : quarn::NoValueInt;
        // A curve whose look really changes is also flagged as the user's, so the batch result
        // outlasts the next refresh.
        if (SetCurveLook(*curve, param.GetPen(siteId, layerId), param.GetSymbol(siteId, layerId)))
            changed = true;
    }
    if (changed)
        MarkModified();
    FillSheet();
    DrawGraph();
}

void TGrainSizeAdditionCurveDialog::mfExportClick()
{
    if (!GetCurrentObject() || !exportKindChooser())
        return;
    QString path;
    if (!quarn::platform::messageService().askSaveFileName(QStringLiteral("粒径データをエクスポート"), kExportFilter,
                                                           QStringLiteral("csv"), path))
        return;
    // The kind is asked after the path, and cancelling either question ends the export before a
    // file is written.
    int kind = 0;
    if (!exportKindChooser()(this, kind))
        return;
    ExportCurves(path, kind);
}

// Writes two columns for each curve, size and percent, beside a label column. Kind 0 takes the
// curves that are shown, other kinds take all; kind 2 also makes the table one row longer. False
// means that there was no figure or that saving failed.
bool TGrainSizeAdditionCurveDialog::ExportCurves(const QString& path, int kind)
{
    auto* figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(GetCurrentObject());
    if (!figure)
        return false;
    std::vector<graph_::TLineData*> taken;
    for (int i = 0; i < figure->GetDataCount(); ++i) {
        graph_::TLineData* curve = figure->GetData(i);
        if (kind != 0 || curve->enable.GetValue())
            taken.push_back(curve);
    }
    const int n = static_cast<int>(taken.size());
    const int rows = kind == 2 ? 32 : 31;
    quarn::TTextSheet sheet;
    // Two curves give 5 columns: 0 for the labels, 1 and 2 for the first curve, 3 and 4 for the
    // second. The name and depth cells are merged over a curve's pair.
    sheet.Resize(2 * n + 1, rows);
    sheet.SetCellText(0, 0, QStringLiteral("試料番号"));
    sheet.SetCellText(0, 1, QStringLiteral("深度"));
    for (int k = 0; k < n; ++k) {
        const int c = 2 * k + 1;
        graph_::TLineData* curve = taken[static_cast<size_t>(k)];
        sheet.SetCellText(c, 0, curve->GetSampleName());
        sheet.MergeCells(c, 0, 2, 1);
        sheet.SetCellText(c, 1, curve->GetDepthRangeText());
        sheet.MergeCells(c, 1, 2, 1);
        sheet.SetCellText(c, 2, QStringLiteral("粒径(mm)"));
        sheet.SetCellText(c + 1, 2, QStringLiteral("通過百分率(%)"));
        auto* row = dynamic_cast<organize::TParticleSizeData*>(curve->GetSourceObject());
        // A curve without a particle size row keeps its two columns with headings and no values,
        // so the columns of the following curves do not shift.
        if (!row)
            continue;
        const quarn::TValiant maxValue = row->GetValue(organize::TParticleSizeTest::kMaxSize);
        // An unrecorded largest grain becomes NoValueDouble, which switches off the test for
        // sieves above it.
        const double maxSize = maxValue.IsEmpty() ? quarn::NoValueDouble : maxValue.ToDouble();
        int line = 3;
        for (const TSieve& sieve : kSieves) {
            sheet.SetCellText(c, line, quarn::FormatFloatDecimals(sieve.size, sieve.decimals, false));
            const double percent = row->InterpolateCurve(sieve.size);
            // Above the sample's largest grain the curve is full by rule,
            // not by a measurement: the cell stays empty.
            const bool beyondMax = percent == 100.0 && !quarn::IsNoValueDouble(maxSize) && maxSize < sieve.size;
            // With a largest grain of 19 mm, the sieves from 75 to 26.5 get a size but no percent
            // when the curve reads 100 there. At 19 itself the comparison is strict, so 100.0 is
            // written.
            if (!quarn::IsNoValueDouble(percent) && !beyondMax)
                sheet.SetCellText(c + 1, line, quarn::FormatFloatDecimals(percent, 1, false));
            ++line;
        }
        // The points finer than the last sieve, coarsest first so that the
        // column keeps falling; the table's end drops the finest.
        for (int p = row->GetParticleCount() - 1; p >= 0 && line < rows; --p) {
            const organize::TParticle* point = row->GetParticle(p);
            // A point at 0.075 itself is left out, since the last sieve row already stands for it;
            // the epsilon keeps a rounding difference from listing it twice. After the sieves the
            // next row is 16, so 15 finer points fit into 31 rows and 16 into 32.
            if (!point || !(0.075 - point->size.GetValue() > quarn::DoubleEpsilon()))
                continue;
            sheet.SetCellText(c, line, quarn::FormatFloatDecimals(point->size.GetValue(), -1, true));
            sheet.SetCellText(c + 1, line, quarn::FormatFloatDecimals(point->percent.GetValue(), 1, false));
            // Counted up only for a point that was written, so skipped ones leave no blank row.
            ++line;
        }
    }
    // The format follows the name the user gave, whatever its case: "a.CSV" gives 1, while "a.txt"
    // or a name without a suffix gives 0.
    const int format = QFileInfo(path).suffix().toLower() == QLatin1String("csv") ? 1 : 0;
    // A failed write would otherwise pass for a written file.
    if (!sheet.SaveToFile(path, format)) {
        quarn::platform::messageService().showMessage(QStringLiteral("保存に失敗しました"));
        return false;
    }
    return true;
}

void TGrainSizeAdditionCurveDialog::closeEvent(QCloseEvent* event)
{
    // The sheet is applied before the base handles the closing, while the current figure and the
    // controls are still there to read.
    quarn::platform::runGuarded([this] { ApplySheet(); });
    TFigureListWindow::closeEvent(event);
}

void TGrainSizeAdditionCurveDialog::ClearSheet()
{
    TFigureListWindow::ClearSheet();
    // The guard covers both sheets and also ends properly at the early return below.
    TFilling filling(filling_);
    if (Sheet) {
        Sheet->HideInplaceEdit();
        // Down to the header and one blank row, the same shape FillCurveSheet gives a figure
        // without curves.
        Sheet->SetRowCount(2);
        Sheet->ClearNormalCells();
        Sheet->RemoveCheckBox(kCurveShownCol, 1);
        Sheet->SetColors(kCurveColorCol, 1, 0xFFFFFF);
        Sheet->setEnabled(false);
    }
    if (!CompositeSheet)
        return;
    CompositeSheet->SetRowCount(2);
    CompositeSheet->ClearNormalRows(1, 1);
    CompositeSheet->RemoveCheckBox(kShownCol, 1);
    CompositeSheet->SetColors(kColorCol, 1, 0xFFFFFF);
    CompositeSheet->setEnabled(false);
}

// Works in two passes. The first writes one row for each composite curve of the diagram, using the
// figure's reference where there is one. The second runs when references and curves no longer
// correspond, and rebuilds the figure's list so that the handlers find a reference for each row.
void TGrainSizeAdditionCurveDialog::FillCompositeSheet()
{
    auto* figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(GetCurrentObject());
    graph_::TGrainSizeAdditionCurve* diagram = Graph();
    if (!figure || !diagram)
        return;
    const int count = diagram->GetCompositeCurveCount();
    CompositeSheet->SetRowCount(std::max(1, count) + 1);
    CompositeSheet->ClearNormalRows(1, std::max(1, count));
    CompositeSheet->setEnabled(count > 0);
    if (count == 0) {
        CompositeSheet->RemoveCheckBox(kShownCol, 1);
        CompositeSheet->SetColors(kColorCol, 1, 0xFFFFFF);
    }
    bool allFound = true;
    for (int i = 0; i < count; ++i) {
        graph_::TCompositeCurveData* curve = diagram->GetCompositeCurve(i);
        const int row = i + 1;
        graph_::TCompositeCurveRefData* ref = CompositeRefOfRow(row);
        QString title = curve->composite_curve_title.GetValue();
        // A curve the figure has no reference for yet is shown with these defaults, unchecked and
        // with symbol 1. The new reference made below gets the same symbol and shown state.
        quarn::TPenSet pen(4, 255, quarn::TPenSet::StyleSolid);
        int32_t symbol = 1;
        bool shown = false;
        if (ref) {
            // Refreshed before its fields are read, because the curve may have been changed in the
            // composite curve dialog since the last filling.
            ref->RefreshFromCompositeCurve();
            title = ref->name.GetValue();
            pen = ref->pen.GetPen();
            symbol = ref->symbol.GetValue();
            shown = ref->IsShown();
        } else {
            allFound = false;
        }
        CompositeSheet->AddCheckBox(kShownCol, row, shown);
        CompositeSheet->SetCells(kTitleCol, row, title);
        CompositeSheet->SetCells(kStyleCol, row, itemOf(penStyles_, quarn::diagram::PenStyleToItemIndex(pen.Style)));
        CompositeSheet->SetColors(kColorCol, row, pen.Color);
        CompositeSheet->SetCells(kWidthCol, row, itemOf(penWidths_, pen.Width));
        CompositeSheet->SetCells(kSymbolCol, row, itemOf(symbols_, quarn::diagram::SymbolToItemIndex(symbol)));
    }
    // Both tests are needed. A new curve is noticed by its missing reference; a deleted one by the
    // count: with 3 references and 2 curves left all rows find theirs, yet one reference is
    // surplus.
    if (allFound && figure->GetCompositeRefCount() == count)
        return;
    // The references in the diagram's order: each curve keeps its own (a
    // copy), a new curve gets a new one, a deleted curve's goes.
    std::vector<std::shared_ptr<graph_::TCompositeCurveRefData>> refs;
    // The new list is completed before the old one is cleared, since CompositeRefOfRow searches
    // the figure's present references. Copying keeps the pen, symbol and shown state the user set.
    for (int i = 0; i < count; ++i) {
        graph_::TCompositeCurveData* curve = diagram->GetCompositeCurve(i);
        if (graph_::TCompositeCurveRefData* old = CompositeRefOfRow(i + 1)) {
            refs.push_back(std::make_shared<graph_::TCompositeCurveRefData>(*old));
        } else {
            auto ref = std::make_shared<graph_::TCompositeCurveRefData>();
            // The curve is set before the refresh, which reads from it.
            ref->SetCompositeCurve(curve);
            ref->symbol = 1;
            ref->SetShown(false);
            ref->RefreshFromCompositeCurve();
            refs.push_back(ref);
        }
    }
    figure->ClearCompositeRefs();
    for (auto& ref : refs)
        figure->AddCompositeRef(ref);
}

void TGrainSizeAdditionCurveDialog::EditCompositeCurves()
{
    if (!GetCurrentObject() || !Graph())
        return;
    // Stored first because FillSheet rebuilds the rows from the figure after the dialog.
    ApplySheet();
    RunCompositeCurveDialog(this, Graph());
    // Closed by its button or not, the curves are as the dialog left them.
    FillSheet();
    DrawGraph();
}

// Has to be called before the window is made for the export actions to be enabled, as the
// constructor looks at the chooser once.
void TGrainSizeAdditionCurveDialog::SetExportKindChooser(TExportKindChooser chooser)
{
    exportKindChooser() = std::move(chooser);
}

void TGrainSizeAdditionCurveDialog::mfExportCompositeClick()
{
    if (!GetCurrentObject() || !exportKindChooser())
        return;
    QString path;
    if (!quarn::platform::messageService().askSaveFileName(
            QStringLiteral("合成粒径加積曲線の粒径データをエクスポート"),
            QStringLiteral("CSVファイル(*.csv)|*.csv|テキストファイル(*.txt)|*.txt"), QStringLiteral("csv"), path))
        return;
    int kind = 0;
    if (!exportKindChooser()(this, kind))
        return;
    ExportCompositeCurves(path, kind);
}

// Writes the figure's composite references in the same two-column layout as ExportCurves, but from
// their own points instead of at fixed sieve sizes, and without a depth row. Kind 0 again takes
// the shown ones, other kinds all. The points are not refreshed here, so they are those of the
// last refresh, such as the one in FillCompositeSheet.
bool TGrainSizeAdditionCurveDialog::ExportCompositeCurves(const QString& path, int kind)
{
    auto* figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(GetCurrentObject());
    if (!figure)
        return false;
    std::vector<graph_::TCompositeCurveRefData*> taken;
    for (int i = 0; i < figure->GetCompositeRefCount(); ++i) {
        graph_::TCompositeCurveRefData* ref = figure->GetCompositeRef(i);
        if (kind != 0 || ref->IsShown())
            taken.push_back(ref);
    }
    const int n = static_cast<int>(taken.size());
    quarn::TTextSheet sheet;
    sheet.Resize(2 * n + 1, kind == 2 ? 32 : 31);
    sheet.SetCellText(0, 0, QStringLiteral("試料番号"));
    for (int k = 0; k < n; ++k) {
        const int c = 2 * k + 1;
        graph_::TCompositeCurveRefData* ref = taken[static_cast<size_t>(k)];
        sheet.SetCellText(c, 0, ref->name.GetValue());
        sheet.MergeCells(c, 0, 2, 1);
        sheet.SetCellText(c, 1, QStringLiteral("粒径(mm)"));
        sheet.SetCellText(c + 1, 1, QStringLiteral("通過百分率(%)"));
        // The points as the reference last read them, by increasing size;
        // rows past the table's end are dropped by the sheet.
        for (size_t p = 0; p < ref->points.size(); ++p) {
            // Name and headings take rows 0 and 1, so 31 rows hold 29 points and 32 rows hold 30.
            const int row = 2 + static_cast<int>(p);
            sheet.SetCellText(c, row, quarn::FormatFloatDecimals(ref->points[p].first, -1, true));
            sheet.SetCellText(c + 1, row, quarn::FormatFloatDecimals(ref->points[p].second, 1, false));
        }
    }
    const int format = QFileInfo(path).suffix().toLower() == QLatin1String("csv") ? 1 : 0;
    // A failed write would otherwise pass for a written file.
    if (!sheet.SaveToFile(path, format)) {
        quarn::platform::messageService().showMessage(QStringLiteral("保存に失敗しました"));
        return false;
    }
    return true;
}

bool ShowGrainSizeAdditionCurveWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    // The slot is passed by reference, so the window made here is the one Instance() finds
    // afterwards.
    return ShowSingleDiagramWindow<TGrainSizeAdditionCurveDialog, graph_::TGrainSizeAdditionCurve>(slot(), owner,
                                                                                                   diagram);
}
