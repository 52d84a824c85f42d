// The summary page "総括表" (S and P tables) and the page "代表N値" of the
// representative wave-velocity window.

#include "windows/calc/Representivepsdlg.h"

#include "calc/Calccolumn.h"
#include "calc/Calcmanager.h"
#include "calc/Classificationtext.h"
#include "calc/Findrepresentivenvaluecalc.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivepscalc.h"
#include "calc/Representivepscolumn.h"
#include "calc/Sourcesheet.h"
#include "document/Layer.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Quarnadvstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/widgets/Pelorumapplication.h"
#include "windows/calc/Calcformutil.h"

#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

using calc::TRepresentivePSCalcData;
using calc::TRepresentivePSCalcObject;
using calc::representive_ps::TByNValueColumn;

namespace {

const QString kCaption = QStringLiteral("代表せん断速度");
constexpr int kFollowsLayerColor = 0xFF0000; // blue, as the grid reads colours
constexpr int kNoCommentColor = 0xFFFFFF;

// A missing, NaN or infinite number becomes an empty string, so its cell stays blank instead of
// showing a sentinel or "nan".
QString fixedText(double value, int32_t accuracy)
{
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    return FormatFixedByOption(value, accuracy);
}

} // namespace

// --- summary -----------------------------------------------------------------------

void TRepresentivePSDialog::BuildSummaryPage()
{
    SummaryTab = new QWidget;
    SummaryTab->setObjectName(QStringLiteral("SummaryTab"));
    SummaryPSTab = new QTabBar(SummaryTab);
    SummaryPSTab->setObjectName(QStringLiteral("SummaryPSTab"));
    SummaryPSTab->setExpanding(false);
    SummaryPSTab->addTab(QStringLiteral("S波"));
    SummaryPSTab->addTab(QStringLiteral("P波"));
    SummarySheet = NewGrid(SummaryTab);
    SummarySheet->setObjectName(QStringLiteral("SummarySheet"));
    // Two header rows shift the data down: data index 0 sits on grid row 2. Handlers therefore
    // subtract FixedRows() before calling GetCalcData.
    SummarySheet->SetFixedRows(2);
    SummarySheet->SetFixedCols(1);
    SummarySheet->SetEditing(true);
    auto* layout = new QVBoxLayout(SummaryTab);
    layout->addWidget(SummaryPSTab);
    layout->addWidget(SummarySheet, 1);
    SummaryPopupMenu = new QMenu(this);
    spmResetToLayer = SummaryPopupMenu->addAction(QStringLiteral("土質/岩種の設定は層の設定に従う"));
    // Starts hidden. OnSelectCell below decides when it shows, as the entry makes sense just for a
    // class cell whose row has a class of its own.
    spmResetToLayer->setVisible(false);
    SummarySheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SummarySheet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { SummaryPopupMenu->popup(SummarySheet->mapToGlobal(pos)); });
    // The row follows its layer's class again.
    connect(spmResetToLayer, &QAction::triggered, this, Guarded([this] {
                // The row acted on is the grid's current row; the popup handler uses the click
                // position for nothing but placing the menu.
                const int gridRow = SummarySheet->Row();
                TRepresentivePSCalcData* row = GetCalcData(gridRow - SummarySheet->FixedRows());
                if (!row)
                    return;
                row->SetRockSoilType(ecRockSoilType::by_layer);
                // The whole row is redrawn because the class text and its colour mark change along
                // with the method values. RefreshSummaryRows then gets this grid row as the one to
                // skip.
                SetSummaryRow(gridRow - SummarySheet->FixedRows(), gridRow);
                RefreshSummaryRows(gridRow);
                // Resetting does not move the selection, so the entry is hidden here by hand; the
                // row now fails the test that OnSelectCell makes.
                spmResetToLayer->setVisible(false);
            }));
    connect(SummaryPSTab, &QTabBar::currentChanged, this, Guarded([this] { ShowSummary(); }));

    // Columns 0 to 3 are fixed in meaning, while the later ones move with the wave type and the
    // method table. An absent column has index -1, hence the >= 0 test before each comparison.
    SummarySheet->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        if (col == 3 || (SummarySelectCol >= 0 && col == SummarySelectCol))
            editor = edComboList;
        else if (SummaryCommentCol >= 0 && col == SummaryCommentCol)
            editor = edNormal;
        else
            editor = edNone;
    };
    SummarySheet->OnGetEditorProp = [this](QObject*, int col, int) {
        // The list must keep the order of selectionNames_, because SummaryComboChange passes the
        // picked item number to GetSWaveMethodPosition or GetPWaveMethodPosition.
        if (SummarySelectCol >= 0 && col == SummarySelectCol)
            quarn::advstringgrid::SetEditComboItems(SummarySheet, selectionNames_);
        else if (col == 3)
            quarn::advstringgrid::SetEditComboItems(SummarySheet, rockSoilTypeNames_);
    };
    SummarySheet->OnComboChange = [this](QObject*, int col, int row, int item, const QString& text) {
        quarn::platform::runGuarded([&] { SummaryComboChange(col, row, item, text); });
    };
    SummarySheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { SummaryCellValidate(col, row, value, valid); });
    };
    // Used as a hook rather than a filter: selection is allowed everywhere, and the menu entry is
    // switched to suit the newly selected cell.
    SummarySheet->OnSelectCell = [this](QObject*, int col, int gridRow, bool& canSelect) {
        canSelect = true;
        TRepresentivePSCalcData* row = GetCalcData(gridRow - SummarySheet->FixedRows());
        spmResetToLayer->setVisible(col == 3 && row && row->GetRockSoilTypeSetting() != ecRockSoilType::by_layer);
    };

    TPage entry;
    entry.page = SummaryTab;
    entry.caption = QStringLiteral("総括表");
    entry.grid = SummarySheet;
    entry.refresh = [this] { ShowSummary(); };
    entry.title = [this] { return MakeSummaryTitle(SummaryPSTab->currentIndex()); };
    entry.print = [this] { PrintSummary(SummaryPSTab->currentIndex()); };
    entry.printAll = [this] { PrintAllSummary(); };
    AddPage(std::move(entry));
}

