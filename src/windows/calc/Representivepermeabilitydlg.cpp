/*
 * Drives the window in which a permeability value is chosen for the layers of a data set: a
 * summary grid, pages for the field test, laboratory test and particle size methods, a page for
 * given or referenced values, and the settings. The pages read the calculation objects through the
 * typed utility, and edits go back through the setters of those objects, after which the dependent
 * cells are written again. The methods switched on decide which columns exist, so column positions
 * are looked up again when they may have changed, and a negative or no-value position means an
 * absent column. Coefficients are stored on the m/s basis; with cm/s as display unit they are
 * multiplied by 100 for showing and divided again when read.
 */
#include "windows/calc/Representivepermeabilitydlg.h"

#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Representivepermeabilitycalc.h"
#include "calc/Representivepermeabilitycolumn.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Quarnadvstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Permeabilitytest.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numformat.h"
#include "values/Numtext.h"
#include "windows/calc/Representivepermeabilityutil.h"
#include "windows/calc/Strengthpages.h"
#include "windows/calc/Userinputpage.h"

#include <QActionGroup>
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

using TSlot = TCalcWindowSlot<TRepresentivePermeabilityDialog>;
namespace P = calc::representive_permeability;
using ecMethod = P::ecParticleSizeCalcMethod;

const QString kCaption = QStringLiteral("透水係数");
const QString kQuantity = QStringLiteral("代表透水係数");
// These captions are also lookup keys: FindMethodColumns searches the calculation's columns by
// them. Rewording one here without the column's own name would leave its index unresolved and its
// page and summary cells empty.
const QString kSiteName = QStringLiteral("現場透水試験より");
const QString kRoomName = QStringLiteral("室内透水試験より");
const QString kParticleName = QStringLiteral("粒度試験より");
const QString kUserName = QStringLiteral("直接指定・参照値");

// The stored C of the choices 1 to 5 (item 0 is the empty one).
constexpr double kCoefficientC[] = {1.5, 1.16, 0.7, 0.6, 0.46};

// At most eight decimals, trailing zeros dropped; empty for no value.
QString compact(double value)
{
    // Infinity and NaN are treated like a missing value, so a calculation that ran out of range
    // leaves the cell or edit blank.
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    return quarn::FormatFloatDecimals(value, -1, true);
}

// Reads an edit or cell text as a number. Text that is no number gives NoValueDouble through the
// fallback argument, and a result that is infinite or NaN is folded into the same mark, so callers
// have a single failure value to test for.
double numberOf(const QString& text)
{
    const double value = quarn::TextToFloat(text.trimmed(), quarn::NoValueDouble);
    return std::isfinite(value) ? value : quarn::NoValueDouble;
}

QString layerTitle(const QString& words)
{
    return TCalcFormUtilBase::MakeLayerCaption(kQuantity, words, QStringLiteral("検討結果一覧表"));
}

// The operations of a field or laboratory column as a layer page sees them.
template <class Column>
TStrengthLayerPage::TSource testColumnSource(std::function<Column*(int)> find,
                                             std::function<void(Column*, int, TAdvStringGrid*, int)> fill)
{
    // The operations that take a column get it as the base type and cast it back. A layer without
    // this method, or a column of another type, therefore reads as empty and ignores writes
    // instead of being an error.
    TStrengthLayerPage::TSource s;
    // The column is looked up again on each call and not kept, so the page follows a change of
    // data set or of the methods switched on.
    s.column = [find](int index) -> calc::TBasicColumn* { return find(index); };
    s.comment = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<Column*>(c);
        return column ? column->GetComment() : QString();
    };
    s.setComment = [](calc::TBasicColumn* c, const QString& text) {
        if (auto* column = dynamic_cast<Column*>(c))
            column->SetComment(text);
    };
    s.count = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<Column*>(c);
        return column ? column->GetSourceCount() : 0;
    };
    s.fill = [fill](calc::TBasicColumn* c, int item, TAdvStringGrid* grid, int g) {
        if (auto* column = dynamic_cast<Column*>(c))
            fill(column, item, grid, g);
    };
    // An item without a source counts as not rejected.
    s.rejected = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<Column*>(c);
        calc::TSourceData* source = column ? column->GetSource(item) : nullptr;
        return source && source->GetReject();
    };
    s.itemComment = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<Column*>(c);
        calc::TSourceData* source = column ? column->GetSource(item) : nullptr;
        return source ? source->GetComment() : QString();
    };
    s.setReject = [](calc::TBasicColumn* c, int item, bool reject) {
        if (auto* column = dynamic_cast<Column*>(c))
            column->SetSourceReject(item, reject);
    };
    s.setItemComment = [](calc::TBasicColumn* c, int item, const QString& text) {
        if (auto* column = dynamic_cast<Column*>(c))
            column->SetSourceComment(item, text);
    };
    return s;
}

// The button group makes the radios exclude each other even though labels and edits lie between
// them in the layout. No parent is passed, because adding the radio to the layout of a group box
// gives it one.
QRadioButton* addRadio(QVBoxLayout* layout, QButtonGroup* group, const QString& caption, const QString& name)
{
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(name);
    group->addButton(radio);
    layout->addWidget(radio);
    return radio;
}

QCheckBox* addCheck(QVBoxLayout* layout, const QString& caption, const QString& name)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

// Adds label, edit and unit text from left to right. The row layout has no widget of its own yet
// at this point, so the caller must add the row to the group's layout afterwards; that is what
// gives these widgets their parent.
QLineEdit* addEdit(QHBoxLayout* layout, const QString& before, const QString& name, const QString& after = {})
{
    if (!before.isEmpty())
        layout->addWidget(new QLabel(before));
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaximumWidth(120);
    layout->addWidget(edit);
    if (!after.isEmpty())
        layout->addWidget(new QLabel(after));
    return edit;
}

} // namespace

// The three method indices start as no value, so the column getters answer null until
// FindMethodColumns has run for a sheet.
TRepresentivePermeabilityDialog::TRepresentivePermeabilityDialog(QWidget* owner)
    : TCalcWindowFrame(owner, kCaption, QSize(941, 428)), bySiteIndex_(quarn::NoValueInt),
      byRoomIndex_(quarn::NoValueInt), byParticleSizeIndex_(quarn::NoValueInt)
{
    setWindowFlag(Qt::Tool, false);
    // The plain pointer has to be taken before the move, which empties util. The frame owns the
    // utility from then on, and typed_ is valid only as long as the frame keeps it.
    auto util = std::make_unique<TUtil>(this);
    typed_ = util.get();
    SetFormUtil(std::move(util));
    // Both lists are shared with the combo editors. They are refilled through the pointer and not
    // replaced, so whoever holds the pointer sees the current entries.
    selectionNames_ = std::make_shared<QStringList>();
    coefficientCNames_ = std::make_shared<QStringList>();
    // A page change closes an open cell editor, as in the other windows: its
    // text is taken over before the page goes.
    closeEditorOnPageChange_ = true;

    // The pages are built first because the loop at the end of the constructor dereferences their
    // grids.
    BuildSummaryPage();
    BuildTestPages();
    FinishPages();
    BuildSettingsPage();

    // The numbers are the ecAccuracy values stored on the sheet: 7, 8 and 9 stand for one, two and
    // three significant digits. The default of 8 matches what Accuracy() answers when no sheet is
    // open.
    QMenu* accuracy = AddAccuracyMenu(QStringLiteral("値の精度(&A)"),
                                      {{QStringLiteral("有効桁数を1桁とする(&1)"), 7},
                                       {QStringLiteral("有効桁数を2桁とする(&2)"), 8},
                                       {QStringLiteral("有効桁数を3桁とする(&3)"), 9}},
                                      8);
    accuracy->setObjectName(QStringLiteral("mAccuracy"));
    maDigit1 = AccuracyItem(0);
    maDigit2 = AccuracyItem(1);
    maDigit3 = AccuracyItem(2);
    mUnit = AddMenuBeforeHelp(QStringLiteral("表示単位(&U)"));
    mUnit->setObjectName(QStringLiteral("mUnit"));
    auto* units = new QActionGroup(mUnit);
    units->setExclusive(true);
    muMSec = mUnit->addAction(QStringLiteral("m/sec(&M)"));
    muCmSec = mUnit->addAction(QStringLiteral("cm/sec(&C)"));
    for (QAction* item : {muMSec, muCmSec}) {
        item->setCheckable(true);
        units->addAction(item);
    }
    // This mark is only a starting state; CheckMenuItems sets it from the project option.
    muMSec->setChecked(true);
    // The signal is triggered and not toggled: setChecked does not emit it, so setting the mark in
    // CheckMenuItems or SetUnit does not start another unit change.
    connect(muMSec, &QAction::triggered, this, Guarded([this] { muMSecClick(); }));
    connect(muCmSec, &QAction::triggered, this, Guarded([this] { muCmSecClick(); }));

    for (TAdvStringGrid* grid : {SummarySheet, CalcBySitePermeabilityTab->Sheet, CalcByRoomPermeabilityTab->Sheet,
                                 EstimateFromParticleSizeTab->Sheet, UserInputTab->UserSheet}) {
        quarn::advstringgrid::SetStandardLook(grid, font());
        BindGrid(grid);
    }
}

