// The layer-by-layer pages of the representative wave-velocity window: "PS検層"
// (the logging intervals of each wave, their statistics and the statistic
// adopted) and "N値と深度" (the sections of each layer with their mean N and
// estimated velocity).

#include "windows/calc/Representivepsdlg.h"

#include "calc/Calccolumn.h"
#include "calc/Calcmanager.h"
#include "calc/Classificationtext.h"
#include "calc/Representivepscalc.h"
#include "calc/Representivepscolumn.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Peutil.h"
#include "organize/Organizemanager.h"
#include "organize/Psloggingtest.h"
#include "organize/Spt.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pelorumapplication.h"
#include "windows/calc/Calcformutil.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

using calc::TRepresentivePSCalcData;
using calc::TRepresentivePSCalcObject;
using calc::representive_ps::ecCalcMethod;
using calc::representive_ps::TByNValueColumn2;
using calc::representive_ps::TByPSColumn;
using calc::representive_ps::TSection;
using calc::representive_ps::TSpeedData;

namespace {

// Both pages build their sheet titles from these two texts, passed to MakeLayerCaption as its
// first and last argument; the text between them names the method of the page, or the wave and the
// method.
const QString kCaption = QStringLiteral("代表せん断速度");
const QString kListTitle = QStringLiteral("検討結果一覧表");

// Text of a velocity or statistic at the accuracy passed in. The no-value number, NaN and infinity
// all give an empty text, so a quantity that could not be calculated shows as a blank label or
// cell instead of a number.
QString fixedText(double value, int32_t accuracy)
{
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    return FormatFixedByOption(value, accuracy);
}

// The same blank rule as fixedText, but through FormatByOption and with the number of decimals set
// by the column: 2 for an interval length, 0 for a logged speed, 1 for a mean N.
QString decimalText(double value, int decimals)
{
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    return FormatByOption(value, decimals);
}

// A depth without a value becomes an empty text. In a range it blanks just its own side, so a
// range with no lower end still shows its upper end followed by "～".
QString depthText(const quarn::TDepth& depth)
{
    return depth.IsNoValue() ? QString() : depth.GetText();
}

// Read-only result field. It is made without a parent; the layout it is added to hands it to the
// widget that owns the layout. The object name is set from Latin-1, so names must stay within that
// set.
QLabel* valueLabel(const char* name)
{
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(60);
    return l;
}

// The statistic of a list item, and the item of a stored statistic.
ecCalcMethod methodOfItem(int item)
{
    // The numbers are the positions of the texts added to CalcMethodCombo in BuildPSPage: 0
    // average, 1 weighted average, 2 mode. Reordering that list means changing this switch and
    // itemOfMethod together. Anything but 0 and 2 falls to the weighted average, so a caller has
    // to sort out -1, no selection, beforehand, as CalcMethodComboChange does.
    switch (item) {
    case 0:
        return ecCalcMethod::average;
    case 2:
        return ecCalcMethod::mode;
    default:
        return ecCalcMethod::weighted_average;
    }
}

// Inverse of methodOfItem for the three items: mode gives 2, and 2 gives mode again. Any other
// stored value shows as item 1, the weighted average.
int itemOfMethod(ecCalcMethod method)
{
    switch (method) {
    case ecCalcMethod::average:
        return 0;
    case ecCalcMethod::mode:
        return 2;
    default:
        return 1;
    }
}

} // namespace

// --- PS logging ------------------------------------------------------------------------

