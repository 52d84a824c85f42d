/*
 * Shows the unit weight of the layers in one calculation object: a summary page where a method is
 * adopted per layer, pages for wet density, general table values and directly set values, and the
 * settings that switch these methods on. typed_ leads from the window to the sheet, the object and
 * its rows. Grid handlers store an edit in the row's column, mark the document modified and
 * rewrite cells whose result can change. summaryCols_, nCol_ and estimateCol_ describe the grid
 * layouts; they are set when a page is filled, and the handlers rely on them afterwards.
 */
#include "windows/calc/Unitvolumeweightdlg.h"

#include "calc/Calcmanager.h"
#include "calc/Sourcesheet.h"
#include "calc/Tablecalcmethod.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightcolumns.h"
#include "calc/Unitvolumeweightdata.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Layer.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Quarnadvstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numtext.h"
#include "windows/calc/Unitvolumeweightselecttabledlg.h"
#include "windows/calc/Userinputpage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

using TSlot = TCalcWindowSlot<TUnitVolumeWeightDialog>;
namespace U = calc::unit_volume_weight;
using M = calc::by_table::ecCalcMethod;

// Red sits in the low byte here, so 0x0000FF is red, whereas a Qt QRgb would read the same number
// as blue.
constexpr int kRed = 0x0000FF;
constexpr int kWhite = 0xFFFFFF;
// Turns a density in Mg/m³ into a unit weight in kN/m³: 1.8 gives 17.65197, shown as 17.7 with one
// decimal.
constexpr double kGravity = 9.80665;
const QString kCaption = QStringLiteral("単位体積重量");

// Positions within summaryCols_. BuildSummaryHeader fills that array by position from the object's
// list, so the order here must match it. The first two also index dataCols_, which lets
// WriteSummaryRow handle both methods in one loop.
enum { colWet, colTable, colUser, colSelect, colAdopted, colComment };

// Finds a row's column by its type instead of a fixed index, and returns the first match. A null
// row or a row without such a column gives nullptr, so callers can pass typed_->GetData(...)
// straight in and test the result once.
template <class T> T* ColumnOfRow(calc::TBasicCalcData* row)
{
    if (!row)
        return nullptr;
    for (int i = 0; i < row->GetColumnCount(); ++i)
        if (auto* column = dynamic_cast<T*>(row->GetColumn(i)))
            return column;
    return nullptr;
}

// Formats a figure for a cell, leaving it blank for the no-value marker, infinity and NaN so that
// none of them is printed as a number.
QString Number(double value, int32_t accuracy)
{
    return quarn::IsNoValueDouble(value) || !std::isfinite(value) ? QString() : FormatFixedByOption(value, accuracy);
}

} // namespace

