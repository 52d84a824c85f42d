/*
 * The Ed window's own part on top of the shared deformation-modulus dialog. It knows a single
 * standard, railroad, so the settings page never has to weigh one set of methods against another:
 * applying the standard enables all five method boxes. Loading and storing move the check marks
 * between the controls and an Ed data set. The N-value formula is shown in two stages, first En
 * from N, then Ed from En.
 */
#include "windows/calc/Deformationmoduluseddlg.h"

#include "calc/Deformationmoduluscalced.h"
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

using TUtil = TDeformationModulusCalcFormUtil<calc::TDeformationModulusEdCalc, calc::TDeformationModulusEdCalcObject,
                                              calc::TMethodCalcData>;
using TSlot = TCalcWindowSlot<TDeformationModulusEdDialog>;

// Differs from a window with soil types in leaving soilChoices empty, so the N-value page offers
// none. The ed flag marks the window for the shared pages, and uniaxial and triaxial again answer
// to one switch, 2.
TDeformationWindowTraits traits()
{
    TDeformationWindowTraits t;
    t.kind = 7;
    t.caption = QStringLiteral("変形係数(Ed)");
    t.quantity = QStringLiteral("変形係数Ed");
    t.clientSize = QSize(978, 404);
    t.userColumnName = QStringLiteral("直接指定-参照値");
    t.resultColumnName = QStringLiteral("変形係数Ed");
    t.pages = {ecDeformationPage::summary,  ecDeformationPage::plate,    ecDeformationPage::pore,
               ecDeformationPage::uniaxial, ecDeformationPage::triaxial, ecDeformationPage::ps,
               ecDeformationPage::nvalue,   ecDeformationPage::user};
    t.ownFlags = {{ecDeformationPage::plate, 0},
                  {ecDeformationPage::pore, 1},
                  {ecDeformationPage::uniaxial, 2},
                  {ecDeformationPage::triaxial, 2},
                  {ecDeformationPage::ps, 3}};
    t.ed = true;
    return t;
}

} // namespace

TDeformationModulusEdDialog::TDeformationModulusEdDialog(QWidget* owner)
    : TDeformationModulusDialogBase(owner, traits(), std::make_unique<TUtil>(this))
{
    setObjectName(QStringLiteral("TDeformationModulusEdDialog"));
    // The only item, so its number is 0; ApplyCompliantStandard and LoadSettingsControls rely on
    // it being there.
    AddStandardItems({QStringLiteral("鉄道構造物等設計標準・同解説 基礎構造物")});
    CalcMethodGroup->setTitle(QStringLiteral("変形係数(Ex)の求め方"));
    // StoreSettings passes neither an automatic Poisson's ratio nor a rock setting, so their
    // controls are taken off the page.
    AutoPoissonCheck->hide();
    PoissonExpressionLabel->hide();
    RockCalcCheck->hide();
    NValueExpressionLabel1->hide();
    NValueExpressionLabel2->hide();
    NValueExpressionWarnLabel->hide();
}

TDeformationModulusEdDialog::~TDeformationModulusEdDialog()
{
    // Runs while the object is still an Ed dialog; in the base destructor this class's overrides
    // are out of reach.
    ReleaseControls();
}

bool TDeformationModulusEdDialog::Show(QObject* owner, calc::TBasicCalc* sheet)
{
    return TSlot::Show(owner, sheet);
}

void TDeformationModulusEdDialog::Notify(const QString& message)
{
    TSlot::Notify(message);
}

TDeformationModulusEdDialog* TDeformationModulusEdDialog::Instance()
{
    return TSlot::Instance();
}

void TDeformationModulusEdDialog::SetUtilCalc(calc::TBasicCalc* sheet)
{
    // The constructor created the util as this very TUtil, which is what makes the static cast
    // valid.
    static_cast<TUtil*>(DeformationUtil())->SetCalc(sheet, [this] { FindMethodColumns(); });
}

void TDeformationModulusEdDialog::CopySettings(calc::TBasicDeformationModulusCalcObject* from,
                                               calc::TBasicDeformationModulusCalcObject* to)
{
    auto* source = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(from);
    auto* target = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(to);
    // Both objects must be Ed data sets; otherwise nothing is copied.
    if (source && target)
        target->ApplySettingsFrom(*source);
}

