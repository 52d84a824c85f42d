// The N-value frequency graph and its class-bound dialog: the axis table,
// the drawing calls on a recording drawing interface, the picture on the
// examination page, the bounds of the three modes, the list's messages and
// the dialog's OK and Cancel on a real row.

#include "../../calc/Nvaluetestsupport.h"

#include "document/Datamanager.h"
#include "draw/Quarndrawif.h"
#include "grid/Advstringgrid.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/calc/Calcwindowsinstall.h"
#include "windows/calc/Frequencygraph.h"
#include "windows/calc/Frequencystepsetupdlg.h"
#include "windows/calc/Representivenvaluedlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Logs the calls DrawFrequencyGraph makes, drawing nothing.
class TRecordingDrawIF : public quarn::TDrawIF {
public:
    TRecordingDrawIF() : quarn::TDrawIF(2, false) {}
    // Answers true, so that a caller which tests the result goes on to draw and the log holds the
    // whole sequence of calls.
    bool SelectDevice(int32_t kind, int32_t option) override
    {
        log.append(QStringLiteral("SelectDevice %1 %2").arg(kind).arg(option));
        return true;
    }
    void SetPaperSize(int32_t w, int32_t h) override { log.append(QStringLiteral("SetPaperSize %1 %2").arg(w).arg(h)); }
    void BeginDraw() override { log.append(QStringLiteral("BeginDraw")); }
    void EndDraw() override { log.append(QStringLiteral("EndDraw")); }
    void SetOrigin(int32_t x, int32_t y) override { log.append(QStringLiteral("SetOrigin %1 %2").arg(x).arg(y)); }
    // The text goes into the line last, after the numbers, so that a percent sign in it cannot be
    // taken for a place marker by a later arg call.
    void TextOut(int32_t x, int32_t y, int32_t code, const QString& text) override
    {
        log.append(QStringLiteral("TextOut %1 %2 %3 %4").arg(x).arg(y).arg(code).arg(text));
    }
    // Logs the four edges, not a width and a height. Upward is negative in the graph, so a bar
    // standing on the base line has a negative top and a bottom of 0.
    void FillRect(const quarn::draw::TDrawRect& r) override
    {
        log.append(QStringLiteral("FillRect %1 %2 %3 %4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom));
    }
    void HorzLine(int32_t x, int32_t y, int32_t length) override
    {
        log.append(QStringLiteral("HorzLine %1 %2 %3").arg(x).arg(y).arg(length));
    }
    void VertLine(int32_t x, int32_t y, int32_t length) override
    {
        log.append(QStringLiteral("VertLine %1 %2 %3").arg(x).arg(y).arg(length));
    }
    // Colours are logged as six lower-case hexadecimal digits, filled up with zeros on the left:
    // 0xbfbfbf becomes bfbfbf and 0xff becomes 0000ff.
    void SetPenColor(int32_t color) override { log.append(QStringLiteral("Pen %1").arg(color, 6, 16, QLatin1Char('0'))); }
    void SetBrushColor(int32_t color) override
    {
        log.append(QStringLiteral("Brush %1").arg(color, 6, 16, QLatin1Char('0')));
    }
    QStringList log;
};

// Keeps the rectangles in the order they were drawn, so that comparing the result with a full list
// also fails on an extra, missing or swapped rectangle.
QStringList fills(const QStringList& log)
{
    return log.filter(QStringLiteral("FillRect"));
}

} // namespace

TEST(FrequencyAxis, TopTickAndLabelStepFollowThePeak)
{
    // The top is at or above the peak in every row, and a peak of 0 still gets a top of 5, so the
    // axis keeps a height. A peak of 12 stops at 15 with ticks of 1 and labels of 5. Just past 100
    // the top jumps to 1000, so 101 and 150 share one axis. The label step need not be a multiple
    // of the tick: a peak of 7 gives ticks of 2 and labels of 5.
    struct {
        int peak, top, tick, label;
    } const cases[] = {{0, 5, 1, 5},    {3, 5, 1, 5},      {7, 10, 2, 5},      {12, 15, 1, 5},
                       {17, 20, 5, 10}, {25, 30, 5, 10},   {40, 50, 10, 10},   {80, 100, 10, 20},
                       {101, 1000, 100, 200}, {150, 1000, 100, 200}, {1000, 1000, 100, 200}};
    for (const auto& c : cases) {
        const TFrequencyAxis axis = FrequencyAxisOf(c.peak);
        EXPECT_EQ(axis.top, c.top) << c.peak;
        EXPECT_EQ(axis.tick, c.tick) << c.peak;
        EXPECT_EQ(axis.label, c.label) << c.peak;
    }
}

TEST(FrequencySteps, EqualLogAndUserLists)
{
    // The arguments are the number of classes and the highest bound. Bound i of n is max * i / n,
    // rounded to the nearest whole number: for 3 and 7, the values 2.33, 4.67 and 7 become 2, 5
    // and 7.
    EXPECT_EQ(MakeEqualSteps(5, 50), (TFrequencySteps{10, 20, 30, 40, 50}));
    // Here bound i of n is max to the power i / n, rounded: 50 to the powers 0.2, 0.4, 0.6 and 0.8
    // is about 2.19, 4.78, 10.46 and 22.87, which gives 2, 5, 10 and 23 before the final 50.
    EXPECT_EQ(MakeLogSteps(5, 50), (TFrequencySteps{2, 5, 10, 23, 50}));
    EXPECT_EQ(MakeEqualSteps(3, 7), (TFrequencySteps{2, 5, 7}));
    EXPECT_EQ(StepsToText({2, 5, 7}), QStringLiteral("2,5,7"));
    EXPECT_EQ(StepsToText({}), QString());

    // The message is filled on success too, where it carries the input hint. Order is strict, so
    // the repeated 5 in "1,5,5" is refused as not ascending, and blanks alone count as an empty
    // list.
    struct {
        const char* text;
        bool ok;
        const char* message;
    } const cases[] = {
        {" 1 , 5 ,10 ", true, "区間値をカンマ(,)で区切って入力してください"},
        {"1,5,5", false, "数値が昇順になっていません"},
        {"0,5", false, "最初の値は1以上である必要があります"},
        {"1,a", false, "数値以外が入力されています。区間値をカンマ(,)で区切って入力してください"},
        {"", false, "区間値が適切に設定されていません"},
        {"  ", false, "区間値が適切に設定されていません"},
    };
    for (const auto& c : cases) {
        // Both outputs start empty for each case, so that nothing left by the case before can
        // satisfy the check.
        TFrequencySteps steps;
        QString message;
        EXPECT_EQ(ParseUserSteps(QString::fromUtf8(c.text), steps, message), c.ok) << c.text;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.text;
    }
    TFrequencySteps steps;
    QString message;
    // The table above compares the result and the message; the parsed values are checked here,
    // with the blanks around the numbers dropped.
    ASSERT_TRUE(ParseUserSteps(QStringLiteral(" 1 , 5 ,10 "), steps, message));
    EXPECT_EQ(steps, (TFrequencySteps{1, 5, 10}));
}

class FrequencyGraphTest : public calctest::NValueTest {
protected:
    void SetUp() override
    {
        NValueTest::SetUp();
        calc::InstallCalcWindows();
        // From here a modal dialog is answered by the test's script, so Run returns without
        // waiting for a user.
        runner_.install();
        a = Layer(QStringLiteral("A"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}});
        // Three 10s: the default bounds 1 ... 10, all three in the last class.
        AddRecord(site, "1.00", "1.30", 10, 300);
        AddRecord(site, "2.00", "2.30", 10, 300);
        AddRecord(site, "3.00", "3.30", 10, 300);
        RebuildRows();
        object = AddDataSet();
    }
    void TearDown() override
    {
        // The window and any objects waiting for deferred deletion go before the base fixture is
        // torn down, while the row and document they may refer to are still there.
        if (TRepresentiveNValueDialog* w = TRepresentiveNValueDialog::Instance())
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The hook is emptied while runner_ still exists, since the member is destroyed with the
        // fixture.
        quarn::platform::setModalRunner({});
        NValueTest::TearDown();
        calc::InstallCalcWindows();
    }
    // Looks the row up anew on each call instead of keeping a pointer, so a test can change the
    // row's values or bounds in between.
    calc::TRepresentiveNValueCalcData* row() const { return RowOf(object, a); }

