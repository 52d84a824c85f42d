// The drawing interface against a recording back-end: conversions, offsets,
// path handling, state and defaults, device selection.

#include "Recordingbackend.h"

#include "draw/Quarndrawdxf.h"
#include "draw/Quarndrawif.h"

#include <gtest/gtest.h>

#include <limits>

using pelorum::test::TRecordingBackEnd;
using pelorum::test::TRecordingDevice;
using quarn::TDrawIF;
using quarn::TMeter;
using namespace Qt::StringLiterals;

namespace {

class DrawIF : public ::testing::Test {
protected:
    QStringList log;
    TRecordingDevice metafile{2, &log};
    TRecordingDevice dxf{3, &log};
    TRecordingDevice printer{4, &log};
};

} // namespace

TEST_F(DrawIF, StartsWithTheDefaultsOfTheDevice)
{
    TDrawIF draw(2, false);
    EXPECT_EQ(draw.GetDeviceKind(), 2);
    EXPECT_FALSE(draw.GetFacadeScaling());
    EXPECT_EQ(draw.GetPenWidth(), 1);
    EXPECT_EQ(draw.GetPenColor(), 0);
    EXPECT_EQ(draw.GetPenStyle(), 1);
    EXPECT_EQ(draw.GetBrushColor(), 0xFFFFFF);
    EXPECT_EQ(draw.GetFontType(), 1);
    EXPECT_EQ(draw.GetFontSize(), 10);
    EXPECT_EQ(draw.GetFontHeight(), 352);
    EXPECT_EQ(draw.GetFontWidthRatio(), 100);
    EXPECT_EQ(draw.GetFontAngle(), 0);
    EXPECT_EQ(draw.GetDefaultFont().FaceName, u"ＭＳ ゴシック");
    EXPECT_TRUE(log.isEmpty()) << "selecting a device sends no state";
}

TEST(DrawIFDevices, SelectsTheDxfVersionByOption)
{
    TDrawIF draw(3, false);
    auto* dxf = dynamic_cast<quarn::draw::TDrawDxf*>(draw.GetBackEnd());
    ASSERT_NE(dxf, nullptr);
    EXPECT_EQ(dxf->GetVersion(), 13);
    EXPECT_TRUE(draw.GetFacadeScaling());

    const std::pair<int, int> cases[] = {{20, 13}, {12, 12}, {14, 14}, {-1, 13}, {15, 13}};
    for (const auto& [option, version] : cases) {
        QStringList log;
        TRecordingDevice printer(4, &log);
        TDrawIF d(4, false);
        ASSERT_EQ(d.GetDeviceKind(), 4);
        ASSERT_TRUE(d.SelectDevice(3, option));
        auto* made = dynamic_cast<quarn::draw::TDrawDxf*>(d.GetBackEnd());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetVersion(), version) << "option " << option;
        EXPECT_TRUE(d.GetFacadeScaling());
        // A kind outside 1 to 5 is refused and changes nothing.
        EXPECT_FALSE(d.SelectDevice(6, 0));
        EXPECT_FALSE(d.SelectDevice(0, 0));
        EXPECT_EQ(d.GetDeviceKind(), 3);
        EXPECT_EQ(d.GetBackEnd(), made);
    }
}

TEST_F(DrawIF, SelectingTheCurrentKindKeepsStateAndPath)
{
    TDrawIF draw(2, false);
    draw.BeginDraw();
    draw.SetPenColor(0x0000FF);
    draw.MoveTo(1, 2);
    draw.LineTo(3, 4);
    auto* before = draw.GetBackEnd();
    EXPECT_TRUE(draw.SelectDevice(2, 0));
    EXPECT_EQ(draw.GetBackEnd(), before);
    EXPECT_EQ(draw.GetPenColor(), 0x0000FF);
    EXPECT_TRUE(draw.IsPathPending());

    // Another kind drops the path and resets the state.
    EXPECT_TRUE(draw.SelectDevice(4, 0));
    EXPECT_FALSE(draw.IsPathPending());
    EXPECT_EQ(draw.GetPenColor(), 0);
}

