/*
 * Builds two widget pages that show strength data in grids and write the user's edits back through
 * a table of functions supplied by the window. On the layer page, Refresh rebuilds the tabs and
 * ShowLayer fills the sheet for the selected one; on the table page, Refresh writes one grid row
 * per data row. Grid row minus the fixed rows is the item or data index throughout, so rows
 * without content are left blank rather than skipped. Changing a reject box, a level or a general
 * value recalculates the owning data row and then rereads the shown value, while remarks are only
 * stored.
 */
#include "windows/calc/Strengthpages.h"

#include "calc/Calcdata.h"
#include "calc/Calcobject.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Peutil.h"
#include "grid/Quarnadvstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numeric.h"
#include "values/Numtext.h"
#include "windows/calc/Calcformutil.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Colours carry red in the lowest byte, so 0x0000FF is red and 0xFF0000 would be blue.
constexpr int kRed = 0x0000FF;
constexpr int kWhite = 0xFFFFFF;

// Empties the data rows (texts, comments, check boxes) and gives the sheet
// count of them, one empty row for none.
void ResetRows(TAdvStringGrid* grid, int count)
{
    // Shrinking to the fixed rows first discards the old data rows; resizing straight to the new
    // count would keep the contents of the rows common to both. With one fixed row, a count of 0
    // ends at two rows and a count of 5 at six.
    grid->SetRowCount(grid->FixedRows());
    grid->SetRowCount(grid->FixedRows() + std::max(count, 1));
}

void WriteHeads(TAdvStringGrid* grid, const QStringList& heads)
{
    grid->SetColCount(static_cast<int>(heads.size()));
    for (int c = 0; c < heads.size(); ++c)
        grid->SetCells(c, 0, heads[c]);
}

// The columns as wide as their texts in the grid's font: a sheet with no
// items yet (a data set without layers) shows its headings whole too, not
// cut at the default width ("一軸圧縮強さ").
void FitColumns(TAdvStringGrid* grid)
{
    grid->AutoSizeColumns(true, 4);
}

} // namespace

void MarkDocumentModified()
{
    // Without a current document the call does nothing.
    if (TDataManager* document = GetDefaultDataManager())
        document->SetModified(true);
}

// --- per-layer page -----------------------------------------------------------

TStrengthLayerPage::TStrengthLayerPage(TCalcFormUtilBase* util, const QString& prefix, const QStringList& heads,
                                       TSource source, QWidget* parent)
    : QWidget(parent), util_(util), source_(std::move(source)), heads_(heads)
{
    LayerTabs = new QTabBar(this);
    LayerTabs->setObjectName(prefix + QStringLiteral("LayerTabs"));
    LayerTabs->setExpanding(false);
    RepValueLabel = new QLabel(QStringLiteral("代表値"), this);
    RepValueEdit = new QLabel(this);
    RepValueEdit->setObjectName(prefix + QStringLiteral("RepValueEdit"));
    RepValueEdit->setMinimumWidth(80);
    CommentLabel = new QLabel(QStringLiteral("備考"), this);
    CommentEdit = new QLineEdit(this);
    CommentEdit->setObjectName(prefix + QStringLiteral("CommentEdit"));
    Sheet = new TAdvStringGrid(this);
    Sheet->SetFixedRows(1);
    Sheet->SetFixedCols(0);
    // The constructor's source parameter has been moved from by now, so everything in the body has
    // to read source_. The presence of setReject decides whether the whole sheet can be edited.
    Sheet->SetEditing(static_cast<bool>(source_.setReject));
    WriteHeads(Sheet, heads_);
    ResetRows(Sheet, 0);
    FitColumns(Sheet);

    auto* header = new QHBoxLayout;
    header->addWidget(RepValueLabel);
    header->addWidget(RepValueEdit);
    header->addWidget(CommentLabel);
    header->addWidget(CommentEdit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LayerTabs);
    layout->addLayout(header);
    layout->addWidget(Sheet, 1);

    // Qt emits this signal also while Refresh removes and adds tabs. filling_ suppresses those, so
    // no layer is drawn from a half-built tab bar.
    connect(LayerTabs, &QTabBar::currentChanged, this, [this] {
        if (!filling_)
            quarn::platform::runGuarded([this] { ShowLayer(); });
    });
    // Only the user's typing is a remark: a refill writes the edit too.
    connect(CommentEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        quarn::platform::runGuarded([this, &text] {
            if (calc::TBasicColumn* column = CurrentColumn(); column && source_.setComment) {
                source_.setComment(column, text);
                MarkDocumentModified();
            }
        });
    });
    const bool editable = static_cast<bool>(source_.setReject);
    // The box and remark columns are found from the number of heads: with five heads they are 3
    // and 4, and columns 0 to 2 are left to source_.editor. Without that function those columns
    // cannot be edited.
    Sheet->OnGetEditorType = [this, editable](QObject*, int col, int, TEditorType& editor) {
        if (!editable)
            editor = edNone;
        else if (col == CheckColumn())
            editor = edCheckBox;
        else if (col == CommentColumn())
            editor = edNormal;
        else if (source_.editor)
            editor = source_.editor(col);
        else
            editor = edNone;
    };
    Sheet->OnGetEditorProp = [this](QObject*, int col, int) {
        if (source_.editorItems)
            if (std::shared_ptr<QStringList> items = source_.editorItems(col))
                quarn::advstringgrid::SetEditComboItems(Sheet, items);
    };
    Sheet->OnCheckBoxCanToggle = [editable](QObject*, int, int, bool& canToggle) { canToggle = editable; };
    Sheet->OnCheckBoxChange = [this](QObject*, int col, int row, bool state) {
        quarn::platform::runGuarded([&] { CheckBoxChange(col, row, state); });
    };
    // value and valid are passed on by reference, so CellValidate can both refuse an entry and
    // rewrite the text.
    Sheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { CellValidate(col, row, value, valid); });
    };
}

