#pragma once
// The process-wide printer and its paper.
//
// Printer() is the one QPrinter of the program (in place of the class
// library's printer object); every print job and every paper query uses it.
// Nothing here opens a dialog. Paper numbers are the Windows ones (8 A3,
// 9 A4, ...), mapped through QPageSize::id.

#include <cstdint>

class QPrinter;

namespace quarn::printer {

QPrinter& Printer();

// The selected paper in 1/100 mm, rounded, in the current orientation
// (landscape swaps width and height); 0 x 0 when the printer has no valid
// page layout.
void GetPaperSetup(int32_t& width, int32_t& height);

// Selects the paper by its Windows number and the orientation. A number that
// names no known paper, or a paper the printer does not offer, leaves the
// paper as it was; the orientation is set in every case. Reports nothing.
void SetPrinterPaper(int32_t paperNumber, bool portrait);

// Registers the printer back-end as device 4 of the drawing interface;
// main() calls it once at start.
void InstallPrinterBackEnd();

} // namespace quarn::printer