// Relies on the order in which BuildSummaryPage adds the tabs: index 0 is the S wave, index 1 the
// P wave.
bool TRepresentivePSDialog::SummaryIsP() const
{
    return SummaryPSTab->currentIndex() == 1;
}

// Takes the page as an argument instead of asking SummaryIsP, so a title can be made for the page
// being printed.
QString TRepresentivePSDialog::MakeSummaryTitle(int page) const
{
    return TCalcFormUtilBase::MakeCaption(kCaption, page == 1 ? QStringLiteral("P波") : QStringLiteral("S波"),
                                          QStringLiteral("総括表"));
}

// The page number affects just the title. The grid is printed with its present contents, so the
// caller must have filled it for that page beforehand.
void TRepresentivePSDialog::PrintSummary(int page)
{
    PrintGridWithTitle(GroupTabs, MakeSummaryTitle(page), SummarySheet);
}

// One grid serves both waves, so printing both means filling it anew for each tab: select tab 0,
// fill, print, then the same for tab 1. The user's tab is put back at the end.
void TRepresentivePSDialog::PrintAllSummary()
{
    SetActivePage(SummaryTab);
    ShowSummary();
    const int remembered = SummaryPSTab->currentIndex();
    for (int i = 0; i < SummaryPSTab->count(); ++i) {
        {
            // Without the blocker, currentChanged would run ShowSummary as well, and the sheet
            // would be built twice per page.
            const QSignalBlocker block(SummaryPSTab);
            SummaryPSTab->setCurrentIndex(i);
        }
        ShowSummary();
        PrintSummary(i);
    }
    {
        const QSignalBlocker block(SummaryPSTab);
        SummaryPSTab->setCurrentIndex(remembered);
    }
    // The sheet still holds the last printed page here, and the blocked signal did not refill it,
    // so it is rebuilt for the restored tab.
    ShowSummary();
}

