// The map part of the road on a delivered BORING folder, as a user goes it
// in the windows: take the folder in, open the soil-property map for B.No.2
// on an A4 portrait printer (1:200), change a water level from 4.70 to 4.80
// in 孔内水位の編集, close, save, reopen and find it again; the same with
// キャンセル leaves every archive entry as it was.
//
// The map is made by "定義済み図の追加" (土性図), which opens its window and
// asks for the first sheet's site; after a reopen it is opened from the
// diagram list.

#include "diagram/Diagramtestsupport.h"

#include "app/Appinstall.h"
#include "app/Buttongroup.h"
#include "app/Pelorummainfrm.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calcinstall.h"
#include "common/Savedentries.h"
#include "diagram/Soilpropertymapdata.h"
#include "document/Projectsitemanager.h"
#include "draw/printing/Quarnprinterhelper.h"
#include "grid/Advstringgrid.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Adddefinedgraphdlg.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Siteselectdlg.h"
#include "windows/diagram/Soilpropertymapdlg.h"
#include "windows/diagram/Soilpropertymapwaterleveldlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace diagramtest {
namespace {

using quarn::platform::ScriptedModalRunner;

// Entry names mapped to their bytes. The map is sorted by name, so the key lists of two archives
// can be compared directly.
QMap<QString, QByteArray> ArchiveEntries(const QString& path)
{
    return QMap<QString, QByteArray>(testsupport::SavedEntries(path));
}

// Types as a user would, key by key, and ends the entry with Return. The ASSERTs leave this helper
// alone, not the calling test; the cell then stays untouched and the caller's own checks have to
// notice it.
void TypeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    QWidget* form = grid->window();
    if (!form->isVisible()) {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    // QApplication::focusWidget is null while no window of the program is active, so the keys
    // could not be steered to the cell editor without this.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    grid->setFocus();
    grid->FocusCell(col, row);
    // Asked again for every key, because the receiver changes on the way. For "4.80" the "4" goes
    // to the grid; once that has opened the editor, ".80" goes to the focused editor.
    auto target = [grid]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return grid->EditMode() && focus ? focus : grid;
    };
    for (const QChar ch : text)
        QTest::keyClicks(target(), QString(ch));
    QTest::keyClick(target(), Qt::Key_Return);
    // Closes an editor that Return may have left open, so the text is in the cell before the
    // caller reads it or presses a button.
    grid->HideInplaceEdit();
}

