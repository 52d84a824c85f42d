#pragma once
// "取り込みデータの管理": the projects of the current document and their
// sites in a tree; for the selected one its name, its identification tag
// (editable), the use of its data (switchable) and its erasure with
// everything that hangs on it. Every change goes straight into the current
// document and marks it modified; there is nothing to confirm on closing.
//
// The panel follows the current node however it moves (click, keyboard or
// an erase), so the actions always act on what the panel shows. An empty tag
// is always accepted and clears the tag.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TBasicIdObject;

class TUptakeDataManagerForm : public QDialog {
    Q_OBJECT
public:
    explicit TUptakeDataManagerForm(QWidget* owner);

    // Shows the window modally over the owner; always true.
    static bool Run(QWidget* owner);

    bool FillDataTree();
    void ShowSelectedItem();

    void DataTreeClick();
    void TagNameEditChange();
    void UseDataCheckClick();
    void EraseDataButtonClick();

    // The state image of a node: 3 a ticked box (used), 2 an empty one.
    static int StateImageOf(const QTreeWidgetItem* item);

    QTreeWidget* DataTree;
    QWidget* CommandPanel;
    QGroupBox* InfoGroup;
    QLabel* NameLabel;
    QLabel* NameEdit;
    QLabel* TagNameLabel;
    QLineEdit* TagNameEdit;
    QLabel* WarnLabel;
    QCheckBox* UseDataCheck;
    QCheckBox* UseDefaultCheck;
    QPushButton* EraseDataButton;
    QPushButton* ReloadButton;
    QPushButton* OkButton;

private:
    void SetStateImage(QTreeWidgetItem* item, int index);
    // The object of the current node and its level (0 project, 1 site);
    // null when there is none.
    TBasicIdObject* CurrentObject(int& level) const;
    QString NodeText(TBasicIdObject* object, int level, bool forEmptyName) const;
    // The panel, filled under the updating flag.
    void RefreshPanel();

    bool updating_ = false;
};