// Lays out the header for the current wave and works out which grid column holds which item. The
// object's table builder supplies the header texts, the selectable names and a list of column
// numbers, which the Summary...Col fields then take in a fixed order. These fields and
// selectionNames_ drive the editors, the row filling and the selection code, so this has to run
// before them.
void TRepresentivePSDialog::BuildSummaryHeader()
{
    // Clearing first matters for the P wave, which has no N-value columns: those two fields are
    // not assigned below and must not keep their numbers from the S page.
    SummaryByPSCol = SummaryByNValue2Col = SummaryByNValueCol = -1;
    SummaryUserCol = SummarySelectCol = SummaryResultCol = SummaryCommentCol = -1;
    TRepresentivePSCalcObject* object = GetPSObject();
    QStringList headers{QString(), QStringLiteral("層名"), QStringLiteral("記号"), QStringLiteral("土質・岩種")};
    std::vector<int> lines;
    // The four leading headers occupy columns 0 to 3, so method columns begin at 4 unless the
    // table builder changes the range.
    int first = 4;
    int last = 4;
    const bool p = SummaryIsP();
    bool ok = false;
    if (object)
        ok = p ? object->MakePWaveTable(*selectionNames_, headers, lines, first, last)
               : object->MakeSWaveTable(*selectionNames_, headers, lines, first, last);
    // With no object or a failed build the name list is emptied and each column index becomes -1,
    // which keeps stale choices out of the combo box.
    if (!ok) {
        selectionNames_->clear();
        lines.clear();
    }
    // A short list is not an error: an entry beyond its end reads as -1, meaning that the column
    // is absent.
    auto at = [&lines](size_t i) { return i < lines.size() ? lines[i] : -1; };
    size_t k = 0;
    // The order of these reads must match the order in which the table builder fills lines. The S
    // wave uses seven entries, the P wave five. For example, P lines of {4, 5, 6, 7, 8} give by-PS
    // 4, user 5, selection 6, result 7 and comment 8.
    if (p) {
        SummaryByPSCol = at(k++);
    } else {
        SummaryByPSCol = at(k++);
        SummaryByNValue2Col = at(k++);
        SummaryByNValueCol = at(k++);
    }
    SummaryUserCol = at(k++);
    SummarySelectCol = at(k++);
    SummaryResultCol = at(k++);
    SummaryCommentCol = at(k++);
    // Cuts the sheet back to the header and one data row, so rows from a longer earlier table do
    // not linger.
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + 1);
    TCalcFormUtilBase::MakeMethodHeader(SummarySheet, headers, first, last, QStringLiteral("せん断速度(m/sec)"));
    // Takes the colour marks and cell notes of the previous table off the data rows. SetSummaryRow
    // later marks column 3 again where it applies.
    for (int r = 0; r < SummarySheet->RowCount(); ++r)
        for (int c = 0; c < SummarySheet->ColCount(); ++c)
            if (r >= SummarySheet->FixedRows())
                quarn::advstringgrid::SetCellColorComment(SummarySheet, c, r, QString(), kNoCommentColor);
}

// Rebuilds the sheet from the calculation object. The header comes first because SetSummaryRow
// writes to the column indices found there. Without an object the sheet is left with its header
// and a single data row.
void TRepresentivePSDialog::ShowSummary()
{
    BuildSummaryHeader();
    TRepresentivePSCalcObject* object = GetPSObject();
    if (!object)
        return;
    const int n = object->GetDataCount();
    // One data row remains even when there is no data: n = 0 gives 2 + 1 = 3 rows, n = 5 gives 7.
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + std::max(1, n));
    for (int i = 0; i < n; ++i)
        SetSummaryRow(i, SummarySheet->FixedRows() + i);
    SummarySheet->AutoSizeColumns(true, 4);
}

