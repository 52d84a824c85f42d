// The strain-stress curve window: the specimen list and points, the red
// curve of the selection, the axis maxima, points without values, the
// messages without data and the picture's proportion, on a recording
// drawing interface and on the real metafile.

#include "Testwindowstestsupport.h"

#include "document/Site.h"
#include "draw/Recordingbackend.h"
#include "graph/Basicgraph.h"
#include "grid/Advstringgrid.h"
#include "organize/Uniaxialcompressiondata.h"
#include "organize/Uniaxialcompressiontest.h"
#include "values/Numeric.h"
#include "windows/tests/Uniaxialcompressiondetaildlg.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <utility>
#include <vector>

namespace wintest {
namespace {

using Points = std::vector<std::pair<double, double>>;

// Tests build specimens with Sample(), open the window on a line index and check its grids. Where
// drawing matters, a recording device writes each drawing call into log, and Calls() picks lines
// out of it.
class UniaxialDetailTest : public TestWindowsTest {
protected:
    void SetUp() override
    {
        test = dynamic_cast<organize::TUniaxialCompressionTest*>(AnyTest(QStringLiteral("A1216")));
        ASSERT_NE(test, nullptr);
        site = AddSite(QStringLiteral("B-1"));
    }

    // One sample with a line per curve (lines more than curves when asked).
    organize::TUniaxialCompressionData* Sample(const std::vector<Points>& curves, int lines = -1)
    {
        // The name is numbered from the current row count, so repeated calls in one test give S1,
        // S2 and so on.
        auto* row = static_cast<organize::TUniaxialCompressionData*>(
            AddRow(*test, AddSample(site, QStringLiteral("S%1").arg(test->GetRowCount() + 1), QStringLiteral("1.00"),
                                    QStringLiteral("1.50"))));
        // A negative lines means one line per curve. The row already has its first line, so the
        // formats are defined only for the further ones: three lines take two calls before
        // SetRowCount(3). An empty curve list still leaves one line.
        const int count = lines < 0 ? static_cast<int>(curves.size()) : lines;
        for (int i = 1; i < count; ++i)
            test->DefineValueFormats(row);
        row->SetRowCount(std::max(1, count));
        for (const Points& points : curves) {
            organize::TCompressionProcessData* curve = row->AddProcessData();
            for (const auto& [strain, stress] : points)
                curve->AddProcess(organize::TCompressionProcess(strain, stress));
        }
        return row;
    }

    // Returns the logged calls that start with prefix, in drawing order. The opening bracket in
    // the prefixes used here keeps a longer call name from matching.
    QStringList Calls(const QString& prefix) const
    {
        QStringList out;
        for (const QString& line : log)
            if (line.startsWith(prefix))
                out.append(line);
        return out;
    }

    organize::TUniaxialCompressionTest* test = nullptr;
    TSite* site = nullptr;
    QStringList log;
};

TEST_F(UniaxialDetailTest, TheSecondOfThreeIsRedAndSelectingTheThirdMovesTheRed)
{
    Sample({{{1, 40}, {2, 60}, {3, 70}}, {{1, 30}, {2, 50}}, {{1, 20}, {2, 25}, {4, 30}}});
    // The device has to exist before Setup, since Setup already draws and the checks below count
    // those calls.
    pelorum::test::TRecordingDevice device(2, &log);
    TUniaxialCompressionDetailDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Setup(1));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("一軸圧縮試験詳細データ"));
    EXPECT_EQ(dialog.DataList->RowCount(), 4);
    // Line index 1 is grid row 2, because the heading takes row 0.
    EXPECT_EQ(dialog.DataList->Row(), 2);
    EXPECT_EQ(dialog.Selected(), 1);
    EXPECT_EQ(dialog.SsSheet->RowCount(), 3);
    EXPECT_EQ(dialog.SsSheet->Cells(1, 1), QStringLiteral("1"));
    // Column 1 holds the strain and column 2 the stress, so this is the second point (2, 50) of
    // the second curve.
    EXPECT_EQ(dialog.SsSheet->Cells(2, 2), QStringLiteral("50"));
    // Three curves: a path per curve, a symbol per point.
    EXPECT_EQ(Calls(QStringLiteral("Circle(")).size(), 8);
    const QStringList colors = Calls(QStringLiteral("SetPenColor("));
    EXPECT_TRUE(colors.contains(QStringLiteral("SetPenColor(ff)"))) << colors.join(u' ').toStdString();
    // The red pen goes between the first curve's symbols and the third's.
    const int red = static_cast<int>(log.indexOf(QStringLiteral("SetPenColor(ff)")));
    int circlesBeforeRed = 0;
    for (int i = 0; i < red; ++i)
        circlesBeforeRed += log[i].startsWith(u"Circle(");
    // Curves are drawn in list order and the red pen is set at the selected one's turn, so just
    // the three points of the first curve come before it.
    EXPECT_EQ(circlesBeforeRed, 3);