TEST_F(DrawIF, OffsetsAndScalesEveryArgumentForm)
{
    TDrawIF draw(2, false);
    draw.SetResolutionRatio(1);
    draw.SetOrigin(800, 3800);
    log.clear();
    draw.MoveTo(100, 200);
    EXPECT_EQ(log.last(), u"MoveTo(900,4000)");

    // Without facade scaling at ratio 100 a model value is divided, an integer kept.
    TDrawIF model(2, false);
    model.SetResolutionRatio(100);
    log.clear();
    model.MoveTo(TMeter(5000), 40);
    EXPECT_EQ(log.last(), u"MoveTo(50,40)");

    // Under facade scaling the model value goes raw and the integer is multiplied.
    TDrawIF facade(3, false);
    facade.SetResolutionRatio(100);
    log.clear();
    facade.MoveTo(TMeter(5000), 40);
    facade.SetPaperSize(1000, 500);
    facade.Circle(TMeter(100), 2, 3, true);
    EXPECT_EQ(log, (QStringList{u"MoveTo(5000,4000)"_s, u"SetPaperSize(100000,50000)"_s, u"EndPath(0,0,1)"_s,
                                u"Circle(100,200,300,1)"_s}));

    log.clear();
    model.SetOrigin(0, 0);
    model.RectangleLTRB(10, 20, 110, 70, false);
    model.RectangleLTRB(TMeter(1000), 20, TMeter(11000), 70, true);
    EXPECT_EQ(log, (QStringList{u"EndPath(0,0,1)"_s, u"Rectangle(10,20,100,50,0)"_s, u"Rectangle(10,20,100,50,1)"_s}));
}

TEST_F(DrawIF, ConvertsBetweenDeviceAndModel)
{
    TDrawIF draw(2, false);
    draw.SetResolutionRatio(100);
    EXPECT_EQ(draw.ModelToDevice(TMeter(12345)), 123);
    EXPECT_EQ(draw.ModelToDevice(TMeter(-12345)), -123);
    EXPECT_EQ(draw.ModelToDevice(TMeter(0.99999)), 999);
    EXPECT_EQ(draw.ModelToDevice(TMeter(-0.99999)), -999);
    const TMeter offset = draw.DeviceToModelOffset(TMeter(1000), 5);
    EXPECT_EQ(offset.GetRawValue(), 1500);
    EXPECT_EQ(offset.GetKind(), 0x1202u);
    EXPECT_EQ(draw.DeviceToModel(7).GetRawValue(), 700);
    EXPECT_EQ(draw.ModelToDeviceOffset(3, TMeter(250)), 5);

    // A ratio of 0 (or below) would divide by zero: taken as 1.
    draw.SetResolutionRatio(0);
    EXPECT_EQ(draw.GetResolutionRatio(), 1);
    EXPECT_EQ(draw.ModelToDevice(TMeter(12345)), 12345);
    draw.SetResolutionRatio(-5);
    EXPECT_EQ(draw.ModelToDevice(TMeter(-7)), -7);
}

TEST_F(DrawIF, LinesCollectIntoOnePathEndedBeforePenChanges)
{
    TDrawIF draw(2, false);
    draw.BeginDraw();
    log.clear();
    draw.LineTo(5, 6); // no path yet: a move only
    draw.LineTo(7, 8);
    draw.SetBrushColor(0xFF0000); // leaves the path open
    draw.SetPenColor(0x0000FF);   // ends it first
    draw.BezierTo(1, 1, 2, 2, 3, 3); // without a path: nothing
    draw.MoveTo(0, 0);
    draw.BezierTo(1, 1, 2, 2, 3, 3);
    draw.FlushPath(true, true, true);
    draw.HorzLine(10, 20, 30);
    EXPECT_FALSE(draw.IsPathPending());
    draw.VertLine(10, 20, 30);
    EXPECT_FALSE(draw.IsPathPending());
    EXPECT_EQ(log, (QStringList{
                       u"MoveTo(5,6)"_s,
                       u"LineTo(7,8)"_s,
                       u"SetBrushColor(ff0000)"_s,
                       u"EndPath(0,0,1)"_s,
                       u"SetPenColor(ff)"_s,
                       u"MoveTo(0,0)"_s,
                       u"BezierTo(1,1,2,2,3,3)"_s,
                       u"EndPath(1,1,1)"_s,
                       u"MoveTo(10,20)"_s,
                       u"LineTo(40,20)"_s,
                       u"EndPath(0,0,1)"_s,
                       u"MoveTo(10,20)"_s,
                       u"LineTo(10,50)"_s,
                       u"EndPath(0,0,1)"_s,
                   }));
    log.clear();
    draw.MoveTo(1, 1);
    draw.EndDraw();
    EXPECT_EQ(log, (QStringList{u"MoveTo(1,1)"_s, u"EndPath(0,0,1)"_s, u"End"_s}));
}

