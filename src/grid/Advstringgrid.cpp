/*
 * Implements a table widget on QTableView with its own cell store, merged areas, in-place editors,
 * clipboard, file output and printing. The grid owns the rows, and TGridCellModel only reads them
 * and announces changes. Fixed rows and columns are hidden view sections painted by paintBand,
 * data cells are painted by TGridCellDelegate, and both paths end in DrawCell, as printing does.
 * The delegate makes the editors and registers them with the grid; their text returns through
 * CommitEditorText. Operations that remove or move rows or columns close the editor and clear the
 * merge marks first, then reapply the merges.
 */
#include "grid/Advstringgrid.h"

#include "dataio/Savebytempfile.h"
#include "grid/Quarnadvstringgridclipbrd.h"
#include "platform/Messageservice.h"
#include "values/Numeric.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

// The lowest byte is red, the next green and the third blue; higher bits are ignored. 0x336699
// gives red 153, green 102 and blue 51.
QColor colorOf(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Size, caption and placement of a push button drawn inside a cell. The size is an upper limit,
// since ButtonRect cuts it down when the cell is smaller.
struct ButtonInfo {
    int width = 0;
    int height = 0;
    QString caption;
    TAlignment horizontal = taCenter;
    TVAlignment vertical = vtaCenter;
};

} // namespace

// What the grid stores for one cell. The text is kept raw; painting and measuring go through
// DisplayText, which may format it as a number. A new cell is plain, with no comment, check box,
// colour, merge or button.
struct TAdvStringGrid::Cell {
    QString text;
    QString comment;
    int commentColor = clCommentDefault;
    bool hasComment = false;
    // -1 no check box, 0 unchecked, 1 checked.
    int8_t check = -1;
    // -1: no colour of its own.
    int color = -1;
    // The base cell of the merged area holding this cell; -1 when none. The
    // base also holds the further columns and rows of its area.
    int baseCol = -1;
    int baseRow = -1;
    // Columns and rows beyond the base cell, not totals. An area 3 columns wide and 1 row high has
    // spanX 2 and spanY 0 in its base, and the other cells of the area keep 0.
    int spanX = 0;
    int spanY = 0;
    std::shared_ptr<ButtonInfo> button;
};

// One row with its cells, an integer for the caller and its height in pixels. The cells vector has
// to hold colCount_ entries, because cellAt, the merge code and the sizing code index it by column
// without asking for its size. Code that adds rows or columns therefore resizes it in the same
// step.
struct TAdvStringGrid::RowRec {
    std::vector<Cell> cells;
    int32_t data = quarn::NoValueInt;
    int height = 22;
};

// ---------------------------------------------------------------- the model

class TGridCellModel : public QAbstractTableModel {
public:
    // The model keeps no copy of the data and answers from the grid's rows at the moment of the
    // call. The grid therefore has to bracket each insertion or removal with the begin and end
    // calls that are made public below, or the view's idea of the table would no longer match
    // rows_ and colCount_.
    explicit TGridCellModel(TAdvStringGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(grid_->rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : grid_->colCount_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int col = index.column();
        const int row = index.row();
        const auto* cell = grid_->cellAt(col, row);
        if (!cell)
            return {};
        switch (role) {
        case Qt::DisplayRole: return grid_->DisplayText(col, row);
        case Qt::EditRole: return cell->text;
        case Qt::ToolTipRole: {
            // The cell's comment is the starting hint. The handler may replace it, or supply a
            // hint for a cell without a comment. An empty result becomes an invalid QVariant, so
            // there is no tip to show.
            QString hint = cell->hasComment ? cell->comment : QString();
            if (grid_->OnGridHint)
                grid_->OnGridHint(grid_, col, row, hint);
            return hint.isEmpty() ? QVariant() : QVariant(hint);
        }
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Two conditions have to hold: the grid-wide editing switch, and a cell that IsFixedCellAt
        // does not report as fixed, which includes the answer of the OnIsFixedCell handler. The
        // view opens no editor on an index that lacks this flag.
        if (index.isValid() && grid_->editing_ && !grid_->IsFixedCellAt(index.column(), index.row()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int, Qt::Orientation, int) const override { return {}; }

    void changed(int col, int row)
    {
        const QModelIndex i = index(row, col);
        Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
    }
    void changedRows(int first, int last)
    {
        // An empty range or a grid without columns has no valid corner indexes to put into the
        // signal.
        if (first > last || grid_->colCount_ == 0)
            return;
        Q_EMIT dataChanged(index(first, 0), index(last, grid_->colCount_ - 1), {Qt::DisplayRole});
    }

    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveColumns;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::endInsertColumns;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveColumns;
    using QAbstractTableModel::endRemoveRows;

private:
    TAdvStringGrid* grid_;
};

// ----------------------------------------------------- the header bands
// The fixed rows and columns are hidden sections of the view; the header
// views sit where Qt keeps them in view and paint the fixed cells instead of
// section titles. Their mouse events are the grid's.

class TGridBandHeader : public QHeaderView {
public:
    // Sections are neither clickable nor resizable by the header itself, because the grid handles
    // clicks and column sizing in bandMouse. The minimum of 1 pixel goes with SetRowHeights, which
    // accepts heights down to 1.
    TGridBandHeader(Qt::Orientation orientation, TAdvStringGrid* grid) : QHeaderView(orientation, grid), grid_(grid)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        // The horizontal header covers the fixed rows over the visible columns, the vertical one
        // the fixed columns beside the visible rows. The corner where both meet is painted in
        // TAdvStringGrid::eventFilter.
        grid_->paintBand(painter, viewport(), orientation() == Qt::Horizontal, orientation() == Qt::Vertical);
    }

private:
    TAdvStringGrid* grid_;
};

// ----------------------------------------------------------- editors

namespace {

// A line edit with a "..." button beside it. The focus proxy hands the focus to the line edit, so
// key events arrive there and not at this widget; createEditor puts the delegate's event filter on
// the inner edit for that reason. The button reports the cell the editor was opened for and
// changes no text itself.
class TGridButtonEdit : public QWidget {
public:
    TGridButtonEdit(TAdvStringGrid* grid, int col, int row, QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setFrame(false);
        button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        layout->addWidget(edit, 1);
        layout->addWidget(button);
        setFocusProxy(edit);
        QObject::connect(button, &QToolButton::clicked, this, [grid, col, row]() {
            if (grid->OnButtonClick)
                grid->OnButtonClick(grid, col, row);
        });
    }
    QLineEdit* edit;
    QToolButton* button;
};

// The colour pop-up: items in rows of Columns, each a 16 x 16 swatch.
class TColorSelectorPopup : public QWidget {
public:
    static constexpr int kSwatch = 16;
    TColorSelectorPopup(TAdvStringGrid* grid, int col, int row, QWidget* parent)
        : QWidget(parent, Qt::Popup), grid_(grid), col_(col), row_(row)
    {
        const auto& selector = grid->ColorPickerDropDown.ColorSelector;
        // At least one column avoids a division by zero, and at least one row keeps an empty list
        // visible. The row count rounds up: 10 items in 4 columns give (10 + 3) / 4 = 3 rows, so a
        // popup of 66 x 50 pixels with its one pixel margin on each side.
        columns_ = std::max(1, selector.Columns);
        const int count = static_cast<int>(selector.Items.size());
        const int rows = std::max(1, (count + columns_ - 1) / columns_);
        setFixedSize(columns_ * kSwatch + 2, rows * kSwatch + 2);
    }
    // Items fill the rows from left to right. In 4 columns, item 5 is in column 1 of row 1, and
    // its swatch starts at (17, 17).
    QRect ItemRect(int i) const
    {
        return QRect(1 + (i % columns_) * kSwatch, 1 + (i / columns_) * kSwatch, kSwatch, kSwatch);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const auto& items = grid_->ColorPickerDropDown.ColorSelector.Items;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const QRect r = ItemRect(i).adjusted(1, 1, -1, -1);
            p.fillRect(r, colorOf(items[size_t(i)].Color));
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const auto& items = grid_->ColorPickerDropDown.ColorSelector.Items;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (ItemRect(i).contains(e->position().toPoint())) {
                const int color = items[size_t(i)].Color;
                // PickColor may close the editor that owns this popup, so what the call needs is
                // copied out first and no member is touched afterwards.
                TAdvStringGrid* grid = grid_;
                const int col = col_, row = row_;
                hide();
                grid->PickColor(col, row, color);
                return;
            }
        }
        // A Qt popup also receives presses outside its own area. Such a press closes it without a
        // choice, while a press inside that hits no swatch leaves it open.
        if (!rect().contains(e->position().toPoint()))
            hide();
    }

private:
    TAdvStringGrid* grid_;
    int col_;
    int row_;
    int columns_ = 1;
};

// The editor of a colour cell. It paints the present colour of the cell and owns the popup with
// the choices; a click on the editor opens that popup again after it was closed. A choice goes
// from the popup straight to the grid's PickColor.
class TGridColorEdit : public QWidget {
public:
    TGridColorEdit(TAdvStringGrid* grid, int col, int row, QWidget* parent) : QWidget(parent), grid_(grid), col_(col), row_(row)
    {
        setFocusPolicy(Qt::StrongFocus);
        popup = new TColorSelectorPopup(grid, col, row, this);
    }
    void showPopup()
    {
        popup->move(mapToGlobal(QPoint(0, height())));
        popup->show();
    }
    TColorSelectorPopup* popup;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect().adjusted(2, 2, -2, -2), colorOf(grid_->Colors(col_, row_)));
    }
    void mousePressEvent(QMouseEvent*) override { showPopup(); }

private:
    TAdvStringGrid* grid_;
    int col_;
    int row_;
};

// Judges one typed character, not the whole text, so a number editor takes a sign at any position.
// Characters below 32 pass for every type, which keeps keys such as Backspace working. The float
// types also take the first character of the system's decimal separator, and types not listed
// accept everything.
bool charAllowed(TEditorType type, QChar ch)
{
    if (ch.unicode() < 32)
        return true;
    const bool digit = ch.unicode() >= '0' && ch.unicode() <= '9';
    const QString sep = TAdvStringGrid::DecimalSeparator();
    switch (type) {
    case edNumeric: return digit || ch == u'-' || ch == u'+';
    case edPositiveNumeric: return digit;
    case edFloat: return digit || ch == u'-' || ch == u'+' || (!sep.isEmpty() && ch == sep.at(0));
    case edPositiveFloat: return digit || (!sep.isEmpty() && ch == sep.at(0));
    default: return true;
    }
}

} // namespace

class TGridCellDelegate : public QStyledItemDelegate {
public:
    explicit TGridCellDelegate(TAdvStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        grid_->DrawCell(*painter, index.column(), index.row(), option.rect, selected, index == grid_->currentIndex());
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int col = index.column();
        const int row = index.row();
        const TEditorType type = grid_->EditorTypeOf(col, row);
        QWidget* editor = nullptr;
        switch (type) {
        case edComboEdit:
        case edComboList: {
            auto* combo = new TGridCombo(grid_, parent);
            combo->setEditable(type == edComboEdit);
            // EditCombo.Items is one list shared by all cells. It is emptied before the handler
            // fills it, otherwise the choices of the cell edited before would show up here;
            // without a handler the combo stays empty.
            grid_->EditCombo.Items.clear();
            if (grid_->OnGetEditorProp)
                grid_->OnGetEditorProp(grid_, col, row);
            combo->addItems(grid_->EditCombo.Items);
            QObject::connect(combo, &QComboBox::activated, combo, [g = grid_, combo, col, row](int i) {
                if (g->OnComboChange)
                    g->OnComboChange(g, col, row, i, combo->itemText(i));
            });
            editor = combo;
            break;
        }
        case edButton: {
            auto* edit = new TGridButtonEdit(grid_, col, row, parent);
            edit->edit->installEventFilter(const_cast<TGridCellDelegate*>(this));
            editor = edit;
            break;
        }
        case edColorPickerDropDown: editor = new TGridColorEdit(grid_, col, row, parent); break;
        case edDateEdit: {
            auto* date = new QDateEdit(parent);
            date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
            date->setCalendarPopup(true);
            editor = date;
            break;
        }
        default: {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            editor = edit;
        }
        }
        // The event filter reads this property back to choose the character rule, so it has to be
        // set for each kind of editor.
        editor->setProperty("gridEditorType", int(type));
        grid_->editorCreated(editor, col, row);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const auto* cell = grid_->cellAt(index.column(), index.row());
        const QString text = cell ? cell->text : QString();
        if (auto* combo = dynamic_cast<TGridCombo*>(editor)) {
            // A list-only combo can't show text that is not among its items: findText then returns
            // -1, and the combo starts with nothing selected. An editable one shows the text in
            // either case.
            const int i = combo->findText(text);
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentIndex(i);
        } else if (auto* button = dynamic_cast<TGridButtonEdit*>(editor)) {
            button->edit->setText(text);
        } else if (auto* date = dynamic_cast<QDateEdit*>(editor)) {
            // Text that is not a date in this form, an empty cell included, starts the editor at
            // the current date.
            const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy/MM/dd"));
            date->setDate(d.isValid() ? d : QDate::currentDate());
        } else if (auto* edit = dynamic_cast<QLineEdit*>(editor)) {
            edit->setText(text);
        }
    }

