/*
 * Runs the window for the shear resistance angle: one page per method, a summary page for choosing
 * the soil type and the method, and a settings panel that switches methods on and off. The
 * constructor ties grids and pages to the calculation through lambdas that fetch rows and columns
 * when they are called. Settings go from object to controls in ShowSettings and back in
 * ApplySettings, while edits on the summary and representative N sheets go into the calculation at
 * once and mark the document as modified. The corrected N page also needs overburden stress
 * sheets, which are assigned per site in a separate dialog.
 */
#include "windows/calc/Shearresistanceangledlg.h"

#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Findrepresentivenvaluecalc.h"
#include "calc/Representivenvalue.h"
#include "calc/Shearresistanceanglecalc.h"
#include "calc/Sourcesheet.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Quarnadvstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Sptdata.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Calcsheetlisthook.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numformat.h"
#include "values/Numtext.h"
#include "windows/calc/Strengthsummary.h"
#include "windows/calc/Userinputpage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <set>

namespace {

using TSlot = TCalcWindowSlot<TShearResistanceAngleDialog>;
namespace S = calc::shear_resistance_angle;

// Besides titles and column heads, this text is passed to SetColumnIndices in FindMethodColumns,
// so changing it changes what that lookup is given as well.
const QString kCaption = QStringLiteral("せん断抵抗角");

// These names index summaryCols_, which BuildSummaryHeader fills position by position from the
// list that BuildMethodGrid returns. The order must therefore follow that list. The first five, 0
// to 4, must also match the order of the names in FindMethodColumns.
enum { colTriaxial, colShear, colN1Value, colNValue, colTable, colUser, colSelect, colAdopted, colComment };

QString TitleOf(const QString& words)
{
    return TCalcFormUtilBase::MakeCaption(kCaption, words, QStringLiteral("検討結果一覧表"));
}

// Returns the first column of type T in the row's column order, or null. A null row is allowed,
// because dynamic_cast turns null into null. If T were a base class shared by several columns, the
// first of them would win, so callers name the concrete column type.
template <class T> T* ColumnOfRow(calc::TBasicCalcData* row)
{
    auto* typed = dynamic_cast<calc::TShearResistanceAngleCalcData*>(row);
    if (!typed)
        return nullptr;
    for (int i = 0; i < typed->GetColumnCount(); ++i)
        if (auto* column = dynamic_cast<T*>(typed->GetColumn(i)))
            return column;
    return nullptr;
}

// The items of a source column (triaxial, shear test) as a layer page sees them.
TStrengthLayerPage::TSource SourceColumnOps(TCalcFormUtilBase* util,
                                            std::function<S::TBasicSourceColumn*(calc::TBasicCalcData*)> find)
{
    // The two test pages differ in how the column is found, which the caller passes in as a
    // function. The fill member is not set here; the triaxial page adds its own afterwards.
    TStrengthLayerPage::TSource s;
    // The row is looked up by index at each call, so the accessor follows whichever calculation
    // the util currently holds.
    s.column = [util, find](int index) -> calc::TBasicColumn* { return find(util->GetData(index)); };
    s.comment = [](calc::TBasicColumn* c) {
        // Pages hand columns back as the general base type, so each accessor casts again. A null
        // column or one of another type gives an empty text, a count of 0, false or no action,
        // depending on the accessor.
        auto* column = dynamic_cast<S::TBasicSourceColumn*>(c);
        return column ? column->GetComment() : QString();
    };
    s.setComment = [](calc::TBasicColumn* c, const QString& text) {
        if (auto* column = dynamic_cast<S::TBasicSourceColumn*>(c))
            column->SetComment(text);
    };
    s.count = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<S::TBasicSourceColumn*>(c);
        return column ? column->GetSourceCount() : 0;
    };
    s.rejected = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<S::TBasicSourceColumn*>(c);
        // A null column and a null source end the same way: the item counts as not rejected.
        calc::TSourceData* source = column ? column->GetSource(item) : nullptr;
        return source && source->GetReject();
    };
    s.itemComment = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<S::TBasicSourceColumn*>(c);
        calc::TSourceData* source = column ? column->GetSource(item) : nullptr;
        return source ? source->GetComment() : QString();
    };
    s.setReject = [](calc::TBasicColumn* c, int item, bool reject) {
        auto* column = dynamic_cast<S::TBasicSourceColumn*>(c);
        if (calc::TSourceData* source = column ? column->GetSource(item) : nullptr)
            source->SetReject(reject);
    };
    s.setItemComment = [](calc::TBasicColumn* c, int item, const QString& text) {
        auto* column = dynamic_cast<S::TBasicSourceColumn*>(c);
        if (calc::TSourceData* source = column ? column->GetSource(item) : nullptr)
            source->SetComment(text);
    };
    return s;
}

bool IsZeroOrUnset(double value)
{
    // The comparison with 0.0 is exact, so 0.001 already counts as a value. The overburden setup
    // uses this to tell whether anything rests on top of a sheet.
    return quarn::IsNoValueDouble(value) || value == 0.0;
}

// The button is created without a parent; adding it to the layout gives it to the widget that
// carries the layout, which then owns it. The group makes the buttons exclusive and does not own
// them.
QRadioButton* AddRadio(QVBoxLayout* layout, QButtonGroup* group, const QString& caption, const QString& name)
{
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(name);
    group->addButton(radio);
    layout->addWidget(radio);
    return radio;
}

QCheckBox* AddCheck(QVBoxLayout* layout, const QString& caption, const QString& name)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

} // namespace

