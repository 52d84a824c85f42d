#pragma once
// The DXF back-end: a drawing written as a tagged-text DXF file of version
// R12 (12), R13 (13, what the diagram windows write), R14 (14), R2000 (15) or
// R2004 (18), in code page 932, for CAD users.
//
// The file is built in memory as a list of lines (a group code line and a
// value line per item) and written only by SaveToFile: CR LF after every line,
// code page 932, no byte-order mark, numbers never following the locale. A
// character code page 932 lacks is written as the format's "\U+XXXX" escape.
// No value line holds a control character, so codes and values always pair.
//
// What the format gets and does not: entities go to the current layer with an
// AutoCAD colour index (and a true colour when no index matches) and a line
// weight from the pen width code; there are no line types (pen styles are
// stored, not written) and no font styles (bold, italic, underline); Bezier
// segments are flattened to 40 points each; text sizes are estimated, as
// there is no device to measure with; images are written as IMAGE entities
// with their definition objects from version 13 on and not at all in
// version 12. Version 12 has no HATCH and no MTEXT: filled paths are written
// as their outline only and a text box as one TEXT.

#include "draw/Quarndrawbase.h"
#include "draw/Quarndrawpathstock.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace quarn::draw {

class TDrawDxf : public TDrawBase {
public:
    explicit TDrawDxf(int32_t version);
    ~TDrawDxf() override;

    void SetPaperSize(int32_t width, int32_t height) override;
    void SetExtents(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Begin() override;
    void End() override;
    void FillRect(const TDrawRect& rect) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override;
    void EndPath(bool close, bool fill, bool stroke) override;
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4) override;
    void Circle(int32_t x, int32_t y, int32_t radius, bool fill) override;
    void Ellipse(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, bool fill) override;
    void Triangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill) override;
    void Rectangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill) override;
    int32_t TextWidth(const QString& text) override;
    void TextExtent(const QString& text, int32_t& width, int32_t& height) override;
    int32_t FitTextRatio(int32_t width, const QString& text) override;
    void TextOut(int32_t x, int32_t y, uint8_t code, const QString& text) override;
    void TextOutFit(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text) override;
    void TextBox(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text) override;
    // Nothing for a pixel width or height of 0 or below, and nothing in version 12.
    void DrawImage(int32_t x, int32_t y, int32_t width, int32_t height, const QImage* picture, int32_t pixelWidth,
                   int32_t pixelHeight, const QString& fileName) override;
    void SetPenWidth(int32_t code) override;
    void SetPenColor(int32_t color) override;
    void SetPenStyle(int32_t style, int32_t percent) override;
    void SetPen(const TPenSet& pen, int32_t percent) override;
    void SetBrushColor(int32_t color) override;
    void SetFontType(int32_t type) override;
    void SetFontName(const QString& faceName, int32_t type) override;
    void SetFontHeight(int32_t height) override;
    void SetFontSize(int32_t points) override;
    void SetFontWidthRatio(int32_t percent) override;
    void SetFontColor(int32_t color) override;
    void SetFontStyle(bool bold, bool italic, bool underline) override;
    void SetFontAngle(int32_t degrees) override;
    void SetFont(const TFontSet& font) override;
    // Writes the lines atomically; false on any failure, with a file of that
    // name left as it was and the lines unchanged.
    bool SaveToFile(const QString& fileName) override;

    int32_t GetVersion() const { return version_; }
    // The lines written so far, rebuilt from what is stored: for inspection.
    QStringList GetLines() const;
    const QStringList& GetImageObjects() const { return imageObjects_; }
    // The bytes SaveToFile writes.
    QByteArray FileBytes() const;
    const TFontDescription& GetFontDescription() const { return font_; }
    int32_t GetFontType() const { return fontType_; }

    // Number formats.
    QString FormatCoordinate(int64_t v) const;
    static QString FormatReal(double v);
    static QString FormatHandle(int64_t handle);
    // Code-aligned: right-aligned in three characters.
    static QString Aligned(int64_t value);

    // Colour index and true colour (0 when none) of a colour.
    static int ColorToAci(int32_t color, int32_t& trueColor);
    static int32_t LineWeightFromCode(int32_t code);
    // Estimated width and height of a text at the current font.
    void EstimateTextExtent(const QString& text, int32_t& width, int32_t& height) const;
    // Angle of (px, py) seen from (cx, cy), counter-clockwise, five decimals.
    static QString ArcAngle(int64_t cx, int64_t cy, int64_t px, int64_t py);
    // Code-page-932 bytes of a value, with "\U+XXXX" for what the code page lacks.
    static QByteArray EncodeValue(const QString& value);

