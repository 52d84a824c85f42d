/*
 * Builds and serves the part that the deformation modulus windows share: pages, menus, column
 * lookups and the direct-value page. The traits name a window's pages; the constructor enters them
 * in the frame's page table, whose callbacks lead back here when a page is shown, printed or
 * tested for use. Sheet data is reached through the form utility after a check that the sheet is
 * still held. The method columns are found by name and kept as indices, so FindMethodColumns must
 * run before a column getter can return a column. The display unit is a project option that the
 * pages and formula labels follow.
 */
#include "windows/calc/Deformationmodulusdlg.h"

#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Deformationmoduluscalcbase.h"
#include "calc/Deformationmoduluscalccolumn.h"
#include "calc/Deformationmoduluscalcmethods.h"
#include "calc/Deformationmoduluscalcps.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Layer.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numformat.h"
#include "values/Numtext.h"
#include "windows/calc/Deformationmodulusutil.h"
#include "windows/calc/Userinputpage.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using calc::deformation_modulus::ecSoilType;

namespace {

// These texts are both the column names looked up in the sheet and the keys of methodIndices_. If
// one is changed without the column's own name, that method's column is no longer found.
const QString kPlate = QStringLiteral("平板載荷試験より");
const QString kPore = QStringLiteral("孔内載荷試験より");
const QString kUniaxial = QStringLiteral("一軸圧縮試験より");
const QString kTriaxial = QStringLiteral("三軸圧縮試験より");
const QString kPs = QStringLiteral("代表せん断速度より");
const QString kNValue = QStringLiteral("代表N値より");

QString pageCaption(ecDeformationPage page)
{
    switch (page) {
    case ecDeformationPage::summary:
        return QStringLiteral("総括表");
    case ecDeformationPage::plate:
        return QStringLiteral("平板載荷試験");
    case ecDeformationPage::pore:
        return QStringLiteral("孔内載荷試験");
    case ecDeformationPage::uniaxial:
        return QStringLiteral("一軸圧縮試験");
    case ecDeformationPage::triaxial:
        return QStringLiteral("三軸圧縮試験");
    case ecDeformationPage::ps:
        return QStringLiteral("代表せん断速度");
    case ecDeformationPage::nvalue:
        return QStringLiteral("代表N値");
    case ecDeformationPage::user:
        return QStringLiteral("直接指定・参照値");
    }
    return {};
}

} // namespace

// The base is initialised first, so it reads the caption and size before traits is moved into
// traits_. dutil_ takes the typed raw pointer before the body gives the utility to the frame; from
// then on the frame owns it and dutil_ only borrows it.
TDeformationModulusDialogBase::TDeformationModulusDialogBase(QWidget* owner, TDeformationWindowTraits traits,
                                                             std::unique_ptr<TDeformationModulusCalcFormUtilBase> util)
    : TCalcWindowFrame(owner, traits.caption, traits.clientSize), traits_(std::move(traits)), dutil_(util.get())
{
    SetFormUtil(std::move(util));
    soilList_ = std::make_shared<QStringList>();
    choiceList_ = std::make_shared<QStringList>();
    BuildPages();
    FinishPages();
    // The numbers are the stored accuracy codes: choosing two digits stores 8. A sheet whose code
    // has no item here shows the two-digit item checked, while its own code stays as it is.
    AddAccuracyMenu(QStringLiteral("有効桁数(&A)"),
                    {{QStringLiteral("有効桁数を1桁とする(&1)"), 7},
                     {QStringLiteral("有効桁数を2桁とする(&2)"), 8},
                     {QStringLiteral("有効桁数を3桁とする(&3)"), 9}},
                    8);
    // The indices follow the order of the items above, so an item inserted there shifts them.
    maDigit1 = AccuracyItem(0);
    maDigit2 = AccuracyItem(1);
    maDigit3 = AccuracyItem(2);
    mPressureUnit = AddMenuBeforeHelp(QStringLiteral("表示単位(&U)"));
    // The group is exclusive, so checking one unit unchecks the other. The MN mark set below is
    // only a start value; CheckMenuItems later moves it to match the project's option.
    auto* units = new QActionGroup(mPressureUnit);
    muKN = mPressureUnit->addAction(QStringLiteral("kN/㎡"));
    muMN = mPressureUnit->addAction(QStringLiteral("MN/㎡"));
    for (QAction* a : {muKN, muMN}) {
        a->setCheckable(true);
        units->addAction(a);
    }
    muMN->setChecked(true);
    // The signal is triggered, not toggled: setChecked does not emit it, so CheckMenuItems can
    // move the mark without writing the option or marking the project modified.
    connect(muKN, &QAction::triggered, this, Guarded([this] { muKNClick(); }));
    connect(muMN, &QAction::triggered, this, Guarded([this] { muMNClick(); }));
    BuildSettingsPage();
}