// The order matters: the grids and pages are built first, then registered with AddPage, then
// closed by FinishPages. The settings, the look of the grids and the bindings follow, because they
// use widgets made in the earlier steps.
TShearResistanceAngleDialog::TShearResistanceAngleDialog(QWidget* owner)
    : TCalcWindowFrame(owner, kCaption, QSize(900, 620))
{
    auto util = std::make_unique<TUtil>(this);
    // The plain pointer has to be taken before the move, since util is null afterwards. The frame
    // owns the object from then on, and typed_ is only a typed view of it.
    typed_ = util.get();
    SetFormUtil(std::move(util));
    // Both lists are created once and later refilled in place. The drop-down editor is handed
    // these same pointers, so replacing the lists instead of their contents would separate the
    // editor from the current names.
    typeNames_ = std::make_shared<QStringList>();
    methodNames_ = std::make_shared<QStringList>();

    SummaryTab = new QWidget;
    SummaryTab->setObjectName(QStringLiteral("SummaryTab"));
    SummarySheet = new TAdvStringGrid(SummaryTab);
    SummarySheet->setObjectName(QStringLiteral("SummarySheet"));
    SummarySheet->SetFixedRows(2);
    SummarySheet->SetFixedCols(1);
    SummarySheet->SetEditing(true);
    (new QVBoxLayout(SummaryTab))->addWidget(SummarySheet);
    SummaryPopupMenu = new QMenu(this);
    spmResetToLayer = SummaryPopupMenu->addAction(QStringLiteral("土質/岩種の設定は層の設定に従う"));
    spmResetToLayer->setVisible(false);
    SummarySheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SummarySheet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { SummaryPopupMenu->popup(SummarySheet->mapToGlobal(pos)); });
    connect(spmResetToLayer, &QAction::triggered, this, Guarded([this] { spmResetToLayerClick(); }));
    // Column 3 is the soil type and has a fixed place. The selection and comment columns move with
    // the methods in use, so their places are read from summaryCols_, where -1 means the column is
    // not there; the test for >= 0 keeps an absent column from matching.
    SummarySheet->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        if (col == 3 || (summaryCols_[colSelect] >= 0 && col == summaryCols_[colSelect]))
            editor = edComboList;
        else if (summaryCols_[colComment] >= 0 && col == summaryCols_[colComment])
            editor = edNormal;
        else
            editor = edNone;
    };
    SummarySheet->OnGetEditorProp = [this](QObject*, int col, int) {
        // Only column 3 and the selection column have a drop-down editor, so whatever is not
        // column 3 takes the method names.
        quarn::advstringgrid::SetEditComboItems(SummarySheet, col == 3 ? typeNames_ : methodNames_);
    };
    // The cells are filled with finished text, so the grid is told not to treat them as floating
    // point numbers.
    SummarySheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    SummarySheet->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        quarn::platform::runGuarded([&] {
            auto* data = typed_->GetTypedData(row - SummarySheet->FixedRows());
            // The reset action is offered only in the soil type column and only when the row has a
            // type of its own. A row set to by_layer already follows its layer and has nothing to
            // reset.
            spmResetToLayer->setVisible(col == 3 && data && data->GetOwnRockSoilType() != ecRockSoilType::by_layer);
        });
    };
    SummarySheet->OnComboChange = [this](QObject*, int col, int row, int itemIndex, const QString& text) {
        quarn::platform::runGuarded([&] { SummaryComboChange(col, row, itemIndex, text); });
    };
    SummarySheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { SummaryCellValidate(col, row, value, valid); });
    };

    // Both test pages use these five heads. The fill function below writes columns 0 to 2;
    // rejection and remark come through their own accessors.
    const QStringList tcHeads{QStringLiteral("地点・孔番"), QStringLiteral("試料番号"), kCaption,
                              QStringLiteral("棄却"), QStringLiteral("備考")};
    TStrengthLayerPage::TSource tc = SourceColumnOps(
        typed_, [](calc::TBasicCalcData* row) { return ColumnOfRow<S::TByTriaxialCompressionColumn>(row); });
    tc.fill = [](calc::TBasicColumn* c, int item, TAdvStringGrid* grid, int g) {
        auto* column = dynamic_cast<S::TBasicSourceColumn*>(c);
        calc::TSourceData* source = column ? column->GetSource(item) : nullptr;
        TOrganizeManager* tests = GetCurrentOrganizeManager();
        if (!source || !tests || !tests->GetTestByCode(QStringLiteral("B0521")))
            return;
        organize::TBasicData* data = source->GetReferencedData();
        // Index 7 is the highest one read below, so a record needs at least eight values. One with
        // seven is left blank altogether, although its first two values could be read.
        if (!data || data->GetValueCount() <= 7)
            return;
        grid->SetCells(0, g, data->GetValueText(0));
        grid->SetCells(1, g, data->GetValueText(1));
        const double value = data->GetValue(7).ToDouble();
        // An unset value becomes an empty cell, so the marker number for "no value" does not
        // appear in the sheet.
        grid->SetCells(2, g, quarn::IsNoValueDouble(value) ? QString() : FormatByOption(value, 0));
    };
    CalcByTriaxialCompressionTab = new TStrengthLayerPage(typed_, QStringLiteral("Tc"), tcHeads, tc);
    CalcByTriaxialCompressionTab->setObjectName(QStringLiteral("CalcByTriaxialCompressionTab"));
    // The shear-test sheet never lists items, and edits there change nothing.
    TStrengthLayerPage::TSource st =
        SourceColumnOps(typed_, [](calc::TBasicCalcData* row) { return ColumnOfRow<S::TByShearTestColumn>(row); });
    st.count = nullptr;
    st.setReject = nullptr;
    st.setItemComment = nullptr;
    CalcByShearTestTab = new TStrengthLayerPage(typed_, QStringLiteral("St"), tcHeads, st);
    CalcByShearTestTab->setObjectName(QStringLiteral("CalcByShearTestTab"));

    // Corrected N.
    const QStringList n1Heads{QStringLiteral("地点・孔番"), QStringLiteral("深度"),
                              QStringLiteral("N値"),        QStringLiteral("有効上載圧(kN/㎡)"),
                              QStringLiteral("補正N値"),    kCaption,
                              QStringLiteral("棄却"),       QStringLiteral("備考")};
    // The items here are TN1ValueData and not TSourceData, so SourceColumnOps does not fit and the
    // whole set of accessors is written out. They keep the same rule: a null column or item gives
    // an empty result or no action.
    TStrengthLayerPage::TSource n1;
    n1.column = [this](int index) -> calc::TBasicColumn* {
        return ColumnOfRow<S::TByN1ValueColumn>(typed_->GetData(index));
    };
    n1.comment = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<S::TByN1ValueColumn*>(c);
        return column ? column->GetComment() : QString();
    };
    n1.setComment = [](calc::TBasicColumn* c, const QString& text) {
        if (auto* column = dynamic_cast<S::TByN1ValueColumn*>(c))
            column->SetComment(text);
    };
    n1.count = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<S::TByN1ValueColumn*>(c);
        return column ? column->GetDataCount() : 0;
    };
    n1.fill = [this](calc::TBasicColumn* c, int item, TAdvStringGrid* grid, int g) {
        auto* column = dynamic_cast<S::TByN1ValueColumn*>(c);
        S::TN1ValueData* datum = column ? column->GetData(item) : nullptr;
        organize::TSptData* spt = datum ? datum->GetSptData() : nullptr;
        // Without an SPT record there is no site or N value to show, so the whole line stays
        // unwritten, including the computed cells.
        if (!spt)
            return;
        TSite* site = spt->GetSite();
        grid->SetCells(0, g, site ? site->GetName() : QString());
        grid->SetCells(1, g, datum->GetDepth().GetText());
        grid->SetCells(2, g, spt->GetNValueText());
        // Unset, infinite and NaN results all become an empty cell, so a calculation that gave no
        // usable number does not print one.
        const auto number = [](double v, int decimals) {
            return quarn::IsNoValueDouble(v) || !std::isfinite(v) ? QString() : FormatByOption(v, decimals);
        };
        grid->SetCells(3, g, number(datum->GetValidStress(), 2));
        grid->SetCells(4, g, number(datum->GetCorrectNValue(), 1));
        // The angle does not go through the helper above, because its decimals follow the accuracy
        // set for the calculation. Stress and corrected N are formatted with 2 and 1 whatever that
        // setting is.
        const double angle = datum->GetShearResistanceAngle();
        grid->SetCells(5, g,
                       quarn::IsNoValueDouble(angle) || !std::isfinite(angle) ? QString()
                                                                              : FormatFixedByOption(angle, Accuracy()));
    };
    n1.rejected = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<S::TByN1ValueColumn*>(c);
        S::TN1ValueData* datum = column ? column->GetData(item) : nullptr;
        return datum && datum->GetReject();
    };
    n1.itemComment = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<S::TByN1ValueColumn*>(c);
        S::TN1ValueData* datum = column ? column->GetData(item) : nullptr;
        return datum ? datum->GetComment() : QString();
    };
    n1.setReject = [](calc::TBasicColumn* c, int item, bool reject) {
        auto* column = dynamic_cast<S::TByN1ValueColumn*>(c);
        if (S::TN1ValueData* datum = column ? column->GetData(item) : nullptr)
            datum->SetReject(reject);
    };
    n1.setItemComment = [](calc::TBasicColumn* c, int item, const QString& text) {
        auto* column = dynamic_cast<S::TByN1ValueColumn*>(c);
        if (S::TN1ValueData* datum = column ? column->GetData(item) : nullptr)
            datum->SetComment(text);
    };
    EstimateFromN1ValueTab = new TStrengthLayerPage(typed_, QStringLiteral("N1"), n1Heads, n1);
    EstimateFromN1ValueTab->setObjectName(QStringLiteral("EstimateFromN1ValueTab"));
    // Counted from 0, 6 is the rejection column in n1Heads: site, depth, N, stress, corrected N,
    // angle, rejection. The number has to change together with that list.
    EstimateFromN1ValueTab->printCheckColumn = 6;
    NoAvailableOverburdenStressSheetMsgPanel =
        new QLabel(QStringLiteral("上載圧計算表が正しくセットされていません。上載圧シートを開いて再設定してください"));
    NoAvailableOverburdenStressSheetMsgPanel->setObjectName(QStringLiteral("NoAvailableOverburdenStressSheetMsgPanel"));
    NoAvailableOverburdenStressSheetMsgPanel->setStyleSheet(QStringLiteral("background: red; color: white;"));
    // The notice starts hidden; RefreshNotices decides later whether it is shown and adds the
    // details to its text.
    NoAvailableOverburdenStressSheetMsgPanel->hide();
    // Index 1 places the notice right after the first item of the page's layout. The label was
    // made without a parent, and the insertion gives it one.
    if (auto* layout = qobject_cast<QVBoxLayout*>(EstimateFromN1ValueTab->layout()))
        layout->insertWidget(1, NoAvailableOverburdenStressSheetMsgPanel);

    EstimateFromNValueTab = new QWidget;
    EstimateFromNValueTab->setObjectName(QStringLiteral("EstimateFromNValueTab"));
    NValueSheet = new TAdvStringGrid(EstimateFromNValueTab);
    NValueSheet->setObjectName(QStringLiteral("NValueSheet"));
    NValueSheet->SetFixedRows(1);
    NValueSheet->SetFixedCols(1);
    NValueSheet->SetEditing(true);
    (new QVBoxLayout(EstimateFromNValueTab))->addWidget(NValueSheet);
    // Column 6 is the remark in the heads that ShowNValuePage writes, the one cell of a line that
    // can be edited. NValueSheetCellValidate tests for the same number.
    NValueSheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 6 ? edNormal : edNone;
    };
    NValueSheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    NValueSheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { NValueSheetCellValidate(col, row, value, valid); });
    };

    TStrengthTablePage::TSource table;
    table.column = [this](int index) -> calc::TBasicColumn* {
        return ColumnOfRow<S::TByTableColumn>(typed_->GetData(index));
    };
    // The page counts as active for the three table methods that have a radio button. With another
    // method value or without an object it is inactive.
    table.active = [this] {
        calc::TShearResistanceAngleCalcObject* object = GetTypedObject();
        if (!object)
            return false;
        const auto method = object->GetTableMethod();
        return method == calc::by_table::ecCalcMethod::by_road_earthwork_embank_b ||
               method == calc::by_table::ecCalcMethod::by_nexco_1_earthwork ||
               method == calc::by_table::ecCalcMethod::by_ground_material_book;
    };
    table.levelItems = [this](int level, calc::TBasicColumn* c) -> std::shared_ptr<const QStringList> {
        auto* column = dynamic_cast<S::TByTableColumn*>(c);
        calc::TShearResistanceAngleCalcObject* object = GetTypedObject();
        // An empty list is returned and not a null pointer, so the receiver can read it without a
        // check of its own.
        if (!column || !object)
            return std::make_shared<const QStringList>();
        return object->GetGeneralValueTable(level, *column);
    };
    table.selection = [](calc::TBasicColumn* c, int level) {
        auto* column = dynamic_cast<S::TByTableColumn*>(c);
        // -1 stands for no selection, which is also the answer when the row has no table column.
        return column ? column->GetSelectionAt(level) : int32_t(-1);
    };
    table.setSelection = [](calc::TBasicColumn* c, int level, int32_t index) {
        if (auto* column = dynamic_cast<S::TByTableColumn*>(c))
            column->SetSelection(level, index);
    };
    table.setUserValue = [](calc::TBasicColumn* c, double value) {
        if (auto* column = dynamic_cast<S::TByTableColumn*>(c))
            column->SetUserValue(value);
    };
    table.isUserValue = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<S::TByTableColumn*>(c);
        return column && column->IsUser();
    };
    table.comment = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<S::TByTableColumn*>(c);
        return column ? column->GetComment() : QString();
    };
    table.setComment = [](calc::TBasicColumn* c, const QString& text) {
        if (auto* column = dynamic_cast<S::TByTableColumn*>(c))
            column->SetComment(text);
    };
    SetByTableTab = new TStrengthTablePage(
        typed_, {QStringLiteral("地盤種別"), QStringLiteral("土質"), QStringLiteral("状態")}, table);
    SetByTableTab->setObjectName(QStringLiteral("SetByTableTab"));

    // The accuracy is passed as a function, so the page reads the value in force when it asks and
    // not the one at construction.
    UserInputTab = new TUserInputPage(typed_, [this] { return Accuracy(); });
    UserInputTab->setObjectName(QStringLiteral("UserInputTab"));

    // Turns a flag of the calculation object into a condition for a page. No object, or one of
    // another type, gives false, so the page then counts as not used. The same condition serves
    // AddPage and the printing of all pages.
    const auto uses = [](bool (calc::TShearResistanceAngleCalcObject::*flag)() const) {
        return [flag](calc::TBasicCalcObject* object) {
            auto* typed = dynamic_cast<calc::TShearResistanceAngleCalcObject*>(object);
            return typed && (typed->*flag)();
        };
    };
    // Print-all fills each shown page for the current data set and leaves
    // the hidden ones out.
    const auto printFilled = [this](std::function<bool(calc::TBasicCalcObject*)> used, std::function<void()> fill,
                                    TAdvStringGrid* grid, QString title) {
        // Everything is captured by value, because the function runs long after the constructor's
        // local variables are gone.
        return [this, used, fill, grid, title] {
            // An empty condition means the page is printed without asking, as for the summary. A
            // condition that is set is asked at print time, so it judges the object that is
            // current then.
            if (used && !used(GetCurrentObject()))
                return;
            fill();
            PrintGridWithTitle(GroupTabs, title, grid);
        };
    };
    const QString summaryTitle = TCalcFormUtilBase::JoinText(kCaption, QStringLiteral("総括表"));
    // The members are given by position: page, caption, grid, fill function, condition of use,
    // title, own print function and print-all function. An empty pair of braces leaves that member
    // unset, here the condition and the own print function.
    AddPage({SummaryTab,
             QStringLiteral("総括表"),
             SummarySheet,
             [this] { ShowSummaryPage(); },
             {},
             [summaryTitle] { return summaryTitle; },
             {},
             printFilled(
                 {}, [this] { ShowSummaryPage(); }, SummarySheet, summaryTitle)});
    const QString tcTitle = TitleOf(QStringLiteral("三軸圧縮試験による"));
    const auto tcUsed = uses(&calc::TShearResistanceAngleCalcObject::IsTriaxial);
    AddPage({CalcByTriaxialCompressionTab,
             QStringLiteral("三軸圧縮試験"),
             CalcByTriaxialCompressionTab->Sheet,
             [this] { CalcByTriaxialCompressionTab->Refresh(); },
             tcUsed,
             [tcTitle] { return tcTitle; },
             {},
             printFilled(
                 tcUsed, [this] { CalcByTriaxialCompressionTab->Refresh(); }, CalcByTriaxialCompressionTab->Sheet,
                 tcTitle)});
    const QString stTitle = TitleOf(QStringLiteral("せん断試験による"));
    const auto stUsed = uses(&calc::TShearResistanceAngleCalcObject::IsShearTest);
    AddPage({CalcByShearTestTab,
             QStringLiteral("一面せん断試験"),
             CalcByShearTestTab->Sheet,
             [this] { CalcByShearTestTab->Refresh(); },
             stUsed,
             [stTitle] { return stTitle; },
             {},
             printFilled(
                 stUsed, [this] { CalcByShearTestTab->Refresh(); }, CalcByShearTestTab->Sheet, stTitle)});
    const QString n1Title = TCalcFormUtilBase::MakeLayerCaption(
        kCaption, QStringLiteral("上載圧を加味した補正N値による"), QStringLiteral("検討結果一覧表"));
    const auto n1Used = uses(&calc::TShearResistanceAngleCalcObject::IsN1Value);
    // This page brings its own print functions, and its title is asked from the page at output
    // time instead of being a fixed text.
    AddPage({EstimateFromN1ValueTab, QStringLiteral("補正N値"), EstimateFromN1ValueTab->Sheet,
             [this] { ShowN1ValuePage(); }, n1Used,
             [this, n1Title] { return EstimateFromN1ValueTab->OutputTitle(n1Title); },
             [this, n1Title] { EstimateFromN1ValueTab->Print(GroupTabs, n1Title); },
             [this, n1Title, n1Used] {
                 // This print-all function does not go through printFilled, so it has to test the
                 // condition of use itself.
                 if (n1Used(GetCurrentObject()))
                     EstimateFromN1ValueTab->PrintAll(GroupTabs, Pages, n1Title);
             }});
    const QString nTitle = TitleOf(QStringLiteral("代表N値による"));
    const auto nUsed = uses(&calc::TShearResistanceAngleCalcObject::IsNValue);
    AddPage({EstimateFromNValueTab,
             QStringLiteral("代表N値"),
             NValueSheet,
             [this] { ShowNValuePage(); },
             nUsed,
             [nTitle] { return nTitle; },
             {},
             printFilled(
                 nUsed, [this] { ShowNValuePage(); }, NValueSheet, nTitle)});
    const QString tableTitle = TitleOf(QStringLiteral("一般値による"));
    const auto tableUsed = uses(&calc::TShearResistanceAngleCalcObject::IsTable);
    // The method columns are looked up again before the page is filled. The tab and the printing
    // of all pages share this function, so both keep that order.
    const auto fillTable = [this] {
        FindMethodColumns();
        SetByTableTab->Refresh();
    };
    AddPage({SetByTableTab,
             QStringLiteral("一般値"),
             SetByTableTab->TableSheet,
             fillTable,
             tableUsed,
             [tableTitle] { return tableTitle; },
             {},
             printFilled(tableUsed, fillTable, SetByTableTab->TableSheet, tableTitle)});
    const QString userTitle = TitleOf(QStringLiteral("指定値による"));
    const auto userUsed = uses(&calc::TShearResistanceAngleCalcObject::IsUser);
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
    // The stored value is the number of decimals plus one: 1 for whole numbers, 2 for one decimal,
    // 3 for two. The last argument is the same 2 that Accuracy() returns when there is no
    // calculation.
    AddAccuracyMenu(QStringLiteral("値の精度(&A)"),
                    {{QStringLiteral("整数(&N)"), 1},
                     {QStringLiteral("小数点以下を1桁とする(&1)"), 2},
                     {QStringLiteral("小数点以下を2桁とする(&2)"), 3}},
                    2);
    for (TAdvStringGrid* grid :
         {SummarySheet, EstimateFromN1ValueTab->Sheet, NValueSheet, SetByTableTab->TableSheet, UserInputTab->UserSheet})
        quarn::advstringgrid::SetStandardLook(grid, font());
    for (TAdvStringGrid* grid :
         {SummarySheet, CalcByTriaxialCompressionTab->Sheet, CalcByShearTestTab->Sheet, EstimateFromN1ValueTab->Sheet,
          NValueSheet, SetByTableTab->TableSheet, UserInputTab->UserSheet})
        BindGrid(grid);
    // The filter sees mouse and key events before the tab bar handles them, so userPageChange_ is
    // already set when the press switches the page.
    Pages->tabBar()->installEventFilter(this);
}

