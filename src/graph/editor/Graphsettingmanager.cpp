/*
 * Connects a list of row definitions with a grid and the graph they configure. The Add methods
 * append definitions, RefreshSheet() writes them to the grid, and the handlers installed by
 * SetGrid() translate a grid row back to its definition through ItemAt(). Input that changes a
 * setting ends in Changed(), which informs the change handler and then the header and button rows.
 * Fitting the graph to the preview image ends there too. The position in items_ plus the number of
 * fixed rows is the grid row, so list and grid must be kept in step by a refresh after rows are
 * added.
 */
#include "graph/editor/Graphsettingmanager.h"

#include "draw/Quarndrawbase.h"
#include "draw/Quarngdiutil.h"
#include "foundation/Param.h"
#include "graph/Basicgraph.h"
#include "grid/Advstringgrid.h"

#include <QColor>
#include <QColorDialog>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace quarn::graph {

TColorDialogIF::~TColorDialogIF() = default;

// Shows Qt's modal colour dialog, starting from the current colour. The colour changes only if the
// user confirms.
bool TQtColorDialog::Execute()
{
    // Takes the packed value apart with red in the lowest byte: 0x008000 gives red 0, green 128
    // and blue 0. The return value is packed in the same order below.
    const QColor initial(color_ & 0xFF, (color_ >> 8) & 0xFF, (color_ >> 16) & 0xFF);
    const QColor picked = QColorDialog::getColor(initial, parent_);
    // QColorDialog returns an invalid colour when it is cancelled; color_ then keeps its old
    // value.
    if (!picked.isValid())
        return false;
    color_ = picked.red() | (picked.green() << 8) | (picked.blue() << 16);
    return true;
}

namespace {

// Equals 0xC0C0C0, a grey with 192 in each channel, so the order of the bytes does not matter.
constexpr int32_t clSilver = 12632256;

// The grid formats numbers printf-style; the sheet's patterns are "0" and
// "0." followed by zeros.
QString gridFormatOf(const QString& pattern)
{
    // Counts the characters after the point: "0.000" gives 3 and so "%.3f". "0" has no point and
    // gives "%.0f", and so does "0." with nothing after the point.
    const qsizetype point = pattern.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    return QStringLiteral("%.%1f").arg(decimals);
}

// Default source of the device size. Millimetres are multiplied by 100, so model units are
// hundredths of a millimetre.
bool referenceDeviceSize(double& horzSize, double& horzPixels, double& vertSize, double& vertPixels)
{
    const quarn::gdiutil::TReferenceDevice device = quarn::gdiutil::GetDesktopDC();
    horzSize = device.widthMm * 100.0;
    horzPixels = device.widthPixels;
    vertSize = device.heightMm * 100.0;
    vertPixels = device.heightPixels;
    return true;
}

} // namespace

TBasicGraphSettingManager::TBasicGraphSettingManager() : deviceSize_(referenceDeviceSize) {}

