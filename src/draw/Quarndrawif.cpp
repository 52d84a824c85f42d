/*
 * Draws through one replaceable back-end chosen by a device number, and takes coordinates either
 * as plain integers or as TMeter values. A small table maps each number to a maker; SelectDevice
 * runs the maker and resets the pen, brush and font defaults. A drawing call passes through three
 * stages: an overload converts its arguments with cv, a body method adds the origin with ox and
 * oy, and the back-end receives the result. Lines and curves collect in one open path, tracked by
 * pathPending_, which the other shapes, text, images and pen changes end first. Select the device,
 * then set ratio and origin, then draw between BeginDraw and EndDraw.
 */
#include "draw/Quarndrawif.h"

#include "draw/Quarndrawdisp.h"
#include "draw/Quarndrawdxf.h"
#include "draw/Quarndrawmetafile.h"
#include "draw/Quarnmetafile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <array>
#include <cmath>

namespace quarn::draw {

namespace {

// Valid kinds run from 1 to 5. The table has LastKind + 1 slots so that a kind is its own index;
// slot 0 is out of range for both factory functions.
constexpr int32_t FirstKind = 1;
constexpr int32_t LastKind = 5;

std::array<TBackEndMaker, LastKind + 1>& makers()
{
    // Built-in devices are entered on first use, so a static library needs no
    // start-up registration for them.
    static std::array<TBackEndMaker, LastKind + 1> table = [] {
        // Kinds 4 and 5 get no maker here; they become usable once SetBackEndFactory supplies one.
        std::array<TBackEndMaker, LastKind + 1> t;
        t[1] = [](int32_t) -> std::unique_ptr<TDrawBase> { return std::make_unique<TDrawDisp>(); };
        t[2] = [](int32_t) -> std::unique_ptr<TDrawBase> { return std::make_unique<TDrawMetafile>(); };
        t[3] = [](int32_t option) -> std::unique_ptr<TDrawBase> {
            // Options 12, 13 and 14 are taken as they are and anything else becomes 13, so the -1
            // passed by the constructor gives 13 and an option of 15 does too.
            const int32_t version = option >= 12 && option <= 14 ? option : 13;
            return std::make_unique<TDrawDxf>(version);
        };
        return t;
    }();
    return table;
}

} // namespace

// Replaces the maker of one kind and hands back the old one, so a caller can restore it later.
// Back-ends already made are not touched; the new maker is used the next time SelectDevice builds
// that kind. For a kind outside the range the given maker is dropped and an empty one returned,
// which looks the same as replacing an empty slot.
TBackEndMaker SetBackEndFactory(int32_t kind, TBackEndMaker maker)
{
    if (kind < FirstKind || kind > LastKind) {
        return {};
    }
    TBackEndMaker previous = std::move(makers()[kind]);
    makers()[kind] = std::move(maker);
    return previous;
}

// Returns a copy of the maker. An empty result means either an unknown kind or a slot with no
// maker, and SelectDevice treats both as failure.
TBackEndMaker GetBackEndFactory(int32_t kind)
{
    if (kind < FirstKind || kind > LastKind) {
        return {};
    }
    return makers()[kind];
}

} // namespace quarn::draw

