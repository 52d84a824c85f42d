#pragma once
// "水位の選択": takes a site's water level from the borehole water-level
// records of its stored boring log. One row per record with a usable depth;
// at most one row is checked, and "設定" is enabled exactly while one is.
#include "values/Numeric.h"
#include <QDialog>
#include <vector>

class QPushButton;
class TAdvStringGrid;
class TSite;

class TSelectWaterLevelDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSelectWaterLevelDialog(QWidget* owner);
    ~TSelectWaterLevelDialog() override;

    // False, nothing listed, when the site has no readable stored log or the
    // log has no record with a usable depth.
    bool FillSheet(TSite* site, quarn::TDepth current);
    // The checked row's depth becomes the site's water level; false when no
    // row is checked.
    bool ApplySelection(TSite* site);

    void SheetCheckBoxChange(int col, int row, bool state);

    // Texts of the drilling state and of the two-digit kind code.
    static QString DrillingStateText(int code, const QString& ownText);
    static QString KindText(const quarn::TInt& code);

    TAdvStringGrid* Sheet = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    std::vector<quarn::TDepth> depths_;
};

// True when a level was chosen and stored as the site's water level.
bool RunSelectWaterLevelDialog(QWidget* owner, TSite* site, quarn::TDepth current);
