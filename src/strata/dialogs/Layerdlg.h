#pragma once
// "層区分の設定": the modal window in which the user adds, deletes, renames,
// reorders and classifies the layers of the current document and sets their
// default pen and symbol. One grid row is one layer; the registry changes only
// at "設定".
//
// Each body row carries the id of its layer in its row data, so that every
// grid operation and every undo or redo step moves the id with the row; a row
// without a layer holds quarn::NoValueInt. Layers made by "層の追加" stay in
// NewLayers while an undo step could bring their row back; "設定" takes over
// those that a row names and the rest die with the dialog.
#include "grid/Quarnadvstringgridundo2.h"
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class TAdvStringGrid;
class TLayer;

class TLayerDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLayerDialog(QWidget* owner);
    ~TLayerDialog() override;

    // Modal run on the current document: true when "設定" applied the grid.
    static bool Run(QWidget* owner);

    void LoadLayers();
    // Writes the grid into the registry; always true.
    bool ApplyLayers();
    void SwapLayerRows(int row1, int row2);

    // The ids of the body rows in row order (rows without a layer left out).
    std::vector<int32_t> LayerIds() const;

    bool WriteLayerRow(int row, const TLayer& layer);
    // False, the layer unchanged, when the row's name is empty after trimming.
    bool ReadLayerRow(int row, TLayer& layer);

    static int GroundTypeToItemIndex(int value);
    static int ItemIndexToGroundType(int index);
    static int TypeToItemIndex(int value);
    static int ItemIndexToType(int index);
    static int SoilTypeToItemIndex(int value);
    static int ItemIndexToSoilType(int index);
    static int RockTypeToItemIndex(int value);
    static int ItemIndexToRockType(int index);

    // Handlers, public so that tests drive them as the buttons do.
    void FormShow();
    void AddButtonClick();
    void DeleteButtonClick();
    void UpButtonClick();
    void DownButtonClick();
    void ApplyButtonClick();
    void aDeleteExecute();
    void aCutExecute();
    void aCopyExecute();
    void aPasteExecute();
    void aUndoExecute();
    void aRedoExecute();

    TAdvStringGrid* Sheet = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QToolButton* UpButton = nullptr;
    QToolButton* DownButton = nullptr;
    QStatusBar* InfoBar = nullptr;
    QMenu* DialogPopupMenu = nullptr;
    QAction* aDelete = nullptr;
    QAction* aCut = nullptr;
    QAction* aCopy = nullptr;
    QAction* aPaste = nullptr;
    QAction* aUndo = nullptr;
    QAction* aRedo = nullptr;

    std::shared_ptr<QStringList> GroundTypeList;
    std::shared_ptr<QStringList> TypeList;
    std::shared_ptr<QStringList> SoilTypeList;
    std::shared_ptr<QStringList> RockTypeList;
    std::shared_ptr<QStringList> PenStyleList;
    std::shared_ptr<QStringList> PenWidthList;
    std::shared_ptr<QStringList> SymbolList;

    std::unique_ptr<quarn::advstringgrid::undo::TAdvStringGridUndoSet> SheetUndo;
    std::unique_ptr<quarn::advstringgrid::undo::TAdvStringGridByUndo> SheetOps;
    std::vector<std::shared_ptr<TLayer>> NewLayers;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bindSheet();
    void recordStep();
    QObject* activeControl() const;
    TLayer* findNewLayer(int32_t id) const;
    bool confirmEmptiedNames();
    // The header rows are laid out (FormShow runs once).
    bool shown_ = false;
};

// The unit's form variable: the dialog while Run shows it.
extern TLayerDialog* LayerDialog;
