/*
 * Shows a modal window with a two-level tree, projects on top and their sites below, beside a
 * panel that edits the tag and the enabled state of the current item or deletes it. Tree items
 * hold the address of their registry object, and the handlers read the current item back into an
 * object and its level before they act. Changes go straight into the current document and mark it
 * modified, so closing the window has nothing left to apply. The tree must be filled before the
 * window is run. The updating_ flag separates changes the program makes to the widgets from those
 * the user makes.
 */
#include "app/Uptakedatamanagerfrm.h"

#include "document/Datamanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "foundation/Referenceid.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The object's address is kept as an integer and the item does not own it. It is good only while
// the registry keeps the object, so an item has to leave the tree when its object is deleted.
constexpr int kObjectRole = Qt::UserRole;
constexpr int kStateRole = Qt::UserRole + 1;

// The state pictures: 2 an empty square box, 3 the box with a check mark.
QIcon stateIcon(int index)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // With a pen one pixel wide, a rectangle of width 11 from 0 covers pixels 0 to 11, which just
    // fills the 12 pixel picture.
    painter.drawRect(0, 0, 11, 11);
    if (index == 3) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(2, 6, 5, 9);
        painter.drawLine(5, 9, 10, 2);
    }
    return QIcon(pixmap);
}

// Null for no item, and also for an item without a stored address, whose value reads as 0.
TBasicIdObject* objectOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<TBasicIdObject*>(item->data(0, kObjectRole).value<quintptr>()) : nullptr;
}

// Counts the ancestors: a project item has none and gives 0, a site item has one and gives 1. No
// item gives 0 as well, so callers test the object for null before they trust the level.
int levelOf(const QTreeWidgetItem* item)
{
    int level = 0;
    for (const QTreeWidgetItem* parent = item ? item->parent() : nullptr; parent; parent = parent->parent())
        ++level;
    return level;
}

template <typename F> void guard(F&& f)
{
    quarn::platform::runGuarded(std::forward<F>(f));
}

} // namespace

TUptakeDataManagerForm::TUptakeDataManagerForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("取り込みデータの管理"));
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);
    resize(588, 457);

    DataTree = new QTreeWidget(this);
    DataTree->setHeaderHidden(true);
    DataTree->setIndentation(19);
    DataTree->setColumnCount(1);

    CommandPanel = new QWidget(this);
    CommandPanel->setFixedWidth(283);
    InfoGroup = new QGroupBox(QStringLiteral("選択項目の情報"), CommandPanel);
    InfoGroup->setFixedHeight(145);
    NameLabel = new QLabel(QStringLiteral("名称"), InfoGroup);
    NameEdit = new QLabel(InfoGroup);
    NameEdit->setFixedWidth(217);
    NameEdit->setWordWrap(true);
    TagNameLabel = new QLabel(QStringLiteral("識別タグ"), InfoGroup);
    TagNameEdit = new QLineEdit(InfoGroup);
    WarnLabel = new QLabel(InfoGroup);
    WarnLabel->setStyleSheet(QStringLiteral("color: red"));
    auto* info = new QGridLayout(InfoGroup);
    info->addWidget(NameLabel, 0, 0);
    info->addWidget(NameEdit, 0, 1);
    info->addWidget(TagNameLabel, 1, 0);
    info->addWidget(TagNameEdit, 1, 1);
    info->addWidget(WarnLabel, 2, 1);

    UseDataCheck = new QCheckBox(QStringLiteral("データを利用する"), CommandPanel);
    UseDefaultCheck = new QCheckBox(QStringLiteral("規定の識別タグを使用する"), CommandPanel);
    UseDefaultCheck->setVisible(false);
    EraseDataButton = new QPushButton(QStringLiteral("データを削除"), CommandPanel);
    ReloadButton = new QPushButton(QStringLiteral("取り込みし直す"), CommandPanel);
    ReloadButton->setVisible(false);
    OkButton = new QPushButton(QStringLiteral("閉じる"), CommandPanel);
    auto* panel = new QVBoxLayout(CommandPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(InfoGroup);
    panel->addWidget(UseDataCheck);
    panel->addWidget(UseDefaultCheck);
    panel->addWidget(EraseDataButton);
    panel->addWidget(ReloadButton);
    panel->addStretch(1);
    panel->addWidget(OkButton);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 5, 3);
    layout->addWidget(DataTree, 1);
    layout->addWidget(CommandPanel);

    UseDataCheck->setEnabled(false);
    connect(DataTree, &QTreeWidget::itemClicked, this, [this] { guard([this] { DataTreeClick(); }); });
    connect(DataTree, &QTreeWidget::currentItemChanged, this, [this] { guard([this] { RefreshPanel(); }); });
    // textChanged also fires when the program sets the text, so its handler has to look at
    // updating_. The clicked signal of the check box does not fire on setChecked.
    connect(TagNameEdit, &QLineEdit::textChanged, this, [this] { guard([this] { TagNameEditChange(); }); });
    connect(UseDataCheck, &QCheckBox::clicked, this, [this] { guard([this] { UseDataCheckClick(); }); });
    connect(EraseDataButton, &QPushButton::clicked, this, [this] { guard([this] { EraseDataButtonClick(); }); });
    connect(OkButton, &QPushButton::clicked, this, [this] { guard([this] { accept(); }); });
}

