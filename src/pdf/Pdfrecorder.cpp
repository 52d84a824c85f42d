/*
 * Records pages as commands under root_ and later replays them into a PDF file. Starting a page
 * first finishes the path still open on the previous one, then resets the state remembered per
 * page. Building reads the recorded commands into a fresh PdfDocument, and saving writes the
 * resulting buffer to disk after the build has succeeded.
 */
#include "pdf/Pdfrecorder.h"

#include "pdf/Pdfbuffer.h"
#include "pdf/Pdfcontent.h"
#include "pdf/Pdfglue.h"
#include "pdf/Pdfobjects.h"

namespace quarn::pdf {

const char* EPdfNoPage::what() const noexcept
{
    return "PDFのページがありません";
}

TPdf::TPdf() = default;

TPdf::~TPdf() = default;

bool TPdf::BeginDocument()
{
    Clear();
    return true;
}

// Drops an open path without flushing it. Custom papers, document texts, layout and modes stay, so
// custom paper indexes remain valid for the next document.
void TPdf::Clear()
{
    root_.ClearCommands();
    currentPath_.reset();
    currentPage_.reset();
    lastFillColour_ = 0;
    fonts_.Reset();
    strokes_.Clear();
    fills_.Clear();
}

// On an A4 portrait page, (2540, 2540) becomes x 72 and y 841.89 - 72 = 769.89.
TPdfPoint TPdf::ToPage(double x, double y) const
{
    const double height = currentPage_ ? currentPage_->height : 0.0;
    return {x * kPointsPerHundredthMm, height - y * kPointsPerHundredthMm};
}

void TPdf::RequirePage() const
{
    if (!currentPage_)
        throw EPdfNoPage();
}

void TPdf::EndOpenPath()
{
    if (!currentPath_)
        return;
    const TPdfPath& path = *currentPath_;
    // A lone point equals itself, so at least two are needed before matching ends count as a
    // closed shape.
    const bool closed = path.PointCount() >= 2 && path.Point(0) == path.LastPoint();
    FlushPath(closed, false, true);
}

int TPdf::AddPageOfSize(double width, double height, int landscape)
{
    // Must run while currentPage_ is still the page the path was drawn on.
    if (currentPage_)
        EndOpenPath();
    auto page = TPdfPage::Create();
    page->width = width;
    page->height = height;
    page->landscape = landscape;
    root_.Add(page);
    currentPage_ = page;
    // A PDF page starts with a fresh graphics state, so colour, font and stroke settings
    // remembered from the previous page no longer hold.
    lastFillColour_ = 0;
    fonts_.BeginPage();
    strokes_.BeginPage();
    return int(root_.Count()) - 1;
}

int TPdf::AddPage(int paperId, bool landscape)
{
    try {
        if (paperId != 0) {
            std::uint32_t width = 0, height = 0;
            // The lookup comes before any change: an unknown id such as 17 leaves the current page
            // and its open path as they were.
            if (!papers_.GetStandardPaperSize(paperId, landscape, width, height))
                return -2;
            return AddPageOfSize(width * kPointsPerHundredthMm, height * kPointsPerHundredthMm, landscape ? 1 : 0);
        }
        if (currentPage_) {
            // The landscape argument has no effect here; size and orientation both come from the
            // current page.
            const TPdfPage current = *currentPage_;
            return AddPageOfSize(current.width, current.height, current.landscape);
        }
        return AddPageOfSize(21000 * kPointsPerHundredthMm, 29700 * kPointsPerHundredthMm, landscape ? 1 : 0);
    } catch (...) {
        return -2;
    }
}

int TPdf::AddCustomPage(int customIndex, bool landscape)
{
    try {
        std::uint32_t width = 0, height = 0;
        if (!papers_.GetCustomPaperSize(customIndex, landscape, width, height))
            return -2;
        return AddPageOfSize(width * kPointsPerHundredthMm, height * kPointsPerHundredthMm, landscape ? 1 : 0);
    } catch (...) {
        return -2;
    }
}

bool TPdf::EndDocument()
{
    // BuildDocument reads root_ and does not look at currentPath_, so the last path has to be
    // finished here.
    EndOpenPath();
    RequirePage();
    return true;
}

bool TPdf::BuildDocument(TBuffer& buffer)
{
    build::PdfDocument document;
    document.Root()->SetPageLayout(pageLayout_);
    document.Root()->SetPageMode(pageMode_);
    document.SetInfo(title_, author_, subject_, keywords_);
    for (int i = 0; i < fonts_.SetCount(); ++i) {
        auto set = fonts_.SetAt(i);
        if (set->IsUsed() && !document.Fonts().GetFont(set))
            return false;
    }
    for (unsigned i = 0; i < root_.Count(); ++i) {
        auto command = root_.At(i);
        if (command->GetKind() != TPdfPage::Kind)
            continue;
        const auto& page = static_cast<const TPdfPage&>(*command);
        auto pageObject = document.Root()->Pages()->NewPage();
        // Rotation stays 0 because landscape pages were recorded with their sides already swapped.
        if (!pageObject || !pageObject->SetMediaBox(page.width, page.height, 0))
            return false;
        unsigned index = 0;
        // The loop itself steps past nested page and root commands; for other kinds it relies on
        // WritePageContent to move index forward, and would not end otherwise.
        while (index < page.Count()) {
            const int kind = page.At(index)->GetKind();
            if (kind == TPdfPage::Kind || kind == TPdfRoot::Kind) {
                ++index;
                continue;
            }
            if (!WritePageContent(page, index, document, *pageObject, compressionMode_))
                return false;
        }
    }
    return document.Write(buffer, std::uint32_t(version_), compressionMode_);
}

bool TPdf::SaveToFile(const QString& fileName)
{
    // Nothing that goes wrong while building may reach the caller: an
    // exhausted memory or a refused stream mode is a failed save.
    try {
        TBuffer buffer(1024 * 1024);
        if (!BuildDocument(buffer))
            return false;
        return SaveBufferToFile(fileName, buffer);
    } catch (...) {
        return false;
    }
}

} // namespace quarn::pdf
