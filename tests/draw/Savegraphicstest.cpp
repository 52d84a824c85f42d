// Saving a finished drawing as a picture: the kind by the extension, the
// resolution box, the bitmap's size and content, and that a failed save
// leaves the previous file as it was. Bitmaps are read back by Qt's readers
// and, when installed, by ImageMagick's identify.

#include "Metafileparser.h"

#include "common/Testsupport.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "draw/Quarnsavegraphics.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace metafiletest;
using quarn::TDrawIF;
using quarn::draw::TDrawRect;
using quarn::savegraphics::SavePicture;

namespace {

// Fixture for the save tests. A new temporary folder and a new drawing are made for each test: a
// sheet of 10200 x 7700 with one red rectangle. The recorder behind messages() is shared between
// tests, so it is cleared before and after, otherwise calls or scripted answers left by one test
// would reach the next.
class SavePictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pelorum::test::messages().clear();
        ASSERT_TRUE(dir.isValid());
        draw.SetPaperSize(10200, 7700);
        draw.BeginDraw();
        // The colour value has red in its low byte, as the pixel checks of the bitmap test
        // confirm.
        draw.SetBrushColor(0x0000FF); // red
        // The rectangle is given by its edges, not by width and height: x runs from 1000 to 5000
        // and y from 1000 to 4000, so the point (3000, 2500) probed later is its centre.
        draw.FillRect(TDrawRect{1000, 1000, 5000, 4000});
        draw.EndDraw();
    }
    void TearDown() override { pelorum::test::messages().clear(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    const quarn::draw::TMetafile* picture() const { return draw.GetMetafile(); }
    // A file that cannot be opened gives the same empty array as an empty file. Comparing with
    // non-empty expected bytes therefore fails cleanly when the file is gone.
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Counts the text boxes shown since the last clear() of the recorder; calls of other kinds are
    // passed over.
    static int questions()
    {
        int n = 0;
        for (const auto& call : pelorum::test::messages().calls()) {
            n += call.kind == quarn::platform::RecordingMessageService::Kind::Text ? 1 : 0;
        }
        return n;
    }

    // The folder is deleted with the fixture, together with all that the test saved in it.
    QTemporaryDir dir;
    TDrawIF draw{2, false};
};

// What identify reports about a file. The default values, an empty format and zeros, stand for a
// run that failed, so the comparisons with expected values fail instead of being skipped.
struct Identified {
    QString format;
    int width = 0;
    int height = 0;
    int quality = 0;
};

// ImageMagick's view of a picture; nullopt when identify is not installed.
std::optional<Identified> identify(const QString& file)
{
    const QString program = QStandardPaths::findExecutable(u"identify"_s);
    if (program.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    // The four fields come back on one line with single blanks between them; the split below
    // depends on this order.
    process.start(program, {u"-format"_s, u"%m %w %h %Q"_s, file});
    // waitForFinished also returns false when the program did not start or took more than a
    // minute.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return Identified{};
    }
    const QStringList parts = QString::fromUtf8(process.readAllStandardOutput()).split(u' ');
    if (parts.size() < 4) {
        return Identified{};
    }
    return Identified{parts[0], parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

} // namespace

TEST_F(SavePictureTest, MetafileNamesAreWrittenWithoutAQuestion)
{
    ASSERT_TRUE(SavePicture(path(u"figure.WMF"_s), picture()));
    WmfFile wmf;
    ASSERT_TRUE(parseWmf(bytesOf(path(u"figure.WMF"_s)), wmf));
    EXPECT_EQ(wmf.key, 0x9AC6CDD7u);
    EXPECT_EQ(wmf.box[2], 385);

    ASSERT_TRUE(SavePicture(path(u"figure.emf"_s), picture()));
    const QByteArray emf = bytesOf(path(u"figure.emf"_s));
    QVector<EmfRecord> records;
    ASSERT_TRUE(parseEmf(emf, records));
    EXPECT_EQ(records.first().type, 1u);
    EXPECT_EQ(u32(records.first().body, 32), 0x464D4520u);
    // SetUp cleared the recorder, so this count covers both saves above.
    EXPECT_EQ(questions(), 0);
}

// Each case saves the same drawing and checks the question asked, the format found in the content,
// the size and two pixels. The cancelled box of b.jpg gives 882 x 665, the size that a typed 220
// gives, so cancelling still saves. Names with an unsupported extension or none get BMP content
// under the name as given.
TEST_F(SavePictureTest, BitmapKindsFollowTheExtensionAtTheTypedResolution)
{
    struct Case {
        QString name;
        QString answer; // empty: the box is cancelled
        QByteArray qtFormat;
        QString magickFormat;
        int width;
        int height;
    };
    // The sizes are literals and lie slightly below plain scaling in hundredths of a millimetre:
    // 10200 * 300 / 2540 is 1204.7, while 1203 is expected. A change in rounding shows up here.
    const Case cases[] = {
        {u"a.png"_s, u"300"_s, "png", u"PNG"_s, 1203, 907},
        {u"b.jpg"_s, {}, "jpeg", u"JPEG"_s, 882, 665},
        {u"c.JPEG"_s, u" 300 "_s, "jpeg", u"JPEG"_s, 1203, 907},
        {u"d.TIFF"_s, u"220"_s, "tiff", u"TIFF"_s, 882, 665},
        {u"e.tif"_s, u"96"_s, "tiff", u"TIFF"_s, 384, 290},
        {u"f.bmp"_s, u"220"_s, "bmp", u"BMP"_s, 882, 665},
        {u"g.gif"_s, u"220"_s, "bmp", u"BMP"_s, 882, 665},
        {u"noextension"_s, u"220"_s, "bmp", u"BMP"_s, 882, 665},
    };
    bool identified = false;
    for (const Case& c : cases) {
        // Without this the question count would grow from case to case and an old call could be
        // examined.
        pelorum::test::messages().clear();
        if (!c.answer.isEmpty()) {
            pelorum::test::messages().scriptText(c.answer);
        }
        const QString file = path(c.name);
        ASSERT_TRUE(SavePicture(file, picture())) << c.name.toStdString();
        // Must stop the test on failure, because back() on the next line needs a recorded call.
        ASSERT_EQ(questions(), 1);
        const auto& call = pelorum::test::messages().calls().back();
        EXPECT_EQ(call.caption, u"画像のdpi"_s);
        EXPECT_EQ(call.text, u"画像のdpiを指定してください"_s);

        QImageReader reader(file);
        // Has to precede format(): g.gif holds a BMP and noextension gives no hint, so the name
        // cannot be used to choose the reader.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), c.qtFormat) << c.name.toStdString();
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << c.name.toStdString();
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.name.toStdString();
        // (3000, 2500) of the drawing is inside the filled rectangle; (8000, 6000) outside.
        const QColor inside = image.pixelColor(image.width() * 3000 / 10200, image.height() * 2500 / 7700);
        // Drawing coordinates are scaled to pixels, multiplying before dividing to keep precision
        // in integers. For an image of 1203 x 907 this is pixel (943, 706), and the inside point
        // is (353, 294).
        const QColor outside = image.pixelColor(image.width() * 8000 / 10200, image.height() * 6000 / 7700);
        // The colour limits leave room for JPEG, which does not keep exact values.
        EXPECT_GT(inside.red(), 230) << c.name.toStdString();
        EXPECT_LT(inside.green(), 25);
        EXPECT_LT(inside.blue(), 25);
        EXPECT_GT(outside.red(), 245);
        EXPECT_GT(outside.green(), 245);
        EXPECT_GT(outside.blue(), 245);

        if (const auto seen = identify(file)) {
            identified = true;
            // ImageMagick names a Windows BMP "BMP3".
            EXPECT_TRUE(seen->format.startsWith(c.magickFormat)) << seen->format.toStdString() << " " << c.name.toStdString();
            EXPECT_EQ(seen->width, c.width);
            EXPECT_EQ(seen->height, c.height);
            // Quality is compared for JPEG alone, since the value says nothing about how the other
            // kinds were saved.
            if (c.magickFormat == u"JPEG"_s) {
                EXPECT_EQ(seen->quality, 95);
            }
        }
    }
    // Reached after all cases, so the Qt checks have already run and a failure among them still
    // counts.
    if (!identified) {
        GTEST_SKIP() << "identify not found (package imagemagick): checked with Qt's readers only";
    }
}

TEST_F(SavePictureTest, AnswersThatAreNoResolutionWriteNothing)
{
    // No number, negative, zero and too large. At 100000 dpi this sheet would be about 400,000
    // pixels wide, so the upper limit has to be applied before a bitmap is allocated.
    for (const QString& answer : {u"abc"_s, u"-1"_s, u"0"_s, u"100000"_s, u"2147483647"_s}) {
        pelorum::test::messages().clear();
        pelorum::test::messages().scriptText(answer);
        const QString file = path(u"refused.png"_s);
        EXPECT_FALSE(SavePicture(file, picture())) << answer.toStdString();
        // Not even an empty file may appear under the name.
        EXPECT_FALSE(QFile::exists(file)) << answer.toStdString();
    }
    QImage bitmap;
    // Calls the renderer directly, without the box, to show that it refuses an excessive
    // resolution by itself.
    EXPECT_FALSE(quarn::savegraphics::RenderMetafileToBitmap(bitmap, 100000, picture()));
    EXPECT_TRUE(bitmap.isNull()) << "nothing was allocated";
    EXPECT_FALSE(SavePicture(path(u"none.png"_s), nullptr));
}

TEST_F(SavePictureTest, AnEmptyFrameGivesValidMetafilesAndNoBitmap)
{
    TDrawIF empty(2, false);
    // A width of zero with a normal height is enough to make the frame empty.
    empty.SetPaperSize(0, 7700);
    empty.BeginDraw();
    empty.EndDraw();
    ASSERT_TRUE(SavePicture(path(u"empty.wmf"_s), empty.GetMetafile()));
    WmfFile wmf;
    ASSERT_TRUE(parseWmf(bytesOf(path(u"empty.wmf"_s)), wmf));
    EXPECT_EQ(wmf.records.size(), 1);
    // 300 is an accepted answer elsewhere, so the refusal below comes from the empty frame and not
    // from the resolution.
    pelorum::test::messages().scriptText(u"300"_s);
    EXPECT_FALSE(SavePicture(path(u"empty.png"_s), empty.GetMetafile()));
    EXPECT_FALSE(QFile::exists(path(u"empty.png"_s)));
}

TEST_F(SavePictureTest, AFailedSaveLeavesThePreviousPictureAsItWas)
{
    // A folder that cannot be written.
    const QString locked = path(u"locked"_s);
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The open is itself the probe: if it succeeds, permissions do not bind this user and the
    // checks on the locked folder would prove nothing.
    const bool enforced = !QFile(locked + u"/probe"_s).open(QIODevice::WriteOnly); // root ignores modes
    if (enforced) {
        EXPECT_FALSE(SavePicture(locked + u"/figure.emf"_s, picture()));
        pelorum::test::messages().scriptText(u"220"_s);
        EXPECT_FALSE(SavePicture(locked + u"/figure.png"_s, picture()));
        // Hidden files are listed too, so a temporary file left by a failed save would be noticed.
        EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // Write permission is given back so that the cleanup of the temporary folder can empty this
    // one.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A missing parent folder is not created; the save fails.
    EXPECT_FALSE(SavePicture(path(u"missing/figure.emf"_s), picture()));

    // A write that fails half-way: the previous picture stays byte for byte.
    const QString sub = path(u"half"_s);
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString file = sub + u"/figure.bmp"_s;
    const QByteArray previous = QByteArray("previous picture");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(previous);
    }
    pelorum::test::messages().clear();
    pelorum::test::messages().scriptText(u"300"_s);
    // The bitmap is 1203 x 907 pixels, about a megabyte even at one byte a pixel, so a limit of 64
    // KiB stops the write part-way. The result is 0 when SavePicture returned false.
    const int result =
        pelorum::test::runWithFileSizeLimit(64 * 1024, [&] { return SavePicture(file, picture()) ? 1 : 0; });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(bytesOf(file), previous);
    // The old picture must be the sole file left, with no partly written companion.
    EXPECT_EQ(QDir(sub).entryList(QDir::Files | QDir::Hidden), QStringList{u"figure.bmp"_s});
    // Metafiles of a drawing large enough to pass the limit.
    TDrawIF big(2, false);
    big.SetPaperSize(10200, 7700);
    big.BeginDraw();
    // 3000 texts of seven characters are 21,000 characters, more than the 16 KiB limit used below
    // even at one byte each.
    for (int i = 0; i < 3000; ++i) {
        big.TextOut(100 + i, 100 + i, 9, u"砂混じりシルト"_s);
    }
    big.EndDraw();
    for (const QString& name : {u"figure.wmf"_s, u"figure.emf"_s}) {
        const QString other = sub + u"/"_s + name;
        {
            QFile f(other);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(previous);
        }
        const int failed =
            pelorum::test::runWithFileSizeLimit(16 * 1024, [&] { return SavePicture(other, big.GetMetafile()) ? 1 : 0; });
        EXPECT_EQ(failed, 0) << name.toStdString();
        EXPECT_EQ(bytesOf(other), previous);
    }
}