// Writes one complete data row. index counts data rows and gridRow counts grid rows, so callers
// must keep gridRow equal to index plus FixedRows().
void TRepresentivePSDialog::SetSummaryRow(int index, int gridRow)
{
    TRepresentivePSCalcData* row = GetCalcData(index);
    if (!row)
        return;
    TAdvStringGrid* g = SummarySheet;
    TLayer* layer = row->GetLayer();
    g->SetCells(1, gridRow, layer ? layer->GetName() : QString());
    g->SetCells(2, gridRow, layer ? layer->GetSymbol() : QString());
    g->SetCells(3, gridRow, RockSoilTypeText(row->GetRockSoilType()));
    // The text above comes from GetRockSoilType, the colour from GetRockSoilTypeSetting. A row
    // that follows its layer thus shows a class name, with blue telling that the name was not set
    // on the row itself.
    quarn::advstringgrid::SetCellColorComment(
        g, 3, gridRow, QStringLiteral("層参照"),
        row->GetRockSoilTypeSetting() == ecRockSoilType::by_layer ? kFollowsLayerColor : kNoCommentColor);
    const bool p = SummaryIsP();
    TCalcFormUtilBase* util = FormUtil();
    if (p) {
        util->SetColumnText(g, SummaryByPSCol, gridRow, row, PByPSIndex);
        util->SetColumnText(g, SummaryUserCol, gridRow, row, PUserIndex);
    } else {
        util->SetColumnText(g, SummaryByPSCol, gridRow, row, SByPSIndex);
        util->SetColumnText(g, SummaryByNValue2Col, gridRow, row, ByNValue2Index);
        util->SetColumnText(g, SummaryByNValueCol, gridRow, row, ByNValueIndex);
        util->SetColumnText(g, SummaryUserCol, gridRow, row, SUserIndex);
    }
    if (SummaryResultCol >= 0)
        g->SetCells(SummaryResultCol, gridRow, p ? row->GetPResultText() : row->GetSResultText());
    if (SummarySelectCol >= 0) {
        calc::representive_ps::TResultColumn* result = p ? row->GetPResultColumn() : row->GetSResultColumn();
        // A missing result column is turned into NoValueInt, so the one IsNoValue test below also
        // keeps a null result from being dereferenced.
        const int32_t chosen = result ? result->GetSelectCol() : quarn::NoValueInt;
        g->SetCells(SummarySelectCol, gridRow, quarn::IsNoValue(chosen) ? QString() : result->GetSelectedName(chosen));
    }
    if (SummaryCommentCol >= 0)
        g->SetCells(SummaryCommentCol, gridRow, row->GetComment());
}

// Updates the other rows after an edit, touching just the user, result, selection and comment
// cells. Names, class and the method cells stay as they are; a row whose class changed needs
// SetSummaryRow. exceptedGridRow is a grid row, not a data index, and names the row the caller has
// already written.
void TRepresentivePSDialog::RefreshSummaryRows(int exceptedGridRow)
{
    TRepresentivePSCalcObject* object = GetPSObject();
    if (!object)
        return;
    const bool p = SummaryIsP();
    for (int i = 0; i < object->GetDataCount(); ++i) {
        const int gridRow = SummarySheet->FixedRows() + i;
        // The object can hold more rows than the sheet currently shows; those beyond the last grid
        // row are passed over.
        if (gridRow == exceptedGridRow || gridRow >= SummarySheet->RowCount())
            continue;
        TRepresentivePSCalcData* row = object->GetRow(i);
        if (!row)
            continue;
        FormUtil()->SetColumnText(SummarySheet, SummaryUserCol, gridRow, row, p ? PUserIndex : SUserIndex);
        if (SummaryResultCol >= 0)
            SummarySheet->SetCells(SummaryResultCol, gridRow, p ? row->GetPResultText() : row->GetSResultText());
        if (SummarySelectCol >= 0) {
            calc::representive_ps::TResultColumn* result = p ? row->GetPResultColumn() : row->GetSResultColumn();
            const int32_t chosen = result ? result->GetSelectCol() : quarn::NoValueInt;
            SummarySheet->SetCells(SummarySelectCol, gridRow,
                                   quarn::IsNoValue(chosen) ? QString() : result->GetSelectedName(chosen));
        }
        if (SummaryCommentCol >= 0)
            SummarySheet->SetCells(SummaryCommentCol, gridRow, row->GetComment());
    }
}

