#pragma once
// "試験結果シートの追加": offers the test kinds that the current document
// does not hold yet, one radio button each, none selected; "作成" gives the
// test code of the picked kind. The caller creates the test.

#include <QDialog>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TAddTestFormDialog : public QDialog {
    Q_OBJECT
public:
    explicit TAddTestFormDialog(QWidget* owner);

    // False without showing the dialog when nothing can be added
    // ("未設定の試験シートはありません。"), or when the user cancelled.
    static bool Run(QWidget* owner, QString& code);

    bool Setup();
    bool GetSelectedCode(QString& code) const;
    void TestSheetGroupClick();

    // The client height of the form's design, before it grows.
    static constexpr int DesignHeight = 106;

    QLabel* MsgLabel;
    QGroupBox* TestSheetGroup;
    QButtonGroup* TestSheetButtons;
    std::vector<QRadioButton*> TestSheetItems;
    QPushButton* CreateButton;
    QPushButton* CancelButton;
};
