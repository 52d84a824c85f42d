/*
 * Runs the representative N value window: a summary page with a line per layer, an examination
 * page for one layer at a time, and a settings page for limits and the default method. Pages are
 * filled from the rows of the current object, and the edit handlers write straight back to those
 * rows. A typed direct value is the exception: it waits behind typed_, pendingRow_ and delay_
 * until FlushPendingValue stores it, so the methods that rebuild a page flush first. filling_ and
 * fillingSettings_ mark the window's own writes to its controls, which must not count as user
 * input.
 */
#include "windows/calc/Representivenvaluedlg.h"

#include "calc/Calcobject.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivenvaluedata.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Peutil.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Sptdata.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numformat.h"
#include "values/Numtext.h"
#include "windows/calc/Calcformutil.h"
#include "windows/calc/Frequencygraph.h"
#include "windows/calc/Frequencystepsetupdlg.h"
#include "windows/calc/Selectlayergroupdlg.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

using calc::TRepresentiveNValueCalc;
using calc::TRepresentiveNValueCalcData;
using calc::TRepresentiveNValueCalcObject;
using calc::representive_n_value::ecCalcMethod;
using calc::representive_n_value::ecLimit;

namespace {

using TUtil = TCalcFormUtil<TRepresentiveNValueCalc, TRepresentiveNValueCalcObject, TRepresentiveNValueCalcData>;
using TSlot = TCalcWindowSlot<TRepresentiveNValueDialog>;

// Shared by the page title, the single print and the print of all sheets, so the three outputs
// carry the same heading.
const QString kExaminationTitle = QStringLiteral("検討N値一覧表");

// The list's columns as laid out; a text wider than its column (a blow
// count such as "60/250") widens it when a layer is shown.
constexpr int kListWidths[] = {92, 94, 42, 45, 49, 176};
constexpr int kListMargin = 4;

void setListWidths(TAdvStringGrid* g)
{
    // Stops at the shorter of grid and table, so a changed column count cannot read past the
    // widths.
    for (int c = 0; c < g->ColCount() && c < int(std::size(kListWidths)); ++c)
        g->SetColWidths(c, kListWidths[c]);
}

// The no-value test comes before the formatting, so a statistic that could not be computed shows
// as blank and not as the marker number.
QString statText(double value, int decimals)
{
    return quarn::IsNoValueDouble(value) ? QString() : FormatByOption(value, decimals);
}

QString intText(int32_t value)
{
    return quarn::IsNoValue(value) ? QString() : quarn::IntToDisplayText(value);
}

QRadioButton* radio(const QString& name, const QString& text, QWidget* parent)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(name);
    return r;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TRepresentiveNValueDialog::TRepresentiveNValueDialog(QWidget* owner)
    : TCalcWindowFrame(owner, QStringLiteral("代表N値"), QSize(938, 588))
{
    setObjectName(QStringLiteral("TRepresentiveNValueDialog"));
    SetFormUtil(std::make_unique<TUtil>(this));
    closeEditorOnPageChange_ = false;
    BuildSummaryPage();
    BuildExaminationPage();
    FinishPages();
    BuildSettingsPage();
    AddAccuracyMenu(QStringLiteral("値の精度(&A)"),
                    {{QStringLiteral("整数(&N)"), 1},
                     {QStringLiteral("有効桁数を2桁とする(&2)"), 8},
                     {QStringLiteral("小数点以下を1桁とする(&1)"), 2}},
                    8);
    // The items are fetched by position in the list given to AddAccuracyMenu. Reordering that list
    // means reordering these three assignments.
    maNumeric = AccuracyItem(0);
    maDigit2 = AccuracyItem(1);
    maSubDecimal1 = AccuracyItem(2);
    mEdit->addSeparator();
    meFrequencyGraphCopy = mEdit->addAction(QStringLiteral("頻度グラフをコピー(&F)"));
    // Off at the start; the page-change connection below switches it on while the examination page
    // is shown, since the graph belongs to the layer selected there.
    meFrequencyGraphCopy->setEnabled(false);
    connect(meFrequencyGraphCopy, &QAction::triggered, this, Guarded([this] { meFrequencyGraphCopyClick(); }));
    connect(GraphSetupButton, &QPushButton::clicked, this, Guarded([this] { GraphSetupButtonClick(); }));
    // The deformation windows' selection menu has nothing to select here.
    mSelectionMethod->menuAction()->setVisible(false);
    connect(Pages, &QTabWidget::currentChanged, this,
            [this] { meFrequencyGraphCopy->setEnabled(ActivePage() == ExaminationTab); });
    // The callback holds a plain pointer to this window, which is why the destructor cancels the
    // wait before anything else.
    delay_.SetCallback([this](QObject* control) { OnDelayedEvaluation(control); });
}

TRepresentiveNValueDialog::~TRepresentiveNValueDialog()
{
    // A wait that ran out during destruction would call into controls already released. A value
    // still waiting is dropped, not stored.
    delay_.Cancel();
    ReleaseControls();
}

bool TRepresentiveNValueDialog::Show(QObject* owner, calc::TBasicCalc* sheet)
{
    return TSlot::Show(owner, sheet);
}

void TRepresentiveNValueDialog::Notify(const QString& message)
{
    TSlot::Notify(message);
}

TRepresentiveNValueDialog* TRepresentiveNValueDialog::Instance()
{
    return TSlot::Instance();
}

void TRepresentiveNValueDialog::closeEvent(QCloseEvent* event)
{
    // Closing drops a pending wait without applying it.
    delay_.Cancel();
    // With the row reference gone, a later FlushPendingValue finds no row and stores nothing, even
    // though typed_ is still set.
    pendingRow_.reset();
    TCalcWindowFrame::closeEvent(event);
}

void TRepresentiveNValueDialog::SetUtilCalc(calc::TBasicCalc* sheet)
{
    // The unchecked cast relies on the constructor having installed a TUtil; installing another
    // kind of form util would break it.
    static_cast<TUtil*>(FormUtil())->SetCalc(sheet, {});
}

TRepresentiveNValueCalc* TRepresentiveNValueDialog::GetNValueCalc() const
{
    // The cast gives null when there is no sheet or it is of another kind, so callers test the
    // result. GetNValueObject works the same way for the current object.
    return dynamic_cast<TRepresentiveNValueCalc*>(GetCalc());
}

TRepresentiveNValueCalcObject* TRepresentiveNValueDialog::GetNValueObject() const
{
    return dynamic_cast<TRepresentiveNValueCalcObject*>(GetCurrentObject());
}

TRepresentiveNValueCalcData* TRepresentiveNValueDialog::GetLayerData(int index) const
{
    TRepresentiveNValueCalcObject* object = GetNValueObject();
    return object ? object->GetRow(index) : nullptr;
}

TRepresentiveNValueCalcData* TRepresentiveNValueDialog::SelectedRow() const
{
    // The tab index doubles as the row index. ShowLayerTabs keeps the two equal by adding a tab
    // for each row, even one that yields no data.
    return GetLayerData(LayerTabs->currentIndex());
}

int32_t TRepresentiveNValueDialog::GetAccuracyValue() const
{
    TRepresentiveNValueCalc* sheet = GetNValueCalc();
    // Without a sheet the result is 8, the number of the menu's two-digit item.
    return sheet ? static_cast<int32_t>(sheet->GetAccuracy()) : 8;
}

void TRepresentiveNValueDialog::SetAccuracyValue(int32_t value)
{
    if (TRepresentiveNValueCalc* sheet = GetNValueCalc())
        sheet->SetAccuracy(static_cast<quarn::ecAccuracy>(value));
    // Both pages follow the new accuracy, whatever page is shown.
    RefreshSheets();
}

void TRepresentiveNValueDialog::RefreshSheets()
{
    // Without a current object this call returns at once and leaves the tabs as they are, while
    // ShowSummary still rebuilds its header and ends with a blank line.
    ShowLayerTabs();
    ShowSummary();
}

void TRepresentiveNValueDialog::SetOutputMenusVisible(bool visible)
{
    // ShowSettings hides these entries, and ShowSummary and ShowLayerTabs bring them back, so they
    // are offered for the two tables and not for the settings.
    mfSave->setVisible(visible);
    mfPrint->setVisible(visible);
    mfPrintAll->setVisible(visible);
}

// --- summary -------------------------------------------------------------------

void TRepresentiveNValueDialog::BuildSummaryPage()
{
    SummaryTab = new QWidget;
    SummaryTab->setObjectName(QStringLiteral("SummaryTab"));
    SummarySheet = new TAdvStringGrid(SummaryTab);
    SummarySheet->setObjectName(QStringLiteral("SummarySheet"));
    quarn::advstringgrid::SetStandardLook(SummarySheet, font());
    SummarySheet->SetColCount(12);
    // The second header row holds the captions of the six statistics under their common heading.
    // Every conversion between grid line and data row has to subtract these fixed rows.
    SummarySheet->SetFixedRows(2);
    SummarySheet->SetFixedCols(1);
    // The remark column takes the user's typing (the editor types say where).
    SummarySheet->SetEditing(true);
    (new QVBoxLayout(SummaryTab))->addWidget(SummarySheet);
    BindGrid(SummarySheet);
    // The remark cell opens its editor for the user; no other cell has one.
    SummarySheet->SetEditing(true);
    SummarySheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 11 ? edNormal : edNone;
    };
    SummarySheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        // The grid calls this handler directly and not through a connection wrapped in Guarded, so
        // the guard is applied here.
        quarn::platform::runGuarded([&] { SummarySheetCellValidate(col, row, value, valid); });
    };
    TPage entry;
    entry.page = SummaryTab;
    entry.caption = QStringLiteral("総括表");
    entry.grid = SummarySheet;
    entry.refresh = [this] { ShowSummary(); };
    entry.title = [this] { return MakeSummaryTitle(); };
    AddPage(std::move(entry));
}