namespace quarn {

using draw::ClampToInt32;
using draw::TDrawRect;

TDrawIF::TDrawIF(int32_t deviceKind, bool facadeScaling) : facadeScaling_(facadeScaling)
{
    // The result is not checked: if the kind has no maker the object simply has no back-end, and
    // the methods below test for that before they use it.
    SelectDevice(deviceKind, -1);
}

TDrawIF::~TDrawIF() = default;

void TDrawIF::SetFacadeScaling(bool flag)
{
    // Recomputing is needed only on a real change, because the flag decides how the ratio is split
    // and which form of the origin is used.
    if (flag != facadeScaling_) {
        facadeScaling_ = flag;
        SetResolutionRatio(resolutionRatio_);
    }
}

// Splits the ratio so that backEndRatio_ times facadeFactor_ is again the whole ratio. With 100
// and facade scaling on, the back-end gets 1 and integers are multiplied by 100 here; with it off,
// the back-end gets 100 and integers pass unchanged. Scaling on both sides would apply the ratio
// twice.
void TDrawIF::SetResolutionRatio(int32_t ratio)
{
    // A ratio below 1 would divide by zero or flip every sign: taken as 1.
    resolutionRatio_ = ratio < 1 ? 1 : ratio;
    backEndRatio_ = facadeScaling_ ? 1 : resolutionRatio_;
    facadeFactor_ = facadeScaling_ ? resolutionRatio_ : 1;
    // The offsets depend on facadeScaling_, which may just have changed in SetFacadeScaling, so
    // they are chosen again here.
    updateOffsets();
    if (backEnd_) {
        backEnd_->SetResolutionRatio(backEndRatio_);
    }
}

// Makes the back-end for a kind and resets the drawing state. On failure it returns false before
// anything is changed, so the former back-end stays in use. The new defaults are only stored here;
// BeginDraw is what sends them to the device.
bool TDrawIF::SelectDevice(int32_t kind, int32_t option)
{
    // The option is not looked at when the kind stays the same: asking for kind 3 with 14 while a
    // kind 3 back-end exists keeps that back-end and its version.
    if (backEnd_ && kind == deviceKind_) {
        return true;
    }
    const draw::TBackEndMaker maker = draw::GetBackEndFactory(kind);
    if (!maker) {
        return false;
    }
    std::unique_ptr<draw::TDrawBase> made = maker(option);
    if (!made) {
        return false;
    }
    backEnd_ = std::move(made);
    // Kind 3 is scaled in this class and the other kinds in the back-end, whatever the flag was
    // before. This comes after backEnd_ is replaced, so that a ratio sent by the call reaches the
    // new back-end and not the old one.
    SetFacadeScaling(kind == 3);
    deviceKind_ = kind;
    // A path opened on the former back-end means nothing to the new one, so it is forgotten rather
    // than ended.
    pathPending_ = false;

    defaultBrushColor_ = 0xFFFFFF;
    defaultPen_ = TPenSet(1, 0, 1);
    // FaceName is not assigned in this block, so a face name given through SetDefaultFont stays in
    // the default font across a device change.
    defaultFont_.Type = 1;
    defaultFont_.SetSize(10);
    defaultFont_.Color = 0;
    defaultFont_.WidthRatio = 100;
    defaultFont_.Angle = 0;
    defaultFont_.Bold = false;
    defaultFont_.Italic = false;
    defaultFont_.Underline = false;

    brushColor_ = defaultBrushColor_;
    font_ = defaultFont_;
    pen_ = defaultPen_;
    return true;
}

// Multiplies in 64 bits and clamps, so a large value stops at the int32_t limit instead of
// wrapping. At ratio 100, 7 becomes 700. The whole ratio is used here, whether or not facade
// scaling is on.
TMeter TDrawIF::DeviceToModel(int32_t v) const
{
    return TMeter(ClampToInt32(static_cast<int64_t>(v) * resolutionRatio_), KindMaskMeter);
}

TMeter TDrawIF::DeviceToModelOffset(const TMeter& m, int32_t v) const
{
    return TMeter(ClampToInt32(static_cast<int64_t>(m.GetRawValue()) + static_cast<int64_t>(v) * resolutionRatio_),
                  KindMaskMeter);
}

// Integer division drops the fraction towards zero: at ratio 100, 799 gives 7 and -799 gives -7.
// Going to device units and back can therefore lose up to ratio - 1 raw units. The lower limit of
// 1 in SetResolutionRatio keeps the divisor from being zero.
int32_t TDrawIF::ModelToDevice(const TMeter& m) const
{
    return m.GetRawValue() / resolutionRatio_;
}

int32_t TDrawIF::ModelToDeviceOffset(int32_t v, const TMeter& m) const
{
    return ClampToInt32(static_cast<int64_t>(v) + m.GetRawValue() / resolutionRatio_);
}

// Brings an integer argument to the unit the back-end expects. At ratio 100 with facade scaling, 5
// becomes 500; without it the factor is 1 and 5 stays 5. It adds no origin, so it also serves for
// widths, heights and radii.
int32_t TDrawIF::cv(int32_t v) const
{
    return ClampToInt32(static_cast<int64_t>(v) * facadeFactor_);
}

// The TMeter counterpart, giving the same unit as the integer form so that both kinds can be mixed
// in one call. At ratio 100 a raw value of 550 stays 550 with facade scaling and becomes 5 without
// it.
int32_t TDrawIF::cv(const TMeter& m) const
{
    return facadeScaling_ ? m.GetRawValue() : m.GetRawValue() / resolutionRatio_;
}

// Expects a value already converted by cv, and must be applied once and to positions only. Value
// and origin are converted separately: at ratio 100 without facade scaling, a raw 150 from a raw
// origin of 150 gives 1 + 1 = 2.
int32_t TDrawIF::ox(int32_t x) const
{
    return ClampToInt32(static_cast<int64_t>(x) + offsetX_);
}

int32_t TDrawIF::oy(int32_t y) const
{
    return ClampToInt32(static_cast<int64_t>(y) + offsetY_);
}

// Chooses the origin form that is in the same unit as the results of cv: raw model values with
// facade scaling, device values without. Whatever changes the origin, the ratio or the flag must
// call this, or ox and oy go on adding a stale offset.
void TDrawIF::updateOffsets()
{
    if (facadeScaling_) {
        offsetX_ = originModelX_.GetRawValue();
        offsetY_ = originModelY_.GetRawValue();
    } else {
        offsetX_ = originX_;
        offsetY_ = originY_;
    }
}

// Font heights take the same factor as integer lengths, so text keeps its proportion to the
// drawing on a device scaled here.
int32_t TDrawIF::scaledHeight(int32_t height) const
{
    return ClampToInt32(static_cast<int64_t>(height) * facadeFactor_);
}

// Only passed on and not remembered here, so it has to be set again after SelectDevice makes a new
// back-end. As a size it gets no origin.
void TDrawIF::SetPaperSize(int32_t width, int32_t height)
{
    if (backEnd_) {
        backEnd_->SetPaperSize(cv(width), cv(height));
    }
}

void TDrawIF::SetExtents(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (backEnd_) {
        // The extents are converted but not moved by the origin, unlike the rectangles that are
        // drawn.
        backEnd_->SetExtents(cv(left), cv(top), cv(right), cv(bottom));
    }
}

// Starts a drawing from the stored defaults. A path left open earlier is dropped without being
// stroked, while origin, ratio and clip rectangle are kept.
void TDrawIF::BeginDraw()
{
    lastX_ = 0;
    lastY_ = 0;
    pathPending_ = false;
    clipping_ = false;
    if (backEnd_) {
        backEnd_->Begin();
    }
    // Runs after Begin so that the settings reach a back-end that has already started. It also
    // replaces any pen, brush or font chosen before BeginDraw; settings meant to last into the
    // drawing belong in the SetDefault methods.
    RestoreDefaults();
}

void TDrawIF::EndDraw()
{
    // Lines still waiting in the open path are stroked before the back-end finishes; after End it
    // would be too late for them.
    FlushPath(false, false, true);
    if (backEnd_) {
        backEnd_->End();
    }
}

// Layers are held by the back-end alone, so one made later by SelectDevice is not told about
// layers added before.
void TDrawIF::AddLayer(const draw::TCadLayer& layer)
{
    if (backEnd_) {
        backEnd_->AddLayer(layer);
    }
}

void TDrawIF::SelectLayer(const QString& name)
{
    if (backEnd_) {
        backEnd_->SelectLayer(name);
    }
}

void TDrawIF::ClearLayers()
{
    if (backEnd_) {
        backEnd_->ClearLayers();
    }
}

std::shared_ptr<draw::TCadLayer> TDrawIF::GetCurrentLayer() const
{
    return backEnd_ ? backEnd_->GetCurrentLayer() : nullptr;
}

// Keeps the origin in both forms. The second form is worked out with the ratio in force now, and a
// later SetResolutionRatio only chooses between the two without converting again, so the ratio
// should be set first.
void TDrawIF::SetOriginX(int32_t x)
{
    originX_ = x;
    originModelX_ = DeviceToModel(x);
    updateOffsets();
}

void TDrawIF::SetOriginX(const TMeter& x)
{
    originModelX_ = x;
    // The device form loses the fraction, the model form keeps it. At ratio 100 a raw 250 gives 2
    // here, while GetOriginX with a TMeter still returns 250.
    originX_ = ModelToDevice(x);
    updateOffsets();
}

void TDrawIF::SetOriginY(int32_t y)
{
    originY_ = y;
    originModelY_ = DeviceToModel(y);
    updateOffsets();
}

void TDrawIF::SetOriginY(const TMeter& y)
{
    originModelY_ = y;
    originY_ = ModelToDevice(y);
    updateOffsets();
}

void TDrawIF::SetOrigin(int32_t x, int32_t y)
{
    SetOriginX(x);
    SetOriginY(y);
}
void TDrawIF::SetOrigin(int32_t x, const TMeter& y)
{
    SetOriginX(x);
    SetOriginY(y);
}
void TDrawIF::SetOrigin(const TMeter& x, int32_t y)
{
    SetOriginX(x);
    SetOriginY(y);
}
void TDrawIF::SetOrigin(const TMeter& x, const TMeter& y)
{
    SetOriginX(x);
    SetOriginY(y);
}

void TDrawIF::GetOrigin(int32_t& x, int32_t& y) const
{
    x = originX_;
    y = originY_;
}
void TDrawIF::GetOrigin(int32_t& x, TMeter& y) const
{
    x = originX_;
    y = originModelY_;
}
void TDrawIF::GetOrigin(TMeter& x, int32_t& y) const
{
    x = originModelX_;
    y = originY_;
}
void TDrawIF::GetOrigin(TMeter& x, TMeter& y) const
{
    x = originModelX_;
    y = originModelY_;
}
void TDrawIF::GetOriginX(int32_t& x) const
{
    x = originX_;
}
void TDrawIF::GetOriginX(TMeter& x) const
{
    x = originModelX_;
}
void TDrawIF::GetOriginY(int32_t& y) const
{
    y = originY_;
}
void TDrawIF::GetOriginY(TMeter& y) const
{
    y = originModelY_;
}

// Stores the rectangle in back-end units with the origin already added. The back-end is not told;
// SetClipRegion is the call that reaches it.
void TDrawIF::SetClipRect(const TDrawRect& rect)
{
    clipRect_.left = ox(cv(rect.left));
    clipRect_.top = oy(cv(rect.top));
    clipRect_.right = ox(cv(rect.right));
    clipRect_.bottom = oy(cv(rect.bottom));
}

// Undoes SetClipRect with the origin and factor in force now. If the origin has moved since, the
// same stored area is reported relative to the new origin: stored left 30 reads as 20 with an
// offset of 10, and as 5 with an offset of 25.
void TDrawIF::GetClipRect(TDrawRect& rect) const
{
    rect.left = ClampToInt32((static_cast<int64_t>(clipRect_.left) - offsetX_) / facadeFactor_);
    rect.top = ClampToInt32((static_cast<int64_t>(clipRect_.top) - offsetY_) / facadeFactor_);
    rect.right = ClampToInt32((static_cast<int64_t>(clipRect_.right) - offsetX_) / facadeFactor_);
    rect.bottom = ClampToInt32((static_cast<int64_t>(clipRect_.bottom) - offsetY_) / facadeFactor_);
}

// Ends the open path, if there is one, with the caller's choice of closing, filling and stroking.
// A second call in a row does nothing. To get a closed or filled shape, call this directly after
// the last segment, because the flushes made inside this class pass false for both and only
// stroke.
void TDrawIF::FlushPath(bool close, bool fill, bool stroke)
{
    if (pathPending_) {
        if (backEnd_) {
            backEnd_->EndPath(close, fill, stroke);
        }
        pathPending_ = false;
    }
}

// --- drawing bodies: arguments already converted, offsets added here ---

void TDrawIF::fillRectBody(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Ending the open path first keeps the output in call order and stops a later LineTo from
    // continuing a path across this shape. The other shape, text and image bodies do the same.
    FlushPath(false, false, true);
    if (backEnd_) {
        backEnd_->FillRect(TDrawRect{ox(left), oy(top), ox(right), oy(bottom)});
    }
}

void TDrawIF::moveToBody(int32_t x, int32_t y)
{
    FlushPath(false, false, true);
    // Leaving before pathPending_ is set keeps the rule that a pending path implies a back-end, on
    // which lineToBody relies.
    if (!backEnd_) {
        return;
    }
    lastX_ = ox(x);
    lastY_ = oy(y);
    backEnd_->MoveTo(lastX_, lastY_);
    pathPending_ = true;
}

void TDrawIF::lineToBody(int32_t x, int32_t y)
{
    // With no open path the first call only sets the starting point and draws nothing: LineTo(10,
    // 10) then LineTo(20, 10) gives one line from 10 to 20.
    if (!pathPending_) {
        moveToBody(x, y);
        return;
    }
    lastX_ = ox(x);
    lastY_ = oy(y);
    backEnd_->LineTo(lastX_, lastY_);
}

// Draws a complete line of its own: the path is opened and ended here, so a LineTo that follows
// starts a new path instead of joining on. A negative length runs towards smaller x.
void TDrawIF::horzLineBody(int32_t x, int32_t y, int32_t length)
{
    FlushPath(false, false, true);
    moveToBody(x, y);
    lineToBody(ClampToInt32(static_cast<int64_t>(x) + length), y);
    FlushPath(false, false, true);
}

void TDrawIF::vertLineBody(int32_t x, int32_t y, int32_t length)
{
    FlushPath(false, false, true);
    moveToBody(x, y);
    lineToBody(x, ClampToInt32(static_cast<int64_t>(y) + length));
    FlushPath(false, false, true);
}

void TDrawIF::bezierBody(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    // A curve starts at the current point, so without an open path it is dropped, whereas
    // lineToBody turns such a call into a move.
    if (!pathPending_ || !backEnd_) {
        return;
    }
    backEnd_->BezierTo(ox(x1), oy(y1), ox(x2), oy(y2), ox(x3), oy(y3));
    lastX_ = ox(x3);
    lastY_ = oy(y3);
}

void TDrawIF::arcBody(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                      int32_t y4)
{
    FlushPath(false, false, true);
    if (backEnd_) {
        backEnd_->Arc(ox(x1), oy(y1), ox(x2), oy(y2), ox(x3), oy(y3), ox(x4), oy(y4));
    }
}

void TDrawIF::circleBody(int32_t x, int32_t y, int32_t radius, bool fill)
{
    FlushPath(false, false, true);
    if (backEnd_) {
        // Only the centre is moved by the origin; the radius is a length and comes already scaled
        // from cv. The same holds for the sizes in the bodies that follow.
        backEnd_->Circle(ox(x), oy(y), radius, fill);
    }
}

void TDrawIF::ellipseBody(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, bool fill)
{
    FlushPath(false, false, true);
    if (backEnd_) {
        backEnd_->Ellipse(ox(x), oy(y), radiusX, radiusY, fill);
    }
}

void TDrawIF::triangleBody(int32_t x, int32_t y, int32_t width, int32_t height, bool fill)
{
    FlushPath(false, false, true);
    if (backEnd_) {
        backEnd_->Triangle(ox(x), oy(y), width, height, fill);
    }
}

void TDrawIF::rectangleBody(int32_t x, int32_t y, int32_t width, int32_t height, bool fill)
{
    FlushPath(false, false, true);
    if (backEnd_) {
        backEnd_->Rectangle(ox(x), oy(y), width, height, fill);
    }
}

void TDrawIF::textOutBody(int32_t x, int32_t y, int32_t code, const QString& text)
{
    FlushPath(false, false, true);
    // Empty text draws nothing but has still ended the open path above. The code is narrowed to
    // eight bits for the back-end, so only 0 to 255 arrive unchanged.
    if (backEnd_ && !text.isEmpty()) {
        backEnd_->TextOut(ox(x), oy(y), static_cast<uint8_t>(code), text);
    }
}

void TDrawIF::textOutFitBody(int32_t x, int32_t y, int32_t width, int32_t code, const QString& text)
{
    FlushPath(false, false, true);
    if (backEnd_ && !text.isEmpty()) {
        backEnd_->TextOutFit(ox(x), oy(y), width, static_cast<uint8_t>(code), text);
    }
}

void TDrawIF::textBoxBody(int32_t x, int32_t y, int32_t width, int32_t code, const QString& text)
{
    FlushPath(false, false, true);
    if (backEnd_ && !text.isEmpty()) {
        backEnd_->TextBox(ox(x), oy(y), width, static_cast<uint8_t>(code), text);
    }
}

void TDrawIF::drawImageBody(int32_t x, int32_t y, int32_t width, int32_t height, const QImage* picture,
                            int32_t pixelWidth, int32_t pixelHeight, const QString& fileName)
{
    FlushPath(false, false, true);
    if (backEnd_) {
        // The pixel sizes describe the picture and not the drawing, so they pass through without
        // conversion.
        backEnd_->DrawImage(ox(x), oy(y), width, height, picture, pixelWidth, pixelHeight, fileName);
    }
}

// --- the argument forms ---

void TDrawIF::FillRect(const TDrawRect& r)
{
    // Here and in the overloads below, the type of each argument picks its cv form. All of them
    // arrive in one unit, which is why a single body can serve every mix of integers and TMeter
    // values.
    fillRectBody(cv(r.left), cv(r.top), cv(r.right), cv(r.bottom));
}
void TDrawIF::FillRect(int32_t l, const TMeter& t, int32_t r, const TMeter& b)
{
    fillRectBody(cv(l), cv(t), cv(r), cv(b));
}
void TDrawIF::FillRect(const TMeter& l, int32_t t, const TMeter& r, int32_t b)
{
    fillRectBody(cv(l), cv(t), cv(r), cv(b));
}
void TDrawIF::FillRect(const TMeter& l, const TMeter& t, const TMeter& r, const TMeter& b)
{
    fillRectBody(cv(l), cv(t), cv(r), cv(b));
}

void TDrawIF::MoveTo(int32_t x, int32_t y)
{
    moveToBody(cv(x), cv(y));
}
void TDrawIF::MoveTo(int32_t x, const TMeter& y)
{
    moveToBody(cv(x), cv(y));
}
void TDrawIF::MoveTo(const TMeter& x, int32_t y)
{
    moveToBody(cv(x), cv(y));
}
void TDrawIF::MoveTo(const TMeter& x, const TMeter& y)
{
    moveToBody(cv(x), cv(y));
}
void TDrawIF::LineTo(int32_t x, int32_t y)
{
    lineToBody(cv(x), cv(y));
}
void TDrawIF::LineTo(int32_t x, const TMeter& y)
{
    lineToBody(cv(x), cv(y));
}
void TDrawIF::LineTo(const TMeter& x, int32_t y)
{
    lineToBody(cv(x), cv(y));
}
void TDrawIF::LineTo(const TMeter& x, const TMeter& y)
{
    lineToBody(cv(x), cv(y));
}

void TDrawIF::HorzLine(int32_t x, int32_t y, int32_t length)
{
    horzLineBody(cv(x), cv(y), cv(length));
}
void TDrawIF::HorzLine(int32_t x, const TMeter& y, int32_t length)
{
    horzLineBody(cv(x), cv(y), cv(length));
}
void TDrawIF::HorzLine(const TMeter& x, int32_t y, const TMeter& length)
{
    horzLineBody(cv(x), cv(y), cv(length));
}
void TDrawIF::HorzLine(const TMeter& x, const TMeter& y, const TMeter& length)
{
    horzLineBody(cv(x), cv(y), cv(length));
}
void TDrawIF::VertLine(int32_t x, int32_t y, int32_t length)
{
    vertLineBody(cv(x), cv(y), cv(length));
}
void TDrawIF::VertLine(int32_t x, const TMeter& y, const TMeter& length)
{
    vertLineBody(cv(x), cv(y), cv(length));
}
void TDrawIF::VertLine(const TMeter& x, int32_t y, int32_t length)
{
    vertLineBody(cv(x), cv(y), cv(length));
}
void TDrawIF::VertLine(const TMeter& x, const TMeter& y, const TMeter& length)
{
    vertLineBody(cv(x), cv(y), cv(length));
}

void TDrawIF::BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    bezierBody(cv(x1), cv(y1), cv(x2), cv(y2), cv(x3), cv(y3));
}
void TDrawIF::BezierTo(int32_t x1, const TMeter& y1, int32_t x2, const TMeter& y2, int32_t x3, const TMeter& y3)
{
    bezierBody(cv(x1), cv(y1), cv(x2), cv(y2), cv(x3), cv(y3));
}
void TDrawIF::BezierTo(const TMeter& x1, int32_t y1, const TMeter& x2, int32_t y2, const TMeter& x3, int32_t y3)
{
    bezierBody(cv(x1), cv(y1), cv(x2), cv(y2), cv(x3), cv(y3));
}
void TDrawIF::BezierTo(const TMeter& x1, const TMeter& y1, const TMeter& x2, const TMeter& y2, const TMeter& x3,
                       const TMeter& y3)
{
    bezierBody(cv(x1), cv(y1), cv(x2), cv(y2), cv(x3), cv(y3));
}

