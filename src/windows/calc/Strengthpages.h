#pragma once
// Pages the strength windows (cohesion, shear resistance angle) share:
// - TStrengthLayerPage: one layer tab per row of the current data set, a
//   header with the layer's representative value and remark, and a sheet of
//   the layer's test items ("地点・孔番", "試料番号", value, "棄却", "備考");
// - TStrengthTablePage: the general-value sheet ("地盤種別", "土質", "状態",
//   "一般値", "備考") of a three-level choice per row.
// Both rebuild themselves from the data set each time they are shown and
// keep no state of their own; the window tells them how to reach a row's
// column and its items (a source table of functions).

#include "calc/Calccolumn.h"
#include "grid/Advstringgrid.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QTabBar;
class QTabWidget;
class TAdvStringGrid;
class TCalcFormUtilBase;

namespace calc {
class TBasicCalcData;
}

// Marks the document modified: every store the user makes through a page.
void MarkDocumentModified();

class TStrengthLayerPage : public QWidget {
public:
    struct TSource {
        // The page's method column of the data row; null: nothing shown.
        std::function<calc::TBasicColumn*(int rowIndex)> column;
        std::function<QString(calc::TBasicColumn*)> comment;
        std::function<void(calc::TBasicColumn*, const QString&)> setComment;
        // Items of the column; empty: the sheet keeps only its heads.
        std::function<int(calc::TBasicColumn*)> count;
        // Writes columns 0 to 2 of the item into the grid row (the reject box
        // and the remark are the page's).
        std::function<void(calc::TBasicColumn*, int item, TAdvStringGrid*, int gridRow)> fill;
        std::function<bool(calc::TBasicColumn*, int item)> rejected;
        std::function<QString(calc::TBasicColumn*, int item)> itemComment;
        // Empty: the sheet is read-only.
        std::function<void(calc::TBasicColumn*, int item, bool)> setReject;
        std::function<void(calc::TBasicColumn*, int item, const QString&)> setItemComment;
        // Further editable columns before the reject box: their editor (none
        // when empty), the items of a combo editor, and the store of a typed
        // text, which answers false to refuse it (the cell keeps its value)
        // and may rewrite the text and the item's other cells.
        std::function<TEditorType(int col)> editor;
        std::function<std::shared_ptr<QStringList>(int col)> editorItems;
        std::function<bool(calc::TBasicColumn*, int item, int col, int gridRow, QString& value)> validate;
    };

    // prefix: the control names' prefix ("Tc", "Uc", "St", "N1"); heads:
    // the sheet's heads, the reject box and the item remark the last two.
    TStrengthLayerPage(TCalcFormUtilBase* util, const QString& prefix, const QStringList& heads, TSource source,
                       QWidget* parent = nullptr);

    // Page shown: the tabs rebuilt, the last tab of the caption shown before
    // selected again (else the first), its layer shown.
    void Refresh();
    void ShowLayer();
    // The title completed by the selected layer: the page's output title,
    // which the default file name and the print question carry.
    QString OutputTitle(const QString& title) const;
    // The selected layer's sheet under the title completed by the layer.
    void Print(QTabBar* groupTabs, const QString& title);
    // Every layer in turn, this page made the current one of pages.
    void PrintAll(QTabBar* groupTabs, QTabWidget* pages, const QString& title);
    void SetHead(int col, const QString& text);
    // Other heads (the reject box and the item remark still the last two):
    // the sheet takes their number of columns, its rows emptied.
    void SetHeads(const QStringList& heads);
    int CheckColumn() const { return static_cast<int>(heads_.size()) - 2; }
    int CommentColumn() const { return static_cast<int>(heads_.size()) - 1; }
    // The column whose ticked boxes print as "棄却" (-1: none).
    int printCheckColumn = -1;

    QTabBar* LayerTabs;
    QLabel* RepValueLabel;
    QLabel* RepValueEdit;
    QLabel* CommentLabel;
    QLineEdit* CommentEdit;
    TAdvStringGrid* Sheet;

private:
    calc::TBasicColumn* CurrentColumn() const;
    calc::TBasicCalcData* CurrentRow() const;
    void ShowHeader();
    void CheckBoxChange(int col, int row, bool state);
    void CellValidate(int col, int row, QString& value, bool& valid);

    TCalcFormUtilBase* util_;
    TSource source_;
    QStringList heads_;
    bool filling_ = false;
};

class TStrengthTablePage : public QWidget {
public:
    struct TSource {
        // The general-value column of the data row; null: no value there.
        std::function<calc::TBasicColumn*(int rowIndex)> column;
        // Whether the data set's table method gives general values (the rows
        // are written only then).
        std::function<bool()> active;
        std::function<std::shared_ptr<const QStringList>(int level, calc::TBasicColumn*)> levelItems;
        std::function<int32_t(calc::TBasicColumn*, int level)> selection;
        std::function<void(calc::TBasicColumn*, int level, int32_t index)> setSelection;
        std::function<void(calc::TBasicColumn*, double value)> setUserValue;
        std::function<bool(calc::TBasicColumn*)> isUserValue;
        std::function<QString(calc::TBasicColumn*)> comment;
        std::function<void(calc::TBasicColumn*, const QString&)> setComment;
    };

    TStrengthTablePage(TCalcFormUtilBase* util, const QStringList& levelHeads, TSource source,
                       QWidget* parent = nullptr);

    void Refresh();

    TAdvStringGrid* TableSheet;
    // The value column (the seventh).
    static constexpr int ValueColumn = 6;
    static constexpr int CommentColumn = 7;

private:
    void WriteValue(int gridRow);
    void ComboChange(int col, int row, int itemIndex);
    void CellValidate(int col, int row, QString& value, bool& valid);

    TCalcFormUtilBase* util_;
    TSource source_;
    QStringList heads_;
};

// The tables of a general-value column class with the cohesion column's
// operations (GetSelectionAt, SetSelection, SetUserValue, IsUserValue,
// GetComment, SetComment).
template <class Column> void BindTableColumnOperations(TStrengthTablePage::TSource& source)
{
    source.selection = [](calc::TBasicColumn* c, int level) {
        auto* column = dynamic_cast<Column*>(c);
        return column ? column->GetSelectionAt(level) : int32_t(-1);
    };
    source.setSelection = [](calc::TBasicColumn* c, int level, int32_t index) {
        if (auto* column = dynamic_cast<Column*>(c))
            column->SetSelection(level, index);
    };
    source.setUserValue = [](calc::TBasicColumn* c, double value) {
        if (auto* column = dynamic_cast<Column*>(c))
            column->SetUserValue(value);
    };
    source.isUserValue = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<Column*>(c);
        return column && column->IsUserValue();
    };
    source.comment = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<Column*>(c);
        return column ? column->GetComment() : QString();
    };
    source.setComment = [](calc::TBasicColumn* c, const QString& text) {
        if (auto* column = dynamic_cast<Column*>(c))
            column->SetComment(text);
    };
}
