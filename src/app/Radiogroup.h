#pragma once
// A captioned group of radio buttons with one selected item, addressed by
// index. It tells a selection made by the user from one made by the program,
// so that a dialog can leave alone an option that the user never touched.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int Count() const;
    QRadioButton* Item(int index) const;
    // -1 when no item is selected.
    int ItemIndex() const;
    // Selects by program (-1 or an index outside the items: none) and forgets
    // any selection by the user.
    void SetItemIndex(int index);
    // Whether the user selected an item since the last SetItemIndex.
    bool IsSelectedByUser() const { return selectedByUser_; }

private:
    QButtonGroup* buttons_;
    bool settingByProgram_ = false;
    bool selectedByUser_ = false;
};