QString TRepresentiveNValueDialog::MakeSummaryTitle() const
{
    return TCalcFormUtilBase::JoinText(QStringLiteral("代表N値"), QStringLiteral("総括表"));
}

void TRepresentiveNValueDialog::BuildSummaryHeader()
{
    TAdvStringGrid* g = SummarySheet;
    // Merges from the previous build are undone first, so that the captions and merges below start
    // from single cells.
    for (int c = 0; c < g->ColCount(); ++c)
        for (int r = 0; r < g->FixedRows(); ++r)
            g->SplitCells(c, r);
    // Cuts the grid back to one data line, which is what remains on screen when there is no object
    // to show.
    g->SetRowCount(g->FixedRows() + 1);
    g->ClearNormalCells();
    const QStringList single = {QString(), QStringLiteral("層名"), QStringLiteral("記号")};
    for (int c = 0; c < 3; ++c) {
        g->SetCells(c, 0, single[c]);
        g->MergeCells(c, 0, 1, 2);
    }
    g->SetCells(3, 0, QStringLiteral("収集N値"));
    g->MergeCells(3, 0, 6, 1);
    const QStringList sub = {QStringLiteral("データ数"), QStringLiteral("平均値"),   QStringLiteral("最小値"),
                             QStringLiteral("最大値"),   QStringLiteral("標準偏差"), QStringLiteral("変動係数")};
    // The sub-captions fill columns 3 to 8; the three tail captions below take columns 9 to 11,
    // with the remark last.
    for (int i = 0; i < sub.size(); ++i)
        g->SetCells(3 + i, 1, sub[i]);
    const QStringList tail = {QStringLiteral("計算方法"), QStringLiteral("代表N値"), QStringLiteral("備考")};
    for (int i = 0; i < tail.size(); ++i) {
        g->SetCells(9 + i, 0, tail[i]);
        g->MergeCells(9 + i, 0, 1, 2);
    }
}