TRepresentivePermeabilityDialog::~TRepresentivePermeabilityDialog()
{
    // Runs while the members of this class still exist. Once this body has ended, the column
    // positions and shared lists that the page and grid callbacks use are gone.
    ReleaseControls();
}

bool TRepresentivePermeabilityDialog::Show(QObject* owner, calc::TBasicCalc* sheet)
{
    return TSlot::Show(owner, sheet);
}

void TRepresentivePermeabilityDialog::Notify(const QString& text)
{
    TSlot::Notify(text);
}

TRepresentivePermeabilityDialog* TRepresentivePermeabilityDialog::Instance()
{
    return TSlot::Instance();
}

calc::TRepresentivePermeabilityCalc* TRepresentivePermeabilityDialog::GetTypedCalc() const
{
    // The utility is asked only while the frame has a sheet, so a callback that arrives without
    // one gets null. GetTypedObject and GetCalcData keep the same guard, which is why their
    // callers test the returned pointer and not the sheet.
    return GetCalc() ? typed_->GetTypedCalc() : nullptr;
}

calc::TRepresentivePermeabilityCalcObject* TRepresentivePermeabilityDialog::GetTypedObject() const
{
    return GetCalc() ? typed_->GetTypedObject() : nullptr;
}

calc::TRepresentivePermeabilityCalcData* TRepresentivePermeabilityDialog::GetCalcData(int index) const
{
    return GetCalc() ? typed_->GetTypedData(index) : nullptr;
}

int32_t TRepresentivePermeabilityDialog::Accuracy() const
{
    calc::TRepresentivePermeabilityCalc* sheet = GetTypedCalc();
    return sheet ? static_cast<int32_t>(sheet->GetAccuracy()) : 8;
}

int32_t TRepresentivePermeabilityDialog::GetAccuracyValue() const
{
    return Accuracy();
}

void TRepresentivePermeabilityDialog::SetAccuracyValue(int32_t value)
{
    calc::TRepresentivePermeabilityCalc* sheet = GetTypedCalc();
    // Choosing the accuracy already in force does not call the setter, so it leaves the sheet
    // untouched.
    if (sheet && static_cast<int32_t>(sheet->GetAccuracy()) != value)
        sheet->SetAccuracy(static_cast<quarn::ecAccuracy>(value));
}

void TRepresentivePermeabilityDialog::CheckMenuItems()
{
    // The unit mark is taken from the project option on each check and not from the last click in
    // this window, so it stays right when the option is changed elsewhere.
    TCalcWindowFrame::CheckMenuItems();
    (PermeabilityInCentimeter() ? muCmSec : muMSec)->setChecked(true);
}

void TRepresentivePermeabilityDialog::OptionsChanged()
{
    // On the settings page the typed a= is converted to the new unit in place and not loaded
    // again, so a value that has not been applied yet survives the change.
    if (ActivePage() == SetupTab)
        ShowCreagerA(false);
    TCalcWindowFrame::OptionsChanged();
}

void TRepresentivePermeabilityDialog::SetUtilCalc(calc::TBasicCalc* sheet)
{
    // Column positions belong to the sheet and data set in view, so the search is handed over
    // together with the new sheet; positions found for an earlier one must not be used with it.
    typed_->SetCalc(sheet, [this] { FindMethodColumns(); });
}

void TRepresentivePermeabilityDialog::FindMethodColumns()
{
    // The positions depend on the methods the data set has switched on. This has to run again
    // after SetMethods, as ApplySettings does, because a kept index may no longer point at its own
    // method.
    bySiteIndex_ = typed_->FindColumnIndex(kSiteName);
    byRoomIndex_ = typed_->FindColumnIndex(kRoomName);
    byParticleSizeIndex_ = typed_->FindColumnIndex(kParticleName);
    // The position of the direct value column is kept by the utility; the summary reads it back
    // with GetUserColumnIndex.
    typed_->SetColumnIndices(kUserName, kCaption);
}

namespace {

template <class T> T* columnAt(const TCalcFormUtilBase* util, int rowIndex, int32_t index)
{
    // An index can be missing in two ways, as the no-value mark or as a negative number. Neither
    // may reach GetColumnAs as a position.
    if (quarn::IsNoValue(index) || index < 0)
        return nullptr;
    return util->GetColumnAs<T>(rowIndex, index);
}

} // namespace

P::TBySitePermeabilityColumn* TRepresentivePermeabilityDialog::GetBySiteColumn(int rowIndex) const
{
    // Null covers both no open sheet and a method that is not among the columns. The operations of
    // the layer pages accept null, so nothing has to be checked before a page asks. The same holds
    // for the two getters below.
    return GetCalc() ? columnAt<P::TBySitePermeabilityColumn>(typed_, rowIndex, bySiteIndex_) : nullptr;
}

P::TByRoomPermeabilityColumn* TRepresentivePermeabilityDialog::GetByRoomColumn(int rowIndex) const
{
    return GetCalc() ? columnAt<P::TByRoomPermeabilityColumn>(typed_, rowIndex, byRoomIndex_) : nullptr;
}

P::TByParticleSizeColumn* TRepresentivePermeabilityDialog::GetByParticleSizeColumn(int rowIndex) const
{
    return GetCalc() ? columnAt<P::TByParticleSizeColumn>(typed_, rowIndex, byParticleSizeIndex_) : nullptr;
}

// --- pages --------------------------------------------------------------------

