// The soil-property map window: one window in the program, a site asked
// for every new sheet, sheets named 図n and kept in tab order, the printer's
// paper switched with at most one message per window and paper, the
// water-level and overburden-stress dialogs, and a site removed under the
// window.

#include "diagram/Diagramtestsupport.h"

#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "diagram/Soilpropertymapdata.h"
#include "document/Groupmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "draw/printing/Quarnprinterhelper.h"
#include "grid/Advstringgrid.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Diagramsetupdlg.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Siteselectdlg.h"
#include "windows/diagram/Soilpropertymapdlg.h"
#include "windows/diagram/Soilpropertymapoverburdenstresssetupdlg.h"
#include "windows/diagram/Soilpropertymapwaterleveldlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace diagramtest {
namespace {

using quarn::platform::ScriptedModalRunner;

// A printer whose paper the test sets; it takes only the papers it offers.
struct FakePrinter {
    // Sizes are in hundredths of a millimetre: 21000 by 29700 is A4 portrait, 210 by 297 mm.
    int32_t width = 21000;
    int32_t height = 29700;
    // When false, a request for A3 is recorded but the size stays as it was, like a driver that
    // ignores a paper it does not have.
    bool offersA3 = true;
    // The requests in order, paper number and then P or L: "8P" asks for A3 portrait, "9P" for A4
    // portrait.
    QStringList sets;
};

// Fixture whose map window reads and sets paper on printer_ instead of a real printer. Tests put
// sheets into the document with AddSheet, queue answers with ChooseSite or runner_, and then call
// Open; the answers have to be queued first because opening may ask at once.
class MapWindowTest : public DiagramTest {
protected:
    void SetUp() override
    {
        // The document gets its calculation registry only when the kinds
        // are installed before it is made.
        calc::InstallCalcFramework();
        RenewDefaultDocument();
        document()->Clear();
        graph_::InstallDiagramWindows();
        runner_.install();
        // PaperAccess is shared by the whole program, so the former pair of functions is kept here
        // and put back in TearDown.
        saved_ = TSoilPropertyMapDialog::PaperAccess();
        // The first function reports the paper, the second asks for another one. Both capture the
        // fixture, so they must not stay installed after it is gone.
        TSoilPropertyMapDialog::PaperAccess() = {[this](int32_t& w, int32_t& h) {
                                                     w = printer_.width;
                                                     h = printer_.height;
                                                 },
                                                 [this](int32_t number, bool portrait) {
                                                     // Recorded before it is known whether the printer
                                                     // takes the paper, so refused requests can be
                                                     // counted too.
                                                     printer_.sets << QStringLiteral("%1%2").arg(number).arg(
                                                         portrait ? "P" : "L");
                                                     if (number == 8 && printer_.offersA3) {
                                                         printer_.width = 29700;
                                                         printer_.height = 42000;
                                                     } else if (number == 9) {
                                                         printer_.width = 21000;
                                                         printer_.height = 29700;
                                                     }
                                                 }};
    }
    void TearDown() override
    {
        // The window must be closed and deleted while the fake paper access is still in place;
        // afterwards the saved access returns and the hooks are cleared.
        if (TSoilPropertyMapDialog* window = TSoilPropertyMapDialog::Instance())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TSoilPropertyMapDialog::PaperAccess() = saved_;
        quarn::platform::setModalRunner(nullptr);
        quarn::platform::ClearDiagramWindows();
        DiagramTest::TearDown();
    }
    TSite* AddBoring(const QString& name)
    {
        TSite* site = AddSite(name);
        site->SetType(ecSiteType::boring);
        return site;
    }
    // Finds the document's one map or makes it, so repeated calls give the same object until the
    // document is cleared or replaced.
    graph_::TSoilPropertyMap* Map()
    {
        return dynamic_cast<graph_::TSoilPropertyMap*>(graphs()->FindOrAddGraphOfKind(5));
    }
    graph_::TSoilPropertyMapObject* Sheet(int index)
    {
        return dynamic_cast<graph_::TSoilPropertyMapObject*>(Map()->GetObject(index));
    }
    // Puts a sheet into the map without the window or the site dialog. The map keeps the shared
    // object; the plain pointer returned is valid for as long as the sheet stays in the map.
    graph_::TSoilPropertyMapObject* AddSheet(TSite* site, const QString& tab)
    {
        auto figure = std::make_shared<graph_::TSoilPropertyMapObject>(Map());
        Map()->AddObject(figure);
        figure->SetSiteId(site->GetId());
        figure->sheet_tab = tab;
        figure->name = tab;
        return figure.get();
    }
    // Chooses the site at index in the site dialog, or cancels it (-1).
    void ChooseSite(int index)
    {
        // The index is captured by value, because the script runs later, during Open or a menu
        // command, when this method has long returned.
        runner_.script([index](QDialog& dialog) {
            auto* select = dynamic_cast<TSiteSelectDialog*>(&dialog);
            if (!select)
                return int(QDialog::Rejected);
            if (index < 0) {
                QTest::mouseClick(select->CancelButton, Qt::LeftButton);
            } else {
                select->SiteCombo->setCurrentIndex(index);
                QTest::mouseClick(select->OkButton, Qt::LeftButton);
            }
            return select->result();
        });
    }
    // Opens the window by way of the registered hook, with the kind and the map's position in the
    // list. Null means the hook reported that no window was shown, for instance after a cancelled
    // site choice.
    TSoilPropertyMapDialog* Open()
    {
        if (!quarn::platform::ShowDiagramWindow(nullptr, 5, graphs()->IndexOf(Map())))
            return nullptr;
        return TSoilPropertyMapDialog::Instance();
    }
    // Includes the trailing "+" tab, so a map with one sheet gives two entries.
    QStringList Tabs(TSoilPropertyMapDialog* window) const
    {
        QStringList tabs;
        for (int i = 0; i < window->GraphTabs->count(); ++i)
            tabs << window->GraphTabs->tabText(i);
        return tabs;
    }
    QStringList Messages() const { return pelorum::test::messages().texts(); }