TShearResistanceAngleDialog::~TShearResistanceAngleDialog()
{
    // Done in this destructor while the members of this class still exist; the callbacks built in
    // the constructor reach them through this.
    ReleaseControls();
}

bool TShearResistanceAngleDialog::Show(QObject* owner, calc::TBasicCalc* sheet)
{
    // Show, Notify and Instance hand over to TSlot, so which window is open is settled there and
    // not in this class.
    return TSlot::Show(owner, sheet);
}

void TShearResistanceAngleDialog::Notify(const QString& text)
{
    TSlot::Notify(text);
}

TShearResistanceAngleDialog* TShearResistanceAngleDialog::Instance()
{
    return TSlot::Instance();
}

// Marks the time between press and release on the tab bar, so that ShowN1ValuePage can tell a page
// opened by the user from a refresh by the program. The event is still passed on to the frame, so
// nothing is swallowed here.
bool TShearResistanceAngleDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Pages->tabBar()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            userPageChange_ = true;
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
            userPageChange_ = false;
            break;
        default:
            break;
        }
    }
    return TCalcWindowFrame::eventFilter(watched, event);
}

calc::TShearResistanceAngleCalc* TShearResistanceAngleDialog::GetTypedCalc() const
{
    // GetCalc() is asked first, so typed_ is not used for a typed calculation while the window has
    // none. GetTypedObject keeps the same rule, and callers must be ready for null from both.
    return GetCalc() ? typed_->GetTypedCalc() : nullptr;
}

