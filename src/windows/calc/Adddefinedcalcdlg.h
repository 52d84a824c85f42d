#pragma once
// The dialog that adds one calculation sheet of a predefined kind: it offers
// the kinds of the group (the calculation sheets 1 to 10, or the auxiliary
// tables after 100) that have no sheet yet, in code order, one radio button
// each. Nothing is created before "作成".

#include <QDialog>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QResizeEvent;
class QWidget;

class TAddDefinedCalcDialog : public QDialog {
    Q_OBJECT
public:
    // The form's own client size; Setup adds 20 pixels of height per item.
    static constexpr int DesignedWidth = 316;
    static constexpr int DesignedHeight = 100;

    explicit TAddDefinedCalcDialog(QWidget* owner);

    // Creates the dialog, sets it up and runs it; true with the new sheet's
    // display name in name. All kinds present: the message, no dialog.
    static bool Show(QWidget* owner, QString& name, bool auxiliary);

    bool Setup(bool auxiliary);
    // False when no item is chosen or the sheet could not be made.
    bool CreateSelected(QString& name);
    void DefinedCalcGroupClick();

    QLabel* MsgLabel;
    QGroupBox* DefinedCalcGroup;
    QPushButton* CreateButton;
    QPushButton* CancelButton;
    // The items of DefinedCalcGroup, in order.
    std::vector<QRadioButton*> Items;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();

    QButtonGroup* choices_;
};