calc::TBasicCalcData* TStrengthLayerPage::CurrentRow() const
{
    // A tab's index is used directly as the data row index, which holds because Refresh adds one
    // tab for each data row in order.
    return util_->GetData(LayerTabs->currentIndex());
}

calc::TBasicColumn* TStrengthLayerPage::CurrentColumn() const
{
    // The data row is checked before the source is asked, so source_.column is not called for an
    // index without data. A null result makes ShowLayer blank the page and the edit handlers store
    // nothing.
    if (!CurrentRow() || !source_.column)
        return nullptr;
    return source_.column(LayerTabs->currentIndex());
}

void TStrengthLayerPage::Refresh()
{
    calc::TBasicCalcObject* object = util_->GetCurrentObject();
    if (!object)
        return;
    // The caption is remembered rather than the index, because layers may have been added, removed
    // or moved since the last showing.
    const QString remembered =
        LayerTabs->currentIndex() >= 0 ? LayerTabs->tabText(LayerTabs->currentIndex()) : QString();
    {
        filling_ = true;
        while (LayerTabs->count() > 0)
            LayerTabs->removeTab(LayerTabs->count() - 1);
        int selected = 0;
        for (int i = 0; i < object->GetDataCount(); ++i) {
            auto* row = dynamic_cast<calc::TBasicLayerCalcData*>(object->GetData(i));
            // A data row of another type still gets a tab, with an empty caption; leaving it out
            // would shift every later tab away from its data row.
            LayerTabs->addTab(row ? row->GetLayerName() : QString());
            // The search does not stop at the first match: with captions A, B, B and B remembered,
            // tab 2 is selected. With no match, tab 0 stays chosen.
            if (LayerTabs->tabText(i) == remembered)
                selected = i;
        }
        // The selection is restored while filling_ is still set, so the layer is drawn just once,
        // by the ShowLayer call that follows.
        if (LayerTabs->count() > 0)
            LayerTabs->setCurrentIndex(selected);
        filling_ = false;
    }
    ShowLayer();
}

void TStrengthLayerPage::ShowHeader()
{
    calc::TBasicColumn* column = CurrentColumn();
    if (!column)
        return;
    // Touches the header alone, so an edit in the sheet can update the representative value
    // without rebuilding the rows being edited.
    RepValueEdit->setText(column->GetValueText());
    const QString comment = source_.comment ? source_.comment(column) : QString();
    // QLineEdit::setText moves the cursor to the end and clears the undo history, so an unchanged
    // remark is left alone.
    if (CommentEdit->text() != comment)
        CommentEdit->setText(comment);
}