void TRepresentivePermeabilityDialog::BuildSummaryPage()
{
    SummaryTab = new QWidget;
    SummaryTab->setObjectName(QStringLiteral("SummaryTab"));
    SummarySheet = new TAdvStringGrid(SummaryTab);
    SummarySheet->setObjectName(QStringLiteral("SummarySheet"));
    // With two fixed head rows, data row i lies in grid row FixedRows() + i, so data row 0 is grid
    // row 2. The edit handlers subtract FixedRows() to get back to the data row.
    SummarySheet->SetFixedRows(2);
    SummarySheet->SetFixedCols(1);
    SummarySheet->SetEditing(true);
    (new QVBoxLayout(SummaryTab))->addWidget(SummarySheet);
    // The positions are compared when an editor opens and not when this handler is set, because
    // BuildSummaryHeader moves them. The col >= 0 test keeps an absent column, stored as -1, from
    // matching a column number of -1.
    SummarySheet->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        if (col >= 0 && col == SummarySelectCol)
            editor = edComboList;
        else if (col >= 0 && col == SummaryCommentCol)
            editor = edNormal;
        else
            editor = edNone;
    };
    SummarySheet->OnGetEditorProp = [this](QObject*, int col, int) {
        if (col >= 0 && col == SummarySelectCol)
            quarn::advstringgrid::SetEditComboItems(SummarySheet, selectionNames_);
    };
    // The cells hold finished texts with their digits already chosen, so the grid must not format
    // them as numbers again.
    SummarySheet->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    SummarySheet->OnComboChange = [this](QObject*, int col, int row, int item, const QString&) {
        quarn::platform::runGuarded([&] { SummaryComboChange(col, row, item); });
    };
    SummarySheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { SummaryCellValidate(col, row, value, valid); });
    };
    TPage entry;
    entry.page = SummaryTab;
    entry.caption = QStringLiteral("総括表");
    entry.grid = SummarySheet;
    entry.refresh = [this] { ShowSummary(); };
    entry.title = [this] { return MakeSummaryTitle(); };
    // Printing all pages can come to this page while another one is in front, so the grid is
    // filled anew before it is printed.
    entry.printAll = [this] {
        ShowSummary();
        PrintGridWithTitle(GroupTabs, MakeSummaryTitle(), SummarySheet);
    };
    AddPage(entry);
}

void TRepresentivePermeabilityDialog::BuildTestPages()
{
    // Both test pages share these heads, and their order is relied on: the fill functions write
    // columns 0 to 2, SetHead(2) renews the coefficient head with its unit, and printCheckColumn 3
    // is 棄却. A head inserted in between means changing all of these.
    const QStringList testHeads{QStringLiteral("地点・孔番"), QStringLiteral("深度"), kCaption,
                                QStringLiteral("棄却"), QStringLiteral("備考")};
    // Column 2 shows the test's own coefficient, so that the user sees which
    // test to reject; the layer's value is 代表値 above the sheet.
    auto site = testColumnSource<P::TBySitePermeabilityColumn>(
        [this](int index) { return GetBySiteColumn(index); },
        [this](P::TBySitePermeabilityColumn* column, int item, TAdvStringGrid* grid, int g) {
            calc::TSourceData* source = column->GetSource(item);
            // Only a referenced TPermeabilityData row can be shown here. A source without one, or
            // with data of another type, leaves the cells of the row as they are.
            auto* row = source ? dynamic_cast<organize::TPermeabilityData*>(source->GetReferencedData()) : nullptr;
            if (!row)
                return;
            grid->SetCells(0, g, row->GetValueText(0));
            quarn::TDepth top;
            quarn::TDepth bottom;
            row->GetDepthRange(top, bottom);
            // A depth without a value leaves its side of the range blank, so a test with only a
            // top depth shows that depth followed by ～.
            const auto text = [](const quarn::TDepth& d) { return d.IsNoValue() ? QString() : d.GetText(); };
            grid->SetCells(1, g, text(top) + QStringLiteral("～") + text(bottom));
            grid->SetCells(2, g, TestValueText(row, column->GetSourceValue(item)));
        });
    CalcBySitePermeabilityTab = new TStrengthLayerPage(typed_, QStringLiteral("Sp"), testHeads, site);
    CalcBySitePermeabilityTab->setObjectName(QStringLiteral("CalcBySitePermeabilityTab"));
    CalcBySitePermeabilityTab->printCheckColumn = 3;

    auto room = testColumnSource<P::TByRoomPermeabilityColumn>(
        [this](int index) { return GetByRoomColumn(index); },
        [this](P::TByRoomPermeabilityColumn* column, int item, TAdvStringGrid* grid, int g) {
            calc::TSourceData* source = column->GetSource(item);
            organize::TBasicData* row = source ? source->GetReferencedData() : nullptr;
            TOrganizeManager* tests = GetCurrentOrganizeManager();
            // The row is filled only while the current organize manager knows the test A1218;
            // otherwise its cells stay untouched.
            if (!row || !tests || !tests->GetTestByCode(QStringLiteral("A1218")))
                return;
            TSite* place = row->GetSite();
            TSampleId* sample = row->GetSample();
            grid->SetCells(0, g, place ? place->GetName() : QString());
            // Both depths come from the sample, so without a sample only the ～ remains.
            grid->SetCells(1, g,
                           sample ? sample->GetStDepth().GetText() + QStringLiteral("～") + sample->GetEdDepth().GetText()
                                  : QStringLiteral("～"));
            grid->SetCells(2, g, TestValueText(row, column->GetSourceValue(item)));
        });
    CalcByRoomPermeabilityTab = new TStrengthLayerPage(typed_, QStringLiteral("Rp"), testHeads, room);
    CalcByRoomPermeabilityTab->setObjectName(QStringLiteral("CalcByRoomPermeabilityTab"));
    CalcByRoomPermeabilityTab->printCheckColumn = 3;

    // The particle size column keeps its own cells and not sources, so testColumnSource does not
    // fit it. The operations below do the same work through GetCell and the SetCell functions,
    // with the same handling of a null column or cell.
    TStrengthLayerPage::TSource particle;
    particle.column = [this](int index) -> calc::TBasicColumn* { return GetByParticleSizeColumn(index); };
    particle.comment = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<P::TByParticleSizeColumn*>(c);
        return column ? column->GetComment() : QString();
    };
    particle.setComment = [](calc::TBasicColumn* c, const QString& text) {
        if (auto* column = dynamic_cast<P::TByParticleSizeColumn*>(c))
            column->SetComment(text);
    };
    particle.count = [](calc::TBasicColumn* c) {
        auto* column = dynamic_cast<P::TByParticleSizeColumn*>(c);
        return column ? column->GetCellCount() : 0;
    };
    particle.fill = [this](calc::TBasicColumn* c, int item, TAdvStringGrid* grid, int g) {
        FillParticleSizeRow(c, item, grid, g);
    };
    particle.rejected = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<P::TByParticleSizeColumn*>(c);
        P::TParticleSizeCell* cell = column ? column->GetCell(item) : nullptr;
        return cell && cell->GetReject();
    };
    particle.itemComment = [](calc::TBasicColumn* c, int item) {
        auto* column = dynamic_cast<P::TByParticleSizeColumn*>(c);
        P::TParticleSizeCell* cell = column ? column->GetCell(item) : nullptr;
        return cell ? cell->GetComment() : QString();
    };
    particle.setReject = [](calc::TBasicColumn* c, int item, bool reject) {
        if (auto* column = dynamic_cast<P::TByParticleSizeColumn*>(c))
            column->SetCellReject(item, reject);
    };
    particle.setItemComment = [](calc::TBasicColumn* c, int item, const QString& text) {
        if (auto* column = dynamic_cast<P::TByParticleSizeColumn*>(c))
            column->SetCellComment(item, text);
    };
    // 係数C takes a choice from the list or a typed number, and other columns asked for here get no
    // editor. Outside the Hazen method PsCoefficientCCol is -1, and the col >= 0 test rules out a
    // match.
    particle.editor = [this](int col) { return col >= 0 && col == PsCoefficientCCol ? edComboEdit : edNone; };
    particle.editorItems = [this](int col) {
        return col >= 0 && col == PsCoefficientCCol ? coefficientCNames_ : std::shared_ptr<QStringList>();
    };
    particle.validate = [this](calc::TBasicColumn* column, int item, int col, int gridRow, QString& value) {
        return ParticleSizeValidate(column, item, col, gridRow, value);
    };
    // These heads are only a start. BuildParticleSizeHeader replaces them each time the page is
    // shown, since the columns between 試料番号 and 棄却 depend on the chosen formula; printCheckColumn
    // is set there as well.
    EstimateFromParticleSizeTab = new TStrengthLayerPage(
        typed_, QStringLiteral("Ps"),
        {QStringLiteral("地点・孔番"), QStringLiteral("試料番号"), QStringLiteral("棄却"), QStringLiteral("備考")},
        particle);
    EstimateFromParticleSizeTab->setObjectName(QStringLiteral("EstimateFromParticleSizeTab"));

    // The accuracy is passed as a function because no sheet is known at construction and the menu
    // can change the setting later.
    UserInputTab = new TUserInputPage(typed_, [this] { return Accuracy(); });
    UserInputTab->setObjectName(QStringLiteral("UserInputTab"));

    // Turns a test on the typed data set into the check that tells whether a page's method is in
    // use. A null object or one of another type fails the cast and counts as not in use.
    const auto uses = [](auto test) {
        return [test](calc::TBasicCalcObject* object) {
            auto* typed = dynamic_cast<calc::TRepresentivePermeabilityCalcObject*>(object);
            return typed && test(*typed);
        };
    };
    // Registers one layer page with its showing, title and printing. Page, title and refresh are
    // captured by value, because the stored functions outlive this function and its local names.
    const auto layerPage = [this](TStrengthLayerPage* page, const QString& caption, const QString& title,
                                  std::function<bool(calc::TBasicCalcObject*)> used, std::function<void()> refresh) {
        AddPage({page, caption, page->Sheet, refresh, used, [page, title] { return page->OutputTitle(title); },
                 [this, page, title] { page->Print(GroupTabs, title); },
                 [this, page, title, refresh] {
                     // The refresh comes first so that the heads and column positions match the
                     // current unit and method before the layers are printed.
                     refresh();
                     page->PrintAll(GroupTabs, Pages, title);
                 }});
    };
    layerPage(
        CalcBySitePermeabilityTab, QStringLiteral("現場透水試験"), layerTitle(QStringLiteral("現場透水試験による")),
        uses([](const calc::TRepresentivePermeabilityCalcObject& o) { return o.GetCalcBySitePermeability(); }), [this] {
            // The head carries the unit, which may have changed since the page was last shown, so
            // it is written again before each refresh.
            CalcBySitePermeabilityTab->SetHead(2, PermeabilityHead());
            CalcBySitePermeabilityTab->Refresh();
        });
    layerPage(
        CalcByRoomPermeabilityTab, QStringLiteral("室内透水試験"), layerTitle(QStringLiteral("室内透水試験による")),
        uses([](const calc::TRepresentivePermeabilityCalcObject& o) { return o.GetCalcByRoomPermeability(); }), [this] {
            CalcByRoomPermeabilityTab->SetHead(2, PermeabilityHead());
            CalcByRoomPermeabilityTab->Refresh();
        });
    layerPage(EstimateFromParticleSizeTab, QStringLiteral("粒度"), layerTitle(QStringLiteral("粒度による")),
              uses([](const calc::TRepresentivePermeabilityCalcObject& o) {
                  // The estimate has no switch of its own in the data set: ApplySettings stores
                  // undefined as the method when the box is not checked.
                  return o.GetCalcByParticleSize() != ecMethod::undefined;
              }),
              [this] { ShowParticleSizeTab(); });
    const QString userTitle =
        TCalcFormUtilBase::MakeCaption(kQuantity, QStringLiteral("指定値による"), QStringLiteral("検討結果一覧表"));
    // Shared by showing and by printing all pages, so the unit in the head is current in both
    // cases.
    const auto showUserInput = [this] {
        UserInputTab->UserSheet->SetCells(4, 0, UnitHead(QStringLiteral("設定値")));
        UserInputTab->Refresh();
    };
    // The empty entry before the last one means that this page, like the summary, brings no print
    // function of its own, only the one used when all pages are printed.
    AddPage({UserInputTab,
             kUserName,
             UserInputTab->UserSheet,
             showUserInput,
             uses([](const calc::TRepresentivePermeabilityCalcObject& o) { return o.GetUser(); }),
             [userTitle] { return userTitle; },
             {},
             [this, userTitle, showUserInput] {
                 showUserInput();
                 PrintGridWithTitle(GroupTabs, userTitle, UserInputTab->UserSheet);
             }});
}