void TRepresentivePSDialog::BuildPSPage()
{
    // Builds the widgets first, then connects them, then hands the page to the frame with AddPage.
    // No sheet data is read here; the refresh callback in the page entry fills the page through
    // ShowPSTab.
    CalcByPSTab = new QWidget;
    CalcByPSTab->setObjectName(QStringLiteral("CalcByPSTab"));
    PSLayerTabs = new QTabBar(CalcByPSTab);
    PSLayerTabs->setObjectName(QStringLiteral("PSLayerTabs"));
    PSLayerTabs->setExpanding(false);

    auto* panel = new QWidget(CalcByPSTab);
    panel->setObjectName(QStringLiteral("ExaminationPanel"));
    auto* panelLayout = new QVBoxLayout(panel);
    // One lambda makes the same group of five labels for S and for P. The labels come in as
    // references to pointers, so the assignments inside set the dialog's own members, which the
    // Show and Clear methods rely on later.
    auto waveGroup = [panelLayout](const QString& caption, QLabel*& min, QLabel*& max, QLabel*& average,
                                   QLabel*& weighted, QLabel*& mode, const char* prefix) {
        auto* g = new QGroupBox(caption);
        auto* form = new QFormLayout(g);
        const QString p = QString::fromLatin1(prefix);
        // The Latin-1 buffer is a temporary that lives until the end of this statement. That is
        // long enough, since valueLabel turns the characters into a QString before it returns.
        min = valueLabel((p + QStringLiteral("MinEdit")).toLatin1().constData());
        max = valueLabel((p + QStringLiteral("MaxEdit")).toLatin1().constData());
        average = valueLabel((p + QStringLiteral("AverageEdit")).toLatin1().constData());
        weighted = valueLabel((p + QStringLiteral("WeightedAverageEdit")).toLatin1().constData());
        mode = valueLabel((p + QStringLiteral("ModeEdit")).toLatin1().constData());
        auto* range = new QHBoxLayout;
        range->addWidget(min);
        range->addWidget(new QLabel(QStringLiteral("～")));
        range->addWidget(max);
        form->addRow(QStringLiteral("分布範囲"), range);
        form->addRow(QStringLiteral("平均値"), average);
        form->addRow(QStringLiteral("重み付け平均"), weighted);
        form->addRow(QStringLiteral("最頻値"), mode);
        panelLayout->addWidget(g);
    };
    waveGroup(QStringLiteral("S波データ"), SWaveMinEdit, SWaveMaxEdit, SWaveAverageEdit, SWaveWeightedAverageEdit,
              SWaveModeEdit, "SWave");
    waveGroup(QStringLiteral("P波データ"), PWaveMinEdit, PWaveMaxEdit, PWaveAverageEdit, PWaveWeightedAverageEdit,
              PWaveModeEdit, "PWave");
    auto* study = new QGroupBox(QStringLiteral("代表せん断速度の検討"));
    auto* studyForm = new QFormLayout(study);
    CalcMethodCombo = new QComboBox;
    CalcMethodCombo->setObjectName(QStringLiteral("CalcMethodCombo"));
    // The order of these items is the one methodOfItem and itemOfMethod count on.
    CalcMethodCombo->addItems({QStringLiteral("平均値"), QStringLiteral("重み付け平均値"), QStringLiteral("最頻値")});
    // Adding items to an empty combo box makes the first one current; -1 takes that back, so no
    // statistic appears chosen until ShowPSExamination selects the stored one.
    CalcMethodCombo->setCurrentIndex(-1);
    CommentEdit = new QLineEdit;
    CommentEdit->setObjectName(QStringLiteral("CommentEdit"));
    RepresentiveSWaveSpeedEdit = valueLabel("RepresentiveSWaveSpeedEdit");
    RepresentivePWaveSpeedEdit = valueLabel("RepresentivePWaveSpeedEdit");
    studyForm->addRow(QStringLiteral("計算方法"), CalcMethodCombo);
    studyForm->addRow(QStringLiteral("備考"), CommentEdit);
    studyForm->addRow(QStringLiteral("S波 代表速度:"), RepresentiveSWaveSpeedEdit);
    studyForm->addRow(QStringLiteral("P波 代表速度:"), RepresentivePWaveSpeedEdit);
    panelLayout->addWidget(study);
    panelLayout->addStretch(1);

    auto* right = new QWidget(CalcByPSTab);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    PSPSTab = new QTabBar(right);
    PSPSTab->setObjectName(QStringLiteral("PSPSTab"));
    PSPSTab->setExpanding(false);
    // S must stay tab 0 and P tab 1: IsPWaveSelected, MakePSListTitle and PrintAllPSLists all test
    // for index 1.
    PSPSTab->addTab(QStringLiteral("S波"));
    PSPSTab->addTab(QStringLiteral("P波"));
    PSListSheet = NewGrid(right);
    PSListSheet->setObjectName(QStringLiteral("PSListSheet"));
    PSListSheet->SetColCount(6);
    PSListSheet->SetRowCount(2);
    PSListSheet->SetFixedRows(1);
    PSListSheet->SetFixedCols(0);
    PSListSheet->SetEditing(true);
    const QStringList headers{QStringLiteral("地点・孔番"), QStringLiteral("深度"), QStringLiteral("区間長"),
                              QStringLiteral("速度"),       QStringLiteral("棄却"), QStringLiteral("備考")};
    // One width for each header, in the same order. The loop below runs over the headers, so a
    // header added without a width would read past the end of this array.
    const int widths[] = {92, 101, 58, 57, 39, 210};
    for (int c = 0; c < headers.size(); ++c) {
        PSListSheet->SetCells(c, 0, headers[c]);
        PSListSheet->SetColWidths(c, widths[c]);
    }
    rightLayout->addWidget(PSPSTab);
    rightLayout->addWidget(PSListSheet, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(panel);
    body->addWidget(right, 1);
    auto* outer = new QVBoxLayout(CalcByPSTab);
    outer->addWidget(PSLayerTabs);
    outer->addLayout(body, 1);

    // Connected after the tabs and the grid exist. The first addTab on a QTabBar already changes
    // the current tab, and a handler connected earlier would have run ShowPSList while PSListSheet
    // was not yet created.
    connect(PSLayerTabs, &QTabBar::currentChanged, this, Guarded([this] { ShowPSLayer(PSLayerTabs->currentIndex()); }));
    connect(PSPSTab, &QTabBar::currentChanged, this,
            Guarded([this] { ShowPSList(PSLayerTabs->currentIndex(), IsPWaveSelected()); }));
    // The user's choice only: the page's own selection is no edit.
    connect(CalcMethodCombo, &QComboBox::activated, this, [this] { Pass([this] { CalcMethodComboChange(); }); });
    // textEdited comes from typing and not from setText, so filling the field does not raise it;
    // Pass holds back the handler as well while a page is being filled.
    connect(CommentEdit, &QLineEdit::textEdited, this, [this] { Pass([this] { CommentEditChange(); }); });
    // Column 4 is the reject mark and column 5 the comment. The other columns show logging data
    // and get no editor. The same two numbers are tested in PSListCheckBoxChange and
    // PSListCellValidate and must move with the columns.
    PSListSheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 4 ? edCheckBox : col == 5 ? edNormal : edNone;
    };
    // No cell is reported as a float: the numbers are written as texts already formatted by
    // decimalText.
    PSListSheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    PSListSheet->OnCheckBoxChange = [this](QObject*, int col, int row, bool state) {
        quarn::platform::runGuarded([&] { PSListCheckBoxChange(col, row, state); });
    };
    PSListSheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { PSListCellValidate(col, row, value, valid); });
    };

    TPage entry;
    entry.page = CalcByPSTab;
    entry.caption = QStringLiteral("PS検層");
    entry.grid = PSListSheet;
    entry.refresh = [this] { ShowPSTab(); };
    // The page counts as used while the calculation has its PS logging method switched on. A null
    // object, or one of another class, makes the cast null and gives false.
    entry.used = [](calc::TBasicCalcObject* object) {
        auto* ps = dynamic_cast<TRepresentivePSCalcObject*>(object);
        return ps && ps->GetCalcByPS();
    };
    // The current tabs are read when the callback runs, not when the page is built, so the title
    // and the print follow the layer and wave shown at that moment.
    entry.title = [this] { return MakePSListTitle(PSLayerTabs->currentIndex(), PSPSTab->currentIndex()); };
    entry.print = [this] { PrintPSList(PSLayerTabs->currentIndex(), PSPSTab->currentIndex()); };
    entry.printAll = [this] { PrintAllPSLists(); };
    AddPage(std::move(entry));
}

