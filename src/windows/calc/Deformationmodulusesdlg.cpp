/*
 * Sets up the shared deformation-modulus frame for the Es sheet, which has pages for shear-wave
 * velocity, plate, borehole and uniaxial tests, N values and direct input. Loading selects the one
 * standard on offer, enables the method boxes and only then ticks them from the calculation
 * object; storing reads the ticks back together with the enabled state. The N-value labels take
 * one of two shapes, depending on whether the caller passes a coefficient. The window slot and the
 * form utility do the window handling and the binding to the sheet.
 */
#include "windows/calc/Deformationmodulusesdlg.h"

#include "calc/Deformationmoduluscalces.h"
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

using TUtil = TDeformationModulusCalcFormUtil<calc::TDeformationModulusEsCalc, calc::TDeformationModulusEsCalcObject,
                                              calc::TMethodCalcData>;
using TSlot = TCalcWindowSlot<TDeformationModulusEsDialog>;

TDeformationWindowTraits traits()
{
    TDeformationWindowTraits t;
    // The base class tests for this number: FillPSRow formats Eps through FormatEps only when the
    // kind is 8, so the two must change together.
    t.kind = 8;
    t.caption = QStringLiteral("変形係数(Es)");
    t.quantity = QStringLiteral("変形係数Es");
    t.clientSize = QSize(973, 468);
    t.userColumnName = QStringLiteral("直接指定・参照値");
    t.resultColumnName = QStringLiteral("変形係数Es");
    t.pages = {ecDeformationPage::summary, ecDeformationPage::ps,       ecDeformationPage::plate,
               ecDeformationPage::pore,    ecDeformationPage::uniaxial, ecDeformationPage::nvalue,
               ecDeformationPage::user};
    t.ownFlags = {{ecDeformationPage::ps, 0},
                  {ecDeformationPage::plate, 1},
                  {ecDeformationPage::pore, 2},
                  {ecDeformationPage::uniaxial, 3}};
    t.soilChoices = {QStringLiteral("未定義"), QStringLiteral("正規圧密砂質土"), QStringLiteral("過圧密砂質土"),
                     QStringLiteral("岩盤")};
    return t;
}

} // namespace

TDeformationModulusEsDialog::TDeformationModulusEsDialog(QWidget* owner)
    : TDeformationModulusDialogBase(owner, traits(), std::make_unique<TUtil>(this))
{
    setObjectName(QStringLiteral("TDeformationModulusEsDialog"));
    AddStandardItems({QStringLiteral("建築基礎構造物設計指針(直接基礎)")});
    CalcMethodGroup->setTitle(QStringLiteral("変形係数(Es)の求め方"));
    ByPlateLoadingCheck->setText(QStringLiteral("平板載荷試験より求めた変形係数"));
    ByCompressionCheck->setText(QStringLiteral("一軸圧縮試験から求めた変形係数"));
    ByPSCheck->setText(QStringLiteral("せん断速度から求めた変形係数Eps"));
    RockCalcCheck->hide();
    NValueExpressionLabel->hide();
}

TDeformationModulusEsDialog::~TDeformationModulusEsDialog()
{
    // Runs before the base destructor, while virtual calls still resolve to this class.
    ReleaseControls();
}

bool TDeformationModulusEsDialog::Show(QObject* owner, calc::TBasicCalc* sheet)
{
    return TSlot::Show(owner, sheet);
}

void TDeformationModulusEsDialog::Notify(const QString& message)
{
    TSlot::Notify(message);
}

TDeformationModulusEsDialog* TDeformationModulusEsDialog::Instance()
{
    return TSlot::Instance();
}

void TDeformationModulusEsDialog::SetUtilCalc(calc::TBasicCalc* sheet)
{
    // The cast relies on the constructor, which gives the base a TUtil and nothing else.
    static_cast<TUtil*>(DeformationUtil())->SetCalc(sheet, [this] { FindMethodColumns(); });
}

void TDeformationModulusEsDialog::CopySettings(calc::TBasicDeformationModulusCalcObject* from,
                                               calc::TBasicDeformationModulusCalcObject* to)
{
    // Settings are copied between two Es objects only; with any other pair, or a null, nothing
    // happens.
    auto* source = dynamic_cast<calc::TDeformationModulusEsCalcObject*>(from);
    auto* target = dynamic_cast<calc::TDeformationModulusEsCalcObject*>(to);
    if (source && target)
        target->ApplySettingsFrom(*source);
}

