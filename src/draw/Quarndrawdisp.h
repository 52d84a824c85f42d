#pragma once
// The screen back-end: draws through the GDI back-end into a white bitmap of
// the paper size, one pixel per device unit. A paper size of 0 or below, or
// one whose bitmap would pass 2^28 pixels, gives an empty bitmap and the
// drawing leaves nothing.

#include "draw/Quarndrawgdi.h"

#include <QImage>
#include <memory>

class QPainter;

namespace quarn::draw {

class TPainterCanvas;

class TDrawDisp : public TDrawGdi {
public:
    TDrawDisp();
    ~TDrawDisp() override;

    void Begin() override;
    void End() override;

    // Valid while the back-end lives.
    QImage* GetBitmap() const { return bitmap_.get(); }

private:
    std::shared_ptr<QImage> bitmap_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<TPainterCanvas> painterCanvas_;
};

} // namespace quarn::draw
