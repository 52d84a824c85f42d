#pragma once
// The edit window of a test kind whose working copy is a test of its own
// class (compaction, consolidation): the copy is made by the kind's factory,
// initialised and given the edited test's rows; its undo is the kind's
// whole-test undo; the write-back drops the incomplete rows and gives the
// edited test the copy's rows. The kind adds its captions and choices.

#include "organize/Testundo.h"
#include "windows/tests/Testeditdlg.h"
#include "windows/tests/Testwindowutil.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

template <class TTest> class TCurveEditDialog : public TTestEditDialog {
public:
    using TFactory = std::function<std::shared_ptr<organize::TBasicTest>()>;

    TCurveEditDialog(QWidget* owner, int kind, TFactory factory)
        : TTestEditDialog(owner, kind), factory_(std::move(factory))
    {
    }
    ~TCurveEditDialog() override
    {
        DataSheet->HideInplaceEdit();
        testwindows::UnbindGrid(DataSheet);
    }

    organize::TBasicTest* Copy() const override { return holder_.get(); }

protected:
    bool MakeCopy(organize::TBasicTest* test) override
    {
        auto* source = dynamic_cast<TTest*>(test);
        if (!source || !factory_)
            return false;
        holder_ = std::dynamic_pointer_cast<TTest>(factory_());
        if (!holder_)
            return false;
        holder_->Initialize();
        holder_->ClearDataList();
        holder_->Assign(*source);
        undo_.Push(&holder_);
        return true;
    }
    void RecordStep() override { undo_.Record(&holder_); }
    bool UndoStep() override { return undo_.Undo(); }
    int NewRowForSite(int32_t siteId) override
    {
        organize::TSimpleData* row = holder_->AppendData();
        row->SetSiteId(siteId);
        return holder_->GetDataCount() - 1;
    }
    void DeleteCopyRows(std::vector<int> rows) override
    {
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (int row : rows)
            holder_->DeleteData(row);
    }
    void MoveRowsToEnd(const std::vector<int>& rows) override { holder_->ExtractData(rows); }
    bool AreRowsComplete() const override { return holder_->IsAllDataComplete(); }
    void CopyRowsBack(organize::TBasicTest* test) override
    {
        auto* target = dynamic_cast<TTest*>(test);
        if (!target)
            return;
        holder_->RemoveIncompleteData();
        target->Assign(*holder_);
    }

    std::shared_ptr<TTest> holder_;

private:
    TFactory factory_;
    organize::TTestUndo<TTest> undo_;
};