TDeformationModulusDialogBase::~TDeformationModulusDialogBase()
{
    // When the frame's own destructor runs, this class's members and overrides are already gone,
    // so a late focus or edit event must be cut off here.
    ReleaseControls();
}

TAdvStringGrid* TDeformationModulusDialogBase::NewGrid(QWidget* parent)
{
    auto* grid = new TAdvStringGrid(parent);
    quarn::advstringgrid::SetStandardLook(grid, font());
    // The user edits the cells each page's editor types open (選択, remarks,
    // soil type, factors, ratios); every other cell has none.
    grid->SetEditing(true);
    // Every page and the frame's key handling: all four windows get the E0
    // window's grid handling.
    BindGrid(grid);
    return grid;
}

void TDeformationModulusDialogBase::BuildPages()
{
    // The list's order becomes the tab order. A page missing from the traits is never built, so
    // code that touches a page's controls must be ready for them not to exist, as ShowUserInputTab
    // is.
    for (ecDeformationPage page : traits_.pages) {
        TPage entry;
        entry.caption = pageCaption(page);
        switch (page) {
        case ecDeformationPage::summary: {
            SummaryTab = new QWidget;
            SummaryTab->setObjectName(QStringLiteral("SummaryTab"));
            SummarySheet = NewGrid(SummaryTab);
            SummarySheet->setObjectName(QStringLiteral("SummarySheet"));
            SummarySheet->SetFixedRows(2);
            SummarySheet->SetFixedCols(1);
            (new QVBoxLayout(SummaryTab))->addWidget(SummarySheet);
            BindSummaryEvents();
            entry.page = SummaryTab;
            entry.grid = SummarySheet;
            entry.refresh = [this] { ShowSummary(); };
            entry.title = [this] { return MakeSummaryTitle(); };
            break;
        }
        case ecDeformationPage::plate:
            CalcByPlateLoadingTab =
                MakeLayerPage(page, PlateLayerTabs, PlateLoadingSheet, PlateGammaEdit, PlateRepresentLabel);
            entry.page = CalcByPlateLoadingTab;
            entry.grid = PlateLoadingSheet;
            break;
        case ecDeformationPage::pore:
            CalcByPoreLoadingTab =
                MakeLayerPage(page, PoreLayerTabs, PoreLoadingSheet, PoreGammaEdit, PoreRepresentLabel);
            entry.page = CalcByPoreLoadingTab;
            entry.grid = PoreLoadingSheet;
            break;
        case ecDeformationPage::uniaxial:
            CalcByUniaxialCompressionTab =
                MakeLayerPage(page, UniaxialLayerTabs, UniaxialSheet, UniaxialGammaEdit, UniaxialRepresentLabel);
            entry.page = CalcByUniaxialCompressionTab;
            entry.grid = UniaxialSheet;
            break;
        case ecDeformationPage::triaxial:
            CalcByTriaxialCompressionTab =
                MakeLayerPage(page, TriaxialLayerTabs, TriaxialSheet, TriaxialGammaEdit, TriaxialRepresentLabel);
            entry.page = CalcByTriaxialCompressionTab;
            entry.grid = TriaxialSheet;
            break;
        case ecDeformationPage::ps: {
            CalcByPSTab = new QWidget;
            CalcByPSTab->setObjectName(QStringLiteral("CalcByPSTab"));
            PsSheet = NewGrid(CalcByPSTab);
            PsSheet->setObjectName(QStringLiteral("PsSheet"));
            PsSheet->SetFixedRows(2);
            PsSheet->SetFixedCols(1);
            (new QVBoxLayout(CalcByPSTab))->addWidget(PsSheet);
            BindPSEvents();
            entry.page = CalcByPSTab;
            entry.grid = PsSheet;
            entry.refresh = [this] { ShowPSSheet(); };
            entry.title = [this] { return MakePSSheetTitle(); };
            break;
        }
        case ecDeformationPage::nvalue: {
            EstimateFromNValueTab = new QWidget;
            EstimateFromNValueTab->setObjectName(QStringLiteral("EstimateFromNValueTab"));
            NValueSheet = NewGrid(EstimateFromNValueTab);
            NValueSheet->setObjectName(QStringLiteral("NValueSheet"));
            NValueSheet->SetFixedRows(1);
            NValueSheet->SetFixedCols(1);
            (new QVBoxLayout(EstimateFromNValueTab))->addWidget(NValueSheet);
            BindNValueEvents();
            entry.page = EstimateFromNValueTab;
            entry.grid = NValueSheet;
            entry.refresh = [this] { ShowNValueSheet(); };
            entry.title = [this] { return MakeNValueSheetTitle(); };
            break;
        }
        case ecDeformationPage::user: {
            // The accuracy is passed as a function, not a number, so the page gets the sheet's
            // present code at each call and follows a later menu choice.
            UserInputTab = new TUserInputPage(dutil_, [this] { return Accuracy(); });
            UserInputTab->setObjectName(QStringLiteral("UserInputTab"));
            UserSheet = UserInputTab->UserSheet;
            UserSheet->setObjectName(QStringLiteral("UserSheet"));
            quarn::advstringgrid::SetStandardLook(UserSheet, font());
            // This grid is made by the page itself and not by NewGrid, so the standard look and
            // the shared handlers are given to it here.
            BindGrid(UserSheet);
            entry.page = UserInputTab;
            entry.grid = UserSheet;
            entry.refresh = [this] { ShowUserInputTab(); };
            entry.title = [this] { return MakeUserSheetTitle(); };
            break;
        }
        }
        // The summary gets no test, so its tab stays visible whatever methods are in use. The page
        // is captured by value because the callback outlives the loop variable.
        if (page != ecDeformationPage::summary)
            entry.used = [this, page](calc::TBasicCalcObject* object) { return IsPageUsed(page, object); };
        if (page == ecDeformationPage::plate || page == ecDeformationPage::pore ||
            page == ecDeformationPage::uniaxial || page == ecDeformationPage::triaxial) {
            // The four layer pages share these callbacks and are told apart by the captured page.
            // shownTab is read when printing starts, so the layer open at that moment is printed,
            // not the one open when the page was built. The other pages leave both print entries
            // empty and get the frame's default.
            entry.refresh = [this, page] { ShowLayerPage(page); };
            entry.title = [this, page] { return MakeLayerPageTitle(page, -1); };
            entry.print = [this, page] { PrintLayerPage(page, LayerPage(page).shownTab); };
            entry.printAll = [this, page] { PrintAllLayers(page); };
        }
        AddPage(std::move(entry));
    }
}

