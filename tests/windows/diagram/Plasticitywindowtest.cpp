// The diagram window frame on the plasticity chart's window: opened from the
// diagram registry once per kind, figure tabs named and inserted in order,
// the "+" tab's question, deletion, the preview, picture, DXF and PDF
// output, and a diagram the registry lets go.

#include "diagram/Diagramtestsupport.h"

#include "diagram/Plasticitydiagramdata.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Diagramwindowsinstall.h"
#include "windows/diagram/Plasticitydiagramdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

namespace diagramtest {
namespace {

using quarn::platform::Answer;
using quarn::platform::RecordingMessageService;
using namespace Qt::Literals::StringLiterals;

// The tests work the real window with mouse clicks, key strokes and menu actions, then compare
// what the tab bar shows with what the chart holds. A test calls Chart() for a document with data,
// then Open() for the window. Answers to messages are queued through said(), and modal dialogs are
// played by runner_. Both must be scripted before the click or trigger that needs them, because
// the question comes up inside that call.
class PlasticityWindowTest : public DiagramTest {
protected:
    PlasticityWindowTest()
    {
        // Registration has to come before Open(), which finds the window through its kind; the
        // first test checks that kind 4 is known before any window exists.
        graph_::InstallDiagramWindows();
        runner_.install();
    }
    void TearDown() override
    {
        // The window goes first, while the document and chart it shows still exist; the base
        // TearDown therefore comes last. The modal runner is reset here because runner_ is a
        // member and the installed pointer would outlive it.
        if (TPlasticityDiagramDialog* window = TPlasticityDiagramDialog::Instance())
            delete window;
        quarn::platform::setModalRunner(nullptr);
        quarn::platform::ClearDiagramWindows();
        DiagramTest::TearDown();
    }

    RecordingMessageService& said() { return pelorum::test::messages(); }

    // Builds a chart with exactly two points, liquid limit 43.0 with plasticity index 18.5 and
    // 61.0 with 30.2; the selection test relies on that count. The chart itself starts without a
    // figure, so the first one comes from opening the window. The cast is unchecked and holds only
    // while kind 4 is the plasticity chart.
    graph_::TPlasticityDiagram* Chart()
    {
        TSite* site = AddSite(QStringLiteral("No.1"));
        TSampleId* t1 = AddSample(site, QStringLiteral("T-1"), QStringLiteral("2.00"), QStringLiteral("2.45"));
        TSampleId* t2 = AddSample(site, QStringLiteral("T-2"), QStringLiteral("4.00"), QStringLiteral("4.45"));
        AddRow(QStringLiteral("A1205"), t1,
               {{QStringLiteral("liquid_limit"), QStringLiteral("43.0")},
                {QStringLiteral("plasticity_index"), QStringLiteral("18.5")}});
        AddRow(QStringLiteral("A1205"), t2,
               {{QStringLiteral("liquid_limit"), QStringLiteral("61.0")},
                {QStringLiteral("plasticity_index"), QStringLiteral("30.2")}});
        // Refresh runs once both rows are in and before the chart is requested, so keep further
        // rows above this line.
        GetCurrentTestDataManager()->Refresh();
        return static_cast<graph_::TPlasticityDiagram*>(graphs()->FindOrAddGraphOfKind(4));
    }

    // Opens the chart's window through the model's opener, as the diagram
    // list of the main window does.
    TPlasticityDiagramDialog* Open(graph_::TDoBasicGraph* chart)
    {
        TGraphKindTable kinds;
        kinds.Build();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. A failure therefore comes back as a null window,
        // which callers check with ASSERT_NE.
        EXPECT_TRUE(kinds.ShowDiagramWindow(nullptr, chart));
        TPlasticityDiagramDialog* window = TPlasticityDiagramDialog::Instance();
        if (window) {
            // A fixed size keeps the preview's dimensions independent of the desktop. FormActivate
            // is called directly so that the test need not wait for the window system to deliver
            // an activation.
            window->resize(928, 500);
            window->FormActivate();
        }
        return window;
    }

