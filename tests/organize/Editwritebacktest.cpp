// The completeness check and the write-back of every edit window's working
// copy, laboratory and in-situ: the check fails exactly when the write-back
// would drop a row, so the window asks before anything is lost.

#include "Organizetestsupport.h"

#include "document/Sampleid.h"
#include "document/Site.h"
#include "organize/Columninfo.h"
#include "organize/Plateloadingtest.h"
#include "organize/Poreloadingtest.h"
#include "organize/Psloggingtest.h"
#include "organize/Testcodes.h"

#include <functional>

namespace orgtest {
namespace {

// A working copy of one kind as its edit window makes it, reached through
// the operations that kind's window calls.
class WorkingCopy {
public:
    WorkingCopy(organize::TBasicTest& documentTest, bool simpleWindow)
    {
        if (simpleWindow) {
            test_ = std::make_shared<organize::TTempSimpleTest>(dynamic_cast<organize::TSimpleTest&>(documentTest));
        } else {
            test_ = documentTest.Clone();
            test_->Initialize();
        }
        simple_ = dynamic_cast<organize::TSimpleTest*>(test_.get());
        plate_ = dynamic_cast<organize::TPlateLoadingTest*>(test_.get());
        ps_ = dynamic_cast<organize::TPSLoggingTest*>(test_.get());
        if (simple_)
            simple_->ClearDataList();
    }

    bool Valid() const { return simple_ || plate_ || ps_; }
    organize::TBasicTest& Test() const { return *test_; }
    organize::TSimpleTest* Simple() const { return simple_; }

    // A new row of the site; the index of its (first) line.
    int Append(int32_t siteId)
    {
        organize::TBasicData* row = simple_  ? static_cast<organize::TBasicData*>(simple_->AppendData())
                                    : plate_ ? static_cast<organize::TBasicData*>(plate_->AppendData())
                                             : static_cast<organize::TBasicData*>(ps_->AppendData());
        row->SetSiteId(siteId);
        return test_->GetDataCount() - 1;
    }
    int Rows() const
    {
        return simple_  ? static_cast<int>(simple_->Rows().size())
               : plate_ ? plate_->GetDataCount()
                        : ps_->GetOriginalDataCount();
    }
    bool Complete() const
    {
        return simple_ ? simple_->IsAllDataComplete() : plate_ ? plate_->IsAllDataComplete() : ps_->IsAllDataComplete();
    }
    void RemoveIncomplete()
    {
        if (simple_)
            simple_->RemoveIncompleteData();
        else if (plate_)
            plate_->RemoveIncompleteData();
        else
            ps_->RemoveIncompleteData();
    }