void TDrawIF::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    arcBody(cv(x1), cv(y1), cv(x2), cv(y2), cv(x3), cv(y3), cv(x4), cv(y4));
}
void TDrawIF::Arc(int32_t x1, const TMeter& y1, int32_t x2, const TMeter& y2, int32_t x3, const TMeter& y3,
                  int32_t x4, const TMeter& y4)
{
    arcBody(cv(x1), cv(y1), cv(x2), cv(y2), cv(x3), cv(y3), cv(x4), cv(y4));
}
void TDrawIF::Arc(const TMeter& x1, int32_t y1, const TMeter& x2, int32_t y2, const TMeter& x3, int32_t y3,
                  const TMeter& x4, int32_t y4)
{
    arcBody(cv(x1), cv(y1), cv(x2), cv(y2), cv(x3), cv(y3), cv(x4), cv(y4));
}
void TDrawIF::Arc(const TMeter& x1, const TMeter& y1, const TMeter& x2, const TMeter& y2, const TMeter& x3,
                  const TMeter& y3, const TMeter& x4, const TMeter& y4)
{
    arcBody(cv(x1), cv(y1), cv(x2), cv(y2), cv(x3), cv(y3), cv(x4), cv(y4));
}

void TDrawIF::Circle(int32_t x, int32_t y, int32_t r, bool fill)
{
    circleBody(cv(x), cv(y), cv(r), fill);
}
void TDrawIF::Circle(int32_t x, const TMeter& y, int32_t r, bool fill)
{
    // The radius goes through the integer form even though y is a TMeter: at ratio 100 with facade
    // scaling, a radius of 5 becomes 500 while y keeps its raw value.
    circleBody(cv(x), cv(y), cv(r), fill);
}
void TDrawIF::Circle(const TMeter& x, int32_t y, int32_t r, bool fill)
{
    circleBody(cv(x), cv(y), cv(r), fill);
}
void TDrawIF::Circle(const TMeter& x, const TMeter& y, const TMeter& r, bool fill)
{
    circleBody(cv(x), cv(y), cv(r), fill);
}

