// Every sampled delivered log: its layers build their hatches without a
// refusal, and nothing of a layer's hatch leaves the layer's band.

#include "Logfixture.h"
#include "common/Testsupport.h"

#include "draw/Quarndrawif.h"
#include "exchange/Beddocument.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Checks every coordinate it is given against a band; draws nothing.
class TBandCheckDrawIF : public TDrawIF {
public:
    TBandCheckDrawIF() : TDrawIF(0, false) {}
    // Set anew before each layer is drawn. Its edges count as inside, so a hatch line lying
    // exactly on a layer boundary or on x 600 passes.
    draw::TDrawRect band;
    // Counts checked points rather than drawing calls: one LineTo adds 1, one VertLine adds 2.
    // Only its change across a layer matters.
    int calls = 0;
    QStringList outside;

    using TDrawIF::Circle;
    using TDrawIF::FillRect;
    using TDrawIF::LineTo;
    using TDrawIF::MoveTo;
    using TDrawIF::Rectangle;
    using TDrawIF::Triangle;
    using TDrawIF::VertLine;

    void MoveTo(int32_t x, int32_t y) override { point(u"MoveTo", x, y); }
    void LineTo(int32_t x, int32_t y) override { point(u"LineTo", x, y); }
    void VertLine(int32_t x, int32_t y, int32_t length) override
    {
        point(u"VertLine", x, y);
        point(u"VertLine", x, y + length);
    }
    void Circle(int32_t x, int32_t y, int32_t r, bool) override
    {
        // Two opposite corners of the bounding square are enough, since the band is an
        // axis-parallel rectangle.
        point(u"Circle", x - r, y - r);
        point(u"Circle", x + r, y + r);
    }
    void Triangle(int32_t x, int32_t y, int32_t w, int32_t h, bool) override
    {
        point(u"Triangle", x, y);
        // The height is taken upwards, towards smaller y, unlike that of a rectangle.
        point(u"Triangle", x + w, y - h);
    }
    void Rectangle(int32_t x, int32_t y, int32_t w, int32_t h, bool) override
    {
        point(u"Rectangle", x, y);
        point(u"Rectangle", x + w, y + h);
    }
    void FillRect(const draw::TDrawRect& r) override
    {
        point(u"FillRect", r.left, r.top);
        point(u"FillRect", r.right, r.bottom);
    }

private:
    void point(const char16_t* what, int32_t x, int32_t y)
    {
        ++calls;
        if (x < band.left || x > band.right || y < band.top || y > band.bottom)
            outside << QStringLiteral("%1(%2,%3) outside %4-%5")
                           .arg(QString::fromUtf16(what))
                           .arg(x)
                           .arg(y)
                           .arg(band.top)
                           .arg(band.bottom);
    }
};

// Paths of the manifest rows that pass both column filters. An unreadable manifest gives an empty
// list, which the size assertion of the test then reports.
QStringList boringLogFiles(const QString& dir)
{
    QFile manifest(QDir(dir).filePath(QStringLiteral("MANIFEST.tsv")));
    QStringList files;
    if (!manifest.open(QIODevice::ReadOnly))
        return files;
    QTextStream in(&manifest);
    // Drops the first line, so it is never matched as a row.
    in.readLine();
    while (!in.atEnd()) {
        const QStringList cols = in.readLine().split(u'\t');
        // The size test comes first because short rows would make cols[10] an index out of range.
        if (cols.size() > 10 && cols[5] == u"ボーリング情報" && cols[10] == u"yes")
            files << QDir(dir).filePath(cols[0]);
    }
    return files;
}

// Under the sanitizers all 1,260 logs take minutes: every 10th is drawn
// unless PELORUM_REALDATA_ALL is set.
int sampleStep()
{
    // Being set is enough: an empty value or 0 also selects every log.
    return qEnvironmentVariableIsSet("PELORUM_REALDATA_ALL") ? 1 : 10;
}

} // namespace

TEST(BoringLogDrawRealData, LayersBuildHatchesInsideTheirBands)
{
    PELORUM_REQUIRE_REALDATA(dir);
    const QStringList files = boringLogFiles(dir);
    ASSERT_GT(files.size(), 1000);
    TBoringHachData set;
    ASSERT_TRUE(set.Load(boringdrawtest::shippedHatchSetPath()));
    THachCorrection correction;
    correction.Setup(&set, {1, 3, 2, 4});

    int logs = 0, layers = 0, drawn = 0;
    QStringList refused;
    for (int i = 0; i < files.size(); i += sampleStep()) {
        TBoringLog log;
        // A file that fails to load is passed over without an error; the lower bound on logs after
        // the loop keeps the test from passing on next to nothing.
        if (!LoadBedFile(files[i], log))
            continue;
        ++logs;
        TBandCheckDrawIF check;
        draw::TBorHachIF builder;
        builder.SetDrawIF(&check, &correction);
        builder.SetScale(1.4);
        builder.SetWidth(600);
        TDepth top(0);
        for (TRockSoil& layer : log.Records.RockSoils) {
            ++layers;
            // The count is tested first, so that the GetRock(0) calls below, guarded by this flag,
            // have a rock to read.
            const bool drawable = layer.GetRockCount() > 0 && !top.IsNoValue() && !layer.Depth.IsNoValue() &&
                                  layer.Depth.GetRawValue() > top.GetRawValue();
            // Raw depth over 100 gives drawing units, 1000 to the metre: a layer from 5.00 to
            // 10.70 m gets the band 5000 to 10700. The builder's depth divisor is not set here, so
            // its default has to agree with this.
            check.band = {0, top.GetRawValue() / 100, 600, layer.Depth.GetRawValue() / 100};
            const int before = check.calls;
            const bool ok = builder.DrawLayer(layer, top, layer.Depth, 0);
            drawn += check.calls > before ? 1 : 0;
            // A refusal counts as a failure only for a drawable layer whose first rock has kind 1
            // to 3 and at least one class.
            if (drawable && !ok && layer.GetRock(0).Kind >= 1 && layer.GetRock(0).Kind <= 3 &&
                layer.GetRock(0).GetRockClassCount() > 0)
                refused << QStringLiteral("%1: %2").arg(files[i].section(u'/', -3), layer.Name);
            if (!ok && !drawable) {
                EXPECT_EQ(check.calls, before) << "a refused layer draws nothing";
            }
            // Moves on after a refused layer too. A layer without a depth value therefore makes
            // the next one undrawable as well.
            top = layer.Depth;
        }
        EXPECT_TRUE(check.outside.isEmpty())
            << files[i].toStdString() << ": " << check.outside.mid(0, 5).join(u"; ").toStdString();
    }
    // More than 10 logs when sampling every 10th, more than 100 when all are drawn.
    EXPECT_GT(logs, 100 / sampleStep());
    EXPECT_GT(drawn, layers / 2) << "most delivered layers have a hatch";
    EXPECT_TRUE(refused.isEmpty()) << refused.size() << " refused, e.g. "
                                   << refused.mid(0, 5).join(u"; ").toStdString();
    RecordProperty("logs", logs);
    RecordProperty("layers", layers);
}
