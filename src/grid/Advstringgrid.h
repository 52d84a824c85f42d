#pragma once
// The string grid every table window of the program shows: a QTableView over
// a model of text cells. Fixed rows and columns are real cells (texts, merges,
// fonts) painted as headers; Qt's own header views stay hidden. Per cell it
// holds a text, a comment with its colour, a check box, a push button and a
// background colour; merged areas never overlap. Windows attach behaviour
// through the function slots named On..., all empty by default; var
// parameters are references. Colours are 0x00BBGGRR values throughout and
// become QColor only when painted.
//
// Coordinates: cells are (column, row), column first, as the windows use them;
// only OnGetAlignment passes the row first. Mouse positions are viewport
// coordinates.

#include <QEvent>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QComboBox>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace quarn::advstringgrid::undo {
class TAdvStringGridUndoSet;
}

class TAdvStringGrid;
class TGridCellModel;
class TGridCellDelegate;

// A cell rectangle, all four bounds inclusive.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

enum TEditorType {
    edNone,
    edNormal,
    edNumeric,
    edPositiveNumeric,
    edFloat,
    edPositiveFloat,
    edCheckBox,
    edComboEdit,
    edComboList,
    edButton,
    edColorPickerDropDown,
    edDateEdit,
};

enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };
enum TVAlignment : int { vtaTop, vtaCenter, vtaBottom };

// Bits of the state handed to OnGetCellColor.
enum TGridDrawStateBits { gdSelected = 1, gdFocused = 2, gdFixed = 4 };

enum TComponentStyle { tsOffice2013LightGray };
enum TPrintPosition { ppNone, ppTopLeft, ppTopCenter, ppTopRight, ppBottomLeft, ppBottomCenter, ppBottomRight };
enum TColorSelectionStyle { csDiscrete, csColorCube, csSpectrum };

// The look of tsOffice2013LightGray, as 0x00BBGGRR values.
inline constexpr int clGridFixed = 0xF0F0F0;
inline constexpr int clGridLine = 0xD4D4D4;
inline constexpr int clGridSelected = 0xFFE8CC;
inline constexpr int clGridCurrentFrame = 0x505050;
inline constexpr int clGridWindow = 0xFFFFFF;
inline constexpr int clCommentDefault = 0x808080;

// The cursor values the windows use (the hand over headers, the default).
inline constexpr int crHandPoint = -21;
inline constexpr int crDefault = 0;

// The in-place combo editor. Its owner grid is known so that key handlers can
// tell a combo of their grid from any other.
class TGridCombo : public QComboBox {
    Q_OBJECT
public:
    TGridCombo(TAdvStringGrid* grid, QWidget* parent);
    TAdvStringGrid* Grid() const { return grid_; }
    // Whether the item list is showing.
    bool DroppedDown() const;
    void showPopup() override;
    void hidePopup() override;

private:
    TAdvStringGrid* grid_;
    bool dropped_ = false;
};

struct TColorBoxItem {
    int Color = 0;
};

// The palette of the colour-picker drop-down: items in rows of Columns.
struct TCustomColorSelector {
    int Columns = 8;
    std::vector<TColorBoxItem> Items;
};

struct TAdvColorPickerDropDown {
    TColorSelectionStyle ColorSelectionStyle = csColorCube;
    TCustomColorSelector ColorSelector;
};

struct TPrintSettings {
    TPrintPosition Title = ppNone;
    QString TitleText;
    QString JobName;
    QFont Font;
    QFont FixedFont;
    QFont HeaderFont;
    QFont FooterFont;
    int FontColor = 0;
    int FixedFontColor = 0;
    // Header and footer heights and the side margins, in points (1/72 inch).
    int HeaderSize = 0;
    int FooterSize = 0;
    int LeftSize = 0;
    int RightSize = 0;
    bool FitToPage = true;
    bool RepeatFixedRows = true;
    bool RepeatFixedCols = true;
};

struct TGridNavigation {
    bool AllowCtrlEnter = false;
    bool AppendOnArrowDown = false;
};

struct TGridMouseActions {
    bool RowSelect = false;
    bool ColSelect = false;
};

struct TGridEditCombo {
    QStringList Items;
};

class TAdvStringGrid : public QTableView {
    Q_OBJECT
public:
    explicit TAdvStringGrid(QWidget* parent = nullptr);
    ~TAdvStringGrid() override;

