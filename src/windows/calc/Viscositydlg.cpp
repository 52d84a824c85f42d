/*
 * Builds the cohesion calculation window: a summary grid, one page per calculation method and a
 * settings panel, all showing the current TViscosityCalcObject. The constructor creates the util
 * and the pages, and registers each page with the callbacks that fill, title and print it. Cell
 * edits go to the row or column object first, then mark the document modified, and summary edits
 * also rewrite the affected rows. Settings travel in a loop: ShowSettings copies the object into
 * the controls, and ApplySettings writes them back and shows the result again. Column positions
 * are cached in summaryCols_ and dataCols_, so BuildSummaryHeader and FindMethodColumns must run
 * before code that reads them.
 */
#include "windows/calc/Viscositydlg.h"

#include "calc/Calcmanager.h"
#include "calc/Deformationmoduluscalccolumn.h"
#include "calc/Findrepresentivenvaluecalc.h"
#include "calc/Representivenvalue.h"
#include "calc/Sourcesheet.h"
#include "calc/Viscositycalc.h"
#include "calc/Viscositycolumns.h"
#include "calc/Viscositytablecolumn.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Quarnadvstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Testdata.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numformat.h"
#include "values/Numtext.h"
#include "windows/calc/Calcformutil.h"
#include "windows/calc/Strengthsummary.h"
#include "windows/calc/Userinputpage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

using TSlot = TCalcWindowSlot<TViscosityDialog>;
namespace V = calc::viscosity;

// Shared by the window caption and the page titles, so the two cannot drift apart.
const QString kCaption = QStringLiteral("粘着力");

// The summary's grid positions, in the order BuildMethodGrid gives them.
enum { colTriaxial, colUniaxial, colShear, colNValue, colTable, colUser, colSelect, colAdopted, colComment };

QString TitleOf(const QString& words)
{
    return TCalcFormUtilBase::MakeCaption(kCaption, words, QStringLiteral("検討結果一覧表"));
}

// Builds the title for pages that show one layer at a time; the page itself gets it through
// OutputTitle, Print and PrintAll.
QString LayerTitleOf(const QString& words)
{
    return TCalcFormUtilBase::MakeLayerCaption(kCaption, words, QStringLiteral("検討結果一覧表"));
}

// The method column of the class in a cohesion row.
template <class T> T* ColumnOfRow(calc::TBasicCalcData* row)
{
    // A null row passes through the cast as null, so callers may hand over the result of a failed
    // lookup unchecked, as NValueSheetCellValidate does.
    auto* typed = dynamic_cast<calc::TViscosityCalcData*>(row);
    if (!typed)
        return nullptr;
    for (int i = 0; i < typed->GetColumnCount(); ++i)
        if (auto* column = dynamic_cast<T*>(typed->GetColumn(i)))
            return column;
    // A row of the right type may still have no column for this method; callers must expect null
    // here too.
    return nullptr;
}

// Makes the callbacks that are the same for the three test pages; the caller adds fill, the one
// part that depends on the kind of test. Reads on a missing or foreign column give neutral answers
// (empty text, 0 items, not rejected) and writes do nothing.
TStrengthLayerPage::TSource SourceColumnOps(TCalcFormUtilBase* util,
                                            std::function<V::TBasicSourceColumn*(calc::TBasicCalcData*)> find)
{
    TStrengthLayerPage::TSource s;
    // Looks the column up again at each call instead of holding it, so a changed data set cannot
    // leave the page with a stale column. The util pointer is captured bare and must stay valid as
    // long as the page can call.
    s.column = [util, find](int index) -> calc::TBasicColumn* { return find(util->GetData(index)); };
    s.comment = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<V::TBasicSourceColumn*>(c);
        return column ? column->GetComment() : QString();
    };
    s.setComment = [](calc::TBasicColumn* c, const QString& text) {
        if (auto* column = dynamic_cast<V::TBasicSourceColumn*>(c))
            column->SetComment(text);
    };
    s.count = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<V::TBasicSourceColumn*>(c);
        return column ? column->GetSourceCount() : 0;
    };
    s.rejected = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<V::TBasicSourceColumn*>(c);
        calc::TSourceData* source = column ? column->GetSource(item) : nullptr;
        // An item without a source counts as not rejected.
        return source && source->GetReject();
    };
    s.itemComment = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<V::TBasicSourceColumn*>(c);
        calc::TSourceData* source = column ? column->GetSource(item) : nullptr;
        return source ? source->GetComment() : QString();
    };
    s.setReject = [](calc::TBasicColumn* c, int item, bool reject) {
        if (auto* column = dynamic_cast<V::TBasicSourceColumn*>(c))
            column->SetSourceReject(item, reject);
    };
    s.setItemComment = [](calc::TBasicColumn* c, int item, const QString& text) {
        if (auto* column = dynamic_cast<V::TBasicSourceColumn*>(c))
            column->SetSourceComment(item, text);
    };
    return s;
}

// Exclusivity comes from the button group, not from the layout, so edits and labels may stand
// between the radios of one choice. The radio has no parent here; it gets one through the layout
// of its box.
QRadioButton* AddRadio(QVBoxLayout* layout, QButtonGroup* group, const QString& caption, const QString& name)
{
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(name);
    group->addButton(radio);
    layout->addWidget(radio);
    return radio;
}

// Like AddRadio but without a group: check boxes switch independently of each other.
QCheckBox* AddCheck(QVBoxLayout* layout, const QString& caption, const QString& name)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

} // namespace