bool TRepresentivePSDialog::IsPWaveSelected() const
{
    return PSPSTab->currentIndex() == 1;
}

// Refresh of the whole page: the layer tabs are rebuilt from the sheet before the current index is
// read, since the layers may have changed. The layer is then shown by a direct call, because
// currentChanged is not raised when the index stays the same.
void TRepresentivePSDialog::ShowPSTab()
{
    if (!GetPSObject())
        return;
    RebuildLayerTabs(PSLayerTabs);
    ShowPSLayer(PSLayerTabs->currentIndex());
}

void TRepresentivePSDialog::ShowPSLayer(int index)
{
    // An empty tab bar has the current index -1. Both halves of the page are then emptied, so
    // nothing of an earlier layer stays in view.
    if (!GetPSObject() || index < 0) {
        ClearPSExamination();
        ClearPSList();
        return;
    }
    ShowPSExamination(index);
    ShowPSList(index, IsPWaveSelected());
}

void TRepresentivePSDialog::ClearPSExamination()
{
    // The flag is saved and put back rather than simply cleared. These fill methods call one
    // another, and a plain false at the end of an inner one would let change handlers run while
    // the outer one is still filling.
    const bool was = filling_;
    filling_ = true;
    for (QLabel* l : {SWaveMinEdit, SWaveMaxEdit, SWaveAverageEdit, SWaveWeightedAverageEdit, SWaveModeEdit,
                      PWaveMinEdit, PWaveMaxEdit, PWaveAverageEdit, PWaveWeightedAverageEdit, PWaveModeEdit,
                      RepresentiveSWaveSpeedEdit, RepresentivePWaveSpeedEdit})
        l->clear();
    CommentEdit->clear();
    CalcMethodCombo->setCurrentIndex(-1);
    filling_ = was;
}

// Fills the statistics panel for one layer: it clears everything first, then shows each wave that
// has a column. A missing row leaves the panel blank with no method selected; a missing wave
// leaves just its own labels blank.
void TRepresentivePSDialog::ShowPSExamination(int index)
{
    const bool was = filling_;
    ClearPSExamination();
    // ClearPSExamination has put the flag back to what it was on entry, false in the usual case,
    // so it has to be raised again before the fields are filled.
    filling_ = true;
    TRepresentivePSCalcData* row = index < 0 ? nullptr : GetCalcData(index);
    if (row) {
        const int32_t accuracy = Accuracy();
        TByPSColumn* s = GetByPSColumn(row, false);
        TByPSColumn* p = GetByPSColumn(row, true);
        const auto show = [accuracy](TByPSColumn* column, QLabel* min, QLabel* max, QLabel* average, QLabel* weighted,
                                     QLabel* mode, QLabel* represent) {
            min->setText(fixedText(column->GetMin(), accuracy));
            max->setText(fixedText(column->GetMax(), accuracy));
            average->setText(fixedText(column->GetAverage(), accuracy));
            weighted->setText(fixedText(column->GetWeightedAverage(), accuracy));
            // The mode is shown as a text from the column because there can be several modes; the
            // other statistics are single numbers and take the sheet's accuracy.
            mode->setText(column->GetModesText());
            represent->setText(fixedText(column->GetFloat(), accuracy));
        };
        if (s) {
            show(s, SWaveMinEdit, SWaveMaxEdit, SWaveAverageEdit, SWaveWeightedAverageEdit, SWaveModeEdit,
                 RepresentiveSWaveSpeedEdit);
            CommentEdit->setText(s->GetComment());
        }
        if (p) {
            show(p, PWaveMinEdit, PWaveMaxEdit, PWaveAverageEdit, PWaveWeightedAverageEdit, PWaveModeEdit,
                 RepresentivePWaveSpeedEdit);
            // There is one comment field for two columns. The S comment is shown when there is an
            // S column, and the P comment stands in when there is none; CommentEditChange writes
            // the field to both.
            if (!s)
                CommentEdit->setText(p->GetComment());
        }
        CalcMethodCombo->setCurrentIndex(itemOfMethod(row->GetCalcMethod()));
    }
    filling_ = was;
}