// Builds the pages in the order summary, wet density, table and direct input, then the settings
// and the accuracy menu. The handlers fetch the current object or row when they run instead of
// capturing one, so they follow whichever sheet is attached at that moment.
TUnitVolumeWeightDialog::TUnitVolumeWeightDialog(QWidget* owner) : TCalcWindowFrame(owner, kCaption, QSize(880, 600))
{
    auto util = std::make_unique<TUtil>(this);
    // Taken before the move, because util is empty afterwards. typed_ does not own the object; it
    // is a typed view of what SetFormUtil receives, and the pages created below are handed this
    // pointer.
    typed_ = util.get();
    SetFormUtil(std::move(util));
    // One list shared with the grid's combo editor. It is refilled in place, never replaced, so
    // holders of the pointer see the current method names.
    methodNames_ = std::make_shared<QStringList>();

    SummaryTab = new QWidget;
    SummaryTab->setObjectName(QStringLiteral("SummaryTab"));
    SummarySheet = new TAdvStringGrid(SummaryTab);
    SummarySheet->setObjectName(QStringLiteral("SummarySheet"));
    SummarySheet->SetFixedRows(2);
    SummarySheet->SetFixedCols(1);
    SummarySheet->SetEditing(true);
    (new QVBoxLayout(SummaryTab))->addWidget(SummarySheet);
    // Offers a drop-down in the selection column alone. An absent column is stored as -1, hence
    // the test for a non-negative index before the comparison.
    SummarySheet->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        editor = summaryCols_[colSelect] >= 0 && col == summaryCols_[colSelect] ? edComboList : edNone;
    };
    SummarySheet->OnGetEditorProp = [this](QObject*, int, int) {
        quarn::advstringgrid::SetEditComboItems(SummarySheet, methodNames_);
    };
    // The cells already hold finished text, so the grid is told not to treat them as
    // floating-point numbers and format them again.
    SummarySheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    SummarySheet->OnComboChange = [this](QObject*, int col, int row, int itemIndex, const QString&) {
        quarn::platform::runGuarded([&] { SummaryComboChange(col, row, itemIndex); });
    };
    SummarySheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { SummaryCellValidate(col, row, value, valid); });
    };

    // Wet density per layer.
    TStrengthLayerPage::TSource wet;
    // Looks the column up again on each call, by layer index, and gives null for a layer without
    // wet density data. The callbacks below repeat the cast and accept that null.
    wet.column = [this](int index) -> calc::TBasicColumn* {
        return ColumnOfRow<U::TByWetDensityColumn>(typed_->GetData(index));
    };
    wet.comment = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<U::TByWetDensityColumn*>(c);
        return column ? column->GetComment() : QString();
    };
    wet.setComment = [](calc::TBasicColumn* c, const QString& text) {
        if (auto* column = dynamic_cast<U::TByWetDensityColumn*>(c))
            column->SetComment(text);
    };
    wet.count = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<U::TByWetDensityColumn*>(c);
        return column ? column->GetSourceCount() : 0;
    };
    // Writes one sample into grid row g: two identifying texts, the density and the unit weight
    // derived from it. The cells are left untouched if the source, the A1225 test or the
    // referenced data cannot be found.
    wet.fill = [this](calc::TBasicColumn* c, int item, TAdvStringGrid* grid, int g) {
        auto* column = dynamic_cast<U::TByWetDensityColumn*>(c);
        std::shared_ptr<calc::TSourceData> source = column ? column->GetSource(item) : nullptr;
        TOrganizeManager* tests = GetCurrentOrganizeManager();
        if (!source || !tests || !tests->GetTestByCode(QStringLiteral("A1225")))
            return;
        organize::TBasicData* data = source->GetReferencedData();
        if (!data)
            return;
        grid->SetCells(0, g, data->GetValueText(0));
        grid->SetCells(1, g, data->GetValueText(1));
        const double density = column->GetSourceValue(item);
        // The density keeps its own fixed accuracy, whatever is chosen in the accuracy menu; the
        // menu governs the unit weight in the next cell.
        grid->SetCells(2, g, Number(density, static_cast<int32_t>(quarn::ecAccuracy::sub_decimal_3)));
        // The marker is tested before multiplying, since the product would no longer equal the
        // no-value marker and Number would print it as a real figure.
        grid->SetCells(3, g, quarn::IsNoValueDouble(density) ? QString() : Number(density * kGravity, Accuracy()));
    };
    // A missing column or source counts as not rejected, so the check mark stays off for an empty
    // line.
    wet.rejected = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<U::TByWetDensityColumn*>(c);
        std::shared_ptr<calc::TSourceData> source = column ? column->GetSource(item) : nullptr;
        return source && source->GetReject();
    };
    wet.itemComment = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<U::TByWetDensityColumn*>(c);
        std::shared_ptr<calc::TSourceData> source = column ? column->GetSource(item) : nullptr;
        return source ? source->GetComment() : QString();
    };
    wet.setReject = [](calc::TBasicColumn* c, int item, bool reject) {
        auto* column = dynamic_cast<U::TByWetDensityColumn*>(c);
        if (std::shared_ptr<calc::TSourceData> source = column ? column->GetSource(item) : nullptr)
            source->SetReject(reject);
    };
    wet.setItemComment = [](calc::TBasicColumn* c, int item, const QString& text) {
        auto* column = dynamic_cast<U::TByWetDensityColumn*>(c);
        if (std::shared_ptr<calc::TSourceData> source = column ? column->GetSource(item) : nullptr)
            source->SetComment(text);
    };
    CalcByWetDensityTab =
        new TStrengthLayerPage(typed_, QString(),
                               {QStringLiteral("地点・孔番"), QStringLiteral("試料番号"), QStringLiteral("湿潤密度"),
                                kCaption, QStringLiteral("棄却"), QStringLiteral("備考")},
                               wet);
    CalcByWetDensityTab->setObjectName(QStringLiteral("CalcByWetDensityTab"));
    // Index of the reject heading in the list above, counted from 0. It has to move along if a
    // heading is added or removed before it.
    CalcByWetDensityTab->printCheckColumn = 4;

    // General values.
    EstimateFromTableTab = new QWidget;
    EstimateFromTableTab->setObjectName(QStringLiteral("EstimateFromTableTab"));
    TableSheet = new TAdvStringGrid(EstimateFromTableTab);
    TableSheet->setObjectName(QStringLiteral("TableSheet"));
    TableSheet->SetFixedRows(1);
    TableSheet->SetFixedCols(1);
    TableSheet->SetEditing(true);
    CheckBox1 = new QCheckBox(QStringLiteral("地盤種別・層種別の変更を層の設定に反映させる"));
    auto* tableLayout = new QVBoxLayout(EstimateFromTableTab);
    tableLayout->addWidget(
        new QLabel(QStringLiteral("推定値を編集することもできますが、その場合は必ず備考にその旨を入力してください")));
    tableLayout->addWidget(TableSheet, 1);
    tableLayout->addWidget(CheckBox1);
    // Decides the editor from the layout set by ShowTablePage. The choice levels run from column 3
    // up to nCol_ - 1, and a level opens only once the cell to its left is filled, because its
    // list depends on the earlier choices. Column nCol_ shows the N value and stays read-only; the
    // estimate and its remark follow it.
    TableSheet->OnGetEditorType = [this](QObject*, int col, int row, TEditorType& editor) {
        editor = edNone;
        if (col >= 3 && nCol_ >= 0 && col < nCol_) {
            if (col == 3 || !TableSheet->Cells(col - 1, row).isEmpty())
                editor = edComboList;
        } else if (col == estimateCol_ && estimateCol_ >= 0) {
            editor = edPositiveFloat;
        } else if (estimateCol_ >= 0 && col == estimateCol_ + 1) {
            editor = edNormal;
        }
    };
    // Column 3 is level 0, so col - 3 is the level asked for. The list is built on demand from the
    // row's earlier choices; without an object or a table column it is empty.
    TableSheet->OnGetEditorProp = [this](QObject*, int col, int row) {
        quarn::platform::runGuarded([&] {
            calc::TUnitVolumeWeightCalcObject* object = GetTypedObject();
            auto* column = ColumnOfRow<U::TByTableColumn>(typed_->GetData(row - TableSheet->FixedRows()));
            quarn::advstringgrid::AssignEditComboItems(
                TableSheet, object && column ? object->GetSelectionItems(col - 3, column) : QStringList());
        });
    };
    TableSheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    TableSheet->OnComboChange = [this](QObject*, int col, int row, int itemIndex, const QString&) {
        quarn::platform::runGuarded([&] { TableComboChange(col, row, itemIndex); });
    };
    TableSheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { TableCellValidate(col, row, value, valid); });
    };

    // The page gets a function instead of a number, so it reads the accuracy in force at the time
    // of each call.
    UserInputTab = new TUserInputPage(typed_, [this] { return Accuracy(); });
    UserInputTab->setObjectName(QStringLiteral("UserInputTab"));

    // Makes a print action that fills the grid before printing, so a page prints correctly even if
    // it was not opened since the data changed. An empty used function means there is no
    // condition, as for the summary. Captures are by value because the action outlives this
    // constructor; a reference to fill or title would dangle.
    const auto printFilled = [this](std::function<bool(calc::TBasicCalcObject*)> used, std::function<void()> fill,
                                    TAdvStringGrid* grid, QString title) {
        return [this, used, fill, grid, title] {
            if (used && !used(GetCurrentObject()))
                return;
            fill();
            PrintGridWithTitle(GroupTabs, title, grid);
        };
    };
    // Adapts a test on the typed object to the base type that AddPage works with. A null object or
    // one of another type counts as not using the method.
    const auto typedUse = [](std::function<bool(calc::TUnitVolumeWeightCalcObject*)> flag) {
        return [flag](calc::TBasicCalcObject* object) {
            auto* typed = dynamic_cast<calc::TUnitVolumeWeightCalcObject*>(object);
            return typed && flag(typed);
        };
    };
    const QString summaryTitle = TCalcFormUtilBase::JoinText(kCaption, QStringLiteral("総括表"));
    AddPage({SummaryTab,
             QStringLiteral("総括表"),
             SummarySheet,
             [this] { ShowSummaryPage(); },
             {},
             [summaryTitle] { return summaryTitle; },
             {},
             printFilled(
                 {}, [this] { ShowSummaryPage(); }, SummarySheet, summaryTitle)});
    const QString wetTitle = TCalcFormUtilBase::MakeLayerCaption(kCaption, QStringLiteral("湿潤密度による"),
                                                                 QStringLiteral("検討結果一覧表"));
    const auto wetUsed = typedUse([](calc::TUnitVolumeWeightCalcObject* o) { return o->GetCalcByWetDensity(); });
    // Wet density has a page per layer, so it brings its own title and print functions instead of
    // using printFilled. Its heading is set on each display because the density unit is a document
    // option that can differ between visits.
    AddPage({CalcByWetDensityTab, QStringLiteral("湿潤密度"), CalcByWetDensityTab->Sheet,
             [this] {
                 // The density is shown as delivered, in the unit the project
                 // names it by (Mg/m³ and g/cm³ are the same figure).
                 CalcByWetDensityTab->SetHead(2, GetCurrentOptions().GetDensityUnit() == quarn::ecDensityUnit::g_cm3
                                                     ? QStringLiteral("湿潤密度(g/c㎥)")
                                                     : QStringLiteral("湿潤密度(Mg/㎥)"));
                 CalcByWetDensityTab->Refresh();
             },
             wetUsed, [this, wetTitle] { return CalcByWetDensityTab->OutputTitle(wetTitle); },
             [this, wetTitle] { CalcByWetDensityTab->Print(GroupTabs, wetTitle); },
             [this, wetTitle, wetUsed] {
                 if (wetUsed(GetCurrentObject()))
                     CalcByWetDensityTab->PrintAll(GroupTabs, Pages, wetTitle);
             }});
    const QString tableTitle =
        TCalcFormUtilBase::MakeCaption(kCaption, QStringLiteral("一般値による"), QStringLiteral("検討結果一覧表"));
    const auto tableUsed =
        typedUse([](calc::TUnitVolumeWeightCalcObject* o) { return o->GetTableMethod() != M::undefined; });
    AddPage({EstimateFromTableTab,
             QStringLiteral("一般値"),
             TableSheet,
             [this] { ShowTablePage(); },
             tableUsed,
             [tableTitle] { return tableTitle; },
             {},
             printFilled(
                 tableUsed, [this] { ShowTablePage(); }, TableSheet, tableTitle)});
    const QString userTitle =
        TCalcFormUtilBase::MakeCaption(kCaption, QStringLiteral("指定値による"), QStringLiteral("検討結果一覧表"));
    const auto userUsed = typedUse([](calc::TUnitVolumeWeightCalcObject* o) { return o->GetUser(); });
    AddPage({UserInputTab,
             QStringLiteral("直接指定・参照値"),
             UserInputTab->UserSheet,
             [this] { UserInputTab->Refresh(); },
             userUsed,
             [userTitle] { return userTitle; },
             {},
             printFilled(
                 userUsed, [this] { UserInputTab->Refresh(); }, UserInputTab->UserSheet, userTitle)});
    FinishPages();
    BuildSettings();
    // The menu values are the number of decimals plus one: 1 is whole numbers, 2 one decimal, 3
    // two decimals. SetAccuracyValue casts them directly to quarn::ecAccuracy, so they must agree
    // with that enum.
    QMenu* accuracy = AddAccuracyMenu(QStringLiteral("値の精度(&A)"),
                                      {{QStringLiteral("整数(&N)"), 1},
                                       {QStringLiteral("小数点以下は1桁とする(&1)"), 2},
                                       {QStringLiteral("小数点以下は2桁とする(&2)"), 3}},
                                      2);
    accuracy->addSeparator();
    maTableIsNumeric = accuracy->addAction(QStringLiteral("一般値による推定は整数とする"));
    maTableIsNumeric->setCheckable(true);
    connect(maTableIsNumeric, &QAction::triggered, this, Guarded([this] {
                if (calc::TUnitVolumeWeightCalc* sheet = GetTypedCalc()) {
                    // The document is marked modified only if the flag really changes; the page
                    // below is refreshed in either case.
                    if (sheet->GetTableIsNumeric() != maTableIsNumeric->isChecked()) {
                        sheet->SetTableIsNumeric(maTableIsNumeric->isChecked());
                        MarkDocumentModified();
                    }
                }
                PagesChange(nullptr);
            }));

    // Runs after the pages exist, since two of the four grids are created inside their page
    // objects.
    for (TAdvStringGrid* grid : {SummarySheet, CalcByWetDensityTab->Sheet, TableSheet, UserInputTab->UserSheet}) {
        quarn::advstringgrid::SetStandardLook(grid, font());
        BindGrid(grid);
    }
}