// The order matters: the util comes first because the pages take typed_, the pages exist before
// AddPage registers them, and FinishPages follows the last AddPage.
TViscosityDialog::TViscosityDialog(QWidget* owner) : TCalcWindowFrame(owner, kCaption, QSize(880, 600))
{
    auto util = std::make_unique<TUtil>(this);
    // Keeps a typed, non-owning pointer before ownership moves to the frame; after the move the
    // local util is null.
    typed_ = util.get();
    SetFormUtil(std::move(util));
    // The two name lists are refilled in place and not replaced, so the combo editors that
    // received the pointer keep seeing the current names.
    typeNames_ = std::make_shared<QStringList>();
    methodNames_ = std::make_shared<QStringList>();

    // Summary.
    SummaryTab = new QWidget;
    SummaryTab->setObjectName(QStringLiteral("SummaryTab"));
    SummarySheet = new TAdvStringGrid(SummaryTab);
    SummarySheet->setObjectName(QStringLiteral("SummarySheet"));
    // With two header rows, grid row 2 is data row 0; handlers subtract FixedRows() to get from a
    // grid row to a data index.
    SummarySheet->SetFixedRows(2);
    SummarySheet->SetFixedCols(1);
    SummarySheet->SetEditing(true);
    (new QVBoxLayout(SummaryTab))->addWidget(SummarySheet);
    SummaryPopupMenu = new QMenu(this);
    spmResetToLayer = SummaryPopupMenu->addAction(QStringLiteral("土質/岩種の設定は層の設定に従う"));
    // Hidden until a soil type cell with a type of its own is selected; OnSelectCell and the combo
    // handler switch it.
    spmResetToLayer->setVisible(false);
    SummarySheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SummarySheet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { SummaryPopupMenu->popup(SummarySheet->mapToGlobal(pos)); });
    connect(spmResetToLayer, &QAction::triggered, this, Guarded([this] { spmResetToLayerClick(); }));
    SummarySheet->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        // Column 3 is the soil type and has a fixed place. The selection column is placed by
        // BuildMethodGrid and stays -1 when there is none, hence the sign test before the
        // comparison.
        editor = (col == 3 || (summaryCols_[colSelect] >= 0 && col == summaryCols_[colSelect])) ? edComboList : edNone;
    };
    SummarySheet->OnGetEditorProp = [this](QObject*, int col, int) {
        // Column 3 gets the soil type names; the only other combo column, the selection, gets the
        // method names.
        quarn::advstringgrid::SetEditComboItems(SummarySheet, col == 3 ? typeNames_ : methodNames_);
    };
    // Keeps the grid from treating the cell texts as numbers and formatting them again.
    SummarySheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    SummarySheet->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        quarn::platform::runGuarded([&] {
            auto* data = typed_->GetTypedData(row - SummarySheet->FixedRows());
            // by_layer means the row already follows its layer, so there is nothing to reset and
            // the menu item stays hidden.
            spmResetToLayer->setVisible(col == 3 && data && data->GetRockSoilType() != ecRockSoilType::by_layer);
        });
    };
    SummarySheet->OnComboChange = [this](QObject*, int col, int row, int itemIndex, const QString& text) {
        quarn::platform::runGuarded([&] { SummaryComboChange(col, row, itemIndex, text); });
    };
    SummarySheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { SummaryCellValidate(col, row, value, valid); });
    };

    // Per-layer pages.
    const QStringList tcHeads{QStringLiteral("地点・孔番"), QStringLiteral("試料番号"),
                              QStringLiteral("粘着力(全応力・正規圧密)"), QStringLiteral("棄却"),
                              QStringLiteral("備考")};
    TStrengthLayerPage::TSource tc = SourceColumnOps(
        typed_, [](calc::TBasicCalcData* row) { return ColumnOfRow<V::TByTriaxialCompressionColumn>(row); });
    // Writes the first three cells of one item into grid row g. Each failed lookup returns early
    // and leaves those cells as they are.
    tc.fill = [](calc::TBasicColumn* c, int item, TAdvStringGrid* grid, int g) {
        auto* column = dynamic_cast<V::TBasicSourceColumn*>(c);
        calc::TSourceData* source = column ? column->GetSource(item) : nullptr;
        TOrganizeManager* tests = GetCurrentOrganizeManager();
        if (!source || !tests || !tests->GetTestByCode(QStringLiteral("B0521")))
            return;
        organize::TBasicData* data = source->GetReferencedData();
        // Value 6 is read below, so the record needs at least seven values.
        if (!data || data->GetValueCount() <= 6)
            return;
        grid->SetCells(0, g, data->GetValueText(0));
        grid->SetCells(1, g, data->GetValueText(1));
        const double value = data->GetValue(6).ToDouble();
        // A missing result shows as an empty cell, not as a number.
        grid->SetCells(2, g, quarn::IsNoValueDouble(value) ? QString() : FormatByOption(value, 0));
    };
    CalcByTriaxialCompressionTab = new TStrengthLayerPage(typed_, QStringLiteral("Tc"), tcHeads, tc);
    CalcByTriaxialCompressionTab->setObjectName(QStringLiteral("CalcByTriaxialCompressionTab"));

    // Starts from a copy of the triaxial headings; only the value column is named differently.
    QStringList ucHeads = tcHeads;
    ucHeads[2] = QStringLiteral("一軸圧縮強さ");
    TStrengthLayerPage::TSource uc = SourceColumnOps(
        typed_, [](calc::TBasicCalcData* row) { return ColumnOfRow<V::TByUniaxialCompressionColumn>(row); });
    uc.fill = [](calc::TBasicColumn* c, int item, TAdvStringGrid* grid, int g) {
        auto* column = dynamic_cast<V::TBasicSourceColumn*>(c);
        calc::TSourceData* source = column ? column->GetSource(item) : nullptr;
        // The test entry is found by the lookup of the deformation modulus calculation, so both
        // calculations resolve a uniaxial source in the same way.
        TTestData* entry = source ? calc::deformation_modulus::ResolveUniaxialTestData(*source) : nullptr;
        if (!entry)
            return;
        grid->SetCells(0, g, entry->GetSiteName());
        grid->SetCells(1, g, entry->GetSampleName());
        const double value = entry->GetResult().ToDouble();
        // The cell lists the strength qu itself, not the cohesion: by c = 0.5qu from the settings
        // text, a strength of 80 stands here as 80 and means a cohesion of 40.
        grid->SetCells(2, g, quarn::IsNoValueDouble(value) ? QString() : FormatByOption(value, 0));
    };
    CalcByUniaxialCompressionTab = new TStrengthLayerPage(typed_, QStringLiteral("Uc"), ucHeads, uc);
    CalcByUniaxialCompressionTab->setObjectName(QStringLiteral("CalcByUniaxialCompressionTab"));

    // The shear-test sheet lists nothing and takes no edits: only its header
    // (the layer's value and remark) is the column's.
    TStrengthLayerPage::TSource st =
        SourceColumnOps(typed_, [](calc::TBasicCalcData* row) { return ColumnOfRow<V::TByShearTestColumn>(row); });
    st.count = nullptr;
    st.setReject = nullptr;
    st.setItemComment = nullptr;
    CalcByShearTestTab = new TStrengthLayerPage(typed_, QStringLiteral("St"), tcHeads, st);
    CalcByShearTestTab->setObjectName(QStringLiteral("CalcByShearTestTab"));

    // Representative N.
    EstimateFromNValueTab = new QWidget;
    EstimateFromNValueTab->setObjectName(QStringLiteral("EstimateFromNValueTab"));
    NValueSheet = new TAdvStringGrid(EstimateFromNValueTab);
    NValueSheet->setObjectName(QStringLiteral("NValueSheet"));
    NValueSheet->SetFixedRows(1);
    NValueSheet->SetFixedCols(1);
    NValueSheet->SetEditing(true);
    (new QVBoxLayout(EstimateFromNValueTab))->addWidget(NValueSheet);
    NValueSheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        // Column 6, the remark, is the only one the user can edit; N and the cohesion are results.
        editor = col == 6 ? edNormal : edNone;
    };
    NValueSheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    NValueSheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { NValueSheetCellValidate(col, row, value, valid); });
    };

    // General values.
    TStrengthTablePage::TSource table;
    table.column = [this](int index) -> calc::TBasicColumn* {
        return ColumnOfRow<V::TByTableColumn>(typed_->GetData(index));
    };
    // The table page counts as active only for the three sources that have a radio in the
    // settings; an undefined table method or a missing object gives false.
    table.active = [this] {
        calc::TViscosityCalcObject* object = GetTypedObject();
        if (!object)
            return false;
        const auto method = object->GetTableMethod();
        return method == calc::by_table::ecCalcMethod::by_road_earthwork_embank_b ||
               method == calc::by_table::ecCalcMethod::by_nexco_1_earthwork ||
               method == calc::by_table::ecCalcMethod::by_ground_material_book;
    };
    table.levelItems = [this](int level, calc::TBasicColumn* c) -> std::shared_ptr<const QStringList> {
        auto* column = dynamic_cast<V::TByTableColumn*>(c);
        calc::TViscosityCalcObject* object = GetTypedObject();
        // Returns an empty list rather than a null pointer, so the receiver can use the result
        // without a check.
        if (!column || !object)
            return std::make_shared<const QStringList>();
        return object->GetGeneralValueTable(level, *column);
    };
    // Supplies the operations that only need the column type; the three callbacks above depend on
    // this window and are set by hand.
    BindTableColumnOperations<V::TByTableColumn>(table);
    SetByTableTab = new TStrengthTablePage(
        typed_, {QStringLiteral("地盤種別"), QStringLiteral("土質"), QStringLiteral("状態")}, table);
    SetByTableTab->setObjectName(QStringLiteral("SetByTableTab"));

    UserInputTab = new TUserInputPage(typed_, [this] { return Accuracy(); });
    UserInputTab->setObjectName(QStringLiteral("UserInputTab"));

    // Makes the condition under which a page belongs to a data set. A null object or one of
    // another type gives false, so such a page also drops out of print-all.
    const auto uses = [](int method) {
        return [method](calc::TBasicCalcObject* object) {
            auto* typed = dynamic_cast<calc::TViscosityCalcObject*>(object);
            return typed && typed->IsMethodOn(method);
        };
    };
    // The sheets that print as they stand when printed alone are filled for
    // the current data set before print-all, and skipped while hidden.
    const auto printFilled = [this](std::function<bool(calc::TBasicCalcObject*)> used, std::function<void()> fill,
                                    TAdvStringGrid* grid, QString title) {
        // Captures by value, because the callback runs long after the constructor's locals are
        // gone.
        return [this, used, fill, grid, title] {
            // An empty condition means print in any case; the summary relies on this.
            if (used && !used(GetCurrentObject()))
                return;
            fill();
            PrintGridWithTitle(GroupTabs, title, grid);
        };
    };
    const QString summaryTitle = TCalcFormUtilBase::JoinText(kCaption, QStringLiteral("総括表"));
    // The summary passes no use condition, as it does not belong to a single method. The empty
    // seventh entry is where the layer pages below give a print routine of their own.
    AddPage({SummaryTab,
             QStringLiteral("総括表"),
             SummarySheet,
             [this] { ShowSummaryPage(); },
             {},
             [summaryTitle] { return summaryTitle; },
             {},
             printFilled(
                 {}, [this] { ShowSummaryPage(); }, SummarySheet, summaryTitle)});
    struct TLayerEntry {
        TStrengthLayerPage* page;
        const char* caption;
        const char* words;
        int method;
    };
    // The narrow literals are read with fromUtf8 below, so they must be stored as UTF-8.
    const TLayerEntry layerPages[] = {
        {CalcByTriaxialCompressionTab, "三軸圧縮試験", "三軸圧縮試験による", V::MethodTriaxial},
        {CalcByUniaxialCompressionTab, "一軸圧縮強さ", "一軸圧縮試験による", V::MethodUniaxial},
        {CalcByShearTestTab, "一面せん断試験", "せん断試験による", V::MethodShearTest},
    };
    for (const TLayerEntry& entry : layerPages) {
        // Copied to a local so that the callbacks hold the page pointer itself and not a reference
        // to the loop entry.
        TStrengthLayerPage* page = entry.page;
        const QString title = LayerTitleOf(QString::fromUtf8(entry.words));
        AddPage({page, QString::fromUtf8(entry.caption), page->Sheet, [page] { page->Refresh(); }, uses(entry.method),
                 [page, title] { return page->OutputTitle(title); },
                 [this, page, title] { page->Print(GroupTabs, title); },
                 [this, page, title, used = uses(entry.method)] {
                     // Only a page the data set uses prints, each layer
                     // filled for the current data set.
                     if (used(GetCurrentObject()))
                         page->PrintAll(GroupTabs, Pages, title);
                 }});
        // The three layer grids are bound here and the other four at the end of the constructor,
        // so each grid is bound once.
        BindGrid(page->Sheet);
    }
    const QString nTitle = TitleOf(QStringLiteral("代表N値による"));
    const QString tableTitle = TitleOf(QStringLiteral("一般値による"));
    const QString userTitle = TitleOf(QStringLiteral("指定値による"));
    AddPage({EstimateFromNValueTab,
             QStringLiteral("代表N値"),
             NValueSheet,
             [this] { ShowNValuePage(); },
             uses(V::MethodNValue),
             [nTitle] { return nTitle; },
             {},
             printFilled(
                 uses(V::MethodNValue), [this] { ShowNValuePage(); }, NValueSheet, nTitle)});
    AddPage({SetByTableTab,
             QStringLiteral("一般値"),
             SetByTableTab->TableSheet,
             [this] {
                 // The settings can change which method columns exist, so their positions are
                 // looked up again before the page reads from them.
                 FindMethodColumns();
                 SetByTableTab->Refresh();
             },
             uses(V::MethodTable),
             [tableTitle] { return tableTitle; },
             {},
             printFilled(
                 uses(V::MethodTable), [this] { SetByTableTab->Refresh(); }, SetByTableTab->TableSheet, tableTitle)});
    AddPage({UserInputTab,
             QStringLiteral("直接指定・参照値"),
             UserInputTab->UserSheet,
             [this] { UserInputTab->Refresh(); },
             uses(V::MethodUser),
             [userTitle] { return userTitle; },
             {},
             printFilled(
                 uses(V::MethodUser), [this] { UserInputTab->Refresh(); }, UserInputTab->UserSheet, userTitle)});
    // Comes after the last AddPage, once the set of pages is complete.
    FinishPages();
    BuildSettings();
    // The stored accuracy is the number of decimals plus one: 1 is whole numbers, 2 is one
    // decimal, 3 is two. The closing 2 is the same value Accuracy() falls back on without a sheet.
    AddAccuracyMenu(QStringLiteral("値の精度(&A)"),
                    {{QStringLiteral("整数(&N)"), 1},
                     {QStringLiteral("小数点以下を1桁とする(&1)"), 2},
                     {QStringLiteral("小数点以下を2桁とする(&2)"), 3}},
                    2);

    for (TAdvStringGrid* grid : {SummarySheet, CalcByTriaxialCompressionTab->Sheet, CalcByUniaxialCompressionTab->Sheet,
                                 UserInputTab->UserSheet, NValueSheet, SetByTableTab->TableSheet})
        quarn::advstringgrid::SetStandardLook(grid, font());
    for (TAdvStringGrid* grid : {SummarySheet, NValueSheet, SetByTableTab->TableSheet, UserInputTab->UserSheet})
        BindGrid(grid);
}

