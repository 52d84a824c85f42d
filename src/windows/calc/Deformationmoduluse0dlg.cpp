/*
 * The E0 window's own part on top of the shared deformation-modulus dialog: its pages, its three
 * standards and the traffic between the settings controls and an E0 data set. Loading checks the
 * standard item and the boxes, then lets the chosen item decide which boxes are enabled and how
 * two of them are captioned. Storing reads the same controls back, and a method counts only while
 * its box is both checked and enabled. The item number ties these steps together: 0 is
 * construction, 1 road bridge, 2 railroad, in the order the constructor adds the captions.
 */
#include "windows/calc/Deformationmoduluse0dlg.h"

#include "calc/Deformationmoduluscalce0.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "values/Numtext.h"
#include "windows/calc/Deformationmodulusutil.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using TUtil = TDeformationModulusCalcFormUtil<calc::TDeformationModulusE0Calc, calc::TDeformationModulusE0CalcObject,
                                              calc::TMethodCalcData>;
using TSlot = TCalcWindowSlot<TDeformationModulusE0Dialog>;

// A free function, because the constructor needs the traits for the base class before any member
// of the dialog exists. The unnamed namespace keeps it apart from functions of the same name in
// other units.
TDeformationWindowTraits traits()
{
    TDeformationWindowTraits t;
    t.kind = 6;
    t.caption = QStringLiteral("変形係数(E0)");
    t.quantity = QStringLiteral("変形係数E0");
    t.clientSize = QSize(997, 409);
    t.userColumnName = QStringLiteral("直接指定-参照値");
    t.resultColumnName = QStringLiteral("変形係数E0");
    t.pages = {ecDeformationPage::summary,  ecDeformationPage::plate,    ecDeformationPage::pore,
               ecDeformationPage::uniaxial, ecDeformationPage::triaxial, ecDeformationPage::ps,
               ecDeformationPage::nvalue,   ecDeformationPage::user};
    // Uniaxial and triaxial share switch 2, just as the settings page has one compression box for
    // both, so the two pages go on and off together. The summary, N-value and direct-value pages
    // have no entry here.
    t.ownFlags = {{ecDeformationPage::plate, 0},
                  {ecDeformationPage::pore, 1},
                  {ecDeformationPage::uniaxial, 2},
                  {ecDeformationPage::triaxial, 2},
                  {ecDeformationPage::ps, 3}};
    t.soilChoices = {QStringLiteral("土質"), QStringLiteral("岩盤")};
    t.e0 = true;
    return t;
}

} // namespace

TDeformationModulusE0Dialog::TDeformationModulusE0Dialog(QWidget* owner)
    : TDeformationModulusDialogBase(owner, traits(), std::make_unique<TUtil>(this))
{
    setObjectName(QStringLiteral("TDeformationModulusE0Dialog"));
    // The position in this list is the item number that ApplyCompliantStandard,
    // LoadSettingsControls and ChosenStandard test for, so reordering the captions means changing
    // all three.
    AddStandardItems({QStringLiteral("建築基礎構造物設計指針(杭基礎)"),
                      QStringLiteral("道路橋示方書・同解説 IV 下部構造編"),
                      QStringLiteral("鉄道構造物等設計標準・同解説 土構造物")});
    CalcMethodGroup->setTitle(QStringLiteral("変形係数(E0)の求め方"));
    // WriteNValueFormulas puts its whole text into NValueExpressionLabel, several lines if need
    // be, so these extra labels stay hidden.
    NValueExpressionLabel1->hide();
    NValueExpressionLabel2->hide();
    NValueExpressionWarnLabel->hide();
}

TDeformationModulusE0Dialog::~TDeformationModulusE0Dialog()
{
    // Called here rather than left to the base destructor, where virtual calls no longer reach
    // this class's overrides.
    ReleaseControls();
}

bool TDeformationModulusE0Dialog::Show(QObject* owner, calc::TBasicCalc* sheet)
{
    return TSlot::Show(owner, sheet);
}

void TDeformationModulusE0Dialog::Notify(const QString& message)
{
    TSlot::Notify(message);
}

TDeformationModulusE0Dialog* TDeformationModulusE0Dialog::Instance()
{
    return TSlot::Instance();
}

void TDeformationModulusE0Dialog::SetUtilCalc(calc::TBasicCalc* sheet)
{
    // The cast holds because the constructor hands the base a TUtil. The column lookup goes along
    // as a callback because it is a protected member of the dialog.
    static_cast<TUtil*>(DeformationUtil())->SetCalc(sheet, [this] { FindMethodColumns(); });
}

void TDeformationModulusE0Dialog::CopySettings(calc::TBasicDeformationModulusCalcObject* from,
                                               calc::TBasicDeformationModulusCalcObject* to)
{
    auto* source = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(from);
    auto* target = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(to);
    // A null pointer or an object of another class fails its cast, and the target then keeps its
    // settings.
    if (source && target)
        target->ApplySettingsFrom(*source);
}