// Runs the program's main form on a fresh document, with modal dialogs answered by scripts and the
// printer writing a PDF in the test's folder.
class MapRoadTest : public DiagramTest {
protected:
    void SetUp() override
    {
        // The document gets its calculation registry only when the kinds
        // are installed before it is made.
        calc::InstallCalcFramework();
        RenewDefaultDocument();
        document()->Clear();
        takein::InstallTakeIn();
        graph_::InstallDiagramWindows();
        app::InstallAppDialogs();
        runner_.install();
        // This is the program's shared printer, not a copy. Setting it to A4 portrait before the
        // map opens makes the sheet match the paper, which the test of the first drawing relies on
        // when it expects no message.
        QPrinter& printer = quarn::printer::Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(tempPath(QStringLiteral("print.pdf")));
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                          QPageLayout::Millimeter));
        form_ = std::make_unique<TPelorumMainForm>();
        form_->SetStartUpOnShow(false);
        form_->SetCommandLineArguments({});
    }
    void TearDown() override
    {
        // The map window goes first, then its deferred delete is delivered, and the main form
        // follows, so no map window outlives the form it was opened from.
        if (TSoilPropertyMapDialog* window = TSoilPropertyMapDialog::Instance())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form_.reset();
        quarn::platform::setModalRunner(nullptr);
        quarn::platform::ClearDiagramWindows();
        DiagramTest::TearDown();
    }
    // Gives the map's index in the document's diagram list, which is also its button's index in
    // GraphList. The list is refreshed first so that the button exists; -1 means there is no map.
    int MapButton()
    {
        graph_::TDoBasicGraph* map = graphs()->FindOrAddGraphOfKind(5);
        form_->RefreshGraphList();
        return map ? graphs()->IndexOf(map) : -1;
    }
    // "定義済み図の追加": 土性図 chosen and 作成 pressed, then B.No.2 in the
    // site choice of the map window that opens.
    void AddMapForBNo2()
    {
        // Two scripts are queued in the order in which the dialogs come up: the list of defined
        // diagrams, then the site choice. A dialog of another class is rejected, so an unexpected
        // one ends the step instead of blocking it.
        runner_.script([](QDialog& form) {
            auto* add = dynamic_cast<TAddDefinedGraphDialog*>(&form);
            if (!add)
                return int(QDialog::Rejected);
            form.show();
            (void)QTest::qWaitForWindowExposed(&form);
            bool offered = false;
            for (QRadioButton* item : add->Items) {
                if (item->text() == QStringLiteral("土性図")) {
                    offered = true;
                    QTest::mouseClick(item, Qt::LeftButton);
                }
            }
            // EXPECT and not ASSERT: ASSERT returns without a value, which a lambda returning int
            // does not allow.
            EXPECT_TRUE(offered) << "土性図 is not offered";
            QTest::mouseClick(add->CreateButton, Qt::LeftButton);
            // The dialog's own result is handed back, so the program sees what the button really
            // did and not an outcome made up by the script.
            return add->result();
        });
        runner_.script([](QDialog& form) {
            auto* select = dynamic_cast<TSiteSelectDialog*>(&form);
            if (!select)
                return int(QDialog::Rejected);
            const int at = select->SiteCombo->findText(QStringLiteral("B.No.2"));
            EXPECT_GE(at, 0);
            select->SiteCombo->setCurrentIndex(at);
            QTest::mouseClick(select->OkButton, Qt::LeftButton);
            return select->result();
        });
        ASSERT_TRUE(form_->AddDefinedGraphButton->isEnabled());
        // The click returns after both dialogs have been answered, so the caller can look for the
        // new map straight away.
        QTest::mouseClick(form_->AddDefinedGraphButton, Qt::LeftButton);
    }
    // The row of the level at the depth in the water-level grid; -1 for none.
    static int RowOf(TAdvStringGrid* grid, const QString& depth)
    {
        // Row 0 holds the headings. The cells are compared as shown, with two decimals, so "4.70"
        // is found and "4.7" would not be.
        for (int r = 1; r < grid->RowCount(); ++r) {
            if (grid->Cells(2, r) == depth)
                return r;
        }
        return -1;
    }
    // Opens 孔内水位の編集 from the window's button and types into the depth
    // of the 4.70 level, then presses 設定 or キャンセル.
    void EditLevel(TSoilPropertyMapDialog* window, const QString& typed, bool confirm)
    {
        bool found = false;
        // The script captures locals by reference, which holds because it runs inside the click
        // below, before this method returns. If no dialog comes up, found stays false and the last
        // check fails.
        runner_.script([&](QDialog& form) {
            auto* dialog = dynamic_cast<TSoilPropertyMapWaterLevelDialog*>(&form);
            if (!dialog)
                return int(QDialog::Rejected);
            const int row = RowOf(dialog->Sheet, QStringLiteral("4.70"));
            found = row > 0;
            if (found)
                TypeIntoCell(dialog->Sheet, 2, row, typed);
            // Pressed even when the level was not found, since the dialog has to close for the
            // click on the window's button to return.
            QTest::mouseClick(confirm ? dialog->OkButton : dialog->CancelButton, Qt::LeftButton);
            return dialog->result();
        });
        QTest::mouseClick(window->WaterLevelSetupButton, Qt::LeftButton);
        EXPECT_TRUE(found) << "no level at 4.70";
    }
    // Raw depths count 100000 to the metre, so 4.70 is 470000 and 4.80 is 480000. Comparing
    // integers avoids any rounding of a double.
    static bool HasLevel(graph_::TSoilPropertyMapObject* figure, int32_t raw)
    {
        for (int i = 0; i < figure->GetWaterLevelCount(); ++i) {
            if (figure->GetWaterLevel(i).WaterLevel.GetRawValue() == raw)
                return true;
        }
        return false;
    }

    ScriptedModalRunner runner_;
    std::unique_ptr<TPelorumMainForm> form_;
};