    // The index counts the "+" tab, which stands last: with one figure it is 1, with four it is 4.
    static void ClickTab(QTabBar* tabs, int index)
    {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    // The result includes the "+" tab, so it is one entry longer than FigureNames() for the same
    // chart.
    static QStringList Tabs(QTabBar* tabs)
    {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    }

    // Reads sheet_tab from the model in object order, independently of the window, so a tab bar
    // that disagrees with the chart shows up as a difference between the two lists.
    static QStringList FigureNames(graph_::TPlasticityDiagram* chart)
    {
        QStringList names;
        for (int i = 0; i < chart->GetObjectCount(); ++i)
            names << chart->GetObject(i)->sheet_tab.GetValue();
        return names;
    }

    quarn::platform::ScriptedModalRunner runner_;
};

TEST_F(PlasticityWindowTest, OneWindowPerKindWithAFirstFigureAndItsPreview)
{
    graph_::TPlasticityDiagram* chart = Chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(quarn::platform::HasDiagramWindow(4));
    TPlasticityDiagramDialog* window = Open(chart);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("塑性図"));
    EXPECT_EQ(FigureNames(chart), QStringList{QStringLiteral("塑性図1")});
    EXPECT_EQ(Tabs(window->GraphTabs), (QStringList{QStringLiteral("塑性図1"), QStringLiteral("+(図の追加)")}));
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(window->GraphNameEdit->text(), QStringLiteral("塑性図1"));
    // The preview keeps the renderer's aspect ratio and is not blank.
    const QImage& preview = window->GetPreview();
    ASSERT_FALSE(preview.isNull());
    const auto* renderer = chart->GetObject(0)->GetGraph();
    // Whole pixels make the ratio inexact: one pixel of width shifts it by 1/height, so at a
    // height of 250 the tolerance of 0.02 allows five pixels.
    EXPECT_NEAR(double(preview.width()) / preview.height(), double(renderer->size.x) / renderer->size.y, 0.02);
    bool inked = false;
    // Samples every second pixel in both directions, a quarter of the image, and both loops stop
    // at the first one that is not white.
    for (int y = 0; y < preview.height() && !inked; y += 2)
        for (int x = 0; x < preview.width() && !inked; x += 2)
            inked = preview.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(inked);
    // Showing again fronts the same window; a second show builds nothing.
    EXPECT_EQ(Open(chart), window);
    EXPECT_EQ(chart->GetObjectCount(), 1);
    // After closing, a new window.
    QPointer<TPlasticityDiagramDialog> old = window;
    window->close();
    // Closing only schedules the deletion, and no event loop runs here, so the deferred delete is
    // delivered by hand. The QPointer then proves the old window is gone; comparing addresses
    // would not, as a new window may get the same one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    TPlasticityDiagramDialog* again = Open(chart);
    ASSERT_NE(again, nullptr);
    // The figure belongs to the chart and not to the window, so the new window shows 塑性図1 again
    // instead of adding a second figure.
    EXPECT_EQ(Tabs(again->GraphTabs), (QStringList{QStringLiteral("塑性図1"), QStringLiteral("+(図の追加)")}));
}

TEST_F(PlasticityWindowTest, PlusTabAsksAndFiguresKeepTheirTabOrder)
{
    graph_::TPlasticityDiagram* chart = Chart();
    TPlasticityDiagramDialog* window = Open(chart);
    ASSERT_NE(window, nullptr);
    QTabBar* tabs = window->GraphTabs;

    // No to "図を追加します": the former tab again, no redraw.
    said().clear();
    said().scriptAnswer(Answer::No);
    const int draws = window->GetDrawCount();
    ClickTab(tabs, 1);
    EXPECT_EQ(said().texts(), QStringList{QStringLiteral("図を追加します")});
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(window->GetDrawCount(), draws);
    EXPECT_EQ(chart->GetObjectCount(), 1);
    // An activation asks nothing.
    window->FormActivate();
    // The recorder has not been cleared since the declined question, so a count of 1 means the
    // activation added none.
    EXPECT_EQ(said().calls().size(), 1u);

    // Yes twice: 塑性図2 and 塑性図3.
    said().scriptAnswer(Answer::Yes);
    ClickTab(tabs, 1);
    said().scriptAnswer(Answer::Yes);
    // The first Yes put 塑性図2 at index 1 and moved the "+" tab to 2, hence the different index for
    // the second click.
    ClickTab(tabs, 2);
    EXPECT_EQ(FigureNames(chart), (QStringList{"塑性図1", "塑性図2", "塑性図3"}));
    EXPECT_EQ(tabs->currentIndex(), 2);

    // Renaming through the name edit follows into the tab and the figure.
    QTest::keyClick(window->GraphNameEdit, Qt::Key_End);
    QTest::keyClicks(window->GraphNameEdit, QStringLiteral("b"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("塑性図3b"));
    EXPECT_EQ(chart->GetObject(2)->name.GetValue(), QStringLiteral("塑性図3b"));

    // "図の追加(&A)" on the second of three inserts the new figure third,
    // named with the free number 3.
    ClickTab(tabs, 1);
    EXPECT_EQ(window->GetCurrentObject(), chart->GetObject(1));
    window->meAddGraph->trigger();
    // The rename freed number 3, because 塑性図3b does not count as 塑性図3. The new figure goes in
    // behind the current index 1, at index 2, and pushes 塑性図3b to index 3.
    EXPECT_EQ(FigureNames(chart), (QStringList{"塑性図1", "塑性図2", "塑性図3", "塑性図3b"}));
    EXPECT_EQ(Tabs(tabs), (QStringList{"塑性図1", "塑性図2", "塑性図3", "塑性図3b", "+(図の追加)"}));
    EXPECT_EQ(tabs->currentIndex(), 2);
    // Declining on the "+" tab goes back to the new figure's tab.
    said().scriptAnswer(Answer::No);
    ClickTab(tabs, 4);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(chart->GetObjectCount(), 4);

    // The order survives save and reopen: the reopened diagram's window
    // shows the same tabs.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(SaveAndReopen());
    // Reopening builds new objects, so the chart is fetched again and the earlier chart, window
    // and tabs pointers must not be used from here on. Index 0 is enough because the document
    // holds a single diagram.
    auto* back = static_cast<graph_::TPlasticityDiagram*>(graphs()->GetGraph(0));
    TPlasticityDiagramDialog* reopened = Open(back);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Tabs(reopened->GraphTabs), (QStringList{"塑性図1", "塑性図2", "塑性図3", "塑性図3b", "+(図の追加)"}));
    ClickTab(reopened->GraphTabs, 3);
    EXPECT_EQ(reopened->GetCurrentObject(), back->GetObject(3));
    EXPECT_EQ(reopened->GraphNameEdit->text(), QStringLiteral("塑性図3b"));
}

TEST_F(PlasticityWindowTest, DeletingTheOnlyFigureMakesANewFirstOne)
{
    graph_::TPlasticityDiagram* chart = Chart();
    TPlasticityDiagramDialog* window = Open(chart);
    ASSERT_NE(window, nullptr);
    said().clear();
    said().scriptAnswer(Answer::No);
    window->meDeleteGraph->trigger();
    EXPECT_EQ(said().texts(), QStringList{QStringLiteral("塑性図1を削除します")});
    EXPECT_EQ(chart->GetObjectCount(), 1);
    said().scriptAnswer(Answer::Yes);
    window->meDeleteGraph->trigger();
    // The deleted figure's number is free again, so the replacement is also called 塑性図1 and the
    // chart is never left without a figure.
    EXPECT_EQ(FigureNames(chart), QStringList{QStringLiteral("塑性図1")});
    EXPECT_EQ(window->GetCurrentObject(), chart->GetObject(0));
    EXPECT_EQ(Tabs(window->GraphTabs), (QStringList{"塑性図1", "+(図の追加)"}));
}

TEST_F(PlasticityWindowTest, NinetyNineWhenOneToNinetyEightAreTaken)
{
    graph_::TPlasticityDiagram* chart = Chart();
    // The figures go straight into the model before the window opens, which spares 98 questions.
    // Since the chart already has figures, opening adds none: the tab bar holds 98 tabs plus "+",
    // and the click on the last one makes the figure at index 98.
    for (int n = 1; n <= 98; ++n) {
        auto figure = std::make_shared<graph_::TPlasticityDiagramObject>(chart);
        figure->sheet_tab = QStringLiteral("塑性図") + QString::number(n);
        chart->AddObject(figure);
    }
    TPlasticityDiagramDialog* window = Open(chart);
    ASSERT_NE(window, nullptr);
    said().clear();
    said().scriptAnswer(Answer::Yes);
    ClickTab(window->GraphTabs, window->GraphTabs->count() - 1);
    ASSERT_EQ(chart->GetObjectCount(), 99);
    EXPECT_EQ(chart->GetObject(98)->sheet_tab.GetValue(), QStringLiteral("塑性図99"));
}

TEST_F(PlasticityWindowTest, PictureDxfAndPrintOutput)
{
    graph_::TPlasticityDiagram* chart = Chart();
    TPlasticityDiagramDialog* window = Open(chart);
    ASSERT_NE(window, nullptr);
    const bool wasModified = document()->IsModified();

    // A PNG at the offered resolution, read back.
    said().clear();
    const QString png = tempPath(QStringLiteral("chart.png"));
    said().scriptFile(png);
    // A bitmap save asks for the file and then for the resolution, so both answers are queued; the
    // DXF save below needs only the file.
    said().scriptText(QStringLiteral("96"));
    window->mfSave->trigger();
    QImage written(png);
    ASSERT_FALSE(written.isNull());
    EXPECT_GT(written.width(), 100);
    // The outside tools are optional: where identify, Python or pdfinfo is not installed, its
    // check is skipped and the test still passes.
    if (!QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty()) {
        EXPECT_EQ(QProcess::execute(QStringLiteral("identify"), {png}), 0);
    }

    // A DXF, then the preview is drawn again at ratio 1 and a print prints
    // the figure, not an empty metafile.
    const QString dxf = tempPath(QStringLiteral("chart.dxf"));
    said().scriptFile(dxf);
    window->mfSave->trigger();
    QFile dxfFile(dxf);
    ASSERT_TRUE(dxfFile.open(QIODevice::ReadOnly));
    const QByteArray dxfText = dxfFile.readAll();
    EXPECT_TRUE(dxfText.contains("ENTITIES"));
    EXPECT_TRUE(dxfText.trimmed().endsWith("EOF"));
    EXPECT_EQ(window->GetDrawIF()->GetResolutionRatio(), 1);
    EXPECT_EQ(window->GetDrawIF()->GetDeviceKind(), 2);
    ASSERT_NE(window->GetDrawIF()->GetMetafile(), nullptr);
    EXPECT_GT(window->GetDrawIF()->GetMetafile()->Records().size(), 10);
    // The system's Python, which the Debian package python3-ezdxf goes with.
    if (QFile::exists(QStringLiteral("/usr/bin/python3"))) {
        // With -c the path arrives as sys.argv[1]. A missing ezdxf exits 0 and so passes; a file
        // that ezdxf cannot read raises an exception, and an empty modelspace exits 1, so both of
        // these fail.
        const int rc = QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                         {QStringLiteral("-c"),
                                          QStringLiteral("import sys\ntry:\n import ezdxf\nexcept ImportError:\n "
                                                         "sys.exit(0)\nd=ezdxf.readfile(sys.argv[1])\n"
                                                         "sys.exit(0 if len(d.modelspace())>0 else 1)"),
                                          dxf});
        EXPECT_EQ(rc, 0);
    }

