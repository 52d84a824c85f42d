#pragma once
// The PDF document of the system. Drawing calls are recorded page by page
// as commands; nothing is written until SaveToFile builds the whole file in
// memory and writes it. Arguments are in 1/100 mm with y downwards from the
// top of the page and angles in degrees counter-clockwise; the recorder turns
// them into points with y upwards (x * 72/2540, height - y * 72/2540).
//
// Drawing before a page exists throws EPdfNoPage (nothing is recorded).
// Everything else reports failure by its result and shows no message.

#include "pdf/Pdfcommands.h"
#include "pdf/Pdffillmanager.h"
#include "pdf/Pdffontmanager.h"
#include "pdf/Pdfpaperstore.h"
#include "pdf/Pdfstrokemanager.h"

#include <QString>
#include <exception>
#include <memory>

namespace quarn {
class TBuffer;
}

namespace quarn::pdf {

// Drawing or ending a document that has no page. It carries false, the
// result the operation would have had.
class EPdfNoPage : public std::exception {
public:
    const char* what() const noexcept override;
    bool Value() const { return false; }
};

class TPdf {
public:
    TPdf();
    virtual ~TPdf();
    TPdf(const TPdf&) = delete;
    TPdf& operator=(const TPdf&) = delete;

    bool BeginDocument();
    void Clear();
    // A page of standard paper id (0: like the current page, A4 when none);
    // its index from 0, or -2.
    int AddPage(int paperId, bool landscape);
    int AddCustomPage(int customIndex, bool landscape);
    bool EndDocument();
    // Builds the file and writes it through a temporary file. False (and no
    // file created or changed) when the build fails, anything throws or the
    // file cannot be written; the recorded pages stay either way.
    bool SaveToFile(const QString& fileName);
    // The bytes SaveToFile would write; false when the build fails.
    bool BuildDocument(TBuffer& buffer);

    bool MoveTo(double x, double y);
    bool LineTo(double x, double y);
    bool BezierTo(double x1, double y1, double x2, double y2, double x3, double y3);
    bool FlushPath(bool close, bool fill, bool stroke);
    bool Arc(double cx, double cy, double rx, double ry, double start, double end);
    bool Ellipse(double cx, double cy, double rx, double ry, bool fill);
    bool Triangle(double x, double y, double width, double height, bool fill);
    bool Rectangle(double x, double y, double width, double height, bool fill);
    bool FillRect(double left, double top, double right, double bottom);
    bool TextOut(double x, double y, const QString& text);
    bool TextOutFit(double x, double y, double maxLength, const QString& text);
    bool VerticalTextOut(double x, double y, const QString& text);
    bool VerticalTextOutFit(double x, double y, double maxLength, const QString& text);

    TFontManager& Fonts() { return fonts_; }
    TStrokeManager& Strokes() { return strokes_; }
    TFillManager& Fills() { return fills_; }
    TPaperStore& Papers() { return papers_; }
    const TPdfRoot& Root() const { return root_; }
    const std::shared_ptr<TPdfPage>& CurrentPage() const { return currentPage_; }
    const std::shared_ptr<TPdfPath>& CurrentPath() const { return currentPath_; }
    std::uint32_t LastFillColour() const { return lastFillColour_; }

    // Only tests change it: mode 1 makes the build throw.
    void SetCompressionModeForTest(int mode) { compressionMode_ = mode; }

private:
    void EndOpenPath();
    int AddPageOfSize(double width, double height, int landscape);
    void RequirePage() const;
    bool RecordFillColour(std::uint32_t colour);
    TPdfPoint ToPage(double x, double y) const;
    bool RecordText(const TPdfPoint& position, const QString& text);
    bool RecordVerticalRuns(double x, double y, const QString& text, const std::vector<TTextRun>& runs);

    int version_ = 17;
    int pageLayout_ = 0;
    int pageMode_ = 0;
    int compressionMode_ = 2;
    TPdfRoot root_;
    TFontManager fonts_;
    TStrokeManager strokes_;
    TFillManager fills_;
    TPaperStore papers_;
    QString title_, author_, subject_, keywords_;
    std::uint32_t lastFillColour_ = 0;
    std::shared_ptr<TPdfPage> currentPage_;
    std::shared_ptr<TPdfPath> currentPath_;
};

} // namespace quarn::pdf
