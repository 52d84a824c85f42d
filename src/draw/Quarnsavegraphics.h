#pragma once
// Saving a finished drawing (the metafile back-end's picture) as a picture
// file whose kind follows the file name's extension, in any letter case:
// ".wmf" and ".emf" straight from the metafile, every other name through a
// bitmap at a resolution the user types (".bmp", ".jpg"/".jpeg", ".tif"/
// ".tiff", ".png"; any other extension, or none, gets BMP data under the
// name given).
//
// Every writer encodes into memory first and replaces the file as a whole:
// on any failure the result is false and a file of that name is left as it
// was. Nothing is shown to the user; that is the caller's.

#include <QString>
#include <cstdint>

class QImage;

namespace quarn::draw {
class TMetafile;
}

namespace quarn::savegraphics {

// Bitmaps past this many pixels (1 GiB at 32 bits) are refused before
// anything is allocated.
inline constexpr int64_t MaxBitmapPixels = int64_t(1) << 28;

// True when the file was written. Asks for the resolution (the message
// service's input box, "220" offered and used when cancelled) for every
// bitmap kind; an answer that is no integer of 1 or more gives false.
bool SavePicture(const QString& fileName, const draw::TMetafile* metafile);
bool SaveMetafile(const QString& fileName, const draw::TMetafile* metafile);
// The metafile's screen size scaled to dpi, on white; false (bitmap null)
// for a resolution below 1, an empty frame or a bitmap past the cap.
bool RenderMetafileToBitmap(QImage& bitmap, int32_t dpi, const draw::TMetafile* metafile);
bool SaveBitmap(const QString& fileName, const QImage& bitmap);
// Quality 95.
bool SaveJpeg(const QString& fileName, const QImage& bitmap);
bool SaveTiff(const QString& fileName, const QImage& bitmap);
bool SavePng(const QString& fileName, const QImage& bitmap);

} // namespace quarn::savegraphics
