#pragma once
// The dialog "項目の並べ替え": every calculation sheet by name, in the
// registry's order, moved up and down; "設定" gives the registry the order
// of the list. The registry's order is the document's one order of sheets.

#include <QDialog>
#include <QStringList>
#include <memory>

class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

class TSortingItemsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSortingItemsDialog(QWidget* owner);

    // True when a new order was applied (also when it equals the old one).
    static bool Execute(QWidget* owner);

    void LoadItems();
    bool ApplyOrder();
    void UpdateButtons();
    void SwapItems(int from, int to);

    void ItemListClick();
    void UpButtonClick();
    void DownButtonClick();

    QListWidget* ItemList;
    QToolButton* UpButton;
    QToolButton* DownButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    int SelectedIndex() const;

    std::shared_ptr<QStringList> names_;
};
