#include "draw/Quarndrawmetafile.h"

#include "draw/Quarngdiutil.h"
#include "draw/Quarnmetafile.h"

namespace quarn::draw {

namespace {

constexpr int64_t MaxFrame = 2147483646;

} // namespace

TDrawMetafile::TDrawMetafile() : Metafile(std::make_shared<TMetafile>()), DrawMetafile(std::make_shared<TMetafile>())
{
}

TDrawMetafile::~TDrawMetafile()
{
    // The font record's and the pens' objects live in the metafiles: let go
    // of them while those still exist.
    FillPen.DeletePen();
    font_.DeleteHandle();
    penCache_.clear();
    canvas_ = nullptr;
}

void TDrawMetafile::Begin()
{
    double w100 = 0, wpx = 0, h100 = 0, hpx = 0;
    gdiutil::GetDeviceSize(nullptr, w100, wpx, h100, hpx);
    const bool open = canvas_ != nullptr;
    if (!open) {
        // The fill pen belonged to the previous picture's objects.
        FillPen.DeletePen();
        Metafile->Clear();
    }
    const int64_t wmm = static_cast<int64_t>(paperWidth_) * static_cast<int64_t>(w100) / static_cast<int64_t>(wpx);
    const int64_t hmm = static_cast<int64_t>(paperHeight_) * static_cast<int64_t>(h100) / static_cast<int64_t>(hpx);
    if (!open) {
        if (hmm <= MaxFrame && wmm <= MaxFrame) {
            DirectMapping = false;
            DrawMetafile->Clear();
            DrawMetafile->SetSize(paperWidth_, paperHeight_);
            canvas_ = DrawMetafile.get();
        } else {
            // The picture's frame is W x H in 1/100 mm; the metafile maps
            // its logical units onto reference pixels by that frame itself.
            DirectMapping = true;
            Metafile->SetSize(paperWidth_, paperHeight_);
            canvas_ = Metafile.get();
        }
    }
    TDrawGdi::Begin();
}

void TDrawMetafile::End()
{
    TDrawGdi::End();
    if (!canvas_) {
        return;
    }
    // The fill pen goes with the picture it was made in.
    FillPen.DeletePen();
    canvas_ = nullptr;
    if (DirectMapping) {
        return;
    }
    // Stretching the intermediate picture over the whole frame: its logical
    // units already are the frame's, so its records are the picture's.
    Metafile->Clear();
    Metafile->SetSize(paperWidth_, paperHeight_);
    Metafile->TakeRecords(*DrawMetafile);
}

void TDrawMetafile::FillRect(const TDrawRect& r)
{
    if (!canvas_) {
        return;
    }
    UseFillBrush();
    if (!FillPen.Handle()) {
        FillPen.CreatePen(canvas_, 1, 0, brushColor_);
    }
    const int32_t previous = FillPen.Handle() ? canvas_->SelectObject(FillPen.Handle()) : 0;
    canvas_->Rectangle(r.left, r.top, r.right, r.bottom);
    if (previous) {
        canvas_->SelectObject(previous);
    }
    ClearBrush();
}

void TDrawMetafile::SetBrushColor(int32_t color)
{
    if (color != brushColor_ && FillPen.Handle()) {
        FillPen.CreatePen(canvas_, 1, 0, color);
    }
    TDrawGdi::SetBrushColor(color);
}

} // namespace quarn::draw
