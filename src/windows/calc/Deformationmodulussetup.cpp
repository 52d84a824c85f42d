// The settings page "計算方法の設定" of the deformation-modulus windows: the
// controls every window has, the load / apply / apply-to-all steps around
// the window's own standard-dependent parts.

#include "windows/calc/Deformationmodulusdlg.h"

#include "calc/Basiccalc.h"
#include "calc/Deformationmoduluscalcbase.h"
#include "calc/Deformationmoduluscalccolumn.h"
#include "document/Documentoptions.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "windows/calc/Deformationmodulusutil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

// Builds the settings page once, then carries settings between its controls and the current
// calculation object. ShowSettings loads the object into the controls, ApplySettings stores them
// back, and ApplySettingsToAll copies the stored result to the sheet's other deformation-modulus
// objects. The page must be built before AddStandardItems runs, because that method puts its radio
// buttons into the group box and button group created here. The flag standardChosen_ links the
// steps: a click on a standard sets it, loading or applying clears it, and ShowNValueFormulas uses
// it to choose between the clicked standard and the stored data.
void TDeformationModulusDialogBase::BuildSettingsPage()
{
    CompliantStandardRadios = new QGroupBox(QStringLiteral("準拠する規格"));
    CompliantStandardRadios->setObjectName(QStringLiteral("CompliantStandardRadios"));
    // The constructor installs the layout on the group box. AddStandardItems later fetches it
    // through layout(), so it has to exist even in a window that offers no standards.
    new QVBoxLayout(CompliantStandardRadios);
    StandardButtons = new QButtonGroup(this);
    CalcMethodGroup = new QGroupBox;
    CalcMethodGroup->setObjectName(QStringLiteral("CalcMethodGroup"));
    auto* methods = new QVBoxLayout(CalcMethodGroup);
    // Boxes and labels are added to the layout as they are created, so the order of the calls
    // below is the order on screen.
    auto box = [&](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption);
        b->setObjectName(QString::fromLatin1(name));
        methods->addWidget(b);
        // Only the user's clicks are edits; the page's own loads are not.
        connect(b, &QCheckBox::clicked, this, Guarded([this] { SettingsModified(); }));
        return b;
    };
    auto label = [&](const char* name) {
        auto* l = new QLabel;
        l->setObjectName(QString::fromLatin1(name));
        methods->addWidget(l);
        return l;
    };
    ByPlateLoadingCheck = box("ByPlateLoadingCheck", QStringLiteral("平板載荷試験より求めた変形係数"));
    ByPoreLoadingCheck = box("ByPoreLoadingCheck", QStringLiteral("孔内載荷試験から求めた変形係数"));
    ByCompressionCheck = box("ByCompressionCheck", QStringLiteral("一軸・三軸圧縮試験から求めた変形係数"));
    ByPSCheck = box("ByPSCheck", QStringLiteral("せん断速度から求めた変形係数Eps"));
    AutoPoissonCheck =
        box("AutoPoissonCheck", QStringLiteral("ポアソン比の推定に下式を用いる (地盤調査 基本と手引き)"));
    PoissonExpressionLabel = label("PoissonExpressionLabel");
    PoissonExpressionLabel->setText(QStringLiteral("ν = ((Vp/Vs)² - 2) / (2{(Vp/Vs)² - 1})"));
    ByNValueCheck = box("ByNValueCheck", QStringLiteral("標準貫入試験のN値から推定"));
    ByNValueCheck->setChecked(true);
    NValueExpressionLabel = label("NValueExpressionLabel");
    NValueExpressionLabel1 = label("NValueExpressionLabel1");
    NValueExpressionLabel2 = label("NValueExpressionLabel2");
    NValueExpressionWarnLabel = label("NValueExpressionWarnLabel");
    auto* formula = new QWidget;
    auto* formulaLayout = new QHBoxLayout(formula);
    formulaLayout->setContentsMargins(0, 0, 0, 0);
    NValueCoeffEdit = new QLineEdit(QStringLiteral("700"));
    NValueAddEdit = new QLineEdit(QStringLiteral("0"));
    NValueCoeffEdit->setObjectName(QStringLiteral("NValueCoeffEdit"));
    NValueAddEdit->setObjectName(QStringLiteral("NValueAddEdit"));
    // Digits only: no sign, no decimal point.
    for (QLineEdit* e : {NValueCoeffEdit, NValueAddEdit}) {
        // The pattern also matches an empty string, so a cleared field passes and code that reads
        // it has to cope with empty text. The validator is a child of its edit and is deleted with
        // it.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        connect(e, &QLineEdit::textEdited, this, Guarded([this] { SettingsModified(); }));
    }
    formulaLayout->addWidget(new QLabel(QStringLiteral("計算式  E =")));
    formulaLayout->addWidget(NValueCoeffEdit);
    formulaLayout->addWidget(new QLabel(QStringLiteral("N + ")));
    formulaLayout->addWidget(NValueAddEdit);
    // The fields take kN/m² whatever unit the sheet is shown in.
    NValueUnitLabel = new QLabel(QStringLiteral("(kN/㎡)"));
    NValueUnitLabel->setObjectName(QStringLiteral("NValueUnitLabel"));
    formulaLayout->addWidget(NValueUnitLabel);
    formulaLayout->addStretch(1);
    methods->addWidget(formula);
    NValueRockExpressionLabel = label("NValueRockExpressionLabel");
    NValueRockExpressionLabel->setTextFormat(Qt::RichText);
    NValueRockExpressionLabel->hide();
    RockCalcCheck = box("RockCalcCheck", QStringLiteral("岩盤の推定は下式を用いる (NEXCO 設計要領第二集 橋梁建設編)"));
    auto* rock = new QWidget;
    auto* rockLayout = new QHBoxLayout(rock);
    rockLayout->setContentsMargins(0, 0, 0, 0);
    // The formula is split over three labels. Only this middle one is kept in a member, so the
    // figure can be rewritten without touching the subscript and superscript around it.
    RockCalcExpressionLabel3 = new QLabel(QStringLiteral(" = 2710N"));
    RockCalcExpressionLabel3->setObjectName(QStringLiteral("RockCalcExpressionLabel3"));
    rockLayout->addWidget(new QLabel(QStringLiteral("E<sub>0</sub>")));
    rockLayout->addWidget(RockCalcExpressionLabel3);
    rockLayout->addWidget(new QLabel(QStringLiteral("<sup>0.69</sup>")));
    rockLayout->addStretch(1);
    methods->addWidget(rock);

    UserInputGroup = new QGroupBox(QStringLiteral("直接指定・参照"));
    UserInputCheck = new QCheckBox(QStringLiteral("値を直接あるいは他の層等の値を参照して設定する"));
    UserInputCheck->setObjectName(QStringLiteral("UserInputCheck"));
    UserInputCheck->setChecked(true);
    (new QVBoxLayout(UserInputGroup))->addWidget(UserInputCheck);
    // Toggling the box marks the page modified in every window, so that its
    // change is not dropped without a prompt.
    connect(UserInputCheck, &QCheckBox::clicked, this, Guarded([this] { SettingsModified(); }));

    // Positions 0 to 2 put the groups ahead of whatever SetupLayout already holds. The stretch at
    // 3 follows them, so earlier content ends up below the stretch.
    SetupLayout->insertWidget(0, CompliantStandardRadios);
    SetupLayout->insertWidget(1, CalcMethodGroup);
    SetupLayout->insertWidget(2, UserInputGroup);
    SetupLayout->insertStretch(3, 1);
    // Hiding the wrapper takes the whole formula row off the page, while its edits still exist and
    // can be read or written in every window. An explicitly hidden child stays hidden when the
    // page itself is shown.
    if (!Traits().e)
        formula->hide();
    if (!Traits().e0)
        rock->hide();
}