void TDrawIF::Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry, bool fill)
{
    ellipseBody(cv(x), cv(y), cv(rx), cv(ry), fill);
}
void TDrawIF::Ellipse(int32_t x, const TMeter& y, int32_t rx, const TMeter& ry, bool fill)
{
    ellipseBody(cv(x), cv(y), cv(rx), cv(ry), fill);
}
void TDrawIF::Ellipse(const TMeter& x, int32_t y, const TMeter& rx, int32_t ry, bool fill)
{
    ellipseBody(cv(x), cv(y), cv(rx), cv(ry), fill);
}
void TDrawIF::Ellipse(const TMeter& x, const TMeter& y, const TMeter& rx, const TMeter& ry, bool fill)
{
    ellipseBody(cv(x), cv(y), cv(rx), cv(ry), fill);
}

void TDrawIF::Triangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill)
{
    triangleBody(cv(x), cv(y), cv(w), cv(h), fill);
}
void TDrawIF::Triangle(int32_t x, const TMeter& y, int32_t w, int32_t h, bool fill)
{
    triangleBody(cv(x), cv(y), cv(w), cv(h), fill);
}
void TDrawIF::Triangle(const TMeter& x, int32_t y, int32_t w, int32_t h, bool fill)
{
    triangleBody(cv(x), cv(y), cv(w), cv(h), fill);
}
void TDrawIF::Triangle(const TMeter& x, const TMeter& y, const TMeter& w, const TMeter& h, bool fill)
{
    triangleBody(cv(x), cv(y), cv(w), cv(h), fill);
}