void TRepresentiveNValueDialog::ShowSummary()
{
    // Stores a value still waiting from the examination page; otherwise the summary would show the
    // result from before the typing.
    FlushPendingValue();
    BuildSummaryHeader();
    TRepresentiveNValueCalcObject* object = GetNValueObject();
    if (!object)
        return;
    TAdvStringGrid* g = SummarySheet;
    const int count = object->GetDataCount();
    // At least one data line is kept. An object without rows gives 2 + 1 = 3 grid rows.
    g->SetRowCount(g->FixedRows() + std::max(1, count));
    const QStringList names = {QStringLiteral("平均値"), QStringLiteral("最小"), QStringLiteral("最大"),
                               QStringLiteral("標準偏差"), QStringLiteral("変動係数")};
    std::vector<int32_t> indices;
    // The statistics are looked up by the object's own column names, which differ from the
    // captions in places ("最小" against "最小値"). A name that is not found yields the no-value
    // integer, and its cells stay blank.
    for (const QString& n : names)
        indices.push_back(object->IndexOfColumnName(n));
    for (int i = 0; i < count; ++i) {
        TRepresentiveNValueCalcData* row = object->GetRow(i);
        if (!row)
            continue;
        const int line = g->FixedRows() + i;
        TLayer* layer = row->GetLayer();
        g->SetCells(1, line, layer ? layer->GetName() : QString());
        g->SetCells(2, line, layer ? layer->GetSymbol() : QString());
        const int32_t n = row->GetCount();
        g->SetCells(3, line, intText(n));
        // With no values counted there is nothing to average, so columns 4 to 8 stay empty and
        // just the count is shown.
        if (!quarn::IsNoValue(n) && n > 0)
            for (size_t k = 0; k < indices.size(); ++k)
                if (!quarn::IsNoValue(indices[k]))
                    g->SetCells(4 + static_cast<int>(k), line, row->GetColumnText(indices[k]));
        QString method;
        // Shows the applied method, where ShowMethod starts from the chosen one. An applied method
        // without a case here leaves the cell empty.
        switch (row->GetAppliedMethod()) {
        case ecCalcMethod::average:
            method = QStringLiteral("平均値");
            break;
        case ecCalcMethod::average_minus_half_s_dev:
            method = QStringLiteral("平均値-標準偏差/2");
            break;
        case ecCalcMethod::altanative:
            method = QStringLiteral("参照値");
            break;
        case ecCalcMethod::user:
            method = QStringLiteral("直接指定");
            break;
        default:
            break;
        }
        g->SetCells(9, line, method);
        g->SetCells(10, line, row->GetResultText());
        g->SetCells(11, line, row->GetComment());
    }
    g->AutoSizeColumns(true, 4);
    SetOutputMenusVisible(true);
}

void TRepresentiveNValueDialog::SummarySheetCellValidate(int col, int gridRow, QString& value, bool& valid)
{
    if (col != 11) {
        valid = false;
        return;
    }
    // The text is trimmed in place through the reference, so the caller gets back the same text
    // that is stored as the remark.
    value = value.trimmed();
    TRepresentiveNValueCalcObject* object = GetNValueObject();
    const int index = gridRow - SummarySheet->FixedRows();
    if (object && index >= 0 && index < object->GetDataCount())
        if (TRepresentiveNValueCalcData* row = object->GetRow(index))
            row->ChangeRemark(value);
}

// --- examination -----------------------------------------------------------------

