/*
 * Lets the user set the penetration unit, the handling of records that cross a soil boundary and
 * the gravel correction. ShowSptSetupDialog drives one pass: Setup loads the stored values into
 * the controls, the modal loop runs, accept refuses a bad coefficient, and Apply writes back what
 * differs. No test pointer is kept between these steps; each looks the SPT test up again through
 * currentSpt, and without one the controls keep their constructor defaults and nothing is stored.
 */
#include "windows/tests/Sptsetupdlg.h"

#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Returns a borrowed pointer, or null when there is no manager, no test under the code or a test
// of another class, so callers check it before use.
organize::TSpt* currentSpt()
{
    TOrganizeManager* manager = GetOrganizeManager(GetCurrentDataManager());
    if (!manager)
        return nullptr;
    return dynamic_cast<organize::TSpt*>(manager->GetTestByCode(QStringLiteral("A1219")).get());
}

// The coefficient as typed: a finite number above 0, else no value.
double coefficientOf(const QString& text)
{
    // accept and Apply both read the box through this function, so a text refused by the one
    // cannot be stored by the other. "1.5" gives 1.5, while "0" and "-2" give no value.
    const double value = quarn::TextToFloat(text, quarn::NoValueDouble);
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value) || value <= 0)
        return quarn::NoValueDouble;
    return value;
}

} // namespace