// The handlers capture this, so every one that SetGrid() installs has to be cleared here. A
// handler added there needs a line in this list as well.
TBasicGraphSettingManager::~TBasicGraphSettingManager()
{
    // The grid may outlive the sheet: its events must not reach it any more.
    if (grid_) {
        grid_->OnKeyDown = nullptr;
        grid_->OnMouseMove = nullptr;
        grid_->OnMouseUp = nullptr;
        grid_->OnClickCell = nullptr;
        grid_->OnDblClickCell = nullptr;
        grid_->OnButtonClick = nullptr;
        grid_->OnEnter = nullptr;
        grid_->OnExit = nullptr;
        grid_->OnGetAlignment = nullptr;
        grid_->OnGetCellColor = nullptr;
        grid_->OnGetEditorProp = nullptr;
        grid_->OnGetEditorType = nullptr;
        grid_->OnIsFixedCell = nullptr;
        grid_->OnGetFloatFormat = nullptr;
        grid_->OnGridHint = nullptr;
        grid_->OnSelectCell = nullptr;
        grid_->OnComboChange = nullptr;
        grid_->OnCellValidate = nullptr;
        grid_->OnColorSelected = nullptr;
        grid_->OnDrawCell = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Set-up

void TBasicGraphSettingManager::SetGrid(TAdvStringGrid* grid)
{
    // The grid must be fully set up first: its fixed rows and columns and colorSelectionStyle are
    // read once here, and a later change to them has no effect until SetGrid() is called again.
    grid_ = grid;
    if (!grid)
        return;
    fixedCols_ = grid->FixedCols();
    // ItemAt() and RefreshSheet() use this stored number as the offset between grid rows and list
    // positions.
    fixedRows_ = grid->FixedRows();
    // The grid has no list style: it and any unknown style give the discrete
    // palette.
    switch (colorSelectionStyle) {
    case 2:
        grid->ColorPickerDropDown.ColorSelectionStyle = csColorCube;
        break;
    case 3:
        grid->ColorPickerDropDown.ColorSelectionStyle = csSpectrum;
        break;
    default:
        grid->ColorPickerDropDown.ColorSelectionStyle = csDiscrete;
        break;
    }
    grid->OnKeyDown = [this](QObject* s, int& key, Qt::KeyboardModifiers m) { SheetKeyDown(s, key, m); };
    grid->OnMouseMove = [this](QObject* s, Qt::KeyboardModifiers m, int x, int y) { SheetMouseMove(s, m, x, y); };
    grid->OnMouseUp = [this](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        SheetMouseUp(s, b, m, x, y);
    };
    grid->OnClickCell = [this](QObject* s, int c, int r) { SheetClickCell(s, c, r); };
    grid->OnDblClickCell = [this](QObject* s, int c, int r) { SheetDblClickCell(s, c, r); };
    grid->OnButtonClick = [this](QObject* s, int c, int r) { SheetButtonClick(s, c, r); };
    grid->OnEnter = [this](QObject* s) { SheetEnter(s); };
    grid->OnExit = [this](QObject* s) { SheetExit(s); };
    // This event delivers the row before the column, unlike the others here, so the two are
    // swapped for the handler.
    grid->OnGetAlignment = [this](QObject* s, int r, int c, TAlignment& h, TVAlignment& v) {
        SheetGetAlignment(s, c, r, h, v);
    };
    grid->OnGetCellColor = [this](QObject* s, int c, int r, int state, int& brush, int& font) {
        SheetGetCellColor(s, c, r, state, brush, font);
    };
    grid->OnGetEditorProp = [this](QObject* s, int c, int r) { SheetGetEditorProp(s, c, r); };
    grid->OnGetEditorType = [this](QObject* s, int c, int r, TEditorType& e) { SheetGetEditorType(s, c, r, e); };
    grid->OnIsFixedCell = [this](QObject* s, int c, int r, bool& f) { SheetIsFixedCell(s, c, r, f); };
    // The handler answers with a pattern such as "0.00". It is converted to printf form only if
    // the cell counts as a number, as the format is otherwise not set by the handler.
    grid->OnGetFloatFormat = [this](QObject* s, int c, int r, bool& isFloat, QString& format) {
        SheetGetFloatFormat(s, c, r, isFloat, format);
        if (isFloat)
            format = gridFormatOf(format);
    };
    grid->OnGridHint = [this](QObject* s, int c, int r, QString& h) { SheetGridHint(s, c, r, h); };
    grid->OnSelectCell = [this](QObject* s, int c, int r, bool& can) { SheetSelectCell(s, c, r, can); };
    grid->OnComboChange = [this](QObject* s, int c, int r, int i, const QString& sel) {
        SheetComboChange(s, c, r, i, sel);
    };
    grid->OnCellValidate = [this](QObject* s, int c, int r, QString& v, bool& ok) {
        SheetCellValidate(s, c, r, v, ok);
    };
    grid->OnColorSelected = [this](QObject* s, int c, int r, int color) { SheetColorSelected(s, c, r, color); };
    grid->OnDrawCell = [this](QObject* s, int c, int r, QPainter* p, const QRect& rect) {
        SheetDrawCell(s, c, r, p, rect);
    };
}

// A fit needs a graph as well. If none is attached yet, FitGraphToImage() does nothing, and
// AttachGraph() can do the fit later.
void TBasicGraphSettingManager::SetViewImage(QLabel* image, bool fit)
{
    viewImage_ = image;
    if (fit)
        FitGraphToImage();
}

// The control starts hidden. Selecting a cell hides it again if it is visible.
void TBasicGraphSettingManager::SetShapeControl(QWidget* shape)
{
    shape_ = shape;
    if (shape_)
        shape_->hide();
}

void TBasicGraphSettingManager::SetColorDialog(TColorDialogIF* dialog)
{
    colorDialog_ = dialog;
}

void TBasicGraphSettingManager::SetChangeHandler(TChangeHandler handler)
{
    changeHandler_ = std::move(handler);
}

// An empty function restores the default, so PixelsToModel() normally has something to call.
void TBasicGraphSettingManager::SetDeviceSizeFunc(TDeviceSizeFunc func)
{
    deviceSize_ = func ? std::move(func) : TDeviceSizeFunc(referenceDeviceSize);
}

// Rows registered before this call get the new graph here; rows added later get it in
// RegisterItem().
bool TBasicGraphSettingManager::AttachGraph(TBasicGraph* graph, bool fit)
{
    graph_ = graph;
    // Must come before the fit, because the fit calls Changed(), and rows that react there should
    // already see the new graph.
    for (const TItemPtr& item : items_)
        item->graph = graph;
    if (fit)
        FitGraphToImage();
    // Comes last so that the sheet shows the values as they are after the fit.
    return RefreshSheet();
}

bool TBasicGraphSettingManager::Refresh()
{
    return RefreshSheet();
}

void TBasicGraphSettingManager::Detach()
{
    graph_ = nullptr;
    grid_ = nullptr;
    viewImage_ = nullptr;
    if (shape_)
        shape_->hide();
    shape_ = nullptr;
    colorDialog_ = nullptr;
    changeHandler_ = nullptr;
}

// ---------------------------------------------------------------------------
// Rows

QString TBasicGraphSettingManager::IndentCaption(int level, const QString& caption)
{
    // Two blanks per level, at most 12: level 3 gives 6 blanks, level 6 and above give 12, and a
    // negative level gives none.
    const int blanks = std::clamp(2 * level, 0, 12);
    return QString(blanks, u' ') + caption;
}

// Appends without looking for duplicates and without touching the grid. The new row appears only
// after a refresh. A null item is ignored.
void TBasicGraphSettingManager::RegisterItem(const TItemPtr& item)
{
    if (!item)
        return;
    item->graph = graph_;
    items_.push_back(item);
}

// Compares addresses, not names, so rows with the same name remain distinct. Returns a null
// pointer if the item is not in the list.
TItemPtr TBasicGraphSettingManager::FindItem(const TBasicItemDefine* item) const
{
    for (const TItemPtr& entry : items_) {
        if (entry.get() == item)
            return entry;
    }
    return nullptr;
}

// Maps a grid row to its definition. With one fixed row, grid row 3 is items_[2]. Fixed rows, rows
// past the end and the blank row of an empty sheet give null, so the handlers have to check the
// result. The pointer stays owned by the list.
TBasicItemDefine* TBasicGraphSettingManager::ItemAt(int row) const
{
    if (!grid_ || row < fixedRows_ || row >= grid_->RowCount())
        return nullptr;
    const size_t index = size_t(row - fixedRows_);
    return index < items_.size() ? items_[index].get() : nullptr;
}

// The plain caption becomes the row's name and the indented one is displayed; the other Add
// methods do the same. The returned pointer can be dropped because the list already holds the row.
void TBasicGraphSettingManager::AddNode(int level, const QString& caption, TColor rowColor)
{
    MakeNodeDefine(this, caption, IndentCaption(level, caption), QString(), rowColor, true);
}

void TBasicGraphSettingManager::AddListItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                            std::shared_ptr<TBasicSelItemIo> io, bool allowEmpty)
{
    MakeListDefine(this, caption, IndentCaption(level, caption), hint, rowColor, std::move(io), allowEmpty, false);
}

// The choice list may be null, in which case the row is created with an empty one.
void TBasicGraphSettingManager::AddListItemByFunc(int level, const QString& caption, const QString& hint,
                                                  TColor rowColor, TIntGetter getter, TIntSetter setter,
                                                  const TItemList& choices, bool allowEmpty)
{
    MakeListDefine(this, caption, IndentCaption(level, caption), hint, rowColor, std::move(getter), std::move(setter),
                   choices ? *choices : QStringList(), allowEmpty, false);
}

void TBasicGraphSettingManager::AddBoolItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                            quarn::param::TParam<bool>& param, const TItemList& choices)
{
    MakeBoolDefine(this, caption, IndentCaption(level, caption), hint, rowColor, MakeTrueFalseSelItemIo(param, choices),
                   false);
}