// The result is a position in StandardItems, which is the order the captions were added in: with
// three buttons and the second checked it is 1. It is -1 when nothing is checked or the window has
// no standards.
int TDeformationModulusDialogBase::StandardItem() const
{
    for (size_t i = 0; i < StandardItems.size(); ++i)
        if (StandardItems[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

// A tick in a disabled box does not count as a choice, and a null box reads as not chosen.
bool TDeformationModulusDialogBase::CheckedAndEnabled(const QCheckBox* box)
{
    return box && box->isChecked() && box->isEnabled();
}

void TDeformationModulusDialogBase::ShowSettings()
{
    calc::TBasicDeformationModulusCalcObject* object = GetDeformationObject();
    if (!object)
        return;
    fillingSettings_ = true;
    LoadSettingsControls(object);
    // Cleared before the formulas are written; otherwise they would show a standard clicked
    // earlier instead of the data just loaded.
    standardChosen_ = false;
    ShowNValueFormulas();
    fillingSettings_ = false;
    // Comes after the load, so nothing the load itself triggered leaves the page marked as
    // modified.
    SettingsNotModified();
    FindMethodColumns();
    UpdateMethodTabs();
}

void TDeformationModulusDialogBase::ApplySettings()
{
    calc::TBasicDeformationModulusCalcObject* object = GetDeformationObject();
    if (!object)
        return;
    // The standard is applied before the other settings are stored. ShowNValueFormulas then reads
    // the object back, so it has to follow both steps and the clearing of standardChosen_.
    ApplyCompliantStandard();
    StoreSettings(object);
    standardChosen_ = false;
    ShowNValueFormulas();
    FindMethodColumns();
    SettingsNotModified();
    UpdateMethodTabs();
}

void TDeformationModulusDialogBase::ApplySettingsToAll()
{
    // Applying first means the copies below are taken from what the page shows now, not from the
    // settings stored before.
    ApplySettings();
    calc::TBasicDeformationModulusCalcObject* current = GetDeformationObject();
    calc::TBasicCalc* sheet = GetCalc();
    if (!current || !sheet)
        return;
    for (int i = 0; i < sheet->GetObjectCount(); ++i) {
        // The cast passes over sheet objects of other kinds, and the current object is left out
        // because it is the source of the copy.
        auto* other = dynamic_cast<calc::TBasicDeformationModulusCalcObject*>(sheet->GetObject(i));
        if (other && other != current)
            CopySettings(current, other);
    }
    // ApplySettings already did this for the current object; it is repeated now that the other
    // objects have changed too.
    FindMethodColumns();
}

void TDeformationModulusDialogBase::AddStandardItems(const QStringList& captions)
{
    for (const QString& caption : captions) {
        auto* item = new QRadioButton(caption);
        // A button group is exclusive by default, so checking one standard clears the others and
        // StandardItem finds at most one.
        StandardButtons->addButton(item);
        CompliantStandardRadios->layout()->addWidget(item);
        StandardItems.push_back(item);
        // standardChosen_ has to be set before the formulas are written, or they would still
        // describe the stored data. It stays set until the page is loaded or applied again.
        connect(item, &QRadioButton::clicked, this, Guarded([this] {
                    ApplyCompliantStandard();
                    standardChosen_ = true;
                    ShowNValueFormulas();
                    SettingsModified();
                }));
    }
    CompliantStandardRadios->setVisible(!captions.isEmpty());
}

// Works out the coefficient and constant to show and leaves the wording to WriteNValueFormulas.
// After a click on a standard they are that standard's own figures and the rock formula is off;
// otherwise they come from the object's rows.
void TDeformationModulusDialogBase::ShowNValueFormulas()
{
    calc::TBasicDeformationModulusCalcObject* object = GetDeformationObject();
    const bool flag = NValueDesignFlag();
    // Until a standard is chosen, the data set as it is: also one made under
    // another standard than its window stores.
    const bool asStored = object && !standardChosen_;
    const ecCompliantStandard standard = asStored ? object->GetCompliantStandard() : ChosenStandard();
    double ownCoefficient = quarn::NoValueDouble;
    double ownAdd = 0.0;
    const bool hasDefault =
        calc::deformation_modulus::TByNValueColumn::StandardCoefficient(standard, flag, ownCoefficient, ownAdd);
    // The standard's own figures are the starting point, and RowsCoefficient gets the chance to
    // replace them only when the stored data is shown.
    double coefficient = ownCoefficient;
    double add = ownAdd;
    bool rock = false;
    if (asStored) {
        calc::deformation_modulus::TByNValueColumn::RowsCoefficient(*object, flag, coefficient, add);
        rock = object->GetRockCalc();
    }
    // The fourth argument says whether the figures shown are exactly the standard's own. If the
    // standard gives 700 and 0, rows with 700 and 100 make it false.
    WriteNValueFormulas(coefficient, add, standard, hasDefault && coefficient == ownCoefficient && add == ownAdd, rock);
}

QString TDeformationModulusDialogBase::FormulaLine(const QString& symbol, double coefficient, double add,
                                                   const QString& note, bool spaced) const
{
    const bool mn = UnitIsMN();
    const auto number = [mn](double kn) { return quarn::FormatFloatDecimals(mn ? kn * 0.001 : kn, -1, false); };
    QString text = symbol + QStringLiteral(" = ") + number(coefficient) + QLatin1Char('N');
    // A zero or absent constant drops the whole term. The sign is written apart from the
    // magnitude, so -50 reads as " - 50" and not " + -50".
    if (!quarn::IsNoValueDouble(add) && add != 0.0)
        text += (add < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) + number(std::fabs(add));
    if (!note.isEmpty())
        text += (spaced ? QStringLiteral(" (") : QStringLiteral("(")) + note + QLatin1Char(')');
    return text;
}

// Both lines share the same constant; only the coefficient of the soil type differs.
QStringList TDeformationModulusDialogBase::SandFormulaLines(const QString& symbol, double add) const
{
    using calc::deformation_modulus::ecSoilType;
    using calc::deformation_modulus::TByNValueColumn;
    return {FormulaLine(symbol, TByNValueColumn::SoilTypeCoefficient(ecSoilType::regular_consolidation_sand), add,
                        QStringLiteral("沖積砂質土:正規圧密砂質土"), true),
            FormulaLine(symbol, TByNValueColumn::SoilTypeCoefficient(ecSoilType::overconsolidation_sand), add,
                        QStringLiteral("洪積砂質土:過圧密砂質土"), true)};
}

void TDeformationModulusDialogBase::ShowRockFormula(const QString& symbol, bool shown)
{
    // Only the factor changes with the unit, 2710 in kN being 2.71 in MN. The exponent applies to
    // N and stays the same.
    NValueRockExpressionLabel->setText(
        shown ? symbol + (UnitIsMN() ? QStringLiteral(" = 2.71N") : QStringLiteral(" = 2710N")) +
                    QStringLiteral("<sup>0.69</sup> (岩盤)")
              : QString());
    NValueRockExpressionLabel->setVisible(shown);
}

// Other standards yield an empty note, for which FormulaLine leaves out the brackets as well.
QString TDeformationModulusDialogBase::StandardNote(ecCompliantStandard standard)
{
    switch (standard) {
    case ecCompliantStandard::construction:
        return QStringLiteral("建築基礎構造物設計指針");
    case ecCompliantStandard::road_earthwork:
        return QStringLiteral("道路土工");
    case ecCompliantStandard::road_bridge:
        return QStringLiteral("道路橋示方書・同解説");
    case ecCompliantStandard::nexco:
        return QStringLiteral("NEXCO 設計要領");
    case ecCompliantStandard::railroad:
        return QStringLiteral("鉄道構造物等設計標準・同解説");
    default:
        return QString();
    }
}
