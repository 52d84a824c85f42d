#pragma once
// The one object through which every diagram, graph and preview draws.
//
// A caller creates it with a device kind (1 screen, 2 metafile, 3 DXF,
// 4 printer, 5 PDF), draws with integer device values or with model values
// (TMeter, raw = value x 100000), and never talks to a device directly. The
// interface owns one back-end, converts every coordinate and length to a
// device value, adds its origin, keeps pen, brush and font state with their
// defaults, collects lines into paths and forwards each call.
//
// Conversion: an integer v becomes v x facade factor; a model value m becomes
// raw(m) under facade scaling (the DXF device), else raw(m) / ratio truncated
// toward zero. x values get the device offset x, y values offset y; lengths
// get none. Products and sums are formed in 64 bits and clamped to 32.
//
// Choices made here: a resolution ratio below 1 is taken as 1; without a
// back-end every forwarding operation does nothing and answers 0, false or
// none; clipping keeps its rectangle but is never switched on. Under facade
// scaling font heights are multiplied by the facade factor too, so that a DXF
// text has the same size against the drawing as on the other devices.

#include "draw/Quarndrawbase.h"
#include "draw/Quarndrawobject.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QImage;

namespace quarn::draw {

class TMetafile;

// Makes a back-end for a device kind; option is SelectDevice's option.
using TBackEndMaker = std::function<std::unique_ptr<TDrawBase>(int32_t option)>;

// The table of back-end makers by device kind (1 to 5). Kinds 1 to 3 are
// filled by this library itself; the printer and PDF libraries register 4
// and 5 at program start. An empty maker removes the entry. Returns the maker
// the kind had before (so a test can put it back).
TBackEndMaker SetBackEndFactory(int32_t kind, TBackEndMaker maker);
// The maker of a kind, or an empty one.
TBackEndMaker GetBackEndFactory(int32_t kind);

} // namespace quarn::draw

namespace quarn {

class TDrawIF {
public:
    TDrawIF(int32_t deviceKind, bool facadeScaling);
    TDrawIF(const TDrawIF&) = delete;
    TDrawIF& operator=(const TDrawIF&) = delete;
    virtual ~TDrawIF();

    virtual void SetFacadeScaling(bool flag);
    virtual bool GetFacadeScaling() const { return facadeScaling_; }
    virtual void SetResolutionRatio(int32_t ratio);
    int32_t GetResolutionRatio() const { return resolutionRatio_; }
    // Kinds 1 to 5 with a registered maker; false and nothing changed
    // otherwise. Selecting the current kind changes nothing.
    virtual bool SelectDevice(int32_t kind, int32_t option);
    virtual int32_t GetDeviceKind() const { return deviceKind_; }

    virtual TMeter DeviceToModel(int32_t v) const;
    virtual TMeter DeviceToModelOffset(const TMeter& m, int32_t v) const;
    virtual int32_t ModelToDevice(const TMeter& m) const;
    virtual int32_t ModelToDeviceOffset(int32_t v, const TMeter& m) const;

