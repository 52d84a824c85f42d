#pragma once
// "粒度組成色分け設定": the colours with which the soil-property map fills
// the particle-size composition, one row per fraction of the sheet's
// division. The dialog works on its own copy of the twelve colours; list
// positions its rows do not show keep their colours.

#include <QDialog>
#include <cstdint>
#include <vector>

class QPushButton;
class TAdvStringGrid;

class TParticleSizeColorSetupDialog : public QDialog {
public:
    explicit TParticleSizeColorSetupDialog(QWidget* owner);
    ~TParticleSizeColorSetupDialog() override;

    // The rows of a division (0 basic, 1 simple, 2 type1, 3 type2): label
    // and list position; none outside 0 to 3.
    struct TRow {
        QString label;
        int position;
    };
    static std::vector<TRow> RowsOf(int32_t division);

    void LoadColors(const std::vector<int32_t>& colors, int32_t division);
    void ShowColors();
    // The rows' colours written back into the dialog's list.
    void ReadColors();
    const std::vector<int32_t>& Colors() const { return colors_; }

    void ColorSheetDblClickCell(int col, int row);
    void InitButtonClick();

    TAdvStringGrid* ColorSheet = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* InitButton = nullptr;

private:
    std::vector<int32_t> colors_;
    int32_t division_ = -1;
};

// Edits the list in place: true when "設定" closed the dialog and some
// position changed; false (list untouched) otherwise.
bool RunParticleSizeColorSetupDialog(std::vector<int32_t>& colors, int32_t division);
