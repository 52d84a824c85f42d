#pragma once
// "合成粒径加積曲線": edits a grain-size diagram's composite curves in
// place. The list of curves on the left; for the selected one its name, the
// particle-size rows it mixes (ticked) with their integer ratios, and the
// resulting curve point by point with its fractions and characteristic
// diameters. Every way of leaving a cell, ticking a box, switching or
// adding or deleting curves, closing, and 800 ms after the last key in the
// name or a ratio, stores the curve; a change sets the document's modified
// mark. There is no cancel.

#include "foundation/Delayevaluation.h"
#include "grid/Quarnadvstringgrid.h"

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <utility>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TAdvStringGrid;

namespace graph_ {
class TGrainSizeAdditionCurve;
class TCompositeCurveData;
} // namespace graph_

class TCompositeCurveDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCompositeCurveDialog(QWidget* owner);
    ~TCompositeCurveDialog() override;

    // Fills the sheets; false after the message when there is no
    // particle-size row.
    bool Setup(graph_::TGrainSizeAdditionCurve* diagram);
    void StoreCurve();
    void ShowCurveValues();
    void EnableCurveData(bool enabled);
    void OnDelayElapsed(QObject* control);
    // The pending delayed evaluation run now (false when none is pending):
    // what the wait would do when it ends.
    bool FlushDelayedEvaluation();
    int GetSelectedIndex() const { return selected_; }

    void CurveListClick();
    void CurveNameEditChange();
    void CurveNameEditExit();
    void AddButtonClick();
    void EraseButtonClick();
    // False when nothing was written (cancelled: no message; a write
    // failure after "保存に失敗しました").
    bool mfSaveClick();
    void meCopyParticleSizeClick();
    void meCopyInfoClick();

    QLabel* CompositeCurveListLabel = nullptr;
    QListWidget* CurveList = nullptr;
    QGroupBox* CurveDataGroup = nullptr;
    QLabel* CurveNameLabel = nullptr;
    QLineEdit* CurveNameEdit = nullptr;
    TAdvStringGrid* Sheet = nullptr;
    TAdvStringGrid* ParticleSizeSheet = nullptr;
    TAdvStringGrid* InfoSheet = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* EraseButton = nullptr;
    QAction* mfSave = nullptr;
    QAction* mfClose = nullptr;
    QAction* meCopyParticleSize = nullptr;
    QAction* meCopyInfo = nullptr;
    QAction* mhManual = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    graph_::TCompositeCurveData* SelectedCurve() const;
    void SheetExit(QObject* sender);
    void MarkModified();

    graph_::TGrainSizeAdditionCurve* diagram_ = nullptr;
    int selected_ = -1;
    std::vector<int32_t> sourceIds_;
    quarn::advstringgrid::TQuarnAdvStringGrid helper_;
    TDelayEvaluation delay_;
    QPointer<QObject> delayControl_;
    // The row being validated and its new text, which the cell takes only
    // after the check.
    std::pair<int, QString> validating_{-1, QString()};
};

// True when the dialog was closed with "閉じる"; false when it could not be
// set up, or was closed by its menu item or close box (the curves keep what
// was stored either way).
bool RunCompositeCurveDialog(QWidget* owner, graph_::TGrainSizeAdditionCurve* diagram);
