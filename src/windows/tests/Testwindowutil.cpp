/*
 * Supplies the test windows with helpers that keep no state of their own: choosing an editor,
 * filling a grid from a test, refitting it after a change and unhooking it at the end. The fill
 * sizes the grid first, strips old controls, then writes captions and cells. The refit widens
 * columns before it measures rows, so heights are taken at the final widths. Results land in the
 * grid, in the actions or in the returned value.
 */
#include "windows/tests/Testwindowutil.h"

#include "dataio/Xmldocument.h"
#include "organize/Basictest.h"
#include "organize/Columninfo.h"

#include <QAction>
#include <algorithm>

namespace testwindows {

TEditorType EditorOfColumnKind(int32_t kind)
{
    switch (kind) {
    case 0:
    case 5:
        return edNormal;
    case 1:
        return edNumeric;
    case 2:
        return edPositiveNumeric;
    case 3:
    case 4:
        return edFloat;
    case 6:
        return edCheckBox;
    case 7:
        return edComboEdit;
    case 8:
        return edComboList;
    case 9:
        return edButton;
    default:
        return edNone;
    }
}

void FitSheetToChangedCells(TAdvStringGrid* grid, int left, int top, int right, int bottom, int margin, bool widen)
{
    // Clamped to data rows, so a change in the header alone leaves top above bottom and returns
    // early. With one fixed row and 10 rows in all, a call for rows 0..12 works on 1..9.
    top = std::max(top, grid->FixedRows());
    bottom = std::min(bottom, grid->RowCount() - 1);
    if (top > bottom)
        return;
    if (widen) {
        for (int c = std::max(left, grid->FixedCols()); c <= std::min(right, grid->ColCount() - 1); ++c) {
            bool cut = false;
            // One cut-off cell settles the column, hence the early stop; merged cells take no part
            // in this check.
            for (int r = top; r <= bottom && !cut; ++r)
                cut = !grid->IsMergedCell(c, r) && grid->CellContentWidth(c, r) > grid->ColWidths(c);
            if (cut)
                grid->WidenColumnsToText(c, c, margin);
        }
    }
    // Only a row that is taller than the default (it may shrink) or that a
    // changed cell outgrew is measured again: a paste stays cheap.
    const int floor = grid->DefaultRowHeight();
    for (int r = top; r <= bottom; ++r) {
        bool refit = grid->RowHeights(r) > floor;
        // Unlike the widening, this scan starts at column 0, so text in a fixed column can also
        // make its row grow.
        for (int c = std::max(left, 0); c <= std::min(right, grid->ColCount() - 1) && !refit; ++c)
            refit = grid->CellTextHeight(c, r) > grid->RowHeights(r);
        if (refit)
            grid->FitRowsToText(r, r, floor);
    }
}

void SetEditHints(QAction* aDelete, QAction* aCut, QAction* aCopy, QAction* aPaste, QAction* aUndo)
{
    struct Hint {
        QAction* action;
        const char16_t* text;
    };
    const Hint hints[] = {
        {aDelete, u"削除|選択部分を消去します"},
        {aCut, u"切り取り|選択部分を切り取ってクリップボードに入れます"},
        {aCopy, u"コピー|選択部分をコピーしてクリップボードに入れます"},
        {aPaste, u"貼り付け|クリップボードの内容を挿入します"},
        {aUndo, u"元に戻す|直前の操作を元に戻します"},
    };
    for (const Hint& hint : hints) {
        if (!hint.action)
            continue;
        // Split at the first bar: the part before it becomes the tooltip, "コピー" for instance, and
        // the rest the status tip.
        const QString text = QString::fromUtf16(hint.text);
        hint.action->setToolTip(text.section(u'|', 0, 0));
        hint.action->setStatusTip(text.section(u'|', 1));
        hint.action->setProperty("category", QStringLiteral("編集"));
    }
}

QString DetailCaption()
{
    return QStringLiteral("詳細");
}

void AddDetailButton(TAdvStringGrid* grid, int col, int row, const QString& caption)
{
    grid->AddButton(col, row, 50, 20, caption, taCenter, vtaCenter);
}

void FillGridFromTest(TAdvStringGrid* grid, const organize::TBasicTest& test, const std::vector<int>& indices,
                      int firstColumn, int fixedCols, int fixedRows, const QString& detailCaption)
{
    // With 12 test columns, firstColumn 2 and one fixed column, 10 columns are shown, the grid
    // gets 11, and test column 2 lands in grid column 1. The lower bounds of 1 keep one data
    // column and one data row when there is nothing to show.
    const int columns = std::max(0, test.GetColumnCount() - firstColumn);
    const int rows = std::max<int>(1, static_cast<int>(indices.size()));
    grid->SetColCount(fixedCols + std::max(columns, 1));
    grid->SetRowCount(fixedRows + rows);
    for (int r = fixedRows; r < grid->RowCount(); ++r)
        for (int c = fixedCols; c < grid->ColCount(); ++c) {
            // Controls from an earlier fill go before the new content comes, since a cell may now
            // belong to a column of another kind.
            grid->RemoveCheckBox(c, r);
            grid->RemoveButton(c, r);
        }
    grid->ClearNormalCells();
    for (int i = 0; i < columns; ++i) {
        const int c = firstColumn + i;
        const int gridCol = fixedCols + i;
        organize::TBasicColumnInfo* column = test.GetColumn(c);
        grid->SetCells(gridCol, 0, column->caption);
        // Runs over the indices and not the grid rows, so the single row kept for an empty list
        // stays blank.
        for (size_t k = 0; k < indices.size(); ++k) {
            const int gridRow = fixedRows + static_cast<int>(k);
            const int row = indices[k];
            if (column->kind == organize::ColumnCheck)
                grid->AddCheckBox(gridCol, gridRow, test.GetCheckCell(c, row));
            else if (column->kind == organize::ColumnButton)
                AddDetailButton(grid, gridCol, gridRow, detailCaption);
            else
                grid->SetCells(gridCol, gridRow, test.GetCellText(c, row));
        }
    }
}

QString StoredFormOf(organize::TBasicTest* test)
{
    // No test gives an empty text, so callers can compare two results without checking for null
    // first.
    if (!test)
        return QString();
    quarn::TXmlData document;
    quarn::TXmlNode* element = document.GetRoot()->AddChild(QStringLiteral("test"));
    test->WriteXml(element);
    QString text;
    document.Serialize(text, QString(), true);
    return text;
}

// Handlers that capture a window or its helpers would dangle once those are gone. A window that
// hooks a further slot needs that slot emptied here too.
void UnbindGrid(TAdvStringGrid* grid)
{
    grid->OnEnter = {};
    grid->OnExit = {};
    grid->OnClick = {};
    grid->OnClickCell = {};
    grid->OnDblClickCell = {};
    grid->OnMouseDown = {};
    grid->OnMouseMove = {};
    grid->OnMouseUp = {};
    grid->OnKeyDown = {};
    grid->OnKeyPress = {};
    grid->OnSelectCell = {};
    grid->OnIsFixedCell = {};
    grid->OnGetAlignment = {};
    grid->OnGetCellColor = {};
    grid->OnGetFloatFormat = {};
    grid->OnGetEditorType = {};
    grid->OnGetEditorProp = {};
    grid->OnGetCtrlEnter = {};
    grid->OnGetCellAsStored = {};
    grid->OnCellValidate = {};
    grid->OnComboChange = {};
    grid->OnCheckBoxCanToggle = {};
    grid->OnCheckBoxChange = {};
    grid->OnButtonClick = {};
    grid->OnClipboardPasteDone = {};
    grid->OnAutoAddRow = {};
    grid->SetTag(nullptr);
}

} // namespace testwindows
