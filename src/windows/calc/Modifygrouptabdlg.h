#pragma once
// The dialog "グループ": which data sets a calculation sheet covers. It works
// on the data-set state list of Calcformutil.h (1 the sheet has the data
// set, 0 not) and, once the user confirms, marks the sets to add with 2 and
// those to remove with -1. Add-only mode lists only the sets the sheet
// lacks, all unchecked; full mode lists every set, the sheet's checked.

#include <QDialog>
#include <vector>

class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

class TModifyGroupTabDialog : public QDialog {
    Q_OBJECT
public:
    explicit TModifyGroupTabDialog(QWidget* owner);

    // True when the list shows at least one data set.
    bool FillList(const std::vector<int>& states, bool addOnly);
    // True when an entry changed.
    bool CollectStates(std::vector<int>& states, bool addOnly) const;
    bool AnyChecked() const;

    void GroupListClick();
    void SelectAllButtonClick();
    void DeselectAllButtonClick();
    void ApplyButtonClick();

    QLabel* MsgLabel;
    QListWidget* GroupList;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
    QPushButton* SelectAllButton;
    QPushButton* DeselectAllButton;

protected:
    // Enter confirms as "設定" does, even while the button is disabled, so
    // that an empty choice is told rather than ignored.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetAllChecked(bool checked);
};

// True when the user confirmed with "設定" and an entry changed; the list is
// unchanged otherwise. Nothing to list: no dialog, false.
bool ShowModifyGroupTabDialog(QWidget* owner, std::vector<int>& states, bool addOnly);
