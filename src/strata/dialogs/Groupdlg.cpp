/*
 * Edits the data sets of the current document on private copies and writes them back in one go.
 * Run loads entries_ through Initialize, shows the window and calls Commit after OK. Selecting a
 * row copies its entry into the selection fields, which fill the panel; the panel's apply button
 * writes the panel back into the entry. Values left in the panel without that press never reach
 * Commit. Site flags go by position in siteIds_, so the ids must be read before an entry is built.
 */
#include "strata/dialogs/Groupdlg.h"

#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numeric.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <set>

// Set by Run while its window is in use, null before and after.
TGroupDialog* GroupDialog = nullptr;

namespace {

// Marks an entry that has no real name yet. It is recognised by its text: Commit skips such
// entries, ResetButtonClick leaves the name edit blank for them, and GroupNameEditChange refuses
// the text as a typed name.
const QString& Unnamed()
{
    static const QString text = QStringLiteral("(名称未設定)");
    return text;
}

// The closure accepts and drops the signal's arguments, such as the bool of clicked or the row of
// currentRowChanged. It keeps its own copy of f, because the connection outlives this call.
template <typename F> auto guarded(F f)
{
    return [f](auto&&...) { quarn::platform::runGuarded(f); };
}

} // namespace

TGroupDialog::TGroupDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("データセット設定"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(558, 383);

    GroupListLabel = new QLabel(QStringLiteral("データセットのリスト"), this);
    GroupList = new QListWidget(this);
    AddGroupButton = new QPushButton(QStringLiteral("追加"), this);
    DeleteGroupButton = new QPushButton(QStringLiteral("削除"), this);
    GroupListPopup = new QMenu(this);
    QAction* addAction = GroupListPopup->addAction(QStringLiteral("データセットの追加"));
    QAction* deleteAction = GroupListPopup->addAction(QStringLiteral("データセットの削除"));
    GroupList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list is a scroll area, so the position arrives in viewport coordinates and is mapped
    // from the viewport, not from the widget.
    connect(GroupList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { GroupListPopup->popup(GroupList->viewport()->mapToGlobal(pos)); });

    GroupGroup = new QGroupBox(QStringLiteral("データセット"), this);
    GroupNameLabel = new QLabel(QStringLiteral("データセット名:"), GroupGroup);
    GroupNameEdit = new QLineEdit(GroupGroup);
    SiteLabel = new QLabel(QStringLiteral("地点・孔番"), GroupGroup);
    SiteList = new QListWidget(GroupGroup);
    DefaultCompliantStandardLabel = new QLabel(QStringLiteral("標準で準拠する規格"), GroupGroup);
    CompliantStandardCombo = new QComboBox(GroupGroup);
    // The order is part of the data: position 0 to 4 becomes the stored value 1 to 5 in
    // IndexToStandard. Adding or moving an item means changing both conversions.
    CompliantStandardCombo->addItems({QStringLiteral("建築基礎構造物設計指針"), QStringLiteral("道路土工"),
                                      QStringLiteral("道路橋示方書・同解説"), QStringLiteral("高速道路 設計要領集"),
                                      QStringLiteral("鉄道構造物等設計標準・同解説")});
    ApplyButton = new QPushButton(QStringLiteral("設定"), GroupGroup);
    ResetButton = new QPushButton(QStringLiteral("元に戻す"), GroupGroup);
    ApplyButton->setEnabled(false);
    ResetButton->setEnabled(false);
    OkButton = new QPushButton(QStringLiteral("設定"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    // Enter in the name edit must not close the window with OK.
    OkButton->setAutoDefault(false);
    ApplyButton->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(GroupListLabel);
    left->addWidget(GroupList, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(AddGroupButton);
    listButtons->addWidget(DeleteGroupButton);
    left->addLayout(listButtons);
    auto* panel = new QVBoxLayout(GroupGroup);
    panel->addWidget(GroupNameLabel);
    panel->addWidget(GroupNameEdit);
    panel->addWidget(SiteLabel);
    panel->addWidget(SiteList, 1);
    panel->addWidget(DefaultCompliantStandardLabel);
    panel->addWidget(CompliantStandardCombo);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addWidget(ApplyButton);
    panelButtons->addWidget(ResetButton);
    panel->addLayout(panelButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(OkButton);
    right->addWidget(CancelButton);
    right->addStretch();
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(left, 1);
    outer->addWidget(GroupGroup, 2);
    outer->addLayout(right);

    // Both signals are needed: the keyboard moves the row without a click, and a click on the row
    // that is already current changes no row but still reloads the panel.
    connect(GroupList, &QListWidget::itemClicked, this, guarded([this] { GroupListClick(); }));
    connect(GroupList, &QListWidget::currentRowChanged, this, guarded([this] { GroupListClick(); }));
    connect(AddGroupButton, &QPushButton::clicked, this, guarded([this] { AddGroupButtonClick(); }));
    connect(DeleteGroupButton, &QPushButton::clicked, this, guarded([this] { DeleteGroupButtonClick(); }));
    connect(addAction, &QAction::triggered, this, guarded([this] { glpmAddGroupClick(); }));
    connect(deleteAction, &QAction::triggered, this, guarded([this] { glpmDeleteGroupClick(); }));
    connect(GroupNameEdit, &QLineEdit::textChanged, this, guarded([this] { GroupNameEditChange(); }));
    connect(ApplyButton, &QPushButton::clicked, this, guarded([this] { ApplyButtonClick(); }));
    connect(ResetButton, &QPushButton::clicked, this, guarded([this] { ResetButtonClick(); }));
    // OK only closes the window; Run stores the entries afterwards.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TGroupDialog::~TGroupDialog()
{
    // Covers the case where an exception leaves Run before it clears the pointer itself.
    if (GroupDialog == this)
        GroupDialog = nullptr;
}

bool TGroupDialog::Run(QWidget* owner)
{
    if (!GetCurrentGroupManager())
        return false;
    TGroupDialog dialog(owner);
    GroupDialog = &dialog;
    dialog.Initialize();
    const int result = quarn::platform::execModal(dialog);
    // Commit runs after the window has closed but while the dialog object, which holds the
    // entries, still exists.
    const bool stored = result == QDialog::Accepted && dialog.Commit();
    GroupDialog = nullptr;
    return stored;
}

// Stored 1 to 5 gives 0 to 4; anything else shows as the first standard. A stored 0 or 9 both give
// 0, which IndexToStandard turns into 1 if the entry is written.
int TGroupDialog::StandardToIndex(int value)
{
    return value >= 1 && value <= 5 ? value - 1 : 0;
}

// An index of -1, a combo without a selection, falls back to 1.
int TGroupDialog::IndexToStandard(int index)
{
    return index >= 0 && index <= 4 ? index + 1 : 1;
}

void TGroupDialog::Initialize()
{
    entries_.clear();
    siteIds_.clear();
    siteNames_.clear();
    if (TProjectSiteManager* sites = GetCurrentProjectSiteManager()) {
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            siteIds_.push_back(sites->GetSite(i)->GetId());
            siteNames_.append(sites->GetSite(i)->GetName());
        }
    }
    if (TGroupManager* groups = GetCurrentGroupManager()) {
        for (int i = 0; i < groups->GetGroupCount(); ++i) {
            const group::TGroup* g = groups->GetGroup(i);
            entries_.push_back({g->GetName(), g->GetId(), MakeMemberFlags(g),
                                StandardToIndex(static_cast<int>(g->GetCompliantStandard()))});
        }
    }
    // Entry 0 sets the standard that AddEntry gives to new entries.
    if (!entries_.empty())
        defaultStandardIndex_ = entries_.front().standardIndex;
    selectedIndex_ = 0;
    RefreshGroupList();
}

// The result has one flag for each id in siteIds_, in the same order. A null group, as AddEntry
// passes, gives all false.
std::vector<bool> TGroupDialog::MakeMemberFlags(const group::TGroup* group) const
{
    std::vector<bool> flags(siteIds_.size(), false);
    if (group)
        for (size_t i = 0; i < siteIds_.size(); ++i)
            flags[i] = group->ContainsSite(siteIds_[i]);
    return flags;
}

void TGroupDialog::RefreshGroupList()
{
    {
        // Without the blocker, changes of the current row would run GroupListClick while the list
        // is half filled. The scope ends before the one deliberate call below.
        const QSignalBlocker blocker(GroupList);
        GroupList->clear();
        for (const TGroupEntry& entry : entries_)
            GroupList->addItem(entry.name);
        // After the last row was deleted the index points past the end and falls back to entry 0;
        // with no entries at all the list gets row -1.
        if (!isValidEntry(selectedIndex_))
            selectedIndex_ = 0;
        GroupList->setCurrentRow(isValidEntry(selectedIndex_) ? selectedIndex_ : -1);
    }
    GroupListClick();
}

// The selection fields are a snapshot taken here, and ApplyButtonClick does not renew them. Reset
// therefore returns to the values the entry had when its row was selected, even after an apply.
void TGroupDialog::GroupListClick()
{
    const int line = GroupList->currentRow();
    if (isValidEntry(line)) {
        selectedIndex_ = line;
        const TGroupEntry& entry = entries_[static_cast<size_t>(line)];
        selectionName_ = entry.name;
        selectionFlags_ = entry.memberFlags;
        selectionStandard_ = entry.standardIndex;
    }
    ResetButtonClick();
}

void TGroupDialog::ResetButtonClick()
{
    ApplyButton->setEnabled(false);
    GroupNameEdit->clear();
    // The site items are created once and then reused; later calls only change their check marks.
    if (SiteList->count() == 0) {
        for (const QString& name : siteNames_) {
            auto* item = new QListWidgetItem(name, SiteList);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    if (!isValidEntry(selectedIndex_)) {
        ResetButton->setEnabled(false);
        for (int i = 0; i < SiteList->count(); ++i)
            SiteList->item(i)->setCheckState(Qt::Unchecked);
        return;
    }
    CompliantStandardCombo->setCurrentIndex(selectionStandard_);
    // setText fires GroupNameEditChange, which finds the entry's own name in the list and disables
    // the button. Enabling it has to come afterwards. An unnamed entry stays disabled until a name
    // is typed.
    if (selectionName_ != Unnamed()) {
        GroupNameEdit->setText(selectionName_);
        ApplyButton->setEnabled(true);
    }
    const bool whole = selectedIndex_ == 0;
    GroupNameEdit->setEnabled(!whole);
    SiteList->setEnabled(!whole);
    ResetButton->setEnabled(!whole);
    for (int i = 0; i < SiteList->count(); ++i) {
        // The whole set shows every site checked, whatever its flags say. For other entries a
        // missing flag counts as not a member.
        const bool member = whole || (size_t(i) < selectionFlags_.size() && selectionFlags_[size_t(i)]);
        SiteList->item(i)->setCheckState(member ? Qt::Checked : Qt::Unchecked);
    }
}

void TGroupDialog::GroupNameEditChange()
{
    const QString name = GroupNameEdit->text().trimmed();
    bool valid = !name.isEmpty() && name != Unnamed();
    // The selected entry is compared too, so typing its present name again also disables the
    // button.
    for (const TGroupEntry& entry : entries_)
        if (entry.name == name)
            valid = false;
    ApplyButton->setEnabled(valid);
}

void TGroupDialog::ApplyButtonClick()
{
    if (!isValidEntry(selectedIndex_))
        return;
    TGroupEntry& entry = entries_[static_cast<size_t>(selectedIndex_)];
    // The whole set keeps its name and its sites: only its standard applies.
    if (selectedIndex_ != 0) {
        entry.name = GroupNameEdit->text().trimmed();
        entry.memberFlags.assign(static_cast<size_t>(SiteList->count()), false);
        for (int i = 0; i < SiteList->count(); ++i)
            entry.memberFlags[size_t(i)] = SiteList->item(i)->checkState() == Qt::Checked;
    }
    entry.standardIndex = CompliantStandardCombo->currentIndex();
    if (selectedIndex_ == 0)
        defaultStandardIndex_ = entry.standardIndex;
    if (QListWidgetItem* item = GroupList->item(selectedIndex_))
        item->setText(entry.name);
    // The name now belongs to an entry: a second press would change nothing.
    ApplyButton->setEnabled(false);
}

// Adds an unnamed entry with no sites and no group id; Commit creates the group once it has a
// name.
void TGroupDialog::AddEntry()
{
    entries_.push_back({Unnamed(), quarn::NoValueInt, MakeMemberFlags(nullptr), defaultStandardIndex_});
    {
        const QSignalBlocker blocker(GroupList);
        GroupList->addItem(Unnamed());
        GroupList->setCurrentRow(GroupList->count() - 1);
    }
    GroupListClick();
}

void TGroupDialog::DeleteEntry()
{
    const int line = GroupList->currentRow();
    if (!isValidEntry(line))
        return;
    if (line == 0) {
        quarn::platform::messageService().showMessage(QStringLiteral("全体は削除できません"));
        return;
    }
    if (!quarn::platform::messageService().askYesNo(entries_[size_t(line)].name + QStringLiteral("を削除します")))
        return;
    // The entries behind the deleted one move up, so the same index now selects the follower. With
    // three entries, deleting row 1 selects the former row 2, while deleting row 2 falls back to
    // row 0.
    entries_.erase(entries_.begin() + line);
    selectedIndex_ = line;
    RefreshGroupList();
}

// Standards are compared as list positions, so an out-of-range stored value equals the first item
// and does not count as a change.
bool TGroupDialog::IsEntryUnchanged(const TGroupEntry& entry, const group::TGroup& group) const
{
    if (entry.groupId != group.GetId() || entry.name != group.GetName() ||
        entry.standardIndex != StandardToIndex(static_cast<int>(group.GetCompliantStandard())))
        return false;
    std::set<int32_t> members;
    for (size_t i = 0; i < entry.memberFlags.size() && i < siteIds_.size(); ++i)
        if (entry.memberFlags[i])
            members.insert(siteIds_[i]);
    const TReferenceIds& sites = group.GetSites();
    // With equal sizes, finding each of the group's ids among the members is enough; the order of
    // the sites does not matter. A group site that the project does not list makes the entry count
    // as changed.
    if (static_cast<int>(members.size()) != sites.GetCount())
        return false;
    for (int i = 0; i < sites.GetCount(); ++i)
        if (!members.count(sites.GetIdAt(i)))
            return false;
    return true;
}

bool TGroupDialog::Commit()
{
    TGroupManager* groups = GetCurrentGroupManager();
    if (!groups)
        return false;
    // Entries and groups are compared position by position, which makes sense only while their
    // counts agree.
    if (static_cast<int>(entries_.size()) == groups->GetGroupCount()) {
        bool unchanged = true;
        for (int i = 0; i < groups->GetGroupCount() && unchanged; ++i)
            unchanged = IsEntryUnchanged(entries_[size_t(i)], *groups->GetGroup(i));
        if (unchanged)
            return false;
    }
    TDataManager* document = groups->GetOwner() ? groups->GetOwner() : GetCurrentDataManager();
    TCalcRegistry* calc = document ? document->GetCalcRegistry() : nullptr;
    if (calc)
        calc->BeginChanges();
    // Pairs of change kind and group id: 1 added, 2 changed, 3 deleted. They are collected first
    // and sent when the store is complete.
    std::vector<std::pair<int, int32_t>> reports;

    std::set<int32_t> kept;
    for (const TGroupEntry& entry : entries_)
        kept.insert(entry.groupId);
    // The index advances only when nothing was removed. With ids 10, 11, 12 and 11 dropped, i
    // stays 1 after the deletion and meets 12 next.
    for (int i = 0; i < groups->GetGroupCount();) {
        const int32_t id = groups->GetGroup(i)->GetId();
        const int before = groups->GetGroupCount();
        // The whole set refuses deletion; the walk must not stay on it.
        if (!kept.count(id) && i > 0)
            groups->DeleteGroup(i);
        if (groups->GetGroupCount() < before)
            reports.emplace_back(3, id);
        else
            ++i;
    }

    for (const TGroupEntry& entry : entries_) {
        if (entry.name == Unnamed())
            continue;
        const auto standard = static_cast<ecCompliantStandard>(IndexToStandard(entry.standardIndex));
        // An id that is no longer found is treated like a new entry and gets a new group.
        group::TGroup* target = entry.groupId == quarn::NoValueInt ? nullptr : groups->FindGroup(entry.groupId);
        const bool created = !target;
        if (created) {
            target = groups->AddGroup();
            reports.emplace_back(1, target->GetId());
        } else if (!IsEntryUnchanged(entry, *target)) {
            reports.emplace_back(2, target->GetId());
        }
        // The comparison above must come before these setters, since afterwards the group would
        // match its entry.
        target->SetName(entry.name);
        target->SetCompliantStandard(standard);
        target->GetSites().Clear();
        for (size_t i = 0; i < entry.memberFlags.size() && i < siteIds_.size(); ++i)
            if (entry.memberFlags[i])
                target->AddSite(siteIds_[i]);
    }
    if (TIdManager* ids = GetCurrentIdManager())
        ids->FlushRecording();
    if (calc) {
        // Deletions, then additions, then changes, as the sheets expect.
        for (int kind : {3, 1, 2})
            for (const auto& [k, id] : reports)
                if (k == kind)
                    calc->BroadcastGroupChanged(kind, id);
        calc->EndChanges();
    }
    if (document)
        document->SetModified(true);
    return true;
}
