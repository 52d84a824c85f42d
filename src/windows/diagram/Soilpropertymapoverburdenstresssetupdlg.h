#pragma once
// "有効上載圧曲線の設定": the two overburden-stress curves of one
// soil-property sheet, each a row of the overburden stress calculation for
// the sheet's site, with their display names. "新規に作成" builds such a row
// from the site's layers in the first data set's object, making the object
// when the calculation has none for that data set; a row made so stays
// when the dialog is cancelled.

#include <QDialog>
#include <cstdint>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace graph_ {
class TSoilPropertyMapObject;
}

class TSoilPropertyMapOverburdenStressSetupDialog : public QDialog {
public:
    explicit TSoilPropertyMapOverburdenStressSetupDialog(QWidget* owner);
    ~TSoilPropertyMapOverburdenStressSetupDialog() override;

    void LoadFromFigure(graph_::TSoilPropertyMapObject* figure);
    // True when an id or a name of the figure changed.
    bool StoreToFigure(graph_::TSoilPropertyMapObject* figure);
    void FillCombos();
    void SelectById(QComboBox* combo, int32_t id);
    // The no-value integer outside the list.
    int32_t GetIdAt(int index) const;
    // A row for the site in the first data set's object; its id, or the
    // no-value integer (after the message).
    int32_t CreateOverburdenStressRow();

    void MakeNewOverburdenStress1ButtonClick();
    void OverburdenStress2ButtonClick();

    QGroupBox* OverburdenStress1Group = nullptr;
    QLabel* OverburdenStress1Label = nullptr;
    QComboBox* OverburdenStress1Combo = nullptr;
    QPushButton* MakeNewOverburdenStress1Button = nullptr;
    QLabel* OverburdenStress1NameLabel = nullptr;
    QLineEdit* OverburdenStress1NameEdit = nullptr;
    QGroupBox* OverburdenStress2Group = nullptr;
    QLabel* OverburdenStress2Label = nullptr;
    QComboBox* OverburdenStress2Combo = nullptr;
    QPushButton* OverburdenStress2Button = nullptr;
    QLabel* OverburdenStress2NameLabel = nullptr;
    QLineEdit* OverburdenStress2NameEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void MakeNewOverburdenStress(QComboBox* pressed, QComboBox* other);

    int32_t siteId_ = 0;
    std::vector<int32_t> ids_;
};

// True when "設定" changed the figure's curves or names.
bool RunSoilPropertyMapOverburdenStressSetup(QWidget* owner, graph_::TSoilPropertyMapObject* figure);