void TRepresentiveNValueDialog::BuildExaminationPage()
{
    ExaminationTab = new QWidget;
    ExaminationTab->setObjectName(QStringLiteral("ExaminationTab"));
    auto* outer = new QVBoxLayout(ExaminationTab);
    LayerTabs = new QTabBar(ExaminationTab);
    LayerTabs->setObjectName(QStringLiteral("LayerTabs"));
    outer->addWidget(LayerTabs);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    ExaminationPanel = new QWidget(ExaminationTab);
    ExaminationPanel->setObjectName(QStringLiteral("ExaminationPanel"));
    // The left panel keeps its width, so the list beside it takes up any extra space of the
    // window.
    ExaminationPanel->setFixedWidth(386);
    auto* panel = new QVBoxLayout(ExaminationPanel);
    auto* graphHead = new QHBoxLayout;
    graphHead->addWidget(label(QStringLiteral("FrequencyGraphLabel"), QStringLiteral("頻度グラフ"), ExaminationPanel));
    GraphSetupButton = new QPushButton(QStringLiteral("グラフ設定"), ExaminationPanel);
    GraphSetupButton->setObjectName(QStringLiteral("GraphSetupButton"));
    graphHead->addStretch();
    graphHead->addWidget(GraphSetupButton);
    panel->addLayout(graphHead);
    GraphView = label(QStringLiteral("GraphView"), QString(), ExaminationPanel);
    GraphView->setFixedSize(366, 164);
    panel->addWidget(GraphView);

    auto* data = new QGroupBox(QStringLiteral("データ"), ExaminationPanel);
    data->setObjectName(QStringLiteral("DataGroup"));
    auto* dl = new QVBoxLayout(data);
    auto* l1 = new QHBoxLayout;
    auto* l2 = new QHBoxLayout;
    // Despite their names these six are labels: the statistics are shown here and cannot be
    // edited.
    MinEdit = label(QStringLiteral("MinEdit"), QString(), data);
    MaxEdit = label(QStringLiteral("MaxEdit"), QString(), data);
    CountEdit = label(QStringLiteral("CountEdit"), QString(), data);
    AverageEdit = label(QStringLiteral("AverageEdit"), QString(), data);
    StdDevEdit = label(QStringLiteral("StdDevEdit"), QString(), data);
    CoVarEdit = label(QStringLiteral("CoVarEdit"), QString(), data);
    l1->addWidget(label(QStringLiteral("RangeLabel"), QStringLiteral("分布範囲"), data));
    l1->addWidget(MinEdit);
    l1->addWidget(label(QStringLiteral("RangeToLabel"), QStringLiteral("～"), data));
    l1->addWidget(MaxEdit);
    l1->addWidget(label(QStringLiteral("CountLabel"), QStringLiteral("個数"), data));
    l1->addWidget(CountEdit);
    l2->addWidget(label(QStringLiteral("AverageLabel"), QStringLiteral("平均値"), data));
    l2->addWidget(AverageEdit);
    l2->addWidget(label(QStringLiteral("StdDevLabel"), QStringLiteral("標準偏差"), data));
    l2->addWidget(StdDevEdit);
    l2->addWidget(label(QStringLiteral("CoVarLabel"), QStringLiteral("変動係数"), data));
    l2->addWidget(CoVarEdit);
    dl->addLayout(l1);
    dl->addLayout(l2);
    panel->addWidget(data);

    auto* exam = new QGroupBox(QStringLiteral("代表N値の検討"), ExaminationPanel);
    exam->setObjectName(QStringLiteral("ExaminationGroup"));
    auto* el = new QVBoxLayout(exam);
    auto* r1 = new QHBoxLayout;
    // The three method buttons share one parent, which makes Qt treat them as a single exclusive
    // choice.
    DefaultMethodRadio = radio(QStringLiteral("DefaultMethodRadio"), QStringLiteral("既定の計算方法"), exam);
    DefaultMethodRadio->setChecked(true);
    CalcMethodEdit = label(QStringLiteral("CalcMethodEdit"), QString(), exam);
    r1->addWidget(DefaultMethodRadio);
    r1->addWidget(label(QStringLiteral("CalcMethodLabel"), QStringLiteral("計算方法:"), exam));
    r1->addWidget(CalcMethodEdit, 1);
    auto* r2 = new QHBoxLayout;
    AltanativeValueRadio = radio(QStringLiteral("AltanativeValueRadio"), QStringLiteral("他を参照"), exam);
    ReferenceSourceEdit = label(QStringLiteral("ReferenceSourceEdit"), QString(), exam);
    SetAltanativeValueButton = new QPushButton(QStringLiteral("参照設定"), exam);
    SetAltanativeValueButton->setObjectName(QStringLiteral("SetAltanativeValueButton"));
    r2->addWidget(AltanativeValueRadio);
    r2->addWidget(label(QStringLiteral("ReferenceSourceLabel"), QStringLiteral("参照元:"), exam));
    r2->addWidget(ReferenceSourceEdit, 1);
    r2->addWidget(SetAltanativeValueButton);
    UserInputRadio = radio(QStringLiteral("UserInputRadio"), QStringLiteral("直接指定"), exam);
    auto* r3 = new QHBoxLayout;
    r3->addWidget(UserInputRadio);
    r3->addWidget(label(QStringLiteral("RepresentiveNValueLabel"), QStringLiteral("代表N値"), exam));
    RepresentiveNValueEdit = new QLineEdit(QStringLiteral("0"), exam);
    RepresentiveNValueEdit->setObjectName(QStringLiteral("RepresentiveNValueEdit"));
    RepresentiveNValueEdit->setFixedWidth(50);
    RepresentiveNValueEdit->setAlignment(Qt::AlignCenter);
    // Locked until direct input is chosen. UpdateInputState switches this with the radio buttons,
    // and RepresentiveNValueEditChange tests it as well.
    RepresentiveNValueEdit->setReadOnly(true);
    r3->addWidget(RepresentiveNValueEdit);
    r3->addStretch();
    auto* r4 = new QHBoxLayout;
    r4->addWidget(label(QStringLiteral("CommentLabel"), QStringLiteral("備考"), exam));
    CommentEdit = new QLineEdit(exam);
    CommentEdit->setObjectName(QStringLiteral("CommentEdit"));
    r4->addWidget(CommentEdit, 1);
    el->addLayout(r1);
    el->addLayout(r2);
    el->addLayout(r3);
    el->addLayout(r4);
    panel->addWidget(exam);
    panel->addStretch();
    body->addWidget(ExaminationPanel);

    NValueListSheet = new TAdvStringGrid(ExaminationTab);
    NValueListSheet->setObjectName(QStringLiteral("NValueListSheet"));
    quarn::advstringgrid::SetStandardLook(NValueListSheet, font());
    NValueListSheet->SetColCount(6);
    NValueListSheet->SetFixedRows(2);
    NValueListSheet->SetFixedCols(0);
    // The remark column takes the user's typing (the editor types say where).
    NValueListSheet->SetEditing(true);
    setListWidths(NValueListSheet);
    body->addWidget(NValueListSheet, 1);
    BindGrid(NValueListSheet);
    // The test's remark opens its editor for the user; no other cell has one.
    NValueListSheet->SetEditing(true);
    NValueListSheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 4 ? edCheckBox : col == 5 ? edNormal : edNone;
    };
    // Cell texts such as "60/250" and depth ranges are to stay text, so no cell is treated as a
    // number to be formatted.
    NValueListSheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    NValueListSheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { NValueListSheetCellValidate(col, row, value, valid); });
    };
    NValueListSheet->OnCheckBoxChange = [this](QObject*, int col, int row, bool state) {
        quarn::platform::runGuarded([&] { NValueListSheetCheckBoxChange(col, row, state); });
    };

    connect(LayerTabs, &QTabBar::currentChanged, this, Guarded([this] {
                // ShowLayerTabs rebuilds the tabs and then shows the chosen layer itself, so
                // changes made during the fill are ignored.
                if (!filling_)
                    LayerTabsChange();
            }));
    // The handlers hang on clicked, which Qt sends for user action but not for setChecked.
    // ShowMethod can therefore set the buttons without changing the row's method.
    connect(DefaultMethodRadio, &QRadioButton::clicked, this, Guarded([this] { DefaultMethodRadioClick(); }));
    connect(AltanativeValueRadio, &QRadioButton::clicked, this, Guarded([this] { AltanativeValueRadioClick(); }));
    connect(UserInputRadio, &QRadioButton::clicked, this, Guarded([this] { UserInputRadioClick(); }));
    connect(SetAltanativeValueButton, &QPushButton::clicked, this,
            Guarded([this] { SetAltanativeValueButtonClick(); }));
    // Typing only: the page's own writes never start the wait.
    connect(RepresentiveNValueEdit, &QLineEdit::textEdited, this, Guarded([this] { RepresentiveNValueEditChange(); }));
    // Leaving the field or pressing Enter stores the value at once instead of waiting for the
    // delay to run out.
    connect(RepresentiveNValueEdit, &QLineEdit::editingFinished, this,
            Guarded([this] { RepresentiveNValueEditExit(); }));
    // The remark has no delay: each keystroke goes straight into the row.
    connect(CommentEdit, &QLineEdit::textEdited, this, Guarded([this] { CommentEditChange(); }));

    TPage entry;
    entry.page = ExaminationTab;
    entry.caption = QStringLiteral("検討表");
    entry.grid = NValueListSheet;
    entry.refresh = [this] { ShowLayerTabs(); };
    // The tab index is read when the title or print is asked for, not when the page is built, so
    // both follow the layer selected at that moment.
    entry.title = [this] { return MakeExaminationTitle(LayerTabs->currentIndex()); };
    entry.print = [this] { PrintExamination(LayerTabs->currentIndex()); };
    entry.printAll = [this] {
        // The two callbacks redraw the page and the layer list through the same methods that user
        // actions reach, so the sheets are filled the same way as the screen.
        PrintCalculationSheets(
            GroupTabs, Pages, [this](QWidget*, QObject*) { PagesChange(Pages); }, this, kExaminationTitle,
            ExaminationTab, [this](QWidget*, QObject*) { LayerTabsChange(); }, this, NValueListSheet, LayerTabs, 4);
    };
    AddPage(std::move(entry));
}

QString TRepresentiveNValueDialog::MakeExaminationTitle(int layerTab) const
{
    return MakeOutputTitle(kExaminationTitle, LayerTabs, layerTab);
}

void TRepresentiveNValueDialog::PrintExamination(int layerTab)
{
    PrintGridWithRejectMarks(GroupTabs, kExaminationTitle, NValueListSheet, LayerTabs, layerTab, 4);
}