TUnitVolumeWeightDialog::~TUnitVolumeWeightDialog()
{
    ReleaseControls();
}

bool TUnitVolumeWeightDialog::Show(QObject* owner, calc::TBasicCalc* sheet)
{
    return TSlot::Show(owner, sheet);
}

void TUnitVolumeWeightDialog::Notify(const QString& text)
{
    TSlot::Notify(text);
}

TUnitVolumeWeightDialog* TUnitVolumeWeightDialog::Instance()
{
    return TSlot::Instance();
}

// Gives null while no sheet is attached, without asking typed_ in that case. Handlers use this and
// GetTypedObject as their test for having something to work on.
calc::TUnitVolumeWeightCalc* TUnitVolumeWeightDialog::GetTypedCalc() const
{
    return GetCalc() ? typed_->GetTypedCalc() : nullptr;
}

calc::TUnitVolumeWeightCalcObject* TUnitVolumeWeightDialog::GetTypedObject() const
{
    return GetCalc() ? typed_->GetTypedObject() : nullptr;
}

void TUnitVolumeWeightDialog::SetUtilCalc(calc::TBasicCalc* sheet)
{
    // The column search is handed over as a callback, because indices found for one sheet need not
    // fit the columns of another.
    typed_->SetCalc(sheet, [this] { FindMethodColumns(); });
}