calc::TShearResistanceAngleCalcObject* TShearResistanceAngleDialog::GetTypedObject() const
{
    return GetCalc() ? typed_->GetTypedObject() : nullptr;
}

void TShearResistanceAngleDialog::SetUtilCalc(calc::TBasicCalc* sheet)
{
    // The column lookup is handed along as a function, because the indices in dataCols_ belong to
    // one calculation and have to be found again for the next.
    typed_->SetCalc(sheet, [this] { FindMethodColumns(); });
}

int32_t TShearResistanceAngleDialog::Accuracy() const
{
    calc::TShearResistanceAngleCalc* sheet = GetTypedCalc();
    // Without a calculation the answer is 2, which means one decimal in the accuracy menu.
    return sheet ? static_cast<int32_t>(sheet->GetAccuracy()) : 2;
}

int32_t TShearResistanceAngleDialog::GetAccuracyValue() const
{
    return Accuracy();
}

void TShearResistanceAngleDialog::SetAccuracyValue(int32_t value)
{
    if (calc::TShearResistanceAngleCalc* sheet = GetTypedCalc())
        sheet->SetAccuracy(static_cast<quarn::ecAccuracy>(value));
}

void TShearResistanceAngleDialog::FindMethodColumns()
{
    // These texts are the keys of the lookup and not only labels. Their order must match
    // colTriaxial to colTable, so that entry m of dataCols_ and entry m of summaryCols_ mean the
    // same method: entry 2 is corrected N in both.
    const QStringList names{QStringLiteral("三軸圧縮試験より"), QStringLiteral("せん断試験より"),
                            QStringLiteral("補正N値より"), QStringLiteral("代表N値より"), QStringLiteral("一般値より")};
    for (int m = 0; m < 5; ++m)
        dataCols_[m] = typed_->FindColumnIndex(names[m]);
    // The sixth method, direct input, has no place in dataCols_; the util keeps its column indices
    // itself.
    typed_->SetColumnIndices(QStringLiteral("直接指定・参照値"), kCaption);
}

QStringList TShearResistanceAngleDialog::SelectionChoices() const
{
    // Returns a copy, which holds the names from the last time the summary header was built.
    return *methodNames_;
}
// --- summary ----------------------------------------------------------------

void TShearResistanceAngleDialog::BuildSummaryHeader()
{
    *typeNames_ = QStringList{QStringLiteral("粘性土"),
                              QStringLiteral("砂質土"),
                              QStringLiteral("礫質土"),
                              QStringLiteral("岩盤"),
                              QStringLiteral("砂岩・れき岩・深成岩類"),
                              QStringLiteral("安山岩"),
                              QStringLiteral("泥岩・凝灰岩・凝灰角礫岩")};
    // These four heads are always there, and the soil type stands at index 3. The summary
    // callbacks test for that number, so a head added before it would shift their meaning.
    QStringList heads{QString(), QStringLiteral("層名"), QStringLiteral("記号"), QStringLiteral("土質・岩種")};
    // Clearing to -1 first keeps a method that has been switched off from leaving its old column
    // number behind.
    std::fill(std::begin(summaryCols_), std::end(summaryCols_), -1);
    int first = -1;
    int adopted = -1;
    // Cleared in place and not replaced, since the drop-down editor uses this same list. Without
    // an object it stays empty.
    methodNames_->clear();
    if (calc::TShearResistanceAngleCalcObject* object = GetTypedObject()) {
        std::vector<int> lines;
        object->BuildMethodGrid(*methodNames_, heads, lines, first, adopted);
        // The limit of 9 is the number of names in the column enum. A shorter list leaves the rest
        // at -1: with six lines, entries 6 to 8 stay unset and the selection and comment columns
        // get no editor.
        for (size_t i = 0; i < lines.size() && i < 9; ++i)
            summaryCols_[i] = lines[i];
    }
    // Two heading rows and one body row give three rows. This is also how the sheet stays when
    // there is no object to show.
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + 1);
    TCalcFormUtilBase::MakeMethodHeader(SummarySheet, heads, first, adopted,
                                        GetShearAngleTerm() + QStringLiteral("(度)"));
}

void TShearResistanceAngleDialog::ShowSummaryPage()
{
    // The header comes first because it sets summaryCols_ and the method names, and the rows
    // written below depend on both.
    BuildSummaryHeader();
    calc::TShearResistanceAngleCalcObject* object = GetTypedObject();
    if (!object)
        return;
    // At least one body row is kept, so an object without data gives 3 rows, the last one blank,
    // and one with five layers gives 7.
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + std::max(object->GetDataCount(), 1));
    for (int i = 0; i < object->GetDataCount(); ++i)
        WriteSummaryRow(i, SummarySheet->FixedRows() + i);
    SummarySheet->AutoSizeColumns(true, 4);
}

TShearResistanceAngleDialog::TRows TShearResistanceAngleDialog::Rows() const
{
    // Gathers what the row functions need, anew for each operation, so they work with the current
    // object and columns. The pointers in it own nothing, so the bundle should not be kept after
    // the operation or across a rebuild of the header.
    TRows rows;
    rows.sheet = SummarySheet;
    rows.typed = typed_;
    rows.object = GetTypedObject();
    rows.summaryCols = summaryCols_;
    rows.dataCols = dataCols_;
    rows.methodNames = methodNames_.get();
    // The shown type is the one in effect for the row, while its own type can be by_layer. The two
    // are passed separately because only the second tells whether the row has departed from its
    // layer.
    rows.shownType = [](const calc::TShearResistanceAngleCalcData& row) { return row.GetRockSoilType(); };
    rows.ownType = [](const calc::TShearResistanceAngleCalcData& row) { return row.GetOwnRockSoilType(); };
    return rows;
}

void TShearResistanceAngleDialog::WriteSummaryRow(int index, int g)
{
    Rows().Write(index, g);
}

void TShearResistanceAngleDialog::RefreshOtherRows(int gridRow)
{
    Rows().RefreshOthers(gridRow);
}

void TShearResistanceAngleDialog::RefreshSummaryRows()
{
    // -1 is no grid row, so no row is named as the one already up to date.
    RefreshOtherRows(-1);
}

void TShearResistanceAngleDialog::SummaryComboChange(int col, int row, int itemIndex, const QString& text)
{
    const TRows rows = Rows();
    // A false result ends the handling here, so a pick that changed nothing does not mark the
    // document.
    if (!rows.ComboChange(col, row, itemIndex, text))
        return;
    MarkDocumentModified();
    // The edited row is written first and the others after it. The data index is the grid row less
    // the two heading rows, so grid row 4 is data row 2.
    rows.Write(row - SummarySheet->FixedRows(), row);
    rows.RefreshOthers(row);
    // Picking a type can give the row a type of its own or take it away, so the reset action is
    // judged again without waiting for another cell to be selected.
    spmResetToLayer->setVisible(col == 3 && rows.HasOwnType(row));
}

void TShearResistanceAngleDialog::SummaryCellValidate(int col, int row, QString& value, bool&)
{
    // The text is passed by reference, so CellValidate can change what the cell will hold. The
    // flag for validity is left as it came in.
    if (Rows().CellValidate(col, row, value))
        MarkDocumentModified();
}