    // Without this, indexOf would find the red pen of the first drawing again and count 3 instead
    // of 5.
    log.clear();
    dialog.DataList->FocusCell(0, 3);
    EXPECT_EQ(dialog.Selected(), 2);
    const int red3 = static_cast<int>(log.indexOf(QStringLiteral("SetPenColor(ff)")));
    // A missing call gives -1; stopping here reports that, not a misleading count of 0.
    ASSERT_GE(red3, 0);
    int circlesBefore = 0;
    for (int i = 0; i < red3; ++i)
        circlesBefore += log[i].startsWith(u"Circle(");
    // Now the first two curves come before the red one: 3 + 2 points.
    EXPECT_EQ(circlesBefore, 5);
    EXPECT_EQ(dialog.SsSheet->Cells(1, 3), QStringLiteral("4"));
}

TEST_F(UniaxialDetailTest, AxesGrowToTheNextStep)
{
    struct Case {
        const char* name;
        Points points;
        double x;
        double y;
    };
    // The axes end at 15 and 240 unless a point lies beyond. 18.3 and 250 move them to 20 and 280,
    // while 15.7 with 100 moves only the strain axis. The strain of 30 counts for nothing because
    // its stress is missing.
    const Case cases[] = {
        {"beyond both", {{1, 10}, {18.3, 250}}, 20, 280},
        {"strain only", {{1, 10}, {15.7, 100}}, 20, 240},
        {"within", {{1, 10}, {14, 200}}, 15, 240},
        {"a point without stress is no maximum", {{1, 10}, {30, quarn::NoValueDouble}}, 15, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Samples of earlier cases stay in the document, so the line count taken before adding is
        // the index of the new line: 0, 1, 2, 3.
        const int line = test->GetDataCount();
        Sample({c.points});
        TUniaxialCompressionDetailDialog dialog(nullptr);
        ASSERT_TRUE(dialog.Setup(line));
        EXPECT_DOUBLE_EQ(dialog.Graph()->horz_axis_scale.right_bottom_axis.max_value.GetValue(), c.x);
        EXPECT_DOUBLE_EQ(dialog.Graph()->vert_axis_scale.left_top_axis.max_value.GetValue(), c.y);
        EXPECT_DOUBLE_EQ(dialog.Graph()->horz_axis_scale.right_bottom_axis.min_value.GetValue(), 0.0);
    }
}

TEST_F(UniaxialDetailTest, OnePointDrawsNothingAndAPointWithoutStressIsListedNotDrawn)
{
    Sample({{{1, 40}}, {{1, 40}, {2, quarn::NoValueDouble}, {3, 90}}});
    pelorum::test::TRecordingDevice device(2, &log);
    TUniaxialCompressionDetailDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Setup(0));
    // Only the second curve is drawn, and only its two whole points.
    EXPECT_EQ(Calls(QStringLiteral("Circle(")).size(), 2);
    // The single point draws no symbol but is still listed.
    EXPECT_EQ(dialog.SsSheet->Cells(1, 1), QStringLiteral("1"));
    dialog.DataList->FocusCell(0, 2);
    // The heading and all three points: the one without stress keeps its line and strain, with an
    // empty stress cell.
    EXPECT_EQ(dialog.SsSheet->RowCount(), 4);
    EXPECT_EQ(dialog.SsSheet->Cells(1, 2), QStringLiteral("2"));
    EXPECT_EQ(dialog.SsSheet->Cells(2, 2), QString());
}