void TUnitVolumeWeightDialog::CheckMenuItems()
{
    TCalcWindowFrame::CheckMenuItems();
    if (calc::TUnitVolumeWeightCalc* sheet = GetTypedCalc())
        maTableIsNumeric->setChecked(sheet->GetTableIsNumeric());
}

int32_t TUnitVolumeWeightDialog::Accuracy() const
{
    calc::TUnitVolumeWeightCalc* sheet = GetTypedCalc();
    // Without a sheet the accuracy falls back to 2, which the menu labels as one decimal.
    return sheet ? static_cast<int32_t>(sheet->GetAccuracy()) : 2;
}

int32_t TUnitVolumeWeightDialog::GetAccuracyValue() const
{
    return Accuracy();
}

void TUnitVolumeWeightDialog::SetAccuracyValue(int32_t value)
{
    if (calc::TUnitVolumeWeightCalc* sheet = GetTypedCalc())
        sheet->SetAccuracy(static_cast<quarn::ecAccuracy>(value));
}

// Finds the method columns by their heading text, which must match the headings used by the
// calculation rows exactly. Index 0 is wet density and index 1 the general values, the same order
// as colWet and colTable.
void TUnitVolumeWeightDialog::FindMethodColumns()
{
    dataCols_[0] = typed_->FindColumnIndex(QStringLiteral("湿潤密度より"));
    dataCols_[1] = typed_->FindColumnIndex(QStringLiteral("一般値より"));
    typed_->SetColumnIndices(QStringLiteral("直接指定・参照値"), kCaption);
}

QStringList TUnitVolumeWeightDialog::SelectionChoices() const
{
    // Returns a copy of the names as BuildSummaryHeader last filled them, so the list is only as
    // current as the latest summary build.
    return *methodNames_;
}

// --- summary ----------------------------------------------------------------

void TUnitVolumeWeightDialog::BuildSummaryHeader()
{
    // Starts with the three fixed headings; the object then appends its method headings and
    // reports where each kind of column landed. With no object only the fixed headings remain and
    // the summaryCols_ entries stay at -1.
    QStringList heads{QString(), QStringLiteral("層名"), QStringLiteral("記号")};
    // Resets the positions first, so a method that is now switched off does not keep its old
    // column index. Readers take -1 to mean that the column is absent.
    std::fill(std::begin(summaryCols_), std::end(summaryCols_), -1);
    int first = -1;
    int adopted = -1;
    // Clears the shared list itself; assigning a new list to the pointer would leave the combo
    // editor with the old names.
    methodNames_->clear();
    if (calc::TUnitVolumeWeightCalcObject* object = GetTypedObject()) {
        std::vector<int> lines;
        object->BuildMethodGrid(*methodNames_, heads, lines, first, adopted);
        // Six is the number of positions in the enum above. A shorter list leaves the remaining
        // entries at -1, and a longer one is cut instead of running past the array.
        for (size_t i = 0; i < lines.size() && i < 6; ++i)
            summaryCols_[i] = lines[i];
    }
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + 1);
    TCalcFormUtilBase::MakeMethodHeader(SummarySheet, heads, first, adopted, kCaption);
}

void TUnitVolumeWeightDialog::ShowSummaryPage()
{
    // Must come before any row is written, as WriteSummaryRow depends on the column positions and
    // method names set here.
    BuildSummaryHeader();
    calc::TUnitVolumeWeightCalcObject* object = GetTypedObject();
    if (!object)
        return;
    // Keeps at least one body row below the two fixed ones: no layers gives 3 rows, five layers
    // give 7.
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + std::max(object->GetDataCount(), 1));
    for (int i = 0; i < object->GetDataCount(); ++i)
        WriteSummaryRow(i, SummarySheet->FixedRows() + i);
    SummarySheet->AutoSizeColumns(true, 4);
}

// index counts layers and g counts grid rows, so g is index plus the fixed rows. Columns that are
// not shown are skipped, which lets the same code serve any combination of methods.
void TUnitVolumeWeightDialog::WriteSummaryRow(int index, int g)
{
    calc::TUnitVolumeWeightCalcData* row = typed_->GetTypedData(index);
    if (!row)
        return;
    TLayer* layer = row->GetLayer();
    SummarySheet->SetCells(1, g, row->GetLayerName());
    SummarySheet->SetCells(2, g, layer ? layer->GetSymbol() : QString());
    // m selects both the grid position and the data column, which works because summaryCols_ and
    // dataCols_ share their first two entries.
    for (int m = 0; m < 2; ++m)
        if (summaryCols_[m] >= 0)
            typed_->SetColumnText(SummarySheet, summaryCols_[m], g, row, dataCols_[m]);
    if (summaryCols_[colUser] >= 0)
        typed_->SetColumnText(SummarySheet, summaryCols_[colUser], g, row, typed_->GetUserColumnIndex());
    if (summaryCols_[colAdopted] >= 0)
        SummarySheet->SetCells(summaryCols_[colAdopted], g, row->GetResultText());
    if (summaryCols_[colSelect] >= 0) {
        calc::TUnitVolumeWeightCalcObject* object = GetTypedObject();
        // The selection arrives as a position in the displayed list. A value outside the list, for
        // instance while the selected method is switched off, gives an empty cell instead of a
        // failed at() call.
        const int item = object ? object->GetSelectedItemOfData(row) : -1;
        SummarySheet->SetCells(summaryCols_[colSelect], g,
                               item >= 0 && item < methodNames_->size() ? methodNames_->at(item) : QString());
    }
    if (summaryCols_[colComment] >= 0)
        SummarySheet->SetCells(summaryCols_[colComment], g, row->GetComment());
}

