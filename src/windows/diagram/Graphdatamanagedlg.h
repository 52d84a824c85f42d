#pragma once
// "図管理": the document's diagrams by name, to be reordered and deleted in
// the list. Only "設定" reaches the registry, and only when the list
// differs from the registry's; each name takes the first diagram of that
// name not yet taken and the rest leave the registry, their windows closed
// first (the registry's released notice). A change sets the modified mark.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class TGraphDataManageDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGraphDataManageDialog(QWidget* owner);

    static int CollectNames(QStringList& names);
    bool FillList();
    bool Apply();

    void ItemListClick();
    void ItemUpButtonClick();
    void ItemDownButtonClick();
    void DeleteItemButtonClick();

    QLabel* ItemListLabel = nullptr;
    QListWidget* ItemList = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QToolButton* ItemUpButton = nullptr;
    QToolButton* ItemDownButton = nullptr;
    QPushButton* DeleteItemButton = nullptr;

private:
    int SelectedRow() const;
    void Swap(int from, int to);
};

// No diagram: "図がありません", no dialog, false. Otherwise true when "設定"
// changed the registry.
bool RunGraphDataManageDialog(QWidget* owner);