    virtual void SetPaperSize(int32_t width, int32_t height);
    virtual void SetExtents(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void BeginDraw();
    virtual void EndDraw();

    virtual void AddLayer(const draw::TCadLayer& layer);
    virtual void SelectLayer(const QString& name);
    virtual void ClearLayers();
    virtual std::shared_ptr<draw::TCadLayer> GetCurrentLayer() const;

    virtual void SetOrigin(int32_t x, int32_t y);
    virtual void SetOrigin(int32_t x, const TMeter& y);
    virtual void SetOrigin(const TMeter& x, int32_t y);
    virtual void SetOrigin(const TMeter& x, const TMeter& y);
    virtual void SetOriginX(int32_t x);
    virtual void SetOriginX(const TMeter& x);
    virtual void SetOriginY(int32_t y);
    virtual void SetOriginY(const TMeter& y);
    virtual void GetOrigin(int32_t& x, int32_t& y) const;
    virtual void GetOrigin(int32_t& x, TMeter& y) const;
    virtual void GetOrigin(TMeter& x, int32_t& y) const;
    virtual void GetOrigin(TMeter& x, TMeter& y) const;
    virtual void GetOriginX(int32_t& x) const;
    virtual void GetOriginX(TMeter& x) const;
    virtual void GetOriginY(int32_t& y) const;
    virtual void GetOriginY(TMeter& y) const;

    virtual void SetClipRect(const draw::TDrawRect& rect);
    virtual void GetClipRect(draw::TDrawRect& rect) const;

    virtual void FillRect(const draw::TDrawRect& rect);
    virtual void FillRect(int32_t left, const TMeter& top, int32_t right, const TMeter& bottom);
    virtual void FillRect(const TMeter& left, int32_t top, const TMeter& right, int32_t bottom);
    virtual void FillRect(const TMeter& left, const TMeter& top, const TMeter& right, const TMeter& bottom);

    virtual void MoveTo(int32_t x, int32_t y);
    virtual void MoveTo(int32_t x, const TMeter& y);
    virtual void MoveTo(const TMeter& x, int32_t y);
    virtual void MoveTo(const TMeter& x, const TMeter& y);
    virtual void LineTo(int32_t x, int32_t y);
    virtual void LineTo(int32_t x, const TMeter& y);
    virtual void LineTo(const TMeter& x, int32_t y);
    virtual void LineTo(const TMeter& x, const TMeter& y);
    virtual void HorzLine(int32_t x, int32_t y, int32_t length);
    virtual void HorzLine(int32_t x, const TMeter& y, int32_t length);
    virtual void HorzLine(const TMeter& x, int32_t y, const TMeter& length);
    virtual void HorzLine(const TMeter& x, const TMeter& y, const TMeter& length);
    virtual void VertLine(int32_t x, int32_t y, int32_t length);
    virtual void VertLine(int32_t x, const TMeter& y, const TMeter& length);
    virtual void VertLine(const TMeter& x, int32_t y, int32_t length);
    virtual void VertLine(const TMeter& x, const TMeter& y, const TMeter& length);
    virtual void BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    virtual void BezierTo(int32_t x1, const TMeter& y1, int32_t x2, const TMeter& y2, int32_t x3, const TMeter& y3);
    virtual void BezierTo(const TMeter& x1, int32_t y1, const TMeter& x2, int32_t y2, const TMeter& x3, int32_t y3);
    virtual void BezierTo(const TMeter& x1, const TMeter& y1, const TMeter& x2, const TMeter& y2, const TMeter& x3,
                          const TMeter& y3);
    virtual void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    virtual void Arc(int32_t x1, const TMeter& y1, int32_t x2, const TMeter& y2, int32_t x3, const TMeter& y3,
                     int32_t x4, const TMeter& y4);
    virtual void Arc(const TMeter& x1, int32_t y1, const TMeter& x2, int32_t y2, const TMeter& x3, int32_t y3,
                     const TMeter& x4, int32_t y4);
    virtual void Arc(const TMeter& x1, const TMeter& y1, const TMeter& x2, const TMeter& y2, const TMeter& x3,
                     const TMeter& y3, const TMeter& x4, const TMeter& y4);
    virtual void Circle(int32_t x, int32_t y, int32_t radius, bool fill);
    virtual void Circle(int32_t x, const TMeter& y, int32_t radius, bool fill);
    virtual void Circle(const TMeter& x, int32_t y, int32_t radius, bool fill);
    virtual void Circle(const TMeter& x, const TMeter& y, const TMeter& radius, bool fill);
    virtual void Ellipse(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, bool fill);
    virtual void Ellipse(int32_t x, const TMeter& y, int32_t radiusX, const TMeter& radiusY, bool fill);
    virtual void Ellipse(const TMeter& x, int32_t y, const TMeter& radiusX, int32_t radiusY, bool fill);
    virtual void Ellipse(const TMeter& x, const TMeter& y, const TMeter& radiusX, const TMeter& radiusY, bool fill);
    virtual void Triangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill);
    virtual void Triangle(int32_t x, const TMeter& y, int32_t width, int32_t height, bool fill);
    virtual void Triangle(const TMeter& x, int32_t y, int32_t width, int32_t height, bool fill);
    virtual void Triangle(const TMeter& x, const TMeter& y, const TMeter& width, const TMeter& height, bool fill);
    virtual void Rectangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill);
    virtual void Rectangle(int32_t x, const TMeter& y, int32_t width, int32_t height, bool fill);
    virtual void Rectangle(int32_t x, const TMeter& y, int32_t width, const TMeter& height, bool fill);
    virtual void Rectangle(const TMeter& x, int32_t y, int32_t width, int32_t height, bool fill);
    virtual void Rectangle(const TMeter& x, int32_t y, const TMeter& width, int32_t height, bool fill);
    virtual void Rectangle(const TMeter& x, const TMeter& y, const TMeter& width, const TMeter& height, bool fill);
    virtual void RectangleLTRB(int32_t left, int32_t top, int32_t right, int32_t bottom, bool fill);
    virtual void RectangleLTRB(int32_t left, const TMeter& top, int32_t right, const TMeter& bottom, bool fill);
    virtual void RectangleLTRB(const TMeter& left, int32_t top, const TMeter& right, int32_t bottom, bool fill);
    virtual void RectangleLTRB(const TMeter& left, const TMeter& top, const TMeter& right, const TMeter& bottom,
                               bool fill);

