/*
 * Sets up the shared deformation-modulus frame for the E sheet, with a summary, an N-value and a
 * direct-input page. The window slot behind Show, Notify and Instance handles the window, while
 * the form utility made in the constructor ties it to the sheet. Settings pass from the
 * calculation object to the controls in LoadSettingsControls and back in StoreSettings, and both
 * leave everything alone when the object is of another kind. There is no standard to choose here,
 * so the construction standard is what ChosenStandard reports and StoreSettings writes.
 */
#include "windows/calc/Deformationmodulusedlg.h"

#include "calc/Deformationmoduluscalce.h"
#include "values/Numformat.h"
#include "values/Numtext.h"
#include "windows/calc/Deformationmodulusutil.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using TUtil = TDeformationModulusCalcFormUtil<calc::TDeformationModulusECalc, calc::TDeformationModulusECalcObject,
                                              calc::TDeformationModulusECalcData>;
using TSlot = TCalcWindowSlot<TDeformationModulusEDialog>;

TDeformationWindowTraits traits()
{
    TDeformationWindowTraits t;
    t.kind = 9;
    t.caption = QStringLiteral("変形係数(E)");
    t.quantity = QStringLiteral("変形係数E");
    t.clientSize = QSize(919, 459);
    t.userColumnName = QStringLiteral("直接指定-参照値");
    t.resultColumnName = QStringLiteral("変形係数E");
    t.pages = {ecDeformationPage::summary, ecDeformationPage::nvalue, ecDeformationPage::user};
    t.soilChoices = {QStringLiteral("土質"), QStringLiteral("岩盤")};
    t.e = true;
    return t;
}

} // namespace

TDeformationModulusEDialog::TDeformationModulusEDialog(QWidget* owner)
    : TDeformationModulusDialogBase(owner, traits(), std::make_unique<TUtil>(this))
{
    setObjectName(QStringLiteral("TDeformationModulusEDialog"));
    AddStandardItems({});
    CalcMethodGroup->setTitle(QStringLiteral("変形係数(E)の求め方"));
    // The frame's base class has made these controls by the time this body runs. Their methods
    // have no page in traits(), so they are hidden rather than left out.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ByPlateLoadingCheck, ByPoreLoadingCheck, ByCompressionCheck, ByPSCheck,
                                         AutoPoissonCheck, PoissonExpressionLabel, RockCalcCheck, NValueExpressionLabel,
                                         NValueExpressionLabel1, NValueExpressionLabel2, NValueExpressionWarnLabel})
        w->hide();
}

TDeformationModulusEDialog::~TDeformationModulusEDialog()
{
    // Called here and not left to the base destructor: while this body runs, virtual calls still
    // reach this class's overrides, and afterwards they no longer do.
    ReleaseControls();
}

bool TDeformationModulusEDialog::Show(QObject* owner, calc::TBasicCalc* sheet)
{
    return TSlot::Show(owner, sheet);
}

void TDeformationModulusEDialog::Notify(const QString& message)
{
    TSlot::Notify(message);
}

TDeformationModulusEDialog* TDeformationModulusEDialog::Instance()
{
    return TSlot::Instance();
}

void TDeformationModulusEDialog::SetUtilCalc(calc::TBasicCalc* sheet)
{
    // The static cast holds because the constructor handed the base a TUtil for this very window.
    static_cast<TUtil*>(DeformationUtil())->SetCalc(sheet, [this] { FindMethodColumns(); });
}

void TDeformationModulusEDialog::CopySettings(calc::TBasicDeformationModulusCalcObject* from,
                                              calc::TBasicDeformationModulusCalcObject* to)
{
    // Both objects must belong to the E sheet. If either cast gives null, the target keeps its
    // settings.
    auto* source = dynamic_cast<calc::TDeformationModulusECalcObject*>(from);
    auto* target = dynamic_cast<calc::TDeformationModulusECalcObject*>(to);
    if (source && target)
        target->ApplySettingsFrom(*source);
}

void TDeformationModulusEDialog::ApplyCompliantStandard() {}

ecCompliantStandard TDeformationModulusEDialog::ChosenStandard() const
{
    return ecCompliantStandard::construction;
}

bool TDeformationModulusEDialog::NValueDesignFlag() const
{
    return false;
}

void TDeformationModulusEDialog::WriteNValueFormulas(double, double, ecCompliantStandard, bool, bool rock)
{
    // The fields are the formula; only the rock rows may take another.
    ShowRockFormula(QStringLiteral("E"), rock);
}

void TDeformationModulusEDialog::LoadSettingsControls(calc::TBasicDeformationModulusCalcObject* object)
{
    // An object of another kind, or null, leaves the controls as they are.
    auto* o = dynamic_cast<calc::TDeformationModulusECalcObject*>(object);
    if (!o)
        return;
    ByNValueCheck->setChecked(o->GetCalcByNValue());
    UserInputCheck->setChecked(o->GetUser());
    NValueCoeffEdit->setText(quarn::IntToDisplayText(o->GetNValueCoefficient()));
    NValueAddEdit->setText(quarn::IntToDisplayText(o->GetNValueAddition()));
}

void TDeformationModulusEDialog::StoreSettings(calc::TBasicDeformationModulusCalcObject* object)
{
    // Mirrors LoadSettingsControls: the N-value method has to be ticked and its box enabled, while
    // direct input goes by its tick alone.
    auto* o = dynamic_cast<calc::TDeformationModulusECalcObject*>(object);
    if (!o)
        return;
    // An empty or unreadable field stores no value.
    o->SetMethods(ecCompliantStandard::construction, CheckedAndEnabled(ByNValueCheck), UserInputCheck->isChecked(),
                  quarn::TextToInt(NValueCoeffEdit->text(), quarn::NoValueInt),
                  quarn::TextToInt(NValueAddEdit->text(), quarn::NoValueInt), false);
}