void TShearResistanceAngleDialog::spmResetToLayerClick()
{
    // Works on the grid's current row, the same one OnSelectCell judged when it made the action
    // visible.
    const int g = SummarySheet->Row();
    const TRows rows = Rows();
    if (rows.ResetToLayer(g)) {
        MarkDocumentModified();
        rows.Write(g - SummarySheet->FixedRows(), g);
        rows.RefreshOthers(g);
    }
    // Hidden whether or not the reset took effect; selecting a soil type cell again decides anew.
    spmResetToLayer->setVisible(false);
}

// --- representative N -------------------------------------------------------

void TShearResistanceAngleDialog::ShowNValuePage()
{
    calc::TShearResistanceAngleCalcObject* object = GetTypedObject();
    if (!object)
        return;
    FindMethodColumns();
    const QStringList heads{QString(),
                            QStringLiteral("層名"),
                            QStringLiteral("記号"),
                            QStringLiteral("土質・岩種"),
                            QStringLiteral("代表N値"),
                            kCaption,
                            QStringLiteral("備考")};
    NValueSheet->SetColCount(static_cast<int>(heads.size()));
    for (int c = 0; c < heads.size(); ++c)
        NValueSheet->SetCells(c, 0, heads[c]);
    // The sheet is cut down to its heading before it grows again, so the rows of an earlier fill
    // are dropped first.
    NValueSheet->SetRowCount(1);
    // Without a calculation of representative N there is nothing to show, so the sheet ends as the
    // heading and one blank line.
    if (!calc::FindRepresentiveNValueCalc(GetCalcManager(GetDefaultDataManager()), 1)) {
        NValueSheet->SetRowCount(2);
        return;
    }
    NValueSheet->SetRowCount(1 + std::max(object->GetDataCount(), 1));
    for (int i = 0; i < object->GetDataCount(); ++i) {
        calc::TShearResistanceAngleCalcData* row = object->GetRow(i);
        if (!row)
            continue;
        const int g = 1 + i;
        TLayer* layer = row->GetLayer();
        NValueSheet->SetCells(1, g, row->GetLayerName());
        NValueSheet->SetCells(2, g, layer ? layer->GetSymbol() : QString());
        NValueSheet->SetCells(3, g, RockSoilTypeDisplayName(row->GetRockSoilType()));
        if (auto* column = ColumnOfRow<S::TByNValueColumn>(row)) {
            NValueSheet->SetCells(4, g, calc::SourceCellText(1, row, column->GetNValueText()));
            NValueSheet->SetCells(5, g, column->GetValueText());
            NValueSheet->SetCells(6, g, column->GetComment());
        }
    }
    NValueSheet->AutoSizeColumns(true, 4);
}

// Accepts changes to the remark alone and refuses the other columns. The remark goes into the
// row's representative N column, so a line without such a column refuses it too.
void TShearResistanceAngleDialog::NValueSheetCellValidate(int col, int row, QString& value, bool& valid)
{
    calc::TShearResistanceAngleCalcObject* object = GetTypedObject();
    calc::TShearResistanceAngleCalcData* data = object ? object->GetRow(row - NValueSheet->FixedRows()) : nullptr;
    // A null row is allowed here and gives a null column, so a missing object, row or column all
    // end in the same test below.
    auto* column = ColumnOfRow<S::TByNValueColumn>(data);
    if (col != 6) {
        valid = false;
        return;
    }
    if (!column) {
        valid = false;
        // The typed text is emptied as well as refused, so a line with no column to store it does
        // not keep a remark.
        value.clear();
        return;
    }
    // The trimmed text goes back through the reference, so the cell holds exactly what is stored.
    // Comparing after the trim means that adding a blank to the end of a remark does not mark the
    // document.
    value = value.trimmed();
    if (column->GetComment() != value) {
        column->SetComment(value);
        MarkDocumentModified();
    }
}

// --- corrected N ------------------------------------------------------------

void TShearResistanceAngleDialog::ShowN1ValuePage()
{
    calc::TShearResistanceAngleCalcObject* object = GetTypedObject();
    if (!object)
        return;
    const auto method = object->GetN1ValueCalcMethod();
    const bool railway =
        method == S::ecN1ValueCalcMethod::railroad_soil || method == S::ecN1ValueCalcMethod::railroad_base;
    // Column 4 is the corrected N in n1Heads. Under the two railway methods it is headed as the
    // upper limit for earthquakes, so the head is set again at each showing to follow a change of
    // method.
    EstimateFromN1ValueTab->SetHead(4, railway ? QStringLiteral("地震時の上限値") : QStringLiteral("補正N値"));
    // Asked by itself only when the user opens the page: a refresh after the
    // dialog closed (activation, a notice) must not ask again.
    if (userPageChange_ && object->GetOverburdenStressIds().GetCount() == 0) {
        // Cleared before the dialog opens, because the release of the mouse button may go to the
        // dialog and not to the tab bar. The flag would then stay set, and the next refresh would
        // count as the user's and ask again.
        userPageChange_ = false;
        SetupOverburdenStressReferenceButtonClick();
        // The dialog runs its own event loop, during which the current object can change, so it is
        // fetched again before use.
        object = GetTypedObject();
        if (!object)
            return;
    }
    EstimateFromN1ValueTab->Refresh();
}

// Lets the user choose an overburden stress sheet for each site and stores the choice as
// references in the current object. The stress calculation and its object for this group are
// created if they do not exist yet, since the list is built from them. After OK the references are
// rebuilt, bound to the rows and used for a new calculation, in that order.
void TShearResistanceAngleDialog::SetupOverburdenStressReferenceButtonClick()
{
    calc::TShearResistanceAngleCalcObject* object = GetTypedObject();
    TCalcManager* registry = GetCalcManager(GetDefaultDataManager());
    if (!object || !registry)
        return;
    const int32_t groupId = object->GetGroupId();
    // Kind 101 is the overburden stress calculation; its objects are cast to
    // TOverburdenStressCalcObject below. ReferredSheetsMissing looks it up by the same number.
    calc::TBasicCalc* stressSheet = registry->FindByKind(101);
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    std::shared_ptr<organize::TBasicTest> spt = tests ? tests->GetTestByCode(QStringLiteral("A1219")) : nullptr;
    // The sites come from this test, so without it there is nothing to offer. Leaving here also
    // means that no stress calculation is created in vain.
    if (!spt)
        return;
    if (!stressSheet) {
        stressSheet = registry->GetOrCreate(101);
        // The list of calculation sheets is asked to refresh because GetOrCreate may have just
        // added one.
        quarn::platform::RequestCalcSheetListRefresh();
        if (!stressSheet)
            return;
    }
    auto* stress = dynamic_cast<calc::TOverburdenStressCalcObject*>(stressSheet->FindObjectByGroup(groupId));
    if (!stress) {
        auto made = std::make_shared<calc::TOverburdenStressCalcObject>(stressSheet);
        // The group is set before the rows are rebuilt and calculated, because a fresh object does
        // not yet know which group it stands for. It is added to the sheet after that, already
        // filled.
        made->SetGroup(groupId);
        made->RebuildDatas();
        made->Recalculate();
        stressSheet->AddObject(made);
        // Looked up again by group instead of taking the pointer just made, which also confirms
        // that the sheet now really has an object for the group.
        stress = dynamic_cast<calc::TOverburdenStressCalcObject*>(stressSheet->FindObjectByGroup(groupId));
        if (!stress)
            return;
    }

    // One entry per run of SPT rows of a site, in row order.
    const TReferenceIds& referred = object->GetOverburdenStressIds();
    // Collects the sites that already have a referred sheet. References whose sheet can no longer
    // be found are passed over.
    std::set<int32_t> referredSites;
    for (int i = 0; i < referred.GetCount(); ++i)
        if (auto* row = dynamic_cast<calc::TOverburdenStressCalcData*>(stress->FindDataById(referred.GetIdAt(i))))
            referredSites.insert(row->GetSiteId());
    std::vector<int> indices;
    spt->GetDataIndicesOfGroup(groupId, true, indices);
    std::vector<TSiteDataChoice> entries;
    int32_t previous = quarn::NoValueInt;
    for (int index : indices) {
        organize::TBasicData* data = spt->GetData(index);
        TSite* site = data ? data->GetSite() : nullptr;
        // Only neighbouring rows are compared: rows of sites A, A, B, A give three entries, A, B
        // and A. A row without a site is skipped without ending a run, so A, none, A gives one
        // entry.
        if (!site || site->GetId() == previous)
            continue;
        previous = site->GetId();
        TSiteDataChoice entry;
        entry.siteId = site->GetId();
        entry.siteName = site->GetName();
        for (int r = 0; r < stress->GetDataCount(); ++r) {
            calc::TOverburdenStressCalcData* sheet = stress->GetRow(r);
            if (!sheet || sheet->GetSiteId() != entry.siteId)
                continue;
            // Ids and names are added in pairs, so a position picked in the list leads to the
            // right id.
            entry.choiceIds.push_back(sheet->GetId());
            entry.choiceTexts->append(sheet->GetPosName());
            // The first sheet that qualifies stays the proposal. Later ones are still listed,
            // since the id and name were added before this test.
            if (entry.selectedIndex >= 0)
                continue;
            // With no references yet, a sheet is proposed if it starts at depth 0 and carries no
            // stress, soil weight or soil height on top. An unset depth does not count as 0,
            // although the other three may be unset.
            const bool clean = referred.GetCount() == 0 && sheet->GetTopDepth().IsNoValue() == false &&
                               sheet->GetTopDepth().GetRawValue() == 0 && IsZeroOrUnset(sheet->GetTopStress()) &&
                               IsZeroOrUnset(sheet->GetTopSoilWeight()) && IsZeroOrUnset(sheet->GetTopSoilHeight());
            if (clean || referredSites.count(entry.siteId))
                entry.selectedIndex = static_cast<int32_t>(entry.choiceIds.size()) - 1;
        }
        // The item for a new sheet has no id and must remain last, because it is recognised
        // further down by its position.
        entry.choiceIds.push_back(quarn::NoValueInt);
        entry.choiceTexts->append(QStringLiteral("新規作成"));
        // With no proposal the new sheet is preselected: after two existing sheets at 0 and 1 this
        // gives index 2, and a site without sheets gets index 0.
        if (entry.selectedIndex < 0)
            entry.selectedIndex = static_cast<int32_t>(entry.choiceIds.size()) - 1;
        entries.push_back(std::move(entry));
    }
    // Up to here the references have not been touched, so Cancel or an empty list leaves the
    // object's choice as it was.
    if (!ShowSelectSiteDataDialog(this, QStringLiteral("上載圧計算表"), entries))
        return;
    object = GetTypedObject();
    if (!object)
        return;

    TReferenceIds& ids = object->GetOverburdenStressIds();
    // The reference leads into the object itself, so the old choice is gone from here on and the
    // loop builds the new one in the order of the entries.
    ids.Clear();
    for (const TSiteDataChoice& entry : entries) {
        // An entry left without a choice gets no sheet.
        if (entry.selectedIndex < 0 || entry.selectedIndex >= static_cast<int32_t>(entry.choiceIds.size()))
            continue;
        int32_t id = entry.choiceIds[static_cast<size_t>(entry.selectedIndex)];
        // With the ids 12, 15 and none, position 1 gives the sheet 15, and position 2, the last,
        // has one created for the site.
        if (entry.selectedIndex == static_cast<int32_t>(entry.choiceIds.size()) - 1) {
            id = stress->BuildLayersFromSite(entry.siteId);
            if (quarn::IsNoValue(id)) {
                quarn::platform::messageService().showMessage(QStringLiteral("上載圧計算表の新規作成に失敗しました"));
                // A sheet that could not be made costs only its own site; the entries after it are
                // still handled.
                continue;
            }
        }
        ids.Add(id);
    }
    // Every row receives the new references before Recalculate, so the results are worked out from
    // the sheets just chosen.
    for (int i = 0; i < object->GetDataCount(); ++i)
        if (calc::TShearResistanceAngleCalcData* row = object->GetRow(i))
            row->BindOverburdenStress(ids);
    object->Recalculate();
    MarkDocumentModified();
    RefreshNotices();
    // Sheets that cannot be calculated stay referred to. The user is told what they lack and can
    // complete them without choosing again.
    const QStringList missing = ReferredSheetsMissing();
    if (!missing.isEmpty())
        quarn::platform::messageService().showMessage(
            QStringLiteral("計算できない上載圧計算表があります。上載圧を設定してください") + u'\n' +
            missing.join(u'\n'));
    // The page is refreshed directly and not through ShowN1ValuePage, which is the method that can
    // open this dialog. If another page is showing, the fill function does the work when this one
    // is opened.
    if (ActivePage() == EstimateFromN1ValueTab)
        EstimateFromN1ValueTab->Refresh();
}