void TBasicGraphSettingManager::AddBoolIoItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                              std::shared_ptr<TBasicSelItemIo> io)
{
    MakeBoolDefine(this, caption, IndentCaption(level, caption), hint, rowColor, std::move(io), false);
}

void TBasicGraphSettingManager::AddBoolItemByFunc(int level, const QString& caption, const QString& hint,
                                                  TColor rowColor, TBoolGetter getter, TBoolSetter setter,
                                                  const TItemList& choices)
{
    MakeBoolDefine(this, caption, IndentCaption(level, caption), hint, rowColor, std::move(getter), std::move(setter),
                   choices ? *choices : QStringList(), false);
}

void TBasicGraphSettingManager::AddIntItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                           quarn::param::TParam<int32_t>& param, int32_t defaultValue, int32_t minimum,
                                           int32_t maximum)
{
    // The row works directly on the storage inside the parameter, so the parameter object must
    // outlive the row and must not move. The same holds for the real and text rows below.
    MakeIntDefine(this, caption, IndentCaption(level, caption), hint, rowColor, param.ValueAddress(), defaultValue,
                  minimum, maximum, false);
}

void TBasicGraphSettingManager::AddDepthItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                             TDepth* depth, int32_t defaultRaw, int32_t minimumRaw, int32_t maximumRaw)
{
    MakeDepthDefine(this, caption, IndentCaption(level, caption), hint, rowColor, depth, defaultRaw, minimumRaw,
                    maximumRaw, false);
}

