#pragma once
// The edit windows of the Lugeon, field permeability, plate loading,
// borehole loading and PS logging tests: the edit frame on a working copy
// of the kind (made by the kind's factory, then given the document test's
// rows), reached through its holder since an undo swaps the copy, with the
// kind's whole-test undo and its drop-down columns.

#include "organize/Insitutestundo.h"
#include "windows/tests/Testeditdlg.h"

#include <QStringList>
#include <memory>

template <class TTest> class TInsituTestEditDialog : public TTestEditDialog {
public:
    using THolder = std::shared_ptr<TTest>;

    TInsituTestEditDialog(QWidget* owner, int kind, const QString& caption);
    ~TInsituTestEditDialog() override;

    organize::TBasicTest* Copy() const override { return holder_.get(); }
    const THolder& Holder() const { return holder_; }

    // The drop-down lists by test column, in the order they are offered.
    std::vector<std::pair<int, QStringList>> ChoiceLists;

protected:
    bool MakeCopy(organize::TBasicTest* test) override;
    void RecordStep() override { undo_.Record(&holder_); }
    bool UndoStep() override { return undo_.Undo(); }
    int NewRowForSite(int32_t siteId) override;
    void DeleteCopyRows(std::vector<int> rows) override;
    void MoveRowsToEnd(const std::vector<int>& rows) override { holder_->MoveDataToEnd(rows); }
    bool AreRowsComplete() const override;
    bool IsRowComplete(organize::TBasicData& row) const override;
    void CopyRowsBack(organize::TBasicTest* test) override;
    bool ChoiceColumn(int testColumn, TEditorType& editor, QStringList& choices) const override;
    bool IsDepthKey(const QString& key) const override;
    bool IsBlankRow(int rowIndex) const override;
    // A check column takes "TRUE" and "FALSE" in any case as text too (a
    // paste), as a tick.
    bool StoreCellText(int gridCol, int gridRow, QString& text) override;

private:
    THolder holder_;
    organize::TTestUndo<TTest> undo_;
};

using TLugeonTestEditDialog = TInsituTestEditDialog<organize::TLugeonTest>;
using TPermeabilityTestEditDialog = TInsituTestEditDialog<organize::TPermeabilityTest>;
using TPlateLoadingTestEditDialog = TInsituTestEditDialog<organize::TPlateLoadingTest>;
using TPoreLoadingTestEditDialog = TInsituTestEditDialog<organize::TPoreLoadingTest>;
using TPSLoggingTestEditDialog = TInsituTestEditDialog<organize::TPSLoggingTest>;

// Each runs its window modally on the document's test and writes the copy
// back when it closes; true then, false when it could not be set up (a test
// of another kind, or no site and none added).
bool ShowLugeonTestEditDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowPermeabilityTestEditDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowPlateLoadingTestEditDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowPoreLoadingTestEditDialog(QWidget* owner, organize::TBasicTest* test);
bool ShowPSLoggingTestEditDialog(QWidget* owner, organize::TBasicTest* test);