    // Reads the text out of whichever editor is open. It is static because TAdvStringGrid::Cells
    // uses it too, to report text that has not been committed yet. An editor without text, such as
    // the colour editor, yields the fallback.
    static QString EditorText(const QWidget* editor, const QString& fallback)
    {
        if (auto* combo = dynamic_cast<const TGridCombo*>(editor))
            return combo->currentText();
        if (auto* button = dynamic_cast<const TGridButtonEdit*>(editor))
            return button->edit->text();
        if (auto* date = dynamic_cast<const QDateEdit*>(editor))
            return date->date().toString(QStringLiteral("yyyy/MM/dd"));
        if (auto* edit = dynamic_cast<const QLineEdit*>(editor))
            return edit->text();
        return fallback;
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The colour editor writes the cell's colour when a colour is picked;
        // its text is not edited.
        if (dynamic_cast<TGridColorEdit*>(editor))
            return;
        const auto* cell = grid_->cellAt(index.column(), index.row());
        grid_->CommitEditorText(index.column(), index.row(), EditorText(editor, cell ? cell->text : QString()));
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // One pixel stays free at the right and bottom, where DrawCell puts the grid lines.
        editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // The grid forgets the editor before Qt disposes of it, so editor_ does not point to a
        // widget on its way out.
        grid_->editorDestroyed(editor);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && grid_->editor_) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The key that opens an editor has already been through DispatchKey in
            // TAdvStringGrid::event, and Qt then passes the same event on to the new editor.
            // Comparing with startingKey_ keeps the handlers from seeing that key twice.
            if (event != grid_->startingKey_) {
                // The key handlers get the combo as sender while a combo is the editor, and the
                // grid in the other cases.
                QObject* sender = grid_;
                if (auto* combo = dynamic_cast<TGridCombo*>(grid_->editor_))
                    sender = combo;
                if (grid_->DispatchKey(sender, key))
                    return true;
            }
            // A key handler may have closed the editor. The key is then finished, and the code
            // below must not read editor_.
            if (!grid_->editor_)
                return true;
            const auto type = TEditorType(grid_->editor_->property("gridEditorType").toInt());
            // Enter commits at once (Qt's delegate would do it later from the
            // event loop), so that the cell holds its text when the key is
            // done.
            const bool breaksLine = (key->modifiers() & Qt::ControlModifier) && grid_->CtrlEnterBreaksLine();
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !breaksLine) {
                // While the list of a combo is open, Enter is not taken here but left to the
                // combo, so that it can choose the highlighted item.
                auto* combo = dynamic_cast<TGridCombo*>(grid_->editor_);
                if (!combo || !combo->DroppedDown()) {
                    grid_->HideInplaceEdit();
                    return true;
                }
            }
            // With Ctrl held and line breaks allowed for this cell, Enter inserts a break instead
            // of committing. The break is a carriage return and line feed pair, which DisplayText
            // turns into one line feed. A combo or date editor has no line edit to find here, so
            // its key goes on to the checks below.
            if (breaksLine && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                QLineEdit* line = dynamic_cast<QLineEdit*>(grid_->editor_);
                if (auto* button = dynamic_cast<TGridButtonEdit*>(grid_->editor_))
                    line = button->edit;
                if (line) {
                    line->insert(QStringLiteral("\r\n"));
                    return true;
                }
            }
            const QString text = key->text();
            // One refused character swallows the whole key. Keys with Ctrl are let through, so
            // shortcuts keep working in number editors too.
            if (!text.isEmpty() && !(key->modifiers() & Qt::ControlModifier)) {
                for (const QChar ch : text) {
                    if (!charAllowed(type, ch))
                        return true;
                }
            }
        }
        // The inner line edit of a composite editor: its keys were seen
        // above; Qt's own commit handling belongs to the editor itself.
        if (object != grid_->editor_)
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TAdvStringGrid* grid_;
};

// ----------------------------------------------------------- the combo

TGridCombo::TGridCombo(TAdvStringGrid* grid, QWidget* parent) : QComboBox(parent), grid_(grid)
{
}

bool TGridCombo::DroppedDown() const
{
    return dropped_;
}

void TGridCombo::showPopup()
{
    // The flag is set before the base call and cleared only after the one in hidePopup, so
    // DroppedDown also answers true while the list is opening or closing.
    dropped_ = true;
    QComboBox::showPopup();
}

void TGridCombo::hidePopup()
{
    QComboBox::hidePopup();
    dropped_ = false;
}

// ----------------------------------------------------------- the grid

TAdvStringGrid::TAdvStringGrid(QWidget* parent) : QTableView(parent)
{
    colCount_ = 5;
    fixedCols_ = 1;
    fixedRows_ = 1;
    rows_.resize(5);
    for (auto& r : rows_)
        r.cells.resize(size_t(colCount_));
    colWidths_.assign(size_t(colCount_), 64);

    Font = font();
    FixedFont = font();
    ActiveCellFont = font();
    PrintSettings.Font = font();
    PrintSettings.FixedFont = font();
    PrintSettings.HeaderFont = font();
    PrintSettings.FooterFont = font();

    setHorizontalHeader(new TGridBandHeader(Qt::Horizontal, this));
    setVerticalHeader(new TGridBandHeader(Qt::Vertical, this));
    // These are the same 64 and 22 pixels that new columns and rows start with, so a fresh section
    // already agrees with the stored geometry.
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setDefaultSectionSize(22);
    // The bands get no mouse handling of their own. The grid watches their viewports and the
    // corner button and turns their events into its own in bandMouse; mouse tracking lets moves
    // arrive with no button held.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->setMouseTracking(true);
    verticalHeader()->viewport()->setMouseTracking(true);
    setCornerButtonEnabled(false);
    if (auto* corner = findChild<QAbstractButton*>())
        corner->installEventFilter(this);

    // setModel creates the selection model, which ensureCurrent at the end of the constructor
    // relies on. The calls that hide the fixed sections also need the model's rows and columns to
    // be known to the headers.
    model_ = new TGridCellModel(this);
    delegate_ = new TGridCellDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setMouseTracking(true);
    setTabKeyNavigation(true);
    setAutoScroll(true);

    syncHidden();
    syncBands();
    ensureCurrent();
    // This signal reports every focus change in the application; the slot picks out those that
    // enter or leave the grid.
    connect(qApp, &QApplication::focusChanged, this, &TAdvStringGrid::focusChangedSlot);
}

TAdvStringGrid::~TAdvStringGrid()
{
    // Editors talk back to the grid while they are destroyed: the delegate,
    // their event filter, goes while the grid is still whole.
    disconnect(qApp, &QApplication::focusChanged, this, &TAdvStringGrid::focusChangedSlot);
    // With editor_ null, an editorDestroyed call that still arrives finds no match and returns at
    // once.
    editor_ = nullptr;
    colorPopup_ = nullptr;
    delete delegate_;
    delegate_ = nullptr;
}

// Returns null outside the grid. The pointer leads into the vectors of rows_, so adding or
// removing rows or columns can make it dangle. Code that calls a handler in between, such as
// CommitEditorText and ToggleCheckBox, fetches the cell again afterwards.
TAdvStringGrid::Cell* TAdvStringGrid::cellAt(int col, int row)
{
    if (!inGrid(col, row))
        return nullptr;
    return &rows_[size_t(row)].cells[size_t(col)];
}

const TAdvStringGrid::Cell* TAdvStringGrid::cellAt(int col, int row) const
{
    if (!inGrid(col, row))
        return nullptr;
    return &rows_[size_t(row)].cells[size_t(col)];
}

QString TAdvStringGrid::DecimalSeparator()
{
    static const QString separator = QLocale::system().decimalPoint();
    return separator;
}

// Replaces the first printf-style number in the format and keeps the text around it: 2.5 with
// "%.1f kg" gives "2.5 kg". Flags and width are accepted but have no effect, so 1.5 with "%8.3f"
// gives "1.500". Without a precision 6 digits are used, and larger ones are cut to 30. A format
// without such a number is dropped and the value is written with up to 15 significant digits. The
// decimal point then becomes the system's separator.
QString TAdvStringGrid::FormatFloat(double value, const QString& format)
{
    static const QRegularExpression pattern(QStringLiteral("%[-+ 0#]*\\d*(?:\\.(\\d+))?([fFeEgG])"));
    const auto match = pattern.match(format);
    QString number;
    if (!match.hasMatch()) {
        number = QString::number(value, 'g', 15);
    } else {
        const int precision = match.captured(1).isEmpty() ? 6 : std::min(match.captured(1).toInt(), 30);
        const char kind = match.captured(2).at(0).toLatin1();
        number = QString::number(value, kind, precision);
        number = format.left(match.capturedStart(0)) + number + format.mid(match.capturedEnd(0));
    }
    const QString sep = DecimalSeparator();
    if (sep != QStringLiteral("."))
        number.replace(u'.', sep);
    return number;
}

// ---- cells and geometry

int TAdvStringGrid::ColCount() const
{
    return colCount_;
}

int TAdvStringGrid::RowCount() const
{
    return static_cast<int>(rows_.size());
}

void TAdvStringGrid::SetColCount(int count)
{
    count = std::max(0, count);
    if (count == colCount_)
        return;
    HideInplaceEdit();
    // The marks are wiped while the areas in merges_ still describe them. An area dropped further
    // down would otherwise leave marks in the columns that survive.
    clearMergeMarks();
    if (count > colCount_) {
        // The view is told first, then the rows, the widths and colCount_ change together, then
        // the end call lets the view read the new state.
        model_->beginInsertColumns(QModelIndex(), colCount_, count - 1);
        for (auto& r : rows_)
            r.cells.resize(size_t(count));
        colWidths_.resize(size_t(count), 64);
        colCount_ = count;
        model_->endInsertColumns();
    } else {
        model_->beginRemoveColumns(QModelIndex(), count, colCount_ - 1);
        for (auto& r : rows_)
            r.cells.resize(size_t(count));
        colWidths_.resize(size_t(count));
        colCount_ = count;
        model_->endRemoveColumns();
        // An area that reaches past the new last column is removed as a whole, not shortened.
        std::erase_if(merges_, [count](const QRect& m) { return m.right() >= count; });
    }
    if (fixedCols_ > colCount_)
        fixedCols_ = colCount_;
    applyMerges();
    syncHidden();
    syncBands();
    ensureCurrent();
}

// Growing leaves every merged area inside the grid, so merges and the open editor are left alone.
// Shrinking commits the editor and drops the areas that reach past the end. With an area over rows
// 3 to 6 and a new count of 5, the area goes, and because the marks were cleared first, rows 3 and
// 4 are plain cells again.
void TAdvStringGrid::SetRowCount(int count)
{
    count = std::max(0, count);
    const int old = RowCount();
    if (count == old)
        return;
    if (count > old) {
        model_->beginInsertRows(QModelIndex(), old, count - 1);
        rows_.resize(size_t(count));
        for (int r = old; r < count; ++r)
            rows_[size_t(r)].cells.resize(size_t(colCount_));
        model_->endInsertRows();
        syncHidden();
    } else {
        HideInplaceEdit();
        clearMergeMarks();
        model_->beginRemoveRows(QModelIndex(), count, old - 1);
        rows_.resize(size_t(count));
        model_->endRemoveRows();
        std::erase_if(merges_, [count](const QRect& m) { return m.bottom() >= count; });
        if (fixedRows_ > count)
            fixedRows_ = count;
        applyMerges();
        syncHidden();
        syncBands();
    }
    ensureCurrent();
}

// A count above the present number of columns enlarges the grid first. The merges are applied
// again because an area gets a span in the view only when it starts among the data cells, and the
// border has just moved. The current cell may now lie in the fixed part, which ensureCurrent
// corrects.
void TAdvStringGrid::SetFixedCols(int count)
{
    count = std::max(0, count);
    if (count > colCount_)
        SetColCount(count);
    fixedCols_ = count;
    applyMerges();
    syncHidden();
    syncBands();
    ensureCurrent();
}

void TAdvStringGrid::SetFixedRows(int count)
{
    count = std::max(0, count);
    if (count > RowCount())
        SetRowCount(count);
    fixedRows_ = count;
    applyMerges();
    syncHidden();
    syncBands();
    ensureCurrent();
}

