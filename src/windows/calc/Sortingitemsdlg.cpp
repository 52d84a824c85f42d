/*
 * Shows the calculation sheets' names in a modal list and, once accepted, hands the registry the
 * order the user arranged. Execute runs the sequence: LoadItems copies the names into names_ and
 * the list, the arrow buttons swap texts between neighbouring rows, and ApplyOrder turns the texts
 * back into sheets. names_ keeps the order as loaded, so a name's position there is its registry
 * index. The registry is not touched until ApplyOrder, so cancelling leaves nothing to undo.
 */
#include "windows/calc/Sortingitemsdlg.h"

#include "calc/Basiccalc.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

TSortingItemsDialog::TSortingItemsDialog(QWidget* owner) : QDialog(owner), names_(std::make_shared<QStringList>())
{
    setObjectName(QStringLiteral("SortingItemsDialog"));
    setWindowTitle(QStringLiteral("項目の並べ替え"));
    resize(299, 323);
    ItemList = new QListWidget(this);
    ItemList->setObjectName(QStringLiteral("ItemList"));
    UpButton = new QToolButton(this);
    UpButton->setArrowType(Qt::UpArrow);
    DownButton = new QToolButton(this);
    DownButton->setArrowType(Qt::DownArrow);
    OkButton = new QPushButton(QStringLiteral("設定"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter
    // pressed in the list does not trigger either command.
    OkButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(UpButton);
    moves->addWidget(DownButton);
    moves->addStretch();
    auto* commands = new QVBoxLayout;
    commands->addWidget(OkButton);
    commands->addWidget(CancelButton);
    commands->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ItemList, 1);
    layout->addLayout(moves);
    layout->addLayout(commands);

    connect(ItemList, &QListWidget::itemSelectionChanged, this,
            [this] { quarn::platform::runGuarded([this] { ItemListClick(); }); });
    connect(UpButton, &QToolButton::clicked, this, [this] { quarn::platform::runGuarded([this] { UpButtonClick(); }); });
    connect(DownButton, &QToolButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { DownButtonClick(); }); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int TSortingItemsDialog::SelectedIndex() const
{
    const QList<QListWidgetItem*> selected = ItemList->selectedItems();
    // -1 stands for no selection; callers test for it before using the index as a row.
    return selected.isEmpty() ? -1 : ItemList->row(selected.first());
}

void TSortingItemsDialog::LoadItems()
{
    names_->clear();
    if (TCalcManager* registry = GetCurrentCalcManager())
        for (int i = 0; i < registry->GetCalcCount(); ++i)
            names_->append(registry->GetCalcName(i));
    {
        // Clearing and refilling the list would otherwise emit selection changes and run
        // ItemListClick on a half-built list. The buttons are therefore updated once, after the
        // block ends.
        const QSignalBlocker block(ItemList);
        ItemList->clear();
        ItemList->addItems(*names_);
        ItemList->clearSelection();
    }
    UpdateButtons();
}

void TSortingItemsDialog::UpdateButtons()
{
    const int i = SelectedIndex();
    // With three rows, row 0 enables only Down, row 2 only Up, and no selection (-1) disables
    // both.
    UpButton->setEnabled(i > 0);
    DownButton->setEnabled(i >= 0 && i + 1 < ItemList->count());
}

void TSortingItemsDialog::SwapItems(int from, int to)
{
    QListWidgetItem* a = ItemList->item(from);
    QListWidgetItem* b = ItemList->item(to);
    // QListWidget::item gives null for a row outside the list, so a bad index changes nothing.
    if (!a || !b)
        return;
    const QString text = a->text();
    a->setText(b->text());
    b->setText(text);
    // The selection follows the moved name, so repeated clicks carry the same sheet further.
    ItemList->setCurrentRow(to);
}

void TSortingItemsDialog::ItemListClick()
{
    UpdateButtons();
}

void TSortingItemsDialog::UpButtonClick()
{
    const int i = SelectedIndex();
    if (i - 1 >= 0)
        SwapItems(i, i - 1);
    UpdateButtons();
}

void TSortingItemsDialog::DownButtonClick()
{
    const int i = SelectedIndex();
    if (i >= 0 && i + 1 < ItemList->count())
        SwapItems(i, i + 1);
    UpdateButtons();
}

bool TSortingItemsDialog::ApplyOrder()
{
    TCalcManager* registry = GetCurrentCalcManager();
    if (!registry)
        return false;
    std::vector<calc::TBasicCalc*> order;
    for (int k = 0; k < ItemList->count(); ++k) {
        // If names_ is A, B, C and the list now reads C, A, B, the lookups give 2, 0, 1, which are
        // the registry indexes to fetch in that order.
        const qsizetype j = names_->indexOf(ItemList->item(k)->text());
        if (j >= 0)
            order.push_back(registry->GetCalc(static_cast<int>(j)));
    }
    // The registry keeps only the sheets it is given: a list that lost a
    // sheet (the registry changed while the dialog was open) must not drop
    // it, so every sheet not placed keeps its place after the listed ones.
    for (int i = 0; i < registry->GetCalcCount(); ++i) {
        calc::TBasicCalc* sheet = registry->GetCalc(i);
        if (std::find(order.begin(), order.end(), sheet) == order.end())
            order.push_back(sheet);
    }
    registry->ReorderCalcs(order);
    return true;
}

bool TSortingItemsDialog::Execute(QWidget* owner)
{
    TSortingItemsDialog dialog(owner);
    dialog.LoadItems();
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.ApplyOrder();
}