bool TShearResistanceAngleDialog::AreReferredSheetsCalculable() const
{
    // This is also true when nothing is referred to, because an empty choice has no missing
    // sheets.
    return ReferredSheetsMissing().isEmpty();
}

// Lists what keeps the referred stress sheets from being calculated, one text per problem. An
// empty list means that no problem was found or that no sheet, or no object, is set. The panel,
// the message after a choice and AreReferredSheetsCalculable all draw on it.
QStringList TShearResistanceAngleDialog::ReferredSheetsMissing() const
{
    calc::TShearResistanceAngleCalcObject* object = GetTypedObject();
    if (!object)
        return {};
    const TReferenceIds& ids = object->GetOverburdenStressIds();
    if (ids.GetCount() == 0)
        return {};
    TCalcManager* registry = GetCalcManager(GetDefaultDataManager());
    calc::TBasicCalc* stressSheet = registry ? registry->FindByKind(101) : nullptr;
    auto* stress =
        stressSheet
            ? dynamic_cast<calc::TOverburdenStressCalcObject*>(stressSheet->FindObjectByGroup(object->GetGroupId()))
            : nullptr;
    // If the group has no stress object, no single sheet can be examined, so one text stands for
    // all of them.
    if (!stress)
        return {QStringLiteral("この土層グループの上載圧計算表がありません")};
    QStringList missing;
    int gone = 0;
    for (int i = 0; i < ids.GetCount(); ++i) {
        auto* sheet = dynamic_cast<calc::TOverburdenStressCalcData*>(stress->FindDataById(ids.GetIdAt(i)));
        // A sheet that is not found cannot be calculated either.
        if (!sheet)
            ++gone;
        else if (const QString text = sheet->MissingText(); !text.isEmpty() && !missing.contains(text))
            missing.append(text);
    }
    if (gone > 0)
        missing.append(QStringLiteral("指定した上載圧計算表のうち %1 件がなくなっています").arg(gone));
    return missing;
}

void TShearResistanceAngleDialog::RefreshNotices()
{
    // Set once at the choice, the panel stayed after the sheet had become
    // calculable (a weight given to its layer) or went bad later: it follows
    // the sheets at every refresh instead.
    const QStringList missing = ReferredSheetsMissing();
    // The panel names what is missing where, so that the user need not
    // search every location for the layer without a weight.
    if (!missing.isEmpty())
        NoAvailableOverburdenStressSheetMsgPanel->setText(
            QStringLiteral("上載圧計算表が正しくセットされていません。上載圧シートを開いて再設定してください") + u'\n' +
            missing.join(u'\n'));
    // With nothing missing the panel keeps its last text but is hidden; the text is set anew
    // before it is shown again.
    NoAvailableOverburdenStressSheetMsgPanel->setVisible(!missing.isEmpty());
}

// --- settings ---------------------------------------------------------------