void TStrengthLayerPage::ShowLayer()
{
    calc::TBasicColumn* column = CurrentColumn();
    if (!column) {
        RepValueEdit->clear();
        CommentEdit->clear();
        ResetRows(Sheet, 0);
        FitColumns(Sheet);
        return;
    }
    ShowHeader();
    // Check box and validation events that arrive while the rows are being written are ignored by
    // the handlers, so filling the sheet cannot store values or mark the document modified.
    filling_ = true;
    const int count = source_.count ? source_.count(column) : 0;
    ResetRows(Sheet, count);
    for (int i = 0; i < count; ++i) {
        const int g = Sheet->FixedRows() + i;
        // An item whose test row is gone keeps its grid row empty: grid row
        // i always stands for item i.
        if (source_.fill)
            source_.fill(column, i, Sheet, g);
        bool filled = false;
        // The columns before the reject box tell whether fill wrote anything. If they are all
        // empty the row gets neither box nor remark, so there is nothing to tick for an item that
        // shows no data.
        for (int c = 0; c < CheckColumn(); ++c)
            filled = filled || !Sheet->Cells(c, g).isEmpty();
        if (!filled)
            continue;
        Sheet->AddCheckBox(CheckColumn(), g, source_.rejected && source_.rejected(column, i));
        Sheet->SetCells(CommentColumn(), g, source_.itemComment ? source_.itemComment(column, i) : QString());
    }
    filling_ = false;
    FitColumns(Sheet);
}

void TStrengthLayerPage::CheckBoxChange(int col, int row, bool state)
{
    // The box can change the source only when it was the user who toggled it, in the reject
    // column, on a sheet that has a setReject function.
    if (filling_ || col != CheckColumn() || !source_.setReject)
        return;
    calc::TBasicColumn* column = CurrentColumn();
    // With one fixed row, grid row 3 is item 2. The blank row shown for an empty column gives item
    // 0 against a count of 0 and is turned away below.
    const int item = row - Sheet->FixedRows();
    if (!column || item < 0 || !source_.count || item >= source_.count(column))
        return;
    source_.setReject(column, item, state);
    // The order matters: the reject flag is stored first, then the column is calculated, then its
    // owner, and the header is read last so that it shows the new representative value.
    column->EnsureCalculated(true);
    if (calc::TBasicCalcData* owner = column->GetOwner())
        owner->RecalculateAndNotify();
    MarkDocumentModified();
    ShowHeader();
}

void TStrengthLayerPage::CellValidate(int col, int row, QString& value, bool& valid)
{
    if (filling_)
        return;
    calc::TBasicColumn* column = CurrentColumn();
    const int item = row - Sheet->FixedRows();
    // Three outcomes are possible: a column before the reject box goes to the source's validate
    // function if there is one, the remark column is stored further down, and anything else is
    // refused.
    if (col != CommentColumn() && col < CheckColumn() && source_.validate) {
        if (!column || item < 0 || !source_.count || item >= source_.count(column)) {
            valid = false;
            return;
        }
        valid = source_.validate(column, item, col, row, value);
        // An accepted text may have changed the representative value, so the header is reread.
        // This branch itself neither recalculates nor marks the document modified.
        if (valid)
            ShowHeader();
        return;
    }
    if (col != CommentColumn() || !source_.setItemComment || !column || item < 0 || !source_.count ||
        item >= source_.count(column)) {
        valid = false;
        return;
    }
    value = value.trimmed();
    // A remark that is the same after trimming is accepted without a store, so leaving the cell
    // unchanged does not mark the document modified.
    if (source_.itemComment && source_.itemComment(column, item) == value)
        return;
    source_.setItemComment(column, item, value);
    MarkDocumentModified();
}

void TStrengthLayerPage::SetHead(int col, const QString& text)
{
    // Replaces one heading in both heads_ and the grid, keeping the number of heads and therefore
    // the positions of the box and remark columns. An index outside the heads is ignored, and the
    // column widths are not fitted again.
    if (col >= 0 && col < heads_.size()) {
        heads_[col] = text;
        Sheet->SetCells(col, 0, text);
    }
}

void TStrengthLayerPage::SetHeads(const QStringList& heads)
{
    heads_ = heads;
    // The data rows go before the columns change, since the box column moves with the number of
    // heads: from five heads to six it shifts from 3 to 4, and old boxes would be left under the
    // wrong heading. The sheet then stays blank until ShowLayer fills it.
    Sheet->SetRowCount(Sheet->FixedRows());
    WriteHeads(Sheet, heads_);
    ResetRows(Sheet, 0);
    FitColumns(Sheet);
}

QString TStrengthLayerPage::OutputTitle(const QString& title) const
{
    return MakeOutputTitle(title, LayerTabs, -1);
}

