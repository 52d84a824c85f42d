/*
 * Edits a copy of the calculation sheet names in a list widget and hands the resulting order to
 * the registry in one step. Show fills the list through Setup, runs the dialog modally and calls
 * Apply only when it was accepted, so leaving by cancel changes nothing. The button handlers work
 * on the list's texts alone, and after each change ItemListClick sets the buttons to fit the new
 * selection.
 */
#include "windows/calc/Calcdatamanagedlg.h"

#include "calc/Basiccalc.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TCalcDataManageDialog::TCalcDataManageDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CalcDataManageDialog"));
    setWindowTitle(QStringLiteral("検討表管理"));
    resize(350, 268);
    ItemListLabel = new QLabel(QStringLiteral("検討表リスト"), this);
    ItemList = new QListWidget(this);
    ItemList->setObjectName(QStringLiteral("ItemList"));
    ApplyButton = new QPushButton(QStringLiteral("設定"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    ItemUpButton = new QToolButton(this);
    ItemUpButton->setArrowType(Qt::UpArrow);
    ItemUpButton->setFixedSize(35, 35);
    ItemDownButton = new QToolButton(this);
    ItemDownButton->setArrowType(Qt::DownArrow);
    ItemDownButton->setFixedSize(35, 35);
    DeleteItemButton = new QPushButton(QStringLiteral("選択項目を削除"), this);
    for (QPushButton* button : {ApplyButton, CancelButton, DeleteItemButton}) {
        button->setFixedSize(113, 33);
        // In a QDialog an auto-default button can be pressed by the Enter key; switched off, Enter
        // in the list neither applies nor deletes.
        button->setAutoDefault(false);
    }

    auto* right = new QVBoxLayout;
    right->addWidget(ApplyButton);
    right->addWidget(CancelButton);
    right->addWidget(ItemUpButton);
    right->addWidget(ItemDownButton);
    right->addStretch();
    right->addWidget(DeleteItemButton);
    auto* body = new QHBoxLayout;
    body->addWidget(ItemList, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ItemListLabel);
    layout->addLayout(body, 1);

    // Turns a member handler into a slot that runs inside runGuarded. Accept and reject are
    // connected directly, since they only end the dialog and Show does the work afterwards.
    const auto guarded = [this](void (TCalcDataManageDialog::*handler)()) {
        return [this, handler] { quarn::platform::runGuarded([this, handler] { (this->*handler)(); }); };
    };
    // Both signals are needed: a click on the row that is already current does not change the row,
    // and moving by keyboard gives no click.
    connect(ItemList, &QListWidget::itemClicked, this, guarded(&TCalcDataManageDialog::ItemListClick));
    connect(ItemList, &QListWidget::currentRowChanged, this, guarded(&TCalcDataManageDialog::ItemListClick));
    connect(ItemUpButton, &QToolButton::clicked, this, guarded(&TCalcDataManageDialog::ItemUpButtonClick));
    connect(ItemDownButton, &QToolButton::clicked, this, guarded(&TCalcDataManageDialog::ItemDownButtonClick));
    connect(DeleteItemButton, &QPushButton::clicked, this, guarded(&TCalcDataManageDialog::DeleteItemButtonClick));
    connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Appends to names without clearing it, so callers pass an empty list. Without a registry nothing
// is appended and the result is 0.
int TCalcDataManageDialog::GetCalcNames(QStringList& names)
{
    int count = 0;
    if (TCalcManager* registry = GetCurrentCalcManager())
        for (int i = 0; i < registry->GetCalcCount(); ++i) {
            names.append(registry->GetCalcName(i));
            ++count;
        }
    return count;
}

bool TCalcDataManageDialog::Setup()
{
    QStringList names;
    GetCalcNames(names);
    ItemList->clear();
    ItemList->addItems(names);
    if (names.isEmpty())
        return false;
    ItemList->setCurrentRow(0);
    ItemListClick();
    return true;
}

void TCalcDataManageDialog::ItemListClick()
{
    const int i = ItemList->currentItem() && ItemList->currentItem()->isSelected() ? ItemList->currentRow() : -1;
    const int n = ItemList->count();
    // A missing selection counts as -1. With three rows and the last selected, i is 2 and n equals
    // i + 1, so Down is off; with the first selected, i is 0 and Up is off.
    ItemUpButton->setEnabled(i != 0);
    ItemDownButton->setEnabled(n != i + 1);
    DeleteItemButton->setEnabled(n != 0);
}

// Exchanges the texts and leaves the items in place, then moves the selection along, so repeated
// clicks carry the same name further. Both indices must be valid rows; the two callers check this
// first.
void TCalcDataManageDialog::Swap(int from, int to)
{
    QListWidgetItem* a = ItemList->item(from);
    QListWidgetItem* b = ItemList->item(to);
    const QString text = a->text();
    a->setText(b->text());
    b->setText(text);
    ItemList->setCurrentRow(to);
    ItemListClick();
}

void TCalcDataManageDialog::ItemUpButtonClick()
{
    const int i = ItemList->currentItem() && ItemList->currentItem()->isSelected() ? ItemList->currentRow() : -1;
    if (i <= 0)
        return;
    Swap(i, i - 1);
}

void TCalcDataManageDialog::ItemDownButtonClick()
{
    const int i = ItemList->currentItem() && ItemList->currentItem()->isSelected() ? ItemList->currentRow() : -1;
    if (i < 0 || i + 1 >= ItemList->count())
        return;
    Swap(i, i + 1);
}

void TCalcDataManageDialog::DeleteItemButtonClick()
{
    const int i = ItemList->currentItem() && ItemList->currentItem()->isSelected() ? ItemList->currentRow() : -1;
    if (i < 0)
        return;
    if (!quarn::platform::messageService().askYesNo(ItemList->item(i)->text() + QStringLiteral("を削除します"),
                                                     QString(), quarn::platform::MessageIcon::Question))
        return;
    {
        const QSignalBlocker block(ItemList);
        // takeItem hands the item over to the caller, so it has to be deleted here. The blocker
        // keeps currentRowChanged from running ItemListClick halfway through the removal; it is
        // called once after the block instead.
        delete ItemList->takeItem(i);
        ItemList->setCurrentRow(-1);
        // No row stays selected, so a second deletion needs a new choice by the user.
        ItemList->clearSelection();
    }
    ItemListClick();
}

bool TCalcDataManageDialog::Apply()
{
    QStringList names;
    GetCalcNames(names);
    QStringList items;
    for (int i = 0; i < ItemList->count(); ++i)
        items.append(ItemList->item(i)->text());
    // Order counts in this comparison: moving a row up and down again gives equal lists and leaves
    // the registry alone.
    if (names == items)
        return false;
    if (TCalcManager* registry = GetCurrentCalcManager())
        registry->ApplyCalcList(items);
    return true;
}

bool TCalcDataManageDialog::Show(QWidget* owner)
{
    TCalcDataManageDialog dialog(owner);
    if (!dialog.Setup()) {
        quarn::platform::messageService().showMessage(QStringLiteral("解析中のデータがありません"));
        return false;
    }
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.Apply();
}
