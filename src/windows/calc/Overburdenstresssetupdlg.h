#pragma once
// The two dialogs that add a calculation place to an overburden stress data
// set: "計算箇所の設定" asks for a site of the data set or a new position;
// "場所の層相の設定" takes a position's name and its layers (bottom depth
// and name per row, a row optionally linked to a strata layer through a
// blue comment on its name cell holding the layer's id).
//
// Nothing is added unless the user confirms and the addition succeeds.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class TAdvStringGrid;

namespace calc {
class TOverburdenStressCalcObject;
}
namespace quarn::advstringgrid::undo {
class TAdvStringGridByUndo;
class TAdvStringGridUndoSet;
} // namespace quarn::advstringgrid::undo

class TSetupOverburdenStressSiteDialog : public QDialog {
public:
    explicit TSetupOverburdenStressSiteDialog(QWidget* owner);

    // False, after "グループが削除されるなどして参照できません", when the
    // object's data set is gone.
    bool Setup(calc::TOverburdenStressCalcObject* object);
    // After OK: true when a row was added.
    bool Apply();

    const std::vector<int32_t>& SiteIds() const { return siteIds_; }

    QRadioButton* SelSiteRadio;
    QComboBox* SiteCombo;
    QRadioButton* SelPosRadio;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    calc::TOverburdenStressCalcObject* object_ = nullptr;
    std::vector<int32_t> siteIds_;
};

class TSetupOverburdenStressPosDialog : public QDialog {
public:
    explicit TSetupOverburdenStressPosDialog(QWidget* owner);
    ~TSetupOverburdenStressPosDialog() override;

    void Setup(calc::TOverburdenStressCalcObject* object);
    // After OK: true when the position was added with its layers.
    bool Apply();

    bool IsNameValid() const;
    bool IsRowsValid() const;
    void UpdateOkButton();

    // The layer link of a data row: the id in its name cell's comment, or
    // the no-value integer.
    int32_t LinkedLayerId(int row) const;

    void PosNameEditChange();
    void LayerListDblClick();
    void amDeleteExecute();
    void amCutExecute();
    void amCopyExecute();
    void amPasteExecute();
    void amInsertRowExecute();
    void amDeleteRowExecute();
    void amUndoExecute();

    QLineEdit* PosNameEdit;
    QLabel* MsgLabel;
    QListWidget* LayerList;
    TAdvStringGrid* LayerSheet;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QMenu* SheetPopupMenu;
    QAction* amDelete;
    QAction* amCut;
    QAction* amCopy;
    QAction* amPaste;
    QAction* amInsertRow;
    QAction* amDeleteRow;
    QAction* amUndo;

private:
    void bindSheet();
    QObject* activeControl() const;

    calc::TOverburdenStressCalcObject* object_ = nullptr;
    std::unique_ptr<quarn::advstringgrid::undo::TAdvStringGridUndoSet> undoSet_;
    std::unique_ptr<quarn::advstringgrid::undo::TAdvStringGridByUndo> gridHelper_;
};

bool ShowSetupOverburdenStressSiteDialog(QWidget* owner, calc::TOverburdenStressCalcObject* object);
bool ShowSetupOverburdenStressPosDialog(QWidget* owner, calc::TOverburdenStressCalcObject* object);