    ScriptedModalRunner runner_;
    FakePrinter printer_;
    TSoilPropertyMapDialog::TPaperAccess saved_;
};

TEST_F(MapWindowTest, OneWindowWhoseFirstSheetAsksForASite)
{
    AddBoring(QStringLiteral("B-1"));
    TSite* b2 = AddBoring(QStringLiteral("B-2"));
    ASSERT_NE(Map(), nullptr);

    // A cancelled first choice: no window, no sheet, nothing asked later.
    ChooseSite(-1);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(Map()->GetObjectCount(), 0);

    // Index 1 is the second site, B-2. Taking the second shows that the choice is really used and
    // not just the first site.
    ChooseSite(1);
    TSoilPropertyMapDialog* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("土性図"));
    ASSERT_EQ(Map()->GetObjectCount(), 1);
    EXPECT_EQ(Sheet(0)->GetSiteId(), b2->GetId());
    EXPECT_EQ(Sheet(0)->sheet_tab.GetValue(), QStringLiteral("図1"));
    EXPECT_EQ(Tabs(window), (QStringList{"図1", "+(図の追加)"}));
    EXPECT_GT(window->GetDrawCount(), 0);
    EXPECT_FALSE(window->GetPreview().isNull());
    EXPECT_TRUE(window->NamePanel->isHidden());
    EXPECT_TRUE(window->SheetPanel->isHidden());

    // Shown again, for whatever diagram: the same window, bound as it was.
    graph_::TSoilPropertyMap other;
    // This map belongs to no document. The call still reports success, yet the window that is
    // already open must not be bound to it.
    EXPECT_TRUE(ShowSoilPropertyMapWindow(nullptr, &other));
    EXPECT_EQ(TSoilPropertyMapDialog::Instance(), window);
    EXPECT_EQ(window->GetDiagram(), Map());
    EXPECT_EQ(runner_.unscripted(), 0);

    // Closed, a new window next time, asking nothing for the kept sheet.
    window->close();
    EXPECT_EQ(TSoilPropertyMapDialog::Instance(), nullptr);
    // No deferred deletes were sent since the close, so the old window still occupies its address
    // and comparing the two pointers means something.
    TSoilPropertyMapDialog* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, window);
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(MapWindowTest, SheetsAreNumberedAndKeepTheirTabOrder)
{
    TSite* a = AddBoring(QStringLiteral("A"));
    TSite* b = AddBoring(QStringLiteral("B"));
    AddSheet(a, QStringLiteral("図1"));
    AddSheet(b, QStringLiteral("図3"));
    TSoilPropertyMapDialog* window = Open();
    // Both sheets already have their sites, so opening asks nothing and no script is queued.
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GraphTabs->currentIndex(), 0);

    // 図の追加 on the first tab puts the sheet second, named by the free 2.
    ChooseSite(1);
    window->meAddGraph->trigger();
    // Inserting at position 1 moves 図3 from index 1 to 2. The order of the sheets in the map has
    // to follow the tabs, which is why Sheet(1) is looked at below.
    ASSERT_EQ(Map()->GetObjectCount(), 3);
    EXPECT_EQ(Tabs(window), (QStringList{"図1", "図2", "図3", "+(図の追加)"}));
    EXPECT_EQ(Sheet(1)->sheet_tab.GetValue(), QStringLiteral("図2"));
    EXPECT_EQ(Sheet(1)->GetSiteId(), b->GetId());
    EXPECT_EQ(window->CurrentFigure(), Sheet(1));
    EXPECT_TRUE(document()->IsModified());

    // No to "図を追加します": the former tab, no drawing.
    const int draws = window->GetDrawCount();
    pelorum::test::messages().clear();
    // The answer must be queued before the click, as the question is put and answered while the
    // click is handled. Tab 3 is the "+" tab behind the three sheets.
    pelorum::test::messages().scriptAnswer(quarn::platform::Answer::No);
    QTest::mouseClick(window->GraphTabs, Qt::LeftButton, {}, window->GraphTabs->tabRect(3).center());
    EXPECT_EQ(Messages(), QStringList{"図を追加します"});
    EXPECT_EQ(window->GraphTabs->currentIndex(), 1);
    EXPECT_EQ(window->GetDrawCount(), draws);

    // Deleting the last sheet selects the one before it.
    QTest::mouseClick(window->GraphTabs, Qt::LeftButton, {}, window->GraphTabs->tabRect(2).center());
    // The command deletes the current sheet, so the click above on tab 2 decides that 図3 is the
    // one to go.
    pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
    window->meDeleteGraph->trigger();
    EXPECT_EQ(Tabs(window), (QStringList{"図1", "図2", "+(図の追加)"}));
    EXPECT_EQ(window->GraphTabs->currentIndex(), 1);
    EXPECT_EQ(window->CurrentFigure(), Sheet(1));

    // Deleting every sheet asks for a site for a new first one; cancelled,
    // the diagram stays without sheets and nothing is current.
    pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
    // This deletes 図2, leaving 図1. The next round deletes that one too, which needs two answers:
    // Yes to the deletion and a cancelled site choice.
    window->meDeleteGraph->trigger();
    pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
    ChooseSite(-1);
    window->meDeleteGraph->trigger();
    EXPECT_EQ(Map()->GetObjectCount(), 0);
    EXPECT_EQ(window->CurrentFigure(), nullptr);
    EXPECT_EQ(Tabs(window), QStringList{"+(図の追加)"});
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(MapWindowTest, PaperIsSwitchedWithOneMessagePerWindowAndPaper)
{
    TSite* a = AddBoring(QStringLiteral("A"));
    // One printer and one sheet size, with what the window should say, what it should ask of the
    // printer and how high the page should become.
    struct Case {
        const char* what;
        bool a3;
        int32_t width, height;
        bool offersA3;
        QStringList messages;
        QStringList sets;
        int32_t pageHeight; // the sheet's height as laid out
    };
    // The paper is judged by its width: 29000 still counts as A4, 29700 as A3. In the first case
    // an A3 sheet meets 21000, so the window tells, sends "8P", the fake turns to 29700 by 42000
    // and the page is 42000 high. Where the paper fits, the page takes the printer's height, as
    // with 21000 for A4 landscape. Where it is refused or cannot be read, the sheet's own height
    // is used.
    const Case cases[] = {
        {"A3 sheet, A4 portrait printer", true, 21000, 29700, true, {"用紙をA3縦に変更します"}, {"8P"}, 42000},
        {"A4 sheet, A3 printer", false, 29700, 42000, true, {"用紙をA4縦に変更します"}, {"9P"}, 29700},
        {"A3 sheet, A4 landscape passes as A3", true, 29700, 21000, true, {}, {}, 21000},
        {"A4 sheet at exactly 290 mm", false, 29000, 41000, true, {}, {}, 41000},
        {"A3 sheet, printer without A3: own page",
         true,
         21000,
         29700,
         false,
         {"用紙をA3縦に変更します"},
         {"8P"},
         42000},
        {"no readable paper: own page, no message", true, 0, 0, true, {}, {}, 42000},
        {"A4 sheet, no readable paper", false, 0, 0, true, {}, {}, 29700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph_::TSoilPropertyMapObject* sheet = AddSheet(a, QStringLiteral("図1"));
        sheet->GetGraph()->paper_size_a3 = c.a3;
        // Set before Open, because opening draws and the paper is looked at then.
        printer_ = FakePrinter{c.width, c.height, c.offersA3, {}};
        pelorum::test::messages().clear();
        TSoilPropertyMapDialog* window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Messages(), c.messages);
        // A printer without the paper is asked again at later drawings,
        // silently; always for the same paper.
        QStringList sets = printer_.sets;
        // Repeated requests for one paper shrink to one entry, while a second kind of paper would
        // remain and fail the comparison. An expected empty list still means that nothing was
        // asked at all.
        sets.removeDuplicates();
        EXPECT_EQ(sets, c.sets);
        EXPECT_EQ(sheet->GetGraph()->size.y, c.pageHeight);
        // Later drawings, activations and explicit ones, tell nothing more.
        window->FormActivate();
        window->Redraw();
        window->FormActivate();
        EXPECT_EQ(Messages(), c.messages);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Leaves the map empty for the next case, after the old window is gone, so each window
        // opens with exactly one sheet.
        Map()->DeleteObject(0);
    }
}