// gridRow is a row of the grid, not a layer index. It names the row to leave out, as the caller
// has already written it.
void TUnitVolumeWeightDialog::RefreshOtherRows(int gridRow)
{
    calc::TUnitVolumeWeightCalcObject* object = GetTypedObject();
    if (!object)
        return;
    for (int i = 0; i < object->GetDataCount(); ++i)
        if (SummarySheet->FixedRows() + i != gridRow)
            WriteSummaryRow(i, SummarySheet->FixedRows() + i);
}

void TUnitVolumeWeightDialog::RefreshSummaryRows()
{
    // No grid row has the number -1, so nothing is left out and every layer is rewritten.
    RefreshOtherRows(-1);
}

// Stores the method picked for a layer. Once the choice is saved, the layer's own row is written
// and then the others, because a layer can take its value from another layer and its result may
// change with this one.
void TUnitVolumeWeightDialog::SummaryComboChange(int col, int row, int itemIndex)
{
    calc::TUnitVolumeWeightCalcData* data = typed_->GetTypedData(row - SummarySheet->FixedRows());
    calc::TUnitVolumeWeightCalcObject* object = GetTypedObject();
    if (!data || !object || itemIndex < 0 || summaryCols_[colSelect] < 0 || col != summaryCols_[colSelect])
        return;
    // The list holds only the methods on offer, so a position in it is not a method index and has
    // to be translated before it is stored.
    const int method = object->GetMethodIndexOfItem(itemIndex);
    auto* result = dynamic_cast<calc::TBasicSelectColumn*>(data->GetResultColumn());
    if (!result || method < 0 || quarn::IsNoValue(method))
        return;
    result->SetSelectedIndex(method);
    MarkDocumentModified();
    WriteSummaryRow(row - SummarySheet->FixedRows(), row);
    RefreshOtherRows(row);
}

// The trimmed text goes back to the grid through value, whichever column was edited. It is stored
// only for the remark column, and text equal to the stored remark does not mark the document
// modified.
void TUnitVolumeWeightDialog::SummaryCellValidate(int col, int row, QString& value, bool&)
{
    value = value.trimmed();
    calc::TUnitVolumeWeightCalcData* data = typed_->GetTypedData(row - SummarySheet->FixedRows());
    if (!data || summaryCols_[colComment] < 0 || col != summaryCols_[colComment] || data->GetComment() == value)
        return;
    data->SetComment(value);
    MarkDocumentModified();
}

// --- general values -----------------------------------------------------------

QStringList TUnitVolumeWeightDialog::LevelHeads() const
{
    // The number of headings returned is the number of choice columns in the table grid, so this
    // list also fixes where the N value, estimate and remark columns stand.
    calc::TUnitVolumeWeightCalcObject* object = GetTypedObject();
    if (!object)
        return {};
    const bool byN = object->GetSelectByNValue();
    const QString ground = QStringLiteral("地盤種別");
    const QString soil = QStringLiteral("土質");
    const QString density = QStringLiteral("締まりの程度");
    switch (object->GetTableMethod()) {
    case M::by_construction:
        // When the N value drives the estimate, the density level is not asked for, and the grid
        // has one choice column fewer.
        return byN ? QStringList{soil} : QStringList{soil, density};
    case M::by_road_bridge_common:
    case M::by_road_earthwork_wall_a:
    case M::by_road_earthwork_embank_a:
    case M::by_road_earthwork_soft:
        return byN ? QStringList{ground, soil} : QStringList{ground, soil, density};
    // These methods have three levels whether or not the N value option is set.
    case M::by_road_earthwork_embank_b:
    case M::by_nexco_1_earthwork:
    case M::by_ground_material_book:
        return {ground, soil, QStringLiteral("状態")};
    case M::by_railroad_soil:
    case M::by_railroad_base_a:
    case M::by_railroad_base_b:
        return {soil};
    // Covers methods without a table, which get no choice columns at all.
    default:
        return {};
    }
}

void TUnitVolumeWeightDialog::ShowTablePage()
{
    calc::TUnitVolumeWeightCalcObject* object = GetTypedObject();
    if (!object)
        return;
    FindMethodColumns();
    const QStringList levels = LevelHeads();
    const QStringList heads = QStringList{QString(), QStringLiteral("層名"), QStringLiteral("記号")} + levels +
                              QStringList{QStringLiteral("代表N値"), QStringLiteral("推定値"), QStringLiteral("備考")};
    // Columns 0 to 2 are the row head, layer name and symbol. With three levels nCol_ is 6:
    // choices take 3 to 5, the N value 6, the estimate 7 and the remark 8. With two levels the
    // last three move to 5, 6 and 7. The editor, combo and validation handlers rely on these
    // numbers.
    nCol_ = 3 + static_cast<int>(levels.size());
    estimateCol_ = nCol_ + 1;
    // The body is cut away before the columns change, since the same column can stand for
    // something else under another method.
    TableSheet->SetRowCount(1);
    TableSheet->SetColCount(static_cast<int>(heads.size()));
    for (int c = 0; c < heads.size(); ++c)
        TableSheet->SetCells(c, 0, heads[c]);
    TableSheet->SetRowCount(1 + std::max(object->GetDataCount(), 1));
    const M method = object->GetTableMethod();
    // Without a table method the headings and blank rows remain, and no layer is written.
    if (method != M::undefined && method != M::by_other_standard) {
        for (int i = 0; i < object->GetDataCount(); ++i) {
            calc::TUnitVolumeWeightCalcData* row = object->GetRow(i);
            auto* column = ColumnOfRow<U::TByTableColumn>(row);
            if (!row)
                continue;
            const int g = 1 + i;
            TLayer* layer = row->GetLayer();
            TableSheet->SetCells(1, g, row->GetLayerName());
            TableSheet->SetCells(2, g, layer ? layer->GetSymbol() : QString());
            // The name and symbol are already in place, so a layer without a table column still
            // appears, just without choices or estimate.
            if (!column)
                continue;
            for (int level = 0; level < levels.size(); ++level) {
                const QStringList items = object->GetSelectionItems(level, column);
                const int32_t choice = column->GetSelection(level);
                // A stored choice outside the current list shows as blank. That also keeps the
                // next level closed, because the editor test looks for text in the cell to the
                // left.
                TableSheet->SetCells(3 + level, g, choice >= 0 && choice < items.size() ? items.at(choice) : QString());
            }
            TableSheet->SetCells(nCol_, g, calc::SourceCellText(1, row, column->GetNValueText()));
            WriteEstimate(g);
        }
    }
    TableSheet->AutoSizeColumns(true, 4);
}