// For the cell being edited this returns the text in the editor, even before it is committed. Code
// that needs the stored value has to read the cell itself.
QString TAdvStringGrid::Cells(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    if (!cell)
        return {};
    if (editor_ && col == editCol_ && row == editRow_)
        return TGridCellDelegate::EditorText(editor_, cell->text);
    return cell->text;
}

void TAdvStringGrid::SetCells(int col, int row, const QString& text)
{
    Cell* cell = cellAt(col, row);
    if (!cell)
        return;
    cell->text = text;
    cellUpdated(col, row);
}

void TAdvStringGrid::cellUpdated(int col, int row)
{
    // Fixed cells belong to hidden sections, so the view would paint nothing for a dataChanged
    // signal on them. The bands and the corner are repainted in full instead.
    if (row < fixedRows_ || col < fixedCols_) {
        horizontalHeader()->viewport()->update();
        verticalHeader()->viewport()->update();
        if (auto* corner = findChild<QAbstractButton*>())
            corner->update();
        return;
    }
    model_->changed(col, row);
}

int TAdvStringGrid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : fixedCols_;
}

int TAdvStringGrid::Row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : fixedRows_;
}

void TAdvStringGrid::SetCol(int col)
{
    FocusCell(col, Row());
}

void TAdvStringGrid::SetRow(int row)
{
    FocusCell(Col(), row);
}

// Returns true when the cell is current at the end, also if it was already. An open editor is
// committed before OnSelectCell is asked, so the text is stored even if the handler then refuses
// the move.
bool TAdvStringGrid::FocusCell(int col, int row)
{
    if (!isDataCell(col, row))
        return false;
    if (col == Col() && row == Row() && currentIndex().isValid())
        return true;
    HideInplaceEdit();
    if (!askSelect(col, row))
        return false;
    setCurrentRaw(col, row);
    return true;
}

bool TAdvStringGrid::askSelect(int col, int row)
{
    if (!isDataCell(col, row))
        return false;
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, can);
    return can;
}

// Moves the current cell without asking OnSelectCell, so callers do that first where it matters.
// The flags widen the selection to the whole row or column, and RowSelect wins when both are set.
void TAdvStringGrid::setCurrentRaw(int col, int row)
{
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (MouseActions.RowSelect)
        flags |= QItemSelectionModel::Rows;
    else if (MouseActions.ColSelect)
        flags |= QItemSelectionModel::Columns;
    const QModelIndex i = model_->index(row, col);
    selectionModel()->setCurrentIndex(i, flags);
    scrollTo(i);
}

// Called after changes of shape, when the current cell may have gone or become fixed. It falls
// back to the first data cell, or clears the selection model when the grid has no data cell at
// all. OnSelectCell is not asked, since there may be no cell left to stay on.
void TAdvStringGrid::ensureCurrent()
{
    const QModelIndex i = currentIndex();
    if (i.isValid() && isDataCell(i.column(), i.row()))
        return;
    if (isDataCell(fixedCols_, fixedRows_))
        selectionModel()->setCurrentIndex(model_->index(fixedRows_, fixedCols_), QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clear();
}

int TAdvStringGrid::LeftCol() const
{
    // columnAt gives -1 when no column lies at the left edge, and the first data column stands in
    // for it.
    const int c = columnAt(0);
    return c < 0 ? fixedCols_ : std::max(c, fixedCols_);
}

void TAdvStringGrid::SetLeftCol(int col)
{
    if (col < fixedCols_ || col >= colCount_)
        return;
    // The position in the viewport depends on the present scrolling; adding the offset gives the
    // distance from the start of the contents. The scroll bar takes that as its value because
    // horizontal scrolling is per pixel.
    horizontalScrollBar()->setValue(columnViewportPosition(col) + horizontalOffset());
}

int TAdvStringGrid::TopRow() const
{
    const int r = rowAt(0);
    return r < 0 ? fixedRows_ : std::max(r, fixedRows_);
}

// The smallest rectangle around all selected ranges, so cells between separate ranges are
// included: columns 1 to 2 of rows 1 to 2 together with the cell in column 4, row 5 give columns 1
// to 4 and rows 1 to 5. With nothing selected it is the current cell. Fixed rows and columns are
// cut off.
TGridRect TAdvStringGrid::Selection() const
{
    TGridRect rect{Col(), Row(), Col(), Row()};
    const QItemSelection sel = selectionModel()->selection();
    bool any = false;
    for (const auto& range : sel) {
        if (!range.isValid())
            continue;
        if (!any) {
            rect = {range.left(), range.top(), range.right(), range.bottom()};
            any = true;
        } else {
            rect.Left = std::min(rect.Left, range.left());
            rect.Top = std::min(rect.Top, range.top());
            rect.Right = std::max(rect.Right, range.right());
            rect.Bottom = std::max(rect.Bottom, range.bottom());
        }
    }
    rect.Left = std::max(rect.Left, fixedCols_);
    rect.Top = std::max(rect.Top, fixedRows_);
    return rect;
}

// The rectangle is cut to the data cells, and nothing changes if no cell remains. The current cell
// stays where it is. SelectRows counts on this too: a count of 0 makes the bottom smaller than the
// top and is ignored.
void TAdvStringGrid::SetSelection(const TGridRect& rect)
{
    const int left = std::max(rect.Left, fixedCols_);
    const int top = std::max(rect.Top, fixedRows_);
    const int right = std::min(rect.Right, colCount_ - 1);
    const int bottom = std::min(rect.Bottom, RowCount() - 1);
    if (left > right || top > bottom)
        return;
    const QItemSelection sel(model_->index(top, left), model_->index(bottom, right));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void TAdvStringGrid::SelectRows(int top, int count)
{
    SetSelection({fixedCols_, top, colCount_ - 1, top + count - 1});
}

int TAdvStringGrid::ColWidths(int col) const
{
    return (col >= 0 && col < colCount_) ? colWidths_[size_t(col)] : 0;
}

void TAdvStringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= colCount_)
        return;
    width = std::max(0, width);
    colWidths_[size_t(col)] = width;
    // Fixed columns are hidden in the view, so their width shows only as the size of the left
    // band.
    if (col >= fixedCols_)
        setColumnWidth(col, width);
    else
        syncBands();
}

int TAdvStringGrid::RowHeights(int row) const
{
    return (row >= 0 && row < RowCount()) ? rows_[size_t(row)].height : 0;
}

void TAdvStringGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    // A column may shrink to 0 pixels, a row only to 1.
    height = std::max(1, height);
    rows_[size_t(row)].height = height;
    if (row >= fixedRows_)
        setRowHeight(row, height);
    else
        syncBands();
}

int TAdvStringGrid::ClientWidth() const
{
    return viewport()->width() + fixedWidth();
}

int TAdvStringGrid::fixedWidth() const
{
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c)
        w += colWidths_[size_t(c)];
    return w;
}

int TAdvStringGrid::fixedHeight() const
{
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r)
        h += rows_[size_t(r)].height;
    return h;
}

// Left edge in the coordinates of the whole widget, frame and bands included. Fixed columns are
// summed from the frame; for the others the view supplies the position, which already accounts for
// scrolling and lies left of the viewport for a column scrolled out.
int TAdvStringGrid::colLeft(int col) const
{
    if (col < fixedCols_) {
        int x = frameWidth();
        for (int c = 0; c < col; ++c)
            x += colWidths_[size_t(c)];
        return x;
    }
    return viewport()->x() + columnViewportPosition(col);
}

int TAdvStringGrid::rowTop(int row) const
{
    if (row < fixedRows_) {
        int y = frameWidth();
        for (int r = 0; r < row; ++r)
            y += rows_[size_t(r)].height;
        return y;
    }
    return viewport()->y() + rowViewportPosition(row);
}

// For a merged cell this is the rectangle of the whole area, whichever of its cells is asked for.
// The loops include the end because the span counts the further columns: a span of 2 with widths
// of 64 sums three columns to 192.
QRect TAdvStringGrid::CellRect(int col, int row) const
{
    if (!inGrid(col, row))
        return {};
    const QPoint base = BaseCell(col, row);
    const QPoint span = CellSpan(base.x(), base.y());
    int width = 0;
    for (int c = base.x(); c <= base.x() + span.x(); ++c)
        width += colWidths_[size_t(c)];
    int height = 0;
    for (int r = base.y(); r <= base.y() + span.y(); ++r)
        height += rows_[size_t(r)].height;
    return QRect(colLeft(base.x()), rowTop(base.y()), width, height);
}

// Takes coordinates of the whole widget. The fixed part is searched by adding up stored sizes,
// since the view knows those sections only as hidden; elsewhere the view is asked. Both results
// are -1 unless both a column and a row were hit, so callers need to test just one. For a merged
// area it gives the cell under the mouse, not the base.
void TAdvStringGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    col = -1;
    row = -1;
    const int fw = frameWidth();
    const QRect vp = viewport()->geometry();
    // Columns.
    if (x >= fw && x < fw + fixedWidth()) {
        int left = fw;
        for (int c = 0; c < fixedCols_; ++c) {
            if (x < left + colWidths_[size_t(c)]) {
                col = c;
                break;
            }
            left += colWidths_[size_t(c)];
        }
    } else if (x >= vp.left() && x <= vp.right()) {
        col = columnAt(x - vp.left());
    }
    // Rows.
    if (y >= fw && y < fw + fixedHeight()) {
        int top = fw;
        for (int r = 0; r < fixedRows_; ++r) {
            if (y < top + rows_[size_t(r)].height) {
                row = r;
                break;
            }
            top += rows_[size_t(r)].height;
        }
    } else if (y >= vp.top() && y <= vp.bottom()) {
        row = rowAt(y - vp.top());
    }
    if (col < 0 || row < 0) {
        col = -1;
        row = -1;
    }
}

