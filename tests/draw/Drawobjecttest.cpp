// Font and pen sets, the path store and the back-end base.

#include "Recordingbackend.h"

#include "draw/Quarndrawbase.h"
#include "draw/Quarndrawobject.h"
#include "draw/Quarndrawpathstock.h"
#include "draw/Quarnfacemap.h"
#include "draw/Quarngdiutil.h"

#include <QFont>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using quarn::TFontSet;
using quarn::TPenSet;
using quarn::draw::TDrawBase;
using quarn::draw::TPathStock;

TEST(FontSet, SizeAndHeightConvertWithTheSameDigits)
{
    TFontSet font;
    EXPECT_DOUBLE_EQ(font.GetSize(), 10.5);
    EXPECT_EQ(font.Height, 310);
    EXPECT_EQ(font.Type, 0);
    EXPECT_EQ(font.FaceName, u"ＭＳ ゴシック");
    const std::pair<double, int> sizes[] = {{10, 352}, {10.5, 370}, {12, 423}, {0, 0}};
    for (const auto& [points, height] : sizes) {
        font.SetSize(points);
        EXPECT_EQ(font.Height, height) << points;
    }
    font.SetHeight(352);
    EXPECT_DOUBLE_EQ(font.GetSize(), 10.0);
    font.SetHeight(0);
    EXPECT_DOUBLE_EQ(font.GetSize(), 0.0);
    font.SetSize(1e12); // from a damaged setting: clamped, not wrapped
    EXPECT_EQ(font.Height, std::numeric_limits<int32_t>::max());

    TFontSet source;
    source.Bold = true;
    TFontSet copy(source);
    copy.FaceName = u"ＭＳ 明朝"_s;
    EXPECT_EQ(source.FaceName, u"ＭＳ ゴシック");
    TFontSet assigned;
    assigned.CopyFrom(copy);
    EXPECT_EQ(assigned.FaceName, u"ＭＳ 明朝");
    EXPECT_TRUE(assigned.Bold);
    EXPECT_EQ(assigned.Size.GetDecimals(), 1);
}

TEST(PenSet, DefaultsAndCopy)
{
    TPenSet pen;
    EXPECT_EQ(pen.Width, 3);
    EXPECT_EQ(pen.Color, 0);
    EXPECT_EQ(pen.Style, 1);
    TPenSet other(5, 0xFF, 2);
    pen.CopyFrom(other);
    EXPECT_EQ(pen.Width, 5);
    EXPECT_EQ(pen.Color, 0xFF);
    EXPECT_EQ(pen.Style, 2);
}

namespace {

QStringList replay(TPathStock& path)
{
    QStringList out;
    const auto first = path.First();
    if (!first) {
        return out;
    }
    out << QStringLiteral("M%1,%2").arg(first->x()).arg(first->y());
    bool curve = false;
    while (const auto next = path.Next(curve)) {
        out << QStringLiteral("%1%2,%3").arg(curve ? u"C"_s : u"L"_s).arg(next->x()).arg(next->y());
    }
    return out;
}

} // namespace

TEST(PathStock, ReplaysMovesLinesAndCurves)
{
    TPathStock path;
    path.AddPoint(1, 1);
    EXPECT_TRUE(replay(path).isEmpty()) << "one point draws nothing";
    EXPECT_TRUE(path.AtEnd());

    path.AddPoint(5, 5);
    path.Close();
    EXPECT_EQ(path.Count(), 3) << "two different points: the first comes again";
    path.Close();
    EXPECT_EQ(path.Count(), 3) << "already closed";

    path.Clear();
    path.AddPoint(0, 0);
    path.AddCurve({0, 100}, {100, 100}, {100, 0});
    EXPECT_EQ(replay(path), (QStringList{u"M0,0"_s, u"C0,100"_s}));
    EXPECT_TRUE(path.AtEnd());

    path.Clear();
    path.AddCurve({1, 2}, {3, 4}, {5, 6});
    EXPECT_EQ(replay(path), (QStringList{u"M1,2"_s, u"L3,4"_s, u"L5,6"_s}));

    path.Clear();
    EXPECT_FALSE(path.First().has_value());
    EXPECT_TRUE(path.IsEmpty());
}

TEST(DrawBase, LayersAreMatchedExactlyAndInOrder)
{
    QStringList log;
    pelorum::test::TRecordingBackEnd base(&log);
    EXPECT_EQ(base.GetResolutionRatio(), 100);
    EXPECT_FALSE(base.GetBackEndFlag());
    EXPECT_EQ(base.GetCurrentLayer(), nullptr);
    base.AddLayer({u"Wall"_s, 2, 0xFF});
    base.AddLayer({u"Wall"_s, 5, 0});
    EXPECT_FALSE(base.SelectLayer(u"wall"_s));
    EXPECT_EQ(base.GetCurrentLayer(), nullptr);
    EXPECT_TRUE(base.SelectLayer(u"Wall"_s));
    EXPECT_EQ(base.GetCurrentLayer()->LineWidth, 2);
    EXPECT_EQ(base.GetLayers().size(), 2);
    base.ClearLayers();
    EXPECT_EQ(base.GetCurrentLayer(), nullptr);
    EXPECT_TRUE(base.SaveToFile(u"/nonexistent/never"_s));
}

