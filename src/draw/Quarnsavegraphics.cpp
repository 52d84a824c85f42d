/*
 * Writes a drawing to disk, either as metafile records or as a picture rendered at a chosen
 * resolution. SavePicture picks the route from the file name's extension: metafile names go
 * straight to the metafile's own writer, while other names ask for a dpi, render into a white
 * bitmap and pass it to one of the encoders. The encoders share one helper, which builds the file
 * in memory before anything reaches the disk. Failures come back as false.
 */
#include "draw/Quarnsavegraphics.h"

#include "draw/Quarndrawbase.h"
#include "draw/Quarngdiutil.h"
#include "draw/Quarnmetafile.h"
#include "platform/Atomicwrite.h"
#include "platform/Messageservice.h"
#include "values/Numtext.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

namespace quarn::savegraphics {

namespace {

// Encoding goes to a memory buffer first, so an encoder failure returns before the target file is
// touched. A negative quality leaves the writer's default in place.
bool writeImage(const QString& fileName, const QImage& bitmap, const char* format, int quality = -1)
{
    if (bitmap.isNull()) {
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return false;
    }
    QImageWriter writer(&buffer, format);
    if (quality >= 0) {
        writer.setQuality(quality);
    }
    // PNG and TIFF keep no alpha: the bitmap is opaque.
    const QImage opaque = bitmap.format() == QImage::Format_RGB32 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
    if (!writer.write(opaque)) {
        return false;
    }
    buffer.close();
    return platform::writeFileAtomically(fileName, bytes);
}

// Looks for the dot in the last path component only, so a dot in a folder name does not count.
// "a.b/plan.v2.PNG" gives ".png"; a name without a dot gives an empty string.
QString extensionOf(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

} // namespace

bool SaveMetafile(const QString& fileName, const draw::TMetafile* metafile)
{
    return metafile && metafile->SaveToFile(fileName);
}

bool RenderMetafileToBitmap(QImage& bitmap, int32_t dpi, const draw::TMetafile* metafile)
{
    // Cleared first, so that each failure below leaves a null bitmap, which writeImage refuses.
    bitmap = QImage();
    if (!metafile || dpi < 1) {
        return false;
    }
    double w100 = 0, wpx = 0, h100 = 0, hpx = 0;
    gdiutil::GetDeviceSize(nullptr, w100, wpx, h100, hpx);
    // The size goes through whole screen pixels, so it loses a little twice. With a device of
    // 50800 units and 1920 pixels, a width of 10000 becomes 377 pixels; at 220 dpi the scale is
    // about 2.2917, giving 863.
    const double scaleX = w100 * dpi * 0.0003937 / wpx;
    const double scaleY = h100 * dpi * 0.0003937 / hpx;
    // The metafile's size in reference-screen pixels.
    const int64_t screenW = static_cast<int64_t>(metafile->Width()) * static_cast<int64_t>(wpx) / static_cast<int64_t>(w100);
    const int64_t screenH =
        static_cast<int64_t>(metafile->Height()) * static_cast<int64_t>(hpx) / static_cast<int64_t>(h100);
    const double width = std::trunc(screenW * scaleX);
    const double height = std::trunc(screenH * scaleY);
    // Tested while still double, so the product cannot overflow and the casts to int below stay in
    // range.
    if (width < 1 || height < 1 || width * height > static_cast<double>(MaxBitmapPixels)) {
        return false;
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) {
        return false;
    }
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is moved out.
        QPainter painter(&image);
        metafile->Play(painter, QRectF(0, 0, image.width(), image.height()));
    }
    bitmap = std::move(image);
    return true;
}

bool SaveBitmap(const QString& fileName, const QImage& bitmap)
{
    return writeImage(fileName, bitmap, "bmp");
}

bool SaveJpeg(const QString& fileName, const QImage& bitmap)
{
    return writeImage(fileName, bitmap, "jpeg", 95);
}

bool SaveTiff(const QString& fileName, const QImage& bitmap)
{
    return writeImage(fileName, bitmap, "tiff");
}

bool SavePng(const QString& fileName, const QImage& bitmap)
{
    return writeImage(fileName, bitmap, "png");
}

bool SavePicture(const QString& fileName, const draw::TMetafile* metafile)
{
    if (!metafile) {
        return false;
    }
    const QString extension = extensionOf(fileName);
    if (extension == u".wmf" || extension == u".emf") {
        return SaveMetafile(fileName, metafile);
    }
    // A cancelled box leaves the offered value, which is then used.
    QString answer = QStringLiteral("220");
    platform::messageService().askText(QStringLiteral("画像のdpi"), QStringLiteral("画像のdpiを指定してください"),
                                        answer);
    // The fallback of -1 fails the test below, as does an entered 0.
    const int32_t dpi = TextToInt(answer, -1);
    if (dpi < 1) {
        return false;
    }
    QImage bitmap;
    if (!RenderMetafileToBitmap(bitmap, dpi, metafile)) {
        return false;
    }
    if (extension == u".jpg" || extension == u".jpeg") {
        return SaveJpeg(fileName, bitmap);
    }
    if (extension == u".tif" || extension == u".tiff") {
        return SaveTiff(fileName, bitmap);
    }
    if (extension == u".png") {
        return SavePng(fileName, bitmap);
    }
    // Any other extension, or none, gets BMP data under the unchanged name.
    return SaveBitmap(fileName, bitmap);
}

} // namespace quarn::savegraphics
