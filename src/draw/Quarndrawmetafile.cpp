#include "draw/Quarndrawmetafile.h"

#include "draw/Quarnmetafile.h"

namespace quarn::draw {

TDrawMetafile::TDrawMetafile() : metafile_(std::make_shared<TMetafile>()) {}

TDrawMetafile::~TDrawMetafile()
{
    // The font record's object lives in the metafile: let go of it first.
    font_.DeleteHandle();
    penCache_.clear();
    canvas_ = nullptr;
}

void TDrawMetafile::Begin()
{
    metafile_->Clear();
    metafile_->SetSize(paperWidth_, paperHeight_);
    canvas_ = metafile_.get();
    TDrawGdi::Begin();
}

void TDrawMetafile::End()
{
    TDrawGdi::End();
    canvas_ = nullptr;
}

} // namespace quarn::draw