TEST_F(MapWindowTest, AnActivationNeverTellsOfThePaper)
{
    TSite* a = AddBoring(QStringLiteral("A"));
    graph_::TSoilPropertyMapObject* sheet = AddSheet(a, QStringLiteral("図1"));
    // Opened with the default A4 paper, which fits the A4 sheet, so this window has not yet used
    // up its one message.
    TSoilPropertyMapDialog* window = Open();
    ASSERT_NE(window, nullptr);
    // The printer turned to A3 while the window was in the background: the
    // activation lays the A4 sheet out on its own page and keeps quiet.
    printer_ = FakePrinter{29700, 42000, true, {}};
    pelorum::test::messages().clear();
    window->FormActivate();
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(printer_.sets.isEmpty());
    // The height is that of A4 and not the 42000 the printer now reports, so the sheet did not
    // take over the wrong paper.
    EXPECT_EQ(sheet->GetGraph()->size.y, 29700);
    // The next drawing the user asks for tells once and switches.
    window->Redraw();
    window->Redraw();
    // Two drawings, one message and one request: after "9P" the fake printer is back at 21000 by
    // 29700, and the second drawing finds the paper fitting.
    EXPECT_EQ(Messages(), QStringList{"用紙をA4縦に変更します"});
    EXPECT_EQ(printer_.sets, QStringList{"9P"});
}