void TBasicGraphSettingManager::AddFloatItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                             quarn::param::TFloatParam& param, double defaultValue, double minimum,
                                             double maximum)
{
    MakeFloatDefine(this, caption, IndentCaption(level, caption), hint, rowColor, param.ValueAddress(), defaultValue,
                    minimum, maximum, false);
}

void TBasicGraphSettingManager::AddFloatIoItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                               std::shared_ptr<TBasicFloatIo> io)
{
    MakeFloatDefine(this, caption, IndentCaption(level, caption), hint, rowColor, std::move(io), false);
}

void TBasicGraphSettingManager::AddFixFloatItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                                TFixFloatGetter getter, TFixFloatSetter setter, uint16_t decimals,
                                                int32_t startRaw)
{
    MakeFixFloatDefine(this, caption, IndentCaption(level, caption), hint, rowColor, std::move(getter),
                       std::move(setter), decimals, startRaw, false);
}

void TBasicGraphSettingManager::AddFixFloatIoItem(int level, const QString& caption, const QString& hint,
                                                  TColor rowColor, std::shared_ptr<TBasicFixFloatIo> io)
{
    MakeFixFloatDefine(this, caption, IndentCaption(level, caption), hint, rowColor, std::move(io), false);
}

void TBasicGraphSettingManager::AddTextItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                            quarn::param::TParam<QString>& param, bool textOption)
{
    MakeTextDefine(this, caption, IndentCaption(level, caption), hint, rowColor, param.ValueAddress(), textOption,
                   false);
}

// An empty name list is allowed and makes the row use the default colour names. The list is
// copied, but the colour variable is bound by address.
void TBasicGraphSettingManager::AddColorItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                             TColor* color, const TColorNames& names)
{
    MakeColorDefine(this, caption, IndentCaption(level, caption), hint, rowColor, color, &names, false);
}

void TBasicGraphSettingManager::AddPenColorItem(int level, const QString& caption, const QString& hint, TColor rowColor,
                                                quarn::TPenSet* pen, const TColorNames& names)
{
    MakeColorDefine(this, caption, IndentCaption(level, caption), hint, rowColor, pen, &names, false);
}

void TBasicGraphSettingManager::AddButtonItem(int level, const QString& caption, const QString& buttonText,
                                              TColor rowColor, TButtonClick onClick)
{
    // The row is not marked read-only, since a read-only row gets no editor, not even a button.
    MakeButtonDefine(this, caption, IndentCaption(level, caption), buttonText, rowColor, std::move(onClick), false);
}

void TBasicGraphSettingManager::InitColorChoices()
{
    // Decimal values with red in the lowest byte: 255 is red, 16711680 (0xFF0000) is blue and
    // 32768 (0x008000) is green.
    colorChoices = {{QStringLiteral("黒"), 0},
                    {QStringLiteral("赤"), 255},
                    {QStringLiteral("青"), 16711680},
                    {QStringLiteral("緑"), 32768}};
}

void TBasicGraphSettingManager::InitColorChoicesWithWhite()
{
    // Puts white, 16777215 or 0xFFFFFF, in front, so the positions of the other colours are one
    // higher than in colorChoices.
    colorChoicesWithWhite = {{QStringLiteral("白"), 16777215},
                             {QStringLiteral("黒"), 0},
                             {QStringLiteral("赤"), 255},
                             {QStringLiteral("青"), 16711680},
                             {QStringLiteral("緑"), 32768}};
}

// ---------------------------------------------------------------------------
// Sheet