protected:
    void WritePair(int32_t code, const QString& value);
    QString WriteHandle(int32_t code);
    // The same as the pairs above, without building a QString on the way.
    void WriteAscii(int32_t code, const char* value, qsizetype length);
    template <qsizetype N> void WriteAscii(int32_t code, const char (&value)[N]) { WriteAscii(code, value, N - 1); }
    void WriteCoordinate(int32_t code, int64_t v);
    void WriteNumber(int32_t code, int64_t v);
    void WriteAligned(int32_t code, int64_t v);
    void WritePoint(int32_t index, int64_t x, int64_t y);
    void WriteEntityHead(const char* name);
    void WriteColor(int32_t color);
    void WritePenColor();
    void WriteBrushColor();
    void WriteFontColor();
    void WriteLineWeight();

private:
    // Where lines go: the part before the entities (patched later by
    // SetExtents and End), the rest of the file, or the image objects.
    enum class Sink { Head, Body, Images };
    bool skipped(int32_t code) const { return version_ <= 12 && (code == 100 || code == 370); }
    char* bodyRoom(qsizetype length);
    void appendLine(const QString& line);
    void appendAscii(const char* text, qsizetype length);
    void appendCode(int32_t code);
    void writeHandle(int32_t code);
    void writeColorByLayer(int32_t color);
    void writeHeader();
    void writeClasses();
    void writeTables();
    void writeTables12();
    void writeBlocks();
    void writeObjects();
    void writeLayerColor(int32_t color);
    void writePolylineHead(bool closed);
    void writeVertex(int64_t x, int64_t y);
    void writeSeqEnd();
    void writePolyline(const QVector<QPoint>& points, bool closed);
    void writeHatchHead();
    void writeHatchTail(bool pathBoundary, int64_t seedX, int64_t seedY);
    void writeEllipseAxis(int32_t radiusX, int32_t radiusY);
    QVector<QPoint> flattenPath();
    QString styleName() const;

    int32_t version_;
    int32_t handle_ = 0;
    int seedLine_ = -1;
    int limitsLine_ = -1;
    int viewportLine_ = -1;
    // Lines before the entities, as text.
    QStringList head_;
    // Every later line as its file bytes with CR LF, ASCII only; a line with
    // other characters is stored empty here and its text kept in wide_ under
    // the byte offset where it starts, so it is converted once, on saving.
    // Its first bodySize_ bytes are in use, the rest is room to grow.
    QByteArray body_;
    qsizetype bodySize_ = 0;
    std::vector<std::pair<qsizetype, QString>> wide_;
    Sink sink_ = Sink::Body;
    QStringList imageObjects_;
    QVector<int> imageOwnerLines_; // value lines of imageObjects_ that name the root dictionary
    QStringList imageDictionaries_;
    // The colour index last looked up, as the same colour comes back entity after entity.
    bool colorCached_ = false;
    int32_t cachedColor_ = 0;
    int cachedAci_ = 7;
    int32_t cachedTrueColor_ = 0;

    int32_t penWidth_ = 1;
    int32_t penStyle_ = 1;
    int32_t penScale_ = 100;
    int32_t penColor_ = 0xFFFFFF;
    int32_t brushColor_ = 0xFFFFFF;
    TFontDescription font_;
    int32_t fontType_ = 1;
    TPathStock path_;
};

} // namespace quarn::draw
