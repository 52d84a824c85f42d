// A road test of the depth-distribution window on a delivered BORING folder
// (18000103101301603, boring No.1, samples T-1 to T-9 from 3.00 to 38.70 m):
// a new diagram of the water content shows all nine samples inside the
// frame in the preview, the saved PNG, the printed PDF (rendered by
// pdftoppm) and the DXF (read by ezdxf); a stored figure with a 0 to 20 m
// depth range keeps it, draws nothing outside the frame on any device and
// still lists every sample in its data sheet.

#include "diagram/Diagramtestsupport.h"

#include "app/takein/Takeininstall.h"
#include "diagram/Depthdiagramdata.h"
#include "document/Testdatamanager.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "grid/Advstringgrid.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/diagram/Depthdiagramdlg.h"
#include "windows/diagram/Diagramwindowsinstall.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace diagramtest {
namespace {

// The limits let pure red (255, 0, 0) through and drop pale edge pixels: red blended half with
// white, (255, 128, 128), is not counted. Symbols shrink a little, but their centres stay.
bool IsRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

// The centres of the separate patches of the series' red in the image.
std::vector<QPointF> RedPatches(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    // One flag per pixel, row by row. A null image has no pixels, so it gives an empty list and
    // not an error.
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    std::vector<QPointF> patches;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y) * w + x] || !IsRed(image.pixelColor(x, y)))
                continue;
            // Pixels within two of each other belong to one symbol.
            std::vector<QPoint> stack{QPoint(x, y)};
            // A pixel is marked when it is put on the stack, not when it is taken off. Otherwise
            // several neighbours could push it and it would count more than once in the mean.
            seen[size_t(y) * w + x] = 1;
            double sx = 0, sy = 0;
            int n = 0;
            // The fill uses its own stack, so a large red area cannot exhaust the call stack.
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                sx += p.x();
                sy += p.y();
                ++n;
                // The reach of two bridges a gap of one pixel: from x = 10 the fill gets to 12
                // even if 11 is not red. In turn, two symbols this close would count as one patch.
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int qx = p.x() + dx, qy = p.y() + dy;
                        // The bounds are tested before seen is indexed, which the order of the
                        // conditions guarantees.
                        if (qx < 0 || qy < 0 || qx >= w || qy >= h || seen[size_t(qy) * w + qx] ||
                            !IsRed(image.pixelColor(qx, qy)))
                            continue;
                        seen[size_t(qy) * w + qx] = 1;
                        stack.emplace_back(qx, qy);
                    }
            }
            // The starting pixel is always counted, so n is at least 1.
            patches.emplace_back(sx / n, sy / n);
        }
    return patches;
}

// The circles in the series' red and whether each lies inside the extents
// of the rules drawn in green (the plot frame), as ezdxf reads the file:
// "total inside" on the last line; empty without ezdxf.
QString DxfCirclesInsideFrame(const QString& path)
{
    // The system's Python, where the Debian package puts ezdxf.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStandardPaths::findExecutable(QStringLiteral("python3"));
    // An empty string means that the file cannot be read back on this machine, and the caller then
    // leaves the check out. Real failures return some text, so the two are not confused.
    if (python.isEmpty())
        return QString();
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    // waitForFinished() is also false if the process never started, so the exit code is looked at
    // only after a finished run.
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return QString();
    // An entity's true colour is preferred, with colour index 1 or 3 as the substitute for red or
    // green. The tolerance of a millionth of the frame's longer side lets a centre exactly on the
    // frame count as inside. Nine circles within the frame print "9 9".
    const QString script =
        QStringLiteral("import sys, ezdxf\n"
                       "d = ezdxf.readfile(sys.argv[1], encoding='cp932')\n"
                       "def colour(e):\n"
                       "    try:\n"
                       "        if e.rgb is not None:\n"
                       "            return tuple(e.rgb)\n"
                       "    except Exception:\n"
                       "        pass\n"
                       "    return {1: (255, 0, 0), 3: (0, 255, 0)}.get(e.dxf.color)\n"
                       "xs, ys, circles = [], [], []\n"
                       "for e in d.modelspace():\n"
                       "    kind = e.dxftype()\n"
                       "    if kind == 'CIRCLE' and colour(e) == (255, 0, 0):\n"
                       "        circles.append((e.dxf.center.x, e.dxf.center.y))\n"
                       "    elif colour(e) == (0, 255, 0):\n"
                       "        if kind == 'LINE':\n"
                       "            pts = [e.dxf.start, e.dxf.end]\n"
                       "        elif kind == 'LWPOLYLINE':\n"
                       "            pts = [p[:2] for p in e.get_points()]\n"
                       "        elif kind == 'POLYLINE':\n"
                       "            pts = [v.dxf.location for v in e.vertices]\n"
                       "        else:\n"
                       "            pts = []\n"
                       "        for p in pts:\n"
                       "            xs.append(p[0]); ys.append(p[1])\n"
                       "if not xs:\n"
                       "    print('no frame'); sys.exit(1)\n"
                       "l, r, b, t = min(xs), max(xs), min(ys), max(ys)\n"
                       "e = 1e-6 * max(r - l, t - b)\n"
                       "inside = sum(1 for x, y in circles if l - e <= x <= r + e and b - e <= y <= t + e)\n"
                       "print(len(circles), inside)\n");
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), script, path});
    // The text returned after two minutes cannot equal the expected pair of numbers, so a hanging
    // reader fails the check.
    if (!reader.waitForFinished(120000))
        return QStringLiteral("timeout");
    // Error output is appended, so a Python traceback both fails the comparison and appears in the
    // test's message.
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed() +
           QString::fromUtf8(reader.readAllStandardError()).trimmed();
}