void TRepresentivePSDialog::ClearPSList()
{
    // One blank row is kept under the header. Rows beyond it are dropped, so a layer with fewer
    // intervals does not inherit rows from the one shown before.
    PSListSheet->ClearNormalCells();
    PSListSheet->SetRowCount(PSListSheet->FixedRows() + 1);
}

// Lists the logging intervals of one wave in one layer. A negative index or a layer without that
// column leaves the cleared list.
void TRepresentivePSDialog::ShowPSList(int index, bool p)
{
    ClearPSList();
    TByPSColumn* column = index < 0 ? nullptr : GetByPSColumnAt(index, p);
    if (!column)
        return;
    const int n = column->GetSpeedDataCount();
    // With 5 intervals the grid has 6 rows including the header; with none it has 2, the second
    // one blank.
    PSListSheet->SetRowCount(PSListSheet->FixedRows() + std::max(1, n));
    for (int k = 0; k < n; ++k) {
        TSpeedData* cell = column->GetSpeedData(k);
        organize::TPSLoggingData* data = cell ? cell->GetPSLoggingData() : nullptr;
        // An interval without logging data leaves its row blank instead of closing the gap. Grid
        // row minus FixedRows therefore stays the interval's index, which both edit handlers use
        // to find it again.
        if (!data)
            continue;
        const int g = PSListSheet->FixedRows() + k;
        TSite* site = data->GetSite();
        PSListSheet->SetCells(0, g, site ? site->GetName() : QString());
        PSListSheet->SetCells(1, g,
                              depthText(data->GetStDepth()) + QStringLiteral("～") + depthText(data->GetEdDepth()));
        PSListSheet->SetCells(2, g, decimalText(cell->GetLength(), 2));
        PSListSheet->SetCells(3, g, decimalText(cell->GetSpeed(), 0));
        PSListSheet->AddCheckBox(4, g, cell->GetReject());
        PSListSheet->SetCells(5, g, cell->GetComment());
    }
}

// Stores the statistic picked for the layer shown. The method belongs to the row, so one choice
// applies to S and P alike, and both columns are recalculated after it.
void TRepresentivePSDialog::CalcMethodComboChange()
{
    TRepresentivePSCalcData* row = GetCalcData(PSLayerTabs->currentIndex());
    if (!row || CalcMethodCombo->currentIndex() < 0)
        return;
    const ecCalcMethod chosen = methodOfItem(CalcMethodCombo->currentIndex());
    const ecCalcMethod before = row->GetCalcMethod();
    // Picking the item that is already stored ends here, with no recalculation.
    if (chosen == before)
        return;
    TByPSColumn* s = GetByPSColumn(row, false);
    TByPSColumn* p = GetByPSColumn(row, true);
    // Refused before anything is stored: a mode that is not one value can
    // not be the representative velocity, and the mark stays as it was.
    if (chosen == ecCalcMethod::mode) {
        // Either wave is enough to refuse. With the weighted average stored and S modes of 180 and
        // 210, the S column has two modes, the message appears, the combo returns to item 1 and
        // the row keeps the weighted average.
        for (TByPSColumn* column : {s, p})
            if (column && column->GetModes().size() > 1) {
                quarn::platform::messageService().showMessage(QStringLiteral("最頻値が複数あるため選択できません"));
                const bool was = filling_;
                filling_ = true;
                // Two cases suffice: the mode was chosen and differs from the stored method, so
                // the stored method can not be the mode here.
                CalcMethodCombo->setCurrentIndex(before == ecCalcMethod::average ? 0 : 1);
                filling_ = was;
                return;
            }
    }
    row->SetCalcMethod(chosen);
    for (TByPSColumn* column : {s, p})
        if (column)
            column->EnsureCalculated(true);
    RepresentiveSWaveSpeedEdit->setText(s ? fixedText(s->GetFloat(), Accuracy()) : QString());
    RepresentivePWaveSpeedEdit->setText(p ? fixedText(p->GetFloat(), Accuracy()) : QString());
    // Refills the whole panel from the model, so the labels and the selected item agree with what
    // is now stored.
    ShowPSExamination(PSLayerTabs->currentIndex());
}

// Runs on each edit of the text and writes it to the S and the P column, whichever exist, so the
// two carry the same comment once the field has been edited here.
void TRepresentivePSDialog::CommentEditChange()
{
    TRepresentivePSCalcData* row = GetCalcData(PSLayerTabs->currentIndex());
    if (!row)
        return;
    for (TByPSColumn* column : {GetByPSColumn(row, false), GetByPSColumn(row, true)})
        if (column)
            column->ChangeComment(CommentEdit->text());
}

// Rejecting an interval changes the statistics of its wave, so the steps run upwards: the mark and
// the column, then the row's result for that wave, then the panel.
void TRepresentivePSDialog::PSListCheckBoxChange(int col, int gridRow, bool state)
{
    if (col != 4)
        return;
    const int index = PSLayerTabs->currentIndex();
    TRepresentivePSCalcData* row = GetCalcData(index);
    const bool p = IsPWaveSelected();
    TByPSColumn* column = GetByPSColumn(row, p);
    // Turns the grid row into the interval index: with one header row, grid row 3 is interval 2.
    // The blank row of an empty list gives 0, which the count check below turns away.
    const int k = gridRow - PSListSheet->FixedRows();
    // A missing row also ends here: GetByPSColumn gives null for it, so row can be used below
    // without a test of its own.
    if (!column || k < 0 || k >= column->GetSpeedDataCount())
        return;
    {
        calc::TAnnouncementRun run;
        // Stores, marks on a change and recomputes the column.
        column->SetSpeedDataReject(k, state);
        // The mark touches one wave, so the result of the other is left alone.
        if (p)
            row->UpdatePResult();
        else
            row->UpdateSResult();
    }
    // Called after the block, once the announcement run has ended. The list itself is not
    // refilled: its speeds do not depend on the mark, and the check box already shows the new
    // state.
    ShowPSExamination(index);
}