// --- sheet and lookups -----------------------------------------------------------

calc::TBasicDeformationModulusCalc* TDeformationModulusDialogBase::GetDeformationCalc() const
{
    // GetCalc comes first because it gives null once the registry has let the sheet go; the
    // utility is then not asked at all. The two getters below keep the same order.
    return GetCalc() ? dutil_->GetDeformationCalc() : nullptr;
}

calc::TBasicDeformationModulusCalcObject* TDeformationModulusDialogBase::GetDeformationObject() const
{
    return GetCalc() ? dutil_->GetDeformationObject() : nullptr;
}

calc::TBasicDeformationModulusCalcData* TDeformationModulusDialogBase::GetCalcData(int index) const
{
    // A row of another type also gives null, so callers have one test for a lost sheet and an
    // unsuitable row.
    return GetCalc() ? dynamic_cast<calc::TBasicDeformationModulusCalcData*>(dutil_->GetData(index)) : nullptr;
}

int32_t TDeformationModulusDialogBase::Accuracy() const
{
    calc::TBasicDeformationModulusCalc* sheet = GetDeformationCalc();
    // Without a sheet the code is 8, the same two digits that the accuracy menu falls back to.
    return sheet ? static_cast<int32_t>(sheet->GetAccuracy()) : 8;
}

bool TDeformationModulusDialogBase::UnitIsMN() const
{
    // The unit belongs to the project and not to the sheet, so this has an answer even when the
    // sheet is gone, and a change in one window concerns the others too.
    return GetCurrentOptions().GetDeformationModulusUnit() == quarn::ecPressureUnit::MN_m2;
}

QString TDeformationModulusDialogBase::FormatModulus(double kn) const
{
    return dutil_->FormatModulus(kn);
}

int32_t TDeformationModulusDialogBase::GetAccuracyValue() const
{
    calc::TBasicDeformationModulusCalc* sheet = GetDeformationCalc();
    // Unlike Accuracy(), this gives 0 without a sheet. No menu item has that value, so the check
    // mark goes to the fallback item, 8, and the menu still agrees with Accuracy().
    return sheet ? static_cast<int32_t>(sheet->GetAccuracy()) : 0;
}

