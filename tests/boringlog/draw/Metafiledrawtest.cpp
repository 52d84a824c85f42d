// A delivered boring log drawn into the metafile back-end: its records match
// the drawing calls one for one, and its replay shows the hatch, the gaps
// between hatch lines and the N line where they belong.

#include "Logfixture.h"
#include "Recordingdrawif.h"
#include "common/Testsupport.h"
#include "draw/Metafileparser.h"

#include "draw/Quarnmetafile.h"
#include "exchange/Beddocument.h"

#include <QFile>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::draw;
using boringdrawtest::TRecordingDrawIF;

namespace {

constexpr int32_t kPaperWidth = 2200;
constexpr int32_t kRed = 0x0000FF;

struct Segment {
    QPointF a, b;
};

double distanceTo(const Segment& s, QPointF p)
{
    const QPointF d = s.b - s.a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 == 0 ? 0 : ((p - s.a).x() * d.x() + (p - s.a).y() * d.y()) / len2;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = s.a + t * d - p;
    return std::sqrt(q.x() * q.x() + q.y() * q.y());
}

int arg(const QString& call, int index)
{
    return call.section(u'(', 1).section(u')', 0, 0).section(u',', index, index).remove(u'd').toInt();
}

} // namespace

// Draws the log of the file and checks records and replay; with gravel, a
// filled admixture circle of the layers must be black at its centre.
void drawAndCheck(const QString& path, bool gravel)
{
    SCOPED_TRACE(path.toStdString());
    TBoringLog log;
    ASSERT_TRUE(LoadBedFile(path, log));
    TBoringHachData set;
    ASSERT_TRUE(set.Load(boringdrawtest::shippedHatchSetPath()));
    THachCorrection correction;
    correction.Setup(&set, {1, 3, 2, 4});

    // 1 m of depth = 1000 drawing units, as the N graph's depth scale 100.
    const int32_t bottom = log.Records.RockSoils.back().Depth.GetRawValue() / 100;
    TRecordingDrawIF draw(2, 100);
    draw.SetPaperSize(kPaperWidth, bottom);
    draw.BeginDraw();
    EXPECT_EQ(boringdrawtest::drawLayers(draw, correction, log), 0);
    TSPTGraphSetting setting;
    setting.color = kRed;
    TBasicDrawSPTGraph graph(true, 50);
    graph.SetParameters(&draw, 100, false, 250, true, 50, setting);
    graph.OriginX = 1000;
    graph.AxisLength = 1000;
    const int32_t limit = graph.SetScale(1000, 1);
    TSPTGraphPoints points = boringdrawtest::sptPoints(log, graph);
    graph.DrawPoints(points, limit);
    draw.EndDraw();

    TMetafile* metafile = draw.GetMetafile();
    ASSERT_NE(metafile, nullptr);
    QVector<metafiletest::EmfRecord> records;
    ASSERT_TRUE(metafiletest::parseEmf(metafile->SaveToStream(), records));
    QHash<uint32_t, int> counts;
    for (const auto& r : records)
        ++counts[r.type];
    int texts = 0;
    for (const QString& t : draw.Calls(u"TextOut"_qs))
        texts += t.endsWith(u",)") ? 0 : 1;
    ASSERT_GT(draw.Count(u"LineTo"_qs), 100);
    // Every line segment is one LineTo record; a vertical border is a move
    // and a line.
    EXPECT_EQ(counts.value(54), draw.Count(u"LineTo"_qs) + draw.Count(u"VertLine"_qs)) << "EMR_LINETO";
    // Circles of radius 50 and more are ellipses, smaller ones polygons.
    EXPECT_EQ(counts.value(42) + counts.value(3), draw.Count(u"Circle"_qs) + draw.Count(u"Triangle"_qs))
        << "EMR_ELLIPSE + EMR_POLYGON";
    EXPECT_EQ(counts.value(84), texts) << "EMR_EXTTEXTOUTW";
    EXPECT_EQ(counts.value(43), draw.Count(u"Rectangle"_qs)) << "EMR_RECTANGLE";

    // Replayed at 0.5 pixel per drawing unit.
    const double k = 0.5;
    const QImage image = metafile->ToImage(kPaperWidth / 2, bottom / 2);
    ASSERT_FALSE(image.isNull());
    const auto px = [k](double x, double y) { return QPoint(int(x * k), int(y * k)); };

    // A filled hatch circle of the layers is black at its centre.
    if (gravel) {
        bool foundCircle = false;
        for (const QString& c : draw.Calls(u"Circle"_qs)) {
            if (c.contains(u",d") || !c.endsWith(u",21,1)"))
                continue;
            foundCircle = true;
            EXPECT_EQ(QColor(image.pixel(px(arg(c, 0), arg(c, 1)))), QColor(Qt::black)) << c.toStdString();
            break;
        }
        EXPECT_TRUE(foundCircle) << "no gravel circle in the log";
    }

    // A point of the column far from every line and shape is white.
    std::vector<Segment> segments;
    std::vector<std::pair<QPointF, double>> circles;
    QPointF pen;
    for (const QString& call : draw.log) {
        if (call.contains(u",d"))
            continue; // the N graph, right of the column
        if (call.startsWith(u"MoveTo")) {
            pen = QPointF(arg(call, 0), arg(call, 1));
        } else if (call.startsWith(u"LineTo")) {
            const QPointF next(arg(call, 0), arg(call, 1));
            segments.push_back({pen, next});
            pen = next;
        } else if (call.startsWith(u"VertLine")) {
            segments.push_back(
                {QPointF(arg(call, 0), arg(call, 1)), QPointF(arg(call, 0), arg(call, 1) + arg(call, 2))});
        } else if (call.startsWith(u"Circle")) {
            circles.push_back({QPointF(arg(call, 0), arg(call, 1)), double(arg(call, 2))});
        }
    }
    // Searched in the top 3 m of the column, against what lies there.
    const int searchBottom = std::min(bottom - 20, 3000);
    std::erase_if(segments, [&](const Segment& s) { return std::min(s.a.y(), s.b.y()) > searchBottom + 100; });
    std::erase_if(circles, [&](const auto& c) { return c.first.y() - c.second > searchBottom + 100; });
    bool foundGap = false;
    for (int y = 20; y < searchBottom && !foundGap; y += 37) {
        for (int x = 20; x < 580 && !foundGap; x += 23) {
            const QPointF p(x, y);
            double nearest = 1e9;
            for (const Segment& s : segments)
                nearest = std::min(nearest, distanceTo(s, p));
            for (const auto& [centre, r] : circles) {
                const QPointF d = centre - p;
                nearest = std::min(nearest, std::sqrt(d.x() * d.x() + d.y() * d.y()) - r);
            }
            if (nearest < 30)
                continue;
            foundGap = true;
            EXPECT_EQ(QColor(image.pixel(px(x, y))), QColor(Qt::white)) << x << "," << y;
        }
    }
    EXPECT_TRUE(foundGap);

    // The N line in its colour halfway between the first two points.
    if (points.size() < 2)
        return;
    ASSERT_LE(points[0].N, 50);
    ASSERT_LE(points[1].N, 50);
    const double x = 1000 + (points[0].N + points[1].N) * 10.0;
    const double y = (points[0].Depth.GetRawValue() + points[1].Depth.GetRawValue()) / 200.0;
    EXPECT_TRUE(metafiletest::nearColor(image, px(x, y), qRgb(255, 0, 0))) << x << "," << y;
}

TEST(BoringLogMetafile, RecordsMatchTheCallsAndTheReplayShowsTheDrawing)
{
    PELORUM_REQUIRE_REALDATA(dir);
    // Topsoil and debris-flow deposits with eight tests; gravelly sand
    // (531212000) from 5.00 to 10.70 m.
    const struct {
        const char* file;
        bool gravel;
    } logs[] = {{"GeoFUKUI_jiban-opendata/data/18000230651601475/DATA/BED0008.XML", false},
                {"GeoFUKUI_opendata/data/BOREHOLE_SHIGA_201735400410-BED0009.xml", true}};
    for (const auto& l : logs) {
        const QString path = dir + u'/' + QString::fromLatin1(l.file);
        if (!QFile::exists(path))
            GTEST_SKIP() << "missing " << path.toStdString();
        drawAndCheck(path, l.gravel);
    }
}