bool TUptakeDataManagerForm::Run(QWidget* owner)
{
    TUptakeDataManagerForm form(owner);
    form.FillDataTree();
    quarn::platform::execModal(form);
    // The result is true however the window was closed and does not tell whether anything was
    // changed.
    return true;
}

// The index last given to SetStateImage, or -1 for no item. It is read from the item's data
// because the icon itself cannot be asked for it.
int TUptakeDataManagerForm::StateImageOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kStateRole).toInt() : -1;
}

void TUptakeDataManagerForm::SetStateImage(QTreeWidgetItem* item, int index)
{
    item->setData(0, kStateRole, index);
    item->setIcon(0, stateIcon(index));
}

// The level decides the cast, so it must match the object: 0 for a project, anything else for a
// site. A tag A1 and a name North give "[A1]North". With forEmptyName a nameless project gets the
// placeholder alone, even if it has a tag.
QString TUptakeDataManagerForm::NodeText(TBasicIdObject* object, int level, bool forEmptyName) const
{
    const QString name =
        level == 0 ? static_cast<TProject*>(object)->GetName() : static_cast<TSite*>(object)->GetName();
    if (level == 0 && forEmptyName && name.isEmpty())
        return QStringLiteral("(業務名なし)");
    const QString& tag = object->GetTag();
    return tag.isEmpty() ? name : u'[' + tag + u']' + name;
}

bool TUptakeDataManagerForm::FillDataTree()
{
    // Clearing the tree and resetting its current item can signal a change of item; the flag makes
    // RefreshPanel ignore it while the tree is half built.
    updating_ = true;
    DataTree->clear();
    TProjectSiteManager* registry = GetCurrentProjectSiteManager();
    for (int p = 0; registry && p < registry->GetProjectCount(); ++p) {
        TProject* project = registry->GetProject(p);
        auto* node = new QTreeWidgetItem(DataTree);
        node->setText(0, NodeText(project, 0, true));
        // The cast to the base class comes before the cast to an integer because objectOf turns
        // the number back into a TBasicIdObject pointer. Storing the address of the derived type
        // would be wrong wherever the two differ.
        node->setData(0, kObjectRole,
                      QVariant::fromValue(reinterpret_cast<quintptr>(static_cast<TBasicIdObject*>(project))));
        SetStateImage(node, project->GetEnabled() ? 3 : 2);
        const TReferenceIds& sites = project->GetSites();
        for (int s = 0; s < sites.GetCount(); ++s) {
            // A reference that names no registered site is left out.
            TSite* site = registry->FindSite(sites.GetIdAt(s));
            if (!site)
                continue;
            auto* child = new QTreeWidgetItem(node);
            child->setText(0, NodeText(site, 1, true));
            child->setData(0, kObjectRole,
                           QVariant::fromValue(reinterpret_cast<quintptr>(static_cast<TBasicIdObject*>(site))));
            SetStateImage(child, site->IsEnabled() ? 3 : 2);
        }
    }
    DataTree->setCurrentItem(nullptr);
    updating_ = false;
    return true;
}

TBasicIdObject* TUptakeDataManagerForm::CurrentObject(int& level) const
{
    QTreeWidgetItem* item = DataTree->currentItem();
    level = levelOf(item);
    return objectOf(item);
}

void TUptakeDataManagerForm::RefreshPanel()
{
    if (updating_)
        return;
    updating_ = true;
    ShowSelectedItem();
    updating_ = false;
}

// A click on the item that is already current changes no selection, so only this handler runs. It
// drops a refused tag text and its warning and shows the stored tag again.
void TUptakeDataManagerForm::DataTreeClick()
{
    updating_ = true;
    WarnLabel->clear();
    ShowSelectedItem();
    updating_ = false;
}