// Rewrites the estimate and remark of one grid row from its column, so it can follow an edit
// without refilling the page. A red cell marks a value set by the user; white restores the normal
// look once that value is gone.
void TUnitVolumeWeightDialog::WriteEstimate(int g)
{
    auto* column = ColumnOfRow<U::TByTableColumn>(typed_->GetData(g - TableSheet->FixedRows()));
    if (!column || estimateCol_ < 0)
        return;
    TableSheet->SetCells(estimateCol_, g, column->GetValueText());
    TableSheet->SetCells(estimateCol_ + 1, g, column->GetComment());
    quarn::advstringgrid::SetCellColorComment(TableSheet, estimateCol_, g, QStringLiteral("ユーザー設定"),
                                              column->IsUser() ? kRed : kWhite);
}

// Stores a choice, resets the deeper levels, recalculates and then shows the new estimate. The
// estimate comes last because it is read from the recalculated column.
void TUnitVolumeWeightDialog::TableComboChange(int col, int row, int itemIndex)
{
    calc::TUnitVolumeWeightCalcObject* object = GetTypedObject();
    auto* column = ColumnOfRow<U::TByTableColumn>(typed_->GetData(row - TableSheet->FixedRows()));
    if (!object || !column || col < 3 || col >= nCol_ || itemIndex < 0)
        return;
    const M method = object->GetTableMethod();
    // Works on the numeric values of ecCalcMethod: choices are accepted for 2 to 12 only.
    // Renumbering or extending that enum changes which methods can be edited here.
    if (static_cast<int>(method) < 2 || static_cast<int>(method) > 12)
        return;
    column->SetSelection(col - 3, itemIndex);
    // Lists of deeper levels depend on this choice, so their old picks no longer apply. With nCol_
    // at 6, a change in column 3 sets levels 1 and 2 to 0 and empties columns 4 and 5; a change in
    // column 5 resets nothing.
    for (int c = col + 1; c < nCol_; ++c) {
        column->SetSelection(c - 3, 0);
        TableSheet->SetCells(c, row, QString());
    }
    column->EnsureCalculated(true);
    // The layer's result depends on this column, so its row is told to recalculate after the
    // column itself is up to date.
    if (calc::TBasicCalcData* owner = column->GetOwner())
        owner->RecalculateAndNotify();
    MarkDocumentModified();
    WriteEstimate(row);
}

// Takes edits of the estimate and its remark. For a row without a table column the entry is
// refused and its text cleared.
void TUnitVolumeWeightDialog::TableCellValidate(int col, int row, QString& value, bool& valid)
{
    auto* column = ColumnOfRow<U::TByTableColumn>(typed_->GetData(row - TableSheet->FixedRows()));
    if (!column) {
        valid = false;
        value.clear();
        return;
    }
    if (col == estimateCol_) {
        const QString text = value.trimmed();
        if (text.isEmpty()) {
            // An emptied cell withdraws the user's own value by storing the no-value marker; zero
            // would count as a real entry.
            column->SetUserValue(quarn::NoValueDouble);
        } else {
            const double number = quarn::TextToFloat(text, quarn::NoValueDouble);
            // Letters, negatives and numbers beyond range are refused.
            if (quarn::IsNoValueDouble(number) || !std::isfinite(number) || number < 0) {
                valid = false;
                return;
            }
            column->SetUserValue(number);
        }
        if (calc::TBasicCalcData* owner = column->GetOwner())
            owner->RecalculateAndNotify();
        MarkDocumentModified();
        WriteEstimate(row);
        // WriteEstimate has just put the column's own text in the cell. Handing it back keeps the
        // grid from overwriting it with the raw typed text, which matters most after an empty
        // entry.
        value = TableSheet->Cells(estimateCol_, row);
    } else if (col == estimateCol_ + 1) {
        value = value.trimmed();
        if (column->GetComment() != value) {
            column->SetComment(value);
            MarkDocumentModified();
        }
    }
}

// --- settings ---------------------------------------------------------------