void TAdvStringGrid::SetCursor(int value)
{
    cursorValue_ = value;
    const QCursor cursor(value == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setCursor(cursor);
    viewport()->setCursor(cursor);
    horizontalHeader()->viewport()->setCursor(cursor);
    verticalHeader()->viewport()->setCursor(cursor);
}

// ---- rows

void TAdvStringGrid::InsertRows(int row, int count)
{
    if (count <= 0 || row < 0 || row > RowCount())
        return;
    HideInplaceEdit();
    // The marks are found through the coordinates in merges_, so they have to be cleared before
    // the rows move.
    clearMergeMarks();
    model_->beginInsertRows(QModelIndex(), row, row + count - 1);
    std::vector<RowRec> fresh(static_cast<size_t>(count));
    for (auto& r : fresh)
        r.cells.resize(size_t(colCount_));
    rows_.insert(rows_.begin() + row, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    model_->endInsertRows();
    // A merge below moves down; one the new rows cut through is split.
    std::erase_if(merges_, [row](const QRect& m) { return m.top() < row && m.bottom() >= row; });
    // With 2 rows inserted at row 3, an area over rows 5 to 6 moves to rows 7 to 8.
    for (auto& m : merges_) {
        if (m.top() >= row)
            m.translate(0, count);
    }
    applyMerges();
    syncHidden();
    if (row < fixedRows_)
        syncBands();
    ensureCurrent();
}

void TAdvStringGrid::RemoveRows(int row, int count)
{
    if (row < 0 || row >= RowCount() || count <= 0)
        return;
    count = std::min(count, RowCount() - row);
    HideInplaceEdit();
    clearMergeMarks();
    const int last = row + count - 1;
    model_->beginRemoveRows(QModelIndex(), row, last);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    model_->endRemoveRows();
    // An area that touches any removed row is dropped as a whole; those further down move up by
    // the number of removed rows.
    std::erase_if(merges_, [row, last](const QRect& m) { return m.top() <= last && m.bottom() >= row; });
    for (auto& m : merges_) {
        if (m.top() > last)
            m.translate(0, -count);
    }
    // Removing fixed rows does not lower their number while enough rows are left. The rows that
    // move up become fixed in their place.
    if (fixedRows_ > RowCount())
        fixedRows_ = RowCount();
    applyMerges();
    syncHidden();
    syncBands();
    ensureCurrent();
}

void TAdvStringGrid::SwapRows(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= RowCount() || b >= RowCount())
        return;
    HideInplaceEdit();
    clearMergeMarks();
    // Merge marks are stored in the cells and would travel with the rows, so areas through either
    // row are dropped. Text, row data and height do travel, because the whole row record is
    // exchanged.
    std::erase_if(merges_, [a, b](const QRect& m) {
        return (m.top() <= a && m.bottom() >= a) || (m.top() <= b && m.bottom() >= b);
    });
    std::swap(rows_[size_t(a)], rows_[size_t(b)]);
    applyMerges();
    // A fixed row has no visible section to resize; the syncBands call at the end takes care of
    // its height.
    for (int r : {a, b}) {
        if (r >= fixedRows_)
            setRowHeight(r, rows_[size_t(r)].height);
    }
    model_->changedRows(std::min(a, b), std::min(a, b));
    model_->changedRows(std::max(a, b), std::max(a, b));
    syncBands();
}

void TAdvStringGrid::AppendRow()
{
    SetRowCount(RowCount() + 1);
    if (OnAutoAddRow)
        OnAutoAddRow(this, RowCount() - 1);
}

// Empties only the text of the data cells; check boxes, colours, comments, buttons and row data
// stay. Merged areas that reach into the cleared data cells are dissolved, while those wholly in
// the fixed columns stay. An editor inside the range is closed first, or its later commit would
// bring text back.
void TAdvStringGrid::ClearNormalRows(int row, int count)
{
    const int first = std::max(row, fixedRows_);
    const int last = std::min(row + count - 1, RowCount() - 1);
    if (first > last)
        return;
    if (editor_ && editRow_ >= first && editRow_ <= last)
        HideInplaceEdit();
    clearMergeMarks();
    const int fixedCols = fixedCols_;
    std::erase_if(merges_, [first, last, fixedCols](const QRect& m) {
        return m.top() <= last && m.bottom() >= first && m.right() >= fixedCols;
    });
    applyMerges();
    for (int r = first; r <= last; ++r) {
        auto& cells = rows_[size_t(r)].cells;
        for (int c = fixedCols_; c < colCount_; ++c)
            cells[size_t(c)].text.clear();
    }
    model_->changedRows(first, last);
}

void TAdvStringGrid::ClearNormalCells()
{
    ClearNormalRows(fixedRows_, RowCount() - fixedRows_);
}

void TAdvStringGrid::AutoSizeColumns(bool fixedColsToo, int margin)
{
    AutoSizeColumnRange(fixedColsToo ? 0 : fixedCols_, colCount_ - 1, margin, 8);
}

void TAdvStringGrid::AutoSizeColumnRange(int first, int last, int margin, int minWidth)
{
    sizeColumnsToText(first, last, margin, minWidth, false);
}

void TAdvStringGrid::WidenColumnsToText(int first, int last, int margin)
{
    sizeColumnsToText(first, last, margin, 0, true);
}

// Works in two passes. First each column is fitted to its own cells, without areas that span
// several columns. Then each such area that is still too narrow for its text has the missing width
// spread over its columns within the range.
void TAdvStringGrid::sizeColumnsToText(int first, int last, int margin, int minWidth, bool widenOnly)
{
    first = std::max(0, first);
    last = std::min(last, colCount_ - 1);
    if (first > last)
        return;
    for (int c = first; c <= last; ++c) {
        int width = 0;
        for (int r = 0; r < RowCount(); ++r) {
            const Cell& cell = rows_[size_t(r)].cells[size_t(c)];
            // Covered cells are not painted; areas over several columns
            // come below.
            if (cell.baseCol >= 0 && (cell.baseCol != c || cell.baseRow != r || cell.spanX > 0))
                continue;
            width = std::max(width, CellContentWidth(c, r));
        }
        // When only widening, the present width is the lower limit, so a column never shrinks.
        // Otherwise minWidth alone is the limit.
        const int floor = widenOnly ? std::max(minWidth, colWidths_[size_t(c)]) : minWidth;
        SetColWidths(c, std::max(floor, width + margin));
    }
    // Narrow areas first, so that a wide one sees what the narrow ones added.
    std::vector<QRect> wide;
    for (const QRect& m : merges_)
        if (m.width() > 1 && m.right() >= first && m.left() <= last)
            wide.push_back(m);
    std::stable_sort(wide.begin(), wide.end(), [](const QRect& a, const QRect& b) { return a.width() < b.width(); });
    for (const QRect& m : wide) {
        int have = 0;
        for (int c = m.left(); c <= m.right(); ++c)
            have += colWidths_[size_t(c)];
        // The present widths are summed again for each area, because an area handled earlier may
        // have widened some of the same columns.
        const int lack = CellContentWidth(m.left(), m.top()) + margin - have;
        if (lack <= 0)
            continue;
        const int from = std::max(first, m.left());
        const int to = std::min(last, m.right());
        const int n = to - from + 1;
        // A lack of 10 pixels over 3 columns gives shares of 4, 3 and 3, which add up to exactly
        // 10.
        for (int c = from; c <= to; ++c) {
            // The remainder goes to the first columns, one pixel each.
            const int share = lack / n + ((c - from) < lack % n ? 1 : 0);
            SetColWidths(c, colWidths_[size_t(c)] + share);
        }
    }
}

void TAdvStringGrid::AutoSizeRows(bool fixedRowsToo, int margin)
{
    const QRect probe(0, 0, 1000, 1000);
    for (int r = fixedRowsToo ? 0 : fixedRows_; r < RowCount(); ++r) {
        int height = 0;
        for (int c = 0; c < colCount_; ++c) {
            const int lines = int(DisplayText(c, r).count(u'\n')) + 1;
            const QFontMetrics fm(CellFont(c, r), viewport());
            // The difference between the probe's height and that of its text rectangle is the
            // vertical inset of a cell, so the inset stays defined in CellTextRect alone.
            height = std::max(height, lines * fm.lineSpacing() + probe.height() - CellTextRect(c, r, probe).height());
        }
        SetRowHeights(r, std::max(8, height + margin));
    }
}

// Height for the lines that the line feeds in the text produce; long lines are not wrapped. Two
// lines with a spacing of 16 need 32 pixels plus the inset of 3, so 35.
int TAdvStringGrid::CellTextHeight(int col, int row) const
{
    const QRect probe(0, 0, 1000, 1000);
    const int lines = int(DisplayText(col, row).count(u'\n')) + 1;
    const QFontMetrics fm(CellFont(col, row), viewport());
    return lines * fm.lineSpacing() + probe.height() - CellTextRect(col, row, probe).height();
}

void TAdvStringGrid::FitRowsToText(int first, int last, int minHeight)
{
    first = std::max(0, first);
    last = std::min(last, RowCount() - 1);
    for (int r = first; r <= last; ++r) {
        int height = minHeight;
        for (int c = 0; c < colCount_; ++c) {
            const Cell& cell = rows_[size_t(r)].cells[size_t(c)];
            // A covered cell is not painted; an area over several rows has
            // the height of them all.
            if (cell.baseCol >= 0 && (cell.baseCol != c || cell.baseRow != r || cell.spanY > 0))
                continue;
            height = std::max(height, CellTextHeight(c, r));
        }
        // Rows that already fit are skipped, which spares the view a resize for each of them.
        if (height != rows_[size_t(r)].height)
            SetRowHeights(r, height);
    }
}

// ---- merges

void TAdvStringGrid::clearMergeMarks()
{
    // Resets the marks in the cells but keeps merges_ itself, from which applyMerges can rebuild
    // them. The bounds are checked, so areas that reach past the end of the grid are tolerated
    // here.
    for (const QRect& m : merges_) {
        for (int r = m.top(); r <= m.bottom() && r < RowCount(); ++r) {
            for (int c = m.left(); c <= m.right() && c < colCount_; ++c) {
                Cell& cell = rows_[size_t(r)].cells[size_t(c)];
                cell.baseCol = cell.baseRow = -1;
                cell.spanX = cell.spanY = 0;
            }
        }
    }
}

// Rebuilds the marks of the cells and the view's spans from merges_. Unlike clearMergeMarks it
// does not check bounds, so callers remove areas that no longer fit first. An area that starts in
// the fixed part gets no span in the view, as the bands paint it through CellRect.
void TAdvStringGrid::applyMerges()
{
    clearSpans();
    for (const QRect& m : merges_) {
        for (int r = m.top(); r <= m.bottom(); ++r) {
            for (int c = m.left(); c <= m.right(); ++c) {
                Cell& cell = rows_[size_t(r)].cells[size_t(c)];
                cell.baseCol = m.left();
                cell.baseRow = m.top();
            }
        }
        Cell& base = rows_[size_t(m.top())].cells[size_t(m.left())];
        base.spanX = m.width() - 1;
        base.spanY = m.height() - 1;
        if (m.top() >= fixedRows_ && m.left() >= fixedCols_)
            setSpan(m.top(), m.left(), m.height(), m.width());
    }
}

// Makes one area out of the given cells, cut off at the edges of the grid. Texts are not touched:
// the covered cells keep theirs and merely stop being painted, so they show again after a split.
void TAdvStringGrid::MergeCells(int col, int row, int colCount, int rowCount)
{
    if (!inGrid(col, row) || colCount < 1 || rowCount < 1)
        return;
    const int right = std::min(col + colCount - 1, colCount_ - 1);
    const int bottom = std::min(row + rowCount - 1, RowCount() - 1);
    // Earlier merges under the new area go first: merges never overlap.
    std::vector<QPoint> bases;
    for (int r = row; r <= bottom; ++r) {
        for (int c = col; c <= right; ++c) {
            const Cell& cell = rows_[size_t(r)].cells[size_t(c)];
            if (cell.baseCol >= 0)
                bases.emplace_back(cell.baseCol, cell.baseRow);
        }
    }
    // The bases were collected beforehand because splitting changes the marks the loop above
    // reads. The same base can be listed many times; after the first split its cell carries no
    // mark, and SplitCells returns at once.
    for (const QPoint& b : bases)
        SplitCells(b.x(), b.y());
    // A single cell is no area. Merging one cell therefore just dissolves whatever area it
    // belonged to.
    if (right == col && bottom == row)
        return;
    const QRect area(QPoint(col, row), QPoint(right, bottom));
    merges_.push_back(area);
    for (int r = row; r <= bottom; ++r) {
        for (int c = col; c <= right; ++c) {
            Cell& cell = rows_[size_t(r)].cells[size_t(c)];
            cell.baseCol = col;
            cell.baseRow = row;
        }
    }
    Cell& base = rows_[size_t(row)].cells[size_t(col)];
    base.spanX = right - col;
    base.spanY = bottom - row;
    if (row >= fixedRows_ && col >= fixedCols_)
        setSpan(row, col, area.height(), area.width());
    cellUpdated(col, row);
    if (row >= fixedRows_ && col >= fixedCols_)
        viewport()->update();
}

// Accepts any cell of the area, not just the base. Only this area's marks and span are reset, so
// other merges need no rebuilding.
void TAdvStringGrid::SplitCells(int col, int row)
{
    const Cell* cell = cellAt(col, row);
    if (!cell || cell->baseCol < 0)
        return;
    const QPoint base(cell->baseCol, cell->baseRow);
    auto it = std::find_if(merges_.begin(), merges_.end(), [&base](const QRect& m) { return m.topLeft() == base; });
    if (it == merges_.end())
        return;
    const QRect m = *it;
    merges_.erase(it);
    for (int r = m.top(); r <= m.bottom(); ++r) {
        for (int c = m.left(); c <= m.right(); ++c) {
            Cell& x = rows_[size_t(r)].cells[size_t(c)];
            x.baseCol = x.baseRow = -1;
            x.spanX = x.spanY = 0;
        }
    }
    // A span of 1 x 1 is Qt's way to remove a span. It is set only for areas that had been given
    // one.
    if (m.top() >= fixedRows_ && m.left() >= fixedCols_)
        setSpan(m.top(), m.left(), 1, 1);
    cellUpdated(m.left(), m.top());
    viewport()->update();
}

bool TAdvStringGrid::IsMergedCell(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    return cell && cell->baseCol >= 0;
}

bool TAdvStringGrid::IsBaseCell(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    return cell && cell->baseCol == col && cell->baseRow == row;
}

// Gives the further columns and rows of the whole area for any cell in it, and (0, 0) for a plain
// cell or one outside the grid.
QPoint TAdvStringGrid::CellSpan(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    if (!cell || cell->baseCol < 0)
        return {0, 0};
    const Cell& base = rows_[size_t(cell->baseRow)].cells[size_t(cell->baseCol)];
    return {base.spanX, base.spanY};
}

// A cell without a merge, or outside the grid, is its own base. Callers can therefore compare
// bases without checking for merges first.
QPoint TAdvStringGrid::BaseCell(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    if (!cell || cell->baseCol < 0)
        return {col, row};
    return {cell->baseCol, cell->baseRow};
}

// ---- per cell

void TAdvStringGrid::AddColorComment(int col, int row, const QString& comment, int color)
{
    if (Cell* cell = cellAt(col, row)) {
        cell->comment = comment;
        cell->commentColor = color;
        cell->hasComment = true;
        cellUpdated(col, row);
    }
}

void TAdvStringGrid::RemoveComment(int col, int row)
{
    if (Cell* cell = cellAt(col, row)) {
        if (!cell->hasComment)
            return;
        cell->comment.clear();
        cell->commentColor = clCommentDefault;
        cell->hasComment = false;
        cellUpdated(col, row);
    }
}

QString TAdvStringGrid::GetComment(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    return cell && cell->hasComment ? cell->comment : QString();
}

int TAdvStringGrid::CommentColor(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    return cell && cell->hasComment ? cell->commentColor : clCommentDefault;
}

void TAdvStringGrid::AddCheckBox(int col, int row, bool state, bool)
{
    if (Cell* cell = cellAt(col, row)) {
        cell->check = state ? 1 : 0;
        cellUpdated(col, row);
    }
}

bool TAdvStringGrid::HasCheckBox(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    return cell && cell->check >= 0;
}

// On false the state argument is left as the caller set it.
bool TAdvStringGrid::GetCheckBoxState(int col, int row, bool& state) const
{
    const Cell* cell = cellAt(col, row);
    if (!cell || cell->check < 0)
        return false;
    state = cell->check == 1;
    return true;
}

void TAdvStringGrid::SetCheckBoxState(int col, int row, bool state)
{
    Cell* cell = cellAt(col, row);
    if (cell && cell->check >= 0) {
        // A cell without a check box stays without one; only AddCheckBox creates it.
        cell->check = state ? 1 : 0;
        cellUpdated(col, row);
    }
}

void TAdvStringGrid::RemoveCheckBox(int col, int row)
{
    Cell* cell = cellAt(col, row);
    if (cell && cell->check >= 0) {
        cell->check = -1;
        cellUpdated(col, row);
    }
}

void TAdvStringGrid::AddButton(int col, int row, int width, int height, const QString& caption,
                               TAlignment horizontal, TVAlignment vertical)
{
    if (Cell* cell = cellAt(col, row)) {
        auto info = std::make_shared<ButtonInfo>();
        info->width = width;
        info->height = height;
        info->caption = caption;
        info->horizontal = horizontal;
        info->vertical = vertical;
        cell->button = info;
        cellUpdated(col, row);
    }
}

void TAdvStringGrid::RemoveButton(int col, int row)
{
    if (Cell* cell = cellAt(col, row)) {
        cell->button.reset();
        cellUpdated(col, row);
    }
}

bool TAdvStringGrid::HasButton(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    return cell && cell->button;
}

int TAdvStringGrid::Colors(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    return cell && cell->color >= 0 ? cell->color : clGridWindow;
}

void TAdvStringGrid::SetColors(int col, int row, int color)
{
    if (Cell* cell = cellAt(col, row)) {
        // Keeping just the low 24 bits means a stored colour is never negative and can't be taken
        // for the -1 that stands for no colour.
        cell->color = color & 0xFFFFFF;
        cellUpdated(col, row);
    }
}

int32_t TAdvStringGrid::RowData(int row) const
{
    return (row >= 0 && row < RowCount()) ? rows_[size_t(row)].data : quarn::NoValueInt;
}

void TAdvStringGrid::SetRowData(int row, int32_t value)
{
    if (row >= 0 && row < RowCount())
        rows_[size_t(row)].data = value;
}

// ---- editing

bool TAdvStringGrid::IsFixedCellAt(int col, int row) const
{
    if (col < fixedCols_ || row < fixedRows_)
        return true;
    // Beyond the fixed rows and columns the handler can declare single data cells fixed. Such a
    // cell is painted as fixed and refuses editing, but it remains part of the scrolling area.
    bool fixed = false;
    if (OnIsFixedCell)
        OnIsFixedCell(const_cast<TAdvStringGrid*>(this), col, row, fixed);
    return fixed;
}

TEditorType TAdvStringGrid::EditorTypeOf(int col, int row)
{
    TEditorType type = edNormal;
    if (OnGetEditorType)
        OnGetEditorType(this, col, row, type);
    return type;
}

bool TAdvStringGrid::EditMode() const
{
    return editor_ != nullptr;
}

// Asked while an editor is open: the navigation setting is the default, and the handler can
// overrule it for the cell being edited.
bool TAdvStringGrid::CtrlEnterBreaksLine()
{
    if (!editor_)
        return false;
    bool allow = Navigation.AllowCtrlEnter;
    if (OnGetCtrlEnter)
        OnGetCtrlEnter(this, editCol_, editRow_, allow);
    return allow;
}

bool TAdvStringGrid::CellAsStored(int col, int row) const
{
    bool asStored = false;
    if (OnGetCellAsStored)
        OnGetCellAsStored(const_cast<TAdvStringGrid*>(this), col, row, asStored);
    return asStored;
}

QWidget* TAdvStringGrid::InplaceEditor() const
{
    return editor_;
}

QWidget* TAdvStringGrid::ColorPopup() const
{
    return colorPopup_;
}

// True also when an editor was open already. Otherwise the current cell has to pass the tests in
// edit, so a fixed cell or one without an editor gives false.
bool TAdvStringGrid::ShowInplaceEdit()
{
    if (editor_)
        return true;
    const QModelIndex i = currentIndex();
    return i.isValid() && edit(i, QAbstractItemView::AllEditTriggers, nullptr);
}

void TAdvStringGrid::HideInplaceEdit()
{
    if (!editor_)
        return;
    QWidget* editor = editor_;
    commitData(editor);
    // Committing runs OnCellValidate, and a handler may close the editor itself. It is closed here
    // only if it is still the registered one.
    if (editor_ == editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Called by the delegate as soon as an editor exists. The grid keeps the cell's position along
// with it, since handlers and Cells need to know which cell is being edited.
void TAdvStringGrid::editorCreated(QWidget* editor, int col, int row)
{
    editor_ = editor;
    editCol_ = col;
    editRow_ = row;
    if (auto* color = dynamic_cast<TGridColorEdit*>(editor))
        colorPopup_ = color->popup;
}

void TAdvStringGrid::editorDestroyed(QWidget* editor)
{
    // An editor that is no longer the registered one is ignored, so a late call can't wipe the
    // state of a newer editor.
    if (editor_ != editor)
        return;
    editor_ = nullptr;
    editCol_ = editRow_ = -1;
    if (colorPopup_)
        colorPopup_->hide();
    colorPopup_ = nullptr;
}

// The way from an editor back into the cell. OnCellValidate may change the value or refuse it; a
// refused value is dropped and the cell keeps its old text.
void TAdvStringGrid::CommitEditorText(int col, int row, const QString& text)
{
    Cell* cell = cellAt(col, row);
    if (!cell)
        return;
    QString value = text;
    bool valid = true;
    if (OnCellValidate)
        OnCellValidate(this, col, row, value, valid);
    if (!valid)
        return;
    // The cell may have gone while the handler ran.
    cell = cellAt(col, row);
    if (!cell)
        return;
    cell->text = value;
    cellUpdated(col, row);
}

// The handler supplies the list for this cell, and the result is the place of the cell's text in
// it, or -1 if it isn't there. The text comes from Cells, so an open editor counts.
// EditCombo.Items holds this cell's list afterwards.
int TAdvStringGrid::ComboIndex(int col, int row)
{
    if (!inGrid(col, row))
        return -1;
    EditCombo.Items.clear();
    if (OnGetEditorProp)
        OnGetEditorProp(this, col, row);
    return static_cast<int>(EditCombo.Items.indexOf(Cells(col, row)));
}

void TAdvStringGrid::SetComboIndex(int col, int row, int index)
{
    if (!inGrid(col, row))
        return;
    EditCombo.Items.clear();
    if (OnGetEditorProp)
        OnGetEditorProp(this, col, row);
    // An index outside the list, -1 included, leaves the text as it is.
    if (index >= 0 && index < EditCombo.Items.size())
        SetCells(col, row, EditCombo.Items.at(index));
}

// The way a user's click or the space bar changes a check box: a disabled grid refuses,
// OnCheckBoxCanToggle may veto, and OnCheckBoxChange reports the new state. SetCheckBoxState does
// none of this.
void TAdvStringGrid::ToggleCheckBox(int col, int row)
{
    Cell* cell = cellAt(col, row);
    if (!cell || cell->check < 0 || !isEnabled())
        return;
    bool can = true;
    if (OnCheckBoxCanToggle)
        OnCheckBoxCanToggle(this, col, row, can);
    // The handler may have removed the row or the check box, so both are looked up anew before the
    // state is flipped.
    cell = cellAt(col, row);
    if (!can || !cell || cell->check < 0)
        return;
    cell->check = cell->check == 1 ? 0 : 1;
    cellUpdated(col, row);
    if (OnCheckBoxChange)
        OnCheckBoxChange(this, col, row, cell->check == 1);
}

void TAdvStringGrid::PickColor(int col, int row, int color)
{
    if (!inGrid(col, row))
        return;
    SetColors(col, row, color);
    if (OnColorSelected)
        OnColorSelected(this, col, row, color & 0xFFFFFF);
    // The editor closes without a commit, because the colour is already stored and there is no
    // text to bring back. An editor on another cell stays open.
    if (editor_ && editCol_ == col && editRow_ == row) {
        QWidget* editor = editor_;
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// A box of 13 x 13 pixels, 3 pixels from the left and centred vertically: in a cell 22 pixels high
// it starts 4 pixels below the top. Painting and hit testing both use this rectangle, so they
// can't drift apart.
QRect TAdvStringGrid::CheckBoxRect(const QRect& cellRect) const
{
    return QRect(cellRect.left() + 3, cellRect.top() + (cellRect.height() - 13) / 2, 13, 13);
}

QFont TAdvStringGrid::CellFont(int col, int row) const
{
    return IsFixedCellAt(col, row) ? FixedFont : Font;
}

QRect TAdvStringGrid::CellTextRect(int col, int row, const QRect& cellRect) const
{
    // Clear of the grid lines on the right and bottom edge.
    QRect content = cellRect.adjusted(2, 1, -3, -2);
    // The text starts after the check box: in a cell that begins at 0 the box ends at pixel 15 and
    // the text starts at 19.
    const Cell* cell = cellAt(col, row);
    if (cell && cell->check >= 0)
        content.setLeft(CheckBoxRect(cellRect).right() + 4);
    return content;
}

// Width the cell needs to show its longest line unclipped. Both the rounded-up exact width and the
// whole-pixel width of each line are measured and the larger one counts. With the inset this adds
// 5 pixels to the text, or 22 for a cell with a check box. A button asks for its own width plus 2,
// and the wider of the two wins.
int TAdvStringGrid::CellContentWidth(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    if (!cell)
        return 0;
    const QString text = DisplayText(col, row);
    int width = 0;
    if (!text.isEmpty() || cell->check >= 0) {
        // Measured on the device the painter draws on, in its font.
        const QFont font = CellFont(col, row);
        const QFontMetricsF exact(font, viewport());
        const QFontMetrics whole(font, viewport());
        int widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = std::max({widest, int(std::ceil(exact.horizontalAdvance(line))), whole.horizontalAdvance(line)});
        // The inset is what the text rectangle leaves of a cell.
        const QRect probe(0, 0, 10000, 100);
        width = widest + probe.width() - CellTextRect(col, row, probe).width();
    }
    if (cell->button)
        width = std::max(width, cell->button->width + 2);
    return width;
}

// The button is limited to the cell less 2 pixels each way and then aligned. In a cell 64 wide
// from 0, a button of 40 starts at 12 when centred and at 23 when right-aligned, where it ends at
// pixel 62 and leaves the grid line at 63 free.
QRect TAdvStringGrid::ButtonRect(int col, int row, const QRect& cellRect) const
{
    const Cell* cell = cellAt(col, row);
    if (!cell || !cell->button)
        return {};
    const ButtonInfo& b = *cell->button;
    const int w = std::min(b.width, cellRect.width() - 2);
    const int h = std::min(b.height, cellRect.height() - 2);
    int x = cellRect.left() + 1;
    if (b.horizontal == taCenter)
        x = cellRect.left() + (cellRect.width() - w) / 2;
    else if (b.horizontal == taRightJustify)
        x = cellRect.right() - w;
    int y = cellRect.top() + 1;
    if (b.vertical == vtaCenter)
        y = cellRect.top() + (cellRect.height() - h) / 2;
    else if (b.vertical == vtaBottom)
        y = cellRect.bottom() - h;
    return QRect(x, y, w, h);
}

// The text as painted and measured. If the handler calls the cell a float and the stored text
// parses as a number, it is formatted: "3.14159" with "%.2f" shows two decimals. Text that does
// not parse is shown as it stands.
QString TAdvStringGrid::DisplayText(int col, int row) const
{
    const Cell* cell = cellAt(col, row);
    if (!cell)
        return {};
    QString text = cell->text;
    if (OnGetFloatFormat) {
        bool isFloat = false;
        QString format;
        OnGetFloatFormat(const_cast<TAdvStringGrid*>(this), col, row, isFloat, format);
        if (isFloat) {
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            if (ok)
                text = FormatFloat(value, format);
        }
    }
    // The pair has to be replaced before the single carriage return, or each pair would turn into
    // two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

bool TAdvStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || !editing_ || !isEnabled())
        return false;
    const int col = index.column();
    const int row = index.row();
    if (IsFixedCellAt(col, row))
        return false;
    // These two types never open a widget; a check box is changed by ToggleCheckBox instead.
    const TEditorType type = EditorTypeOf(col, row);
    if (type == edNone || type == edCheckBox)
        return false;
    if (editor_)
        return QTableView::edit(index, trigger, event);
    // Remembers the key only for the duration of the base call, in which the new editor receives
    // it. The pointer is cleared right after, as the event does not live longer.
    startingKey_ = (event && event->type() == QEvent::KeyPress) ? event : nullptr;
    const bool opened = QTableView::edit(index, trigger, event);
    startingKey_ = nullptr;
    if (opened && type == edColorPickerDropDown) {
        if (auto* color = dynamic_cast<TGridColorEdit*>(editor_))
            color->showPopup();
    }
    return opened;
}

void TAdvStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    // In this mode an editor follows the current cell. The test for an open editor prevents
    // opening a second one, and an invisible grid opens none.
    if (alwaysShowEditor_ && editing_ && current.isValid() && !editor_ && isVisible())
        edit(current, QAbstractItemView::AllEditTriggers, nullptr);
}

// ---- keys

bool TAdvStringGrid::DispatchKey(QObject* sender, QKeyEvent* event)
{
    // Offers a key to the handlers in two steps: OnKeyDown with the key code, then OnKeyPress with
    // the character. A handler takes the key by setting the code to 0 or the character to null,
    // and true tells the caller to do nothing more with it. Any other change a handler makes has
    // no effect, because the event itself stays as it was.
    int key = event->key();
    lastKeyModifiers_ = event->modifiers();
    if (OnKeyDown) {
        OnKeyDown(sender, key, event->modifiers());
        if (key == 0)
            return true;
    }
    QChar ch;
    // Both Enter keys become character 13, and Tab and Shift+Tab both become 9, whatever text Qt
    // supplies for them. A key without a character, such as an arrow, skips OnKeyPress.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ch = QChar(13); break;
    case Qt::Key_Backspace: ch = QChar(8); break;
    case Qt::Key_Escape: ch = QChar(27); break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: ch = QChar(9); break;
    default:
        if (!event->text().isEmpty())
            ch = event->text().at(0);
    }
    if (!ch.isNull() && OnKeyPress) {
        QChar pressed = ch;
        OnKeyPress(sender, pressed);
        if (pressed.isNull())
            return true;
    }
    return false;
}

bool TAdvStringGrid::event(QEvent* event)
{
    // Taken here, ahead of keyPressEvent, so the handlers see a key before the view moves the cell
    // or opens an editor with it. While an editor is open, its keys come through the delegate's
    // event filter instead.
    if (event->type() == QEvent::KeyPress && !editor_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (DispatchKey(this, key)) {
            event->accept();
            return true;
        }
        // Space toggles a check box only without modifiers; on other cells it goes on to the view.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            const QModelIndex i = currentIndex();
            if (i.isValid() && HasCheckBox(i.column(), i.row())) {
                ToggleCheckBox(i.column(), i.row());
                event->accept();
                return true;
            }
        }
    }
    return QTableView::event(event);
}

void TAdvStringGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter stays in the grid, so that a dialog's default button does not
    // take it.
    if (!editor_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex TAdvStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    // Arrow down in the last row adds a row and goes there. With 5 rows and the current cell in
    // row 4, the grid grows to 6 rows and row 5 is returned. OnSelectCell is not asked on this
    // path.
    if (action == MoveDown && Navigation.AppendOnArrowDown && current.isValid() && current.row() == RowCount() - 1) {
        AppendRow();
        return model_->index(RowCount() - 1, current.column());
    }
    QModelIndex target = QTableView::moveCursor(action, modifiers);
    if (target.isValid() && target != current) {
        // Returning the present index makes a refused move, or one to a cell that can't be
        // current, have no effect.
        if (!isDataCell(target.column(), target.row()) || !askSelect(target.column(), target.row()))
            return current;
    }
    return target;
}

// ---- focus

bool TAdvStringGrid::ownsWidget(const QWidget* w) const
{
    // Walks up the parents, which also works across windows, so an editor's popup counts as part
    // of the grid.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p == this)
            return true;
    }
    return false;
}