bool TBasicGraphSettingManager::RefreshSheet()
{
    if (!grid_)
        return true;
    const int n = int(items_.size());
    // An empty list still gets one blank row, so that the cursor can be placed below the fixed
    // rows. With one fixed row, 5 items give 6 rows and no items give 2.
    const int extra = n == 0 ? 1 : 0;
    const int value = ValueColumn();
    // Buttons and cell colours of earlier rows go with their texts.
    for (int r = fixedRows_; r < grid_->RowCount(); ++r) {
        if (grid_->HasButton(value, r))
            grid_->RemoveButton(value, r);
        if (value < grid_->ColCount())
            grid_->SetColors(value, r, 0xFFFFFF);
    }
    // The loop above has to run before this point, while the grid still has its old number of
    // rows; otherwise buttons in rows about to disappear would not be visited.
    grid_->ClearNormalCells();
    grid_->SetRowCount(fixedRows_ + n + extra);
    WriteRows(fixedRows_);
    // Puts the cursor on the value cell of the first row. The setters may raise the grid's
    // selection event, so the rows are written first.
    grid_->SetCol(value);
    grid_->SetRow(fixedRows_);
    return true;
}

void TBasicGraphSettingManager::WriteRows(int firstRow)
{
    if (!grid_)
        return;
    int row = firstRow;
    // Each definition takes one row, whatever WriteRow() returns, which keeps the mapping in
    // ItemAt() valid. The values go one column to the right of the caption, so ValueColumn() has
    // to be that column.
    for (const TItemPtr& item : items_)
        item->WriteRow(grid_, CaptionColumn(), row++);
}

// Common end of every change. The handler runs first, so the rows that react afterwards see what
// it did. A change that does not come from a cell arrives with a null sender and -1 for column and
// row.
void TBasicGraphSettingManager::Changed(QObject* sender, int column, int row)
{
    if (changeHandler_)
        changeHandler_(sender, column, row);
    // Iterates over a copy, taken after the handler has run. A row may add or clear rows in
    // SettingChanged() without breaking the loop, and the copied pointers keep the rows alive
    // until it ends.
    for (const TItemPtr& item : std::vector<TItemPtr>(items_)) {
        if (auto* node = dynamic_cast<TBasicNodeDefine*>(item.get()))
            node->SettingChanged();
    }
}

// Removes the rows but keeps the grid's row count. Until the next refresh those grid rows have no
// definition, and ItemAt() returns null for them.
void TBasicGraphSettingManager::ClearSheet()
{
    if (items_.empty())
        return;
    if (grid_) {
        // Closes an open editor while its row still exists, before the definitions are released.
        grid_->HideInplaceEdit();
        grid_->ClearNormalCells();
    }
    items_.clear();
}

// Index and width are the same number from 0 to 9; anything else becomes 1. The limits have to
// match StrokeWidthToIndex(), so that a value survives the way to the sheet and back.
int32_t TBasicGraphSettingManager::IndexToStrokeWidth(int32_t index)
{
    return (index >= 0 && index <= 9) ? index : 1;
}

int32_t TBasicGraphSettingManager::StrokeWidthToIndex(int32_t width)
{
    return (width >= 0 && width <= 9) ? width : 1;
}

// Shifts by one: indexes 0 to 3 stand for styles 1 to 4. An unknown index gives style 1, the same
// as index 0.
int32_t TBasicGraphSettingManager::IndexToStrokeStyle(int32_t index)
{
    return (index >= 0 && index <= 3) ? index + 1 : 1;
}

// The inverse shift: style 3 gives index 2. A style outside 1 to 4 gives index 0, so it is shown
// as the first choice.
int32_t TBasicGraphSettingManager::StrokeStyleToIndex(int32_t style)
{
    return (style >= 1 && style <= 4) ? style - 1 : 0;
}

// Values 0 to 3 pass unchanged and others become 2, in both directions.
int32_t TBasicGraphSettingManager::IndexToGaugeType(int32_t index)
{
    return (index >= 0 && index <= 3) ? index : 2;
}

int32_t TBasicGraphSettingManager::GaugeTypeToIndex(int32_t type)
{
    return (type >= 0 && type <= 3) ? type : 2;
}

// Index 0 is position 1 and any other index is position 2. The reverse function treats every
// position except 1 as index 1.
int32_t TBasicGraphSettingManager::IndexToTitlePos(int32_t index)
{
    return index == 0 ? 1 : 2;
}

int32_t TBasicGraphSettingManager::TitlePosToIndex(int32_t position)
{
    return position == 1 ? 0 : 1;
}