// Fixture for the whole way from a boring folder to the output devices. A test calls TakeIn(),
// refreshes the figure, then Paint(), Open() and CheckDevices() in that order, as each step needs
// the result of the one before.
class DepthRoadTest : public DiagramTest {
protected:
    void SetUp() override
    {
        graph_::InstallDiagramWindows();
        runner_.install();
        owner_ = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        // The runner goes first, then the owner with the windows it parents, then deletions still
        // waiting in the event queue. The base comes last because the windows show the document's
        // diagram.
        quarn::platform::setModalRunner(nullptr);
        owner_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quarn::platform::ClearDiagramWindows();
        DiagramTest::TearDown();
    }

    // The boring folder taken in and a depth diagram of its water content
    // with one new figure (not yet refreshed); false when the data are absent.
    bool TakeIn(const QString& realData)
    {
        const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML");
        // Returning false before anything is imported lets the test skip itself on a machine
        // without the data.
        if (!QFile::exists(index))
            return false;
        // The take-in is installed before the import that follows.
        takein::InstallTakeIn();
        EXPECT_TRUE(document()->ImportBoringFolder(index));
        depth_ = graphs()->AddDepthDiagram(QStringLiteral("含水比"));
        depth_->SetXData(test_data::ecTestDataType::water_content_ratio,
                         GetCurrentTestDataManager()->FindByType(4)->GetId());
        // The diagram shares ownership of the figure, so it outlives this local pointer and is
        // fetched later with GetObject(0).
        auto figure = std::make_shared<graph_::TDepthDiagramObject>(depth_);
        figure->name = QStringLiteral("含水比(1)");
        figure->sheet_tab = QStringLiteral("含水比(1)");
        depth_->AddObject(figure);
        return true;
    }
    // Every point a red circle; the rules green, so that the frame shows in
    // the DXF.
    static void Paint(graph_::TDepthDiagramObject* figure)
    {
        // Needs a refreshed figure: without its data series this loop would colour nothing, and no
        // red symbol would be found.
        for (int i = 0; i < figure->GetDataCount(); ++i) {
            graph_::TSingleData* series = figure->GetData(i);
            series->symbol = 1;
            series->size = 100;
            // The lowest byte is red, so 0x0000FF is the pure red that IsRed() and the DXF script
            // look for, and 0x00FF00 below is green.
            series->pen.Color = 0x0000FF;
            series->fill_color = 0x0000FF;
        }
        // Both axes are coloured because the DXF script takes the frame's width and height from
        // the extents of the green rules.
        figure->GetGraph()->horz_axis_scale.scale.primary_pen.Color = 0x00FF00;
        figure->GetGraph()->vert_axis_scale.scale.primary_pen.Color = 0x00FF00;
    }
    TDepthDiagramDialog* Open()
    {
        EXPECT_TRUE(ShowDepthDiagramWindow(owner_.get(), depth_));
        // Null if no window is open for this diagram; the tests assert on it before they go on.
        TDepthDiagramDialog* window = TDepthDiagramDialog::FindWindow(depth_);
        if (window) {
            window->resize(1000, 600);
            window->FormActivate();
        }
        return window;
    }