// Accepts the comment column and nothing else; an edit in any other column is answered as invalid.
// The comment is stored without the blanks around it. The value handed back to the grid is not
// altered.
void TRepresentivePSDialog::PSListCellValidate(int col, int gridRow, QString& value, bool& valid)
{
    if (col != 5) {
        valid = false;
        return;
    }
    valid = true;
    TByPSColumn* column = GetByPSColumnAt(PSLayerTabs->currentIndex(), IsPWaveSelected());
    TSpeedData* cell = column ? column->GetSpeedData(gridRow - PSListSheet->FixedRows()) : nullptr;
    if (cell)
        cell->ChangeComment(value.trimmed());
}

// The layer index is not used: the title names the wave and the method, and PrintPSList passes the
// layer's tab separately.
QString TRepresentivePSDialog::MakePSListTitle(int, int wave) const
{
    const QString waveText = wave == 1 ? QStringLiteral("P波") : QStringLiteral("S波");
    return TCalcFormUtilBase::MakeLayerCaption(kCaption, waveText + QStringLiteral(":PS検層による"), kListTitle);
}

// Prints the grid with the rows it holds at the moment. The layer and wave passed in go into the
// heading and do not load data, so the caller must have shown that list first, as PrintAllPSLists
// does. The last argument, 4, is the reject column.
void TRepresentivePSDialog::PrintPSList(int layerIndex, int wave)
{
    PrintGridWithRejectMarks(GroupTabs, MakePSListTitle(layerIndex, wave), PSListSheet, PSLayerTabs, layerIndex, 4);
}

// Prints each layer twice, S and then P; three layers give six sheets. It works by driving the
// visible page, since PrintPSList takes its rows from the grid on screen.
void TRepresentivePSDialog::PrintAllPSLists()
{
    // The page is brought to the front and refreshed first, so that the layer tabs counted below
    // match the sheet.
    SetActivePage(CalcByPSTab);
    PagesChange(Pages);
    const int remembered = PSLayerTabs->currentIndex();
    for (int i = 0; i < PSLayerTabs->count(); ++i) {
        PSLayerTabs->setCurrentIndex(i);
        // The direct call is needed for the tab that is already current: setCurrentIndex raises no
        // signal for it, and the layer would not be loaded.
        ShowPSLayer(i);
        for (int j = 0; j < PSPSTab->count(); ++j) {
            {
                // Blocked so that changing the wave tab does not fill the list through its
                // handler; the call just below fills it once, for a known layer and wave.
                const QSignalBlocker block(PSPSTab);
                PSPSTab->setCurrentIndex(j);
            }
            ShowPSList(i, j == 1);
            PrintPSList(i, j);
        }
    }
    // Goes back to the layer shown at the start. With no layers the remembered index is -1, and
    // there is nothing to go back to.
    if (remembered >= 0 && remembered < PSLayerTabs->count()) {
        PSLayerTabs->setCurrentIndex(remembered);
        ShowPSLayer(remembered);
    }
}

// --- N values and depth ------------------------------------------------------------------