// Converts a pixel rectangle to model units through the device size. On failure the result is
// false and rect is left untouched.
bool TBasicGraphSettingManager::PixelsToModel(int x, int y, int width, int height, QRect& rect) const
{
    if (!viewImage_ || !graph_ || !deviceSize_)
        return false;
    double hs = 0, hp = 0, vs = 0, vp = 0;
    // The pixel counts are divisors below, so zero or negative values are rejected here.
    if (!deviceSize_(hs, hp, vs, vp) || hp <= 0 || vp <= 0)
        return false;
    // Model units per pixel. A device 500 mm and 2000 pixels wide gives 50000 / 2000 = 25, so 400
    // pixels become 10000 units.
    const double sx = hs / hp;
    const double sy = vs / vp;
    const int32_t left = draw::TruncToInt32(x * sx);
    const int32_t top = draw::TruncToInt32(y * sy);
    // The edge is added up in floating point and converted once. With sx = 2.5, x = 1 and width =
    // 1, left comes from 2.5 and right from 5.0, so rounding losses of position and width do not
    // add up.
    const int32_t right = draw::TruncToInt32(x * sx + width * sx);
    const int32_t bottom = draw::TruncToInt32(y * sy + height * sy);
    rect = QRect(QPoint(left, top), QPoint(right, bottom));
    return true;
}

// Gives the graph the size of the preview picture and adapts its layout. Without an image, a graph
// or a usable device size nothing changes.
bool TBasicGraphSettingManager::FitGraphToImage()
{
    if (!viewImage_ || !graph_)
        return false;
    const QPixmap picture = viewImage_->pixmap();
    QRect rect;
    if (!PixelsToModel(0, 0, picture.width(), picture.height(), rect))
        return false;
    // Uses the difference of the edges because QRect::width() is one larger for a rectangle made
    // from two corner points.
    const int32_t newWidth = rect.right() - rect.left();
    const int32_t newHeight = rect.bottom() - rect.top();
    // The old size has to be read before it is overwritten, as the shift below is the difference
    // between the two.
    const int32_t oldWidth = graph_->size.x;
    const int32_t oldHeight = graph_->size.y;
    graph_->size.x = newWidth;
    graph_->size.y = newHeight;
    if (graph_->graph_pos_type.GetValue() == gptAutomatic) {
        // In automatic mode the layout is computed anew from the size just stored, the legend
        // before the plot area.
        graph_->AutoPlaceLegend();
        graph_->AutoPlacePlotArea();
    } else {
        // Stored points may hold anything a file gave: no wrapping.
        const int64_t dx = int64_t(newWidth) - oldWidth;
        const int64_t dy = int64_t(newHeight) - oldHeight;
        auto moved = [](int32_t& v, int64_t d) { v = draw::ClampToInt32(v + d); };
        // When the width grows from 10000 to 12000, dx is 2000: the plot area gets 2000 wider and
        // the legend moves 2000 to the right, while graph_org.x stays.
        moved(graph_->graph_size.x, dx);
        // graph_org.y and graph_size.y change by the same amount, so their difference stays
        // constant unless a value is clamped.
        moved(graph_->graph_org.y, dy);
        moved(graph_->graph_size.y, dy);
        moved(graph_->legend.org.x, dx);
        moved(graph_->legend.org.y, dy);
    }
    Changed(nullptr, -1, -1);
    return true;
}

void TBasicGraphSettingManager::SheetKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift)
{
    gridHandler_.GridKeyDown(sender, key, shift);
}

void TBasicGraphSettingManager::SheetMouseMove(QObject* sender, Qt::KeyboardModifiers, int x, int y)
{
    gridHandler_.GridMouseMove(sender, x, y);
}

void TBasicGraphSettingManager::SheetMouseUp(QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    gridHandler_.GridMouseUp(sender, x, y);
}

// Connected to the grid but adds no drawing of its own.
void TBasicGraphSettingManager::SheetDrawCell(QObject*, int, int, QPainter*, const QRect&) {}

void TBasicGraphSettingManager::SheetClickCell(QObject* sender, int, int)
{
    gridHandler_.GridClick(sender);
}

// Does nothing unless a dialog is set and the row is a colour row. A cancelled dialog leaves
// setting and cell as they were.
void TBasicGraphSettingManager::runColorDialog(QObject* sender, int column, int row, TBasicItemDefine* item)
{
    auto* colorItem = dynamic_cast<TColorDefine*>(item);
    if (!colorDialog_ || !colorItem)
        return;
    colorDialog_->SetColor(colorItem->GetColor());
    if (!colorDialog_->Execute())
        return;
    colorItem->SetColor(colorDialog_->Color());
    // Paints the cell with the colour read back from the row, so it shows what is really stored.
    if (grid_)
        grid_->SetColors(column, row, colorItem->GetColor());
    Changed(sender, column, row);
}