// Moves of the focus between the grid and its own editors are not reported, since both sides then
// belong to the grid. OnEnter and OnExit fire only when the focus crosses its border.
void TAdvStringGrid::focusChangedSlot(QWidget* old, QWidget* now)
{
    const bool had = ownsWidget(old);
    const bool has = ownsWidget(now);
    if (had == has)
        return;
    hasFocus_ = has;
    if (has && OnEnter)
        OnEnter(this);
    else if (!has && OnExit)
        OnExit(this);
}

// ---- mouse

QPoint TAdvStringGrid::viewportToGrid(const QPoint& p) const
{
    // The handlers and MouseToCell work in coordinates of the whole widget, in which the bands and
    // the frame lie before the viewport.
    return p + viewport()->pos();
}

void TAdvStringGrid::fireMouse(QEvent::Type type, QMouseEvent* event, const QPoint& gridPos)
{
    switch (type) {
    case QEvent::MouseButtonPress:
        if (OnMouseDown)
            OnMouseDown(this, event->button(), event->modifiers(), gridPos.x(), gridPos.y());
        break;
    case QEvent::MouseMove:
        if (OnMouseMove)
            OnMouseMove(this, event->modifiers(), gridPos.x(), gridPos.y());
        break;
    case QEvent::MouseButtonRelease:
        if (OnMouseUp)
            OnMouseUp(this, event->button(), event->modifiers(), gridPos.x(), gridPos.y());
        break;
    default: break;
    }
}