TEST_F(MapRoadTest, WaterLevelOfBNo2SurvivesActivationSaveAndReopen)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210451704803/BORING.XML");
    if (!QFile::exists(index))
        GTEST_SKIP() << "the boring folder 18000210451704803 is not in shared/realdata";
    pelorum::test::messages().scriptFile(index);
    QTest::mouseClick(form_->UptakeFromBoringFolderButton, Qt::LeftButton);
    ASSERT_GT(GetCurrentProjectSiteManager()->GetSiteCount(), 0)
        << pelorum::test::messages().texts().join("|").toStdString();

    pelorum::test::messages().clear();
    // The take-in has changed the document. With the mark cleared, a set mark further down can
    // come only from adding the map.
    document()->SetModified(false);
    AddMapForBNo2();
    ASSERT_EQ(graphs()->GetCount(), 1);
    EXPECT_EQ(graphs()->GetGraph(0)->GetGraphType(), 5);
    EXPECT_EQ(form_->GraphList->Count(), 1);
    EXPECT_TRUE(document()->IsModified());
    TSoilPropertyMapDialog* window = TSoilPropertyMapDialog::Instance();
    ASSERT_NE(window, nullptr);
    graph_::TSoilPropertyMapObject* figure = window->CurrentFigure();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(window->GraphTabs->tabText(0), QStringLiteral("図1"));
    EXPECT_EQ(figure->GetGraph()->scale.GetValue(), 200);
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty()) << "A4 sheet on A4 paper: nothing to tell";
    ASSERT_TRUE(HasLevel(figure, 470000));

    // 4.70 -> 4.80: stored, drawn again, kept by the activation.
    document()->SetModified(false);
    // The count is compared with "greater than" later: the edit must draw again, but the number of
    // drawings is left open here.
    const int draws = window->GetDrawCount();
    EditLevel(window, QStringLiteral("4.80"), true);
    EXPECT_TRUE(HasLevel(figure, 480000));
    EXPECT_FALSE(HasLevel(figure, 470000));
    EXPECT_GT(window->GetDrawCount(), draws);
    EXPECT_TRUE(document()->IsModified());
    // An activation refreshes the sheet. It must not bring back the 4.70 from the site's data over
    // the edited depth.
    window->FormActivate();
    EXPECT_TRUE(HasLevel(figure, 480000));

    // The window is closed and deleted before the reopen, which replaces the diagrams it shows.
    // From here on window and figure are stale and are fetched anew below.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(SaveAndReopen());
    ASSERT_EQ(TSoilPropertyMapDialog::Instance(), nullptr);
    QTest::mouseClick(form_->GraphList->Button(MapButton()), Qt::LeftButton);
    window = TSoilPropertyMapDialog::Instance();
    ASSERT_NE(window, nullptr);
    figure = window->CurrentFigure();
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(HasLevel(figure, 480000));
    // No modal dialog came up beyond those a script was waiting for.
    EXPECT_EQ(runner_.unscripted(), 0);
}

// Compares two archives of the same opened document, one saved before the cancelled edit and one
// after it. Comparing the entries rather than the files leaves the container's own data, such as
// time stamps, out of it.
TEST_F(MapRoadTest, CancelledWaterLevelEditLeavesTheArchiveAsItWas)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000210451704803/BORING.XML");
    if (!QFile::exists(index))
        GTEST_SKIP() << "the boring folder 18000210451704803 is not in shared/realdata";
    pelorum::test::messages().scriptFile(index);
    QTest::mouseClick(form_->UptakeFromBoringFolderButton, Qt::LeftButton);
    ASSERT_GT(GetCurrentProjectSiteManager()->GetSiteCount(), 0);
    AddMapForBNo2();
    ASSERT_NE(TSoilPropertyMapDialog::Instance(), nullptr);
    TSoilPropertyMapDialog::Instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(SaveAndReopen());
    // Ids of derived items are issued afresh by an open: the reference is
    // the opened document saved untouched.
    const QString first = tempPath(QStringLiteral("first.gxr"));
    ASSERT_TRUE(document()->SaveToFile(first));
    const QMap<QString, QByteArray> before = ArchiveEntries(first);
    ASSERT_FALSE(before.isEmpty());
    // Shows that opening and saving leave no mark, so the same check after the cancel speaks of
    // the edit alone.
    ASSERT_FALSE(document()->IsModified());

    QTest::mouseClick(form_->GraphList->Button(MapButton()), Qt::LeftButton);
    TSoilPropertyMapDialog* window = TSoilPropertyMapDialog::Instance();
    ASSERT_NE(window, nullptr);
    const int draws = window->GetDrawCount();
    EditLevel(window, QStringLiteral("4.80"), false);
    // Unlike the confirmed edit, a cancel may not cause a single drawing.
    EXPECT_EQ(window->GetDrawCount(), draws);
    EXPECT_FALSE(document()->IsModified());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString again = tempPath(QStringLiteral("again.gxr"));
    ASSERT_TRUE(document()->SaveToFile(again));
    const QMap<QString, QByteArray> after = ArchiveEntries(again);
    // Equal key lists catch an entry that was added or lost; the loop then compares the contents.
    // The bytes are compared inside EXPECT_TRUE so that a failure prints the entry's name and not
    // its whole data.
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString();
    EXPECT_EQ(runner_.unscripted(), 0);
}

} // namespace
} // namespace diagramtest
