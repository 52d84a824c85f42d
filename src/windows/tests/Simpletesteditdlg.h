#pragma once
// The edit window of the simple laboratory test kinds: the edit frame on an
// organize::TTempSimpleTest working copy, reached through its holder, with
// the whole-copy undo of TTempSimpleTestUndo and the choice columns of the
// kinds that have them (methods, the limit columns' empty text and "NP").

#include "organize/Simpletestundo.h"
#include "windows/tests/Testeditdlg.h"

#include <QStringList>

class TSimpleTestEditDialog : public TTestEditDialog {
    Q_OBJECT
public:
    TSimpleTestEditDialog(QWidget* owner, int kind);
    ~TSimpleTestEditDialog() override;

    organize::TBasicTest* Copy() const override;
    const TTempSimpleTestHolder& Holder() const { return holder_; }

    // The two choice lists of the kind (the first: method names).
    QStringList FirstChoices;
    QStringList SecondChoices;

protected:
    bool MakeCopy(organize::TBasicTest* test) override;
    void RecordStep() override;
    bool UndoStep() override;
    int NewRowForSite(int32_t siteId) override;
    void DeleteCopyRows(std::vector<int> rows) override;
    void MoveRowsToEnd(const std::vector<int>& rows) override;
    bool AreRowsComplete() const override;
    void CopyRowsBack(organize::TBasicTest* test) override;
    bool ChoiceColumn(int testColumn, TEditorType& editor, QStringList& choices) const override;

private:
    TTempSimpleTestHolder holder_;
    TTempSimpleTestUndo undo_;
};

// Runs the edit window modally on the test; true once it was shown and
// written back, false when it could not be set up (no site).
bool ShowSimpleTestEditDialog(QWidget* owner, organize::TBasicTest* test, int kind);