    quarn::platform::ScriptedModalRunner runner_;
    TLayer* a = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* object = nullptr;
};

TEST_F(FrequencyGraphTest, DrawsTheSetUpAxesAndOneBarOfThreeValues)
{
    // The figures below rest on ten classes: the plot is 8800 wide, so one class takes 880. With
    // another number of bounds they would all differ.
    ASSERT_EQ(row()->GetFrequencySteps().size(), 10u);
    TRecordingDrawIF draw;
    DrawFrequencyGraph(draw, *row());
    // Also guards the call of last() below, which must not be made on an empty list.
    ASSERT_GE(draw.log.size(), 4);
    EXPECT_EQ(draw.log.mid(0, 4), (QStringList{QStringLiteral("SelectDevice 2 -1"), QStringLiteral("SetPaperSize 10000 4400"),
                                               QStringLiteral("BeginDraw"), QStringLiteral("SetOrigin 800 3800")}));
    // w = 880, h = 264; the class of 10 is the tenth, centred at 8360.
    EXPECT_EQ(fills(draw.log), QStringList{QStringLiteral("FillRect 8096 -1920 8624 0")});
    EXPECT_TRUE(draw.log.contains(QStringLiteral("TextOut 8800 0 10 10")));
    EXPECT_TRUE(draw.log.contains(QStringLiteral("TextOut -150 -3200 20 5")));
    EXPECT_FALSE(draw.log.contains(QStringLiteral("TextOut 6100 500 17 棄却"))) << "no legend without rejects";
    EXPECT_EQ(draw.log.last(), QStringLiteral("EndDraw"));
}