void TDeformationModulusEsDialog::ApplyCompliantStandard()
{
    // Item 0 is the single entry added in the constructor. With no standard selected the boxes
    // keep their state, which matters because StoreSettings drops a method whose box is disabled.
    if (StandardItem() != 0)
        return;
    for (QCheckBox* box :
         {ByPSCheck, AutoPoissonCheck, ByPlateLoadingCheck, ByPoreLoadingCheck, ByCompressionCheck, ByNValueCheck})
        box->setEnabled(true);
}

ecCompliantStandard TDeformationModulusEsDialog::ChosenStandard() const
{
    return ecCompliantStandard::construction;
}

bool TDeformationModulusEsDialog::NValueDesignFlag() const
{
    return false;
}

void TDeformationModulusEsDialog::WriteNValueFormulas(double coefficient, double add, ecCompliantStandard standard,
                                                      bool named, bool rock)
{
    // The building guide gives no coefficient of its own: the column takes
    // the sand's by the row's soil type. A standard that gives one sets it
    // for every row, whatever the sand.
    const bool sands = quarn::IsNoValueDouble(coefficient);
    if (sands) {
        // The first two lines go to the two labels. QStringList::value gives an empty string for a
        // missing index, so a shorter list leaves a label blank instead of failing.
        const QStringList lines = SandFormulaLines(QStringLiteral("Es"), add);
        NValueExpressionLabel1->setText(lines.value(0));
        NValueExpressionLabel2->setText(lines.value(1));
        NValueExpressionWarnLabel->setText(QStringLiteral("注:地下水位より上位の層のみ適用可"));
    } else {
        // One formula serves all rows here, so the second label and the groundwater note are
        // emptied, then hidden below. The standard's note is added only when the caller asks for
        // it by name.
        NValueExpressionLabel1->setText(
            FormulaLine(QStringLiteral("Es"), coefficient, add, named ? StandardNote(standard) : QString(), true));
        NValueExpressionLabel2->clear();
        NValueExpressionWarnLabel->clear();
    }
    NValueExpressionLabel2->setVisible(sands);
    NValueExpressionWarnLabel->setVisible(sands);
    ShowRockFormula(QStringLiteral("Es"), rock);
}

void TDeformationModulusEsDialog::LoadSettingsControls(calc::TBasicDeformationModulusCalcObject* object)
{
    auto* o = dynamic_cast<calc::TDeformationModulusEsCalcObject*>(object);
    if (!o)
        return;
    // The order matters: selecting the standard makes StandardItem() return 0, which lets
    // ApplyCompliantStandard enable the boxes. Without that, a method ticked below could sit in a
    // disabled box and be stored as off the next time StoreSettings runs.
    StandardItems.front()->setChecked(true);
    ApplyCompliantStandard();
    ByPSCheck->setChecked(o->GetCalcByPs());
    ByPlateLoadingCheck->setChecked(o->GetCalcByPlateLoading());
    ByPoreLoadingCheck->setChecked(o->GetCalcByPoreLoading());
    ByCompressionCheck->setChecked(o->GetCalcByUniaxialCompression());
    ByNValueCheck->setChecked(o->GetCalcByNValue());
    AutoPoissonCheck->setChecked(o->GetAutoPoisson());
    UserInputCheck->setChecked(o->GetUser());
}

void TDeformationModulusEsDialog::StoreSettings(calc::TBasicDeformationModulusCalcObject* object)
{
    auto* o = dynamic_cast<calc::TDeformationModulusEsCalcObject*>(object);
    if (!o)
        return;
    // The five calculation methods count only while their boxes are enabled. Direct input and the
    // automatic Poisson's ratio are stored by their ticks alone.
    o->SetMethods(ecCompliantStandard::construction, CheckedAndEnabled(ByPSCheck),
                  CheckedAndEnabled(ByPlateLoadingCheck), CheckedAndEnabled(ByPoreLoadingCheck),
                  CheckedAndEnabled(ByCompressionCheck), CheckedAndEnabled(ByNValueCheck), UserInputCheck->isChecked(),
                  AutoPoissonCheck->isChecked(), false);
}