// Call this only with updating_ set. Otherwise clearing the tag field would run TagNameEditChange
// and write an empty tag into the item that has just become current.
void TUptakeDataManagerForm::ShowSelectedItem()
{
    NameEdit->clear();
    TagNameEdit->clear();
    UseDataCheck->setChecked(false);
    UseDataCheck->setEnabled(false);
    int level = 0;
    TBasicIdObject* object = CurrentObject(level);
    if (!object)
        return;
    if (level == 0) {
        auto* project = static_cast<TProject*>(object);
        NameEdit->setText(project->GetName());
        TagNameEdit->setText(project->GetTag());
        UseDataCheck->setChecked(project->GetEnabled());
        UseDataCheck->setEnabled(true);
    } else if (level == 1) {
        auto* site = static_cast<TSite*>(object);
        NameEdit->setText(site->GetName());
        TagNameEdit->setText(site->GetTag());
        UseDataCheck->setChecked(site->IsEnabled());
        UseDataCheck->setEnabled(true);
    }
}

void TUptakeDataManagerForm::TagNameEditChange()
{
    // This stands before the updating_ test, so a warning also goes away when the program replaces
    // the text for another item.
    WarnLabel->clear();
    int level = 0;
    TBasicIdObject* object = CurrentObject(level);
    if (updating_ || !object || level > 1)
        return;
    const QString text = TagNameEdit->text();
    TDataManager* document = GetCurrentDataManager();
    // Objects without a tag all bear the empty text: clearing is always
    // allowed.
    if (!text.isEmpty()) {
        TIdManager* ids = document->GetIdManager();
        const int32_t index = ids ? ids->FindIndexByTag(text) : quarn::NoValueInt;
        TBasicIdObject* holder = quarn::IsNoValue(index) || index < 0 ? nullptr : ids->GetObjectAt(index);
        // Finding the object itself is no conflict. The check runs at each change of the text: if
        // another object holds "A", typing "AB" warns at "A" and keeps the previous tag, then
        // accepts "AB" if that is free.
        if (holder && holder != object) {
            WarnLabel->setText(QStringLiteral("登録済みタグのため使用できません"));
            return;
        }
    }
    // Retyping the stored tag does not mark the document modified.
    if (object->GetTag() != text) {
        object->SetTag(text);
        document->SetModified(true);
    }
    DataTree->currentItem()->setText(0, NodeText(object, level, false));
}

void TUptakeDataManagerForm::UseDataCheckClick()
{
    int level = 0;
    TBasicIdObject* object = CurrentObject(level);
    if (updating_ || !object || level > 1)
        return;
    const bool use = UseDataCheck->isChecked();
    QTreeWidgetItem* node = DataTree->currentItem();
    if (level == 0) {
        static_cast<TProject*>(object)->SetEnabled(use);
        SetStateImage(node, use ? 3 : 2);
    } else {
        auto* site = static_cast<TSite*>(object);
        site->SetEnabled(use);
        // The picture follows what the site reports after the change, not the check box.
        SetStateImage(node, site->IsEnabled() ? 3 : 2);
    }
    TDataManager* document = GetCurrentDataManager();
    document->CallOnIdObjects();
    document->SetModified(true);
}

void TUptakeDataManagerForm::EraseDataButtonClick()
{
    int level = 0;
    TBasicIdObject* object = CurrentObject(level);
    if (!object || level > 1)
        return;
    QTreeWidgetItem* node = DataTree->currentItem();
    // The question quotes the item's text as the tree shows it, tag included. On cancel nothing
    // has been touched yet.
    if (!quarn::platform::messageService().askOkCancel(u'\'' + node->text(0) + QStringLiteral("'を削除します")))
        return;
    TDataManager* document = GetCurrentDataManager();
    TProjectSiteManager* registry = document->GetProjectSiteManager();
    if (level == 0)
        registry->DeleteProject(object->GetId());
    else
        registry->DeleteSite(object->GetId());
    document->SetModified(true);
    // Qt deletes the child items along with the item, so a project's site rows go too. Neither
    // node nor object is used after this.
    delete node;
    // The panel shows the node that is current now, or nothing.
    DataTree->setCurrentItem(DataTree->currentItem());
    // If the call above leaves the same item current, no signal comes, so the panel is refreshed
    // directly.
    RefreshPanel();
}