TViscosityDialog::~TViscosityDialog()
{
    // Must happen in this destructor body, while typed_, the name lists and the column caches that
    // the callbacks use still exist; they are gone by the time the base destructor runs.
    ReleaseControls();
}

// Show, Notify and Instance pass straight on to the window slot, so the handling of the window
// instance lives in that template and not here.
bool TViscosityDialog::Show(QObject* owner, calc::TBasicCalc* sheet)
{
    return TSlot::Show(owner, sheet);
}

void TViscosityDialog::Notify(const QString& text)
{
    TSlot::Notify(text);
}

TViscosityDialog* TViscosityDialog::Instance()
{
    return TSlot::Instance();
}

// The util is asked only while a sheet is set. Callers must handle null, which is normal for a
// window without a sheet.
calc::TViscosityCalc* TViscosityDialog::GetTypedCalc() const
{
    return GetCalc() ? typed_->GetTypedCalc() : nullptr;
}

// Null without a sheet, as with GetTypedCalc; the page and settings methods test for it before
// touching data.
calc::TViscosityCalcObject* TViscosityDialog::GetTypedObject() const
{
    return GetCalc() ? typed_->GetTypedObject() : nullptr;
}

void TViscosityDialog::SetUtilCalc(calc::TBasicCalc* sheet)
{
    // The column lookup is handed over as a callback, so the util can have the positions found
    // anew for the sheet it is given.
    typed_->SetCalc(sheet, [this] { FindMethodColumns(); });
}