// OnMouseDown comes first, whatever the cell. The pressed cell is then remembered for the release,
// the base of a merged area takes the place of its covered cells, and a move to another cell needs
// the consent of OnSelectCell. Check boxes and buttons are served before the view gets the event.
void TAdvStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint vp = event->position().toPoint();
    const QPoint gp = viewportToGrid(vp);
    fireMouse(QEvent::MouseButtonPress, event, gp);
    int col, row;
    MouseToCell(gp.x(), gp.y(), col, row);
    pressCol_ = col;
    pressRow_ = row;
    if (!isDataCell(col, row) || !isEnabled())
        return;
    const QPoint base = BaseCell(col, row);
    col = base.x();
    row = base.y();
    // The selection mode can change at any time through MouseActions, so the view's behaviour is
    // set anew at each press.
    setSelectionBehavior(MouseActions.RowSelect   ? QAbstractItemView::SelectRows
                         : MouseActions.ColSelect ? QAbstractItemView::SelectColumns
                                                  : QAbstractItemView::SelectItems);
    const bool moves = !(col == Col() && row == Row() && currentIndex().isValid());
    if (moves && editor_)
        HideInplaceEdit();
    if (moves && !askSelect(col, row))
        return;
    if (event->button() == Qt::LeftButton) {
        const QRect rect = CellRect(col, row);
        if (HasCheckBox(col, row) && CheckBoxRect(rect).contains(gp)) {
            setCurrentRaw(col, row);
            setFocus(Qt::MouseFocusReason);
            ToggleCheckBox(col, row);
            // Marks the press as used up, so that the release reports no click on the cell. -1
            // would not do, as it stands for a press outside the cells.
            pressCol_ = -2;
            return;
        }
        if (HasButton(col, row) && ButtonRect(col, row, rect).contains(gp)) {
            setCurrentRaw(col, row);
            setFocus(Qt::MouseFocusReason);
            if (OnButtonClick)
                OnButtonClick(this, col, row);
            pressCol_ = -2;
            return;
        }
    }
    if (!moves && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == 0) {
        // A click on the current cell keeps the selection as it is.
        setFocus(Qt::MouseFocusReason);
        clearSelection();
        selectionModel()->select(currentIndex(), QItemSelectionModel::Select |
                                                     (MouseActions.RowSelect ? QItemSelectionModel::Rows
                                                                             : QItemSelectionModel::NoUpdate));
        return;
    }
    QTableView::mousePressEvent(event);
}

void TAdvStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    fireMouse(QEvent::MouseMove, event, viewportToGrid(event->position().toPoint()));
    QTableView::mouseMoveEvent(event);
}

void TAdvStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint gp = viewportToGrid(event->position().toPoint());
    fireMouse(QEvent::MouseButtonRelease, event, gp);
    QTableView::mouseReleaseEvent(event);
    int col, row;
    MouseToCell(gp.x(), gp.y(), col, row);
    // A click is a press and a release in the same cell or the same merged area; for an area the
    // handlers get the base. Releasing over another cell ends a drag and reports nothing.
    if (col >= 0 && pressCol_ != -2 && BaseCell(col, row) == BaseCell(pressCol_, pressRow_)) {
        const QPoint base = BaseCell(col, row);
        if (OnClickCell)
            OnClickCell(this, base.x(), base.y());
        if (OnClick)
            OnClick(this);
        // The list drops only when the clicked cell has really become the current one, so not
        // after OnSelectCell refused the move.
        if (directComboDrop_ && editing_ && isDataCell(base.x(), base.y()) && base.x() == Col() && base.y() == Row()) {
            const TEditorType type = EditorTypeOf(base.x(), base.y());
            if ((type == edComboList || type == edComboEdit) && ShowInplaceEdit()) {
                if (auto* combo = dynamic_cast<TGridCombo*>(editor_))
                    combo->showPopup();
            }
        }
    }
    pressCol_ = pressRow_ = -1;
}

void TAdvStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint gp = viewportToGrid(event->position().toPoint());
    int col, row;
    MouseToCell(gp.x(), gp.y(), col, row);
    if (col >= 0 && OnDblClickCell) {
        const QPoint base = BaseCell(col, row);
        OnDblClickCell(this, base.x(), base.y());
    }
    if (!isDataCell(col, row))
        return;
    const QRect rect = CellRect(col, row);
    // Two quick clicks on a check box or button are meant for it, so the view is kept from opening
    // an editor.
    if ((HasCheckBox(col, row) && CheckBoxRect(rect).contains(gp)) ||
        (HasButton(col, row) && ButtonRect(col, row, rect).contains(gp)))
        return;
    QTableView::mouseDoubleClickEvent(event);
}

// Does for the bands and the corner what the mouse handlers above do for the viewport, with gp in
// coordinates of the whole widget. It also sizes columns and selects whole rows or columns. A
// double click only reports its cell.
void TAdvStringGrid::bandMouse(QMouseEvent* event, const QPoint& gp)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonDblClick) {
        int col, row;
        MouseToCell(gp.x(), gp.y(), col, row);
        if (col >= 0 && OnDblClickCell)
            OnDblClickCell(this, col, row);
        return;
    }
    fireMouse(type, event, gp);
    if (!isEnabled())
        return;
    int col, row;
    MouseToCell(gp.x(), gp.y(), col, row);
    if (type == QEvent::MouseMove) {
        if (resizeCol_ >= 0 && (event->buttons() & Qt::LeftButton))
            SetColWidths(resizeCol_, std::max(4, resizeStartWidth_ + gp.x() - resizeStartX_));
        return;
    }
    if (type == QEvent::MouseButtonPress) {
        pressCol_ = col;
        pressRow_ = row;
        resizeCol_ = -1;
        // A press on a column border in the fixed rows starts sizing it.
        if (event->button() == Qt::LeftButton && gp.y() < frameWidth() + fixedHeight()) {
            for (int c = 0; c < colCount_; ++c) {
                const int right = colLeft(c) + colWidths_[size_t(c)];
                // A border counts within 3 pixels on either side. Scrolled columns whose border
                // lies behind the left band are left out, because a press there is meant for the
                // fixed column on top.
                if (std::abs(gp.x() - right) <= 3 && (c < fixedCols_ || right > viewport()->x())) {
                    resizeCol_ = c;
                    resizeStartX_ = gp.x();
                    resizeStartWidth_ = colWidths_[size_t(c)];
                    return;
                }
            }
        }
        if (col < 0 || event->button() != Qt::LeftButton)
            return;
        HideInplaceEdit();
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        // Shift extends from the current cell, which stays where it is.
        if (MouseActions.RowSelect && col < fixedCols_ && row >= fixedRows_) {
            if (shift && currentIndex().isValid()) {
                // With the current cell in row 5, a Shift click on row 2 selects 4 rows from row
                // 2, so rows 2 to 5.
                SelectRows(std::min(Row(), row), std::abs(row - Row()) + 1);
                return;
            }
            const int target = Col();
            if (row != Row() && !askSelect(target, row))
                return;
            setFocus(Qt::MouseFocusReason);
            // The current cell moves without touching the selection, and SelectRows then replaces
            // the selection in one step. The column stays, so the view does not scroll sideways to
            // another one.
            const QModelIndex i = model_->index(row, target);
            selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
            SelectRows(row, 1);
            scrollTo(i);
        } else if (MouseActions.ColSelect && row < fixedRows_ && col >= fixedCols_) {
            if (shift && currentIndex().isValid()) {
                SetSelection({std::min(Col(), col), fixedRows_, std::max(Col(), col), RowCount() - 1});
                return;
            }
            const int target = Row();
            if (col != Col() && !askSelect(col, target))
                return;
            setFocus(Qt::MouseFocusReason);
            const QModelIndex i = model_->index(target, col);
            selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
            SetSelection({col, fixedRows_, col, RowCount() - 1});
        }
        return;
    }
    if (type == QEvent::MouseButtonRelease) {
        // The end of a column drag is no click, so the handlers are skipped. The flag is read
        // before resizeCol_ is reset.
        const bool wasResize = resizeCol_ >= 0;
        resizeCol_ = -1;
        if (!wasResize && col >= 0 && col == pressCol_ && row == pressRow_) {
            if (OnClickCell)
                OnClickCell(this, col, row);
            if (OnClick)
                OnClick(this);
        }
        pressCol_ = pressRow_ = -1;
    }
}