void TUnitVolumeWeightDialog::BuildSettings()
{
    // Lays out the switches of the settings page, with wet density and direct input on the left
    // and the tables on the right. The widgets are created without a parent; the layouts they join
    // give them one, and with it an owner.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    SetupLayout->insertLayout(0, columns);

    auto* wetGroup = new QGroupBox(QStringLiteral("湿潤密度より計算"));
    wetGroup->setObjectName(QStringLiteral("WetDensityGroup"));
    CalcByWetDensityCheck = new QCheckBox(QStringLiteral("湿潤密度を基に計算して求める"));
    CalcByWetDensityCheck->setObjectName(QStringLiteral("CalcByWetDensityCheck"));
    (new QVBoxLayout(wetGroup))->addWidget(CalcByWetDensityCheck);
    left->addWidget(wetGroup);
    auto* userGroup = new QGroupBox(QStringLiteral("直接指定・参照"));
    userGroup->setObjectName(QStringLiteral("UserInputGroup"));
    // A check box despite its name, so direct input can be combined with wet density and a table
    // method. Only the table methods exclude one another.
    UserInputRadio = new QCheckBox(QStringLiteral("値を直接あるいは他の層等の値を参照して設定する"));
    UserInputRadio->setObjectName(QStringLiteral("UserInputRadio"));
    (new QVBoxLayout(userGroup))->addWidget(UserInputRadio);
    left->addWidget(userGroup);
    left->addStretch(1);

    auto* tableGroup = new QGroupBox(QStringLiteral("一般値による設定"));
    tableGroup->setObjectName(QStringLiteral("TableGroup"));
    auto* table = new QVBoxLayout(tableGroup);
    // An exclusive group, so exactly one table method is chosen once a button is checked. It also
    // supplies the list of buttons to connect further down.
    auto* radios = new QButtonGroup(this);
    // Creates a radio button, adds it to the group and puts it in the box. The order of the calls
    // below is the order on screen, and the object names match the member names.
    const auto radio = [&](const char* caption, const char* name) {
        auto* button = new QRadioButton(QString::fromUtf8(caption));
        button->setObjectName(QString::fromUtf8(name));
        radios->addButton(button);
        table->addWidget(button);
        return button;
    };
    NoUseTableRadio = radio("一般値による設定をしない", "NoUseTableRadio");
    ConstructionRadio = radio("建築基礎構造設計指針 表2.7.3を参考にする", "ConstructionRadio");
    RoadBridgeCommonRadio = radio("道路橋示方書・同解説 I 共通編 表8.7.2を参考にする", "RoadBridgeCommonRadio");
    RoadEarthworkWallARadio = radio("道路土工 擁壁工指針 解表4-6を参考にする", "RoadEarthworkWallARadio");
    RoadEarthworkEmbankARadio = radio("道路土工 盛土工指針 解表4-2-2を参考にする", "RoadEarthworkEmbankARadio");
    RoadEarthworkEmbankBRadio = radio("道路土工 盛土工指針 解表4-2-4を参考にする", "RoadEarthworkEmbankBRadio");
    RoadEarthworkSoftRadio = radio("道路土工 軟弱地盤対策工指針 解表3-3を参考にする", "RoadEarthworkSoftRadio");
    RailroadSoilRadio =
        radio("鉄道構造物等設計標準・同解説 土構造物 解説表2.7.1および2.7.2を参考にする", "RailroadSoilRadio");
    table->addWidget(
        new QLabel(QStringLiteral("降水時の影響検討などを行う場合は解説表2.8.2を用いるので利用できません")));
    RailroadBaseARadio = radio("鉄道構造物等設計標準・同解説 基礎構造物 解説表6.4-2を参考にする", "RailroadBaseARadio");
    RailroadBaseBRadio = radio("鉄道構造物等設計標準・同解説 基礎構造物 解説表6.4-3を参考にする", "RailroadBaseBRadio");
    Nexco1EarthworkRadio = radio("NEXCO 設計要領 第一集 土工 表1-13 を参考にする", "Nexco1EarthworkRadio");
    GroundMaterialRadio = radio("地盤材料試験の方法と解説1/2,P.85を参考にする", "GroundMaterialRadio");
    RockCalcNexco2Check =
        new QCheckBox(QStringLiteral("岩盤はNEXCO 設計要領 第二集 橋梁建設編 図4-2-4よりN値から計算する"));
    RockCalcNexco2Check->setObjectName(QStringLiteral("RockCalcNexco2Check"));
    UseConstructionCheck =
        new QCheckBox(QStringLiteral("関東ロームおよび高有機質土について建設基礎構造設計指針を参照する"));
    UseConstructionCheck->setObjectName(QStringLiteral("UseConstructionCheck"));
    SelByNValueCheck = new QCheckBox(QStringLiteral("一般値を基にN値を参照して推定値を求める"));
    SelByNValueCheck->setObjectName(QStringLiteral("SelByNValueCheck"));
    SetSelByNValueButton = new QPushButton(QStringLiteral("推定値の設定"));
    SetSelByNValueButton->setObjectName(QStringLiteral("SetSelByNValueButton"));
    connect(SetSelByNValueButton, &QPushButton::clicked, this, Guarded([this] { SetSelByNValueButtonClick(); }));
    for (QWidget* w : std::initializer_list<QWidget*>{RockCalcNexco2Check, UseConstructionCheck, SelByNValueCheck,
                                                      SetSelByNValueButton})
        table->addWidget(w);
    right->addWidget(tableGroup);
    // Defaults for the time before an object is shown; ShowSettings replaces them with the
    // object's own settings.
    NoUseTableRadio->setChecked(true);
    CalcByWetDensityCheck->setChecked(true);

    const auto modified = [this] {
        SettingsModified();
        UpdateEnabling();
    };
    // The boxes and buttons are connected through clicked, which setChecked does not emit.
    // ShowSettings can therefore fill the controls without the settings being taken for edited;
    // toggled would break that.
    for (QCheckBox* box :
         {CalcByWetDensityCheck, UserInputRadio, RockCalcNexco2Check, UseConstructionCheck, SelByNValueCheck})
        connect(box, &QCheckBox::clicked, this, Guarded(modified));
    for (QAbstractButton* button : radios->buttons())
        connect(button, &QAbstractButton::clicked, this, Guarded(modified));
    UpdateEnabling();
}

void TUnitVolumeWeightDialog::SetSelByNValueButtonClick()
{
    calc::TUnitVolumeWeightCalc* sheet = GetTypedCalc();
    if (!sheet)
        return;
    // The dialog edits a copy, so cancelling leaves the sheet's tables as they were.
    calc::TNValueToUvwObject tables = sheet->GetNValueTables();
    if (!ShowUnitVolumeWeightSelectTableDialog(this, tables))
        return;
    // The dialog may have taken in its own window's closing of the sheet.
    sheet = GetTypedCalc();
    if (!sheet)
        return;
    // Changed tables go to the sheet at once, without waiting for the settings to be applied, and
    // equal tables do not mark the document modified.
    if (!(tables == sheet->GetNValueTables())) {
        sheet->SetNValueTables(tables);
        MarkDocumentModified();
    }
    SettingsModified();
    UpdateEnabling();
}

