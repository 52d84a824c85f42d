/*
 * Lets the user choose the class bounds of a row's frequency graph: equally spaced,
 * logarithmically spaced or typed in. Run loads the row's bounds, shows the dialog and writes back
 * only a changed result. StepCount and MaxValue hold the last accepted pair; the change handlers
 * update them, and the two computed modes build their bounds from them rather than from the
 * fields. LoadSteps finds the mode by building both computed lists and comparing.
 */
#include "windows/calc/Frequencystepsetupdlg.h"

#include "calc/Representivenvaluedata.h"
#include "document/Datamanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numeric.h"
#include "values/Numtext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Rounded to the nearest whole number, kept above the bound before.
TFrequencySteps makeSteps(int32_t count, int32_t maximum, bool log)
{
    TFrequencySteps steps;
    if (count < 1)
        return steps;
    // Equal spacing divides the maximum itself, so 5 classes up to 50 give 10, 20, 30, 40, 50.
    // Logarithmic spacing divides its exponent, so 3 classes up to 1000 give 10, 100, 1000.
    const double step = log ? std::log10(static_cast<double>(maximum)) / count : static_cast<double>(maximum) / count;
    int32_t previous = 0;
    for (int32_t i = 1; i < count; ++i) {
        const double v = log ? std::pow(10.0, step * i) : step * i;
        auto b = static_cast<int32_t>(std::lround(v));
        // Rounding can make neighbours collide at the low end of a logarithmic scale: 10 classes
        // up to 10 start with 1, 2, 2, and the third is lifted to 3. Without this, two bounds
        // would be equal and the class between them empty.
        if (b <= previous)
            b = previous + 1;
        steps.push_back(b);
        previous = b;
    }
    // The last bound is the maximum as given, not a computed power that rounding could shift.
    steps.push_back(maximum);
    return steps;
}

const QString kListHint = QStringLiteral("区間値をカンマ(,)で区切って入力してください");

} // namespace

TFrequencySteps MakeEqualSteps(int32_t count, int32_t maximum)
{
    return makeSteps(count, maximum, false);
}

TFrequencySteps MakeLogSteps(int32_t count, int32_t maximum)
{
    return makeSteps(count, maximum, true);
}

QString StepsToText(const TFrequencySteps& steps)
{
    // The result, such as "5,10,20", has the form ParseUserSteps reads, so a list can be shown and
    // read back.
    QStringList parts;
    for (int32_t s : steps)
        parts.append(QString::number(s));
    return parts.join(QLatin1Char(','));
}

bool ParseUserSteps(const QString& text, TFrequencySteps& steps, QString& message)
{
    // On failure steps may still hold the values in front of the bad one, so use it only when the
    // result is true. The message is set in either case; on success it is the input hint.
    steps.clear();
    const QString trimmed = text.trimmed();
    // The graph needs at least one bound.
    if (trimmed.isEmpty()) {
        message = QStringLiteral("区間値が適切に設定されていません");
        return false;
    }
    // Starting from 0 makes one comparison serve two rules: the first value must be at least 1,
    // and each later one must exceed the one before.
    int32_t previous = 0;
    for (const QString& part : trimmed.split(QLatin1Char(','))) {
        const int32_t v = quarn::TextToInt(part, quarn::NoValueInt);
        if (quarn::IsNoValue(v)) {
            message = QStringLiteral("数値以外が入力されています。区間値をカンマ(,)で区切って入力してください");
            return false;
        }
        if (v > previous) {
            steps.push_back(v);
            previous = v;
            continue;
        }
        // An empty list means the very first value failed: "0,5" gets the first message, while
        // "5,10,8" fails at 8 and gets the second.
        message = steps.empty() ? QStringLiteral("最初の値は1以上である必要があります")
                                : QStringLiteral("数値が昇順になっていません");
        return false;
    }
    message = kListHint;
    return true;
}