TEST(DrawBase, CopyTextChunkNeverSplitsACharacterOrAnEscape)
{
    // 600 bytes: 100 ASCII, then 250 kanji of two bytes.
    QByteArray text(100, 'a');
    for (int i = 0; i < 250; ++i) {
        text += "\x88\x9f"; // 亜
    }
    QByteArray piece;
    int position = 0;
    QList<int> sizes;
    while (position < text.size()) {
        position = TDrawBase::CopyTextChunk(piece, text, position, 250);
        sizes << piece.size();
    }
    EXPECT_EQ(sizes, (QList<int>{250, 250, 100}));
    // Odd start: the first piece would end on a lead byte.
    const QByteArray odd = 'x' + text.mid(100);
    position = TDrawBase::CopyTextChunk(piece, odd, 0, 250);
    EXPECT_EQ(position, 249);
    EXPECT_EQ(TDrawBase::CopyTextChunk(piece, odd, odd.size(), 250), odd.size());
    EXPECT_TRUE(piece.isEmpty());
    EXPECT_EQ(TDrawBase::CopyTextChunk(piece, odd, odd.size() + 9, 250), odd.size());

    // A trail byte that looks like a lead byte (ソ is 83 5C, 表 is 95 5C; the
    // trail byte of 亜 is 9F) must not shorten a piece.
    QByteArray trail = "a";
    trail += "\x88\x9f"; // bytes 1-2: the piece of 3 ends after 亜's trail 9F
    trail += "bbb";
    EXPECT_EQ(TDrawBase::CopyTextChunk(piece, trail, 0, 3), 3);

    // Escapes stay whole.
    const QByteArray escaped = "ab\\U+20ACcd\\Pef";
    EXPECT_EQ(TDrawBase::CopyTextChunk(piece, escaped, 0, 5), 2);
    EXPECT_EQ(TDrawBase::CopyTextChunk(piece, escaped, 2, 8), 10);
    EXPECT_EQ(TDrawBase::CopyTextChunk(piece, escaped, 9, 3), 11);
    EXPECT_EQ(piece, "cd");
    // A unit longer than the piece size is taken whole, so loops end.
    EXPECT_EQ(TDrawBase::CopyTextChunk(piece, escaped, 2, 1), 9);
    EXPECT_EQ(TDrawBase::CopyTextChunk(piece, escaped, 0, 0), 1);
}

TEST(DrawBase, FontDescriptionTakesACanvasFontOver)
{
    quarn::draw::TFontDescription font;
    EXPECT_EQ(font.FaceName, u"ＭＳ 明朝");
    EXPECT_EQ(font.Height, 250);
    QFont canvas(u"IPAGothic"_s);
    canvas.setPointSizeF(10);
    canvas.setBold(true);
    font.AssignFromFont(canvas, 0x123456);
    EXPECT_EQ(font.Height, 352);
    EXPECT_EQ(font.FaceName, u"IPAGothic");
    EXPECT_TRUE(font.Bold);
    EXPECT_EQ(font.Color, 0x123456);
}

TEST(FaceMap, MapsTheWindowsFacesToIpaFonts)
{
    const std::pair<QString, QString> faces[] = {
        {u"ＭＳ 明朝"_s, u"IPAMincho"_s},      {u"@ＭＳ ゴシック"_s, u"IPAGothic"_s},
        {u"ＭＳ Ｐ明朝"_s, u"IPAPMincho"_s},   {u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s},
        {u"Arial"_s, u"Arial"_s},
    };
    for (const auto& [face, family] : faces) {
        EXPECT_EQ(quarn::draw::QtFamilyForFace(face), family);
    }
    const QString longFace = QString(30, u'a') + u"𠮷"_s + u"b"_s;
    EXPECT_EQ(quarn::draw::CutFaceName(longFace), QString(30, u'a'));
    EXPECT_EQ(quarn::draw::CutFaceName(QString(40, u'x')).size(), 31);
}

TEST(GdiUtil, SystemColoursResolveThroughTheTable)
{
    using quarn::gdiutil::ColorToRGB;
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
    EXPECT_EQ(ColorToRGB(static_cast<int32_t>(0x80000005)), 0xFFFFFF); // window
    EXPECT_EQ(ColorToRGB(static_cast<int32_t>(0x8000000D)), 0xD77800); // highlight, BGR order
    EXPECT_EQ(ColorToRGB(static_cast<int32_t>(0x800000FF)), static_cast<int32_t>(0x800000FF));
    const auto device = quarn::gdiutil::GetDesktopDC();
    EXPECT_EQ(device.widthPixels, 1920);
    EXPECT_EQ(device.heightMm, 286);
}
