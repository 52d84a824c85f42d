#pragma once
// The dialog "N値と単位体積重量の換算表": one page per design standard, one
// table per soil type (TUvwTableFrame: N value bounds in row 0, unit weights
// in row 1). It works on its own copy of the table set; the caller's set is
// replaced only by "設定を反映して閉じる(&A)". The grids are the editing
// surface: before the set is handed on or saved, each grid becomes the
// ranges of its soil table.

#include "calc/Nvaluetouvw.h"

#include <QDialog>
#include <QGroupBox>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTabWidget;
class TAdvStringGrid;

class TUvwTableFrame : public QGroupBox {
public:
    explicit TUvwTableFrame(QWidget* parent = nullptr);

    void SetTable(calc::by_table::ecCalcMethod standard, const calc::TNValueToUvw& table);
    void FillGrid(const calc::TNValueToUvw& table);
    void AddColumn();
    void DeleteColumn();
    void ResetToInitial();
    void ResetToStandard();
    // The grid as the ranges of the soil table: one range per value column
    // (an empty cell is no value); the flags stay with their position, a new
    // range has none.
    void StoreGrid(calc::TNValueToUvw& table) const;

    calc::by_table::ecCalcMethod Standard() const { return standard_; }
    const calc::TNValueToUvw& InitialTable() const { return initial_; }

    TAdvStringGrid* UvwTable;
    QMenu* UvwTablePopup;
    QAction* pmAddCol;
    QAction* pmDeleteCol;
    QAction* pmReset;
    QAction* pmResetStandard;

private:
    bool IsRailroad() const { return standard_ == calc::by_table::ecCalcMethod::by_railroad_soil; }
    bool IsLocked() const;
    bool IsFixedCell(int col, int row) const;

    calc::by_table::ecCalcMethod standard_ = calc::by_table::ecCalcMethod::undefined;
    calc::TNValueToUvw initial_;
};

class TUnitVolumeWeightSelectTableDialog : public QDialog {
public:
    explicit TUnitVolumeWeightSelectTableDialog(QWidget* owner);

    void SetTables(const calc::TNValueToUvwObject& tables);
    // The working set with every grid taken in.
    calc::TNValueToUvwObject CollectTables();
    void FillAllFrames();
    // The frame holding the focus, or null.
    TUvwTableFrame* CurrentFrame() const;

    void mfLoadClick();
    void mfSaveClick();
    void meResetStandardAllClick();

    QMenuBar* DialogMenu;
    QAction* mfLoad;
    QAction* mfSave;
    QAction* mfApplyClose;
    QAction* mfCancelClose;
    QAction* meAddCol;
    QAction* meDeleteCol;
    QAction* meReset;
    QAction* meResetStandard;
    QAction* meResetStandardAll;
    QAction* mhManual;
    QTabWidget* StandardPages;
    // Page by page, in their order.
    std::vector<std::vector<TUvwTableFrame*>> frames;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    calc::TNValueToUvwObject working_;
    bool closingByResult_ = false;
};

// True after "設定を反映して閉じる(&A)": tables then holds the dialog's set.
bool ShowUnitVolumeWeightSelectTableDialog(QWidget* owner, calc::TNValueToUvwObject& tables);