TEST_F(FrequencyGraphTest, RejectedValuesStackGreyWithTheLegend)
{
    // One of the three values is rejected. The two others fill 2 * 640 = 1280 from the base line,
    // and the grey part goes on from there to 1920. The third rectangle is the legend's box, which
    // lies below the base line because its coordinates are positive.
    row()->GetNValue(0)->SetReject(true);
    row()->CalculateColumns(true);
    TRecordingDrawIF draw;
    DrawFrequencyGraph(draw, *row());
    EXPECT_EQ(fills(draw.log), (QStringList{QStringLiteral("FillRect 8096 -1280 8624 0"),
                                             QStringLiteral("FillRect 8096 -1920 8624 -1280"),
                                             QStringLiteral("FillRect 5400 400 5900 600")}));
    EXPECT_TRUE(draw.log.contains(QStringLiteral("Brush bfbfbf")));
    EXPECT_TRUE(draw.log.contains(QStringLiteral("TextOut 6100 500 17 棄却")));
}

TEST_F(FrequencyGraphTest, ARowWithoutBoundsGetsTheFrameOnly)
{
    row()->SetFrequencySteps({});
    TRecordingDrawIF draw;
    DrawFrequencyGraph(draw, *row());
    EXPECT_TRUE(fills(draw.log).isEmpty());
    EXPECT_TRUE(draw.log.contains(QStringLiteral("VertLine 8800 0 -3200")));
    // The filter finds the number 10 between two blanks, which is the code that the base line
    // labels pass to TextOut, as in "TextOut 8800 0 10 10" above.
    EXPECT_EQ(draw.log.filter(QStringLiteral(" 10 ")).size(), 1) << "only the label 0 along the base line";

    // The dialog opens such a row in equal mode with 5 and 5.
    TFrequencyStepSetupDialog dialog(nullptr);
    dialog.LoadSteps({});
    EXPECT_TRUE(dialog.SimpleRadio->isChecked());
    EXPECT_EQ(dialog.MaxValue, 5);
    EXPECT_EQ(dialog.StepCount, 5);
}