void TDrawIF::Rectangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill)
{
    rectangleBody(cv(x), cv(y), cv(w), cv(h), fill);
}
void TDrawIF::Rectangle(int32_t x, const TMeter& y, int32_t w, int32_t h, bool fill)
{
    rectangleBody(cv(x), cv(y), cv(w), cv(h), fill);
}
void TDrawIF::Rectangle(int32_t x, const TMeter& y, int32_t w, const TMeter& h, bool fill)
{
    rectangleBody(cv(x), cv(y), cv(w), cv(h), fill);
}
void TDrawIF::Rectangle(const TMeter& x, int32_t y, int32_t w, int32_t h, bool fill)
{
    rectangleBody(cv(x), cv(y), cv(w), cv(h), fill);
}
void TDrawIF::Rectangle(const TMeter& x, int32_t y, const TMeter& w, int32_t h, bool fill)
{
    rectangleBody(cv(x), cv(y), cv(w), cv(h), fill);
}
void TDrawIF::Rectangle(const TMeter& x, const TMeter& y, const TMeter& w, const TMeter& h, bool fill)
{
    rectangleBody(cv(x), cv(y), cv(w), cv(h), fill);
}

namespace {
// Subtracts in 64 bits, since two edges far apart can differ by more than an int32_t holds. The
// result is negative when the edges are given in reverse order.
int32_t span(int32_t from, int32_t to)
{
    return ClampToInt32(static_cast<int64_t>(to) - from);
}
} // namespace

