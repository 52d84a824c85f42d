#pragma once
// "データセット設定": the data sets of the current document, edited on
// private entries and stored only at OK. Entry 0 is the whole set "(全体)":
// its name and sites are fixed and it cannot be deleted, but its standard can
// change and becomes the standard of data sets added here.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
namespace group {
class TGroup;
}

struct TGroupEntry {
    QString name;
    int32_t groupId;
    std::vector<bool> memberFlags;
    int standardIndex = 0;
};

class TGroupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGroupDialog(QWidget* owner);
    ~TGroupDialog() override;

    // True only when Commit stored a change.
    static bool Run(QWidget* owner);

    void Initialize();
    bool Commit();
    bool IsEntryUnchanged(const TGroupEntry& entry, const group::TGroup& group) const;
    void RefreshGroupList();
    std::vector<bool> MakeMemberFlags(const group::TGroup* group) const;
    void AddEntry();
    void DeleteEntry();

    // Stored "compliant_standard" value <-> position in the standard list.
    static int StandardToIndex(int value);
    static int IndexToStandard(int index);

    void GroupListClick();
    void ResetButtonClick();
    void GroupNameEditChange();
    void ApplyButtonClick();
    void AddGroupButtonClick() { AddEntry(); }
    void glpmAddGroupClick() { AddEntry(); }
    void DeleteGroupButtonClick() { DeleteEntry(); }
    void glpmDeleteGroupClick() { DeleteEntry(); }

    const std::vector<TGroupEntry>& Entries() const { return entries_; }
    int SelectedIndex() const { return selectedIndex_; }
    int DefaultStandardIndex() const { return defaultStandardIndex_; }

    QLabel* GroupListLabel = nullptr;
    QListWidget* GroupList = nullptr;
    QMenu* GroupListPopup = nullptr;
    QPushButton* AddGroupButton = nullptr;
    QPushButton* DeleteGroupButton = nullptr;
    QGroupBox* GroupGroup = nullptr;
    QLabel* GroupNameLabel = nullptr;
    QLineEdit* GroupNameEdit = nullptr;
    QLabel* SiteLabel = nullptr;
    QListWidget* SiteList = nullptr;
    QLabel* DefaultCompliantStandardLabel = nullptr;
    QComboBox* CompliantStandardCombo = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton* ResetButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    bool isValidEntry(int index) const { return index >= 0 && index < static_cast<int>(entries_.size()); }

    std::vector<TGroupEntry> entries_;
    std::vector<int32_t> siteIds_;
    QStringList siteNames_;
    int selectedIndex_ = 0;
    QString selectionName_;
    std::vector<bool> selectionFlags_;
    int selectionStandard_ = 0;
    int defaultStandardIndex_ = 0;
};

extern TGroupDialog* GroupDialog;