void TRepresentiveNValueDialog::ShowLayerTabs()
{
    TRepresentiveNValueCalcObject* object = GetNValueObject();
    if (!object)
        return;
    // Has to come before the tabs are removed. FlushPendingValue compares the row with
    // SelectedRow, which depends on the current tab.
    FlushPendingValue();
    // The selection is remembered by layer name and not by index, because the newly shown object
    // may hold other layers in another order. If the name is not found, the first tab is chosen.
    const QString remembered = LayerTabs->count() > 0 ? LayerTabs->tabText(LayerTabs->currentIndex()) : QString();
    int chosen = 0;
    filling_ = true;
    {
        // Removing and adding tabs moves the current index several times. Without the block each
        // move would send a change signal for a half-built tab bar.
        QSignalBlocker block(LayerTabs);
        while (LayerTabs->count() > 0)
            LayerTabs->removeTab(0);
        for (int i = 0; i < object->GetDataCount(); ++i) {
            TRepresentiveNValueCalcData* row = object->GetRow(i);
            const QString name = row ? row->GetLayerName() : QString();
            // A missing row still gets a tab, with an empty name; leaving it out would shift the
            // later tabs against their rows.
            LayerTabs->addTab(name);
            if (!remembered.isEmpty() && name == remembered)
                chosen = i;
        }
        if (LayerTabs->count() > 0)
            LayerTabs->setCurrentIndex(chosen);
    }
    filling_ = false;
    // An object without rows passes -1, which clears the page and shows no layer.
    ShowLayer(LayerTabs->count() > 0 ? chosen : -1);
    SetOutputMenusVisible(true);
}

void TRepresentiveNValueDialog::LayerTabsChange()
{
    ShowLayer(LayerTabs->currentIndex());
}

void TRepresentiveNValueDialog::ClearExamination()
{
    // The value edit is cleared below, so text still waiting has to be stored before it is wiped.
    FlushPendingValue();
    filling_ = true;
    GraphSetupButton->setEnabled(false);
    GraphView->clear();
    for (QLabel* l : {MinEdit, MaxEdit, CountEdit, AverageEdit, StdDevEdit, CoVarEdit, CalcMethodEdit,
                      ReferenceSourceEdit})
        l->clear();
    RepresentiveNValueEdit->clear();
    CommentEdit->clear();
    TAdvStringGrid* g = NValueListSheet;
    // The header merges of the last layer are undone so that the captions can be written and
    // merged afresh.
    for (int c = 0; c < g->ColCount(); ++c)
        for (int r = 0; r < g->FixedRows(); ++r)
            g->SplitCells(c, r);
    g->SetRowCount(g->FixedRows() + 1);
    g->ClearNormalCells();
    // A check box is a property of the cell apart from its text. It is removed here so that the
    // blank line of an empty layer does not offer one.
    for (int r = g->FixedRows(); r < g->RowCount(); ++r)
        g->RemoveCheckBox(4, r);
    g->SetCells(0, 0, QStringLiteral("孔番"));
    g->MergeCells(0, 0, 1, 2);
    g->SetCells(1, 0, QStringLiteral("深度"));
    g->MergeCells(1, 0, 1, 2);
    g->SetCells(2, 0, QStringLiteral("N値"));
    g->MergeCells(2, 0, 2, 1);
    g->SetCells(2, 1, QStringLiteral("実測"));
    g->SetCells(3, 1, QStringLiteral("採用"));
    g->SetCells(4, 0, QStringLiteral("棄却"));
    g->MergeCells(4, 0, 1, 2);
    g->SetCells(5, 0, QStringLiteral("備考"));
    g->MergeCells(5, 0, 1, 2);
    // WidenColumnsToText may have widened columns for the previous layer; each layer starts again
    // from the laid-out widths.
    setListWidths(g);
    filling_ = false;
    UpdateInputState();
}

void TRepresentiveNValueDialog::ShowLayer(int index)
{
    ClearExamination();
    if (!GetNValueObject() || index < 0)
        return;
    // Called before the check for N values, so a layer without any still shows its statistics
    // fields, method and remark, while the list stays blank.
    ShowStatistics(index);
    TRepresentiveNValueCalcData* row = GetLayerData(index);
    if (!row || row->GetNValueCount() == 0)
        return;
    TAdvStringGrid* g = NValueListSheet;
    const int32_t accuracy = GetAccuracyValue();
    g->SetRowCount(g->FixedRows() + row->GetNValueCount());
    for (int i = 0; i < row->GetNValueCount(); ++i) {
        auto value = row->GetNValue(i);
        const int line = g->FixedRows() + i;
        // The line of a missing value is left blank and not closed up, so that line numbers keep
        // matching value indexes in the edit handlers.
        if (!value)
            continue;
        // A source of another kind or none leaves the line's test columns
        // empty.
        if (organize::TSptData* spt = value->GetSptData()) {
            TSite* site = spt->GetSite();
            g->SetCells(0, line, site ? site->GetName() : QString());
            g->SetCells(1, line,
                        spt->GetStDepth().GetText() + QStringLiteral("～") + spt->GetEdDepth().GetText());
            g->SetCells(2, line, value->GetBlowsText());
        }
        // The adopted value follows the sheet's accuracy setting, while the measured one in column
        // 2 is shown as the value's own blow text.
        g->SetCells(3, line,
                    quarn::IsNoValueDouble(value->GetResult()) ? QString()
                                                               : FormatFixedByOption(value->GetResult(), accuracy));
        g->AddCheckBox(4, line, value->GetReject());
        g->SetCells(5, line, value->GetComment());
    }
    // Runs after all lines are written, since the widths depend on the longest text of the layer.
    g->WidenColumnsToText(0, g->ColCount() - 1, kListMargin);
}

// Also used alone after a changed reject mark or graph setting: it redraws the labels, method,
// result and graph but leaves the list untouched.
void TRepresentiveNValueDialog::ShowStatistics(int index)
{
    TRepresentiveNValueCalcData* row = GetLayerData(index);
    if (!row)
        return;
    MinEdit->setText(statText(row->GetMin(), 1));
    MaxEdit->setText(statText(row->GetMax(), 1));
    AverageEdit->setText(statText(row->GetMean(), 1));
    StdDevEdit->setText(statText(row->GetStandardDeviation(), 1));
    CoVarEdit->setText(statText(row->GetVariationCoefficient(), 2));
    CountEdit->setText(intText(row->GetCount()));
    ShowMethod(row);
    ShowRepresentiveValue(row);
    GraphSetupButton->setEnabled(row->GetNValueCount() > 0);
    QPixmap picture(GraphView->size());
    // A new pixmap has undefined content, so it is filled first. It is also set when there are no
    // values, which removes the previous layer's graph.
    picture.fill(Qt::white);
    if (row->GetNValueCount() > 0) {
        // The graph is recorded as a metafile and then played into the picture's rectangle, so
        // DrawFrequencyGraph need not know the size of the view.
        quarn::TDrawIF draw(2, false);
        DrawFrequencyGraph(draw, *row);
        // If nothing was recorded the view stays plain white.
        if (quarn::draw::TMetafile* metafile = draw.GetMetafile()) {
            QPainter painter(&picture);
            metafile->Play(painter, QRectF(0, 0, picture.width(), picture.height()));
        }
    }
    GraphView->setPixmap(picture);
}

