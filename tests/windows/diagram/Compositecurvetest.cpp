// The composite curve dialog on a grain-size diagram of two or three
// particle-size rows, driven by keys: the weighted mixture, the delayed
// evaluation of a typed ratio, the saved table, deleting curves and the
// document's modified mark.

#include "diagram/Diagramtestsupport.h"

#include "diagram/Grainsizeadditioncurvedata.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "organize/Organizemanager.h"
#include "organize/Particlesizetest.h"
#include "platform/Codepage.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Compositecurvedlg.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>

namespace diagramtest {
namespace {

using Curve = std::vector<std::pair<double, double>>;
using quarn::platform::Answer;

// Fixture that starts a test with one site, one addition-curve diagram and no particle-size row.
// Tests add rows with AddTwoRows(), open the dialog with Open() and then work it through Tick()
// and TypeRatio(), so changes pass through the same key handling as a user's.
class CompositeCurveTest : public DiagramTest {
protected:
    void SetUp() override
    {
        // The message recorder is reached through a shared accessor, so what an earlier test left
        // there must go first. DeletingSelectsTheNextOrTheNewLastAndNeverStoresIntoIt compares the
        // whole list of confirmations and relies on this.
        pelorum::test::messages().clear();
        site_ = AddSite(QStringLiteral("B-1"));
        // The cast gives null if kind 3 yields another class. The assertion then fails SetUp(),
        // and GoogleTest does not run the test body with a null diagram_.
        diagram_ = dynamic_cast<graph_::TGrainSizeAdditionCurve*>(graphs()->FindOrAddGraphOfKind(3));
        ASSERT_NE(diagram_, nullptr);
    }
    void TearDown() override
    {
        // A runner can be a local of the test body and is then already destroyed here, so the hook
        // is cleared before anything else is torn down.
        quarn::platform::setModalRunner(nullptr);
        DiagramTest::TearDown();
    }
    // Fetches the test on every call and may create it on the first, so callers need not prepare
    // it. The result is null if A1204 has another class.
    organize::TParticleSizeTest* Test()
    {
        return dynamic_cast<organize::TParticleSizeTest*>(
            GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1204")));
    }
    // Adds one sample and its particle-size row. The curve holds pairs of size in mm and percent
    // passing; one depth serves as top and bottom, which is why the sheet later shows "2.00～2.00".
    organize::TParticleSizeData* AddCurveRow(const QString& sample, const QString& top, const Curve& curve)
    {
        TSampleId* s = AddSample(site_, sample, top, top);
        auto* row = static_cast<organize::TParticleSizeData*>(Test()->NewData());
        // The row must know its sample before RefreshFromSample() can take anything from it.
        row->SetSampleId(s->GetId());
        row->RefreshFromSample();
        for (const auto& [size, percent] : curve)
            row->AddParticle(organize::TParticle(size, percent));
        // Sorting once after the last point frees callers from passing sizes in order.
        row->SortParticles();
        return row;
    }
    // Two rows over the same sizes, so every composite size lies in both.
    void AddTwoRows()
    {
        AddCurveRow(QStringLiteral("T-1"), QStringLiteral("1.00"),
                    {{0.075, 10}, {0.25, 30}, {0.85, 50}, {2, 70}, {4.75, 90}, {19, 100}});
        AddCurveRow(QStringLiteral("T-2"), QStringLiteral("2.00"),
                    {{0.075, 40}, {0.25, 60}, {0.85, 80}, {2, 90}, {4.75, 96}, {19, 100}});
    }
    std::unique_ptr<TCompositeCurveDialog> Open()
    {
        // The dialog is shown without a modal loop, so the test keeps control between keys. The
        // caller owns it, and it is destroyed when the test body ends, before TearDown().
        auto dialog = std::make_unique<TCompositeCurveDialog>(nullptr);
        // EXPECT is used because a function with a return value cannot hold a GoogleTest ASSERT.
        EXPECT_TRUE(dialog->Setup(diagram_));
        dialog->show();
        // QApplication::focusWidget() is null without an active window, and TypeRatio() sends its
        // keys there once a cell is being edited.
        QApplication::setActiveWindow(dialog.get());
        (void)QTest::qWaitForWindowExposed(dialog.get());
        return dialog;
    }
    static void Tick(TCompositeCurveDialog& dialog, int row)
    {
        // Presses Space on the tick box in column 0. Row 0 holds the headings, so row 1 is the
        // first particle-size row. The change goes to the curve selected in CurveList.
        dialog.Sheet->setFocus();
        dialog.Sheet->SetCol(0);
        dialog.Sheet->SetRow(row);
        QTest::keyClick(dialog.Sheet, Qt::Key_Space);
    }
    // Types into the ratio cell; Return ends the edit when asked.
    static void TypeRatio(TCompositeCurveDialog& dialog, int row, const QString& text, bool finish)
    {
        // Works through the grid's own editor, so a ratio typed with finish false stays in the
        // open cell and is not yet stored in the curve.
        TAdvStringGrid* grid = dialog.Sheet;
        grid->setFocus();
        grid->SetCol(4);
        grid->SetRow(row);
        for (const QChar ch : text) {
            // The target is chosen anew for each character: the first key goes to the grid and
            // opens the editor, and later ones must go to the editor that now has the focus. For
            // "12" the grid gets "1" and the editor "2".
            QWidget* target = grid->EditMode() ? QApplication::focusWidget() : grid;
            QTest::keyClick(target, ch.toLatin1());
        }
        if (finish) {
            // Return also belongs to the editor while one is open, and to the grid otherwise, as
            // with an empty text.
            QWidget* target = grid->EditMode() ? QApplication::focusWidget() : grid;
            QTest::keyClick(target, Qt::Key_Return);
        }
    }
    // A curve of one source, to read that row's curve at the mixture's sizes.
    double Single(organize::TBasicData* row, double size)
    {
        // This curve is never added to the diagram, so reading a row this way leaves the curve
        // count and the dialog alone.
        graph_::TCompositeCurveData single;
        // With a single source the weight divides out, (1 × p) / 1 = p, leaving the row's own
        // percentage, interpolated where the size is not one of its points.
        single.SetSources({row->GetId()}, {1});
        return single.GetPassingPercent(size);
    }

    // Both pointers are borrowed: SetUp() fills them and nothing in the fixture deletes them.
    TSite* site_ = nullptr;
    graph_::TGrainSizeAdditionCurve* diagram_ = nullptr;
};

// Checks the mixture against a mean worked out here from the two rows, then the order and the
// blanks of the result sheets. The rows go in before Open() because the dialog does not run
// without particle-size data.
TEST_F(CompositeCurveTest, RatiosOneAndThreeGiveTheWeightedPassingAtEverySize)
{
    AddTwoRows();
    auto dialog = Open();
    EXPECT_FALSE(dialog->CurveDataGroup->isEnabled()) << "no curve yet";
    // Adding samples and rows comes before this, so the mark is cleared to make the check after
    // the click speak for the click alone.
    document()->SetModified(false);
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    ASSERT_EQ(diagram_->GetCompositeCurveCount(), 1);
    EXPECT_TRUE(document()->IsModified());
    EXPECT_TRUE(dialog->CurveDataGroup->isEnabled());
    // Cells() takes the column first. Column 1 is the site, 2 the depth range, 3 the sample and 4
    // the ratio that TypeRatio() edits.
    EXPECT_EQ(dialog->Sheet->Cells(1, 1), QStringLiteral("B-1"));
    EXPECT_EQ(dialog->Sheet->Cells(2, 2), QStringLiteral("2.00～2.00"));
    EXPECT_EQ(dialog->Sheet->Cells(3, 2), QStringLiteral("T-2"));
    // Sources follow the order of the sheet, so row 1 becomes source 0 and row 2 source 1. Row 1
    // gets no typed ratio and must keep the starting value 1.
    Tick(*dialog, 1);
    Tick(*dialog, 2);
    TypeRatio(*dialog, 2, QStringLiteral("3"), true);

    // Return has ended the edit, so the ratio 3 must be stored by now without a call to
    // FlushDelayedEvaluation().
    graph_::TCompositeCurveData* mix = diagram_->GetCompositeCurve(0);
    ASSERT_EQ(mix->GetSourceCount(), 2);
    EXPECT_EQ(mix->GetRatio(0), 1);
    EXPECT_EQ(mix->GetRatio(1), 3);
    // Without a lower bound on the count, the loop below would pass on an empty mixture.
    ASSERT_GT(mix->GetParticleCount(), 3);
    organize::TBasicData* first = Test()->GetData(0);
    organize::TBasicData* second = Test()->GetData(1);
    for (int i = 0; i < mix->GetParticleCount(); ++i) {
        const double size = mix->GetParticle(i).size.GetValue();
        // At 0.075 mm this is (10 + 3 × 40) / 4 = 32.5 and at 2 mm (70 + 3 × 90) / 4 = 85.
        // Rounding can move the mean of the singles by 0.05 and the mixture by another 0.05, which
        // gives the tolerance of 0.1.
        const double expected = (Single(first, size) + 3 * Single(second, size)) / 4;
        // The single curves and the mixture are each rounded to 0.1.
        EXPECT_NEAR(mix->GetParticle(i).percent.GetValue(), expected, 0.1) << size;
    }
    // The result sheet lists the points from the largest size down.
    const int n = mix->GetParticleCount();
    // The curve keeps its points in ascending size, so sheet row r shows point n - r: row 1 shows
    // n - 1 and row n shows 0.
    EXPECT_EQ(dialog->ParticleSizeSheet->Cells(1, 1),
              quarn::FormatFloatDecimals(mix->GetParticle(n - 1).percent.GetValue(), 1, false));
    EXPECT_EQ(dialog->ParticleSizeSheet->Cells(1, n),
              quarn::FormatFloatDecimals(mix->GetParticle(0).percent.GetValue(), 1, false));
    // Column 0 holds the labels and column 1 the values. Checking the labels first pins the rows,
    // so that an empty value below is known to belong to the intended quantity.
    EXPECT_EQ(dialog->InfoSheet->Cells(0, 15), QStringLiteral("均等係数"));
    EXPECT_EQ(dialog->InfoSheet->Cells(0, 10), QStringLiteral("最大粒径(mm)"));
    // Both rows were only sieved and the mixture passes 32.5 % at 0.075 mm:
    // no D30 or D10 below it, and no coefficient without D10.
    EXPECT_EQ(dialog->InfoSheet->Cells(0, 13), QStringLiteral("30%粒径(mm)"));
    EXPECT_EQ(dialog->InfoSheet->Cells(1, 13), QString());
    EXPECT_EQ(dialog->InfoSheet->Cells(1, 14), QString());
    EXPECT_EQ(dialog->InfoSheet->Cells(1, 15), QString());
    // The mixture passes 32.5 % at 0.075 mm and (30 + 3 × 60) / 4 = 52.5 % at 0.25 mm, so the 50 %
    // size falls between two measured points and can be given.
    EXPECT_FALSE(dialog->InfoSheet->Cells(1, 12).isEmpty()) << "D50 lies above the sieve";
}

// FlushDelayedEvaluation() stands in for the timer: it runs a waiting evaluation at once and
// returns whether there was one. The test can thus look at the state before and after without
// sleeping.
TEST_F(CompositeCurveTest, TypedRatioReachesTheCurveWhenTheDelayedEvaluationFires)
{
    AddTwoRows();
    auto dialog = Open();
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    Tick(*dialog, 1);
    Tick(*dialog, 2);
    graph_::TCompositeCurveData* mix = diagram_->GetCompositeCurve(0);
    ASSERT_EQ(mix->GetSourceCount(), 2);
    // Row 2 is watched because both rows pass 100 % at 19 mm, where no ratio can change the
    // mixture. A change of ratio has to show further down.
    const QString before = dialog->ParticleSizeSheet->Cells(1, 2);
    // The ticks' keys started a wait too: let it end first.
    dialog->FlushDelayedEvaluation();
    EXPECT_FALSE(dialog->FlushDelayedEvaluation()) << "nothing pending";

    // "2" typed, the cell still being edited: nothing stored yet.
    TypeRatio(*dialog, 2, QStringLiteral("2"), false);
    // The editor must still be open here, otherwise the ratio could have been stored by leaving
    // the cell and the check after the flush would prove nothing.
    EXPECT_TRUE(dialog->Sheet->EditMode());
    EXPECT_EQ(mix->GetRatio(1), 1);
    EXPECT_EQ(dialog->ParticleSizeSheet->Cells(1, 2), before);
    ASSERT_TRUE(dialog->FlushDelayedEvaluation());
    // The evaluation reads the text out of the open editor; the earlier value was the starting
    // ratio 1.
    EXPECT_EQ(mix->GetRatio(1), 2);
    EXPECT_NE(dialog->ParticleSizeSheet->Cells(1, 2), before);
    EXPECT_TRUE(dialog->Sheet->EditMode()) << "without leaving the cell";

    // The name is taken the same way.
    dialog->CurveNameEdit->setFocus();
    // With the old title selected, the first key replaces it. Otherwise the typed text would be
    // joined to the default title.
    dialog->CurveNameEdit->selectAll();
    QTest::keyClicks(dialog->CurveNameEdit, "Mix A");
    // Until the wait ends the curve keeps its default title, although the edit already shows the
    // new text.
    EXPECT_EQ(mix->composite_curve_title.GetValue(), QStringLiteral("合成粒径加積曲線"));
    ASSERT_TRUE(dialog->FlushDelayedEvaluation());
    EXPECT_EQ(mix->composite_curve_title.GetValue(), QStringLiteral("Mix A"));
    // The evaluation must also rename the entry in the list, not just the stored curve.
    EXPECT_EQ(dialog->CurveList->item(0)->text(), QStringLiteral("Mix A"));
}

// Saves the same table under several names and reads the files back. mfSaveClick() returns false
// both for a failed write and for a cancelled file choice; the message tells the two apart.
TEST_F(CompositeCurveTest, SavedTableHasTheSheetsRowsAndAFailedWriteIsTold)
{
    AddTwoRows();
    auto dialog = Open();
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    // One ticked source is enough to give a table.
    Tick(*dialog, 1);
    ASSERT_EQ(dialog->ParticleSizeSheet->RowCount(), 17);
    struct Case {
        const char* what;
        QString path;
        bool saved;
        // The separator follows the file's extension, in either letter case: "mix.CSV" gives
        // commas and "mix.txt" tabs. It stays empty for the case that leaves no file to read.
        QString separator;
    };
    const Case cases[] = {
        {"csv", tempPath(QStringLiteral("mix.CSV")), true, QStringLiteral(",")},
        {"text", tempPath(QStringLiteral("mix.txt")), true, QStringLiteral("\t")},
        // Beneath a plain file: no folder can be made there.
        {"unwritable", tempPath(QStringLiteral("plain.txt/mix.csv")), false, QString()},
    };
    {
        // The file has to exist for "plain.txt/mix.csv" to be impossible. The inner block closes
        // it before the saves begin.
        QFile plain(tempPath(QStringLiteral("plain.txt")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    for (const Case& c : cases) {
        // Clearing comes before scripting, so the path queued next belongs to this case and the
        // messages compared below hold nothing from the one before.
        pelorum::test::messages().clear();
        pelorum::test::messages().scriptFile(c.path);
        EXPECT_EQ(dialog->mfSaveClick(), c.saved) << c.what;
        if (!c.saved) {
            EXPECT_EQ(pelorum::test::messages().messages(), QStringList{QStringLiteral("保存に失敗しました")})
                << c.what;
            continue;
        }
        // A successful save is silent.
        EXPECT_TRUE(pelorum::test::messages().messages().isEmpty()) << c.what;
        QFile file(c.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.what;
        const QByteArray bytes = file.readAll();
        // 17 particle-size rows, 15 info rows and their headings: 37 lines.
        EXPECT_EQ(bytes.count("\r\n"), 37) << c.what;
        // The table is written in code page 932, so the bytes must be decoded before the Japanese
        // headings can be compared.
        const QStringList lines = quarn::platform::fromCp932(bytes).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("粒度分布"))) << c.what;
        EXPECT_EQ(lines[1], QStringLiteral("粒径(mm)") + c.separator + QStringLiteral("通過百分率(%)")) << c.what;
        EXPECT_TRUE(lines[19].startsWith(QStringLiteral("各種データ"))) << c.what;
        EXPECT_TRUE(lines[20].startsWith(QStringLiteral("石分(%)"))) << c.what;
    }
    // Cancelled: nothing written, nothing said.
    pelorum::test::messages().clear();
    pelorum::test::messages().scriptFileCancel();
    EXPECT_FALSE(dialog->mfSaveClick());
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

// Deleting changes the selected curve while the sheet still shows the deleted one's ticks. The
// test gives the curves different numbers of sources, so that storing those ticks into the newly
// selected curve would be noticed.
TEST_F(CompositeCurveTest, DeletingSelectsTheNextOrTheNewLastAndNeverStoresIntoIt)
{
    AddTwoRows();
    auto dialog = Open();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    ASSERT_EQ(diagram_->GetCompositeCurveCount(), 3);
    EXPECT_EQ(dialog->CurveList->item(1)->text(), QStringLiteral("合成粒径加積曲線"));
    // Curve 0 mixes both rows, curve 1 only the second.
    dialog->CurveList->setCurrentRow(0);
    Tick(*dialog, 1);
    Tick(*dialog, 2);
    dialog->CurveList->setCurrentRow(1);
    Tick(*dialog, 2);
    // The pointer is followed while curve 1 is in the diagram. The id is kept as well because the
    // curve's index later changes from 1 to 0.
    graph_::TCompositeCurveData* second = diagram_->GetCompositeCurve(1);
    ASSERT_EQ(second->GetSourceCount(), 1);
    const int32_t secondId = second->GetId();

    // The last of three: the new last is selected.
    dialog->CurveList->setCurrentRow(2);
    // The answer is queued before the click, since the confirmation is asked and answered while
    // the click is being handled.
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    QTest::mouseClick(dialog->EraseButton, Qt::LeftButton);
    ASSERT_EQ(diagram_->GetCompositeCurveCount(), 2);
    // Index 2 has gone and two curves remain, so the selection falls back to 1, the new last
    // index.
    EXPECT_EQ(dialog->GetSelectedIndex(), 1);
    EXPECT_EQ(dialog->CurveList->currentRow(), 1);
    // The deleted curve had nothing ticked. Storing its sheet here would have left this curve with
    // 0 sources.
    EXPECT_EQ(second->GetSourceCount(), 1);

    // The first: the next takes its place and keeps its own sources, not the
    // deleted one's still on the sheet.
    dialog->CurveList->setCurrentRow(0);
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    QTest::mouseClick(dialog->EraseButton, Qt::LeftButton);
    ASSERT_EQ(diagram_->GetCompositeCurveCount(), 1);
    EXPECT_EQ(diagram_->GetCompositeCurve(0)->GetId(), secondId);
    // The deleted curve had two sources, so a count of 2 would mean that its ticks had been stored
    // here.
    EXPECT_EQ(diagram_->GetCompositeCurve(0)->GetSourceCount(), 1);
    bool ticked = true;
    // The variable starts as true, so the false expected below must come from the sheet. T-1 in
    // row 1 was a source of the deleted curve but is none of this one.
    ASSERT_TRUE(dialog->Sheet->GetCheckBoxState(0, 1, ticked));
    EXPECT_FALSE(ticked);

    // No keeps it; the only one deleted disables the group.
    pelorum::test::messages().scriptAnswer(Answer::No);
    // With No the click must leave both the curve and the selection usable, as the same curve is
    // deleted by the next click.
    QTest::mouseClick(dialog->EraseButton, Qt::LeftButton);
    EXPECT_EQ(diagram_->GetCompositeCurveCount(), 1);
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    QTest::mouseClick(dialog->EraseButton, Qt::LeftButton);
    EXPECT_EQ(diagram_->GetCompositeCurveCount(), 0);
    EXPECT_FALSE(dialog->CurveDataGroup->isEnabled());
    // One text for each of the four clicks on the erase button, the refused one included, since
    // the recorder is not cleared during this test.
    EXPECT_EQ(pelorum::test::messages().texts(),
              (QStringList{QStringLiteral("合成粒径加積曲線を削除します"), QStringLiteral("合成粒径加積曲線を削除します"),
                           QStringLiteral("合成粒径加積曲線を削除します"),
                           QStringLiteral("合成粒径加積曲線を削除します")}));
}

// Covers what the caller of the dialog sees: a refusal without data, the result for each way of
// closing, and a document left unmodified when the dialog is merely looked at.
TEST_F(CompositeCurveTest, RunResultAndTheModifiedMark)
{
    // No particle-size row: the message and no dialog.
    quarn::platform::ScriptedModalRunner runner;
    // The runner takes the place of the modal loop, so a dialog opened against expectation is
    // recorded in shown() and does not block the test.
    runner.install();
    EXPECT_FALSE(RunCompositeCurveDialog(nullptr, diagram_));
    EXPECT_EQ(pelorum::test::messages().messages(), QStringList{QStringLiteral("粒度試験データがないため、合成粒径加積曲線を作成できません")});
    EXPECT_TRUE(runner.shown().isEmpty());

    // The rows are added after the refusal has been checked; from here on the dialog can open.
    AddTwoRows();
    auto curve = std::make_shared<graph_::TCompositeCurveData>();
    curve->composite_curve_title = QStringLiteral("既存");
    diagram_->AddCompositeCurve(curve);
    // The diagram shares this curve through the shared_ptr, so sources set after it was added
    // still reach the stored curve. The ticked box checked in the script below depends on that.
    curve->SetSources({Test()->GetData(0)->GetId()}, {1});
    // Cleared once, before both cases. Neither run may set it, so the second case also shows that
    // the first left nothing behind.
    document()->SetModified(false);
    struct Case {
        const char* what;
        bool closeButton;
        // The close button makes the call return true and the close box false, although neither
        // run changes anything. A caller cannot read the result as "something was changed".
        bool result;
    };
    const Case cases[] = {{"閉じる", true, true}, {"close box", false, false}};
    for (const Case& c : cases) {
        // The script is called with the open dialog in place of a user, and its return value
        // serves as the result of the modal run. Capturing c by reference is enough because the
        // run ends within this iteration.
        runner.script([&c](QDialog& dialog) {
            auto* composite = dynamic_cast<TCompositeCurveDialog*>(&dialog);
            // If another dialog should come up, it is rejected at once so that the run ends and
            // the checks below fail without hanging.
            if (!composite)
                return int(QDialog::Rejected);
            // Opening shows the stored curve without storing anything.
            EXPECT_EQ(composite->CurveNameEdit->text(), QStringLiteral("既存")) << c.what;
            bool ticked = false;
            // The flag starts as false, so the tick must have been read from the sheet and not
            // left over from the initial value.
            EXPECT_TRUE(composite->Sheet->GetCheckBoxState(0, 1, ticked) && ticked) << c.what;
            if (c.closeButton)
                QTest::mouseClick(composite->CloseButton, Qt::LeftButton);
            else
                composite->close();
            return dialog.result();
        });
        EXPECT_EQ(RunCompositeCurveDialog(nullptr, diagram_), c.result) << c.what;
        EXPECT_FALSE(document()->IsModified()) << c.what;
    }
    EXPECT_EQ(runner.unscripted(), 0);
}

} // namespace
} // namespace diagramtest

#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Grainsizeadditioncurvedlg.h"
#include "windows/diagram/Selexportsheetdatadlg.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>

namespace diagramtest {
namespace {

// Builds on CompositeCurveTest and adds the diagram's own window, opened on one stored curve that
// mixes both rows 1 to 1. GoogleTest does not run the base fixture's tests again for a derived
// one.
class CompositeSheetTest : public CompositeCurveTest {
protected:
    void SetUp() override
    {
        // The base comes first because it makes the diagram_ that the following steps fill and
        // show.
        CompositeCurveTest::SetUp();
        // The installation must precede the opening of the window, whose export item is enabled by
        // an installed chooser.
        graph_::InstallDiagramWindows();
        runner_.install();
        AddTwoRows();
        auto curve = std::make_shared<graph_::TCompositeCurveData>();
        curve->composite_curve_title = QStringLiteral("混合1");
        diagram_->AddCompositeCurve(curve);
        curve->SetSources({Test()->GetData(0)->GetId(), Test()->GetData(1)->GetId()}, {1, 1});
        ASSERT_TRUE(ShowGrainSizeAdditionCurveWindow(&owner_, diagram_));
        window_ = TGrainSizeAdditionCurveDialog::Instance();
        ASSERT_NE(window_, nullptr);
        window_->resize(1000, 520);
        window_->show();
        (void)QTest::qWaitForWindowExposed(window_);
        window_->FormActivate();
        // Reset as the last step, so tests see just the changes they make themselves.
        document()->SetModified(false);
    }
    void TearDown() override
    {
        // The window works on diagram_, so it goes before the base fixture is torn down. If it has
        // already been destroyed the QPointer is null, and deleting null does nothing.
        delete window_.data();
        // No event loop runs here, so objects waiting in deleteLater() are destroyed by sending
        // their events explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompositeCurveTest::TearDown();
    }
    // Returns the window's current figure, asked for anew on each call and not kept across
    // refills.
    graph_::TGrainSizeAdditionCurveObject* Figure() const
    {
        return dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(window_->GetCurrentObject());
    }
    QWidget owner_;
    QPointer<TGrainSizeAdditionCurveDialog> window_;
    // A member, so it is still alive when CompositeCurveTest::TearDown() takes it out of the hook.
    quarn::platform::ScriptedModalRunner runner_;
};

TEST_F(CompositeSheetTest, RowsFollowTheCurvesAndEachChangeIsStoredAndDrawn)
{
    TAdvStringGrid* sheet = window_->CompositeSheet;
    // One heading row and one row for the single curve.
    ASSERT_EQ(sheet->RowCount(), 2);
    EXPECT_EQ(sheet->Cells(1, 1), QStringLiteral("混合1"));
    EXPECT_EQ(sheet->Cells(2, 1), QStringLiteral("実線"));
    EXPECT_EQ(sheet->Cells(4, 1), QStringLiteral("0.35"));
    // Colours keep red in the lowest byte, so 255 is pure red.
    EXPECT_EQ(sheet->Colors(3, 1), 255);
    bool shown = true;
    ASSERT_TRUE(sheet->GetCheckBoxState(0, 1, shown));
    EXPECT_FALSE(shown);
    ASSERT_EQ(Figure()->GetCompositeRefCount(), 1) << "the new curve's reference is made";
    // The reference holds how this figure draws the curve. It is read directly below to see that
    // edits in the sheet are stored and not merely displayed.
    graph_::TCompositeCurveRefData* ref = window_->CompositeRefOfRow(1);
    ASSERT_NE(ref, nullptr);
    EXPECT_FALSE(document()->IsModified()) << "filling the sheet is no change";

    // Shown by the box: stored, drawn once, the document changed.
    int draws = window_->GetDrawCount();
    sheet->setFocus();
    sheet->SetCol(0);
    sheet->SetRow(1);
    QTest::keyClick(sheet, Qt::Key_Space);
    EXPECT_TRUE(ref->IsShown());
    // Exactly one redraw: a second would mean that the same change is handled twice.
    EXPECT_EQ(window_->GetDrawCount() - draws, 1);
    EXPECT_TRUE(document()->IsModified());

    // "破線" from the style drop-down.
    draws = window_->GetDrawCount();
    sheet->FocusCell(2, 1);
    ASSERT_TRUE(sheet->ShowInplaceEdit());
    auto* combo = qobject_cast<QComboBox*>(sheet->InplaceEditor());
    ASSERT_NE(combo, nullptr);
    // The drop-down must open on the stored style, solid at index 1, for one press of Down to
    // arrive at dashed.
    ASSERT_EQ(combo->currentIndex(), 1);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    // Closing the editor ends the edit before the stored style is read.
    sheet->HideInplaceEdit();
    EXPECT_EQ(ref->pen.Style, quarn::TPenSet::StyleDash);
    // A lower bound only, because the keys in the drop-down may cause more than one redraw.
    EXPECT_GE(window_->GetDrawCount() - draws, 1);
}

// The cases build on one another: a cancelled choice leaves 255, an accepted one stores the new
// colour, and accepting that colour again must not mark the document.
TEST_F(CompositeSheetTest, DoubleClickOnTheColourCellOpensTheColourDialog)
{
    TAdvStringGrid* sheet = window_->CompositeSheet;
    graph_::TCompositeCurveRefData* ref = window_->CompositeRefOfRow(1);
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->pen.Color, 255);
    struct Case {
        const char* what;
        bool accept;
        int32_t color;
        bool changes;
    };
    const Case cases[] = {
        {"cancelled", false, 255, false},
        {"chosen", true, 0x332211, true},
        {"the same again", true, 0x332211, false},
    };
    for (const Case& c : cases) {
        document()->SetModified(false);
        runner_.script([&c](QDialog& dialog) {
            auto* colors = dynamic_cast<QColorDialog*>(&dialog);
            if (!colors)
                return int(QDialog::Rejected);
            // QColor(0x11, 0x22, 0x33) is stored as 0x332211, with red in the lowest byte. It is
            // set in the cancelled case too, so that cancelling has something to discard.
            colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
            return int(c.accept ? QDialog::Accepted : QDialog::Rejected);
        });
        const QRect cell = sheet->CellRect(3, 1);
        // CellRect() is given in the sheet's coordinates, while mouse events go to the viewport
        // inside it. Without the mapping the click could land beside the cell.
        QTest::mouseDClick(sheet->viewport(), Qt::LeftButton, {}, sheet->viewport()->mapFrom(sheet, cell.center()));
        sheet->HideInplaceEdit();
        EXPECT_EQ(ref->pen.Color, c.color) << c.what;
        EXPECT_EQ(sheet->Colors(3, 1), c.color) << c.what;
        EXPECT_EQ(document()->IsModified(), c.changes) << c.what;
    }
    EXPECT_EQ(runner_.unscripted(), 0);
}

// Changes the curves through the dialog twice, once opened from the menu and once from the button,
// and checks that the sheet rows and the figure's references follow.
TEST_F(CompositeSheetTest, CurvesAddedOrDeletedInTheDialogReachTheSheetAndTheFigure)
{
    // A second curve added, then the first deleted, in one run closed by
    // its close box: the window refills all the same.
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    runner_.script([](QDialog& dialog) {
        auto* composite = dynamic_cast<TCompositeCurveDialog*>(&dialog);
        if (!composite)
            return int(QDialog::Rejected);
        QTest::mouseClick(composite->AddButton, Qt::LeftButton);
        // Selects the old curve, so that the erase button removes "混合1" and the added one stays.
        composite->CurveList->setCurrentRow(0);
        QTest::mouseClick(composite->EraseButton, Qt::LeftButton);
        composite->close();
        return dialog.result();
    });
    // The whole modal run, script included, takes place inside trigger(), so the window has to be
    // up to date when it returns.
    window_->mcCompositeCurveEdit->trigger();
    // One curve before and one after, so the count alone would not show a missed refill. The
    // default title and the id compared below do.
    ASSERT_EQ(diagram_->GetCompositeCurveCount(), 1);
    TAdvStringGrid* sheet = window_->CompositeSheet;
    ASSERT_EQ(sheet->RowCount(), 2);
    EXPECT_EQ(sheet->Cells(1, 1), QStringLiteral("合成粒径加積曲線"));
    ASSERT_EQ(Figure()->GetCompositeRefCount(), 1);
    EXPECT_EQ(Figure()->GetCompositeRef(0)->src_id.GetId(), diagram_->GetCompositeCurve(0)->GetId());
    EXPECT_TRUE(document()->IsModified());

    // The last one deleted: one empty, disabled row and no reference.
    pelorum::test::messages().scriptAnswer(Answer::Yes);
    runner_.script([](QDialog& dialog) {
        auto* composite = dynamic_cast<TCompositeCurveDialog*>(&dialog);
        if (composite) {
            QTest::mouseClick(composite->EraseButton, Qt::LeftButton);
            QTest::mouseClick(composite->CloseButton, Qt::LeftButton);
        }
        return dialog.result();
    });
    QTest::mouseClick(window_->CompositeCurveEditButton, Qt::LeftButton);
    EXPECT_EQ(diagram_->GetCompositeCurveCount(), 0);
    // The row count stays at 2 with no curve left, so it cannot tell whether the sheet holds one.
    // The empty cell and the disabled state do.
    EXPECT_EQ(sheet->RowCount(), 2);
    EXPECT_TRUE(sheet->Cells(1, 1).isEmpty());
    EXPECT_FALSE(sheet->isEnabled());
    EXPECT_EQ(Figure()->GetCompositeRefCount(), 0);
    EXPECT_EQ(runner_.unscripted(), 0);
}

} // namespace
} // namespace diagramtest

namespace diagramtest {
namespace {

// Calls the export directly with each kind of choice and compares the file's layout and its first
// point with the curve.
TEST_F(CompositeSheetTest, CompositeExportWritesTheTakenReferencesPoints)
{
    // A second curve, not shown; the first shown.
    auto hidden = std::make_shared<graph_::TCompositeCurveData>();
    hidden->composite_curve_title = QStringLiteral("混合2");
    diagram_->AddCompositeCurve(hidden);
    hidden->SetSources({Test()->GetData(1)->GetId()}, {1});
    // Activating the window again makes the reference for the curve added behind its back, hence
    // two below.
    window_->FormActivate();
    ASSERT_EQ(Figure()->GetCompositeRefCount(), 2);
    Figure()->GetCompositeRef(0)->SetShown(true);
    graph_::TCompositeCurveData* shown = diagram_->GetCompositeCurve(0);
    {
        QFile plain(tempPath(QStringLiteral("plain.txt")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* what;
        // 0 takes the shown references, 1 takes them all, and 2 takes them all and writes one more
        // line, 32 against 31.
        int kind;
        QString file;
        bool saved;
        int lines;
        // One label cell and two cells for each curve taken: 1 + 2 = 3 for the shown one, 1 + 2 ×
        // 2 = 5 for both.
        int cells;  // of the heading row
    };
    const Case cases[] = {
        {"shown only", 0, QStringLiteral("shown.csv"), true, 31, 3},
        {"all", 1, QStringLiteral("all.txt"), true, 31, 5},
        {"all with selection", 2, QStringLiteral("sel.CSV"), true, 32, 5},
        {"unwritable", 1, QStringLiteral("plain.txt/x.csv"), false, 0, 0},
    };
    for (const Case& c : cases) {
        pelorum::test::messages().clear();
        const QString path = tempPath(c.file);
        EXPECT_EQ(window_->ExportCompositeCurves(path, c.kind), c.saved) << c.what;
        if (!c.saved) {
            EXPECT_EQ(pelorum::test::messages().messages(), QStringList{QStringLiteral("保存に失敗しました")})
                << c.what;
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.what;
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.count("\r\n"), c.lines) << c.what;
        // Kind 1 is the case read back from a .txt file, which is tab-separated; the other two
        // files are comma-separated.
        const QString separator = c.kind == 1 ? QStringLiteral("\t") : QStringLiteral(",");
        const QStringList lines = quarn::platform::fromCp932(bytes).split(QStringLiteral("\r\n"));
        const QStringList head = lines[0].split(separator);
        EXPECT_EQ(head.size(), c.cells) << c.what;
        EXPECT_EQ(head[0], QStringLiteral("試料番号")) << c.what;
        EXPECT_EQ(head[1], QStringLiteral("混合1")) << c.what;
        EXPECT_EQ(lines[1].split(separator).mid(1, 2),
                  (QStringList{QStringLiteral("粒径(mm)"), QStringLiteral("通過百分率(%)")}))
            << c.what;
        // The first point, the finest, from row 2 down.
        const QStringList first = lines[2].split(separator);
        // Points run from the finest size up here, the reverse of the dialog's result sheet. The
        // size must be written with enough digits to read back as the same number.
        EXPECT_EQ(first[1].toDouble(), shown->GetParticle(0).size.GetValue()) << c.what;
        EXPECT_EQ(first[2], quarn::FormatFloatDecimals(shown->GetParticle(0).percent.GetValue(), 1, false))
            << c.what;
    }
}

// Follows the path of a user: menu item, choice of kind, file name, file. The answers are queued
// first because trigger() does not return until the export has ended.
TEST_F(CompositeSheetTest, CompositeExportRunsFromTheMenuThroughTheExportChoice)
{
    Figure()->GetCompositeRef(0)->SetShown(true);
    ASSERT_TRUE(window_->mfExportComposite->isEnabled()) << "the installed chooser enables the item";
    auto choose = [this](int kind, bool ok) {
        // Values are captured, since this script runs later, when choose() has already returned.
        runner_.script([kind, ok](QDialog& dialog) {
            auto* select = dynamic_cast<TSelExportSheetDataDialog*>(&dialog);
            if (!select)
                return int(QDialog::Rejected);
            // The order matches the kind numbers, so kind serves directly as the index.
            QRadioButton* radios[] = {select->SelectedRadio, select->AllRadio, select->AllWithSelectionRadio};
            // A radio button reacts on its indicator and text, not over its full width, so the
            // click goes near the left edge at half height and not into the middle.
            QTest::mouseClick(radios[kind], Qt::LeftButton, Qt::NoModifier, QPoint(6, radios[kind]->height() / 2));
            QTest::mouseClick(ok ? select->OkButton : select->CancelButton, Qt::LeftButton);
            return select->result();
        });
    };
    struct Case {
        const char* what;
        const char* file;
        int kind;
        bool ok;
        int lines;  // 0: no file
    };
    // One curve also gives 31 lines, as two did in the direct test: further curves add columns,
    // not lines.
    const Case cases[] = {
        {"all", "menu.csv", 1, true, 31},
        {"all with selection", "menu-sel.txt", 2, true, 32},
        {"choice cancelled", "cancelled.csv", 0, false, 0},
    };
    for (const Case& c : cases) {
        const QString path = tempPath(QString::fromLatin1(c.file));
        pelorum::test::messages().scriptFile(path);
        choose(c.kind, c.ok);
        window_->mfExportComposite->trigger();
        // The cancelled case has a file name queued as well, so a missing file shows that
        // cancelling the choice prevented the write.
        EXPECT_EQ(QFile::exists(path), c.lines > 0) << c.what;
        if (c.lines == 0)
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.what;
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.count("\r\n"), c.lines) << c.what;
        EXPECT_TRUE(quarn::platform::fromCp932(bytes).startsWith(QStringLiteral("試料番号"))) << c.what;
    }
    EXPECT_EQ(runner_.unscripted(), 0);
    EXPECT_FALSE(document()->IsModified()) << "an export changes nothing";
}

} // namespace
} // namespace diagramtest