QString TRepresentivePermeabilityDialog::UnitHead(const QString& head) const
{
    // The unit text is read from the project options at each call. A head made with it is right
    // only until the unit changes, so the pages set their heads again when they are shown.
    return head + QStringLiteral("(") + GetCurrentOptions().GetPermeabilityUnitText() + QStringLiteral(")");
}

QString TRepresentivePermeabilityDialog::PermeabilityHead() const
{
    return UnitHead(kCaption);
}

QString TRepresentivePermeabilityDialog::TestValueText(organize::TBasicData* row, double value) const
{
    if (!row || quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    // The test's own text, with the digits the sheet delivers; in cm/s the
    // same digits of the value times 100.
    const int32_t position = row->FindValueIndex(QStringLiteral("permeability"));
    const QString text = quarn::IsNoValue(position) || position < 0 ? QString() : row->GetValueText(position);
    if (!PermeabilityInCentimeter() && !text.isEmpty())
        return text;
    // Counts the digits in front of the exponent to keep the precision of the test's text. For
    // 1.23E-05 the E is at position 4 and the loop finds three digits, so two decimals are asked
    // for and the value times 100, 1.23E-03, keeps the same digits.
    int digits = 0;
    const qsizetype exponent = text.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    for (qsizetype i = 0; i < exponent; ++i)
        digits += text.at(i).isDigit() ? 1 : 0;
    // A text without an exponent, or no text at all, makes indexOf answer -1. The loop then does
    // not run and two decimals are used.
    const int decimals = digits > 0 ? digits - 1 : 2;
    return quarn::FormatFloatSignificant(PermeabilityInCentimeter() ? value * 100.0 : value, decimals);
}

// --- summary ------------------------------------------------------------------

QString TRepresentivePermeabilityDialog::MakeSummaryTitle() const
{
    return TCalcFormUtilBase::JoinText(kQuantity, QStringLiteral("総括表"));
}

void TRepresentivePermeabilityDialog::BuildSummaryHeader()
{
    // Everything is reset before the data set is checked. Without a data set no position of an
    // earlier one is left over, and the edit handlers, which test for col >= 0, do nothing.
    SummaryBySiteCol = SummaryByRoomCol = SummaryByParticleSizeCol = SummaryUserCol = -1;
    SummarySelectCol = SummaryResultCol = SummaryCommentCol = -1;
    summaryLines_.clear();
    summaryMethods_.clear();
    selectionNames_->clear();
    calc::TRepresentivePermeabilityCalcObject* object = GetTypedObject();
    if (!object)
        return;
    // Columns 0 to 2 are fixed by these heads and the method columns start at 3. BuildMethodGrid
    // adds the columns the data set needs, together with the entries of the selection list.
    QStringList headers{QString(), QStringLiteral("層名"), QStringLiteral("記号")};
    int first = 3;
    int last = 3;
    object->BuildMethodGrid(*selectionNames_, headers, summaryLines_, first, last);
    object->FillMethodItem(summaryMethods_);
    // The positions come in a fixed order: field test, laboratory test, particle size, direct
    // value, selection, result, comment. An entry beyond the end of the list gives -1, the same
    // mark as a column that is switched off.
    const auto at = [this](int i) {
        return i >= 0 && i < static_cast<int>(summaryLines_.size()) ? summaryLines_[static_cast<size_t>(i)] : -1;
    };
    SummaryBySiteCol = at(0);
    SummaryByRoomCol = at(1);
    SummaryByParticleSizeCol = at(2);
    SummaryUserCol = at(3);
    SummarySelectCol = at(4);
    SummaryResultCol = at(5);
    SummaryCommentCol = at(6);
    // The grid goes down to one data row while the heads are made; ShowSummary sets the real row
    // count afterwards.
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + 1);
    TCalcFormUtilBase::MakeMethodHeader(SummarySheet, headers, first, last, PermeabilityHead());
}