    // The figure through every device of the window: the preview, the PNG,
    // the DXF and the print show exactly the drawn samples, each inside the
    // frame, and the PNG has the series colour at each one's place.
    void CheckDevices(TDepthDiagramDialog* window, graph_::TDepthDiagramObject* figure, int drawn)
    {
        // Counting patches works only while the symbols stand apart, as RedPatches() joins those
        // that nearly touch.
        EXPECT_EQ(RedPatches(window->GetPreview()).size(), size_t(drawn)) << "preview";

        const QString png = tempPath(QStringLiteral("depth.png"));
        // The answers are queued before the action. The same save action writes a PNG or a DXF
        // according to the file name; the PNG also takes a text answer, while the DXF further down
        // is given none.
        pelorum::test::messages().scriptFile(png);
        pelorum::test::messages().scriptText(QStringLiteral("96"));
        window->mfSave->trigger();
        const QImage image(png);
        // A failed ASSERT here leaves this helper and not the calling test, which goes on with its
        // remaining checks.
        ASSERT_FALSE(image.isNull());
        const graph_::TDepthDiagramGraph& graph = *figure->GetGraph();
        // The picture spans the window's metafile, in drawing units.
        const quarn::draw::TMetafile* metafile = window->GetDrawIF()->GetMetafile();
        ASSERT_NE(metafile, nullptr);
        // Both sizes are divisors just below.
        ASSERT_GT(metafile->Width(), 0);
        ASSERT_GT(metafile->Height(), 0);
        // Pixels per drawing unit: an image 1000 pixels wide of a metafile 2000 units wide would
        // give 0.5.
        const double sx = double(image.width()) / metafile->Width();
        const double sy = double(image.height()) / metafile->Height();
        // The metafile frames the paper with an even margin.
        const double mx = (metafile->Width() - graph.size.x) / 2.0;
        const double my = (metafile->Height() - graph.size.y) / 2.0;
        // The frame's corner is found by adding the margin, the graph's origin on the paper and
        // the plot's origin within the graph, then scaling to pixels.
        const double left = (mx + graph.org.x + graph.graph_org.x) * sx;
        const double bottom = (my + graph.org.y + graph.graph_org.y) * sy;
        // Image y grows downwards and graph_org marks the bottom of the plot, so the top edge is
        // the bottom minus the height.
        const QRectF frame(left, bottom - graph.graph_size.y * sy, graph.graph_size.x * sx, graph.graph_size.y * sy);
        const std::vector<QPointF> patches = RedPatches(image);
        EXPECT_EQ(patches.size(), size_t(drawn)) << "PNG";
        for (const QPointF& p : patches)
            EXPECT_TRUE(frame.adjusted(-2, -2, 2, 2).contains(p)) << "PNG patch at " << p.x() << ", " << p.y();
        // The places are worked out from the data, apart from the patches found, so a symbol drawn
        // at a wrong position inside the frame is also noticed.
        int placed = 0;
        for (int i = 0; i < figure->GetDataCount(); ++i) {
            const graph_::TSingleData* series = figure->GetData(i);
            double x = 0, y = 0;
            if (!graph.ValueToX(series->x.data.ToDouble(), x) || !graph.ValueToY(series->GetMiddleDepthValue(), y))
                continue;
            // ValueToX() and ValueToY() already count from the paper's edge, so just the margin is
            // added here, whereas the frame above also needs both origins.
            const QPointF place((mx + x) * sx, (my + y) * sy);
            // Samples beyond the axis range are passed over, as they must not be drawn. Half a
            // pixel of slack keeps one lying exactly on the frame from being lost to rounding.
            if (!frame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(place))
                continue;
            ++placed;
            bool near = false;
            for (const QPointF& p : patches)
                near = near || std::hypot(p.x() - place.x(), p.y() - place.y()) < 4.0;
            EXPECT_TRUE(near) << series->name.GetValue().toStdString() << " not at its place " << place.x() << ", "
                              << place.y();
        }
        // Without this the loop could skip all samples and still pass.
        EXPECT_EQ(placed, drawn);

        const QString dxf = tempPath(QStringLiteral("depth.dxf"));
        pelorum::test::messages().scriptFile(dxf);
        window->mfSave->trigger();
        const QString circles = DxfCirclesInsideFrame(dxf);
        // The read-back depends on a tool that may be absent, so its absence is reported and not
        // failed. Otherwise both numbers must equal drawn, for example "9 9".
        if (circles.isEmpty())
            std::cout << "ezdxf not installed (Debian package python3-ezdxf): the DXF is not read back\n";
        else
            EXPECT_EQ(circles, QStringLiteral("%1 %1").arg(drawn)) << "DXF: circles, inside the frame";

        const QString pdf = tempPath(QStringLiteral("depth.pdf"));
        runner_.script([&](QDialog& dialog) {
            auto* print = dynamic_cast<QPrintDialog*>(&dialog);
            if (!print)
                return int(QDialog::Rejected);
            // Printing goes to a PDF file, so the test needs no printer. The script runs inside
            // trigger(), while pdf is still in scope.
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        window->mfPrint->trigger();
        ASSERT_TRUE(QFile::exists(pdf));
        // The existence of the PDF has been asserted by now; just the look at its contents depends
        // on the tool.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
            std::cout << "pdftoppm not installed (Debian package poppler-utils): the print is not rendered\n";
            return;
        }
        const QString stem = tempPath(QStringLiteral("page"));
        // With -singlefile the page number is left out of the name, so the image is found as the
        // stem plus ".png". At 100 dots per inch the symbols are large enough to count.
        EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, stem}),
                  0);
        const QImage page(stem + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        // The print is checked by number alone; positions are checked on the PNG.
        EXPECT_EQ(RedPatches(page).size(), size_t(drawn)) << "printed PDF";
    }

    quarn::platform::ScriptedModalRunner runner_;
    // Parent of the opened windows, released in TearDown() ahead of the document.
    std::unique_ptr<QWidget> owner_;
    // Borrowed from the document's graphs. It must be fetched again after SaveAndReopen(), which
    // the second test does.
    graph_::TDepthDiagram* depth_ = nullptr;
};