void TRepresentiveNValueDialog::meFrequencyGraphCopyClick()
{
    TRepresentiveNValueCalcData* row = SelectedRow();
    if (!row)
        return;
    // Draws the graph again from the row instead of taking the picture on screen, so the copy is
    // not bound to the 366 by 164 pixels of the view.
    quarn::TDrawIF draw(2, false);
    DrawFrequencyGraph(draw, *row);
    if (draw.GetMetafile())
        draw.CopyToClipboard(true, 96);
}

void TRepresentiveNValueDialog::GraphSetupButtonClick()
{
    TRepresentiveNValueCalcData* row = SelectedRow();
    // The statistics and graph are redrawn only when the dialog reports true; otherwise the view
    // stays as it is.
    if (row && TFrequencyStepSetupDialog::Run(this, *row))
        ShowStatistics(LayerTabs->currentIndex());
}

void TRepresentiveNValueDialog::ShowMethod(TRepresentiveNValueCalcData* row)
{
    CalcMethodEdit->clear();
    ReferenceSourceEdit->clear();
    // Starts from the method chosen for the row. The two averages and the discriminant share the
    // default button, and ShowEffectiveMethod then names the method applied.
    switch (row->GetCalcMethod()) {
    case ecCalcMethod::average:
    case ecCalcMethod::average_minus_half_s_dev:
    case ecCalcMethod::discriminant:
        DefaultMethodRadio->setChecked(true);
        ShowEffectiveMethod(row);
        break;
    case ecCalcMethod::altanative: {
        AltanativeValueRadio->setChecked(true);
        calc::TBasicLayerReferenceCalcData* ref = row->GetReferencedData();
        // This leaves the switch and not the method, so the input state is still updated for a
        // reference that has not been set yet.
        if (!ref)
            break;
        // A source with the same parent is another layer of this object and is named by its layer.
        // Any other source is named by its group, with an empty name if the group is gone.
        if (ref->GetParent() == row->GetParent()) {
            ReferenceSourceEdit->setText(ref->GetLayerName() + QStringLiteral("を参照"));
        } else {
            group::TGroup* g = ref->GetParent() ? ref->GetParent()->GetGroup() : nullptr;
            ReferenceSourceEdit->setText(QStringLiteral("グループ") + (g ? g->GetName() : QString()) +
                                         QStringLiteral("を参照"));
        }
        break;
    }
    case ecCalcMethod::user:
        UserInputRadio->setChecked(true);
        break;
    default:
        DefaultMethodRadio->setChecked(true);
        CalcMethodEdit->setText(QStringLiteral("不明"));
        break;
    }
    // Last, because it reads the radio buttons that the cases above have set.
    UpdateInputState();
}

void TRepresentiveNValueDialog::ShowEffectiveMethod(TRepresentiveNValueCalcData* row)
{
    switch (row->GetAppliedMethod()) {
    case ecCalcMethod::average:
        CalcMethodEdit->setText(QStringLiteral("平均値"));
        break;
    case ecCalcMethod::average_minus_half_s_dev:
        CalcMethodEdit->setText(QStringLiteral("平均値-(標準偏差/2)"));
        break;
    case ecCalcMethod::undefined:
        CalcMethodEdit->setText(QStringLiteral("不明"));
        break;
    default:
        CalcMethodEdit->clear();
        break;
    }
}

void TRepresentiveNValueDialog::ShowRepresentiveValue(TRepresentiveNValueCalcData* row)
{
    // The page's own writes: no wait, no store.
    filling_ = true;
    // setText does not send textEdited, the signal the two handlers listen to; filling_ guards
    // them a second time in case the connection is ever changed.
    RepresentiveNValueEdit->setText(row->GetResultText());
    CommentEdit->setText(row->GetComment());
    filling_ = false;
}

// Depends on nothing but the radio buttons, so it must run again after each change to them,
// whether by the user or by ShowMethod.
void TRepresentiveNValueDialog::UpdateInputState()
{
    SetAltanativeValueButton->setEnabled(AltanativeValueRadio->isChecked());
    RepresentiveNValueEdit->setReadOnly(!UserInputRadio->isChecked());
}

void TRepresentiveNValueDialog::DefaultMethodRadioClick()
{
    // Has to come before the method changes: FlushPendingValue stores a value only while the row
    // is still set to direct input, and would otherwise drop it.
    FlushPendingValue();
    TRepresentiveNValueCalcData* row = SelectedRow();
    if (!row)
        return;
    // The row is written only if its method differs from the default, so clicking the button again
    // changes nothing.
    if (TRepresentiveNValueCalcObject* object = GetNValueObject())
        if (object->GetDefaultMethod() != row->GetCalcMethod())
            row->SetCalcMethod(object->GetDefaultMethod());
    ShowEffectiveMethod(row);
    ShowRepresentiveValue(row);
    ReferenceSourceEdit->clear();
    UpdateInputState();
    ShowSummary();
}

void TRepresentiveNValueDialog::AltanativeValueRadioClick()
{
    // As with the default button, a waiting direct value must be stored while the row still counts
    // as direct input.
    FlushPendingValue();
    TRepresentiveNValueCalcData* row = SelectedRow();
    if (!row)
        return;
    // Chooses the method only. The source is picked through SetAltanativeValueButtonClick, whose
    // button UpdateInputState enables below.
    row->SetCalcMethod(ecCalcMethod::altanative);
    CalcMethodEdit->clear();
    ShowRepresentiveValue(row);
    UpdateInputState();
}

void TRepresentiveNValueDialog::UserInputRadioClick()
{
    TRepresentiveNValueCalcData* row = SelectedRow();
    if (!row)
        return;
    // The number in the edit is left standing, so the user starts from the previous result. This
    // handler stores no direct value; that follows once something is typed.
    row->SetCalcMethod(ecCalcMethod::user);
    CalcMethodEdit->clear();
    ReferenceSourceEdit->clear();
    UpdateInputState();
}