void TStrengthLayerPage::Print(QTabBar* groupTabs, const QString& title)
{
    PrintGridWithRejectMarks(groupTabs, title, Sheet, LayerTabs, LayerTabs->currentIndex(), printCheckColumn);
}

void TStrengthLayerPage::PrintAll(QTabBar* groupTabs, QTabWidget* pages, const QString& title)
{
    // The printing routine receives Refresh and ShowLayer as callbacks, so the sheet it prints is
    // filled by the same code that fills it on screen.
    PrintCalculationSheets(
        groupTabs, pages, [this](QWidget*, QObject*) { Refresh(); }, this, title, this,
        [this](QWidget*, QObject*) { ShowLayer(); }, this, Sheet, LayerTabs, printCheckColumn);
}

// --- general values -----------------------------------------------------------

TStrengthTablePage::TStrengthTablePage(TCalcFormUtilBase* util, const QStringList& levelHeads, TSource source,
                                       QWidget* parent)
    : QWidget(parent), util_(util), source_(std::move(source))
{
    // Three leading heads plus the level heads must put the general value at ValueColumn, so
    // levelHeads has to hold exactly three texts: 3 + 3 = 6, with the remark at 7. Nothing checks
    // this.
    heads_ = QStringList{QString(), QStringLiteral("層名"), QStringLiteral("記号")} + levelHeads +
             QStringList{QStringLiteral("一般値"), QStringLiteral("備考")};
    TableSheet = new TAdvStringGrid(this);
    TableSheet->SetFixedRows(1);
    TableSheet->SetFixedCols(1);
    TableSheet->SetEditing(true);
    WriteHeads(TableSheet, heads_);
    ResetRows(TableSheet, 0);
    (new QVBoxLayout(this))->addWidget(TableSheet);

    TableSheet->OnGetEditorType = [this](QObject*, int col, int row, TEditorType& editor) {
        editor = edNone;
        if (col >= 3 && col < ValueColumn) {
            // A level whose previous level is not chosen offers nothing.
            if (col == 3 || !TableSheet->Cells(col - 1, row).isEmpty())
                editor = edComboList;
        } else if (col == ValueColumn) {
            editor = edPositiveFloat;
        } else if (col == CommentColumn) {
            editor = edNormal;
        }
    };
    // The list is looked up when the editor opens, because what a level offers can depend on the
    // choices already stored in the column. Column 3 asks for level 0 and column 5 for level 2;
    // without a column, a data row or an active table method an empty list is assigned.
    TableSheet->OnGetEditorProp = [this](QObject*, int col, int row) {
        quarn::platform::runGuarded([&] {
            calc::TBasicColumn* column = source_.column ? source_.column(row - TableSheet->FixedRows()) : nullptr;
            std::shared_ptr<const QStringList> items;
            if (column && util_->GetData(row - TableSheet->FixedRows()) && source_.active && source_.active())
                items = source_.levelItems(col - 3, column);
            quarn::advstringgrid::AssignEditComboItems(TableSheet, items ? *items : QStringList());
        });
    };
    // Cells are shown as the text written into them; the value already comes formatted from
    // GetValueText.
    TableSheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    TableSheet->OnComboChange = [this](QObject*, int col, int row, int itemIndex, const QString&) {
        quarn::platform::runGuarded([&] { ComboChange(col, row, itemIndex); });
    };
    TableSheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { CellValidate(col, row, value, valid); });
    };
}

void TStrengthTablePage::Refresh()
{
    WriteHeads(TableSheet, heads_);
    calc::TBasicCalcObject* object = util_->GetCurrentObject();
    if (!object) {
        ResetRows(TableSheet, 0);
        FitColumns(TableSheet);
        return;
    }
    // The rows are created even when the table method is inactive; they then stay blank instead of
    // keeping texts from an earlier showing.
    ResetRows(TableSheet, object->GetDataCount());
    if (source_.active && source_.active()) {
        for (int i = 0; i < object->GetDataCount(); ++i) {
            const int g = TableSheet->FixedRows() + i;
            auto* row = dynamic_cast<calc::TBasicLayerCalcData*>(object->GetData(i));
            // A data row of another type leaves its grid row blank, so the rows after it still
            // line up with their data indexes.
            if (!row)
                continue;
            TableSheet->SetCells(1, g, row->GetLayerName());
            TLayer* layer = row->GetLayer();
            TableSheet->SetCells(2, g, layer ? layer->GetSymbol() : QString());
            calc::TBasicColumn* column = source_.column ? source_.column(i) : nullptr;
            if (!column)
                continue;
            for (int level = 0; level < 3; ++level) {
                std::shared_ptr<const QStringList> items = source_.levelItems(level, column);
                const int32_t index = source_.selection(column, level);
                // A missing list or an index outside it shows an empty cell. For a list of four
                // items, 0 to 3 give a text, while -1 and 4 give none.
                TableSheet->SetCells(3 + level, g,
                                     items && index >= 0 && index < items->size() ? items->at(index) : QString());
            }
            WriteValue(g);
        }
    }
    FitColumns(TableSheet);
}