// In the value column a double click moves a choice row to its next entry or opens the colour
// dialog. In the other columns only colour rows respond.
void TBasicGraphSettingManager::SheetDblClickCell(QObject* sender, int column, int row)
{
    TBasicItemDefine* item = ItemAt(row);
    if (!item)
        return;
    if (column == ValueColumn()) {
        if (auto* list = dynamic_cast<TBasicComboListDefine*>(item); list && item->kind == ikList) {
            const int index = list->SelectNext();
            // With -1 there is no entry to move to, so neither the combo box nor the graph is
            // touched.
            if (index != -1) {
                if (grid_)
                    grid_->SetComboIndex(column, row, index);
                Changed(sender, column, row);
            }
        } else if (item->kind == ikColor) {
            runColorDialog(sender, column, row, item);
        }
        return;
    }
    if (item->kind == ikColor)
        runColorDialog(sender, column, row, item);
}

void TBasicGraphSettingManager::SheetButtonClick(QObject* sender, int column, int row)
{
    if (column != ValueColumn())
        return;
    auto* button = dynamic_cast<TButtonDefine*>(ItemAt(row));
    // Click() runs only when the row really is a button, and its result decides whether the click
    // counts as a change.
    if (button && button->kind == ikButton && button->Click())
        Changed(sender, column, row);
}

void TBasicGraphSettingManager::SheetEnter(QObject* sender)
{
    gridHandler_.GridEnter(sender);
}

void TBasicGraphSettingManager::SheetExit(QObject* sender)
{
    gridHandler_.GridExit(sender);
}

// Captions are left-aligned, numbers right-aligned and other values centred. Depth rows count as
// numbers because they share ikFixFloat. A value cell without a definition keeps the grid's
// alignment.
void TBasicGraphSettingManager::SheetGetAlignment(QObject*, int column, int row, TAlignment& horizontal, TVAlignment&)
{
    if (column != ValueColumn()) {
        horizontal = taLeftJustify;
        return;
    }
    TBasicItemDefine* item = ItemAt(row);
    if (!item)
        return;
    switch (item->kind) {
    case ikInt:
    case ikFixFloat:
    case ikFloat:
        horizontal = taRightJustify;
        break;
    default:
        horizontal = taCenter;
        break;
    }
}

// Caption cells take the row's own colour, and cells to their right turn silver if the row is
// read-only. That includes header rows made by AddNode(). Other cells keep the brush they came
// with.
void TBasicGraphSettingManager::SheetGetCellColor(QObject*, int column, int row, int, int& brush, int&)
{
    TBasicItemDefine* item = ItemAt(row);
    if (!item)
        return;
    if (column == CaptionColumn())
        brush = item->captionColor;
    else if (column > CaptionColumn() && item->readOnly)
        brush = clSilver;
}

void TBasicGraphSettingManager::SheetGetEditorProp(QObject*, int column, int row)
{
    if (column != ValueColumn() || !grid_)
        return;
    auto* list = dynamic_cast<TBasicComboListDefine*>(ItemAt(row));
    // The grid has one combo editor for all rows, so its entries are replaced with those of the
    // current row's adapter.
    if (list && list->io)
        grid_->EditCombo.Items = *list->io->GetItems();
}

void TBasicGraphSettingManager::SheetGetEditorType(QObject*, int column, int row, TEditorType& editor)
{
    if (column != ValueColumn()) {
        editor = edNone;
        return;
    }
    TBasicItemDefine* item = ItemAt(row);
    if (!item)
        return;
    // Checked before the kind, so a read-only row of any kind has no editor.
    if (item->readOnly) {
        editor = edNone;
        return;
    }
    switch (item->kind) {
    case ikNode:
        editor = edNone;
        break;
    case ikInt:
        editor = edNumeric;
        break;
    case ikFixFloat:
    // Depth rows also arrive here through ikFixFloat.
    case ikFloat:
        editor = edFloat;
        break;
    case ikText:
        editor = edNormal;
        break;
    case ikList:
        editor = edComboList;
        break;
    case ikButton:
        editor = edButton;
        break;
    case ikColor:
        editor = edColorPickerDropDown;
        break;
    default:
        break;
    }
}

void TBasicGraphSettingManager::SheetIsFixedCell(QObject*, int column, int row, bool& isFixed)
{
    // Only ever releases cells. The caption column and each row with a definition are marked as
    // not fixed; for other cells the grid's own answer stands.
    if (column == CaptionColumn() || ItemAt(row))
        isFixed = false;
}