void TRepresentivePermeabilityDialog::ShowSummary()
{
    // The header has to come first, because the rows are written through the column positions it
    // sets.
    BuildSummaryHeader();
    calc::TRepresentivePermeabilityCalcObject* object = GetTypedObject();
    if (!object)
        return;
    const int n = object->GetDataCount();
    // An empty data set still keeps one blank data row: with two fixed rows, no data gives 3 grid
    // rows and five layers give 7.
    SummarySheet->SetRowCount(SummarySheet->FixedRows() + std::max(n, 1));
    for (int i = 0; i < n; ++i)
        SetSummaryRow(i, SummarySheet->FixedRows() + i);
    SummarySheet->AutoSizeColumns(true, 4);
}

void TRepresentivePermeabilityDialog::SetSummaryRow(int index, int gridRow)
{
    calc::TRepresentivePermeabilityCalcData* row = GetCalcData(index);
    if (!row)
        return;
    TLayer* layer = row->GetLayer();
    SummarySheet->SetCells(1, gridRow, layer ? layer->GetName() : QString());
    SummarySheet->SetCells(2, gridRow, layer ? layer->GetSymbol() : QString());
    typed_->SetColumnText(SummarySheet, SummaryBySiteCol, gridRow, row, bySiteIndex_);
    typed_->SetColumnText(SummarySheet, SummaryByRoomCol, gridRow, row, byRoomIndex_);
    typed_->SetColumnText(SummarySheet, SummaryByParticleSizeCol, gridRow, row, byParticleSizeIndex_);
    // The cells that can change through an edit are written by the routine that also refreshes
    // them later, so the first showing and a refresh cannot differ.
    WriteSummaryDependents(row, gridRow);
}

void TRepresentivePermeabilityDialog::RefreshSummaryRows()
{
    // No grid row has the number -1, so no row is left out.
    RefreshSummaryRows(-1);
}

void TRepresentivePermeabilityDialog::RefreshSummaryRows(int exceptedGridRow)
{
    calc::TRepresentivePermeabilityCalcObject* object = GetTypedObject();
    if (!object)
        return;
    const int fixed = SummarySheet->FixedRows();
    for (int i = 0; i < object->GetDataCount(); ++i) {
        const int g = fixed + i;
        // The grid can have fewer rows than the data set if it has not been rebuilt since rows
        // were added; data without a grid row is skipped. Only the dependent cells are written,
        // and the three test method columns stay as they are.
        if (g != exceptedGridRow && g < SummarySheet->RowCount())
            if (calc::TRepresentivePermeabilityCalcData* row = GetCalcData(i))
                WriteSummaryDependents(row, g);
    }
}

void TRepresentivePermeabilityDialog::WriteSummaryDependents(calc::TRepresentivePermeabilityCalcData* row, int g)
{
    calc::TRepresentivePermeabilityCalcObject* object = GetTypedObject();
    if (!object || !row)
        return;
    typed_->SetColumnText(SummarySheet, SummaryUserCol, g, row, typed_->GetUserColumnIndex());
    if (SummaryResultCol >= 0)
        SummarySheet->SetCells(SummaryResultCol, g, row->GetResultText());
    if (SummarySelectCol >= 0) {
        // The selection is an item of the list built by BuildSummaryHeader. An item outside that
        // list is shown as blank and is not used as an index.
        const int item = object->GetSelectedItemOfData(row);
        SummarySheet->SetCells(SummarySelectCol, g,
                               item >= 0 && item < selectionNames_->size() ? selectionNames_->at(item) : QString());
    }
    if (SummaryCommentCol >= 0)
        SummarySheet->SetCells(SummaryCommentCol, g, row->GetComment());
}

void TRepresentivePermeabilityDialog::SummaryComboChange(int col, int gridRow, int item)
{
    if (col < 0 || col != SummarySelectCol)
        return;
    calc::TRepresentivePermeabilityCalcObject* object = GetTypedObject();
    // A choice made in the blank row of an empty data set finds no data here and is dropped by the
    // check that follows.
    calc::TRepresentivePermeabilityCalcData* row = GetCalcData(gridRow - SummarySheet->FixedRows());
    if (!object || !row || item < 0)
        return;
    // The position in the list is not the method index, because the list is built from what the
    // data set offers, so the data set translates it. An item without a method leaves the
    // selection unchanged.
    const int method = object->GetMethodIndexOfItem(item);
    if (quarn::IsNoValue(method) || method < 0)
        return;
    // Kept to tell whether the choice changed the value. Two missing results count as equal
    // through the no-value test even if the mark does not compare equal to itself; a step between
    // no value and a value is a change, and the rows referring to this one are recalculated.
    const double before = row->GetResult();
    row->SetSelectedMethod(method);
    // Rows that take this one's value follow it at once.
    if (!(row->GetResult() == before || (quarn::IsNoValueDouble(before) && quarn::IsNoValueDouble(row->GetResult()))))
        for (int i = 0; i < object->GetDataCount(); ++i) {
            calc::TRepresentivePermeabilityCalcData* other = object->GetRow(i);
            calc::TByUserColumn* user = other && other != row ? other->GetUserColumn() : nullptr;
            if (user && user->GetReferencedData() == row) {
                // The referring row's user column is brought up to date before the row itself,
                // because the row's result is formed from its columns.
                user->EnsureCalculated(true);
                other->RecalculateAndNotify();
            }
        }
    // All rows are written, since the choice can have changed the direct value and result of rows
    // that refer to this one.
    RefreshSummaryRows(-1);
}

void TRepresentivePermeabilityDialog::SummaryCellValidate(int col, int gridRow, QString& value, bool& valid)
{
    // The trimmed text goes back to the grid through value, so the cell shows the same remark that
    // is stored. No input is refused here; columns other than the remark are simply not stored.
    value = value.trimmed();
    valid = true;
    if (col < 0 || col != SummaryCommentCol)
        return;
    if (calc::TRepresentivePermeabilityCalcData* row = GetCalcData(gridRow - SummarySheet->FixedRows()))
        row->SetRowComment(value);
}

// --- particle size ------------------------------------------------------------

void TRepresentivePermeabilityDialog::FillCoefficientCNames()
{
    // The numbers in the entries follow the display unit, so a stored 1.5 is listed as 150 in
    // cm/s. The order must match kCoefficientC in both lists, because ReadCoefficientC picks the
    // stored value by the position of the entry.
    if (PermeabilityInCentimeter())
        *coefficientCNames_ = QStringList{QString(),
                                          QStringLiteral("粒径のそろった砂(150)"),
                                          QStringLiteral("緩い細砂(116)"),
                                          QStringLiteral("締まった細砂(70)"),
                                          QStringLiteral("不均質な砂質土(60)"),
                                          QStringLiteral("細粒分混じりの砂質土(46)")};
    else
        *coefficientCNames_ = QStringList{QString(),
                                          QStringLiteral("粒径のそろった砂(1.5)"),
                                          QStringLiteral("緩い細砂(1.16)"),
                                          QStringLiteral("締まった細砂(0.7)"),
                                          QStringLiteral("不均質な砂質土(0.6)"),
                                          QStringLiteral("細粒分混じりの砂質土(0.46)")};
}

QString TRepresentivePermeabilityDialog::CoefficientCText(double c)
{
    // Counterpart of ReadCoefficientC: a stored C of 0.46 is formatted as 46 in cm/s and as 0.46
    // in m/s.
    if (quarn::IsNoValueDouble(c) || !std::isfinite(c))
        return QString();
    if (PermeabilityInCentimeter())
        return quarn::FormatFloatByMode(c * 100.0, 1, 0);
    return quarn::FormatFloatByMode(c, 3, 0);
}

