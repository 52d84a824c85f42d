/*
 * Lets the user pick a predefined sheet kind that has no sheet yet and creates it. Show runs the
 * whole sequence: Setup fills the radio buttons from the current calc manager, the modal loop
 * waits for the choice, and CreateSelected makes the sheet. The kind code is not kept with the
 * button; the caption is translated back into it, so the kind table must map each name back to the
 * kind it came from.
 */
#include "windows/calc/Adddefinedcalcdlg.h"

#include "calc/Basiccalc.h"
#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

TAddDefinedCalcDialog::TAddDefinedCalcDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AddDefinedCalcDialog"));
    setWindowTitle(QStringLiteral("定義済み検討表の作成"));
    MsgLabel = new QLabel(QStringLiteral("作成したい検討表を選択して、作成ボタンをクリックします"), this);
    DefinedCalcGroup = new QGroupBox(QStringLiteral("定義済み検討表"), this);
    CreateButton = new QPushButton(QStringLiteral("作成"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    // Stays disabled until a radio button is clicked, so the dialog cannot be accepted through it
    // without a choice.
    CreateButton->setEnabled(false);
    CreateButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    choices_ = new QButtonGroup(this);
    // Connected to the group and not to single buttons, so it also covers the items Setup adds
    // later.
    connect(choices_, &QButtonGroup::buttonClicked, this,
            [this] { quarn::platform::runGuarded([this] { DefinedCalcGroupClick(); }); });
    connect(CreateButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Placed by hand as the form places them: the dialog grows by exactly
    // 20 pixels an item, whatever the items' own size hints.
    resize(DesignedWidth, DesignedHeight);
}

void TAddDefinedCalcDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceControls();
}

void TAddDefinedCalcDialog::PlaceControls()
{
    const int w = width();
    const int h = height();
    MsgLabel->setGeometry(5, 5, w - 10, 20);
    // The 80 pixels are the 30 above the box and 50 for the button row; max keeps the height from
    // going negative in a very low window.
    DefinedCalcGroup->setGeometry(5, 30, w - 10, std::max(0, h - 80));
    const int itemTop = 18;
    // Items are 20 pixels apart: the third one sits at 18 + 2 * 20 = 58 inside the group box.
    for (size_t i = 0; i < Items.size(); ++i)
        Items[i]->setGeometry(10, itemTop + static_cast<int>(i) * 20,
                              std::min(Items[i]->sizeHint().width(), DefinedCalcGroup->width() - 20), 20);
    CreateButton->setGeometry(5, h - 42, 81, 33);
    CancelButton->setGeometry(92, h - 42, 81, 33);
}

bool TAddDefinedCalcDialog::Setup(bool auxiliary)
{
    TCalcManager* registry = GetCurrentCalcManager();
    if (!registry)
        return false;
    std::vector<int32_t> kinds;
    if (auxiliary) {
        registry->GetKindTable().ListAuxiliaryCalcKinds(kinds);
        setWindowTitle(QStringLiteral("補助表の作成"));
        MsgLabel->setText(QStringLiteral("作成したい補助表を選択して、作成ボタンをクリックします"));
        DefinedCalcGroup->setTitle(QStringLiteral("定義済み補助表"));
    } else {
        registry->GetKindTable().ListMainCalcKinds(kinds);
    }
    // Lists the items by ascending kind code, whatever order the table delivers.
    std::sort(kinds.begin(), kinds.end());
    // Deleting a button also takes it out of its parent and button group. The vector must be
    // cleared afterwards, since PlaceControls dereferences its entries.
    for (QRadioButton* item : Items)
        delete item;
    Items.clear();
    for (int32_t kind : kinds) {
        // A kind that already has a sheet is not offered again.
        if (registry->FindByKind(kind))
            continue;
        QString name;
        if (!registry->GetKindTable().CalcKindName(kind, name))
            continue;
        auto* item = new QRadioButton(name, DefinedCalcGroup);
        choices_->addButton(item);
        Items.push_back(item);
    }
    // The message is shown here, so the caller of Show gets the same false as after a cancel.
    if (Items.empty()) {
        quarn::platform::messageService().showMessage(auxiliary ? QStringLiteral("未設定の補助表はありません。")
                                                                : QStringLiteral("未設定の計算表はありません。"));
        return false;
    }
    // Three items give DesignedHeight + 60.
    resize(width(), DesignedHeight + 20 * static_cast<int>(Items.size()));
    // Called directly as well, because a resize to the same size sends no event and the new items
    // would stay unplaced.
    PlaceControls();
    return true;
}

void TAddDefinedCalcDialog::DefinedCalcGroupClick()
{
    CreateButton->setEnabled(true);
}

bool TAddDefinedCalcDialog::CreateSelected(QString& name)
{
    QAbstractButton* chosen = choices_->checkedButton();
    TCalcManager* registry = GetCurrentCalcManager();
    if (!chosen || !registry)
        return false;
    int32_t kind = -1;
    if (!registry->GetKindTable().CalcKindFromName(chosen->text(), kind))
        return false;
    // A kind without a maker gives no sheet: nothing to hand back.
    calc::TBasicCalc* sheet = registry->GetOrCreate(kind);
    if (!sheet)
        return false;
    // Written only on success; on every false return the caller's name is untouched.
    name = sheet->GetName();
    return true;
}

bool TAddDefinedCalcDialog::Show(QWidget* owner, QString& name, bool auxiliary)
{
    TAddDefinedCalcDialog dialog(owner);
    if (!dialog.Setup(auxiliary))
        return false;
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.CreateSelected(name);
}