    // Printing into Qt's PDF printer: one page.
    const QString pdf = tempPath(QStringLiteral("chart.pdf"));
    // The lambda runs inside the trigger below, while pdf is still in scope, so capturing by
    // reference holds. It redirects the dialog's own printer to a PDF file and accepts; any other
    // dialog is rejected.
    runner_.script([&](QDialog& dialog) {
        auto* print = dynamic_cast<QPrintDialog*>(&dialog);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    window->mfPrint->trigger();
    EXPECT_EQ(runner_.unscripted(), 0);
    ASSERT_TRUE(QFile::exists(pdf));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        // The run of spaces is the column padding pdfinfo puts after its labels, so it has to stay
        // exactly as it is.
        EXPECT_TRUE(info.readAllStandardOutput().contains("Pages:           1"));
    }
    // A failing write is told, not passed over.
    said().clear();
    // The folder does not exist, so the file cannot be created. A DXF name keeps the resolution
    // question out of this step.
    said().scriptFile(tempPath(QStringLiteral("missing/folder/chart.dxf")));
    window->mfSave->trigger();
    EXPECT_EQ(said().messages(), QStringList{QStringLiteral("保存に失敗しました")});
    // Output leaves the modified mark as it was.
    document()->SetModified(wasModified);
    window->meGraphCopy->trigger();
    EXPECT_EQ(document()->IsModified(), wasModified);
}

// The name's extension decides what a picture save writes, whatever type
// the dialog showed; a name of no picture type is told and nothing written.
TEST_F(PlasticityWindowTest, APictureSaveFollowsTheTypedExtensionOrSaysWhy)
{
    TPlasticityDiagramDialog* window = Open(Chart());
    ASSERT_NE(window, nullptr);
    // An empty messages list also stands for success: the loop derives from it whether a file must
    // exist afterwards. asksDpi has to match the format, since only the bitmap types take a
    // resolution answer.
    struct Case {
        const char* name;
        QByteArray format; // as Qt's reader finds it; empty: a DXF or metafile
        bool asksDpi;
        QStringList messages;
    };
    const Case cases[] = {
        {"pl.png", "png", true, {}},
        {"pl.JPG", "jpeg", true, {}},
        {"pl.bmp", "bmp", true, {}},
        {"pl.emf", "", false, {}},
        {"pl.dxf", "", false, {}},
        {"pl.gif",
         "",
         false,
         {u"pl.gifには保存できません。図は拡張子 jpg、tif、png、bmp、emf、dxf のいずれかで保存してください"_s}},
        {"pl",
         "",
         false,
         {u"plには保存できません。図は拡張子 jpg、tif、png、bmp、emf、dxf のいずれかで保存してください"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing per case keeps an earlier case's message out of the comparison, and the trace
        // above names the failing file, as all cases share one body.
        said().clear();
        const QString path = tempPath(QString::fromUtf8(c.name));
        said().scriptFile(path);
        if (c.asksDpi)
            said().scriptText(QStringLiteral("96"));
        window->mfSave->trigger();
        EXPECT_EQ(said().messages(), c.messages);
        const bool written = c.messages.isEmpty();
        // Checks both directions: an accepted name must leave a file with content, and a refused
        // one such as pl.gif must not.
        EXPECT_EQ(QFileInfo(path).isFile() && QFileInfo(path).size() > 0, written);
        if (!c.format.isEmpty())
            EXPECT_EQ(QImageReader(path).format(), c.format);
        if (QString::fromUtf8(c.name).endsWith(u".dxf"_s)) {
            QFile dxf(path);
            ASSERT_TRUE(dxf.open(QIODevice::ReadOnly));
            EXPECT_TRUE(dxf.readAll().trimmed().endsWith("EOF"));
        }
    }
}

TEST_F(PlasticityWindowTest, SelectAllAndGreyDisplayAreStoredAndDrawn)
{
    graph_::TPlasticityDiagram* chart = Chart();
    TPlasticityDiagramDialog* window = Open(chart);
    ASSERT_NE(window, nullptr);
    auto* figure = chart->GetObject(0);
    ASSERT_EQ(figure->GetPointCount(), 2);
    // Selecting what is all selected already changes nothing and leaves the mark.
    document()->SetModified(false);
    window->meSelectAll->trigger();
    EXPECT_FALSE(document()->IsModified());
    window->meDeselectAll->trigger();
    EXPECT_FALSE(figure->GetPoint(0).enable.GetValue());
    EXPECT_FALSE(figure->GetPoint(1).enable.GetValue());
    EXPECT_TRUE(document()->IsModified());
    document()->SetModified(false);
    window->meDeselectAll->trigger();
    EXPECT_FALSE(document()->IsModified());
    window->meSelectAll->trigger();
    EXPECT_TRUE(figure->GetPoint(1).enable.GetValue());
    EXPECT_TRUE(document()->IsModified());
    // The click goes 8 pixels from the left edge at half height, onto the box itself. A check box
    // reacts only on its indicator and label, and the default click at the centre of a wide widget
    // could miss both.
    QTest::mouseClick(window->DeselectIsGlayCheck, Qt::LeftButton, {},
                      QPoint(8, window->DeselectIsGlayCheck->height() / 2));
    EXPECT_TRUE(figure->draw_disable.GetValue());
}

TEST_F(PlasticityWindowTest, ReleasedDiagramClosesItsWindow)
{
    graph_::TPlasticityDiagram* chart = Chart();
    QPointer<TPlasticityDiagramDialog> window = Open(chart);
    ASSERT_FALSE(window.isNull());
    // A new document lets the old registry go.
    RenewDefaultDocument();
    // Instance() has to be null at once, before the window object is deleted, so that nothing can
    // pick up a window on its way out. The object itself goes with the deferred delete that
    // follows.
    EXPECT_EQ(TPlasticityDiagramDialog::Instance(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
} // namespace diagramtest