TEST_F(DepthRoadTest, NewDiagramShowsAllNineSamplesOfNo1InsideTheFrame)
{
    PELORUM_REQUIRE_REALDATA(realData);
    if (!TakeIn(realData))
        GTEST_SKIP() << "the boring folder 18000103101301603 is not in shared/realdata";
    graph_::TDepthDiagramObject* figure = depth_->GetObject(0);
    // The figure has no samples to count until it has been refreshed.
    figure->Refresh();
    ASSERT_EQ(figure->GetDataCount(), 9);
    double deepest = 0;
    for (int i = 0; i < 9; ++i)
        deepest = std::max(deepest, figure->GetData(i)->GetMiddleDepthValue());
    // Makes sure that the data really reach beyond 38 m, so the axis end of 40 m checked next is
    // the result of fitting the range to the samples.
    EXPECT_GT(deepest, 38.0);
    const quarn::graph::TAxis& axis = figure->GetGraph()->vert_axis_scale.left_top_axis;
    EXPECT_DOUBLE_EQ(axis.min_value.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(axis.max_value.GetValue(), 40.0);
    Paint(figure);
    TDepthDiagramDialog* window = Open();
    ASSERT_NE(window, nullptr);
    CheckDevices(window, figure, 9);
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(DepthRoadTest, StoredZeroToTwentyMetresIsKeptAndNothingIsDrawnBelowIt)
{
    PELORUM_REQUIRE_REALDATA(realData);
    if (!TakeIn(realData))
        GTEST_SKIP() << "the boring folder 18000103101301603 is not in shared/realdata";
    // Saved as a figure of 0 to 20 m, then read back and refreshed.
    ASSERT_TRUE(SaveAndReopen());
    // Reopening replaces the document's contents, so the diagram is looked up again and the
    // pointer set by TakeIn() is no longer used.
    depth_ = dynamic_cast<graph_::TDepthDiagram*>(graphs()->GetGraph(0));
    ASSERT_NE(depth_, nullptr);
    graph_::TDepthDiagramObject* figure = depth_->GetObject(0);
    figure->Refresh();
    ASSERT_EQ(figure->GetDataCount(), 9);
    EXPECT_DOUBLE_EQ(figure->GetGraph()->vert_axis_scale.left_top_axis.max_value.GetValue(), 20.0);
    // The number expected on the devices is derived from the data and includes a sample at exactly
    // 20.0 m.
    int within = 0;
    for (int i = 0; i < 9; ++i)
        within += figure->GetData(i)->GetMiddleDepthValue() <= 20.0 ? 1 : 0;
    // There must be samples on both sides of 20 m. With none deeper the test could not show that
    // something is left out, and with none above it there would be nothing to draw.
    ASSERT_GT(within, 0);
    ASSERT_LT(within, 9);
    Paint(figure);
    TDepthDiagramDialog* window = Open();
    ASSERT_NE(window, nullptr);
    // One heading row and nine samples: the depth range limits the drawing, not the data sheet.
    EXPECT_EQ(window->Sheet->RowCount(), 10) << "the data sheet lists every sample";
    CheckDevices(window, figure, within);
    // Checked again at the end, because opening, drawing, saving or printing must not widen the
    // range to fit the deeper samples.
    EXPECT_DOUBLE_EQ(figure->GetGraph()->vert_axis_scale.left_top_axis.max_value.GetValue(), 20.0);
}

} // namespace
} // namespace diagramtest
