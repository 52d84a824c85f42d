#pragma once
// The metafile back-end: the GDI back-end drawing into the in-memory
// metafile. Begin empties the metafile and sizes its frame to the paper size
// in 1/100 mm; one device unit is 1/100 mm of the picture. The finished
// metafile stays valid while the back-end lives.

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

    TMetafile* GetMetafile() const { return metafile_.get(); }

private:
    std::shared_ptr<TMetafile> metafile_;
};

} // namespace quarn::draw