void TRepresentivePSDialog::BuildNValue2Page()
{
    // Built in the same order as the PS page: widgets, connections, page entry. The two combos get
    // no items here; ClearNValue2Tab loads them each time the page is refreshed.
    EstimateFromNValue2Tab = new QWidget;
    EstimateFromNValue2Tab->setObjectName(QStringLiteral("EstimateFromNValue2Tab"));
    NLayer2Tabs = new QTabBar(EstimateFromNValue2Tab);
    NLayer2Tabs->setObjectName(QStringLiteral("NLayer2Tabs"));
    NLayer2Tabs->setExpanding(false);
    auto* header = new QWidget(EstimateFromNValue2Tab);
    header->setObjectName(QStringLiteral("NHeader2Panel"));
    NValue2Edit = valueLabel("NValue2Edit");
    NComment2Edit = new QLineEdit;
    NComment2Edit->setObjectName(QStringLiteral("NComment2Edit"));
    NValue2GeologicalAgeCombo = new QComboBox;
    NValue2GeologicalAgeCombo->setObjectName(QStringLiteral("NValue2GeologicalAgeCombo"));
    NValue2RockSoilTypeCombo = new QComboBox;
    NValue2RockSoilTypeCombo->setObjectName(QStringLiteral("NValue2RockSoilTypeCombo"));
    auto* line1 = new QHBoxLayout;
    line1->addWidget(new QLabel(QStringLiteral("S波代表速度")));
    line1->addWidget(NValue2Edit);
    line1->addWidget(new QLabel(QStringLiteral("備考")));
    line1->addWidget(NComment2Edit, 1);
    auto* line2 = new QHBoxLayout;
    line2->addWidget(new QLabel(QStringLiteral("堆積時代")));
    line2->addWidget(NValue2GeologicalAgeCombo);
    line2->addWidget(new QLabel(QStringLiteral("土質・岩種")));
    line2->addWidget(NValue2RockSoilTypeCombo);
    line2->addStretch(1);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->addLayout(line1);
    headerLayout->addLayout(line2);
    NValue2Sheet = NewGrid(EstimateFromNValue2Tab);
    NValue2Sheet->setObjectName(QStringLiteral("NValue2Sheet"));
    NValue2Sheet->SetColCount(9);
    NValue2Sheet->SetRowCount(2);
    NValue2Sheet->SetFixedRows(1);
    NValue2Sheet->SetFixedCols(0);
    NValue2Sheet->SetEditing(true);
    const QStringList headers{QStringLiteral("地点・孔番"), QStringLiteral("深度範囲"), QStringLiteral("中央深度"),
                              QStringLiteral("層厚"),       QStringLiteral("基準深度"), QStringLiteral("代表N値"),
                              QStringLiteral("推定速度"),   QStringLiteral("棄却"),     QStringLiteral("備考")};
    // Parallel to the nine headers, as on the PS page; a new column needs an entry in both lists
    // and a new count in SetColCount.
    const int widths[] = {161, 88, 63, 64, 71, 57, 73, 42, 330};
    for (int c = 0; c < headers.size(); ++c) {
        NValue2Sheet->SetCells(c, 0, headers[c]);
        NValue2Sheet->SetColWidths(c, widths[c]);
    }
    auto* layout = new QVBoxLayout(EstimateFromNValue2Tab);
    layout->addWidget(NLayer2Tabs);
    layout->addWidget(header);
    layout->addWidget(NValue2Sheet, 1);

    // Changing the tab loads the layer chosen; the tab bar is still empty here, so connecting
    // shows nothing by itself.
    connect(NLayer2Tabs, &QTabBar::currentChanged, this,
            Guarded([this] { ShowNValue2Layer(NLayer2Tabs->currentIndex()); }));
    connect(NComment2Edit, &QLineEdit::textEdited, this, [this] { Pass([this] { NComment2EditChange(); }); });
    // activated is raised by the user's choice and not by setCurrentIndex, so selecting the stored
    // age while a layer is shown is not taken for an edit. The soil type below works the same way.
    connect(NValue2GeologicalAgeCombo, &QComboBox::activated, this,
            [this] { Pass([this] { NValue2GeologicalAgeComboChange(); }); });
    connect(NValue2RockSoilTypeCombo, &QComboBox::activated, this,
            [this] { Pass([this] { NValue2RockSoilTypeComboChange(); }); });
    // Three columns can be edited: 4 the reference depth, 7 the reject mark, 8 the comment. The
    // others are derived or come from the site. NValue2CheckBoxChange and NValue2CellValidate test
    // these same numbers.
    NValue2Sheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 4 ? edPositiveFloat : col == 7 ? edCheckBox : col == 8 ? edNormal : edNone;
    };
    NValue2Sheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    NValue2Sheet->OnCheckBoxChange = [this](QObject*, int col, int row, bool state) {
        quarn::platform::runGuarded([&] { NValue2CheckBoxChange(col, row, state); });
    };
    NValue2Sheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { NValue2CellValidate(col, row, value, valid); });
    };

    TPage entry;
    entry.page = EstimateFromNValue2Tab;
    entry.caption = QStringLiteral("N値と深度");
    entry.grid = NValue2Sheet;
    entry.refresh = [this] { ShowNValue2Tab(); };
    entry.used = [](calc::TBasicCalcObject* object) {
        auto* ps = dynamic_cast<TRepresentivePSCalcObject*>(object);
        return ps && ps->GetCalcByNValue2();
    };
    // As on the PS page, the layer is looked up when the title or the print is asked for.
    entry.title = [this] { return MakeNValue2SheetTitle(NLayer2Tabs->currentIndex()); };
    entry.print = [this] { PrintNValue2Sheet(NLayer2Tabs->currentIndex()); };
    entry.printAll = [this] { PrintAllNValue2Sheets(); };
    AddPage(std::move(entry));
}

// Clearing comes first for two reasons: it loads the combo items that ShowNValue2Header later
// searches by text, and it leaves a blank page when the layer has no column, since
// ShowNValue2Layer then returns without touching anything.
void TRepresentivePSDialog::ShowNValue2Tab()
{
    if (!GetPSObject())
        return;
    ClearNValue2Tab();
    RebuildLayerTabs(NLayer2Tabs);
    ShowNValue2Layer(NLayer2Tabs->currentIndex());
}

void TRepresentivePSDialog::ClearNValue2Tab()
{
    const bool was = filling_;
    filling_ = true;
    // The items are removed before they are added, or each refresh would append the whole list
    // again.
    NValue2GeologicalAgeCombo->clear();
    NValue2GeologicalAgeCombo->addItems(*geologicalAgeNames_);
    NValue2RockSoilTypeCombo->clear();
    NValue2RockSoilTypeCombo->addItems(*rockSoilTypeNames_);
    NValue2Edit->clear();
    NComment2Edit->clear();
    // Filling the lists has made their first items current. Without this reset a page with no
    // layer would seem to have an age and a soil type.
    NValue2GeologicalAgeCombo->setCurrentIndex(-1);
    NValue2RockSoilTypeCombo->setCurrentIndex(-1);
    NValue2Sheet->ClearNormalCells();
    NValue2Sheet->SetRowCount(NValue2Sheet->FixedRows() + 1);
    filling_ = was;
}