int32_t TViscosityDialog::Accuracy() const
{
    calc::TViscosityCalc* sheet = GetTypedCalc();
    // Without a sheet the answer is 2, that is one decimal.
    return sheet ? static_cast<int32_t>(sheet->GetAccuracy()) : 2;
}

int32_t TViscosityDialog::GetAccuracyValue() const
{
    return Accuracy();
}

void TViscosityDialog::SetAccuracyValue(int32_t value)
{
    // Without a sheet the value is dropped. It is cast unchecked, so callers must pass a number of
    // the accuracy enumeration, such as the menu's 1 to 3.
    if (calc::TViscosityCalc* sheet = GetTypedCalc())
        sheet->SetAccuracy(static_cast<quarn::ecAccuracy>(value));
}

// Caches where each method's column stands in the data rows. Run it again whenever the sheet or
// the set of methods changes, since Rows() passes the cached positions on.
void TViscosityDialog::FindMethodColumns()
{
    // Covers method numbers 0 to 4, found by caption; the direct-value column is registered
    // separately with the util below, together with the result column.
    for (int m = 0; m < 5; ++m)
        dataCols_[m] = typed_->FindColumnIndex(V::MethodCaption(m));
    typed_->SetColumnIndices(QStringLiteral("直接指定・参照値"), V::ResultCaption());
}

QStringList TViscosityDialog::SelectionChoices() const
{
    return *methodNames_;
}

// --- summary ----------------------------------------------------------------

void TViscosityDialog::BuildSummaryHeader()
{
    *typeNames_ = QStringList{QStringLiteral("粘性土"),
                              QStringLiteral("砂質土"),
                              QStringLiteral("礫質土"),
                              QStringLiteral("岩盤"),
                              QStringLiteral("砂岩・れき岩・深成岩類"),
                              QStringLiteral("安山岩"),
                              QStringLiteral("泥岩・凝灰岩・凝灰角礫岩")};
    // These four headings are fixed, and BuildMethodGrid receives the list to add the method
    // columns. The soil type must stay at index 3, because the editor, menu and combo handlers
    // test for column 3.
    QStringList heads{QString(), QStringLiteral("層名"), QStringLiteral("記号"), QStringLiteral("土質・岩種")};
    // Reset first, so a column the current object lacks reads as -1 and not as its place in the
    // previous data set.
    std::fill(std::begin(summaryCols_), std::end(summaryCols_), -1);
    int first = -1;
    int adopted = -1;
    // Emptied in place because the combo editor shares this list.
    methodNames_->clear();
    if (calc::TViscosityCalcObject* object = GetTypedObject()) {
        std::vector<int> lines;
        object->BuildMethodGrid(*methodNames_, heads, lines, first, adopted);
        // The positions arrive in the order of the enum above. The limit of 9 is its number of
        // entries; if fewer arrive, the rest stay -1.
        for (size_t i = 0; i < lines.size() && i < 9; ++i)
            summaryCols_[i] = lines[i];
    }
    // Cuts the grid back to one data row; ShowSummaryPage enlarges it again, and without an object
    // this single row remains.
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + 1);
    TCalcFormUtilBase::MakeMethodHeader(SummarySheet, heads, first, adopted, QStringLiteral("粘着力(kN/㎡)"));
}

