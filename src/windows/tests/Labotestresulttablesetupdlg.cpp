/*
 * Builds the check list of result table items and carries its state between the widgets and the
 * document's settings. The entry function refreshes the have-data flags, then LoadSettings turns
 * them and the show flags into enabled and checked rows; after OK, StoreSettings reads the rows
 * back. List row and setting item share one index, which ties the three loops together.
 */
#include "windows/tests/Labotestresulttablesetupdlg.h"

#include "organize/Labotestsetting.h"
#include "organize/Organizemanager.h"
#include "platform/widgets/Modaldialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

TLaboTestResultTableSetupDialog::TLaboTestResultTableSetupDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("室内試験結果一覧表表示項目設定"));
    setFixedSize(277, 238);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ItemList = new QListWidget(this);
    ItemList->setObjectName(QStringLiteral("ItemList"));
    // The rows must be created in item order, since LoadSettings and StoreSettings reach them by
    // the same index and do not test for a missing row. Passing ItemList to the item's constructor
    // appends the item and hands over its ownership.
    for (int i = 0; i < organize::TLaboTestSetting::ItemCount; ++i) {
        auto* item = new QListWidgetItem(organize::TLaboTestSetting::ItemLine(i), ItemList);
        item->setSizeHint(QSize(0, 17));
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(ItemList, 1);

    auto* commandPanel = new QWidget(this);
    commandPanel->setObjectName(QStringLiteral("CommandPanel"));
    commandPanel->setFixedWidth(103);
    auto* panelLayout = new QVBoxLayout(commandPanel);
    OkButton = new QPushButton(QStringLiteral("Ok"), commandPanel);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), commandPanel);
    AddItemButton = new QPushButton(QStringLiteral("追加"), commandPanel);
    AddItemButton->setVisible(false);
    panelLayout->addWidget(OkButton);
    panelLayout->addWidget(CancelButton);
    panelLayout->addWidget(AddItemButton);
    panelLayout->addStretch(1);
    layout->addWidget(commandPanel);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TLaboTestResultTableSetupDialog::LoadSettings(const organize::TLaboTestSetting& setting)
{
    for (int i = 0; i < organize::TLaboTestSetting::ItemCount; ++i) {
        QListWidgetItem* item = ItemList->item(i);
        const organize::TLaboTestParam& entry = setting.GetItem(i);
        const bool haveData = entry.have_data.GetValue();
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        // The enabled flag also carries the have-data state to StoreSettings, which has no other
        // record of it. An item with show set but no data therefore appears unchecked and greyed.
        if (haveData)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(haveData && entry.show.GetValue() ? Qt::Checked : Qt::Unchecked);
    }
}

void TLaboTestResultTableSetupDialog::StoreSettings(organize::TLaboTestSetting& setting) const
{
    for (int i = 0; i < organize::TLaboTestSetting::ItemCount; ++i) {
        const QListWidgetItem* item = ItemList->item(i);
        const bool enabled = (item->flags() & Qt::ItemIsEnabled) != 0;
        // Every item is written, not only those changed, so a disabled row puts false over an
        // earlier true.
        setting.GetItem(i).show = enabled && item->checkState() == Qt::Checked;
    }
}

bool ShowLaboTestResultTableSetup(QWidget* owner)
{
    TOrganizeManager* registry = GetCurrentOrganizeManager();
    if (!registry)
        return false;
    // The have-data flags follow what the document holds now, not only what
    // it held at its last load or take-in.
    registry->laboTestSetting.RefreshHaveData();
    TLaboTestResultTableSetupDialog dialog(owner);
    dialog.LoadSettings(registry->laboTestSetting);
    // LoadSettings has to come after the refresh, because it fixes the enabled rows once for the
    // whole run. Only the show flags wait for OK; the refreshed have-data flags stay after Cancel
    // too.
    const bool ok = quarn::platform::execModal(dialog) == QDialog::Accepted;
    if (ok)
        dialog.StoreSettings(registry->laboTestSetting);
    return ok;
}
