#include "app/Radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_->addButton(button, i);
        layout->addWidget(button);
    }
    // Mouse, keyboard and accessibility end in a toggle, or in a click on the
    // item that is already selected (which toggles nothing but is a choice).
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked && !settingByProgram_)
            selectedByUser_ = true;
    });
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int) {
        if (!settingByProgram_)
            selectedByUser_ = true;
    });
}

int TRadioGroup::Count() const
{
    return static_cast<int>(buttons_->buttons().size());
}

QRadioButton* TRadioGroup::Item(int index) const
{
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

int TRadioGroup::ItemIndex() const
{
    return buttons_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    settingByProgram_ = true;
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = buttons_->checkedButton()) {
        // An exclusive group cannot be unchecked directly.
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
    settingByProgram_ = false;
    selectedByUser_ = false;
}