TEST_F(FrequencyGraphTest, TheExaminationPageShowsTheBarInItsColour)
{
    ASSERT_TRUE(calc::ShowCalcDialog(nullptr, NSheet()));
    TRepresentiveNValueDialog* w = TRepresentiveNValueDialog::Instance();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The page is changed by a click on its tab, as a user would do it, so the picture is read
    // after the page has really been shown.
    QTest::mouseClick(w->Pages->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      w->Pages->tabBar()->tabRect(w->Pages->indexOf(w->ExaminationTab)).center());
    const QImage image = w->GraphView->pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    // The search wants one pixel of exactly the bar's colour, and both loops stop at the first
    // hit. Blended pixels at the bar's edges do not match, but its inside does.
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y)
        for (int x = 0; x < image.width() && !found; ++x)
            found = QColor(image.pixel(x, y)) == QColor(149, 179, 215);
    EXPECT_TRUE(found);
    EXPECT_TRUE(w->GraphSetupButton->isEnabled());
}

TEST_F(FrequencyGraphTest, DialogModesMessagesOkAndCancel)
{
    TFrequencyStepSetupDialog dialog(nullptr);
    dialog.LoadSteps({10, 20, 30, 40, 50});
    EXPECT_TRUE(dialog.SimpleRadio->isChecked());
    EXPECT_EQ(dialog.MaxEdit->text(), QStringLiteral("50"));
    EXPECT_EQ(dialog.CountUpDown->value(), 5);
    dialog.LoadSteps({2, 5, 10, 23, 50});
    EXPECT_TRUE(dialog.LogRadio->isChecked());
    // This list is neither the equal one for 3 classes up to 9, which is 3, 6, 9, nor the
    // logarithmic one, which is 2, 4, 9, so it stays a user list.
    dialog.LoadSteps({1, 4, 9});
    EXPECT_TRUE(dialog.UserRadio->isChecked());
    EXPECT_EQ(dialog.UserFrequencyEdit->text(), QStringLiteral("1,4,9"));

    dialog.LoadSteps({10, 20, 30, 40, 50});
    dialog.MaxEdit->setFocus();
    dialog.MaxEdit->selectAll();
    // Typing over the selected text sends the signals of a real edit. The field then reads 4,
    // below the limit of 5, while MaxValue keeps the last accepted number.
    QTest::keyClicks(dialog.MaxEdit, QStringLiteral("4"));
    EXPECT_EQ(dialog.FrequencyList->text(), QStringLiteral("最大値は5以上にしてください"));
    EXPECT_EQ(dialog.MaxValue, 50) << "the previous maximum stays";

    // Cancel stores nothing.
    const auto before = row()->GetFrequencySteps();
    runner_.script([](QDialog& form) {
        auto& d = dynamic_cast<TFrequencyStepSetupDialog&>(form);
        d.UserRadio->setChecked(true);
        // This is a valid list, so the row's unchanged bounds come from the Cancel button and not
        // from a refused input.
        d.UserFrequencyEdit->setText(QStringLiteral("1,2"));
        QTest::mouseClick(d.CancelButton, Qt::LeftButton);
        return d.result();
    });
    EXPECT_FALSE(TFrequencyStepSetupDialog::Run(nullptr, *row()));
    EXPECT_EQ(row()->GetFrequencySteps(), before);

    // An empty list is refused on 設定; a good one is stored and marks.
    quarn::platform::messageService();
    runner_.script([](QDialog& form) {
        auto& d = dynamic_cast<TFrequencyStepSetupDialog&>(form);
        d.UserRadio->setChecked(true);
        d.UserFrequencyEdit->clear();
        QTest::mouseClick(d.OkButton, Qt::LeftButton);
        // The refused click leaves the form running, so the same form can take a corrected list
        // and be accepted by the second click.
        EXPECT_EQ(d.result(), 0) << "the dialog stays open";
        d.UserFrequencyEdit->setText(QStringLiteral("3,6,12"));
        QTest::mouseClick(d.OkButton, Qt::LeftButton);
        return d.result();
    });
    // Cleared just before the run, so that the flag tested afterwards comes from storing the
    // bounds.
    document()->SetModified(false);
    EXPECT_TRUE(TFrequencyStepSetupDialog::Run(nullptr, *row()));
    EXPECT_EQ(row()->GetFrequencySteps(), (TFrequencySteps{3, 6, 12}));
    EXPECT_TRUE(document()->IsModified());
}