TFrequencyStepSetupDialog::TFrequencyStepSetupDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TFrequencyStepSetupDialog"));
    setWindowTitle(QStringLiteral("頻度設定"));
    resize(471, 231);
    auto* grid = new QGridLayout(this);
    SimpleRadio = new QRadioButton(QStringLiteral("等間隔頻度"), this);
    SimpleRadio->setObjectName(QStringLiteral("SimpleRadio"));
    LogRadio = new QRadioButton(QStringLiteral("対数間隔頻度"), this);
    LogRadio->setObjectName(QStringLiteral("LogRadio"));
    MaxEdit = new QLineEdit(QStringLiteral("5"), this);
    MaxEdit->setObjectName(QStringLiteral("MaxEdit"));
    // The validator admits values below 5, which appear while a number is being typed;
    // MaxEditChange does the real range check.
    MaxEdit->setValidator(new QIntValidator(0, 999999, MaxEdit));
    CountUpDown = new QSpinBox(this);
    CountUpDown->setObjectName(QStringLiteral("CountUpDown"));
    CountUpDown->setRange(1, 50);
    CountUpDown->setValue(5);
    FrequencyList = new QLabel(this);
    FrequencyList->setObjectName(QStringLiteral("FrequencyList"));
    UserRadio = new QRadioButton(QStringLiteral("ユーザー設定"), this);
    UserRadio->setObjectName(QStringLiteral("UserRadio"));
    UserFrequencyEdit = new QLineEdit(this);
    UserFrequencyEdit->setObjectName(QStringLiteral("UserFrequencyEdit"));
    UserInfoLabel = new QLabel(this);
    UserInfoLabel->setObjectName(QStringLiteral("UserInfoLabel"));
    OkButton = new QPushButton(QStringLiteral("設定"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    grid->addWidget(SimpleRadio, 0, 0);
    grid->addWidget(LogRadio, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("最大値"), this), 1, 0);
    grid->addWidget(MaxEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("分割数"), this), 1, 2);
    grid->addWidget(CountUpDown, 1, 3);
    grid->addWidget(FrequencyList, 2, 0, 1, 4);
    grid->addWidget(UserRadio, 3, 0);
    grid->addWidget(UserFrequencyEdit, 4, 0, 1, 4);
    grid->addWidget(UserInfoLabel, 5, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 6, 0, 1, 4);
    // Wraps a handler so that it runs through runGuarded. The returned lambda holds its own copy
    // of f and takes no arguments; Qt drops the signal's arguments when connecting to it.
    auto guarded = [](auto f) { return [f] { quarn::platform::runGuarded(f); }; };
    // A change of choice makes both the button turned on and the one turned off emit toggled. Only
    // the former may act, or the old mode's handler would run as well.
    connect(SimpleRadio, &QRadioButton::toggled, this, [this, guarded](bool on) {
        if (on)
            guarded([this] { SimpleRadioClick(); })();
    });
    connect(LogRadio, &QRadioButton::toggled, this, [this, guarded](bool on) {
        if (on)
            guarded([this] { LogRadioClick(); })();
    });
    connect(UserRadio, &QRadioButton::toggled, this, [this, guarded](bool on) {
        if (on)
            guarded([this] { UserRadioClick(); })();
    });
    // Connected after the fields got their starting values, so those do not set off the handlers.
    connect(MaxEdit, &QLineEdit::textChanged, this, guarded([this] { MaxEditChange(); }));
    connect(MaxEdit, &QLineEdit::editingFinished, this, guarded([this] { MaxEditChange(); }));
    connect(CountUpDown, &QSpinBox::valueChanged, this, guarded([this] { CountEditChange(); }));
    connect(UserFrequencyEdit, &QLineEdit::textChanged, this, guarded([this] { UserFrequencyEditChange(); }));
    connect(OkButton, &QPushButton::clicked, this, guarded([this] { OkButtonClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFrequencyStepSetupDialog::Run(QWidget* owner, calc::TRepresentiveNValueCalcData& row)
{
    TFrequencyStepSetupDialog dialog(owner);
    dialog.LoadSteps(row.GetFrequencySteps());
    // False means that the row was left alone: the dialog was cancelled, gave no usable bounds, or
    // gave the bounds the row already had. The last case keeps the document from being marked
    // modified for nothing.
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    TFrequencySteps steps;
    if (!dialog.StoreSteps(steps))
        return false;
    if (steps == row.GetFrequencySteps())
        return false;
    row.SetFrequencySteps(steps);
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    return true;
}

void TFrequencyStepSetupDialog::SetUserMode(bool user)
{
    MaxEdit->setEnabled(!user);
    CountUpDown->setEnabled(!user);
    UserFrequencyEdit->setEnabled(user);
}

void TFrequencyStepSetupDialog::ShowModeSteps()
{
    // Anything but the logarithmic button counts as equal spacing here.
    FrequencyList->setText(StepsToText(LogRadio->isChecked() ? MakeLogSteps(StepCount, MaxValue)
                                                             : MakeEqualSteps(StepCount, MaxValue)));
}

bool TFrequencyStepSetupDialog::LoadSteps(const TFrequencySteps& steps)
{
    FrequencyList->clear();
    UserInfoLabel->clear();
    // A row without bounds (damaged) opens in equal mode with 5 and 5.
    StepCount = steps.empty() ? 5 : static_cast<int32_t>(steps.size());
    MaxValue = steps.empty() ? 5 : steps.back();
    // Setting the fields below fires their change handlers, which may overwrite StepCount and
    // MaxValue, so the true values are kept aside and put back. A row with 60 bounds shows 50 in
    // the spin box, but the comparison further down must still work with 60.
    const int32_t count = StepCount;
    const int32_t maximum = MaxValue;
    CountUpDown->setValue(std::clamp(count, 1, 50));
    StepCount = count;
    MaxEdit->setText(QString::number(maximum));
    MaxValue = maximum;
    // Equal spacing is tried first and wins a tie: 5 classes up to 5 give 1, 2, 3, 4, 5 in both
    // modes. Bounds that neither mode reproduces exactly are shown as the user's own.
    if (steps.empty() || MakeEqualSteps(StepCount, MaxValue) == steps) {
        SimpleRadio->setChecked(true);
        SetUserMode(false);
        // Called directly as well, because setChecked emits no signal when the button is already
        // on, and the list would then not be refreshed.
        SimpleRadioClick();
    } else if (MakeLogSteps(StepCount, MaxValue) == steps) {
        LogRadio->setChecked(true);
        SetUserMode(false);
        LogRadioClick();
    } else {
        UserRadio->setChecked(true);
        SetUserMode(true);
        // Setting the text runs the change handler, which fills the information label.
        UserFrequencyEdit->setText(StepsToText(steps));
    }
    return true;
}

bool TFrequencyStepSetupDialog::StoreSteps(TFrequencySteps& steps) const
{
    if (SimpleRadio->isChecked()) {
        steps = MakeEqualSteps(StepCount, MaxValue);
        return true;
    }
    if (LogRadio->isChecked()) {
        steps = MakeLogSteps(StepCount, MaxValue);
        return true;
    }
    if (UserRadio->isChecked()) {
        // The message is dropped, since the caller needs only the result. With no button chosen
        // the function returns false and leaves steps untouched.
        QString message;
        return ParseUserSteps(UserFrequencyEdit->text(), steps, message);
    }
    return false;
}

void TFrequencyStepSetupDialog::SimpleRadioClick()
{
    SetUserMode(false);
    FrequencyList->setText(StepsToText(MakeEqualSteps(StepCount, MaxValue)));
}

void TFrequencyStepSetupDialog::LogRadioClick()
{
    SetUserMode(false);
    FrequencyList->setText(StepsToText(MakeLogSteps(StepCount, MaxValue)));
}

void TFrequencyStepSetupDialog::UserRadioClick()
{
    // FrequencyList is left as it is; the user's own bounds are judged in UserInfoLabel instead.
    SetUserMode(true);
}

void TFrequencyStepSetupDialog::MaxEditChange()
{
    const int32_t v = quarn::TextToInt(MaxEdit->text(), quarn::NoValueInt);
    // Refused input changes only the label; MaxValue keeps its last accepted value.
    if (quarn::IsNoValue(v) || v < 5) {
        FrequencyList->setText(QStringLiteral("最大値は5以上にしてください"));
        return;
    }
    // Bounds are rising whole numbers from 1 up, so a maximum below the number of classes leaves
    // too few of them: 10 classes do not fit up to 8.
    if (v < StepCount) {
        FrequencyList->setText(QStringLiteral("最大値は分割数以上にする必要があります"));
        return;
    }
    MaxValue = v;
    ShowModeSteps();
}

void TFrequencyStepSetupDialog::CountEditChange()
{
    const int32_t count = CountUpDown->value();
    // The same rule seen from the other field: the count is compared with the accepted maximum and
    // is not taken over if it is larger.
    if (MaxValue < count) {
        FrequencyList->setText(QStringLiteral("分割数が最大値より小さくなっています。どちらかを調整してください"));
        return;
    }
    StepCount = count;
    ShowModeSteps();
}

void TFrequencyStepSetupDialog::UserFrequencyEditChange()
{
    TFrequencySteps steps;
    QString message;
    // The result can be ignored, because a message comes back for good and bad input alike; the
    // parsed list is thrown away.
    ParseUserSteps(UserFrequencyEdit->text(), steps, message);
    UserInfoLabel->setText(message);
}

void TFrequencyStepSetupDialog::OkButtonClick()
{
    // Only typed bounds can fail at this point, as the computed modes use the accepted pair.
    // Returning without accept keeps the dialog open for correction, and StoreSteps parses the
    // text again afterwards.
    if (UserRadio->isChecked()) {
        TFrequencySteps steps;
        QString message;
        if (!ParseUserSteps(UserFrequencyEdit->text(), steps, message)) {
            quarn::platform::messageService().showMessage(QStringLiteral("区間値が適切に設定されていません"));
            return;
        }
    }
    accept();
}