void TDeformationModulusE0Dialog::ApplyCompliantStandard()
{
    const int item = StandardItem();
    // With no item chosen the boxes keep their state and captions.
    if (item < 0)
        return;
    // These five are available under each standard; the switch settles only the plate, PS and
    // Poisson boxes.
    ByPoreLoadingCheck->setEnabled(true);
    ByCompressionCheck->setEnabled(true);
    ByNValueCheck->setEnabled(true);
    RockCalcCheck->setEnabled(true);
    UserInputCheck->setEnabled(true);
    switch (item) {
    case 0:
        // Disabling leaves the check mark in place, but StoreSettings then stores the method as
        // off. The 1/30 and 1/2 in these cases are caption text only; nothing is calculated here.
        ByPlateLoadingCheck->setEnabled(false);
        ByPSCheck->setEnabled(true);
        AutoPoissonCheck->setEnabled(true);
        ByPlateLoadingCheck->setText(QStringLiteral("平板載荷試験より求めた変形係数"));
        ByPSCheck->setText(QStringLiteral("せん断速度から求めた変形係数Epsの1/30"));
        break;
    case 1:
        ByPlateLoadingCheck->setEnabled(true);
        ByPSCheck->setEnabled(false);
        AutoPoissonCheck->setEnabled(false);
        ByPlateLoadingCheck->setText(QStringLiteral("平板載荷試験より求めた変形係数の1/2"));
        ByPSCheck->setText(QStringLiteral("せん断速度から求めた変形係数Eps"));
        break;
    default:
        // Item 2, railroad: both tests are available and neither caption carries a reduction.
        ByPlateLoadingCheck->setEnabled(true);
        ByPSCheck->setEnabled(true);
        AutoPoissonCheck->setEnabled(false);
        ByPlateLoadingCheck->setText(QStringLiteral("平板載荷試験より求めた変形係数"));
        ByPSCheck->setText(QStringLiteral("せん断速度から求めた変形係数Eps"));
        break;
    }
}

void TDeformationModulusE0Dialog::LoadSettingsControls(calc::TBasicDeformationModulusCalcObject* object)
{
    auto* o = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(object);
    if (!o)
        return;
    // Any standard other than road bridge and railroad shows as item 0.
    int item = 0;
    if (o->GetCompliantStandard() == ecCompliantStandard::road_bridge)
        item = 1;
    else if (o->GetCompliantStandard() == ecCompliantStandard::railroad)
        item = 2;
    StandardItems[static_cast<size_t>(item)]->setChecked(true);
    ByPlateLoadingCheck->setChecked(o->GetCalcByPlateLoading());
    ByPoreLoadingCheck->setChecked(o->GetCalcByPoreLoading());
    ByCompressionCheck->setChecked(o->GetCalcByCompression());
    ByPSCheck->setChecked(o->GetCalcByPs());
    ByNValueCheck->setChecked(o->GetCalcByNValue());
    AutoPoissonCheck->setChecked(o->GetAutoPoisson());
    RockCalcCheck->setChecked(o->GetRockCalc());
    UserInputCheck->setChecked(o->GetUser());
    // Has to follow the radio button, whose item it reads. Setting a button from code does not
    // count as a click in Qt, so the captions and enabled states must be brought up to date
    // explicitly.
    ApplyCompliantStandard();
}

ecCompliantStandard TDeformationModulusE0Dialog::ChosenStandard() const
{
    // No choice gives -1, which ends in the last branch and yields construction, matching the
    // fallback used on loading.
    const int item = StandardItem();
    return item == 1   ? ecCompliantStandard::road_bridge
           : item == 2 ? ecCompliantStandard::railroad
                       : ecCompliantStandard::construction;
}

bool TDeformationModulusE0Dialog::NValueDesignFlag() const
{
    return true;
}

void TDeformationModulusE0Dialog::WriteNValueFormulas(double coefficient, double add, ecCompliantStandard standard,
                                                      bool named, bool)
{
    const QString note = named ? StandardNote(standard) : QString();
    // Without a coefficient the text is one line per sand, and the standard's note is not used.
    NValueExpressionLabel->setText(quarn::IsNoValueDouble(coefficient)
                                       ? SandFormulaLines(QStringLiteral("E0"), add).join(QLatin1Char('\n'))
                                       : FormulaLine(QStringLiteral("E0"), coefficient, add, note, false));
    // The same factor in both units: N = 10 gives 27100 kN/㎡, or 27.1 MN/㎡.
    RockCalcExpressionLabel3->setText(UnitIsMN() ? QStringLiteral(" = 2.71N") : QStringLiteral(" = 2710N"));
}

void TDeformationModulusE0Dialog::StoreSettings(calc::TBasicDeformationModulusCalcObject* object)
{
    auto* o = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(object);
    if (!o)
        return;
    // A plate box left checked under item 0, or a PS box under item 1, is passed as false because
    // it is disabled there.
    o->SetMethods(ChosenStandard(), CheckedAndEnabled(ByPlateLoadingCheck), CheckedAndEnabled(ByPoreLoadingCheck),
                  CheckedAndEnabled(ByCompressionCheck), CheckedAndEnabled(ByPSCheck), CheckedAndEnabled(ByNValueCheck),
                  UserInputCheck->isChecked(), AutoPoissonCheck->isChecked(), RockCalcCheck->isChecked());
}