    // ---- cells and geometry ----
    int ColCount() const;
    int RowCount() const;
    // New cells are empty; a cut drops cells, merges and row data beyond.
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    // Empty for a cell outside the grid. While the in-place editor is open,
    // the edited cell reads as the editor's text.
    QString Cells(int col, int row) const;
    // Ignored outside the grid.
    void SetCells(int col, int row, const QString& text);

    // The current cell. Every change of it goes through OnSelectCell; a
    // refused or out-of-range target leaves it where it is.
    int Col() const;
    int Row() const;
    void SetCol(int col);
    void SetRow(int row);
    // Moves to (col, row) at once (one OnSelectCell); false when refused.
    bool FocusCell(int col, int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    int TopRow() const;

    // The selected cells, clipped to the grid; the current cell when nothing
    // else is selected.
    TGridRect Selection() const;
    void SetSelection(const TGridRect& rect);
    // Selects count whole rows (data columns) from top.
    void SelectRows(int top, int count);

    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int DefaultRowHeight() const { return 22; }
    int GridLineWidth() const { return 1; }
    int ClientWidth() const;
    // The cell under a viewport point; -1 for both outside the cells.
    void MouseToCell(int x, int y, int& col, int& row) const;
    // The rectangle of a cell (of its merged area) in the grid's own
    // coordinates, the coordinates of MouseToCell and the mouse events.
    QRect CellRect(int col, int row) const;

    int Cursor() const { return cursorValue_; }
    void SetCursor(int value);

    quarn::advstringgrid::undo::TAdvStringGridUndoSet* Tag() const { return tag_; }
    void SetTag(quarn::advstringgrid::undo::TAdvStringGridUndoSet* set) { tag_ = set; }

    // ---- rows ----
    void InsertRows(int row, int count);
    void RemoveRows(int row, int count);
    void SwapRows(int a, int b);
    // One row at the end, through which every automatic append goes; fires
    // OnAutoAddRow.
    void AppendRow();
    // Empty the texts and split the merges of the non-fixed cells (of count
    // rows from row); comments, check boxes, colours and buttons stay.
    void ClearNormalRows(int row, int count);
    void ClearNormalCells();
    // Column widths and row heights to the contents plus margin pixels: every
    // cell's text lines whole, as the painter draws them (its font and inset),
    // with room for its check box and its button; a merged area over several
    // columns spreads what it lacks over its columns.
    void AutoSizeColumns(bool fixedColsToo, int margin);
    // The same for the columns first to last, none narrower than minWidth; a
    // merged area reaching outside widens only the columns inside.
    void AutoSizeColumnRange(int first, int last, int margin, int minWidth);
    // Widens the columns first to last whose text (measured as
    // AutoSizeColumns does) would not fit with margin pixels; none is made
    // narrower than it is.
    void WidenColumnsToText(int first, int last, int margin);
    void AutoSizeRows(bool fixedRowsToo, int margin);
    // Gives each of the rows first to last the height its cells' text lines
    // need, every line whole as the painter draws it (the cell's font and
    // inset), never less than minHeight: a row grows with a text of several
    // lines and shrinks back once the text has fewer. Cells of merged areas
    // over several rows are left out.
    void FitRowsToText(int first, int last, int minHeight);

    // ---- merged cells ----
    // Merges colCount x rowCount cells at (col, row), clipped to the grid;
    // earlier merges under the area are split first. A 1 x 1 area is no merge.
    void MergeCells(int col, int row, int colCount, int rowCount);
    // Splits the merge that holds the cell, if any.
    void SplitCells(int col, int row);
    bool IsMergedCell(int col, int row) const;
    bool IsBaseCell(int col, int row) const;
    // Further columns (x) and rows (y) of the merged area beyond its base
    // cell; (0, 0) for a cell outside any merge.
    QPoint CellSpan(int col, int row) const;
    // The base cell of the area that holds the cell; the cell itself when not
    // merged.
    QPoint BaseCell(int col, int row) const;

    // ---- per cell ----
    void AddColorComment(int col, int row, const QString& comment, int color);
    void RemoveComment(int col, int row);
    QString GetComment(int col, int row) const;
    // 0x808080 for a cell without a comment.
    int CommentColor(int col, int row) const;
    void AddCheckBox(int col, int row, bool state, bool data = false);
    bool HasCheckBox(int col, int row) const;
    // False when the cell has no check box.
    bool GetCheckBoxState(int col, int row, bool& state) const;
    void SetCheckBoxState(int col, int row, bool state);
    void RemoveCheckBox(int col, int row);
    void AddButton(int col, int row, int width, int height, const QString& caption, TAlignment horizontal,
                   TVAlignment vertical);
    void RemoveButton(int col, int row);
    bool HasButton(int col, int row) const;
    // 0xFFFFFF for a cell without a colour of its own.
    int Colors(int col, int row) const;
    void SetColors(int col, int row, int color);

    // One 32-bit value per row, moving with its row; quarn::NoValueInt in a
    // new row.
    int32_t RowData(int row) const;
    void SetRowData(int row, int32_t value);

    // ---- editing ----
    bool Editing() const { return editing_; }
    void SetEditing(bool on) { editing_ = on; }
    // Opens the editor as soon as a cell is entered.
    bool AlwaysShowEditor() const { return alwaysShowEditor_; }
    void SetAlwaysShowEditor(bool on) { alwaysShowEditor_ = on; }
    // A combo editor opened by a click drops its list at once.
    bool DirectComboDrop() const { return directComboDrop_; }
    void SetDirectComboDrop(bool on) { directComboDrop_ = on; }
    bool EditMode() const;
    // Whether Ctrl+Enter in the open editor makes a line break (CR LF) in
    // place of ending the edit: Navigation.AllowCtrlEnter, unless
    // OnGetCtrlEnter answers for the cell edited. False when no editor is
    // open.
    bool CtrlEnterBreaksLine();
    // Whether the cell's text goes to the clipboard and to the text files
    // as it stands, blanks at either end included (OnGetCellAsStored; a
    // remark). Other cells are written trimmed.
    bool CellAsStored(int col, int row) const;
    // Opens the in-place editor of the current cell; false when the cell
    // cannot be edited.
    bool ShowInplaceEdit();
    // Closes the editor and takes its text over through OnCellValidate.
    void HideInplaceEdit();
    // The open editor, or null.
    QWidget* InplaceEditor() const;
    // The item index of the cell's text among the items OnGetEditorProp
    // offers for it; -1 when it is none of them.
    int ComboIndex(int col, int row);
    // Writes the item at index (ignored when out of range).
    void SetComboIndex(int col, int row, int index);
    // Whether the cell is painted and treated as fixed (OnIsFixedCell for
    // data cells).
    bool IsFixedCellAt(int col, int row) const;

    // ---- the grid's own clipboard and files ----
    void CopySelectionToClipboard();
    void CutSelectionToClipboard();
    // The tab text on the clipboard, from the selection's top-left cell;
    // clipped to the grid, fixed cells left alone; then OnClipboardPasteDone.
    void PasteSelectionFromClipboard();
    // Every cell, fixed ones included, in the three clipboard formats.
    bool CopyGridToClipboard();
    // The whole grid as UTF-8 with a byte-order mark and CR LF line ends,
    // through a temporary file: false on any failure, the target unchanged.
    bool SaveToCSV(const QString& fileName);
    bool SaveToHTML(const QString& fileName);
    bool SaveToASCII(const QString& fileName);

    // ---- look and printing ----
    TComponentStyle ComponentStyle() const { return style_; }
    void SetComponentStyle(TComponentStyle style);
    QFont Font;
    QFont FixedFont;
    QFont ActiveCellFont;
    // Font colours (QFont carries none), 0x00BBGGRR.
    int FontColor = 0;
    int FixedFontColor = 0;
    TPrintSettings PrintSettings;
    // Pages are drawn by DrawPage; the runners make printing testable.
    int PageCount(QPrinter& printer);
    bool Print(QPrinter& printer);
    // Prints with the print settings through the replaceable print runner:
    // the program's prints to the default printer without a dialog (one job
    // per call, named by PrintSettings.JobName); tests print into PDF files.
    // Returns what the runner returns.
    // With no default printer installed the program's runner asks for a PDF
    // file (through the message service) and writes the pages there.
    bool Print();
    static std::function<bool(TAdvStringGrid*)>& PrintRunner();
    // Whether a default printer is installed; replaceable, so that tests
    // take the road of a machine without one whatever this one has.
    static std::function<bool()>& DefaultPrinterPresent();
    // Prints made while one lives are one command's (print all): once the
    // user cancels the PDF file of a machine without a printer, the later
    // prints of the batch ask nothing and print nothing.
    class TPrintBatch {
    public:
        TPrintBatch();
        ~TPrintBatch();
        TPrintBatch(const TPrintBatch&) = delete;
        TPrintBatch& operator=(const TPrintBatch&) = delete;
    };
    // Shows a print preview; the runner is replaceable (tests print without a
    // dialog). Returns what the runner returns.
    bool PrintPreview();
    static std::function<bool(TAdvStringGrid*)>& PreviewRunner();

    TGridNavigation Navigation;
    TGridMouseActions MouseActions;
    TGridEditCombo EditCombo;
    TAdvColorPickerDropDown ColorPickerDropDown;

    // ---- events ----
    std::function<void(QObject*)> OnEnter;
    std::function<void(QObject*)> OnExit;
    std::function<void(QObject*)> OnClick;
    std::function<void(QObject*, int col, int row)> OnClickCell;
    std::function<void(QObject*, int col, int row)> OnDblClickCell;
    std::function<void(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
    std::function<void(QObject*, Qt::KeyboardModifiers, int x, int y)> OnMouseMove;
    std::function<void(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;
    // Every key first, also one typed into the open editor; key 0 drops it.
    std::function<void(QObject*, int& key, Qt::KeyboardModifiers)> OnKeyDown;
    // Every key that carries a character (Enter 13, Backspace 8, Escape 27
    // included), after OnKeyDown; a null character drops it. The sender is
    // the grid, or the TGridCombo when the combo editor has the key.
    std::function<void(QObject*, QChar& key)> OnKeyPress;
    std::function<void(QObject*, int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(QObject*, int col, int row, bool& isFixed)> OnIsFixedCell;
    std::function<void(QObject*, int row, int col, TAlignment& horizontal, TVAlignment& vertical)> OnGetAlignment;
    std::function<void(QObject*, int col, int row, int state, int& background, int& fontColor)> OnGetCellColor;
    // floatFormat is printf-like ("%.2f"); the shown number uses the user's
    // decimal separator while the stored text stays as it is.
    std::function<void(QObject*, int col, int row, bool& isFloat, QString& floatFormat)> OnGetFloatFormat;
    std::function<void(QObject*, int col, int row, QPainter*, const QRect&)> OnDrawCell;
    std::function<void(QObject*, int col, int row, QString& hint)> OnGridHint;
    std::function<void(QObject*, int col, int row, TEditorType& editor)> OnGetEditorType;
    // Given Navigation.AllowCtrlEnter; may change it for the cell (a column
    // of free text takes line breaks, a column of numbers none).
    std::function<void(QObject*, int col, int row, bool& allow)> OnGetCtrlEnter;
    // Given false; true keeps the cell's text untrimmed where the grid is
    // copied or written out.
    std::function<void(QObject*, int col, int row, bool& asStored)> OnGetCellAsStored;
    std::function<void(QObject*, int col, int row)> OnGetEditorProp;
    std::function<void(QObject*, int col, int row, QString& value, bool& valid)> OnCellValidate;
    std::function<void(QObject*, int col, int row, int itemIndex, const QString& selection)> OnComboChange;
    std::function<void(QObject*, int col, int row, int color)> OnColorSelected;
    std::function<void(QObject*, int col, int row, bool& canToggle)> OnCheckBoxCanToggle;
    std::function<void(QObject*, int col, int row, bool state)> OnCheckBoxChange;
    std::function<void(QObject*, int col, int row)> OnButtonClick;
    std::function<void(QObject*, const TGridRect& pasted)> OnClipboardPasteDone;
    std::function<void(QObject*, int row)> OnAutoAddRow;

    // ---- used by the model, the delegate and the editors ----
    TEditorType EditorTypeOf(int col, int row);
    QString DisplayText(int col, int row) const;
    // The modifiers of the key being handled (or the last one handled).
    Qt::KeyboardModifiers LastKeyModifiers() const { return lastKeyModifiers_; }
    // Runs the key through OnKeyDown / OnKeyPress; true when it was dropped.
    bool DispatchKey(QObject* sender, QKeyEvent* event);
    // An editor finished: text taken over through OnCellValidate.
    void CommitEditorText(int col, int row, const QString& text);
    // Toggles the cell's check box through OnCheckBoxCanToggle.
    void ToggleCheckBox(int col, int row);
    // Picks a colour for an edColorPickerDropDown cell.
    void PickColor(int col, int row, int color);
    QRect CheckBoxRect(const QRect& cellRect) const;
    // The font a cell's text is drawn with on screen: the fixed font for a
    // fixed cell (OnIsFixedCell included).
    QFont CellFont(int col, int row) const;
    // Where the painter draws a cell's text inside the cell's rectangle: the
    // inset on every side, and right of the check box when there is one.
    QRect CellTextRect(int col, int row, const QRect& cellRect) const;
    // The width the cell (its merged area, given its base cell) needs so
    // that its text lines, its check box and its button show whole; 0 for an
    // empty cell.
    int CellContentWidth(int col, int row) const;
    // The height the cell needs so that every line of its text shows whole
    // in its font, the inset above and below included.
    int CellTextHeight(int col, int row) const;
    QRect ButtonRect(int col, int row, const QRect& cellRect) const;
    // The colour pop-up of the open colour editor, or null.
    QWidget* ColorPopup() const;
    void DrawCell(QPainter& painter, int col, int row, const QRect& rect, bool selected, bool current);
    // The user's decimal separator, read once.
    static QString DecimalSeparator();
    // A number in a printf-like float format ("%.2f", "%e", "%g"), with the
    // user's decimal separator. Flags and widths are ignored.
    static QString FormatFloat(double value, const QString& format);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TGridCellModel;
    friend class TGridCellDelegate;
    friend class TGridBandHeader;
    struct Cell;
    struct RowRec;
    Cell* cellAt(int col, int row);
    const Cell* cellAt(int col, int row) const;
    bool inGrid(int col, int row) const { return col >= 0 && row >= 0 && col < colCount_ && row < RowCount(); }
    bool isDataCell(int col, int row) const
    {
        return inGrid(col, row) && col >= fixedCols_ && row >= fixedRows_;
    }
    bool askSelect(int col, int row);
    // AutoSizeColumnRange, or with widenOnly no column narrower than it is.
    void sizeColumnsToText(int first, int last, int margin, int minWidth, bool widenOnly);
    void setCurrentRaw(int col, int row);
    void ensureCurrent();
    void clearMergeMarks();
    void applyMerges();
    void syncHidden();
    void syncBands();
    int fixedWidth() const;
    int fixedHeight() const;
    int colLeft(int col) const;
    int rowTop(int row) const;
    void cellUpdated(int col, int row);
    void focusChangedSlot(QWidget* old, QWidget* now);
    bool ownsWidget(const QWidget* w) const;
    void paintBand(QPainter& painter, const QWidget* target, bool topBand, bool leftBand);
    void bandMouse(QMouseEvent* event, const QPoint& gridPos);
    void fireMouse(QEvent::Type type, QMouseEvent* event, const QPoint& gridPos);
    QPoint viewportToGrid(const QPoint& p) const;
    bool saveText(const QString& fileName, const QString& text);
    void editorCreated(QWidget* editor, int col, int row);
    void editorDestroyed(QWidget* editor);
    void drawPage(QPainter& painter, const QRectF& page, int firstRow, int lastRow, double scale, int pageNo,
                  int pages);
    struct PageLayout;
    PageLayout layoutPages(QPrinter& printer);

    TGridCellModel* model_;
    TGridCellDelegate* delegate_;
    std::vector<RowRec> rows_;
    std::vector<int> colWidths_;
    int colCount_ = 0;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    // Merged areas as (left, top, width, height); never overlapping. The cells
    // hold their base for constant-time lookups.
    std::vector<QRect> merges_;
    quarn::advstringgrid::undo::TAdvStringGridUndoSet* tag_ = nullptr;
    int cursorValue_ = crDefault;
    bool editing_ = false;
    bool alwaysShowEditor_ = false;
    bool directComboDrop_ = false;
    bool hasFocus_ = false;
    TComponentStyle style_ = tsOffice2013LightGray;
    QWidget* editor_ = nullptr;
    int editCol_ = -1;
    int editRow_ = -1;
    QWidget* colorPopup_ = nullptr;
    // A press on the fixed band: what it started.
    int pressCol_ = -1;
    int pressRow_ = -1;
    int resizeCol_ = -1;
    int resizeStartX_ = 0;
    int resizeStartWidth_ = 0;
    bool printing_ = false;
    Qt::KeyboardModifiers lastKeyModifiers_;
    // The key event that opened the editor: it reached OnKeyDown already.
    const QEvent* startingKey_ = nullptr;
};