bool TRepresentivePermeabilityDialog::ReadCoefficientC(const QString& text, double& c) const
{
    // The list is searched first, because a whole entry such as 締まった細砂(70) is not a number. It is
    // item 3 and gives kCoefficientC[2], 0.7, which is already on the stored basis and must not be
    // divided. A typed 70 in cm/s goes through the division below and gives 0.7 too.
    const int item = static_cast<int>(coefficientCNames_->indexOf(text));
    if (item > 0 && item <= 5) {
        c = kCoefficientC[item - 1];
        return true;
    }
    // The empty entry is refused like an unreadable number, so C cannot be cleared through this
    // function.
    if (item == 0)
        return false;
    c = numberOf(text);
    if (quarn::IsNoValueDouble(c))
        return false;
    // The sheet shows C times 100 in cm/s.
    if (PermeabilityInCentimeter())
        c /= 100.0;
    return true;
}

void TRepresentivePermeabilityDialog::BuildParticleSizeHeader()
{
    // Only the columns of the current method get a position, so the old ones are cleared first.
    // Filling, the editor and the validation rely on -1 for a column that is not there.
    PsCoefficientCCol = PsD10Col = PsD20Col = PsD30Col = PsD50Col = PsUniformityCol = PsVoidRatioCol = -1;
    PsPermeabilityCol = PsRejectCol = PsCommentCol = -1;
    FillCoefficientCNames();
    calc::TRepresentivePermeabilityCalcObject* object = GetTypedObject();
    QStringList heads{QStringLiteral("地点・孔番"), QStringLiteral("試料番号")};
    // Gives a head the next free position. After the two heads above the first call gets 2, so for
    // the Hazen method C is at 2, D10 at 3, the coefficient at 4, 棄却 at 5 and 備考 at 6.
    const auto give = [&heads](int& position, const QString& head) {
        position = static_cast<int>(heads.size());
        heads.append(head);
    };
    switch (object ? object->GetCalcByParticleSize() : ecMethod::undefined) {
    case ecMethod::creager:
        give(PsD20Col, QStringLiteral("20%粒径(mm)"));
        break;
    case ecMethod::simple_hazen:
        give(PsD10Col, QStringLiteral("10%粒径(mm)"));
        break;
    case ecMethod::hazen:
        give(PsCoefficientCCol, QStringLiteral("係数C"));
        give(PsD10Col, QStringLiteral("10%粒径(mm)"));
        break;
    case ecMethod::user_define: {
        // Only the variables the formula uses get a column. A formula with $UC and $D10 puts D10
        // at 2 and the uniformity coefficient at 3; one that names no known variable adds no
        // column.
        QStringList used;
        object->GetFormula().GetVariableNames(used);
        // A fixed order, whatever order the formula names them in.
        const std::pair<int*, std::pair<QString, QString>> variables[] = {
            {&PsD10Col, {QStringLiteral("$D10"), QStringLiteral("10%粒径(mm)")}},
            {&PsD20Col, {QStringLiteral("$D20"), QStringLiteral("20%粒径(mm)")}},
            {&PsD30Col, {QStringLiteral("$D30"), QStringLiteral("30%粒径(mm)")}},
            {&PsD50Col, {QStringLiteral("$D50"), QStringLiteral("50%粒径(mm)")}},
            {&PsUniformityCol, {QStringLiteral("$UC"), QStringLiteral("均等係数")}},
            {&PsVoidRatioCol, {QStringLiteral("$E"), QStringLiteral("間隙比")}}};
        for (const auto& [position, names] : variables)
            if (used.contains(names.first))
                give(*position, names.second);
        break;
    }
    default:
        break;
    }
    // These three close the list for each method, so their positions move with it: the coefficient
    // is at 3 for Creager and at 2 when no estimate is chosen.
    give(PsPermeabilityCol, PermeabilityHead());
    give(PsRejectCol, QStringLiteral("棄却"));
    give(PsCommentCol, QStringLiteral("備考"));
    EstimateFromParticleSizeTab->SetHeads(heads);
    // The position of 棄却 has just moved with the method, so the check column used for printing has
    // to follow it.
    EstimateFromParticleSizeTab->printCheckColumn = PsRejectCol;
}

void TRepresentivePermeabilityDialog::ShowParticleSizeTab()
{
    if (!GetTypedObject())
        return;
    // The rows are filled through the positions set here, so the header must be built before the
    // refresh.
    BuildParticleSizeHeader();
    EstimateFromParticleSizeTab->Refresh();
}

void TRepresentivePermeabilityDialog::FillParticleSizeRow(calc::TBasicColumn* c, int item, TAdvStringGrid* grid,
                                                          int g)
{
    auto* column = dynamic_cast<P::TByParticleSizeColumn*>(c);
    P::TParticleSizeCell* cell = column ? column->GetCell(item) : nullptr;
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    // As with the laboratory tests, a row is filled only while its test, here A1204, is known to
    // the current organize manager.
    if (!cell || !tests || !tests->GetTestByCode(QStringLiteral("A1204")))
        return;
    organize::TBasicData* row = cell->GetReferencedData();
    if (!row)
        return;
    TSite* place = row->GetSite();
    TSampleId* sample = row->GetSample();
    grid->SetCells(0, g, place ? place->GetName() : QString());
    grid->SetCells(1, g, sample ? sample->GetSampleName() : QString());
    if (PsCoefficientCCol >= 0)
        grid->SetCells(PsCoefficientCCol, g, CoefficientCText(cell->GetHazenC()));
    // Pairs each grid position with the number GetVariableValue expects: 0 to 3 for D10, D20, D30
    // and D50, 4 for the uniformity coefficient and 5 for the void ratio. Columns the method does
    // not use have position -1 and are passed over.
    const std::pair<int, int32_t> variables[] = {{PsD10Col, 0}, {PsD20Col, 1}, {PsD30Col, 2},
                                                 {PsD50Col, 3}, {PsUniformityCol, 4}, {PsVoidRatioCol, 5}};
    for (const auto& [col, variable] : variables)
        if (col >= 0)
            grid->SetCells(col, g, compact(column->GetVariableValue(item, variable)));
    grid->SetCells(PsPermeabilityCol, g, typed_->FormatPermeability(cell->GetResult()));
}

bool TRepresentivePermeabilityDialog::ParticleSizeValidate(calc::TBasicColumn* c, int item, int col, int gridRow,
                                                           QString& value)
{
    auto* column = dynamic_cast<P::TByParticleSizeColumn*>(c);
    P::TParticleSizeCell* cell = column ? column->GetCell(item) : nullptr;
    // A missing cell or another column is refused without a message; the message below is for text
    // that cannot be read as C.
    if (!cell || col != PsCoefficientCCol)
        return false;
    double coefficient = quarn::NoValueDouble;
    if (!ReadCoefficientC(value, coefficient)) {
        quarn::platform::messageService().showMessage(QStringLiteral("値が不正です"));
        return false;
    }
    // The column recalculates and the row's adopted value follows at once.
    column->SetCellHazenC(item, coefficient);
    // The cell text is made again from the stored value, so a chosen entry such as 緩い細砂(116) is
    // reduced to its number.
    value = CoefficientCText(cell->GetHazenC());
    TAdvStringGrid* grid = EstimateFromParticleSizeTab->Sheet;
    // The grid takes over only the edited cell through value, so the coefficient calculated from
    // the new C has to be written into its row here.
    grid->SetCells(PsPermeabilityCol, gridRow, typed_->FormatPermeability(cell->GetResult()));
    return true;
}

// --- units --------------------------------------------------------------------