void TShearResistanceAngleDialog::BuildSettings()
{
    const auto modified = [this] { SettingsModified(); };
    // Boxes are inserted before the last item of the layout, which keeps that item at the end and
    // the boxes in the order of creation. With one item present the first box goes to index 0, the
    // next to index 1. SetupLayout must not be empty here, or the index would be -1.
    const auto group = [this](const QString& caption, const QString& name) {
        auto* box = new QGroupBox(caption);
        box->setObjectName(name);
        SetupLayout->insertWidget(SetupLayout->count() - 1, box);
        return new QVBoxLayout(box);
    };
    QVBoxLayout* triaxial = group(QStringLiteral("三軸圧縮試験より計算"), QStringLiteral("TriaxialCompressionGroup"));
    CalcByTriaxialCompressionCheck = AddCheck(triaxial, QStringLiteral("三軸圧縮試験結果より計算する"),
                                              QStringLiteral("CalcByTriaxialCompressionCheck"));
    triaxial->addWidget(new QLabel(QStringLiteral("全応力・正規圧密の\r\nせん断抵抗角(Φ)を用います")));

    QVBoxLayout* shear = group(QStringLiteral("一面せん断試験より計算"), QStringLiteral("ShearGroup"));
    // The layout was created on the group box, so its parent widget is that box.
    ShearGroup = shear->parentWidget();
    CalcByShearTestCheck =
        AddCheck(shear, QStringLiteral("一面せん断試験結果より計算する"), QStringLiteral("CalcByShearTestCheck"));
    // The group is disabled and hidden but still takes part in ShowSettings and ApplySettings. A
    // setting for this method in the object is thus carried through and not lost when other
    // settings are applied.
    CalcByShearTestCheck->setEnabled(false);
    ShearGroup->setEnabled(false);
    ShearGroup->hide();

    QVBoxLayout* n1 = group(QStringLiteral("N値より有効上載圧を加味して推定"), QStringLiteral("N1ValueGroup"));
    EstimateFromN1ValueCheck =
        AddCheck(n1, QStringLiteral("N値を基に有効上載圧を加味して推定"), QStringLiteral("EstimateFromN1ValueCheck"));
    // Each set of radio buttons has its own group, so the sets do not disturb one another. The
    // groups are exclusive by default, which is why ShowSettings only checks one button and need
    // not clear the others.
    auto* n1Radios = new QButtonGroup(this);
    ConstructionRadio =
        AddRadio(n1, n1Radios, QStringLiteral("建設構造物設計指針"), QStringLiteral("ConstructionRadio"));
    RoadEarthworkWallRadio =
        AddRadio(n1, n1Radios, QStringLiteral("道路土工 擁壁工指針"), QStringLiteral("RoadEarthworkWallRadio"));
    RoadBridgeUnderRadio = AddRadio(n1, n1Radios, QStringLiteral("道路橋示方書・同解説 IV 下部構造編"),
                                    QStringLiteral("RoadBridgeUnderRadio"));
    RailroadSoilRadio = AddRadio(n1, n1Radios, QStringLiteral("鉄道構造物等設計標準・同解説 土構造物"),
                                 QStringLiteral("RailroadSoilRadio"));
    RailroadBaseRadio = AddRadio(n1, n1Radios, QStringLiteral("鉄道構造物等設計標準・同解説 基礎構造物"),
                                 QStringLiteral("RailroadBaseRadio"));
    SetupOverburdenStressReferenceButton = new QPushButton(QStringLiteral("上載圧計算表の指定"));
    SetupOverburdenStressReferenceButton->setObjectName(QStringLiteral("SetupOverburdenStressReferenceButton"));
    n1->addWidget(SetupOverburdenStressReferenceButton);
    connect(SetupOverburdenStressReferenceButton, &QPushButton::clicked, this,
            Guarded([this] { SetupOverburdenStressReferenceButtonClick(); }));
    n1->addWidget(
        new QLabel(QStringLiteral("鉄道構造物等設計標準・同解説を用いて\r\n地震時の検討のために上限を設定する場合は、"
                                  "\r\n左の「計算結果の上限を指定する」にチェックします。")));

    QVBoxLayout* nValue = group(QStringLiteral("代表N値による推定"), QStringLiteral("NValueGroup"));
    EstimateFromNValueCheck =
        AddCheck(nValue, QStringLiteral("代表N値を基に推定する"), QStringLiteral("EstimateFromNValueCheck"));
    auto* nRadios = new QButtonGroup(this);
    // For N = 20 this formula gives 27 + 6 = 33 degrees, while the one of OsakiRadio gives 20 + 15
    // = 35.
    PeckRadio = AddRadio(nValue, nRadios, QStringLiteral("Φ=27+0.3N (Peck)"), QStringLiteral("PeckRadio"));
    OldStandardRadio = AddRadio(nValue, nRadios, QStringLiteral("Φ = √15N + 15 (旧建築構造設計基準、旧道路橋～1996)"),
                                QStringLiteral("OldStandardRadio"));
    OsakiRadio = AddRadio(nValue, nRadios, QStringLiteral("Φ = √20N + 15 (大崎、建築基礎構造設計指針)"),
                          QStringLiteral("OsakiRadio"));
    UserRadio = AddRadio(nValue, nRadios, QStringLiteral("計算式"), QStringLiteral("UserRadio"));
    // The text is an example until ShowSettings loads the object's own expression. For N = 20 it
    // gives sqrt(400) + 15 = 35, the same as the formula of OsakiRadio.
    UserExpressionEdit = new QLineEdit(QStringLiteral("sqrt( 20*$N値 ) + 15"));
    UserExpressionEdit->setObjectName(QStringLiteral("UserExpressionEdit"));
    nValue->addWidget(UserExpressionEdit);
    ExpressionMsgLabel = new QLabel;
    ExpressionMsgLabel->setObjectName(QStringLiteral("ExpressionMsgLabel"));
    nValue->addWidget(ExpressionMsgLabel);
    RockCalcCheck =
        AddCheck(nValue, QStringLiteral("岩盤を下式で推定する(出展は以下の2箇所)"), QStringLiteral("RockCalcCheck"));
    nValue->addWidget(new QLabel(QStringLiteral("NEXCO 設計要領 第二集 橋梁建設編 表4-2-4")));
    nValue->addWidget(new QLabel(QStringLiteral("鉄道構造物等設計標準・同解説 基礎構造物 付属表 11.1 ")));
    nValue->addWidget(new QLabel(QStringLiteral("砂岩・れき岩・深成岩類: Φ = 5.10lnN + 29.3")));
    nValue->addWidget(new QLabel(QStringLiteral("安山岩: Φ = 6.82lnN + 21.5")));
    nValue->addWidget(new QLabel(QStringLiteral("泥岩・凝灰岩・凝灰角礫岩: Φ = 0.888lnN + 19.3")));

    QVBoxLayout* tableBox = group(QStringLiteral("土質を基に一般値を設定"), QStringLiteral("TableGroup"));
    SetByTableCheck = AddCheck(tableBox, QStringLiteral("土質を基に一般値を設定"), QStringLiteral("SetByTableCheck"));
    tableBox->addWidget(new QLabel(QStringLiteral("いずれを選択しても、結果は同一です")));
    auto* tableRadios = new QButtonGroup(this);
    RoadEarthworkEmbankBRadio =
        AddRadio(tableBox, tableRadios, QStringLiteral("道路土工 盛土工指針 解表4-2-4を参考にする"),
                 QStringLiteral("RoadEarthworkEmbankBRadio"));
    Nexco1EarthworkRadio =
        AddRadio(tableBox, tableRadios, QStringLiteral("NEXCO 設計要領 第一集 土工 表1-13を参考にする"),
                 QStringLiteral("Nexco1EarthworkRadio"));
    GroundMaterialRadio =
        AddRadio(tableBox, tableRadios, QStringLiteral("地盤材料試験の方法と解説1/2,P.85を参考にする"),
                 QStringLiteral("GroundMaterialRadio"));

    QVBoxLayout* user = group(QStringLiteral("直接指定・参照"), QStringLiteral("UserInputGroup"));
    // A check box in spite of its name: the methods can be combined, so this one is switched
    // independently like the other five.
    UserInputRadio = AddCheck(user, QStringLiteral("値を直接あるいは他の層等の値を参照して設定する"),
                              QStringLiteral("UserInputRadio"));

    QVBoxLayout* limit = group(QStringLiteral("上限の指定"), QStringLiteral("LimitGroup"));
    LimitationCheck = AddCheck(limit, QStringLiteral("計算結果の上限を指定する"), QStringLiteral("LimitationCheck"));
    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(new QLabel(QStringLiteral("上限値")));
    // The starting text is replaced by the object's limit, or by an empty text, as soon as
    // ShowSettings has an object.
    MaxEdit = new QLineEdit(QStringLiteral("45"));
    MaxEdit->setObjectName(QStringLiteral("MaxEdit"));
    maxRow->addWidget(MaxEdit);
    maxRow->addStretch(1);
    limit->addLayout(maxRow);

    QVBoxLayout* target = group(QStringLiteral("検討対象層"), QStringLiteral("TagetGroup"));
    FineIsZeroCheck =
        AddCheck(target, QStringLiteral("粘性土層のせん断抵抗角は0とする"), QStringLiteral("FineIsZeroCheck"));
    target->addWidget(new QLabel(QStringLiteral("※岩盤はN値の推定でNEXCO方式をチェックした場合のみ検討します")));

    // The clicked signal comes from the user's action and not from setChecked, so ShowSettings can
    // fill the controls without marking the settings as changed. With toggled it would mark them.
    for (QCheckBox* box :
         {CalcByTriaxialCompressionCheck, CalcByShearTestCheck, EstimateFromN1ValueCheck, EstimateFromNValueCheck,
          RockCalcCheck, SetByTableCheck, UserInputRadio, LimitationCheck, FineIsZeroCheck})
        connect(box, &QCheckBox::clicked, this, modified);
    for (QRadioButton* radio : {ConstructionRadio, RoadEarthworkWallRadio, RoadBridgeUnderRadio, RailroadSoilRadio,
                                RailroadBaseRadio, PeckRadio, OldStandardRadio, OsakiRadio, UserRadio,
                                RoadEarthworkEmbankBRadio, Nexco1EarthworkRadio, GroundMaterialRadio})
        connect(radio, &QRadioButton::clicked, this, modified);
    // Unlike the signal used for changes below, textChanged is also sent by setText. An expression
    // that ShowSettings loads is therefore checked at once, provided it differs from the text
    // already there.
    connect(UserExpressionEdit, &QLineEdit::textChanged, this, Guarded([this] { UserExpressionEditChange(); }));
    // Leaving an edited text is the change.
    for (QLineEdit* edit : {UserExpressionEdit, MaxEdit})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // The signal also comes when the field is left without an edit, so the modified flag
            // is asked. Resetting it keeps the next departure from reporting the same edit again;
            // setText clears the flag too, so loaded texts do not count.
            if (edit->isModified()) {
                edit->setModified(false);
                SettingsModified();
            }
        });
}