    virtual int32_t TextWidth(const QString& text);
    virtual void TextExtent(const QString& text, int32_t& width, int32_t& height);
    virtual void TextOut(int32_t x, int32_t y, int32_t code, const QString& text);
    virtual void TextOut(int32_t x, const TMeter& y, int32_t code, const QString& text);
    virtual void TextOut(const TMeter& x, int32_t y, int32_t code, const QString& text);
    virtual void TextOut(const TMeter& x, const TMeter& y, int32_t code, const QString& text);
    virtual int32_t FitTextRatio(int32_t width, const QString& text);
    virtual void TextOutFit(int32_t x, int32_t y, int32_t width, int32_t code, const QString& text);
    virtual void TextOutFit(int32_t x, const TMeter& y, int32_t width, int32_t code, const QString& text);
    virtual void TextOutFit(const TMeter& x, int32_t y, const TMeter& width, int32_t code, const QString& text);
    virtual void TextOutFit(const TMeter& x, const TMeter& y, const TMeter& width, int32_t code, const QString& text);
    virtual void TextBox(int32_t x, int32_t y, int32_t width, int32_t code, const QString& text);
    virtual void TextBox(int32_t x, const TMeter& y, int32_t width, int32_t code, const QString& text);
    virtual void TextBox(const TMeter& x, int32_t y, const TMeter& width, int32_t code, const QString& text);
    virtual void TextBox(const TMeter& x, const TMeter& y, const TMeter& width, int32_t code, const QString& text);
    virtual void DrawImage(int32_t x, int32_t y, int32_t width, int32_t height, const QImage* picture,
                           int32_t pixelWidth, int32_t pixelHeight, const QString& fileName);
    virtual void DrawImage(int32_t x, const TMeter& y, int32_t width, const TMeter& height, const QImage* picture,
                           int32_t pixelWidth, int32_t pixelHeight, const QString& fileName);
    virtual void DrawImage(const TMeter& x, int32_t y, const TMeter& width, int32_t height, const QImage* picture,
                           int32_t pixelWidth, int32_t pixelHeight, const QString& fileName);
    virtual void DrawImage(const TMeter& x, const TMeter& y, const TMeter& width, const TMeter& height,
                           const QImage* picture, int32_t pixelWidth, int32_t pixelHeight, const QString& fileName);

    virtual void SetPenWidth(int32_t code);
    virtual void SetPenColor(int32_t color);
    virtual void SetPenStyle(int32_t style, int32_t percent = 100);
    virtual void SetPen(const TPenSet& pen, int32_t percent = 100);
    virtual void SetDefaultPen(const TPenSet& pen);
    virtual void RestoreDefaultPen();
    virtual int32_t GetPenWidth() const { return pen_.Width; }
    virtual int32_t GetPenColor() const { return pen_.Color; }
    virtual int32_t GetPenStyle() const { return pen_.Style; }
    virtual void SetBrushColor(int32_t color);
    virtual void SetDefaultBrushColor(int32_t color);
    virtual void RestoreDefaultBrushColor();
    virtual int32_t GetBrushColor() const { return brushColor_; }
    virtual void SetFontType(int32_t type);
    virtual void SetFontName(const QString& faceName, int32_t type);
    virtual void SetFontHeight(int32_t height);
    virtual void SetFontSize(double points);
    virtual void SetFontWidthRatio(int32_t percent);
    virtual void SetFontColor(int32_t color);
    virtual void SetFontStyle(bool bold, bool italic, bool underline);
    virtual void SetFontAngle(int32_t degrees);
    virtual void SetFont(const TFontSet& font);
    virtual void SetDefaultFont(const TFontSet& font);
    virtual void RestoreDefaultFont();
    virtual int32_t GetFontType() const { return font_.Type; }
    virtual int32_t GetFontHeight() const { return font_.Height; }
    virtual int32_t GetFontSize() const;
    virtual int32_t GetFontWidthRatio() const { return font_.WidthRatio; }
    virtual int32_t GetFontColor() const { return font_.Color; }
    virtual void GetFontStyle(bool& bold, bool& italic, bool& underline) const;
    virtual int32_t GetFontAngle() const { return font_.Angle; }
    virtual void RestoreDefaultPenAndBrush();
    virtual void RestoreDefaults();
    virtual void SetBackEndFlag(bool flag);
    virtual bool GetBackEndFlag() const;

