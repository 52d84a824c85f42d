#pragma once
// The metafile back-end: the GDI back-end drawing into the in-memory
// metafile. The finished picture (Metafile) has the frame W x H in 1/100 mm,
// W x H the paper size; one device unit is 1/100 mm of the picture.
//
// A drawing normally goes into an intermediate picture (DrawMetafile) whose
// records End hands to Metafile under the frame's mapping. When the paper is
// so large that W x H reference pixels no longer fit 32 bits in 1/100 mm,
// the drawing goes straight into Metafile (DirectMapping); both ways give the
// same picture. Every Begin after an End empties Metafile: a holder that needs
// the picture beyond the next drawing copies it first. A Begin without End
// keeps drawing into the open picture.

#include "draw/Quarndrawgdi.h"

#include <memory>

namespace quarn::draw {

class TMetafile;

class TDrawMetafile : public TDrawGdi {
public:
    TDrawMetafile();
    ~TDrawMetafile() override;

    void Begin() override;
    void End() override;
    // Fills and outlines the rectangle in the brush colour, so that its
    // border is covered too.
    void FillRect(const TDrawRect& rect) override;
    void SetBrushColor(int32_t color) override;

    // The finished picture (never null).
    TMetafile* GetMetafile() const { return Metafile.get(); }
    std::shared_ptr<TMetafile> GetSharedMetafile() const { return Metafile; }
    bool GetDirectMapping() const { return DirectMapping; }

private:
    std::shared_ptr<TMetafile> Metafile;
    std::shared_ptr<TMetafile> DrawMetafile;
    bool DirectMapping = false;
    TGdiPenStyle FillPen;
};

} // namespace quarn::draw