void TDrawIF::RectangleLTRB(int32_t l, int32_t t, int32_t r, int32_t b, bool fill)
{
    const int32_t left = cv(l), top = cv(t);
    // The width is taken between the converted edges, so the right edge lands exactly where cv
    // puts it. At ratio 100 without facade scaling, raw edges 150 and 300 become 1 and 3 and give
    // a width of 2; converting the raw difference of 150 would give 1 and miss the edge.
    rectangleBody(left, top, span(left, cv(r)), span(top, cv(b)), fill);
}
void TDrawIF::RectangleLTRB(int32_t l, const TMeter& t, int32_t r, const TMeter& b, bool fill)
{
    const int32_t left = cv(l), top = cv(t);
    rectangleBody(left, top, span(left, cv(r)), span(top, cv(b)), fill);
}
void TDrawIF::RectangleLTRB(const TMeter& l, int32_t t, const TMeter& r, int32_t b, bool fill)
{
    const int32_t left = cv(l), top = cv(t);
    rectangleBody(left, top, span(left, cv(r)), span(top, cv(b)), fill);
}
void TDrawIF::RectangleLTRB(const TMeter& l, const TMeter& t, const TMeter& r, const TMeter& b, bool fill)
{
    const int32_t left = cv(l), top = cv(t);
    rectangleBody(left, top, span(left, cv(r)), span(top, cv(b)), fill);
}

// The back-end measures in its own unit, so the facade factor is divided out again and the caller
// gets the unit it draws integers in. The division truncates: 1250 at factor 100 gives 12.
int32_t TDrawIF::TextWidth(const QString& text)
{
    if (text.isEmpty() || !backEnd_) {
        return 0;
    }
    return backEnd_->TextWidth(text) / facadeFactor_;
}

void TDrawIF::TextExtent(const QString& text, int32_t& width, int32_t& height)
{
    // Cleared first, so that empty text or a missing back-end yields 0 by 0 and not whatever the
    // caller's variables held.
    width = 0;
    height = 0;
    if (text.isEmpty() || !backEnd_) {
        return;
    }
    backEnd_->TextExtent(text, width, height);
    width /= facadeFactor_;
    height /= facadeFactor_;
}

void TDrawIF::TextOut(int32_t x, int32_t y, int32_t code, const QString& text)
{
    textOutBody(cv(x), cv(y), code, text);
}
void TDrawIF::TextOut(int32_t x, const TMeter& y, int32_t code, const QString& text)
{
    textOutBody(cv(x), cv(y), code, text);
}
void TDrawIF::TextOut(const TMeter& x, int32_t y, int32_t code, const QString& text)
{
    textOutBody(cv(x), cv(y), code, text);
}
void TDrawIF::TextOut(const TMeter& x, const TMeter& y, int32_t code, const QString& text)
{
    textOutBody(cv(x), cv(y), code, text);
}

int32_t TDrawIF::FitTextRatio(int32_t width, const QString& text)
{
    // Without a usable width there is nothing to fit, and 100 stands for the unchanged width. A
    // real result is a percentage, so unlike TextWidth it is not divided by the factor.
    if (width <= 0 || !backEnd_) {
        return 100;
    }
    return backEnd_->FitTextRatio(cv(width), text);
}

void TDrawIF::TextOutFit(int32_t x, int32_t y, int32_t w, int32_t code, const QString& text)
{
    textOutFitBody(cv(x), cv(y), cv(w), code, text);
}
void TDrawIF::TextOutFit(int32_t x, const TMeter& y, int32_t w, int32_t code, const QString& text)
{
    textOutFitBody(cv(x), cv(y), cv(w), code, text);
}
void TDrawIF::TextOutFit(const TMeter& x, int32_t y, const TMeter& w, int32_t code, const QString& text)
{
    textOutFitBody(cv(x), cv(y), cv(w), code, text);
}
void TDrawIF::TextOutFit(const TMeter& x, const TMeter& y, const TMeter& w, int32_t code, const QString& text)
{
    textOutFitBody(cv(x), cv(y), cv(w), code, text);
}

void TDrawIF::TextBox(int32_t x, int32_t y, int32_t w, int32_t code, const QString& text)
{
    textBoxBody(cv(x), cv(y), cv(w), code, text);
}
void TDrawIF::TextBox(int32_t x, const TMeter& y, int32_t w, int32_t code, const QString& text)
{
    textBoxBody(cv(x), cv(y), cv(w), code, text);
}
void TDrawIF::TextBox(const TMeter& x, int32_t y, const TMeter& w, int32_t code, const QString& text)
{
    textBoxBody(cv(x), cv(y), cv(w), code, text);
}
void TDrawIF::TextBox(const TMeter& x, const TMeter& y, const TMeter& w, int32_t code, const QString& text)
{
    textBoxBody(cv(x), cv(y), cv(w), code, text);
}

