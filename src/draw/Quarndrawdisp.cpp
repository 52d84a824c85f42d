#include "draw/Quarndrawdisp.h"

#include "draw/Quarngdicanvas.h"

#include <QPainter>

namespace quarn::draw {

TDrawDisp::TDrawDisp() : bitmap_(std::make_shared<QImage>()), painterCanvas_(std::make_unique<TPainterCanvas>(nullptr)) {}

TDrawDisp::~TDrawDisp()
{
    // The font and pens live in the canvas: let go of them before it goes.
    font_.DeleteHandle();
    penCache_.clear();
    canvas_ = nullptr;
    painterCanvas_->SetPainter(nullptr);
    painter_.reset();
    bitmap_.reset();
}

void TDrawDisp::Begin()
{
    // The painter of the previous drawing lets go of the bitmap first.
    painterCanvas_->SetPainter(nullptr);
    painter_.reset();
    const int64_t pixels = static_cast<int64_t>(paperWidth_) * paperHeight_;
    if (paperWidth_ <= 0 || paperHeight_ <= 0 || pixels > (int64_t(1) << 28)) {
        *bitmap_ = QImage();
    } else {
        *bitmap_ = QImage(paperWidth_, paperHeight_, QImage::Format_RGB32);
    }
    if (!bitmap_->isNull()) {
        bitmap_->fill(Qt::white);
        painter_ = std::make_unique<QPainter>(bitmap_.get());
        painterCanvas_->SetPainter(painter_.get());
    }
    canvas_ = painterCanvas_.get();
    TDrawGdi::Begin();
}

void TDrawDisp::End()
{
    TDrawGdi::End();
    // The finished picture is complete in the bitmap; the canvas stays for
    // setters called between drawings.
    if (painter_) {
        painter_->end();
    }
}

} // namespace quarn::draw
