// The particle-size data input: the checks of the table in their order, the
// standard sieve set, the unchanged table that asks nothing, and a changed
// curve whose recomputed fractions leave nothing of the old one.

#include "Testwindowstestsupport.h"

#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Particlesizetest.h"
#include "values/Numeric.h"
#include "windows/tests/Particlesizedatainputdlg.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <vector>

namespace wintest {
namespace {

using quarn::platform::Answer;

// Drives the particle-size input dialog by writing size and percent texts into its grid and
// calling the handlers of its menu. The dialog works on a copy in the grid: Setup fills it from
// the data row, CheckSheet judges it, and only an accepted apply writes the curve back and
// recomputes the derived values. Modal runs go through scripts queued beforehand, and the recorded
// messages show what the user was told or asked.
class ParticleInputTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        test = dynamic_cast<organize::TParticleSizeTest*>(AnyTest(QStringLiteral("A1204")));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without a check.
        ASSERT_NE(test, nullptr);
        TSite* site = AddSite(QStringLiteral("B-1"));
        row = static_cast<organize::TParticleSizeData*>(
            AddRow(*test, AddSample(site, QStringLiteral("T1"), QStringLiteral("1.00"), QStringLiteral("1.50"))));
    }

    // Data rows from the top: (size, percent) texts.
    static void Fill(TParticleSizeDataInputDialog& dialog, const std::vector<std::pair<const char*, const char*>>& rows)
    {
        // The grid may still hold the sieve sizes or an older curve, so it is emptied before it is
        // resized. Row 0 is the heading, which makes grid row 1 the first row named in the
        // messages.
        dialog.Sheet->ClearNormalCells();
        dialog.Sheet->SetRowCount(1 + static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            dialog.Sheet->SetCells(1, 1 + static_cast<int>(i), QString::fromUtf8(rows[i].first));
            dialog.Sheet->SetCells(2, 1 + static_cast<int>(i), QString::fromUtf8(rows[i].second));
        }
    }

    organize::TParticleSizeTest* test = nullptr;
    organize::TParticleSizeData* row = nullptr;
};

TEST_F(ParticleInputTest, ChecksInTheirOrder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> rows;
        const char16_t* message;
    };
    // An empty message means that the table passes. All sizes are checked before any percentage:
    // in "size error first" the "abc" of row 1 loses to the repeated size in row 2. Equal sizes
    // are refused but equal percentages are accepted. For 100, 80, 90 the upper row of the wrong
    // pair is named, row 2. The maximum of 100% comes last, so "equal sizes", which has no
    // percentages at all, reports its size. 1e999 is beyond the range of a double and counts as no
    // number.
    const Case cases[] = {
        {"empty table", {{"", ""}}, u"最大通過質量分率が100%ではありません"},
        {"equal sizes", {{"75", ""}, {"53", ""}, {"53", ""}}, u"3行目の粒径は上の粒径以上の値がセットされています"},
        {"too large a first size", {{"1000000", "100"}}, u"1行目の粒径は上の粒径以上の値がセットされています"},
        {"a point alone", {{".", "100"}}, u"1行目の粒径は数値ではありません"},
        {"a sign alone", {{"2", "-"}}, u"1行目の通過質量分率は数値ではありません"},
        {"zero size", {{"0", "100"}}, u"1行目の粒径は値が0以下です"},
        {"falling upwards",
         {{"2", "100"}, {"1", "80"}, {"0.5", "90"}},
         u"2行目の通過質量分率は下の通過質量分率より小さい値がセットされています"},
        {"equal neighbours", {{"2", "100"}, {"1", "90"}, {"0.5", "90"}, {"0.1", "50"}}, u""},
        {"percent without size",
         {{"2", "100"}, {"", "100"}},
         u"2行目は通過質量分率に対応した粒径がセットされていません"},
        {"size error first", {{"2", "abc"}, {"2", "100"}}, u"2行目の粒径は上の粒径以上の値がセットされています"},
        {"top 99.9", {{"2", "99.9"}}, u"最大通過質量分率が100%ではありません"},
        {"a size alone is fine", {{"4", ""}, {"2", "100"}}, u""},
        {"letters and 1e999", {{"1e999", "100"}}, u"1行目の粒径は数値ではありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TParticleSizeDataInputDialog dialog(nullptr);
        dialog.Setup(row, false);
        Fill(dialog, c.rows);
        EXPECT_EQ(dialog.CheckSheet(), QString::fromUtf16(c.message));
    }
}