void TDeformationModulusDialogBase::SetAccuracyValue(int32_t value)
{
    // The cast does not check the value; it relies on the codes given to AddAccuracyMenu. Without
    // a sheet the choice is dropped.
    if (calc::TBasicDeformationModulusCalc* sheet = GetDeformationCalc())
        sheet->SetAccuracy(static_cast<quarn::ecAccuracy>(value));
}

void TDeformationModulusDialogBase::CheckMenuItems()
{
    // The base sets the accuracy mark. For the unit, anything other than kN/㎡ marks the MN item,
    // so one of the two is checked whatever the option holds.
    TCalcWindowFrame::CheckMenuItems();
    (GetCurrentOptions().GetDeformationModulusUnit() == quarn::ecPressureUnit::kN_m2 ? muKN : muMN)->setChecked(true);
}

namespace {

// The unit is a project option: a changed one is a change of the project.
void setUnit(quarn::ecPressureUnit unit)
{
    // Choosing the unit already in use must not mark the project as modified.
    if (GetCurrentOptions().GetDeformationModulusUnit() == unit)
        return;
    GetCurrentOptions().SetDeformationModulusUnit(unit);
    calc::deformation_modulus::MarkDocumentModified();
}

} // namespace

void TDeformationModulusDialogBase::OptionsChanged()
{
    // The frame's part redraws the shown page but leaves the settings page alone, so the formula
    // labels must be restated here or they would keep numbers in the old unit.
    ShowNValueFormulas();
    TCalcWindowFrame::OptionsChanged();
}

void TDeformationModulusDialogBase::muKNClick()
{
    setUnit(quarn::ecPressureUnit::kN_m2);
    // The formula labels restate their numbers in the new unit; the
    // settings' unapplied edits stay.
    ShowNValueFormulas();
    PagesChange(nullptr);
}

void TDeformationModulusDialogBase::muMNClick()
{
    setUnit(quarn::ecPressureUnit::MN_m2);
    ShowNValueFormulas();
    PagesChange(nullptr);
}

void TDeformationModulusDialogBase::FindMethodColumns()
{
    // Indices are valid only for the columns they were looked up in. The map is emptied and
    // refilled as a whole, so nothing from the previous data set remains. As the group-changed
    // callback, this has to finish before pages read columns again.
    methodIndices_.clear();
    for (const QString& name : {kPlate, kPore, kUniaxial, kTriaxial, kPs, kNValue, QStringLiteral("換算係数α1"),
                                QStringLiteral("換算係数α2")})
        methodIndices_[name] = dutil_->FindColumnIndex(name);
    // The names of the direct-value and result columns differ between the windows, so they come
    // from the traits, and the utility keeps their indices instead of this map.
    dutil_->SetColumnIndices(traits_.userColumnName, traits_.resultColumnName);
}

int32_t TDeformationModulusDialogBase::MethodColumnIndex(const QString& name) const
{
    // A plain find is used because operator[] would insert a missing name with index 0, which
    // looks like a real column. The -1 returned instead is refused by columnOf.
    auto it = methodIndices_.find(name);
    return it == methodIndices_.end() ? -1 : it->second;
}

namespace {

template <class T>
T* columnOf(const TDeformationModulusCalcFormUtilBase* util, calc::TBasicCalcData* row, int32_t index)
{
    // Two forms of "no column" are refused: the -1 of a name not in the map and the no-value
    // index. The cast below then gives null for a column of another type, so the typed getters
    // return either the right column or null, and their callers must test for it.
    if (!row || index < 0 || quarn::IsNoValue(index))
        return nullptr;
    return dynamic_cast<T*>(util->GetColumnOfData(row, index));
}

} // namespace

calc::deformation_modulus::TByPlateLoadingColumn*
TDeformationModulusDialogBase::GetPlateLoadingColumn(calc::TBasicCalcData* row) const
{
    return columnOf<calc::deformation_modulus::TByPlateLoadingColumn>(dutil_, row, MethodColumnIndex(kPlate));
}

calc::deformation_modulus::TByPoreLoadingColumn*
TDeformationModulusDialogBase::GetPoreLoadingColumn(calc::TBasicCalcData* row) const
{
    return columnOf<calc::deformation_modulus::TByPoreLoadingColumn>(dutil_, row, MethodColumnIndex(kPore));
}

calc::deformation_modulus::TByUniaxialCompressionColumn*
TDeformationModulusDialogBase::GetUniaxialColumn(calc::TBasicCalcData* row) const
{
    return columnOf<calc::deformation_modulus::TByUniaxialCompressionColumn>(dutil_, row, MethodColumnIndex(kUniaxial));
}