void TRepresentivePermeabilityDialog::SetUnit(bool centimeter)
{
    // Only the display changes; no stored coefficient is converted. Choosing the unit already in
    // force does not mark the document, but the page is still shown again. Pages other than the
    // settings go through PagesChange, because their heads and texts contain the unit.
    const ecPermeabilityUnit unit = centimeter ? ecPermeabilityUnit::centimeter : ecPermeabilityUnit::meter;
    // The unit is a project option: a changed one is a change of the project.
    if (GetCurrentOptions().GetPermeabilityUnit() != unit) {
        GetCurrentOptions().SetPermeabilityUnit(unit);
        MarkDocumentModified();
    }
    (centimeter ? muCmSec : muMSec)->setChecked(true);
    // On the settings page only the shown a= follows the unit: the other
    // unapplied edits stay.
    if (ActivePage() == SetupTab)
        ShowCreagerA(false);
    else
        PagesChange(nullptr);
}

void TRepresentivePermeabilityDialog::muMSecClick()
{
    SetUnit(false);
}

void TRepresentivePermeabilityDialog::muCmSecClick()
{
    SetUnit(true);
}

// --- settings -----------------------------------------------------------------

void TRepresentivePermeabilityDialog::BuildSettingsPage()
{
    const auto modified = [this] { SettingsModified(); };
    const auto group = [this](const QString& caption, const QString& name) {
        auto* box = new QGroupBox(caption);
        box->setObjectName(name);
        // Inserted before the last item of the layout, so the groups appear in the order they are
        // made and the item already at the end stays there.
        SetupLayout->insertWidget(SetupLayout->count() - 1, box);
        return new QVBoxLayout(box);
    };
    QVBoxLayout* tests = group(QStringLiteral("透水試験結果を基に計算"), QStringLiteral("PermeabilityTestGroup"));
    BySitePermeabilityCheck =
        addCheck(tests, QStringLiteral("現場透水試験結果を基に計算する"), QStringLiteral("BySitePermeabilityCheck"));
    ByRoomPermeabilityCheck =
        addCheck(tests, QStringLiteral("室内透水試験結果を基に計算する"), QStringLiteral("ByRoomPermeabilityCheck"));

    QVBoxLayout* particle = group(QStringLiteral("粒度による推定"), QStringLiteral("ParticleSizeGroup"));
    EstimateFromParticleSizeCheck =
        addCheck(particle, QStringLiteral("粒度を基に推定する"), QStringLiteral("EstimateFromParticleSizeCheck"));
    auto* radios = new QButtonGroup(this);
    CreagerRadio = addRadio(particle, radios, QStringLiteral("20%粒径(D20)から推定(Creagerの表の近似式で求める)"),
                            QStringLiteral("CreagerRadio"));
    // The three formula labels are created without text, which ShowFormulaLabels sets and renews
    // for the unit.
    CreagerFormulaLabel = new QLabel;
    CreagerFormulaLabel->setObjectName(QStringLiteral("CreagerFormulaLabel"));
    particle->addWidget(CreagerFormulaLabel);
    auto* creager = new QHBoxLayout;
    CreagerAEdit = addEdit(creager, QStringLiteral("a="), QStringLiteral("CreagerAEdit"));
    CreagerBEdit = addEdit(creager, QStringLiteral("b="), QStringLiteral("CreagerBEdit"));
    creager->addStretch(1);
    particle->addLayout(creager);
    auto* recommended = new QHBoxLayout;
    recommended->addWidget(new QLabel(QStringLiteral("推奨値 ")));
    // The text given here is for m/s; ShowCreagerA switches it to 0.361 for cm/s.
    RecomValALabel = new QLabel(QStringLiteral("a= 0.00361"));
    RecomValALabel->setObjectName(QStringLiteral("RecomValALabel"));
    recommended->addWidget(RecomValALabel);
    // b is the exponent of D20, which stays in mm, so unlike a it is the same number in both units
    // and needs no label that is updated.
    recommended->addWidget(new QLabel(QStringLiteral("b= 2.32")));
    recommended->addWidget(new QLabel(QStringLiteral("(弊社近似値)")));
    recommended->addStretch(1);
    particle->addLayout(recommended);
    SimpleHazenRadio =
        addRadio(particle, radios, QStringLiteral("10%粒径(D10)から推定(Hazen簡易式)"), QStringLiteral("SimpleHazenRadio"));
    SimpleHazenFormulaLabel = new QLabel;
    SimpleHazenFormulaLabel->setObjectName(QStringLiteral("SimpleHazenFormulaLabel"));
    particle->addWidget(SimpleHazenFormulaLabel);
    HazenRadio = addRadio(particle, radios, QStringLiteral("10%粒径(D10)から推定(Hazen)"), QStringLiteral("HazenRadio"));
    auto* hazen = new QHBoxLayout;
    HazenTEdit = addEdit(hazen, QStringLiteral("温度(t)="), QStringLiteral("HazenTEdit"), QStringLiteral("℃"));
    hazen->addStretch(1);
    particle->addLayout(hazen);
    HazenFormulaLabel = new QLabel;
    HazenFormulaLabel->setObjectName(QStringLiteral("HazenFormulaLabel"));
    particle->addWidget(HazenFormulaLabel);
    // Must come after the three formula labels are created, since it writes to each of them.
    ShowFormulaLabels();
    UserRadio = addRadio(particle, radios, QStringLiteral("計算式"), QStringLiteral("UserRadio"));
    UserExpressionEdit = new QLineEdit;
    UserExpressionEdit->setObjectName(QStringLiteral("UserExpressionEdit"));
    particle->addWidget(UserExpressionEdit);
    ExpressionMsgLabel = new QLabel;
    ExpressionMsgLabel->setObjectName(QStringLiteral("ExpressionMsgLabel"));
    particle->addWidget(ExpressionMsgLabel);

    QVBoxLayout* user = group(QStringLiteral("直接指定・参照"), QStringLiteral("UserInputGroup"));
    UserInputCheck = addCheck(user, QStringLiteral("値を直接あるいは他の層等の値を参照して設定する"),
                              QStringLiteral("UserInputCheck"));

    // setChecked does not emit clicked, so ShowSettings can load the boxes and radios without
    // marking the page as changed.
    for (QCheckBox* box : {BySitePermeabilityCheck, ByRoomPermeabilityCheck, EstimateFromParticleSizeCheck, UserInputCheck})
        connect(box, &QCheckBox::clicked, this, modified);
    for (QRadioButton* radio : {CreagerRadio, SimpleHazenRadio, HazenRadio, UserRadio})
        connect(radio, &QRadioButton::clicked, this, modified);
    // Typing is the change; the page's own loading is not.
    for (QLineEdit* edit : {CreagerAEdit, CreagerBEdit, HazenTEdit})
        connect(edit, &QLineEdit::textEdited, this, modified);
    // textChanged also reports text set by the program, so the message is renewed when
    // ShowSettings loads an expression. This connection does not mark the settings as changed.
    connect(UserExpressionEdit, &QLineEdit::textChanged, this, Guarded([this] { UserExpressionEditChange(); }));
    // An expression counts as a change when the edit is finished, and only if it was typed: typing
    // sets the modified flag and setText clears it. Clearing it here keeps a further
    // editingFinished, such as the loss of focus after Enter, from marking the page again for the
    // same text.
    connect(UserExpressionEdit, &QLineEdit::editingFinished, this, [this] {
        if (UserExpressionEdit->isModified()) {
            UserExpressionEdit->setModified(false);
            SettingsModified();
        }
    });
}

void TRepresentivePermeabilityDialog::UserExpressionEditChange()
{
    // The old message goes first, so it does not stay beside a corrected expression. The text is
    // only checked here; it reaches the data set in ApplySettings.
    ExpressionMsgLabel->clear();
    calc::TRepresentivePermeabilityCalcObject* object = GetTypedObject();
    if (!object)
        return;
    QString message;
    if (!object->GetFormula().CheckExpression(UserExpressionEdit->text().trimmed(), message))
        ExpressionMsgLabel->setText(message);
}