void TDrawIF::DrawImage(int32_t x, int32_t y, int32_t w, int32_t h, const QImage* picture, int32_t pw, int32_t ph,
                        const QString& fileName)
{
    drawImageBody(cv(x), cv(y), cv(w), cv(h), picture, pw, ph, fileName);
}
void TDrawIF::DrawImage(int32_t x, const TMeter& y, int32_t w, const TMeter& h, const QImage* picture, int32_t pw,
                        int32_t ph, const QString& fileName)
{
    drawImageBody(cv(x), cv(y), cv(w), cv(h), picture, pw, ph, fileName);
}
void TDrawIF::DrawImage(const TMeter& x, int32_t y, const TMeter& w, int32_t h, const QImage* picture, int32_t pw,
                        int32_t ph, const QString& fileName)
{
    drawImageBody(cv(x), cv(y), cv(w), cv(h), picture, pw, ph, fileName);
}
void TDrawIF::DrawImage(const TMeter& x, const TMeter& y, const TMeter& w, const TMeter& h, const QImage* picture,
                        int32_t pw, int32_t ph, const QString& fileName)
{
    drawImageBody(cv(x), cv(y), cv(w), cv(h), picture, pw, ph, fileName);
}

// --- pen, brush and font state ---

void TDrawIF::SetPenWidth(int32_t code)
{
    // The open path has to be ended before the back-end learns of the new pen, so that its lines
    // belong to the old one. The other pen setters flush for the same reason. The width is a code
    // and not a length, so it is passed on unscaled.
    FlushPath(false, false, true);
    pen_.Width = code;
    if (backEnd_) {
        backEnd_->SetPenWidth(code);
    }
}

void TDrawIF::SetPenColor(int32_t color)
{
    FlushPath(false, false, true);
    pen_.Color = color;
    if (backEnd_) {
        backEnd_->SetPenColor(color);
    }
}

// The percentage goes to the back-end only and is not kept in pen_; RestoreDefaultPen uses 100.
void TDrawIF::SetPenStyle(int32_t style, int32_t percent)
{
    FlushPath(false, false, true);
    pen_.Style = style;
    if (backEnd_) {
        backEnd_->SetPenStyle(style, percent);
    }
}

void TDrawIF::SetPen(const TPenSet& pen, int32_t percent)
{
    FlushPath(false, false, true);
    pen_.Width = pen.Width;
    pen_.Color = pen.Color;
    pen_.Style = pen.Style;
    if (backEnd_) {
        backEnd_->SetPen(pen_, percent);
    }
}

// Changes only the stored default. The current pen stays as it is until RestoreDefaultPen,
// RestoreDefaults or BeginDraw applies it.
void TDrawIF::SetDefaultPen(const TPenSet& pen)
{
    defaultPen_.CopyFrom(pen);
}

void TDrawIF::RestoreDefaultPen()
{
    const TPenSet pen = defaultPen_;
    SetPen(pen, 100);
}

// Unlike the pen setters this does not end the open path, so the brush may be changed between the
// segments and the FlushPath that fills them.
void TDrawIF::SetBrushColor(int32_t color)
{
    brushColor_ = color;
    if (backEnd_) {
        backEnd_->SetBrushColor(color);
    }
}

void TDrawIF::SetDefaultBrushColor(int32_t color)
{
    defaultBrushColor_ = color;
}

void TDrawIF::RestoreDefaultBrushColor()
{
    SetBrushColor(defaultBrushColor_);
}

void TDrawIF::SetFontType(int32_t type)
{
    font_.Type = type;
    if (backEnd_) {
        backEnd_->SetFontType(type);
    }
}

void TDrawIF::SetFontName(const QString& faceName, int32_t type)
{
    font_.FaceName = faceName;
    font_.Type = type;
    if (backEnd_) {
        backEnd_->SetFontName(faceName, type);
    }
}

void TDrawIF::SetFontHeight(int32_t height)
{
    // font_ keeps the height in the caller's unit and only the back-end sees the scaled one;
    // storing the scaled value would scale it again in SetFont.
    font_.SetHeight(height);
    if (backEnd_) {
        backEnd_->SetFontHeight(scaledHeight(height));
    }
}

// Keeps the size as given in font_ but sends only whole points. For 10.5 points the back-end works
// with 10; with a factor of 100 and about 35.28 units a point, that is a height of 352, sent as
// 35200.
void TDrawIF::SetFontSize(double points)
{
    font_.SetSize(points);
    if (!backEnd_) {
        return;
    }
    const int32_t whole = draw::TruncToInt32(points);
    if (facadeFactor_ == 1) {
        backEnd_->SetFontSize(whole);
    } else {
        // The size goes as whole points on every device; on the DXF device the
        // height that size gives is scaled like every other length.
        backEnd_->SetFontHeight(scaledHeight(draw::TruncToInt32(whole * PointToHundredthMm)));
    }
}

void TDrawIF::SetFontWidthRatio(int32_t percent)
{
    font_.WidthRatio = percent;
    if (backEnd_) {
        backEnd_->SetFontWidthRatio(percent);
    }
}

void TDrawIF::SetFontColor(int32_t color)
{
    font_.Color = color;
    if (backEnd_) {
        backEnd_->SetFontColor(color);
    }
}

void TDrawIF::SetFontStyle(bool bold, bool italic, bool underline)
{
    font_.Bold = bold;
    font_.Italic = italic;
    font_.Underline = underline;
    if (backEnd_) {
        backEnd_->SetFontStyle(bold, italic, underline);
    }
}

void TDrawIF::SetFontAngle(int32_t degrees)
{
    font_.Angle = degrees;
    if (backEnd_) {
        backEnd_->SetFontAngle(degrees);
    }
}

void TDrawIF::SetFont(const TFontSet& font)
{
    font_ = font;
    if (!backEnd_) {
        return;
    }
    if (facadeFactor_ == 1) {
        backEnd_->SetFont(font_);
    } else {
        // The scaling is done on a copy, so font_, and with it GetFontSize, stays free of the
        // factor.
        TFontSet scaled(font_);
        scaled.Height = scaledHeight(font_.Height);
        backEnd_->SetFont(scaled);
    }
}