void TViscosityDialog::ShowSummaryPage()
{
    BuildSummaryHeader();
    calc::TViscosityCalcObject* object = GetTypedObject();
    if (!object)
        return;
    // Keeps at least one row below the header: no data gives 2 + 1 = 3 rows, five data rows give
    // 7.
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + std::max(object->GetDataCount(), 1));
    for (int i = 0; i < object->GetDataCount(); ++i)
        WriteSummaryRow(i, SummarySheet->FixedRows() + i);
    // Follows the filling, since the widths depend on the cell texts.
    SummarySheet->AutoSizeColumns(true, 4);
}

// Gathers what the shared row routines need to write and edit summary rows. Build it for each
// operation and do not keep it: the object is the one current at the call, and a change of data
// set would leave the bundle pointing at the former one.
TViscosityDialog::TRows TViscosityDialog::Rows() const
{
    TRows rows;
    rows.sheet = SummarySheet;
    rows.typed = typed_;
    rows.object = GetTypedObject();
    rows.summaryCols = summaryCols_;
    rows.dataCols = dataCols_;
    rows.methodNames = methodNames_.get();
    // Two readings of the soil type: the effective one is for display, while the row's own setting
    // may be by_layer and tells whether there is something to reset.
    rows.shownType = [](const calc::TViscosityCalcData& row) { return V::GetEffectiveRockSoilType(row); };
    rows.ownType = [](const calc::TViscosityCalcData& row) { return row.GetRockSoilType(); };
    return rows;
}

// index counts data rows, g counts grid rows including the header.
void TViscosityDialog::WriteSummaryRow(int index, int g)
{
    Rows().Write(index, g);
}

// Rewrites the rows other than gridRow, which the caller has already written.
void TViscosityDialog::RefreshOtherRows(int gridRow)
{
    Rows().RefreshOthers(gridRow);
}

void TViscosityDialog::RefreshSummaryRows()
{
    // No grid row has the number -1, so no row is left out.
    RefreshOtherRows(-1);
}

void TViscosityDialog::SummaryComboChange(int col, int row, int itemIndex, const QString& text)
{
    const TRows rows = Rows();
    // False means nothing was changed, so the document stays unmarked and the grid is not redrawn.
    if (!rows.ComboChange(col, row, itemIndex, text))
        return;
    MarkDocumentModified();
    // The edited row is written by itself, then the others, since RefreshOthers leaves out the row
    // it is given.
    rows.Write(row - SummarySheet->FixedRows(), row);
    rows.RefreshOthers(row);
    // Picking a soil type can give the row a type of its own, so the reset item is brought up to
    // date without waiting for a new selection.
    spmResetToLayer->setVisible(col == 3 && rows.HasOwnType(row));
}

void TViscosityDialog::SummaryCellValidate(int col, int row, QString& value, bool&)
{
    // A correction reaches the grid through value, which is passed by reference; the acceptance
    // flag is left untouched.
    if (Rows().CellValidate(col, row, value))
        MarkDocumentModified();
}

void TViscosityDialog::spmResetToLayerClick()
{
    // Acts on the grid's current row, the one whose selection made the menu item visible.
    const int g = SummarySheet->Row();
    const TRows rows = Rows();
    if (rows.ResetToLayer(g)) {
        MarkDocumentModified();
        rows.Write(g - SummarySheet->FixedRows(), g);
        rows.RefreshOthers(g);
    }
    // Hidden in either case: after a reset the row follows its layer and has nothing more to
    // reset.
    spmResetToLayer->setVisible(false);
}

// --- representative N -------------------------------------------------------

void TViscosityDialog::ShowNValuePage()
{
    calc::TViscosityCalcObject* object = GetTypedObject();
    if (!object)
        return;
    FindMethodColumns();
    const QStringList heads{QString(),
                            QStringLiteral("層名"),
                            QStringLiteral("記号"),
                            QStringLiteral("土質・岩種"),
                            QStringLiteral("代表N値"),
                            QStringLiteral("粘着力"),
                            QStringLiteral("備考")};
    NValueSheet->SetColCount(static_cast<int>(heads.size()));
    for (int c = 0; c < heads.size(); ++c)
        NValueSheet->SetCells(c, 0, heads[c]);
    // Shrinks to the header before growing again, to drop the old data rows. Rows without an
    // N-value column fill only columns 1 to 3 and would otherwise keep the former texts in 4 to 6.
    NValueSheet->SetRowCount(1);
    NValueSheet->SetRowCount(1 + std::max(object->GetDataCount(), 1));
    calc::TRepresentiveNValueCalc* nSheet =
        calc::FindRepresentiveNValueCalc(GetCalcManager(GetDefaultDataManager()), 1);
    // N is shown with the accuracy of the representative N sheet, not with this window's; 8 stands
    // in when that sheet is not found.
    const int32_t accuracy = nSheet ? static_cast<int32_t>(nSheet->GetAccuracy()) : 8;
    for (int i = 0; i < object->GetDataCount(); ++i) {
        calc::TViscosityCalcData* row = object->GetRow(i);
        // The grid row is derived from i, so a missing row leaves an empty line and does not shift
        // those after it.
        if (!row)
            continue;
        const int g = 1 + i;
        TLayer* layer = row->GetLayer();
        NValueSheet->SetCells(1, g, row->GetLayerName());
        NValueSheet->SetCells(2, g, layer ? layer->GetSymbol() : QString());
        NValueSheet->SetCells(3, g, RockSoilTypeDisplayName(V::GetEffectiveRockSoilType(*row)));
        if (auto* column = ColumnOfRow<V::TByNValueColumn>(row)) {
            const double n = column->GetNValue();
            // A missing N becomes an empty text before it is passed to SourceCellText, so the
            // no-value number itself is never formatted.
            NValueSheet->SetCells(
                4, g,
                calc::SourceCellText(1, row, quarn::IsNoValueDouble(n) ? QString() : FormatFixedByOption(n, accuracy)));
            NValueSheet->SetCells(5, g, column->GetValueText());
            NValueSheet->SetCells(6, g, column->GetComment());
        }
    }
    NValueSheet->AutoSizeColumns(true, 4);
}