void TBasicGraphSettingManager::SheetGetFloatFormat(QObject*, int column, int row, bool& isFloat, QString& format)
{
    if (column != ValueColumn()) {
        isFloat = false;
        return;
    }
    TBasicItemDefine* item = ItemAt(row);
    if (!item)
        return;
    if (item->kind == ikInt) {
        isFloat = true;
        format = QStringLiteral("0");
        return;
    }
    if (auto* fix = dynamic_cast<TFixFloatDefine*>(item); fix && fix->io) {
        // The cap of 8 matches the length of the string of zeros below. Two decimals give "0.00",
        // which SetGrid() turns into "%.2f".
        const int decimals = std::min<int>(fix->io->GetDecimals(), 8);
        isFloat = true;
        format = QStringLiteral("0.") + QStringLiteral("00000000").left(decimals);
        return;
    }
    // Real, depth and text rows end here, so the grid shows their text as GetValueText() produced
    // it.
    isFloat = false;
}

// The hint belongs to the row, so it is the same in each column. Rows without a definition leave
// the grid's hint as it is.
void TBasicGraphSettingManager::SheetGridHint(QObject*, int, int row, QString& hint)
{
    if (TBasicItemDefine* item = ItemAt(row))
        hint = item->hint;
}

void TBasicGraphSettingManager::SheetSelectCell(QObject* sender, int column, int row, bool&)
{
    if (IsShapeVisible())
        HideShape();
    gridHandler_.GridSelectCell(sender, column, row);
}

void TBasicGraphSettingManager::SheetComboChange(QObject* sender, int column, int row, int, const QString& selection)
{
    TBasicItemDefine* item = ItemAt(row);
    // Choosing the entry that is already set stops here, so it does not count as a change.
    if (!item || selection == item->GetValueText())
        return;
    if (item->kind == ikList || item->kind == ikColor) {
        item->SetValueText(selection);
        Changed(sender, column, row);
    }
}

// Checks and stores typed text. On success the value may come back rewritten by the row; on
// refusal it is replaced by the text kept in gridHandler_, so the cell shows that again.
void TBasicGraphSettingManager::SheetCellValidate(QObject* sender, int column, int row, QString& value, bool& valid)
{
    if (column != ValueColumn()) {
        valid = true;
        return;
    }
    TBasicItemDefine* item = ItemAt(row);
    if (!item) {
        valid = false;
        value = gridHandler_.currentText;
        return;
    }
    // Nothing typed reaches the event loop as an exception.
    try {
        value = value.trimmed();
        // Unchanged text returns at once: valid keeps the value the grid passed in, and Changed()
        // is not called.
        if (value == item->GetValueText())
            return;
        switch (item->kind) {
        case ikInt:
        case ikFixFloat:
        case ikFloat:
        case ikText:
        case ikList:
        case ikColor:
            valid = item->TrySetValueText(value);
            break;
        // Header and button rows have no value to type, so input for them is refused.
        default:
            valid = false;
            break;
        }
    } catch (...) {
        valid = false;
    }
    // Stands outside the try block, so an exception from the change handler is not mistaken for
    // invalid input.
    if (valid)
        Changed(sender, column, row);
    else
        value = gridHandler_.currentText;
}

void TBasicGraphSettingManager::SheetColorSelected(QObject* sender, int column, int row, TColor color)
{
    if (column != ValueColumn())
        return;
    auto* item = dynamic_cast<TColorDefine*>(ItemAt(row));
    // Selecting the current colour again is ignored, so the graph is not updated without need.
    if (!item || item->kind != ikColor || color == item->GetColor())
        return;
    if (item->SetColor(color))
        Changed(sender, column, row);
}

bool TBasicGraphSettingManager::IsShapeVisible() const
{
    return shape_ && shape_->isVisible();
}

// The mouse events of the shape control are handed on to shapeMouse_ together with the control.
// Without a control they are dropped.
void TBasicGraphSettingManager::ShapeMouseDown(QObject*, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                               int y)
{
    if (shape_)
        shapeMouse_.MouseDown(shape_, button, shift, x, y);
}

void TBasicGraphSettingManager::ShapeMouseMove(QObject*, Qt::KeyboardModifiers shift, int x, int y)
{
    if (shape_)
        shapeMouse_.MouseMove(shape_, shift, x, y);
}

void TBasicGraphSettingManager::ShapeMouseUp(QObject*, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                             int y)
{
    if (shape_)
        shapeMouse_.MouseUp(shape_, button, shift, x, y);
}

void TBasicGraphSettingManager::ShapeMouseLeave(QObject*)
{
    if (shape_)
        shapeMouse_.MouseLeave(shape_);
}

void TBasicGraphSettingManager::HideShape()
{
    if (shape_)
        shape_->hide();
}

} // namespace quarn::graph
