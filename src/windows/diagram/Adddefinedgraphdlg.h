#pragma once
// "定義済み図の作成": adds one diagram of a predefined kind (grain-size
// curve, plasticity chart, soil-property map, sensitivity ratio), offering
// each kind only while the document holds no diagram of it. The new diagram takes its class's default name; when a
// diagram bears that name already, the new one becomes "name(2)", "(3)" ...
// so that the caller, opening by name, opens the new one.

#include <QDialog>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QResizeEvent;

class TAddDefinedGraphDialog : public QDialog {
    Q_OBJECT
public:
    // The form's own client size; FillList adds 20 pixels per item.
    static constexpr int DesignedWidth = 316;
    static constexpr int DesignedHeight = 100;

    explicit TAddDefinedGraphDialog(QWidget* owner);

    // False (after "未設定の定義済み図はありません。") when nothing is left.
    bool FillList();
    // The diagram of the chosen kind made; false after the failure message.
    bool CreateSelected(QString& name);
    void DefinedGraphGroupClick();

    QLabel* MsgLabel = nullptr;
    QGroupBox* DefinedGraphGroup = nullptr;
    QPushButton* CreateButton = nullptr;
    QPushButton* CancelButton = nullptr;
    // The radio items of DefinedGraphGroup, in order.
    std::vector<QRadioButton*> Items;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();

    QButtonGroup* choices_ = nullptr;
};

// True when a diagram was created and appended; name receives its name.
bool RunAddDefinedGraph(QWidget* owner, QString& name);