    // The metafile of a metafile back-end; none for every other device.
    virtual draw::TMetafile* GetMetafile() const;
    // The metafile as EMF bytes and, with bitmap, a picture of it at dpi;
    // nothing without a metafile.
    virtual void CopyToClipboard(bool withBitmap, int32_t dpi);
    // The bitmap of a screen back-end; none otherwise.
    virtual QImage* GetBitmap() const;
    virtual bool SaveToFile(const QString& fileName);

    virtual void Initialize();
    virtual void StartDocument();
    virtual void EndDocument();
    virtual void SetPrintOffset(int32_t x, int32_t y);
    virtual int32_t SetClipRegion(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void SelectClipRegion(int32_t region);
    virtual void ClearClipRegion();
    virtual double GetPrintScale();
    virtual void GetPageSize(int32_t& width, int32_t& height);
    virtual void SetFitToPage(bool fit);
    virtual void NewPage();
    virtual void GetPrintableSize(int32_t& width, int32_t& height);
    virtual void FitToPage(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void ResetFit();

    // Ends a pending path at the back-end with these flags; nothing without one.
    void FlushPath(bool close, bool fill, bool stroke);

    // The current back-end (for the libraries that wrap one); may be none.
    draw::TDrawBase* GetBackEnd() const { return backEnd_.get(); }
    const TPenSet& GetPen() const { return pen_; }
    const TFontSet& GetFont() const { return font_; }
    const TPenSet& GetDefaultPen() const { return defaultPen_; }
    const TFontSet& GetDefaultFont() const { return defaultFont_; }
    int32_t GetDefaultBrushColor() const { return defaultBrushColor_; }
    bool IsPathPending() const { return pathPending_; }

private:
    int32_t cv(int32_t v) const;
    int32_t cv(const TMeter& m) const;
    int32_t ox(int32_t x) const;
    int32_t oy(int32_t y) const;
    void updateOffsets();
    void fillRectBody(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void moveToBody(int32_t x, int32_t y);
    void lineToBody(int32_t x, int32_t y);
    void horzLineBody(int32_t x, int32_t y, int32_t length);
    void vertLineBody(int32_t x, int32_t y, int32_t length);
    void bezierBody(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    void arcBody(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
    void circleBody(int32_t x, int32_t y, int32_t radius, bool fill);
    void ellipseBody(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, bool fill);
    void triangleBody(int32_t x, int32_t y, int32_t width, int32_t height, bool fill);
    void rectangleBody(int32_t x, int32_t y, int32_t width, int32_t height, bool fill);
    void textOutBody(int32_t x, int32_t y, int32_t code, const QString& text);
    void textOutFitBody(int32_t x, int32_t y, int32_t width, int32_t code, const QString& text);
    void textBoxBody(int32_t x, int32_t y, int32_t width, int32_t code, const QString& text);
    void drawImageBody(int32_t x, int32_t y, int32_t width, int32_t height, const QImage* picture,
                       int32_t pixelWidth, int32_t pixelHeight, const QString& fileName);
    int32_t scaledHeight(int32_t height) const;

    int32_t deviceKind_ = 0;
    bool facadeScaling_ = false;
    std::unique_ptr<draw::TDrawBase> backEnd_;
    int32_t resolutionRatio_ = 1;
    int32_t backEndRatio_ = 1;
    int32_t facadeFactor_ = 1;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    TMeter originModelX_{0};
    TMeter originModelY_{0};
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
    bool pathPending_ = false;
    bool clipping_ = false;
    draw::TDrawRect clipRect_;
    int32_t brushColor_ = 0xFFFFFF;
    TPenSet pen_;
    TFontSet font_;
    int32_t defaultBrushColor_ = 0xFFFFFF;
    TPenSet defaultPen_;
    TFontSet defaultFont_;
};

} // namespace quarn