TEST_F(DrawIF, TextOperationsSkipEmptyTextsAndScaleResults)
{
    TDrawIF draw(3, false);
    draw.SetResolutionRatio(100);
    log.clear();
    EXPECT_EQ(draw.FitTextRatio(0, u"abc"_s), 100);
    EXPECT_EQ(draw.FitTextRatio(-5, u"abc"_s), 100);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(draw.FitTextRatio(3, u"abc"_s), 77);
    EXPECT_EQ(log.last(), u"FitTextRatio(300,abc)");
    EXPECT_EQ(draw.TextWidth(QString()), 0);
    EXPECT_EQ(draw.TextWidth(u"abc"_s), 7); // 700 / 100
    int32_t w = -1, h = -1;
    draw.TextExtent(QString(), w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    draw.TextExtent(u"abc"_s, w, h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 3);
    log.clear();
    draw.TextOut(1, 2, 18, QString());
    draw.TextBox(1, 2, 3, 9, QString());
    EXPECT_TRUE(log.isEmpty());
    draw.TextOut(1, 2, 18, u"x"_s);
    EXPECT_EQ(log.last(), u"TextOut(100,200,18,x)");
}

TEST_F(DrawIF, FontHeightsFollowTheFacadeFactor)
{
    TDrawIF draw(3, false);
    draw.SetResolutionRatio(100);
    log.clear();
    draw.SetFontHeight(352);
    draw.SetFontSize(10.7);
    quarn::TFontSet font;
    font.Height = 400;
    draw.SetFont(font);
    EXPECT_EQ(log, (QStringList{u"SetFontHeight(35200)"_s, u"SetFontHeight(35200)"_s,
                                u"SetFont(0,ＭＳ ゴシック,40000,100)"_s}));
    EXPECT_EQ(draw.GetFontHeight(), 400) << "the interface keeps the unscaled font";

    TDrawIF plain(2, false);
    plain.SetResolutionRatio(100);
    log.clear();
    plain.SetFontHeight(352);
    plain.SetFontSize(10.7);
    plain.SetFont(font);
    EXPECT_EQ(log, (QStringList{u"SetFontHeight(352)"_s, u"SetFontSize(10)"_s,
                                u"SetFont(0,ＭＳ ゴシック,400,100)"_s}));
    EXPECT_EQ(plain.GetFontHeight(), 400);
}

TEST_F(DrawIF, DefaultsReachTheNextDrawing)
{
    TDrawIF draw(2, false);
    draw.SetDefaultPen(quarn::TPenSet(5, 0x0000FF, 2));
    draw.SetDefaultBrushColor(0x00FF00);
    log.clear();
    draw.BeginDraw();
    EXPECT_EQ(log.mid(0, 4), (QStringList{u"Begin"_s, u"SetPen(5,ff,2,100)"_s, u"SetBrushColor(ff00)"_s,
                                          u"SetFont(1,ＭＳ ゴシック,352,100)"_s}));
    // After BeginDraw a new default waits for the next one.
    draw.SetDefaultPen(quarn::TPenSet(7, 0, 1));
    EXPECT_EQ(draw.GetPenWidth(), 5);
    draw.RestoreDefaultPen();
    EXPECT_EQ(draw.GetPenWidth(), 7);

    // Another device resets the defaults but keeps the default face.
    quarn::TFontSet font;
    font.FaceName = u"ＭＳ 明朝"_s;
    font.SetSize(14);
    font.Type = 3;
    font.WidthRatio = 50;
    draw.SetDefaultFont(font);
    ASSERT_TRUE(draw.SelectDevice(4, 0));
    EXPECT_EQ(draw.GetDefaultFont().FaceName, u"ＭＳ 明朝");
    EXPECT_EQ(draw.GetDefaultFont().Height, 352);
    EXPECT_EQ(draw.GetDefaultFont().Type, 1);
    EXPECT_EQ(draw.GetDefaultFont().WidthRatio, 100);
    EXPECT_EQ(draw.GetDefaultPen().Width, 1);
    log.clear();
    draw.BeginDraw();
    EXPECT_EQ(log.at(3), u"SetFont(1,ＭＳ 明朝,352,100)");
}

TEST_F(DrawIF, OriginAndClipRoundTripInEveryMode)
{
    for (const int kind : {2, 3}) {
        TDrawIF draw(kind, false);
        draw.SetResolutionRatio(100);
        draw.SetOrigin(120, -40);
        int32_t x = 0, y = 0;
        draw.GetOrigin(x, y);
        EXPECT_EQ(x, 120);
        EXPECT_EQ(y, -40);
        TMeter mx, my;
        draw.GetOrigin(mx, my);
        EXPECT_EQ(mx.GetRawValue(), 12000);
        quarn::draw::TDrawRect rect{10, 20, 300, 400};
        draw.SetClipRect(rect);
        quarn::draw::TDrawRect back;
        draw.GetClipRect(back);
        EXPECT_EQ(back.left, 10);
        EXPECT_EQ(back.top, 20);
        EXPECT_EQ(back.right, 300);
        EXPECT_EQ(back.bottom, 400);
    }
}

TEST_F(DrawIF, ArithmeticNeverWraps)
{
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    TDrawIF draw(3, false);
    draw.SetResolutionRatio(100);
    draw.SetOrigin(max, min);
    log.clear();
    draw.MoveTo(max, min);
    draw.SetPaperSize(max, min);
    draw.RectangleLTRB(min, min, max, max, false);
    EXPECT_EQ(log.at(0), QStringLiteral("MoveTo(%1,%2)").arg(max).arg(min));
    EXPECT_EQ(log.at(1), QStringLiteral("SetPaperSize(%1,%2)").arg(max).arg(min));
    EXPECT_EQ(draw.ModelToDeviceOffset(max, TMeter(max)), max);
}

TEST(DrawIFWithoutBackEnd, DoesNothingAndAnswersNeutrally)
{
    TDrawIF draw(6, false);
    EXPECT_EQ(draw.GetDeviceKind(), 0);
    EXPECT_EQ(draw.GetBackEnd(), nullptr);
    draw.BeginDraw();
    draw.MoveTo(1, 2);
    draw.LineTo(3, 4);
    draw.TextOut(1, 1, 9, u"x"_s);
    draw.SetFontSize(10);
    draw.EndDraw();
    EXPECT_EQ(draw.TextWidth(u"x"_s), 0);
    EXPECT_EQ(draw.FitTextRatio(100, u"x"_s), 100);
    EXPECT_FALSE(draw.SaveToFile(u"/nonexistent/x.dxf"_s));
    EXPECT_EQ(draw.GetMetafile(), nullptr);
    EXPECT_EQ(draw.GetBitmap(), nullptr);
    EXPECT_EQ(draw.GetCurrentLayer(), nullptr);
    EXPECT_FALSE(draw.GetBackEndFlag());
    int32_t w = 1, h = 1;
    draw.GetPageSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(DrawIF, DocumentOperationsPassThroughUnscaled)
{
    TDrawIF draw(3, false);
    draw.SetResolutionRatio(100);
    EXPECT_EQ(draw.SetClipRegion(1, 2, 3, 4), 0);
    EXPECT_EQ(draw.GetPrintScale(), 0.0);
    int32_t w = 1, h = 1;
    draw.GetPrintableSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(draw.SaveToFile(u"/nonexistent/none.dxf"_s)) << "the recording device writes no file";
    draw.SetBackEndFlag(true);
    EXPECT_TRUE(draw.GetBackEndFlag());
    draw.AddLayer(quarn::draw::TCadLayer(u"A"_s, 1, 0));
    draw.SelectLayer(u"a"_s);
    EXPECT_EQ(draw.GetCurrentLayer(), nullptr);
    draw.SelectLayer(u"A"_s);
    ASSERT_NE(draw.GetCurrentLayer(), nullptr);
    EXPECT_EQ(draw.GetCurrentLayer()->Name, u"A");
}