// Keeps the table method and the N value option compatible in both directions: the method decides
// whether the option is available, and the option decides which methods are. Only availability
// changes here; the ticks stay as they are.
void TUnitVolumeWeightDialog::UpdateEnabling()
{
    const bool byN = SelByNValueCheck->isChecked();
    bool selEnabled = false;
    bool useEnabled = false;
    // These two can use the N value but have no use for the construction guideline switch, unlike
    // the road and railroad soil methods in the next branch.
    if (ConstructionRadio->isChecked() || RailroadBaseBRadio->isChecked()) {
        selEnabled = true;
    } else if (RoadBridgeCommonRadio->isChecked() || RoadEarthworkWallARadio->isChecked() ||
               RoadEarthworkEmbankARadio->isChecked() || RoadEarthworkSoftRadio->isChecked() ||
               RailroadSoilRadio->isChecked()) {
        selEnabled = true;
        useEnabled = true;
    }
    SelByNValueCheck->setEnabled(selEnabled);
    UseConstructionCheck->setEnabled(useEnabled);
    // With the N value option ticked these two become available and the four methods below are
    // greyed out; without it the reverse holds. The remaining methods work either way and are not
    // touched.
    RailroadSoilRadio->setEnabled(byN);
    RailroadBaseBRadio->setEnabled(byN);
    for (QRadioButton* radio :
         {RoadEarthworkEmbankBRadio, RailroadBaseARadio, Nexco1EarthworkRadio, GroundMaterialRadio})
        radio->setEnabled(!byN);
}

// Copies the object's settings into the controls. The modified state is cleared once they are
// filled, and UpdateEnabling runs after that because it reads the ticks.
void TUnitVolumeWeightDialog::ShowSettings()
{
    if (calc::TUnitVolumeWeightCalcObject* object = GetTypedObject()) {
        CalcByWetDensityCheck->setChecked(object->GetCalcByWetDensity());
        // Must list the same pairs as ApplySettings. A method missing here would be displayed as
        // no table, and the next apply would then store undefined in its place.
        const std::pair<QRadioButton*, M> radios[] = {
            {ConstructionRadio, M::by_construction},
            {RoadBridgeCommonRadio, M::by_road_bridge_common},
            {RoadEarthworkWallARadio, M::by_road_earthwork_wall_a},
            {RoadEarthworkEmbankARadio, M::by_road_earthwork_embank_a},
            {RoadEarthworkEmbankBRadio, M::by_road_earthwork_embank_b},
            {RoadEarthworkSoftRadio, M::by_road_earthwork_soft},
            {RailroadSoilRadio, M::by_railroad_soil},
            {RailroadBaseARadio, M::by_railroad_base_a},
            {RailroadBaseBRadio, M::by_railroad_base_b},
            {Nexco1EarthworkRadio, M::by_nexco_1_earthwork},
            {GroundMaterialRadio, M::by_ground_material_book},
        };
        // Stays selected for a method without a button, such as undefined. Checking the chosen
        // button also releases the previous one through the group.
        QRadioButton* chosen = NoUseTableRadio;
        for (const auto& [button, method] : radios)
            if (object->GetTableMethod() == method)
                chosen = button;
        chosen->setChecked(true);
        UserInputRadio->setChecked(object->GetUser());
        RockCalcNexco2Check->setChecked(object->GetRockCalcNexco2());
        UseConstructionCheck->setChecked(object->GetUseConstruction());
        SelByNValueCheck->setChecked(object->GetSelectByNValue());
    }
    SettingsNotModified();
    UpdateEnabling();
    FindMethodColumns();
    UpdateMethodTabs();
}

// Writes the controls to the object and marks the document modified if that changed anything.
// Without an object there is nowhere to store the input, so just the modified state is cleared.
void TUnitVolumeWeightDialog::ApplySettings()
{
    calc::TUnitVolumeWeightCalcObject* object = GetTypedObject();
    if (!object) {
        SettingsNotModified();
        return;
    }
    const std::pair<QRadioButton*, M> radios[] = {
        {ConstructionRadio, M::by_construction},
        {RoadBridgeCommonRadio, M::by_road_bridge_common},
        {RoadEarthworkWallARadio, M::by_road_earthwork_wall_a},
        {RoadEarthworkEmbankARadio, M::by_road_earthwork_embank_a},
        {RoadEarthworkEmbankBRadio, M::by_road_earthwork_embank_b},
        {RoadEarthworkSoftRadio, M::by_road_earthwork_soft},
        {RailroadSoilRadio, M::by_railroad_soil},
        {RailroadBaseARadio, M::by_railroad_base_a},
        {RailroadBaseBRadio, M::by_railroad_base_b},
        {Nexco1EarthworkRadio, M::by_nexco_1_earthwork},
        {GroundMaterialRadio, M::by_ground_material_book},
    };
    // Remains undefined if none of the listed buttons is checked, which is the case when the
    // no-table button is selected.
    M method = M::undefined;
    for (const auto& [button, value] : radios)
        if (button->isChecked())
            method = value;
    // Reads the settings from the object, not from the controls, so the comparison reflects what
    // SetMethods really stored. It captures the pointer, and so gives fresh values on the second
    // call.
    const auto snapshot = [object] {
        return QStringList{QString::number(object->GetCalcByWetDensity()),
                           QString::number(static_cast<int>(object->GetTableMethod())),
                           QString::number(object->GetUser()),
                           QString::number(object->GetRockCalcNexco2()),
                           QString::number(object->GetSelectByNValue()),
                           QString::number(object->GetUseConstruction())};
    };
    const QStringList before = snapshot();
    object->SetMethods(CalcByWetDensityCheck->isChecked(), method, UserInputRadio->isChecked(),
                       RockCalcNexco2Check->isChecked(), SelByNValueCheck->isChecked(),
                       UseConstructionCheck->isChecked());
    if (snapshot() != before)
        MarkDocumentModified();
    // Reads the stored settings back into the controls, which also clears the modified state and
    // updates the method tabs to match the new choice.
    ShowSettings();
}

void TUnitVolumeWeightDialog::ApplySettingsToAll()
{
    // Comes first so that the current object holds what is on screen, as the other objects copy
    // their settings from it and not from the controls.
    ApplySettings();
    calc::TUnitVolumeWeightCalc* sheet = GetTypedCalc();
    calc::TUnitVolumeWeightCalcObject* current = GetTypedObject();
    if (!sheet || !current)
        return;
    for (int i = 0; i < sheet->GetObjectCount(); ++i)
        if (calc::TUnitVolumeWeightCalcObject* other = sheet->GetUnitVolumeWeightObject(i); other && other != current)
            other->ApplySettingsFrom(*current);
}
