#pragma once
// The dialog "検討表管理": the document's calculation sheets by name, to be
// reordered and deleted. Only "設定" reaches the registry, and only when the
// list differs from the registry's; a dropped sheet's window is told
// "CALC_REMOVED" by the registry.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

class TCalcDataManageDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCalcDataManageDialog(QWidget* owner);

    // No sheet: "解析中のデータがありません", no dialog, false. Otherwise true
    // when "設定" changed the sheets.
    static bool Show(QWidget* owner);

    bool Setup();
    bool Apply();
    static int GetCalcNames(QStringList& names);

    void ItemListClick();
    void ItemUpButtonClick();
    void ItemDownButtonClick();
    void DeleteItemButtonClick();

    QLabel* ItemListLabel;
    QListWidget* ItemList;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
    QToolButton* ItemUpButton;
    QToolButton* ItemDownButton;
    QPushButton* DeleteItemButton;

private:
    void Swap(int from, int to);
};