void TRepresentiveNValueDialog::SetAltanativeValueButtonClick()
{
    TRepresentiveNValueCalcData* row = SelectedRow();
    if (!row)
        return;
    calc::TLayerReferenceChoice choice;
    // Fills the list of possible sources and returns false when there is none, in which case the
    // dialog is not opened.
    if (!row->CollectReferenceChoices(choice)) {
        quarn::platform::messageService().showMessage(QStringLiteral("選択できる別層・別グループがありません"));
        return;
    }
    // Nothing has been written up to this point, so cancelling leaves the row and its method as
    // they were.
    if (!TSelectLayerGroupDialog::Run(this, choice))
        return;
    // The scope lasts to the end of the method and so covers the reference, the recalculation and
    // the redraw. It is opened after the dialog, so no scope stays open while the user is
    // choosing.
    calc::representive_n_value::TChangeScope scope(GetCalc());
    row->ApplyReference(choice);
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    // Recalculated before the two Show calls, which would otherwise display the result from the
    // old source.
    row->RecalculateAndNotify();
    ShowMethod(row);
    ShowRepresentiveValue(row);
}

void TRepresentiveNValueDialog::RepresentiveNValueEditChange()
{
    if (filling_ || RepresentiveNValueEdit->isReadOnly())
        return;
    TRepresentiveNValueCalcObject* object = GetNValueObject();
    const int index = LayerTabs->currentIndex();
    if (!object || index < 0 || !object->GetRow(index))
        return;
    // Remembers the row itself and not its index, so the value goes to the layer it was typed for
    // even if the tabs are rebuilt before the delay ends.
    pendingRow_ = object->GetSharedRow(index);
    typed_ = true;
    delay_.Start(RepresentiveNValueEdit);
}

void TRepresentiveNValueDialog::OnDelayedEvaluation(QObject* control)
{
    // The delay reports the control it was started for; anything but the value edit is ignored.
    if (control == RepresentiveNValueEdit)
        FlushPendingValue();
}

void TRepresentiveNValueDialog::RepresentiveNValueEditExit()
{
    FlushPendingValue();
}

void TRepresentiveNValueDialog::FlushPendingValue()
{
    if (!typed_)
        return;
    // Reset before the value is stored. If storing it leads to a redraw that flushes again, that
    // inner call returns at once instead of storing twice.
    typed_ = false;
    delay_.Cancel();
    // The row may have been deleted during the wait. The lock then gives null and the typed value
    // is dropped.
    std::shared_ptr<TRepresentiveNValueCalcData> row = pendingRow_.lock();
    pendingRow_.reset();
    // A value typed before the user switched to another method must not be applied, so the method
    // is checked again here.
    if (!row || row->GetCalcMethod() != ecCalcMethod::user)
        return;
    // Direct values are whole numbers: "12" is stored as 12.0. Text that cannot be read becomes
    // the no-value double; converting the integer marker directly would give an ordinary large
    // number.
    const int32_t n = quarn::TextToInt(RepresentiveNValueEdit->text(), quarn::NoValueInt);
    const double value = quarn::IsNoValue(n) ? quarn::NoValueDouble : static_cast<double>(n);
    row->ChangeDirectValue(value, QStringLiteral("値を指定した"));
    // The call above also passed a remark text, so the remark field is read back. This is done
    // only while the row is still the one shown, or another layer's field would be overwritten.
    if (row.get() == SelectedRow()) {
        filling_ = true;
        CommentEdit->setText(row->GetComment());
        filling_ = false;
    }
}

void TRepresentiveNValueDialog::CommentEditChange()
{
    if (filling_)
        return;
    if (TRepresentiveNValueCalcData* row = SelectedRow())
        row->ChangeRemark(CommentEdit->text());
}

void TRepresentiveNValueDialog::NValueListSheetCellValidate(int col, int gridRow, QString& value, bool& valid)
{
    if (col != 5) {
        valid = false;
        return;
    }
    TRepresentiveNValueCalcData* row = SelectedRow();
    const int index = gridRow - NValueListSheet->FixedRows();
    // The blank line of an empty layer has no value behind it, and its text is stored nowhere.
    if (!row || index < 0 || index >= row->GetNValueCount())
        return;
    value = value.trimmed();
    // This remark belongs to a single N value, unlike CommentEdit, which holds the remark of the
    // whole layer.
    if (auto n = row->GetNValue(index))
        n->ChangeComment(value);
}

void TRepresentiveNValueDialog::NValueListSheetCheckBoxChange(int col, int gridRow, bool state)
{
    if (col != 4 || filling_)
        return;
    TRepresentiveNValueCalcData* row = SelectedRow();
    const int index = gridRow - NValueListSheet->FixedRows();
    if (!row || index < 0 || index >= row->GetNValueCount())
        return;
    auto n = row->GetNValue(index);
    // ChangeReject returning false ends the handler, so the statistics are recalculated only for a
    // mark it accepted.
    if (!n || !n->ChangeReject(state))
        return;
    // Rejecting a value alters the count, mean and deviation, so the row is recalculated before
    // ShowStatistics reads them.
    row->CalculateColumns(true);
    // The list keeps its lines; only the adopted value's cell follows.
    ShowStatistics(LayerTabs->currentIndex());
}

// --- settings --------------------------------------------------------------------

