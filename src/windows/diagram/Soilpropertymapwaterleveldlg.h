#pragma once
// "孔内水位の編集": the water levels drawn on one soil-property sheet, one
// grid row each: date, depth below ground, the water in the hole and
// whether it is shown. The grid is a copy; "設定" writes it back only when
// something changed. A row keeps what the grid does not show of the level
// it came from (drilling state, remark) and its exact kind code while the
// chosen water matches the code's tens digit, so an edit of one field
// loses nothing else.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "boringlog/Boringdrillingrecords.h"

class QMenu;
class QPushButton;
class TAdvStringGrid;

namespace graph_ {
class TSoilPropertyMapObject;
}

namespace quarn::advstringgrid {
class TQuarnAdvStringGrid;
}

class TSoilPropertyMapWaterLevelDialog : public QDialog {
public:
    explicit TSoilPropertyMapWaterLevelDialog(QWidget* owner);
    ~TSoilPropertyMapWaterLevelDialog() override;

    // "無水", "清水位", "泥水位": the item of a stored code (by its tens
    // digit) and the code an item writes for a new level.
    static QStringList KindTexts();
    static int KindItemOfCode(const quarn::TInt& code);
    static int32_t CodeOfKindItem(int item);

    void LoadFromFigure(graph_::TSoilPropertyMapObject* figure);
    // True when the figure's list was replaced.
    bool StoreToFigure(graph_::TSoilPropertyMapObject* figure);
    // The list the grid describes now.
    std::vector<quarn::TBoreholeWaterLevel> LevelsFromSheet() const;

    void AddButtonClick();
    void DeleteButtonClick();

    TAdvStringGrid* Sheet = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QMenu* SheetPopupMenu = nullptr;

private:
    void SheetCellValidate(int col, int row, QString& value, bool& valid);
    void SheetAutoAddRow(int row);
    void SetRowEmpty(int row);

    std::unique_ptr<quarn::advstringgrid::TQuarnAdvStringGrid> helper_;
    // The figure's levels as loaded; a row's data is its index here.
    std::vector<quarn::TBoreholeWaterLevel> source_;
};

// Edits the figure's water levels: true when "設定" stored a changed list.
bool RunSoilPropertyMapWaterLevelDialog(QWidget* owner, graph_::TSoilPropertyMapObject* figure);