// Handles a pick in one of the two combo columns, class or selected method. Either way the edited
// row is written first and the others are refreshed afterwards.
void TRepresentivePSDialog::SummaryComboChange(int col, int gridRow, int item, const QString& text)
{
    const int index = gridRow - SummarySheet->FixedRows();
    TRepresentivePSCalcData* row = GetCalcData(index);
    TRepresentivePSCalcObject* object = GetPSObject();
    if (!row || !object)
        return;
    if (col == 3) {
        ecRockSoilType type = ecRockSoilType::unknown;
        RockSoilTypeFromText(text, type);
        row->SetRockSoilType(type);
        // A class affects the method values of the row and its colour mark, so the full row is
        // written, not just the result.
        SetSummaryRow(index, gridRow);
        RefreshSummaryRows(gridRow);
        return;
    }
    if (SummarySelectCol < 0 || col != SummarySelectCol)
        return;
    const bool p = SummaryIsP();
    // item is a place in the combo list, while SetSelectedIndex wants a method position. The
    // object translates between the two, and a negative answer means there is no such method, so
    // the selection stays untouched.
    const int position = p ? object->GetPWaveMethodPosition(item) : object->GetSWaveMethodPosition(item);
    calc::representive_ps::TResultColumn* result = p ? row->GetPResultColumn() : row->GetSResultColumn();
    if (!result || position < 0)
        return;
    result->SetSelectedIndex(position);
    if (SummaryResultCol >= 0)
        SummarySheet->SetCells(SummaryResultCol, gridRow, p ? row->GetPResultText() : row->GetSResultText());
    RefreshSummaryRows(gridRow);
}

// Accepts whatever is typed, after trimming it. Just the comment column is stored from here; combo
// picks are stored by SummaryComboChange.
void TRepresentivePSDialog::SummaryCellValidate(int col, int gridRow, QString& value, bool& valid)
{
    valid = true;
    value = value.trimmed();
    if (SummaryCommentCol < 0 || col != SummaryCommentCol)
        return;
    if (TRepresentivePSCalcData* row = GetCalcData(gridRow - SummarySheet->FixedRows()))
        row->ChangeRemark(value);
}

// Selects for each row the leftmost method that has a usable value. With names A, B, C and values
// none, 180, 210, A is skipped, B is selected and C is not looked at. A row with no usable value
// keeps its earlier selection. Nothing happens unless the summary page is the active one, since
// the wave is taken from its tab.
void TRepresentivePSDialog::SelectLeftMethods()
{
    if (ActivePage() != SummaryTab)
        return;
    TRepresentivePSCalcObject* object = GetPSObject();
    if (!object)
        return;
    const bool p = SummaryIsP();
    const QStringList names = *selectionNames_;
    for (int gridRow = SummarySheet->FixedRows(); gridRow < SummarySheet->RowCount(); ++gridRow) {
        TRepresentivePSCalcData* row = GetCalcData(gridRow - SummarySheet->FixedRows());
        // Data rows are contiguous, so the first grid row without data ends the walk, for instance
        // the blank row kept for an empty table.
        if (!row)
            break;
        calc::representive_ps::TResultColumn* result = p ? row->GetPResultColumn() : row->GetSResultColumn();
        if (!result)
            continue;
        for (int k = 0; k < names.size(); ++k) {
            // Columns are found by name here, so the entries of selectionNames_ have to be names
            // that IndexOfColumn recognises.
            const double value = row->GetColumnValue(row->IndexOfColumn(names[k]));
            if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
                continue;
            // k is a place in the name list, as item is in SummaryComboChange, and needs the same
            // translation. A name without a position gives way to the next one.
            const int position = p ? object->GetPWaveMethodPosition(k) : object->GetSWaveMethodPosition(k);
            if (position < 0)
                continue;
            result->SetSelectedIndex(position);
            if (SummarySelectCol >= 0)
                SummarySheet->SetCells(SummarySelectCol, gridRow, names[k]);
            if (SummaryResultCol >= 0)
                SummarySheet->SetCells(SummaryResultCol, gridRow, p ? row->GetPResultText() : row->GetSResultText());
            break;
        }
    }
    // Runs once, after the last selection is made; NoValueInt stands for "no row to skip".
    RefreshSummaryRows(quarn::NoValueInt);
}

// --- representative N value ------------------------------------------------------------