void TRepresentivePermeabilityDialog::ShowSettings()
{
    if (calc::TRepresentivePermeabilityCalcObject* object = GetTypedObject()) {
        switch (object->GetCalcByParticleSize()) {
        case ecMethod::simple_hazen:
            SimpleHazenRadio->setChecked(true);
            break;
        case ecMethod::hazen:
            HazenRadio->setChecked(true);
            break;
        case ecMethod::user_define:
            UserRadio->setChecked(true);
            break;
        // Creager is also shown for a data set without an estimate. Its radio is then checked
        // while the box above it is not, and ApplySettings lets the box decide.
        default:
            CreagerRadio->setChecked(true);
            break;
        }
        CreagerBEdit->setText(compact(object->GetCreagerB()));
        HazenTEdit->setText(compact(object->GetHazenT()));
        UserExpressionEdit->setText(object->GetExpression());
        UserExpressionEdit->setModified(false);
        // Loads a from the data set and records the unit it is shown in, which a later unit change
        // or ApplySettings needs to read the edit.
        ShowCreagerA(true);
        BySitePermeabilityCheck->setChecked(object->GetCalcBySitePermeability());
        ByRoomPermeabilityCheck->setChecked(object->GetCalcByRoomPermeability());
        EstimateFromParticleSizeCheck->setChecked(object->GetCalcByParticleSize() != ecMethod::undefined);
        UserInputCheck->setChecked(object->GetUser());
    }
    // Comes last, so nothing done while loading leaves the page marked as changed. It also runs
    // when there is no data set.
    SettingsNotModified();
}

void TRepresentivePermeabilityDialog::ShowFormulaLabels()
{
    // The grain sizes are the sheet's (mm), k is shown in the display unit
    // and C in the basis of the sheet's 係数C column (150 for a uniform sand
    // in cm/s, 1.5 otherwise): in both k = 0.01 C (0.7 + 0.03t) D10².
    const bool centimeter = PermeabilityInCentimeter();
    const QString k = centimeter ? QStringLiteral("k: cm/s") : QStringLiteral("k: m/s");
    // %1 receives the percentage of the grain size, 20 for the Creager formula and 10 for the two
    // Hazen ones.
    const QString units = QStringLiteral("  (") + k + QStringLiteral("、D<sub>%1</sub>: mm)");
    // This formula text needs no factor for the unit, because a itself is shown 100 times larger
    // in cm/s.
    CreagerFormulaLabel->setText(QStringLiteral("k = a × D<sub>20</sub><sup>b</sup>") + units.arg(20) +
                                 QStringLiteral("  ( D20≧0.02mmで適用推奨)"));
    // Here the constant carries the unit. For D10 = 0.1 mm the first text gives 1.0 × 0.01 = 0.01
    // cm/s and the second 0.01 × 0.01 = 0.0001 m/s, the same coefficient.
    SimpleHazenFormulaLabel->setText((centimeter ? QStringLiteral("k = 1.0 × D<sub>10</sub><sup>2</sup>")
                                                 : QStringLiteral("k = 0.01 × D<sub>10</sub><sup>2</sup>")) +
                                     units.arg(10));
    // In this formula C carries the unit. At t = 10 the bracket is 1, so D10 = 0.1 mm gives 0.015
    // cm/s with C = 150 and 0.00015 m/s with C = 1.5.
    HazenFormulaLabel->setText(
        QStringLiteral("k = 0.01 × C ×( 0.7 + 0.03t ) × D<sub>10</sub><sup>2</sup>") + units.arg(10) +
        (centimeter ? QStringLiteral("  C: 粒径のそろった砂で150") : QStringLiteral("  C: 粒径のそろった砂で1.5")));
}

void TRepresentivePermeabilityDialog::ShowCreagerA(bool fromDataSet)
{
    const bool centimeter = PermeabilityInCentimeter();
    // The labels and the recommended a are renewed before the early return, so they are right for
    // the unit even when the text of a= is left alone.
    ShowFormulaLabels();
    calc::TRepresentivePermeabilityCalcObject* object = GetTypedObject();
    RecomValALabel->setText(centimeter ? QStringLiteral("a= 0.361") : QStringLiteral("a= 0.00361"));
    // If the text is already in the display unit it is not touched, so an entry that is incomplete
    // or not yet applied stays exactly as typed.
    if (!fromDataSet && centimeter == creagerAInCentimeter_)
        return;
    double a = quarn::NoValueDouble;
    if (fromDataSet) {
        a = object ? object->GetCreagerA() : quarn::NoValueDouble;
    } else {
        // The typed text is brought to the m/s basis by the unit it was shown in and then to the
        // new unit below. A typed 0.361 in cm/s becomes 0.00361 on the change to m/s and 0.361
        // again on the way back. Text that is no number becomes blank.
        a = numberOf(CreagerAEdit->text());
        if (!quarn::IsNoValueDouble(a) && creagerAInCentimeter_)
            a *= 0.01;
    }
    if (!quarn::IsNoValueDouble(a) && centimeter)
        a *= 100.0;
    CreagerAEdit->setText(compact(a));
    // Must be set together with the text. ApplySettings scales the edit by this flag and not by
    // the project option, so the two may not get out of step.
    creagerAInCentimeter_ = centimeter;
}

void TRepresentivePermeabilityDialog::ApplySettings()
{
    calc::TRepresentivePermeabilityCalcObject* object = GetTypedObject();
    if (!object) {
        SettingsNotModified();
        return;
    }
    // Stays undefined when the box is not checked, whichever radio is set; that is how the
    // particle size estimate is switched off.
    ecMethod method = ecMethod::undefined;
    if (EstimateFromParticleSizeCheck->isChecked()) {
        if (CreagerRadio->isChecked())
            method = ecMethod::creager;
        else if (SimpleHazenRadio->isChecked())
            method = ecMethod::simple_hazen;
        else if (HazenRadio->isChecked())
            method = ecMethod::hazen;
        else if (UserRadio->isChecked())
            method = ecMethod::user_define;
    }
    // The edit is converted by the unit its text was written in, so 0.361 shown in cm/s is stored
    // as 0.00361. A blank edit is stored as no value and is not scaled.
    double a = numberOf(CreagerAEdit->text());
    if (!quarn::IsNoValueDouble(a) && creagerAInCentimeter_)
        a *= 0.01;
    // The model's setters recalculate what uses a changed constant and mark
    // the document only for a changed value.
    object->SetCreagerA(a);
    object->SetCreagerB(numberOf(CreagerBEdit->text()));
    object->SetHazenT(numberOf(HazenTEdit->text()));
    if (UserExpressionEdit->text() != object->GetExpression())
        object->SetExpression(UserExpressionEdit->text());
    // The constants and the expression are stored before the methods, so a method switched on by
    // this call finds them in place.
    object->SetMethods(BySitePermeabilityCheck->isChecked(), ByRoomPermeabilityCheck->isChecked(), method,
                       UserInputCheck->isChecked());
    SettingsNotModified();
    // SetMethods can add or remove columns, so the positions are looked up anew before the tabs
    // are updated; a page shown by that update then reads through the right positions.
    FindMethodColumns();
    UpdateMethodTabs();
}

void TRepresentivePermeabilityDialog::ApplySettingsToAll()
{
    // The page goes into the current data set first, because the others copy from that data set
    // and not from the edits. Edits not yet applied therefore reach all of them.
    ApplySettings();
    calc::TRepresentivePermeabilityCalc* sheet = GetTypedCalc();
    calc::TRepresentivePermeabilityCalcObject* current = GetTypedObject();
    if (!sheet || !current)
        return;
    // The current data set is the source of the copy and is skipped, as are entries that give no
    // object.
    for (int i = 0; i < sheet->GetObjectCount(); ++i)
        if (calc::TRepresentivePermeabilityCalcObject* other = sheet->GetPermeabilityObject(i); other && other != current)
            other->CopySettings(*current);
}