bool TAdvStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Events of the two header viewports and the corner button are handled as the grid's own.
    // Mouse events are mapped into the grid's coordinates and end here, so the headers and the
    // corner never act on them; in particular, the corner does not select everything.
    auto* w = qobject_cast<QWidget*>(watched);
    const bool band =
        w && (w == horizontalHeader()->viewport() || w == verticalHeader()->viewport() || w == findChild<QAbstractButton*>());
    if (!band)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        bandMouse(me, w->mapTo(this, me->position().toPoint()));
        return true;
    }
    case QEvent::Paint:
        // The corner is a plain button without a paint method of ours, so its fixed cells are
        // drawn here in place of its own look. The headers paint themselves in TGridBandHeader.
        if (w == findChild<QAbstractButton*>()) {
            QPainter painter(w);
            paintBand(painter, w, true, true);
            return true;
        }
        break;
    default: break;
    }
    return QTableView::eventFilter(watched, event);
}

void TAdvStringGrid::scrollContentsBy(int dx, int dy)
{
    // The bands show the cells of the visible rows and columns, so they have to follow each scroll
    // step.
    QTableView::scrollContentsBy(dx, dy);
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

// ---- layout of the bands

void TAdvStringGrid::syncHidden()
{
    // Brings hidden sections and sizes of the view into line with fixedRows_, fixedCols_ and the
    // stored geometry. It has to run after each change in the number of rows or columns or of the
    // fixed ones.
    auto* vh = verticalHeader();
    for (int r = 0; r < fixedRows_ && r < RowCount(); ++r) {
        if (!isRowHidden(r))
            setRowHidden(r, true);
    }
    // The count tells whether any data row is still hidden, which spares a walk through all rows
    // in the usual case. If a row is inserted at 0 with one fixed row, the new row gets hidden
    // while the old one, now row 1, still is; 2 is more than 1, so row 1 is shown again with its
    // stored height.
    if (vh->hiddenSectionCount() > fixedRows_) {
        for (int r = fixedRows_; r < RowCount(); ++r) {
            if (isRowHidden(r)) {
                setRowHidden(r, false);
                setRowHeight(r, rows_[size_t(r)].height);
            }
        }
    }
    auto* hh = horizontalHeader();
    for (int c = 0; c < fixedCols_ && c < colCount_; ++c) {
        if (!isColumnHidden(c))
            setColumnHidden(c, true);
    }
    if (hh->hiddenSectionCount() > fixedCols_) {
        for (int c = fixedCols_; c < colCount_; ++c) {
            if (isColumnHidden(c))
                setColumnHidden(c, false);
        }
    }
    // Column sizes are compared one by one, and only those that differ are set.
    for (int c = fixedCols_; c < colCount_; ++c) {
        if (hh->sectionSize(c) != colWidths_[size_t(c)])
            hh->resizeSection(c, colWidths_[size_t(c)]);
    }
}

void TAdvStringGrid::syncBands()
{
    // The bands are exactly as large as the fixed cells they paint. updateGeometries then makes
    // the view lay out its headers and viewport with the new sizes.
    verticalHeader()->setFixedWidth(fixedWidth());
    horizontalHeader()->setFixedHeight(fixedHeight());
    updateGeometries();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

// ---- painting

void TAdvStringGrid::paintBand(QPainter& painter, const QWidget* target, bool topBand, bool leftBand)
{
    // CellRect works in coordinates of the whole widget. Shifting the painter by the target's
    // position lets its rectangles be used as they are, and the clip keeps the drawing inside the
    // target.
    const QPoint offset = target->mapTo(this, QPoint(0, 0));
    painter.translate(-offset);
    painter.setClipRect(QRect(offset, target->size()));
    const QRect vp = viewport()->geometry();
    int firstCol = 0, lastCol = fixedCols_ - 1;
    int firstRow = 0, lastRow = fixedRows_ - 1;
    // Without the left band the columns are those now visible. A negative answer means that no
    // column lies at that edge, so the range is opened to the first or last data column.
    if (!leftBand) {
        firstCol = columnAt(0);
        lastCol = columnAt(vp.width() - 1);
        if (firstCol < 0)
            firstCol = fixedCols_;
        if (lastCol < 0)
            lastCol = colCount_ - 1;
    }
    if (!topBand) {
        firstRow = rowAt(0);
        lastRow = rowAt(vp.height() - 1);
        if (firstRow < 0)
            firstRow = fixedRows_;
        if (lastRow < 0)
            lastRow = RowCount() - 1;
    }
    const QModelIndex current = currentIndex();
    std::vector<QPoint> painted;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            if (!inGrid(c, r))
                continue;
            const QPoint base = BaseCell(c, r);
            // A covered cell paints the whole area of its base, so an area still shows when its
            // base has scrolled out of view. The list keeps further covered cells of the same area
            // from painting it again.
            if (base != QPoint(c, r)) {
                if (std::find(painted.begin(), painted.end(), base) != painted.end())
                    continue;
                painted.push_back(base);
            }
            const bool selected = current.isValid() && !IsFixedCellAt(base.x(), base.y()) &&
                                  selectionModel()->isSelected(model_->index(base.y(), base.x()));
            DrawCell(painter, base.x(), base.y(), CellRect(base.x(), base.y()), selected,
                     current.isValid() && current.column() == base.x() && current.row() == base.y());
        }
    }
}