void TViscosityDialog::NValueSheetCellValidate(int col, int row, QString& value, bool& valid)
{
    calc::TViscosityCalcObject* object = GetTypedObject();
    calc::TViscosityCalcData* data = object ? object->GetRow(row - NValueSheet->FixedRows()) : nullptr;
    // data may be null here, for instance with no current object; ColumnOfRow then returns null
    // and the edit is refused below.
    auto* column = ColumnOfRow<V::TByNValueColumn>(data);
    // Refuses edits outside the remark column and leaves the entered text as it is.
    if (col != 6) {
        valid = false;
        return;
    }
    // With no column there is nowhere to store a remark, so the text is cleared as well as
    // refused.
    if (!column) {
        valid = false;
        value.clear();
        return;
    }
    value = value.trimmed();
    // Compared after trimming, so leaving the cell unchanged, or adding only blanks to a stored
    // remark, does not mark the document.
    if (column->GetComment() != value) {
        column->SetComment(value);
        MarkDocumentModified();
    }
}

// --- settings ---------------------------------------------------------------

void TViscosityDialog::BuildSettings()
{
    // The one reaction shared by the settings controls: it only notes a pending change, and the
    // object stays as it is until ApplySettings.
    const auto modified = [this] { SettingsModified(); };
    const auto group = [this](const QString& caption, const QString& name) {
        auto* box = new QGroupBox(caption);
        box->setObjectName(name);
        // Inserts before the last item, so that item stays at the bottom and the boxes keep their
        // order of creation: with one item present, the first box goes to index 0 and the second
        // to index 1.
        SetupLayout->insertWidget(SetupLayout->count() - 1, box);
        // The layout is created on the box and owned by it, so parentWidget() of the returned
        // layout gives the box back, as used for ShearGroup.
        return new QVBoxLayout(box);
    };

    QVBoxLayout* target = group(QStringLiteral("検討対象層"), QStringLiteral("TagetGroup"));
    target->addWidget(new QLabel(QStringLiteral("※岩盤はN値による推定でチェックした場合のみ検討します")));
    CoarseIsZeroCheck =
        AddCheck(target, QStringLiteral("砂質土・礫質土層の粘着力は0とする"), QStringLiteral("CoarseIsZeroCheck"));

    QVBoxLayout* uniaxial = group(QStringLiteral("一軸圧縮強さより計算"), QStringLiteral("UniaxialCompressionGroup"));
    uniaxial->addWidget(new QLabel(QStringLiteral("c = 0.5qu")));
    CalcByUniaxialCompressionCheck = AddCheck(uniaxial, QStringLiteral("一軸圧縮強さ(qu)から計算する"),
                                              QStringLiteral("CalcByUniaxialCompressionCheck"));

    QVBoxLayout* triaxial = group(QStringLiteral("三軸圧縮試験より計算"), QStringLiteral("TriaxialCompressionGroup"));
    triaxial->addWidget(new QLabel(QStringLiteral("全応力・正規圧密の粘着力(c)を用います")));
    CalcByTriaxialCompressionCheck = AddCheck(triaxial, QStringLiteral("三軸圧縮試験結果より計算する"),
                                              QStringLiteral("CalcByTriaxialCompressionCheck"));

    QVBoxLayout* shear = group(QStringLiteral("一面せん断試験より計算"), QStringLiteral("ShearGroup"));
    ShearGroup = shear->parentWidget();
    CalcByShearTestCheck =
        AddCheck(shear, QStringLiteral("一面せん断試験結果より計算する"), QStringLiteral("CalcByShearTestCheck"));
    // Only the box is hidden. Its check box is still filled by ShowSettings and read by
    // ApplySettings, so a shear test setting already in the object survives an apply.
    ShearGroup->hide();

    QVBoxLayout* nValue = group(QStringLiteral("N値による推定"), QStringLiteral("NValueGroup"));
    EstimateFromNValueCheck =
        AddCheck(nValue, QStringLiteral("代表N値を基に推定する"), QStringLiteral("EstimateFromNValueCheck"));
    // Joins the four N formulas into one exclusive choice. For N = 4, Terzaghi Peck gives 0.5 × 50
    // = 25 and Osaki 0.5 × (40 + 20) = 30.
    auto* nRadios = new QButtonGroup(this);
    TerzaghiRadio = AddRadio(nValue, nRadios, QStringLiteral("c = 0.5qu = 0.5×12.5N (Terzaghi Peck)"),
                             QStringLiteral("TerzaghiRadio"));
    OsakiRadio =
        AddRadio(nValue, nRadios, QStringLiteral("c = 0.5qu = 0.5×( 40 + 5N ) (大崎)"), QStringLiteral("OsakiRadio"));
    OldRoadBridgeStandardRadio = AddRadio(nValue, nRadios, QStringLiteral("c = (6～10)N (道路土工-擁壁工、旧道路橋)"),
                                          QStringLiteral("OldRoadBridgeStandardRadio"));
    auto* mulRow = new QHBoxLayout;
    mulRow->addWidget(new QLabel(QStringLiteral("倍率")));
    // The lower end of the range 6 to 10 named in the radio's text; ShowSettings replaces it with
    // the stored multiplier.
    OldBridgeMulEdit = new QLineEdit(QStringLiteral("6"));
    OldBridgeMulEdit->setObjectName(QStringLiteral("OldBridgeMulEdit"));
    mulRow->addWidget(OldBridgeMulEdit);
    mulRow->addStretch(1);
    nValue->addLayout(mulRow);
    UserRadio = AddRadio(nValue, nRadios, QStringLiteral("計算式"), QStringLiteral("UserRadio"));
    // The starting formula is the Osaki one written with the variable $N値; ShowSettings replaces
    // it with the object's expression.
    UserExpressionEdit = new QLineEdit(QStringLiteral("0.5*( 40 + 5*$N値 )"));
    UserExpressionEdit->setObjectName(QStringLiteral("UserExpressionEdit"));
    nValue->addWidget(UserExpressionEdit);
    ExpressionMsgLabel = new QLabel;
    ExpressionMsgLabel->setObjectName(QStringLiteral("ExpressionMsgLabel"));
    nValue->addWidget(ExpressionMsgLabel);
    RockCalcCheck =
        AddCheck(nValue, QStringLiteral("岩盤を下式で推定する(出展は以下の2箇所)"), QStringLiteral("RockCalcCheck"));
    nValue->addWidget(new QLabel(QStringLiteral("NEXCO 設計要領 第二集 橋梁建設編 表4-2-4")));
    nValue->addWidget(new QLabel(QStringLiteral("鉄道構造物等設計標準・同解説 基礎構造物 付属表 11.1 ")));
    nValue->addWidget(new QLabel(QStringLiteral("砂岩・れき岩・深成岩類: c=15.2N^0.327")));
    nValue->addWidget(new QLabel(QStringLiteral("安山岩: c=25.3N^0.334")));
    nValue->addWidget(new QLabel(QStringLiteral("泥岩・凝灰岩・凝灰角礫岩: c=16.2N^0.606")));

    QVBoxLayout* user = group(QStringLiteral("直接指定・参照"), QStringLiteral("UserInputGroup"));
    // A check box in spite of its name: it can be on together with the other methods.
    UserInputRadio = AddCheck(user, QStringLiteral("値を直接あるいは他の層等の値を参照して設定する"),
                              QStringLiteral("UserInputRadio"));

    QVBoxLayout* tableBox = group(QStringLiteral("土質を基に一般値を設定"), QStringLiteral("TableGroup"));
    tableBox->addWidget(new QLabel(QStringLiteral("いずれを選択しても、結果は同一です")));
    SetByTableCheck = AddCheck(tableBox, QStringLiteral("土質を基に一般値を設定"), QStringLiteral("SetByTableCheck"));
    // A group separate from the N formulas, so choosing a table source does not clear the formula
    // choice.
    auto* tableRadios = new QButtonGroup(this);
    NexcoRadio = AddRadio(tableBox, tableRadios, QStringLiteral("NEXCO 設計要領 第一集 土工 表1-13を参考にする"),
                          QStringLiteral("NexcoRadio"));
    RoadEarthwork2bRadio = AddRadio(tableBox, tableRadios, QStringLiteral("道路土工 盛土工指針 解表4-2-4を参考にする"),
                                    QStringLiteral("RoadEarthwork2bRadio"));
    GroundMaterialRadio =
        AddRadio(tableBox, tableRadios, QStringLiteral("地盤材料試験の方法と解説1/2,P.68 ～を参考にする"),
                 QStringLiteral("GroundMaterialRadio"));
    // Starting choices until ShowSettings reads an object; Osaki is also the fallback there and in
    // ApplySettings.
    GroundMaterialRadio->setChecked(true);
    OsakiRadio->setChecked(true);

    for (QCheckBox* box :
         {CoarseIsZeroCheck, CalcByUniaxialCompressionCheck, CalcByTriaxialCompressionCheck, CalcByShearTestCheck,
          EstimateFromNValueCheck, RockCalcCheck, UserInputRadio, SetByTableCheck})
        connect(box, &QCheckBox::clicked, this, modified);
    for (QRadioButton* radio : {TerzaghiRadio, OsakiRadio, OldRoadBridgeStandardRadio, UserRadio, NexcoRadio,
                                RoadEarthwork2bRadio, GroundMaterialRadio})
        connect(radio, &QRadioButton::clicked, this, modified);
    // textEdited is emitted for typing but not for setText, so showing the stored multiplier is
    // not taken for an edit.
    connect(OldBridgeMulEdit, &QLineEdit::textEdited, this, modified);
    // textChanged is emitted for setText too, so a formula loaded from the object is checked like
    // a typed one.
    connect(UserExpressionEdit, &QLineEdit::textChanged, this, Guarded([this] { UserExpressionEditChange(); }));
    // Leaving the formula is a change; typing only checks it.
    connect(UserExpressionEdit, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field is merely left; the edit's modified flag is
        // set only by typing and tells the cases apart.
        if (UserExpressionEdit->isModified()) {
            // Cleared so that leaving the field again without typing does not report the same
            // change twice.
            UserExpressionEdit->setModified(false);
            SettingsModified();
        }
    });
}