void TDrawIF::SetDefaultFont(const TFontSet& font)
{
    defaultFont_ = font;
}

void TDrawIF::RestoreDefaultFont()
{
    const TFontSet font = defaultFont_;
    SetFont(font);
}

int32_t TDrawIF::GetFontSize() const
{
    return draw::TruncToInt32(font_.GetSize());
}

void TDrawIF::GetFontStyle(bool& bold, bool& italic, bool& underline) const
{
    bold = font_.Bold;
    italic = font_.Italic;
    underline = font_.Underline;
}

void TDrawIF::RestoreDefaultPenAndBrush()
{
    RestoreDefaultPen();
    RestoreDefaultBrushColor();
}

// Sends all three defaults to the back-end. The pen comes first, and setting it also strokes any
// path still open.
void TDrawIF::RestoreDefaults()
{
    RestoreDefaultPen();
    RestoreDefaultBrushColor();
    RestoreDefaultFont();
}

// The flag lives in the back-end and not here, so it does not carry over when SelectDevice makes a
// new one.
void TDrawIF::SetBackEndFlag(bool flag)
{
    if (backEnd_) {
        backEnd_->SetBackEndFlag(flag);
    }
}

bool TDrawIF::GetBackEndFlag() const
{
    return backEnd_ && backEnd_->GetBackEndFlag();
}

// Goes by the actual type of the back-end and not by deviceKind_, so it also holds when another
// maker was registered for kind 2. Returns null for any other type or when there is no back-end.
draw::TMetafile* TDrawIF::GetMetafile() const
{
    const auto* metafile = dynamic_cast<const draw::TDrawMetafile*>(backEnd_.get());
    return metafile ? metafile->GetMetafile() : nullptr;
}

void TDrawIF::CopyToClipboard(bool withBitmap, int32_t dpi)
{
    draw::TMetafile* metafile = GetMetafile();
    // The clipboard belongs to QGuiApplication, so a console program, or one with no application
    // object yet, leaves here without doing anything.
    if (!metafile || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return;
    }
    const QByteArray emf = metafile->SaveToStream();
    auto* mime = new QMimeData;
    // The same bytes are offered under two type names, because programs differ in which one they
    // look for.
    mime->setData(QStringLiteral("image/x-emf"), emf);
    mime->setData(QStringLiteral("image/emf"), emf);
    if (withBitmap) {
        // There are 2540 hundredths of a millimetre in an inch, so this factor turns the
        // metafile's size into pixels. At 96 dpi a width of 21000 gives 793.7, cut to 793.
        const double scale = dpi / 2540.0;
        const int32_t w = draw::TruncToInt32(metafile->Width() * scale);
        const int32_t h = draw::TruncToInt32(metafile->Height() * scale);
        const QImage image = metafile->ToImage(w, h);
        // If no image could be made, the metafile formats are still placed on the clipboard.
        if (!image.isNull()) {
            mime->setImageData(image);
        }
    }
    // The clipboard takes ownership of the mime object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

// Only a screen back-end has a bitmap to give; for any other the result is null, and callers must
// check for it.
QImage* TDrawIF::GetBitmap() const
{
    const auto* screen = dynamic_cast<const draw::TDrawDisp*>(backEnd_.get());
    return screen ? screen->GetBitmap() : nullptr;
}

// Does not end an open path, so call EndDraw first to have the last lines in the file. Without a
// back-end it reports false.
bool TDrawIF::SaveToFile(const QString& fileName)
{
    return backEnd_ ? backEnd_->SaveToFile(fileName) : false;
}

// --- document, page and clip operations: passed through unchanged ---

void TDrawIF::Initialize()
{
    if (backEnd_) {
        backEnd_->Initialize();
    }
}
void TDrawIF::StartDocument()
{
    if (backEnd_) {
        backEnd_->StartDocument();
    }
}
void TDrawIF::EndDocument()
{
    if (backEnd_) {
        backEnd_->EndDocument();
    }
}
// The offsets go to the back-end as they are, with neither cv nor the origin applied. That is also
// true of SetClipRegion and FitToPage, so their arguments must already be in the unit the back-end
// expects.
void TDrawIF::SetPrintOffset(int32_t x, int32_t y)
{
    if (backEnd_) {
        backEnd_->SetPrintOffset(x, y);
    }
}
int32_t TDrawIF::SetClipRegion(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // The returned number is what SelectClipRegion takes; 0 is the answer when there is no
    // back-end.
    return backEnd_ ? backEnd_->SetClipRegion(left, top, right, bottom) : 0;
}
void TDrawIF::SelectClipRegion(int32_t region)
{
    if (backEnd_) {
        backEnd_->SelectClipRegion(region);
    }
}
void TDrawIF::ClearClipRegion()
{
    if (backEnd_) {
        backEnd_->ClearClipRegion();
    }
}
double TDrawIF::GetPrintScale()
{
    // Gives 0.0 without a back-end, so test the result before dividing by it.
    return backEnd_ ? backEnd_->GetPrintScale() : 0.0;
}
void TDrawIF::GetPageSize(int32_t& width, int32_t& height)
{
    // Zeroed first so that the caller reads 0 by 0 when no back-end fills them in;
    // GetPrintableSize does the same.
    width = 0;
    height = 0;
    if (backEnd_) {
        backEnd_->GetPageSize(width, height);
    }
}
void TDrawIF::SetFitToPage(bool fit)
{
    if (backEnd_) {
        backEnd_->SetFitToPage(fit);
    }
}
void TDrawIF::NewPage()
{
    if (backEnd_) {
        backEnd_->NewPage();
    }
}
void TDrawIF::GetPrintableSize(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    if (backEnd_) {
        backEnd_->GetPrintableSize(width, height);
    }
}
void TDrawIF::FitToPage(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (backEnd_) {
        backEnd_->FitToPage(left, top, right, bottom);
    }
}
void TDrawIF::ResetFit()
{
    if (backEnd_) {
        backEnd_->ResetFit();
    }
}

} // namespace quarn