// Draws one cell into rect, for the viewport, the bands and the printer alike. For a merged area
// the caller passes the base cell and the rectangle of the whole area. While printing_ is set,
// selection, focus frame and comment marks are left out and the print fonts and colours apply.
void TAdvStringGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect, bool selected, bool current)
{
    const Cell* cell = cellAt(col, row);
    if (!cell)
        return;
    if (OnDrawCell)
        OnDrawCell(this, col, row, &painter, rect);
    const bool fixed = IsFixedCellAt(col, row);
    int state = 0;
    if (selected && !printing_)
        state |= gdSelected;
    if (current && !printing_)
        state |= gdFocused;
    if (fixed)
        state |= gdFixed;
    int background = fixed ? clGridFixed : Colors(col, row);
    // A cell of its own colour keeps it when selected (colour cells show
    // their value); white is no colour to keep.
    const bool ownColor = cell->color >= 0 && cell->color != clGridWindow;
    // The current cell keeps its normal background even when selected; the frame drawn at the end
    // marks it instead.
    if ((state & gdSelected) && !fixed && !ownColor && !(state & gdFocused))
        background = clGridSelected;
    int fontColor = fixed ? (printing_ ? PrintSettings.FixedFontColor : FixedFontColor)
                          : (printing_ ? PrintSettings.FontColor : FontColor);
    // The handler sees the final state and the colours chosen so far, and has the last word on
    // both.
    if (OnGetCellColor)
        OnGetCellColor(this, col, row, state, background, fontColor);

    painter.save();
    painter.fillRect(rect, colorOf(background));
    // Grid lines: the right and bottom edge of every cell.
    painter.setPen(QPen(colorOf(clGridLine), 1));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());

    const QRect content = CellTextRect(col, row, rect);
    if (cell->check >= 0) {
        QStyleOptionButton option;
        option.rect = CheckBoxRect(rect);
        option.state = QStyle::State_Enabled | (cell->check == 1 ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    }
    QFont f = printing_ ? (fixed ? PrintSettings.FixedFont : PrintSettings.Font) : CellFont(col, row);
    // Printing draws in units of 96 per inch under a scaled painter, where a size in points would
    // follow the printer's resolution instead. 10 points become 13 pixels. A font set in pixels
    // reports no point size and stays as it is.
    if (printing_ && f.pointSizeF() > 0)
        f.setPixelSize(std::max(1, qRound(f.pointSizeF() * 96.0 / 72.0)));
    painter.setFont(f);
    painter.setPen(colorOf(fontColor));
    TAlignment h = taLeftJustify;
    TVAlignment v = vtaCenter;
    // This handler takes the row before the column, unlike OnGetCellColor above.
    if (OnGetAlignment)
        OnGetAlignment(this, row, col, h, v);
    Qt::Alignment align = h == taCenter ? Qt::AlignHCenter : h == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    align |= v == vtaTop ? Qt::AlignTop : v == vtaBottom ? Qt::AlignBottom : Qt::AlignVCenter;
    painter.drawText(content, int(align), DisplayText(col, row));

    if (cell->button) {
        QStyleOptionButton option;
        option.rect = ButtonRect(col, row, rect);
        option.text = cell->button->caption;
        option.state = QStyle::State_Enabled | QStyle::State_Raised;
        option.palette = palette();
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    }
    if (cell->hasComment && !printing_) {
        // The comment mark: a triangle in the top right corner.
        const int s = 7;
        const QPoint tr(rect.right() - 1, rect.top());
        const QPolygon triangle({tr - QPoint(s, 0), tr, tr + QPoint(0, s)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorOf(cell->commentColor));
        painter.drawPolygon(triangle);
    }
    if (current && !fixed && !printing_) {
        painter.setPen(QPen(colorOf(clGridCurrentFrame), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
    painter.restore();
}

void TAdvStringGrid::SetComponentStyle(TComponentStyle style)
{
    style_ = style;
    viewport()->update();
}

// ---- clipboard

void TAdvStringGrid::CopySelectionToClipboard()
{
    const TGridRect sel = Selection();
    quarn::advstringgrid::CopySelectionToClipboard(*this, false, &sel);
}

void TAdvStringGrid::CutSelectionToClipboard()
{
    // The copy has to come first, as the loop below empties the cells. Fixed cells are copied but
    // keep their text.
    CopySelectionToClipboard();
    const TGridRect sel = Selection();
    for (int r = sel.Top; r <= sel.Bottom; ++r) {
        for (int c = sel.Left; c <= sel.Right; ++c) {
            if (!IsFixedCellAt(c, r))
                SetCells(c, r, QString());
        }
    }
}

void TAdvStringGrid::PasteSelectionFromClipboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText())
        return;
    // Only the top left corner of the selection matters; the pasted block has its own size. The
    // parser is told how many rows and columns are left from there to the end of the grid.
    const TGridRect sel = Selection();
    const int left = sel.Left;
    const int top = sel.Top;
    if (!isDataCell(left, top))
        return;
    const auto rows =
        quarn::advstringgrid::ParseTabText(data->text(), RowCount() - top, colCount_ - left);
    if (rows.isEmpty())
        return;
    int width = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList& fields = rows.at(i);
        width = std::max(width, int(fields.size()));
        for (int j = 0; j < fields.size(); ++j) {
            const int c = left + j;
            const int r = top + i;
            if (!IsFixedCellAt(c, r))
                SetCells(c, r, fields.at(j));
        }
    }
    if (width == 0)
        return;
    // Covers the widest pasted line: two lines, the longer with 3 fields, pasted at column 1 and
    // row 1 give columns 1 to 3 and rows 1 to 2. Fixed cells inside it were skipped.
    const TGridRect pasted{left, top, left + width - 1, top + int(rows.size()) - 1};
    if (OnClipboardPasteDone)
        OnClipboardPasteDone(this, pasted);
}

bool TAdvStringGrid::CopyGridToClipboard()
{
    return quarn::advstringgrid::CopySelectionToClipboard(*this, true, nullptr);
}

// ---- files

bool TAdvStringGrid::saveText(const QString& fileName, const QString& text)
{
    // The UTF-8 byte order mark goes in front, so programs that look for it read the text as
    // UTF-8.
    QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF");
    bytes += text.toUtf8();
    return quarn::SaveBytesByTempFile(fileName, bytes, QStringLiteral("grd"));
}

bool TAdvStringGrid::SaveToCSV(const QString& fileName)
{
    QString text;
    quarn::advstringgrid::GridToCsv(*this, true, text);
    return saveText(fileName, text);
}

bool TAdvStringGrid::SaveToHTML(const QString& fileName)
{
    QString text;
    quarn::advstringgrid::GridToHtml(*this, true, text);
    return saveText(fileName, text + QStringLiteral("\r\n"));
}

bool TAdvStringGrid::SaveToASCII(const QString& fileName)
{
    QString text;
    quarn::advstringgrid::GridToText(*this, true, text);
    return saveText(fileName, text);
}

// ---- printing

struct TAdvStringGrid::PageLayout {
    double scale = 1.0;
    QRectF body;
    // Data rows of each page, first and last.
    std::vector<std::pair<int, int>> pages;
};

// Works out the scale, the area for the cells and the split into pages, without drawing. Print and
// PageCount both use it, so they agree on the number of pages.
TAdvStringGrid::PageLayout TAdvStringGrid::layoutPages(QPrinter& printer)
{
    PageLayout layout;
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    const double perPoint = printer.resolution() / 72.0;
    // Drawn in screen pixels (96 per inch), scaled onto the printer.
    const double device = printer.resolution() / 96.0;
    // The margins are given in points, 72 to the inch, and turned into device pixels here. If they
    // leave less than 10 pixels either way, the whole printable area is used instead.
    QRectF body(paper.left() + PrintSettings.LeftSize * perPoint, paper.top() + PrintSettings.HeaderSize * perPoint,
                paper.width() - (PrintSettings.LeftSize + PrintSettings.RightSize) * perPoint,
                paper.height() - (PrintSettings.HeaderSize + PrintSettings.FooterSize) * perPoint);
    if (body.width() < 10 || body.height() < 10)
        body = paper;
    int total = 0;
    for (int c = 0; c < colCount_; ++c)
        total += colWidths_[size_t(c)];
    double scale = device;
    // Fitting only ever shrinks. At 600 dots per inch the normal scale is 6.25; a grid 1000 pixels
    // wide would need 6250 device pixels, so in a body of 4500 the scale becomes 4.5.
    if (PrintSettings.FitToPage && total > 0 && total * scale > body.width())
        scale = body.width() / total;
    layout.scale = scale;
    layout.body = body;
    const double available = body.height() / scale;
    const int header = PrintSettings.RepeatFixedRows ? fixedHeight() : 0;
    int r = fixedRows_;
    // A grid without data rows still gets one page. Its last row is smaller than its first, so
    // drawPage runs no data rows but still draws title and footer.
    if (r >= RowCount()) {
        layout.pages.emplace_back(r, r - 1);
        return layout;
    }
    while (r < RowCount()) {
        double used = header;
        const int first = r;
        // The first row of a page is taken even if it is higher than the page. Without that test
        // such a row would never be placed and the outer loop would not end.
        while (r < RowCount() && (r == first || used + rows_[size_t(r)].height <= available)) {
            used += rows_[size_t(r)].height;
            ++r;
        }
        layout.pages.emplace_back(first, r - 1);
    }
    return layout;
}

int TAdvStringGrid::PageCount(QPrinter& printer)
{
    return static_cast<int>(layoutPages(printer).pages.size());
}

// Draws in two stages: the cells under a painter moved and scaled to the body, then the title and
// page number in plain device coordinates. The first stage can thus use the same pixel sizes as
// the screen.
void TAdvStringGrid::drawPage(QPainter& painter, const QRectF& body, int firstRow, int lastRow, double scale,
                              int pageNo, int pages)
{
    painter.save();
    painter.translate(body.topLeft());
    painter.scale(scale, scale);
    int y = 0;
    auto drawRow = [&](int r) {
        int x = 0;
        for (int c = 0; c < colCount_; ++c) {
            const int w = colWidths_[size_t(c)];
            const QPoint base = BaseCell(c, r);
            if (base == QPoint(c, r) || (c == 0 && base.x() != c) || (r == firstRow && base.y() != r)) {
                const QPoint span = CellSpan(base.x(), base.y());
                int width = 0;
                for (int k = c; k <= std::min(base.x() + span.x(), colCount_ - 1); ++k)
                    width += colWidths_[size_t(k)];
                int height = 0;
                // An area that goes on past the page is cut at its last row: rows 8 to 12 on a
                // page that ends with row 10 are drawn 3 rows high.
                for (int k = r; k <= std::min(base.y() + span.y(), lastRow); ++k)
                    height += rows_[size_t(k)].height;
                DrawCell(painter, base.x(), base.y(), QRect(x, y, width, height), false, false);
            }
            x += w;
        }
        y += rows_[size_t(r)].height;
    };
    if (PrintSettings.RepeatFixedRows || pageNo == 0) {
        for (int r = 0; r < fixedRows_; ++r)
            drawRow(r);
    }
    for (int r = firstRow; r <= lastRow; ++r)
        drawRow(r);
    painter.restore();

    painter.save();
    // The scaling ended with the restore above, so a font sized in pixels has to be multiplied by
    // it here. Fonts sized in points need nothing, as the device resolves them.
    QFont header = PrintSettings.HeaderFont;
    if (header.pixelSize() > 0)
        header.setPixelSize(std::max(1, qRound(header.pixelSize() * scale)));
    painter.setFont(header);
    painter.setPen(Qt::black);
    const QRectF headerRect(body.left(), 0, body.width(), body.top());
    if (PrintSettings.Title != ppNone && !PrintSettings.TitleText.isEmpty()) {
        Qt::Alignment align = Qt::AlignVCenter;
        switch (PrintSettings.Title) {
        case ppTopLeft:
        case ppBottomLeft: align |= Qt::AlignLeft; break;
        case ppTopRight:
        case ppBottomRight: align |= Qt::AlignRight; break;
        default: align |= Qt::AlignHCenter;
        }
        // Any title position that is not one of the three at the top goes into the space below the
        // body, the same strip that holds the page number.
        const bool top = PrintSettings.Title == ppTopLeft || PrintSettings.Title == ppTopCenter ||
                         PrintSettings.Title == ppTopRight;
        const QRectF where = top ? headerRect
                                 : QRectF(body.left(), body.bottom(), body.width(),
                                          std::max(1.0, double(painter.device()->height()) - body.bottom()));
        painter.drawText(where, int(align), PrintSettings.TitleText);
    }
    QFont footer = PrintSettings.FooterFont;
    if (footer.pixelSize() > 0)
        footer.setPixelSize(std::max(1, qRound(footer.pixelSize() * scale)));
    painter.setFont(footer);
    const QRectF footerRect(body.left(), body.bottom(), body.width(),
                            std::max(1.0, double(painter.device()->height()) - body.bottom()));
    // Page numbers start at 0 inside and are printed from 1: the first of three pages reads "1 /
    // 3".
    painter.drawText(footerRect, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1 / %2").arg(pageNo + 1).arg(pages));
    painter.restore();
}

bool TAdvStringGrid::Print(QPrinter& printer)
{
    // An open editor is committed first, so the text being typed is on the paper.
    HideInplaceEdit();
    if (!PrintSettings.JobName.isEmpty())
        printer.setDocName(PrintSettings.JobName);
    const PageLayout layout = layoutPages(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // DrawCell reads this flag. It has to be cleared after the loop, or the screen would go on
    // being painted in the print style.
    printing_ = true;
    const int pages = static_cast<int>(layout.pages.size());
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !printer.newPage())
            break;
        drawPage(painter, layout.body, layout.pages[size_t(p)].first, layout.pages[size_t(p)].second, layout.scale,
                 p, pages);
    }
    printing_ = false;
    return painter.end();
}

// Returns a reference to a replaceable function, so a caller can substitute its own answer to the
// question whether there is a printer. The same pattern serves PrintRunner and PreviewRunner.
std::function<bool()>& TAdvStringGrid::DefaultPrinterPresent()
{
    static std::function<bool()> present = [] { return !QPrinterInfo::defaultPrinter().isNull(); };
    return present;
}

namespace {

// Shared by all grids. Between the first TPrintBatch and the last, a cancelled file choice is
// remembered and also cancels the grids that follow.
int printBatchDepth = 0;
bool printBatchCancelled = false;

} // namespace

TAdvStringGrid::TPrintBatch::TPrintBatch()
{
    // Batches may be nested. Only the outermost one clears the memory of a cancelled choice, so an
    // inner batch does not bring the question back.
    if (printBatchDepth++ == 0)
        printBatchCancelled = false;
}

TAdvStringGrid::TPrintBatch::~TPrintBatch()
{
    --printBatchDepth;
}

namespace {

// The job name as a file name: characters no file name may hold become "_".
QString PdfProposalOf(const TPrintSettings& settings)
{
    // The title stands in for a missing job name. "A/B: 1" becomes "A_B_ 1.pdf", and a name of
    // blanks alone gives an empty proposal instead of a bare ".pdf".
    QString name = settings.JobName.isEmpty() ? settings.TitleText : settings.JobName;
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(forbidden, QStringLiteral("_"));
    return name.trimmed().isEmpty() ? QString() : name + QStringLiteral(".pdf");
}

// The pages into a PDF file the user names: what a machine without a printer
// offers in place of the printer. The file is written beside the target under
// a temporary name and only then takes the chosen name, so a failed print
// leaves neither a partial file nor a damaged earlier one.
bool PrintToChosenPdf(TAdvStringGrid* grid)
{
    if (printBatchDepth > 0 && printBatchCancelled)
        return false;
    auto& messages = quarn::platform::messageService();
    QString path = PdfProposalOf(grid->PrintSettings);
    if (!messages.askSaveFileName(QStringLiteral("PDF ファイルに印刷"), QStringLiteral("PDF ファイル (*.pdf)|*.pdf"),
                                  QStringLiteral("pdf"), path)) {
        // Outside a batch the flag stays false, so the next print asks again.
        printBatchCancelled = printBatchDepth > 0;
        return false;
    }
    // The ending is added only when the user typed none; another one is left as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    quarn::TSaveByTempFile saver;
    bool ok = saver.Begin(path, false);
    if (ok) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(saver.tempName);
        ok = grid->Print(printer);
        // Commit runs only after Print has returned true, and by then the painter has ended and
        // the pages are written. If either fails, the temporary file is discarded and the message
        // below is shown.
        ok = ok && saver.Commit(false);
        if (!ok)
            saver.DiscardTemp();
    }
    if (!ok)
        messages.showMessage(QStringLiteral("印刷に失敗しました"));
    return ok;
}

} // namespace

std::function<bool(TAdvStringGrid*)>& TAdvStringGrid::PrintRunner()
{
    // Built on first use and kept from then on. A caller can assign another function, for instance
    // to print without a device, and Print then goes through that one.
    static std::function<bool(TAdvStringGrid*)> runner = [](TAdvStringGrid* grid) {
        // The default printer, as a print command without a dialog does.
        // Without one Qt would fall back to a PDF file it has no name for:
        // the user names it instead (a cancelled choice prints nothing).
        if (!DefaultPrinterPresent() || !DefaultPrinterPresent()())
            return PrintToChosenPdf(grid);
        QPrinter printer(QPrinter::HighResolution);
        const bool ok = printer.isValid() && grid->Print(printer);
        if (!ok)
            quarn::platform::messageService().showMessage(QStringLiteral("印刷に失敗しました"));
        return ok;
    };
    return runner;
}

bool TAdvStringGrid::Print()
{
    auto& runner = PrintRunner();
    // An emptied runner means that printing is switched off: nothing happens and the result is
    // false.
    return runner ? runner(this) : false;
}

std::function<bool(TAdvStringGrid*)>& TAdvStringGrid::PreviewRunner()
{
    static std::function<bool(TAdvStringGrid*)> runner = [](TAdvStringGrid* grid) {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog dialog(&printer, grid);
        // The dialog asks for the pages whenever it needs them, for example after a change of
        // paper size, and each time the whole grid is laid out and drawn again on the printer it
        // passes. The dialog is modal, so the grid outlasts the connection.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, grid,
                         [grid](QPrinter* p) { grid->Print(*p); });
        return dialog.exec() == QDialog::Accepted;
    };
    return runner;
}

bool TAdvStringGrid::PrintPreview()
{
    auto& runner = PreviewRunner();
    return runner ? runner(this) : false;
}