TEST_F(ParticleInputTest, AnEmptyRowOpensWithTheSieveSetAndARefusedAcceptStaysOpen)
{
    runner.script([this](QDialog& dialog) -> int {
        auto& d = dynamic_cast<TParticleSizeDataInputDialog&>(dialog);
        d.show();
        // The heading and 23 rows, the first of them without a size; the standard sizes begin in
        // row 2.
        EXPECT_EQ(d.Sheet->RowCount(), 24);
        EXPECT_EQ(d.Sheet->Cells(1, 1), QString());
        EXPECT_EQ(d.Sheet->Cells(1, 2), QStringLiteral("75"));
        EXPECT_EQ(d.Sheet->Cells(1, 10), QStringLiteral("0.850"));
        // The sieve set has sizes but no percentages, so there is no 100% and the apply is
        // refused.
        d.mmApplyClick();
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.IsAccepted());
        EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("最大通過質量分率が100%ではありません")});
        d.mmCloseClick();
        return d.result();
    });
    // Closing after the refusal counts as not accepted, and the sizes offered in the grid must not
    // become particles.
    EXPECT_FALSE(ShowParticleSizeDataInputDialog(nullptr, row, false));
    EXPECT_EQ(row->GetParticleCount(), 0);
}

TEST_F(ParticleInputTest, AnUnchangedTableAsksNothingAndAChangedCurveLeavesNothingOfTheOld)
{
    row->AddParticle(organize::TParticle(0.85, 100));
    row->AddParticle(organize::TParticle(0.075, 40));
    row->SortParticles();
    {
        TParticleSizeDataInputDialog dialog(nullptr);
        dialog.Setup(row, false);
        // The table lists the largest size first, while the sorted data begins with the smallest.
        EXPECT_EQ(dialog.Sheet->Cells(1, 1), QStringLiteral("0.85"));
        EXPECT_EQ(dialog.Sheet->Cells(2, 1), QStringLiteral("100"));
        messages().clear();
        // False means that nothing was changed; the recorder was cleared just before, so even a
        // question without effect would be noticed.
        EXPECT_FALSE(dialog.ApplyToData(row));
        EXPECT_TRUE(messages().calls().empty());
    }
    // Old diameters, coefficients and fractions (clay, silt and sand, as a
    // sheet delivers them) that the new curve must replace.
    for (int index : {int(organize::TParticleSizeTest::kUc), int(organize::TParticleSizeTest::kD10), 13, 14, 18}) {
        quarn::TValiant value = row->GetValue(index);
        value.SetDouble(99.0);
        row->SetValue(index, value);
    }
    runner.script([this](QDialog& dialog) -> int {
        auto& d = dynamic_cast<TParticleSizeDataInputDialog&>(dialog);
        d.show();
        d.activateWindow();
        (void)QTest::qWaitForWindowActive(&d);
        Fill(d, {{"2", "100"}, {"0.075", "60"}, {"0.005", "5"}});
        // The answer is queued before the apply, because a changed curve asks for confirmation
        // within that call.
        messages().scriptAnswer(Answer::Yes);
        d.mmApplyClick();
        return d.result();
    });
    EXPECT_TRUE(ShowParticleSizeDataInputDialog(nullptr, row, false));
    ASSERT_EQ(row->GetParticleCount(), 3);
    EXPECT_DOUBLE_EQ(row->GetParticle(0)->size.GetValue(), 0.005);
    // Five percent pass 0.005 and sixty pass 0.075, so the size for ten percent must lie between
    // the two.
    const double d10 = row->GetValue(organize::TParticleSizeTest::kD10).ToDouble();
    EXPECT_GT(d10, 0.005);
    EXPECT_LT(d10, 0.075);
    EXPECT_NE(row->GetValue(organize::TParticleSizeTest::kUc).ToDouble(), 99.0);
    // The new curve gives clay 5, silt 60 - 5 = 55 and sand 100 - 60 = 40, together 100.
    EXPECT_EQ(row->GetValueText(14), QStringLiteral("5.0")) << "clay";
    EXPECT_EQ(row->GetValueText(13), QStringLiteral("55.0")) << "silt";
    EXPECT_EQ(row->GetValueText(18), QStringLiteral("40.0")) << "sand";
}

TEST_F(ParticleInputTest, ReadOnlyShowsAndChangesNothing)
{
    row->AddParticle(organize::TParticle(2, 100));
    runner.script([](QDialog& dialog) -> int {
        auto& d = dynamic_cast<TParticleSizeDataInputDialog&>(dialog);
        EXPECT_TRUE(d.IsReadOnly());
        EXPECT_TRUE(d.mClose->isVisible());
        EXPECT_FALSE(d.mMenu->menuAction()->isVisible());
        // Written past the user interface, so the stored 100.0 shows that closing discards the
        // grid in this mode.
        d.Sheet->SetCells(2, 1, QStringLiteral("50"));
        d.mCloseClick();
        return d.result();
    });
    // A read-only close returns true, unlike the close of the editable dialog above.
    EXPECT_TRUE(ShowParticleSizeDataInputDialog(nullptr, row, true));
    EXPECT_DOUBLE_EQ(row->GetParticle(0)->percent.GetValue(), 100.0);
}

} // namespace
} // namespace wintest