// Fills the fields above the grid. The velocity and the comment come from the column, while the
// age and the soil type come from its row. A null column blanks the velocity and the comment.
void TRepresentivePSDialog::ShowNValue2Header(TByNValueColumn2* column)
{
    const bool was = filling_;
    filling_ = true;
    TRepresentivePSCalcData* row = column ? column->GetRow() : nullptr;
    NValue2Edit->setText(column ? fixedText(column->GetFloat(), Accuracy()) : QString());
    NComment2Edit->setText(column ? column->GetComment() : QString());
    SelectComboItemByText(NValue2GeologicalAgeCombo, row ? GeologicalAgeText(row->GetGeologicalAge()) : QString());
    SelectComboItemByText(NValue2RockSoilTypeCombo, row ? RockSoilTypeText(row->GetRockSoilType()) : QString());
    filling_ = was;
}

// Shows the header and one grid row for each section of the layer. The caller's filling state is
// kept and restored, and ShowNValue2Header nests inside it in the same way.
void TRepresentivePSDialog::ShowNValue2Layer(int index)
{
    TByNValueColumn2* column = index < 0 ? nullptr : GetByNValue2ColumnAt(index);
    if (!column)
        return;
    const bool was = filling_;
    filling_ = true;
    ShowNValue2Header(column);
    NValue2Sheet->ClearNormalCells();
    const int n = column->GetSectionCount();
    // At least one row stays below the header, so a layer without sections has a single blank row.
    NValue2Sheet->SetRowCount(NValue2Sheet->FixedRows() + std::max(1, n));
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    // The rows are filled only when the current manager has this test as a TSpt; otherwise the
    // grid keeps its size and its cells stay blank.
    if (tests && tests->GetTestAs<organize::TSpt>(QStringLiteral("A1219"))) {
        for (int k = 0; k < n; ++k) {
            TSection* section = column->GetSection(k);
            // A missing section leaves a blank row, so the row number still leads back to the
            // section index in the edit handlers.
            if (!section)
                continue;
            const int g = NValue2Sheet->FixedRows() + k;
            TLayerDepth* boundary = section->GetLayerDepth();
            TSite* site = boundary ? boundary->GetOwner() : nullptr;
            const quarn::TDepth& top = section->GetStDepth();
            const quarn::TDepth& bottom = section->GetEdDepth();
            NValue2Sheet->SetCells(0, g, site ? site->GetName() : QString());
            NValue2Sheet->SetCells(1, g, depthText(top) + QStringLiteral("～") + depthText(bottom));
            // The centre and the thickness need both ends. A section from 4 to 6 has its centre at
            // 5 and a thickness of 2; with one end unknown both cells stay blank, though the range
            // still shows the known end.
            const bool both = !top.IsNoValue() && !bottom.IsNoValue();
            NValue2Sheet->SetCells(2, g, both ? depthText(quarn::TDepth::Middle(top, bottom)) : QString());
            NValue2Sheet->SetCells(3, g, both ? depthText(quarn::TDepth::Difference(bottom, top)) : QString());
            NValue2Sheet->SetCells(4, g, depthText(section->GetReferenceDepth()));
            NValue2Sheet->SetCells(5, g, decimalText(section->GetAverageNValue(), 1));
            NValue2Sheet->SetCells(6, g, fixedText(section->GetVs(), Accuracy()));
            NValue2Sheet->AddCheckBox(7, g, section->GetReject());
            NValue2Sheet->SetCells(8, g, section->GetComment());
        }
    }
    NValue2Sheet->AutoSizeColumns(false, 4);
    filling_ = was;
}

// Rewrites just the representative velocity and the velocity column after the age or the soil type
// has changed. The combos, comments and marks are left alone, so the user's selection is not
// disturbed.
void TRepresentivePSDialog::RefreshNValue2Values()
{
    TByNValueColumn2* column = GetByNValue2ColumnAt(NLayer2Tabs->currentIndex());
    if (!column)
        return;
    NValue2Edit->setText(fixedText(column->GetFloat(), Accuracy()));
    for (int k = 0; k < column->GetSectionCount(); ++k) {
        const int g = NValue2Sheet->FixedRows() + k;
        // Writes only to rows the grid has now, in case the column holds more sections than were
        // shown.
        if (TSection* section = column->GetSection(k); section && g < NValue2Sheet->RowCount())
            NValue2Sheet->SetCells(6, g, fixedText(section->GetVs(), Accuracy()));
    }
}

void TRepresentivePSDialog::NComment2EditChange()
{
    if (TByNValueColumn2* column = GetByNValue2ColumnAt(NLayer2Tabs->currentIndex()))
        column->ChangeComment(NComment2Edit->text());
}

// The age is stored on the row, yet the edit is taken only if the layer has the column this page
// shows. Storing comes before the refresh, which reads the velocities back from the model.
void TRepresentivePSDialog::NValue2GeologicalAgeComboChange()
{
    TRepresentivePSCalcData* row = GetCalcData(NLayer2Tabs->currentIndex());
    if (!row || !GetByNValue2Column(row))
        return;
    // Given a defined value before the text is looked up, so the row never receives an
    // uninitialised age.
    ecGeologicalAge age = ecGeologicalAge::unknown;
    GeologicalAgeFromText(NValue2GeologicalAgeCombo->currentText(), age);
    // Recalculates the row's columns and announces on a change only.
    row->SetGeologicalAge(age);
    const bool was = filling_;
    filling_ = true;
    RefreshNValue2Values();
    filling_ = was;
}