void TStrengthTablePage::WriteValue(int gridRow)
{
    calc::TBasicColumn* column = source_.column ? source_.column(gridRow - TableSheet->FixedRows()) : nullptr;
    if (!column)
        return;
    TableSheet->SetCells(ValueColumn, gridRow, column->GetValueText());
    TableSheet->SetCells(CommentColumn, gridRow, source_.comment(column));
    // The value cell is red while the user's own number is in force and white otherwise. The
    // colour is written on both paths, so a row that goes back to the calculated value loses the
    // red.
    quarn::advstringgrid::SetCellColorComment(TableSheet, ValueColumn, gridRow, QStringLiteral("ユーザー設定"),
                                              source_.isUserValue(column) ? kRed : kWhite);
}

void TStrengthTablePage::ComboChange(int col, int row, int itemIndex)
{
    const int index = row - TableSheet->FixedRows();
    calc::TBasicColumn* column = source_.column ? source_.column(index) : nullptr;
    // A change is stored only for columns 3 to 5 of an existing data row while the table method is
    // active; a negative itemIndex means no item was chosen.
    if (!column || !util_->GetData(index) || !source_.active || !source_.active() || col < 3 || col >= ValueColumn ||
        itemIndex < 0)
        return;
    const int level = col - 3;
    source_.setSelection(column, level, itemIndex);
    // The later levels start again from their first item, shown empty.
    for (int c = col + 1; c < ValueColumn; ++c) {
        // Choosing in column 3 resets levels 1 and 2 and empties columns 4 and 5; choosing in
        // column 5 resets nothing. This has to come before the calculation below, which would
        // otherwise use later levels belonging to the previous choice.
        source_.setSelection(column, c - 3, 0);
        TableSheet->SetCells(c, row, QString());
    }
    column->EnsureCalculated(true);
    if (calc::TBasicCalcData* owner = column->GetOwner())
        owner->RecalculateAndNotify();
    MarkDocumentModified();
    WriteValue(row);
}

void TStrengthTablePage::CellValidate(int col, int row, QString& value, bool& valid)
{
    const int index = row - TableSheet->FixedRows();
    calc::TBasicColumn* column = source_.column ? source_.column(index) : nullptr;
    if (!column || !util_->GetData(index)) {
        valid = false;
        value.clear();
        return;
    }
    if (col == ValueColumn) {
        const QString text = value.trimmed();
        if (text.isEmpty()) {
            // Emptying the cell, or typing only blanks, stores the no-value marker in place of a
            // number.
            source_.setUserValue(column, quarn::NoValueDouble);
        } else {
            const double number = quarn::TextToFloat(text, quarn::NoValueDouble);
            // Letters, negatives and numbers beyond range are refused:
            // nothing is stored.
            if (quarn::IsNoValueDouble(number) || !std::isfinite(number) || number < 0) {
                valid = false;
                return;
            }
            source_.setUserValue(column, number);
        }
        if (calc::TBasicCalcData* owner = column->GetOwner())
            owner->RecalculateAndNotify();
        MarkDocumentModified();
        WriteValue(row);
        // WriteValue has just put the column's own text into the cell. Copying it back into value
        // makes the grid finish the edit with that text instead of the one typed.
        value = TableSheet->Cells(ValueColumn, row);
    } else if (col == CommentColumn) {
        value = value.trimmed();
        // Only a remark that differs after trimming is stored and marks the document modified.
        if (source_.comment(column) != value) {
            source_.setComment(column, value);
            MarkDocumentModified();
        }
    } else {
        // The three levels are stored through ComboChange, so text arriving here for their
        // columns, or for the name and symbol, is refused.
        valid = false;
    }
}