void TDeformationModulusEdDialog::ApplyCompliantStandard()
{
    // StandardItem is -1 until an item is chosen, and the boxes are then left as they are.
    if (StandardItem() != 0)
        return;
    // Once this has run no method box is disabled, so CheckedAndEnabled comes down to the check
    // mark alone.
    for (QCheckBox* box : {ByPlateLoadingCheck, ByPoreLoadingCheck, ByCompressionCheck, ByPSCheck, ByNValueCheck})
        box->setEnabled(true);
    ByPlateLoadingCheck->setText(QStringLiteral("平板載荷試験より求めた変形係数"));
    ByPSCheck->setText(QStringLiteral("せん断速度から求めた変形係数Eps"));
}

// Carries no number, so unlike the En line it reads the same in kN and MN.
QString TDeformationModulusEdDialog::EdFromEnLine()
{
    return QStringLiteral("Ed = En/γ(γ:地盤調査係数)");
}

// Constant, since there is no other item to choose; StoreSettings names the same standard
// directly.
ecCompliantStandard TDeformationModulusEdDialog::ChosenStandard() const
{
    return ecCompliantStandard::railroad;
}

bool TDeformationModulusEdDialog::NValueDesignFlag() const
{
    return true;
}

void TDeformationModulusEdDialog::WriteNValueFormulas(double coefficient, double add, ecCompliantStandard standard,
                                                      bool named, bool)
{
    QString note;
    // For railroad the note repeats the caption of the window's own radio item; a data set whose
    // defaults come from another standard gets the shared name. An unnamed formula keeps the note
    // empty.
    if (named)
        note = standard == ecCompliantStandard::railroad ? QStringLiteral("鉄道構造物等設計標準・同解説 基礎構造物")
                                                         : StandardNote(standard);
    // The N formula gives En, the N sheet's "変形係数En"; the sheet's Ed is
    // En over the investigation factor γ (1.3 unless edited), in the same
    // unit.
    QStringList lines = quarn::IsNoValueDouble(coefficient)
                            ? SandFormulaLines(QStringLiteral("En"), add)
                            : QStringList{FormulaLine(QStringLiteral("En"), coefficient, add, note, false)};
    // Added after either form, the single En line or the lines per sand, because the division
    // applies to both. With γ = 1.3, an En of 26000 kN/㎡ becomes an Ed of 20000 kN/㎡.
    lines << EdFromEnLine();
    NValueExpressionLabel->setText(lines.join(QLatin1Char('\n')));
}

void TDeformationModulusEdDialog::LoadSettingsControls(calc::TBasicDeformationModulusCalcObject* object)
{
    auto* o = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(object);
    if (!o)
        return;
    // The data set's standard is not consulted: the one item is checked whatever is stored.
    // front() needs the item the constructor added.
    StandardItems.front()->setChecked(true);
    ByPlateLoadingCheck->setChecked(o->GetCalcByPlateLoading());
    ByPoreLoadingCheck->setChecked(o->GetCalcByPoreLoading());
    ByCompressionCheck->setChecked(o->GetCalcByCompression());
    ByPSCheck->setChecked(o->GetCalcByPs());
    ByNValueCheck->setChecked(o->GetCalcByNValue());
    UserInputCheck->setChecked(o->GetUser());
    // Comes after the button is checked, since it returns early when item 0 is not the chosen one.
    ApplyCompliantStandard();
}

void TDeformationModulusEdDialog::StoreSettings(calc::TBasicDeformationModulusCalcObject* object)
{
    auto* o = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(object);
    if (!o)
        return;
    // The five methods go through CheckedAndEnabled, while direct input takes the check mark
    // alone. Storing always sets the standard to railroad, even if the data set held another one
    // before.
    o->SetMethods(ecCompliantStandard::railroad, CheckedAndEnabled(ByPlateLoadingCheck),
                  CheckedAndEnabled(ByPoreLoadingCheck), CheckedAndEnabled(ByCompressionCheck),
                  CheckedAndEnabled(ByPSCheck), CheckedAndEnabled(ByNValueCheck), UserInputCheck->isChecked());
}