TEST_F(MapWindowTest, ARemovedSiteTakesItsSheetsAndTheTabsFollow)
{
    TSite* a = AddBoring(QStringLiteral("A"));
    TSite* b = AddBoring(QStringLiteral("B"));
    AddSheet(a, QStringLiteral("図1"));
    graph_::TSoilPropertyMapObject* kept = AddSheet(b, QStringLiteral("図2"));
    AddSheet(a, QStringLiteral("図3"));
    TSoilPropertyMapDialog* window = Open();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->GraphTabs, Qt::LeftButton, {}, window->GraphTabs->tabRect(2).center());
    // The third tab belongs to site A, so the removal below takes away the current sheet along
    // with the first one.
    ASSERT_EQ(window->GraphTabs->currentIndex(), 2);

    GetCurrentProjectSiteManager()->DeleteSite(a->GetId());
    // The tabs are brought up to date in the event loop, so pending events are run before they are
    // read.
    QCoreApplication::processEvents();
    ASSERT_EQ(Map()->GetObjectCount(), 1);
    // The sheet that is left keeps its name 図2; removing others does not number it anew.
    EXPECT_EQ(Tabs(window), (QStringList{"図2", "+(図の追加)"}));
    EXPECT_EQ(window->CurrentFigure(), kept);
    window->FormActivate();
    EXPECT_EQ(window->CurrentFigure(), kept);

    // The last site gone: only the "+" tab, nothing current, nothing asked.
    GetCurrentProjectSiteManager()->DeleteSite(b->GetId());
    QCoreApplication::processEvents();
    EXPECT_EQ(Tabs(window), QStringList{"+(図の追加)"});
    EXPECT_EQ(window->CurrentFigure(), nullptr);
    // An activation with no sheets must not ask for a site. No script is queued, so a dialog would
    // be counted as unscripted.
    window->FormActivate();
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(MapWindowTest, OutputPrintsOnePageAndSavesPictureAndDxf)
{
    TSite* a = AddBoring(QStringLiteral("A"));
    AddSheet(a, QStringLiteral("図1"));
    TSoilPropertyMapDialog* window = Open();
    ASSERT_NE(window, nullptr);
    document()->SetModified(false);
    const QString pdf = tempPath(QStringLiteral("map.pdf"));
    // Queues the answer for one print dialog, so it is called again before the second print. The
    // references it captures belong to the test body, which outlives both prints.
    auto scriptPrint = [&] {
        runner_.script([&](QDialog& dialog) {
            auto* print = dynamic_cast<QPrintDialog*>(&dialog);
            if (!print)
                return int(QDialog::Rejected);
            // The window prints on the program's printer.
            EXPECT_EQ(print->printer(), &quarn::printer::Printer());
            // Accepting without showing the dialog is enough, because the output format and file
            // are set on the printer that the window then prints with.
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
    };
    // Asks pdfinfo for the page count. Where the tool is not installed a fixed one-page text is
    // returned, so the page checks pass and just the file's existence is tested.
    auto pages = [&]() -> QByteArray {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            return "Pages:           1";
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.waitForFinished(30000));
        return info.readAllStandardOutput();
    };
    scriptPrint();
    window->mfPrint->trigger();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(pages().contains("Pages:           1"));

    const QString png = tempPath(QStringLiteral("map.png"));
    pelorum::test::messages().scriptFile(png);
    // The same command writes both formats; the two saves differ in the suffix of the chosen file,
    // png here and dxf below.
    window->mfSave->trigger();
    QImage picture(png);
    EXPECT_FALSE(picture.isNull());
    // A DXF save leaves the metafile drawn: the print after it has the sheet.
    const QString dxf = tempPath(QStringLiteral("map.dxf"));
    pelorum::test::messages().scriptFile(dxf);
    window->mfSave->trigger();
    EXPECT_GT(QFileInfo(dxf).size(), 0);
    // Back on the metafile with the sheet in it (the sheet sets its own
    // ratio, its scale, at every layout).
    EXPECT_EQ(window->GetDrawIF()->GetDeviceKind(), 2);
    ASSERT_NE(window->GetDrawIF()->GetMetafile(), nullptr);
    // More than ten records show that the sheet itself is in the metafile and not merely an empty
    // page.
    EXPECT_GT(window->GetDrawIF()->GetMetafile()->Records().size(), 10);
    // The system's Python, which the Debian package python3-ezdxf goes with.
    if (QFile::exists(QStringLiteral("/usr/bin/python3"))) {
        // The script ends with 0 when ezdxf is missing or the model space holds an entity, and
        // with 1 when it is empty or the file cannot be read. A process that cannot be started
        // gives a negative code, which fails too.
        const int rc = QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                         {QStringLiteral("-c"),
                                          QStringLiteral("import sys\ntry:\n import ezdxf\nexcept ImportError:\n "
                                                         "sys.exit(0)\nd=ezdxf.readfile(sys.argv[1])\n"
                                                         "sys.exit(0 if len(d.modelspace())>0 else 1)"),
                                          dxf});
        EXPECT_EQ(rc, 0);
    }
    // Without this the page count after the second print could be read from the first print's
    // file.
    QFile::remove(pdf);
    scriptPrint();
    window->mfPrint->trigger();
    EXPECT_TRUE(pages().contains("Pages:           1"));
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
    // The printer's setup prints and draws nothing.
    const int draws = window->GetDrawCount();
    runner_.script([](QDialog&) { return int(QDialog::Accepted); });
    window->mfPrinterSetup->trigger();
    EXPECT_EQ(window->GetDrawCount(), draws);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(MapWindowTest, OpeningActivatingAndSwitchingLeaveTheModifiedMark)
{
    TSite* a = AddBoring(QStringLiteral("A"));
    AddSheet(a, QStringLiteral("図1"));
    AddSheet(a, QStringLiteral("図2"));
    // Adding the sheets changes the document, so the mark is cleared before the steps under test
    // begin.
    document()->SetModified(false);
    TSoilPropertyMapDialog* window = Open();
    ASSERT_NE(window, nullptr);
    window->FormActivate();
    QTest::mouseClick(window->GraphTabs, Qt::LeftButton, {}, window->GraphTabs->tabRect(1).center());
    EXPECT_EQ(window->CurrentFigure(), Sheet(1));
    window->FormActivate();
    EXPECT_FALSE(document()->IsModified());
    // A resize repaints the preview from the last drawing, without drawing.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Taken after the window is on the screen, so drawings caused by showing it are not blamed on
    // the resize.
    const int draws = window->GetDrawCount();
    const QSize before = window->GetPreview().size();
    window->resize(window->width() + 200, window->height() + 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->GetDrawCount(), draws);
    // The preview has a new size although the draw count stood still, so it was scaled from the
    // kept picture.
    EXPECT_NE(window->GetPreview().size(), before);
}

TEST_F(MapWindowTest, OneSettingsItemAndButtonOpenOneSettingsWindow)
{
    TSite* a = AddBoring(QStringLiteral("A"));
    AddSheet(a, QStringLiteral("図1"));
    TSoilPropertyMapDialog* window = Open();
    ASSERT_NE(window, nullptr);
    // Collects the title of the menu for each matching item, so the comparison checks two things
    // at once: there is one such item, and it is in the 設定 menu.
    QStringList setupItems;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->menu())
            for (QAction* item : menu->menu()->actions())
                if (item->text() == QStringLiteral("図の設定(&S)"))
                    setupItems << menu->text();
    EXPECT_EQ(setupItems, QStringList{"設定(&S)"});
    // findChildren searches the whole tree below the window by object name, so a second button in
    // another panel would be found as well.
    const auto buttons = window->findChildren<QAbstractButton*>(QStringLiteral("GraphSetupButton"));
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0], window->GraphSetupButton);
    EXPECT_EQ(window->GraphSetupButton->parentWidget(), window->CommandPanel);
    EXPECT_EQ(window->GraphSetupButton->toolTip(), QStringLiteral("図の設定"));
}