void TRepresentivePSDialog::BuildNValuePage()
{
    EstimateFromNValueTab = new QWidget;
    EstimateFromNValueTab->setObjectName(QStringLiteral("EstimateFromNValueTab"));
    NValueSheet = NewGrid(EstimateFromNValueTab);
    NValueSheet->setObjectName(QStringLiteral("NValueSheet"));
    NValueSheet->SetColCount(8);
    NValueSheet->SetRowCount(2);
    NValueSheet->SetFixedRows(1);
    NValueSheet->SetFixedCols(1);
    NValueSheet->SetColWidths(0, 20);
    NValueSheet->SetEditing(true);
    NValueSheet->SetDirectComboDrop(true);
    // The handlers, ShowNValueTab and the edit methods below refer to these columns by literal
    // number, 3 for the age up to 7 for the comment. Moving a header means changing those numbers
    // too.
    const QStringList headers{QString(),
                              QStringLiteral("層名"),
                              QStringLiteral("記号"),
                              QStringLiteral("堆積時代"),
                              QStringLiteral("土質・岩種"),
                              QStringLiteral("代表N値"),
                              QStringLiteral("推定速度(S波)"),
                              QStringLiteral("備考")};
    for (int c = 0; c < headers.size(); ++c)
        NValueSheet->SetCells(c, 0, headers[c]);
    (new QVBoxLayout(EstimateFromNValueTab))->addWidget(NValueSheet);
    NValueSheet->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        // The age can be edited just under the construction standard. OnIsFixedCell and
        // NValueComboChange test the same condition and have to agree with this one.
        if (col == 3)
            editor = StandardIsConstruction() ? edComboList : edNone;
        else if (col == 4)
            editor = edComboList;
        else if (col == 7)
            editor = edNormal;
        else
            editor = edNone;
    };
    NValueSheet->OnGetEditorProp = [this](QObject*, int col, int) {
        if (col == 3 && StandardIsConstruction())
            quarn::advstringgrid::SetEditComboItems(NValueSheet, geologicalAgeNames_);
        else if (col == 4)
            quarn::advstringgrid::SetEditComboItems(NValueSheet, rockSoilTypeNames_);
    };
    NValueSheet->OnIsFixedCell = [this](QObject*, int col, int row, bool& isFixed) {
        if (row >= NValueSheet->FixedRows() && col == 3)
            isFixed = !StandardIsConstruction();
    };
    // The cells contain text that fixedText has already rounded; reporting them as non-numeric
    // keeps the grid from formatting them again.
    NValueSheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    NValueSheet->OnComboChange = [this](QObject*, int col, int row, int, const QString& text) {
        quarn::platform::runGuarded([&] { NValueComboChange(col, row, text); });
    };
    NValueSheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { NValueCellValidate(col, row, value, valid); });
    };

    TPage entry;
    entry.page = EstimateFromNValueTab;
    entry.caption = QStringLiteral("代表N値");
    entry.grid = NValueSheet;
    entry.refresh = [this] { ShowNValueTab(); };
    // The dynamic_cast yields null for a null object or another kind of calculation, and the page
    // then counts as unused.
    entry.used = [](calc::TBasicCalcObject* object) {
        auto* ps = dynamic_cast<TRepresentivePSCalcObject*>(object);
        return ps && ps->GetCalcByNValue();
    };
    entry.title = [this] { return MakeNValueSheetTitle(); };
    entry.print = [this] { PrintNValueSheet(); };
    AddPage(std::move(entry));
}

// With no object the answer is false, which leaves the age column locked.
bool TRepresentivePSDialog::StandardIsConstruction() const
{
    TRepresentivePSCalcObject* object = GetPSObject();
    return object && object->GetNValueCalcCompliantStandard() == ecCompliantStandard::construction;
}

QString TRepresentivePSDialog::MakeNValueSheetTitle() const
{
    return TCalcFormUtilBase::MakeCaption(kCaption, QStringLiteral("代表N値による"), QStringLiteral("検討結果一覧表"));
}

void TRepresentivePSDialog::PrintNValueSheet()
{
    PrintGridWithTitle(GroupTabs, MakeNValueSheetTitle(), NValueSheet);
}