void TRepresentiveNValueDialog::BuildSettingsPage()
{
    auto* groups = new QHBoxLayout;
    // Builds one limit box and hands the new controls back through references to the window's
    // members. It runs twice, for soil and for rock, with the prefix keeping the object names
    // apart.
    auto makeLimit = [&](const QString& name, const QString& title, QRadioButton*& none, QRadioButton*& limit,
                         QRadioButton*& reject, QLineEdit*& edit, const QString& prefix, const QString& text) {
        auto* box = new QGroupBox(title, SetupContents);
        box->setObjectName(name);
        auto* l = new QVBoxLayout(box);
        // Each box is the parent of its own three buttons, so the soil and rock choices exclude
        // one another only within their box.
        none = radio(QStringLiteral("NoLimit") + prefix + QStringLiteral("Radio"), QStringLiteral("しない"), box);
        limit = radio(QStringLiteral("Limitation") + prefix + QStringLiteral("Radio"),
                      QStringLiteral("上限を超える値は上限値とする"), box);
        reject = radio(QStringLiteral("Reject") + prefix + QStringLiteral("Radio"),
                       QStringLiteral("上限を超える値は除外する"), box);
        limit->setChecked(true);
        l->addWidget(none);
        l->addWidget(limit);
        l->addWidget(reject);
        auto* row = new QHBoxLayout;
        row->addWidget(label(QStringLiteral("Max") + prefix + QStringLiteral("Label"), QStringLiteral("上限値"), box));
        edit = new QLineEdit(text, box);
        edit->setObjectName(QStringLiteral("Max") + prefix + QStringLiteral("Edit"));
        // Limits what can be typed to 0 to 999999. An empty field is still possible, and
        // ApplySettings then reads it as no value.
        edit->setValidator(new QIntValidator(0, 999999, edit));
        row->addWidget(edit);
        l->addLayout(row);
        groups->addWidget(box);
        for (QRadioButton* r : {none, limit, reject})
            connect(r, &QRadioButton::clicked, this, Guarded([this] { SetupParamChange(); }));
        // Unlike the examination page, this uses textChanged, which also fires for setText. That
        // is why ShowSettings raises fillingSettings_ while it loads.
        connect(edit, &QLineEdit::textChanged, this, Guarded([this] { SetupParamChange(); }));
    };
    makeLimit(QStringLiteral("LimitSoilGroup"), QStringLiteral("上限の設定(土質)"), NoLimitSoilRadio,
              LimitationSoilRadio, RejectSoilRadio, MaxSoilEdit, QStringLiteral("Soil"), QStringLiteral("50"));
    makeLimit(QStringLiteral("LimitRockGroup"), QStringLiteral("上限の設定(岩盤)"), NoLimitRockRadio,
              LimitationRockRadio, RejectRockRadio, MaxRockEdit, QStringLiteral("Rock"), QStringLiteral("300"));
    SetupLayout->addLayout(groups);
    auto* method = new QGroupBox(QStringLiteral("標準の代表N値の計算方法"), SetupContents);
    method->setObjectName(QStringLiteral("DefaultCalcMethodGroup"));
    auto* ml = new QVBoxLayout(method);
    AverageRadio = radio(QStringLiteral("AverageRadio"), QStringLiteral("平均値とする"), method);
    AverageMinusHalfStdDevRadio =
        radio(QStringLiteral("AverageMinusHalfStdDevRadio"), QStringLiteral("平均値-(標準偏差/2)とする"), method);
    DiscriminantRadio = radio(QStringLiteral("DiscriminantRadio"),
                              QStringLiteral("標準偏差と変動係数を勘案して計算方法を変える(右図参照)"), method);
    AverageRadio->setChecked(true);
    for (QRadioButton* r : {AverageRadio, AverageMinusHalfStdDevRadio, DiscriminantRadio}) {
        ml->addWidget(r);
        connect(r, &QRadioButton::clicked, this, Guarded([this] { SetupParamChange(); }));
    }
    SetupLayout->addWidget(method);
    SetupLayout->addWidget(label(QStringLiteral("WarnLabel"),
                                 QStringLiteral("標準偏差を用いた統計計算は個数が1個の場合計算できません"),
                                 SetupContents));
}

void TRepresentiveNValueDialog::SetupParamChange()
{
    // Loading the page writes to the same controls, and without this test it would mark the
    // settings as changed.
    if (!fillingSettings_)
        SettingsModified();
}

void TRepresentiveNValueDialog::ShowSettings()
{
    // Leaving the examination page for the settings must not lose a value that is still waiting
    // for its delay.
    FlushPendingValue();
    TRepresentiveNValueCalcObject* object = GetNValueObject();
    if (!object)
        return;
    fillingSettings_ = true;
    // A limit that is neither of the two named kinds selects the "no limit" button, so one button
    // in each group ends up checked.
    auto loadLimit = [](ecLimit limit, QRadioButton* none, QRadioButton* limitation, QRadioButton* reject) {
        (limit == ecLimit::limitaiton ? limitation : limit == ecLimit::reject ? reject : none)->setChecked(true);
    };
    loadLimit(object->GetLimitSoil(), NoLimitSoilRadio, LimitationSoilRadio, RejectSoilRadio);
    loadLimit(object->GetLimitRock(), NoLimitRockRadio, LimitationRockRadio, RejectRockRadio);
    MaxSoilEdit->setText(intText(object->GetMaxSoil()));
    MaxRockEdit->setText(intText(object->GetMaxRock()));
    // The average button stands for any default method other than the two tested below.
    const ecCalcMethod m = object->GetDefaultMethod();
    (m == ecCalcMethod::average_minus_half_s_dev ? AverageMinusHalfStdDevRadio
     : m == ecCalcMethod::discriminant           ? DiscriminantRadio
                                                 : AverageRadio)
        ->setChecked(true);
    fillingSettings_ = false;
    SetOutputMenusVisible(false);
    // Comes after the fill, so the page starts out as unchanged and matching the object.
    SettingsNotModified();
}

void TRepresentiveNValueDialog::ApplySettings()
{
    TRepresentiveNValueCalcObject* object = GetNValueObject();
    if (!object)
        return;
    // Two buttons are enough to decide: if neither "none" nor "reject" is checked, the result is
    // the limit kind, which is also the button checked when the page is built.
    auto limitOf = [](QRadioButton* none, QRadioButton* reject) {
        return none->isChecked() ? ecLimit::none : reject->isChecked() ? ecLimit::reject : ecLimit::limitaiton;
    };
    object->SetLimitSoil(limitOf(NoLimitSoilRadio, RejectSoilRadio));
    // A field that cannot be read is stored as the no-value integer, and ShowSettings shows that
    // as an empty field again.
    object->SetMaxSoil(quarn::TextToInt(MaxSoilEdit->text(), quarn::NoValueInt));
    object->SetLimitRock(limitOf(NoLimitRockRadio, RejectRockRadio));
    object->SetMaxRock(quarn::TextToInt(MaxRockEdit->text(), quarn::NoValueInt));
    object->SetDefaultMethod(AverageMinusHalfStdDevRadio->isChecked() ? ecCalcMethod::average_minus_half_s_dev
                             : DiscriminantRadio->isChecked()         ? ecCalcMethod::discriminant
                                                                      : ecCalcMethod::average);
    SettingsNotModified();
    // Limits and default method affect every layer, so both tables are rebuilt and not just the
    // selected one.
    RefreshSheets();
}

void TRepresentiveNValueDialog::ApplySettingsToAll()
{
    // The current object has to take over the form first, because the loop below copies from that
    // object and not from the controls.
    ApplySettings();
    TRepresentiveNValueCalcObject* current = GetNValueObject();
    calc::TBasicCalc* sheet = GetCalc();
    if (!current || !sheet)
        return;
    for (int i = 0; i < sheet->GetObjectCount(); ++i) {
        auto* other = dynamic_cast<TRepresentiveNValueCalcObject*>(sheet->GetObject(i));
        // The current object already has the values, and sheet objects of another kind fail the
        // cast; both are passed over.
        if (other && other != current)
            other->ApplySettingsFrom(*current);
    }
}