void TShearResistanceAngleDialog::UserExpressionEditChange()
{
    // Cleared first, so an earlier message disappears when the expression becomes valid or when
    // there is no object to check it.
    ExpressionMsgLabel->clear();
    calc::TShearResistanceAngleCalcObject* object = GetTypedObject();
    if (!object)
        return;
    QString message;
    if (!object->CheckCalcExpression(UserExpressionEdit->text().trimmed(), message))
        ExpressionMsgLabel->setText(message);
}

// Copies the object's settings into the controls and brings columns and tabs into line. Without an
// object the controls stay as they are, but the mark for changed settings is still cleared.
void TShearResistanceAngleDialog::ShowSettings()
{
    if (calc::TShearResistanceAngleCalcObject* object = GetTypedObject()) {
        CalcByTriaxialCompressionCheck->setChecked(object->IsTriaxial());
        CalcByShearTestCheck->setChecked(object->IsShearTest());
        EstimateFromN1ValueCheck->setChecked(object->IsN1Value());
        EstimateFromNValueCheck->setChecked(object->IsNValue());
        SetByTableCheck->setChecked(object->IsTable());
        UserInputRadio->setChecked(object->IsUser());
        RockCalcCheck->setChecked(object->IsRockCalc());
        LimitationCheck->setChecked(object->IsLimitation());
        FineIsZeroCheck->setChecked(object->IsFineIsZero());
        switch (object->GetN1ValueCalcMethod()) {
        case S::ecN1ValueCalcMethod::road_earthwork_wall:
            RoadEarthworkWallRadio->setChecked(true);
            break;
        case S::ecN1ValueCalcMethod::road_bridge_under:
            RoadBridgeUnderRadio->setChecked(true);
            break;
        case S::ecN1ValueCalcMethod::railroad_soil:
            RailroadSoilRadio->setChecked(true);
            break;
        case S::ecN1ValueCalcMethod::railroad_base:
            RailroadBaseRadio->setChecked(true);
            break;
        // The default also covers the construction method itself, which ApplySettings likewise
        // takes when none of the other four buttons is checked.
        default:
            ConstructionRadio->setChecked(true);
            break;
        }
        switch (object->GetNValueCalcMethod()) {
        case S::ecNValueCalcMethod::peck:
            PeckRadio->setChecked(true);
            break;
        case S::ecNValueCalcMethod::old_standard:
            OldStandardRadio->setChecked(true);
            break;
        case S::ecNValueCalcMethod::user_define:
            UserRadio->setChecked(true);
            break;
        // OsakiRadio stands for its own method and for a value not listed above, matching the
        // starting value in ApplySettings.
        default:
            OsakiRadio->setChecked(true);
            break;
        }
        switch (object->GetTableMethod()) {
        case calc::by_table::ecCalcMethod::by_road_earthwork_embank_b:
            RoadEarthworkEmbankBRadio->setChecked(true);
            break;
        case calc::by_table::ecCalcMethod::by_nexco_1_earthwork:
            Nexco1EarthworkRadio->setChecked(true);
            break;
        case calc::by_table::ecCalcMethod::by_ground_material_book:
            GroundMaterialRadio->setChecked(true);
            break;
        // This switch has no fallback button, so a value not listed checks none of the three.
        default:
            break;
        }
        const double max = object->GetMax();
        // An unset limit becomes an empty field, which ApplySettings is meant to read back as
        // unset through its fallback value.
        MaxEdit->setText(quarn::IsNoValueDouble(max) ? QString() : quarn::FormatFloatDecimalsDot(max, -1, true));
        UserExpressionEdit->setText(object->GetCalcExpression());
    }
    // Called after the controls are filled, since only now do they agree with the object. The tabs
    // follow because the set of methods in use may be a different one.
    SettingsNotModified();
    FindMethodColumns();
    UpdateMethodTabs();
}

// Writes the controls into the object, marks the document if a setting really changed, and shows
// the result again. The choices of the radio buttons are worked out before the first setter runs.
void TShearResistanceAngleDialog::ApplySettings()
{
    calc::TShearResistanceAngleCalcObject* object = GetTypedObject();
    if (!object) {
        SettingsNotModified();
        return;
    }
    // The starting value holds when none of the four buttons below is checked, so
    // ConstructionRadio need not be asked.
    auto n1Method = S::ecN1ValueCalcMethod::construction;
    if (RoadEarthworkWallRadio->isChecked())
        n1Method = S::ecN1ValueCalcMethod::road_earthwork_wall;
    else if (RoadBridgeUnderRadio->isChecked())
        n1Method = S::ecN1ValueCalcMethod::road_bridge_under;
    else if (RailroadSoilRadio->isChecked())
        n1Method = S::ecN1ValueCalcMethod::railroad_soil;
    else if (RailroadBaseRadio->isChecked())
        n1Method = S::ecN1ValueCalcMethod::railroad_base;
    auto nMethod = S::ecNValueCalcMethod::osaki;
    if (PeckRadio->isChecked())
        nMethod = S::ecNValueCalcMethod::peck;
    else if (OldStandardRadio->isChecked())
        nMethod = S::ecNValueCalcMethod::old_standard;
    else if (UserRadio->isChecked())
        nMethod = S::ecNValueCalcMethod::user_define;
    // Starts from the object's present method and not from a fixed one, so it is kept when none of
    // the table buttons is checked.
    auto tableMethod = object->GetTableMethod();
    if (RoadEarthworkEmbankBRadio->isChecked())
        tableMethod = calc::by_table::ecCalcMethod::by_road_earthwork_embank_b;
    else if (Nexco1EarthworkRadio->isChecked())
        tableMethod = calc::by_table::ecCalcMethod::by_nexco_1_earthwork;
    else if (GroundMaterialRadio->isChecked())
        tableMethod = calc::by_table::ecCalcMethod::by_ground_material_book;

    // Turns the settings into texts that can be compared in one step. The function reads the
    // object anew at each call. A setting added to this dialog has to be added here too, or
    // changing it alone would not mark the document. Seventeen digits are enough to tell any two
    // different doubles apart, so even a small change of the limit is noticed.
    const auto snapshot = [object] {
        return QStringList{QString::number(object->IsFineIsZero()),
                           QString::number(object->IsLimitation()),
                           QString::number(object->GetMax(), 'g', 17),
                           QString::number(static_cast<int>(object->GetN1ValueCalcMethod())),
                           QString::number(static_cast<int>(object->GetNValueCalcMethod())),
                           QString::number(static_cast<int>(object->GetTableMethod())),
                           object->GetCalcExpression(),
                           QString::number(object->IsRockCalc()),
                           QString::number(object->IsTriaxial()),
                           QString::number(object->IsShearTest()),
                           QString::number(object->IsN1Value()),
                           QString::number(object->IsNValue()),
                           QString::number(object->IsTable()),
                           QString::number(object->IsUser())};
    };
    // Must be taken before the first setter, or the comparison at the end would miss what was
    // already changed.
    const QStringList before = snapshot();
    object->SetFineIsZero(FineIsZeroCheck->isChecked());
    object->SetLimitation(LimitationCheck->isChecked());
    const double max = quarn::TextToFloat(MaxEdit->text(), quarn::NoValueDouble);
    // A text that is not a number gives the fallback "no value", and an infinite or NaN result is
    // turned into the same, so the stored limit is either finite or the marker for unset.
    object->SetMax(std::isfinite(max) ? max : quarn::NoValueDouble);
    object->SetN1ValueCalcMethod(n1Method);
    object->SetNValueCalcMethod(nMethod);
    object->SetTableMethod(tableMethod);
    if (object->GetCalcExpression() != UserExpressionEdit->text())
        object->SetCalcExpression(UserExpressionEdit->text());
    object->SetRockCalc(RockCalcCheck->isChecked());
    // The six switches are passed in one call and by position, in the order triaxial, shear test,
    // corrected N, representative N, table and direct input. Being plain flags, two of them
    // swapped would still compile.
    object->SetMethods(CalcByTriaxialCompressionCheck->isChecked(), CalcByShearTestCheck->isChecked(),
                       EstimateFromN1ValueCheck->isChecked(), EstimateFromNValueCheck->isChecked(),
                       SetByTableCheck->isChecked(), UserInputRadio->isChecked());
    // The comparison looks at what the object now holds and not at the controls, so applying the
    // same settings twice does not mark the document the second time.
    if (snapshot() != before)
        MarkDocumentModified();
    // Loading the settings back shows them as the object stored them, clears the mark for changes
    // and updates the tabs to the methods now in use.
    ShowSettings();
}

void TShearResistanceAngleDialog::ApplySettingsToAll()
{
    // The current object has to take the settings first, because the others copy from it and not
    // from the controls.
    ApplySettings();
    calc::TShearResistanceAngleCalc* sheet = GetTypedCalc();
    calc::TShearResistanceAngleCalcObject* current = GetTypedObject();
    if (!sheet || !current)
        return;
    for (int i = 0; i < sheet->GetObjectCount(); ++i)
        if (calc::TShearResistanceAngleCalcObject* other = sheet->GetShearObject(i); other && other != current)
            other->CopySettingsFrom(*current);
}
