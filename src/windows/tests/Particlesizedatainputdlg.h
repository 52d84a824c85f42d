#pragma once
// "粒度データ": the grain-size curve of one particle-size row as a table of
// sizes (mm, largest at the top) and percentages passing. Editable, the
// table is checked on "セットして閉じる(&O)" and replaces the row's points when
// they differ, offering to recompute the fractions from the new curve; the
// diameters and uniformity coefficients of the old curve are emptied first,
// so that none of them outlives it. Read-only, it only shows.

#include "grid/Quarnadvstringgrid.h"

#include <QDialog>
#include <QString>

class QAction;
class QMenu;
class TAdvStringGrid;

namespace organize {
class TParticleSizeData;
}

class TParticleSizeDataInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit TParticleSizeDataInputDialog(QWidget* owner);
    ~TParticleSizeDataInputDialog() override;

    void Setup(organize::TParticleSizeData* row, bool readOnly);
    // The usual sieve set in an empty table of 23 rows.
    void ResetSheet();
    // Empty when the table is acceptable, else its one message.
    QString CheckSheet() const;
    // True when the row's points were replaced.
    bool ApplyToData(organize::TParticleSizeData* row);

    void mmResetSheetClick();
    void mmApplyClick();
    void mmCloseClick();
    void mCloseClick();

    bool IsAccepted() const { return accepted_; }
    bool IsReadOnly() const { return readOnly_; }

    TAdvStringGrid* Sheet = nullptr;
    QMenu* mMenu = nullptr;
    QAction* mmResetSheet = nullptr;
    QAction* mmApply = nullptr;
    QAction* mmClose = nullptr;
    QAction* mClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    quarn::advstringgrid::TQuarnAdvStringGrid gridHelper_;
    bool readOnly_ = false;
    bool accepted_ = false;
};

// Modal; read-only → true; editable and accepted → ApplyToData's result;
// otherwise false.
bool ShowParticleSizeDataInputDialog(QWidget* owner, organize::TParticleSizeData* row, bool readOnly);