void TRepresentivePSDialog::ClearNValueSheet()
{
    FindMethodColumns();
    // Emptied before the row count is cut, so the one data row that remains carries no old text.
    NValueSheet->ClearNormalCells();
    NValueSheet->SetRowCount(NValueSheet->FixedRows() + 1);
}

void TRepresentivePSDialog::ShowNValueTab()
{
    TRepresentivePSCalcObject* object = GetPSObject();
    if (!object)
        return;
    ClearNValueSheet();
    // N values are rounded as in the representative N-value calculation, with 8 as the fallback
    // when there is none. The velocity in column 6 uses the dialog's own Accuracy() instead.
    int32_t nAccuracy = 8;
    if (auto* nsheet = calc::FindRepresentiveNValueCalc(GetCurrentCalcManager(), 1))
        nAccuracy = static_cast<int32_t>(nsheet->GetAccuracy());
    const int n = object->GetDataCount();
    NValueSheet->SetRowCount(NValueSheet->FixedRows() + std::max(1, n));
    for (int i = 0; i < n; ++i) {
        TRepresentivePSCalcData* row = object->GetRow(i);
        if (!row)
            continue;
        const int g = NValueSheet->FixedRows() + i;
        TLayer* layer = row->GetLayer();
        NValueSheet->SetCells(1, g, layer ? layer->GetName() : QString());
        NValueSheet->SetCells(2, g, layer ? layer->GetSymbol() : QString());
        NValueSheet->SetCells(3, g, GeologicalAgeText(row->GetGeologicalAge()));
        NValueSheet->SetCells(4, g, RockSoilTypeText(row->GetRockSoilType()));
        // A row may have no N-value column; its cells 5 to 7 are then blank while the layer data
        // still shows.
        TByNValueColumn* column = GetByNValueColumn(row);
        NValueSheet->SetCells(
            5, g, column ? calc::SourceCellText(1, row, fixedText(column->GetNValue(), nAccuracy)) : QString());
        NValueSheet->SetCells(6, g, column ? fixedText(column->GetFloat(), Accuracy()) : QString());
        NValueSheet->SetCells(7, g, column ? column->GetComment() : QString());
    }
    NValueSheet->AutoSizeColumns(true, 4);
}

// Stores a new age or class and recalculates the velocity from it. Column 6 is the one cell
// rewritten here; a pick in another column leaves before the recalculation.
void TRepresentivePSDialog::NValueComboChange(int col, int gridRow, const QString& text)
{
    TRepresentivePSCalcData* row = GetCalcData(gridRow - NValueSheet->FixedRows());
    if (!row)
        return;
    if (col == 3) {
        if (!StandardIsConstruction())
            return;
        ecGeologicalAge age = ecGeologicalAge::unknown;
        GeologicalAgeFromText(text, age);
        row->SetGeologicalAge(age);
    } else if (col == 4) {
        ecRockSoilType type = ecRockSoilType::unknown;
        RockSoilTypeFromText(text, type);
        row->SetRockSoilType(type);
    } else {
        return;
    }
    if (TByNValueColumn* column = GetByNValueColumn(row)) {
        // Must come before GetFloat, so that the velocity written below reflects the age or class
        // just stored.
        column->EnsureCalculated(true);
        NValueSheet->SetCells(6, gridRow, fixedText(column->GetFloat(), Accuracy()));
    }
}

void TRepresentivePSDialog::NValueCellValidate(int col, int gridRow, QString& value, bool& valid)
{
    valid = true;
    TRepresentivePSCalcData* row = GetCalcData(gridRow - NValueSheet->FixedRows());
    // For a row that follows its layer, the picked text is replaced by the name of the class in
    // effect, so the cell shows a real class.
    if (col == 4) {
        if (row && row->GetRockSoilTypeSetting() == ecRockSoilType::by_layer)
            value = RockSoilTypeText(row->GetRockSoilType());
        return;
    }
    if (col == 7) {
        TByNValueColumn* column = GetByNValueColumn(row);
        // There is no column to hold the comment, so the input is refused and cleared instead of
        // appearing to be saved.
        if (!column) {
            valid = false;
            value.clear();
            return;
        }
        column->ChangeComment(value.trimmed());
    }
}