void TViscosityDialog::UserExpressionEditChange()
{
    // Cleared first, so a formula that passes the check leaves no old message behind.
    ExpressionMsgLabel->clear();
    calc::TViscosityCalcObject* object = GetTypedObject();
    if (!object)
        return;
    QString message;
    // Only checks the text and shows the message; the expression is stored by ApplySettings.
    if (!object->Formula().CheckExpression(UserExpressionEdit->text().trimmed(), message))
        ExpressionMsgLabel->setText(message);
}

void TViscosityDialog::ShowSettings()
{
    calc::TViscosityCalcObject* object = GetTypedObject();
    // Without an object the controls keep their state, and only the pending-change mark is cleared
    // below.
    if (object) {
        CoarseIsZeroCheck->setChecked(object->GetCoarseIsZero());
        CalcByUniaxialCompressionCheck->setChecked(object->IsMethodOn(V::MethodUniaxial));
        CalcByTriaxialCompressionCheck->setChecked(object->IsMethodOn(V::MethodTriaxial));
        CalcByShearTestCheck->setChecked(object->IsMethodOn(V::MethodShearTest));
        EstimateFromNValueCheck->setChecked(object->IsMethodOn(V::MethodNValue));
        SetByTableCheck->setChecked(object->IsMethodOn(V::MethodTable));
        UserInputRadio->setChecked(object->IsMethodOn(V::MethodUser));
        RockCalcCheck->setChecked(object->GetRockCalc());
        switch (object->GetNValueCalcMethod()) {
        case V::ecNValueCalcMethod::terzaghi_peck:
            TerzaghiRadio->setChecked(true);
            break;
        case V::ecNValueCalcMethod::old_road_bridge_standard:
            OldRoadBridgeStandardRadio->setChecked(true);
            break;
        case V::ecNValueCalcMethod::user_define:
            UserRadio->setChecked(true);
            break;
        // Any other stored method shows as Osaki, the same fallback ApplySettings starts from.
        default:
            OsakiRadio->setChecked(true);
            break;
        }
        switch (object->GetTableMethod()) {
        case calc::by_table::ecCalcMethod::by_road_earthwork_embank_b:
            RoadEarthwork2bRadio->setChecked(true);
            break;
        case calc::by_table::ecCalcMethod::by_nexco_1_earthwork:
            NexcoRadio->setChecked(true);
            break;
        case calc::by_table::ecCalcMethod::by_ground_material_book:
            GroundMaterialRadio->setChecked(true);
            break;
        default:
            break;
        }
        const double mul = object->GetOldRoadBridgeMul();
        // Shows the multiplier cut to a whole number, so 7.5 appears as 7. A missing, non-finite
        // or too large value shows as empty, because converting it to a 32-bit integer would be
        // undefined. The text is remembered so ApplySettings can tell whether the user changed it.
        shownMul_ = quarn::IsNoValueDouble(mul) || !std::isfinite(mul) || std::fabs(mul) >= 2147483647.0
                        ? QString()
                        : quarn::IntToDisplayText(static_cast<int32_t>(std::trunc(mul)));
        OldBridgeMulEdit->setText(shownMul_);
        UserExpressionEdit->setText(object->GetCalcExpression());
    }
    // Comes last, when the controls match the object and no change is pending.
    SettingsNotModified();
}

