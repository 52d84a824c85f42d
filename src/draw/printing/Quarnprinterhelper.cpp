#include "draw/printing/Quarnprinterhelper.h"

#include "draw/Quarndrawif.h"
#include "draw/printing/Quarndrawprinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace quarn::printer {

QPrinter& Printer()
{
    // Never destroyed: it must outlive every back-end and the application object.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

void GetPaperSetup(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    const QPageLayout layout = Printer().pageLayout();
    if (!layout.isValid()) {
        return;
    }
    // The full page in the layout's orientation.
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    width = static_cast<int32_t>(std::lround(full.width() * 100.0));
    height = static_cast<int32_t>(std::lround(full.height() * 100.0));
}

namespace {

bool offered(const QPageSize& size)
{
    QPrinter& printer = Printer();
    // A PDF printer takes every size; a real one only those it lists (an
    // empty list tells nothing and refuses nothing).
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return true;
    }
    const QPrinterInfo info(printer);
    if (info.isNull()) {
        return true;
    }
    const QList<QPageSize> sizes = info.supportedPageSizes();
    if (sizes.isEmpty()) {
        return true;
    }
    for (const QPageSize& s : sizes) {
        if (s.id() == size.id()) {
            return true;
        }
    }
    return false;
}

} // namespace

void SetPrinterPaper(int32_t paperNumber, bool portrait)
{
    QPrinter& printer = Printer();
    const QPageSize::PageSizeId id = QPageSize::id(paperNumber);
    if (id != QPageSize::Custom) {
        const QPageSize size(id);
        if (size.isValid() && offered(size)) {
            printer.setPageSize(size);
        }
    }
    printer.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

void InstallPrinterBackEnd()
{
    draw::SetBackEndFactory(4, [](int32_t) -> std::unique_ptr<draw::TDrawBase> {
        return std::make_unique<draw::TDrawPrinter>();
    });
}

} // namespace quarn::printer
