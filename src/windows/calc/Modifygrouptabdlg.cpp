/*
 * Lets the user tick data sets and turns the ticks into marks in the caller's state list.
 * ShowModifyGroupTabDialog runs the three steps in order: FillList builds the rows, the modal
 * dialog runs, and CollectStates compares the ticks with the old states. Rows carry no group
 * index, so the last step finds each row's group by repeating the first step's filter. The groups,
 * the states and addOnly must therefore stay the same between the two.
 */
#include "windows/calc/Modifygrouptabdlg.h"

#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The entry of a data set, 0 past the end of a short list (a damaged list
// then reads as "the sheet lacks it").
int stateOf(const std::vector<int>& states, int index)
{
    // Only the upper end is checked, so the index must not be negative. For states {1, 0} index 2
    // reads as 0.
    return index < static_cast<int>(states.size()) ? states[static_cast<size_t>(index)] : 0;
}

} // namespace

TModifyGroupTabDialog::TModifyGroupTabDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ModifyGroupTabDialog"));
    setWindowTitle(QStringLiteral("グループ"));
    setWindowFlag(Qt::Tool);
    resize(354, 221);

    MsgLabel = new QLabel(QStringLiteral("表示するグループにチェックしてください"), this);
    GroupList = new QListWidget(this);
    GroupList->setObjectName(QStringLiteral("GroupList"));
    ApplyButton = new QPushButton(QStringLiteral("設定"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    SelectAllButton = new QPushButton(QStringLiteral("全て選択する"), this);
    DeselectAllButton = new QPushButton(QStringLiteral("全て選択解除"), this);

    auto* commands = new QVBoxLayout;
    for (QPushButton* button : {ApplyButton, CancelButton, SelectAllButton, DeselectAllButton}) {
        // A focused auto-default button would take Enter for itself, so that Enter on the cancel
        // button would cancel. Switched off, the key reaches keyPressEvent of the dialog.
        button->setAutoDefault(false);
        button->setFixedWidth(120);
        commands->addWidget(button);
    }
    commands->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(GroupList, 1);
    body->addLayout(commands);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MsgLabel);
    layout->addLayout(body, 1);

    // A click on the check box and a key (space) both change an item.
    connect(GroupList, &QListWidget::itemChanged, this,
            [this] { quarn::platform::runGuarded([this] { GroupListClick(); }); });
    connect(ApplyButton, &QPushButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { ApplyButtonClick(); }); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(SelectAllButton, &QPushButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { SelectAllButtonClick(); }); });
    connect(DeselectAllButton, &QPushButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { DeselectAllButtonClick(); }); });
}

bool TModifyGroupTabDialog::FillList(const std::vector<int>& states, bool addOnly)
{
    // Setting the check state of an item already in the list signals itemChanged. Blocked, the
    // button is updated once at the end instead of for every row.
    const QSignalBlocker block(GroupList);
    GroupList->clear();
    if (TGroupManager* groups = GetCurrentGroupManager()) {
        for (int i = 0; i < groups->GetGroupCount(); ++i) {
            const int state = stateOf(states, i);
            // With states {1, 0, 0} in add-only mode, groups 1 and 2 become rows 0 and 1.
            if (addOnly && state != 0)
                continue;
            auto* item = new QListWidgetItem(groups->GetGroup(i)->GetName(), GroupList);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Only 1 counts as present; a mark of 2 or -1 still in the list shows unchecked.
            item->setCheckState(state == 1 ? Qt::Checked : Qt::Unchecked);
        }
    }
    ApplyButton->setEnabled(AnyChecked());
    // Without a group manager the list stays empty, and this gives false.
    return GroupList->count() > 0;
}

bool TModifyGroupTabDialog::CollectStates(std::vector<int>& states, bool addOnly) const
{
    TGroupManager* groups = GetCurrentGroupManager();
    if (!groups)
        return false;
    // Grown with zeros, the value stateOf assumed for the missing entries, so that each group has
    // an entry to write to. A longer list is not cut.
    if (static_cast<int>(states.size()) < groups->GetGroupCount())
        states.resize(static_cast<size_t>(groups->GetGroupCount()), 0);
    bool changed = false;
    // Counts list rows while i counts groups, and moves on only for groups that were listed. In
    // add-only mode with states {1, 0, 0} and just the second row ticked, group 0 is skipped,
    // group 1 meets row 0 and group 2 meets row 1, giving {1, 0, 2}.
    int k = 0;
    for (int i = 0; i < groups->GetGroupCount() && k < GroupList->count(); ++i) {
        int& state = states[static_cast<size_t>(i)];
        if (addOnly && state != 0)
            continue;
        const bool checked = GroupList->item(k)->checkState() == Qt::Checked;
        // Only a difference between tick and state is written. In full mode {1, 0} with both ticks
        // reversed becomes {-1, 2}; untouched ticks leave the list as it was and the result false.
        if (checked && state == 0) {
            state = 2;
            changed = true;
        } else if (!checked && state == 1) {
            state = -1;
            changed = true;
        }
        ++k;
    }
    return changed;
}

bool TModifyGroupTabDialog::AnyChecked() const
{
    for (int i = 0; i < GroupList->count(); ++i)
        if (GroupList->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

void TModifyGroupTabDialog::GroupListClick()
{
    ApplyButton->setEnabled(AnyChecked());
}

void TModifyGroupTabDialog::SetAllChecked(bool checked)
{
    {
        // The blocker lives only in this inner block, so the per-item signals are held back and
        // the button is set once afterwards.
        const QSignalBlocker block(GroupList);
        for (int i = 0; i < GroupList->count(); ++i)
            GroupList->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    ApplyButton->setEnabled(AnyChecked());
}

void TModifyGroupTabDialog::SelectAllButtonClick()
{
    SetAllChecked(true);
}

void TModifyGroupTabDialog::DeselectAllButtonClick()
{
    SetAllChecked(false);
}

void TModifyGroupTabDialog::ApplyButtonClick()
{
    // Tested again because Enter gets here without going through the button. When nothing is
    // ticked the dialog stays open after the message.
    if (AnyChecked()) {
        accept();
        return;
    }
    quarn::platform::messageService().showMessage(QStringLiteral("最低一つは選択してください"));
}

void TModifyGroupTabDialog::keyPressEvent(QKeyEvent* event)
{
    // Return is the main key and Enter the one on the keypad. Other keys, such as Escape to
    // cancel, go on to QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        quarn::platform::runGuarded([this] { ApplyButtonClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ShowModifyGroupTabDialog(QWidget* owner, std::vector<int>& states, bool addOnly)
{
    TModifyGroupTabDialog dialog(owner);
    if (!dialog.FillList(states, addOnly))
        return false;
    // Any way out other than accept() returns here, before the caller's states are touched.
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    // The dialog is a local object and still alive after the modal run, so its ticks can be read
    // here.
    return dialog.CollectStates(states, addOnly);
}