void TRepresentivePSDialog::NValue2RockSoilTypeComboChange()
{
    TRepresentivePSCalcData* row = GetCalcData(NLayer2Tabs->currentIndex());
    if (!row || !GetByNValue2Column(row))
        return;
    ecRockSoilType type = ecRockSoilType::unknown;
    RockSoilTypeFromText(NValue2RockSoilTypeCombo->currentText(), type);
    row->SetRockSoilType(type);
    const bool was = filling_;
    filling_ = true;
    RefreshNValue2Values();
    // With by_layer as the setting, the type the row gives back can differ from the item picked.
    // The combo is moved to that type here because RefreshNValue2Values does not touch the combos.
    if (row->GetRockSoilTypeSetting() == ecRockSoilType::by_layer)
        SelectComboItemByText(NValue2RockSoilTypeCombo, RockSoilTypeText(row->GetRockSoilType()));
    filling_ = was;
}

void TRepresentivePSDialog::NValue2CheckBoxChange(int col, int gridRow, bool state)
{
    if (col != 7)
        return;
    // A row that is missing makes the column null and a missing column makes the section null, so
    // the single test on the section covers all three.
    TRepresentivePSCalcData* row = GetCalcData(NLayer2Tabs->currentIndex());
    TByNValueColumn2* column = GetByNValue2Column(row);
    TSection* section = column ? column->GetSection(gridRow - NValue2Sheet->FixedRows()) : nullptr;
    if (!section)
        return;
    // ChangeReject tells whether the mark really moved, and an unchanged mark costs no
    // recalculation. The column is recalculated before the row's S result, so that update meets a
    // current column.
    if (section->ChangeReject(state)) {
        calc::TAnnouncementRun run;
        column->EnsureCalculated(true);
        // The row has no single result: its S velocity is updated (and
        // announced when it moved) by its own update.
        row->UpdateSResult();
    }
    // Done whether or not the mark changed, and after the announcement run has closed, so the
    // header shows the finished result.
    ShowNValue2Header(column);
}

// Handles the comment and the reference depth; any other column is accepted without storing
// anything. The section is found from the grid row as in NValue2CheckBoxChange.
void TRepresentivePSDialog::NValue2CellValidate(int col, int gridRow, QString& value, bool& valid)
{
    valid = true;
    TRepresentivePSCalcData* row = GetCalcData(NLayer2Tabs->currentIndex());
    TByNValueColumn2* column = GetByNValue2Column(row);
    TSection* section = column ? column->GetSection(gridRow - NValue2Sheet->FixedRows()) : nullptr;
    if (!section)
        return;
    if (col == 8) {
        section->ChangeComment(value.trimmed());
        return;
    }
    if (col != 4)
        return;
    const quarn::TDepth depth(value.trimmed());
    // Re-entering the depth already stored ends here, so leaving a cell unchanged neither marks
    // the document nor recalculates.
    if (quarn::TDepth::EqualsRaw(depth, section->GetReferenceDepth()))
        return;
    {
        calc::TAnnouncementRun run;
        // Stores, marks and recomputes the section's velocity.
        section->SetReferenceDepth(depth);
        // The order is section, column, row: the new depth changes the section's velocity, then
        // the layer's representative velocity, then the row's S result.
        column->EnsureCalculated(true);
        row->UpdateSResult();
    }
    // The reference depth belongs to one section, so just this row's velocity cell is rewritten,
    // together with the layer's result in the header.
    NValue2Sheet->SetCells(6, gridRow, fixedText(section->GetVs(), Accuracy()));
    ShowNValue2Header(column);
}

// Adds the layer to the title by way of the tab bar. PrintNValue2Sheet starts from the same plain
// title but passes the tabs and the index on to the print call instead, so the two must keep the
// same wording.
QString TRepresentivePSDialog::MakeNValue2SheetTitle(int layerIndex) const
{
    const QString title = TCalcFormUtilBase::MakeLayerCaption(kCaption, QStringLiteral("平均N値による"), kListTitle);
    return MakeOutputTitle(title, NLayer2Tabs, layerIndex);
}

// Prints the rows now in the grid, so the layer has to be shown beforehand. 7 is the reject column
// here, against 4 on the PS page.
void TRepresentivePSDialog::PrintNValue2Sheet(int layerIndex)
{
    const QString title = TCalcFormUtilBase::MakeLayerCaption(kCaption, QStringLiteral("平均N値による"), kListTitle);
    PrintGridWithRejectMarks(GroupTabs, title, NValue2Sheet, NLayer2Tabs, layerIndex, 7);
}

// Unlike PrintAllPSLists this leaves the walk over the layers to PrintCalculationSheets, as there
// is one list for each layer and no second tab bar. The first callback refreshes the page, the
// second loads the layer whose tab is current.
void TRepresentivePSDialog::PrintAllNValue2Sheets()
{
    const QString title = TCalcFormUtilBase::MakeLayerCaption(kCaption, QStringLiteral("平均N値による"), kListTitle);
    PrintCalculationSheets(
        GroupTabs, Pages, [this](QWidget*, QObject*) { PagesChange(Pages); }, this, title, EstimateFromNValue2Tab,
        [this](QWidget*, QObject*) { ShowNValue2Layer(NLayer2Tabs->currentIndex()); }, this, NValue2Sheet, NLayer2Tabs,
        7);
}
