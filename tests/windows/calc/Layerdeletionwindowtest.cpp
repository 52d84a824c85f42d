// Deleting a layer that a delivered boring and the representative N value
// sheet use, in the layer dialog as the user does it, with the sheet's
// window closed or open: the sheet keeps no row without a layer, the other
// layer keeps its values, and so does the project after a save and a
// reopen.

#include "../../calc/Nvaluetestsupport.h"

#include "app/takein/Takeininstall.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "grid/Advstringgrid.h"
#include "organize/Spt.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "strata/dialogs/Layerdlg.h"
#include "values/Depthrecord.h"
#include "windows/calc/Calcwindowsinstall.h"
#include "windows/calc/Representivenvaluedlg.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using calc::TRepresentiveNValueCalcData;
using calc::TRepresentiveNValueCalcObject;

// The same names fetch the layers, match the dialog's cells and identify the sheet's rows, so all
// comparisons are by whole text.
const QString kSand = QStringLiteral("上部砂層");
const QString kClay = QStringLiteral("粘土層");

// The test builds a two-layer project, deletes one layer through the real dialog and compares the
// sheet's rows before the deletion, after it and after a reopen. RowLayers and ClayRow read the
// rows anew on each call, so no row pointer is carried across a deletion.
class LayerDeletionWindowTest : public calctest::NValueTest {
protected:
    void SetUp() override
    {
        NValueTest::SetUp();
        calc::InstallCalcWindows();
    }
    void TearDown() override
    {
        // The window is closed before the base fixture takes down the sheet it shows.
        CloseWindow();
        quarn::platform::setModalRunner({});
        NValueTest::TearDown();
        calc::InstallCalcWindows();
    }
    // It does nothing harmful when no window is open, so both the start of a pass and TearDown can
    // call it. The posted deletions are flushed at once because no event loop runs here.
    static void CloseWindow()
    {
        if (TRepresentiveNValueDialog* w = TRepresentiveNValueDialog::Instance())
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The layer names of the data set's rows, "(なし)" for a row without one.
    static QStringList RowLayers(TRepresentiveNValueCalcObject* object)
    {
        QStringList names;
        for (int i = 0; i < object->GetDataCount(); ++i) {
            auto* row = dynamic_cast<TRepresentiveNValueCalcData*>(object->GetData(i));
            // A row of another type counts as one without a name, so it too shows up as "(なし)" and
            // breaks the comparison with the expected list.
            const QString name = row ? row->GetLayerName() : QString();
            names << (name.isEmpty() ? QStringLiteral("(なし)") : name);
        }
        return names;
    }
    // Returns null when no row carries the clay's name, which is why callers assert on it before
    // reading counts. The row stays the data set's property.
    TRepresentiveNValueCalcData* ClayRow(TRepresentiveNValueCalcObject* object) const
    {
        for (int i = 0; i < object->GetDataCount(); ++i) {
            auto* row = dynamic_cast<TRepresentiveNValueCalcData*>(object->GetData(i));
            if (row && row->GetLayerName() == kClay)
                return row;
        }
        return nullptr;
    }
    // The layer dialog: the row of the layer chosen with the mouse, "層の削除"
    // answered with Yes, then "設定". The question is kept.
    bool DeleteInTheDialog(const QString& name, QString& question)
    {
        quarn::platform::ScriptedModalRunner runner;
        // The script captures the name and the question by reference; it runs inside
        // TLayerDialog::Run below, while both are alive.
        runner.script([&](QDialog& dialog) {
            auto& d = static_cast<TLayerDialog&>(dialog);
            int line = -1;
            // The search starts below the header rows, and -1 stands for a layer that is not
            // listed.
            for (int r = d.Sheet->FixedRows(); r < d.Sheet->RowCount(); ++r)
                if (d.Sheet->Cells(1, r) == name)
                    line = r;
            EXPECT_GE(line, 0) << name.toStdString();
            // The focused row is the one the delete button acts on.
            d.Sheet->FocusCell(1, line);
            // Old messages are dropped first so that the last text is this deletion's question.
            // The answer has to be queued before the click, since the question is asked during it.
            messages().clear();
            messages().scriptAnswer(quarn::platform::Answer::Yes);
            QTest::mouseClick(d.DeleteButton, Qt::LeftButton);
            // last() must not be called on an empty list. If no question was asked the text stays
            // empty, and the caller's startsWith check fails.
            question = messages().texts().isEmpty() ? QString() : messages().texts().last();
            QTest::mouseClick(d.ApplyButton, Qt::LeftButton);
            return d.result();
        });
        runner.install();
        const bool applied = TLayerDialog::Run(nullptr);
        // The runner is a local object, so it is taken out of service before it is destroyed at
        // the end of the method.
        quarn::platform::setModalRunner({});
        EXPECT_EQ(runner.unscripted(), 0);
        return applied;
    }
};

// Each pass clears the project and imports the boring again, because the deletion has used up the
// first one. The closed-window pass runs first and does not depend on the platform's window
// handling.
TEST_F(LayerDeletionWindowTest, ADeletedLayerLeavesNoRowWithTheSheetClosedOrOpen)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    for (const bool windowOpen : {false, true}) {
        SCOPED_TRACE(windowOpen ? "window open" : "window closed");
        CloseWindow();
        document()->Clear();
        ASSERT_TRUE(document()->ImportBoringFolder(
            realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML")));
        ASSERT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
        // The import gives 31 tests. The clay gets 25 of them below, so 6 lie outside it.
        ASSERT_EQ(Spt()->GetTestDataCount(), 31);
        TSite* boring = document()->GetProjectSiteManager()->GetSite(0);
        TLayer* sand = Layer(kSand);
        TLayer* clay = Layer(kClay);
        // Each entry pairs a layer's id with the depth of its bottom, from the top down: the sand
        // reaches 9.60, and the clay goes from there to 45.00.
        quarn::TDepthIntObject upper;
        upper.Value = sand->GetId();
        upper.Depth = quarn::TDepth(QStringLiteral("9.60"));
        quarn::TDepthIntObject lower;
        lower.Value = clay->GetId();
        lower.Depth = quarn::TDepth(QStringLiteral("45.00"));
        ASSERT_TRUE(boring->SetLayerDepths({upper, lower}));
        TRepresentiveNValueCalcObject* object = AddDataSet();
        ASSERT_NE(object, nullptr);
        // Both rows must be there beforehand, or the sand's absence later would prove nothing.
        ASSERT_EQ(RowLayers(object), (QStringList{kSand, kClay}));
        ASSERT_NE(ClayRow(object), nullptr);
        ASSERT_EQ(ClayRow(object)->GetCount(), 25);
        // The result is kept as text and compared twice more, after the deletion and after the
        // reopen.
        const QString clayResult = ClayRow(object)->GetResultText();
        EXPECT_EQ(clayResult, QStringLiteral("21"));

        TRepresentiveNValueDialog* w = nullptr;
        if (windowOpen) {
            ASSERT_TRUE(calc::ShowCalcDialog(nullptr, NSheet()));
            w = TRepresentiveNValueDialog::Instance();
            ASSERT_NE(w, nullptr);
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            // The first line is the sand's, the one that has to disappear from the open window.
            EXPECT_EQ(w->SummarySheet->Cells(1, w->SummarySheet->FixedRows()), kSand);
        }

        QString question;
        ASSERT_TRUE(DeleteInTheDialog(kSand, question));
        // Only the start and the end of the question are fixed, so its middle may be worded
        // freely.
        EXPECT_TRUE(question.startsWith(kSand + QStringLiteral("を削除します"))) << question.toStdString();
        EXPECT_TRUE(question.endsWith(QStringLiteral("計算シートからはこの層の行がなくなります")))
            << question.toStdString();

        // What the question said: the sheet has no row of the layer, and
        // none without a layer.
        EXPECT_EQ(RowLayers(object), QStringList{kClay});
        // The data set object is still the one from before the deletion, but its clay row is
        // looked up again.
        ASSERT_NE(ClayRow(object), nullptr);
        // Still 25: the sand's tests have not slipped into the clay's row.
        EXPECT_EQ(ClayRow(object)->GetCount(), 25);
        EXPECT_EQ(ClayRow(object)->GetResultText(), clayResult);
        if (windowOpen) {
            // The window follows when the user comes back to it (an active
            // window redraws on its activation, not on notices): one summary
            // line, the clay's, with its count.
            QWidget other;
            other.show();
            other.activateWindow();
            // Redrawing hangs on the activation, so the check means something only if the window
            // has really lost it first. Skipping leaves the whole test at this point, the save and
            // reopen of the open-window pass included.
            if (!QTest::qWaitForWindowActive(&other) || w->isActiveWindow())
                GTEST_SKIP() << "the platform does not move the activation to another window";
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            TAdvStringGrid* g = w->SummarySheet;
            // One line beyond the header rows means a single layer; a leftover sand line would
            // make it two.
            EXPECT_EQ(g->RowCount(), g->FixedRows() + 1);
            EXPECT_EQ(g->Cells(1, g->FixedRows()), kClay);
            EXPECT_EQ(g->Cells(3, g->FixedRows()), QStringLiteral("25"));
            // The window has to be gone before Clear() below discards the sheet it shows.
            CloseWindow();
        }

        // Each pass writes a file of its own, so the second cannot read what the first one saved.
        const QString path = tempPath(windowOpen ? QStringLiteral("open.gxr") : QStringLiteral("closed.gxr"));
        ASSERT_TRUE(document()->SaveToFile(path));
        document()->Clear();
        ASSERT_TRUE(document()->Open(path));
        EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
        // The pointers taken before Clear() are not used from here on; the sheet and its data set
        // are fetched again from the reopened project.
        auto* sheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(calcs()->FindByKind(1));
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetObjectCount(), 1);
        TRepresentiveNValueCalcObject* read = sheet->GetNValueObject(0);
        EXPECT_EQ(RowLayers(read), QStringList{kClay});
        ASSERT_NE(ClayRow(read), nullptr);
        EXPECT_EQ(ClayRow(read)->GetCount(), 25);
        // The N values are counted apart from the row's tests, and both must come back as 25.
        EXPECT_EQ(ClayRow(read)->GetNValueCount(), 25);
        EXPECT_EQ(ClayRow(read)->GetResultText(), clayResult);
    }
}

} // namespace