calc::deformation_modulus::TByTriaxialCompressionColumn*
TDeformationModulusDialogBase::GetTriaxialColumn(calc::TBasicCalcData* row) const
{
    return columnOf<calc::deformation_modulus::TByTriaxialCompressionColumn>(dutil_, row, MethodColumnIndex(kTriaxial));
}

calc::deformation_modulus::TByPSColumn* TDeformationModulusDialogBase::GetPSColumn(calc::TBasicCalcData* row) const
{
    return columnOf<calc::deformation_modulus::TByPSColumn>(dutil_, row, MethodColumnIndex(kPs));
}

calc::deformation_modulus::TByNValueColumn*
TDeformationModulusDialogBase::GetNValueColumn(calc::TBasicCalcData* row) const
{
    return columnOf<calc::deformation_modulus::TByNValueColumn>(dutil_, row, MethodColumnIndex(kNValue));
}

double TDeformationModulusDialogBase::TextToValue(const QString& text)
{
    // The no-value number serves as the default, so text that cannot be read is recognised on the
    // next line and becomes 0, as do NaN and infinity. "18.5" gives 18.5 and "abc" gives 0; a
    // caller therefore cannot tell a typed 0 from a bad entry.
    const double value = quarn::TextToFloat(text, quarn::NoValueDouble);
    return quarn::IsNoValueDouble(value) || !std::isfinite(value) ? 0.0 : value;
}

void TDeformationModulusDialogBase::SetValueEditColor(
    QLineEdit* edit, calc::deformation_modulus::TBasicDeformationModulusCalcColumn* column, double value)
{
    // With no column there is no range to judge by, so the colour and the property keep their last
    // state.
    if (!edit || !column)
        return;
    // The column decides the range, so the same number can be accepted for one method and refused
    // for another. The field's text is not changed.
    const bool ok = column->IsGammaInRange(value);
    edit->setStyleSheet(ok ? QStringLiteral("background-color: rgb(255, 255, 255);")
                           : QStringLiteral("background-color: rgb(255, 0, 0);"));
    // The verdict is also kept as a property, so it can be read back without parsing the style
    // sheet.
    edit->setProperty("valueAccepted", ok);
}

bool TDeformationModulusDialogBase::IsPageUsed(ecDeformationPage page, calc::TBasicCalcObject* object) const
{
    auto* d = dynamic_cast<calc::TBasicDeformationModulusCalcObject*>(object);
    // A null object, or one of another calculation type, counts as not using the page, which hides
    // its tab.
    if (!d)
        return false;
    if (page == ecDeformationPage::nvalue)
        return d->GetCalcByNValue();
    if (page == ecDeformationPage::user)
        return d->GetUser();
    // The remaining pages are test methods whose flag differs by window, so the traits map each
    // page to its flag. A page without an entry counts as unused. The comparison with end() must
    // stay first in the return, because it->second may be read only after it.
    auto it = traits_.ownFlags.find(page);
    auto* m = dynamic_cast<calc::TMethodCalcObject*>(object);
    return it != traits_.ownFlags.end() && m && m->GetOwnFlag(it->second);
}

// --- direct values -----------------------------------------------------------------

void TDeformationModulusDialogBase::ShowUserInputTab()
{
    // A window whose traits leave out this page has neither the page nor its grid, so the test
    // must come before the header is written. The header is rewritten at each showing because the
    // unit may have changed since: with the unit text MN/㎡ it reads 設定値(MN/㎡).
    if (!UserInputTab)
        return;
    // The value is typed and shown in the display unit: its header says which.
    UserSheet->SetCells(
        4, 0, QStringLiteral("設定値(") + GetCurrentOptions().GetDeformationModulusUnitText() + QLatin1Char(')'));
    UserInputTab->Refresh();
}

QString TDeformationModulusDialogBase::MakeUserSheetTitle() const
{
    // The quantity comes from the traits, so each window gets its own title with the same wording
    // around it.
    return TCalcFormUtilBase::MakeCaption(traits_.quantity, QStringLiteral("指定値による"),
                                          QStringLiteral("検討結果一覧表"));
}

// --- N value -------------------------------------------------------------------------

QString TDeformationModulusDialogBase::MakeNValueSheetTitle() const
{
    // Built like the direct-value title; only the middle part, which says where the values come
    // from, differs.
    return TCalcFormUtilBase::MakeCaption(traits_.quantity, QStringLiteral("代表N値による"),
                                          QStringLiteral("検討結果一覧表"));
}