void TViscosityDialog::ApplySettings()
{
    calc::TViscosityCalcObject* object = GetTypedObject();
    if (!object) {
        SettingsNotModified();
        return;
    }
    // Osaki stands if no radio is checked.
    V::ecNValueCalcMethod nMethod = V::ecNValueCalcMethod::osaki;
    if (TerzaghiRadio->isChecked())
        nMethod = V::ecNValueCalcMethod::terzaghi_peck;
    else if (OsakiRadio->isChecked())
        nMethod = V::ecNValueCalcMethod::osaki;
    else if (OldRoadBridgeStandardRadio->isChecked())
        nMethod = V::ecNValueCalcMethod::old_road_bridge_standard;
    else if (UserRadio->isChecked())
        nMethod = V::ecNValueCalcMethod::user_define;
    auto tableMethod = calc::by_table::ecCalcMethod::undefined;
    // The three tests need no else: the radios share an exclusive group, so at most one is
    // checked.
    if (RoadEarthwork2bRadio->isChecked())
        tableMethod = calc::by_table::ecCalcMethod::by_road_earthwork_embank_b;
    if (NexcoRadio->isChecked())
        tableMethod = calc::by_table::ecCalcMethod::by_nexco_1_earthwork;
    if (GroundMaterialRadio->isChecked())
        tableMethod = calc::by_table::ecCalcMethod::by_ground_material_book;

    // Records the settings this method writes as texts, so one comparison finds out whether
    // anything changed. It reads the object and not the controls, so it sees what the setters
    // really stored.
    const auto snapshot = [object] {
        QStringList state{QString::number(object->GetCoarseIsZero()),
                          QString::number(static_cast<int>(object->GetNValueCalcMethod())),
                          QString::number(static_cast<int>(object->GetTableMethod())),
                          QString::number(object->GetOldRoadBridgeMul(), 'g', 17),
                          object->GetCalcExpression(),
                          QString::number(object->GetRockCalc())};
        for (int m = 0; m < V::MethodCount; ++m)
            state.append(QString::number(object->IsMethodOn(m)));
        return state;
    };
    // Must be taken before the first setter below, or the comparison would miss changes.
    const QStringList before = snapshot();
    object->SetCoarseIsZero(CoarseIsZeroCheck->isChecked());
    object->SetNValueCalcMethod(nMethod);
    object->SetTableMethod(tableMethod);
    // The edit shows the multiplier truncated: a text left as shown keeps
    // the stored value (6.8 stays 6.8).
    if (OldBridgeMulEdit->text() != shownMul_) {
        // A text that is not a number falls back to the no-value number, and an infinite result is
        // turned into it too.
        const double mul = quarn::TextToFloat(OldBridgeMulEdit->text(), quarn::NoValueDouble);
        object->SetOldRoadBridgeMul(std::isfinite(mul) ? mul : quarn::NoValueDouble);
    }
    if (object->GetCalcExpression() != UserExpressionEdit->text())
        object->SetCalcExpression(UserExpressionEdit->text());
    object->SetRockCalc(RockCalcCheck->isChecked());
    // Six flags of the same type in a row: the compiler cannot notice two being swapped, so check
    // the order against SetMethods when changing this call.
    object->SetMethods(CalcByUniaxialCompressionCheck->isChecked(), CalcByTriaxialCompressionCheck->isChecked(),
                       CalcByShearTestCheck->isChecked(), EstimateFromNValueCheck->isChecked(),
                       SetByTableCheck->isChecked(), UserInputRadio->isChecked());
    // Applying unchanged settings leaves the document unmarked.
    if (snapshot() != before)
        MarkDocumentModified();
    // Reads the settings back, which shows what the object accepted, renews shownMul_ and clears
    // the pending mark. After entering 7.9 the edit shows 7, and a second apply then leaves the
    // stored 7.9 alone.
    ShowSettings();
    // SetMethods may have changed the method columns, so their positions are found again before
    // the tabs are updated.
    FindMethodColumns();
    UpdateMethodTabs();
}

void TViscosityDialog::ApplySettingsToAll()
{
    // Must come first: the other objects copy from the current object, not from the controls, so
    // it has to hold the entered settings already.
    ApplySettings();
    calc::TViscosityCalc* sheet = GetTypedCalc();
    calc::TViscosityCalcObject* current = GetTypedObject();
    if (!sheet || !current)
        return;
    for (int i = 0; i < sheet->GetObjectCount(); ++i)
        if (calc::TViscosityCalcObject* other = sheet->GetViscosityObject(i); other && other != current)
            other->CopySettingsFrom(*current);
}