TEST_F(UniaxialDetailTest, SpecimensBeyondTheCurvesShowNoneAndAnEmptyDiagram)
{
    // Three lines but two curves, so line index 2 has no curve of its own.
    Sample({{{1, 40}, {2, 50}}, {{1, 30}, {2, 60}}}, 3);
    pelorum::test::TRecordingDevice device(2, &log);
    TUniaxialCompressionDetailDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Setup(2));
    EXPECT_EQ(dialog.DataList->RowCount(), 4);
    EXPECT_EQ(dialog.SsSheet->RowCount(), 2);
    EXPECT_EQ(dialog.SsSheet->Cells(1, 1), QStringLiteral("(無し)"));
    EXPECT_EQ(dialog.SsSheet->Cells(2, 1), QStringLiteral("(無し)"));
    // The other two curves have points, yet none is drawn while a specimen without a curve is
    // selected.
    EXPECT_TRUE(Calls(QStringLiteral("Circle(")).isEmpty());
}

TEST_F(UniaxialDetailTest, NoTestOrNoRowsSayWhyAndShowNothing)
{
    {
        TUniaxialCompressionDetailDialog dialog(nullptr);
        messages().clear();
        EXPECT_FALSE(dialog.Setup(0));
        EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("一軸圧縮試験結果が見つかりませんでした")});
    }
    // The first window has left its scope before the document is cleared. From here the test
    // itself is missing, not just its rows, which gives the other message.
    GetDefaultDataManager()->Clear();
    {
        TUniaxialCompressionDetailDialog dialog(nullptr);
        messages().clear();
        EXPECT_FALSE(dialog.Setup(0));
        EXPECT_EQ(messages().messages(), QStringList{QStringLiteral("一軸圧縮試験データが見つかりませんでした")});
    }
    // The function returns true even without data, so the runner's empty list of shown windows is
    // what proves that nothing opened.
    EXPECT_TRUE(ShowUniaxialCompressionDetailDialog(nullptr, 0));
    EXPECT_TRUE(runner.shown().isEmpty());
}

TEST_F(UniaxialDetailTest, ThePictureKeepsThreeToFourAndShowsTheRedCurve)
{
    // No recording device here: the curve goes through the real drawing path into the label's
    // pixmap.
    Sample({{{1, 40}, {5, 120}, {10, 200}}, {{1, 30}, {6, 80}}});
    TUniaxialCompressionDetailDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Setup(0));
    dialog.show();
    (void)QTest::qWaitForWindowExposed(&dialog);
    for (const QSize size : {QSize(1074, 702), QSize(900, 900), QSize(1400, 500)}) {
        dialog.resize(size);
        // Lets the resize be handled and the picture renewed before it is read.
        QCoreApplication::processEvents();
        const QPixmap picture = dialog.GraphImage->pixmap();
        ASSERT_FALSE(picture.isNull());
        // The cast matters: in whole numbers 3 / 4 would be 0. Square, wide and default-like
        // windows must all give a width of three quarters of the height.
        EXPECT_NEAR(static_cast<double>(picture.width()) / picture.height(), 0.75, 0.01) << size.width();
    }
    const QImage image = dialog.GraphImage->pixmap().toImage();
    int redPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits leave room for edge pixels blended with the background, so a thin curve
            // is still found at the last, lowest window size.
            redPixels += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(redPixels, 0);
}

} // namespace
} // namespace wintest