    int Column(const QString& key) const
    {
        const int32_t c = test_->FindColumn(key);
        return c == kNoValue ? -1 : c;
    }
    // The text typed into the cell of the column keyed so; false when the
    // column is missing or refuses it.
    bool Type(const QString& key, int line, const QString& text)
    {
        const int c = Column(key);
        QString typed = text;
        return c >= 0 && test_->SetCellText(c, line, typed);
    }
    // A number typed into the first value column that takes one: not a
    // depth, the sample name, the reject box or the comment.
    bool TypeAValue(int line)
    {
        for (int c = 1; c < test_->GetColumnCount(); ++c) {
            const QString& key = test_->GetColumn(c)->key;
            if (key.contains(u"depth") || key == u"sample_name" || key == u"reject" || key == u"comment" ||
                test_->GetColumn(c)->kind == organize::ColumnCheck)
                continue;
            for (const QString& text : {QStringLiteral("1.5"), QStringLiteral("1")}) {
                QString typed = text;
                if (test_->SetCellText(c, line, typed))
                    return true;
            }
        }
        return false;
    }

private:
    std::shared_ptr<organize::TBasicTest> test_;
    organize::TSimpleTest* simple_ = nullptr;
    organize::TPlateLoadingTest* plate_ = nullptr;
    organize::TPSLoggingTest* ps_ = nullptr;
};

struct Kind {
    QString code;
    bool simpleWindow;
    // The site rows that the write-back keeps on their depths alone.
    bool keepsDepthsAlone;
    bool laboratory;
};

std::vector<Kind> editWindowKinds()
{
    std::vector<Kind> kinds;
    for (int kind : {2, 3, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 34, 35})
        kinds.push_back({organize::CodeOfKind(kind), true, false, true});
    for (const char* code : {"A1210", "A1217", "A1204", "A1216", "B0521", "B0560"})
        kinds.push_back({QString::fromLatin1(code), false, false, true});
    for (const char* code : {"B1323", "B1314", "B1531"})
        kinds.push_back({QString::fromLatin1(code), false, false, false});
    for (const char* code : {"B1521", "B1122"})
        kinds.push_back({QString::fromLatin1(code), false, true, false});
    return kinds;
}

class EditWriteBackTest : public OrganizeTest {
protected:
    // The depths of the kind typed into the line: both, or the one test
    // depth of the borehole loading test; only the top when asked.
    static bool TypeDepths(WorkingCopy& copy, int line, bool bottomToo = true)
    {
        if (copy.Column(QStringLiteral("depth")) >= 0)
            return bottomToo ? copy.Type(QStringLiteral("depth"), line, QStringLiteral("1.00")) : true;
        return copy.Type(QStringLiteral("st_depth"), line, QStringLiteral("1.00")) &&
               (!bottomToo || copy.Type(QStringLiteral("ed_depth"), line, QStringLiteral("2.00")));
    }
};

// Every kind, every state of a row: the check holds exactly when the
// write-back keeps every row, and it keeps what the rule says.
TEST_F(EditWriteBackTest, TheCheckFailsExactlyWhenTheWriteBackWouldDropARow)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    struct Row {
        const char* what;
        // Makes the row; false when the kind has no place for it.
        std::function<bool(WorkingCopy&, int)> make;
        // Kept by the write-back: always, never, or on the kind's depths.
        enum { never, always, onDepths } kept;
    };
    const QString tick = QStringLiteral("TRUE");
    const QString untick = QStringLiteral("FALSE");
    std::vector<Row> rows = {
        {"a new row", [](WorkingCopy&, int) { return true; }, Row::never},
        {"the depths alone", [](WorkingCopy& c, int l) { return TypeDepths(c, l); }, Row::onDepths},
        {"the depths and the reject box unticked",
         [&](WorkingCopy& c, int l) { return TypeDepths(c, l) && c.Type(QStringLiteral("reject"), l, untick); },
         Row::onDepths},
        {"the depths and the reject box ticked",
         [&](WorkingCopy& c, int l) { return TypeDepths(c, l) && c.Type(QStringLiteral("reject"), l, tick); },
         Row::always},
        {"the depths and a value", [](WorkingCopy& c, int l) { return TypeDepths(c, l) && c.TypeAValue(l); },
         Row::always},
        {"the depths and a comment",
         [](WorkingCopy& c, int l) {
             return TypeDepths(c, l) && c.Type(QStringLiteral("comment"), l, QStringLiteral("memo"));
         },
         Row::always},
        {"the top depth and a value", [](WorkingCopy& c, int l) { return TypeDepths(c, l, false) && c.TypeAValue(l); },
         Row::never},
        {"a value alone", [](WorkingCopy& c, int l) { return c.TypeAValue(l); }, Row::never},
    };
    for (const Kind& kind : editWindowKinds()) {
        SCOPED_TRACE(kind.code.toStdString());
        organize::TBasicTest* documentTest = organize()->GetOrCreateTest(kind.code);
        ASSERT_NE(documentTest, nullptr);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            WorkingCopy copy(*documentTest, kind.simpleWindow);
            ASSERT_TRUE(copy.Valid());
            const int line = copy.Append(site->GetId());
            if (!row.make(copy, line)) {
                // Only the columns some kinds lack may be missing.
                const bool missing =
                    copy.Column(QStringLiteral("reject")) < 0 || copy.Column(QStringLiteral("comment")) < 0;
                EXPECT_TRUE(missing) << "the row could not be made";
                continue;
            }
            const bool expected = row.kept == Row::always || (row.kept == Row::onDepths && kind.keepsDepthsAlone);
            const bool complete = copy.Complete();
            copy.RemoveIncomplete();
            const bool kept = copy.Rows() == 1;
            EXPECT_EQ(kept, expected);
            EXPECT_EQ(complete, kept) << "the check and the write-back disagree";
            EXPECT_TRUE(copy.Complete());
        }
        if (!kind.laboratory) {
            // A site row given a sample record and no depths: whatever the
            // kind does with it, the check and the write-back agree.
            WorkingCopy copy(*documentTest, kind.simpleWindow);
            const int line = copy.Append(site->GetId());
            TSampleId* sample = AddSample(site, QStringLiteral("S0"), QString(), QString());
            copy.Test().GetDataAt(line)->SetSampleId(sample->GetId());
            ASSERT_NE(copy.Test().GetDataAt(line)->GetSample(), nullptr);
            const bool complete = copy.Complete();
            copy.RemoveIncomplete();
            EXPECT_EQ(complete, copy.Rows() == 1) << "a sample record without depths";
            continue;
        }
        // A row with a sample record stays, with or without depths, and the
        // check passes it.
        for (bool depths : {true, false}) {
            SCOPED_TRACE(depths ? "a sample with depths" : "a sample without depths");
            WorkingCopy copy(*documentTest, kind.simpleWindow);
            TSampleId* sample =
                depths ? AddSample(site, QStringLiteral("S1"), QStringLiteral("1.0"), QStringLiteral("2.0"))
                       : AddSample(site, QStringLiteral("S2"), QString(), QString());
            AddRow(*copy.Simple(), sample);
            EXPECT_TRUE(copy.Complete());
            copy.RemoveIncomplete();
            EXPECT_EQ(copy.Rows(), 1);
        }
    }
}

// Among complete rows, one that the write-back would drop makes the check
// fail; typed to completeness, every row stays.
TEST_F(EditWriteBackTest, OneDroppableRowAmongCompleteOnesIsEnoughToAsk)
{
    TSite* site = AddSite(QStringLiteral("B-1"));
    for (const Kind& kind : editWindowKinds()) {
        if (kind.keepsDepthsAlone)
            continue;
        SCOPED_TRACE(kind.code.toStdString());
        WorkingCopy copy(*organize()->GetOrCreateTest(kind.code), kind.simpleWindow);
        int line = copy.Append(site->GetId());
        ASSERT_TRUE(TypeDepths(copy, line));
        ASSERT_TRUE(copy.TypeAValue(line));
        EXPECT_TRUE(copy.Complete());
        line = copy.Append(site->GetId());
        ASSERT_TRUE(TypeDepths(copy, line));
        EXPECT_FALSE(copy.Complete());
        ASSERT_TRUE(copy.TypeAValue(line));
        EXPECT_TRUE(copy.Complete());
        copy.RemoveIncomplete();
        EXPECT_EQ(copy.Rows(), 2);
    }
}

} // namespace
} // namespace orgtest