TSptSetupDialog::TSptSetupDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("N値設定"));
    auto* layout = new QVBoxLayout(this);

    auto* unitBox = new QGroupBox(QStringLiteral("貫入量の単位"), this);
    auto* unitLayout = new QHBoxLayout(unitBox);
    UnitRadios = new QButtonGroup(this);
    // The button ids follow the order of the texts, and Setup and Apply go by them: 0 is mm, 1 is
    // cm. Changing the order would swap the units.
    int id = 0;
    for (const QString& item : {QStringLiteral("mm"), QStringLiteral("cm")}) {
        auto* radio = new QRadioButton(item, unitBox);
        UnitRadios->addButton(radio, id++);
        unitLayout->addWidget(radio);
    }
    UnitRadios->button(0)->setChecked(true);
    layout->addWidget(unitBox);

    auto* coefGroup = new QGroupBox(QStringLiteral("換算N値"), this);
    auto* coefLayout = new QHBoxLayout(coefGroup);
    coefLayout->addWidget(new QLabel(QStringLiteral("計算方法:"), coefGroup));
    // The formula is only shown, not chosen or evaluated here: 50 blows over 150 mm would give 50
    // × 300 / 150 = 100.
    CalcMethodText = new QLabel(QStringLiteral("換算N'=総打撃回数×300/総貫入量(mm)"), coefGroup);
    coefLayout->addWidget(CalcMethodText);
    layout->addWidget(coefGroup);

    auto* methodBox = new QGroupBox(QStringLiteral("複数の土質区分を含む試験結果の処理方法"), this);
    auto* methodLayout = new QVBoxLayout(methodBox);
    CalcLayerSptMethodRadios = new QButtonGroup(this);
    id = 0;
    for (const QString& item :
         {QStringLiteral("土質境界をまたぐ貫入データは各々の土質に按分して、それぞれの打撃/貫入量から換算N値を求める"),
          QStringLiteral("土質境界をまたぐ貫入データを除外して、各々の土質に含まれる打撃/貫入量から換算N値を求める")}) {
        auto* radio = new QRadioButton(item, methodBox);
        CalcLayerSptMethodRadios->addButton(radio, id++);
        methodLayout->addWidget(radio);
    }
    CalcLayerSptMethodRadios->button(1)->setChecked(true);
    layout->addWidget(methodBox);

    auto* correctBox = new QGroupBox(QStringLiteral("礫質土N値の自動補正"), this);
    auto* correctLayout = new QGridLayout(correctBox);
    // These three share one parent and have no button group. Qt makes radio buttons of one parent
    // exclusive by itself, so they must stay children of the same box.
    NocorrectRadio = new QRadioButton(QStringLiteral("しない"), correctBox);
    MinX3Radio = new QRadioButton(QStringLiteral("100mm区間の最小値の3倍とする"), correctBox);
    CoefRadio = new QRadioButton(QStringLiteral("補正N=N/補正係数とする"), correctBox);
    NocorrectRadio->setChecked(true);
    correctLayout->addWidget(NocorrectRadio, 0, 0, 1, 2);
    correctLayout->addWidget(MinX3Radio, 1, 0, 1, 2);
    correctLayout->addWidget(CoefRadio, 2, 0, 1, 2);
    correctLayout->addWidget(new QLabel(QStringLiteral("補正係数"), correctBox), 3, 0);
    CoefValueEdit = new QLineEdit(QStringLiteral("1.5"), correctBox);
    correctLayout->addWidget(CoefValueEdit, 3, 1);
    layout->addWidget(correctBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkButton = new QPushButton(QStringLiteral("Ok"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    OkButton->setDefault(true);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &TSptSetupDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TSptSetupDialog::~TSptSetupDialog() = default;

void TSptSetupDialog::Setup()
{
    organize::TSpt* spt = currentSpt();
    if (!spt)
        return;
    UnitRadios->button(GetCurrentOptions().GetSptLengthMm() ? 0 : 1)->setChecked(true);
    CalcLayerSptMethodRadios->button(spt->GetCalcLsMethod() == organize::ecCalcLayerSptMethod::without ? 1 : 0)
        ->setChecked(true);
    switch (spt->GetAutocorrect()) {
    case organize::ecAutocorrectGravelSPT::min_range_x3:
        MinX3Radio->setChecked(true);
        break;
    case organize::ecAutocorrectGravelSPT::xD:
        CoefRadio->setChecked(true);
        break;
    // A mode without a button of its own shows as no correction.
    default:
        NocorrectRadio->setChecked(true);
        break;
    }
    const double coefficient = spt->GetCorrectCoef();
    // An unset coefficient shows as an empty box instead of as the marker number.
    CoefValueEdit->setText(quarn::IsNoValueDouble(coefficient) ? QString()
                                                               : quarn::FormatFloatDecimals(coefficient, -1, false));
}

void TSptSetupDialog::accept()
{
    // Without a test nothing is stored, so nothing is checked either.
    if (currentSpt() && quarn::IsNoValueDouble(coefficientOf(CoefValueEdit->text()))) {
        quarn::platform::messageService().showMessage(QStringLiteral("補正係数には0より大きい数値を入力してください"));
        CoefValueEdit->setFocus();
        // Leaving before QDialog::accept keeps the modal loop running with the typed values in
        // place.
        return;
    }
    QDialog::accept();
}

bool TSptSetupDialog::Apply()
{
    organize::TSpt* spt = currentSpt();
    if (!spt)
        return false;
    // The coefficient is checked before the first setter runs, so a bad one leaves the unit and
    // the modes untouched as well.
    const double coefficient = coefficientOf(CoefValueEdit->text());
    if (quarn::IsNoValueDouble(coefficient))
        return false;
    TDocumentOptions& options = GetCurrentOptions();
    bool changed = false;
    // checkedId is -1 when no button is checked, which counts as mm here.
    const bool mm = UnitRadios->checkedId() != 1;
    if (options.GetSptLengthMm() != mm) {
        options.SetSptLengthMm(mm);
        changed = true;
    }
    const auto method = CalcLayerSptMethodRadios->checkedId() == 1 ? organize::ecCalcLayerSptMethod::without
                                                                   : organize::ecCalcLayerSptMethod::within;
    if (spt->GetCalcLsMethod() != method) {
        spt->SetCalcLsMethod(method);
        changed = true;
    }
    // Starts from the stored mode, which therefore stays when none of the three buttons is
    // checked.
    auto mode = spt->GetAutocorrect();
    if (NocorrectRadio->isChecked())
        mode = organize::ecAutocorrectGravelSPT::none;
    else if (MinX3Radio->isChecked())
        mode = organize::ecAutocorrectGravelSPT::min_range_x3;
    else if (CoefRadio->isChecked())
        mode = organize::ecAutocorrectGravelSPT::xD;
    if (spt->GetAutocorrect() != mode) {
        spt->SetAutocorrect(mode);
        changed = true;
    }
    // Stored whichever correction is chosen, so the value is kept for a later switch to the
    // coefficient mode.
    if (spt->GetCorrectCoef() != coefficient) {
        spt->SetCorrectCoef(coefficient);
        changed = true;
    }
    if (changed)
        if (TDataManager* document = GetCurrentDataManager())
            document->SetModified(true);
    return changed;
}

bool ShowSptSetupDialog(QWidget* owner)
{
    TSptSetupDialog dialog(owner);
    dialog.Setup();
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    // The result of Apply is not passed on: true means confirmed, even when no value changed.
    dialog.Apply();
    return true;
}
