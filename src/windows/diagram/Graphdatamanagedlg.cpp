#include "windows/diagram/Graphdatamanagedlg.h"

#include "diagram/Graphmanager.h"
#include "diagram/Graphobjectdefine.h"
#include "document/Datamanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

TGraphDataManageDialog::TGraphDataManageDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TGraphDataManageDialog"));
    setWindowTitle(QStringLiteral("図管理"));
    resize(348, 268);
    ItemListLabel = new QLabel(QStringLiteral("図リスト"), this);
    ItemList = new QListWidget(this);
    ItemList->setObjectName(QStringLiteral("ItemList"));
    ApplyButton = new QPushButton(QStringLiteral("設定"), this);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    ItemUpButton = new QToolButton(this);
    ItemUpButton->setObjectName(QStringLiteral("ItemUpButton"));
    ItemUpButton->setArrowType(Qt::UpArrow);
    ItemUpButton->setFixedSize(35, 35);
    ItemDownButton = new QToolButton(this);
    ItemDownButton->setObjectName(QStringLiteral("ItemDownButton"));
    ItemDownButton->setArrowType(Qt::DownArrow);
    ItemDownButton->setFixedSize(35, 35);
    DeleteItemButton = new QPushButton(QStringLiteral("選択項目を削除"), this);
    DeleteItemButton->setObjectName(QStringLiteral("DeleteItemButton"));
    for (QPushButton* button : {ApplyButton, CancelButton, DeleteItemButton}) {
        button->setFixedSize(113, 33);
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

    const auto guarded = [this](void (TGraphDataManageDialog::*handler)()) {
        return [this, handler] { quarn::platform::runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(ItemList, &QListWidget::itemClicked, this, guarded(&TGraphDataManageDialog::ItemListClick));
    connect(ItemList, &QListWidget::currentRowChanged, this, guarded(&TGraphDataManageDialog::ItemListClick));
    connect(ItemUpButton, &QToolButton::clicked, this, guarded(&TGraphDataManageDialog::ItemUpButtonClick));
    connect(ItemDownButton, &QToolButton::clicked, this, guarded(&TGraphDataManageDialog::ItemDownButtonClick));
    connect(DeleteItemButton, &QPushButton::clicked, this, guarded(&TGraphDataManageDialog::DeleteItemButtonClick));
    connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int TGraphDataManageDialog::CollectNames(QStringList& names)
{
    if (TGraphManager* graphs = GetCurrentGraphManager())
        for (int i = 0; i < graphs->GetCount(); ++i)
            names.append(graphs->GetGraph(i)->GetName());
    return static_cast<int>(names.size());
}

bool TGraphDataManageDialog::FillList()
{
    QStringList names;
    CollectNames(names);
    ItemList->clear();
    if (names.isEmpty())
        return false;
    ItemList->addItems(names);
    ItemList->setCurrentRow(0);
    ItemListClick();
    return true;
}

int TGraphDataManageDialog::SelectedRow() const
{
    QListWidgetItem* item = ItemList->currentItem();
    return item && item->isSelected() ? ItemList->currentRow() : -1;
}

void TGraphDataManageDialog::ItemListClick()
{
    const int i = SelectedRow();
    const int n = ItemList->count();
    ItemUpButton->setEnabled(i > 0);
    ItemDownButton->setEnabled(i >= 0 && i + 1 < n);
    DeleteItemButton->setEnabled(n != 0);
}

void TGraphDataManageDialog::Swap(int from, int to)
{
    QListWidgetItem* a = ItemList->item(from);
    QListWidgetItem* b = ItemList->item(to);
    const QString text = a->text();
    a->setText(b->text());
    b->setText(text);
    ItemList->setCurrentRow(to);
    ItemListClick();
}

void TGraphDataManageDialog::ItemUpButtonClick()
{
    const int i = SelectedRow();
    if (i > 0)
        Swap(i, i - 1);
}

void TGraphDataManageDialog::ItemDownButtonClick()
{
    const int i = SelectedRow();
    if (i >= 0 && i + 1 < ItemList->count())
        Swap(i, i + 1);
}

void TGraphDataManageDialog::DeleteItemButtonClick()
{
    const int i = SelectedRow();
    if (i < 0 || i >= ItemList->count())
        return;
    if (!quarn::platform::messageService().askYesNo(ItemList->item(i)->text() + QStringLiteral("を削除します"),
                                                     QString(), quarn::platform::MessageIcon::Question))
        return;
    {
        const QSignalBlocker block(ItemList);
        delete ItemList->takeItem(i);
        ItemList->setCurrentRow(-1);
        ItemList->clearSelection();
    }
    ItemListClick();
}

bool TGraphDataManageDialog::Apply()
{
    QStringList names;
    CollectNames(names);
    QStringList items;
    for (int i = 0; i < ItemList->count(); ++i)
        items.append(ItemList->item(i)->text());
    TGraphManager* graphs = GetCurrentGraphManager();
    if (!graphs || names == items)
        return false;
    // The registry tells every window on a diagram it drops before it lets
    // the diagram go, so those windows close on a live diagram.
    graphs->SetOrder(items);
    if (TDataManager* document = graphs->GetOwner())
        document->SetModified(true);
    return true;
}

bool RunGraphDataManageDialog(QWidget* owner)
{
    TGraphDataManageDialog dialog(owner);
    if (!dialog.FillList()) {
        quarn::platform::messageService().showMessage(QStringLiteral("図がありません"));
        return false;
    }
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.Apply();
}