TEST_F(MapWindowTest, TheSettingsWindowStaysOnItsFigureAndGoesWithIt)
{
    struct Case {
        const char* what;
        // What happens to the figures; the settings window is on 図1 (site A).
        std::function<void(TSoilPropertyMapDialog*, TSite* a, TSite* b)> change;
        // Whether the change must close the settings window or leave it open on 図1.
        bool closes;
    };
    // Deleting works on the current tab, so the tab is clicked first and the Yes is queued before
    // the command runs.
    auto deleteTab = [](TSoilPropertyMapDialog* window, int tab) {
        QTest::mouseClick(window->GraphTabs, Qt::LeftButton, {}, window->GraphTabs->tabRect(tab).center());
        pelorum::test::messages().scriptAnswer(quarn::platform::Answer::Yes);
        window->meDeleteGraph->trigger();
    };
    const Case cases[] = {
        {"its figure deleted", [&](TSoilPropertyMapDialog* w, TSite*, TSite*) { deleteTab(w, 0); }, true},
        {"another figure deleted", [&](TSoilPropertyMapDialog* w, TSite*, TSite*) { deleteTab(w, 1); }, false},
        {"its site removed",
         [](TSoilPropertyMapDialog*, TSite* a, TSite*) { GetCurrentProjectSiteManager()->DeleteSite(a->GetId()); },
         true},
        {"another site removed",
         [](TSoilPropertyMapDialog*, TSite*, TSite* b) { GetCurrentProjectSiteManager()->DeleteSite(b->GetId()); },
         false},
        {"the window closed", [](TSoilPropertyMapDialog* w, TSite*, TSite*) { w->mfClose->trigger(); }, true},
    };
    // Numbers the sites, since those of earlier cases stay in the document and the names should
    // not repeat.
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        TSite* a = AddBoring(QStringLiteral("A%1").arg(n));
        TSite* b = AddBoring(QStringLiteral("B%1").arg(n));
        // Cases that delete one sheet leave another behind. The map is emptied while no window is
        // open, so the two new sheets are at indices 0 and 1.
        while (Map()->GetObjectCount() > 0)
            Map()->DeleteObject(0);
        graph_::TSoilPropertyMapObject* first = AddSheet(a, QStringLiteral("図1"));
        AddSheet(b, QStringLiteral("図2"));
        TSoilPropertyMapDialog* window = Open();
        ASSERT_NE(window, nullptr) << c.what;
        // A fixed place makes the position check below meaningful: with the geometry granted as
        // asked, the settings window belongs at x = 120 + 741 = 861, y = 90.
        window->setGeometry(120, 90, 741, 654);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << c.what;

        QTest::mouseClick(window->GraphSetupButton, Qt::LeftButton);
        // The second click must bring the existing settings window to the front; the count of
        // visible ones below stays 1.
        QTest::mouseClick(window->GraphSetupButton, Qt::LeftButton);
        // A QPointer turns null by itself when the dialog is deleted, so it can be asked after the
        // change without touching a dead object.
        QPointer<TDiagramSetupDialog> dialog = FindDiagramSetupDialogOfKind(5);
        ASSERT_FALSE(dialog.isNull()) << c.what;
        int shown = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* open = dynamic_cast<TSoilPropertyMapSetupDialog*>(widget);
            shown += open && !open->IsClosed() && open->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(shown, 1) << c.what;
        EXPECT_EQ(dialog->GetOwningWindow(), window) << c.what;
        EXPECT_EQ(dialog->GetFigure(), first) << c.what;
        const QRect frame = window->geometry();
        // Written as left plus width because QRect::right() is one less, left + width - 1.
        EXPECT_EQ(dialog->pos(), QPoint(frame.left() + frame.width(), frame.top())) << c.what;
        EXPECT_FALSE(window->ResizeShape->isVisible()) << c.what;

        c.change(window, a, b);
        QCoreApplication::processEvents();
        if (c.closes) {
            // The dialog may already be deleted or just be closed and waiting for its deferred
            // delete; both count as closed.
            EXPECT_TRUE(dialog.isNull() || dialog->IsClosed()) << c.what;
            EXPECT_EQ(FindDiagramSetupDialogOfKind(5), nullptr) << c.what;
        } else {
            ASSERT_FALSE(dialog.isNull()) << c.what;
            EXPECT_FALSE(dialog->IsClosed()) << c.what;
            EXPECT_EQ(dialog->GetFigure(), first) << c.what;
            // 図設定 on another tab fronts the same window, still on 図1.
            QTest::mouseClick(window->GraphSetupButton, Qt::LeftButton);
            EXPECT_EQ(FindDiagramSetupDialogOfKind(5), dialog.data()) << c.what;
            EXPECT_EQ(dialog->GetFigure(), first) << c.what;
        }
        // In the last case the window is gone already and there is nothing to close. In the others
        // its closing must also take along a settings window that was still open.
        if (TSoilPropertyMapDialog* open = TSoilPropertyMapDialog::Instance())
            open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << c.what;
    }
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(MapWindowTest, NewOpenAndTakeOverCloseTheWindow)
{
    TSite* a = AddBoring(QStringLiteral("A"));
    AddSheet(a, QStringLiteral("図1"));
    // The file is the common starting point: it holds one sheet with a site, so every opening
    // below shows a window without asking.
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    struct Case {
        const char* what;
        std::function<bool()> change;
    };
    // Three ways in which the document under the window is replaced or emptied. The last returns
    // true itself because RenewDefaultDocument gives no result to pass on.
    const Case cases[] = {
        {"File > New", [this] { return document()->Clear(); }},
        {"File > Open", [this] { return document()->Open(ProjectPath()); }},
        {"a take-in's copy taken over",
         [] {
             RenewDefaultDocument();
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left an empty document, so the saved one is loaded again
        // before the window is opened.
        ASSERT_TRUE(document()->Open(ProjectPath()));
        QPointer<TSoilPropertyMapDialog> window = Open();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(c.change());
        // The window has to be out of reach as soon as the document changes, even before the
        // deferred delete below destroys it.
        EXPECT_EQ(TSoilPropertyMapDialog::Instance(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

// --- the water-level dialog ---------------------------------------------------------

void TypeIntoCell(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    // The dialogs in the tests below are not always shown by the caller; keys need a visible and
    // active window.
    QWidget* form = grid->window();
    if (!form->isVisible()) {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    grid->setFocus();
    grid->FocusCell(col, row);
    // Looks up the receiver for each key: the grid until a cell editor is open, then the widget
    // that has the focus.
    auto target = [grid]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        return grid->EditMode() && focus ? focus : grid;
    };
    for (const QChar ch : text)
        QTest::keyClicks(target(), QString(ch));
    QTest::keyClick(target(), Qt::Key_Return);
    grid->HideInplaceEdit();
}

// Builds a level with state, state name and remark filled in. The grid has no columns for those
// three, so a test can tell whether storing kept them or wrote a new level over the old one.
quarn::TBoreholeWaterLevel Level(const QString& date, double depth, int32_t code, bool draw = true)
{
    quarn::TBoreholeWaterLevel level;
    level.MeasuredDate = date;
    level.WaterLevel = quarn::TDepth(depth);
    level.KindCode = quarn::TInt(code);
    level.Draw = draw;
    level.DrillingStateCode = 3;
    level.DrillingState = QStringLiteral("作業終了時");
    level.KindRemark = QStringLiteral("備考");
    return level;
}

// Starts from a sheet without water levels, so row r of the grid, counted from 1, is the level r -
// 1 that the test itself added.
class WaterLevelDialogTest : public MapWindowTest {
protected:
    graph_::TSoilPropertyMapObject* figure = nullptr;
    void SetUp() override
    {
        MapWindowTest::SetUp();
        figure = AddSheet(AddBoring(QStringLiteral("A")), QStringLiteral("図1"));
        figure->ClearWaterLevels();
    }
};

TEST_F(WaterLevelDialogTest, TypedCellsAreCheckedAndRewritten)
{
    // The dialog is shown directly and not run modally, so the test can read cells between entries
    // and needs no script.
    TSoilPropertyMapWaterLevelDialog dialog(nullptr);
    dialog.LoadFromFigure(figure);
    dialog.show();
    TAdvStringGrid* sheet = dialog.Sheet;
    // No levels: one empty row, its 表示 box ticked.
    ASSERT_EQ(sheet->RowCount(), 2);
    bool ticked = false;
    EXPECT_TRUE(sheet->GetCheckBoxState(4, 1, ticked));
    EXPECT_TRUE(ticked);
    struct Case {
        int col;
        QString before, typed, after;
    };
    // The cases run on one row in this order, so each "before" is the "after" of the previous
    // entry in that column. Dates are rewritten as yyyy-mm-dd, also from the Japanese era: R2 is
    // 2018 + 2 = 2020. Depths get two decimals, 3.456 becoming 3.46, and text that is neither puts
    // the former value back.
    const Case cases[] = {
        {1, "", "2020/4/1", "2020-04-01"},
        {1, "2020-04-01", "abc", "2020-04-01"},
        {1, "2020-04-01", "R2.5.3", "2020-05-03"},
        {2, "", "3.456", "3.46"},
        {2, "3.46", "abc", "3.46"},
        {2, "3.46", "4", "4.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sheet->Cells(c.col, 1), c.before) << c.typed.toStdString();
        TypeIntoCell(sheet, c.col, 1, c.typed);
        EXPECT_EQ(sheet->Cells(c.col, 1), c.after) << c.typed.toStdString();
    }
}

TEST_F(WaterLevelDialogTest, StoringKeepsWhatTheGridDoesNotShow)
{
    figure->AddWaterLevel(Level(QStringLiteral("2017-05-10"), 4.705, 11));
    figure->AddWaterLevel(Level(QStringLiteral("2017-05-11"), 7.5, 21, false));
    figure->AddWaterLevel(Level(QString(), 9.0, quarn::NoValueInt));
    // A copy and not a reference, because the stores below replace the levels in the figure.
    const std::vector<quarn::TBoreholeWaterLevel> before = figure->water_levels;
    // Loads a fresh dialog from the figure, lets the caller edit it, and returns whether storing
    // changed anything. Each step thus starts from what the previous one stored.
    auto dialogOn = [&](const std::function<void(TSoilPropertyMapWaterLevelDialog&)>& edit) {
        TSoilPropertyMapWaterLevelDialog dialog(nullptr);
        dialog.LoadFromFigure(figure);
        dialog.show();
        edit(dialog);
        return dialog.StoreToFigure(figure);
    };
    // Compares raw values, so that 4.705 and 4.70 differ although the grid shows them alike, and a
    // missing code equals a missing code.
    auto same = [](const quarn::TBoreholeWaterLevel& a, const quarn::TBoreholeWaterLevel& b) {
        return a.MeasuredDate == b.MeasuredDate && a.WaterLevel.GetRawValue() == b.WaterLevel.GetRawValue() &&
               a.KindCode.GetRawValue() == b.KindCode.GetRawValue() && a.Draw == b.Draw &&
               a.DrillingStateCode == b.DrillingStateCode && a.DrillingState == b.DrillingState &&
               a.KindRemark == b.KindRemark;
    };

    // Shown as loaded: 清水位 for 11, 泥水位 for 21, 無水 without a code;
    // confirmed untouched, nothing changes (4.705 is shown 4.70 yet kept).
    EXPECT_FALSE(dialogOn([](TSoilPropertyMapWaterLevelDialog& d) {
        EXPECT_EQ(d.Sheet->Cells(3, 1), QStringLiteral("清水位"));
        EXPECT_EQ(d.Sheet->Cells(3, 2), QStringLiteral("泥水位"));
        EXPECT_EQ(d.Sheet->Cells(3, 3), QStringLiteral("無水"));
        EXPECT_EQ(d.Sheet->Cells(2, 1), QStringLiteral("4.70"));
    }));
    ASSERT_EQ(figure->GetWaterLevelCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(same(figure->GetWaterLevel(i), before[static_cast<size_t>(i)])) << i;

    // Only a date typed: stored, the state, remark, code and depth kept.
    EXPECT_TRUE(dialogOn([](TSoilPropertyMapWaterLevelDialog& d) { TypeIntoCell(d.Sheet, 1, 1, "2017/6/1"); }));
    // The expected level is the original with the new date alone, so a lost state, remark or code
    // makes the comparison fail.
    quarn::TBoreholeWaterLevel expected = before[0];
    expected.MeasuredDate = QStringLiteral("2017-06-01");
    EXPECT_TRUE(same(figure->GetWaterLevel(0), expected));
    EXPECT_TRUE(same(figure->GetWaterLevel(1), before[1]));

    // Another water for 11 writes the plain code of the choice: 無水 99.
    EXPECT_TRUE(dialogOn([](TSoilPropertyMapWaterLevelDialog& d) { d.Sheet->SetComboIndex(3, 1, 0); }));
    // Choice 0 is 無水, stored as 99. The remark is not part of the choice and stays.
    EXPECT_EQ(figure->GetWaterLevel(0).KindCode.GetRawValue(), 99);
    EXPECT_EQ(figure->GetWaterLevel(0).KindRemark, QStringLiteral("備考"));

    // A row emptied by 削除 goes; a row with a date but no depth is dropped;
    // 追加 appends a ticked row whose level is stored new, code 99.
    EXPECT_TRUE(dialogOn([](TSoilPropertyMapWaterLevelDialog& d) {
        // The selection covers columns 1 to 4 of row 2, the level at 7.5. Deleting empties the row
        // without removing it, so the two added rows are 4 and 5. Stored are then row 1, row 3 at
        // 9.0 and row 4 at 1.25, three levels; row 5 has no depth.
        d.Sheet->SetSelection({1, 2, 4, 2});
        QTest::mouseClick(d.DeleteButton, Qt::LeftButton);
        QTest::mouseClick(d.AddButton, Qt::LeftButton);
        TypeIntoCell(d.Sheet, 2, 4, "1.25");
        QTest::mouseClick(d.AddButton, Qt::LeftButton);
        TypeIntoCell(d.Sheet, 1, 5, "2020/1/1");
    }));
    ASSERT_EQ(figure->GetWaterLevelCount(), 3);
    EXPECT_EQ(figure->GetWaterLevel(1).WaterLevel.GetRawValue(), 900000);
    const quarn::TBoreholeWaterLevel& added = figure->GetWaterLevel(2);
    EXPECT_EQ(added.WaterLevel.GetRawValue(), 125000);
    EXPECT_EQ(added.KindCode.GetRawValue(), 99);
    EXPECT_TRUE(added.Draw);
    // A level made in the grid has no drilling state, in contrast to the 3 that Level gives the
    // loaded ones.
    EXPECT_EQ(added.DrillingStateCode, -1);
    EXPECT_TRUE(added.KindRemark.isEmpty());
}

TEST_F(WaterLevelDialogTest, APastedBlockLargerThanTheGridIsClippedAndStoredSafely)
{
    TSoilPropertyMapWaterLevelDialog dialog(nullptr);
    dialog.LoadFromFigure(figure);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QString block;
    // Three lines of six columns, two more than fit to the right of column 1. The first reads
    // 2020/1/1, 0.5, 泥水位, x, y, z.
    for (int r = 0; r < 3; ++r)
        block += QStringLiteral("2020/1/%1\t%2.5\t泥水位\tx\ty\tz\n").arg(r + 1).arg(r);
    // A last line with a date and a depth of 10000 characters each, neither of which can be read
    // as a value.
    block += QString(10000, u'9') + QStringLiteral("\t") + QString(10000, u'a') + QStringLiteral("\n");
    QApplication::clipboard()->setText(block);
    dialog.Sheet->setFocus();
    // The paste starts at the focused cell, so the first line lands in row 1 and its date in
    // column 1.
    dialog.Sheet->FocusCell(1, 1);
    dialog.SheetPopupMenu->actions().at(2)->trigger();
    // The grid may not grow sideways to take the surplus columns.
    EXPECT_EQ(dialog.Sheet->ColCount(), 5);
    EXPECT_TRUE(dialog.StoreToFigure(figure));
    // The first row got the block's first line; what is no depth is dropped.
    ASSERT_GE(figure->GetWaterLevelCount(), 1);
    EXPECT_EQ(figure->GetWaterLevel(0).WaterLevel.GetRawValue(), 50000);
    // 泥水位 chosen anew is stored as the plain code 20. The 21 that is shown under the same name is
    // kept just for levels loaded with it.
    EXPECT_EQ(figure->GetWaterLevel(0).KindCode.GetRawValue(), 20);
    for (int i = 0; i < figure->GetWaterLevelCount(); ++i)
        EXPECT_FALSE(figure->GetWaterLevel(i).WaterLevel.IsNoValue());
}

TEST_F(WaterLevelDialogTest, CancelAndUnchangedLeaveTheWindowAsItWas)
{
    figure->AddWaterLevel(Level(QStringLiteral("2017-05-10"), 4.7, 11));
    TSoilPropertyMapDialog* window = Open();
    ASSERT_NE(window, nullptr);
    document()->SetModified(false);
    const int draws = window->GetDrawCount();
    struct Case {
        const char* what;
        QString typed; // into the depth cell of the first row
        bool confirm;
        int32_t depth;
        bool modified;
        // Drawings this case adds, not the total.
        int redraws;
    };
    // The changing case comes last: the modified mark is not cleared between cases, so an earlier
    // change would spoil the ones after it. An empty text means that nothing is typed before the
    // button is pressed.
    const Case cases[] = {
        {"cancel", "5.5", false, 470000, false, 0},
        {"confirmed unchanged", "", true, 470000, false, 0},
        {"confirmed change", "4.80", true, 480000, true, 1},
    };
    int redrawn = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runner_.script([c](QDialog& form) {
            auto* dialog = dynamic_cast<TSoilPropertyMapWaterLevelDialog*>(&form);
            if (!dialog)
                return int(QDialog::Rejected);
            if (!c.typed.isEmpty())
                TypeIntoCell(dialog->Sheet, 2, 1, c.typed);
            QTest::mouseClick(c.confirm ? dialog->OkButton : dialog->CancelButton, Qt::LeftButton);
            return dialog->result();
        });
        QTest::mouseClick(window->WaterLevelSetupButton, Qt::LeftButton);
        // Adds up over the cases, so the draw count is checked exactly and a drawing too many in
        // one case shows up there.
        redrawn += c.redraws;
        EXPECT_EQ(figure->GetWaterLevel(0).WaterLevel.GetRawValue(), c.depth);
        EXPECT_EQ(document()->IsModified(), c.modified);
        EXPECT_EQ(window->GetDrawCount(), draws + redrawn);
    }
    // The edit survives the activation's refresh.
    window->FormActivate();
    EXPECT_EQ(figure->GetWaterLevel(0).WaterLevel.GetRawValue(), 480000);
    EXPECT_EQ(runner_.unscripted(), 0);
}

// --- the overburden-stress dialog ---------------------------------------------------

class StressDialogTest : public MapWindowTest {
protected:
    // Gives the sheet a site, for which the dialog's buttons make their new rows.
    void SetUp() override
    {
        MapWindowTest::SetUp();
        site = AddBoring(QStringLiteral("A"));
        figure = AddSheet(site, QStringLiteral("図1"));
    }
    // Looks the calculation up without making it, so it is null until the dialog or a test has
    // created one. Kind 101 is the overburden-stress calculation.
    calc::TOverburdenStressCalc* Calc()
    {
        return dynamic_cast<calc::TOverburdenStressCalc*>(GetCurrentCalcManager()->FindByKind(101));
    }
    QStringList Items(QComboBox* combo) const
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    TSite* site = nullptr;
    graph_::TSoilPropertyMapObject* figure = nullptr;
};

TEST_F(StressDialogTest, NewRowsAreMadeForTheSiteAndTheOtherChoiceStays)
{
    // A new row goes into a data set, so there has to be at least one before the button is
    // pressed.
    ASSERT_GT(GetCurrentGroupManager()->GetGroupCount(), 0);
    TSoilPropertyMapOverburdenStressSetupDialog dialog(nullptr);
    dialog.LoadFromFigure(figure);
    // The single empty entry stands for "no row" and is at index 0; rows follow from index 1.
    EXPECT_EQ(Items(dialog.OverburdenStress1Combo), QStringList{""});
    EXPECT_EQ(dialog.OverburdenStress1Combo->currentIndex(), 0);

    QTest::mouseClick(dialog.OverburdenStress2Button, Qt::LeftButton);
    ASSERT_NE(Calc(), nullptr);
    ASSERT_EQ(Items(dialog.OverburdenStress2Combo).size(), 2);
    EXPECT_EQ(dialog.OverburdenStress2Combo->currentIndex(), 1);
    // Remembered as an id and not as an index, because the list is filled again when the next row
    // is made.
    const int32_t second = dialog.GetIdAt(1);
    QTest::mouseClick(dialog.MakeNewOverburdenStress1Button, Qt::LeftButton);
    // The empty entry and two rows: the row made for the second choice is offered to the first one
    // as well. The new row is last and selected.
    ASSERT_EQ(Items(dialog.OverburdenStress1Combo).size(), 3);
    EXPECT_EQ(dialog.OverburdenStress1Combo->currentIndex(), 2);
    EXPECT_EQ(dialog.GetIdAt(dialog.OverburdenStress2Combo->currentIndex()), second);

    // Empty names become the standard ones; the ids are stored.
    QTest::keyClicks(dialog.OverburdenStress1NameEdit, QStringLiteral("  "));
    // The two spaces typed above count as an empty name. True means that something in the figure
    // changed.
    EXPECT_TRUE(dialog.StoreToFigure(figure));
    EXPECT_EQ(figure->overburden_stress1_id.GetId(), dialog.GetIdAt(2));
    EXPECT_EQ(figure->overburden_stress2_id.GetId(), second);
    EXPECT_EQ(figure->overburden_stress1_name.GetValue(), QStringLiteral("有効上載圧"));
    EXPECT_EQ(figure->overburden_stress2_name.GetValue(), QStringLiteral("有効上載圧2"));
    // Loaded again and confirmed untouched: no change.
    TSoilPropertyMapOverburdenStressSetupDialog again(nullptr);
    again.LoadFromFigure(figure);
    // The standard names and ids just stored load back unaltered, so confirming them must not
    // report a change.
    EXPECT_FALSE(again.StoreToFigure(figure));
    EXPECT_TRUE(pelorum::test::messages().texts().isEmpty());
}

TEST_F(StressDialogTest, AnObjectOnlyForAnotherDataSetStillGetsTheRow)
{
    group::TGroup* other = GetCurrentGroupManager()->AddGroup();
    ASSERT_NE(other, nullptr);
    auto* sheet = dynamic_cast<calc::TOverburdenStressCalc*>(GetCurrentCalcManager()->GetOrCreate(101));
    ASSERT_NE(sheet, nullptr);
    // The calculation already has an object, but for the other data set. The dialog must not
    // settle for it, nor give up because one exists.
    auto object = std::make_shared<calc::TOverburdenStressCalcObject>(sheet);
    object->SetGroup(other->GetId());
    sheet->AddObject(object);
    const int32_t firstSet = GetCurrentGroupManager()->GetGroup(0)->GetId();
    // Checks the starting point: without this the row could have gone into an object that was
    // there before.
    ASSERT_EQ(sheet->FindObjectByGroup(firstSet), nullptr);

    TSoilPropertyMapOverburdenStressSetupDialog dialog(nullptr);
    dialog.LoadFromFigure(figure);
    QTest::mouseClick(dialog.MakeNewOverburdenStress1Button, Qt::LeftButton);
    EXPECT_TRUE(pelorum::test::messages().texts().isEmpty());
    auto* made = dynamic_cast<calc::TOverburdenStressCalcObject*>(sheet->FindObjectByGroup(firstSet));
    ASSERT_NE(made, nullptr);
    // One press, one row, and it belongs to the site of the figure's sheet.
    ASSERT_EQ(made->GetDataCount(), 1);
    EXPECT_EQ(made->GetRow(0)->GetSiteId(), site->GetId());
    // The row made is also the one now selected in the first choice.
    EXPECT_EQ(dialog.GetIdAt(dialog.OverburdenStress1Combo->currentIndex()), made->GetRow(0)->GetId());
}

TEST_F(StressDialogTest, AGoneRowSelectsNothingAndTheWindowRedrawsOnAChange)
{
    // An id that no row has, as after the row was deleted elsewhere.
    figure->SetOverburdenStress1Id(123456);
    TSoilPropertyMapDialog* window = Open();
    ASSERT_NE(window, nullptr);
    document()->SetModified(false);
    const int draws = window->GetDrawCount();
    QString heading;
    runner_.script([&](QDialog& form) {
        auto* dialog = dynamic_cast<TSoilPropertyMapOverburdenStressSetupDialog*>(&form);
        if (!dialog)
            return int(QDialog::Rejected);
        // -1 and not 0: the vanished row is not shown as the empty entry.
        EXPECT_EQ(dialog->OverburdenStress1Combo->currentIndex(), -1);
        QTest::keyClicks(dialog->OverburdenStress2NameEdit, QStringLiteral("sv"));
        QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
        return dialog->result();
    });
    QTest::mouseClick(window->OverburdenStressSetupButton, Qt::LeftButton);
    // Storing with nothing selected clears the stale id, although the user changed just the name
    // of the second stress.
    EXPECT_FALSE(figure->overburden_stress1_id.IsSet());
    EXPECT_EQ(figure->overburden_stress2_name.GetValue(), QStringLiteral("sv"));
    EXPECT_TRUE(document()->IsModified());
    // Id and name change together but cause one drawing.
    EXPECT_EQ(window->GetDrawCount(), draws + 1);
    // Cancelled: nothing stored, nothing drawn.
    runner_.script([](QDialog& form) {
        form.reject();
        return int(QDialog::Rejected);
    });
    document()->SetModified(false);
    // Opened from the menu this time and not with the button, so both ways to the dialog are
    // covered.
    window->msOverburdenSetup->trigger();
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(window->GetDrawCount(), draws + 1);
    EXPECT_EQ(runner_.unscripted(), 0);
}

} // namespace
} // namespace diagramtest
